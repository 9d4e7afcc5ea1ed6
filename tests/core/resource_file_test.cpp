/*
 * Writes resource files from known items and checks that the same bytes come back by each way of
 * loading: from the disk, through asynchronous loads, as a resident block, from memory, from a
 * nested file and from a quick-load pack. The fixture makes the expected bytes from fixed seeds,
 * BuildPack turns them into a file image, and ExpectEveryItem compares what a reader function
 * returns with them. Further tests damage or shorten images at computed offsets and check the
 * error codes, or follow how items and file records are shared, counted and released. The last one
 * holds finished loads back by a clock that the test sets.
 */
#include "core/resource/resource_file.h"

#include "core/codec/codec_registry.h"
#include "core/resource/resource_loading.h"
#include "core/resource/resource_writer.h"
#include "file_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

namespace core {
namespace {

/// A pack of sparse numbered items: each present item has a name, a codec and bytes of a chosen length; the gaps
/// between them are empty. Lengths around the alignment and the 20-item steps of the directory are included.
struct PackSpec {
    struct Item {
        // Must rise through the list, because BuildPack counts up to it and adds empty items on
        // the way.
        uint32_t number;
        std::string name;
        size_t length;
        GcmpCodecId codec = GcmpCodecId::None;
    };
    // Item 21 has a name but no bytes, so just its name sets it apart from a gap.
    std::vector<Item> items = {
        {0, "title", 1},
        {1, "crest", 15},
        {2, "banner", 16},
        {3, "anthem", 17},
        {7, "roster", 4000},
        {19, "ninteen", 333, GcmpCodecId::Lzm1},
        {20, "twenty", 64},
        {21, "twentyone", 0},
        {25, "tokens", 50000, GcmpCodecId::Lzm1},
        {26, "runs", 9000, GcmpCodecId::Rle1},
        {30, "blocks", 120000, GcmpCodecId::Lzh1},
        {39, "last", 70000},
        {40, "bigger", 140000, GcmpCodecId::Lzh1},
    };
    // Four more than the last listed item needs: 41 to 44 are never added and have to read back as
    // empty.
    uint16_t count = 45;
};

class ResourceFileTest : public test::FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        ASSERT_EQ(ResInit({255, 0}), ErrorCode::Ok);
        ResPackInit(1);
        // Compressed items get text that the codecs can shorten, the others random bytes. The seed
        // comes from the item number, so a run can be repeated exactly.
        for (const PackSpec::Item& item : spec_.items)
            expected_[item.number] = item.codec == GcmpCodecId::None ? RandomBytes(item.length, item.number + 1)
                                                                     : Compressible(item.length, item.number + 1);
    }

    /// Words of a small vocabulary with runs between them, which every codec can shorten.
    static std::vector<std::byte> Compressible(size_t length, uint32_t seed)
    {
        static constexpr std::string_view kWords[] = {"kickoff ", "punt ", "safety ", "huddle ", "blitz "};
        std::mt19937 generator(seed);
        std::vector<std::byte> bytes;
        // The loop may run past the length by part of a word or run, which the resize cuts off. A
        // length of 0 gives an empty vector.
        while (bytes.size() < length) {
            const std::string_view word = kWords[generator() % std::size(kWords)];
            for (const char c : word)
                bytes.push_back(static_cast<std::byte>(c));
            // Adds 0 to 11 equal bytes.
            bytes.insert(bytes.end(), generator() % 12, std::byte{'='});
        }
        bytes.resize(length);
        return bytes;
    }

    void TearDown() override
    {
        // The reverse of the order in SetUp. The result of ResShutdown is dropped, as a number of
        // tests end with files still open.
        ResPackShutdown();
        (void)ResShutdown();
        FileFixture::TearDown();
    }

    // A number without an item gives no bytes, just as a gap is written, so each index below the
    // count can be compared.
    std::vector<std::byte> Expected(uint32_t number) const
    {
        const auto found = expected_.find(number);
        return found == expected_.end() ? std::vector<std::byte>() : found->second;
    }

    std::vector<std::byte> BuildPack(ByteOrder order = ByteOrder::Little, uint16_t alignment = 16) const
    {
        ResWriter writer = ResWriterCreate({spec_.count, alignment, true, true, kResDefaultHashMultiplier, order});
        uint32_t next = 0;
        for (const PackSpec::Item& item : spec_.items) {
            // Fills the gap before the item. From item 3 to item 7, for example, it adds 4, 5 and
            // 6 as empty ones.
            for (; next < item.number; ++next)
                (void)ResWriterAddItem(writer, {}, {}, 0);
            (void)ResWriterAddItem(writer, item.name, expected_.at(item.number), static_cast<uint8_t>(item.codec));
            ++next;
        }
        return ResWriterFinish(writer);
    }

    // The reader is a parameter, so that all ways of loading go through the same comparison. The
    // sizes compared are the unpacked ones. A failed ASSERT here leaves this helper but not the
    // test that called it.
    void ExpectEveryItem(ResFileT* file, const std::function<std::vector<std::byte>(uint32_t)>& read) const
    {
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(ResItemCount(file), spec_.count);
        for (uint32_t i = 0; i < spec_.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ResGetItemSize(file, i), Expected(i).size());
            EXPECT_EQ(read(i), Expected(i));
        }
    }

    static std::vector<std::byte> Copy(const std::byte* data, size_t size)
    {
        // A null pointer gives one marker byte instead of an empty vector. A failed load is thus
        // not mistaken for an empty item, and a successful load of an empty item has to return a
        // pointer that is not null.
        return data ? std::vector<std::byte>(data, data + size) : std::vector<std::byte>{std::byte{0xEE}};
    }

    PackSpec spec_;
    std::map<uint32_t, std::vector<std::byte>> expected_;
};

