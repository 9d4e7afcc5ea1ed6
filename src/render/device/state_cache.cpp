/*
 * Filters render, stage and sampler state changes on their way to the device, so that a value the
 * device already holds is not sent again. The setters compare a request with a shadow array, send
 * it when it differs and then record it. The apply and reset functions walk lists that end with
 * kStateListEnd and feed those same setters, taking reset values from the current defaults and
 * then from the built-in ones. The shadows start at zero, so ReadBackAllStates has to fill them
 * from the device before they can speak for it; it also puts the built-in defaults back in force.
 */
#include "render/device/device_layer.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace render {
namespace {

using gfx::Format;

// SetRenderStateCached drops requests for this state before they reach either the shadow or the
// device.
constexpr uint32_t kDepthBiasState = 195;

// Each pair is a state number and its value. The closing kStateListEnd entry is required, because
// the functions that walk a list get a bare pointer and no length.
constexpr RenderStateValue kDefaultRenderStates[] = {
    {7, 1},   {9, 2},  {14, 1}, {15, 0},          {25, 5},          {24, 0},  {19, 5},  {20, 6}, {22, 3},
    {23, 2},  {27, 0}, {28, 0}, {29, 0},          {52, 0},          {136, 1}, {137, 0}, {26, 0}, {161, 0},
    {163, 0}, {56, 8}, {57, 0}, {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}, {55, 1},  {53, 1},  {54, 1}, {kStateListEnd, 0},
};

constexpr StageStateValue kDefaultStageStates[] = {
    {0, 1, 4},
    {0, 2, 2},
    {0, 3, 1},
    {0, 4, 4},
    {0, 5, 2},
    {0, 6, 1},
    {0, 11, 0},
    {0, 24, 0},
    {1, 1, 1},
    {1, 2, 2},
    {1, 3, 1},
    {1, 4, 1},
    {1, 5, 2},
    {1, 6, 1},
    {1, 11, 1},
    {1, 24, 0},
    {0, kStateListEnd, 0},
};

// The first field is the sampler number here. The end mark sits in the type field, since 0 in the
// first field is ordinary data.
constexpr StageStateValue kDefaultSamplerStates[] = {
    {0, 1, 3}, {0, 2, 3},  {0, 5, 2}, {0, 6, 2},  {0, 7, 2},
    {0, 8, 0}, {0, 10, 1}, {1, 1, 3}, {1, 2, 3},  {1, 5, 2},
    {1, 6, 2}, {1, 7, 2},  {1, 8, 0}, {1, 10, 1}, {0, kStateListEnd, 0},
};

// Both ends are included: {7, 9} covers 7, 8 and 9.
struct Range {
    uint32_t first;
    uint32_t last;
};
// The numbers index the shadow arrays directly, without a bounds check, so the highest one in each
// table (174, 28 and 13) must stay below the size of its array.
constexpr Range kRenderReadBack[] = {{7, 9},     {14, 16},   {19, 20},   {22, 29},   {34, 38},
                                     {48, 48},   {52, 60},   {128, 137}, {139, 143}, {145, 148},
                                     {151, 152}, {154, 163}, {165, 168}, {170, 171}, {174, 174}};
constexpr Range kStageReadBack[] = {{1, 11}, {22, 24}, {26, 28}};
constexpr Range kSamplerReadBack[] = {{1, 13}};

/// What the layer believes the device holds, so that a change to the same value costs nothing, and the lists of
/// defaults that states are reset to.
struct CacheState {
    // While set, the render, stage and sampler setters drop requests without recording them.
    // Textures, shaders, declarations and the FVF still go through.
    bool suppress = false;
    gfx::Shader* pixelShader = nullptr;
    gfx::Shader* vertexShader = nullptr;
    gfx::VertexDeclaration* declaration = nullptr;
    uint32_t fvf = 0;
    std::array<gfx::BaseTexture*, kShadowStages> textures{};
    std::array<uint32_t, kShadowRenderStates> renderShadow{};
    std::array<std::array<uint32_t, kShadowStageTypes>, kShadowStages> stageShadow{};
    std::array<std::array<uint32_t, kShadowSamplerTypes>, kShadowStages> samplerShadow{};
    // The tables are copied because ChangeRenderStateDefault writes into the list in force, which
    // constant arrays would not allow.
    std::vector<RenderStateValue> builtInRender{std::begin(kDefaultRenderStates), std::end(kDefaultRenderStates)};
    std::vector<StageStateValue> builtInStage{std::begin(kDefaultStageStates), std::end(kDefaultStageStates)};
    std::vector<StageStateValue> builtInSampler{std::begin(kDefaultSamplerStates), std::end(kDefaultSamplerStates)};
    // Null selects the built-in list. A caller's list is held by pointer and not copied, so it
    // must outlive its use here.
    const RenderStateValue* renderDefaults = nullptr;
    const StageStateValue* stageDefaults = nullptr;
    const StageStateValue* samplerDefaults = nullptr;
};

CacheState& Cache()
{
    static CacheState state;
    return state;
}

const RenderStateValue* CurrentRenderDefaults()
{
    return Cache().renderDefaults ? Cache().renderDefaults : Cache().builtInRender.data();
}
const StageStateValue* CurrentStageDefaults()
{
    return Cache().stageDefaults ? Cache().stageDefaults : Cache().builtInStage.data();
}
const StageStateValue* CurrentSamplerDefaults()
{
    return Cache().samplerDefaults ? Cache().samplerDefaults : Cache().builtInSampler.data();
}

// The list must be non-null and terminated. With duplicate entries the first one wins.
const RenderStateValue* FindRender(const RenderStateValue* list, uint32_t state)
{
    for (; list->state != kStateListEnd; ++list)
        if (list->state == state)
            return list;
    return nullptr;
}

const StageStateValue* FindStage(const StageStateValue* list, uint32_t stage, uint32_t type)
{
    for (; list->type != kStateListEnd; ++list)
        if (list->stage == stage && list->type == type)
            return list;
    return nullptr;
}

template <class Each>
void ForRanges(std::span<const Range> ranges, Each each)
{
    for (const Range& r : ranges)
        for (uint32_t n = r.first; n <= r.last; ++n)
            each(n);
}

void SendRenderState(uint32_t state, uint32_t value)
{
    LayerDevice()->SetRenderState(static_cast<gfx::RenderState>(state), value);
}

}  // namespace

