// What the office's display says about the task in hand.
#pragma once

#include <string>

namespace franchise {

[[nodiscard]] std::string NextTaskName();
/// The clock creeps through a task as its steps are done.
[[nodiscard]] std::string NextTaskTime();
[[nodiscard]] std::string NextTaskDate();
/// "2 OF 5", or what else tells how the task or the fast-forward stands.
[[nodiscard]] std::string ProgressText();

}  // namespace franchise
