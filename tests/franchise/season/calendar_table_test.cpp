/*
 * Checks the cursor over the calendar's database tables: inserting, updating, walking and
 * searching rows of tasks, events and games. Typed rows are turned into the common CalendarEntry
 * by EntryOf, written through a CalendarTable, and read back through the cursor or by a direct
 * query. The searches share one cursor, so their order matters: a walk goes on from the current
 * row, and Rewind is needed before a search that should see the table from its start.
 */
#include "franchise/season/manager/calendar_table.h"
#include "season_tables.h"

#include <vector>

namespace franchise {
namespace {

using CalendarTables = SeasonTables;

// Counts by a query of its own, so the result does not depend on the cursor under test. The start
// value of -1 keeps a failed query from looking like an empty table.
int32_t RowsIn(FourCc table)
{
    int32_t rows = -1;
    EXPECT_EQ(DbExec("select count(*) into ? from ?"_q, &rows, table), DbResult::Ok);
    return rows;
}

/// The ids that a walk from the first row meets.
std::vector<RowId> WalkedIds(CalendarTable& calendar)
{
    std::vector<RowId> ids;
    // Rewind puts the cursor before the first row, so the first Next lands on that row and does
    // not skip it.
    calendar.Rewind();
    while (calendar.Next())
        ids.push_back(calendar.CurrentEntry().id);
    return ids;
}

// Builds the entry by way of a TaskRow, so the tests also cover EntryOf; the task's value comes
// back as the entry's first party.
CalendarEntry Task(RowId id, TaskType type, uint32_t slot, uint32_t length, int32_t value = 0)
{
    return EntryOf(TaskRow{
        .id = id, .type = type, .slot = static_cast<Slot>(slot), .length = static_cast<Slot>(length), .value = value});
}

TEST_F(CalendarTables, AKindWithoutATableOpensNothing)
{
    CalendarTable calendar;
    EXPECT_FALSE(calendar.Open(static_cast<CalendarKind>(4)));
    EXPECT_FALSE(calendar.IsOpen());
    // A table that did not open can still be asked for a row and answers false.
    EXPECT_FALSE(calendar.Next());
}

TEST_F(CalendarTables, RowsAreWalkedBySlotThenIdAndEveryWordComesBack)
{
    CalendarTable tasks;
    ASSERT_TRUE(tasks.Open(CalendarKind::Tasks));
    EXPECT_EQ(tasks.MaxRowId(), 0) << "an empty calendar";
    // The rows go in out of order, and two share slot 300. The walk must give 5 (slot 20), then 2
    // and 3 (slot 300, lower id first), then 7 (slot 500).
    CalendarEntry scouting = Task(7, TaskType::ScoutPlayers, 500, 8, 77);
    // The top bit is set, so a loss of width or sign on the way through the table would show.
    scouting.data = 0xA1B2C3D4;
    ASSERT_EQ(tasks.Insert(scouting), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(5, TaskType::DayOff, 20, 18)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(3, TaskType::GameDay, 300, 12)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(2, TaskType::OpenTime, 300, 1)), DbResult::Ok);
    EXPECT_EQ(RowsIn("CZTT"_cc), 4);

    EXPECT_EQ(WalkedIds(tasks), (std::vector<RowId>{5, 2, 3, 7})) << "the cursor sees rows inserted after it opened";
    EXPECT_EQ(tasks.MaxRowId(), 7);

    CalendarEntry back;
    ASSERT_TRUE(tasks.FindById(7, back));
    EXPECT_EQ(back.kind, CalendarKind::Tasks);
    EXPECT_EQ(back.type, static_cast<int32_t>(TaskType::ScoutPlayers));
    EXPECT_EQ(back.slot, 500u);
    EXPECT_EQ(back.length, 8u);
    EXPECT_EQ(back.firstParty, 77);
    EXPECT_EQ(back.secondParty, 0);
    EXPECT_EQ(back.data, 0xA1B2C3D4u);

