// Game-side objects that drive a movie clip: `UiMovieTarget` remembers a clip's path and calls script functions on
// it; `UiFrameListener` wants a call every UI frame, and sits in one list that the screen manager walks at the end
// of each tick. The list holds at most 16 listeners and owns none; a listener is in it from its construction to its
// destruction, and one that goes while the list is walked is never touched again.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kiv/values/value.h"

namespace ui {

class UiMovieTarget {
public:
    /// Keeps the first 63 characters of the path.
    explicit UiMovieTarget(std::string_view path);
    virtual ~UiMovieTarget() = default;

    [[nodiscard]] const char* Path() const { return path_.data(); }
    /// Calls a script function of the clip with text arguments, and drops its answer.
    bool Call(const char* function, std::span<const char* const> arguments = {}) const;
    bool CallValues(const char* function, std::span<kiv::KivValue* const> arguments) const;
    /// The same calls, with the function's answer as text in `result`, cut to it.
    bool CallResult(const char* function, std::span<char> result, std::span<const char* const> arguments = {}) const;
    bool CallValuesResult(const char* function, std::span<char> result,
                          std::span<kiv::KivValue* const> arguments) const;

private:
    static constexpr size_t kPathCapacity = 64;
    std::array<char, kPathCapacity> path_{};
};

class UiFrameListener {
public:
    /// Joins the list; a full list leaves the listener out (and `Listening` false).
    UiFrameListener();
    virtual ~UiFrameListener();
    UiFrameListener(const UiFrameListener&) = delete;
    UiFrameListener& operator=(const UiFrameListener&) = delete;

    [[nodiscard]] virtual bool WantsUpdate() = 0;
    virtual void Update() = 0;
    [[nodiscard]] bool Listening() const;
};

namespace UiFrameListenerList {
inline constexpr size_t kCapacity = 16;
/// False when the list is full.
bool Add(UiFrameListener* listener);
/// Takes every entry of the listener out.
void Remove(UiFrameListener* listener);
/// Updates each listener that wants it, in the order they joined.
void UpdateAll();
[[nodiscard]] size_t Count();
[[nodiscard]] bool Contains(const UiFrameListener* listener);
}  // namespace UiFrameListenerList

}  // namespace ui