TEST_F(ResourceFileTest, EveryRoadGivesTheSameBytes)
{
    const std::vector<std::byte> pack = BuildPack();
    WriteFile(Install() + "league.res", pack);

    // Direct: synchronous loads from the disk.
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    for (const PackSpec::Item& item : spec_.items) {
        ResItemLocation location;
        const ErrorCode located = ResGetItemLocation(file, item.number, location);
        // The location of a compressed item is answered with an error code, since the bytes stored
        // there are not the item's own bytes.
        EXPECT_EQ(located == ErrorCode::ResCompressed, item.codec != GcmpCodecId::None) << item.name;
    }
    ExpectEveryItem(file, [&](uint32_t i) {
        std::byte* data = ResGetItem(file, i, MemHeapId::Main);
        std::vector<std::byte> bytes = Copy(data, ResGetItemSize(file, i));
        // The item is released after it has been copied, and the check that follows shows that one
        // release is enough in a file opened without counting.
        EXPECT_EQ(ResReleaseItem(file, i), ErrorCode::Ok);
        EXPECT_FALSE(ResIsItemLoaded(file, i));
        return bytes;
    });

    // Asynchronous: every item at once through the workers, then waited for.
    std::mutex lock;
    // Filled by completions that may run on other threads, hence the lock. The comparison below
    // reads it without the lock, which is sound because ResWaitIdle has returned 0 by then.
    std::map<uint32_t, std::vector<std::byte>> arrived;
    for (uint32_t i = 0; i < spec_.count; ++i)
        ASSERT_NE(ResLoadItemAsync(file, i, MemHeapId::Main, 100,
                                   [&](ResFileT* from, uint32_t item, std::byte* data, ErrorCode status) {
                                       EXPECT_EQ(status, ErrorCode::Ok);
                                       const std::lock_guard guard(lock);
                                       arrived[item] = Copy(data, ResGetItemSize(from, item));
                                   }),
                  nullptr);
    EXPECT_EQ(ResWaitIdle(ResWaitMode::Wait), 0u);
    ExpectEveryItem(file, [&](uint32_t i) { return arrived[i]; });
    // The asynchronous loads left their items in memory. They go first, so that the resident block
    // below is what answers.
    EXPECT_EQ(ResUnloadAll(file), ErrorCode::Ok);

    // Resident: the whole data chunk in one block.
    ASSERT_EQ(ResMakeResident(file, MemHeapId::Main, ResWhole::WholeFile), ErrorCode::Ok);
    ExpectEveryItem(file, [&](uint32_t i) {
        // Holds before the item is asked for, and for the empty items too: with the whole file
        // resident, all of them count as loaded.
        EXPECT_TRUE(ResIsItemLoaded(file, i));
        return Copy(ResGetItem(file, i, MemHeapId::Main), ResGetItemSize(file, i));
    });
    ASSERT_EQ(ResClose(file), ErrorCode::Ok);

    // In memory, and nested inside another file's item.
    std::vector<std::byte> image = pack;
    // Works on a copy, since opening an image in memory rewrites its codec table in place and the
    // unchanged pack is needed again below.
    ResFileT* memory = ResOpenMemory(image, "league.mem");
    ExpectEveryItem(memory,
                    [&](uint32_t i) { return Copy(ResGetItem(memory, i, MemHeapId::Main), Expected(i).size()); });
    EXPECT_EQ(ResClose(memory), ErrorCode::Ok);

    // Quick-load: the pack answers, so the file on the disk may hold anything of its length.
    ResPackWriter packWriter;
    ASSERT_TRUE(packWriter.AddFile("league.res", pack));
    WriteFile(Install() + "front.qkl", packWriter.Finish());
    WriteFile(Install() + "league.res", std::vector<std::byte>(pack.size()));
    ASSERT_TRUE(ResPackOpen("front.qkl", FsDeviceOf(FsKind::Install), MemHeapId::Main));
    // Opened after the pack, because the headers have to come from it too: the file on the disk is
    // now all zeros.
    file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ExpectEveryItem(file, [&](uint32_t i) {
        std::byte* data = ResGetItem(file, i, MemHeapId::Main);
        std::vector<std::byte> bytes = Copy(data, ResGetItemSize(file, i));
        EXPECT_EQ(ResReleaseItem(file, i), ErrorCode::Ok);
        return bytes;
    });
    // Making the file resident must also take its bytes from the pack, or the comparison would
    // meet zeros.
    ASSERT_EQ(ResMakeResident(file, MemHeapId::Main, ResWhole::WholeFile), ErrorCode::Ok);
    ExpectEveryItem(file, [&](uint32_t i) { return Copy(ResGetItem(file, i, MemHeapId::Main), Expected(i).size()); });
    EXPECT_EQ(ResClose(file), ErrorCode::Ok);
    EXPECT_TRUE(ResPackClose("front.qkl"));
    // The first close removed the pack, so there is none left by that name.
    EXPECT_FALSE(ResPackClose("front.qkl"));
}

TEST_F(ResourceFileTest, BigEndianFilesReadTheSame)
{
    WriteFile(Install() + "swapped.res", BuildPack(ByteOrder::Big, 32));
    ResFileT* file = ResOpen("swapped.res", FsDeviceOf(FsKind::Install));
    ExpectEveryItem(file, [&](uint32_t i) {
        std::vector<std::byte> bytes(ResGetItemSize(file, i));
        // Reads into the caller's buffer, so there is no item to release afterwards.
        EXPECT_EQ(ResReadItem(file, i, bytes), ErrorCode::Ok);
        return bytes;
    });
    // The stored hashes have to be read in the file's byte order as well, or the name would not be
    // found.
    EXPECT_EQ(ResFindItem(file, "ROSTER"), 7);
}

