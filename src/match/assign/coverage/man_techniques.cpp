// The man defender's techniques: which one fits how his receiver runs, and where each sends him, with the cushion
// he keeps, the end-line limit and the choice of a free receiver when his own is gone.
#include "core/math/angle.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace match {
namespace {

using core::Angle;

constexpr float kSpeedFraction = 5.6422014f;
constexpr float kReferenceTopSpeed = 0.17723578f;
constexpr float kStandingSpeed = 0.0260163f;
// Angles are measured from +x, so a quarter turn is +y, away from the line for the defence, and
// three quarters points back at the line.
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

using core::AngleFromDegrees;
using core::AngleReduced;

Angle DirectionOf(Vec2 v)
{
    return AngleReduced(core::AngleAtan2(v.y, v.x));
}

bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(AngleReduced(a), AngleReduced(b)) <= slack;
}

/// a turned toward b by at most the step.
Angle TurnToward(Angle from, Angle to, Angle step)
{
    // The signed difference takes the short way round. From 20 to 350 degrees it is 330, folded to
    // -30; with a step of 10 the result is 10 degrees, not 30.
    Angle apart = AngleReduced(to - from);
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    return AngleReduced(from + std::clamp(apart, -step, step));
}

float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

bool Standing(const FieldEntity& person)
{
    // A slight drift still counts as standing, so this is not a test for speed zero;
    // SpeedMatchFactor makes that one itself.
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
        return AngleReduced(receiver.request.direction);
    return AngleReduced(receiver.movementDirection);
}

