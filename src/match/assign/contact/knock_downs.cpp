/*
 * Brings players to the ground and back: knock-downs, stumbles, staggers, braces and dives. The
 * push functions turn a contact or a wish to dive into a four-byte command on the player's script,
 * and the start, check and update handlers then play that command out. Starts unpack the bytes
 * into links for the animation and keep their state in player.work; updates return 0 while the
 * action lasts and 1 when it is over. A knock-down saves its hit at the start, because the injury
 * roll waits until the fall has ended.
 */
#include "match/assign/contact/knock_downs.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/contact/static_collision.h"
#include "match/control/controller_reads.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/catches.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/carrier/carrier_run.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
// Scales the contact record's impulse to the force that the thresholds here use. KnockDownInjury
// divides by it again, so both places must share this constant.
constexpr float kForcePerImpulse = 0.00005607373f;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagPaired3 = 1u << 3;
constexpr uint32_t kFlagReleaseBall = 1u << 12;
constexpr uint32_t kFlagPaired13 = 1u << 13;
constexpr uint32_t kFlagHolderPaired = 1u << 20;
constexpr uint8_t kOpRunWithBall = 1;
constexpr uint8_t kOpKnockDown = 10;
constexpr uint8_t kOpStumble = 58;
constexpr uint8_t kOpDive = 12;
constexpr uint8_t kOpPassPlay = 18;
constexpr uint8_t kOpGiveUpSlide = 73;
constexpr uint8_t kOpInjured = 72;
constexpr uint16_t kAnimKnockDown = 43;
constexpr uint16_t kAnimStumble = 44;
constexpr uint16_t kAnimStagger = 68;
constexpr uint16_t kAnimBrace = 35;
constexpr uint16_t kAnimDive = 70;
constexpr uint8_t kActionOwnAnimation = 1;
constexpr uint8_t kActionContinues = 8;
constexpr uint8_t kNoInjuryIndex = 255;
constexpr uint8_t kInjuryIndexLimit = 11;
constexpr uint8_t kSideFront = 1;
constexpr uint8_t kSideLeft = 3;
constexpr uint8_t kSideRight = 6;
constexpr uint8_t kSideBehind = 9;
constexpr uint8_t kNoPartnerSide = 8;
constexpr int32_t kSoundDive = 28;
constexpr int32_t kSoundGiveUp = 47;
constexpr int32_t kSoundLanded = 59;
constexpr int32_t kReplayEventCarrierHit = 21;
constexpr int32_t kReplayEventPassDive = 42;
constexpr int32_t kReplayEventPylonA = 45;
constexpr int32_t kReplayEventPylonB = 46;
constexpr int32_t kBallPass = 4;
constexpr core::Angle kDeg1 = 46603;
constexpr float kRecoverSpeed = 0.46f;
// Two runs of eight entries: Sector reads from 0 for knock-downs and reactions, and from 8 for the
// aim of a dive.
constexpr std::array<uint8_t, 16> kSectors = {6, 7, 1, 2, 3, 4, 9, 5, 1, 2, 3, 4, 9, 5, 6, 7};

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(kDeg1));
}

/// Side code of an angle against a facing: 1 front, 3 or 6 the two sides, 9 behind.
uint8_t SideCode(core::Angle angle, core::Angle facing)
{
    const core::Angle off = core::AngleDistance(angle, facing);
    if (off < Degrees(60.0f))
        return kSideFront;
    // Facing 90 degrees, an angle of 170 lies 80 away counter-clockwise and gives 3, while 10 lies
    // 80 away the other way, a masked difference of 280, and gives 6.
    if (off < Degrees(120.0f))
        return ((angle - facing) & core::kAngleMask) <= core::kHalfTurn ? kSideLeft : kSideRight;
    return kSideBehind;
}

/// The sector table's entry of a relative angle: eight 45-degree sectors centred on the multiples of 45 degrees.
uint8_t Sector(core::Angle relative, size_t base)
{
    // Adding half a sector centres the sectors: 30 degrees becomes 52.5 and lands in sector 1,
    // while 350 wraps to 12.5 and lands in sector 0. The mask must follow the addition for that
    // wrap to work.
    const uint32_t index = (static_cast<uint32_t>(relative + Degrees(22.5f)) & core::kAngleMask) / 0x200000u;
    return kSectors[base + (index & 7)];
}

