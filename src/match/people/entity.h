// The on-field people of a match: the 22 players, five referees, six members of the chain gang, two ball boys and the
// sideline staff characters. Every one of them begins with the same header, FieldEntity, so that the motion,
// animation, command and collision code treats them alike.
//
// A person is named by an EntityHandle: kind | team << 8 | index << 16, top byte zero, 0 for nobody. Handles are what
// records store to point at a person; they stay valid across a snapshot restore. The header lives in a state block
// (or, for staff characters, in the staff roster), so it is trivially copyable: the figure is an index into the
// scene's figure table, and the script and animation sets that the header points at lie in the person's own record
// and are reached through offsets from the header's first byte, which a copy of the whole record keeps valid.
#pragma once

#include "anim/ik_manager.h"
#include "anim/layers.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/math/matrix.h"
#include "core/math/quaternion.h"
#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/world/contact/collision.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace match {

/// What kind of person a handle names. Kind 2 names nobody and never resolves.
enum class EntityKind : uint8_t {
    None = 0,
    Player = 1,
    Unused = 2,
    Referee = 3,
    BallBoy = 4,
    ChainGang = 5,
    Staff = 6
};

/// The 32-bit form of a reference; kNoEntity names nobody.
using EntityHandle = uint32_t;
inline constexpr EntityHandle kNoEntity = 0;

/// Team bytes of the people who belong to no side.
inline constexpr uint8_t kRefereeTeam = 2;
inline constexpr uint8_t kBallBoyTeam = 3;
inline constexpr uint8_t kChainGangTeam = 4;

inline constexpr uint8_t kPlayersPerSide = 11;
inline constexpr uint8_t kFieldPlayerCount = 22;
inline constexpr uint8_t kRefereeCount = 5;
inline constexpr uint8_t kBallBoyCount = 2;
inline constexpr uint8_t kChainGangCount = 6;

/// A reference as its three bytes.
struct EntityRef {
    EntityKind kind = EntityKind::None;
    uint8_t team = 0;
    uint8_t index = 0;

    [[nodiscard]] constexpr EntityHandle Handle() const
    {
        return static_cast<uint32_t>(kind) | static_cast<uint32_t>(team) << 8 | static_cast<uint32_t>(index) << 16;
    }
    [[nodiscard]] static constexpr EntityRef FromHandle(EntityHandle handle)
    {
        return {static_cast<EntityKind>(handle & 0xFF), static_cast<uint8_t>(handle >> 8 & 0xFF),
                static_cast<uint8_t>(handle >> 16 & 0xFF)};
    }
    [[nodiscard]] constexpr bool Empty() const { return kind == EntityKind::None; }
};

/// Entity flag bits that the people's own code sets or tests; the motion and actor code own the others.
enum EntityFlag : uint32_t {
    kEntityAnimEvent = 0x1,       ///< an animation event arrived
    kEntityNoCollision = 0x10,    ///< collision handlers skip the entity; set at creation for players
    kEntityControlled = 0x400,    ///< players: a controller steers him. Chain gang and ball boys: update every frame
    kEntityStageFigure = 0x800,   ///< chain gang and ball boys: one-shot request of the figure refresh
    kEntityStageMotion = 0x1000,  ///< one-shot request of the motion stage
    kEntityStageLocomotion = 0x2000,   ///< one-shot request of the locomotion stage
    kEntityStageAnimation = 0x4000,    ///< one-shot request of the animation stage; players: the user steered him
    kEntityStagePlacement = 0x8000,    ///< one-shot request of the placement stage
    kEntityDirtTrigger = 0x200000,     ///< players: an animation event asks the dirt stage to dirty the uniform
    kEntityNoHandOver = 0x2000000,     ///< players: excluded from automatic controller hand-over
    kEntityUserOnDefence = 0x4000000,  ///< players: the controlling user plays defence
};
inline constexpr uint32_t kEntityAllStages = 0xF800;
/// Players: the user's input steered him this frame (the same bit as the animation-stage request of others).
inline constexpr uint32_t kEntityUserSteered = kEntityStageAnimation;

