// The widget classes on the real runtime and root movie: the registry that the screen factory fills, the road of
// a spawn and a kill from a script's call to the controller and the class's script object, the kinds each class
// builds, and the natives that answer without a controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/season/calendar.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "match/world/presnap/strategies.h"
#include "office/tasks/game_prep.h"
#include "pending/match.h"
#include "ui/office/negotiation_natives.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/framework/screen_factory.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/match/pause_service.h"
#include "ui/widgets/match/scoreboard.h"
#include "ui/widgets/match/sideline_nav.h"

namespace {

using ui::ControllerKind;
using ui::WidgetClass;

// Builds the memory heap, the resource files and the whole game UI for a test and takes them down
// again. The helpers go through the same native calls that a movie makes, so a test sees answers
// as text. That text does not tell whether a widget was made: a spawn of an unknown class also
// answers "true", so tests look at use counts, lists and registered names as well.
class Widgets : public testing::Test {
protected:
    // The three start-ups depend on their order: the heap comes first, then the resource layer,
    // then the UI that loads the root movie. A fatal failure in any of them skips the test body,
    // but gtest still runs TearDown.
    void SetUp() override
    {
        // 4 << 20 is 4,194,304 bytes, four mebibytes for the one heap that the test runs on.
        constexpr uint32_t kHeapBytes = 4 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(ui::StartGameUi()) << "the content build writes the root movie";
        // The factory exists once StartGameUi has returned, so the pointer can be fetched only
        // here.
        factory_ = ui::GetScreenFactory();
        ASSERT_NE(factory_, nullptr);
    }
    void TearDown() override
    {
        // Shutdown runs in the reverse order of SetUp, because the UI still holds memory and
        // resources that the two layers below it provide. The factory must be gone before the heap
        // is.
        ui::StopGameUi();
        EXPECT_EQ(ui::GetScreenFactory(), nullptr);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    /// Calls a native of a registered script object by name, as a movie would; the answer's text.
    static std::string Call(const char* object, const char* native, std::vector<kiv::KivValue*> arguments = {})
    {
        // The buffer starts as zeros, so a native that writes nothing reads back as an empty
        // string and not as leftover bytes.
        std::array<char, 512> answer{};
        // This checks that the call itself went through. What the native thought of its arguments
        // comes back in the text, for example "undefined" for a missing index, and leaves this
        // check passing.
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, object, arguments));
        return answer.data();
    }
    // Makes a new script string for one call. The runtime lets go of arguments when a call
    // returns, so a value made here must not be kept and passed a second time.
    static kiv::KivValue* Text(const char* text) { return kiv::KivNewString(text); }
    // Asks the factory for an instance of a class in the "SkvUI" package at the given path. The
    // kind selects which controller the class builds, and matters only to classes that look at it.
    static std::string Spawn(const char* path, const char* klass, const char* kind = nullptr)
    {
        std::vector<kiv::KivValue*> arguments{Text(path), Text("SkvUI"), Text(klass)};
        // Without a kind the argument list ends after the class name, so the native sees three
        // arguments and not a fourth empty one.
        if (kind)
            arguments.push_back(Text(kind));
        return Call("ScreenFactory", "SpawnComponent", arguments);
    }
    // A kill names the path and class but no kind, since those two are enough to find the instance
    // whatever kind it was spawned with.
    static std::string Kill(const char* path, const char* klass)
    {
        return Call("ScreenFactory", "KillComponent", {Text(path), Text("SkvUI"), Text(klass)});
    }
    // Asks the runtime's table of global script objects. The lookup ignores case, unlike the
    // factory's hashed keys, so "screenfactory" finds the object while the package "skvui" is not
    // found.
    static bool Registered(const char* scriptName)
    {
        return kiv::KivGlobalExtensions()->Lookup(kiv::QvStringC(scriptName)) != nullptr;
    }
    // The count of uses that decides how long a class's script object lives. It can rise for a
    // spawn that built no controller, so it is not the same as the number of controllers.
    static int32_t Uses(WidgetClass widgetClass) { return ui::GetWidgetClassDescriptor(widgetClass)->UseCount(); }
    // Finds a controller through the class's script object, the road that natives take, and gives
    // null when the path has no live controller there. The factory's instance map is a second
    // list, and some tests compare the two.
    static ui::WidgetController* Controller(WidgetClass widgetClass, const char* path)
    {
        return ui::WidgetInstanceController(widgetClass, path);
    }
    // Borrowed from the UI, not owned by the fixture. It goes stale once a test destroys the
    // factory, so such a test must ask GetScreenFactory again.
    ui::ScreenFactory* factory_ = nullptr;
};

// Needs no fixture, as hashing touches neither the heap nor the UI. The factory finds packages,
// classes and paths by these keys, so a changed hash would break lookups that compare against
// stored or precomputed values.
TEST(WidgetKeys, NamesHashAsThirtyTwoBitFnvOneWithCaseKept)
{
    // Published 32-bit FNV-1 values; the empty text is 0 rather than the offset basis.
    EXPECT_EQ(ui::ScreenFactory::HashName(""), 0u);
    // FNV-1 multiplies first and then xors, the reverse of FNV-1a. For "a", 0x811c9dc5 *
    // 0x01000193 is 0x050c5d1f in 32 bits, and xor 0x61 gives 0x050c5d7e.
    EXPECT_EQ(ui::ScreenFactory::HashName("a"), 0x050c5d7eu);
    EXPECT_EQ(ui::ScreenFactory::HashName("foobar"), 0x31f0b262u);
    // Case is part of the key, so two names that differ only in case are two different classes to
    // the factory.
    EXPECT_NE(ui::ScreenFactory::HashName("Button"), ui::ScreenFactory::HashName("button"));
    // A byte above 127 counts as unsigned: 0x811c9dc5 * 0x01000193, then xor 0xE9.
    EXPECT_EQ(ui::ScreenFactory::HashName("\xE9"), (0x811c9dc5u * 0x01000193u) ^ 0xE9u);
}

