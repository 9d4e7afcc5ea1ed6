/*
 * Registers the renderer's built-in shader names in pass tables supplied by the caller, and keeps
 * the current light mode. Each registered name gets a device record and a pass definition inside
 * one function-local static state. Support for vertex programs decides which vertex format a
 * pipeline is bound to, whether it is registered at all, and which light mode SelectLightMode
 * picks. CopyStream stands apart from registration and works on whichever vertex shader object is
 * current.
 */
#include "render/stock_pipelines.h"

#include "render/device_layer.h"
#include "render/vertex_formats.h"

#include <cstring>
#include <deque>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr const char* kPixelShaderNames[] = {
    "fixedfunction", "diffusetex", "metal",           "chrome", "gloss",     "fegloss", "fleck",
    "psparkle",      "pgrass",     "palpha",          "spec",   "lux",       "flatlux", "flat",
    "overlay",       "ambient",    "offskivorenvmap", "bump",   "spec2pass",
};

struct Pipeline {
    const char* name;
    const char* withShaders;     ///< the format with vertex-program support
    const char* withoutShaders;  ///< without it; null when the pipeline needs vertex programs
};
// With vertex programs "cluster" uses ClusterDX8 and without them TD3DVertexTDX7_D, while
// "extrude" has null there and is then left out of the table.
constexpr Pipeline kPipelines[] = {
    {"stock", "TD3DLVertexTDX7_S", "TD3DLVertexTDX7_S"},
    {"colormul", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D"},
    {"screenspace", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D"},
    {"lightmap", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D"},
    {"vgrass", "TD3DLVertexTDX8_D", "TD3DLVertexTDX8_D"},
    {"VSStocklit", "TD3DVertexTDX8_D", "TD3DVertexTDX7_D"},
    {"FFStocklit", "TD3DVertexTDX8_D", "TD3DVertexTDX7_D"},
    {"cluster", "ClusterDX8", "TD3DVertexTDX7_D"},
    {"cskivorenvmap", "ClusterDX8", nullptr},
    {"extrude", "ClusterDX8", nullptr},
    {"shadowcluster", "ClusterDX8", "TD3DVertexTDX7_D"},
    {"bumpcluster", "BumpClusterDX8", nullptr},
    {"vsparkle", "BumpClusterDX8", nullptr},
    {"FFcluster", "ClusterDX8", "TD3DVertexTDX7_D"},
    {"facecluster", "ClusterDX8", "TD3DVertexTDX7_D"},
};

// Definitions live as long as the registry that points at them.
struct PipelineState {
    // A deque keeps its elements in place when more are appended at the end. Each definition holds
    // the address of its record, so a container that moves its elements would leave those pointers
    // dangling.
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
        // A null result does not stop the registration: the record then has no format and an fvf
        // of 0.
        const VertexFormat* format = FindVertexFormat(formatName);
        ShaderDeviceRecord& record = s.records.emplace_back();
        record.format = format;
        // Without a declaration the object binds its ring's flexible format.
        record.fvf = format != nullptr ? format->vertexRing.fvf : 0;
        PassDefinition& definition = s.definitions.emplace_back(PassDefinition{p.name, &record, {}});
        (void)PassAdd(vertex, definition, nullptr, nullptr);
    }
}

void SelectLightMode()
{
    Pipelines().lightMode = HardwareVertexShaders() ? LightMode::VertexConstants : LightMode::FixedFunction;
    // These states are cleared whichever mode was chosen above.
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
    // Nothing is copied and 0 is returned unless an object is current, has a stream destination
    // and has a device record to take the vertex size from.
    PassObject* current = VertexShaderCurrent();
    if (current == nullptr || current->streamDestination == nullptr || current->definition->device == nullptr)
        return 0;
    uint32_t stride = GeometryFormatVertexSize(current->definition->device->format);
    // The count is widened before the multiplication so that the byte size is not cut to 32 bits.
    // The source must hold vertexCount whole vertices in the current format.
    std::memcpy(current->streamDestination, source, size_t{vertexCount} * stride);
    return vertexCount;
}

}  // namespace render
