/*
 * Answers the calls that widget scripts make to native functions. WidgetNativeHandler turns a
 * widget class and a native's name into a host function, looking first in the table here, then in
 * the lookups of the other widget modules, and ending with a handler that answers undefined. The
 * handlers read their arguments from the current call, and the menu ones first find the controller
 * of the calling instance by its path. Calendar, mail, summary page and trade state sits in one
 * shared object, which WidgetObjectSetUp and WidgetObjectTearDown prepare and clear per class.
 * CalendarDayMarker depends on the bounds that CalendarCaptureBounds stored there, so the capture
 * has to come first.
 */
#include "ui/widgets/framework/widget_natives.h"
#include "ui/trade/trade_flow.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "pending/match.h"
#include "ui/office/skivor_report_card.h"
#include "ui/roster/roster_selectors.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"
#include "ui/trade/trade_screen.h"
#include "ui/widgets/computer/breakdown_screens.h"
#include "ui/widgets/computer/calendar_week.h"
#include "ui/widgets/computer/team_summary.h"
#include "ui/widgets/computer/trust_display.h"
#include "ui/widgets/computer/web_pages.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/match/pause_service.h"
#include "ui/widgets/match/play_grid.h"
#include "ui/widgets/match/scoreboard.h"
#include "ui/widgets/match/sideline_nav.h"
#include "ui/widgets/match/strategy_popup.h"
#include "ui/widgets/match/team_select.h"
#include "ui/widgets/match/voice_control.h"
#include "ui/widgets/menus/audio_sliders.h"
#include "ui/widgets/menus/file_slot_list.h"
#include "ui/widgets/menus/menu_controllers.h"
#include "ui/widgets/menus/setting_toggles.h"
#include "ui/widgets/menus/small_widgets.h"
#include "ui/widgets/menus/toggle_menu.h"
#include "ui/widgets/office/conversation_natives.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/office_widget_natives.h"
#include "ui/widgets/office/tutorial_viewer.h"
#include "ui/widgets/roster/depth_natives.h"
#include "ui/widgets/roster/rookie_report.h"
#include "ui/widgets/roster/roster_natives.h"
#include "ui/widgets/roster/salary_cap_readout.h"
#include "ui/widgets/sheets/spreadsheet_page.h"
#include "ui/widgets/skivors/input_text.h"
#include "ui/widgets/skivors/legend_natives.h"
#include "ui/widgets/skivors/legend_status.h"
#include "ui/widgets/skivors/skivor_biography.h"

namespace ui {

namespace {

using franchise::Milestone;
using franchise::Slot;

constexpr int32_t kScreenLevel = 2;
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kGamePrepScreen = 76;
constexpr int32_t kMonthlyCalendarScreen = 28;
constexpr int32_t kWeeklyCalendarScreen = 27;
constexpr InputContext kOfficeInputContext = InputContext::Office;
constexpr Slot kTenInTheMorning = 20;  ///< two slots an hour
constexpr size_t kLabelLimit = 127;    ///< the trade screen's label kind goes through a 128-byte buffer
constexpr size_t kCapLabelLimit = 32;
constexpr size_t kTeamNameLimit = 17;
// Counts a terminator, so the sort text is cut to 31 characters before it is parsed.
constexpr size_t kSortTextLimit = 32;
constexpr int32_t kSortYearColumn = 3;
constexpr int32_t kSortYearSpan = 100;
constexpr size_t kTradeScratchBytes = 32;
constexpr int32_t kDefaultRows = 15;
constexpr int32_t kDefaultColumns = 10;

// One instance serves all widgets of these classes, so two instances of the same class share the
// same values. Nothing here locks, so concurrent callers would have to be kept apart elsewhere.
struct NativesState {
    // Holds two slots: the selected one, and the remembered one from which
    // CalendarResetSelectedSlot restores the selection.
    CalendarSelection calendar;
    CalendarBounds bounds;
    EmailViewMode viewMode = EmailViewMode::Unset;
    // Borrowed, not owned: SetEmailBoxInbox stores the pointer and nothing here frees it. While it
    // is null, MailIndexParam yields no index, so the mail natives touch nothing.
    franchise::MailInbox* inbox = nullptr;
    int32_t emailEntryCount = 0;
    const void* emailEntries = nullptr;
    std::vector<SummaryPage> pages;
    // Index into pages, brought into range by NativeRetrievePage and set back to 0 whenever
    // SetTeamSummaryPages replaces the pages.
    int32_t currentPage = 0;
    // Rows first, then columns; it stays at 15 by 10 until a script sends its own numbers through
    // SetPageLayout.
    std::pair<int32_t, int32_t> pageLayout{kDefaultRows, kDefaultColumns};
    // Exists from the set-up of a TradePlayer object to its tear-down; TradePlayerScratchExists
    // reports whether it does.
    std::unique_ptr<std::array<char, kTradeScratchBytes>> tradeScratch;
    bool breakdownMode = false;
};
NativesState natives;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* True()
{
    return kiv::KivNewBoolean(true);
}

// The parameter pointer serves as a yes or no here: null means the script passed no such argument.
// Index 0 carries the instance path for the menu natives, so a native's own arguments begin at 1.
kiv::KivValue* Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index);
}

