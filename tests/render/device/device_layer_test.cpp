// The device layer over the recording device: which calls reach the device, and what the layer keeps.
#include "../layer_fixture.h"

#include "render/device/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace render;
using platform::gfx::Format;
using platform::gfx::RecordingDevice;
using test::LayerTest;

// These are Direct3D 9's numbers: three render states, three sampler states and two filter values.
// The recording device writes them as digits in its call texts, which is why the expected strings
// below contain 7, 28 or 195.
constexpr uint32_t kZEnable = 7;
constexpr uint32_t kFogEnable = 28;
constexpr uint32_t kDepthBias = 195;
constexpr uint32_t kMagFilter = 5;
constexpr uint32_t kMinFilter = 6;
constexpr uint32_t kLodBias = 8;
constexpr uint32_t kAnisotropic = 3;
constexpr uint32_t kLinear = 2;

TEST_F(LayerTest, RenderStatesReachTheDeviceOnlyWhenTheyChange)
{
    // The state's default is 1, so the first call is a change and the second is not. The blank
    // after the 7 in the counted text keeps numbers such as 70 out.
    SetRenderStateCached(kZEnable, 0);
    SetRenderStateCached(kZEnable, 0);
    EXPECT_EQ(device().Count("SetRenderState 7 "), 1u);

    // On this device a depth bias is dropped altogether: it is neither sent nor kept in the
    // shadow.
    SetRenderStateCached(kDepthBias, 5);
    EXPECT_EQ(device().Count("SetRenderState 195"), 0u);
    EXPECT_EQ(RenderStateShadow(kDepthBias), 0u);

    SuppressStateChanges(true);
    SetRenderStateCached(kFogEnable, 1);
    EXPECT_EQ(device().Count("SetRenderState 28 "), 0u);
    EXPECT_EQ(RenderStateShadow(kFogEnable), 0u) << "a suppressed change leaves the shadow as it was";
    SuppressStateChanges(false);
    // Because the shadow kept 0 during the suppression, the same request now counts as a change.
    // Had the shadow taken the 1, the device would never receive it.
    SetRenderStateCached(kFogEnable, 1);
    EXPECT_EQ(device().Count("SetRenderState 28 1"), 1u);
}

TEST_F(LayerTest, SamplerRequestsTheDeviceCannotDoAreReplacedOrDropped)
{
    device().caps.minAnisotropic = false;
    device().caps.mipLodBias = false;
    // The app holds its own copy of the capabilities, so it is brought in line with the changed
    // device.
    app->caps = device().caps;
    // Anisotropic, 3, is turned into linear, 2, before the comparison with the shadow.
    SetSamplerStateCached(0, kMinFilter, kAnisotropic);
    EXPECT_EQ(device().Count("SetSamplerState 0 6 2"), 1u);
    SetSamplerStateCached(0, kMinFilter, kAnisotropic);
    EXPECT_EQ(device().Count("SetSamplerState 0 6"), 1u) << "the shadow holds linear, so nothing is sent";
    // The bias travels as the bits of a float, here 1.0. There is no substitute for it as there is
    // for the filter, so nothing is sent.
    SetSamplerStateCached(0, kLodBias, 0x3F800000);
    EXPECT_EQ(device().Count("SetSamplerState 0 8"), 0u);
    SetSamplerStateCached(0, kMagFilter, kLinear);
    EXPECT_EQ(SamplerStateShadow(0, kMagFilter), kLinear);
}

