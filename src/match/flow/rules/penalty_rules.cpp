/*
 * Turns a called foul into the spot, next side, points and down that it leaves, and also holds the
 * tests that detectors use to notice some fouls and the count of online delays. Enforcement runs
 * in a fixed order: a base spot is worked out first, the rule in the foul kind's table row then
 * moves or replaces it, and the clock and row flags are applied last. Spots are yards along the
 * field in a side's own frame, so handing the ball over often means changing the sign. Enforcing
 * isn't a pure calculation: it can set penalty, scrimmage and clock run-off flags, so a repeated
 * call may act differently.
 */
#include "match/flow/rules/penalty_rules.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"

#include "anim/figure_skeleton.h"
#include "franchise/data/game_state.h"
#include "pending/match_steps.h"
#include "pending/online.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using enum EnforcementRule;

// The sum of shift and official has to stay below 32. The table is built at compile time, so a
// larger number stops the build rather than giving a wrong mask.
constexpr uint32_t Officials(std::initializer_list<int32_t> list)
{
    uint32_t bits = 0;
    for (const int32_t official : list)
        bits |= 1u << (kPenaltyOfficialShift + official);
    return bits;
}

// Takes bit numbers, not masks: Bits({3, 6}) is 8 + 64 = 72.
constexpr uint32_t Bits(std::initializer_list<int32_t> list)
{
    uint32_t bits = 0;
    for (const int32_t bit : list)
        bits |= 1u << bit;
    return bits;
}

// The index of a row is the penalty kind, so the order must follow the kind numbers. The yards
// here don't move the ball: YardsOf reads them to weigh two fouls, while each enforcement distance
// is written in the rule itself. Changing a distance therefore means changing both places.
constexpr std::array<PenaltyKindEntry, kPenaltyKinds> kPenaltyKindTable = {{
    {15, 15, Bits({3, 6}) | kAllOfficials, FromBase15},
    {5, 0, Bits({1, 2}) | Officials({0}), SnapLine5Replay},
    {0, 5, Officials({2, 3}), SnapLine5Replay},
    {0, 5, Bits({1}) | Officials({2, 3}), SnapLine5Replay},
    {5, 5, Bits({3, 4}) | kAllOfficials, KickFoul5},
    {15, 15, Bits({3, 4}) | kAllOfficials, KickFoul15},
    {15, 15, Bits({3}) | kAllOfficials, FoulSpot15BallOver},
    {0, 15, Bits({3}) | kAllOfficials, FoulSpot15BallOver},
    {5, 0, Bits({1, 2}) | Officials({0, 2, 3}), SnapLine5Replay},
    {10, 15, Bits({3}) | kAllOfficials, Interference},
    {10, 0, Bits({3, 6}) | kAllOfficials, FromBase10},
    {10, 0, Bits({2}) | Officials({0}), LossOfDown},
    {0, 15, Bits({3, 5}) | Officials({0}), RunEnd15FirstDown},
    {0, 5, Bits({3}) | Officials({0}), SnapLine5FirstDownWhenReached},
    {0, 15, Bits({3}) | Officials({0}), SnapLine15FirstDown},
    {15, 15, Bits({2}) | kAllOfficials, FromBase15PointsKept},
    {15, 15, Bits({2, 3}) | kAllOfficials, FromBase15PointsKept},
    {15, 15, Bits({2}) | kAllOfficials, KickOffOutOfPlay},
}};

// The field runs from -50 to 50 between the goal lines with midfield at 0, and a spot past either
// value lies in an end zone.
constexpr float kGoal = 50.0f;
constexpr int8_t kSafetyPoints = -2;
constexpr float kEndZoneFoulSpot = 49.0f;
constexpr float kEndZoneFoulLimit = 48.0f;
constexpr float kOwnEndZoneFoulSpot = -30.0f;
constexpr float kShortKickOff = 20.0f;
constexpr float kReKickDistance = 10.0f;
constexpr float kReKickBack = 5.0f;
constexpr float kLongKickBack = 30.0f;
constexpr int32_t kLateSeconds = 300;
/// The release of a ball thrown on a line; only such a pass can be interfered with.
constexpr int32_t kThrownReleaseMode = static_cast<int32_t>(BallFlightMode::Spiral);

// Backward means toward lower y, away from the goal at 50.
bool Backward(const EnforcementInput& in)
{
    return in.byPossession != 0;
}

