#include "pending/franchise_office.h"

namespace pending {

using tdb::DbResult;

DbResult MeetingCharacterSetup(uint32_t)
{
    return DbResult::Ok;
}

}  // namespace pending

namespace pending {

void OfficeModuleWork(std::string_view, bool) {}

void MatchInputEvent(int32_t, int32_t, uint32_t, float) {}

int32_t OfficeEnvironmentKind()
{
    return 0;
}

}  // namespace pending

namespace pending {

void OfficeManagerComeUp() {}

void OfficeRebuildForUserTeam() {}

}  // namespace pending

namespace pending {

bool OfficeSceneExists()
{
    return false;
}

void OfficeScenePause() {}

void OfficeSceneResume() {}

void OfficePreloadRelease() {}

void OfficePreloadLoad() {}

}  // namespace pending

namespace pending {}  // namespace pending