bool HasBefore(const FieldPlayer& player, uint8_t first, uint8_t second)
{
    // The first empty slot ends the scan, so commands behind a gap are not seen. Finding neither
    // opcode gives false.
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

void Steer(ManCoverWork& work, Angle move, Angle facing, float speed, bool lock)
{
    // Writes the four steering outputs together, so that no speed or facing lock from an earlier
    // technique survives. Code that adjusts one of them has to run after this call.
    work.moveHeading = AngleReduced(move);
    work.facingHeading = AngleReduced(facing);
    work.coverageSpeed = speed;
    work.techniqueBytes[kManFacingLock] = lock ? 1 : 0;
}

/// Facing the way he moves, unless he already faces the line.
Angle TrailFacing(const FieldPlayer& defender, Angle move)
{
    // A heading of 250 is 20 degrees off the line direction and keeps him facing the line; one of
    // 200 is 70 off and turns him the way he moves.
    return core::AngleDistance(AngleReduced(defender.heading), kFacingLine) >= AngleFromDegrees(30) ? move
                                                                                                    : kFacingLine;
}

Vec2 Ahead(const FieldPlayer& player, float ticks)
{
    Vec2 point{player.position.x, player.position.y};
    PredictPlayerPosition(player, point, ticks);
    return point;
}

// Aims at where the receiver will be in 10 ticks, shifted by the cushion in depth and by the
// leverage side across, then follows the receiver's own heading and bends it only a little toward
// that aim. Copying the heading keeps him running with his man instead of cutting at a point that
// moves every tick.
void ManTrail(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    const Vec2 p = Ahead(receiver, 10.0f);
    Vec2 aim{};
    ManCushion(receiver, defender, &aim, p, work.technique == kSafetyBracket);
    // The cushion gives the offset's depth; the lateral rule takes the predicted point and gives its x.
    Vec2 offset = aim;
    CoverLateralOffset(defender, receiver, p, offset);
    ClampCoverOffset(defender, offset);
    const Angle a = DirectionOf(offset);
    const Angle heading = ReceiverHeading(receiver);
    const float match = SpeedMatchFactor(defender, receiver);
    // The wanted spot lies behind the receiver's run, so turning for it would send him against the
    // play. He runs along at 0.3 less than the matching speed and lets the receiver come up: a
    // match of 0.8 becomes 0.5, and one of 0.2 stops at 0.
    if (core::AngleDistance(a, heading) >= core::kQuarterTurn && receiver.CurrentAnimId() != kReceiverTurnAnim) {
        const Angle toP = DirectionOf({p.x - defender.position.x, p.y - defender.position.y});
        const Angle move = std::fabs(offset.x) > 1.0f ? core::AngleBlend(heading, toP, 0.35f) : heading;
        Steer(work, move, TrailFacing(defender, move), std::max(match - 0.3f, 0.0f), false);
        return;
    }
    Angle move = heading;
    // Within 10 degrees the aim is taken as it is. Beyond that he bends at most 10 degrees:
    // heading 90 and aim 130 give 100. With the receiver wide of the sideline lane and less than
    // 10 yards past the spot, the heading is not bent at all.
    if (Within(a, heading, AngleFromDegrees(10)))
        move = a;
    else if (!(receiver.position.y - SpotY() < 10.0f && std::fabs(receiver.position.x) > kSidelineLane))
        move = TurnToward(heading, a, AngleFromDegrees(10));
    float speed = match;
    const float depthGap = receiver.position.y - defender.position.y;
    // A receiver more than 1.5 yards deeper calls for full speed whatever he runs himself. One the
    // same distance short of the defender does so only when standing.
    if (std::fabs(depthGap) > 1.5f && (depthGap > 0.0f || Standing(receiver)))
        speed = 1.0f;
    const float near = std::hypot(p.x - defender.position.x, p.y - defender.position.y);
    const bool comingBack = Within(receiver.movementDirection, kFacingLine, core::kQuarterTurn) && depthGap > 1.0f;
    const bool goingDeep = Within(receiver.movementDirection, kDownField, core::kQuarterTurn) && depthGap < -1.0f;
    // Both cases mean that the receiver is closing on the defender in depth. Close to the
    // predicted point, 15 percent off the speed keeps him from running past.
    if (near <= 2.0f && (comingBack || goingDeep))
        speed *= 0.85f;
    // The facing is locked only when the new direction is within 15 degrees of how he already
    // moves, so a real change of direction leaves him free to turn.
    Steer(work, move, TrailFacing(defender, move), std::min(speed, 1.0f),
          Within(move, defender.movementDirection, AngleFromDegrees(15)));
}

/// A backpedal down the field while the ball is being tossed back or the receiver plays the ball.
void BackpedalWhileTossed(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    // Replaces the two headings and leaves speed and lock alone, so it has to come after the
    // technique has steered.
    if (BallStateNumber(CurrentBall()) == static_cast<int32_t>(BallState::LooseToss) ||
        receiver.script[0].Opcode() == kBallReactCommand) {
        work.moveHeading = kDownField;
        work.facingHeading = kFacingLine;
    }
}

void ManSideMirror(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    Vec2 p = Ahead(receiver, 10.0f);
    const bool backfieldToss = PlayTypeOffenseIs2or6() && receiver.position.y < SpotY();
    // Taking the defender's own depth removes the depth part of the aim, so that he slides across
    // instead of being drawn into the backfield.
    if (backfieldToss)
        p.y = defender.position.y;
    const Vec2 toP{p.x - defender.position.x, p.y - defender.position.y};
    Vec2 offset = toP;
    CoverDepthOffset(p, defender, receiver, offset);
    CoverMirrorX(p.x, defender, receiver, offset);
    ClampCoverOffset(defender, offset);
    CoverSteering turn{};
    const Vec2 toReceiver{receiver.position.x - defender.position.x, receiver.position.y - defender.position.y};
    // A turn-and-run settles the steering by itself, and the mirror rules below are skipped.
    if (CoverTurnAndRun(offset, toReceiver, turn, defender, receiver, toP)) {
        Steer(work, turn.wanted, turn.target, turn.speed, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const Angle a = DirectionOf(offset);
    Angle heading = ReceiverHeading(receiver);
    // Up to 150 degrees between aim and receiver heading he runs with the receiver. Nearly
    // opposite directions take the branch at the end, which blends the two at half speed instead
    // of reversing at full pace.
    if (core::AngleDistance(a, heading) < AngleFromDegrees(150) || receiver.CurrentAnimId() == kReceiverTurnAnim) {
        // A heading that points back toward the line is flattened to straight across: 200 degrees
        // becomes 180 and 300 becomes 0.
        if (backfieldToss && heading > core::kHalfTurn)
            heading = heading <= kFacingLine ? core::kHalfTurn : 0;
        Angle g = a;
        if (!Within(a, heading, AngleFromDegrees(10))) {
            // Six yards or more past the spot the bend is held to 10 degrees. Nearer the line it
            // may be 20, and a receiver already wide and running on outward is followed on the
            // unlimited aim.
            if (receiver.position.y - SpotY() >= 6.0f) {
                g = TurnToward(heading, a, AngleFromDegrees(10));
            } else {
                const bool outsideRight =
                    Within(receiver.movementDirection, 0, AngleFromDegrees(25)) && receiver.position.x > 11.6667f;
                const bool outsideLeft = Within(receiver.movementDirection, core::kHalfTurn, AngleFromDegrees(25)) &&
                                         receiver.position.x < -11.6667f;
                g = outsideRight || outsideLeft ? a : TurnToward(heading, a, AngleFromDegrees(20));
            }
        }
        float speed = std::fabs(p.x - defender.position.x) > 1.5f ? 1.0f : SpeedMatchFactor(defender, receiver);
        const float across = receiver.position.x - defender.position.x;
        // Equal truth values mean closing: a receiver on the +x side moving toward -x gives true
        // and true, one on the -x side moving toward +x gives false and false. He then eases off
        // by 15 percent while more than a yard apart.
        const bool towardDefender =
            (across > 0.0f) == Within(receiver.movementDirection, core::kHalfTurn, core::kQuarterTurn);
        if (towardDefender && std::fabs(across) > 1.0f)
            speed *= 0.85f;
        Steer(work, g, g, std::min(speed, 1.0f), Within(g, defender.movementDirection, AngleFromDegrees(15)));
    } else {
        const Angle g = core::AngleBlend(heading, a, 0.2f);
        Steer(work, g, g, 0.5f, false);
    }
    BackpedalWhileTossed(defender, receiver);
}

void ManRouteRead(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    // The cut's work data below is read only while the cut is the front command. Otherwise the
    // direction picks the technique: 90 degrees is more than 40 off both sides and trails, while
    // 30 degrees mirrors.
    if (receiver.script[0].Opcode() != kRouteCutCommand) {
        const Angle heading = AngleReduced(receiver.movementDirection);
        if (core::AngleDistance(heading, 0) > AngleFromDegrees(40) &&
            core::AngleDistance(heading, core::kHalfTurn) > AngleFromDegrees(40))
            ManTrail(defender, receiver);
        else
            ManSideMirror(defender, receiver);
        return;
    }
    const Angle route = AngleReduced(receiver.work.routeCut.endHeading);
    const uint8_t kind = receiver.script[0].bytes[2];
    float bias = 0.0f;
    if (((kind == 8 || kind == 9) && Within(route, kDownField, AngleFromDegrees(40))) ||
        receiver.position.y - SpotY() < 3.0f)
        bias = 1.0f;
    float lead = 10.0f;
    const Angle toReceiver =
        DirectionOf({receiver.position.x - defender.position.x, receiver.position.y - defender.position.y});
    // A cut that leaves away from the defender needs full speed at once. Other cuts are met at
    // 0.66, and one that turns back at him by more than 120 degrees is predicted 20 ticks ahead
    // instead of 10.
    if (Within(route, toReceiver, AngleFromDegrees(45))) {
        work.coverageSpeed = 1.0f;
        work.techniqueBytes[kManFacingLock] = 1;
    } else {
        work.coverageSpeed = 0.66f;
        work.techniqueBytes[kManFacingLock] = 0;
        if (core::AngleDistance(route, toReceiver) > AngleFromDegrees(120))
            lead = 20.0f;
    }
    const Vec2 p = Ahead(receiver, lead);
    // Half the depth gap is enough while the cut is still running: 6 yards of depth gives 3, plus
    // the bias of 0 or 1.
    Vec2 aim{p.x - defender.position.x, (p.y - defender.position.y) / 2.0f + bias};
    ZeroSmallOffset(aim);
    ClampCoverOffset(defender, aim);
    const float total = static_cast<float>(RouteCutDuration(kind));
    const float left = RouteCutTimeLeft(receiver);
    // The share of the cut already run. With 20 in all and 15 left it is 0.25, so he commits
    // slowly at first; a cut without duration gives 1, the new direction straight away.
    const float share = total > 0.0f ? std::clamp(1.0f - left / total, 0.0f, 1.0f) : 1.0f;
    // Starts from the heading already in the state, so the turn builds up from call to call and
    // depends on what the previous call left there.
    work.moveHeading = core::AngleBlend(AngleReduced(work.moveHeading), DirectionOf(aim), share);
    // On a route coming back to the line in front of him he watches the receiver rather than the
    // way he runs.
    if (receiver.position.y < defender.position.y && Within(route, kFacingLine, AngleFromDegrees(45)))
        work.facingHeading = toReceiver;
    else
        work.facingHeading = work.moveHeading;
}

/// A wide receiver behind the line who stutters across before his route: two 1-yard legs at 30 degrees and a leg
/// straight across toward -x, or the mirror toward +x. The chase then follows his heading instead of the route.
bool StutterRead(const FieldPlayer& receiver)
{
    constexpr size_t kStutterLegs = 3;
    if (receiver.playingPosition != kWideReceiver || receiver.position.y >= SpotY())
        return false;
    // The byte counts 128 steps to a full turn: 32 shifted by 17 is 4194304, a quarter turn.
    const auto legAngle = [&](size_t i) { return static_cast<Angle>(receiver.script[i].bytes[2]) << 17; };
    const auto isLeg = [&](size_t i) {
        return i < kPlayerScriptSlots && receiver.script[i].Opcode() == kRouteLegCommand;
    };
    for (size_t i = 0; i < kStutterLegs; ++i)
        if (!isLeg(i))
            return false;
    // The pattern may start at the first leg that is less than 80 degrees off straight down the
    // field; with no such leg, k stays 0. A start at leg 1 or 2 reaches past the three slots
    // checked so far, hence the further test below.
    size_t k = 0;
    for (size_t i = 0; i < kStutterLegs; ++i)
        if (core::AngleDistance(legAngle(i), kDownField) < AngleFromDegrees(80)) {
            k = i;
            break;
        }
    if (!isLeg(k + 1) || !isLeg(k + 2))
        return false;
    // The length sits above the low three bits, so bytes 8 to 15 all read as 1 yard.
    const auto oneYard = [&](size_t i) { return (receiver.script[i].bytes[1] >> 3) == 1; };
    // One step of the angle byte is 2.8125 degrees and cannot hit 30 exactly: byte 11 gives 30.9.
    // The 3 degrees of slack let the nearest bytes match.
    const auto legsOf = [&](float first, float third) {
        return oneYard(k) && oneYard(k + 1) && Within(legAngle(k), AngleFromDegrees(first), AngleFromDegrees(3)) &&
               Within(legAngle(k + 1), AngleFromDegrees(first), AngleFromDegrees(3)) &&
               Within(legAngle(k + 2), AngleFromDegrees(third), AngleFromDegrees(3));
    };
    const Angle heading = receiver.movementDirection;
    if (Within(heading, core::kHalfTurn, AngleFromDegrees(5)))
        return legsOf(30, 0);
    if (Within(heading, 0, AngleFromDegrees(5)))
        return legsOf(150, 180);
    return false;
}

// Used when the receiver has room: he steers for an intercept with a point just behind the
// receiver. The special cases come first and each returns, because the intercept would make him
// charge a man who is coming at him or still stuttering.
void ManChase(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    const Angle toReceiver =
        DirectionOf({receiver.position.x - defender.position.x, receiver.position.y - defender.position.y});
    const Angle fromReceiver = AngleReduced(toReceiver + core::kHalfTurn);
    const float apart = Distance(receiver, defender);
    // Moving within 40 degrees of the line to the defender, at 7 yards or less. A standing
    // receiver 2.5 yards or more from the spot in depth is left out, since his movement direction
    // tells nothing about where he will go.
    const bool comingAtHim = Within(receiver.movementDirection, fromReceiver, AngleFromDegrees(40)) && apart <= 7.0f &&
                             !(Standing(receiver) && std::fabs(receiver.position.y - SpotY()) >= 2.5f);
    if (StutterRead(receiver) || comingAtHim || receiver.script[0].Opcode() == 52) {
        // Taking the receiver's own direction at half speed gives ground in front of him while
        // still facing him.
        Steer(work, receiver.movementDirection, toReceiver, 0.5f, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const bool backSwing = receiver.script[0].Opcode() == 51 && receiver.position.y < SpotY() &&
                           (receiver.playingPosition == 1 || receiver.playingPosition == 2) &&
                           std::fabs(receiver.position.x - ScrimBallSpot().x) <= 5.0f &&
                           defender.position.x > receiver.position.x;
    if (backSwing) {
        // Speed 0 holds him in place with his eyes on the back, and the old move heading is kept.
        Steer(work, work.moveHeading, toReceiver, 0.0f, false);
        BackpedalWhileTossed(defender, receiver);
        return;
    }
    const core::SinCos along = core::AngleSinCos(AngleReduced(receiver.movementDirection));
    // One yard behind the receiver along his path: at (5, 10) and moving at 90 degrees the point
    // is (5, 9). Running for it brings him in behind the man rather than across his front.
    Vec2 q{receiver.position.x - along.cos, receiver.position.y - along.sin};
    // A safety who is not the only one covering the man stays 5 yards deeper than that, so the two
    // do not chase the same point.
    if (IsSafety(defender) && CountDefendersCovering(&receiver, nullptr) > 1)
        q.y += 5.0f;
    Vec2 aim{q.x - defender.position.x, q.y - defender.position.y};
    ZeroSmallOffset(aim);
    ClampCoverOffset(defender, aim);
    // The rating scales his top speed from 30 to 100 percent of the reference: 0 gives about 0.053
    // and 255 gives 0.177.
    const float speedYards = kReferenceTopSpeed * (0.3f + 0.7f * defender.RatingOf(Rating::Speed) / 255.0f);
    Angle move = AngleReduced(InterceptHeading({defender.position.x, defender.position.y}, speedYards,
                                               {defender.position.x + aim.x, defender.position.y + aim.y}, 0,
                                               receiver.speed, receiver.movementDirection, apart));
    if (PlayTypeOffenseIs2or6() && receiver.position.y < SpotY() && move > core::kHalfTurn)
        move = move < kFacingLine ? core::kHalfTurn : 0;
    if (std::hypot(aim.x, aim.y) <= 2.0f) {
        Steer(work, move, toReceiver, 0.5f, false);
    } else {
        Steer(work, move, move, 1.0f, Within(move, defender.heading, AngleFromDegrees(15)));
        // A receiver turning in at close range takes back part of the steering just set: half
        // speed and no lock, so that he can still react. It has to follow the Steer call.
        if (apart <= 5.5f && Within(receiver.movementDirection, fromReceiver, AngleFromDegrees(45))) {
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
    // Aims 8 yards deeper than the predicted point, which keeps him on the deep side of the
    // receiver.
    Vec2 aim{p.x - defender.position.x, p.y - defender.position.y + 8.0f};
    ClampCoverOffset(defender, aim);
    const Angle move = DirectionOf(aim);
    const bool offence = defender.team == ScrimOffenseSide();
    const float gap = offence ? receiver.position.y - defender.position.y : defender.position.y - receiver.position.y;
    const Angle toDefender =
        DirectionOf({defender.position.x - receiver.position.x, defender.position.y - receiver.position.y});
    // With half a yard or more of depth between them and the receiver headed toward him, he keeps
    // his front to the play at 0.66. Otherwise he turns and runs at full speed. The gap is signed
    // by team, because the same code serves a player on the offence.
    if (gap >= 0.5f && Within(receiver.heading, toDefender, core::kQuarterTurn))
        Steer(work, move, offence ? kDownField : kFacingLine, 0.66f, false);
    else
        Steer(work, move, move, 1.0f, Within(move, defender.heading, AngleFromDegrees(15)));
}

void ManBlockerMirror(FieldPlayer& defender, FieldPlayer& receiver)
{
    // No depth at all in the aim: he only slides across level with the blocker, slowly and facing
    // the line.
    Vec2 aim{receiver.position.x - defender.position.x, 0.0f};
    ClampCoverOffset(defender, aim);
    Steer(defender.work.manCover, DirectionOf(aim), kFacingLine, 0.25f, false);
}

}  // namespace

float SpeedMatchFactor(const FieldPlayer& defender, const FieldPlayer& other)
{
    const float top = kReferenceTopSpeed * (0.3f + 0.7f * defender.RatingOf(Rating::Speed) / 255.0f);
    // The fallback of 0.25 keeps a defender moving when his man stands quite still, where the
    // ratio would be 0.
    if (other.speed == 0.0f || top == 0.0f)
        return 0.25f;
    return std::clamp(other.speed / top, 0.0f, 1.0f);
}

// Works as a ladder in which the first rule that fits returns, so the order is the priority. Two
// rungs choose nothing themselves and leave it to ManReactionDelay. ManTechniqueRun then acts on
// the stored value.
void ManTechniqueSelect(FieldPlayer& receiver, FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    // A receiver who stops does not change the technique, since his direction is no guide then.
    // Chase, hold and the initial value are still chosen anew, or a defender could stay in them
    // for as long as the man stands.
    if (work.technique != kChase && work.technique != kHold && work.technique != kManTechniqueNone &&
        Standing(receiver))
        return;
    if (work.technique == kHold && work.techniqueBytes[kManReleaseFlag] != 0) {
        ManReactionDelay(work, defender, receiver);
        return;
    }
    if (IsRunPlay()) {
        work.technique = kRunSupport;
        return;
    }
    if (HasBefore(receiver, kBlockCommand, kRouteLegCommand)) {
        work.technique = kBlockerMirror;
        return;
    }
    // The double-cover rule holds only while safety and receiver move and face alike to within 30
    // degrees. Six yards across gives the bracket, seven gives the chase.
    if (IsSafety(defender) && CountDefendersCovering(&receiver, nullptr) > 1 &&
        Within(receiver.movementDirection, defender.movementDirection, AngleFromDegrees(30)) &&
        Within(receiver.heading, defender.heading, AngleFromDegrees(30))) {
        work.technique = std::fabs(defender.position.x - receiver.position.x) < 7.0f ? kSafetyBracket : kChase;
        return;
    }
    // An elapsed of 0 picks out the start of the cut, so the reaction is set up then and not
    // throughout the cut. A chasing defender goes on to the distance rules.
    if (receiver.script[0].Opcode() == kRouteCutCommand && receiver.work.routeCut.elapsed == 0 &&
        work.technique != kChase) {
        ManReactionDelay(work, defender, receiver);
        return;
    }
    const float spotY = SpotY();
    // Beyond 5.5 yards the close techniques still apply while the defender is at most 4 yards past
    // the spot and the receiver no more than a yard behind it, as at the start of a play.
    if (Distance(receiver, defender) <= 5.5f ||
        (defender.position.y - spotY <= 4.0f && receiver.position.y >= spotY - 1.0f)) {
        // More than 55 degrees from both field directions: 30 degrees is 60 off down field and
        // counts as across, while 60 degrees is 30 off and trails.
        const bool across =
            !Standing(receiver) &&
            core::AngleDistance(AngleReduced(receiver.movementDirection), kDownField) > AngleFromDegrees(55) &&
            core::AngleDistance(AngleReduced(receiver.movementDirection), kFacingLine) > AngleFromDegrees(55);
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
        // Feeds back his present direction, heading and speed, so he simply carries on, but drops
        // the lock.
        Steer(work, defender.movementDirection, defender.heading, work.coverageSpeed, false);
        break;
    default:
        break;
    }
}

void ManCushion(FieldPlayer& receiver, FieldPlayer& defender, Vec2* aim, Vec2 predicted, bool flag)
{
    if (aim == nullptr)
        return;
    // Underneath aims 2 yards short of the predicted point, otherwise 4 yards beyond it. With the
    // point at 20 and the defender at 22 that is -4 or +2, and the wide receiver rule makes the
    // latter +7.
    if ((defender.script[0].bytes[2] & kManUnderneathBit) != 0) {
        aim->y = predicted.y - defender.position.y - 2.0f;
    } else {
        aim->y = predicted.y - defender.position.y + 4.0f;
        if (receiver.playingPosition == kWideReceiver && (CoverageMode() == 1 || flag))
            aim->y += 5.0f;
        // With another defender bracketing the man, this one may play 10 yards deeper still. The
        // rule does not apply underneath.
        if (static_cast<int32_t>(CurrentPlayKind()) == kRunPlayKind && ReceiverBracketed(defender, receiver))
            aim->y += 10.0f;
    }
    ZeroSmallOffset(*aim);
}

void ManEndLineLimit(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    // Applies from 56.5 yards on, and only to a defender still moving down the field; one coming
    // back or at rest is left alone.
    if (defender.position.y < 56.5f || !Within(work.moveHeading, kDownField, core::kQuarterTurn) ||
        !(work.coverageSpeed > 0.0f))
        return;
    if (Within(work.facingHeading, kDownField, core::kQuarterTurn)) {
        // A defender looking at the end line has the play behind him, so he is turned to the ball.
        // Without a current ball the facing stays.
        if (const BallRecord* ball = CurrentBall())
            work.facingHeading =
                DirectionOf({ball->position.x - defender.position.x, ball->position.y - defender.position.y});
    }
    if (core::AngleDistance(AngleReduced(work.moveHeading), kDownField) > AngleFromDegrees(5)) {
        // Keeps just the part of the speed that runs across: 0.8 at 60 degrees becomes 0.4 at 0
        // degrees. The speed has to be scaled first, because the next line overwrites the heading
        // it is taken from.
        work.coverageSpeed *= std::fabs(core::AngleCos(AngleReduced(work.moveHeading)));
        work.moveHeading = AngleReduced(work.moveHeading) <= kDownField ? 0 : core::kHalfTurn;
    } else {
        work.coverageSpeed = 0.0f;
    }
    // The direction has just been changed here, so a lock taken for the old one must not hold.
    if (work.techniqueBytes[kManFacingLock] == 1)
        work.techniqueBytes[kManFacingLock] = 0;
}

FieldPlayer* ManFreeTarget(FieldPlayer& defender)
{
    const PassTargetInfo* targets = GetPassTargetInfo();
    if (targets == nullptr)
        return nullptr;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    const float spotY = SpotY();
    FieldPlayer* best = nullptr;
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
            // Each teammate counts at most once, by his first man command. The front one is
            // compared by the handle in his work state, which follows switches.
            for (size_t at = 0; at < mate->script.size(); ++at) {
                const AssignmentCommand& command = mate->script[at];
                if (command.Empty())
                    break;
                if (command.Opcode() != kManCommand)
                    continue;
                // Further back, the command names its man by number across the field.
                const bool names = at == 0 ? mate->work.manCover.receiver == receiver->Handle()
                                           : ReceiverNumbered(command.bytes[1]) == receiver;
                covering += names ? 1 : 0;
                break;
            }
        }
        if (covering >= 2)
            continue;
        // A yard of depth weighs as much as three across: 10 deep and 6 away scores 24, 5 deep and
        // 1 away scores 14. On equal scores the earlier slot keeps its place, because the test
        // below is strict.
        const float score =
            (receiver->position.y - spotY) * 3.0f - std::fabs(receiver->position.x - defender.position.x);
        if (score > bestScore) {
            bestScore = score;
            best = receiver;
        }
    }
    return best;
}

// ---- Presses at the line, double coverage and switches.

namespace {

constexpr uint8_t kOptionLeg = 90;
constexpr uint8_t kMoveLeg = 3;
constexpr uint8_t kBracketCommand = 41;
constexpr uint8_t kInsideBit = 0x1;

bool IsLeg(uint8_t opcode)
{
    return opcode == kRouteLegCommand || opcode == kOptionLeg || opcode == kMoveLeg;
}

/// The receiver's heading for the press, folded into 0..180 degrees.
Angle FoldedHeading(Angle heading)
{
    heading = AngleReduced(heading);
    // Opposite directions fold together, 270 to 90 and 210 to 30, so a receiver aimed straight at
    // the defender reads the same as one aimed straight up the field.
    return heading > core::kHalfTurn ? AngleReduced(heading - core::kHalfTurn) : heading;
}

/// A receiver on a leg near its end whose next leg runs up the field, or who cuts next: the press gives way to him.
bool LegTurnsUpField(const FieldPlayer& receiver)
{
    // Comes first because the leg target below has meaning only while a leg is the front command.
    if (!IsLeg(receiver.script[0].Opcode()))
        return false;
    const auto& leg = receiver.work.routeLeg.leg;
    // More than 5 yards from the leg's end, the turn is too far off to matter to the press.
    if (std::hypot(leg.target[0] - receiver.position.x, leg.target[1] - receiver.position.y) > 5.0f)
        return false;
    const AssignmentCommand& next = receiver.script[1];
    if (next.Opcode() == kRouteCutCommand)
        return true;
    return IsLeg(next.Opcode()) && Within(static_cast<Angle>(next.bytes[2]) << 17, kDownField, AngleFromDegrees(30));
}

FieldPlayer* PressReceiver(const FieldPlayer& defender)
{
    return AsPlayer(EntityFromHandle(defender.work.manCover.receiver));
}

}  // namespace

// The outer press: he gives ground with his front to the line while judging where the receiver
// will release. It either runs on, ends with 0, or passes over to level 2 by rewriting the press
// level and still returning 1.
uint8_t PressJam1(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    FieldPlayer* receiver = PressReceiver(defender);
    if (receiver == nullptr)
        return 0;
    const Vec2 d{receiver->position.x - defender.position.x, receiver->position.y - defender.position.y};
    const float inFront = -d.y;  // toward the line is -y for the defence
    // Also ends the press when the receiver is level or already past, since the distance is
    // negative then.
    if (inFront < 2.5f)
        return 0;
    const Angle toDefender = DirectionOf({-d.x, -d.y});
    // A receiver moving off to the side normally ends the press. If his leg soon turns up the
    // field, the defender slides across with him instead, toward the side given by the sign of the
    // receiver's speed in x.
    if (!Standing(*receiver) &&
        core::AngleDistance(AngleReduced(receiver->movementDirection), toDefender) > AngleFromDegrees(40)) {
        const uint8_t result = LegTurnsUpField(*receiver) ? 1 : 0;
        if (result != 0) {
            const float vx = receiver->speed * core::AngleCos(AngleReduced(receiver->movementDirection));
            work.moveHeading = vx >= 0.0f ? 0 : core::kHalfTurn;
            work.techniqueBytes[kManFacingLock] = 0;
        }
        work.coverageSpeed = std::fabs(d.x) <= 1.5f ? 0.5f : 1.0f;
        work.facingHeading = kFacingLine;
        return result;
    }
    work.coverageSpeed = 0.5f;
    const uint8_t opcode = receiver->script[0].Opcode();
    // The direction that tells most depends on the command: a cut is judged by where it ends,
    // opcodes 51 and 52 by the heading, and the rest by the movement.
    Angle h = receiver->movementDirection;
    if (opcode == kRouteCutCommand)
        h = receiver->work.routeCut.endHeading;
    else if (opcode == 51 || opcode == 52)
        h = receiver->heading;
    h = FoldedHeading(h);
    Angle move = kDownField;
    enum class Where { Left, Right, Front } where = Where::Front;
    // Two yards either way still count as in front. A receiver further to the side is met by
    // backing off at a shallow angle toward his side, 157.5 or 22.5 degrees.
    if (d.x < -2.0f) {
        where = Where::Left;
        move = AngleFromDegrees(157.5f);
    } else if (d.x > 2.0f) {
        where = Where::Right;
        move = AngleFromDegrees(22.5f);
    } else if (Within(h, kDownField, AngleFromDegrees(15))) {
        // Straight ahead and more than 6 yards off, he waits for the receiver to come to him.
        if (inFront > 6.0f)
            work.coverageSpeed = 0.0f;
    } else {
        move = h >= kDownField ? AngleFromDegrees(157.5f) : AngleFromDegrees(22.5f);
    }
    int32_t limit = 0;
    const float spotY = SpotY();
    // A defender starting 8 yards or more off has his own limits: beyond 9 yards of distance there
    // is no press, and it lasts to an elapsed of 30 unless the receiver comes nearly straight at
    // him.
    if (defender.position.y - spotY >= 8.0f) {
        if (inFront > 9.0f)
            return 0;
        limit = where == Where::Front && Within(h, kDownField, AngleFromDegrees(45)) ? INT32_MAX : 30;
    } else if (where == Where::Front) {
        // Close to the line with the receiver in front and going straight, level 2 takes over.
        // Returning 1 keeps the press alive, and this call leaves the headings as they were.
        if (Within(h, kDownField, AngleFromDegrees(25))) {
            work.techniqueBytes[kManPressLevel] = 2;
            work.techniqueBytes[kManPressStep] = 0;
            return 1;
        }
        limit = 60;
    } else {
        // Leaning means angled toward the defender's side: from the right a folded heading of 90
        // or more, from the left one below 90.
        const bool leaning = where == Where::Right ? h >= kDownField : h < kDownField;
        if (leaning && Within(h, kDownField, AngleFromDegrees(25))) {
            if (std::fabs(d.x) <= 1.0f)
                work.coverageSpeed = 0.0f;
            if (inFront <= 5.0f) {
                work.techniqueBytes[kManPressLevel] = 2;
                work.techniqueBytes[kManPressStep] = 0;
                return 1;
            }
            limit = INT32_MAX;
        } else if (leaning) {
            if (std::fabs(d.x) <= 2.0f)
                work.coverageSpeed = 0.0f;
            limit = 45;
        } else {
            limit = 30;
        }
    }
    // INT32_MAX stands for no time limit, as elapsed cannot exceed it.
    if (work.elapsed > limit)
        return 0;
    work.moveHeading = move;
    work.facingHeading = kFacingLine;
    return 1;
}

// The inner press: he stays in front of a receiver who comes up the field, on the side his
// leverage bit asks for. Here too 0 ends the press, as does a cut by the receiver.
uint8_t PressJam2(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    work.techniqueBytes[kManPressStep] = 0;
    FieldPlayer* receiver = PressReceiver(defender);
    if (receiver == nullptr || receiver->script[0].Opcode() == kRouteCutCommand)
        return 0;
    const uint8_t opcode = receiver->script[0].Opcode();
    Angle h = receiver->movementDirection;
    if (opcode == 51 || opcode == 52 || Standing(*receiver))
        h = receiver->heading;
    else if (opcode == kBracketCommand)
        h = kDownField;
    h = FoldedHeading(h);
    const Vec2 d{receiver->position.x - defender.position.x, receiver->position.y - defender.position.y};
    // More than 30 degrees off straight normally ends the press. The exception copies the
    // receiver's direction and speed while his leg is about to turn up the field and he is within
    // 3 yards across.
    if (!Within(h, kDownField, AngleFromDegrees(30))) {
        if (!LegTurnsUpField(*receiver) || std::fabs(d.x) > 3.0f)
            return 0;
        Steer(work, receiver->movementDirection, kFacingLine, receiver->speed * kSpeedFraction, false);
        return 1;
    }
    const float vx = receiver->speed * core::AngleCos(AngleReduced(receiver->movementDirection));
    // The gap across as it will be in 30 ticks: 1 yard now and 0.05 a tick gives 2.5 and stays
    // within the 3.5 limit, 0.1 a tick gives 4 and ends the press.
    const float x = d.x + 30.0f * vx;
    const float inFront = -d.y;
    const bool underneath = (defender.script[0].bytes[2] & kManUnderneathBit) != 0;
    // An underneath defender lets the receiver come half a yard closer before he gives up the
    // press. The upper bound of 7 yards is dropped in coverage mode 1.
    if ((std::fabs(x) > 3.5f && opcode != kBracketCommand) || inFront < (underneath ? 2.0f : 2.5f) ||
        (inFront > 7.0f && CoverageMode() != 1))
        return 0;
    const bool insideClear = (defender.script[0].bytes[2] & kInsideBit) == 0;
    const bool ballOnReceiversLeft = ScrimBallSpot().x < receiver->position.x;
    const bool receiverLeftOfDefender = receiver->position.x < defender.position.x;
    Angle move = kDownField;
    // Equal values put him on the -x side of the receiver, unequal ones on the +x side. He drifts
    // back at an angle across the field until he has that side, and once there and within 3 yards
    // he backs straight up.
    if (insideClear == ballOnReceiversLeft) {
        if (receiverLeftOfDefender)
            move = AngleFromDegrees(105);
        else
            move = std::hypot(x, d.y) <= 3.0f ? kDownField : AngleFromDegrees(75);
    } else {
        move = receiverLeftOfDefender ? (std::hypot(x, d.y) >= 3.0f ? AngleFromDegrees(110) : kDownField)
                                      : AngleFromDegrees(75);
    }
    Steer(work, move, kFacingLine, inFront <= 4.0f ? 0.8f : 0.5f, false);
    return 1;
}

uint8_t PressJam3(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    FieldPlayer* receiver = PressReceiver(defender);
    if (receiver == nullptr)
        return 0;
    const Vec2 d{receiver->position.x - defender.position.x, receiver->position.y - defender.position.y};
    // The short press has no hand-over: too wide, too close or past an elapsed of 60, it is
    // finished.
    if (std::fabs(d.x) > 4.0f || -d.y < 3.0f || work.elapsed > 60)
        return 0;
    Steer(work, d.x > 0.0f ? AngleFromDegrees(22.5f) : AngleFromDegrees(157.5f), kFacingLine, 0.33f, false);
    return 1;
}

uint8_t PressTechniqueRun(FieldPlayer& defender)
{
    // Read anew on every call, so a level that PressJam1 has just raised to 2 takes effect with
    // the next one.
    switch (defender.work.manCover.techniqueBytes[kManPressLevel]) {
    case 1:
        return PressJam1(defender);
    case 2:
        return PressJam2(defender);
    case 3:
        return PressJam3(defender);
    default:
        return 0;
    }
}

void ManDoubleSplit(FieldPlayer& defender, FieldPlayer& receiver)
{
    FieldPlayer* other = nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(defender.team, index);
        if (mate != nullptr && mate != &defender && mate->script[0].Opcode() == kManCommand &&
            mate->work.manCover.receiver == receiver.Handle())
            other = mate;
    }
    // Roles are dealt only when both defenders are within 5 yards of the man; until then their
    // bits stay as they are.
    if (other == nullptr || Distance(*other, receiver) > 5.0f || Distance(defender, receiver) > 5.0f)
        return;
    uint8_t& mine = defender.script[0].bytes[2];
    uint8_t& theirs = other->script[0].bytes[2];
    // Both role bits are cleared on both commands before one is set on each, so the two cannot end
    // up with the same role. The other bits survive: 0x13 becomes 0x10, which keeps the jumped
    // mark.
    mine = static_cast<uint8_t>(mine & ~(kInsideBit | kManUnderneathBit));
    theirs = static_cast<uint8_t>(theirs & ~(kInsideBit | kManUnderneathBit));
    // A bracketing safety sends his partner underneath; otherwise this defender goes underneath
    // himself.
    if (defender.work.manCover.technique == kSafetyBracket) {
        theirs |= kManUnderneathBit;
        mine |= kInsideBit;
    } else {
        theirs |= kInsideBit;
        mine |= kManUnderneathBit;
    }
}

void ManUnderneathFromDeepHelp(FieldPlayer& defender, FieldPlayer& receiver)
{
    const CoverageMatchups* area = GetCoverageMatchups();
    if (area == nullptr)
        return;
    // picks and helpDefender run in parallel by index. The help counts only if its front command
    // is opcode 40 at this moment. The bit is set here and not cleared, so it outlasts the
    // helper's leaving the zone.
    for (size_t pick = 0; pick < area->picks.size(); ++pick) {
        if (area->picks[pick] != receiver.index || area->helpDefender[pick] == kNoPlayerIndex)
            continue;
        const FieldPlayer* helper = PlayerRecordAt(defender.team, area->helpDefender[pick]);
        if (helper != nullptr && helper->script[0].Opcode() == 40)
            defender.script[0].bytes[2] |= kManUnderneathBit;
    }
}

void ManCrossSplit(Vec2* aim, FieldPlayer& defender, FieldPlayer& a, FieldPlayer& b)
{
    ManCoverWork& work = defender.work.manCover;
    const Vec2 pa = Ahead(a, 10.0f);
    const Vec2 pb = Ahead(b, 10.0f);
    // Side 1 takes the smaller x of the two predicted points and the other side the larger, at the
    // mean depth: (4, 10) and (7, 14) give (4, 12) or (7, 12).
    Vec2 point{work.switchSide == 1 ? std::min(pa.x, pb.x) : std::max(pa.x, pb.x), (pa.y + pb.y) / 2.0f};
    Vec2 offset{point.x - defender.position.x, point.y - defender.position.y};
    ZeroSmallOffset(offset);
    ClampCoverOffset(defender, offset);
    if (aim != nullptr)
        *aim = offset;
    const float distance = std::hypot(offset.x, offset.y);
    Angle facing = core::AngleBlend(AngleReduced(a.heading), AngleReduced(b.heading), 0.5f);
    // A blend can come out pointing the opposite way, so it is flipped to agree with the first
    // receiver and then with the defender. The defender's test comes last and decides, which
    // spares him a turn of more than a quarter.
    if (core::AngleDistance(facing, AngleReduced(a.heading)) > core::kQuarterTurn)
        facing = AngleReduced(facing + core::kHalfTurn);
    if (core::AngleDistance(facing, AngleReduced(defender.heading)) > core::kQuarterTurn)
        facing = AngleReduced(facing + core::kHalfTurn);
    Steer(work, DirectionOf(offset), facing, distance <= 1.0f ? 0.2f : distance <= 3.0f ? 0.6f : 1.0f, false);
}

uint8_t ManSwitchCheck(FieldPlayer& defender, Vec2* aim)
{
    ManCoverWork& work = defender.work.manCover;
    FieldPlayer* partner = AsPlayer(EntityFromHandle(work.switchPartner));
    FieldPlayer* mine = AsPlayer(EntityFromHandle(work.receiver));
    FieldPlayer* theirs = partner != nullptr ? AsPlayer(EntityFromHandle(partner->work.manCover.receiver)) : nullptr;
    // The partner may have lost his man command or ended the switch since the last call. Only this
    // defender's side is cleared then, and 1 tells the caller to go on with normal coverage.
    if (partner == nullptr || partner->script[0].Opcode() != kManCommand || partner->work.manCover.switchSide == 0 ||
        mine == nullptr || theirs == nullptr) {
        work.switchPartner = kNoEntity;
        work.switchSide = 0;
        return 1;
    }
    // The receivers still converge: the two defenders split them across the field until they part.
    constexpr float kConvergeReach = 3.0f;
    constexpr float kConvergeBack = 1.0f;
    constexpr int32_t kConvergeAngle = 0x600000;  ///< 135 degrees
    const bool converging = BoxesCross(*mine, *theirs, kConvergeReach, kConvergeBack, kConvergeAngle);
    const bool mineSmaller = mine->position.x < theirs->position.x;
    // Splitting goes on while the paths converge and his man is on the opposite side from the one
    // he splits to. Once the order across fits his side, the switch is settled below.
    if (converging && (work.switchSide == 1) != mineSmaller) {
        ManCrossSplit(aim, defender, *mine, *theirs);
        return 0;
    }
    // Both states are cleared before the decision, so the partner's own check finds no switch
    // pending and does not trade the men back.
    ManCoverWork& other = partner->work.manCover;
    work.switchPartner = kNoEntity;
    other.switchPartner = kNoEntity;
    work.switchSide = 0;
    other.switchSide = 0;
    // Each nearer the other's man means a trade at once; each nearer his own means none. The mixed
    // case goes to the comparison below.
    const bool iNearerTheirs = Distance(defender, *theirs) < Distance(defender, *mine);
    const bool theyNearerMine = Distance(*partner, *mine) < Distance(*partner, *theirs);
    bool swap = iNearerTheirs && theyNearerMine;
    if (!swap && !(iNearerTheirs == theyNearerMine)) {
        // Both nearer the same receiver: trade when the order across of where the receivers are going does not
        // match the order across of the two defenders.
        const core::SinCos fm = core::AngleSinCos(AngleReduced(mine->heading));
        const core::SinCos ft = core::AngleSinCos(AngleReduced(theirs->heading));
        // Five yards along each heading: his man at 0 going toward +x reaches 5, the other at 3
        // going toward -x reaches -2. If he is the defender at the smaller x, the orders disagree
        // and they trade.
        const float leadMine = mine->position.x + 5.0f * fm.cos;
        const float leadTheirs = theirs->position.x + 5.0f * ft.cos;
        const bool defenderOnSmallerSide = defender.position.x < partner->position.x;
        swap = defenderOnSmallerSide != (leadMine < leadTheirs);
    }
    if (swap) {
        // The handles and the numbers in byte 1 have to change together, because other code finds
        // a defender's man by one or the other.
        std::swap(work.receiver, other.receiver);
        defender.script[0].bytes[1] = static_cast<uint8_t>(ReceiverSlotOf(*theirs));
        partner->script[0].bytes[1] = static_cast<uint8_t>(ReceiverSlotOf(*mine));
    }
    return 1;
}

}  // namespace match
