/*
 * Runs three commands of a player: waiting before a block, reacting after the play, and lying
 * injured until a scene has played. Their starts fill the command's own part of player.work, and
 * their updates answer 0 to go on or 1 to end. The wait can replace itself with a block or a move
 * to the ball, and the reaction can push a command to hold the ball. The injury walks through its
 * stages, keeps its scene slot in byte 2 of its own script command, and refuses interrupts until
 * its timer field is set.
 */
#include "match/assign/loose_balls.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "match/assign/assign_person.h"
#include "match/assign/player_routines.h"
#include "match/assign/steer_requests.h"
#include "match/engine/play_kind.h"
#include "match/flow/penalties.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/critical_moments.h"
#include "match/world/injury_effects.h"
#include "match/world/match_services.h"
#include "pending/match.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagLinedUp = 0x10;
constexpr uint32_t kFlagReleaseBall = 1u << 12;
constexpr uint32_t kEntityInjuredOnField = 0x80000;
constexpr uint8_t kOpRunBlock = 33;
constexpr uint8_t kOpFieldKick = 23;
constexpr uint8_t kOpHoldBall = 49;
constexpr uint16_t kAnimIdle = 82;
constexpr uint16_t kAnimStand = 74;
constexpr uint16_t kAnimTurnInPlace = 115;
constexpr uint16_t kAnimLieDown = 97;
constexpr int32_t kBallPass = 4;
constexpr int32_t kBallDead = 5;
constexpr float kThirtyFirst = 0.032258064f;
constexpr core::Angle kTenDegrees = 466033;
constexpr core::Angle kThirtyDegrees = 1398101;
constexpr int32_t kInjurySceneGiveUp = 150;
constexpr uint8_t kNoSlot = 255;
constexpr int32_t kInjuryTypes = 12;

PlayPhase Phase()
{
    return CurrentPlayPhase();
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

uint16_t PendingAnim(FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

uint8_t Action(const FieldPlayer& player)
{
    return ActionByte(player);
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    SetActionByte(player, action);
}

void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, float speed)
{
    RequestSteer(player, mode, direction, direction, speed);
}

void Replace(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
}

/// A dead ball that the player still holds goes to the spotted state.
void ReleaseDeadBall(FieldPlayer& player)
{
    const BallRecord* current = CurrentBall();
    BallRecord* held = BallHeldBy(&player);
    // The holder is cleared along with the new state, so BallHeldBy no longer finds this player
    // and a repeated call does nothing.
    if (current != nullptr && current->state == kBallDead && held != nullptr) {
        held->holder = kNoEntity;
        BallSetState(*held, kBallDead, 0);
    }
}

void IdleStance(FieldPlayer& player)
{
    player.links = {14, 0, 0, 0};
    StartAnim(player, kAnimIdle);
}

}  // namespace

// ---- Wait, then block (51).

uint8_t WaitThenBlockStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    const uint8_t b1 = command.bytes[1];
    // Byte 1 packs the delay: the top three bits count units of 60 ticks and the low five count
    // 31sts of a unit. 0x50 gives 2 units and 16/31, so 120 + 30 = 150 ticks, the fraction being
    // cut to a whole number.
    const auto fraction = static_cast<int32_t>(static_cast<float>(b1 & 31) * kThirtyFirst * 60.0f);
    player->work.waitThenBlock.delay = static_cast<float>((b1 >> 5) * 60 + fraction);
    player->work.waitThenBlock.mode = command.bytes[2];
    player->work.waitThenBlock.started = 1;
    return 0;
}