int32_t StartAnim(FieldPlayer& player, uint16_t animation)
{
    // The layers are handed the player himself, so the start handlers set his links before they
    // call this.
    return anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

void ResetLinks(FieldEntity& person)
{
    person.links = {0xFF, 0xFF, 0xFF, 0xFF};
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    SetActionByte(player, action);
}

uint8_t Action(const FieldPlayer& player)
{
    return ActionByte(player);
}

void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, core::Angle facing, float speed)
{
    RequestSteer(player, mode, direction, facing, speed);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

bool Down(const FieldPlayer& player)
{
    return (player.flags & kPlayerDown) != 0;
}

bool IsHolder(FieldPlayer& player)
{
    return CurrentBallHolder() == &player;
}

/// What the contact record tells of the hit: whether it is active, its type, its force and the zone an injury would
/// strike (the stored pair of contact kinds: the hit type, then the zone).
struct ContactHit {
    bool active = false;
    uint8_t type = 0;
    float force = 0;
    uint8_t injuryIndex = kNoInjuryIndex;
    uint32_t opponent = 0;  ///< entity handle
};

ContactHit HitOf(FieldPlayer& player)
{
    CldContactRecord& record = ContactRecordOf(player);
    ContactHit hit;
    hit.active = record.touched != 0;
    hit.type = record.kinds[0];
    hit.force = record.largest * kForcePerImpulse;
    // A zone of 11 or more is stored as 255, the value KnockDownInjury turns away without a roll.
    hit.injuryIndex = record.kinds[1] < kInjuryIndexLimit ? record.kinds[1] : kNoInjuryIndex;
    hit.opponent = record.strongestOpponent;
    return hit;
}

void Push(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), command, entity);
}

core::Angle AngleTo(const FieldEntity& from, core::Vec2T point)
{
    return core::AngleAtan2(point.y - from.position.y, point.x - from.position.x);
}

float DistanceTo(const FieldEntity& from, const FieldEntity& to)
{
    return core::Vec2Distance({from.position.x, from.position.y}, {to.position.x, to.position.y});
}

/// The nearest defender ahead of the player within the half cone, closer than the reach; null when none.
FieldPlayer* DefenderAhead(FieldPlayer& player, float halfConeDegrees, float reach)
{
    // The distance goes in as the reach and has to come back smaller for the find to count.
    float distance = reach;
    FieldPlayer* found =
        NearestPlayerAhead(player, 1 - player.team, 0, kPlayersPerSide, Degrees(halfConeDegrees), distance, false);
    return found != nullptr && distance < reach ? found : nullptr;
}

}  // namespace

// ---- Knock-downs from contacts and from the player's own motion.

uint8_t ContactSeverity(FieldPlayer& player)
{
    // Lower codes stand for harder hits: a force of 0.4 gives 3, or 2 for hit types 6 and 8; 1.0
    // gives 2; 1.66 and up gives 1. Without an active contact there is no force to judge by, so
    // the code is drawn evenly from the three.
    const ContactHit hit = HitOf(player);
    if (!hit.active) {
        constexpr std::array<uint8_t, 3> kDrawn = {2, 3, 1};
        return kDrawn[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, 3))];
    }
    if (hit.force < 0.5f)
        return hit.type == 6 || hit.type == 8 ? 2 : 3;
    return hit.force >= 1.66f ? 1 : 2;
}

bool PushKnockDownFromContact(FieldPlayer& player, const FieldPlayer& other)
{
    if (!CanTakeContactReaction(player))
        return false;
    const core::Angle toOther =
        core::AngleAtan2(other.position.y - player.position.y, other.position.x - player.position.x);
    // The push starts out straight away from the other player and is then bent toward his motion.
    core::Angle push = (toOther + core::kHalfTurn) & core::kAngleMask;
    // Two thirds of the way toward the other's direction of motion.
    const core::Angle motion = other.movementDirection & core::kAngleMask;
    // With the other due east the push is 180 degrees. If he moves at 90, the gap is 90 and the
    // turn 60, so the push ends at 120. If he moves at 240, the masked difference is 300, which is
    // past a half turn, so the turn of 40 is added and the push ends at 220.
    const core::Angle turn = core::AngleDistance(push, motion) * 2 / 3;
    if (((push - motion) & core::kAngleMask) > core::kHalfTurn)
        push += turn;
    else
        push -= turn;
    push &= core::kAngleMask;
    const uint8_t b2 = SideCode(toOther, player.heading);
    // Two codes share this byte: the side in the low four bits and the sector in the high four.
    // Side 1 with sector 7 makes 0x71, which KnockDownStart splits into the first two links. The
    // next byte tells from which side the other player came.
    const uint8_t b1 = static_cast<uint8_t>(SideCode(push, player.heading) + 16 * Sector(push - player.heading, 0));
    Push(player, {{kOpKnockDown, b1, b2, ContactSeverity(player)}});
    return true;
}

