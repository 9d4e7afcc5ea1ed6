// The draft on the starter league: its clock, its requests, a whole draft, the computer's choice and the grades.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/draft_choice.h"
#include "franchise/staff/steps/trade_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <map>
#include <set>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// SetUp writes this number into the options, so a draft in these tests has teams * 7 picks,
// numbered from 0.
constexpr int32_t kRounds = 7;

class DraftTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        // The teams value players by age and experience, as the franchise's start has them do.
        ASSERT_EQ(YearsFitLoad(), DbResult::Ok);
        // The number of rounds is written before DraftModuleOpen, so the module is opened on the
        // options that the tests calculate with.
        ASSERT_EQ(DbExec("update MOPT set FNDR = ?, MOEN = 0"_q, kRounds), DbResult::Ok);
        ASSERT_EQ(DraftModuleOpen(), DbResult::Ok);
        // The computer's choices draw random numbers; a fixed seed for each test keeps them the
        // same from run to run.
        FranRandomReseed(7);
        teams = LeagueTeamCount();
        ASSERT_GT(teams, 0);
    }

    void TearDown() override
    {
        // The modules are closed in the reverse of the order in which SetUp opened them, so none
        // loses something it was opened on top of. The draft goes first and the position schemes
        // near the end.
        DraftModuleClose();
        TeamEvalTrackingClose();
        YearsFitFree();
        DepthTablesClose();
        PosSchemesReset();
        FranchiseTest::TearDown();
    }

    /// A draft class of free agents: the first projected to go first, and so on.
    void MakeClass(int32_t size)
    {
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ? order by PGID"_q, &player, kFreeAgentTeam);
        while (rows.Next() && static_cast<int32_t>(players.size()) < size)
            players.push_back(player);
        ASSERT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
        ASSERT_EQ(static_cast<int32_t>(players.size()), size);
        for (int32_t i = 0; i < size; ++i)
            ASSERT_EQ(DbExec("update PLAY set TGID = ?, PDRO = ?, PDPI = ? where PGID = ?"_q, kDraftPoolTeam,
                             i / teams + 1, i % teams + 1, players[static_cast<size_t>(i)]),
                      DbResult::Ok);
    }

    // The first placeholder of the query receives the answer and the second takes the value. It
    // serves for any single number, not just a count. The -1 at the start keeps a query that wrote
    // nothing from passing for a real 0.
    int32_t Count(DbQuery<2> query, int32_t value)
    {
        int32_t count = -1;
        EXPECT_EQ(DbExec(query, &count, value), DbResult::Ok);
        return count;
    }

    int32_t teams = 0;
};

/// The drafted and the undrafted prospects of the running draft.
struct Board {
    // The key is the pick number counted from 0, so going through the map follows the order of the
    // draft.
    std::map<int32_t, std::pair<PlayerId, TeamId>> byPick;
    int32_t undrafted = 0;
};

Board ReadBoard()
{
    Board board;
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t pick = 0;
    DbScan rows("select PGID into ?, DRTM into ?, DPNM into ? from DRPL"_q, &player, &team, &pick);
    while (rows.Next()) {
        // A prospect without a team is merely counted. For the others emplace refuses a pick
        // number that is already there, so two players on one pick fail the test instead of the
        // second silently replacing the first.
        if (team == kNoTeam)
            ++board.undrafted;
        else
            EXPECT_TRUE(board.byPick.emplace(pick, std::pair{player, team}).second) << "pick " << pick << " twice";
    }
    EXPECT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
    return board;
}

// Reads the pick and the team on the clock from DRIN. Before the first pick and after the last
// they are kNoPick and kNoTeam; the -1 values only remain if the query wrote nothing.
std::pair<int32_t, TeamId> Clock()
{
    int32_t pick = -1;
    TeamId team = -1;
    EXPECT_EQ(DbExec("select DPNM into ?, TGID into ? from DRIN"_q, &pick, &team), DbResult::Ok);
    return {pick, team};
}

