// The officials' command queue: a new command waits behind the commands of lower or equal priority number, and only
// while the time they cost fits its budget.
#include "match/assign/crew/referee_commands.h"

#include "match/people/officials.h"

#include <gtest/gtest.h>

namespace match {
namespace {

AssignmentCommand Cmd(RefereeOpcode op)
{
    return {{static_cast<uint8_t>(op), 0, 0, 0}};
}

struct Official {
    RefereeRecord record{};
    Official(std::initializer_list<RefereeOpcode> ops)
    {
        record.parts.script = EntityPartOffset(record, record.script.data());
        size_t at = 0;
        for (const RefereeOpcode op : ops)
            record.script[at++] = Cmd(op);
    }
};

TEST(RefereeQueue, ACommandWaitsBehindWorkThatMustComeFirstWhenItsBudgetAllows)
{
    Official busy({RefereeOpcode::FetchBall, RefereeOpcode::PositionField});  // priorities 20 and 100, costs 10 and 30
    struct Case {
        RefereeOpcode op;
        uint8_t budget;
        uint16_t slot;
    };
    const std::vector<Case> cases = {
        {RefereeOpcode::Flag, 255, 0},      // priority 10 goes before both
        {RefereeOpcode::SpotBall, 255, 1},  // priority 20 waits behind the fetch (equal) but not the position
        {RefereeOpcode::SpotBall, 10, 1},   // the fetch costs 10: a budget of 10 still fits
        {RefereeOpcode::SpotBall, 9, kAssignNotFound},
        {RefereeOpcode::ReceiveWait, 255, 2},  // priority 255 goes last
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefereeQueuePosition(busy.record, Cmd(c.op), c.budget), c.slot) << int(c.op) << " " << int(c.budget);

    Official idle({});
    EXPECT_EQ(RefereeQueuePosition(idle.record, Cmd(RefereeOpcode::SpotBall), 0), 0)
        << "an empty script takes it at once";

    Official full({RefereeOpcode::Face, RefereeOpcode::Face, RefereeOpcode::Face, RefereeOpcode::Face,
                   RefereeOpcode::Face, RefereeOpcode::Face, RefereeOpcode::Face, RefereeOpcode::Face});
    EXPECT_EQ(RefereeQueuePosition(full.record, Cmd(RefereeOpcode::Flag), 255), kAssignNotFound);
}

TEST(RefereeQueue, AnOfficialEndsAPlayEightYardsOffHisSideFacingTheMiddle)
{
    Official left({});
    left.record.position.x = -3.0f;
    OfficialSpot spot{};
    OfficialEndSpot(left.record, spot);
    EXPECT_FLOAT_EQ(spot.offset, -8.08f);
    EXPECT_EQ(spot.heading, 0);
    Official right({});
    right.record.position.x = 3.0f;
    OfficialEndSpot(right.record, spot);
    EXPECT_FLOAT_EQ(spot.offset, 8.08f);
    EXPECT_EQ(spot.heading, 0x800000);
}

}  // namespace
}  // namespace match
