// The yearly draft classes as the compiled content gives them, loaded into the starter league's franchise.
#include "franchise/data/ids.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/draft_classes.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace franchise {
namespace {

// Runs the draft class load against the league database and checks the rows it leaves there. The
// fixture seeds the random streams and opens the franchise as new, Pool() reads the prospects back
// from PLAY, and CheckProspects() holds them to the ranges below. The first load fills the order
// table POCD, which the later tests depend on. To load another season's class, a test first
// empties the pool, then sets the season, then loads.
constexpr int32_t kProspects = 300;
constexpr int32_t kLastPosition = 20;
constexpr int32_t kYoungest = 20;
constexpr int32_t kOldest = 25;

// One pool row of PLAY as Pool() reads it. The designated initializers there must follow the order
// of these fields, so a new field goes in the same place in both.
struct Prospect {
    PlayerId id = 0;
    int32_t identity = 0;
    int32_t position = 0;
    int32_t age = 0;
    int32_t overall = 0;
    int32_t round = 0;
    int32_t place = 0;
    int32_t grade = 0;
    int32_t pack = 0;
    int32_t jersey = 0;
    std::string name;
};

std::vector<Prospect> Pool()
{
    std::vector<Prospect> pool;
    DbScan rows(DbTableList("PLAY"_cc), DbCol("TGID"_cc) == kDraftPoolTeam);
    while (rows.Next()) {
        pool.push_back({.id = rows.Int("PGID"_cc),
                        .identity = rows.Int("POID"_cc),
                        .position = rows.Int("PPOS"_cc),
                        .age = rows.Int("PAGE"_cc),
                        .overall = rows.Int("POVR"_cc),
                        .round = rows.Int("PDRO"_cc),
                        .place = rows.Int("PDPI"_cc),
                        .grade = rows.Int("SCRG"_cc),
                        .pack = rows.Int("SCPK"_cc),
                        .jersey = rows.Int("PJEN"_cc),
                        .name = rows.Value("PFNA"_cc).Text() + " " + rows.Value("PLNA"_cc).Text()});
    }
    // A scan that breaks off looks like one that has run out of rows, so its result is checked.
    // The function returns a value, which rules out the ASSERT macros here.
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return pool;
}

/// The franchise as a newly created one sees it; the mode goes back when the test is over.
class DraftClassTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        streams.emplace(23);
        ASSERT_TRUE(streams->Ready());
        FranSetOpenMode(FranOpenMode::New);
    }
    void TearDown() override
    {
        FranSetOpenMode(FranOpenMode::Closed);
        streams.reset();
        test::FranchiseTest::TearDown();
    }

    /// The prospects' grades are drawn from the game's stream.
    std::optional<test::GameRandomStreams> streams;

    // A failed ASSERT in these helpers returns from the helper only; the calling test runs on.
    static void EmptyPool() { ASSERT_EQ(DbExec("delete from PLAY where TGID = ?"_q, kDraftPoolTeam), DbResult::Ok); }
    static void SetSeason(int32_t season) { ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, season), DbResult::Ok); }
};

/// What holds for every prospect of every class: a believable young player, graded by where he is expected to go.
void CheckProspects(const std::vector<Prospect>& pool, int32_t season)
{
    // Stops here on a wrong count, since the average below divides by kProspects.
    ASSERT_EQ(std::ssize(pool), kProspects) << "season " << season;
    std::set<int32_t> positions;
    double overall = 0;
    for (const Prospect& prospect : pool) {
        SCOPED_TRACE(prospect.name);
        EXPECT_LE(prospect.position, kLastPosition);
        positions.insert(prospect.position);
        EXPECT_GE(prospect.age, kYoungest);
        EXPECT_LE(prospect.age, kOldest);
        EXPECT_GT(prospect.overall, 0);
        EXPECT_LT(prospect.overall, 99);
        overall += prospect.overall;
        EXPECT_GE(prospect.round, 1);
        EXPECT_EQ(prospect.jersey, 127);
        EXPECT_GE(prospect.pack, 1);
        EXPECT_LE(prospect.pack, 10);
        if (prospect.round == 1 && prospect.place <= 10) {
            EXPECT_EQ(prospect.grade, 0);
        } else {
            // 4 a round, two points of luck either way; past 28 the grade is the widest.
            const int32_t base = 4 * prospect.round - 2;
            // In round 3 the base is 10, so 10, 12, 14 and 16 pass.
            const bool stepped =
                prospect.grade >= base && prospect.grade <= base + 6 && (prospect.grade - base) % 2 == 0;
            // Grades above 28 pass only as 30, and only where the round's range reaches past 28.
            // Round 7 has base 26 and reaches 32, so 26, 28 and 30 pass; round 6 ends at exactly
            // 28, so 30 fails.
            EXPECT_TRUE(prospect.grade <= 28 ? stepped : prospect.grade == 30 && base + 6 > 28) << prospect.grade;
        }
    }
    EXPECT_EQ(std::ssize(positions), kLastPosition + 1) << "every position comes up in a class";
    overall /= kProspects;
    EXPECT_GT(overall, 30);
    EXPECT_LT(overall, 75);
    // The set drops duplicates, so a full count means that no two prospects share an id.
    std::set<int32_t> ids;
    std::ranges::transform(pool, std::inserter(ids, ids.end()), &Prospect::id);
    EXPECT_EQ(std::ssize(ids), kProspects);
}

