// The man defender's techniques: which one fits how his receiver runs, and where each sends him, with the cushion
// he keeps, the end-line limit and the choice of a free receiver when his own is gone.
#include "core/math/angle.h"
#include "match/assign/man_coverage.h"
#include "match/engine/pass_zones.h"
#include "match/engine/play_kind.h"
#include "match/engine/steering.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/routes.h"
#include "match/world/ball/ball.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;

constexpr float kSpeedFraction = 5.6422014f;
// Scaled by the Speed rating, this gives a player's top speed: rating 255 gives the full 0.177,
// rating 0 gives 0.3 of it, about 0.053. ManChase and SpeedMatchFactor both use this formula, so a
// change to one belongs in the other.
constexpr float kReferenceTopSpeed = 0.17723578f;
// Roughly 15 percent of kReferenceTopSpeed, so a receiver who is still creeping already counts as
// standing.
constexpr float kStandingSpeed = 0.0260163f;
// Angles are measured from the +x side of the field and y grows down field, so 90 degrees points
// away from the line and 270 degrees back at it. Headings of 0 and 180 degrees run straight
// across.
constexpr Angle kDownField = core::kQuarterTurn;
constexpr Angle kFacingLine = core::kQuarterTurn * 3;
constexpr uint16_t kReceiverTurnAnim = 33;
constexpr uint8_t kRouteLegCommand = 19;
constexpr uint8_t kRouteCutCommand = 20;
constexpr uint8_t kOptionLegCommand = 90;
constexpr uint8_t kBlockCommand = 31;
constexpr uint8_t kBallReactCommand = 25;
constexpr uint8_t kWideReceiver = 3;
constexpr uint8_t kFirstSafety = 17;
constexpr uint8_t kLastSafety = 18;
constexpr int32_t kRunPlayKind = 3;
constexpr float kSidelineLane = 22.6667f;

// Kept as a byte in the defender's ManCoverWork: ManTechniqueSelect writes it and ManTechniqueRun
// switches on it. kManTechniqueNone, defined elsewhere, stands for no choice yet.
enum Technique : uint8_t {
    kTrail = 0,
    kSideMirror = 1,
    kRouteRead = 2,
    kChase = 3,
    kSafetyBracket = 4,
    kRunSupport = 5,
    kBlockerMirror = 6,
    kHold = 7,
};

// The factor makes a full turn about 2^24 angle units (360 * 46603.378), so 30 degrees becomes
// about 1398101.
constexpr Angle Degrees(float degrees)
{
    return static_cast<Angle>(degrees * 46603.378f);
}

Angle DirectionOf(Vec2 v)
{
    return core::AngleAtan2(v.y, v.x) & core::kAngleMask;
}

Angle Masked(Angle angle)
{
    return angle & core::kAngleMask;
}

// Both angles are masked first, so sums and negative differences may be passed in directly. The
// slack itself is inclusive.
bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(Masked(a), Masked(b)) <= slack;
}

/// a turned toward b by at most the step.
Angle TurnToward(Angle from, Angle to, Angle step)
{
    // The masked difference is brought to the shorter way round, which may be negative, before it
    // is clamped. From 350 to 10 degrees with a step of 10, the difference is 20, the clamp leaves
    // 10 and the result wraps to 0.
    Angle apart = Masked(to - from);
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    return Masked(from + std::clamp(apart, -step, step));
}

float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

bool Standing(const FieldEntity& person)
{
    return person.speed <= kStandingSpeed;
}

float SpotY()
{
    return ScrimBallSpot().y;
}

/// The receiver's heading, or the angle of his turn animation while it plays.
Angle ReceiverHeading(const FieldPlayer& receiver)
{
    if (receiver.CurrentAnimId() == kReceiverTurnAnim)
        return Masked(receiver.request.direction);
    return Masked(receiver.movementDirection);
}

// True when the first opcode turns up in the script ahead of the second. The scan ends at the
// first empty command, so leftovers behind it do not count, and a script holding neither opcode
// gives false.
bool HasBefore(const FieldPlayer& player, uint8_t first, uint8_t second)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == first)
            return true;
        if (command.Opcode() == second)
            return false;
    }
    return false;
}

bool IsRunPlay()
{
    return static_cast<int32_t>(CurrentPlayKind()) == kRunPlayKind && CurrentPlayKindVariant() == 0;
}

