/*
 * Both functions return false without reading their arguments or writing to the destination.
 */
#include "pending/anim.h"

namespace pending {

bool AnimBlockResolveParts(std::span<const std::byte>, bool)
{
    return false;
}

bool AnimDecodePartFrames(std::span<const std::byte>, uint32_t, std::span<std::byte>)
{
    return false;
}

}  // namespace pending
