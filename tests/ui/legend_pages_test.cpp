// The legend-status pages, the biography and the scouting breakdowns on the starter franchise: the texts that the
// table's sentences make of a career, the ranking list's end, the day's caption, and the opponent's line-up and
// offence as the screens read them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/position_ids.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/phases.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/widgets/computer/breakdown_screens.h"
#include "ui/widgets/computer/team_summary.h"
#include "ui/widgets/skivors/legend_status.h"
#include "ui/widgets/skivors/skivor_biography.h"

namespace {

using namespace tdb::literals;
using franchise::CareerCount;
using franchise::SkivorId;
using franchise::TeamId;

// The injury test uses this value both in its own query of the depth chart and in its calls to
// PositionPlayerAt, so the two sides speak of the same position.
constexpr int32_t kCornerback = 16;
constexpr int32_t kOutForWeeks = 30;

// Every test starts with an empty career history and adds its own seasons through the helpers
// below, so the expected ranks, shares and sentences can be worked out from the numbers in the
// test alone.
class LegendPagesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the loads and the delete that follow work on the
        // database it sets up.
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The pages are read against the seasons that each test writes: the league's own past goes first.
        ASSERT_EQ(tdb::DbExec("delete from CHCA"_q), tdb::DbResult::Ok);
        // Read once and used as the anchor for each season written, such as year - 1 or year - 10,
        // so no test depends on a fixed calendar year.
        year = franchise::CalSeasonBaseYear();
    }
    void TearDown() override
    {
        (void)franchise::UnloadUiTextTable();
        // Comes last, after the text table is unloaded, in the reverse of the order in SetUp.
        FranchiseTest::TearDown();
    }

    // Finds the skivor through his team, so a test must fetch the id before it moves him
    // elsewhere. A failed query is recorded without stopping the test, because ASSERT cannot be
    // used in a function that returns a value.
    SkivorId HeadOf(int32_t index)
    {
        SkivorId skivor = -1;
        EXPECT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor,
                              franchise::LeagueTeamIdAt(index)),
                  tdb::DbResult::Ok);
        return skivor;
    }

    /// Writes a season of his history with the counters given.
    void Season(SkivorId skivor, int32_t season, std::initializer_list<std::pair<CareerCount, int32_t>> counts)
    {
        // The season is booked under the team he has at this moment. A test that wants a season
        // with another team has to change SKVR first, and one that makes him a free agent does so
        // after his seasons are written. A failed ASSERT leaves this helper only, not the calling
        // test.
        ASSERT_EQ(franchise::FranCareerNewSeason(skivor, franchise::FranSkivorTeam(skivor), season), tdb::DbResult::Ok);
        franchise::SkivorCareerRecord record;
        // The new row is read back before the counters are set, so the record written below
        // belongs to this skivor and season, and counters that the caller does not list keep their
        // starting values.
        ASSERT_EQ(franchise::FranCareerReadSeason(skivor, season, record), tdb::DbResult::Ok);
        for (const auto& [count, value] : counts)
            record[count] = value;
        ASSERT_EQ(franchise::FranCareerWriteSeason(record), tdb::DbResult::Ok);
    }

    // Adds the rows that the biography counts as assistants who went on to lead a team. Numbering
    // starts at 100 and 600 on each call, so the rows of one call differ from each other, while
    // two calls in one test differ by the skivor in LHID.
    void Honours(SkivorId skivor, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(tdb::DbExec("insert into CHLI set CLIO = ?, LHID = ?, LAID = ?"_q, 100 + i, skivor, 600 + i),
                      tdb::DbResult::Ok);
    }

    // Expected texts come from the same table that the pages use, so a change of wording there
    // does not break the comparison.
    static std::string Text(std::string_view id) { return franchise::LookupUiText(id); }

    int32_t year = 0;
};

