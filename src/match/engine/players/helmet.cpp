/*
 * Flies one loose helmet from a player's head to the ground and keeps his own helmet hidden
 * meanwhile. KnockHelmetOff copies the owner's look to the prop, launches it from his head and
 * hides the worn one; HelmetTick then moves the prop, bounces it off ground and bodies, and ends
 * by placing it. RestoreHelmet undoes this for the next use. All of it shares a single module
 * state, so there is one owner and one prop at a time, and SetupHelmetProp must run before a
 * helmet can fly.
 */
#include "match/engine/players/helmet.h"

#include "anim/figure_skeleton.h"
#include "core/math/angle.h"
#include "core/math/quaternion.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/props.h"
#include "match/world/contact/collision.h"
#include "pending/match_kicks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr float kRestHeight = 0.15f;
constexpr float kStillSpeedSq = 0.010000001f;
constexpr float kBounceHeight = 0.2f;
constexpr float kGroundKeep = 0.35f;
constexpr float kGravity = 0.0067499997f;
// The speed above which HelmetTick skips movement for a tick; kRiseLimit below is the cap it then
// applies.
constexpr float kRisingLimit = 0.2f;
constexpr float kSideLimit = 0.05f;
constexpr float kFallLimit = -0.2f;
constexpr float kRiseLimit = 0.1f;
constexpr float kBodyRiseLimit = 0.025f;
constexpr float kBodyBounceMax = 0.1f;
constexpr float kLaunchRise = 0.15f;
constexpr float kHeadPush = 0.04f;
constexpr float kHelmetRadius = 0.15f;
constexpr int32_t kTicksBeforeBodies = 11;
constexpr core::Angle kSpinX = -23301;
constexpr core::Angle kSpinY = 46603;
constexpr core::Angle kSpinZ = -279620;
constexpr float kCameraRadius = 0.3f;

struct HelmetModule {
    int32_t prop = -1;  ///< the prop's number, -1 before the props are set up
    // Stays set after the helmet is restored, which HelmetMayComeOff relies on to refuse the same
    // player twice running.
    EntityHandle owner = kNoEntity;
    bool off = false;
    int32_t ticks = 0;
    std::array<uint32_t, 3> renderWords{};
};
HelmetModule helmet;

PropRecord* Prop()
{
    return helmet.prop >= 0 ? PropAt(helmet.prop) : nullptr;
}

FieldPlayer* Owner()
{
    return AsPlayer(EntityFromHandle(helmet.owner));
}

// Clears movement and rotation but leaves the position where it is.
void ResetMotion(PropRecord& prop)
{
    prop.velocity = {};
    prop.spin = core::QuatIdentity();
    prop.orientation = core::QuatIdentity();
    prop.prevOrientation = core::QuatIdentity();
}

void LimitVelocity(core::Vec3T& v, float rise)
{
    v.x = std::clamp(v.x, -kSideLimit, kSideLimit);
    v.y = std::clamp(v.y, -kSideLimit, kSideLimit);
    v.z = std::clamp(v.z, kFallLimit, rise);
}

// A vector of no length becomes straight up, which avoids a division by zero when the helmet's
// centre lies exactly on a capsule's axis.
core::Vec3T Normalised(core::Vec3T v)
{
    const float length = std::sqrt(core::Vec3LengthSq(v));
    return length > 0 ? core::Vec3Scale(v, 1.0f / length) : core::Vec3T{0, 0, 1};
}

/// The closest point of a capsule's axis to a point.
core::Vec3T ClosestOnAxis(const BodyCapsule& capsule, core::Vec3T point)
{
    const core::Vec3T axis = core::Vec3Sub(capsule.b, capsule.a);
    const float lengthSq = core::Vec3LengthSq(axis);
    float t = lengthSq > 0 ? core::Vec3Dot(core::Vec3Sub(point, capsule.a), axis) / lengthSq : 0.0f;
    // The clamp keeps the point between the capsule's two ends; a capsule of no length yields its
    // first end.
    t = std::clamp(t, 0.0f, 1.0f);
    return core::Vec3Add(capsule.a, core::Vec3Scale(axis, t));
}

