#include "franchise/season/manager/calendar_table.h"
#include "season_tables.h"

namespace franchise {
namespace {

using CalendarTables = SeasonTables;

int32_t RowsIn(FourCc table)
{
    int32_t rows = -1;
    EXPECT_EQ(DbExec("select count(*) into ? from ?"_q, &rows, table), DbResult::Ok);
    return rows;
}

TEST_F(CalendarTables, RowsComeBackFromTheDatabaseInSlotOrder)
{
    CalendarTable<TaskRow> tasks;
    ASSERT_EQ(tasks.Open(), DbResult::Ok);
    EXPECT_EQ(tasks.MaxRowId(), 0);
    const TaskRow rows[] = {
        {.id = 3, .type = TaskType::ScoutPlayers, .slot = 500, .length = 8, .value = 77, .data = 0xA1B2C3D4},
        {.id = 1, .type = TaskType::DayOff, .slot = 20, .length = 18},
        {.id = 2, .type = TaskType::GameDay, .slot = 300, .length = 12},
    };
    for (const TaskRow& row : rows)
        ASSERT_EQ(tasks.Insert(row), DbResult::Ok);
    EXPECT_EQ(RowsIn("CZTT"_cc), 3);

    CalendarTable<TaskRow> reread;
    ASSERT_EQ(reread.Open(), DbResult::Ok);
    ASSERT_EQ(reread.Rows().size(), 3u);
    EXPECT_EQ(reread.Rows()[0].id, 1);
    EXPECT_EQ(reread.Rows()[1].id, 2);
    EXPECT_EQ(reread.Rows()[2].id, 3);
    const TaskRow& scouting = reread.Rows()[2];
    EXPECT_EQ(scouting.type, TaskType::ScoutPlayers);
    EXPECT_EQ(scouting.length, 8);
    EXPECT_EQ(scouting.value, 77);
    EXPECT_EQ(scouting.data, 0xA1B2C3D4u);
    EXPECT_EQ(reread.MaxRowId(), 3);
    EXPECT_FALSE(reread.NextAfterId(3).has_value());
    EXPECT_EQ(reread.NextAfterId(1)->id, 2);
}

TEST_F(CalendarTables, AGameKeepsItsWeekGameTypeAndState)
{
    CalendarTable<PeerTaskRow> games;
    ASSERT_EQ(games.Open(), DbResult::Ok);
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
    ASSERT_EQ(games.Insert(game), DbResult::Ok);

    CalendarTable<PeerTaskRow> reread;
    ASSERT_EQ(reread.Open(), DbResult::Ok);
    ASSERT_EQ(reread.Rows().size(), 1u);
    const PeerTaskRow& back = reread.Rows()[0];
    EXPECT_EQ(back.home, 12);
    EXPECT_EQ(back.away, 30);
    EXPECT_EQ(back.week, 16);
    EXPECT_EQ(back.game, 13);
    EXPECT_EQ(back.weekType, WeekType::Regular);
    EXPECT_EQ(back.state, GameState::Prepared);
    EXPECT_TRUE(back.Involves(30));
    EXPECT_FALSE(back.Involves(31));
}

TEST_F(CalendarTables, UpdatesDeletesAndClearsReachTheTable)
{
    CalendarTable<EventRow> events;
    ASSERT_EQ(events.Open(), DbResult::Ok);
    for (RowId id = 1; id <= 4; ++id)
        ASSERT_EQ(events.Insert({.id = id, .type = EventKind::DayClose, .slot = static_cast<Slot>(id * 48)}),
                  DbResult::Ok);
    ASSERT_EQ(events.Update({.id = 2, .type = EventKind::WeekAdvance, .slot = 1000, .data = 5}), DbResult::Ok);
    ASSERT_EQ(events.Delete(3), DbResult::Ok);

    EventKind kind = EventKind::None;
    Slot slot = 0;
    ASSERT_EQ(DbExec("select CZEB into ?, CZEC into ? from CZET where CZEA = 2"_q, &kind, &slot), DbResult::Ok);
    EXPECT_EQ(kind, EventKind::WeekAdvance);
    EXPECT_EQ(slot, 1000);
    EXPECT_EQ(RowsIn("CZET"_cc), 3);

    CalendarTable<EventRow> reread;
    ASSERT_EQ(reread.Open(), DbResult::Ok);
    ASSERT_EQ(reread.Rows().size(), 3u);
    EXPECT_EQ(reread.Rows().back().id, 2) << "the moved event is now the latest";

    ASSERT_EQ(reread.Clear(), DbResult::Ok);
    EXPECT_EQ(RowsIn("CZET"_cc), 0);
    EXPECT_TRUE(reread.Rows().empty());
}

TEST_F(CalendarTables, ATaskCoversTheSlotsUpToItsEnd)
{
    CalendarTable<TaskRow> tasks;
    ASSERT_EQ(tasks.Open(), DbResult::Ok);
    ASSERT_EQ(tasks.Insert({.id = 1, .type = TaskType::FreeTime, .slot = 20, .length = 4}), DbResult::Ok);
    ASSERT_EQ(tasks.Insert({.id = 2, .type = TaskType::OpenTime, .slot = 24, .length = 1}), DbResult::Ok);
    EXPECT_EQ(tasks.FindCovering(22)->id, 1);
    EXPECT_EQ(tasks.FindCovering(24)->id, 2);
    EXPECT_FALSE(tasks.FindCovering(25).has_value()) << "nothing reaches past the last task's end";
}

}  // namespace
}  // namespace franchise