TEST_F(LegendPagesTest, AchievementTextCountsWithItsPluralAndNamesNoneForAnEmptyCareer)
{
    const SkivorId one = HeadOf(0);
    const SkivorId two = HeadOf(1);
    // He gets no season, and SetUp emptied CHCA, so his career is the empty case.
    const SkivorId none = HeadOf(2);
    Season(one, year, {{CareerCount::PlayoffWins, 1}});
    Season(two, year, {{CareerCount::PlayoffWins, 2}});
    const ui::RankingHold hold(0);
    EXPECT_EQ(ui::LegendAchievementText(one), "1 PLAYOFF WIN");
    EXPECT_EQ(ui::LegendAchievementText(two), "2 PLAYOFF WINS");
    EXPECT_EQ(ui::LegendAchievementText(none), Text("HL66"));
    // The two wins come from the season above. Its playoff losses were not set, which gives the 0
    // of 2-0.
    EXPECT_EQ(ui::LegendCategoryText(2, two), "2-0 IN THE PLAYOFFS");
    // A category number without a sentence gives an empty text instead of a failure.
    EXPECT_EQ(ui::LegendCategoryText(9, two), "");
}

TEST_F(LegendPagesTest, TheCategoryListEndsBeforeTheFirstSkivorWithoutPoints)
{
    // Twelve wins against nine fix the order of the two. Nobody else in the league has a season,
    // so nobody else has points.
    Season(HeadOf(0), year, {{CareerCount::RegularWins, 12}});
    Season(HeadOf(1), year, {{CareerCount::RegularWins, 9}});
    const ui::RankingHold hold(0);
    const ui::LegendMenuController menu(ui::ControllerKind::LegendStatusRPMenu, {});
    // The list stops after two names because the third skivor in the ranking has no points. On the
    // next line the limit of 1 cuts it off even earlier.
    EXPECT_EQ(menu.SkivorIds(ui::kLegendListLimit), (std::vector<SkivorId>{HeadOf(0), HeadOf(1)}));
    EXPECT_EQ(menu.SkivorIds(1).size(), 1u);
    EXPECT_EQ(menu.CategoryName(), Text("HL07"));
    EXPECT_TRUE(menu.YearsEnabled());
    const ui::LegendInfoController info(ui::ControllerKind::RPSkivorInfoGeneric, {}, 0);
    // Places count from 1, so nine wins behind twelve make him second.
    EXPECT_EQ(info.Place(HeadOf(1)), 2);
    // An id that is not in the ranking is placed one past its end: with 32 ranked skivors the
    // answer would be 33.
    EXPECT_EQ(info.Place(-5), static_cast<int32_t>(franchise::FranSkivorRankedIds().size()) + 1);
}

TEST_F(LegendPagesTest, TheQuickPanelReportsZeroPercentWhereNobodyHasPoints)
{
    // No season exists here, so there is no best total to measure a share against, and each
    // percentage has to come out as 0.
    const ui::LegendStatusData data = ui::LegendStatusFor(HeadOf(0));
    EXPECT_EQ(data.labels[0], Text("LS05"));
    EXPECT_EQ(data.recordPercent, (std::array<int32_t, 4>{}));
    EXPECT_EQ(data.rankingPercent, (std::array<int32_t, 4>{}));
    // The test takes no hold of its own, so this shows that LegendStatusFor does not leave the
    // ranking held when it returns.
    EXPECT_FALSE(franchise::FranSkivorRankingHeld());
}

// The office's rooms hold the ranking for as long as they are loaded; a season played meanwhile must still show in
// the quick panel, and in every career sum read while the ranking is held.
TEST_F(LegendPagesTest, TheQuickPanelFollowsASeasonPlayedWhileTheRankingIsHeld)
{
    const SkivorId head = HeadOf(1);
    // Lives until the end of the test, so the reads before and after the new season both happen
    // under the same hold.
    const ui::RankingHold rooms(0);
    const ui::LegendStatusData before = ui::LegendStatusFor(head);
    EXPECT_EQ(before.rankingPercent, (std::array<int32_t, 4>{}));
    EXPECT_GT(before.place, 1) << "ranked by id among equals, he is not first before he has won anything";

    // These are the only points in the league. He is therefore the best himself, and his share
    // must rise from 0 to 100 without the hold being released.
    Season(head, year, {{CareerCount::RegularWins, 15}, {CareerCount::Wins, 15}, {CareerCount::RegularLosses, 1}});
    const ui::LegendStatusData after = ui::LegendStatusFor(head);
    EXPECT_EQ(after.place, 1);
    EXPECT_EQ(after.rankingPercent[2], 100) << "the best regular season of the league fills its share";
    EXPECT_EQ(after.recordPercent[2], 100);
    EXPECT_EQ(franchise::FranCareerRecordSum(head)[CareerCount::RegularWins], 15);
    EXPECT_TRUE(franchise::FranSkivorRankingHeld()) << "the rooms keep their hold";
    // The ranking is sorted on the total before its front is read, so the check does not depend on
    // the order that an earlier call left behind.
    ASSERT_EQ(franchise::FranSkivorRankingSort(franchise::RankColumn::Total, head), tdb::DbResult::Ok);
    EXPECT_EQ(franchise::FranSkivorRankedIds().front(), head);
}

