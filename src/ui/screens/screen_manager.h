// The screen manager: which screen state is on which of the six overlay levels of the root movie. It starts and
// stops screens in a handshake with the movie (Enter, then the movie's `SetReady`; Exit, then `SetUnloaded`),
// queues a request that arrives while its level is busy, gathers requests into batches that start together, and
// keeps a stack of up to four saved level layouts so that a screen can be pushed over the others and popped back.
// Requests name screens by id (0..125) and levels 1..6; anything outside is refused, never stored.
#pragma once

#include <array>
#include <cstdint>

#include "ui/screens/screen_state.h"

namespace ui {

inline constexpr int32_t kLevelCount = 6;
inline constexpr int32_t kStackCapacity = 4;

enum class LevelState : int32_t { Empty = 0, Unloaded = 1, Entering = 2, Leaving = 3, Ready = 4, Shown = 5 };
enum class BatchMode : int32_t { None = 0, CloseOthers = 1, Deferred = 2 };
/// How a request joins the batches: on its own, after closing the other levels, or with the next batch.
enum class RequestMode : int32_t { Normal = 0, CloseOthers = 1, Deferred = 2 };

using ScreenCallback = void (*)();

/// The argument word of a request: ordinary, the generic popup's (never saved on the stack), an empty slot.
inline constexpr int32_t kOrdinaryRequest = 0;
inline constexpr int32_t kPopupRequest = 1;
inline constexpr int32_t kEmptyRequest = 3;

struct ScreenRequest {
    ScreenState* screen = nullptr;
    int32_t argument = kEmptyRequest;
    ScreenCallback onReady = nullptr;
    ScreenCallback onClosed = nullptr;
};

class ScreenLevelManager {
public:
    ScreenLevelManager();
    ~ScreenLevelManager();
    ScreenLevelManager(const ScreenLevelManager&) = delete;
    ScreenLevelManager& operator=(const ScreenLevelManager&) = delete;

    /// False for an id or level out of range; otherwise the request is taken (it may wait).
    bool RequestScreen(int32_t screenId, int32_t level, RequestMode mode, int32_t argument, ScreenCallback onReady);
    /// False when the stack is full.
    bool PushAndRequestScreen(int32_t screenId, int32_t level, RequestMode mode, ScreenCallback onReady);
    /// Brings back the layout saved last; false when nothing is saved.
    bool PopScreens(RequestMode mode);
    /// Brings back the layout saved as the `entries`-th entry of the stack and drops every layout saved above it, so
    /// that an owner of that entry returns to its own layout whatever was opened over it; false when the stack does
    /// not hold that entry.
    bool PopScreensTo(int32_t entries, RequestMode mode);
    void SubmitRequest(const ScreenRequest& request, int32_t level, bool force);
    bool RequestScreenEx(int32_t screenId, int32_t level, bool force, int32_t argument, ScreenCallback onReady);
    void ResubmitCurrent(int32_t level);
    bool SetBatchMode(BatchMode mode);

    /// Closes the level's screen (or drops what waits there); `onClosed` runs once it is gone.
    bool CloseLevel(int32_t level, ScreenCallback onClosed);
    bool CloseScreen(int32_t screenId);
    void CloseAll(bool clearKeeps);
    /// Closes every level that is not kept and steps the movie until all of them are empty; false when the movie
    /// did not answer within the step limit (the levels are then forced empty).
    bool CloseAllAndWait(bool clearKeeps);
    int32_t KeepLevel(int32_t level);
    void UnkeepLevel(int32_t level);
    void ClearKeeps();
    void ResetStack() { depth_ = -1; }
    /// Saves the current layout on the stack; false when it is full.
    bool PushLayout();

    [[nodiscard]] bool IsScreenOnLevel(int32_t screenId, int32_t level) const;
    [[nodiscard]] ScreenState* LevelScreen(int32_t level) const;
    [[nodiscard]] ScreenState* PendingScreen(int32_t level) const;
    [[nodiscard]] int32_t ScreenIdOfLevel(int32_t level) const;
    [[nodiscard]] LevelState StateOf(int32_t level) const;
    void SetLevelState(LevelState state, int32_t level);
    [[nodiscard]] bool LevelsIdle() const;
    [[nodiscard]] bool BatchReady() const;
    [[nodiscard]] bool BatchDone() const;
    [[nodiscard]] BatchMode Batch() const { return batch_; }
    [[nodiscard]] int32_t StackDepth() const { return depth_ + 1; }
    [[nodiscard]] bool Kept(int32_t level) const;

    /// One frame: finish what the movie answered, pump the generic popup, update the shown screens, then (when
    /// asked) the frame listeners.
    void Tick(bool runListeners);
    void TickLevel(int32_t level);
    void UpdateShownScreens();

    /// The movie's answers (the `ScreenManager` natives); levels out of range are ignored.
    void MovieReady(int32_t level);
    void MovieUnloaded(int32_t level);

private:
    using Layout = std::array<ScreenRequest, kLevelCount + 1>;
    void EnterBatch(RequestMode mode);
    void StartPendingBatch();
    void EnterRequest(int32_t level, ScreenRequest request);
    void SaveLevels(Layout& out) const;
    void RestoreLevels(const Layout& saved, RequestMode mode);
    void DropPending(int32_t level);

    std::array<LevelState, kLevelCount + 1> state_{};
    std::array<ScreenRequest, kLevelCount + 1> current_{};
    std::array<ScreenRequest, kLevelCount + 1> pending_{};
    BatchMode batch_ = BatchMode::None;
    std::array<uint8_t, kLevelCount + 1> keep_{};
    int32_t depth_ = -1;
    std::array<Layout, kStackCapacity> stack_{};
    std::array<bool, kLevelCount + 1> exitRequested_{};
};

[[nodiscard]] bool ValidLevel(int32_t level);
[[nodiscard]] bool ValidScreenId(int32_t screenId);

/// Makes the manager (and the frame-listener list's owner) at UI start; registers its script object.
void CreateScreenManager();
void DestroyScreenManager();
[[nodiscard]] ScreenLevelManager* GetScreenLevelManager();

/// Wrappers on the one manager; each answers false (or does nothing) without one.
bool ScreenRequestSubmit(int32_t screenId, int32_t level, RequestMode mode, int32_t argument, ScreenCallback onReady);
bool ScreenPushAndRequest(int32_t screenId, int32_t level, RequestMode mode, ScreenCallback onReady);
bool ScreenCloseLevel(int32_t level, ScreenCallback onClosed);
bool ScreenCloseScreen(int32_t screenId);
[[nodiscard]] LevelState ScreenLevelStateOf(int32_t level);
[[nodiscard]] bool ScreenLevelsIdle();
bool ScreenGoBack(RequestMode mode);

/// Steps the movie by one UI frame while the manager waits for it; the UI start-up installs the real host's step.
void SetScreenManagerMovieStep(void (*step)());

}  // namespace ui
