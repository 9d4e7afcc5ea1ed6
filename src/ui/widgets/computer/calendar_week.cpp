/*
 * Answers the calendar natives of three widgets, mostly by describing one week as a flat array of
 * 27 values. A request is first reduced to the week's first day by the week arithmetic at the end;
 * then the seven days from there are classified and flattened for the movie. The handlers share
 * two slots in CalendarSelectionState: `remembered`, the day the week strip stands on, and
 * `selected`, the cursor from which the e-mail box also builds its task list. A handler that
 * refuses its arguments returns undefined before it changes either slot.
 */
#include "ui/widgets/computer/calendar_week.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/text_format.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/weeks.h"
#include "tdb/query.h"
#include "ui/screens/screen_flows.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_natives.h"

namespace ui {

namespace {

using franchise::Milestone;
using franchise::Slot;
using namespace tdb::literals;
using W = WidgetClass;

constexpr int32_t kDaysInWeek = 7;
constexpr int32_t kMostWeeks = 6;
constexpr int32_t kLastMonth = 12;
// A slot is half an hour, so a day holds 48 of them and a day's slots run from its start up to,
// but not including, start + 48.
constexpr Slot kSlotsPerDay = 48;
// As a day offset this means "go to today" and is no distance; EmailWeekInfo tests for it before
// it applies the limit on moves.
constexpr int32_t kToday = 999;
constexpr int32_t kResultFields = 27;
// This and kOtherMonth are put in the same array entries as the values of CalendarDayMarker, so
// the movie can tell them apart only by number.
constexpr int32_t kOutsideYear = 4;
constexpr int32_t kOtherMonth = -1;
constexpr size_t kResultLimit = 11;
constexpr int32_t kCalendarView = 0;
constexpr int32_t kWeekScreen = 27;

/// The e-mail cursor moves no further than the franchise year is long: a longer move would wrap the slot round and
/// could land inside the year again.
constexpr int32_t kMostDaysMoved = franchise::kDaysPerYear;

// The numbers go to the movie as they stand, so they can't be renumbered here alone. A day has one
// state; FillDays decides which wins when several apply.
enum DayState : int32_t { kNothing = 0, kDraftDays = 1, kGameDay = 2, kTodayState = 3, kCombineDays = 4 };

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

/// Argument `index` of the calendar native as a whole number; none, with the fault reported, when it is missing or
/// not one.
std::optional<int32_t> WholeParam(std::string_view native, int32_t index)
{
    int32_t value = 0;
    if (IntegerParam(index, value))
        return value;
    std::fprintf(stderr, "The calendar's %.*s has no whole number for its argument %d; it does nothing.\n",
                 static_cast<int>(native.size()), native.data(), index);
    return std::nullopt;
}

/// The date, when it is one of the calendar's; none, with the fault reported, when it is not.
std::optional<CalendarDate> ExistingDate(std::string_view native, const CalendarDate& date)
{
    if (franchise::CalDateExists(date.year, date.month, date.day))
        return date;
    std::fprintf(stderr,
                 "The calendar's %.*s was handed month %d, day %d of year %d, which it does not date; it does "
                 "nothing.\n",
                 static_cast<int>(native.size()), native.data(), date.month, date.day, date.year);
    return std::nullopt;
}

int32_t Weekday(int32_t year, int32_t month, int32_t day)
{
    return static_cast<int32_t>(franchise::CalWeekdayOfDate(year, month, day));
}

// Steps over month and year ends, so that a week can be walked from any first day: day 31 of month
// 12 becomes day 1 of month 1 in the next year.
CalendarDate Next(CalendarDate date)
{
    if (++date.day > franchise::CalMonthLength(date.month)) {
        date.day = 1;
        if (++date.month > kLastMonth) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

// The day is left at 0, which is no date: callers take only the year and month from the result and
// work out the day themselves.
CalendarDate PreviousMonth(int32_t year, int32_t month)
{
    return month == 1 ? CalendarDate{year - 1, kLastMonth, 0} : CalendarDate{year, month - 1, 0};
}

CalendarDate NextMonth(int32_t year, int32_t month)
{
    return month == kLastMonth ? CalendarDate{year + 1, 1, 0} : CalendarDate{year, month + 1, 0};
}

// Returned by reference because the handlers assign through it. WeekInit reads it back when it is
// given no date, so whatever was stored last decides which month is shown.
Slot& SharedDay()
{
    return CalendarSelectionState().remembered;
}

// The same field that the e-mail box reads as its cursor: moving it here also moves the day whose
// tasks that box lists.
Slot& EmailCursor()
{
    return CalendarSelectionState().selected;
}

Slot DaySlot(const CalendarDate& date)
{
    return franchise::CalDateToSlot(date.year, date.month, date.day);
}

// The slot alone doesn't tell the year; the base year of the calendar's bounds supplies it.
CalendarDate DateOf(Slot slot)
{
    const franchise::DateTime when = franchise::CalSlotToDateTime(slot, CalendarBoundsState().baseYear);
    return {when.year, when.month, when.day};
}

// The franchise year runs over two calendar years: it begins at firstShownDay of the base year and
// ends with lastShownDay of the year after. Both edge days count as inside.
bool OutsideFranchiseYear(const CalendarDate& date)
{
    const CalendarBounds& bounds = CalendarBoundsState();
    const int32_t dayOfYear = franchise::CalDayOfYear(date.month, date.day);
    return (date.year == bounds.baseYear && dayOfYear < bounds.firstShownDay) ||
           (date.year == bounds.baseYear + 1 && dayOfYear > bounds.lastShownDay);
}

// Moves a date beyond either edge to the edge day itself and keeps its year; all other dates come
// back unchanged.
CalendarDate ClampIntoFranchiseYear(CalendarDate date)
{
    const CalendarBounds& bounds = CalendarBoundsState();
    const int32_t dayOfYear = franchise::CalDayOfYear(date.month, date.day);
    franchise::MonthDay moved{};
    if (date.year == bounds.baseYear && dayOfYear < bounds.firstShownDay)
        moved = franchise::CalDayOfYearToMonthDay(bounds.firstShownDay);
    else if (date.year == bounds.baseYear + 1 && dayOfYear > bounds.lastShownDay)
        moved = franchise::CalDayOfYearToMonthDay(bounds.lastShownDay);
    else
        return date;
    return {date.year, moved.month, moved.day};
}

bool InRange(Slot slot, Milestone first, Milestone end)
{
    return franchise::CalSlotInEventRange(slot, first, end);
}

/// A play-off game is shown only once its week has come.
bool GameCounts(const franchise::PeerTaskRow& game)
{
    constexpr int32_t kFirstPlayoff = 50;
    constexpr int32_t kLastPlayoff = 125;
    constexpr int32_t kSeasonOver = 175;
    constexpr int32_t kLastOverType = 210;
    const int32_t type = static_cast<int32_t>(game.weekType);
    if (type < kFirstPlayoff || type > kLastPlayoff)
        return true;
    int32_t current = 0;
    if (tdb::DbExec("select SEWT into ? from SEAI"_q, &current) != tdb::DbResult::Ok)
        return false;
    // For a game of week type 75, a current type of 50 hides it and 75 or 100 shows it; 175 to 210
    // hides it again. When the current type can't be read, the game is hidden too.
    return current >= type && !(current >= kSeasonOver && current <= kLastOverType);
}

std::string GameResult(const franchise::PeerTaskRow& game)
{
    // A game that starts now or later has no score to show, so the text stays empty until the
    // clock has passed its first slot.
    if (game.slot >= franchise::Season().CurrentSlot())
        return {};
    int32_t home = 0;
    int32_t away = 0;
    // The year's copy holds every stage's results; SCHD holds only the running stage's, whose weeks are numbered
    // from 0 again, so a preseason day would find a regular-season game there.
    if (tdb::DbExec("select GHSC into ?, GASC into ? from SCCO where SEWN = ? and SGNM = ? and SEWT = ?"_q, &home,
                    &away, game.week, game.game, game.weekType) != tdb::DbResult::Ok)
        return {};
    std::string text = franchise::FormatText("%d - %d", home, away);
    if (text.size() > kResultLimit)
        text.resize(kResultLimit);
    return text;
}

// Three parallel arrays with one index, 0 being the first day of the week. They start as zeros and
// empty strings, which is what a skipped day keeps.
struct WeekDays {
    std::array<int32_t, kDaysInWeek> kinds{};
    std::array<int32_t, kDaysInWeek> states{};
    std::array<std::string, kDaysInWeek> results;
};

// The order matters: a day that is outside the franchise year and also in another month is
// reported as outside the year.
int32_t DayKind(const CalendarDate& date, int32_t shownMonth)
{
    if (OutsideFranchiseYear(date))
        return kOutsideYear;
    if (date.month != shownMonth)
        return kOtherMonth;
    return CalendarDayMarker(date.year, date.month, date.day, 0);
}

// Later tests override earlier ones: combine over draft, a game over both, and today over
// everything. A game played today therefore leaves the state at kTodayState but still fills in its
// result.
WeekDays FillDays(CalendarDate date, int32_t shownMonth)
{
    WeekDays days;
    const Slot now = franchise::Season().CurrentSlot();
    const franchise::TeamId team = franchise::FranUserTeamId();
    for (int32_t i = 0; i < kDaysInWeek; ++i, date = Next(date)) {
        const size_t at = static_cast<size_t>(i);
        days.kinds[at] = DayKind(date, shownMonth);
        // A day before the franchise year has a slot at the other end of it, so going on would
        // give it the phase and game of an unrelated day.
        if (days.kinds[at] == kOutsideYear)
            continue;
        const Slot start = DaySlot(date);
        int32_t state = kNothing;
        if (InRange(start, Milestone::DraftStart, Milestone::DraftEnd))
            state = kDraftDays;
        if (InRange(start, Milestone::CombineStart, Milestone::CombineEnd))
            state = kCombineDays;
        const bool today = now >= start && now < start + kSlotsPerDay;
        if (today)
            state = kTodayState;
        const std::optional<franchise::PeerTaskRow> game = franchise::Season().PeerTaskAtOrAfter(start, team);
        // The search may return a game of a later day, so the game is taken only when it starts
        // within this day's 48 slots.
        if (game && game->slot < start + kSlotsPerDay && GameCounts(*game)) {
            if (!today)
                state = kGameDay;
            days.results[at] = GameResult(*game);
        }
        days.states[at] = state;
    }
    return days;
}

// The movie reads the values by position: 0 month, 1 week, 2 month length, 3 first day, 4 focused
// day, 5 year, then kinds at 6 to 12, states at 13 to 19 and results at 20 to 26. Month, length
// and year are those of the week's first day, which may lie in the month before the one shown.
kiv::KivValue* WeekArray(const CalendarDate& first, int32_t shownMonth, int32_t focusedDay, const WeekDays& days)
{
    std::vector<kiv::KivValue*> items;
    items.reserve(kResultFields);
    items.push_back(kiv::KivNewInteger(first.month));
    items.push_back(kiv::KivNewInteger(CalendarWeekOfDate(first)));
    items.push_back(kiv::KivNewInteger(franchise::CalMonthLength(first.month)));
    items.push_back(kiv::KivNewInteger(first.day));
    items.push_back(kiv::KivNewInteger(focusedDay));
    items.push_back(kiv::KivNewInteger(first.year));
    for (int32_t kind : days.kinds)
        items.push_back(kiv::KivNewInteger(kind));
    for (int32_t state : days.states)
        items.push_back(kiv::KivNewInteger(state));
    for (const std::string& result : days.results)
        items.push_back(kiv::KivNewString(result));
    (void)shownMonth;
    return kiv::KivNewArray(items);
}

/// The day of month of the slot when it falls within the seven days from `first`, else -1.
int32_t FocusedDay(const CalendarDate& first, Slot slot)
{
    // Dates, not slots: the days before the franchise year's first have slots at the other end of the year.
    const CalendarDate target = DateOf(slot);
    CalendarDate date = first;
    for (int32_t i = 0; i < kDaysInWeek; ++i, date = Next(date))
        if (date == target)
            return target.day;
    return -1;
}

/// The first day of the week that holds the date.
CalendarDate WeekHolding(const CalendarDate& date)
{
    return CalendarWeekStart(date.year, date.month, CalendarWeekOfDate(date));
}

// Takes day, week, month and year as arguments 1 to 4. All four must be whole numbers, even those
// that the chosen branch ignores. With day 0 and week 3, say, it shows the third week of the
// shared day's month, and the month and year passed in play no part.
kiv::KivValue* WeekInit(kiv::KivValue*, int32_t)
{
    constexpr std::string_view kNative = "OnInit";
    std::array<int32_t, 4> values{};
    for (int32_t i = 0; i < 4; ++i) {
        const std::optional<int32_t> value = WholeParam(kNative, i + 1);
        if (!value)
            return Undefined();
        values[static_cast<size_t>(i)] = *value;
    }
    const auto [day, week, month, year] = values;
    CalendarDate first;
    int32_t shownMonth = month;
    // A date asks for the week that holds it; without one, the week is counted in the month of the shared day.
    if (day > 0 && month > 0 && year > 0) {
        const std::optional<CalendarDate> asked = ExistingDate(kNative, {year, month, day});
        if (!asked)
            return Undefined();
        const CalendarDate date = ClampIntoFranchiseYear(*asked);
        // Stored before the array is built, since FocusedDay compares the week with the shared
        // day. The other branch leaves the shared day alone, so paging to a week without it gives
        // a focused day of -1.
        SharedDay() = DaySlot(date);
        first = WeekHolding(date);
        shownMonth = date.month;
    } else {
        const CalendarDate shared = DateOf(SharedDay());
        first = CalendarWeekStart(shared.year, shared.month, week);
        shownMonth = shared.month;
    }
    return WeekArray(first, shownMonth, FocusedDay(first, SharedDay()), FillDays(first, shownMonth));
}

// Returns nothing to draw; today's week appears with the next OnInit that names no date.
kiv::KivValue* WeekReset(kiv::KivValue*, int32_t)
{
    SharedDay() = franchise::Season().CurrentSlot();
    return Undefined();
}

// Moves the e-mail cursor by whole days, which keeps its time of day, and describes the week it
// lands in. Only the jump to today also sets the shared day.
kiv::KivValue* EmailWeekInfo(kiv::KivValue*, int32_t)
{
    constexpr std::string_view kNative = "GetCalendarWeekInfo";
    const std::optional<int32_t> asked = WholeParam(kNative, 1);
    if (!asked)
        return Undefined();
    const int32_t offset = *asked;
    if (offset != kToday && (offset < -kMostDaysMoved || offset > kMostDaysMoved)) {
        std::fprintf(stderr,
                     "The calendar's %.*s was asked to move %d days, past the franchise year; it does nothing.\n",
                     static_cast<int>(kNative.size()), kNative.data(), offset);
        return Undefined();
    }
    if (offset == kToday) {
        SharedDay() = franchise::Season().CurrentSlot();
        EmailCursor() = SharedDay();
    } else {
        // An offset of 7 adds 336 slots. From slot 20 an offset of -1 gives -28, which wraps to a
        // large slot and fails the limit; the cursor then stays put and its present week is
        // returned.
        const Slot moved = static_cast<Slot>(EmailCursor() + offset * kSlotsPerDay);
        const Slot limit = static_cast<Slot>(franchise::CalEventSlot(Milestone::PostseasonEnd) + kSlotsPerDay);
        // A move before slot 0 wraps past the end, so one test refuses both.
        if (moved < limit)
            EmailCursor() = moved;
    }
    const CalendarDate cursor = DateOf(EmailCursor());
    const CalendarDate first = WeekHolding(cursor);
    WeekDays days;
    CalendarDate date = first;
    for (int32_t i = 0; i < kDaysInWeek; ++i, date = Next(date))
        days.kinds[static_cast<size_t>(i)] = CalendarDayMarker(date.year, date.month, date.day, 0);
    std::vector<kiv::KivValue*> items;
    // Unlike in WeekArray, the month here is the cursor's, while the week, length, first day and
    // year are still those of the week's first day. The two differ when the week begins in the
    // month before.
    items.push_back(kiv::KivNewInteger(cursor.month));
    items.push_back(kiv::KivNewInteger(CalendarWeekOfDate(first)));
    items.push_back(kiv::KivNewInteger(franchise::CalMonthLength(first.month)));
    items.push_back(kiv::KivNewInteger(first.day));
    items.push_back(kiv::KivNewInteger(cursor.day));
    items.push_back(kiv::KivNewInteger(first.year));
    for (int32_t kind : days.kinds)
        items.push_back(kiv::KivNewInteger(kind));
    // States and results are filled with blanks so that the array keeps its 27 positions.
    for (int32_t i = 0; i < kDaysInWeek; ++i)
        items.push_back(kiv::KivNewInteger(kNothing));
    for (int32_t i = 0; i < kDaysInWeek; ++i)
        items.push_back(kiv::KivNewString(""));
    return kiv::KivNewArray(items);
}

// Sets the shared day before the switch, so that a week opened there without a date starts from
// today.
kiv::KivValue* FlyUpCalendar(kiv::KivValue*, int32_t)
{
    SharedDay() = franchise::Season().CurrentSlot();
    (void)OfficeSwitchView(kCalendarView, kWeekScreen);
    return Undefined();
}

struct WeekNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Looked up by widget class and name together, so another widget's native of the same name isn't
// caught here.
constexpr WeekNative kWeekNatives[] = {
    {W::SkivorCalendarWeek, "OnInit", WeekInit},
    {W::SkivorCalendarWeek, "OnReset", WeekReset},
    {W::SkivorEmailBox, "GetCalendarWeekInfo", EmailWeekInfo},
    {W::SkivorQAIOfficeFlyUp, "OnAPush", FlyUpCalendar},
};

}  // namespace

CalendarDate CalendarWeekStart(int32_t year, int32_t month, int32_t week)
{
    const int32_t firstWeekday = Weekday(year, month, 1);
    const int32_t length = franchise::CalMonthLength(month);
    // A month spans at most six week rows; a week number from a movie past them names no further days.
    constexpr int32_t kMostWeekRows = 6;
    // Weeks 0 and 7 still reach one row past either end. Within these limits the start never lies
    // further off than the neighbouring month, the only one the branches below can step to.
    week = std::clamp(week, 0, kMostWeekRows + 1);
    // The day on which the row would start if the month began on weekday 0: 1, 8, 15 and so on.
    // Taking off the first weekday gives the real start: for a month beginning on weekday 3, week
    // 1 starts at -2, which in a preceding month of 31 days is the 29th.
    const int32_t h = kDaysInWeek * week - (kDaysInWeek - 1);
    const int32_t start = h - firstWeekday;
    const int32_t lastWeekRest = (kDaysInWeek - 1) - Weekday(year, month, length);
    // h past the month's end isn't enough, as the shift by the first weekday can bring the row
    // back in: with 31 days from weekday 5, week 6 has h 36 but starts on the 31st. With 30 days
    // from weekday 3 it starts at 33, the 3rd of the next month.
    if (h > length && lastWeekRest < h - length) {
        const CalendarDate next = NextMonth(year, month);
        return {next.year, next.month, start - length};
    }
    if (start < 1) {
        const CalendarDate previous = PreviousMonth(year, month);
        return {previous.year, previous.month, start + franchise::CalMonthLength(previous.month)};
    }
    return {year, month, start};
}

int32_t CalendarWeekOfDate(const CalendarDate& date)
{
    // The last day of the first row. A month beginning on weekday 3 has its first row end on the
    // 4th, so the 5th to the 11th are week 2.
    const int32_t firstEnd = kDaysInWeek - Weekday(date.year, date.month, 1);
    for (int32_t week = 1; week <= kMostWeeks; ++week)
        if (date.day <= firstEnd + kDaysInWeek * (week - 1))
            return week;
    return 0;
}

std::optional<CalendarDate> CalendarDateParams(std::string_view native, int32_t yearAt, int32_t monthAt, int32_t dayAt)
{
    const std::optional<int32_t> year = WholeParam(native, yearAt);
    // Each argument is read only if the one before it was good, so at most one fault is reported
    // for a call.
    const std::optional<int32_t> month = year ? WholeParam(native, monthAt) : std::nullopt;
    const std::optional<int32_t> day = month ? WholeParam(native, dayAt) : std::nullopt;
    if (!day)
        return std::nullopt;
    return ExistingDate(native, {*year, *month, *day});
}

kiv::KivHostFunction CalendarWeekNative(WidgetClass widgetClass, std::string_view native)
{
    for (const WeekNative& row : kWeekNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
