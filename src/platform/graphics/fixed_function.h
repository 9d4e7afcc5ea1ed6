// The fixed-function model as GLSL: the state that shapes a program is gathered into a key, and each key gets one
// vertex and one pixel program. Values that only feed a program (matrices, colours, fog distances, the alpha
// reference) are uniforms and never part of a key, so a scene uses few programs.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform::gfx {

/// Vertex inputs bound by the same location in every program.
enum AttributeLocation : uint32_t {
    kAttrPosition = 0,
    kAttrBlendWeight = 1,
    kAttrNormal = 2,
    kAttrColor0 = 3,
    kAttrColor1 = 4,
    kAttrTexCoord0 = 5,  ///< through kAttrTexCoord0 + 7
    kAttrBlendIndices = 13,
    kAttrPointSize = 14,
    kAttrCount = 15,
};
constexpr uint32_t kTexCoordSets = 8;

/// All fields are bytes, so that the key compares and hashes as its bytes.
struct FixedVertexKey {
    uint8_t pretransformed = 0;
    uint8_t hasNormal = 0;
    uint8_t hasDiffuse = 0;
    uint8_t hasSpecular = 0;
    std::array<uint8_t, kTexCoordSets> texCoordSize{};  ///< components of each coordinate set the vertex has, 0 none
    uint8_t lighting = 0;
    uint8_t lightCount = 0;
    std::array<uint8_t, kMaxLights> lightType{};
    uint8_t specular = 0;
    uint8_t localViewer = 0;
    uint8_t normalizeNormals = 0;
    uint8_t colorVertex = 0;
    uint8_t diffuseSource = 0;
    uint8_t specularSource = 0;
    uint8_t ambientSource = 0;
    uint8_t emissiveSource = 0;
    uint8_t fogEnable = 0;
    uint8_t fogTableMode = 0;
    uint8_t fogVertexMode = 0;
    uint8_t rangeFog = 0;
    std::array<uint8_t, kMaxBlendStages> texCoordSet{};
    std::array<uint8_t, kMaxBlendStages> texCoordSource{};  ///< TexCoordSource >> 16
    std::array<uint8_t, kMaxBlendStages> transformCount{};
};

struct FixedStageKey {
    uint8_t colorOp = 0;
    uint8_t colorArg0 = 0;
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg0 = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    uint8_t resultTemp = 0;
    uint8_t textureKind = 0;  ///< 0 none bound, 1 plain, 2 cube
    uint8_t projectedBy = 0;  ///< the coordinate to divide by plus one, 0 for none
};

struct FixedPixelKey {
    std::array<FixedStageKey, kMaxBlendStages> stages{};
    uint8_t specularAdd = 0;
    uint8_t fog = 0;           ///< 0 off, 1 by the vertex's factor, 2 by depth per pixel
    uint8_t fogTableMode = 0;  ///< FogMode, for per-pixel fog
    uint8_t alphaFunc = 0;     ///< Compare, 0 when the test is off
};

/// Sources of the two stages of a program.
[[nodiscard]] std::string FixedVertexSource(const FixedVertexKey& key);
[[nodiscard]] std::string FixedPixelSource(const FixedPixelKey& key);

/// The header the device puts before every program, its own and the game's (see shader_interface.h).
[[nodiscard]] std::string VertexHeader();
[[nodiscard]] std::string PixelHeader();

}  // namespace platform::gfx
