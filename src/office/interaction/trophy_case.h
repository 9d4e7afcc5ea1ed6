// The office's trophy case: which of its nine cells the user looks at (browsing, or one trophy seen close up), the
// highlight that marks that cell in the room, and the title and description of the trophy seen close up. The cell is
// one value shared by the office and its screens; -1 while the user is not at the case.
#pragma once

#include "office/rooms/room_dressing.h"

#include <array>
#include <cstdint>
#include <string>

namespace office {

[[nodiscard]] int32_t TrophyCaseCell();
/// Makes the cell current without a sound: the room highlights it and the camera goes to the stop numbered like the
/// cell. kNoCell leaves the case: every highlight goes.
void TrophyCaseSetCell(int32_t cell);
/// Moves from the browsing cell to its neighbour in the 3 x 3 grid, staying at an edge; nothing while a trophy is
/// seen close up or no cell is current. True when the move was made (the caller sounds it).
bool TrophyCaseMove(CellMove move);
/// Shows the current cell's highlight again, as the room has been built anew.
void TrophyCaseRefresh();
/// The pointer's ray against the nine cells of the office's case (each a sphere about its box's middle, as wide as
/// half its diagonal), in order; nothing while a trophy is seen close up. At the first hit the cell becomes current
/// and the camera goes to its stop, unless the view is the case's own stop 6. True on a hit.
bool TrophyCasePickAt(OfficeEnvironment& room, const std::array<float, 3>& origin,
                      const std::array<float, 3>& direction);
/// The office's dressing of its case: every cell's highlight hidden, and each trophy of the office shown only when
/// the user's skivor holds its award and no higher award of the same family (nobody's outside a career).
void TrophyCaseShowAwards(OfficeEnvironment& room);
/// Close up, the browsing cell becomes the trophy seen close up; back, the reverse. False when there is no such cell.
bool TrophyCaseZoom(bool in);

/// "TC01".."TC09" for a trophy seen close up, at most 62 characters; empty for any other cell.
[[nodiscard]] std::string TrophyCaseTitle(int32_t cell);
/// When and how often the user's skivor won the award of a trophy seen close up ("TC00" when never), at most 255
/// characters; empty for a cell without an award.
[[nodiscard]] std::string TrophyCaseText(int32_t cell);

}  // namespace office