TEST_F(LayerTest, TexturesShadersAndFormatsAreSentOnChangeAndStageSixteenIsIgnored)
{
    platform::gfx::Texture* texture = CreateTextureCounted(4, 4, 1, 0, Format::A8R8G8B8, platform::gfx::Pool::Managed);
    ASSERT_NE(texture, nullptr);
    // Of these three calls the first is sent, the second repeats the bound texture and the third
    // names a stage past the last one, 15.
    SetTextureCached(0, texture);
    SetTextureCached(0, texture);
    SetTextureCached(16, texture);
    EXPECT_EQ(device().Count("SetTexture"), 1u);
    // The texture is unbound before its release, so the stage no longer refers to it when the
    // count is expected to reach 0.
    SetTextureCached(0, nullptr);

    // The call returns the format set before it, so the second one gives back 0x142, which the
    // recorder writes as 322.
    uint32_t before = SetFVFCached(0x142);
    EXPECT_EQ(SetFVFCached(0x142), 0x142u);
    (void)before;
    EXPECT_EQ(device().Count("SetFvf 322"), 2u) << "the vertex format is always sent";
    EXPECT_EQ(ReleaseTextureCounted(texture), 0u);
}

TEST_F(LayerTest, DefaultListsApplyThroughTheCacheAndFallBackToTheBuiltInList)
{
    EXPECT_EQ(RenderStateDefault(kZEnable), 1u);
    // A list of defaults is closed by an entry with kStateListEnd.
    const RenderStateValue mine[] = {{kFogEnable, 1}, {kStateListEnd, 0}};
    SetRenderStateDefaults(mine);
    EXPECT_EQ(RenderStateDefault(kFogEnable), 1u);
    EXPECT_EQ(RenderStateDefault(kZEnable), 1u) << "missing from the current list, found in the built-in one";
    EXPECT_EQ(RenderStateDefault(999), 0u);
    // Reading falls back to the built-in list but changing does not: a state missing from the
    // current list is refused.
    EXPECT_FALSE(ChangeRenderStateDefault(kZEnable, 0));
    SetRenderStateDefaults(nullptr);

    // The first apply brings the shadows to their defaults, whatever they held; the second can
    // then be expected to send nothing.
    ApplyAllDefaults();
    device().ClearCalls();
    ApplyAllDefaults();
    EXPECT_TRUE(device().calls.empty()) << "a second apply finds every shadow equal";
    SetRenderStateCached(kZEnable, 0);
    ResetRenderState(kZEnable);
    EXPECT_EQ(device().Count("SetRenderState 7 1"), 1u);
}

TEST_F(LayerTest, RingsDiscardOnTheirFirstLockAndWhenFull)
{
    // Ring 0 has 256 bytes and ring 1 has 64. The list ends with a null pointer, which the
    // returned count of 2 leaves out.
    BufferRingDesc vertices{0, 256, kRingTypeVertex << kRingTypeShift, 0x142, 16};
    BufferRingDesc indices{1, 64, kRingTypeIndex << kRingTypeShift, 0, 2};
    std::array<const BufferRingDesc*, 3> list{&vertices, &indices, nullptr};
    EXPECT_EQ(DynamicBuffersCreate(list), 2u);
    EXPECT_EQ(DynamicBuffersCreate(list), 2u);
    EXPECT_EQ(device().Count("CreateVertexBuffer"), 1u) << "a second list changes nothing";

    void* data = nullptr;
    bool wrapped = false;
    DynamicBuffer* ring = DynamicBufferLockAt(0, 100, data, wrapped);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(wrapped) << "the first lock after a rewind starts the ring again";
    // Locking does not move the offset; only advancing by the bytes written does, so the next lock
    // starts at 100.
    DynamicBufferAdvance(ring, 100);
    DynamicBufferUnlock(ring);
    (void)DynamicBufferLock(ring, 100, wrapped);
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(DynamicBufferOffset(ring), 100u);
    // The offset is now 200, and 56 more bytes would end exactly at 256. Reaching the size already
    // counts as full, so the next lock starts again at 0.
    DynamicBufferAdvance(ring, 100);
    DynamicBufferUnlock(ring);
    (void)DynamicBufferLock(ring, 56, wrapped);
    EXPECT_TRUE(wrapped) << "offset + bytes reaching the size wraps";
    EXPECT_EQ(DynamicBufferOffset(ring), 0u);
    DynamicBufferUnlock(ring);
    DynamicBuffersRewind();
    EXPECT_EQ(DynamicBufferOffset(ring), 0u);
    // Direct3D 9 refuses to reset a device while default pool buffers are alive, so the release
    // must leave none.
    DynamicBuffersRelease();
    EXPECT_EQ(device().liveDefaultObjects, 0);
}

