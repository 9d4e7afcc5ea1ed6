// The week's stories: definitions read from their stored rows, the best candidate of each list, fillers, the move
// into the picked stories, and a statistic's mark reached between an old and a new value.
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/news/run_makers.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/news/story_events.h"
#include "franchise/records/stats/stat_tables.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

#include <vector>

namespace franchise {
namespace {

// Encode writes a priority for these two periods alone and 0 for the rest; a row with priority 0
// doesn't run in that period.
constexpr auto kEarly = LeaguePeriod::EarlySeason;
constexpr auto kDraft = LeaguePeriod::Draft;

/// A stored definition row, written byte by byte as the definitions file holds it.
struct Row {
    uint16_t id;
    uint16_t type;
    uint16_t list;
    // Four ranges, low[i] to high[i], one for each parameter a story is looked up with. A high of
    // -1 under a low of 0 or more asks for exactly the low value.
    std::array<int16_t, 4> low;
    std::array<int16_t, 4> high;
    uint8_t early;  ///< priority in the early season
    uint8_t draft;  ///< priority in the draft
};

// Writes the rows one after the other, without padding, as StoryDefsFromBytes reads them: id, type
// and list, four lows, four highs, then one priority byte per league period in the order of the
// enumeration. That is 22 bytes plus the periods, which the check at the end compares with
// kStoryDefBytes.
std::vector<std::byte> Encode(const std::vector<Row>& rows)
{
    std::vector<std::byte> bytes;
    // Low byte first. Taking int32_t lets signed bounds and unsigned numbers share the lambda: -1
    // is written as FF FF.
    const auto put16 = [&](int32_t v) {
        bytes.push_back(static_cast<std::byte>(v & 0xFF));
        bytes.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
    };
    for (const Row& r : rows) {
        put16(r.id);
        put16(r.type);
        put16(r.list);
        for (const int16_t v : r.low)
            put16(v);
        for (const int16_t v : r.high)
            put16(v);
        for (size_t period = 0; period < kLeaguePeriodCount; ++period) {
            uint8_t priority = 0;
            if (period == static_cast<size_t>(kEarly))
                priority = r.early;
            if (period == static_cast<size_t>(kDraft))
                priority = r.draft;
            bytes.push_back(static_cast<std::byte>(priority));
        }
    }
    EXPECT_EQ(bytes.size(), rows.size() * kStoryDefBytes);
    return bytes;
}

constexpr std::array<int16_t, 4> kAnyLow{0, 0, 0, 0};
constexpr std::array<int16_t, 4> kAnyHigh{999, 999, 999, 999};

// A league of two teams in which the user runs team 1 and not team 2, so a test can choose whether
// a story gets the user's bonus. The loaded definitions and the marks live outside the fixture, in
// the engine, and last until TearDown frees them.
class StoryNews : public ::testing::Test {
protected:
    void SetUp() override
    {
        league.AddTeam({1, 80, 1});
        league.AddTeam({2, 80, 2});
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = 1"_q), DbResult::Ok);
        FranUserSkivorReset();
        ASSERT_EQ(FranUserTeamId(), 1);
    }
    void TearDown() override
    {
        StoryDefsFree();
        StatMilestonesFree();
        FranUserSkivorReset();
    }
    // Replaces the definitions loaded before, so a test may call it again. The rows of one type
    // have to stand together, as a lookup ends where the next type begins.
    void Load(const std::vector<Row>& rows) { ASSERT_EQ(StoryDefsFromBytes(Encode(rows)), DbResult::Ok); }
    // Returns the definitions picked for a list in rank order, and checks on the way that the
    // ranks run 0, 1, 2 without a gap. Next refills id and rank through the pointers given to the
    // scan.
    static std::vector<int32_t> Picked(int32_t list)
    {
        int32_t id = -1;
        int32_t rank = -1;
        std::vector<int32_t> picked;
        DbScan rows("select stEI into ?, stRK into ? from stNP where stNI = ?"_q, &id, &rank, list);
        while (rows.Next()) {
            EXPECT_EQ(rank, static_cast<int32_t>(picked.size()));
            picked.push_back(id);
        }
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return picked;
    }

