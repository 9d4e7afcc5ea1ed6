/*
 * Collects the offensive blockers who can still be given a man and rates one of them against one
 * defender. BuildFreeBlockerList stores each blocker's direction and distance to a point and sorts
 * the records; RunBlockTargetScore reads both back from the blocker's record. The score starts
 * from the caller's value and passes through refusals, aim or role terms, look terms and bonuses,
 * in that order. A result of exactly 0 means that the pairing is refused.
 */
#include "match/engine/blocking/free_blockers.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/blocker_assignment.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"

#include <cmath>
#include <utility>

namespace match {
namespace {

/// A blocker this far from the middle line makes the list wide.
constexpr float kWideBlockerX = 6.0f;
constexpr uint8_t kSpyCommand = 84;
constexpr uint8_t kDropCommand = 51;
// Holes from 6 up count as big, and only on run plays.
constexpr int32_t kBigHole = 6;

constexpr core::Angle kLookAwayLimit = 0x555555;      ///< 120 degrees
constexpr core::Angle kFacingAwayLimit = 0x2E38E3;    ///< 65 degrees
constexpr core::Angle kSameWayLimit = 0x200000;       ///< 45 degrees
constexpr core::Angle kTowardHolderLimit = 0x2AAAAA;  ///< 60 degrees
constexpr float kMovingFraction = 0.46f;
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kScoreFloor = 0.01f;

bool IsTerminator(const FreeBlockerRecord& record)
{
    return record.player == nullptr;
}

float Length(core::Vec2T v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

core::Angle DirectionOf(core::Vec2T v)
{
    return core::AngleAtan2(v.y, v.x) & core::kAngleMask;
}

float CosOfAngle(core::Angle angle)
{
    return core::AngleCos(angle);
}

// The comparison must be strict: if it were true for equal keys, two equal neighbours would swap
// on every pass and the loop would never end. Ascending, 5, 3, 4 becomes 3, 4, 5 in the first
// pass, and the second pass swaps nothing and stops.
template <typename Before>
void BubbleSort(FreeBlockerList& list, Before before)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < list.size() && !IsTerminator(list[i + 1]); ++i) {
            if (before(list[i + 1].sortKey, list[i].sortKey)) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
    }
}

/// The hole's parity rule: an odd hole lies toward -x of the blocker, an even one toward +x.
bool HoleSide(bool runClass, int32_t hole, float rushX, float blockerX, bool allowNonRun)
{
    const bool odd = (hole & 1) != 0;
    if (runClass && odd)
        return rushX < blockerX;
    // Outside the run class a play counts like an even hole, but only if the caller allows it.
    if ((runClass && !odd) || (allowNonRun && !runClass))
        return blockerX < rushX;
    return false;
}

// What the scoring terms share for one pair. It holds references, so it must not outlive the call.
// Both ax (sideways) and dist are measured from the blocker to the defender's rush point, not to
// the defender himself.
struct ScoreInputs {
    const FieldPlayer& blocker;
    const FieldPlayer& defender;
    const FreeBlockerRecord& record;
    core::Vec2T rush;
    core::Vec2T aim;
    core::Vec2T line;
    float ax;
    float dist;
    bool runClass;
    int32_t hole;
    bool bigHole;
};

/// The lane rule of the linemen and ends; false when the pairing is never to be made.
bool LaneRule(const ScoreInputs& in, float& s)
{
    if (in.dist > 6.0f)
        return false;
    // A blocker a yard or more past the line keeps his score as it is; only the 6-yard limit
    // applies to him.
    if (in.blocker.position.y < in.line.y + 1.0f) {
        if (in.ax <= 2.0f) {
            // Breaks even at about 2.8 yards: a rush point 2 yards away adds 4, one 3 yards away
            // takes off 1.
            s = s + 8.0f - in.dist * in.dist;
            const bool centre = in.blocker.playingPosition == static_cast<uint8_t>(PositionCode::C);
            if (BlockClock() < 4 && in.record.distance < 1.75f && !centre)
                s *= 1.025f;
        } else {
            s = s - in.dist * in.dist;
            if (in.ax > 3.5f)
                s *= 0.5f;
        }
    }
    return true;
}

/// The early-play score by the blocker's role; false when the pairing is never to be made.
bool RoleScore(const ScoreInputs& in, float& s)
{
    const auto role = static_cast<PositionCode>(in.blocker.playingPosition);
    const float defenderAhead = in.defender.position.y - in.line.y;
    switch (role) {
    case PositionCode::HB:
    case PositionCode::FB:
        if (role == PositionCode::FB && in.bigHole && in.defender.position.y < in.line.y &&
            HoleSide(in.runClass, in.hole, in.rush.x, in.blocker.position.x, true))
            s *= 1.1f;
        return true;
    case PositionCode::WR:
        if (in.ax > 5.0f)
            return false;
        if (in.ax > 0.5f)
            s -= 16.0f;
        return true;
    case PositionCode::LT:
        // Refuses a man already more than 2 yards past the line and more than 2 yards out on the
        // hole's side. With hole 7, a blocker at x -3 and a rush point at x -5.5 are refused once
        // the defender is 3 yards past the line.
        if (in.bigHole && in.runClass && (in.hole & 1) != 0 && defenderAhead > 2.0f &&
            in.rush.x < in.blocker.position.x && in.ax > 2.0f)
            return false;
        break;
    case PositionCode::RT:
        if (in.bigHole && (!in.runClass || (in.hole & 1) == 0) && defenderAhead > 2.0f &&
            in.blocker.position.x < in.rush.x && in.ax > 2.0f)
            return false;
        break;
    case PositionCode::LG:
    case PositionCode::C:
    case PositionCode::RG:
        break;
    case PositionCode::TE:
    case PositionCode::LS:
        return LaneRule(in, s);
    default:
        s -= 16.0f;
        return true;
    }
    // Runs before the lane rule, so it scales the score so far and not the lane bonus: 20 with the
    // first partner 2 yards straight ahead gives 22 + 4 = 26.
    if (EngagementOf(in.blocker).firstPartner == in.defender.Handle())
        s *= 1.1f;
    else if (in.ax > 0.85f)
        s *= 0.99f;
    return LaneRule(in, s);
}

/// The late-play fullback lead through a big hole.
void LateFullbackLead(const ScoreInputs& in, float& s)
{
    // The path test stands last so that it is asked only when every other condition holds.
    const bool lead = in.bigHole && in.blocker.playingPosition == static_cast<uint8_t>(PositionCode::FB) &&
                      in.blocker.position.y < in.line.y - 1.0f && in.defender.position.y < in.line.y &&
                      HoleSide(in.runClass, in.hole, in.rush.x, in.blocker.position.x, false) &&
                      in.blocker.engagement.opponent == kNoEntity && in.dist > 2.25f && in.dist < 6.0f &&
                      IsPathClear(in.blocker, in.defender, nullptr);
    if (lead)
        s *= 1.2f;
}

/// Whether the blocker looks toward the defender's point; scales the score by the look.
bool LookTerms(const ScoreInputs& in, core::Angle ang, bool scrimmageFlag0, float& s)
{
    // The angle passed in runs from the rush point to the blocker; half a turn more gives the
    // direction from the blocker to the rush point.
    const core::Angle back = (ang + core::kHalfTurn) & core::kAngleMask;
    const core::Angle look = (in.blocker.heading + PlayerLookValue(in.blocker, 0)) & core::kAngleMask;
    const core::Angle lookAway = core::AngleDistance(look, back);
    const bool behind = in.blocker.position.y < in.aim.y || (in.blocker.position.y < in.line.y && !scrimmageFlag0);
    // Looking away refuses the pairing only while the blocker is short of the aim point, or of the
    // line with the flag off. Farther upfield it can only lower the score.
    if (lookAway > kLookAwayLimit && behind)
        return false;
    if (in.dist < 25.0f) {
        const bool turnedAway = core::AngleDistance(in.blocker.heading, back) > kFacingAwayLimit && BlockClock() > 30;
        // Dividing the angle keeps the factor positive and mild: half a turn over 3 is 60 degrees,
        // factor 0.5; half a turn over 5 is 36 degrees, factor about 0.81.
        if (scrimmageFlag0 || in.line.y < in.blocker.position.y || turnedAway)
            s *= CosOfAngle(core::AngleDistance(in.record.direction, ang) / 3);
        s *= CosOfAngle(lookAway / 5);
    }
    return true;
}

/// The blocker, the holder and the defender moving together toward the holder.
void ConvoyTerm(const ScoreInputs& in, float& s)
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return;
    const core::Vec2T toHolder = {holder->position.x - in.blocker.position.x,
                                  holder->position.y - in.blocker.position.y};
    if (toHolder.x * toHolder.x + toHolder.y * toHolder.y >= 25.0f)
        return;
    const bool allMoving = in.blocker.speed * kSpeedToFraction >= kMovingFraction &&
                           holder->speed * kSpeedToFraction >= kMovingFraction &&
                           in.defender.speed * kSpeedToFraction >= kMovingFraction;
    if (!allMoving)
        return;
    const core::Angle a = EntityAngleTo(in.blocker, in.defender);
    const core::Angle fromDefender = EntityAngleTo(in.defender, *holder);
    // Blocker and holder must both move within 45 degrees of the line from the blocker to the
    // defender, and the defender within 60 degrees of his line to the holder.
    if (core::AngleDistance(a, in.blocker.movementDirection) < kSameWayLimit &&
        core::AngleDistance(a, holder->movementDirection) < kSameWayLimit && in.dist < 7.0f &&
        core::AngleDistance(fromDefender, in.defender.movementDirection) < kTowardHolderLimit)
        s *= 1.2f;
}

}  // namespace

