/*
 * Tests the task scheduler on a clock moved by hand, and the table that turns controller input
 * into values. In the scheduler tests, At sets the time and TaskSchedTick then runs what has
 * fallen due, while the callbacks append to a shared list that the test compares with the expected
 * order. The remap tests fill cells with codes and evaluate them against hand-made controller
 * states. Both modules keep global state, so a start must be matched by a shutdown before the next
 * one.
 */
#include "core/input/remap_table.h"
#include "core/system.h"
#include "core/task_scheduler.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

// Global because the callbacks receive nothing but their task entry. SetUp empties it, so runs
// from one test don't count in the next.
std::vector<std::string> runs;

/// The scheduler with room for ten tasks, on a system clock that the test moves.
class Scheduler : public testing::Test {
protected:
    void SetUp() override
    {
        runs.clear();
        // The clock is fixed before SysInit so that tick 0 falls on kStart, which At relies on.
        platform::FixMicroseconds(kStart);
        ASSERT_EQ(SysInit(), ErrorCode::Ok);
        ASSERT_EQ(TaskSchedInit(10), ErrorCode::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(TaskSchedShutdown(), ErrorCode::Ok);
        (void)SysShutdown();
        platform::FixMicroseconds(std::nullopt);
    }

    /// Moves the clock to that many ticks since the start.
    static void At(uint32_t ticks)
    {
        // Rounds up to whole milliseconds, because rounding down would land just before the tick.
        // One tick is (1000 + 59) / 60 = 17 ms, whereas 16 ms would be only 0.96 of a tick.
        platform::FixMicroseconds(kStart + (uint64_t{ticks} * 1000 + 59) / 60 * 1000);
        ASSERT_EQ(SysTicks60(), ticks);
    }

    static constexpr uint64_t kStart = 5'000'000;
};

// Reads the task's data as a C string, so it must hold a terminating zero within its 32 bytes.
void Named(TaskSchedEntry& task)
{
    runs.push_back(std::string(reinterpret_cast<const char*>(task.data.data())));
}

// The + 1 stores the terminator that Named needs. When the list is full the result is null and no
// data is set.
TaskSchedEntry* AddNamed(const char* name, uint16_t priority, uint16_t period)
{
    TaskSchedEntry* task = TaskSchedAdd(Named, priority, period);
    if (task)
        (void)TaskSchedSetData(*task, std::as_bytes(std::span(name, std::strlen(name) + 1)));
    return task;
}

TEST_F(Scheduler, ATaskRunsOnceForEveryPeriodThatPassed)
{
    TaskSchedEntry* task = AddNamed("t", 0, 10);
    // 35 ticks hold three periods of 10 and leave 5 over, so the countdown stands at 5 and tick 40
    // brings the fourth run.
    At(35);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(task->countdown, 5);
    At(40);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 4u);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 4u) << "no time passed";
}

TEST_F(Scheduler, ALongPauseCountsAsFifteenSeconds)
{
    (void)AddNamed("t", 0, 100);
    // Twenty minutes are 72,000 ticks, which would make 720 runs. The cap of 15 seconds leaves 15
    // * 60 = 900 ticks, hence 9 runs.
    At(20 * 60 * 60);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 9u) << "900 ticks of a 100-tick task";
}

TEST_F(Scheduler, LowerPriorityFirstAndAmongEqualsTheNewer)
{
    (void)AddNamed("late", 5, 1);
    (void)AddNamed("older", 1, 1);
    (void)AddNamed("newer", 1, 1);
    // With a period of 1 the three tasks fall due on the same tick, so only priority and age
    // decide the order.
    At(1);
    TaskSchedTick();
    EXPECT_EQ(runs, (std::vector<std::string>{"newer", "older", "late"}));
}

