// A franchise opened as new on the starter league: it takes the league's teams under their own ids, and its first
// phase is installed.
#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/year/calendar_events.h"
#include "support/franchise/franchise_fixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace franchise {
namespace {

/// Every team row, in id order: a team twice would show.
using TeamNames = std::vector<std::pair<TeamId, std::string>>;

TeamNames TeamsOf(FourCc database)
{
    TeamNames names;
    EXPECT_EQ(DbUsePush(database), DbResult::Ok);
    {
        TeamId team = kNoTeam;
        std::string name;
        DbScan teams("select TGID into ?, TDNA into ? from TEAM order by TGID"_q, &team, &name);
        while (teams.Next())
            names.emplace_back(team, name);
        EXPECT_EQ(teams.Result(), DbResult::Ok);
    }
    EXPECT_EQ(DbUsePop(), DbResult::Ok);
    return names;
}

class NewFranchise : public test::GameDatabasesTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        test::GameDatabasesTest::SetUp();
        streams.emplace(17);
        ASSERT_TRUE(streams->Ready());
    }
    void TearDown() override
    {
        streams.reset();
        test::GameDatabasesTest::TearDown();
    }

    /// A new franchise's draft prospects are graded from the game's stream, which the front end holds.
    std::optional<test::GameRandomStreams> streams;
};

TEST_F(NewFranchise, TakesTheLeaguesTeamsUnderTheirOwnIds)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    const TeamNames league = TeamsOf(kLeagueDb);
    ASSERT_GT(league.size(), 30u);

    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    const DbResult opened = FranOpen(record, FranOpenMode::New);
    const TeamNames franchise = opened == DbResult::Ok ? TeamsOf(kFranchiseDb) : TeamNames{};
    const int32_t phase = DbValueOr(-1, "select MCSA from MOIN"_q);
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);

    ASSERT_EQ(opened, DbResult::Ok);
    EXPECT_EQ(franchise, league);
    EXPECT_EQ(phase, static_cast<int32_t>(Phase::FranchiseStart));
}

DbResult PlayQuickly()
{
    return QuickSimDriver();
}

// The set-up copies the league's teams in through their slots, so the league comes out whole, with a roster and a
// head skivor on every team, the preseason begins, and its first week is played.
TEST_F(NewFranchise, ClosingItStopsItsSeasonSoThatTheNextCareerLaysItsOwnCalendar)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    for (int32_t career = 0; career < 2; ++career) {
        ASSERT_EQ(FranOpen(record, FranOpenMode::New), DbResult::Ok) << career;
        ASSERT_FALSE(Season().IsActive()) << "career " << career << " finds the season of the one before stopped";
        ASSERT_EQ(Season().StartForOffice(), DbResult::Ok) << career;
        EXPECT_TRUE(Season().IsActive());
        Slot saved = 0;
        EXPECT_EQ(SeasonGetSavedSlot(saved), DbResult::Ok);
        EXPECT_NE(saved, 0) << "the new career has its calendar";
        EXPECT_EQ(FranModeEnd(), DbResult::Ok);
        EXPECT_FALSE(Season().IsActive()) << "the season goes with its franchise";
    }
}

// A run of the calendar keeps the tables that it loads until it is over. A career closed while a run goes on ends the
// run's hold with it: the next career's loads are its own again, and a table that it lets go is gone.
TEST_F(NewFranchise, ClosingItInTheMiddleOfARunLeavesNoTablesHeldForTheNextCareer)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    ASSERT_EQ(FranOpen(record, FranOpenMode::New), DbResult::Ok);
    ASSERT_EQ(Season().StartForOffice(), DbResult::Ok);
    const std::optional<TaskRow> draft = Season().FindTaskAfter(TaskType::DraftDay);
    ASSERT_TRUE(draft && Season().SimToTask(draft->id));
    // The run is entered and settles; it has made no step yet when the career closes.
    for (int32_t frame = 0; frame < 4 && Season().GetRunState() != RunState::SimSettle; ++frame)
        ASSERT_EQ(Season().Dispatch(), DbResult::Ok);
    ASSERT_EQ(Season().GetRunState(), RunState::SimSettle);
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);

    ASSERT_EQ(FranOpen(record, FranOpenMode::New), DbResult::Ok);
    constexpr FourCc kReference = "PS00"_cc;
    ASSERT_EQ(DbLoadTable(kReference, DataFile::Progression), DbResult::Ok);
    EXPECT_EQ(DbUnloadTable(kReference), DbResult::Ok);
    EXPECT_FALSE(DbTableExists(kReference)) << "the table is let go, not kept for a run that is over";
    EXPECT_FALSE(DbSetTableTracking(false)) << "loads outside a run are not tracked";
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);
}

TEST_F(NewFranchise, SetsUpTheWholeLeagueAndPlaysItsFirstWeek)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    const size_t leagueTeams = TeamsOf(kLeagueDb).size();
    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    ASSERT_EQ(FranOpen(record, FranOpenMode::New), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select count(*) from STTM"_q), static_cast<int32_t>(leagueTeams));
    ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);  // the owners' business runs too
    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(CurrentPhase(), Phase::Preseason);

    const std::vector<TeamId> teams(LeagueTeams().begin(), LeagueTeams().end());
    EXPECT_EQ(teams.size(), 32u);
    for (const TeamId team : teams) {
        EXPECT_TRUE(DbExists("select * from PLAY where TGID = ?"_q, team)) << team;
        EXPECT_TRUE(DbExists("select * from SKVR where TGID = ? and COPS = 0"_q, team)) << team;
        // The owner's business begins with an owner and a trainer for every team.
        EXPECT_TRUE(DbExists("select * from OWNR where TGID = ?"_q, team)) << team;
        EXPECT_TRUE(DbExists("select * from OWTS where TGID = ?"_q, team)) << team;
    }

    // The first calendar lays down the year's games, as the season manager does when a career begins; then the
    // first week of the preseason is played.
    FranRandomReseed(5);
    ASSERT_EQ(SeasonSchedulesBuild(CalSeasonBaseYear()), DbResult::Ok);
    QuickSimRandomOpen();
    SchedHooksSet({&PlayQuickly, nullptr});
    const DbResult played = SimulateUntil(0, kNoGameNumber, UserGames::Simulate);
    SchedHooksClear();
    QuickSimRandomClose();
    EXPECT_EQ(played, DbResult::Ok);
    const int32_t games = DbValueOr(0, "select count(*) from SCHD where SEWN = 0"_q);
    EXPECT_GT(games, 0);
    EXPECT_EQ(DbValueOr(-1, "select count(*) from SCHD where SEWN = 0 and GSTA >= ? and GSTA <= ?"_q,
                        GameStatus::AwayWon, GameStatus::Tied),
              games);
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);
}

// The regular season's start empties the list of players whom the user marked for scouting in the off-season, before
// it leaves the preseason. (A franchise straight from its set-up has played no preseason, so the phase steps that
// follow stop on it; only the list is looked at here.)
TEST_F(NewFranchise, TheRegularSeasonStartsWithNobodyListedForScouting)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    ASSERT_EQ(FranOpen(record, FranOpenMode::New), DbResult::Ok);
    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(CurrentPhase(), Phase::Preseason);
    PlayerId listed = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY"_q, &listed), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PTBS set PGID = ?, PTSC = 1"_q, listed), DbResult::Ok);

    CalEventHandlerTableInit();
    (void)CalEventHandle({.type = EventKind::RegularSeason, .slot = CalNow()});
    EXPECT_FALSE(DbExists("select * from PTBS"_q));
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);
}

}  // namespace
}  // namespace franchise
