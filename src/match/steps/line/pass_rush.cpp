/*
 * Runs a pass rusher from his start to his contact with blocker and holder, along with the blitz
 * leg, the walk to a spot and the interrupt of a move leg. RushUpdate settles an aim from the
 * target or, without one, from the ball; it lets Reaim refresh the heading when a counter runs
 * out, writes the steering request, and then tries dives, sheds and reaches. The state between
 * updates sits in the player's work record, and the start handlers reset their part of it before
 * the updates count it down. A command pushed or replaced on the way changes the head of the
 * player's script, so later steps look at the head again before they act.
 */
#include "match/steps/line/pass_rush.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/presnap/positioning_moves.h"
#include "match/assign/rush/block_sheds.h"
#include "match/assign/rush/pass_rush.h"
#include "match/assign/rush/pocket.h"
#include "match/assign/rush/rush_steps.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_reads.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/catch_timing.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/setup/custom_ai.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace match {
namespace {

// Angle units in one degree: a full circle is 2^24 units, and 16777216 / 360 gives 46603.38.
constexpr float kDegree = 46603.38f;

// Truncates to whole units and does not wrap. The callers here pass values from 0 up to 350, so no
// mask is needed on the result.
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kDegree);
}

// Masks first, so a heading that has run past a full circle or below zero still comes out from 0
// up to 360.
float DegreesOf(core::Angle angle)
{
    return static_cast<float>(angle & core::kAngleMask) / kDegree;
}

// Command numbers as they stand in byte 0 of a script command. They are compared with the head of
// a script and written into new commands, so they are data and can't be renumbered to suit the
// enum.
enum Opcode : uint8_t {
    kOpRush = 2,
    kOpBearingLeg = 3,
    kOpHurry = 5,
    kOpTurn = 10,
    kOpDive = 12,
    kOpTackled = 16,
    kOpRouteLeg = 19,
    kOpManCoverage = 22,
    kOpBlitzLeg = 30,
    kOpBlock = 33,
    kOpCarrierMove = 34,
    kOpScramble = 35,
    kOpGoalLineDive = 36,
    kOpFlatZone = 37,
    kOpKneel = 53,
    kOpSpikeSet = 55,
    kOpFieldBall = 57,
    kOpShove = 58,
    kOpShed = 60,
};

enum BallStateCode : int32_t {
    kBallTargeted = 3,
    kBallPass = 4,
    kBallKicked = 6,
    kBallFree = 8,
};

// The speed that counts as 1.0 in requests and rush speeds. The factor 5.6422014 used further down
// is its reciprocal: a player moving at 0.0886 yards a tick has a share of 0.0886 * 5.6422014,
// about 0.5.
constexpr float kReferenceSpeed = 0.17723578f;
constexpr float kRunPace = 0.46f;
constexpr uint32_t kFlagClosing = 1u << 16;
constexpr int32_t kEngaged = 4;
constexpr int32_t kQuarterbackSlot = 0;
/// The swat chance in a hundred before the side's knock-down setting adjusts it.
constexpr int32_t kSwatBase = 50;
/// Early in the rush a rusher coming at the passer asks for a little less than his rush speed.
constexpr uint32_t kEarlyRushTicks = 160;
constexpr float kEarlyRushShare = 0.85f;
constexpr uint8_t kSprintStyle = 1;  ///< the motion style capped at the whole of the top speed

float RatingValue(const FieldPlayer& player, match::Rating rating)
{
    return static_cast<float>(player.RatingOf(rating));
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

// Without a ball the answer is -1, which equals none of the ball state codes, so callers can
// compare without a null check of their own.
int32_t CurrentBallState()
{
    const BallRecord* ball = CurrentBall();
    return ball == nullptr ? -1 : ball->state;
}

// Bearing in the ground plane, height ignored: 0 degrees points along +x and 90 along +y, the
// direction in which the offense advances. The mask turns negative results into the range from 0
// to a full circle.
core::Angle Toward(const core::Vec3T& from, const core::Vec3T& to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Masks both sides, so callers may pass sums, differences and signed headings kept as int32_t
// without wrapping them first.
core::Angle Apart(core::Angle a, core::Angle b)
{
    return core::AngleDistance(a & core::kAngleMask, b & core::kAngleMask);
}

// Goes by slot and side, not by playing position: whoever fills slot 0 of the offense at the snap
// counts, even after he has given up the ball. A null target answers false, which lets callers
// pass the target unchecked.
bool IsQuarterbackSlot(const FieldPlayer* target)
{
    return target != nullptr && target->index == kQuarterbackSlot &&
           static_cast<int32_t>(target->team) == ScrimOffenseSide();
}

float TopSpeed(const FieldPlayer& player)
{
    return PlayerRunSpeed(player, 1.0f, 1.0f);
}

AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntity{player.script.data(), player.team, player.index, &player};
}

// Answers whether the command really became the head of the script. Callers use this to tell a
// started action from a refused one; comparing only the opcode means a head that already had the
// same opcode also counts as success.
bool Push(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity = EntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), command, entity);
    return player.script[0].Opcode() == command.Opcode();
}

void Replace(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity = EntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
}

/// A shove (58) or a turn toward another player (10), unless the head is a command that must not be broken into.
bool PushUnlessBusy(FieldPlayer& player, AssignmentCommand command)
{
    constexpr std::array<uint8_t, 17> kBusy = {5, 10, 11, 15, 16, 17, 25, 26, 27, 32, 36, 58, 96, 97, 98, 99, 99};
    const uint8_t head = player.script[0].Opcode();
    if (std::find(kBusy.begin(), kBusy.end(), head) != kBusy.end())
        return false;
    return Push(player, command);
}

// Reads the pursuit role of the player's slot as a rush technique. Without a pursuit block, or for
// a slot beyond its table, he is treated as a contain man, so the callers need no missing-value
// case.
uint8_t Technique(const FieldPlayer& player)
{
    const PursuitState* block = PursuitBlock();
    if (block == nullptr || player.index >= block->roles.size())
        return static_cast<uint8_t>(RushTechnique::Contain);
    return static_cast<uint8_t>(block->roles[player.index]);
}

void SetTechnique(const FieldPlayer& player, RushTechnique technique)
{
    PursuitState* block = PursuitBlock();
    if (block != nullptr && player.index < block->roles.size())
        block->roles[player.index] = static_cast<PursuitRole>(technique);
}

/// An end on the side to which the offense's key back releases may drop off to cover him.
bool RushDropFlag(const FieldPlayer& player)
{
    const auto position = static_cast<PositionCode>(player.playingPosition);
    if (position != PositionCode::LE && position != PositionCode::RE)
        return false;
    const FieldPlayer* back = OffenseKeyPlayer();
    if (back == nullptr)
        return false;
    const float spotX = ScrimBallSpot().x;
    // Both offsets are measured from the ball, so their product is positive only when end and back
    // are on the same side of it: offsets of -4 and -2 give 8, while -4 and 2 give -8. A back
    // exactly level with the ball gives 0 and no drop.
    return (back->position.x - spotX) * (player.position.x - spotX) > 0.0f;
}

