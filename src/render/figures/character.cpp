/*
 * Keeps the state of an animated person: its placement, its bone points, its blink and its face.
 * Bone lookups give nothing until CharacterInit has made matrices from a skeleton. One timer
 * serves both the gap between blinks and the blink itself: CharacterFrame counts it down, and
 * CharacterBlinkScale, which CharacterFaceState also calls as its last step, turns it into the lid
 * bone's scale. The hooks are shared by all characters.
 */
#include "render/figures/character.h"

#include "core/math/matrix_stack.h"
#include "core/random/random_streams.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// A full turn is 0x1000000, so masking with 0xFFFFFF wraps an angle into one turn.
constexpr core::Angle kQuarterTurn = 0x400000;
constexpr core::Angle kHalfTurn = 0x800000;
constexpr core::Angle kAngleMask = 0xFFFFFF;

constexpr size_t kCharacterStack = 1;
constexpr uint32_t kMatricesPerBone = 2;

/// The blink's scale of the lid bone through its seven steps, counted down from 6.
constexpr std::array<float, 7> kBlinkScales = {0.75f, 0.9f, 0.95f, 1.0f, 0.95f, 0.9f, 0.75f};
constexpr int16_t kBlinkLast = 6;
constexpr int16_t kBlinkHoldBelow = 9;
constexpr int16_t kBlinkHold = 8;
constexpr int16_t kBlinkGapShortest = 30;
constexpr int32_t kBlinkGapSpread = 480;

// Eye angles to degrees, and the turns at which an eye's look reaches the edge of its texture.
constexpr float kEyeDegreesPerUnit = 256.0f * 0.0054931640625f;
constexpr float kYawEdge = 45.619f;
constexpr float kYawOffset = 0.2f;
constexpr float kPitchEdge = 47.028f;
constexpr float kPitchOffset = 0.1f;
constexpr uint32_t kEyeLookBit = 0x80;

constexpr uint8_t kExpressionWithMore = 2;

struct CharacterState {
    CharacterHooks hooks;
};
CharacterState& State()
{
    static CharacterState state;
    return state;
}

PoseHeader MakePoseHeader(const anim::Skeleton& skeleton)
{
    PoseHeader header;
    // The slot count is one more than the entries in restPositions, so it must not be used as the
    // bound for indexing them.
    header.boneSlots = static_cast<uint32_t>(skeleton.bones.size()) + 1;
    header.restPositions.reserve(skeleton.bones.size());
    for (const anim::SkeletonBone& bone : skeleton.bones) {
        // The cast cuts toward zero: 1.53 becomes 24 (from 24.48) and -0.05 becomes 0. An offset
        // must lie from -2048 to just under 2048 to fit 16 bits.
        const auto sixteenths = [](float x) { return static_cast<int16_t>(x * kRestPositionScale); };
        header.restPositions.push_back(
            {sixteenths(bone.offset.x), sixteenths(bone.offset.y), sixteenths(bone.offset.z)});
    }
    return header;
}

void AttachmentInit(CharacterAttachment& attachment, const anim::Skeleton* skeleton)
{
    attachment = CharacterAttachment{};
    if (skeleton == nullptr)
        return;
    attachment.enabled = true;
    attachment.skeleton = skeleton;
    attachment.boneCount = static_cast<uint32_t>(skeleton->bones.size());
    attachment.pose = MakePoseHeader(*skeleton);
}

uint32_t BoneCount(const Character& character)
{
    // Counted from the matrices, not the skeleton, so it is 0 after CharacterFree although the
    // skeleton pointer is still set.
    return static_cast<uint32_t>(character.boneMatrices.size() / kMatricesPerBone);
}

core::Mat4 RotationOnly(core::Mat4 m)
{
    core::Mat4SetRow(m, core::kRowPosition, {0, 0, 0});
    return m;
}

}  // namespace

void CharacterSetHooks(const CharacterHooks& hooks)
{
    State().hooks = hooks;
}

void CharacterInit(Character& character, const anim::Skeleton* skeleton, const anim::Skeleton* firstAttachment,
                   const anim::Skeleton* secondAttachment)
{
    character.scale = {1.0f, 1.0f};
    character.scaleExtra = 0;
    character.flags |= kCharacterShown;
    // Without a skeleton, any earlier skeleton, matrices and pose stay as they were; scale, shown
    // flag and attachments are set regardless.
    if (skeleton != nullptr) {
        character.skeleton = skeleton;
        character.boneMatrices.assign(skeleton->bones.size() * kMatricesPerBone, core::Mat4Identity());
        character.pose = MakePoseHeader(*skeleton);
    }
    AttachmentInit(character.attachments[0], firstAttachment);
    AttachmentInit(character.attachments[1], secondAttachment);
    // The flag is only cleared here. With a second attachment given it keeps the value the caller
    // left in it.
    if (secondAttachment == nullptr)
        character.flags &= ~kCharacterSecondAttachment;
}

