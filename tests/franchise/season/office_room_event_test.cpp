// The calendar's room event: when its slot comes, the office is asked to dress its rooms again for the date.
#include "franchise/season/hooks.h"
#include "franchise/season/year/calendar_events.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

class RoomCounter final : public OfficeHooks {
public:
    void RefreshRooms() override { ++refreshes; }
    int32_t refreshes = 0;
};

TEST(OfficeRoomEvent, AsksTheOfficeToDressItsRoomsAgain)
{
    RoomCounter office;
    OfficeHooks* const saved = BoundHooks().office;
    BoundHooks().office = &office;
    CalEventHandlerTableInit();
    EXPECT_EQ(CalEventHandle(EventRow{.id = 1, .type = EventKind::Messages, .slot = 0, .data = 0}), DbResult::Ok);
    EXPECT_EQ(office.refreshes, 1);
    BoundHooks().office = saved;
}

}  // namespace
}  // namespace franchise