uint8_t BuildFreeBlockerList(FreeBlockerList& list, core::Vec2T point)
{
    // Clearing everything makes the record after the last filled one a terminator; the count test
    // in the loop keeps the last slot free for it.
    list = {};
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    size_t count = 0;
    bool wide = false;
    for (uint8_t index = 0; index < kPlayersPerSide && count + 1 < list.size(); ++index) {
        FieldPlayer* player = PlayerRecordAt(offense, index);
        if (player == nullptr)
            continue;
        const BlockMode mode = EngagementOf(*player).blockMode;
        const EngagementState state = PlayerEngagementState(*player);
        const bool blocking = mode == BlockMode::PassBlock || mode == BlockMode::RunBlock;
        // None is not free either: a blocker is listed only in states such as Assigned,
        // SecondLevel or Released.
        const bool free = state != EngagementState::None && state != EngagementState::Engaged &&
                          state != EngagementState::LinkedA && state != EngagementState::LinkedB;
        if (!blocking || !free)
            continue;
        FreeBlockerRecord& record = list[count++];
        const core::Vec2T offset = {point.x - player->position.x, point.y - player->position.y};
        record.player = player;
        record.direction = DirectionOf(offset);
        record.distance = Length(offset);
        // Scoring reads the distance and not this key, so a caller can set another key and sort
        // again without changing a score.
        record.sortKey = record.distance;
        record.runBlocker = mode != BlockMode::PassBlock ? 1 : 0;
        if (player->position.x > kWideBlockerX || player->position.x < -kWideBlockerX)
            wide = true;
    }
    SortFreeBlockersAscending(list);
    return wide ? 1 : 0;
}

