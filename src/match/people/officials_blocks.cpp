// The three blocks of the officials, the chain gang and the ball boys: their creation, look-ups and snapshot rules.
#include "match/people/officials.h"

#include "core/crc32.h"
#include "core/state/state_blocks.h"
#include "match/assign/contact/static_collision.h"
#include "match/flow/phases/play_phase.h"
#include "match/people/entity_ik.h"
#include "match/people/players_block.h"
#include "pending/match_people.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kRefereesTag = "refs"_cc;
constexpr core::FourCc kChainGangTag = "cgng"_cc;
constexpr core::FourCc kBallBoysTag = "bboy"_cc;
// Sideline people get group 0 or 1 from SidelineGroup by the side they stand on, so 2 keeps the
// referees' figures in a group of their own.
constexpr uint8_t kRefereeFigureGroup = 2;
// The opcode every chain-gang member and ball boy starts with; StartSidelineScript puts his index
// in the byte after it.
constexpr uint8_t kFirstCommandOfSideline = 2;

// Indexed by member number: 0, 1 and 4 stand on the positive x side, 2, 3 and 5 on the negative
// one, and on each side the last of the three stands between the other two. The sign of x also
// decides the figure group in CreateChainGang, so moving a member across the field changes his
// group.
constexpr std::array<core::Vec3T, kChainGangCount> kChainGangStarts = {{{29.6667f, 26, 0},
                                                                        {29.6667f, 24, 0},
                                                                        {-29.6667f, 26, 0},
                                                                        {-29.6667f, 24, 0},
                                                                        {29.6667f, 25, 0},
                                                                        {-29.6667f, 25, 0}}};
constexpr std::array<core::Vec3T, kBallBoyCount> kBallBoyStarts = {{{-31.6667f, 0, 0}, {31.6667f, 0, 0}}};
// Referees start in a row along y at this x, one step apart: referee 0 at y 0, referee 3 at y 6.
constexpr float kRefereeStartX = -27.0f;
constexpr float kRefereeStartStep = 2.0f;

// Plain pointers into the registered state blocks. Each is filled through the reference given to
// Register and set to null by its Forget function; null is what the Exist and Count functions test
// for.
struct OfficialsState {
    RefereesBlock* referees = nullptr;
    ChainGangBlock* chainGang = nullptr;
    BallBoysBlock* ballBoys = nullptr;
};
OfficialsState state;

// The view covers the object's raw bytes, padding included, so the checksums below feed it single
// fields and not whole records. It must not outlive the value.
template <typename T>
std::span<const std::byte> BytesOf(const T& value)
{
    return {reinterpret_cast<const std::byte*>(&value), sizeof(T)};
}

/// The part of a header and record that every kind shares: handle, figure, motion requests, parts.
template <typename Record>
void InitOfficial(Record& record, EntityKind kind, uint8_t team, uint8_t index, const core::Vec3T& start,
                  uint32_t flags, size_t tracks)
{
    // The zero fill reaches bytes that no member initialiser covers; the assignment after it then
    // puts in the defaults that are not zero, such as 0xFFFF for a chain-gang prop. In the other
    // order the fill would wipe those defaults. Anything set on a record before InitOfficial is
    // lost.
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
    record = Record{};
    // The header's reset clears all of its size, and the record's first fields may lie in the header's tail padding:
    // it goes first, so that the track list set after it keeps its count.
    EntityInit(record);
    anim::AnimTrackListSet(record.trackList, 0, kOfficialAnimSet, static_cast<uint16_t>(tracks));
    anim::AnimTrackListInit(record.trackList, record.tracks);
    anim::AnimLayersInit(record.layers);
    record.kind = kind;
    record.team = team;
    record.index = index;
    const uint16_t overall = index;
    // A person for whom no figure is found is still created, with kNoFigure in place of a figure.
    record.figure = pending::FigureForPerson(static_cast<uint8_t>(kind), overall).value_or(kNoFigure);
    record.request = {};
    record.previous = {};
    // Script, layers and tracks are members of the derived record, which the shared header cannot
    // name, so their places are noted here relative to the record. A record type that gains
    // another such part has to note it too, as CreateReferees does for the second layer.
    record.parts.script = EntityPartOffset(record, record.script.data());
    record.parts.layers = EntityPartOffset(record, &record.layers);
    record.parts.trackList = EntityPartOffset(record, &record.trackList);
    record.parts.tracks = EntityPartOffset(record, record.tracks.data());
    record.controller = kNoController;
    record.posture = 1;
    record.flags = flags;
    EntityIkClear(record);
    record.position = start;
    record.motion.weight = kDefaultEntityWeight;
    record.partners = {kNoEntity, kNoEntity};
    EntityResetAnimation(record);
    // Comes last because the position and the reset animation have to be in place before matrices
    // are made from them.
    EntityUpdateMatrices(record);
}

