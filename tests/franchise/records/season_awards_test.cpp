// The season's awards and the all-star squads: the scores worked by hand, the winners of the league and of each
// conference, the bounds that grow with the season, and the squads chosen, passed over and filled.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/star_players.h"
#include "franchise/records/awards/all_stars.h"
#include "franchise/records/awards/awards.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "franchise/season/steps/team_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace franchise {
namespace {

TEST(SeasonAwards, ScoresWorkedByHand)
{
    struct Case {
        SeasonAward award;
        std::vector<int32_t> inputs;
        int32_t score;
    };
    const std::vector<Case> cases{
        // ssin, slff, slfr, slsk, sdta, wins: 7 x 4 + 5 x 3 + 3 x (0 + 10) + 60 / 2.
        {SeasonAward::DefensiveBack, {4, 2, 1, 0, 60, 10}, 103},
        {SeasonAward::Linebacker, {4, 2, 1, 0, 61, 10}, 103},
        // skfm, skfa, skem, skea, sktb, sknk: 40 x 100 + 20 x 100 + 0 + 3 x 30.
        {SeasonAward::Kicker, {30, 30, 40, 40, 0, 0}, 6090},
        // The defensive awards go only to defenders, whatever an attacker did on defense.
        {SeasonAward::DefensivePlayer, {2, 1, 1, 5, 41, 10, 0}, 0},
        {SeasonAward::DefensivePlayer, {2, 1, 1, 5, 41, 10, 1}, 10 + 20 + 15 + 14 + 30},
        {SeasonAward::DefensiveRookie, {2, 1, 1, 5, 41, 10, 1}, 10 + 20 + 15 + 14},
        {SeasonAward::OffensivePlayer, {30, 0, 0, 4000, 0, 0, 10, 2, 11, 1}, 0},
        // satd, sutd, sctd, saya, suya, scya, sain, sufu, wins, side: 2 x (30 - 10) + 4000 / 40 - 2 + 33.
        {SeasonAward::OffensivePlayer, {30, 0, 0, 4000, 0, 0, 10, 2, 11, 0}, 40 + 100 - 2 + 33},
        // A passer rating of 112.5 gives 56; 4000 / 100 = 40; 11 wins.
        {SeasonAward::Quarterback, {400, 4000, 260, 30, 10, 11}, 107},
        // sutd, sctd, suya, scya, sufu, wins: 3 x (2 x 10 + 9) + 1200 / 20 - 1.
        {SeasonAward::Receiver, {0, 10, 20, 1200, 1, 9}, 146},
        {SeasonAward::RunningBack, {12, 1, 1500, 300, 4, 9}, 60 + 30 + 15 + 60 - 4},
        // sopa, sosa, POVR, wins.
        {SeasonAward::OffensiveLineman, {40, 3, 88, 9}, 37 + 176 + 36},
        {SeasonAward::MostValuable, {20, 2, 0, 3000, 100, 0, 10, 3, 0, 0, 0, 0, 0, 0, 10}, 30 + 28 + 4 + 100 - 3},
        {SeasonAward::MostValuable, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0}, 25},
        // The team's rating per win: 84 / 12 and 90 / 11.
        {SeasonAward::Skivor, {84, 12}, 7},
        {SeasonAward::Skivor, {90, 11}, 8},
        {SeasonAward::Skivor, {90, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AwardScoreSeason(c.award, c.inputs), c.score) << static_cast<int32_t>(c.award);
}

TEST(AllStars, ScoresWorkedByHand)
{
    struct Case {
        int32_t slot;
        std::vector<int32_t> inputs;
        int32_t score;
    };
    const std::vector<Case> cases{
        {0, {400, 4000, 260, 30, 10, 11}, 40 + 56 + 11},
        // suya, scya, sutd, sufu, wins: 5 x 8 / 2 - 3 + 300 / 30 + 1300 / 30 + 9.
        {1, {1300, 300, 8, 1, 9}, 20 - 3 + 10 + 43 + 9},
        // A receiver of 10 touchdowns, 1200 yards and 80 catches on a 9-win team.
        {3, {0, 1200, 80, 10, 9}, 84},
        // sopa, sosa, wins, POVR.
        {6, {30, 2, 9, 81}, 20 + 28 + 9},
        // ssin, slff, slfr, slsk, sdta, wins.
        {12, {6, 1, 0, 0, 72, 9}, 14 + 2 + 18 + 9},
        // skfm, skfa, skem, skea, sktb, sknk, wins: 25 + 83 / 3 + 9.
        {15, {25, 30, 40, 40, 10, 80, 9}, 61},
        // spya, spat, sppt, wins.
        {16, {3000, 70, 20, 9}, 20 + 42 + 9},
        {16, {0, 0, 0, 9}, 9},
        // srky, srpy, srkt, srpt, wins.
        {17, {900, 300, 1, 1, 9}, 6 + 10 + 30 + 9},
        {18, {900, 300, 1, 1, 9}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AwardScoreAllStar(c.slot, c.inputs), c.score) << c.slot;
}

class SeasonAwardsLeague : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        mode = FranGetOpenMode();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &year), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEWN = 12, SEWT = 25"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Season), DbResult::Ok);
        // Nobody has won or played yet: only the lines written here score.
        ASSERT_EQ(DbExec("update TEAM set TSWI = 0"_q), DbResult::Ok);
        for (const FourCc table :
             {"PSOF"_cc, "PSDE"_cc, "PSOL"_cc, "PSKI"_cc, "PSKP"_cc, "AYPL"_cc, "PPBS"_cc, "INJY"_cc})
            ASSERT_EQ(DbDelete(table, {}), DbResult::Ok);
    }
    void TearDown() override
    {
        FranSetOpenMode(mode);
        test::FranchiseTest::TearDown();
    }

