// The office's widgets on the real runtime, root movie and starter franchise: the computer's buttons, the HUD bar's
// calls on its clip, the phone's card, the e-mail box over a real inbox, and the screen logic's condition tests and
// id containers. A probe object stands in for a widget's clip and records the script calls that reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/math/matrix_stack.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/job_offers.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/phases.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/tasks/task_state.h"
#include "franchise/season/team_control.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "match/control/side_control.h"
#include "match/flow/standalone/team_slots.h"
#include "match/setup/game_options.h"
#include "office/tasks/todo_tree.h"
#include "pending/match.h"
#include "pending/playbooks.h"
#include "render/figures/skivor_figures.h"
#include "render/scene/game_objects.h"
#include "shell/flow/career_start.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "ui/editor/skivor_options.h"
#include "ui/input/ui_input.h"
#include "ui/logic/condition_tests.h"
#include "ui/roster/roster_screen.h"
#include "ui/saves/jump_save_prompt.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/computer/calendar_week.h"
#include "ui/widgets/computer/email_box.h"
#include "ui/widgets/computer/job_offer_report.h"
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/match/team_select.h"
#include "ui/widgets/menus/small_widgets.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"
#include "ui/widgets/office/office_widget_natives.h"
#include "ui/widgets/office/qai_popups.h"
#include "ui/widgets/office/scroll_item_box.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

/// The fields of an answer that the runtime printed with commas between them.
std::vector<std::string> Fields(const std::string& answer);

// The rows agree with operators numbered 1 equal, 2 not equal, 3 greater, 4 greater or equal, 5
// less and 6 less or equal. The numbers 0 and 7 stand just outside that range and fail even where
// both operands are 3, so an unknown operator reads as a condition not met and not as an error.
TEST(ScreenConditions, ComparisonsAreUnsignedAndUnknownOperatorsFail)
{
    // The second operand and the result stand on either side of the operator as in a written
    // comparison: {4, 3, 3, true} reads 4 > 3. The boundary rows with two equal operands part the
    // strict operators from those that also accept equality.
    const struct {
        uint32_t a;
        int32_t op;
        uint32_t b;
        bool holds;
    } cases[] = {
        {3, 1, 3, true},  {3, 2, 3, false},          {4, 3, 3, true},  {3, 4, 3, true},
        {2, 5, 3, true},  {3, 6, 3, true},           {4, 6, 3, false}, {3, 7, 3, false},
        {3, 0, 3, false}, {0xFFFFFFFFu, 3, 5, true},  // -1 read unsigned is the largest
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ConditionCompare(c.a, c.op, c.b), c.holds) << c.a << " op " << c.op << " " << c.b;
}

// An empty fixture: it adds nothing to GameDatabasesTest but a suite name of its own. The setting
// test needs stored settings and therefore that fixture's set-up, while the plain ScreenConditions
// tests compare bare numbers and run without it.
class ScreenSettingConditions : public test::GameDatabasesTest {};

TEST_F(ScreenSettingConditions, ASettingIsComparedAsStoredAndReadNoHigherThanFifty)
{
    // The operator is passed as a plain integer, the form that a screen's data holds, so the
    // enumerator is cast once here and used for both settings.
    constexpr int32_t kEqual = static_cast<int32_t>(ui::ConditionOp::Equal);
    ASSERT_EQ(franchise::SetGameSetting(franchise::Setting::QuarterLength, 7), franchise::DbResult::Ok);
    EXPECT_TRUE(ui::ConditionSetting(static_cast<int32_t>(franchise::Setting::QuarterLength), kEqual, 7));
    EXPECT_FALSE(ui::ConditionSetting(static_cast<int32_t>(franchise::Setting::QuarterLength), kEqual, 8));
    // The volume lies above the cap and the quarter length below it, so the two settings cover
    // both ways: 7 is compared as 7, while the 80 written here is compared as 50, the smaller of
    // 80 and 50.
    ASSERT_EQ(franchise::SetGameSetting(franchise::Setting::MasterVolume, 80), franchise::DbResult::Ok);
    EXPECT_TRUE(ui::ConditionSetting(static_cast<int32_t>(franchise::Setting::MasterVolume), kEqual, 50));
}

// A yes-or-no condition keeps its operand one higher than the value that it is tested against: 0
// is matched by 1, and 1 by 2. Only the operators 1 and 2 have a meaning for these two tests, so
// the rows with operator 3 fail whatever their operands would say.
TEST(ScreenConditions, BooleanAndCodeTestsReadTheirStoredForms)
{
    EXPECT_TRUE(ui::ConditionBoolean(0, 1, 1)) << "false is stored as 1";
    EXPECT_TRUE(ui::ConditionBoolean(1, 1, 2));
    // Value 1 is stored as 2, and 2 is not 1, so the "is not" operator holds. The next row would
    // hold by the same sum, 3 is not 1, but the value 2 is turned away before it is compared.
    EXPECT_TRUE(ui::ConditionBoolean(1, 2, 1));
    EXPECT_FALSE(ui::ConditionBoolean(2, 2, 1)) << "only 0 and 1 are yes-or-no values";
    EXPECT_FALSE(ui::ConditionBoolean(1, 3, 2));
    // A stored code is no fixed offset from its value: 16 matches 20, 19 matches 17 and 3 matches
    // 0. A change must therefore keep the pairs themselves, not a rule such as "value plus one"
    // that serves the yes-or-no test.
    EXPECT_TRUE(ui::ConditionCode(20, 1, 16));
    EXPECT_TRUE(ui::ConditionCode(17, 1, 19));
    EXPECT_TRUE(ui::ConditionCode(0, 1, 3));
    // Code 3 stands for value 0, as the line above shows, so value 5 is something else and the "is
    // not" operator holds.
    EXPECT_TRUE(ui::ConditionCode(5, 2, 3));
    EXPECT_FALSE(ui::ConditionCode(0, 1, 2)) << "codes below 3 stand for nothing";
    EXPECT_FALSE(ui::ConditionCode(0, 1, 20));
    EXPECT_FALSE(ui::ConditionCode(20, 3, 16)) << "codes know only is and is not";
}

// The ids pushed are 10, 20 and so on up to 200, each telling its own place in the row. After one
// pop every id has moved one place towards the front, which is what the calls of Front and Item
// check.
TEST(IdContainers, AQueuePopsInOrderAndAnswersZeroWhenEmpty)
{
    ui::IdQueue20 queue;
    // Popping an empty queue answers 0 and leaves the count at 0 instead of taking it below. Since
    // 0 is also a possible number, a caller that must tell "empty" from "an id" asks Empty or
    // Count first.
    EXPECT_EQ(queue.Pop(), 0);
    EXPECT_EQ(queue.Count(), 0);
    for (int32_t id = 1; id <= ui::IdQueue20::kCapacity; ++id)
        EXPECT_TRUE(queue.Push(id * 10));
    EXPECT_TRUE(queue.Full());
    // A full queue refuses the new id and keeps what it holds: the oldest id, 10, still comes out
    // next, so nothing is pushed out to make room for the 7.
    EXPECT_FALSE(queue.Push(7));
    EXPECT_EQ(queue.Pop(), 10);
    EXPECT_EQ(queue.Front(), 20);
    // Item counts from the front. Twenty ids went in and one came out, so the nineteen left sit at
    // 0 to 18 and the last one pushed, 200, is at 18.
    EXPECT_EQ(queue.Item(18), 200);
    EXPECT_EQ(queue.Item(19), 0) << "the place the last id left is empty";
    // The two ways to empty the queue differ in the flag: ClearAndFlag raises it while it drops
    // the ids, and ClearAll lowers it again. Swapping one for the other would leave the ids right
    // and the flag wrong.
    queue.ClearAndFlag();
    EXPECT_TRUE(queue.Empty());
    EXPECT_TRUE(queue.Flag());
    queue.ClearAll();
    EXPECT_FALSE(queue.Flag());
}

// Add answers whether the id is in the set afterwards, not whether it was put there by this call.
// The membership test must come before the test for room, or the repeated 5 would be refused by a
// full set. The count stays at the capacity, so the repeat takes no second place.
TEST(IdContainers, AFullSetStillKnowsItsOwnIds)
{
    ui::IdSet20 set;
    for (int32_t id = 0; id < ui::IdSet20::kCapacity; ++id)
        EXPECT_TRUE(set.Add(id));
    EXPECT_TRUE(set.Add(5)) << "already there";
    EXPECT_FALSE(set.Add(99));
    EXPECT_EQ(set.Count(), ui::IdSet20::kCapacity);
}

/// A registered object that takes the place of a widget's clip and records each script call on it.
class ClipProbe final : public kiv::KivExtensionObject {
public:
    // Static, because the runtime calls Record as a plain function without an object. The list
    // therefore outlives each test: SetUp empties it, and a test that has made calls of no
    // interest empties it again before the step that it checks.
    static inline std::vector<std::vector<std::string>> calls;
    // The name under which the probe is registered is also the path on which tests spawn a widget.
    // A widget spawned on this path sends its script calls to the probe, while one spawned on any
    // other path leaves no record here.
    static constexpr const char* kName = "OfficeProbe";
    kiv::QvStringC ClassName() const override { return kName; }
    // Every listed function is bound to the same recorder, so a record holds a call's arguments
    // but not the function's name. Tests tell the calls apart by their order, their number of
    // arguments or their contents. A clip function that a new test wants to see recorded has to be
    // added to this list.
    void RegisterNatives() override
    {
        for (const char* function :
             {"UpdateSelection", "ShowHUDHelp", "UpdateContextSensitiveHelp", "UpdateDate", "UpdateHUDIcon",
              "UpdateTaskDetails", "UpdateClock", "UpdateProgressDisplay", "OnRefresh", "HandleGenPopResult",
              "HideMenu", "VisFlash", "UpdateTutorialText", "P1SelectCPUTeam", "OnReEnableInput", "OnBeginProcessing",
              "RefreshOptions", "OnEndProcessing"})
            Set(function, kiv::KivExtObject::CreateNewKivFunction(Record));
    }

private:
    // Turns the arguments of the call in progress into texts, in order, and adds them as one
    // record. Numbers and flags arrive as their printed form, so a test compares with "1" and not
    // with 1, and a call without arguments still adds an empty record that can be counted.
    static kiv::KivValue* Record(kiv::KivValue*, int32_t count)
    {
        std::vector<std::string> call;
        for (int32_t i = 0; i < count; ++i) {
            kiv::KivValue* parameter = kiv::KivExtObject::GetParam(i);
            // An argument that is not there is written as the word "undefined" so that it keeps
            // its place in the record. Skipping it would move the later arguments down and make
            // the call look shorter than it was.
            if (parameter == nullptr) {
                call.emplace_back("undefined");
                continue;
            }
            std::array<char, 256> text{};
            const size_t length = parameter->ToCString(text);
            // The text is built from the length that the conversion returns and not up to a
            // terminator. A single argument can be recorded up to the buffer's 256 characters.
            call.emplace_back(text.data(), length);
        }
        calls.push_back(call);
        // The caller always gets undefined, so a widget under test can learn nothing from its
        // clip's answer. What it does next rests on its own state alone.
        return kiv::KivExtObject::GetUndefinedValue();
    }
};

// The base of most tests in this file. It stacks the game's UI on the franchise fixture and
// registers the probe, and it offers short calls for the natives, widgets, texts and mails. A
// derived fixture calls this SetUp first and this TearDown last.
class OfficeWidgets : public test::FranchiseTest {
protected:
    // The order matters: the franchise's databases stand before the UI starts, and the UI runs
    // before a text table is loaded or the probe is registered with its runtime. Each assertion
    // ends the set-up at the first part that fails.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi()) << "the content build writes the root movie";
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), franchise::DbResult::Ok);
        // The user's own office, with the objects that an ordinary task leaves him.
        franchise::SetInteractionMask(franchise::kUsualObjects);
        probe_ = new ClipProbe();
        // The fixture takes a reference of its own, which TearDown gives back after it has
        // unregistered the probe. The object thus stays alive for as long as probe_ is used,
        // whatever the runtime does with its own hold on it.
        probe_->AddRef();
        kiv::KivExtObjectRegister(probe_);
        // The record list is shared by all tests of the program, so what the last one left has to
        // go before this one counts its calls.
        ClipProbe::calls.clear();
    }
    // Undoes SetUp backwards: first a popup that the test left behind, then the probe, then the UI
    // runtime, its text table and last the franchise. The probe must go while the runtime still
    // runs, since unregistering is a call into it.
    void TearDown() override
    {
        ui::GenPopCancelRequest();
        kiv::KivExtObjectUnregister(probe_);
        probe_->Release();
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    /// The user's team in the league, its season started on a new calendar, and the office's to-do lists made: the
    /// day of a task in the office.
    static void StartTheUsersSeason()
    {
        // The structure comes first because LeagueTeamIdAt reads the team from it. The user then
        // gets that team before the season starts, and the calendar is laid before the office's
        // lists are made.
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        // HandTheUserTheTeam makes assertions of its own, and a failed one returns only from that
        // function. The wrapper turns such a failure into the end of this function too. Callers
        // wrap this function in the same way for the same reason.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
        ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
        office::OfficeTodoCreate();
    }
    // Takes down what StartTheUsersSeason put up, the office's lists first and the league
    // structure last. The season manager is shared by the whole program, so it is reset after its
    // shutdown, and the remembered user is forgotten so that the next test reads him from its own
    // tables.
    static void EndTheUsersSeason()
    {
        office::OfficeTodoDestroy();
        EXPECT_EQ(franchise::Season().Shutdown(), tdb::DbResult::Ok);
        franchise::Season().Reset();
        franchise::FranUserSkivorReset();
        franchise::LeagueStructureFree();
    }
    // Calls a native by its object and name and returns its answer as text. Several values come
    // back in one text with commas between them, and a refused call reads "undefined". The
    // arguments serve this one call, so they are made anew each time. The check inside only proves
    // that the call could be made, and the test judges the answer.
    static std::string Call(const char* object, const char* native, std::vector<kiv::KivValue*> arguments = {})
    {
        std::array<char, 2048> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, object, arguments));
        return answer.data();
    }
    // Each use makes a fresh runtime value. Keeping one in a variable to pass it to two calls
    // would hand over a value that the runtime has let go of after the first.
    static kiv::KivValue* Text(const char* text) { return kiv::KivNewString(text); }
    static kiv::KivValue* Int(int32_t value) { return kiv::KivNewInteger(value); }
    // The class given here also names the object on which the widget's natives are called:
    // "SkvUI", the class, and "_GS". A widget of class SkivorSlider is thus served by
    // SkvUISkivorSlider_GS. The path tells one widget of a class from another and is the first
    // argument of most natives.
    static void Spawn(const char* path, const char* klass, const char* kind)
    {
        (void)Call("ScreenFactory", "SpawnComponent", {Text(path), Text("SkvUI"), Text(klass), Text(kind)});
    }
    static void Kill(const char* path, const char* klass)
    {
        (void)Call("ScreenFactory", "KillComponent", {Text(path), Text("SkvUI"), Text(klass)});
    }
    static std::string Ui(const char* id) { return franchise::LookupUiText(id); }
    // Puts one mail straight into the table. A higher slot is a newer mail, and a read value of 0
    // leaves it unread, which is what the e-mail and HUD tests rest on. The other columns get
    // fixed values, so mails differ only in slot, type and read mark.
    void PostMail(int32_t slot, int32_t read, int32_t type = 1)
    {
        ASSERT_EQ(tdb::DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = 5, EMEX = 0, EMP1 = 0, EMRS = ?"_q, slot,
                              type, read),
                  tdb::DbResult::Ok);
    }
    ClipProbe* probe_ = nullptr;
};

// The bar's progress line holds 15 characters; each text that it may show fits whole, or the bar shows it cut.
TEST_F(OfficeWidgets, EveryTextOfTheBarsProgressLineFitsIt)
{
    constexpr size_t kProgressLine = 15;
    // Simulating, the results of a run ahead, a task in progress and a task that waits for the user's word.
    for (const char* id : {"01SL", "HD74", "HD76", "PL07"}) {
        // An empty text would pass the length check below, so its presence is checked first. Both
        // are expectations, so one run reports every id that fails.
        EXPECT_FALSE(Ui(id).empty()) << id;
        EXPECT_LE(Ui(id).size(), kProgressLine) << id << ": " << Ui(id);
    }
}

// The slider works with two stores. A move changes the franchise's setting straight away, while
// the match option, from which the slider's own data is read, changes only through
// SaveAudioSettings. The test moves the slider and checks each store in turn to keep the two
// apart.
TEST_F(OfficeWidgets, AVolumeSliderIsHeardAtOnceAndKeptInTheOptionsOnlyWhenSaved)
{
    constexpr int32_t kAmbienceOption = 80;
    // A start of 95 lies close enough to the top for one step of 10 to pass it, so the same call
    // shows both the change and the limit.
    match::OptgSet(kAmbienceOption, 95);
    Spawn("slider", "SkivorSlider", "Default");
    const auto data = [](int32_t slider) {
        return Call("SkvUISkivorSlider_GS", "GetSliderData", {Text("slider"), Int(slider)});
    };
    // The answer is the label, the lowest and highest value, and the value now. The slider's range
    // of 0 to 99 therefore comes from the native and need not be known to the movie.
    EXPECT_EQ(data(0), Ui("TG26") + ",0,99,95");
    // The step is added to the level now heard and then held in the range: 95 + 10 = 105 gives 99.
    // The answer is the new level.
    EXPECT_EQ(Call("SkvUISkivorSlider_GS", "AudioSliderChanged", {Text("slider"), Int(0), Int(10)}), "99");
    EXPECT_EQ(franchise::GetGameSetting(static_cast<franchise::Setting>(188)), 99) << "the setting changes at once";
    EXPECT_EQ(data(0), Ui("TG26") + ",0,99,95") << "the option waits for the save";
    // Counts from the 99 of the last move and not from the stored 95, and stops at the lower end:
    // 99 - 105 = -6 gives 0.
    EXPECT_EQ(Call("SkvUISkivorSlider_GS", "AudioSliderChanged", {Text("slider"), Int(0), Int(-105)}), "0");
    EXPECT_EQ(Call("SkvUISkivorSlider_GS", "AudioSliderChanged", {Text("slider"), Int(6), Int(1)}), "0");
    EXPECT_EQ(data(6), ",0,99,0") << "a slider past the six";
    (void)Call("SkvUISkivorSlider_GS", "SaveAudioSettings", {Text("slider")});
    // Only now does the option take the level that was last heard, 0. Together with the earlier
    // reading of 95 this proves that the two moves in between never reached the option.
    EXPECT_EQ(match::OptgGet(kAmbienceOption), 0);
    EXPECT_EQ(data(0), Ui("TG26") + ",0,99,0");
    Kill("slider", "SkivorSlider");
}

// CreditsNextLine hands out one line for each call and moves the position that the caller holds.
// The roll of three lines here makes one round of 3 + 51 = 54 calls, so the 55th call gives the
// title again and leaves the position at 1.
TEST(CreditsRoll, TheRollIsFollowedByFiftyOneEmptyLinesAndThenComesRound)
{
    constexpr int32_t kEmptyAfterRoll = 51;
    const std::vector<ui::CreditsLine> roll{{2, "TITLE"}, {0, ""}, {1, "BODY"}};
    int32_t position = -4;  // a position before the roll starts it
    std::vector<ui::CreditsLine> lines;
    // One call more than a whole round, so that the last line collected is the first of the next
    // round.
    for (int32_t i = 0; i < 3 + kEmptyAfterRoll + 1; ++i)
        lines.push_back(ui::CreditsNextLine(roll, position));
    EXPECT_EQ(lines[0].text, "TITLE");
    EXPECT_EQ(lines[2].style, 1);
    // Style and text are both checked: an empty line within the roll, such as the second one here,
    // also has style 0, and only the unbroken row of them marks the gap.
    for (size_t i = 3; i < 3 + kEmptyAfterRoll; ++i)
        EXPECT_TRUE(lines[i].style == 0 && lines[i].text.empty()) << i;
    EXPECT_EQ(lines.back().text, "TITLE") << "the roll comes round";
    EXPECT_EQ(position, 1);

    // With no lines at all the gap is the whole round, so 51 calls bring the position back to 0.
    // The function must not read from the empty roll on the way.
    int32_t none = 0;
    for (int32_t i = 0; i < kEmptyAfterRoll; ++i)
        EXPECT_EQ(ui::CreditsNextLine({}, none).style, 0);
    EXPECT_EQ(none, 0) << "an empty roll comes round too";
}

TEST_F(OfficeWidgets, TheCreditsWidgetRollsTheContentsLinesWhileItHoldsTheirTable)
{
    // The table must be absent before the widget is spawned. Otherwise its presence afterwards
    // would not show that the widget loaded it.
    ASSERT_FALSE(tdb::DbTableExists("CRDT"_cc));
    Spawn("credits", "SkivorCredits", "");
    ASSERT_TRUE(tdb::DbTableExists("CRDT"_cc)) << "the roll's table while the widget lives";
    std::vector<std::string> lines;
    // The 200 calls are more than one round of the content's roll, which the search for the second
    // heading below needs. Each answer holds the style and the text of a line, with a comma
    // between them.
    for (int32_t i = 0; i < 200; ++i)
        lines.push_back(Call("SkvUISkivorCredits_GS", "RetrieveNextLine", {Text("credits")}));
    EXPECT_EQ(lines.front(), "2,STRANDEL") << "the roll opens with the title as a heading";
    const auto heading = std::ranges::find(lines, "2,PROGRAMMING");
    ASSERT_NE(heading, lines.end());
    EXPECT_TRUE(heading[1].starts_with("1,")) << "a name follows its role";
    // The search starts at the second line because the first would find itself. The next line
    // equal to the opening one marks where the roll begins again.
    const auto round = std::find(lines.begin() + 1, lines.end(), lines.front());
    ASSERT_NE(round, lines.end()) << "the roll comes round";
    // Guards the look back below. With the round at least 52 lines in, round[-52] still lies
    // inside the collected lines.
    ASSERT_GT(round - lines.begin(), 51);
    // The 51 lines before the new round are the gap, so the line before those is the last of the
    // roll and must not be empty itself. Otherwise the gap would be longer than 51.
    EXPECT_NE(round[-52], "0,") << "the roll's last line";
    EXPECT_EQ(std::count(round - 51, round, "0,"), 51) << "the empty lines after the roll";
    Kill("credits", "SkivorCredits");
    EXPECT_FALSE(tdb::DbTableExists("CRDT"_cc)) << "the table goes with the widget";
}

// The viewer keeps no topic of its own. It shows what the shared help browser has selected and
// looks at each frame whether the texts were changed, so the test drives the browser and the frame
// list and watches the clip.
TEST_F(OfficeWidgets, TheTutorialViewerShowsTheHelpBrowsersTopicAndStepsItBack)
{
    constexpr const char* kViewer = "SkvUISkivorTutorialViewer_GS";
    ASSERT_TRUE(ui::HelpBrowserReset());
    // The first selection only opens a group of topics. The viewer is spawned while the browser
    // stands there, so that the second selection, of a topic, happens before its eyes.
    ui::HelpSelectChild(0);
    Spawn(ClipProbe::kName, "SkivorTutorialViewer", "");
    // Selecting the group may have marked the texts as changed. Clearing the mark makes the first
    // frame quiet, so the later call can only come from the topic.
    ui::TutorialSetTextChanged(0);
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_TRUE(ClipProbe::calls.empty()) << "no new texts, no call";

    ui::HelpSelectChild(0);  // the group's first topic
    ui::UiFrameListenerList::UpdateAll();
    // A second frame without a new selection: the change mark is used up by the first frame, so
    // the clip is called once and not at every frame.
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_EQ(ClipProbe::calls, (std::vector<std::vector<std::string>>{{"undefined"}}))
        << "the clip hears of the new texts once";
    std::string data = Call(kViewer, "RetrieveTutorialData");
    EXPECT_TRUE(data.starts_with(Ui("CR36") + ",")) << data;
    // The last item tells whether a topic is shown and the one before it is the topic's value.
    // After the first step back only the flag is checked, since the data then describe no topic.
    EXPECT_TRUE(data.ends_with(",0,true")) << "the topic's value, and that a topic is shown";

    (void)Call(kViewer, "OnBackButton");
    EXPECT_TRUE(Call(kViewer, "RetrieveTutorialData").ends_with(",false"));
    // Back works in two steps. The first press closes the topic and leaves the browser among the
    // 16 children of its group, and the second climbs to the top level with its 9.
    EXPECT_EQ(ui::HelpBrowserChildCount(), 16) << "the topic closes in its group";
    (void)Call(kViewer, "OnBackButton");
    EXPECT_EQ(ui::HelpBrowserChildCount(), 9) << "then the browser goes up";
    Kill(ClipProbe::kName, "SkivorTutorialViewer");
    // The probe's list is emptied after the viewer's end, and then a selection and a frame follow
    // that would have made a living viewer call its clip.
    ClipProbe::calls.clear();
    ui::HelpSelectChild(1);
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_TRUE(ClipProbe::calls.empty()) << "the viewer has gone from the frame list";
}

// OnInit turns a toggle's name into its label, the index of the present choice and the choices'
// texts. OnShutdown takes the text of the choice on show and stores the value that belongs to it.
// The movie therefore handles texts only, and the stored values stay on this side.
TEST_F(OfficeWidgets, ATogglesChoiceComesFromItsSettingAndGoesBackByItsText)
{
    Spawn("toggle", "SkivorToggle", "Default");
    const auto init = [](const char* name) {
        return Call("SkvUISkivorToggle_GS", "OnInit", {Text("toggle"), Text(name)});
    };
    const auto shut = [](const char* name, const std::string& text) {
        (void)Call("SkvUISkivorToggle_GS", "OnShutdown", {Text("toggle"), Text(name), Text(text.c_str())});
    };
    // This value is one that the toggle menu can store, as the next test shows, but that this
    // toggle does not list. The answer must then fall back to an index inside its list, here 0.
    match::OptgSet(15, 19);
    const std::string cameras =
        Ui("TG06") + "," + Ui("TG07") + "," + Ui("TG08") + "," + Ui("TG09") + "," + Ui("TG10") + "," + Ui("TG01");
    EXPECT_EQ(init("Default Stadium Camera"), Ui("TG05") + ",0," + cameras) << "19 is only the menu's";
    // The stored 3 comes back as index 2, so a stored value and its place in the list are not the
    // same number and must be translated in both directions.
    match::OptgSet(14, 3);
    EXPECT_EQ(init("Field Lines Of The Pitch"),
              Ui("TG17") + ",2," + Ui("TG18") + "," + Ui("TG19") + "," + Ui("TG11") + "," + Ui("GN02"))
        << "the name is compared as a prefix";
    // A name that matches no toggle is refused with undefined and gets no empty list.
    EXPECT_EQ(init("Salary"), "undefined");

    shut("Default Practice Camera", Ui("TG09"));
    // One choice is written to two places, the match option 16 and the franchise's setting 187.
    // Both are checked because a change that updates only one of them would let the two drift
    // apart.
    EXPECT_EQ(match::OptgGet(16), 1);
    EXPECT_EQ(franchise::GetGameSetting(static_cast<franchise::Setting>(187)), 1);
    shut("Field Lines", "NO SUCH CHOICE");
    EXPECT_EQ(match::OptgGet(14), 3) << "a text that is no choice stores nothing";

    int32_t user = -1;
    {
        // The scan lives in a block of its own, so it is closed before the same table is updated
        // below.
        tdb::DbScan heads("select CCID into ? from SKVR where TGID < 32 and COPS = 0"_q, &user);
        ASSERT_TRUE(heads.Next());
    }
    // Exactly one row of SKVR may carry the user's mark, so all of them are cleared before one is
    // set. The remembered user is then reset, since the lookup would otherwise go on answering
    // from before the change.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    shut("Default Away Uniform", Ui("VO03"));
    int32_t away = -1;
    ASSERT_EQ(tdb::DbExec("select TUAW into ? from TEAM where TGID = ?"_q, &away, franchise::FranUserTeamId()),
              tdb::DbResult::Ok);
    // The uniform toggles store in the user's team row and not in an option, which is why this
    // part needs a user with a team. The text VO03 gives 0, and VO04 gives 1 when it is read back
    // below.
    EXPECT_EQ(away, 0);
    EXPECT_EQ(init("Default Away Uniform"), Ui("VO02") + ",0," + Ui("VO03") + "," + Ui("VO04"));
    shut("Default Away Uniform", Ui("VO04"));
    EXPECT_EQ(init("Default Away Uniform"), Ui("VO02") + ",1," + Ui("VO03") + "," + Ui("VO04"));
    franchise::FranUserSkivorReset();
    Kill("toggle", "SkivorToggle");
}

