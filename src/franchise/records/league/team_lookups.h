// Small facts about a team: how strong it is on the league's rating scale, and who runs it.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// TPRS.TPRT.
enum class RatingCategory : int32_t { Offence = 7, Defence = 8, Overall = 10 };

enum class RatingBand : int32_t { Strong, Middle, Weak };
enum class RatingClass : int32_t { Unknown, Strong, Middle, Weak };

template <typename T>
struct TeamSides {
    T overall{};
    T offence{};
    T defence{};
};

/// Reads the scale, which the bands and classes below need.
DbResult TeamRatingScaleStart();
void TeamRatingScaleStop();

[[nodiscard]] RatingBand RatingScaleBand(RatingCategory category, int32_t rating);
[[nodiscard]] RatingClass RatingBandToClass(RatingBand band);
DbResult TeamRatingBand(TeamId team, TeamSides<RatingBand>& bands);
/// All Unknown on a failure.
DbResult TeamRatingClass(TeamId team, TeamSides<RatingClass>& classes);

DbResult TeamHasHeadSkivor(TeamId team, bool& has);
/// One of the head skivor's flags, such as CFRR. Every flag is set for a team that has no head skivor.
DbResult TeamHeadSkivorByteField(TeamId team, FourCc field, bool& flag);
/// Whether the head skivor plays three defensive linemen.
DbResult TeamHeadSkivorCdtyLow(TeamId team, bool& threeFour);
/// Whether the user is the team's head skivor; a team without one is not the user's.
DbResult StaffGetMemberField(TeamId team, bool& userControlled);

inline constexpr int32_t kRelocatedTeamType = 5;

/// TEAM.TTYP.
DbResult LeagueTeamType(TeamId team, int32_t& type);

}  // namespace franchise
