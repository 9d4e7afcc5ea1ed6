// The office's module work: the lights it starts under, and after the head skivor is made the kind-0 command table
// that the office's people use outside a match and the load prompt's answer, which the set-up spends (new staff
// fill the user's empty posts).
#include "core/resource/resource_loading.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_model.h"
#include "match/assign/commands/assign_script.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "office/tasks/todo_tree.h"
#include "render/lighting/scene_light_sets.h"
#include "render/screen/screen_transitions.h"
#include "shell/app/glue_services.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"
#include "shell/modules/office_bindings.h"
#include "shell/modules/office_drawing.h"
#include "shell/modules/office_hooks.h"
#include "ui/movie/ui_host.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using namespace tdb::literals;

// Gives each test the franchise fixture and a fresh set of command tables. Tests that start the
// season, the UI or a room put those back themselves, since TearDown does not.
class OfficeModulesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The set has room for every kind, but no kind has a table yet: the first test finds kind
        // 0 null before the module starts.
        match::AssignTablesCreate(match::kAssignKindCount);
    }
    void TearDown() override
    {
        match::AssignTablesDestroy();
        // 4 is the value the module leaves once an answer is spent, so an answer set by one test
        // cannot reach the next.
        LoadAnswerSet(4);
        test::FranchiseTest::TearDown();
    }
};

TEST_F(OfficeModulesTest, PostSkivorCreateInstallsAnEmptyKindZeroTableAndRemovesItAtItsStop)
{
    ASSERT_EQ(match::AssignTableOf(match::AssignKind::Player), nullptr);
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
    const match::AssignTable* table = match::AssignTableOf(match::AssignKind::Player);
    ASSERT_NE(table, nullptr);
    // The table exists but holds nothing: no opcodes and no rows, with 10 slots. Code that looks
    // up kind 0 therefore gets a non-null table whose rows pointer is null.
    EXPECT_EQ(table->opcodes, 0);
    EXPECT_EQ(table->slots, 10);
    EXPECT_EQ(table->rows, nullptr);
    EXPECT_EQ(match::AssignTableOf(match::AssignKind::Staff), nullptr) << "only kind 0 gets a table";

    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
    EXPECT_EQ(match::AssignTableOf(match::AssignKind::Player), nullptr);
}

// The task list comes up fresh each time: an empty tree set, the end-of-task question not yet asked and no countdown
// left over from the last career to hide the bar's help.
TEST_F(OfficeModulesTest, TheTaskListStartsWithEmptyTreesAnUnaskedQuestionAndNoHelpCountdown)
{
    ui::OfficeTaskPromptArm(false);
    // A leftover of 5 is planted before the start, so the idle value read afterwards must come
    // from the module's own reset.
    ui::OfficeHudSetHelpCountdown(5);
    RunShellModuleWork(ModuleId::OFHudTaskList, ModulePhase::Start);
    ASSERT_NE(office::OfficeTodo(), nullptr);
    EXPECT_EQ(office::OfficeTodoCount8(1, 5), 0);
    EXPECT_FALSE(ui::OfficeTaskPromptShown());
    EXPECT_EQ(ui::OfficeHudHelpCountdown(), ui::kHelpIdle);
    RunShellModuleWork(ModuleId::OFHudTaskList, ModulePhase::Stop);
    EXPECT_EQ(office::OfficeTodo(), nullptr);
}

// The season manager lives with the office's rooms: outside the office its module neither starts it nor stops one
// that runs.
TEST_F(OfficeModulesTest, TheSeasonModuleOutsideTheOfficeNeitherStartsNorStopsTheManager)
{
    // The whole test rests on this: with the off-field group running, the module would be expected
    // to act.
    ASSERT_FALSE(IsOffFieldRunning());
    RunShellModuleWork(ModuleId::ScheduleMan, ModulePhase::Start);
    EXPECT_FALSE(franchise::SeasonIsActive());

    // The manager is started directly, not through the module, so that the module's Stop has a
    // running season to leave alone.
    ASSERT_EQ(franchise::Season().Start(), franchise::DbResult::Ok);
    RunShellModuleWork(ModuleId::ScheduleMan, ModulePhase::Stop);
    EXPECT_TRUE(franchise::SeasonIsActive());
    // The module left the season running, so the test has to end it, or it would still be active
    // for later tests.
    EXPECT_EQ(franchise::Season().Shutdown(), franchise::DbResult::Ok);
    franchise::Season().Reset();
}

