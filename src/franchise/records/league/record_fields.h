// Where TEAM keeps a team's record in all its games, in those of its conference and in those of its division.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

struct RecordFields {
    FourCc wins;
    FourCc losses;
    FourCc ties;
    FourCc percentage = FourCc::None;
    FourCc pointsFor = FourCc::None;
    FourCc pointsAgainst = FourCc::None;
};

/// Indexed by GameScope.
inline constexpr std::array<RecordFields, 3> kRecordFields{{
    {"TSWI"_cc, "TSLO"_cc, "TSTI"_cc, "TWPC"_cc, "TSPF"_cc, "TSPA"_cc},
    {"tscw"_cc, "tscl"_cc, "tsct"_cc, "TCWP"_cc, "TCPF"_cc, "TCPA"_cc},
    {"tsdw"_cc, "tsdl"_cc, "tsdi"_cc, "TDWP"_cc, "TDPF"_cc, "TDPA"_cc},
}};

}  // namespace franchise