// The shadow is written after the send, and a dropped request leaves it alone, so a request made
// under suppression is not mistaken later for one the device received.
void SetRenderStateCached(uint32_t state, uint32_t value)
{
    CacheState& s = Cache();
    if (state == kDepthBiasState || LayerDevice() == nullptr || s.suppress)
        return;
    // States beyond the shadow array have no slot to compare with and are sent every time.
    if (state >= kShadowRenderStates) {
        SendRenderState(state, value);
        return;
    }
    if (s.renderShadow[state] == value)
        return;
    SendRenderState(state, value);
    s.renderShadow[state] = value;
}

void SetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value)
{
    CacheState& s = Cache();
    if (LayerDevice() == nullptr || s.suppress || stage >= kShadowStages || type >= kShadowStageTypes)
        return;
    if (s.stageShadow[stage][type] == value)
        return;
    LayerDevice()->SetStageState(stage, static_cast<gfx::StageState>(type), value);
    s.stageShadow[stage][type] = value;
}

// Filters the device cannot do are lowered before sending, and the shadow records what was sent,
// not what was asked. Without caps, anisotropic filtering counts as unsupported. An unsupported
// mip bias is dropped with the shadow untouched.
void SetSamplerStateCached(uint32_t sampler, uint32_t type, uint32_t value)
{
    CacheState& s = Cache();
    if (LayerDevice() == nullptr || s.suppress || sampler >= kShadowStages || type >= kShadowSamplerTypes)
        return;
    if (s.samplerShadow[sampler][type] == value)
        return;
    const gfx::Caps* caps = DeviceCaps();
    auto anisotropic = static_cast<uint32_t>(gfx::Filter::Anisotropic);
    auto linear = static_cast<uint32_t>(gfx::Filter::Linear);
    auto t = static_cast<gfx::SamplerState>(type);
    if ((t == gfx::SamplerState::MagFilter || t == gfx::SamplerState::MipFilter) && value == anisotropic &&
        !(caps && caps->magAnisotropic))
        value = linear;
    if (t == gfx::SamplerState::MinFilter && value == anisotropic && !(caps && caps->minAnisotropic))
        value = linear;
    if (t == gfx::SamplerState::MipLodBias && !(caps && caps->mipLodBias))
        return;
    // A second comparison is needed because the value may have been lowered. If linear is already
    // held and anisotropic is asked for without support, the first check sees a difference, but
    // this one stops the repeat.
    if (s.samplerShadow[sampler][type] == value)
        return;
    LayerDevice()->SetSamplerState(sampler, t, value);
    s.samplerShadow[sampler][type] = value;
}