// A refused request is reported on stderr and not returned, so callers carry on and answer the
// script the same way in both cases.
void RequestOnScreenLevel(int32_t screen)
{
    if (!ScreenRequestSubmit(screen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "Screen %d could not be requested.\n", screen);
}

// Works byte by byte. The cast to unsigned char matters because toupper has undefined behaviour
// for negative values, which a plain char above 127 can become.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

kiv::KivValue* TextArray(std::span<const std::string> texts)
{
    std::vector<kiv::KivValue*> items;
    items.reserve(texts.size());
    for (const std::string& text : texts)
        items.push_back(kiv::KivNewString(text));
    return kiv::KivNewArray(items);
}

// Requests the office screen and switches the input context to match. Both steps belong together:
// with the screen alone, the controls would keep the context of the screen being left.
kiv::KivValue* BackToOffice()
{
    RequestOnScreenLevel(kOfficeScreen);
    Shell().SetInputContext(kOfficeInputContext);
    return True();
}

kiv::KivValue* NativeBackToOffice(kiv::KivValue*, int32_t)
{
    return BackToOffice();
}

// Loads the report at init, ahead of the GetData call that reads the current one. The answer is an
// array holding a single true, not a bare boolean.
kiv::KivValue* NativeAttributesInit(kiv::KivValue*, int32_t)
{
    SkivorReportLoad();
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

kiv::KivValue* NativeArrayOfTrue(kiv::KivValue*, int32_t)
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

/// Title, description, value and verdict of each of the report card's lines.
kiv::KivValue* NativeAttributesData(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> items;
    // A line without texts is skipped entirely, so the array holds four items for each line that
    // has them and no gaps. With three lines of which the second has none, the script gets 8
    // items, and items 4 to 7 belong to the third line.
    for (int32_t line = 0; line < kReportLines; ++line) {
        const std::optional<SkivorReportText> text = SkivorReportTexts(SkivorReportCurrent(), line);
        if (!text)
            continue;
        items.push_back(kiv::KivNewString(text->title));
        items.push_back(kiv::KivNewString(text->description));
        items.push_back(kiv::KivNewInteger(text->value));
        items.push_back(kiv::KivNewString(text->verdict));
    }
    return kiv::KivNewArray(items);
}

// Differs from NativeBackToOffice in its answer alone: this class's native returns undefined
// instead of true.
kiv::KivValue* NativeGamePrepBackToOffice(kiv::KivValue*, int32_t)
{
    (void)BackToOffice();
    return Undefined();
}

kiv::KivValue* NativeFlyDownPush(kiv::KivValue*, int32_t)
{
    RequestOnScreenLevel(kGamePrepScreen);
    return Undefined();
}

kiv::KivValue* NativeLaunchMonthlyCalendar(kiv::KivValue*, int32_t)
{
    RequestOnScreenLevel(kMonthlyCalendarScreen);
    // Saves the selection so that a later CalendarResetSelectedSlot, which copies remembered over
    // selected, comes back to the same day.
    natives.calendar.remembered = natives.calendar.selected;
    return Undefined();
}

/// The day chosen on the month's page becomes the shared day, and the week's page opens on it.
kiv::KivValue* NativeCalendarWeekSelect(kiv::KivValue*, int32_t)
{
    constexpr int32_t kMonthAt = 1;
    constexpr int32_t kDayAt = 2;
    constexpr int32_t kYearAt = 3;
    // The positions are handed over as year, month, day, although the script passes month, day,
    // year. Without a usable date neither the shared day nor the screen changes.
    const std::optional<CalendarDate> date = CalendarDateParams("OnSelect", kYearAt, kMonthAt, kDayAt);
    if (!date)
        return Undefined();
    constexpr int32_t kDayMask = 0xFF;  // the movie's day is a byte
    // Writes the remembered slot and not the selected one, because CalendarResetSelectedSlot
    // overwrites the selection from it. It is set before the week's screen is requested, so that
    // the screen finds the new day.
    natives.calendar.remembered = franchise::CalDateToSlot(date->year, date->month, date->day & kDayMask);
    RequestOnScreenLevel(kWeeklyCalendarScreen);
    return Undefined();
}

kiv::KivValue* NativeExitCredits(kiv::KivValue*, int32_t)
{
    if (!ScreenGoBack(RequestMode::CloseOthers))
        std::fprintf(stderr, "The credits found no screen to go back to.\n");
    return Undefined();
}

/// The inbox's mail at the index of argument 1, when an inbox is loaded and the index names a mail.
std::optional<int32_t> MailIndexParam()
{
    if (!Present(1) || !natives.inbox)
        return std::nullopt;
    // The inbox is checked before the index is compared with the mail count. With 5 mails, 0 to 4
    // pass, while -1 and 5 give no index.
    const int32_t index = GameScriptObject::GetParamInt(1);
    if (index < 0 || index >= franchise::MailInbox::Count())
        return std::nullopt;
    return index;
}

// Marks the mail read in the Email view mode alone; in any other mode, or with a bad index,
// nothing changes. The script gets 1 in every case, so the answer does not tell whether the mail
// was marked.
kiv::KivValue* NativeReadEmail(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> index = MailIndexParam();
    if (index && natives.viewMode == EmailViewMode::Email) {
        const franchise::DbResult marked = natives.inbox->MarkRead(*index);
        if (marked != franchise::DbResult::Ok)
            std::fprintf(stderr, "A mail could not be marked read.\n");
        // The bar counts the unread mails, and this one is no longer among them.
        OfficeHudRefreshCounts();
    }
    return kiv::KivNewInteger(1);
}

// Sets a deletion mark on the mail and does not remove it here, so this call leaves the indexes
// the script holds as they are. Unlike reading, it does not depend on the view mode, and it
// answers true even when nothing was marked.
kiv::KivValue* NativeDeleteEmail(kiv::KivValue*, int32_t)
{
    if (const std::optional<int32_t> index = MailIndexParam()) {
        const franchise::DbResult marked = natives.inbox->MarkForDelete(*index);
        if (marked != franchise::DbResult::Ok)
            std::fprintf(stderr, "A mail could not be marked for deletion.\n");
    }
    return True();
}

// Each argument is optional and an absent one keeps its earlier value: a call with just the first
// changes 15 by 10 into, say, 20 by 10. The numbers are stored as given, without a range check.
kiv::KivValue* NativeSetPageLayout(kiv::KivValue*, int32_t)
{
    if (Present(1))
        natives.pageLayout.first = GameScriptObject::GetParamInt(1);
    if (Present(2))
        natives.pageLayout.second = GameScriptObject::GetParamInt(2);
    return Undefined();
}

// Indexed by a page's kind, so the order of the titles must follow the kind numbers 0 to 3.
constexpr std::array<const char*, 4> kPageKindTitles{"PASSING GAME", "RUNNING GAME", "FRONT SEVEN", "SECONDARY"};

kiv::KivValue* NativeRetrievePage(kiv::KivValue*, int32_t)
{
    // Nothing fills the pages yet; with none there is no page to show.
    if (natives.pages.empty())
        return Undefined();
    // The cast to unsigned lets one min handle both ends. With 3 pages the last index is 2: asking
    // for 7 gives 2, and asking for -1 becomes 4294967295 and also gives 2. A missing argument
    // asks for page 0.
    const uint32_t asked = Present(1) ? static_cast<uint32_t>(GameScriptObject::GetParamInt(1)) : 0;
    const uint32_t last = static_cast<uint32_t>(natives.pages.size() - 1);
    const uint32_t page = std::min(asked, last);
    natives.currentPage = static_cast<int32_t>(page);
    // A reference, so the upper-case title is written back into the stored page. Retrieving the
    // page again is harmless, since upper-casing twice changes nothing more.
    SummaryPage& shown = natives.pages[page];
    shown.title = Upper(shown.title);
    // A kind outside the table yields an empty first text instead of an index past its end; the
    // page's own title is still sent.
    const bool knownKind = shown.kind >= 0 && static_cast<size_t>(shown.kind) < kPageKindTitles.size();
    const std::array<std::string, 2> texts{knownKind ? kPageKindTitles[static_cast<size_t>(shown.kind)] : "",
                                           shown.title};
    return TextArray(texts);
}

kiv::KivValue* NativeTrue(kiv::KivValue*, int32_t)
{
    return True();
}

kiv::KivValue* NativeUndefined(kiv::KivValue*, int32_t)
{
    return Undefined();
}

kiv::KivValue* NativeCalendarYear(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(franchise::CalCalendarYear());
}

kiv::KivValue* NativeZero(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(0);
}

// Cuts the nickname to 17 bytes; a shorter one is returned whole.
std::string TeamDisplayName(franchise::TeamId team)
{
    std::string name = franchise::CopyTeamNickname(team);
    if (name.size() > kTeamNameLimit)
        name.resize(kTeamNameLimit);
    return name;
}

kiv::KivValue* NativeGetLabels(kiv::KivValue*, int32_t)
{
    // Just the one label kind is served here; any other text, including none, gets undefined.
    if (TextParam(1, kLabelLimit + 1) != "TrdPlyrCap")
        return Undefined();
    // The script receives these by position, so the order and the count of seven must stay. The
    // sixth entry is empty on purpose of position: dropping it would move the last label into its
    // place.
    const std::array<std::string, 7> texts{
        franchise::LookupUiText("RO18", kCapLabelLimit - 1), franchise::LookupUiText("SC07", kCapLabelLimit - 1),
        franchise::LookupUiText("SC08", kCapLabelLimit - 1), TeamDisplayName(TradeProposalUserTeam()),
        TeamDisplayName(TradeProposalOtherTeam()),           std::string{},
        franchise::LookupUiText("SC00", kCapLabelLimit - 1),
    };
    return TextArray(texts);
}

// Turns the year shown in the roster's sort selector into an offset from the calendar year. If the
// calendar year is 2010 and the text reads " 2012", the answer is 2.
kiv::KivValue* NativeCurrentSortYear(kiv::KivValue*, int32_t)
{
    std::string text = RosterSlotItemText(kSortYearColumn, RosterSlotCurrent(kSortYearColumn));
    if (text.size() >= kSortTextLimit)
        text.resize(kSortTextLimit - 1);
    int32_t year = 0;
    const char* begin = text.data();
    // from_chars does not skip leading white space as strtol does, so it is skipped by hand;
    // otherwise a padded year would not parse.
    while (begin < text.data() + text.size() && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    (void)std::from_chars(begin, text.data() + text.size(), year);
    const int32_t offset = year - franchise::CalCalendarYear();
    // Text that is no number, or one too large for the type, leaves year at 0, which makes the
    // offset negative and the answer 0. Offsets 0 to 100 pass unchanged, and 101 or more also
    // becomes 0.
    return kiv::KivNewInteger(offset >= 0 && offset <= kSortYearSpan ? offset : 0);
}

constexpr int32_t kFileTypes = 3;
constexpr size_t kFileTypeLabelBytes = 32;

/// The save kinds the file screens offer. One buffer serves all three, so the third kind, which has no label of its
/// own, reads as the one before it.
kiv::KivValue* NativeFileTypeStrings(kiv::KivValue*, int32_t)
{
    // Zeroed and declared outside the loop: if the very first kind had no label, its text would be
    // empty, and later kinds inherit what the buffer last held.
    std::array<char, kFileTypeLabelBytes> buffer{};
    std::array<std::string, kFileTypes> texts;
    for (int32_t type = 0; type < kFileTypes; ++type) {
        // A kind without a label leaves the buffer as it was, which is what it then shows.
        (void)FileTypeLabel(type, buffer);
        texts[static_cast<size_t>(type)] = buffer.data();
    }
    return TextArray(texts);
}

// The menu natives: the controller of the calling instance, by its path; a menu whose kind has no controller here
// answers as the controllers not written yet do.

constexpr size_t kMenuTextLimit = 63;
constexpr size_t kMenuTitleLimit = 49;
constexpr size_t kPathLimit = 256;

// Null has two causes: no controller exists at that path, or the one there does not implement
// MenuActions. dynamic_cast passes a null pointer through, so the lookup needs no check of its
// own; ServeMenu tells the two cases apart.
MenuActions* CallingMenu()
{
    const std::string path = TextParam(0, kPathLimit);
    return dynamic_cast<MenuActions*>(WidgetInstanceController(WidgetClass::SkivorMenu, path));
}

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

/// A native that no handler serves answers as one of an instance without a controller does.
kiv::KivValue* NoControllerNative(kiv::KivValue*, int32_t)
{
    return Undefined();
}

/// The menus of the match, of its play calling and of play design, whose controllers wait with the match.
constexpr std::array kMatchMenuKinds{ControllerKind::PlayCallMenu,     ControllerKind::PlayCallDrillMenu,
                                     ControllerKind::GamePlanMenu,     ControllerKind::PresnapMenu,
                                     ControllerKind::PlayDesignerMenu, ControllerKind::PracticePlayerSelectMenu};

/// The calling menu's controller answers; a menu of the match goes to its stand-in, and an
/// instance without a controller (a kind that builds none, or no instance at that path) answers undefined.
template <typename Answer>
kiv::KivValue* ServeMenu(kiv::KivValue* self, int32_t count, Answer answer)
{
    if (MenuActions* menu = CallingMenu())
        return answer(*menu);
    // Looks the instance up again without the cast, because a null from CallingMenu does not say
    // whether a controller exists. The null check must precede the call to Kind.
    const WidgetController* controller = WidgetInstanceController(WidgetClass::SkivorMenu, TextParam(0, kPathLimit));
    if (controller == nullptr)
        return Undefined();
    if (std::ranges::find(kMatchMenuKinds, controller->Kind()) != kMatchMenuKinds.end())
        return pending::MatchWidgetNative(self, count);
    return Undefined();
}

// One text per button in index order, so the position in the array is the index the script sends
// back to select or focus a button.
std::vector<std::string> MenuTexts(const MenuActions& menu)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu.ButtonCount(); ++i)
        texts.push_back(Upper(Cut(menu.ButtonText(i), kMenuTextLimit)));
    return texts;
}

/// The button index of argument 1, when it names a button.
std::optional<int32_t> ButtonParam(const MenuActions& menu)
{
    if (!Present(1))
        return std::nullopt;
    const int32_t index = GameScriptObject::GetParamInt(1);
    // Checked against the current button count on every call, since the script may send an index
    // from an earlier state of the menu. With 4 buttons, 0 to 3 are accepted.
    if (index < 0 || index >= menu.ButtonCount())
        return std::nullopt;
    return index;
}

kiv::KivValue* MenuButtonCount(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) { return kiv::KivNewInteger(menu.ButtonCount()); });
}

