/*
 * Turns a spawned widget instance into the game-side controller for it, and takes that controller
 * apart again when the instance dies. CreateController finds the class's row in kFactories, and
 * Build lets the row's own function, a kind table or the row's plain kind decide which record to
 * allocate. The result is counted with the screen factory and entered in the class's instance map;
 * DestroyController undoes those steps and deletes the record. A few classes also leave a pointer
 * or a path in factoryState, which must be cleared at teardown because CurrentWidgetInstance and
 * PhoneMessageFieldPath hand it to callers without an instance key.
 */
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/menus/audio_sliders.h"
#include "ui/widgets/menus/toggle_menu.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <span>

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/records/news/story_texts.h"
#include "franchise/season/franchise_open.h"
#include "office/rooms/environment.h"
#include "office/tasks/game_prep.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"
#include "pending/match.h"
#include "ui/office/skivor_report_card.h"
#include "ui/shell_hooks.h"
#include "ui/trade/trade_screen.h"
#include "ui/widgets/computer/breakdown_screens.h"
#include "ui/widgets/computer/team_summary.h"
#include "ui/widgets/computer/web_pages.h"
#include "ui/widgets/framework/screen_factory.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/match/pause_service.h"
#include "ui/widgets/match/play_now_options.h"
#include "ui/widgets/match/scoreboard.h"
#include "ui/widgets/match/sideline_nav.h"
#include "ui/widgets/match/strategy_popup.h"
#include "ui/widgets/match/team_select.h"
#include "ui/widgets/match/voice_control.h"
#include "ui/widgets/menus/file_slot_list.h"
#include "ui/widgets/menus/menu_controllers.h"
#include "ui/widgets/menus/small_widgets.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/qai_popups.h"
#include "ui/widgets/office/tutorial_viewer.h"
#include "ui/widgets/roster/depth_natives.h"
#include "ui/widgets/roster/rookie_report.h"
#include "ui/widgets/roster/roster_natives.h"
#include "ui/widgets/sheets/spreadsheet_page.h"
#include "ui/widgets/skivors/legend_status.h"
#include "ui/widgets/skivors/skivor_biography.h"

