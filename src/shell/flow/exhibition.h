// The exhibition: a single match between two teams that the user picks, played and followed by a return to the
// set-up. Its data live in the database EXHI, built from a template and completed from the standard tables, with the
// settings of SETT borrowed while it is entered. The mode moves between three phases through the same phase table
// that the franchise year uses, and MOIN records the phase, so a saved EXHI resumes where it was left.
#pragma once

#include "franchise/data/databases/databases.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"

namespace shell {

inline constexpr core::FourCc kExhibitionDb = core::literals::operator""_cc("EXHI", 4);

/// The phases of the exhibition as MOIN.MCSA holds them; NoPhase while none is installed, and in MPSA right after
/// the mode was entered.
enum class ExhibitionPhase : int32_t { Setup = 0, Entry = 1, Match = 2, NoPhase = 4 };

struct ExhibitionRecord {
    franchise::GameModeType modeType = franchise::GameModeType::Exhibition;
    franchise::DbTemplate image;  ///< what EXHI starts from: an item of the template file or a saved file
    int32_t userValue = 0;
};

/// Enters the mode in its first phase; it stops at the first failure, and the caller sees the mode not entered.
franchise::DbResult ExhibitionEnter(const ExhibitionRecord& record);
/// Enters the match phase: the teams of set-up slots 0 and 1 become the home and away teams, and their rosters are
/// built.
franchise::DbResult ExhibitionStartMatch();
/// The phase table of phase 0, 1 or 2; all empty for any other number.
[[nodiscard]] franchise::SeasonPhaseOps ExhibitionPhaseTable(ExhibitionPhase phase);
/// The mode's own close, load and save steps, which the save-data manager calls.
[[nodiscard]] const franchise::FranModeHooks& ExhibitionModeHooks();

/// Runs the set-up hooks of the franchise data caches in their order; the first failure ends it.
franchise::DbResult ModeCachesLoad();
void ModeCachesRelease();

/// Copies the league's teams of types 0 and 1 into the roster database, in team order, stopping at the first failed
/// copy; the transfer is closed on every path.
franchise::DbResult RosterCopyLeagueTeams();

}  // namespace shell
