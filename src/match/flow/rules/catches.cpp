/*
 * Decides whether a pass is caught, broken up or dropped, whether a kick is taken, and whether a
 * hit or strip knocks a held ball loose. CatchAttempt takes a difficulty and an angle from
 * CatchDifficulty, turns them into a chance with CatchChance and draws against it; the fumble and
 * strip checks work out chances for a ball already in hand. Their draws share the Game random
 * stream, so adding or removing one shifts later results. The scrimmage flags PassResolved and
 * PassCaught mark a pass that is settled, so that a drop or break-up is posted once.
 */
#include "match/flow/rules/catches.h"
#include "match/engine/players/player_flags.h"
#include "match/people/staff_roster.h"

#include "match/assign/commands/command_state.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "match/world/presnap/strategies.h"

#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "pending/match_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace match {
namespace {

// This is 1/318: it brings one rating plus a quarter of another, at most 318.75, to about 1.
constexpr float kRatingScale = 0.003144654f;
constexpr float kAfterCatchShare = 0.35f;
constexpr int32_t kFreshTicks = 9;
constexpr float kTickWeight = 0.085f;
constexpr float kTickBase = 0.15f;
// Kept squared so that SlowBall needs no square root; the limit itself is a speed of 0.2.
constexpr float kSlowSpeedSquared = 0.04f;
constexpr int32_t kLiveDrawRange = 10000;
constexpr int32_t kReplayDrop = 3;
constexpr int32_t kReplayCrowdedCatch = 61;
constexpr float kWetField = 0.01f;
constexpr float kForcePerImpulse = 0.00005607373f;

bool Live()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

float RatingValue(const FieldPlayer& player, Rating rating)
{
    return static_cast<float>(player.RatingOf(rating));
}

/// The hands class of the receiver's catch move: 0 and 1 one side each, 2 both hands; none while he runs no catch.
constexpr int32_t kNoHandsClass = -1;
constexpr int32_t kBothHands = 2;

// A move whose record cannot be found counts as no catch, so callers must expect -1 beside 0, 1
// and 2.
int32_t HandsClassOf(const FieldPlayer& player)
{
    const CatchMoveRef move = CatchMoveOfPlayer(player);
    const CatchMoveRecord* record = move != kNoCatchMove ? CatchMoveOf(move) : nullptr;
    return record != nullptr ? record->handCode : kNoHandsClass;
}

/// The part of the receiver's body that took the frame's contact (11 for none).
int32_t ContactKindOf(const FieldPlayer& player)
{
    return CldRecordKind(player.contactRecord);
}

/// How much of a hit reaches the ball: by the part of the body that was hit and the hands that hold it, scaled by the
/// force of the hit.
float HitShare(const FieldPlayer& receiver, int32_t hands)
{
    constexpr float kForceShare = 0.85f;
    constexpr float kForceFloor = 0.15f;
    const int32_t kind = ContactKindOf(receiver);
    float e = 0;
    switch (kind) {
    case 0:
        e = hands == kBothHands ? 0.2f : 0.35f;
        break;
    // A one-handed catch suffers from a hit on its own side, class 0 with kind 1 and class 1 with
    // kind 3. On the opposite side, or with no catch move, e stays 0.
    case 1:
    case 3:
        if (hands == kBothHands)
            e = 0.45f;
        else if ((hands == 0 && kind == 1) || (hands == 1 && kind == 3))
            e = 0.6f;
        break;
    case 2:
    case 4:
    case 9:
    case 10:
        e = hands == kBothHands ? 0.65f : 0.0f;
        break;
    default:
        break;
    }
    // A touch without force still passes on 15 percent of e; a scaled force of 1 passes on e in
    // full, and there is no upper limit here.
    return e * (receiver.contactRecord.largest * kForcePerImpulse * kForceShare + kForceFloor);
}

/// How the direction of a hit scales it: a row for hits from behind, from the side and from the front, each with
/// the share kept for a two-handed catch and for a catch on the side that was hit.
struct HitDirection {
    uint8_t flags;     ///< the contact record's flag bits of the direction
    uint8_t leftBit;   ///< the bit that meets a class-0 catch
    uint8_t rightBit;  ///< the bit that meets a class-1 catch
    float bothHands;
    float sameSide;
};
constexpr std::array<HitDirection, 3> kHitDirections = {{
    {0x04 | 0x08, 0x04, 0x08, 0.87f, 1.0f},
    {0x01 | 0x02, 0x01, 0x02, 0.7f, 0.85f},
    {0x10 | 0x20, 0x10, 0x20, 0.5f, 0.67f},
}};

}  // namespace

// Multiplies how fresh the ball is in the hands (c) by how badly the contact meets the catch. A
// ball without a holder counts in full, and a held one stops mattering after nine ticks in its
// state, which is what ends FumbleAfterCatchCheck's window.
float HitFactor(const FieldPlayer& receiver, const BallRecord& ball)
{
    float c = 1.0f;
    if (ball.holder != kNoEntity) {
        const auto ticks = static_cast<int32_t>(BallStateTicks(&ball));
        // Tick 0 gives 10 * 0.085 + 0.15 = 1, tick 9 gives 0.235, and from tick 10 on the result
        // is 0.
        c = ticks > kFreshTicks ? 0.0f : static_cast<float>(10 - ticks) * kTickWeight + kTickBase;
    }
    const int32_t hands = HandsClassOf(receiver);
    const float e = HitShare(receiver, hands);
    // Without a touch the flags are taken as none, so no row matches and the last return applies.
    const uint8_t flags = receiver.contactRecord.touched != 0 ? receiver.contactRecord.kindFlags : 0;
    // The first row with a matching flag decides, so the table's order is the priority when a
    // contact carries flags of several directions. A one-handed catch hit on its other side falls
    // back to the body share e.
    for (const HitDirection& row : kHitDirections) {
        if ((flags & row.flags) == 0)
            continue;
        if (hands == kBothHands)
            return c * row.bothHands;
        if ((hands == 0 && (flags & row.leftBit) != 0) || (hands == 1 && (flags & row.rightBit) != 0))
            return c * row.sameSide;
        return c * e;
    }
    return c * e;
}

// Halves the velocity of the ball the player holds when it is faster than 0.2; slower balls and
// empty hands are left alone. The ball is looked up through its holder, so call this before the
// ball is taken from him.
void SlowBall(FieldPlayer& player)
{
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr)
        return;
    const core::Vec3T v = ball->velocity;
    if (v.x * v.x + v.y * v.y + v.z * v.z > kSlowSpeedSquared)
        BallSetVelocity(ball, {v.x * 0.5f, v.y * 0.5f, v.z * 0.5f});
}