void CharacterFree(Character& character)
{
    character.boneMatrices = {};
    character.pose = PoseHeader{};
    for (CharacterAttachment& attachment : character.attachments)
        attachment = CharacterAttachment{};
}

void CharacterWorldMatrix(Character& character)
{
    core::MatStackPushIdentity();
    core::MatStackTranslate(character.position);
    core::MatStackRotZ(character.heading + kQuarterTurn);
    core::MatStackRotX(kQuarterTurn);
    // The carried offset and turn come last, on top of the finished placement, so position and
    // heading keep their own values.
    if ((character.flags & kCharacterCarried) != 0) {
        core::MatStackTranslate(character.carriedOffset);
        core::MatStackRotY(character.carriedAngle);
    }
    core::MatStackStore(character.world);
    core::MatStackPop();
}

void FigureSetPlacement(Character& character, core::Vec3T position, core::Angle heading)
{
    const auto mirrored = State().hooks.fieldMirrored;
    if (mirrored != nullptr && mirrored()) {
        // Mirroring is a half turn about the field's origin: x and y change sign and height stays.
        // A heading of 0x200000 becomes 0xA00000, the mask wrapping the negative difference.
        character.position = {-position.x, -position.y, position.z};
        character.heading = (heading - kHalfTurn) & kAngleMask;
    } else {
        character.position = position;
        character.heading = heading;
    }
    CharacterWorldMatrix(character);
}

std::optional<BonePoint> CharacterBoneMatrixPoint(const Character& character, uint32_t bone)
{
    if (bone >= BoneCount(character))
        return std::nullopt;
    // Indexed by the bone itself, not by twice the bone: the first half of the array holds one
    // matrix for each bone.
    const core::Mat4& m = character.boneMatrices[bone];
    // Only the point is scaled, and by the first scale alone; the orientation keeps the bone's own
    // rows.
    return BonePoint{core::Vec3Scale(core::Mat4Row(m, core::kRowPosition), character.scale[0]), RotationOnly(m)};
}

std::optional<BonePoint> CharacterBoneWorldPoint(const Character& character, uint32_t bone)
{
    std::optional<BonePoint> local = CharacterBoneMatrixPoint(character, bone);
    if (!local)
        return std::nullopt;
    // The world matrix loses its position before the product, so the orientation carries turns and
    // no offset; the point has already taken the full transform.
    return BonePoint{core::Mat4TransformPoint(character.world, local->point),
                     core::Mat4Mul(RotationOnly(character.world), local->orientation)};
}

BonePoint CharacterAttachPoint(const Character& character, const AttachSite& site)
{
    if (site.bone < 0)
        return {};
    const std::optional<BonePoint> bone = CharacterBoneMatrixPoint(character, static_cast<uint32_t>(site.bone));
    if (!bone)
        return {};
    core::Mat4 m = bone->orientation;
    // Puts the scaled point back into the matrix. The site's offset is applied after this, so the
    // character's scale does not stretch it. The result is still in the character's own space, not
    // the world.
    core::Mat4SetRow(m, core::kRowPosition, bone->point);
    core::MatStackPush();
    core::MatStackLoad(m);
    core::MatStackTranslate(site.offset);
    // The angles are stored as x, y, z but handed over as z, y, x, the order this call takes.
    core::MatStackRotZYX(site.angles[2], site.angles[1], site.angles[0]);
    core::Mat4 placed{};
    core::MatStackStore(placed);
    core::MatStackPop();
    return {core::Mat4Row(placed, core::kRowPosition), RotationOnly(placed)};
}

void CharacterResetPoseFlag(Character& character)
{
    character.flags &= ~kCharacterPosePending;
}

