#include "pending/playbooks.h"

namespace pending {

tdb::DbResult PlaybookFilesOpenDefault()
{
    return tdb::DbResult::Ok;
}

void PlaybookFilesClose() {}

std::optional<int32_t> UserPlaybookPlayType(int32_t)
{
    return std::nullopt;
}

bool PlayTypeIsPass(int32_t type)
{
    return type >= 1 && type <= 6;
}

bool PlayTypeIsRunClass(int32_t type)
{
    return (type >= 11 && type <= 19) || type == 37 || type == 41;
}

tdb::DbResult PlaybookNameSet(int32_t, std::string_view)
{
    return tdb::DbResult::Ok;
}

bool PlaybookThreeFourFront(int32_t)
{
    return false;
}

}  // namespace pending
