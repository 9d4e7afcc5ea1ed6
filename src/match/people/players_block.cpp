/*
 * Keeps the match's field players in one registered state block, together with the collision world
 * their bodies live in and the state they share. RegisterPlayers has to succeed first: it ties the
 * player kind's body refresh and pair handler to the collision code and hands the block its
 * create, free, restore and compare callbacks. Until then, and again after ForgetPlayers, the
 * accessors find no block and answer null, zero or 0xFFFF. During play, a refresh rebuilds each
 * player's capsules from his entity and the pair handler resolves the touches between two such
 * bodies. The remaining functions look players up, or reset and flag them between plays, largely
 * by walking the same record array.
 */
#include "match/people/players_block.h"

#include "core/crc32.h"
#include "core/state/state_blocks.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/people/entity_ik.h"
#include "match/world/events/sound_hooks.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPlayersTag = "plyr"_cc;
constexpr float kFieldWidth = 53.333332f;
constexpr float kSideline = 26.666666f;
constexpr float kFirstRowY = 11.0f;
constexpr float kRowStep = 2.0f;
constexpr uint8_t kPlayerFigureGroup = 2;
constexpr uint8_t kStartLocomotionMode = 1;

// The block pointer is the single sign that players exist: RegisterPlayers passes it to the
// registration and ForgetPlayers sets it back to null, so a function that walks the records tests
// it first.
struct PlayersState {
    PlayersBlock* block = nullptr;
    anim::AnimHandlerSet playerHandlers;
    anim::AnimHandlerSet officialHandlers;
};
PlayersState state;

// Views a value as its raw bytes without copying, so the span is good only while the value lives.
// Padding would be read along with the rest, which is why structures such as the lean channels are
// fed to the checksum member by member.
template <typename T>
std::span<const std::byte> BytesOf(const T& value)
{
    return {reinterpret_cast<const std::byte*>(&value), sizeof(T)};
}

/// The bytes of a player's record after his header up to his collision object, field by field.
uint32_t ChecksumPlayerBody(const FieldPlayer& p, uint32_t crc)
{
    // Each call continues from the sum of the one before, so the order of the fields is part of
    // the result. Moving, adding or dropping a line gives another checksum for the same player,
    // and sums agree only between builds that feed the same sequence.
    crc = core::Crc32(BytesOf(p.height), crc);
    crc = core::Crc32(BytesOf(p.weight), crc);
    crc = core::Crc32(BytesOf(p.faceModel), crc);
    crc = core::Crc32(BytesOf(p.playerId), crc);
    crc = core::Crc32(BytesOf(p.teamId), crc);
    crc = core::Crc32(BytesOf(p.gameStats), crc);
    crc = core::Crc32(BytesOf(p.appearanceValue), crc);
    // The seven single-byte members are gathered in an array, which has no gaps between its
    // elements, so one call covers them in this fixed order.
    const std::array<uint8_t, 7> bytes = {p.jerseyNumber, p.jerseyNameLength, p.skin, p.handedness, p.playingPosition,
                                          p.style,        p.rosterPosition};
    crc = core::Crc32(BytesOf(bytes), crc);
    crc = core::Crc32(BytesOf(p.appearance), crc);
    crc = core::Crc32(BytesOf(p.gameFlags), crc);
    crc = core::Crc32(BytesOf(p.equipment), crc);
    crc = core::Crc32(BytesOf(p.body), crc);
    crc = core::Crc32(BytesOf(p.firstName), crc);
    crc = core::Crc32(BytesOf(p.lastName), crc);
    crc = core::Crc32(BytesOf(p.ratings), crc);
    crc = core::Crc32(BytesOf(p.baseRatings), crc);
    crc = core::Crc32(BytesOf(p.pendingTimer), crc);
    crc = core::Crc32(BytesOf(p.pendingLock), crc);
    crc = core::Crc32(BytesOf(p.brokenTackles), crc);
    crc = core::Crc32(BytesOf(p.tackled), crc);
    crc = core::Crc32(BytesOf(p.tackle.pushValue), crc);
    crc = core::Crc32(BytesOf(p.tackle.pushStep), crc);
    crc = core::Crc32(BytesOf(p.tackle.pushTicks), crc);
    crc = core::Crc32(BytesOf(p.tackle.samples), crc);
    crc = core::Crc32(BytesOf(p.tackle.sampleIndex), crc);
    crc = core::Crc32(BytesOf(p.tackle.sampleCount), crc);
    crc = core::Crc32(BytesOf(p.pairActionId), crc);
    crc = core::Crc32(BytesOf(p.pairActionVariant), crc);
    crc = core::Crc32(BytesOf(p.pendingHit.code), crc);
    crc = core::Crc32(BytesOf(p.pendingHit.level), crc);
    crc = core::Crc32(BytesOf(p.pendingHit.penaltyKind), crc);
    crc = core::Crc32(BytesOf(p.stepClip), crc);
    crc = core::Crc32(BytesOf(p.stepStarted), crc);
    crc = core::Crc32(BytesOf(p.pendingAction), crc);
    for (const LeanChannel& channel : p.lean.channels) {
        crc = core::Crc32(BytesOf(channel.value), crc);
        crc = core::Crc32(BytesOf(channel.target), crc);
        crc = core::Crc32(BytesOf(channel.weight), crc);
        crc = core::Crc32(BytesOf(channel.rate), crc);
    }
    crc = core::Crc32(BytesOf(p.lean.blendDone), crc);
    return core::Crc32(BytesOf(p.script), crc);
}

