// The statistics lists and the players' tables of the reports: who is listed, in which order, and the worked-out
// columns against figures reckoned here by hand and by the public passer rating formula.
#include "franchise/data/position_ids.h"
#include "franchise/records/reports/report_blocks.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/records/stats/stat_queries.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace franchise {
namespace {

/// The passer rating as the league publishes it, each part held between 0 and 2.375.
double PublicRating(double attempts, double yards, double completions, double touchdowns, double interceptions)
{
    // Each part is clamped before the sum, so one very good figure can't make up for more than its
    // share. Four parts at 2.375 add up to 9.5, and 9.5 / 6 * 100 is the highest rating, 158.3.
    const auto part = [](double v) { return std::clamp(v, 0.0, 2.375); };
    // For 20 of 30 passes, 240 yards, 2 touchdowns and 1 interception the parts are 1.833, 1.25,
    // 1.333 and 1.542, which gives 99.3. The attempts must not be zero; the caller rates just the
    // listed passers, and those have attempts.
    const double a = part((completions / attempts - 0.3) * 5);
    const double b = part((yards / attempts - 3) * 0.25);
    const double c = part(touchdowns / attempts * 20);
    const double d = part(2.375 - interceptions / attempts * 25);
    return (a + b + c + d) / 6 * 100;
}

class StatLists : public testing::Test {
protected:
    void SetUp() override
    {
        league.AddTeam({1, 80, 1});
        league.AddTeam({2, 80, 2});
        // Emptied so that a list can hold nothing but the lines a test inserts itself.
        for (const FourCc table : {"PGOF"_cc, "PSOF"_cc, "PSNG"_cc, "BOFF"_cc, "TSSE"_cc})
            ASSERT_EQ(DbDelete(table, {}), DbResult::Ok);
    }
    /// A player of team 1 at that position, by his rank among them.
    static PlayerId Player(Position position, int32_t rank = 0)
    {
        // Ordered by player id, so rank 0 is the lowest id at the position and the same call gives
        // the same player throughout a test, as long as he stays on team 1.
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = 1 and PPOS = ? order by PGID asc"_q, &player, position);
        while (rows.Next())
            players.push_back(player);
        EXPECT_GT(players.size(), static_cast<size_t>(rank));
        // A rank beyond the players has been reported by the check above, and at() then throws
        // instead of reading past the end.
        return players.at(static_cast<size_t>(rank));
    }
    /// The listed players with one column of each, in list order.
    static std::vector<std::pair<PlayerId, int32_t>> Listed(StatListing& listing, FourCc column)
    {
        // This reads the listing's scan to its end, so a listing is passed here once and not read
        // again.
        std::vector<std::pair<PlayerId, int32_t>> rows;
        while (listing.Rows().Next())
            rows.emplace_back(listing.Rows().Int("PGID"_cc), listing.Rows().Int(column));
        EXPECT_EQ(listing.Rows().Result(), DbResult::Ok);
        return rows;
    }