// DPID is the present owner, which a trade changes; DPOD, read in the test of the pick order, is
// the team that earned the pick.
TeamId PickOwner(int32_t pick)
{
    TeamId owner = -1;
    EXPECT_EQ(DbExec("select DPID into ? from DRPK where DPNM = ?"_q, &owner, pick), DbResult::Ok);
    return owner;
}

// With 1 the computer drafts for the team, with 0 the team is left to choose for itself. A failed
// assertion in here ends this function but not the calling test.
void EveryTeamLeavesTheDraftToTheComputer(int32_t flag)
{
    ASSERT_EQ(DbExec("update SKVR set CFDA = ? where COPS = 0"_q, flag), DbResult::Ok);
}

TEST_F(DraftTest, ClockRunsFromTheFirstPickPastTheLastAndOver)
{
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    // Starting the draft puts nobody on the clock; the first advance does that. This is why the
    // other tests advance once before they ask who is choosing.
    EXPECT_EQ(Clock(), (std::pair{kNoPick, kNoTeam}));
    int32_t total = 0;
    ASSERT_EQ(DraftTotalPicks(total), DbResult::Ok);
    ASSERT_EQ(total, teams * kRounds);

    std::vector<std::pair<int32_t, TeamId>> seen;
    DraftSetPickObserver([&](int32_t pick, TeamId team) { seen.emplace_back(pick, team); });
    bool finished = true;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    EXPECT_FALSE(finished);
    EXPECT_EQ(Clock(), (std::pair{0, PickOwner(0)}));
    // Setting the field directly jumps to the last but one pick without running the draft. With 32
    // teams the total is 224: the clock is set to 222, the next advance reaches 223, the last
    // pick, and the one after that ends the draft.
    ASSERT_EQ(DraftInfoSetField("DPNM"_cc, total - 2), DbResult::Ok);
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    EXPECT_EQ(Clock(), (std::pair{total - 1, PickOwner(total - 1)}));
    EXPECT_FALSE(finished);
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Clock(), (std::pair{kNoPick, kNoTeam}));
    // An advance from the finished state begins again at pick 0, since having no pick on the clock
    // looks the same after the end as before the start.
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    EXPECT_EQ(Clock().first, 0);
    // The observer hears of each of the four advances but not of the field set by hand: pick 0,
    // the last pick, the end and pick 0 again. The end is the third entry and carries kNoPick and
    // kNoTeam.
    EXPECT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[2], (std::pair{kNoPick, kNoTeam}));

    // A trade of the pick on the clock hands the clock to the new owner.
    const TeamId other = PickOwner(1);
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 0"_q, other), DbResult::Ok);
    // DRIN keeps its own copy of the team on the clock, so a new owner in DRPK takes the clock
    // only after this call.
    ASSERT_EQ(DraftSyncClock(), DbResult::Ok);
    EXPECT_EQ(Clock(), (std::pair{0, other}));
}