// Unlike the plain toggles, this widget holds several menus and works on the one selected last.
// SetSelectedMenu must come before the calls that count, describe or set toggles, since those take
// a toggle's number only.
TEST_F(OfficeWidgets, TheToggleMenuShowsItsMenusAndStoresAChoiceAtOnce)
{
    using namespace core::literals;
    // Both options start with values that no choice stands for, so that the fallbacks can be seen:
    // the camera then reads as index 1 and the field lines as index 0.
    match::OptgSet(15, 99);
    match::OptgSet(14, 77);
    Spawn("video", "SkivorToggleMenu", "OptionsVideo");
    Spawn("plain", "SkivorToggleMenu", "Default");
    // Puts the widget's path in front of the arguments, so that the calls below give only what
    // follows it.
    const auto call = [](const char* native, std::vector<kiv::KivValue*> more = {}) {
        more.insert(more.begin(), Text("video"));
        return Call("SkvUISkivorToggleMenu_GS", native, more);
    };
    EXPECT_EQ(Call("SkvUISkivorToggleMenu_GS", "RetrieveMenuCount", {Text("plain")}), "0") << "no menu for Default";
    EXPECT_EQ(call("RetrieveMenuCount"), "2") << "outside a match the detail menu follows";
    EXPECT_EQ(call("RetrieveMenuName", {Int(0)}), Ui("VO10"));
    EXPECT_EQ(call("RetrieveMenuName", {Int(1)}), "DETAIL SETTINGS");

    (void)call("SetSelectedMenu", {Int(0)});
    EXPECT_EQ(call("RetrieveToggleCount"), "5");
    // The four items are the label, the number of choices, the index chosen and a flag. The camera
    // has seven choices here, one more than the six of the plain toggle, and the seventh, index 6,
    // is the one that stores 19.
    EXPECT_EQ(call("RetrieveToggleInfo", {Int(0)}), Ui("TG05") + ",7,1,true")
        << "an unknown camera reads as the second";
    EXPECT_EQ(call("RetrieveToggleInfo", {Int(2)}), Ui("TG17") + ",4,0,true") << "unknown field lines keep the first";
    EXPECT_EQ(call("RetrieveOptionText", {Int(0), Int(6)}), Ui("TG27"));
    (void)call("SetToggleOption", {Int(0), Int(6)});
    // The choice goes to the option and the setting in the same call, without a separate save as
    // the sliders need. Index 6 becomes the value 19, the one that the plain toggle does not know.
    EXPECT_EQ(match::OptgGet(15), 19);
    EXPECT_EQ(franchise::GetGameSetting(static_cast<franchise::Setting>(52)), 19);
    EXPECT_EQ(call("RetrieveToggleInfo", {Int(0)}), Ui("TG05") + ",7,6,true");

    (void)call("SetSelectedMenu", {Int(1)});
    EXPECT_EQ(call("RetrieveToggleCount"), "8");
    constexpr int32_t kFieldDetail = 5;  // after the resolution, OLGT, OIGE, OPLR and OHLM
    franchise::OptionDescriptor field;
    ASSERT_EQ(franchise::OptionDescriptorRead("OFDE"_cc, field), franchise::DbResult::Ok);
    // The toggle is to be moved from choice 0 to choice 1, so the option must have at least two.
    ASSERT_GT(field.choiceCount, 1);
    // The label is cut to 31 characters in the answer, and the expected text is cut in the same
    // way so that the test holds for a longer label too.
    EXPECT_EQ(call("RetrieveToggleInfo", {Int(kFieldDetail)}),
              field.label.substr(0, 31) + "," + std::to_string(field.choiceCount) + ",0,true");
    (void)call("SetToggleOption", {Int(kFieldDetail), Int(1)});
    // What is stored is the value that the option's description gives for choice 1, and not the
    // number 1 itself. It is read back from the option's own table.
    EXPECT_EQ(franchise::SettingsReadInt(field.table, "OFDE"_cc), franchise::OptionValueFromChoice(field, 1));
    EXPECT_EQ(call("RetrieveOptionText", {Int(kFieldDetail), Int(1)}), franchise::OptionValueText(field, 1));
    Kill("video", "SkivorToggleMenu");
    Kill("plain", "SkivorToggleMenu");
}

// OnInit answers whether the button is enabled, whether work waits behind it, and its caption.
// OnSelect answers a code that the widgets keep between them: a button without a code leaves the
// last one standing. The order of the selections below is therefore part of the test.
TEST_F(OfficeWidgets, ComputerButtonsAnswerTheirStateAndKeepThePreviousCode)
{
    Spawn("gm", "ComputerButton", "gm");
    Spawn("playerroster", "ComputerButton", "playerroster");
    Spawn("playdesign", "ComputerButton", "playdesign");
    Spawn("calendar", "ComputerButton", "calendar");
    Spawn("exit", "ComputerButton", "exit");
    // One letter short of "playdesign". A kind that matches nothing still spawns, but its natives
    // answer undefined.
    Spawn("typo", "ComputerButton", "playdesig");

    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnInit", {Text("gm"), Text("gm")}), "true,false," + Ui("CD02"));
    // OnInit of the general manager's button has a side effect on the roster screen's way out. The
    // value changes again when the player roster's button is selected below.
    EXPECT_EQ(ui::RosterExitState(), 3) << "the general manager's button leaves the roster to itself";
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnInit", {Text("playdesign"), Text("x")}), "false,false," + Ui("CD11"))
        << "the play designer is offered only when something waits there";
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnInit", {Text("gm")}), "undefined") << "the name is required";
    // Bit 10 of the mask belongs to the object behind this button. Clearing that one bit must
    // disable the button but leave its caption, and the mask is put back before the next check.
    franchise::SetInteractionMask(franchise::kUsualObjects & ~(1u << 10));
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnInit", {Text("gm"), Text("gm")}), "false,false," + Ui("CD02"))
        << "a task that takes the general manager's object away disables his button";
    franchise::SetInteractionMask(franchise::kUsualObjects);
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnInit", {Text("typo"), Text("x")}), "undefined");

    // The first selection sets the code to 2. The roster's button answers 2 as well, but only
    // because nothing replaced it, while the calendar's button brings its own code, 0.
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnSelect", {Text("gm")}), "2");
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnSelect", {Text("playerroster")}), "2") << "no code of its own";
    EXPECT_EQ(ui::RosterExitState(), 2);
    // The selection is remembered as a bit and not as an index: 1 shifted by 2 is the player
    // roster's button.
    EXPECT_EQ(ui::LastComputerSelection().button, 1u << 2);
    EXPECT_EQ(Call("SkvUIComputerButton_GS", "OnSelect", {Text("calendar")}), "0");

    (void)Call("SkvUIComputerButton_GS", "OnDisabledSelect", {Text("exit")});
    // Must be checked before the next call, which does raise a notice. A disabled selection of the
    // exit leaves no popup, so the user cannot be held on the computer by one.
    EXPECT_FALSE(ui::GenPopBusy()) << "the way out is never refused";
    (void)Call("SkvUIComputerButton_GS", "OnDisabledSelect", {Text("playdesign")});
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("CD13"));
    // The notice is dropped so that the next one is not read from a popup that was already there.
    ui::GenPopCancelRequest();
    (void)Call("SkvUIComputerButton_GS", "OnDisabledSelect", {Text("gm")});
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("42HP"));
}

// Work that a task leaves below a menu line's node (a contract list on the salary cap page, a scouting list on the
// player roster) marks that line, and only that line of the computer's own list.
TEST_F(OfficeWidgets, AComputerLineIsMarkedByTheWorkWaitingAnywhereBelowIt)
{
    // The office keeps one to-do tree for each place, and 1 is the computer's. The nodes in the
    // cases below are all numbers within this tree.
    constexpr int32_t kComputerTree = 1;
    const std::array<const char*, 7> kinds = {"calendar",  "playerroster", "posskivorroster", "depthchart",
                                              "salarycap", "injuryreport", "kglcom"};
    for (const char* kind : kinds)
        Spawn(kind, "ComputerButton", kind);
    // Collects the kinds whose button answers both enabled and marked, with blanks between them. A
    // case expects a single name, so a second marked line would show up in the text and fail it.
    // The kinds that no case expects are listed to prove that they stay unmarked.
    const auto markedLines = [&kinds] {
        std::string marked;
        for (const char* kind : kinds)
            if (Call("SkvUIComputerButton_GS", "OnInit", {Text(kind), Text(kind)}).starts_with("true,true,"))
                marked += (marked.empty() ? "" : " ") + std::string(kind);
        return marked;
    };
    struct Case {
        int32_t node;
        const char* what;
        std::string marked;
    };
    // Several nodes lead to one line: 21, 22 and 23 all mark the salary cap, and 10 and 11 the
    // player roster. A new node below a line needs a row here to prove that its mark reaches the
    // line.
    const Case cases[] = {
        {21, "players to re-sign", "salarycap"},       {22, "free agents to sign", "salarycap"},
        {23, "draft picks to sign", "salarycap"},      {11, "players to scout", "playerroster"},
        {10, "progression to review", "playerroster"}, {8, "staff to manage", "posskivorroster"},
        {15, "a schedule to set", "calendar"},         {16, "a roster to review", "depthchart"},
    };
    office::OfficeTodoCreate();
    EXPECT_EQ(markedLines(), "") << "nothing waits";
    for (const Case& c : cases) {
        // One item is added and the same one removed within each case, so the next case starts
        // from a tree without work. Left standing, it would add its line to the next text.
        ASSERT_TRUE(office::OfficeTodo()->Add(kComputerTree, c.node, 1));
        EXPECT_EQ(markedLines(), c.marked) << c.what;
        ASSERT_TRUE(office::OfficeTodo()->Remove(kComputerTree, c.node, 1));
    }
    EXPECT_EQ(markedLines(), "") << "work that is done leaves no mark";
    office::OfficeTodoDestroy();
    for (const char* kind : kinds)
        Kill(kind, "ComputerButton");
}

// Selecting the button asks for a screen that replaces the computer at once, and the computer's
// movie then ends the button whose native is still running. The native must finish without
// touching the widget that has gone, and must still record the selection.
TEST_F(OfficeWidgets, AComputerButtonWhoseScreenReplacesTheComputerOutlivesItsOwnEnd)
{
    constexpr int32_t kComputerScreen = 17;
    constexpr int32_t kPlayerRosterScreen = 29;
    constexpr int32_t kLevel = 2;
    constexpr int32_t kMostFrames = 20;
    ui::ScreenLevelManager& manager = *ui::GetScreenLevelManager();
    // Runs frames until the level shows the wanted screen. Both conditions are needed: the level
    // can be shown with the old screen still on it, and the new screen can be set before it is
    // shown. The limit on frames turns a screen that never comes into a failed assertion and not
    // an endless loop.
    const auto framesUntil = [&](int32_t screen) {
        for (int32_t frame = 0; frame < kMostFrames; ++frame) {
            if (manager.StateOf(kLevel) == ui::LevelState::Shown &&
                manager.LevelScreen(kLevel) == ui::ScreenTableEntry(screen))
                return true;
            ui::GameUiFrame();
        }
        return false;
    };
    ASSERT_TRUE(manager.RequestScreen(kComputerScreen, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(framesUntil(kComputerScreen));
    // The computer's movie spawns its third button, the player roster's, on its clip b2.
    const char* rosterButton = "_level0.OVERLAY_2.b2";
    // A shown screen is not yet a running one: the movie spawns its buttons on its own timeline,
    // some frames after the level counts as shown.
    for (int32_t frame = 0;
         frame < kMostFrames && !ui::WidgetInstanceController(ui::WidgetClass::ComputerButton, rosterButton); ++frame)
        ui::GameUiFrame();
    ASSERT_NE(ui::WidgetInstanceController(ui::WidgetClass::ComputerButton, rosterButton), nullptr);
    // The roster's request closes the computer's screen at once, and its movie ends the button being served.
    (void)Call("SkvUIComputerButton_GS", "OnSelect", {Text(rosterButton)});
    // Right after the call and without another frame the button is gone, which proves that its end
    // came during the call itself.
    EXPECT_EQ(ui::WidgetInstanceController(ui::WidgetClass::ComputerButton, rosterButton), nullptr);
    EXPECT_EQ(ui::LastComputerSelection().button, 1u << 2);
    EXPECT_TRUE(framesUntil(kPlayerRosterScreen));
    EXPECT_TRUE(manager.CloseLevel(kLevel, nullptr));
}

// The HUD object exists exactly as long as a taskbar widget does, and everything that wants to
// reach the bar goes through CurrentOfficeHud. The clip gets plain texts, and a number given as a
// flag reaches it as one digit, such as 12 as "1".
TEST_F(OfficeWidgets, TheHudLivesWithItsTaskbarAndWritesItsFlagsAsOneDigit)
{
    EXPECT_EQ(ui::CurrentOfficeHud(), nullptr);
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    ui::OfficeHud* hud = ui::CurrentOfficeHud();
    ASSERT_NE(hud, nullptr);

    hud->UpdateSelection(ui::HudSelection::Tv, 12, 0);
    // An unnamed kind and a number past the named ones are both dropped before the clip is called,
    // so the record holds only the call for the television.
    hud->UpdateSelection(ui::HudSelection::Unnamed, 1, 1);
    hud->UpdateSelection(static_cast<ui::HudSelection>(11), 1, 1);
    ASSERT_EQ(ClipProbe::calls.size(), 1u) << "kinds without a name make no call";
    EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{"tv", "1", "0"}));

    ClipProbe::calls.clear();
    PostMail(0, 1);
    PostMail(1, 0);
    PostMail(2, 0);
    // Selecting nothing first sends the icons' counts and then the selection itself, five calls in
    // all. The order counts, because the last call decides what the bar shows as selected.
    hud->UpdateSelection(ui::HudSelection::None, 0, 1);
    ASSERT_EQ(ClipProbe::calls.size(), 5u) << "nothing under the cursor refreshes the four icons first";
    // A count is passed on as it is, so the two unread mails read "2", while the flag 12 above was
    // brought down to one digit. The mail that was posted as read is not counted.
    EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{"computer", "2", "2"})) << "the two unread mails";
    EXPECT_EQ(ClipProbe::calls[1][0], "phone");
    EXPECT_EQ(ClipProbe::calls[3][0], "talk");
    EXPECT_EQ(ClipProbe::calls[4], (std::vector<std::string>{"none", "0", "1"}));

    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
    EXPECT_EQ(ui::CurrentOfficeHud(), nullptr) << "between two taskbars every HUD call finds none";
}

// A notice raised while no bar exists is kept until OnInit of the next bar, shown once and then
// forgotten. Spawning the widget is not enough, so the test calls OnInit itself, and calls it
// twice to prove that the notice was used up.
TEST_F(OfficeWidgets, ANoticeWithoutABarWaitsForTheNextTaskbarToStart)
{
    ui::OfficeHudFlash(ui::HudNotice::AllGoalsAchieved);
    EXPECT_EQ(ui::OfficeHudPendingFlash(), ui::HudNotice::AllGoalsAchieved);
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    ClipProbe::calls.clear();
    // The bar's start also tells it the four icons' counts (three arguments) and its task line (one); the notices are
    // the calls of two, the notice's number and its text.
    const auto flashes = [] {
        std::vector<std::vector<std::string>> shown;
        for (const std::vector<std::string>& call : ClipProbe::calls)
            if (call.size() == 2)
                shown.push_back(call);
        return shown;
    };
    // The task line is recognised by a single argument and one of its two openings, since other
    // calls of one argument could be recorded too.
    const auto taskLines = [] {
        return std::ranges::count_if(ClipProbe::calls, [](const std::vector<std::string>& call) {
            return call.size() == 1 && (call[0].starts_with("TO DO: ") || call[0].starts_with("DONE: "));
        });
    };
    (void)Call("SkvUISkivorHUDTaskbar_GS", "OnInit");
    EXPECT_EQ(taskLines(), 1) << "a bar that comes up is told the task in hand";
    ASSERT_EQ(flashes().size(), 1u) << "the bar's start shows the notice that waited";
    EXPECT_EQ(flashes()[0], (std::vector<std::string>{"3", Ui("HF03")}));
    // The waiting notice is cleared by showing it. A notice that stayed set would flash again at
    // every new bar.
    EXPECT_EQ(ui::OfficeHudPendingFlash(), ui::HudNotice::None);
    (void)Call("SkvUISkivorHUDTaskbar_GS", "OnInit");
    EXPECT_EQ(flashes().size(), 1u) << "once only";

    ui::OfficeHudFlash(ui::HudNotice::SimulationComplete);
    ASSERT_EQ(flashes().size(), 2u);
    EXPECT_EQ(flashes()[1], (std::vector<std::string>{"4", Ui("HF06")})) << "a live bar flashes at once";
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// Covers the two ways in which the help text changes: an object under the cursor sets it, and the
// countdown takes it away. Both use the same call, whose first argument says whether the help is
// shown.
TEST_F(OfficeWidgets, TheContextHelpShowsItsTextsAndFoldsAwayWhenTheCountdownEnds)
{
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    ui::OfficeHud* hud = ui::CurrentOfficeHud();
    ASSERT_NE(hud, nullptr);
    ClipProbe::calls.clear();
    hud->UpdateContextHelp(4, true);
    // An object without help still makes a call, with empty texts. Without it the help of the
    // object before would stay on the bar.
    hud->UpdateContextHelp(23, true);
    ASSERT_EQ(ClipProbe::calls.size(), 2u);
    EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{"1", Ui("HD07"), Ui("HD08")})) << "the in-tray";
    EXPECT_EQ(ClipProbe::calls[1], (std::vector<std::string>{"1", "", ""})) << "an object without help";

    ClipProbe::calls.clear();
    // The countdown acts on the tick after it has reached 0: with 1 the first tick only counts
    // down, and the second folds the help away and sets the idle value. A further tick then finds
    // it idle and makes no call.
    ui::OfficeHudSetHelpCountdown(1);
    ui::OfficeHudHelpTick();
    EXPECT_TRUE(ClipProbe::calls.empty()) << "one frame left";
    ui::OfficeHudHelpTick();
    ASSERT_EQ(ClipProbe::calls.size(), 1u);
    EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{"0", "", ""}));
    EXPECT_EQ(ui::OfficeHudHelpCountdown(), ui::kHelpIdle);
    ui::OfficeHudHelpTick();
    EXPECT_EQ(ClipProbe::calls.size(), 1u) << "an idle countdown hides nothing";
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// Whether the help is expanded is the bar's own state, so the help key's release asks the bar that is up now.
TEST_F(OfficeWidgets, TheHelpIsExpandedOnlyWhileTheBarThatIsUpShowsItSo)
{
    EXPECT_FALSE(ui::OfficeHelpExpanded()) << "no bar";
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    ui::OfficeHud* hud = ui::CurrentOfficeHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(ui::OfficeHelpExpanded());
    // The answer follows the bar's last ShowHudHelp. With no bar it is false, so a caller need not
    // test for a bar before it asks.
    hud->ShowHudHelp(1);
    EXPECT_TRUE(ui::OfficeHelpExpanded());
    hud->ShowHudHelp(0);
    EXPECT_FALSE(ui::OfficeHelpExpanded());
    // Left expanded on purpose when the bar is killed, to prove that neither the time without a
    // bar nor the next bar takes over the old state.
    hud->ShowHudHelp(1);
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
    EXPECT_FALSE(ui::OfficeHelpExpanded()) << "the bar that had it expanded is gone";
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    EXPECT_FALSE(ui::OfficeHelpExpanded()) << "the next bar starts folded";
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// A flash needs an earlier place to compare with. After a reset the first call can only store the
// present one, and a second call with the same place has nothing to tell. Without this rule a
// freshly loaded career would announce a change that never happened.
TEST_F(OfficeWidgets, TheFirstLookAtTheUsersPlaceAmongSkivorsOnlyNotesIt)
{
    // Makes the skivor with id 0 the only user and drops the remembered one, so that the rank is
    // looked up for him. The assertion below makes sure that he has a place at all.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = 0"_q), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_GT(franchise::FranSkivorRankPosition(franchise::FranUserSkivorId()), 0) << "a ranked head skivor";
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    ClipProbe::calls.clear();
    // The noted place is kept outside the bar, so one left by an earlier test has to go. It is
    // reset again at the end for the tests that follow.
    ui::OfficeHudRankReset();
    ui::OfficeHudRankFlash();
    EXPECT_TRUE(ClipProbe::calls.empty()) << "the first look only notes the place";
    ui::OfficeHudRankFlash();
    EXPECT_TRUE(ClipProbe::calls.empty()) << "an unchanged place shows nothing";
    ui::OfficeHudRankReset();
    franchise::FranUserSkivorReset();
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// The kind comes with OnInit and not from the spawn, so one widget can be asked for several. The
// answer is a caption and a mark. A kind that is longer or shorter than a known name gets an empty
// caption, unlike the toggles, whose names are compared as prefixes.
TEST_F(OfficeWidgets, IconButtonsMatchTheirKindExactlyAndOnlyTheDepthChartCanBeMarked)
{
    Spawn("icon", "SkivorHUDIconButton", "any");
    EXPECT_EQ(Call("SkvUISkivorHUDIconButton_GS", "OnInit", {Text("icon"), Text("depthchart")}), "Depth Chart,false");
    EXPECT_EQ(Call("SkvUISkivorHUDIconButton_GS", "OnInit", {Text("icon"), Text("injuryreport")}),
              "Injury Report,false");
    EXPECT_EQ(Call("SkvUISkivorHUDIconButton_GS", "OnInit", {Text("icon"), Text("depthchartx")}), ",false");
    EXPECT_EQ(Call("SkvUISkivorHUDIconButton_GS", "OnInit", {Text("icon"), Text("depth")}), ",false");
}

TEST_F(OfficeWidgets, AConversationsTickerLineGoesToTheNewsOfTheSimulationScreen)
{
    // Stands in for the screens' hook and keeps each line with its kind. Only AddSimLine is
    // overridden, since the ticker must bring its text there and nowhere else.
    struct NewsRecorder final : franchise::ScreenHooks {
        void AddSimLine(franchise::SimLineKind kind, std::string_view text) override
        {
            lines.emplace_back(kind, std::string(text));
        }
        std::vector<std::pair<franchise::SimLineKind, std::string>> lines;
    } news;
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    // The recorder is a local object, so the old hook is kept and put back right after the call.
    // It must not stay bound when this function ends.
    franchise::ScreenHooks* const bound = std::exchange(hooks.screens, &news);
    // The heading is part of the expected lines, so whatever the line writer remembers of earlier
    // news is dropped first.
    franchise::ResetSimLines();
    // One ticker text makes two lines: a heading and the text itself below it.
    franchise::ConversationHostBound().Ticker(Ui("SL91"));
    hooks.screens = bound;
    const std::vector<std::pair<franchise::SimLineKind, std::string>> expected{
        {franchise::SimLineKind::Header, "LEAGUE NEWS"},
        {franchise::SimLineKind::Body, "THE STAFF WILL SIGN FREE AGENTS FROM NOW ON"}};
    EXPECT_EQ(news.lines, expected);
    // Every line that a reply puts on the ticker has its text.
    for (const char* id : {"02SL", "SL41", "SL49", "SL90", "SL91", "SL93"})
        EXPECT_NE(Ui(id), id);
}

TEST_F(OfficeWidgets, AConversationThatEndsTheUsersPickTakesTheBarsDraftPromptAway)
{
    // The prompt is kept with the office's to-do lists, so they must exist before it can be set or
    // read.
    office::OfficeTodoCreate();
    franchise::Office().FlashHint(franchise::HudHint::OnTheClock);
    ASSERT_EQ(office::OfficeTodoGetKind(), static_cast<int32_t>(franchise::HudHint::OnTheClock));
    // Kind 0 stands for no prompt. The conversation reaches the office through its host, and the
    // check of the kind before this call proves that the call is what removed it.
    franchise::ConversationHostBound().SetInteractionKind(0);
    EXPECT_EQ(office::OfficeTodoGetKind(), 0);
    office::OfficeTodoDestroy();
}

TEST_F(OfficeWidgets, AConversationsGoalNoticeFlashesItsOwnTextOnTheBar)
{
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    const struct {
        franchise::GoalNotice notice;
        const char* number;
        const char* text;
    } cases[] = {{franchise::GoalNotice::Gained, "1", "HF01"},
                 {franchise::GoalNotice::Lost, "2", "HF02"},
                 {franchise::GoalNotice::AllAchieved, "3", "HF03"}};
    // The same bar serves all three cases, and the record is emptied for each one. A notice that
    // flashed twice, or one that also brought another's text, would change the count of one.
    for (const auto& c : cases) {
        ClipProbe::calls.clear();
        franchise::ConversationHostBound().HudFlash(c.notice);
        ASSERT_EQ(ClipProbe::calls.size(), 1u) << c.text;
        EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{c.number, Ui(c.text)}));
    }
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// The goals are measured again after any change the franchise makes, not only in a talk: what that changes flashes on
// the bar as well.
TEST_F(OfficeWidgets, AWeeksGoalReachedByTheFranchiseFlashesOnTheBar)
{
    // The goals are measured against the staff and the league, so the position schemes and the
    // league structure are loaded before the user gets his team.
    ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    const franchise::TeamId team = franchise::LeagueTeamIdAt(0);
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
    franchise::Session() = franchise::SessionCtl{};  // a career under way, whatever an earlier one left
    int32_t post = 0;
    // Finds a post, from 1 to 11, that somebody under contract holds on the user's team. The post
    // is read from the data, so the test does not rest on which posts the starter franchise
    // happens to fill.
    ASSERT_EQ(tdb::DbExec("select COPS into ? from SKVR where TGID = ? and COPS >= 1 and COPS <= 11 and CCYL > 0"_q,
                          &post, team),
              tdb::DbResult::Ok);
    // The week's one goal is to fill a post that the team has filled already: measured again, it is reached.
    franchise::WeeklyGoalList list;
    // The week's list is replaced by one with a single goal. When it is reached, every goal is
    // reached, and the bar must show that one notice and not the one for a single goal as well.
    franchise::WeeklyGoalsClear(list);
    ASSERT_TRUE(franchise::WeeklyGoalsAddStaff(list, static_cast<uint32_t>(post)));
    ASSERT_EQ(franchise::WeeklyGoalsSave(list), tdb::DbResult::Ok);
    Spawn(ClipProbe::kName, "SkivorHUDTaskbar", "Office");
    // Emptied after the spawn and right before the measuring, so the one call counted below can
    // only be the notice.
    ClipProbe::calls.clear();
    // The caller chooses whether the measuring may show its notices. Here it may, and this choice
    // is what lets a change made outside a conversation reach the bar.
    ASSERT_EQ(franchise::WeeklyGoalsUpdate(franchise::GoalNotices::Shown), tdb::DbResult::Ok);
    ASSERT_EQ(ClipProbe::calls.size(), 1u);
    EXPECT_EQ(ClipProbe::calls[0], (std::vector<std::string>{"3", Ui("HF03")})) << "every goal of the week is reached";
    Kill(ClipProbe::kName, "SkivorHUDTaskbar");
}

// Each action is a kind and two numbers. The same kind with other numbers prepares a different
// screen, and what is checked is the state left for that screen and not the screen itself.
TEST_F(OfficeWidgets, AReplyThatOpensTheRosterOrTheGamePlanSetsWhatTheScreenOpensOn)
{
    constexpr int32_t kGoTo = 41;
    franchise::ConversationSession& session = franchise::TheConversation();
    // Sets the roster's way out to a value that the action does not leave, so the 2 read below
    // must come from the action.
    ui::RosterSetExitState(0);
    session.RunAction({kGoTo, 24, 8});
    EXPECT_EQ(ui::RosterExitState(), 2) << "leaving the roster goes back to the office";
    session.RunAction({kGoTo, 20, 104});
    EXPECT_EQ(pending::GamePlanSelector(), 0) << "the defence";
    // The selector went to 0 with the action before and goes to 1 now, so at least one of the two
    // checks needs a real change whatever value the selector held at first.
    session.RunAction({kGoTo, 24, 103});
    EXPECT_EQ(pending::GamePlanSelector(), 1) << "the offence";
}

// The card is made of several widgets: fields that label and show one item each, and the caller's
// id beside them. They keep no copy of the caller but ask the running conversation, so the same
// field shows a new name at its next OnInit.
TEST_F(OfficeWidgets, ThePhoneCardLabelsItsFieldsAndRefreshesTheFirstMessageField)
{
    Spawn("name", "SkivorPhoneCallerInfo", "Name");
    // The probe holds the message field that is spawned first. Only that one is remembered for a
    // later refresh, and the second field below is there to prove that it neither replaces the
    // first nor gets a call too.
    Spawn(ClipProbe::kName, "SkivorPhoneCallerInfo", "Message");
    Spawn("second", "SkivorPhoneCallerInfo", "Message");
    Spawn("id", "SkivorPhoneCallerID", "Any");
    franchise::ConversationSession& conversation = franchise::TheConversation();
    conversation.SetCallerPerson(franchise::TalkerKind::None, -1);
    EXPECT_EQ(Call("SkvUISkivorPhoneCallerInfo_GS", "OnInit", {Text("name")}), Ui("PHN1") + ",INVALID CALLER");
    int32_t skivor = 0;
    std::string first;
    std::string last;
    // No condition is given: the first row found serves, since any skivor will do as a caller.
    ASSERT_EQ(tdb::DbExec("select CCID into ?, CRFN into ?, CRLN into ? from SKVR"_q, &skivor, &first, &last),
              tdb::DbResult::Ok);
    conversation.SetCallerPerson(franchise::TalkerKind::Skivor, skivor);
    std::string name = first + " " + last;
    // The card shows the name in capitals. The cast to unsigned char is needed because toupper
    // takes no negative values, and a char above 127 may be one.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Call("SkvUISkivorPhoneCallerInfo_GS", "OnInit", {Text("name")}), Ui("PHN1") + "," + name)
        << "the card names the conversation's caller";
    conversation.SetCallerPerson(franchise::TalkerKind::None, -1);
    // With nobody calling, the id answers false to a refresh but true to its start, so the two
    // answers do not mean the same.
    EXPECT_EQ(Call("SkvUISkivorPhoneCallerID_GS", "OnRefresh", {Text("id")}), "false");
    EXPECT_EQ(Call("SkvUISkivorPhoneCallerID_GS", "OnInit", {Text("id")}), "true");
    ui::PhoneMessageRefresh();
    ASSERT_EQ(ClipProbe::calls.size(), 1u) << "only the first message field is remembered";
    EXPECT_EQ(ClipProbe::calls[0].size(), 1u);
}

// At the user's own meetings the head skivor is the conversation's caller, or nobody has called; the one who speaks,
// and whom the conversation's title names, is the person seated for the participant talked to: the staff member of
// that post, or the team's owner at his chair.
TEST_F(OfficeWidgets, AtTheUsersMeetingTheSeatedPersonSpeaksAndOtherwiseTheCaller)
{
    constexpr int32_t kQuarterbacksSeat = 2;
    constexpr int32_t kOwnerSeat = 1;
    // The user heads a league team whose staff has a quarterbacks skivor.
    franchise::TeamId team = franchise::kNoTeam;
    // Starts from a skivor who holds the post and takes his team, so that the seat tested below is
    // sure to be filled.
    ASSERT_EQ(tdb::DbExec("select TGID into ? from SKVR where TGID < 32 and COPS = ?"_q, &team,
                          franchise::StaffPost::Quarterbacks),
              tdb::DbResult::Ok);
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
    // Proves that the user really sits on the chosen team. The expected speakers are all read from
    // this team's rows.
    ASSERT_EQ(franchise::FranUserTeamId(), team);
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    const std::optional<franchise::SkivorId> quarterbacks =
        franchise::FranSkivorByTeamRole(team, franchise::StaffPost::Quarterbacks);
    const std::optional<franchise::SkivorId> coordinator =
        franchise::FranSkivorByTeamRole(team, franchise::StaffPost::OffensiveCoordinator);
    // Both are dereferenced in the cases below, so a vacant post has to end the test here.
    ASSERT_TRUE(quarterbacks && coordinator) << "the user's staff fills both posts";
    std::string ownerFirst;
    std::string ownerLast;
    ASSERT_EQ(tdb::DbExec("select CRFN into ?, CRLN into ? from OWNR where TGID = ?"_q, &ownerFirst, &ownerLast, team),
              tdb::DbResult::Ok);
    std::string ownerName = ownerFirst + " " + ownerLast;
    for (char& c : ownerName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Builds a name in the way the conversation's title shows it: first name, blank, last name,
    // all in capitals.
    const auto nameOf = [](franchise::SkivorId skivor) {
        std::string first;
        std::string last;
        EXPECT_EQ(tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, skivor),
                  tdb::DbResult::Ok);
        std::string name = first + " " + last;
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    franchise::ConversationSession& conversation = franchise::TheConversation();
    constexpr auto kSkivor = franchise::TalkerKind::Skivor;
    constexpr auto kOwner = franchise::TalkerKind::Owner;
    constexpr auto kNobody = franchise::TalkerKind::None;
    constexpr int32_t kPhoneSeat = 15;
    struct Case {
        const char* what;
        franchise::TalkerKind callerKind;
        int32_t caller;
        int32_t seat;
        franchise::TalkerKind speakerKind;
        int32_t speaker;
        std::string title;
    };
    // The rows follow one rule. If the caller is the user himself or nobody, the person seated for
    // the participant speaks, and if the seat belongs to nobody the caller stays the speaker. Any
    // other caller speaks for himself, even with a filled seat, as the last row shows with the
    // coordinator.
    const Case cases[] = {
        {"the user asks his quarterbacks skivor", kSkivor, user, kQuarterbacksSeat, kSkivor, *quarterbacks,
         nameOf(*quarterbacks)},
        {"the user at the owner's chair", kSkivor, user, kOwnerSeat, kOwner, team, ownerName},
        {"a talk with no caller at the owner's chair", kNobody, -1, kOwnerSeat, kOwner, team, ownerName},
        {"a talk with no caller at a staff chair", kNobody, -1, kQuarterbacksSeat, kSkivor, *quarterbacks,
         nameOf(*quarterbacks)},
        {"a seat of nobody leaves the user", kSkivor, user, kPhoneSeat, kSkivor, user, nameOf(user)},
        {"a seat of nobody and no caller", kNobody, -1, kPhoneSeat, kNobody, -1, "INVALID CALLER"},
        {"another caller speaks for himself", kSkivor, *coordinator, kQuarterbacksSeat, kSkivor, *coordinator,
         nameOf(*coordinator)},
    };
    for (const Case& c : cases) {
        // The caller and then the seat are set before the speaker is asked for, and both are set
        // in every round. The conversation is one shared object, so a round that left one out
        // would inherit it from the round before.
        conversation.SetCallerPerson(c.callerKind, c.caller);
        conversation.SetParticipant(c.seat, {});
        const franchise::ConversationSession::Speaker speaker = conversation.CurrentSpeaker();
        // For an owner the id is his team's and not a skivor's, so kind and id only have a meaning
        // together.
        EXPECT_EQ(speaker.kind, c.speakerKind) << c.what;
        EXPECT_EQ(speaker.id, c.speaker) << c.what;
        EXPECT_EQ(speaker.text, c.title) << c.what;
    }
    // Leaves the shared conversation without a caller and forgets the user, as other tests expect
    // to find them.
    conversation.SetCallerPerson(kNobody, -1);
    franchise::FranUserSkivorReset();
}

// The box numbers its mails from the newest, item 0, while the table counts slots upwards.
// Reading, marking and deleting all go by the movie's item number. A deletion is only marked by
// DeleteEmail and carried out by BackToComputer, so the mails keep their numbers while the box is
// open.
TEST_F(OfficeWidgets, TheEmailBoxListsNewestFirstAndChecksTheMoviesIndex)
{
    PostMail(0, 1);
    PostMail(1, 0);
    Spawn(ClipProbe::kName, "SkivorEmailBox", "Email");
    ASSERT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Email);
    // Both mails are counted, the read one too. The valid items are therefore 0 and 1, and the two
    // numbers tried below, 2 and -1, lie just outside on either side.
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetNumEmails", {Text(ClipProbe::kName)}), "2");
    const std::string headers = Call("SkvUISkivorEmailBox_GS", "GetEmailHeaders", {Text(ClipProbe::kName)});
    EXPECT_EQ(headers.substr(0, 8), "0,false,") << "item 0 is the newest, which is unread: " << headers;
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetEmailText", {Text(ClipProbe::kName), Int(2)}), "")
        << "one past the mails names none";
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetEmailText", {Text(ClipProbe::kName), Int(-1)}), "");
    // Reading item 0 marks the one unread mail, so the count below goes from 1 to 0. It is the
    // mail in slot 1, which was posted as unread.
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "SkivorReadEmail", {Text(ClipProbe::kName), Int(0)}), "1");
    EXPECT_EQ(franchise::MailInbox::UnreadCount(), 0);

    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetDeleteConfirmation", {Text(ClipProbe::kName)}), "true");
    // The buttons are numbered from 0 in the order of this text, so the answer 1 given below means
    // YES.
    EXPECT_EQ(ui::GenPopCurrent().buttons, "NO|YES");
    // The popup is only requested at first and comes up during later frames. An answer given
    // before it shows would have nothing to answer.
    for (int32_t frame = 0; frame < 20 && !ui::GenPopIsShowing(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::GenPopIsShowing());
    ui::GenPopAnswer(1);
    ASSERT_FALSE(ClipProbe::calls.empty());
    EXPECT_EQ(ClipProbe::calls.back(), (std::vector<std::string>{"1"})) << "the answer goes back to the movie";
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "DeleteEmail", {Text(ClipProbe::kName), Int(1)}), "true");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "BackToComputer", {Text(ClipProbe::kName)}), "true");
    // Two mails less the one marked leaves one. That the count changes only after the box is left
    // is what keeps the movie's numbers valid in between.
    EXPECT_EQ(franchise::MailInbox::Count(), 1) << "leaving deletes the marked mail";
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetEmailText", {Text(ClipProbe::kName), Int(0)}), "")
        << "no inbox after leaving";
}