// Returns a held ball to the state it had before the hold. For a pass that is still open it also
// posts the drop, once.
void DropBall(FieldPlayer& player, BallRecord& ball)
{
    SlowBall(player);
    if (ball.prevState == static_cast<int32_t>(BallState::Pass) && !ScrimFlag(ScrimBit::PassResolved) &&
        !ScrimFlag(ScrimBit::PassCaught)) {
        // Setting the flag on a drop closes the pass, so a second loss of the same ball posts no
        // further PassDropped event.
        ScrimSetFlag(ScrimBit::PassCaught, true);
        (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayDrop, &player, &player.position);
        const float at[3] = {player.position.x, player.position.y, player.position.z};
        IGStatePostAt(static_cast<uint16_t>(EventCode::PassDropped), at, 1, 0, player.Handle());
    }
    BallSetState(ball, ball.prevState, ball.prevSubState);
}

// Gives a receiver of the snap's offense a chance to lose a pass he has just caught when he is
// hit. It needs a live play and a held ball that came from a pass.
void FumbleAfterCatchCheck(FieldPlayer& player)
{
    if (!Live() || player.team != ScrimSnapOffenseSide())
        return;
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr || ball->prevState != static_cast<int32_t>(BallState::Pass))
        return;
    float h = HitFactor(player, *ball);
    if (h <= 0)
        return;
    const float hands = RatingValue(player, Rating::Catching) + RatingValue(player, Rating::Carrying) / 4;
    // Good hands remove at most about 35 percent of the risk. With h = 1, ratings of 255 leave 0.2
    // - 0.2 * 1.002 * 0.35 = 0.13, while ratings of 0 leave the full 0.2.
    h = 0.2f * h - 0.2f * h * hands * kRatingScale * kAfterCatchShare;
    h = SkillScaleCpuPositive(player.team, CustomAiCatchDown(player.team, h));
    // A zero chance skips the draw and leaves the random stream where it was.
    if (h != 0 && core::RandomUnit(core::RandomStream::Game) < h)
        DropBall(player, *ball);
}

// The drawn number is thrown away and the result depends on the play phase alone. The draw still
// advances the Game stream, so removing it would change the draws that follow.
bool LiveRandomCheck()
{
    if (!Live())
        return false;
    (void)core::RandomInRange(core::RandomStream::Game, kLiveDrawRange);
    return true;
}

// Asks whether the player is far enough inside the field and will stay there: his position must
// pass a fixed limit, and the points 4 units ahead along both his heading and his movement must be
// in the field. At x = 24.7 he fails at once, whichever way he faces.
bool CatchSpotInBounds(FieldPlayer& player)
{
    if (std::fabs(player.position.x) > 24.666666f || std::fabs(player.position.y) > 58.0f)
        return false;
    const auto inField = [](float x, float y) { return std::fabs(x) <= kSidelineX && std::fabs(y) <= kEndLineY; };
    const auto ahead = [&](int32_t angle) {
        // Angles are 24-bit, with 16777216 units to a full turn; the mask wraps negative or
        // overlong values before the conversion.
        const double radians = static_cast<double>(angle & 0xFFFFFF) / 16777216.0 * 2.0 * 3.14159265358979323846;
        return inField(player.position.x + 4.0f * static_cast<float>(std::cos(radians)),
                       player.position.y + 4.0f * static_cast<float>(std::sin(radians)));
    };
    return ahead(player.heading) && ahead(player.movementDirection);
}