// Pins the table that the movies are built against. A row's place equals the WidgetClass value, so
// inserting a class in the middle shifts the rows after it.
TEST(WidgetKeys, EveryClassHasItsNamesAndNativeCount)
{
    struct Expected {
        const char* className;
        // Mostly "SkvUI", the class name and "_GS" joined, but not by rule: SkivorWebNav publishes
        // a lower-case name and SkivorPlayDesignerBox a shorter one. The name therefore has to be
        // stored and cannot be derived from the class name.
        const char* scriptName;
        uint32_t natives;
    };
    // The registration order, script names and native counts that the movies rely on.
    constexpr Expected kClasses[] = {
        {"Button", "SkvUIButton_GS", 1},
        {"SkivorCredits", "SkvUISkivorCredits_GS", 2},
        {"SkivorMenu", "SkvUISkivorMenu_GS", 13},
        {"SkivorInputText", "SkvUISkivorInputText_GS", 5},
        {"ComputerButton", "SkvUIComputerButton_GS", 3},
        {"SkivorFileSlotList", "SkvUISkivorFileSlotList_GS", 6},
        {"SkivorFileTypeSelect", "SkvUISkivorFileTypeSelect_GS", 3},
        {"SkivorConvDirectoryScrollItem", "SkvUISkivorConvDirectoryScrollItem_GS", 3},
        {"SkivorConversationPane", "SkvUISkivorConversationPane_GS", 3},
        {"SkivorHUDIconButton", "SkvUISkivorHUDIconButton_GS", 1},
        {"SkivorPauseService", "SkvUISkivorPauseService_GS", 4},
        {"SkivorPlayCallClock", "SkvUISkivorPlayCallClock_GS", 2},
        {"SkivorPlayCallGroup", "SkvUISkivorPlayCallGroup_GS", 5},
        {"SkivorPlayCallMenu", "SkvUISkivorPlayCallMenu_GS", 4},
        {"SkivorGamePlanMenu", "SkvUISkivorGamePlanMenu_GS", 19},
        {"SkivorScoreboard", "SkvUISkivorScoreboard_GS", 2},
        {"SkivorVoiceControl", "SkvUISkivorVoiceControl_GS", 3},
        {"SkivorToggle", "SkvUISkivorToggle_GS", 2},
        {"SkivorPhoneCallerInfo", "SkvUISkivorPhoneCallerInfo_GS", 1},
        {"SkivorHorizScrollingTitles", "SkvUISkivorHorizScrollingTitles_GS", 1},
        {"SkivorScrollItemBox", "SkvUISkivorScrollItemBox_GS", 7},
        {"SkivorPhoneCallerID", "SkvUISkivorPhoneCallerID_GS", 2},
        {"SkivorWebNav", "SkvUIskivorwebnav_GS", 5},
        {"SkivorWebArticleController", "SkvUISkivorWebArticleController_GS", 5},
        {"QAILegendStatus", "SkvUIQAILegendStatus_GS", 2},
        {"SkivorQAIAttributesStatus", "SkvUISkivorQAIAttributesStatus_GS", 4},
        {"SkivorQAIHub", "SkvUISkivorQAIHub_GS", 4},
        {"SkivorScrollableTextBox", "SkvUISkivorScrollableTextBox_GS", 1},
        {"SkivorHOFStatusPanel", "SkvUISkivorHOFStatusPanel_GS", 7},
        {"SkivorBiographyService", "SkvUISkivorBiographyService_GS", 2},
        {"SkivorSeasonStatsService", "SkvUISkivorSeasonStatsService_GS", 1},
        {"SkivorLegendStatusRPMenu", "SkvUISkivorLegendStatusRPMenu_GS", 4},
        {"SkivorLegendStatusRPYears", "SkvUISkivorLegendStatusRPYears_GS", 4},
        {"SkivorLegendStatusRPSkivorInfo", "SkvUISkivorLegendStatusRPSkivorInfo_GS", 1},
        {"SkivorApprovalReport", "SkvUISkivorApprovalReport_GS", 2},
        {"SkivorPhilosophyDiagram", "SkvUISkivorPhilosophyDiagram_GS", 1},
        {"SkivorAttributeFields", "SkvUISkivorAttributeFields_GS", 1},
        {"SkivorBoxScores", "SkvUISkivorBoxScores_GS", 3},
        {"SkivorHUDTaskbar", "SkvUISkivorHUDTaskbar_GS", 3},
        {"SkivorEmailBox", "SkvUISkivorEmailBox_GS", 12},
        {"SkivorThreeLineText", "SkvUISkivorThreeLineText_GS", 1},
        {"ExpandButton", "SkvUIExpandButton_GS", 18},
        {"SkivorTeamSummary", "SkvUISkivorTeamSummary_GS", 8},
        {"SkivorPlaycallBreakdown", "SkvUISkivorPlaycallBreakdown_GS", 2},
        {"SkivorOffBreakdown", "SkvUISkivorOffBreakdown_GS", 2},
        {"SkivorQAIOfficeFlyDown", "SkvUISkivorQAIOfficeFlyDown_GS", 2},
        {"SkivorGamePrep", "SkvUISkivorGamePrep_GS", 4},
        {"SkivorAttributesDisplay", "SkvUISkivorAttributesDisplay_GS", 4},
        {"SkivorJobSecurityDisplay", "SkvUISkivorJobSecurityDisplay_GS", 5},
        {"SkivorTrustDisplay", "SkvUISkivorTrustDisplay_GS", 8},
        {"SkivorTeamSelectMain", "SkvUISkivorTeamSelectMain_GS", 9},
        {"SkivorQAIGamedayPopup", "SkvUISkivorQAIGamedayPopup_GS", 4},
        {"SkivorCalendarWeek", "SkvUISkivorCalendarWeek_GS", 3},
        {"SkivorQAIOfficeFlyUp", "SkvUISkivorQAIOfficeFlyUp_GS", 3},
        {"SkivorRosterGrid", "SkvUISkivorRosterGrid_GS", 20},
        {"SkivorRosterSort", "SkvUISkivorRosterSort_GS", 11},
        {"SkivorRosterPlayerModule", "SkvUISkivorRosterPlayerModule_GS", 14},
        {"SkivorDepthLineup", "SkvUISkivorDepthLineup_GS", 16},
        {"SkivorDepthPosition", "SkvUISkivorDepthPosition_GS", 19},
        {"SkivorStrategy", "SkvUISkivorStrategy_GS", 14},
        {"SkivorPlayDesignerBox", "SkvUIPlayDesigner_GS", 5},
        {"SkivorSidelineNav", "SkvUISkivorSidelineNav_GS", 11},
        {"SkivorToggleMenu", "SkvUISkivorToggleMenu_GS", 7},
        {"SkivorTutorialViewer", "SkvUISkivorTutorialViewer_GS", 2},
        {"SkivorGrid", "SkvUISkivorGrid_GS", 11},
        {"SkivorRookieReport", "SkvUISkivorRookieReport_GS", 4},
        {"SkivorSpreadsheetController", "SkvUISkivorSpreadsheetController_GS", 18},
        {"TradePlayer", "SkvUITradePlayer_GS", 12},
        {"SkivorSalaryYearCap", "SkvUISkivorSalaryYearCap_GS", 5},
        {"SkivorSlider", "SkvUISkivorSlider_GS", 3},
        {"", "SkvUISkivorKGLSchedule_GS", 6},
        {"", "SkvUISkivorBackButton_GS", 2},
    };
    // The table has 72 rows. A class added to the code without a row here stops the build instead
    // of going untested.
    static_assert(std::size(kClasses) == ui::kWidgetScriptClasses);
    uint32_t total = 0;
    for (size_t i = 0; i < std::size(kClasses); ++i) {
        // The index is cast straight to the enum, so this loop checks the order as well as the
        // contents. The last two rows have an empty class name: they have script objects, but the
        // factory does not register them for spawning.
        const ui::WidgetClassInfo& info = ui::WidgetClassOf(static_cast<WidgetClass>(i));
        EXPECT_EQ(info.className, kClasses[i].className) << i;
        EXPECT_EQ(info.scriptName, kClasses[i].scriptName) << i;
        EXPECT_EQ(ui::WidgetNativeCount(info.id), kClasses[i].natives) << kClasses[i].scriptName;
        total += ui::WidgetNativeCount(info.id);
    }
    // The sum of the counts in the table. The argument test further down multiplies the same 407
    // by its number of argument sets, so a new native changes both places.
    EXPECT_EQ(total, 407u);
}

// Of the 72 script classes the first 70 can be spawned. They all sit under one package, and the
// separate maps for parts and screens stay empty.
TEST_F(Widgets, TheFactoryRegistersTheSeventyClassesInOrderAndNothingElse)
{
    const uint32_t package = ui::ScreenFactory::HashName("SkvUI");
    EXPECT_EQ(factory_->ComponentPackageCount(), 1);
    EXPECT_EQ(factory_->ComponentClassCount(package), 70);
    EXPECT_EQ(factory_->ComponentFactoryClassCount(package), 70);
    EXPECT_TRUE(factory_->PartAndScreenMapsEmpty());
    // Ten slots more than needed, so that a surplus class would show up as a count above 70
    // instead of being lost at the end of the array.
    std::array<uint32_t, 80> keys{};
    ASSERT_EQ(factory_->ComponentClassKeys(package, keys), 70u);
    for (size_t i = 0; i < 70; ++i)
        EXPECT_EQ(keys[i], ui::ScreenFactory::HashName(ui::WidgetClassOf(static_cast<WidgetClass>(i)).className));
    EXPECT_EQ(ui::GameModeObjectMode(), ui::GameMode::None) << "no game mode runs in this test";
    EXPECT_TRUE(Registered("screenfactory")) << "the runtime's names ignore case";
}

// Follows one class through its whole life: the first instance registers the script object,
// further ones share it, and the end of the last one takes it away. A later spawn starts over with
// a new object.
TEST_F(Widgets, AClassScriptObjectLivesExactlyWhileItsInstancesDo)
{
    EXPECT_EQ(Spawn("_root.OVERLAY_2.a", "Button"), "true");
    EXPECT_EQ(Spawn("_root.OVERLAY_2.a", "Button"), "true");
    EXPECT_EQ(Uses(WidgetClass::Button), 1) << "a second spawn of one path makes nothing";
    // The pointer is checked for null and not compared with the later object, because a new object
    // may be given the address of the freed one.
    ui::WidgetScriptObject* first = ui::WidgetScriptObjectOf(WidgetClass::Button);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Registered("SKVUIBUTTON_GS"));
    EXPECT_EQ(Call("SkvUIButton_GS", "RetrieveText", {Text("_root.OVERLAY_2.a")}), "undefined")
        << "its native is installed";
    (void)Spawn("_root.OVERLAY_2.b", "Button");
    EXPECT_EQ(Uses(WidgetClass::Button), 2);
    (void)Kill("_root.OVERLAY_2.a", "Button");
    EXPECT_TRUE(Registered("SkvUIButton_GS")) << "one instance still lives";
    (void)Kill("_root.OVERLAY_2.a", "Button");
    // Counted down twice for the same path, the uses would fall to 0 here and the script object
    // would go while "_root.OVERLAY_2.b" was still alive.
    EXPECT_EQ(Uses(WidgetClass::Button), 1) << "a kill of a dead path changes nothing";
    (void)Kill("_root.OVERLAY_2.b", "Button");
    EXPECT_FALSE(Registered("SkvUIButton_GS"));
    EXPECT_EQ(ui::WidgetScriptObjectOf(WidgetClass::Button), nullptr);
    (void)Spawn("_root.OVERLAY_2.c", "Button");
    EXPECT_TRUE(Registered("SkvUIButton_GS")) << "a later instance registers a new object";
    EXPECT_NE(Controller(WidgetClass::Button, "_root.OVERLAY_2.c"), nullptr);
    // The new object knows only the instance made after it. Paths killed under the earlier object
    // are not carried over.
    EXPECT_EQ(Controller(WidgetClass::Button, "_root.OVERLAY_2.a"), nullptr);
}

