/*
 * Keeps the one current drawing state of the renderer and sends the device what a change to it
 * needs. Drawing code makes a model and a material list current and then applies a material, which
 * selects its pass, binds its textures and sends its constants. Pass and material are compared by
 * pointer with the last ones applied, so a repeat returns early. Render states go through the
 * device layer's cached setters, except the depth bias, which is checked against its own last
 * value. RenderStart comes before any drawing, as it sets the default texture and fills the pools
 * that RenderStop later frees.
 */
#include "render/models/render_context.h"

#include "render/device/device_layer.h"
#include "render/models/mesh_drawing.h"
#include "render/models/pose_hooks.h"
#include "render/scene/views.h"
#include "render/textures/palette_table.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace render {
namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kContextPixelShaderVersion = 3;
constexpr uint32_t kStockChunkCapacity = kRendererChunkCapacity;
constexpr uint32_t kRegistryPoolSize = 64;
constexpr uint32_t kRegistryTableCount = 8;
constexpr uint32_t kShaderTableCapacity = 32;
constexpr uint32_t kPoseMatrices = 14000;
constexpr uint32_t kPoseHalves = 1;
constexpr uint32_t kMatrixBufferMatrices = 8000;
constexpr uint32_t kMatrixBufferRegister = 27;
constexpr uint32_t kLocationsVersion = 0;
constexpr uint32_t kPaletteRecords = 600;
constexpr uint32_t kLargePaletteBuffers = 300;
constexpr uint32_t kSmallPaletteBuffers = 300;
constexpr float kFogDensityScale = 0.03f;
constexpr float kTableFogStart = 0.1f;
constexpr float kTableFogEnd = 0.9f;
constexpr float kDeviceBiasStep = -0.00015f;
constexpr float kProjectionBiasStep = 0.000015f;
constexpr float kDefaultNear = 1.0f;
constexpr float kDefaultFar = 100.0f;
constexpr float kEyeDistanceShare = 0.2f;
constexpr float kBiasRangeEnd = 0.01f;
constexpr uint32_t kTransformRegisters = 4;
/// The device's slope-scaled depth bias, which the device layer sets only here.
constexpr auto kSlopeScaleDepthBias = static_cast<gfx::RenderState>(175);

struct BlendRow {
    BlendMode mode;
    bool enable;
    gfx::Blend source;
    gfx::Blend destination;
};

