// Substitutions: the availability tests that the depth chart asks while a line-up is built for a play (a player who
// is tired, when his side lets fatigue sit players down, or hurt in this match), and the called play's personnel
// applied to the depth chart of a side's team. The tests live while the module runs; its stop gives the depth chart
// back its own injury test.
#pragma once

#include "tdb/result.h"

#include <array>
#include <cstdint>

namespace match {

/// The personnel of a play: for each of the eleven places its role code (a depth-chart position) and depth slot,
/// counted from 1.
struct PersonnelRecord {
    struct Place {
        uint8_t role = 0;
        uint8_t depth = 1;
    };
    std::array<Place, 11> places{};
};

/// The module's start: the tired and injured tests go to the depth chart.
void SubstitutionsInit();
/// The module's stop: the injured test goes back to the depth chart's own.
void SubstitutionsShutdown();
/// Whether the player's fatigue record marks him tired while his side's fatigue setting is on.
[[nodiscard]] bool SubTired(int32_t playerId);
/// Whether the player may not play for an injury: in the front end unless well enough to play hurt; in a match when
/// hurt in it and not cleared, or hurt for a short while.
[[nodiscard]] bool SubInjured(int32_t playerId);
/// Builds the side's line-up for the play's personnel from its team's depth chart; on third and long a halfback's
/// place goes to the third-down back. The first failure of the depth chart is returned.
[[nodiscard]] tdb::DbResult SubPackageApply(int32_t side, const PersonnelRecord& personnel);

}  // namespace match
