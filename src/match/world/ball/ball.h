// The three footballs of a match, in the state block 'ball': one is the current ball, the one in play, and the other
// two lie beyond the sidelines. Every ball runs a state machine of twelve states, each a row of seven optional
// handlers; every change of state goes through BallSetState, and BallGiveTo is the only way into the hand. The
// per-tick road is BallsApplyForces, BallsStep, BallsResolveContacts and BallsSyncRender, in that order; each takes
// the frame's ticks (2 normally, 1 in slow motion), and the flight integrates over the whole step at once.
// Records hold entity handles, never pointers; the render objects are drawing's and stay outside the block.
#pragma once

#include "core/math/quaternion.h"
#include "core/math/vector.h"
#include "match/world/contact/collision.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldEntity;

using core::QuatT;
using core::Vec2T;
using core::Vec3T;

inline constexpr uint8_t kBallCount = 3;

enum class BallState : int32_t {
    Free,
    Held,
    SpiralToss,
    LooseToss,
    Pass,
    Dead,
    Punt,
    GoalKick,
    FreeKick,
    Spotted,
    OfficialToss,
    Inert,
};
inline constexpr int32_t kBallStateCount = 12;

/// Sub-states of a dead ball.
enum class BallDeadSub : int32_t { Dead = 0, LooseRule1 = 1, LooseRule2 = 2, FreeKickLying = 5, PuntLying = 6 };

enum BallFlag : uint32_t {
    kBallCurrent = 1u << 0,
    kBallInFlight = 1u << 3,  ///< the landing data are valid
    kBallGroundHandled = 1u << 4,
    kBallBigBounce = 1u << 5,
    kBallStrongBounce = 1u << 6,
    kBallBounceDamped = 1u << 7,
};

enum class BallFlightMode : int32_t { Tumbling, Spiral, SpiralWobble, EndOverEnd };

/// The ball's collision set: one object and one primitive record for each ball.
using BallCollisionSet = CldWorldStorage<kBallCount, kBallCount>;

struct BallRecord {
    uint32_t renderObject = 0;     ///< index of the ball's render object, outside the block
    uint32_t collisionObject = 0;  ///< index of its object in the ball collision set
    uint32_t flags = 0;
    Vec3T position;
    QuatT orientation;
    Vec3T prevPosition;
    QuatT prevOrientation;
    float timeToLand = 0;  ///< ticks until the ball comes down through the landing height
    Vec3T aimPoint;
    Vec3T velocity;  ///< yards per tick
    QuatT spin;      ///< the turn applied to the orientation each tick
    Vec3T accel;
    Vec3T force;  ///< pounds, accumulated this tick
    Vec3T torque;
    Vec3T contactPoint;
    int32_t contactIndex = 0;
    int32_t state = 0;
    int32_t subState = 0;
    int32_t prevState = 0;
    int32_t prevSubState = 0;
    uint32_t holder = 0;  ///< entity handles, 0 for none
    uint32_t lastHolder = 0;
    uint32_t heldTicks = 0;
    uint32_t releaseTick = 0;
    int32_t stillCount = 0;
    uint32_t exchangeCode = 0;
    uint32_t target = 0;
    uint32_t lastToucher = 0;
    int32_t flightMode = 0;
    int32_t spinRate = 0;   ///< binary angle a tick about the flight axis
    int32_t spinAngle = 0;  ///< 24-bit binary angle
    float flightParameter = 0;
    float curve = 0;
    int32_t bounceCount = 0;
    float gripFactor = 1;
    float bounceFactor = 1;
};

/// The block 'ball'.
struct BallArray {
    uint8_t count = 0;
    uint8_t current = 0;
    uint8_t stateBits = 0;  ///< BallStateBit; every bit belongs to one play
    BallCollisionSet collisionSet;
    std::array<BallRecord, kBallCount> balls;
};

/// What drawing keeps of a ball; outside the match state.
enum BallDrawFlag : uint32_t { kBallDrawVisible = 1u << 0, kBallDrawContactMarked = 1u << 1 };

struct BallDrawObject {
    uint32_t flags = 0;
    Vec3T position;
    QuatT orientation;
    Vec3T contactPosition;
    QuatT contactOrientation;
};