namespace {

constexpr int32_t kCatchCommand = 28;
// Difficulty counts in 256ths of the base chance. From 256 up CatchAttempt refuses the catch
// without drawing.
constexpr int32_t kNoCatch = 256;
constexpr int32_t kCatchAnim = 67;
constexpr int32_t kDeflectAnim = 68;
constexpr int32_t kSecondCatchAnim = 70;
constexpr int32_t kThirdCatchAnim = 175;
constexpr int32_t kResolvedPenalty = 192;
constexpr float kDegree = 46603.38f;
constexpr float kPressureRadius = 2.5f;
constexpr int32_t kMostPressers = 4;
constexpr float kDistanceFree = 15.0f;
constexpr float kDistanceFull = 65.0f;
// Both penalty tables are indexed by a rating step from 0 (weakest) to 7 (best), so their values
// must fall from left to right and there must be eight of them.
constexpr std::array<float, 8> kAnglePenalties = {0.12f, 0.1f, 0.08f, 0.06f, 0.05f, 0.04f, 0.02f, 0.01f};
constexpr std::array<float, 8> kSpeedPenalties = {0.16f, 0.14f, 0.12f, 0.1f, 0.08f, 0.06f, 0.04f, 0.02f};

bool OfOffense(const FieldPlayer& player)
{
    return player.team == ScrimOffenseSide();
}

// The pass is open while both flags are clear. Drops set PassCaught as well, so that flag alone
// does not prove a catch.
bool PassUnresolved()
{
    return !ScrimFlag(ScrimBit::PassResolved) && !ScrimFlag(ScrimBit::PassCaught);
}

// The smaller angle between two directions, from 0 to half a turn, whatever their order. For
// 0xF00000 and 0x100000 the difference 0xE00000 is more than half a turn and becomes 0x200000.
int32_t Shorter(int32_t a, int32_t b)
{
    int32_t d = (a - b) & 0xFFFFFF;
    if (d > 0x800000)
        d = 0x1000000 - d;
    return d;
}

// The direction the ball comes from, opposite to its flight: a ball moving along +x gives
// 0x800000. The added half turn also lifts the negative angles of atan2 to zero or above before
// the mask.
int32_t BallFromDirection(const BallRecord& ball)
{
    const double turns = std::atan2(static_cast<double>(ball.velocity.y), static_cast<double>(ball.velocity.x)) /
                         (2.0 * 3.14159265358979323846);
    return (static_cast<int32_t>(turns * 16777216.0) + 0x800000) & 0xFFFFFF;
}

// Closes the pass as broken up and reports it. It does not test whether the pass is still open, so
// callers must check PassUnresolved first or the same pass is credited again.
void BrokenUp(FieldPlayer& player, int32_t contestKind)
{
    ScrimSetFlag(ScrimBit::PassResolved, true);
    const float at[3] = {player.position.x, player.position.y, player.position.z};
    const CatchMoveRef move = CatchMoveOfPlayer(player);
    // A defender without a catch move is reported with kind 6.
    const uint32_t kind = move == kNoCatchMove ? 6u : static_cast<uint32_t>(AnimTypeOf(move));
    IGStatePostAt(static_cast<uint16_t>(EventCode::PassBrokenUp), at, static_cast<uint32_t>(contestKind), kind,
                  player.Handle());
    (void)RecordReplayEvent(CurrentReplayRecorder(), 41, &player, &player.position);
}

/// The defenders near the receiver make the catch harder, the more the closer they play him.
float DefenderPressure(const FieldPlayer& receiver, int32_t& counted)
{
    float pressure = 0;
    counted = 0;
    const auto other = static_cast<uint8_t>(receiver.team == 0 ? 1 : 0);
    // Slots are taken in order until four defenders count, so with more than four in range the
    // lowest slots win, not the nearest men. Distance is a cut-off here and does not weigh the
    // share.
    for (uint8_t i = 0; i < kPlayersPerSide && counted < kMostPressers; ++i) {
        const FieldPlayer* d = PlayerRecordAt(other, i);
        if (d == nullptr || d->engagement.state == static_cast<int32_t>(EngagementState::Engaged))
            continue;
        const float dx = d->position.x - receiver.position.x;
        const float dy = d->position.y - receiver.position.y;
        if (dx * dx + dy * dy > kPressureRadius * kPressureRadius)
            continue;
        // The ratings add up to at most 350.6, which the factor brings to about 1.23; after the
        // tenth taken below, one defender adds at most 0.12.
        float c = (RatingValue(*d, Rating::Catching) / 4 + RatingValue(*d, Rating::Tackle) / 2 +
                   RatingValue(*d, Rating::Awareness) / 2 + RatingValue(*d, Rating::Agility) / 8) *
                  0.0035211267f;
        // Roster positions outside 13 to 18 press at about a third of their worth. Inside that
        // range the share falls when the man plays certain other positions: 13 to 15 to a half, 16
        // to 18 to three quarters.
        const uint8_t code = d->rosterPosition;
        if (code < 13 || code > 18)
            c *= 0.35f;
        else if (code <= 15 && (d->playingPosition == 1 || d->playingPosition == 2))
            c *= 0.5f;
        else if (code >= 16 && d->playingPosition == 1)
            c *= 0.75f;
        c *= 0.1f;
        const uint8_t command = d->script[0].Opcode() & kAssignOpcodeMask;
        // The current command decides whether a defender is playing the ball: fully, at three
        // quarters, or not at all. In the last case he does not use up one of the four places
        // either.
        const bool full = command == 5 || command == 12 || command == 23 || command == 24 || command == 28 ||
                          command == 87 || (d->flags & (1u << 14)) != 0;
        const bool partly = (command >= 19 && command <= 22) || (command >= 37 && command <= 41) || command == 84;
        if (!full && !partly)
            continue;
        pressure += full ? c : c * 0.75f;
        ++counted;
    }
    return pressure;
}

}  // namespace

// Reads the catch move from the operand of the player's current command. Another command's bytes
// mean something else, so they are not decoded and the result is kNoCatchMove.
CatchMoveRef CatchMoveOfPlayer(const FieldPlayer& player)
{
    if ((player.script[0].Opcode() & kAssignOpcodeMask) != kCatchCommand)
        return kNoCatchMove;
    int32_t ballIndex = 0;
    CatchMoveRef ref = kNoCatchMove;
    DecodeAnimOperand(player.script[0].bytes[1], player.script[0].bytes[2], ballIndex, ref);
    return ref;
}

// Sets both outputs from the clip that is playing. The angle stays 0 except for the catch clip and
// an accepted deflection, so CatchChance takes no angle penalty for the others.
void CatchDifficulty(int32_t& angle, int32_t& difficulty, FieldPlayer& player, int32_t contestKind,
                     int32_t catchAnimation)
{
    const BallRecord* ball = CurrentBall();
    const int32_t from = ball != nullptr ? BallFromDirection(*ball) : 0;
    const CatchMoveRef move = CatchMoveOfPlayer(player);
    angle = 0;
    switch (catchAnimation) {
    case kCatchAnim:
        if (move == kNoCatchMove) {
            difficulty = kNoCatch;
            break;
        }
        if (IsDiveMove(move)) {
            constexpr int32_t kDiveReplayEvent = 47;
            difficulty = kNoCatch;
            if (AnimTypeOf(move) == 7 || AnimTypeOf(move) == 10)
                (void)RecordReplayEvent(CurrentReplayRecorder(), kDiveReplayEvent, &player, &player.position);
        } else if (IsCatchHandCode13(move)) {
            // A catching rating of 255 gives 256 - 180 = 76 and one of 128 gives 166. Ratings of 0
            // to 2 stay at 256, which rules the catch out.
            difficulty = kNoCatch + (180 - 180 * player.RatingOf(Rating::Catching)) / 254;
        } else {
            const CatchMoveRecord* record = CatchMoveOf(move);
            const int32_t hands = record != nullptr ? record->handCode : 0;
            // Two hands add no difficulty. One hand fails outright when the contact is on its own
            // side, and otherwise costs 153/256 (0.6) for the offense and 179/256 (0.7) for the
            // defense.
            if (hands == 2)
                difficulty = 0;
            else if ((hands == 0 && (contestKind == 9 || contestKind == 4)) ||
                     (hands == 1 && (contestKind == 10 || contestKind == 2)))
                difficulty = kNoCatch;
            else
                difficulty = OfOffense(player) ? 153 : 179;
        }
        // The difference is already taken here, so Shorter compares it with 0 to fold it into half
        // a turn.
        angle = Shorter((from + CatchExtraAngleOf(move) - player.heading) & 0xFFFFFF, 0);
        break;
    case kDeflectAnim:
        if ((OfOffense(player) || ScrimFlag(ScrimBit::CrossedLine)) && player.script[0].bytes[2] == 1) {
            difficulty = 32;
            angle = Shorter(from, player.heading);
        } else {
            difficulty = kNoCatch;
        }
        break;
    case kSecondCatchAnim:
        difficulty = 76;
        break;
    case kThirdCatchAnim:
        difficulty = 38;
        break;
    default:
        difficulty = kNoCatch;
        break;
    }
    // Once the pass is settled most catches pass the limit: 153 becomes 345 and 76 becomes 268. A
    // two-handed catch (192), the deflection (224) and the third clip (230) can still succeed.
    if (!PassUnresolved())
        difficulty += kResolvedPenalty;
}

