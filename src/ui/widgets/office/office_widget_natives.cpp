/*
 * Answers the calls that the office's script widgets make into the game: the computer's buttons,
 * the bar, the phone's caller fields and the game preparation goals. OfficeWidgetNative finds the
 * handler by widget class and native name, first in the table here and then in the lookups of
 * related widgets. A handler that depends on which widget is calling takes its path from parameter
 * 0 and reads the controller behind it. Choosing a computer button leads from its row in
 * kComputerButtonRows through CarryOut to a screen request, and the choice is kept in
 * office.selection for LastComputerSelection.
 */
#include "ui/widgets/office/office_widget_natives.h"
#include "ui/script/mode_objects.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "office/tasks/game_prep.h"
#include "office/tasks/todo_tree.h"
#include "pending/playbooks.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/computer/calendar_week.h"
#include "ui/widgets/computer/email_box.h"
#include "ui/widgets/computer/job_offer_report.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_factories.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/office/conversation_natives.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/qai_popups.h"
#include "ui/widgets/office/scroll_item_box.h"
#include "ui/widgets/skivors/expand_buttons.h"

namespace ui {

namespace {

using W = WidgetClass;

constexpr int32_t kScreenLevel = 2;
constexpr size_t kPathLimit = 256;
constexpr size_t kKindLimit = 32;
constexpr size_t kCallerTextLimit = 31;
constexpr int32_t kComputerTree = 1;
constexpr int32_t kShownGoals = 20;
constexpr size_t kGoalTextLimit = 255;
constexpr size_t kPeriodNameLimit = 32;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

kiv::KivValue* Array(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

kiv::KivValue* TrueArray()
{
    return Array({kiv::KivNewBoolean(true)});
}

// Counts bytes, not characters: a limit of 31 keeps the first 31 bytes, and a text of 31 or fewer
// comes back unchanged.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Finds the controller of the widget that made the call. The dynamic_cast yields null both when
// there is no controller and when it is of another type, so the result must be tested before use.
template <typename Controller>
Controller* Calling(WidgetClass widgetClass)
{
    return dynamic_cast<Controller*>(WidgetInstanceController(widgetClass, TextParam(0, kPathLimit)));
}

// A refused request is logged and nothing more; the caller is not told and carries on.
void Request(int32_t screen)
{
    if (!ScreenRequestSubmit(screen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "Screen %d could not be requested.\n", screen);
}

// The office computer's buttons.

enum class Attention : uint8_t { Never, TaskList, TaskListOrSpecial, Special, UnreadMail };
// ByBit follows the running task's interaction mask, Always ignores it, and ByBitWithAttention
// needs the mask bit and something waiting, so such a button stays disabled while there is nothing
// to attend to.
enum class Enabled : uint8_t { ByBit, Always, ByBitWithAttention };

constexpr int32_t kNoCode = -1;
// Absence is marked by -1 rather than 0 because 0 is a real value in the table: one row has
// gamePlanSide 0 and several have code 0.
constexpr int32_t kUnset = -1;
constexpr int32_t kRosterExitToComputer = 2;
constexpr int32_t kRosterExitToGm = 3;

// What one computer button shows and does, held as data. The flag is the key that ButtonRow
// matches against the controller's buttonBit, so no two rows may share it. The enabledBit is a bit
// number, not a mask, and in each row it equals the position of the flag's bit. A field left at
// its default makes CarryOut skip that step.
struct ComputerButtonRow {
    uint32_t flag;
    const char* caption;
    Attention attention;
    int32_t todoType;
    Enabled enabled;
    int32_t enabledBit;
    int32_t rosterExit = kUnset;
    int32_t staffList = kUnset;
    int32_t gamePlanSide = kUnset;
    int32_t screen = kUnset;
    // Handed back to the script when the button is chosen; a row without one leaves the code of an
    // earlier choice standing.
    int32_t code = kNoCode;
    bool remembersSlot = false;
    bool activatesOffice = false;
    /// The screen's way back leads to the computer again.
    bool backToComputer = false;
};

using A = Attention;
using E = Enabled;
// clang-format off
constexpr ComputerButtonRow kComputerButtonRows[] = {
    {.flag = 1u << 0, .caption = "QN04", .attention = A::TaskList, .todoType = 14, .enabled = E::ByBit, .enabledBit = 0,
     .screen = 27, .code = 0, .remembersSlot = true},
    {.flag = 1u << 1, .caption = "QN09", .attention = A::TaskListOrSpecial, .todoType = 6, .enabled = E::ByBit,
     .enabledBit = 1, .code = 3},
    {.flag = 1u << 2, .caption = "ORPR", .attention = A::TaskList, .todoType = 9, .enabled = E::ByBit, .enabledBit = 2,
     .rosterExit = kRosterExitToComputer, .screen = 29},
    {.flag = 1u << 3, .caption = "CR32", .attention = A::TaskList, .todoType = 7, .enabled = E::ByBit, .enabledBit = 3,
     .staffList = 1, .screen = 30},
    {.flag = 1u << 4, .caption = "CR33", .attention = A::TaskList, .todoType = 7, .enabled = E::ByBit, .enabledBit = 4,
     .staffList = 2, .screen = 30},
    {.flag = 1u << 5, .caption = "ORDC", .attention = A::TaskListOrSpecial, .todoType = 16, .enabled = E::ByBit,
     .enabledBit = 5, .rosterExit = kRosterExitToComputer, .screen = 18},
    {.flag = 1u << 6, .caption = "ORIR", .attention = A::Never, .todoType = 0, .enabled = E::ByBit, .enabledBit = 6,
     .rosterExit = kRosterExitToComputer, .screen = 31},
    {.flag = 1u << 7, .caption = "CD08", .attention = A::Never, .todoType = 0, .enabled = E::ByBit, .enabledBit = 7,
     .rosterExit = kRosterExitToComputer, .screen = 90},
    {.flag = 1u << 8, .caption = "PC03", .attention = A::Special, .todoType = 0, .enabled = E::ByBit, .enabledBit = 8,
     .rosterExit = kRosterExitToComputer, .screen = 50},
    {.flag = 1u << 9, .caption = "BACK", .attention = A::Never, .todoType = 0, .enabled = E::Always, .enabledBit = 9,
     .code = 0},
    {.flag = 1u << 10, .caption = "CD02", .attention = A::TaskList, .todoType = 17, .enabled = E::ByBit, .enabledBit = 10,
     .code = 2},
    {.flag = 1u << 11, .caption = "CD07", .attention = A::TaskList, .todoType = 20, .enabled = E::ByBit, .enabledBit = 11,
     .rosterExit = kRosterExitToComputer, .screen = 25},
    {.flag = 1u << 12, .caption = "CD05", .attention = A::TaskListOrSpecial, .todoType = 12, .enabled = E::ByBit,
     .enabledBit = 12, .code = 1},
    {.flag = 1u << 13, .caption = "CD04", .attention = A::Never, .todoType = 0, .enabled = E::ByBit, .enabledBit = 13,
     .screen = 22, .code = 0},
    {.flag = 1u << 14, .caption = "EXCM", .attention = A::Never, .todoType = 0, .enabled = E::Always, .enabledBit = 14,
     .code = 4, .activatesOffice = true},
    {.flag = 1u << 15, .caption = "CD01", .attention = A::UnreadMail, .todoType = 0, .enabled = E::ByBit,
     .enabledBit = 15, .screen = 19, .code = 0},
    {.flag = 1u << 16, .caption = "TS02", .attention = A::TaskListOrSpecial, .todoType = 13, .enabled = E::ByBit,
     .enabledBit = 16, .gamePlanSide = 1, .screen = 39, .backToComputer = true},
    {.flag = 1u << 17, .caption = "TS03", .attention = A::TaskListOrSpecial, .todoType = 13, .enabled = E::ByBit,
     .enabledBit = 17, .gamePlanSide = 0, .screen = 39, .backToComputer = true},
    {.flag = 1u << 18, .caption = "CD11", .attention = A::TaskList, .todoType = 18, .enabled = E::ByBitWithAttention,
     .enabledBit = 18, .screen = 61, .backToComputer = true},
};
// clang-format on
constexpr uint32_t kGmButton = 1u << 10;
constexpr uint32_t kBackButton = 1u << 9;
constexpr uint32_t kExitButton = 1u << 14;
constexpr uint32_t kPlayDesignButton = 1u << 18;

struct OfficeNativesState {
    ComputerSelection selection;
};
OfficeNativesState office;

// Compares the whole value, so a buttonBit of 0 or one with two bits set finds no row. The pointer
// leads into a constant table and therefore outlives the button's controller.
const ComputerButtonRow* ButtonRow(uint32_t flag)
{
    const auto* row = std::find_if(std::begin(kComputerButtonRows), std::end(kComputerButtonRows),
                                   [flag](const ComputerButtonRow& entry) { return entry.flag == flag; });
    return row == std::end(kComputerButtonRows) ? nullptr : row;
}

bool SpecialTaskOpen()
{
    return franchise::Season().IsSpecialTask() && !franchise::CurrentTaskIsComplete();
}

bool NeedsAttention(const ComputerButtonRow& row)
{
    const bool taskWaiting = row.todoType > 0 && office::OfficeTodoCount8(kComputerTree, row.todoType) > 0;
    switch (row.attention) {
    case Attention::Never:
        return false;
    case Attention::TaskList:
        return taskWaiting;
    case Attention::TaskListOrSpecial:
        return taskWaiting || SpecialTaskOpen();
    case Attention::Special:
        return SpecialTaskOpen();
    case Attention::UnreadMail:
        return franchise::MailInbox::UnreadCount() > 0;
    }
    // Reached only by a value outside the enumeration, since each named one returns above.
    return false;
}

// The shift binds tighter than the &, so the wanted bit is moved to the lowest place and then
// isolated. With a mask of 0x24 (bits 2 and 5 set), enabledBit 5 gives 1 and the button works,
// while enabledBit 3 gives 4 & 1 = 0 and it does not.
bool IsEnabled(const ComputerButtonRow& row, bool attention)
{
    // The running task's set of office objects decides which of the computer's buttons work.
    const bool bit = (franchise::GetInteractionMask() >> row.enabledBit & 1u) != 0;
    switch (row.enabled) {
    case Enabled::Always:
        return true;
    case Enabled::ByBit:
        return bit;
    case Enabled::ByBitWithAttention:
        return bit && attention;
    }
    return false;
}

kiv::KivValue* ComputerButtonInit(kiv::KivValue*, int32_t)
{
    const auto* button = Calling<ComputerButtonState>(W::ComputerButton);
    // Parameter 1 has to be present, though its value is not read.
    if (!Present(1) || !button)
        return Undefined();
    const ComputerButtonRow* row = ButtonRow(button->buttonBit);
    if (!row)
        return Undefined();
    // This button's row names neither a rosterExit nor a screen, so CarryOut does not set the exit
    // state for it. It is set here, as the button starts, and choosing a button that has a
    // rosterExit replaces it.
    if (row->flag == kGmButton)
        RosterSetExitState(kRosterExitToGm);
    const bool attention = NeedsAttention(*row);
    // The script tells the three apart by position: enabled, attention, caption.
    return Array({kiv::KivNewBoolean(IsEnabled(*row, attention)), kiv::KivNewBoolean(attention),
                  kiv::KivNewString(franchise::LookupUiText(row->caption))});
}

// Performs the steps that the row names. The remembered slot, exit state, staff list and game plan
// side are set before the screen is requested, so that they are in place whenever it opens; keep
// the request last.
void CarryOut(const ComputerButtonRow& row)
{
    if (row.remembersSlot)
        CalendarSelectionState().remembered = franchise::Season().CurrentSlot();
    if (row.rosterExit != kUnset)
        RosterSetExitState(row.rosterExit);
    if (row.staffList != kUnset)
        SkivorRosterSetList(row.staffList);
    if (row.gamePlanSide != kUnset)
        pending::GamePlanSetSelector(row.gamePlanSide);
    if (row.activatesOffice)
        OfficeActivateFocusedView();
    // Rows that lead back to the computer go through PushAndRequestScreen, the others through
    // Request. If either fails there is a log line, and ComputerButtonSelect still records the
    // choice.
    if (row.screen != kUnset && row.backToComputer) {
        ScreenLevelManager* manager = GetScreenLevelManager();
        if (!manager || !manager->PushAndRequestScreen(row.screen, kScreenLevel, RequestMode::Normal, nullptr))
            std::fprintf(stderr, "Screen %d could not be requested.\n", row.screen);
    } else if (row.screen != kUnset) {
        Request(row.screen);
    }
}

kiv::KivValue* ComputerButtonSelect(kiv::KivValue*, int32_t)
{
    const auto* button = Calling<ComputerButtonState>(W::ComputerButton);
    if (!button)
        return Undefined();
    // Carrying the choice out may close the computer's screen, and its movie then ends this very button.
    const uint32_t buttonBit = button->buttonBit;
    if (const ComputerButtonRow* row = ButtonRow(buttonBit)) {
        CarryOut(*row);
        // The button with flag 1 << 10 sets code 2; choosing the one with flag 1 << 2 next, which
        // has no code, returns 2 again.
        if (row->code != kNoCode)
            office.selection.code = row->code;
    }
    // Recorded even when no row matched, so the button can be newer than the code beside it.
    office.selection.button = buttonBit;
    return kiv::KivNewInteger(office.selection.code);
}

kiv::KivValue* ComputerButtonDisabledSelect(kiv::KivValue*, int32_t)
{
    const auto* button = Calling<ComputerButtonState>(W::ComputerButton);
    // ComputerButtonInit reports these two as enabled whatever the mask says, so they get no popup
    // here.
    if (!button || button->buttonBit == kBackButton || button->buttonBit == kExitButton)
        return Undefined();
    GenPopShowInfo(button->buttonBit == kPlayDesignButton ? "CD13" : "42HP");
    return Undefined();
}

// The HUD bar and its icon buttons.

kiv::KivValue* TaskbarInit(kiv::KivValue*, int32_t)
{
    // Starting the bar does more than return its labels: the icon counts and the task line are
    // refreshed before the script receives the array.
    const std::array<std::string, 3> labels = OfficeHudInitialLabels();
    OfficeHudRefreshCounts();
    OfficeHudRefreshTaskLine();
    return Array({kiv::KivNewString(labels[0]), kiv::KivNewString(labels[1]), kiv::KivNewString(labels[2])});
}

kiv::KivValue* TaskbarHelpReleased(kiv::KivValue*, int32_t)
{
    OfficeHudHelpReleased();
    return Undefined();
}

kiv::KivValue* TaskbarPauseReleased(kiv::KivValue*, int32_t)
{
    OfficeHudPauseReleased();
    return Undefined();
}

struct IconButtonRow {
    std::string_view kind;
    const char* label;
    // False keeps the button unmarked without asking the to-do tree.
    bool canBeMarked;
};
constexpr IconButtonRow kIconButtons[] = {
    {"playerroster", "Player Roster", false},
    {"skivorroster", "Skivor Roster", false},
    {"injuryreport", "Injury Report", false},
    {"depthchart", "Depth Chart", true},
};
constexpr int32_t kInTrayTree = 1;
constexpr int32_t kDepthChartNode = 5;

kiv::KivValue* IconButtonInit(kiv::KivValue*, int32_t)
{
    // The kind must equal a row's text exactly, letter case included. An unknown kind gets an
    // empty label and no mark, in an array of the same shape, so the script need not handle a
    // missing result.
    const std::string kind = TextParam(1, kKindLimit);
    for (const IconButtonRow& row : kIconButtons)
        if (row.kind == kind) {
            const bool marked = row.canBeMarked && office::OfficeTodoCount8(kInTrayTree, kDepthChartNode) > 0;
            return Array({kiv::KivNewString(row.label), kiv::KivNewBoolean(marked)});
        }
    return Array({kiv::KivNewString(""), kiv::KivNewBoolean(false)});
}

// The phone.

kiv::KivValue* CallerInfoInit(kiv::KivValue*, int32_t)
{
    const auto* info = Calling<PhoneCallerInfoField>(W::SkivorPhoneCallerInfo);
    std::string label;
    std::string value;
    // A missing controller, or one of another type, is treated as Unknown: the script still gets
    // two strings, both empty.
    switch (info ? info->field : CallerField::Unknown) {
    case CallerField::Name:
        label = franchise::LookupUiText("PHN1", kCallerTextLimit);
        value = franchise::UpperCased(franchise::TheConversation().CallerText());
        break;
    case CallerField::Date:
        label = franchise::LookupUiText("PHN2", kCallerTextLimit);
        // While a skivor is being created, a fixed text stands in for the next task's date.
        value = franchise::InSkivorCreation() ? franchise::LookupUiText("HD38") : franchise::NextTaskDate();
        break;
    case CallerField::Message:
        label = franchise::LookupUiText("PHN3", kCallerTextLimit);
        value = ConversationCurrentLine();
        break;
    case CallerField::None:
    case CallerField::Unknown:
        break;
    }
    // The value alone is cut here, as the labels were already looked up with the same limit.
    return Array({kiv::KivNewString(label), kiv::KivNewString(Cut(value, kCallerTextLimit))});
}

// The fixed answer for natives that have nothing to work out, given as an array of one boolean
// rather than a bare one. The table uses it for the six schedule calls and for the caller ID's
// OnInit, whose OnRefresh gets FalseList instead.
kiv::KivValue* TrueList(kiv::KivValue*, int32_t)
{
    return TrueArray();
}

kiv::KivValue* FalseList(kiv::KivValue*, int32_t)
{
    return Array({kiv::KivNewBoolean(false)});
}

// The game preparation goals.

kiv::KivValue* GamePrepGoalCount(kiv::KivValue*, int32_t)
{
    if (!office::GamePrepDataExists())
        return kiv::KivNewInteger(0);
    // Capped for the script: with 23 goals it is told 20, with 7 it is told 7.
    return kiv::KivNewInteger(std::min(office::GamePrepGoalCount(), kShownGoals));
}

kiv::KivValue* GamePrepGoalInfo(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return Undefined();
    // Without preparation data the goal lookup is not made at all, and the index in parameter 1 is
    // not read.
    const std::optional<office::GamePrepGoal> goal =
        office::GamePrepDataExists() ? office::GamePrepGoalAt(GameScriptObject::GetParamInt(1)) : std::nullopt;
    // No goal gives an empty text with the integer 0, and the last element is true to match that
    // integer.
    if (!goal)
        return Array({kiv::KivNewString(""), kiv::KivNewInteger(0), kiv::KivNewBoolean(true)});
    // The second element changes type with the goal: an integer for a valued goal, a boolean for
    // one that is simply done or not. The third element tells the script which of the two it has
    // received.
    kiv::KivValue* state = goal->valued ? kiv::KivNewInteger(goal->value) : kiv::KivNewBoolean(goal->done);
    return Array({kiv::KivNewString(Cut(goal->text, kGoalTextLimit)), state, kiv::KivNewBoolean(goal->valued)});
}

kiv::KivValue* GamePrepPeriod(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString(Cut(office::GamePrepPeriodName(), kPeriodNameLimit));
}

struct OfficeNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Pairs a widget class and native name with its handler. The same name, such as OnInit, occurs
// under several classes, so neither part is enough by itself.
constexpr OfficeNative kOfficeNatives[] = {
    {W::ComputerButton, "OnInit", ComputerButtonInit},
    {W::ComputerButton, "OnSelect", ComputerButtonSelect},
    {W::ComputerButton, "OnDisabledSelect", ComputerButtonDisabledSelect},
    {W::SkivorHUDTaskbar, "OnInit", TaskbarInit},
    {W::SkivorHUDTaskbar, "OnHelpHolderReleased", TaskbarHelpReleased},
    {W::SkivorHUDTaskbar, "OnPauseReleased", TaskbarPauseReleased},
    {W::SkivorHUDIconButton, "OnInit", IconButtonInit},
    {W::SkivorPhoneCallerInfo, "OnInit", CallerInfoInit},
    {W::SkivorPhoneCallerID, "OnInit", TrueList},
    {W::SkivorPhoneCallerID, "OnRefresh", FalseList},
    {W::KGLSchedule, "OnInit", TrueList},
    {W::KGLSchedule, "OnShutdown", TrueList},
    {W::KGLSchedule, "OnEnable", TrueList},
    {W::KGLSchedule, "OnDisable", TrueList},
    {W::KGLSchedule, "OnFocus", TrueList},
    {W::KGLSchedule, "OnBlur", TrueList},
    {W::SkivorGamePrep, "GetNumGoals", GamePrepGoalCount},
    {W::SkivorGamePrep, "GetGoalInfo", GamePrepGoalInfo},
    {W::SkivorGamePrep, "GetPeriodName", GamePrepPeriod},
};

}  // namespace

// Asks the sources in a fixed order, and a null handler means that the next one is tried. A pair
// in the table above therefore hides the same pair in a later source, and of two equal rows the
// first wins.
kiv::KivHostFunction OfficeWidgetNative(WidgetClass widgetClass, std::string_view native)
{
    for (const OfficeNative& row : kOfficeNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    if (const kiv::KivHostFunction week = CalendarWeekNative(widgetClass, native))
        return week;
    if (const kiv::KivHostFunction flyOut = QaiNative(widgetClass, native))
        return flyOut;
    if (const kiv::KivHostFunction list = ScrollItemBoxNative(widgetClass, native))
        return list;
    if (const kiv::KivHostFunction options = ExpandButtonNative(widgetClass, native))
        return options;
    // The search ends here for the email box: a null from EmailBoxNative is returned as it is and
    // JobOfferNative is not asked.
    if (widgetClass == W::SkivorEmailBox)
        return EmailBoxNative(native);
    // Last in the chain, so its result, null included, is the result of the whole lookup.
    return JobOfferNative(widgetClass, native);
}

// Returns a reference to the live record, not a copy: the next button chosen changes what a held
// reference shows, so copy it if the old values are still needed.
const ComputerSelection& LastComputerSelection()
{
    return office.selection;
}

// Brings the phone's message up to date by calling OnRefresh on its field in the movie, and does
// nothing when the field has no path. The line is passed whole, unlike the one CallerInfoInit
// gives, which stops at 31 bytes.
void PhoneMessageRefresh()
{
    const std::optional<std::string> path = PhoneMessageFieldPath();
    if (!path)
        return;
    const UiMovieTarget field(*path);
    // Must stay a named local: arguments holds just the pointer from c_str(), which has to remain
    // valid until the call returns.
    const std::string line = ConversationCurrentLine();
    const std::array<const char*, 1> arguments{line.c_str()};
    (void)field.Call("OnRefresh", arguments);
}

}  // namespace ui