TEST_F(LayerTest, ARingThatCouldNotBeMadeIsNeverLocked)
{
    device().createFailures = 1;
    BufferRingDesc vertices{0, 256, kRingTypeVertex << kRingTypeShift, 0x142, 16};
    std::array<const BufferRingDesc*, 2> list{&vertices, nullptr};
    // The count returned covers the rings in the list, not the buffers that were really made. A
    // caller learns of the failure only from the null pointer of the lock.
    EXPECT_EQ(DynamicBuffersCreate(list), 1u);
    bool wrapped = true;
    EXPECT_EQ(DynamicBufferLock(DynamicBufferAt(0), 16, wrapped), nullptr);
}

// The callbacks get nothing but the flag, so they write to a shared list: a capital for
// invalidating, a small letter for restoring.
std::vector<char> gCalls;
void CallbackA(bool invalidate)
{
    gCalls.push_back(invalidate ? 'A' : 'a');
}
void CallbackB(bool invalidate)
{
    gCalls.push_back(invalidate ? 'B' : 'b');
}

TEST_F(LayerTest, ResetCallbacksRunNewestFirstBothWays)
{
    gCalls.clear();
    // B is registered last and runs first when invalidating and also when restoring; the restore
    // does not reverse the order.
    DeviceResetCallbackAdd(CallbackA);
    DeviceResetCallbackAdd(CallbackB);
    DeviceNotifyInvalidate();
    DeviceNotifyRestore();
    EXPECT_EQ(std::string(gCalls.begin(), gCalls.end()), "BAba");
    gCalls.clear();
    DeviceResetCallbackRemove(CallbackB);
    DeviceNotifyInvalidate();
    EXPECT_EQ(std::string(gCalls.begin(), gCalls.end()), "A");
    // CallbackA still holds one place, so the list fills before the loop ends and the last four
    // registrations are dropped. The same function may be registered many times.
    for (uint32_t i = 0; i < kMaxResetCallbacks + 3; ++i)
        DeviceResetCallbackAdd(CallbackB);
    gCalls.clear();
    DeviceNotifyRestore();
    EXPECT_EQ(gCalls.size(), kMaxResetCallbacks) << "a full list drops further registrations";
}

TEST_F(LayerTest, TextureMemoryCountsEveryLevelAndLeavesWithTheLastReference)
{
    // Other textures may already be counted, so the test compares differences from this total.
    int32_t before = TextureMemoryTotal();
    // Zero levels asks for the full chain down to 1x1, here 43 pixels and 86 bytes.
    platform::gfx::Texture* texture = CreateTextureCounted(8, 4, 0, 0, Format::R5G6B5, platform::gfx::Pool::Managed);
    ASSERT_NE(texture, nullptr);
    // 8x4, 4x2, 2x1, 1x1 at two bytes each.
    EXPECT_EQ(TextureMemoryTotal() - before, (32 + 8 + 2 + 1) * 2);
    // The extra reference is taken on the texture itself. The first counted release then returns 1
    // and leaves the total alone; the bytes are subtracted when the count reaches 0.
    texture->AddRef();
    EXPECT_EQ(ReleaseTextureCounted(texture), 1u);
    EXPECT_EQ(TextureMemoryTotal() - before, 86) << "still held elsewhere";
    EXPECT_EQ(ReleaseTextureCounted(texture), 0u);
    EXPECT_EQ(TextureMemoryTotal(), before);
}

