// Stand-in for the playbook files, which are not built yet: the default offence and defence books open as empty.
#pragma once

#include "tdb/result.h"

namespace pending {

tdb::DbResult PlaybookFilesOpenDefault();
void PlaybookFilesClose();

}  // namespace pending
