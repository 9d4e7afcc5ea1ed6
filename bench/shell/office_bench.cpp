// One office frame at 1024 x 768 as the game's office frame draws it: the renderer's own pipelines and shader pack,
// the office camera's transforms from the desk's stop, and both draw passes over the starter office, presented;
// and the same frame with two skivor figures standing before the desk. Under software OpenGL the office should hold
// 30 frames a second, 33 ms a frame.
#include "shell/modules/office_drawing.h"

#include "core/file/file_system.h"
#include "core/math/angle.h"
#include "core/math/matrix_library.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "office/rooms/environment.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/figures/character.h"
#include "render/figures/figure_draw.h"
#include "render/figures/skivor_parts.h"
#include "render/models/cluster_batch.h"
#include "render/models/lod_sets.h"
#include "render/models/materials.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_pack.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/pipelines/vertex_formats.h"
#include "render/screen/screen_transitions.h"
#include "render/textures/palette_table.h"
#include "render/textures/textures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace render;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kHeapBytes = 16 << 20;
constexpr uint32_t kShaderTableCapacity = 32;
/// The office's files, and the figures' model files.
constexpr uint32_t kResourceFiles = 12;
constexpr uint32_t kClearColour = 0xFF000000;

class BenchApp : public D3DApp {
public:
    BenchApp()
    {
        desiredWidth = kWidth;
        desiredHeight = kHeight;
        hiddenWindow = true;
        presentInterval = 0;
    }
    // Gathers the text and drops the second string. Office adds what was gathered to its failure
    // when the device cannot be created.
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

// The folder of the running executable, found through Linux's /proc, so the data files are found
// from any working directory.
std::filesystem::path DataFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to notice
// the lack from what it does with the bytes.
std::vector<std::byte> ReadData(const char* name)
{
    std::ifstream in(DataFolder() / name, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

/// The renderer as the game starts it, and the office's rooms loaded, with the desk's stop in view; `failure` says
/// what could not be had.
struct Office {
    BenchApp app;
    // Members, not locals, because the object and dressing files opened over these bytes are still
    // open when the constructor ends.
    std::vector<std::byte> shaders, objects, dressings;
    std::string failure;

    // Each step relies on those before it, so the first failure sets the text and returns. An
    // empty failure is the only sign that the office can be drawn, and the benchmarks must check
    // it before they touch the device.
    Office()
    {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The video subsystem has to be up before the OpenGL library can be loaded, and the driver
        // variable must be set before either. Trying both here gives a clear reason early, ahead
        // of the heaps and the device.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
            failure = "no OpenGL";
            return;
        }
        // The tests run from left to right and stop at the first failure, so the resources start
        // only once the heap is there. LoadMatrixLibrary reports success by an empty optional,
        // unlike the two before it.
        if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}) !=
                core::ErrorCode::Ok ||
            core::ResInit({kResourceFiles, 0}) != core::ErrorCode::Ok ||
            core::LoadMatrixLibrary(core::MatrixBuild::Release, (DataFolder() / "data0").string()) != std::nullopt) {
            failure = "the heaps, resources or matrix library did not start";
            return;
        }
        if (D3DAppCreate(app) != kAppOk) {
            failure = "no device: " + app.messages;
            return;
        }
        DynamicBuffersEnable();
        DeviceLayerInit();
        (void)RegisterStockChunkHandlers(kRendererChunkCapacity);
        (void)RegisterChunkHandler(ChunkTag("Loca"), nullptr, 0);
        SharedBatchInit();
        ContextInit();
        PaletteTableInit();
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
        VertexShaderSystemInit(kShaderTableCapacity);
        PixelShaderSystemInit(0, kShaderTableCapacity);
        ShaderSystemStart();
        shaders = ReadData("shaderdat.dat");
        objects = ReadData("envobjs.dat");
        dressings = ReadData("dynobjs.dat");
        core::ResFileT* pack = core::ResOpenMemory(shaders, "shaderdat.mem");
        core::ResFileT* objectFile = core::ResOpenMemory(objects, "envobjs.mem");
        core::ResFileT* dressingFile = core::ResOpenMemory(dressings, "dynobjs.mem");
        if (pack == nullptr || objectFile == nullptr || dressingFile == nullptr) {
            failure = "the compiled shaders or office objects are missing";
            return;
        }
        // The programs are loaded after the stock passes and both shader systems have been
        // started. The pack is needed only for this call and is closed straight after it.
        LoadShaderProgramsFrom(pack);
        (void)core::ResClose(pack);
        // Taken from the back buffer and not from kWidth and kHeight, so the screen size follows
        // what the device really has.
        GfxSetScreenWidth(static_cast<int32_t>(app.backBuffer.width));
        GfxSetScreenHeight(static_cast<int32_t>(app.backBuffer.height));
        SetLightMode(LightMode::FixedFunction);
        if (!office::OfficeLoadRooms(office::kEnvOffice, objectFile, dressingFile)) {
            failure = "the office's rooms did not load";
            return;
        }
        // The room is chosen before the camera is updated, so that the update works from the
        // office. OfficePeople later reads the resulting camera position to place its figures.
        office::OfficeSwitchRoom(office::RoomIndex::Office);
        office::OfficeCameraUpdate();
        // These bytes are a temporary that Office does not keep, unlike the three files above.
        if (!shell::BindOfficeDrawing(ReadData("offtex.dat")))
            failure = "the office's textures did not load";
    }
};

