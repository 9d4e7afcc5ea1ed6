// The league year in the coarse periods by which news is dated.
#pragma once

#include "franchise/season/calendar.h"
#include "franchise/season/phases.h"

namespace franchise {

enum class LeaguePeriod : int32_t {
    TrainingCamp,
    Preseason,
    EarlySeason,
    MidSeason,
    LateSeason,
    WildCard,
    Divisional,
    Conference,
    Championship,
    AllStar,
    SeasonReview,
    ResignStart,
    Resign,
    FreeAgency,
    Draft,
    LateSigning,
    NewSeason,
    Offseason,
    None = 19,
};

inline constexpr size_t kLeaguePeriodCount = 18;

/// Where neither the week type nor the phase tells the period, the calendar does, and `week` becomes the number of
/// weeks that the period has run.
[[nodiscard]] LeaguePeriod CalLeaguePeriod(int32_t& week, WeekType type, Phase phase);
/// The period of this moment; None on a failure.
DbResult CalLeaguePeriodNow(LeaguePeriod& period);

/// True from the opening of trading to the trade deadline, both included. Slot 0 stands for now.
[[nodiscard]] bool CalInMilestoneSpan9To10(Slot slot = 0);

}  // namespace franchise