TEST_F(LayerTest, PixelsBecomeATextureOfTheirOwnFormatLevelByLevel)
{
    // Two levels of 565 pixels, the second following the first; no block compression on this device.
    std::vector<uint16_t> pixels(4 * 4 + 2 * 2);
    // Each pixel gets a value of its own, so a wrong level or row shows up in the comparison.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint16_t>(0x1000 + i);
    // The conversion to DXT1 is requested, but without device support the pixels keep their own
    // format.
    platform::gfx::Texture* texture = DeviceTextureFromPixels(pixels.data(), 4, 4, kPixelRgb565, 2, kConvertToDxt1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->LevelDesc(0).format, Format::R5G6B5);
    platform::gfx::Surface* second = texture->SurfaceLevel(1);
    platform::gfx::LockedRect locked;
    ASSERT_EQ(second->Lock(locked, nullptr, platform::gfx::kLockReadOnly), platform::gfx::Result::Ok);
    // The second row is found through the pitch, since a locked row may be longer than its pixels.
    // Its second pixel is number 3 of this 2x2 level, after the 16 of the first level, so 0x1013
    // is expected.
    const auto* row1 = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(locked.bits) + locked.pitch);
    EXPECT_EQ(row1[1], 0x1000 + 16 + 3);
    (void)second->Unlock();
    // The surface reference is given back before the texture, whose count is expected to reach 0.
    second->Release();
    EXPECT_EQ(ReleaseTextureCounted(texture), 0u);
    EXPECT_EQ(DeviceTextureFromPixels(pixels.data(), 4, 4, 77, 1, 0), nullptr) << "an unknown pixel code";
}

TEST_F(LayerTest, PresentTogglesTheParityAndScissorsStayInsideTheViewport)
{
    FrameParityReset();
    EXPECT_EQ(DevicePresent(), 1);
    EXPECT_EQ(DevicePresent(), 0);
    EXPECT_EQ(DevicePresent(), 1);
    // The viewport starts at 10, 20 and is 100 by 50, so its far edges are 110 and 70. The
    // oversized scissor is cut to those edges on all sides.
    SetViewportRect(10, 20, 100, 50);
    SetScissorClipped(-5, -5, 4000, 4000);
    platform::gfx::Rect scissor;
    GetScissor(scissor);
    EXPECT_EQ(scissor, (platform::gfx::Rect{10, 20, 110, 70}));
}

TEST_F(LayerTest, EndSceneRestoresWhiteClearsAndLiftsSuppression)
{
    ASSERT_EQ(DeviceBeginScene(true), platform::gfx::Result::Ok);
    SuppressStateChanges(true);
    ShaderSelectLock(true);
    (void)DeviceEndScene();
    EXPECT_FALSE(ShaderSelectLocked());
    // Setting a clear colour returns the previous one, which is how the restored white is read
    // here.
    EXPECT_EQ(SetClearColor(0), 0xFFFFFFFFu);
    // The fog state reaches the device only if ending the scene lifted the suppression.
    SetRenderStateCached(kFogEnable, 1);
    EXPECT_EQ(device().Count("SetRenderState 28 1"), 1u);
    float minZ = 0;
    float maxZ = 0;
    GetViewportDepthRange(minZ, maxZ);
    EXPECT_FLOAT_EQ(minZ, 0.01f);
    EXPECT_FLOAT_EQ(maxZ, 0.99f);
}

