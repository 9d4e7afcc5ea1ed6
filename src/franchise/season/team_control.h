// Which controllers drive which teams in a match (TMCO), and whose profile each controller belongs to (CTRL).
#pragma once

#include "franchise/data/db.h"

namespace franchise {

inline constexpr int32_t kNoController = 15;

/// Appends a controller to the list, for the team in that set-up slot.
DbResult TeamControlAdd(int32_t setupSlot, int32_t controller);
DbResult TeamControlRemove(int32_t controller);
DbResult TeamControlClear();
/// kNoController when nobody drives that slot's team.
[[nodiscard]] int32_t TeamControllerOfSlot(int32_t setupSlot);

DbResult ControllerSetUser(int32_t controller, int32_t user);
DbResult ControllerClearUser(int32_t controller);

/// The franchise's set-up and shutdown steps: the lists live in the database, so neither has work to do.
DbResult TeamControlModuleInit();
void TeamControlModuleShutdown();

}  // namespace franchise
