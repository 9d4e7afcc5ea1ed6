// A practice session of the calendar, on the field. The drills run on the match engine; when the user cannot go on
// the field, the task is simulated instead.
#pragma once

#include "franchise/data/db.h"
#include "franchise/personnel/development/development.h"
#include "franchise/season/task_types.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace franchise {

/// What the practice field sets up for a task: its drill, and the side of it that the user watches (-1 for none).
/// The combine's days have a set-up of their own; any other task that is no drill gets the empty one.
struct DrillSetUp {
    int32_t kind;
    int32_t variant;
};
[[nodiscard]] DrillSetUp DrillSetUpOf(TaskType type);

/// What a finished drill does for the players: the drill's kind, and the stronger effect for a drill with contact.
struct DrillEffect {
    PracticeKind kind;
    PracticeIntensity intensity;
};
/// Nothing for a task that is no drill.
[[nodiscard]] std::optional<DrillEffect> DrillEffectOf(TaskType type);

/// Starts the drill of the practice task; `entered` tells whether the field could be entered.
DbResult StartPracticeNow(const TaskRow& task, bool& entered);
/// After the drill's result screen: the user comes back to the office.
DbResult PracticeLeaveField();

/// Runs the practice of a drill task without the user, and applies its effect. A drill is played with contact unless
/// the task that follows is a drill without contact, or a day of the combine.
DbResult PracticeSimulate(const TaskRow& task, TaskType next);
/// A simulated drill is done with the player: an injury that he has is told on the simulation screen.
void PracticeInjuryLine(PlayerId player);

// The week's practice focus: in office hours a position skivor asks for more of the drills of his part of the game,
// and at the week's end his trust follows whether he got them.

inline constexpr int32_t kPracticeCategoryCount = 9;
inline constexpr int32_t kNoPracticeFocus = -1;

/// Whether the drills counted under `count` train the part of the game of `focus`.
[[nodiscard]] bool PracticeFocusCounts(int32_t focus, int32_t count);
/// For each practice category, the drills of the task calendar between the two slots that train it.
[[nodiscard]] std::array<int32_t, kPracticeCategoryCount> PracticeFocusSums(Slot from, Slot to);
/// The staff post that speaks for a category.
[[nodiscard]] StaffPost PracticeFocusPost(int32_t focus);

/// Asks for the focus from now to the given slot; kNoPracticeFocus withdraws the question.
void PracticeFocusSet(int32_t focus, Slot until);
/// The office hours' choice of the week's focus, which it also asks for up to the user's next game: the part of
/// practice of this week's least advanced goal, among those whose drills up to the game are few (at most ten) and
/// that differ from the focus asked for last; the first of them on a tie, and category 0 without one. Without a game
/// ahead there is no week to prepare, and the answer is kNoPracticeFocus.
int32_t OfficeHoursPickCategory();
[[nodiscard]] int32_t PracticeFocusCategory();
/// Once a week: the skivor of the focus gains trust when the drills asked for were added, and loses it otherwise.
DbResult EvaluatePracticeFocus();
/// Forgets the focus, as a career is loaded: one saved without it has none.
void PracticeFocusReset();

/// The focus as a saved career carries it: category and target count (4 bytes each), the first and the last slot (2
/// each) and whether it waits to be evaluated (1), lowest byte first.
inline constexpr size_t kPracticeFocusRecordSize = 13;
[[nodiscard]] std::vector<std::byte> PracticeFocusSave();
/// A record of another length, or with a category that is none of the nine, is refused and leaves no focus.
DbResult PracticeFocusLoad(std::span<const std::byte> record);

}  // namespace franchise