// The tests run by priority: an engagement or a play variant ends the wait, a pass thrown to him
// replaces it, and only then is the delay looked at. Once the ball is live, held and scrimmage
// flag 0 is set, he blocks at once, whatever is left of the delay.
uint8_t WaitThenBlockUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    WaitThenBlockState& state = player->work.waitThenBlock;
    if (player->engagement.state == 4 || CurrentPlayKindVariant() != 0)
        return 1;
    BallRecord* ball = CurrentBall();
    if (ball != nullptr && ball->state == kBallPass && ball->target == player->Handle()) {
        Replace(*player, {{kOpFieldKick, CurrentBallIndex(), pending::CatchStyleFor(*player), 0}});
        return 1;
    }
    FieldEntity* holder = CurrentBallHolder();
    const bool live = ball != nullptr && ball->state != kBallDead;
    if (!live || holder == nullptr || !ScrimFlag(0)) {
        if (UserSteered(*player))
            return 1;
        state.delay -= MatchTimeStep();
        if (live && holder != nullptr && player->speed < 0.1f) {
            const core::Angle toward =
                core::AngleAtan2(holder->position.y - player->position.y, holder->position.x - player->position.x);
            const core::Angle off = core::AngleDistance(toward, player->heading);
            // Turns at most ten degrees per update and never past the holder: 25 degrees off takes
            // steps of 10, 10 and 5.
            const core::Angle turn = std::min(off, kTenDegrees);
            // The masked difference picks the shorter way across the wrap: from 350 to 10 degrees
            // it is 20, below a half turn, so the angle is added.
            const bool left = ((toward - player->heading) & core::kAngleMask) < core::kHalfTurn;
            player->heading = (player->heading + (left ? turn : -turn)) & core::kAngleMask;
        }
        // When the delay runs out the command ends without a block taking its place.
        if (state.delay < 0.0f)
            return 1;
        // Mode 0 holds him still with a request at speed 0; other modes leave his steering as it
        // is.
        if (state.mode == 0)
            Request(*player, 1, player->heading, 0.0f);
        return 0;
    }
    Replace(*player, {{kOpRunBlock, 0, 0, 0}});
    return 1;
}

// Gives control to the user only for a wait of mode 0 and outside the pre-play. With a down set
// the carrier check decides; without one, roles 19, 20 and 23 are left out and the others are
// polled.
uint8_t WaitThenBlockCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr || Phase() == PlayPhase::PrePlay || player->work.waitThenBlock.mode != 0)
        return 0;
    if (ScrimDown() != 0)
        return pending::CarrierUserCheck(*player);
    const uint8_t role = player->playingPosition;
    if (role == 19 || role == 20 || role == 23)
        return 0;
    const uint8_t answer = PollUserControl(entity);
    // Cleared after the poll, so that he isn't left marked as user-steered; WaitThenBlockUpdate
    // would end the wait for a marked player.
    player->flags &= ~kEntityUserSteered;
    return answer;
}

// ---- The after-play reaction (62).

uint8_t AfterPlayReactionStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AfterPlayState& state = player->work.afterPlay;
    state = AfterPlayState{};
    state.track = 0xFFFF;
    const PlayPhase phase = Phase();
    if (phase != PlayPhase::PostPlay && phase != PlayPhase::PlayCall && phase != PlayPhase::GameEnd &&
        phase != PlayPhase::DrillBallPlacement) {
        IdleStance(*player);
        return 1;
    }
    state.stage = 0;
    state.choice = 0;
    // The 6 is the number of the choice itself; the first choosing in the update takes it ahead of
    // IdlePoseClass.
    state.keepBall = BallHeldBy(player) != nullptr ? 6 : 0;
    const uint16_t pending = PendingAnim(*player);
    // A player who already stands or idles isn't restarted, and a winded one keeps the animation
    // he has.
    if (pending != kAnimStand && pending != kAnimIdle && !pending::PlayerIsWinded(*player))
        StartAnim(*player, kAnimStand);
    player->flags &= ~kFlagLinedUp;
    PlayerSettleAnimation(*player);
    (void)SceneQueueAdd(*player);
    return 0;
}