// Compares the commands by their stored bytes, and the pending action with them, since it is a
// command of the same form. The first difference ends the search.
bool SameScripts(const FieldPlayer& a, const FieldPlayer& b)
{
    for (size_t i = 0; i < a.script.size(); ++i) {
        if (a.script[i].bytes != b.script[i].bytes)
            return false;
    }
    return a.pendingAction.bytes == b.pendingAction.bytes;
}

bool SameTackleRecord(const TackleRecord& a, const TackleRecord& b)
{
    return a.pushValue == b.pushValue && a.pushStep == b.pushStep && a.pushTicks == b.pushTicks &&
           a.samples == b.samples && a.sampleIndex == b.sampleIndex && a.sampleCount == b.sampleCount;
}

bool SamePlayerBody(const FieldPlayer& a, const FieldPlayer& b)
{
    return a.height == b.height && a.weight == b.weight && a.faceModel == b.faceModel && a.playerId == b.playerId &&
           a.teamId == b.teamId && a.gameStats == b.gameStats && a.appearanceValue == b.appearanceValue &&
           a.jerseyNumber == b.jerseyNumber && a.jerseyNameLength == b.jerseyNameLength && a.skin == b.skin &&
           a.handedness == b.handedness && a.playingPosition == b.playingPosition && a.style == b.style &&
           a.rosterPosition == b.rosterPosition && a.appearance == b.appearance && a.gameFlags == b.gameFlags &&
           a.equipment == b.equipment && a.body == b.body && a.firstName == b.firstName && a.lastName == b.lastName &&
           a.ratings == b.ratings && a.baseRatings == b.baseRatings && a.pendingTimer == b.pendingTimer &&
           a.pendingLock == b.pendingLock && a.brokenTackles == b.brokenTackles && a.tackled == b.tackled &&
           SameTackleRecord(a.tackle, b.tackle) && a.pairActionId == b.pairActionId &&
           a.pairActionVariant == b.pairActionVariant && a.pendingHit.code == b.pendingHit.code &&
           a.pendingHit.level == b.pendingHit.level && a.pendingHit.penaltyKind == b.pendingHit.penaltyKind &&
           a.stepClip == b.stepClip && a.stepStarted == b.stepStarted && SameScripts(a, b);
}

uint32_t EngagementChecksum(const EngagementRecord& e, uint32_t crc)
{
    crc = core::Crc32(BytesOf(e.state), crc);
    crc = core::Crc32(BytesOf(e.opponent), crc);
    return core::Crc32(BytesOf(e.work), crc);
}