TEST_F(LegendPagesTest, TheCaptionServesTaskTransitionByPrefixAndErrorsOtherwise)
{
    const std::array<std::string, 3> error{"ERROR", "ERROR", "ERROR"};
    EXPECT_EQ(ui::ThreeLineText("Other"), error);
    // One letter short of the prefix, so it fails, while TaskTransitionLong below passes with
    // extra letters after the prefix.
    EXPECT_EQ(ui::ThreeLineText("TaskTransitio"), error);
    const std::array<std::string, 3> lines = ui::ThreeLineText("TaskTransitionLong");
    // The wording belongs to the caption's own sentences, so the test asks only that the lines are
    // filled and are not the error text.
    EXPECT_NE(lines[0], "ERROR");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_FALSE(lines[2].empty());
}

TEST_F(LegendPagesTest, AFirstSeasonHasThreeLinesAndAwaitsItsChampionshipGame)
{
    const SkivorId skivor = HeadOf(0);
    // A single season in the current year is what makes this a first-season story. Three wins in
    // four games give 3 / 4 = 75%, and the counter left unset supplies the last 0 of 3-1-0.
    Season(skivor, year, {{CareerCount::RegularWins, 3}, {CareerCount::RegularLosses, 1}});
    Honours(skivor, 1);
    const ui::BiographyController bio(ui::ControllerKind::BiographyService, {}, skivor);
    EXPECT_EQ(bio.Story(), ui::BiographyKind::FirstSeason);
    ASSERT_EQ(bio.LineCount(), 3);
    EXPECT_NE(bio.Line(1).find("3-1-0, A WINNING SHARE OF 75%"), std::string::npos) << bio.Line(1);
    EXPECT_NE(bio.Line(1).find("A CHAMPIONSHIP GAME IS STILL AHEAD OF"), std::string::npos) << bio.Line(1);
    // One honour takes the singular HAS GONE. The test with eleven honours expects HAVE GONE.
    EXPECT_NE(bio.Line(2).find("ASSISTANTS HAS GONE ON TO LEAD A TEAM"), std::string::npos) << bio.Line(2);
    // Valid lines run from 0 to 2. An index on either side of that range gives an empty text.
    EXPECT_EQ(bio.Line(3), "");
    EXPECT_EQ(bio.Line(-1), "");
}

TEST_F(LegendPagesTest, HonoursAreToldByKindAndCountedInWordsOrDigits)
{
    const SkivorId active = HeadOf(0);
    const SkivorId former = HeadOf(1);
    // Runs from the oldest season to the newest: year - 2 to year for the active skivor, year - 12
    // to year - 10 for the former one. The 2-9 seasons are the three losing records checked below.
    for (int32_t back = 2; back >= 0; --back) {
        Season(active, year - back, {{CareerCount::RegularWins, 9}});
        Season(former, year - 10 - back, {{CareerCount::Wins, 2}, {CareerCount::Losses, 9}});
    }
    Honours(active, 11);
    Honours(former, 1);
    // Done after his seasons are written, because Season books them under the team he has at the
    // time.
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where CCID = ?"_q, franchise::kFreeAgentTeam, former),
              tdb::DbResult::Ok);

    const ui::BiographyController activeBio(ui::ControllerKind::BiographyService, {}, active);
    ASSERT_EQ(activeBio.Story(), ui::BiographyKind::Active);
    ASSERT_EQ(activeBio.LineCount(), 5);
    // Eleven is told in digits, since the words end at ten, while the three seasons on the next
    // line are spelled out.
    EXPECT_NE(activeBio.Line(3).find("11 OF HIS ASSISTANTS HAVE GONE ON"), std::string::npos) << activeBio.Line(3);
    EXPECT_NE(activeBio.Line(4).find("IN THREE SEASONS"), std::string::npos) << activeBio.Line(4);

    const ui::BiographyController formerBio(ui::ControllerKind::BiographyService, {}, former);
    ASSERT_EQ(formerBio.Story(), ui::BiographyKind::Former);
    // Checks the past tense that a finished career takes, WENT ON, where a career still running
    // has HAS GONE or HAVE GONE.
    EXPECT_NE(formerBio.Line(3).find("ASSISTANTS WENT ON TO LEAD A TEAM"), std::string::npos) << formerBio.Line(3);
    EXPECT_NE(formerBio.Line(4).find("HAD THREE LOSING RECORDS"), std::string::npos) << formerBio.Line(4);

    // Skivor 8 is a special case: his whole biography is one text taken from the table, with no
    // career sentences around it.
    const ui::BiographyController fixed(ui::ControllerKind::BiographyService, {}, 8);
    EXPECT_EQ(fixed.LineCount(), 1);
    EXPECT_EQ(fixed.Line(0), Text("BO65"));
    EXPECT_EQ(ui::CountWord(10), "TEN");
    EXPECT_EQ(ui::CountWord(11), "11");
}

