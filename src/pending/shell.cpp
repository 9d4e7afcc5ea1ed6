#include "pending/shell.h"

namespace pending {

tdb::DbResult OfficeEventDispatch(int32_t)
{
    return tdb::DbResult::Ok;
}

std::vector<int32_t> InterviewCandidates()
{
    return {};
}

void InterviewCandidateRemove(int32_t) {}

}  // namespace pending
