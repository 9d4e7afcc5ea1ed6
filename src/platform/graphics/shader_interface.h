// What the GLSL of a programmable stage may use on the OpenGL device. The device puts a header before each source:
//
// vertex programs: attributes inPosition (vec4), inBlendWeight (vec4), inNormal (vec3), inColor0 and inColor1
// (vec4, 0..1), inTexCoord0..inTexCoord7 (vec4) and inBlendIndices (vec4); the constant registers vc[0..255]; a
// program ends by calling EmitPosition(clip) with a position in the device's clip convention (depth 0..w), and
// writes the varyings vColor0, vColor1, vTex0..vTex7 and vFog (1 = no fog) that it uses.
//
// pixel programs: the same varyings, the constant registers pc[0..31], samplers s0..s7 (sampler2D) and the output
// fragColor.
//
// A vertex program may be paired with the fixed-function pixel stages and the other way round, since both sides
// use these names.
#pragma once

#include <cstdint>

namespace platform::gfx {

constexpr uint32_t kVertexConstantRegisters = 256;
constexpr uint32_t kPixelConstantRegisters = 32;
constexpr uint32_t kProgramSamplers = 8;

}  // namespace platform::gfx
