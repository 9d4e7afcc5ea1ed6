/*
 * Expands stored key frames into raw 16-bit angles, and checks and unpacks data blocks whose parts
 * are bank images. KeyFrameUnpack does the central work: the cache hook calls it for a single
 * frame, and the block reader calls it through AppendFrame for frame after frame of a decoded
 * bank. A layout decides how a frame is read, either the row's own or the bank's, and a null
 * layout means the angles are stored raw. Lengths and offsets are checked against the bytes at
 * hand before use, and failures come back as an empty optional or false, except in the cache hook,
 * which leaves a zeroed entry and sets the last error.
 */
#include "anim/frame_blocks.h"

#include "anim/pose.h"
#include "anim/skeleton.h"

#include "core/byte_view.h"
#include "core/last_error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace anim {
namespace {

constexpr uint32_t kAngleBytes = 2;
constexpr uint32_t kBoneBytes = 3 * kAngleBytes;
constexpr uint32_t kBitsPerByte = 8;

/// The bytes of a layout's packed channels.
uint32_t PackedBytes(const ChannelLayout& layout)
{
    // Adds up bits over the channels and rounds up once at the end, since channels are not padded
    // singly: 17 bits take 3 bytes.
    uint32_t bits = 0;
    for (const ChannelLayout::Channel& channel : layout.channels)
        bits += channel.bits;
    return (bits + kBitsPerByte - 1) / kBitsPerByte;
}

/// The layout a frame of the bank is read through: the row's own where it has one.
const ChannelLayout* LayoutOf(const AnimBank& bank, uint16_t row)
{
    // A row outside the tables, or one without a layout, falls through to the bank's layout, which
    // may itself be null.
    if ((bank.flags & kBankRowTables) != 0 && row < bank.rowTables.size() && bank.rowTables[row].layout != nullptr)
        return bank.rowTables[row].layout;
    return bank.layout;
}

/// The part's bytes; nothing for a table that leaves the block, a part outside it or an absent part.
std::optional<std::span<const std::byte>> PartBytes(std::span<const std::byte> block, uint32_t part)
{
    const core::ByteView view = core::ByteView::ReadOnly(block);
    if (!view.Holds(0, kBlockCountBytes))
        return std::nullopt;
    const uint32_t count = view.U32(0);
    // The product is taken in 64 bits: a damaged count of 0x20000000 times 8 would wrap to 0 in 32
    // bits and pass the check.
    if (part >= count || !view.Holds(kBlockCountBytes, static_cast<uint64_t>(count) * kBlockPartBytes))
        return std::nullopt;
    // Part 2 has its offset at byte 4 + 2 * 8 = 20 and its length at byte 24.
    const uint64_t entry = kBlockCountBytes + static_cast<uint64_t>(part) * kBlockPartBytes;
    const uint32_t offset = view.U32(entry);
    const uint32_t length = view.U32(entry + 4);
    if (length == 0 || !view.Holds(offset, length))
        return std::nullopt;
    return block.subspan(offset, length);
}

/// Appends one frame's raw form; false when it cannot be read or does not fit.
bool AppendFrame(const AnimBank& bank, const KeyFrameRef& ref, uint16_t row, std::span<std::byte> destination,
                 size_t& at)
{
    // Unpacking zeroes all of the destination from this position on, so frames must be appended
    // front to back.
    const std::optional<uint32_t> length =
        KeyFrameUnpack(bank.At(ref.offset), LayoutOf(bank, row), destination.subspan(at));
    if (!length)
        return false;
    at += *length;
    return true;
}

}  // namespace

std::optional<uint32_t> KeyFrameStoredLength(std::span<const std::byte> frame, const ChannelLayout* layout)
{
    KeyFrameHeaderT header;
    const std::optional<uint32_t> at = KeyFrameHeader(header, frame);
    if (!at)
        return std::nullopt;
    // Without a layout the flag byte's bone count sets the size, so 20 bones take 120 bytes after
    // the header. With one, only the channel widths count.
    const uint64_t length =
        *at + (layout != nullptr ? PackedBytes(*layout)
                                 : static_cast<uint64_t>(header.flags & kFrameBoneCountMask) * kBoneBytes);
    if (length > frame.size())
        return std::nullopt;
    return static_cast<uint32_t>(length);
}

