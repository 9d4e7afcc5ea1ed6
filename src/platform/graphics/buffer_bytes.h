// The memory copy that a vertex or index buffer keeps of its contents, with its one lock at a time. Every back end
// locks its buffers alike: a size of 0 locks from the offset to the end, a range outside the buffer and a second
// lock are refused, and the unlock tells which bytes the lock covered so that a back end can send just those on.
#pragma once

#include "platform/graphics/device.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gfx {

class BufferBytes {
public:
    explicit BufferBytes(uint32_t size) : bytes_(size) {}
    [[nodiscard]] uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    [[nodiscard]] Result Lock(uint32_t offset, uint32_t size, void*& out);
    /// InvalidCall when nothing is locked; otherwise the locked bytes go into written.
    [[nodiscard]] Result Unlock(std::span<const uint8_t>& written);
    [[nodiscard]] std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint32_t lockOffset_ = 0;
    uint32_t lockSize_ = 0;
    bool locked_ = false;
};

}  // namespace platform::gfx