TEST_F(ResourceFileTest, NamesFindTheirItems)
{
    WriteFile(Install() + "league.res", BuildPack());
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(file, nullptr);
    for (const PackSpec::Item& item : spec_.items)
        EXPECT_EQ(ResFindItem(file, item.name), static_cast<int32_t>(item.number)) << item.name;
    EXPECT_EQ(ResFindItem(file, "Twenty"), 20) << "the polynomial hash ignores case";
    EXPECT_EQ(ResFindItem(file, "absent"), -1);
    // An absent name is an ordinary answer and not an error. A file whose hashes cannot be used
    // also gives -1 but reports ResNoHash.
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::Ok);
}

TEST_F(ResourceFileTest, NameHashesFollowTheirRules)
{
    // Worked by hand: 'A' * 31 + 'B'; the three running sums over "AB"; a byte of 0xFF counts as -1.
    EXPECT_EQ(ResPolynomialHash("ab", 31), 65u * 31 + 66);
    EXPECT_EQ(ResPolynomialHash("\xFF", 31), 0xFFFFFFFFu);
    EXPECT_EQ(ResChecksumHash("AB"), 196 + 256 * 5);
    // The checksum distinguishes case where the polynomial hash does not, so the kind of hash in a
    // file decides whether a name must be spelled exactly.
    EXPECT_NE(ResChecksumHash("ab"), ResChecksumHash("AB"));
}

TEST_F(ResourceFileTest, EqualChecksumHashesBothFindTheLowerIndex)
{
    // The name chunk rewritten in place as a 16-bit checksum chunk; its spare bytes stay as padding.
    std::vector<std::byte> pack = BuildPack();
    size_t at = 0;
    // Has no end test, as it relies on BuildPack having asked for a name chunk.
    while (std::memcmp(pack.data() + at, kTagHash1.data(), 4) != 0)
        ++at;
    ByteView view(pack);
    // The tag changes but the chunk's length does not, so the chunks after it are still found
    // where they were.
    std::memcpy(pack.data() + at, kTagHash2.data(), 4);
    const uint64_t payload = at + kChunkHeaderSize;
    view.SetU32(payload, static_cast<uint32_t>(ResHashType::Checksum));
    view.SetU32(payload + 4, 0);
    view.SetU32(payload + 8, sizeof(uint16_t));
    // "ada" and "baa" both sum to 0xF66F (worked by hand); "Baa" to 0xD6AF, as the sums see case.
    constexpr uint16_t kAdaBaa = 0xF66F;
    // Two-byte entries, one for each item. Items 3 and 7 share the hash of both names, and the
    // rest hold 1, which none of the names looked up gives.
    for (uint32_t i = 0; i < spec_.count; ++i)
        view.SetU16(payload + kHashHeaderSize + 2 * i, i == 3 || i == 7 ? kAdaBaa : uint16_t{1});
    WriteFile(Install() + "sums.res", pack);
    ResFileT* file = ResOpen("sums.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ResFindItem(file, "ada"), 3);
    // The table holds hashes and no names, so a search cannot tell the two items apart and has to
    // settle on one: the lower index.
    EXPECT_EQ(ResFindItem(file, "baa"), 3);
    EXPECT_EQ(ResFindItem(file, "Baa"), -1);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::Ok);
}

