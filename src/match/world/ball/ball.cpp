/*
 * Keeps the match's balls in one registered state block and runs each of them through a table of
 * states. BallArrayRegister creates the block, BallModuleStart then gives the balls their render
 * objects, and the per-tick passes apply forces, step the balls, resolve contacts and sync the
 * drawing. What a ball does in each pass depends on its state's row in the table, and BallSetState
 * runs the exit and enter hooks between rows. Persons are stored as handles, with 0 for none, and
 * most accessors accept a null ball. The block can be saved, restored, compared and summed, with
 * the render objects kept out of the comparison.
 */
#include "match/world/ball/ball.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"
#include "match/engine/environment.h"
#include "match/flow/rules/game_clock.h"
#include "match/people/entity.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/ball/ball_rules.h"

#include "franchise/staff/owner/owner_match_state.h"

#include "pending/match_replay.h"
#include "pending/match_scene.h"
#include "pending/match_world.h"

#include <bit>
#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;
using core::QuatFromEuler;

constexpr core::FourCc kBallTag = "ball"_cc;
constexpr core::Angle kDeg90 = core::kQuarterTurn;
/// Ball 0 waits on the sideline, the spares beyond it.
constexpr std::array<float, kBallCount> kStartX = {26.6667f, 31.6667f, -31.6667f};
constexpr float kStartY = 20.0f;
constexpr float kStillEpsilon = 1.1920929e-7f;
constexpr int32_t kNoVibration = 255;
/// The owner's stadium upgrade of slot 3 roofs the field, so no rain or snow reaches the balls.
constexpr franchise::MatchUpgrade kRoofUpgrade = franchise::MatchUpgrade::HeatedGrass;

// The state block holds the simulated balls, while the render objects live here, outside it. A
// record refers to its object by number, so restoring a snapshot never replaces the objects
// themselves.
struct BallModule {
    BallArray* block = nullptr;  ///< the owner of the block 'ball'
    std::array<BallDrawObject, kBallCount> drawObjects{};
    bool drawn = false;  ///< the module has made the render objects
};
BallModule module;

/// What a replay frame keeps of a ball's render object: its flags, position and orientation, a word each.
constexpr unsigned kFrameWordBits = 32;
// Eight words: one for the flags, three for the position and four for the orientation, 256 bits a
// ball. The writer, the reader and the size given to the replay channel must agree on this.
constexpr uint32_t kBallFrameBits = 8 * kFrameWordBits;

// A null force pass means the default forces, not none, so a state that must feel no force needs
// this function in its row.
void NothingTicks(BallRecord&, float) {}

void WriteFrameWord(core::BitStreamT& stream, uint32_t word)
{
    core::BitStreamWrite(stream, word, kFrameWordBits);
}

uint32_t ReadFrameWord(core::BitStreamT& stream)
{
    return static_cast<uint32_t>(core::BitStreamRead(stream, kFrameWordBits));
}

/// Saves every ball's render object into the frame, in index order; a ball without one saves an empty object, so
/// that every frame holds the same bits.
void BallsFrameWrite(core::BitStreamT& stream, bool)
{
    for (uint8_t i = 0; i < kBallCount; ++i) {
        const BallDrawObject* drawn = module.block != nullptr ? BallRenderObject(&module.block->balls[i]) : nullptr;
        const BallDrawObject object = drawn != nullptr ? *drawn : BallDrawObject{};
        WriteFrameWord(stream, object.flags);
        for (const float value : {object.position.x, object.position.y, object.position.z, object.orientation.x,
                                  object.orientation.y, object.orientation.z, object.orientation.w})
            WriteFrameWord(stream, std::bit_cast<uint32_t>(value));
    }
}

/// Loads every ball's render object back from the frame.
void BallsFrameRead(core::BitStreamT& stream, int32_t)
{
    for (uint8_t i = 0; i < kBallCount; ++i) {
        // The words are read before the check for a render object: a ball without one must still
        // use up its share of the stream, or the next ball would read the wrong words.
        BallDrawObject object;
        object.flags = ReadFrameWord(stream);
        for (float* value : {&object.position.x, &object.position.y, &object.position.z, &object.orientation.x,
                             &object.orientation.y, &object.orientation.z, &object.orientation.w})
            *value = std::bit_cast<float>(ReadFrameWord(stream));
        BallDrawObject* drawn = module.block != nullptr ? BallRenderObject(&module.block->balls[i]) : nullptr;
        if (drawn == nullptr)
            continue;
        drawn->flags = object.flags;
        drawn->position = object.position;
        drawn->orientation = object.orientation;
    }
}

