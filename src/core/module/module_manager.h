// The module manager starts and stops modules as the groups move between states: dependencies start first and stop
// last, and a module that two states both need runs on. A state change is queued, and applied at the next tick.
// A module that fails to start undoes nothing; the next list that reaches it tries again. Main thread only.
#pragma once

#include "core/module/module_group.h"

#include <array>
#include <cstddef>
#include <vector>

namespace core {

class ModuleManager {
public:
    virtual ~ModuleManager() = default;

    /// Fetches the groups and empties the queue.
    void Init();

    /// Lets go of the groups, which should be inactive by now.
    void Shutdown();

    [[nodiscard]] bool IsGroupActive(size_t group) const;
    [[nodiscard]] GroupState GetState(size_t group) const;

    /// Queues a change, unless the group is in that state already. False for an inactive group, and when the queue
    /// is full: it holds kQueuedChanges until the next tick.
    bool SetState(size_t group, GroupState state);

    /// The state of the first change queued for the group, or kNoGroupState.
    [[nodiscard]] GroupState PendingState(size_t group) const;
    [[nodiscard]] size_t QueuedCount() const { return queued_; }

    static constexpr size_t kQueuedChanges = 10;

    /// Makes an inactive group active and starts its state's modules. False if it was active, or one failed to start.
    bool Activate(size_t group, GroupState state = kNoGroupState);

    /// False if the group was inactive, or one of its modules failed to stop.
    bool Deactivate(size_t group);

    /// Applies the queued changes, and any that they queue, then updates every active group.
    /// False when a module or a group failed in one of the changes, all of which were applied nonetheless.
    bool Tick();

protected:
    [[nodiscard]] virtual size_t GroupCount() const = 0;
    [[nodiscard]] virtual ModuleGroup& GetGroup(size_t index) = 0;
    virtual void ReleaseGroup(size_t /*index*/, ModuleGroup& /*group*/) {}

private:
    struct Change {
        size_t group;
        GroupState state;
    };

    [[nodiscard]] static bool Apply(ModuleGroup& group, GroupState newState);

    std::vector<ModuleGroup*> groups_;
    std::array<Change, kQueuedChanges> queue_{};
    size_t queued_ = 0;
};

}  // namespace core