/// Clears one player's contact record and rebuilds his capsules into the world's current bank and his object's bounds
/// around them.
void RefreshPlayerBody(CldWorld world, CldObject& object)
{
    // The object carries the entity's handle as its value, given when CreatePlayers added it. With
    // no entity behind the handle, or no primitives in the current bank, the function leaves
    // before touching anything, so the object keeps its earlier bounds.
    FieldEntity* entity = EntityFromHandle(object.value);
    CldPrimitive* prims = CldCurrentPrims(world, object);
    if (entity == nullptr || prims == nullptr)
        return;
    // The frame's contacts are booked afresh: a touch of an earlier frame must not read as one of this frame.
    CldRecordReset(ContactRecordOf(*entity));
    constexpr float kBodyHeight = 3.0f;
    constexpr float kCentreHeight = 1.0f;
    // The body's box is measured from the player's position at his feet: at z = 0 it spans 0 to 3
    // with its centre at 1. It does not follow the capsules, so a lying player has the same height
    // span as a standing one.
    object.centre = {entity->position.x, entity->position.y, entity->position.z + kCentreHeight};
    object.bottomZ = entity->position.z;
    object.topZ = entity->position.z + kBodyHeight;
    BodyCapsules capsules;
    PlayerBodyCapsules(*entity, capsules);
    float extent = 0.0f;
    // The loop stops at the smaller of the object's primitive count and the capsule array, so
    // neither is overrun if the two numbers ever differ.
    for (size_t i = 0; i < object.primCount && i < capsules.size(); ++i) {
        const BodyCapsule& c = capsules[i];
        CldPrimitive& prim = prims[i];
        prim.endA = c.a;
        prim.endB = c.b;
        prim.radius = c.radius;
        // The bounding sphere sits at the middle of the capsule's axis and reaches half the axis
        // plus the radius. A capsule from (0, 0, 0) to (0, 0, 2) with radius 0.5 gets its centre
        // at (0, 0, 1) and a bound of 1 + 0.5 = 1.5.
        prim.boundCentre = core::Vec3Scale(core::Vec3Add(c.a, c.b), 0.5f);
        const core::Vec3T half = core::Vec3Sub(c.b, prim.boundCentre);
        prim.boundRadius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) + c.radius;
        const core::Vec3T off = core::Vec3Sub(prim.boundCentre, object.centre);
        // The extent is measured in the ground plane only, as height is covered by bottomZ and
        // topZ. It is the farthest reach of a capsule's sphere from the object's centre: a sphere
        // 0.6 away sideways with bound 0.5 asks for at least 1.1.
        extent = std::max(extent, std::sqrt(off.x * off.x + off.y * off.y) + prim.boundRadius);
    }
    object.extent = extent;
}

/// Two players who touch: their contact is resolved over its contact points, or with none they are pushed apart;
/// nothing for a player who takes no collision response. Without it a rusher would walk through the man who blocks
/// him. As with the officials, they touch only while the play is live: the walks to the huddle and the line-up steer
/// round nobody, and a man set back each frame he walks into another would never reach his spot.
void PlayersPairHandler(CldWorld, CldObject& a, CldWorld, CldObject& b, std::span<const CldContact> contacts)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return;
    FieldPlayer* first = AsPlayer(EntityFromHandle(a.value));
    FieldPlayer* second = AsPlayer(EntityFromHandle(b.value));
    // Either player's flag is enough to drop the pair. PlayerInit sets it on every new player, so
    // he takes no part in contacts until it has been cleared.
    if (first == nullptr || second == nullptr || (first->flags & kEntityNoCollision) != 0 ||
        (second->flags & kEntityNoCollision) != 0)
        return;
    if (!contacts.empty())
        ContactResolvePair(*first, *second, ContactStepsOf(contacts));
    else
        ContactPairCheck(*first, *second);
    // The thud of the two bodies, once either felt the contact.
    constexpr uint16_t kSoundBodyContact = 9;
    constexpr float kFeltContact = 1.1920929e-7f;
    // The records are read after the contact was resolved above, since that step is what can raise
    // them. The limit is the float epsilon, so anything beyond rounding noise on either side
    // counts as felt.
    if (ContactRecordOf(*first).largest <= kFeltContact && ContactRecordOf(*second).largest <= kFeltContact)
        return;
    SoundEventPostAt(kSoundBodyContact, &first->position, first->Handle(), static_cast<int32_t>(second->Handle()));
    // A player steered from a pad feels the hit in it, the harder the stronger.
    constexpr float kRumblePerStrength = 0.18f;
    constexpr float kRumbleBase = 15.0f;
    constexpr int32_t kStrongestRumble = 255;
    // Both players are visited once either has felt the contact, so a steered player whose own
    // record reads 0 still gets the base strength of 15.
    for (FieldPlayer* player : {first, second}) {
        if (player->controller == kNoController)
            continue;
        // The strength grows linearly and is cut to a whole number: a largest contact of 1000
        // gives 1000 * 0.18 + 15 = 195, while 1400 gives 267 and is held at 255.
        const auto strength =
            static_cast<int32_t>(std::trunc(ContactRecordOf(*player).largest * kRumblePerStrength + kRumbleBase));
        pending::VibrateStrong(player->controller, std::min(strength, kStrongestRumble), 0);
    }
}