/// The dive at the target; true when a dive started.
bool RushTryDive(FieldPlayer& player, FieldPlayer& target, float distance)
{
    const bool otherSide = target.team != player.team;
    const int32_t kind = IsPlayKindSet() ? static_cast<int32_t>(CurrentPlayKind()) : -1;
    int32_t chance = 0;
    bool armed = false;
    const uint8_t head = target.script[0].Opcode();
    // The cases below are tried in order and the first that fits sets the odds. Chance and armed
    // are separate: the chance alone starts nothing, since an unarmed dive is dropped before the
    // final roll.
    if (otherSide && (target.flags & kFlagClosing) != 0 && distance <= 1.125f) {
        chance = RushStanceCode(player);
        armed = true;
    } else if ((kind == 2 || kind == 3) && distance <= 5.0f && !ScrimFlag(0) && !ScrimFlag(17) && !ScrimFlag(21) &&
               CurrentBallHolder() != nullptr && (head == kOpKneel || head == kOpSpikeSet) &&
               CurrentPlayKindVariant() == 0) {
        // A target moving more than 30 degrees away from straight back arms an ordinary dive. One
        // who is moving back gets the opcode 5 command instead, and its result is the answer, so
        // the gates further down are bypassed.
        if (Apart(target.movementDirection, Degrees(270.0f)) > Degrees(30.0f)) {
            chance = 65;
            armed = true;
        } else if (core::RandomInRange(core::RandomStream::Game, 100) < 65) {
            return AssignPushOpcode5(player, 0) != 0;
        }
    } else if (!otherSide) {
        chance = 20;
    } else if (ScrimFlag(0)) {
        const bool sameWay = Apart(player.heading, target.heading) <= Degrees(45.0f);
        if (distance <= (sameWay ? 2.0f : 2.25f)) {
            // The first roll arms about half the dives. With the target straight ahead and upfield
            // a second roll can still arm the rest: 50 in a hundred, then 60 of the other 50,
            // makes about 80, or about 75 when the rusher is within 5 of y = 50.
            armed = core::RandomInRange(core::RandomStream::Game, 100) < 50;
            if (player.position.y < target.position.y) {
                // Short of him: the better chance, and a further roll to arm it, only with him straight ahead.
                const bool ahead = Apart(Toward(player.position, target.position), player.heading) <= Degrees(45.0f);
                chance = ahead ? 40 : 30;
                const int32_t more = std::fabs(player.position.y - 50.0f) <= 5.0f ? 50 : 60;
                if (ahead && core::RandomInRange(core::RandomStream::Game, 100) < more)
                    armed = true;
            } else {
                chance = 20;
            }
        }
    } else {
        // Diving distance grows with the speed advantage but is capped. Equal top speeds give 1.3,
        // and a rusher 10 percent faster already reaches the cap of 1.43. The tiny floor under the
        // target's speed keeps the division finite.
        const float reach = std::min(1.3f * TopSpeed(player) / std::max(TopSpeed(target), 1e-4f), 1.43f);
        if (distance <= reach) {
            armed = true;
            const bool off = Apart(Toward(player.position, target.position), player.heading) > Degrees(12.5f) ||
                             Apart(player.heading, target.heading) > Degrees(12.5f);
            // The best odds go to a rusher square behind his target who is slower than he is: he
            // is not going to catch him on foot, so 60 applies. A rusher at least as fast gets 30,
            // and one off the line by more than 12.5 degrees gets 20.
            chance = off ? 20 : (player.RatingOf(Rating::Speed) < target.RatingOf(Rating::Speed) ? 60 : 30);
        }
    }
    // Last gate on an armed dive: the target must be moving, and within 25 degrees of the way the
    // diver faces. While scrimmage flag 0 is set, the gate applies only to a target who left the
    // pocket by the user or is still in it; others keep their armed dive.
    if (armed && (!ScrimFlag(0) || (target.flags & kPlayerLeftPocketByUser) != 0 || BallHolderInPocket(target)) &&
        (Apart(target.movementDirection, player.heading) > Degrees(25.0f) || target.speed < 0.0815f * kReferenceSpeed))
        armed = false;
    // The quarterings are integer divisions and add up. A chance of 60 becomes 15 here, and for a
    // side whose skill level is 1 or lower the limit below becomes 15 / 4 = 3.
    if (IsPlayKindSet() && CurrentPlayKindVariant() == 0)
        chance /= 4;
    if (!armed)
        return false;
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, 100);
    const int32_t limit = SkillLevelOfUserSide(player.team) > 1 ? chance : chance / 4;
    return roll < limit && TryDive(player, 0);
}

/// An engaged rusher's try to shed his blocker.
void RushTryShed(FieldPlayer& player, FieldPlayer* target, float distance)
{
    FieldPlayer* blocker = EngagementPartner(player);
    if (blocker == nullptr)
        return;
    RushWork& rush = player.work.rush;
    const bool holder = target != nullptr && target == CurrentBallHolder();
    // This case overrides the odds found below, whichever branch chose them, and also changes how
    // soon a failed try may be repeated.
    const bool quarterbackRuns14 =
        PlayTypeOffenseIs14() && IsQuarterbackSlot(target) && holder && target->script[0].Opcode() == 1;
    int32_t chance = 50;
    if (PctlSideController(player.team) != kNoSideController ||
        PctlSideController(player.team ^ 1) == kNoSideController)
        chance = 18;
    else
        chance = 36;
    // The controller-based odds above last only through this branch, for a rusher who is more than
    // 4 away or whose target does not hold the ball. The other branches set a chance of their own.
    if (ScrimFlag(0)) {
        chance = distance <= 4.0f && holder ? 43 : chance;
    } else if (PlanCacheRunClass() && Technique(player) == static_cast<uint8_t>(RushTechnique::Contain)) {
        // A contain man against a run holds his ground. Unless the holder is within 4 yards or the
        // run hole is above 5, his chance is 0, and only the conditions tested below can still
        // free him.
        chance = (distance <= 4.0f || PlayInfoRunHole() > 5) && holder ? 43 : 0;
    } else if (target != nullptr) {
        // The distance from the field's centre line decides whether the rusher has the inside
        // position. At x = 3 against a target at x = -5 he is nearer the centre, and if that
        // target is about to cross the line the chance rises to 95.
        const bool nearerCentre = std::fabs(player.position.x) < std::fabs(target->position.x);
        chance = (target->flags & kPlayerOutOfPocket) != 0 && nearerCentre ? 43 : 50;
        if (CrossesLineAhead(*target) && nearerCentre)
            chance = 95;
    } else {
        chance = 50;
    }
    if (quarterbackRuns14)
        chance = 50;
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, 100);
    const bool conditioned = Has(player, 61) || Has(player, 67) || Has(player, 60) || Has(player, 66);
    // One roll serves both tests, so a conditioned rusher sheds with whichever is greater, his
    // chance or 80. With a chance of 43, a roll of 60 fails for an ordinary rusher and succeeds
    // for a conditioned one.
    if (roll < chance || (conditioned && roll < 80)) {
        uint8_t side = RushSideCode(player);
        // Side code 6 is kept for a blocker who is down or a rusher with one of the conditions.
        // Otherwise the blocker's bearing picks the side. With a rush heading of 90 degrees, a
        // blocker at 80 gives a difference of 10 and side 2; one at 100 gives -10, which wraps to
        // 350, and side 3.
        if (side == 6 && !conditioned) {
            if ((blocker->flags & kPlayerDown) != 0)
                side = 6;
            else
                side = static_cast<int32_t>(
                           ((static_cast<core::Angle>(rush.rushHeading) - Toward(player.position, blocker->position)) &
                            core::kAngleMask)) < static_cast<int32_t>(core::kHalfTurn)
                           ? 2
                           : 3;
        }
        // A shed that started leaves the counter as RushCloseIn set it. When the push is refused,
        // control falls through and the try is counted as failed.
        if (ShedCommandPush(player, side))
            return;
    }
    // A failed try puts the next one off by 10 ticks on top of the restart value RushCloseIn has
    // just stored. In the special quarterback case the counter goes to 0 instead, so the next
    // close-in tries again at once.
    rush.closeInCounter = quarterbackRuns14 ? int8_t{0} : static_cast<int8_t>(rush.closeInCounter + 10);
}

/// A free rusher within reach of the target reaches for the ball.
void RushReach(FieldPlayer& player, FieldPlayer& target, float distance)
{
    const float targetFraction = target.speed / kReferenceSpeed;
    // A target who is turning, with his movement more than 45 degrees from the direction he asks
    // for, cuts the reach to a third. The speed ratio then scales it, up to 1.4 times, and a
    // target at or below the run pace gets the full 1.4.
    float reach = Apart(target.movementDirection, target.request.direction) <= Degrees(45.0f) ? 1.0f : 1.0f / 3.0f;
    if (targetFraction > kRunPace)
        reach *= std::min(TopSpeed(player) / std::max(TopSpeed(target), 1e-4f), 1.4f);
    else
        reach *= 1.4f;
    if (reach <= distance)
        return;
    // The slower the target, the better the odds. At a quarter of the reference speed u is 1 - 0.5
    // = 0.5, which means 50 in a hundred against the quarterback slot and 12.5 against others. At
    // full reference speed u is 0 and no reach starts.
    const float u = 1.0f - std::sqrt(std::clamp(targetFraction, 0.0f, 1.0f));
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, 100);
    if (static_cast<float>(roll) >= (IsQuarterbackSlot(&target) ? 100.0f : 25.0f) * u)
        return;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr || Apart(Toward(player.position, target.position), player.heading) > Degrees(60.0f) ||
        Apart(player.heading, target.heading) > Degrees(45.0f))
        return;
    // The reach is not a command but a pending action picked by the side marker of the ball
    // holder. A marker other than 1 or 2 leaves the pending action alone.
    const uint8_t side = AsPlayer(holder)->sideMarker;
    if (side == 1)
        PlayStateOf(player).pendingAction = 44;
    else if (side == 2)
        PlayStateOf(player).pendingAction = 43;
}