// Each row gives the factors for source and target colour. With source 0.5 over target 0.25,
// Additive gives 0.75, while KeepDestination leaves 0.25, so such a draw changes no colour but can
// still write depth.
constexpr std::array<BlendRow, 7> kBlendRows{{
    {BlendMode::Opaque, false, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
    {BlendMode::Alpha, true, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
    {BlendMode::Additive, true, gfx::Blend::One, gfx::Blend::One},
    {BlendMode::AlphaAdditive, true, gfx::Blend::SrcAlpha, gfx::Blend::One},
    {BlendMode::AlphaAdditive2, true, gfx::Blend::SrcAlpha, gfx::Blend::One},
    {BlendMode::KeepDestination, true, gfx::Blend::Zero, gfx::Blend::One},
    {BlendMode::ColourAdditive, true, gfx::Blend::SrcColor, gfx::Blend::One},
}};
// Source plus target times (1 - source): 0.5 over 0.5 gives 0.75, so the sum approaches white
// without passing it.
constexpr BlendRow kScreenRow{BlendMode::Screen, true, gfx::Blend::One, gfx::Blend::InvSrcColor};

struct Fog {
    bool enabled = false;
    gfx::FogMode mode = gfx::FogMode::None;
    float start = 0;
    float end = 0;
    float a = 0;
    float b = 0;
    uint32_t colour = 0;
    float density = 0;
    bool vertex = false;
};

struct Context {
    const ModelContext* model = nullptr;
    uintptr_t userValue = 0;
    const MaterialList* list = nullptr;
    const Material* material = nullptr;
    PassObject* pass = nullptr;
    BlendMode blend = BlendMode::None;
    uint8_t flag = 0;
    TextureRecord builtInTexture;
    TextureRecord* defaultTexture = nullptr;
    Fog fog;
    // Bias last sent. Real values are clamped to 0 or more, so -1 matches none of them and makes
    // the next DepthBiasSet go through.
    float lastBias = -1;
    bool deviceBias = false;
};

// The state is built on the first call, so it exists whenever another function here asks for it.
Context& Ctx()
{
    static Context state;
    return state;
}

uint32_t N(auto e)
{
    return static_cast<uint32_t>(e);
}

void Render(gfx::RenderState state, uint32_t value)
{
    SetRenderStateCached(N(state), value);
}

void RenderF(gfx::RenderState state, float value)
{
    // The device takes float states as the raw bits in a 32-bit word, so 1.0 travels as
    // 0x3F800000; a numeric conversion would send 1 instead.
    SetRenderStateCached(N(state), std::bit_cast<uint32_t>(value));
}

void Stage(uint32_t stage, gfx::StageState state, gfx::TextureOp op)
{
    SetTextureStageStateCached(stage, N(state), N(op));
}

void ApplyBlendRow(const BlendRow& row)
{
    Render(gfx::RenderState::AlphaBlendEnable, row.enable ? 1 : 0);
    Render(gfx::RenderState::SrcBlend, N(row.source));
    Render(gfx::RenderState::DestBlend, N(row.destination));
}

// Sends the stored fog settings as a whole. The mode, range and vertex setters only store their
// values, so those reach the device at the next FogEnable call.
void FogApply()
{
    Fog& f = Ctx().fog;
    if (!f.enabled || f.mode == gfx::FogMode::None) {
        Render(gfx::RenderState::FogEnable, 0);
        (void)ChangeRenderStateDefault(N(gfx::RenderState::FogEnable), 0);
        return;
    }
    Render(gfx::RenderState::FogEnable, 1);
    (void)ChangeRenderStateDefault(N(gfx::RenderState::FogEnable), 1);
    // Vertex and table fog exclude each other here: each branch sets the other's mode to None, so
    // a switch leaves no trace of the earlier kind. The stored start and end serve the vertex
    // branch, while the table branch uses fixed limits.
    if (f.vertex) {
        Render(gfx::RenderState::RangeFogEnable, 1);
        Render(gfx::RenderState::FogVertexMode, N(f.mode));
        Render(gfx::RenderState::FogTableMode, N(gfx::FogMode::None));
        RenderF(gfx::RenderState::FogStart, f.start);
        RenderF(gfx::RenderState::FogEnd, f.end);
        return;
    }
    Render(gfx::RenderState::RangeFogEnable, 0);
    Render(gfx::RenderState::FogTableMode, N(f.mode));
    Render(gfx::RenderState::FogVertexMode, N(gfx::FogMode::None));
    RenderF(gfx::RenderState::FogStart, kTableFogStart);
    RenderF(gfx::RenderState::FogEnd, kTableFogEnd);
}

/// Where a rigid view matrix (row vectors) puts the eye: the translation taken back through the rotation.
std::array<float, 3> EyePosition(const core::Mat4& view)
{
    std::array<float, 3> eye{};
    // A point e goes to e * R + t, so the eye, which lands on zero, is -t times the inverse of R.
    // For a pure rotation that inverse is the transpose, hence the dot product with row j; a
    // scaled view would give a wrong eye. Without rotation, a translation of (0, 0, -5) puts the
    // eye at (0, 0, 5).
    for (size_t j = 0; j < eye.size(); ++j)
        eye[j] = -(view[3][0] * view[j][0] + view[3][1] * view[j][1] + view[3][2] * view[j][2]);
    return eye;
}

/// The projection's depth scale pulled in by a factor that doubles while the halved range still exceeds the eye
/// distance, so that the step stays visible at the distance drawn.
void PushProjection(float bias, const std::array<float, 3>& eyePoint)
{
    gfx::Matrix4 projection = CurrentProjection();
    if (bias > 0) {
        const ViewT* view = ViewCurrent();
        const float nearZ = view != nullptr ? view->nearPlane : kDefaultNear;
        const float farZ = view != nullptr ? view->farPlane : kDefaultFar;
        float eye = nearZ + (farZ - nearZ) * kEyeDistanceShare;
        // An eye point of all zeros means that none was given, as DepthBiasSetAt passes it; the
        // distance then stays at a fifth of the way from near to far.
        if (view != nullptr && eyePoint != std::array<float, 3>{0, 0, 0}) {
            const std::array<float, 3> from = EyePosition(view->viewMatrix);
            eye = std::hypot(eyePoint[0] - from[0], eyePoint[1] - from[1], eyePoint[2] - from[2]);
        }
        float factor = bias * kProjectionBiasStep;
        // With near 1, far 100, bias 1 and no point, eye is 20.8. The range 99 halves to 49.5 and
        // 24.75, doubling the factor twice to 0.00006, then to 12.375, which is below 20.8 and
        // ends the loop. The lower limit on the range stops it when the eye distance is 0.
        for (float range = farZ - nearZ; range > kBiasRangeEnd;) {
            range *= 0.5f;
            if (range < eye)
                break;
            factor *= 2;
        }
        projection.m[2][2] *= 1 - factor;
    }
    DevSetTransform(gfx::TransformSlot::Projection, projection);
}

}  // namespace

void ContextInit()
{
    Context& c = Ctx();
    TextureInitDefault(c.builtInTexture);
    c.defaultTexture = &c.builtInTexture;
    ContextClear();
    // Vertex fog wins when the device offers both kinds; with neither, the flag keeps its value.
    const uint32_t caps = DeviceCapFlagsWord();
    if ((caps & kCapVertexFog) != 0)
        c.fog.vertex = true;
    else if ((caps & kCapZFog) != 0)
        c.fog.vertex = false;
}

// Forgets what is current, so that the next pass or material is applied in full. Fog, the default
// texture and the depth bias are settings and survive the clear.
void ContextClear()
{
    Context& c = Ctx();
    c.model = nullptr;
    c.userValue = 0;
    c.list = nullptr;
    c.material = nullptr;
    c.pass = nullptr;
    c.blend = BlendMode::None;
    c.flag = 0;
    ShadersForgetCurrent();
}

void ContextBeginScene()
{
    // The clear must come before ContextSetPass: with no pass current, the default pass runs its
    // setup again even if it was the last one in force. The state defaults come last, so they win
    // over whatever that setup changed.
    ContextClear();
    PoseBufferFlip();
    VSMatrixBufferReset();
    ContextSetPass(nullptr);
    Stage(0, gfx::StageState::ColorOp, gfx::TextureOp::Modulate);
    Stage(0, gfx::StageState::AlphaOp, gfx::TextureOp::Modulate);
    RenderStateDefaults();
}

void ContextResetBlend()
{
    Context& c = Ctx();
    c.blend = BlendMode::Opaque;
    // Forgetting the material makes the next MaterialApply with a real one send everything again,
    // even if it is the same one as before. The pass stays current.
    c.material = nullptr;
    RenderStateDefaults();
}

void ContextSetModel(const ModelContext* model)
{
    Ctx().model = model;
}

const ModelContext* ContextModel()
{
    return Ctx().model;
}

// A level that is missing or has no image leaves the current model as it was. Otherwise the
// context points into the set's entry, so the set must stay in place while that model is current.
void ContextSetLodLevel(ModelLodSet& set, uint32_t level)
{
    const ModelLodEntry* entry = ModelLodSetEntry(set, level);
    if (entry != nullptr && entry->image != nullptr)
        ContextSetModel(&entry->context);
}

void ContextSetUserValue(uintptr_t value)
{
    Ctx().userValue = value;
}

uintptr_t ContextUserValue()
{
    return Ctx().userValue;
}

void ContextSetMaterialList(const MaterialList* list)
{
    Ctx().list = list;
}

const MaterialList* ContextMaterialList()
{
    return Ctx().list;
}

void ContextSetPass(PassObject* pass)
{
    // Null is turned into the default pass before the comparison, so asking for null while the
    // default is current does nothing.
    if (pass == nullptr)
        pass = PassFind(nullptr);
    Context& c = Ctx();
    if (pass == c.pass)
        return;
    // The setup runs before the pass becomes current, so ContextPass still returns the previous
    // one inside it.
    if (pass != nullptr && pass->setup != nullptr)
        pass->setup(*pass);
    c.pass = pass;
}

PassObject* ContextPass()
{
    return Ctx().pass;
}

const Material* ContextMaterial()
{
    return Ctx().material;
}

// The check is by pointer alone: changes inside a material that is already applied are not sent
// until another material is applied or the context forgets this one.
void MaterialApply(const Material* material)
{
    Context& c = Ctx();
    // A cleared context has no applied material, so a null material right after a clear keeps the pass in force.
    if (material == c.material)
        return;
    if (material == nullptr) {
        ContextSetPass(nullptr);
        c.material = nullptr;
        return;
    }
    ContextSetPass(material->pass);
    // The smaller count keeps the loop within both the pass and the material. A pass of 3 slots
    // with a material of 2 binds stages 0 and 1, and the stages from 2 up are disabled below. A
    // material without a pass binds none.
    const uint32_t slots = material->pass != nullptr ? std::min(material->pass->textureSlots, material->slotCount) : 0;
    for (uint32_t i = 0; i < slots; ++i) {
        const MaterialSlot& slot = material->slots[i];
        if (slot.texture != nullptr) {
            (void)TextureBindWithClut(i, slot.texture, slot.clut);
            TextureApplyAddressModes(i, *slot.texture);
        } else {
            // An empty slot gets the default texture, so the stage does not keep the one of the
            // previous material.
            ContextBindSlot(i, nullptr, nullptr);
        }
        VSConstantsSet(kRegMaterialSlots + i, slot.constants);
    }
    // The loop above only sets the registers; one commit then sends them as a single range.
    if (slots > 0)
        VSConstantsCommit(kRegMaterialSlots, slots);
    for (uint32_t stage = slots; stage < StageCount(); ++stage) {
        Stage(stage, gfx::StageState::ColorOp, gfx::TextureOp::Disable);
        Stage(stage, gfx::StageState::AlphaOp, gfx::TextureOp::Disable);
    }
    const PassDefinition* definition = material->pass != nullptr ? material->pass->definition : nullptr;
    for (const PassParameter& p : definition != nullptr ? definition->parameters : std::vector<PassParameter>{}) {
        // A transform needs four values from its index on, so index 4 takes at least 8 values, and
        // a shorter material skips it. All transforms write the same register, so the last one in
        // the list counts.
        if (p.kind != PassParameterKind::TextureTransform ||
            p.valueIndex + kTransformRegisters > material->values.size())
            continue;
        const auto word = [&](size_t k) { return std::bit_cast<float>(material->values[p.valueIndex + k]); };
        SetTextureTransform(word(0), word(1), word(2), word(3));
    }
    c.material = material;
}

// A negative index or a missing list acts as a null material, which brings back the default pass
// unless no material is applied.
void MaterialApplyIndex(int32_t index)
{
    const MaterialList* list = Ctx().list;
    MaterialApply(list != nullptr && index >= 0 ? MaterialListAt(*list, static_cast<size_t>(index)) : nullptr);
}

void ContextBindSlot(uint32_t stage, TextureRecord* texture, ClutRecord* clut)
{
    if (texture == nullptr) {
        texture = Ctx().defaultTexture;
        // The palette was meant for the absent texture, so it is dropped along with it.
        clut = nullptr;
    }
    // Reached only before ContextInit has run; afterwards there is a default texture at all times.
    if (texture == nullptr)
        return;
    (void)TextureBindWithClut(stage, texture, clut);
    TextureApplyAddressModes(stage, *texture);
}

void SetDefaultTexture(TextureRecord* texture)
{
    Context& c = Ctx();
    c.defaultTexture = texture != nullptr ? texture : &c.builtInTexture;
}

TextureRecord* DefaultTexture()
{
    return Ctx().defaultTexture;
}

void SetTextureTransform(float su, float sv, float tu, float tv)
{
    gfx::Matrix4 matrix;
    matrix.m[0][0] = su;
    matrix.m[1][1] = sv;
    // The offsets sit in the third row, so a row vector (u, v, 1) becomes (u * su + tu, v * sv +
    // tv). With su 2 and tu 0.5, u 0.25 gives 1.
    matrix.m[2][0] = tu;
    matrix.m[2][1] = tv;
    SetVertexShaderConstMatrix(kRegTexture0, matrix);
}

void SetBlendMode(BlendMode mode)
{
    Ctx().blend = mode;
    if (mode == kScreenRow.mode) {
        ApplyBlendRow(kScreenRow);
        return;
    }
    // A mode without a row, such as None, is recorded as current but leaves the device's blending
    // as it is.
    for (const BlendRow& row : kBlendRows)
        if (row.mode == mode)
            ApplyBlendRow(row);
}

BlendMode CurrentBlendMode()
{
    return Ctx().blend;
}

void SetDepthTest(gfx::Compare function, bool write)
{
    Render(gfx::RenderState::ZWriteEnable, write ? 1 : 0);
    Render(gfx::RenderState::ZFunc, N(function));
}

void SetDepthRange(float minZ, float maxZ)
{
    SetViewportDepthRange(minZ, maxZ);
}

void RestoreDepthRange()
{
    ResetViewportDepthRange();
}

void RenderStateDefaults()
{
    Render(gfx::RenderState::CullMode, N(gfx::Cull::None));
    Render(gfx::RenderState::AlphaBlendEnable, 0);
    Render(gfx::RenderState::AlphaFunc, N(gfx::Compare::Greater));
    Render(gfx::RenderState::AlphaRef, kDefaultAlphaRef);
    // These factors and the disabled blending equal the Opaque row, which lets ContextResetBlend
    // record Opaque without applying that row.
    Render(gfx::RenderState::SrcBlend, N(gfx::Blend::SrcAlpha));
    Render(gfx::RenderState::DestBlend, N(gfx::Blend::InvSrcAlpha));
    Render(gfx::RenderState::AlphaTestEnable, 0);
    Render(gfx::RenderState::ScissorTestEnable, 0);
    Render(gfx::RenderState::ShadeMode, N(gfx::ShadeMode::Gouraud));
    Render(gfx::RenderState::Clipping, 1);
    Render(gfx::RenderState::Lighting, 0);
    Render(gfx::RenderState::ZWriteEnable, 1);
    Render(gfx::RenderState::ZFunc, N(gfx::Compare::Less));
    for (gfx::SamplerState state :
         {gfx::SamplerState::MagFilter, gfx::SamplerState::MinFilter, gfx::SamplerState::MipFilter})
        SetSamplerStateCached(0, N(state), N(gfx::Filter::Linear));
}

// Returns the earlier setting, so a caller can turn fog off for one draw and then put it back.
bool FogEnable(bool on)
{
    Fog& f = Ctx().fog;
    const bool before = f.enabled;
    f.enabled = on;
    FogApply();
    return before;
}

void FogSetMode(gfx::FogMode mode)
{
    Ctx().fog.mode = mode;
}

void FogSetRange(float start, float end)
{
    Ctx().fog.start = start;
    Ctx().fog.end = end;
}

void FogSetColour(float a, float b, uint32_t colour)
{
    Fog& f = Ctx().fog;
    f.a = a;
    f.b = b;
    f.colour = colour;
    Render(gfx::RenderState::FogColor, colour);
}

void FogSetDensity(float density)
{
    Ctx().fog.density = density;
    RenderF(gfx::RenderState::FogDensity, density * kFogDensityScale);
}

void SetVertexFog(bool on)
{
    Ctx().fog.vertex = on;
}

void DepthBiasSet(float bias, const std::array<float, 3>& eyePoint)
{
    bias = std::clamp(bias, 0.0f, kMaxDepthBias);
    Context& c = Ctx();
    if (bias == c.lastBias)
        return;
    if (c.deviceBias) {
        gfx::Device* device = LayerDevice();
        if (device != nullptr) {
            // The step is negative, so a larger bias draws nearer to the viewer. Both states go to
            // the device directly, past the cached setters.
            const float depth = bias > 0 ? bias * kDeviceBiasStep : 0.0f;
            device->SetRenderState(kSlopeScaleDepthBias, 0);
            device->SetRenderState(gfx::RenderState::DepthBias, std::bit_cast<uint32_t>(depth));
        }
    } else {
        PushProjection(bias, eyePoint);
    }
    c.lastBias = bias;
}

void DepthBiasSetAt(float bias)
{
    DepthBiasSet(bias, {0, 0, 0});
}

void DepthBiasClear()
{
    DepthBiasSetAt(0);
}

void DepthBiasForceClear()
{
    // Resets the record to the value no bias can equal, so the clear is sent even when the last
    // bias was already 0.
    Ctx().lastBias = -1;
    DepthBiasClear();
}

void DepthBiasUseDevice(bool on)
{
    Ctx().deviceBias = on;
}

void RenderStart()
{
    const int32_t pixelVersion = HardwareVertexShaders() ? static_cast<int32_t>(kContextPixelShaderVersion) : 0;
    ContextInit();
    // The pools and the handler registry are made empty here with room for exactly what the start-up puts in them;
    // a refusal would mean a second start, which the module's own guard rules out.
    (void)PalettePoolsCreate(kPaletteRecords, kLargePaletteBuffers, kSmallPaletteBuffers);
    (void)RegisterStockChunkHandlers(kStockChunkCapacity);
    ModelDirectoryInit(kModelDirectoryCapacity);
    TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
    RenderRegistryInit(kRegistryPoolSize, kRegistryTableCount);
    StockPassesInit();
    VertexShaderSystemInit(kShaderTableCapacity);
    PixelShaderSystemInit(pixelVersion, kShaderTableCapacity);
    MaterialPoolInit(kMaterialPoolRecords);
    MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
    PoseBufferInit(kPoseMatrices, kPoseHalves);
    // The hooks follow PoseBufferInit because, once bound, the animation system may ask for
    // palette room at any time.
    PoseHooksBind();
    VSMatrixBufferInit(kMatrixBufferMatrices, kMatrixBufferRegister);
    (void)RegisterChunkHandler(ChunkTag("Loca"), nullptr, kLocationsVersion);
    DepthBiasUseDevice(DeviceCapFlag(kCapDepthBias) && HardwareVertexShaders());
}

void RenderStop()
{
    VSMatrixBufferFree();
    // Unbound before the pose buffer goes, so the animation system cannot ask for room in freed
    // memory.
    PoseHooksUnbind();
    PoseBufferFree();
    MaterialSlotClassesFree();
    MaterialPoolFree();
    VertexStockFree();
    PixelStockFree();
    StockPassesFree();
    RenderRegistryFree();
    // A device holds a reference to each bound texture, so the stages are emptied before the
    // textures are released.
    for (uint32_t stage = 0; stage < StageCount(); ++stage)
        SetTextureCached(stage, nullptr);
    TextureReleaseSlot(Ctx().builtInTexture);
    TextureSystemShutdown();
    ModelDirectoryFree();
    FreeChunkRegistry();
    // Palettes still held keep their pool items, and the pools with them, until the table itself is freed.
    (void)PalettePoolsFree();
    // Last, so that the context keeps no pointer to a pass or material freed above.
    ContextClear();
}

}  // namespace render
