// Tackle measures (strength, momentum and angle terms of a tackle, who may tackle whom), the sideline avoidance of
// the people who stand along the sidelines, and the movers: the simple motion record of people who are not run by
// the motion updaters. Each sideline list holds at most 50 people; a person added to a full list is refused.
#pragma once

#include <array>
#include <cstdint>

#include "core/math/vector.h"

namespace match {

struct FieldEntity;
struct FieldPlayer;

inline constexpr int32_t kSidelineListCapacity = 50;
inline constexpr int32_t kSidelineListCount = 3;
/// The half width of a sideline walker's path that the people who look out for someone in their way pass to the
/// blocker search.
inline constexpr float kSideAvoidWidth = 1.0f;
inline constexpr float kStandingCarrierSpeed = 0.026585368f;

/// The momentum samples and push state that each player keeps for the tackle rules.
struct TackleRecord {
    float pushValue = 0;
    float pushStep = 0;
    int32_t pushTicks = 0;
    std::array<int16_t, 6> samples{};
    uint8_t sampleIndex = 0;
    uint8_t sampleCount = 0;
};

/// The contact that the tackle code hands in: whether it is set, the other person (the tackler), the two contact
/// kinds, the force of the contact and the contact's bonus byte, which adds five points a step to a tackle's count.
struct TackleContact {
    uint8_t valid = 0;
    uint32_t other = 0;  ///< entity handle
    uint8_t kind = 0;
    uint8_t secondKind = 0;
    float force = 0;
    uint8_t bonus = 0;
};

/// A carrier's spot as the angle terms read it.
struct CarrierSpot {
    core::Vec2T position;
    int32_t heading = 0;
    float speed = 0;
};

[[nodiscard]] int32_t TackleStrengthDiff(const FieldPlayer& tackler, const FieldPlayer& carrier, int32_t a);
[[nodiscard]] int32_t StrengthWeightFactor(const FieldPlayer& player, float a);
[[nodiscard]] int32_t CarrierStanceStrength(const FieldPlayer& carrier, const FieldPlayer& tackler);
int32_t MomentumDiff(FieldEntity& first, FieldEntity& second, int32_t a);
[[nodiscard]] int32_t TackleAngleFactor(int32_t s, const CarrierSpot& carrier, core::Vec2T tacklerSpot,
                                        const TackleContact* contact, int32_t tacklerHeading);
[[nodiscard]] bool MayBeTackled(const FieldPlayer& player, int32_t roleKind);
[[nodiscard]] bool MayTackle(const FieldPlayer& tackler, const FieldPlayer& carrier);
[[nodiscard]] bool IsTackleAllowed(const FieldPlayer* carrier, const FieldPlayer& tackler);
[[nodiscard]] bool ContactRecordValid(const TackleContact& record);
bool ContactForceOk(FieldPlayer& player, float force);
void PushRecordDecay(FieldPlayer& player);
void PushRecordClear(FieldPlayer& player);
void TackleClassChoice(std::array<int32_t, 3>& cleared, const FieldPlayer& carrier, std::array<int32_t, 3>& classes,
                       const FieldPlayer& tackler);
void TackleReplayEvents(int32_t tackleClass, const FieldPlayer& tackler, const FieldPlayer& carrier);
[[nodiscard]] bool TrailingLate();
[[nodiscard]] bool SidelinePushOutTest(const FieldPlayer& tackler, const FieldPlayer& carrier);

void SideAvoidReset();
/// Forgets every player's momentum samples and the sideline lists: the players of a match before are not these.
void TackleMeasuresReset();
/// False when the list is full or there is no such list.
bool SideAvoidAdd(FieldEntity& person, int16_t valueA, int16_t valueB, int32_t list);
void SideAvoidSort();
[[nodiscard]] FieldEntity* SideAvoidFindBlocker(const FieldEntity& walker, float* distance, int32_t angleLimit,
                                                float range, float width);
/// Turns the walker's wanted direction away from the blocker by 10 degrees.
void SideAvoidSteer(FieldEntity& walker, const FieldEntity& blocker);
[[nodiscard]] int32_t SideAvoidCount(int32_t list);

struct Mover {
    core::Vec3T position;
    core::Vec3T prevPosition;
    int32_t turn = 0;
    float speed = 0;
    int32_t heading = 0;
    float maxSpeed = 0;
    core::Vec3T velocity;
    float pushMagnitude = 0;
    int32_t pushAngle = 0;
    float speedFloor = 0;
    float prevMaxSpeed = 0;
    float prevSpeed = 0;
    float deceleration = 0;
    int32_t prevHeading = 0;
    float prevInputSpeed = 0;
};

struct MoverInput {
    bool turn = false;
    bool move = false;
    int32_t turnAngle = 0;
    core::Vec2T wantedVelocity;
};

void MoverClear(Mover& mover);
void MoverInit(Mover& mover);
void MoverStep(Mover& mover);
void MoverSteer(Mover& mover, const MoverInput& input);
void MoverLand(Mover& mover);
void MoverMirror(Mover& mover);
bool MoverFacingTest(const Mover& a, const Mover& b, int32_t angleLimit, bool& aFacesB, bool& bFacesA);
void Vec3Snap(core::Vec3T& vector);

}  // namespace match
