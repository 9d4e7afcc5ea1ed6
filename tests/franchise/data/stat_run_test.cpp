// The franchise's run of team copies: one at a time, with the hook of a new league's set-up narrowing what each
// type of team brings, and freed after a single pass and when the franchise data shut down.
#include "franchise/data/databases/databases.h"
#include "franchise/data/stat_run.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Copies teams through one shared run and checks what the masks and the hook let through. The
// first test calls the hook directly on pairs of masks. The others fill two set-up slots with
// league teams, pass over the slots, then read the new team ids from STTM and count players in
// PLAY. The run outlives the calls that use it: StatRunOpen makes it, StatRunAllOnce frees it
// after its pass, and StatRunAll needs one already open and leaves it open.
TEST(FranTeamFlagsFixup, TakesWhatEachTypeOfTeamMustNotKeep)
{
    struct Case {
        TeamId team;
        int32_t type;
        TeamCopyMasks given;
        TeamCopyMasks want;
    };
    constexpr uint32_t kAll = 0xFFFFFFFF;
    // The hook only clears bits. Taking 0x8 from all ones leaves 0xFFFFFFF7, and taking 0x1000000
    // as well leaves 0xFEFFFFF7. In the row for 1023, 0x1000009 loses both and keeps 0x1, while
    // the ids go from 0x3 to 0x2.
    const Case cases[] = {
        {5, 1, {kAll, kAll}, {0xFFFFFFF7, kAll}},     // type 1 loses the depth chart only
        {5, 16, {kAll, kAll}, {0xFEFFFFF7, kAll}},    // type 16 the depth chart and the players
        {5, 2, {kAll, kAll}, {kAll, kAll}},           // other types keep all
        {1009, 2, {kAll, kAll}, {kAll, 0xFFFFFFFE}},  // the special teams keep their ids
        {1023, 16, {0x1000009, 0x3}, {0x1, 0x2}},     // both at once
        {1008, 1, {0x8, 0x1}, {0x0, 0x1}},            // just below the special teams
        {1024, 0, {0x0, 0x1}, {0x0, 0x1}},
    };
    for (const Case& c : cases) {
        // The hook changes the masks in place, so it gets a copy of the constant case.
        TeamCopyMasks masks = c.given;
        FranTeamFlagsFixup(c.team, c.type, masks);
        EXPECT_EQ(masks.tables, c.want.tables) << c.team << " " << c.type;
        EXPECT_EQ(masks.ids, c.want.ids) << c.team << " " << c.type;
    }
}

class StatRun : public test::FranchiseTest {
protected:
    // The fallback of -1 keeps a failed query apart from a team that has no players.
    static int32_t Players(TeamId of) { return DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, of); }
    static int32_t SlotTeam(int32_t slot)
    {
        return DbSelectOneValue("STTM"_cc, DbCol("SLNU"_cc) == slot, "TGID"_cc).value_or(-1);
    }

    /// Two slots, each holding a league team of its own, copied from the franchise itself.
    void TwoSlots(int32_t secondType)
    {
        TeamId team = kNoTeam;
        DbScan teams("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam);
        // Stops at two teams, one for each slot.
        while (teams.Next() && sources.size() < 2)
            sources.push_back(team);
        // The loop below indexes both entries, so a league with fewer than two teams must stop
        // here.
        ASSERT_EQ(sources.size(), 2u);
        ASSERT_EQ(SetupSlotsReset(2), DbResult::Ok);
        for (int32_t slot = 0; slot < 2; ++slot) {
            const TeamId source = sources[static_cast<size_t>(slot)];
            // Slot 0 keeps type 0, which the hook leaves alone; slot 1 carries the type under
            // test.
            const int32_t type = slot == 0 ? 0 : secondType;
            // Team and source are the same id, so a copy within the same database has to find
            // another one.
            ASSERT_EQ(SetupSlotWriteTeam(slot, {.team = source, .source = source, .type = type}), DbResult::Ok);
            ASSERT_EQ(SetupSlotSetLoadFlag(slot, SetupSource::CurrentDatabase), DbResult::Ok);
        }
    }

    // Filled by TwoSlots: entry 0 is the team behind slot 0, entry 1 the one behind slot 1. Tests
    // compare copies with these originals.
    std::vector<TeamId> sources;
};