TEST_F(DraftTest, PickOrderPutsTheWeakestTeamFirstInEveryRound)
{
    std::vector<TeamId> league;
    TeamId team = kNoTeam;
    DbScan rows("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &team, kLastLeagueTeam);
    while (rows.Next())
        league.push_back(team);
    ASSERT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
    // The higher the id, the weaker.
    for (size_t i = 0; i < league.size(); ++i)
        ASSERT_EQ(DbExec("update TEAM set TROV = ? where TGID = ?"_q, 99 - static_cast<int32_t>(i), league[i]),
                  DbResult::Ok);
    ASSERT_EQ(DraftAssignPickOwners(), DbResult::Ok);
    for (int32_t round = 0; round < kRounds; ++round) {
        for (int32_t k = 0; k < teams; ++k) {
            // With 32 teams the first pick of a round, k = 0, belongs to league[31] and the last,
            // k = 31, to league[0]. The order is the same in each round and does not turn back on
            // itself.
            const TeamId weakestFirst = league[league.size() - 1 - static_cast<size_t>(k)];
            TeamId owner = -1;
            TeamId earned = -1;
            // Pick numbers run on through the rounds: k = 3 in round 2 of a league of 32 is pick
            // 67. Owner and earner must agree because nothing has been traded since the picks were
            // assigned.
            ASSERT_EQ(DbExec("select DPID into ?, DPOD into ? from DRPK where DPNM = ?"_q, &owner, &earned,
                             k + teams * round),
                      DbResult::Ok);
            EXPECT_EQ(owner, weakestFirst);
            EXPECT_EQ(earned, weakestFirst);
        }
    }
}

TEST_F(DraftTest, RequestsAreCheckedRecordedAndCarriedOut)
{
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    const TeamId onClock = Clock().second;
    // The second pick may belong to the team on the clock as well, in which case the third pick's
    // owner is taken. The refusal below needs a team that is really not on the clock.
    const TeamId other = PickOwner(1) == onClock ? PickOwner(2) : PickOwner(1);
    ASSERT_NE(onClock, other);
    PlayerId prospect = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from DRPL where DRTM = ?"_q, &prospect, kNoTeam), DbResult::Ok);

    // The state starts as the opposite of what is expected. The call returns Ok even when it turns
    // the request down, so the state is the only sign of a refusal.
    DraftRequestState state = DraftRequestState::Accepted;
    ASSERT_EQ(DraftRequestSubmit(prospect, other, DraftPickKind::User, state), DbResult::Ok);
    EXPECT_EQ(state, DraftRequestState::NotOnTheClock);
    EXPECT_EQ(Count("select count(*) into ? from DRRS where TGID = ?"_q, other), 0);
    // The computer's own choices are not checked.
    ASSERT_EQ(DraftRequestSubmit(prospect, other, DraftPickKind::Need, state), DbResult::Ok);
    EXPECT_EQ(state, DraftRequestState::Accepted);
    // The recorded request is withdrawn again, so that the one made next for the same prospect
    // stands alone.
    ASSERT_EQ(DraftRequestCancel(prospect, other), DbResult::Ok);
    EXPECT_EQ(Count("select count(*) into ? from DRRS where TGID = ?"_q, other), 0);

    ASSERT_EQ(DraftRequestSubmit(prospect, onClock, DraftPickKind::User, state), DbResult::Ok);
    EXPECT_EQ(state, DraftRequestState::Accepted);
    // Carrying out a request removes it from DRRS and writes the pick in two places: the draft row
    // in DRPL and the player's own row in PLAY, both read below.
    ASSERT_EQ(DraftRequestExecute(prospect, onClock), DbResult::Ok);
    EXPECT_EQ(Count("select count(*) into ? from DRRS where TGID = ?"_q, onClock), 0);
    int32_t team = 0, pick = 0, kind = 0;
    ASSERT_EQ(DbExec("select DRTM into ?, DPNM into ?, DRPN into ? from DRPL where PGID = ?"_q, &team, &pick, &kind,
                     prospect),
              DbResult::Ok);
    EXPECT_EQ(team, onClock);
    EXPECT_EQ(pick, 0);
    EXPECT_EQ(kind, static_cast<int32_t>(DraftPickKind::User));
    int32_t round = 0, place = 0, previous = 0;
    ASSERT_EQ(DbExec("select PDRO into ?, PDPI into ?, PPTI into ? from PLAY where PGID = ?"_q, &round, &place,
                     &previous, prospect),
              DbResult::Ok);
    // DRPL counts picks from 0, while the player's row counts round and place from 1. Pick 0 is
    // therefore round 1, place 1.
    EXPECT_EQ(round, 1);
    EXPECT_EQ(place, 1);
    // PPTI keeps the team he came from, here the draft pool. The rights to an unsigned pick depend
    // on this later.
    EXPECT_EQ(previous, kDraftPoolTeam);

    // A moment later he is gone for the next team.
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    ASSERT_EQ(DraftRequestSubmit(prospect, Clock().second, DraftPickKind::User, state), DbResult::Ok);
    EXPECT_EQ(state, DraftRequestState::PlayerUnavailable);
    // Executing a pick directly bypasses the request and its state, so here the refusal of a
    // player already taken comes back as a result other than Ok.
    EXPECT_NE(DraftExecutePick(Clock().first, prospect, Clock().second, DraftPickKind::User), DbResult::Ok);
}

TEST_F(DraftTest, TheComputersOwnChoiceEarnsTheBestGrade)
{
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    const TeamId onClock = Clock().second;
    PlayerId choice = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    ASSERT_EQ(DraftClockChoice(choice, kind), DbResult::Ok);
    ASSERT_NE(choice, kNoPlayer);
    ASSERT_NE(kind, DraftPickKind::None);
    // The first picks take the first candidate: the same choice again.
    PlayerId again = kNoPlayer;
    ASSERT_EQ(DraftClockChoice(again, kind), DbResult::Ok);
    EXPECT_EQ(again, choice);

    // The state starts as Failed, and the request is made as the user's, so the grade is that of a
    // user who picks exactly what the computer would.
    DraftRequestState state = DraftRequestState::Failed;
    ASSERT_EQ(DraftRequestSubmit(choice, onClock, DraftPickKind::User, state), DbResult::Ok);
    ASSERT_EQ(DraftRequestExecute(choice, onClock), DbResult::Ok);
    int32_t grade = -1, points = -1;
    ASSERT_EQ(DbExec("select DGRA into ?, DGPO into ? from DRPL where PGID = ?"_q, &grade, &points, choice),
              DbResult::Ok);
    // Grades count upwards from 0, the best.
    EXPECT_EQ(grade, 0);
    // The league's points of a best first-round pick, and the team's grade after one such pick.
    int32_t best = -1;
    ASSERT_EQ(DbLoadTable("DRGR"_cc), DbResult::Ok);
    // Rounds and grades both count from 0 in this table, so this is the row for the best grade in
    // the first round. Reading the points from it keeps the test free of a fixed number.
    ASSERT_EQ(DbExec("select DGPO into ? from DRGR where DRND = 0 and DGRA = 0"_q, &best), DbResult::Ok);
    EXPECT_EQ(points, best);
    int32_t teamGrade = -1, teamPoints = -1;
    ASSERT_EQ(DbExec("select DGRA into ?, TDRP into ? from DRTM where TGID = ?"_q, &teamGrade, &teamPoints, onClock),
              DbResult::Ok);
    EXPECT_EQ(teamPoints, best);
    // After one pick the team's total is that pick's points, and the limits of 200 and 175 decide
    // the grade: 180 points, for example, would give grade 1.
    EXPECT_EQ(teamGrade, best >= 200 ? 0 : best >= 175 ? 1 : 2);
}

TEST_F(DraftTest, AWholeDraftGivesEveryPickToItsOwnerAndFreesTheRest)
{
    // A traded pick: the owner of the second pick also holds the first.
    const TeamId trader = PickOwner(1);
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 0"_q, trader), DbResult::Ok);
    EveryTeamLeavesTheDraftToTheComputer(1);
    int32_t classSize = 0;
    ASSERT_EQ(DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &classSize, kDraftPoolTeam), DbResult::Ok);
    // The class must be large enough for every pick to find somebody; otherwise the counts below
    // could not be exact.
    ASSERT_GE(classSize, teams * kRounds);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    ASSERT_EQ(DraftAutoRun(), DbResult::Ok);

    const Board board = ReadBoard();
    ASSERT_EQ(static_cast<int32_t>(board.byPick.size()), teams * kRounds);
    std::set<PlayerId> players;
    std::map<TeamId, int32_t> points;
    for (const auto& [pick, drafted] : board.byPick) {
        EXPECT_EQ(drafted.second, PickOwner(pick)) << "pick " << pick;
        players.insert(drafted.first);
    }
    // A set drops repeats, so reaching the full number of picks proves that no prospect was
    // drafted twice.
    EXPECT_EQ(static_cast<int32_t>(players.size()), teams * kRounds);
    EXPECT_EQ(board.byPick.at(0).second, trader);
    EXPECT_EQ(board.undrafted, classSize - teams * kRounds);

    // A team's points are the sum of its picks'.
    TeamId team = kNoTeam;
    int32_t grade = 0, earned = 0;
    DbScan picks("select DRTM into ?, DGRA into ?, DGPO into ? from DRPL where DRTM != ?"_q, &team, &grade, &earned,
                 kNoTeam);
    while (picks.Next()) {
        // Ordinary grades end at 12. The value 14 is the one written when a pick is made without
        // grading, as the test of the automatic mode shows.
        EXPECT_TRUE(grade <= 12 || grade == 14);
        points[team] += earned;
    }
    for (const auto& [id, sum] : points)
        EXPECT_EQ(Count("select TDRP into ? from DRTM where TGID = ?"_q, id), sum);

    ASSERT_EQ(DraftFinish(), DbResult::Ok);
    // Finishing the draft empties the pool, drafted and undrafted alike, but PPTI still records
    // for the whole class that it came from there. The board in DRPL also stays readable
    // afterwards.
    EXPECT_EQ(Count("select count(*) into ? from PLAY where TGID = ?"_q, kDraftPoolTeam), 0);
    EXPECT_EQ(Count("select count(*) into ? from PLAY where PPTI = ?"_q, kDraftPoolTeam), classSize);
    EXPECT_EQ(static_cast<int32_t>(ReadBoard().byPick.size()), teams * kRounds);
    bool running = true;
    ASSERT_EQ(DraftIsRunning(running), DbResult::Ok);
    EXPECT_FALSE(running);
}

