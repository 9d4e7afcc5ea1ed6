// The game's half of one screen: the screen manager starts it with Enter, pumps it with Update while it is shown and
// stops it with Exit. Most screens load one movie on one overlay level and set the input context; the table of the
// 126 screen ids binds each id to its state, and the states are objects that live for the whole run.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

/// The input context a screen saved; this value means none is saved.
inline constexpr int32_t kNoSavedContext = 27;
inline constexpr int32_t kScreenCount = 126;
inline constexpr int32_t kMaxScreenId = kScreenCount - 1;

class ScreenState {
public:
    ScreenState() = default;
    virtual ~ScreenState() = default;
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    /// Starts the screen; the answer only travels back to the caller.
    virtual bool Enter() { return false; }
    virtual void Update() {}
    virtual bool Exit() { return false; }
    /// Whether Enter asks the root movie for something that will answer with the level's `SetReady`; a screen that
    /// asks for nothing is ready as soon as it has entered.
    [[nodiscard]] virtual bool AnswersReady() const { return false; }

    void SaveInputContext();
    void RestoreInputContext();
    [[nodiscard]] int32_t SavedInputContext() const { return savedContext_; }

private:
    int32_t savedContext_ = kNoSavedContext;
};

/// The one state of the reserved ids: Enter and Exit succeed and load nothing.
class NullScreenState final : public ScreenState {
public:
    bool Enter() override { return true; }
    bool Exit() override { return true; }
};

/// The state bound to an id, or null for id 0 and ids out of range.
[[nodiscard]] ScreenState* ScreenTableEntry(int32_t screenId);
/// The overlay level a screen's movie goes on (0 for screens without a level of their own).
[[nodiscard]] int32_t ScreenTableLevel(int32_t screenId);

}  // namespace ui

namespace ui {
/// The movie a screen loads, below the screens folder; empty for screens without one.
[[nodiscard]] std::string_view ScreenTableMovie(int32_t screenId);
}  // namespace ui
