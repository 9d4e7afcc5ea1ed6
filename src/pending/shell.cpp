#include "pending/shell.h"

#include <map>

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

namespace {

std::map<int32_t, int32_t>& PadDevices()
{
    static std::map<int32_t, int32_t> devices;
    return devices;
}

}  // namespace

int32_t PadDevice(int32_t pad)
{
    const auto found = PadDevices().find(pad);
    return found != PadDevices().end() ? found->second : -1;
}

void PadSetDevice(int32_t pad, int32_t device)
{
    PadDevices()[pad] = device;
}

std::vector<ControllerAssignment> MatchControllerAssignments()
{
    return {};
}

int32_t GameHomeTeamId()
{
    return 0;
}

bool SideVibrationSetting(int32_t)
{
    return false;
}

namespace {
int32_t pauseLocks = 0;
}  // namespace

void PauseLockTake()
{
    ++pauseLocks;
}

void PauseLockRelease()
{
    if (pauseLocks > 0)
        --pauseLocks;
}

int32_t PauseLockCount()
{
    return pauseLocks;
}

float GraphicsBenchmarkScore()
{
    return 0.0f;
}

int32_t SkivorCreationStep()
{
    return 0;
}

}  // namespace pending