TEST_F(Scheduler, ATaskThatEndsItselfRunsNoMore)
{
    TaskSchedEntry* ending = TaskSchedAdd(
        [](TaskSchedEntry& task) {
            runs.push_back("ending");
            // A period of 0 set from inside the callback ends the task, just as removing it does.
            task.period = 0;
        },
        0, 5);
    TaskSchedEntry* removing = TaskSchedAdd(
        [](TaskSchedEntry& task) {
            runs.push_back("removing");
            TaskSchedRemove(&task);
        },
        1, 5);
    ASSERT_TRUE(ending && removing);
    At(20);
    TaskSchedTick();
    EXPECT_EQ(runs, (std::vector<std::string>{"ending", "removing"})) << "each ran once though four periods passed";
    At(40);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 2u);
    // The scheduler has room for ten, so ten adds succeed only if both ended tasks freed their
    // slots. The eleventh must fail.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(AddNamed("room", 0, 1), nullptr) << "both slots were given back";
    EXPECT_EQ(AddNamed("full", 0, 1), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::TaskListFull);
}

TEST_F(Scheduler, ATaskMayRemoveTheOneAfterIt)
{
    // Static, so that the lambda can reach it without a capture.
    static TaskSchedEntry* victim = nullptr;
    (void)TaskSchedAdd(
        [](TaskSchedEntry&) {
            runs.push_back("remover");
            // The exchange clears the pointer as it hands it over, so a further run would pass
            // null and not an entry already removed.
            TaskSchedRemove(std::exchange(victim, nullptr));
        },
        0, 1);
    // Priority 1 puts the victim directly after the remover in the same tick, so it is due but
    // gone when its turn comes.
    victim = AddNamed("victim", 1, 1);
    (void)AddNamed("last", 2, 1);
    At(1);
    TaskSchedTick();
    EXPECT_EQ(runs, (std::vector<std::string>{"remover", "last"}));
    TaskSchedRemove(nullptr);
}

