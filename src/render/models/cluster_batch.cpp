/*
 * Draws the frame's cluster records in as few runs as their states and the ring sizes allow. A
 * flush sorts the records, and ClusterBatchDraw applies the default lists, chooses the match or
 * fixed-function pipeline and hands the records to MergeWalk. That groups neighbours that do not
 * differ and passes them to ClusterDrawRun, which binds the states of the run's first record for
 * the whole run. The static BatchDrawState carries hooks, defaults and the lists last applied from
 * one call to the next. NeutralRenderState ends the batch and takes back the defaults and the
 * pixel shader version.
 */
#include "render/models/cluster_batch.h"

#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/lighting/scene_lights.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/vertex_fill.h"
#include "render/pipelines/vertex_formats.h"

#include <bit>
#include <cctype>
#include <string_view>

namespace render {
namespace {

constexpr uint32_t kIndexBytes = 2;
constexpr uint32_t kTriangleIndices = 3;
constexpr uint32_t kTriangleBytes = kIndexBytes * kTriangleIndices;

// Depth bias of decal materials (named "sN_..."), stronger in the menus where the figures stand close.
constexpr std::string_view kDecalPrefix = "sN_";
constexpr float kMenuDecalBias = 14.0f;
constexpr float kDecalBias = 3.0f;

constexpr uint32_t kIdentityRegister = 23;  // the first texture transform's registers
constexpr uint32_t kNeutralIdentityRegister = 0;

template <typename E>
constexpr uint32_t N(E value)
{
    return static_cast<uint32_t>(value);
}
using gfx::RenderState;
using gfx::SamplerState;
using gfx::StageState;
constexpr uint32_t kAllBits = 0xFFFFFFFF;

// The loops in NeutralRenderState walk this table up to the kStateListEnd row, so that row must
// stay last. RevertNeutralRenderState resets from the same table, so a state added here is also
// reverted there.
constexpr RenderStateValue kNeutralStates[] = {
    {N(RenderState::ZFunc), N(gfx::Compare::Less)},
    {N(RenderState::CullMode), N(gfx::Cull::CounterClockwise)},
    {N(RenderState::AlphaTestEnable), 0},
    {N(RenderState::AlphaFunc), N(gfx::Compare::Greater)},
    {N(RenderState::AlphaRef), 0},
    {N(RenderState::AlphaBlendEnable), 0},
    {N(RenderState::SrcBlend), N(gfx::Blend::SrcAlpha)},
    {N(RenderState::DestBlend), N(gfx::Blend::InvSrcAlpha)},
    {N(RenderState::ZWriteEnable), 1},
    {N(RenderState::StencilEnable), 0},
    {N(RenderState::StencilFunc), N(gfx::Compare::Always)},
    {N(RenderState::StencilRef), 0},
    {N(RenderState::StencilMask), kAllBits},
    {N(RenderState::StencilWriteMask), kAllBits},
    {N(RenderState::StencilPass), N(gfx::StencilOp::Keep)},
    {N(RenderState::StencilFail), N(gfx::StencilOp::Keep)},
    {N(RenderState::StencilZFail), N(gfx::StencilOp::Keep)},
    {kStateListEnd, 0},
};
// The end mark sits in the type field, not in the stage field, because stage 0 is a real stage.
// The same holds for the stage table below.
constexpr StageStateValue kNeutralSamplers[] = {
    {0, N(SamplerState::MaxAnisotropy), 1},
    {0, N(SamplerState::MinFilter), N(gfx::Filter::Linear)},
    {0, N(SamplerState::AddressU), N(gfx::AddressMode::Clamp)},
    {0, N(SamplerState::AddressV), N(gfx::AddressMode::Clamp)},
    {1, N(SamplerState::AddressU), N(gfx::AddressMode::Clamp)},
    {1, N(SamplerState::AddressV), N(gfx::AddressMode::Clamp)},
    {0, kStateListEnd, 0},
};
// Stage 0 modulates its texture with the current colour and stage 1 is disabled, which leaves
// plain single-texture drawing.
constexpr StageStateValue kNeutralStages[] = {
    {0, N(StageState::ColorOp), N(gfx::TextureOp::Modulate)},
    {0, N(StageState::AlphaOp), N(gfx::TextureOp::Modulate)},
    {0, N(StageState::ColorArg1), N(gfx::TextureArg::Texture)},
    {0, N(StageState::ColorArg2), N(gfx::TextureArg::Current)},
    {0, N(StageState::TexCoordIndex), 0},
    {0, N(StageState::TextureTransformFlags), 0},
    {1, N(StageState::AlphaArg1), N(gfx::TextureArg::Texture)},
    {1, N(StageState::ColorOp), N(gfx::TextureOp::Disable)},
    {1, N(StageState::ColorArg1), N(gfx::TextureArg::Texture)},
    {1, N(StageState::ColorArg2), N(gfx::TextureArg::Current)},
    {1, N(StageState::AlphaOp), N(gfx::TextureOp::Disable)},
    {1, N(StageState::TexCoordIndex), 1},
    {1, N(StageState::TextureTransformFlags), 0},
    {0, kStateListEnd, 0},
};

/// The pixel shaders that passes choose for themselves.
struct PassShaderRow {
    std::string_view pass;
    const char* withSecondLayer;
    const char* shaderPath;
    const char* fixedPath;
};
// A texture in the material's second slot takes precedence over the pixel shader version. A
// "TwoPass" material with one gets "overlay"; without one it gets "spec" when pixel shaders are on
// and "fixedfunction" when the version is 0. "MultiPass" gets "bump" in all three cases.
constexpr std::array<PassShaderRow, 2> kPassShaders = {{
    {"TwoPass", "overlay", "spec", "fixedfunction"},
    {"MultiPass", "bump", "bump", "bump"},
}};

/// Marks a list that is not cached: the next run applies its own.
const void* const kNotCached = reinterpret_cast<const void*>(~uintptr_t{0});

struct BatchDrawState {
    ClusterBatchHooks hooks;
    RenderStateSet defaults;
    bool wireframe = false;
    // The cached pointers have three kinds of value: kNotCached when nothing is known of the
    // device's lists, null when the last set had no such list, and otherwise the list last
    // applied, which must still be readable when the next run reverts it.
    const void* cachedStates = kNotCached;
    const void* cachedStages = kNotCached;
    const void* cachedSamplers = kNotCached;
    // Set when ClusterBatchDraw forces the version to 0, so that NeutralRenderState restores it
    // just once and leaves it alone when called without such a change.
    bool pixelVersionChanged = false;
};
BatchDrawState& Draw()
{
    static BatchDrawState state;
    return state;
}

// An unbound hook counts as no, so without hooks the batch takes the fixed-function pipeline.
bool InMatch()
{
    return Draw().hooks.inMatch != nullptr && Draw().hooks.inMatch();
}

bool InMenus()
{
    return Draw().hooks.inMenus != nullptr && Draw().hooks.inMenus();
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view DescriptionName(const Material* material)
{
    return material != nullptr && material->source != nullptr ? std::string_view(material->source->name) : "";
}

// Gives 0 when the material or its slot array is missing, so a layer index below this count can be
// used on the slots without a further null check.
uint32_t LayerCount(const Material* material)
{
    return material != nullptr && material->slots != nullptr ? material->slotCount : 0;
}

/// Reverts the cached list to the base values and applies the new one, when they differ.
template <typename List>
void SwitchList(const void*& cached, const List* list, void (*reset)(const List*), void (*apply)(const List*))
{
    // Lists are compared by address, not by content, so a list edited in place is not applied
    // again while it stays cached. Going from list A to B resets A's states and then applies B;
    // going on to null resets B and applies nothing. The reset must come first, or it would undo
    // states that both lists set.
    if (cached == list)
        return;
    if (cached != kNotCached && cached != nullptr)
        reset(static_cast<const List*>(cached));
    if (list != nullptr)
        apply(list);
    cached = list;
}

struct RunSize {
    uint32_t vertices = 0;
    uint32_t triangles = 0;
};

// Counts the whole vertex buffer the cluster refers to, even if its indices use only some of it,
// because the stream functions write whole buffers. 300 indices count as 100 triangles.
RunSize SubMeshSize(const ClusterRecord& record)
{
    const GeomCluster& cluster = record.parts->geom->clusters[record.subMesh];
    return {record.parts->geom->buffers[cluster.vertexBuffer].count, cluster.indexCount / kTriangleIndices};
}

/// The vertex size and ring sizes of the current vertex shader's format; none without one.
struct BatchRings {
    int32_t vertexRing = -1;
    int32_t indexRing = -1;
    uint32_t vertexSize = 0;
    uint32_t vertexCapacity = 0;
    uint32_t triangleCapacity = 0;
};
// Capacities are whole elements that fit in the rings. With 36-byte vertices, a vertex ring of
// 36000 bytes holds 1000 vertices; an index ring of 6000 bytes holds 1000 triangles of three
// 16-bit indices. The result depends on the current vertex shader, so a pipeline has to be current
// before this is asked.
std::optional<BatchRings> CurrentRings()
{
    PassObject* object = VertexShaderCurrent();
    const ShaderDeviceRecord* device =
        object != nullptr && object->definition != nullptr ? PassDeviceRecord(*object->definition) : nullptr;
    const VertexFormat* format = device != nullptr ? ShaderGeometryFormat(*device) : nullptr;
    const uint32_t vertexSize = GeometryFormatVertexSize(format);
    if (format == nullptr || vertexSize == 0)
        return std::nullopt;
    BatchRings rings;
    rings.vertexRing = static_cast<int32_t>(format->vertexRing.ring);
    rings.indexRing = static_cast<int32_t>(format->indexRing.ring);
    rings.vertexSize = vertexSize;
    rings.vertexCapacity = DynamicBufferSize(format->vertexRing.ring) / vertexSize;
    rings.triangleCapacity = DynamicBufferSize(format->indexRing.ring) / kTriangleBytes;
    if (DynamicBufferAt(format->vertexRing.ring) == nullptr || DynamicBufferAt(format->indexRing.ring) == nullptr)
        return std::nullopt;
    return rings;
}

// Expects sorted records, since only neighbours can join a run. Each candidate is compared with
// the run's first record, whose states the whole run will use.
void MergeWalk(std::span<const ClusterRecord> records)
{
    const std::optional<BatchRings> rings = CurrentRings();
    if (!rings)
        return;  // no device buffers: nothing is drawn
    uint32_t c = 0;
    while (c < records.size()) {
        RunSize run;
        uint32_t i = c;
        for (; i < records.size() && !ClusterRecordsDiffer(records[c], records[i]); ++i) {
            const RunSize part = SubMeshSize(records[i]);
            // A run has to stay below the capacity, not just reach it. With room for 1000
            // vertices, parts of 400, 400 and 300 give a run of 800, and the third part starts the
            // next run. The sums cover only accepted parts, so they match the range that is drawn.
            if (run.vertices + part.vertices >= rings->vertexCapacity ||
                run.triangles + part.triangles >= rings->triangleCapacity)
                break;
            run.vertices += part.vertices;
            run.triangles += part.triangles;
        }
        if (i == c) {
            ++c;  // a part too large for the buffers alone is skipped
            continue;
        }
        (void)ClusterDrawRun(c, i - 1, run.triangles, run.vertices);
        c = i;
    }
}

}  // namespace

void ClusterBatchSetHooks(const ClusterBatchHooks& hooks)
{
    Draw().hooks = hooks;
}

// Copies the set but not the lists it points to, which are read again at each batch and so have to
// outlive their use here.
void ClusterBatchSetDefaults(const RenderStateSet& defaults)
{
    Draw().defaults = defaults;
}

void ClusterBatchSetWireframe(bool on)
{
    Draw().wireframe = on;
}

void ClusterStreamCacheReset()
{
    Draw().cachedStates = kNotCached;
    Draw().cachedStages = kNotCached;
}

void ClusterBatchFlush()
{
    // The neutral state at the end of the last batch overwrote states without updating the cached
    // pointers. Without this reset, a first run with the same list as the last one would be taken
    // as already applied.
    ClusterStreamCacheReset();
    if (!ClusterBatchRecords().empty()) {
        ClusterBatchSort();
        ShadersApply();
        ClusterBatchDraw();
    }
    ClusterBatchReset();
}

void ClusterBatchDraw()
{
    BatchDrawState& s = Draw();
    if (s.wireframe)
        SetRenderStateCached(N(RenderState::FillMode), N(gfx::FillMode::Wireframe));
    DepthBiasClear();
    if (s.defaults.states != nullptr)
        ApplyRenderStates(s.defaults.states);
    if (s.defaults.stages != nullptr)
        ApplyStageStates(s.defaults.stages);
    if (s.defaults.samplers != nullptr)
        ApplySamplerStates(s.defaults.samplers);
    // The lists just applied also become the values that a run's list reverts to when the next run
    // replaces it. NeutralRenderState removes them at the end of the batch.
    SetRenderStateDefaults(s.defaults.states);
    SetStageStateDefaults(s.defaults.stages);
    SetSamplerStateDefaults(s.defaults.samplers);

    const bool match = InMatch();
    // Read before the version may be forced to 0 below, so the "fixedfunction" choice after the
    // walk follows the version the batch began with. ClusterBindStreams reads the version again
    // and sees the forced one.
    const bool shaderPath = PixelShaderVersion() != 0;
    // Both branches push one vertex shader, matched by the single pop at the end. Outside a match
    // the fixed-function pipeline is used, which needs the lighting states and light 0 switched on
    // here.
    if (match) {
        VertexShaderPush("cluster");
    } else {
        VertexShaderPush("FFcluster");
        (void)PixelShaderSetVersion(0);
        s.pixelVersionChanged = true;
        SetLightingStates(true);
        ApplyLight(0, true);
    }
    if (shaderPath && match)
        PixelShaderSetTop("spec");
    // The runs are sized by the rings of the pipeline they draw with, so that one is made current first.
    VertexShaderApply();
    MergeWalk(ClusterBatchRecords());
    if (shaderPath)
        PixelShaderSetTop("fixedfunction");
    SharedBatchClearRings();
    GeomCacheClearRings();
    NeutralRenderState();
    VertexShaderPop();
}

bool ClusterRecordsDiffer(const ClusterRecord& a, const ClusterRecord& b)
{
    // A record never differs from itself. This matters when the float compared at the end is a
    // NaN: without this test the run would not accept even its own first record, and MergeWalk
    // would skip it.
    if (&a == &b)
        return false;
    // Equal layer counts are settled here first, so the loop below can index the slots of both
    // materials with one count.
    if (a.sortKey != b.sortKey || LayerCount(a.material) != LayerCount(b.material) || a.states != b.states)
        return true;
    if (!SameNoCase(DescriptionName(a.material), DescriptionName(b.material)))
        return true;
    const uint32_t layers = LayerCount(a.material);
    for (uint32_t layer = 0; layer < layers; ++layer) {
        const MaterialSlot& x = a.material->slots[layer];
        const MaterialSlot& y = b.material->slots[layer];
        if (x.texture != y.texture || x.clut != y.clut)
            return true;
    }
    // Compared as floats, not as bits: 0.0 and -0.0 may share a run, while a NaN matches no other
    // record.
    return std::bit_cast<float>(a.look.block[kClusterRunWord]) != std::bit_cast<float>(b.look.block[kClusterRunWord]);
}

// The pass name is matched exactly, including case. A record without a material or source, or with
// a pass not in the table, falls back to the shader of its own block, which may be null;
// ClusterBindStreams then leaves the current shader in place.
const char* ClusterPixelShader(const ClusterRecord& record, bool shaderPath)
{
    const Material* material = record.material;
    const std::string_view pass = material != nullptr && material->source != nullptr
                                      ? std::string_view(material->source->pass)
                                      : std::string_view{};
    for (const PassShaderRow& row : kPassShaders) {
        if (pass != row.pass)
            continue;
        const bool second = LayerCount(material) > 1 && material->slots[1].texture != nullptr;
        if (second)
            return row.withSecondLayer;
        return shaderPath ? row.shaderPath : row.fixedPath;
    }
    return record.look.pixelShader;
}

void ClusterBindStreams(const RenderStateSet& set, const ClusterRecord& record)
{
    BatchDrawState& s = Draw();
    SwitchList<RenderStateValue>(s.cachedStates, set.states, ResetRenderStates, ApplyRenderStates);
    SwitchList<StageStateValue>(s.cachedStages, set.stages, ResetStageStates, ApplyStageStates);
    SwitchList<StageStateValue>(s.cachedSamplers, set.samplers, ResetSamplerStates, ApplySamplerStates);
    const bool shaderPath = PixelShaderVersion() != 0;
    if (const char* shader = ClusterPixelShader(record, shaderPath))
        PixelShaderSetTop(shader);
    // The 1 announces the start of a run, after the lists and the shader are set; ClusterDrawRun
    // passes 0 to the same callback when the run is over.
    if (set.callback != nullptr)
        set.callback(1, record.look);
    if (DescriptionName(record.material).starts_with(kDecalPrefix))
        DepthBiasSetAt(InMenus() ? kMenuDecalBias : kDecalBias);
}

// Both ends are inclusive, and an empty or out-of-range run gives Ok without drawing. The two
// totals must cover the records of the run, since they size the reservation: 800 vertices of 36
// bytes reserve 28800 bytes, and 500 triangles reserve 3000.
platform::gfx::Result ClusterDrawRun(uint32_t first, uint32_t last, uint32_t triangles, uint32_t vertices)
{
    const std::span<ClusterRecord> records = ClusterBatchRecords();
    if (first > last || last >= records.size())
        return platform::gfx::Result::Ok;
    const ClusterRecord& lead = records[first];
    if (lead.states != nullptr)
        ClusterBindStreams(*lead.states, lead);
    const std::optional<BatchRings> rings = CurrentRings();
    platform::gfx::Result result = platform::gfx::Result::Ok;
    if (rings) {
        SharedBatchSetRings(rings->vertexRing, rings->indexRing);
        SharedBatchOpen(platform::gfx::Primitive::TriangleList, vertices * rings->vertexSize,
                        triangles * kTriangleBytes);
        for (uint32_t i = first; i <= last; ++i) {
            // A failure does not end the loop: the remaining records are still applied and the
            // shared batch is closed, and the first failure is what the caller gets.
            const platform::gfx::Result drawn = ClusterApply(records[i]);
            if (result == platform::gfx::Result::Ok)
                result = drawn;
        }
        const platform::gfx::Result closed = SharedBatchClose();
        if (result == platform::gfx::Result::Ok)
            result = closed;
    }
    // Called even when there were no rings to draw with, so a start given to the callback is
    // followed by its end.
    if (lead.states != nullptr && lead.states->callback != nullptr)
        lead.states->callback(0, lead.look);
    // Stage 0's transform flags and the first texture transform go back to neutral, so a transform
    // set up for this run does not reach the next one.
    SetTextureStageStateCached(0, N(StageState::TextureTransformFlags), 0);
    VSConstantIdentity(kIdentityRegister);
    return result;
}

void NeutralRenderState()
{
    BatchDrawState& s = Draw();
    SetVertexFillBrightness(1.0f, false);
    SetLightingStates(true);
    if (s.pixelVersionChanged) {
        PixelShaderRestoreVersion();
        s.pixelVersionChanged = false;
    }
    // The defaults go before the fixed values are set, so that later resets no longer revert to
    // this batch's lists.
    SetRenderStateDefaults(nullptr);
    SetStageStateDefaults(nullptr);
    SetSamplerStateDefaults(nullptr);
    DepthBiasClear();
    for (const RenderStateValue* state = kNeutralStates; state->state != kStateListEnd; ++state)
        SetRenderStateCached(state->state, state->value);
    for (const StageStateValue* sampler = kNeutralSamplers; sampler->type != kStateListEnd; ++sampler)
        SetSamplerStateCached(sampler->stage, sampler->type, sampler->value);
    for (const StageStateValue* stage = kNeutralStages; stage->type != kStateListEnd; ++stage)
        SetTextureStageStateCached(stage->stage, stage->type, stage->value);
    VSConstantIdentity(kNeutralIdentityRegister);
}

// Relies on NeutralRenderState having removed the batch's defaults; otherwise the resets would go
// back to those lists.
void RevertNeutralRenderState()
{
    ResetRenderStates(kNeutralStates);
    ResetSamplerStates(kNeutralSamplers);
    ResetStageStates(kNeutralStages);
}

}  // namespace render