/// Between the close-in cycles: a swat at a pass coming straight at the rusher, or a shed against a blocker who
/// stands between him and his aim.
void RushCloseInBetweenCycles(FieldPlayer& player, FieldPlayer* target, bool engaged)
{
    const BallRecord* ball = CurrentBall();
    const bool passing = ball != nullptr && ball->state == kBallPass;
    // A throw counts before the ball has left the hand: the target is in animation 69 and byte 1
    // of his command is not 4. The flight is then estimated from him toward the pass target, as
    // the ball has no flight of its own yet.
    const bool throwing = target != nullptr && target->CurrentAnimId() == 69 && target->script[0].bytes[1] != 4;
    if (passing || throwing) {
        core::Vec3T from = ball != nullptr ? ball->position : player.position;
        core::Vec2T direction = ball != nullptr ? core::Vec2T{ball->velocity.x, ball->velocity.y} : core::Vec2T{};
        if (!passing && target != nullptr) {
            from = {target->position.x, target->position.y, 4.0f};
            const FieldEntity* receiver = ScrimPassTarget();
            if (receiver != nullptr)
                direction = {receiver->position.x - from.x, receiver->position.y - from.y};
        }
        // Horizontal length only; the divisions below rely on it being above zero. A ball or throw
        // with no horizontal direction ends the check here, before a shed is considered.
        const float length = std::hypot(direction.x, direction.y);
        if (length <= 0.0f)
            return;
        // A point 10 yards along the flight, with the height carried on in a straight line. From a
        // height of 2, with a rise of 0.05 for every 0.5 of ground speed, it lies at 3. Before the
        // release the height stays at the assumed 4.
        const core::Vec3T point{from.x + direction.x / length * 10.0f, from.y + direction.y / length * 10.0f,
                                passing ? from.z + (ball->velocity.z / std::max(length, 1e-4f)) * 10.0f : from.z};
        const core::Angle flight = core::AngleAtan2(direction.y, direction.x) & core::kAngleMask;
        // More than 170 degrees between flight and the bearing to the point means the rusher
        // stands beyond the point and looks back along the flight at it. He must also have it in
        // front of him and within 6 yards, so a pass crossing his view is left alone.
        if (Apart(Toward(player.position, point), flight) <= Degrees(170.0f) ||
            Apart(Toward(player.position, point), player.heading) > Degrees(90.0f) ||
            Distance(player.position, point) > 6.0f)
            return;
        const bool pastPoint = player.position.y >= point.y;
        if (point.z > 2.0f && point.z < 5.0f && !throwing) {
            // The swat command is rolled first, and a command that started ends the check. A
            // failed roll or a refused push still leaves the pending action 42 to a rusher who is
            // level with the point or upfield of it.
            const int32_t swat = CustomAiKnockdown(player.team, kSwatBase);
            if (core::RandomInRange(core::RandomStream::Game, 100) < swat && AssignPushOpcode5(player, 0) != 0)
                return;
            if (pastPoint)
                PlayStateOf(player).pendingAction = 42;
        } else if (point.z > 1.0f && point.z < 5.0f) {
            if (pastPoint)
                PlayStateOf(player).pendingAction = 42;
        } else if (throwing && pastPoint) {
            PlayStateOf(player).pendingAction = 42;
        }
        return;
    }
    if (engaged) {
        FieldPlayer* blocker = EngagementPartner(player);
        const core::Vec3T aim = target != nullptr ? target->position : player.position;
        if (blocker != nullptr) {
            // The angle between blocker and aim as the rusher sees them. Up to 100 degrees nothing
            // happens here. From there to 135 he tries a shed, and with the blocker almost
            // opposite the aim he reacts only if that man is down.
            const core::Angle apart = Apart(Toward(player.position, blocker->position), Toward(player.position, aim));
            if (apart > Degrees(100.0f)) {
                if (apart < Degrees(135.0f))
                    (void)ShedCommandPush(player, RushSideCode(player));
                else if ((blocker->flags & kPlayerDown) != 0)
                    (void)TriggerReaction(0, blocker, &player);
            }
        }
    }
    uint8_t& pending = PlayStateOf(player).pendingAction;
    // A reach chosen earlier is matched again to whoever holds the ball now, since holder or side
    // marker may have changed since RushReach picked it.
    if ((pending == 43 || pending == 44) && CurrentBallHolder() != nullptr) {
        const uint8_t side = AsPlayer(CurrentBallHolder())->sideMarker;
        pending = side == 1 ? 44 : 43;
    }
}

/// What a rush update knows of the one it goes after.
struct Aim {
    // Null means the rush goes after the ball. Functions that take an Aim use this to tell the two
    // cases apart, so a target must not be set when AimAtBall supplied the point.
    FieldPlayer* target = nullptr;
    core::Vec3T point{};
    core::Vec2T velocity{};
    float speed = 0.0f;
    // The heading the aim is expected to take, in angle units. It is kept apart from velocity
    // because the lead, a scramble or the squaring in Reaim may replace it without touching the
    // velocity.
    int32_t predicted = 0;
};

/// The aim at the target: where he is, how he moves, and where he is going.
void AimAtTarget(FieldPlayer& player, RushWork& rush, Aim& aim, int32_t skill)
{
    FieldPlayer& target = *aim.target;
    aim.point = target.position;
    aim.velocity = {target.motion.velocity.x, target.motion.velocity.y};
    aim.speed = target.speed;
    const uint8_t head = target.script[0].Opcode();
    // During a carrier move or a scramble the target's current speed is not used. He is taken to
    // run at the reference speed along his movement direction, so the lead does not collapse while
    // the move slows him.
    if (head == kOpCarrierMove || head == kOpScramble) {
        aim.speed = kReferenceSpeed;
        const core::SinCos along = core::AngleSinCos(target.movementDirection);
        aim.velocity = {along.cos * kReferenceSpeed, along.sin * kReferenceSpeed};
    }
    if (IsPlayKindSet() && CurrentPlayKindVariant() == 0 && !ScrimFlag(0))
        aim.point.y += 1.5f;
    // Must follow the speed, velocity and point corrections above, since the lead is computed from
    // them. A scramble with its step flag set then overrides the result with the direction the
    // target is asking for.
    aim.predicted = RushLead(target, aim.velocity, aim.speed, aim.point);
    if (head == kOpScramble && StepFlag35(target) != 0)
        aim.predicted = PendingAnimHeading(target);
    const float spotY = ScrimBallSpot().y;
    const float travel = DegreesOf(target.movementDirection);
    // Two signs of a drop: moving within 50 degrees of straight back, or slow and more than half a
    // yard behind the line. The second catches a passer who has already reached his depth.
    const bool droppingBack = (travel > 220.0f && travel < 320.0f) ||
                              (target.speed < 0.46f * kReferenceSpeed && target.position.y < spotY - 0.5f);
    // Early in the play a skilled side without a command parameter rushes the drop it expects: the
    // quarterback is taken to go straight back at his top speed, whatever he does now. The 0.1
    // floor keeps that assumed speed above zero.
    if (BlockClock() < 120 && IsQuarterbackSlot(&target) && droppingBack &&
        target.position.y - player.position.y < 0.5f && skill > 2 && rush.commandParameter == 0) {
        aim.speed = std::max(TopSpeed(target), 0.1f);
        aim.predicted = static_cast<int32_t>(Degrees(270.0f));
        aim.velocity = {0.0f, -aim.speed};
    }
}

/// Without a target: the ball in flight, a pass short of its aim, or the loose ball. The answer when the rush ends.
std::optional<uint8_t> AimAtBall(FieldPlayer& player, RushWork& rush, Aim& aim)
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return uint8_t{1};
    const FieldPoint spot = ScrimBallSpot();
    core::Vec3T flightAim{};
    const bool inFlight = BallAimPoint(ball, flightAim);
    if (inFlight) {
        aim.point = flightAim;
        aim.velocity = {};
        aim.speed = 0.0f;
        FieldEntity* last = BallLastHolder(ball);
        // A pass still behind the line but aimed beyond it can't be caught up with by a rusher, so
        // he goes on after the man who last held it. Only when there is no last holder is the
        // intended receiver looked at.
        if (ball->state == kBallPass && ball->position.y < spot.y && flightAim.y > spot.y) {
            if (last != nullptr) {
                aim.point = last->position;
                aim.velocity = {last->motion.velocity.x, last->motion.velocity.y};
                aim.speed = last->speed;
            } else if (const FieldEntity* receiver = BallTargetOf(ball)) {
                const bool close = Distance(player.position, flightAim) < 10.0f;
                const bool receiverFar = Distance(receiver->position, flightAim) > 8.0f;
                // Leaving the rush for the ball needs four things: the landing point within 10
                // yards, the receiver more than 8 from it, the ball within the look cone, and a
                // roll under the awareness rating. A rating of 128 passes about half of the rolls
                // out of 256.
                if (close && receiverFar && BallInLookCone(player, static_cast<int32_t>(Degrees(60.0f))) &&
                    core::RandomInRange(core::RandomStream::Game, 256) < player.RatingOf(Rating::Awareness)) {
                    Replace(player, AssignmentCommand{{kOpFieldBall, BallIndexOf(ball), 0, 0}});
                    return uint8_t{1};
                }
            }
        }
    } else {
        aim.point = ball->position;
        aim.velocity = {ball->velocity.x, ball->velocity.y};
        aim.speed = std::hypot(ball->velocity.x, ball->velocity.y);
    }
    aim.predicted = static_cast<int32_t>(core::AngleAtan2(aim.velocity.y, aim.velocity.x) & core::kAngleMask);
    // With nobody holding the ball, the point is drawn one yard toward the middle on each axis:
    // (12, -30) becomes (11, -29). A coordinate of exactly 0 moves to 1.
    if (IsPlayKindSet() && CurrentPlayKindVariant() == 0 && BallHolder(ball) == nullptr) {
        aim.point.x += aim.point.x > 0.0f ? -1.0f : 1.0f;
        aim.point.y += aim.point.y > 0.0f ? -1.0f : 1.0f;
    }
    if (IsPlayKindSet() && CurrentPlayKind() == static_cast<PlayKind>(6))
        rush.rushSpeed = 0.8f;
    // An aim whose field position class is above 2 ends the rush unless the ball was kicked or is
    // free. For such a ball the rusher carries on with the Slowed technique, which stays in his
    // pursuit role after this update.
    if (static_cast<int32_t>(ClassifyFieldPosition({aim.point.x, aim.point.y}, nullptr)) > 2) {
        (void)QueueAfterPlayReaction(player, 1);  // queued only after the whistle
        if (ball->state != kBallKicked && ball->state != kBallFree)
            return uint8_t{1};
        SetTechnique(player, RushTechnique::Slowed);
    }
    return std::nullopt;
}

