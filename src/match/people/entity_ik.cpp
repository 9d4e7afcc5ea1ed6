/*
 * Steers a person's head and arms toward targets by inverse kinematics, chooses whom he looks at,
 * and builds the capsules that stand for his body. The start functions write a target into the
 * spare half of a request and mark it active. EntityIkUpdate then re-evaluates each request,
 * stores its target in the person's local space and runs the channels while a request is in use.
 * Releasing is a separate state that lasts until the channel has blended out, and only then does
 * the request become idle. Both matrices of the person must match his position and heading
 * beforehand, since targets pass through them. The capsules share no state with the requests; they
 * are read from the pose, the play phase and the flags.
 */
#include "match/people/entity_ik.h"

#include "anim/layers.h"
#include "core/math/matrix.h"
#include "core/random/random_streams.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/people/field_player.h"
#include "match/people/figure_pose.h"
#include "match/people/players_block.h"
#include "match/world/people/anim_services.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <algorithm>
#include <cstdlib>

namespace match {
namespace {

// The point a new head look starts from, two units along local z. EntityBuildMatrix's turns make
// local z the direction the person faces, so this is straight ahead.
constexpr core::Vec3T kHeadPoint = {0.0f, 0.0f, 2.0f};
constexpr int32_t kLookHoldBase = 30;
constexpr int32_t kLookHoldRandom = 120;
constexpr uint32_t kLookStartFrames = 15;
constexpr int32_t kFullAge = 6;
// Cuts the candidate list after the players, so it relies on LookCandidates listing all 22 of them
// first.
constexpr uint8_t kPracticeLookCandidates = 22;
constexpr int32_t kPlayPhasePrePlay = 2;
constexpr int32_t kPlayPhaseBreak = 6;
constexpr int32_t kPlayPhaseGameEnd = 7;
constexpr float kUprightCapsuleHeight = 1.5f;
constexpr size_t kBodyCapsulesBase = 9;
// The first nine pairs make up the ordinary body and the last two are the extra capsules. The
// order is shared with the radii in BuildCapsules, so an entry moved here must be moved there too.
constexpr std::array<std::array<int32_t, 2>, kBodyCapsules> kPlayerBonePairs = {
    {{9, 13}, {21, 22}, {22, 24}, {15, 16}, {16, 18}, {5, 6}, {6, 7}, {1, 2}, {2, 3}, {17, 18}, {23, 24}}};
constexpr std::array<std::array<int32_t, 2>, kBodyCapsules> kRefereeBonePairs = {
    {{9, 13}, {21, 22}, {22, 24}, {15, 16}, {16, 18}, {5, 6}, {6, 7}, {1, 2}, {2, 3}, {18, 18}, {24, 24}}};
constexpr float kLowerLegStart = 1.75f;
/// Animations that, waiting on the lowest layer, call for a player's two extra capsules (bones 17-18 and 23-24, the
/// wrists to the hands): a clip just started on a higher layer counts at once, one blending out does not.
constexpr std::array<uint16_t, 10> kExtraCapsuleAnims = {37, 40, 43, 48, 67, 68, 95, 96, 164, 276};

std::array<EntityHandle, kLookCandidates> LookCandidates()
{
    std::array<EntityHandle, kLookCandidates> candidates{};
    size_t n = 0;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            candidates[n++] = EntityRef{EntityKind::Player, side, i}.Handle();
    }
    for (uint8_t i = 0; i < kRefereeCount; ++i)
        candidates[n++] = EntityRef{EntityKind::Referee, kRefereeTeam, i}.Handle();
    // The last two candidates are staff handles written out: kind 6, index 0, with team 0 in the
    // first and team 1 in the second (0x106 = 6 | 1 << 8). A roster that lacks them yields null,
    // which ChooseLookTarget skips.
    candidates[n++] = 0x00000006;
    candidates[n] = 0x00000106;
    return candidates;
}

IkRequest& RequestOf(FieldEntity& entity, IkRequestSlot slot)
{
    return entity.ikRequests[static_cast<size_t>(slot)];
}

core::Vec3T ToLocal(const FieldEntity& entity, const core::Vec3T& world)
{
    return core::Mat4TransformPoint(entity.inverseWorld, world);
}

/// Whether the target point lies within the cone about the entity's heading.
bool WithinCone(const FieldEntity& entity, const core::Vec3T& point, core::Angle cone)
{
    // Only x and y enter the direction, so a difference in height never puts a target outside the
    // cone.
    const core::Angle direction = core::AngleAtan2(point.y - entity.position.y, point.x - entity.position.x);
    return core::AngleDistance(direction, entity.heading) <= cone;
}

// Gives the target's world position, or false when there is none to be had, in which case the
// caller must not use the output.
bool EvaluateTarget(FieldEntity& entity, IkTargetEntry& entry, core::Vec3T& world)
{
    switch (entry.callback) {
    case IkTargetKind::EntityBone:
        return EntityBoneTarget(entity, world, entry.parameters);
    case IkTargetKind::FixedPoint:
        world = core::Mat4TransformPoint(entity.world, entry.point);
        return true;
    default:
        return false;
    }
}

}  // namespace