kiv::KivValue* MenuButtonText(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) { return TextArray(MenuTexts(menu)); });
}

// Runs over the same indexes as MenuTexts, so entry n of this array belongs to text n.
kiv::KivValue* MenuButtonEnabled(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) {
        std::vector<kiv::KivValue*> enabled;
        for (int32_t i = 0; i < menu.ButtonCount(); ++i)
            enabled.push_back(kiv::KivNewBoolean(menu.ButtonEnabled(i)));
        return kiv::KivNewArray(enabled);
    });
}

kiv::KivValue* MenuButtonDefault(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) { return kiv::KivNewInteger(menu.DefaultButton()); });
}

// The member function is a template argument, so one body with the same index and enabled checks
// yields separate plain functions for SelectButton, SelectButtonUp and FocusButton. A capturing
// lambda would not convert to the host function type that the table stores.
template <void (MenuActions::*Act)(int32_t)>
kiv::KivValue* MenuButtonAction(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) {
        // A disabled button, or an index that names none, does nothing.
        if (const std::optional<int32_t> index = ButtonParam(menu); index && menu.ButtonEnabled(*index))
            (menu.*Act)(*index);
        // True is returned whether or not the action ran, so the script cannot take it as a sign
        // that the button was enabled.
        return True();
    });
}