// Unlike PushKnockDownFromContact, this takes the player's own motion as the direction of the
// reaction and the strongest opponent of the contact record as the partner. A player without the
// ball just gets the command pushed on top of his script; the ball holder has his script rebuilt,
// so that he goes on carrying afterwards.
bool PushContactReaction(FieldPlayer& player, uint8_t opcode)
{
    if (!CanTakeContactReaction(player))
        return false;
    const CldContactRecord& record = ContactRecordOf(player);
    const FieldEntity* partner = EntityFromHandle(record.strongestOpponent);
    const bool holder = BallHeldBy(&player) != nullptr;
    const bool mirrored = holder && player.sideMarker == 1;
    const auto relative = [&](core::Angle angle) {
        const core::Angle r = (angle - player.heading) & core::kAngleMask;
        // For a ball holder with side marker 1 the angles are mirrored about his heading: 80
        // degrees becomes 280, so side 3 turns into side 6.
        return mirrored ? (core::kFullTurn - r) & core::kAngleMask : r;
    };
    uint8_t b2 = kNoPartnerSide;
    // The angles are relative to the heading already, hence the facing of 0 here and below.
    if (partner != nullptr)
        b2 = SideCode(relative(core::AngleAtan2(partner->position.y - player.position.y,
                                                partner->position.x - player.position.x)),
                      0);
    const core::Angle motion = relative(player.movementDirection);
    const uint8_t b1 = static_cast<uint8_t>(SideCode(motion, 0) + 16 * Sector(motion, 0));
    const AssignmentCommand reaction = {{opcode, b1, b2, ContactSeverity(player)}};
    if (!holder) {
        Push(player, reaction);
        return true;
    }
    // The holder keeps carrying after the reaction: his run or his pass play follows it.
    AssignmentCommand* script = player.script.data();
    // The variant of the run and the presence of a pass play must be read before the script is
    // aborted and rewritten below. A script without a run gives variant 0.
    const uint16_t run = AssignFind(AssignKind::Player, script, kOpRunWithBall, 0);
    const uint8_t variant = run != kAssignNotFound ? script[run].bytes[2] : 0;
    const bool passPlay = AssignFind(AssignKind::Player, script, kOpPassPlay, 0) != kAssignNotFound;
    AssignEntity entity = AssignEntityOf(player);
    AssignAbortAll(AssignKind::Player, script, entity);
    AssignReplace(AssignKind::Player, script, reaction, entity);
    // The pairing marks and the pending hit belong to the script just aborted, so they are dropped
    // before the follow-up command is added.
    player.flags &= ~(kFlagPaired3 | kFlagPaired13);
    PendingHitClear(player.pendingHit);
    if (passPlay) {
        AssignAppend(AssignKind::Player, script, {{kOpPassPlay, 0, 0, 0}}, entity);
    } else {
        AssignAppend(AssignKind::Player, script, {{kOpRunWithBall, 0, variant, 0}}, entity);
        (void)RecordPlayerReplayEvent(player);
    }
    return true;
}

bool PushStumbleUnlessBusy(FieldPlayer& player)
{
    // Commands that are a reaction, a pair action or a ball exchange already, which a stumble must not cut short.
    constexpr std::array<uint8_t, 12> kBusy = {5, 10, 11, 15, 16, 17, 25, 26, 27, 32, 36, kOpStumble};
    // The stumble's own opcode is in the list too, so a stumbling player does not start over at
    // the next contact.
    const uint8_t head = player.script[0].Opcode();
    if (std::find(kBusy.begin(), kBusy.end(), head) != kBusy.end() || (head >= 96 && head <= 99))
        return false;
    return PushContactReaction(player, kOpStumble);
}

// ---- Dives.

bool DiveAllowedForCommand(FieldPlayer& player)
{
    constexpr std::array<uint8_t, 19> kBusy = {5,  10, 11, 12, 15, 16, 17, 25, 26, 27,
                                               32, 34, 35, 36, 43, 96, 97, 98, 99};
    if (std::find(kBusy.begin(), kBusy.end(), player.script[0].Opcode()) != kBusy.end())
        return false;
    if (pending::ActivePracticeDrillId() != 0 && IsBallNotLive())
        return false;
    return player.engagement.state != 4;
}

// Holds back dives while a pass is in the air. The limit applies to playing positions 10 to 18 as
// long as the ball is not beyond the scrimmage spot and the touched flag is unset; such a player
// must be within 6 yards of the ball. Offsets of 3 and 5 give 34 against 36 and pass, 4 and 5 give
// 41 and fail.
bool DiveAllowedNearPass(FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    constexpr int32_t kScrimFlagPassTouched = 12;
    if (ball == nullptr || ball->state != kBallPass || ball->position.y > ScrimBallSpot().y ||
        ScrimFlag(kScrimFlagPassTouched) || player.kind != EntityKind::Player)
        return true;
    if (player.playingPosition < 10 || player.playingPosition > 18)
        return true;
    const float dx = ball->position.x - player.position.x;
    const float dy = ball->position.y - player.position.y;
    return dx * dx + dy * dy <= 36.0f;
}

// Tells whether a carrier should go down by himself instead of diving. A forced call, made for a
// dive the user asked for, needs just the right position and more than two yards to the goal line.
// An unforced one also looks for a defender ahead within 4 yards, except for role 0 behind the
// scrimmage spot, who slides anyway.
bool WantsGiveUpSlide(FieldPlayer& player, bool forced)
{
    if (player.position.y >= 48.0f)
        return false;
    const uint8_t role = player.playingPosition;
    const uint8_t second = player.rosterPosition;
    const auto defenderClose = [&] { return DefenderAhead(player, 65.0f, 4.0f) != nullptr; };
    if (role == 0 && second == 0) {
        if (forced || player.position.y < ScrimBallSpot().y)
            return true;
        return defenderClose();
    }
    if ((role == 3 || (role >= 16 && role <= 18)) && (second == role || (second >= 16 && second <= 18))) {
        if (forced)
            return true;
        // The draw comes before the search for a defender, so it is taken from the game stream
        // even when nobody is near; swapping the two would shift the later draws.
        if (core::RandomUnit(core::RandomStream::Game) >= 0.66f)
            return false;
        return defenderClose();
    }
    return false;
}

