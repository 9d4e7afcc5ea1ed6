// Bank images as stored, the bank table's slots and containers, animation lookup and the key-frame cache.

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim_data.h"
#include "anim_fixture.h"
#include "content/anim/clips.h"

#include "core/byte_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace anim {
namespace {

using testing::AnimFixture;
using testing::kTestSet;

/// Little-endian bytes laid by hand, to pin the stored layout independently of the writer.
struct Laid {
    // Writes may come in any order: each grows the buffer as far as it needs, and the gaps are
    // zero. A field that is never written therefore reads as 0.
    std::vector<std::byte> bytes;
    void U16(uint32_t at, uint16_t v)
    {
        // The low byte goes first, so 0x1234 is stored as 34 12.
        Grow(at + 2);
        bytes[at] = std::byte(v & 0xFF);
        bytes[at + 1] = std::byte(v >> 8);
    }
    void U32(uint32_t at, uint32_t v)
    {
        U16(at, static_cast<uint16_t>(v));
        U16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    void U8(uint32_t at, uint8_t v)
    {
        Grow(at + 1);
        bytes[at] = std::byte(v);
    }
    void Grow(size_t size)
    {
        // Only ever grows, so a write to an early offset does not cut off what was laid after it.
        if (bytes.size() < size)
            bytes.resize(size);
    }
};

/// Set 3, bank 9: one row (id 7) whose one source is entry 0; one script of keys 0, 1; two raw frames of one bone.
Laid HandLaidBank()
{
    Laid b;
    b.U16(0, 3);
    b.U16(2, 9);
    // The number of key frames, which must agree with the two offsets laid at 96 and 100.
    b.U16(4, 2);
    // The bank's flags, none here. The lookup test further down sets kBankKeepLookup in this field
    // of a written image.
    b.U16(6, 0);
    b.U32(8, 32);   // animation table
    b.U32(12, 64);  // script table
    b.U32(16, 96);  // key-frame array
    b.U32(32, 1);   // one row
    b.U16(36, 7);
    b.U32(40, 52);  // its sources
    // The row's source list: a count of 1, and the source itself from 56.
    b.U16(52, 1);
    b.U16(56, 0);  // entry 0, no data
    // The script table has the same shape as the others: a count, then offsets from the start of
    // the image. Its one script begins at 72.
    b.U32(64, 1);
    b.U32(68, 72);
    // The period is in sixteenths of a tick, so 32 is two ticks.
    b.U8(72, 32);  // two ticks a key
    b.U8(74, kTrackRootShiftOut);
    b.U16(76, 0);
    b.U16(78, 1);
    b.U16(80, kWordEnd);
    // Each frame takes 16 bytes: a 10-byte head and three 16-bit angles for its one bone. The
    // second therefore starts at 104 + 16 = 120, and the image ends at 136.
    b.U32(96, 104);
    b.U32(100, 120);
    for (uint32_t frame : {104u, 120u}) {
        b.U8(frame, 1);                                       // one bone, no anchors
        // The heading is made from the frame's own offset, 1040 and 1200, so a test can tell which
        // frame it was given.
        b.U16(frame + 2, static_cast<uint16_t>(frame * 10));  // heading
        b.U16(frame + 10, 0x1234);
        b.U16(frame + 12, 0x0102);
        b.U16(frame + 14, 0x0304);
    }
    return b;
}

// Every expected value comes from the offsets laid above and not from the bank writer, so a
// mistake shared by writer and reader would still show.
TEST(BankImage, HandLaidBankDecodesEveryTable)
{
    const Laid laid = HandLaidBank();
    std::unique_ptr<AnimBank> bank = AnimBankDecode(laid.bytes);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->setKey, 3);
    EXPECT_EQ(AnimBankKeyOf(*bank), 9);
    // Rows are found by animation id and answered by index: id 7 is row 0, and an id that the bank
    // lacks gives -1.
    EXPECT_EQ(AnimBankRowOf(*bank, 7), 0);
    EXPECT_EQ(AnimBankRowOf(*bank, 8), -1);
    ASSERT_EQ(bank->rows[0].sources.size(), 1u);
    const AnimScript* script = AnimBankScript(*bank, 0);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->periodSixteenths, 32);
    EXPECT_EQ(script->trackFlags, kTrackRootShiftOut);
    EXPECT_EQ(script->words, (std::vector<uint16_t>{0, 1, kWordEnd}));
    // A script index past the table gives null, unlike a key past the array, which falls back to
    // frame 0.
    EXPECT_EQ(AnimBankScript(*bank, 1), nullptr);
    const auto heading = [&](uint16_t key) {
        const std::span<const std::byte> frame = AnimBankKeyFrameAny(*bank, 0, 0, key);
        return core::ByteView::ReadOnly(frame).U16(2);
    };
    EXPECT_EQ(heading(0), 1040);
    EXPECT_EQ(heading(1), 1200);
    EXPECT_EQ(heading(5), 1040);  // past the array: key frame 0
}

