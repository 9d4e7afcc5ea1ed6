// The renderer as the running program binds it: by the time the main menu is up, the renderer's module has started
// the render context and the shader system, the view module has its main view, the graphics defaults were chosen
// for this adapter and its identifier saved, and the texture options reached the texture system. At the end of the
// run all of it is given back.

#include "core/image/image_record.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/settings/settings.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "render/device/app_framework.h"
#include "render/device/graphics_settings.h"
#include "render/figures/skivor_figures.h"
#include "render/models/display_materials.h"
#include "render/pipelines/shader_pack.h"
#include "render/pipelines/vertex_arena.h"
#include "render/scene/cameras.h"
#include "render/screen/bitmap_font.h"
#include "render/textures/pixel_formats.h"
#include "render/textures/textures.h"
#include "render/textures/vram_slots.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/render_bindings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>

namespace {

using namespace core::literals;
using shell::Group;
using shell::State;

constexpr uint64_t kSettleTicks = 10;
constexpr auto kMostTime = std::chrono::seconds(30);

/// What the texture-resolution option asks of the level bias: low drops two levels, high none, medium one.
/// The texture level that the menus draw at: the stored option's level, made one finer by the front end's load.
int32_t MenuBiasForResolution(int32_t resolution)
{
    const int32_t stored = resolution == 0 ? 2 : resolution == 2 ? 0 : 1;
    return std::max(stored - 1, 0);
}

struct AtTheMenu {
    bool reached = false;
    bool blankTexture = false;
    bool mainView = false;
    render::AdapterGuid saved{};
    render::AdapterGuid current{};
    int32_t levelBias = -1;
    int32_t expectedBias = -2;
    franchise::Palette skin{};
    franchise::Palette team{};
    /// The libraries that the System group's modules start: a second start is refused while one runs.
    core::ErrorCode images = core::ErrorCode::Ok;
    core::ErrorCode slots = core::ErrorCode::Ok;
    bool cameras = false;
    bool nullTexture = false;
    core::ErrorCode fonts = core::ErrorCode::Ok;
    size_t conversionBytes = 0;
    bool conversionUnset = false;
    size_t conversionCache = 0;
    size_t arenaBytes = 0;
    std::string arenaName;
    bool skivorsDrawn = false;
};

TEST(RenderBindings, TheRunningProgramStartsTheRendererAndChoosesItsDefaults)
{
    const auto home = std::filesystem::temp_directory_path() / ("RenderBindings_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("STRANDEL_QUIET", "1", 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    platform::SetHostFolders(std::nullopt, home / "strandel");

    AtTheMenu seen;
    uint64_t ticksInState = 0;
    uint64_t titleTicks = 0;
    State last = State::FeFirstStart;
    const auto start = std::chrono::steady_clock::now();
    const auto tick = [&] {
        const State state = shell::GetGroupState(Group::MainFE);
        ticksInState = state == last ? ticksInState + 1 : 0;
        last = state;
        if (std::chrono::steady_clock::now() - start > kMostTime)
            shell::RequestQuit();
        road::PressThroughTitle(titleTicks);
        if (state != State::FeMainMenu || ticksInState != kSettleTicks || seen.reached)
            return;
        seen.reached = true;
        seen.blankTexture = render::SceneBlankTexture() != nullptr;
        seen.mainView = shell::MainView() != nullptr;
        render::ReadSavedAdapterGuid(seen.saved);
        if (const render::D3DApp* app = render::D3DAppInstance())
            if (const render::AdapterGuid* guid = render::D3DAppAdapterGuid(*app, -1))
                seen.current = *guid;
        seen.levelBias = render::TextureLevelBias();
        seen.expectedBias = MenuBiasForResolution(franchise::SettingsReadInt("SOPT"_cc, "OVTR"_cc));
        seen.skin = franchise::FranSkinPalette(0);
        seen.team = franchise::FranTeamPalette(0);
        seen.images = core::ImgInit(core::MemHeapId::Main, 1);
        seen.slots = render::VramInit(1);
        seen.cameras = render::CameraModuleIsUp();
        seen.nullTexture = render::DisplayNullTexture() != nullptr;
        seen.fonts = render::LLFontInit({});
        const std::span<const uint8_t> conversion = render::PixelConversionTable();
        seen.conversionBytes = conversion.size();
        seen.conversionUnset = std::ranges::all_of(conversion, [](uint8_t b) { return b == 0xFF; });
        seen.conversionCache = render::PixelConversionCacheSize();
        seen.arenaBytes = render::VertexArenaSize();
        seen.arenaName = render::VertexArenaName();
        seen.skivorsDrawn = render::SetSkivorFigureDrawSwitch(true);
        EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::Quit)));
    };
    ASSERT_EQ(shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick}),
              shell::kExitNormal);
    platform::ClearInjectedKeys();

    ASSERT_TRUE(seen.reached) << "the front end never reached its menu";
    EXPECT_TRUE(seen.blankTexture) << "the renderer module starts the shader system";
    EXPECT_TRUE(seen.mainView) << "the view module makes the main view";
    EXPECT_EQ(seen.saved, seen.current) << "the defaults were chosen for this adapter";
    EXPECT_EQ(seen.levelBias, seen.expectedBias) << "the texture options reached the texture system";
    // No franchise is open at the menu: the people's colours come from the standard tables (skin 0 is the starter
    // set's lightest), the teams' from the colour table on demand.
    EXPECT_EQ(seen.skin[0], (franchise::Rgb{255, 224, 196}));
    EXPECT_EQ(seen.skin[3], (franchise::Rgb{255, 246, 215}));
    EXPECT_NE(seen.team, franchise::Palette{});
    EXPECT_EQ(seen.images, core::ErrorCode::ImgAlreadyStarted) << "the image library runs";
    EXPECT_EQ(seen.slots, core::ErrorCode::ViewAlreadyStarted) << "the texture slots are kept";
    EXPECT_TRUE(seen.cameras) << "the camera library runs";
    EXPECT_TRUE(seen.nullTexture) << "the display materials are up while a scene can be drawn";
    EXPECT_EQ(seen.fonts, core::ErrorCode::FontAlreadyStarted) << "the font library runs";
    EXPECT_EQ(seen.conversionBytes, render::kPixelConversionTableBytes);
    EXPECT_TRUE(seen.conversionUnset) << "the conversion table starts unset";
    EXPECT_EQ(seen.conversionCache, render::kPixelConversionCacheEntries);
    EXPECT_EQ(seen.arenaBytes, render::kVertexArenaBytes);
    EXPECT_EQ(seen.arenaName, "stock");
    EXPECT_TRUE(seen.skivorsDrawn) << "the front end draws the skivor figures";

    EXPECT_EQ(render::SceneBlankTexture(), nullptr);
    EXPECT_EQ(shell::MainView(), nullptr);
    EXPECT_FALSE(render::CameraModuleIsUp());
    EXPECT_FALSE(render::FontLibraryStarted());
    EXPECT_TRUE(render::PixelConversionTable().empty());
    EXPECT_EQ(render::VertexArenaSize(), 0u);
    EXPECT_EQ(render::DisplayNullTexture(), nullptr);
    EXPECT_EQ(render::VramShutdown(), core::ErrorCode::ViewNotStarted) << "the texture slots were given back";
    std::filesystem::remove_all(home);
}

}  // namespace
