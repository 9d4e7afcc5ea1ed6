/*
 * Decides from the down, score, clock and ball spot whether the offence kicks, and stores nothing.
 * Each decision first checks its own option and down, so false can mean either going for it or
 * that the rule does not apply. Fourth down forms a basic wish to kick and narrows it by quarter;
 * the try looks the score difference up in a bit chart.
 */
#include "match/engine/kicking/kick_or_go.h"

#include "franchise/data/game_state.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/game_options.h"
#include "pending/match_steps.h"
#include "pending/online.h"

#include <cstdlib>

namespace match {
namespace {

/// The option indices of the fourth-down and try rules.
constexpr int32_t kOptionFourthDownRule = 74;
constexpr int32_t kOptionTryRule = 75;

constexpr int32_t kFourthDown = 4;
constexpr int32_t kTryDown = 6;
constexpr int32_t kLeadToKick = 10;
constexpr int32_t kYardsToGoToKick = 2;
constexpr float kGoalY = 50.0f;
constexpr int32_t kOwnHalfYards = 50;
constexpr int32_t kLastSeconds = 10;
constexpr int32_t kLateTrySeconds = 120;
constexpr int32_t kChartBits = 32;

/// The online settings that replace the two-point chart.
constexpr int32_t kOnlineChartSwitch = 19;
constexpr int32_t kOnlineTrailingChart = 18;
constexpr int32_t kOnlineLeadingChart = 17;

bool QuarterWithHalfEnd(int32_t quarter)
{
    return quarter == 2 || quarter == 4 || quarter == 5;
}

int32_t OffenceLead()
{
    const int32_t offence = ScrimOffenseSide();
    // Both scores are made signed before subtracting, so a trailing offence gets a negative lead.
    return static_cast<int32_t>(ScrimScore(offence)) - static_cast<int32_t>(ScrimScore(1 - offence));
}

uint32_t TwoPointChart(bool trailing)
{
    // The online values are read as the same kind of bit mask as the built-in charts.
    if (franchise::IsOnlineMatchMode() && OnlineSetting(kOnlineChartSwitch) != 0 && pending::PeerLinkState() != -1)
        return static_cast<uint32_t>(OnlineSetting(trailing ? kOnlineTrailingChart : kOnlineLeadingChart));
    return trailing ? kGoForTwoTrailing : kGoForTwoLeading;
}

}  // namespace

bool KickOnFourthDown()
{
    if (OptgGet(kOptionFourthDownRule) != 1 || franchise::IsOnlineMatchMode() || ScrimDown() != kFourthDown)
        return false;
    const int32_t lead = OffenceLead();
    const FieldPoint spot = ScrimBallSpot();
    const int32_t toGo = RoundToInt(ScrimLineToGain() - spot.y);
    // The offence drives towards y 50: a spot at y -20 leaves 70 yards, which is its own half.
    const float goal = kGoalY - spot.y;
    const int32_t quarter = ClockQuarter();
    bool kick = lead > kLeadToKick || toGo > kYardsToGoToKick;
    // Clearing the wish here is final, because every later step can only narrow it.
    if (QuarterWithHalfEnd(quarter) && ClockTimerCount(ClockTimer::GameClock) <= kLastSeconds)
        kick = false;
    else
        kick = kick || goal > kOwnHalfYards;
    int32_t needed = 0;
    // From here, inside answers for the opponents' half and kick for the rest of the field.
    bool inside = kick;
    switch (quarter) {
    case 3:
        if (lead >= 0)
            return kick;
        needed = 10;
        inside = kick && lead > -17;
        break;
    case 4:
    case 5:
        // From the fourth quarter on, a trailing offence does not kick from any spot.
        kick = kick && lead >= 0;
        needed = 7;
        inside = kick;
        break;
    case 1:
    case 2:
        if (lead > 0)
            return kick;
        needed = 3;
        inside = kick && lead >= -27;
        break;
    default:
        return kick;
    }
    // Third quarter, trailing by 7, 30 yards from goal: 8 to go is under the needed 10, so it goes
    // for it; 12 to go kicks.
    if (goal < kOwnHalfYards)
        kick = inside && toGo >= needed;
    return kick;
}

bool KickOnTry()
{
    if (ScrimDown() != kTryDown || OptgGet(kOptionTryRule) != 1)
        return false;
    const int32_t lead = OffenceLead();
    const int32_t difference = std::abs(lead);
    const bool trailing = lead < 0;
    const bool late = ClockQuarter() >= 4 && ClockTimerCount(ClockTimer::GameClock) < kLateTrySeconds;
    if (trailing && difference == 1 && !late)
        return true;
    // A shift by 32 or more is undefined, so larger differences are settled without the chart.
    if (difference >= kChartBits)
        return !trailing;
    // A set bit means two points: trailing by 2 finds bit 2 set and returns false, while a tie
    // uses the leading chart, where bit 0 is clear, and kicks.
    return (TwoPointChart(trailing) >> difference & 1u) == 0;
}

}  // namespace match