/// The point of the helmet's path this tick (previous to current position) nearest to a capsule's axis.
core::Vec3T ClosestOnPath(const PropRecord& prop, const BodyCapsule& capsule)
{
    // Closest points of two segments: sample the path at its ends and where it passes the axis most closely.
    const core::Vec3T d1 = core::Vec3Sub(prop.position, prop.prevPosition);
    const core::Vec3T d2 = core::Vec3Sub(capsule.b, capsule.a);
    const core::Vec3T r = core::Vec3Sub(prop.prevPosition, capsule.a);
    const float a = core::Vec3Dot(d1, d1);
    const float e = core::Vec3Dot(d2, d2);
    const float f = core::Vec3Dot(d2, r);
    // A helmet that has not moved has no path, and the divisions by a below would fail.
    if (a <= 0)
        return prop.position;
    const float c = core::Vec3Dot(d1, r);
    const float b = core::Vec3Dot(d1, d2);
    const float denominator = a * e - b * b;
    // The nearest point of two endless lines, held to the path. Parallel lines have no single
    // answer, so the path's start is taken.
    float s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    if (e > 0) {
        // When the matching point on the axis falls beyond an end of the capsule, that end becomes
        // the target and the path point is computed anew for it: the first end for t below 0, the
        // second for t above 1.
        const float t = (b * s + f) / e;
        if (t < 0)
            s = std::clamp(-c / a, 0.0f, 1.0f);
        else if (t > 1)
            s = std::clamp((b - c) / a, 0.0f, 1.0f);
    } else {
        s = std::clamp(-c / a, 0.0f, 1.0f);
    }
    return core::Vec3Add(prop.prevPosition, core::Vec3Scale(d1, s));
}

bool WithinCapsule(const BodyCapsule& capsule, core::Vec3T point)
{
    // Adding the helmet's radius lets the helmet be treated as a point.
    const float reach = capsule.radius + kHelmetRadius;
    return core::Vec3LengthSq(core::Vec3Sub(point, ClosestOnAxis(capsule, point))) < reach * reach;
}

/// The helmet against one body part: its path this tick is tested against the part, and on a hit it is pushed out
/// along the part's normal, bounced and slowed.
void HitBodyPart(PropRecord& prop, const BodyCapsule& capsule, uint8_t part)
{
    // Testing the path and not just the end position catches a helmet that passes through a thin
    // limb within one tick.
    if (!WithinCapsule(capsule, ClosestOnPath(prop, capsule)))
        return;
    // Taken before the position may be set back below, so the direction comes from where the
    // helmet ended up.
    const core::Vec3T out = core::Vec3Sub(prop.position, ClosestOnAxis(capsule, prop.position));
    const float blend = HelmetPartBlend(part);
    const core::Vec3T down{0, 0, -1};
    const core::Vec3T normal =
        Normalised(core::Vec3Add(core::Vec3Scale(Normalised(out), 1 - blend), core::Vec3Scale(down, blend)));
    // A helmet that ended the tick inside the part goes back to where it was.
    if (WithinCapsule(capsule, prop.position))
        prop.position = prop.prevPosition;
    // The bounce off the part is the surface response every loose object gets from a body, with the part's
    // restitution.
    CldBody body;
    body.velocity = prop.velocity;
    CldBounceSurface(body, normal, BodyPartRestitution(part));
    core::Vec3T v = body.newVelocity;
    const float speed = std::sqrt(core::Vec3LengthSq(v));
    if (speed > kBodyBounceMax)
        v = core::Vec3Scale(v, kBodyBounceMax / speed);
    // The normal has length 1 while the bounce is at most 0.1, so the normal decides the result
    // and the limits set its size. With part 2 hit from the side the normal is (0.71, 0, -0.71),
    // and the helmet leaves at 0.05 sideways and 0.2 downwards whatever bounce was left.
    v = core::Vec3Add(v, normal);
    LimitVelocity(v, kBodyRiseLimit);
    prop.velocity = v;
}

/// Every player's body is met, its owner's too: a helmet can land on the man who lost it.
void HitBodies(PropRecord& prop)
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            BodyCapsules capsules{};
            PlayerBodyCapsules(*player, capsules);
            // Counts down to part 0 with an unsigned index. Each hit changes the position and
            // velocity that the next part is tested with, so the order affects the outcome.
            for (size_t part = capsules.size(); part-- > 0;)
                HitBodyPart(prop, capsules[part], static_cast<uint8_t>(part));
        }
}

}  // namespace

// The part number is the capsule's index in the player's body capsules, as for HelmetPartBlend;
// both must follow if that order changes.
float BodyPartRestitution(uint8_t part)
{
    switch (part) {
    case 0:
        return 0.12f;
    case 2:
    case 4:
    case 9:
    case 10:
        return 0.05f;
    case 5:
    case 7:
        return 0.09f;
    default:
        return 0.08f;
    }
}

