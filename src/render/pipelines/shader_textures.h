// The textures the shader programs sample: cube maps and plain textures made from image items of the shader data
// pack, each kept under a short name in one of two lists. They live in the device's default pool, so every device
// loss releases them and every restore makes them again from their items; an entry whose image cannot be made
// stays empty and is tried again at the next restore.
//
// An image item is an uncompressed bitmap file of 24 or 32 bits a pixel, rows from the bottom (or from the top, for
// a negative height). A cube map's bitmap holds its six faces one below the other, +X, -X, +Y, -Y, +Z, -Z, so it is
// six times as tall as it is wide. Plain textures get their whole chain of levels, each an area average of the last.
#pragma once

#include "core/resource/resource_file.h"
#include "platform/graphics/device.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace render {

constexpr uint32_t kShaderTextureNameLength = 24;
constexpr uint32_t kShaderCubeCapacity = 5;
constexpr uint32_t kShaderTextureCapacity = 20;
/// The pack's items of the game's cube maps.
constexpr int32_t kDiffuseCubeItem = 35;
constexpr int32_t kSpecularCubeItem = 36;
constexpr int32_t kCleanCubeItem = 39;

/// A decoded image: device ARGB words, rows from the top.
struct ShaderImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> texels;
};
/// Nothing for bytes that are no whole bitmap file of a kind listed above.
[[nodiscard]] std::optional<ShaderImage> DecodeShaderImage(std::span<const std::byte> bytes);

/// Both lists, empty, with their reset callbacks.
void ShaderTexturesInit(uint32_t cubeCapacity);
void ShaderTexturesFree();
/// A pack the caller keeps open, used in place of the file; null goes back to the file.
void ShaderTexturesUsePack(core::ResFileT* pack);

/// A new entry (the name cut to its length) with its texture made from the item; false when the list is full.
/// The entry stays, empty, when the texture cannot be made.
bool AddShaderCubeTexture(std::string_view name, int32_t item);
bool AddShaderTexture(std::string_view name, int32_t item);
/// The first entry of that name, without regard to case; null for none or an empty one.
[[nodiscard]] platform::gfx::CubeTexture* FindShaderCubeTexture(std::string_view name);
[[nodiscard]] platform::gfx::Texture* FindShaderTexture(std::string_view name);
/// Unknown names bind nothing.
void BindShaderCubeTexture(std::string_view name, uint32_t stage);
void BindShaderTexture(std::string_view name, uint32_t stage);
void ShaderCubeTexturesOnReset(bool lost);
void ShaderPlainTexturesOnReset(bool lost);
void ReloadShaderCubeTextures();
[[nodiscard]] uint32_t ShaderCubeTextureCount();
[[nodiscard]] uint32_t ShaderTextureCount();

/// Remembers whether the device runs vertex programs, which the cube maps are for, and gives it.
bool NoteShaderCubeSupport();
/// "diffuse" from item first, "spec25" from first + 1 and "clean" from its own item, when the device runs vertex
/// programs.
void RegisterShaderCubeTextures(int32_t firstItem);
/// "clean" on stage 1, "diffuse" on 3, "spec25" on 4, when the device runs vertex programs.
void BindShaderCubeTextures();

}  // namespace render