TEST_F(DraftTest, AnUnsignedPicksRightsStayWithHisTeamUntilHeSignsOrIsLetGo)
{
    EveryTeamLeavesTheDraftToTheComputer(1);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    ASSERT_EQ(DraftAutoRun(), DbResult::Ok);
    ASSERT_EQ(DraftFinish(), DbResult::Ok);
    const Board board = ReadBoard();
    ASSERT_GE(board.byPick.size(), 3U);
    const auto [waiting, waitingTeam] = board.byPick.at(0);
    const auto [signing, signingTeam] = board.byPick.at(1);
    const auto [letGo, letGoTeam] = board.byPick.at(2);
    PlayerId undrafted = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from DRPL where DRTM = ?"_q, &undrafted, kNoTeam), DbResult::Ok);
    // One pick signs with his team; another signs and is let go again, as a release leaves him.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where PGID = ?"_q, signingTeam, signing), DbResult::Ok);
    // He is a free agent again, just like an unsigned pick, but PPTI now names the team that let
    // him go instead of the draft pool. That difference alone tells the two apart.
    ASSERT_EQ(DbExec("update PLAY set TGID = ?, PPTI = ? where PGID = ?"_q, kFreeAgentTeam, letGoTeam, letGo),
              DbResult::Ok);

    struct Case {
        PlayerId player;
        TeamId holder;
        const char* who;
    };
    const Case cases[] = {
        {waiting, waitingTeam, "an unsigned pick"},
        {signing, kNoTeam, "a pick who has signed"},
        {letGo, kNoTeam, "a pick his team has let go"},
        {undrafted, kNoTeam, "a prospect nobody drafted"},
        {kNoPlayer, kNoTeam, "nobody"},
    };
    for (const Case& c : cases) {
        // The -1 is neither a team nor the expected kNoTeam on its own account: the answer has to
        // be written by the call, also for nobody. Having no holder is an ordinary answer and
        // returns Ok.
        TeamId holder = -1;
        EXPECT_EQ(DraftRightsHolder(c.player, holder), DbResult::Ok) << c.who;
        EXPECT_EQ(holder, c.holder) << c.who;
    }
}