/// A spotted ball arms the play clock for the next snap.
void SpottedEnter(BallRecord&)
{
    RulesBallSpotted();
}

// The row's position is the state number, so rows may not be reordered on their own. A null force
// pass falls back to BallDefaultForces; a null entry in another column that this file calls just
// skips that step.
constexpr BallStateRow kStateTable[kBallStateCount] = {
    // force, ground contact, force pass, enter, exit, touch, step
    {nullptr, BallBounce, nullptr, nullptr, nullptr, BallTouchIgnoreCurrent, BallPoseStep},
    {nullptr, nullptr, BallHeldForces, BallHeldEnter, BallHeldExit, BallHandOffTouch, BallPoseStep},
    {nullptr, BallLooseLanding, nullptr, nullptr, nullptr, BallLooseTouch, BallPoseStep},
    {nullptr, BallLooseLanding, nullptr, nullptr, nullptr, BallLooseTouch, BallPoseStep},
    {nullptr, BallPassLanding, nullptr, BallFlightEnter, BallFlightExit, BallPassTouch, BallPoseStep},
    {nullptr, BallDeadLanding, nullptr, BallDeadEnter, nullptr, BallDeadTouch, BallPoseStep},
    {BallKickDrag, BallPuntLanding, nullptr, BallKickEnter, BallKickExit, BallPuntTouch, BallPoseStep},
    {BallGoalKickWind, BallGoalKickLanding, BallGoalKickForces, nullptr, BallGoalKickExit, BallGoalKickTouch,
     BallPoseStep},
    {BallKickDrag, BallFreeKickLanding, nullptr, BallKickEnter, BallKickExit, BallFreeKickTouch, BallPoseStep},
    {nullptr, BallBounce, BallSpottedForces, SpottedEnter, nullptr, BallHandOffTouch, nullptr},
    {nullptr, BallBounce, nullptr, nullptr, nullptr, BallLooseTouch, BallPoseStep},
    {nullptr, nullptr, NothingTicks, nullptr, nullptr, BallTouchIgnore, NothingTicks},
};

constexpr BallStateRow kEmptyRow = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// This is half a turn of the field, not a reflection: (3, 10) becomes (-3, -10), and the height
// stays as it is.
void Flip(Vec3T& v)
{
    v.x = -v.x;
    v.y = -v.y;
}

/// Half a turn about the vertical, exact, so that two mirrorings give the attitude back.
constexpr QuatT kHalfTurnAboutVertical = {0, 0, 1, 0};

void InitRecord(BallRecord& ball, uint8_t index, CldWorld set)
{
    ball = BallRecord{};
    ball.position = {kStartX[index], kStartY, 0};
    ball.orientation = QuatFromEuler(-kDeg90, -kDeg90, 0);
    ball.prevOrientation = ball.orientation;
    ball.spin = core::QuatIdentity();
    ball.gripFactor = 1;
    ball.bounceFactor = 1;
    // The collision object is tagged with the ball's index. If the set has no room, the ball is
    // still set up, but without an object or a precipitation collider.
    CldObject* object = CldWorldAdd(set, static_cast<uint8_t>(CldKind::Ball), index);
    if (object == nullptr)
        return;
    // Stored as an index into the set, not as a pointer, so it stays valid when the block is
    // copied to a snapshot and back.
    ball.collisionObject = static_cast<uint32_t>(object - set.objects);
    if (PrecipitationKindOf() != PrecipitationKind::None && franchise::OwnerModeUpgradeFlag(kRoofUpgrade) == 0)
        pending::PrecipitationAddCollider(static_cast<int32_t>(CldKind::Ball), CldCurrentPrims(set, *object));
}

void BlockInit(void* data)
{
    auto& array = *static_cast<BallArray*>(data);
    // The count is the one field that outlives the reset: BallArrayRegister writes it before the
    // block is committed, and clearing the array would lose it. A count of 0 means the full
    // kBallCount.
    const uint8_t count = array.count == 0 ? kBallCount : array.count;
    array = BallArray{};
    array.count = count;
    const CldWorld set = array.collisionSet.View();
    for (uint8_t i = 0; i < array.count; ++i)
        InitRecord(array.balls[i], i, set);
}