TEST_F(ResourceFileTest, DamagedFilesAreRefusedAndReported)
{
    const std::vector<std::byte> pack = BuildPack();
    // The hook writes to this local variable, so it has to be taken off before the test ends.
    std::vector<std::pair<std::string, ErrorCode>> reported;
    (void)ResSetOpenFailHook([&](std::string_view name, ErrorCode code) { reported.emplace_back(name, code); });

    struct Damage {
        const char* what;
        std::function<void(std::vector<std::byte>&)> apply;
    };
    // Gives the offset of the first match. The bound keeps the four-byte comparison inside the
    // bytes, however short they have become.
    const auto chunkAt = [](const std::vector<std::byte>& bytes, ChunkTag tag) {
        for (size_t at = 0; at + 4 <= bytes.size(); ++at)
            if (std::memcmp(bytes.data() + at, tag.data(), 4) == 0)
                return at;
        return size_t{0};
    };
    // Directory and codec table both have an 8-byte chunk header and then 8 bytes for each item.
    // The second word of entry 39 is thus at 8 + 312 + 4 = 324, and the unpacked length of item 7
    // at 8 + 56 + 4 = 68. Item 7 is stored plain with 4000 bytes, so a claim of 5000 contradicts
    // it.
    const Damage damages[] = {
        {"truncated in the data", [](auto& bytes) { bytes.erase(bytes.end() - 100, bytes.end()); }},
        {"truncated in the directory",
         [&](auto& bytes) {
             bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(chunkAt(bytes, kTagDirectory) + 20), bytes.end());
         }},
        {"no header tag", [](auto& bytes) { bytes[0] = std::byte{'X'}; }},
        {"an unknown chunk", [&](auto& bytes) { bytes[chunkAt(bytes, kTagCodecs)] = std::byte{'Q'}; }},
        {"a chunk of length 0", [&](auto& bytes) { ByteView(bytes).SetU32(chunkAt(bytes, kTagCodecs) + 4, 0); }},
        {"an item past the data",
         [&](auto& bytes) { ByteView(bytes).SetU32(chunkAt(bytes, kTagDirectory) + 8 + 8 * 39 + 4, 0x7FFFFFF0); }},
        {"a plain item that unpacks longer",
         [&](auto& bytes) { ByteView(bytes).SetU32(chunkAt(bytes, kTagCodecs) + 8 + 8 * 7 + 4, 5000); }},
        {"alignment 0", [](auto& bytes) { ByteView(bytes).SetU16(kHeaderAlignmentAt, 0); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Starts from the intact image each time, so that one kind of damage is tested alone.
        std::vector<std::byte> bytes = pack;
        damage.apply(bytes);
        WriteFile(Install() + "damaged.res", bytes);
        reported.clear();
        EXPECT_EQ(ResOpen("damaged.res", FsDeviceOf(FsKind::Install)), nullptr);
        EXPECT_NE(GetLastErrorCode(), ErrorCode::Ok);
        // A refused open is reported once, under the name that was asked for, and leaves no open
        // record behind.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].first, "damaged.res");
        EXPECT_FALSE(ResIsFileOpen("damaged.res"));

        // The same damage has to be refused for an image in memory. This comes after the reports
        // were counted, so it cannot disturb that number.
        std::vector<std::byte> image = bytes;
        EXPECT_EQ(ResOpenMemory(image, "damaged.mem"), nullptr);
    }
    (void)ResSetOpenFailHook(nullptr);
}

TEST_F(ResourceFileTest, AFileShrunkAfterItsOpenFailsTheLoadWithAnError)
{
    const std::vector<std::byte> pack = BuildPack();
    WriteFile(Install() + "league.res", pack);
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(file, nullptr);
    // The headers were read by the open already. The bytes cut off belong to the end of the data,
    // where item 40, the last one, is stored.
    std::filesystem::resize_file(Install() + "league.res", pack.size() - 1000);

    EXPECT_EQ(ResGetItem(file, 40, MemHeapId::Main), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsReadFailed);
    EXPECT_FALSE(ResIsItemLoaded(file, 40));

    ErrorCode status = ErrorCode::Ok;
    // Starts as a pointer that is not null, and the status starts as Ok, so the checks below pass
    // only if the callback ran and delivered both the error and a null pointer.
    std::byte* seen = reinterpret_cast<std::byte*>(1);
    (void)ResLoadItemAsync(file, 40, MemHeapId::Main, 100, [&](ResFileT*, uint32_t, std::byte* data, ErrorCode code) {
        status = code;
        seen = data;
    });
    (void)ResWaitIdle(ResWaitMode::Wait);
    EXPECT_EQ(status, ErrorCode::FsReadFailed);
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(ResIsItemLoaded(file, 40));
    // The whole data chunk includes the missing bytes, so this fails although most items are
    // intact.
    EXPECT_EQ(ResMakeResident(file, MemHeapId::Main, ResWhole::WholeFile), ErrorCode::FsReadFailed);
    EXPECT_EQ(Copy(ResGetItem(file, 7, MemHeapId::Main), 4000), Expected(7)) << "earlier items still load";
}

TEST_F(ResourceFileTest, ATruncatedQuickLoadPackFailsWithAnError)
{
    const std::vector<std::byte> file = BuildPack();
    ResPackWriter writer;
    ASSERT_TRUE(writer.AddFile("league.res", file));
    const std::vector<std::byte> pack = writer.Finish();
    // The disk file holds nothing of use, so every byte that loads came from the pack.
    WriteFile(Install() + "league.res", std::vector<std::byte>(file.size()));

    // Where the pack keeps item 39's stored bytes, from its own table of pieces.
    const ByteView view = ByteView::ReadOnly(pack);
    const uint32_t directoryLength = view.U32(kPackDirectoryLengthAt);
    // Stays 0 if no entry matches, which is caught before it is used to cut the pack.
    uint64_t item39 = 0;
    for (uint64_t at = 0; at + 4 <= directoryLength; ++at) {
        if (std::memcmp(pack.data() + at, kTagPackDetails.data(), 4) != 0)
            continue;
        // The count is at 8 and the entries begin at 12. An entry has its kind at 0, the item
        // number at 4 and at 8 an offset that counts from the end of the directory, which is why
        // the directory's length is added.
        for (uint32_t i = 0; i < view.U32(at + 8); ++i) {
            const uint64_t entry = at + 12 + uint64_t{i} * kPackDetailSize;
            if (view.U16(entry) == static_cast<uint16_t>(ResPackKind::Item) && view.U32(entry + 4) == 39)
                item39 = directoryLength + view.U32(entry + 8);
        }
    }
    ASSERT_NE(item39, 0u);

    // Half a directory is not enough to open the pack at all, unlike the cut within the items
    // below.
    std::vector<std::byte> cutInDirectory(pack.begin(), pack.begin() + directoryLength / 2);
    WriteFile(Install() + "cut.qkl", cutInDirectory);
    EXPECT_FALSE(ResPackOpen("cut.qkl", FsDeviceOf(FsKind::Install), MemHeapId::Main));

    // Keeps ten bytes of item 39. Item 7 lies before the cut and is whole, while item 39 is there
    // in part, so one opened file shows both a good and a failing load.
    std::vector<std::byte> cutInItems(pack.begin(), pack.begin() + static_cast<ptrdiff_t>(item39 + 10));
    WriteFile(Install() + "cut.qkl", cutInItems);
    ASSERT_TRUE(ResPackOpen("cut.qkl", FsDeviceOf(FsKind::Install), MemHeapId::Main));
    ResFileT* opened = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(opened, nullptr) << "the headers lie before the cut";
    EXPECT_EQ(Copy(ResGetItem(opened, 7, MemHeapId::Main), 4000), Expected(7));
    EXPECT_EQ(ResGetItem(opened, 39, MemHeapId::Main), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::FsReadFailed);
    EXPECT_FALSE(ResIsItemLoaded(opened, 39));
    // Item 7 is let go first, so that the attempt to make the file resident starts with nothing
    // loaded.
    EXPECT_EQ(ResUnloadAll(opened), ErrorCode::Ok);
    EXPECT_EQ(ResMakeResident(opened, MemHeapId::Main, ResWhole::WholeFile), ErrorCode::FsReadFailed);
    EXPECT_EQ(ResClose(opened), ErrorCode::Ok);
    EXPECT_TRUE(ResPackClose("cut.qkl"));
}

TEST_F(ResourceFileTest, AHashChunkThatCannotBeComparedLosesOnlyTheNames)
{
    const std::vector<std::byte> pack = BuildPack();
    size_t hashAt = 0;
    // Relies, like the checksum test, on the pack having a name chunk.
    while (std::memcmp(pack.data() + hashAt, kTagHash1.data(), 4) != 0)
        ++hashAt;
    struct Case {
        const char* what;
        uint32_t fieldAt;  ///< within the hash chunk's payload
        uint32_t value;
    };
    const Case cases[] = {
        {"a width of 3", 8, 3},
        {"a width of 8", 8, 8},
        {"a width of 0", 8, 0},
        {"an unknown type", 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::byte> bytes = pack;
        // The field offsets count from the payload, so the chunk header has to be added: 0 is the
        // type of the hash and 8 the width of an entry.
        ByteView(bytes).SetU32(hashAt + kChunkHeaderSize + c.fieldAt, c.value);
        WriteFile(Install() + "odd.res", bytes);
        std::vector<std::byte> image = bytes;
        // Both files are opened before the body first runs, so two records are open at once, under
        // different names.
        for (ResFileT* file : {ResOpen("odd.res", FsDeviceOf(FsKind::Install)), ResOpenMemory(image, "odd.mem")}) {
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(ResFindItem(file, "roster"), -1);
            // Names are lost but the open succeeded, and the load by number below is not affected.
            EXPECT_EQ(GetLastErrorCode(), ErrorCode::ResNoHash);
            EXPECT_EQ(Copy(ResGetItem(file, 7, MemHeapId::Main), 4000), Expected(7));
            EXPECT_EQ(ResClose(file), ErrorCode::Ok);
        }
    }
}

TEST_F(ResourceFileTest, AnItemTooLargeForItsHeapFailsWithAnError)
{
    // A compressed item that claims to unpack to nearly 3 GB: no heap has room, and nothing is handed out.
    std::vector<std::byte> image = BuildPack();
    for (size_t at = 0; at + 4 <= image.size(); ++at)
        if (std::memcmp(image.data() + at, kTagCodecs.data(), 4) == 0) {
            // The second word of entry 25 is the unpacked length. A plain item with a wrong length
            // is refused at the open, but this item is compressed, so the file opens and the claim
            // is met when the memory is asked for.
            ByteView(image).SetU32(at + 8 + 8 * 25 + 4, 0xB5DAA000);
            break;
        }
    ResFileT* file = ResOpenMemory(image, "huge.mem");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ResGetItem(file, 25, MemHeapId::Main), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::ResNoMemory);
    EXPECT_FALSE(ResIsItemLoaded(file, 25));
    // The start itself fails and returns null, so there is no load to wait for.
    EXPECT_EQ(ResLoadItemAsync(file, 25, MemHeapId::Main, 100, nullptr), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::ResNoMemory);
}

TEST_F(ResourceFileTest, OpensShareOneRecordAndCloseByTheirFlags)
{
    WriteFile(Install() + "league.res", BuildPack());
    ResFileT* first = ResOpenEx("league.res", FsDeviceOf(FsKind::Install), kResShared | kResUnloadOnClose);
    // The second open passes no flags and still joins the record, whose flags came from the first
    // one. Two opens now need two closes.
    ResFileT* second = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    ASSERT_NE(ResGetItem(first, 3, MemHeapId::Main), nullptr);
    EXPECT_EQ(ResClose(first), ErrorCode::Ok);
    EXPECT_TRUE(ResIsFileOpen("league.res"));
    EXPECT_FALSE(ResIsItemLoaded(first, 3)) << "a shared close with unloading lets the items go";
    EXPECT_EQ(ResClose(second), ErrorCode::Ok);
    EXPECT_FALSE(ResIsFileOpen("league.res"));
    // The record went with the close before, and closing it again is answered with an error code.
    EXPECT_EQ(ResClose(second), ErrorCode::ResRefused);

    ResFileT* plain = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    // Without the shared flag the second open still finds the same record, but it does not earn a
    // close of its own.
    EXPECT_EQ(ResOpen("league.res", FsDeviceOf(FsKind::Install)), plain);
    EXPECT_EQ(ResClose(plain), ErrorCode::Ok);
    EXPECT_FALSE(ResIsFileOpen("league.res")) << "a file that is not shared goes at its first close";
}

TEST_F(ResourceFileTest, CountedItemsStayUntilTheLastRelease)
{
    WriteFile(Install() + "league.res", BuildPack());
    ResFileT* file = ResOpenEx("league.res", FsDeviceOf(FsKind::Install), kResCountedItems);
    // Each get counts, also when the item is loaded already, so three gets need three releases.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(ResGetItem(file, 2, MemHeapId::Main), nullptr);
    EXPECT_EQ(ResReleaseItem(file, 2), ErrorCode::Ok);
    EXPECT_EQ(ResReleaseItem(file, 2), ErrorCode::Ok);
    EXPECT_TRUE(ResIsItemLoaded(file, 2));
    EXPECT_EQ(ResReleaseItem(file, 2), ErrorCode::Ok);
    EXPECT_FALSE(ResIsItemLoaded(file, 2));

    ASSERT_NE(ResGetItem(file, 1, MemHeapId::Main), nullptr);
    ResKeepItem(file, 1);
    EXPECT_EQ(ResReleaseItem(file, 1), ErrorCode::Ok);
    EXPECT_TRUE(ResIsItemLoaded(file, 1)) << "a kept item ignores releases";
    // The count itself is the first index out of range: valid ones run from 0 to 44.
    EXPECT_EQ(ResGetItem(file, spec_.count, MemHeapId::Main), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::ResBadIndex);
}

TEST_F(ResourceFileTest, NestedFilesAreNamedAfterTheirParentAndShared)
{
    // A parent whose item 7 is itself a resource file.
    ResWriter inner = ResWriterCreate({2, 8, true, false});
    const std::vector<std::byte> a = RandomBytes(100, 7);
    const std::vector<std::byte> b = RandomBytes(9, 8);
    (void)ResWriterAddItem(inner, "a", a, 0);
    (void)ResWriterAddItem(inner, "b", b, 0);
    const std::vector<std::byte> innerBytes = ResWriterFinish(inner);
    ResWriter outer = ResWriterCreate({250, 16});
    // Item 7 holds the complete image of the inner file and the other 249 are empty. Both branches
    // name the span type because a conditional needs one common type.
    for (uint32_t i = 0; i < 250; ++i)
        (void)ResWriterAddItem(outer, {},
                               i == 7 ? std::span<const std::byte>(innerBytes) : std::span<const std::byte>(), 0);
    WriteFile(Install() + "containers.res", ResWriterFinish(outer));

    ResFileT* parent = ResOpen("containers.res", FsDeviceOf(FsKind::Install));
    ResFileT* nested = ResOpenNested(parent, 7, MemHeapId::Main, ResNestedMode::Copy);
    ASSERT_NE(nested, nullptr);
    // The name is the parent's with the extension replaced by r and the item number in three
    // digits, here 007.
    EXPECT_TRUE(ResIsFileOpen("containers.r007"));
    EXPECT_TRUE(ResIsMemoryFile(nested));
    EXPECT_EQ(ResOpenNested(parent, 7, MemHeapId::Main, ResNestedMode::Copy), nested);
    EXPECT_EQ(Copy(ResGetItem(nested, 0, MemHeapId::Main), 100), a);
    EXPECT_EQ(Copy(ResGetItem(nested, 1, MemHeapId::Main), 9), b);
    // The release succeeds without unloading the item, as the open nested file still holds it.
    EXPECT_EQ(ResReleaseItem(parent, 7), ErrorCode::Ok);
    EXPECT_TRUE(ResIsItemLoaded(parent, 7)) << "the parent item stays while the nested file is open";
    // One close ends the nested file although it was opened twice, and it also lets the parent's
    // item go.
    EXPECT_EQ(ResClose(nested), ErrorCode::Ok);
    EXPECT_FALSE(ResIsFileOpen("containers.r007")) << "a record that is not shared goes at its first close";
    EXPECT_FALSE(ResIsItemLoaded(parent, 7));
}

TEST_F(ResourceFileTest, CompactingANestedFileLetsTheParentItemGo)
{
    const std::vector<std::byte> packed = Compressible(30000, 1);
    const std::vector<std::byte> plain = RandomBytes(500, 2);
    ResWriter inner = ResWriterCreate({2, 16, false, true});
    (void)ResWriterAddItem(inner, {}, packed, static_cast<uint8_t>(GcmpCodecId::Lzh1));
    (void)ResWriterAddItem(inner, {}, plain, 0);
    const std::vector<std::byte> innerBytes = ResWriterFinish(inner);
    ResWriter outer = ResWriterCreate({3, 16});
    for (uint32_t i = 0; i < 3; ++i)
        (void)ResWriterAddItem(outer, {},
                               i == 2 ? std::span<const std::byte>(innerBytes) : std::span<const std::byte>(), 0);
    WriteFile(Install() + "outer.res", ResWriterFinish(outer));

    ResFileT* parent = ResOpen("outer.res", FsDeviceOf(FsKind::Install));
    ResFileT* nested = ResOpenNested(parent, 2, MemHeapId::Main, ResNestedMode::Copy);
    ASSERT_NE(nested, nullptr);
    // Loads item 0 before the compaction, so the compacted file has to carry over an item that is
    // already decoded.
    ASSERT_EQ(Copy(ResGetItem(nested, 0, MemHeapId::Main), packed.size()), packed);
    ResFileT* compacted = ResCompactNested(nested);
    ASSERT_NE(compacted, nullptr);
    EXPECT_FALSE(ResIsItemLoaded(parent, 2)) << "the parent's item is no longer needed";
    EXPECT_TRUE(ResIsItemLoaded(compacted, 0));
    EXPECT_EQ(Copy(ResGetItem(compacted, 0, MemHeapId::Main), packed.size()), packed);
    EXPECT_EQ(Copy(ResGetItem(compacted, 1, MemHeapId::Main), plain.size()), plain);
    // Item 0 was fetched twice, once before and once after the compaction, and is released as
    // often.
    EXPECT_EQ(ResReleaseItem(compacted, 0), ErrorCode::Ok);
    EXPECT_EQ(ResReleaseItem(compacted, 0), ErrorCode::Ok);
    EXPECT_EQ(ResGetItem(compacted, 0, MemHeapId::Main), nullptr) << "a decoded item that was let go is gone";
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::ResRefused);
    EXPECT_EQ(ResClose(compacted), ErrorCode::Ok);
}

