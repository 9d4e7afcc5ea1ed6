// Stand-in for the season manager's office computer rules, which are not written yet.
#pragma once

#include "core/containers/record_list.h"
#include "tdb/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pending {

/// The office computer's enabled buttons, bit n for the button of flag 2 to the n; with no rules yet every button
/// is enabled.
[[nodiscard]] uint32_t OfficeEnabledButtons();

/// Whether a task type is drawn with its marked icon; the task types carry no icons yet, so none is.
[[nodiscard]] bool TaskTypeIconMarked(int32_t type);

/// The owner's goals for the season, which the season's goal model will give; it is not written, so opening it
/// finds none.
struct OwnerGoal {
    std::string text;
    int32_t kind = 0;
};
[[nodiscard]] bool OwnerGoalsOpen(int32_t kind);
void OwnerGoalsClose();
[[nodiscard]] std::vector<OwnerGoal> OwnerGoals();
/// The task rows that an accepted offer settles (the offer days and the talk that follows); the rows carry no state
/// yet, so nothing changes.
void OfferTaskRowsSettle();

/// The office's call marks and the calendar's period test as the lists use them; the office calls are not joined
/// up yet: nothing is marked, and no period is free agency.
void MarkSkivorForCall(int32_t skivor);
[[nodiscard]] bool CalendarInFreeAgencyPeriod();

/// What the contract talks ask of the calendar that it does not answer yet. The open-time slot later than a day from
/// now in which the player's answer could come: none is kept yet.
enum class LaterAnswerSlot { None, BeforeLateSeason, LateSeason };
[[nodiscard]] LaterAnswerSlot NegotiationLaterAnswerSlot();
/// Whether the restricted free agents' tender period (8) or offer period (9) is current; neither until the calendar
/// periods are kept.
[[nodiscard]] bool TenderPeriodCurrent();
[[nodiscard]] bool OfferSheetPeriodCurrent();
/// Schedules the player's answer call for the team a day from now; no task list to put it in yet.
void AnswerCallSchedule(int32_t team, int32_t player);

/// The season's and the office's state objects that a career save carries, in their fixed order; their state is
/// not written yet, so there are none and a career's state blob holds an empty list.
[[nodiscard]] std::vector<core::ListedRecord*> CareerStateObjects();
/// The set-up and release hooks of the franchise data caches, in the order that a mode runs them; the caches are not
/// gathered behind one list yet, so there are none.
[[nodiscard]] std::vector<tdb::DbResult (*)()> ModeCacheLoadHooks();
[[nodiscard]] std::vector<void (*)()> ModeCacheReleaseHooks();

}  // namespace pending