void BlockFree(void* data)
{
    auto& array = *static_cast<BallArray*>(data);
    for (BallRecord& ball : array.balls)
        ball.collisionObject = 0;
}

// RestoreBlock brings back the simulated pose but not the render objects, so the drawing has to be
// synced from the records again.
void BlockFixUp(void*)
{
    BallsSyncRender();
}

/// The bytes of a record that a snapshot compares: everything after the render object.
std::span<const std::byte> RecordState(const BallRecord& ball)
{
    // This relies on the record's layout: a field placed before collisionObject would drop out of
    // both the checksum and the comparison.
    const auto* bytes = reinterpret_cast<const std::byte*>(&ball);
    return {bytes + offsetof(BallRecord, collisionObject), sizeof(BallRecord) - offsetof(BallRecord, collisionObject)};
}

std::span<const std::byte> SetBytes(const BallArray& array)
{
    return {reinterpret_cast<const std::byte*>(&array.collisionSet), sizeof(array.collisionSet)};
}

/// The header and every ball's fields but the render object; the collision set is derived from the balls each tick
/// and is compared, not summed.
uint32_t Checksum(const BallArray& array)
{
    // The count, the current index and the state bits are summed first, and each ball's bytes then
    // continue from the previous sum, so the order of the balls matters too.
    const std::array<std::byte, 3> header = {std::byte{array.count}, std::byte{array.current},
                                             std::byte{array.stateBits}};
    uint32_t crc = core::Crc32(header);
    for (uint8_t i = 0; i < array.count; ++i)
        crc = core::Crc32(RecordState(array.balls[i]), crc);
    return crc;
}

bool Equal(std::span<const std::byte> a, std::span<const std::byte> b)
{
    // The comparison is bytewise, so it is stricter than comparing values: 0.0 and -0.0 count as
    // different.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

uint32_t Compare(const BallArray& a, const BallArray& b)
{
    if (a.count != b.count || a.current != b.current || a.stateBits != b.stateBits || !Equal(SetBytes(a), SetBytes(b)))
        return 1;
    for (uint8_t i = 0; i < a.count; ++i)
        if (!Equal(RecordState(a.balls[i]), RecordState(b.balls[i])))
            return 1;
    return 0;
}

// The snapshot is a plain copy of the whole array, so the record needs room for SnapshotSize()
// bytes.
void SaveBlock(const void* data, std::byte* record)
{
    std::memcpy(record, data, sizeof(BallArray));
}

size_t SnapshotSize()
{
    return sizeof(BallArray);
}

/// Every field but the render objects comes back, and the collision set's objects and primitives.
void RestoreBlock(void* data, const std::byte* record)
{
    auto& array = *static_cast<BallArray*>(data);
    BallArray saved;
    std::memcpy(&saved, record, sizeof(BallArray));
    array.count = saved.count;
    array.current = saved.current;
    array.stateBits = saved.stateBits;
    // Only these three members of the set are copied back; whatever else it holds keeps its live
    // value.
    array.collisionSet.objects = saved.collisionSet.objects;
    array.collisionSet.bankA = saved.collisionSet.bankA;
    array.collisionSet.bankB = saved.collisionSet.bankB;
    // The loop covers all kBallCount slots, not just the balls in use, and puts the live render
    // object number back after each record is overwritten.
    for (uint8_t i = 0; i < kBallCount; ++i) {
        const uint32_t render = array.balls[i].renderObject;
        array.balls[i] = saved.balls[i];
        array.balls[i].renderObject = render;
    }
}

FieldEntity* Resolve(uint32_t handle)
{
    return handle == 0 ? nullptr : EntityFromHandle(handle);
}

uint32_t HandleOf(const FieldEntity* person)
{
    return person == nullptr ? 0 : person->Handle();
}

// The pointer to member lets holder, last holder and target share one setter. A null person stores
// 0, which Resolve reads back as nobody.
void SetPersonRef(BallRecord* ball, uint32_t BallRecord::*field, const FieldEntity* person)
{
    if (ball != nullptr)
        ball->*field = HandleOf(person);
}

/// The whole road of one ball's ground contact, once the contact pass has run.
void GroundContact(BallRecord& ball, float ticks)
{
    BallFindContact(ball);
    // A ball whose contact point is above the ground, or which is moving upwards, has no ground
    // contact this tick; a ball that has just bounced is thus not bounced again.
    if (ball.contactPoint.z > 0 || ball.velocity.z > 0)
        return;
    // A ball at rest skips the state's landing handler, so lying on the ground does not count as a
    // new landing each tick. It still gets the tumbling mode below.
    const bool still = core::Vec3NearEqual(ball.position, ball.prevPosition, kStillEpsilon);
    if (!still) {
        if (const auto handler = BallStateTableRow(ball.state).groundContact)
            handler(ball, ticks);
        // The early render sync: drawing keeps the pose the ball had as it met the ground.
        BallMarkContactPose(ball);
        ball.flags |= kBallGroundHandled;
    }
    // The handler may have moved the ball, so the contact point is worked out again for those who
    // read it later.
    BallFindContact(ball);
    ball.flightMode = static_cast<int32_t>(BallFlightMode::Tumbling);
}

}  // namespace

