// The draft picks that a team owes for signing another team's restricted free agent.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

struct RfaCompensation {
    static constexpr int32_t kNoPick = 511;

    int32_t firstPick = kNoPick;
    int32_t secondPick = kNoPick;
    bool possible = false;  ///< the signing team holds all the picks that the tender asks for
};

/// Chooses among the picks that the team has not promised for other players. `tender` is in money units.
DbResult RfaCompensationPicks(PlayerId player, TeamId signingTeam, int32_t tender, RfaCompensation& compensation);

/// The row callback that sets RFPL.PWRA to the overall weighted by position. Its fields are PDRP, POVR and PWRA.
inline constexpr FourCc kRfaListWeightCallback = "RFAP"_cc;

/// Does nothing when the callback is registered.
DbResult RfaListWeightRegister();
DbResult RfaListWeightUnregister();

}  // namespace franchise
