/*
 * Keeps the two slots of a match in one module-level state, with slot numbers range-checked before
 * use. Setters carry a change over to the other slot where the two depend on each other: the sides
 * stay opposite, and a league slot never stands beside a saved-file slot. A slot's source in turn
 * picks the database that its team is read from.
 */
#include "match/flow/standalone/team_slots.h"

#include "franchise/data/databases/databases.h"

namespace match {
namespace {

struct TeamSlot {
    int32_t side = 0;
    TeamId team = franchise::kNoTeam;
    TeamSource source = TeamSource::League;
};

struct SlotsState {
    std::array<TeamSlot, kTeamSlotCount> slots{{{.side = 0}, {.side = 1}}};
    int32_t savedIndex = 0;
};

SlotsState state;

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < kTeamSlotCount;
}

// Does no range check; callers test IsSlot first.
TeamSlot& SlotOf(int32_t slot)
{
    return state.slots[static_cast<size_t>(slot)];
}

// 1 - slot pairs 0 with 1, so this holds for exactly two slots.
TeamSlot& Other(int32_t slot)
{
    return state.slots[static_cast<size_t>(1 - slot)];
}

}  // namespace

TeamId TeamSlotTeam(int32_t slot)
{
    return IsSlot(slot) ? SlotOf(slot).team : franchise::kNoTeam;
}

void SetTeamSlotTeam(int32_t slot, TeamId team)
{
    if (IsSlot(slot))
        SlotOf(slot).team = team;
}

int32_t TeamSlotSide(int32_t slot)
{
    return IsSlot(slot) ? SlotOf(slot).side : 0;
}

void SetTeamSlotSide(int32_t slot, int32_t side)
{
    if (!IsSlot(slot) || (side != 0 && side != 1))
        return;
    SlotOf(slot).side = side;
    Other(slot).side = 1 - side;
}

TeamSource TeamSlotSource(int32_t slot)
{
    return IsSlot(slot) ? SlotOf(slot).source : TeamSource::League;
}

void SetTeamSlotSource(int32_t slot, TeamSource source, int32_t savedIndex)
{
    if (!IsSlot(slot))
        return;
    SlotOf(slot).source = source;
    // A franchise slot stands alone: the other slot keeps its source.
    if (source == TeamSource::Franchise)
        return;
    if (Other(slot).source != TeamSource::Franchise)
        Other(slot).source = source;
    if (source == TeamSource::SavedFile)
        state.savedIndex = savedIndex;
}

std::optional<int32_t> TeamSlotSavedIndex()
{
    // The index outlives a change of source, so it is given out only while a slot still uses it.
    for (const TeamSlot& slot : state.slots) {
        if (slot.source == TeamSource::SavedFile)
            return state.savedIndex;
    }
    return std::nullopt;
}

franchise::FourCc TeamSlotDatabase(int32_t slot)
{
    return TeamSlotSource(slot) == TeamSource::Franchise ? franchise::kFranchiseDb : franchise::kLeagueDb;
}

}  // namespace match