TEST_F(LayerTest, AResetRetriesWithA32BitBufferAndLeavesNoStaleShadow)
{
    // The fog state and a texture are put into the shadows before the reset, so that a shadow left
    // over from before it would swallow the repeated requests below.
    SetRenderStateCached(kFogEnable, 1);
    platform::gfx::Texture* texture = CreateTextureCounted(4, 4, 1, 0, Format::A8R8G8B8, platform::gfx::Pool::Managed);
    SetTextureCached(0, texture);
    // Three failures and then a success make four calls. The first asks for R5G6B5 and the other
    // three for format 21, which is Direct3D's A8R8G8B8.
    device().resetFailures = 3;
    device().ClearCalls();
    app->presentation.backBufferFormat = Format::R5G6B5;
    EXPECT_EQ(DeviceResetWithRetry(app->presentation), platform::gfx::Result::Ok);
    EXPECT_EQ(device().Count("Reset "), 4u);
    EXPECT_EQ(device().Count("Reset 640 480 21"), 3u) << "retries ask for A8R8G8B8";
    // The device went back to its starting states: asking for the old ones again must reach it.
    SetRenderStateCached(kFogEnable, 1);
    SetTextureCached(0, texture);
    EXPECT_EQ(device().Count("SetRenderState 28 1"), 1u);
    EXPECT_EQ(device().Count("SetTexture 0 object"), 1u);
    SetTextureCached(0, nullptr);
    EXPECT_EQ(ReleaseTextureCounted(texture), 0u);

    // Each failed call takes one from this number, so what remains tells how many attempts were
    // made before giving up.
    device().resetFailures = 100;
    EXPECT_NE(DeviceResetWithRetry(app->presentation), platform::gfx::Result::Ok);
    EXPECT_EQ(device().resetFailures, 100 - static_cast<int32_t>(kResetAttempts)) << "at most eleven calls";
}

TEST_F(LayerTest, CapabilityWordFollowsTheDeviceAndTheVertexProcessing)
{
    EXPECT_TRUE(DeviceCapFlag(kCapCubeTextures));
    EXPECT_FALSE(DeviceCapFlag(kCapHardwareVertexShaders)) << "a device with no vertex programs is mixed";
    EXPECT_TRUE(DeviceCapFlag(kCapHardwareVertexProcessing));
    EXPECT_TRUE(TextureFormatSupported(kFormatIndexA8R8G8B8));
    EXPECT_FALSE(TextureFormatSupported(kFormatIndexDxt1));
    EXPECT_EQ(FormatBitsPerPixel(Format::D24S8), 32u);
    EXPECT_EQ(FormatBitsPerPixel(Format::Dxt1), 8u);
    // A format the device layer knows need not have a pixel code; this one maps to kPixelUnknown.
    EXPECT_EQ(FormatToPixelCode(Format::X1R5G5B5), kPixelUnknown);
    EXPECT_EQ(VideoMemoryMB() % 2, 0u);
}

class NoHardwareShaders : public LayerTest {
protected:
    // The base setup is replaced by nothing, because these tests must set capabilities and app
    // options before the device is created. Each therefore calls D3DAppCreate and then
    // DeviceLayerInit itself.
    void SetUp() override {}
};

// The high byte of a shader version is its major number, so 0x300 is 3.0. The function is handed
// to the app and fills in the device's capabilities while the device is being made.
void ShaderModelThree(RecordingDevice& device)
{
    device.caps.vertexShaderVersion = 0x300;
    device.caps.pixelShaderVersion = 0x300;
    device.caps.vertexShaderConstants = 256;
}

TEST_F(NoHardwareShaders, HardwareThatPassesEveryTestGetsHardwareVertexShaders)
{
    app = std::make_unique<test::RecordingApp>(ShaderModelThree);
    ASSERT_EQ(D3DAppCreate(*app), kAppOk);
    DeviceLayerInit();
    EXPECT_TRUE(DeviceCapFlag(kCapHardwareVertexShaders));
    EXPECT_TRUE(HardwareVertexShaders());
}

TEST_F(NoHardwareShaders, TheGameDefaultGivesMixedVertexProcessing)
{
    app = std::make_unique<test::RecordingApp>(ShaderModelThree);
    // The device is as capable as in the test before; this option alone leads to mixed processing.
    // It is set before D3DAppCreate, where the device is made.
    app->hardwareShadersAllowed = false;
    ASSERT_EQ(D3DAppCreate(*app), kAppOk);
    DeviceLayerInit();
    EXPECT_FALSE(DeviceCapFlag(kCapHardwareVertexShaders));
    EXPECT_TRUE(DeviceCapFlag(kCapHardwareVertexProcessing));
    EXPECT_TRUE(HardwareOrMixedVertexProcessing());
    EXPECT_FALSE(HardwareVertexShaders());
}

}  // namespace
