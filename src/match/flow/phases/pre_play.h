// The pre-play phase: from both calls to the snap. The players walk to their spots and get set; a person may shift
// his line, linebackers and coverage or his hot-route receivers; a computer offense may change its formation
// variant, call an audible or shift its line, and snaps at a moment drawn from its tempo. The phase holds the clocks
// while the camera cuts and runs its steps. The snap itself switches to the live play. Its state is the block 'prep'.
#pragma once

#include "match/flow/phases/phase_steps.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>

namespace match {

/// How the offense goes to the line.
enum class PrePlayTempo : int32_t { Normal = 0, MilkClock = 1, Hurry = 2, Late = 3 };

/// The hot-route order: the five receiver slots and the check-down.
inline constexpr size_t kReceiverOrderLength = 6;

inline constexpr size_t kCelebrationSlotCount = 15;

/// The 'prep' block. Its compare leaves out the fields from the pad snapshot to the cadence calls.
struct PrePlayBlock {
    PhaseStepQueue steps;
    std::array<std::array<uint8_t, 32>, 2> sideRecords;
    std::array<uint8_t, kReceiverOrderLength> receiverOrder;
    std::array<uint8_t, 2> spare0;
    PrePlayTempo tempo;
    PrePlayTempo previousTempo;
    PrePlayTempo tempoBefore;
    int32_t replayMark;
    /// Pad property 2 of the 19 controller slots, then property 3. The host's pad values are its own callbacks, which
    /// no 32-bit word holds: the shell keeps the snapshot (through the hooks below) and these words stay 0.
    std::array<int32_t, 38> padSnapshot;
    uint8_t audibleCount;
    uint8_t cpuAudibleAllowed;
    std::array<uint8_t, 2> spare1;
    int32_t celebrationState;                                ///< 0 idle, 1 loading, 2 running, 255 cleared
    std::array<int32_t, kCelebrationSlotCount> effectSlots;  ///< handles of running particle effects, 0 none
    int32_t celebrationFrames;
    int32_t formationVariant;
    int32_t kickOffStream;
    int32_t cpuCadenceTimer;
    int32_t inputLock;
    int16_t cadenceCalls;
    int16_t menuScroll;
    int32_t kickerRating;  ///< -1 not read yet
    int16_t snapValue;
    int16_t cadenceStart;
    int32_t playClockAtEnter;
    uint8_t hotRoutePosition;
    uint8_t playClockFrozen;
    uint8_t gameClockFrozen;
    uint8_t spare2;
    int32_t preSnapFrames;
    uint8_t kickOffSetupDone;
    uint8_t set;
    uint8_t cadenceStartFixed;
    uint8_t cpuFormationChanged;
    uint8_t cpuBothSidesAudibleDone;
    uint8_t furtherByte;
    uint8_t hotRouteCounted;
    uint8_t menuFlag;
    uint8_t timeoutWhenSet;
    std::array<uint8_t, 3> spare3;
};

[[nodiscard]] PrePlayTempo GetPrePlayTempo();
/// In the line-up it also recomputes when the cadence starts.
void SetPrePlayTempo(PrePlayTempo tempo);
[[nodiscard]] int16_t PrePlaySnapValue();
void SetPrePlaySnapValue(int16_t value);
[[nodiscard]] int16_t PrePlayCadenceStart();
/// The hard counts of this down that a defender may jump at: 0 none, 1 or 2; from the third on 0 again, and 0 with no
/// pre-play block.
[[nodiscard]] int32_t PrePlayCountLevel();
void SetPrePlayCadenceStart(int16_t value);
[[nodiscard]] int16_t PrePlayMenuScroll();
[[nodiscard]] PrePlayTempo PrePlayPreviousTempo();
[[nodiscard]] bool PrePlaySet();
/// The snap window: open from the moment the offense stands set for the snap until the snap ends the phase. A
/// lineman in his stance who moves while it is open has jumped the count.
[[nodiscard]] bool PrePlaySnapWindow();
[[nodiscard]] uint8_t PrePlayMenuFlag();
void SetPrePlaySetTimeout(uint8_t value);
/// The entry of the receiver order that is the passer's check-down rather than one of the five receiver slots.
inline constexpr int32_t kCheckDownSlot = 5;
/// The receiver slot that the passer reads at a position of the order set before the snap; the check-down for a
/// position outside the order, and the index order while no pre-play block exists.
[[nodiscard]] uint8_t PrePlayReceiverAt(int32_t position);
/// Builds the order from the offence's current play: its best-weighted receiver slot first (the first on ties), then
/// the six entries 0 to 5 in index order without it; a play that lists no receiver keeps the index order.
void BuildReceiverOrder();
void SetHotRoutePosition(int32_t position);
void MoveHotRouteReceiver(int32_t to);
[[nodiscard]] bool InPrePlay();
/// The kick-power rating of the offense's starting kicker on its depth chart, read once a play; 0 when the team
/// lists none or the read fails.
[[nodiscard]] int32_t KickerRating();
/// The first failed read of a kicker's rating in this match, Ok while none failed.
[[nodiscard]] tdb::DbResult KickerRatingFailure();
void ForgetKickerRating();
inline constexpr int32_t kNoHealthyDepthPlayer = 0x7FFF;
/// The nth healthy (or fit to play) player of a team's game depth chart at a position, kNoHealthyDepthPlayer for
/// none; a failed read ends the walk with its error.
[[nodiscard]] tdb::DbResult NextHealthyDepthPlayer(int32_t team, int32_t position, int32_t nth, int32_t& player);

void DefensiveLineShift(int32_t command);
void LinebackerShift(int32_t command);
void CoverageAdjust(int32_t command);
void SelectAdjustPlayer(int32_t player);
void SetFormationVariant(int32_t variant);
void MenuMotionStep(int32_t direction);
void UserHotRoute(int32_t value);

/// What the line-up asks of the host: a snapshot of the controllers' pad properties 2 and 3 at its start, and at its
/// end their return with every pad enabled again. Without a host (a match that nobody plays) they are left unset.
struct PrePlayHooks {
    void (*padSnapshotTake)() = nullptr;
    void (*padSnapshotRestore)() = nullptr;
};
void SetPrePlayHooks(const PrePlayHooks& hooks);

/// The snap value and the cadence start from the tempo (computed at enter and when the tempo changes).
void PrePlayComputeSnapValue();
void PrePlayComputeCadenceStart();

}  // namespace match
