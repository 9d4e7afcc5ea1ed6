// Stand-ins for the animation code, which is not written yet: the resolution of an animation data block's parts
// and the decoder of one part's frames. Until it exists no block is resolved and no frames are decoded, and both
// say so.
#pragma once

#include <cstdint>
#include <span>

namespace pending {

/// Checks a loaded block's part table (one part, or several) against its bytes; false while nothing can read it.
[[nodiscard]] bool AnimBlockResolveParts(std::span<const std::byte> block, bool severalParts);
/// Decodes the frames of one part of a loaded block into the destination; false while there is no decoder.
[[nodiscard]] bool AnimDecodePartFrames(std::span<const std::byte> block, uint32_t part,
                                        std::span<std::byte> destination);

}  // namespace pending