/// The re-aim of the rush: speed, the intercept heading and one technique step.
std::optional<uint8_t> Reaim(FieldPlayer& player, RushWork& rush, Aim& aim, int32_t skill, FieldPlayer*& corridor,
                             float& corridorDistance)
{
    const bool upField = aim.point.y > player.position.y;
    if (PlayTypeOffenseIs1() && rush.endRollParameter != 0 && RushBeatChance(aim.target, player))
        return uint8_t{1};
    // Ratings set how often the rusher corrects his course. Agility 200 and man coverage 180
    // average 190, and (255 - 190) >> 4 is 4 ticks; two ratings of 255 give 0, a new aim in every
    // update, and two of 0 give 15.
    rush.reaimCounter =
        static_cast<int8_t>((255 - (player.RatingOf(Rating::Agility) + player.RatingOf(Rating::ManCoverage)) / 2) >> 4);
    const float top = TopSpeed(player);
    // The rush speed is a share of the reference speed, as the current speed here is: the top speed's floor is
    // taken in the same measure, not in yards a tick.
    const float current = player.speed * 5.6422014f;
    const float topShare = top * 5.6422014f;
    const uint8_t technique = Technique(player);
    if (technique >= 4 && technique <= 6 && !upField) {
        rush.rushSpeed = std::max(current, 0.2f * topShare);
    } else {
        rush.rushSpeed = std::max(current, (upField ? 0.6f : 0.3f) * topShare);
        const float predicted = DegreesOf(static_cast<core::Angle>(aim.predicted));
        const core::Angle toAim = Toward(player.position, aim.point);
        // A heading up the field is kept and one near the bearing to the aim is squared off to a sideline's; a
        // carrier straight up the field, at 90 degrees exactly, is kept with those inside it, or every pursuer
        // would lead him toward the far sideline.
        const bool keep = predicted == 180.0f || predicted <= 90.0f ||
                          Apart(static_cast<core::Angle>(aim.predicted), toAim) > Degrees(100.0f);
        // Example: a predicted heading of 200 with the aim at a bearing of 150 is 50 degrees apart
        // and becomes 180; 300 with a bearing of 350 becomes 0. Exactly 270 falls to the 180 side.
        if (!keep)
            aim.predicted = static_cast<int32_t>(predicted > 270.0f ? 0 : core::kHalfTurn);
    }
    if (aim.target != nullptr) {
        const float targetTop = std::max(TopSpeed(*aim.target), 1e-4f);
        const float ratio = top / targetTop;
        if (ratio < 1.1f && !upField)
            rush.rushSpeed *= ratio;
        // Shortens the lead, since a faster rusher needs less of it. With a top speed 1.2 times
        // the target's the scale is 1 / 1.32, about 0.76. A quarterback who has not left the
        // pocket by the user is led by half his speed instead.
        if ((aim.target->flags & kPlayerLeftPocketByUser) != 0 || !IsQuarterbackSlot(aim.target)) {
            if (top > targetTop) {
                const float scale = targetTop / (top * 1.1f);
                aim.velocity = {aim.velocity.x * scale, aim.velocity.y * scale};
                aim.speed *= scale;
            }
        } else {
            aim.velocity = {aim.velocity.x * 0.5f, aim.velocity.y * 0.5f};
            aim.speed *= 0.5f;
        }
        // Skill scales the lead once more, so a low level runs at where the target is rather than
        // where he will be. A quarterback at level 0 keeps 0.5 / 2.5 = 0.2 of his speed, at level
        // 3 the full half. The clamp guards the table against other levels.
        constexpr std::array<float, 4> kSkillDivisor = {2.5f, 2.0f, 1.5f, 1.0f};
        const float divisor = kSkillDivisor[static_cast<size_t>(std::clamp(skill, 0, 3))];
        aim.velocity = {aim.velocity.x / divisor, aim.velocity.y / divisor};
        aim.speed /= divisor;
        const uint8_t head = aim.target->script[0].Opcode();
        // These targets are expected to stay where they are. With a speed of zero the intercept
        // has no lead left and the rusher goes for the spot itself.
        if (head == kOpKneel || head == kOpSpikeSet || (PlayTypeOffenseIs21() && CurrentBallState() == 2)) {
            aim.velocity = {};
            aim.speed = 0.0f;
        }
    }
    const float distance = Distance(player.position, aim.point);
    int32_t heading = InterceptHeading({player.position.x, player.position.y}, player.speed, {aim.point.x, aim.point.y},
                                       0, aim.speed, aim.predicted, distance);
    // Against a target farther upfield the pursuer is kept from turning flat or downfield. With a
    // predicted heading of 180 and an intercept of 200 he runs at 175; with the target going
    // toward +x the limit is 5. Either way he still gains some ground upfield.
    if (aim.target != nullptr && aim.target->position.y > player.position.y) {
        const float predicted = DegreesOf(static_cast<core::Angle>(aim.predicted));
        const float intercept = DegreesOf(static_cast<core::Angle>(heading));
        if (predicted >= 90.0f && predicted <= 185.0f && intercept >= 175.0f && intercept <= 270.0f)
            heading = static_cast<int32_t>(Degrees(175.0f));
        else if ((predicted < 90.0f || predicted >= 355.0f) && (intercept >= 270.0f || intercept <= 5.0f))
            heading = static_cast<int32_t>(Degrees(5.0f));
    }
    // Needs the final heading and the same distance the intercept used. It sets speed, heading and
    // facing of the rush afresh, so the hurry step has to come after it, and the corridor test
    // reads the new heading.
    RushTechniqueStepWith(player, aim.target, aim.point, heading, distance);
    // The lane is searched only when the rusher already moves within 15 degrees of his new
    // heading. Otherwise corridor stays null, and so it does in updates without a re-aim, which
    // means DiveOverTheLane can act only right after one.
    if (Apart(static_cast<core::Angle>(rush.rushHeading), player.movementDirection) <= Degrees(15.0f))
        corridor = NearestInCorridorEitherSide(player, corridorDistance, static_cast<int32_t>(Degrees(15.0f)), 2.5f,
                                               0.5f, rush.rushHeading);
    RushStepAndHurry(player, rush, RushHurryWanted(player));
    return std::nullopt;
}