    test::SimLeague league;
};

TEST(StoryRanges, ALowBoundAloneAsksForThatValue)
{
    struct Case {
        int16_t low, high;
        int32_t value;
        bool accepted;
    };
    // A value of -1 is accepted by both kinds of range, as in 10..20, while -2 is compared like
    // any number and fails 3..7. A high of 0 is a true bound: 0..0 takes 0 and refuses 1.
    constexpr Case kCases[] = {
        {3, -1, 3, true}, {3, -1, 4, false}, {3, -1, -1, true}, {3, 7, 3, true},  {3, 7, 7, true},    {3, 7, 8, false},
        {3, 7, 2, false}, {-5, 5, 0, true},  {0, 0, 0, true},   {0, 0, 1, false}, {10, 20, -1, true}, {3, 7, -2, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StoryRangeAccepts(c.low, c.high, c.value), c.accepted) << c.low << ".." << c.high << " " << c.value;
}

TEST_F(StoryNews, FindTakesTheFirstRowThatRunsInThePeriodAndFits)
{
    // Rows 100 and 101 have equal ranges and differ only in their periods, so the period alone
    // decides between them. Row 102 is wider and comes later, for calls that 101 refuses.
    Load({
        {100, 4, 0, {0, 10, 0, 0}, {999, 20, 1, 1}, 0, 9},  // not in the early season
        {101, 4, 0, {0, 10, 0, 0}, {999, 20, 1, 1}, 7, 0},
        {102, 4, 1, {0, 0, 0, 0}, {999, 999, 1, 1}, 5, 5},
        {200, 10, 0, {3, -1, 0, 1000}, {-1, 999, 32, -1}, 8, 0},
        {300, 28, 0, kAnyLow, kAnyHigh, 0, 4},
    });
    const StoryDef* found = StoryDefFind(4, kEarly, 300, 14, 0, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 101);
    // 25 lies outside 10..20 of row 101, so the search goes on to 102. In the last of these calls
    // the third value, 2, is above the 1 that all three rows of the type allow.
    EXPECT_EQ(StoryDefFind(4, kEarly, 300, 25, 0, 0)->id, 102);
    EXPECT_EQ(StoryDefFind(4, kDraft, 300, 14, 0, 1)->id, 100);
    EXPECT_EQ(StoryDefFind(4, kEarly, 300, 14, 2, 1), nullptr);
    // A type's rows end where the next type's begin.
    EXPECT_EQ(StoryDefFind(10, kEarly, 3, -1, -1, 1000)->id, 200);
    EXPECT_EQ(StoryDefFind(10, kEarly, 4, -1, -1, 1000), nullptr);
    // Type 5 falls between the loaded types, and None is no period a row runs in; neither lookup
    // may stray into a neighbouring type's rows, even though -1 fits their ranges.
    EXPECT_EQ(StoryDefFind(5, kEarly, -1, -1, -1, -1), nullptr);
    EXPECT_EQ(StoryDefFind(10, LeaguePeriod::None, -1, -1, -1, -1), nullptr);

    // Only rows that run in the period are counted: 101 and 102 early, 100 and 102 in the draft.
    // StoryDefNth counts from 0 in the same way, so index 1 is 102.
    EXPECT_EQ(StoryDefCount(4, kEarly), 2);
    EXPECT_EQ(StoryDefCount(4, kDraft), 2);
    EXPECT_EQ(StoryDefCount(28, kEarly), 0);
    EXPECT_EQ(StoryDefCount(29, kEarly), 0);
    EXPECT_EQ(StoryDefNth(4, kEarly, 1)->id, 102);
    EXPECT_EQ(StoryDefNth(4, kEarly, 2), nullptr);

    StoryDefsFree();
    EXPECT_EQ(StoryDefFind(4, kEarly, 300, 14, 0, 1), nullptr);
    EXPECT_NE(StoryDefsFromBytes(std::vector<std::byte>(kStoryDefBytes + 1)), DbResult::Ok);
}

TEST_F(StoryNews, EachListKeepsItsBestCandidateAndTheUsersTeamGetsTen)
{
    Load({
        {1, 12, 0, {0, 0, 0, 0}, {-1, 999, 999, 999}, 14, 0},
        {2, 12, 0, {1, 0, 0, 0}, {-1, 999, 999, 999}, 5, 0},
        {3, 12, 1, {2, 0, 0, 0}, {-1, 999, 999, 999}, 3, 0},
    });
    // Looks up the definition by its first parameter and offers it for a team. The reference
    // serves as a label that tells later which offer is held. An assertion here leaves only the
    // lambda.
    const auto offer = [](int32_t p1, TeamId team, int32_t reference) {
        const StoryDef* def = StoryDefFind(12, kEarly, p1, -1, -1, -1);
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(StoryCandidateAdd({kEarly, team, {reference, -1, -1}, 0, def}), DbResult::Ok);
    };
    EXPECT_TRUE(StoryListIsEmpty(0));
    offer(0, 2, 10);  // 14
    offer(0, 2, 11);  // 14 does not replace 14
    int32_t held = -1;
    ASSERT_EQ(DbExec("select stR1 into ? from stNL where stNI = 0"_q, &held), DbResult::Ok);
    EXPECT_EQ(held, 10);
    offer(1, 2, 12);  // 5, weaker
    offer(1, 1, 13);  // the user's team: 5 + 10 = 15 beats 14
    offer(2, 2, 14);  // the other list
    EXPECT_EQ(DbCount("select * from stNL where stNI = 0"_q), 1);
    int32_t priority = 0;
    ASSERT_EQ(DbExec("select stR1 into ?, stPT into ? from stNL where stNI = 0"_q, &held, &priority), DbResult::Ok);
    EXPECT_EQ(held, 13);
    EXPECT_EQ(priority, 15);
    EXPECT_FALSE(StoryListIsEmpty(1));

    // Promotion empties the candidates as it moves them, so the lists are free again. No text has
    // been chosen yet for a picked story, which stTI shows.
    ASSERT_EQ(StoryCandidatesPromote(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from stNL"_q), 0);
    EXPECT_EQ(Picked(0), std::vector<int32_t>{2});
    EXPECT_EQ(Picked(1), std::vector<int32_t>{3});
    int32_t body = 0;
    ASSERT_EQ(DbExec("select stTI into ? from stNP where stNI = 1"_q, &body), DbResult::Ok);
    EXPECT_EQ(body, kStoryTextNotChosen);
}

TEST_F(StoryNews, AFillerGoesOnlyIntoAnEmptyListAndNeverOneThatDoesNotRun)
{
    Load({
        {1, 12, 0, kAnyLow, kAnyHigh, 6, 0},
        {50, 28, 0, kAnyLow, kAnyHigh, 0, 3},  // not in the early season
        {51, 28, 0, kAnyLow, kAnyHigh, 2, 0},
    });
    ASSERT_EQ(StoryCandidateAdd({kEarly, 2, {7, -1, -1}, 0, StoryDefFind(12, kEarly, -1, -1, -1, -1)}), DbResult::Ok);
    // Fillers come after the real candidates and before the promotion; list 0 is already taken and
    // keeps its story, list 1 is empty. Definition 50 comes first among the fillers but has
    // priority 0 in this period, so 51 is used.
    ASSERT_EQ(StoryFillEmptyLists(kEarly), DbResult::Ok);
    ASSERT_EQ(StoryCandidatesPromote(), DbResult::Ok);
    EXPECT_EQ(Picked(0), std::vector<int32_t>{1});
    // The filler was written for list 0 and is told the list it fills.
    EXPECT_EQ(Picked(1), std::vector<int32_t>{51});
    EXPECT_EQ(DbCount("select * from stNP where stNI = 1 and TGID = 1023 and stR1 = -1"_q), 1);

    // A period without fillers leaves the lists empty.
    ASSERT_EQ(StoryFillEmptyLists(LeaguePeriod::Resign), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(0));
}

TEST_F(StoryNews, ARemovedPlayersStoriesAreWithdrawnButNotTheTeamsOnes)
{
    Load({
        {1, 10, 0, kAnyLow, kAnyHigh, 6, 0},
        {2, 14, 1, kAnyLow, kAnyHigh, 6, 0},
    });
    // Both offers carry 77 as first reference and go to different lists, so neither displaces the
    // other. Removing by the bare number would lose both stories, and dropping 78 first shows that
    // another number touches nothing.
    ASSERT_EQ(StoryCandidateAdd({kEarly, 2, {77, -1, -1}, 0, StoryDefNth(10, kEarly, 0)}), DbResult::Ok);
    ASSERT_EQ(StoryCandidateAdd({kEarly, 2, {77, -1, -1}, 0, StoryDefNth(14, kEarly, 0)}), DbResult::Ok);
    ASSERT_EQ(StoryCandidatesDropForPlayer(78), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from stNL"_q), 2);
    ASSERT_EQ(StoryCandidatesDropForPlayer(77), DbResult::Ok);
    // Type 14 carries a number of wins in its first reference, not a player.
    EXPECT_EQ(DbCount("select * from stNL"_q), 1);
    EXPECT_EQ(DbCount("select * from stNL where stET = 14"_q), 1);
}

TEST_F(StoryNews, AMarkIsTheFirstAboveTheOldValueAndOnlyWhenTheNewValueReachesIt)
{
    // Season passing yards of statistic slot 4, with marks 1000, 2000 and 3000.
    // The marks come with the game's stream database, which this league lacks: a table of the same layout.
    ASSERT_EQ(DbCreateTable("PLML"_cc,
                            {{"MLTY"_cc, DbValueType::Unsigned, 3},
                             {"PLML"_cc, DbValueType::Unsigned, 6},
                             {"STVL"_cc, DbValueType::Signed, 32},
                             {"CLRF"_cc, DbValueType::Unsigned, 32}},
                            16),
              DbResult::Ok);
    // MLTY tells the kind of total: the 1 here goes with Season and the 3 below with RookieSeason.
    // No row is written for Career, which one of the cases relies on.
    for (const int32_t mark : {1000, 2000, 3000})
        ASSERT_EQ(DbExec("insert into PLML set MLTY = 1, PLML = 4, STVL = ?, CLRF = ?"_q, mark, "saya"_cc),
                  DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLML set MLTY = 3, PLML = 4, STVL = 500, CLRF = ?"_q, "saya"_cc), DbResult::Ok);
    ASSERT_EQ(StatMilestonesLoad(), DbResult::Ok);
    // Any position, any statistic; the threshold and the kind of total are what the story reads.
    Load({{9, 10, 0, {0, 0, 0, 0}, {31, 3, 32, 30000}, 6, 0}});
    constexpr PlayerId kVeteran = 900;
    constexpr PlayerId kRookie = 901;
    // PYRP counts from 0, so the 4 is a fifth-year player and the 1 a second-year player, who gets
    // no rookie story until the end of the test sets it to 0.
    ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = 2, PPOS = 0, PYRP = 4"_q, kVeteran), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = 2, PPOS = 0, PYRP = 1"_q, kRookie), DbResult::Ok);
    league.SetGame(1, 2, 2, 17);
    ASSERT_EQ(DbExec("update SEAI set SEWN = 2, SEWT = 25"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Season), DbResult::Ok);
    LeaguePeriod period = LeaguePeriod::None;
    ASSERT_EQ(CalLeaguePeriodNow(period), DbResult::Ok);
    ASSERT_EQ(period, kEarly);

    struct Case {
        StatMilestoneType type;
        PlayerId player;
        int32_t from, to;
        int32_t reached;  ///< 0: no story
    };
    // From 950 to 1050 the first mark above the old value is 1000, and the new value has passed
    // it. From 2100 the next is 3000, which 2900 misses; from 2900 the value 3000 reaches it
    // exactly. An old value of 3000 has no mark above it.
    constexpr Case kCases[] = {
        {StatMilestoneType::Season, kVeteran, 950, 1050, 1000},
        {StatMilestoneType::Season, kVeteran, 1050, 2100, 2000},
        {StatMilestoneType::Season, kVeteran, 2100, 2900, 0},
        {StatMilestoneType::Season, kVeteran, 2900, 3000, 3000},
        {StatMilestoneType::Season, kVeteran, 3000, 9000, 0},
        {StatMilestoneType::Career, kVeteran, 0, 5000, 0},        // no marks of that kind
        {StatMilestoneType::RookieSeason, kRookie, 400, 600, 0},  // a second-year player is no rookie
    };
    for (const Case& c : kCases) {
        // Each case starts with an empty table, since a story already held would not give way to
        // another of equal priority.
        ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
        ASSERT_EQ(StoryStatMilestone("saya"_cc, c.type, c.player, c.from, c.to), DbResult::Ok);
        if (c.reached == 0) {
            EXPECT_EQ(DbCount("select * from stNL"_q), 0) << c.from << " -> " << c.to;
            continue;
        }
        int32_t player = 0;
        int32_t value = 0;
        int32_t opponent = 0;
        ASSERT_EQ(DbExec("select stR1 into ?, stR2 into ?, stR3 into ? from stNL where stET = 10"_q, &player, &value,
                         &opponent),
                  DbResult::Ok)
            << c.from << " -> " << c.to;
        EXPECT_EQ(player, c.player);
        // stR2 is the new total, not the mark: 1050 for the first case, though the mark reached is
        // 1000.
        EXPECT_EQ(value, c.to);
        EXPECT_EQ(opponent, 1);  // the home side of the game, against the away team's player
    }
    // The threshold is the story's fourth parameter: a definition for 2000 alone takes only that mark.
    Load({{9, 10, 0, {0, 0, 0, 2000}, {31, 3, 32, -1}, 6, 0}});
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StoryStatMilestone("saya"_cc, StatMilestoneType::Season, kVeteran, 950, 1050), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from stNL"_q), 0);
    ASSERT_EQ(StoryStatMilestone("saya"_cc, StatMilestoneType::Season, kVeteran, 1999, 2000), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from stNL"_q), 1);
    // Made a rookie, the same player reaches the rookie mark.
    ASSERT_EQ(DbExec("update PLAY set PYRP = 0 where PGID = ?"_q, kRookie), DbResult::Ok);
    Load({{9, 10, 0, {0, 3, 0, 0}, {31, -1, 32, 30000}, 6, 0}});
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    // 400 to 600 passes the rookie mark of 500 and is the same step that gave no story above. The
    // definition asks for kind 3 exactly, the kind of a rookie total.
    ASSERT_EQ(StoryStatMilestone("saya"_cc, StatMilestoneType::RookieSeason, kRookie, 400, 600), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from stNL where stR1 = ?"_q, kRookie), 1);
}

TEST_F(StoryNews, AResultTellsOfAComebackFromItsPeriodScores)
{
    // Margin 1..3 with a comeback from 17 down at the half; any tie that gave away a 14-point lead.
    Load({
        {40, 4, 0, {0, 1, 1, 0}, {9999, 3, -1, 1}, 6, 0},
        {41, 4, 0, {0, 0, 0, 0}, {-1, -1, -1, 1}, 6, 0},
    });
    ASSERT_EQ(DbExec("update SEAI set SEYR = 3"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOIN set MTYP = 1"_q), DbResult::Ok);
    // Stores a played game between teams 1 and 2 with its four periods. q holds the points made in
    // each period, not the running score, and they have to add up to the final score: 3 + 0 + 14 +
    // 7 is 24 and 10 + 10 + 0 + 1 is 21.
    const auto game = [](int32_t number, int32_t home, int32_t away, std::array<std::pair<int32_t, int32_t>, 4> q) {
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = 2, SEWT = 25, SGNM = ?, GHTG = 1, GATG = 2, GHSC = ?, GASC = ?, "
                         "GSTA = 3"_q,
                         number, home, away),
                  DbResult::Ok);
        for (int32_t period = 1; period <= 4; ++period)
            ASSERT_EQ(DbExec("insert into BQTR set SEYR = 3, SEWN = 2, SEWT = 25, SGNM = ?, GQTR = ?, GHSC = ?, "
                             "GASC = ?"_q,
                             number, period, q[static_cast<size_t>(period - 1)].first,
                             q[static_cast<size_t>(period - 1)].second),
                      DbResult::Ok);
    };
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    game(0, 24, 21, {{{3, 10}, {0, 10}, {14, 0}, {7, 1}}});  // 3-20 at the half
    ASSERT_EQ(StoryMakeGameResults(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    int32_t story = 0;
    std::array<int32_t, 3> refs{};
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select stEI into ?, TGID into ?, stR1 into ?, stR2 into ?, stR3 into ? from stNL"_q, &story,
                     &team, &refs[0], &refs[1], &refs[2]),
              DbResult::Ok);
    // Team 1 won by 3 after trailing by 17, so the story is told from its side, with the opponent
    // and both final scores as references. Definition 41 doesn't fit, as it asks for a margin of
    // 0.
    EXPECT_EQ(story, 40);
    EXPECT_EQ(team, 1);
    EXPECT_EQ(refs, (std::array<int32_t, 3>{2, 24, 21}));

    // 17-17 after 14-0 at the half: 14 is short of 17, and the 17-0 lead after three quarters counts.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    // The period rows have to go too: the next game is again number 0 of the same week, and its
    // scores could be mixed with the old ones.
    ASSERT_EQ(DbExec("delete from BQTR"_q), DbResult::Ok);
    game(0, 17, 17, {{{7, 0}, {7, 0}, {3, 0}, {0, 17}}});
    ASSERT_EQ(DbExec("update SCHD set GSTA = 4"_q), DbResult::Ok);
    ASSERT_EQ(StoryMakeGameResults(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    ASSERT_EQ(DbExec("select stEI into ? from stNL"_q, &story), DbResult::Ok);
    EXPECT_EQ(story, 41);

    // A game not yet played ends the walk; a week outside the season's types offers nothing.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SCHD set GSTA = 1"_q), DbResult::Ok);
    ASSERT_EQ(StoryMakeGameResults(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(0));
}

TEST_F(StoryNews, OffenseRanksPutTheMostYardsFirstAndDefenseRanksTheFewest)
{
    league.AddTeam({3, 80, 3});
    // The structure is loaded after team 3 is added, since it has to know all three. It is freed
    // at the end of the test because TearDown doesn't do so.
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    ASSERT_EQ(LeagueTeams().size(), 3u);
    // The rows are written anew so that the test alone sets the yards. Offence and defence columns
    // get the same numbers, so a single table gives both orders: in all, team 1 has 350, team 2
    // has 400 and team 3 has 300.
    ASSERT_EQ(DbExec("delete from TSSE"_q), DbResult::Ok);
    // Passing, rushing: team 1 passes most, team 3 runs most, team 2 gains most in all.
    for (const auto& [team, pass, rush] : {std::tuple{1, 300, 50}, {2, 250, 150}, {3, 100, 200}})
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = ?, tsor = ?, tsdp = ?, tsdy = ?"_q, team, pass, rush,
                         pass, rush),
                  DbResult::Ok);
    // One story for rank 1 in passing, the third test.
    Load({{60, 16, 0, {99, 99, 1, 0}, {-1, -1, -1, 9}, 6, 0}, {70, 17, 1, {99, 99, 1, 0}, {-1, -1, -1, 9}, 6, 0}});
    // No team among three ranks 99, so the first two ranges let only -1 through, and a story comes
    // only from the test that passes a rank as third parameter.
    ASSERT_EQ(StoryOffenceRanks(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    ASSERT_EQ(StoryDefenceRanks(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    TeamId team = kNoTeam;
    std::array<int32_t, 3> refs{};
    ASSERT_EQ(DbExec("select TGID into ?, stR1 into ?, stR2 into ?, stR3 into ? from stNL where stNI = 0"_q, &team,
                     &refs[0], &refs[1], &refs[2]),
              DbResult::Ok);
    EXPECT_EQ(team, 1);
    EXPECT_EQ(refs, (std::array<int32_t, 3>{2, 3, 1}));  // 350 in all is second, 50 rushing is last
    ASSERT_EQ(DbExec("select TGID into ?, stR1 into ?, stR2 into ?, stR3 into ? from stNL where stNI = 1"_q, &team,
                     &refs[0], &refs[1], &refs[2]),
              DbResult::Ok);
    EXPECT_EQ(team, 3);  // the fewest passing yards allowed
    EXPECT_EQ(refs, (std::array<int32_t, 3>{1, 3, 1}));
    // A team missing from the table: no ranks, no stories.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TSSE where TGID = 3"_q), DbResult::Ok);
    ASSERT_EQ(StoryOffenceRanks(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(0));
    LeagueStructureFree();
}

TEST_F(StoryNews, APreviewLooksAtNextWeeksGameFromItsHomeSide)
{
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    // The call names week 2 and this game is in week 3, with the state of a game not yet played.
    // Week 19 holds the game for the divisional round, with the home side turned round.
    ASSERT_EQ(DbExec("insert into SCHD set SEWN = 3, SEWT = 25, SGNM = 0, GHTG = 1, GATG = 2, GSTA = 1"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SCHD set SEWN = 19, SEWT = 75, SGNM = 0, GHTG = 2, GATG = 1, GSTA = 1"_q),
              DbResult::Ok);
    // 1023 means no rival. Team 1 alone gets one, so the result shows that the home team's rivals
    // are looked at: at home team 1 has a rival, at home team 2 has none, though the pairing is
    // the same.
    ASSERT_EQ(DbExec("update TEAM set TRV1 = 1023, TRV2 = 1023, TRV3 = 1023"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TRV3 = 2 where TGID = 1"_q), DbResult::Ok);
    // Rivals only, any week; the other kind of game takes the second story.
    Load({{50, 5, 1, {1, 0, 0, 0}, {-1, 99, 99, 9999}, 6, 6}, {51, 5, 1, kAnyLow, {999, 999, 999, 9999}, 2, 2}});
    ASSERT_EQ(StoryGamePreviews(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    int32_t story = 0;
    TeamId team = kNoTeam;
    int32_t opponent = 0;
    ASSERT_EQ(DbExec("select stEI into ?, TGID into ?, stR1 into ? from stNL"_q, &story, &team, &opponent),
              DbResult::Ok);
    EXPECT_EQ(story, 50);
    EXPECT_EQ(team, 1);
    EXPECT_EQ(opponent, 2);

    // In the divisional round the previews are of week 19's games; team 2 is at home there and has no rival.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StoryGamePreviews(WeekType::Divisional, 0, Phase::Season, kDraft), DbResult::Ok);
    ASSERT_EQ(DbExec("select stEI into ?, TGID into ? from stNL"_q, &story, &team), DbResult::Ok);
    EXPECT_EQ(story, 51);
    EXPECT_EQ(team, 2);
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StoryGamePreviews(WeekType::Championship, 0, Phase::Season, kDraft), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(1));
    LeagueStructureFree();
}

/// A definition that takes exactly these values, -1 taking any.
Row Exactly(uint16_t id, uint16_t type, uint16_t list, std::array<int32_t, 4> values)
{
    Row row{id, type, list, {}, {}, 6, 0};
    for (size_t i = 0; i < values.size(); ++i) {
        // An exact value becomes a low bound alone: 3000 is written as 3000 with a high of -1. For
        // -1 the range is -9999 to 9999, so larger values are not taken.
        row.low[i] = static_cast<int16_t>(values[i] == -1 ? -9999 : values[i]);
        row.high[i] = static_cast<int16_t>(values[i] == -1 ? 9999 : -1);
    }
    return row;
}

// Adds what an event needs to become a story: a current week and phase from which the period is
// found, news switched on, teams without rivals, and a player of team 2 rated 85. Team 2 gets no
// user's bonus, so its stories keep their priority of 6.
class StoryEvents : public StoryNews {
protected:
    void SetUp() override
    {
        StoryNews::SetUp();
        ASSERT_EQ(DbExec("update SEAI set SEWN = 2, SEWT = 25"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Season), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from MOPT"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into MOPT set MOEN = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TRV1 = 1023, TRV2 = 1023, TRV3 = 1023"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = 2, PPOS = 0, POVR = 85, PICN = 1"_q, kPlayer),
                  DbResult::Ok);
    }
    struct Offered {
        int32_t type = -1;
        TeamId team = kNoTeam;
        std::array<int32_t, 3> refs{};
        uint32_t kind = 0;
    };
    // Reads the candidates in list order, so an index into the result is the place of the list
    // among those filled. Next refills the same row, and push_back keeps a copy of each.
    static std::vector<Offered> Candidates()
    {
        std::vector<Offered> all;
        Offered row;
        DbScan rows("select stET into ?, TGID into ?, stR1 into ?, stR2 into ?, stR3 into ?, stKD into ? from stNL "
                    "order by stNI"_q,
                    &row.type, &row.team, &row.refs[0], &row.refs[1], &row.refs[2], &row.kind);
        while (rows.Next())
            all.push_back(row);
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return all;
    }

    static constexpr PlayerId kPlayer = 900;
};

TEST_F(StoryEvents, EachEventBecomesItsTypesValuesAndReferences)
{
    struct Case {
        StoryEvent event;
        uint16_t type;
        std::array<int32_t, 4> values;
        std::array<int32_t, 3> refs;
        uint32_t kind;
    };
    constexpr PlayerId p = kPlayer;
    // Each line holds an event, the four parameters the lookup must be made with, and the
    // references and kind the candidate must carry. The clinch event's 3, 12, 4, 1 puts its 3 into
    // the lookup and the rest into the references. The trade carries no rating, so its 85 is the
    // POVR of the fixture's player.
    const Case kCases[] = {
        {InjuryEvent{2, p, Position::QB, 85, true, 7, 4}, 0, {4, 85, 1, -1}, {p, 7, 4}, 0},
        {ShortageEvent{2, p, Position::WR, 85, 7}, 1, {3, 85, -1, -1}, {p, 7, -1}, 0},
        {ReleaseEvent{2, p, 85, true}, 2, {85, 1, -1, -1}, {p, -1, -1}, 0},
        {TradeEvent{1, 2, {p, kNoPlayer, kNoPlayer}}, 6, {85, 1, -1, -1}, {p, -1, -1}, 0},
        {StaffMoveEvent{2, 55, 3, true}, 8, {3, 1, -1, -1}, {55, -1, -1}, 55},
        {RetirementEvent{2, p, 85, 2, true}, 12, {85, 2, -1, -1}, {p, 1, -1}, 0},
        {ClinchEvent{2, 3, 12, 4, 1}, 15, {3, -1, -1, -1}, {12, 4, 1}, 0},
        {InjuredReserveEvent{2, p, Position::TE, 85, false, 7}, 18, {85, 0, 4, -1}, {p, 7, -1}, 0},
        {ContractEvent{2, p, 4, 3000, Position::QB, 6, true, 85}, 20, {6, 4, 1, 3000}, {p, 85, -1}, 0},
        {SigningEvent{2, 1, p, Position::HB, 85, 6, true, 3, 2500}, 22, {6, 85, 1, 1}, {p, 3, 2500}, 0},
        {AllStarEvent{2, p, 85, 6}, 23, {85, 6, 0, -1}, {p, 2, -1}, 0},
        {FranchiseTagEvent{2, p, Position::QB, 85, true, true}, 25, {0, 85, 1, -1}, {p, -1, -1}, p},
    };
    std::vector<Row> rows;
    for (const Case& c : kCases)
        rows.push_back(Exactly(static_cast<uint16_t>(100 + c.type), c.type, 0, c.values));
    Load(rows);
    // Two earlier all-star selections, the only honours that the all-star story counts.
    for (const int32_t year : {1, 2})
        ASSERT_EQ(DbExec("insert into AYPL set SEYR = ?, PGID = ?, PAat = 14, CGID = 0"_q, year, p), DbResult::Ok);
    // This honour has another PAat, so the all-star story still tells of 2 selections, not 3.
    ASSERT_EQ(DbExec("insert into AYPL set SEYR = 2, PGID = ?, PAat = 1, CGID = 0"_q, p), DbResult::Ok);

    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
        ASSERT_EQ(StoryEventDispatch(c.event), DbResult::Ok) << c.type;
        const std::vector<Offered> offered = Candidates();
        ASSERT_EQ(offered.size(), 1u) << "type " << c.type;
        EXPECT_EQ(offered[0].type, c.type);
        EXPECT_EQ(offered[0].team, 2) << c.type;
        EXPECT_EQ(offered[0].refs, c.refs) << c.type;
        EXPECT_EQ(offered[0].kind, c.kind) << c.type;
    }
    // The same events with one value off find no story.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StoryEventDispatch(InjuryEvent{2, p, Position::QB, 85, true, 7, 5}), DbResult::Ok);
    ASSERT_EQ(StoryEventDispatch(ContractEvent{2, p, 4, 3001, Position::QB, 6, true, 85}), DbResult::Ok);
    ASSERT_EQ(StoryEventDispatch(ClinchEvent{2, 2, 12, 4, 1}), DbResult::Ok);
    EXPECT_TRUE(Candidates().empty());
}

TEST_F(StoryEvents, AWithoutPeriodIsToldAndNothingIsOffered)
{
    // The definition takes any values in the early season, so only the missing period can keep the
    // story back. Without the MOIN row no period is found, and the dispatch reports it instead of
    // returning Ok.
    Load({Exactly(100, 2, 0, {-1, -1, -1, -1})});
    ASSERT_EQ(DbExec("delete from MOIN"_q), DbResult::Ok);
    EXPECT_NE(StoryEventDispatch(ReleaseEvent{2, kPlayer, 85, true}), DbResult::Ok);
    EXPECT_TRUE(Candidates().empty());
}

TEST_F(StoryEvents, ANewerMoveOfTheSameSkivorReplacesTheOlderAndAWithdrawnTagIsTakenBack)
{
    // 80 and 81 have equal priority, so the replacement that follows can't come from a stronger
    // story. It rests on the kind, which holds the skivor's number: the same number replaces,
    // another one has to be stronger.
    Load(
        {Exactly(80, 8, 0, {3, -1, -1, -1}), Exactly(81, 8, 0, {4, -1, -1, -1}), Exactly(90, 25, 1, {-1, -1, -1, -1})});
    ASSERT_EQ(StaffNewsPost(2, 55, 3, true), DbResult::Ok);
    ASSERT_EQ(StaffNewsPost(2, 55, 4, true), DbResult::Ok);
    int32_t story = 0;
    ASSERT_EQ(DbExec("select stEI into ? from stNL where stNI = 0"_q, &story), DbResult::Ok);
    EXPECT_EQ(story, 81);
    // Another skivor's move of equal priority does not take the place.
    ASSERT_EQ(StaffNewsPost(2, 56, 3, true), DbResult::Ok);
    ASSERT_EQ(DbExec("select stEI into ? from stNL where stNI = 0"_q, &story), DbResult::Ok);
    EXPECT_EQ(story, 81);
    // His move to another team replaces the story of the first one: the news tells of the team he went to last.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StaffNewsPost(2, 55, 3, true), DbResult::Ok);
    ASSERT_EQ(StaffNewsPost(3, 55, 3, true), DbResult::Ok);
    int32_t team = 0;
    ASSERT_EQ(DbExec("select TGID into ? from stNL where stKD = ?"_q, &team, 55), DbResult::Ok);
    EXPECT_EQ(team, 3);
    // Without news the move is not told at all.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOPT set MOEN = 0"_q), DbResult::Ok);
    ASSERT_EQ(StaffNewsPost(2, 55, 3, true), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(0));

    // MOEN is still 0 here, yet the story is offered: the switch is heeded by StaffNewsPost, not
    // by the dispatch.
    ASSERT_EQ(StoryEventDispatch(FranchiseTagEvent{2, kPlayer, Position::QB, 85, true, true}), DbResult::Ok);
    EXPECT_FALSE(StoryListIsEmpty(1));
    // The last flag false withdraws a tag, and the player's number decides which: for kPlayer + 1
    // the story stays, for kPlayer it goes.
    ASSERT_EQ(StoryEventDispatch(FranchiseTagEvent{2, kPlayer + 1, Position::QB, 85, true, false}), DbResult::Ok);
    EXPECT_FALSE(StoryListIsEmpty(1));
    ASSERT_EQ(StoryEventDispatch(FranchiseTagEvent{2, kPlayer, Position::QB, 85, true, false}), DbResult::Ok);
    EXPECT_TRUE(StoryListIsEmpty(1));
}

TEST_F(StoryEvents, ASigningFromALaterRivalAlsoTellsOfTheRivalry)
{
    // The signing goes to list 0 and takes any values. The rivalry goes to list 1 and asks for 85,
    // the player's rating, and 80, the TROV given to team 1 next.
    Load({Exactly(220, 22, 0, {-1, -1, -1, -1}), Exactly(30, 3, 1, {85, 3, -1, 80})});
    ASSERT_EQ(DbExec("update TEAM set TROV = 80 where TGID = 1"_q), DbResult::Ok);
    const SigningEvent signing{2, 1, kPlayer, Position::QB, 85, 6, true, 3, 2500};
    struct Case {
        std::array<TeamId, 3> rivals;
        bool rivalry;
    };
    constexpr Case kCases[] = {
        {{1, 1023, 1023}, false},  // the oldest rival is told by the signing alone
        {{1023, 1023, 1}, true},
        {{1023, 1023, 1023}, false},
    };
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TRV1 = ?, TRV2 = ?, TRV3 = ? where TGID = 2"_q, c.rivals[0], c.rivals[1],
                         c.rivals[2]),
                  DbResult::Ok);
        ASSERT_EQ(StoryEventDispatch(signing), DbResult::Ok);
        const std::vector<Offered> offered = Candidates();
        ASSERT_EQ(offered.size(), c.rivalry ? 2u : 1u) << c.rivals[0];
        EXPECT_EQ(offered[0].type, 22);
        if (c.rivalry) {
            EXPECT_EQ(offered[1].type, 3);
            EXPECT_EQ(offered[1].refs, (std::array<int32_t, 3>{kPlayer, 1, -1}));
        }
    }
    // A player re-signed by his own team is no signing story.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(StoryEventDispatch(SigningEvent{2, 2, kPlayer, Position::QB, 85, 6, true, 3, 2500}), DbResult::Ok);
    EXPECT_TRUE(Candidates().empty());
}

TEST_F(StoryEvents, APickIsToldWithTheBestStarterOfHisRosterPosition)
{
    Load({Exactly(70, 7, 0, {0, 5, 1, -1})});
    constexpr PlayerId kRookie = 950;
    // The 4 counts picks from 0: the definition and the last reference both have 5.
    const DraftPickEvent pick{2, kRookie, Position::LT, RosterPosition::T, 0, 4};
    ASSERT_EQ(StoryEventDispatch(pick), DbResult::Ok);
    EXPECT_TRUE(Candidates().empty()) << "no tackle starts for team 2";
    // Two starting tackles, left and right, and a better-rated tackle on the bench.
    for (const auto& [player, position, importance, starter] :
         {std::tuple{960, Position::LT, 40, 1}, {961, Position::RT, 70, 1}, {962, Position::LT, 90, 0}})
        ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = 2, PPOS = ?, PIMP = ?, PICN = ?"_q, player, position,
                         importance, starter),
                  DbResult::Ok);
    // The event asks for the roster position T, so left and right tackles both count. 961 with 70
    // beats 960 with 40; 962 has 90 but doesn't start, as PICN is 0.
    ASSERT_EQ(StoryEventDispatch(pick), DbResult::Ok);
    const std::vector<Offered> offered = Candidates();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].refs, (std::array<int32_t, 3>{kRookie, 961, 5}));
}

TEST_F(StoryEvents, AwardStoriesTellTheWeeksPlayersAndInThePlayoffsTheSeasonsWinners)
{
    // The first parameter tells the week's awards, 0, from the season's, 2; the third is the
    // conference, or 2 for the whole league. Each pair goes to lists 0 and 1, so both of its
    // stories can be held at once.
    Load({
        Exactly(130, 13, 0, {0, -1, 0, -1}),  // offence, of conference 0
        Exactly(131, 13, 1, {0, -1, 2, -1}),  // the league's own of the offence
        Exactly(132, 13, 0, {2, 1, 2, -1}),   // offensive player of the year
        Exactly(133, 13, 1, {2, 13, 2, -1}),  // skivor of the year
    });
    // 902 has the best score of award 0 but is of conference 1, so he can't fill the story of
    // conference 0. 903 holds another award.
    for (const auto& [player, team, award, conference, score] :
         {std::tuple{901, 1, 0, 0, 30}, {902, 2, 0, 1, 40}, {903, 2, 1, 1, 20}})
        ASSERT_EQ(DbExec("insert into AWPL set SEWN = 2, PGID = ?, TGID = ?, PAat = ?, CGID = ?, PAas = ?"_q, player,
                         team, award, conference, score),
                  DbResult::Ok);
    ASSERT_EQ(StoryMakeAwards(WeekType::Regular, 2, Phase::Season, kEarly), DbResult::Ok);
    const std::vector<Offered> weekly = Candidates();
    ASSERT_EQ(weekly.size(), 2u);
    EXPECT_EQ(weekly[0].refs[0], 901);  // the only one of conference 0
    EXPECT_EQ(weekly[1].refs[0], 902);  // the best of the week, first of the league's own stories

    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 4"_q), DbResult::Ok);
    // The winner of the whole league is stored with CGID 3. The row of 901 is a conference's and
    // must not be picked for the story of the league's own.
    ASSERT_EQ(DbExec("insert into AYPL set SEYR = 4, PGID = ?, PAat = 1, CGID = 3"_q, kPlayer), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into AYPL set SEYR = 4, PGID = 901, PAat = 1, CGID = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 4, sacm = 310, saya = 4100"_q, kPlayer), DbResult::Ok);
    SkivorId skivor = 0;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 1 and COPS = 0"_q, &skivor), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 13, TSLO = 4 where TGID = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OWCA set CCID = ?, CAWD = 0, CACT = 1, SEYR = 4"_q, skivor), DbResult::Ok);
    // Wild card week brings the season's winners, not a week's. The period passed is still the
    // early season, as the definitions made by Exactly run in no other.
    ASSERT_EQ(StoryMakeAwards(WeekType::WildCard, 0, Phase::Season, LeaguePeriod::EarlySeason), DbResult::Ok);
    const std::vector<Offered> season = Candidates();
    ASSERT_EQ(season.size(), 2u);
    EXPECT_EQ(season[0].team, 2);
    EXPECT_EQ(season[0].refs, (std::array<int32_t, 3>{kPlayer, 310, 4100}));  // a passer's completions and yards
    EXPECT_EQ(season[1].team, 1);
    EXPECT_EQ(season[1].refs, (std::array<int32_t, 3>{skivor, 13, 4}));
    // Outside the season's weeks there are no award stories.
    ASSERT_EQ(DbExec("delete from stNL"_q), DbResult::Ok);
    // The winners of week 2 are still in AWPL, so it is the week's type that holds them back.
    ASSERT_EQ(StoryMakeAwards(WeekType::Preseason, 2, Phase::Season, kEarly), DbResult::Ok);
    EXPECT_TRUE(Candidates().empty());
}

}  // namespace
}  // namespace franchise
