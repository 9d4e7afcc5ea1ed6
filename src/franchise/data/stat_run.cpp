/*
 * Copies teams through the set-up slots with one handle kept in `state`, which is filled while a
 * run is open and empty otherwise. Once a run is open, passes over all slots or replacements of
 * single slots may follow; both are refused without it. Closing frees the handle and empties the
 * state.
 */
#include "franchise/data/stat_run.h"

#include "franchise/data/ids.h"

#include <optional>

namespace franchise {
namespace {

struct StatRunState {
    std::optional<TeamCopyHandle> run;
};

StatRunState state;

// What FranTeamFlagsFixup takes from each type of team (the slot's team type).
constexpr int32_t kTypeOneTeam = 1;
constexpr int32_t kTypeSixteenTeam = 16;
constexpr uint32_t kTypeOneCleared = kTeamDepthChart;
constexpr uint32_t kTypeSixteenCleared = kTeamDepthChart | kTeamPlayers;
constexpr uint32_t kSpecialTeamCleared = kNewTeamIds;

}  // namespace

DbResult StatRunOpen(SetupMaskHook hook)
{
    // A second open keeps the first run with its hook; the new hook is ignored.
    if (state.run)
        return DbResult::Ok;
    TeamCopyHandle run;
    const DbResult result = TeamCopyHandleOpen(hook, run);
    if (result != DbResult::Ok) {
        TeamCopyHandleClose(run);
        return result;
    }
    state.run = run;
    return DbResult::Ok;
}

DbResult StatRunAll(TeamCopyMasks masks)
{
    if (!state.run)
        return DbResult::BadArgument;
    return AllowNoRow(SetupSlotCopyEvery(*state.run, masks));
}

DbResult StatRunSetSlot(int32_t slot, TeamId team, int32_t teamType, int32_t image, TeamCopyMasks masks)
{
    if (!state.run)
        return DbResult::BadArgument;
    // The image is written first, and a failure here ends the call before the team is replaced.
    DB_TRY(DbExec("update STTM set TDRI = ? where SLNU = ?"_q, image, slot));
    return SetupSlotReplaceTeam(*state.run, slot, team, teamType, masks);
}

DbResult StatRunAllOnce(TeamCopyMasks masks)
{
    DB_TRY(StatRunOpen(nullptr));
    const DbResult result = StatRunAll(masks);
    StatRunClose();
    return result;
}

void StatRunClose()
{
    if (!state.run)
        return;
    TeamCopyHandleClose(*state.run);
    state.run.reset();
}

bool StatRunIsOpen()
{
    return state.run.has_value();
}

void FranTeamFlagsFixup(TeamId team, int32_t teamType, TeamCopyMasks& masks)
{
    if (teamType == kTypeOneTeam)
        masks.tables &= ~kTypeOneCleared;
    else if (teamType == kTypeSixteenTeam)
        masks.tables &= ~kTypeSixteenCleared;
    // Tested apart from the type, so a team of type 1 with an id in this range loses both its
    // depth chart and its new ids.
    if (team >= kFreeAgentTeam && team <= kNoTeam)
        masks.ids &= ~kSpecialTeamCleared;
}

}  // namespace franchise
