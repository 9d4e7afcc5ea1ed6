// The league's agents: the ten are read and any missing made up, lookups fall back to the first, and every player
// without an agent gets one who takes on players, the better players mostly the better agents.
#include "franchise/records/money/agents.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace franchise {
namespace {

// Stands both for "no agent" in PLAY.AGID and for an id that the first test shows no agent
// carries, so looking it up has to take the fallback.
constexpr int32_t kNoAgent = 255;

class Agents : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The loaded agents live apart from the database, so what an earlier test loaded must go
        // before this one edits AGNT and loads again.
        AgentsUnload();
        FranRandomReseed(7);
    }

    void TearDown() override
    {
        AgentsUnload();
        test::FranchiseTest::TearDown();
    }

    static int32_t Count(std::string_view where)
    {
        // Starting at -1 keeps a failed query from passing for an empty table. The argument merely
        // labels the failure message; it does not narrow the query.
        int32_t count = -1;
        EXPECT_EQ(DbExec("select count(*) into ? from AGNT"_q, &count), DbResult::Ok) << where;
        return count;
    }
};

TEST_F(Agents, MissingAgentsAreMadeUpToTen)
{
    ASSERT_EQ(DbExec("delete from AGNT"_q), DbResult::Ok);
    ASSERT_EQ(AgentsLoad(), DbResult::Ok);
    EXPECT_EQ(Count("after the load"), 10);
    std::set<int32_t> ids;
    int32_t id = 0;
    DbScan rows("select AGID into ? from AGNT"_q, &id);
    while (rows.Next())
        ids.insert(id);
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    // The set drops duplicates, so ten entries out of ten rows prove that the ids differ.
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids.count(kNoAgent), 0u);
    for (int32_t agent : ids)
        EXPECT_EQ(AgentRecord(agent).id, agent);
}

TEST_F(Agents, UnknownAgentFallsBackToTheFirstAndTrustIsReread)
{
    ASSERT_EQ(AgentsLoad(), DbResult::Ok);
    const Agent& first = AgentRecord(kNoAgent);
    const int32_t id = first.id;
    EXPECT_EQ(AgentTrust(kNoAgent), first.trust);
    ASSERT_EQ(DbExec("update AGNT set TRUS = 77 where AGID = ?"_q, id), DbResult::Ok);
    // The row already says 77 while the loaded copy still has the old trust; the refresh below
    // brings the two together.
    EXPECT_NE(AgentTrust(id), 77);
    ASSERT_EQ(AgentRefreshTrust(id), DbResult::Ok);
    EXPECT_EQ(AgentTrust(id), 77);
}

TEST_F(Agents, EveryoneWithoutAnAgentGetsOneWhoTakesOnPlayers)
{
    // No agent of the top tier: the best players' draws of it are drawn again.
    ASSERT_EQ(DbExec("update AGNT set SGEN = 85"_q), DbResult::Ok);
    ASSERT_EQ(AgentsLoad(), DbResult::Ok);
    // The fallback agent is made the idle one. His id is known only after a load, and his new
    // grade counts only after another, hence the unload and second load.
    const int32_t idle = AgentRecord(kNoAgent).id;
    ASSERT_EQ(DbExec("update AGNT set SGEN = 40 where AGID = ?"_q, idle), DbResult::Ok);
    AgentsUnload();
    ASSERT_EQ(AgentsLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set AGID = ?"_q, kNoAgent), DbResult::Ok);
    ASSERT_EQ(AgentsAssign(), DbResult::Ok);
    int32_t unrepresented = -1;
    ASSERT_EQ(DbExec("select count(*) into ? from PLAY where AGID = ?"_q, &unrepresented, kNoAgent), DbResult::Ok);
    EXPECT_EQ(unrepresented, 0);
    PlayerId player = kNoPlayer;
    int32_t agent = 0;
    DbScan rows("select PGID into ?, AGID into ? from PLAY"_q, &player, &agent);
    while (rows.Next()) {
        // An id that was not loaded would come back as the first agent's record, so comparing ids
        // catches a player given an agent who does not exist.
        EXPECT_EQ(AgentRecord(agent).id, agent) << player;
        EXPECT_NE(agent, idle) << player;
        EXPECT_EQ(AgentGrade(agent), 85) << player;
        EXPECT_EQ(PlayerGetAgentId(player), agent);
    }
    EXPECT_EQ(rows.Result(), DbResult::Ok);
}

TEST_F(Agents, NoAgentWhoTakesOnPlayersIsReportedNotLoopedOn)
{
    // With every grade at 59 no draw can succeed, so a loop that redraws until it finds a willing
    // agent would not end. The assignment has to return an error instead.
    ASSERT_EQ(DbExec("update AGNT set SGEN = 59"_q), DbResult::Ok);
    ASSERT_EQ(AgentsLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set AGID = ?"_q, kNoAgent), DbResult::Ok);
    EXPECT_NE(AgentsAssign(), DbResult::Ok);
}

}  // namespace
}  // namespace franchise
