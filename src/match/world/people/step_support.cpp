// The feet and alignment tests of the line-up and step animations: the foot a player steps off, whether an entry's
// side, turn and foot fit the wanted step, whether its type serves his role, and where its end lands.
#include "match/world/match_services.h"

#include "anim/clip_data.h"
#include "anim/figure_skeleton.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr float kUnitsPerDegree = static_cast<float>(core::kFullTurn) / 360.0f;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

/// Which byte of a step entry's attributes holds what.
constexpr size_t kTypeAttribute = 0;
constexpr size_t kSettleFootAttribute = 1;
constexpr size_t kStepFootAttribute = 2;
/// The stance clip and what its variants say of the feet: the entries of type 2 carry a stance type in byte 1.
constexpr uint16_t kStanceClip = 74;
constexpr uint8_t kStanceEntryType = 2;
constexpr size_t kStanceTypeAttribute = 1;
constexpr float kEarlyInStance = 16;

/// The turn a fitting step is made with may speed its clip up or slow it down this far.
constexpr float kSlowestRatio = 0.9f;
constexpr float kFastestRatio = 1.2f;

uint8_t OtherFoot(uint8_t foot)
{
    if (foot == kLeftFoot)
        return kRightFoot;
    if (foot == kRightFoot)
        return kLeftFoot;
    return foot;
}

bool FootMatches(uint8_t lead, uint8_t entryFoot)
{
    return entryFoot == anim::kClipAnyAttribute || lead == entryFoot;
}

/// The foot of a stance type: none for the balanced stances, the right for the staggered ones, else the left.
uint8_t StanceFoot(uint8_t stanceType)
{
    struct Band {
        uint8_t first;
        uint8_t last;
        uint8_t foot;
    };
    constexpr std::array<Band, 3> kBands = {{{4, 5, kNoLeadFoot}, {6, 11, kRightFoot}, {12, 13, kNoLeadFoot}}};
    for (const Band& band : kBands)
        if (stanceType >= band.first && stanceType <= band.last)
            return band.foot;
    return kLeftFoot;
}

/// +1 for an angle strictly inside (low, high), -1 strictly inside the mirror band (full - high, full - low), else 0.
int32_t SideOf(core::Angle angle, core::Angle low, core::Angle high)
{
    angle &= core::kAngleMask;
    if (angle > low && angle < high)
        return 1;
    if (angle > core::kFullTurn - high && angle < core::kFullTurn - low)
        return -1;
    return 0;
}

/// The line-up entry types and the roles they serve; the inside linemen's and the ends' play mirrored right of the
/// ball.
struct StepTypeRow {
    uint8_t type;
    std::array<uint8_t, 6> roles;
    uint8_t roleCount;
    bool mirrorsRightOfBall;
};
constexpr std::array<StepTypeRow, 6> kStepTypes = {{
    {2, {1, 2}, 2, false},
    {3, {13, 14, 15, 16, 17, 18}, 6, false},
    {4, {4, 5, 6, 8, 9}, 5, true},
    {6, {7, 24}, 2, false},
    {7, {10, 11, 12}, 3, true},
    {11, {0}, 1, false},
}};

bool Serves(const StepTypeRow& row, uint8_t role)
{
    return std::find(row.roles.begin(), row.roles.begin() + row.roleCount, role) != row.roles.begin() + row.roleCount;
}

const StepTypeRow* RowOfRole(uint8_t role)
{
    for (const StepTypeRow& row : kStepTypes)
        if (Serves(row, role))
            return &row;
    return nullptr;
}

/// True when the player stands to the right of the ball spot as he faces.
bool RightOfBall(const FieldPlayer& player)
{
    const FieldPoint ball = ScrimBallSpot();
    const float dx = player.position.x - ball.x;
    const float dy = player.position.y - ball.y;
    return dx * core::AngleSin(player.heading) - dy * core::AngleCos(player.heading) > 0;
}

}  // namespace