void CreatePlayers(void* data)
{
    auto* block = static_cast<PlayersBlock*>(data);
    // The block is zeroed as a whole before its parts receive their defaults. Members not assigned
    // below, such as the fatigue data, start from these zeros, and both end up in the checksum.
    std::memset(static_cast<void*>(block), 0, sizeof(PlayersBlock));
    block->count = kFieldPlayerCount;
    block->shared = PlayersShared{};
    block->collision = PlayersCollisionWorld{};
    // The view refers into the block's own collision world, so it is taken only after that world
    // has been reset and is used for every add that follows.
    const CldWorld world = block->collision.View();
    for (uint8_t i = 0; i < kFieldPlayerCount; ++i) {
        FieldPlayer& player = block->records[i];
        player = FieldPlayer{};
        // The running number splits into side and place: with eleven players a side, record 13 is
        // side 1, index 2. PlayerRecordAt relies on this layout.
        PlayerInit(player, i / kPlayersPerSide, i % kPlayersPerSide);
        const CldObject* object = CldWorldAdd(world, static_cast<uint8_t>(CldKind::Player), player.Handle());
        // The place in the object array is stored instead of an address, so two copies of the
        // block can be compared by value. 0xFFFF stands for a player who got no object.
        player.collisionObject = object != nullptr ? static_cast<uint16_t>(object - world.objects) : 0xFFFF;
    }
    block->collisionGroup = CldWorldName(world);
}

/// The block's collision world goes with it: its name is given back, so that the next match's players take the same
/// name and the named table keeps no view into a freed arena.
void FreePlayers(void* data)
{
    // The exchange leaves kNoCldWorld behind, so the block no longer holds a name it has given
    // back.
    CldWorldForget(std::exchange(static_cast<PlayersBlock*>(data)->collisionGroup, kNoCldWorld));
}

// Runs on a restored block. The scene figures are reached through the player's figure number and
// are not part of his record, so each must be moved to the restored position and heading; a player
// without a figure is passed over.
void FixUpPlayers(void* data)
{
    auto* block = static_cast<PlayersBlock*>(data);
    for (FieldPlayer& player : block->records) {
        // Pointers into the IK manager do not survive a restore; the requests start afresh.
        EntityIkClear(player);
        EntityPushToFigure(player);
        if (pending::SceneFigure* figure = pending::FigureAt(player.figure)) {
            figure->position = player.position;
            figure->heading = player.heading;
        }
    }
}

// Walks the chosen step and the rush points member by member instead of hashing the whole
// structure, and continues the sum it is given. It serves the block's checksum as well as the
// comparison, which starts it from 0.
uint32_t SharedChecksum(const PlayersShared& shared, uint32_t crc)
{
    const ChosenStep& step = shared.step;
    crc = core::Crc32(BytesOf(shared.injuryTicks), crc);
    crc = core::Crc32(BytesOf(step.list), crc);
    crc = core::Crc32(BytesOf(step.index), crc);
    crc = core::Crc32(BytesOf(step.mirrored), crc);
    crc = core::Crc32(BytesOf(step.leanOperand), crc);
    crc = core::Crc32(BytesOf(step.spot), crc);
    crc = core::Crc32(BytesOf(step.angle), crc);
    crc = core::Crc32(BytesOf(step.rate), crc);
    crc = core::Crc32(BytesOf(step.startValues), crc);
    crc = core::Crc32(BytesOf(shared.nearbyTacklers), crc);
    crc = core::Crc32(BytesOf(shared.huddled), crc);
    for (const core::Vec2T& point : shared.rushPoints) {
        crc = core::Crc32(BytesOf(point.x), crc);
        crc = core::Crc32(BytesOf(point.y), crc);
    }
    return crc;
}

