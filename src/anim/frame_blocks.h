// The decoded form of key frames, and the animation data blocks that model images carry.
//
// A key frame is decoded into its raw form: the header as stored, then three 16-bit angles per bone, the bone count
// in the flag byte's low six bits. A raw frame decodes to itself; a bit-packed one has its channels read through
// the animation's layout and dequantised. The key-frame caches hold frames in this form, and so does the copy of
// a block's frames.
//
// An animation data block (docs/FORMATS.md, the models' "MAnm" section) is a part table, a 32-bit count and per part
// an offset and a length from the block's first byte, followed by the parts, each a bank image. A part of length 0
// is absent. Every reader checks the table and each part against the block before it uses them.
#pragma once

#include "anim/bank_image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace anim {

inline constexpr uint32_t kBlockCountBytes = 4;
inline constexpr uint32_t kBlockPartBytes = 8;
/// A raw frame can name at most this many bones.
inline constexpr uint32_t kMostRawFrameBones = 63;

/// The stored length of a frame: its header and its rotations, raw or packed through the layout; nothing when the
/// frame is shorter than that.
[[nodiscard]] std::optional<uint32_t> KeyFrameStoredLength(std::span<const std::byte> frame,
                                                           const ChannelLayout* layout);
/// Writes the raw form of the frame into the destination, as many bones as the frame gives (a packed frame as many
/// as its layout has values for and the destination holds, at most 63) and zeros after them; the raw length, or nothing
/// when the frame does not hold together or its raw form does not fit.
[[nodiscard]] std::optional<uint32_t> KeyFrameUnpack(std::span<const std::byte> frame, const ChannelLayout* layout,
                                                     std::span<std::byte> destination);
/// The decode hook of the key-frame caches: a cache entry gets the raw form of the bank's frame, through the row's
/// layout where the row has its own. A frame that cannot be read leaves an empty entry, a frame of no bones at the
/// origin, and AnimBankDamaged as the last error.
void KeyFrameCacheDecode(const AnimBank& bank, uint8_t trackFlags, std::span<std::byte> destination,
                         std::span<const std::byte> source, uint16_t frameBytes, uint16_t row);

/// Whether a block's part table (one part, or several) lies inside it and every present part is a bank image that
/// holds together.
[[nodiscard]] bool AnimBlockResolveParts(std::span<const std::byte> block, bool severalParts);
/// The key frames of one part, in the bank's order (the rows' frames row after row for a bank that keeps them per
/// row), each in its raw form, back to back, and zeros after them; false when the part is absent or damaged, or
/// its frames do not fit.
[[nodiscard]] bool AnimDecodePartFrames(std::span<const std::byte> block, uint32_t part,
                                        std::span<std::byte> destination);

}  // namespace anim
