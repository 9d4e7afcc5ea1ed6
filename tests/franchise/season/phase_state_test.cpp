/*
 * Checks how the season counters, the current phase and the stored week change, over tables to
 * which each test adds just the rows it needs. A row left out is part of the test: the calls must
 * then fail or fall back to a fixed answer. The installed phase operations and the list of entered
 * phases are reached through free functions and not through the fixture, so tests that depend on
 * them clear or drain them around their own steps. Results are read back with queries or through
 * the phase functions.
 */
#include "franchise/season/phases.h"
#include "franchise/season/schedule.h"
#include "franchise/season/weeks.h"
#include "season_tables.h"

#include <array>

namespace franchise {
namespace {

using PhaseState = SeasonTables;

struct Seasons {
    int32_t index = 0;
    int32_t played = 0;
};

Seasons ReadSeasons()
{
    Seasons seasons;
    EXPECT_EQ(DbExec("select SEYR into ?, SSYE into ? from SEAI"_q, &seasons.index, &seasons.played), DbResult::Ok);
    return seasons;
}

TEST_F(PhaseState, TheSeasonIndexStopsAtTheFranchisesLastSeason)
{
    // Five turns from 27 with a length of 30: the index goes 28, 29 and then stays at 29, the last
    // zero-based season, while the played count takes all five turns and reaches 32.
    Tables().AddRow("SEAI"_cc, {{"SEYR"_cc, 27}, {"SSYE"_cc, 27}});
    Tables().AddRow("MOPT"_cc, {{"MNSE"_cc, 30}});
    for (int32_t turn = 0; turn < 5; ++turn)
        ASSERT_EQ(SeasonYearAdvance(), DbResult::Ok);
    const Seasons seasons = ReadSeasons();
    EXPECT_EQ(seasons.index, 29);
    EXPECT_EQ(seasons.played, 32) << "the count of seasons played goes on";
}

TEST_F(PhaseState, WithoutTheFranchisesLengthTheSeasonDoesNotAdvance)
{
    // No MOPT row is added, so the length can't be read; the advance must fail before it has moved
    // either counter.
    Tables().AddRow("SEAI"_cc, {{"SEYR"_cc, 29}, {"SSYE"_cc, 29}});
    EXPECT_NE(SeasonYearAdvance(), DbResult::Ok) << "a franchise whose length can't be read has no last season";
    const Seasons seasons = ReadSeasons();
    EXPECT_EQ(seasons.index, 29);
    EXPECT_EQ(seasons.played, 29);
}

TEST_F(PhaseState, NothingInstalledDoesNothing)
{
    PhaseClear();
    EXPECT_EQ(PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(PhaseLeave(), DbResult::Ok);
    EXPECT_EQ(PhaseBack(), DbResult::Ok);
    EXPECT_EQ(CurrentPhase(), Phase::Between) << "a franchise without its mode row is between phases";
}

TEST_F(PhaseState, TheInstalledOperationsAreTheOnesCalled)
{
    // Static, so that the lambdas can count without a capture; the reset below keeps a repeated
    // run in the same process from starting at old counts.
    static int advanced = 0;
    static int backed = 0;
    advanced = backed = 0;
    PhaseInstall({.advance =
                      [] {
                          ++advanced;
                          return DbResult::Ok;
                      },
                  .back =
                      [] {
                          ++backed;
                          return DbResult::NoRow;
                      }});
    EXPECT_EQ(PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(PhaseBack(), DbResult::NoRow) << "a failing operation's result is passed on";
    // No leave operation was given, and a missing one counts as success, just as when nothing is
    // installed.
    EXPECT_EQ(PhaseLeave(), DbResult::Ok);
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(backed, 1);
    EXPECT_NE(PhaseSaveOps().advance, nullptr);
    PhaseClear();
    EXPECT_EQ(PhaseSaveOps().advance, nullptr);
}

TEST_F(PhaseState, EachPhaseEnteredIsListedOnceInTheOrderEntered)
{
    // Drains what may have been entered earlier, so that the list compared below holds this test's
    // phases alone.
    Tables().AddRow("MOIN"_cc, {{"MCSA"_cc, static_cast<uint32_t>(Phase::Between)}});
    (void)PhaseTakeEntered();
    for (const Phase phase : {Phase::FranchiseSetup, Phase::LateSigning, Phase::Draft})
        ASSERT_EQ(PhaseEnter(phase), DbResult::Ok);
    // Between can't be entered: the refused call leaves Draft as the current phase and adds
    // nothing to the list.
    EXPECT_EQ(PhaseEnter(Phase::Between), DbResult::BadArgument);
    EXPECT_EQ(CurrentPhase(), Phase::Draft);
    EXPECT_EQ(PhaseTakeEntered(), (std::vector{Phase::FranchiseSetup, Phase::LateSigning, Phase::Draft}));
    EXPECT_TRUE(PhaseTakeEntered().empty()) << "taking the list empties it";
    PhaseClear();
}

struct WeekCase {
    ScheduleStage stage;
    int32_t regularWeeks;
    int32_t week;
    int32_t storedWeek;
    WeekType storedType;
};

/// The stored week follows the schedule while the week has games; past the last week the stage is over, and a stage
/// without weeks stands at week 0.
TEST_F(PhaseState, SettingTheWeekTakesItsTypeFromTheScheduleAndStopsAtTheStagesEnd)
{
    // Weeks count from 0, so a season of two weeks has weeks 0 and 1. Asking for week 2 keeps 1 as
    // the stored week and only turns the type to SeasonOver; with no weeks at all, even week 3 is
    // stored as 0.
    constexpr std::array kCases = {
        WeekCase{ScheduleStage::Season, 2, 1, 1, WeekType::Regular},
        WeekCase{ScheduleStage::Season, 2, 2, 1, WeekType::SeasonOver},
        WeekCase{ScheduleStage::Season, 0, 0, 0, WeekType::SeasonOver},
        WeekCase{ScheduleStage::Preseason, 0, 3, 0, WeekType::PreseasonOver},
    };
    Tables().AddRow("SCHD"_cc, {{"SEWN"_cc, 0}, {"SEWT"_cc, static_cast<uint32_t>(WeekType::Regular)}});
    Tables().AddRow("SCHD"_cc, {{"SEWN"_cc, 1}, {"SEWT"_cc, static_cast<uint32_t>(WeekType::Regular)}});
    Tables().AddRow("SEAI"_cc, {});
    for (const WeekCase& c : kCases) {
        ASSERT_EQ(DbExec("update SEAI set SEST = ?, SBRW = ?, SERW = ?, SNPW = ?, SESW = ?"_q, c.stage, 0,
                         c.regularWeeks, 0, 0),
                  DbResult::Ok);
        ASSERT_EQ(SeasonSetWeek(c.week), DbResult::Ok);
        // Neither start value is expected by a case, so a query that filled in nothing would show.
        int32_t week = -2;
        WeekType type = WeekType::Unknown;
        ASSERT_EQ(DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type), DbResult::Ok);
        EXPECT_EQ(week, c.storedWeek) << "week " << c.week << " of " << c.regularWeeks;
        EXPECT_EQ(type, c.storedType) << "week " << c.week << " of " << c.regularWeeks;
    }
}

}  // namespace
}  // namespace franchise
