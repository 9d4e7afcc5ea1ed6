// Stand-ins for what the pre-snap rules ask of parts not built yet: whether the replay screens hold a choice of the
// user's still open (the teams' walk to the sideline waits for it; without those screens none is ever open), and
// whether, in an online match, a controller of the offense or of side 0 lacks its pad mapping (the user's control of
// the players keeps the mappings; with no controller assigned none lacks one).
#pragma once

namespace pending {

[[nodiscard]] bool ReplayChoicePending();
[[nodiscard]] bool OffensePadUnmapped();
/// Whether every controller of side 0 has a pad mapping; with no controller assigned, none lacks one.
[[nodiscard]] bool SideZeroPadsMapped();

}  // namespace pending