uint8_t AfterPlayReactionUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AfterPlayState& state = player->work.afterPlay;
    (void)SceneQueueAdd(*player);
    // Comes before the phase test, so a turn or a post-play sequence that has begun is finished
    // even when the phase has moved on.
    if (PendingAnim(*player) == kAnimTurnInPlace || pending::PostPlaySequenceTick(*player))
        return 0;
    const PlayPhase phase = Phase();
    if (phase != PlayPhase::PostPlay && phase != PlayPhase::PlayCall && phase != PlayPhase::GameEnd) {
        IdleStance(*player);
        return 1;
    }
    enum : uint8_t { kChoose = 0, kIdle = 1, kWalk = 2 };
    if (state.stage == kIdle) {
        state.timer -= static_cast<int32_t>(MatchTimeStep());
        // The time and the animation must both be over, so the idle animation isn't cut off in the
        // middle.
        if (state.timer < 1 && (player->flags & kFlagAnimEnded) != 0) {
            player->flags &= ~kFlagAnimEnded;
            state.stage = kChoose;
            state.choice = 0;
        }
        return 0;
    }
    // Slows him down and then chooses again. At a fraction of 0.8 or more, moving nearly the way
    // he faces, he is sent straight to the target speed; below that he loses 0.02 per update. A
    // speed of 0.1 is a fraction of 0.564, so 0.544 is requested.
    if (state.stage == kWalk) {
        const float target = state.choice == 2 ? 0.0f : 0.14678898f;
        float fraction = player->speed * kSpeedFraction;
        // Without this cut a tiny leftover speed would stay above a target of 0 and keep him in
        // this stage.
        if (fraction < 0.01f)
            fraction = 0.0f;
        const core::Angle off = core::AngleDistance(player->heading, player->movementDirection);
        if (fraction >= 0.8f && off < kThirtyDegrees)
            Request(*player, 10, player->heading, target);
        else if (fraction > target && off < core::kQuarterTurn)
            Request(*player, 10, player->heading, fraction - 0.02f);
        else
            state.stage = kChoose;
        return 0;
    }
    // Choosing what to do next.
    state.choice = state.keepBall != 0 ? state.keepBall : IdlePoseClass(*player);
    // Used up after one choice, so a ball holder is sent to keep the ball once and is then treated
    // like the others.
    state.keepBall = 0;
    switch (state.choice) {
    // Choices 7 and 4 don't change the stage, so if this command runs again it chooses afresh.
    case 7:
        PlayerWalkToSpot(*player, false);
        break;
    case 4:
        PlayerHuddle(*player);
        break;
    case 6: {
        bool becameHead = false;
        (void)PostPlayKeepBall(6, *player, becameHead);
        if (becameHead)
            return 0;
        break;
    }
    case 1:
    case 2:
        state.stage = kWalk;
        break;
    default:
        // From 30 to 59, so that players who start to idle together don't all change at the same
        // time.
        state.timer = core::RandomInRange(core::RandomStream::Game, 30) + 30;
        IdleStance(*player);
        state.stage = kIdle;
        break;
    }
    return 0;
}

// The answer tells whether the choice was 6, not whether the push worked. For that becameHead
// reads slot 0 back after the push.
bool PostPlayKeepBall(uint8_t choice, FieldPlayer& player, bool& becameHead)
{
    becameHead = false;
    if (choice != 6)
        return false;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kOpHoldBall, 0, 0, 0}}, entity);
    becameHead = player.script[0].Opcode() == kOpHoldBall;
    return true;
}

// ---- The injured player (72).

namespace {

/// Ticks that the injured players' commands have run, shared by all of them.
int32_t injuryTicks = 0;

// The update goes through these in rising order. The start enters at kLieDown, at kOnGround, or at
// kScenePlays when the command already carries a scene slot.
enum InjuredStage : uint8_t {
    kLieDown = 0,
    kOnGround = 1,
    kWaitPenalties = 2,
    kStartScene = 3,
    kSceneLoading = 4,
    kScenePlays = 5,
};

}  // namespace