// The count is 0 but the headers still give one row, with empty texts, so the movie always has a
// row to draw. Code that takes the number of rows for the number of mails would count one too many
// here.
TEST_F(OfficeWidgets, AnEmptyInboxStillHasOnePlaceholderRow)
{
    Spawn("box", "SkivorEmailBox", "Email");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetNumEmails", {Text("box")}), "0");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetEmailHeaders", {Text("box")}), "0,false,true,,,,");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "ToggleEditMode", {Text("box")}), "false");
}

}  // namespace

namespace {

// Adds two job offers to the office fixture, for the second and third team of the league, while
// the user holds the first. Their terms differ on purpose: 2.5 over two years and 4.0 over one
// year, so that a test can tell which offer it sees.
class OfferReport : public OfficeWidgets {
protected:
    // The base fixture would set up the random streams itself. This one takes that over, so the
    // streams exist once and start from the seed given in SetUp.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        OfficeWidgets::SetUp();
        streams_.emplace(53);
        ASSERT_TRUE(streams_->Ready());
        // The report keeps its read marks and the chosen offer between uses, so it starts anew
        // here. The league structure follows, because the teams of the offers are read from it.
        ui::OfferReportReset();
        ASSERT_EQ(franchise::LeagueStructureLoad(), franchise::DbResult::Ok);
        // From here on the offers are mirrored in save_, a member of this fixture. TearDown must
        // detach it before the member goes away.
        franchise::JobOffersAttachSave(&save_);
        teams_ = {franchise::LeagueTeamIdAt(1), franchise::LeagueTeamIdAt(2)};
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
        // A name that reads like a format must come out as it stands.
        ASSERT_EQ(tdb::DbExec("update TEAM set TLNA = ? where TGID = ?"_q, std::string("%s%n%d"), teams_[0]),
                  tdb::DbResult::Ok);
        // The amounts and the lengths run side by side with teams_: the same index gives one
        // offer's team, value and years.
        const std::array<float, 2> amounts{2.5F, 4.0F};
        const std::array<uint8_t, 2> lengths{2, 1};
        ASSERT_EQ(franchise::JobOffersFromRows(teams_, amounts, lengths), franchise::DbResult::Ok);
    }
    // The offers are cleared while the save is still attached, and only then is it detached. The
    // structure, the streams and the base fixture follow in the reverse order of SetUp.
    void TearDown() override
    {
        franchise::FranUserSkivorReset();
        franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
        franchise::JobOffersAttachSave(nullptr);
        franchise::LeagueStructureFree();
        streams_.reset();
        OfficeWidgets::TearDown();
    }
    /// The goals that each offer names are chosen from the game's second stream.
    std::optional<test::GameRandomStreams> streams_;
    // Must outlive its use by the offers. As a member it lasts until after TearDown, which has
    // detached it by then.
    franchise::JobOfferSave save_;
    std::vector<franchise::TeamId> teams_;
};

TEST_F(OfferReport, PagesFillTheirTemplatesAndTellOneYearFromSeveral)
{
    // The preparation marks both offers unread, and each page asked for marks its offer as read.
    // The count thus goes 2, 1, 0, and the second preparation below must not bring it back to 2.
    ui::OfferReportPrepare();
    EXPECT_EQ(ui::OfferReportUnreadCount(), 2);
    const std::optional<std::string> first = ui::OfferPageText(0, 0);
    ASSERT_TRUE(first);
    // The length picks the wording: the offer over two years uses the plural and the one over a
    // single year the singular. The full stop in the searched text keeps "1 YEAR" from matching
    // the start of "1 YEARS".
    EXPECT_NE(first->find("2 YEARS."), std::string::npos) << "[" << *first << "]";
    EXPECT_EQ(ui::OfferReportUnreadCount(), 1) << "a page asked for marks its offer read";
    const std::optional<std::string> second = ui::OfferPageText(1, 0);
    ASSERT_TRUE(second);
    EXPECT_NE(second->find("1 YEAR."), std::string::npos) << *second;
    ui::OfferReportPrepare();
    EXPECT_EQ(ui::OfferReportUnreadCount(), 0) << "only the first preparation marks the offers unread";

    // Offers and pages are both counted from 0. With two offers and four pages the first numbers
    // refused are 2 and 4, and a refusal gives no text and not an empty one.
    EXPECT_FALSE(ui::OfferPageText(2, 0)) << "no third offer";
    EXPECT_FALSE(ui::OfferPageText(0, 4)) << "four pages";
    const std::optional<std::string> list = ui::OfferPageText(0, 1);
    ASSERT_TRUE(list);
    // The goals are strung into one sentence that has to close with a full stop, whatever their
    // number.
    EXPECT_EQ(list->back(), '.');
    ASSERT_NE(franchise::JobOfferAt(0), nullptr);
    ASSERT_FALSE(franchise::JobOfferAt(0)->goalTexts.empty()) << "the owner asks for something";
    EXPECT_EQ(*list, franchise::UpperCased(*list)) << "the owner's goals read in the letter's own capitals";
}

// The first day offers five teams: each of their letters can be read and the last one chosen.
TEST_F(OfferReport, EveryOfTheFirstDaysFiveOffersHasItsLetterAndCanBeChosen)
{
    // Replaces the fixture's two offers by the full number. The report is reset after that,
    // because a preparation marks the offers unread only the first time after a reset.
    ASSERT_EQ(franchise::JobOffersIntroduction(teams_[0]), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::JobOfferCount(), franchise::kMostJobOffers);
    ui::OfferReportReset();
    ui::OfferReportPrepare();
    EXPECT_EQ(ui::OfferReportUnreadCount(), 5);
    for (int32_t offer = 0; offer < 5; ++offer) {
        const std::optional<std::string> letter = ui::OfferPageText(offer, 0);
        ASSERT_TRUE(letter) << "offer " << offer + 1;
        // The report and the offers use the same index, so the letter on page 0 of offer i must
        // carry the nickname of record i.
        const franchise::JobOfferTeam* record = franchise::JobOfferAt(static_cast<size_t>(offer));
        EXPECT_NE(letter->find(franchise::UpperCased(record->nickname)), std::string::npos) << *letter;
    }
    EXPECT_EQ(ui::OfferReportUnreadCount(), 0);
    EXPECT_FALSE(ui::OfferPageText(5, 0)) << "no sixth offer";

    Spawn("report", "SkivorApprovalReport", "Offers");
    // Asks for the offer with index 4. The first item of the answer is the offer's number counted
    // from 1, so 5, and the third is the mark that the movie hands back in OnSelect.
    const std::vector<std::string> last =
        Fields(Call("SkvUISkivorApprovalReport_GS", "OnUpdate", {Text("report"), Int(4), Int(2)}));
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0], "5");
    EXPECT_EQ(last[4], "1") << "the fifth letter has its page";
    (void)Call("SkvUISkivorApprovalReport_GS", "OnSelect", {Text("report"), Int(std::stoi(last[2]))});
    ASSERT_TRUE(ui::OfferReportChosen()) << "the fifth letter's mark chooses its offer";
    // An offer's id counts from 1 like the number shown, so the last of five has the id 5 and the
    // index 4.
    EXPECT_EQ(ui::OfferReportChosen()->id, 5);
}

TEST_F(OfferReport, ATeamNameThatReadsLikeAFormatIsShownAsItStands)
{
    const franchise::JobOfferTeam* offer = franchise::JobOfferByTeam(teams_[0]);
    // The premise is checked with the next line: the name that SetUp wrote, with its percent
    // signs, has really reached the offer. Without it the search below could succeed with an
    // ordinary name.
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->placeName.find('%'), std::string::npos) << "the offer reads the team's name";
    const std::optional<std::string> letter = ui::OfferPageText(0, 0);
    ASSERT_TRUE(letter);
    // Upper-cased like the letter's own words, and otherwise as it stands.
    EXPECT_NE(letter->find(franchise::UpperCased(offer->placeName)), std::string::npos) << *letter;
}

// Selecting the letter's mark only notes the offer and asks. The answer decides: button 0 changes
// nothing, and button 1 stores the offer for the career's start and puts the new team's terms into
// the session.
TEST_F(OfferReport, TheSecondAnswerAcceptsTheChosenOffer)
{
    Spawn("report", "SkivorApprovalReport", "Offers");
    const std::vector<std::string> update =
        Fields(Call("SkvUISkivorApprovalReport_GS", "OnUpdate", {Text("report"), Int(1), Int(2)}));
    ASSERT_EQ(update.size(), 5u);
    EXPECT_EQ(update[0], "2");
    EXPECT_EQ(update[1], "4");
    (void)Call("SkvUISkivorApprovalReport_GS", "OnSelect", {Text("report"), Int(std::stoi(update[2]))});
    ASSERT_TRUE(ui::OfferReportChosen()) << "the letter's mark chooses its offer";
    // The id counts from 1 and JobOfferAt from 0, hence the step back by one. The team reached
    // must be that of the second letter, which was the one asked for.
    EXPECT_EQ(franchise::JobOfferAt(static_cast<size_t>(ui::OfferReportChosen()->id - 1))->team, teams_[1]);
    // The order of the two texts gives the buttons their numbers, and the answers below rest on
    // it.
    EXPECT_EQ(ui::GenPopCurrent().buttons, Ui("GN04") + "|" + Ui("GN03"));
    shell::ChosenJobOfferClear();
    // Cleared so that the mode read below can only come from the answer given here and not from an
    // earlier career.
    franchise::Session() = franchise::SessionCtl{};
    ui::OfferReportAnswer(0);
    EXPECT_FALSE(shell::ChosenJobOfferStored()) << "the first button declines";
    EXPECT_EQ(franchise::Session().GetMode(), franchise::CareerMode::None);

    ui::OfferReportAnswer(1);
    ASSERT_TRUE(shell::ChosenJobOfferStored());
    EXPECT_EQ(shell::ChosenJobOfferStored()->offer, ui::OfferReportChosen()->id);
    // The user has a team, so he moves to the new one at the year's end on its terms: 4.0 over one year.
    EXPECT_EQ(franchise::Session().GetMode(), franchise::CareerMode::OfferTaken);
    EXPECT_EQ(franchise::Session().OfferTeam(), teams_[1]);
    // The session keeps the value in hundredths, so the offer's 4.0 becomes 400.
    EXPECT_EQ(franchise::Session().OfferValue(), 400);
    EXPECT_EQ(franchise::Session().OfferTerm(), 1);
    // The session and the stored choice outlive the test, and a stored offer would otherwise look
    // like a career that is about to change teams.
    franchise::Session() = franchise::SessionCtl{};
    shell::ChosenJobOfferClear();
}

}  // namespace

namespace {

// Weeks begin on Sunday, so these two month starts are the extreme cases. From a Sunday the first
// week lies wholly in the month, and from a Saturday it holds only the 1st and borrows six days
// from the month before.
TEST(CalendarWeeks, AMonthStartingOnSundayOrSaturdayHasItsFirstWeekWhereItShould)
{
    int32_t sundays = 0;
    int32_t saturdays = 0;
    // Two years are walked because the test needs at least one month of each kind. The counts at
    // the end make sure that the conditions were really met and the expectations inside them run.
    for (int32_t year : {2005, 2006})
        for (int32_t month = 1; month <= 12; ++month) {
            const int32_t first = static_cast<int32_t>(franchise::CalWeekdayOfDate(year, month, 1));
            if (first == 0) {
                ++sundays;
                EXPECT_EQ(ui::CalendarWeekStart(year, month, 1), (ui::CalendarDate{year, month, 1}));
                // Day 7 is the Saturday that ends the first full week and day 8 the next Sunday,
                // so the number changes exactly between them.
                EXPECT_EQ(ui::CalendarWeekOfDate({year, month, 7}), 1);
                EXPECT_EQ(ui::CalendarWeekOfDate({year, month, 8}), 2);
            }
            if (first == 6) {
                ++saturdays;
                // January borrows its days from December, where counting one month down would give
                // 0.
                const int32_t previous = month == 1 ? 12 : month - 1;
                const ui::CalendarDate start = ui::CalendarWeekStart(year, month, 1);
                EXPECT_EQ(start.month, previous);
                // The six borrowed days end with the last of the month. For a month of 31 days
                // they are the 26th to the 31st, and 31 - 5 = 26.
                EXPECT_EQ(start.day, franchise::CalMonthLength(previous) - 5) << "six days of the month before";
                EXPECT_EQ(ui::CalendarWeekOfDate({year, month, 1}), 1) << "a first week of one day";
                // The 2nd is already a Sunday and therefore starts the second week, although only
                // one day of the month lies before it.
                EXPECT_EQ(ui::CalendarWeekOfDate({year, month, 2}), 2);
                EXPECT_EQ(ui::CalendarWeekStart(year, month, 2), (ui::CalendarDate{year, month, 2}));
            }
        }
    EXPECT_GT(sundays, 0);
    EXPECT_GT(saturdays, 0);
}

// Splits at every comma and keeps empty items, so the places of an answer stay fixed: "a,,b" gives
// three fields and an empty answer gives one empty field. It knows no quoting, so a text with a
// comma inside would count as two fields.
std::vector<std::string> Fields(const std::string& answer)
{
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
        const size_t comma = answer.find(',', from);
        // Without another comma find gives npos, and the count npos - from reaches past the end.
        // The function substr cuts that down to the rest of the text, so the last field needs no
        // case of its own.
        fields.push_back(answer.substr(from, comma - from));
        if (comma == std::string::npos)
            return fields;
        from = comma + 1;
    }
}

TEST_F(OfficeWidgets, AWeekThatRunsIntoTheNextMonthMarksTheOtherMonthsDays)
{
    // The strip's OnInit takes the day, a number of a week, the month and the year. Its answer
    // holds 27 fields, of which this test uses the first day's date, the focused day and the seven
    // entries from index 6 on.
    Spawn("week", "SkivorCalendarWeek", "Week");
    const ui::CalendarBounds& bounds = ui::CalendarBoundsState();
    // The last week of a month of the franchise year, well inside it.
    const franchise::MonthDay inside = franchise::CalDayOfYearToMonthDay(bounds.firstShownDay + 60);
    // Asking for the month's last day gives the week in which the month ends. That week begins at
    // most six days earlier, so its first day still belongs to the month asked for.
    const int32_t length = franchise::CalMonthLength(inside.month);
    const std::vector<std::string> week =
        Fields(Call("SkvUISkivorCalendarWeek_GS", "OnInit",
                    {Text("week"), Int(length), Int(0), Int(inside.month), Int(bounds.baseYear)}));
    ASSERT_EQ(week.size(), 27u);
    const int32_t firstDay = std::stoi(week[3]);
    for (int32_t i = 0; i < 7; ++i) {
        // The day of the month that column i would have. With 31 days and a week that begins on
        // the 29th, columns 0 to 2 are the 29th to the 31st and column 3, with 32, is the first
        // that must be marked as foreign.
        const bool nextMonth = firstDay + i > length;
        if (nextMonth)
            EXPECT_EQ(week[static_cast<size_t>(6 + i)], "-1") << "day " << i;
        else
            EXPECT_NE(week[static_cast<size_t>(6 + i)], "-1") << "day " << i;
    }
    EXPECT_EQ(week[4], std::to_string(length)) << "the date asked for is the focused day";
}

// The 1st of January of the base year lies before the first day that the calendar shows. Such a
// date exists, so it is not refused but moved to the first shown day, and both the strip's focus
// and the remembered slot must agree on that day.
TEST_F(OfficeWidgets, ADateBeforeTheFranchiseYearShowsItsFirstWeek)
{
    Spawn("week", "SkivorCalendarWeek", "Week");
    const ui::CalendarBounds& bounds = ui::CalendarBoundsState();
    const franchise::MonthDay first = franchise::CalDayOfYearToMonthDay(bounds.firstShownDay);
    const std::vector<std::string> week = Fields(
        Call("SkvUISkivorCalendarWeek_GS", "OnInit", {Text("week"), Int(1), Int(0), Int(1), Int(bounds.baseYear)}));
    ASSERT_EQ(week.size(), 27u);
    EXPECT_EQ(week[4], std::to_string(first.day)) << "the first day of the range is focused";
    EXPECT_EQ(ui::CalendarSelectionState().remembered,
              franchise::CalDateToSlot(bounds.baseYear, first.month, first.day));
}