// With bit15 set the answer is the opposite side, so comparisons with the side in possession turn
// around as well.
int32_t SnapSide(const EnforcementInput& in)
{
    const int32_t s = ScrimSnapOffenseSide();
    return in.bit15 != 0 ? 1 - s : s;
}

bool PointsPositive(const EnforcementInput& in)
{
    return in.points > 0;
}

// Runs after the caller has set baseSpot and newSpot, and overrides them where the ball changed
// hands. The branches compare the snap side s, the side in possession o and the fouling side;
// whatever none of them takes falls through to the last block. With forced set, a spot short of
// the line to gain still gives a first down.
void KickFoulResult(EnforcementResult& out, const EnforcementInput& in, float yards, bool forced)
{
    const int32_t s = SnapSide(in);
    const int32_t o = ScrimOffenseSide();
    const bool byPossession = in.byPossession != 0;
    const bool tryDown = in.down == kDownTry;
    if (s == o && in.foulingSide == s && !byPossession) {
        if (tryDown) {
            out.kind = EnforcementKind::KickFollows;
            return;
        }
        // The ball goes to the other side, so the new spot is turned into its frame: a foul at 20
        // with 5 yards moves to 25 and is stored as -25.
        out.nextSide = static_cast<uint8_t>(1 - out.nextSide);
        out.kind = EnforcementKind::FirstDown;
        out.points = 0;
        out.baseSpot = in.foulY;
        out.newSpot = -PenaltyAdvance(in.foulY, yards, false);
        return;
    }
    if (s != o && !byPossession && in.foulingSide == 1 - o) {
        if (tryDown) {
            out.kind = EnforcementKind::KickFollows;
            return;
        }
        out.kind = EnforcementKind::FirstDown;
        if (PointsPositive(in)) {
            out.points = in.points;
            // After a touchdown the yards are measured from 48, where half the distance to the
            // goal is 1 yard, so both 5 and 15 yards end at 49.
            if (in.points == 6) {
                out.baseSpot = 48.0f;
                out.newSpot = PenaltyAdvance(48.0f, yards, false);
            }
        }
        return;
    }
    if (s != o && !byPossession && in.foulingSide == o) {
        out.points = 0;
        // Only the base changes sign in every case here; the new spot follows when bit15 is set.
        // The comparison with the line to gain below reads the new spot after that change.
        out.baseSpot = -out.baseSpot;
        if (in.bit15 != 0)
            out.newSpot = -out.newSpot;
        if (tryDown) {
            if (PointsPositive(in)) {
                out.points = in.points;
                out.carriedYards = yards;
                out.kind = EnforcementKind::KickFollows;
            } else {
                out.kind = EnforcementKind::Replay;
            }
        } else {
            out.kind =
                !forced && out.newSpot < in.lineToGain ? EnforcementKind::DownCounts : EnforcementKind::FirstDown;
        }
        return;
    }
    if (s != o && byPossession && in.foulingSide != o) {
        out.points = 0;
        out.kind = EnforcementKind::DownCounts;
        out.nextSide = static_cast<uint8_t>(1 - out.nextSide);
        return;
    }
    if (!tryDown) {
        if (PointsPositive(in))
            out.points = in.points;
        if (out.newSpot >= in.lineToGain)
            out.kind = EnforcementKind::FirstDown;
        else
            out.kind = forced ? EnforcementKind::FirstDown : EnforcementKind::DownCounts;
    } else if (PointsPositive(in)) {
        out.points = in.points;
        out.carriedYards = yards;
        out.kind = EnforcementKind::KickFollows;
    } else {
        out.kind = EnforcementKind::Replay;
        out.points = 0;
    }
}

// A foul by the snapping side costs 10 yards from the snap line and replays the down. One by the
// other side gives a first down where it happened. On a try, points already scored stand and the
// kick follows, while a try without points is replayed from near the goal.
void InterferenceRule(EnforcementResult& out, const EnforcementInput& in, bool backward)
{
    const bool tryDown = in.down == kDownTry;
    // Places the ball for a foul in the end zone: at 49 when the snap was at 48 or further back,
    // else halfway from the snap line to the goal, so a snap from 49 gives 49.5.
    const auto endZoneSpot = [&] {
        out.newSpot = in.snapLine <= kEndZoneFoulLimit ? kEndZoneFoulSpot : in.snapLine + (kGoal - in.snapLine) * 0.5f;
    };
    if (in.foulingSide == ScrimSnapOffenseSide()) {
        if (tryDown) {
            out.points = 0;
            out.kind = EnforcementKind::KickFollows;
            return;
        }
        out.baseSpot = in.snapLine;
        out.newSpot = PenaltyAdvance(in.snapLine, 10, backward);
        out.kind = EnforcementKind::Replay;
        out.points = 0;
        return;
    }
    if (tryDown && PointsPositive(in)) {
        out.points = in.points;
        out.kind = EnforcementKind::KickFollows;
        return;
    }
    if (tryDown) {
        out.kind = EnforcementKind::Replay;
        out.points = 0;
        endZoneSpot();
        return;
    }
    out.kind = EnforcementKind::FirstDown;
    out.baseSpot = in.snapLine;
    out.points = 0;
    if (in.foulY < kGoal)
        out.newSpot = in.foulY;
    else
        endZoneSpot();
}

