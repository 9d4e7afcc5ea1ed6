/*
 * Sets up, places, looks up, copies, compares and checksums the record header shared by the
 * players, officials, ball boys, chain gang and staff. The script and animation parts are reached
 * by byte offsets from that header, and a person is named elsewhere by a handle that is resolved
 * to a record on use. Position, heading and scale are the source of the world matrix and its
 * inverse, so the matrices must be rebuilt after a change before a bone or a held item is placed
 * with them. A scene figure, where there is one, supplies position and heading and receives scale,
 * side marker and look values. Copying, comparing and checksumming each cover their own set of
 * fields, so a new field has to be considered in all three.
 */
#include "match/people/entity.h"

#include "anim/figure_skeleton.h"
#include "core/crc32.h"
#include "core/math/angle.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/figure_pose.h"
#include "match/people/officials.h"
#include "match/people/staff_roster.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <cstring>

namespace match {
namespace {

/// Where a holder with no posed figure carries the ball: yards in front of him and above the ground.
constexpr float kCarryAhead = 0.3f;
constexpr float kCarryHeight = 1.1f;

// Finds a part stored at a byte offset from the header. Offset 0 is the header itself, so it can
// stand for a part that the record does not have.
template <typename T>
T* PartAt(FieldEntity& entity, int32_t offset)
{
    if (offset == 0)
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&entity) + offset);
}

template <typename T>
const T* PartAt(const FieldEntity& entity, int32_t offset)
{
    if (offset == 0)
        return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const std::byte*>(&entity) + offset);
}

// The tracks and their count live in two separate parts. If either is absent the result is empty,
// so a caller can loop over it without a test.
anim::AnimTracks TracksOf(FieldEntity& entity, int32_t listOffset, int32_t tracksOffset)
{
    const anim::AnimTrackList* list = PartAt<anim::AnimTrackList>(entity, listOffset);
    anim::AnimTrack* tracks = PartAt<anim::AnimTrack>(entity, tracksOffset);
    if (list == nullptr || tracks == nullptr)
        return {};
    return {tracks, list->count};
}

/// Turns row `from` of the matrix toward row `toward`: the rotation acts in the matrix's own axes.
void TurnRows(core::Mat4& m, int from, int toward, core::Angle angle)
{
    const core::SinCos sc = core::AngleSinCos(angle);
    // Both rows are copied before either is written, because each new row is a mix of the two old
    // ones. With a quarter turn, row `from` becomes the old `toward`, and row `toward` becomes the
    // old `from` negated.
    const core::Vec3T a = core::Mat4Row(m, from);
    const core::Vec3T b = core::Mat4Row(m, toward);
    core::Mat4SetRow(m, from, core::Vec3Add(core::Vec3Scale(a, sc.cos), core::Vec3Scale(b, sc.sin)));
    core::Mat4SetRow(m, toward, core::Vec3Sub(core::Vec3Scale(b, sc.cos), core::Vec3Scale(a, sc.sin)));
}

// Rows 0 to 2 are the axes and row 3 is the position, which the turning and scaling helpers leave
// untouched unless they are given that row.
constexpr int kRowX = 0;
constexpr int kRowY = 1;
constexpr int kRowZ = 2;
constexpr int kRowPosition = 3;

void Translate(core::Mat4& m, const core::Vec3T& v)
{
    // The shift passes through the matrix as it stands, so on a matrix already turned or scaled it
    // is turned and scaled too. The two matrix builders depend on this for their order of steps.
    core::Mat4SetRow(m, kRowPosition, core::Mat4TransformPoint(m, v));
}

void ScaleRows(core::Mat4& m, float s)
{
    // The position row is left out, so scaling a person does not move him on the field.
    for (const int row : {kRowX, kRowY, kRowZ})
        core::Mat4SetRow(m, row, core::Vec3Scale(core::Mat4Row(m, row), s));
}