// The share of straight down mixed into the push direction: 0 would push directly away from the
// part, 0.5 weighs both equally.
float HelmetPartBlend(uint8_t part)
{
    if (part == 0)
        return 0.2f;
    if (part == 2 || part == 4 || part >= 9)
        return 0.5f;
    if (part == 6 || part == 8)
        return 0.35f;
    return 0.25f;
}

// Starts from a blank state, so the former owner and any helmet that was off are forgotten.
void SetupHelmetProp(PropRecord& prop)
{
    helmet = HelmetModule{};
    helmet.prop = PropIndexOf(&prop);
    ResetMotion(prop);
    pending::HelmetPropLookReset(prop);
}

// With the prop number back at -1, Prop() gives null, and knocking off and ticking do nothing.
void ReleaseHelmetProp()
{
    helmet = HelmetModule{};
}

bool HelmetMayComeOff(const FieldPlayer& player)
{
    return Prop() != nullptr && !helmet.off && helmet.owner != player.Handle();
}

void KnockHelmetOff(FieldPlayer& player, const FieldPlayer& hitter)
{
    PropRecord* prop = Prop();
    // A second hit on the man whose helmet is already off must not launch it again from his head.
    if (prop == nullptr || (helmet.off && helmet.owner == player.Handle()))
        return;
    // Comes first because it records the owner, whom HideHelmetOnPlayer needs at the end.
    CopyHelmetLook(player);
    core::Vec3T neck{};
    core::Vec3T head{};
    core::Mat4 rotation{};
    EntityBonePosition(player, anim::kBoneNeck, neck, nullptr);
    EntityBonePosition(player, anim::kBoneHead, head, &rotation);
    // A small push along the line from head to neck. For an upright head it takes 0.04 off the
    // launch rise of 0.15, leaving 0.11.
    const core::Vec3T push = core::Vec3Scale(Normalised(core::Vec3Sub(neck, head)), kHeadPush);
    const core::SinCos along = core::AngleSinCos(hitter.movementDirection);
    const core::Vec3T velocity{hitter.speed * along.cos + push.x, hitter.speed * along.sin + push.y,
                               kLaunchRise + push.z};
    prop->position = head;
    // Equal positions give the first tick no path, so nothing is swept from wherever the prop was
    // before.
    prop->prevPosition = head;
    prop->orientation = core::QuatFromMatrix(rotation);
    prop->prevOrientation = prop->orientation;
    PropSetMode(prop, static_cast<int32_t>(PropMode::InFlight));
    prop->velocity = velocity;
    prop->spin = core::QuatNormalize(core::QuatFromEuler(kSpinZ, kSpinY, kSpinX));
    helmet.ticks = 0;
    HideHelmetOnPlayer();
}

HelmetStripes SetHelmetStripes(int32_t pattern, HelmetStripeMode mode, int32_t number)
{
    struct PatternOffsets {
        int32_t pattern;
        int32_t first;
        int32_t second;
    };
    constexpr int32_t kNarrowScale = 4608;
    constexpr int32_t kWideScale = 6144;
    constexpr std::array<PatternOffsets, 4> kOffsets = {
        {{3, -1024, 1024}, {4, -256, -1024}, {5, 3072, -4095}, {6, 1024, -1024}}};
    constexpr int32_t kLastNarrowPattern = 6;
    constexpr int32_t kOneDigitShift = 6;
    constexpr int32_t kOneDigitNumbers = 10;
    // Patterns 1, 2 and those above 6 use the wide scale without offsets; 3 to 6 use the narrow
    // scale and a row of the table. Pattern 0 is narrow without offsets.
    const bool wide = pattern == 1 || pattern == 2 || pattern > kLastNarrowPattern;
    const int32_t scale = wide ? kWideScale : kNarrowScale;
    HelmetStripes stripes{{{{scale, 0}, {scale, 0}}}, pattern};
    for (const PatternOffsets& row : kOffsets) {
        if (row.pattern == pattern) {
            stripes.layers[0].offset = row.first;
            stripes.layers[1].offset = row.second;
        }
    }
    // Must follow the table loop, since it replaces whatever offset the second layer was given.
    if (mode == HelmetStripeMode::PlainSecond)
        stripes.layers[1] = {kNarrowScale, 0};
    // Numbers below 10 select a second set of options: pattern 4 with number 7 gives option 10,
    // with number 12 it stays 4.
    if (number < kOneDigitNumbers && pattern != 0)
        stripes.patternOption += kOneDigitShift;
    return stripes;
}

