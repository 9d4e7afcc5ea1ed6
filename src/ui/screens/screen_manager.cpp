/*
 * Drives the screens of the game's interface, one current and one waiting request for each level,
 * through the states entering, ready, shown, leaving and unloaded. Requests and closes only record
 * what is wanted and tell a screen to enter or exit. The movie answers through the script natives,
 * and Tick then moves each level on by its recorded state and runs the callbacks. A batch holds
 * requests back until the levels it waits for have settled, and a stack of saved layouts serves
 * the way back. The free functions at the end reach the single manager and give a plain answer
 * while there is none.
 */
#include "ui/screens/screen_manager.h"

#include <memory>

#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"
#include "ui/input/ui_input.h"
#include "ui/screens/generic_popup.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

/// How long `CloseAllAndWait` steps the movie for an answer: ten seconds of 33 ms frames.
constexpr int32_t kWaitStepLimit = 300;

// Tells whether the movie will report back for this request. A request without a screen counts as
// one that gets no answer, so callers finish its state change themselves instead of waiting.
bool AnswersReady(const ScreenRequest& request)
{
    return request.screen && request.screen->AnswersReady();
}

class ScreenManagerObject;

// The manager is owned here; the script object is counted, and the reference taken in
// CreateScreenManager is given back in DestroyScreenManager. The movie step is set on its own and
// outlives a destroyed manager.
struct ManagerState {
    std::unique_ptr<ScreenLevelManager> manager;
    ScreenManagerObject* object = nullptr;
    void (*movieStep)() = nullptr;
};
ManagerState managerState;

kiv::KivValue* Answer(bool answer)
{
    return kiv::KivNewBoolean(answer);
}

// The movie's word that a level's screen has loaded. The script gets true even when the parameter
// is missing or no manager exists, so the result says nothing about whether a level changed.
kiv::KivValue* NativeSetReady(kiv::KivValue*, int32_t)
{
    int32_t level = 0;
    if (IntegerParam(0, level) && managerState.manager)
        managerState.manager->MovieReady(level);
    return Answer(true);
}

kiv::KivValue* NativeSetUnloaded(kiv::KivValue*, int32_t)
{
    int32_t level = 0;
    if (IntegerParam(0, level) && managerState.manager)
        managerState.manager->MovieUnloaded(level);
    return Answer(true);
}

// Answers true without doing anything when a parameter or the manager is missing, and false only
// for a screen or level out of range.
kiv::KivValue* NativeRequestScreenChange(kiv::KivValue*, int32_t)
{
    int32_t level = 0;
    int32_t screenId = 0;
    if (!IntegerParam(0, level) || !IntegerParam(1, screenId) || !managerState.manager)
        return Answer(true);
    ScreenLevelManager& manager = *managerState.manager;
    if (!ValidScreenId(screenId) || !ValidLevel(level))
        return Answer(false);
    // A batch with nothing left to wait for is ended first, or the request would be parked as part
    // of it. A batch that is still waiting stays, and the request joins it.
    if (manager.BatchReady())
        (void)manager.SetBatchMode(BatchMode::None);
    manager.SubmitRequest({ScreenTableEntry(screenId), kOrdinaryRequest, nullptr, nullptr}, level, false);
    return Answer(true);
}

/// The office's pause takes a screen's back as its own back input.
constexpr auto kBackByInputContext = InputContext::OfficePause;
constexpr int32_t kNoController = -1;
constexpr uint32_t kBackInput = 6;

