/*
 * Runs a module's start and stop hooks in order and keeps its running flag in step with their
 * results.
 */
#include "core/module/module_base.h"

namespace core {
namespace {

ModuleStartCallback startCallback = nullptr;

}  // namespace

bool ModuleBase::Start()
{
    OnBeforeStart();
    const bool started = OnStart();
    if (started)
        running_ = true;
    OnAfterStart();
    return started;
}

bool ModuleBase::Release()
{
    if (--references_ > 0)
        return true;
    OnBeforeStop();
    // A failed stop leaves the module marked as running, though its last reference is gone.
    if (running_ && OnStop())
        running_ = false;
    OnAfterStop();
    return !running_;
}

void ModuleBase::OnAfterStart()
{
    if (startCallback)
        startCallback(*this);
}

void SetModuleStartCallback(ModuleStartCallback callback)
{
    startCallback = callback;
}

}  // namespace core
