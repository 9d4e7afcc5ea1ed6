// The menus' project table: the name hash against published FNV-1 values and the folding of case and separators,
// a table read from its bytes, found by name, and refused when it does not hold together; and the counts that keep
// packs and entries loaded while movies use them or they are pinned.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "ui/movie/project_table.h"

namespace {

// A name's hash covers its last three components at most, with letters folded to lower case and
// slashes to backslashes. The depth is the number of separators, up to 2, and picks the column an
// entry is looked up in. In "..\mainmenu" the dots are left out of the hash, but their separator
// still makes the depth 1.
TEST(UiPathHash, ShortNamesHashAsFnv1AndTailsKeepThreeComponents)
{
    // Published 32-bit FNV-1 values.
    EXPECT_EQ(ui::UiPathHash("a").hash, 0x050C5D7Eu);
    EXPECT_EQ(ui::UiPathHash("foobar").hash, 0x31F0B262u);
    EXPECT_EQ(ui::UiPathHash("foobar").depth, 0);

    const struct {
        const char* name;
        const char* sameAs;
        uint8_t depth;
    } cases[] = {
        {"folder\\folder\\a\\b\\b", "a\\b\\b", 2},
        {"skivorui\\skivor\\main", "skivorui\\skivor\\main", 2},
        {"FooBar", "foobar", 0},
        {"Screens/MainMenu", "screens\\mainmenu", 1},
        {"..\\mainmenu", "mainmenu", 1},
    };
    for (const auto& c : cases) {
        const ui::UiNameHash hashed = ui::UiPathHash(c.name);
        EXPECT_EQ(hashed.depth, c.depth) << c.name;
        // The reference hashes the tail alone, which has no separator to cut at beyond its own.
        uint32_t reference = 0x811C9DC5u;
        // Multiplying before the xor is what makes this FNV-1; the other order is FNV-1a and gives
        // different values. Separators within the tail are hashed like any other character.
        for (const char* p = c.sameAs; *p; ++p) {
            reference *= 0x01000193u;
            reference ^= static_cast<uint8_t>(*p);
        }
        EXPECT_EQ(hashed.hash, reference) << c.name;
    }
}

/// A project item: two packs and the entries given, laid out as the file stores them.
std::vector<std::byte> ProjectItem(const std::vector<std::pair<const char*, uint16_t>>& entries)
{
    // The item is a 12-byte header, two packs of 12 bytes, 24 bytes per entry and then the names.
    // With three entries, the entry table starts at 36 and the names at 36 + 72 = 108.
    std::vector<std::byte> item;
    const auto put = [&](uint32_t value, size_t bytes) {
        // Fields of 8 bytes are written too, and shifting a 32-bit value by 32 or more is
        // undefined, so bytes past the fourth are plain zeros.
        for (size_t i = 0; i < bytes; ++i)
            item.push_back(static_cast<std::byte>(i < sizeof(value) ? value >> (8 * i) : 0));
    };
    const uint32_t packTable = 12;
    const uint32_t entryTable = packTable + 2 * 12;
    const uint32_t names = entryTable + static_cast<uint32_t>(entries.size()) * 24;
    put(2, 2);
    put(static_cast<uint32_t>(entries.size()), 2);
    put(packTable, 4);
    put(entryTable, 4);
    put(names, 4);
    put(0, 8);
    // "menus.pk" and its terminating zero take 9 bytes, so the second name starts 9 bytes into the
    // names.
    put(names + 9, 4);
    put(0, 8);
    for (size_t e = 0; e < entries.size(); ++e) {
        const ui::UiNameHash hashed = ui::UiPathHash(entries[e].first);
        // Only the column of the name's own depth gets the hash; the other two stay 0. "genpop"
        // fills column 0, a three-part name column 2.
        for (uint8_t column = 0; column < 3; ++column)
            put(column == hashed.depth ? hashed.hash : 0, 4);
        put(entries[e].second, 2);
        // An entry's place in the list doubles as its item number in the pack.
        put(static_cast<uint32_t>(e), 2);
        put(0, 8);
    }
    for (const char* name : {"menus.pk", "popups.pk"}) {
        // The loop runs up to and including the length, so the terminating zero is stored with the
        // name.
        for (size_t i = 0; i <= std::strlen(name); ++i)
            item.push_back(static_cast<std::byte>(name[i]));
    }
    return item;
}

TEST(UiProjectTable, EntriesAreFoundByTheirNamesTail)
{
    ui::UiProjectTable table;
    ASSERT_TRUE(table.Read(ProjectItem({{"skivor\\mainmenu\\mainmenu", 0}, {"genpop", 1}})));
    ASSERT_EQ(table.Packs().size(), 2u);
    EXPECT_EQ(table.Packs()[1].fileName, "popups.pk");
    // The leading components fall away and case and slash are folded, which leaves
    // "skivor\mainmenu\mainmenu", the stored name, in column 2.
    const ui::UiProjectEntry* menu = table.FindByName("..\\Skivor\\screens\\SKIVOR/mainmenu\\mainmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pack, 0);
    EXPECT_EQ(menu->item, 0);
    const ui::UiProjectEntry* popup = table.FindByName("genpop");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pack, 1);
    EXPECT_EQ(table.FindByName("kpop"), nullptr);
    // The hash is a real one from column 0; the column number alone makes the lookup fail.
    EXPECT_EQ(table.Find(popup->hashes[0], 3), nullptr) << "there are three columns";
}

TEST(UiProjectTable, ATableThatDoesNotHoldTogetherIsRefused)
{
    // The undamaged item is 79 bytes: 36 up to the entries, 24 for the single entry and 19 for the
    // two names.
    const std::vector<std::byte> good = ProjectItem({{"genpop", 1}});
    const auto damaged = [&](size_t at, uint8_t value) {
        std::vector<std::byte> bytes = good;
        bytes[at] = static_cast<std::byte>(value);
        return bytes;
    };
    // Each case breaks one field. Byte 2 is the entry count, and 200 entries would need 4800
    // bytes. Byte 5 turns the pack table's offset from 12 into 0x7F0C. Byte 48 is the entry's pack
    // number, and there is no pack 5. The last case drops the zero that ends "popups.pk".
    const struct {
        const char* fault;
        std::vector<std::byte> item;
    } cases[] = {
        {"cut inside the header", std::vector<std::byte>(good.begin(), good.begin() + 8)},
        {"entries past the item", damaged(2, 200)},
        {"pack table past the item", damaged(5, 0x7F)},
        {"a pack that is not there", damaged(12 + 24 + 12, 5)},
        {"a name without its end", std::vector<std::byte>(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cases) {
        ui::UiProjectTable table;
        EXPECT_FALSE(table.Read(c.item)) << c.fault;
        // A refused read must leave no entries behind, or lookups would find entries that were
        // never checked.
        EXPECT_TRUE(table.Entries().empty()) << c.fault;
    }
}

/// A project whose first pack holds "menu" and "genpop" and whose second holds "kpop", over real resource files;
/// the reader counts how often each pack is read.
class ProjectCountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        for (const char* pack : {"menus.pk", "popups.pk"}) {
            core::ResWriter writer = core::ResWriterCreate({3});
            // Three items are needed because kpop is the third entry and so asks for item 2 of its
            // pack. The span of 6 leaves out the terminating zero, so an item is exactly "movie0".
            for (const char* movie : {"movie0", "movie1", "movie2"})
                ASSERT_GT(core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(movie, 6)), 0), 0u);
            files_[pack] = core::ResWriterFinish(writer);
        }
        ASSERT_TRUE(table_.Read(ProjectItem({{kMenu, 0}, {kGenpop, 0}, {kKpop, 1}})));
        // Stands in for the disk: it counts each request by name and returns nothing for a file
        // that has been erased from files_, which is how a test makes a pack unreadable.
        table_.SetReader([this](std::string_view name) -> std::optional<std::vector<std::byte>> {
            ++reads_[std::string(name)];
            const auto it = files_.find(std::string(name));
            return it == files_.end() ? std::nullopt : std::optional(it->second);
        });
    }
    void TearDown() override
    {
        // Packs may still be open when a test ends, so the table closes them before the resource
        // system and the heap go down.
        table_.Close();
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    const ui::UiProjectEntry* Entry(const char* name) const { return table_.FindByName(name); }
    bool PackOpen(uint16_t pack) const { return table_.Packs()[pack].bytes.has_value(); }
    // The names used here have three components, so their hashes lie in the column that kPinColumn
    // selects.
    static uint32_t PinHash(const char* name) { return ui::UiPathHash(name).hash; }

    static constexpr const char* kMenu = "frontend\\mainmenu\\mainmenu";
    static constexpr const char* kGenpop = "ubiquitous\\genpop\\genpop";
    static constexpr const char* kKpop = "ubiquitous\\kpop\\kpop";
    std::map<std::string, std::vector<std::byte>> files_;
    std::map<std::string, int> reads_;
    ui::UiProjectTable table_;
};