    test::SimLeague league;
    // The column is named with its table because the lists join PLAY to the statistics.
    const DbCond team1 = DbCol("PLAY"_cc, "TGID"_cc) == 1;
};

TEST_F(StatLists, PassersAreRatedByThePublicFormulaAndThoseWithoutAttemptsLeftOut)
{
    struct Line {
        int32_t attempts, completions, yards, touchdowns, interceptions;
    };
    // Keyed by player so that each listed row can be checked against its own figures; a listed
    // player who is not in here makes at() throw.
    const std::map<PlayerId, Line> lines{
        {Player(Position::QB, 0), {30, 20, 240, 2, 1}},
        {Player(Position::QB, 1), {20, 20, 400, 5, 0}},  // as good as it gets: 158.3
        {Player(Position::HB, 0), {1, 0, 0, 0, 1}},      // the worst: 0
        {Player(Position::WR, 0), {0, 0, 0, 0, 0}},
    };
    // The lines go in by player id, which puts the 99.3 passer before the 158.3 one, so the
    // expected order can't come from the order of insertion.
    for (const auto& [player, l] : lines)
        ASSERT_EQ(DbExec("insert into PGOF set PGID = ?, gaat = ?, gacm = ?, gaya = ?, gatd = ?, gain = ?"_q, player,
                         l.attempts, l.completions, l.yards, l.touchdowns, l.interceptions),
                  DbResult::Ok);
    StatListing listing;
    ASSERT_EQ(StatQueryGame(StatCategory::Passing, {team1, "pcpr"_cc, DbDirection::Descending}, listing), DbResult::Ok);
    std::vector<PlayerId> order;
    while (listing.Rows().Next()) {
        DbScan& row = listing.Rows();
        const PlayerId player = row.Int("PGID"_cc);
        order.push_back(player);
        const Line& l = lines.at(player);
        const double rating = PublicRating(l.attempts, l.yards, l.completions, l.touchdowns, l.interceptions);
        // The column holds the rating in tenths, 993 for 99.3, and the tolerance leaves room for
        // the digits cut off.
        EXPECT_NEAR(row.Int("pcpr"_cc) / 10.0, rating, 0.1) << player;
        EXPECT_LE(row.Int("pcpr"_cc), 1583);
        // Whole-number division cuts off the rest: 20 of 30 is 66 percent, and the 240 yards
        // below, counted in tenths, give 80 for 8.0 an attempt.
        EXPECT_EQ(row.Int("pcpp"_cc), l.completions * 100 / l.attempts);
        EXPECT_EQ(row.Int("pcpt"_cc), l.yards * 10 / l.attempts);
        EXPECT_EQ(row.Int("TGID"_cc), 1);
    }
    ASSERT_EQ(listing.Rows().Result(), DbResult::Ok);
    EXPECT_EQ(order,
              (std::vector<PlayerId>{Player(Position::QB, 1), Player(Position::QB, 0), Player(Position::HB, 0)}));

    // Another team's players are not asked for; the order turns with the direction.
    StatListing ascending;
    ASSERT_EQ(StatQueryGame(StatCategory::Passing, {team1, "gaya"_cc, DbDirection::Ascending}, ascending),
              DbResult::Ok);
    // The back with one attempt and no yards comes first when the order is ascending.
    EXPECT_EQ(Listed(ascending, "gaya"_cc).front().second, 0);
    StatListing other;
    ASSERT_EQ(StatQueryGame(StatCategory::Passing, {DbCol("PLAY"_cc, "TGID"_cc) == 2, "pcpr"_cc}, other), DbResult::Ok);
    // No line was inserted for team 2, so the query succeeds with an empty list and does not fail.
    EXPECT_EQ(other.Rows().RowCount(), 0);
}

TEST_F(StatLists, ASeasonRunnerNeedsHisGamesAndIsWorkedOutPerCarryAndPerGame)
{
    const PlayerId back = Player(Position::HB, 0);
    const PlayerId second = Player(Position::HB, 1);
    // The underscore keeps the name clear of the keyword. He has figures and appearances in season
    // 3 but is moved off his team below.
    const PlayerId unsigned_ = Player(Position::FB, 0);
    for (const auto& [player, yards, carries] : {std::tuple{back, 1234, 250}, {second, 300, 70}, {unsigned_, 90, 20}})
        ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 3, suya = ?, suat = ?"_q, player, yards, carries),
                  DbResult::Ok);
    // Better figures than any per-game gap could hide, but in season 2: if the year were ignored,
    // this line would show up in the list.
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 2, suya = 999, suat = 99"_q, second), DbResult::Ok);
    // The second back has no appearances this season, and is not listed; last season's line does not count.
    ASSERT_EQ(DbExec("insert into PSNG set PGID = ?, SEYR = 3, sgmp = 16"_q, back), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSNG set PGID = ?, SEYR = 2, sgmp = 16"_q, second), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSNG set PGID = ?, SEYR = 3, sgmp = 4"_q, unsigned_), DbResult::Ok);
    // Done after all the lookups, because Player searches team 1 alone.
    ASSERT_EQ(DbExec("update PLAY set TGID = 1015 where PGID = ?"_q, unsigned_), DbResult::Ok);

    StatListing all;
    ASSERT_EQ(StatQuerySeason(StatCategory::Rushing, {{}, "suya"_cc}, 3, StatTeamFilter::AnyPlayer, all), DbResult::Ok);
    // Both worked-out columns are in tenths and cut off, not rounded: 4.936 yards a carry becomes
    // 49 and 77.125 yards a game becomes 771.
    std::vector<std::tuple<PlayerId, int32_t, int32_t>> rows;
    while (all.Rows().Next())
        rows.emplace_back(all.Rows().Int("PGID"_cc), all.Rows().Int("pcsc"_cc), all.Rows().Int("pcsg"_cc));
    ASSERT_EQ(all.Rows().Result(), DbResult::Ok);
    // 1234 / 250 = 4.936, 1234 / 16 = 77.125; 90 / 20 = 4.5, 90 / 4 = 22.5.
    EXPECT_EQ(rows, (std::vector<std::tuple<PlayerId, int32_t, int32_t>>{{back, 49, 771}, {unsigned_, 45, 225}}));

    // A player of no team is dropped when only team players are asked for.
    StatListing teams;
    // The same request as before except for the team filter, so the missing row can be put down to
    // the filter alone.
    ASSERT_EQ(StatQuerySeason(StatCategory::Rushing, {{}, "suya"_cc}, 3, StatTeamFilter::TeamPlayersOnly, teams),
              DbResult::Ok);
    EXPECT_EQ(Listed(teams, "suya"_cc), (std::vector<std::pair<PlayerId, int32_t>>{{back, 1234}}));
}

