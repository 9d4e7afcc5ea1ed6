/*
 * Checks where the milestones of a franchise year fall, as slots and as dates. Some are fixed
 * offsets in weeks, some are held to a weekday, and the draft is compared with a date that the
 * test works out from the calendar. The last test goes from stored rows to the calendar year: it
 * writes a season and a phase, then changes the phase alone and reads the year again.
 */
#include "franchise/season/milestones.h"
#include "franchise/season/phases.h"
#include "season_tables.h"

#include <set>

namespace franchise {
namespace {

using Milestones = SeasonTables;

DateTime DateOf(Milestone milestone, int32_t year)
{
    return CalSlotToDateTime(CalEventSlot(milestone, year), year);
}

TEST_F(Milestones, FixedPointsOfEveryYear)
{
    for (const int32_t year : {2005, 2006, 2011, 2019, 2033}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(CalEventSlot(Milestone::None, year), 0);
        EXPECT_EQ(CalEventSlot(Milestone::FirstSlot, year), 0);
        EXPECT_EQ(CalEventSlot(Milestone::StaffWeekStart, year), 0);
        EXPECT_EQ(CalEventSlot(Milestone::StaffWeekEnd, year), kSlotsPerWeek);
        EXPECT_EQ(CalWeekdayOfSlot(CalEventSlot(Milestone::TradeDeadline, year)), Weekday::Tuesday);

        const Slot wildCard = CalEventSlot(Milestone::WildCardStart, year);
        // The playoffs are measured from the last regular Monday, with no gap between the two.
        EXPECT_EQ(wildCard, CalEventSlot(Milestone::LastRegularMonday, year));
        EXPECT_EQ(CalEventSlot(Milestone::WildCardEnd, year), wildCard + kSlotsPerWeek);
        EXPECT_EQ(CalEventSlot(Milestone::DivisionalEnd, year), wildCard + 2 * kSlotsPerWeek);
        EXPECT_EQ(CalEventSlot(Milestone::ConferenceEnd, year), wildCard + 3 * kSlotsPerWeek);
        // Two weeks after the conference round's end, not one as between the earlier rounds.
        EXPECT_EQ(CalEventSlot(Milestone::ChampionshipEnd, year), wildCard + 5 * kSlotsPerWeek);
    }
}

TEST_F(Milestones, TheDraftIsTheSaturdayBeforeAprilsLastSunday)
{
    // The game's years all have 365 days, so its weekdays are its own: each year is asked for its last Sunday.
    std::set<int32_t> lastSundays;
    // A year of 365 days moves weekdays on by one, so 31 years in a row meet every possible last
    // Sunday.
    for (int32_t year = 2005; year <= 2035; ++year) {
        int32_t lastSunday = 30;
        // Seven days in a row hold a Sunday, so the search from 30 stops at 24 at the latest.
        while (CalWeekdayOfDate(year, 4, lastSunday) != Weekday::Sunday)
            --lastSunday;
        lastSundays.insert(lastSunday);
        const DateTime draft = DateOf(Milestone::DraftStart, year);
        EXPECT_EQ(draft.month, 4) << year;
        EXPECT_EQ(draft.day, lastSunday - 1) << year;
        EXPECT_EQ(CalWeekdayOfSlot(CalEventSlot(Milestone::DraftStart, year)), Weekday::Saturday) << year;
    }
    EXPECT_TRUE(lastSundays.contains(30) && lastSundays.contains(24)) << "both ends of the rule were met";
}

TEST_F(Milestones, TheCalendarYearFollowsTheStoredSeasonAndPhase)
{
    // Season 1 is 2006, so the stored number counts from 2005.
    Tables().AddRow("SEAI"_cc, {{"SEYR"_cc, 1}});
    Tables().AddRow("MOIN"_cc, {{"MCSA"_cc, static_cast<uint32_t>(Phase::Season)}});
    EXPECT_EQ(CalSeasonBaseYear(), 2006);
    EXPECT_EQ(CalCalendarYear(), 2006);
    EXPECT_TRUE(CalYearIs2006());

    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::OwnerMode), DbResult::Ok);
    EXPECT_EQ(CurrentPhase(), Phase::OwnerMode);
    EXPECT_EQ(CalCalendarYear(), 2007) << "the off-season belongs to the next calendar year";

    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Between), DbResult::Ok);
    EXPECT_EQ(CalCalendarYear(), 2006) << "between two phases the year is the season's";
}

}  // namespace
}  // namespace franchise
