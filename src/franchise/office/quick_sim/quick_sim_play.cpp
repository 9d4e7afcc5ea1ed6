// One play of a simulated game: the call, the resolution by kind, the clock, the ball's movement with penalties,
// scores, tackles and fumbles, the downs, the try after a touchdown, and the players whom a play involves.
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "pending/franchise_personnel.h"

#include <algorithm>

namespace franchise {

namespace {

using enum SimUnit;
using enum SimRating;
using enum Position;
using enum PickTableKind;

constexpr int32_t kLateSeconds = 15;
constexpr int32_t kHurrySeconds = 180;
constexpr int32_t kLastMinutes = 300;
constexpr int32_t kPenaltyPercent = 12;
constexpr int32_t kFumbleLostPercent = 55;
constexpr int32_t kNoTackleCreditPercent = 85;

SimPlayer& UnitPlayer(SimTeam& team, SimUnit unit, Position slot, int32_t depth = 0)
{
    SimPlayer* player = SimFindPlayer(team, unit, slot, depth);
    return *player;  // the units' places are fixed, and every caller names one of them
}

/// The kickoff that opens a half or overtime: the team due to kick gets the ball.
void SetUpHalfKickoff(QuickSimMatch& match)
{
    match.offence = match.nextKicker;
    match.defence = match.offence ^ 1;
    match.nextKicker ^= 1;
    match.position = kKickoffSpot;
    match.play = SimPlay::Kickoff;
    match.down = kFirstDown;
    match.redZone = false;
    ++match.stage;
}

[[nodiscard]] bool LateInHalf(const QuickSimMatch& match, int32_t margin)
{
    if (match.clock >= kLateSeconds)
        return false;
    return match.period == 2 || (match.period >= 4 && margin >= -3 && margin <= 0);
}

void CallScrimmage(QuickSimMatch& match, int32_t margin)
{
    SimTeam& offence = match.Offence();
    int32_t o = offence.runWeight;
    switch (match.down) {
    case kFirstDown:
        o += 25;
        break;
    case kFirstDown + 1:
        o += 63 - 10 * match.distance;
        break;
    default:
        o += match.distance < 3 ? 60 - 20 * match.distance : 75 - 25 * match.distance;
        break;
    }
    if (match.redZone)
        o += SimSignedRand(128 - offence.offenceAggression) / 6;
    if (match.position < -39)
        o -= 22;
    if (match.position > 40)
        o += 128;
    if ((match.period == 3 || match.period == 4) && margin >= -34)
        o += margin;
    o = std::clamp(o, 25, 230);
    match.play = SimRand(256) < o ? SimPlay::Run : SimPlay::Pass;
    if (match.down == kThirdDown && match.previousDown != kThirdDown)
        TeamCredit<"ts3d"_cc>(offence);
}

/// Fourth down, the end of a half, and overtime in range: the choices of a team that must score or kick.
void CallSpecial(QuickSimMatch& match, int32_t margin)
{
    SimTeam& offence = match.Offence();
    match.play = match.down == kFourthDown ? SimPlay::Punt : SimPlay::Pass;
    if (match.redZone && match.distance < 5) {
        const int32_t v = std::clamp(offence.offenceAggression - 32 * match.distance, 3, 253);
        if (margin < -3 && match.period < 4 && SimRand(256) < v)
            match.play = SimPlay::Run;
    }
    if (match.position < 5 && match.distance < 4 && SimRand(100) < 125 - 35 * match.distance)
        match.play = SimPlay::Run;
    if (margin >= -17 && margin < 0 && match.period == 4 && match.clock < kLastMinutes) {
        if (match.position >= -17) {
            if (SimRand(256) >= 8 * match.distance)
                match.play = SimPlay::Run;
        } else {
            const bool kickTies = margin >= -3 || (margin >= -10 && margin <= -8);
            match.play = kickTies ? SimPlay::FieldGoal : SimPlay::Run;
        }
    }
    if (match.play == SimPlay::Run) {
        if (SimRand(100) < 20 * match.distance)
            match.play = SimPlay::Pass;
    } else if (match.position < -10) {
        SimPlayer& kicker = UnitPlayer(offence, O3, K);
        if (match.position < -27) {
            match.play = SimPlay::FieldGoal;
        } else if (SimRand(256) < SimR(kicker, PKPR) - 34 * match.position - 518) {
            match.play = SimPlay::FieldGoal;
        } else if (SimRand(100) < 50) {
            match.play = SimPlay::Pass;
        }
    }
    const bool goingForIt = match.play == SimPlay::Run || match.play == SimPlay::Pass;
    if (match.down == kFourthDown && goingForIt && match.previousDown != kFourthDown)
        TeamCredit<"ts4d"_cc>(offence);
}

[[nodiscard]] bool TakesSpecialPath(QuickSimMatch& match, int32_t margin)
{
    if (match.down == kFourthDown || LateInHalf(match, margin))
        return true;
    return match.period == kOvertimePeriod && match.position < -27 && SimRand(256) < -5 * match.position;
}

[[nodiscard]] bool GoForTwo(QuickSimMatch& match)
{
    constexpr std::array kChartMargins{-16, -13, -12, -9, -5, -2, 1, 5, 8, 12};
    const int32_t d = SimPoints(match.Offence()) - SimPoints(match.Defence());
    const int32_t f = match.Offence().offenceAggression * 100 / 255;
    int32_t g = 0;
    if (std::ranges::find(kChartMargins, d) != kChartMargins.end()) {
        g = f < 50 && match.period == 4 ? 0 : f - 50;
        g += 30 * match.period - 20;
    } else {
        g = d == -1 && match.period == 4 ? (f - 50) / 3 : (f - 50) / 40;
    }
    return SimRand(100) < std::clamp(g, 0, 100);
}

void ExtraPoint(QuickSimMatch& match)
{
    SimPlayer& kicker = UnitPlayer(match.Offence(), O3, K);
    Credit<"gkea"_cc>(match, kicker);
    if (SimRand(256) == 0) {
        SimPlayer& blocker = SimPick(match.Defence(), Coverage, 2);
        Credit<"glbl"_cc>(match, blocker);
        Credit<"gkeb"_cc>(match, kicker);
        return;
    }
    if (SimRand(100) > 98) {
        match.scoring.tryResult = ScoreKind::ExtraPointMissed;
    } else {
        match.Offence().periodPoints += 1;
        Credit<"gkem"_cc>(match, kicker);
        match.scoring.tryResult = ScoreKind::ExtraPointGood;
    }
    SimNote(match, StatUpdateScoringPlay(match.scoring));
}

void TwoPoint(QuickSimMatch& match)
{
    TeamCredit<"ts2a"_cc>(match.Offence());
    if (SimRand(100) > 44) {
        match.scoring.tryResult = ScoreKind::TwoPointFailed;
    } else {
        match.Offence().periodPoints += 2;
        TeamCredit<"ts2c"_cc>(match.Offence());
        match.scoring.tryResult = ScoreKind::TwoPointGood;
    }
    SimNote(match, StatUpdateScoringPlay(match.scoring));
}

void Kickoff(QuickSimMatch& match)
{
    SimPlayer& kicker = UnitPlayer(match.Offence(), D4, KOS);
    const int32_t spread = SimSignedRand(512 - SimR(kicker, PKAC));
    match.position += (spread >> 4) - 77;
    Credit<"gknk"_cc>(match, kicker);
    match.kicker = &kicker;
    match.down = kTurnover;
    match.play = SimPlay::KickoffReturn;
}

/// The yards of a penalty; positive `onOffence` is the offence's.
struct Penalty {
    int32_t yards;
    bool onOffence;
};

Penalty DrawPenalty(const QuickSimMatch& match)
{
    if (SimRand(100) < 50) {
        const bool onOffence = SimRand(100) < 55;
        return {5, onOffence};
    }
    if (SimRand(100) < 30) {
        const bool ten = SimRand(100) < 80;
        return {ten ? 10 : 15, true};
    }
    if (match.play == SimPlay::Run) {
        const bool fifteen = SimRand(100) < 50;
        return {fifteen ? 15 : 5, false};
    }
    if (SimRand(100) < 40)
        return {5, false};
    if (SimRand(100) < 50)
        return {15, false};
    return {15 + SimRand(15), false};
}

/// Whether a flag was thrown and enforced; `result` then says on whom.
bool EnforcePenalty(QuickSimMatch& match, int32_t yards, SimAdvance& result)
{
    if (match.play == SimPlay::InterceptionReturn || match.play == SimPlay::KickoffReturn ||
        match.play == SimPlay::PuntReturn)
        return false;
    const int32_t flag = SimRand(100);
    if (flag >= kPenaltyPercent || !match.penalties)
        return false;
    Penalty penalty = DrawPenalty(match);
    if (penalty.onOffence) {
        penalty.yards = std::min(penalty.yards, (kOwnGoalLine - match.position) / 2);
        const bool playIsBetter = yards <= -penalty.yards || match.down >= kThirdDown;
        if (penalty.yards != 5 || SimRand(100) >= 70) {
            if (playIsBetter && yards < match.distance)
                return false;
        }
        match.position += penalty.yards;
        match.distance += penalty.yards;
        TeamCredit<"tspe"_cc>(match.Offence());
        TeamCredit<"tsPy"_cc>(match.Offence(), penalty.yards);
        match.play = SimPlay::OffencePenalty;
        result = SimAdvance::OffencePenalty;
        return true;
    }
    penalty.yards = std::min(penalty.yards, (match.position - kGoalLine) / 2);
    if (penalty.yards < yards && yards >= match.distance)
        return false;
    match.position -= penalty.yards;
    match.distance -= penalty.yards;
    match.play = SimPlay::DefencePenalty;
    if (penalty.yards > 5 || SimRand(100) < 30)
        SimFirstDown(match);
    TeamCredit<"tspe"_cc>(match.Defence());
    TeamCredit<"tsPy"_cc>(match.Defence(), penalty.yards);
    result = SimAdvance::DefencePenalty;
    return true;
}

void Fumble(QuickSimMatch& match, int32_t yards, SimPlayer& carrier, SimPlayer& tackler, SimAdvance& result)
{
    const int32_t f = yards < 0 ? 9 - 8 * yards : 9;
    const bool onReturn = match.play == SimPlay::InterceptionReturn || match.play == SimPlay::KickoffReturn ||
                          match.play == SimPlay::PuntReturn;
    const int32_t g = onReturn ? 36 : 0;
    if (SimRand(256) >= f + g)
        return;
    if (SimRand(256) < SimK(carrier, PCAR))
        return;
    TeamCredit<"tsfu"_cc>(match.Offence());
    Credit<"gufu"_cc>(match, carrier);
    if (SimRand(100) <= 64)
        Credit<"glff"_cc>(match, tackler);
    if (SimRand(100) < kFumbleLostPercent) {
        SimPlayer& recoverer = SimPickTackler(match, yards);
        TeamCredit<"tsfl"_cc>(match.Offence());
        TeamCredit<"tsfr"_cc>(match.Defence());
        Credit<"glfr"_cc>(match, recoverer);
        match.down = kLostBall;
        TeamCredit<"tsga"_cc>(match.Offence());
        TeamCredit<"tsta"_cc>(match.Defence());
        match.play = SimPlay::FumbleReturn;
        match.returner = &recoverer;
        result = SimAdvance::Fumble;
        return;
    }
    const auto place = static_cast<size_t>(SimRand(static_cast<int32_t>(kSimUnitSize)));
    Credit<"glfr"_cc>(match, match.Offence().units[static_cast<size_t>(O0)][place]);
}

}  // namespace

bool SimPlayWipedOut(const QuickSimMatch& match)
{
    return match.play == SimPlay::OffencePenalty || match.play == SimPlay::DefencePenalty;
}

void SimCallPlay(QuickSimMatch& match)
{
    const int32_t margin = SimPoints(match.Offence()) - SimPoints(match.Defence());
    switch (match.Stage()) {
    case SimStage::OpeningKickoff:
    case SimStage::SecondHalfKickoff:
    case SimStage::OvertimeKickoff:
        SetUpHalfKickoff(match);
        return;
    case SimStage::GameOver:
        return;
    case SimStage::Play:
        break;
    }
    switch (match.play) {
    case SimPlay::Kickoff:
    case SimPlay::Punt:
    case SimPlay::FumbleReturn:
    case SimPlay::InterceptionReturn:
    case SimPlay::KickoffReturn:
    case SimPlay::PuntReturn:
        return;
    case SimPlay::Try:
        if (GoForTwo(match))
            match.play = SimPlay::TwoPoint;
        return;
    default:
        break;
    }
    if (TakesSpecialPath(match, margin))
        CallSpecial(match, margin);
    else
        CallScrimmage(match, margin);
}

void SimResolvePlay(QuickSimMatch& match)
{
    match.defence = match.offence ^ 1;
    const SimPlay kind = match.play;
    int32_t seconds = 0;
    switch (kind) {
    case SimPlay::Kickoff:
        Kickoff(match);
        break;
    case SimPlay::Punt: {
        seconds = 7;
        const int32_t punt = SimPunt(match);
        match.down = kTurnover;
        match.play = (punt & kPuntNotReturned) ? SimPlay::Pass : SimPlay::PuntReturn;
        break;
    }
    case SimPlay::Pass:
        seconds = SimPass(match);
        break;
    case SimPlay::Run:
        seconds = SimRunPlay(match);
        break;
    case SimPlay::FieldGoal:
        seconds = 6;
        SimFieldGoal(match);
        break;
    case SimPlay::Try:
    case SimPlay::TwoPoint:
        if (kind == SimPlay::Try)
            ExtraPoint(match);
        else
            TwoPoint(match);
        match.position = kKickoffSpot;
        match.play = SimPlay::Kickoff;
        match.down = kFirstDown;
        match.redZone = false;
        break;
    case SimPlay::FumbleReturn:
    case SimPlay::InterceptionReturn:
    case SimPlay::KickoffReturn:
    case SimPlay::PuntReturn:
        seconds = 11;
        SimReturn(match);
        break;
    default:
        break;
    }
    SimRunClock(match, seconds);
    const bool afterKick = kind == SimPlay::Kickoff || (kind >= SimPlay::FumbleReturn && kind <= SimPlay::PuntReturn);
    if (afterKick || match.scoring.kind == ScoreKind::Safety) {
        match.scoring.driveStart = -match.position;
        match.scoring.drivePlays = 0;
        match.scoring.driveSeconds = 0;
    }
}

void SimRunClock(QuickSimMatch& match, int32_t t)
{
    constexpr int32_t kStoppedSeconds = 8;
    constexpr int32_t kLongestPlay = 60;
    if (SimPlayWipedOut(match) || SimRand(100) < 13)
        t = kStoppedSeconds;
    if (t != 0) {
        const int32_t first = SimRand(10);
        if (t - first + 5 > 0) {
            const int32_t second = SimRand(10);
            if (t - second + 5 > kLongestPlay) {
                t = kLongestPlay;
            } else {
                const int32_t third = SimRand(10);
                t = t + 5 - third;
            }
        } else {
            t = 1;
        }
    }
    const int32_t margin = SimPoints(match.Offence()) - SimPoints(match.Defence());
    const bool hurry = (match.period == 2 && match.clock < kHurrySeconds) ||
                       (margin < 1 && match.period > 3 && match.clock < kHurrySeconds);
    if (t > 5 && hurry)
        t /= 2;
    match.clock -= t;
    match.Offence().possessionSeconds += t;
    match.scoring.driveSeconds += t;
    if (match.clock < 0) {
        match.Offence().possessionSeconds += match.clock;
        match.scoring.driveSeconds += match.clock;
        match.clock = 0;
    }
}

SimAdvance SimAdvanceBall(QuickSimMatch& match, int32_t yards, SimPlayer* carrier, SimPlayer* tackler)
{
    SimAdvance result = SimAdvance::Over;
    if (EnforcePenalty(match, yards, result))
        return result;
    match.distance -= yards;
    match.position -= yards;
    if (!carrier)
        return SimAdvance::Over;
    if (!tackler)
        tackler = &SimPickTackler(match, yards);
    SimTeam& offence = match.Offence();
    SimTeam& defence = match.Defence();
    if (match.position < kGoalLine + 1) {
        if (match.redZone) {
            TeamCredit<"tsot"_cc>(offence);
            TeamCredit<"tsdt"_cc>(defence);
        }
        if (match.down == kThirdDown)
            TeamCredit<"ts3c"_cc>(offence);
        if (match.down == kFourthDown)
            TeamCredit<"ts4c"_cc>(offence);
        return SimAdvance::Touchdown;
    }
    if (match.position >= kOwnGoalLine) {
        defence.periodPoints += 2;
        match.play = SimPlay::Kickoff;
        match.down = kFirstDown;
        match.redZone = false;
        match.position = kTouchbackSpot;
        Credit<"glsa"_cc>(match, *tackler);
        SimRecordScore(match, ScoreKind::Safety, carrier, tackler, 0);
        return SimAdvance::Safety;
    }
    SimInjuryCheck(match, defence, *tackler, 12);
    SimInjuryCheck(match, offence, SimPickBlocker(match, nullptr), 10);
    if (SimRand(100) >= kNoTackleCreditPercent)
        return SimAdvance::Over;
    const bool passerDown = match.play == SimPlay::Pass && carrier == &UnitPlayer(offence, O0, QB);
    if (!passerDown) {
        Credit<"gdta"_cc>(match, *tackler);
        if (yards < 0)
            Credit<"gdtl"_cc>(match, *tackler);
    }
    Fumble(match, yards, *carrier, *tackler, result);
    return result;
}

void SimNextDown(QuickSimMatch& match)
{
    match.previousDown = match.down;
    if (match.distance <= 0 && match.down <= kFourthDown)
        SimFirstDown(match);
    else if (!SimPlayWipedOut(match) && match.down < kTurnover)
        ++match.down;
}

void SimFirstDown(QuickSimMatch& match)
{
    SimTeam& offence = match.Offence();
    if (match.position < kRedZoneLine && !match.redZone) {
        TeamCredit<"tsoz"_cc>(offence);
        TeamCredit<"tsdr"_cc>(match.Defence());
        match.redZone = true;
    }
    if (match.down == kThirdDown)
        TeamCredit<"ts3c"_cc>(offence);
    if (match.down == kFourthDown)
        TeamCredit<"ts4c"_cc>(offence);
    match.down = kFirstDown;
    match.distance = std::min(kFirstDownDistance, match.position - kGoalLine);
    TeamCredit<"ts1d"_cc>(offence);
}

void SimTouchdown(QuickSimMatch& match)
{
    match.down = kFirstDown;
    match.distance = 3;
    match.position = kTrySpot;
    match.Offence().periodPoints += 6;
    match.play = SimPlay::Try;
}

SimPlayer& SimPickTackler(QuickSimMatch& match, int32_t yards)
{
    SimTeam& defence = match.Defence();
    if (yards <= 1) {
        const bool runDefender = SimRand(100) < 60;
        return runDefender ? SimPick(defence, RunDefenders, 0) : SimPick(defence, Coverage, 0);
    }
    if (yards > 8)
        return SimPick(defence, Coverage, 2);
    const bool runDefender = SimRand(100) < 80;
    return runDefender ? SimPick(defence, RunDefenders, 1) : SimPick(defence, Coverage, 1);
}

SimPlayer& SimPickRusher(QuickSimMatch&, SimTeam& team)
{
    if (SimRand(100) < 50)
        return SimPick(team, Rushers, 0);
    if (team.threeFour || SimRand(100) >= 50)
        return SimPick(team, Coverage, 0);
    return SimPick(team, Linemen, 0);
}

SimPlayer& SimPickBlocker(QuickSimMatch& match, SimPlayer* defender)
{
    if (!defender)
        defender = &SimPickTackler(match, 0);
    Position blocker = C;
    switch (defender->slot) {
    case RE:
    case ROLB:
        blocker = LG;
        if (SimRand(100) > 34)
            blocker = SimRand(100) < 60 ? LT : C;
        break;
    case CB:
    case FS:
    case SS:
        blocker = SimRand(100) < 50 ? RT : LT;
        break;
    case LE:
    case LOLB:
    case MLB:
        blocker = RG;
        if (SimRand(100) > 34)
            blocker = SimRand(100) < 60 ? RT : C;
        break;
    default:
        if (SimRand(100) >= 30)
            blocker = SimRand(100) < 50 ? LG : RG;
        break;
    }
    return UnitPlayer(match.Offence(), O0, blocker);
}

SimPlayer& SimPickCoverage(QuickSimMatch& match)
{
    SimTeam& defence = match.Defence();
    // A first pick whose player is thrown away; a substitution that it made stays in effect.
    if (SimRand(100) < 80)
        (void)SimPick(defence, RunDefenders, 1);
    else
        (void)SimPick(defence, Coverage, 0);
    if (SimRand(100) >= 20)
        return SimPick(defence, Coverage, 0);
    return SimPick(defence, RunDefenders, 1);
}

SimPlayer& SimPickTarget(QuickSimMatch& match)
{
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
    SimTeam& offence = match.Offence();
    if (b > 4 && b < 13) {
        if (SimRand(100) < 60)
            return SimPick(offence, Receivers, 1);
        return SimRand(100) >= 50 ? SimPick(offence, Receivers, 2) : SimPick(offence, Receivers, 0);
    }
    if (SimRand(100) >= 80)
        return SimPick(offence, Receivers, 1);
    return SimPick(offence, Receivers, b <= 4 ? 0 : 2);
}

void SimInjuryCheck(QuickSimMatch& match, SimTeam& team, SimPlayer& player, int32_t severity)
{
    constexpr float kFacilityKnowledgeShare = 0.333f;
    constexpr float kFacilityPreventionShare = 0.667f;
    constexpr int32_t kFacilityFloor = 60;
    if (player.id == kNoPlayer)
        return;
    for (float f = SimInjuryFactor(); f > 0 && !pending::SimPlayerInjured(player.id); f -= 1) {
        const int32_t bound = f >= 1 ? 100 : static_cast<int32_t>(f * 100);
        if (SimRand(100) >= bound)
            continue;
        if (SimRand(256) >= severity)
            continue;
        if (SimRand(256) < (SimR(player, PSTA) + 3 * SimR(player, PINJ)) / 6)
            continue;
        if (match.ownerMode) {
            const auto t = static_cast<int32_t>(static_cast<float>(team.facilityKnowledge) * kFacilityKnowledgeShare +
                                                static_cast<float>(team.facilityPrevention) * kFacilityPreventionShare);
            if (SimRand(100) < (std::max(t, kFacilityFloor) - kFacilityFloor) * 25 / 39)
                continue;
        }
        bool injured = false;
        SimNote(match, pending::SimInjurePlayer(player.id, injured));
        if (injured)
            SimNote(match, SimFillUnits(team));
    }
}

}  // namespace franchise