void CopyHelmetLook(FieldPlayer& player)
{
    // The owner is recorded even when there is no prop to dress.
    helmet.owner = player.Handle();
    if (PropRecord* prop = Prop()) {
        const HelmetStripes stripes = SetHelmetStripes(pending::PlayerHelmetStripePattern(player),
                                                       HelmetStripeMode::Pattern, player.jerseyNumber);
        pending::HelmetPropTakeLook(*prop, player, stripes);
    }
}

void HideHelmetOnPlayer()
{
    helmet.off = true;
    if (FieldPlayer* owner = Owner())
        pending::PlayerHelmetShown(*owner, false);
}

void RestoreHelmet()
{
    // Repeated calls are harmless. The owner is kept, so he can still be shown his helmet again
    // below.
    if (!helmet.off)
        return;
    PropRecord* prop = Prop();
    if (prop != nullptr) {
        PropSetMode(prop, static_cast<int32_t>(PropMode::Free));
        ResetMotion(*prop);
    }
    helmet.off = false;
    helmet.ticks = 0;
    if (FieldPlayer* owner = Owner())
        pending::PlayerHelmetShown(*owner, true);
}

// Applies the stored state to the models again in either case; without an owner there is no player
// to change.
void ReapplyHelmetState()
{
    pending::HelmetRenderWordsRestore(helmet.renderWords);
    if (Owner() == nullptr)
        return;
    if (helmet.off) {
        HideHelmetOnPlayer();
    } else {
        helmet.off = true;  // a full restore puts the prop and the player's own helmet back
        RestoreHelmet();
    }
}

void SaveHelmetRenderWords()
{
    pending::HelmetRenderWordsSave(helmet.renderWords);
}

void HelmetTick()
{
    PropRecord* prop = Prop();
    if (prop == nullptr || prop->mode != static_cast<int32_t>(PropMode::InFlight))
        return;
    // At rest means slower than 0.1 and no higher than 0.15. The change to Placed makes later
    // ticks return early.
    if (core::Vec3LengthSq(prop->velocity) < kStillSpeedSq && prop->position.z <= kRestHeight) {
        prop->velocity = {};
        prop->spin = core::QuatIdentity();
        prop->prevPosition.z = kRestHeight;
        prop->mode = static_cast<int32_t>(PropMode::Placed);
        return;
    }
    if (prop->position.z < kRestHeight) {
        // Lifted above the rest height so that the next tick does not count as another ground
        // contact. A fall of 0.08 comes back as a rise of 0.028, and sideways speed drops to 35
        // percent.
        prop->position.z = kBounceHeight;
        prop->velocity.x *= kGroundKeep;
        prop->velocity.y *= kGroundKeep;
        prop->velocity.z = -prop->velocity.z * kGroundKeep;
    }
    // The helmet starts inside its owner's head, so bodies are ignored for the first 11 ticks and
    // tested from the twelfth.
    if (helmet.ticks < kTicksBeforeBodies)
        ++helmet.ticks;
    else
        HitBodies(*prop);
    if (prop->velocity.z <= kRisingLimit) {
        // Gravity is applied before the move, so the new speed already counts this tick.
        prop->velocity.z -= kGravity;
        prop->position = core::Vec3Add(prop->position, prop->velocity);
        prop->orientation = core::QuatNormalize(core::QuatMul(prop->orientation, prop->spin));
    }
    // Limiting after the move lets the launch speed act in full for one tick. It also frees a
    // helmet that was rising too fast above: its speed falls to 0.1, and it moves on the next
    // tick.
    LimitVelocity(prop->velocity, kRiseLimit);
}

bool HelmetIsOff()
{
    return helmet.off;
}

int32_t HelmetOwnerSide()
{
    const FieldPlayer* owner = Owner();
    return owner != nullptr ? owner->team : 0;
}

// Falls back to the first player of side 0 so that a caller usually has a model; the result can
// still be null.
FieldPlayer* HelmetOwnerModel()
{
    FieldPlayer* owner = Owner();
    return owner != nullptr ? owner : PlayerRecordAt(0, 0);
}

PropRecord* HelmetProp()
{
    return Prop();
}

void HelmetCameraTarget(HelmetCameraBounds& target)
{
    const PropRecord* prop = Prop();
    if (prop == nullptr)
        return;
    // On a mirrored field both ground axes change sign while the height stays. Without a prop the
    // target is left untouched.
    const float flip = ScrimFieldMirrored() ? -1.0f : 1.0f;
    target.position = {prop->position.x * flip, prop->position.y * flip, prop->position.z};
    target.zLow = prop->position.z - 1.0f;
    target.zHigh = prop->prevPosition.z + 1.0f;
    target.radius = kCameraRadius;
}

}  // namespace match
