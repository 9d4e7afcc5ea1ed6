// The career's screens by mouse, on the compiled movies and the starter franchise: the foot's back button of each
// screen leaves it as Escape does.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/trade/trade_flow.h"

namespace {

using namespace tdb::literals;

constexpr int32_t kScreenLevel = 2;
constexpr int32_t kComputerScreen = 17;
constexpr int32_t kFrameLimit = 30;
constexpr int32_t kUserTeamIndex = 5;
constexpr int32_t kBack = 0;
constexpr int32_t kPointerButton = 23;
/// The middle of the foot's back button, at the right end of the hint bar.
constexpr int32_t kBackX = 800;
constexpr int32_t kBackY = 463;

/// Where the screen manager stands after an input: the screen on the screens' level and its state, and the popup.
struct Outcome {
    const ui::ScreenState* screen = nullptr;
    ui::LevelState state = ui::LevelState::Empty;
    bool popup = false;
    bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    int32_t id = 0;
    for (int32_t screen = 1; screen <= ui::kMaxScreenId; ++screen)
        id = ui::ScreenTableEntry(screen) == o.screen && o.screen ? screen : id;
    return out << "screen " << id << " state " << static_cast<int32_t>(o.state) << (o.popup ? " with a popup" : "");
}

class ScreenClicks : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        const int32_t team = franchise::LeagueTeamIdAt(kUserTeamIndex);
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ui::RosterStateReset();
        ui::TradeFlowReset();
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        ui::TradeFlowReset();
        (void)franchise::UnloadUiTextTable();
        franchise::FranUserSkivorReset();
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    static std::string Shown(const std::string& name)
    {
        std::array<char, 512> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
    static void Settle(int32_t frames = 3)
    {
        for (int32_t frame = 0; frame < frames; ++frame)
            ui::GameUiFrame();
    }
    static void Press(int32_t action)
    {
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        Settle();
    }
    /// A click at a point of the stage, its press and release a frame apart.
    static void Click(int32_t x, int32_t y)
    {
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
        Settle(1);
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
        Settle();
    }
    bool FramesUntilShown(int32_t screen)
    {
        for (int32_t frame = 0; frame < kFrameLimit; ++frame) {
            if (manager_->LevelScreen(kScreenLevel) == ui::ScreenTableEntry(screen) &&
                manager_->StateOf(kScreenLevel) == ui::LevelState::Shown && Shown("_currentframe") == "1")
                return true;
            ui::GameUiFrame();
        }
        return false;
    }
    /// The screen over the office computer, as the computer's menu opens it, so that going back has a way to go.
    void OpenOverTheComputer(int32_t screen)
    {
        ASSERT_TRUE(manager_->RequestScreen(kComputerScreen, kScreenLevel, ui::RequestMode::Normal,
                                            ui::kOrdinaryRequest, nullptr));
        ASSERT_TRUE(FramesUntilShown(kComputerScreen));
        if (screen == kComputerScreen)
            return;
        ASSERT_TRUE(manager_->PushAndRequestScreen(screen, kScreenLevel, ui::RequestMode::Normal, nullptr));
        ASSERT_TRUE(FramesUntilShown(screen)) << "screen " << screen << " comes up";
    }
    Outcome Now() const
    {
        return {manager_->LevelScreen(kScreenLevel), manager_->StateOf(kScreenLevel), ui::GenPopBusy()};
    }
    /// What the input leaves once the screens have settled after it.
    template <typename Input>
    Outcome After(int32_t screen, Input input)
    {
        OpenOverTheComputer(screen);
        input();
        Settle(kFrameLimit);
        const Outcome outcome = Now();
        ui::GenPopCancelRequest();
        (void)manager_->CloseLevel(ui::kPopupLevel, nullptr);
        (void)manager_->CloseLevel(kScreenLevel, nullptr);
        manager_->ResetStack();
        Settle(kFrameLimit);
        return outcome;
    }
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(ScreenClicks, TheFootsBackButtonLeavesEachScreenAsEscapeDoes)
{
    // The league pages, rosters, cap, scouting, staff, the month, the injuries, trades, the offer letters, the
    // files and the cap's list: each leaves for the computer (a trade first asks whether the proposal is to be
    // dropped). The mail, the week and the computer itself go back to the office, which these menus run without; the
    // career's road takes them there. The game plan stands for a screen that is still to come: its notice leaves so
    // too.
    constexpr int32_t kScreens[] = {22, 23, 24, 25, 26, 28, 29, 30, 31, 37, 39, 60, 70, 71, 72, 82, 89, 90, 101};
    for (const int32_t screen : kScreens) {
        OpenOverTheComputer(screen);
        const Outcome before = Now();
        (void)manager_->CloseLevel(kScreenLevel, nullptr);
        manager_->ResetStack();
        Settle(kFrameLimit);

        const Outcome byKey = After(screen, [] { Press(kBack); });
        const Outcome byClick = After(screen, [] { Click(kBackX, kBackY); });
        EXPECT_NE(byKey, before) << "screen " << screen << ": Escape leaves it";
        EXPECT_EQ(byClick, byKey) << "screen " << screen << ": the button does what Escape does";
    }
    // Beside the button, the click leaves the screen alone.
    const Outcome stays = After(29, [] { Click(kBackX - 100, kBackY); });
    EXPECT_EQ(stays.screen, ui::ScreenTableEntry(29));
}

}  // namespace