// Builds the chance in stages: ratings, difficulty, ball and angle, defenders, contact, distance,
// weather, passer, and last the user and difficulty-level adjustments. Additions and
// multiplications are mixed, so the order of the stages changes the result. A null passer skips
// his stage.
float CatchChance(FieldPlayer& player, FieldPlayer* passer, int32_t difficulty, int32_t angle)
{
    const BallRecord* ball = CurrentBall();
    const bool own = OfOffense(player);
    float speed = 0;
    if (ball != nullptr)
        speed = std::sqrt(ball->velocity.x * ball->velocity.x + ball->velocity.y * ball->velocity.y +
                          ball->velocity.z * ball->velocity.z);
    // Speed costs nothing up to 0.19 and its full penalty from 0.49 on.
    const float v = std::clamp((speed - 0.19f) * 3.3333333f, 0.0f, 1.0f);
    // A ball within 45 degrees is free of penalty; the penalty grows evenly up to 180 degrees,
    // straight from behind.
    const float n = std::clamp((static_cast<float>(angle) - 45 * kDegree) / (135 * kDegree), 0.0f, 1.0f);
    const int32_t catching = player.RatingOf(Rating::Catching);
    const int32_t awareness = player.RatingOf(Rating::Awareness);
    const int32_t agility = player.RatingOf(Rating::Agility);
    // The factor is 1/301, and 255 + 31 + 15 = 301 is the best integer sum, so h runs from 0 to 1.
    // The offense then gets 0.5 to 1.1 and the defense 0 to 0.8.
    float h = static_cast<float>(catching + awareness / 8 + agility / 16) * 0.003322259f;
    h = own ? h * 0.6f + 0.5f : h * 0.8f;
    // The highest sum, 510, shifts down to 7, the last table index; the clamp guards the tables
    // against ratings outside 0 to 255.
    const size_t skill = static_cast<size_t>(std::clamp((agility + (awareness + catching) / 2) >> 6, 0, 7));
    const size_t hands = static_cast<size_t>(std::clamp(catching >> 5, 0, 7));
    // For an offense player with 255 in the three ratings and difficulty 153, 1.1 - 1.1 * 0.9 *
    // 0.598 leaves 0.51 before the angle and speed penalties. Agility softens the difficulty by at
    // most a tenth.
    float s = h - h * (1 - static_cast<float>(agility) / 255 * 0.1f) * (static_cast<float>(difficulty) / 256) -
              n * kAnglePenalties[skill] - v * kSpeedPenalties[hands];
    s = std::clamp(s, 0.0f, 1.0f);
    int32_t counted = 0;
    const float pressure = DefenderPressure(player, counted);
    // With nobody pressing, the hands add up to 0.5 to the chance.
    if (counted == 0) {
        s += static_cast<float>(catching) / 255 * 0.5f;
    } else if (counted < 2) {
        s -= s * pressure;
    } else {
        // Several defenders weigh more than their sum: the factor is 1.9 for two, 3.4 for three
        // and 5.5 for four. Two men at 0.1 each take 0.2 * 1.9 = 38 percent. The result may go
        // below zero; the clamp at the end catches that.
        s -= s * (0.3f * static_cast<float>(counted * counted) + 0.7f) * pressure;
        (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayCrowdedCatch, &player, &player.position);
    }
    if (ball != nullptr) {
        s -= 0.3f * HitFactor(player, *ball);
        const FieldPoint spot = ScrimBallSpot();
        const float dx = ball->position.x - spot.x;
        const float dy = ball->position.y - spot.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Measured from the scrimmage spot: nothing under 15, then 0.004 for each unit, so 40
        // costs 0.1, and a flat 0.2 from 65 on.
        s -= d < kDistanceFree ? 0.0f : d < kDistanceFull ? (d - kDistanceFree) * 0.004f : 0.2f;
    }
    // A wet ball is harder to hold.
    const float wet = GamePrecipitation();
    if (wet > kWetField)
        s *= 1.0f - 0.05f * wet;
    if (passer != nullptr) {
        // Weights the passer's mid accuracy double and adds half his awareness; the factor brings
        // the highest sum, 382.5, to about 1.
        const float q =
            (static_cast<float>(passer->RatingOf(Rating::DeepAccuracy) + 2 * passer->RatingOf(Rating::MidAccuracy) +
                                passer->RatingOf(Rating::ShortAccuracy)) /
                 4 +
             static_cast<float>(passer->RatingOf(Rating::Awareness)) / 2) *
            0.002617801f;
        const bool mate = passer->team == player.team;
        float value = 0;
        // A good passer helps his own side and hurts the other; a poor one does the reverse. The
        // effect is nil at q = 0.75. At q = 1 a teammate gains 0.1 * 0.25 * 6.67 = 0.17, and at
        // 0.6 or below he loses 0.04.
        if (q < 0.6f)
            value = mate ? -0.04f : 0.04f;
        else if (q > 0.75f)
            value = mate ? 0.1f : -0.1f;
        else
            value = mate ? -0.04f : 0.04f;
        s += value * std::fabs(std::clamp(q, 0.6f, 1.0f) - 0.75f) * 6.666668f;
    }
    // A side with a user at the controls gets a larger factor, and more for an interception than
    // for its own catch.
    if (SideHasController(player.team))
        s *= own ? 1.4f : 1.7f;
    s = own ? SkillBoostVsCpu(player.team, CustomAiCatchUp(player.team, s))
            : CustomAiInterception(player.team, SkillScaleByMatchup(player.team, s));
    return std::clamp(s, 0.0f, 1.0f);
}

namespace {

/// The replay event of a catch by where it was made, by the field classes of the play's rules.
struct CatchZoneEvent {
    FieldClass zone;
    int32_t replayEvent;
};
constexpr std::array<CatchZoneEvent, 4> kCatchZoneEvents = {{
    {FieldClass::EndZoneMinusY, 77},
    {FieldClass::EndZonePlusY, 76},
    {FieldClass::Field, 79},
    {FieldClass::BeyondEndLine, 78},
}};

/// The ball is the receiver's: he holds it, the presentation hears of it, a catch off the turf is open to review and
/// the replay marks where it was made.
void CatchTaken(BallRecord& ball, FieldPlayer& player)
{
    constexpr float kLowCatch = 0.5f;
    constexpr int32_t kLowCatchEvent = 43;
    pending::CatchSound(player, ball);
    GiveBallToPlayer(player, ball);
    BallSetTarget(&ball, nullptr);
    pending::NoteCatchForPresentation(player);
    if (ball.position.z < kLowCatch) {
        const FieldPoint spot = ScrimBallSpot();
        RecordChallengeableEvent(kLowCatchEvent, &player, player.position.x, player.position.y, spot.x, spot.y);
    }
    const FieldClass zone = ClassifyFieldPosition({player.position.x, player.position.y}, nullptr);
    // A zone that the table does not list leaves no replay event.
    for (const CatchZoneEvent& row : kCatchZoneEvents)
        if (row.zone == zone)
            (void)RecordReplayEvent(CurrentReplayRecorder(), row.replayEvent, &player, &player.position);
}

}  // namespace