// A movie's date or move that the calendar cannot date is refused: neither the shared day nor the e-mail cursor
// moves, and a native that was to work from it answers undefined. The week strip's OnInit takes a date only when all
// three of its parts are positive, and otherwise counts a week of the shared day's month, so there a part that is not
// positive leaves the day alone but still answers a week. A date that exists, at the ends of the dated years too, is
// taken.
TEST_F(OfficeWidgets, TheCalendarNativesRefuseDatesAndMovesThatTheCalendarCannotDate)
{
    // The two widgets move different things: the strip sets the remembered day, and the e-mail box
    // in its calendar view sets the selected slot. Both live in one shared state that the test
    // watches for unwanted changes.
    Spawn("week", "SkivorCalendarWeek", "Week");
    Spawn("box", "SkivorEmailBox", "Calendar");
    // The base year is read from the calendar and not written down, so the dates tried below stay
    // inside the franchise's own range whatever year the fixture starts in.
    const int32_t base = ui::CalendarBoundsState().baseYear;
    constexpr franchise::Slot kShared = 1000;
    constexpr franchise::Slot kCursor = 2000;
    // Puts two recognisable slots into the shared state. A refused call must leave them as they
    // are, and setting them again before each call keeps one failure from spoiling the checks
    // after it.
    const auto reset = [] {
        ui::CalendarSelectionState().remembered = kShared;
        ui::CalendarSelectionState().selected = kCursor;
    };
    // The parts are kept as functions that make a value, because the same date is used in two
    // calls and a value serves only one. A lambda without captures converts to such a pointer,
    // which is why none of them may capture anything.
    struct BadDate {
        kiv::KivValue* (*month)();
        kiv::KivValue* (*day)();
        kiv::KivValue* (*year)();
        const char* what;
    };
    // Each argument is made anew for the call: the runtime lets go of arguments once a call returns.
    const auto baseYear = [] { return Int(ui::CalendarBoundsState().baseYear); };
    // The rows go through the limits of each part: numbers at the ends of the integer range, one
    // step outside the valid range, a day that is valid only if cut to its low byte, and values
    // that are no integers at all.
    const BadDate bad[] = {
        {[] { return Int(1); }, [] { return Int(1); }, [] { return Int(INT32_MIN); }, "the least integer as year"},
        {[] { return Int(1); }, [] { return Int(1); }, [] { return Int(INT32_MAX); }, "the greatest integer as year"},
        {[] { return Int(1); }, [] { return Int(1); }, [] { return Int(franchise::kFirstDatedYear - 1); },
         "the year before the dated ones"},
        {[] { return Int(1); }, [] { return Int(1); }, [] { return Int(franchise::kLastDatedYear + 1); },
         "the year after the dated ones"},
        {[] { return Int(0); }, [] { return Int(1); }, baseYear, "month 0"},
        {[] { return Int(13); }, [] { return Int(1); }, baseYear, "month 13"},
        {[] { return Int(2); }, [] { return Int(29); }, baseYear, "29 February: every year has 365 days"},
        {[] { return Int(1); }, [] { return Int(0); }, baseYear, "day 0"},
        {[] { return Int(1); }, [] { return Int(257); }, baseYear, "a day whose low byte is 1"},
        {[] { return Int(1); }, [] { return Int(-1); }, baseYear, "day -1"},
        {[] { return Int(1); }, [] { return Int(INT32_MAX); }, baseYear, "the greatest integer as day"},
        {[] { return Int(1); }, [] { return Int(1); }, [] { return Text("2006"); }, "a text as year"},
        {[] { return Int(1); }, [] { return kiv::KivNewFloat(1.5f); }, baseYear, "a fraction as day"},
        {[] { return Int(1); }, [] { return Int(1); }, [] { return kiv::KivExtObject::GetUndefinedValue(); },
         "an undefined year"},
    };
    for (const BadDate& date : bad) {
        reset();
        // OnSelect takes month, day and year, while OnInit below takes the day first, then a
        // number, the month and the year. The same date therefore has to be passed in two
        // different orders.
        EXPECT_EQ(Call("SkvUISkivorCalendarWeek_GS", "OnSelect", {Text("week"), date.month(), date.day(), date.year()}),
                  "undefined")
            << date.what;
        EXPECT_EQ(ui::CalendarSelectionState().remembered, kShared) << "OnSelect, " << date.what;
        // Set again, since OnInit writes to the same remembered day that OnSelect has just been
        // tested on.
        reset();
        (void)Call("SkvUISkivorCalendarWeek_GS", "OnInit",
                   {Text("week"), date.day(), Int(0), date.month(), date.year()});
        EXPECT_EQ(ui::CalendarSelectionState().remembered, kShared) << "OnInit, " << date.what;
    }
    // Each row is day, month, year, the order of OnInit. All parts are positive here, so the strip
    // must take them as a date and, as none of them exists, refuse instead of falling back to a
    // week of the remembered day's month.
    for (const auto& [day, month, year] : {std::array{1, 1, INT32_MAX}, std::array{INT32_MAX, 1, 2006},
                                           std::array{31, 2, 2006}, std::array{1, 13, 2006}}) {
        EXPECT_EQ(Call("SkvUISkivorCalendarWeek_GS", "OnInit", {Text("week"), Int(day), Int(0), Int(month), Int(year)}),
                  "undefined")
            << day << "/" << month << "/" << year;
    }
    reset();
    EXPECT_EQ(Call("SkvUISkivorCalendarWeek_GS", "OnSelect", {Text("week"), Int(1), Int(1)}), "undefined") << "no year";
    EXPECT_EQ(Call("SkvUISkivorCalendarWeek_GS", "OnInit", {Text("week"), Int(1), Int(0), Int(1)}), "undefined")
        << "no year";
    EXPECT_EQ(ui::CalendarSelectionState().remembered, kShared);

    // The counterpart to the refusals: the last day of the year must be accepted in the first and
    // the last dated year, so that the limits are not drawn one year too tight.
    for (const int32_t year : {base, franchise::kFirstDatedYear, franchise::kLastDatedYear}) {
        (void)Call("SkvUISkivorCalendarWeek_GS", "OnSelect", {Text("week"), Int(12), Int(31), Int(year)});
        EXPECT_EQ(ui::CalendarSelectionState().remembered, franchise::CalDateToSlot(year, 12, 31)) << year;
    }
    EXPECT_EQ(
        Fields(Call("SkvUISkivorCalendarWeek_GS", "OnInit", {Text("week"), Int(0), Int(2), Int(0), Int(0)})).size(),
        27u)
        << "zeros for the date ask for a week of the shared day's month";

    // The e-mail box's week moves its cursor by whole days, no further than the franchise year is long.
    for (const int32_t days : {INT32_MIN, INT32_MAX, -franchise::kDaysPerYear - 1, franchise::kDaysPerYear + 1}) {
        reset();
        EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetCalendarWeekInfo", {Text("box"), Int(days)}), "undefined") << days;
        EXPECT_EQ(ui::CalendarSelectionState().selected, kCursor) << days;
    }
    // A text that reads like a number is no number, and a missing move is not taken as 0. The move
    // of 0 further down is a valid one and answers a whole week.
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetCalendarWeekInfo", {Text("box"), Text("1")}), "undefined");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetCalendarWeekInfo", {Text("box")}), "undefined");
    EXPECT_EQ(ui::CalendarSelectionState().selected, kCursor);
    EXPECT_EQ(Fields(Call("SkvUISkivorEmailBox_GS", "GetCalendarWeekInfo", {Text("box"), Int(0)})).size(), 27u)
        << "the cursor's own week";
}

}  // namespace

namespace {

// The first half follows the fly-out's state: with neither HUD running the hub's call changes
// nothing, and only the office HUD's own setter makes the UI count it as open. The second half
// reads the panel's tasks and then tries to begin one.
TEST_F(OfficeWidgets, TheHubAnswersOneAndTheFlyUpRefusesATaskItCannotBegin)
{
    Spawn("hub", "SkivorQAIHub", "Hub");
    Spawn("up", "SkivorQAIOfficeFlyUp", "Up");
    ASSERT_TRUE(ui::UiQaiClosed());
    EXPECT_EQ(Call("SkvUISkivorQAIHub_GS", "FlyOutDisplayed", {Text("hub")}), "1");
    EXPECT_TRUE(ui::UiQaiClosed()) << "with neither the office nor a match running, no HUD's fly-out opens";
    EXPECT_FALSE(ui::OfficeHudFlyOutShown());
    ui::OfficeHudSetFlyOut(true);
    EXPECT_FALSE(ui::UiQaiClosed()) << "the office HUD's fly-out tells the UI";
    ui::OfficeHudSetFlyOut(false);
    EXPECT_TRUE(ui::UiQaiClosed());
    EXPECT_EQ(Call("SkvUISkivorQAIHub_GS", "OnQAIShutdown", {Text("hub")}), "1");

    const std::vector<std::string> tasks = Fields(Call("SkvUISkivorQAIOfficeFlyUp_GS", "GetData", {Text("up")}));
    // Three fields belong to each task, from index 0 for the one in hand and from index 3 for the
    // next one, and the seventh is the way on. The captions are the first field of each group.
    ASSERT_EQ(tasks.size(), 7u) << "the two tasks, and the way on from the one in hand";
    EXPECT_EQ(tasks[0], Ui("CR0C"));
    EXPECT_EQ(tasks[3], Ui("CR0A"));
    EXPECT_EQ(tasks[6], "work") << "a task that the advance refuses is ended by its work";
    (void)Call("SkvUISkivorQAIOfficeFlyUp_GS", "OnActionPush", {Text("up")});
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E303")) << "no task of a kind that may be begun from here";
}

}  // namespace

namespace {

// Gives the user the team in the fifth place of the league's order and not the first. The lists go
// by that order, so a test can tell "the first team" from "the user's team".
class ScrollLists : public OfficeWidgets {
protected:
    void SetUp() override
    {
        OfficeWidgets::SetUp();
        ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TORD = 5"_q, &userTeam_), tdb::DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(userTeam_));
    }
    void TearDown() override
    {
        franchise::FranUserSkivorReset();
        OfficeWidgets::TearDown();
    }
    // Reads one cell of a list: the entry is the row, and the listing chooses which of its items
    // is given. What a listing means depends on the list's kind: in the staff list 1 is the
    // rating's name, 2 its value and 4 the skivor's id.
    std::string Data(const char* path, int32_t entry, int32_t listing)
    {
        return Call("SkvUISkivorScrollItemBox_GS", "GetData", {Text(path), Int(entry), Int(listing)});
    }
    franchise::TeamId userTeam_ = 0;
};

TEST_F(ScrollLists, AKindMustBeginWithAProvidersNameAndTheTeamListSkipsTheUsersTeam)
{
    // "Team" is shorter than the provider's name that "TeamsToCall" begins with. The widget exists
    // but has no provider, so asking for its entries gives undefined and not 0.
    Spawn("team", "SkivorScrollItemBox", "Team");
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("team")}), "undefined");

    Spawn("teams", "SkivorScrollItemBox", "TeamsToCall");
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("teams"), Int(0)});
    // The free agents and 32 league teams make 33. The managers' variant of the same list, set up
    // with 1 below, leaves out the free agents and the user's own team: 33 - 2 = 31.
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("teams")}), "33");
    EXPECT_EQ(Data("teams", 0, 2), std::to_string(franchise::kFreeAgentTeam)) << "the free agents come first";
    // Then every team of the league once, the first in the league's order included, and no other.
    std::set<std::string> agents;
    for (int32_t entry = 1; entry < 33; ++entry)
        agents.insert(Data("teams", entry, 2));
    franchise::TeamId firstListed = 0;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TGID <= ? order by TORD"_q, &firstListed,
                          franchise::kLastLeagueTeam),
              tdb::DbResult::Ok);
    EXPECT_EQ(Data("teams", 1, 2), std::to_string(firstListed));
    // 32 entries gave 32 different ids, so none is listed twice. Together with the check that the
    // free agents are not among them, the entries after the first are league teams only.
    EXPECT_EQ(agents.size(), 32u);
    EXPECT_FALSE(agents.contains(std::to_string(franchise::kFreeAgentTeam)));

    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("teams"), Int(1)});
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("teams")}), "31");
    std::set<std::string> managers;
    for (int32_t entry = 0; entry < 31; ++entry) {
        // Checked entry by entry so that a failure names the row in which the user's own team
        // turned up.
        EXPECT_NE(Data("teams", entry, 2), std::to_string(userTeam_)) << entry;
        managers.insert(Data("teams", entry, 2));
    }
    EXPECT_EQ(managers.size(), 31u) << "every other team of the league once";
    // The includes algorithm needs both ranges sorted, which a set always is. The order is that of
    // the texts and not of the numbers, but it is the same for both.
    EXPECT_TRUE(std::ranges::includes(agents, managers));
    EXPECT_EQ(Data("teams", 31, 0), "") << "past the list";
}

TEST_F(ScrollLists, TheConversationListShowsTheRunningTopicsRepliesAndAChoiceSendsTheNextLineToThePane)
{
    franchise::ConversationSession& conversation = franchise::TheConversation();
    // Topics are only run within a session, so it is opened first and stopped at the end of the
    // test. The conversation is shared, and a session left open would reach into the next test.
    ASSERT_TRUE(conversation.StartSession(franchise::SessionType::Office));
    constexpr int32_t kOpening = 13;
    constexpr int32_t kFollowUp = 28;
    conversation.StartTopic(franchise::ConversationHooks::Start::Topic, kOpening,
                            franchise::ConversationHooks::ReplyMode::ByTopic);
    ASSERT_TRUE(conversation.IsBusy());
    // The pane sits on the probe's path. A choice made in the list has to find its way through the
    // conversation to this other widget, which the list does not know.
    Spawn(ClipProbe::kName, "SkivorConversationPane", "Any");
    Spawn("choices", "SkivorScrollItemBox", "Conversation");
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("choices"), Int(0)});
    const int32_t replies = conversation.ResponseCount(0);
    // The list must offer something before entry 0 can be chosen. The number also serves as the
    // first index past the end in the two checks that follow.
    ASSERT_GT(replies, 0);
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("choices")}), std::to_string(replies));
    EXPECT_EQ(Data("choices", 0, 0), conversation.ResponseText(0, 0).value_or("?"));
    EXPECT_EQ(Data("choices", replies, 0), "") << "past the replies";

    (void)Call("SkvUISkivorScrollItemBox_GS", "OnSelect", {Text("choices"), Int(0), Int(replies)});
    EXPECT_EQ(conversation.CurrentTopic(), kOpening) << "a reply past the list is not taken";
    EXPECT_TRUE(ClipProbe::calls.empty());

    (void)Call("SkvUISkivorScrollItemBox_GS", "OnSelect", {Text("choices"), Int(0), Int(0)});
    // Taking the reply moves the conversation on by itself, and the list needs no new
    // InitializeData: the second selection of entry 0 below already means a reply to the new
    // topic.
    EXPECT_EQ(conversation.CurrentTopic(), kFollowUp) << "the first reply leads on";
    ASSERT_EQ(ClipProbe::calls.size(), 1u) << "the pane is told the new line";
    ASSERT_EQ(ClipProbe::calls[0].size(), 1u);
    // The pane gets the line that the conversation holds after the choice, so the call must come
    // after the topic has changed and not before.
    EXPECT_EQ(ClipProbe::calls[0][0], conversation.LineText());
    EXPECT_FALSE(ClipProbe::calls[0][0].empty());

    (void)Call("SkvUISkivorScrollItemBox_GS", "OnSelect", {Text("choices"), Int(0), Int(0)});
    EXPECT_FALSE(conversation.IsBusy()) << "the last reply ends the talk";
    EXPECT_EQ(ClipProbe::calls.size(), 1u) << "an ended talk brings the pane no line";
    // The list reads the number of replies from the conversation at each call, so it empties as
    // soon as the talk is over.
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("choices")}), "0");
    Kill("choices", "SkivorScrollItemBox");
    Kill(ClipProbe::kName, "SkivorConversationPane");
    EXPECT_TRUE(conversation.StopSession());
}

/// The shell as it is while the head skivor is being made: the owner list calls the teams' owners.
struct CreatingShell final : franchise::ShellHooks {
    bool InSkivorCreation() override { return true; }
};

TEST_F(ScrollLists, WhileTheHeadSkivorIsMadeATeamOfTheOwnerListPutsItsOwnerOnThePhone)
{
    franchise::ConversationSession& conversation = franchise::TheConversation();
    ASSERT_TRUE(conversation.StartSession(franchise::SessionType::Office));
    CreatingShell creating;
    // The hook is replaced by a local object and so has to be put back before the function ends.
    // It is restored after the conversation has been ended, while that object still exists.
    franchise::ShellHooks* previous = franchise::BoundHooks().shell;
    franchise::BoundHooks().shell = &creating;
    franchise::TeamId team = 0;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TORD = 3"_q, &team), tdb::DbResult::Ok);
    std::string first;
    std::string last;
    ASSERT_EQ(tdb::DbExec("select CRFN into ?, CRLN into ? from OWNR where TGID = ?"_q, &first, &last, team),
              tdb::DbResult::Ok);
    // The owner's name is expected in capitals, both as the caller's text and inside the opening
    // line.
    std::string owner = first + " " + last;
    std::ranges::transform(owner, owner.begin(), [](unsigned char c) { return std::toupper(c); });

    Spawn("owners", "SkivorScrollItemBox", "TeamsToCall");
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("owners"), Int(1)});
    (void)Call("SkvUISkivorScrollItemBox_GS", "OnSelect", {Text("owners"), Int(1), Int(team)});
    EXPECT_TRUE(conversation.IsBusy());
    EXPECT_EQ(conversation.CurrentTopic(), 1220);
    // While the head skivor is being made, a team chosen from this list means its owner and not
    // its general manager. The kind and the name are both checked, since the kind alone would fit
    // any owner.
    EXPECT_EQ(conversation.CallerKindOf(), franchise::TalkerKind::Owner);
    EXPECT_EQ(conversation.CallerText(), owner);
    EXPECT_NE(conversation.LineText().find(owner), std::string::npos) << conversation.LineText();
    // Two replies make the index 1 used in the next line valid.
    ASSERT_EQ(conversation.ResponseCount(0), 2);
    EXPECT_EQ(conversation.ResponseText(1, 0).value_or(""), "WHAT MAKES YOUR CLUB THE RIGHT ONE?");

    // The talk is still running at its first line, so it is broken off before the session is
    // stopped.
    conversation.EndConversation(false);
    franchise::BoundHooks().shell = previous;
    Kill("owners", "SkivorScrollItemBox");
    EXPECT_TRUE(conversation.StopSession());
}

// A skivor out of work is listed by the rating he is strongest in; each one has its name, none shows a text id.
TEST_F(ScrollLists, AFreeSkivorsStrongestRatingIsNamedWhicheverItIs)
{
    int32_t skivor = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, franchise::kFreeAgentTeam),
              tdb::DbResult::Ok);
    // A column name cannot be a parameter of a statement, so every rating brings its own. Each
    // takes the skivor's id as its one parameter.
    const struct {
        const char* column;
        tdb::DbQuery<1> raise;
    } ratings[] = {
        {"CMOT", "update SKVR set CMOT = 90 where CCID = ?"_q}, {"CHSG", "update SKVR set CHSG = 90 where CCID = ?"_q},
        {"CETH", "update SKVR set CETH = 90 where CCID = ?"_q}, {"CHPE", "update SKVR set CHPE = 90 where CCID = ?"_q},
        {"CRQB", "update SKVR set CRQB = 90 where CCID = ?"_q}, {"CRRB", "update SKVR set CRRB = 90 where CCID = ?"_q},
        {"CROL", "update SKVR set CROL = 90 where CCID = ?"_q}, {"CRDB", "update SKVR set CRDB = 90 where CCID = ?"_q},
        {"CRDL", "update SKVR set CRDL = 90 where CCID = ?"_q}, {"CRLB", "update SKVR set CRLB = 90 where CCID = ?"_q},
        {"CRWR", "update SKVR set CRWR = 90 where CCID = ?"_q}, {"CHTE", "update SKVR set CHTE = 90 where CCID = ?"_q},
        {"CHST", "update SKVR set CHST = 90 where CCID = ?"_q},
    };
    Spawn("staff", "SkivorScrollItemBox", "AsstSkivores");
    std::set<std::string> names;
    for (const auto& rating : ratings) {
        // All ratings go down to 10 before one is raised to 90, so the strongest is never in doubt
        // and no 90 is left from the round before.
        ASSERT_EQ(tdb::DbExec("update SKVR set CMOT = 10, CHSG = 10, CETH = 10, CHPE = 10, CRQB = 10, CRRB = 10, "
                              "CROL = 10, CRDB = 10, CRDL = 10, CRLB = 10, CRWR = 10, CHTE = 10, CHST = 10 "
                              "where CCID = ?"_q,
                              skivor),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec(rating.raise, skivor), tdb::DbResult::Ok) << rating.column;
        (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("staff"), Int(2)});
        // The list is set up anew in each round, so the skivor's row may move. He is searched for
        // by his id and not expected at a fixed entry.
        const int32_t count = std::stoi(Call("SkvUISkivorScrollItemBox_GS", "GetNumDataEntries", {Text("staff")}));
        std::string name;
        for (int32_t entry = 0; entry < count; ++entry)
            if (Data("staff", entry, 4) == std::to_string(skivor)) {
                name = Data("staff", entry, 1);
                EXPECT_EQ(Data("staff", entry, 2), "90") << rating.column;
            }
        EXPECT_FALSE(name.empty()) << rating.column;
        // A text that cannot be found shows its id, and these ids have four characters with a
        // digit at the end. The name is tested for that shape, so a missing text fails even though
        // the field is not empty.
        EXPECT_FALSE(name.size() == 4 && std::isdigit(static_cast<unsigned char>(name[3])))
            << rating.column << " shows " << name;
        names.insert(name);
    }
    // A set keeps equal names once, so 13 different names prove that no two ratings share a text.
    EXPECT_EQ(names.size(), std::size(ratings)) << "every rating by a name of its own";
}

TEST_F(ScrollLists, PlayersShowTheirContractYearsAndLongNamesAreShortened)
{
    // The player list shows the team noted here, so it must be set before InitializeData.
    ui::OfficeScrollSelection().listTeam = userTeam_;
    Spawn("players", "SkivorScrollItemBox", "AgentPlayer");
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("players"), Int(4)});
    // The ids come from the list itself, so the two rows changed below are the ones that entries 0
    // and 1 show.
    const int32_t first = std::stoi(Data("players", 0, 4));
    const int32_t second = std::stoi(Data("players", 1, 4));
    // One year and a long name go to the first player, three years to the second. The singular and
    // the plural, and the shortened name, can then be read from two rows.
    ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 1, PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Bartholomew"),
                          std::string("Worthington"), first),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 3 where PGID = ?"_q, second), tdb::DbResult::Ok);
    EXPECT_EQ(Data("players", 0, 3), "1 YR");
    EXPECT_EQ(Data("players", 1, 3), "3 YRS");
    // "Bartholomew Worthington" has 23 characters and is cut to the initial, a point and the last
    // name.
    EXPECT_EQ(Data("players", 0, 0), "B. WORTHINGTON") << "a long name gives the first name's letter";
    EXPECT_EQ(Call("SkvUISkivorScrollItemBox_GS", "GetData", {Text("players"), Int(0)}), Data("players", 0, 0))
        << "a missing listing reads the name";
}

// The staff hiring list names a candidate's strongest rating in words, whichever of his ratings it is.
TEST_F(ScrollLists, ACandidatesStrongestRatingIsNamedInWords)
{
    Spawn("staff", "SkivorScrollItemBox", "AsstSkivores");
    constexpr int32_t kSkivorList = 2;
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("staff"), Int(kSkivorList)});
    // The list is set up once and the skivor stays in its first row. The ratings are read from the
    // table at every call, so each change below shows without a new InitializeData.
    const int32_t skivor = std::stoi(Data("staff", 0, 4));
    // In the order of the statement below: the general ratings, then the position ratings.
    constexpr std::array<const char*, 13> kNames{"MOTIVATION",     "GAME STRATEGY", "WORK ETHIC",     "PLAY EVALUATION",
                                                 "QUARTERBACK",    "RUNNING BACK",  "OFFENSIVE LINE", "DEFENSIVE BACK",
                                                 "DEFENSIVE LINE", "LINEBACKER",    "WIDE RECEIVER",  "TIGHT END",
                                                 "SPECIAL TEAMS"};
    constexpr int32_t kLow = 20;
    constexpr int32_t kHigh = 87;
    for (size_t strongest = 0; strongest < kNames.size(); ++strongest) {
        // One value for each name, all low but one. The array's order, that of kNames and that of
        // the columns in the statement must agree, or a rating would be checked against another
        // one's name.
        std::array<int32_t, kNames.size()> r{};
        r.fill(kLow);
        r[strongest] = kHigh;
        ASSERT_EQ(tdb::DbExec("update SKVR set CMOT = ?, CHSG = ?, CETH = ?, CHPE = ?, CRQB = ?, CRRB = ?, CROL = ?, "
                              "CRDB = ?, CRDL = ?, CRLB = ?, CRWR = ?, CHTE = ?, CHST = ? where CCID = ?"_q,
                              r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], skivor),
                  tdb::DbResult::Ok);
        // The names are compared in capitals, so the test fixes the words and leaves their letter
        // case to the text table.
        std::string name = Data("staff", 0, 1);
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(name, kNames[strongest]);
        EXPECT_EQ(Data("staff", 0, 2), std::to_string(kHigh)) << kNames[strongest];
    }
    Kill("staff", "SkivorScrollItemBox");
}
}  // namespace

namespace {

// The button's kind picks the list it serves: "SkivorCreate" works on the skivor editor's options
// and "Default" on none. All natives take a category and mostly an option in it, and numbers that
// name nothing give default values and no failure.
TEST_F(OfficeWidgets, TheSkivorExpandButtonServesTheEditorsList)
{
    Spawn("options", "ExpandButton", "SkivorCreate");
    Spawn("plain", "ExpandButton", "Default");
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "RetrieveCategoryCount", {Text("plain")}), "undefined");
    const int32_t categories = ui::SkivorEditorList().Count();
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "RetrieveCategoryCount", {Text("options")}), std::to_string(categories));
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "RetrieveOptionData", {Text("options"), Int(0)}), "0,,,true")
        << "a missing option gives the record's defaults";
    // The last category has a confirm text of its own, while the first one gets the common text.
    // The number is taken from the count, so the test holds if categories are added before the
    // last.
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "RetrieveConfirmText", {Text("options"), Int(categories - 1)}), Ui("CC08"));
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "RetrieveConfirmText", {Text("options"), Int(0)}), Ui("CCCH"));

    ui::SkivorOptionItem* chin = ui::SkivorEditorItemAt(0, 0);
    ASSERT_NE(chin, nullptr);
    // Put at the upper end by hand, so that one step to the right must wrap: the highest value
    // goes to the lowest and the answer is the new value.
    chin->value = chin->Max();
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "ValueChangedRight", {Text("options"), Int(0), Int(0)}),
              std::to_string(chin->Min()))
        << "right at the top wraps to the bottom";
    EXPECT_EQ(Call("SkvUIExpandButton_GS", "ValueChangedRight", {Text("options"), Int(0), Int(99)}), "0");
    const std::vector<std::string> data =
        Fields(Call("SkvUIExpandButton_GS", "RetrieveOptionData", {Text("options"), Int(0), Int(99)}));
    // An unknown option reads as a neutral record with the range 0 to 100 and the value 50. This
    // differs from the answer to a missing option number above, which has fewer fields.
    EXPECT_EQ(data, (std::vector<std::string>{"1", "", "0", "100", "50", "true"})) << "an option that is not there";
}

}  // namespace

