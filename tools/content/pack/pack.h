// Packed resource files from recipes: content/packs/*.toml each name one file the game reads, its items by number
// (numbers may leave gaps, which become empty items), their names, codecs and kinds, and the quick-load pack that
// gathers it. Each kind of item is a row of one table, so that textures, sounds and the rest each add a row.
#pragma once

#include "content/common/job.h"
#include "core/resource/item_codec.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

/// Compiles every recipe under content/packs/; a content tree without that folder has no packs.
void CompilePacks(const Job& job);

/// The file of one recipe, and the quick-load pack it joins (empty for none).
struct CompiledPack {
    std::string file;
    std::string quickLoad;
    std::vector<std::byte> bytes;
};

/// Reads one recipe and builds its file. Sources are found below the content folder.
[[nodiscard]] CompiledPack CompilePackRecipe(const std::filesystem::path& recipe, const std::filesystem::path& source);

/// One item of a resource file that another kind of content builds.
struct PackItem {
    std::string name;
    std::vector<std::byte> bytes;
};

/// A resource file of items numbered from 0 in order, with their names: stored as they are, or with a codec, each
/// item then kept compressed where that is shorter.
[[nodiscard]] std::vector<std::byte> WritePack(const std::vector<PackItem>& items, uint8_t codec = core::kStoredCodec);

}  // namespace content