// Returns true when the player now holds the ball. A false result may still have changed the play,
// since a drop or a break-up closes the pass.
bool CatchAttempt(BallRecord& ball, FieldPlayer& player, int32_t contestKind)
{
    if (player.kind != EntityKind::Player)
        return false;
    // A ball other than the play's current one is simply taken: no chance, no draw and no change
    // to the pass flags.
    if (&ball != CurrentBall()) {
        CatchTaken(ball, player);
        return true;
    }
    int32_t angle = 0;
    int32_t difficulty = kNoCatch;
    // A catch to the other side plays the same clip mirrored; it is the same catch.
    const auto playing = static_cast<int32_t>(player.CurrentAnimId());
    CatchDifficulty(angle, difficulty, player, contestKind, playing);
    // Stays null unless an open pass is in the air, so CatchChance leaves the passer's accuracy
    // out for other balls.
    FieldPlayer* passer = nullptr;
    if (ball.state == static_cast<int32_t>(BallState::Pass) && PassUnresolved())
        passer = AsPlayer(BallLastHolder(&ball));
    const bool own = OfOffense(player);
    const uint8_t command = player.script[0].Opcode() & kAssignOpcodeMask;
    // The catch is impossible, but a defender whose hands meet an open pass while he plays the
    // ball still breaks it up.
    if (difficulty > 255) {
        const bool contests = (contestKind >= 0 && contestKind <= 4) || contestKind == 9 || contestKind == 10;
        if (!own && PassUnresolved() && contests && (command == 5 || command == 12 || command == kCatchCommand))
            BrokenUp(player, contestKind);
        return false;
    }
    const float chance = CatchChance(player, passer, difficulty, angle);
    // Drawn before the sides part, so a defender out of bounds uses up a number just as one in
    // bounds does.
    const float draw = core::RandomUnit(core::RandomStream::Game);

    if (own) {
        if (!(draw < chance) && PassUnresolved()) {
            // Both flags are set, so neither DropBall nor BrokenUp's callers report this pass
            // again.
            ScrimSetFlag(ScrimBit::PassCaught, true);
            ScrimSetFlag(ScrimBit::PassResolved, true);
            (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayDrop, &player, &player.position);
            const float at[3] = {player.position.x, player.position.y, player.position.z};
            IGStatePostAt(static_cast<uint16_t>(EventCode::PassDropped), at, 0, 0, player.Handle());
            return false;
        }
    } else if (!(CatchSpotInBounds(player) && draw < chance)) {
        // A pass is broken up once: a defender's hands still on a ball that is already resolved keep it from him,
        // but post no second break-up, which would credit one pass defended many times over.
        if (PassUnresolved())
            BrokenUp(player, contestKind);
        return false;
    }
    CatchTaken(ball, player);
    return true;
}

// Decides whether a touched kick is taken, by one of several tests that depend on the kind of
// play, the side and the ball's state. Returns true when the player now holds the ball.
bool KickTouch(BallRecord& ball, FieldPlayer& player)
{
    // Comes before the checks below, so the clock starts on a kick-off touch even when the ball is
    // not taken.
    if (ScrimDown() == kDownKickOff && !ScrimFlag(ScrimBit::PossessionEndsPlay))
        ClockStartTimer(ClockTimer::GameClock, 0);
    if (&ball != CurrentBall() || player.kind != EntityKind::Player)
        return false;
    const PlayKind kind = CurrentPlayKind();
    const bool kickingSide = player.team == ScrimSnapOffenseSide();
    const uint8_t command = player.script[0].Opcode() & kAssignOpcodeMask;
    bool taken = false;
    if (kickingSide && ball.state == static_cast<int32_t>(BallState::FreeKick) && kind == PlayKind::KickBehind) {
        taken = CatchSpotInBounds(player);
    } else if (kind == PlayKind::KickBehind) {
        // The ratings move the limit only from 200 to 247 against a draw with range 299.
        const int32_t skill = (player.RatingOf(Rating::Agility) / 16 + player.RatingOf(Rating::Awareness) / 4 +
                               player.RatingOf(Rating::Catching)) /
                                  7 +
                              200;
        // The last man to hold the ball cannot take it again, and his touch costs no draw.
        taken = BallLastHolder(&ball) != &player && core::RandomInRange(core::RandomStream::Game, 299) <= skill;
    } else {
        const bool loose = ball.state == static_cast<int32_t>(BallState::Dead);
        const bool receiverFree = ScrimFlag(ScrimBit::PossessionEndsPlay) && !kickingSide;
        // A dead-state ball, or one for the receiving side while PossessionEndsPlay is set, is
        // taken without a draw.
        if (loose || receiverFree) {
            taken = true;
        } else {
            const CatchMoveRef move = CatchMoveOfPlayer(player);
            const bool diving = move != kNoCatchMove && IsDiveMove(move);
            // A kick return rating of 1 gives 85 and one of 255 gives 100, which even the highest
            // draw does not exceed.
            const int32_t limit = (15 * player.RatingOf(Rating::KickReturn) - 15) / 254 + 85;
            // Without a catch command (28 or 46), or while diving, the player leaves the ball and
            // no number is drawn.
            taken = (command == kCatchCommand || command == 46) && !diving &&
                    core::RandomBetween(core::RandomStream::Game, 0, 100) <= limit;
        }
    }
    if (!taken)
        return false;
    if (!ScrimFlag(ScrimBit::KickTouched))
        ScrimSetFlag(ScrimBit::NoChangeYet, false);
    pending::CatchSound(player, ball);
    GiveBallToPlayer(player, ball);
    BallSetTarget(&ball, nullptr);
    // Possession is settled at once when the kicking side takes the ball or when
    // PossessionEndsPlay is set.
    if (ScrimFlag(ScrimBit::PossessionEndsPlay) || kickingSide)
        ResolvePossession(player);
    return true;
}