/// Whether a short kick-off is kicked again: once, not in the last minutes of the fourth quarter or overtime.
bool KickOffAgain(float distance, bool outOfPlay)
{
    // A distance of exactly 10 is no longer short. The ShortKickOffAgain flag, which both callers
    // set when they get true, is what limits this to one repeat, so a new caller must set it too.
    const int32_t quarter = ClockQuarter();
    const bool late =
        (quarter == 4 || quarter == kQuarterOvertime) && ClockTimerCount(ClockTimer::GameClock) <= kLateSeconds;
    return (!outOfPlay || CurrentPlayKind() == PlayKind::KickBehind) && distance < kReKickDistance &&
           !ScrimFlag(ScrimBit::ShortKickOffAgain) && !late;
}

/// A kick-off that went out of play before the receivers ever had it: the kickers still hold the ball and the ends
/// were never changed, so the spots are read in the kickers' frame, where the caller expects them. The receivers
/// get the ball where it went out, or 30 yards on from the kick when that is further up the field; a short kick is
/// kicked again, 5 yards back.
void KickOffOutOfPlayWithKickers(EnforcementResult& out, const EnforcementInput& in)
{
    const auto kickers = static_cast<uint8_t>(ScrimOffenseSide());
    const auto receivers = static_cast<uint8_t>(1 - kickers);
    const bool outOfPlay = ScrimFlag(ScrimBit::OutOfPlay);
    const float kickSpot = in.snapLine;
    const float endedAt = outOfPlay ? ScrimOutOfPlayPoint().y : in.foulY;
    const float d = std::fabs(kickSpot - endedAt);
    out.baseSpot = kickSpot;
    out.kind = EnforcementKind::FirstDown;
    out.nextSide = receivers;
    // For a kick from -20 that ends at 30 the distance is 50, and the smaller of 10 and 30 puts
    // the ball at 10. Had it ended at 5, it would stay at 5.
    if (d >= kShortKickOff) {
        out.newSpot = std::min(kickSpot + kLongKickBack, endedAt);
        return;
    }
    // Reached with a distance under 20. One from 10 up to 20, or a short kick that may not be
    // repeated, falls through to the spot where the ball ended.
    if (KickOffAgain(d, outOfPlay)) {
        out.nextSide = kickers;
        out.kind = EnforcementKind::KickFollows;
        out.newSpot = kickSpot - kReKickBack;
        ScrimSetFlag(ScrimBit::ShortKickOffAgain, true);
        return;
    }
    out.newSpot = endedAt;
}

// Handles the kick once the ends or the possession have changed; the plain case goes to the
// function above. The snap line is mirrored when the ends changed, so that it and the foul spot
// can be compared in one frame.
void KickOffOutOfPlayRule(EnforcementResult& out, const EnforcementInput& in)
{
    if (!ScrimEndsChangedThisPlay() && ScrimOffenseSide() == ScrimSnapOffenseSide()) {
        KickOffOutOfPlayWithKickers(out, in);
        return;
    }
    float snapLine = in.snapLine;
    const bool changed = ScrimEndsChangedThisPlay();
    if (changed)
        snapLine = -snapLine;
    float foulY = in.foulY;
    const bool outOfPlay = ScrimFlag(ScrimBit::OutOfPlay);
    // True when the side in possession fouled but the base spot step gave the ball to the other
    // side. The foul spot is then mirrored for the calculation and the result mirrored back at the
    // end; an out of play point is read as it stands.
    const bool flip = in.foulingSide == ScrimOffenseSide() && out.nextSide != in.foulingSide;
    if (outOfPlay)
        foulY = ScrimOutOfPlayPoint().y;
    else if (flip)
        foulY = -foulY;
    const float d = std::fabs(snapLine - foulY);
    if (d < kShortKickOff) {
        if (KickOffAgain(d, outOfPlay)) {
            out.baseSpot = snapLine;
            out.nextSide = static_cast<uint8_t>(1 - out.nextSide);
            out.kind = EnforcementKind::KickFollows;
            // With the ends changed, both forms agree: a kick from -20 makes snapLine 20, and -(20
            // + 5) and -20 - 5 both give -25.
            if (outOfPlay) {
                out.newSpot = -(snapLine + kReKickBack);
            } else {
                const float line = changed ? -snapLine : snapLine;
                out.newSpot = line - kReKickBack;
            }
            ScrimSetFlag(ScrimBit::ShortKickOffAgain, true);
            return;
        }
        out.newSpot = outOfPlay ? foulY : -foulY;
        out.kind = EnforcementKind::FirstDown;
        return;
    }
    out.kind = EnforcementKind::FirstDown;
    // In this mirrored frame the receivers' gain runs toward lower y, hence the larger value: a
    // kick line of 20 and a ball out at -40 give max(-10, -40) = -10.
    out.newSpot = std::max(snapLine - kLongKickBack, foulY);
    if (flip)
        out.newSpot = -out.newSpot;
}