TEST_F(DraftTest, AutomaticModeWritesNoGradeAndATeamThatDraftsItselfPasses)
{
    EveryTeamLeavesTheDraftToTheComputer(0);
    // The pool's PPTI is cleared beforehand because a normal pick sets it to the draft pool.
    // Finding it still at kNoTeam at the end shows that the automatic mode leaves it alone.
    ASSERT_EQ(DbExec("update PLAY set PPTI = ? where TGID = ?"_q, kNoTeam, kDraftPoolTeam), DbResult::Ok);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    bool endOfRound = true;
    // The team on the clock chooses for itself, so the step drafts nobody for it and just moves
    // the clock on from pick 0 to pick 1.
    ASSERT_EQ(DraftAutoStep(endOfRound, finished), DbResult::Ok);
    EXPECT_FALSE(endOfRound);
    EXPECT_TRUE(ReadBoard().byPick.empty());
    EXPECT_EQ(Clock().first, 1);

    // In automatic mode the same setting no longer protects the team: the step now drafts for it.
    // The mode is switched off straight after the step, so that it does not reach into other
    // calls.
    DraftSetAutomatic(true);
    ASSERT_EQ(DraftAutoStep(endOfRound, finished), DbResult::Ok);
    DraftSetAutomatic(false);
    const Board board = ReadBoard();
    ASSERT_EQ(board.byPick.size(), 1U);
    const PlayerId drafted = board.byPick.at(1).first;
    EXPECT_EQ(Count("select DGRA into ? from DRPL where PGID = ?"_q, drafted), 14);
    EXPECT_EQ(Count("select PDRO into ? from PLAY where PGID = ?"_q, drafted), 1);
    // The drafted player went at pick 1, counted from 0, which is place 2 in the first round of
    // the player's row.
    EXPECT_EQ(Count("select PDPI into ? from PLAY where PGID = ?"_q, drafted), 2);
    EXPECT_EQ(Count("select PPTI into ? from PLAY where PGID = ?"_q, drafted), kNoTeam);
}