// The span points into the value and copies nothing, so the value must outlive it. The bytes are
// taken as they lie, so a type with padding inside would bring that padding along.
template <typename T>
std::span<const std::byte> BytesOf(const T& value)
{
    return {reinterpret_cast<const std::byte*>(&value), sizeof(T)};
}

/// The fields of a header from the look target to the action word, each as its own bytes, so that padding never
/// takes part in a comparison or a checksum.
constexpr size_t kLookToActionFields = 66;
using FieldSpans = std::array<std::span<const std::byte>, kLookToActionFields>;

// The order of this list is part of the checksum: moving an entry changes the result even when no
// value differs. The spans point into the entity and show its current bytes.
FieldSpans LookToActionWord(const FieldEntity& e)
{
    return {BytesOf(e.lookTarget),
            BytesOf(e.lookTimer),
            BytesOf(e.lookValues),
            BytesOf(e.lookTurns),
            BytesOf(e.lookRates),
            BytesOf(e.lookFlag),
            std::span<const std::byte>(e.work.bytes),
            BytesOf(e.position),
            BytesOf(e.previousPosition),
            BytesOf(e.heading),
            BytesOf(e.speed),
            BytesOf(e.movementDirection),
            BytesOf(e.motion.rateLimit),
            BytesOf(e.motion.velocity),
            BytesOf(e.motion.acceleration),
            BytesOf(e.motion.velocityDirection),
            BytesOf(e.motion.frameStep),
            BytesOf(e.motion.extra),
            BytesOf(e.motion.word),
            BytesOf(e.motion.word2),
            BytesOf(e.motion.extra2),
            BytesOf(e.motion.previousMaxSpeed),
            BytesOf(e.motion.previousSpeed),
            BytesOf(e.motion.weight),
            BytesOf(e.motion.animDriven),
            BytesOf(e.request.speed),
            BytesOf(e.request.direction),
            BytesOf(e.request.facing),
            BytesOf(e.request.mode),
            BytesOf(e.request.settled),
            BytesOf(e.previous.speed),
            BytesOf(e.previous.direction),
            BytesOf(e.previous.facing),
            BytesOf(e.previous.mode),
            BytesOf(e.previous.stanceClass),
            BytesOf(e.previous.motionBytes),
            BytesOf(e.contact.result),
            BytesOf(e.contact.word),
            BytesOf(e.contact.pair),
            BytesOf(e.contact.word2),
            BytesOf(e.motionWord),
            BytesOf(e.contactRecord.touched),
            BytesOf(e.contactRecord.teammateCount),
            BytesOf(e.contactRecord.opponentCount),
            BytesOf(e.contactRecord.kindFlags),
            BytesOf(e.contactRecord.impulse),
            BytesOf(e.contactRecord.torque),
            BytesOf(e.contactRecord.largest),
            BytesOf(e.contactRecord.sums),
            BytesOf(e.contactRecord.strongestOpponent),
            BytesOf(e.contactRecord.teammateContact),
            BytesOf(e.contactRecord.lastOpponent),
            BytesOf(e.contactRecord.kinds),
            BytesOf(e.contactRecord.spare),
            BytesOf(e.contactRecord.contactValues),
            BytesOf(e.partners),
            BytesOf(e.world),
            BytesOf(e.inverseWorld),
            BytesOf(e.scale),
            BytesOf(e.secondScale),
            BytesOf(e.sideMarker),
            BytesOf(e.sideMarker2)};
}

uint32_t ChecksumLookToActionWord(const FieldEntity& e, uint32_t crc)
{
    for (const std::span<const std::byte> field : LookToActionWord(e))
        crc = core::Crc32(field, crc);
    // The action word is not in the list, so it is added here; EntityHeaderCompare likewise tests
    // it on its own.
    return core::Crc32(BytesOf(e.actionWord), crc);
}

