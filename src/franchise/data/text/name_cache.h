// The names of teams and players for display. Screens ask for the same one many times over, so the last team and the
// last player are kept.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

inline constexpr int32_t kNoLogo = 15;

/// The place name (TLNA), abbreviation (TSNA), display name (TDNA) and city; empty for no team.
[[nodiscard]] std::string CopyTeamLongName(TeamId team);
[[nodiscard]] std::string CopyTeamAbbrev(TeamId team);
[[nodiscard]] std::string CopyTeamNickname(TeamId team);
[[nodiscard]] std::string CopyTeamCity(TeamId team);
[[nodiscard]] int32_t GetTeamLogo(TeamId team);

/// One blank for no player.
[[nodiscard]] std::string CopyPlayerFirstName(PlayerId player);
[[nodiscard]] std::string CopyPlayerLastName(PlayerId player);
/// "J. Smith".
[[nodiscard]] std::string FormatPlayerShortName(PlayerId player);

void InvalidateTeamCache();
void InvalidatePlayerCache();
void InvalidateTextCaches();

}  // namespace franchise