// Tries three ways back in order: the input callback of the office's pause, the newest saved
// layout, then closing the level that the script names.
kiv::KivValue* NativeRequestScreenGoBack(kiv::KivValue*, int32_t)
{
    const InputContext context = Shell().GetInputContext();
    const InputCallback callback = Shell().InputContextCallback(context);
    if (callback && context == kBackByInputContext) {
        callback(kNoController, kBackInput, 1.0F);
        return Answer(true);
    }
    // The layout is restored whatever the answer is; the script hears true only if the current
    // input context also has a callback.
    if (ScreenGoBack(RequestMode::CloseOthers))
        return Answer(callback != nullptr);
    // With no layout to go back to, a screen that names its level leaves it, so that back never leaves the user
    // on a screen he cannot get out of.
    int32_t level = 0;
    if (IntegerParam(0, level) && ValidLevel(level) && managerState.manager)
        return Answer(managerState.manager->CloseLevel(level, nullptr));
    return Answer(false);
}

class ScreenManagerObject final : public GameScriptObject {
public:
    ScreenManagerObject() : GameScriptObject(kNativeCount) {}
    std::string_view GetClassName() const override { return "ScreenManager"; }
    void InstallNatives() override
    {
        static constexpr NativeEntry kNatives[] = {
            {"SetReady", NativeSetReady},
            {"SetUnloaded", NativeSetUnloaded},
            {"RequestScreenChange", NativeRequestScreenChange},
            {"RequestScreenGoBack", NativeRequestScreenGoBack},
            {nullptr, nullptr},
        };
        RegisterNatives(kNatives);
    }

private:
    // The number of named entries in kNatives, without the closing null pair; the two change
    // together.
    static constexpr uint32_t kNativeCount = 4;
};

}  // namespace

// Levels count from 1, so slot 0 of the per-level arrays is never a level and the loops here start
// at 1.
bool ValidLevel(int32_t level)
{
    return level >= 1 && level <= kLevelCount;
}

bool ValidScreenId(int32_t screenId)
{
    return screenId >= 1 && screenId <= kMaxScreenId;
}

ScreenLevelManager::ScreenLevelManager()
{
    state_.fill(LevelState::Empty);
}

ScreenLevelManager::~ScreenLevelManager() = default;

// Decides how a new request affects the running batch. Normal only ends a batch that has nothing
// left to wait for, CloseOthers takes over from either kind, and Deferred never weakens a
// CloseOthers batch.
void ScreenLevelManager::EnterBatch(RequestMode mode)
{
    switch (mode) {
    case RequestMode::Normal:
        if (BatchReady())
            batch_ = BatchMode::None;
        break;
    case RequestMode::CloseOthers:
        batch_ = BatchMode::CloseOthers;
        break;
    case RequestMode::Deferred:
        if (batch_ != BatchMode::CloseOthers)
            batch_ = BatchMode::Deferred;
        break;
    }
}

// With CloseOthers, the levels that are not kept are emptied first and the new screen waits for
// them. With screens shown on 1 and 3, 3 kept, and a request for 2: level 1 leaves, 3 stays, and 2
// enters in the tick that finds level 1 unloaded.
bool ScreenLevelManager::RequestScreen(int32_t screenId, int32_t level, RequestMode mode, int32_t argument,
                                       ScreenCallback onReady)
{
    if (!ValidScreenId(screenId) || !ValidLevel(level))
        return false;
    EnterBatch(mode);
    if (batch_ == BatchMode::CloseOthers && mode == RequestMode::CloseOthers) {
        for (int32_t other = 1; other <= kLevelCount; ++other) {
            if (!keep_[other])
                pending_[other] = ScreenRequest{};
            // The target level is closed even when it is kept, because its screen has to make
            // room. Closing also ends its keep.
            if (current_[other].screen && (!keep_[other] || other == level))
                (void)CloseLevel(other, nullptr);
        }
        if (BatchReady())
            batch_ = BatchMode::None;
    }
    SubmitRequest({ScreenTableEntry(screenId), argument, onReady, nullptr}, level, false);
    return true;
}

// depth_ is the index of the newest saved layout, -1 when there is none. A full stack refuses the
// push and leaves the saved layouts as they were.
bool ScreenLevelManager::PushLayout()
{
    if (depth_ + 1 >= kStackCapacity)
        return false;
    ++depth_;
    SaveLevels(stack_[depth_]);
    return true;
}

