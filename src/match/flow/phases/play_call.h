// The play-call phase: both sides choose their next play. The side the computer plays calls after a random delay
// measured on the play clock; a person's side is made to call when the play clock runs low; between two computers
// the calls travel as game messages. Once both calls are in, the plays are loaded, the formations lined up and the
// match passes to the line-up. Its state is the block 'pcal'.
#pragma once

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace match {

/// Bits of the call flags.
enum class CallFlag : uint32_t {
    CpuAskedOffense = 0x1,
    CpuAskedDefense = 0x2,
    OffenseIn = 0x4,
    DefenseIn = 0x8,
    LinedUp = 0x10,
    Presentation = 0x20,
    PresentationAtExit = 0x100,
    DrillLinedUp = 0x400,
    DrillReady = 0x800,
    OffenseLoaded = 0x1000,
    DefenseLoaded = 0x2000,
    CallClockRunning = 0x4000,
};

/// The 'pcal' block.
struct PlayCallBlock {
    int32_t cpuCallResult;
    uint32_t flags;
    int32_t onlineCallTimer;
    int32_t cpuDelay;  ///< play-clock seconds at or below which the computer calls
    uint8_t hurryAllowed;
    uint8_t audibleLock;
    std::array<uint8_t, 2> placed;     ///< per side: placed at its formation spots this play
    std::array<int32_t, 2> menuState;  ///< per team: the call menu's state, 0 closed
};

inline constexpr int32_t kCpuDelayLow = 25;
inline constexpr int32_t kCpuDelayHigh = 32;

/// A play that the computer's offense calls in place of its script's choice, named as in its book, for the down about
/// to be played (0 a kick-off, 6 a try); empty keeps the script's choice. Drills and tests set it to force a kind of
/// play; a name the offense's book lacks keeps the script's choice too.
using OffenseCallChoice = std::function<std::string(int32_t down)>;
void SetOffenseCallChoice(OffenseCallChoice choice);
/// The first failure to read a side's players for its line-up since LineUpLoadClear (the match's start); Ok when
/// there was none. A failed read leaves the players of the play before in place.
[[nodiscard]] tdb::DbResult LineUpLoadFailure();
void LineUpLoadClear();

void MarkPlayCalled(int32_t side, int32_t play);
/// A linked match's offense has called: while a person's defence has not, the game and play clocks wait for it, and
/// the local user's defence gets its call timer and the clock warning.
void PlayCallOffenseCallArrived();
void MarkPlayCalledAndLoad(int32_t side, int32_t play);
[[nodiscard]] bool BothCallsIn();
/// The offense (0) or the defence (1): its flag is set, or no controller plays it.
[[nodiscard]] bool SideCallIn(int32_t defense);
[[nodiscard]] bool HomeSideCallIn();
/// The offense when no controller plays it, else the defence when none plays it, else 255.
[[nodiscard]] int32_t FirstCpuCallSide();
void LoadDefaultPlayLists();
[[nodiscard]] bool CpuShouldCallOffense();
[[nodiscard]] bool CpuShouldHurry();
/// 30 late in the second and fourth quarters, else 10.
[[nodiscard]] int32_t CallClockFloor();
[[nodiscard]] bool IsPlayCallPhase();
/// Lines up both sides and leaves for the line-up.
void PlayCallFinish(float steps);
/// Both sides' players on their formation spots, as the call places them, the placed bytes cleared first.
void PlayCallPlaceSides();

void PlayCallSetCpuResult(int32_t result);
[[nodiscard]] int32_t PlayCallCpuResult();
void PlayCallClearHurryAllowed();
[[nodiscard]] bool PlayCallHurryAllowed();
void PlayCallSetAudibleLock(uint8_t lock);
/// 0 without the block.
[[nodiscard]] uint8_t PlayCallAudibleLock();
[[nodiscard]] bool PlayCallClockRunning();
void PlayCallSetDrillReady();
void PlayCallClearPresentation();
void PlayCallSetPresentation();
void PlayCallClearFlags();
[[nodiscard]] uint32_t PlayCallFlags();
/// Game-mode types 1, 2 and 5, which open the playbook row of a team.
[[nodiscard]] bool GameModeWithPlaybookRow();
void PlayCallVisibility(bool on);
/// Both sides may be placed at their formation spots again.
void PlayCallClearPlaced();

/// The per-team call-menu state; 0 is a closed menu.
void SetCallMenuState(int32_t team, int32_t value);
[[nodiscard]] int32_t CallMenuState(int32_t team);
[[nodiscard]] bool CallMenuClosed(int32_t team);
void SetCallMenusOpen();
void SetCallMenusGone();

}  // namespace match
