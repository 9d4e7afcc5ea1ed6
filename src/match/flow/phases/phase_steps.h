// The step queue of a play phase: a short scripted sequence (a celebration, a penalty decision, an injury shown)
// that a phase fills as it begins and drives every frame. A queue lies at the start of its phase's state block, so
// it is saved and restored with the match; its steps therefore name their operations by the index of a registered
// row of operations, never by address. Rows are registered once, as the program's modules start, in a fixed order,
// so one index means one row on every run and on both computers of a linked match. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {

inline constexpr size_t kPhaseStepCapacity = 8;
inline constexpr size_t kPhaseStepDataBytes = 16;

/// A step's operations take its 16 bytes of data. Begin and update answer non-zero while the step goes on.
using PhaseStepBeginOp = uint8_t (*)(std::byte* data);
using PhaseStepUpdateOp = uint8_t (*)(std::byte* data);
using PhaseStepEndOp = void (*)(std::byte* data);

/// One kind of step; any operation may be absent.
struct PhaseStepOps {
    PhaseStepBeginOp begin = nullptr;
    PhaseStepUpdateOp update = nullptr;
    PhaseStepEndOp end = nullptr;
};

/// The index of a registered row; kNoPhaseStepOps has no operations at all.
enum class PhaseStepOpsId : uint8_t {};
inline constexpr PhaseStepOpsId kNoPhaseStepOps{0};
inline constexpr size_t kPhaseStepOpsCapacity = 64;

struct PhaseStep {
    PhaseStepOpsId ops;
    std::array<uint8_t, 3> spare;
    float duration;  ///< clock steps; a duration that truncates to 0 is untimed
    std::array<std::byte, kPhaseStepDataBytes> data;
};

struct PhaseStepQueue {
    std::array<PhaseStep, kPhaseStepCapacity> steps;
    uint8_t count;    ///< steps queued; 0 when the queue is empty or spent
    uint8_t current;  ///< meaningful while below count
    std::array<uint8_t, 2> spare;
};
static_assert(std::is_trivially_copyable_v<PhaseStepQueue>);

/// Registers a row (the same row twice gives the same index); kNoPhaseStepOps when the table is full.
[[nodiscard]] PhaseStepOpsId RegisterPhaseStepOps(const PhaseStepOps& ops);
[[nodiscard]] const PhaseStepOps& PhaseStepOpsOf(PhaseStepOpsId id);

/// Count 0, current 0, every step zero.
void StepQueueClear(PhaseStepQueue& queue);
/// Zeroes the step at the count and returns it to be filled; null when the queue is full.
[[nodiscard]] PhaseStep* StepQueueAdd(PhaseStepQueue& queue);
/// Counts the step that the last add returned.
void StepQueueCommit(PhaseStepQueue& queue);

/// Runs begin operations from the current step on until one answers non-zero (that step runs) or a step has none;
/// a step whose begin answers 0 is passed over. At the end of the queue the count becomes 0 and the answer is 0.
uint8_t StepQueueBegin(PhaseStepQueue& queue);
/// The current step's end operation; on a spent queue only the count becomes 0.
void StepQueueEnd(PhaseStepQueue& queue);

/// One frame of a queue: a timed step ends when its time runs out, any step when its update answers 0; the next
/// steps then begin.
void RunPhaseSteps(PhaseStepQueue& queue, float steps);

}  // namespace match
