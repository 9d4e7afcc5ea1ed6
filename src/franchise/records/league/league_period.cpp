/*
 * Sorts a moment of the league year into one coarse period. The week type is asked first, and once
 * it says the season is over the phase decides. When both are silent the calendar is asked, and
 * Offseason takes whatever is left, so the chain ends in an answer. CalLeaguePeriodNow feeds the
 * stored week and phase through this same path.
 */
#include "franchise/records/league/league_period.h"

#include "franchise/season/milestones.h"

#include <algorithm>
#include <optional>

namespace franchise {
namespace {

// Weeks up to 5 are early, 6 to 11 are mid-season, and 12 onwards are late.
constexpr int32_t kFirstMidSeasonWeek = 6;
constexpr int32_t kFirstLateSeasonWeek = 12;

std::optional<LeaguePeriod> PeriodOfPhase(Phase phase)
{
    switch (phase) {
    // Asked only after a SeasonOver week, so the games are done here although the phase has not
    // moved on.
    case Phase::Season:
        return LeaguePeriod::AllStar;
    case Phase::OwnerMode:
    case Phase::Offseason:
        return LeaguePeriod::SeasonReview;
    case Phase::ResignStart:
        return LeaguePeriod::ResignStart;
    case Phase::Resign:
        return LeaguePeriod::Resign;
    case Phase::FreeAgency:
        return LeaguePeriod::FreeAgency;
    case Phase::Draft:
        return LeaguePeriod::Draft;
    case Phase::LateSigning:
        return LeaguePeriod::LateSigning;
    case Phase::NewSeason:
        return LeaguePeriod::NewSeason;
    default:
        return std::nullopt;
    }
}

std::optional<LeaguePeriod> PeriodOfWeek(int32_t week, WeekType type, Phase phase)
{
    switch (type) {
    case WeekType::Preseason:
    case WeekType::PreseasonOver:
        return LeaguePeriod::Preseason;
    case WeekType::Regular:
        if (week < kFirstMidSeasonWeek)
            return LeaguePeriod::EarlySeason;
        return week < kFirstLateSeasonWeek ? LeaguePeriod::MidSeason : LeaguePeriod::LateSeason;
    case WeekType::WildCard:
        return LeaguePeriod::WildCard;
    case WeekType::Divisional:
        return LeaguePeriod::Divisional;
    case WeekType::Conference:
        return LeaguePeriod::Conference;
    case WeekType::Championship:
        return LeaguePeriod::Championship;
    case WeekType::AllStar:
        return LeaguePeriod::AllStar;
    case WeekType::SeasonOver:
        return PeriodOfPhase(phase);
    // Answered from the week type alone, so `week` keeps the caller's number, unlike in the
    // calendar's training camp branch.
    case WeekType::FirstSpecial:
        return LeaguePeriod::TrainingCamp;
    default:
        return std::nullopt;
    }
}

/// A week that has begun counts.
int32_t WeeksSince(Milestone milestone)
{
    // A milestone still ahead counts as 0 weeks. The division rounds up: one slot past it is week
    // 1, and kSlotsPerWeek + 1 slots make week 2.
    const int32_t slots = std::max(CalNow() - CalEventSlot(milestone), 0);
    return (slots + kSlotsPerWeek - 1) / kSlotsPerWeek;
}

}  // namespace

LeaguePeriod CalLeaguePeriod(int32_t& week, WeekType type, Phase phase)
{
    if (const auto period = PeriodOfWeek(week, type, phase))
        return *period;
    if (CalNowInPeriod(Period::TrainingCamp)) {
        week = WeeksSince(Milestone::TrainingCampStart);
        return LeaguePeriod::TrainingCamp;
    }
    if (CalNowInPeriod(Period::Draft)) {
        week = WeeksSince(Milestone::DraftStart);
        return LeaguePeriod::Draft;
    }
    week = WeeksSince(Milestone::OffseasonStart);
    return LeaguePeriod::Offseason;
}

DbResult CalLeaguePeriodNow(LeaguePeriod& period)
{
    // Set before the reads, because DB_TRY returns early.
    period = LeaguePeriod::None;
    SeasonWeek week{};
    Phase phase{};
    Phase previous{};
    DB_TRY(CalSeasonWeek(week));
    DB_TRY(DbExec("select MCSA into ?, MPSA into ? from MOIN"_q, &phase, &previous));
    // Between names no period of its own, so the phase before it stands in. The week count that
    // the call may rewrite is dropped with the local.
    period = CalLeaguePeriod(week.number, week.type, phase == Phase::Between ? previous : phase);
    return DbResult::Ok;
}

bool CalInMilestoneSpan9To10(Slot slot)
{
    if (slot == 0)
        slot = CalNow();
    return CalEventSlot(Milestone::TradingOpens) <= slot && slot <= CalEventSlot(Milestone::TradeDeadline);
}

}  // namespace franchise
