// The close-up of the television: while the camera looks at the screen only the user's head skivor of his staff
// stands in the office, and as the close-up ends each of the others is shown or hidden again as he was before it.
#include "office/interaction/hotspots.h"
#include "office/interaction/office_views.h"
#include "office/rooms/environment.h"

#include "render/figures/skivor_figures.h"

#include "../people_rooms.h"

#include <gtest/gtest.h>

namespace office {
namespace {

struct Television : InteractionHandler {
    void OnFocus(int32_t) override {}
    bool Activate(int32_t) override { return true; }
    bool End(int32_t) override { return true; }
    int32_t Pending(int32_t) override { return 0; }
};
using Phone = Television;
using InTray = Television;
using Chair = Television;

class CloseUp : public PeopleRoomTest {
protected:
    // The user's staff: a head skivor and three assistants.
    render::SkivorPopulationSpec Population() const override
    {
        render::SkivorPopulationSpec spec;
        spec.teamA[0] = 1;
        spec.teamA[1] = 3;
        return spec;
    }
};

TEST_F(CloseUp, TheTelevisionsCloseUpShowsTheUserAloneAndGivesTheOthersTheirVisibilityBack)
{
    Television tv;
    OfficeSetHandlers({.television = &tv});
    OfficeSetCloseUpHandlers(&tv, nullptr);
    OfficeSetTransitionHooks({nullptr, [] { return true; }, nullptr});
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    constexpr int32_t kSide = 0;
    ASSERT_EQ(render::SkivorStaffCount(kSide), 4u);
    render::SkivorStaffShow(kSide, 1, true);
    render::SkivorStaffShow(kSide, 2, false);
    render::SkivorStaffShow(kSide, 3, true);

    const int32_t television = room.FindHotspotIndex(&tv);
    ASSERT_GE(television, 0);
    ASSERT_TRUE(room.FocusHotspot(television, true));
    ASSERT_TRUE(OfficeStartInteraction(room));
    OfficeTransitionCallback(1, 1.0f);
    ASSERT_TRUE(OfficeCloseUpOpen());
    EXPECT_TRUE(render::SkivorStaffShown(kSide, 0)) << "the user stays";
    for (uint32_t member = 1; member < 4; ++member)
        EXPECT_FALSE(render::SkivorStaffShown(kSide, member)) << "member " << member;

    // The way back lands with no interaction running: the close-up ends.
    room.SetInteractionState(0);
    room.RequestCameraStop(4, 2, nullptr);
    OfficeTransitionCallback(1, 1.0f);
    ASSERT_FALSE(OfficeCloseUpOpen());
    EXPECT_TRUE(render::SkivorStaffShown(kSide, 0));
    EXPECT_TRUE(render::SkivorStaffShown(kSide, 1));
    EXPECT_FALSE(render::SkivorStaffShown(kSide, 2)) << "hidden before, hidden after";
    EXPECT_TRUE(render::SkivorStaffShown(kSide, 3));

    OfficeSetTransitionHooks({});
    OfficeSetCloseUpHandlers(nullptr, nullptr);
    OfficeSetHandlers({});
}

// A talk that takes the conversation view starts the interaction of the object in focus, and only the talk's own
// chair brings its close-up; whatever object it was, the close-up of the next object used is played as ever.
TEST_F(CloseUp, ATalkTakenUpAtAnotherObjectPlaysNoCloseUpAndTheNextCloseUpStillPlays)
{
    constexpr int32_t kConversationView = 3;
    Television tv;
    Phone phone;
    InTray inTray;
    Chair chair;
    OfficeSetHandlers({.phone = &phone, .television = &tv, .inTray = &inTray, .chair = &chair});
    OfficeSetCloseUpHandlers(&tv, &phone);
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const int32_t television = room.FindHotspotIndex(&tv);
    ASSERT_GE(television, 0);

    struct Case {
        const InteractionHandler* inFocus;
        const char* name;
        bool talkCloseUp;
    };
    for (const Case& c : {Case{&phone, "the phone, with a close-up", false},
                          Case{&inTray, "the in-tray, without one", false}, Case{&chair, "the talk's chair", true}}) {
        const int32_t spot = room.FindHotspotIndex(c.inFocus);
        ASSERT_GE(spot, 0) << c.name;
        ASSERT_TRUE(room.FocusHotspot(spot, true)) << c.name;
        ASSERT_TRUE(OfficeBeginInteraction(kConversationView)) << c.name;
        ASSERT_EQ(room.InteractionState(), 1) << c.name << ": the talk's screens come up through it";
        EXPECT_EQ(render::ScreenTransitionType() != render::TransitionType::None, c.talkCloseUp) << c.name;
        render::ScreenTransitionRelease();
        ASSERT_TRUE(OfficeEnvActivateFocus(room)) << c.name;

        ASSERT_TRUE(room.FocusHotspot(television, true)) << c.name;
        ASSERT_TRUE(OfficeStartInteraction(room)) << c.name;
        EXPECT_NE(render::ScreenTransitionType(), render::TransitionType::None)
            << c.name << ": the television's close-up is not swallowed";
        render::ScreenTransitionRelease();
        ASSERT_TRUE(OfficeEnvActivateFocus(room)) << c.name;
    }

    OfficeSetCloseUpHandlers(nullptr, nullptr);
    OfficeSetHandlers({});
}

}  // namespace
}  // namespace office