namespace {

/// The play-now options on the probe's path, with both sides on the default rosters and side 0 at home.
class PlayNowOptionsTest : public OfficeWidgets {
protected:
    void SetUp() override
    {
        OfficeWidgets::SetUp();
        // The set-up of the two sides outlives a test, so it is brought to a known state: both on
        // the league's rosters, and side 0 in slot 0. The list of saved rosters is emptied for the
        // same reason.
        match::SetTeamSlotSource(1, match::TeamSource::League, 0);
        match::SetTeamSlotSource(0, match::TeamSource::League, 0);
        match::SetTeamSlotSide(0, 0);
        ui::GetSaveLoadState().ClearLists();
        // The user is the head skivor of a league team.
        int32_t user = -1;
        {
            // Reads the first head skivor of a league team and makes him the only user. The
            // franchise team can be offered as a side only if the user has one.
            tdb::DbScan heads("select CCID into ? from SKVR where TGID < 32 and COPS = 0"_q, &user);
            ASSERT_TRUE(heads.Next());
        }
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
    }
    // The widget goes first, since it works on the lists that are cleared next. The calendar's
    // clock is also taken away, because one of the tests puts in a clock of its own.
    void TearDown() override
    {
        Kill(ClipProbe::kName, "ExpandButton");
        ui::GetSaveLoadState().ClearLists();
        franchise::CalSetClockSource(nullptr);
        franchise::FranUserSkivorReset();
        OfficeWidgets::TearDown();
    }
    // Puts the probe's path in front of the arguments, because the options widget sits on it in
    // all these tests and its calls back to the movie are to be recorded.
    static std::string Native(const char* native, std::vector<kiv::KivValue*> arguments = {})
    {
        arguments.insert(arguments.begin(), Text(ClipProbe::kName));
        return Call("SkvUIExpandButton_GS", native, arguments);
    }
    static std::string Shown(int32_t option) { return Native("RetrieveOptionData", {Int(0), Int(option)}); }
    // The text that RetrieveOptionData gives for a roster entry: a leading 0, the label, the
    // choice on show and the flag. The start entry has another form, with a 3 in front and no
    // choice.
    static std::string Roster(const char* listId, const std::string& caption)
    {
        return "0," + Ui(listId) + "," + caption + ",true";
    }
    // Adds a found file to the roster list as the save system would report it. The batch step
    // after it makes the list take the file up, so it has to follow each one.
    static void AddRosterFile(const char* name)
    {
        saves::SaveEntry file;
        file.name = name;
        ASSERT_NE(ui::GetSaveLoadState().FileFound(ui::FileType::Roster, 0, file), nullptr);
        ui::GetSaveLoadState().BatchStep();
    }
};

TEST_F(PlayNowOptionsTest, TheOptionsShowTheRostersTheSideAndTheStartAndListTheRosterFilesOnce)
{
    ASSERT_TRUE(franchise::FranUserHasLeagueTeam()) << "the starter career's user coaches a league team";
    // The spawn itself asks for the list of roster files, so the calls counted below happen before
    // any native is called by the test.
    Spawn(ClipProbe::kName, "ExpandButton", "SkivorNowOptions");
    // Processing begins and the options are shown; the flow has no storage here, so the listing is refused at once
    // and its notice shows the options again (once for the refusal, once for the notice) and ends processing,
    // without asking for a listing again.
    EXPECT_EQ(ClipProbe::calls.size(), 5u) << "the roster files are listed at creation";
    ClipProbe::calls.clear();
    (void)Native("ValueChangedRight", {Int(0), Int(3)});
    // Option 3 is the start entry. It has nothing to step through, so the movie is not told to
    // show the options again.
    EXPECT_TRUE(ClipProbe::calls.empty()) << "the start entry has no list";

    EXPECT_EQ(Native("RetrieveCategoryCount"), "1");
    EXPECT_EQ(Native("RetrieveCategoryName", {Int(0)}), Ui("CCHN"));
    EXPECT_EQ(Native("RetrieveOptionCount", {Int(0)}), "4");
    EXPECT_EQ(Native("RetrieveSelectedOption", {Int(0)}), "3") << "the start entry has the focus";
    EXPECT_EQ(Shown(0), Roster("SS01", Ui("SS03")));
    EXPECT_EQ(Shown(1), Roster("SS02", Ui("SS03")));
    EXPECT_EQ(Shown(2), Roster("SS05", Ui("SS06")));
    EXPECT_EQ(Shown(3), "3," + Ui("SS08") + ",true");
    EXPECT_EQ(Native("RetrieveOptionData", {Int(0)}), "0,,,true") << "a missing option gives the record's defaults";
    EXPECT_EQ(Native("RetrieveOptionHelpText", {Int(0), Int(0)}), "undefined");

    // Side 0 steps to the franchise team; the other side keeps the default rosters.
    EXPECT_EQ(Native("ValueChangedRight", {Int(0), Int(0)}), "0");
    // One step to the right from the default rosters is the franchise team. The other side's
    // source is checked with it, since a shared choice would be carried across as a saved file is.
    EXPECT_EQ(match::TeamSlotSource(0), match::TeamSource::Franchise);
    EXPECT_EQ(match::TeamSlotSource(1), match::TeamSource::League);
    EXPECT_EQ(Shown(0), Roster("SS01", Ui("SS04")));
    // The side option wraps both ways and puts side 0 into the away slot.
    (void)Native("ValueChangedLeft", {Int(0), Int(2)});
    // The side option has two values, so a step left from 0 wraps to 1, and the step right
    // afterwards wraps back to 0.
    EXPECT_EQ(match::TeamSlotSide(0), 1);
    EXPECT_EQ(Shown(2), Roster("SS05", Ui("SS07")));
    (void)Native("ValueChangedRight", {Int(0), Int(2)});
    EXPECT_EQ(match::TeamSlotSide(0), 0);
}

TEST_F(PlayNowOptionsTest, ASavedRosterIsSharedByTheSidesAndOneThatIsGoneFallsBack)
{
    AddRosterFile("ROSTER00");
    Spawn(ClipProbe::kName, "ExpandButton", "SkivorNowOptions");
    // The file was added before the spawn, and creating the widget must not drop it from the list.
    ASSERT_EQ(ui::GetSaveLoadState().ListCount(ui::FileType::Roster), 1);
    // Left from the default rosters wraps to the last entry, the file; side 0 is carried along with it.
    (void)Native("ValueChangedLeft", {Int(0), Int(1)});
    // A saved roster is the one source that both sides have to share, so choosing it for one side
    // changes the other as well.
    EXPECT_EQ(match::TeamSlotSource(1), match::TeamSource::SavedFile);
    EXPECT_EQ(match::TeamSlotSource(0), match::TeamSource::SavedFile);
    EXPECT_EQ(Shown(1), Roster("SS02", "ROSTER00"));
    EXPECT_EQ(Shown(0), Roster("SS01", "ROSTER00")) << "the other list is matched to the set-up again";

    // The file is gone when the options come back: side 0 falls back to the franchise team, side 1 to the default.
    Kill(ClipProbe::kName, "ExpandButton");
    // The set-up still names the saved file, but the list no longer has it. The new widget must
    // notice that and choose another source for each side before it shows them.
    ui::GetSaveLoadState().ClearLists();
    Spawn(ClipProbe::kName, "ExpandButton", "SkivorNowOptions");
    // The two sides fall back differently. Side 0 can take the user's franchise team, while side 1
    // returns to the league's rosters.
    EXPECT_EQ(match::TeamSlotSource(0), match::TeamSource::Franchise);
    EXPECT_EQ(match::TeamSlotSource(1), match::TeamSource::League);
    EXPECT_EQ(Shown(0), Roster("SS01", Ui("SS04")));
    EXPECT_EQ(Shown(1), Roster("SS02", Ui("SS03")));
}

TEST_F(PlayNowOptionsTest, AFranchiseTeamThatCannotPlayIsRefusedAndChangesNothing)
{
    ASSERT_EQ(franchise::PosSchemesLoad(), franchise::DbResult::Ok) << "the positions' roster needs";
    // Static, since the clock source is a function without captures and can only reach a variable
    // that lives outside it. It is set to 0 on its own line, because a static would keep the value
    // of an earlier run.
    static franchise::Slot now;
    now = 0;
    franchise::CalSetClockSource([]() -> franchise::Slot { return now; });
    ASSERT_TRUE(franchise::CalNowInPeriod(franchise::Period::StaffWeek)) << "the calendar opens in the staff week";
    Spawn(ClipProbe::kName, "ExpandButton", "SkivorNowOptions");
    (void)Native("ValueChangedRight", {Int(0), Int(0)});
    ASSERT_EQ(match::TeamSlotSource(0), match::TeamSource::Franchise);
    // Confirms the options and returns the body of the notice that comes up. The native answers
    // "true" for a refusal as well, so the answer alone proves nothing: the title and the absence
    // of a game row do.
    const auto refusal = [&] {
        ui::GenPopCancelRequest();
        EXPECT_EQ(Native("ConfirmOptions", {Int(0)}), "true");
        EXPECT_EQ(ui::GenPopCurrent().title, Ui("SS11"));
        EXPECT_EQ(tdb::DbCount("select * from MTGI where MTGT = 1"_q), 0) << "no game was set up";
        return ui::GenPopCurrent().body;
    };
    // Set to 1 here so that the refusal is due to the staff week alone. The value 0, used further
    // down, stands for a calendar that has not been laid and is refused with the same text.
    ASSERT_EQ(tdb::DbExec("update SEAI set SECT = 1"_q), tdb::DbResult::Ok);
    EXPECT_EQ(refusal(), Ui("SS12")) << "the staff week";
    // A week in half-hour slots: 7 days of 48 make 336.
    constexpr franchise::Slot kWeek = 336;
    // Moves the clock on week by week until the staff week is over. The limit of 60 weeks, more
    // than a year, keeps a calendar without an end to that period from looping forever.
    while (franchise::CalNowInPeriod(franchise::Period::StaffWeek) && now < 60 * kWeek)
        now = static_cast<franchise::Slot>(now + kWeek);
    ASSERT_FALSE(franchise::CalNowInPeriod(franchise::Period::StaffWeek));
    ASSERT_EQ(tdb::DbExec("update SEAI set SECT = 0"_q), tdb::DbResult::Ok);
    EXPECT_EQ(refusal(), Ui("SS12")) << "no calendar laid yet";
    ASSERT_EQ(tdb::DbExec("update SEAI set SECT = 1"_q), tdb::DbResult::Ok);
    // Moves every player of the user's team to the free agents. The team still exists and the time
    // is right now, so only the empty roster can be the reason for the refusal.
    ASSERT_EQ(tdb::DbExec("update PLAY set TGID = ? where TGID = ?"_q, franchise::kFreeAgentTeam,
                          franchise::FranUserTeamId()),
              tdb::DbResult::Ok);
    EXPECT_EQ(refusal(), Ui("SS13")) << "a team without players";
    franchise::PosSchemesReset();
}

// The way through: with the league's rosters on both sides nothing can refuse the game. Confirming
// must write the game's row, its mode and phase, and who controls which side.
TEST_F(PlayNowOptionsTest, StartingWithTheDefaultRostersSetsUpTheGameAndGivesTheUserSideZero)
{
    Spawn(ClipProbe::kName, "ExpandButton", "SkivorNowOptions");
    (void)Native("ValueChangedRight", {Int(0), Int(2)});  // side 0 plays away
    EXPECT_EQ(Native("ConfirmOptions", {Int(0)}), "true");
    EXPECT_EQ(tdb::DbCount("select * from MTGI where MTGT = 1"_q), 1);
    int32_t modeType = -1;
    int32_t phase = -1;
    ASSERT_EQ(tdb::DbExec("select MTYP into ?, MCSA into ? from MOIN"_q, &modeType, &phase), tdb::DbResult::Ok);
    EXPECT_EQ(modeType, 0);
    EXPECT_EQ(phase, static_cast<int32_t>(franchise::Phase::MatchSetup));
    // One control row: only the user plays, and the other side is left without a controller.
    EXPECT_EQ(tdb::DbCount("select * from TMCO"_q), 1);
    // Side 0 was moved to the away slot above, so the user's controller must be found at slot 1
    // and not at slot 0.
    EXPECT_EQ(franchise::TeamControllerOfSlot(1), ui::UiControllerId()) << "the user's controller drives side 0";
    (void)franchise::LeagDbClose();
}

TEST_F(OfficeWidgets, TheMailScreenOpensTheInboxAndShowsTheNewestMail)
{
    PostMail(0, 0);
    PostMail(1, 0);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    // The screen goes through the level manager as in the game, so the widget is spawned by the
    // movie and not by the test. The inbox must be opened on that way.
    ASSERT_TRUE(manager->RequestScreen(19, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 20 && manager->StateOf(2) != ui::LevelState::Shown; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager->StateOf(2), ui::LevelState::Shown);
    // The screen's own timeline runs once its movie has arrived.
    for (int32_t frame = 0; frame < 20 && !ui::CurrentWidgetInstance(ui::WidgetClass::SkivorEmailBox); ++frame)
        ui::GameUiFrame();
    EXPECT_NE(ui::CurrentWidgetInstance(ui::WidgetClass::SkivorEmailBox), nullptr);
    EXPECT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Email);
    // Two unread mails were posted, and the movie reads the one that it shows first, so one is
    // left.
    EXPECT_EQ(franchise::MailInbox::UnreadCount(), 1) << "showing the newest mail marks it read";
}

}  // namespace

namespace {

// The mode object carries the natives that a movie calls in this mode, so it is created first and
// forgotten at the end. The help's countdown is read directly, since no bar is up to show it.
TEST_F(OfficeWidgets, TheOfficeHelpStaysWhileExpandedAndTheDevelopmentScreenAloneShowsOutlooks)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    EXPECT_EQ(Call("OffField_GS", "QAIOffice_SetHUDContextHelpExpanded", {kiv::KivNewBoolean(true)}), "undefined");
    // While expanded the countdown holds -1, so ticks leave the help where it is. Collapsing
    // starts it at 10.
    EXPECT_EQ(ui::OfficeHudHelpCountdown(), -1);
    (void)Call("OffField_GS", "QAIOffice_SetHUDContextHelpExpanded", {kiv::KivNewBoolean(false)});
    EXPECT_EQ(ui::OfficeHudHelpCountdown(), 10) << "collapsed, it goes after ten frames";
    EXPECT_EQ(Call("OffField_GS", "ShowDevelopmentAttribute", {Int(1)}), "false") << "no development list is up";
    EXPECT_EQ(Call("OffField_GS", "ShowDevelopmentAttribute"), "undefined");
    // The countdown is kept outside the bar and would run on in another test, so it is stopped
    // again.
    ui::OfficeHudSetHelpCountdown(-1);
    ui::ForgetGameModeObject();
}

TEST_F(OfficeWidgets, TheCalendarsJumpWaitsForTheSaveOrTheUsersNo)
{
    // Static, so that the callback below can write to it without a capture. The ids given to the
    // prompt differ in every round, and so the list tells which rounds jumped and in what order.
    static std::vector<franchise::RowId> jumps;
    jumps.clear();
    const auto jump = [](franchise::RowId task) { jumps.push_back(task); };
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // Without a user there is nothing to save. The prompt answers false and does not call the
    // jump, so the caller has to make it himself.
    EXPECT_FALSE(ui::JumpSavePromptStart(7, jump)) << "with no career the caller jumps unsaved";

    int32_t user = -1;
    {
        tdb::DbScan heads("select CCID into ? from SKVR where TGID < 32 and COPS = 0"_q, &user);
        ASSERT_TRUE(heads.Next());
    }
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // Waits until the prompt's own popup shows and a receiver is set, then gives the button's
    // number. The assertion in it keeps an answer from going to nobody.
    const auto answer = [](uint8_t button) {
        // Its popup on screen, not merely a receiver: one that an earlier popup left unanswered is not the prompt's.
        const auto up = [] { return ui::GenPopCurrent().state == ui::GenPopState::Showing && ui::PopupReceiverSet(); };
        for (int32_t frame = 0; frame < 40 && !up(); ++frame)
            ui::GameUiFrame();
        ASSERT_TRUE(up()) << "the prompt is up";
        ui::DeliverPopupResult(button);
    };
    constexpr uint8_t kYes = 0;
    constexpr uint8_t kNo = 1;
    constexpr uint8_t kCancel = 2;

    // Each round starts the prompt again, which is possible only if the round before has let go of
    // it. The three answers differ in what happens to the jump: no makes it at once, cancel drops
    // it and yes puts it off until the save has ended.
    ASSERT_TRUE(ui::JumpSavePromptStart(7, jump));
    EXPECT_TRUE(ui::JumpSavePromptPending());
    answer(kNo);
    EXPECT_EQ(jumps, (std::vector<franchise::RowId>{7})) << "no save, and the jump at once";
    EXPECT_FALSE(ui::JumpSavePromptPending());

    ASSERT_TRUE(ui::JumpSavePromptStart(8, jump));
    answer(kCancel);
    EXPECT_EQ(jumps.size(), 1u) << "cancelled, nothing jumps";

    ASSERT_TRUE(ui::JumpSavePromptStart(9, jump));
    answer(kYes);
    EXPECT_TRUE(ui::JumpSavePromptPending()) << "the saved files take it over";
    // After a yes the end comes from the file list. Gone without a save, it drops the jump with id
    // 9, and the next round proves that a finished save makes it.
    ui::JumpSavePromptFinish(ui::kJumpSaveListGone);
    EXPECT_EQ(jumps.size(), 1u) << "leaving the files unsaved makes no jump";
    ASSERT_TRUE(ui::JumpSavePromptStart(10, jump));
    answer(kYes);
    ui::JumpSavePromptFinish(ui::kJumpSaveDone);
    // Only 7 and 10 are in the list: 8 was cancelled and 9 was left unsaved.
    EXPECT_EQ(jumps, (std::vector<franchise::RowId>{7, 10})) << "saved, then the jump";
    franchise::FranUserSkivorReset();
}

TEST_F(OfficeWidgets, TheUsersDoneEndsAMeetingWhoseTalkIsOverButNotOneWithTalkLeft)
{
    // The season is started here without a change of user. What the test needs is a running task,
    // a calendar to tell the draft from, and the office's lists.
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::StartOfYearMeeting), tdb::DbResult::Ok);
    // A task that has been replaced is not running yet. The state is set by hand, and leaving it
    // is the sign that the task has ended.
    season.SetRunState(franchise::RunState::TaskRunning);
    office::OfficeTodoCreate();
    constexpr int32_t kTalkTree = 0;
    constexpr int32_t kTalkNode = 4;
    // One item in the talk tree holds the meeting. The same item is removed at the end, and the
    // same call of OfficeTaskEndHandle then succeeds.
    ASSERT_TRUE(office::OfficeTodo()->Add(kTalkTree, kTalkNode, 1));

    ui::OfficeTaskEndHandle();
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E303")) << "the owner still has something to say";
    EXPECT_EQ(season.GetRunState(), franchise::RunState::TaskRunning);
    ui::GenPopCancelRequest();
    // The same meeting after the draft: the calendar is now the way on, and the notice names it as the advance does.
    const franchise::TaskRow before = season.GetCurrentTaskRow();
    franchise::TaskRow late = before;
    // One slot after the draft's end is the first moment at which the other notice applies.
    late.slot = static_cast<franchise::Slot>(franchise::CalEventSlot(franchise::Milestone::DraftEnd) + 1);
    ASSERT_EQ(season.UpdateTaskRow(late), tdb::DbResult::Ok);
    ASSERT_EQ(season.GetCurrentTaskRow().slot, late.slot);
    ui::OfficeTaskEndHandle();
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E302")) << "after the draft the calendar takes the user on";
    EXPECT_EQ(season.GetRunState(), franchise::RunState::TaskRunning);
    ui::GenPopCancelRequest();
    ASSERT_EQ(season.UpdateTaskRow(before), tdb::DbResult::Ok);

    ASSERT_TRUE(office::OfficeTodo()->Remove(kTalkTree, kTalkNode, 1));
    ui::OfficeTaskEndHandle();
    EXPECT_NE(season.GetRunState(), franchise::RunState::TaskRunning) << "the season goes on to the next task";
    office::OfficeTodoDestroy();
    (void)season.Shutdown();
    season.Reset();
}

// Items can still stand on the office's lists at the year's end: a call never returned, the items that a running
// task had on the computer when its career was saved. The offer letters that close the year empty the office's lists,
// and so does the turn of the year, which a run of the calendar over the letters' day reaches with the items still
// standing: the next year's first meeting with the owner ends once his talk is over, as the first year's does.
TEST_F(OfficeWidgets, TheYearsLeftoverComputerItemsDoNotHoldTheNextYearsFirstMeeting)
{
    using franchise::TaskType;
    // Wrapped so that a failed start ends the test here. The items and tasks below would otherwise
    // work on lists that were never made.
    ASSERT_NO_FATAL_FAILURE(StartTheUsersSeason());
    franchise::SeasonManager& season = franchise::Season();
    constexpr int32_t kTalkTree = 0;
    constexpr int32_t kTalkNode = 4;
    constexpr int32_t kComputerTree = 1;
    // The items are counted at this node, which gathers everything below it, so one number tells
    // whether anything waits at the computer.
    constexpr int32_t kComputerRoot = 5;
    constexpr int32_t kPhoneTree = 2;
    constexpr int32_t kPhoneNode = 3;
    constexpr int32_t kInTray = 3;
    constexpr int32_t kLettersNode = 1;
    // Only makes the type the running task, without its Begin. The helper after it adds Begin,
    // which is what lays out a task's work and, for the offers, clears the old items away.
    const auto run = [&season](TaskType type) {
        ASSERT_EQ(season.ReplaceCurrentTask(type), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
    };
    const auto begin = [&season, &run](TaskType type) {
        ASSERT_NO_FATAL_FAILURE(run(type));
        ASSERT_EQ(franchise::CurrentTaskObject().Begin(season.GetCurrentTaskRow()), tdb::DbResult::Ok);
    };
    // The nodes belong to several tasks, so the clearing cannot be put down to one task taking its
    // own items away.
    const auto leaveTheYearsItems = [&] {
        for (const int32_t node : {18, 8, 10, 16, 15})
            ASSERT_TRUE(office::OfficeTodo()->Add(kComputerTree, node, 1));
        ASSERT_TRUE(office::OfficeTodo()->Add(kPhoneTree, kPhoneNode, 1)) << "and a call was never returned";
    };

    ASSERT_NO_FATAL_FAILURE(leaveTheYearsItems());
    ASSERT_NO_FATAL_FAILURE(begin(TaskType::ReadOffers));
    EXPECT_EQ(office::OfficeTodoCount8(kComputerTree, kComputerRoot), 0) << "the letters' day: the items are gone";
    EXPECT_EQ(office::OfficeTodoCount8(kPhoneTree, kPhoneNode), 0) << "and so is the old call";
    // The in-tray holds as many items as there are offers. The count proves that the lists were
    // emptied before the letters were put in and not after.
    EXPECT_EQ(office::OfficeTodoCount8(kInTray, kLettersNode), static_cast<int32_t>(franchise::JobOfferCount()))
        << "the letters alone wait";

    // The first clearing is done, so the items are laid out once more. The turn of the year has to
    // empty the lists by itself.
    ASSERT_NO_FATAL_FAILURE(leaveTheYearsItems());
    ASSERT_EQ(season.YearEndRollover(), tdb::DbResult::Ok);
    // The turn has written lines for the simulation's log, which would otherwise wait for the next
    // screen that shows one.
    franchise::ResetSimLines();
    EXPECT_EQ(office::OfficeTodoCount8(kComputerTree, kComputerRoot), 0) << "the turn: the items are gone";
    EXPECT_EQ(office::OfficeTodoCount8(kPhoneTree, kPhoneNode), 0);

    ASSERT_NO_FATAL_FAILURE(run(TaskType::StartOfYearMeeting));
    // The talk tree is emptied first, so the one item added next is all that can hold the meeting.
    office::OfficeTodo()->ClearTree(kTalkTree);
    ASSERT_TRUE(office::OfficeTodo()->Add(kTalkTree, kTalkNode, 1));
    ui::OfficeTaskEndHandle();
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E303")) << "while the owner has something to say the meeting holds";
    ui::GenPopCancelRequest();
    ASSERT_TRUE(office::OfficeTodo()->Remove(kTalkTree, kTalkNode, 1));
    ui::OfficeTaskEndHandle();
    EXPECT_NE(season.GetRunState(), franchise::RunState::TaskRunning) << "his talk over, the meeting ends";
    EndTheUsersSeason();
}

// Within the year too, what a task laid on the computer goes with it when it ends, however much of it was done: a
// designer's day with one play of three made, a staff list never looked at. Left standing, it would keep a later task
// that ends once nothing waits at the computer (a meeting, a day off) from ever ending.
TEST_F(OfficeWidgets, AnEndedTasksComputerItemsGoWithItAndHoldNoLaterTaskOfTheYear)
{
    using franchise::TaskType;
    ASSERT_NO_FATAL_FAILURE(StartTheUsersSeason());
    franchise::SeasonManager& season = franchise::Season();
    constexpr int32_t kTalkTree = 0;
    constexpr int32_t kComputerTree = 1;
    constexpr int32_t kComputerRoot = 5;
    constexpr int32_t kDesignerNode = 18;
    // Replaces the current task and marks it as running. Begin and End are called by the loop
    // itself, because the test looks at the computer's items between the two.
    const auto run = [&season](TaskType type) {
        ASSERT_EQ(season.ReplaceCurrentTask(type), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
    };

    // The kinds that lay work on the computer. A new task of this sort belongs in the list, since
    // one that keeps its items would block the meeting at the end.
    for (const TaskType type : {TaskType::PlayDesigner, TaskType::ManageStaff, TaskType::PlayerProgression,
                                TaskType::ReviewRoster, TaskType::SetSchedule, TaskType::SignDraftPicks,
                                TaskType::ResignPlayers, TaskType::GamePlanMeeting, TaskType::ScoutPlayers}) {
        ASSERT_NO_FATAL_FAILURE(run(type));
        franchise::OfficeTask& task = franchise::CurrentTaskObject();
        ASSERT_EQ(task.Begin(season.GetCurrentTaskRow()), tdb::DbResult::Ok);
        // Without work at the start, the 0 after the end would prove nothing.
        EXPECT_GT(office::OfficeTodoCount8(kComputerTree, kComputerRoot), 0)
            << "task " << static_cast<int32_t>(type) << " gives work at the computer while it runs";
        if (type == TaskType::PlayDesigner) {
            // The designer's task has several items. Taking one away leaves a rest that is neither
            // everything nor nothing, and End must clear what is really left.
            ASSERT_TRUE(office::OfficeTodo()->Remove(kComputerTree, kDesignerNode, 1)) << "one play is made";
        }
        ASSERT_EQ(task.End(season.GetCurrentTaskRow()), tdb::DbResult::Ok);
        EXPECT_EQ(office::OfficeTodoCount8(kComputerTree, kComputerRoot), 0)
            << "task " << static_cast<int32_t>(type) << " took what was left of its work along";
    }

    // The proof of the purpose: after all these tasks a meeting with no talk left can end, which
    // it could not do if a single item had stayed.
    ASSERT_NO_FATAL_FAILURE(run(TaskType::StartOfYearMeeting));
    office::OfficeTodo()->ClearTree(kTalkTree);
    ui::OfficeTaskEndHandle();
    EXPECT_NE(season.GetRunState(), franchise::RunState::TaskRunning) << "with the talk over the meeting ends";
    EndTheUsersSeason();
}

// A career saved in a running task finds the office's lists as they were saved, items of tasks long ended among them
// (a second year's first meeting with the owner, held by the first year's staff list and plays). The task taken up
// again keeps only its own: the meeting ends once the owner's talk is over, and a designer's day keeps the plays that
// it still waits for.
TEST_F(OfficeWidgets, ATaskTakenUpFromASaveKeepsOnlyItsOwnComputerItems)
{
    using franchise::TaskType;
    ASSERT_NO_FATAL_FAILURE(StartTheUsersSeason());
    franchise::SeasonManager& season = franchise::Season();
    constexpr int32_t kTalkTree = 0;
    constexpr int32_t kComputerTree = 1;
    constexpr int32_t kComputerRoot = 5;
    constexpr int32_t kDesignerNode = 18;
    constexpr std::array kEndedTasksNodes = {8, 10, 16};

    // The designer starts with three plays and one is made, so 2 of its own stay. The meeting has
    // none at the computer, so nothing may be left for it.
    struct Case {
        TaskType type;
        int32_t ownItems;  ///< what the task itself still waits for at the computer
    };
    for (const Case c : {Case{TaskType::StartOfYearMeeting, 0}, Case{TaskType::PlayDesigner, 2}}) {
        ASSERT_EQ(season.ReplaceCurrentTask(c.type), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
        franchise::OfficeTask& task = franchise::CurrentTaskObject();
        ASSERT_EQ(task.Begin(season.GetCurrentTaskRow()), tdb::DbResult::Ok);
        if (c.type == TaskType::PlayDesigner) {
            ASSERT_TRUE(office::OfficeTodo()->Remove(kComputerTree, kDesignerNode, 1)) << "one play of three is made";
        }
        // Adds one item for each of three other tasks. They go into the save together with the
        // task's own.
        for (const int32_t node : kEndedTasksNodes)
            ASSERT_TRUE(office::OfficeTodo()->Add(kComputerTree, node, 1));
        franchise::StateWriter saved;
        task.Save(saved);
        // The running task is left as when the player quits a career: Save is called before
        // Finish, so the saved bytes still hold the running task.
        ASSERT_EQ(task.Finish(), tdb::DbResult::Ok) << "the career is left";

        // Emptied so that everything counted after Load must have come from the saved bytes.
        office::OfficeTodo()->Clear();  // the office comes up anew for the loaded career
        franchise::StateReader loading(saved.Bytes());
        task.Load(loading);
        // The load alone brings back everything, 0 + 3 for the meeting and 2 + 3 for the designer.
        // Sorting out the foreign items is the work of Resume, so this number has to be right
        // before it.
        ASSERT_EQ(office::OfficeTodoCount8(kComputerTree, kComputerRoot), c.ownItems + std::ssize(kEndedTasksNodes))
            << "the save holds the ended tasks' items";
        ASSERT_EQ(task.Resume(), tdb::DbResult::Ok);
        EXPECT_EQ(office::OfficeTodoCount8(kComputerTree, kComputerRoot), c.ownItems)
            << "task " << static_cast<int32_t>(c.type);
        // The total could be right with the wrong items. This line makes sure that the two that
        // stayed are the designer's.
        EXPECT_EQ(office::OfficeTodoCount8(kComputerTree, kDesignerNode), c.ownItems);

        if (c.type == TaskType::StartOfYearMeeting) {
            office::OfficeTodo()->ClearTree(kTalkTree);
            ui::OfficeTaskEndHandle();
            EXPECT_NE(season.GetRunState(), franchise::RunState::TaskRunning) << "his talk over, the meeting ends";
        }
        ASSERT_EQ(task.End(season.GetCurrentTaskRow()), tdb::DbResult::Ok);
    }
    EndTheUsersSeason();
}

// The first draft day has nothing on the office's to-do lists, yet its picks are still to come: a YES to being done
// must not leave the war room and so have the user's picks made for him.
TEST_F(OfficeWidgets, TheUsersDoneDoesNotEndADraftDayWhosePicksAreStillToCome)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::DraftDay), tdb::DbResult::Ok);
    season.SetRunState(franchise::RunState::TaskRunning);
    office::OfficeTodoCreate();
    // The premise: the draft's clock has not run out, so picks remain although the to-do lists are
    // empty. Ending the task must look at the draft and not only at the lists.
    ASSERT_NE(franchise::DraftDay().ClockState(), franchise::DraftDayTask::Clock::Done);
    // Noted before the attempt. An attempt that was refused but had already moved the draft on
    // would change the number.
    const int32_t pick = franchise::DraftCurrentPick();

    ui::OfficeTaskEndHandle();
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E303")) << "the user is told the draft cannot be left yet";
    EXPECT_EQ(season.GetRunState(), franchise::RunState::TaskRunning);
    EXPECT_EQ(franchise::DraftCurrentPick(), pick) << "no pick is made for anybody";
    ui::GenPopCancelRequest();
    office::OfficeTodoDestroy();
    (void)season.Shutdown();
    season.Reset();
}