bool ScreenLevelManager::PushAndRequestScreen(int32_t screenId, int32_t level, RequestMode mode, ScreenCallback onReady)
{
    // The push comes last in the condition, so a request with a bad screen or level leaves no
    // layout behind.
    if (!ValidScreenId(screenId) || !ValidLevel(level) || !PushLayout())
        return false;
    return RequestScreen(screenId, level, mode, kOrdinaryRequest, onReady);
}

bool ScreenLevelManager::PopScreens(RequestMode mode)
{
    return PopScreensTo(depth_ + 1, mode);
}

// Restores the layout at position `entries`, counted from 1 at the oldest, and forgets it along
// with those above it. With three saved, PopScreensTo(1) restores the first and leaves the stack
// empty; PopScreens passes the full count and so takes the newest. An empty stack gives a count of
// 0, which is refused.
bool ScreenLevelManager::PopScreensTo(int32_t entries, RequestMode mode)
{
    if (entries < 1 || entries > depth_ + 1)
        return false;
    depth_ = entries - 1;
    // Copied, since the slot is free for the next push as soon as depth_ drops, and restoring runs
    // screen code.
    const Layout saved = stack_[depth_];
    --depth_;
    RestoreLevels(saved, mode);
    return true;
}

// The request is taken by value because callers pass the level's own waiting request, which the
// first line clears. The level's state and current request are in place before Enter runs, so code
// called from there already finds the new screen on the level.
void ScreenLevelManager::EnterRequest(int32_t level, ScreenRequest request)
{
    pending_[level] = ScreenRequest{};
    state_[level] = LevelState::Entering;
    current_[level] = request;
    if (request.screen)
        (void)request.screen->Enter();
    // A screen that loads nothing gets no answer from the movie: it is ready at once, so that it can never hold
    // the levels (and with them all input) entering.
    if (!AnswersReady(request) && state_[level] == LevelState::Entering)
        state_[level] = LevelState::Ready;
}

// The one way in for requests: an empty level enters the screen at once, an occupied one is closed
// first and enters it from TickLevel, and during a batch the request waits in any case.
void ScreenLevelManager::SubmitRequest(const ScreenRequest& request, int32_t level, bool force)
{
    if (!ValidLevel(level))
        return;
    const LevelState state = state_[level];
    // A repeat of the screen that is already up is dropped along with its argument and its
    // callback. A screen that is leaving does not count as up, so asking for it again brings it
    // back afterwards.
    if (!force && request.screen == current_[level].screen &&
        (state == LevelState::Entering || state == LevelState::Ready || state == LevelState::Shown))
        return;
    if (batch_ != BatchMode::None) {
        pending_[level] = request;
        if (!current_[level].screen) {
            // An empty level would give the batch no event to react to. Marked unloaded, it is
            // visited by the next tick, which empties it again and starts the batch if nothing
            // else holds it up.
            state_[level] = LevelState::Unloaded;
            return;
        }
        (void)CloseLevel(level, nullptr);
        return;
    }
    if (current_[level].screen) {
        // The waiting request is stored before the close, since TickLevel enters whatever waits
        // once the level is unloaded. A later request overwrites it, so only the newest one comes
        // up.
        pending_[level] = request;
        (void)CloseLevel(level, nullptr);
        return;
    }
    EnterRequest(level, request);
}

bool ScreenLevelManager::RequestScreenEx(int32_t screenId, int32_t level, bool force, int32_t argument,
                                         ScreenCallback onReady)
{
    if (!ValidScreenId(screenId) || !ValidLevel(level))
        return false;
    SubmitRequest({ScreenTableEntry(screenId), argument, onReady, nullptr}, level, force);
    return true;
}

// Forcing skips the test for a repeat, so the same screen exits and enters again with its own
// request.
void ScreenLevelManager::ResubmitCurrent(int32_t level)
{
    if (ValidLevel(level))
        SubmitRequest(current_[level], level, true);
}