// Prepares a request and returns the entry just filled. Its parameters are zeroed, so a caller
// that asked for EntityBone must write the handle and bone into them; until then handle 0 resolves
// to nobody and the start point stands.
IkTargetEntry& IkRequestStart(uint8_t option, const core::Vec3T& start, IkRequest& request, anim::IkChannels& channels,
                              IkTargetKind callback, uint32_t frames, uint16_t channel)
{
    const uint32_t ticks = frames == 0 ? kHeadLookBlendFrames : frames;
    // The half in use is left untouched, so the old target is still there to blend away from. With
    // half 0 active, the new target goes into half 1, and the next one into half 0 again.
    const uint16_t inactive = request.activeHalf == 0 ? 1 : 0;
    IkTargetEntry& entry = request.entries[inactive];
    entry.callback = callback;
    entry.point = start;
    entry.parameters = {0, 0};
    request.activeHalf = inactive;
    request.channel = channel;
    if (channel < channels.size()) {
        // The remainder keeps the profile between 0 and 2 whatever the option: option 4 selects
        // profile 1.
        anim::IkChannelBind(channels, channel, &request, 0, static_cast<anim::IkProfile>(option % 3));
        anim::IkChannelSetTarget(channels, channel, &entry.point, ticks);
    }
    request.state = IkRequestState::Active;
    return entry;
}

std::array<int32_t, 2>& StartHeadLook(FieldEntity& entity, IkTargetKind callback, uint32_t frames, uint8_t option)
{
    IkRequest& request = RequestOf(entity, IkRequestSlot::Head);
    if (request.state == IkRequestState::Releasing)
        request.state = IkRequestState::Active;
    IkTargetEntry& entry = IkRequestStart(option, kHeadPoint, request, entity.ikChannels, callback, frames, 0);
    // The age belongs to the look, not to the request, so every new look counts from 0 again, even
    // when it replaces one still under way.
    request.age = 0;
    request.startYaws = {0, 0};
    return entry.parameters;
}

std::array<int32_t, 2>& StartArmReach(FieldEntity& entity, IkTargetKind callback, bool right, uint32_t frames,
                                      uint8_t option)
{
    // The shoulder's point: the figure has no skeleton yet, so the shoulder stands at the entity's own origin.
    core::Vec3T shoulder{};
    EntityBonePosition(entity, right ? 21 : 15, shoulder, nullptr);
    const core::Vec3T local = ToLocal(entity, shoulder);
    // The slot's number doubles as the channel's number, left arm 1 and right arm 2, which leaves
    // channel 0 to the head.
    const IkRequestSlot slot = right ? IkRequestSlot::RightArm : IkRequestSlot::LeftArm;
    IkTargetEntry& entry = IkRequestStart(option, local, RequestOf(entity, slot), entity.ikChannels, callback, frames,
                                          static_cast<uint16_t>(slot));
    return entry.parameters;
}

void HeadLookAtEntityBone(FieldEntity& entity, EntityHandle target, int32_t bone, uint32_t frames, uint8_t option)
{
    std::array<int32_t, 2>& parameters = StartHeadLook(entity, IkTargetKind::EntityBone, frames, option);
    parameters = {static_cast<int32_t>(target), bone};
}