// The whole-draft run takes the first candidate of the need and depth scans, but a head skivor still passes over
// the best available as often as his knowledge makes him.
TEST_F(DraftTest, TheWholeDraftRunStillPassesOverTheBestAvailable)
{
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    ASSERT_EQ(DraftPoolOpen(), DbResult::Ok);
    RosterPositionMask every;
    every.set();
    // Each scan starts from the same seed, so two scans draw the same numbers and can differ only
    // through the knowledge and the mode passed in.
    const auto scan = [&](int32_t knowledge, bool automatic) {
        FranRandomReseed(11);
        DraftSetAutomatic(automatic);
        PlayerId player = kNoPlayer;
        EXPECT_EQ(DraftScanBestAvailable(every, 2 * teams, knowledge, player), DbResult::Ok);
        DraftSetAutomatic(false);
        return player;
    };
    // A knowledge of -1 switches the passing over off and gives the first row of the scan, the
    // measure for the scan with knowledge 0.
    const PlayerId first = scan(-1, false);
    const PlayerId passed = scan(0, false);
    DraftPoolClose();
    ASSERT_NE(first, kNoPlayer);
    // If chance let the second scan take the first row too, the comparison below would prove
    // nothing, so the test stops here and says why.
    ASSERT_NE(passed, first) << "the seed lets him take the first row";
    ASSERT_EQ(DraftPoolOpen(), DbResult::Ok);
    // The same seed and knowledge give the same player, so the automatic mode has not replaced the
    // draw with the first candidate.
    EXPECT_EQ(scan(0, true), passed);
    DraftPoolClose();
}

TEST_F(DraftTest, AnEmptyPoolEndsTheChoiceWithNobody)
{
    ASSERT_EQ(DbExec("delete from PLAY where TGID = ?"_q, kDraftPoolTeam), DbResult::Ok);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    // Both start with values that look like a real choice, so the empty results below must have
    // been written by the call.
    PlayerId player = 0;
    DraftPickKind kind = DraftPickKind::User;
    ASSERT_EQ(DraftClockChoice(player, kind), DbResult::Ok);
    EXPECT_EQ(player, kNoPlayer);
    EXPECT_EQ(kind, DraftPickKind::None);
    // The whole draft still runs to its end.
    EveryTeamLeavesTheDraftToTheComputer(1);
    // Picks that find nobody are passed over without an error, and the clock still runs through to
    // the end.
    ASSERT_EQ(DraftAutoRun(), DbResult::Ok);
    EXPECT_TRUE(ReadBoard().byPick.empty());
}