void SortFreeBlockersAscending(FreeBlockerList& list)
{
    BubbleSort(list, [](float later, float earlier) { return later < earlier; });
}

void SortFreeBlockersDescending(FreeBlockerList& list)
{
    BubbleSort(list, [](float later, float earlier) { return later > earlier; });
}

float RunBlockTargetScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender, core::Vec2T aimPoint,
                          core::Vec2T lineSpot, float score, bool scrimmageFlag0, bool specialPlay)
{
    if (blocker.player == nullptr || defender.player == nullptr)
        return 0.0f;
    const FieldPlayer& b = *blocker.player;
    const FieldPlayer& d = *defender.player;
    const core::Vec2T rush = RushPointOf(d.index);
    const core::Vec2T offset = {b.position.x - rush.x, b.position.y - rush.y};
    const bool runClass = PlanCacheRunClass();
    const int32_t hole = PlayInfoRunHole();
    // Filled by position, so the values must keep the order of the fields.
    const ScoreInputs in{b,
                         d,
                         blocker,
                         rush,
                         aimPoint,
                         lineSpot,
                         std::fabs(offset.x),
                         Length(offset),
                         runClass,
                         hole,
                         runClass && hole >= kBigHole};
    if ((d.flags & kPlayerDown) != 0)
        return 0.0f;
    const bool spyPlay = PlayTypeOffenseIs1() || PlayTypeOffenseIs4or6();
    if (spyPlay && AssignFind(AssignKind::Player, d.script.data(), kSpyCommand, 0) != kAssignNotFound)
        return 0.0f;
    float s = score;
    if (scrimmageFlag0) {
        // A blocker still short of the aim point is refused a man farther off than the list's
        // point: distance 4 and a rush point 5 away give 0. Once he is past the aim point, the
        // distance cut starts only above 2.5 x 4 = 10.
        if (aimPoint.y < b.position.y) {
            if (in.dist > 2.5f * blocker.distance)
                s *= 0.88f;
            if (d.position.y < aimPoint.y)
                s *= 0.5f;
        } else if (in.dist > blocker.distance) {
            return 0.0f;
        }
    } else if (BlockClock() > 64) {
        LateFullbackLead(in, s);
    } else if (!RoleScore(in, s)) {
        return 0.0f;
    }
    const core::Angle ang = DirectionOf(offset);
    if (BlockClock() != 0 && d.script[0].Opcode() != kDropCommand && !LookTerms(in, ang, scrimmageFlag0, s))
        return 0.0f;
    if (BlockClock() < 60 && !specialPlay) {
        // Each yard between aim point and rush point costs 6, so 3 yards cost 18. The floor keeps
        // a poor but allowed pairing above the 0 of a refused one.
        s -= 6.0f * Length({aimPoint.x - rush.x, aimPoint.y - rush.y});
        if (s < kScoreFloor)
            s = kScoreFloor;
    }
    ConvoyTerm(in, s);
    const core::Vec2T apart = {d.position.x - b.position.x, d.position.y - b.position.y};
    // Measured between the players themselves, unlike dist. Favouring the man he is already
    // assigned to makes a switch over a small score difference less likely.
    if (EngagementOf(b).storedPartner == d.Handle() && Length(apart) < 5.0f)
        return s * 1.2f;
    return s;
}

// Looking for mixed signs instead of one fixed sign gives the same answer for either corner order,
// and a zero fits both. For (0,0), (4,0), (0,4) the point (1,1) gives 4, 8, 4 and is inside; (3,3)
// gives 12, -8, 12 and is outside.
bool PointInTriangle(core::Vec2T a, core::Vec2T b, core::Vec2T c, core::Vec2T p)
{
    const auto cross = [](core::Vec2T o, core::Vec2T u, core::Vec2T v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = cross(a, b, p);
    const float d2 = cross(b, c, p);
    const float d3 = cross(c, a, p);
    const bool anyNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool anyPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(anyNegative && anyPositive);
}

}  // namespace match