// Needs a kind within the table, since the row is read unchecked, and a result already filled by
// PenaltyBaseSpot. The FromBase rules keep the side and down chosen there, while others overwrite
// what they need.
void RunRule(int32_t kind, const EnforcementInput& in, EnforcementResult& out)
{
    const bool b = Backward(in);
    const bool tryDown = in.down == kDownTry;
    switch (kPenaltyKindTable[static_cast<size_t>(kind)].rule) {
    case FromBase15:
        out.newSpot = PenaltyAdvance(out.baseSpot, 15, b);
        break;
    case FromBase10:
        out.newSpot = PenaltyAdvance(out.baseSpot, 10, b);
        break;
    case FromBase15PointsKept:
        out.newSpot = PenaltyAdvance(out.baseSpot, 15, b);
        // When the try has scored, the points stand and the distance is handed on in carriedYards
        // with the kick that follows. The same pattern returns in the rules below with their own
        // yards.
        if (tryDown && PointsPositive(in)) {
            out.carriedYards = 15;
            out.kind = EnforcementKind::KickFollows;
            out.points = in.points;
        } else {
            if (PointsPositive(in)) {
                out.points = in.points;
                out.kind = EnforcementKind::FirstDown;
            }
            if (tryDown)
                out.kind = EnforcementKind::Replay;
        }
        break;
    case SnapLine5Replay:
        out.kind = EnforcementKind::Replay;
        out.points = 0;
        out.baseSpot = in.snapLine;
        out.newSpot = PenaltyAdvance(in.snapLine, 5, b);
        break;
    case FoulSpot15BallOver:
        // A foul behind the own goal line is measured from -30, so 15 yards forward give -15,
        // while backward the half-distance limit stops it at -40.
        out.baseSpot = in.foulY < -kGoal ? kOwnEndZoneFoulSpot : in.foulY;
        out.newSpot = PenaltyAdvance(out.baseSpot, 15, b);
        out.kind = EnforcementKind::FirstDown;
        out.points = 0;
        // The base spot step may already have given the ball to the other side, so it is turned
        // over only while the fouling side still has it.
        if (out.nextSide == in.foulingSide)
            out.nextSide = static_cast<uint8_t>(1 - out.nextSide);
        break;
    case Interference:
        InterferenceRule(out, in, b);
        break;
    case LossOfDown:
        out.kind = tryDown ? EnforcementKind::KickFollows : EnforcementKind::DownCounts;
        out.baseSpot = in.snapLine;
        // A foul more than 10 yards behind the snap line is marked where it happened. With the
        // snap at 0, a foul at -14 leaves -14, while one at -6 with a backward walk leaves -10.
        out.newSpot = in.foulY + 10 < in.snapLine ? in.foulY : PenaltyAdvance(in.snapLine, 10, b);
        if (!tryDown) {
            if (in.foulY < -kGoal) {
                out.kind = EnforcementKind::Replay;
                out.points = kSafetyPoints;
            } else {
                out.points = 0;
            }
        }
        break;
    case RunEnd15FirstDown:
        if (tryDown && PointsPositive(in)) {
            out.carriedYards = 15;
            out.kind = EnforcementKind::KickFollows;
            out.points = in.points;
            break;
        }
        out.baseSpot =
            in.deadBallY > in.snapLine && ScrimOffenseSide() == ScrimSnapOffenseSide() ? in.deadBallY : in.snapLine;
        out.newSpot = PenaltyAdvance(out.baseSpot, 15, b);
        out.kind = tryDown ? EnforcementKind::Replay : EnforcementKind::FirstDown;
        out.points = 0;
        // Undoes a change of possession during the play: the side that snapped keeps the ball,
        // whoever the base spot step had chosen.
        out.nextSide = static_cast<uint8_t>(ScrimSnapOffenseSide());
        break;
    case SnapLine5FirstDownWhenReached:
        out.baseSpot = in.snapLine;
        out.newSpot = PenaltyAdvance(in.snapLine, 5, b);
        // With the snap at 10, the 5 yards reach 15: a line to gain at 14 gives a first down, one
        // at 20 a replay.
        if (!tryDown && out.newSpot >= in.lineToGain) {
            out.kind = EnforcementKind::FirstDown;
        } else if (tryDown && PointsPositive(in)) {
            out.carriedYards = 5;
            out.kind = EnforcementKind::KickFollows;
            out.points = in.points;
        } else {
            out.kind = EnforcementKind::Replay;
        }
        out.nextSide = static_cast<uint8_t>(ScrimSnapOffenseSide());
        if (tryDown)
            PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::EnforcedBit2), true);
        break;
    case SnapLine15FirstDown:
        if (tryDown && PointsPositive(in)) {
            out.carriedYards = 15;
            out.kind = EnforcementKind::KickFollows;
            out.points = in.points;
        } else {
            out.baseSpot = in.snapLine;
            out.newSpot = PenaltyAdvance(in.snapLine, 15, b);
            out.points = 0;
            out.kind = tryDown ? EnforcementKind::Replay : EnforcementKind::FirstDown;
        }
        out.nextSide = static_cast<uint8_t>(ScrimSnapOffenseSide());
        if (tryDown)
            PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::EnforcedBit2), true);
        break;
    case KickFoul5:
        // The end of the run becomes the base only when it lies further on and the ball never
        // changed hands. This must come before the advance, which starts from the base.
        if (in.deadBallY > out.baseSpot && in.changes == 0)
            out.baseSpot = in.deadBallY;
        out.newSpot = PenaltyAdvance(out.baseSpot, 5, b);
        KickFoulResult(out, in, 5, false);
        // KickFoulResult reports a counted down when the line to gain isn't reached; for this
        // smaller foul the down is replayed instead, except on a kick-off.
        if (out.kind == EnforcementKind::DownCounts && in.down != kDownKickOff)
            out.kind = EnforcementKind::Replay;
        break;
    case KickFoul15:
        out.newSpot = PenaltyAdvance(out.baseSpot, 15, b);
        KickFoulResult(out, in, 15, true);
        break;
    case KickOffOutOfPlay:
        KickOffOutOfPlayRule(out, in);
        break;
    }
}