TEST_F(StatLists, AWeeksReceiverWithDropsOnlyIsListedAndBadRequestsFail)
{
    const PlayerId receiver = Player(Position::WR, 0);
    // He has lines in weeks 5 and 6; just the first may count, so the 9 catches for 99 yards must
    // not reach the result.
    const PlayerId catcher = Player(Position::WR, 1);
    // The archive stamps its rows with the season and the week, not the week's type.
    ASSERT_EQ(DbExec("insert into BOFF set PGID = ?, SEYR = 3, SEWN = 5, gcdr = 2"_q, receiver), DbResult::Ok);
    // This row carries a week type and the one above does not, and both must be found, so the
    // query can't depend on SEWT.
    ASSERT_EQ(DbExec("insert into BOFF set PGID = ?, SEYR = 3, SEWN = 5, SEWT = 25, gcca = 4, gcya = 58, gcyc = 21"_q,
                     catcher),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into BOFF set PGID = ?, SEYR = 3, SEWN = 6, SEWT = 25, gcca = 9, gcya = 99"_q, catcher),
              DbResult::Ok);
    StatListing week;
    ASSERT_EQ(StatQueryWeek(StatCategory::Receiving, {team1, "gcya"_cc}, 3, 5, week), DbResult::Ok);
    // For the catcher 58 / 4 = 14.5 gives 145 and 21 / 4 = 5.25 gives 52. The receiver has drops
    // but no catches, and his averages come out as 0 instead of a division by zero.
    std::vector<std::tuple<PlayerId, int32_t, int32_t>> rows;
    while (week.Rows().Next())
        rows.emplace_back(week.Rows().Int("PGID"_cc), week.Rows().Int("pcra"_cc), week.Rows().Int("pcrc"_cc));
    EXPECT_EQ(rows, (std::vector<std::tuple<PlayerId, int32_t, int32_t>>{{catcher, 145, 52}, {receiver, 0, 0}}));

    StatListing unused;
    // A category without a list in that scope has a result of its own, apart from the database's
    // errors.
    EXPECT_EQ(StatQueryGame(StatCategory::None, {team1}, unused), kStatNoList);
    EXPECT_EQ(StatQueryWeek(StatCategory::Games, {team1}, 3, 5, unused), kStatNoList);
    // A column that the list does not hold can't order it.
    EXPECT_EQ(StatQueryWeek(StatCategory::Receiving, {team1, "gaya"_cc}, 3, 5, unused), DbResult::NoSuchField);
}

