// An engine module: one part of the game that is brought up and torn down as a whole.
// It runs from a successful start to a successful stop. The manager counts the lists that hold it, and stops it when
// the last of them lets go. Main thread only.
#pragma once

#include <span>
#include <string_view>

namespace core {

class ModuleBase;
using ModuleList = std::span<ModuleBase* const>;

class ModuleBase {
public:
    virtual ~ModuleBase() = default;

    /// Also the name of the heap group that the module's allocations are counted under.
    [[nodiscard]] virtual std::string_view Name() const = 0;

    /// The modules that must run before this one starts.
    [[nodiscard]] virtual ModuleList Dependencies() const { return {}; }

    /// Starts the module between its hooks. It takes no reference, so it also serves modules outside any list.
    [[nodiscard]] bool Start();

    void AddRef() { ++references_; }

    /// Drops a reference, and stops the module with the last; false when that stop fails.
    [[nodiscard]] bool Release();

    [[nodiscard]] bool IsRunning() const { return running_; }

protected:
    [[nodiscard]] virtual bool OnStart() = 0;
    [[nodiscard]] virtual bool OnStop() = 0;

    virtual void OnBeforeStart() {}
    /// Runs whether the start succeeded or not. Unless overridden, it calls the start callback.
    virtual void OnAfterStart();
    virtual void OnBeforeStop() {}
    virtual void OnAfterStop() {}

private:
    int references_ = 0;
    bool running_ = false;
};

using ModuleStartCallback = void (*)(ModuleBase& module);

/// Lets a long load do other work between two module starts. Null removes the callback.
void SetModuleStartCallback(ModuleStartCallback callback);

}  // namespace core