// Two channels may point at different objects that hold the same point, so the coordinates are
// compared, not the addresses. Two null targets are equal, and a null and a set one differ.
bool SameTarget(const anim::IkChannel& a, const anim::IkChannel& b)
{
    if ((a.target == nullptr) != (b.target == nullptr))
        return false;
    if (a.target == nullptr)
        return true;
    return a.target->x == b.target->x && a.target->y == b.target->y && a.target->z == b.target->z;
}

// Leaves the target out, which SameTarget compares by value. The blend values must match exactly,
// with no tolerance.
bool SameChannelHead(const anim::IkChannel& a, const anim::IkChannel& b)
{
    return a.poseSlot == b.poseSlot && a.chain == b.chain && a.blend == b.blend && a.blendStep == b.blendStep &&
           a.active == b.active;
}

}  // namespace

AssignmentCommand* FieldEntity::Script()
{
    return PartAt<AssignmentCommand>(*this, parts.script);
}

const AssignmentCommand* FieldEntity::Script() const
{
    return PartAt<AssignmentCommand>(*this, parts.script);
}

anim::AnimLayers* FieldEntity::Layers()
{
    return PartAt<anim::AnimLayers>(*this, parts.layers);
}

anim::AnimTrackList* FieldEntity::TrackList()
{
    return PartAt<anim::AnimTrackList>(*this, parts.trackList);
}

// The count is read at the time of the call, so take the tracks again after the list has changed.
anim::AnimTracks FieldEntity::Tracks()
{
    return TracksOf(*this, parts.trackList, parts.tracks);
}

anim::AnimLayers* FieldEntity::SecondLayers()
{
    return PartAt<anim::AnimLayers>(*this, parts.secondLayers);
}

anim::AnimTrackList* FieldEntity::SecondTrackList()
{
    return PartAt<anim::AnimTrackList>(*this, parts.secondTrackList);
}

anim::AnimTracks FieldEntity::SecondTracks()
{
    return TracksOf(*this, parts.secondTrackList, parts.secondTracks);
}

uint16_t FieldEntity::CurrentAnimId() const
{
    // The parts are reached through offsets from the header, as the non-const accessors reach them.
    const anim::AnimLayers* layers = const_cast<FieldEntity&>(*this).Layers();
    // A record without layers and layers with nothing pending give the same kNoAnimation, so
    // callers have one value to test.
    if (layers == nullptr)
        return kNoAnimation;
    const uint16_t pending = anim::AnimLayersPendingAnim(*layers);
    return pending == anim::kNoPending ? kNoAnimation : pending;
}

bool FieldEntity::CurrentAnimMirrored() const
{
    auto& self = const_cast<FieldEntity&>(*this);
    const anim::AnimTrackList* list = self.TrackList();
    const uint16_t current = CurrentAnimId();
    if (current == kNoAnimation || list == nullptr)
        return false;
    const anim::AnimTracks tracks = self.Tracks();
    // Several tracks may play the same animation during a blend; the strongest one decides. A
    // negative index means that none was found and must be ruled out before the cast, which would
    // turn it into a huge index.
    const int32_t strongest = anim::AnimTrackStrongest(current, tracks, *list);
    return strongest >= 0 && anim::AnimTrackIsEnabled(tracks[static_cast<size_t>(strongest)]);
}

// The reverse of PartAt, giving the value that a record's part offsets hold. The part must lie in
// the same block of memory as its header, near enough for the distance to fit 32 bits.
int32_t EntityPartOffset(const FieldEntity& entity, const void* part)
{
    return static_cast<int32_t>(static_cast<const std::byte*>(part) - reinterpret_cast<const std::byte*>(&entity));
}

EntityHandle MakeEntityRef(EntityHandle& out, EntityKind kind, uint8_t team, uint8_t index)
{
    out = EntityRef{kind, team, index}.Handle();
    return out;
}

EntityHandle EntityToHandle(const FieldEntity* entity, EntityHandle& out)
{
    out = entity == nullptr ? kNoEntity : entity->Handle();
    return out;
}