// Once the season is over the calendar has moved into the next year: a skivor who has no team after the season he
// last led is told as a former skivor, while one who still leads a team is told as active.
TEST_F(LegendPagesTest, AfterTheSeasonASkivorWithoutATeamHasAFormerCareer)
{
    const SkivorId kept = HeadOf(0);
    const SkivorId left = HeadOf(1);
    for (const SkivorId skivor : {kept, left}) {
        Season(skivor, year - 1, {{CareerCount::RegularWins, 8}});
        Season(skivor, year, {{CareerCount::RegularWins, 6}});
    }
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where CCID = ?"_q, franchise::kFreeAgentTeam, left),
              tdb::DbResult::Ok);
    struct Case {
        franchise::Phase phase;
        ui::BiographyKind kept, left;
    };
    // Only the phase differs between the two rows. During the season a skivor without a team who
    // led one this year is still active; in the later phase the same rows in the database make him
    // a former one.
    const Case cases[] = {
        {franchise::Phase::Season, ui::BiographyKind::Active, ui::BiographyKind::Active},
        {franchise::Phase::Resign, ui::BiographyKind::Active, ui::BiographyKind::Former},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tdb::DbExec("update MOIN set MCSA = ?"_q, c.phase), tdb::DbResult::Ok);
        // Both controllers are built anew in each round, after the phase is written, so neither
        // can carry over a story chosen for the phase before.
        const ui::BiographyController keptBio(ui::ControllerKind::BiographyService, {}, kept);
        const ui::BiographyController leftBio(ui::ControllerKind::BiographyService, {}, left);
        EXPECT_EQ(keptBio.Story(), c.kept) << "phase " << static_cast<int32_t>(c.phase);
        EXPECT_EQ(leftBio.Story(), c.left) << "phase " << static_cast<int32_t>(c.phase);
    }
}

TEST_F(LegendPagesTest, ARunOfOneSeasonIsToldByItsYearAlone)
{
    const SkivorId former = HeadOf(2);
    const int32_t first = year - 11;
    const int32_t second = year - 10;
    Season(former, first, {{CareerCount::RegularWins, 11}, {CareerCount::ChampionshipWins, 1}});
    // The move between the two seasons gives each its own team. Without it the second season would
    // be booked under the first team and the run would span two years.
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where CCID = ?"_q, franchise::LeagueTeamIdAt(3), former),
              tdb::DbResult::Ok);
    Season(former, second, {{CareerCount::RegularWins, 2}});
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where CCID = ?"_q, franchise::kFreeAgentTeam, former),
              tdb::DbResult::Ok);

    const ui::BiographyController bio(ui::ControllerKind::BiographyService, {}, former);
    ASSERT_EQ(bio.Story(), ui::BiographyKind::Former);
    // The lines are joined so that the phrases are found whichever line carries them. If first
    // were 1999, the text must contain ", IN 1999." and must not contain "FROM 1999 TO 1999".
    std::string told;
    for (int32_t line = 0; line < bio.LineCount(); ++line)
        told += bio.Line(line) + "\n";
    const std::string firstYear = std::to_string(first);
    EXPECT_NE(told.find("BEST YEAR WAS WITH THE"), std::string::npos) << told;
    EXPECT_NE(told.find(", IN " + firstYear + "."), std::string::npos) << "the one title season: " << told;
    EXPECT_EQ(told.find("FROM " + firstYear + " TO " + firstYear), std::string::npos) << told;
}