void SuppressStateChanges(bool on)
{
    Cache().suppress = on;
}

void SetTextureCached(uint32_t stage, gfx::BaseTexture* texture)
{
    CacheState& s = Cache();
    if (stage >= kShadowStages || LayerDevice() == nullptr || s.textures[stage] == texture)
        return;
    LayerDevice()->SetTexture(stage, texture);
    s.textures[stage] = texture;
}

void SetPixelShaderCached(gfx::Shader* shader)
{
    CacheState& s = Cache();
    if (LayerDevice() == nullptr || s.pixelShader == shader)
        return;
    LayerDevice()->SetPixelShader(shader);
    s.pixelShader = shader;
}

void SetVertexDeclarationCached(gfx::VertexDeclaration* declaration)
{
    CacheState& s = Cache();
    if (LayerDevice() == nullptr || s.declaration == declaration)
        return;
    LayerDevice()->SetVertexDeclaration(declaration);
    s.declaration = declaration;
}

// Returns the shader that was bound, so a caller can put it back. Vertex processing is chosen
// before the shader is bound: in software when the device lacks hardware vertex shaders.
gfx::Shader* SetVertexShaderCached(gfx::Shader* shader)
{
    CacheState& s = Cache();
    gfx::Shader* previous = s.vertexShader;
    if (LayerDevice() == nullptr || previous == shader)
        return previous;
    s.vertexShader = shader;
    LayerDevice()->SetSoftwareVertexProcessing(!DeviceCapFlag(kCapHardwareVertexShaders));
    LayerDevice()->SetVertexShader(shader);
    return previous;
}

// Switches to fixed vertex formats: the shader and the declaration are unbound first, then the FVF
// is sent without comparing it with the old one. Returns the earlier FVF.
uint32_t SetFVFCached(uint32_t fvf)
{
    CacheState& s = Cache();
    uint32_t previous = s.fvf;
    if (LayerDevice() == nullptr)
        return previous;
    LayerDevice()->SetSoftwareVertexProcessing(!DeviceCapFlag(kCapHardwareVertexProcessing));
    SetVertexShaderCached(nullptr);
    if (s.declaration != nullptr) {
        LayerDevice()->SetVertexDeclaration(nullptr);
        s.declaration = nullptr;
    }
    LayerDevice()->SetFvf(fvf);
    s.fvf = fvf;
    return previous;
}

// Makes the next request for a non-null binding go through, for use once the device has lost its
// bindings. The state shadows are not touched; ReadBackAllStates renews those.
void ForgetCachedBindings()
{
    CacheState& s = Cache();
    s.vertexShader = nullptr;
    s.pixelShader = nullptr;
    s.declaration = nullptr;
    s.textures.fill(nullptr);
    s.fvf = 0;
}

uint32_t RenderStateShadow(uint32_t state)
{
    return state < kShadowRenderStates ? Cache().renderShadow[state] : 0;
}

uint32_t TextureStageStateShadow(uint32_t stage, uint32_t type)
{
    return stage < kShadowStages && type < kShadowStageTypes ? Cache().stageShadow[stage][type] : 0;
}

uint32_t SamplerStateShadow(uint32_t sampler, uint32_t type)
{
    return sampler < kShadowStages && type < kShadowSamplerTypes ? Cache().samplerShadow[sampler][type] : 0;
}

// Passing null returns to the built-in list. ReadBackAllStates does the same when there is a
// device, so a caller's list has to be installed after it.
void SetRenderStateDefaults(const RenderStateValue* list)
{
    Cache().renderDefaults = list;
}

void SetStageStateDefaults(const StageStateValue* list)
{
    Cache().stageDefaults = list;
}

void SetSamplerStateDefaults(const StageStateValue* list)
{
    Cache().samplerDefaults = list;
}

const RenderStateValue* BuiltInRenderStates()
{
    return Cache().builtInRender.data();
}

const StageStateValue* BuiltInStageStates()
{
    return Cache().builtInStage.data();
}

const StageStateValue* BuiltInSamplerStates()
{
    return Cache().builtInSampler.data();
}

// Looks in the current list, then in the built-in one, then settles for 0. With a caller's list of
// just {24, 5}, state 24 gives 5, state 22 gives the built-in 3 and state 8 gives 0.
uint32_t RenderStateDefault(uint32_t state)
{
    const RenderStateValue* entry = FindRender(CurrentRenderDefaults(), state);
    if (entry == nullptr && CurrentRenderDefaults() != BuiltInRenderStates())
        entry = FindRender(BuiltInRenderStates(), state);
    return entry != nullptr ? entry->value : 0;
}

