/*
 * Passes or holds back one input event at a time, by a hook and two switches that the setters keep
 * in one shared state.
 */
#include "shell/input/input_filter.h"

#include <array>

namespace shell {
namespace {

struct TypeRange {
    uint32_t first;
    uint32_t last;
};
/// What a progress message holds back: the pads' buttons and sticks, and the keys.
constexpr std::array<TypeRange, 2> kHeldByProgress = {{{1, 19}, {47, 60}}};

struct FilterState {
    InputHook hook = nullptr;
    bool progressOpen = false;
    bool consoleReading = false;
};
FilterState filter;

}  // namespace

void SetInputHook(InputHook hook)
{
    filter.hook = hook;
}

void SetProgressMessageOpen(bool open)
{
    filter.progressOpen = open;
}

void SetConsoleReadsInput(bool reading)
{
    filter.consoleReading = reading;
}

bool InputEventFilter(const InputEventRecord& event, uint32_t type, float value)
{
    if (filter.hook != nullptr)
        filter.hook(event.port, type, value);
    // Both switches are read after the hook returns, so a hook that changes one affects this very
    // event.
    if (filter.consoleReading)
        return false;
    if (!filter.progressOpen)
        return true;
    // Both ends of a range are held: 19 stops and 20 passes, 46 passes and 47 stops.
    for (const TypeRange& range : kHeldByProgress)
        if (type >= range.first && type <= range.last)
            return false;
    return true;
}

}  // namespace shell
