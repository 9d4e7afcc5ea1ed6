// Input contexts and input rule sets. Every input event is (port, event type, value). Which code receives it
// depends on the current input context, a number from 0 to 25 that the screen or state in front of the user selects:
// selecting a context installs its callback on every pad. Most callbacks hand the event to a rule set, whose
// Dispatch maps the event type to a handler; the action rule sets turn events into numbered actions. The module
// "InputRules" owns the rule sets. Main thread only.
#pragma once

#include "ui/shell_hooks.h"

#include <cstdint>

namespace shell {

using ui::InputCallback;
using ui::InputContext;
using ui::kInputContextCount;
/// The highest event type of the vocabulary.
inline constexpr uint32_t kLastEventType = 144;

/// Makes the context current and gives every pad its callback; a number outside the contexts leaves every pad
/// without one.
void SetInputContext(InputContext context);
/// Run every menu frame: keys pressed while a popup was answering, or on its way out after its answer, reach what
/// the popup went back to once it has gone and the screens are idle, one a frame in the order they came; they are
/// dropped when another popup is on its way, or after some three seconds.
void ReplayHeldInput();
/// Gives every pad the current context's callback again, as after the idle callback stood in for it.
void ReinstallInputContext();
/// Changes the current context without giving the pads its callback.
void SetInputContextId(InputContext context);
[[nodiscard]] InputContext GetInputContext();
/// Every pad gets the idle callback; the context number stays.
void ResetPadCallbacks();
[[nodiscard]] bool IsInputContextSet();
[[nodiscard]] InputCallback InputContextCallback(InputContext context);

/// A rule set maps each event type that has a handler to it; the base handlers do nothing.
class InputRuleSet {
public:
    virtual ~InputRuleSet() = default;
    /// Types above the vocabulary, and types with no handler, do nothing.
    void Dispatch(int32_t port, uint32_t type, float value);
    /// Rewrites an event before dispatch: on port 0 or 8, the arrows become face buttons, and face buttons become
    /// stick moves (or event 134 while buttons do not act as axes).
    virtual void TranslateEvent(int32_t port, uint32_t& type, float& value);
    [[nodiscard]] virtual bool ButtonsAsAxes() const { return true; }
    [[nodiscard]] static bool HasHandler(uint32_t type);

protected:
    virtual void Handle(int32_t /*port*/, uint32_t /*type*/, float /*value*/) {}
};

/// Turns events into numbered actions. While blocked, the interface takes no input from it.
class InputActionRuleSet : public InputRuleSet {
public:
    using ActionHandler = void (*)(int32_t port, int32_t action, float value);
    explicit InputActionRuleSet(ActionHandler onAction) : onAction_(onAction) {}
    void SetBlocked(bool blocked);
    void ClearBlocked() { blocked_ = false; }
    [[nodiscard]] bool Blocked() const { return blocked_; }
    [[nodiscard]] bool ButtonsAsAxes() const override;
    void OnAction(int32_t port, int32_t action, float value);

protected:
    void Handle(int32_t port, uint32_t type, float value) override;

private:
    /// The office's key for the next task: an action outside the draft, a reminder while the user must pick.
    void NextTaskKey(int32_t port, float value);
    ActionHandler onAction_;
    bool blocked_ = false;
};

/// The rule set of the title screen: a press of start or of the mouse goes on to the career.
[[nodiscard]] InputRuleSet* TitleRuleSet();
[[nodiscard]] InputActionRuleSet* OfficeRuleSet();
/// The rule set of the skivor-creation screen: its sideways keys turn the preview, a fixed set of events goes on to
/// the screen, and the rest are dropped.
[[nodiscard]] InputRuleSet* SkivorCreationRuleSet();

/// The init and shutdown of the module "InputRules".
bool CreateInputRuleSets();
bool DestroyInputRuleSets();
[[nodiscard]] bool InputRuleSetsExist();

}  // namespace shell
