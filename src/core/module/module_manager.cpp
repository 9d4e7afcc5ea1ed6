/*
 * Turns state changes into reference counts on modules, walking each list and its dependencies
 * recursively. Acquire only counts, Release stops what reaches zero, and Start brings up whatever
 * is not yet running. Tick drains the queue through Apply before it updates the groups, so an
 * update sees settled states, and a change queued by an update waits for the next tick.
 */
#include "core/module/module_manager.h"

#include "core/memory/diagnostics.h"

#include <algorithm>
#include <span>

namespace core {
namespace {

/// A module gains one reference for each path that reaches it.
void Acquire(ModuleList modules)
{
    // If two listed modules depend on a third, that one gains two references; Release walks the
    // same paths and drops both.
    for (ModuleBase* module : modules) {
        Acquire(module->Dependencies());
        module->AddRef();
    }
}

bool Release(ModuleList modules)
{
    bool allStopped = true;
    for (ModuleBase* module : modules) {
        {
            // The scope closes before the recursion, so each dependency is stopped under its own
            // name.
            const ScopedMemGroup group(MemHeapId::Main, module->Name());
            // The compound assignment does not short-circuit, so every module is released even
            // after a failure.
            allStopped &= module->Release();
        }
        allStopped &= Release(module->Dependencies());
    }
    return allStopped;
}

bool Start(ModuleList modules)
{
    bool allStarted = true;
    for (ModuleBase* module : modules) {
        allStarted &= Start(module->Dependencies());
        if (!module->IsRunning()) {
            const ScopedMemGroup group(MemHeapId::Main, module->Name());
            allStarted &= module->Start();
        }
    }
    return allStarted;
}

}  // namespace

void ModuleManager::Init()
{
    queued_ = 0;
    groups_.clear();
    for (size_t index = 0; index < GroupCount(); ++index)
        groups_.emplace_back(&GetGroup(index))->Init();
}

void ModuleManager::Shutdown()
{
    for (size_t index = 0; index < groups_.size(); ++index)
        ReleaseGroup(index, *groups_[index]);
    groups_.clear();
    queued_ = 0;
}

bool ModuleManager::IsGroupActive(size_t group) const
{
    return group < groups_.size() && groups_[group]->IsActive();
}

GroupState ModuleManager::GetState(size_t group) const
{
    return group < groups_.size() ? groups_[group]->GetState() : kNoGroupState;
}

bool ModuleManager::SetState(size_t group, GroupState state)
{
    if (GetState(group) == state)
        return true;
    if (!IsGroupActive(group) || queued_ == queue_.size())
        return false;
    queue_[queued_++] = {group, state};
    return true;
}

GroupState ModuleManager::PendingState(size_t group) const
{
    const auto queued = std::span(queue_).first(queued_);
    const auto change = std::ranges::find(queued, group, &Change::group);
    return change == queued.end() ? kNoGroupState : change->state;
}

bool ModuleManager::Activate(size_t index, GroupState state)
{
    if (index >= groups_.size() || IsGroupActive(index))
        return false;
    ModuleGroup& group = *groups_[index];
    group.Activate(state);
    // Read back from the group, because Activate replaces kNoGroupState with the default state.
    const ModuleList modules = group.ModulesFor(group.GetState());
    Acquire(modules);
    return Start(modules);
}

bool ModuleManager::Deactivate(size_t index)
{
    if (!IsGroupActive(index))
        return false;
    ModuleGroup& group = *groups_[index];
    // Fetched before the group is deactivated, which clears its state.
    const ModuleList modules = group.ModulesFor(group.GetState());
    group.Deactivate();
    return Release(modules);
}

bool ModuleManager::Tick()
{
    bool succeeded = true;
    // Changes that these changes queue are applied in this tick too: the count is read again after each.
    for (size_t i = 0; i < queued_; ++i) {
        const Change change = queue_[i];
        // Checked again here, since an earlier change may have deactivated the group or brought it
        // to this state.
        if (IsGroupActive(change.group) && GetState(change.group) != change.state)
            succeeded &= Apply(*groups_[change.group], change.state);
    }
    // Slots are not reused until now, so changes queued while others are applied count towards the
    // same limit of ten.
    queued_ = 0;

    for (ModuleGroup* group : groups_) {
        if (group->IsActive()) {
            const ScopedMemGroup named(MemHeapId::All, group->Name());
            group->Update();
        }
    }
    return succeeded;
}

/// The old state is read now, not when the change was queued: an earlier change may have let go of that one's modules.
bool ModuleManager::Apply(ModuleGroup& group, GroupState newState)
{
    const GroupState oldState = group.GetState();
    const ModuleList newModules = group.ModulesFor(newState);
    // Acquiring before releasing keeps shared modules running: the count goes from 1 to 2 and back
    // to 1, never reaching 0.
    Acquire(newModules);
    bool succeeded = Release(group.ModulesFor(oldState));
    // Modules stopped above still saw the old state through GetState; those started below see the
    // new one.
    group.BeginChange(newState);
    succeeded &= Start(newModules);
    {
        const ScopedMemGroup named(MemHeapId::All, group.Name());
        succeeded &= group.OnChange(oldState, newState);
    }
    group.EndChange(newState);
    return succeeded;
}

}  // namespace core