TEST_F(ResourceFileTest, StoredItemsCanBeOverwrittenAndLocated)
{
    std::vector<std::byte> pack = BuildPack();
    WriteFile(Install() + "league.res", pack);
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    ResItemLocation location;
    ASSERT_EQ(ResGetItemLocation(file, 7, location), ErrorCode::Ok);
    EXPECT_EQ(location.length, 4000u);
    // The offset counts from the start of the file, so it can be used on the image directly.
    EXPECT_EQ(std::memcmp(pack.data() + location.offset, Expected(7).data(), 4000), 0);

    std::vector<std::byte> image = pack;
    ResFileT* memory = ResOpenMemory(image, "writable");
    // Exactly the 15 bytes of item 1, because a write must match the stored length.
    const std::vector<std::byte> replacement = RandomBytes(15, 99);
    EXPECT_EQ(ResWriteItem(memory, 1, replacement), 15);
    // Fetching the item makes it resident, which is why the same write is refused in the next
    // step.
    EXPECT_EQ(Copy(ResGetItem(memory, 1, MemHeapId::Main), 15), replacement);
    EXPECT_EQ(ResWriteItem(memory, 1, replacement), static_cast<int64_t>(ErrorCode::ResResident));
    // Item 2 has 16 bytes and the replacement 15. The result is either the number of bytes written
    // or an error code, hence the signed type.
    EXPECT_EQ(ResWriteItem(memory, 2, replacement), static_cast<int64_t>(ErrorCode::ResLengthDiffers));
}