bool IsSafety(const FieldPlayer& player)
{
    return player.playingPosition >= kFirstSafety && player.playingPosition <= kLastSafety;
}

// Writes the four values a technique hands on: move heading, facing, speed and the facing lock.
// Later steps such as BackpedalWhileTossed and ManEndLineLimit adjust these fields, so they have
// to run after it.
void Steer(ManCoverWork& work, Angle move, Angle facing, float speed, bool lock)
{
    work.moveHeading = Masked(move);
    work.facingHeading = Masked(facing);
    work.coverageSpeed = speed;
    work.techniqueBytes[kManFacingLock] = lock ? 1 : 0;
}

/// Facing the way he moves, unless he already faces the line.
Angle TrailFacing(const FieldPlayer& defender, Angle move)
{
    // Within 30 degrees of facing the line he keeps his eyes there and moves without turning his
    // body.
    return core::AngleDistance(Masked(defender.heading), kFacingLine) >= Degrees(30) ? move : kFacingLine;
}

// The point starts at the player's present position and PredictPlayerPosition moves it on by the
// given number of ticks.
Vec2 Ahead(const FieldPlayer& player, float ticks)
{
    Vec2 point{player.position.x, player.position.y};
    PredictPlayerPosition(player, point, ticks);
    return point;
}

// Runs with the receiver: aims at his spot ten ticks ahead plus the cushion, but steers mostly by
// the receiver's own heading, bent only slightly toward that aim. This keeps the defender running
// parallel instead of cutting across at every change of the offset.
void ManTrail(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    const Vec2 p = Ahead(receiver, 10.0f);
    Vec2 aim{};
    ManCushion(receiver, defender, &aim, p, work.technique == kSafetyBracket);
    // ManCushion works out only the depth, so the sideways part is filled in afterwards. Setting
    // it earlier would let the cushion's ZeroSmallOffset act on it too.
    aim.x = p.x - defender.position.x;
    Vec2 offset = aim;
    CoverLateralOffset(defender, receiver, aim, offset);
    ClampCoverOffset(defender, offset);
    const Angle a = DirectionOf(offset);
    const Angle heading = ReceiverHeading(receiver);
    const float match = SpeedMatchFactor(defender, receiver);
    // The aim lies behind the receiver's run, so the defender is already far enough along. Rather
    // than turn back he drifts the receiver's way 0.3 slower and lets him catch up: a match of 0.9
    // gives 0.6, and 0.2 gives 0. With more than 1 unit of sideways gap the heading also leans
    // toward the predicted spot.
    if (core::AngleDistance(a, heading) >= core::kQuarterTurn && receiver.CurrentAnimId() != kReceiverTurnAnim) {
        const Angle toP = DirectionOf({p.x - defender.position.x, p.y - defender.position.y});
        const Angle move = std::fabs(offset.x) > 1.0f ? core::AngleBlend(heading, toP, 0.35f) : heading;
        Steer(work, move, TrailFacing(defender, move), std::max(match - 0.3f, 0.0f), false);
        return;
    }
    // An aim within 10 degrees of the receiver's heading is taken as it is; otherwise the heading
    // bends toward it by 10 degrees at most, so heading 90 with an aim of 60 gives 80. Against a
    // receiver near the sideline and less than 10 units past the spot there is no bend at all.
    Angle move = heading;
    if (Within(a, heading, Degrees(10)))
        move = a;
    else if (!(receiver.position.y - SpotY() < 10.0f && std::fabs(receiver.position.x) > kSidelineLane))
        move = TurnToward(heading, a, Degrees(10));
    float speed = match;
    const float depthGap = receiver.position.y - defender.position.y;
    // Matching speed would never close a real depth gap, so he runs flat out when the receiver is
    // more than 1.5 units deeper, or when the gap is that large either way and the receiver
    // stands.
    if (std::fabs(depthGap) > 1.5f && (depthGap > 0.0f || Standing(receiver)))
        speed = 1.0f;
    const float near = std::hypot(p.x - defender.position.x, p.y - defender.position.y);
    const bool comingBack = Within(receiver.movementDirection, kFacingLine, core::kQuarterTurn) && depthGap > 1.0f;
    const bool goingDeep = Within(receiver.movementDirection, kDownField, core::kQuarterTurn) && depthGap < -1.0f;
    // The two are about to meet: the receiver comes back from deeper, or runs deep at a defender
    // beyond him. Easing to 0.85 helps him not to overrun the meeting point.
    if (near <= 2.0f && (comingBack || goingDeep))
        speed *= 0.85f;
    // The facing lock is set only when the new move is within 15 degrees of where his body already
    // points.
    Steer(work, move, TrailFacing(defender, move), std::min(speed, 1.0f), Within(move, defender.heading, Degrees(15)));
}

