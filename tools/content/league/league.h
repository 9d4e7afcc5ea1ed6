// The starter league, generated from content/league/: a franchise at the end of its season 0, with the owners' phase
// about to begin. The same files always give the same league.
#pragma once

#include "content/league/rows.h"

#include <filesystem>

namespace content::league {

struct League {
    Tables reference;  ///< what every franchise starts with, also one that has no teams yet
    Tables career;     ///< the teams, their people and their past
    std::vector<Row> scheduleTemplate;
    std::vector<std::vector<Row>> draftClasses;  ///< rows of PLAY; the first class is also in the career
};

[[nodiscard]] League GenerateLeague(const std::filesystem::path& folder);

}  // namespace content::league
