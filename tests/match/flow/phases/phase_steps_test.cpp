// The step queue of a play phase: which operations run as a queue begins, how a timed step and a step that answers
// done end, and what a spent queue does.
#include "match/flow/phases/phase_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace match {
namespace {

/// Each step's data holds its name's letter and the answer its begin and update give; the trace records the calls.
std::string trace;

// The answer comes from the step's own data: 0 says the step is done, and 1 keeps it going. Each
// test thereby scripts its steps through AddStep alone.
uint8_t Begin(std::byte* data)
{
    trace += 'b';
    trace += static_cast<char>(data[0]);
    return static_cast<uint8_t>(data[1]);
}

uint8_t Update(std::byte* data)
{
    trace += 'u';
    trace += static_cast<char>(data[0]);
    return static_cast<uint8_t>(data[2]);
}

void End(std::byte* data)
{
    trace += 'e';
    trace += static_cast<char>(data[0]);
}

// The slot is filled between StepQueueAdd and StepQueueCommit. ASSERT_NE needs a void function and
// leaves only this helper, so a test goes on after a failed add.
void AddStep(PhaseStepQueue& queue, PhaseStepOpsId ops, char name, uint8_t beginAnswer, uint8_t updateAnswer,
             float duration = 0)
{
    PhaseStep* step = StepQueueAdd(queue);
    ASSERT_NE(step, nullptr);
    step->ops = ops;
    step->duration = duration;
    step->data[0] = static_cast<std::byte>(name);
    step->data[1] = static_cast<std::byte>(beginAnswer);
    step->data[2] = static_cast<std::byte>(updateAnswer);
    StepQueueCommit(queue);
}

class PhaseSteps : public testing::Test {
protected:
    void SetUp() override
    {
        // The trace is global to the tests and would otherwise carry the calls of the test before.
        trace.clear();
        StepQueueClear(queue);
        full = RegisterPhaseStepOps({Begin, Update, End});
        noBegin = RegisterPhaseStepOps({nullptr, Update, End});
    }
    PhaseStepQueue queue{};
    PhaseStepOpsId full{};
    PhaseStepOpsId noBegin{};
};

TEST_F(PhaseSteps, TheSameRowRegisteredTwiceHasOneIndex)
{
    EXPECT_EQ(RegisterPhaseStepOps({Begin, Update, End}), full);
    EXPECT_NE(full, noBegin);
    EXPECT_NE(full, kNoPhaseStepOps);
}

TEST_F(PhaseSteps, AStepWhoseBeginAnswersDoneIsPassedOverWithoutItsUpdateOrEnd)
{
    AddStep(queue, full, 'A', 0, 1);
    AddStep(queue, full, 'B', 1, 1);
    EXPECT_EQ(StepQueueBegin(queue), 1);
    EXPECT_EQ(trace, "bAbB");
    // A was index 0 and is passed over, so the queue stands on B at index 1.
    EXPECT_EQ(queue.current, 1);
    RunPhaseSteps(queue, 2);
    EXPECT_EQ(trace, "bAbBuB");
}

TEST_F(PhaseSteps, BeginsThatAllAnswerDoneSpendTheQueue)
{
    AddStep(queue, full, 'A', 0, 1);
    AddStep(queue, full, 'B', 0, 1);
    EXPECT_EQ(StepQueueBegin(queue), 0);
    EXPECT_EQ(queue.count, 0);
    RunPhaseSteps(queue, 2);
    EXPECT_EQ(trace, "bAbB");
}

TEST_F(PhaseSteps, AStepWithoutBeginStopsTheBeginAndRunsItsUpdateLater)
{
    AddStep(queue, noBegin, 'A', 0, 1);
    AddStep(queue, full, 'B', 1, 1);
    // The answer is 0 here as for a spent queue; only the count, still 2, tells the two apart.
    EXPECT_EQ(StepQueueBegin(queue), 0);
    EXPECT_EQ(queue.current, 0);
    EXPECT_EQ(queue.count, 2);
    RunPhaseSteps(queue, 2);
    // A's update answers 1, so A stays current and B has not begun.
    EXPECT_EQ(trace, "uA");
}

TEST_F(PhaseSteps, AnUpdateThatAnswersDoneEndsTheStepAndBeginsTheNext)
{
    AddStep(queue, full, 'A', 1, 0);
    AddStep(queue, full, 'B', 1, 1);
    (void)StepQueueBegin(queue);
    RunPhaseSteps(queue, 2);
    // One run ends A and begins B, but B's first update waits for the next run.
    EXPECT_EQ(trace, "bAuAeAbB");
    EXPECT_EQ(queue.current, 1);
}

TEST_F(PhaseSteps, ATimedStepEndsInTheFrameThatTakesItBelowOneWholeStep)
{
    // 1.5 steps: the first frame's 0.4 leaves 1.1, the second's 0.4 leaves 0.7, which ends it.
    AddStep(queue, full, 'A', 1, 1, 1.5f);
    AddStep(queue, full, 'B', 1, 1);
    (void)StepQueueBegin(queue);
    RunPhaseSteps(queue, 0.4f);
    // No 'u' appears although A has an update: a timed step only counts down.
    EXPECT_EQ(trace, "bA");
    RunPhaseSteps(queue, 0.4f);
    EXPECT_EQ(trace, "bAeAbB");
}

TEST_F(PhaseSteps, AHalfStepDurationIsUntimed)
{
    AddStep(queue, full, 'A', 1, 1, 0.5f);
    (void)StepQueueBegin(queue);
    for (int frame = 0; frame < 5; ++frame)
        RunPhaseSteps(queue, 2);
    // Counted as time, 0.5 would be below one whole step and end at once; instead each of the five
    // frames calls the update, whose answer 1 keeps the step.
    EXPECT_EQ(trace, "bAuAuAuAuAuA");
    EXPECT_EQ(queue.count, 1);
}

TEST_F(PhaseSteps, EndingASpentQueueOnlyEmptiesIt)
{
    AddStep(queue, full, 'A', 0, 1);
    (void)StepQueueBegin(queue);
    // Forcing the count back to 1 makes the spent queue look filled; ending it must still not call
    // A's end, so no 'e' follows.
    queue.count = 1;
    StepQueueEnd(queue);
    EXPECT_EQ(queue.count, 0);
    EXPECT_EQ(trace, "bA");
}

TEST_F(PhaseSteps, AFullQueueTakesNoNinthStep)
{
    for (size_t i = 0; i < kPhaseStepCapacity; ++i)
        AddStep(queue, full, 'A', 1, 1);
    EXPECT_EQ(StepQueueAdd(queue), nullptr);
}

}  // namespace
}  // namespace match