TEST_F(ResourceFileTest, AStartWithNoRequestLeftFailsAndChangesNothing)
{
    // SetUp has started the system already, so it has to be shut down before it can start with
    // room for two requests.
    ASSERT_EQ(ResShutdown(), ErrorCode::Ok);
    ASSERT_EQ(ResInit({255, 2}), ErrorCode::Ok);
    WriteFile(Install() + "league.res", BuildPack());
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    // The timing delays deliveries, and the clock stays at 1, so neither of the first two loads
    // completes before the third start is tried.
    ASSERT_EQ(ResSetStreamTiming(file, 1, 10, 2, 20), ErrorCode::Ok);
    ResStreamPoll(1);
    int completions = 0;
    const auto count = [&](ResFileT*, uint32_t, std::byte*, ErrorCode) { ++completions; };
    EXPECT_NE(ResLoadItemAsync(file, 1, MemHeapId::Main, 100, count), nullptr);
    EXPECT_NE(ResLoadItemAsync(file, 2, MemHeapId::Main, 100, count), nullptr);
    EXPECT_EQ(ResLoadItemAsync(file, 3, MemHeapId::Main, 100, count), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::PoolEmpty);
    EXPECT_FALSE(ResIsItemPending(file, 3));
    EXPECT_FALSE(ResIsItemLoaded(file, 3));
    // Waiting delivers the held loads although the clock has not moved, and so gives their
    // requests back.
    EXPECT_EQ(ResWaitIdle(ResWaitMode::Wait), 0u);
    EXPECT_EQ(completions, 2);
    // The start that was refused left no trace on item 3, so the same call works once a request is
    // free.
    EXPECT_NE(ResLoadItemAsync(file, 3, MemHeapId::Main, 100, count), nullptr);
    EXPECT_EQ(ResWaitIdle(ResWaitMode::Wait), 0u);
    EXPECT_EQ(completions, 3);
}

