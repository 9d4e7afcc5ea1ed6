// Stand-ins for what the teams' walk to the sideline asks of the match flow's pre-play state and the game settings,
// not built yet: whether a replay choice is pending (none is) and whether the settings let the teams walk off
// (they do); and whether a controller of the offense in an online match has no pad mapping (none lacks one).
#pragma once

namespace pending {

[[nodiscard]] bool ReplayChoicePending();
[[nodiscard]] bool SidelineWalkOffAllowed();
[[nodiscard]] bool OffensePadUnmapped();

}  // namespace pending
