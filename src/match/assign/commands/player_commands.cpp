/*
 * Runs a group of a field player's scripted commands frame by frame and builds the reactions that
 * put new commands into his script. Starts, updates and interrupts get the player from the
 * AssignEntity and read any operands from script[0], so their command has to be at the head. An
 * update returns 0 while it still waits and 1 when it is through. The usual signal between the
 * animation layers and the updates is kPlayerAnimDone in the player's flags, while posture and
 * links carry the pose from one animation to the next. Links are filled in before StartAnim, which
 * hands the player to the layers.
 */
#include "match/assign/commands/player_commands.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/interaction.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// player->speed is multiplied by this before it goes into a steer request, while the fixed speeds
// such as 0.46 and 0.8 go in as they are.
constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagLinedUp = 0x10;
constexpr uint32_t kFlagSixteen = 1u << 16;
constexpr uint32_t kFlagNoFall = 1u << 19;
constexpr uint32_t kFlagSceneHold = 1u << 27;
constexpr uint16_t kAnimStagger = 68;
constexpr uint16_t kAnimGetUpSlow = 42;
constexpr uint16_t kAnimGetUpQuick = 99;
constexpr uint16_t kAnimStandIdle = 74;
constexpr uint16_t kAnimDrop = 80;
constexpr uint16_t kAnimHuddleStance = 82;
constexpr uint16_t kAnimScriptedStand = 92;
constexpr uint16_t kAnimStandEnd = 85;
constexpr uint8_t kPoseStanding = 1;
constexpr uint8_t kPoseMovingOn = 8;
constexpr uint8_t kOpFallDown = 29;
constexpr uint8_t kOpScriptedAnim = 50;
constexpr uint8_t kOpFieldBall = 46;
constexpr uint8_t kOpStagger = 5;
constexpr uint8_t kOpHitReaction = 87;
constexpr uint8_t kOpSetFlag = 64;
constexpr uint8_t kOpWait = 51;
constexpr uint8_t kOpStance = 9;
constexpr uint8_t kOpWaitOut = 70;
// As the flag operand of a stance command this means that no flag is to be set, which is how
// AppendAfterPlaySequence queues its stance.
constexpr uint8_t kNoFlagBit = 255;
constexpr uint8_t kFlagBitLimit = 128;
constexpr int32_t kBallLoose = 5;
constexpr int32_t kBallDropped = 0;
constexpr uint16_t kEngagedPushClass = 66;
constexpr int32_t kEngagedAngleTolerance = 0x200000;
constexpr float kEngagedSpotTolerance = 0.4f;
constexpr int32_t kEngagementPushState = 4;
constexpr float kStaggerRecoverSpeed = 0.46f;
constexpr float kQuickGetUpSpeed = 0.8f;

PlayPhase Phase()
{
    return CurrentPlayPhase();
}

uint16_t PendingAnim(FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, core::Angle facing, float speed)
{
    RequestSteer(player, mode, direction, facing, speed);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

/// The player's effort, kept in his motion state's rate limit.
void SetEffort(FieldPlayer& player, float effort)
{
    player.motion.rateLimit = effort;
}

// Does nothing when the player holds no ball. Otherwise the holder is cleared first, so the ball
// already belongs to nobody when BallSetState runs. The get-up passes state 5 and the drop passes
// state 0.
void ReleaseHeldBall(FieldPlayer& player, int32_t state)
{
    if (BallRecord* ball = BallHeldBy(&player)) {
        ball->holder = kNoEntity;
        BallSetState(*ball, state, 0);
    }
}

// Looks through the player's script and not just at its head, so a command still waiting its turn
// counts too.
bool Holds(FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

}  // namespace

// ---- Stagger (5), with its start among the knock-downs.

uint8_t StaggerInterrupt(AssignEntity&)
{
    // Answers 0 whatever the entity, whereas the other interrupts here tidy up and answer 1.
    return 0;
}

// Waits only while animation 68 is the pending one and has not reported its end. If another
// animation has taken its place, the stagger ends at once, without waiting for a done flag that
// would belong to the other animation.
uint8_t StaggerUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (PendingAnim(*player) == kAnimStagger && (player->flags & kPlayerAnimDone) == 0)
        return 0;
    // The flag is used up here, so that the next command does not take this animation's end for
    // its own.
    player->flags &= ~kPlayerAnimDone;
    Request(*player, 1, player->heading, player->heading, kStaggerRecoverSpeed);
    SetEffort(*player, 1.0f);
    return 1;
}

