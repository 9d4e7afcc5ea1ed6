/*
 * Builds the collision world of the things that stand still, namely goal posts, goal nets and
 * stadium pieces, and works out what a contact does to the people on the field. The world lives in
 * one state block: ScolRegister attaches it with its callbacks, ScolInit fills it, and the
 * accessors answer as if empty once ScolForget has dropped the pointer. The contact functions
 * don't read that block; they take people and contact points from the caller and change position
 * and velocity in place. Two people go through ContactResolvePair or ContactPairCheck, a fixed
 * point through ContactStatic, and contacts that pass the approach tests end in ContactApply,
 * which keeps the person's contact record.
 */
#include "match/assign/contact/static_collision.h"

#include "core/crc32.h"
#include "core/math/angle.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/entity.h"
#include "match/world/contact/tackle_measures.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace match {
namespace {

/// Bit 3 of the entity's flags: nothing moves the person in a contact.
constexpr uint32_t kEntityImmovable = 0x8;
constexpr uint32_t kGoalPostCount = 2;
constexpr uint32_t kGoalNetCount = 2;

// The pointer is null before registration and after ScolForget, so the accessors test it first.
struct ScolState {
    StaticCollisionBlock* block = nullptr;
};
ScolState s;

bool Immovable(const FieldEntity& person)
{
    return (person.flags & kEntityImmovable) != 0;
}

/// Whether the person may be moved by the other: not immovable, and the other is not his partner.
bool Movable(const FieldEntity& person, const FieldEntity& other)
{
    return !Immovable(person) && !PlayerIsPartner(other, person);
}

/// The soft contact kinds, whose single contact steps exchange only a share of the momentum.
bool SoftKind(uint8_t kind)
{
    // Kind 0, which ContactResolvePair treats as hard, is not in this list. A kind in neither
    // group, such as 1, exchanges the full momentum but sets nobody back.
    constexpr std::array<uint8_t, 6> kSoft = {2, 4, 6, 8, 9, 10};
    return std::find(kSoft.begin(), kSoft.end(), kind) != kSoft.end();
}

/// Adds a velocity change in x and y and takes speed and direction of motion from the result.
void ChangeVelocity(FieldEntity& person, core::Vec3T change)
{
    core::Vec3T& velocity = person.motion.velocity;
    velocity.x += change.x;
    velocity.y += change.y;
    // Speed and direction are derived from the velocity, so they have to be renewed with each
    // change or they would describe the old motion. The vertical velocity stays as it was.
    person.speed = core::Vec2Length({velocity.x, velocity.y});
    person.movementDirection = core::AngleAtan2(velocity.y, velocity.x);
}

/// The velocity change that an impulse gives a person of that weight; a person without weight takes none.
core::Vec3T VelocityChangeOf(core::Vec3T impulse, float weight)
{
    // Written as a negated comparison so that a NaN weight is refused along with zero and negative
    // ones; the division below then never sees them.
    if (!(weight > 0.0f))
        return {};
    const float scale = 1.0f / (weight * kImpulsePerVelocity);
    return {impulse.x * scale, impulse.y * scale, 0.0f};
}

void SetVelocity(FieldEntity& person, core::Vec3T velocity)
{
    person.motion.velocity.x = velocity.x;
    person.motion.velocity.y = velocity.y;
    person.speed = core::Vec2Length({velocity.x, velocity.y});
    person.movementDirection = core::AngleAtan2(velocity.y, velocity.x);
}

void SetBack(FieldEntity& person)
{
    person.position = person.previousPosition;
}

CldBody BodyOf(const FieldEntity& person, float weight)
{
    // The velocity goes in twice, as the one before the contact and as the starting value of the
    // one after it, so a body that the exchange leaves alone shows no change.
    return {person.motion.velocity, weight, person.motion.velocity, {}};
}

core::Vec3T Horizontal(core::Vec3T v)
{
    return {v.x, v.y, 0.0f};
}

void BlockInit(void* data)
{
    ScolInit(*static_cast<StaticCollisionBlock*>(data));
}

void BlockFree(void* data)
{
    ScolFree(*static_cast<StaticCollisionBlock*>(data));
}

/// The parts that a snapshot compares: the world header, its objects, both state banks and the object list.
uint32_t BlockChecksum(const StaticCollisionBlock& block, uint32_t running)
{
    const auto bytesOf = [](const auto& part) { return std::as_bytes(std::span(&part, 1)); };
    uint32_t crc = running;
    crc = core::Crc32(bytesOf(block.world.header), crc);
    // The room limit keeps the loop inside the arrays even when the header holds a count that is
    // too large.
    for (uint16_t i = 0; i < block.world.header.count && i < kStaticObjectRoom; ++i) {
        const CldObject& object = block.world.objects[i];
        // The fields are hashed one by one, so padding between them cannot make equal objects
        // differ. The comparison is by bits: 0.0 and -0.0 give different checksums.
        for (const auto& field :
             {object.centre.x, object.centre.y, object.centre.z, object.bottomZ, object.topZ, object.extent})
            crc = core::Crc32(bytesOf(field), crc);
        crc = core::Crc32(bytesOf(object.firstPrim), crc);
        crc = core::Crc32(bytesOf(object.primCount), crc);
        crc = core::Crc32(bytesOf(object.value), crc);
        crc = core::Crc32(bytesOf(object.flags), crc);
        crc = core::Crc32(bytesOf(object.kind), crc);
        crc = core::Crc32(bytesOf(block.objectList[i]), crc);
    }
    for (uint16_t i = 0; i < block.world.header.stateUsed && i < kStaticStateRoom; ++i)
        for (const CldPrimitive* bank : {block.world.bankA.data(), block.world.bankB.data()}) {
            const CldPrimitive& p = bank[i];
            for (const float field : {p.boundCentre.x, p.boundCentre.y, p.boundCentre.z, p.boundRadius, p.endA.x,
                                      p.endA.y, p.endA.z, p.radius, p.endB.x, p.endB.y, p.endB.z})
                crc = core::Crc32(bytesOf(field), crc);
        }
    return crc;
}

/// With another block: 0 when both hold the same world; with none: the checksum.
uint32_t BlockCompareOrChecksum(const void* data, const void* other)
{
    const auto& block = *static_cast<const StaticCollisionBlock*>(data);
    if (other == nullptr)
        return BlockChecksum(block, 0);
    return BlockChecksum(block, 0) == BlockChecksum(*static_cast<const StaticCollisionBlock*>(other), 0) ? 0 : 1;
}

void BlockSave(const void* data, std::byte* record)
{
    // The record is a raw image of the block, so saving, record size and restoring must all use
    // the same sizeof.
    std::memcpy(record, data, sizeof(StaticCollisionBlock));
}

size_t BlockRecordSize()
{
    return sizeof(StaticCollisionBlock);
}

void BlockRestore(void* data, const std::byte* record)
{
    std::memcpy(data, record, sizeof(StaticCollisionBlock));
}

void AddObject(StaticCollisionBlock& block, CldWorld world, CldKind kind, uint32_t value)
{
    // Read before the add, the count is the index that the new object will get. A refused add
    // leaves the object list untouched.
    const uint16_t at = world.header->count;
    if (CldWorldAdd(world, static_cast<uint8_t>(kind), value) == nullptr)
        return;
    block.objectList[at] = at;
}

}  // namespace