TEST(BankImage, DamagedImagesAreRefusedWhole)
{
    struct Case {
        const char* what;
        void (*damage)(Laid&);
    };
    // Each case spoils one thing in the image of 136 bytes. The first cuts it at 60, after the row
    // table and its source but before the script table at 64.
    const Case cases[] = {
        {"cut short", [](Laid& b) { b.bytes.resize(60); }},
        {"row table outside", [](Laid& b) { b.U32(8, 5000); }},
        {"row count too large", [](Laid& b) { b.U32(32, 0x10000000); }},
        {"script outside", [](Laid& b) { b.U32(68, 4000); }},
        {"script never ends",
         [](Laid& b) {
             // The end word becomes an ordinary key and the image stops right behind it, so
             // reading the words reaches the edge without meeting an end.
             b.U16(80, 2);
             b.bytes.resize(82);
         }},
        {"loops three deep",
         [](Laid& b) {
             // Three loops open with none closed between them. The end word moves to 82, which was
             // padding, so that the script is still terminated.
             b.U16(76, kWordLoopBegin);
             b.U16(78, kWordLoopBegin);
             b.U16(80, kWordLoopBegin);
             b.U16(82, kWordEnd);
         }},
        {"loop end with no loop", [](Laid& b) { b.U16(76, kWordLoopEnd); }},
        {"key frame outside", [](Laid& b) { b.U32(100, 9999); }},
    };
    for (const Case& c : cases) {
        // A fresh image for each case, so that no damage carries over to the next.
        Laid laid = HandLaidBank();
        c.damage(laid);
        // A refusal has two parts, a null bank and the error code left behind. Both are checked,
        // with the case's name in the message.
        EXPECT_EQ(AnimBankDecode(laid.bytes), nullptr) << c.what;
        EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::AnimBankDamaged) << c.what;
    }
}

