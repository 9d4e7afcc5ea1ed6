/*
 * Works out where the stadium keeps light off the ground and answers how bright a point is.
 * LightMapBuild has DrawFromAbove draw the stadium dark on white into the back buffer and capture
 * it; LightMapMask then turns the picture into an alpha mask and LightMapBlur softens it. The
 * results are two textures, main and half, and a byte map in main memory that LightMapValue reads
 * without the device. All of them sit in the state behind Map(). LightMapValueAt also uses the
 * slopes that LightMapSetProjection stores, so that call has to come first for points off the
 * ground.
 */
#include "render/lighting/light_map.h"

#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/device/surface_capture.h"
#include "render/lighting/scene_lights.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/game_objects.h"
#include "render/scene/views.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace render {
namespace {

namespace gfx = platform::gfx;

// The rows add up to 4, 16, 26, 16 and 4, in all 66. An even area keeps its value through the blur
// only while kBlurWeightSum agrees with that total, so change the two together.
constexpr std::array<std::array<int32_t, kBlurTaps>, kBlurTaps> kBlurKernel{{
    {0, 1, 2, 1, 0},
    {1, 4, 6, 4, 1},
    {2, 6, 10, 6, 2},
    {1, 4, 6, 4, 1},
    {0, 1, 2, 1, 0},
}};
constexpr int32_t kBlurReach = kBlurTaps / 2;
constexpr float kMapScale = 1.0f / kLightMapYards;  // 0.0025 of the map per yard
constexpr uint32_t kColormulRegister = 18;
constexpr uint32_t kSceneMatrixRegister = 4;
constexpr float kAboveClearDepth = 0.04f;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kAlphaShift = 24;
constexpr uint32_t kBlueMask = 0xFF;
constexpr int32_t kFrameValue = 1;

struct LightMapState {
    uint8_t strength = 0;
    gfx::Texture* main = nullptr;
    gfx::Texture* half = nullptr;
    // One byte per cell, high where the stadium covers the ground; null until a main map has been
    // built and captured.
    std::unique_ptr<std::array<uint8_t, kCpuMapSide * kCpuMapSide>> cpu;
    // How far x and y shift for each unit of z; 0 until LightMapSetProjection runs, which looks a
    // point up straight at its x and y.
    float k1 = 0;
    float k2 = 0;
    bool building = false;
    bool resetCallback = false;  ///< the targets are given up before the device resets
};

LightMapState& Map()
{
    static LightMapState state;
    return state;
}

void Rs(gfx::RenderState state, uint32_t value)
{
    SetRenderStateCached(static_cast<uint32_t>(state), value);
}

void Stage(gfx::StageState type, uint32_t value)
{
    SetTextureStageStateCached(0, static_cast<uint32_t>(type), value);
}

// Filter for GameObjListCopy: the stadium alone casts the shadow, so other types are left out of
// the picture.
bool KeepStadium(GameObj* const& slot, void* copy, void*)
{
    if (slot->type == kObjStaticStadium)
        (void)GameObjListAdd(static_cast<GameObjList*>(copy), slot);
    return true;
}

gfx::Matrix4 ToDevice(const core::Mat4& m)
{
    gfx::Matrix4 out;
    std::copy_n(m.m, 16, &out.m[0][0]);
    return out;
}

// The states of the pass that draws the stadium from above.
void AboveStates()
{
    Rs(gfx::RenderState::AlphaBlendEnable, 1);
    Rs(gfx::RenderState::ZWriteEnable, 1);
    // The greater depth wins here, the reverse of the usual test, so the depth buffer must start
    // at a low value; DrawFromAbove clears it to kAboveClearDepth for this.
    Rs(gfx::RenderState::ZFunc, static_cast<uint32_t>(gfx::Compare::Greater));
    Rs(gfx::RenderState::CullMode, static_cast<uint32_t>(gfx::Cull::None));
    Rs(gfx::RenderState::AlphaRef, 0);
    Rs(gfx::RenderState::AlphaFunc, static_cast<uint32_t>(gfx::Compare::Greater));
    // Alpha comes from the texture and must be above 0, so fully transparent texels are not drawn
    // and leave the white ground, which counts as lit.
    Rs(gfx::RenderState::AlphaTestEnable, 1);
    SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressU),
                          static_cast<uint32_t>(gfx::AddressMode::Wrap));
    SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::AddressV),
                          static_cast<uint32_t>(gfx::AddressMode::Wrap));
    Stage(gfx::StageState::ColorOp, static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    Stage(gfx::StageState::ColorArg1, static_cast<uint32_t>(gfx::TextureArg::Diffuse));
    Stage(gfx::StageState::AlphaOp, static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    Stage(gfx::StageState::AlphaArg1, static_cast<uint32_t>(gfx::TextureArg::Texture));
}

// Draws the stadium's static geometry from above into the target; false when there is none to draw or the picture
// could not be copied into the target.
bool DrawFromAbove(void* view, gfx::Texture* target)
{
    // A black colour multiplier with full alpha, to make the stadium stand out dark against the
    // white clear.
    VSConstantSet4(kColormulRegister, 0, 0, 0, 1);
    VSConstantsCommit(kColormulRegister, 1);
    GameObjList* own = ViewGetList(static_cast<ViewT*>(view));
    GameObjList* copy = GameObjListCopy(own, KeepStadium);
    if (copy == nullptr || GameObjListCount(copy, GameObjCount::Used) == 0) {
        GameObjListDestroy(copy);
        return false;
    }
    // From here to the second ViewAttachList the view holds the filtered copy. The early return
    // above comes before this, so it leaves the view's list untouched.
    ViewAttachList(static_cast<ViewT*>(view), copy, static_cast<ViewT*>(view)->listStage);
    // A clear or a scene start fails only on a lost device, and then the capture below fails and no map is kept.
    const uint32_t clear = SetClearColor(kWhite);
    (void)DeviceClear();
    (void)SetClearColor(clear);
    (void)DeviceBeginScene(false);
    VertexShaderReset();
    core::Mat4 scene = pending::SceneMatrix(0);
    SetFrameShaderConstants(scene, nullptr);
    // The frame constants take the matrix unchanged; the altered one then goes to registers 4 to
    // 7. It has to be uploaded after SetFrameShaderConstants, so that this version is the one the
    // pass draws with.
    scene.m[14] = 1;
    SetVertexShaderConstMatrix(kSceneMatrixRegister, ToDevice(scene));
    VSConstantsCommit(kSceneMatrixRegister, 4);
    VertexShaderSetTop("lightmap");
    AboveStates();
    // With the greater test, a fragment at depth 0.03 fails against 0.04 and is dropped, one at
    // 0.5 is drawn, and a later one at 0.3 in the same place fails against 0.5. The usual clear
    // depth comes back right after the clear.
    SetClearDepth(kAboveClearDepth);
    (void)DeviceClearDepth();
    ResetClearDepth();
    // A view draws by running its stage of its list, with the frame value of one.
    GameObjListRunStage(copy, kFrameValue, static_cast<ViewT*>(view)->listStage);
    const bool captured = CaptureBackBufferToTexture(target, true);
    (void)DeviceEndScene();  // fails only when no scene is open, and the picture is taken either way
    Stage(gfx::StageState::ColorOp, static_cast<uint32_t>(gfx::TextureOp::Modulate));
    Stage(gfx::StageState::ColorArg1, static_cast<uint32_t>(gfx::TextureArg::Texture));
    // The own list goes back before the copy is destroyed, so that the view does not point to a
    // dead list.
    ViewAttachList(static_cast<ViewT*>(view), own, static_cast<ViewT*>(view)->listStage);
    // The copy holds the objects as well: take them out first, so that its destruction leaves them alive.
    GameObjListForEach(
        own,
        [](GameObj* const& slot, void* list, void*) {
            (void)GameObjListRemove(static_cast<GameObjList*>(list), slot);
            return true;
        },
        copy, nullptr);
    GameObjListDestroy(copy);
    return captured;
}

// Locks the square target, applies the steps and unlocks it.
template <typename Steps>
void EditTexels(gfx::Texture* texture, uint32_t side, Steps steps)
{
    // A locked row may be longer than side * 4 bytes, so rows are copied one by one by the pitch
    // into a tight array and back. The steps can then index by y * side + x, and must leave the
    // array's size alone. The texels must be 32 bits wide. When the lock fails the steps do not
    // run.
    int32_t pitch = 0;
    auto* bits = static_cast<uint8_t*>(LockTextureLevel(texture, 0, &pitch));
    if (bits == nullptr)
        return;
    std::vector<uint32_t> texels(size_t{side} * side);
    for (uint32_t y = 0; y < side; ++y)
        std::copy_n(reinterpret_cast<uint32_t*>(bits + size_t(y) * pitch), side, texels.data() + size_t{y} * side);
    steps(texels);
    for (uint32_t y = 0; y < side; ++y)
        std::copy_n(texels.data() + size_t{y} * side, side, reinterpret_cast<uint32_t*>(bits + size_t(y) * pitch));
    UnlockTextureLevel(texture, 0);
}

gfx::Texture* Target(uint32_t side)
{
    return CreateTextureCounted(side, side, 1, gfx::kUsageRenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default);
}

// Makes the main texture and, from the same picture, the map in main memory. When the target or
// the drawing fails there is neither.
void BuildMain(void* view, uint32_t side, uint32_t blurs)
{
    LightMapState& m = Map();
    gfx::Texture* main = Target(side);
    if (main == nullptr)
        return;  // no render target: no map
    if (!DrawFromAbove(view, main)) {
        (void)ReleaseTextureCounted(main);
        return;
    }
    EditTexels(main, side, [&](std::vector<uint32_t>& texels) {
        LightMapMask(texels, true);
        LightMapBlur(texels, side, blurs);
    });
    // Kept before the second capture, so a failure there costs the map in main memory and not the
    // texture.
    m.main = main;
    // The back buffer still holds the picture from above: the map in main memory comes from it.
    gfx::Texture* full =
        CreateTextureCounted(kCpuMapSide, kCpuMapSide, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (full == nullptr)
        return;
    if (CaptureBackBufferToTexture(full, true))
        EditTexels(full, kCpuMapSide, [&](std::vector<uint32_t>& texels) {
            LightMapMask(texels, true);
            LightMapBlur(texels, kCpuMapSide, 1);
            LightMapKeepCpuMap(texels);
        });
    (void)ReleaseTextureCounted(full);
}

// Draws the stadium a second time at the smaller size. Its mask is not inverted, so unlike the
// main map it is high where the ground is open, and it gets a single blur.
void BuildHalf(void* view, uint32_t side)
{
    gfx::Texture* half = Target(side);
    if (half == nullptr)
        return;
    if (!DrawFromAbove(view, half)) {
        (void)ReleaseTextureCounted(half);
        return;
    }
    EditTexels(half, side, [&](std::vector<uint32_t>& texels) {
        LightMapMask(texels, false);
        LightMapBlur(texels, side, 1);
    });
    Map().half = half;
}

uint32_t CpuIndex(float coordinate)
{
    // At 0.0025 of the map per yard, 100 yards from the edge is a quarter of the cells across. The
    // clamp comes before the cast, since a negative float has no defined unsigned value; points
    // outside the map take the nearest edge cell.
    const float at = std::floor(coordinate * kMapScale * kCpuMapSide);
    return static_cast<uint32_t>(std::clamp(at, 0.0f, static_cast<float>(kCpuMapSide - 1)));
}

}  // namespace

// The picture is taken from the back buffer, so the map can be no larger: 1024 asked on 800 by 600
// gives 600, and the half map is then 300.
uint32_t LightMapSize(uint32_t requested, uint32_t backWidth, uint32_t backHeight)
{
    return std::min({requested, backWidth, backHeight});
}

// Moves the blue channel into alpha and clears the colours: 0xFF102030 has blue 0x30 and becomes
// 0x30000000. Inverted, dark texels get the high alpha and white ones the low.
void LightMapMask(std::span<uint32_t> texels, bool invert)
{
    for (uint32_t& texel : texels) {
        const uint32_t blue = texel & kBlueMask;
        texel = (invert ? kFullLight - blue : blue) << kAlphaShift;
    }
}

// Does nothing when the count is 0, the side is shorter than the kernel or there are too few
// texels. Blurred texels keep alpha only, so it belongs after LightMapMask.
void LightMapBlur(std::span<uint32_t> texels, uint32_t side, uint32_t count)
{
    if (count == 0 || side < kBlurTaps || texels.size() < size_t{side} * side)
        return;
    // Every pass reads the unblurred source, so one pass gives what any number of them would.
    const std::vector<uint32_t> source(texels.begin(), texels.end());
    const auto n = static_cast<int32_t>(side);
    // The kernel must not reach past the edge, so the outer two rows and columns keep their
    // unblurred values; a side of 5 has just the texel at (2, 2) blurred.
    for (int32_t y = kBlurReach; y < n - kBlurReach; ++y)
        for (int32_t x = kBlurReach; x < n - kBlurReach; ++x) {
            int32_t sum = 0;
            for (int32_t dy = -kBlurReach; dy <= kBlurReach; ++dy)
                for (int32_t dx = -kBlurReach; dx <= kBlurReach; ++dx)
                    sum += static_cast<int32_t>(source[size_t(y + dy) * side + size_t(x + dx)] >> kAlphaShift) *
                           kBlurKernel[size_t(dy + kBlurReach)][size_t(dx + kBlurReach)];
            texels[size_t(y) * side + size_t(x)] = static_cast<uint32_t>(sum / kBlurWeightSum) << kAlphaShift;
        }
}

// Keeps the alpha byte of each texel. A mask that is too short leaves the earlier map in place,
// and texels beyond the map's size are ignored.
void LightMapKeepCpuMap(std::span<const uint32_t> mask)
{
    LightMapState& m = Map();
    if (mask.size() < size_t{kCpuMapSide} * kCpuMapSide)
        return;
    m.cpu = std::make_unique<std::array<uint8_t, kCpuMapSide * kCpuMapSide>>();
    for (size_t i = 0; i < m.cpu->size(); ++i)
        (*m.cpu)[i] = static_cast<uint8_t>(mask[i] >> kAlphaShift);
}

namespace {

// Clearing the pointers makes a second call harmless and tells the next LightMapBuild to draw the
// maps again.
void ReleaseTargets()
{
    LightMapState& m = Map();
    if (m.main != nullptr)
        (void)ReleaseTextureCounted(m.main);
    if (m.half != nullptr)
        (void)ReleaseTextureCounted(m.half);
    m.main = nullptr;
    m.half = nullptr;
}

/// The targets live in the device's own memory, which a device will not reset while anything holds it: they go
/// before a reset, and the next build draws them again. The map in main memory stays.
void LightMapOnReset(bool lost)
{
    if (lost)
        ReleaseTargets();
}

}  // namespace

void LightMapBuild(void* view, uint32_t requestedSize, uint8_t strength, uint32_t mainBlurCount)
{
    LightMapState& m = Map();
    // Strength 0 returns before it is stored, so the value of an earlier build stays. Any other
    // strength is kept even when nothing can be drawn afterwards.
    if (strength == 0)
        return;
    m.strength = strength;
    const gfx::PresentParams* params = LayerDevice() != nullptr ? &LayerDevice()->Presentation() : nullptr;
    if (params == nullptr || mainBlurCount == 0)
        return;
    const uint32_t side = LightMapSize(requestedSize, params->backBufferWidth, params->backBufferHeight);
    gfx::Surface* colour = GetRenderTargetSurface();
    gfx::Surface* depth = CurrentDepthStencil();
    m.building = true;
    // A map that is already there is kept as it is, even if another size is asked for;
    // LightMapFree comes first when it should be drawn anew.
    if (m.main == nullptr)
        BuildMain(view, side, mainBlurCount);
    if (m.half == nullptr)
        BuildHalf(view, side / 2);
    m.building = false;
    // The flag keeps the callback from being added twice, as a build after a reset comes through
    // here again.
    if ((m.main != nullptr || m.half != nullptr) && !m.resetCallback) {
        DeviceResetCallbackAdd(LightMapOnReset);
        m.resetCallback = true;
    }
    (void)SetRenderTargetPair(colour, depth);
    ReleaseIfAny(colour);
    ReleaseIfAny(depth);
}

// Frees the byte map as well, after which LightMapValue answers full light everywhere.
void LightMapFree()
{
    LightMapState& m = Map();
    ReleaseTargets();
    if (std::exchange(m.resetCallback, false))
        DeviceResetCallbackRemove(LightMapOnReset);
    m.cpu.reset();
}

// Forgets both textures without releasing them, unlike LightMapFree; the byte map and the reset
// callback stay.
void LightMapReset()
{
    Map().main = nullptr;
    Map().half = nullptr;
}

uint8_t LightMapValue(float x, float y)
{
    const LightMapState& m = Map();
    if (!m.cpu)
        return kFullLight;
    const uint32_t column = CpuIndex(x + kLightMapHalfYards);
    // Rows run downwards while y grows upwards, so y is subtracted: the largest y falls in row 0.
    // The column runs the same way as x.
    const uint32_t row = CpuIndex(kLightMapHalfYards - y);
    return static_cast<uint8_t>(kFullLight - (*m.cpu)[size_t{row} * kCpuMapSide + column]);
}

// Slides the point along the slopes to the ground before the lookup: with k1 at 0.5 and z at -2, x
// moves by -1.
uint8_t LightMapValueAt(core::Vec3T point)
{
    return LightMapValue(point.x + Map().k1 * point.z, point.y + Map().k2 * point.z);
}

// Copies what z adds to x and y in the scene matrix of this moment. A later change of the matrix
// is not followed until the next call.
void LightMapSetProjection()
{
    const core::Mat4 scene = pending::SceneMatrix(0);
    Map().k1 = scene[2][0];
    Map().k2 = scene[2][1];
}

bool LightMapBuilding()
{
    return Map().building;
}

bool LightMapHasMain()
{
    return Map().main != nullptr;
}

uint8_t LightMapStrength()
{
    return Map().strength;
}

gfx::Texture* LightMapHalfTexture()
{
    return Map().half;
}

gfx::Texture* LightMapMainTexture()
{
    return Map().main;
}

}  // namespace render
