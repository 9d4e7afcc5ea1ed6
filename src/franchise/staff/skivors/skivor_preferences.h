// How a head skivor's way of playing follows the team that he has.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

enum class BackShareUpdate { IfComputerKeepsDepthChart, Always };

/// Sets the starting back's share of carries (CRBT) by how much better he is than his backup.
DbResult SkivorRunningBackShare(TeamId team, BackShareUpdate when);

struct PlaybookPrefs {
    static constexpr int32_t kTeamsPlaybook = 63;
    static constexpr int32_t kPlaybooksFront = 127;

    int32_t offense;  ///< CPID
    int32_t defense;  ///< CDID
    int32_t front;    ///< CDTY
};

/// Replaces the values that stand for the team's own.
DbResult SkivorPlaybookPrefsResolve(TeamId team, PlaybookPrefs& prefs);

/// What a skivor does to a player's morale in an exchange of that kind; kinds 0 and 2 move it further.
DbResult PlayerMoraleFromSkivor(int32_t kind, PlayerId player);

}  // namespace franchise