kiv::KivValue* MenuGetStatus(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) { return kiv::KivNewString(menu.Status()); });
}

kiv::KivValue* MenuSetStatus(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) {
        menu.SetStatus(TextParam(1, kPathLimit));
        return Undefined();
    });
}

kiv::KivValue* MenuBack(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) {
        menu.BackButton();
        return Undefined();
    });
}

// Cuts to 49 bytes before upper-casing, which keeps the length, so the limit also holds for the
// result.
kiv::KivValue* MenuTitle(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) {
        return kiv::KivNewString(Upper(Cut(menu.MenuTitle(), kMenuTitleLimit)));
    });
}

kiv::KivValue* MenuRefresh(kiv::KivValue* self, int32_t count)
{
    return ServeMenu(self, count, [](MenuActions& menu) { return kiv::KivNewBoolean(menu.RefreshRequired()); });
}

// One row ties a class and a native's exact name to its handler. The name is a view, which is fine
// for the string literals in the table because they last for the whole program.
struct OwnHandler {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};

using W = WidgetClass;
// WidgetNativeHandler scans this from the top and takes the first match, before it asks any other
// module. A row here therefore overrides a handler that a module offers for the same class and
// name. Names are compared case-sensitively.
constexpr OwnHandler kOwnHandlers[] = {
    {W::SkivorMenu, "RetrieveButtonCount", MenuButtonCount},
    {W::SkivorMenu, "RetrieveButtonText", MenuButtonText},
    {W::SkivorMenu, "RetrieveButtonEnabled", MenuButtonEnabled},
    {W::SkivorMenu, "RetrieveButtonDefault", MenuButtonDefault},
    {W::SkivorMenu, "RetrieveInfo", MenuButtonText},
    {W::SkivorMenu, "SelectButton", MenuButtonAction<&MenuActions::SelectButton>},
    {W::SkivorMenu, "SelectButtonUp", MenuButtonAction<&MenuActions::SelectButtonUp>},
    {W::SkivorMenu, "FocusButton", MenuButtonAction<&MenuActions::FocusButton>},
    {W::SkivorMenu, "GetStatus", MenuGetStatus},
    {W::SkivorMenu, "SetStatus", MenuSetStatus},
    {W::SkivorMenu, "HandleBackButtonPress", MenuBack},
    {W::SkivorMenu, "RetrieveMenuTitle", MenuTitle},
    {W::SkivorMenu, "IsRefreshRequired", MenuRefresh},
    {W::SkivorTrustDisplay, "BackToOffice", NativeBackToOffice},
    {W::SkivorJobSecurityDisplay, "BackToOffice", NativeBackToOffice},
    {W::SkivorAttributesDisplay, "OnInit", NativeAttributesInit},
    {W::SkivorAttributesDisplay, "GetData", NativeAttributesData},
    {W::SkivorAttributesDisplay, "BackToOffice", NativeBackToOffice},
    {W::SkivorAttributesDisplay, "OnShutdown", NativeArrayOfTrue},
    {W::SkivorGamePrep, "BackToOffice", NativeGamePrepBackToOffice},
    {W::SkivorQAIOfficeFlyDown, "OnAPush", NativeFlyDownPush},
    {W::SkivorEmailBox, "LaunchMonthlyCalendar", NativeLaunchMonthlyCalendar},
    {W::SkivorCalendarWeek, "OnSelect", NativeCalendarWeekSelect},
    {W::SkivorCredits, "ExitCreditsScreen", NativeExitCredits},
    {W::SkivorEmailBox, "SkivorReadEmail", NativeReadEmail},
    {W::SkivorEmailBox, "DeleteEmail", NativeDeleteEmail},
    {W::SkivorTeamSummary, "SetPageLayout", NativeSetPageLayout},
    {W::SkivorTeamSummary, "RetrievePage", NativeRetrievePage},
    {W::SkivorSidelineNav, "InGame", NativeTrue},
    {W::SkivorSeasonStatsService, "RetrieveSeasonStats", NativeUndefined},
    {W::SkivorSalaryYearCap, "RetrieveBaseYear", NativeCalendarYear},
    {W::SkivorSalaryYearCap, "RetrieveCurrentYear", NativeCalendarYear},
    {W::SkivorSalaryYearCap, "GetLabels", NativeGetLabels},
    {W::SkivorRosterSort, "RetrieveCurrentSortYear", NativeCurrentSortYear},
    {W::SkivorRosterPlayerModule, "GetCurrentCalendarYear", NativeZero},
    {W::SkivorFileTypeSelect, "RetrieveFileTypeStrings", NativeFileTypeStrings},
    {W::SkivorBoxScores, "RetrieveTeamInfo", NativeUndefined},
    {W::SkivorBoxScores, "RetrieveStats", NativeUndefined},
    {W::SkivorBoxScores, "LeavingScreen", NativeUndefined},
    {W::SkivorConversationPane, "OnInit", NativeConversationPaneInit},
    {W::SkivorConversationPane, "RetrieveInfo", NativeConversationPaneInfo},
    {W::SkivorConversationPane, "ActionButtonPress", NativeConversationPanePress},
    {W::SkivorConvDirectoryScrollItem, "OnInit", NativeDirectoryItemInit},
    {W::SkivorConvDirectoryScrollItem, "SendButtonInfo", NativeDirectoryItemSend},
    {W::SkivorConvDirectoryScrollItem, "OnPress", NativeDirectoryItemPress},
    {W::SkivorHorizScrollingTitles, "OnInit", NativeScrollingTitlesInit},
};