// The answer "true" means that the call was taken, not that anything was found. Movies cannot
// learn of a failed spawn from it, which is why the proof here is the use count and the missing
// script object.
TEST_F(Widgets, UnknownClassesPackagesAndScreensFindNothingAndStillAnswerTrue)
{
    // Package keys are hashed with case kept, so "skvui" is another package from "SkvUI" and holds
    // no classes.
    EXPECT_EQ(Call("ScreenFactory", "SpawnComponent", {Text("p"), Text("skvui"), Text("Button")}), "true");
    EXPECT_EQ(Call("ScreenFactory", "SpawnComponent", {Text("p"), Text("SkvUI"), Text("NoSuchClass")}), "true");
    EXPECT_EQ(Call("ScreenFactory", "Spawn", {Text("a"), Text("b"), Text("c")}), "true");
    EXPECT_EQ(Call("ScreenFactory", "SpawnPart", {Text("p"), Text("SkvUI"), Text("Button")}), "true");
    EXPECT_EQ(Call("ScreenFactory", "SpawnComponent", {}), "true") << "missing names are refused";
    // Package and class are both right in the call that follows, so the path's 300 characters are
    // the one thing that can stop this spawn. It is refused whole and not cut, since a cut path
    // would hash to another widget's key.
    const std::string longPath(300, 'x');
    EXPECT_EQ(Call("ScreenFactory", "SpawnComponent", {Text(longPath.c_str()), Text("SkvUI"), Text("Button")}), "true");
    EXPECT_EQ(Uses(WidgetClass::Button), 0) << "a wrong case of the package, or a path too long for its buffer";
    EXPECT_FALSE(Registered("SkvUIButton_GS"));
}

// New instances are appended at the tail. After a, b, c, a kill of b and a new spawn of b, the
// order is a, c, b: the old place is not kept.
TEST_F(Widgets, InstancesKeepTheirOrderAndAKilledPathComesBackLast)
{
    for (const char* path : {"a", "b", "c"})
        (void)Spawn(path, "SkivorToggle");
    (void)Kill("b", "SkivorToggle");
    (void)Spawn("b", "SkivorToggle");
    // The map hands out the head of a linked list, and the walk follows the nodes' next pointers.
    // Spawning or killing during such a walk would change the list underneath it.
    const ui::InstanceList& list = ui::GetWidgetInstanceMap(WidgetClass::SkivorToggle)->Instances();
    std::vector<uint32_t> keys;
    for (const ui::WidgetInstanceNode* node = list; node; node = node->next)
        keys.push_back(node->key);
    const std::vector<uint32_t> expected{ui::ScreenFactory::HashName("a"), ui::ScreenFactory::HashName("c"),
                                         ui::ScreenFactory::HashName("b")};
    EXPECT_EQ(keys, expected);
    // The script object keeps its own list of the same instances, and both must be updated
    // together on a spawn and on a kill.
    EXPECT_EQ(ui::InstanceListCount(ui::WidgetScriptObjectOf(WidgetClass::SkivorToggle)->instances), 3);
}

// A spawn has two separate results: whether a controller is made, and whether the class counts a
// use. The cases cover a controller with a use, no controller with a use, and no controller
// without one.
TEST_F(Widgets, EachKindBuildsItsControllerOrNothing)
{
    struct Case {
        const char* klass;
        const char* kind;
        WidgetClass widgetClass;
        std::optional<ControllerKind> builds;  ///< nothing: a null controller
        // True with an empty "builds" means that the kind is accepted and the class's script
        // object is held, although no controller exists for the path. "Pause" of SkivorMenu is
        // such a kind, while "None" takes no use at all.
        bool holdsUse;
    };
    // Several kinds are matched by their beginning and not as a whole. "playerboxscoXYZ" agrees
    // with the real kind in its first 12 letters and still builds the player sheet, and
    // "GamePlanSkivorM" builds the game plan menu. "OptionsVideoX" shows the limit, since
    // "OptionsVideo" alone is not enough. The blank that opens " HallOfFameHUD" belongs to the
    // kind.
    const Case cases[] = {
        {"SkivorMenu", "Main", WidgetClass::SkivorMenu, ControllerKind::MainMenu, true},
        {"SkivorMenu", "None", WidgetClass::SkivorMenu, std::nullopt, false},
        {"SkivorMenu", "PlayerRoster", WidgetClass::SkivorMenu, std::nullopt, false},
        {"SkivorMenu", "CombinePlayerSomething", WidgetClass::SkivorMenu, std::nullopt, false},
        {"SkivorMenu", "Pause", WidgetClass::SkivorMenu, std::nullopt, true},
        {"SkivorMenu", "GamePlanSkivorMenu", WidgetClass::SkivorMenu, ControllerKind::GamePlanMenu, true},
        {"SkivorMenu", "GamePlanSkivorM", WidgetClass::SkivorMenu, ControllerKind::GamePlanMenu, true},
        {"SkivorMenu", "QuarlMenuX", WidgetClass::SkivorMenu, std::nullopt, true},
        {"SkivorMenu", "PlayCallAction", WidgetClass::SkivorMenu, ControllerKind::PlayCallMenu, true},
        {"SkivorSpreadsheetController", "boxscores", WidgetClass::SkivorSpreadsheetController,
         ControllerKind::PlayerBoxScoresSheet, true},
        {"SkivorSpreadsheetController", "playerboxscoXYZ", WidgetClass::SkivorSpreadsheetController,
         ControllerKind::PlayerBoxScoresSheet, true},
        {"SkivorSpreadsheetController", "teamboxscorQ", WidgetClass::SkivorSpreadsheetController,
         ControllerKind::TeamBoxScoresSheet, true},
        {"SkivorSpreadsheetController", "playerstats", WidgetClass::SkivorSpreadsheetController, std::nullopt, true},
        {"SkivorSpreadsheetController", "awardsx", WidgetClass::SkivorSpreadsheetController, std::nullopt, true},
        {"SkivorToggleMenu", "OptionsVideoPC", WidgetClass::SkivorToggleMenu, ControllerKind::VideoOptionsToggle, true},
        {"SkivorToggleMenu", "OptionsVideoX", WidgetClass::SkivorToggleMenu, std::nullopt, true},
        {"SkivorLegendStatusRPSkivorInfo", " HallOfFameHUD", WidgetClass::SkivorLegendStatusRPSkivorInfo,
         ControllerKind::RPSkivorInfoHall, true},
        {"SkivorScrollItemBox", "Teams", WidgetClass::SkivorScrollItemBox, ControllerKind::TeamScrollList, true},
        {"SkivorScrollItemBox", "Nothing", WidgetClass::SkivorScrollItemBox, std::nullopt, false},
        {"SkivorVoiceControl", nullptr, WidgetClass::SkivorVoiceControl, std::nullopt, true},
        {"SkivorQAIGamedayPopup", "Other", WidgetClass::SkivorQAIGamedayPopup, ControllerKind::QaiGamedayPopup, true},
        {"ExpandButton", "SkivorCreate", WidgetClass::ExpandButton, ControllerKind::ExpandButtonSkivorCreate, true},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        // A path of its own for every case, as a second spawn of a live path makes nothing and
        // would hide the kind under test.
        const std::string path = "_root.kind" + std::to_string(n++);
        // Instances of earlier cases stay alive, so the class's count is compared with its value
        // just before the spawn and not with zero.
        const int32_t usesBefore = Uses(c.widgetClass);
        (void)Spawn(path.c_str(), c.klass, c.kind);
        // Looks in the factory's map directly by hashed path, not through the script object,
        // because a kind that takes no use may leave the class without a script object to ask.
        const ui::WidgetController* made = ui::InstanceListLookup(ui::ScreenFactory::HashName(path),
                                                                  ui::GetWidgetInstanceMap(c.widgetClass)->Instances());
        const std::string what = std::string(c.klass) + " / " + (c.kind ? c.kind : "(none)");
        // Fatal on purpose: if a controller appeared where none is expected, the optional below
        // would be empty and reading it would be undefined behaviour.
        ASSERT_EQ(made != nullptr, c.builds.has_value()) << what;
        EXPECT_EQ(Uses(c.widgetClass) - usesBefore, c.holdsUse ? 1 : 0) << what;
        if (made) {
            EXPECT_EQ(made->Kind(), *c.builds) << what;
            // The same controller must be reachable by both roads, the factory's map and the
            // script object's list, or a native would act on a different instance from the one
            // that the factory updates.
            EXPECT_EQ(Controller(c.widgetClass, path.c_str()), made) << what << ": the script object's list has it";
        }
    }
}

