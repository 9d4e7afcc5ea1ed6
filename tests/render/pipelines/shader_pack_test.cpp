// The compiled shader pack on the OpenGL device: the default road's programs build from the pack, and the
// batcher draws through "screenspace" with them; the start makes the scene's blank texture and the stop gives it back.
#include "../gl_fixture.h"

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_pack.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/vertex_formats.h"
#include "render/screen/primitive_batcher.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Takes the renderer through one whole run on an OpenGL device: start, loading the shader
// programs, a rectangle drawn and read back, a simulated device loss and the stop. ReadPack
// returns the bytes of the built pack, or an empty vector if the file cannot be opened, which the
// test reports as a failure. QuietApp supplies an application with a hidden window. The steps
// build on each other: device, registries and stock passes have to exist before the programs load,
// and the programs before the batcher can draw with them.
std::vector<std::byte> ReadPack()
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / kShaderPackFile, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> out(bytes.size());
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

// Messages are collected as text instead of being shown, so a run without a user does not stop at
// a dialog and a failed start can print its reason.
class QuietApp : public D3DApp {
public:
    QuietApp()
    {
        hiddenWindow = true;
        presentInterval = 0;
        desiredWidth = 640;
        desiredHeight = 480;
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

TEST(ShaderPackTest, TheDefaultRoadsProgramsBuildAndDrawThroughTheirPipelines)
{
    constexpr uint32_t kHeapBytes = 16 << 20;
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
              core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
    test::MakeGlDevice(1, 1).reset();  // chooses the off-screen driver where there is no display
    QuietApp app;
    app.hardwareShadersAllowed = false;  // the game's default road
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    ApplyAllDefaults();
    RenderRegistryInit(kRegistryPool, kRegistryTables);
    StockPassesInit();
    VertexShaderSystemInit(32);
    PixelShaderSystemInit(0, 32);
    // The start has to work without the pack. The programs are loaded by hand further down, once
    // the pack has been opened from memory.
    ShaderSystemStart();  // no file system here, so the pack is not found by name
    TextureRecord* blank = SceneBlankTexture();
    ASSERT_NE(blank, nullptr) << "the scene's blank texture is made at the start";
    // The scene keeps a texture record; the device texture behind it is found through the record's
    // slot, with the key that stands for no palette.
    gfx::Texture* blankTexture = TextureSlotFind(blank->slot, kNoPaletteKey);
    ASSERT_NE(blankTexture, nullptr);
    EXPECT_EQ(blankTexture->LevelDesc(0).width, 32u);
    EXPECT_EQ(blankTexture->LevelDesc(0).format, gfx::Format::A8R8G8B8);
    {
        gfx::Surface* level = blankTexture->SurfaceLevel(0);
        gfx::LockedRect locked;
        ASSERT_EQ(level->Lock(locked, nullptr, gfx::kLockReadOnly), gfx::Result::Ok);
        uint32_t nonZero = 0;
        // Rows are stepped by the locked pitch, which may be larger than the 128 bytes that 32
        // texels take.
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                nonZero += reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                             size_t{y} * static_cast<size_t>(locked.pitch))[x] != 0;
        (void)level->Unlock();
        // SurfaceLevel hands out a reference, which is given back here after the unlock.
        level->Release();
        // Zero means that all 1024 texels are transparent black.
        EXPECT_EQ(nonZero, 0u);
    }

    std::vector<std::byte> image = ReadPack();
    ASSERT_FALSE(image.empty()) << "the content build writes the pack";
    core::ResFileT* pack = core::ResOpenMemory(image, "shaderdat.mem");
    ASSERT_NE(pack, nullptr);
    // The pack is closed right after this call, and the programs are checked and used later, so
    // they do not depend on the open file.
    LoadShaderProgramsFrom(pack);
    (void)core::ResClose(pack);
    EXPECT_TRUE(ShaderProgramsLoaded());
    EXPECT_EQ(ShaderProgramFailures(), 0u) << app.device->LastError();
    // A pipeline can be found by name even without its program, so the shader and the vertex
    // declaration are checked separately.
    for (const char* name : {"screenspace", "colormul", "lightmap"}) {
        PassObject* pipeline = VertexShaderFind(name);
        ASSERT_NE(pipeline, nullptr) << name;
        EXPECT_NE(pipeline->definition->device->shader, nullptr) << name;
        EXPECT_NE(pipeline->definition->device->declaration, nullptr) << name;
    }
    EXPECT_EQ(VertexShaderFind("stock")->definition->device->shader, nullptr) << "stock stays fixed function";

    PrimBatchInit();
    SetClearColor(0xFF000000);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
    PrimBatchSetShader("screenspace");
    // The arguments run left, right, top, bottom: x from -1 to 0 and y from 1 down to -1.
    PrimRect(-1, 0, 1, -1, 0xFF30A050);  // the left half of the screen, in clip space
    // The batcher gathers primitives, so the flush has to come before the pixels are read back.
    PrimBatchFlush();
    EXPECT_EQ(VertexShaderCurrent(), VertexShaderFind("screenspace"));
    std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    ASSERT_FALSE(pixels.empty());
    // The size is taken from the back buffer. At 640 x 480 the samples are at columns 160 and 480
    // of row 240, both far from the edge at column 320, so rounding there cannot change the
    // result.
    uint32_t width = app.backBuffer.width;
    uint32_t row = app.backBuffer.height / 2;
    EXPECT_EQ(pixels[row * width + width / 4], 0xFF30A050u);
    EXPECT_EQ(pixels[row * width + 3 * width / 4], 0xFF000000u);
    PrimBatchShutdown();

    // True stands for the loss of the device. The programs go, but the pipelines stay registered
    // and can still be found by name with a null shader.
    ShaderProgramsOnReset(true);
    EXPECT_FALSE(ShaderProgramsLoaded());
    EXPECT_EQ(VertexShaderFind("screenspace")->definition->device->shader, nullptr) << "released at a loss";
    // The shader system stops while the registries and the device layer are still up. The heap
    // that was started first is shut down last.
    ShaderSystemStop();
    EXPECT_EQ(SceneBlankTexture(), nullptr) << "given back at the stop";
    FreeVertexFormats();
    VertexStockFree();
    PixelStockFree();
    StockPassesFree();
    RenderRegistryFree();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
    (void)core::ResShutdown();
    core::MemShutdown();
}

}  // namespace
