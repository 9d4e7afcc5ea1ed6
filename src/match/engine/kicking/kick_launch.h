// The kick launch: the planned inputs of a computer kicker, the kicker's accuracy error, the launch velocity from
// power and aim with the weather, the onside aim, the returner, and the set-up of kick plays.
#pragma once

#include "core/math/vector.h"
#include "match/engine/kicking/play_kind.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// Kick animation variant by kick kind (255 none).
inline constexpr std::array<uint8_t, 8> kKickRoleTable = {255, 2, 1, 4, 3, 4, 2, 0};

/// Once per kick, when the foot meets the ball.
void LaunchKick(FieldPlayer& kicker, PlayKind kind);
void PlanKickInputs(PlayKind kind, const FieldPlayer& kicker);
[[nodiscard]] float KickAccuracyError(const FieldPlayer& kicker, PlayKind kind);
void ApplyKickError(PlayKind kind, const FieldPlayer& kicker, float& hook, float& aimX, float& aimY, float& spin);
void KickPlaySetup();
/// Registers the 'klch' block of the onside aim's alternating offset; without it (outside a match) the offset is kept
/// outside any block. False when the group has no room.
[[nodiscard]] bool KickLaunchRegister();
/// Puts the onside aim's alternating offset back to its first side, as a match starts.
void KickLaunchReset();

void KickLaunchVelocity(const FieldPlayer* kicker, PlayKind kind, float power, core::Vec3T& velocity, float aimX,
                        float aimY);
void AdjustKickPower(PlayKind kind, float& power, float aimY);
[[nodiscard]] float KickWeatherFactor(PlayKind kind);
[[nodiscard]] float KickWeatherFactorCold(PlayKind kind);
void CpuFieldGoalAim(core::Vec2T spot, float& aimX, float& aimY, const FieldPlayer& kicker, float power);
[[nodiscard]] bool OnsideSituation();
/// Elevation and yaw of an onside kick.
void OnsideAim(bool isShort, std::array<int32_t, 2>& angles, float& power);
[[nodiscard]] FieldPlayer* KickReturner(PlayKind kind, core::Vec2T landing);
void PlaceBallOnTee();
void SetUpKickoff();
void SetUpFreeKickAfterSafety();
/// Appends the kicker's set for a player with a ball role and starts his kick preparation.
void ArmBallRole(FieldPlayer& player);
[[nodiscard]] uint8_t KickRoleTable(int32_t index);
void UserTakesOverReturn();

}  // namespace match
