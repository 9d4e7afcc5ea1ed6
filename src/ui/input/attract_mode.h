// The attract mode: the demo movie that the title screens play when they have stood idle. It owns the playlist of
// attract movies and the place in it; the idle count that decides when to play lives with the help facilities.
// The playlist always holds movie 0, whose file is the one attract movie.
#pragma once

#include <cstdint>
#include <span>

namespace ui {

/// Puts the place back at the start and shuffles the playlist: one draw of the scene stream picks the entry that
/// changes places with the first. Run once, when the random streams first come up.
void AttractReset();
/// Plays the movie at the current place (skippable) when it is movie 0; the place then goes back to the start.
void AttractPlayNext();
/// The playlist's movie numbers and the current place in it.
[[nodiscard]] std::span<const int32_t> AttractPlaylist();
[[nodiscard]] uint8_t AttractPosition();

}  // namespace ui