// Takes all bounds from one base year, so they agree with each other. They are a snapshot: after
// the calendar year changes they stay as they were until the next capture.
void CalendarCaptureBoundsNow()
{
    CalendarBounds& bounds = natives.bounds;
    bounds.baseYear = franchise::CalCalendarYear();
    bounds.preseasonMonday = franchise::CalEventSlot(Milestone::PreseasonMonday, bounds.baseYear);
    bounds.kickoffTuesday = franchise::CalEventSlot(Milestone::KickoffTuesday, bounds.baseYear);
    bounds.lastRegularMonday = franchise::CalEventSlot(Milestone::LastRegularMonday, bounds.baseYear);
    bounds.championshipGame = franchise::CalEventSlot(Milestone::ChampionshipGame, bounds.baseYear);
    const Slot first = franchise::CalEventSlot(Milestone::OffseasonStart, bounds.baseYear);
    const Slot last = franchise::CalEventSlot(Milestone::PostseasonEnd, bounds.baseYear);
    const franchise::DateTime firstDay = franchise::CalSlotToDateTime(first, bounds.baseYear);
    const franchise::DateTime lastDay = franchise::CalSlotToDateTime(last, bounds.baseYear);
    // The shown days are kept as days of the year, without a year of their own. CalendarDayMarker
    // supplies it: the first belongs to the base year and the last to the year after.
    bounds.firstShownDay = franchise::CalDayOfYear(firstDay.month, firstDay.day);
    bounds.lastShownDay = franchise::CalDayOfYear(lastDay.month, lastDay.day);
}

}  // namespace