// ---- The checks that run only when asked.

uint8_t LineUpCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    const PlayKind kind = CurrentPlayKind();
    // The four kick kinds and the offense side are turned away before any input is read. What
    // remains is a user-steered player of the other side, who loses his lined-up flag, and only
    // that case answers 1.
    if (kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick ||
        kind == PlayKind::OnsideKick || player->team == ScrimOffenseSide())
        return 0;
    UserControlInput input;
    ReadUserControlInput(*player, input);
    if (!UserSteered(*player))
        return 0;
    player->flags &= ~kFlagLinedUp;
    return 1;
}

uint8_t FormationStanceCheck(AssignEntity& entity)
{
    if (FieldPlayer* player = AssignPlayer(entity)) {
        UserControlInput input;
        ReadUserControlInput(*player, input);
    }
    return 0;
}

// False when the side has no controller at all, so in that case GetUpCheck gets no permission from
// this test before the snap.
bool SideSteersAnother(const FieldPlayer& player)
{
    const uint8_t sideController = pending::PlayerControlFirstController(player.team);
    return sideController != kNoController && player.controller != sideController;
}

uint8_t GetUpCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    // The user may switch away from a grounded defender, from anybody during play, and before the snap from a player
    // whose side's controller steers somebody else.
    const bool defender = player->team != ScrimOffenseSide();
    const bool live = Phase() == PlayPhase::DuringPlay;
    const bool otherSteered = Phase() == PlayPhase::PrePlay && SideSteersAnother(*player);
    if (!defender && !live && !otherSteered)
        return 0;
    return CheckInputUnlessHolder(entity);
}

uint8_t TackledCheck(AssignEntity& entity)
{
    return GetUpCheck(entity);
}

// ---- Reaction 68 (8) and the stance (9).

uint8_t Reaction68Start(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    StartAnim(*player, kAnimStagger);
    return 0;
}

// Operands: byte 1 is the animation, byte 2 forces a restart when it is not zero, and byte 3 is
// the flag to set. {9, 82, 0, 255} therefore means animation 82, left alone if it is already
// pending, with no flag. A user-steered player is passed over except after the play, so that the
// script does not take his body from the user.
uint8_t StanceAnimStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (UserSteered(*player) && Phase() != PlayPhase::PostPlay)
        return 1;
    const AssignmentCommand& command = player->script[0];
    const uint8_t animation = command.bytes[1];
    const uint8_t bit = command.bytes[3];
    // The stance is already showing, so only the flag is set. Steering, posture and links stay as
    // they are and the animation does not jump back to its first frame.
    if (command.bytes[2] == 0 && PendingAnim(*player) == animation) {
        if (bit != kNoFlagBit)
            player->flags |= 1u << (bit & 31);
    } else {
        RequestSteerMode(*player, 0);
        player->flags &= ~kPlayerAnimDone;
        player->posture = kPoseStanding;
        player->links = {0xFF, 0xFF, 0xFF, 0xFF};
        StartAnim(*player, animation);
        // The shift count is cut to 0..31, because shifting a 32-bit value by 32 or more is
        // undefined. Operand 40, for example, sets bit 8.
        if (bit < kFlagBitLimit)
            player->flags |= 1u << (bit & 31);
    }
    constexpr uint8_t kCenter = 7;
    // Runs whether or not the animation was restarted. The two players are linked in both
    // directions, and an index outside 0..kPlayersPerSide - 1 leaves both unlinked.
    if (player->team == ScrimOffenseSide() && player->playingPosition == kCenter) {
        const int32_t partner = SnapPartnerIndex(player->team);
        if (partner >= 0 && partner < kPlayersPerSide)
            if (FieldPlayer* other = PlayerRecordAt(player->team, static_cast<uint8_t>(partner))) {
                (void)PlayerLinkPartner(*player, *other);
                (void)PlayerLinkPartner(*other, *player);
            }
    }
    return 0;
}

// ---- The get-up (11).

