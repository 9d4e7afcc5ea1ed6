// The ids that tie the franchise's tables together, and their special values.
// "None" is all ones in the width of the id's field.
#pragma once

#include <cstdint>

namespace franchise {

using TeamId = int32_t;    ///< TGID
using PlayerId = int32_t;  ///< PGID
using SkivorId = int32_t;  ///< CCID
using OwnerId = int32_t;   ///< OWID
using AgentId = int32_t;   ///< AGID

inline constexpr TeamId kLastLeagueTeam = 1008;
inline constexpr TeamId kFreeAgentTeam = 1009;  ///< unsigned players and unemployed skivors
inline constexpr TeamId kFirstAllStarTeam = 1010;
inline constexpr TeamId kSecondAllStarTeam = 1011;
inline constexpr TeamId kRetiredTeam = 1014;
inline constexpr TeamId kDraftPoolTeam = 1015;
inline constexpr TeamId kHomeSlotTeam = 1018;  ///< the home side's copy during a match
inline constexpr TeamId kAwaySlotTeam = 1019;
inline constexpr TeamId kWaiversTeam = 1022;
inline constexpr TeamId kNoTeam = 1023;

inline constexpr PlayerId kNoPlayer = 32767;
inline constexpr SkivorId kNoSkivor = 1023;
inline constexpr OwnerId kNoOwner = -1;

}  // namespace franchise