// Picks the dive type from the situation and pushes the dive, or a give-up slide in its place. A
// carrier gets type 1 near the line to gain or the goal, 7 for a clear leap at the goal line and 2
// over a fallen defender. Others get 6 at a pass, 3 to 5 at the ball holder and 0 when nothing
// fits. True means that a command was pushed.
bool TryDive(FieldPlayer& player, uint8_t variant)
{
    if (!DiveAllowedForCommand(player) || !DiveAllowedNearPass(player))
        return false;
    uint8_t type = 0;
    FieldEntity* holder = CurrentBallHolder();
    if (holder == &player) {
        variant = 2;
        const float y = player.position.y;
        const float toGain = ScrimLineToGain() - y;
        const float toGoal = 50.0f - y;
        // Both distances must be positive, so a line already crossed no longer counts.
        if ((toGain > 0.0f && toGain < 4.0f) || (toGoal > 0.0f && toGoal < 4.0f)) {
            type = 1;
            const core::Angle facing = player.heading & core::kAngleMask;
            if (toGoal <= 3.5f && GoalLineClear(player, 3.5f) &&
                core::AngleDistance(facing, core::kQuarterTurn) < core::kQuarterTurn) {
                // The heading has to fall between the two corners of the goal line, or the leap
                // would cross a sideline first.
                const core::Angle right = AngleTo(player, {26.666666f, 50.0f});
                const core::Angle left = AngleTo(player, {-26.666666f, 50.0f});
                const float sine = core::AngleSin(facing);
                // Dividing by the sine gives the length of the path to the line. From 3 yards out,
                // a heading of 60 degrees makes 3.46 and qualifies, while 45 degrees makes 4.24
                // and stays type 1.
                if (facing >= right && facing <= left && sine > 0.0f && toGoal / sine <= 3.5f)
                    type = 7;
            }
            // Tested last, so a defender lying ahead overrides type 7 as well.
            if (FieldPlayer* ahead = DefenderAhead(player, 35.0f, 3.0f); ahead != nullptr && Down(*ahead))
                type = 2;
        } else if (!UserSteered(player) && WantsGiveUpSlide(player, false)) {
            Push(player, {{kOpGiveUpSlide, 0, 0, 0}});
            if (player.playingPosition == 0)
                SoundEventPostPerson(kSoundGiveUp, player);
            return true;
        }
    } else {
        const BallRecord* ball = CurrentBall();
        // With a pass in the air the dive goes for the ball's aim point, not for where the ball is
        // now. The point must be within 30 degrees of the heading and closer than 8 yards.
        if (holder == nullptr && ball != nullptr && ball->state == kBallPass) {
            const core::Vec2T aim = {ball->aimPoint.x, ball->aimPoint.y};
            const float distance = core::Vec2Distance({player.position.x, player.position.y}, aim);
            if (core::AngleDistance(AngleTo(player, aim), player.heading) < Degrees(30.0f) && distance < 8.0f) {
                RecordReplayEvent(CurrentReplayRecorder(), kReplayEventPassDive, &player, &player.position);
                Push(player, {{kOpDive, 6, 2, 0}});
                return true;
            }
        }
        if (holder != nullptr && player.team != ScrimOffenseSide() &&
            core::AngleDistance(AngleTo(player, {holder->position.x, holder->position.y}), player.heading) <
                Degrees(66.0f) &&
            DistanceTo(player, *holder) < 4.0f) {
            // Headings within 25 degrees of each other mean a chase in the same direction, type 5;
            // other angles give type 3.
            type = core::AngleDistance(player.heading, holder->heading) < Degrees(25.0f) ? 5 : 3;
            if (CurrentPlayKind() != PlayKind::Scrimmage && CurrentPlayKindVariant() == 0 && !ScrimFlag(0))
                type = 4;
        }
        // A caller that passes variant 0 leaves the choice to a draw from 1 to 3.
        if (variant == 0)
            variant = static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, 3) + 1);
    }
    Push(player, {{kOpDive, type, variant, 0}});
    return true;
}

bool TryDiveAtCarrier(FieldPlayer& player, uint8_t variant)
{
    FieldEntity* holder = CurrentBallHolder();
    FieldPlayer* carrier = AsPlayer(holder);
    if (carrier == nullptr || carrier->script[0].Opcode() != kOpRunWithBall)
        return false;
    // These are the limits TryDive uses for a dive at the holder, so a defender who passes here
    // gets one of the types 3 to 5 there, if TryDive's own checks let him dive.
    if (core::AngleDistance(AngleTo(player, {carrier->position.x, carrier->position.y}), player.heading) >=
            Degrees(66.0f) ||
        DistanceTo(player, *carrier) >= 4.0f)
        return false;
    return TryDive(player, variant);
}