TEST(BankImage, GeneratedClipsRoundTrip)
{
    // The clips' keys follow one another in a single array: idle has 0 to 4, sit 5 to 7, talk 8
    // and 9, walk 10 to 18. The key numbers below rest on this, so changing a clip's key count
    // moves those after it.
    const content::BankDesc desc =
        content::CompileClipText("clip idle id=1 keys=5 period=24 loop\n"
                                 "pose lshoulder z 4\n"
                                 "event 2 9\n"
                                 "clip sit id=2 keys=3 period=16\nheight 1.0 0.5\n"
                                 "clip talk id=3 keys=2\nclip walk id=4 keys=9 period=32 loop shift\nadvance 1.5\n",
                                 "test.anim");
    std::unique_ptr<AnimBank> bank = AnimBankDecode(content::WriteBankImage(desc));
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->rows.size(), 4u);
    const AnimScript& idle = *AnimBankScript(*bank, bank->rows[0].sources[0].entry);
    // The event 9 placed at key 2 becomes a word of its own just before that key, and the loop
    // ends in a restart word in place of an end.
    EXPECT_EQ(idle.words, (std::vector<uint16_t>{0, 1, kWordEventFirst | 9, 2, 3, 4, kWordRestart}));
    // A period of 24 sixteenths is 1.5 ticks a key, so five keys last 7.5.
    EXPECT_FLOAT_EQ(AnimScriptDuration(&idle), 5 * 1.5f);  // a loop lasts all its keys, the step back included
    const AnimScript& walk = *AnimBankScript(*bank, bank->rows[3].sources[0].entry);
    // The walk clip shifts the root, so its words open with a root mark and its track flags carry
    // the shift.
    EXPECT_EQ(walk.words.front(), kWordRootMarkA);
    EXPECT_EQ(walk.trackFlags, kTrackRootShiftOut);
    // The held shoulder angle: 4 degrees in 65536ths of a turn.
    const core::ByteView frame = core::ByteView::ReadOnly(AnimBankKeyFrameAny(*bank, 0, 0, 3));
    // Angles begin at byte 10, three to a bone and two bytes each. Bone 15's third angle is number
    // 47, at byte 104; 4 / 360 x 65536 is 728.2, stored as 728.
    EXPECT_EQ(static_cast<int16_t>(frame.U16(10 + 2 * (15 * 3 + 2))), 728);
    // The sit clip's pelvis eases from 1.0 to 0.5 yards.
    const core::ByteView sitEnd = core::ByteView::ReadOnly(AnimBankKeyFrameAny(*bank, 0, 0, 7));
    // Key 7 is the last of the sit clip. Its height is at byte 6, where half a yard is stored as
    // 2048, or 4096 to the yard.
    EXPECT_EQ(sitEnd.U16(6), 2048);

    EXPECT_THROW((void)content::CompileClipText("clip walk id=9 keys=4\n", "bad.anim"), content::Error);
    EXPECT_THROW((void)content::CompileClipText("clip x id=9 keys=4\nwave nobone x 1 1 0\n", "bad.anim"),
                 content::Error);
}

// Gives these tests their own suite name. AnimFixture sets up eight bank slots, one fixed slot of
// 4096 bytes and eight dynamic slots, which the slot numbers and sizes below depend on.
class BankTableTest : public AnimFixture {};

TEST_F(BankTableTest, AnAnimationInTwoBanksIsScannedEachTime)
{
    // Both banks belong to the same set and hold id 5; only the first holds id 6. Each id has one
    // source, script 0 of its bank.
    content::BankDesc first{kTestSet, 0, Frames(2), {Keys(0, 2)}, {{5, {0}}, {6, {0}}}};
    content::BankDesc second{kTestSet, 1, Frames(2), {Keys(0, 2)}, {{5, {0}}}};
    const uint32_t a = Register(first);
    const uint32_t b = Register(second);
    ASSERT_NE(a, kNoSlot);
    ASSERT_NE(b, kNoSlot);
    AnimEntryCacheRebuild(kTestSet);
    // The rebuild can note a single slot for id 6 but not for id 5, which it marks as ambiguous.
    EXPECT_EQ(AnimEntryCacheLookup(kTestSet, 5)->slot, kPairAmbiguous);
    EXPECT_EQ(AnimEntryCacheLookup(kTestSet, 6)->slot, static_cast<int16_t>(a));
    std::array<AnimSourcePair, kMaxSources> sources;
    EXPECT_EQ(AnimCollectSources(sources, 5, kTestSet), 2u);
    // Collecting the two sources leaves -1 in the lookup and not the slot of either bank, so the
    // next request has to scan the table again.
    EXPECT_EQ(AnimEntryCacheLookup(kTestSet, 5)->slot, -1);
    // Sources are numbered in the order of the banks: the one in the second bank has index 1.
    EXPECT_EQ(AnimSourceIndex(5, b), 1);
    EXPECT_EQ(AnimCollectSources(sources, 6, kTestSet), 1u);
    // Unloading an item that was never loaded is reported as an error and not passed over.
    EXPECT_EQ(AnimBankUnload(12345), core::ErrorCode::AnimBankNotFound);
}