// Does two jobs, chosen by the second pointer. With another block it answers 0 for equal and 1 for
// different; with null it returns the checksum, where 0 and 1 carry no such meaning.
uint32_t CompareOrChecksumPlayers(const void* data, const void* other)
{
    const auto* block = static_cast<const PlayersBlock*>(data);
    if (other != nullptr) {
        const auto* second = static_cast<const PlayersBlock*>(other);
        if (block->count != second->count)
            return 1;
        // The array size bounds the loop as well as the count, since the count comes from the
        // block's data and could otherwise lead past the records.
        for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
            const FieldPlayer& a = block->records[i];
            const FieldPlayer& b = second->records[i];
            if (EntityHeaderCompare(a, b) != 0 || a.collisionObject != b.collisionObject || !SamePlayerBody(a, b))
                return 1;
        }
        // The shared state is compared through its checksums, so a member added to SharedChecksum
        // is covered here without a separate equality test.
        return SharedChecksum(block->shared, 0) != SharedChecksum(second->shared, 0) ? 1 : 0;
    }
    uint32_t crc = core::Crc32(BytesOf(block->count), 0);
    crc = core::Crc32(BytesOf(block->collisionGroup), crc);
    for (size_t i = 0; i < block->count && i < block->records.size(); ++i) {
        const FieldPlayer& player = block->records[i];
        crc = EngagementChecksum(player.engagement, crc);
        crc = ChecksumPlayerBody(player, crc);
        crc = EntityHeaderChecksum(player, crc);
    }
    crc = core::Crc32(BytesOf(block->fatigue), crc);
    return SharedChecksum(block->shared, crc);
}

// Prepares the main list, the second list and the auxiliary channels in the same order: choose the
// set and track count, attach the tracks, reset the layers. Only the second list is switched to
// the SecondLayer handler table.
void SetupAnimationSets(FieldPlayer& player)
{
    anim::AnimTrackListSet(player.trackList, 0, kPlayerAnimSet, kPlayerTracks);
    anim::AnimTrackListInit(player.trackList, player.tracks);
    anim::AnimLayersInit(player.layers);
    anim::AnimTrackListSet(player.secondTrackList, 0, kPlayerAnimSet, kSecondTracks);
    player.secondTrackList.handlers = anim::HandlerTable::SecondLayer;
    anim::AnimTrackListInit(player.secondTrackList, player.secondTracks);
    anim::AnimLayersInit(player.secondLayers);
    for (AuxiliaryChannel& channel : player.auxiliary) {
        anim::AnimTrackListSet(channel.trackList, 0, kPlayerAnimSet, kAuxiliaryTracks);
        anim::AnimTrackListInit(channel.trackList, channel.tracks);
        anim::AnimLayersInit(channel.layers);
    }
}

// Records where the parts lie as offsets within the player instead of addresses, so they still
// hold when the block is restored elsewhere in memory. They depend on the record's layout, not on
// what the parts contain.
void BindPlayerParts(FieldPlayer& player)
{
    player.parts.script = EntityPartOffset(player, player.script.data());
    player.parts.layers = EntityPartOffset(player, &player.layers);
    player.parts.trackList = EntityPartOffset(player, &player.trackList);
    player.parts.tracks = EntityPartOffset(player, player.tracks.data());
    player.parts.secondLayers = EntityPartOffset(player, &player.secondLayers);
    player.parts.secondTrackList = EntityPartOffset(player, &player.secondTrackList);
    player.parts.secondTracks = EntityPartOffset(player, player.secondTracks.data());
}

void StrategyRecordInit(StrategyRecord& strategy)
{
    strategy = {};
    // The codes are filled separately because their empty value is kNoStrategy, which the default
    // initialisation above is not relied on to supply.
    strategy.codes.fill(kNoStrategy);
}

}  // namespace

