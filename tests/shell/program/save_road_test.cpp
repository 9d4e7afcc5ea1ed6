// The save and load screens' flow in the real program: what the office starts on the save-data client finishes
// there, as it does on the main menu.

#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "ui/saves/save_load_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using shell::Group;
using shell::State;

constexpr uint64_t kSettleTicks = 120;
constexpr uint64_t kMenuSettleTicks = 10;
/// A run that has not reached its end by then has hung.
constexpr auto kMostTime = std::chrono::seconds(60);

/// Hears the save flow's results and runs what comes next.
struct Steps final : ui::SaveLoadListener {
    std::function<void(int32_t)> listed;
    void ListingFinished(int32_t code, int32_t) override
    {
        if (listed)
            listed(code);
    }
};

/// The title, the main menu and the office as a run meets them.
struct Road {
    uint64_t titleTicks = 0;
    uint64_t menuTicks = 0;
    uint64_t officeTicks = 0;
    int32_t menuVisits = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool hung = false;
    std::function<void()> onMenu;    ///< once on every visit of the main menu
    std::function<void()> inOffice;  ///< once, when the office has settled

    void Tick()
    {
        if (std::chrono::steady_clock::now() - start > kMostTime) {
            hung = true;
            shell::RequestQuit();
        }
        road::PressThroughTitle(titleTicks);
        const bool menu =
            shell::GetGroupState(Group::MainFE) == State::FeMainMenu && !shell::IsGroupActive(Group::OffField);
        menuTicks = menu ? menuTicks + 1 : 0;
        if (menuTicks == kMenuSettleTicks) {
            ++menuVisits;
            if (onMenu)
                onMenu();
        }
        officeTicks = shell::IsGroupActive(Group::OffField) ? officeTicks + 1 : 0;
        if (officeTicks == kSettleTicks && inOffice)
            inOffice();
    }
};

class SaveRoad : public ProgramHome {
protected:
    static int Run(Road& road)
    {
        return shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { road.Tick(); }});
    }
};

TEST_F(SaveRoad, TheSaveScreensListTheCareersFromTheOffice)
{
    ui::SaveLoadState& saves = ui::GetSaveLoadState();
    int32_t listCode = -1;
    Steps steps;
    Road road;
    road.onMenu = [] { EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::NewCareer))); };
    road.inOffice = [&] {
        saves.SetSelection(ui::FileType::Career);
        steps.listed = [&](int32_t code) {
            listCode = code;
            shell::RequestQuit();
        };
        EXPECT_TRUE(saves.BeginListFiles(true, &steps));
    };
    ASSERT_EQ(Run(road), shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(road.hung) << "the listing never finished: the office does not step the save-data client";
    EXPECT_EQ(listCode, 0);
    EXPECT_EQ(saves.ListCount(ui::FileType::Career), 0) << "a fresh home holds no careers";
}

}  // namespace