TEST_F(Scheduler, ATickInsideATickDoesNothing)
{
    (void)TaskSchedAdd(
        [](TaskSchedEntry&) {
            runs.push_back("outer");
            TaskSchedTick();
        },
        0, 1);
    // Three ticks at a period of 1 give three outer runs. The nested calls must add none.
    At(3);
    TaskSchedTick();
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(Scheduler, UserDataIsCutAt32Bytes)
{
    TaskSchedEntry* task = TaskSchedAdd(Named, 0, 1);
    std::array<std::byte, 40> data{};
    // The data has no terminator, which does no harm because the clock is never ticked here and
    // Named doesn't run.
    data.fill(std::byte{7});
    EXPECT_EQ(TaskSchedSetData(*task, data), 32u);
    std::array<std::byte, 40> out{};
    EXPECT_EQ(TaskSchedGetData(*task, out), 32u);
    EXPECT_EQ(out[31], std::byte{7});
    // Still zero, which shows that reading back wrote no further than the 32 bytes stored.
    EXPECT_EQ(out[32], std::byte{});
    EXPECT_EQ(TaskSchedInit(10), ErrorCode::TaskAlreadyStarted);
}

constexpr RemapCode kButton3 = 3;
constexpr RemapCode kButton9 = 9;
constexpr RemapCode kAxis1 = 1;

// Builds a table of one cell, evaluates it and shuts it down again, since a second RemapInit would
// be refused. The cell may hold at most 4 codes, the size of the array it is copied into; unused
// places stay 0, which ends the list.
float Evaluate(std::span<const RemapCode> cell, const ControllerState& controller)
{
    EXPECT_EQ(RemapInit(1, 1, 4), ErrorCode::Ok);
    std::array<RemapCode, 4> codes{};
    std::ranges::copy(cell, codes.begin());
    EXPECT_EQ(RemapSet(0, 0, codes), ErrorCode::Ok);
    const float value = RemapEvaluate(0, 0, controller);
    EXPECT_EQ(RemapShutdown(), ErrorCode::Ok);
    return value;
}

TEST(Remap, CodesShapeAndCombineTheirInputs)
{
    const int8_t axes[] = {0, -64, 127};
    // Buttons are bits, counted from the lowest bit of the first byte: button 3 is 0x08 in byte 0,
    // and button 9 is 0x02 in byte 1.
    const uint8_t held3[] = {0x08, 0x00};
    const uint8_t held9[] = {0x00, 0x02};
    const uint8_t both[] = {0x08, 0x02};
    const uint8_t none[] = {0x00, 0x00};
    const auto state = [&](std::span<const uint8_t> buttons) { return ControllerState{axes, buttons}; };

    // Axis 1 is at -64: signed it gives -64 / 127, unsigned (-64 + 128) / 255. Negation comes
    // before the sign filter, so a negated -64 passes as positive. Two plain buttons must both be
    // held to give 1, while with the override on the second either one is enough.
    const struct {
        std::vector<RemapCode> cell;
        std::span<const uint8_t> buttons;
        float expected;
    } kCases[] = {
        {{}, both, 0},
        {{kButton3}, held3, 1},
        {{kButton3}, none, 0},
        {{kButton3 | kRemapInvert}, none, 1},
        {{kButton3 | kRemapInvert}, held3, 0},
        {{kAxis1 | kRemapSignedAxis}, none, -64.0f / 127},
        {{kAxis1 | kRemapSignedAxis | kRemapPositiveOnly}, none, 0},
        {{kAxis1 | kRemapSignedAxis | kRemapNegate | kRemapPositiveOnly}, none, 64.0f / 127},
        {{kAxis1 | kRemapSignedAxis | kRemapNegativeOnly}, none, -64.0f / 127},
        {{kAxis1 | kRemapUnsignedAxis}, none, 64.0f / 255},
        {{2 | kRemapUnsignedAxis | kRemapSignedAxis}, none, 1} /* the unsigned form wins */,
        {{kButton3, kButton9}, both, 1},
        {{kButton3, kButton9}, held9, 0},
        {{kButton3, kButton9 | kRemapOverride}, held9, 1},
        {{kButton3, kButton9 | kRemapOverride}, held3, 1},
        {{kButton3, kButton9 | kRemapOverride}, none, 0},
        {{kButton3, 0, kButton9}, held3, 1} /* a 0 code ends the list */,
        {{kAxis1 | kRemapSignedAxis, 2 | kRemapSignedAxis}, none, -64.0f / 127},
    };
    // The first code is printed to tell which case failed; an empty cell has none, so 0 stands in.
    for (const auto& c : kCases)
        EXPECT_FLOAT_EQ(Evaluate(c.cell, state(c.buttons)), c.expected) << (c.cell.empty() ? 0 : c.cell[0]);
}

TEST(Remap, RowsAndColumnsAreChecked)
{
    ASSERT_EQ(RemapInit(2, 4, 2), ErrorCode::Ok);
    EXPECT_EQ(RemapInit(2, 4, 2), ErrorCode::RemapAlreadyStarted);
    // Four codes at two per cell fill two neighbouring columns, so a start at column 2 just fits.
    const RemapCode two[4] = {1, 2, 3, 4};
    EXPECT_EQ(RemapSet(0, 3, two), ErrorCode::RemapOutOfRange) << "columns 3 and 4 of four";
    EXPECT_EQ(RemapSet(0, 2, two), ErrorCode::Ok);
    EXPECT_EQ(RemapSet(2, 0, std::span(two).first(2)), ErrorCode::RemapOutOfRange);
    EXPECT_EQ(RemapSet(0, 0, {}), ErrorCode::RemapOutOfRange);
    // An evaluation outside the table yields 0, which is also a valid value, so the last error
    // code tells them apart.
    EXPECT_EQ(RemapEvaluate(0, 4, {}), 0);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::RemapOutOfRange);
    EXPECT_EQ(RemapShutdown(), ErrorCode::Ok);
    EXPECT_EQ(RemapShutdown(), ErrorCode::RemapNotStarted);
}

}  // namespace
}  // namespace core