core::StateBlock* ScolRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, s.block, kStaticCollisionTag);
    if (block == nullptr)
        return nullptr;
    // Both sets of callbacks are attached before the commit, so the block is never committed
    // without them.
    core::StateBlockSetCallbacks(*block, {BlockInit, BlockFree, nullptr, BlockCompareOrChecksum});
    core::StateBlockSetSaveCallbacks(*block, {BlockSave, BlockRecordSize, BlockRestore});
    core::CommitStateBlock(*block);
    return block;
}

void ScolForget()
{
    s.block = nullptr;
}

void ScolInit(StaticCollisionBlock& block)
{
    // Objects are appended at the current count, so the block must be emptied first; a second init
    // would otherwise add everything again.
    block = StaticCollisionBlock{};
    std::vector<uint16_t> pieces = pending::CollidableSceneObjects();
    // Pieces past the limit are dropped from the end of the list, and the static count below is
    // taken after this cut.
    if (pieces.size() > kMaxCollidablePieces)
        pieces.resize(kMaxCollidablePieces);
    CldWorld world = block.world.View();
    // The order fixes the indexes: when all adds succeed, the posts get 0 and 1, the nets 2 and 3,
    // and the pieces follow from 4 in list order.
    for (uint32_t post = 0; post < kGoalPostCount; ++post)
        AddObject(block, world, CldKind::GoalPost, post);
    for (uint32_t net = 0; net < kGoalNetCount; ++net)
        AddObject(block, world, CldKind::GoalNet, net);
    for (const uint16_t piece : pieces)
        AddObject(block, world, CldKind::StadiumPiece, piece);
    block.staticCount = static_cast<uint16_t>(kFixedStaticObjects + pieces.size());
    // The objects never move: both banks take their shapes once.
    CldWorldRefresh(world);
    CldWorldRefresh(world);
}