TEST_F(LegendPagesTest, TheDefensiveLineupRepeatsTheLineOfAMissingCornerback)
{
    const TeamId team = franchise::LeagueTeamIdAt(3);
    std::vector<franchise::PlayerId> corners;
    franchise::PlayerId player = 0;
    // Ordering by ddep puts the starter at index 0 and his deputy at index 1, which the checks
    // below rely on.
    tdb::DbScan rows("select PGID into ? from DCHT where TGID = ? and PPOS = ? order by ddep"_q, &player, team,
                     kCornerback);
    while (rows.Next())
        corners.push_back(player);
    // The test needs a starter to injure and a second man to take his place.
    ASSERT_GE(corners.size(), 2u);
    // Only the second cornerback of the chart is fit to play.
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i == 1)
            continue;
        ASSERT_EQ(tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = ?"_q, corners[i], team, kOutForWeeks),
                  tdb::DbResult::Ok);
    }
    // Depth counts fit players only: the injured starter is passed over, so the second man of the
    // chart answers for depth 0.
    EXPECT_EQ(ui::PositionPlayerAt(team, kCornerback, 0), corners[1]);
    // With one fit cornerback left there is nobody at depth 2, and the answer is empty instead of
    // an injured player.
    EXPECT_EQ(ui::PositionPlayerAt(team, kCornerback, 2), std::nullopt);
    EXPECT_EQ(ui::PositionPlayerAt(team, 31, 0), std::nullopt);

    const std::array<std::string, ui::kLineupSize> lines = ui::PlaycallLineup(team, ui::LineupSide::Defense);
    EXPECT_TRUE(lines[0].starts_with("MLB|")) << lines[0];
    // The last name is cut to 15 characters before the next bar, so the expected text is cut the
    // same way.
    EXPECT_TRUE(lines[7].starts_with("CB1|" + franchise::CopyPlayerLastName(corners[1]).substr(0, 15) + "|"))
        << lines[7];
    // Dropping the first three characters removes the labels CB1 and CB2. What remains must be
    // identical, because the one fit cornerback fills both lines.
    EXPECT_EQ(lines[8].substr(3), lines[7].substr(3));
    EXPECT_TRUE(lines[8].starts_with("CB2|"));
    EXPECT_TRUE(ui::PlaycallLineup(team, ui::LineupSide::Offense)[8].starts_with("QB|"));
    // Without a team the lines stay empty and no player is looked up by the test.
    EXPECT_EQ(ui::PlaycallLineup(franchise::kNoTeam, ui::LineupSide::Offense)[0], "");
}