// Looks at possession as it stands after the play. For the second flag, the earlier of event codes
// 20 and 26 decides: 20 first sets InterceptionFirst, 26 first leaves it alone, and so does a list
// with neither.
void ApplyRowFlags(int32_t kind)
{
    const uint32_t flags = kPenaltyKindTable[static_cast<size_t>(kind)].flags;
    if ((flags & static_cast<uint32_t>(PenaltyKindFlag::SetsBit2)) != 0 ||
        ((flags & static_cast<uint32_t>(PenaltyKindFlag::SetsBit2WhenSnapSide)) != 0 &&
         ScrimOffenseSide() == ScrimSnapOffenseSide()))
        PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::EnforcedBit2), true);
    if ((flags & static_cast<uint32_t>(PenaltyKindFlag::InterceptionFirst)) == 0 || ScrimState() != 1)
        return;
    for (int32_t i = 0; i < IGStateEventCount(); ++i) {
        const uint16_t code = IGStateEventAt(i)->code;
        if (code == 26)
            return;
        if (code == 20) {
            PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::InterceptionFirst), true);
            return;
        }
    }
}

// Picks the column by who has the ball now, not by who snapped it, so after a change of possession
// the same player's foul may weigh differently.
int32_t YardsOf(const PenaltyRecord& record)
{
    const PenaltyKindEntry& row = kPenaltyKindTable[static_cast<size_t>(std::clamp(record.kind, 0, kPenaltyKinds - 1))];
    const int32_t side = EntityRef::FromHandle(record.fouler).team;
    return side == ScrimOffenseSide() ? row.offenseYards : row.defenseYards;
}

}  // namespace

