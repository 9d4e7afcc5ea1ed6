// Name tables: exact, wildcard and path lookups, and removal in both kinds of table.
#include "render/textures/name_table.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace render;

TEST(NameTableTest, WildcardsMatchFromTheFirstDifference)
{
    // A pattern fails on a difference that comes before its star: "hel*" and "hat" part at the
    // second letter. Without a star the lengths must agree too, so "model" does not match
    // "models".
    EXPECT_TRUE(NameWildcardEqual("*", "anything"));
    EXPECT_TRUE(NameWildcardEqual("hel*", "helmet"));
    EXPECT_FALSE(NameWildcardEqual("hel*", "hat"));
    EXPECT_TRUE(NameWildcardEqual("model", "model"));
    EXPECT_FALSE(NameWildcardEqual("model", "models"));
}

TEST(NameTableTest, PathsFindTheFirstMatchingSetAndIndicesSelectEntries)
{
    int base = 1;
    int stripe = 2;
    int other = 3;
    NameTable first;
    NameTable second;
    NameTable directory;
    NameTableInit(first, 4, false, false);
    NameTableInit(second, 4, false, false);
    // The directory's entries are themselves tables, and it is the one table here whose last flag
    // is set; the path lookups start from it.
    NameTableInit(directory, 8, true, true);
    ASSERT_TRUE(NameTableAdd(first, "base", &base));
    ASSERT_TRUE(NameTableAdd(second, "base", &other));
    ASSERT_TRUE(NameTableAdd(second, "stripe", &stripe));
    ASSERT_TRUE(NameTableAdd(directory, "helmet", &first));
    ASSERT_TRUE(NameTableAdd(directory, "model", &second));
    EXPECT_EQ(NameTableLookupPath(directory, "base"), &base) << "a bare name: the first set that has it";
    EXPECT_EQ(NameTableLookupPath(directory, "model/base"), &other);
    EXPECT_EQ(NameTableLookupPath(directory, "mod*/stripe"), &stripe);
    // Once a path names its set, the search stays there: "stripe" exists in the second table, yet
    // "helmet/stripe" finds nothing.
    EXPECT_EQ(NameTableLookupPath(directory, "helmet/stripe"), nullptr);
    EXPECT_EQ(NameTableLookup(second, NameRef::Index(1)), &stripe);
    // An index carries no set name, so a path lookup gives null for it although place 0 of the
    // directory is filled.
    EXPECT_EQ(NameTableLookupPath(directory, NameRef::Index(0)), nullptr);
}

TEST(NameTableTest, CompactingTablesMoveTheLastEntryIntoTheHole)
{
    std::array<int, 3> values{};
    NameTable compact;
    NameTable plain;
    NameTableInit(compact, 3, true, false);
    NameTableInit(plain, 3, false, false);
    for (NameTable* t : {&compact, &plain}) {
        ASSERT_TRUE(NameTableAdd(*t, "a", &values[0]));
        ASSERT_TRUE(NameTableAdd(*t, "b", &values[1]));
        ASSERT_TRUE(NameTableAdd(*t, "c", &values[2]));
        EXPECT_FALSE(NameTableAdd(*t, "d", &values[0])) << "full";
        EXPECT_TRUE(NameTableRemove(*t, "a"));
    }
    // Removing "a" from the compacting table moves "c" from place 2 to place 0 and lowers the
    // count to 2, so an index kept from before the removal may now name another entry. The plain
    // table nulls place 0 instead: its count stays 3 and "c" keeps index 2.
    EXPECT_EQ(NameTableCount(compact), 2);
    EXPECT_STREQ(NameTableNameAt(compact, 0), "c");
    EXPECT_EQ(NameTableCount(plain), 3);
    EXPECT_EQ(NameTableNameAt(plain, 0), nullptr);
    EXPECT_EQ(NameTableFind(plain, "c"), 2);
    std::array<void*, 4> found{};
    EXPECT_EQ(NameTableCollect(compact, "*", found), 2u);
    NameTableReset(compact);
    EXPECT_EQ(NameTableCount(compact), 0);
    NameTable wide;
    NameTableInit(wide, 5, false, false);
    ASSERT_TRUE(NameTableAdd(wide, "a", &values[0]));
    NameTableReset(wide);
    EXPECT_EQ(NameTableCount(wide), 5) << "a flat table keeps all its places, nulled";
    EXPECT_EQ(NameTableFind(wide, "a"), -1);
}

}  // namespace