/// The widgets of the match, of its play calling and of play design, whose controllers wait with the match.
constexpr std::array kMatchWidgetClasses{
    W::SkivorPlayCallClock, W::SkivorPlayCallGroup,   W::SkivorPlayCallMenu, W::SkivorGamePlanMenu,
    W::SkivorScoreboard,    W::SkivorPlayDesignerBox, W::SkivorGrid,         W::SkivorQAIGamedayPopup,
};

// Tries the sources in a fixed order and returns the first handler found. The result is never
// null, because the last step falls back to NoControllerNative, so a name that nobody serves
// answers undefined.
kiv::KivHostFunction WidgetNativeHandler(WidgetClass widgetClass, std::string_view native)
{
    for (const OwnHandler& own : kOwnHandlers)
        if (own.widgetClass == widgetClass && own.native == native)
            return own.handler;
    // Here and in the lookups below, a null function pointer means that the module does not serve
    // this pair, and the search goes on. If two modules served the same pair, the earlier one
    // would win.
    if (const kiv::KivHostFunction office = OfficeWidgetNative(widgetClass, native))
        return office;
    if (const kiv::KivHostFunction slots = FileSlotNative(widgetClass, native))
        return slots;
    if (const kiv::KivHostFunction sheet = SpreadsheetNative(widgetClass, native))
        return sheet;
    if (const kiv::KivHostFunction strategy = StrategyNative(widgetClass, native))
        return strategy;
    if (const kiv::KivHostFunction voice = VoiceControlNative(widgetClass, native))
        return voice;
    if (const kiv::KivHostFunction pause = PauseServiceNative(widgetClass, native))
        return pause;
    if (const kiv::KivHostFunction scoreboard = ScoreboardNative(widgetClass, native))
        return scoreboard;
    if (const kiv::KivHostFunction sideline = SidelineNavNative(widgetClass, native))
        return sideline;
    if (const kiv::KivHostFunction rookie = RookieReportNative(widgetClass, native))
        return rookie;
    if (const kiv::KivHostFunction legend = LegendWidgetNative(widgetClass, native))
        return legend;
    if (const kiv::KivHostFunction status = LegendStatusNative(widgetClass, native))
        return status;
    if (const kiv::KivHostFunction biography = BiographyNative(widgetClass, native))
        return biography;
    if (const kiv::KivHostFunction breakdown = BreakdownNative(widgetClass, native))
        return breakdown;
    if (const kiv::KivHostFunction summary = TeamSummaryNative(widgetClass, native))
        return summary;
    if (const kiv::KivHostFunction input = InputTextNative(widgetClass, native))
        return input;
    if (const kiv::KivHostFunction web = WebPageNative(widgetClass, native))
        return web;
    if (const kiv::KivHostFunction roster = RosterNative(widgetClass, native))
        return roster;
    if (const kiv::KivHostFunction depth = DepthNative(widgetClass, native))
        return depth;
    if (const kiv::KivHostFunction cap = SalaryCapNative(widgetClass, native))
        return cap;
    if (const kiv::KivHostFunction trust = TrustDisplayNative(widgetClass, native))
        return trust;
    if (const kiv::KivHostFunction trade = TradeScreenNative(widgetClass, native))
        return trade;
    if (const kiv::KivHostFunction tutorial = TutorialViewerNative(widgetClass, native))
        return tutorial;
    if (const kiv::KivHostFunction slider = AudioSliderNative(widgetClass, native))
        return slider;
    if (const kiv::KivHostFunction small = SmallWidgetNative(widgetClass, native))
        return small;
    if (const kiv::KivHostFunction toggle = SettingToggleNative(widgetClass, native))
        return toggle;
    if (const kiv::KivHostFunction menu = ToggleMenuNative(widgetClass, native))
        return menu;
    if (const kiv::KivHostFunction teams = TeamSelectNative(widgetClass, native))
        return teams;
    if (const kiv::KivHostFunction grid = PlayGridNative(widgetClass, native))
        return grid;
    if (std::ranges::find(kMatchWidgetClasses, widgetClass) != kMatchWidgetClasses.end())
        return pending::MatchWidgetNative;
    return NoControllerNative;
}

