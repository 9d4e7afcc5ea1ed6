// Writing packed resource files and quick-load packs, in memory, for the content compiler and for the stores that
// save their images as resource files. Items are appended in index order; the file is laid out when it is finished.
#pragma once

#include "core/byte_view.h"
#include "core/resource/resource_format.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr uint16_t kResDefaultAlignment = 16;
inline constexpr uint32_t kResDefaultHashMultiplier = 31;
inline constexpr uint16_t kResFormatVersion = 1;

struct ResWriterDesc {
    uint16_t itemCount = 0;
    uint16_t alignment = kResDefaultAlignment;
    bool withNames = false;   ///< a polynomial name hash for each item
    bool withCodecs = false;  ///< a codec table, so that items may be stored compressed
    uint32_t hashMultiplier = kResDefaultHashMultiplier;
    ByteOrder order = ByteOrder::Little;
    uint32_t lengthLimit = UINT32_MAX;  ///< of the data chunk
};

struct ResWriter {
    ResWriterDesc desc;
    std::vector<std::byte> data;  ///< the data chunk's payload so far, each item padded
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> storedLengths;
    std::vector<uint32_t> unpackedLengths;
    std::vector<uint8_t> codecs;
    std::vector<uint32_t> hashes;
};

[[nodiscard]] ResWriter ResWriterCreate(const ResWriterDesc& desc);

/// Appends the next item. With a codec, the compressed form is kept only when it is shorter; otherwise the bytes are
/// stored plain with codec 0. Returns the stored length; 0, with nothing written, for an item beyond the count, a
/// codec on a writer without a codec table, or an item that would pass the length limit.
uint32_t ResWriterAddItem(ResWriter& writer, std::string_view name, std::span<const std::byte> data, uint8_t codec);

/// The whole file. Items not added are empty.
[[nodiscard]] std::vector<std::byte> ResWriterFinish(ResWriter& writer);

/// Gathers resource files into one quick-load pack, each file's pieces in the order they are added.
class ResPackWriter {
public:
    /// False, with nothing added, for bytes that are not a little-endian resource file, or a name that is empty,
    /// too long or already added.
    [[nodiscard]] bool AddFile(std::string_view name, std::span<const std::byte> file);

    [[nodiscard]] std::vector<std::byte> Finish() const;

private:
    struct Piece {
        ResPackKind kind;
        std::string file;
        uint32_t item;
        uint32_t offset;  ///< from the end of the directory region
    };
    std::vector<std::string> names_;
    std::vector<Piece> pieces_;
    std::vector<std::byte> data_;
};

}  // namespace core