uint8_t LeadFootOf(const FieldPlayer& player)
{
    for (const anim::AnimTrack& track : player.tracks) {
        if (track.state != anim::TrackState::Active || (track.animId & ~kAnimMirroredBit) != kStanceClip ||
            track.bankSlot == anim::kNoBankSlot || track.entry < 0)
            continue;
        const anim::ClipData& data = VariantData(track.bankSlot, static_cast<uint16_t>(track.entry));
        if (data.attributes[kTypeAttribute] != kStanceEntryType || track.cursor.elapsed > kEarlyInStance)
            continue;
        const uint8_t foot = StanceFoot(data.attributes[kStanceTypeAttribute]);
        return (track.flags & anim::kTrackMirrored) != 0 ? OtherFoot(foot) : foot;
    }
    core::Vec3T left;
    core::Vec3T right;
    EntityBonePosition(player, anim::kBoneLeftAnkle, left, nullptr);
    EntityBonePosition(player, anim::kBoneRightAnkle, right, nullptr);
    return left.z > right.z ? kLeftFoot : kRightFoot;
}

bool StepEntryApplies(int32_t direction, const FieldPlayer& player, const anim::ClipData& entry, bool settleList,
                      bool& mirrored)
{
    const int32_t wanted = SideOf(direction - player.heading, Degrees(30), Degrees(150));
    const int32_t turns = SideOf(entry.ownTurn, Degrees(20), Degrees(160));
    const uint8_t lead = LeadFootOf(player);
    if (lead == kNoLeadFoot)
        return false;
    const uint8_t foot = entry.attributes[settleList ? kSettleFootAttribute : kStepFootAttribute];
    if (wanted == turns) {
        if (FootMatches(lead, foot))
            return true;
        if (wanted != 0)
            return false;
        mirrored = true;
        return true;
    }
    if (wanted != 0 && turns != 0 && FootMatches(lead, OtherFoot(foot))) {
        mirrored = true;
        return true;
    }
    return false;
}

bool StepTypeApplies(const FieldPlayer& player, const anim::ClipData& entry, bool& mirrored)
{
    const uint8_t type = entry.attributes[kTypeAttribute];
    const StepTypeRow* row = RowOfRole(player.playingPosition);
    if (type != anim::kClipAnyAttribute && (row == nullptr || row->type != type))
        return false;
    mirrored = row != nullptr && row->mirrorsRightOfBall && RightOfBall(player);
    const uint8_t foot = entry.attributes[kStepFootAttribute];
    return FootMatches(LeadFootOf(player), mirrored ? OtherFoot(foot) : foot);
}

core::Vec2T StepOffset(core::Vec2T offset, bool mirror, core::Vec2T origin, int32_t angle, float scale)
{
    const float forward = offset.x * scale;
    const float across = (mirror ? -offset.y : offset.y) * scale;
    const float c = core::AngleCos(angle & core::kAngleMask);
    const float s = core::AngleSin(angle & core::kAngleMask);
    return {origin.x + forward * c - across * s, origin.y + forward * s + across * c};
}

bool StepTargetFits(int32_t angle, const anim::ClipData& entry, const FieldPlayer& player, core::Vec2T target,
                    float reach, bool mirrored, StepFit& fit)
{
    const core::Vec2T from{player.position.x, player.position.y};
    const float length = std::hypot(entry.stepX, entry.stepY);
    const float distance = std::hypot(target.x - from.x, target.y - from.y);
    const float ratio = length > 0 ? std::clamp(distance / length, kSlowestRatio, kFastestRatio) : 1.0f;
    const core::Vec2T end = StepOffset({entry.stepX, entry.stepY}, mirrored, from, player.heading, ratio);
    if (std::hypot(target.x - end.x, target.y - end.y) > reach)
        return false;
    fit.turn = (angle - player.heading) & core::kAngleMask;
    fit.ratio = ratio;
    return true;
}

}  // namespace match