// None is refused while the batch still waits, and Deferred is refused during a CloseOthers batch;
// false means that the mode is unchanged.
bool ScreenLevelManager::SetBatchMode(BatchMode mode)
{
    switch (mode) {
    case BatchMode::None:
        if (!BatchReady())
            return false;
        batch_ = BatchMode::None;
        return true;
    case BatchMode::CloseOthers:
        batch_ = BatchMode::CloseOthers;
        return true;
    case BatchMode::Deferred:
        if (batch_ == BatchMode::CloseOthers)
            return false;
        batch_ = BatchMode::Deferred;
        return true;
    }
    return false;
}

// Clearing the screen is what makes the level count as having nothing waiting; the callbacks in
// the request are left as they are.
void ScreenLevelManager::DropPending(int32_t level)
{
    pending_[level].screen = nullptr;
    pending_[level].argument = kEmptyRequest;
}

// Starts the current screen's way out and leaves a waiting request in place to follow it. Without
// a current screen it drops the waiting one, and an entirely empty level calls back at once and
// returns false. For a ready or shown screen the result is that of its Exit.
bool ScreenLevelManager::CloseLevel(int32_t level, ScreenCallback onClosed)
{
    if (!ValidLevel(level))
        return false;
    ScreenRequest& current = current_[level];
    if (current.screen) {
        // Replaces the callback of an earlier close that has not finished yet, also when the new
        // one is null.
        current.onClosed = onClosed;
        keep_[level] = 0;
        switch (state_[level]) {
        case LevelState::Entering:
            // A screen cannot leave before it has finished entering, so the wish is noted and
            // TickLevel carries it out once the level is ready.
            exitRequested_[level] = true;
            return true;
        case LevelState::Ready:
        case LevelState::Shown: {
            state_[level] = LevelState::Leaving;
            const bool exited = current.screen->Exit();
            if (!AnswersReady(current))
                state_[level] = LevelState::Unloaded;
            return exited;
        }
        default:
            // The screen is already on its way out; Exit must not run a second time.
            return true;
        }
    }
    if (pending_[level].screen) {
        DropPending(level);
        // The level holds nothing at all now, so the caller hears of it at once.
        if (onClosed)
            onClosed();
        return true;
    }
    if (onClosed)
        onClosed();
    return false;
}

// Acts on the lowest level that has the screen, as current or waiting. A waiting one is simply
// dropped, and the current screen of that level is not touched.
bool ScreenLevelManager::CloseScreen(int32_t screenId)
{
    ScreenState* screen = ScreenTableEntry(screenId);
    if (!screen)
        return false;
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (current_[level].screen == screen)
            return CloseLevel(level, nullptr);
        if (pending_[level].screen == screen) {
            DropPending(level);
            return true;
        }
    }
    return false;
}

// Forgets the saved layouts and the waiting requests and starts the exits, but does not wait: the
// levels empty over the following ticks. Kept levels are passed over entirely.
void ScreenLevelManager::CloseAll(bool clearKeeps)
{
    depth_ = -1;
    if (clearKeeps)
        keep_.fill(0);
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (keep_[level])
            continue;
        pending_[level] = ScreenRequest{};
        if (current_[level].screen)
            (void)CloseLevel(level, nullptr);
    }
}