TEST_F(DraftClassTest, ANewFranchiseDrawsTheOrderOfTheClassesOnce)
{
    ASSERT_EQ(DbCount("select * from POCD"_q), 0);
    ASSERT_EQ(DraftClassLoad(), DbResult::Ok);
    // A season without a row keeps its -1, which makes the comparison with the full sequence fail.
    std::vector<int32_t> order(kDraftClassCount, -1);
    DbScan rows("select * from POCD"_q);
    while (rows.Next()) {
        const int32_t season = rows.Int("YOCD"_cc);
        // These bounds must stop the test before season is used as an index.
        ASSERT_GE(season, 0);
        ASSERT_LT(season, kDraftClassCount);
        order[season] = rows.Int("NOCD"_cc);
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    EXPECT_EQ(order.front(), 0) << "the starter league's own class comes first";
    std::vector<int32_t> sorted = order;
    std::ranges::sort(sorted);
    std::vector<int32_t> all(kDraftClassCount);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all) << "each class comes up once";
    EXPECT_NE(order, all) << "the later classes are shuffled";

    // The starter league already holds its first class, which stays as it is.
    EXPECT_EQ(std::ssize(Pool()), kProspects);
    // A second load in the same season adds neither order rows nor prospects.
    ASSERT_EQ(DraftClassLoad(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from POCD"_q), kDraftClassCount);
    EXPECT_EQ(std::ssize(Pool()), kProspects);
}

TEST_F(DraftClassTest, EverySeasonBringsADifferentClassOfThreeHundred)
{
    ASSERT_EQ(DraftClassLoad(), DbResult::Ok);
    std::set<PlayerId> othersIds;
    DbScan others(DbTableList("PLAY"_cc), DbCol("TGID"_cc) != kDraftPoolTeam);
    while (others.Next())
        othersIds.insert(others.Int("PGID"_cc));
    ASSERT_EQ(others.Result(), DbResult::Ok);

    // Maps each identity to the season that first brought it. emplace leaves an existing entry
    // alone, so a repeat, even within one class, reports the earlier season.
    std::map<int32_t, int32_t> seasonOfIdentity;
    std::set<std::vector<std::string>> classes;
    for (int32_t season = 0; season < kDraftClassCount; ++season) {
        SCOPED_TRACE(season);
        // Without this the prospects of the season before would still be in the pool.
        EmptyPool();
        SetSeason(season);
        ASSERT_EQ(DraftClassLoad(), DbResult::Ok);
        const std::vector<Prospect> pool = Pool();
        CheckProspects(pool, season);
        std::vector<std::string> names;
        for (const Prospect& prospect : pool) {
            EXPECT_FALSE(othersIds.contains(prospect.id)) << "a prospect takes an id that is free";
            const auto [at, fresh] = seasonOfIdentity.emplace(prospect.identity, season);
            EXPECT_TRUE(fresh) << "identity " << prospect.identity << " came with season " << at->second;
            names.push_back(prospect.name);
        }
        // Sorted, the same names in another row order count as the same class.
        std::ranges::sort(names);
        classes.insert(names);
    }
    EXPECT_EQ(std::ssize(classes), kDraftClassCount);
}

TEST_F(DraftClassTest, ASeasonWithoutItsPlaceInTheOrderIsAFailure)
{
    ASSERT_EQ(DraftClassLoad(), DbResult::Ok);
    EmptyPool();
    ASSERT_EQ(DbExec("delete from POCD where YOCD = ?"_q, 3), DbResult::Ok);
    SetSeason(3);
    EXPECT_NE(DraftClassLoad(), DbResult::Ok);
    // The failed load must leave no prospects behind.
    EXPECT_TRUE(Pool().empty());
    // Seasons in the order run from 0 to kDraftClassCount - 1, so this is the first one past its
    // end.
    SetSeason(kDraftClassCount);
    EXPECT_NE(DraftClassLoad(), DbResult::Ok);
}

}  // namespace
}  // namespace franchise
