/*
 * Forwards the franchise's simulation lines and its end-of-run notice to the simulation log
 * through one static hook object. Binding takes only an empty slot, and unbinding clears the slot
 * only if it holds this object, so another binder's hooks stay in place.
 */
#include "ui/sim_log_hooks.h"

#include "franchise/season/hooks.h"
#include "ui/mode_objects.h"

namespace ui {

namespace {

class SimLogScreenHooks final : public franchise::ScreenHooks {
public:
    void AddSimLine(franchise::SimLineKind kind, std::string_view upperCaseText) override
    {
        SimLogAddLine(static_cast<int32_t>(kind), upperCaseText);
    }
    void SimComplete(bool autoSaveOn) override { SimLogNotifyComplete(autoSaveOn); }
};

SimLogScreenHooks simLogHooks;

}  // namespace

void BindSimLogHooks()
{
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    if (!hooks.screens)
        hooks.screens = &simLogHooks;
}

void UnbindSimLogHooks()
{
    franchise::FranchiseHooks& hooks = franchise::BoundHooks();
    if (hooks.screens == &simLogHooks)
        hooks.screens = nullptr;
}

}  // namespace ui