// A kind outside the table gives the nearest row instead of an error: -1 reads row 0. Callers that
// must notice a bad kind have to test it themselves.
const PenaltyKindEntry& PenaltyKindRow(int32_t kind)
{
    return kPenaltyKindTable[static_cast<size_t>(std::clamp(kind, 0, kPenaltyKinds - 1))];
}

// Moves the ball by the full yards or half the distance to the goal ahead, whichever is less. From
// 30, 5 yards give 35; from 45, 15 yards stop at 47.5; backward from -44, 10 yards stop at -47. A
// spot beyond a goal line is first pulled back to it.
float PenaltyAdvance(float fromY, float yards, bool backward)
{
    const float y = std::clamp(fromY, -kGoal, kGoal);
    float v = 0;
    if (!backward) {
        v = y + yards;
        const float limit = y + std::fabs(y - kGoal) * 0.5f;
        v = std::min(v, limit);
    } else {
        v = y - yards;
        const float limit = y - std::fabs(y + kGoal) * 0.5f;
        v = std::max(v, limit);
    }
    return std::clamp(v, -kGoal, kGoal);
}

// Chooses where the yards are measured from, along with a default next side, down and points that
// RunRule may replace. It writes every field of the result it is concerned with but not
// carriedYards, which the caller clears.
void PenaltyBaseSpot(const EnforcementInput& in, EnforcementResult& out)
{
    const int32_t s = SnapSide(in);
    const int32_t o = ScrimOffenseSide();
    out.newSpot = in.snapLine;
    out.points = 0;
    out.nextSide = static_cast<uint8_t>(o);
    out.kind = in.byPossession != 0 && in.bit15 == 0 ? EnforcementKind::Replay : EnforcementKind::FirstDown;
    float base = in.foulY;
    const bool byPossession = in.byPossession != 0;
    const auto points254 = [&](float y) {
        if (y <= -kGoal)
            out.points = kSafetyPoints;
    };
    bool raise = false;
    // A foul outside live play uses the dead ball spot and keeps the defaults set above.
    if (in.phase != static_cast<int32_t>(PlayPhase::DuringPlay)) {
        out.baseSpot = in.deadBallY;
        return;
    }
    if (s == o) {
        base = in.deadBallY;
        if (byPossession) {
            if (in.foulY < in.deadBallY)
                base = in.foulY;
            // Without bit15 the snap line decides, replacing the choice just made. The safety test
            // reads the foul spot for a foul behind the line, but the dead ball spot when the foul
            // was beyond it and the play ended behind.
            if (in.bit15 == 0) {
                if (in.foulY < in.snapLine) {
                    base = in.foulY;
                    points254(in.foulY);
                } else if (in.foulY > in.snapLine && in.snapLine > in.deadBallY) {
                    base = in.foulY;
                    points254(in.deadBallY);
                } else {
                    base = in.snapLine;
                }
            }
        } else if (in.bit15 == 0) {
            // Keeps a loss on the play from helping the fouling side. With the snap at 0 and the
            // ball dead at -8, a foul at 2 measures from 0 and one at -3 from -3; a play that
            // gained to 12 measures from 12.
            if (in.snapLine <= in.foulY && in.deadBallY < in.snapLine)
                base = in.snapLine;
            if (in.foulY < in.snapLine && in.deadBallY < in.snapLine)
                base = std::max(in.foulY, in.deadBallY);
            raise = true;
        }
    } else if (byPossession) {
        const bool bit16 = ScrimFlag(ScrimBit::ScrimmageKickAway);
        if (!bit16 || in.bit16 != 0) {
            if (in.foulingSide == o) {
                base = std::min(in.foulY, in.deadBallY);
            } else if (in.bit15 == 0 && in.foulY < in.snapLine) {
                base = std::min(in.foulY, kGoal);
                points254(in.foulY);
            } else {
                base = std::min(in.snapLine, kGoal);
            }
            // When the side in possession fouled, it keeps the ball and the function ends here;
            // otherwise the next side changes below.
            if (in.foulingSide != 1 - o) {
                out.kind = EnforcementKind::FirstDown;
                out.baseSpot = base;
                return;
            }
        } else {
            base = in.snapLine;
        }
        out.nextSide = static_cast<uint8_t>(1 - o);
    } else {
        if (in.foulingSide == o) {
            base = in.foulY;
            out.nextSide = static_cast<uint8_t>(1 - o);
        } else {
            base = std::min(in.foulY, in.deadBallY);
            // Once NoChangeYet is cleared, a foul in the end zone no longer sets the base. With a
            // foul at -52 and the ball dead at -20, the base is -20; while the flag is set it is
            // -52, raised to -50 below.
            if (!ScrimFlag(ScrimBit::NoChangeYet))
                base = in.foulY > -kGoal && in.foulY < in.deadBallY ? in.foulY : in.deadBallY;
        }
        raise = true;
    }
    if (raise)
        base = std::max(base, -kGoal);
    out.baseSpot = base;
}

