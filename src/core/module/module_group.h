// A module group: one of the game's top-level state machines. For each state it names the modules that must run.
// Only the manager changes a group's state.
#pragma once

#include "core/module/module_base.h"

#include <optional>
#include <span>
#include <string_view>

namespace core {

/// The groups share one numbering of states.
using GroupState = int;

/// The state of an inactive group. Activating in it means the group's default state.
inline constexpr GroupState kNoGroupState = -1;

struct GroupStateName {
    GroupState state;
    std::string_view name;
};

struct GroupTransition {
    GroupState from;
    GroupState to;
};

class ModuleGroup {
public:
    virtual ~ModuleGroup() = default;

    [[nodiscard]] virtual std::string_view Name() const = 0;

    /// Never empty; the first is the default state.
    [[nodiscard]] virtual std::span<const GroupStateName> States() const = 0;

    /// The moves that the group is meant to make. They are not enforced.
    [[nodiscard]] virtual std::span<const GroupTransition> Transitions() const = 0;

    /// Empty for a state that the group does not know.
    [[nodiscard]] virtual ModuleList ModulesFor(GroupState state) const = 0;

    [[nodiscard]] bool IsActive() const { return active_; }

    /// While a change is being applied, already the new state.
    [[nodiscard]] GroupState GetState() const { return pending_.value_or(current_); }

protected:
    /// The work of one frame. It may queue state changes.
    virtual void Update() = 0;

    /// Runs once the new state's modules have started, before that state becomes current.
    [[nodiscard]] virtual bool OnChange(GroupState oldState, GroupState newState) = 0;

    virtual void OnBeginChange(GroupState /*newState*/) {}
    virtual void OnEndChange(GroupState /*oldState*/) {}

private:
    friend class ModuleManager;

    void Init() { pending_.reset(); }
    void Activate(GroupState state);
    void Deactivate();
    void BeginChange(GroupState newState);
    void EndChange(GroupState newState);

    bool active_ = false;
    GroupState current_ = kNoGroupState;
    std::optional<GroupState> pending_;
};

}  // namespace core