void ArmReachToEntityBone(FieldEntity& entity, EntityHandle target, int32_t bone, bool right, uint32_t frames,
                          uint8_t option)
{
    std::array<int32_t, 2>& parameters = StartArmReach(entity, IkTargetKind::EntityBone, right, frames, option);
    parameters = {static_cast<int32_t>(target), bone};
}

// Resolves the handle anew on each call, so the target follows a moving person. When the handle
// names nobody, the point is left as it was.
bool EntityBoneTarget(const FieldEntity&, core::Vec3T& point, const std::array<int32_t, 2>& parameters)
{
    const FieldEntity* target = EntityFromHandle(static_cast<EntityHandle>(parameters[0]));
    if (target == nullptr)
        return false;
    EntityBonePosition(*target, parameters[1], point, nullptr);
    return true;
}

// Begins the release of an active request; in any other state it does nothing, so a second call
// cannot restart the blend. The half switched to has no callback, while the old target's entry
// stays unchanged during the blend out. The request turns idle later, in IkRequestUpdate.
void EntityIkRequestFlip(FieldEntity& entity, IkRequestSlot slot, uint32_t frames)
{
    IkRequest& request = RequestOf(entity, slot);
    if (request.state != IkRequestState::Active)
        return;
    request.activeHalf = request.activeHalf == 0 ? 1 : 0;
    request.entries[request.activeHalf].callback = IkTargetKind::None;
    request.state = IkRequestState::Releasing;
    if (request.channel < entity.ikChannels.size())
        anim::IkChannelRelease(entity.ikChannels, request.channel, frames);
}

void ReleaseHeadLook(FieldEntity& entity)
{
    // Only a look recorded in lookTarget is released here. One started through IkLookAt while no
    // look target is set keeps running.
    if (entity.lookTarget == kNoEntity)
        return;
    if (RequestOf(entity, IkRequestSlot::Head).state == IkRequestState::Active)
        EntityIkRequestFlip(entity, IkRequestSlot::Head, kAttentionReleaseFrames);
    entity.lookTarget = kNoEntity;
}

// Advances one request by a frame and tells whether it still needs its channel. A request that
// starts releasing in this call still counts as in use, so the blend out gets its updates.
bool IkRequestUpdate(FieldEntity& entity, IkRequestSlot slot)
{
    IkRequest& request = RequestOf(entity, slot);
    if (request.state == IkRequestState::Active) {
        IkTargetEntry& entry = request.entries[request.activeHalf];
        core::Vec3T world{};
        // If the target cannot be resolved, the request stays active and the entry keeps its last
        // local point.
        if (EvaluateTarget(entity, entry, world)) {
            const core::Vec3T local = ToLocal(entity, world);
            entry.point = local;
            // The quarter turn is taken off so that straight ahead, local +z, reads 0. Shifting up
            // and back down by 8 bits sign-extends the 24-bit angle: a target along local +x gives
            // 0 - 0x400000, which reads as -0x400000, a quarter turn to one side. Without this,
            // small negative angles would look like nearly a full turn and release the request at
            // once.
            const core::Angle angle = core::AngleAtan2(local.z, local.x) - kQuarterTurn;
            if (std::abs(static_cast<int32_t>(static_cast<int32_t>(static_cast<uint32_t>(angle) << 8) >> 8)) >
                kIkReleaseAngle)
                EntityIkRequestFlip(entity, slot, kIkReleaseFrames);
        }
    } else if (request.state == IkRequestState::Releasing) {
        if (request.channel >= entity.ikChannels.size() || !anim::IkChannelIsActive(entity.ikChannels, request.channel))
            request.state = IkRequestState::Idle;
    }
    return request.state != IkRequestState::Idle;
}

