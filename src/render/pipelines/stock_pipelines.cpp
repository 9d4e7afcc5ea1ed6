#include "render/pipelines/stock_pipelines.h"

#include "render/device/device_layer.h"
#include "render/models/cluster_streams.h"
#include "render/models/model_image.h"
#include "render/pipelines/vertex_fill.h"
#include "render/pipelines/vertex_formats.h"

#include <cstring>
#include <deque>

namespace render {
namespace {

namespace gfx = platform::gfx;

// The copy stream as a stream-out: the count comes from the cluster's vertex buffer entry.
uint32_t CopyStreamOut(const void* entry, const void* source, const void*)
{
    return entry != nullptr ? CopyStream(static_cast<const GeomVertexBuffer*>(entry)->count, source) : 0;
}

constexpr const char* kPixelShaderNames[] = {
    "fixedfunction", "diffusetex", "metal",           "chrome", "gloss",     "fegloss", "fleck",
    "psparkle",      "pgrass",     "palpha",          "spec",   "lux",       "flatlux", "flat",
    "overlay",       "ambient",    "offskivorenvmap", "bump",   "spec2pass",
};

struct Pipeline {
    const char* name;
    const char* withShaders;     ///< the format with vertex-program support
    const char* withoutShaders;  ///< without it; null when the pipeline needs vertex programs
    StreamOut stream;            ///< null: the immediate-mode batcher draws it
};
constexpr Pipeline kPipelines[] = {
    {"stock", "TD3DLVertexTDX7_S", "TD3DLVertexTDX7_S", nullptr},
    {"colormul", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D", CopyStreamOut},
    {"screenspace", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D", CopyStreamOut},
    {"lightmap", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D", CopyStreamOut},
    {"vgrass", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D", CopyStreamOut},
    {"VSStocklit", "TD3DVertexTDX8_D", "TD3DVertexTDX7_D", StockLitFillGate},
    {"FFStocklit", "TD3DVertexTDX8_D", "TD3DVertexTDX7_D", StockLitFillGate},
    {"cluster", "ClusterDX8", "TD3DVertexTDX7_D", ClusterStream},
    {"cskivorenvmap", "ClusterDX8", nullptr, ClusterStream},
    {"extrude", "ClusterDX8", nullptr, ClusterStream},
    {"shadowcluster", "ClusterDX8", "TD3DVertexTDX7_D", ShadowClusterStream},
    {"bumpcluster", "BumpClusterDX8", nullptr, BumpClusterStream},
    {"vsparkle", "BumpClusterDX8", nullptr, BumpClusterStream},
    {"FFcluster", "ClusterDX8", "TD3DVertexTDX7_D", ClusterStream},
    {"facecluster", "ClusterDX8", "TD3DVertexTDX7_D", ClusterStream},
};

/// The flexible format that describes each ring layout. A ring that vertex programs read names no format of its own,
/// but a pipeline on it that has no program (the fixed-function cluster) still needs one to draw by; the layouts are
/// the lit vertex of 32 bytes and the normal-carrying vertex of 36.
struct LayoutFormat {
    uint32_t stride;
    uint32_t fvf;
};
constexpr uint32_t kTwoCoordinatePairs = 2u << gfx::fvf::kTexCountShift;
constexpr uint32_t kOneCoordinatePair = 1u << gfx::fvf::kTexCountShift;
constexpr LayoutFormat kLayoutFormats[] = {
    {32, gfx::fvf::kXyz | gfx::fvf::kDiffuse | kTwoCoordinatePairs},
    {36, gfx::fvf::kXyz | gfx::fvf::kNormal | gfx::fvf::kDiffuse | kOneCoordinatePair},
};

uint32_t FlexibleFormatOf(const VertexFormat& format)
{
    if (format.vertexRing.fvf != 0)
        return format.vertexRing.fvf;
    for (const LayoutFormat& layout : kLayoutFormats)
        if (layout.stride == format.vertexRing.stride)
            return layout.fvf;
    return 0;
}

// Definitions live as long as the registry that points at them.
struct PipelineState {
    std::deque<ShaderDeviceRecord> records;
    std::deque<PassDefinition> definitions;
    LightMode lightMode = LightMode::FixedFunction;
};

PipelineState& Pipelines()
{
    static PipelineState state;
    return state;
}

uint32_t Rs(gfx::RenderState s)
{
    return static_cast<uint32_t>(s);
}

}  // namespace

void RegisterPixelShaderNames(PassTable& pixel)
{
    PipelineState& s = Pipelines();
    for (const char* name : kPixelShaderNames) {
        ShaderDeviceRecord& record = s.records.emplace_back();
        PassDefinition& definition = s.definitions.emplace_back(PassDefinition{name, &record, {}});
        (void)PassAdd(pixel, definition, nullptr, nullptr);
    }
}

void RegisterStockPipelines(PassTable& vertex)
{
    PipelineState& s = Pipelines();
    bool shaders = HardwareVertexShaders();
    for (const Pipeline& p : kPipelines) {
        const char* formatName = shaders ? p.withShaders : p.withoutShaders;
        if (formatName == nullptr)
            continue;
        const VertexFormat* format = FindVertexFormat(formatName);
        ShaderDeviceRecord& record = s.records.emplace_back();
        record.format = format;
        // Without a declaration the object binds the flexible format of its ring's layout.
        record.fvf = format != nullptr ? FlexibleFormatOf(*format) : 0;
        PassDefinition& definition = s.definitions.emplace_back(PassDefinition{p.name, &record, {}});
        (void)PassAdd(vertex, definition, nullptr, p.stream);
    }
}

void SelectLightMode()
{
    Pipelines().lightMode = HardwareVertexShaders() ? LightMode::VertexConstants : LightMode::FixedFunction;
    SetRenderStateCached(Rs(gfx::RenderState::LocalViewer), 0);
    SetRenderStateCached(Rs(gfx::RenderState::SpecularEnable), 0);
    SetRenderStateCached(Rs(gfx::RenderState::NormalizeNormals), 0);
    SetRenderStateCached(Rs(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(Rs(gfx::RenderState::Ambient), 0);
}

LightMode CurrentLightMode()
{
    return Pipelines().lightMode;
}

void SetLightMode(LightMode mode)
{
    Pipelines().lightMode = mode;
}

bool RenderSkipQuery(int32_t)
{
    return false;
}

uint32_t CopyStream(uint32_t vertexCount, const void* source)
{
    PassObject* current = VertexShaderCurrent();
    if (current == nullptr || current->streamDestination == nullptr || current->definition->device == nullptr)
        return 0;
    uint32_t stride = GeometryFormatVertexSize(current->definition->device->format);
    std::memcpy(current->streamDestination, source, size_t{vertexCount} * stride);
    return vertexCount;
}

}  // namespace render