void ScolFree(StaticCollisionBlock& block)
{
    // Zero counts are enough to empty the world for loops that run up to them; the old shapes stay
    // in memory.
    block.world.header.count = 0;
    block.world.header.stateUsed = 0;
    block.objectList.fill(0);
    block.staticCount = 0;
}

StaticCollisionBlock* ScolBlock()
{
    return s.block;
}

uint16_t ScolStaticCount()
{
    return s.block == nullptr ? 0 : s.block->staticCount;
}

CldWorld ScolWorld()
{
    return s.block == nullptr ? CldWorld{} : s.block->world.View();
}

CldContactRecord& ContactRecordOf(FieldEntity& person)
{
    return person.contactRecord;
}

ContactSteps ContactStepsOf(std::span<const CldContact> contacts)
{
    ContactSteps steps;
    for (const CldContact& contact : contacts) {
        // Contacts beyond the room for steps are dropped, so the first ones in the span decide the
        // outcome.
        if (steps.count >= ContactSteps::kMaxSteps)
            break;
        steps.kinds[steps.count] = {contact.primA, contact.primB};
        steps.points[steps.count] = contact.point;
        ++steps.count;
    }
    return steps;
}

void ContactResolvePair(FieldEntity& a, FieldEntity& b, const ContactSteps& contacts)
{
    bool aApproaches = false;
    bool bApproaches = false;
    if (!CldApproaching(a.position, a.previousPosition, b.position, b.previousPosition, &aApproaches, &bApproaches))
        return;
    const size_t steps = std::min<size_t>(contacts.count, ContactSteps::kMaxSteps);
    // Without this return the share below would divide by zero.
    if (steps == 0)
        return;
    // The impulses are summed and applied once after the loop, so a contact of four steps raises
    // the opponent or teammate count by one, not four.
    core::Vec3T sumA{};
    core::Vec3T sumB{};
    for (size_t step = 0; step < steps; ++step) {
        const std::array<uint8_t, 2>& kinds = contacts.kinds[step];
        // Taken from the previous positions, which a set-back does not alter, so the normal is the
        // same for all steps.
        const core::Vec3T normal = core::Vec3Sub(a.previousPosition, b.previousPosition);
        float share = 1.0f / static_cast<float>(steps);
        if (steps == 1 && SoftKind(kinds[0]) && SoftKind(kinds[1]))
            share *= kSoftContactShare;
        // The bodies are rebuilt in each step and so start from the velocity that the step before
        // left. With weight 100 and four steps the exchange sees a weight of 25, but its impulse
        // is then divided by the full 100.
        CldBody bodyA = BodyOf(a, share * a.motion.weight);
        CldBody bodyB = BodyOf(b, share * b.motion.weight);
        CldExchange3(bodyA, bodyB, normal, kContactRestitution);
        // The impulse of the step's share of the mass moves the whole person: a step of several, or a soft single
        // one, changes his velocity by its share only.
        if (Movable(a, b))
            ChangeVelocity(a, VelocityChangeOf(bodyA.impulse, a.motion.weight));
        if (Movable(b, a))
            ChangeVelocity(b, VelocityChangeOf(bodyB.impulse, b.motion.weight));
        // The sums also take the impulse of a person who may not be moved: his velocity stays, but
        // his record still shows the hit.
        sumA = core::Vec3Add(sumA, bodyA.impulse);
        sumB = core::Vec3Add(sumB, bodyB.impulse);

        const core::Vec3T point = contacts.points[step];
        const std::array<float, 3> values = {point.x, point.y, point.z};
        CldRecordKinds(0, ContactRecordOf(a), kinds, values);
        CldRecordKinds(1, ContactRecordOf(b), kinds, values);

        // A hard contact on either side stops whoever ran into it where he stood before.
        if (kinds[0] == 0 || kinds[1] == 0) {
            if (aApproaches && Movable(a, b)) {
                SetBack(a);
                // Clearing the flag keeps later steps of this contact from setting him back again.
                aApproaches = false;
            }
            if (bApproaches && Movable(b, a)) {
                SetBack(b);
                bApproaches = false;
            }
        }
    }
    ContactApply({sumA.x, sumA.y}, &b, a);
    ContactApply({sumB.x, sumB.y}, &a, b);
}