// A kind outside the table returns false before anything is written, so the caller's result keeps
// its old contents.
bool PenaltyEnforceOne(int32_t kind, const EnforcementInput& input, EnforcementResult& result)
{
    if (kind < 0 || kind >= kPenaltyKinds)
        return false;
    result.carriedYards = 0;
    PenaltyBaseSpot(input, result);
    RunRule(kind, input, result);
    const int32_t quarter = ClockQuarter();
    const bool lateQuarter = quarter == 2 || quarter == 4 || quarter == kQuarterOvertime;
    // With the clock at zero in quarter 2, 4 or overtime, yards are not carried to a later kick;
    // the LateRestart run-off flag is set instead. This has to follow the rule, which is what sets
    // carriedYards.
    if (lateQuarter && ClockTimerCount(ClockTimer::GameClock) == 0 && result.carriedYards != 0) {
        result.carriedYards = 0;
        ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::LateRestart));
    }
    ApplyRowFlags(kind);
    return true;
}

// May reorder the caller's records, so that under EnforceFirst the one to enforce is at index 0.
// Just a single record returns 1; two records return -1 even when a decision was made, so the
// decision must be read. No records, or more than two, leave None.
int32_t PenaltyChoose(std::span<PenaltyRecord> records, PenaltyDecision& decision)
{
    decision = PenaltyDecision::None;
    if (records.size() == 1) {
        decision = PenaltyDecision::EnforceFirst;
        return 1;
    }
    if (records.size() != 2)
        return -1;
    if (records[0].sequence > records[1].sequence)
        std::swap(records[0], records[1]);
    const PenaltyRecord& first = records[0];
    const PenaltyRecord& second = records[1];
    // A second foul committed after a change of possession is left undecided here.
    if (second.possessionChanges != 0)
        return -1;
    const int32_t firstSide = EntityRef::FromHandle(first.fouler).team;
    const int32_t secondSide = EntityRef::FromHandle(second.fouler).team;
    if (firstSide != secondSide) {
        decision = PenaltyDecision::Offsetting;
        return -1;
    }
    // For two fouls by one side, 15 yards beats 5 and is swapped to the front if it came later.
    // Other pairs, such as 15 with 15 or 10 with 5, stay None.
    const int32_t a = YardsOf(first);
    const int32_t b = YardsOf(second);
    if (a == 15 && b == 5) {
        decision = PenaltyDecision::EnforceFirst;
    } else if (a == 5 && b == 15) {
        decision = PenaltyDecision::EnforceFirst;
        std::swap(records[0], records[1]);
    }
    return -1;
}

// FoulRoll scales this rate into the impulse that a contact must exceed, so a lower rate makes a
// foul easier: 0.1 asks for about 1783, 0.25 for about 4458 and 1.0 for about 17834.
float FoulRateByStepType(int32_t stepType)
{
    if (stepType > 10)
        return 1.0f;
    switch (stepType) {
    case 2:
    case 4:
    case 6:
    case 8:
    case 9:
    case 10:
        return 0.1f;
    default:
        return 0.25f;
    }
}

float FoulAngleFactor(const FieldPlayer& player, const FieldPlayer& other, float rate)
{
    // The mask and the fold give the smaller angle between the headings, up to half a turn at
    // 0x800000. Headings 0x100000 and 0xF00000 differ by 0x200000, or 45 degrees, in either order,
    // which gives the 0.8 factor. From 135 degrees the rate rises by a quarter and may pass 1,
    // which FoulRoll clamps.
    int32_t d = (player.heading - other.heading) & 0xFFFFFF;
    if (d > 0x800000)
        d = 0x1000000 - d;
    if (d >= 0x600000)
        return rate * 1.25f;
    if (d <= 0x200000)
        return rate * 0.8f;
    return rate;
}