TEST_F(StatRun, CopiesEverySlotThroughTheHookAndIsFreedAfterItsPass)
{
    constexpr int32_t kNoPlayersType = 16;
    TwoSlots(kNoPlayersType);
    const int32_t players = Players(sources[0]);
    // Makes sure the equal counts further down compare real rosters, not 0 with 0 or -1 with -1.
    ASSERT_GT(players, 40);

    ASSERT_EQ(StatRunOpen(&FranTeamFlagsFixup), DbResult::Ok);
    EXPECT_TRUE(StatRunIsOpen());
    EXPECT_EQ(StatRunOpen(nullptr), DbResult::Ok);  // keeps the first, and its hook
    // The team row is asked for as well, so the second team exists after the pass even though its
    // players stay behind.
    ASSERT_EQ(StatRunAllOnce({kTeamRow | kTeamPlayers, kNewTeamIds | kNewPlayerIds}), DbResult::Ok);
    EXPECT_FALSE(StatRunIsOpen());

    // The ids can be read only after the pass, which writes the new ones into the slots.
    const TeamId first = SlotTeam(0);
    const TeamId second = SlotTeam(1);
    EXPECT_NE(first, sources[0]) << "a slot whose team is its source takes a free id";
    EXPECT_NE(second, sources[1]);
    EXPECT_EQ(Players(first), players);
    EXPECT_EQ(Players(sources[0]), players) << "the source keeps its own";
    EXPECT_TRUE(DbExists("select * from TEAM where TGID = ?"_q, second));
    EXPECT_EQ(Players(second), 0) << "the hook kept the players of that type of team at home";
}

TEST_F(StatRun, APassWithoutAnOpenRunMakesAndFreesItsOwn)
{
    TwoSlots(16);
    // Slot 1 has the same type as in the test before, but a run made by the pass itself has no
    // hook, so the players come along.
    ASSERT_EQ(StatRunAllOnce({kTeamPlayers, kNewTeamIds | kNewPlayerIds}), DbResult::Ok);
    EXPECT_FALSE(StatRunIsOpen());
    EXPECT_EQ(Players(SlotTeam(1)), Players(sources[1])) << "no hook narrows the copy";

    ASSERT_EQ(StatRunOpen(&FranTeamFlagsFixup), DbResult::Ok);
    StatRunClose();
    EXPECT_FALSE(StatRunIsOpen());
    StatRunClose();  // nothing to free
    ASSERT_EQ(StatRunOpen(nullptr), DbResult::Ok);
    // Shutting down the franchise data must free a run that is still open.
    FranDataShutdown();
    EXPECT_FALSE(StatRunIsOpen());
}

TEST_F(StatRun, TheOpenRunCopiesEverySlotOrGivesOneAnotherTeam)
{
    TwoSlots(0);
    // Unlike StatRunAllOnce, this call doesn't make a run of its own.
    EXPECT_EQ(StatRunAll({kTeamPlayers, kNewTeamIds | kNewPlayerIds}), DbResult::BadArgument) << "no run is open";

    ASSERT_EQ(StatRunOpen(nullptr), DbResult::Ok);
    ASSERT_EQ(StatRunAll({kTeamRow | kTeamPlayers, kNewTeamIds | kNewPlayerIds}), DbResult::Ok);
    EXPECT_TRUE(StatRunIsOpen()) << "the pass leaves the run to its owner";
    EXPECT_EQ(Players(SlotTeam(0)), Players(sources[0]));

    constexpr int32_t kImage = 7;
    constexpr int32_t kType = 2;
    // Slot 1 already holds a copy of sources[1]. The type given here differs from the 0 set by
    // TwoSlots, so the checks below show that the slot's row was rewritten.
    ASSERT_EQ(StatRunSetSlot(1, sources[0], kType, kImage, {kTeamRow | kTeamPlayers, kNewTeamIds | kNewPlayerIds}),
              DbResult::Ok);
    EXPECT_EQ(DbSelectOneValue("STTM"_cc, DbCol("SLNU"_cc) == 1, "TDRI"_cc).value_or(-1), kImage);
    EXPECT_EQ(DbSelectOneValue("STTM"_cc, DbCol("SLNU"_cc) == 1, "TTYP"_cc).value_or(-1), kType);
    const TeamId replaced = SlotTeam(1);
    EXPECT_NE(replaced, sources[0]) << "the copy takes a free id";
    EXPECT_EQ(Players(replaced), Players(sources[0])) << "the slot now holds a copy of the other team";
    StatRunClose();
    // Once the run is closed, setting a slot is refused just as the pass was before opening.
    EXPECT_EQ(StatRunSetSlot(1, sources[1], 0, kImage, {kTeamPlayers, kNewTeamIds}), DbResult::BadArgument);
}

}  // namespace
}  // namespace franchise
