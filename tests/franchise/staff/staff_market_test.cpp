// The staff market's small operations: free ids, and a random available skivor for a post.
#include "franchise/season/fran_random.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/free_ids.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Checks how unused skivor ids are found and how a candidate for a post is drawn from the free
// agent pool. The id test works on a small table of its own, so that the taken ids are known
// exactly. The pick test first empties the pool and then adds skivors one by one; each stays
// available, so every later draw chooses from a larger pool.
constexpr FourCc kIdTable = "FIDS"_cc;

class StaffMarketTest : public FranchiseTest {
protected:
    /// A table of skivor ids.
    void MakeIdTable(std::initializer_list<int32_t> ids)
    {
        ASSERT_EQ(DbCreateTable(kIdTable, {{"CCID"_cc, DbValueType::Unsigned, 10}}, 600), DbResult::Ok);
        for (const int32_t id : ids)
            ASSERT_EQ(DbExec("insert into FIDS set CCID = ?"_q, id), DbResult::Ok);
    }

    /// Nobody is available but those whom a test makes so.
    void CloseTheMarket()
    {
        ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = ?"_q, kRetiredTeam, kFreeAgentTeam), DbResult::Ok);
        // Evens out these contract fields across the league, so that what the fixture's rows held
        // before cannot sway a pick.
        ASSERT_EQ(DbExec("update SKVR set CCYL = 3, CFUC = 0"_q), DbResult::Ok);
    }

    /// Puts a skivor in the pool with these traits.
    SkivorId Available(size_t index, StaffPost post, int32_t kind, TeamId lastTeam)
    {
        // The index counts in scan order, and the chosen row is changed in place, whatever team he
        // was with. Each call in a test therefore needs its own index, or it would overwrite the
        // traits of an earlier skivor.
        std::vector<SkivorId> skivors;
        SkivorId skivor = kNoSkivor;
        DbScan all("select CCID into ? from SKVR"_q, &skivor);
        while (all.Next())
            skivors.push_back(skivor);
        EXPECT_GT(skivors.size(), index);
        const SkivorId chosen = skivors.at(index);
        EXPECT_EQ(DbExec("update SKVR set TGID = ?, COPS = ?, COTY = ?, CLTF = ? where CCID = ?"_q, kFreeAgentTeam,
                         post, kind, lastTeam, chosen),
                  DbResult::Ok);
        return chosen;
    }
};

TEST_F(StaffMarketTest, FreeIdsFillTheGapsFirstAndStopAtTheLastId)
{
    MakeIdTable({0, 1, 2, 5});
    std::vector<int32_t> ids;
    ASSERT_EQ(FreeSkivorIds(kIdTable, 4, ids), DbResult::Ok);
    // The gaps 3 and 4 come before the ids past the highest one taken, 5.
    EXPECT_EQ(ids, (std::vector{3, 4, 6, 7}));

    ASSERT_EQ(DbExec("delete from FIDS"_q), DbResult::Ok);
    for (int32_t id = 0; id <= 494; ++id)
        ASSERT_EQ(DbExec("insert into FIDS set CCID = ?"_q, id), DbResult::Ok);
    // Ids 0 to 494 are taken and 496 is the last that may be given out, so a wish for five yields
    // two. The vector still holds four ids from the first call, which must be replaced and not
    // added to.
    ASSERT_EQ(FreeSkivorIds(kIdTable, 5, ids), DbResult::Ok);
    EXPECT_EQ(ids, (std::vector{495, 496})) << "fewer than wanted, and never the id that means none";
    ASSERT_EQ(DbExec("insert into FIDS set CCID = 495"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into FIDS set CCID = 496"_q), DbResult::Ok);
    // Running out of ids is an Ok result with an empty list, not an error.
    ASSERT_EQ(FreeSkivorIds(kIdTable, 5, ids), DbResult::Ok);
    EXPECT_TRUE(ids.empty());
}

TEST_F(StaffMarketTest, APickPassesOverTheSkivorsWhoLeftTheTeamUnlessTheyWerePlayers)
{
    constexpr TeamId kTeam = 4;
    constexpr TeamId kElsewhere = 7;
    constexpr StaffPost kPost = StaffPost::DefensiveCoordinator;
    CloseTheMarket();
    SkivorId picked = 0;
    ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Matching, picked), DbResult::Ok);
    EXPECT_EQ(picked, kNoSkivor) << "nobody is available";

    const SkivorId fired = Available(0, kPost, 0, kTeam);
    // A fixed seed makes the draws below repeat from run to run.
    FranRandomReseed(3);
    ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Matching, picked), DbResult::Ok);
    EXPECT_EQ(picked, kNoSkivor) << "the one who left this team is not asked back";
    ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Any, picked), DbResult::Ok);
    EXPECT_EQ(picked, fired) << "unless any skivor will do";

    // Kind 1 marks the former player. The fired skivor is still in the pool with the same post and
    // last team, so the kind alone decides between them.
    const SkivorId formerPlayer = Available(1, kPost, 1, kTeam);
    ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Matching, picked), DbResult::Ok);
    EXPECT_EQ(picked, formerPlayer) << "a former player is asked whoever he left";

    const SkivorId otherPost = Available(2, StaffPost::Head, 0, kElsewhere);
    const SkivorId match = Available(3, kPost, 0, kElsewhere);
    std::set<SkivorId> seen;
    // Twenty even draws from four skivors would miss one of them in about 1.3 percent of seeds. A
    // change in how the pick uses random numbers may therefore call for another seed.
    for (int draw = 0; draw < 20; ++draw) {
        ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Matching, picked), DbResult::Ok);
        EXPECT_EQ(picked, match) << "a skivor of the post from elsewhere comes first";
        ASSERT_EQ(SkivorCandidatePick(kTeam, kPost, CandidateRole::Any, picked), DbResult::Ok);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set{fired, formerPlayer, otherPost, match})) << "any available skivor, at random";
}

}  // namespace