inline constexpr uint8_t kNoController = 255;
inline constexpr uint16_t kNoFigure = 0xFFFF;
inline constexpr uint16_t kNoAnimation = 0xFFFF;
/// Bit 15 of an animation id as a track or an event names it: the mirrored variant plays.
inline constexpr uint16_t kAnimMirroredBit = 0x8000;
inline constexpr float kDefaultEntityWeight = 170.0f;
inline constexpr core::Angle kQuarterTurn = 0x400000;
inline constexpr core::Angle kHalfTurn = 0x800000;

/// The target callbacks of an IK request, stored as their number so that a request survives a snapshot.
enum class IkTargetKind : uint8_t {
    None = 0,
    EntityBone = 1,  ///< the world position of a bone of the entity that parameter 0 names (bone in parameter 1)
    FixedPoint = 2,  ///< the entry's target point, which the caller keeps up to date
};
enum class IkRequestState : int32_t { Idle = 0, Active = 1, Releasing = 2 };
/// The IK requests of a person, in the order of their channels.
enum class IkRequestSlot : uint8_t { Head = 0, LeftArm = 1, RightArm = 2 };
inline constexpr size_t kIkRequestSlots = 3;

struct IkTargetEntry {
    IkTargetKind callback = IkTargetKind::None;
    core::Vec3T point{};  ///< in the entity's local space
    std::array<int32_t, 2> parameters{};
};

/// One double-buffered IK request: a new target fills the entry that is not active and makes it active, so the IK
/// channel blends from the old target to the new one. The effector is always the entity's own world matrix.
struct IkRequest {
    IkRequestState state = IkRequestState::Idle;
    uint16_t activeHalf = 0;
    uint16_t channel = 0;
    int32_t age = 0;  ///< head request: frames since the look started, counted up to 6
    std::array<int16_t, 2> startYaws{};
    std::array<std::byte, 24> spare{};
    std::array<IkTargetEntry, 2> entries{};
};

/// The motion updaters' per-entity state. Only the weight has a meaning fixed here (170 at creation, the player's
/// weight once loaded); the motion code names the rest.
struct MotionState {
    float rateLimit = 0;
    core::Vec3T velocity{};
    float acceleration = 0;
    core::Angle velocityDirection = 0;
    float frameStep = 0;  ///< reset to 0.01 at each frame's start
    std::array<float, 2> extra{};
    uint32_t word = 0;
    uint32_t word2 = 0;
    float extra2 = 0;
    /// The speed limit and the speed as the last position step found them, before it moved the person.
    float previousMaxSpeed = 0;
    float previousSpeed = 0;
    float weight = kDefaultEntityWeight;
    /// While set the updaters leave facing and direction to the animation; the locomotion clears it as it takes over.
    uint8_t animDriven = 0;
};

/// What the locomotion code carries out this frame.
struct MotionRequest {
    float speed = 0;  ///< 0 = stand
    core::Angle direction = 0;
    core::Angle facing = 0;
    uint8_t mode = 0;     ///< index into the locomotion handler table
    uint8_t settled = 0;  ///< 1 when the facing is reached
};
/// The request of the previous frame, with the motion code's stance class and two bytes of its own.
struct PreviousMotionRequest {
    float speed = 0;
    core::Angle direction = 0;
    core::Angle facing = 0;
    uint8_t mode = 0;
    uint8_t stanceClass = 0;
    std::array<uint8_t, 2> motionBytes{};
};

/// The two result bytes of the animation step, then working fields of the motion code.
struct ContactRecord {
    std::array<uint8_t, 2> result{};
    uint32_t word = 0;
    std::array<float, 2> pair{};
    uint32_t word2 = 0;
};

/// The kind of a person's interaction when he touched nobody this frame.
inline constexpr int32_t kNoInteraction = 11;