// Some classes keep state beside their instances, such as a mode, a path, a buffer or a pointer to
// the newest instance. Each part checks when a spawn sets that state and which kill clears it.
TEST_F(Widgets, ClassStateFollowsTheNewestInstanceAndItsKind)
{
    // The mode is class state, so it is set to a known start first. Otherwise a value left from
    // before could make the check after the first spawn pass by itself.
    ui::SetEmailBoxViewMode(ui::EmailViewMode::Unset);
    (void)Spawn("mail", "SkivorEmailBox", "Email");
    EXPECT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Email);
    (void)Spawn("cal", "SkivorEmailBox", "Calendar");
    EXPECT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Calendar);
    (void)Spawn("other", "SkivorEmailBox", "Other");
    EXPECT_EQ(ui::EmailBoxViewMode(), ui::EmailViewMode::Calendar) << "another kind keeps the mode";

    // Every class that keeps its newest instance forgets it when an instance ends, so nothing is left pointing at
    // a controller that is gone.
    const std::pair<WidgetClass, const char*> current[] = {
        {WidgetClass::SkivorHUDTaskbar, "SkivorHUDTaskbar"},
        {WidgetClass::SkivorScrollableTextBox, "SkivorScrollableTextBox"},
        {WidgetClass::SkivorAttributeFields, "SkivorAttributeFields"},
        {WidgetClass::SkivorEmailBox, "SkivorEmailBox"},
        {WidgetClass::SkivorRosterPlayerModule, "SkivorRosterPlayerModule"},
    };
    for (const auto& [widgetClass, name] : current) {
        (void)Spawn("first", name);
        (void)Spawn("second", name);
        // The second spawn takes the place of the first, so the pointer follows the newest
        // instance.
        EXPECT_EQ(ui::CurrentWidgetInstance(widgetClass), Controller(widgetClass, "second")) << name;
        (void)Kill("first", name);
        // The instance killed was not the current one, and "second" is still alive, yet the
        // pointer is cleared. Code that reads it must therefore expect null even while instances
        // of the class exist.
        EXPECT_EQ(ui::CurrentWidgetInstance(widgetClass), nullptr) << name << ": destroying either clears it";
        (void)Kill("second", name);
    }

    (void)Spawn("msg", "SkivorPhoneCallerInfo", "Message");
    (void)Spawn("name", "SkivorPhoneCallerInfo", "Name");
    // The "Name" instance is newer but leaves the path alone: only the "Message" kind of these two
    // stores it.
    EXPECT_EQ(ui::PhoneMessageFieldPath(), std::optional<std::string>("msg"));
    (void)Kill("name", "SkivorPhoneCallerInfo");
    // The kill was of "name", not of "msg" whose path was stored, and the path is still dropped.
    EXPECT_FALSE(ui::PhoneMessageFieldPath()) << "any instance's end frees the stored path";

    (void)Spawn("cb", "ComputerButton", "depthchart");
    // The cast gives null for a missing controller as well as for one of another type, so the
    // assertion after it covers both.
    const auto* button = dynamic_cast<const ui::ComputerButtonState*>(Controller(WidgetClass::ComputerButton, "cb"));
    ASSERT_NE(button, nullptr);
    // The kind is turned into one bit of a mask: "depthchart" is 32, which is 1 << 5.
    EXPECT_EQ(button->buttonBit, 32u);

    (void)Spawn("prep", "SkivorGamePrep");
    EXPECT_TRUE(office::GamePrepDataExists());
    (void)Kill("prep", "SkivorGamePrep");
    // This data goes during the kill itself, with no release pass between, unlike the trade buffer
    // below.
    EXPECT_FALSE(office::GamePrepDataExists());

    (void)Spawn("trade", "TradePlayer");
    EXPECT_TRUE(ui::TradePlayerScratchExists());
    (void)Kill("trade", "TradePlayer");
    // The buffer belongs to the script object, and the runtime frees released objects in a
    // separate pass. Without this call the check would look before the object had been destroyed.
    kiv::KivReleasePass();
    EXPECT_FALSE(ui::TradePlayerScratchExists()) << "the buffer goes with its script object";
}

// Two grids are left alive on purpose, so destroying the factory has to end live controllers and
// unregister their script object on its own.
TEST_F(Widgets, ControllersAliveAtShutdownAreEndedAndUnreachable)
{
    (void)Spawn("left1", "SkivorRosterGrid");
    (void)Spawn("left2", "SkivorRosterGrid");
    ASSERT_TRUE(Registered("SkvUISkivorRosterGrid_GS"));
    ui::DestroyScreenFactory();
    EXPECT_FALSE(Registered("SkvUISkivorRosterGrid_GS"));
    EXPECT_FALSE(Registered("ScreenFactory"));
    EXPECT_EQ(ui::GetScreenFactory(), nullptr);
    ui::DestroyScreenFactory();  // a second time does nothing
    // The fixture's factory_ pointer is stale from here on, so the checks ask for the new factory.
    // TearDown then has a running factory to stop.
    ui::CreateScreenFactory();
    ASSERT_NE(ui::GetScreenFactory(), nullptr);
    // The instance count starts at 0 although two grids were alive when the earlier factory ended.
    EXPECT_EQ(ui::InstanceListCount(ui::GetWidgetInstanceMap(WidgetClass::SkivorRosterGrid)->Instances()), 0)
        << "a new factory starts with fresh classes";
}

// Calls every published native with four sets of poor arguments. The answers are not judged: the
// test passes if every call returns and the UI can still run a frame.
TEST_F(Widgets, EveryNativeTakesMissingIllTypedAndOutOfRangeArguments)
{
    // One live instance of every class, so that every class's object is reachable.
    for (size_t i = 0; i < ui::kRegisteredWidgetClasses; ++i) {
        // The names are copied into std::string because the spawn needs a zero-terminated text.
        // The copies live until the end of the full expression, which is long enough for the call.
        const ui::WidgetClassInfo& info = ui::WidgetClassOf(static_cast<WidgetClass>(i));
        (void)Spawn(("_root.any" + std::to_string(i)).c_str(), std::string(info.className).c_str(), "Main");
    }
    // Fresh values for each call: the runtime lets go of arguments once a call returns.
    const auto argumentSet = [](int32_t set) -> std::vector<kiv::KivValue*> {
        // The sets differ in what they break: no arguments at all, undefined and negative numbers,
        // wrong types, and numbers far out of range where a path is expected first.
        switch (set) {
        case 0:
            return {};
        case 1:
            // INT32_MIN is the number that cannot be negated in 32 bits, so a native that takes an
            // absolute value before its range check would go wrong on it.
            return {kiv::KivExtObject::GetUndefinedValue(), kiv::KivNewInteger(-1), kiv::KivNewInteger(INT32_MIN)};
        case 2:
            // The path is a live one, but it belongs to the first class, so natives of other
            // classes meet a path they do not know. 1e30 does not fit into 32 bits, so a native
            // may not convert it to an index unchecked.
            return {Text("_root.any0"), Text("x"), kiv::KivNewFloat(1e30f), kiv::KivNewBoolean(true)};
        default:
            return {kiv::KivNewInteger(7), kiv::KivNewInteger(INT32_MAX), kiv::KivNewInteger(999),
                    kiv::KivNewInteger(-5)};
        }
    };
    // Must equal the number of sets in the switch above. A larger number would only repeat the
    // default set, and a smaller one would leave sets out.
    constexpr int32_t kArgumentSets = 4;
    int32_t calls = 0;
    for (size_t i = 0; i < ui::kWidgetScriptClasses; ++i) {
        const ui::WidgetClassInfo& info = ui::WidgetClassOf(static_cast<WidgetClass>(i));
        std::string_view names = info.natives;
        // The natives are one text of names parted by single blanks. From "A B" the first round
        // takes "A" and leaves "B". The second finds no blank, so substr takes the rest and the
        // emptied view ends the loop.
        while (!names.empty()) {
            const size_t blank = names.find(' ');
            const std::string native(names.substr(0, blank));
            names = blank == std::string_view::npos ? std::string_view{} : names.substr(blank + 1);
            for (int32_t set = 0; set < kArgumentSets; ++set) {
                std::array<char, 512> answer{};
                (void)kiv::KivCallFunctionValues(native.c_str(), answer, std::string(info.scriptName).c_str(),
                                                 argumentSet(set));
                ++calls;
            }
        }
    }
    // 407 natives times 4 sets is 1,628 calls. The count shows that splitting the names lost none
    // of them, since the loop itself ignores what the calls return.
    EXPECT_EQ(calls, 407 * kArgumentSets);
    for (const char* native : {"RequestScreenChange", "SetReady", "SetUnloaded"})
        (void)Call("ScreenManager", native, {kiv::KivNewInteger(-3), kiv::KivNewInteger(1000)});
    // One frame of the UI after all these calls shows up state that a native broke without failing
    // at once.
    ui::GameUiFrame();
    EXPECT_NE(ui::GetScreenLevelManager(), nullptr) << "the menus still run";
}

