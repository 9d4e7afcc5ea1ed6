/*
 * Keeps staged catches in one file-wide map keyed by player handle, which the setter fills, the
 * two catch getters read and the clear empties; an entry lasts until that clear.
 */
#include "pending/match_catch_hold.h"

#include "match/people/field_player.h"

#include <cstdint>
#include <unordered_map>

namespace pending {
namespace {

struct CatchHold {
    int32_t state = 0;
    float value = 1.0f;
};
/// Catches staged by handle; a receiver with none holds his ball firmly.
std::unordered_map<uint32_t, CatchHold> staged;

}  // namespace

int32_t ReceiverCatchState(const match::FieldPlayer& receiver)
{
    const auto found = staged.find(receiver.Handle());
    return found == staged.end() ? 0 : found->second.state;
}

float ReceiverCatchValue(const match::FieldPlayer& receiver)
{
    const auto found = staged.find(receiver.Handle());
    return found == staged.end() ? 1.0f : found->second.value;
}

void SetReceiverCatch(match::FieldPlayer& receiver, int32_t state, float value)
{
    // Staging the same receiver again overwrites his earlier pair, so the last call counts.
    staged[receiver.Handle()] = {state, value};
}

float GoingDownHoldValue(const match::FieldPlayer&)
{
    // Staged catches have no bearing on this value.
    return 0.0f;
}

void ClearReceiverCatches()
{
    staged.clear();
}

}  // namespace pending