// A number outside the table gives the empty row, so callers need only test the hook they want for
// null and never have to check the state first.
const BallStateRow& BallStateTableRow(int32_t state)
{
    if (state < 0 || state >= kBallStateCount)
        return kEmptyRow;
    return kStateTable[state];
}

// Returns false, with no callbacks or contact handler set, when the block cannot be registered.
// The count must be written before the commit, as BlockInit picks it up; a count above kBallCount
// is cut down to it.
bool BallArrayRegister(uint8_t count)
{
    core::StateBlock* block =
        core::RegisterStateBlock(core::kMatchGroup, module.block, kBallTag, core::StateBlockKind::Balls);
    if (block == nullptr)
        return false;
    static_cast<BallArray*>(core::StateBlockData(*block))->count = std::min(count, kBallCount);
    core::StateBlockSetCallbacks(*block, {BlockInit, BlockFree, BlockFixUp, BallBlockCompareOrChecksum});
    core::StateBlockSetSaveCallbacks(*block, {SaveBlock, SnapshotSize, RestoreBlock});
    core::CommitStateBlock(*block);
    CldPairSet(static_cast<uint8_t>(CldKind::Player), static_cast<uint8_t>(CldKind::Ball), BallPersonContact);
    return true;
}

void BallModuleStart()
{
    module.drawObjects = {};
    module.drawn = true;
    if (module.block == nullptr)
        return;
    for (uint8_t i = 0; i < module.block->count; ++i) {
        // Numbers start at 1 because 0 means no render object: ball 0 gets number 1, which
        // BallRenderObject maps back to drawObjects[0].
        module.block->balls[i].renderObject = static_cast<uint32_t>(i + 1);
        module.drawObjects[i].flags = kBallDrawVisible;
    }
    BallSetCurrent(0);
}

void BallModuleStop()
{
    if (module.block != nullptr)
        for (int32_t i = module.block->count - 1; i >= 0; --i)
            module.block->balls[static_cast<size_t>(i)].renderObject = 0;
    module.drawObjects = {};
    module.drawn = false;
}

// Moves the kBallCurrent flag along with the index, so that just one ball carries it. The index is
// used unchecked and must be that of an existing ball.
void BallSetCurrent(uint8_t index)
{
    if (module.block == nullptr)
        return;
    module.block->balls[module.block->current].flags &= ~kBallCurrent;
    module.block->current = index;
    module.block->balls[index].flags |= kBallCurrent;
}

// The argument is a bit position, not a mask: position 3 sets the value 8. The bits fit in one
// byte, so positions run from 0 to 7.
void BallStateBitSet(BallStateBit bit)
{
    if (module.block != nullptr)
        module.block->stateBits |= static_cast<uint8_t>(1u << static_cast<uint32_t>(bit));
}

void BallStateBitClear(BallStateBit bit)
{
    if (module.block != nullptr)
        module.block->stateBits &= static_cast<uint8_t>(~(1u << static_cast<uint32_t>(bit)));
}

void BallStateBitsClearForPlay()
{
    if (module.block != nullptr)
        module.block->stateBits = 0;
}