// A team with neither kicker nor punter is short of both, but the league's specialists matter too little for the
// first quarter of the draft's rounds: there they are no need, and the team takes somebody else; from the second
// round on they are needs like any other.
TEST_F(DraftTest, ATeamWithoutItsSpecialistsLeavesThemToTheSecondQuarterOfTheDraft)
{
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    const TeamId team = Clock().second;
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where TGID = ? and (PPOS = ? or PPOS = ?)"_q, kFreeAgentTeam, team,
                     Position::K, Position::P),
              DbResult::Ok);
    // The same index serves as the bit in the mask of needs and as the value that PDRP holds for a
    // prospect, so both can be compared with it.
    const auto k = IndexOf(RosterPosition::K);
    const auto p = IndexOf(RosterPosition::P);
    struct Case {
        int32_t pick;
        bool specialistsNeeded;
    };
    // A quarter of seven rounds is one whole round. The cases lie on both sides of that edge: with
    // 32 teams, pick 31 is the last of the first round and pick 32 the first of the second.
    for (const Case& c : {Case{0, false}, Case{teams - 1, false}, Case{teams, true}, Case{3 * teams, true}}) {
        ASSERT_EQ(DraftInfoSetField("DPNM"_cc, c.pick), DbResult::Ok);
        // The clock is set by hand to the same team for each pick, whoever owns it, because only
        // this team has lost its specialists.
        ASSERT_EQ(DraftInfoSetField("TGID"_cc, team), DbResult::Ok);
        DraftChoice choice;
        DbResult result = DraftPoolOpen();
        if (result == DbResult::Ok)
            result = DraftCpuChoice(true, choice);
        // The pool is closed before the result is checked, since a failed assertion leaves the
        // test at once and would leave the pool open.
        DraftPoolClose();
        ASSERT_EQ(result, DbResult::Ok) << "pick " << c.pick;
        EXPECT_EQ(choice.need.test(k), c.specialistsNeeded) << "pick " << c.pick;
        EXPECT_EQ(choice.need.test(p), c.specialistsNeeded) << "pick " << c.pick;
        ASSERT_NE(choice.player, kNoPlayer) << "pick " << c.pick;
        // Being no need is not enough: the player must not come in through another reason either,
        // such as being the best available. In later rounds a specialist may be chosen, so nothing
        // is asked there.
        if (!c.specialistsNeeded) {
            const int32_t taken = Count("select PDRP into ? from DRPL where PGID = ?"_q, choice.player);
            EXPECT_NE(taken, static_cast<int32_t>(k)) << "pick " << c.pick;
            EXPECT_NE(taken, static_cast<int32_t>(p)) << "pick " << c.pick;
        }
    }
}

TEST(NeedRankOrder, RanksByShortfallThenBenchmark)
{
    TeamNeeds needs;
    // All positions start level and well below zero, so the three set next stand out. Positions 3
    // and 5 tie at 12, and the higher benchmark, 80 against 70, puts 5 first.
    needs.shortfalls.fill(-10);
    needs.shortfalls[3] = 12;
    needs.shortfalls[5] = 12;
    needs.shortfalls[7] = 4;
    needs.benchmarks[5] = 80;
    needs.benchmarks[3] = 70;
    const RosterPositionValues ranks = NeedRankOrder(needs);
    EXPECT_EQ(ranks[5], 0);
    EXPECT_EQ(ranks[3], 1);
    EXPECT_EQ(ranks[7], 2);
    // The rest are level and share the next rank.
    EXPECT_EQ(ranks[0], 3);
    EXPECT_EQ(ranks[16], 3);
}

