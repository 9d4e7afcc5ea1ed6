// The shader data pack: every vertex and pixel program of the renderer comes from the resource file
// "shaderdat.dat" beside the game, one item a program, as GLSL written against the device's program interface.
// A table fixes which item is which program and, for vertex programs, which vertex layout it reads. The programs
// are bound to the pipelines and pixel-shader names of the registries, made at the start of the shader system and
// after every device restore, and released at every loss. Programs that the pack or the registry lacks are left
// out, and their pipelines draw with fixed-function processing.
#pragma once

#include "core/resource/resource_file.h"
#include "platform/graphics/device.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace render {

struct TextureRecord;

inline constexpr std::string_view kShaderPackFile = "shaderdat.dat";

enum class ProgramKind : int32_t { Vertex = 0, Pixel = 1 };

struct ShaderProgramRow {
    ProgramKind kind;
    std::string_view name;
    int32_t item;
    std::span<const platform::gfx::VertexElement> declaration;
};

/// The rows for the device: the full set with hardware vertex programs, else the three of the default road.
[[nodiscard]] std::span<const ShaderProgramRow> ShaderProgramTable();
/// The layouts of the 32-, 36- and 60-byte vertices.
[[nodiscard]] std::span<const platform::gfx::VertexElement> Declaration32();
[[nodiscard]] std::span<const platform::gfx::VertexElement> Declaration36();
[[nodiscard]] std::span<const platform::gfx::VertexElement> Declaration60();

/// Registries, vertex formats, pipelines and names, then the programs, kept across device resets.
/// The start also makes the scene's blank texture, which the stop gives back.
void ShaderSystemStart();
void ShaderSystemStop();
/// The scene's 32 x 32 texture of zero texels, made at the shader start; null while there is none.
[[nodiscard]] TextureRecord* SceneBlankTexture();
/// Makes the programs from the pack once; pushes "stock" and "fixedfunction". A missing pack leaves them out.
void LoadShaderPrograms();
/// The same from an open pack, which stays the caller's.
void LoadShaderProgramsFrom(core::ResFileT* pack);
void UnloadShaderPrograms();
void ReloadShaderPrograms();
void ShaderProgramsOnReset(bool lost);
[[nodiscard]] bool ShaderProgramsLoaded();
/// Programs the last load could not make, for the log.
[[nodiscard]] uint32_t ShaderProgramFailures();

}  // namespace render
