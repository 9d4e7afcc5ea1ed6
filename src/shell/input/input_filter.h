// The filter that a front-end input event passes before the menus see it. An input hook, when one is installed,
// sees every event first. A progress message holds back the pads' buttons and sticks (types 1 to 19) and the keys
// (47 to 60) while it is open, and a console that reads input holds back everything. Main thread only.
#pragma once

#include <cstdint>

namespace shell {

/// One input event as the pads deliver it.
struct InputEventRecord {
    int32_t port = 0;
    uint32_t type = 0;
    float value = 0;
};

using InputHook = void (*)(int32_t port, uint32_t type, float value);
/// Installs the hook that sees each filtered event first; null removes it.
void SetInputHook(InputHook hook);
/// A progress message is open, or has closed.
void SetProgressMessageOpen(bool open);
/// A console reads the input, or has stopped.
void SetConsoleReadsInput(bool reading);

/// Tells the hook of the event (the record's port, with `type` and `value`), then whether the event may go on.
[[nodiscard]] bool InputEventFilter(const InputEventRecord& event, uint32_t type, float value);

}  // namespace shell
