// The franchise's statistics run: one at a time, freed after a single pass and when the franchise data shut down;
// and the row handler of a season's start.
#include "franchise/data/databases/databases.h"
#include "franchise/data/stat_run.h"

#include <gtest/gtest.h>

namespace {

using namespace franchise;

TEST(FranTeamFlagsFixup, TakesWhatEachTypeOfTeamMustNotKeep)
{
    struct Case {
        int32_t team;
        int32_t type;
        uint32_t flags;
        uint32_t flags2;
        uint32_t wantFlags;
        uint32_t wantFlags2;
    };
    constexpr uint32_t kAll = 0xFFFFFFFF;
    const Case cases[] = {
        {5, 1, kAll, kAll, 0xFFFFFFF7, kAll},     // type 1 loses bit 3 only
        {5, 16, kAll, kAll, 0xFEFFFFF7, kAll},    // type 16 loses bits 3 and 24
        {5, 2, kAll, kAll, kAll, kAll},           // other types keep all
        {1009, 2, kAll, kAll, kAll, 0xFFFFFFFE},  // the special teams lose bit 0 of the second flags
        {1023, 16, 0x1000009, 0x3, 0x1, 0x2},     // both at once
        {1008, 1, 0x8, 0x1, 0x0, 0x1},            // just below the special teams
        {1024, 0, 0x0, 0x1, 0x0, 0x1},
    };
    for (const Case& c : cases) {
        uint32_t flags = c.flags;
        uint32_t flags2 = c.flags2;
        FranTeamFlagsFixup(c.team, c.type, flags, flags2);
        EXPECT_EQ(flags, c.wantFlags) << c.team << " " << c.type;
        EXPECT_EQ(flags2, c.wantFlags2) << c.team << " " << c.type;
    }
}

TEST(StatRun, OneAtATimeFreedAfterAPassAndAtShutdown)
{
    ASSERT_FALSE(StatRunIsOpen());
    ASSERT_EQ(StatRunOpen(&FranTeamFlagsFixup), DbResult::Ok);
    EXPECT_TRUE(StatRunIsOpen());
    EXPECT_EQ(StatRunOpen(nullptr), DbResult::Ok);  // keeps the first
    EXPECT_TRUE(StatRunIsOpen());
    EXPECT_EQ(StatRunAllOnce(0xFF, 0), DbResult::Ok);
    EXPECT_FALSE(StatRunIsOpen());

    // A single pass opens its own run and frees it.
    EXPECT_EQ(StatRunAllOnce(0xFF, 1), DbResult::Ok);
    EXPECT_FALSE(StatRunIsOpen());

    ASSERT_EQ(StatRunOpen(&FranTeamFlagsFixup), DbResult::Ok);
    FranDataShutdown();
    EXPECT_FALSE(StatRunIsOpen());
    StatRunClose();  // nothing to free
    EXPECT_FALSE(StatRunIsOpen());
}

}  // namespace
