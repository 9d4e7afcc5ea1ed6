// The in-play event list: what happens in a play (a snap, a hand-off, a catch, a fumble, a flag, a score) as small
// records in a record log inside the match state arena, so that a replay restoring the play's start restores the
// list too. It holds 50 events; codes of 63 and above reach the listeners but are not stored, and the 51st event of a
// play is dropped. Listeners run in slot order on every post, before the count advances.
#pragma once

#include "core/state/record_log.h"

#include <cstdint>
#include <optional>

namespace match {

inline constexpr size_t kEventListCapacity = 50;
inline constexpr uint16_t kFirstUnstoredEventCode = 63;

/// The codes of the in-play event list, shared by everything that reads it.
enum class EventCode : uint16_t {
    PlayOver = 2,
    Snap = 3,
    HandOff = 4,
    PassThrown = 5,
    Completion = 6,
    HandOffTaken = 8,
    PuntKicked = 9,
    PuntGained = 10,
    PuntDowned = 11,
    KickOffKicked = 12,
    KickOffGained = 13,
    PlaceKickAttempt = 14,
    KickGood = 15,
    KickNoGood = 16,
    KickBlocked = 17,
    Fumble = 18,
    Recovery = 19,
    Interception = 20,
    GainEndsPlay = 21,
    Incomplete = 22,
    BallDead = 23,
    Touchdown = 24,
    CrossedLine = 25,
    Penalty = 26,
    Tackled = 29,
    EndsChanged = 31,
    CarrierDownsHimself = 32,  ///< a kneel or a slide: the carrier ends his run
    WideOfSpot = 33,
    PasserPressured = 34,  ///< a defender reached the passer as he threw
    LateHitOnPasser = 35,
    PassBrokenUp = 36,
    PassDropped = 37,
    Pancake = 38,       ///< a blocker put his man on the ground
    BrokenTackle = 39,  ///< a carrier broke a tackle
    ReviewResult = 40,
    OutWithIncompleteCatch = 57,
    PuntMuffed = 58,
    BallTippedAtLine = 59,
    FirstTimedSnap = 60,
    TwentyYardRun = 61,
    LivePlayEnds = 62,
};

/// One event, 28 bytes.
struct IGStateEvent {
    uint32_t subject = 0;  ///< entity handle, 0 for none
    uint32_t detailA = 0;
    uint32_t detailB = 0;
    float x = 0;
    float y = 0;
    uint16_t code = 0;
    uint16_t extra = 0;
    int32_t clockStamp = 0;  ///< seconds left in the quarter
};
static_assert(sizeof(IGStateEvent) == 28);

/// Creates the list in the match state arena; false when it cannot be had.
bool IGStateCreateList();
void IGStateFreeList();
/// Once the match state is gone: gives back the log registry that the list made when it found none.
void IGStateReleaseRegistry();
[[nodiscard]] bool IGStateListExists();
void IGStateClearEvents();
/// The pending record, zeroed; null when there is no list or it is full.
[[nodiscard]] IGStateEvent* IGStateNewEvent();
/// Stamps and commits the pending record; nothing when the list is full.
void IGStatePostEvent();
[[nodiscard]] int32_t IGStateEventCount();
/// Null beyond the count.
[[nodiscard]] const IGStateEvent* IGStateEventAt(int32_t index);
std::optional<size_t> IGStateAddListener(void (*listener)(const IGStateEvent& event));
[[nodiscard]] int32_t IGStateCountCode(int16_t code);
/// Posts an event of that code, with the position when given, the details and the subject.
void IGStatePostAt(uint16_t code, const float* position, uint32_t detailA, uint32_t detailB, uint32_t subject);
void IGStatePostCodeAt(uint16_t code, const float* position);

}  // namespace match