uint16_t GetUpAnimationId(FieldPlayer& player)
{
    constexpr int32_t kScrimFlagLoose = 21;
    // Away from live play the scrimmage flag alone decides. During play the answer begins as the
    // slow get-up, and the tests that follow can only raise it to the quick one, so their order
    // does not affect the result.
    if (Phase() != PlayPhase::DuringPlay)
        return ScrimOffenseSideFlag() ? kAnimGetUpQuick : kAnimGetUpSlow;
    FieldEntity* holder = CurrentBallHolder();
    if (holder == &player)
        return kAnimGetUpQuick;
    uint16_t id = kAnimGetUpSlow;
    const bool defender = player.team != ScrimOffenseSide();
    // A defender still in the pursuit keeps playing: he gets up quickly. One left behind by a breakaway does not.
    if (defender && PursuitRoleOf(player) != PursuitRole::BreakawayRest)
        id = kAnimGetUpQuick;
    if (holder != nullptr) {
        const float dx = holder->position.x - player.position.x;
        const float dy = holder->position.y - player.position.y;
        // Quick if the carrier is less than 10 units away (100 is the square, which saves a root),
        // or if the player is at most just short of 5 units behind him in y. With the player at y
        // 20 and the carrier at y 24, 25 > 24 holds and x no longer matters.
        if (dx * dx + dy * dy < 100.0f || player.position.y + 5.0f > holder->position.y)
            id = kAnimGetUpQuick;
    }
    if (Holds(player, kOpFieldBall) || ScrimFlag(kScrimFlagLoose))
        id = kAnimGetUpQuick;
    return id;
}

// Turns a direction in the field into a variant of the quick get-up, relative to the player's
// heading. Outside live play it is the push-apart vector; a defender uses the meeting point with
// the carrier, or the ball when nobody carries it. A player of the offense gets variant 2 during
// play, mirrored or not. With neither carrier nor ball, d stays 0.
uint8_t GetUpDirection(FieldPlayer& player, bool mirrored)
{
    constexpr std::array<uint8_t, 8> kPlain = {1, 2, 3, 4, 9, 5, 6, 7};
    constexpr std::array<uint8_t, 8> kMirrored = {1, 7, 6, 5, 9, 4, 3, 2};
    core::Angle d = 0;
    if (Phase() != PlayPhase::DuringPlay) {
        core::Vec2T push{};
        PushApartVector(player, push);
        d = core::AngleAtan2(push.y, push.x);
    } else if (player.team != ScrimOffenseSide()) {
        constexpr float kGetUpSpeed = 0.46f;
        if (const FieldEntity* holder = CurrentBallHolder()) {
            // He gets up toward where he would meet the carrier, not where the carrier stands now.
            const float apart =
                std::hypot(holder->position.x - player.position.x, holder->position.y - player.position.y);
            d = InterceptHeading({player.position.x, player.position.y}, kGetUpSpeed,
                                 {holder->position.x, holder->position.y}, 0, holder->speed, holder->movementDirection,
                                 apart);
        } else if (const BallRecord* ball = CurrentBall())
            d = core::AngleAtan2(ball->position.y - player.position.y, ball->position.x - player.position.x);
    } else {
        return 2;
    }
    // Each sector is 0x200000 wide, and adding half of that rounds to the nearest. A difference of
    // 0x200000 gives 0x300000 >> 21 = 1, so variant 2, or 7 when mirrored. A difference of
    // -0x200000 gives sector 7 and the same two variants swapped. The unsigned cast and the mask
    // make negative differences wrap into 0..7.
    const uint32_t sector = (static_cast<uint32_t>(d - player.heading + 0x100000) >> 21) & 7;
    return (mirrored ? kMirrored : kPlain)[sector];
}

// Links 0, 1 and 8 accept any variant and every link accepts its own number; the rest must be in
// the table. The pairs are ordered: link 6 accepts variant 2, but link 2 does not accept variant
// 6.
bool GetUpDirectionFits(uint8_t link, uint8_t variant)
{
    if (link == 0 || link == 1 || link == 8 || link == variant)
        return true;
    constexpr std::array<std::array<uint8_t, 2>, 7> kFits = {
        {{6, 2}, {6, 3}, {7, 2}, {9, 3}, {10, 7}, {10, 3}, {10, 2}}};
    return std::find(kFits.begin(), kFits.end(), std::array<uint8_t, 2>{link, variant}) != kFits.end();
}