std::optional<uint32_t> KeyFrameUnpack(std::span<const std::byte> frame, const ChannelLayout* layout,
                                       std::span<std::byte> destination)
{
    KeyFrameHeaderT header;
    const std::optional<uint32_t> at = KeyFrameHeader(header, frame);
    const std::optional<uint32_t> stored = KeyFrameStoredLength(frame, layout);
    if (!at || !stored || destination.size() < *at)
        return std::nullopt;
    // A raw frame must fit with all its bones, while a packed one is cut to what fits. With 61
    // base values the layout gives (61 + 2) / 3 = 21 bones, but 100 bytes of room after the header
    // allow only 16.
    uint32_t bones = header.flags & kFrameBoneCountMask;
    if (layout != nullptr)
        bones = std::min({kMostRawFrameBones, static_cast<uint32_t>((layout->base.size() + 2) / 3),
                          static_cast<uint32_t>((destination.size() - *at) / kBoneBytes)});
    const uint32_t length = *at + bones * kBoneBytes;
    if (length > destination.size())
        return std::nullopt;

    // Nothing is written before this point, so a failed call leaves the destination as it was. The
    // frame must not overlap the destination, or this would erase it before it is copied.
    std::fill(destination.begin(), destination.end(), std::byte{0});
    std::memcpy(destination.data(), frame.data(), *at);
    if (layout == nullptr) {
        std::memcpy(destination.data() + *at, frame.data() + *at, bones * kBoneBytes);
        return length;
    }
    std::array<int16_t, kPoseValues> values{};
    ChannelsRead(frame.subspan(*at, *stored - *at), values, *layout, true);
    // The lanes are converted in place, and only as far as values, base and range all reach.
    const size_t dequantised = std::min({values.size(), layout->base.size(), layout->range.size()});
    LanesDequantise(std::span(values).first(dequantised), std::span(values).first(dequantised),
                    std::span(layout->base).first(dequantised), std::span(layout->range).first(dequantised));
    const core::ByteView out(destination);
    (void)out.SetU8(0, static_cast<uint8_t>((header.flags & ~kFrameBoneCountMask) | bones));
    // Angles past the pose's values keep the zeros from the fill above.
    for (uint32_t i = 0; i < bones * 3 && i < values.size(); ++i)
        (void)out.SetU16(*at + i * kAngleBytes, static_cast<uint16_t>(values[i]));
    return length;
}

void KeyFrameCacheDecode(const AnimBank& bank, uint8_t, std::span<std::byte> destination,
                         std::span<const std::byte> source, uint16_t frameBytes, uint16_t row)
{
    const std::span<std::byte> entry = destination.first(std::min<size_t>(destination.size(), frameBytes));
    if (!KeyFrameUnpack(source, LayoutOf(bank, row), entry)) {
        // Unpacking can fail before it writes anything, so the entry is cleared here; otherwise it
        // would keep the frame it held before.
        std::fill(entry.begin(), entry.end(), std::byte{0});
        core::SetLastErrorCode(core::ErrorCode::AnimBankDamaged);
    }
}

bool AnimBlockResolveParts(std::span<const std::byte> block, bool severalParts)
{
    const core::ByteView view = core::ByteView::ReadOnly(block);
    if (!view.Holds(0, kBlockCountBytes))
        return false;
    const uint32_t count = view.U32(0);
    if (count == 0 || (!severalParts && count != 1) ||
        !view.Holds(kBlockCountBytes, static_cast<uint64_t>(count) * kBlockPartBytes))
        return false;
    for (uint32_t part = 0; part < count; ++part) {
        // Absent parts are passed over first, because PartBytes gives nothing for them just as it
        // does for damaged ones. A block whose parts are all absent therefore passes.
        if (view.U32(kBlockCountBytes + static_cast<uint64_t>(part) * kBlockPartBytes + 4) == 0)
            continue;
        // The decoded bank is dropped at once; decoding serves only as the test.
        const std::optional<std::span<const std::byte>> bytes = PartBytes(block, part);
        if (!bytes || AnimBankDecode(*bytes) == nullptr)
            return false;
    }
    return true;
}

bool AnimDecodePartFrames(std::span<const std::byte> block, uint32_t part, std::span<std::byte> destination)
{
    const std::optional<std::span<const std::byte>> bytes = PartBytes(block, part);
    if (!bytes)
        return false;
    const std::unique_ptr<AnimBank> bank = AnimBankDecode(*bytes);
    if (bank == nullptr)
        return false;
    size_t at = 0;
    for (const KeyFrameRef& ref : bank->keyFrames) {
        // Failing here leaves the frames appended so far in the destination, so its contents count
        // only when the result is true.
        if (!AppendFrame(*bank, ref, kNoRow, destination, at))
            return false;
    }
    for (size_t row = 0; row < bank->rowTables.size(); ++row) {
        for (const KeyFrameRef& ref : bank->rowTables[row].keys) {
            if (!AppendFrame(*bank, ref, static_cast<uint16_t>(row), destination, at))
                return false;
        }
    }
    // Each unpacked frame has already zeroed what follows it; this fill matters for a bank without
    // any frames.
    std::fill(destination.begin() + static_cast<std::ptrdiff_t>(at), destination.end(), std::byte{0});
    return true;
}

}  // namespace anim