// Runs its own frames until every level that is not kept is empty, and returns false if it had to
// give up. A shown screen that needs no answer takes one step: it exits, is marked unloaded and is
// emptied by TickLevel, and the next pass finds nothing busy.
bool ScreenLevelManager::CloseAllAndWait(bool clearKeeps)
{
    // With a batch still running, levels would hold back for each other instead of simply
    // emptying.
    batch_ = BatchMode::None;
    depth_ = -1;
    if (clearKeeps)
        keep_.fill(0);
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (keep_[level])
            continue;
        pending_[level] = ScreenRequest{};
        exitRequested_[level] = false;
    }
    for (int32_t step = 0; step < kWaitStepLimit; ++step) {
        bool busy = false;
        for (int32_t level = 1; level <= kLevelCount; ++level) {
            if (keep_[level])
                continue;
            if (state_[level] == LevelState::Shown) {
                state_[level] = LevelState::Leaving;
                if (current_[level].screen)
                    (void)current_[level].screen->Exit();
                if (!AnswersReady(current_[level]))
                    state_[level] = LevelState::Unloaded;
                current_[level].argument = kEmptyRequest;
                busy = true;
            } else if (state_[level] != LevelState::Empty) {
                // A level that is still entering or ready is left to the ticks until it is shown,
                // and exits on a later pass.
                busy = true;
            }
        }
        if (!busy)
            return true;
        for (int32_t level = 1; level <= kLevelCount; ++level)
            TickLevel(level);
        GenPopPump();
        UpdateShownScreens();
        if (managerState.movieStep)
            managerState.movieStep();
    }
    // The movie never answered: the levels are given up rather than waited on for ever. A screen that was entered
    // and never left still leaves, so that what it holds (the popup's request, a saved input context) goes with it.
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (keep_[level])
            continue;
        // Screens in the leaving or unloaded state are left out, as their Exit has already run.
        const bool entered = state_[level] == LevelState::Entering || state_[level] == LevelState::Ready;
        if (entered && current_[level].screen)
            (void)current_[level].screen->Exit();
        state_[level] = LevelState::Empty;
        current_[level] = ScreenRequest{};
        pending_[level] = ScreenRequest{};
    }
    return false;
}

// A keep is a mark and not a count: two calls are undone by a single UnkeepLevel. The level is
// handed back unchecked.
int32_t ScreenLevelManager::KeepLevel(int32_t level)
{
    if (ValidLevel(level))
        keep_[level] = 1;
    return level;
}

void ScreenLevelManager::UnkeepLevel(int32_t level)
{
    if (ValidLevel(level) && keep_[level] > 0)
        --keep_[level];
}

void ScreenLevelManager::ClearKeeps()
{
    keep_.fill(0);
}

bool ScreenLevelManager::Kept(int32_t level) const
{
    return ValidLevel(level) && keep_[level] != 0;
}

bool ScreenLevelManager::IsScreenOnLevel(int32_t screenId, int32_t level) const
{
    ScreenState* screen = ScreenTableEntry(screenId);
    // The test for a null table entry matters, since a null screen would otherwise match every
    // empty level.
    return screen && ValidLevel(level) && (current_[level].screen == screen || pending_[level].screen == screen);
}

ScreenState* ScreenLevelManager::LevelScreen(int32_t level) const
{
    return ValidLevel(level) ? current_[level].screen : nullptr;
}

ScreenState* ScreenLevelManager::PendingScreen(int32_t level) const
{
    return ValidLevel(level) ? pending_[level].screen : nullptr;
}

// Searches the screen table for the level's current screen, as the request stores no id; 0 stands
// for an empty level or a screen that is not in the table.
int32_t ScreenLevelManager::ScreenIdOfLevel(int32_t level) const
{
    ScreenState* screen = LevelScreen(level);
    if (!screen)
        return 0;
    for (int32_t id = 1; id <= kMaxScreenId; ++id) {
        if (ScreenTableEntry(id) == screen)
            return id;
    }
    return 0;
}

LevelState ScreenLevelManager::StateOf(int32_t level) const
{
    return ValidLevel(level) ? state_[level] : LevelState::Empty;
}

void ScreenLevelManager::SetLevelState(LevelState state, int32_t level)
{
    if (ValidLevel(level))
        state_[level] = state;
}

// Settled means empty or shown; a level that is entering, ready, leaving or unloaded makes this
// false.
bool ScreenLevelManager::LevelsIdle() const
{
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (state_[level] != LevelState::Empty && state_[level] != LevelState::Shown)
            return false;
    }
    return true;
}

