#include "pending/playbooks.h"

namespace pending {

tdb::DbResult PlaybookFilesOpenDefault()
{
    return tdb::DbResult::Ok;
}

void PlaybookFilesClose() {}

}  // namespace pending