TEST_F(BankTableTest, AnIdInNoBankIsRememberedAsAbsentOnlyUntilABankIsAdded)
{
    // A handler that plays no clip of its own asks for its id's sources every frame, so an id that no bank holds is
    // remembered as absent; a bank added later that holds it is found all the same, even one that keeps its set's
    // lookups as it is relocated.
    content::BankDesc first{kTestSet, 0, Frames(2), {Keys(0, 2)}, {{5, {0}}}};
    // Id 9 is only in the second bank, which is not registered until the lookup has recorded the
    // id as absent.
    content::BankDesc second{kTestSet, 1, Frames(2), {Keys(0, 2)}, {{9, {0}}}};
    ASSERT_NE(Register(first), kNoSlot);
    std::array<AnimSourcePair, kMaxSources> sources;
    EXPECT_EQ(AnimCollectSources(sources, 9, kTestSet), 0u);
    EXPECT_EQ(AnimEntryCacheLookup(kTestSet, 9)->slot, kPairAbsent);
    // Asked again, now from the remembered absence, the answer is still no sources.
    EXPECT_EQ(AnimCollectSources(sources, 9, kTestSet), 0u);

    std::vector<std::byte> image = content::WriteBankImage(second);
    core::ByteView view(image);
    // The view writes into the image itself. The flag is added to those already at offset 6, so
    // registering this bank does not reset the set's lookup, which is the hard case for finding id
    // 9.
    view.SetU16(6, static_cast<uint16_t>(view.U16(6) | kBankKeepLookup));
    ASSERT_EQ(AnimBankRegister(image, nullptr), core::ErrorCode::Ok);
    const uint32_t added = AnimBankFind(kTestSet, 1);
    ASSERT_NE(added, kNoSlot);
    // The absent mark must have given way although the lookup was kept; otherwise this would still
    // return 0.
    ASSERT_EQ(AnimCollectSources(sources, 9, kTestSet), 1u);
    EXPECT_EQ(sources[0].slot, static_cast<int16_t>(added));
}

TEST_F(BankTableTest, ABlendListStopsAtItsCapacity)
{
    // One animation with 400 sources, all of them script 0, more than the list can take. The
    // surplus must be dropped without a write past the end.
    content::BankDesc bank{kTestSet, 0, Frames(2), {Keys(0, 2)}, {{5, std::vector<uint16_t>(400, 0)}}};
    Register(bank);
    BlendSourceList list;
    AnimResolveEntry(kTestSet, 5, list);
    EXPECT_EQ(list.count, BlendSourceList::kCapacity);
}

TEST_F(BankTableTest, ContainersFillDynamicSlotsAndTakeThemAlong)
{
    const std::vector<std::byte> sub = content::WriteBankImage({kTestSet, 4, Frames(2), {Keys(0, 2)}, {{8, {0}}}});
    // A plain container has its record count at 12 and its records from 16. Each record is a set
    // key, a size at +4 and a whole bank image at +8.
    Laid container;
    container.U32(12, 2);
    uint32_t at = 16;
    // The same image goes in twice under different keys. It names kTestSet itself, so a bank found
    // under set 2 must have taken its key from the record.
    for (uint16_t key : {kTestSet, uint16_t{2}}) {
        container.U16(at, key);
        container.U32(at + 4, static_cast<uint32_t>(sub.size()));
        // Makes room first, since the copy below writes through iterators and does not grow the
        // buffer.
        container.Grow(at + 8 + sub.size());
        std::copy(sub.begin(), sub.end(), container.bytes.begin() + at + 8);
        at += 8 + static_cast<uint32_t>(sub.size());
    }
    ContainerDesc desc;
    ASSERT_EQ(AnimBankCopyFixed(0, container.bytes, &desc), core::ErrorCode::Ok);
    // Fixed slots are numbered after the eight bank slots, 0 to 7, so the first fixed slot is 8.
    const uint32_t fixedSlot = 8;
    EXPECT_EQ(AnimBankAt(fixedSlot), nullptr);  // a container is never a bank
    const uint32_t found = AnimBankFindSub(fixedSlot, kTestSet, 4);
    ASSERT_NE(found, kNoSlot);
    EXPECT_NE(AnimBankFind(2, 4), kNoSlot);  // the second sub-bank took its record's key
    EXPECT_TRUE(AnimBankAt(found)->flags & kBankFromContainer);
    AnimBankReleaseFixed(0);
    // Releasing the container's slot also frees the dynamic slots that its banks had taken, and
    // marks the set's lookup as out of date.
    EXPECT_EQ(AnimBankFind(kTestSet, 4), kNoSlot);
    EXPECT_EQ(AnimBankFind(2, 4), kNoSlot);
    EXPECT_TRUE(AnimEntryCacheDirty(kTestSet));

    // The fixture gives the fixed slot 4096 bytes, so 5000 must be refused before anything is
    // copied.
    std::vector<std::byte> huge(5000);
    EXPECT_NE(AnimBankCopyFixed(0, huge, nullptr), core::ErrorCode::Ok);  // larger than the slot's buffer
}

