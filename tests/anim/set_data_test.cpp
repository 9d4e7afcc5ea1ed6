// Animation set data laid out by hand: entries and their thresholds, groups of key-frame records, and damage.

#include "anim/set_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace anim {
namespace {

// An image of 4096 zero bytes, so a field that is not written reads as 0. The wider setters copy
// with memcpy because an offset need not be aligned; no setter checks that its offset fits.
struct Laid {
    std::vector<std::byte> bytes = std::vector<std::byte>(4096);
    void U8(uint32_t at, uint8_t v) { bytes[at] = std::byte(v); }
    void U16(uint32_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
    void U32(uint32_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void F32(uint32_t at, float v) { std::memcpy(&bytes[at], &v, 4); }
};

/// One set (id 12) at 100: a default entry (id 1) and one more (id 2, three thresholds), one group of two elements.
Laid OneSet()
{
    Laid f;
    // The number of sets is at 4 and their offsets follow from 8. All offsets count from the start
    // of the image.
    f.U32(4, 1);
    f.U32(8, 100);
    f.U32(100, 12);
    f.U16(104, 2);  // the default and one entry
    f.U8(113, 1);   // one group
    f.U32(116, 300);
    f.U32(124, 200);  // default entry
    f.U32(128, 248);  // entries
    f.U32(200, 1);
    f.U32(248, 2);
    f.U16(248 + 14, 6);  // bank number
    f.U16(248 + 40, 3);
    f.U16(248 + 42, 1);  // set key
    f.U32(248 + 44, 360);
    // The thresholds ascend, 8 bytes apart, each a float with its value in the byte after it.
    // Values from 10 up cannot be mistaken for an index.
    const float thresholds[] = {0.0f, 0.5f, 2.0f};
    for (uint32_t i = 0; i < 3; ++i) {
        f.F32(360 + 8 * i, thresholds[i]);
        f.U8(360 + 8 * i + 4, static_cast<uint8_t>(10 + i));
    }
    f.U16(300, 7);  // group id 7, two elements at 400
    f.U16(302, 2);
    f.U32(304, 400);
    f.U16(400, 1);  // element 1: two items at 1000
    f.U16(402, 2);
    f.U32(404, 1000);
    f.U16(408, 2);  // element 2: one item at 1600
    f.U16(410, 1);
    f.U32(412, 1600);
    // Each item begins with its own offset, so a test can tell which one it was given. The items
    // of one element lie 252 bytes apart.
    for (uint32_t at : {1000u, 1252u, 1600u})
        f.U32(at, at);
    return f;
}

TEST(SetData, EntriesThresholdsAndGroupsReadAsLaid)
{
    const Laid laid = OneSet();
    std::unique_ptr<AnimSetData> data = AnimSetDataRelocate(laid.bytes);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->sets.size(), 1u);
    const AnimSet& set = data->sets[0];
    EXPECT_EQ(set.id, 12);
    EXPECT_EQ(AnimSetEntryCount(set), 2u);
    EXPECT_EQ(AnimSetDefault(set)->id, 1);
    EXPECT_EQ(AnimSetEntry(set, 1)->bankNumber, 6);
    // The result is an index in which 0 is the default entry. An id that is not found gives the
    // entry count, here 2, so compare with the count before using it.
    EXPECT_EQ(AnimSetFindEntry(set, 2), 1u);
    EXPECT_EQ(AnimSetFindEntry(set, 9), 2u);
    struct Case {
        float x;
        uint8_t value;
    };
    // The last threshold not above x decides: 0.49 still gives 10, 0.5 itself gives 11, and 5
    // stays with the last. Below the first threshold the answer is 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 10}, Case{0.49f, 10}, Case{0.5f, 11}, Case{5, 12}})
        EXPECT_EQ(AnimEntryThreshold(*AnimSetEntry(set, 1), c.x), c.value) << c.x;

    EXPECT_EQ(AnimGroupElements(set, 7), 2u);
    EXPECT_EQ(AnimGroupItems(set, 7, 1), 2u);
    EXPECT_TRUE(AnimGroupItem(set, 7, 1, 2).empty());
    GroupIterator at;
    std::vector<uint32_t> walked;
    // Without wrapping, the walk passes from the last item of element 1 to element 2 and ends with
    // an empty span.
    for (std::span<const std::byte> item = AnimGroupIterFirst(at, set); !item.empty();
         item = AnimGroupIterNext(at, set, false)) {
        uint32_t mark = 0;
        std::memcpy(&mark, item.data(), 4);
        walked.push_back(mark);
    }
    EXPECT_EQ(walked, (std::vector<uint32_t>{1000, 1252, 1600}));
    // These are indices and not ids: group 0, element 1 (the one with id 2), item 0. That is the
    // last item, so a wrapping step returns to the one at 1000.
    AnimGroupIterSet(at, 0, 1, 0);
    std::span<const std::byte> wrapped = AnimGroupIterNext(at, set, true);
    uint32_t mark = 0;
    std::memcpy(&mark, wrapped.data(), 4);
    EXPECT_EQ(mark, 1000u);
}

TEST(SetData, NoDefaultMeansNoEntriesAndDamageIsRefused)
{
    Laid none = OneSet();
    // The marker takes the place of the entry count, and the entry offsets are left in, so they
    // must be ignored.
    none.U16(104, kNoDefaultEntry);
    std::unique_ptr<AnimSetData> data = AnimSetDataRelocate(none.bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(AnimSetDefault(data->sets[0]), nullptr);
    EXPECT_EQ(AnimSetEntryCount(data->sets[0]), 0u);

    // In turn: a set past the 4096 bytes, thresholds ending at 4090 + 3 * 8 = 4114, items ending
    // at 3900 + 2 * 252 = 4404, and a set count whose 4-byte offsets would take 0x100000000 bytes,
    // which is 0 in 32 bits. The plus signs turn the lambdas into function pointers, so that they
    // share one type.
    for (auto damage : {+[](Laid& f) { f.U32(8, 5000); }, +[](Laid& f) { f.U32(248 + 44, 4090); },
                        +[](Laid& f) { f.U32(404, 3900); }, +[](Laid& f) { f.U32(4, 0x40000000); }}) {
        Laid bad = OneSet();
        damage(bad);
        EXPECT_EQ(AnimSetDataRelocate(bad.bytes), nullptr);
    }
}

TEST(SetData, OffsetTablesAndCountedRecordsStayInside)
{
    Laid f;
    f.U8(0, 1);
    f.U16(2, 2);
    f.U32(4, 64);
    f.U32(8, 128);
    // Twelve bytes are just the 4-byte head and two offsets. The size passed beside them is the
    // limit for the offsets, and a single bad one empties the whole result.
    EXPECT_EQ(AnimOffsetsRelocate(std::span(f.bytes).first(12), f.bytes.size()), (std::vector<uint32_t>{64, 128}));
    f.U32(8, 99999);
    EXPECT_TRUE(AnimOffsetsRelocate(std::span(f.bytes).first(12), f.bytes.size()).empty());

    // The top bit is the flag and the rest is the count, so 0x8002 is a flagged record of 2.
    f.U16(200 + 14, 0x8002);
    f.U32(200 + 20, 300);
    EXPECT_EQ(AnimCountedCount(f.bytes, 200), 2);
    EXPECT_TRUE(AnimCountedFlag(f.bytes, 200));
    // Items are 16 bytes, so item 1 is at 300 + 16. Index 2 equals the count and gives an empty
    // span.
    EXPECT_EQ(AnimCountedAt(f.bytes, 200, 1).data(), f.bytes.data() + 316);
    EXPECT_TRUE(AnimCountedAt(f.bytes, 200, 2).empty());
    // 4090 + 16 is past the 4096 bytes, so not even the first item may be handed out.
    f.U32(200 + 20, 4090);
    EXPECT_TRUE(AnimCountedFirst(f.bytes, 200).empty());
}

}  // namespace
}  // namespace anim