/// One row of the state table; an empty slot does nothing, an empty touch answers false.
struct BallStateRow {
    void (*force)(BallRecord& ball, float ticks);
    void (*groundContact)(BallRecord& ball, float ticks);
    void (*forcePass)(BallRecord& ball, float ticks);
    void (*enter)(BallRecord& ball);
    void (*exit)(BallRecord& ball);
    bool (*touch)(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
    void (*step)(BallRecord& ball, float ticks);
};
[[nodiscard]] const BallStateRow& BallStateTableRow(int32_t state);

// ---- block, module and current ball

/// Registers and commits the block; false when it cannot be registered.
bool BallArrayRegister(uint8_t count);
void BallModuleStart();
void BallModuleStop();
void BallSetCurrent(uint8_t index);
/// The bits of the balls' state byte: a hard count played on this machine, and a bit of the line-up that the line-up
/// and a review clear. Nothing reads them back yet.
enum class BallStateBit : int32_t { HardCount = 0, LineUp = 1 };
void BallStateBitSet(BallStateBit bit);
void BallStateBitClear(BallStateBit bit);
/// Clears the byte's bits, which all belong to the play before.
void BallStateBitsClearForPlay();
[[nodiscard]] bool BallsExist();
[[nodiscard]] BallRecord* CurrentBall();
[[nodiscard]] uint8_t CurrentBallIndex();
[[nodiscard]] BallRecord& BallAt(uint8_t index);
/// The count when the record is no ball.
[[nodiscard]] uint8_t BallIndexOf(const BallRecord* ball);
[[nodiscard]] uint8_t BallIndexOfRenderObject(const BallDrawObject* object);
[[nodiscard]] CldWorld BallsCollisionSet();
/// True when every ball was visible before.
bool BallsSetRenderFlag(bool on);
void BallsRegisterReplayChannel();

// ---- accessors; getters on a null ball give null or 0

[[nodiscard]] FieldEntity* BallHolder(const BallRecord* ball);
[[nodiscard]] FieldEntity* CurrentBallHolder();
void BallSetHolderRef(BallRecord* ball, const FieldEntity* person);
void CurrentBallSetHolderRef(const FieldEntity* person);
[[nodiscard]] FieldEntity* BallLastHolder(const BallRecord* ball);
[[nodiscard]] FieldEntity* CurrentBallLastHolder();
void BallSetLastHolderRef(BallRecord* ball, const FieldEntity* person);
void CurrentBallSetLastHolderRef(const FieldEntity* person);
[[nodiscard]] FieldEntity* BallTargetOf(const BallRecord* ball);
[[nodiscard]] FieldEntity* CurrentBallTarget();
void BallSetTarget(BallRecord* ball, const FieldEntity* person);
void CurrentBallSetTarget(const FieldEntity* person);
[[nodiscard]] uint32_t BallLastToucher(const BallRecord* ball);
void BallClearLastToucher(BallRecord* ball);
[[nodiscard]] BallRecord* BallHeldBy(const FieldEntity* person);
[[nodiscard]] BallRecord* BallTargeting(const FieldEntity* person);
int32_t BallGetState(const BallRecord* ball, int32_t* subState);
int32_t BallGetPrevState(const BallRecord* ball, int32_t* subState);
[[nodiscard]] int32_t BallStateNumber(const BallRecord* ball);
/// Writes the number without running any handler.
void BallPutStateNumber(BallRecord* ball, int32_t state);
/// Leaves `out` as it was for a null ball.
void BallGetPosition(const BallRecord* ball, Vec3T& out);
void BallSetPosition(BallRecord* ball, Vec3T position);
void BallGetPrevPosition(const BallRecord* ball, Vec3T& out);
void BallSetPrevPosition(BallRecord* ball, Vec3T position);
void BallGetVelocity(const BallRecord* ball, Vec3T& out);
void BallSetVelocity(BallRecord* ball, Vec3T velocity);
void BallGetAccel(const BallRecord* ball, Vec3T& out);
/// The angles in the order (third, second, first).
void BallSetAttitude(BallRecord* ball, int32_t third, int32_t second, int32_t first);
/// The aim point and true while in flight, else the position and false.
bool BallAimPoint(const BallRecord* ball, Vec3T& out);
bool BallTimeToLand(const BallRecord* ball, float& out);
/// The point of the ball farthest toward +y, with the ball's radius added to y.
void BallForwardmostPoint(const BallRecord* ball, Vec3T& out);
[[nodiscard]] uint32_t BallStateTicks(const BallRecord* ball);
[[nodiscard]] uint32_t BallReleaseTick(const BallRecord* ball);
[[nodiscard]] int32_t BallStillCount(const BallRecord* ball);
void BallSetStillCount(BallRecord* ball, int32_t count);
[[nodiscard]] uint32_t BallExchangeCode(const BallRecord* ball);
void BallSetExchangeCode(BallRecord* ball, uint32_t code);
[[nodiscard]] bool BallGroundTouched(const BallRecord* ball);
[[nodiscard]] bool BallAboveGround(const BallRecord* ball);
[[nodiscard]] int32_t BallFlightModeOf(const BallRecord* ball);
void BallSetFlightModeValue(BallRecord* ball, int32_t mode);
[[nodiscard]] BallDrawObject* BallRenderObject(const BallRecord* ball);

// ---- state changes and hand-over

/// Stores the new pair, then runs the old state's exit and the new state's enter (also for the same state).
void BallSetState(BallRecord& ball, int32_t state, int32_t subState);
/// A person lets go: velocity and force zeroed, no holder.
void BallReleaseToState(BallRecord& ball, int32_t state, int32_t subState);
/// Knocked loose: the velocity stays.
void BallLooseToState(BallRecord& ball, int32_t state, int32_t subState);
/// The current state's touch handler; false when it has none.
bool BallTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallGiveTo(BallRecord& ball, FieldEntity& person);

// ---- per-tick entry points, in this order

void BallsApplyForces(float ticks);
void BallsStep(float ticks);
void BallsResolveContacts(float ticks);
void BallsSyncRender();
void BallsApplyWeather();
/// Turns the play frame for a change of ends.
void BallsMirrorField();

// ---- the small handlers of the state table

void BallHeldEnter(BallRecord& ball);
void BallHeldExit(BallRecord& ball);
void BallHeldForces(BallRecord& ball, float ticks);
void BallSpottedForces(BallRecord& ball, float ticks);
bool BallTouchIgnoreCurrent(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
bool BallTouchIgnore(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);

// ---- the block's snapshot callbacks

[[nodiscard]] uint32_t BallBlockCompareOrChecksum(const void* data, const void* other);

}  // namespace match