// The input context changes even though the start returns false, so a failed start still has to be
// followed by putting the context back.
TEST_F(OfficeModulesTest, TheMatchModuleTakesItsInputContextAndItsEndLowersTheLoadWaitButNeverBelowNothing)
{
    SetInputContext(InputContext::Office);
    EXPECT_FALSE(MatchModuleStart()) << "no match is ready while the match engine is not there";
    EXPECT_EQ(GetInputContext(), InputContext::Jumbotron);

    // The call returns the count after adding its argument, so passing 0 only reads it. Here 0 + 2
    // gives 2, the first match end lowers it to 1, the next to 0, and the third leaves it at 0.
    ASSERT_EQ(core::ResSetSyncLoading(0), 0);
    ASSERT_EQ(core::ResSetSyncLoading(2), 2);
    OfficeMatchEnd();
    EXPECT_EQ(core::ResSetSyncLoading(0), 1);
    OfficeMatchEnd();
    OfficeMatchEnd();
    EXPECT_EQ(core::ResSetSyncLoading(0), 0) << "a second end with no wait left must not take the count below 0";
    SetInputContext(InputContext::Office);
}

// Spending is shown by the answer reading 4 after each start, whatever it was before. The stop
// inside the loop removes the kind-0 table before the next start makes it again.
TEST_F(OfficeModulesTest, PostSkivorCreateSpendsEveryLoadAnswer)
{
    for (const int32_t answer : {0, 1, 2, 3, 4}) {
        LoadAnswerSet(answer);
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
        EXPECT_EQ(LoadAnswerGet(), 4) << "answer " << answer;
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
    }
}

TEST_F(OfficeModulesTest, TheOfficeLightsStartUnderTheLampsAndAChoiceAboveTheLastLeavesNoSet)
{
    // Choosing 7 clears the current set first, so the set found after the start must be the one
    // the module chose. Its first light is compared with that of preset 6.
    render::OfficeLightsChoose(7);
    ASSERT_EQ(render::SceneLightSet(), nullptr);
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFLight, ModulePhase::Start));
    ASSERT_NE(render::SceneLightSet(), nullptr);
    EXPECT_EQ(render::SceneLightSet()->lights[0].direction, render::LightSetPreset(6)->lights[0].direction);
    EXPECT_EQ(render::CurrentSceneLightMode(), render::SceneLightMode::Indoors);
    EXPECT_TRUE(RunOfficeModuleWork(ModuleId::OFLight, ModulePhase::Stop));
}

// The room is entered twice, first with no season and then with one whose team plays in a roofed
// stadium, and its light set is read after each entry.
TEST_F(OfficeModulesTest, TheOfficeIsLitByTheDayUntilItsTeamPlaysUnderARoof)
{
    // The drawing binds the office's light choice even when its textures cannot be had.
    EXPECT_FALSE(BindOfficeDrawing(std::vector<std::byte>{}));
    office::OfficeEnvironment& office = office::OfficeRoomAt(office::RoomIndex::Office);
    office.Enter();
    EXPECT_EQ(office.LightSet(), office::OfficeLightSet(1, 0)) << "no season: the office by day";
    EXPECT_TRUE(office.Leave());

    ASSERT_EQ(franchise::LeagueStructureLoad(), franchise::DbResult::Ok);
    constexpr franchise::TeamId team = 2;
    // A fatal assertion inside the helper returns only from the helper. The macro stops this test
    // as well, before it queries a team that was never handed over.
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
    int32_t stadium = 0;
    // The stadium is reached through the team's row: TEAM gives the SGID for team 2, and that id
    // picks the STAD row to change. The change is made before the season starts and the room is
    // entered again.
    ASSERT_EQ(tdb::DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, team), franchise::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update STAD set STRY = 1 where SGID = ?"_q, stadium), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::Season().Start(), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), franchise::DbResult::Ok);
    ASSERT_TRUE(franchise::SeasonIsActive());
    office.Enter();
    EXPECT_EQ(office.LightSet(), office::OfficeLightSet(1, 3)) << "a dome: the lamps alone";
    // Checks the lights really in use, not just the number of the chosen set: the scene's sun
    // colour must be that of the set's data.
    EXPECT_EQ(render::SceneLights().sun.colour, render::RoomLightSetData(office::OfficeLightSet(1, 3))->sun.colour);
    EXPECT_TRUE(office.Leave());

    (void)franchise::Season().Shutdown();
    // Season, user skivor, drawing and screen transition are shared state that outlives this
    // test's locals, so each is put back here.
    franchise::Season().Reset();
    franchise::FranUserSkivorReset();
    UnbindOfficeDrawing();
    render::ScreenTransitionRelease();
}