// The bar offers the key that moves on to the next task only while the key would: open time before the draft moves
// on, and so does a task that counts its work (it asks first while its count is short); a meeting with a talk still
// waiting tells the user why not, and after the draft every task is refused, as the advance itself refuses it.
TEST_F(OfficeWidgets, TheBarOffersTheNextTaskKeyOnlyWhileTheAdvanceWouldMoveOn)
{
    using franchise::TaskType;
    // The season runs from a new calendar, so its current task lies before the draft. The
    // assertion below makes sure of it, since the answers change after the draft's end.
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    office::OfficeTodoCreate();
    ASSERT_LT(season.GetCurrentTaskRow().slot, franchise::CalEventSlot(franchise::Milestone::DraftEnd));
    constexpr int32_t kTalkTree = 0;
    constexpr int32_t kTalkNode = 4;

    // Two questions are asked for each task: whether the key would move on, and which way on the
    // panel names. They must not contradict each other, so both are expected in one row.
    struct Case {
        TaskType type;
        bool open;
        ui::AdvanceRoad road;  ///< what the panel tells the user
    };
    using Road = ui::AdvanceRoad;
    for (const Case& c :
         {Case{TaskType::OpenTime, true, Road::NextTask}, Case{TaskType::WeeklyStaffMeeting, true, Road::NextTask},
          Case{TaskType::ScoutPlayers, true, Road::NextTask}, Case{TaskType::StaffOfficeHours, true, Road::NextTask},
          // The play designer's screen is not there to do its work on, so its task does not hold the user.
          Case{TaskType::PlayDesigner, true, Road::NextTask},
          Case{TaskType::StartOfYearMeeting, false, Road::TaskWork}}) {
        ASSERT_EQ(season.ReplaceCurrentTask(c.type), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
        // Emptied in each round, so only the meeting has something that waits, and the other tasks
        // are judged by their own kind.
        office::OfficeTodo()->ClearTree(kTalkTree);
        if (c.type == TaskType::StartOfYearMeeting) {
            ASSERT_TRUE(office::OfficeTodo()->Add(kTalkTree, kTalkNode, 1)) << "the owner has something to say";
        }
        EXPECT_EQ(ui::QaiAdvanceOpen(), c.open) << "task " << static_cast<int32_t>(c.type);
        EXPECT_EQ(ui::QaiAdvanceRoad(), c.road) << "task " << static_cast<int32_t>(c.type);
    }

    franchise::TaskRow late = season.GetCurrentTaskRow();
    // Moves the current task one slot past the draft's end. Replacing the task afterwards keeps
    // the slot, which the assertion below checks, so the kind can change while the time stays
    // late.
    late.slot = static_cast<franchise::Slot>(franchise::CalEventSlot(franchise::Milestone::DraftEnd) + 1);
    ASSERT_EQ(season.UpdateTaskRow(late), tdb::DbResult::Ok);
    ASSERT_EQ(season.ReplaceCurrentTask(TaskType::OpenTime), tdb::DbResult::Ok);
    season.SetRunState(franchise::RunState::TaskRunning);
    ASSERT_EQ(season.GetCurrentTaskRow().slot, late.slot);
    EXPECT_FALSE(ui::QaiAdvanceOpen()) << "after the draft even open time stays";
    EXPECT_EQ(ui::QaiAdvanceRoad(), ui::AdvanceRoad::Calendar) << "and the calendar is named as the way on";
    // The advance itself is tried as well, so the bar's answer and the real refusal are held
    // against each other.
    ui::QaiAdvanceTask();
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("E302")) << "and the advance says why";
    ui::GenPopCancelRequest();
    // A visit that breaks into a day after the draft has no other way to end: the advance lets it go.
    for (const TaskType visit : {TaskType::OwnerVisit, TaskType::StaffVisit}) {
        ASSERT_EQ(season.ReplaceCurrentTask(visit), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
        ASSERT_EQ(season.GetCurrentTaskRow().slot, late.slot);
        // The visits are the exception to the rule after the draft: the same late slot, but the
        // key is open and the road is the next task.
        EXPECT_TRUE(ui::QaiAdvanceOpen()) << "visit " << static_cast<int32_t>(visit);
        EXPECT_EQ(ui::QaiAdvanceRoad(), ui::AdvanceRoad::NextTask) << "visit " << static_cast<int32_t>(visit);
    }
    office::OfficeTodoDestroy();
    (void)season.Shutdown();
    season.Reset();
}

// A task that counts its work ends at the user's word while its count is short: ] asks whether he is done, and his
// YES ends it, as it does a re-signing day on which nobody was called.
TEST_F(OfficeWidgets, TheAdvanceEndsACountedTaskShortOfItsCountOnceTheUserSaysHeIsDone)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    office::OfficeTodoCreate();
    // Both tasks count their work. The progress is set to 0 and the steps left are checked to be
    // above 0, so the advance meets a task that has not reached its goal.
    for (const franchise::TaskType type : {franchise::TaskType::ResignPlayers, franchise::TaskType::SignPlayers}) {
        ASSERT_EQ(season.ReplaceCurrentTask(type), tdb::DbResult::Ok);
        season.SetRunState(franchise::RunState::TaskRunning);
        franchise::OfficeTask& task = franchise::CurrentTaskObject();
        ASSERT_TRUE(task.IsCounted());
        // The goal comes from the task's weights and must be set before the steps left mean
        // anything.
        task.SetGoalFromWeights();
        task.SetProgress(0);
        ASSERT_GT(task.StepsLeft(), 0);

        ui::QaiAdvanceTask();
        // The advance asks and does not end the task. The task's state and its progress stay as
        // they were until the answer is given.
        EXPECT_EQ(ui::GenPopCurrent().body, Ui("07CR")) << "task " << static_cast<int32_t>(type);
        ui::GenPopCancelRequest();
        EXPECT_EQ(season.GetRunState(), franchise::RunState::TaskRunning) << "the question alone ends nothing";
        EXPECT_EQ(task.Progress(), 0);
        ui::OfficeTaskEndHandle();  // his YES
        EXPECT_NE(season.GetRunState(), franchise::RunState::TaskRunning) << "task " << static_cast<int32_t>(type);
    }
    office::OfficeTodoDestroy();
    (void)season.Shutdown();
    season.Reset();
}

// A variable of the namespace, because the clock source is a function without captures and the
// test has to move the time between its calls.
franchise::Slot directoryClock = 0;

// The conversation directory's trade tab follows the trade window: a trade task offers trades only while the
// calendar's trading days last.
TEST_F(OfficeWidgets, TheDirectorysTradeTabIsOpenOnlyInTheTradingDays)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::TradePlayers), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    // Only a user who passes FranUserCigm is offered the tab, so the test sets CIGM with the
    // user's mark and asserts the result. The time is then the only thing that changes between the
    // cases.
    franchise::SkivorId head = franchise::kNoSkivor;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID < 32 and COPS = 0"_q, &head), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1, CIGM = 1 where CCID = ?"_q, head), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_TRUE(franchise::FranUserCigm());
    Spawn("tabs", "SkivorHorizScrollingTitles", "Directory");
    franchise::CalSetClockSource([] { return directoryClock; });
    const franchise::Slot opens = franchise::CalEventSlot(franchise::Milestone::TradingOpens);
    const franchise::Slot deadline = franchise::CalEventSlot(franchise::Milestone::TradeDeadline);
    // The answer holds seven fields, and the one at index 4 tells whether the trade tab can be
    // chosen.
    constexpr size_t kTradeTabEnabled = 4;
    // Both ends belong to the trading days: the opening slot and the deadline itself give "1", and
    // one slot before or after gives "0".
    const struct {
        franchise::Slot now;
        const char* enabled;
    } cases[] = {{static_cast<franchise::Slot>(opens - 1), "0"},
                 {opens, "1"},
                 {deadline, "1"},
                 {static_cast<franchise::Slot>(deadline + 1), "0"}};
    for (const auto& c : cases) {
        directoryClock = c.now;
        const std::vector<std::string> tabs =
            Fields(Call("SkvUISkivorHorizScrollingTitles_GS", "OnInit", {Text("tabs"), Text("Directory")}));
        ASSERT_EQ(tabs.size(), 7u);
        EXPECT_EQ(tabs[kTradeTabEnabled], c.enabled) << "slot " << c.now;
    }
    // Puts a clock back that follows the season, because the one used above would go on giving the
    // last case's slot.
    franchise::CalSetClockSource([] { return franchise::Season().CurrentSlot(); });
    (void)season.Shutdown();
    season.Reset();
    franchise::FranUserSkivorReset();
}

TEST_F(OfficeWidgets, LeavingTheTeamSelectLetsTheLeagueGo)
{
    // The league's database is opened first, so that its being closed afterwards is the work of
    // the native and not the state from before.
    ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Db), franchise::DbResult::Ok);
    ui::CreateGameModeObjectFor(ui::GameMode::FrontEnd);
    EXPECT_EQ(Call("FrontEnd_GS", "TeamSelect_GoBack"), "undefined");
    EXPECT_FALSE(tdb::DbIsOpen(franchise::kLeagueDb));
    ui::ForgetGameModeObject();
}

