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
