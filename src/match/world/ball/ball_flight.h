// How a ball that nobody holds moves: a small rigid body of 0.875 pounds with six contact points, gravity, wind on
// kicks, a sideways curve, ground friction, bounces with scatter and a rest test, and three scripted flight modes
// (spiral, wobble, end over end). Also the carry pose in the holder's hand, the launches, the landing prediction and
// the copy of the pose into the render object. Units: yards, ticks of 1/60 s, yards per tick; gravity is
// kBallGravity yards per tick squared, and one step integrates over the frame's ticks at once.
#pragma once

#include "match/world/ball/ball.h"

namespace match {

inline constexpr float kBallWeight = 0.875f;
inline constexpr float kBallForceToAccel = 0.0034074076f;
/// The free fall of a ball under its own weight alone: the acceleration the flight step gives it, to the bit, so
/// that a test of "is the ball falling freely" and the flight's own predictions read one value.
inline constexpr float kBallGravity = kBallWeight * kBallForceToAccel;
inline constexpr float kBallMassPerGravity = 293.47824f;
inline constexpr float kBallRadius = 0.11052426f;
inline constexpr float kBallHalfLength = 0.16666667f;
inline constexpr float kBallLandingHeight = 1.25f;
inline constexpr int32_t kBallContactPointCount = 6;

void BallFindContact(BallRecord& ball);
void BallApplyForceAt(BallRecord& ball, Vec3T point, Vec3T force);
/// The force is the impulse over the ticks; the torque is not divided.
void BallApplyImpulseAt(BallRecord& ball, Vec3T point, Vec3T impulse, float ticks);
void BallApplyTorqueAt(BallRecord& ball, Vec3T point, Vec3T force);
/// The contact point, the state's force, gravity and ground friction.
void BallDefaultForces(BallRecord& ball, float ticks);
void BallGroundFriction(BallRecord& ball, float ticks);
void BallBounce(BallRecord& ball, float ticks);
void BallKickBounce(BallRecord& ball, float ticks);
void BallCurveForce(BallRecord& ball);
/// The step handler: the previous pose saved, the carry or the free step, force and torque cleared.
void BallPoseStep(BallRecord& ball, float ticks);
void BallCarryPose(BallRecord& ball);
void BallFreeStep(BallRecord& ball, float ticks);
void BallOrientStep(BallRecord& ball);
void BallSetFlightMode(BallRecord& ball, int32_t mode, float parameter, float spinTurnsPerSecond);
/// Launches the ball to hit the target point at that speed (yards per tick).
void BallThrowTo(BallRecord& ball, Vec3T target, float speed, int32_t mode, float parameter, float spinRate);
void BallLaunch(BallRecord& ball, Vec3T velocity, int32_t mode, float parameter, float spinRate);
/// Where the ball comes down through a height, and after how many ticks; false when it never does.
bool BallPointAtHeight(const BallRecord& ball, float height, float* ticks, Vec2T& point);
void BallPlaceAtRest(BallRecord& ball, int32_t angle0, int32_t angle1, int32_t angle2);
[[nodiscard]] bool BallIsAtRest(const BallRecord& ball);
/// The position after one more step, computed on a copy.
void BallPredictStep(Vec3T& out, const BallRecord& ball, float ticks);
/// The drift that the wind gives a kicked ball in that many ticks.
void BallWindDrift(Vec3T& out, BallRecord& scratch, int32_t state, float ticks);
/// The curve, clamped to [-1, 1].
void BallAddCurve(BallRecord& ball, float amount);
void BallArmBigBounce(BallRecord& ball);
void BallArmBounceDamping(BallRecord& ball);
void BallClearKickBounce(BallRecord& ball);
void BallKickDrag(BallRecord& ball, float ticks);
void BallGoalKickWind(BallRecord& ball, float ticks);
void BallMarkContactPose(BallRecord& ball);
void BallFlightEnter(BallRecord& ball);
void BallFlightExit(BallRecord& ball);
/// Copies one ball's pose into its render object, undoing the play frame's mirroring for drawing.
void BallSyncRenderOne(BallRecord& ball);

/// The weather of the game day as the balls read it.
struct BallWeather {
    int32_t kind = 0;
    int32_t precipitation = 0;
    int32_t temperature = 60;
};
void BallSetWeatherFactors(BallRecord& ball, const BallWeather& weather);

}  // namespace match
