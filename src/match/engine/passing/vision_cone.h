// The passer's vision cone: where he looks, how wide he sees, which receivers he has seen lately, and how a throw
// toward a receiver outside it loses accuracy. One cone serves the match; it is reset at every snap and runs each
// frame while it is enabled for the side in possession. Players are named by entity handle words.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kLookEdgeLowDefault = 0xF1C71C;   ///< 340 degrees
inline constexpr int32_t kLookEdgeHighDefault = 0x8E38E3;  ///< 200 degrees
inline constexpr uint8_t kNoLookZone = 4;

struct VisionCone {
    uint32_t looker;
    uint32_t target;
    uint32_t slotTarget;
    uint32_t directTarget;
    uint32_t spare;
    int32_t facing;
    int32_t width;
    int32_t edgeLow;
    int32_t edgeHigh;
    int32_t turnStep;
    int32_t lookCounter;
    uint8_t blind;
    uint8_t followRun;
    uint8_t precise;
    uint8_t onTarget;
    uint8_t locked;
    uint8_t pad0[3];
    int32_t ticksLocked;
    int32_t ticksOnTarget;
    std::array<uint8_t, 2> quickThrow;
    uint8_t useLookOrder;
    std::array<uint8_t, 5> lookOrder;
    std::array<float, 5> unseenTime;
    std::array<uint8_t, 5> released;
    uint8_t pad1[3];
    float accuracyFactor;
    uint8_t targetSet;
    uint8_t active;
    std::array<uint8_t, 2> sideEnabled;
    uint8_t lookPending;
    uint8_t zoneHeld;
    uint8_t heldZone;
    uint8_t currentZone;
    int32_t zoneCount;
    int32_t holdCountdown;
    uint8_t stickMode;
    uint8_t confirmPending;
    uint8_t selected;
    uint8_t armed;
    uint8_t releasedWithMove;
    uint8_t pad2[3];
};

/// The cone as constructed.
[[nodiscard]] VisionCone MakeVisionCone();
void CreateVisionCone();
void DestroyVisionCone();
/// Null when there is none.
[[nodiscard]] VisionCone* GetVisionCone();
[[nodiscard]] uint8_t VisionConeIsEnabled(int32_t side);
/// -1 below skill level 3; then 120 for backs and 60 for the others.
[[nodiscard]] float ReceiverLookTime(const FieldPlayer& receiver);
void TrackUnseenReceivers(bool checkCone);
[[nodiscard]] bool ReceiverSeenRecently(int32_t slot);
[[nodiscard]] bool ReceiverSeenRecentlyByPlayer(const FieldPlayer& receiver);
/// Sets the accuracy factor for a throw toward the receiver; the look-pending byte before the call.
uint8_t AccuracyTowardReceiver(const FieldPlayer& receiver);
[[nodiscard]] bool IsWithinLookRange(int32_t angle);
uint8_t ClampLookToRange(bool stepOnly);
void FollowLookerRun();
/// Gives the look back its whole range (340 to 200 degrees), undoing a range that followed the looker's run.
void SetLookEdgeDefaults();
void ShuffleLookOrder();
void UpdateTurnStep();
[[nodiscard]] bool IsFacingInRange(int32_t angle);
[[nodiscard]] bool IsAngleInCone(int32_t angle);
void LookEdges(int32_t& low, int32_t& high);
/// One turn step toward the angle; true while still turning.
bool StepFacingToward(int32_t& angle);
/// The throw's two values by the accuracy factor: `distance` takes it in full, `vectorX` 0.15 of its shortfall.
void ScaleThrowVector(float& vectorX, float& distance);
void InterestWeight(const FieldPlayer& receiver, float& weight);
void SetTarget(const FieldPlayer* receiver, bool viaOrder);
[[nodiscard]] FieldPlayer* ConeTarget(bool viaOrder);
[[nodiscard]] bool IsInCone(const FieldPlayer& player);
void QuarterbackLookTurn();
[[nodiscard]] bool WantsToThrowNow();
[[nodiscard]] bool MayThrowAway();
void ZoneHoldTick();

/// The snap's reset of the cone for the new play.
void ResetVisionCone(FieldPlayer* passer, FieldPlayer* receiver);
void RollLookHabits();
void UpdateConeWidth(bool rateLimited);
void LookAtTarget();
/// One frame of the cone.
void VisionConeFrame();
/// A person's look buttons and stick on the cone, from a 108-byte control-input record; `userSteered` tells whether
/// the ball holder was steered by a person when the check began.
void SteerLookByStick(const uint8_t* input, bool userSteered);

}  // namespace match
