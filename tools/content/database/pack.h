// Packed resource files of database images: a header chunk, the item directory and the items, stored plain.
// Item numbers may have gaps; an item that is not given is empty.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace content {

class PackWriter {
public:
    /// Every item starts at a multiple of this many bytes.
    static constexpr uint16_t kAlignment = 16;

    /// A second item under one number is a fault.
    void Add(uint16_t item, std::vector<uint8_t> bytes);
    [[nodiscard]] std::vector<uint8_t> Bytes() const;

private:
    std::map<uint16_t, std::vector<uint8_t>> items_;
};

}  // namespace content
