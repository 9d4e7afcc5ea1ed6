// The development channels, the accumulator's rules and rounding, and the points that a practice moves on the
// starter league.
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/players/positions.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace franchise {
namespace {

// Follows the development model from a game's statistics to the points a practice moves. A channel
// turns a player's or a team's statistics into one number, a rule turns that number into a
// contribution, weights spread it over the attributes' sums, and each sum is cut down to a small
// step in points. The first tests check these stages one by one on values built in memory. The
// later ones insert statistics rows into the fixture's league, run the cache load or a whole
// practice, and read the result back.
constexpr int32_t kNoValue = -32768;

// Flattens the optional result so that a case table can hold a number and a missing value in one
// column. kNoValue works as the mark because no case expects it as a real result. Leaving out the
// game asks as a practice does.
int32_t Channel(int32_t channel, const DevStats& player, const DevTeamGameRecord* game = nullptr,
                MatchSide side = MatchSide::Home)
{
    return DevPlayerChannel(channel, player, game, side).value_or(kNoValue);
}

TEST(DevChannelTest, PlayerChannelsDivideTruncatingAndSkipWhatTheyLack)
{
    struct Case {
        int32_t channel;
        DevStats stats;
        int32_t value;
    };
    // Quotients truncate toward zero: 100 x 7 / 9 gives 77, 45 / 10 gives 4, and -3 / 2 gives -1,
    // not -2. Channels 31 and 35 give differences, 5 - 2 = 3 and 3 - 4 = -1. A zero divisor means
    // no value, so the player is not judged on what he did not try, and channel 35 likewise has
    // none when gkem is 0. Numbers outside the channels, here -1 and 84, also give no value.
    const Case cases[] = {
        {1, {{"gaa1"_cc, 9}, {"gac1"_cc, 7}}, 77},
        {1, {{"gaa1"_cc, 0}, {"gac1"_cc, 7}}, kNoValue},
        {18, {{"guya"_cc, 45}, {"guat"_cc, 10}}, 4},
        {18, {{"guya"_cc, -3}, {"guat"_cc, 2}}, -1},
        {35, {{"gkem"_cc, 3}, {"gkea"_cc, 4}}, -1},
        {35, {{"gkem"_cc, 0}, {"gkea"_cc, 4}}, kNoValue},
        {31, {{"gkaa"_cc, 5}, {"gkma"_cc, 2}}, 3},
        {0, {{"gaya"_cc, 212}}, 212},
        {60, {{"gaya"_cc, 212}}, kNoValue},  // no defensive row
        {60, {{"gdpd"_cc, 2}}, 2},
        {70, {{"grky"_cc, 95}, {"grka"_cc, 4}}, 23},
        {8, {{"gaat"_cc, 0}}, kNoValue},
        {-1, {{"gaya"_cc, 212}}, kNoValue},
        {84, {{"gaya"_cc, 212}}, kNoValue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Channel(c.channel, c.stats), c.value) << c.channel;
}

TEST(DevStatsTest, AMergeOfSortedFieldsGivesWhatLookUpsOneAfterTheOtherGive)
{
    using Entries = std::vector<DevStats::Entry>;
    struct Case {
        Entries held;
        Entries merged;  ///< in the order of their codes
    };
    // The cases cover an empty holder, new fields that have to go between and around those held, a
    // field present on both sides, and an empty block.
    const Case cases[] = {
        {{}, {{"gaa1"_cc, 1}, {"gaya"_cc, 2}}},
        {{{"gdpd"_cc, 5}, {"RPPS"_cc, 6}}, {{"gaa1"_cc, 1}, {"gaya"_cc, 2}, {"gzzz"_cc, 3}}},
        {{{"gaa1"_cc, 5}, {"gcya"_cc, 6}}, {{"gaa1"_cc, 1}, {"gbbb"_cc, 2}}},  // one field he has already
        {{{"gaa1"_cc, 5}}, {}},
    };
    for (const Case& c : cases) {
        // Both start with the same fields. One then takes the block in a single merge and the
        // other takes it field by field, which makes the second the reference for the first.
        DevStats merged;
        DevStats looked;
        for (const auto& [field, value] : c.held) {
            merged[field] = value;
            looked[field] = value;
        }
        // The block must already be in the order of its codes. On a shared field the merged value
        // wins, as an assignment would: gaa1 goes from 5 to 1.
        merged.Merge(c.merged);
        for (const auto& [field, value] : c.merged)
            looked[field] = value;
        // A look-up searches by halves: a block out of the order of its codes loses fields to it.
        for (const Entries* entries : {&c.held, &c.merged}) {
            // The held fields are looked up again as well, since a merge that put the new ones in
            // the wrong place could hide the old ones.
            for (const auto& [field, value] : *entries) {
                // Stops the test before the end iterator would be dereferenced.
                ASSERT_NE(merged.find(field), merged.end());
                EXPECT_EQ(merged.find(field)->second, looked.find(field)->second);
            }
        }
    }
}

// A 24 to 17 win for side 0, the home side. Its tsra is 0 to give a quotient a zero divisor, while
// the away side's 96 and 24 divide evenly. The two sides differ in every figure, so a channel that
// reads the wrong side shows.
DevTeamGameRecord HomeWin()
{
    DevTeamGameRecord game;
    game.sides[0] = {1, 24, 80, 75, {{"ts1d"_cc, 21}, {"tsor"_cc, 130}, {"tsra"_cc, 0}}};
    game.sides[1] = {2, 17, 70, 72, {{"ts1d"_cc, 15}, {"tsor"_cc, 96}, {"tsra"_cc, 24}}};
    return game;
}

TEST(DevChannelTest, TeamChannelsReadTheOwnSideOrTheOpponent)
{
    const DevTeamGameRecord game = HomeWin();
    // The results are dereferenced unchecked, so these channels must have a value for either side.
    // Channel 46 is 1 for the winner, 47 is 1 for the loser, and 48 is 0 for both in this game.
    const std::array<int32_t, 3> homeResult{*DevTeamChannel(46, game, MatchSide::Home),
                                            *DevTeamChannel(47, game, MatchSide::Home),
                                            *DevTeamChannel(48, game, MatchSide::Home)};
    const std::array<int32_t, 3> awayResult{*DevTeamChannel(46, game, MatchSide::Away),
                                            *DevTeamChannel(47, game, MatchSide::Away),
                                            *DevTeamChannel(48, game, MatchSide::Away)};
    EXPECT_EQ(homeResult, (std::array<int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(awayResult, (std::array<int32_t, 3>{0, 1, 0}));
    // A team channel differs here from a player's, which has no value when its divisor is 0.
    EXPECT_EQ(DevTeamChannel(2, game, MatchSide::Home), 0);  // no rushes: 0, not a division by zero
    // The away side's own 96 / 24.
    EXPECT_EQ(DevTeamChannel(2, game, MatchSide::Away), 4);
    // The same quotient as above, but read from the opponent: the home side's own figures would
    // give 0.
    EXPECT_EQ(DevTeamChannel(24, game, MatchSide::Home), 4);
    EXPECT_EQ(DevTeamChannel(52, game, MatchSide::Home), std::nullopt);

    // A player's team channels need the game: a practice has none.
    const DevStats passer{{"gaya"_cc, 212}};
    // Channel 57 reads the player's own side, 17 for the away team, and 83 the opponent's 24.
    // Channel 79 also reads the opponent: the home player gets the away side's 15, not his own 21.
    EXPECT_EQ(Channel(57, passer, &game, MatchSide::Away), 17);
    EXPECT_EQ(Channel(83, passer, &game, MatchSide::Away), 24);
    EXPECT_EQ(Channel(79, passer, &game, MatchSide::Home), 15);
    EXPECT_EQ(Channel(54, passer, &game, MatchSide::Home), kNoValue);
    EXPECT_EQ(Channel(57, passer), kNoValue);
}

// Builds a rule that weighs only the first entry of its points. The sums test relies on the other
// weights being 0, as it expects the second sum to stay untouched.
PlayerProgression Rule(int32_t low, int32_t high, int32_t lowPoints, int32_t highPoints, int8_t weight)
{
    PlayerProgression rule{{low, high, lowPoints, highPoints}};
    rule.points[0] = weight;
    return rule;
}

TEST(DevAccumTest, ContributionFollowsTheLineBetweenTheRulesEnds)
{
    // Between the ends the slope 0.3 is truncated in single precision, which leaves 50 a hair above 5.
    const ProgressionRange range{0, 100, -10, 20};
    // The slope is (20 + 10) / 100 = 0.3, so 75 gives -10 + 22.5 = 12.5. Values beyond either end
    // are held there: 150 counts as 100 and -3 as 0.
    const std::pair<int32_t, float> cases[] = {{50, 5}, {150, 20}, {-3, -10}, {0, -10}, {100, 20}, {75, 12.5}};
    // The comparison allows a few units in the last place, which covers the tiny excess at 50.
    for (const auto& [value, contribution] : cases)
        EXPECT_FLOAT_EQ(static_cast<float>(DevRuleContribution(range, value)), contribution) << value;
}

TEST(DevAccumTest, SumsTruncateEachProductAndStayWithinASignedByte)
{
    struct Case {
        PlayerProgression rule;
        int32_t value;
        int32_t before;
        PracticeIntensity intensity;
        int32_t after;
    };
    // The contribution is multiplied by the weight, and by 1.5 in an intense practice, and only
    // then truncated toward zero: 2.5 x 1.5 = 3.75 adds 3, while truncating first would add 2. The
    // sum is then held to a signed byte instead of wrapping: 125 + 15 stops at 127, and -100 - 150
    // at -128. A rule whose ends are equal has no slope and is skipped, even when the value lies
    // exactly on it.
    const Case cases[] = {
        {Rule(0, 100, -10, 20, 3), 50, 125, PracticeIntensity::Light, 127},
        {Rule(0, 100, -10, 20, -30), 50, -100, PracticeIntensity::Light, -128},
        {Rule(0, 100, 0, 5, 1), 50, 0, PracticeIntensity::Light, 2},    // 2.5
        {Rule(0, 100, 0, 5, -1), 50, 0, PracticeIntensity::Light, -2},  // -2.5
        {Rule(0, 100, 0, 5, 1), 50, 0, PracticeIntensity::Intense, 3},  // 3.75
        {Rule(0, 100, -10, 20, 2), 150, 0, PracticeIntensity::Intense, 60},
        {Rule(7, 7, -10, 20, 3), 50, 11, PracticeIntensity::Light, 11},  // a rule without a range adds nothing
        {Rule(7, 7, -10, 20, 3), 7, 11, PracticeIntensity::Intense, 11},
    };
    for (const Case& c : cases) {
        DevAccum accum{};
        accum[0] = c.before;
        DevRuleApply(accum, c.rule, c.value, c.intensity);
        EXPECT_EQ(accum[0], c.after) << c.value << " " << c.before;
        EXPECT_EQ(accum[1], 0);
    }
}

TEST(DevAccumTest, PracticeStepIsFourPercentInSinglePrecisionAtMostFour)
{
    // Truncation in single precision decides the exact multiples: 100 gives 3 and 25 gives 0,
    // where exact arithmetic would give 4 and 1. One more is enough to reach the step, so 101
    // gives 4 and 26 gives 1. The limit of 4 works both ways: 127 would be 5.08 and -128 would be
    // -5.12.
    const std::pair<int32_t, int32_t> cases[] = {{101, 4},   {100, 3}, {26, 1},    {25, 0}, {-26, -1},
                                                 {-101, -4}, {127, 4}, {-128, -4}, {0, 0},  {51, 2}};
    for (const auto& [sum, step] : cases)
        EXPECT_EQ(DevPracticeStep(sum), step) << sum;
}

TEST(DevAccumTest, TiersByTheTopOfTheScoutedRange)
{
    // A lower number is a better tier. The tiers begin at 90, 82, 76, 70 and 60, and each boundary
    // is tested from both sides.
    const std::pair<int32_t, int32_t> cases[] = {{99, 0}, {90, 0}, {89, 1}, {82, 1}, {81, 2}, {76, 2},
                                                 {75, 3}, {70, 3}, {69, 4}, {60, 4}, {59, 5}, {0, 5}};
    for (const auto& [top, tier] : cases)
        EXPECT_EQ(DevTier(top), tier) << top;
}

class DevStatCacheTest : public test::FranchiseTest {};

// A failed insert returns only from this helper. The test is marked as failed, but its body runs
// on.
void InsertStats(FourCc table, PlayerId player, std::initializer_list<DbValueEntry> values)
{
    DbValueList row{{"PGID"_cc, player}};
    for (const DbValueEntry& value : values)
        row.Add(value.field, value.value);
    ASSERT_EQ(DbInsertRow(table, row), DbResult::Ok);
}

TEST_F(DevStatCacheTest, OneRecordForEachPlayerHoweverManyTablesAndPlayers)
{
    constexpr PlayerId kPasser = 3;
    InsertStats("PGOF"_cc, kPasser, {{"gaya"_cc, 212}});
    InsertStats("PGDE"_cc, kPasser, {{"gdpd"_cc, 1}});
    InsertStats("PGKP"_cc, kPasser, {{"grka"_cc, 2}, {"grky"_cc, 41}});
    // More players than the two teams of a game hold: every one keeps his statistics.
    constexpr int32_t kManyPlayers = 130;
    // Each player's statistic is his own id, so a record handed to the wrong player would show in
    // the last check.
    for (PlayerId player = 100; player < 100 + kManyPlayers; ++player)
        InsertStats("PGOL"_cc, player, {{"gopa"_cc, player}});

    DevStatCache cache;
    ASSERT_EQ(DevStatCacheLoad(cache), DbResult::Ok);
    // The passer's rows in three tables make one record, hence 130 + 1. The exact count also needs
    // the league to start without statistics of its own.
    EXPECT_EQ(cache.size(), static_cast<size_t>(kManyPlayers + 1));
    const DevStats& passer = cache.at(kPasser);
    // One channel from each of the three tables, which shows that the later loads added to his
    // record and did not replace it. The last one is 41 / 2 = 20.
    EXPECT_EQ(Channel(0, passer), 212);
    EXPECT_EQ(Channel(60, passer), 1);
    EXPECT_EQ(Channel(70, passer), 20);
    EXPECT_EQ(Channel(25, passer), kNoValue);
    // The player loaded with the highest id, 229, where a limit on the number of records would
    // show first.
    EXPECT_EQ(Channel(25, cache.at(100 + kManyPlayers - 1)), 100 + kManyPlayers - 1);
}

// The columns count from 1 with two digits while the index counts from 0: index 8 gives PP09 and
// index 9 gives PP10. The code must come to exactly four characters, because the parsed result is
// used unchecked.
FourCc PointsOf(Attribute attribute)
{
    const std::string code = "PP" + std::string(InfoOf(attribute).developmentIndex < 9 ? "0" : "") +
                             std::to_string(InfoOf(attribute).developmentIndex + 1);
    return *core::ParseFourCc(code);
}

struct Quarterback {
    PlayerId id = 0;
    TeamId team = kNoTeam;
};

class DevPracticeTest : public test::FranchiseTest {
protected:
    /// Two quarterbacks of one team and one of another, everybody with neutral points.
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        DbValueList neutral;
        for (const Attribute attribute : kDevelopmentOrder)
            neutral.Add(PointsOf(attribute), kDevPointsNeutral);
        // The empty condition matches every player. From here on, points that are not neutral can
        // only come from the practice under test.
        ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), {}, neutral), DbResult::Ok);

        PlayerId player = 0;
        TeamId team = kNoTeam;
        // The order by team matters: it makes the first row's team the one that supplies the first
        // two players. The bound decides which teams count and leaves out players whose team is
        // kNoTeam.
        DbScan rows("select PGID into ?, TGID into ? from PLAY where PPOS = ? and TGID < ? order by TGID, PGID"_q,
                    &player, &team, static_cast<int32_t>(Position::QB), kNoTeam);
        while (rows.Next()) {
            // An id of 0 means not found yet. Once all three are set, the remaining rows change
            // nothing.
            if (first == 0) {
                first = player;
                firstTeam = team;
            } else if (second == 0 && team == firstTeam) {
                second = player;
            } else if (other == 0 && team != firstTeam) {
                other = player;
            }
        }
        ASSERT_NE(second, 0);
        ASSERT_NE(other, 0);
    }

    /// How far each attribute's points have moved from neutral.
    static std::map<Attribute, int32_t> Moved(PlayerId player)
    {
        // Attributes still at neutral are left out, so an empty map means that nothing moved, and
        // comparing whole maps also catches an attribute that moved unexpectedly.
        std::map<Attribute, int32_t> moved;
        for (const Attribute attribute : kDevelopmentOrder) {
            const std::optional<int32_t> points =
                DbSelectOneValue(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, PointsOf(attribute));
            // A value that cannot be read fails the test here; otherwise it would pass for an
            // attribute that did not move.
            EXPECT_TRUE(points.has_value());
            if (points && *points != kDevPointsNeutral)
                moved[attribute] = *points - kDevPointsNeutral;
        }
        return moved;
    }

    /// 350 yards, 8 of 10 short passes, no interception, no fumble.
    static void GoodGame(PlayerId player)
    {
        InsertStats("PGOF"_cc, player, {{"gaya"_cc, 350}, {"gaa1"_cc, 10}, {"gac1"_cc, 8}});
    }

    PlayerId first = 0;
    TeamId firstTeam = kNoTeam;
    PlayerId second = 0;
    PlayerId other = 0;
};

// By the starter rules of the passing drill: passing yards at the top (12 x mid and deep accuracy 2, throw power 1,
// awareness 1), 80% short completions (10 x short accuracy 3, poise 1), no interception (6 x awareness 2, poise 2),
// no fumble (4 x carrying 3). Light: short accuracy's 30 is the only sum of 25 or more. Intense, each half as much
// again: mid and deep accuracy 36, awareness 36, short accuracy 45, poise 33 reach a point; throw power 18 and
// carrying 18 do not.
TEST_F(DevPracticeTest, AGoodPracticeRaisesThePointsItsRulesReward)
{
    GoodGame(first);
    // The other team's quarterback gets the same good game, so only his team can explain why his
    // points stay put.
    GoodGame(other);
    constexpr PracticeKind kPassing{0};
    ASSERT_EQ(DevPracticePoints(firstTeam, kPassing, PracticeIntensity::Light), DbResult::Ok);
    EXPECT_EQ(Moved(first), (std::map<Attribute, int32_t>{{Attribute::ShortAccuracy, 1}}));
    EXPECT_TRUE(Moved(second).empty());  // no statistics
    EXPECT_TRUE(Moved(other).empty());   // another team

    ASSERT_EQ(DevPracticePoints(firstTeam, kPassing, PracticeIntensity::Intense), DbResult::Ok);
    // The points add up over both practices, but the sums start afresh. Short accuracy gains 1
    // from 30 x 0.04 = 1.2 and 1 from 45 x 0.04 = 1.8. Mid accuracy gets nothing from 24 and 1
    // from 36; had the 24 been carried over, 60 would have given 2. The statistics stay in place,
    // so the second practice reads the same ones.
    EXPECT_EQ(Moved(first), (std::map<Attribute, int32_t>{{Attribute::ShortAccuracy, 2},
                                                          {Attribute::MidAccuracy, 1},
                                                          {Attribute::DeepAccuracy, 1},
                                                          {Attribute::Awareness, 1},
                                                          {Attribute::Poise, 1}}));
}

// 100 yards (-8), 4 of 10 short (-10), three interceptions (-12): awareness -8 - 24 and poise -10 - 24 lose a point,
// short accuracy's -30 too; mid and deep accuracy's -16 do not.
TEST_F(DevPracticeTest, APoorPracticeLowersThemAndKindFiveDoesNothing)
{
    InsertStats("PGOF"_cc, first, {{"gaya"_cc, 100}, {"gaa1"_cc, 10}, {"gac1"_cc, 4}, {"gain"_cc, 3}});
    // Run first and with Intense, so that both a moved point and a changed intensity would show.
    // No practice with an effect has run in this test yet, so the Light found below is also the
    // value a test must start with.
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind::WithoutEffect, PracticeIntensity::Intense), DbResult::Ok);
    EXPECT_TRUE(Moved(first).empty());
    // Kind five leaves the intensity of the practice before it, which later channels, the games' too, count with.
    EXPECT_EQ(DevPracticeIntensityLatest(), PracticeIntensity::Light);
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind{0}, PracticeIntensity::Light), DbResult::Ok);
    // The steps truncate toward zero here too: -34 x 0.04 = -1.36 and -30 x 0.04 = -1.2 each cost
    // one point, while -16 x 0.04 = -0.64 costs none.
    EXPECT_EQ(Moved(first), (std::map<Attribute, int32_t>{
                                {Attribute::ShortAccuracy, -1}, {Attribute::Awareness, -1}, {Attribute::Poise, -1}}));
}

