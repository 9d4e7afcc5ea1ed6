// The row of the match being set up, the championship game's site, and single options by their code.
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/league/options.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Sets values through the match and option functions and reads them back, partly through the
// matching getters and partly straight from the tables. The match tests work on the GINF row and
// start from GameInfoReset where they need known counts. The site test fills SSTE and moves the
// current year in SEAI to see which stadium is chosen.
class GameInfoTest : public test::FranchiseTest {};

TEST_F(GameInfoTest, AResetLeavesNoTeamsNoScoreAndNoQuarter)
{
    // The home team and the away score are written first, so a reset that did nothing would leave
    // 4 and 17 behind.
    ASSERT_EQ(GameInfoSetTeam(MatchSide::Home, 4), DbResult::Ok);
    ASSERT_EQ(GameInfoSetScore(MatchSide::Away, 17), DbResult::Ok);
    ASSERT_EQ(GameInfoReset(), DbResult::Ok);
    const std::pair<FourCc, int32_t> fields[] = {{"GHTG"_cc, kNoTeam}, {"GATG"_cc, kNoTeam}, {"GHSC"_cc, 255},
                                                 {"GASC"_cc, 255},     {"GQTR"_cc, 15},      {"GHTO"_cc, 4},
                                                 {"SGID"_cc, 127}};
    for (const auto& [field, expected] : fields) {
        int32_t value = 0;
        ASSERT_EQ(GameInfoField(field, value), DbResult::Ok);
        EXPECT_EQ(value, expected);
    }
    // The fallback of 0.0 lies far from the expected value, so a failed read cannot pass. A
    // tolerance is used because 999.99 has no exact binary form.
    EXPECT_NEAR(DbValueOr(0.0f, "select GSCR from GINF"_q), 999.99f, 1e-3);
}

TEST_F(GameInfoTest, ASideUsesWhatItHasLeftAndNoMore)
{
    ASSERT_EQ(GameInfoReset(), DbResult::Ok);
    // Six uses against the four that the reset gives: the count goes 3, 2, 1, 0 and then stays at
    // 0, with the extra calls still returning Ok.
    for (int32_t i = 0; i < 6; ++i)
        ASSERT_EQ(GameInfoUseTimeout(MatchSide::Home), DbResult::Ok);
    int32_t left = -1;
    ASSERT_EQ(GameInfoField("GHTO"_cc, left), DbResult::Ok);
    EXPECT_EQ(left, 0);
    ASSERT_EQ(GameInfoField("GATO"_cc, left), DbResult::Ok);
    // The away side's count is untouched by what the home side used.
    EXPECT_EQ(left, 4);
    ASSERT_EQ(GameInfoUseChallenge(MatchSide::Away), DbResult::Ok);
    ASSERT_EQ(GameInfoField("GACH"_cc, left), DbResult::Ok);
    EXPECT_EQ(left, 2);

    const MatchConditions set{12, 1080, 55, 3, 9};
    ASSERT_EQ(GameInfoSetConditions(set), DbResult::Ok);
    MatchConditions read;
    ASSERT_EQ(GameInfoConditions(read), DbResult::Ok);
    EXPECT_EQ(read.stadium, 12);
    EXPECT_EQ(read.timeOfDay, 1080);
    EXPECT_EQ(read.wind, 9);
    ASSERT_EQ(GameInfoSetPlaybooks(MatchSide::Away, {7, 8}), DbResult::Ok);
    SidePlaybooks books;
    ASSERT_EQ(GameInfoPlaybooks(MatchSide::Away, books), DbResult::Ok);
    EXPECT_EQ(books.offence, 7);
    EXPECT_EQ(books.defence, 8);
}

TEST_F(GameInfoTest, OptionsAreWrittenAndReadByTheirCode)
{
    // Both values are written in turn, so whatever the option held at the start cannot make the
    // test pass.
    ASSERT_EQ(GameOptSet("OFIN"_cc, 0), DbResult::Ok);
    int32_t value = -1;
    ASSERT_EQ(GameOptGet("OFIN"_cc, value), DbResult::Ok);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(GameOptSet("OFIN"_cc, 1), DbResult::Ok);
    ASSERT_EQ(GameOptGet("OFIN"_cc, value), DbResult::Ok);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(ModeOptSet("MOEN"_cc, 1), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select MOEN from MOPT"_q), 1);
}

TEST_F(GameInfoTest, ChampionshipSitesComeRoundAgainWithoutTheFlaggedFirstOnes)
{
    // Twenty listed seasons, the first five of them never to come back.
    for (int32_t season = 0; season < 20; ++season)
        ASSERT_EQ(
            DbExec("insert into SSTE set SEYR = ?, SGID = ?, SSAE = ?"_q, season, 40 + season, season < 5 ? 1 : 0),
            DbResult::Ok);
    // A flagged season still has its own site when it is the current one, as season 3 shows with
    // 40 + 3 = 43. Past the list only the 15 unflagged rows take turns: season 20 gives 21 mod 15
    // = 6, so the row of season 5 + 6 = 11 and stadium 51.
    struct Case {
        int32_t year;
        int32_t stadium;
    };
    // A listed season has its own site; season 30 takes the row of season 5 + 31 mod 15 = 6.
    for (const Case c : {Case{3, 43}, Case{19, 59}, Case{30, 46}, Case{20, 51}}) {
        ASSERT_EQ(DbExec("update SEAI set SEYR = ?"_q, c.year), DbResult::Ok);
        int32_t stadium = 0;
        ASSERT_EQ(ChampionshipStadium(stadium), DbResult::Ok);
        EXPECT_EQ(stadium, c.stadium) << "season " << c.year;
    }
}

}  // namespace
}  // namespace franchise