TEST_F(ResourceFileTest, MoreLoadsThanTheFileSystemRunsAtOnceAllComplete)
{
    // Twice as many loads as the file system has stream records: a start that must wait for a record may not
    // hold back the completions that give records back.
    constexpr uint16_t kItems = 2 * kFsStreamCapacity + 7;
    ResWriter writer = ResWriterCreate({kItems, 16, false, true});
    std::vector<std::vector<std::byte>> items;
    for (uint16_t i = 0; i < kItems; ++i) {
        // Every third item is compressed, so that loads which need decoding and loads which do not
        // are mixed. The lengths differ from item to item.
        items.push_back(i % 3 == 0 ? Compressible(3000 + i, i) : RandomBytes(500 + i, i));
        (void)ResWriterAddItem(writer, {}, items.back(), i % 3 == 0 ? static_cast<uint8_t>(GcmpCodecId::Lzh1) : 0);
    }
    WriteFile(Install() + "many.res", ResWriterFinish(writer));
    ResFileT* file = ResOpen("many.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(file, nullptr);
    // Completions may add to it from several threads. They read the list of items without a lock,
    // as it no longer changes once the loads start.
    std::atomic<uint32_t> good = 0;
    for (uint16_t i = 0; i < kItems; ++i)
        ASSERT_NE(ResLoadItemAsync(file, i, MemHeapId::Main, 100,
                                   [&](ResFileT* from, uint32_t item, std::byte* data, ErrorCode status) {
                                       const bool same = status == ErrorCode::Ok &&
                                                         ResGetItemSize(from, item) == items[item].size() &&
                                                         std::memcmp(data, items[item].data(), items[item].size()) == 0;
                                       good += same ? 1 : 0;
                                   }),
                  nullptr);
    EXPECT_EQ(ResWaitIdle(ResWaitMode::Wait), 0u);
    EXPECT_EQ(good, kItems);
}

TEST_F(ResourceFileTest, StartsOfResidentItemsAndQueriesNeverWait)
{
    WriteFile(Install() + "league.res", BuildPack());
    ResFileT* file = ResOpen("league.res", FsDeviceOf(FsKind::Install));
    // Keeps the pointer, so that the start below can be shown to hand out the same memory and not
    // a second copy.
    std::byte* resident = ResGetItem(file, 7, MemHeapId::Main);
    ASSERT_NE(resident, nullptr);
    bool called = false;
    EXPECT_EQ(ResLoadItemAsync(file, 7, MemHeapId::Main, 100,
                               [&](ResFileT*, uint32_t, std::byte* data, ErrorCode status) {
                                   // Notes the pointer and the status together, so it stays false
                                   // if either is wrong or the callback does not run.
                                   called = data == resident && status == ErrorCode::Ok;
                               }),
              resident);
    EXPECT_TRUE(called) << "a resident item completes before the start returns";

    std::vector<std::byte> copy(ResGetItemSize(file, 40));
    EXPECT_EQ(ResSetSyncLoading(1), 1);
    // The argument is added to a count. A step of -2 from 1 would reach -1, so it is refused as a
    // whole and the count stays 1 instead of dropping to 0. Loading is therefore still synchronous
    // for the next start.
    EXPECT_EQ(ResSetSyncLoading(-2), 1) << "the count never goes below 0";
    EXPECT_EQ(ResLoadItemAsyncCopy(file, 40, copy, 100, nullptr), copy.data());
    EXPECT_FALSE(ResIsItemPending(file, 40)) << "while loading is synchronous a start waits for its load";
    EXPECT_EQ(copy, Expected(40));
    EXPECT_FALSE(ResIsItemLoaded(file, 40)) << "a copy does not make the item resident";
    EXPECT_EQ(ResSetSyncLoading(-1), 0);
    EXPECT_LE(ResWaitIdle(ResWaitMode::Query), 1u) << "a query answers at once, the last completion may still run";
    EXPECT_EQ(ResWaitIdle(ResWaitMode::Wait), 0u);
}

TEST_F(ResourceFileTest, TheFirstOpenOfAnImageExpandsItsCodecTableAndLaterOpensTakeItAsItStands)
{
    std::vector<std::byte> image = BuildPack();
    size_t at = 0;
    while (std::memcmp(image.data() + at, kTagCodecs.data(), 4) != 0)
        ++at;
    // The expected form, made by hand: "XPMC", every unpacked length, then every codec byte; the rest as it was.
    std::vector<std::byte> expanded = image;
    // The old entries are read from the untouched image and the new ones written to its copy.
    // Within one buffer the new lengths would overwrite entries not yet read.
    const ByteView stored = ByteView(image).Sub(at, ByteView(image).U32(at + 4));
    const ByteView chunk = ByteView(expanded).Sub(at, ByteView(image).U32(at + 4));
    std::memcpy(expanded.data() + at, kTagCodecsExpanded.data(), 4);
    for (uint32_t i = 0; i < spec_.count; ++i) {
        // A stored entry is the codec word followed by the unpacked length. For item 7 the length
        // moves from 68 to 36, and the codec from 64 to 8 + 180 + 7 = 195.
        chunk.SetU32(8 + 4 * i, stored.U32(12 + 8 * i));
        chunk.SetU8(8 + 4 * spec_.count + i, static_cast<uint8_t>(stored.U32(8 + 8 * i)));
    }
    ResFileT* file = ResOpenMemory(image, "expanded");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(image, expanded) << "the first open rewrites the table in place";
    ASSERT_EQ(ResClose(file), ErrorCode::Ok);
    // The image now has the expanded form, which must be accepted as input and not be converted
    // twice.
    file = ResOpenMemory(image, "expanded");
    EXPECT_EQ(image, expanded) << "a second open leaves it as it is";
    ExpectEveryItem(file, [&](uint32_t i) { return Copy(ResGetItem(file, i, MemHeapId::Main), Expected(i).size()); });
}

/// Loads held back by a timed file come out when the clock reaches them, in the order they started.
TEST_F(ResourceFileTest, TimedLoadsAreDeliveredByTheClock)
{
    spec_.items = {{0, "mid", 110000}, {1, "small", 10000}, {2, "large", 300000}};
    spec_.count = 20;
    // For other numbers the map still has the bytes of the default list, so this test compares
    // just the items listed here.
    for (const PackSpec::Item& item : spec_.items)
        expected_[item.number] = RandomBytes(item.length, item.number + 1);
    WriteFile(Install() + "anim.res", BuildPack());
    ResFileT* file = ResOpen("anim.res", FsDeviceOf(FsKind::Install));
    // Lengths up to 20000 wait 20 and those from 200000 wait 40; between them the wait grows in
    // proportion. For 110000, halfway, it is 20 + 20 * 90000 / 180000 = 30.
    ASSERT_EQ(ResSetStreamTiming(file, 20000, 20, 200000, 40), ErrorCode::Ok);
    // Sets the clock before the loads start, since their due times count from it.
    ResStreamPoll(100);

    std::mutex lock;
    std::vector<uint32_t> delivered;
    const auto note = [&](ResFileT*, uint32_t item, std::byte*, ErrorCode status) {
        EXPECT_EQ(status, ErrorCode::Ok);
        const std::lock_guard guard(lock);
        delivered.push_back(item);
    };
    for (uint32_t item : {0u, 1u, 2u})
        ASSERT_NE(ResLoadItemAsync(file, item, MemHeapId::Main, 100, note), nullptr);
    // Asks until the reads are done. The waiting mode is no use here, because it would deliver the
    // held loads without regard to the clock.
    while (ResWaitIdle(ResWaitMode::Query) != 0)
        platform::Sleep(1);

    // Due at 130, 120 and 140: the oldest holds the others back.
    ResStreamPoll(129);
    EXPECT_TRUE(delivered.empty());
    ResStreamPoll(130);
    // Item 1 was due at 120 but had to stay behind item 0. At 130 both come out, in the order of
    // their starts.
    EXPECT_EQ(delivered, (std::vector<uint32_t>{0, 1}));
    ResStreamPoll(139);
    EXPECT_EQ(delivered.size(), 2u);
    ResStreamPoll(140);
    EXPECT_EQ(delivered, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Copy(ResGetItem(file, 2, MemHeapId::Main), 300000), Expected(2));

    // A full ring gives way: the sixteenth start delivers the oldest first.
    delivered.clear();
    // Sets the clock back to 100. Items 3 to 18 are empty and wait the shortest time, until 120,
    // so none of them comes out because of the clock.
    ResStreamPoll(100);
    for (uint32_t item = 3; item < 19; ++item)
        ASSERT_NE(ResLoadItemAsync(file, item, MemHeapId::Main, 100, note), nullptr);
    EXPECT_EQ(delivered, (std::vector<uint32_t>{3}));
    // Taking the timing off delivers the fifteen loads still held, without a further poll.
    ASSERT_EQ(ResSetStreamTiming(file, 0, 0, 0, 0), ErrorCode::Ok);
    EXPECT_EQ(delivered.size(), 16u);
}

}  // namespace
}  // namespace core
