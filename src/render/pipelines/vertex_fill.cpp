/*
 * Fills a lit vertex stream on the processor and, separately, multiplies stored vertex colours by
 * a tint. StockLitFillGate checks the light mode and hands over to StockLitVertexFill, which takes
 * its colour from StockLitColour and its transform from the top of the matrix stack, and writes
 * where the current vertex shader object points. Brightness and matrix have to be set before the
 * fill runs, since both are read once for the whole block. VertexColorMultiply uses none of that
 * state.
 */
#include "render/pipelines/vertex_fill.h"

#include "core/math/matrix_library.h"
#include "core/math/matrix_stack.h"
#include "render/lighting/scene_lights.h"
#include "render/models/mesh_drawing.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

/// Its brightness is the scene's light level; only whether the part is shaded by its position is the fill's own.
struct FillState {
    bool positionalShade = false;
};

FillState& Fill()
{
    static FillState state;
    return state;
}

}  // namespace

void SetVertexFillBrightness(float brightness, bool positionalShade)
{
    SetSceneLightLevel(brightness);
    Fill().positionalShade = positionalShade;
}

bool VertexFillShade()
{
    return Fill().positionalShade;
}

namespace {

constexpr float kByteScale = 255.0f;
constexpr uint32_t kGreyMax = 255;

}  // namespace

uint32_t StockLitColour(float brightness, uint32_t alphaWord)
{
    // Brightness 0.5 with alpha word 0x80000000 gives 127.5, truncated to 127, and so 0x807F7F7F.
    // The range test below comes before the cast because converting a float that uint32_t cannot
    // hold is undefined; such values become 256 and are then cut to 255.
    const float scaled = brightness * kByteScale;
    // Compared without sign, so that negative greys are as far out of range as large ones.
    uint32_t grey = scaled >= 0 && scaled < 4294967296.0f ? static_cast<uint32_t>(scaled) : kGreyMax + 1;
    if (grey > kGreyMax)
        grey = kGreyMax;
    return (alphaWord & 0xFF000000u) | grey << 16 | grey << 8 | grey;
}

uint32_t StockLitVertexFill(uint16_t vertexCount, const void* source)
{
    PassObject* object = VertexShaderCurrent();
    if (object == nullptr || object->streamDestination == nullptr || source == nullptr || vertexCount == 0)
        return 0;
    const uint32_t colour = StockLitColour(GetSceneLightLevel(), GetGlobalAlpha());
    // The identity stays when the stack has no top, and points then pass unmoved.
    core::Mat4 top = core::Mat4Identity();
    if (core::MatStackTop() != nullptr)
        core::MatStackStore(top);
    const vektal::Exports& vek = core::Vek();
    vek.VekLoad(&top);
    const auto* in = static_cast<const std::byte*>(source);
    auto* out = static_cast<LitVertex*>(object->streamDestination);
    for (uint32_t v = 0; v < vertexCount; ++v, in += kStockLitSourceBytes) {
        vektal::Vec3T position;
        std::memcpy(&position, in, sizeof position);
        // Signed 16-bit components with 16384 as one: 8192 reads as 0.5. Copying the bytes out
        // puts no alignment demand on the source.
        int16_t packed[3];
        std::memcpy(packed, in + kStockLitSourceNormalOffset, sizeof packed);
        const vektal::Vec3T normal{packed[0] / kStockLitNormalOne, packed[1] / kStockLitNormalOne,
                                   packed[2] / kStockLitNormalOne};
        vektal::Vec3T movedPosition, movedNormal;
        vek.VekXFormPosNorm(&movedPosition, &position, &movedNormal, &normal);
        // A scale in the matrix changes the normal's length, so it is brought back to one here.
        const core::Vec3T unit = core::Vec3Normalize({movedNormal.x, movedNormal.y, movedNormal.z});
        LitVertex& written = out[v];
        written = {movedPosition.x, movedPosition.y, movedPosition.z, unit.x, unit.y, unit.z, colour, 0, 0};
        std::memcpy(&written.u, in + kStockLitSourceCoordOffset, sizeof written.u);
        std::memcpy(&written.v, in + kStockLitSourceCoordOffset + sizeof written.u, sizeof written.v);
    }
    return 0;
}

uint32_t StockLitFillGate(const void* entry, const void* source, const void*)
{
    const LightMode mode = CurrentLightMode();
    if (entry == nullptr || (mode != LightMode::FixedFunction && mode != LightMode::VertexConstants))
        return 0;
    return StockLitVertexFill(static_cast<const GeomVertexBuffer*>(entry)->count, source);
}

void VertexColorMultiply(const std::byte* source, uint32_t count, std::byte* destination, uint32_t stride,
                         uint32_t colourOffset, const std::array<float, 4>& rgba)
{
    // In memory the colour is blue, green, red, alpha.
    const float factors[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
    for (uint32_t v = 0; v < count; ++v) {
        const std::byte* in = source + size_t{v} * stride + colourOffset;
        std::byte* out = destination + size_t{v} * stride + colourOffset;
        // Each byte is read before the same byte is written, which is what lets both blocks be
        // one. The clamp keeps the cast within a byte: 200 with factor 2 reaches about 1.57, is
        // held to 1 and comes out as 255.
        for (int c = 0; c < 4; ++c) {
            const float value =
                std::clamp(static_cast<float>(std::to_integer<uint8_t>(in[c])) / kByteScale * factors[c], 0.0f, 1.0f);
            out[c] = static_cast<std::byte>(static_cast<uint8_t>(value * kByteScale));
        }
    }
}

}  // namespace render