TEST_F(StatLists, ListsThatNeedARoutineFailWithoutItAndNoneIsMadeAfterTheShutdown)
{
    ASSERT_EQ(DbExec("insert into PGOF set PGID = ?, gaat = 10, gacm = 5, gaya = 80, guat = 4, guya = 20"_q,
                     Player(Position::QB)),
              DbResult::Ok);
    // Another owner holds the team routine's id: the team lists fail, the passer's list still works.
    StatQueryShutdown();
    ASSERT_EQ(DbRegisterUpdateCallback([](DbValueList*, int32_t) { return false; }, "TSSE"_cc), DbResult::Ok);
    StatQueryStart();
    StatListing passers;
    EXPECT_EQ(StatQueryGame(StatCategory::Passing, {team1, "pcpr"_cc}, passers), DbResult::Ok);
    EXPECT_EQ(passers.Rows().RowCount(), 1);
    StatListing teams;
    // The other owner's routine is still registered under the id, yet the team list reports that
    // it has no routine of its own.
    EXPECT_EQ(TeamStatQuerySeason({DbCol("TEAM"_cc, "TGID"_cc) <= 2, "TGID"_cc}, teams), DbResult::NoSuchCallback);
    // The shutdown gives back only what it registered.
    StatQueryShutdown();
    // PCCO is already gone, so the shutdown returned it. TSSE can still be unregistered below,
    // which shows that the test's own routine was left alone.
    EXPECT_EQ(DbUnregisterUpdateCallback("PCCO"_cc), DbResult::NoSuchCallback);
    EXPECT_EQ(DbUnregisterUpdateCallback("TSSE"_cc), DbResult::Ok);
    // Once shut down, even a list without worked-out columns has nowhere to go.
    StatListing blocking;
    EXPECT_NE(StatQueryGame(StatCategory::Blocking, {team1, "PGID"_cc}, blocking), DbResult::Ok);
    StatListing runners;
    EXPECT_NE(StatQueryGame(StatCategory::Rushing, {team1, "PGID"_cc}, runners), DbResult::Ok);
    // Starting again brings the lists back and leaves the queries running for whatever follows.
    // The quarterback's 20 yards on 4 carries give 50, that is 5.0 a carry.
    StatQueryStart();
    StatListing again;
    EXPECT_EQ(StatQueryGame(StatCategory::Rushing, {team1, "pcsc"_cc}, again), DbResult::Ok);
    EXPECT_EQ(Listed(again, "pcsc"_cc), (std::vector<std::pair<PlayerId, int32_t>>{{Player(Position::QB), 50}}));
}

TEST_F(StatLists, TeamsAreWorkedOutPerGameAndATeamWithoutGamesGetsNothing)
{
    ASSERT_EQ(DbExec("update TEAM set TSWI = 3, TSLO = 1, TSTI = 0, TSPF = 97, TSPA = 60 where TGID = 1"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 0, TSTI = 0 where TGID = 2"_q), DbResult::Ok);
    // Both teams get the same season figures, so the zeros expected for team 2 can come just from
    // its lack of games in TEAM and not from empty statistics.
    for (const TeamId team : {1, 2})
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = 1000, tspa = 130, tsor = 450, tsra = 100, tsoz = 12, "
                         "tsot = 6, tsof = 3, ts3c = 21, ts3d = 50, tsta = 7, tsga = 9, tspc = 80, tsdp = 700, "
                         "tsdy = 300"_q,
                         team),
                  DbResult::Ok);
    StatListing teams;
    ASSERT_EQ(TeamStatQuerySeason({DbCol("TEAM"_cc, "TGID"_cc) <= 2, "TGID"_cc, DbDirection::Ascending}, teams),
              DbResult::Ok);
    // Traced for team 1, with rests cut off: 1000 * 10 / 130 = 76, 450 * 10 / 100 = 45, (6 + 3) *
    // 100 / 12 = 75, 97 * 10 / 4 = 242, 7 - 9 = -2 and 80 * 100 / 130 = 61.
    std::map<TeamId, std::map<FourCc, int32_t>> figures;
    constexpr std::array kComputed{"TCpa"_cc, "TCra"_cc, "TCrz"_cc, "TCtd"_cc, "TCpg"_cc,
                                   "TCpo"_cc, "TCto"_cc, "TCya"_cc, "TCpp"_cc};
    while (teams.Rows().Next())
        for (const FourCc code : kComputed)
            figures[teams.Rows().Int("TGID"_cc)][code] = teams.Rows().Int(code);
    ASSERT_EQ(teams.Rows().Result(), DbResult::Ok);
    // 1000 / 130 = 7.69, 4.5 a run, 9 of 12 red-zone trips, 21 of 50 third downs, 97 and 60 points in four games.
    EXPECT_EQ(figures[1], (std::map<FourCc, int32_t>{{"TCpa"_cc, 76},
                                                     {"TCra"_cc, 45},
                                                     {"TCrz"_cc, 75},
                                                     {"TCtd"_cc, 42},
                                                     {"TCpg"_cc, 242},
                                                     {"TCpo"_cc, 150},
                                                     {"TCto"_cc, -2},
                                                     {"TCya"_cc, 1000},
                                                     {"TCpp"_cc, 61}}));
    for (const FourCc code : kComputed) {
        // TCpp is not compared for the team without games; the other eight columns must be 0
        // there.
        if (code != "TCpp"_cc) {
            EXPECT_EQ(figures[2][code], 0) << ToString(code);
        }
    }
}

