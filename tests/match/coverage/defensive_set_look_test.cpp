// A defender on the pre-snap set who looked at a receiver and pointed at him lets go of both when his look
// requests are flushed: the head and the arm he pointed with blend out, the other arm is left alone.
#include "match/assign/presnap/defensive_set.h"

#include "match/people/field_player.h"

#include <gtest/gtest.h>

namespace match {
namespace {

IkRequestState StateOf(const FieldPlayer& player, IkRequestSlot slot)
{
    return player.ikRequests[static_cast<size_t>(slot)].state;
}

TEST(DefensiveSetLook, FlushReleasesTheHeadAndThePointingArm)
{
    struct Case {
        int16_t pointingArm;
        IkRequestSlot released;
        IkRequestSlot untouched;
    };
    for (const Case& c : {Case{1, IkRequestSlot::RightArm, IkRequestSlot::LeftArm},
                          Case{0, IkRequestSlot::LeftArm, IkRequestSlot::RightArm}}) {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        for (IkRequest& request : player.ikRequests)
            request.state = IkRequestState::Active;
        player.work.align.lookActive = 1;
        player.work.align.pointActive = 1;
        player.work.align.lookSide = c.pointingArm;

        EXPECT_EQ(FlushLookRequests(7, player), 7) << "the value passes through";
        EXPECT_EQ(StateOf(player, IkRequestSlot::Head), IkRequestState::Releasing);
        EXPECT_EQ(StateOf(player, c.released), IkRequestState::Releasing);
        EXPECT_EQ(StateOf(player, c.untouched), IkRequestState::Active);
        EXPECT_EQ(player.work.align.lookActive, 0);
        EXPECT_EQ(player.work.align.pointActive, 0);
    }
}

TEST(DefensiveSetLook, FlushWithoutPendingRequestsTouchesNothing)
{
    FieldPlayer player{};
    player.kind = EntityKind::Player;
    for (IkRequest& request : player.ikRequests)
        request.state = IkRequestState::Active;
    (void)FlushLookRequests(0, player);  // the value only passes through
    for (const IkRequest& request : player.ikRequests)
        EXPECT_EQ(request.state, IkRequestState::Active) << "a look the set did not ask for is not its to end";
}

}  // namespace
}  // namespace match