// Leaves the script with a single command: ball boy 1, for example, gets the bytes 2, 1, 0, 0. It
// must run after the record's creation, since InitOfficial clears the whole record, script
// included.
void StartSidelineScript(FieldEntity& entity, AssignKind kind, uint8_t index)
{
    AssignClear(kind, entity.Script());
    AssignEntity assign{entity.Script(), entity.team, index, &entity};
    AssignReplace(kind, entity.Script(), AssignmentCommand{{kFirstCommandOfSideline, index, 0, 0}}, assign);
}

/// Rebuilds one referee's capsules into the world's current bank, as the players' bodies are.
void RefreshRefereeBody(CldWorld world, CldObject& object)
{
    // The object's value is the entity handle that CreateReferees stored when it added the object.
    // If the handle or the primitives cannot be resolved, the object keeps its previous bounds.
    FieldEntity* entity = EntityFromHandle(object.value);
    CldPrimitive* prims = CldCurrentPrims(world, object);
    if (entity == nullptr || prims == nullptr)
        return;
    // The frame's contacts are booked afresh: a touch of an earlier frame must not read as one of this frame.
    CldRecordReset(ContactRecordOf(*entity));
    // The bounds follow the referee's own height: at z 0 the centre lies at 1 and the body spans 0
    // to 3.
    object.centre = {entity->position.x, entity->position.y, entity->position.z + 1.0f};
    object.bottomZ = entity->position.z;
    object.topZ = entity->position.z + 3.0f;
    BodyCapsules capsules;
    RefereeBodyCapsules(*entity, capsules);
    float extent = 0.0f;
    // Both limits are needed: the first keeps the writes inside the object's primitives, the
    // second keeps the reads inside the capsule array.
    for (size_t i = 0; i < object.primCount && i < capsules.size(); ++i) {
        CldPrimitive& prim = prims[i];
        prim.endA = capsules[i].a;
        prim.endB = capsules[i].b;
        prim.radius = capsules[i].radius;
        prim.boundCentre = core::Vec3Scale(core::Vec3Add(capsules[i].a, capsules[i].b), 0.5f);
        const core::Vec3T half = core::Vec3Sub(capsules[i].b, prim.boundCentre);
        // The bounding sphere sits at the capsule's midpoint and reaches half its length plus its
        // radius. A capsule of length 1 and radius 0.25 gets 0.5 + 0.25 = 0.75.
        prim.boundRadius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) + prim.radius;
        const core::Vec3T off = core::Vec3Sub(prim.boundCentre, object.centre);
        // Only x and y count here, because bottomZ and topZ already bound the height. The largest
        // reach of the capsules wins: a bounding sphere of 0.75 whose centre is 0.5 to the side
        // needs an extent of 1.25.
        extent = std::max(extent, std::sqrt(off.x * off.x + off.y * off.y) + prim.boundRadius);
    }
    object.extent = extent;
}

/// A referee in a player's way, or two referees: only during live play do they touch, as the players do.
void RefereePairHandler(CldWorld, CldObject& a, CldWorld, CldObject& b, std::span<const CldContact> contacts)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return;
    FieldEntity* first = EntityFromHandle(a.value);
    FieldEntity* second = EntityFromHandle(b.value);
    if (first == nullptr || second == nullptr)
        return;
    // The handler also has to deal with a pair that comes without contacts; such a pair goes to
    // ContactPairCheck, while real contacts are turned into steps and resolved.
    if (!contacts.empty())
        ContactResolvePair(*first, *second, ContactStepsOf(contacts));
    else
        ContactPairCheck(*first, *second);
}