/// The ball in the air near the rusher: the nearest defender goes for it, the others make room.
void PassDefence(FieldPlayer& player, RushWork& rush, const Aim& aim)
{
    BallRecord* ball = CurrentBall();
    float nearestDistance = 0.0f;
    const FieldPlayer* nearest = nullptr;
    // Finds the teammate closest to the aim, the player himself included. The comparison is
    // strict, so of two at equal distance the lower slot wins, and each player's update comes to
    // the same answer on the same positions.
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate == nullptr)
            continue;
        const float d = Distance(mate->position, aim.point);
        if (nearest == nullptr || d < nearestDistance) {
            nearest = mate;
            nearestDistance = d;
        }
    }
    if (ball == nullptr || nearest == nullptr)
        return;
    const float distance = Distance(player.position, aim.point);
    float timeToAim = 0.0f;
    (void)BallTimeToLand(ball, timeToAim);
    rush.requestedAction = 0;
    if (nearest == &player) {
        // Only the nearest defender comes here, so a fall back to the first mode whenever nobody is nearer would
        // always fire and the second mode could never be played: the mode chosen stands.
        if (rush.passDefenceMode == 0)
            rush.passDefenceMode = aim.point.y <= -49.0f || distance * 7.0527515f + 35.0f > timeToAim ? 2 : 1;
        const bool mode2 = rush.passDefenceMode == 2;
        const CatchHeight level = mode2 ? CatchHeight::DivesOnly : CatchContestLevel(player);
        CatchMoveRef move = FindCatchMove(player, *ball, mode2 ? 2 : 1, mode2 ? 2 : 1, 120.0f, nullptr, level, nullptr);
        // In mode 1 close to the end of the field a failed search gets a second try with the
        // dive-only moves of mode 2. The mode itself does not change.
        if (move == kNoCatchMove && !mode2 && aim.point.y < -46.0f)
            move = FindCatchMove(player, *ball, 2, 2, 120.0f, nullptr, CatchHeight::DivesOnly, nullptr);
        // A found move ends the step before any steering is written, so the rush does not
        // overwrite the request while the catch attempt begins.
        if (move != kNoCatchMove) {
            (void)StartCatchAttempt(player, move, BallIndexOf(ball));
            return;
        }
        core::Vec3T to = aim.point;
        // Mode 1 waits half a yard short of the aim in y, strafing with his face to the ball. The
        // speed equals the distance left, up to 0.8, so he slows as he arrives, and inside 0.05 he
        // stands still instead of jittering.
        if (!mode2) {
            to.y -= 0.5f;
            const float d = Distance(player.position, to);
            rush.rushSpeed = d < 0.05f ? 0.0f : std::clamp(d, 0.0f, 0.8f);
            rush.rushHeading = static_cast<int32_t>(Toward(player.position, to));
            rush.rushFacing = static_cast<int32_t>(Toward(player.position, ball->position));
            RequestSteerMode(player, static_cast<uint8_t>(RequestMode::Strafe));
        } else {
            // Mode 2 runs to a point no higher than y = -48.8 and half a yard to his own side of
            // the aim. The speed is what the remaining time demands: 4 yards in 40 ticks is 0.1 a
            // tick, or a share of 0.56. With no time left he runs flat out.
            to.y = std::min(to.y + 1.5f, -48.8f);
            to.x += player.position.x > to.x ? 0.5f : -0.5f;
            const float d = Distance(player.position, to);
            rush.rushSpeed = timeToAim > 0.0f ? std::clamp(d / timeToAim * 5.6422014f, 0.0f, 1.0f) : 1.0f;
            rush.rushHeading = static_cast<int32_t>(Toward(player.position, to));
            rush.rushFacing = rush.rushHeading;
            RequestSteerMode(player, static_cast<uint8_t>(RequestMode::Run));
        }
    } else {
        // A defender who is not the nearest goes to a place 3 to 4.5 yards from the nearest one,
        // along the ball's predicted heading, and faces away from him. The clamp keeps him from
        // crowding the catch, and also from trailing too far off.
        const float d = std::clamp(Distance(player.position, nearest->position), 3.0f, 4.5f);
        const core::SinCos along = core::AngleSinCos(static_cast<core::Angle>(aim.predicted));
        const core::Vec3T to{nearest->position.x + along.cos * d, nearest->position.y + along.sin * d, 0.0f};
        const float run = Distance(player.position, to);
        rush.rushSpeed = run < 0.05f ? 0.0f : std::min(run, 1.0f);
        rush.rushHeading = static_cast<int32_t>(Toward(player.position, to));
        rush.rushFacing =
            static_cast<int32_t>((Toward(player.position, nearest->position) + core::kHalfTurn) & core::kAngleMask);
        RequestSteerMode(player, static_cast<uint8_t>(RequestMode::Strafe));
    }
    player.request.direction = static_cast<core::Angle>(rush.rushHeading);
    player.request.facing = static_cast<core::Angle>(rush.rushFacing);
    player.request.speed = rush.rushSpeed;
}

/// A player down in the lane ahead: the rusher dives over him when he is quick enough and the holder is not near.
bool DiveOverTheLane(FieldPlayer& player, const Aim& aim, const FieldPlayer* corridor, float corridorDistance)
{
    if (corridor == nullptr || (corridor->flags & kPlayerDown) == 0)
        return false;
    if (core::RandomInRange(core::RandomStream::Game, 100) <= 50)
        return false;
    // Two ways over the fallen man: with the ball not live a modest speed is enough, but he must
    // be within 1.25 yards; at a higher speed the distance is free, provided the man is not the
    // holder and the holder is more than 3 yards away.
    const float fraction = player.speed * 5.6422014f;
    const FieldEntity* holder = CurrentBallHolder();
    const bool notLive = IsBallNotLive();
    const bool slow = fraction > 0.2f && notLive && corridorDistance <= 1.25f;
    const bool fast = fraction > 0.4f && corridor != holder &&
                      (holder == nullptr || Distance(holder->position, player.position) > 3.0f);
    (void)aim;
    return (slow || fast) && Push(player, AssignmentCommand{{kOpGoalLineDive, 0, 0, 0}});
}

/// The request of a rusher who is not playing the pass: the move he chose, or his plain step.
void RequestRush(FieldPlayer& player, RushWork& rush, const Aim& aim)
{
    // The early share scales this update's request, not the rush speed kept for the next: kept, it would compound
    // every update down to a crawl until the next re-aim restored it.
    const float share = BlockClock() < kEarlyRushTicks && IsQuarterbackSlot(aim.target) ? kEarlyRushShare : 1.0f;
    if (RushMoveChoice(player, rush, aim.point)) {
        PlayStateOf(player).pendingAction = rush.requestedAction;
        // A loop speed above zero marks a looping move and replaces the rush speed, without the
        // early share. RushStart sets it to -1 and RushUpdate raises it to 0, so neither value can
        // be taken for a loop.
        const bool loop = rush.loopSpeed > 0.0f;
        player.request.direction = static_cast<core::Angle>(rush.rushHeading);
        player.request.facing = static_cast<core::Angle>(rush.rushFacing);
        player.request.speed = loop ? rush.loopSpeed : rush.rushSpeed * share;
        RequestSteerMode(player, static_cast<uint8_t>(loop ? RequestMode::Loop : RequestMode::Strafe));
        return;
    }
    // The plain step fills in the request, and the share is applied to that afterwards. In the
    // other order the step would overwrite the reduced speed.
    RushPlainStep(player, rush, Distance(player.position, aim.point), aim.target);
    player.request.speed *= share;
    RequestSteerMode(player, static_cast<uint8_t>(RequestMode::Strafe));
    // A carrier past the line runs in the sprint style, whose cap is the whole of his top speed; a pursuer left in
    // the plain style, capped at 0.8 of his, could never close on him from behind or from the side. A returner (of
    // the side that did not snap) is in the open field from the moment he has the ball: the line is the other
    // side's, and on a kick-off it lies upfield of him for most of his return. A player's style lasts until a command
    // asks another, so the sprint ends here with its reason: kept, it would carry into every later rush of his, at a
    // passer in the pocket too, even on the plays after this one.
    if (aim.target != nullptr && BallHeldBy(aim.target) != nullptr &&
        (aim.target->position.y > ScrimBallSpot().y || aim.target->team != ScrimSnapOffenseSide()))
        RequestStyle(player, kSprintStyle);
    else if (RequestedStyle(player) == kSprintStyle)
        RequestStyle(player, 0);
}

}  // namespace

bool ShedCommandPush(FieldPlayer& player, uint8_t side)
{
    return Push(player, AssignmentCommand{{kOpShed, side, 0, 0}});
}

// Clears the whole rush work first, so what is not set below starts at zero. That includes the
// re-aim counter, which makes the first update choose a heading at once.
uint8_t RushStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    RushWork& rush = player->work.rush;
    rush = {};
    rush.rushSpeed = player->speed * 5.6422014f;
    rush.loopSpeed = -1.0f;
    rush.rushHeading = static_cast<int32_t>(player->heading & core::kAngleMask);
    rush.rushFacing = rush.rushHeading;
    rush.pressureHeading = rush.rushHeading;
    // Better ratings close in sooner. Awareness 184 and tackle 200 give 384 / 32 = 12 and a first
    // wait of 9 ticks. Two ratings of 255 give 6, and two of 0 give 21.
    rush.closeInCounter =
        static_cast<int8_t>(21 - (player->RatingOf(Rating::Awareness) + player->RatingOf(Rating::Tackle)) / 32);
    // Here the higher rating waits longer: man coverage 0 gives 3 ticks and 255 gives 18 between
    // looks for an uncovered back.
    rush.pressureCounter = static_cast<int8_t>(RatingValue(*player, Rating::ManCoverage) / 255.0f * 15.0f + 3.0f);
    rush.commandParameter = command.bytes[1];
    rush.endRollParameter = command.bytes[2];
    rush.dropFlag = RushDropFlag(*player) ? 1 : 0;
    (void)QueueAfterPlayReaction(*player, 1);  // queued only after the whistle
    return 0;
}

