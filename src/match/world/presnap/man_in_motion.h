// The man in motion: before the snap one offense player may be sent across the formation. 'mmot' keeps the table of
// candidates (two sets, right and left, of five slots named by the formation's spots), the chosen man, and the
// computer offense's own motion plan. The block holds entity handles and spot indexes only.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kMotionSets = 2;
inline constexpr int32_t kMotionSlots = 5;
inline constexpr int32_t kMotionCandidates = 5;

enum class MotionDirection : int32_t { Right = 0, Left = 1, None = 2 };

struct MotionCandidate {
    uint32_t person = 0;      ///< entity handle
    int32_t motionSpot = -1;  ///< index of the spot in the formation data, -1 none
    int32_t normalSpot = -1;
    uint8_t motionSpotIndex = 0;
    uint8_t normalSpotIndex = 0;
    std::array<uint8_t, 2> spare{};
};

struct MotionSlot {
    std::array<MotionCandidate, kMotionCandidates> candidates{};
    int32_t count = 0;
};

/// The block 'mmot'.
struct ManInMotion {
    std::array<std::array<MotionSlot, kMotionSlots>, kMotionSets> table{};
    uint32_t man = 0;
    int32_t currentSlot = 0;
    int32_t currentSet = 0;
    int32_t teamMotionSetting = 0;
    int32_t startedDirection = 2;
    uint8_t available = 1;
    uint8_t started = 0;
    uint8_t computerState = 0;
    uint8_t computerLevel = 0;
    uint8_t computerPlayer = 255;
};

/// The block itself, for the pre-snap motion operations; null before it is registered.
[[nodiscard]] ManInMotion* MotionManBlock();
/// The offsets (plain, or mirrored for a flipped playbook) of a candidate's motion spot or his normal spot.
[[nodiscard]] bool MotionCandidateSpot(const MotionCandidate& candidate, bool motionSpot, float out[2]);
bool MotionManRegister();
void MotionManReset();
void MotionManUpdate();
[[nodiscard]] uint32_t MotionManHandle();
void MotionCandidatesBuild();
void MotionDefaultPick();
[[nodiscard]] bool MotionCandidateAt(uint32_t person, int32_t slot, int32_t set);
/// Closer than half a yard to the ball spot plus the offsets.
[[nodiscard]] bool PlayerAtSpot(const float offsets[2], const FieldPlayer& player);
void MotionRebuildForMan();
void MotionClearStarted();
[[nodiscard]] bool MotionGroupFree(const FieldPlayer& player);
[[nodiscard]] bool PlayListAnyReceiverByte();
/// False holds the computer's snap while its man in motion is not yet where he should be.
[[nodiscard]] bool CpuMotionSnapCheck();
void MotionManSnapRoute(FieldPlayer* man);

}  // namespace match
