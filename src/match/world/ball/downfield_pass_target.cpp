/*
 * The set flag, not the handle's value, decides whether a target is reported; nothing here clears
 * it, and a new receiver simply replaces the old one.
 */
#include "match/world/ball/downfield_pass_target.h"

#include "match/people/field_player.h"

namespace match {
namespace {

struct DownfieldTargetState {
    EntityHandle target = 0;
    bool set = false;
};

DownfieldTargetState state;

}  // namespace

void SetDownfieldPassTarget(const FieldPlayer& receiver)
{
    state.target = receiver.Handle();
    state.set = true;
}

std::optional<EntityHandle> DownfieldPassTarget()
{
    if (!state.set)
        return std::nullopt;
    return state.target;
}

}  // namespace match