void EntityIkUpdate(FieldEntity& entity)
{
    bool inUse = false;
    // The update stands to the left of the or, so that it runs for every slot; the other way
    // round, an active head would keep the arms from being updated.
    for (const IkRequestSlot slot : {IkRequestSlot::Head, IkRequestSlot::LeftArm, IkRequestSlot::RightArm})
        inUse = IkRequestUpdate(entity, slot) || inUse;
    // The applied look turns follow the wanted ones here, after the script has asked for this frame's look, so the
    // rules of the next frame read where the head has got to.
    LookTurnUpdate(entity);
    if (inUse)
        anim::IkChannelsUpdate(entity.ikChannels);
    IkRequest& head = RequestOf(entity, IkRequestSlot::Head);
    if (head.state == IkRequestState::Active && head.age < kFullAge)
        ++head.age;
    // Tested after the updates, so a head look released in this very frame already clears the
    // figure's look rotations.
    if (head.state != IkRequestState::Active) {
        if (pending::SceneFigure* figure = pending::FigureAt(entity.figure))
            figure->lookRotations = {};
    }
}

// Picks the first candidate within the cone, going round the list from a random place, not the
// nearest one. With 29 candidates and a start of 27 the order is 27, 28, 0, 1 and so on. If nobody
// qualifies the present look is released; if there are no players it is left alone.
void ChooseLookTarget(FieldEntity& entity)
{
    if (!PlayersExist())
        return;
    const std::array<EntityHandle, kLookCandidates> candidates = LookCandidates();
    const int32_t n = pending::PracticeDrillActive() ? kPracticeLookCandidates : static_cast<int32_t>(kLookCandidates);
    const int32_t start = core::RandomInRange(core::RandomStream::Game, n);
    for (int32_t step = 0; step < n; ++step) {
        const EntityHandle handle = candidates[static_cast<size_t>((start + step) % n)];
        const FieldEntity* other = EntityFromHandle(handle);
        if (other == nullptr || other == &entity || !WithinCone(entity, other->position, kLookCone))
            continue;
        HeadLookAtEntityBone(entity, handle, kHeadBone, kLookStartFrames, 0);
        entity.lookTarget = handle;
        // The hold is 30 plus a random part, counted down by the match time step. This second draw
        // from the Game stream happens only when a target was found, so the number of draws
        // depends on the outcome.
        entity.lookTimer = kLookHoldBase + core::RandomInRange(core::RandomStream::Game, kLookHoldRandom);
        return;
    }
    ReleaseHeadLook(entity);
}

// Keeps the present target while its time lasts and it stays in the cone, otherwise chooses again.
// True means that the person ends up with no look target. A timer of exactly 0 still holds: with a
// step of 1, a timer of 1 lasts this frame and runs out on the next.
bool UpdateLookTarget(FieldEntity& entity)
{
    if (entity.lookTarget != kNoEntity) {
        entity.lookTimer -= static_cast<int32_t>(MatchTimeStep());
        const FieldEntity* target = EntityFromHandle(entity.lookTarget);
        if (entity.lookTimer >= 0 && target != nullptr && WithinCone(entity, target->position, kLookCone))
            return false;
    }
    ChooseLookTarget(entity);
    return entity.lookTarget == kNoEntity;
}

// Leaves lookTarget and lookTimer alone, so UpdateLookTarget does not count this look as its own
// and may replace it.
void IkLookAt(FieldEntity& entity, EntityHandle target, int32_t bone, uint32_t frames, uint8_t option)
{
    HeadLookAtEntityBone(entity, target, bone, frames, option);
}

void IkPointAt(FieldEntity& entity, EntityHandle target, int32_t bone, bool right, uint32_t frames, uint8_t option)
{
    ArmReachToEntityBone(entity, target, bone, right, frames, option);
}

// Drops requests and channels together and at once, with no blend out. The look target and its
// timer are not reset here.
void EntityIkClear(FieldEntity& entity)
{
    entity.ikRequests = {};
    anim::IkChannelsClear(entity.ikChannels);
}

