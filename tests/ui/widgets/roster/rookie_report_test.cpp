// The rookie report on the real runtime and the starter franchise: the combine's bands as the content compiles them,
// every rating's result on a straight line inside its band, and the report page of the roster's players with the
// switches that go round the list.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/roster/rookie_report.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

// The combine's drills are numbered 13 to 17, and these numbers select a drill's rows in SCAR
// through SAID. Speed and strength below are two of them.
constexpr int32_t kFirstDrill = 13;
constexpr int32_t kLastDrill = 17;
constexpr int32_t kTopRating = 99;
constexpr int32_t kSpeed = 13;
constexpr int32_t kStrength = 16;

// Puts the user in charge of the league's first team and loads the tables that the report and the
// roster draw on. The tests then read the report through its natives or straight from
// ui::RookieReportTexts.
class RookieReportTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The league is loaded first because the user's team is taken from it further down.
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The user runs the league's first team, whose players the roster lists.
        const int32_t team = franchise::LeagueTeamIdAt(0);
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team), tdb::DbResult::Ok);
        // The other rows' CFUC is left as it is, so the assertion on the user's team two lines
        // down confirms that this row is the one found.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserTeamId(), team);
        // Starts with an empty roster list; a test that needs rows switches to a roster mode
        // itself.
        ui::RosterStateReset();
    }
    void TearDown() override
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        franchise::FranUserSkivorReset();
        franchise::PosSchemesReset();
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    // Calls a native of the report and splits its answer at the commas. Empty fields are kept, so
    // a field's index stays that of its item, and an empty answer still gives one empty field.
    static std::vector<std::string> Call(const char* native)
    {
        std::array<char, 2048> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString("rookie")};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorRookieReport_GS", arguments));
        std::vector<std::string> fields;
        std::string field;
        for (const char c : std::string(answer.data())) {
            if (c == ',') {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        // The last field has no comma after it, so it is added once the text has ended.
        fields.push_back(field);
        return fields;
    }
};

TEST_F(RookieReportTest, EveryRatingHasAResultOnItsBandsLine)
{
    // A range of ratings, both ends included, with the results at its two ends.
    struct Band {
        int32_t low, high;
        float atLow, atHigh;
    };
    // SCAR is loaded on demand and held by this object, so it must stay in scope for as long as
    // the scans read the table.
    const franchise::OnDemandTable table("SCAR"_cc);
    ASSERT_EQ(table.Result(), tdb::DbResult::Ok);
    for (int32_t drill = kFirstDrill; drill <= kLastDrill; ++drill) {
        std::vector<Band> bands;
        Band band{};
        // The rows come sorted by their lowest rating, so the first and last bands can be checked
        // against 0 and 99. The scan writes each row into the same `band`, which is why it is
        // copied into the list.
        tdb::DbScan rows("select PRMI into ?, PRMA into ?, SICR into ?, SACR into ? from SCAR where SAID = ? order by "
                         "PRMI"_q,
                         &band.low, &band.high, &band.atLow, &band.atHigh, drill);
        while (rows.Next())
            bands.push_back(band);
        ASSERT_FALSE(bands.empty()) << "drill " << drill;
        EXPECT_EQ(bands.front().low, 0);
        EXPECT_EQ(bands.back().high, kTopRating);
        for (const Band& b : bands) {
            for (int32_t rating = b.low; rating <= b.high; ++rating) {
                const std::optional<float> result = ui::CombineResult(drill, rating);
                ASSERT_TRUE(result) << drill << " " << rating;
                // The result moves evenly from one end to the other: in a band from 50 to 60 that
                // runs from 5.0 to 4.5, rating 55 gives 5.0 - 0.5 * 5 / 10 = 4.75. The division
                // needs bands of at least two ratings, and the last but one test covers a band of
                // one.
                const float expected = b.atLow + (b.atHigh - b.atLow) * static_cast<float>(rating - b.low) /
                                                     static_cast<float>(b.high - b.low);
                EXPECT_NEAR(*result, expected, 1e-4f) << drill << " " << rating;
            }
        }
    }
    // Faster is fewer seconds, stronger more reps.
    EXPECT_LT(*ui::CombineResult(kSpeed, kTopRating), *ui::CombineResult(kSpeed, 0));
    EXPECT_GT(*ui::CombineResult(kStrength, kTopRating), *ui::CombineResult(kStrength, 0));
    EXPECT_FALSE(ui::CombineResult(kSpeed, kTopRating + 1)) << "no band holds it";
    // 12 lies just below the first drill, so there are no bands for it and the result is empty,
    // not zero.
    EXPECT_FALSE(ui::CombineResult(12, 50)) << "no drill measures awareness";
}