    /// The players of a position in a conference, best rated first.
    static std::vector<PlayerId> Players(Position position, int32_t conference)
    {
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan rows("select PLAY.PGID into ? from PLAY inner join TEAM on TEAM.TGID = PLAY.TGID where PLAY.PPOS = ? "
                    "and TEAM.CGID = ? order by PLAY.POVR desc"_q,
                    &player, position, conference);
        while (rows.Next())
            players.push_back(player);
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return players;
    }
    static int32_t ConferenceOf(PlayerId player)
    {
        return DbValueOr(kNoConference,
                         "select TEAM.CGID from PLAY inner join TEAM on TEAM.TGID = PLAY.TGID where "
                         "PLAY.PGID = ?"_q,
                         player);
    }

    FranOpenMode mode = FranOpenMode::Resume;
    int32_t year = 0;
};

TEST_F(SeasonAwardsLeague, TheLeagueAndEachConferenceNameTheirBest)
{
    ASSERT_GE(LeagueConfCount(), 2);
    const int32_t first = LeagueConfIdAt(0);
    const int32_t second = LeagueConfIdAt(1);
    const PlayerId best = Players(Position::CB, first).at(0);
    const PlayerId other = Players(Position::CB, second).at(0);
    // ssin, slff, slfr, sdta: 103 and 60 as defensive backs.
    for (const auto& [player, interceptions, forced, recovered, tackles] :
         {std::tuple{best, 4, 2, 1, 60}, {other, 2, 1, 1, 40}})
        ASSERT_EQ(DbExec("insert into PSDE set PGID = ?, SEYR = ?, ssin = ?, slff = ?, slfr = ?, sdta = ?"_q, player,
                         year, interceptions, forced, recovered, tackles),
                  DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 10 where TGID = ?"_q,
                     DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, best)),
              DbResult::Ok);
    ASSERT_EQ(YearAwardsRecord(year), DbResult::Ok);

    const auto winner = [&](SeasonAward award, int32_t scope) {
        return DbValueOr(kNoPlayer, "select PGID from AYPL where SEYR = ? and PAat = ? and CGID = ?"_q, year, award,
                         scope);
    };
    for (const SeasonAward award : {SeasonAward::DefensiveBack, SeasonAward::DefensivePlayer}) {
        EXPECT_EQ(winner(award, kWholeLeague), best);
        EXPECT_EQ(winner(award, first), best);
        EXPECT_EQ(winner(award, second), other);
    }
    // No lines, no winner: nobody passed, ran, kicked or blocked.
    for (const SeasonAward award : {SeasonAward::Quarterback, SeasonAward::Kicker, SeasonAward::OffensivePlayer})
        EXPECT_EQ(DbCount("select * from AYPL where PAat = ?"_q, award), 0);
    // The best defensive back is the only one whose team won, and so the most valuable player of the league.
    EXPECT_EQ(winner(SeasonAward::MostValuable, kWholeLeague), best);

    // A franchise just made has no past, and gives no awards.
    ASSERT_EQ(DbDelete("AYPL"_cc, {}), DbResult::Ok);
    FranSetOpenMode(FranOpenMode::New);
    ASSERT_EQ(YearAwardsRecord(year), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from AYPL"_q), 0);
}