// Tells whether the batch has nothing left to wait for. CloseOthers waits only for screens on
// their way out, so one that is still entering does not hold it; Deferred waits for every level to
// settle. Without a batch the answer is true, which is why BatchDone also checks that one is
// running.
bool ScreenLevelManager::BatchReady() const
{
    switch (batch_) {
    case BatchMode::CloseOthers:
        for (int32_t level = 1; level <= kLevelCount; ++level) {
            if (current_[level].screen &&
                (state_[level] == LevelState::Unloaded || state_[level] == LevelState::Leaving))
                return false;
        }
        return true;
    case BatchMode::Deferred:
        return LevelsIdle();
    case BatchMode::None:
        return true;
    }
    return true;
}

bool ScreenLevelManager::BatchDone() const
{
    return batch_ != BatchMode::None && BatchReady();
}

void ScreenLevelManager::StartPendingBatch()
{
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        // A level whose screen is still entering keeps its request waiting; it is entered by
        // TickLevel after that screen has left.
        if (pending_[level].screen && (!current_[level].screen || state_[level] != LevelState::Entering))
            EnterRequest(level, pending_[level]);
    }
    batch_ = BatchMode::None;
}

// Moves one level on from the state that the movie or a close left it in. Replacing one screen by
// another, neither needing an answer, takes two ticks: the first enters the new screen and makes
// it ready, the second shows it.
void ScreenLevelManager::TickLevel(int32_t level)
{
    if (!ValidLevel(level))
        return;
    if (state_[level] == LevelState::Unloaded) {
        // Taken out before the slot is overwritten by the next request, and called only after the
        // level has its new state, so the callback may itself make requests.
        const ScreenCallback onClosed = std::exchange(current_[level].onClosed, nullptr);
        if (batch_ != BatchMode::None) {
            state_[level] = LevelState::Empty;
            current_[level] = ScreenRequest{};
            // The last level that the batch waited for starts the waiting requests of all levels
            // together.
            if (BatchReady())
                StartPendingBatch();
        } else if (pending_[level].screen) {
            EnterRequest(level, pending_[level]);
        } else {
            state_[level] = LevelState::Empty;
            current_[level] = ScreenRequest{};
        }
        if (onClosed)
            onClosed();
        Shell().LevelClosed();
        return;
    }
    if (state_[level] == LevelState::Ready) {
        // Taken out so that it runs once. It is called below even when the screen was told to
        // leave while it was entering.
        const ScreenCallback onReady = std::exchange(current_[level].onReady, nullptr);
        if (exitRequested_[level]) {
            state_[level] = LevelState::Leaving;
            if (current_[level].screen)
                (void)current_[level].screen->Exit();
            if (!AnswersReady(current_[level]))
                state_[level] = LevelState::Unloaded;
            exitRequested_[level] = false;
            if (batch_ != BatchMode::None && BatchReady())
                StartPendingBatch();
        } else if (!pending_[level].screen) {
            state_[level] = LevelState::Shown;
            // A deferred batch waits for screens to come up as well as to go, so the screen shown
            // here may be the last one it needed.
            if (batch_ == BatchMode::Deferred && BatchDone())
                StartPendingBatch();
        }
        if (onReady)
            onReady();
    }
}

void ScreenLevelManager::UpdateShownScreens()
{
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (state_[level] == LevelState::Shown && current_[level].screen)
            current_[level].screen->Update();
    }
}

// Levels move first, so a screen that becomes shown in this frame also gets its first Update in
// it.
void ScreenLevelManager::Tick(bool runListeners)
{
    for (int32_t level = 1; level <= kLevelCount; ++level)
        TickLevel(level);
    GenPopPump();
    UpdateShownScreens();
    if (runListeners)
        UiFrameListenerList::UpdateAll();
}

// Only records the state; the exit, the callback and the change to shown follow in the next
// TickLevel, outside the movie's call.
void ScreenLevelManager::MovieReady(int32_t level)
{
    if (!ValidLevel(level))
        return;
    state_[level] = LevelState::Ready;
    SetUiInputGate(true);
}

