// What the events of the calendar do when their slot comes: one handler for each kind, in a table indexed by kind.
// A kind without a handler of its own does nothing. Handlers keep no state between calls: retirement dates live in
// CRTS and PRTS, and the weekly story puts its own next event into the calendar.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

namespace franchise {

/// One kind's handler. Run does what the season manager asks of every event; a handler overrides Handle.
class CalEventHandler {
public:
    virtual ~CalEventHandler() = default;
    DbResult Run(const EventRow& event) { return Handle(event); }
    virtual DbResult Handle(const EventRow&) { return DbResult::Ok; }
};

/// Fills the table; done once, when the season manager's tables are set up.
void CalEventHandlerTableInit();
/// The handler of the event's kind runs. A kind outside the table does nothing.
DbResult CalEventHandle(const EventRow& event);

/// Put a retirement decision into the event calendar; the player and staff year steps call them through the hooks
/// that RetirementSchedulersInstall sets.
DbResult ScheduleSkivorRetirement(SkivorId skivor, Slot slot);
DbResult SchedulePlayerRetirement(PlayerId player, Slot slot);
void RetirementSchedulersInstall();

/// The user's team's games in this week of the schedule's stage and after it.
[[nodiscard]] int32_t UserGamesFromWeek(int32_t week);
/// Whether the user's team lost its conference final, as the season's copy of the schedule has it.
[[nodiscard]] bool UserLostConferenceGame();

/// A computer team may offer the user a swap of one player for one of his: outside the summer's break the offer is
/// looked for, remembered for two weeks and mailed to the user. A week's start runs it for a user who is his own
/// general manager.
DbResult CpuTradeOfferNotice();

}  // namespace franchise
