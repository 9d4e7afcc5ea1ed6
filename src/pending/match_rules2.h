// Stand-ins for what the teams' walk to the sideline asks of the match flow's pre-play state, not built yet: whether
// a replay choice is pending (none is); and whether a controller of the offense, or of side 0, in an online match has
// no pad mapping (none lacks one).
#pragma once

namespace pending {

[[nodiscard]] bool ReplayChoicePending();
[[nodiscard]] bool OffensePadUnmapped();
/// Whether every controller of side 0 has a pad mapping; with no controller assigned, none lacks one.
[[nodiscard]] bool SideZeroPadsMapped();

}  // namespace pending