// A menu answers with its texts in one string parted by commas, so a text with a comma of its own
// would shift the choices after it.
TEST_F(Widgets, TheMainMenuWidgetNamesItsSevenChoices)
{
    (void)Spawn("_root.menu", "SkivorMenu", "Main");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonCount", {Text("_root.menu")}), "7");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonDefault", {Text("_root.menu")}), "0");
    const std::string texts = Call("SkvUISkivorMenu_GS", "RetrieveButtonText", {Text("_root.menu")});
    // Six commas part seven texts, in step with the count of 7 above.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ','), 6) << texts;
    EXPECT_EQ(texts.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << "upper case: " << texts;
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "SelectButton", {Text("_root.menu"), kiv::KivNewInteger(99)}), "true")
        << "an index past the buttons does nothing";
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "GetStatus", {Text("_root.menu")}), "none");
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonCount", {Text("_root.nomenu")}), "undefined")
        << "a path with no live menu";
    (void)Spawn("_root.team", "SkivorMenu", "TeamSelect");
    // Another kind of the same class has its own list of choices, while the main menu spawned
    // before stays alive under its own path.
    EXPECT_EQ(Call("SkvUISkivorMenu_GS", "RetrieveButtonText", {Text("_root.team")}),
              "READY,UNIFORM SELECT,OFFENSIVE PLAYBOOK,DEFENSIVE PLAYBOOK,RETURN TO SELECT TEAM");
}

// No conversation is running, so the widgets show what they answer without one. The fields are
// still there, only empty or zero, so that the movie can split the text as usual.
TEST_F(Widgets, TheConversationWidgetsAnswerFromTheSession)
{
    (void)Spawn("_root.pane", "SkivorConversationPane");
    (void)Spawn("_root.tabs", "SkivorHorizScrollingTitles");
    (void)Spawn("_root.item", "SkivorConvDirectoryScrollItem");
    EXPECT_EQ(Call("SkvUISkivorConversationPane_GS", "RetrieveInfo", {Text("_root.pane")}), "CONVERSATION:,")
        << "outside the office, and with no line yet";
    EXPECT_EQ(Call("SkvUISkivorConvDirectoryScrollItem_GS", "OnInit",
                   {Text("_root.item"), kiv::KivNewInteger(4), kiv::KivNewInteger(5)}),
              ",0,0");
    EXPECT_EQ(
        Call("SkvUISkivorConvDirectoryScrollItem_GS", "SendButtonInfo", {Text("_root.item"), kiv::KivNewInteger(0)}),
        "false")
        << "no topic plays";
    const std::string tabs =
        Call("SkvUISkivorHorizScrollingTitles_GS", "OnInit", {Text("_root.tabs"), Text("DirectoryX")});
    // The tab count 3 comes first and six more fields follow it, so six commas in all.
    // "DirectoryX" is taken although it is longer than "Directory", while "Director", one letter
    // short, is undefined.
    EXPECT_EQ(tabs.substr(0, 2), "3,") << tabs;
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), ','), 6) << tabs;
    EXPECT_EQ(Call("SkvUISkivorHorizScrollingTitles_GS", "OnInit", {Text("_root.tabs"), Text("Director")}),
              "undefined");
    EXPECT_EQ(Call("SkvUISkivorHorizScrollingTitles_GS", "OnInit", {Text("_root.tabs")}), "undefined");
}

TEST_F(Widgets, TheSummaryPagesClampTheIndexAndUpperCaseTheTitle)
{
    (void)Spawn("summary", "SkivorTeamSummary");
    // Two pages, so the valid indices are 0 and 1. The number beside each title picks the heading:
    // 3 gives "SECONDARY" and 0 gives "PASSING GAME".
    ui::SetTeamSummaryPages({{"Air attack", 0}, {"Pass defence", 3}});
    EXPECT_EQ(Call("SkvUISkivorTeamSummary_GS", "RetrievePage", {Text("summary"), kiv::KivNewInteger(7)}),
              "SECONDARY,PASS DEFENCE");
    // Index 7 was cut to the last page, 1, and the clamped value is what is remembered, not the 7
    // that was asked for.
    EXPECT_EQ(ui::TeamSummaryCurrentPage(), 1);
    // A missing index reads as page 0. It does not repeat the page shown last, which was 1.
    EXPECT_EQ(Call("SkvUISkivorTeamSummary_GS", "RetrievePage", {Text("summary")}), "PASSING GAME,AIR ATTACK");
    (void)Call("SkvUISkivorTeamSummary_GS", "SetPageLayout",
               {Text("summary"), kiv::KivNewInteger(11), kiv::KivNewInteger(12)});
    (void)Call("SkvUISkivorTeamSummary_GS", "SetPageLayout", {Text("summary"), kiv::KivNewInteger(20)});
    // The first call stored 11 and 12, and the second passed 20 alone, so the first number changes
    // and the second stays 12.
    EXPECT_EQ(ui::TeamSummaryPageLayout(), std::make_pair(20, 12)) << "a missing number keeps its value";
    (void)Kill("summary", "SkivorTeamSummary");
    // As with the trade buffer, the pages are freed when the runtime destroys the released script
    // object, not during the kill.
    kiv::KivReleasePass();
    EXPECT_EQ(ui::TeamSummaryPageCount(), 0) << "the pages go with the script object";
}