TEST_F(OfficeModulesTest, NewStaffFillTheUsersEmptyPostsAndTheOtherAnswersHireNobody)
{
    using franchise::StaffPost;
    ASSERT_EQ(franchise::RangeTablesInit(), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::StaffConstantsLoad(), franchise::DbResult::Ok);
    constexpr franchise::TeamId team = 2;
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
    ASSERT_EQ(franchise::FranUserTeamId(), team);
    // Empties one post. It first requires a holder, so a post found empty later was emptied by
    // this release and not vacant from the start.
    const auto release = [team](StaffPost post) {
        const std::optional<franchise::SkivorId> holder = franchise::FranSkivorByTeamRole(team, post);
        ASSERT_TRUE(holder);
        ASSERT_EQ(franchise::SkivorRelease(team, *holder), franchise::DbResult::Ok);
    };
    release(StaffPost::OffensiveCoordinator);
    // The post stays vacant through all three rounds, so each answer meets the same empty post and
    // a hire in any round would show.
    for (const int32_t answer : {0, 1, 4}) {
        LoadAnswerSet(answer);
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
        EXPECT_FALSE(franchise::FranSkivorByTeamRole(team, StaffPost::OffensiveCoordinator)) << "answer " << answer;
    }
    // With the coordinator's post still vacant, this makes two empty posts. A single start with
    // answer 2 must fill both, and the loop below checks every staff post, not just these two.
    release(StaffPost::Linebackers);
    LoadAnswerSet(2);
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
    for (const StaffPost post : franchise::kStaffPosts)
        EXPECT_TRUE(franchise::FranSkivorByTeamRole(team, post)) << static_cast<int32_t>(post);
    // Undoes the set-up in reverse order: the user's skivor, then the staff constants, then the
    // range tables.
    franchise::FranUserSkivorReset();
    franchise::StaffConstantsClear();
    franchise::RangeTablesShutdown();
}

// Goes through three runs of the office: one that ends while the UI is up, one that loses the UI
// midway, and one that begins with none.
TEST_F(OfficeModulesTest, TheOfficeKeepsTheUiItBeganWithUntilItEndsOrTheUiGoes)
{
    ASSERT_TRUE(ui::StartGameUi());
    ASSERT_NE(ui::GetUiHost(), nullptr);
    EXPECT_EQ(OfficeUi(), nullptr) << "no office runs yet";
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Start));
    EXPECT_TRUE(IsOfficeRunning());
    EXPECT_EQ(OfficeUi(), ui::GetUiHost());
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Stop));
    EXPECT_FALSE(IsOfficeRunning());
    EXPECT_EQ(OfficeUi(), nullptr) << "let go as the office ends";

    // The UI taken down under a running office leaves it none; one begun without a UI has none, and no room of it is
    // ready for a career.
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Start));
    // The office is still running here, so the null that follows comes from the UI going and not
    // from the office's own stop.
    ui::StopGameUi();
    EXPECT_EQ(OfficeUi(), nullptr);
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Stop));
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Start));
    EXPECT_EQ(OfficeUi(), nullptr);
    EXPECT_FALSE(OfficeRoomsReady());
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OffField, ModulePhase::Stop));
}

}  // namespace
}  // namespace shell
