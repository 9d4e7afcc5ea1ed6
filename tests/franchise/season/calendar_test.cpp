/*
 * Checks the date arithmetic of the franchise calendar: weekdays, days of the year counted from 0,
 * and half-hour slots counted from a Monday in February. Known dates pin the weekday and kickoff
 * rules, and the other tests build on them by converting between days, dates and slots.
 */
#include "franchise/season/calendar.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

struct DateCase {
    int32_t year;
    int32_t month;
    int32_t day;
    Weekday weekday;
};

TEST(Calendar, WeekdaysOfKnownDates)
{
    constexpr DateCase kCases[] = {
        {2006, 1, 1, Weekday::Sunday},     {2005, 9, 1, Weekday::Thursday}, {2004, 9, 1, Weekday::Wednesday},
        {2005, 2, 14, Weekday::Monday},    {2006, 2, 13, Weekday::Monday},  {2005, 9, 8, Weekday::Thursday},
        {2005, 12, 31, Weekday::Saturday},
    };
    for (const DateCase& date : kCases)
        EXPECT_EQ(CalWeekdayOfDate(date.year, date.month, date.day), date.weekday)
            << date.year << "-" << date.month << "-" << date.day;
}

TEST(Calendar, KickoffIsTheThursdayAfterTheFirstWeekOfSeptember)
{
    // 8 September 2005, 9 September 2004, 7 September 2006 (days of the year counted from 0).
    EXPECT_EQ(CalKickoffDay(2005), CalDayOfYear(9, 8));
    // September 2004 has its first Thursday on the 2nd, and kickoff is a week later; in 2006 the
    // first Thursday is the 7th and is kickoff itself.
    EXPECT_EQ(CalKickoffDay(2004), CalDayOfYear(9, 9));
    EXPECT_EQ(CalKickoffDay(2006), CalDayOfYear(9, 7));
    // January to August have 243 days, so 8 September is 243 + 8 - 1 = 250.
    EXPECT_EQ(CalDayOfYear(9, 8), 250);
}

TEST(Calendar, FranchiseYearsStartOnAMondayInFebruary)
{
    EXPECT_EQ(CalYearStartDay(2005), 44);  // 14 February 2005
    EXPECT_EQ(CalYearStartDay(2006), 43);  // 13 February 2006
    for (const int32_t year : {2005, 2006, 2010, 2020, 2034}) {
        const MonthDay start = CalDayOfYearToMonthDay(CalYearStartDay(year));
        EXPECT_EQ(CalWeekdayOfDate(year, start.month, start.day), Weekday::Monday) << year;
        EXPECT_EQ(start.month, 2) << year;
    }
}

TEST(Calendar, SlotsCountFromTheYearsStart)
{
    const int32_t start2006 = CalYearStartDay(2006);
    // Day 44 is one day after the start at 43, which gives one day's slots. Day 43 itself counts
    // from 2005's start at 44: 365 + 43 - 44 = 364 days.
    EXPECT_EQ(CalDayToSlot(2006, start2006 + 1), kSlotsPerDay);
    // The start day itself still belongs to the year before.
    EXPECT_EQ(CalDayToSlot(2006, start2006),
              static_cast<Slot>((kDaysPerYear + start2006 - CalYearStartDay(2005)) * kSlotsPerDay));
}

TEST(Calendar, LateSlotsFallIntoTheNextCalendarYear)
{
    // 340 days after day 44 is day 384, or day 19 of the next year: 20 January 2006.
    const Slot late = static_cast<Slot>(340 * kSlotsPerDay);
    const DateTime when = CalSlotToDateTime(late, 2005);
    EXPECT_EQ(when.year, 2006);
    EXPECT_TRUE(when.month == 1 || when.month == 2) << when.month;

    const DateTime first = CalSlotToDateTime(1, 2005);
    EXPECT_EQ(first.hour, 0);
    EXPECT_EQ(first.minute, 30);
}

TEST(Calendar, MonthsAndDaysOfTheYearRoundTrip)
{
    for (int32_t day = 0; day < kDaysPerYear; ++day) {
        const MonthDay date = CalDayOfYearToMonthDay(day);
        ASSERT_EQ(CalDayOfYear(date.month, date.day), day);
    }
    // The length takes no year, so February has 28 days in leap years too.
    EXPECT_EQ(CalMonthLength(2), 28);
    EXPECT_EQ(CalMonthLength(13), 0);
}

}  // namespace
}  // namespace franchise
