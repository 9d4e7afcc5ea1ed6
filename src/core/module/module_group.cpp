/*
 * Holds a group's current and pending state while the manager changes it.
 */
#include "core/module/module_group.h"

#include <utility>

namespace core {

void ModuleGroup::Activate(GroupState state)
{
    current_ = state == kNoGroupState ? States().front().state : state;
    active_ = true;
}

void ModuleGroup::Deactivate()
{
    current_ = kNoGroupState;
    active_ = false;
}

void ModuleGroup::BeginChange(GroupState newState)
{
    // GetState still gives the old state in this hook; in OnEndChange it gives the new one.
    OnBeginChange(newState);
    pending_ = newState;
}

void ModuleGroup::EndChange(GroupState newState)
{
    const GroupState oldState = std::exchange(current_, newState);
    pending_.reset();
    OnEndChange(oldState);
}

}  // namespace core
