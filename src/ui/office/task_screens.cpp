/*
 * Decides which introduction an office task gets and tracks whether the farewell popup is still
 * up. Its close callback and a per-frame watch both end in FarewellClosed, which lowers the flag
 * and calls whoever waits, once.
 */
#include "ui/office/task_screens.h"

#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/script/frame_listeners.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include <optional>
#include <utility>

namespace ui {
namespace {

using franchise::TaskType;

constexpr auto kFarewellTopic = static_cast<int32_t>(TaskType::GameOver);

// Declared ahead because the watch's Update calls it from inside the class.
void FarewellClosed(uint8_t answer);

/// Notices a farewell popup that went away unanswered (the levels were cleared under it), so that what waits for it
/// is not left waiting for good.
class FarewellWatch final : public UiFrameListener {
public:
    bool WantsUpdate() override;
    void Update() override { FarewellClosed(kNoAnswer); }
};

// The flag and the waiting callback belong together: the callback is kept until the flag falls.
// The watch is made with the first farewell and dropped on reset.
struct TaskScreenState {
    bool farewellUp = false;
    void (*whenFarewellDone)() = nullptr;
    std::optional<FarewellWatch> watch;
};
TaskScreenState screens;

// Wants a frame only when the flag is still up although no popup is, which means that the close
// callback did not come.
bool FarewellWatch::WantsUpdate()
{
    return screens.farewellUp && !GenPopBusy();
}

void FarewellClosed(uint8_t)
{
    // Taking the flag down as it is read lets just the first of the two paths through.
    if (!std::exchange(screens.farewellUp, false))
        return;
    // The slot is emptied before the call, so that the callback may register a new wait.
    if (void (*done)() = std::exchange(screens.whenFarewellDone, nullptr))
        done();
}

// Having been seen is not enough, as the topic already counts as seen while the popup is open.
bool FarewellThrough()
{
    return FirstHelpTopicSeen(kFarewellTopic) && !screens.farewellUp;
}

}  // namespace

void ShowOfficeTaskScreen(TaskType type)
{
    if (Shell().IsOffFieldRunning() && OfficeAskPeriodQuestion())
        return;
    FirstHelpShowForTask(type);
}

void FirstHelpShowForTask(TaskType type)
{
    if (Shell().IsOffFieldRunning() && OfficeFirstVisitHelp(type))
        return;
    FirstHelpShowTopic(static_cast<int32_t>(type));
}

bool OfficeFirstVisitHelp(TaskType type)
{
    if (type != TaskType::GameOver || FirstHelpTopicSeen(kFarewellTopic))
        return false;
    if (!screens.watch)
        screens.watch.emplace();
    // Raised before the popup is asked for, so that a close at any later moment finds it up.
    screens.farewellUp = true;
    FirstHelpShowTopicOnce(kFarewellTopic, FarewellClosed);
    return true;
}

bool TaskScreenReady(TaskType type)
{
    return type != TaskType::GameOver || FarewellThrough();
}

void TaskScreenOnDone(TaskType type, void (*done)())
{
    if (done == nullptr)
        return;
    if (TaskScreenReady(type)) {
        done();
        return;
    }
    // Stored before the farewell is brought up, so that its closing cannot miss the caller.
    screens.whenFarewellDone = done;
    if (!screens.farewellUp)
        (void)OfficeFirstVisitHelp(type);
}

// The waiting callback is dropped without being called.
void TaskScreensReset()
{
    screens.farewellUp = false;
    screens.whenFarewellDone = nullptr;
    screens.watch.reset();
}

}  // namespace ui