namespace ui {

namespace {

using enum ControllerKind;
using namespace core::literals;

// The longest text in the kind tables below is PracticePrePlayPlayerSelect with 27 characters, so
// it fits with room for a terminator. A longer new kind text needs this size checked first.
constexpr size_t kKindBuffer = 32;

/// How a kind text is compared with a table entry: it begins with the entry's text, it is the entry's text, or it
/// begins with the entry's first `count` characters.
enum class KindMatch : uint8_t { Prefix, Exact, FirstChars };

/// What a kind builds: a controller, nothing while still holding a use of the class, or an early exit.
enum class KindOutcome : uint8_t { Build, Nothing, EarlyExit };

// An entry that gives just a text and a controller builds on a prefix match. An entry whose
// outcome is not Build names Placeholder as its controller, and that value is not used.
struct KindEntry {
    std::string_view text;
    ControllerKind builds;
    KindOutcome outcome = KindOutcome::Build;
    KindMatch match = KindMatch::Prefix;
    // Read only for FirstChars. It must be above 0 there, because an empty prefix matches any kind
    // text and would hide the entries after it.
    size_t count = 0;
};

// The comparison is case-sensitive in all three modes, and the kind may be longer than the entry
// except under Exact.
bool Matches(const KindEntry& entry, std::string_view kind)
{
    switch (entry.match) {
    case KindMatch::Prefix:
        return kind.starts_with(entry.text);
    case KindMatch::Exact:
        return kind == entry.text;
    case KindMatch::FirstChars:
        // For CombinePlayerSelect with count 12 the compared part is "CombinePlaye", so a kind
        // that differs from the entry after that point still matches. A count beyond the text's
        // length is cut to the length by substr.
        return kind.starts_with(entry.text.substr(0, entry.count));
    }
    return false;
}

// The first matching entry wins, so a longer text must stand before a shorter one that it begins
// with if the two are to build different things. The pointer refers into the table passed in; the
// tables used here are constants and outlive any caller.
const KindEntry* FindKind(std::span<const KindEntry> table, std::string_view kind)
{
    for (const KindEntry& entry : table)
        if (Matches(entry, kind))
            return &entry;
    return nullptr;
}

// Three outcomes meet here: a listed kind builds, an EarlyExit kind leaves no trace of the spawn,
// and an unlisted kind gets no controller but is still counted. QuarlMenu is compared exactly, so
// a kind with more text after it is unlisted.
constexpr KindEntry kMenuKinds[] = {
    {"None", Placeholder, KindOutcome::EarlyExit},
    {"Main", MainMenu},
    {"PlayCallAction", PlayCallMenu},  // a drill in progress makes it the drill's menu
    {"OptionsRoot", OptionsRootMenu},
    {"SettingsRoot", SettingsRootMenu},
    {"Pause", InGamePauseMenu},  // the running group decides which pause menu
    {"GamePlanSkivorMenu", GamePlanMenu, KindOutcome::Build, KindMatch::FirstChars, 15},
    {"Tutorials", TutorialsMenu},
    {"GamedayPopup", GamedayPopupMenu},
    {"SaveLoad", SaveLoadMenu},
    {"AcceptOffer", AcceptOfferMenu},
    {"OfficeRoster", OfficeRosterMenu},
    {"WeeklyCalendar", WeeklyCalendarMenu},
    {"TaskReplacementMenu", TaskReplacementMenu},
    {"TeamSelect", TeamSelectMenu},
    {"Presnap", PresnapMenu},
    {"PlayDesigner", PlayDesignerMenu},
    {"PracticePrePlayPlayerSelect", PracticePlayerSelectMenu},
    {"PlayerRoster", Placeholder, KindOutcome::EarlyExit},
    {"CombinePlayerSelect", Placeholder, KindOutcome::EarlyExit, KindMatch::FirstChars, 12},
    {"SeasonPreview", SeasonPreviewMenu},
    {"QuarlMenu", QuarlMenu, KindOutcome::Build, KindMatch::Exact},
};

// Staff and team lists share their setup in BuildScrollItemBox, so two texts may map to one
// controller kind. "Agents" does not match the AgentPlayer entry, because the texts part at the
// sixth character.
constexpr KindEntry kScrollListKinds[] = {
    {"Conversation", ConversationScrollList}, {"AgentPlayer", StaffScrollList}, {"AsstSkivores", StaffScrollList},
    {"Calendar", CalendarScrollList},         {"Teams", TeamScrollList},        {"Agents", TeamScrollList},
};

// The 11-character entries compare "gamestatsum", "teamboxscor" and "playerboxsc". The plain
// "boxscores" is exact and shows the same sheet as the player box scores.
constexpr KindEntry kSpreadsheetKinds[] = {
    {"gamestatsummary", GameStatSummarySheet, KindOutcome::Build, KindMatch::FirstChars, 11},
    {"kglschedule", KglScheduleSheet},
    {"teamrankings", TeamRankingsSheet},
    {"playerstatsz", PlayerStatsSheet},
    {"teamstats", TeamStatsSheet},
    {"leagueleaders", LeagueLeadersSheet},
    {"teamstandings", TeamStandingsSheet},
    {"awards", AwardsSheet, KindOutcome::Build, KindMatch::Exact},
    {"teamboxscores", TeamBoxScoresSheet, KindOutcome::Build, KindMatch::FirstChars, 11},
    {"playerboxscores", PlayerBoxScoresSheet, KindOutcome::Build, KindMatch::FirstChars, 11},
    {"boxscores", PlayerBoxScoresSheet, KindOutcome::Build, KindMatch::Exact},
    {"draft", DraftSheet},
};

// "Default" is listed although it builds nothing; Build treats it like an unlisted kind, and the
// spawn is still counted and entered in the instance map.
constexpr KindEntry kExpandButtonKinds[] = {
    {"Default", Placeholder, KindOutcome::Nothing},
    {"SkivorCreate", ExpandButtonSkivorCreate},
    {"SkivorNowOptions", ExpandButtonNowOptions},
};

// Exact matching keeps the two video texts apart, since the first is a prefix of the second. Both
// lead to the same controller today, but a prefix match would hide the second entry if they ever
// differed.
constexpr KindEntry kToggleMenuKinds[] = {
    {"Default", Placeholder, KindOutcome::Nothing, KindMatch::Exact},
    {"OptionsVideo", VideoOptionsToggle, KindOutcome::Build, KindMatch::Exact},
    {"OptionsVideoPC", VideoOptionsToggle, KindOutcome::Build, KindMatch::Exact},
};

// The text with the leading blank needs its own entry because matching starts at the first
// character. The hall entries are only a first choice: BuildRPSkivorInfo may turn them into the
// corridor's kind.
constexpr KindEntry kRPSkivorInfoKinds[] = {
    {"Generic", RPSkivorInfoGeneric},
    {"HallOfFameHUD", RPSkivorInfoHall},
    {" HallOfFameHUD", RPSkivorInfoHall},
};

struct ComputerButtonKind {
    std::string_view text;
    uint32_t bit;
};
// Each button has a bit of its own, from bit 0 for calendar to bit 18 for playdesign, so sets of
// buttons can be held in one 32-bit mask. The texts are compared whole, which keeps "roster" apart
// from "rosterbd".
constexpr ComputerButtonKind kComputerButtons[] = {
    {"calendar", 1u << 0},          {"roster", 1u << 1},       {"playerroster", 1u << 2}, {"posskivorroster", 1u << 3},
    {"coordskivorroster", 1u << 4}, {"depthchart", 1u << 5},   {"injuryreport", 1u << 6}, {"rosterbd", 1u << 7},
    {"substitutions", 1u << 8},     {"back", 1u << 9},         {"gm", 1u << 10},          {"salarycap", 1u << 11},
    {"gameplan", 1u << 12},         {"kglcom", 1u << 13},      {"exit", 1u << 14},        {"email", 1u << 15},
    {"offgameplan", 1u << 16},      {"defgameplan", 1u << 17}, {"playdesign", 1u << 18},
};

struct CallerFieldKind {
    std::string_view text;
    CallerField field;
};
// A text found here as "None" gives the field None (-1), while a text that matches nothing leaves
// the record's starting value Unknown (-2), so the two cases stay distinct.
constexpr CallerFieldKind kCallerFields[] = {
    {"None", CallerField::None},
    {"Name", CallerField::Name},
    {"Date", CallerField::Date},
    {"Message", CallerField::Message},
};

constexpr int32_t kTopStory = 0;
constexpr int32_t kSideStory = 1;
constexpr int32_t kOtherStory = 3;
// The two screen numbers are targets for BackButtonController; a button with neither keeps its
// starting value of -1.
constexpr int32_t kMainMenuScreen = 2;
constexpr int32_t kOptionsRootScreen = 49;

/// The classes that keep their newest controller for code without an instance path.
constexpr WidgetClass kCurrentInstanceClasses[] = {
    WidgetClass::SkivorScrollableTextBox, WidgetClass::SkivorHUDTaskbar,         WidgetClass::SkivorAttributeFields,
    WidgetClass::SkivorEmailBox,          WidgetClass::SkivorRosterPlayerModule,
};

// The array runs parallel to kCurrentInstanceClasses: slot i belongs to the class at position i,
// and its size follows that list. The pointers do not own their controllers, so DestroyController
// has to clear them.
struct FactoryState {
    std::array<WidgetController*, std::size(kCurrentInstanceClasses)> current{};
    std::optional<std::string> messageFieldPath;
};
FactoryState factoryState;

// Null means that the class keeps no current instance. SetCurrent then does nothing and
// CurrentWidgetInstance returns null, so both can be called with any class.
WidgetController** CurrentSlot(WidgetClass widgetClass)
{
    for (size_t i = 0; i < std::size(kCurrentInstanceClasses); ++i)
        if (kCurrentInstanceClasses[i] == widgetClass)
            return &factoryState.current[i];
    return nullptr;
}

// The newest controller simply replaces the earlier one in the slot. A null controller, from a
// failed allocation, is stored too and leaves the class without a current instance.
void SetCurrent(WidgetClass widgetClass, WidgetController* controller)
{
    if (WidgetController** slot = CurrentSlot(widgetClass))
        *slot = controller;
}

/// What a create function made of a spawn.
struct Built {
    // A raw pointer that passes ownership up to the caller of CreateController. Null without
    // earlyExit is a valid result: the spawn is still counted and gets its entry in the instance
    // map.
    WidgetController* controller = nullptr;
    // Set when the spawn must not be counted or entered in the instance map at all.
    bool earlyExit = false;
};

// The path is only a view of the caller's text and is good for the length of the create call, so a
// builder that keeps it must copy it into a string.
struct SpawnRequest {
    WidgetClass widgetClass;
    std::string_view path;
    std::string kind;
};

// Returns null when there is no memory for the record, so builders test the pointer before they
// set fields. Records whose constructors take more than a kind and a path cannot be made here and
// are allocated directly by their builders.
template <typename Record = WidgetController>
Record* Make(ControllerKind kind, std::string_view path = {})
{
    return new (std::nothrow) Record(kind, std::string(path));
}

/// A failure of the data a controller is built on; the controller is still made, and shows what there is.
void ReportFailure(const char* what, tdb::DbResult result)
{
    const std::string_view name = tdb::ToString(result);
    // The name is a string view without a promised terminator, hence the explicit length.
    std::fprintf(stderr, "%s (%.*s).\n", what, static_cast<int>(name.size()), name.data());
}

// Replaces the play-call menu by the drill's menu while a practice drill is active and passes
// other kinds through. The choice is made once, at the spawn.
ControllerKind MenuKindNow(ControllerKind listed)
{
    if (listed == PlayCallMenu && pending::PracticeDrillActive())
        return PlayCallDrillMenu;
    return listed;
}

Built BuildMenu(const SpawnRequest& request)
{
    const KindEntry* entry = FindKind(kMenuKinds, request.kind);
    if (!entry)
        return {};
    // This is tested before any controller kind is looked at, because these entries carry just
    // Placeholder.
    if (entry->outcome == KindOutcome::EarlyExit)
        return {nullptr, true};
    ControllerKind kind = MenuKindNow(entry->builds);
    // The table can name only one pause menu, so the running group settles it here, with the
    // in-game group asked first. With neither group running there is no controller, but the spawn
    // is still counted.
    if (kind == InGamePauseMenu) {
        if (Shell().IsInGameRunning())
            kind = InGamePauseMenu;
        else if (Shell().IsOffFieldRunning())
            kind = OffFieldPauseMenu;
        else
            return {};
    }
    // Menus with actions of their own come from MakeMenuActions. Where it gives null, a plain
    // record that carries just the kind stands in, so the instance still has a controller.
    if (MenuActions* menu = MakeMenuActions(kind))
        return {menu};
    return {Make(kind)};
}

Built BuildRookieReport(const SpawnRequest&)
{
    return {Make<RookieReportController>(RookieReport)};
}

Built BuildCredits(const SpawnRequest&)
{
    auto* credits = Make<CreditsController>(Credits);
    if (credits) {
        // The roll is read at once, while the widget is made. A failed read is reported and the
        // controller is still returned.
        const tdb::DbResult loaded = CreditsLoadRoll(*credits);
        if (loaded != tdb::DbResult::Ok)
            ReportFailure("The credits cannot be read from table CRDT", loaded);
    }
    return {credits};
}

Built BuildPauseService(const SpawnRequest& request)
{
    return {Make<PauseServiceController>(PauseService, request.path)};
}

Built BuildScoreboard(const SpawnRequest& request)
{
    return {Make<ScoreboardController>(Scoreboard, request.path)};
}

Built BuildInputText(const SpawnRequest& request)
{
    return {Make<InputTextController>(InputText, request.path)};
}

Built BuildComputerButton(const SpawnRequest& request)
{
    auto* button = Make<ComputerButtonState>(ComputerButton);
    if (!button)
        return {};
    button->userCigm = franchise::FranUserCigm();
    // No break is needed: the texts in the table differ, so at most one can equal the kind.
    // Without a match buttonBit stays 0.
    for (const ComputerButtonKind& kind : kComputerButtons)
        if (kind.text == request.kind)
            button->buttonBit = kind.bit;
    return {button};
}

Built BuildVoiceControl(const SpawnRequest& request)
{
    // A voice control of another kind gets no controller, though its spawn is counted.
    if (!request.kind.starts_with("PlayCall"))
        return {};
    return {Make<VoiceControlController>(VoiceControlPlayCall)};
}

Built BuildPhoneCallerInfo(const SpawnRequest& request)
{
    auto* info = Make<PhoneCallerInfoField>(PhoneCallerInfo);
    if (!info)
        return {};
    for (const CallerFieldKind& kind : kCallerFields)
        if (request.kind.starts_with(kind.text)) {
            info->field = kind.field;
            break;
        }
    // The first message field to spawn keeps its path; later ones do not overwrite it until the
    // stored path has been dropped by a teardown. The path is copied, since the request's view
    // ends with the call.
    if (info->field == CallerField::Message && !factoryState.messageFieldPath)
        factoryState.messageFieldPath = std::string(request.path);
    return {info};
}

Built BuildScrollItemBox(const SpawnRequest& request)
{
    const KindEntry* entry = FindKind(kScrollListKinds, request.kind);
    // Unlike a menu, a box of unknown kind is an early exit: it is neither counted nor entered in
    // the instance map. A failed allocation below is treated the same way.
    if (!entry)
        return {nullptr, true};
    // Conversation and calendar lists get the instance path and keep list kind 0. Staff and team
    // lists get an empty path and list kind 7; a box of kind "Teams", for example, ends with
    // TeamScrollList, no path and 7.
    const bool onPath = entry->builds == ConversationScrollList || entry->builds == CalendarScrollList;
    auto* list = Make<ScrollListController>(entry->builds, onPath ? request.path : std::string_view{});
    if (!list)
        return {nullptr, true};
    if (!onPath)
        list->listKind = ScrollListController::kPeopleList;
    return {list};
}

/// The league web pages' navigation bar. While any of them lives the story texts are open, so that the article
/// widgets on the same page can read them; the first one opens them and the last one closes them.
struct WebNavController final : WidgetController {
    WebNavController(ControllerKind kind, std::string path) : WidgetController(kind, std::move(path))
    {
        // The old count is tested, so only the step from 0 to 1 opens the texts. With two bars
        // alive the count is 2, and the texts close when the second destructor brings it back to
        // 0.
        if (liveCount++ == 0)
            (void)franchise::StoryTextsOpen();  // the bar shows its links whatever the texts' state
    }
    ~WebNavController() override
    {
        if (--liveCount == 0)
            franchise::StoryTextsClose();
    }
    // A copied bar would lower the count in its destructor without having raised it, and so close
    // the texts under a bar that is still alive.
    WebNavController(const WebNavController&) = delete;
    WebNavController& operator=(const WebNavController&) = delete;