// Prepares the shared state of the classes that need some; the others pass through the default
// case untouched.
void WidgetObjectSetUp(WidgetClass widgetClass)
{
    switch (widgetClass) {
    case W::TradePlayer:
        // make_unique zeroes the array, and the assignment frees an earlier buffer, so a second
        // set-up without a tear-down starts afresh and leaks nothing.
        natives.tradeScratch = std::make_unique<std::array<char, kTradeScratchBytes>>();
        break;
    case W::SkivorEmailBox:
        natives.emailEntries = nullptr;
        natives.emailEntryCount = 0;
        // In the Calendar view mode the selection goes back to the remembered day, so
        // SetEmailBoxViewMode has to be called before the set-up for this to take effect.
        if (natives.viewMode == EmailViewMode::Calendar)
            (void)CalendarResetSelectedSlot();
        CalendarCaptureBounds();
        break;
    case W::SkivorCalendarWeek:
        CalendarCaptureBounds();
        break;
    default:
        break;
    }
}

// Counterpart of WidgetObjectSetUp. The view mode, the inbox pointer and the calendar selection
// are left alone, so they outlast the email box object.
void WidgetObjectTearDown(WidgetClass widgetClass)
{
    switch (widgetClass) {
    case W::SkivorTeamSummary:
        natives.pages.clear();
        break;
    case W::TradePlayer:
        natives.tradeScratch.reset();
        break;
    case W::SkivorEmailBox:
        natives.emailEntries = nullptr;
        natives.emailEntryCount = 0;
        break;
    default:
        break;
    }
}

void SetEmailBoxViewMode(EmailViewMode mode)
{
    natives.viewMode = mode;
}

EmailViewMode EmailBoxViewMode()
{
    return natives.viewMode;
}

// The caller keeps ownership and must pass null before the inbox is destroyed, since the mail
// natives use the stored pointer on later calls.
void SetEmailBoxInbox(franchise::MailInbox* inbox)
{
    natives.inbox = inbox;
}

// Returns a mutable reference to the shared selection, so what a caller writes is seen at once by
// the calendar natives here.
CalendarSelection& CalendarSelectionState()
{
    return natives.calendar;
}

const CalendarBounds& CalendarBoundsState()
{
    return natives.bounds;
}