namespace {

constexpr int32_t kStrutFirst = 16;
constexpr int32_t kStrutLast = 22;
constexpr int32_t kPowerRun = 2;
constexpr int32_t kLungeLeft = 43;
constexpr int32_t kLungeRight = 44;
constexpr uint8_t kOpTackled = 16;
constexpr int32_t kConditionSecureBall = 30;
constexpr int32_t kConditionFightForYards = 31;
constexpr float kRatingMax = 255.0f;
/// Whether the play's pass waits for its release: the passer's throw is under way.
bool ThrowUnderWay()
{
    const PassChoice* choice = GetPassChoice();
    return choice != nullptr && choice->pending != 0;
}

bool Strutting(int32_t style)
{
    return style >= kStrutFirst && style <= kStrutLast;
}

/// The command's and the run style's share: a high-stepping carrier all but gives the ball away, a power runner holds
/// it a little tighter, and a big hit knocks it loose more often.
float CommandTerm(const FieldPlayer& carrier, int32_t flag)
{
    const uint8_t command = carrier.script[0].Opcode() & kAssignOpcodeMask;
    float term = 0;
    if (command == 12 || command == 34 || command == 35 || command == 36) {
        term = 0.03f;
    } else if (command == kOpTackled) {
        // The tackled work data is read only under the tackled command. Its move code and the
        // motion style below are added separately, so a power runner on a plain hit gets -0.06
        // when both apply.
        const int32_t moveCode = carrier.work.tackled.carryType;
        if (Strutting(moveCode))
            term = 0.9f;
        else if (moveCode == kPowerRun && flag == 0)
            term = -0.03f;
    }
    // A power runner's grip is what a big hit breaks: his style takes 0.03 off the plain hit and adds 0.15 to a big
    // one.
    const int32_t style = MotionStyleOf(carrier);
    if (Strutting(style))
        term += 0.9f;
    else if (style == kPowerRun)
        term += flag != 0 ? 0.15f : -0.03f;
    return term;
}

// The code must be listed in the player's strategy before its condition is tested at all.
bool ConditionHolds(const FieldPlayer& player, int32_t code)
{
    return ConditionListHas(player.strategy.codes, code) && ConditionTest(player, code);
}

/// The opponent of the frame's contact, when the carrier has one.
const FieldPlayer* ContactPartner(const FieldPlayer& carrier)
{
    if (carrier.contactRecord.touched == 0)
        return nullptr;
    return AsPlayer(EntityFromHandle(carrier.contactRecord.strongestOpponent));
}

bool PlaysOneOf(const FieldPlayer& player, std::span<const uint16_t> animations)
{
    const auto playing = player.CurrentAnimId();
    return std::find(animations.begin(), animations.end(), playing) != animations.end();
}

/// The contact's share: the carrier's instructions to fight for yards or to protect the ball, and the tackler's
/// stripping or wrapping move.
float InteractionTerm(const FieldPlayer& carrier, const FieldPlayer& partner)
{
    constexpr std::array<uint16_t, 4> kStripMoves = {52, 34, 58, 64};
    constexpr std::array<uint16_t, 3> kWrapMoves = {53, 35, 59};
    const float carrying = RatingValue(carrier, Rating::Carrying) / kRatingMax;
    float term = 0;
    if (ConditionHolds(carrier, kConditionFightForYards))
        term += (1 - carrying) * 0.05f + 0.1f;
    if (ConditionHolds(carrier, kConditionSecureBall))
        term -= carrying * 0.05f + 0.1f;
    if (PlaysOneOf(partner, kStripMoves))
        term += RatingValue(partner, Rating::Tackle) / kRatingMax * 0.05f + 0.1f;
    if (PlaysOneOf(partner, kWrapMoves))
        term -= (1 - carrying) * 0.05f + 0.1f;
    return term;
}

/// How the carrier's grip is met: a hand knocked on the ball's side by a lunge or out of the pocket, a tackle round
/// the legs, or a blind-side hit on a passer in his pocket.
float HoldTerm(FieldPlayer& carrier, const FieldPlayer& partner)
{
    // These masks collect the left and right bits of the three rows in kHitDirections: 0x01, 0x04
    // and 0x10 on one side, 0x02, 0x08 and 0x20 on the other.
    constexpr uint8_t kLeftArmHit = 0x15;
    constexpr uint8_t kRightArmHit = 0x2A;
    constexpr uint8_t kLeftArm = 1;
    const uint8_t ballSide = carrier.sideMarker != kLeftArm ? kRightArmHit : kLeftArmHit;
    const bool leftPocket = (carrier.flags & kPlayerOutOfPocket) != 0;
    // A hit on the ball's side settles the term, so the contact's kind and the blind side are not
    // looked at even when the result is 0.
    if ((carrier.contactRecord.kindFlags & ballSide) != 0) {
        const uint8_t style = MotionStyleOf(partner);
        return style == kLungeLeft || style == kLungeRight || leftPocket ? 0.03f : 0.0f;
    }
    const int32_t kind = carrier.contactRecord.kinds[0];
    if (kind >= 5 && kind <= 8)
        return (carrier.script[0].Opcode() & kAssignOpcodeMask) == kOpTackled ? 0.0f : -0.015f;
    // The pocket flag word bit marks a user's passer who has left the pocket, so the pocket is asked of the holder.
    if (!BallHolderInPocket(carrier))
        return 0;
    const core::Angle toPartner =
        core::AngleAtan2(partner.position.y - carrier.position.y, partner.position.x - carrier.position.x);
    // An opponent more than a quarter turn away from the passer's heading counts as unseen.
    return Shorter(toPartner, carrier.heading) > kQuarterTurn ? 0.1f : 0.0f;
}

float WeatherTerm()
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return 0;
    // The rain that falls and the rain that has fallen: a wet ball is as slippery as a falling shower makes it.
    const float wet = weather->precipitation * 0.75f + weather->smoothedPrecipitation * 0.25f;
    // Starts with a step: just above 0.01 the term is already about 0.005, and at 1 it reaches
    // 0.02.
    return wet > kWetField ? wet * 0.015f + 0.005f : 0.0f;
}

// Searches the player's whole script, unlike the other command tests here, which look at the
// current command alone.
bool HasCommand(const FieldPlayer& player, uint8_t opcode)
{
    return std::any_of(player.script.begin(), player.script.end(), [opcode](const AssignmentCommand& command) {
        return (command.Opcode() & kAssignOpcodeMask) == opcode;
    });
}

