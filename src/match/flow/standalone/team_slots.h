// The two team slots of a match set up outside a franchise: which team each side fields, from which database it
// comes, and on which controller side it plays. The two sides always differ. The slots keep their values for the
// program's life.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <optional>
#include <string>

namespace match {

using franchise::DbResult;
using franchise::SkivorId;
using franchise::TeamId;

inline constexpr int32_t kTeamSlotCount = 2;

/// Where a slot's team comes from. The numbers are those the screens pass.
enum class TeamSource : int32_t {
    League = 0,     ///< the league's template
    Franchise = 1,  ///< the user's franchise
    SavedFile = 2,  ///< a saved team, loaded into the league's database
};

[[nodiscard]] TeamId TeamSlotTeam(int32_t slot);
void SetTeamSlotTeam(int32_t slot, TeamId team);

/// 0 or 1.
[[nodiscard]] int32_t TeamSlotSide(int32_t slot);
/// The other slot takes the other side; a side other than 0 or 1 changes nothing.
void SetTeamSlotSide(int32_t slot, int32_t side);

[[nodiscard]] TeamSource TeamSlotSource(int32_t slot);
/// The league and saved files carry the other slot along, unless it plays from the franchise; a saved file also
/// names the file that both slots share.
void SetTeamSlotSource(int32_t slot, TeamSource source, int32_t savedIndex);
/// The shared saved file, while either slot plays from one.
[[nodiscard]] std::optional<int32_t> TeamSlotSavedIndex();

/// The database that the slot's team is read from.
[[nodiscard]] franchise::FourCc TeamSlotDatabase(int32_t slot);

/// The team that the slot starts with in the database in force; the slot's number when the league lacks it.
[[nodiscard]] TeamId TeamSlotDefaultTeam(int32_t slot);

// What the quick-match screens ask of a slot's team, in the slot's database.

/// kNoHeadSkivor when the team has none.
inline constexpr SkivorId kNoHeadSkivor = -1;
[[nodiscard]] SkivorId TeamSlotHeadSkivorId(int32_t slot, TeamId team);
DbResult TeamSlotHeadSkivorName(int32_t slot, TeamId team, std::string& name);

struct TeamRatings {
    int32_t overall = 0;
    int32_t offence = 0;
    int32_t defence = 0;
};
DbResult TeamSlotTeamRatings(int32_t slot, TeamId team, TeamRatings& ratings);

struct SkivorAuq {
    int32_t quarterbacks = 0;  ///< AUQQ
    int32_t backs = 0;         ///< AUQB
};
DbResult TeamSlotHeadSkivorAuq(int32_t slot, TeamId team, SkivorAuq& auq);

}  // namespace match