// Accepts only the full number of field players, as the record array has a fixed size. A wrong
// count, or a block that cannot be registered, answers false before the collision handlers are
// touched.
bool RegisterPlayers(uint16_t count)
{
    if (count != kFieldPlayerCount)
        return false;
    core::StateBlock* block =
        core::RegisterStateBlock(core::kMatchGroup, state.block, kPlayersTag, core::StateBlockKind::Players);
    if (block == nullptr)
        return false;
    // The capsule count and the handlers are set before the block receives its callbacks, so they
    // are in place by the time CreatePlayers adds its objects to the collision world.
    CldKindSet(static_cast<uint8_t>(CldKind::Player), static_cast<uint8_t>(kBodyCapsules), RefreshPlayerBody);
    CldPairSet(static_cast<uint8_t>(CldKind::Player), static_cast<uint8_t>(CldKind::Player), PlayersPairHandler);
    core::StateBlockSetCallbacks(*block, {.init = CreatePlayers,
                                          .free = FreePlayers,
                                          .fixUp = FixUpPlayers,
                                          .compareOrChecksum = CompareOrChecksumPlayers});
    core::CommitStateBlock(*block);
    return true;
}

// Gives back the collision world's name and drops the pointer, without freeing the block itself.
// The name must go first, since it is read through that pointer.
void ForgetPlayers()
{
    if (state.block != nullptr)
        CldWorldForget(state.block->collisionGroup);
    state.block = nullptr;
}

bool PlayersExist()
{
    return state.block != nullptr;
}

PlayersBlock* Players()
{
    return state.block;
}

PlayersShared* PlayersSharedState()
{
    return state.block != nullptr ? &state.block->shared : nullptr;
}

// With no block the answer is 0, so a caller who must tell that case from a real sum asks
// PlayersExist.
uint32_t PlayersChecksum()
{
    return state.block != nullptr ? CompareOrChecksumPlayers(state.block, nullptr) : 0;
}

// Both arguments are unsigned, so testing the upper ends is enough. With eleven a side, side 1 and
// index 3 give record 1 * 11 + 3 = 14. Without the index test, index 11 of side 0 would quietly
// return the other side's first player.
FieldPlayer* PlayerRecordAt(uint8_t side, uint8_t index)
{
    if (state.block == nullptr || side > 1 || index >= kPlayersPerSide)
        return nullptr;
    return &state.block->records[side * kPlayersPerSide + index];
}

// The kind is tested before the cast because static_cast checks nothing at run time; an official
// passed here comes back as null, as does a null entity.
FieldPlayer* AsPlayer(FieldEntity* entity)
{
    return entity != nullptr && entity->kind == EntityKind::Player ? static_cast<FieldPlayer*>(entity) : nullptr;
}

const FieldPlayer* AsPlayer(const FieldEntity* entity)
{
    return entity != nullptr && entity->kind == EntityKind::Player ? static_cast<const FieldPlayer*>(entity) : nullptr;
}

// Brings a record to its starting state. EntityInit runs first so that the values set here stand
// over its general ones. The flag word is assigned, not merged, so flags from before do not
// survive.
void PlayerInit(FieldPlayer& player, uint8_t side, uint8_t index)
{
    EntityInit(player);
    const uint16_t overall = static_cast<uint16_t>(side * kPlayersPerSide + index);
    player.figure = pending::FigureForPerson(static_cast<uint8_t>(EntityKind::Player), overall).value_or(kNoFigure);
    player.kind = EntityKind::Player;
    player.team = side;
    player.index = index;
    player.request = {};
    player.previous = {};
    SetupAnimationSets(player);
    BindPlayerParts(player);
    player.controller = kNoController;
    player.flags = kEntityNoCollision;
    player.posture = 1;
    EntityIkClear(player);
    player.partners = {kNoEntity, kNoEntity};
    player.motion.weight = kDefaultEntityWeight;
    // The sides start in two files on opposite sidelines: side 0 at x = -26.67 and side 1 at 53.33
    // - 26.67 = 26.67. Each index stands 2 further down in y, from 11 for index 0 to 11 - 2 * 10 =
    // -9 for index 10.
    player.position = {static_cast<float>(side) * kFieldWidth - kSideline,
                       kFirstRowY - kRowStep * static_cast<float>(index), 0.0f};
    player.request.mode = kStartLocomotionMode;
    player.request.speed = 0.0f;
    player.script = {};
    player.pendingAction = {};
    player.pendingTimer = 0;
    player.pendingLock = 0;
    player.brokenTackles = 0;
    player.tackled = 0;
    player.tackle = {};
    player.pairActionId = 0xFFFF;
    player.pairActionVariant = 0;
    player.pendingHit = {};
    player.stepClip = {};
    player.stepStarted = 0;
    StrategyRecordInit(player.strategy);
    // These steps come last because they work on the track lists, position and figure number set
    // above.
    EntityResetAnimation(player);
    EntityUpdateMatrices(player);
    pending::FigureRegister(player.figure, static_cast<uint8_t>(EntityKind::Player), overall, kPlayerFigureGroup);
}