/// Where in the person's own record the parts lie that the header points at: byte offsets from the header's first
/// byte, 0 for a part the person does not have.
struct EntityPartOffsets {
    int32_t script = 0;
    int32_t layers = 0;
    int32_t trackList = 0;
    int32_t tracks = 0;
    int32_t secondLayers = 0;
    int32_t secondTrackList = 0;
    int32_t secondTracks = 0;
};

/// The header every on-field person begins with.
struct FieldEntity {
    EntityKind kind = EntityKind::None;
    uint8_t team = 0;
    uint8_t index = 0;
    uint8_t zero = 0;
    uint16_t figure = kNoFigure;  ///< the person's draw object in the scene's figure table
    uint8_t controller = kNoController;
    uint8_t posture = 1;
    uint32_t flags = 0;
    std::array<IkRequest, kIkRequestSlots> ikRequests{};
    EntityHandle lookTarget = kNoEntity;
    int32_t lookTimer = 0;  ///< frames before the look target is chosen again
    std::array<int32_t, 2> lookValues{};
    std::array<int32_t, 2> lookTurns{};
    std::array<int32_t, 2> lookRates{1, 1};
    uint8_t lookFlag = 0;
    CommandWorkArea work{};
    core::Vec3T position{};
    core::Vec3T previousPosition{};
    core::Angle heading = 0;
    float speed = 0;
    core::Angle movementDirection = 0;
    MotionState motion{};
    MotionRequest request{};
    PreviousMotionRequest previous{};
    ContactRecord contact{};
    uint32_t motionWord = 0;
    /// The person's interaction record: what the bodies' contacts of this frame booked on him. Its strongest
    /// opponent is the first person of the interaction (the tackler of a carrier), its last opponent the second,
    /// and the kind of its strongest contact is the interaction's kind (`CldRecordKind`).
    CldContactRecord contactRecord{};
    std::array<EntityHandle, 2> partners{};
    core::Mat4 world = vektal::kIdentity;
    core::Mat4 inverseWorld = vektal::kIdentity;
    float scale = 1.0f;
    float secondScale = 1.0f;
    uint8_t sideMarker = 0;
    uint8_t sideMarker2 = 0;
    uint16_t actionWord = 0xFFFF;
    EntityPartOffsets parts{};
    anim::IkChannels ikChannels{};
    /// The four link bytes that select an animation's variant (255 = any) before the animation is started.
    std::array<uint8_t, 4> links{0xFF, 0xFF, 0xFF, 0xFF};
    /// How the last play left the person (match::Mood of the feel table), which the animation choices read; 0 none.
    uint8_t mood = 0;

    /// The current animation: the id pending on the lowest body layer, whichever way it plays; kNoAnimation when
    /// none is pending. The rules compare it with plain ids, so a mirrored clip is still the clip it is.
    [[nodiscard]] uint16_t CurrentAnimId() const;
    /// Whether the strongest track of the current animation plays its mirrored variant.
    [[nodiscard]] bool CurrentAnimMirrored() const;

    [[nodiscard]] EntityHandle Handle() const { return EntityRef{kind, team, index}.Handle(); }
    [[nodiscard]] EntityRef Ref() const { return {kind, team, index}; }

    /// The person's command script (players 10 commands, the others 8); null when he has none.
    [[nodiscard]] AssignmentCommand* Script();
    [[nodiscard]] const AssignmentCommand* Script() const;
    [[nodiscard]] anim::AnimLayers* Layers();
    [[nodiscard]] anim::AnimTrackList* TrackList();
    /// The first animation set's tracks, as many as its track list counts.
    [[nodiscard]] anim::AnimTracks Tracks();
    [[nodiscard]] anim::AnimLayers* SecondLayers();
    [[nodiscard]] anim::AnimTrackList* SecondTrackList();
    [[nodiscard]] anim::AnimTracks SecondTracks();
};
static_assert(std::is_trivially_copyable_v<FieldEntity>);

/// The byte offset of a part of a person's record from his header, for EntityPartOffsets.
[[nodiscard]] int32_t EntityPartOffset(const FieldEntity& entity, const void* part);