void ContactApply(core::Vec2T impulse, const FieldEntity* source, FieldEntity& person)
{
    CldContactRecord& record = ContactRecordOf(person);
    // Must be read before the impulse is recorded, since the test below compares the new hit with
    // the largest one before it.
    const float largestBefore = record.largest;
    const float size = CldRecordImpulse(record, {impulse.x, impulse.y, 0.0f}, person.position, person.position);
    // A contact without a source, or with anyone but a player on either side, leaves its impulse
    // in the record but counts for neither team.
    if (source == nullptr || source->kind != EntityKind::Player || person.kind != EntityKind::Player)
        return;
    if (source->team == person.team) {
        record.teammateContact = source->Handle();
        ++record.teammateCount;
        return;
    }
    // After a largest impulse of 50, a hit of 30 by another opponent only raises the count, while
    // one of 50 takes over, as ties go to the newer. If no opponent is noted yet, any size will
    // do, because the 50 may have come from a teammate or a post.
    if (size >= largestBefore || record.strongestOpponent == kNoEntity) {
        record.strongestOpponent = source->Handle();
        record.lastOpponent = source->Handle();
    }
    ++record.opponentCount;
}

void ContactStatic(FieldEntity& person, core::Vec3T point)
{
    bool moving = false;
    bool unused = false;
    // The point is passed as both its current and its previous position, which makes it a thing
    // that stands still.
    if (!CldApproaching(person.position, person.previousPosition, point, point, &moving, &unused))
        return;
    // The set-back comes before the bounce, which takes its normal from the person's position at
    // that moment.
    if (moving)
        SetBack(person);
    ContactStaticBounce(person, point);
}

void ContactStaticBounce(FieldEntity& person, core::Vec3T point)
{
    const core::Vec3T normal = Horizontal(core::Vec3Sub(person.position, point));
    CldBody body = BodyOf(person, person.motion.weight);
    CldBounce2(body, normal, kContactRestitution);
    SetVelocity(person, body.newVelocity);
    // The null source makes ContactApply stop after recording the impulse.
    ContactApply({body.impulse.x, body.impulse.y}, nullptr, person);
}

void ContactPairCheck(FieldEntity& a, FieldEntity& b)
{
    // A person approaches when his last move points within a quarter turn of the way from where he was to where the
    // other was.
    Mover moverA;
    Mover moverB;
    moverA.position = a.position;
    moverA.prevPosition = a.previousPosition;
    moverB.position = b.position;
    moverB.prevPosition = b.previousPosition;
    bool aApproaches = false;
    bool bApproaches = false;
    // The half turn is the whole width of the arc, a quarter turn to each side. When the test
    // fails, neither the set-back nor the push happens.
    if (!MoverFacingTest(moverA, moverB, core::kHalfTurn, aApproaches, bApproaches))
        return;
    if (aApproaches && Movable(a, b))
        SetBack(a);
    if (bApproaches && Movable(b, a))
        SetBack(b);
    // The push comes after the set-backs, so its normal runs between the corrected positions.
    ContactPairPush(a, b);
}

void ContactPairPush(FieldEntity& a, FieldEntity& b)
{
    // A frame that stands still exchanges nothing: the push is spread over the frame's ticks.
    const float step = MatchTimeStep();
    if (step == 0.0f)
        return;
    const core::Vec3T normal = Horizontal(core::Vec3Sub(a.position, b.position));
    CldBody bodyA = BodyOf(a, a.motion.weight);
    CldBody bodyB = BodyOf(b, b.motion.weight);
    // Dividing by the time step makes the value larger for shorter steps: half the step doubles
    // it. The zero test above also guards this division.
    CldExchange2(bodyA, bodyB, normal, kContactRestitution / step);
    // Someone whose partner is the other person keeps his velocity, yet both impulses are still
    // recorded below.
    if (!PlayerIsPartner(b, a))
        ChangeVelocity(a, core::Vec3Sub(bodyA.newVelocity, bodyA.velocity));
    if (!PlayerIsPartner(a, b))
        ChangeVelocity(b, core::Vec3Sub(bodyB.newVelocity, bodyB.velocity));
    ContactApply({bodyA.impulse.x, bodyA.impulse.y}, &b, a);
    ContactApply({bodyB.impulse.x, bodyB.impulse.y}, &a, b);
}

}  // namespace match