// The team is used for players only; the other kinds are found by index alone. The result may be
// null, as for an index past the end of a group.
FieldEntity* EntityFromRef(EntityRef ref)
{
    switch (ref.kind) {
    case EntityKind::Player:
        return PlayerRecordAt(ref.team, ref.index);
    case EntityKind::Referee:
        // Existence is tested first, so the count and the record are asked for only when the group
        // is there. The ball boys and the chain gang follow the same order.
        return RefereesExist() && ref.index < RefereeCount() ? &RefereeAt(ref.index) : nullptr;
    case EntityKind::BallBoy:
        return BallBoysExist() && ref.index < BallBoyCount() ? &BallBoyAt(ref.index) : nullptr;
    case EntityKind::ChainGang:
        return ChainGangExists() && ref.index < ChainGangCount() ? &ChainGangAt(ref.index) : nullptr;
    case EntityKind::Staff: {
        StaffCharacter* character = StaffMemberAt(ref.index);
        return character == nullptr ? nullptr : &character->Entity();
    }
    default:
        return nullptr;
    }
}

FieldEntity* EntityFromHandle(EntityHandle handle)
{
    return EntityFromRef(EntityRef::FromHandle(handle));
}

// Resets only the turns, the rates and the flag. The look target and timer keep their values when
// this is called outside EntityInit.
void EntityLookInit(FieldEntity& entity)
{
    entity.lookTurns = {0, 0};
    entity.lookRates = {1, 1};
    entity.lookFlag = 0;
}

void EntityInit(FieldEntity& entity)
{
    entity = FieldEntity{};
    // Clearing the raw bytes also zeroes the padding and any non-zero member default, so every
    // non-zero start value has to be set below this line. The record's kind is wiped as well and
    // has to be given after this call, not before.
    std::memset(static_cast<void*>(&entity), 0, sizeof(FieldEntity));
    entity.scale = 1.0f;
    entity.secondScale = 1.0f;
    entity.lookTarget = kNoEntity;
    entity.sideMarker = 0;
    entity.sideMarker2 = 0;
    entity.actionWord = 0xFFFF;
    EntityLookInit(entity);
    entity.figure = kNoFigure;
    // The zeroed matrices would send every point to the origin; identity keeps points where they
    // are until the first EntityUpdateMatrices.
    entity.world = vektal::kIdentity;
    entity.inverseWorld = vektal::kIdentity;
    CldRecordReset(entity.contactRecord);
}

FieldEntity& EntityResetAnimation(FieldEntity& entity)
{
    entity.links = {0xFF, 0xFF, 0xFF, 0xFF};
    return entity;
}

void EntitySetScale(FieldEntity& entity, float scale)
{
    // The figure takes the new scale at once, but the entity's two matrices keep the old one until
    // EntityUpdateMatrices runs.
    entity.scale = scale;
    if (pending::SceneFigure* figure = pending::FigureAt(entity.figure))
        figure->scale = scale;
}

// Each step acts in the axes left by the step before. The position goes in first, while the axes
// are still the field's, so it is neither turned nor scaled. The two turns then stand the figure
// up: at heading 0 its x axis points to field +y, its y axis straight up and its z axis to field
// +x, the way the person faces.
void EntityBuildMatrix(core::Mat4& out, const core::Vec3T& position, core::Angle heading, float scale)
{
    out = vektal::kIdentity;
    Translate(out, position);
    TurnRows(out, kRowX, kRowY, heading + kQuarterTurn);
    TurnRows(out, kRowY, kRowZ, kQuarterTurn);
    ScaleRows(out, scale);
}

// Undoes EntityBuildMatrix with the opposite steps in reverse order: scale, the two turns, then
// the position. The shift must come last here so that it passes through the inverse turns and
// scale.
void EntityBuildInverseMatrix(core::Mat4& out, const core::Vec3T& position, core::Angle heading, float scale)
{
    out = vektal::kIdentity;
    // A scale of 2 gives 0.5. A scale of 0 has no inverse, so 1 is used and no infinity gets into
    // the matrix.
    ScaleRows(out, scale != 0.0f ? 1.0f / scale : 1.0f);
    TurnRows(out, kRowY, kRowZ, -kQuarterTurn);
    TurnRows(out, kRowX, kRowY, -(heading + kQuarterTurn));
    Translate(out, {-position.x, -position.y, -position.z});
}

