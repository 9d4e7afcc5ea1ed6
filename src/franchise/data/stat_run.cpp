#include "franchise/data/stat_run.h"

#include "franchise/data/ids.h"

namespace franchise {
namespace {

struct StatRunState {
    pending::StatRun* run = nullptr;
};

StatRunState state;

// What FranTeamFlagsFixup takes from each type of team (the slot's team type).
constexpr int32_t kTypeOneTeam = 1;
constexpr int32_t kTypeSixteenTeam = 16;
constexpr uint32_t kTypeOneCleared = 0x8;
constexpr uint32_t kTypeSixteenCleared = 0x1000008;
constexpr uint32_t kSpecialTeamCleared = 0x1;

}  // namespace

DbResult StatRunOpen(pending::StatRowHandler handler)
{
    if (state.run != nullptr)
        return DbResult::Ok;
    pending::StatRun* run = nullptr;
    const DbResult result = pending::StatRunCreate(handler, run);
    if (result != DbResult::Ok) {
        if (run != nullptr)
            pending::StatRunFree(run);
        return result;
    }
    state.run = run;
    return DbResult::Ok;
}

DbResult StatRunAllOnce(uint32_t mask, int32_t kind)
{
    DB_TRY(StatRunOpen(nullptr));
    const DbResult result = pending::StatRunPassAll(state.run, mask, kind);
    StatRunClose();
    return result;
}

void StatRunClose()
{
    if (state.run == nullptr)
        return;
    pending::StatRunFree(state.run);
    state.run = nullptr;
}

bool StatRunIsOpen()
{
    return state.run != nullptr;
}

void FranTeamFlagsFixup(int32_t team, int32_t teamType, uint32_t& flags, uint32_t& flags2)
{
    if (teamType == kTypeOneTeam)
        flags &= ~kTypeOneCleared;
    else if (teamType == kTypeSixteenTeam)
        flags &= ~kTypeSixteenCleared;
    if (team >= kFreeAgentTeam && team <= kNoTeam)
        flags2 &= ~kSpecialTeamCleared;
}

}  // namespace franchise