uint8_t InjuredStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    InjuredState& state = player->work.injured;
    state = InjuredState{};
    // The count is shared, so a new injury starts it again for those already lying there.
    injuryTicks = 0;
    std::optional<franchise::Injury> injury;
    (void)franchise::InjInGameLookup(static_cast<franchise::PlayerId>(player->playerId), injury);
    // Byte 1 of the command is the injury kind and byte 2 the scene slot, with 255 for none.
    state.code = player->script[0].bytes[1];
    const uint8_t slot = player->script[0].bytes[2];
    ReleaseDeadBall(*player);
    player->flags |= kEntityInjuredOnField;
    PlayerClearPendingAction(*player, player->pendingAction.Opcode());
    if (slot != kNoSlot) {
        state.stage = kScenePlays;
        return 0;
    }
    const uint8_t action = Action(*player);
    if (action == 2 || action == 4 || action == 5) {
        // The action was read before SetAction overwrites it with 1, because the link into the
        // lying down animation needs the earlier value.
        player->links = {action, 3, 0xFF, 0xFF};
        StartAnim(*player, kAnimLieDown);
        player->flags &= ~kFlagAnimEnded;
        RequestSteerMode(*player, 0);
        SetAction(*player, 1);
        state.stage = kLieDown;
    } else {
        state.stage = kOnGround;
        StartAnimation165(*player, 3, 2);
    }
    return 0;
}

// Advances by at most one stage per call, so even with nothing to wait for the stages take several
// updates. The ball is checked on each call, since it may go dead only after he went down.
uint8_t InjuredUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    InjuredState& state = player->work.injured;
    AssignmentCommand& command = player->script[0];
    ReleaseDeadBall(*player);
    // The updates of all injured players add to this count, and the 151st since the last start
    // gives up whatever the stage is. It keeps a penalty or a full scene pool from holding him for
    // good.
    if (++injuryTicks > kInjurySceneGiveUp) {
        pending::InjurySceneRelease(command.bytes[2]);
        command.bytes[2] = kNoSlot;
        // InjuredInterrupt reads this as leave to interrupt; the value isn't counted down.
        state.timer = 1;
        return 1;
    }
    switch (state.stage) {
    case kLieDown:
        if (Action(*player) != 3)
            return 0;
        player->flags &= ~kFlagAnimEnded;
        RequestSteerMode(*player, 0);
        StartAnimation165(*player, 3, 2);
        state.stage = kOnGround;
        return 0;
    case kOnGround:
        // The scene waits for the end of the play; until then he just lies there.
        if (Phase() == PlayPhase::DuringPlay)
            return 0;
        state.stage = kWaitPenalties;
        return 0;
    case kWaitPenalties:
        if (PenaltyCount() != 0)
            return 0;
        state.stage = kStartScene;
        return 0;
    case kStartScene: {
        // Tried again on each update until there is room or the count above runs out.
        if (!pending::InjuryScenePoolHasRoom())
            return 0;
        state.stage = kSceneLoading;
        // The scene table has a row per injury type: the kind (0-20) is mapped to its type (0-11) first.
        const int32_t type = InjuryTypeOfKind(state.code);
        const uint8_t slot =
            type >= 0 && type < kInjuryTypes ? pending::InjuryScenePlay(*player, static_cast<uint8_t>(type)) : kNoSlot;
        command.bytes[2] = slot;
        // Without a scene he may be interrupted at once; if he isn't, the next two updates pass
        // through loading and end the command.
        if (slot == kNoSlot)
            state.timer = 1;
        return 0;
    }
    case kSceneLoading:
        if (command.bytes[2] != kNoSlot && !pending::InjurySceneReady(command.bytes[2]))
            return 0;
        state.stage = kScenePlays;
        return 0;
    case kScenePlays:
    default:
        // From here on an interrupt is granted, even while the scene is still stepping.
        state.timer = 1;
        if (command.bytes[2] != kNoSlot && pending::InjurySceneStep(command.bytes[2]))
            return 0;
        pending::InjurySceneRelease(command.bytes[2]);
        // The slot is forgotten with its release, so that a later start doesn't take it for a
        // scene in progress.
        command.bytes[2] = kNoSlot;
        return 1;
    }
}

// Refuses while the timer is 0, which keeps other commands from pulling him up before his scene
// has come to play or been given up.
uint8_t InjuredInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    return player == nullptr || player->work.injured.timer != 0 ? 1 : 0;
}

}  // namespace match
