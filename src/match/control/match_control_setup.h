// The match's control set-up: the two teams written into the team set-up table, controllers bound to the two team
// slots, ready messages with a link peer, the OFMC option and the uniforms, and the bindings undone afterwards. During
// a match, a player's attributes are reloaded after a substitution and a side's play personnel collected.
#pragma once

#include "match/setup/match_teams.h"
#include "tdb/result.h"
#include <array>
#include <cstdint>
#include <memory>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

inline constexpr int32_t kPadCount = 19;

/// Writes the two teams into STTM, publishes the controllers and sends 'redy' for the owned slots.
[[nodiscard]] tdb::DbResult MatchSetupTeams();
/// Prepares the sides, the uniforms and the OFMC option and binds the controllers.
[[nodiscard]] tdb::DbResult MatchSetupStart();
/// Binds the two sides' controllers in TMCO for the game mode.
[[nodiscard]] tdb::DbResult TeamControlForMatch();
/// Removes every present pad from TMCO, then binds the two controllers.
[[nodiscard]] tdb::DbResult TeamControlForAll();
/// The set-up run by the shell and the online start; the peer link state less one when it is not 0.
[[nodiscard]] int32_t MatchSetupRun();
/// Releases the slots' users and writes the uniforms and setting codes back.
[[nodiscard]] tdb::DbResult MatchSetupEnd();
[[nodiscard]] tdb::DbResult MatchSetupLeave();
[[nodiscard]] tdb::DbResult MatchSetupCancel();
[[nodiscard]] tdb::DbResult MatchSetupAfterOnline();
/// Stores the side's offensive and defensive playbook codes (63 for one that names none), which the set-up's end
/// writes into the game-info row; a side given none keeps the row's.
void SideSettingCodes(int32_t side, int32_t a, int32_t b);
/// Reloads one player's attributes and game ratings from PLGA after a substitution.
[[nodiscard]] tdb::DbResult PlayerReloadAttributes(int32_t side, int32_t index);
/// The 11 player ids of the side's play personnel, and the cursor over their rows of the side's team (null when
/// the depth chart could not be applied).
[[nodiscard]] tdb::DbResult PlayPersonnel(int32_t side, std::array<int32_t, 11>& ids,
                                          std::unique_ptr<SidePlayerRows>& rows);

}  // namespace match
