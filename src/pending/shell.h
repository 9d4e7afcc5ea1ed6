// Stand-in for the shell's office-event dispatcher, which runs the office function registered for an event kind.
// Nothing is registered yet, so every kind does nothing.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <vector>

namespace pending {

tdb::DbResult OfficeEventDispatch(int32_t kind);

/// The skivors whom the user has asked to interview, as the session keeps them; none yet.
std::vector<int32_t> InterviewCandidates();
void InterviewCandidateRemove(int32_t skivor);

}  // namespace pending

namespace pending {

/// The shell's current input context, which decides who gets the pads' actions; the menus start in context 4.
[[nodiscard]] int32_t InputContext();
void SetInputContext(int32_t context);

}  // namespace pending
