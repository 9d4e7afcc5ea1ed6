// The stadium data file "stadata.dat": for now the sky domes, one model for each sky that a match can raise over a
// stadium, at the item that the day's phase, the weather and the stadium's sky kind name. A dome is a half sphere seen
// from inside, carrying its own picture: the sky's colour from the zenith down to the horizon under a seeded cover of
// cloud, or the girders of a roof. The items before the first dome stay empty.
#pragma once

#include "content/common/job.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct CompiledSky {
    uint32_t item = 0;
    std::string name;
    std::vector<std::byte> model;
};

/// Every dome that the recipe describes, in item order; faults name the file and line.
[[nodiscard]] std::vector<CompiledSky> CompileSkies(const std::filesystem::path& recipe);

/// content/stadiums/skies.toml into "stadata.dat".
void CompileStadiumData(const Job& job);

}  // namespace content
