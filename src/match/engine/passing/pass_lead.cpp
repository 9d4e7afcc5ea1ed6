/*
 * Holds one pass lead record and uses it to shift the catch point and choose the height at which
 * the ball arrives. The record must be created first; until then setters do nothing and queries
 * give neutral values. A receiver is set next, then the stick or the push away from defenders
 * stores an amount and an angle. The offset and the height both read that pair, and both add noise
 * that shrinks as the passer's accuracy rises.
 */
#include "match/engine/passing/pass_lead.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace match {
namespace {

constexpr int32_t kQuarter = static_cast<int32_t>(core::kQuarterTurn);
constexpr int32_t kHalf = static_cast<int32_t>(core::kHalfTurn);
constexpr float kInitialHeight = 1.3f;
constexpr uint32_t kLobPass = 16;
constexpr uint32_t kBulletPass = 17;
constexpr int32_t kLeadScaleSetting = 8;
constexpr float kFullReachDistance = 60.0f;
constexpr float kFullReach = 4.25f;
constexpr float kHeightDropDistance = 15.0f;
constexpr float kAvoidanceMargin = 5.0f;
/// The stick's x and y at the start of the control-input record; the pad's direction bits (up, down, left, right)
/// in byte 96, which the passing input reads the same way.
constexpr size_t kStickX = 0;
constexpr size_t kStickY = 4;
constexpr size_t kPadDirections = 96;

std::unique_ptr<PassLead> lead;

PassLead Initial()
{
    // The values follow the field order of PassLead, so moving a field there means changing this
    // list too. A lead amount of zero means no lead.
    return {0, kQuarter, kQuarter, 0.0f, 1, 0, {0, 0}, kInitialHeight, kNoPassKind};
}

const FieldPlayer* Receiver()
{
    return lead != nullptr ? AsPlayer(EntityFromHandle(lead->receiver)) : nullptr;
}

/// The passer is the one the vision cone looks with; without a cone, the ball holder.
const FieldPlayer* Passer()
{
    const VisionCone* cone = GetVisionCone();
    if (cone != nullptr)
        if (const FieldPlayer* looker = AsPlayer(EntityFromHandle(cone->looker)))
            return looker;
    return AsPlayer(CurrentBallHolder());
}

/// The passer's short accuracy as a share, at least 0.7; a perfect passer throws without noise.
float PasserAccuracy()
{
    const FieldPlayer* passer = Passer();
    const float share = passer != nullptr ? static_cast<float>(passer->RatingOf(Rating::ShortAccuracy)) / 255.0f : 0.0f;
    // Ratings below about 179 of 255 all act as 0.7, and so does a missing passer. The largest
    // error share is therefore 0.3, which the factor 3.3333333 in the spreads below brings up to
    // 1.
    return std::max(share, 0.7f);
}

/// One draw whatever the spread, so that a perfect passer's throw takes the same draws as anyone's.
float Noise(float spread)
{
    return core::RandomFloatBetween(core::RandomStream::Game, -spread, spread);
}

float DistanceToPasser(const core::Vec3T& point)
{
    const FieldPlayer* passer = Passer();
    // Zero distance also makes the reach zero, so without a passer the lead moves nothing.
    if (passer == nullptr)
        return 0.0f;
    return std::hypot(point.x - passer->position.x, point.y - passer->position.y);
}

float Cos(int32_t angle)
{
    // The mask brings a negative difference, such as an angle less a half turn, back into one
    // turn.
    return core::AngleCos(static_cast<core::Angle>(angle) & core::kAngleMask);
}

// Whether only the sideways part of the lead moves the ball: for a receiver running up or down the field the stick's
// sideways part leads him and its forward part chooses the arrival height; a receiver running across is led along
// the whole direction.
void RecomputeLateralOnly()
{
    const FieldPlayer* receiver = Receiver();
    if (receiver == nullptr) {
        lead->lateralOnly = 1;
        return;
    }
    const core::Angle travel = receiver->movementDirection & core::kAngleMask;
    // Within 45 degrees of straight up or down the field, the limit included, counts as vertical.
    const bool vertical = core::AngleDistance(travel, core::kQuarterTurn) <= core::kQuarterTurn / 2 ||
                          core::AngleDistance(travel, core::kQuarterTurn * 3) <= core::kQuarterTurn / 2;
    lead->lateralOnly = vertical ? 1 : 0;
}

void SetDirection(float x, float y)
{
    // Needs an existing record. The cap keeps a pad diagonal (1, 1), of length 1.41, no stronger
    // than a full stick, and a zero vector switches the lead off.
    lead->leadAmount = std::min(std::hypot(x, y), 1.0f);
    lead->leadAngle = static_cast<int32_t>(core::AngleAtan2(y, x) & core::kAngleMask);
    RecomputeLateralOnly();
}

}  // namespace

void CreatePassLead()
{
    // A second call keeps the existing record and its contents.
    if (lead == nullptr)
        lead = std::make_unique<PassLead>(Initial());
}

PassLead* GetPassLead()
{
    return lead.get();
}

void DestroyPassLead()
{
    lead.reset();
}

void ResetPassLead()
{
    if (lead != nullptr)
        *lead = Initial();
}

void SetPassKind(uint32_t kind)
{
    if (lead != nullptr)
        lead->passKind = kind;
}

void SetLeadReceiver(const FieldPlayer* receiver)
{
    if (lead != nullptr)
        lead->receiver = receiver != nullptr ? receiver->Handle() : 0;
}

uint8_t IsLateralOnly()
{
    return lead != nullptr ? lead->lateralOnly : 1;
}

