// What the office and the season put on the office bar besides its lines: short flashed notices, the countdown that
// folds the context help away, the draft's help panel and the notice of a change in the user's place among all
// skivors. A notice that comes while no bar exists waits, and the bar shows it as soon as it starts. Main thread.
#pragma once

#include <cstdint>

namespace ui {

/// The notices that the bar can flash.
enum class HudNotice : int32_t {
    None = 0,
    GoalAchieved = 1,
    GoalSlipped = 2,
    AllGoalsAchieved = 3,
    SimulationComplete = 4,
    OnTheClock = 5,
    RankDropped = 6,
    RankRose = 7,
};

/// Flashes the notice, or keeps it for the next bar when there is none.
void OfficeHudFlash(HudNotice notice);
/// The bar has started: flashes the notice that waited for it, once.
void OfficeHudFlashPending();
[[nodiscard]] HudNotice OfficeHudPendingFlash();

/// Frames until the context help folds away; -1 leaves it as it is. The office sets 10 when the user lets go of the
/// help and -1 while he keeps it expanded.
inline constexpr int8_t kHelpIdle = -1;
inline constexpr int8_t kHelpFoldFrames = 10;
void OfficeHudSetHelpCountdown(int8_t frames);
[[nodiscard]] int8_t OfficeHudHelpCountdown();
/// One frame of the office: counts down, and hides the context help when the count reaches 0.
void OfficeHudHelpTick();

/// Shows or hides the draft's help panel for the prospect on the draft screen.
void OfficeHudHelpForDraft(bool on);

/// On entering the user's office: flashes whether he rose or dropped among all skivors since the last look. The
/// first look only notes his place.
void OfficeHudRankFlash();
/// Forgets the place last seen, as a new career starts.
void OfficeHudRankReset();

}  // namespace ui