void DiveAim(DiveState& dive, FieldPlayer& player)
{
    // The other types keep the variant their command gave them.
    if (dive.type != 3 && dive.type != 4 && dive.type != 5)
        return;
    core::Vec2T target{};
    if (const FieldEntity* holder = CurrentBallHolder()) {
        target = {holder->position.x, holder->position.y};
        // The target is led by 20 steps of the holder's velocity, except when the two run nearly
        // head-on, 135 degrees or more apart; then his present position is used.
        if (core::AngleDistance(holder->heading, player.heading) < Degrees(135.0f)) {
            target.x += 20.0f * holder->motion.velocity.x;
            target.y += 20.0f * holder->motion.velocity.y;
        }
    } else if (const BallRecord* ball = CurrentBall()) {
        target = {ball->position.x, ball->position.y};
    }
    const core::Angle dir = AngleTo(player, target);
    // With the target 80 degrees to the left and a turn share of 0.5, the turn is capped at 55 and
    // the step is 27.5. The remaining 52.5 degrees fall in sector 1, whose table entry becomes the
    // variant.
    const core::Angle turn = std::min(core::AngleDistance(player.heading, dir), Degrees(55.0f));
    const bool left = ((dir - player.heading) & core::kAngleMask) < core::kHalfTurn;
    const core::Angle step = static_cast<core::Angle>(static_cast<float>(turn) * dive.turnShare);
    const core::Angle aimed = (player.heading + (left ? step : -step)) & core::kAngleMask;
    Request(player, 6, dir, dir, 1.0f);
    dive.variant = Sector(dir - aimed, 8);
}

namespace {

// Swaps 1 and 3 and sends the rest to 2. After DiveAim the variant is a sector entry, which can be
// larger than 3, so the default is needed.
uint8_t VariantSelector(uint8_t variant)
{
    switch (variant) {
    case 1:
        return 3;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return 2;
    }
}

/// The lane of a carrier's dive at the line: blocked centre, and which side lanes stay open.
uint8_t CarrierLaneSelector(FieldPlayer& player, DiveState& dive)
{
    const float x = player.position.x;
    const float y = player.position.y;
    const core::Angle facing = player.heading & core::kAngleMask;
    const bool towardNearSideline = (x >= 0.0f && facing > 0 && facing < core::kQuarterTurn) ||
                                    (x < 0.0f && facing > core::kQuarterTurn && facing < core::kHalfTurn);
    // Within 3 yards of a sideline, less than 4.5 from the goal line and heading for that
    // sideline, the dive goes for the corner. Side marker 2 on the right half, or another marker
    // on the left, gives 8; the other pairings give 9. This returns before blockedCentre is
    // written.
    if (std::fabs(x) > 23.666666f && y > 45.5f && towardNearSideline) {
        const bool armTwo = player.sideMarker == 2;
        const bool pylonA = (x >= 0.0f && armTwo) || (x < 0.0f && !armTwo);
        RecordReplayEvent(CurrentReplayRecorder(), pylonA ? kReplayEventPylonA : kReplayEventPylonB, &player,
                          &player.position);
        return pylonA ? 8 : 9;
    }
    // A side lane counts as blocked when 4 yards that way would be out of bounds: at x = -23 the
    // left lane would reach -27, past -26.67.
    bool leftBlocked = x - 4.0f < -26.666666f;
    bool rightBlocked = x + 4.0f > 26.666666f;
    bool centreBlocked = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(1 - player.team), index);
        if (defender == nullptr || defender->position.y <= y || DistanceTo(player, *defender) > 4.0f)
            continue;
        const core::Angle toward = AngleTo(player, {defender->position.x, defender->position.y});
        if (core::AngleDistance(toward, facing) > Degrees(30.0f))
            continue;
        // Increasing angles turn left. As defenders beyond 30 degrees are skipped above, a side
        // lane is blocked by one standing 25 to 30 degrees off the heading and the centre by one
        // within 10. A defender at 15 degrees blocks nothing.
        if (core::AngleDistance(toward, facing + Degrees(30.0f)) <= Degrees(5.0f))
            leftBlocked = true;
        else if (core::AngleDistance(toward, facing - Degrees(30.0f)) <= Degrees(5.0f))
            rightBlocked = true;
        else if (core::AngleDistance(toward, facing) <= Degrees(10.0f))
            centreBlocked = true;
    }
    dive.blockedCentre = centreBlocked ? 1 : 0;
    if (!centreBlocked)
        return 2;
    // The centre is blocked from here on. With both sides open the heading decides; with one open,
    // 10 goes with the left lane and 11 with the right; with neither, the dive stays straight with
    // 2.
    if (!leftBlocked && !rightBlocked)
        return facing > core::kQuarterTurn ? 11 : 10;
    if (!leftBlocked)
        return 10;
    if (!rightBlocked)
        return 11;
    return 2;
}

}  // namespace

