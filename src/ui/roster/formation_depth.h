// The formation depth view: the formations of the user's playbook for one side of the ball (offence 0, defence 1),
// each a family of sets of eleven spots, and the player whom the user names for each spot of a set (a PLSU row of
// team, family side, set and spot). The chosen family and set live here; the spots of the chosen set are loaded into
// the depth chart's formation spots. A family or set index outside the lists is refused and changes nothing.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

inline constexpr int32_t kFormationSides = 2;
inline constexpr size_t kFormationNameLength = 15;  ///< a longer name does not fit the selectors
inline constexpr std::string_view kUnnamedSet = "NO_NAME";

/// Opens the side's formations and chooses the first family and its first set; false for a side that is none.
bool FormationOpenSide(int32_t side);
[[nodiscard]] int32_t FormationSide();
/// The PFIO value of the side's rows.
[[nodiscard]] int32_t FormationSideCode(int32_t side);

/// The families of the open side.
[[nodiscard]] int32_t FormationCount();
[[nodiscard]] int32_t FormationCurrent();
[[nodiscard]] std::string FormationFamilyName(int32_t family);
[[nodiscard]] int32_t FormationFamilyId(int32_t family);
[[nodiscard]] std::string FormationCurrentName();
/// Chooses a family and its first set.
bool FormationSelectIndex(int32_t family);

/// The sets of the chosen family.
[[nodiscard]] int32_t FormationSetCount();
[[nodiscard]] int32_t FormationSetCurrent();
/// The chosen set's code (SETL); 0 while none is chosen.
[[nodiscard]] int32_t FormationSetCode();
/// Its name as shown, cut to what the selectors hold: an unnamed set is its family's base set and takes its name.
[[nodiscard]] std::string FormationSetCurrentName();
/// Chooses a set of the family and loads its spots.
bool FormationSelectSet(int32_t set);
/// The chosen set's spots from the playbook with the players named for them; a spot the set lacks is empty.
[[nodiscard]] franchise::DbResult FormationLoadSpots();

/// The named players of a team's sets. In an online match each change goes to the peer, which applies it on both
/// sides; elsewhere it is stored at once.
[[nodiscard]] franchise::DbResult FormationAssign(franchise::TeamId team, int32_t set, int32_t spot,
                                                  franchise::PlayerId player, int32_t side);
[[nodiscard]] franchise::DbResult FormationRemovePlayer(int32_t side, franchise::PlayerId player,
                                                        franchise::TeamId team);
[[nodiscard]] franchise::DbResult FormationClearSpot(int32_t side, int32_t set, franchise::TeamId team, int32_t spot);
[[nodiscard]] franchise::DbResult FormationClearSet(int32_t side, int32_t set, franchise::TeamId team);
/// The same for the team shown, the chosen set and side, and the chosen spot; the spots are loaded again.
[[nodiscard]] franchise::DbResult FormationAssignSelected(franchise::PlayerId player);
[[nodiscard]] franchise::DbResult FormationClearSelected();
[[nodiscard]] franchise::DbResult FormationClearCurrentSet();
/// The answer to clearing the shown set: 0 clears it.
void FormationClearResult(uint8_t answer);

}  // namespace ui
