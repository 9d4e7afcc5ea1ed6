// The raw form of key frames: a raw frame copies through, a packed one is read through its layout and dequantised,
// and the key-frame caches' decode hook fills an entry the same way.
#include "anim/frame_blocks.h"
#include "anim/pose.h"

#include "core/last_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace anim {
namespace {

/// A key frame as bytes: its header words, then whatever follows (anchors, rotations or packed channels).
std::vector<std::byte> Frame(uint8_t flags, std::vector<uint16_t> rest)
{
    std::vector<uint16_t> words = {flags, 0x0123, 0x0456, 0x0789, 0x0ABC};
    words.insert(words.end(), rest.begin(), rest.end());
    std::vector<std::byte> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

int16_t AngleAt(std::span<const std::byte> frame, size_t offset)
{
    int16_t value = 0;
    std::memcpy(&value, frame.data() + offset, 2);
    return value;
}

/// Four bones' worth of channels, some with a base and range: the layout of the pose tests.
ChannelLayout FourBoneLayout()
{
    ChannelLayout layout;
    layout.channels = {{3, 4}, {4, 8}, {5, 16}, {6, 0}, {7, 4}, {8, 12}};
    layout.base.assign(12, 0);
    layout.range.assign(12, 0);
    layout.base[3] = 100;
    layout.range[3] = 16384;
    layout.range[4] = 32767;
    layout.range[5] = -32768;
    layout.base[7] = -5;
    layout.range[7] = 32767;
    layout.range[8] = 8192;
    layout.mirrorBase = layout.base;
    layout.mirrorRange = layout.range;
    return layout;
}

/// A packed frame of that layout: 0x9, 0x80, 0xFFFF, none, 0x7 and 0xABC from the low end of the stream.
std::vector<std::byte> PackedFrame()
{
    const uint64_t bits = 0x9ull | 0x80ull << 4 | 0xFFFFull << 12 | 0x7ull << 28 | 0xABCull << 32;
    std::vector<std::byte> frame = Frame(0, {});
    const size_t header = frame.size();
    frame.resize(header + 6);  // 44 bits of channels
    std::memcpy(frame.data() + header, &bits, 6);
    return frame;
}

int16_t Dequantised(int16_t base, int16_t range, uint16_t top)
{
    return static_cast<int16_t>(base + ((static_cast<int32_t>(static_cast<int16_t>(top)) * range) >> 15));
}

TEST(KeyFrameUnpack, ARawFrameCopiesThroughAndADamagedOneIsRefused)
{
    // Two bones and anchor A: a 16-byte header, then six angles.
    const std::vector<std::byte> raw = Frame(0x40 | 2, {1, 2, 3, 10, 20, 30, 40, 50, 60});
    std::vector<std::byte> destination(raw.size() + 6, std::byte{0x5A});
    ASSERT_EQ(KeyFrameUnpack(raw, nullptr, destination), raw.size());
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), destination.begin()));
    EXPECT_EQ(destination.back(), std::byte{0}) << "the rest of the destination is cleared";
    EXPECT_EQ(KeyFrameStoredLength(raw, nullptr), raw.size());

    struct Case {
        const char* what;
        std::vector<std::byte> frame;
        size_t room;
    };
    const Case cases[] = {
        {"three bones named, two stored", Frame(3, {1, 2, 3, 4, 5, 6}), 64},
        {"shorter than its header", std::vector<std::byte>(6), 64},
        {"no room for the angles", raw, raw.size() - 1},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> out(c.room);
        EXPECT_FALSE(KeyFrameUnpack(c.frame, nullptr, out)) << c.what;
    }
}

TEST(KeyFrameUnpack, APackedFrameIsDequantisedIntoRawAngles)
{
    const ChannelLayout layout = FourBoneLayout();
    const std::vector<std::byte> packed = PackedFrame();
    EXPECT_EQ(KeyFrameStoredLength(packed, &layout), 16u);
    std::vector<std::byte> out(10 + 6 * 8);
    ASSERT_EQ(KeyFrameUnpack(packed, &layout, out), 10u + 6 * 4) << "the layout has values for four bones";
    EXPECT_EQ(static_cast<uint8_t>(out[0]) & kFrameBoneCountMask, 4);
    EXPECT_EQ(AngleAt(out, 2), 0x0123) << "the header is kept";
    EXPECT_EQ(AngleAt(out, 10 + 2 * 3), Dequantised(100, 16384, 0x9000));
    EXPECT_EQ(AngleAt(out, 10 + 2 * 4), Dequantised(0, 32767, 0x8000));
    EXPECT_EQ(AngleAt(out, 10 + 2 * 5), Dequantised(0, -32768, 0xFFFF));
    EXPECT_EQ(AngleAt(out, 10 + 2 * 6), 0);
    EXPECT_EQ(AngleAt(out, 10 + 2 * 7), Dequantised(-5, 32767, 0x7000));
    EXPECT_EQ(AngleAt(out, 10 + 2 * 8), Dequantised(0, 8192, 0xABC0));

    // The raw form decodes to the pose the packed frame gives.
    PoseRecord fromPacked;
    PoseRecord fromRaw;
    PoseBlendEntry entry;
    entry.frame = packed;
    KeyFrameDecode(fromPacked, entry, 1.0f, AnchorMode::FromFrame, &layout);
    entry.frame = std::span(out).first(10 + 6 * 4);
    KeyFrameDecode(fromRaw, entry, 1.0f, AnchorMode::FromFrame, nullptr);
    for (size_t i = 3; i < 12; ++i)
        EXPECT_EQ(fromRaw.rotations[i],
                  Dequantised(layout.base[i], layout.range[i], static_cast<uint16_t>(fromPacked.rotations[i])))
            << "value " << i;

    std::vector<std::byte> cut(packed.begin(), packed.end() - 1);
    EXPECT_FALSE(KeyFrameUnpack(cut, &layout, out)) << "a packed frame cut short";
}

TEST(KeyFrameCacheDecode, AnEntryGetsTheRawFrameOrIsLeftEmptyWithTheBankDamaged)
{
    const ChannelLayout layout = FourBoneLayout();
    AnimBank bank;
    bank.layout = &layout;
    const std::vector<std::byte> packed = PackedFrame();
    std::vector<std::byte> entry(34, std::byte{0x77});
    KeyFrameCacheDecode(bank, 0, entry, packed, 34, kNoRow);
    std::vector<std::byte> expected(34);
    ASSERT_TRUE(KeyFrameUnpack(packed, &layout, expected));
    EXPECT_EQ(entry, expected);

    (void)core::SetLastErrorCode(core::ErrorCode::Ok);
    KeyFrameCacheDecode(bank, 0, entry, std::span(packed).first(12), 34, kNoRow);
    EXPECT_EQ(entry, std::vector<std::byte>(34)) << "a frame cut short leaves an empty entry";
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::AnimBankDamaged);
}

}  // namespace
}  // namespace anim