TEST_F(ProjectCountsTest, APackStaysOpenUntilItsLastLoadedEntryIsReleased)
{
    const std::span<const std::byte> menu = table_.LoadEntry(Entry(kMenu));
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(menu.data()), menu.size()), "movie0")
        << "the entry is its item of the pack";
    EXPECT_FALSE(table_.LoadByName(kGenpop).empty());
    EXPECT_EQ(reads_["menus.pk"], 1) << "the open pack is not read again";
    // Two loaded entries give 3, and the single loaded entry of the pinning test gives 2: an open
    // pack counts one more than its loaded entries. The release of the last entry takes the count
    // to 0.
    EXPECT_EQ(table_.Packs()[0].openCount, 3);
    table_.ReleaseEntry(Entry(kMenu));
    EXPECT_TRUE(PackOpen(0));
    EXPECT_TRUE(Entry(kMenu)->file.empty());
    // Releasing by hash and column undoes a load made by name; both reach the same entry.
    table_.ReleaseByHash(PinHash(kGenpop), ui::kPinColumn);
    EXPECT_FALSE(PackOpen(0));
    EXPECT_EQ(table_.Packs()[0].openCount, 0);
    table_.ReleaseEntry(Entry(kMenu));
    EXPECT_EQ(table_.Packs()[0].openCount, 0) << "a release past the loads does nothing";

    // The second pack has not been opened yet, so this load has to ask the reader, which no longer
    // finds the file.
    files_.erase("popups.pk");
    EXPECT_TRUE(table_.LoadEntry(Entry(kKpop)).empty());
    EXPECT_EQ(Entry(kKpop)->loadCount, 0) << "an unreadable pack loads nothing";
    EXPECT_TRUE(table_.LoadEntry(nullptr).empty());
}

