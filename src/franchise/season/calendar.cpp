/*
 * Converts between slots, days of the year, calendar dates and display text. A slot counts from
 * the first day of a franchise year, and that day is derived from the kickoff of the September
 * before, so most conversions go back to CalKickoffDay. Days of the year are counted from 0, and
 * years have 365 days with no leap day; the weekday arithmetic relies on both. The current time
 * comes from a clock function installed at run time, while the season and week are read from SEAI.
 */
#include "franchise/season/calendar.h"

#include "core/real24.h"
#include "franchise/season/phases.h"

#include <array>
#include <cstdio>
#include <numeric>

namespace franchise {
namespace {

constexpr int32_t kMonthsPerYear = 12;
constexpr std::array<int32_t, kMonthsPerYear> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Its 1 January is a Sunday. Every other year begins one weekday after the year before it.
constexpr int32_t kWeekdayBaseYear = 2006;

/// Games begin on the Thursday of a month's second week.
constexpr int32_t kOpeningWeek = 2;

/// From the kickoff Thursday to the Monday on which the next franchise year begins.
constexpr int32_t kDaysFromKickoffToYearStart = 158;
constexpr int32_t kDaysFromChampionshipToYearStart = 8;

constexpr int32_t kHoursOnTheDial = 12;
constexpr int32_t kCentury = 100;
constexpr std::array<const char*, kDaysPerWeek> kWeekdayNames = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// While this is null, CalNow answers slot 0, the start of the franchise year.
Slot (*clockSource)() = nullptr;

/// The day of the month, which may lie past its end. A new week begins after every Sunday but one on the 1st.
int32_t FindWeekday(int32_t year, int32_t month, int32_t week, Weekday weekday)
{
    // September 2006 begins on a Friday, so week 2 starts on Monday the 4th and its Thursday is
    // the 7th. September 2008 begins here on a Sunday, which doesn't end week 1: Thursday the 5th
    // is still in it, and week 2 gives the 12th.
    int32_t currentWeek = 1;
    for (int32_t day = 1;; ++day) {
        const Weekday current = CalWeekdayOfDate(year, month, day);
        // Testing for "at least" the week lets the search end when week 1 lacks the weekday; the
        // first one after it is taken.
        if (current == weekday && currentWeek >= week)
            return day;
        if (current == Weekday::Sunday && day > 1)
            ++currentWeek;
    }
}

Slot SlotOfDay(int32_t year, int32_t dayOfYear, bool inOwnFranchiseYear)
{
    // A day before its year's start belongs to the franchise year begun the year before, so that
    // start is moved back by 365. For day 10 of 2007, the 2006 start is 43, and 10 - (43 - 365) =
    // 332 days.
    const int32_t start = inOwnFranchiseYear ? CalYearStartDay(year) : CalYearStartDay(year - 1) - kDaysPerYear;
    return static_cast<Slot>((dayOfYear - start) * kSlotsPerDay);
}

std::string ShortDate(const DateTime& date)
{
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%02d/%02d/%02d", date.month, date.day, date.year % kCentury);
    return text.data();
}

}  // namespace

void CalSetClockSource(Slot (*source)())
{
    clockSource = source;
}

Slot CalNow()
{
    return clockSource ? clockSource() : 0;
}

Slot CalTodayStart()
{
    return CalDayStart(CalNow());
}

Weekday CalTodayWeekday()
{
    return CalWeekdayOfSlot(CalNow());
}

int32_t CalSeasonIndex()
{
    return DbValueOr(kUnknownSeason, "select SEYR from SEAI"_q);
}

DbResult CalSeasonWeek(SeasonWeek& week)
{
    return DbExec("select SEWT into ?, SEWN into ? from SEAI"_q, &week.type, &week.number);
}

SeasonWeek CalSeasonWeekOrClock()
{
    SeasonWeek week{};
    // A failed read discards whatever reached week and takes the week number from the clock, with
    // the type marked Unknown.
    return CalSeasonWeek(week) == DbResult::Ok ? week : SeasonWeek{WeekType::Unknown, CalSlotParts(CalNow()).week};
}

int32_t CalSeasonBaseYear()
{
    return kFirstSeasonYear + CalSeasonIndex();
}

int32_t CalLastSeasonIndex()
{
    const Phase phase = CurrentPhase();
    // Relies on the order of the Phase values. From Offseason to LateSigning the current season
    // counts as the last one; in other phases it is the one before, which gives -1 during season
    // 0.
    return CalSeasonIndex() - (phase >= Phase::Offseason && phase <= Phase::LateSigning ? 0 : 1);
}

bool CalIsFirstSeason()
{
    return CalSeasonIndex() == 0;
}

int32_t CalCalendarYear()
{
    return CalSeasonBaseYear() + (IsOffseasonPhase(CurrentPhase()) ? 1 : 0);
}

// True in the offseason phases of season 0 and in the other phases of season 1.
bool CalYearIs2006()
{
    return CalCalendarYear() == kFirstSeasonYear + 1;
}

// Returns just the year of the current slot, not a full date.
int32_t CalCurrentDate()
{
    return CalSlotToDayOfYear(CalNow()).year;
}

bool CalDateExists(int32_t year, int32_t month, int32_t day)
{
    // Month needs no check of its own: CalMonthLength gives 0 for a bad one, and no day fits that.
    // 29 February is refused as well.
    return year >= kFirstDatedYear && year <= kLastDatedYear && day >= 1 && day <= CalMonthLength(month);
}

Weekday CalWeekdayOfDate(int32_t year, int32_t month, int32_t day)
{
    // 365 is 52 weeks and a day, so each year shifts the weekday by one. The remainder is negative
    // for dates before 2006, and the next line brings it back into 0..6: 1 January 2005 gives -1,
    // then 6, a Saturday.
    const int32_t shift = (CalDayOfYear(month, day) + year - kWeekdayBaseYear) % kDaysPerWeek;
    return static_cast<Weekday>((shift + kDaysPerWeek) % kDaysPerWeek);
}

int32_t CalMonthLength(int32_t month)
{
    return month >= kJanuary && month <= kDecember ? kMonthLengths[static_cast<size_t>(month - 1)] : 0;
}

// Counts from 0, so 7 September is 243 + 6 = 249. The day isn't checked and may run past the
// month's end, which FindWeekday depends on.
int32_t CalDayOfYear(int32_t month, int32_t day)
{
    const int32_t monthsBefore = std::clamp(month - 1, 0, kMonthsPerYear);
    return std::accumulate(kMonthLengths.begin(), kMonthLengths.begin() + monthsBefore, day - 1);
}

MonthDay CalDayOfYearToMonthDay(int32_t dayOfYear)
{
    // The loop takes off whole months: day 42 starts as 43 January and, less 31, becomes 12
    // February.
    MonthDay date{kJanuary, dayOfYear % kDaysPerYear + 1};
    while (date.day > CalMonthLength(date.month))
        date.day -= CalMonthLength(date.month++);
    return date;
}

std::optional<int32_t> CalNthWeekdayInMonth(int32_t year, int32_t month, int32_t week, Weekday weekday)
{
    const int32_t day = FindWeekday(year, month, week, weekday);
    // FindWeekday may run past the month, and that is where "no such weekday" shows.
    return day <= CalMonthLength(month) ? std::optional(CalDayOfYear(month, day)) : std::nullopt;
}

// Unlike CalNthWeekdayInMonth, this counts from 1 and doesn't reject a day beyond the month.
// Callers that need a day from 0 take 1 off.
int32_t CalFindWeekdayInMonth(int32_t year, int32_t month, int32_t week, Weekday weekday)
{
    return CalDayOfYear(month, FindWeekday(year, month, week, weekday)) + 1;
}

int32_t CalKickoffDay(int32_t year)
{
    return CalFindWeekdayInMonth(year, kSeptember, kOpeningWeek, Weekday::Thursday) - 1;
}

int32_t CalPreseasonDay(int32_t year)
{
    return CalFindWeekdayInMonth(year, kAugust, kOpeningWeek, Weekday::Thursday) - 1;
}

int32_t CalYearStartDay(int32_t year)
{
    // For 2007: kickoff day 249 of 2006, plus 158, less 365, is day 42, Monday 12 February.
    return CalKickoffDay(year - 1) + kDaysFromKickoffToYearStart - kDaysPerYear;
}

int32_t CalYearStartDayMinus8(int32_t year)
{
    return CalYearStartDay(year) - kDaysFromChampionshipToYearStart;
}

Slot CalDayToSlot(int32_t year, int32_t dayOfYear)
{
    return SlotOfDay(year, dayOfYear, dayOfYear > CalYearStartDay(year));
}

Slot CalDateToSlot(int32_t year, int32_t month, int32_t day)
{
    const int32_t dayOfYear = CalDayOfYear(month, day);
    // Asks for the current calendar year too, so the result for the same date can change as the
    // season's phase moves on.
    return SlotOfDay(year, dayOfYear, dayOfYear >= CalYearStartDay(year) && year == CalCalendarYear());
}

Slot CalDateTimeToSlot(const DateTime& when)
{
    return static_cast<Slot>(CalDateToSlot(when.year, when.month, when.day) +
                             CalDateParts(0, 0, when.hour, when.minute));
}

Slot CalDayOfYearToSlotNow(int32_t dayOfYear)
{
    return CalDayToSlot(CalCurrentDate(), dayOfYear);
}

YearDay CalSlotToDayOfYear(Slot slot, int32_t year)
{
    // The division drops the time of day. The year passed in is the franchise year, so days from
    // 365 on fall in the next calendar year: start 43 plus 332 days is 375, or day 10 of 2007.
    const int32_t day = CalYearStartDay(year) + slot / kSlotsPerDay;
    return day >= kDaysPerYear ? YearDay{year + 1, day - kDaysPerYear} : YearDay{year, day};
}

DateTime CalSlotToDateTime(Slot slot, int32_t year)
{
    const YearDay day = CalSlotToDayOfYear(slot, year);
    const MonthDay date = CalDayOfYearToMonthDay(day.dayOfYear);
    const SlotParts time = CalSlotParts(slot);
    return {day.year, date.month, date.day, time.hour, time.minute};
}

DateTimeText CalFormatDateTime(Slot slot, int32_t duration, float fraction, ClockStyle style)
{
    using core::Real24;
    const Real24 passed = Real24(duration) * Real24(fraction);
    // Whole slots move the moment itself, so hour, date and weekday roll over with it; the rest
    // becomes minutes, fewer than one slot's worth. A duration of 4 at 0.375 is 1.5: one slot and
    // half of kMinutesPerSlot.
    const auto wholeSlots = passed.Truncate();
    const auto minutes = ((passed - Real24(wholeSlots)) * Real24(kMinutesPerSlot)).Truncate();

    const auto moment = static_cast<Slot>(slot + wholeSlots);
    const DateTime when = CalSlotToDateTime(moment);
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the half of the day comes from the
    // 24-hour value.
    const int32_t dialHour = when.hour % kHoursOnTheDial == 0 ? kHoursOnTheDial : when.hour % kHoursOnTheDial;
    const char* half = style == ClockStyle::Plain ? "" : when.hour < kHoursOnTheDial ? "AM" : "PM";

    std::array<char, 32> time{};
    std::snprintf(time.data(), time.size(), "%2d:%02d%s", dialHour, when.minute + minutes, half);
    const std::string weekday = kWeekdayNames[static_cast<size_t>(CalWeekdayOfSlot(moment))];
    return {weekday + " " + ShortDate(when), time.data()};
}

DateTimeText CalFormatSlot(Slot slot, ClockStyle style)
{
    return CalFormatDateTime(slot, 0, 0.0f, style);
}

std::string CalFormatShortDate(Slot slot, int32_t year)
{
    return ShortDate(CalSlotToDateTime(slot, year));
}

}  // namespace franchise
