// Who is injured: between matches (INJY), and in the running match (IGAM). A player has at most one row in each.
// A question that cannot be answered is answered as for a healthy player.
#pragma once

#include "franchise/personnel/injuries/injury_model.h"

#include <optional>
#include <vector>

namespace franchise {

/// Nothing for a healthy player.
DbResult InjLookup(PlayerId player, std::optional<Injury>& injury);
DbResult InjInGameLookup(PlayerId player, std::optional<Injury>& injury);
DbResult InjLookupIn(FourCc table, PlayerId player, std::optional<Injury>& injury);

[[nodiscard]] bool InjIsInjured(PlayerId player);
/// As InjWeeksOut counts them.
[[nodiscard]] int32_t InjWeeksOutOf(PlayerId player);
[[nodiscard]] bool InjIsLingering(PlayerId player);
[[nodiscard]] core::Real24 InjEffectivenessOf(PlayerId player);
/// Fit also for one who is out altogether.
[[nodiscard]] InjuryStatus InjStatusStepOf(PlayerId player);
/// He is injured, but well enough to play.
[[nodiscard]] bool InjMayPlayHurt(PlayerId player);

/// How the screens and the weekly goals class a player between matches: healthy (also no player), out, or playing
/// hurt, the worse the higher.
enum class PlayStatus : int32_t { Healthy = 0, Out = 1, Probable = 2, Questionable = 3, Doubtful = 4 };
[[nodiscard]] PlayStatus PlayerInjuryStatus(PlayerId player);

/// False until the new injury has been looked at.
[[nodiscard]] bool InjInGameSettled(PlayerId player);
[[nodiscard]] bool InjHasShortInGameInjury(PlayerId player);
[[nodiscard]] bool InjMayReturnThisGame(PlayerId player);
[[nodiscard]] core::Real24 InjInGameEffectivenessOf(PlayerId player);
[[nodiscard]] InjuryStatus InjInGameStatusStepOf(PlayerId player);

struct InjuredPlayer {
    PlayerId player = kNoPlayer;
    InjuryType type = kNoInjuryType;
    int32_t weeksOut = 0;
};

DbResult InjCountForTeam(TeamId team, int32_t& count);
DbResult InjListForTeam(TeamId team, std::vector<InjuredPlayer>& injured);

/// Lowers the ratings and overalls of the injured in a working table of players.
DbResult InjApplyToTable(FourCc injuryTable, FourCc playerTable);
/// Deletes the table's rows of the players who have one in the list.
DbResult InjPurgeListed(FourCc table, FourCc list);
DbResult InjClearAll();

}  // namespace franchise
