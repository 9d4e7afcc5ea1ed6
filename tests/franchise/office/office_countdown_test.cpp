// The countdown under the office's calendar, on the starter franchise's calendar.
#include "franchise/data/text/ui_text.h"
#include "franchise/office/office_countdown.h"
#include "franchise/season/milestones.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace franchise;

// Drives the office's countdown text from a test clock: a test writes clockSlot, the calendar
// reads it through TestClock, and the resulting line is compared with names looked up in the UI
// text. The fixture installs the clock after the base setup and removes it before the base
// teardown. The variable keeps its value from one test to the next, so a test sets it before
// asking for any text.
Slot clockSlot = 0;

Slot TestClock()
{
    return clockSlot;
}

class OfficeCountdown : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        CalSetClockSource(TestClock);
    }
    void TearDown() override
    {
        CalSetClockSource(nullptr);
        FranchiseTest::TearDown();
    }
};

TEST_F(OfficeCountdown, CountsTheDaysToTheDraftAndNamesItAloneOnTheDay)
{
    const Slot draft = CalEventSlot(Milestone::DraftStart);
    ASSERT_NE(draft, kNoSlot);
    const std::string name = LookupUiText("DDY1", 49);
    constexpr Slot kMorning = 20;
    // Slot 20 of the day three days before the draft: GetOfficeDay must drop the 20, and the text
    // must still count 3 whole days.
    clockSlot = static_cast<Slot>(CalDayStart(draft) - 3 * kSlotsPerDay + kMorning);
    EXPECT_EQ(GetOfficeDay(), CalDayStart(draft) - 3 * kSlotsPerDay);
    EXPECT_EQ(FormatNextEventCountdown(), "3 DAYS UNTIL " + name);
    clockSlot = static_cast<Slot>(CalDayStart(draft) - kSlotsPerDay);
    EXPECT_EQ(FormatNextEventCountdown(), "1 DAY UNTIL " + name);
    clockSlot = CalDayStart(draft);
    EXPECT_EQ(FormatNextEventCountdown(), name) << "the draft's own day shows its name alone";
}

TEST_F(OfficeCountdown, AMilestoneOfTodayIsTheStartOfIt)
{
    const Slot combine = CalEventSlot(Milestone::CombineStart);
    ASSERT_NE(combine, kNoSlot);
    clockSlot = CalDayStart(combine);
    EXPECT_EQ(FormatNextEventCountdown(), "START OF " + LookupUiText("CR13", 49));
}

}  // namespace
