// The head skivor's standing on the real runtime and the starter franchise: its three figures on the office's
// quick-access panel, and the screen that opens from there with the owner's goals and how each is going, the owner's
// trust and the report card with its verdicts by band, and the way back to the office.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/office/skivor_report_card.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

constexpr int32_t kStandingScreen = 88;
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kBack = 0;
constexpr int32_t kDown = 3;
constexpr int32_t kPointerButton = 23;
constexpr int32_t kStandingPanelX = 700;  ///< the office panel's standing, on its stage
constexpr int32_t kStandingPanelY = 270;
constexpr int32_t kOwnerTrust = 64;
constexpr int32_t kHeadPost = 0;
constexpr int32_t kManagerPost = 12;

class StandingScreenTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        tdb::DbScan heads("select CCID into ?, TGID into ? from SKVR where COPS = ? and TGID < ?"_q, &user_, &team_,
                          kHeadPost, franchise::kFreeAgentTeam);
        ASSERT_TRUE(heads.Next());
        heads.Close();
        ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user_), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserTeamId(), team_);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    static std::string Shown(const std::string& name)
    {
        std::array<char, 2048> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
    static void Press(int32_t action)
    {
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    /// A click of the pointer at a point of the stage.
    static void Click(int32_t x, int32_t y)
    {
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
        for (int32_t frame = 0; frame < 2; ++frame)
            ui::GameUiFrame();
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    static std::string Text(const char* id) { return franchise::LookupUiText(id); }
    int32_t user_ = 0;
    int32_t team_ = 0;
};

TEST_F(StandingScreenTest, TheOwnersGoalsHisTrustAndTheReportCardAreShown)
{
    ASSERT_EQ(franchise::FranSetOwnerTrust(franchise::FranOwnerOfTeam(team_), kOwnerTrust), tdb::DbResult::Ok);
    // The four traits on the edges of the verdicts' bands.
    ASSERT_EQ(tdb::DbExec("update SKVR set CMOT = 39, CHSG = 40, CETH = 60, CHPE = 90 where CCID = ?"_q, user_),
              tdb::DbResult::Ok);
    // The staff's trust leaves out the head skivor and the general manager.
    ASSERT_EQ(tdb::DbExec("update SKVR set TRUS = 50 where TGID = ?"_q, team_), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set TRUS = 5 where TGID = ? and (COPS = ? or COPS = ?)"_q, team_, kHeadPost,
                          kManagerPost),
              tdb::DbResult::Ok);
    // Three goals of this season with the long texts of the league's catalogue; the owner thinks the first met, the
    // second missed, and the third has only just been set.
    const franchise::OnDemandTable longTexts("YSDL"_cc);
    ASSERT_EQ(longTexts.Result(), tdb::DbResult::Ok);
    std::string first;
    std::string second;
    ASSERT_EQ(tdb::DbExec("select YGDS into ? from YSDL where YGDE = 1"_q, &first), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select YGDS into ? from YSDL where YGDE = 2"_q, &second), tdb::DbResult::Ok);
    ASSERT_NE(first, second);
    ASSERT_EQ(tdb::DbExec("delete from YRPG"_q), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::FranGoalAdd({.longText = 1}), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::FranGoalAdd({.longText = 2}), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::FranGoalAdd({.longText = 1}), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update YRPG set YGST = 3 where YGGN = 0"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update YRPG set YGST = 5 where YGGN = 1"_q), tdb::DbResult::Ok);

    // The office's quick-access panel shows the three figures, and a click on them opens the whole standing.
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(
        manager->RequestScreen(kOfficeScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 30 && Shown("_currentframe") != "1"; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("standingText"),
              "OVERALL " + std::to_string(ui::SkivorReportCurrent().Overall()) + "   OWNER 64   STAFF 50");
    Click(kStandingPanelX, kStandingPanelY);
    for (int32_t frame = 0; frame < 30 && manager->ScreenIdOfLevel(kScreenLevel) != kStandingScreen; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kStandingScreen);
    for (int32_t frame = 0; frame < 30 && Shown("trustText") == "undefined"; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("trustText"), "THE OWNER'S TRUST: 64 OF 100");
    const std::string shownGoals = Shown("goalText");
    EXPECT_NE(shownGoals.find(Upper(first) + "  (ON COURSE)"), std::string::npos) << shownGoals;
    EXPECT_NE(shownGoals.find(Upper(second) + "  (AT RISK)"), std::string::npos) << shownGoals;
    EXPECT_NE(shownGoals.find(Upper(first) + "  (OPEN)"), std::string::npos) << "a goal just set is open";
    EXPECT_EQ(ui::SkivorReportCurrent().StaffTrust(), 50);

    const struct {
        int32_t line;
        const char* value;
        const char* verdict;
    } expected[] = {{1, "39", "CS07"}, {2, "40", "CO16"}, {3, "60", "CO15"}, {4, "90", "CO26"}};
    for (const auto& row : expected) {
        const std::string at = "lines.l" + std::to_string(row.line) + ".";
        EXPECT_EQ(Shown(at + "value"), row.value) << row.line;
        EXPECT_EQ(Shown(at + "verdict"), Text(row.verdict)) << row.line;
    }
    EXPECT_EQ(Shown("lines.l13.title"), Text("CA10")) << "fourteen lines, special teams last";
    EXPECT_EQ(Shown("aboutText"), "HIS RATING AS A HEAD SKIVOR, ALL THINGS TAKEN TOGETHER.")
        << "the first line is chosen";

    // Down to motivation, which the card describes in a sentence, and on to quarterbacks, which it names only.
    Press(kDown);
    EXPECT_EQ(Shown("aboutText"), Text("CA15"));
    for (int32_t step = 0; step < 4; ++step)
        Press(kDown);
    EXPECT_EQ(Shown("aboutText"), "HOW WELL HE COACHES " + Text("CA02") + ".");
    ui::ForwardInputToUi(0, kBack, 1.0f);
    ui::ForwardInputToUi(0, kBack, 0.0f);
    for (int32_t frame = 0; frame < 30 && manager->ScreenIdOfLevel(kScreenLevel) != kOfficeScreen; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kOfficeScreen);
}

TEST_F(StandingScreenTest, ReportTextsKeepToTheirLines)
{
    ui::SkivorReportCard card;
    card.values[0] = 89;
    const std::optional<ui::SkivorReportText> overall = ui::SkivorReportTexts(card, 0);
    ASSERT_TRUE(overall);
    EXPECT_EQ(overall->value, 89);
    EXPECT_EQ(overall->verdict, Text("CO82"));
    EXPECT_FALSE(ui::SkivorReportTexts(card, ui::kReportLines));
    EXPECT_FALSE(ui::SkivorReportTexts(card, -1));
    EXPECT_EQ(ui::SkivorReportTeamTrust(nullptr), 0);
}

}  // namespace