TEST_F(RookieReportTest, TheReportShowsTheRostersPlayersAndGoesRoundThem)
{
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Development));
    const int32_t count = ui::RosterPlayerCount();
    ASSERT_GT(count, 1);
    const int32_t player = ui::RosterPlayerAt(0);
    // Known values for the fields checked below: 74 inches are 6'2", and a stored weight of 55 is
    // shown as 55 + 160 = 215 pounds.
    ASSERT_EQ(tdb::DbExec("update PLAY set PHGT = 74, PWGT = 55, PAGE = 22, PSPD = 92, PSTR = 40, PAWR = 61 where "
                          "PGID = ?"_q,
                          player),
              tdb::DbResult::Ok);
    ui::RosterSetCurrentIndex(0);
    std::array<char, 256> answer{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("rookie"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorRookieReport")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", spawn));
    const std::vector<std::string> data = Call("GetRookieData");
    ASSERT_EQ(data.size(), ui::kRookieReportItems);
    EXPECT_EQ(data[1], "6'2\"");
    EXPECT_EQ(data[2], "215 lbs") << "the stored weight is above 160";
    EXPECT_EQ(data[3], "22");
    char speed[32];
    // The expected text is built from CombineResult, so this checks the format and the item's
    // place while the bands themselves are left to the test above.
    std::snprintf(speed, sizeof speed, "%.1f seconds", static_cast<double>(*ui::CombineResult(kSpeed, 92)));
    EXPECT_EQ(data[8], speed);
    char reps[32];
    std::snprintf(reps, sizeof reps, "%.0f Reps", static_cast<double>(*ui::CombineResult(kStrength, 40)));
    EXPECT_EQ(data[11], reps);
    EXPECT_EQ(data[13], "61");
    // The block closes the college table again before the natives are called further on.
    std::string college;
    {
        const franchise::OnDemandTable colleges("COLL"_cc);
        int32_t id = 0;
        ASSERT_EQ(tdb::DbExec("select PCOL into ? from PLAY where PGID = ?"_q, &id, player), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("select CONA into ? from COLL where COID = ?"_q, &college, id), tdb::DbResult::Ok);
    }
    EXPECT_EQ(data[5], college);

    (void)Call("SwitchToPrevPlayer");
    EXPECT_EQ(ui::RosterCurrentIndex(), count - 1) << "before the first is the last";
    EXPECT_NE(Call("GetRookieData")[1], "") << "the last player's report";
    (void)Call("SwitchToNextPlayer");
    EXPECT_EQ(ui::RosterCurrentIndex(), 0);
    EXPECT_EQ(Call("GetRookieData")[2], "215 lbs");
}

