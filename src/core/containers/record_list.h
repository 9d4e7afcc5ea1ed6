// A list of serialised items, as state blocks write it: a 16-bit length of all that follows, then for each item a
// 16-bit length and its bytes. A missing item has length 0, and so has each item past the end of a shorter list, so
// that items added at the end leave the older lists readable. Lengths are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core {

class ListedRecord {
public:
    virtual ~ListedRecord() = default;
    [[nodiscard]] virtual std::vector<uint8_t> Write() const = 0;
    virtual void Read(std::span<const uint8_t> bytes) = 0;
};

/// The bytes used; nothing when the list does not fit.
[[nodiscard]] std::optional<size_t> WriteRecordList(std::span<uint8_t> out, std::span<ListedRecord* const> items);

/// The bytes consumed; nothing, with no item touched, when a length runs past the end.
[[nodiscard]] std::optional<size_t> ReadRecordList(std::span<const uint8_t> in, std::span<ListedRecord* const> items);

}  // namespace core