// Fills the links from the pose the player lies in, starts the chosen get-up and marks him
// standing. Link 0 tells the carrier (1) from the others (2), link 1 is the old posture, and link
// 2 is the target pose for the slow get-up or the direction variant for the quick one. Link 3
// stays 0xFF unless a carrier's slow get-up has option bit 0 set.
void GetUpAnimation(FieldPlayer& player, uint8_t targetPose, uint8_t option)
{
    const bool holder = CurrentBallHolder() == &player;
    player.links = {0xFF, 0xFF, 0xFF, 0xFF};
    player.links[0] = holder ? 1 : 2;
    // Has to be read before StartAnim, since for anyone but the carrier it describes the animation
    // that is about to be replaced.
    const bool mirrored = holder ? player.sideMarker == 1 : player.CurrentAnimMirrored();
    player.links[1] = player.posture;
    const uint16_t id = GetUpAnimationId(player);
    if (id == kAnimGetUpSlow) {
        player.links[2] = targetPose;
        if (holder && (option & 1) != 0)
            player.links[3] = 1;
    } else {
        player.links[2] = GetUpDirection(player, mirrored);
    }
    StartAnim(player, id);
    // The mirror bit is toggled, not set, and only on active tracks of the animation just started,
    // so other tracks keep their side.
    if (mirrored)
        for (anim::AnimTrack& track : player.Tracks())
            if (track.animId == id && track.state == anim::TrackState::Active)
                track.flags ^= anim::kTrackMirrored;
    // Must come last: link 1 was taken from the old posture, and GetUpUpdate reads a standing
    // posture as a get-up in progress.
    player.posture = kPoseStanding;
}

uint8_t GetUpStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    // An event left over from an earlier animation would otherwise make the first update release
    // the ball.
    player->flags &= ~kPlayerReleaseEvent;
    GetUpAnimation(*player, command.bytes[1], command.bytes[2]);
    SetEffort(*player, 1.0f);
    return 0;
}

// The posture steers this update. Standing means the get-up started by GetUpAnimation is still
// playing, so it waits for the done flag. Moving on means he is already up and is steered along
// his movement. Any other posture that differs from operand 1 starts a get-up again, and one that
// equals it ends the command.
uint8_t GetUpUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // A copy, so that the operands used further down stay those of this command even if script[0]
    // changes during the calls in between.
    const AssignmentCommand command = player->script[0];
    (void)QueueAfterPlayReaction(*player, 1);
    // The event is used up in every phase, but the ball is let go only outside live play.
    if ((player->flags & kPlayerReleaseEvent) != 0) {
        player->flags &= ~kPlayerReleaseEvent;
        if (Phase() != PlayPhase::DuringPlay)
            ReleaseHeldBall(*player, kBallLoose);
    }
    if (player->posture == kPoseMovingOn) {
        Request(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
        player->flags &= ~(kPlayerDown | kFlagSixteen);
        AddPlayerFatigue(*player, FatigueEvent::Block);
    } else if (player->posture == kPoseStanding) {
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        player->flags &= ~kPlayerAnimDone;
        const bool quick = PendingAnim(*player) == kAnimGetUpQuick;
        player->posture = kPoseMovingOn;
        if (quick)
            Request(*player, 1, player->heading, player->heading, kQuickGetUpSpeed);
        else
            Request(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
    } else if (player->posture != command.bytes[1]) {
        GetUpAnimation(*player, command.bytes[1], command.bytes[2]);
        return 0;
    }
    // Operand 0 skips the scene call. This must run before the posture is put back to standing:
    // after a finished get-up the posture is 8, so operand 8 reports true and operand 1 reports
    // false.
    if (command.bytes[1] != 0)
        SceneEntityEnd(*player, command.bytes[1] == player->posture);
    if (player->posture == kPoseMovingOn)
        player->posture = kPoseStanding;
    return 1;
}

// ---- Drop and fall (29).

uint8_t DropFallStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // While the play's penalty record names anybody, nobody is dropped.
    if (PenaltyPlayer(0) != nullptr)
        return 1;
    ReleaseHeldBall(*player, kBallDropped);
    StartAnim(*player, kAnimDrop);
    // Cleared after the animation starts, so that DropFallUpdate waits for the end of this
    // animation and not for a flag left by the one before.
    player->flags &= ~(kPlayerAnimEvent | kPlayerAnimDone);
    RequestSteerMode(*player, 0);
    return 0;
}

uint8_t DropFallUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if ((player->flags & kPlayerAnimDone) == 0)
        return 0;
    StartAnim(*player, kAnimStandIdle);
    return 1;
}