// Walks the popup through setting, reading back and clearing. The popup's own natives are checked
// against the match's strategy table, because the two count durations differently and one call
// writes to two groups.
TEST_F(Widgets, TheStrategyPopupSetsReadsAndClearsAGroupsInstructionsInPractice)
{
    // Group 3 takes each option's first code; its paired group 4 takes the second.
    constexpr int32_t kGroup = 3;
    constexpr int32_t kPaired = 4;
    constexpr int32_t kUserSide = 1;  // no side has a human controller: the home side is the computer's
    constexpr int32_t kAnyDrill = 1;  // which drill runs does not matter to the popup
    // Three buckets of two options. In bucket 0 the first option has code 10 for the chosen group
    // and 20 for the paired one, and the second has 11 and 21.
    std::vector<pending::StrategyMenuItem> model(3);
    model[0].options = {{{10, 20, "ST01"}, {11, 21, "ST02"}}};
    model[1].options = {{{30, 255, "ST03"}, {31, 255, "ST04"}}};
    model[2].options = {{{40, 255, "ST05"}, {41, 255, "ST06"}}};
    // The model and the group must be in place before the widget is used, since its natives name
    // buckets and options only by index into them.
    pending::StrategyScreenEnter(model, {.player = 0, .group = kGroup, .mode = 1});
    pending::SetActivePracticeDrill(kAnyDrill);
    (void)Spawn("strategy", "SkivorStrategy");
    // Puts the widget's path before the numbers, as the natives expect, so the calls below read as
    // bucket, option and duration.
    const auto call = [](const char* native, std::vector<int32_t> numbers = {}) {
        std::vector<kiv::KivValue*> arguments{Text("strategy")};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        return Call("SkvUISkivorStrategy_GS", native, arguments);
    };

    const std::string buckets = call("GetBucketStrings");
    // Eleven commas part twelve fields. The last is the reset text, and the seven before it are
    // empty.
    EXPECT_EQ(std::count(buckets.begin(), buckets.end(), ','), 11) << buckets;
    EXPECT_TRUE(buckets.ends_with(",,,,,,,," + franchise::LookupUiText("RSET", 7))) << buckets;
    // The model's buckets are 0 to 2. Index 3 is the reset row that follows them, and 4 lies past
    // it. Its "UNDEFINED" is an upper-case title and not the runtime's "undefined".
    EXPECT_EQ(call("GetExpandedTitle", {3}), franchise::LookupUiText("RSET"));
    EXPECT_EQ(call("GetExpandedTitle", {4}), "UNDEFINED");

    EXPECT_EQ(call("GetDuration", {0, 0}), "-1") << "no instruction reads as -1, not as the table's 255";
    EXPECT_EQ(call("GetIsSetInBucket", {0}), "false");
    EXPECT_EQ(call("GetDuration", {0}), "undefined") << "the option is missing";
    // The popup's durations 1 and 2 are the table's 2 and 1, and read back as they were set.
    EXPECT_EQ(call("SetStrategy", {0, 0, 1}), "true");
    EXPECT_EQ(call("SetStrategy", {1, 1, 2}), "true");
    // The call named bucket 0, option 0 and duration 1. Duration 1 is stored as 2, under code 10
    // for group 3 and, in the next check, under code 20 for the paired group 4.
    EXPECT_EQ(match::StrategyDurationOfGroup(kUserSide, 10, kGroup), 2);
    EXPECT_EQ(match::StrategyDurationOfGroup(kUserSide, 20, kPaired), 2);
    // Bucket 1, option 1 is code 31, and the popup's duration 2 is stored as 1.
    EXPECT_EQ(match::StrategyDurationOfGroup(kUserSide, 31, kGroup), 1);
    EXPECT_EQ(call("GetDuration", {0, 0}), "1");
    EXPECT_EQ(call("GetDuration", {1, 1}), "2");
    EXPECT_EQ(call("GetIsSetInBucket", {1}), "true");
    EXPECT_EQ(call("GetIsSetInBucket", {2}), "false");

    // A bucket's reset clears both options' first codes on the group and their second codes on the paired group.
    EXPECT_EQ(call("CallResetBucket", {0}), "true");
    EXPECT_EQ(call("GetDuration", {0, 0}), "-1");
    // Asks only that the paired group's instruction is gone, without fixing which value the table
    // holds for none.
    EXPECT_NE(match::StrategyDurationOfGroup(kUserSide, 20, kPaired), 2);
    EXPECT_EQ(call("GetDuration", {1, 1}), "2") << "another bucket keeps its instruction";
    EXPECT_EQ(call("CallResetAll"), "true");
    EXPECT_EQ(call("GetIsSetInBucket", {1}), "false");

    (void)Kill("strategy", "SkivorStrategy");
    // The drill and the strategy screen were started by this test and not by SetUp, so it ends
    // them itself before the next test.
    pending::SetActivePracticeDrill(0);
    pending::StrategyScreenLeave();
}

// Index 0 stands for the whole group, and then the group number decides: 1 and 7 are valid, 0 and
// 8 are not. With a player's index the kind decides together with the group: in group 0 kind 18
// passes and 19 does not, in group 3 it is 24 that fails and 25 that passes.
TEST(SidelineChoices, AWholeGroupOrAPlayerMayBeChosenAsTheRuleSays)
{
    struct Case {
        int32_t group, index, kind;
        bool valid;
    };
    constexpr Case kCases[] = {
        {255, 0, 0, false}, {255, 1, 0, false},  // no group
        {0, 0, 0, false},   {8, 0, 0, false},   {1, 0, 0, true},   {7, 0, 0, true},
        {0, 1, 18, true},   {0, 1, 19, false},  {3, 2, 24, false}, {3, 2, 25, true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ui::SidelineChoiceValid(c.group, c.index, c.kind), c.valid)
            << c.group << " " << c.index << " " << c.kind;
}

// The service has one thing to push, the online clock. WantsUpdate is true until Update has told
// it, so the order of the checks matters: asking after the update gives the other answer.
TEST_F(Widgets, ThePauseServiceTellsTheClockOnceAndNamesNoPausedPartInTheFrontEnd)
{
    (void)Spawn("pause", "SkivorPauseService");
    auto* service = dynamic_cast<ui::PauseServiceController*>(Controller(WidgetClass::SkivorPauseService, "pause"));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->OnlineClock(), 0);
    ASSERT_TRUE(service->WantsUpdate()) << "a new service has the clock to tell";
    service->Update();
    EXPECT_EQ(service->OnlineClock(), ui::kPauseOnlineClockSeconds);
    EXPECT_FALSE(service->WantsUpdate()) << "and tells it once";
    const char* object = "SkvUISkivorPauseService_GS";
    EXPECT_EQ(Call(object, "RetrieveGameMode", {Text("pause")}), "-1") << "neither the match nor the office runs";
    EXPECT_EQ(Call(object, "RetrieveIsGameOnline", {Text("pause")}), "false");
    // With nobody having paused, the port is an empty text and not "undefined", so the native did
    // answer.
    EXPECT_EQ(Call(object, "RetrieveControllerPort", {Text("pause")}), "");
    EXPECT_EQ(Call(object, "RetrieveOnlineClockSeconds", {Text("pause")}), "99");
    (void)Kill("pause", "SkivorPauseService");
}

