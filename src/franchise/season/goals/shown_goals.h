// The yearly goals that the goal screens list when they show another team's goals than the user's: those that the
// owner of a team offering the user a job would set. The list holds copies of the catalogue rows and their texts, so
// it stays valid after the catalogue is unloaded; it is replaced as a whole by the next team shown.
#pragma once

#include "franchise/data/db.h"

#include <span>
#include <string>
#include <vector>

namespace franchise {

/// One listed goal: its catalogue fields (YRGL) and its short and long texts.
struct ShownGoal {
    int32_t id = 0;          ///< YGID
    int32_t type = 0;        ///< YGGT
    int32_t kind = 0;        ///< YGGM
    int32_t counted = 0;     ///< YGCT
    int32_t target = 0;      ///< YGCV
    int32_t shortText = 0;   ///< YGDE
    int32_t longText = 0;    ///< YGDL
    int32_t setMessage = 0;  ///< YRGM
    int32_t metMessage = 0;  ///< YRGF
    std::string shortWords;
    std::string longWords;
};

/// Lists those catalogue goals as the team's. A goal missing from the catalogue is left out; a missing text is empty.
DbResult YearlyGoalsShowForTeam(TeamId team, std::span<const int32_t> goals);
[[nodiscard]] TeamId YearlyGoalsShownTeam();
[[nodiscard]] std::span<const ShownGoal> YearlyGoalsShown();
void YearlyGoalsShownClear();

}  // namespace franchise