// Builds both from the same position, heading and scale, so they stay each other's inverse. Call
// it after changing any of the three.
void EntityUpdateMatrices(FieldEntity& entity)
{
    EntityBuildMatrix(entity.world, entity.position, entity.heading, entity.scale);
    EntityBuildInverseMatrix(entity.inverseWorld, entity.position, entity.heading, entity.scale);
}

void EntitySyncFromFigure(FieldEntity& entity)
{
    const pending::SceneFigure* figure = pending::FigureAt(entity.figure);
    if (figure == nullptr)
        return;
    entity.position = figure->position;
    entity.heading = figure->heading;
    // The figure's place does not follow the change of ends, so on a mirrored field it gets a half
    // turn about midfield: (10, 20) becomes (-10, -20), and the height stays. The mask wraps the
    // heading into a full circle of 24 bits.
    if (ScrimFieldMirrored()) {
        entity.position.x = -entity.position.x;
        entity.position.y = -entity.position.y;
        entity.heading = (entity.heading + kHalfTurn) & 0xFFFFFF;
    }
    // The position and heading are final only here, after the mirroring; matrices built any
    // earlier would place the person at the other end.
    EntityUpdateMatrices(entity);
}

// Position and heading are not sent here; between these two functions they only go from the figure
// to the entity.
void EntityPushToFigure(FieldEntity& entity)
{
    pending::SceneFigure* figure = pending::FigureAt(entity.figure);
    if (figure == nullptr)
        return;
    figure->scale = entity.scale;
    figure->secondScale = entity.secondScale;
    figure->sideMarker = entity.sideMarker;
    figure->lookTurns = entity.lookValues;
}

void EntityBonePosition(const FieldEntity& entity, int32_t bone, core::Vec3T& position, core::Mat4* rotation)
{
    const std::optional<core::Mat4> boneMatrix = EntityPoseBoneMatrix(entity, bone);
    // The bone's matrix places it in the person's frame, which the world matrix then places on the field.
    if (rotation == nullptr) {
        // With no rotation wanted, only the position of the product is worked out. Without a posed
        // bone the entity's own place stands in for it, as the world matrix last had it.
        position =
            boneMatrix ? core::Mat4MulPosition(entity.world, *boneMatrix) : core::Mat4Row(entity.world, kRowPosition);
        return;
    }
    const core::Mat4 world = boneMatrix ? core::Mat4Mul(entity.world, *boneMatrix) : entity.world;
    // The rotation output receives the whole matrix, so it also holds the position and the scale.
    position = core::Mat4Row(world, kRowPosition);
    *rotation = world;
}

float EntityStanceHeight(const FieldEntity& entity)
{
    // This has to be tested first: without a pose EntityBonePosition would give the entity's own
    // place, and the height would come out as 0 instead of a standing figure's.
    if (!EntityPoseBoneMatrix(entity, anim::kBonePelvis))
        return anim::kFigurePelvisHeight;
    core::Vec3T pelvis{};
    EntityBonePosition(entity, anim::kBonePelvis, pelvis, nullptr);
    return pelvis.z - entity.position.z;
}

// Works from the figure alone and applies no entity matrix. When the bone is not available the
// identity stands in, which gives the position (0, 0, 0).
void FigureBonePosition(uint16_t figure, int32_t bone, core::Vec3T& position, core::Mat4* rotation)
{
    const core::Mat4 matrix = pending::FigureBoneMatrix(figure, bone).value_or(vektal::kIdentity);
    position = core::Mat4Row(matrix, kRowPosition);
    if (rotation != nullptr)
        *rotation = matrix;
}

