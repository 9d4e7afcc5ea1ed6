// Stand-in for the game's file system and resource files, which are not built yet: files are the host's own, read
// and written whole, and resource files are read in their plain form only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pending {

/// The whole file; false when it can't be read.
[[nodiscard]] bool FileReadWhole(std::string_view name, std::vector<uint8_t>& bytes);
/// Replaces the file once all of the bytes are written; false, with the old file left, on failure.
[[nodiscard]] bool FileWriteWhole(std::string_view name, std::span<const uint8_t> bytes);

/// The size of a resource file's item; false when the file or the item is missing.
[[nodiscard]] bool ResourceItemSize(std::string_view fileName, int32_t item, size_t& size);
[[nodiscard]] bool ResourceItemRead(std::string_view fileName, int32_t item, std::vector<uint8_t>& bytes);
[[nodiscard]] bool ResourceItemWrite(std::string_view fileName, int32_t item, std::span<const uint8_t> bytes);

}  // namespace pending
