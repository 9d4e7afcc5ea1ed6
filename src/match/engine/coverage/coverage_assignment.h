// The coverage assignment runs: at the snap every defender's assigned and second assigned slot is recomputed from
// the coverage lists, preset matchups move their defenders onto their receivers, the computer defence reads the
// offence before the snap, and during play crossing receivers make man defenders switch.
#pragma once

#include "match/engine/coverage/coverage_presnap.h"

namespace match {

void AssignCoverageAtSnap();
void AssignSecondSlots(CoverageList& listB, CoverageMarks& marks, int32_t countB);
/// Every frame of the pre-snap phase.
void DefensePreSnapRead();
void ApplyPresetMatchups();
/// Every frame of live play.
void UpdateCoverageSwitches();

}  // namespace match
