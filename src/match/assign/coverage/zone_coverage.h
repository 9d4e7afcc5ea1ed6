// Zone coverage: the prepares and starts of the zone commands (37 flat, 38 hook, 39 curl-flat, 40 deep), route
// jumping (41), the reaction to the ball, the aiming of the underneath zones and the reads of the deep zones.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

/// What the zone defender reads of the ball each tick.
struct BallInfo {
    int32_t ball = -1;
    Vec3 aim{};
    Vec3 position{};
    Vec3 velocity{};
    Vec2 landing{};
    float time = 0;
};
/// The geometry of a defender, a receiver and the ball.
struct BallGeometry {
    Vec2 toAim{};
    int32_t aimDirection = 0;
    Vec2 toReceiver{};
    int32_t receiverDirection = 0;
    float receiverDistance = 0;
    Vec2 toLanding{};
    int32_t landingDirection = 0;
    float landingDistance = 0;
    int32_t receiverLandingDirection = 0;
    float receiverLandingDistance = 0;
};

void ZoneFlatPrepare(AssignmentCommand& command);
void ZoneHookPrepare(AssignmentCommand& command);
void ZoneCurlFlatPrepare(AssignmentCommand& command);
void ZoneDeepPrepare(AssignmentCommand& command);
[[nodiscard]] bool ReceiverOnRoute(FieldPlayer& receiver);
/// Pushes the route jump (41) on the receiver with the given probability; true when it did.
bool ZoneSwitchToMan(FieldPlayer& defender, FieldPlayer& receiver, float probability, uint8_t flag);
uint8_t RouteJumpInterrupt(AssignEntity& entity);
[[nodiscard]] bool HolderNotRetreating();
[[nodiscard]] bool HolderOnFlatSide(FieldPlayer& player);
[[nodiscard]] int32_t ZoneReadAllowed(FieldPlayer& player);
[[nodiscard]] bool ReceiverInTeammateZone(FieldPlayer& receiver, FieldPlayer& defender);
void ZoneEdgeX(FieldPlayer& defender, FieldPlayer& receiver, Vec2 point, float& x, float halfWidth);
bool ReceiverSpeedEdge(const Vec2* point, float& extraDepth, FieldPlayer& receiver, FieldPlayer& defender);
[[nodiscard]] bool IsLoneDeepDefender(FieldPlayer& player);
[[nodiscard]] int32_t BallWatchLook(FieldPlayer& defender, const BallInfo& ball);
void BallReactionTarget(FieldPlayer& defender, BallGeometry& geometry, FieldPlayer& receiver, const BallInfo& ball);
void BallReactionPlayReceiver(Vec2& aim, const BallInfo& ball, Vec2& anchor, FieldPlayer* receiver,
                              FieldPlayer& defender);
uint8_t ReadPauseInterrupt(AssignEntity& entity);

/// Starts of the zone commands: 1 when the command ended at once (the script was rewritten).
uint8_t ZoneFlatStart(AssignEntity& entity);
uint8_t ZoneHookStart(AssignEntity& entity);
uint8_t ZoneCurlFlatStart(AssignEntity& entity);
uint8_t ZoneDeepStart(AssignEntity& entity);

/// Start and update of the pass in the air (24); the update answers 1 when the command ended.
uint8_t BallReactStart(AssignEntity& entity);
uint8_t BallReactUpdate(AssignEntity& entity);
void HookZoneAim(FieldPlayer& player);
void HookZoneShift(FieldPlayer& player);
void HookZoneChase(FieldPlayer& player);
void FlatZoneAim(FieldPlayer& player);
void CurlFlatZoneAim(FieldPlayer& player);
void CurlFlatZoneChase(FieldPlayer& player);

/// Larger is more dangerous; `flag` is set in one case.
[[nodiscard]] float DeepThreatScore(FieldPlayer& receiver, FieldPlayer& defender, int32_t listCount, bool& flag);
[[nodiscard]] bool ReceiverCovered(FieldPlayer& defender, FieldPlayer& receiver);
bool DeepHelpOverTop(FieldPlayer& defender, FieldPlayer* ownReceiver, DeepZoneWork& scratch, Vec2& out);
void DeepCushionPoint(FieldPlayer& receiver, FieldPlayer& defender, Vec2* out);

}  // namespace match