// True means stop: PassInterferenceCheck returns at once. The receiver must also be more than 5
// yards beyond the ball's spot, so contact nearer the line isn't considered.
bool InterferenceGate(const BallRecord& ball, const FieldPlayer& receiver)
{
    const bool goOn = CurrentPlayPhase() == PlayPhase::DuringPlay &&
                      ball.state == static_cast<int32_t>(BallState::Pass) &&
                      receiver.position.y > ScrimBallSpot().y + 5 && !ScrimFlag(ScrimBit::PassResolved) &&
                      !ScrimFlag(ScrimBit::PassCaught) && ball.flightMode == kThrownReleaseMode &&
                      CurrentPlayKind() == PlayKind::Scrimmage && ScrimState() == 0;
    return !goOn;
}

// True again means stop. The limits lie 1.5 yards outside the sidelines and the end line, so a
// pass coming down just out of bounds still counts.
bool InterferenceZoneGate(const FieldPlayer& receiver, const FieldPlayer& defender, float targetX, float targetY)
{
    const bool goOn = receiver.team != defender.team && std::fabs(targetX) < 28.166666f && targetY < 61.5f;
    return !goOn;
}

// Returns the first offender by player index and leaves out untouched when there is none, so the
// return value must be tested first. A null out just asks the question.
bool FindDefenderOffside(FieldPlayer** out)
{
    const float spotY = ScrimBallSpot().y;
    constexpr std::array<int32_t, 5> kBones = {anim::kBoneHeadEnd, anim::kBoneRightWrist, anim::kBoneLeftWrist,
                                               anim::kBoneLeftBall, anim::kBoneRightBall};
    const auto side = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(side, i);
        // Defenders 3 or more yards off the ball are skipped, which saves looking up their bones.
        // With the ball at 10, a body at 10.1 is offside at once, one at 11 is offside if a wrist
        // is at 10.12, and one at 13 isn't tested.
        if (player == nullptr || player->position.y >= spotY + 3)
            continue;
        bool offside = player->position.y < spotY + 0.15625f;
        for (const int32_t bone : kBones) {
            if (offside)
                break;
            core::Vec3T p{};
            EntityBonePosition(*player, bone, p, nullptr);
            offside = p.y < spotY + 0.15625f;
        }
        if (offside) {
            if (out != nullptr)
                *out = player;
            return true;
        }
    }
    return false;
}

}  // namespace match

namespace match {
namespace {

/// The online delay counters of the side in possession: a run and a match count per side.
struct OnlineDelays {
    // Cleared for one side by OnlineDelayRunReset, while the match count below lasts until
    // OnlineDelayReset.
    std::array<int32_t, 2> run{};
    std::array<int32_t, 2> match{};
};
OnlineDelays onlineDelays;

}  // namespace

void OnlineDelayCount()
{
    // Delays are counted against a limit only between two linked computers in a game whose set-up keeps them.
    constexpr int32_t kRunLimitSetting = 22;
    constexpr int32_t kMatchLimitSetting = 23;
    constexpr int32_t kDelayEndCode = 4;
    constexpr int32_t kCountedGameType = 1;
    constexpr int32_t kEndedByFailure = 2;
    constexpr int32_t kEndedByDelays = 1;
    if (!franchise::IsOnlineMatchMode() || !pending::OnlinePeerLinkUp() ||
        pending::OnlineGameType() != kCountedGameType)
        return;
    const int32_t offense = ScrimOffenseSide() & 1;
    const auto side = static_cast<size_t>(offense);
    ++onlineDelays.run[side];
    ++onlineDelays.match[side];
    // Reaching either limit is enough: with a run limit of 3, two delays return here and the third
    // goes on to record the end. The counts aren't cleared then, so further delays record it again
    // until a reset.
    if (onlineDelays.run[side] < OnlineSetting(kRunLimitSetting) &&
        onlineDelays.match[side] < OnlineSetting(kMatchLimitSetting))
        return;
    const int32_t pendingSide = pending::SideControllerFailed(offense) ? kEndedByFailure : kEndedByDelays;
    pending::RecordOnlineEnd(kDelayEndCode, pendingSide);
    pending::OnlineEndCheck();
}

void OnlineDelayReset()
{
    onlineDelays = OnlineDelays{};
}

void OnlineDelayRunReset()
{
    // Before a scrimmage block exists there is no side in possession to ask for, so side 0 is
    // cleared.
    onlineDelays.run[static_cast<size_t>(ScrimBlockExists() ? ScrimOffenseSide() & 1 : 0)] = 0;
}

}  // namespace match