// Built once, on the first call from either benchmark, so each can also be run alone. A failure is
// kept as well: both then report the same text, and nothing is tried twice.
Office& TheOffice()
{
    static Office office;
    return office;
}

void OfficeFrame(benchmark::State& state)
{
    Office& office = TheOffice();
    if (!office.failure.empty()) {
        state.SkipWithError(office.failure.c_str());
        return;
    }
    for (auto _ : state) {
        (void)DeviceBeginScene(true);
        SetClearColor(kClearColour);
        (void)DeviceClear();
        shell::SetOfficeCameraTransforms();
        (void)office::OfficeDrawPass1(0, 0);
        (void)office::OfficeDrawPass3(0, 0);
        (void)DeviceEndScene();
        // Presenting is part of the timed frame, as it is in the game's own loop.
        office.app.device->Present();
    }
    // The rate divides the iterations by the measured time, so 90 frames in 3 seconds show as 30.
    // UseRealTime below makes that wall time; otherwise it would be processor time, which leaves
    // out waiting.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OfficeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Two skivor figures standing a yard and two yards in front of the desk, facing the camera, as the office's
/// people stand in its rooms.
struct OfficePeople {
    std::array<render::Character, 2> people{};
    std::string failure;

    // Needs a finished Office, since it looks up the desk in the current environment and reads the
    // camera. OfficeFrameWithFigures therefore reaches its static only after the office's failure
    // has been checked.
    OfficePeople()
    {
        core::FsConfig files;
        files.roots[0] = DataFolder().string() + "/";
        files.handleCount = 8;
        // The file system is started for the figure models, so it has to come before
        // SkivorModelFilesOpen.
        if (core::FsInit(files) != core::ErrorCode::Ok) {
            failure = "the data folder could not be opened";
            return;
        }
        if (!SkivorModelFilesOpen() || !SkivorModelFilesLoad(nullptr)) {
            failure = "the skivor figure models did not load";
            return;
        }
        office::SceneEntry* desk = office::OfficeFindEntry(office::GetCurrentOfficeEnv().Scene(), "DESK");
        if (desk == nullptr) {
            failure = "the office has no desk";
            return;
        }
        const office::OfficeCamera& camera = office::OfficeCameraState();
        // The direction from the desk to the camera in the plane of the first two coordinates,
        // brought to length 1 below so that it can be multiplied by yards. The two must stand
        // apart in that plane, as the length is the divisor.
        std::array<float, 2> towards{camera.position[0] - desk->position[0], camera.position[1] - desk->position[1]};
        const float length = std::hypot(towards[0], towards[1]);
        for (float& t : towards)
            t /= length;
        // A character's placement turns on the second matrix stack, by the angle tables.
        (void)core::AngleMathInit();
        (void)core::MatStacksInit(2);
        (void)core::MatStackCreate(0, 8);
        (void)core::MatStackCreate(1, 8);
        // Both stacks have to exist before the placements below; the first is left as the current
        // one.
        core::MatStackSelect(0);
        for (size_t i = 0; i < people.size(); ++i) {
            render::CharacterInit(people[i], nullptr, nullptr, nullptr);
            const float yards = 1.0f + static_cast<float>(i);
            // Steps sideways along (-towards[1], towards[0]), to opposite sides, so the nearer
            // figure does not stand in line with the farther one. With the desk at (0, 0) and
            // towards (0, -1), the figures stand at (0.4, -1) and (-0.4, -2).
            const float aside = i == 0 ? 0.4f : -0.4f;
            render::FigureSetPlacement(people[i],
                                       {desk->position[0] + towards[0] * yards - towards[1] * aside,
                                        desk->position[1] + towards[1] * yards + towards[0] * aside, desk->position[2]},
                                       0);
        }
    }
};

/// The same frame with two figures in it, drawn as the office's people are.
void OfficeFrameWithFigures(benchmark::State& state)
{
    Office& office = TheOffice();
    if (!office.failure.empty()) {
        state.SkipWithError(office.failure.c_str());
        return;
    }
    // Loaded on the first call and before the timed loop, so the frame time holds only the drawing
    // of the figures.
    static OfficePeople people;
    if (!people.failure.empty()) {
        state.SkipWithError(people.failure.c_str());
        return;
    }
    for (auto _ : state) {
        (void)DeviceBeginScene(true);
        SetClearColor(kClearColour);
        (void)DeviceClear();
        shell::SetOfficeCameraTransforms();
        (void)office::OfficeDrawPass1(0, 0);
        render::LodFrameDone(false);
        // Each figure is drawn under a record number of its own, here 0 and 1, its place in the
        // array.
        for (uint32_t record = 0; record < people.people.size(); ++record)
            (void)render::FigureDraw(record, people.people[record], 1.0f);
        // Comes after the last figure and before the closing pass, so that clusters still held in
        // the batch are drawn ahead of what that pass draws.
        render::ClusterBatchFlush();
        (void)office::OfficeDrawPass3(0, 0);
        (void)DeviceEndScene();
        office.app.device->Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OfficeFrameWithFigures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