/// What a carrier risks beyond the hit: scrambling out of the pocket, a user's quarterback running past the line,
/// and the option play's pitch man.
float FumbleBonus(const FieldPlayer& carrier)
{
    constexpr uint8_t kPasserRole = 0;
    constexpr uint8_t kRunCommand = 1;
    constexpr uint8_t kBackPosition = 1;
    // Applies to whichever player has the flag; the two larger bonuses below are for playing
    // position 0 alone. Together they reach at most 0.29.
    float bonus = (carrier.flags & kPlayerOutOfPocket) != 0 ? 0.02f : 0.0f;
    if (carrier.playingPosition != kPasserRole)
        return bonus;
    if (ScrimFlag(ScrimBit::CrossedLine) && PlanCachePass() && !PlayTypeOffenseIs2or6() &&
        SideHasController(carrier.team))
        bonus += carrier.rosterPosition == kBackPosition ? 0.08f : 0.12f;
    if (PlayTypeOffenseIs14() && HasCommand(carrier, kRunCommand))
        bonus += 0.15f;
    return bonus;
}

}  // namespace

// Returns the chance that this hit frees the ball. The caller must read allowed as well: it can be
// false while the returned chance is above zero.
float FumbleChance(FieldPlayer& carrier, BallRecord& ball, float hitStrength, float factor, bool& allowed, int32_t flag)
{
    constexpr uint32_t kFreshCatchTicks = 20;
    constexpr int32_t kPuntSkillAbove = 1;
    allowed = true;
    // A secured ball is held by carrying skill, one still being gathered by catching skill.
    const bool secured = ball.exchangeCode == 0;
    const int32_t hands = secured ? carrier.RatingOf(Rating::Carrying) : carrier.RatingOf(Rating::Catching);
    // The best ratings give 7 + 127 = 134, which the factor (1/134) turns into 1, leaving 0.0015.
    // Ratings of 0 give 0.03.
    const float base =
        (1 - static_cast<float>((carrier.RatingOf(Rating::Awareness) >> 5) + (hands >> 1)) * 0.0074626864f) * 0.0285f +
        0.0015f;
    // Hit strength counts up to 0.3 and moves the chance only from 0.001 to 0.005.
    const float speed = std::min(hitStrength, 0.3f) * 3.3333333f * 0.004f + 0.001f;
    const FieldPlayer* partner = ContactPartner(carrier);
    float r = base + speed + WeatherTerm() + CommandTerm(carrier, flag);
    if (partner != nullptr)
        r += InteractionTerm(carrier, *partner);
    float t = 0;
    if (!secured) {
        if (SkillLevelOfUserSide(carrier.team) > kPuntSkillAbove &&
            ball.prevState == static_cast<int32_t>(BallState::Punt))
            r += 0.25f;
        if (ball.prevState == static_cast<int32_t>(BallState::Pass)) {
            // The 0.15 taken off usually outweighs the first part: an unchanged 0.1 gives -0.05. A
            // negative t lowers the chance, and the final clamp keeps it from going below zero.
            t = SkillScaleCpuPositive(carrier.team, SideHasController(carrier.team) ? 0.1f : 0.07f) - 0.15f;
            if (ScrimBallSpot().y + 20 < carrier.position.y)
                t += 0.04f;
        }
    } else {
        // A defender who has just caught a pass keeps it: an interception is not undone by the hit that meets it.
        if (ball.prevState == static_cast<int32_t>(BallState::Pass) && BallStateTicks(&ball) <= kFreshCatchTicks &&
            carrier.team != ScrimSnapOffenseSide())
            allowed = false;
        if (partner != nullptr)
            t = HoldTerm(carrier, *partner);
    }
    // Playing positions 3 and 4 have their risk halved; 19 and 20 have it doubled by the division
    // by 0.5.
    float u = r + t;
    if (carrier.playingPosition == 3 || carrier.playingPosition == 4)
        u /= 2;
    else if (carrier.playingPosition == 19 || carrier.playingPosition == 20)
        u /= 0.5f;
    if (!IsPlayKindSet())
        u *= factor;
    // The bonus is added last, so neither the position nor the caller's factor scales it.
    return std::clamp(u + FumbleBonus(carrier), 0.0f, 1.0f);
}

// Tells whether the loss stands as a fumble; false means that the ball should count as thrown. A
// carrier with no throw pending gets true without a draw or a record.
bool FumbleChallengeCheck(FieldPlayer& carrier)
{
    constexpr int32_t kDrawRange = 1000;
    constexpr int32_t kStandsBelow = 50;
    constexpr int32_t kFumbleReviewable = 46;
    constexpr int32_t kFumbleStands = 47;
    if ((carrier.flags & kPlayerThrowPending) == 0)
        return true;
    const bool context = ChallengeableContext() && ChallengeBallUp();
    const FieldPoint spot = ScrimBallSpot();
    if (ThrowUnderWay() && !ScrimFlag(ScrimBit::CrossedLine)) {
        // Where a challenge is possible, the fumble stands for draws below 50 in a range of 1000,
        // about one in twenty. Otherwise it is ruled a throw, without a draw.
        if (!context || core::RandomInRange(core::RandomStream::Game, kDrawRange) >= kStandsBelow)
            return false;
        RecordChallengeableEvent(kFumbleReviewable, &carrier, carrier.position.x, carrier.position.y, spot.x, spot.y);
        return true;
    }
    if (context)
        RecordChallengeableEvent(kFumbleStands, &carrier, carrier.position.x, carrier.position.y, spot.x, spot.y);
    return true;
}

