// The coverage list: the defenders whose assignment is coverage, and the reassignment of their coverage records.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

/// The script holds a zone or spy command (with the flag, also a blitz leg by a linebacker or corner).
[[nodiscard]] bool IsAssignmentCoverage(const AssignmentCommand* script, int32_t positionCode, bool includeBlitz);
[[nodiscard]] bool IsDeepCoverageDefender(const AssignmentCommand* script, const FieldPlayer& player,
                                          uint8_t& eligible);
int32_t BuildCoverageList();
void ReassignCoverage();

}  // namespace match