// The scoreboard compares packed bits and not values, so a change outside the bits that are kept
// goes unnoticed. The pushes come in a fixed order, whatever order the values changed in.
TEST(Scoreboard, OnlyTheFieldsWhoseBitsChangeArePushedInTheirOrder)
{
    using ui::ScoreboardPush;
    ui::ScoreboardValues before;
    before.yardsToGo = 10;
    before.down = 1;
    before.quarter = 2;
    before.timeouts = {3, 3};
    before.challenges = {2, 2};
    before.gameClock = 300;
    before.playClock = 25;
    // The snapshot that the movie is taken to show already. Every case is compared against this
    // one and not against the case before it.
    const ui::ScoreboardSnapshot shown = ui::ScoreboardPack(before);
    struct Case {
        const char* what;
        void (*change)(ui::ScoreboardValues&);
        // Whether the play is being set up. It lets a change of possession be pushed, and it adds
        // the line of scrimmage to the pushes in the cases below.
        bool playSetUp;
        std::vector<ScoreboardPush> pushes;
    };
    const Case cases[] = {
        {"nothing", [](ui::ScoreboardValues&) {}, false, {}},
        {"a touchdown", [](ui::ScoreboardValues& v) { v.score[0] = 6; }, false, {ScoreboardPush::HomeScore}},
        {"a score up by 16 keeps its four bits", [](ui::ScoreboardValues& v) { v.score[1] = 16; }, false, {}},
        {"a clock 16 seconds on keeps its four bits", [](ui::ScoreboardValues& v) { v.gameClock -= 16; }, false, {}},
        {"the clock's mode", [](ui::ScoreboardValues& v) { v.clockMode = 1; }, false, {ScoreboardPush::GameClock}},
        {"a time-out and the next down",
         [](ui::ScoreboardValues& v) {
             // The time-out is changed first here, but the play clock is pushed first and the down
             // last. The score by 16 and the clock by 16 above push nothing, since 300 and 284
             // both leave 12 in their low four bits.
             v.timeouts[1] = 2;
             v.down = 2;
             v.playClock = 24;
         },
         false,
         {ScoreboardPush::PlayClock, ScoreboardPush::AwayTimeouts, ScoreboardPush::DownDistance}},
        {"possession outside the play's set-up", [](ui::ScoreboardValues& v) { v.possession = 1; }, false, {}},
        {"possession while the play is set up",
         [](ui::ScoreboardValues& v) { v.possession = 1; },
         true,
         {ScoreboardPush::Possession, ScoreboardPush::LineOfScrimmage}},
        {"the quarter while the play is called",
         [](ui::ScoreboardValues& v) { v.quarter = 3; },
         true,
         {ScoreboardPush::Quarter, ScoreboardPush::LineOfScrimmage}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        ui::ScoreboardValues now = before;
        c.change(now);
        EXPECT_EQ(ui::ScoreboardPushes(shown, ui::ScoreboardPack(now), c.playSetUp), c.pushes) << c.what;
    }
    ui::ScoreboardValues packed;
    // 0x3F fills all six bits of the yards, and -1 has all bits set, so a field packed without a
    // mask would spill into its neighbours and fail the exact comparisons below.
    packed.yardsToGo = 0x3F;
    packed.clockMode = 3;
    packed.ballSpot = -1;
    // The shift binds before the or, so the expected word is 0xC000003F. The 3 is unsigned because
    // 3 << 30 does not fit into a signed int.
    EXPECT_EQ(ui::ScoreboardPack(packed).word0, 0x3Fu | 3u << 30) << "yards in bits 0-5, the mode in 30-31";
    EXPECT_EQ(ui::ScoreboardPack(packed).word1, 0xFu << 20) << "the spot's low four bits in 20-23";
}

// The match sends its interruptions to one board by path. The first board takes that place and
// gives it up when it ends, and a second one neither takes it over nor clears it.
TEST_F(Widgets, AScoreboardIsTheMatchsInterruptTargetWhileItLivesAndReadsNothingWithoutAMatch)
{
    (void)Spawn("board", "SkivorScoreboard");
    ASSERT_NE(dynamic_cast<ui::ScoreboardController*>(Controller(WidgetClass::SkivorScoreboard, "board")), nullptr);
    EXPECT_EQ(pending::MatchHudTarget(), "board");
    (void)Spawn("second", "SkivorScoreboard");
    EXPECT_EQ(pending::MatchHudTarget(), "board") << "a second board leaves the target as it is";
    (void)Kill("second", "SkivorScoreboard");
    EXPECT_EQ(pending::MatchHudTarget(), "board") << "and does not take it away";
    // Thirteen characters cover "0,,undefined," exactly, so the fields after the third are left
    // open.
    EXPECT_EQ(Call("SkvUISkivorScoreboard_GS", "RetrieveData", {Text("board")}).substr(0, 13), "0,,undefined,")
        << "the quarter, an empty down and the undefined third element";
    (void)Kill("board", "SkivorScoreboard");
    EXPECT_EQ(pending::MatchHudTarget(), "");
}

// The sideline screen has no group here. The list still has its "ALL" entry, while choosing a
// strategy is refused even with a valid number.
TEST_F(Widgets, TheSidelineBarListsAllFirstAndRefusesAChoiceWithoutAGroup)
{
    (void)Spawn("sideline", "SkivorSidelineNav");
    const auto call = [](const char* native, std::vector<kiv::KivValue*> more = {}) {
        std::vector<kiv::KivValue*> arguments{Text("sideline")};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Call("SkvUISkivorSidelineNav_GS", native, arguments);
    };
    EXPECT_EQ(call("GetNumListItems"), "1");
    EXPECT_EQ(call("GetListItems"), "ALL");
    EXPECT_EQ(call("SelectStrategy", {kiv::KivNewInteger(0)}), "false") << "the screen has no group";
    EXPECT_EQ(call("SelectStrategy"), "false");
    EXPECT_EQ(call("SelectMotivation"), "false");
    // A motivation needs its number but no group, so this call succeeds where SelectStrategy does
    // not.
    EXPECT_EQ(call("SelectMotivation", {kiv::KivNewInteger(2)}), "true");
    EXPECT_EQ(call("GetSidelineGroupTitle"), "");
    (void)Kill("sideline", "SkivorSidelineNav");
}

// Argument 0 is the path and argument 1 the kind. Reading the kind from the first place would make
// the first call below look like a real caption, because this path begins like one.
TEST_F(Widgets, TheCaptionReadsItsKindAfterItsOwnPath)
{
    // The caption's path names it, as every widget's path does; a path that happens to read like a kind is no kind.
    (void)Spawn("TaskTransitionCaption", "SkivorThreeLineText");
    const char* object = "SkvUISkivorThreeLineText_GS";
    EXPECT_EQ(Call(object, "OnInit", {Text("TaskTransitionCaption")}), "undefined");
    EXPECT_EQ(Call(object, "OnInit", {Text("TaskTransitionCaption"), Text("Other")}), "ERROR,ERROR,ERROR");
    EXPECT_NE(Call(object, "OnInit", {Text("TaskTransitionCaption"), Text("TaskTransitionNext")}).substr(0, 6),
              "ERROR,");
}

// Goes through the three mode objects in turn. Each is forgotten before the next is created, so
// that one mode's object is in place at a time.
TEST_F(Widgets, TheModeObjectsAnswerTheirFixedNativesAndRefuseWhatIsMissing)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    ASSERT_TRUE(Registered("OffField_GS"));
    EXPECT_EQ(Call("OffField_GS", "GenPopIsActive"), "false");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetRowLabels"), "SC32,SC10,ST18");
    // Contract years count from 0, so index 1 is the calendar year plus one.
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetColumnHeadings", {kiv::KivNewInteger(1)}),
              "SC02,SC30," + std::to_string(franchise::CalCalendarYear() + 1))
        << "the second contract year's column";
    // One below the range, the first index past it, and the largest integer. With the last, adding
    // the calendar year would overflow, so the range has to be checked before the sum is made.
    for (const int32_t contractYear : {-1, franchise::kMaxContractYears, INT32_MAX})
        EXPECT_EQ(Call("OffField_GS", "Negotiation_GetColumnHeadings", {kiv::KivNewInteger(contractYear)}), "undefined")
            << contractYear;
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetColumnHeadings"), "undefined") << "no contract year";
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetId"), "undefined") << "no negotiation is under way";
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetTitle"), "ERROR") << "no skivor roster is shown";
    // List 2 is the coordinators and list 1 the position skivors. The title depends on the list
    // set last, until the exit native forgets it.
    ui::SkivorRosterSetList(2);
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetTitle"), "COORDINATOR SKIVOR ROSTER");
    ui::SkivorRosterSetList(1);
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetTitle"), "POSITION SKIVOR ROSTER");
    (void)Call("OffField_GS", "SkivorRosterExitScreen");
    EXPECT_EQ(Call("OffField_GS", "SkivorRosterGetTitle"), "ERROR") << "leaving the screen forgets its list";
    EXPECT_EQ(Call("OffField_GS", "DraftTicker_RetrieveString", {kiv::KivNewInteger(3)}), "undefined");
    (void)Call("OffField_GS", "ScoutingSetNextReportViewed", {kiv::KivNewInteger(300)});
    // 300 is 256 + 44, so eight bits keep 44.
    EXPECT_EQ(Call("OffField_GS", "ScoutingGetPreviousReportViewed"), "44") << "the index is kept in eight bits";
    ui::ForgetGameModeObject();

    ui::CreateGameModeObjectFor(ui::GameMode::FrontEnd);
    EXPECT_EQ(Call("FrontEnd_GS", "TeamSelect_GetDefaultTeam"), "undefined");
    EXPECT_EQ(Call("FrontEnd_GS", "TeamSelect_GetDefaultTeam", {kiv::KivNewInteger(2)}), "65535");
    ui::ForgetGameModeObject();

    ui::CreateGameModeObjectFor(ui::GameMode::OnField);
    EXPECT_EQ(Call("OnField_GS", "Practice_GetPracticeMode"), "-1") << "no drill runs";
    (void)Call("OnField_GS", "EnterDetailedStats", {kiv::KivNewInteger(6)});
    EXPECT_EQ(Call("OnField_GS", "GetDefaultStatCategory"), "6");
    ui::ForgetGameModeObject();
}