uint32_t StageStateDefault(uint32_t stage, uint32_t type)
{
    const StageStateValue* entry = FindStage(CurrentStageDefaults(), stage, type);
    if (entry == nullptr && CurrentStageDefaults() != BuiltInStageStates())
        entry = FindStage(BuiltInStageStates(), stage, type);
    return entry != nullptr ? entry->value : 0;
}

uint32_t SamplerStateDefault(uint32_t sampler, uint32_t type)
{
    const StageStateValue* entry = FindStage(CurrentSamplerDefaults(), sampler, type);
    if (entry == nullptr && CurrentSamplerDefaults() != BuiltInSamplerStates())
        entry = FindStage(BuiltInSamplerStates(), sampler, type);
    return entry != nullptr ? entry->value : 0;
}

// Changes an existing entry and cannot add one. A state missing from the current list gives false,
// even if the built-in list has it.
bool ChangeRenderStateDefault(uint32_t state, uint32_t value)
{
    const RenderStateValue* entry = FindRender(CurrentRenderDefaults(), state);
    if (entry == nullptr)
        return false;
    // The current list is either the layer's own copy of the built-in one or a caller's list it handed over.
    const_cast<RenderStateValue*>(entry)->value = value;
    return true;
}

void ApplyRenderStates(const RenderStateValue* list)
{
    for (; list != nullptr && list->state != kStateListEnd; ++list)
        SetRenderStateCached(list->state, list->value);
}

void ApplyStageStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetTextureStageStateCached(list->stage, list->type, list->value);
}

void ApplySamplerStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetSamplerStateCached(list->stage, list->type, list->value);
}

void ResetRenderState(uint32_t state)
{
    SetRenderStateCached(state, RenderStateDefault(state));
}

void ResetStageState(uint32_t stage, uint32_t type)
{
    SetTextureStageStateCached(stage, type, StageStateDefault(stage, type));
}

void ResetRenderStates(const RenderStateValue* list)
{
    for (; list != nullptr && list->state != kStateListEnd; ++list)
        ResetRenderState(list->state);
}

void ResetStageStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        ResetStageState(list->stage, list->type);
}

void ResetSamplerStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetSamplerStateCached(list->stage, list->type, SamplerStateDefault(list->stage, list->type));
}

// Goes through the cached setters, so just the differences reach the device, and nothing does
// while changes are suppressed.
void ApplyAllDefaults()
{
    ApplyRenderStates(CurrentRenderDefaults());
    ApplyStageStates(CurrentStageDefaults());
    ApplySamplerStates(CurrentSamplerDefaults());
}

namespace {
uint32_t& DepthBitsValue()
{
    static uint32_t bits = 0;
    return bits;
}
}  // namespace

void ApplyDefaultsAndDepthBits()
{
    ApplyAllDefaults();
    Format depth = DepthStencilFormat();
    // The unknown format is handled here because FormatBitsPerPixel answers 8 for formats it does
    // not list, which would pass for a real depth buffer.
    DepthBitsValue() = depth == Format::Unknown ? 0 : FormatBitsPerPixel(depth);
}

uint32_t DepthBits()
{
    return DepthBitsValue();
}

// Overwrites the shadows with the device's own values and drops the callers' default lists.
// Without a device it returns early and changes nothing, the lists included.
void ReadBackAllStates()
{
    CacheState& s = Cache();
    gfx::Device* device = LayerDevice();
    if (device == nullptr)
        return;
    ForRanges(kRenderReadBack, [&s, device](uint32_t state) {
        s.renderShadow[state] = device->GetRenderState(static_cast<gfx::RenderState>(state));
    });
    s.renderDefaults = nullptr;
    // The stage count can be set to any number, so it is capped at the size of the shadow arrays.
    for (uint32_t stage = 0; stage < std::min(StageCount(), kShadowStages); ++stage)
        ForRanges(kStageReadBack, [&s, device, stage](uint32_t type) {
            s.stageShadow[stage][type] = device->GetStageState(stage, static_cast<gfx::StageState>(type));
        });
    s.stageDefaults = nullptr;
    for (uint32_t sampler = 0; sampler < std::min(StageCount(), kShadowStages); ++sampler)
        ForRanges(kSamplerReadBack, [&s, device, sampler](uint32_t type) {
            s.samplerShadow[sampler][type] = device->GetSamplerState(sampler, static_cast<gfx::SamplerState>(type));
        });
    s.samplerDefaults = nullptr;
}

}  // namespace render