TEST_F(LegendPagesTest, TheOffenceBreakdownReadsTheLastBoxScoreNotAvailableBeforeAGameAndZeroPercentWithoutPasses)
{
    const TeamId team = franchise::LeagueTeamIdAt(4);
    // Read before any box score is inserted, so figures must show as N/A or at least hold no
    // digit.
    const std::array<std::string, ui::kBreakdownSections> week =
        ui::OffenseBreakdownLines(team, ui::BreakdownSpan::PreviousWeek);
    EXPECT_NE(week[0].find("'S PREVIOUS WEEK STATS|RECORD:  |N/A|N/A|N/A"), std::string::npos) << week[0];
    EXPECT_EQ(week[2].find_first_of("0123456789"), std::string::npos) << week[2];
    EXPECT_NE(week[7].find("REDZONE TRIPS|N/A"), std::string::npos) << week[7];

    // His last game's box score: the passer's line and the team's figures of that game.
    franchise::PlayerId passer = franchise::DchtRow(team).PlayerAt(franchise::Position::QB, 0);
    ASSERT_NE(passer, franchise::kNoPlayer);
    // Week, season type and game number match those of the passer's row below, so both rows
    // describe the same game.
    ASSERT_EQ(tdb::DbExec("insert into BTES set TGID = ?, SEWN = 3, SEWT = 25, SGNM = 2, tsop = 244, tsor = 96, "
                          "tsoz = 4, tsof = 1, tsot = 2"_q,
                          team),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into BOFF set PGID = ?, TGID = ?, SEWN = 3, SEWT = 25, SGNM = 2, gaat = 30, "
                          "gacm = 21, gaya = 244, gatd = 2, gain = 1, gasa = 3"_q,
                          passer, team),
              tdb::DbResult::Ok);
    const std::array<std::string, ui::kBreakdownSections> played =
        ui::OffenseBreakdownLines(team, ui::BreakdownSpan::PreviousWeek);
    // 21 completions in 30 attempts make 70.0 percent. The row holds three sacks, yet the weekly
    // line shows 0.
    EXPECT_NE(played[2].find("CMP|21|ATT|30|YDS|244|PCT|70.0|TD|2|INT|1|SACKS|0|"), std::string::npos)
        << "a week counts no sacks: " << played[2];
    // The total is the sum of the two others: 96 + 244 = 340.
    EXPECT_NE(played[1].find("RUSHING YARDS|96.0|PASSING YARDS|244.0|TOTAL YARDS|340.0"), std::string::npos)
        << played[1];
    EXPECT_NE(played[7].find("REDZONE TRIPS|4|REDZONE FIELD GOALS|1|REDZONE TDS|2"), std::string::npos) << played[7];

    // The row names the team and sets no figures. That it exists is enough to replace N/A with
    // numbers, and zero attempts must then give 0.0 percent and not a division by zero.
    ASSERT_EQ(tdb::DbExec("insert into TSSE set TGID = ?"_q, team), tdb::DbResult::Ok);
    const std::array<std::string, ui::kBreakdownSections> season =
        ui::OffenseBreakdownLines(team, ui::BreakdownSpan::Season);
    EXPECT_NE(season[0].find("'S SEASON STATS|RECORD:  |"), std::string::npos) << season[0];
    EXPECT_EQ(season[0].find("N/A"), std::string::npos) << season[0];
    EXPECT_NE(season[2].find("ATT|0|YDS|0|PCT|0.0"), std::string::npos) << season[2];
    EXPECT_NE(season[1].find("RUSHING YARDS PER GAME|0.0"), std::string::npos) << season[1];
}

TEST_F(LegendPagesTest, TheSummaryShortensLongNamesAndReportsFromTheScoutsSentences)
{
    struct NameCase {
        std::string_view first, last, shown;
    };
    // The first name is shortened only when the full name is too long: Amos Lindqvist has 4 + 1 +
    // 9 = 14 characters and stays whole. An empty first name must leave no space in front of the
    // last.
    constexpr NameCase kNames[] = {
        {"Amos", "Lindqvist", "Amos Lindqvist"},
        {"Bartholomew", "Fairweat", "B. Fairweat"},      // 11 + 1 + 8 = 20 characters
        {"Ed", "Featherstonehaug", "Featherstonehaug"},  // 16 characters leave no room for an initial
        {"", "Okafor-Williamson", "Okafor-Williamson"},
    };
    for (const NameCase& c : kNames)
        EXPECT_EQ(ui::SummaryName(c.first, c.last), c.shown) << c.first << " " << c.last;

    franchise::PlayerId passer = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where PPOS = 0 and TGID = ?"_q, &passer,
                          franchise::LeagueTeamIdAt(0)),
              tdb::DbResult::Ok);
    const std::string report = ui::ScoutingReport(passer);
    // The report is in capitals, so the name has to be raised to match before it is searched for.
    const std::string last = franchise::UpperCased(franchise::CopyPlayerLastName(passer));
    // A quarterback is told of in seven ratings, each sentence naming him and ending in a full stop.
    size_t sentences = 0;
    // Counts full stops followed by a space, so the closing sentence counts only because it too
    // ends with a space.
    for (size_t at = report.find(". "); at != std::string::npos; at = report.find(". ", at + 1))
        ++sentences;
    EXPECT_EQ(sentences, 7u) << report;
    EXPECT_NE(report.find(last), std::string::npos) << report;
    // A percent sign marks a place to be filled in the sentences, so one left in the report means
    // a value was not put in.
    EXPECT_EQ(report.find('%'), std::string::npos) << "every token is filled: " << report;
}

}  // namespace
