// The natives of the widget script objects that need no controller (screen requests, the inbox, the calendar
// selection, fixed answers), the state that three script-object classes keep of their own, and the calendar and
// breakdown operations that the controllers' natives share. Every other widget native serves one instance through
// its controller.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "kiv/values/value.h"
#include "ui/widgets/framework/widget_classes.h"

namespace franchise {
class MailInbox;
}

namespace ui {

/// The handler of a widget native: its own when it needs no controller, else the one that finds the controller.
[[nodiscard]] kiv::KivHostFunction WidgetNativeHandler(WidgetClass widgetClass, std::string_view native);

/// Class-static set-up and clean-up of a widget class's script object, run by its constructor and destructor.
void WidgetObjectSetUp(WidgetClass widgetClass);
void WidgetObjectTearDown(WidgetClass widgetClass);

/// What the email box shows: mail, the calendar, or nothing yet (before any instance was made).
enum class EmailViewMode : int32_t { Email = 0, Calendar = 1, Unset = 2 };
void SetEmailBoxViewMode(EmailViewMode mode);
[[nodiscard]] EmailViewMode EmailBoxViewMode();
/// The inbox that the email box's natives loaded, or null; the box's natives set and clear it.
void SetEmailBoxInbox(franchise::MailInbox* inbox);

/// The calendar selection the calendar screens share: the day they return to and the slot the week view shows.
struct CalendarSelection {
    uint16_t remembered = 0;
    uint16_t selected = 0;
};
[[nodiscard]] CalendarSelection& CalendarSelectionState();
/// The bounds that the email box script object captures when it is made.
struct CalendarBounds {
    int32_t baseYear = 0;
    uint16_t preseasonMonday = 0;
    uint16_t kickoffTuesday = 0;
    uint16_t lastRegularMonday = 0;
    uint16_t championshipGame = 0;
    int32_t firstShownDay = 0;
    int32_t lastShownDay = 0;
};
[[nodiscard]] const CalendarBounds& CalendarBoundsState();
/// Takes the bounds from the season's calendar, as the email box's script object does when it is made.
void CalendarCaptureBounds();

/// The selected slot becomes 10:00 of the remembered day; the new selected slot.
uint16_t CalendarResetSelectedSlot();
/// The marker of a day of the week view (`day + offset`, carried into the next month once): -1 outside the shown
/// days, else a code of the season's ranges and periods.
[[nodiscard]] int32_t CalendarDayMarker(int32_t year, int32_t month, int32_t day, int32_t offset);

/// The team summary's pages: kinds 0 passing, 1 running, 2 front seven, 3 secondary.
struct SummaryPage {
    std::string title;
    int32_t kind = 0;
};
/// Replaces the page table (nothing in the game fills it yet; tests and the summary screen's data may).
void SetTeamSummaryPages(std::vector<SummaryPage> pages);
[[nodiscard]] int32_t TeamSummaryPageCount();
[[nodiscard]] int32_t TeamSummaryCurrentPage();
[[nodiscard]] std::pair<int32_t, int32_t> TeamSummaryPageLayout();
/// Whether the trade screen's scratch buffer exists (it lives with that class's script object).
[[nodiscard]] bool TradePlayerScratchExists();

/// The offensive breakdown's record, as its screen's native fills it. Texts are cut to their field's size.
struct BreakdownLabelled {
    std::string label;
    double value = 0;
};
struct BreakdownGroup {
    std::string label;
    std::array<double, 3> values{};
};
struct BreakdownRecord {
    std::string first, second, third;  ///< section 0's texts
    std::array<int32_t, 3> opening{};  ///< section 0's three numbers
    std::string title;                 ///< section 1
    std::array<BreakdownLabelled, 3> ratios;
    std::string passerName, passerSubtitle;  ///< section 2
    std::array<BreakdownLabelled, 8> passing;
    std::string rusherName, rusherFirst, rusherSecond;  ///< section 3
    std::array<BreakdownGroup, 4> rushing;
    std::string receiverName, receiverFirst, receiverSecond, receiverThird;  ///< section 4
    std::array<BreakdownGroup, 4> receiving;
    std::string lineName;  ///< section 5
    std::array<BreakdownLabelled, 7> line;
    std::string kickingName;  ///< section 6
    std::array<BreakdownLabelled, 2> kicking;
    std::string returnsName;  ///< section 7
    std::array<BreakdownLabelled, 3> returns;
};
/// The flag that the breakdown's screen native sets: a set flag leaves out the rushing and receiving third group
/// and reorders the line section.
void SetBreakdownMode(bool set);
[[nodiscard]] bool BreakdownModeSet();
/// One row of a section (0..7), fields joined by "|"; numbers read "N/A" without values. Cut to `limit - 1`
/// characters; empty for a section outside 0..7.
[[nodiscard]] std::string FormatBreakdownSection(int32_t section, const BreakdownRecord& record, bool hasValues,
                                                 size_t limit = 512);

}  // namespace ui