// Turns the dive's type and variant into the four links and starts the animation. DiveAim must
// have run before, since the variant read here is the one it sets for the types 3 to 5.
void DiveStartAnimation(FieldPlayer& player, DiveState& dive)
{
    SoundEventPostPerson(kSoundDive, player);
    ResetLinks(player);
    const bool holder = BallHeldBy(&player) != nullptr;
    std::array<uint8_t, 4> s{};
    // The first link is 1 for the types a carrier dives with and 2 for the others; type 0 serves
    // both and asks who has the ball.
    switch (dive.type) {
    case 0:
        s = {static_cast<uint8_t>(holder ? 1 : 2), VariantSelector(dive.variant), 1, dive.third};
        break;
    case 1:
        s = {1, 2, CarrierLaneSelector(player, dive), 1};
        break;
    case 2:
        s = {1, 1, 3, 1};
        break;
    case 3:
        if (dive.third == 2 || dive.third == 7)
            dive.variant = 2;
        s = {2, VariantSelector(dive.variant), 4, dive.third};
        break;
    case 4:
        s = {2, 2, 5, dive.third};
        break;
    case 5:
        s = {2, VariantSelector(dive.variant), 6, 1};
        break;
    case 6:
        s = {2, 2, 7, 1};
        break;
    case 7:
        s = {1, static_cast<uint8_t>(DiveVariantNext()), 12, 1};
        break;
    default:
        s = {2, 2, 1, 1};
        break;
    }
    player.links = s;
    StartAnim(player, kAnimDive);
    // This has to come after the start, when the new track exists. The flag is toggled and not
    // set, so a track that is mirrored already turns back.
    if (player.sideMarker == 1)
        for (anim::AnimTrack& track : player.Tracks())
            if (track.animId == kAnimDive && track.state == anim::TrackState::Active)
                track.flags ^= anim::kTrackMirrored;
    RequestSteerMode(player, 0);
}

// ---- The handlers.

uint8_t KnockDownStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    SetAction(*player, kActionOwnAnimation);
    const ContactHit hit = HitOf(*player);
    // The hit is copied now because KnockDownInjury reads this copy at the end of the fall, when
    // the contact record may describe a different contact.
    player->work.knockDown = {hit.injuryIndex, hit.force, hit.opponent};
    ResetLinks(*player);
    player->links = {static_cast<uint8_t>(command.bytes[1] & 0x0F), static_cast<uint8_t>(command.bytes[1] >> 4),
                     command.bytes[2], command.bytes[3]};
    StartAnim(*player, kAnimKnockDown);
    RequestSteerMode(*player, 0);
    // A mark left over from an earlier animation would make KnockDownUpdate end the fall at once.
    player->flags &= ~kFlagAnimEnded;
    SetPlayerBlockMode(*player, BlockMode::None);
    // A falling player of the offence releases his own contact. For a defender it is released
    // through the opponent he is engaged with, and nothing happens if he has none.
    if (player->team == ScrimOffenseSide())
        ReleaseContact(*player);
    else if (FieldPlayer* partner = AsPlayer(EntityFromHandle(player->engagement.opponent)))
        ReleaseContact(*partner);
    AddPlayerFatigue(*player, FatigueEvent::Engage);
    return 0;
}

uint8_t StumbleStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    SetAction(*player, kActionOwnAnimation);
    // Zone 255 makes KnockDownInjury return before it rolls, so a stumble carries no injury of its
    // own.
    player->work.knockDown = {kNoInjuryIndex, 0.0f, 0};
    player->links = {static_cast<uint8_t>(command.bytes[1] & 0x0F), static_cast<uint8_t>(command.bytes[1] >> 4),
                     command.bytes[2], command.bytes[3]};
    StartAnim(*player, kAnimStumble);
    RequestSteerMode(*player, 0);
    player->flags &= ~kFlagAnimEnded;
    return 0;
}

namespace {

/// The injury roll of the hit that knocked him down; true when his script became the injured command.
bool KnockDownInjury(FieldPlayer& player)
{
    const KnockDownState state = player.work.knockDown;
    if (state.injuryIndex >= kInjuryIndexLimit)
        return false;
    // The state keeps the hit as a share of the hardest hit; the roll takes it in the contact's impulse.
    const uint8_t code = InjuryRollOnContact(player, state.injuryIndex, state.hitForce / kForcePerImpulse);
    if (code == kNoInjury)
        return false;
    // By now the injury is booked and the player flagged, so what is left is to replace his script
    // with the injured command, which carries the kind in its first operand.
    AssignEntity self = AssignEntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), {{kOpInjured, code, 255, 0}}, self);
    return true;
}

}  // namespace