/// Writes kind | team << 8 | index << 16 and returns it.
EntityHandle MakeEntityRef(EntityHandle& out, EntityKind kind, uint8_t team, uint8_t index);
/// Writes the entity's handle, or 0 for no entity.
EntityHandle EntityToHandle(const FieldEntity* entity, EntityHandle& out);
/// The person a reference names: players through PlayerRecordAt, officials by index (no range check: callers hold
/// only handles made from existing records), staff through the roster; null for kind 2, an unknown kind, a staff index
/// the roster lacks, or a block that does not exist.
[[nodiscard]] FieldEntity* EntityFromRef(EntityRef ref);
[[nodiscard]] FieldEntity* EntityFromHandle(EntityHandle handle);

/// Zeroes the header, both scales 1.0, no look target, side markers 0, action word 0xFFFF, look turns 0, rates 1.
void EntityInit(FieldEntity& entity);
/// Puts a person's look at rest: both wanted turns 0 at rate 1, the look flag clear. The applied turns are kept, so
/// the look update brings them back from where they are.
void EntityLookInit(FieldEntity& entity);
/// The current-animation words, which are the four link bytes, to none (any variant); returns the entity.
FieldEntity& EntityResetAnimation(FieldEntity& entity);
/// Stores the scale, and the figure's when the person has one.
void EntitySetScale(FieldEntity& entity, float scale);
/// Translate, turn about Z by heading + a quarter turn, turn about X by a quarter turn, scale.
void EntityBuildMatrix(core::Mat4& out, const core::Vec3T& position, core::Angle heading, float scale);
/// The inverse of EntityBuildMatrix, built in the opposite order.
void EntityBuildInverseMatrix(core::Mat4& out, const core::Vec3T& position, core::Angle heading, float scale);
/// Rebuilds both matrices from position, heading and scale.
void EntityUpdateMatrices(FieldEntity& entity);
/// Takes the figure's placement, turned through the field centre while the field is mirrored, then the matrices.
void EntitySyncFromFigure(FieldEntity& entity);
/// Hands scale, second scale, side marker, pose and look turns to the figure and refreshes it.
void EntityPushToFigure(FieldEntity& entity);
/// World position (and rotation) of a bone of the person's figure: the world matrix times the bone's matrix.
void EntityBonePosition(const FieldEntity& entity, int32_t bone, core::Vec3T& position, core::Mat4* rotation);
/// How high the person's body stands in his current animation: the height of his pelvis over his own feet, in yards.
/// With no pose known he reads as standing upright at the figures' pelvis height.
[[nodiscard]] float EntityStanceHeight(const FieldEntity& entity);
/// The same for a figure whose bone matrices are already in world space.
void FigureBonePosition(uint16_t figure, int32_t bone, core::Vec3T& position, core::Mat4* rotation);
/// World position and orientation of the item the figure holds; the origin and the identity when the figure has no
/// attachment bone.
void EntityHeldItemPose(const FieldEntity& entity, core::Vec3T& position, core::QuatT* orientation);
/// The 24-bit direction from a's position to b's.
[[nodiscard]] core::Angle EntityAngleTo(const FieldEntity& a, const FieldEntity& b);
/// Position plus velocity times the frames.
[[nodiscard]] core::Vec2T EntityPredictPosition(const FieldEntity& entity, float frames);

/// Copies the restorable parts of a header: handle, controller, posture, flags, the look target to the second
/// tracks, the current animation. IK requests and channels are left to the block's fix-up.
void EntityHeaderCopy(FieldEntity& destination, const FieldEntity& source);
/// Non-zero when the comparable parts differ.
[[nodiscard]] uint32_t EntityHeaderCompare(const FieldEntity& a, const FieldEntity& b);
/// The CRC-32 continued over the check-summed parts.
[[nodiscard]] uint32_t EntityHeaderChecksum(const FieldEntity& entity, uint32_t running);

/// The detail option of a class of drawn objects: 0->1 ... 5->6, 7->7, anything else 0.
[[nodiscard]] int32_t FigureClassOptionIndex(int32_t figureClass);

}  // namespace match