TEST_F(BankTableTest, PackedContainersFillTheCallersKeyFrameRecordLists)
{
    (void)AnimSystemStart(BankFormat::Packed);  // the directory unpacker, reading past the key-frame area
    const std::vector<std::byte> sub = content::WriteBankImage({kTestSet, 5, Frames(2), {Keys(0, 2)}, {{9, {0}}}});
    // Room for two key-frame records. The container opens with this size, so the directory starts
    // at 4 + area.
    const uint32_t area = 2 * kKeyFrameRecordBytes;
    const uint32_t directory = 4 + area;
    // The sub-banks follow the directory's 16-byte head and its two sub-records of 16 bytes each.
    const uint32_t first = directory + 16 + 32;
    Laid c;
    c.U32(0, area);
    c.U32(4 + kKeyFrameRecordPointersAt, first);  // record 0 names the first sub-bank
    c.U32(directory + 12, 1);                     // one group of two sub-records
    // The tag in a sub-record decides the flag its bank gets: the first leads to kBankCfSub, the
    // second to kBankFfSub, as checked below.
    const char* tags[] = {"MCFB", "MFFB"};
    for (uint32_t half = 0; half < 2; ++half) {
        const uint32_t at = directory + 16 + 16 * half;
        // The two images lie end to end: the first at first, the second one image's length further
        // on.
        const uint32_t offset = first + half * static_cast<uint32_t>(sub.size());
        c.U16(at, half == 0 ? kTestSet : uint16_t{2});
        for (uint32_t k = 0; k < 4; ++k)
            c.U8(at + 4 + k, static_cast<uint8_t>(tags[half][k]));
        c.U32(at + 8, static_cast<uint32_t>(sub.size()));
        c.U32(at + 12, offset);
        c.Grow(offset + sub.size());
        std::copy(sub.begin(), sub.end(), c.bytes.begin() + offset);
    }
    ContainerDesc desc;
    // The caller says how many records each list takes, here one and one, and the area is dealt
    // out in that order: record 0 to the first list, record 1 to the second.
    desc.groups = {{KeyFrameRecordList{1}, KeyFrameRecordList{1}}};
    ASSERT_EQ(AnimBankCopyFixed(0, c.bytes, &desc), core::ErrorCode::Ok);
    EXPECT_EQ(desc.groups[0][0].records.size(), kKeyFrameRecordBytes);
    EXPECT_EQ(desc.groups[0][0].pointers[0][0], first);
    // Record 1 was never written, so its pointer is the zero left by Grow.
    EXPECT_EQ(desc.groups[0][1].pointers[0][0], 0u);
    const uint32_t cf = AnimBankFind(kTestSet, 5);
    const uint32_t ff = AnimBankFind(2, 5);
    ASSERT_NE(cf, kNoSlot);
    ASSERT_NE(ff, kNoSlot);
    EXPECT_TRUE(AnimBankAt(cf)->flags & kBankCfSub);
    EXPECT_TRUE(AnimBankAt(ff)->flags & kBankFfSub);
    ContainerDesc copy;
    // The copy starts with empty lists, so its pointers can only have come from
    // AnimContainerCopyPointers.
    copy.groups = {{KeyFrameRecordList{}, KeyFrameRecordList{}}};
    AnimContainerCopyPointers(copy, desc);
    EXPECT_EQ(copy.groups[0][0].pointers, desc.groups[0][0].pointers);

    // This is record 0's second pointer, one stride after the first. A single offset past the
    // container's end is enough to refuse it.
    c.U32(4 + kKeyFrameRecordPointersAt + kKeyFrameRecordPointerStride, 0x7FFFFFF);  // an offset outside
    EXPECT_NE(AnimBankCopyFixed(0, c.bytes, &desc), core::ErrorCode::Ok);
    desc.groups = {{KeyFrameRecordList{3}}};  // more records than the area holds
    // The bad pointer is cleared again, so that the request for three records from an area of two
    // is the only reason left for a refusal.
    c.U32(4 + kKeyFrameRecordPointersAt + kKeyFrameRecordPointerStride, 0);
    EXPECT_NE(AnimBankCopyFixed(0, c.bytes, &desc), core::ErrorCode::Ok);
    (void)AnimSystemStart(BankFormat::Plain);
}