// Nothing is pushed for an entity that is not a player, for one already down, for one whose
// no-fall flag is set, or while a scripted animation (50) is at the head.
void AssignPushFall(FieldPlayer& player)
{
    if (player.kind != EntityKind::Player || (player.flags & (kPlayerDown | kFlagNoFall)) != 0 ||
        player.script[0].Opcode() == kOpScriptedAnim)
        return;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kOpFallDown, 0, 0, 0}}, entity);
}

// ---- The after-play reaction's interrupt (62), the flag (64), the wait-out (70), the scripted stand (78).

uint8_t AfterPlayReactionInterrupt(AssignEntity& entity)
{
    // Works on the person directly and not through AssignPlayer, so the look target is dropped for
    // any kind of entity that runs the reaction.
    if (FieldEntity* person = entity.person)
        person->lookTarget = kNoEntity;
    return 1;
}

// Does all its work in the start and returns 1, leaving nothing for an update. Byte 1 is the bit
// and byte 2 sets or clears it: {64, 18, 1, 0} sets 0x40000, and the same with 0 in byte 2 clears
// it.
uint8_t SetFlagStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    const uint32_t bit = 1u << (command.bytes[1] & 31);
    if (command.bytes[2] != 0)
        player->flags |= bit;
    else
        player->flags &= ~bit;
    return 1;
}

// Holds the player for as long as the play-call phase lasts. After that a standing player goes to
// the idle stand unless he is in the huddle stance or a free-move animation, and one who is not
// standing gets a get-up queued and steer mode 0.
uint8_t WaitOutUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (Phase() == PlayPhase::PlayCall)
        return 0;
    if (player->posture == kPoseStanding) {
        const uint16_t pending = PendingAnim(*player);
        if (pending != kAnimHuddleStance && !IsFreeMoveAnim(pending))
            StartAnim(*player, kAnimStandIdle);
    } else {
        QueueGetUp(*player, 0);
        RequestSteerMode(*player, 0);
    }
    return 1;
}

uint8_t WaitOutInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player != nullptr && PendingAnim(*player) != kAnimStandIdle)
        StartAnim(*player, kAnimStandIdle);
    return 1;
}

// The update starts the animation itself, whenever 92 is not the pending one. Once it is pending
// it is not started again, so it can run to its end.
uint8_t ScriptedStandUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (PendingAnim(*player) != kAnimScriptedStand) {
        player->links = {0xFF, 0xFF, 0xFF, 0xFF};
        player->links[0] = 3;
        StartAnim(*player, kAnimScriptedStand);
    }
    if ((player->flags & kPlayerAnimDone) == 0)
        return 0;
    StartAnim(*player, kAnimStandEnd);
    return 1;
}

uint8_t ScriptedStandInterrupt(AssignEntity& entity)
{
    // The same closing animation as after a full run, so both ways out of the stand end in 85.
    if (FieldPlayer* player = AssignPlayer(entity))
        StartAnim(*player, kAnimStandEnd);
    return 1;
}

// ---- Clear behind (88) and the hold before the get-up (89).

uint8_t ClearBehindUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // Repeated each frame while this command is at the head: the pending action is dropped and the
    // opcode of the entry right behind is zeroed. Returning 0 keeps the command in place, so it
    // does not end by itself.
    player->pendingAction = {};
    player->pendingTimer = 0;
    player->script[1].bytes[0] = 0;
    return 0;
}

uint8_t HoldBeforeGetUpUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // The whole || expression is the test of the conditional. The hold lasts while flag 27 is set,
    // and the pre-play phase ends it even if the flag is still there.
    return (player->flags & kFlagSceneHold) == 0 || Phase() == PlayPhase::PrePlay ? 1 : 0;
}

// ---- The builders of reactions.

namespace {

/// A head command that a reaction must not cut into.
bool HeadTakesNoReaction(const FieldPlayer& player)
{
    // The list contains 5 itself, so a player whose stagger is at the head is not given a second
    // one.
    constexpr std::array<uint8_t, 19> kBusy = {5,  10, 11, 15, 16, 17, 25, 26, 27, 32,
                                               34, 35, 36, 43, 51, 96, 97, 98, 99};
    const uint8_t head = player.script[0].Opcode();
    return std::find(kBusy.begin(), kBusy.end(), head) != kBusy.end();
}

}  // namespace