TEST_F(SeasonAwardsLeague, APasserNeedsTheAttemptsOfTheSeasonSoFar)
{
    const PlayerId passer = Players(Position::QB, LeagueConfIdAt(0)).at(0);
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 199, sacm = 120, saya = 1500, satd = 9"_q, passer,
                     year),
              DbResult::Ok);
    struct Case {
        int32_t week;
        int32_t attempts;
        bool candidate;
    };
    // 200 through week 15; then (week + 1) x 12.5.
    constexpr Case kCases[] = {{12, 199, false}, {12, 200, true}, {16, 211, false}, {16, 212, true}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?"_q, c.week), DbResult::Ok);
        ASSERT_EQ(DbExec("update PSOF set saat = ? where PGID = ?"_q, c.attempts, passer), DbResult::Ok);
        AwardRanking ranking;
        ASSERT_EQ(AwardSeasonCandidates(kWholeLeague, SeasonAward::Quarterback, ranking), DbResult::Ok);
        EXPECT_EQ(!ranking.empty() && ranking[0].id == passer, c.candidate) << c.week << " " << c.attempts;
    }
}

TEST_F(SeasonAwardsLeague, RookiesAreThoseOfTheYearJustPlayed)
{
    const PlayerId rookie = Players(Position::HB, LeagueConfIdAt(0)).at(0);
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, sutd = 9, suya = 1100"_q, rookie, year), DbResult::Ok);
    struct Case {
        Phase phase;
        int32_t yearsPro;
        bool rookie;
    };
    // After the season's roll-over has begun, last season's rookies have one year in the league.
    constexpr Case kCases[] = {
        {Phase::Season, 0, true}, {Phase::Season, 1, false}, {Phase::OwnerMode, 1, true}, {Phase::OwnerMode, 0, false}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, c.phase), DbResult::Ok);
        ASSERT_EQ(DbExec("update PLAY set PYRP = ? where PGID = ?"_q, c.yearsPro, rookie), DbResult::Ok);
        AwardRanking ranking;
        ASSERT_EQ(AwardSeasonCandidates(kWholeLeague, SeasonAward::OffensiveRookie, ranking), DbResult::Ok);
        EXPECT_EQ(!ranking.empty() && ranking[0].id == rookie, c.rookie) << static_cast<int32_t>(c.phase);
    }
}

