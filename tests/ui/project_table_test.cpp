// The menus' project table: the name hash against published FNV-1 values and the folding of case and separators,
// and a table read from its bytes, found by name, and refused when it does not hold together.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui/project_table.h"

namespace {

TEST(UiPathHash, ShortNamesHashAsFnv1AndTailsKeepThreeComponents)
{
    // Published 32-bit FNV-1 values.
    EXPECT_EQ(ui::UiPathHash("a").hash, 0x050C5D7Eu);
    EXPECT_EQ(ui::UiPathHash("foobar").hash, 0x31F0B262u);
    // Depth is the number of separators before the last component, so a bare name has 0. The cases
    // below show it stop at 2 however long the path is, because only the last three components are
    // hashed.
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
        for (const char* p = c.sameAs; *p; ++p) {
            // FNV-1 multiplies first and then takes in the byte; the other order is FNV-1a and
            // gives different values. The names in sameAs are already lower case with backslashes,
            // so the loop needs no folding of its own.
            reference *= 0x01000193u;
            reference ^= static_cast<uint8_t>(*p);
        }
        EXPECT_EQ(hashed.hash, reference) << c.name;
    }
}

/// A project item: two packs and the entries given, laid out as the file stores them.
std::vector<std::byte> ProjectItem(const std::vector<std::pair<const char*, uint16_t>>& entries)
{
    std::vector<std::byte> item;
    const auto put = [&](uint32_t value, size_t bytes) {
        // Bytes go out lowest first. Past the fourth byte zeros are written instead of a shift,
        // since shifting a 32-bit value by 32 or more is undefined; that lets put(0, 8) fill a
        // field.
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
    // "menus.pk" and its ending zero take 9 bytes, so the second pack's name starts there.
    // Renaming the first pack means changing this offset.
    put(names + 9, 4);
    put(0, 8);
    for (size_t e = 0; e < entries.size(); ++e) {
        const ui::UiNameHash hashed = ui::UiPathHash(entries[e].first);
        // A name's hash goes into the column of its depth and the other two stay 0: "genpop" fills
        // column 0, the three-part menu name column 2.
        for (uint8_t column = 0; column < 3; ++column)
            put(column == hashed.depth ? hashed.hash : 0, 4);
        put(entries[e].second, 2);
        put(static_cast<uint32_t>(e), 2);
        put(0, 8);
    }
    for (const char* name : {"menus.pk", "popups.pk"}) {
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
    const ui::UiProjectEntry* menu = table.FindByName("..\\Skivor\\screens\\SKIVOR/mainmenu\\mainmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pack, 0);
    EXPECT_EQ(menu->item, 0);
    const ui::UiProjectEntry* popup = table.FindByName("genpop");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pack, 1);
    EXPECT_EQ(table.FindByName("kpop"), nullptr);
    EXPECT_EQ(table.Find(popup->hashes[0], 3), nullptr) << "there are three columns";
}

TEST(UiProjectTable, ATableThatDoesNotHoldTogetherIsRefused)
{
    const std::vector<std::byte> good = ProjectItem({{"genpop", 1}});
    const auto damaged = [&](size_t at, uint8_t value) {
        std::vector<std::byte> bytes = good;
        bytes[at] = static_cast<std::byte>(value);
        return bytes;
    };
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
        EXPECT_TRUE(table.Entries().empty()) << c.fault;
    }
}

}  // namespace
