// The preload of the animation data: at the start of the game the items of "animdata.dat" that every match and the
// office play from are loaded and kept resident, in a fixed order, as long as they fit a budget of 7 MB.
#pragma once

#include <cstdint>
#include <optional>

namespace core {
struct ResFileT;
}

namespace match {

/// The preload's budget, bytes.
inline constexpr uint32_t kAnimPreloadBudget = 0x700000;

/// What a preload did: how many items it kept and their bytes, and the first item that failed to load.
struct AnimPreloadResult {
    uint32_t items = 0;
    uint32_t bytes = 0;
    std::optional<uint32_t> failed;
    bool refused = false;  ///< the resource library does not hold the file open
};

/// Marks the open animation data's items counted and the file shared, unloading its items on a close, then loads the
/// preload's items in its order and keeps each resident, until the next one would take the total past the budget; an
/// item the file does not hold is passed over. Stops at the first item that fails to load, naming it; a file the
/// resource library refuses loads nothing.
[[nodiscard]] AnimPreloadResult SystemPreloadAnims(core::ResFileT* file);

}  // namespace match