TEST_F(OfficeWidgets, TheFranchisesProgressLinesReachTheSimulationLog)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    // The lines can only reach the panel once its screen has registered itself, which takes some
    // frames after the request.
    ASSERT_TRUE(manager->RequestScreen(93, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 40 && !ui::SimLogRegistered(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::SimLogRegistered()) << "the log's screen registers itself";
    std::array<char, 512> text{};
    kiv::KivGetVariableText("_level0.OVERLAY_2.logText", text);
    // The lines queued before it came up, or else the word that the run is waiting for: never an empty panel.
    EXPECT_FALSE(std::string(text.data()).empty());
    franchise::Screens().AddSimLine(franchise::SimLineKind::Date, "SUN 09/11/05");
    franchise::Screens().AddSimLine(franchise::SimLineKind::Body, "KESTRELS 21, MOOSE 17");
    // With the screen up, a line goes straight to the panel. A waiting line here would mean that
    // it was queued as if no screen were there.
    EXPECT_EQ(ui::SimLogWaitingLines(), 0);
    kiv::KivGetVariableText("_level0.OVERLAY_2.logText", text);
    const std::string shown(text.data());
    EXPECT_NE(shown.find("SUN 09/11/05"), std::string::npos) << shown;
    EXPECT_NE(shown.find("KESTRELS 21, MOOSE 17"), std::string::npos) << shown;
    ASSERT_TRUE(manager->CloseLevel(2, nullptr));
    // Closing only starts the screen's way out. The check that the log has let go must wait until
    // the level is empty.
    for (int32_t frame = 0; frame < 40 && manager->StateOf(2) != ui::LevelState::Empty; ++frame)
        ui::GameUiFrame();
    EXPECT_FALSE(ui::SimLogRegistered()) << "the log's screen lets go as it leaves";
    ui::ForgetGameModeObject();
}

// A task's header stands right over its date and its lines: the blank line parts one task from the next, not a
// header from the date it is written with.
TEST_F(OfficeWidgets, TheSimulationLogKeepsEachHeaderWithItsDate)
{
    using franchise::SimLineKind;
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(manager->RequestScreen(93, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 40 && !ui::SimLogRegistered(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::SimLogRegistered());
    // The lines cover each neighbourhood that matters: a header before its date, a header after a
    // body, and a date that follows another date without a header of its own.
    franchise::Screens().AddSimLine(SimLineKind::Header, "SCOUT PLAYERS");
    franchise::Screens().AddSimLine(SimLineKind::Date, "TUE 05/01/07, 10:00AM");
    franchise::Screens().AddSimLine(SimLineKind::Body, "THE SCOUTS HANDED IN THEIR REPORT");
    franchise::Screens().AddSimLine(SimLineKind::Header, "SIGN PLAYERS");
    franchise::Screens().AddSimLine(SimLineKind::Date, "TUE 05/01/07, 2:30PM");
    franchise::Screens().AddSimLine(SimLineKind::Date, "WED 05/02/07, 10:00AM");
    franchise::Screens().AddSimLine(SimLineKind::Body, "A LINE OF THE NEXT DAY");
    std::array<char, 512> text{};
    kiv::KivGetVariableText("_level0.OVERLAY_2.logText", text);
    // The rules can be read from this text: a header is set in by two blanks, a body by six and a
    // date by none. A blank line stands before a header that follows other lines and before a date
    // that does not follow its header.
    EXPECT_EQ(std::string(text.data()), "  SCOUT PLAYERS\n"
                                        "TUE 05/01/07, 10:00AM\n"
                                        "      THE SCOUTS HANDED IN THEIR REPORT\n"
                                        "\n"
                                        "  SIGN PLAYERS\n"
                                        "TUE 05/01/07, 2:30PM\n"
                                        "\n"
                                        "WED 05/02/07, 10:00AM\n"
                                        "      A LINE OF THE NEXT DAY");
    // A long run keeps the newest lines, and the panel does not open on the blank that parted two entries.
    for (int32_t day = 0; day < 12; ++day) {
        // Each round adds three lines: the blank, the date and the result. The 9 lines from before
        // and 12 rounds make 45, more than twice what the panel holds.
        franchise::Screens().AddSimLine(SimLineKind::Date, "SUN 09/16/07, " + std::to_string(day + 1) + ":00PM");
        franchise::Screens().AddSimLine(SimLineKind::Body, "GALES 37, BOARS 0");
    }
    kiv::KivGetVariableText("_level0.OVERLAY_2.logText", text);
    const std::string rolled(text.data());
    // The last text must stand at the very end, so the panel follows the newest line and no blank
    // comes after it.
    EXPECT_EQ(rolled.rfind("GALES 37, BOARS 0"), rolled.size() - std::string_view("GALES 37, BOARS 0").size());
    EXPECT_FALSE(rolled.starts_with("\n")) << rolled;
    // The newest 21 lines are seven rounds of three and would begin with a blank. That one is
    // dropped, so 20 lines are left, with 19 line breaks between them.
    EXPECT_EQ(std::count(rolled.begin(), rolled.end(), '\n'), 19) << "at most the panel's 21 lines, less the blank";
    ASSERT_TRUE(manager->CloseLevel(2, nullptr));
    for (int32_t frame = 0; frame < 40 && manager->StateOf(2) != ui::LevelState::Empty; ++frame)
        ui::GameUiFrame();
    ui::ForgetGameModeObject();
}

// A long run's first lines are not lost by its end: the finished log scrolls back to them by the keys and the wheel,
// while a running log keeps to its newest lines.
TEST_F(OfficeWidgets, TheFinishedSimulationLogScrollsBackToTheRunsFirstLines)
{
    using franchise::SimLineKind;
    constexpr int32_t kUp = 2;
    constexpr int32_t kDown = 3;
    constexpr int32_t kWheel = 34;
    constexpr int32_t kDays = 30;
    // The run writes 3 + 30 x 3 = 93 lines with its blanks. From the last 21 of them the way to
    // the top is 72 lines, so 90 presses are enough to reach it and to press on against the end.
    constexpr int32_t kPresses = 3 * kDays;
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(manager->RequestScreen(93, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 40 && !ui::SimLogRegistered(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::SimLogRegistered());
    franchise::Screens().AddSimLine(SimLineKind::Header, "RETIREMENTS");
    franchise::Screens().AddSimLine(SimLineKind::Date, "MON 02/06/06, 10:00AM");
    franchise::Screens().AddSimLine(SimLineKind::Body, "A VETERAN HANGS UP HIS BOOTS");
    for (int32_t day = 0; day < kDays; ++day) {
        franchise::Screens().AddSimLine(SimLineKind::Date, "TUE 02/07/06, " + std::to_string(day + 1) + ":00PM");
        franchise::Screens().AddSimLine(SimLineKind::Body, "GALES 37, BOARS 0");
    }
    // Reads the panel's text afresh at each call. The buffer is larger than in the tests above, so
    // that a full panel of 21 lines fits.
    const auto shown = [] {
        std::array<char, 4096> text{};
        kiv::KivGetVariableText("_level0.OVERLAY_2.logText", text);
        return std::string(text.data());
    };
    // A press and its release each get a frame of their own. Without the release between them,
    // several presses could pass as one key held down.
    const auto press = [](int32_t action, int32_t times) {
        for (int32_t i = 0; i < times; ++i) {
            ui::ForwardInputToUi(0, action, 1.0f);
            ui::GameUiFrame();
            ui::ForwardInputToUi(0, action, 0.0f);
            ui::GameUiFrame();
        }
    };
    // The same presses as after the end, made while the log still runs. They must not move it,
    // which the missing first header shows.
    press(kUp, kPresses);
    EXPECT_EQ(shown().find("RETIREMENTS"), std::string::npos) << "the running log follows its newest line";

    // The end of the run is what switches the keys on. The hint below then tells the user that he
    // can scroll.
    ui::SimLogNotifyComplete(false);
    ui::GameUiFrame();
    std::array<char, 256> hint{};
    kiv::KivGetVariableText("_level0.OVERLAY_2.hintText", hint);
    EXPECT_NE(std::string(hint.data()).find("SCROLL"), std::string::npos) << hint.data();
    press(kUp, kPresses);
    const std::string top = shown();
    EXPECT_TRUE(top.starts_with("  RETIREMENTS\nMON 02/06/06, 10:00AM\n      A VETERAN HANGS UP HIS BOOTS")) << top;
    // The first line is a header and not a blank, so nothing is dropped at the top and all 21
    // lines are shown, with 20 breaks.
    EXPECT_EQ(std::count(top.begin(), top.end(), '\n'), 20) << "a full panel of 21 lines";
    // One press moves by one line: the header goes out and the date below it becomes the first.
    press(kDown, 1);
    EXPECT_TRUE(shown().starts_with("MON 02/06/06")) << shown();

    for (int32_t step = 0; step < kPresses; ++step) {
        // A negative turn of the wheel goes towards the newest line. It needs no release, since
        // every turn is an event of its own.
        ui::ForwardInputToUi(0, kWheel, -1.0f);
        ui::GameUiFrame();
    }
    const std::string bottom = shown();
    EXPECT_EQ(bottom.find("RETIREMENTS"), std::string::npos) << bottom;
    EXPECT_TRUE(bottom.ends_with("TUE 02/07/06, 30:00PM\n      GALES 37, BOARS 0")) << bottom;
    ui::ForwardInputToUi(0, kWheel, 1.0f);
    for (int32_t frame = 0; frame < 3; ++frame)
        ui::GameUiFrame();
    // One line up takes the last body out of the panel, so the text now ends with the date above
    // it.
    EXPECT_TRUE(shown().ends_with("TUE 02/07/06, 30:00PM")) << "the wheel up goes back a line: " << shown();
    ASSERT_TRUE(manager->CloseLevel(2, nullptr));
    for (int32_t frame = 0; frame < 40 && manager->StateOf(2) != ui::LevelState::Empty; ++frame)
        ui::GameUiFrame();
    ui::ForgetGameModeObject();
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, TheOfficeBarShowsWhatTheHudTellsIt)
{
    // Here the bar comes from its real movie and not from the probe, so the texts are read from
    // the movie's own variables. This covers the step from the HUD's calls to what is seen, which
    // the probe cannot show.
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(manager->RequestScreen(15, 3, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 40 && !ui::CurrentOfficeHud(); ++frame)
        ui::GameUiFrame();
    ui::OfficeHud* hud = ui::CurrentOfficeHud();
    ASSERT_NE(hud, nullptr) << "the bar's movie spawns the taskbar";
    hud->UpdateTaskDetails("SCOUT PLAYERS", "AT THE DESK");
    // Selecting the phone makes the bar name the key and what it does. The prompt is compared as a
    // whole, since the movie writes the key's part itself.
    hud->UpdateSelection(ui::HudSelection::Phone, 0, 0);
    std::array<char, 256> text{};
    kiv::KivGetVariableText("_level0.OVERLAY_3.taskText", text);
    EXPECT_NE(std::string(text.data()).find("SCOUT PLAYERS"), std::string::npos) << text.data();
    kiv::KivGetVariableText("_level0.OVERLAY_3.promptText", text);
    EXPECT_EQ(std::string(text.data()), "ENTER  PICK UP THE PHONE");
}

}  // namespace

namespace {

// While the calendar runs ahead, the task line names where the run stops, once for each stop. At the year's turn the
// run is aimed at the new calendar's first slot, which no task starts at: the line names the new year's first task,
// at its own time, and not the midnight before it.
TEST_F(OfficeWidgets, TheSimToLineNamesTheTaskTheRunStopsAtAcrossTheYearsTurn)
{
    using franchise::TaskType;
    // The user gets a team and the season a new calendar before the run is aimed, since the target
    // is a task on that calendar.
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    // Builds the expected line from a slot with the calendar's own formatter, so the test fixes
    // the wording and the time but not how a date looks.
    const auto simTo = [](franchise::Slot slot) {
        const franchise::DateTimeText when = franchise::CalFormatSlot(slot, franchise::ClockStyle::AmPm);
        return "SIMMING TO: " + when.date + " - " + when.time;
    };

    const std::optional<franchise::TaskRow> signing = season.FindTaskAfter(TaskType::SignPlayers);
    ASSERT_TRUE(signing && season.SetSimTarget(signing->id));
    EXPECT_EQ(ui::OfficeHudTaskLine(std::nullopt, std::nullopt), simTo(signing->slot));
    // The line remembers the slot that it was sent for and gives nothing while the target stays
    // the same. A new target, as after the turn of the year, makes it speak again.
    EXPECT_EQ(ui::OfficeHudTaskLine(std::nullopt, std::nullopt), std::nullopt) << "sent once for its stop";

    // The turn's progress lines go to a log of their own, not to the sim-log screen's waiting lines.
    struct Lines final : franchise::ScreenHooks {
        void AddSimLine(franchise::SimLineKind, std::string_view text) override { lines.emplace_back(text); }
        std::vector<std::string> lines;
    } turnLines;
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    // The result of the turn is kept in a variable and the old hook put back before anything is
    // asserted. A failed assertion returns at once and would otherwise leave the hook pointing to
    // a local object.
    franchise::ScreenHooks* const bound = std::exchange(hooks.screens, &turnLines);
    const tdb::DbResult turned = season.YearEndRollover();
    hooks.screens = bound;
    franchise::ResetSimLines();
    ASSERT_EQ(turned, tdb::DbResult::Ok);
    ASSERT_TRUE(season.IsSimming()) << "the run goes on into the new calendar";
    // The target after the turn is a bare slot and no task's id, so the task is looked up as the
    // first one at or after it. The next assertion proves that the two times really differ.
    const std::optional<franchise::TaskRow> first = season.TaskAtOrAfter(season.SimTarget());
    ASSERT_TRUE(first);
    ASSERT_GT(first->slot, season.SimTarget()) << "no task starts at the new calendar's first slot";
    const std::optional<std::string> line = ui::OfficeHudTaskLine(std::nullopt, std::nullopt);
    EXPECT_EQ(line, simTo(first->slot));
    EXPECT_EQ(line.value_or("").find("12:30AM"), std::string::npos) << line.value_or("");
    // The slot remembered is the task's and not the target's. With the target noted in its place,
    // the check for a repeated line would compare with the wrong time.
    EXPECT_EQ(ui::OfficeHudLastSimSlot(), first->slot);

    EXPECT_EQ(season.Shutdown(), tdb::DbResult::Ok);
    season.Reset();
    franchise::FranUserSkivorReset();
    franchise::LeagueStructureFree();
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, TheComputerScreenLabelsItsButtonsFromTheirWidgets)
{
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(manager->RequestScreen(17, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    std::array<char, 256> text{};
    // The label is empty or "undefined" until the movie's timeline has spawned the widgets and
    // written it. The limit on frames leaves the judgement to the comparison below.
    for (int32_t frame = 0; frame < 40 && (text[0] == 0 || std::string(text.data()) == "undefined"); ++frame) {
        ui::GameUiFrame();
        kiv::KivGetVariableText("_level0.OVERLAY_2.label0", text);
    }
    EXPECT_EQ(std::string(text.data()), Ui("CD01")) << "the mail button, with nothing unread";
    kiv::KivGetVariableText("_level0.OVERLAY_2.label4", text);
    EXPECT_EQ(std::string(text.data()), Ui("CD08")) << "the roster breakdown";
    kiv::KivGetVariableText("_level0.OVERLAY_2.label9", text);
    EXPECT_EQ(std::string(text.data()), "SAVE / LOAD") << "the computer's own line, with no program widget";
    kiv::KivGetVariableText("_level0.OVERLAY_2.label10", text);
    EXPECT_EQ(std::string(text.data()), Ui("EXCM"));
}

}  // namespace

namespace {

// The fixture has two offers of four pages each. The screen's movie asks for the first page of the
// first one by itself, which the footer shows and the drop of the unread count from 2 to 1
// confirms.
TEST_F(OfferReport, TheOfferLetterScreenShowsTheFirstLettersFirstPage)
{
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(manager->RequestScreen(60, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    std::array<char, 512> text{};
    for (int32_t frame = 0; frame < 40 && (text[0] == 0 || std::string(text.data()) == "undefined"); ++frame) {
        ui::GameUiFrame();
        kiv::KivGetVariableText("_level0.OVERLAY_2.footerText", text);
    }
    EXPECT_EQ(std::string(text.data()), "OFFER 1 OF 2    PAGE 1 OF 4");
    EXPECT_EQ(ui::OfferReportUnreadCount(), 1) << "the letter on the desk has been read";
}

}  // namespace

namespace {

/// Today's calendar, empty for the test and emptied again however it ends: the season manager outlives the test.
/// The season manager started on the franchise as it stands, as the office starts it before any of its screens: the
/// screens read the calendars through the manager's cursors, which only a started manager holds.
struct StartedSeason {
    // Starts the manager for as long as this object lives. It has to be declared before anything
    // that reads the calendar through the manager, so that it is also the last to go.
    StartedSeason() { EXPECT_EQ(franchise::Season().Start(), franchise::DbResult::Ok); }
    ~StartedSeason() { EXPECT_EQ(franchise::Season().Shutdown(), franchise::DbResult::Ok); }
};

// Empties the first eight slots from now, four hours, when it is made and when it goes. The member
// from is initialised before the constructor's body runs, so Clear already has its start. The
// manager must be running at both ends of its life.
struct TodaysTasks {
    TodaysTasks() { Clear(); }
    ~TodaysTasks() { Clear(); }
    void Clear() const
    {
        EXPECT_EQ(franchise::Season().DeleteTasksBetween(from, static_cast<franchise::Slot>(from + 8)),
                  franchise::DbResult::Ok);
    }
    // The slot is read once and kept. Both clearings thus work on the same range, even if the
    // season's time moves during the test.
    franchise::Slot from = franchise::Season().CurrentSlot();
};

/// A text of the table as the menus show it.
std::string UpperText(const char* id)
{
    // The menus write their texts in capitals, and the table holds them in mixed case. The
    // expected text goes through the same conversion as the shown one.
    return franchise::UpperCased(franchise::LookupUiText(id));
}

/// A variable of the running movie, as text.
std::string MovieText(const char* path)
{
    // A variable that the movie has not set yet can read as the word "undefined", so a caller that
    // waits for a text tests for that as well as for an empty one.
    std::array<char, 512> buffer{};
    kiv::KivGetVariableText(path, buffer);
    return buffer.data();
}

// A mail thrown away leaves the list at once, and the mails after it still show their own texts, although the inbox
// throws the marked mail away only when the screen is left.
TEST_F(OfficeWidgets, AMailThrownAwayLeavesTheListAtOnce)
{
    // The newest and the oldest mail are of one type and the middle one of another. After the
    // newest is gone, a list that still showed the marked mail would show the wrong subject.
    PostMail(0, 1, static_cast<int32_t>(franchise::MailType::FirstDayWelcome));
    PostMail(1, 1);
    PostMail(2, 1, static_cast<int32_t>(franchise::MailType::FirstDayWelcome));
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(19, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // The position is written when the movie has read the inbox. Waiting for the word OF makes
    // sure that the row's other texts stand as well.
    for (int32_t frame = 0; frame < 40 && MovieText("_root.OVERLAY_2.positionText").find(" OF ") == std::string::npos;
         ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(MovieText("_root.OVERLAY_2.positionText"), "1 OF 3");
    const std::string newest = MovieText("_root.OVERLAY_2.mailSubject");
    // The widget belongs to the movie, so its path is read from there. The natives are then asked
    // about the very widget that the screen shows.
    const std::string widget = MovieText("_root.OVERLAY_2.widgetPath");
    // Field 10 lies in the second row of the headers and is the subject of the middle mail. It is
    // noted before the deletion, to be compared with what the screen shows after it.
    const std::string middle = Fields(Call("SkvUISkivorEmailBox_GS", "GetEmailHeaders", {Text(widget.c_str())}))[10];
    const std::string middleText = Call("SkvUISkivorEmailBox_GS", "GetEmailText", {Text(widget.c_str()), Int(1)});
    ASSERT_FALSE(newest.empty());
    ASSERT_NE(newest, middle) << "the fixture's mails are told apart by their subjects";

    // The newest mail, in focus, is thrown away: the middle one takes its place.
    (void)Call("SkvUISkivorEmailBox_GS", "GetDeleteConfirmation", {Text(widget.c_str())});
    for (int32_t frame = 0; frame < 20 && !ui::GenPopIsShowing(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::GenPopIsShowing());
    // Button 1 is the yes. The movie gets the answer through its clip, marks the mail and draws
    // the list anew, which needs the frame that follows.
    ui::GenPopAnswer(1);
    ui::GameUiFrame();
    // The inbox still holds three mails at this moment, and the screen shows two. The row and the
    // mail's number in the inbox differ from here on, which is why the body is checked too.
    EXPECT_EQ(MovieText("_root.OVERLAY_2.positionText"), "1 OF 2");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.mailSubject"), middle);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.mailBody"), middleText) << "the row reads its own mail, not the one marked";
    EXPECT_EQ(MovieText("_root.OVERLAY_2.line2"), "") << "no third row";

    // A no keeps the mail.
    (void)Call("SkvUISkivorEmailBox_GS", "GetDeleteConfirmation", {Text(widget.c_str())});
    for (int32_t frame = 0; frame < 20 && !ui::GenPopIsShowing(); ++frame)
        ui::GameUiFrame();
    // Button 0 is the no. The same question and the same path through the movie must leave the
    // list at two mails.
    ui::GenPopAnswer(0);
    ui::GameUiFrame();
    EXPECT_EQ(MovieText("_root.OVERLAY_2.positionText"), "1 OF 2");
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "BackToComputer", {Text(widget.c_str())}), "true");
    // Three mails less the one confirmed leaves two. The refused deletion did not add a second
    // mark.
    EXPECT_EQ(franchise::MailInbox::Count(), 2) << "leaving throws the marked mail away";
    EXPECT_TRUE(manager->CloseLevel(2, nullptr));
}

TEST_F(OfficeWidgets, TheWeekCalendarListsTheDaysTasksAndItsMenuOffersToGoToTheChosenOne)
{
    // The order of the two objects matters: the manager has to run before today's tasks can be
    // cleared, and it must still run when they are cleared again at the end.
    const StartedSeason started;
    constexpr int32_t kWeekCalendar = 27;
    constexpr int32_t kLevel = 2;
    constexpr int32_t kDown = 3;
    franchise::SeasonManager& season = franchise::Season();
    const TodaysTasks today;
    const franchise::Slot now = today.from;
    // Two tasks of two slots each, one right after the other. A list that went by slots would show
    // the lunch twice before the meeting.
    ASSERT_EQ(season.InsertTask(franchise::TaskType::Lunch, now, 2), franchise::DbResult::Ok);
    ASSERT_EQ(season.InsertTask(franchise::TaskType::OwnerMeeting, static_cast<franchise::Slot>(now + 2), 2),
              franchise::DbResult::Ok);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kWeekCalendar, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // The menu is the last widget that the test needs from the movie, so waiting for it covers the
    // e-mail box as well, as the assertion below confirms.
    for (int32_t frame = 0; frame < 20 && !ui::CurrentWidgetInstance(ui::WidgetClass::SkivorMenu); ++frame)
        ui::GameUiFrame();
    ASSERT_NE(ui::CurrentWidgetInstance(ui::WidgetClass::SkivorEmailBox), nullptr);
    EXPECT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Calendar);

    const std::string lunch = franchise::TaskTypeName(franchise::TaskType::Lunch);
    const std::string meeting = franchise::TaskTypeName(franchise::TaskType::OwnerMeeting);
    ASSERT_FALSE(lunch.empty());
    EXPECT_NE(MovieText("_root.OVERLAY_2.line0").find(lunch), std::string::npos) << "today's first task, marked now";
    // The mark in front of the time shows the task that is going on now. The name in the same row
    // is checked apart from it.
    EXPECT_EQ(MovieText("_root.OVERLAY_2.when0").substr(0, 1), ">");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.taskTitle"), lunch);
    EXPECT_FALSE(MovieText("_root.OVERLAY_2.monthText").empty());
    EXPECT_EQ(MovieText("_root.OVERLAY_2.dayText0").substr(0, 3), "SUN") << "the week strip starts on Sunday";

    // Each task is listed once, however many half hours it takes: the hour's lunch, then the meeting on the next row.
    EXPECT_NE(MovieText("_root.OVERLAY_2.line1").find(meeting), std::string::npos);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.line1").find(lunch), std::string::npos);
    // A press and a release, each with its frame, move the focus by one row.
    ui::ForwardInputToUi(0, kDown, 1.0f);
    ui::GameUiFrame();
    ui::ForwardInputToUi(0, kDown, 0.0f);
    ui::GameUiFrame();
    EXPECT_EQ(MovieText("_root.OVERLAY_2.taskTitle"), meeting);
    // The meeting takes two slots of half an hour, shown as 1.0 hours.
    EXPECT_NE(MovieText("_root.OVERLAY_2.taskWhen").find("1.0 HOURS"), std::string::npos);

    // The menu too is the movie's own widget, so its path is taken from the screen. It is built
    // for the task in focus, which is the meeting after the key.
    const std::string menu = MovieText("_root.OVERLAY_2.menuPath");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonCount", {Text(menu.c_str())}), "3");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonEnabled", {Text(menu.c_str())}), "true,false,true")
        << "a task is never replaced from here";
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonText", {Text(menu.c_str())}),
              UpperText("CR83") + "," + UpperText("CR84") + "," + UpperText("GN06"))
        << "the meeting is not the next task: the menu offers to simulate up to it";
    EXPECT_TRUE(manager->CloseLevel(kLevel, nullptr));
}

// The calendar's texts stand in capitals, and so does the name of the candidate whom an interview brings in.
TEST_F(OfficeWidgets, AnInterviewOnTheCalendarNamesTheCandidateInCapitals)
{
    const StartedSeason started;
    franchise::SeasonManager& season = franchise::Season();
    int32_t candidate = -1;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &candidate, franchise::kFreeAgentTeam),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, std::string("Omar"),
                          std::string("Usher"), candidate),
              tdb::DbResult::Ok);
    // Days ahead, clear of the tasks that the other tests put on today's calendar.
    const auto slot = static_cast<franchise::Slot>(season.CurrentSlot() + 5 * franchise::kSlotsPerDay + 2);
    // The candidate's id is stored with the task, and the description finds the name through it.
    // The name is written in mixed case above, so the capitals must come from the calendar.
    ASSERT_EQ(season.InsertTask(franchise::TaskType::InterviewSkivor, slot, 2, candidate), franchise::DbResult::Ok);
    const std::string text = ui::CalendarTaskDescription(slot);
    EXPECT_NE(text.find("AN INTERVIEW WITH OMAR USHER."), std::string::npos) << text;
}

TEST_F(OfficeWidgets, TheWeekCalendarNamesTheWeekdayOfATaskThatStartsOnALaterDay)
{
    const StartedSeason started;
    constexpr int32_t kWeekCalendar = 27;
    constexpr int32_t kLevel = 2;
    constexpr franchise::Slot kReach = 60;
    // One day and two slots after now. The task starts on another date and at another time of day,
    // so it cannot be mistaken for today's.
    constexpr franchise::Slot kTomorrow = franchise::kSlotsPerDay + 2;
    franchise::SeasonManager& season = franchise::Season();
    const franchise::Slot now = season.CurrentSlot();
    // Used before and after the test on the same range of 60 slots, which covers both tasks: the
    // later one starts 50 slots from now.
    const auto clear = [&] {
        EXPECT_EQ(season.DeleteTasksBetween(now, static_cast<franchise::Slot>(now + kReach)), franchise::DbResult::Ok);
    };
    clear();
    ASSERT_EQ(season.InsertTask(franchise::TaskType::Lunch, now, 2), franchise::DbResult::Ok);
    const auto tomorrow = static_cast<franchise::Slot>(now + kTomorrow);
    ASSERT_EQ(season.InsertTask(franchise::TaskType::OwnerMeeting, tomorrow, 2), franchise::DbResult::Ok);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kWeekCalendar, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 20 && !ui::CurrentWidgetInstance(ui::WidgetClass::SkivorMenu); ++frame)
        ui::GameUiFrame();

    const std::string meeting = franchise::TaskTypeName(franchise::TaskType::OwnerMeeting);
    EXPECT_NE(MovieText("_root.OVERLAY_2.line1").find(meeting), std::string::npos) << "the next task is tomorrow's";
    const franchise::DateTimeText today = franchise::CalFormatSlot(now, franchise::ClockStyle::AmPm);
    // The expected weekday is taken from the row that the season gives and not worked out here.
    // The assertion on the two dates then makes sure that the row really belongs to another day.
    const std::optional<franchise::TaskRow> placed = season.TaskCovering(static_cast<franchise::Slot>(now + 2));
    ASSERT_TRUE(placed.has_value());
    const franchise::DateTimeText next = franchise::CalFormatSlot(placed->slot, franchise::ClockStyle::AmPm);
    ASSERT_NE(today.date, next.date);
    // A date begins with its weekday in three letters. The row must show these and a blank before
    // the time, while the first row, today's, must not hold today's weekday.
    EXPECT_EQ(MovieText("_root.OVERLAY_2.when1").substr(0, 4), next.date.substr(0, 3) + " ")
        << "a task of another day names its weekday: " << MovieText("_root.OVERLAY_2.when1");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.when0").find(today.date.substr(0, 3)), std::string::npos)
        << "today's task shows its time alone";
    EXPECT_TRUE(manager->CloseLevel(kLevel, nullptr));
    clear();
}

TEST_F(OfficeWidgets, AnotherDaysListBeginsAtThatDaysFirstTaskWhateverTheCursorsTimeOfDay)
{
    const StartedSeason started;
    constexpr int32_t kWeekCalendar = 27;
    constexpr int32_t kLevel = 2;
    constexpr franchise::Slot kMorning = 16;    // 8:00
    constexpr franchise::Slot kCursor = 28;     // 14:00, the time of day that a move by days keeps
    constexpr franchise::Slot kAfternoon = 32;  // 16:00
    franchise::SeasonManager& season = franchise::Season();
    // A whole day after the start of the re-signing, counted from midnight. The assertion below
    // makes sure that it is not today, because today's list follows another rule.
    const franchise::Slot day =
        franchise::CalDayStart(franchise::CalEventSlot(franchise::Milestone::ResigningStart)) + franchise::kSlotsPerDay;
    ASSERT_NE(franchise::CalDayStart(season.CurrentSlot()), day);
    const auto at = [&](franchise::Slot offset) { return static_cast<franchise::Slot>(day + offset); };
    const auto clear = [&] {
        EXPECT_EQ(season.DeleteTasksBetween(day, at(franchise::kSlotsPerDay)), franchise::DbResult::Ok);
    };
    clear();
    // One task lies before the cursor's 14:00 and one after it. A list that began at the cursor
    // would hold the afternoon's task only.
    ASSERT_EQ(season.InsertTask(franchise::TaskType::OwnerMeeting, at(kMorning), 2), franchise::DbResult::Ok);
    ASSERT_EQ(season.InsertTask(franchise::TaskType::Lunch, at(kAfternoon), 2), franchise::DbResult::Ok);
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kWeekCalendar, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    for (int32_t frame = 0; frame < 20 && !ui::CurrentWidgetInstance(ui::WidgetClass::SkivorMenu); ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Calendar);

    // The cursor is put on the other day at 14:00, as a move by whole days from an afternoon would
    // leave it.
    ui::SetEmailCalendarCursor(at(kCursor));
    // Both of the day's tasks are counted, the one before the cursor's time too.
    EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "GetNumEmails", {Text("box")}), "2");
    // A row's listed slot is its eighth item.
    const std::string rows = Call("SkvUISkivorEmailBox_GS", "GetEmailHeaders", {Text("box")});
    std::vector<std::string> items;
    std::stringstream split(rows);
    for (std::string item; std::getline(split, item, ',');)
        items.push_back(item);
    // Index 7 is read next, so the row must have at least eight items.
    ASSERT_GT(items.size(), 7u) << rows;
    EXPECT_EQ(items[7], std::to_string(at(kMorning))) << "the morning's meeting is listed first: " << rows;
    EXPECT_TRUE(manager->CloseLevel(kLevel, nullptr));
    clear();
}

}  // namespace

namespace {

TEST_F(ScrollLists, ThePhoneCallShowsTheCallersCardAndItsMessageFollowsTheAnswers)
{
    constexpr int32_t kPhoneCall = 51;
    constexpr int32_t kLevel = 2;
    constexpr int32_t kAccept = 7;
    constexpr int32_t kOpening = 13;
    constexpr int32_t kFollowUp = 28;
    franchise::ConversationSession& conversation = franchise::TheConversation();
    // The talk is started first and the screen requested after it, as when a call comes in. The
    // card and the message then describe a conversation that is already running.
    ASSERT_TRUE(conversation.StartSession(franchise::SessionType::Office));
    conversation.StartTopic(franchise::ConversationHooks::Start::Topic, kOpening,
                            franchise::ConversationHooks::ReplyMode::ByTopic);
    ASSERT_TRUE(conversation.IsBusy());
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RequestScreen(kPhoneCall, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // The caption is empty or "undefined" until the movie has asked its widgets, so both are taken
    // as not yet shown.
    const auto cardShown = [] {
        const std::string caption = MovieText("_root.OVERLAY_2.nameCaption");
        return !caption.empty() && caption != "undefined";
    };
    for (int32_t frame = 0; frame < 20 && !cardShown(); ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(MovieText("_root.OVERLAY_2.nameCaption"), Ui("PHN1"));
    EXPECT_EQ(MovieText("_root.OVERLAY_2.nameText"), conversation.CallerText());
    EXPECT_EQ(MovieText("_root.OVERLAY_2.messageCaption"), Ui("PHN3"));
    // The line is written in mixed case and takes in names in capitals; the screen shows all of it in capitals.
    const auto shown = [](std::string line) {
        for (char& c : line)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return line;
    };
    // The premise for the comparison below: the line must contain small letters, or its capitals
    // on the screen would show nothing.
    ASSERT_NE(conversation.LineText(), shown(conversation.LineText())) << "a line with small letters to show";
    EXPECT_EQ(MovieText("_root.OVERLAY_2.lineText"), shown(conversation.LineText()));
    EXPECT_EQ(MovieText("_root.OVERLAY_2.choice0"), conversation.ResponseText(0, 0).value_or("?"));

    ui::ForwardInputToUi(0, kAccept, 1.0f);
    ui::GameUiFrame();
    ui::ForwardInputToUi(0, kAccept, 0.0f);
    ui::GameUiFrame();
    // The key goes through the movie to the list's widget and on to the conversation. The topic
    // proves that it arrived, and the line read next proves that the screen was told.
    EXPECT_EQ(conversation.CurrentTopic(), kFollowUp) << "Enter gives the answer in focus";
    EXPECT_EQ(MovieText("_root.OVERLAY_2.lineText"), shown(conversation.LineText()))
        << "the caller's next line is shown";
    EXPECT_TRUE(manager->CloseLevel(kLevel, nullptr));
    // The screen's widgets ask the conversation, so the level is empty before the session is
    // stopped.
    for (int32_t frame = 0; frame < 20 && manager->StateOf(kLevel) != ui::LevelState::Empty; ++frame)
        ui::GameUiFrame();
    EXPECT_TRUE(conversation.StopSession());
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, TheOfficePanelShowsTheTaskAtHandAndTheNextOneAndReadsThemAgain)
{
    // The calendar's tasks live in the franchise's tables, so the user's season is started around the panel.
    ASSERT_NO_FATAL_FAILURE(StartTheUsersSeason());
    // The body runs in a lambda of its own, so that a failed assertion leaves only the lambda and
    // the season is still ended after it. It also makes today's tasks go, with their call to the
    // season manager, before the manager is shut down.
    [] {
        constexpr int32_t kOfficePanel = 41;
        constexpr int32_t kLevel = 2;
        franchise::SeasonManager& season = franchise::Season();
        const TodaysTasks today;
        const franchise::Slot now = today.from;
        ASSERT_EQ(season.InsertTask(franchise::TaskType::Lunch, now, 2), franchise::DbResult::Ok);
        ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(
            manager->RequestScreen(kOfficePanel, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        const auto shown = [] {
            const std::string caption = MovieText("_root.OVERLAY_2.nowCaption");
            return !caption.empty() && caption != "undefined";
        };
        for (int32_t frame = 0; frame < 20 && !shown(); ++frame)
            ui::GameUiFrame();
        // The widget's path is read from the movie, and its seven fields serve as the expected
        // texts. The test thus compares the screen with the native and does not fix the names of
        // the tasks.
        const std::vector<std::string> data = Fields(
            Call("SkvUISkivorQAIOfficeFlyUp_GS", "GetData", {Text(MovieText("_root.OVERLAY_2.tasksPath").c_str())}));
        ASSERT_EQ(data.size(), 7u);
        EXPECT_EQ(MovieText("_root.OVERLAY_2.nowCaption"), data[0]);
        EXPECT_EQ(MovieText("_root.OVERLAY_2.nowName"), data[1]);
        EXPECT_EQ(MovieText("_root.OVERLAY_2.nextCaption"), data[3]);
        EXPECT_FALSE(MovieText("_root.OVERLAY_2.goalText").empty());

        // The panel reads the tasks again every half second, so a stale text does not stay.
        kiv::KivSetVariableText("_root.OVERLAY_2.nextName", "STALE");
        for (int32_t frame = 0; frame < 20; ++frame)
            ui::GameUiFrame();
        // A text written over from outside is back to the native's answer after 20 frames. Without
        // the regular reading it would still be STALE.
        EXPECT_EQ(MovieText("_root.OVERLAY_2.nextName"), data[4]);
        EXPECT_TRUE(manager->CloseLevel(kLevel, nullptr));
    }();
    EndTheUsersSeason();
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, CallingAFreeSkivorFromTheListMakesHimTheCandidateToInterview)
{
    // The interview's state outlives a test, so it is reset. The candidate found below must then
    // come from the call made here.
    franchise::InterviewReset();
    Spawn("box", "SkivorScrollItemBox", "AsstSkivores");
    constexpr int32_t kSkivorList = 2;
    (void)Call("SkvUISkivorScrollItemBox_GS", "InitializeData", {Text("box"), Int(kSkivorList)});
    int32_t skivor = -1;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, franchise::kFreeAgentTeam),
              tdb::DbResult::Ok);
    ASSERT_FALSE(franchise::CurrentTaskIsComplete()) << "a finished task refuses every call";
    (void)Call("SkvUISkivorScrollItemBox_GS", "OnSelect", {Text("box"), Int(0), Int(skivor)});
    // Calling a free skivor has two effects: he becomes the candidate, not yet interviewed, and he
    // is the conversation's caller.
    EXPECT_EQ(franchise::Interview().candidate, skivor);
    EXPECT_FALSE(franchise::Interview().playerInterviewed);
    EXPECT_EQ(franchise::TheConversation().CallerKindOf(), franchise::TalkerKind::Skivor);
    Kill("box", "SkivorScrollItemBox");
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, ThePlayerMiniModuleReadsTheCardsFiguresAsTheUsersTeamSeesThem)
{
    // The native belongs to this mode's object, so it has to exist before the call, and it is
    // forgotten at the end of the test.
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    const franchise::TeamId team = franchise::FranUserTeamId();
    franchise::PlayerId player = franchise::kNoPlayer;
    {
        tdb::DbScan players("select PGID into ? from PLAY"_q, &player);
        ASSERT_TRUE(players.Next());
    }
    // Known figures are written into an arbitrary player's row. The weight of 40 must come out as
    // 160 + 40 = 200, while height and age are shown as they are stored.
    ASSERT_EQ(tdb::DbExec("update PLAY set PWGT = 40, PHGT = 75, PAGE = 27, SCRG = 0 where PGID = ?"_q, player),
              tdb::DbResult::Ok);
    // The ratings are seen through a view that may still hold what another test chose. After the
    // reset, both the native and the row read here use the same one.
    franchise::PlayRow::RatingViewReset();
    const franchise::PlayRow rows;
    std::string name = rows.ShortName(player);
    for (char& letter : name)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::vector<std::string> fields = Fields(Call("OffField_GS", "GetPlayerMiniModuleInfo", {Int(player)}));
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], name);
    EXPECT_EQ(fields[1], rows.PositionAbbrev(player));
    // The expected figures are read for the user's team, since the overall and its range are asked
    // for with a team.
    EXPECT_EQ(fields[2], std::to_string(rows.ExactOverall(player, team))) << "a scouted player's overall";
    EXPECT_EQ(fields[3], std::to_string(rows.LowOverall(player, team)));
    EXPECT_EQ(fields[4], std::to_string(rows.HighOverall(player, team)));
    EXPECT_EQ((std::vector<std::string>{fields[5], fields[6], fields[7]}),
              (std::vector<std::string>{"75", "200", "27"}))
        << "the stored weight is counted from 160 pounds";

    ASSERT_EQ(tdb::DbExec("update PLAY set SCRG = 1 where PGID = ?"_q, player), tdb::DbResult::Ok);
    // The same player, with the scouting mark set to 1: the exact overall gives way to -1, which
    // the movie can tell from any real figure.
    EXPECT_EQ(Fields(Call("OffField_GS", "GetPlayerMiniModuleInfo", {Int(player)}))[2], "-1")
        << "no exact overall while he still wants scouting";
    ui::ForgetGameModeObject();
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, TheSkivorRosterShowsTheChosenSkivorsRatingsNamesAndTerms)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    // The answer always has 18 places. With nobody chosen all of them are dashes, so the movie
    // need not treat the case apart, while an id that no skivor has is refused with undefined.
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSelectedSkivorStats", {Int(-1)})),
              std::vector<std::string>(18, "--"))
        << "nobody chosen";
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetSelectedSkivorStats", {Int(30000)}), "undefined");

    const franchise::SkvrRow row;
    // Finds any skivor under contract in the given post. Whose team he belongs to does not matter,
    // because the roster's figures go by the skivor's id.
    const auto holder = [](int32_t post) {
        return tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where COPS = ? and CCYL > 0"_q, post);
    };
    const franchise::SkivorId coordinator = holder(1);
    ASSERT_NE(coordinator, franchise::kNoSkivor);
    ASSERT_EQ(tdb::DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, "Maximilianus", "Vandersteenhoven",
                          coordinator),
              tdb::DbResult::Ok)
        << "names longer than the roster's places";
    // The ratings fill the first 14 places in the order of RatingSummary, followed by the first
    // name, the last name, the salary and the years.
    std::vector<std::string> expected;
    for (const int32_t value : row.RatingSummary(coordinator))
        expected.push_back(std::to_string(value));
    int32_t salary = 0;
    ASSERT_EQ(franchise::SalaryToMoney(row.Field(coordinator, "CSAL"_cc), salary), franchise::DbResult::Ok);
    const std::string years = std::to_string(row.Field(coordinator, "CCYL"_cc));
    // The names are cut to the roster's places: "Maximilianus" loses one of its 12 letters, and
    // "Vandersteenhoven" keeps 14 of 16.
    expected.insert(expected.end(), {"Maximilianu", "Vandersteenhov", std::to_string(salary), years});
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSelectedSkivorStats", {Int(coordinator)})), expected);

    // Without a contract an assistant shows what his post's talks are called, anyone else the other text.
    ASSERT_NE(Ui("SC55"), Ui("SC53"));
    ASSERT_EQ(tdb::DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, coordinator), tdb::DbResult::Ok);
    // Place 16 holds the salary of a skivor under contract and a text for one without. The
    // assertion before it makes sure that the two possible texts can be told apart.
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSelectedSkivorStats", {Int(coordinator)}))[16], Ui("SC55"));
    const franchise::SkivorId head = holder(0);
    ASSERT_NE(head, franchise::kNoSkivor);
    const std::vector<std::string> headStats =
        Fields(Call("OffField_GS", "SkivorRosterGetSelectedSkivorStats", {Int(head)}));
    ASSERT_EQ(headStats.size(), 18u);
    EXPECT_EQ(headStats[16], Ui("SC53")) << "a head skivor is not paid from the staff budget";

    EXPECT_EQ(Call("OffField_GS", "WeeklyCalendar_SetSelectedTimeSlot", {Int(1234)}), "undefined");
    EXPECT_EQ(ui::CalendarSelectionState().selected, 1234);
    ui::ForgetGameModeObject();
}