void CreateReferees(void* data)
{
    auto* block = static_cast<RefereesBlock*>(data);
    block->count = kRefereeCount;
    // Emptied before the loop, which adds one object for each referee.
    block->collision = RefereesCollisionWorld{};
    block->rotatingIndex = 0;
    for (uint8_t i = 0; i < kRefereeCount; ++i) {
        RefereeRecord& referee = block->records[i];
        InitOfficial(referee, EntityKind::Referee, kRefereeTeam, i,
                     {kRefereeStartX, kRefereeStartStep * static_cast<float>(i), 0.0f}, 0, kOfficialTracks);
        // Only referees have this second, shorter set of tracks with its own handler table. It has
        // to be set up after InitOfficial, which would otherwise clear it.
        anim::AnimTrackListSet(referee.secondTrackList, 0, kOfficialAnimSet, kRefereeSecondTracks);
        referee.secondTrackList.handlers = anim::HandlerTable::SecondLayer;
        anim::AnimTrackListInit(referee.secondTrackList, referee.secondTracks);
        anim::AnimLayersInit(referee.secondLayers);
        referee.parts.secondLayers = EntityPartOffset(referee, &referee.secondLayers);
        referee.parts.secondTrackList = EntityPartOffset(referee, &referee.secondTrackList);
        referee.parts.secondTracks = EntityPartOffset(referee, referee.secondTracks.data());
        referee.flag = {};
        pending::FigureRegister(referee.figure, static_cast<uint8_t>(EntityKind::Referee), i, kRefereeFigureGroup);
        const CldWorld world = block->collision.View();
        const CldObject* object = CldWorldAdd(world, static_cast<uint8_t>(CldKind::Person), referee.Handle());
        // The record keeps the object's index in the world's array, worked out from the returned
        // pointer; 0xFFFF marks a referee who got no object.
        referee.collisionObject = object != nullptr ? static_cast<uint16_t>(object - world.objects) : 0xFFFF;
    }
    // The name is kept in the block because FreeReferees and ForgetReferees need it to give the
    // world back.
    block->collisionGroup = CldWorldName(block->collision.View());
}

// An x of exactly 0 counts as group 1. The creators call this once, after InitOfficial has set the
// position, so the group reflects the starting side and not where the person walks later.
uint8_t SidelineGroup(const FieldEntity& entity)
{
    return entity.position.x >= 0.0f ? 1 : 0;
}

void CreateChainGang(void* data)
{
    auto* block = static_cast<ChainGangBlock*>(data);
    block->count = kChainGangCount;
    for (uint8_t i = 0; i < kChainGangCount; ++i) {
        ChainGangRecord& member = block->records[i];
        InitOfficial(member, EntityKind::ChainGang, kChainGangTeam, i, kChainGangStarts[i], kEntityControlled,
                     kOfficialTracks);
        // Must follow InitOfficial, which resets the prop to none.
        member.prop = i;  // each member carries the marker prop of his number
        pending::FigureRegister(member.figure, static_cast<uint8_t>(EntityKind::ChainGang), i, SidelineGroup(member));
    }
}

void CreateBallBoys(void* data)
{
    auto* block = static_cast<BallBoysBlock*>(data);
    block->count = kBallBoyCount;
    for (uint8_t i = 0; i < kBallBoyCount; ++i) {
        BallBoyRecord& member = block->records[i];
        InitOfficial(member, EntityKind::BallBoy, kBallBoyTeam, i, kBallBoyStarts[i], kEntityControlled,
                     kOfficialTracks);
        pending::FigureRegister(member.figure, static_cast<uint8_t>(EntityKind::BallBoy), i, SidelineGroup(member));
    }
}