    ASSERT_TRUE(tasks.NextAfterId(2, back));
    EXPECT_EQ(back.id, 3);
    EXPECT_FALSE(tasks.NextAfterId(7, back)) << "the last row has none after it";
    // A search that fails leaves the cursor on no row, not on the last one it passed.
    EXPECT_FALSE(tasks.OnRow());
    EXPECT_FALSE(tasks.FindById(4, back));
}

TEST_F(CalendarTables, AnEventKeepsOnlyItsIdTypeSlotAndData)
{
    CalendarTable events;
    ASSERT_TRUE(events.Open(CalendarKind::Events));
    // Length and both parties are set to values other than zero, so the zeros read back show that
    // the table drops them.
    const CalendarEntry written{.kind = CalendarKind::Events,
                                .id = 4,
                                .type = static_cast<int32_t>(EventKind::WaiverDeadline),
                                .slot = 900,
                                .length = 6,
                                .firstParty = 12,
                                .secondParty = 30,
                                .data = 4321};
    ASSERT_EQ(events.Insert(written), DbResult::Ok);
    CalendarEntry back;
    ASSERT_TRUE(events.FindById(4, back));
    EXPECT_EQ(back.slot, 900u);
    EXPECT_EQ(back.data, 4321u);
    EXPECT_EQ(back.length, 0u);
    EXPECT_EQ(back.firstParty, 0);
    EXPECT_EQ(back.secondParty, 0);
}

TEST_F(CalendarTables, AGameKeepsItsTeamsWeekGameTypeAndState)
{
    CalendarTable games;
    ASSERT_TRUE(games.Open(CalendarKind::PeerTasks));
    const PeerTaskRow game{.id = 9,
                           .type = PeerTaskKind::Game,
                           .slot = 4000,
                           .length = 6,
                           .home = 12,
                           .away = 30,
                           .week = 16,
                           .game = 13,
                           .weekType = WeekType::Regular,
                           .state = GameState::Prepared};
    ASSERT_EQ(games.Insert(EntryOf(game)), DbResult::Ok);
    // This game has no teams, so both its parties are 0. It is the row that a search for parties 0
    // and 0 would wrongly match if 0 were compared like a team.
    ASSERT_EQ(games.Insert(EntryOf(PeerTaskRow{.id = 10, .type = PeerTaskKind::Game, .slot = 4100})), DbResult::Ok);

    games.Rewind();
    // The 0 leaves the home side out of the comparison, and 30 is matched against the away side.
    ASSERT_TRUE(games.NextForParty(0, 30)) << "the away team";
    const PeerTaskRow back = PeerTaskRowOf(games.CurrentEntry());
    EXPECT_EQ(back.home, 12);
    EXPECT_EQ(back.week, 16);
    EXPECT_EQ(back.game, 13);
    EXPECT_EQ(back.weekType, WeekType::Regular);
    EXPECT_EQ(back.state, GameState::Prepared);
    games.Rewind();
    EXPECT_FALSE(games.NextForParty(30, 12)) << "each party is compared on its own side";
    games.Rewind();
    EXPECT_FALSE(games.NextForParty(0, 0)) << "a party of 0 matches nothing";
    games.Rewind();
    // Team 12's game starts at slot 4000, one before the search begins, and the later game at 4100
    // is not his.
    EXPECT_FALSE(games.NextForPartyFromSlot(4001, 12, 0));
}

TEST_F(CalendarTables, WritesReachTheTableAndTheRowMovesToItsNewPlace)
{
    CalendarTable tasks;
    ASSERT_TRUE(tasks.Open(CalendarKind::Tasks));
    // The rows start at slots 48, 96 and 144.
    for (RowId id = 1; id <= 3; ++id)
        ASSERT_EQ(tasks.Insert(Task(id, TaskType::DayOff, static_cast<uint32_t>(id) * 48, 18)), DbResult::Ok);
    // The new slot of 1000 lies behind 144, so the row goes from first to last in the walk: 2, 3,
    // 1.
    ASSERT_EQ(tasks.UpdateById(1, Task(1, TaskType::WeeklyStaffMeeting, 1000, 8, 5)), DbResult::Ok);
    EXPECT_EQ(tasks.CurrentEntry().id, 1);
    EXPECT_FALSE(tasks.Next()) << "the cursor stayed on the moved row, which is now the last";
    // An update of an unknown id adds nothing; the count of three below confirms it.
    EXPECT_EQ(tasks.UpdateById(6, Task(6, TaskType::DayOff, 0, 1)), DbResult::NoRow);

    TaskType type = TaskType::None;
    Slot slot = 0;
    int32_t value = 0;
    // Read by a direct query, so the values are seen to be in the table and not just in the
    // cursor's current entry.
    ASSERT_EQ(DbExec("select CZTB into ?, CZTC into ?, CZTE into ? from CZTT where CZTA = 1"_q, &type, &slot, &value),
              DbResult::Ok);
    EXPECT_EQ(type, TaskType::WeeklyStaffMeeting);
    EXPECT_EQ(slot, 1000);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(RowsIn("CZTT"_cc), 3);
    EXPECT_EQ(WalkedIds(tasks), (std::vector<RowId>{2, 3, 1}));
}

TEST_F(CalendarTables, CoveringFindsTheFirstEntryThatReachesPastTheSlot)
{
    CalendarTable tasks;
    ASSERT_TRUE(tasks.Open(CalendarKind::Tasks));
    // The tasks fill slots 20 to 23, 24, and 30 to 37, with a gap from 25 to 29.
    ASSERT_EQ(tasks.Insert(Task(1, TaskType::FreeTime, 20, 4)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(2, TaskType::OpenTime, 24, 1)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(3, TaskType::ScoutPlayers, 30, 8)), DbResult::Ok);
    CalendarEntry found;
    ASSERT_TRUE(tasks.FindCovering(22, found));
    EXPECT_EQ(found.id, 1);
    // An entry counts when its slot plus length is greater than the slot asked for. Task 2 ends at
    // 24 + 1 = 25, which is not past 25, so task 3 is next with 30 + 8 = 38.
    ASSERT_TRUE(tasks.FindCovering(25, found));
    EXPECT_EQ(found.id, 3) << "one that starts after the slot";
    // A stale id is put in first, so that the check for 0 proves the failed search cleared the
    // entry.
    found.id = 99;
    EXPECT_FALSE(tasks.FindCovering(38, found)) << "nothing reaches past the last task's end";
    EXPECT_EQ(found.id, 0);
    EXPECT_EQ(found.kind, CalendarKind::None) << "the entry is zeroed";
}

TEST_F(CalendarTables, CoveringInADaySearchesFromItsTenOClockEntry)
{
    // With half-hour slots the day starts at slot 96. Task 1 then runs from 68 to 128, task 2 from
    // 116 to 124 and task 3 from 124 to 125, so task 1 overlaps both others.
    constexpr uint32_t kDay = 2 * kSlotsPerDay;
    CalendarTable tasks;
    ASSERT_TRUE(tasks.Open(CalendarKind::Tasks));
    // The day before: an all-night task, then the next office day's 10:00 task.
    ASSERT_EQ(tasks.Insert(Task(1, TaskType::FreeTime, kDay - kSlotsPerDay + kOpeningTime, 60)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(2, TaskType::ScoutPlayers, kDay + kOpeningTime, 8)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(3, TaskType::OpenTime, kDay + kOpeningTime + 8, 1)), DbResult::Ok);

    CalendarEntry found;
    // Slot 124 is searched from task 2, which ends there, so task 3 is found. A search from the
    // first row would stop at task 1, which reaches 128.
    ASSERT_TRUE(tasks.FindCoveringInDay(kDay + kOpeningTime + 8, found));
    EXPECT_EQ(found.id, 3);
    ASSERT_TRUE(tasks.FindCoveringInDay(kDay + kOpeningTime + 2, found));
    EXPECT_EQ(found.id, 2) << "the long task of the day before is passed over";
    ASSERT_TRUE(tasks.FindCoveringInDay(kDay + 4, found));
    EXPECT_EQ(found.id, 1) << "a slot before 10:00 belongs to the office day before";
    // Slot 125 is past task 3's end. Task 1 still reaches over it, but it lies before the day's
    // 10:00 entry and is not considered.
    EXPECT_FALSE(tasks.FindCoveringInDay(kDay + kOpeningTime + 9, found));
    EXPECT_EQ(found.id, 0);

    // A day without a 10:00 entry is searched as a whole.
    ASSERT_TRUE(tasks.FindCoveringInDay(kSlotsPerDay / 2, found));
    EXPECT_EQ(found.id, 1);
}

TEST_F(CalendarTables, SlotSearchesFindAtAndStepOnFromTheSlot)
{
    CalendarTable tasks;
    ASSERT_TRUE(tasks.Open(CalendarKind::Tasks));
    ASSERT_EQ(tasks.Insert(Task(1, TaskType::PreGameReview, 20, 1)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(2, TaskType::GameDay, 21, 17)), DbResult::Ok);
    // Shares slot 21 with task 2, so the searches have to step from one to the other.
    ASSERT_EQ(tasks.Insert(Task(3, TaskType::RoundMarker, 21, 1)), DbResult::Ok);
    ASSERT_EQ(tasks.Insert(Task(4, TaskType::NextSeason, kNoSlot, 0)), DbResult::Ok);

    CalendarEntry found;
    tasks.Rewind();
    ASSERT_TRUE(tasks.FindAtSlot(21, found));
    EXPECT_EQ(found.id, 2);
    ASSERT_TRUE(tasks.FindAtSlot(21, found)) << "a second search goes on after the current row";
    EXPECT_EQ(found.id, 3);
    EXPECT_FALSE(tasks.FindAtSlot(21, found));

    tasks.Rewind();
    ASSERT_TRUE(tasks.StepAtSlot(21));
    EXPECT_EQ(tasks.CurrentEntry().id, 2);
    // This step reaches task 3, the second row at slot 21; the one after it moves on to the end
    // marker.
    ASSERT_TRUE(tasks.StepAtSlot(21));
    ASSERT_TRUE(tasks.StepAtSlot(21)) << "later steps do not look at the slot";
    EXPECT_EQ(tasks.CurrentEntry().id, 4);
    EXPECT_FALSE(tasks.StepAtSlot(21));

    tasks.Rewind();
    ASSERT_TRUE(tasks.NextFromSlot(22));
    EXPECT_EQ(tasks.CurrentEntry().id, 4) << "the end marker's slot is compared as 16 bits";
    tasks.Rewind();
    ASSERT_TRUE(tasks.NextOfType(static_cast<int32_t>(TaskType::RoundMarker)));
    EXPECT_EQ(tasks.CurrentEntry().id, 3);
    // The cursor stands on row 3, so this moves to the end marker, the last row, and the repeat
    // finds nothing.
    EXPECT_TRUE(tasks.NextAtSlot(kNoSlot));
    EXPECT_FALSE(tasks.NextAtSlot(kNoSlot)) << "a walk goes on from where the cursor stands";
}

}  // namespace
}  // namespace franchise
