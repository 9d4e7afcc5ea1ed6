/*
 * Hands out one range of a byte buffer at a time for writing, then reports that range on unlock.
 */
#include "platform/graphics/buffer_bytes.h"

namespace platform::gfx {

Result BufferBytes::Lock(uint32_t offset, uint32_t size, void*& out)
{
    if (size == 0)
        size = Size() > offset ? Size() - offset : 0;
    // Checking the offset first keeps the subtraction from wrapping. With 100 bytes, offset 40 and
    // size 0 lock 60.
    if (locked_ || offset > Size() || size > Size() - offset)
        return Result::InvalidCall;
    lockOffset_ = offset;
    lockSize_ = size;
    locked_ = true;
    out = bytes_.data() + offset;
    return Result::Ok;
}

Result BufferBytes::Unlock(std::span<const uint8_t>& written)
{
    if (!locked_)
        return Result::InvalidCall;
    locked_ = false;
    written = std::span<const uint8_t>(bytes_).subspan(lockOffset_, lockSize_);
    return Result::Ok;
}

}  // namespace platform::gfx