// A bye in the first week: team 2 has played no game and has no season row yet.
TEST_F(StatLists, ATeamWithoutSeasonFiguresIsListedWithZerosOnlyWhenEveryTeamIsAsked)
{
    ASSERT_EQ(DbExec("update TEAM set TSWI = 1, TSLO = 0, TSTI = 0 where TGID = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 0, TSTI = 0 where TGID = 2"_q), DbResult::Ok);
    // Team 1 gets 250 * 10 / 30 = 83 in TCpa and 0 - 3 = -3 in TCto. Team 2 is left without a row
    // on purpose.
    ASSERT_EQ(DbExec("insert into TSSE set TGID = 1, tsop = 250, tspa = 30, tsta = 0, tsga = 3"_q), DbResult::Ok);
    const DbCond both = DbCol("TEAM"_cc, "TGID"_cc) >= 1 && DbCol("TEAM"_cc, "TGID"_cc) <= 2;
    // Runs the same request for either choice of rows. It is ordered by a worked-out column, so a
    // team without figures must still get a value there to take its place.
    const auto listed = [&](TeamStatRows which) {
        StatListing teams;
        EXPECT_EQ(TeamStatQuerySeason({both, "TCto"_cc, DbDirection::Descending}, teams, which), DbResult::Ok);
        std::vector<std::array<int32_t, 4>> rows;
        while (teams.Rows().Next())
            rows.push_back({teams.Rows().Int("TGID"_cc), teams.Rows().Int("tsop"_cc), teams.Rows().Int("TCto"_cc),
                            teams.Rows().Int("TCpa"_cc)});
        EXPECT_EQ(teams.Rows().Result(), DbResult::Ok);
        return rows;
    };
    // Without a season row team 2 is left out altogether, even though the condition asks for it.
    EXPECT_EQ(listed(TeamStatRows::WithFigures), (std::vector<std::array<int32_t, 4>>{{1, 250, -3, 83}}));
    // The team that has not played ranks above the one that gave the ball away more than it took it.
    EXPECT_EQ(listed(TeamStatRows::EveryTeam), (std::vector<std::array<int32_t, 4>>{{2, 0, 0, 0}, {1, 250, -3, 83}}));
}

class PlayerTables : public StatLists {
protected:
    void SetUp() override
    {
        // The league and the emptied tables come first, since the reports read them.
        StatLists::SetUp();
        ReportSinksInit(2);
    }
    void TearDown() override { ReportSinksShutdown(); }
    static std::string Text(int32_t sink)
    {
        const std::span<const char> bytes = ReportSinkBytes(sink);
        std::string text(bytes.begin(), bytes.end());
        // Carriage returns are dropped so that the expected text can be written with plain
        // newlines.
        std::erase(text, '\r');
        return text;
    }
};

TEST_F(PlayerTables, AGroupIsHeadedInItsColumnsAndAnEmptyOneSaysSo)
{
    const PlayerId passer = Player(Position::QB, 0);
    // The name is set here because the expected text spells it out.
    ASSERT_EQ(DbExec("update PLAY set PFNA = [Tam], PLNA = [Orvell] where PGID = ?"_q, passer), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PGOF set PGID = ?, gaat = 30, gacm = 20, gaya = 240, gatd = 2, gain = 1, "
                     "galN = 41"_q,
                     passer),
              DbResult::Ok);
    const int32_t sink = ReportSinkCreate(256, false);
    (void)ReportSinkSelect(sink);
    // Both tables go to the selected sink one after the other, so a single text shows the filled
    // group and the empty one.
    ASSERT_EQ(PlayerStatTableWrite(0, 1, 3, StatReportScope::Game), DbResult::Ok);
    ASSERT_EQ(PlayerStatTableWrite(1, 2, 3, StatReportScope::Game), DbResult::Ok);
    // The heading and the name are both padded to 29 characters: 7 + 22 for PASSING and 10 + 19
    // for the player. The figures then follow from the line above, with 20 of 30 as 66, 240 / 30
    // as 8.0 and the rating as 99.3.
    const std::string expected = std::string("PASSING") + std::string(22, ' ') +
                                 "  CMP  ATT  YDS  PCT   YPA SACK   TD" + "  INT LONG RATING\n" + "Tam Orvell" +
                                 std::string(19, ' ') + "   20   30  240   66   8.0    0    2    1   41   99.3\n" +
                                 "RUSHING" + std::string(22, ' ') + "  ATT  YDS   AVG LONG   TD  FUM\nNo stats.\n";
    EXPECT_EQ(Text(sink), expected);
    // The sink is given back before TearDown shuts the sinks down.
    ReportSinkDestroy(sink);
}

}  // namespace
}  // namespace franchise