TEST_F(OfficeWidgets, TheSkivorRosterCentresItsSkivorsAmongBlankPlacesAndReadsTheStaffBudget)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    // unused
    ASSERT_EQ(franchise::LeagueStructureLoad(), franchise::DbResult::Ok);
    // A league team's head skivor becomes the user.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    const franchise::SkivorId user = tdb::DbValueOr(
        franchise::kNoSkivor, "select CCID from SKVR where COPS = 0 and TGID = ?"_q, franchise::LeagueTeamIdAt(0));
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // The roster shows the staff of the user's team, so the team is checked before its posts are
    // read.
    const franchise::TeamId team = franchise::FranUserTeamId();
    ASSERT_EQ(team, franchise::LeagueTeamIdAt(0));
    const auto holder = [team](int32_t post) {
        return std::to_string(
            tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = ?"_q, team, post));
    };
    const std::string offence = holder(1);
    const std::string special = holder(3);
    ASSERT_NE(offence, std::to_string(franchise::kNoSkivor)) << "the starter franchise staffs the user's team";
    ASSERT_NE(special, std::to_string(franchise::kNoSkivor));

    // The roster has eight places, each with an id and a label, so 16 fields. Three coordinators
    // leave five blanks: two before and three after them.
    ui::SkivorRosterSetList(2);  // the coordinators
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSkivorDisplayData")),
              (std::vector<std::string>{"-1", " ", "-1", " ", offence, "OC", holder(2), "DC", special, "SP", "-1", " ",
                                        "-1", " ", "-1", " "}))
        << "an odd blank place goes after the skivors";
    // Moves the one coordinator to a post that this list does not show. Six blanks remain, three
    // on each side, and the other two close up in the middle.
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = 15 where TGID = ? and COPS = 2"_q, team), tdb::DbResult::Ok);
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSkivorDisplayData")),
              (std::vector<std::string>{"-1", " ", "-1", " ", "-1", " ", offence, "OC", special, "SP", "-1", " ", "-1",
                                        " ", "-1", " "}))
        << "a vacant post leaves a blank place";
    ui::SkivorRosterSetList(1);  // the position skivors
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSkivorDisplayData"))[1], "QB");
    ui::SkivorRosterSetList(0);
    EXPECT_EQ(Fields(Call("OffField_GS", "SkivorRosterGetSkivorDisplayData")).size(), 16u) << "eight blanks";

    int32_t paid = 0;
    int32_t left = 0;
    ASSERT_EQ(franchise::SalaryToMoney(franchise::FranTeamTcsa(team), paid), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::SalaryToMoney(franchise::FranStaffBudgetLeft(team).plain, left), franchise::DbResult::Ok);
    // The same two amounts, what the staff is paid and what is left, are worked out here with the
    // salary table, because the native gives money and not the stored figures.
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetBudgetData"), std::to_string(paid) + "," + std::to_string(left));
    ui::ForgetGameModeObject();
    franchise::LeagueStructureFree();
    franchise::FranUserSkivorReset();
}

// The menus' scene shows each side's head skivor: choosing a side's team dresses that side's figure as the team's head.
TEST_F(OfficeWidgets, TheTeamSelectDressesEachSidesFigureAsItsTeamsHeadSkivor)
{
    match::SetTeamSlotSource(0, match::TeamSource::Franchise, 0);
    match::SetTeamSlotSource(1, match::TeamSource::Franchise, 0);
    // The figures need the matrix stacks and the game objects, so those are brought up first and
    // shut down last, after the figures have been stopped.
    ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
    render::SkivorPopulationSpec spec;
    spec.teamA[0] = 1;
    spec.teamB[0] = 1;
    spec.scene = render::SkivorSceneKind::FrontEnd;
    (void)render::SkivorFiguresStart(spec);
    ASSERT_TRUE(render::SkivorFiguresRunning());
    const char* path = ClipProbe::kName;
    // The widget is spawned while the figures are running. Its update then finds a figure for each
    // side to dress.
    Spawn(path, "SkivorTeamSelectMain", "Default");
    // Side 1 goes first, so the second step also proves that dressing side 0 does not touch the
    // other figure, which the comparison after the loop confirms.
    for (const int32_t side : {1, 0}) {
        const franchise::TeamId team = side == 1 ? 3 : 5;
        const int32_t head = tdb::DbValueOr(-1, "select CCID from SKVR where TGID = ? and COPS = 0"_q, team);
        // A team without a head skivor would give -1. The test needs a real person to compare
        // with.
        ASSERT_GE(head, 0);
        (void)Call("SkvUISkivorTeamSelectMain_GS", "OnUpdate", {Text(path), Int(side), Int(team)});
        ASSERT_NE(render::SkivorFigureAt(static_cast<uint32_t>(side)), nullptr);
        EXPECT_EQ(render::SkivorFigureAt(static_cast<uint32_t>(side))->person, head) << "side " << side;
    }
    EXPECT_NE(render::SkivorFigureAt(0)->person, render::SkivorFigureAt(1)->person) << "each side its own";
    Kill(path, "SkivorTeamSelectMain");
    render::SkivorFiguresStop();
    (void)render::GameObjShutdown();
    (void)core::MatStacksShutdown();
}

TEST_F(OfficeWidgets, TheTeamSelectPicksTeamsWhoseUniformsCanBeToldApart)
{
    // Both sides play from the franchise, side 0 in the left slot.
    match::SetTeamSlotSource(0, match::TeamSource::Franchise, 0);
    match::SetTeamSlotSource(1, match::TeamSource::Franchise, 0);
    match::SetTeamSlotSide(0, 0);
    // A team of three uniforms, whose designs are all given the same lightness here, so that no two of them contrast.
    const franchise::TeamId twoLooks = tdb::DbValueOr(franchise::kNoTeam, "select TGID from TUNI where TUCO = 2"_q);
    ASSERT_NE(twoLooks, franchise::kNoTeam);
    // The steps of the toggle below go round three uniforms, so the number is fixed here as a
    // premise.
    ASSERT_EQ(tdb::DbCount("select * from TUNI where TGID = ?"_q, twoLooks), 3);
    // Gives every design of this team the same lightness. With both sides on the same team, no
    // pair can contrast, and the search has to end without a find.
    for (int32_t uniform = 0; uniform < 3; ++uniform) {
        const int32_t design =
            tdb::DbValueOr(-1, "select UFID from TUNI where TGID = ? and TUCO = ?"_q, twoLooks, uniform);
        ASSERT_EQ(tdb::DbExec("update UNIF set ULTF = 0 where UFID = ?"_q, design), tdb::DbResult::Ok);
    }
    ASSERT_FALSE(ui::UniformsContrast(twoLooks, 0, twoLooks, 1));
    const char* path = ClipProbe::kName;
    Spawn(path, "SkivorTeamSelectMain", "Default");
    const auto call = [&](const char* native, std::vector<kiv::KivValue*> arguments) {
        arguments.insert(arguments.begin(), Text(path));
        return Call("SkvUISkivorTeamSelectMain_GS", native, arguments);
    };

    // The six fields are a flag, the texts for the two sides, the controllers of the two sides,
    // where 15 stands for none, and a last number. The flag and the side's text change as soon as
    // a controller takes a side.
    EXPECT_EQ(call("OnInit", {}), "0," + Ui("TS07") + "," + Ui("TS07") + ",15,15,0") << "nobody has chosen a side";
    ASSERT_EQ(franchise::TeamControlAdd(1, 3), franchise::DbResult::Ok);
    EXPECT_EQ(call("OnInit", {}), "1," + Ui("TS06") + "," + Ui("TS07") + ",15,3,0") << "controller 3 on side 1";

    int32_t overall = 0;
    int32_t offence = 0;
    int32_t defence = 0;
    ASSERT_EQ(tdb::DbExec("select TROV into ?, TROF into ?, TRDE into ? from TEAM where TGID = ?"_q, &overall, &offence,
                          &defence, twoLooks),
              tdb::DbResult::Ok);
    std::string head;
    ASSERT_EQ(tdb::DbExec("select CLNA into ? from SKVR where TGID = ? and COPS = 0"_q, &head, twoLooks),
              tdb::DbResult::Ok);
    // Ratings come first and the head skivor's name last. The same call also stores the team for
    // the side, so OnUpdate is more than a query.
    const std::vector<std::string> shown = Fields(call("OnUpdate", {Int(0), Int(twoLooks)}));
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], std::to_string(overall));
    EXPECT_EQ(shown[1], std::to_string(offence));
    EXPECT_EQ(shown[2], std::to_string(defence));
    EXPECT_EQ(shown[5], head);
    EXPECT_EQ(match::TeamSlotTeam(0), twoLooks) << "the side's team is kept in the set-up";
    // A missing team, side numbers just outside 0 and 1, a text as side, and no arguments at all.
    // Each must be refused before a side is used as an index.
    for (const auto& bad : std::vector<std::vector<kiv::KivValue*>>{
             {Int(0)}, {Int(2), Int(twoLooks)}, {Int(-1), Int(twoLooks)}, {Text("home"), Int(twoLooks)}, {}})
        EXPECT_EQ(call("OnUpdate", bad), "undefined");

    // Each side takes its slot's own uniform; with the other side ready the search for a contrasting one goes round
    // once and, finding none, keeps the first.
    (void)call("OnSelect", {Int(1), Int(twoLooks)});
    // Alone, side 1 starts with the second uniform text, and side 0 below with the first.
    // Selecting the sides one at a time shows each slot's own start without a search.
    EXPECT_EQ(call("GetUniformToggleText", {Int(1)}), Ui("VO02"));
    (void)call("OnUnselect", {Int(1)});
    (void)call("OnSelect", {Int(0), Int(twoLooks)});
    EXPECT_EQ(call("GetUniformToggleText", {Int(0)}), Ui("VO01"));
    (void)call("OnSelect", {Int(1), Int(twoLooks)});
    // Now side 0 is ready, so side 1 must look for a contrasting uniform. It goes once round the
    // three, finds none and keeps the first.
    EXPECT_EQ(call("GetUniformToggleText", {Int(1)}), Ui("VO01"));
    // While the other side is not ready a step is one uniform, and it wraps at both ends.
    (void)call("OnUnselect", {Int(0)});
    const std::string alternate = franchise::FormatText("%s %d", Ui("VO04"), 1);
    // From the first uniform: the second, the alternate one, and the first again. The empty entry
    // stands for the alternate's text, which is put together with its number and so cannot be
    // looked up.
    for (const char* expected : {"VO02", "", "VO01"}) {
        (void)call("MoveUniformToggleRight", {Int(1)});
        EXPECT_EQ(call("GetUniformToggleText", {Int(1)}), *expected ? Ui(expected) : alternate);
    }
    (void)call("MoveUniformToggleLeft", {Int(1)});
    EXPECT_EQ(call("GetUniformToggleText", {Int(1)}), alternate) << "back past the first to the last";
    EXPECT_EQ(call("GetUniformToggleText", {}), "undefined");
    (void)call("MoveUniformToggleRight", {});  // without a side nothing moves
    // The call without a side must not move any toggle, so the text is the same as before it.
    EXPECT_EQ(call("GetUniformToggleText", {Int(1)}), alternate);

    // One player with one side ready: the movie picks the computer's team.
    ClipProbe::calls.clear();
    (void)call("OnReadyPressed", {Int(0)});
    // One side is ready and one controller plays, so the movie is told to choose for the computer.
    // The call has no arguments, which the empty record shows.
    ASSERT_EQ(ClipProbe::calls.size(), 1u);
    EXPECT_TRUE(ClipProbe::calls[0].empty());
    ClipProbe::calls.clear();
    (void)call("OnCancelPressed", {Int(1)});
    ASSERT_EQ(ClipProbe::calls.size(), 1u);
    EXPECT_EQ(ClipProbe::calls[0], std::vector<std::string>{"2"}) << "the side, counted from 1";

    // Both ready, the uniforms are kept for the game.
    (void)call("OnSelect", {Int(0), Int(twoLooks)});
    (void)call("OnSelect", {Int(1), Int(twoLooks)});
    ClipProbe::calls.clear();
    (void)call("OnReadyPressed", {Int(0)});
    // With both sides ready there is nothing left for the movie to pick. Pressing ready now stores
    // the uniforms in the game's record, which is read back below.
    EXPECT_TRUE(ClipProbe::calls.empty());
    int32_t home = -1;
    int32_t away = -1;
    ASSERT_EQ(franchise::GameInfoUniform(franchise::MatchSide::Home, home), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::GameInfoUniform(franchise::MatchSide::Away, away), franchise::DbResult::Ok);
    EXPECT_EQ(home, 0);
    EXPECT_EQ(away, 0) << "no contrasting uniform found, the first";
    Kill(path, "SkivorTeamSelectMain");
    ASSERT_EQ(franchise::TeamControlClear(), franchise::DbResult::Ok);
}

TEST_F(OfficeWidgets, TheExtrasMenusNameTheirButtonsAndTheArchiveKeepsLockedFilmsShut)
{
    // Puts the menu's path in front of the arguments. Unlike the helpers with a fixed path, this
    // one serves several menus side by side.
    const auto menu = [&](const char* path, const char* native, std::vector<kiv::KivValue*> arguments = {}) {
        arguments.insert(arguments.begin(), Text(path));
        return Call("SkvUISkivorMenu_GS", native, arguments);
    };
    Spawn("extras", "SkivorMenu", "OptionsRoot");
    EXPECT_EQ(menu("extras", "RetrieveButtonText"),
              UpperText("EO09") + "," + UpperText("EO06") + "," + UpperText("EO08") + "," + UpperText("EO07"));
    Spawn("settings", "SkivorMenu", "SettingsRoot");
    EXPECT_EQ(menu("settings", "RetrieveButtonCount"), "3");
    EXPECT_EQ(menu("settings", "RetrieveMenuTitle"), UpperText("MM07"));
    Spawn("preview", "SkivorMenu", "SeasonPreview");
    EXPECT_EQ(menu("preview", "RetrieveButtonText"), UpperText("SP11") + "," + UpperText("SP13"));

    // The archive's first button is the film of a career's first day; the user has reached no milestone yet.
    Spawn("archive", "SkivorMenu", "QuarlMenu");
    // The button count and the number of names are both checked. The valid buttons are thus 0 to
    // 26, and 27, tried below, is the first past the end.
    EXPECT_EQ(menu("archive", "RetrieveButtonCount"), "27");
    const std::vector<std::string> films = Fields(menu("archive", "RetrieveButtonText"));
    ASSERT_EQ(films.size(), 27u);
    EXPECT_EQ(films[0], "*" + UpperText("SM35")) << "locked films are starred";
    EXPECT_EQ(menu("archive", "SelectButton", {Int(0)}), "true");
    EXPECT_EQ(ui::GenPopCurrent().title, Ui("SM35"));
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("SM65")) << "a locked film tells how it is earned";
    ui::GenPopCancelRequest();
    // The native answers "true" for a button that does not exist as well. Whether anything
    // happened shows only in the popup, which is why its state is checked.
    EXPECT_EQ(menu("archive", "SelectButton", {Int(27)}), "true");
    EXPECT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested) << "a button past the list does nothing";

    // A kind that builds no controller, and a path that names no menu, answer undefined.
    Spawn("roster", "SkivorMenu", "PlayerRoster");
    // This kind of menu is known to the game but has no buttons of its own here, and it gives the
    // same answer as a path on which no menu was spawned.
    EXPECT_EQ(menu("roster", "RetrieveButtonCount"), "undefined");
    EXPECT_EQ(menu("nowhere", "RetrieveButtonCount"), "undefined");
    for (const char* path : {"extras", "settings", "preview", "archive", "roster"})
        Kill(path, "SkivorMenu");
}

TEST_F(OfficeWidgets, TheMatchsPauseMenuLeavesOnlyTheMatchesThatCanBeLeftAndAsksFirst)
{
    // The pause menu asks the shell whether a match is running. This hook says yes, so the menu
    // can be tested without a match.
    struct InGame : ui::ShellHooks {
        bool IsInGameRunning() override { return true; }
    } shell;
    // The bound hooks are noted before the local ones replace them, and put back at the end,
    // because the local object does not outlive the test.
    ui::ShellHooks& bound = ui::Shell();
    ui::SetShellHooks(&shell);
    const auto menu = [&](const char* native, std::vector<kiv::KivValue*> arguments = {}) {
        arguments.insert(arguments.begin(), Text("pause"));
        return Call("SkvUISkivorMenu_GS", native, arguments);
    };
    // The mode is kept in a table and remembered by the game's state, so the remembered copy must
    // be dropped after every change or the menu would still see the old mode.
    const auto inMode = [](franchise::GameModeType mode) {
        ASSERT_EQ(tdb::DbExec("update MOIN set MTYP = ?"_q, mode), tdb::DbResult::Ok);
        franchise::ResetGameStateCaches();
    };
    constexpr int32_t kQuit = 4;

    // A franchise's match: leaving asks, and a yes tells the pause why the match ends.
    inMode(franchise::GameModeType::Franchise);
    Spawn("pause", "SkivorMenu", "Pause");
    EXPECT_EQ(menu("RetrieveButtonText"), UpperText("PM07") + "," + UpperText("PM11") + "," + UpperText("eo01") + "," +
                                              UpperText("eo02") + "," + UpperText("PM04"));
    EXPECT_EQ(menu("RetrieveButtonDefault"), "0");
    EXPECT_EQ(menu("SelectButton", {Int(kQuit)}), "true");
    EXPECT_EQ(ui::GenPopCurrent().title, Ui("PM03"));
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("MC32"));
    ui::GenPopCancelRequest();

    // An exhibition asks its own question; an online match has no way out here.
    inMode(franchise::GameModeType::Exhibition);
    // The menu is not spawned again after the mode has changed. The same widget asks for the mode
    // at each call, so the question it puts follows the match.
    EXPECT_EQ(menu("SelectButton", {Int(kQuit)}), "true");
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("MC30"));
    ui::GenPopCancelRequest();
    inMode(franchise::GameModeType::Online);
    // The button keeps its place but has no text, so the numbers of the others stay the same.
    // Selecting it is accepted and does nothing.
    EXPECT_EQ(Fields(menu("RetrieveButtonText")).back(), "");
    EXPECT_EQ(menu("SelectButton", {Int(kQuit)}), "true");
    EXPECT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    Kill("pause", "SkivorMenu");
    ui::SetShellHooks(&bound);
    franchise::ResetGameStateCaches();
}

TEST_F(OfficeWidgets, TheGamedayPopupsActionsMoveTheUsersSideToTheirScreens)
{
    // The popup's actions are requests to the side control, so it has to run before the first one,
    // and it is stopped at the end.
    ASSERT_NE(match::SideControlStart(), nullptr);
    const auto popup = [&](const char* native, std::vector<kiv::KivValue*> arguments = {}) {
        arguments.insert(arguments.begin(), Text("gameday"));
        return Call("SkvUISkivorQAIGamedayPopup_GS", native, arguments);
    };
    // No human plays either side here, so the user's side is side 1.
    Spawn("gameday", "SkivorQAIGamedayPopup", "Popup");
    // The first case comes while nothing has been sent yet, so an unknown action can be seen to
    // leave the side without a control. The two others follow and replace each other.
    const struct {
        std::vector<kiv::KivValue*> arguments;
        match::SideControlType type;
    } cases[] = {
        {{Int(5)}, match::SideControlType::None},  // an action of no number sends nothing
        {{Int(1)}, match::SideControlType::QuarterBreak},
        {{Int(2)}, match::SideControlType::TeamMenu},
    };
    // Each case's arguments are used in one call only, as the runtime lets go of them. The other
    // side is checked every time, since the action may move the user's side alone.
    for (const auto& c : cases) {
        EXPECT_EQ(popup("OnInit", c.arguments), "true");
        EXPECT_EQ(match::CurrentSideControlType(1), c.type);
        EXPECT_EQ(match::CurrentSideControlType(0), match::SideControlType::None);
    }
    EXPECT_EQ(popup("OnPress"), "true");
    EXPECT_EQ(match::CurrentSideControlType(1), match::SideControlType::PauseMenu);
    Kill("gameday", "SkivorQAIGamedayPopup");

    // The snap button calls for the pre-snap menu only before a play: with no play under way it does nothing.
    Spawn("snap", "SkivorQAIGamedayPopup", "FlyUp");
    // The premise for the next two checks: no play can be snapped, so OnInit of the snap button is
    // accepted but must leave the pause menu from before in place.
    EXPECT_FALSE(ui::QaiGamedayFlyUpController::SnapValid());
    EXPECT_EQ(Call("SkvUISkivorQAIGamedayPopup_GS", "OnInit", {Text("snap")}), "true");
    EXPECT_EQ(match::CurrentSideControlType(1), match::SideControlType::PauseMenu);
    Kill("snap", "SkivorQAIGamedayPopup");

    // Its menu: the ready word sends the side back to the field; the depth chart opens the match-day roster.
    Spawn("gamedayMenu", "SkivorMenu", "GamedayPopup");
    const auto menu = [&](const char* native, std::vector<kiv::KivValue*> arguments = {}) {
        arguments.insert(arguments.begin(), Text("gamedayMenu"));
        return Call("SkvUISkivorMenu_GS", native, arguments);
    };
    EXPECT_EQ(menu("RetrieveButtonText"), UpperText("ORDC") + "," + UpperText("PC03") + "," + UpperText("GN06"));
    EXPECT_EQ(menu("SelectButton", {Int(2)}), "true");
    // Button 2 takes the side back to the field, in place of the pause menu that the popup had
    // called up.
    EXPECT_EQ(match::CurrentSideControlType(1), match::SideControlType::Field);
    EXPECT_EQ(menu("SelectButton", {Int(0)}), "true");
    EXPECT_EQ(ui::RosterState().mode, 1);
    // The roster's state is shared with its screen, so the match-day mode must not stay set for a
    // later test.
    ui::RosterStateReset();
    Kill("gamedayMenu", "SkivorMenu");
    match::SideControlStop();
}

}  // namespace

namespace {

TEST_F(OfficeWidgets, TheSaveLoadMenuOffersSavingOnlyWhileTheUsersCareerCanBeSaved)
{
    using Offer = std::pair<std::string, std::string>;  // the enabled buttons, and the first one
    // Spawns the menu anew on the same path and reads two answers: which buttons are enabled and
    // which one is chosen at first. They belong together, because the first choice must be a
    // button that is enabled.
    const auto menu = [this] {
        Spawn("saveload", "SkivorMenu", "SaveLoad");
        return Offer{Call("SkvUISkivorMenu_GS", "RetrieveButtonEnabled", {Text("saveload")}),
                     Call("SkvUISkivorMenu_GS", "RetrieveButtonDefault", {Text("saveload")})};
    };
    // Asked before the menu exists, so the path names nothing and the answer is undefined.
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonText", {Text("saveload")}), "undefined");
    // No career in progress: only loading and the way back, and loading first.
    EXPECT_EQ(menu(), Offer("false,false,true,true", "2"));
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonText", {Text("saveload")}),
              UpperText("SL01") + "," + UpperText("SL05") + "," + UpperText("SL03") + "," + UpperText("GN16"));

    // A career runs, but nobody is the user's skivor yet: still nothing to save.
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    // A season runs now, but the starter tables name no user. Both conditions are needed for
    // saving, so the offer has not changed.
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
    EXPECT_EQ(menu(), Offer("false,false,true,true", "2"));

    // His own career, with the calendar standing still: saving comes first.
    ASSERT_EQ(franchise::LeagueStructureLoad(), franchise::DbResult::Ok);
    int32_t skivor = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, franchise::LeagueTeamIdAt(0)),
              tdb::DbResult::Ok);
    // Gives the career its user, and forgets the remembered "nobody" on the next line. Without
    // that the menu would still find no career to save.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    EXPECT_EQ(menu(), Offer("true,true,true,true", "0"));
    EXPECT_EQ(franchise::Season().Shutdown(), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    franchise::LeagueStructureFree();
}

}  // namespace

namespace {

// The replacement menu draws its entries from the calendar, so the season is started first.
// Without a chosen entry it has no buttons but still asks to be refreshed, so the movie comes back
// for the entries once there is a choice.
TEST_F(OfficeWidgets, TheTaskReplacementMenuAnswersFromTheCalendarAndOffersNothingWithoutAChosenEntry)
{
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
    Spawn("replace", "SkivorMenu", "TaskReplacementMenu");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "IsRefreshRequired", {Text("replace")}), "true");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonCount", {Text("replace")}), "0");
    Kill("replace", "SkivorMenu");
    EXPECT_EQ(franchise::Season().Shutdown(), tdb::DbResult::Ok);
}

}  // namespace

namespace {

// The calendar runs the season up to a task that the user chooses. The draft's first day may be chosen: the run stops
// as the day begins and the user drafts in the war room. Its second day may not, for the run would make the first
// day's picks for him: the calendar says that the task cannot be skipped. The choice made stays with the calendar
// until another replaces it, so this test comes after those that want none.
TEST_F(OfficeWidgets, TheCalendarRunsUpToTheDraftsFirstDayButNotPastItToTheSecond)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    // The calendar holds both days of the draft, and the test reads them from it. The e-mail box
    // in its calendar view is the widget that takes the user's choice.
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    Spawn("box", "SkivorEmailBox", "Calendar");
    const std::optional<franchise::TaskRow> firstDay = season.FindTaskAfter(franchise::TaskType::DraftDay);
    ASSERT_TRUE(firstDay);
    ASSERT_LT(season.CurrentSlot(), firstDay->slot) << "the premise: the draft is still to come";
    // The search starts at the end of the first day, so it finds the second one and not the first
    // again.
    const std::optional<franchise::TaskRow> secondDay =
        season.FindTaskAfter(franchise::TaskType::DraftDay, firstDay->End());
    ASSERT_TRUE(secondDay);
    struct Choice {
        franchise::TaskRow row;
        franchise::Slot slot;
        const char* answer;
        const char* what;
    };
    constexpr franchise::Slot kHalfHour = 1;
    // The first day is tried at its start and one slot later, and both must be accepted. The noted
    // choice must hold the slot that was given and not the start of the task.
    const Choice choices[] = {
        {*firstDay, firstDay->slot, "true", "the first day, at its start"},
        {*firstDay, static_cast<franchise::Slot>(firstDay->slot + kHalfHour), "true", "the first day, later on"},
        {*secondDay, secondDay->slot, "false", "the second day"},
    };
    for (const Choice& choice : choices) {
        // An earlier notice would look like a refusal of the present choice, so it is dropped at
        // the start of each round.
        ui::GenPopCancelRequest();
        EXPECT_EQ(Call("SkvUISkivorEmailBox_GS", "LaunchUserMenu",
                       {Text("box"), Int(choice.row.id), Int(static_cast<int32_t>(choice.slot))}),
                  choice.answer)
            << choice.what;
        if (std::string_view(choice.answer) == "true") {
            ASSERT_TRUE(ui::EmailCalendarChoice()) << choice.what;
            EXPECT_EQ(ui::EmailCalendarChoice()->slot, choice.slot) << choice.what;
        }
        // A refusal has to show in two ways, the answer "false" and a requested popup. For an
        // accepted choice the same comparison proves that no popup was asked for.
        const bool refused = std::string_view(choice.answer) == "false";
        EXPECT_EQ(ui::GenPopCurrent().state == ui::GenPopState::Requested, refused) << choice.what;
        if (refused) {
            EXPECT_EQ(ui::GenPopCurrent().body, Ui("E303")) << choice.what;
        }
    }
    ui::GenPopCancelRequest();
    (void)season.Shutdown();
    season.Reset();
    franchise::LeagueStructureFree();
}

}  // namespace