bool BallsExist()
{
    return module.block != nullptr;
}

BallRecord* CurrentBall()
{
    return module.block == nullptr ? nullptr : &module.block->balls[module.block->current];
}

uint8_t CurrentBallIndex()
{
    return module.block == nullptr ? 0 : module.block->current;
}

// Unlike CurrentBall, this checks neither the block nor the index; callers must know that the
// balls exist.
BallRecord& BallAt(uint8_t index)
{
    return module.block->balls[index];
}

// A ball that is not in the array gives the count, one past the last index, so a result has to be
// compared with the count before it is used. With no block the result is 0.
uint8_t BallIndexOf(const BallRecord* ball)
{
    if (module.block == nullptr)
        return 0;
    for (uint8_t i = 0; i < module.block->count; ++i)
        if (&module.block->balls[i] == ball)
            return i;
    return module.block->count;
}

uint8_t BallIndexOfRenderObject(const BallDrawObject* object)
{
    if (module.block == nullptr)
        return 0;
    for (uint8_t i = 0; i < module.block->count; ++i)
        if (BallRenderObject(&module.block->balls[i]) == object && object != nullptr)
            return i;
    return module.block->count;
}

CldWorld BallsCollisionSet()
{
    return module.block == nullptr ? CldWorld{} : module.block->collisionSet.View();
}

// Returns whether all render objects were visible before the change, so a caller can put the old
// state back. With no render objects to look at, the answer is true.
bool BallsSetRenderFlag(bool on)
{
    bool allSet = true;
    for (uint8_t i = 0; module.block != nullptr && i < module.block->count; ++i) {
        BallDrawObject* object = BallRenderObject(&module.block->balls[i]);
        if (object == nullptr)
            continue;
        allSet = allSet && (object->flags & kBallDrawVisible) != 0;
        object->flags = on ? object->flags | kBallDrawVisible : object->flags & ~kBallDrawVisible;
    }
    return allSet;
}

void BallsRegisterReplayChannel()
{
    pending::ReplayRegisterChannel("Balls", BallsFrameWrite, BallsFrameRead, kBallCount * kBallFrameBits);
}

BallDrawObject* BallRenderObject(const BallRecord* ball)
{
    // The number is checked against kBallCount, and module.drawn must be set, so a record restored
    // or read after BallModuleStop gives null instead of a dead object.
    if (ball == nullptr || ball->renderObject == 0 || ball->renderObject > kBallCount || !module.drawn)
        return nullptr;
    return &module.drawObjects[ball->renderObject - 1];
}

FieldEntity* BallHolder(const BallRecord* ball)
{
    return ball == nullptr ? nullptr : Resolve(ball->holder);
}

FieldEntity* CurrentBallHolder()
{
    return BallHolder(CurrentBall());
}

void BallSetHolderRef(BallRecord* ball, const FieldEntity* person)
{
    SetPersonRef(ball, &BallRecord::holder, person);
}

void CurrentBallSetHolderRef(const FieldEntity* person)
{
    BallSetHolderRef(CurrentBall(), person);
}

FieldEntity* BallLastHolder(const BallRecord* ball)
{
    return ball == nullptr ? nullptr : Resolve(ball->lastHolder);
}

FieldEntity* CurrentBallLastHolder()
{
    return BallLastHolder(CurrentBall());
}

void BallSetLastHolderRef(BallRecord* ball, const FieldEntity* person)
{
    SetPersonRef(ball, &BallRecord::lastHolder, person);
}

void CurrentBallSetLastHolderRef(const FieldEntity* person)
{
    BallSetLastHolderRef(CurrentBall(), person);
}

FieldEntity* BallTargetOf(const BallRecord* ball)
{
    return ball == nullptr ? nullptr : Resolve(ball->target);
}

FieldEntity* CurrentBallTarget()
{
    return BallTargetOf(CurrentBall());
}

void BallSetTarget(BallRecord* ball, const FieldEntity* person)
{
    SetPersonRef(ball, &BallRecord::target, person);
}

void CurrentBallSetTarget(const FieldEntity* person)
{
    BallSetTarget(CurrentBall(), person);
}

uint32_t BallLastToucher(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->lastToucher;
}

void BallClearLastToucher(BallRecord* ball)
{
    if (ball != nullptr)
        ball->lastToucher = 0;
}

