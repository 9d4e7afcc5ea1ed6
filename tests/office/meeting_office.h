#pragma once
// What the meetings' tests share, in either room: the user's team handed over, the office's handlers, hotspots,
// to-do lists and meeting cast ready and a conversation open before the room is set up; the season and the
// conversation stopped, and the office's lists and handlers let go, after.
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/people/meeting_cast.h"
#include "office/tasks/todo_tree.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/season_manager.h"
#include "render/screen/screen_transitions.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace office {

class MeetingOfficeTest : public test::FranchiseTest {
protected:
    static void OpenMeetingOffice()
    {
        ASSERT_EQ(franchise::LeagueStructureLoad(), franchise::DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
        OfficeSetScreenHooks({});
        OfficeInstallGameHandlers();
        OfficeHandlersReset();
        OfficeHotspotsReset();
        OfficeTodoCreate();
        OfficeMeetingCastBind();
        ASSERT_TRUE(franchise::TheConversation().StartSession(franchise::SessionType::Office));
    }

    static void StopMeetingSeason()
    {
        (void)franchise::Season().Shutdown();
        franchise::Season().Reset();
        (void)franchise::TheConversation().StopSession();
    }

    static void ReleaseMeetingOffice()
    {
        OfficeMeetingCastUnbind();
        OfficeTodoDestroy();
        OfficeSetHandlers({});
        render::ScreenTransitionRelease();
    }
};

}  // namespace office