// Code 1 turns the stored pressure heading by half a circle, masked so that it stays in range.
// Other codes change nothing, and the answer is 0 in each case.
uint8_t RushFlipEvent(AssignEntity& entity, int32_t code)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player != nullptr && code == 1) {
        RushWork& rush = player->work.rush;
        rush.pressureHeading = static_cast<int32_t>((rush.pressureHeading + core::kHalfTurn) & core::kAngleMask);
    }
    return 0;
}

// Each update goes through aim, counters, request and contact in that order. An answer of 1 ends
// the rush and 0 keeps it; an early 0 is also given when a reaction, a dive or a new command has
// taken over the player.
uint8_t RushUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    if (pending::PracticeDrillActive() && CurrentPlayPhase() == PlayPhase::DrillBallPlacement)
        return 0;
    RushWork& rush = player->work.rush;
    const int32_t skill = SkillLevelOfUserSide(player->team);
    (void)QueueAfterPlayReaction(*player, 1);  // queued only after the whistle
    Aim aim;
    aim.target = RushTarget(*player);
    // The drop is tested before the aim is used, because a man switch ends the rush outright. Once
    // the flag has been cleared it stays so until RushStart sets it again.
    if (rush.dropFlag != 0) {
        RushSteering steering;
        if (RushManSwitch(steering, *player))
            return 1;
        // A bracket call on the key back already has a man on the side his route goes to: the end need not drop.
        if (const StoredScript* audible = DefenseHotRouteScriptOf(*player))
            HotRouteReadFlag(*audible, steering);
        if (steering.flag != 0)
            rush.dropFlag = 0;
    }
    if (aim.target != nullptr) {
        AimAtTarget(*player, rush, aim, skill);
    } else if (const std::optional<uint8_t> answer = AimAtBall(*player, rush, aim)) {
        return *answer;
    }
    if (!UserSteered(*player)) {
        // A player whose own side is now the offense has nobody to rush. Unless he is steered by a
        // user or busy with a reaction, his command is replaced by a block. With a target in the
        // spike set he runs straight ahead at full speed instead.
        const bool ours = ScrimOffenseSide() == static_cast<int32_t>(player->team);
        if (PlayStateOf(*player).reactionAnimation == 0 &&
            (aim.target != nullptr || CurrentBallState() == kBallKicked) && ours) {
            if (aim.target != nullptr && aim.target->script[0].Opcode() == kOpSpikeSet) {
                player->request = {};
                RequestSteerMode(*player, static_cast<uint8_t>(RequestMode::Run));
                player->request.speed = 1.0f;
                player->request.direction = player->heading;
                player->request.facing = player->heading;
            } else {
                Replace(*player, AssignmentCommand{{kOpBlock, 0, 0, 0}});
            }
            return 0;
        }
    }
    uint8_t result = 0;
    rush.pressureCounter = static_cast<int8_t>(rush.pressureCounter - kStepTicks);
    // The wait is set anew even if no back is found. A find does not stop the update: the rusher
    // still steers this time, and the 1 is handed back at the end unless a reaction or a lane dive
    // answers 0 first.
    if (rush.pressureCounter <= 0) {
        rush.pressureCounter = static_cast<int8_t>(RatingValue(*player, Rating::ManCoverage) / 255.0f * 15.0f + 3.0f);
        FieldPlayer* back = nullptr;
        if (ReleasedBackUncovered(*player, &back))
            result = 1;
    }
    FieldPlayer* corridor = nullptr;
    float corridorDistance = 0.0f;
    rush.reaimCounter = static_cast<int8_t>(rush.reaimCounter - kStepTicks);
    if (rush.reaimCounter <= 0) {
        if (const std::optional<uint8_t> answer = Reaim(*player, rush, aim, skill, corridor, corridorDistance))
            return *answer;
    }
    // Clamps both speeds before they can reach the request. This is also where the -1 that
    // RushStart gives the loop speed becomes 0.
    rush.rushSpeed = std::max(rush.rushSpeed, 0.0f);
    rush.loopSpeed = std::max(rush.loopSpeed, 0.0f);
    int32_t turnA = rush.rushHeading;
    int32_t turnB = rush.rushHeading;
    // A running reaction owns the player's steering, so the update stops before a request is
    // written. The counters above have already moved on, and a due re-aim has been done.
    if (ReactionUpdate(*player, turnA, turnB) != 0)
        return 0;
    if (KickCrossesGoalLine(*player, CurrentBallIndex()))
        PassDefence(*player, rush, aim);
    else
        RequestRush(*player, rush, aim);
    if (DiveOverTheLane(*player, aim, corridor, corridorDistance))
        return 0;
    // The close-in and the shove read the target chosen above: choosing it again would roll the key rush again.
    RushCloseIn(*player, aim.target);
    // The close-in may have pushed a dive, a shed or another command. Contact and shove belong to
    // the rush itself, so they run only while the rush is still at the head of the script.
    if (player->script[0].Opcode() == kOpRush) {
        RushContact(aim.target, *player, Distance(player->position, aim.point));
        if (FieldPlayer* blocker = EngagementPartner(*player))
            RushBlockerShove(*player, *blocker, aim.target);
    }
    return result;
}

// One technique step without a lead: the heading is simply the bearing to the target. Without a
// target the rusher's own position stands in for the point, so the distance passed on is zero.
void RushTechniqueStep(FieldPlayer& player)
{
    FieldPlayer* target = RushTarget(player);
    const core::Vec3T point = target != nullptr ? target->position : player.position;
    RushTechniqueStepWith(player, target, point, static_cast<int32_t>(Toward(player.position, point)),
                          Distance(player.position, point));
}

void RushTechniqueStepWith(FieldPlayer& player, FieldPlayer* target, core::Vec3T point, int32_t heading, float distance)
{
    RushWork& rush = player.work.rush;
    // Starts from full speed, whatever speed the rush held before; 0.8 is used only for play kind
    // 6 without a target. The requested action is cleared too, so a move from an earlier step
    // can't be played again.
    rush.rushSpeed =
        IsPlayKindSet() && CurrentPlayKind() == static_cast<PlayKind>(6) && target == nullptr ? 0.8f : 1.0f;
    rush.requestedAction = 0;
    RushHeadingFacing(rush, RushTechniqueHeading(player, rush, target, point, heading, distance));
    // A rusher with a command parameter who is already behind the line, facing a slow target in
    // the pocket, checks whether a teammate of that target stands in the way. One who is nearer
    // and within 20 degrees of his facing stops him, so he does not run into the protection.
    if (rush.commandParameter != 0 && target != nullptr && target->speed < 0.55f * kReferenceSpeed &&
        player.position.y < ScrimBallSpot().y &&
        Apart(Toward(player.position, target->position), static_cast<core::Angle>(rush.rushFacing)) <= Degrees(20.0f) &&
        ((target->flags & kPlayerLeftPocketByUser) != 0 || BallHolderInPocket(*target))) {
        const float targetDistance = Distance(player.position, target->position);
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* mate = PlayerRecordAt(target->team, index);
            if (mate == nullptr || mate == target)
                continue;
            if (Distance(player.position, mate->position) < targetDistance &&
                Apart(Toward(player.position, mate->position), static_cast<core::Angle>(rush.rushFacing)) <=
                    Degrees(20.0f))
                rush.rushSpeed = 0.0f;
        }
    }
    (void)LookAtTargetStep(player, target, player.work);
}

