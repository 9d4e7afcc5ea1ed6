// Players as rows: their ids, their creation and deletion, and their copies for a match (PLGA).
#pragma once

#include "franchise/data/db.h"

#include <vector>

namespace franchise {

inline constexpr PlayerId kLastPlayerId = 32587;
/// Players who were created by hand have their identity (POID) in this range.
inline constexpr int32_t kFirstCreatedIdentity = 65402;
inline constexpr int32_t kLastCreatedIdentity = 65466;

/// The lowest PGIDs that the table does not use, at most `wanted` of them.
DbResult PlayerFreeIds(DbTableId table, size_t wanted, std::vector<int32_t>& ids);
/// The same for the POIDs from `low` to `high`.
DbResult PlayerFreeIdentities(DbTableId table, int32_t low, int32_t high, size_t wanted, std::vector<int32_t>& ids);

/// Adds a blank player without a team. TableFull when no id is free; both outputs are then kNoPlayer.
DbResult PlayerCreate(PlayerId& player, int32_t& identity);
/// Gives him a new id and a created player's identity, and makes him a free agent.
DbResult PlayerRenew(PlayerId player);
/// Deletes him with his statistics, awards, injuries and news.
DbResult PlayerDelete(PlayerId player);

DbResult PlayerSetInt(PlayerId player, FourCc field, int32_t value);
DbResult PlayerSetText(PlayerId player, FourCc field, std::string_view text);

/// Turns every player's previous team from a lasting identity (TOID) into a team id.
DbResult PlayerPrevTeamRemap();

/// The scouting grade of a new prospect: the later he is expected to go, the less is known of him.
[[nodiscard]] int32_t ScoutGradeByDraft(int32_t round, int32_t place);

/// Copies both teams' players into PLGA; either may be kNoTeam.
DbResult MatchCopyPlayers(TeamId first, TeamId second);

/// Whose ratings go back: the home slot's offence and the away slot's defence, or all of the home slot.
enum class CopyBack { Split, HomeSlot };

/// Copies the attributes that changed in the match slots' copies back to the players themselves.
DbResult MatchRatingsCopyBack(CopyBack mode);

}  // namespace franchise
