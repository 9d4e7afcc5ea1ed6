// The draft day in the war room, as its clock runs tick by tick: the pick made for the user's team is the prospect
// whom his scouts put to him.
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/draft_choice.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <cctype>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

class DraftDayClock : public FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The clock's delays are drawn from the scene's stream.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, kSeed), nullptr);
        HandTheUserTheFirstTeam();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        ASSERT_EQ(YearsFitLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set MOEN = 0"_q), DbResult::Ok);
        ASSERT_EQ(DraftModuleOpen(), DbResult::Ok);
        FranRandomReseed(kSeed);
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        (void)Season().Shutdown();
        Season().Reset();
        DraftModuleClose();
        TeamEvalTrackingClose();
        YearsFitFree();
        DepthTablesClose();
        PosSchemesReset();
        LeagueStructureFree();
        if (group_) {
            core::DestroyStateBlockGroup(*group_);
            core::DestroyStateBlockRegistry();
        }
        FranchiseTest::TearDown();
    }
    static constexpr uint32_t kSeed = 7;
    static constexpr uint32_t kArenaSize = 64 << 10;

private:
    core::StateBlockGroup* group_ = nullptr;
};

/// Ticks the war room until the test holds, within a bound of ticks that no day's clock needs.
template <class Until>
bool TickUntil(DraftDayTask& day, Until until)
{
    constexpr int32_t kMostTicks = 400000;
    for (int32_t tick = 0; tick < kMostTicks; ++tick) {
        if (until())
            return true;
        if (const DbResult result = day.Tick(); result != DbResult::Ok) {
            ADD_FAILURE() << "the war room's tick fails: " << static_cast<int32_t>(result);
            return false;
        }
    }
    return until();
}

// His scouts' choice draws on their skivor's knowledge each time it is made: past the draft's first ten picks even a
// skivor who knows his business takes the first candidate of a scan only one time in five, and else weighs him
// against the next. A choice made again at the pick would name another player at some of ten picks. The user's TAKE
// HIM takes the one they named, at each of his picks.
TEST_F(DraftDayClock, TakeHimDraftsTheProspectTheScoutsNamed)
{
    const TeamId user = FranUserTeamId();
    ASSERT_NE(user, kNoTeam);
    const TeamId other = DbValueOr(kNoTeam, "select TGID from TEAM where TGID != ? and TTYP = 0"_q, user);
    ASSERT_NE(other, kNoTeam);
    // The user's picks are ten of the first day's, and nobody else's.
    std::vector<int32_t> userPicks;
    for (int32_t pick = 20; pick < 96; pick += 8)
        userPicks.push_back(pick);
    ASSERT_EQ(AllowNoRow(DbExec("update DRPK set DPID = ? where DPID = ?"_q, other, user)), DbResult::Ok);
    for (const int32_t pick : userPicks)
        ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = ?"_q, user, pick), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CKNW = 100 where TGID = ? and COPS = 0"_q, user), DbResult::Ok);

    // The draft is under way, its first pick made: the war room takes it up where it stands, without the analyst's
    // look back at the season that opens a draft.
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool over = false;
    ASSERT_EQ(DraftAdvancePick(over), DbResult::Ok);
    PlayerId first = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    ASSERT_EQ(DraftClockChoice(first, kind), DbResult::Ok);
    ASSERT_EQ(DraftExecutePick(0, first, other, kind), DbResult::Ok);
    ASSERT_EQ(DraftAdvancePick(over), DbResult::Ok);
    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::DraftDay), DbResult::Ok);
    DraftDayTask& day = DraftDay();
    ASSERT_EQ(day.Begin(Season().GetCurrentTaskRow()), DbResult::Ok);
    for (const int32_t pick : userPicks) {
        ASSERT_TRUE(TickUntil(day, [&] { return day.ClockState() == DraftDayTask::Clock::User; })) << pick;
        ASSERT_EQ(DraftCurrentPick(), pick);
        const PlayerId named = day.CandidateId();
        ASSERT_NE(named, kNoPlayer) << "the scouts name a candidate at pick " << pick;
        day.GoOn();
        ASSERT_TRUE(TickUntil(day, [&] { return DraftCurrentPick() > pick; })) << pick;
        EXPECT_EQ(DbValueOr(kNoPlayer, "select PGID from DRPL where DPNM = ? and DRTM = ?"_q, pick, user), named)
            << "pick " << pick + 1;
    }
}

/// Every line that the season writes to the simulation's log, with its kind.
class LoggedLines final : public ScreenHooks {
public:
    void AddSimLine(SimLineKind kind, std::string_view text) override { lines.emplace_back(kind, text); }
    std::vector<std::pair<SimLineKind, std::string>> lines;
};

// The user leaves the first day's war room while the season runs on to the second: the picks that are left are made
// for everybody, and each of his among them is reported under the draft day's own line and date, not under whatever
// the log told of last.
TEST_F(DraftDayClock, PicksMadeAfterTheUserLeavesStandUnderTheDraftDaysDate)
{
    const TeamId user = FranUserTeamId();
    ASSERT_NE(user, kNoTeam);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool over = false;
    ASSERT_EQ(DraftAdvancePick(over), DbResult::Ok);
    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::DraftDay), DbResult::Ok);
    const TaskRow row = Season().GetCurrentTaskRow();
    DraftDayTask& day = DraftDay();
    ASSERT_EQ(day.Begin(row), DbResult::Ok);
    const std::optional<TaskRow> secondDay = Season().FindTaskAfter(TaskType::DraftDay, row.End());
    ASSERT_TRUE(secondDay && Season().SetSimTarget(secondDay->id));
    LoggedLines log;
    ScreenHooks* const saved = std::exchange(BoundHooks().screens, &log);
    // The log of the run before ends on a task of its own, at another time.
    SimTaskLine("SIGN PLAYERS", row.slot - 1);
    const size_t before = log.lines.size();
    const DbResult ended = day.End(row);
    BoundHooks().screens = saved;
    ASSERT_EQ(ended, DbResult::Ok);

    const std::vector<std::pair<SimLineKind, std::string>> written(log.lines.begin() + static_cast<ptrdiff_t>(before),
                                                                   log.lines.end());
    const auto bodies = std::ranges::count(written, SimLineKind::Body, &std::pair<SimLineKind, std::string>::first);
    EXPECT_EQ(bodies, DbCount("select * from DRPL where DRTM = ?"_q, user)) << "a line for each pick of the user's";
    ASSERT_GT(bodies, 0) << "the user's team picks on the first day";
    std::string header = TaskTypeName(TaskType::DraftDay);
    std::ranges::transform(header, header.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const DateTimeText when = CalFormatSlot(row.slot, ClockStyle::AmPm);
    const std::vector<std::pair<SimLineKind, std::string>> opening{
        {SimLineKind::Clear, ""}, {SimLineKind::Header, header}, {SimLineKind::Date, when.date + ", " + when.time}};
    ASSERT_GE(written.size(), opening.size());
    EXPECT_TRUE(std::ranges::equal(opening, written | std::views::take(opening.size())))
        << "the first line written is the day's own; it reads " << static_cast<int32_t>(written.front().first) << " "
        << written.front().second;
    EXPECT_EQ(std::ranges::count(written, SimLineKind::Date, &std::pair<SimLineKind, std::string>::first), 1)
        << "one day, one date";
}

}  // namespace