TEST_F(SeasonAwardsLeague, TheSkivorWithTheFewestRatingPointsPerWinStandsFirst)
{
    const TeamId a = LeagueTeamIdAt(0);
    const TeamId b = LeagueTeamIdAt(1);
    ASSERT_EQ(DbExec("update TEAM set TROV = 90, TSWI = 11 where TGID = ?"_q, a), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TROV = 84, TSWI = 12 where TGID = ?"_q, b), DbResult::Ok);
    AwardRanking ranking;
    ASSERT_EQ(AwardSeasonCandidates(kWholeLeague, SeasonAward::Skivor, ranking), DbResult::Ok);
    ASSERT_EQ(ranking.size(), 2u);  // the teams that have not won are no candidates
    EXPECT_EQ(ranking[0].team, b);
    EXPECT_EQ(ranking[0].score, 7);
    EXPECT_EQ(ranking[1].team, a);
    ASSERT_EQ(SkivorValuesUpdate(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select COAP from SKVR where TGID = ? and COPS = 0"_q, b), 7);
    EXPECT_EQ(DbValueOr(0, "select COAP from SKVR where TGID = ? and COPS = 0"_q, a), 8);
}

TEST_F(SeasonAwardsLeague, SquadsTakeTheBestAvailableOnceAndFillWhatStaysShort)
{
    constexpr int32_t kAllStarWeek = 21;
    ASSERT_EQ(DbDelete("SCHD"_cc, DbCol("SEWT"_cc) == WeekType::AllStar), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = 0, GHTG = 1010, GATG = 1011, GSTA = 1"_q,
                     kAllStarWeek, WeekType::AllStar),
              DbResult::Ok);
    const ConferencePair pair = ConferenceOrderOf(year);
    const std::vector<PlayerId> passers = Players(Position::QB, pair.first);
    const std::vector<PlayerId> backs = Players(Position::HB, pair.first);
    const std::vector<PlayerId> receivers = Players(Position::WR, pair.first);
    ASSERT_GE(passers.size(), 4u);
    // Two passers with lines, enough to be scored; the third place goes to the fill.
    for (const PlayerId passer : {passers[0], passers[1]})
        ASSERT_EQ(
            DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 300, sacm = 190, saya = 2200"_q, passer, year),
            DbResult::Ok);
    // A back who also returns kicks, and a receiver who will still be hurt on the day of the game.
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, suya = 900, sutd = 6"_q, backs[0], year), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSKP set PGID = ?, SEYR = ?, srky = 2000, srkt = 3"_q, backs[0], year), DbResult::Ok);
    for (const PlayerId receiver : {receivers[0], receivers[1]})
        ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, scca = 60, scya = 900, sctd = 5"_q, receiver, year),
                  DbResult::Ok);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, INJT = 1, INJL = 254"_q, receivers[0]), DbResult::Ok);

    // 83 percent of the regular season: week 18 of 24 falls short, week 20 does not.
    ASSERT_EQ(DbExec("update SEAI set SERW = 24, SEWN = 18"_q), DbResult::Ok);
    ASSERT_EQ(AllStarSelectCheck(18, WeekType::Regular), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PPBS"_q), 0);
    ASSERT_EQ(DbExec("update SEAI set SEWN = 20"_q), DbResult::Ok);
    ASSERT_EQ(AllStarSelectCheck(20, WeekType::Regular), DbResult::Ok);

    const auto slotOf = [](PlayerId player) { return DbValueOr(-1, "select PPOS from PPBS where POID = ?"_q, player); };
    const auto scoreOf = [](PlayerId player) {
        return DbValueOr(-1, "select PBvc from PPBS where POID = ?"_q, player);
    };
    EXPECT_EQ(slotOf(passers[0]), 0);
    EXPECT_EQ(slotOf(passers[1]), 0);
    EXPECT_GT(scoreOf(passers[0]), 1);
    EXPECT_EQ(DbCount("select * from PPBS where CGID = ? and PPOS = 0"_q, pair.first), 3);
    // The back is chosen once, as a back, and not again as a returner.
    EXPECT_EQ(slotOf(backs[0]), 1);
    EXPECT_EQ(DbCount("select * from PPBS where POID = ?"_q, backs[0]), 1);
    EXPECT_EQ(slotOf(receivers[0]), -1);
    EXPECT_EQ(slotOf(receivers[1]), 3);
    // The fill takes the lowest rated healthy players of the position and conference.
    PlayerId filled = kNoPlayer;
    ASSERT_EQ(DbExec("select POID into ? from PPBS where CGID = ? and PPOS = 0 and PBvc = 1"_q, &filled, pair.first),
              DbResult::Ok);
    EXPECT_EQ(filled, passers.back());
    for (const int32_t conference : {pair.first, pair.second}) {
        EXPECT_EQ(DbCount("select * from PPBS where CGID = ? and PPOS != 17"_q, conference), 50) << conference;
        for (int32_t slot = 0; slot < kAllStarReturnerSlot; ++slot)
            EXPECT_EQ(DbCount("select * from PPBS where CGID = ? and PPOS = ?"_q, conference, slot),
                      AllStarSlotSize(slot))
                << conference << " " << slot;
    }
    // Every selection is a player of a league team of his conference, chosen once, with an entry of his own.
    PlayerId player = kNoPlayer;
    int32_t conference = 0;
    DbScan all("select POID into ?, CGID into ? from PPBS"_q, &player, &conference);
    while (all.Next()) {
        EXPECT_EQ(ConferenceOf(player), conference) << player;
        EXPECT_EQ(DbCount("select * from PPBS where POID = ?"_q, player), 1) << player;
    }
    ASSERT_EQ(all.Result(), DbResult::Ok);
    PlayerId lowest = 0;
    PlayerId highest = 0;
    ASSERT_EQ(DbExec("select min(PGID) into ?, max(PGID) into ? from PPBS"_q, &lowest, &highest), DbResult::Ok);
    EXPECT_EQ(lowest, kFirstAllStarEntry);
    EXPECT_EQ(highest - lowest + 1, DbCount("select * from PPBS"_q));

    // A fill of full squads changes nothing.
    const int32_t before = DbCount("select * from PPBS"_q);
    ASSERT_EQ(AllStarFill(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PPBS"_q), before);
}

}  // namespace
}  // namespace franchise