BallRecord* BallHeldBy(const FieldEntity* person)
{
    if (module.block == nullptr || person == nullptr)
        return nullptr;
    // A ball of an earlier play that rolled into his hands is taken at once, beside the ball in play: the ball in play
    // is the one whose possession the rules judge, and judged again by way of the other it would be credited each
    // frame.
    if (BallRecord* current = CurrentBall(); current != nullptr && BallHolder(current) == person)
        return current;
    for (uint8_t i = 0; i < module.block->count; ++i)
        if (BallHolder(&module.block->balls[i]) == person)
            return &module.block->balls[i];
    return nullptr;
}

// The lowest index wins when several balls target the same person; unlike BallHeldBy, this gives
// no preference to the ball in play.
BallRecord* BallTargeting(const FieldEntity* person)
{
    if (module.block == nullptr || person == nullptr)
        return nullptr;
    for (uint8_t i = 0; i < module.block->count; ++i)
        if (BallTargetOf(&module.block->balls[i]) == person)
            return &module.block->balls[i];
    return nullptr;
}

// A null ball reads as state 0, which is also a real state, and leaves subState untouched.
int32_t BallGetState(const BallRecord* ball, int32_t* subState)
{
    if (ball == nullptr)
        return 0;
    if (subState != nullptr)
        *subState = ball->subState;
    return ball->state;
}

int32_t BallGetPrevState(const BallRecord* ball, int32_t* subState)
{
    if (ball == nullptr)
        return 0;
    if (subState != nullptr)
        *subState = ball->prevSubState;
    return ball->prevState;
}

int32_t BallStateNumber(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->state;
}

// Writes the bare number: no enter or exit hook runs, and the previous state is not recorded.
// BallSetState does the full change.
void BallPutStateNumber(BallRecord* ball, int32_t state)
{
    if (ball != nullptr)
        ball->state = state;
}

void BallGetPosition(const BallRecord* ball, Vec3T& out)
{
    if (ball != nullptr)
        out = ball->position;
}

void BallSetPosition(BallRecord* ball, Vec3T position)
{
    if (ball != nullptr)
        ball->position = position;
}

void BallGetPrevPosition(const BallRecord* ball, Vec3T& out)
{
    if (ball != nullptr)
        out = ball->prevPosition;
}

void BallSetPrevPosition(BallRecord* ball, Vec3T position)
{
    if (ball != nullptr)
        ball->prevPosition = position;
}

void BallGetVelocity(const BallRecord* ball, Vec3T& out)
{
    if (ball != nullptr)
        out = ball->velocity;
}

void BallSetVelocity(BallRecord* ball, Vec3T velocity)
{
    if (ball != nullptr)
        ball->velocity = velocity;
}

void BallGetAccel(const BallRecord* ball, Vec3T& out)
{
    if (ball != nullptr)
        out = ball->accel;
}

void BallSetAttitude(BallRecord* ball, int32_t third, int32_t second, int32_t first)
{
    if (ball != nullptr)
        ball->orientation = QuatFromEuler(third, second, first);
}

bool BallAimPoint(const BallRecord* ball, Vec3T& out)
{
    if (ball == nullptr)
        return false;
    // The aim point holds only during flight. At other times the ball's own position is handed out
    // and the result is false; with a null ball, out is not written at all.
    const bool inFlight = (ball->flags & kBallInFlight) != 0;
    out = inFlight ? ball->aimPoint : ball->position;
    return inFlight;
}

bool BallTimeToLand(const BallRecord* ball, float& out)
{
    const bool inFlight = ball != nullptr && (ball->flags & kBallInFlight) != 0;
    out = inFlight ? ball->timeToLand : 0;
    return inFlight;
}

// Finds the point of the ball furthest along y. A tip of the collision primitive replaces the
// whole point, x and height included, when it lies ahead of the centre, and the ball's radius is
// then added: tips at y 19.9 and 20.1 give 20.1 plus the radius.
void BallForwardmostPoint(const BallRecord* ball, Vec3T& out)
{
    if (ball == nullptr)
        return;
    out = ball->position;
    if (module.block != nullptr && ball->collisionObject < kBallCount) {
        const CldWorld set = module.block->collisionSet.View();
        const CldObject& object = set.objects[ball->collisionObject];
        if (const CldPrimitive* prim = CldCurrentPrims(set, object))
            for (const Vec3T& tip : {prim->endA, prim->endB})
                if (tip.y > out.y)
                    out = tip;
    }
    out.y += kBallRadius;
}