// Runs the whole course of a hit on the ball carrier: the chance and draw, then one of three
// results, which are a weak pass, a ball returned to its earlier state, or a true fumble.
void HitFumbleCheck(FieldPlayer& carrier, float hitStrength, float factor, int32_t flag)
{
    constexpr uint32_t kHardHit = 1u << 16;
    constexpr int32_t kReplayPassJarred = 35;
    constexpr int32_t kReplayFumbler = 8;
    constexpr int32_t kReplayFumbleHitter = 9;
    if (!Live())
        return;
    BallRecord* ball = BallHeldBy(&carrier);
    if (ball == nullptr)
        return;
    // A local copy, since a kick below is turned into a secured ball for this method without
    // changing the ball's record.
    int32_t k = ball->exchangeCode;
    bool allowed = true;
    const float chance = FumbleChance(carrier, *ball, hitStrength, factor, allowed, flag);
    if (!allowed || !(core::RandomUnit(core::RandomStream::Game) < chance))
        return;
    // A punt or free kick knocked loose while being gathered first settles possession and then
    // goes on as a fumble.
    if (k != 0 && (ball->prevState == static_cast<int32_t>(BallState::Punt) ||
                   ball->prevState == static_cast<int32_t>(BallState::FreeKick))) {
        ResolvePossession(carrier);
        k = 0;
    }
    // A passer hit while his throw is under way lets the ball go as a pass, not as a fumble, unless the review's draw
    // lets the fumble stand.
    if (k == 0 && (carrier.flags & kPlayerThrowPending) != 0 && ThrowUnderWay() && !FumbleChallengeCheck(carrier)) {
        ReleaseWeakPass(carrier);
        return;
    }
    SlowBall(carrier);
    if (k != 0) {
        // A ball not yet secured goes back to where it was: a dropped pass keeps flying, a muffed kick rolls on.
        if (ball->prevState == static_cast<int32_t>(BallState::Pass)) {
            DropBall(carrier, *ball);
            (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayPassJarred, &carrier, &carrier.position);
        } else {
            BallSetState(*ball, ball->prevState, ball->prevSubState);
        }
        return;
    }
    (void)FumbleChallengeCheck(carrier);
    const bool hardHit = (carrier.flags & kHardHit) != 0 && (carrier.flags & kPlayerDown) == 0;
    // The mark counts only while the carrier is not yet down.
    if (hardHit) {
        // A tackler already named is kept; otherwise the first partner is named, so that the
        // Tackled event below can carry him.
        if (ScrimTacklerRef() == kNoEntity && CurrentBall() == ball)
            ScrimSetTackler(EntityFromHandle(carrier.partners[0]));
        // The event is placed at the forward progress, not at the carrier's own y.
        const float at[3] = {carrier.position.x, ForwardProgressY(), carrier.position.z};
        IGStatePostAt(static_cast<uint16_t>(EventCode::Tackled), at, ScrimTacklerRef(), 0, carrier.Handle());
        // Cleared so that the same hard hit does not post a second Tackled event from here.
        carrier.flags &= ~kHardHit;
    }
    FumbleBall();
    // The tackler stays named while FumbleBall runs and is removed only afterwards.
    if (hardHit)
        ScrimSetTackler(nullptr);
    (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayFumbler, &carrier, &carrier.position);
    if (FieldEntity* partner = EntityFromHandle(carrier.partners[0]))
        (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayFumbleHitter, partner, &partner->position);
}

// Lets a tackler take the ball out of the carrier's hands. It applies to a marked strip, or to a
// pass caught no more than 20 ticks ago and not yet secured.
void StripCheck(FieldPlayer& carrier, FieldPlayer& hitter, int32_t interactionKind, bool markedStrip)
{
    constexpr uint32_t kFreshBallTicks = 20;
    constexpr int32_t kMarkedKind = 3;
    constexpr uint8_t kTackledCommand = 16;
    constexpr uint16_t kPercentEvent = 0xC023;
    constexpr std::array<uint16_t, 13> kStripAnimations = {95, 269, 164, 96, 270, 94, 267, 93, 268, 175, 181, 178, 276};
    BallRecord* ball = CurrentBall();
    const bool freshCatch = ball != nullptr && BallHeldBy(&carrier) == ball && ball->exchangeCode != 0 &&
                            ball->heldTicks <= kFreshBallTicks &&
                            ball->prevState == static_cast<int32_t>(BallState::Pass);
    if (!markedStrip && !freshCatch)
        return;
    float g = 0;
    // A marked strip replaces the interaction kind with 3, so it starts from 0.3. A kind that is
    // not listed leaves g at 0 and cannot succeed, though the draw is still made.
    switch (markedStrip ? kMarkedKind : interactionKind) {
    case 1:
    case 4:
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 15:
    case 255:
        g = 0.15f;
        break;
    case 2:
    case 6:
    case 9:
    case 16:
        g = 0.05f;
        break;
    case 3:
    case 5:
    case 14:
        g = 0.3f;
        break;
    case 10:
        g = 0.6f;
        break;
    default:
        break;
    }
    const float hit = RatingValue(hitter, Rating::Tackle) + RatingValue(hitter, Rating::Strength) / 4;
    const float hold = RatingValue(carrier, Rating::Catching) + RatingValue(carrier, Rating::Carrying) / 4;
    // Equal sums leave g as it is. A hitter at 225 against a carrier at 125 multiplies it by 1 +
    // 100/318, so 0.3 becomes about 0.39.
    g = std::clamp(g * (hit * kRatingScale - hold * kRatingScale + 1), 0.0f, 1.0f);
    g = SkillScaleCpuPositive(carrier.team, CustomAiCatchDown(carrier.team, g));
    const anim::AnimTrackList* list = carrier.TrackList();
    // The first listed animation found on the carrier's tracks ends the search, so the list's
    // order matters. Its event percentage scales g, and without such an event g is unchanged.
    for (const uint16_t anim : kStripAnimations) {
        const uint16_t track = list != nullptr ? anim::AnimTrackFind(*list, carrier.Tracks(), anim, 0) : anim::kNoTrack;
        if (track == anim::kNoTrack)
            continue;
        if (const std::optional<int32_t> percent = AnimEventPercent(carrier.Tracks()[track], kPercentEvent))
            g = std::clamp(g * static_cast<float>(*percent) / 100.0f, 0.0f, 1.0f);
        break;
    }
    if (!(core::RandomUnit(core::RandomStream::Game) < g))
        return;
    if ((carrier.script[0].Opcode() & kAssignOpcodeMask) == kTackledCommand) {
        // The tackle lets go of the ball at its release, as the carrier goes down.
        carrier.work.tackled.releasePending = 1;
        return;
    }
    // A marked strip can get this far with the ball elsewhere, so the hold is checked again before
    // the drop.
    if (ball != nullptr && BallHeldBy(&carrier) == ball)
        DropBall(carrier, *ball);
}

// The touch succeeds without a chance or draw and settles possession for the player; it returns
// false only when there is no current ball.
bool LooseBallTouch(FieldPlayer& player)
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return false;
    (void)RecordReplayEvent(CurrentReplayRecorder(), 10, &player, &player.position);
    GiveBallToPlayer(player, *ball);
    ResolvePossession(player);
    return true;
}

}  // namespace match
