/*
 * Checks two separate parts of the movie runtime's host without starting the runtime: the record
 * of pool sizes and limits built from a delegate, and the stick reports, where the host remembers
 * each value and passes on only a change or a forced repeat.
 */
#include "ui/movie/ui_host.h"

#include <gtest/gtest.h>

namespace {

TEST(UiHost, GameUiCountsFillTheRuntimeRecordAroundItsThirteenthWord)
{
    const ui::UiHostDelegate delegate;
    const kiv::KivRuntimeParameters defaults;
    const kiv::KivRuntimeParameters record = ui::UiRuntimeParameters(delegate);
    const std::array<uint32_t, 8> pools{512, 512, 64, 256, 64, 256, 384, 64};
    EXPECT_EQ(record.poolTableSizes, pools);
    EXPECT_EQ(record.valueStackCapacity, 384u);
    EXPECT_EQ(record.contextStackDepth, 64u);
    EXPECT_EQ(record.releaseListCapacity, 128u);
    EXPECT_EQ(record.constantStringBuckets, 1024u);
    // Compared with a default record rather than a number, because the host leaves this one field
    // as the runtime sets it.
    EXPECT_EQ(record.registerCount, defaults.registerCount);
    EXPECT_EQ(record.constantPoolReferences, 128u);
    EXPECT_EQ(record.pendingUnloadCapacity, 8u);
    EXPECT_EQ(record.secondPlayFlagAdvances, 1);

    ui::UiHostDelegate otherMode;
    otherMode.runtimeMode = 0;
    EXPECT_EQ(ui::UiRuntimeParameters(otherMode).secondPlayFlagAdvances, 0);
}

TEST(UiHost, StickReportsOnlyChangesUnlessForcedWithTheSticksCode)
{
    ui::UiHost host;
    host.SetStickX(0.5f, 1, 1, false);
    EXPECT_EQ(host.LastStickSource(), 3);
    EXPECT_EQ(host.LastStickCode(), 502);
    EXPECT_EQ(host.LastStick(), (std::array<float, 2>{0.5f, 0.0f}));

    // The left stick of another controller, then the right stick's unchanged value: only a force resends it.
    host.SetStickY(-1.0f, 0, 0, false);
    // Arguments 0, 0 report source 2 and code 501, where 1, 1 gave 3 and 502, so a dropped report
    // shows as a code that stays at 501.
    EXPECT_EQ(host.LastStickSource(), 2);
    EXPECT_EQ(host.LastStickCode(), 501);
    host.SetStickX(0.5f, 1, 1, false);
    EXPECT_EQ(host.LastStickCode(), 501);
    host.SetStickX(0.5f, 1, 1, true);
    EXPECT_EQ(host.LastStickCode(), 502);
    EXPECT_EQ(host.LastStick(), (std::array<float, 2>{0.5f, 0.0f}));
}

}  // namespace