TEST_F(DraftTest, ATradeUpOffersOnlyLaterPicksOfATeamThatWantsTheSamePlayer)
{
    EveryTeamLeavesTheDraftToTheComputer(1);
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = true;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    const auto [pick, onClock] = Clock();
    ASSERT_EQ(pick, 0);
    // The team on the clock now belongs to a user, the case in which others make offers for its
    // pick. The mark is checked again after the search, which must leave it in place.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, onClock), DbResult::Ok);

    // A third of the other teams have lost the starters at the position of the player whom the team on the clock
    // would take, which leaves them the weakest there and sure to take him.
    PlayerId wanted = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    ASSERT_EQ(DraftClockChoice(wanted, kind), DbResult::Ok);
    ASSERT_NE(wanted, kNoPlayer);
    // The scenario needs a choice made for an ordinary reason. If the player were only a way out
    // for a weak position, the teams changed below could not be counted on to want him.
    ASSERT_TRUE(kind != DraftPickKind::WeakNeed && kind != DraftPickKind::WeakPosition);
    const int32_t position = DbValueOr(-1, "select PPOS from PLAY where PGID = ?"_q, wanted);
    // Every third team is taken, and the one on the clock is passed over: in a league of 32 these
    // are at most the 11 teams at places 0, 3 and so on up to 30.
    for (int32_t i = 0; i < teams; i += 3) {
        if (LeagueTeamIdAt(i) != onClock) {
            ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = ?"_q, LeagueTeamIdAt(i), position),
                      DbResult::Ok);
        }
    }

    // The clock and the user's hold on his team are as they were.
    bool found = false;
    TradeOffer offer;
    ASSERT_EQ(DraftTradeUpSearch(onClock, pick, found, offer), DbResult::Ok);
    EXPECT_EQ(Clock(), (std::pair{pick, onClock}));
    EXPECT_EQ(DbValueOr(-1, "select CFUC from SKVR where TGID = ? and COPS = 0"_q, onClock), 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(offer.wanted.team, onClock);
    // The offer asks for the pick on the clock and nothing else, and pays in picks alone, without
    // players.
    EXPECT_EQ(offer.wanted.pickCount, 1);
    EXPECT_EQ(offer.wanted.picks[0], pick);
    EXPECT_NE(offer.offered.team, onClock);
    EXPECT_EQ(offer.offered.playerCount, 0);
    ASSERT_GE(offer.offered.pickCount, 1);
    for (int32_t i = 0; i < offer.offered.pickCount; ++i) {
        // Each pick offered must come later than the one wanted and must still belong to the team
        // that offers it.
        EXPECT_GT(offer.offered.picks[static_cast<size_t>(i)], pick);
        EXPECT_EQ(PickOwner(offer.offered.picks[static_cast<size_t>(i)]), offer.offered.team);
    }
    // Finding it stores and moves nothing.
    EXPECT_EQ(DbCount("select * from TRST"_q), 0);
    EXPECT_EQ(PickOwner(pick), onClock);

    // A team that has traded today makes no offer; a pick traded today is not sought again.
    ASSERT_EQ(DraftMarkTeamTraded(offer.offered.team), DbResult::Ok);
    // This asks the one team directly, so the empty answer is due to its mark and not to another
    // team being preferred. The variable found is still true from the search, so the false is
    // newly written.
    ASSERT_EQ(DraftTradeUpOffer(offer.offered.team, wanted, onClock, pick, found, offer), DbResult::Ok);
    EXPECT_FALSE(found);
    ASSERT_EQ(DbExec("update DRPK set DPUD = 1 where DPNM = ?"_q, pick), DbResult::Ok);
    // Here the mark is on the pick and not on a team. Other teams have not traded today, yet the
    // search as a whole comes back empty.
    ASSERT_EQ(DraftTradeUpSearch(onClock, pick, found, offer), DbResult::Ok);
    EXPECT_FALSE(found);
}

}  // namespace