TEST_F(RookieReportTest, WithoutRowsTheSwitchesStayPutAndAMissingOrOneRatingBandIsNoFault)
{
    // No roster mode was chosen, so the list is still empty after the reset in SetUp.
    ASSERT_EQ(ui::RosterPlayerCount(), 0);
    std::array<char, 256> answer{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("rookie"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorRookieReport")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", spawn));
    const int32_t index = ui::RosterCurrentIndex();
    // The switch answers "true" whether or not it moved, so the index has to be compared to see
    // that it stayed.
    EXPECT_EQ(Call("SwitchToNextPlayer"), std::vector<std::string>{"true"});
    EXPECT_EQ(Call("SwitchToPrevPlayer"), std::vector<std::string>{"true"});
    EXPECT_EQ(ui::RosterCurrentIndex(), index) << "no rows to go round";
    // Without a player the report still has its full number of items, so the movie can read them
    // by index.
    EXPECT_EQ(Call("GetRookieData").size(), ui::kRookieReportItems);

    int32_t player = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, franchise::FranUserTeamId()),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PSPD = 50 where PGID = ?"_q, player), tdb::DbResult::Ok);
    // Held until the end of the test, because the statements below edit the table's rows and the
    // results are then read from them.
    const franchise::OnDemandTable bands("SCAR"_cc);
    ASSERT_EQ(bands.Result(), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from SCAR where SAID = ?"_q, kSpeed), tdb::DbResult::Ok);
    const std::string before = ui::RookieReportTexts(player)[7];
    EXPECT_EQ(ui::RookieReportTexts(player)[8], "-") << "no band holds his speed: the drill reads as not run";
    EXPECT_EQ(ui::RookieReportTexts(player)[7], before) << "and the next item is its own";
    // The band starts and ends at 50, so there is no line to follow and no width to divide by. The
    // result is the one at the low end, 4.5, and 4.9 is not used.
    ASSERT_EQ(tdb::DbExec("insert into SCAR set SAID = ?, PRMI = 50, PRMA = 50, SICR = 4.5, SACR = 4.9"_q, kSpeed),
              tdb::DbResult::Ok);
    const std::optional<float> single = ui::CombineResult(kSpeed, 50);
    ASSERT_TRUE(single) << "a band of one rating holds it";
    EXPECT_FLOAT_EQ(*single, 4.5f);
    EXPECT_EQ(ui::RookieReportTexts(player)[8], "4.5 seconds");
}

/// The combine report's chain: the report, its list, then the rookie report of the player chosen, each reached by the
/// sort bar's accept on the roster that the report shows.
TEST_F(RookieReportTest, TheCombineListsAcceptOpensTheRookieReport)
{
    constexpr int32_t kCombineList = 97;
    constexpr int32_t kRookieReport = 99;
    constexpr int32_t kScreenLevel = 2;
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Extra));
    ASSERT_GT(ui::RosterPlayerCount(), 0);
    // The chain's position lives in shared state, so it is cleared to start from the report,
    // whatever ran before.
    ui::PlayerListState() = {};
    std::array<char, 256> answer{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("sortbar"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorRosterSort")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", spawn));
    // Presses accept on the sort bar. Where that leads depends on the position in the chain, so
    // the same call opens a different screen each time until the last.
    auto accept = [&answer] {
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString("sortbar")};
        EXPECT_TRUE(kiv::KivCallFunctionValues("AttemptAccept", answer, "SkvUISkivorRosterSort_GS", arguments));
    };
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    // No frames run in this test, so a requested screen may still be waiting. The pending screen
    // is looked at first, and the level's present one if none is pending.
    auto shown = [manager] {
        ui::ScreenState* pending = manager->PendingScreen(kScreenLevel);
        return pending ? pending : manager->LevelScreen(kScreenLevel);
    };
    accept();
    EXPECT_EQ(shown(), ui::ScreenTableEntry(kCombineList));
    accept();
    EXPECT_EQ(shown(), ui::ScreenTableEntry(kRookieReport));
    EXPECT_EQ(ui::PlayerListState().position, 2);
    // A third accept has nowhere further to go, so the position stays at 2 and does not run past
    // the chain's end.
    accept();
    EXPECT_EQ(ui::PlayerListState().position, 2) << "the rookie report is the chain's last screen";
}

}  // namespace
