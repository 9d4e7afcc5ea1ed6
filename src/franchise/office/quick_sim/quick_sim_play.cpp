// One play of a simulated game: the call, the resolution by kind, the clock, the ball's movement with penalties,
// scores, tackles and fumbles, the downs, the try after a touchdown, and the players whom a play involves.
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "franchise/personnel/injuries/match_injuries.h"

#include <algorithm>

namespace franchise {

namespace {

using enum QuickSimUnit;
using enum QuickSimRatingField;
using enum Position;
using enum PickTableKind;

// With less than this on the clock, LateInHalf can send a play to CallSpecial on a down before the
// fourth.
constexpr int32_t kLateSeconds = 15;
constexpr int32_t kHurrySeconds = 180;
constexpr int32_t kLastMinutes = 300;
constexpr int32_t kPenaltyPercent = 12;
constexpr int32_t kFumbleLostPercent = 55;
// A draw at or above this, 15 in 100, makes QuickSimAdvanceBall stop with no tackle credited and
// no fumble tried.
constexpr int32_t kNoTackleCreditPercent = 85;

QuickSimPlayer& UnitPlayer(QuickSimTeam& team, QuickSimUnit unit, Position slot, int32_t depth = 0)
{
    QuickSimPlayer* player = FindRolePlayer(team, unit, slot, depth);
    return *player;  // the units' places are fixed, and every caller names one of them
}

/// The kickoff that opens a half or overtime: the team due to kick gets the ball.
void SetUpHalfKickoff(QuickSimMatch& match)
{
    match.offence = match.nextKicker;
    match.defence = match.offence ^ 1;
    // Flipped only after it was read, so that the other team kicks at the next such kickoff.
    match.nextKicker ^= 1;
    match.position = kKickoffSpot;
    match.play = QuickSimPlayKind::Kickoff;
    match.down = kFirstDown;
    match.redZone = false;
    // Moves the stage on to normal play; without it the next call would set up the same kickoff
    // again.
    ++match.stage;
}

[[nodiscard]] bool LateInHalf(const QuickSimMatch& match, int32_t margin)
{
    if (match.clock >= kLateSeconds)
        return false;
    // Before half time the score doesn't matter. From the fourth period on the offence must be
    // level or at most three behind, where a field goal ties or wins; at four behind it plays on
    // normally.
    return match.period == 2 || (match.period >= 4 && margin >= -3 && margin <= 0);
}

// Builds the chance in 256 of a run from the team's run weight, the down and distance, the spot
// and the score. With a weight of 110, third and 10 gives 110 - 175 = -65, which the clamp lifts
// to 25, so about one play in ten is still a run.
void CallScrimmage(QuickSimMatch& match, int32_t margin)
{
    QuickSimTeam& offence = match.Offence();
    int32_t o = offence.runWeight;
    switch (match.down) {
    case kFirstDown:
        o += 25;
        break;
    case kFirstDown + 1:
        o += 63 - 10 * match.distance;
        break;
    default:
        // Third and 1 adds 40 and third and 2 adds 20. Third and 3 adds nothing, and from there
        // each yard takes off 25.
        o += match.distance < 3 ? 60 - 20 * match.distance : 75 - 25 * match.distance;
        break;
    }
    if (match.redZone)
        o += QuickSimSignedRandom(128 - offence.offenceAggression) / 6;
    // Inside the last ten yards before the goal runs become rarer. With the offence backed up
    // against its own goal, at more than 40, they become much more likely.
    if (match.position < -39)
        o -= 22;
    if (match.position > 40)
        o += 128;
    if ((match.period == 3 || match.period == 4) && margin >= -34)
        o += margin;
    o = std::clamp(o, 25, 230);
    match.play = QuickSimRand(256) < o ? QuickSimPlayKind::Run : QuickSimPlayKind::Pass;
    // QuickSimNextDown keeps the down just played in previousDown. After a penalty third down is
    // played again, and this test keeps it from counting as a second attempt.
    if (match.down == kThirdDown && match.previousDown != kThirdDown)
        TeamCredit<"ts3d"_cc>(offence);
}

/// Fourth down, the end of a half, and overtime in range: the choices of a team that must score or kick.
void CallSpecial(QuickSimMatch& match, int32_t margin)
{
    QuickSimTeam& offence = match.Offence();
    match.play = match.down == kFourthDown ? QuickSimPlayKind::Punt : QuickSimPlayKind::Pass;
    // Behind by more than three before the fourth period, a team may go for it near the goal. An
    // aggression of 128 with 2 yards to go gives 64 chances in 256.
    if (match.redZone && match.distance < 5) {
        const int32_t v = std::clamp(offence.offenceAggression - 32 * match.distance, 3, 253);
        if (margin < -3 && match.period < 4 && QuickSimRand(256) < v)
            match.play = QuickSimPlayKind::Run;
    }
    // With 1, 2 or 3 yards to go the offence goes for it in 90, 55 or 20 cases of 100.
    if (match.position < 5 && match.distance < 4 && QuickSimRand(100) < 125 - 35 * match.distance)
        match.play = QuickSimPlayKind::Run;
    // A team that trails by up to 17 late on stops punting. Too far out for a kick, it mostly goes
    // for it: with 10 yards to go, 176 cases of 256.
    if (margin >= -17 && margin < 0 && match.period == 4 && match.clock < kLastMinutes) {
        if (match.position >= -17) {
            if (QuickSimRand(256) >= 8 * match.distance)
                match.play = QuickSimPlayKind::Run;
        } else {
            // Besides the deficits that three points erase, this takes 8 to 10, which a field goal
            // cuts to 5 to 7.
            const bool kickTies = margin >= -3 || (margin >= -10 && margin <= -8);
            match.play = kickTies ? QuickSimPlayKind::FieldGoal : QuickSimPlayKind::Run;
        }
    }
    // Until here Run stands for going for it, and now it may turn into a pass: 20 in 100 for each
    // yard to go, so from 5 yards it is certain. Because of the else, such a pass is not weighed
    // against a field goal again.
    if (match.play == QuickSimPlayKind::Run) {
        if (QuickSimRand(100) < 20 * match.distance)
            match.play = QuickSimPlayKind::Pass;
    } else if (match.position < -10) {
        QuickSimPlayer& kicker = UnitPlayer(offence, O3, K);
        if (match.position < -27) {
            match.play = QuickSimPlayKind::FieldGoal;
        } else if (QuickSimRand(256) < RatingR(kicker, PKPR) - 34 * match.position - 518) {
            match.play = QuickSimPlayKind::FieldGoal;
        } else if (QuickSimRand(100) < 50) {
            match.play = QuickSimPlayKind::Pass;
        }
    }
    const bool goingForIt = match.play == QuickSimPlayKind::Run || match.play == QuickSimPlayKind::Pass;
    if (match.down == kFourthDown && goingForIt && match.previousDown != kFourthDown)
        TeamCredit<"ts4d"_cc>(offence);
}

[[nodiscard]] bool TakesSpecialPath(QuickSimMatch& match, int32_t margin)
{
    if (match.down == kFourthDown || LateInHalf(match, margin))
        return true;
    // In overtime a team within field goal range may kick early: 140 chances in 256 at position
    // -28, 245 at -49. The draw is tested last, so it is spent only there; drawing it sooner would
    // change the rest of a seeded game.
    return match.period == kOvertimePeriod && match.position < -27 && QuickSimRand(256) < -5 * match.position;
}

// The margin already includes the six points of the touchdown. For a margin on the chart the
// chance grows by 30 for each period and is certain in the fourth; an aggression share of 60 gives
// 10 + 10 = 20 in the first. Off the chart it is close to zero, except when one point behind in
// the fourth: a share of 80 gives 10.
[[nodiscard]] bool QuickSimGoForTwo(QuickSimMatch& match)
{
    constexpr std::array kChartMargins{-16, -13, -12, -9, -5, -2, 1, 5, 8, 12};
    const int32_t d = QuickSimPoints(match.Offence()) - QuickSimPoints(match.Defence());
    const int32_t f = match.Offence().offenceAggression * 100 / 255;
    int32_t g = 0;
    if (std::ranges::find(kChartMargins, d) != kChartMargins.end()) {
        g = f < 50 && match.period == 4 ? 0 : f - 50;
        g += 30 * match.period - 20;
    } else {
        g = d == -1 && match.period == 4 ? (f - 50) / 3 : (f - 50) / 40;
    }
    return QuickSimRand(100) < std::clamp(g, 0, 100);
}

void QuickSimExtraPoint(QuickSimMatch& match)
{
    QuickSimPlayer& kicker = UnitPlayer(match.Offence(), O3, K);
    Credit<"gkea"_cc>(match, kicker);
    if (QuickSimRand(256) == 0) {
        QuickSimPlayer& blocker = PickRolePlayer(match.Defence(), Coverage, 2);
        Credit<"glbl"_cc>(match, blocker);
        Credit<"gkeb"_cc>(match, kicker);
        return;
    }
    // Only a draw of 99 misses, one in 100, apart from the blocked kicks handled above.
    if (QuickSimRand(100) > 98) {
        match.scoring.tryResult = ScoreKind::ExtraPointMissed;
    } else {
        match.Offence().periodPoints += 1;
        Credit<"gkem"_cc>(match, kicker);
        match.scoring.tryResult = ScoreKind::ExtraPointGood;
    }
    QuickSimNote(match, StatUpdateScoringPlay(match.scoring));
}

void QuickSimTwoPoint(QuickSimMatch& match)
{
    TeamCredit<"ts2a"_cc>(match.Offence());
    // Draws of 0 to 44 succeed, which is 45 in 100.
    if (QuickSimRand(100) > 44) {
        match.scoring.tryResult = ScoreKind::TwoPointFailed;
    } else {
        match.Offence().periodPoints += 2;
        TeamCredit<"ts2c"_cc>(match.Offence());
        match.scoring.tryResult = ScoreKind::TwoPointGood;
    }
    QuickSimNote(match, StatUpdateScoringPlay(match.scoring));
}

void Kickoff(QuickSimMatch& match)
{
    QuickSimPlayer& kicker = UnitPlayer(match.Offence(), D4, KOS);
    // A more accurate kicker has a narrower spread: a rating of 200 leaves 312 to draw from. The
    // ball moves in the kicking team's terms, and kTurnover makes QuickSimGame turn the spot round
    // for the receivers.
    const int32_t spread = QuickSimSignedRandom(512 - RatingR(kicker, PKAC));
    match.position += (spread >> 4) - 77;
    Credit<"gknk"_cc>(match, kicker);
    match.kicker = &kicker;
    match.down = kTurnover;
    match.play = QuickSimPlayKind::KickoffReturn;
}

/// The yards of a penalty; positive `onOffence` is the offence's.
struct Penalty {
    // Never negative; EnforcePenalty decides by the side which way the ball moves.
    int32_t yards;
    bool onOffence;
};

// Half the flags cost 5 yards, 55 in 100 of them on the offence. Another 15 in 100 cost the
// offence 10 or 15. The rest go against the defence, and on plays other than a run they can reach
// 15 to 29 yards. Each draw is made only when the earlier ones have not settled the flag.
Penalty QuickSimPenalty(const QuickSimMatch& match)
{
    if (QuickSimRand(100) < 50) {
        const bool onOffence = QuickSimRand(100) < 55;
        return {5, onOffence};
    }
    if (QuickSimRand(100) < 30) {
        const bool ten = QuickSimRand(100) < 80;
        return {ten ? 10 : 15, true};
    }
    if (match.play == QuickSimPlayKind::Run) {
        const bool fifteen = QuickSimRand(100) < 50;
        return {fifteen ? 15 : 5, false};
    }
    if (QuickSimRand(100) < 40)
        return {5, false};
    if (QuickSimRand(100) < 50)
        return {15, false};
    return {15 + QuickSimRand(15), false};
}

/// Whether a flag was thrown and enforced; `result` then says on whom.
bool EnforcePenalty(QuickSimMatch& match, int32_t yards, QuickSimAdvanceResult& result)
{
    if (match.play == QuickSimPlayKind::InterceptionReturn || match.play == QuickSimPlayKind::KickoffReturn ||
        match.play == QuickSimPlayKind::PuntReturn)
        return false;
    // Drawn even when penalties are switched off, so this draw uses up the same random number
    // under both settings.
    const int32_t flag = QuickSimRand(100);
    if (flag >= kPenaltyPercent || !match.penalties)
        return false;
    Penalty penalty = QuickSimPenalty(match);
    if (penalty.onOffence) {
        // No more than half the way to the offence's own goal line: at position 42, a 10-yard
        // penalty becomes 4.
        penalty.yards = std::min(penalty.yards, (kOwnGoalLine - match.position) / 2);
        // The defence's choice. It declines when the play lost at least as much as the flag would
        // cost, or from third down on, provided the play missed the first down. On third and 10 a
        // gain of 4 stands, while a gain of 12 is taken back. A 5-yard flag skips this choice in
        // 70 cases of 100.
        const bool playIsBetter = yards <= -penalty.yards || match.down >= kThirdDown;
        if (penalty.yards != 5 || QuickSimRand(100) >= 70) {
            if (playIsBetter && yards < match.distance)
                return false;
        }
        match.position += penalty.yards;
        match.distance += penalty.yards;
        TeamCredit<"tspe"_cc>(match.Offence());
        TeamCredit<"tsPy"_cc>(match.Offence(), penalty.yards);
        match.play = QuickSimPlayKind::OffencePenalty;
        result = QuickSimAdvanceResult::OffencePenalty;
        return true;
    }
    penalty.yards = std::min(penalty.yards, (match.position - kGoalLine) / 2);
    // The offence declines a penalty shorter than its gain once the play has made the first down.
    if (penalty.yards < yards && yards >= match.distance)
        return false;
    match.position -= penalty.yards;
    match.distance -= penalty.yards;
    match.play = QuickSimPlayKind::DefencePenalty;
    // More than 5 yards brings a first down whatever the distance. It comes after the ball has
    // moved, because QuickSimFirstDown works out the new distance from the spot.
    if (penalty.yards > 5 || QuickSimRand(100) < 30)
        QuickSimFirstDown(match);
    TeamCredit<"tspe"_cc>(match.Defence());
    TeamCredit<"tsPy"_cc>(match.Defence(), penalty.yards);
    result = QuickSimAdvanceResult::DefencePenalty;
    return true;
}

// Starts from 9 chances in 256, plus 8 for each yard lost and 36 on a kick or interception return:
// a loss of 3 gives 33. The carrier then saves the ball in as many cases of 256 as his carrying
// rating. A lost ball leaves the recoverer in match.returner for the return that follows.
void Fumble(QuickSimMatch& match, int32_t yards, QuickSimPlayer& carrier, QuickSimPlayer& tackler,
            QuickSimAdvanceResult& result)
{
    const int32_t f = yards < 0 ? 9 - 8 * yards : 9;
    const bool onReturn = match.play == QuickSimPlayKind::InterceptionReturn ||
                          match.play == QuickSimPlayKind::KickoffReturn || match.play == QuickSimPlayKind::PuntReturn;
    const int32_t g = onReturn ? 36 : 0;
    if (QuickSimRand(256) >= f + g)
        return;
    if (QuickSimRand(256) < QuickSimRating(carrier, PCAR))
        return;
    TeamCredit<"tsfu"_cc>(match.Offence());
    Credit<"gufu"_cc>(match, carrier);
    if (QuickSimRand(100) <= 64)
        Credit<"glff"_cc>(match, tackler);
    if (QuickSimRand(100) < kFumbleLostPercent) {
        QuickSimPlayer& recoverer = QuickSimPickTackler(match, yards);
        TeamCredit<"tsfl"_cc>(match.Offence());
        TeamCredit<"tsfr"_cc>(match.Defence());
        Credit<"glfr"_cc>(match, recoverer);
        match.down = kLostBall;
        TeamCredit<"tsga"_cc>(match.Offence());
        TeamCredit<"tsta"_cc>(match.Defence());
        match.play = QuickSimPlayKind::FumbleReturn;
        match.returner = &recoverer;
        result = QuickSimAdvanceResult::Fumble;
        return;
    }
    // The offence kept the ball, so one of the eleven places of unit O0 gets the recovery and the
    // play's result stays Over.
    const auto place = static_cast<size_t>(QuickSimRand(static_cast<int32_t>(kSimUnitSize)));
    Credit<"glfr"_cc>(match, match.Offence().units[static_cast<size_t>(O0)][place]);
}

}  // namespace

// Penalties leave their kind in match.play until the next call, which is how the downs and the
// clock learn that the play didn't count.
bool QuickSimPlayWipedOut(const QuickSimMatch& match)
{
    return match.play == QuickSimPlayKind::OffencePenalty || match.play == QuickSimPlayKind::DefencePenalty;
}

void QuickSimCallPlay(QuickSimMatch& match)
{
    const int32_t margin = QuickSimPoints(match.Offence()) - QuickSimPoints(match.Defence());
    switch (match.Stage()) {
    case QuickSimStage::OpeningKickoff:
    case QuickSimStage::SecondHalfKickoff:
    case QuickSimStage::OvertimeKickoff:
        SetUpHalfKickoff(match);
        return;
    case QuickSimStage::GameOver:
        return;
    case QuickSimStage::Play:
        break;
    }
    // These kinds were fixed by the play before and must not be chosen again. The kinds under
    // default are left over from the last play, and one of the two calls below replaces them.
    switch (match.play) {
    case QuickSimPlayKind::Kickoff:
    case QuickSimPlayKind::Punt:
    case QuickSimPlayKind::FumbleReturn:
    case QuickSimPlayKind::InterceptionReturn:
    case QuickSimPlayKind::KickoffReturn:
    case QuickSimPlayKind::PuntReturn:
        return;
    case QuickSimPlayKind::Try:
        if (QuickSimGoForTwo(match))
            match.play = QuickSimPlayKind::TwoPoint;
        return;
    default:
        break;
    }
    if (TakesSpecialPath(match, margin))
        CallSpecial(match, margin);
    else
        CallScrimmage(match, margin);
}

void QuickSimResolvePlay(QuickSimMatch& match)
{
    match.defence = match.offence ^ 1;
    // Kept because resolving the play changes match.play to what comes next, and the drive reset
    // below has to know what was played.
    const QuickSimPlayKind kind = match.play;
    int32_t seconds = 0;
    switch (kind) {
    case QuickSimPlayKind::Kickoff:
        Kickoff(match);
        break;
    case QuickSimPlayKind::Punt: {
        seconds = 7;
        const int32_t punt = QuickSimPunt(match);
        match.down = kTurnover;
        match.play = (punt & kPuntNotReturned) ? QuickSimPlayKind::Pass : QuickSimPlayKind::PuntReturn;
        break;
    }
    case QuickSimPlayKind::Pass:
        seconds = QuickSimPass(match);
        break;
    case QuickSimPlayKind::Run:
        seconds = QuickSimRunPlay(match);
        break;
    case QuickSimPlayKind::FieldGoal:
        seconds = 6;
        QuickSimFieldGoal(match);
        break;
    case QuickSimPlayKind::Try:
    case QuickSimPlayKind::TwoPoint:
        if (kind == QuickSimPlayKind::Try)
            QuickSimExtraPoint(match);
        else
            QuickSimTwoPoint(match);
        // The team that scored stays on offence, so it is the one that kicks off.
        match.position = kKickoffSpot;
        match.play = QuickSimPlayKind::Kickoff;
        match.down = kFirstDown;
        match.redZone = false;
        break;
    case QuickSimPlayKind::FumbleReturn:
    case QuickSimPlayKind::InterceptionReturn:
    case QuickSimPlayKind::KickoffReturn:
    case QuickSimPlayKind::PuntReturn:
        seconds = 11;
        QuickSimReturn(match);
        break;
    default:
        break;
    }
    QuickSimRunClock(match, seconds);
    const bool afterKick = kind == QuickSimPlayKind::Kickoff ||
                           (kind >= QuickSimPlayKind::FumbleReturn && kind <= QuickSimPlayKind::PuntReturn);
    // Runs after the clock, so the seconds of a kick, a return or a safety don't count toward the
    // drive that starts now.
    if (afterKick || match.scoring.kind == ScoreKind::Safety) {
        match.scoring.driveStart = -match.position;
        match.scoring.drivePlays = 0;
        match.scoring.driveSeconds = 0;
    }
}

// Varies the play's length, halves it when the offence is in a hurry, and takes it off the clock.
// Usually the result lies between 4 less and 5 more, so 30 seconds become 26 to 35. The bounds use
// draws of their own, and merging the three would change the rest of a seeded game.
void QuickSimRunClock(QuickSimMatch& match, int32_t t)
{
    constexpr int32_t kStoppedSeconds = 8;
    constexpr int32_t kLongestPlay = 60;
    if (QuickSimPlayWipedOut(match) || QuickSimRand(100) < 13)
        t = kStoppedSeconds;
    if (t != 0) {
        const int32_t first = QuickSimRand(10);
        if (t - first + 5 > 0) {
            const int32_t second = QuickSimRand(10);
            if (t - second + 5 > kLongestPlay) {
                t = kLongestPlay;
            } else {
                const int32_t third = QuickSimRand(10);
                t = t + 5 - third;
            }
        } else {
            t = 1;
        }
    }
    const int32_t margin = QuickSimPoints(match.Offence()) - QuickSimPoints(match.Defence());
    // In the last three minutes of the second period both teams hurry. From the fourth period on
    // only an offence that isn't ahead does.
    const bool hurry = (match.period == 2 && match.clock < kHurrySeconds) ||
                       (margin < 1 && match.period > 3 && match.clock < kHurrySeconds);
    if (t > 5 && hurry)
        t /= 2;
    match.clock -= t;
    match.Offence().possessionSeconds += t;
    match.scoring.driveSeconds += t;
    // Takes the overrun back: with 10 seconds left, a play of 25 leaves the clock at -15, and the
    // team and the drive are charged 10.
    if (match.clock < 0) {
        match.Offence().possessionSeconds += match.clock;
        match.scoring.driveSeconds += match.clock;
        match.clock = 0;
    }
}

// Moves the ball and reports how the play ended. A flag comes first and replaces the play, so its
// yards, tackle and fumble are dropped. Points for a touchdown are not given here, since the
// caller does that through QuickSimTouchdown, but a safety is scored and its kickoff set up in
// full.
QuickSimAdvanceResult QuickSimAdvanceBall(QuickSimMatch& match, int32_t yards, QuickSimPlayer* carrier,
                                          QuickSimPlayer* tackler)
{
    QuickSimAdvanceResult result = QuickSimAdvanceResult::Over;
    if (EnforcePenalty(match, yards, result))
        return result;
    match.distance -= yards;
    match.position -= yards;
    // Without a carrier the ball only moves, with no test for a score, a tackle or an injury.
    if (!carrier)
        return QuickSimAdvanceResult::Over;
    if (!tackler)
        tackler = &QuickSimPickTackler(match, yards);
    QuickSimTeam& offence = match.Offence();
    QuickSimTeam& defence = match.Defence();
    if (match.position < kGoalLine + 1) {
        if (match.redZone) {
            TeamCredit<"tsot"_cc>(offence);
            TeamCredit<"tsdt"_cc>(defence);
        }
        // QuickSimFirstDown doesn't run for a touchdown, so the conversion is counted here.
        if (match.down == kThirdDown)
            TeamCredit<"ts3c"_cc>(offence);
        if (match.down == kFourthDown)
            TeamCredit<"ts4c"_cc>(offence);
        return QuickSimAdvanceResult::Touchdown;
    }
    if (match.position >= kOwnGoalLine) {
        defence.periodPoints += 2;
        match.play = QuickSimPlayKind::Kickoff;
        // Possession does not change, so the team that gave up the safety kicks, from the
        // touchback spot.
        match.down = kFirstDown;
        match.redZone = false;
        match.position = kTouchbackSpot;
        Credit<"glsa"_cc>(match, *tackler);
        RecordSimScore(match, ScoreKind::Safety, carrier, tackler, 0);
        return QuickSimAdvanceResult::Safety;
    }
    QuickSimInjuryCheck(match, defence, *tackler, 12);
    QuickSimInjuryCheck(match, offence, QuickSimPickBlocker(match, nullptr), 10);
    if (QuickSimRand(100) >= kNoTackleCreditPercent)
        return QuickSimAdvanceResult::Over;
    // A quarterback brought down on a pass play earns the tackler no tackle here, though he can
    // still fumble.
    const bool passerDown = match.play == QuickSimPlayKind::Pass && carrier == &UnitPlayer(offence, O0, QB);
    if (!passerDown) {
        Credit<"gdta"_cc>(match, *tackler);
        if (yards < 0)
            Credit<"gdtl"_cc>(match, *tackler);
    }
    Fumble(match, yards, *carrier, *tackler, result);
    return result;
}

// Stores the old down first, for the attempt counts of the next call. A play wiped out by a
// penalty repeats its down, and values from kTurnover up are left for QuickSimGame to act on.
void QuickSimNextDown(QuickSimMatch& match)
{
    match.previousDown = match.down;
    if (match.distance <= 0 && match.down <= kFourthDown)
        QuickSimFirstDown(match);
    else if (!QuickSimPlayWipedOut(match) && match.down < kTurnover)
        ++match.down;
}

void QuickSimFirstDown(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    // The flag lets one drive count a single red zone trip, however many first downs it makes
    // there.
    if (match.position < kRedZoneLine && !match.redZone) {
        TeamCredit<"tsoz"_cc>(offence);
        TeamCredit<"tsdr"_cc>(match.Defence());
        match.redZone = true;
    }
    // The conversions depend on the old down, so they must be counted before it is reset.
    if (match.down == kThirdDown)
        TeamCredit<"ts3c"_cc>(offence);
    if (match.down == kFourthDown)
        TeamCredit<"ts4c"_cc>(offence);
    match.down = kFirstDown;
    // Close to the goal the distance shrinks to what is left: at position -44 it is first and 6.
    match.distance = std::min(kFirstDownDistance, match.position - kGoalLine);
    TeamCredit<"ts1d"_cc>(offence);
}

// Turns the scoring state into a try by the same team. Callers work out the length of the score
// beforehand, as the spot is overwritten here.
void QuickSimTouchdown(QuickSimMatch& match)
{
    match.down = kFirstDown;
    match.distance = 3;
    match.position = kTrySpot;
    match.Offence().periodPoints += 6;
    match.play = QuickSimPlayKind::Try;
}

// Short gains mostly go to run defenders and gains above 8 yards to coverage alone. A pick can
// make a substitution that lasts, so an extra call changes more than the random numbers.
QuickSimPlayer& QuickSimPickTackler(QuickSimMatch& match, int32_t yards)
{
    QuickSimTeam& defence = match.Defence();
    if (yards <= 1) {
        const bool runDefender = QuickSimRand(100) < 60;
        return runDefender ? PickRolePlayer(defence, RunDefenders, 0) : PickRolePlayer(defence, Coverage, 0);
    }
    if (yards > 8)
        return PickRolePlayer(defence, Coverage, 2);
    const bool runDefender = QuickSimRand(100) < 80;
    return runDefender ? PickRolePlayer(defence, RunDefenders, 1) : PickRolePlayer(defence, Coverage, 1);
}

// Against a 3-4 front half the rushes come from each of two tables. Otherwise the shares are 50,
// 25 and 25, and the second draw is made only then.
QuickSimPlayer& QuickSimPickRusher(QuickSimMatch&, QuickSimTeam& team)
{
    if (QuickSimRand(100) < 50)
        return PickRolePlayer(team, Rushers, 0);
    if (team.threeFour || QuickSimRand(100) >= 50)
        return PickRolePlayer(team, Coverage, 0);
    return PickRolePlayer(team, Linemen, 0);
}

// Finds the lineman likely to face the defender. A right end or right outside linebacker meets the
// left guard in 35 cases of 100, the left tackle in 39 and the center in 26; the other side
// mirrors this. With no defender given, one is picked first, which uses draws.
QuickSimPlayer& QuickSimPickBlocker(QuickSimMatch& match, QuickSimPlayer* defender)
{
    if (!defender)
        defender = &QuickSimPickTackler(match, 0);
    Position blocker = C;
    switch (defender->slot) {
    case RE:
    case ROLB:
        blocker = LG;
        if (QuickSimRand(100) > 34)
            blocker = QuickSimRand(100) < 60 ? LT : C;
        break;
    case CB:
    case FS:
    case SS:
        blocker = QuickSimRand(100) < 50 ? RT : LT;
        break;
    case LE:
    case LOLB:
    case MLB:
        blocker = RG;
        if (QuickSimRand(100) > 34)
            blocker = QuickSimRand(100) < 60 ? RT : C;
        break;
    default:
        if (QuickSimRand(100) >= 30)
            blocker = QuickSimRand(100) < 50 ? LG : RG;
        break;
    }
    return UnitPlayer(match.Offence(), O0, blocker);
}

QuickSimPlayer& QuickSimPickCoverage(QuickSimMatch& match)
{
    QuickSimTeam& defence = match.Defence();
    // A first pick whose player is thrown away; a substitution that it made stays in effect.
    if (QuickSimRand(100) < 80)
        (void)PickRolePlayer(defence, RunDefenders, 1);
    else
        (void)PickRolePlayer(defence, Coverage, 0);
    // The pick that counts: 80 in 100 from the coverage table, whatever the first one gave.
    if (QuickSimRand(100) >= 20)
        return PickRolePlayer(defence, Coverage, 0);
    return PickRolePlayer(defence, RunDefenders, 1);
}

QuickSimPlayer& QuickSimPickTarget(QuickSimMatch& match)
{
    // Weighs the distance by how pressing the down is. Third and 1 gives 4 and leans on receiver
    // table 0, second and 4 gives 8 and leans on table 1, and first and 10 gives 13 and leans on
    // table 2.
    int32_t b = 0;
    switch (match.down) {
    case kFirstDown:
        b = 4 * match.distance / 3;
        break;
    case kFirstDown + 1:
        b = 2 * match.distance;
        break;
    default:
        b = 4 * match.distance;
        break;
    }
    QuickSimTeam& offence = match.Offence();
    if (b > 4 && b < 13) {
        if (QuickSimRand(100) < 60)
            return PickRolePlayer(offence, Receivers, 1);
        return QuickSimRand(100) >= 50 ? PickRolePlayer(offence, Receivers, 2) : PickRolePlayer(offence, Receivers, 0);
    }
    if (QuickSimRand(100) >= 80)
        return PickRolePlayer(offence, Receivers, 1);
    return PickRolePlayer(offence, Receivers, b <= 4 ? 0 : 2);
}

void QuickSimInjuryCheck(QuickSimMatch& match, QuickSimTeam& team, QuickSimPlayer& player, int32_t severity)
{
    constexpr float kFacilityKnowledgeShare = 0.333f;
    constexpr float kFacilityPreventionShare = 0.667f;
    constexpr int32_t kFacilityFloor = 60;
    if (player.id == kNoPlayer)
        return;
    // The factor is the number of rounds, with its fraction as the chance of a last one: 2.5 means
    // two full rounds and one that happens in 50 cases of 100. A player already hurt in this game
    // gets no more rounds.
    for (float f = match.injuryFactor; f > 0 && !InjIsInGameInjured(player.id); f -= 1) {
        const int32_t bound = f >= 1 ? 100 : static_cast<int32_t>(f * 100);
        if (QuickSimRand(100) >= bound)
            continue;
        if (QuickSimRand(256) >= severity)
            continue;
        // Stamina and, three times as heavily, the injury rating can avert it: 200 for both gives
        // 133 chances in 256.
        if (QuickSimRand(256) < (RatingR(player, PSTA) + 3 * RatingR(player, PINJ)) / 6)
            continue;
        if (match.ownerMode) {
            const auto t = static_cast<int32_t>(static_cast<float>(team.facilityKnowledge) * kFacilityKnowledgeShare +
                                                static_cast<float>(team.facilityPrevention) * kFacilityPreventionShare);
            // Facilities add up to 25 in 100 of protection. A weighted level of 99 gives 39 * 25 /
            // 39 = 25, a level of 80 gives 12, and 60 or less gives nothing.
            if (QuickSimRand(100) < (std::max(t, kFacilityFloor) - kFacilityFloor) * 25 / 39)
                continue;
        }
        bool injured = false;
        QuickSimNote(match, InjRecordSim(player.id, injured));
        // The hurt player still stands in the team's units, so they are filled again before the
        // next pick.
        if (injured)
            QuickSimNote(match, QuickSimFillUnits(team));
    }
}

}  // namespace franchise