// Counts matches from zero in index order. If indices 3 and 7 play the role, nth 0 gives index 3,
// nth 1 gives index 7 and nth 2 gives null.
FieldPlayer* PlayerFindByRole(uint8_t side, uint8_t role, uint8_t nth)
{
    uint8_t found = 0;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(side, i);
        if (player == nullptr)
            return nullptr;
        if (player->playingPosition != role)
            continue;
        if (found == nth)
            return player;
        ++found;
    }
    return nullptr;
}

FieldPlayer* NearestTeamPlayer(const core::Vec2T& point, float* distance, uint8_t side)
{
    FieldPlayer* nearest = nullptr;
    // The search works with squared distances, so this limit is a squared one too. A player
    // exactly at the limit is not found.
    float best = kNearestPlayerLimit;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(side, i);
        if (player == nullptr)
            return nullptr;
        const pending::SceneFigure* figure = pending::FigureAt(player->figure);
        // A player without a visible figure is passed over however near he stands.
        if (figure == nullptr || (figure->flags & pending::kFigureVisible) == 0)
            continue;
        const float dx = player->position.x - point.x;
        const float dy = player->position.y - point.y;
        const float squared = dx * dx + dy * dy;
        // The strict comparison lets the lower index win a tie. Height plays no part: a player 3
        // across and 4 along from the point scores 25.
        if (squared < best) {
            best = squared;
            nearest = player;
        }
    }
    // The root is taken once, for the winner: 25 is reported as 5. When nobody qualifies the
    // caller's distance stays unwritten, so it may be read only after a non-null answer.
    if (nearest != nullptr && distance != nullptr)
        *distance = std::sqrt(best);
    return nearest;
}

uint16_t PlayersCollisionGroup()
{
    return state.block != nullptr ? state.block->collisionGroup : 0xFFFF;
}

// Searches side 0 before side 1 and returns the first match, so an id held by several records
// yields the earliest of them.
FieldPlayer* PlayerByDbId(int32_t playerId)
{
    if (state.block == nullptr)
        return nullptr;
    for (FieldPlayer& player : state.block->records) {
        if (player.playerId == playerId)
            return &player;
    }
    return nullptr;
}

// A locked player keeps the action he has, and the caller is not told of the refusal. Otherwise
// the new command replaces an older one together with its countdown.
void PlayerSetPendingAction(FieldPlayer& player, const AssignmentCommand& command, int16_t countdown)
{
    if (player.pendingLock != 0)
        return;
    player.pendingAction = command;
    player.pendingTimer = countdown;
}

// Opcode 0 clears whatever is pending; another value clears only a command with that opcode. The
// countdown and the lock are left as they are, and the lock is not consulted, which
// PlayerConditionalPendingReset does first.
void PlayerClearPendingAction(FieldPlayer& player, uint8_t opcode)
{
    if (opcode == 0 || player.pendingAction.Opcode() == opcode)
        player.pendingAction = {};
}

void PlayerConditionalPendingReset(FieldPlayer& player)
{
    if (player.pendingLock == 0)
        PlayerClearPendingAction(player, 0);
}

void ClearUserSteered()
{
    if (state.block == nullptr)
        return;
    for (FieldPlayer& player : state.block->records)
        player.flags &= ~static_cast<uint32_t>(kPlayerUserSteered);
}

// The reference points into the player's record, so it shows later changes; copy the command if it
// must outlast a set or clear.
const AssignmentCommand& PlayerPendingAction(const FieldPlayer& player)
{
    return player.pendingAction;
}

bool PlayerPendingActionIs(const FieldPlayer& player, uint8_t opcode)
{
    return player.pendingAction.Opcode() == opcode;
}