namespace {

/// A bone's place on the field from the person's pose: EntityBonePosition's answer, the pose taken only once.
core::Vec3T BonePlace(const FieldEntity& entity, std::span<const core::Mat4> pose, int32_t bone)
{
    // A bone the pose does not hold falls back to the person's own position, so a person without a
    // pose gets capsules shrunk to points with a radius where he stands.
    const bool posed = bone >= 0 && static_cast<size_t>(bone) < pose.size();
    return posed ? core::Mat4MulPosition(entity.world, pose[static_cast<size_t>(bone)])
                 : core::Mat4Row(entity.world, core::kRowPosition);
}

/// A player cast in an actor scene is posed by the scene's clip, so his body is never the standing shortcut.
bool InActorScene(const FieldEntity& entity)
{
    const FieldPlayer* player = AsPlayer(&entity);
    return player != nullptr && PlayerInScene(*player);
}

void BuildCapsules(const FieldEntity& entity, BodyCapsules& capsules, bool player,
                   const std::array<std::array<int32_t, 2>, kBodyCapsules>& pairs)
{
    const int32_t phase = static_cast<int32_t>(CurrentPlayPhase());
    // In the quiet phases one standing capsule replaces the posed body. A player qualifies in
    // phases 2, 6 and 7 unless the user steers him or a scene poses him; an official only in phase
    // 2. In phase 6, then, an idle player gets one capsule and a referee nine.
    const bool upright = player
                             ? (phase == kPlayPhasePrePlay || phase == kPlayPhaseBreak || phase == kPlayPhaseGameEnd) &&
                                   (entity.flags & kEntityUserSteered) == 0 && !InActorScene(entity)
                             : phase == kPlayPhasePrePlay;
    // A part the body does not use stays a bare point where the person stands: left at the field's centre it would
    // touch whoever stood there, and it would widen the person's bounds across half the field.
    capsules.fill({entity.position, entity.position, 0.0f});
    if (upright) {
        capsules[0] = {
            entity.position, {entity.position.x, entity.position.y, entity.position.z + kUprightCapsuleHeight}, 0.2f};
        return;
    }
    size_t count = kBodyCapsulesBase;
    if (player) {
        // The cast only reaches the non-const accessor; the layers are just read.
        const anim::AnimLayers* layers = const_cast<FieldEntity&>(entity).Layers();
        const uint16_t pending = layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : kNoAnimation;
        for (const uint16_t id : kExtraCapsuleAnims)
            count = id == pending ? kBodyCapsules : count;
        // These two stance classes bring in the extra capsules whatever animation is pending.
        if (entity.previous.stanceClass == 11 || entity.previous.stanceClass == 12)
            count = kBodyCapsules;
    }
    constexpr std::array<float, kBodyCapsules> kRadii = {0.2f, 0.1f, 0.06f, 0.1f,  0.06f, 0.1f,
                                                         0.1f, 0.1f, 0.1f,  0.09f, 0.09f};
    // The pose is read once for all the bones, as EntityBonePosition would read it for each, and only as far as the
    // last bone the parts are hung from.
    uint32_t bones = 0;
    // Counts must exceed the highest index by one: both tables reach bone 24, so 25 matrices are
    // asked for.
    for (const std::array<int32_t, 2>& pair : pairs)
        bones = std::max({bones, static_cast<uint32_t>(pair[0]) + 1, static_cast<uint32_t>(pair[1]) + 1});
    const std::span<const core::Mat4> pose = EntityPoseBoneMatrices(entity, bones);
    for (size_t i = 0; i < count; ++i) {
        core::Vec3T a = BonePlace(entity, pose, pairs[i][0]);
        core::Vec3T b = BonePlace(entity, pose, pairs[i][1]);
        // The factor is above 1, so the start moves past the second bone: with the wrist at 0 and
        // the hand at 0.2 along a line, it lands at 0.35, and the capsule covers 0.2 to 0.35,
        // beyond the hand bone.
        if (player && i >= kBodyCapsulesBase)
            a = core::Vec3Add(a, core::Vec3Scale(core::Vec3Sub(b, a), kLowerLegStart));
        const float radius = i >= kBodyCapsulesBase && !player ? 0.0f : kRadii[i];
        capsules[i] = {a, b, radius};
    }
}

}  // namespace

void PlayerBodyCapsules(const FieldEntity& entity, BodyCapsules& capsules)
{
    BuildCapsules(entity, capsules, true, kPlayerBonePairs);
}

void RefereeBodyCapsules(const FieldEntity& entity, BodyCapsules& capsules)
{
    BuildCapsules(entity, capsules, false, kRefereeBonePairs);
}

}  // namespace match