/// A backpedal down the field while the ball is being tossed back or the receiver plays the ball.
void BackpedalWhileTossed(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    // Overwrites both headings but leaves speed and lock alone, so callers run it after Steer.
    if (BallStateNumber(CurrentBall()) == static_cast<int32_t>(BallState::LooseToss) ||
        receiver.script[0].Opcode() == kBallReactCommand) {
        work.moveHeading = kDownField;
        work.facingHeading = kFacingLine;
    }
}

// Mirrors a receiver who runs across the field. The helpers shape the offset in turn for depth,
// sideways position and limits, and CoverTurnAndRun may then take over the steering completely.
void ManSideMirror(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    Vec2 p = Ahead(receiver, 10.0f);
    const bool backfieldToss = PlayTypeOffenseIs2or6() && receiver.position.y < SpotY();
    // With the receiver still behind the spot on these plays, the predicted depth is replaced by
    // the defender's own, so he slides across instead of being drawn up to the line.
    if (backfieldToss)
        p.y = defender.position.y;
    const Vec2 toP{p.x - defender.position.x, p.y - defender.position.y};
    Vec2 offset = toP;
    CoverDepthOffset(p, defender, receiver, offset);
    CoverMirrorX(p.x, defender, receiver, offset);
    ClampCoverOffset(defender, offset);
    CoverSteering turn{};
    const Vec2 toReceiver{receiver.position.x - defender.position.x, receiver.position.y - defender.position.y};
    // A true result means the helper has filled in headings and speed, and the mirroring below is
    // skipped.
    if (CoverTurnAndRun(offset, toReceiver, turn, defender, receiver, toP)) {
        Steer(work, turn.wanted, turn.target, turn.speed, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const Angle a = DirectionOf(offset);
    Angle heading = ReceiverHeading(receiver);
    if (core::AngleDistance(a, heading) < Degrees(150) || receiver.CurrentAnimId() == kReceiverTurnAnim) {
        // A heading that points back behind the line is flattened to straight across: 225 degrees
        // becomes 180 and 300 becomes 0. The defender then follows sideways without being led into
        // the backfield.
        if (backfieldToss && heading > core::kHalfTurn)
            heading = heading <= kFacingLine ? core::kHalfTurn : 0;
        Angle g = a;
        if (!Within(a, heading, Degrees(10))) {
            // From 6 units past the spot on, the bend away from the receiver's heading is limited
            // to 10 degrees; closer to the line it may be as much as 20.
            if (receiver.position.y - SpotY() >= 6.0f) {
                g = TurnToward(heading, a, Degrees(10));
            } else {
                const bool outsideRight =
                    Within(receiver.movementDirection, 0, Degrees(25)) && receiver.position.x > 11.6667f;
                const bool outsideLeft =
                    Within(receiver.movementDirection, core::kHalfTurn, Degrees(25)) && receiver.position.x > -11.6667f;
                g = outsideRight || outsideLeft ? a : TurnToward(heading, a, Degrees(20));
            }
        }
        float speed = std::fabs(p.x - defender.position.x) > 1.5f ? 1.0f : SpeedMatchFactor(defender, receiver);
        const float across = receiver.position.x - defender.position.x;
        // Tests whether the receiver's sideways run closes the gap. With the receiver 3 units to
        // the right, across is positive and a run to the left makes both sides true, so the speed
        // drops to 0.85 of its value.
        const bool towardDefender =
            (across > 0.0f) == Within(receiver.movementDirection, core::kHalfTurn, core::kQuarterTurn);
        if (towardDefender && std::fabs(across) > 1.0f)
            speed *= 0.85f;
        Steer(work, g, g, std::min(speed, 1.0f), Within(g, defender.heading, Degrees(15)));
    } else {
        // The aim is at least 150 degrees off the receiver's run, almost straight against it. A
        // 0.2 blend at half speed avoids a sudden reversal.
        const Angle g = core::AngleBlend(heading, a, 0.2f);
        Steer(work, g, g, 0.5f, false);
    }
    BackpedalWhileTossed(defender, receiver);
}

void ManRouteRead(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    // Until the receiver's cut command is current there is no cut to read, so this borrows trail
    // or side mirror: a heading of 90 degrees trails, one of 30 mirrors. work.technique stays
    // unchanged, so the test is made afresh on the next call.
    if (receiver.script[0].Opcode() != kRouteCutCommand) {
        const Angle heading = Masked(receiver.movementDirection);
        if (core::AngleDistance(heading, 0) > Degrees(40) &&
            core::AngleDistance(heading, core::kHalfTurn) > Degrees(40))
            ManTrail(defender, receiver);
        else
            ManSideMirror(defender, receiver);
        return;
    }
    // The routeCut work is read only after the opcode check above has shown that the cut command
    // is the current one.
    const Angle route = Masked(receiver.work.routeCut.endHeading);
    const uint8_t kind = receiver.script[0].bytes[2];
    float bias = 0.0f;
    // One extra unit of depth for kinds 8 and 9 that end down field, and for a receiver less than
    // 3 units past the spot.
    if (((kind == 8 || kind == 9) && Within(route, kDownField, Degrees(40))) || receiver.position.y - SpotY() < 3.0f)
        bias = 1.0f;
    float lead = 10.0f;
    const Angle toReceiver =
        DirectionOf({receiver.position.x - defender.position.x, receiver.position.y - defender.position.y});
    // A cut ending in the direction from defender to receiver leads away from him, so he goes at
    // full speed with facing locked. Otherwise he holds 0.66, and when the cut comes back at him
    // by more than 120 degrees he looks 20 ticks ahead instead of 10.
    if (Within(route, toReceiver, Degrees(45))) {
        work.coverageSpeed = 1.0f;
        work.techniqueBytes[kManFacingLock] = 1;
    } else {
        work.coverageSpeed = 0.66f;
        work.techniqueBytes[kManFacingLock] = 0;
        if (core::AngleDistance(route, toReceiver) > Degrees(120))
            lead = 20.0f;
    }
    const Vec2 p = Ahead(receiver, lead);
    // Only half the depth gap is used, so during the cut he reacts more to the sideways break than
    // to depth.
    Vec2 aim{p.x - defender.position.x, (p.y - defender.position.y) / 2.0f + bias};
    ZeroSmallOffset(aim);
    ClampCoverOffset(defender, aim);
    const float total = static_cast<float>(RouteCutDuration(kind));
    const float left = RouteCutTimeLeft(receiver);
    // The blend weight follows the progress of the cut: with 20 in total and 15 left it is 0.25. A
    // duration of zero would divide by zero, so it counts as finished and the new aim gets full
    // weight.
    const float share = total > 0.0f ? std::clamp(1.0f - left / total, 0.0f, 1.0f) : 1.0f;
    work.moveHeading = core::AngleBlend(Masked(work.moveHeading), DirectionOf(aim), share);
    // When the receiver breaks back toward the line in front of him, he watches the receiver;
    // otherwise he looks where he runs.
    if (receiver.position.y < defender.position.y && Within(route, kFacingLine, Degrees(45)))
        work.facingHeading = toReceiver;
    else
        work.facingHeading = work.moveHeading;
}

// Closes on a receiver who has room. The special cases come first and return early; what remains
// is an intercept course to a point just behind the receiver.
void ManChase(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    const Angle toReceiver =
        DirectionOf({receiver.position.x - defender.position.x, receiver.position.y - defender.position.y});
    const Angle fromReceiver = Masked(toReceiver + core::kHalfTurn);
    const float apart = Distance(receiver, defender);
    // The receiver runs within 40 degrees of straight at him from 7 units or less. Charging would
    // let him run past, so the defender gives ground along the receiver's own direction at half
    // speed while facing him. A receiver standing 2.5 units or more past the spot is left to the
    // normal chase.
    const bool comingAtHim = Within(receiver.movementDirection, fromReceiver, Degrees(40)) && apart <= 7.0f &&
                             !(Standing(receiver) && receiver.position.y - SpotY() >= 2.5f);
    if (comingAtHim || receiver.script[0].Opcode() == 52) {
        Steer(work, receiver.movementDirection, toReceiver, 0.5f, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const bool backSwing = receiver.script[0].Opcode() == 51 && receiver.position.y < SpotY() &&
                           (receiver.playingPosition == 1 || receiver.playingPosition == 2) &&
                           std::fabs(receiver.position.x - ScrimBallSpot().x) <= 5.0f &&
                           defender.position.x > receiver.position.x;
    if (backSwing) {
        // He waits at zero speed, keeping his last move heading and turning only his facing toward
        // the receiver.
        Steer(work, work.moveHeading, toReceiver, 0.0f, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const core::SinCos along = core::AngleSinCos(Masked(receiver.movementDirection));
    // The target is one unit back along the receiver's path, so the defender arrives on his
    // trailing side rather than in front.
    Vec2 q{receiver.position.x - along.cos, receiver.position.y - along.sin};
    // A safety who shares this receiver with more than one helper aims 5 units deeper, staying
    // over the top.
    if (IsSafety(defender) && pending::SafetyHelpCount(receiver, nullptr) > 1)
        q.y += 5.0f;
    Vec2 aim{q.x - defender.position.x, q.y - defender.position.y};
    ZeroSmallOffset(aim);
    ClampCoverOffset(defender, aim);
    const float speedYards = kReferenceTopSpeed * (0.3f + 0.7f * defender.RatingOf(Rating::Speed) / 255.0f);
    Angle move = Masked(InterceptHeading({defender.position.x, defender.position.y}, speedYards,
                                         {defender.position.x + aim.x, defender.position.y + aim.y}, 0, receiver.speed,
                                         receiver.movementDirection, apart));
    // As in ManSideMirror, a course into the backfield is flattened to straight across, here after
    // the intercept heading is known.
    if (PlayTypeOffenseIs2or6() && receiver.position.y < SpotY() && move > core::kHalfTurn)
        move = move < kFacingLine ? core::kHalfTurn : 0;
    if (std::hypot(aim.x, aim.y) <= 2.0f) {
        Steer(work, move, toReceiver, 0.5f, false);
    } else {
        Steer(work, move, move, 1.0f, Within(move, defender.heading, Degrees(15)));
        // The earlier test has already handled most receivers coming at him. This catches those
        // between 40 and 45 degrees off, and the standing receiver it left out, and takes back the
        // full speed and lock just set.
        if (apart <= 5.5f && Within(receiver.movementDirection, fromReceiver, Degrees(45))) {
            work.coverageSpeed = 0.5f;
            work.techniqueBytes[kManFacingLock] = 0;
        }
    }
    BackpedalWhileTossed(defender, receiver);
}

void ManRunSupport(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    const Vec2 p = Ahead(receiver, 10.0f);
    Vec2 aim{p.x - defender.position.x, p.y - defender.position.y + 8.0f};
    ClampCoverOffset(defender, aim);
    const Angle move = DirectionOf(aim);
    const bool offence = defender.team == ScrimOffenseSide();
    const float gap = offence ? receiver.position.y - defender.position.y : defender.position.y - receiver.position.y;
    const Angle toDefender =
        DirectionOf({defender.position.x - receiver.position.x, defender.position.y - receiver.position.y});
    if (gap >= 0.5f && Within(receiver.heading, toDefender, core::kQuarterTurn))
        Steer(work, move, offence ? kDownField : kFacingLine, 0.66f, false);
    else
        Steer(work, move, move, 1.0f, Within(move, defender.heading, Degrees(15)));
}

// Passes on no depth offset, so he slides sideways in front of the blocker at quarter speed with
// his eyes on the line.
void ManBlockerMirror(FieldPlayer& defender, FieldPlayer& receiver)
{
    Vec2 aim{receiver.position.x - defender.position.x, 0.0f};
    ClampCoverOffset(defender, aim);
    Steer(defender.work.manCover, DirectionOf(aim), kFacingLine, 0.25f, false);
}

}  // namespace

// The share of the defender's own top speed that equals the other man's present speed, at most 1.
// With rating 255 and the other at 0.0886 it is 0.5. An exact zero on either side returns 0.25,
// which also prevents the division by zero; a slow but moving man can give less than 0.25.
float SpeedMatchFactor(const FieldPlayer& defender, const FieldPlayer& other)
{
    const float top = kReferenceTopSpeed * (0.3f + 0.7f * defender.RatingOf(Rating::Speed) / 255.0f);
    if (other.speed == 0.0f || top == 0.0f)
        return 0.25f;
    return std::clamp(other.speed / top, 0.0f, 1.0f);
}

// Picks the technique by a chain of tests in order of priority, the first match winning. The
// receiver comes first here but second in ManTechniqueRun; both are FieldPlayer references, so the
// compiler will not notice a swap.
void ManTechniqueSelect(FieldPlayer& receiver, FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    // A standing receiver's direction says little, so the present technique is kept and does not
    // flicker. Chase, hold and no technique at all are still decided anew.
    if (work.technique != kChase && work.technique != kHold && work.technique != kManTechniqueNone &&
        Standing(receiver))
        return;
    // A hold whose release flag is set stays with ManReactionDelay. Without the flag, the choice
    // goes on through the tests below.
    if (work.technique == kHold && work.techniqueBytes[kManReleaseFlag] != 0) {
        ManReactionDelay(work, defender, receiver);
        return;
    }
    if (IsRunPlay()) {
        work.technique = kRunSupport;
        return;
    }
    // A receiver whose script blocks before any route leg is treated as a blocker; if the route
    // leg comes first, this does not apply.
    if (HasBefore(receiver, kBlockCommand, kRouteLegCommand)) {
        work.technique = kBlockerMirror;
        return;
    }
    if (IsSafety(defender) && pending::SafetyHelpCount(receiver, nullptr) > 1 &&
        Within(receiver.movementDirection, defender.movementDirection, Degrees(30)) &&
        Within(receiver.heading, defender.heading, Degrees(30))) {
        work.technique = std::fabs(defender.position.x - receiver.position.x) < 7.0f ? kSafetyBracket : kChase;
        return;
    }
    // The cut has just begun, as elapsed is still 0, so the defender's reaction delay is started
    // instead of a new technique. A chasing defender skips this.
    if (receiver.script[0].Opcode() == kRouteCutCommand && receiver.work.routeCut.elapsed == 0 &&
        work.technique != kChase) {
        ManReactionDelay(work, defender, receiver);
        return;
    }
    const float spotY = SpotY();
    // Close techniques apply within 5.5 units, and also to a defender at most 4 units past the
    // spot while the receiver is no more than 1 unit behind it, however far apart they are
    // sideways.
    if (Distance(receiver, defender) <= 5.5f ||
        (defender.position.y - spotY <= 4.0f && receiver.position.y >= spotY - 1.0f)) {
        // Across means more than 55 degrees from both straight down field and straight back. A
        // heading of 20 degrees is 70 from down field and mirrors; one of 50 is only 40 away and
        // trails.
        const bool across = !Standing(receiver) &&
                            core::AngleDistance(Masked(receiver.movementDirection), kDownField) > Degrees(55) &&
                            core::AngleDistance(Masked(receiver.movementDirection), kFacingLine) > Degrees(55);
        work.technique = across ? kSideMirror : kTrail;
        return;
    }
    work.technique = kChase;
}

void ManTechniqueRun(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    switch (work.technique) {
    case kTrail:
        ManTrail(defender, receiver);
        break;
    case kSideMirror:
        ManSideMirror(defender, receiver);
        break;
    case kRouteRead:
        ManRouteRead(defender, receiver);
        break;
    case kChase:
        ManChase(defender, receiver);
        break;
    case kRunSupport:
        ManRunSupport(defender, receiver);
        break;
    case kBlockerMirror:
        ManBlockerMirror(defender, receiver);
        break;
    case kHold:
        // Carries on as he was: same direction, body heading and speed, with the facing lock
        // released.
        Steer(work, defender.movementDirection, defender.heading, work.coverageSpeed, false);
        break;
    default:
        break;
    }
}

// Sets only the depth part of the aim, but ZeroSmallOffset at the end looks at the whole vector,
// so the caller must initialise x as well. With the receiver predicted at 20 and the defender at
// 12, underneath coverage gives 6 and normal coverage 12, or 17 with the wide receiver's extra 5.
void ManCushion(FieldPlayer& receiver, FieldPlayer& defender, Vec2* aim, Vec2 predicted, bool flag)
{
    if (aim == nullptr)
        return;
    if ((defender.script[0].bytes[2] & kManUnderneathBit) != 0) {
        aim->y = predicted.y - defender.position.y - 2.0f;
    } else {
        aim->y = predicted.y - defender.position.y + 4.0f;
        if (receiver.playingPosition == kWideReceiver && (pending::CoverageMode() == 1 || flag))
            aim->y += 5.0f;
        // The play kind alone counts here, whatever its variant, unlike in IsRunPlay.
        if (static_cast<int32_t>(CurrentPlayKind()) == kRunPlayKind && ReceiverBracketed(defender, receiver))
            aim->y += 10.0f;
    }
    ZeroSmallOffset(*aim);
}

// Keeps a defender at depth 56.5 or beyond from running on over the end line. It corrects headings
// and speed already chosen, so it has to follow the technique.
void ManEndLineLimit(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    if (defender.position.y < 56.5f || !Within(work.moveHeading, kDownField, core::kQuarterTurn) ||
        !(work.coverageSpeed > 0.0f))
        return;
    if (Within(work.facingHeading, kDownField, core::kQuarterTurn)) {
        if (const BallRecord* ball = CurrentBall())
            work.facingHeading =
                DirectionOf({ball->position.x - defender.position.x, ball->position.y - defender.position.y});
    }
    // Only the sideways part of the run survives: heading 60 degrees at speed 1 becomes heading 0
    // at 0.5. Within 5 degrees of straight down field hardly any sideways part is left, so he
    // stops.
    if (core::AngleDistance(Masked(work.moveHeading), kDownField) > Degrees(5)) {
        work.coverageSpeed *= std::fabs(core::AngleCos(Masked(work.moveHeading)));
        work.moveHeading = Masked(work.moveHeading) <= kDownField ? 0 : core::kHalfTurn;
    } else {
        work.coverageSpeed = 0.0f;
    }
    // The headings have just changed, so a lock chosen for the old ones no longer fits.
    if (work.techniqueBytes[kManFacingLock] == 1)
        work.techniqueBytes[kManFacingLock] = 0;
}

// Scores the offence's pass targets and returns the best one, or null when there is no target info
// or nobody qualifies. Receivers in an engagement, on opcodes 10, 11 or 32, or more than 20 units
// away sideways are passed over.
FieldPlayer* ManFreeTarget(FieldPlayer& defender)
{
    const PassTargetInfo* targets = GetPassTargetInfo();
    if (targets == nullptr)
        return nullptr;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    const float spotY = SpotY();
    FieldPlayer* best = nullptr;
    // Scores may be negative, as for a receiver behind the spot, so the start lies far below them:
    // 5 behind and 10 across gives -25 and can still win.
    float bestScore = -1000.0f;
    for (size_t slot = 0; slot < targets->receivers.size() && slot < targets->count; ++slot) {
        const uint8_t index = targets->receivers[slot];
        FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(offence, index) : nullptr;
        if (receiver == nullptr || receiver->engagement.state != 0)
            continue;
        const uint8_t opcode = receiver->script[0].Opcode();
        if (opcode == 10 || opcode == 11 || opcode == 32 ||
            std::fabs(receiver->position.x - defender.position.x) > 20.0f)
            continue;
        int32_t covering = 0;
        for (uint8_t d = 0; d < kPlayersPerSide; ++d) {
            const FieldPlayer* mate = PlayerRecordAt(defender.team, d);
            if (mate == nullptr || mate == &defender)
                continue;
            for (size_t at = 0; at < mate->script.size(); ++at) {
                const AssignmentCommand& command = mate->script[at];
                if (command.Empty())
                    break;
                if (command.Opcode() != kManCommand)
                    continue;
                // A teammate already running his man command has the receiver's handle in his work
                // area. If the command waits later in the script, the work area belongs to another
                // command, so the slot number in the command is compared instead; it counts from
                // 1.
                const bool names =
                    at == 0 ? mate->work.manCover.receiver == receiver->Handle() : command.bytes[1] == slot + 1;
                covering += names ? 1 : 0;
                // Only a teammate's first man command counts, so he adds at most one to the total.
                break;
            }
        }
        // Two other defenders are enough; one still leaves the receiver open to be chosen.
        if (covering >= 2)
            continue;
        // Depth weighs three times as much as sideways distance: 12 deep and 6 across scores 30,
        // ahead of 8 deep straight in front with 24. On a tie the earlier slot stays.
        const float score =
            (receiver->position.y - spotY) * 3.0f - std::fabs(receiver->position.x - defender.position.x);
        if (score > bestScore) {
            bestScore = score;
            best = receiver;
        }
    }
    return best;
}

}  // namespace match