void CalendarCaptureBounds()
{
    CalendarCaptureBoundsNow();
}

// Restores the remembered day but sets its time to ten in the morning. Converting the slot to a
// date and back drops the time of day: a slot 30 half-hours into a day becomes that day's first
// slot, and adding 20 gives 10:00. The remembered slot itself is not changed.
uint16_t CalendarResetSelectedSlot()
{
    natives.calendar.selected = natives.calendar.remembered;
    const franchise::DateTime day = franchise::CalSlotToDateTime(natives.calendar.selected);
    natives.calendar.selected =
        static_cast<uint16_t>(franchise::CalDateToSlot(day.year, day.month, day.day) + kTenInTheMorning);
    return natives.calendar.selected;
}

namespace {

struct MarkedRange {
    Milestone first;
    Milestone end;
    int32_t marker;
};
// Checked from the top, and the first range that contains the slot decides the marker, so the
// order matters wherever two ranges overlap.
constexpr MarkedRange kMarkedRanges[] = {
    {Milestone::OffseasonStart, Milestone::ResigningStart, 1},
    {Milestone::CombineStart, Milestone::CombineEnd, 3},
    {Milestone::RestrictedStart, Milestone::RestrictedEnd, 2},
    {Milestone::DraftStart, Milestone::DraftEnd, 6},
    {Milestone::FreeAgencyStart, Milestone::FreeAgencyEnd, 5},
    {Milestone::TrainingCampStart, Milestone::TrainingCampEnd, 7},
};
// Kept apart from kNoMarker: -1 says that the day lies outside the calendar's span, 0 that it is a
// shown day with nothing to mark.
constexpr int32_t kOutsideShownDays = -1;
constexpr int32_t kNoMarker = 0;
constexpr int32_t kBeforeKickoff = 8;
constexpr int32_t kRegularSeason = 9;
constexpr int32_t kPostseason = 10;
constexpr int32_t kLastMonth = 12;

}  // namespace

// Gives the marker of the day that lies offset days after the given one. It compares with the
// stored bounds, so CalendarCaptureBounds must have run for the current year.
int32_t CalendarDayMarker(int32_t year, int32_t month, int32_t day, int32_t offset)
{
    int32_t date = day + offset;
    const int32_t monthLength = franchise::CalMonthLength(month);
    // Carries over one month end at most, so day plus offset must not reach past the following
    // month. December 29 with offset 5 gives 34; minus 31 that is 3, and month 13 turns into
    // January of the next year.
    if (date > monthLength) {
        date -= monthLength;
        if (++month > kLastMonth) {
            month = 1;
            ++year;
        }
    }
    const CalendarBounds& bounds = natives.bounds;
    const int32_t dayOfYear = franchise::CalDayOfYear(month, date);
    // The year is part of the test because days of the year start again each January. If the first
    // shown day is 40 and the last 45, day 39 of the base year and day 46 of the next are outside,
    // while day 300 of the base year is inside.
    if (dayOfYear < bounds.firstShownDay && year == bounds.baseYear)
        return kOutsideShownDays;
    if (dayOfYear > bounds.lastShownDay && year == bounds.baseYear + 1)
        return kOutsideShownDays;
    const Slot slot = franchise::CalDateToSlot(year, month, date);
    // The event ranges are tried before the season phases below, so a day in training camp gets
    // the camp's marker even if it also falls before kickoff.
    for (const MarkedRange& range : kMarkedRanges)
        if (franchise::CalSlotInEventRange(slot, range.first, range.end))
            return range.marker;
    // From here each test relies on the ones before it having failed, so the bounds must be
    // compared in calendar order.
    if (slot < bounds.preseasonMonday)
        return kNoMarker;
    if (slot < bounds.kickoffTuesday)
        return kBeforeKickoff;
    // The bound is exclusive: the slot of the last regular Monday itself already falls through to
    // the postseason marker.
    if (slot < bounds.lastRegularMonday)
        return kRegularSeason;
    // Strictly greater, so the slot of the championship game still counts as postseason and the
    // slots after it get no marker.
    if (slot > bounds.championshipGame)
        return kNoMarker;
    return kPostseason;
}

// Takes over the pages and returns to the first one, since the old index might lie beyond the end
// of a shorter list.
void SetTeamSummaryPages(std::vector<SummaryPage> pages)
{
    natives.pages = std::move(pages);
    natives.currentPage = 0;
}

int32_t TeamSummaryPageCount()
{
    return static_cast<int32_t>(natives.pages.size());
}

int32_t TeamSummaryCurrentPage()
{
    return natives.currentPage;
}

std::pair<int32_t, int32_t> TeamSummaryPageLayout()
{
    return natives.pageLayout;
}

bool TradePlayerScratchExists()
{
    return natives.tradeScratch != nullptr;
}

void SetBreakdownMode(bool set)
{
    natives.breakdownMode = set;
}

bool BreakdownModeSet()
{
    return natives.breakdownMode;
}

}  // namespace ui