// Outside the test because the hook's lambda captures nothing. The test sets it to 0 before
// installing the hook.
uint32_t decodes = 0;

TEST_F(BankTableTest, TheKeyFrameCacheKeepsTheMostRecentFrames)
{
    decodes = 0;
    AnimFrameCacheSetDecodeHook(
        [](const AnimBank&, uint8_t, std::span<std::byte> out, std::span<const std::byte> in, uint16_t, uint16_t) {
            ++decodes;
            // Stands in for a real decoder by copying the stored bytes, limited to the smaller of
            // the two buffers.
            std::copy_n(in.begin(), std::min(in.size(), out.size()), out.begin());
        });
    // Ten entries of 32 bytes for a bank of twelve frames. A frame of two bones takes 10 + 2 x 3 x
    // 2 = 22 bytes, so each fits in an entry.
    std::unique_ptr<AnimFrameCache> cache = AnimFrameCacheCreate1(10, 32);
    const uint32_t slot = Register({kTestSet, 0, Frames(12), {Keys(0, 12)}, {{5, {0}}}});
    AnimBankSetCache(slot, cache.get());
    AnimBank& bank = *AnimBankAt(slot);
    const auto read = [&](uint16_t key) {
        // Byte 16 is the fourth angle, the first of bone 1, which Frames sets to 100 times the
        // key.
        return core::ByteView::ReadOnly(AnimBankKeyFrameAny(bank, 0, static_cast<uint8_t>(slot), key)).U16(10 + 6);
    };
    EXPECT_EQ(read(3), 300);
    EXPECT_EQ(read(3), 300);
    EXPECT_EQ(decodes, 1u);  // the second read came from the cache
    // Keys 0 to 9 fill the ten entries, key 3 being read again on the way. Key 10 then needs an
    // entry, and key 0 has gone unread the longest.
    for (uint16_t key = 0; key < 11; ++key)
        EXPECT_EQ(read(key), 100 * key);
    EXPECT_EQ(bank.keyFrames[0].cacheEntry, -1);  // the least recently read frame went first
    EXPECT_GE(bank.keyFrames[3].cacheEntry, 0);
    AnimFrameCacheDestroy(std::move(cache));
    // Destroying the cache must also detach it from the bank: frames that still named an entry
    // would point into freed memory.
    EXPECT_EQ(bank.keyFrames[3].cacheEntry, -1);
    EXPECT_EQ(AnimBankCacheOf(slot), nullptr);
    // The hook outlives the cache and the bank, so it is removed here before another test reads
    // frames.
    AnimFrameCacheClearDecodeHook();
}

TEST_F(BankTableTest, WithNoDecoderACachedBankReadsItsFramesAsStored)
{
    // The cache holds what a decoder unpacks; a bank of plain frames read with no decoder must not come back as the
    // cache's empty entries.
    std::unique_ptr<AnimFrameCache> cache = AnimFrameCacheCreate1(4, 32);
    // Six frames against four entries, so the reads cover more keys than the cache could hold at
    // once.
    const uint32_t slot = Register({kTestSet, 0, Frames(6), {Keys(0, 6)}, {{5, {0}}}});
    AnimBankSetCache(slot, cache.get());
    AnimBank& bank = *AnimBankAt(slot);
    for (uint16_t key = 0; key < 6; ++key)
        EXPECT_EQ(core::ByteView::ReadOnly(AnimBankKeyFrameAny(bank, 0, static_cast<uint8_t>(slot), key)).U16(10 + 6),
                  100 * key);
    AnimFrameCacheDestroy(std::move(cache));
}