bool SameScript(const std::array<AssignmentCommand, kOtherScriptSlots>& a,
                const std::array<AssignmentCommand, kOtherScriptSlots>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

// Each result seeds the next step, so the order of the commands matters as well as their content:
// swapping two different commands changes the checksum.
uint32_t ScriptChecksum(const std::array<AssignmentCommand, kOtherScriptSlots>& script, uint32_t crc)
{
    for (const AssignmentCommand& command : script)
        crc = core::Crc32(BytesOf(command.bytes), crc);
    return crc;
}

// Taken field by field because the single byte of landed at the end leaves padding in the struct,
// whose content could differ between two equal flags.
uint32_t FlagChecksum(const PenaltyFlag& flag, uint32_t crc)
{
    crc = core::Crc32(BytesOf(flag.state), crc);
    crc = core::Crc32(BytesOf(flag.position), crc);
    crc = core::Crc32(BytesOf(flag.velocity), crc);
    crc = core::Crc32(BytesOf(flag.angles), crc);
    return core::Crc32(BytesOf(flag.landed), crc);
}

bool SameFlag(const PenaltyFlag& a, const PenaltyFlag& b)
{
    return FlagChecksum(a, 0) == FlagChecksum(b, 0) && a.state == b.state && a.landed == b.landed;
}

// One callback with two jobs: given a second block it returns 0 for equal and 1 for different,
// given null it returns a checksum. The two read different fields: the comparison includes
// collisionObject, the checksum includes collisionGroup and rotatingIndex. Tracks and layers are
// read directly by neither, so a new field that must match has to be added by hand.
uint32_t CompareOrChecksumReferees(const void* data, const void* other)
{
    const auto* block = static_cast<const RefereesBlock*>(data);
    if (other != nullptr) {
        const auto* second = static_cast<const RefereesBlock*>(other);
        if (block->count != second->count)
            return 1;
        // The count comes from the block's own data, so the array size caps it as well.
        for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
            const RefereeRecord& a = block->records[i];
            const RefereeRecord& b = second->records[i];
            if (EntityHeaderCompare(a, b) != 0 || a.collisionObject != b.collisionObject ||
                !SameScript(a.script, b.script) || a.scriptTail != b.scriptTail || !SameFlag(a.flag, b.flag))
                return 1;
        }
        return 0;
    }
    uint32_t crc = core::Crc32(BytesOf(block->collisionGroup), 0);
    crc = core::Crc32(BytesOf(block->count), crc);
    crc = core::Crc32(BytesOf(block->rotatingIndex), crc);
    for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
        const RefereeRecord& referee = block->records[i];
        crc = EntityHeaderChecksum(referee, crc);
        crc = ScriptChecksum(referee.script, crc);
        crc = core::Crc32(BytesOf(referee.scriptTail), crc);
        crc = FlagChecksum(referee.flag, crc);
    }
    return crc;
}

// Shared by the chain gang and the ball boys, with the same two jobs as the referees' version. Of
// each record it reads the header and the script; a chain-gang member's prop and scriptTail take
// no part.
template <typename Block>
uint32_t CompareOrChecksumSideline(const void* data, const void* other, bool countInChecksum)
{
    const auto* block = static_cast<const Block*>(data);
    if (other != nullptr) {
        const auto* second = static_cast<const Block*>(other);
        if (block->count != second->count)
            return 1;
        for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
            if (EntityHeaderCompare(block->records[i], second->records[i]) != 0 ||
                !SameScript(block->records[i].script, second->records[i].script))
                return 1;
        }
        return 0;
    }
    // The chain gang passes false and starts from 0, so its count is not part of the sum; the ball
    // boys pass true. Changing either changes the checksum of unchanged data.
    uint32_t crc = countInChecksum ? core::Crc32(BytesOf(block->count), 0) : 0;
    for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
        crc = EntityHeaderChecksum(block->records[i], crc);
        crc = ScriptChecksum(block->records[i].script, crc);
    }
    return crc;
}

uint32_t CompareOrChecksumChainGang(const void* data, const void* other)
{
    return CompareOrChecksumSideline<ChainGangBlock>(data, other, false);
}

uint32_t CompareOrChecksumBallBoys(const void* data, const void* other)
{
    return CompareOrChecksumSideline<BallBoysBlock>(data, other, true);
}

// Brings the scene figures, which live outside the block, back in line with the records. It walks
// the whole array whatever the count says, and a record without a scene figure skips the copy.
template <typename Block>
void FixUpOfficials(void* data)
{
    auto* block = static_cast<Block*>(data);
    for (auto& record : block->records) {
        EntityIkClear(record);
        EntityPushToFigure(record);
        if (pending::SceneFigure* figure = pending::FigureAt(record.figure)) {
            figure->position = record.position;
            figure->heading = record.heading;
        }
    }
}

/// The referees' collision world goes with their block: its name is given back, so that the next match's referees take
/// the same name and the named table keeps no view into a freed arena.
void FreeReferees(void* data)
{
    // The exchange leaves kNoCldWorld in the block, so the old name cannot be read from it again
    // after it was given back.
    CldWorldForget(std::exchange(static_cast<RefereesBlock*>(data)->collisionGroup, kNoCldWorld));
}

// The owner is taken by reference so that the caller's pointer leads to the block afterwards.
// Callbacks are set before the commit, and callers use the records as soon as this returns true,
// so creation must be complete by then.
template <typename Block>
bool Register(Block*& owner, core::FourCc tag, core::StateBlockKind kind, void (*create)(void*),
              uint32_t (*compare)(const void*, const void*), void (*free)(void*) = nullptr)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, owner, tag, kind);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(
        *block, {.init = create, .free = free, .fixUp = FixUpOfficials<Block>, .compareOrChecksum = compare});
    core::CommitStateBlock(*block);
    return true;
}

}  // namespace