void ResetPlayersForPlay()
{
    if (state.block == nullptr)
        return;
    for (FieldPlayer& player : state.block->records) {
        player.engagement.state = 0;
        player.engagement.opponent = kNoEntity;
        player.engagement.work = {};
        // The mask names the flags that stay, so a newly added flag is dropped before each play
        // unless it is put into kFlagsKeptForPlay.
        player.flags &= kFlagsKeptForPlay;
        player.partners = {kNoEntity, kNoEntity};
        // The contact record stays: zeroed between plays, it left the players passing through one another, the
        // tacklers through the carrier and all 22 onto one loose ball, where the play stood still. The frame's
        // contacts are booked afresh as the bodies refresh.
        player.secondScale = 1.0f;
        StrategyRecordInit(player.strategy);
        // Lifting the lock lets PlayerSetPendingAction take commands again. The pending action and
        // its countdown are not cleared here.
        player.pendingLock = 0;
        player.brokenTackles = 0;
        player.tackled = 0;  // a tackle of an earlier play does not bring him down on this one
    }
}

void ClearPlayerFlags()
{
    if (state.block == nullptr)
        return;
    for (FieldPlayer& player : state.block->records)
        player.flags &= kFlagsKeptAfterPlay;
}

// Clears one bit, 0x40000, on one side's players and leaves their other flags alone. A side above
// 1 or a missing block changes nothing, because PlayerRecordAt then returns null.
void ClearTeamFlag40000(uint8_t side)
{
    constexpr uint32_t kTeamFlag = 0x40000;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        if (FieldPlayer* player = PlayerRecordAt(side, i))
            player->flags &= ~kTeamFlag;
    }
}

void ReleaseAllPlayerIk()
{
    if (state.block == nullptr)
        return;
    for (FieldPlayer& player : state.block->records) {
        for (size_t slot = 0; slot < kIkRequestSlots; ++slot) {
            // Only requests in the Active state are flipped; slots in another state are left as
            // they are.
            if (player.ikRequests[slot].state == IkRequestState::Active)
                EntityIkRequestFlip(player, static_cast<IkRequestSlot>(slot), kIkReleaseFrames);
        }
    }
}

// The mark goes on the scene figure, not into the player's record, so it does not enter the
// players' checksum.
void MarkFirstPlayers()
{
    for (uint8_t side = 0; side < 2; ++side) {
        if (const FieldPlayer* player = PlayerRecordAt(side, 0)) {
            if (pending::SceneFigure* figure = pending::FigureAt(player->figure))
                figure->flags |= pending::kFigureMarked;
        }
    }
}

void UnmarkFirstPlayers()
{
    for (uint8_t side = 0; side < 2; ++side) {
        if (const FieldPlayer* player = PlayerRecordAt(side, 0)) {
            if (pending::SceneFigure* figure = pending::FigureAt(player->figure))
                figure->flags &= static_cast<uint16_t>(~pending::kFigureMarked);
        }
    }
}

// Sets up the animation lists and part offsets again without the rest of PlayerInit, so position,
// flags and pending action stay as they are.
void PlayerAnimSetup(FieldPlayer& player)
{
    SetupAnimationSets(player);
    BindPlayerParts(player);
}

// Unlike FixUpPlayers this leaves the IK requests alone and also makes the figures visible, which
// NearestTeamPlayer requires before it considers a player.
void PlayersRefreshFigures()
{
    if (state.block == nullptr)
        return;
    for (FieldPlayer& player : state.block->records) {
        EntityPushToFigure(player);
        if (pending::SceneFigure* figure = pending::FigureAt(player.figure)) {
            figure->position = player.position;
            figure->heading = player.heading;
            figure->flags |= pending::kFigureVisible;
        }
    }
}

// Takes a bit's position, not a mask: bit 3 addresses 0x0008. Players without a figure are
// skipped.
void PlayersSetFigureFlag(uint32_t bit, bool on)
{
    if (state.block == nullptr || bit >= 16)
        return;  // the figure's flag word has 16 bits
    const auto mask = static_cast<uint16_t>(1u << bit);
    for (FieldPlayer& player : state.block->records) {
        pending::SceneFigure* figure = pending::FigureAt(player.figure);
        if (figure == nullptr)
            continue;
        if (on)
            figure->flags |= mask;
        else
            figure->flags &= static_cast<uint16_t>(~mask);
    }
}

}  // namespace match