void ReadLeadStick(const uint8_t* input)
{
    if (lead == nullptr || input == nullptr || CurrentBallHolder() == nullptr || Receiver() == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    // The record is plain bytes, so the floats are copied out rather than read through a cast
    // pointer.
    std::memcpy(&x, input + kStickX, sizeof x);
    std::memcpy(&y, input + kStickY, sizeof y);
    // The pad counts only while the stick is exactly centred. With opposite bits set the later
    // test wins: down over up, right over left.
    if (x == 0.0f && y == 0.0f) {
        const uint8_t pad = input[kPadDirections];
        if ((pad & 1) != 0)
            y = 1.0f;
        if ((pad & 2) != 0)
            y = -1.0f;
        if ((pad & 4) != 0)
            x = -1.0f;
        if ((pad & 8) != 0)
            x = 1.0f;
    }
    // No input keeps the earlier lead instead of clearing it.
    if (x == 0.0f && y == 0.0f)
        return;
    SetDirection(x, y);
}

core::Vec2T DefenderAvoidance(core::Vec3T point, const FieldPlayer& receiver)
{
    const float r = std::hypot(point.x - receiver.position.x, point.y - receiver.position.y);
    // The range grows with the receiver's distance. With the point 3 from him it is 8, so a
    // defender 2 away pushes with weight 0.75 and one at 8 not at all.
    const float range = r + kAvoidanceMargin;
    core::Vec2T away{0.0f, 0.0f};
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr)
            continue;
        const float dx = point.x - defender->position.x;
        const float dy = point.y - defender->position.y;
        const float e = std::hypot(dx, dy);
        // A defender exactly on the point gives no direction and would divide by zero.
        if (e >= range || e <= 0.0f)
            continue;
        const float weight = (range - e) / range;
        away.x += weight * dx / e;
        away.y += weight * dy / e;
    }
    return away;
}

void SteerLeadAwayFromDefenders(core::Vec3T catchPoint)
{
    const FieldPlayer* receiver = Receiver();
    if (lead == nullptr || receiver == nullptr)
        return;
    const core::Vec2T away = DefenderAvoidance(catchPoint, *receiver);
    // Pushes from opposite sides can cancel and leave no lead; a sum longer than 1 is capped.
    SetDirection(away.x, away.y);
}

void LeadOffset(core::Vec3T& catchPoint, core::Vec2T& offset)
{
    offset = {0.0f, 0.0f};
    // Returns before the noise, so a throw without a lead takes no draw here.
    if (lead == nullptr || lead->leadAmount == 0.0f)
        return;
    const float spread = (1.0f - PasserAccuracy()) * 1.25f * 3.3333333f;
    const float noise = Noise(spread);
    // A setting of 50 without noise gives 1. At the accuracy floor the noise spans -1.25 to 1.25,
    // so the same setting gives 0.375 to 1.625.
    const float scale =
        static_cast<float>(SideSettingGet(ScrimOffenseSide(), kLeadScaleSetting)) * (noise + 2.0f) * 0.01f;
    // Grows in a line with the throw: 2.125 at a distance of 30, 4.25 from 60 on.
    const float reach = std::min(DistanceToPasser(catchPoint), kFullReachDistance) / kFullReachDistance * kFullReach;
    if (lead->lateralOnly != 0) {
        const float across = Cos(lead->leadAngle - kHalf) * lead->leadAmount;
        // The cosine is taken from the -x direction, so the sign is turned back here: a stick to
        // the right (angle 0) gives -1 and moves the point to +x.
        offset = {(across > 0.0f ? -1.0f : 1.0f) * std::fabs(across) * reach, 0.0f};
        if (const FieldPlayer* receiver = Receiver())
            lead->receiverHeading = static_cast<int32_t>(receiver->movementDirection);
    } else {
        const core::SinCos direction = core::AngleSinCos(static_cast<core::Angle>(lead->leadAngle));
        offset = {direction.cos * reach * lead->leadAmount, direction.sin * reach * lead->leadAmount};
    }
    offset = {offset.x * scale, offset.y * scale};
    catchPoint.x += offset.x;
    catchPoint.y += offset.y;
}

float ArrivalHeight(const core::Vec3T* catchPoint)
{
    if (lead == nullptr)
        return kInitialHeight;
    // Once computed for a catch point the height is fixed, so later calls neither change it nor
    // draw again; ResetPassLead clears the mark.
    if (lead->heightComputed != 0 || lead->leadAmount <= 0.0f || lead->lateralOnly == 0)
        return lead->arrivalHeight;
    const float forward = Cos(lead->leadAngle - kQuarter) * lead->leadAmount;
    const FieldPlayer* receiver = Receiver();
    const float inches = receiver != nullptr ? receiver->height : 72.0f;
    float highFactor = 2.6f;
    float lowFactor = 0.18f;
    if (lead->passKind == kLobPass)
        lowFactor = 1.1944444f;
    else if (lead->passKind == kBulletPass)
        highFactor = 0.8055556f;
    float high = inches * highFactor / 72.0f;
    const float low = inches * lowFactor / 72.0f;
    // Close throws lose up to 2 from the upper limit: 1 at a distance of 7.5, nothing from 15 on.
    // A call without a catch point skips this and leaves the height open to a new draw.
    if (catchPoint != nullptr) {
        const float g = std::min(DistanceToPasser(*catchPoint), kHeightDropDistance);
        high -= (1.0f - g / kHeightDropDistance) * 2.0f;
        lead->heightComputed = 1;
    }
    const float spread = (1.0f - PasserAccuracy()) * 0.75f * 3.3333333f;
    const float noise = Noise(spread);
    // For a 72 inch receiver, no pass kind and a long throw, a full forward stick gives 2.6, a
    // purely sideways one 1.39 and a full backward one 0.18, before noise.
    lead->arrivalHeight = noise + low + (high - low) * (forward + 1.0f) * 0.5f;
    return lead->arrivalHeight;
}

}  // namespace match