TEST_F(ProjectCountsTest, PinnedMoviesStayResidentAcrossTheirLoadsAndReleases)
{
    // Pinning loads the entry itself and so opens its pack; a hash that no entry has is passed
    // over.
    table_.Pin(PinHash(kMenu));
    table_.Pin(PinHash("nowhere\\no\\movie"));
    EXPECT_TRUE(table_.IsPinned(PinHash(kMenu), ui::kPinColumn));
    (void)table_.LoadEntry(Entry(kMenu));
    // The load and the pin hold the entry separately: this release gives back the movie's hold and
    // the pin's remains.
    table_.ReleaseEntry(Entry(kMenu));
    EXPECT_FALSE(Entry(kMenu)->file.empty()) << "a movie's release leaves the pinned entry loaded";
    // Genpop shares the pack with the pinned menu, so an unpin that did not check for a pin would
    // lower the pack's count and could close it under the menu.
    table_.Unpin(PinHash(kGenpop));
    EXPECT_EQ(table_.Packs()[0].openCount, 2) << "unpinning what is not pinned does nothing";
    table_.Unpin(PinHash(kMenu));
    EXPECT_FALSE(table_.IsPinned(PinHash(kMenu), ui::kPinColumn));
    EXPECT_FALSE(PackOpen(0));
    EXPECT_EQ(reads_["menus.pk"], 1);
}

TEST_F(ProjectCountsTest, ClosingAPacksEntriesWaitsForTheMovieThatStillUsesOne)
{
    // Pins every entry of pack 0, menu and genpop, and so keeps the pack open without any movie
    // loaded.
    table_.OpenPackEntries(0);
    EXPECT_TRUE(table_.IsPinned(PinHash(kMenu), ui::kPinColumn));
    EXPECT_TRUE(table_.IsPinned(PinHash(kGenpop), ui::kPinColumn));
    EXPECT_FALSE(table_.IsPinned(PinHash(kKpop), ui::kPinColumn)) << "only that pack's entries";
    (void)table_.LoadEntry(Entry(kGenpop));
    // Takes back only the pins. Genpop was also loaded by a movie, and that hold keeps the pack
    // open until its own release.
    table_.ClosePackEntries(0);
    EXPECT_FALSE(table_.IsPinned(PinHash(kMenu), ui::kPinColumn));
    EXPECT_TRUE(PackOpen(0)) << "a movie still uses genpop";
    table_.ReleaseEntry(Entry(kGenpop));
    EXPECT_FALSE(PackOpen(0));

    // Opening twice and pinning twice puts more than one hold on an entry, so ReleaseAll cannot
    // pass by taking a single count off each.
    table_.OpenPackEntries(1);
    table_.OpenPackEntries(1);
    table_.Pin(PinHash(kMenu));
    table_.Pin(PinHash(kMenu));
    table_.ReleaseAll();
    for (const ui::UiProjectEntry& entry : table_.Entries()) {
        EXPECT_EQ(entry.pinCount, 0);
        EXPECT_EQ(entry.loadCount, 0);
    }
    EXPECT_FALSE(PackOpen(0));
    EXPECT_FALSE(PackOpen(1));
    EXPECT_EQ(table_.Packs()[1].pinnedCount, 0);
}

}  // namespace