void CharacterFrame(Character& character)
{
    // This stack stays selected on return. It is reset before the matrix hook runs, so the hook
    // starts from a fresh stack.
    core::MatStackSelect(kCharacterStack);
    core::MatStackReset();
    const CharacterHooks& hooks = State().hooks;
    if (character.blinkBone != 0) {
        const int32_t ticks = hooks.frameTicks != nullptr ? hooks.frameTicks() : 1;
        character.blinkTimer = static_cast<int16_t>(character.blinkTimer - ticks);
        // Zero is still a step of the blink, so a new gap starts only below it. The draw of 0 to
        // 479 puts the timer at 30 to 509, and the blink shows once it is down to 6.
        if (character.blinkTimer < 0) {
            const int32_t gap = core::RandomInRange(core::RandomStream::Scene, kBlinkGapSpread);
            character.blinkTimer = static_cast<int16_t>(kBlinkGapShortest + gap);
        }
    }
    if (hooks.frameMatrices != nullptr)
        hooks.frameMatrices(character);
}

void CharacterBlinkDelay(Character& character)
{
    // A timer below 9 is put at 8, so a one-tick frame takes it to 7, still short of the blink,
    // and the next call lifts it again. A blink already running is cut off too. From 9 up, adding
    // the frame's ticks cancels what CharacterFrame took away.
    if (character.blinkTimer < kBlinkHoldBelow) {
        character.blinkTimer = kBlinkHold;
        return;
    }
    const auto ticks = State().hooks.frameTicks;
    character.blinkTimer = static_cast<int16_t>(character.blinkTimer + (ticks != nullptr ? ticks() : 1));
}

void CharacterBlinkNow(Character& character)
{
    // Skips the rest of the gap. One-tick frames then walk the table down from its last entry to
    // its first.
    character.blinkTimer = kBlinkLast;
}

void CharacterBlinkScale(Character& character)
{
    if ((character.flags & kCharacterNoBlink) != 0 || character.blinkBone == 0)
        return;
    // The scales are a view of storage held elsewhere, whose length may differ from the bone
    // count, so the bone must fit both.
    if (character.blinkBone >= BoneCount(character) || character.blinkBone >= character.boneScales.size())
        return;
    const int16_t t = character.blinkTimer;
    // A timer of 3 writes the peak of 1.0; during the gap, say at 200, it writes 0.
    character.boneScales[character.blinkBone] = t >= 0 && t <= kBlinkLast ? kBlinkScales[static_cast<size_t>(t)] : 0.0f;
}

void CharacterFaceState(Character& character, const FaceExpression& expression)
{
    character.face.selector = expression.selector;
    // The selector is taken in any case, but without morph weights or sources the earlier face
    // values stay in place.
    if (character.morphWeights && !expression.sources.empty()) {
        anim::MorphWeightsMix(*character.morphWeights, expression.sources);
        character.face.values = expression.values;
        // Kinds 0 and 1 leave the previous moreValues untouched.
        if (expression.kind >= kExpressionWithMore)
            character.face.moreValues = expression.moreValues;
    }
    CharacterBlinkScale(character);
}

float LinearMapClamped(float x, float high, float atHigh, float low, float atLow)
{
    if (x > high)
        return atHigh;
    if (x < low)
        return atLow;
    // With equal ends, an x to either side has already returned, so this catches x at the shared
    // value, where the division would be 0 by 0.
    if (high == low)
        return 0.0f;
    // Weighted from both ends, so that a line symmetric about 0 gives exactly 0 there.
    return ((x - low) * atHigh + (high - x) * atLow) / (high - low);
}

EyeLook EyeLookOffsets(const std::array<EyeAngles, 2>& eyes)
{
    EyeLook look;
    for (size_t eye = 0; eye < eyes.size(); ++eye) {
        // A unit is 1.40625 degrees. A yaw of 32 is 45 degrees, just inside the edge, and gives
        // about -0.197; 33 is past it and holds at -0.2. A positive turn gives a negative offset.
        const float yaw = static_cast<float>(eyes[eye].yaw) * kEyeDegreesPerUnit;
        const float pitch = static_cast<float>(eyes[eye].pitch) * kEyeDegreesPerUnit;
        look.u[eye] = LinearMapClamped(yaw, kYawEdge, -kYawOffset, -kYawEdge, kYawOffset);
        look.v[eye] = LinearMapClamped(pitch, kPitchEdge, -kPitchOffset, -kPitchEdge, kPitchOffset);
    }
    return look;
}

EyeLook EyeLookOffsetsOf(uint32_t objectFlags, const std::array<EyeAngles, 2>& eyes)
{
    return (objectFlags & kEyeLookBit) != 0 ? EyeLookOffsets(eyes) : EyeLook{};
}

}  // namespace render
