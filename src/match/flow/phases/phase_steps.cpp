/*
 * Runs a phase's queue of short scripted steps, whose operations are looked up by index in one
 * shared table. A phase clears its queue, adds and commits steps, and begins the first; the frame
 * update then ends the current step and begins the next. Only the clear sets the current index
 * back to 0, so a spent queue is cleared before it is refilled.
 */
#include "match/flow/phases/phase_steps.h"

#include <cstring>

namespace match {
namespace {

struct StepOpsTable {
    std::array<PhaseStepOps, kPhaseStepOpsCapacity> rows{};
    size_t count = 1;  // row 0 is the empty row
};

StepOpsTable& Table()
{
    // Built on first use, so a module may register rows while its own statics are still being
    // initialised.
    static StepOpsTable table;
    return table;
}

PhaseStep& Current(PhaseStepQueue& queue)
{
    return queue.steps[queue.current];
}

bool Timed(const PhaseStep& step)
{
    return static_cast<int32_t>(step.duration) != 0;
}

/// Ends the current step and begins the ones after it.
void Advance(PhaseStepQueue& queue)
{
    // The end operation must run before the index moves, since it is looked up through the current
    // step.
    StepQueueEnd(queue);
    ++queue.current;
    StepQueueBegin(queue);
}

}  // namespace

PhaseStepOpsId RegisterPhaseStepOps(const PhaseStepOps& ops)
{
    StepOpsTable& table = Table();
    for (size_t i = 1; i < table.count; ++i) {
        const PhaseStepOps& row = table.rows[i];
        if (row.begin == ops.begin && row.update == ops.update && row.end == ops.end)
            return PhaseStepOpsId{static_cast<uint8_t>(i)};
    }
    if (table.count == table.rows.size())
        return kNoPhaseStepOps;
    table.rows[table.count] = ops;
    return PhaseStepOpsId{static_cast<uint8_t>(table.count++)};
}

const PhaseStepOps& PhaseStepOpsOf(PhaseStepOpsId id)
{
    const StepOpsTable& table = Table();
    const auto index = static_cast<size_t>(id);
    return index < table.count ? table.rows[index] : table.rows[0];
}

void StepQueueClear(PhaseStepQueue& queue)
{
    std::memset(&queue, 0, sizeof(queue));
}

PhaseStep* StepQueueAdd(PhaseStepQueue& queue)
{
    if (queue.count >= kPhaseStepCapacity)
        return nullptr;
    // The count stays as it is until the commit, so a second add without one zeroes and returns
    // the same slot.
    PhaseStep& step = queue.steps[queue.count];
    std::memset(&step, 0, sizeof(step));
    return &step;
}

void StepQueueCommit(PhaseStepQueue& queue)
{
    if (queue.count < kPhaseStepCapacity)
        ++queue.count;
}

uint8_t StepQueueBegin(PhaseStepQueue& queue)
{
    while (queue.current < queue.count) {
        PhaseStep& step = Current(queue);
        const PhaseStepOps& ops = PhaseStepOpsOf(step.ops);
        if (ops.begin == nullptr)
            return 0;
        if (const uint8_t running = ops.begin(step.data.data()); running != 0)
            return running;
        // A step passed over here never has its end operation run.
        ++queue.current;
    }
    queue.count = 0;
    return 0;
}

void StepQueueEnd(PhaseStepQueue& queue)
{
    if (queue.current >= queue.count) {
        queue.count = 0;
        return;
    }
    PhaseStep& step = Current(queue);
    if (const PhaseStepOps& ops = PhaseStepOpsOf(step.ops); ops.end != nullptr)
        ops.end(step.data.data());
}

void RunPhaseSteps(PhaseStepQueue& queue, float steps)
{
    if (queue.count == 0)
        return;
    if (queue.current < queue.count && Timed(Current(queue))) {
        PhaseStep& step = Current(queue);
        step.duration -= steps;
        // Truncation ends a step once less than 1 is left: 2.5 less a frame of 2 leaves 0.5, which
        // counts as 0.
        if (static_cast<int32_t>(step.duration) <= 0)
            Advance(queue);
        // A timed step's update operation is never called; time alone ends it.
        return;
    }
    if (queue.current >= queue.count) {
        queue.count = 0;
        return;
    }
    PhaseStep& step = Current(queue);
    const PhaseStepOps& ops = PhaseStepOpsOf(step.ops);
    if (ops.update == nullptr)
        return;
    if (ops.update(step.data.data()) == 0)
        Advance(queue);
}

}  // namespace match
