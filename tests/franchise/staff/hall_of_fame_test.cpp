// The skivors' hall of fame: which years induct, and how a career scores.
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/staff/skivors/hall_of_fame.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Starts with an empty CHOF and one head skivor whose career the tests rewrite. Random streams are
// opened only by the test that draws, and TearDown releases them if they were made.
class HallOfFameTest : public FranchiseTest {
protected:
    // The base fixture is told not to own the streams because OpenRandomStreams creates them here,
    // in a state block group this class destroys.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    static constexpr uint32_t kArenaSize = 64 << 10;

    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("delete from CHOF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 1 and COPS = 0"_q, &skivor), DbResult::Ok);
    }

    void TearDown() override
    {
        // The group stays null in tests that never open the streams. It goes before the registry
        // it was created under, the reverse of the order of creation.
        if (group) {
            core::DestroyStateBlockGroup(*group);
            core::DestroyStateBlockRegistry();
        }
        FranchiseTest::TearDown();
    }

    /// The game's random streams, which the induction draw takes from.
    void OpenRandomStreams()
    {
        // The order matters: the registry holds the group, and the group must be open before the
        // streams are created.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                            {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group, nullptr);
        core::OpenStateBlockGroup(*group);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 2024), nullptr);
    }

    /// The share of many draws for the season that induct.
    double OpenShare(int32_t season)
    {
        constexpr int kDraws = 3000;
        int open = 0;
        for (int i = 0; i < kDraws; ++i)
            open += SkivorHofYearOpen(season) ? 1 : 0;
        return static_cast<double>(open) / kDraws;
    }

    /// His whole career as one season.
    struct Career {
        int32_t wins = 0, losses = 0, ties = 0, playoffWins = 0, playoffLosses = 0, titles = 0;
        int32_t oldTitles = 0, rivalTitles = 0, firstConference = 0, secondConference = 0;
    };
    void SetCareer(const Career& c)
    {
        // Removing the earlier row keeps careers from adding up between cases. The values after it
        // are bound by position, so their order must match the column list.
        ASSERT_EQ(DbExec("delete from CHCA where CCID = ?"_q, skivor), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into CHCA set CCID = ?, CCYR = 110, TGID = 1, CHWI = ?, CHLO = ?, CCTY = ?, "
                         "CHPW = ?, CHPL = ?, CCSW = ?, CCCW = ?, CCAF = ?, CCNW = ?, CCAW = ?"_q,
                         skivor, c.wins, c.losses, c.ties, c.playoffWins, c.playoffLosses, c.titles, c.oldTitles,
                         c.rivalTitles, c.firstConference, c.secondConference),
                  DbResult::Ok);
    }

    SkivorId skivor = kNoSkivor;
    core::StateBlockGroup* group = nullptr;
};

TEST_F(HallOfFameTest, TheMoreRecentTheLastInductionTheLessLikelyTheNext)
{
    // These checks run before the streams are opened, so both the closed first seasons and the
    // certain season 3 are to be decided without a draw.
    for (const int32_t season : {0, 1, 2})
        EXPECT_FALSE(SkivorHofYearOpen(season)) << season;
    EXPECT_TRUE(SkivorHofYearOpen(3)) << "no induction in the two years before";

    OpenRandomStreams();
    ASSERT_EQ(DbExec("insert into CHOF set CCID = 1, SEYR = 8"_q), DbResult::Ok);
    EXPECT_NEAR(OpenShare(9), 0.33, 0.03) << "an induction last year";
    EXPECT_NEAR(OpenShare(10), 0.66, 0.03) << "two years ago, not last year";
    // Season 11 has no induction in seasons 9 and 10, so it is certain again.
    EXPECT_TRUE(SkivorHofYearOpen(11));
    EXPECT_TRUE(SkivorHofHasYear(8));
    // Drawing for season 9 many times must not record an induction.
    EXPECT_FALSE(SkivorHofHasYear(9));
}

TEST_F(HallOfFameTest, ACareerEarnsAtMost24ForEachOfItsParts)
{
    struct Case {
        Career career;
        int32_t score;
        const char* what;
    };
    // Most rows isolate one part. The 125 to 250 win rows keep a share near 0.556, below the 0.58
    // mark, so only the wins score. In the play-off row, 20 of 30 would score alone, but 29 of 50
    // with the play-offs does not. The full career reaches the cap in wins, share, titles and
    // achievements: 4 x 24 = 96.
    const std::vector<Case> cases = {
        {{.oldTitles = 1, .rivalTitles = 1}, 0, "two achievements earn nothing"},
        {{.oldTitles = 3, .rivalTitles = 3, .firstConference = 1}, 24, "seven are capped"},
        {{.oldTitles = 2, .firstConference = 1}, 20, "three"},
        {{.wins = 125, .losses = 100}, 20, "125 wins"},
        {{.wins = 150, .losses = 120}, 21, "150 wins"},
        {{.wins = 200, .losses = 160}, 23, "200 wins"},
        {{.wins = 250, .losses = 200}, 24, "250 wins"},
        {{.wins = 30, .losses = 20}, 20, "a share of 0.60"},
        {{.wins = 35, .losses = 15}, 24, "a share of 0.70"},
        {{.wins = 29, .losses = 21}, 0, "29 in 50 stays below 0.58"},
        {{.wins = 20, .losses = 10, .playoffWins = 9, .playoffLosses = 11}, 0, "play-off games count in the share"},
        {{.titles = 1}, 20, "a title"},
        {{.titles = 3}, 24, "three titles"},
        {{.wins = 250, .losses = 50, .titles = 3, .oldTitles = 3, .rivalTitles = 3, .firstConference = 3},
         96,
         "the most a career can earn"},
        {{}, 0, "no career"},
    };
    for (const Case& c : cases) {
        SetCareer(c.career);
        EXPECT_EQ(SkivorHofScore(skivor, {}), c.score) << c.what;
    }

    const std::vector<SkivorId> top = {skivor};
    // The last case left an empty career, so the 98 comes from the place in the ranking and not
    // from points earned.
    EXPECT_EQ(SkivorHofScore(skivor, top), 98) << "the top of the ranking";
    ASSERT_EQ(DbExec("insert into CHOF set CCID = ?, SEYR = 4"_q, skivor), DbResult::Ok);
    // Membership outweighs the ranking, which is the same as in the call above.
    EXPECT_EQ(SkivorHofScore(skivor, top), 0) << "a member is not inducted again";
}

TEST_F(HallOfFameTest, CandidatesAreTheRetiredSkivors)
{
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, skivor), DbResult::Ok);
    std::vector<SkivorId> candidates;
    ASSERT_EQ(SkivorHofCandidates(candidates), DbResult::Ok);
    // Finding him also proves the list is not empty, so the loop below checks at least one
    // candidate.
    EXPECT_NE(std::ranges::find(candidates, skivor), candidates.end());
    for (const SkivorId candidate : candidates)
        EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, candidate), kRetiredTeam)
            << "no user skivor in the starter league";
}

}  // namespace