void ScreenLevelManager::MovieUnloaded(int32_t level)
{
    if (ValidLevel(level))
        state_[level] = LevelState::Unloaded;
}

// Saves for each level the screen that will be there once things settle: the current one if it is
// up and not asked to leave, otherwise the waiting one. A request with an argument other than
// kOrdinaryRequest is saved as empty, so going back closes such a screen instead of bringing it
// back.
void ScreenLevelManager::SaveLevels(Layout& out) const
{
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        const LevelState state = state_[level];
        const bool up = (state == LevelState::Entering || state == LevelState::Ready || state == LevelState::Shown) &&
                        !exitRequested_[level];
        const ScreenRequest& source = up ? current_[level] : pending_[level];
        out[level] = source.argument == kOrdinaryRequest ? source : ScreenRequest{};
    }
}

// Closes only what differs from the saved layout, kept levels included. A screen that is the same
// in both stays up, because SubmitRequest drops the repeat.
void ScreenLevelManager::RestoreLevels(const Layout& saved, RequestMode mode)
{
    EnterBatch(mode);
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        DropPending(level);
        if (current_[level].screen && current_[level].screen != saved[level].screen)
            (void)CloseLevel(level, nullptr);
    }
    // If nothing has to leave, the saved screens enter directly; otherwise they are submitted into
    // the batch and wait for it.
    if (BatchReady())
        batch_ = BatchMode::None;
    for (int32_t level = 1; level <= kLevelCount; ++level) {
        if (saved[level].screen)
            SubmitRequest(saved[level], level, false);
    }
}

// A second call does nothing. Without the script runtime the manager still works, but the natives
// are not registered.
void CreateScreenManager()
{
    if (managerState.manager)
        return;
    managerState.manager = std::make_unique<ScreenLevelManager>();
    if (kiv::KivIsInitialized()) {
        managerState.object = new ScreenManagerObject();
        if (managerState.object) {
            managerState.object->AddRef();
            kiv::KivExtObjectRegister(managerState.object);
        }
    }
}

// The levels are emptied while the script object is still registered and the manager still
// reachable, because the movie's answers arrive through both.
void DestroyScreenManager()
{
    if (!managerState.manager)
        return;
    (void)managerState.manager->CloseAllAndWait(true);
    if (managerState.object) {
        kiv::KivExtObjectUnregister(managerState.object);
        managerState.object->Release();
        managerState.object = nullptr;
    }
    managerState.manager.reset();
}

ScreenLevelManager* GetScreenLevelManager()
{
    return managerState.manager.get();
}

bool ScreenRequestSubmit(int32_t screenId, int32_t level, RequestMode mode, int32_t argument, ScreenCallback onReady)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->RequestScreen(screenId, level, mode, argument, onReady);
}

bool ScreenPushAndRequest(int32_t screenId, int32_t level, RequestMode mode, ScreenCallback onReady)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->PushAndRequestScreen(screenId, level, mode, onReady);
}

// Without a manager the callback is not called; false is the only sign.
bool ScreenCloseLevel(int32_t level, ScreenCallback onClosed)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->CloseLevel(level, onClosed);
}

bool ScreenCloseScreen(int32_t screenId)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->CloseScreen(screenId);
}

LevelState ScreenLevelStateOf(int32_t level)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager ? manager->StateOf(level) : LevelState::Empty;
}

// False without a manager, although ScreenLevelStateOf then reports each level as empty.
bool ScreenLevelsIdle()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->LevelsIdle();
}

bool ScreenGoBack(RequestMode mode)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->PopScreens(mode);
}

// The step is used only by CloseAllAndWait, to let the movie run and answer between its passes;
// null turns it off.
void SetScreenManagerMovieStep(void (*step)())
{
    managerState.movieStep = step;
}

}  // namespace ui