uint32_t BallStateTicks(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->heldTicks;
}

uint32_t BallReleaseTick(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->releaseTick;
}

int32_t BallStillCount(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->stillCount;
}

void BallSetStillCount(BallRecord* ball, int32_t count)
{
    if (ball != nullptr)
        ball->stillCount = count;
}

uint32_t BallExchangeCode(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->exchangeCode;
}

void BallSetExchangeCode(BallRecord* ball, uint32_t code)
{
    if (ball != nullptr)
        ball->exchangeCode = code;
}

bool BallGroundTouched(const BallRecord* ball)
{
    return ball != nullptr && (ball->flags & kBallGroundHandled) != 0;
}

bool BallAboveGround(const BallRecord* ball)
{
    return ball != nullptr && ball->contactPoint.z > 0;
}

int32_t BallFlightModeOf(const BallRecord* ball)
{
    return ball == nullptr ? 0 : ball->flightMode;
}

void BallSetFlightModeValue(BallRecord* ball, int32_t mode)
{
    if (ball != nullptr)
        ball->flightMode = mode;
}

// The fields already hold the new state when the exit hook runs, so a hook that needs the old one
// must read prevState. Both hooks also run when a ball enters the state it is already in.
void BallSetState(BallRecord& ball, int32_t state, int32_t subState)
{
    const int32_t old = ball.state;
    ball.prevState = ball.state;
    ball.prevSubState = ball.subState;
    ball.state = state;
    ball.subState = subState;
    if (const auto exit = BallStateTableRow(old).exit)
        exit(ball);
    if (const auto enter = BallStateTableRow(state).enter)
        enter(ball);
}

void BallReleaseToState(BallRecord& ball, int32_t state, int32_t subState)
{
    // The state changes before the holder is cleared, because BallHeldExit copies the holder into
    // lastToucher; the other way round, the last toucher would be lost.
    BallSetState(ball, state, subState);
    ball.velocity = {};
    ball.force = {};
    ball.holder = 0;
}

// Works like BallReleaseToState but keeps the velocity, so the ball goes on moving as it did in
// the hands.
void BallLooseToState(BallRecord& ball, int32_t state, int32_t subState)
{
    BallSetState(ball, state, subState);
    ball.force = {};
    ball.holder = 0;
}

bool BallTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    const auto touch = BallStateTableRow(ball.state).touch;
    return touch != nullptr && touch(ball, person, bodyPart);
}

void BallGiveTo(BallRecord& ball, FieldEntity& person)
{
    ball.lastToucher = 0;
    ball.target = 0;
    // The new holder is set before the state changes and the carried pose is worked out, so that
    // the hooks and BallCarryPose find him in the record.
    ball.holder = person.Handle();
    ball.lastHolder = ball.holder;
    BallSetState(ball, static_cast<int32_t>(BallState::Held), 0);
    ball.flightMode = static_cast<int32_t>(BallFlightMode::Tumbling);
    BallCarryPose(ball);
    ball.velocity = {};
    if (person.controller != kNoVibration)
        pending::InputRumbleStart(person.controller, 0);
}

void BallsApplyForces(float ticks)
{
    for (uint8_t i = 0; module.block != nullptr && i < module.block->count; ++i) {
        BallRecord& ball = module.block->balls[i];
        // This pass only hides a ball, when its holder's figure is not visible. It never shows one
        // again; BallsSetRenderFlag can do that.
        if (const FieldEntity* holder = BallHolder(&ball); holder != nullptr && !pending::EntityFigureVisible(*holder))
            if (BallDrawObject* object = BallRenderObject(&ball))
                object->flags &= ~kBallDrawVisible;
        // A state's own force pass replaces the default one. A pass that wants the default forces
        // as well has to call them itself, as BallHeldForces does.
        if (const auto forcePass = BallStateTableRow(ball.state).forcePass)
            forcePass(ball, ticks);
        else
            BallDefaultForces(ball, ticks);
    }
}

