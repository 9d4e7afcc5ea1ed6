// The franchise calendar. Time is a slot: half-hours since the franchise year began, on a Monday in mid-February.
// Slots wrap at 16 bits, every year has 365 days, and days of the year count from 0 unless a name says otherwise.
// Nothing is stored here but the clock source: years and phases are read from the franchise on every call.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <cstdint>
#include <optional>
#include <string>

namespace franchise {

using Slot = uint16_t;

inline constexpr Slot kNoSlot = 0xFFFF;
inline constexpr int32_t kMinutesPerSlot = 30;
inline constexpr int32_t kSlotsPerHour = 2;
inline constexpr int32_t kSlotsPerDay = 48;
inline constexpr int32_t kDaysPerWeek = 7;
inline constexpr int32_t kSlotsPerWeek = kDaysPerWeek * kSlotsPerDay;
inline constexpr int32_t kDaysPerYear = 365;
inline constexpr int32_t kFirstSeasonYear = 2005;  ///< the year of season index 0
inline constexpr int32_t kUnknownSeason = 63;
/// The years that the calendar dates: every year that a season index (a signed byte) can name, and the year on either
/// side of it. Its year and day arithmetic holds for these only; a year from outside the game's own reckoning, as a
/// movie's argument, is checked against them before any date is worked out from it.
inline constexpr int32_t kFirstDatedYear = kFirstSeasonYear + INT8_MIN - 1;
inline constexpr int32_t kLastDatedYear = kFirstSeasonYear + INT8_MAX + 1;

enum class Weekday : int32_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// Months are numbered from 1.
enum Month : int32_t {
    kJanuary = 1,
    kFebruary,
    kMarch,
    kApril,
    kMay,
    kJune,
    kJuly,
    kAugust,
    kSeptember,
    kOctober,
    kNovember,
    kDecember,
};

struct SlotParts {
    int32_t week;
    int32_t day;  ///< 0 is Monday
    int32_t hour;
    int32_t minute;
};

struct MonthDay {
    int32_t month;
    int32_t day;
};

struct YearDay {
    int32_t year;
    int32_t dayOfYear;
};

struct DateTime {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
};

struct SeasonWeek {
    WeekType type;
    int32_t number;
};

// Slot arithmetic.

[[nodiscard]] constexpr Slot CalMinutesToSlots(int32_t minutes)
{
    return static_cast<Slot>(minutes / kMinutesPerSlot);
}

/// Packs a week, a day of that week (0 is Monday) and a time into a slot.
[[nodiscard]] constexpr Slot CalDateParts(int32_t week, int32_t day, int32_t hour, int32_t minute)
{
    return static_cast<Slot>(week * kSlotsPerWeek + day * kSlotsPerDay + hour * kSlotsPerHour +
                             CalMinutesToSlots(minute));
}

[[nodiscard]] constexpr SlotParts CalSlotParts(Slot slot)
{
    return {slot / kSlotsPerWeek, slot % kSlotsPerWeek / kSlotsPerDay, slot % kSlotsPerDay / kSlotsPerHour,
            slot % kSlotsPerHour * kMinutesPerSlot};
}

[[nodiscard]] constexpr bool CalSlotInRange(Slot slot, Slot first, Slot end)
{
    return first <= slot && slot < end;
}

[[nodiscard]] constexpr Slot CalDayStart(Slot slot)
{
    return static_cast<Slot>(slot - slot % kSlotsPerDay);
}

/// The midnights between two slots, given in either order.
[[nodiscard]] constexpr int32_t CalDaysBetween(Slot a, Slot b)
{
    const int32_t days = a / kSlotsPerDay - b / kSlotsPerDay;
    return days < 0 ? -days : days;
}

[[nodiscard]] constexpr Weekday CalWeekdayOfSlot(Slot slot)
{
    return static_cast<Weekday>((CalSlotParts(slot).day + 1) % kDaysPerWeek);
}

// The clock.

/// Registers who knows the current slot; with none, it is always slot 0.
void CalSetClockSource(Slot (*source)());
[[nodiscard]] Slot CalNow();
[[nodiscard]] Slot CalTodayStart();
[[nodiscard]] Weekday CalTodayWeekday();

// The season and its year.

/// SEAI.SEYR; kUnknownSeason when it cannot be read.
[[nodiscard]] int32_t CalSeasonIndex();
DbResult CalSeasonWeek(SeasonWeek& week);
/// Without a readable season, the type is Unknown and the number is the clock's week.
[[nodiscard]] SeasonWeek CalSeasonWeekOrClock();
/// The year in which the running season kicked off, or will.
[[nodiscard]] int32_t CalSeasonBaseYear();
/// The index of the season that was completed last.
[[nodiscard]] int32_t CalLastSeasonIndex();
[[nodiscard]] bool CalIsFirstSeason();
/// The year in which this franchise year began: the base year, plus one in the off-season phases.
[[nodiscard]] int32_t CalCalendarYear();
/// True in the franchise year that follows the first season.
[[nodiscard]] bool CalYearIs2006();
/// The year of today's date, which is past the calendar year in a January play-off week.
[[nodiscard]] int32_t CalCurrentDate();

// Dates.

/// Whether the date is one of the calendar's: a dated year, a month from 1 to 12 and a day of that month.
[[nodiscard]] bool CalDateExists(int32_t year, int32_t month, int32_t day);
[[nodiscard]] Weekday CalWeekdayOfDate(int32_t year, int32_t month, int32_t day);
/// 0 for a month that does not exist.
[[nodiscard]] int32_t CalMonthLength(int32_t month);
[[nodiscard]] int32_t CalDayOfYear(int32_t month, int32_t day);
[[nodiscard]] MonthDay CalDayOfYearToMonthDay(int32_t dayOfYear);
/// The day of the year of the first such weekday in that week of the month (from 1) or later, if the month has one.
[[nodiscard]] std::optional<int32_t> CalNthWeekdayInMonth(int32_t year, int32_t month, int32_t week, Weekday weekday);
/// The same day counted from 1; the search runs on past the month's end.
[[nodiscard]] int32_t CalFindWeekdayInMonth(int32_t year, int32_t month, int32_t week, Weekday weekday);
/// The Thursday from which regular-season games are dated.
[[nodiscard]] int32_t CalKickoffDay(int32_t year = CalCalendarYear());
/// The Thursday from which preseason games are dated.
[[nodiscard]] int32_t CalPreseasonDay(int32_t year = CalCalendarYear());
/// The day of slot 0.
[[nodiscard]] int32_t CalYearStartDay(int32_t year);
/// The Sunday of the championship game that precedes the franchise year.
[[nodiscard]] int32_t CalYearStartDayMinus8(int32_t year);

// Between slots and dates.

/// The day's midnight. Days up to and including the year's start day count in the franchise year before.
[[nodiscard]] Slot CalDayToSlot(int32_t year, int32_t dayOfYear);
/// The date's midnight. A date outside the calendar year, or before its start day, counts in the franchise year before.
[[nodiscard]] Slot CalDateToSlot(int32_t year, int32_t month, int32_t day);
[[nodiscard]] Slot CalDateTimeToSlot(const DateTime& when);
/// CalDayToSlot in the year of today's date.
[[nodiscard]] Slot CalDayOfYearToSlotNow(int32_t dayOfYear);
[[nodiscard]] YearDay CalSlotToDayOfYear(Slot slot, int32_t year = CalCalendarYear());
[[nodiscard]] DateTime CalSlotToDateTime(Slot slot, int32_t year = CalCalendarYear());

// Texts.

enum class ClockStyle { Plain, AmPm };

struct DateTimeText {
    std::string date;  ///< "THU 09/08/05"
    std::string time;  ///< " 8:00PM"
};

/// The moment when `fraction` (0 to 1) of something that starts at `slot` and lasts `duration` slots has passed.
[[nodiscard]] DateTimeText CalFormatDateTime(Slot slot, int32_t duration, float fraction, ClockStyle style);
[[nodiscard]] DateTimeText CalFormatSlot(Slot slot, ClockStyle style);
/// "09/08/05"
[[nodiscard]] std::string CalFormatShortDate(Slot slot, int32_t year = CalCalendarYear());

}  // namespace franchise
