// The set-up slots (STTM): the teams that take part in the league or the match being set up, where each one's data
// comes from, and how much of it has been copied in.
#pragma once

#include "franchise/records/setup/team_data.h"

namespace franchise {

inline constexpr int32_t kNoSetupSlot = 511;
inline constexpr DbResult kNoFreeSetupSlot{137};

/// What a slot says of its team; by default, an empty slot.
struct SetupTeam {
    TeamId team = kNoTeam;
    TeamId source = kNoTeam;  ///< TOID
    int32_t type = 31;        ///< TTYP
    int32_t image = -1;       ///< TDRI: its item in the per-team file
};

/// By default, the team's own place.
struct SetupPlace {
    int32_t conference = 3;
    int32_t division = 15;
    int32_t place = 7;
};

enum class SetupSource : int32_t { CurrentDatabase, League };

/// Replaces all slots by `count` empty ones.
DbResult SetupSlotsReset(int32_t count);
DbResult SetupSlotAddEmpty(int32_t slot);
/// Adds an empty slot above the highest; kNoSetupSlot on a failure.
DbResult SetupSlotAdd(int32_t& slot);
DbResult SetupSlotDelete(int32_t slot);
DbResult SetupSlotClear(int32_t slot);
DbResult SetupSlotFindFree(int32_t& slot);
DbResult SetupSlotWriteTeam(int32_t slot, const SetupTeam& team);
DbResult SetupSlotClearTeam(int32_t slot);
DbResult SetupSlotSetLoadFlag(int32_t slot, SetupSource source);
DbResult SetupSlotSetPlace(int32_t slot, const SetupPlace& place);
DbResult SetupSlotClearPlace(int32_t slot);
DbResult SetupSlotSetUnid(int32_t slot, int32_t networkId);
DbResult SetupSlotClearUnid(int32_t slot);

/// May change what is copied for one team.
using SetupMaskHook = void (*)(TeamId team, int32_t teamType, TeamCopyMasks& masks);

/// A run of slot copies into the current database: the id of its copy context, and its own mask hook.
struct TeamCopyHandle {
    int32_t context = kNoTeamCopyContext;
    SetupMaskHook maskHook = nullptr;
};

/// Opens a copy context on the current database for the handle; on a failure the handle names none.
DbResult TeamCopyHandleOpen(SetupMaskHook maskHook, TeamCopyHandle& handle);
/// Frees the handle's context, when it has one; the handle names none afterwards.
void TeamCopyHandleClose(TeamCopyHandle& handle);

enum class SetupIdMode { KeepAll, AsAsked };

/// Each returns the setting before. This hook goes before a handle's own.
SetupIdMode SetupSlotsSetIdMode(SetupIdMode mode);
SetupMaskHook SetupSlotsSetMaskHook(SetupMaskHook hook);

/// Copies in the tables that each slot's team still lacks, and settles its place in the league. Slots applied before a
/// failure keep their copies.
DbResult SetupSlotCopy(TeamCopyHandle& handle, std::span<const int32_t> slots, TeamCopyMasks masks);
DbResult SetupSlotCopyBySlot(TeamCopyHandle& handle, int32_t slot, TeamCopyMasks masks);
DbResult SetupSlotCopyEvery(TeamCopyHandle& handle, TeamCopyMasks masks);
/// Removes what the slot has copied, gives it another team and copies that in.
DbResult SetupSlotReplaceTeam(TeamCopyHandle& handle, int32_t slot, TeamId team, int32_t teamType, TeamCopyMasks masks);

/// The same with a handle of their own.
DbResult SetupSlotCopyWithContext(std::span<const int32_t> slots, TeamCopyMasks masks);
DbResult SetupSlotCopyOne(int32_t slot, TeamCopyMasks masks);
DbResult SetupSlotCopyAll(TeamCopyMasks masks);
DbResult SetupSlotAssign(int32_t slot, TeamId team, int32_t teamType, int32_t image, TeamCopyMasks masks);

/// Deletes what the slots have copied of these tables.
DbResult SetupSlotsRemoveData(std::span<const int32_t> slots, uint32_t tables);
DbResult SetupSlotClearMarks(int32_t slot, uint32_t tables);
DbResult SetupSlotsRemoveAllData(uint32_t tables);
/// Gives every slot's team the id that it came with.
DbResult SetupSlotsRestoreIds();

/// The league that a new franchise begins with, before the user changes it: one slot for each team of the league
/// database, in id order, under its own id and copied from there.
DbResult SetupSlotsFromLeague();

/// In a new franchise, no roster waits to be checked.
DbResult NewFranchiseOptionReset();

enum class StadiumUse { Usable, Withheld };

DbResult StadiumSetUsable(int32_t stadium, StadiumUse use);
/// The team's own stadium if it is usable, else that of a team listed with it, else any usable one.
DbResult StadiumForTeam(TeamId team, int32_t& stadium);

}  // namespace franchise