void RushCloseIn(FieldPlayer& player, FieldPlayer* target)
{
    if (IsBallNotLive() || CurrentBallState() == kBallKicked || ScrimFlag(2))
        return;
    RushWork& rush = player.work.rush;
    const bool engaged = player.engagement.state == kEngaged;
    // Runs down in each live update. While it is above zero the in-between checks are made, and
    // when it runs out one full cycle of dive, shed or reach follows.
    rush.closeInCounter = static_cast<int8_t>(rush.closeInCounter - kStepTicks);
    if (rush.closeInCounter > 0) {
        RushCloseInBetweenCycles(player, target, engaged);
        return;
    }
    // With tackle 200 and awareness 184 the restart is 21 - 12 = 9, halved to 4 for a target out
    // of the pocket. The new value is stored before the tries, because a failed shed adds its
    // penalty to it.
    int32_t restart = 21 - (player.RatingOf(Rating::Tackle) + player.RatingOf(Rating::Awareness)) / 32;
    // A target out of the pocket, or one about to cross the line, is closed on twice as often.
    if (target != nullptr && ((target->flags & kPlayerOutOfPocket) != 0 || CrossesLineAhead(*target)))
        restart /= 2;
    rush.closeInCounter = static_cast<int8_t>(restart);
    // The dive and the reach need a target who is still up; the shed does not, since a rusher with nobody to chase
    // still fights off his blocker.
    const bool chasing = target != nullptr && target->script[0].Opcode() != kOpTackled;
    const float distance = target != nullptr ? Distance(player.position, target->position) : 0.0f;
    // The dive comes first and needs the target within 25 degrees of straight ahead. An engaged
    // rusher then gets only the shed; the reach is left to a free one.
    if (chasing && Apart(Toward(player.position, target->position), player.heading) <= Degrees(25.0f) &&
        RushTryDive(player, *target, distance))
        return;
    if (engaged) {
        RushTryShed(player, target, distance);
        return;
    }
    if (chasing)
        RushReach(player, *target, distance);
    // Drops a leftover action 42 once the target is upfield of the rusher. The in-between check
    // sets that action for a man level with the ball's path or beyond it, which no longer fits
    // here.
    if (target != nullptr && PlayStateOf(player).pendingAction == 42 && player.position.y < target->position.y)
        PlayStateOf(player).pendingAction = 0;
}

void RushBlockerShove(FieldPlayer& player, FieldPlayer& blocker, FieldPlayer* target)
{
    constexpr std::array<int32_t, 3> kShoveKinds = {0, 5, 7};
    // Only contact kinds 0, 5 and 7 lead on to a shove. The target must also carry the closing
    // flag, so a missing target ends it before the handles are compared.
    const int32_t kind = CldRecordKind(player.contactRecord);
    if (std::find(kShoveKinds.begin(), kShoveKinds.end(), kind) == kShoveKinds.end())
        return;
    if (target == nullptr || (target->flags & kFlagClosing) == 0)
        return;
    // The target counts as in the contact when he is either of its two recorded opponents. If he
    // is not, a second man must be recorded whose head command is not 17, and the blocker is then
    // the one acted on.
    const bool inPair = player.contactRecord.strongestOpponent == target->Handle() ||
                        player.contactRecord.teammateContact == target->Handle();
    FieldPlayer* second = AsPlayer(EntityFromHandle(player.contactRecord.teammateContact));
    if (!inPair && !(second != nullptr && second->script[0].Opcode() != 17))
        return;
    FieldPlayer& other = inPair ? *target : blocker;
    const bool facingUs = Apart(Toward(other.position, player.position), other.movementDirection) <= Degrees(90.0f);
    // Both outcomes need the other man to be moving toward the rusher, within 90 degrees. If so, a
    // shove follows in 75 of a hundred cases and a turn in half of the remaining 25, about 12; the
    // rest do nothing.
    if (core::RandomUnit(core::RandomStream::Game) < 0.75f) {
        if (facingUs)
            (void)PushUnlessBusy(player, AssignmentCommand{{kOpShove, 0, 0, 0}});
    } else if (core::RandomUnit(core::RandomStream::Game) < 0.5f && facingUs) {
        AssignmentCommand turn{{kOpTurn, 0, 0, 0}};
        EncodeMoveCommand(turn, {player.position.x, player.position.y}, {other.position.x, other.position.y});
        // Sets the opcode once more after the encoder has worked on the command, so it goes out as
        // a turn whatever byte 0 holds by then.
        turn.bytes[0] = kOpTurn;
        (void)PushUnlessBusy(player, turn);
    }
}

// Fixes where the leg begins, how long it is and where it heads; BlitzLegUpdate only follows these
// values. Clearing the work also zeroes the read counter, so the first update already reads the
// play.
uint8_t BlitzLegStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    if (pending::PracticeDrillActive() && pending::ActivePracticeDrillId() == 3) {
        AssignReplaceHead(AssignKind::Player, player->script.data(), AssignmentCommand{{kOpFlatZone, 0, 0, 0}}, entity);
        return 0;
    }
    const AssignmentCommand command = player->script[0];
    BlitzLegWork& leg = player->work.blitzLeg;
    leg = {};
    leg.start = {player->position.x, player->position.y};
    // A leg marked by byte 3, or one run from a special set, is taken exactly as written. Byte 1
    // is in eighths of a yard, so 40 is 5 yards; byte 2 has 128 steps to the circle, so 32 shifted
    // by 17 is 90 degrees.
    if (command.bytes[3] != 0 || FormationIsSpecialSet(player->team)) {
        leg.length = static_cast<float>(command.bytes[1]) / 8.0f;
        leg.heading = static_cast<int32_t>(static_cast<core::Angle>(command.bytes[2]) << 17);
    } else {
        float e = core::RandomFloatBetween(core::RandomStream::Game, -22.5f, 22.5f);
        const uint16_t rush = AssignFind(AssignKind::Player, player->script.data(), kOpRush, 0);
        const bool noParameter = rush == kAssignNotFound || player->script[rush].bytes[1] == 0;
        const float offLine = std::fabs(player->position.y - ScrimBallSpot().y);
        const uint8_t position = player->playingPosition;
        const bool lineman =
            position >= static_cast<uint8_t>(PositionCode::LE) && position <= static_cast<uint8_t>(PositionCode::DT);
        if (noParameter && offLine < 4.0f && BlockClock() < 30 && (offLine > 1.5f || !lineman)) {
            if (e > 0.0f && e < 20.0f)
                e += 20.0f;
            else if (e > -20.0f)
                e -= 20.0f;
        }
        float length = 0.0f;
        int32_t heading = 0;
        BlitzLegTarget(*player, command, &length, &heading, nullptr, nullptr, false);
        // Only legs within 80 degrees of straight downfield take the random offset, and the clamp
        // keeps them pointing that way. A heading of 340 with an offset of 22 would come to 362,
        // past the sideline direction, and is held at 350.
        if (Apart(static_cast<core::Angle>(heading), Degrees(270.0f)) <= Degrees(80.0f)) {
            const float degrees = std::clamp(DegreesOf(static_cast<core::Angle>(heading)) + e, 190.0f, 350.0f);
            heading = static_cast<int32_t>(Degrees(degrees));
        }
        leg.length = length;
        leg.heading = heading;
    }
    leg.spare = 0.0f;
    // Ticks until the first try at a shed. A rating sum of 384 gives 31 - 12 = 19, and 2 * 19 / 3
    // is 12 in whole numbers.
    leg.shedCounter = 2 * (31 - (player->RatingOf(Rating::Awareness) + player->RatingOf(Rating::Tackle)) / 32) / 3;
    return 0;
}

namespace {

/// The blitzer's read of the play: he may turn his leg into the full rush.
std::optional<uint8_t> BlitzRead(FieldPlayer& player, BlitzLegWork& leg)
{
    leg.readCounter -= kStepTicks;
    if (leg.readCounter >= 0)
        return std::nullopt;
    const int32_t slack = 255 - player.RatingOf(Rating::Awareness);
    // Added to the counter rather than assigned, so ticks overrun are taken off the next wait.
    // Awareness 95 leaves a slack of 160: a draw over 11 values plus 5. At 255 the slack is 0 and
    // he reads in each update.
    leg.readCounter += core::RandomInRange(core::RandomStream::Game, (slack >> 4) + 1) + (slack >> 5);
    const auto read = static_cast<int32_t>(CoverageRead(player, false));
    const bool engaged = player.engagement.state == kEngaged;
    const int32_t recognition = player.RatingOf(Rating::PlayRecognition);
    if (read > 1) {
        // Recognition 160 gives 20 in a hundred, 40 when engaged, and four times as much once he
        // is more than a yard past the line. Engaged and past it he gets 160, which no roll out of
        // a hundred can fail.
        int32_t chance = recognition >> 3;
        if (engaged)
            chance *= 2;
        if (player.position.y < ScrimBallSpot().y - 1.0f)
            chance *= 4;
        if (core::RandomInRange(core::RandomStream::Game, 100) >= chance)
            return std::nullopt;
        if (read == static_cast<int32_t>(CoverageReadCode::RunByNonPasser)) {
            // This rush is pushed on top of the leg, not put in its place, and the answer is 0.
            // Its byte 2 becomes the end-roll parameter that lets Reaim finish the rush early. The
            // step flag is set after the push because RushStart wipes the rush work.
            if (Push(player, AssignmentCommand{{kOpRush, 0, 1, 0}}))
                player.work.rush.stepFlag = 1;
            return uint8_t{0};
        }
        Replace(player, AssignmentCommand{{kOpRush, 0, 0, 0}});
        return uint8_t{1};
    }
    const FieldPlayer* blocker = EngagementPartner(player);
    // Without a telling read, a blitzer whose blocker is down may still go over to the full rush,
    // at recognition / 4 in a hundred: 40 for a rating of 160.
    if (engaged && blocker != nullptr && (blocker->flags & kPlayerDown) != 0 &&
        core::RandomInRange(core::RandomStream::Game, 100) < recognition / 4) {
        Replace(player, AssignmentCommand{{kOpRush, 0, 0, 0}});
        return uint8_t{1};
    }
    return std::nullopt;
}

}  // namespace