// Two ways lead out of a fall. While the action is still the player's own animation, its end
// brings him back to a slow run, unless an injury takes over. Once the action has changed, he
// either continues without a roll or is rolled for injury and queued to get up.
uint8_t KnockDownUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    (void)QueueAfterPlayReaction(*player, 1);
    if (Action(*player) == kActionOwnAnimation) {
        if ((player->flags & kFlagAnimEnded) == 0)
            return 0;
        // A fall that ends on the ground ends the action here, so the hit's injury roll is made here too.
        if ((player->flags & kPlayerDown) != 0 && KnockDownInjury(*player))
            return 1;
        // The down mark goes as well, because this path leaves him on his feet without a get-up
        // command.
        player->flags &= ~(kFlagAnimEnded | kPlayerDown | kFlagHolderPaired);
        Request(*player, 1, player->heading, player->heading, kRecoverSpeed);
        return 1;
    }
    player->flags &= ~kFlagHolderPaired;
    if (Action(*player) == kActionContinues)
        return 1;
    // The script holds the injured command after a hit here, so the get-up must not be queued on
    // top of it.
    if (KnockDownInjury(*player))
        return 1;
    QueueGetUp(*player, 2);
    return 1;
}

// Lets the user's input through for defenders in any phase, for the offence during the play, and
// before the play when its side steers another player.
uint8_t KnockDownCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    const bool defender = player->team != ScrimOffenseSide();
    const PlayPhase phase = CurrentPlayPhase();
    const bool otherSteered = phase == PlayPhase::PrePlay && SideSteersAnother(*player);
    if (defender || phase == PlayPhase::DuringPlay || otherSteered)
        return CheckInputUnlessHolder(entity);
    return 0;
}

uint8_t StaggerStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    ResetLinks(*player);
    StartAnim(*player, kAnimStagger);
    player->flags &= ~kFlagAnimEnded;
    AddPlayerFatigue(*player, FatigueEvent::Tackle);
    SetAction(*player, kActionOwnAnimation);
    RequestSteerMode(*player, 0);
    // The jumping rating sets how fast he may change his motion: 0 gives 0.3, 51 gives 0.44 and
    // 255 gives 1.0.
    player->motion.rateLimit = static_cast<float>(player->RatingOf(Rating::Jumping)) / 255.0f * 0.7f + 0.3f;
    return 0;
}

uint8_t BraceStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const uint8_t kind = player->script[0].bytes[1];
    // Operands other than 0 and 1 end the command before anything on the player is changed.
    if (kind > 1)
        return 1;
    ResetLinks(*player);
    player->links[0] = kind == 0 ? 3 : 6;
    StartAnim(*player, kAnimBrace);
    RequestSteerMode(*player, 0);
    player->flags &= ~kFlagAnimEnded;
    AddPlayerFatigue(*player, FatigueEvent::Sprint);
    return 0;
}

// Ends with the animation, from which he runs on at the recovery speed, or at once when his
// engagement reaches state 4; in that case no new steering is requested.
uint8_t BraceUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if ((player->flags & kFlagAnimEnded) != 0) {
        player->flags &= ~kFlagAnimEnded;
        Request(*player, 1, player->heading, player->heading, kRecoverSpeed);
        return 1;
    }
    return player->engagement.state == 4 ? 1 : 0;
}

namespace {

// A dive starts out waiting or charging, where DiveCheck runs it, and passes to kDiving through
// DiveCommit. DiveUpdate does nothing until then.
enum DivePhase : int16_t { kDiveWaiting = 0, kDiving = 1, kDiveCharging = 2 };
constexpr uint8_t kDiveButton = 0x2;

/// The player's controller read of this frame; zeros for a player nobody steers.
ControllerRead ReadOf(const FieldPlayer& player)
{
    return player.controller == kNoController ? ControllerRead{} : AssJoyGetRead(player.controller);
}

bool DiveButtonHeld(const FieldPlayer& player)
{
    return (ReadOf(player).inputBits & kDiveButton) != 0;
}

bool StickPushed(const FieldPlayer& player)
{
    const ControllerRead read = ReadOf(player);
    return read.stick[0] != 0.0f || read.stick[1] != 0.0f;
}

void DiveCommit(FieldPlayer& player, DiveState& dive)
{
    // The aim comes first, since it may rewrite the variant from which the animation's links are
    // made.
    DiveAim(dive, player);
    DiveStartAnimation(player, dive);
    SetAction(player, kActionOwnAnimation);
    RequestSteerMode(player, 0);
    dive.phase = kDiving;
}

}  // namespace

// Sets up the dive from the command's type and variant and chooses its first phase. A player
// nobody steers reads an idle controller, so he commits to the dive right here; a steered one may
// be left to DiveCheck.
uint8_t DiveStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    RequestSteerMode(*player, 0);
    player->flags &= ~kFlagAnimEnded;
    DiveState& dive = player->work.dive;
    dive = DiveState{1.0f,
                     0.0f,
                     0.0f,
                     0,
                     kDiveWaiting,
                     command.bytes[1],
                     command.bytes[2],
                     1,
                     0,
                     static_cast<uint8_t>(UserSteered(*player) ? 1 : 0),
                     0.0f};
    UserControlInput input;
    ReadUserControlInput(*player, input);
    // A steered diver whose stick is still pushed waits for it; holding the dive button charges the dive.
    if (StickPushed(*player))
        dive.phase = kDiveWaiting;
    else if (DiveButtonHeld(*player) || dive.charge > 0.0f)
        dive.phase = kDiveCharging;
    else
        DiveCommit(*player, dive);
    AddPlayerFatigue(*player, FatigueEvent::Dive);
    return 0;
}