bool RegisterReferees(uint16_t count)
{
    // Also false for a count other than kRefereeCount, before anything has been registered.
    if (count != kRefereeCount)
        return false;
    // The kind and its pair handlers are set before Register, because CreateReferees adds objects
    // of this kind. One handler serves both pairs, as it treats its two entities alike.
    CldKindSet(static_cast<uint8_t>(CldKind::Person), static_cast<uint8_t>(kBodyCapsules), RefreshRefereeBody);
    CldPairSet(static_cast<uint8_t>(CldKind::Player), static_cast<uint8_t>(CldKind::Person), RefereePairHandler);
    CldPairSet(static_cast<uint8_t>(CldKind::Person), static_cast<uint8_t>(CldKind::Person), RefereePairHandler);
    return Register(state.referees, kRefereesTag, core::StateBlockKind::Referees, CreateReferees,
                    CompareOrChecksumReferees, FreeReferees);
}

bool RegisterChainGang()
{
    if (!Register(state.chainGang, kChainGangTag, core::StateBlockKind::ChainGang, CreateChainGang,
                  CompareOrChecksumChainGang))
        return false;
    // Scripts start only now because they are reached through the state pointer, which Register
    // has just filled.
    for (uint8_t i = 0; i < kChainGangCount; ++i)
        StartSidelineScript(state.chainGang->records[i], AssignKind::ChainGang, i);
    return true;
}

bool RegisterBallBoys()
{
    if (!Register(state.ballBoys, kBallBoysTag, core::StateBlockKind::BallBoys, CreateBallBoys,
                  CompareOrChecksumBallBoys))
        return false;
    for (uint8_t i = 0; i < kBallBoyCount; ++i)
        StartSidelineScript(state.ballBoys->records[i], AssignKind::BallBoy, i);
    return true;
}

void ForgetReferees()
{
    // The name has to be read through the pointer, so it is given back before the pointer is
    // dropped; a call without a block does nothing.
    if (state.referees != nullptr)
        CldWorldForget(state.referees->collisionGroup);
    state.referees = nullptr;
}

void ForgetChainGang()
{
    state.chainGang = nullptr;
}

void ForgetBallBoys()
{
    state.ballBoys = nullptr;
}

// An index out of range yields record 0 instead of reading past the array. kNoReferee (255) would
// therefore quietly become referee 0, so callers must test for it first.
RefereeRecord& RefereeAt(size_t i)
{
    return state.referees->records[i < kRefereeCount ? i : 0];
}

uint16_t RefereeCount()
{
    return state.referees != nullptr ? state.referees->count : 0;
}

// Falls back to member 0 for an index of 6 or more.
ChainGangRecord& ChainGangAt(size_t i)
{
    return state.chainGang->records[i < kChainGangCount ? i : 0];
}

uint16_t ChainGangCount()
{
    // With no block the count is 0, so a loop up to it does not run and never reaches ChainGangAt,
    // which needs the block.
    return state.chainGang != nullptr ? state.chainGang->count : 0;
}

BallBoyRecord& BallBoyAt(size_t i)
{
    return state.ballBoys->records[i < kBallBoyCount ? i : 0];
}

uint16_t BallBoyCount()
{
    return state.ballBoys != nullptr ? state.ballBoys->count : 0;
}

bool RefereesExist()
{
    return state.referees != nullptr;
}

bool ChainGangExists()
{
    return state.chainGang != nullptr;
}

bool BallBoysExist()
{
    return state.ballBoys != nullptr;
}

uint16_t RefereeCollisionGroup()
{
    // Without the block this gives the same value that a new block's collisionGroup starts with.
    return state.referees != nullptr ? state.referees->collisionGroup : 0xFFFF;
}

RefereesBlock* Referees()
{
    return state.referees;
}

// The factors 3 and 5 keep equal checksums of two blocks from cancelling in the exclusive or: if
// chain gang and ball boys both gave 1, they add 3 ^ 5 = 6 and not 0. Both factors are odd, so the
// multiplication, which wraps at 32 bits, maps different checksums to different values.
uint32_t OfficialsChecksum()
{
    uint32_t crc = 0;
    if (state.referees != nullptr)
        crc ^= CompareOrChecksumReferees(state.referees, nullptr);
    if (state.chainGang != nullptr)
        crc ^= CompareOrChecksumChainGang(state.chainGang, nullptr) * 3u;
    if (state.ballBoys != nullptr)
        crc ^= CompareOrChecksumBallBoys(state.ballBoys, nullptr) * 5u;
    return crc;
}

}  // namespace match
