// The one row of GINF: the match that is being set up or played, kept so that a saved franchise can resume it.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

enum class MatchSide : int32_t { Home, Away };

/// GQTR once the match has ended.
inline constexpr int32_t kQuarterMatchOver = 6;

/// No teams, no stadium, no score.
DbResult GameInfoReset();

DbResult GameInfoSetField(FourCc field, DbValue value);
DbResult GameInfoField(FourCc field, int32_t& value);

DbResult GameInfoSetTeam(MatchSide side, TeamId team);
DbResult GameInfoSetScore(MatchSide side, int32_t score);
DbResult GameInfoSetUniform(MatchSide side, int32_t uniform);
DbResult GameInfoUniform(MatchSide side, int32_t& uniform);

/// GHPI and GHDP, or GAPI and GADP.
struct SidePlaybooks {
    int32_t offence = 0;
    int32_t defence = 0;
};

DbResult GameInfoSetPlaybooks(MatchSide side, SidePlaybooks playbooks);
DbResult GameInfoPlaybooks(MatchSide side, SidePlaybooks& playbooks);

struct MatchConditions {
    int32_t stadium = 127;
    int32_t timeOfDay = kNoKickoffTime;
    int32_t temperature = 127;    ///< GWTG
    int32_t precipitation = 127;  ///< GWPG
    int32_t wind = -1;            ///< GWWG
};

DbResult GameInfoSetConditions(const MatchConditions& conditions);
DbResult GameInfoConditions(MatchConditions& conditions);
DbResult GameInfoSetStadium(int32_t stadium);
DbResult GameInfoStadium(int32_t& stadium);

/// Each takes one off what the side has left, if it has any.
DbResult GameInfoUseTimeout(MatchSide side);
DbResult GameInfoUseChallenge(MatchSide side);

}  // namespace franchise