// Runs the time between the request and the dive itself for a steered player, charging while the
// button is held, and commits when the time is up or the button is let go.
uint8_t DiveCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    DiveState& dive = player->work.dive;
    if (dive.phase == kDiveWaiting || dive.phase == kDiveCharging) {
        UserControlInput input;
        ReadUserControlInput(*player, input);
        dive.charge = std::clamp(dive.charge + (DiveButtonHeld(*player) ? 0.05f : -0.05f), 0.0f, 1.0f);
        dive.counter = static_cast<int16_t>(dive.counter + 2);
        const bool holder = IsHolder(*player);
        // The counter grows by 2 a check. Counted from 0, a player without the ball goes at the
        // first check, and a carrier at the seventh, when 14 passes 12, unless the charge decides
        // sooner. Holding the button for three checks brings charge and peak to 0.15; letting go
        // drops the charge to 0.10, below the peak, which commits.
        const bool commit = dive.counter > (holder ? 12 : 0) || dive.charge >= 1.0f || dive.charge < dive.peak ||
                            (holder && dive.peak > 0.75f);
        if (commit) {
            // The peak keeps the highest charge, so the drop that triggered the commit does not
            // lower it.
            if (dive.peak == 0.0f || dive.peak < dive.charge)
                dive.peak = dive.charge;
            // The forced call takes no random draw and looks for no defender, as the user has
            // already chosen. The peak tells the two wishes apart: below 0.6 he slides, from there
            // on he dives.
            if (holder && WantsGiveUpSlide(*player, true) && dive.peak < 0.6f) {
                Push(*player, {{kOpGiveUpSlide, 0, 0, 0}});
                if (player->playingPosition == 0)
                    SoundEventPostPerson(kSoundGiveUp, *player);
                return 0;
            }
            // The leap of type 7 was worked out in TryDive and is kept; other carrier dives are
            // judged again, because the field has moved since the command was pushed.
            if (holder && dive.type != 7) {
                dive.type = 1;
                dive.variant = 2;
                if (FieldPlayer* ahead = DefenderAhead(*player, 35.0f, 3.0f); ahead != nullptr && Down(*ahead))
                    dive.type = 2;
            }
            if (!holder && player->team != ScrimOffenseSide() && CurrentBallHolder() != nullptr) {
                // With a turn share of 0 DiveAim adds no turn, so the sector is measured from the
                // diver's present heading to the target.
                dive.headingShare = 1.0f;
                dive.turnShare = 0.0f;
            }
            DiveCommit(*player, dive);
        } else {
            // Not yet committed: the charge is remembered for the next comparison, and he keeps
            // running the way he was going.
            dive.peak = dive.charge;
            Request(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
        }
    }
    if (!IsHolder(*player) && dive.phase != kDiveWaiting)
        (void)PollUserControl(entity);
    return 0;
}

uint8_t DiveUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    DiveState& dive = player->work.dive;
    if (dive.phase != kDiving)
        return 0;
    // A carrier hit in mid-dive may lose the ball. The check is cleared after the first hit of a
    // listed type, so a contact that stays active for several updates is tested once.
    if (dive.stripCheck != 0 && !Down(*player) && BallHeldBy(player) != nullptr) {
        const ContactHit hit = HitOf(*player);
        constexpr std::array<uint8_t, 7> kStripTypes = {0, 1, 2, 3, 4, 9, 10};
        if (hit.active && std::find(kStripTypes.begin(), kStripTypes.end(), hit.type) != kStripTypes.end()) {
            HitFumbleCheck(*player, hit.force, 1.0f, 0);
            dive.stripCheck = 0;
        }
    }
    // Down with the action changed means that he has landed; this comes before the test for the
    // animation's end, which would put him back on his feet instead of queuing the get-up.
    if (Action(*player) != kActionOwnAnimation && Down(*player)) {
        SoundEventPostPerson(kSoundLanded, *player);
        QueueGetUp(*player, 2);
        return 1;
    }
    if ((player->flags & kFlagAnimEnded) != 0) {
        player->flags &= ~kFlagAnimEnded;
        Request(*player, 1, player->heading, player->heading, kRecoverSpeed);
        return 1;
    }
    if ((player->flags & kFlagReleaseBall) != 0) {
        // The mark is cleared whether or not he still has the ball, so a late one cannot act on a
        // ball he gets afterwards.
        player->flags &= ~kFlagReleaseBall;
        if (BallRecord* ball = BallHeldBy(player)) {
            // The holder is cleared before the ball goes into its pass state, so that it does not
            // fly while still tied to him.
            ball->holder = kNoEntity;
            BallLooseToState(*ball, kBallPass, 0);
        }
    }
    return 0;
}

}  // namespace match