TEST_F(DevPracticeTest, ThePracticesIntensityLastsUntilTheNextPracticeWithAnEffect)
{
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind{0}, PracticeIntensity::Intense), DbResult::Ok);
    // Light is passed on purpose: if this practice recorded its intensity, the next check would
    // find Light in place of Intense.
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind::WithoutEffect, PracticeIntensity::Light), DbResult::Ok);
    EXPECT_EQ(DevPracticeIntensityLatest(), PracticeIntensity::Intense);
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind{0}, PracticeIntensity::Light), DbResult::Ok);
    EXPECT_EQ(DevPracticeIntensityLatest(), PracticeIntensity::Light);
}

TEST_F(DevPracticeTest, PointsStopAtTheEndsOfTheirRange)
{
    // All ten short passes are complete, so short accuracy is due a gain, and only the limit can
    // keep it where it is.
    InsertStats("PGOF"_cc, first, {{"gaya"_cc, 350}, {"gaa1"_cc, 10}, {"gac1"_cc, 10}});
    ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == first,
                       {{PointsOf(Attribute::ShortAccuracy), kDevPointsHighest}}),
              DbResult::Ok);
    // The gain beyond the top is dropped without an error, and the practice still reports Ok.
    ASSERT_EQ(DevPracticePoints(firstTeam, PracticeKind{0}, PracticeIntensity::Intense), DbResult::Ok);
    EXPECT_EQ(DbSelectOneValue(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == first, PointsOf(Attribute::ShortAccuracy)),
              kDevPointsHighest);
}

}  // namespace
}  // namespace franchise