// Runs the bank table on the compiled people bank, read through the file system. Slots 0 and 1 are
// ordinary, 2 and 3 fixed, and the dynamic ones come after.
class BankLoadTest : public testing::AnimDataFileTest {
protected:
    void SetUp() override
    {
        AnimDataFileTest::SetUp();
        (void)AnimSystemStart(BankFormat::Plain);
        BankTableConfig config;
        config.file = file_;
        config.bankSlots = 2;
        config.fixedSlots = 2;
        config.dynamicSlots = 2;
        // The first buffer is too small for the people bank and the second is large enough; the
        // fixed slot test needs one of each.
        config.fixed = {{1024}, {65536}};
        ASSERT_EQ(AnimBankTableInit(config), core::ErrorCode::Ok);
        // The lookups are indexed by set key, so kPeopleSet itself needs one more than its value.
        ASSERT_EQ(AnimEntryCacheInit(kPeopleSet + 1), core::ErrorCode::Ok);
        ASSERT_EQ(AnimEntryCacheSize(kPeopleSet, 16, 0), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        // The table was given file_, so it is shut down before the base class closes that file.
        AnimEntryCacheFree();
        AnimBankTableShutdown();
        (void)AnimSystemStop();
        AnimDataFileTest::TearDown();
    }
};

TEST_F(BankLoadTest, ABackgroundLoadIsReadyOnceTheLoaderDelivers)
{
    Timed();
    ASSERT_EQ(AnimBankLoadAsync(kPeopleBankItem, nullptr), core::ErrorCode::Ok);
    const uint32_t slot = AnimBankFindById(kPeopleBankItem);
    ASSERT_NE(slot, kNoSlot);
    EXPECT_EQ(AnimBankState(slot), SlotState::Loading);
    // The slot is taken as soon as the load starts, but it gives out no bank until the load is
    // complete.
    EXPECT_EQ(AnimBankAt(slot), nullptr);
    // Two steps are needed: the workers finish reading, and then the poll delivers the completion
    // that turns the slot to Ready.
    Settle();
    core::ResStreamPoll(0);
    EXPECT_EQ(AnimBankStateById(kPeopleBankItem), SlotState::Ready);
    ASSERT_NE(AnimBankAt(slot), nullptr);
    EXPECT_EQ(AnimBankAt(slot)->setKey, kPeopleSet);
    EXPECT_TRUE(AnimEntryCacheDirty(kPeopleSet));  // a bank that came in resets its set's lookup
    std::array<AnimSourcePair, kMaxSources> sources;
    EXPECT_EQ(AnimCollectSources(sources, kAnimWalk, kPeopleSet), 1u);
    EXPECT_EQ(AnimBankUnload(kPeopleBankItem), core::ErrorCode::Ok);
    EXPECT_EQ(AnimBankState(slot), SlotState::Free);
}

TEST_F(BankLoadTest, ReleasingALoadingSlotWaitsForItsLoad)
{
    AnimBankPumpOn();
    Timed();
    const uint32_t slot = AnimBankLoadDynamicAsync(kPeopleBankItem, nullptr, false);
    // Dynamic loads return the slot directly and have their own value for none, kNoDynamicSlot,
    // where lookups use kNoSlot.
    ASSERT_NE(slot, kNoDynamicSlot);
    EXPECT_EQ(AnimBankState(slot), SlotState::Loading);
    // The test itself neither settles nor polls between the load and this release, so the delivery
    // has to come from the pump.
    AnimBankRelease(slot);  // the pump delivers the held load before the slot lets it go
    EXPECT_EQ(AnimBankState(slot), SlotState::Free);
    AnimBankPumpOff();
}

TEST_F(BankLoadTest, FixedSlotsKeepWhatTheyHoldAndRefuseWhatDoesNotFit)
{
    EXPECT_NE(AnimBankLoadFixed(0, kPeopleBankItem, nullptr), core::ErrorCode::Ok);  // larger than 1024 bytes
    EXPECT_EQ(AnimBankFixedState(0), SlotState::Free);
    ASSERT_EQ(AnimBankLoadFixed(1, kPeopleBankItem, nullptr), core::ErrorCode::Ok);
    // Slot 3 is fixed slot 1, after the two ordinary slots and fixed slot 0. The pointer is kept
    // to show that the second load leaves the bank in place.
    const AnimBank* held = AnimBankAt(3);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(AnimBankLoadFixed(1, kPeopleBankItem, nullptr), core::ErrorCode::Ok);
    EXPECT_EQ(AnimBankAt(3), held);  // the same item again: nothing is reloaded
    EXPECT_TRUE(AnimBankRenameAnim(1, kAnimTalk, 77));
    // Renaming changes the id in the bank that is already held. Talk is the third row, so 77 is
    // found at index 2.
    EXPECT_EQ(AnimBankRowOf(*held, 77), 2);
    AnimBankReleaseFixed(1);
    EXPECT_EQ(AnimBankFixedState(1), SlotState::Free);
    EXPECT_EQ(AnimBankLoad(kFigureSkeletonItem, nullptr), core::ErrorCode::AnimBankDamaged);  // not a bank
    // The refused item must not keep the slot it was loaded into.
    EXPECT_EQ(AnimBankState(0), SlotState::Free);
    std::unique_ptr<AnimBank> loose = AnimBankLoadSync(kPeopleBankItem, false);
    ASSERT_TRUE(loose);
    EXPECT_EQ(AnimBankFind(kPeopleSet, kPeopleBankNumber), kNoSlot);  // kept out of the table
    ASSERT_EQ(AnimBankLoad(kPeopleBankItem, nullptr), core::ErrorCode::Ok);
    // Unlike a fixed slot, an ordinary load does not reuse a bank of the same item: two loads fill
    // both slots, and the third finds none.
    ASSERT_EQ(AnimBankLoad(kPeopleBankItem, nullptr), core::ErrorCode::Ok);
    EXPECT_EQ(AnimBankLoad(kPeopleBankItem, nullptr), core::ErrorCode::AnimNoBankSlot);
}

}  // namespace
// Uses no fixture, because the first half has to run before any heap is up.
TEST(FrameCacheHeap, AFrameCacheTakesItsFramesFromItsHeapWhileThatHeapIsUp)
{
    // No heap is up: the frames come from the system's memory.
    std::unique_ptr<AnimFrameCache> loose = AnimFrameCacheCreate1(4, 16);
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(loose->data->FromHeap());
    // Four frames of 16 bytes in one block.
    EXPECT_EQ(loose->data->Bytes().size(), 64u);

    constexpr uint32_t kHeapBytes = 64 * 1024;
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 16}),
              core::ErrorCode::Ok);
    // Taken as the base, so that the checks count only the blocks of the cache.
    const uint32_t usedBefore = core::MemStats(core::MemHeapId::Main).usedBlocks;
    {
        // The inner scope destroys the cache while the heap is still up, so that the block count
        // after it shows whether the frames were returned.
        std::unique_ptr<AnimFrameCache> cache = AnimFrameCacheCreateOn(core::MemHeapId::Main, 10, 124);
        ASSERT_NE(cache, nullptr);
        EXPECT_TRUE(cache->data->FromHeap());
        EXPECT_EQ(cache->heap, core::MemHeapId::Main);
        // All ten frames share a single block of 1240 bytes.
        EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, usedBefore + 1);
        EXPECT_TRUE(std::ranges::all_of(cache->data->Bytes(), [](std::byte b) { return b == std::byte{0}; }));
        // More frames than the heap holds: no cache, rather than one that writes past its memory.
        EXPECT_EQ(AnimFrameCacheCreate(1024, core::MemHeapId::Main, 178), nullptr);
    }
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, usedBefore) << "the frames went back to the heap";
    // The first cache is still alive here, which does no harm as its frames are in the system's
    // memory and not on this heap.
    core::MemShutdown();
}

}  // namespace anim