namespace {

/// A posed player with no figure to name its attachment bone carries the ball on the forearm of his carrying arm,
/// or between his hands when he carries it in neither; false when his bones are not known.
constexpr uint8_t kPassActionCommand = 15;

bool CarriedAtBones(const FieldEntity& entity, core::Vec3T& position)
{
    constexpr uint8_t kLeftArm = 1;
    constexpr uint8_t kRightArm = 2;
    // On false the position has not been written, so the caller has to supply one.
    if (entity.kind != EntityKind::Player || !FigurePosesKnown())
        return false;
    if (entity.sideMarker == kLeftArm || entity.sideMarker == kRightArm) {
        // A passer in his throw has the ball in the hand of his throwing arm, where the throw releases it; tucked
        // against the forearm it would leave at the shoulder, into the helmets of his own line.
        const AssignmentCommand* script = entity.Script();
        // Only the first command of the script counts, and the mask drops the other bits of its
        // opcode before the comparison. A player without a script is not throwing.
        const bool throwing = script != nullptr && (script[0].Opcode() & kAssignOpcodeMask) == kPassActionCommand;
        const bool left = entity.sideMarker == kLeftArm;
        const int32_t bone = throwing ? (left ? anim::kBoneLeftHold : anim::kBoneRightHold)
                                      : (left ? anim::kBoneLeftTuck : anim::kBoneRightTuck);
        EntityBonePosition(entity, bone, position, nullptr);
        return true;
    }
    core::Vec3T left{};
    core::Vec3T right{};
    EntityBonePosition(entity, anim::kBoneLeftHold, left, nullptr);
    EntityBonePosition(entity, anim::kBoneRightHold, right, nullptr);
    // The midpoint of the two hands: x values of 1.0 and 1.4 give 1.2.
    position = core::Vec3Scale(core::Vec3Add(left, right), 0.5f);
    return true;
}

}  // namespace

// Tries three places in turn: the figure's attachment bone, the player's own arm or hands, and a
// fixed point in front of the chest. The position is set on each path, the orientation only when
// asked for. In the last two cases the orientation is the holder's own, not that of a hand.
void EntityHeldItemPose(const FieldEntity& entity, core::Vec3T& position, core::QuatT* orientation)
{
    const int32_t bone = pending::FigureAttachmentBone(entity.figure);
    const std::optional<core::Mat4> boneMatrix =
        bone < 0 ? std::nullopt : pending::FigureBoneMatrix(entity.figure, bone);
    if (!boneMatrix && CarriedAtBones(entity, position)) {
        if (orientation != nullptr)
            *orientation = core::QuatNormalize(core::QuatFromMatrix(entity.world));
        return;
    }
    if (!boneMatrix) {
        // Without a posed figure (a match played with no window) the item is carried at the chest, a little in front
        // of the holder: the rules that measure from the ball to its holder must find it on him, not at midfield.
        position = {entity.position.x + core::AngleCos(entity.heading) * kCarryAhead,
                    entity.position.y + core::AngleSin(entity.heading) * kCarryAhead, entity.position.z + kCarryHeight};
        if (orientation != nullptr)
            *orientation = core::QuatNormalize(core::QuatFromMatrix(entity.world));
        return;
    }
    const core::Mat4 world = core::Mat4Mul(*boneMatrix, entity.world);
    position = core::Mat4Row(world, kRowPosition);
    // The matrix rows carry the entity's scale, so the quaternion taken from them is brought back
    // to unit length.
    if (orientation != nullptr)
        *orientation = core::QuatNormalize(core::QuatFromMatrix(world));
}

// The direction from a to b in field axes, where 0 points to +x; a's own heading plays no part.
// Swapping the two turns the result by half a circle.
core::Angle EntityAngleTo(const FieldEntity& a, const FieldEntity& b)
{
    return core::AngleAtan2(b.position.y - a.position.y, b.position.x - a.position.x);
}