// The natives act on the one current negotiation, which the test fills by hand. It goes through a
// skivor's talk first and then turns the same session into a player's.
TEST_F(Widgets, TheNegotiationNativesShowAndChangeTheTalkUnderWay)
{
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    // Ends any talk that may still be open, so that the next two checks see the answers given
    // without one.
    franchise::ContractNegotiationDestroy();
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetToggleValue", {kiv::KivNewInteger(0)}), "undefined");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_ShowCompensation"), "false");
    franchise::ContractNegotiationCreate();
    // A reference into the live session, so writes here are what the natives see and their changes
    // show up here. It must not be used after ContractNegotiationDestroy.
    franchise::NegotiationSession& talk = *franchise::ContractNegotiationCurrent();
    talk.kind = franchise::NegotiationKind::Skivor;
    talk.person = 12;
    talk.offerSalary = 125;
    talk.offerLength = 2;
    talk.roles = {1, 2};
    talk.roleCount = 2;
    talk.positionIndex = 0;
    talk.roleLocked = true;
    // The salary is held in units of 10,000 dollars: 125 is 1,250,000, shown as "$1.25M". The
    // second field says whether the term is locked, which here is true for the role alone.
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetToggleValue", {kiv::KivNewInteger(0)}), "$1.25M,false");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetToggleValue", {kiv::KivNewInteger(1)}), "2 YEARS,false");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetToggleValue", {kiv::KivNewInteger(2)}), "OC,true");
    // A term that does not exist gives an empty text and an unlocked flag, not "undefined", as
    // long as a talk is under way.
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetToggleValue", {kiv::KivNewInteger(9)}), ",false");
    (void)Call("OffField_GS", "Negotiation_ToggleChange",
               {kiv::KivNewInteger(0), kiv::KivNewBoolean(true), kiv::KivNewBoolean(true)});
    // The arguments are the term, up or down, and a large or small step. Term 0, up and large adds
    // 100: 125 becomes 225. The small step below takes off 1.
    EXPECT_EQ(talk.offerSalary, 225);
    (void)Call("OffField_GS", "Negotiation_ToggleChange", {Text("x")});
    EXPECT_EQ(talk.offerSalary, 224) << "ill-typed arguments read as the first term, down, small";

    talk.kind = franchise::NegotiationKind::Player;
    talk.situation = franchise::NegotiationSituation::Tender;
    talk.firstCompensation = 0;
    talk.secondCompensation = 2;
    // The rounds are stored from 0 and shown from 1, so 0 and 2 read as R1 and R3.
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetCompensation"), "COMP:  R1 & R3");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_ShowCompensation"), "true");
    EXPECT_EQ(Call("OffField_GS", "Negotiation_GetStatus"), "STATUS:  TU63");
    franchise::ContractNegotiationDestroy();
    ui::ForgetGameModeObject();
}

// The same outcome leads to different topics for a player and for a skivor: outcome 1 gives 571 or
// 826. Outcome 6 has an answer only in a player's talk and 11 only in the other, and the empty
// optional marks a pair without an answer.
TEST(NegotiationAnswers, EachOutcomeHasTheAnswerOfItsKindOfTalk)
{
    const std::vector<std::tuple<bool, int32_t, std::optional<int32_t>>> cases{
        {true, 1, 571},  {true, 6, 574},    {true, 19, 572},  {true, 11, std::nullopt},
        {false, 1, 826}, {false, 11, 1020}, {false, 19, 828}, {false, 6, std::nullopt}};
    for (const auto& [player, outcome, topic] : cases)
        EXPECT_EQ(ui::NegotiationAnswerTopic(player, outcome), topic) << player << " " << outcome;
}

// Every section is one text parted by "|". Without values the labels stay and "N/A" takes the
// place of the numbers, so the number of fields does not depend on the data.
TEST(BreakdownRows, EachSectionJoinsItsFieldsAndReadsNotAvailableWithoutValues)
{
    ui::BreakdownRecord record;
    // The three letters are out of order on purpose: section 0 puts the second field directly
    // before the first, so the row begins "AB".
    record.first = "B";
    record.second = "A";
    record.third = "C";
    record.opening = {1, 2, 3};
    record.title = "T";
    record.ratios = {{{"r1", 1.25}, {"r2", 2.0}, {"r3", 0.5}}};
    record.passerName = "P";
    record.passerSubtitle = "S";
    // The values are 1.5 to 8.5, so the output shows how each field is formatted. Most are cut to
    // whole numbers, 7.5 giving 7, while the fourth and eighth keep one decimal.
    for (size_t i = 0; i < record.passing.size(); ++i)
        record.passing[i] = {"p" + std::to_string(i + 1), static_cast<double>(i + 1) + 0.5};
    record.lineName = "L";
    for (size_t i = 0; i < record.line.size(); ++i)
        record.line[i] = {"l" + std::to_string(i + 1), static_cast<double>(i + 1)};
    record.kickingName = "K";
    record.kicking = {{{"k1", 4}, {"k2", 5}}};
    // The mode is shared state outside the record, so it is set before the first use and put back
    // to false after the checks that need it true.
    ui::SetBreakdownMode(false);
    EXPECT_EQ(ui::FormatBreakdownSection(0, record, true), "AB|C|1|2|3");
    EXPECT_EQ(ui::FormatBreakdownSection(0, record, false), "AB|C|N/A|N/A|N/A");
    // 1.25 is exact in binary, and one decimal rounds the tie to the even digit, which gives 1.2
    // and not 1.3.
    EXPECT_EQ(ui::FormatBreakdownSection(1, record, true), "T|r1|1.2|r2|2.0|r3|0.5");
    EXPECT_EQ(ui::FormatBreakdownSection(2, record, true), "P|S|p1|1|p2|2|p3|3|p4|4.5|p5|5|p6|6|p7|7|p8|8.5");
    EXPECT_EQ(ui::FormatBreakdownSection(2, record, false),
              "P|N/A|p1|N/A|p2|N/A|p3|N/A|p4|N/A|p5|N/A|p6|N/A|p7|N/A|p8|N/A");
    // The seventh value is printed before the fifth and sixth, and the third and fifth carry a
    // decimal. The other mode, below, leaves those two out and prints the rest in order.
    EXPECT_EQ(ui::FormatBreakdownSection(5, record, true), "L|l1|1|l2|2|l3|3.0|l4|4|l7|7|l5|5.0|l6|6");
    ui::SetBreakdownMode(true);
    EXPECT_EQ(ui::FormatBreakdownSection(5, record, true), "L|l1|1|l2|2|l4|4|l6|6|l7|7");
    EXPECT_EQ(ui::FormatBreakdownSection(3, record, false), "|N/A|N/A||N/A|N/A||N/A|N/A||N/A|N/A");
    ui::SetBreakdownMode(false);
    EXPECT_EQ(ui::FormatBreakdownSection(6, record, true), "K|k1|4|k2|5");
    // A section number without a layout gives an empty row.
    EXPECT_EQ(ui::FormatBreakdownSection(8, record, true), "");
    record.passerName = std::string(600, 'n');
    record.passerSubtitle = std::string(40, 's');
    for (auto& pass : record.passing)
        pass = {std::string(60, 'x'), 1e9};
    // The name alone has 600 characters, more than the row can hold. The result stops at 511,
    // which leaves room for the terminating zero.
    EXPECT_EQ(ui::FormatBreakdownSection(2, record, true).size(), 511u) << "a long row is cut to the buffer";
}

// Lines added before the log's screen exists wait in a queue of 16, and when it is full a further
// line is dropped while the oldest stay.
TEST(SimLog, LinesWaitForTheScreenWholeAndASeventeenthIsDropped)
{
    const std::string pick = "FIRST ROUND: YOU DRAFTED MALCOLM KETTERINGTON, CB";
    ui::SimLogAddLine(0, pick);
    for (int32_t line = 1; line < 17; ++line)
        ui::SimLogAddLine(line, "DRIVE");
    ui::SimLogAddLine(99, "");
    EXPECT_EQ(ui::SimLogWaitingLines(), 16);
    // The first line is still in front and whole, all 49 characters of it.
    EXPECT_EQ(ui::SimLogWaitingLine(0), pick) << "the player's name and position are not cut";
}

// Every native that a widget class publishes is served: by its own handler, or, for the match's widgets, by the
// match. A native left to the fallback for names nobody serves would answer undefined for ever.
TEST(WidgetNatives, EveryPublishedNativeHasAHandler)
{
    // Collects all names before judging, so that a failure prints the full list of unserved
    // natives and not just the first.
    std::vector<std::string> unserved;
    for (size_t index = 0; index < ui::kWidgetScriptClasses; ++index) {
        const ui::WidgetClassInfo& info = ui::WidgetClassOf(static_cast<ui::WidgetClass>(index));
        // Asks for a name that no class has, to learn which handler this class falls back to.
        // Comparing with it tells served names from unserved ones without knowing the fallback
        // itself.
        const kiv::KivHostFunction nobody = ui::WidgetNativeHandler(info.id, "NoSuchNativeAnywhere");
        std::string_view names = info.natives;
        while (!names.empty()) {
            const size_t blank = names.find(' ');
            const std::string_view name = names.substr(0, blank);
            // A native counts as unserved when it gets the same handler as the invented name.
            // Where that fallback is the match's own handler, sharing it is expected and the name
            // is let through.
            if (ui::WidgetNativeHandler(info.id, name) == nobody && nobody != pending::MatchWidgetNative)
                unserved.push_back(std::string(info.className) + "." + std::string(name));
            names = blank == std::string_view::npos ? std::string_view{} : names.substr(blank + 1);
        }
    }
    // Comparing with an empty list, instead of asking whether it is empty, makes gtest print the
    // class and native names on a failure.
    EXPECT_EQ(unserved, std::vector<std::string>{});
}

}  // namespace
