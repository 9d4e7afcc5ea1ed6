// The motion updaters: per steer mode, the routines that turn the targets that command handlers set (target speed,
// movement direction and facing, steer request, style request) into one tick's speed limit, acceleration and turns,
// shaped by the person's ratings. Players and other people have a table each, indexed by steer mode; the motion
// style caps a player's speed. Also the officials' walk to a point, the ball holder's sidestep, and a few rating
// formulas. Turns and speeds are per tick; the frame's ticks scale them where the rules say so.
#pragma once

#include <cstdint>

namespace match {

struct FieldEntity;
struct FieldPlayer;

/// The top running speed in yards per tick.
inline constexpr float kTopRunSpeed = 0.17723578f;
inline constexpr int32_t kSteerModeCount = 11;
inline constexpr int32_t kMotionStyleCount = 47;
/// Ticks of the style counter preset: 30 divided by the frame's ticks.
inline constexpr uint16_t kStyleCounterPreset = 15;
/// The turn increment that every motion tick starts from.
inline constexpr float kMotionTurnIncrement = 0.01f;
/// Ratings of people who are not players.
inline constexpr float kOtherAgility = 191.25f;
inline constexpr float kOtherAcceleration = 191.25f;
inline constexpr float kOtherSpeed = 175.4587f;

enum class SteerMode : uint8_t {
    Stop = 0,
    ByStyle = 1,
    RunTurning = 2,
    TurnToDirection = 3,
    TurnToFacing = 4,
    Paired = 5,
    Coast = 6,
    CoastTurning = 7,
    TurnToDirection8 = 8,
    RunTurningPostPlay = 9,
    ByStyle10 = 10,
};

/// The motion code's bytes in a person's motion state: the steer mode and motion style applied this tick, and the
/// steer and style requests that the command handlers leave for the next.
struct MotionBytes {
    uint8_t steerMode = 0;
    uint8_t motionStyle = 0;
    uint8_t steerRequest = 0;
    uint8_t styleRequest = 0;
};
[[nodiscard]] MotionBytes MotionBytesOf(const FieldEntity& person);
void SetMotionBytes(FieldEntity& person, const MotionBytes& bytes);
[[nodiscard]] uint8_t MotionStyleOf(const FieldEntity& person);

// The motion code's names for the rest of a person's motion words: the current speed factor (0 to 1) and the style
// speed, the desired direction, the style counter, the turn flag and the special state (4 slows him).
[[nodiscard]] float& MotionSpeedFactor(FieldEntity& person);
[[nodiscard]] float& MotionStyleSpeed(FieldEntity& person);
[[nodiscard]] int32_t& MotionDesiredDirection(FieldEntity& person);
[[nodiscard]] uint16_t MotionStyleCounter(const FieldEntity& person);
void SetMotionStyleCounter(FieldEntity& person, uint16_t value);
[[nodiscard]] int32_t MotionSpecialState(const FieldEntity& person);

/// r / 255 x 0.7 + 0.3: speed and acceleration.
[[nodiscard]] float RatingFactorF(float rating);
/// r / 255 x 0.4 + 0.6: agility and acceleration ramps.
[[nodiscard]] float RatingFactorG(float rating);

using MotionHandler = void (*)(FieldEntity& person, float ticks);
/// The handler of a steer mode (players' or other people's table); modes outside the table stop.
[[nodiscard]] MotionHandler PlayerMotionHandler(uint8_t mode);
[[nodiscard]] MotionHandler OtherMotionHandler(uint8_t mode);
[[nodiscard]] MotionHandler MotionStyleHandler(uint8_t style);

/// The frame's reset of a person's motion before his command asks anew: the requested speed and the turn
/// (acceleration) 0, the turn increment 0.01.
void MotionRequestReset(FieldEntity& person);
void MotionLimitsPlayer(FieldEntity& player);
void MotionLimitsOfficial(FieldEntity& person);
void MotionStyleApply(FieldEntity& person, float ticks);
void MotionCapOfficial(FieldEntity& person);
/// The facing after one turn step of at most `maxStep` toward the target.
[[nodiscard]] int32_t FacingStep(int32_t targetFacing, const FieldEntity& person, int32_t maxStep);
/// True once arrived.
bool WalkToPoint(FieldEntity& person, const float point[2], int32_t heading);
void WalkAvoidance(FieldEntity& person, float offset[2]);
void MotionSidestepCheck(FieldEntity& holder);
/// F(speed rating) x min(a, b) x the top running speed.
[[nodiscard]] float PlayerRunSpeed(const FieldEntity& player, float a, float b);
void MotionCounterStart(FieldEntity& person);
void MotionCounterClear(FieldEntity& person);
void PersonAirGravity(FieldEntity& person);
void MotionPoseClear(void* record16);
void HalfTurn(int32_t angles[2]);
/// A person's motion turned with the field: positions and velocity negated, and every heading of the motion (facing,
/// movement and velocity directions, the desired direction, this and the last frame's requests) turned by half a
/// turn, so that a person running when the field turns keeps running the same way over the ground.
void MotionMirror(FieldEntity& person);
void MotionSwitchSound();
/// The phase flag of the motion records: 16 while the match's group of modules runs, else 32.
[[nodiscard]] uint32_t MotionPhaseFlag();

void MotionStop(FieldEntity& person, float ticks);
void MotionIdle(FieldEntity& person, float ticks);
void MotionByStyle(FieldEntity& person, float ticks);
void MotionRunTurning(FieldEntity& person, float ticks);
void MotionRunTurningPostPlay(FieldEntity& person, float ticks);
void MotionStyleRunDefensive(FieldEntity& person, float ticks);
void MotionStyleRun(FieldEntity& person, float ticks);
void MotionTurnToDirection(FieldEntity& person, float ticks);
void MotionTurnToFacing(FieldEntity& person, float ticks);
void MotionPaired(FieldEntity& person, float ticks);
void MotionCoast(FieldEntity& person, float ticks);

}  // namespace match