// Assumes constant velocity, counted per frame, and ignores acceleration: 0.1 yards a frame over
// 30 frames moves the point 3 yards. A negative count looks back along the same line.
core::Vec2T EntityPredictPosition(const FieldEntity& entity, float frames)
{
    return {entity.position.x + entity.motion.velocity.x * frames,
            entity.position.y + entity.motion.velocity.y * frames};
}

void EntityHeaderCopy(FieldEntity& destination, const FieldEntity& source)
{
    // These three belong to the destination and are set aside because the assignment below
    // overwrites the whole header. Everything else becomes the source's, including its kind and
    // the offsets to its parts, so both records must be laid out alike.
    const std::array<IkRequest, kIkRequestSlots> requests = destination.ikRequests;
    const anim::IkChannels channels = destination.ikChannels;
    const uint16_t figure = destination.figure;
    destination = source;
    destination.ikRequests = requests;
    destination.ikChannels = channels;
    destination.figure = figure;
}

// Gives 0 for equal and 1 for different; the 1 says nothing about order. The quick single values
// come first, the longer lists after them.
uint32_t EntityHeaderCompare(const FieldEntity& a, const FieldEntity& b)
{
    if (a.Handle() != b.Handle() || a.figure != b.figure || a.controller != b.controller || a.posture != b.posture ||
        a.flags != b.flags || a.actionWord != b.actionWord)
        return 1;
    for (size_t i = 0; i < a.ikRequests.size(); ++i) {
        const IkRequest& x = a.ikRequests[i];
        const IkRequest& y = b.ikRequests[i];
        if (x.state != y.state || x.activeHalf != y.activeHalf || x.channel != y.channel || x.age != y.age ||
            x.startYaws != y.startYaws || x.spare != y.spare)
            return 1;
        for (size_t e = 0; e < x.entries.size(); ++e) {
            const IkTargetEntry& p = x.entries[e];
            const IkTargetEntry& q = y.entries[e];
            // The point is compared by its bits, so 0.0 and -0.0 count as different here, while
            // the channel targets below are compared as numbers.
            if (p.callback != q.callback || std::memcmp(&p.point, &q.point, sizeof(p.point)) != 0 ||
                p.parameters != q.parameters)
                return 1;
        }
    }
    const FieldSpans left = LookToActionWord(a);
    const FieldSpans right = LookToActionWord(b);
    for (size_t i = 0; i < left.size(); ++i) {
        if (std::memcmp(left[i].data(), right[i].data(), left[i].size()) != 0)
            return 1;
    }
    for (size_t i = 0; i < a.ikChannels.size(); ++i) {
        if (!SameChannelHead(a.ikChannels[i], b.ikChannels[i]) || !SameTarget(a.ikChannels[i], b.ikChannels[i]))
            return 1;
    }
    return 0;
}

// The running value goes in and comes out, so several entities can be chained into one checksum,
// and their order then matters. The figure, the requests and the channels take no part; these are
// the fields that EntityHeaderCopy leaves with the destination.
uint32_t EntityHeaderChecksum(const FieldEntity& entity, uint32_t running)
{
    const EntityHandle handle = entity.Handle();
    running = core::Crc32(BytesOf(handle), running);
    running = core::Crc32(BytesOf(entity.controller), running);
    running = core::Crc32(BytesOf(entity.posture), running);
    running = core::Crc32(BytesOf(entity.flags), running);
    running = ChecksumLookToActionWord(entity, running);
    running = core::Crc32(BytesOf(entity.links), running);
    return core::Crc32(BytesOf(entity.mood), running);
}

int32_t FigureClassOptionIndex(int32_t figureClass)
{
    constexpr std::array<int32_t, 8> kOptions = {1, 2, 3, 4, 5, 6, 0, 7};
    // Anything outside 0 to 7 gives 0, the same answer as class 6. Within the table, class 2 gives
    // 3 and class 7 stays 7.
    if (figureClass < 0 || figureClass >= static_cast<int32_t>(kOptions.size()))
        return 0;
    return kOptions[static_cast<size_t>(figureClass)];
}

}  // namespace match
