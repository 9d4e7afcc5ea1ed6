// The pass lead: a person's stick (or the computer's avoidance of the defenders) moves the catch point of a pass,
// and the arrival height of the ball is set from the receiver's height and the pass kind.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr uint32_t kNoPassKind = 255;

struct PassLead {
    uint32_t receiver;  ///< entity handle word
    int32_t leadAngle;
    int32_t receiverHeading;
    float leadAmount;  ///< 0..1
    uint8_t lateralOnly;
    uint8_t heightComputed;
    uint8_t pad[2];
    float arrivalHeight;
    uint32_t passKind;  ///< 16, 17 or 255
};

void CreatePassLead();
[[nodiscard]] PassLead* GetPassLead();
void DestroyPassLead();
void ResetPassLead();
void SetPassKind(uint32_t kind);
void SetLeadReceiver(const FieldPlayer* receiver);
[[nodiscard]] uint8_t IsLateralOnly();
/// Reads the lead from the stick of a 108-byte control-input record.
void ReadLeadStick(const uint8_t* input);
void SteerLeadAwayFromDefenders(core::Vec3T catchPoint);
[[nodiscard]] core::Vec2T DefenderAvoidance(core::Vec3T point, const FieldPlayer& receiver);
void LeadOffset(core::Vec3T& catchPoint, core::Vec2T& lead);
[[nodiscard]] float ArrivalHeight(const core::Vec3T* catchPoint);

}  // namespace match