void BallsStep(float ticks)
{
    for (uint8_t i = 0; module.block != nullptr && i < module.block->count; ++i) {
        BallRecord& ball = module.block->balls[i];
        if (const auto step = BallStateTableRow(ball.state).step)
            step(ball, ticks);
    }
}

void BallsResolveContacts(float ticks)
{
    if (module.block == nullptr)
        return;
    const CldWorld set = module.block->collisionSet.View();
    // The set is refreshed first, so that the collisions use the balls' new places. Players come
    // next, then the scenery, and the ground last, after anything those contacts did to the ball.
    CldWorldRefresh(set);
    CldWorldCollide(CldWorldById(PlayersCollisionGroup()), set);
    CldWorldCollide(set, ScolWorld());
    for (uint8_t i = 0; i < module.block->count; ++i)
        GroundContact(module.block->balls[i], ticks);
}

void BallsSyncRender()
{
    for (uint8_t i = 0; module.block != nullptr && i < module.block->count; ++i)
        BallSyncRenderOne(module.block->balls[i]);
}

void BallsApplyWeather()
{
    // With no weather record, the balls get the factors of a default BallWeather.
    BallWeather weather;
    if (const GameWeather* day = GameWeatherRecord()) {
        weather.kind = day->roof;
        weather.precipitation = day->precipitation > 0 ? 1 : 0;
        weather.temperature = day->temperature;
    }
    for (uint8_t i = 0; module.block != nullptr && i < module.block->count; ++i)
        BallSetWeatherFactors(module.block->balls[i], weather);
}

void BallsMirrorField()
{
    if (module.block == nullptr)
        return;
    const QuatT half = kHalfTurnAboutVertical;
    for (uint8_t i = 0; i < module.block->count; ++i) {
        BallRecord& ball = module.block->balls[i];
        Flip(ball.position);
        Flip(ball.prevPosition);
        Flip(ball.velocity);
        Flip(ball.accel);
        Flip(ball.contactPoint);
        ball.orientation = core::QuatMul(half, ball.orientation);
        ball.prevOrientation = core::QuatMul(half, ball.prevOrientation);
        // The landing time and aim point are not flipped but worked out again, so this has to come
        // after the position and velocity have been mirrored.
        Vec2T point;
        BallPointAtHeight(ball, kBallLandingHeight, &ball.timeToLand, point);
        ball.aimPoint = {point.x, point.y, kBallLandingHeight};
    }
    // The collision set holds its own copy of the geometry, so it is turned as well, or it would
    // disagree with the balls until its next refresh.
    CldWorldMirror(module.block->collisionSet.View());
}

void BallHeldEnter(BallRecord& ball)
{
    ball.heldTicks = 0;
    ball.exchangeCode = 1;
    ball.flags &= ~(kBallInFlight | kBallBigBounce | kBallBounceDamped);
}

// The holder must still be in the record here, since he becomes the last toucher. Callers that let
// go of the ball clear him only after the state change.
void BallHeldExit(BallRecord& ball)
{
    ball.releaseTick = core::TickClockElapsed();
    ball.heldTicks = 0;
    ball.lastToucher = ball.holder;
}

void BallHeldForces(BallRecord& ball, float ticks)
{
    BallDefaultForces(ball, ticks);
    // The release tick is renewed throughout the hold, so while a ball is held it reads as the
    // latest tick, and after the release it stays at the moment of letting go.
    ball.releaseTick = core::TickClockElapsed();
    ball.heldTicks += static_cast<uint32_t>(ticks);
}

// The default forces are left out and the velocity is zeroed each tick, so a spotted ball stays
// where it was put.
void BallSpottedForces(BallRecord& ball, float)
{
    ball.velocity = {};
}

bool BallTouchIgnoreCurrent(BallRecord& ball, FieldEntity&, uint8_t)
{
    return &ball == CurrentBall();
}

bool BallTouchIgnore(BallRecord&, FieldEntity&, uint8_t)
{
    return true;
}

// One callback serves two purposes: without a second block it returns the checksum, and with one
// it returns 0 for equal and 1 for different.
uint32_t BallBlockCompareOrChecksum(const void* data, const void* other)
{
    const auto& a = *static_cast<const BallArray*>(data);
    return other == nullptr ? Checksum(a) : Compare(a, *static_cast<const BallArray*>(other));
}

}  // namespace match