uint8_t BlitzLegUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr || UserSteered(*player))
        return 1;
    BlitzLegWork& leg = player->work.blitzLeg;
    int32_t turnA = leg.heading;
    int32_t turnB = leg.heading;
    // A reaction comes before everything else, so the leg neither reads the play nor counts down
    // while one is running.
    if (ReactionUpdate(*player, turnA, turnB) != 0)
        return 0;
    if (const std::optional<uint8_t> answer = BlitzRead(*player, leg))
        return *answer;
    // Measured as the straight distance from the start, not the path run or the progress along the
    // heading. A blitzer pushed sideways uses up his leg as well.
    if (std::hypot(player->position.x - leg.start[0], player->position.y - leg.start[1]) > leg.length)
        return 1;
    leg.onHeading = Apart(player->heading, static_cast<core::Angle>(leg.heading)) <= Degrees(25.0f) ? 1 : 0;
    RequestSteerMode(*player, static_cast<uint8_t>(RequestMode::TurnAndRun));
    player->request.direction = static_cast<core::Angle>(leg.heading);
    player->request.facing = static_cast<core::Angle>(leg.heading);
    player->request.speed = 1.0f;
    const BallRecord* ball = CurrentBall();
    // A low pass coming within 30 degrees of straight at him gives a small chance, 5 in a hundred,
    // at each update. If the command starts, the leg waits beneath it and the shed counter is not
    // touched.
    if (ball != nullptr && ball->state == kBallPass && ball->position.z < 3.3f) {
        const core::Angle flight = core::AngleAtan2(ball->velocity.y, ball->velocity.x) & core::kAngleMask;
        if (Apart(flight, Toward(ball->position, player->position)) <= Degrees(30.0f) &&
            core::RandomInRange(core::RandomStream::Game, 100) < 5 && AssignPushOpcode5(*player, 0) != 0)
            return 0;
    }
    leg.shedCounter -= kStepTicks;
    if (leg.shedCounter <= 0) {
        // The same wait as in BlitzLegStart plus a small random part, so the tries don't fall into
        // a fixed rhythm. The counter restarts even when there is no fallen blocker to shed.
        leg.shedCounter = 2 * (31 - (player->RatingOf(Rating::Awareness) + player->RatingOf(Rating::Tackle)) / 32) / 3 +
                          core::RandomInRange(core::RandomStream::Game, 6);
        const FieldPlayer* blocker = EngagementPartner(*player);
        if (player->engagement.state == kEngaged && blocker != nullptr && (blocker->flags & kPlayerDown) != 0)
            (void)ShedCommandPush(*player, RushSideCode(*player));
    }
    return 0;
}

namespace {

/// Starts the positioning move that takes the walker onto his spot with the set heading, when one fits: the stance
/// of a man who stands and the set of one who has arrived by the long search, the set of a man still moving by the
/// first short one.
bool SpotMoveStarted(FieldPlayer& player, core::Vec2T spot, int32_t heading, PositioningSearch search)
{
    // The start is tried only when the search succeeded, so the -1 is not passed on as a move.
    int32_t move = -1;
    return PositioningMoveFind(player, search, spot, heading, false, move) &&
           PositioningMoveStart(player, move, spot, heading, false);
}

}  // namespace

// Walks a player to his spot in up to three parts: a stance move from standing, the walk itself,
// and a set move that ends on the spot with the final facing. While a positioning move plays, the
// update only waits for the animation to finish.
uint8_t MoveToSpotUpdate(AssignEntity& entity)
{
    constexpr float kStill = 0.006f;
    constexpr float kSetReach = 6.0f;
    enum Arrival : uint8_t { kApproaching = 0, kStanceStarted = 1, kSetStarted = 2 };
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    WalkerState& walker = player->work.walker;
    // The three huddle bytes of the walker state serve here as the arrival state and two marks:
    // that the standing start has been dealt with, and that a set move has been used.
    uint8_t& arrival = walker.huddle0;
    uint8_t& firstPass = walker.huddle1;
    uint8_t& secondPass = walker.huddle2;
    const core::Vec2T spot{walker.target[0], walker.target[1]};
    if (arrival == kStanceStarted || arrival == kSetStarted) {
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        // The done flag is cleared by hand, or the next positioning move would look finished in
        // its first update.
        player->flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
        RequestSteerMode(*player, static_cast<uint8_t>(RequestMode::Strafe));
        player->request.direction = player->heading;
        player->request.facing = player->heading;
        // After the stance he sets off at the speed factor, which is then halved for later use.
        // After the set he stops, and his target is moved to where he ended, so that MoveToSpot
        // finds him arrived instead of sending him back over a small gap.
        if (arrival == kStanceStarted) {
            player->request.speed = walker.speedFactor;
            walker.speedFactor *= 0.5f;
        } else {
            player->request.speed = 0.0f;
            walker.target = {player->position.x, player->position.y};
        }
        arrival = kApproaching;
        walker.countdown = 0;
        return 0;
    }
    if (firstPass == 0 && player->speed < kStill) {
        (void)MoveToSpot(*player);
        if (SpotMoveStarted(*player, spot, walker.finalFacing, PositioningSearch::Long)) {
            arrival = kStanceStarted;
            firstPass = 1;
            return 0;
        }
    }
    const float away = std::hypot(spot.x - player->position.x, spot.y - player->position.y);
    // A man still moving within 6 yards tries to go straight from his walk into the set. The speed
    // test keeps standing players out, who are served by the long search before and after this.
    if (away <= kSetReach && player->speed > kStill &&
        SpotMoveStarted(*player, spot, walker.finalFacing, PositioningSearch::ShortFirst)) {
        arrival = kSetStarted;
        secondPass = 1;
        return 0;
    }
    // From here on he counts as under way, so a later halt on the walk does not start another
    // stance move.
    firstPass = 1;
    if (!MoveToSpot(*player))
        return 0;
    // He has arrived without a set move, so one more search is made for a move to bring him into
    // the final facing. The mark allows this only once; after it the walk ends even if the set
    // left him slightly off.
    if (secondPass == 0 && SpotMoveStarted(*player, spot, walker.finalFacing, PositioningSearch::Long)) {
        arrival = kSetStarted;
        secondPass = 1;
        return 0;
    }
    // Both marks are cleared before the answer 1, so the next walk begins with a fresh standing
    // start.
    firstPass = 0;
    secondPass = 0;
    PlayerSettleAnimation(*player);
    return 1;
}

uint8_t MoveLegInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    AssignmentCommand& head = player->script[0];
    // Another command at the head must keep its bytes, as they mean something else there. The
    // answer is 1 whether or not anything was written back.
    if (head.Opcode() != kOpBearingLeg && head.Opcode() != kOpRouteLeg)
        return 1;
    // What is left of the leg goes back into the command, so that it starts again from here toward the same point.
    const MoveByState& leg = player->work.moveBy;
    const float dx = leg.target[0] - player->position.x;
    const float dy = leg.target[1] - player->position.y;
    const float left = std::hypot(dx, dy);
    // Eighths of a yard in one byte: 5.3 yards is 42.4, stored as 42, which reads back as 5.25.
    // The clamp caps the rest of a leg at 31.875 yards, where the cast would otherwise wrap round
    // to a short one.
    head.bytes[1] = static_cast<uint8_t>(std::lround(std::clamp(left * 8.0f, 0.0f, 255.0f)));
    core::Angle bearing = core::AngleAtan2(dy, dx) & core::kAngleMask;
    // When the ends have changed during this play, the bearing is stored turned by half a circle.
    // The mask is needed, because subtracting from a small bearing would leave the range.
    if (ScrimEndsChangedThisPlay())
        bearing = (bearing - core::kHalfTurn) & core::kAngleMask;
    // Seven bits of heading, 2.8125 degrees to a step, cut off rather than rounded: 95 degrees
    // gives 33, which reads back as about 92.8.
    head.bytes[2] = static_cast<uint8_t>((bearing >> 17) & 0x7F);
    return 1;
}

// The heading comes from the direction the player is asking for, not from the one he is moving in,
// so it already shows a turn that his body has yet to make.
int32_t PendingAnimHeading(const FieldPlayer& player)
{
    return static_cast<int32_t>(player.request.direction & core::kAngleMask);
}

// The spin work is read only while a scramble is at the head of the script. Under another command
// the answer is 0, so AimAtTarget does not act on a flag left from an earlier move.
uint8_t StepFlag35(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpScramble ? player.work.spin.stepFlag : 0;
}

}  // namespace match