bool ReactionAllowed(FieldPlayer& player)
{
    return Phase() == PlayPhase::DuringPlay && !HeadTakesNoReaction(player);
}

// Serves only a player off the offense side whose engagement is in state 4. His opponent is the
// initiator and he is the participant. The links, the fatigue and the effort follow only once the
// interaction has started, so a refusal leaves the engagement as it was.
bool EngagedPushInteraction(FieldPlayer& player)
{
    if (player.team == ScrimOffenseSide() || player.engagement.state != kEngagementPushState)
        return false;
    FieldPlayer* partner = AsPlayer(EntityFromHandle(player.engagement.opponent));
    if (partner == nullptr)
        return false;
    InteractionRequest request{};
    InteractionRequestInit(request);
    request.initiator = partner->Handle();
    request.participants[0] = player.Handle();
    request.classId = kEngagedPushClass;
    InteractionOption option{};
    InteractionOptionInit(option);
    option.angleTolerance = kEngagedAngleTolerance;
    option.spotTolerance = kEngagedSpotTolerance;
    InteractionAddOption(request, option);
    if (!InteractionStart(request))
        return false;
    EngagePartner(player, *partner, EngagementState::LinkedA);
    EngagePlayer(*partner, player, EngagementState::LinkedA);
    AddPlayerFatigue(player, FatigueEvent::Tackle);
    // Effort grows with the rating from a floor of 0.5: a rating of 102 gives 0.5 + 0.2 = 0.7.
    SetEffort(player, 0.5f + static_cast<float>(player.RatingOf(Rating::Jumping)) / 510.0f);
    return true;
}

// An engaged player in state 4 never gets the stagger command: the paired interaction takes its
// place, and its failure is returned as 0. Everybody else has opcode 5 pushed, with the code as
// its first operand.
uint8_t AssignPushOpcode5(FieldPlayer& player, uint8_t code)
{
    if (!ReactionAllowed(player))
        return 0;
    if (player.engagement.state == kEngagementPushState)
        return EngagedPushInteraction(player) ? 1 : 0;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kOpStagger, code, 0, 0}}, entity);
    return 1;
}

bool HitReactionAllowed(FieldPlayer& player)
{
    // The busy commands only: the ball's state below, in the air or kicked, is what times a hit reaction.
    if (HeadTakesNoReaction(player))
        return false;
    const uint8_t head = player.script[0].Opcode();
    constexpr uint8_t kOpAnimation = 28;
    // Opcode 87 is not in the busy list, so it is refused here to keep hit reactions from piling
    // up.
    if (head == kOpAnimation || head == kOpHitReaction)
        return false;
    if (player.engagement.state != 0 && player.engagement.state != 7)
        return false;
    const BallRecord* ball = CurrentBall();
    constexpr int32_t kBallPass = 4;
    constexpr int32_t kBallKicked = 6;
    return ball != nullptr && (ball->state == kBallPass || ball->state == kBallKicked);
}

uint8_t AssignPushOpcode87(FieldPlayer& player, uint8_t code)
{
    if (!HitReactionAllowed(player))
        return 0;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kOpHitReaction, code, 0, 0}}, entity);
    return 1;
}

// The appended order is the order of play: set flag 18, wait a random time, take the huddle
// stance. The idle stand is started at once and not queued, so it already shows during the wait.
void AppendAfterPlaySequence(FieldPlayer& player)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignmentCommand* script = player.script.data();
    AssignAppend(AssignKind::Player, script, {{kOpSetFlag, 18, 1, 0}}, entity);
    const uint16_t pending = PendingAnim(player);
    if (pending != kAnimHuddleStance && !IsFreeMoveAnim(pending))
        StartAnim(player, kAnimStandIdle);
    const auto wait = static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, 32));
    AssignAppend(AssignKind::Player, script, {{kOpWait, wait, 0, 0}}, entity);
    AssignAppend(AssignKind::Player, script, {{kOpStance, static_cast<uint8_t>(kAnimHuddleStance), 0, kNoFlagBit}},
                 entity);
    const bool offense = player.team == ScrimOffenseSide();
    // One player per side, index 0 on offense and index 5 on the other, also gets the wait-out,
    // which holds him through the play-call phase.
    if ((offense && player.index == 0) || (!offense && player.index == 5))
        AssignAppend(AssignKind::Player, script, {{kOpWaitOut, 0, 0, 0}}, entity);
}

}  // namespace match
