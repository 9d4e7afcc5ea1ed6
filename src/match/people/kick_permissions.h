// What the game mode lets a person at the controls do in the kicking game: kick with his own meter, and call for a
// fair catch as a steered returner. Both read only the game-mode type and the running practice drill.
#pragma once

namespace match {

/// Whether the side's user kicks with the meter as it stands: only a running practice drill sets up its own kick;
/// every other kick starts from a cleared meter.
[[nodiscard]] bool UserKickTest();
/// Whether a steered returner may call for a fair catch: everywhere but in an online match, where the button is
/// blocked.
[[nodiscard]] bool FairCatchAllowed();

}  // namespace match
