/*
 * Copies clip paths into fixed buffers for script calls, and keeps one file-wide array of raw
 * listener pointers for per-frame updates. The four call methods narrow down to two, which ask
 * whether the runtime is up before they pass the stored path on. A listener's constructor and
 * destructor add and remove it, while UpdateAll walks a copy of the array and looks each pointer
 * up in the live one. Nothing here locks the array.
 */
#include "ui/script/frame_listeners.h"

#include <algorithm>
#include <cstring>

#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"

namespace ui {

namespace {

struct ListenerList {
    std::array<UiFrameListener*, UiFrameListenerList::kCapacity> entries{};
    size_t count = 0;
};
ListenerList listeners;

}  // namespace

UiMovieTarget::UiMovieTarget(std::string_view path)
{
    // One byte is held back for the terminator, which the zero-filled array supplies: an
    // 80-character path copies 63 and leaves path_[63] at zero.
    const size_t length = std::min(path.size(), kPathCapacity - 1);
    std::memcpy(path_.data(), path.data(), length);
}

bool UiMovieTarget::Call(const char* function, std::span<const char* const> arguments) const
{
    return CallResult(function, {}, arguments);
}

bool UiMovieTarget::CallValues(const char* function, std::span<kiv::KivValue* const> arguments) const
{
    return CallValuesResult(function, {}, arguments);
}

bool UiMovieTarget::CallResult(const char* function, std::span<char> result,
                               std::span<const char* const> arguments) const
{
    return kiv::KivIsInitialized() && kiv::KivCallFunctionStr(function, result, path_.data(), arguments);
}

bool UiMovieTarget::CallValuesResult(const char* function, std::span<char> result,
                                     std::span<kiv::KivValue* const> arguments) const
{
    return kiv::KivIsInitialized() && kiv::KivCallFunctionValues(function, result, path_.data(), arguments);
}

UiFrameListener::UiFrameListener()
{
    (void)UiFrameListenerList::Add(this);
}

UiFrameListener::~UiFrameListener()
{
    UiFrameListenerList::Remove(this);
}

bool UiFrameListener::Listening() const
{
    return UiFrameListenerList::Contains(this);
}

namespace UiFrameListenerList {

bool Add(UiFrameListener* listener)
{
    if (listeners.count == kCapacity)
        return false;
    // Just the pointer is stored. The base constructor calls this before the derived object
    // exists, so a virtual call here would fail. Duplicates are not looked for.
    listeners.entries[listeners.count++] = listener;
    return true;
}

void Remove(UiFrameListener* listener)
{
    auto end = listeners.entries.begin() + static_cast<ptrdiff_t>(listeners.count);
    auto kept = std::remove(listeners.entries.begin(), end, listener);
    // The freed tail is nulled: removing B from A, B, C leaves A, C, null and a count of 2.
    std::fill(kept, end, nullptr);
    listeners.count = static_cast<size_t>(kept - listeners.entries.begin());
}

void UpdateAll()
{
    // A snapshot, checked against the live list before each call: a listener removed by an earlier update (even
    // itself, or a later one) is skipped, and one added meanwhile waits for the next frame.
    const auto snapshot = listeners.entries;
    const size_t count = listeners.count;
    for (size_t i = 0; i < count; ++i) {
        UiFrameListener* listener = snapshot[i];
        if (!Contains(listener))
            continue;
        if (listener->WantsUpdate())
            listener->Update();
    }
}

size_t Count()
{
    return listeners.count;
}

bool Contains(const UiFrameListener* listener)
{
    for (size_t i = 0; i < listeners.count; ++i) {
        if (listeners.entries[i] == listener)
            return true;
    }
    return false;
}

}  // namespace UiFrameListenerList

}  // namespace ui