    static inline int32_t liveCount = 0;
};

Built BuildWebNav(const SpawnRequest&)
{
    return {Make<WebNavController>(WebNav)};
}

Built BuildTradeScreen(const SpawnRequest& request)
{
    return {Make<TradeScreenController>(ControllerKind::TradePlayer, request.path)};
}

Built BuildSidelineNav(const SpawnRequest& request)
{
    return {Make<SidelineNavController>(SidelineNav, request.path)};
}

Built BuildStrategyPopup(const SpawnRequest& request)
{
    return {Make<StrategyController>(Strategy, request.path)};
}

Built BuildTutorialViewer(const SpawnRequest& request)
{
    return {Make<TutorialViewerController>(TutorialViewer, request.path)};
}

Built BuildFileSlotList(const SpawnRequest& request)
{
    // Any kind other than the load list's exact text makes a save list.
    const FileSlotPurpose purpose = request.kind == kLoadSlotListKind ? FileSlotPurpose::Load : FileSlotPurpose::Save;
    return {new (std::nothrow) FileSlotListController(FileSlotList, std::string(request.path), purpose)};
}

Built BuildWebArticle(const SpawnRequest& request)
{
    auto* article = Make<WebArticleSlot>(WebArticle);
    // The slot is chosen by prefix, so text after "TopStory" or "SideStory" plays no part; an
    // empty or unknown kind gives 3.
    if (article)
        article->slot = request.kind.starts_with("TopStory")    ? kTopStory
                        : request.kind.starts_with("SideStory") ? kSideStory
                                                                : kOtherStory;
    return {article};
}

Built BuildQaiAttributesStatus(const SpawnRequest&)
{
    WidgetController* status = Make(QaiAttributesStatus);
    // The report is loaded when the status widget is made, except when the franchise was opened as
    // New.
    if (status && franchise::FranGetOpenMode() != franchise::FranOpenMode::New)
        SkivorReportLoad();
    return {status};
}

Built BuildScrollableTextBox(const SpawnRequest& request)
{
    auto* box = Make<ScrollableTextBoxController>(ScrollableTextBox, request.path);
    // The current pointer is set before the null test, so a failed allocation clears the slot
    // instead of leaving the previous box in it.
    SetCurrent(WidgetClass::SkivorScrollableTextBox, box);
    if (box && request.kind.starts_with("simlog"))
        box->modeFlag = 0;
    return {box};
}

// The panel depends on which tour is active and not on the kind text. The hall is asked before the
// corridor, and outside both there is no controller, though the spawn is counted.
Built BuildHofStatusPanel(const SpawnRequest&)
{
    if (office::HallActive())
        return {Make(HofStatusPanelHall)};
    if (office::CorridorActive())
        return {Make(HofStatusPanelCorridor)};
    return {};
}

Built BuildBiography(const SpawnRequest&)
{
    // Away from the hall and the corridor, a biography tells the user's own career.
    int32_t subject = franchise::FranUserSkivorId();
    if (office::HallActive())
        subject = office::HallSelectedSkivor();
    else if (office::CorridorActive())
        subject = office::CorridorSelectedSkivor();
    // The subject is fixed when the widget is made; a later change of selection is not passed on
    // from here.
    return {new (std::nothrow) BiographyController(BiographyService, {}, subject)};
}

Built BuildLegendStatusMenu(const SpawnRequest&)
{
    return {Make<LegendMenuController>(LegendStatusRPMenu)};
}

Built BuildRPSkivorInfo(const SpawnRequest& request)
{
    const KindEntry* entry = FindKind(kRPSkivorInfoKinds, request.kind);
    if (!entry)
        return {};
    if (entry->builds == RPSkivorInfoHall) {
        // Both hall texts lead here, and the active legend screen decides: Corridor gives the
        // corridor's kind, anything else the hall's. Both use the same controller type and need
        // the instance path, unlike the generic one below.
        const ControllerKind kind =
            ActiveLegendScreen() == LegendScreen::Corridor ? RPSkivorInfoCorridor : RPSkivorInfoHall;
        return {Make<LegendHudInfoController>(kind, request.path)};
    }
    return {new (std::nothrow) LegendInfoController(RPSkivorInfoGeneric, {}, ActiveLegendCategory())};
}

// Serves two classes, which is why the spawn request carries the class: it tells the play-call
// breakdown from the offensive one.
Built BuildBreakdown(const SpawnRequest& request)
{
    const ControllerKind kind =
        request.widgetClass == WidgetClass::SkivorPlaycallBreakdown ? PlaycallBreakdown : OffBreakdown;
    return {Make<BreakdownController>(kind)};
}

Built BuildTeamSummary(const SpawnRequest&)
{
    return {Make<TeamSummaryController>(TeamSummary)};
}

Built BuildAttributeFields(const SpawnRequest& request)
{
    WidgetController* fields = Make(AttributeFields, request.path);
    SetCurrent(WidgetClass::SkivorAttributeFields, fields);
    return {fields};
}

Built BuildHudTaskbar(const SpawnRequest& request)
{
    auto* taskbar = new (std::nothrow) OfficeHud(request.path);
    SetCurrent(WidgetClass::SkivorHUDTaskbar, taskbar);
    return {taskbar};
}

Built BuildEmailBox(const SpawnRequest& request)
{
    auto* box = Make<EmailBoxController>(EmailBox, request.path);
    SetCurrent(WidgetClass::SkivorEmailBox, box);
    // The view mode is not a field of the box, and a kind that begins with neither word leaves the
    // mode as it was.
    if (request.kind.starts_with("Email"))
        SetEmailBoxViewMode(EmailViewMode::Email);
    if (request.kind.starts_with("Calendar"))
        SetEmailBoxViewMode(EmailViewMode::Calendar);
    return {box};
}

Built BuildTeamSelect(const SpawnRequest& request)
{
    return {Make<TeamSelectController>(TeamSelectMain, request.path)};
}

Built BuildGamePrep(const SpawnRequest&)
{
    // The record itself is a placeholder; what matters is the week's data made beside it. If that
    // data cannot be read the controller is still returned, and the class's teardown frees the
    // data when the widget goes.
    WidgetController* prep = Make(Placeholder);
    if (prep && office::GamePrepDataCreate() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The week's goals could not be read for the game preparation.\n");
    return {prep};
}

Built BuildQaiGameday(const SpawnRequest& request)
{
    // Only the fly-up is built on the instance path; any other kind, an empty one included,
    // becomes the plain popup.
    if (request.kind.starts_with("FlyUp"))
        return {Make<QaiGamedayFlyUpController>(QaiGamedayFlyUp, request.path)};
    return {Make(QaiGamedayPopup)};
}

Built BuildRosterPlayerModule(const SpawnRequest&)
{
    WidgetController* module = Make(Placeholder);
    SetCurrent(WidgetClass::SkivorRosterPlayerModule, module);
    return {module};
}

Built BuildRosterGrid(const SpawnRequest& request)
{
    return {Make<RosterGridController>(RosterGrid, request.path)};
}

Built BuildDepthLineup(const SpawnRequest& request)
{
    return {Make<DepthLineupController>(DepthLineup, request.path)};
}

Built BuildDepthPosition(const SpawnRequest& request)
{
    return {Make<DepthPositionController>(DepthPosition, request.path)};
}

Built BuildSlider(const SpawnRequest&)
{
    WidgetController* slider = Make(Slider);
    // The sliders are filled only once there is a controller for them.
    if (slider)
        AudioSlidersFill();
    return {slider};
}

Built BuildBackButton(const SpawnRequest& request)
{
    auto* button = Make<BackButtonController>(BackButton);
    // "Main Menu" must match whole, while "Options Root" may be followed by more text.
    if (button && request.kind == "Main Menu")
        button->targetScreen = kMainMenuScreen;
    else if (button && request.kind.starts_with("Options Root"))
        button->targetScreen = kOptionsRootScreen;
    return {button};
}

/// What a class's destroy function does besides deleting the controller.
enum class Teardown : uint8_t {
    // The controller is deleted and nothing else is done.
    Plain,
    ForgetMessagePath,  ///< the stored message-field path goes first, whatever the instance's kind
    ClearCurrentFirst,  ///< the current-instance pointer is cleared, then the controller deleted
    ClearCurrentAfter,  ///< the controller is deleted, then the pointer cleared
    FreeGamePrep,       ///< the game preparation data goes too
};

using BuildFn = Built (*)(const SpawnRequest&);

// Build asks for a build function first, then for a kind table, and only then uses plain and
// onPath. Changing those two fields in a row that has a function or a kind table therefore has no
// effect on what is made.
struct FactoryRow {
    WidgetClass widgetClass;
    ControllerKind plain;     ///< what the class builds when it has no function of its own
    bool onPath;              ///< the plain controller is built on the instance path
    BuildFn build = nullptr;  ///< the class's own build, for classes with kinds or side effects
    Teardown teardown = Teardown::Plain;
};

using W = WidgetClass;

// Rows must stand in the order of WidgetClass, since the class's number is the index. A class that
// calls SetCurrent in its builder also needs one of the ClearCurrent teardowns here, or its slot
// would keep pointing at a deleted controller.
constexpr FactoryRow kFactories[] = {
    {W::Button, ControllerKind::Button, false},
    {W::SkivorCredits, Credits, false, BuildCredits},
    {W::SkivorMenu, Placeholder, false, BuildMenu},
    {W::SkivorInputText, InputText, true, BuildInputText},
    {W::ComputerButton, ControllerKind::ComputerButton, false, BuildComputerButton},
    {W::SkivorFileSlotList, FileSlotList, true, BuildFileSlotList},
    {W::SkivorFileTypeSelect, Placeholder, false},
    {W::SkivorConvDirectoryScrollItem, Placeholder, false},
    {W::SkivorConversationPane, Placeholder, true},  // the reply list refreshes the pane by its path
    {W::SkivorHUDIconButton, Placeholder, false},
    {W::SkivorPauseService, PauseService, true, BuildPauseService},
    {W::SkivorPlayCallClock, Placeholder, false, nullptr},
    {W::SkivorPlayCallGroup, Placeholder, false, nullptr},
    {W::SkivorPlayCallMenu, Placeholder, false, nullptr},
    {W::SkivorGamePlanMenu, Placeholder, false, nullptr},
    {W::SkivorScoreboard, Scoreboard, true, BuildScoreboard},
    {W::SkivorVoiceControl, Placeholder, false, BuildVoiceControl},
    {W::SkivorToggle, Placeholder, false},
    {W::SkivorPhoneCallerInfo, ControllerKind::PhoneCallerInfo, false, BuildPhoneCallerInfo,
     Teardown::ForgetMessagePath},
    {W::SkivorHorizScrollingTitles, Placeholder, false},
    {W::SkivorScrollItemBox, Placeholder, false, BuildScrollItemBox},
    {W::SkivorPhoneCallerID, Placeholder, false},
    {W::SkivorWebNav, WebNav, false, BuildWebNav},
    {W::SkivorWebArticleController, WebArticle, false, BuildWebArticle},
    {W::QAILegendStatus, Placeholder, false},
    {W::SkivorQAIAttributesStatus, QaiAttributesStatus, false, BuildQaiAttributesStatus},
    {W::SkivorQAIHub, Placeholder, false},
    {W::SkivorScrollableTextBox, ScrollableTextBox, true, BuildScrollableTextBox, Teardown::ClearCurrentAfter},
    {W::SkivorHOFStatusPanel, HofStatusPanelHall, false, BuildHofStatusPanel},
    {W::SkivorBiographyService, BiographyService, false, BuildBiography},
    {W::SkivorSeasonStatsService, Placeholder, false},
    {W::SkivorLegendStatusRPMenu, LegendStatusRPMenu, false, BuildLegendStatusMenu},
    {W::SkivorLegendStatusRPYears, Placeholder, false},
    {W::SkivorLegendStatusRPSkivorInfo, RPSkivorInfoGeneric, false, BuildRPSkivorInfo},
    {W::SkivorApprovalReport, ApprovalReport, false},
    {W::SkivorPhilosophyDiagram, Placeholder, false},
    {W::SkivorAttributeFields, AttributeFields, true, BuildAttributeFields, Teardown::ClearCurrentFirst},
    {W::SkivorBoxScores, Placeholder, false},
    {W::SkivorHUDTaskbar, HudTaskbar, true, BuildHudTaskbar, Teardown::ClearCurrentAfter},
    {W::SkivorEmailBox, EmailBox, true, BuildEmailBox, Teardown::ClearCurrentAfter},
    {W::SkivorThreeLineText, Placeholder, false},
    {W::ExpandButton, Placeholder, false, nullptr},
    {W::SkivorTeamSummary, TeamSummary, false, BuildTeamSummary},
    {W::SkivorPlaycallBreakdown, PlaycallBreakdown, false, BuildBreakdown},
    {W::SkivorOffBreakdown, OffBreakdown, false, BuildBreakdown},
    {W::SkivorQAIOfficeFlyDown, Placeholder, false},
    {W::SkivorGamePrep, Placeholder, false, BuildGamePrep, Teardown::FreeGamePrep},
    {W::SkivorAttributesDisplay, AttributesDisplayState, false},
    {W::SkivorJobSecurityDisplay, JobSecurityDisplayState, false},
    {W::SkivorTrustDisplay, TrustDisplay, false},
    {W::SkivorTeamSelectMain, TeamSelectMain, true, BuildTeamSelect},
    {W::SkivorQAIGamedayPopup, QaiGamedayPopup, false, BuildQaiGameday},
    {W::SkivorCalendarWeek, CalendarWeek, false},
    {W::SkivorQAIOfficeFlyUp, QaiOfficeFlyUp, false},
    {W::SkivorRosterGrid, RosterGrid, true, BuildRosterGrid},
    {W::SkivorRosterSort, Placeholder, false},
    {W::SkivorRosterPlayerModule, Placeholder, false, BuildRosterPlayerModule, Teardown::ClearCurrentAfter},
    {W::SkivorDepthLineup, DepthLineup, true, BuildDepthLineup},
    {W::SkivorDepthPosition, DepthPosition, true, BuildDepthPosition},
    {W::SkivorStrategy, Strategy, true, BuildStrategyPopup},
    {W::SkivorPlayDesignerBox, Placeholder, false, nullptr},
    {W::SkivorSidelineNav, SidelineNav, true, BuildSidelineNav},
    {W::SkivorToggleMenu, Placeholder, false, nullptr},
    {W::SkivorTutorialViewer, TutorialViewer, true, BuildTutorialViewer},
    {W::SkivorGrid, Placeholder, false, nullptr},
    {W::SkivorRookieReport, RookieReport, false, BuildRookieReport},
    {W::SkivorSpreadsheetController, Placeholder, false, nullptr},
    {W::TradePlayer, ControllerKind::TradePlayer, true, BuildTradeScreen},
    {W::SkivorSalaryYearCap, Placeholder, false},
    {W::SkivorSlider, Slider, false, BuildSlider},
    {W::KGLSchedule, Placeholder, false},
    {W::BackButton, ControllerKind::BackButton, false, BuildBackButton},
};
// The count covers the 70 registered classes and the two with script objects only, so a new class
// must get a row as well as an enum value.
static_assert(std::size(kFactories) == kWidgetScriptClasses);

// Checked while compiling, because the lookup by index does not compare the class. If the last two
// rows were swapped, index 70 would hold BackButton, whose number is 71, and the build would stop.
constexpr bool FactoriesInClassOrder()
{
    for (size_t i = 0; i < std::size(kFactories); ++i)
        if (WidgetIndex(kFactories[i].widgetClass) != i)
            return false;
    return true;
}
static_assert(FactoriesInClassOrder(), "the factory table is indexed by the class");

/// The classes whose kinds come from a plain kind table.
struct KindTableRow {
    WidgetClass widgetClass;
    std::span<const KindEntry> kinds;
};
// These classes have no build function in kFactories; with one, Build would return before it
// reached this table. Menus, scroll lists and the legend info also have kind lists, but their
// builders search them because more than the kind decides.
constexpr KindTableRow kKindTables[] = {
    {W::SkivorSpreadsheetController, kSpreadsheetKinds},
    {W::ExpandButton, kExpandButtonKinds},
    {W::SkivorToggleMenu, kToggleMenuKinds},
};

Built Build(const FactoryRow& row, const SpawnRequest& request)
{
    if (row.build)
        return row.build(request);
    for (const KindTableRow& table : kKindTables)
        if (table.widgetClass == row.widgetClass) {
            const KindEntry* entry = FindKind(table.kinds, request.kind);
            // An unlisted kind and a listed one that builds nothing end alike: no controller, but
            // not an early exit.
            if (!entry || entry->outcome != KindOutcome::Build)
                return {};
            if (row.widgetClass == W::SkivorSpreadsheetController)
                if (std::unique_ptr<SpreadsheetPage> page = MakeSpreadsheetPage(entry->builds, request.path))
                    return {page.release()};
            if (row.widgetClass == W::SkivorToggleMenu)
                return {new (std::nothrow) ToggleMenuController(std::string(request.path))};
            // PlayNowOptions serves this one expand-button kind; SkivorCreate goes on to the plain
            // record with the instance path.
            if (entry->builds == ExpandButtonNowOptions)
                return {new (std::nothrow) PlayNowOptions(std::string(request.path))};
            return {Make(entry->builds, request.path)};
        }
    return {Make(row.plain, row.onPath ? request.path : std::string_view{})};
}

WidgetScriptObject* ClassObject(WidgetClass widgetClass)
{
    return WidgetScriptObjectOf(widgetClass);
}

}  // namespace

// A missing value becomes an empty text, which matches no entry of the kind tables, so the class's
// rule for an unknown kind applies.
std::string KindText(const kiv::KivValue* kindValue)
{
    if (!kindValue)
        return {};
    std::array<char, kKindBuffer> text{};
    const size_t length = kindValue->ToCString(text);
    // The length comes from the conversion, so the string holds just the converted characters and
    // not the rest of the buffer.
    return std::string(text.data(), length);
}

// Null is returned both for an early exit and for a kind without a controller; the difference lies
// in whether the steps after the build were taken. The caller must pass the returned pointer back
// to DestroyController, which deletes it.
WidgetController* CreateController(WidgetClass widgetClass, std::string_view instancePath, InstanceKey key,
                                   kiv::KivValue* kindValue)
{
    const FactoryRow& row = kFactories[WidgetIndex(widgetClass)];
    const Built built = Build(row, {widgetClass, instancePath, KindText(kindValue)});
    // Leaves before the spawn is counted and before the instance map is touched.
    if (built.earlyExit)
        return nullptr;
    if (ScreenFactory* factory = GetScreenFactory())
        factory->SpawnComponentClass(WidgetPackageKey(), WidgetClassKey(widgetClass));
    if (WidgetScriptObject* object = ClassObject(widgetClass)) {
        WidgetInstanceNode* node = InstanceListInsert(key, object->instances, built.controller);
        // A node that comes back without a controller is given this one; a node that already has
        // one keeps it.
        if (node && !node->controller)
            node->controller = built.controller;
    }
    return built.controller;
}

// The instance leaves the map before its controller is deleted, so that a lookup by key cannot
// reach a deleted record. A null controller is accepted, since deleting null does nothing, and the
// rest of the teardown still runs.
void DestroyController(WidgetClass widgetClass, InstanceKey key, WidgetController* controller)
{
    const FactoryRow& row = kFactories[WidgetIndex(widgetClass)];
    if (WidgetScriptObject* object = ClassObject(widgetClass))
        InstanceListRemove(key, object->instances);
    if (ScreenFactory* factory = GetScreenFactory())
        factory->KillComponentClass(WidgetPackageKey(), WidgetClassKey(widgetClass));
    switch (row.teardown) {
    case Teardown::Plain:
        break;
    case Teardown::ForgetMessagePath:
        factoryState.messageFieldPath.reset();
        break;
    case Teardown::ClearCurrentFirst:
        SetCurrent(widgetClass, nullptr);
        break;
    // Nothing to do yet: the slot is cleared after the delete below, so CurrentWidgetInstance
    // still finds the controller while its destructor runs.
    case Teardown::ClearCurrentAfter:
        break;
    case Teardown::FreeGamePrep:
        office::GamePrepDataFree();
        break;
    }
    // Records of many derived types arrive here as base pointers; the virtual destructor makes
    // sure that their own cleanup runs, such as the web bar's count of live instances.
    delete controller;
    if (row.teardown == Teardown::ClearCurrentAfter)
        SetCurrent(widgetClass, nullptr);
}

// Null for a class that keeps no current instance and for one whose slot is empty. The caller does
// not own the result and must not hold it past the widget's life.
WidgetController* CurrentWidgetInstance(WidgetClass widgetClass)
{
    WidgetController** slot = CurrentSlot(widgetClass);
    return slot ? *slot : nullptr;
}

// Returns a copy, so the caller's path stays valid after the stored one is dropped. It is empty
// until a caller-info instance of kind Message has spawned.
std::optional<std::string> PhoneMessageFieldPath()
{
    return factoryState.messageFieldPath;
}

}  // namespace ui
