// One office frame at 1024 x 768 as the game's office frame draws it: the renderer's own pipelines and shader pack,
// the office camera's transforms from the desk's stop, and both draw passes over the starter office, presented.
// Under software OpenGL the office should hold 30 frames a second, 33 ms a frame.
#include "shell/modules/office_drawing.h"

#include "core/math/matrix_library.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "office/environment.h"
#include "render/app_framework.h"
#include "render/device_layer.h"
#include "render/graphics.h"
#include "render/materials.h"
#include "render/mesh_drawing.h"
#include "render/model_image.h"
#include "render/palette_table.h"
#include "render/render_context.h"
#include "render/screen_transitions.h"
#include "render/shader_pack.h"
#include "render/shader_registry.h"
#include "render/stock_pipelines.h"
#include "render/textures.h"
#include "render/vertex_formats.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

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
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

std::filesystem::path DataFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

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
    std::vector<std::byte> shaders, objects, dressings;
    std::string failure;

    Office()
    {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
            failure = "no OpenGL";
            return;
        }
        if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}) !=
                core::ErrorCode::Ok ||
            core::ResInit({4, 0}) != core::ErrorCode::Ok ||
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
        LoadShaderProgramsFrom(pack);
        (void)core::ResClose(pack);
        GfxSetScreenWidth(static_cast<int32_t>(app.backBuffer.width));
        GfxSetScreenHeight(static_cast<int32_t>(app.backBuffer.height));
        SetLightMode(LightMode::FixedFunction);
        if (!office::OfficeLoadRooms(office::kEnvOffice, objectFile, dressingFile)) {
            failure = "the office's rooms did not load";
            return;
        }
        office::OfficeSwitchRoom(office::RoomIndex::Office);
        office::OfficeCameraUpdate();
        if (!shell::BindOfficeDrawing(ReadData("offtex.dat")))
            failure = "the office's textures did not load";
    }
};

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
        office.app.device->Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OfficeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
