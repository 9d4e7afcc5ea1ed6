// The defenders' routines while they wait for the snap (stances, shifting along the line, shuffles, jumping
// offside and pointing at a false start) and the quarterback spy's decisions after it.
#include "match/assign/presnap/defensive_set.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "match/world/ball/ball.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

/// Whole degrees as a binary angle, rounded once: a turn is no whole number of units a degree, so 270 degrees is
/// exactly three quarters of a turn only when the turn is divided last.
constexpr core::Angle Degrees(int32_t degrees)
{
    return static_cast<core::Angle>(static_cast<int64_t>(degrees) * core::kFullTurn / 360);
}

constexpr uint16_t kAnimDownStance = 86;
constexpr uint16_t kAnimTwoPointStance = 21;
constexpr uint16_t kAnimSetStance = 28;
constexpr uint16_t kAnimPointAtOffender = 104;
constexpr uint8_t kStancePointing = 21;
constexpr uint8_t kOpSpy = 84;
constexpr uint8_t kAnySelector = 255;
constexpr uint32_t kFlagAnimEnded = 1u << 2;
constexpr uint32_t kFlagFlinch = 1u << 4;
constexpr uint32_t kFlagSetPose = 1u << 18;
constexpr int32_t kDrillNoShift = 3;
constexpr float kGapMargin = 0.7f;
constexpr float kJumpCorridorLength = 2.75f;
constexpr float kJumpCorridorHalfWidth = 0.1f;

uint16_t PendingAnim(const FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void ResetSelectors(FieldPlayer& player)
{
    player.links = {kAnySelector, kAnySelector, kAnySelector, kAnySelector};
}

bool StartAnim(FieldPlayer& player, uint16_t animation)
{
    return anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player) >= 0;
}

/// Plays the animation's track at the rate (1 = as authored).
void SetAnimRate(FieldPlayer& player, uint16_t animation, float rate)
{
    const uint16_t track = anim::AnimTrackFind(player.trackList, player.Tracks(), animation, 0);
    if (track < player.tracks.size() && rate > 0)
        player.tracks[track].cursor.period /= rate;
}

bool InStance(uint16_t animation)
{
    return animation == kAnimDownStance || animation == kAnimTwoPointStance;
}

bool WantsStance(FieldPlayer& player, uint16_t stance)
{
    const FieldPoint spot = ScrimBallSpot();
    const float beyond = player.position.y - spot.y;
    const uint8_t role = player.playingPosition;
    return beyond > 1.0f && beyond < 2.0f && std::fabs(player.position.x - spot.x) <= 8.0f && role >= 4 && role <= 12 &&
           PlayEntryStance(player) == stance;
}

}  // namespace

bool InDownStance(FieldPlayer& player)
{
    return InStance(PendingAnim(player));
}

bool CanShift(FieldPlayer& player)
{
    if (InStance(PendingAnim(player)) || InStance(PlayEntryStance(player)))
        return false;
    if (IsPlayKindSet())
        return false;
    return pending::ActivePracticeDrillId() != kDrillNoShift;
}

bool WantsStance86(FieldPlayer& player)
{
    return WantsStance(player, kAnimDownStance);
}

bool WantsStance21(FieldPlayer& player)
{
    return WantsStance(player, kAnimTwoPointStance);
}

bool StanceSidewaysTo(FieldPlayer& player, Vec2 point)
{
    if (!InDownStance(player) || std::fabs(point.y - player.position.y) > 1.0f)
        return false;
    const core::Angle toward = core::AngleAtan2(0.0f, point.x - player.position.x);
    const core::Angle off = core::AngleDistance(toward, player.heading);
    return off > Degrees(55) && off < Degrees(125);
}

void ShiftAvoid(FieldPlayer& player, int32_t& direction, float& speed)
{
    float distance = 0;
    const FieldPlayer* mate =
        NearestInCone(player, player.team, 0, kPlayersPerSide, direction, Degrees(60), distance, false);
    if (mate == nullptr || distance >= 3.0f)
        return;
    const core::Angle toMate =
        core::AngleAtan2(mate->position.y - player.position.y, mate->position.x - player.position.x);
    if (core::AngleDistance(toMate, direction) >= Degrees(55))
        return;
    const core::Angle turn =
        static_cast<core::Angle>(std::min(2.0f / std::max(distance, 1e-3f), 1.0f) * static_cast<float>(Degrees(60)));
    // Turning towards +y: counter-clockwise from the +x half-plane, clockwise from the -x one.
    const bool plusX = core::AngleCos(direction) > 0;
    direction = (plusX ? direction + turn : direction - turn) & core::kAngleMask;
    speed = 0.8f;
}

bool SpotFree(FieldPlayer& player, Vec2 point)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* other = PlayerRecordAt(player.team, index);
        if (other == nullptr || other == &player)
            continue;
        if (std::fabs(other->position.x - point.x) < kGapMargin && other->position.y < player.position.y)
            return false;
    }
    return true;
}

void EnterStance(FieldPlayer& player, uint8_t kind)
{
    player.flags &= ~kFlagAnimEnded;
    ResetSelectors(player);
    player.work.align.stanceKind = kind;
    // The stance's key leads with its kind, then the side of the ball and the variant: the shuffle and the shift's
    // step play the same clip keyed by a side of step in the first byte (3 or 6), which no stance kind takes, so a
    // stance never picks a variant that steps him aside.
    player.links[0] = kind;
    player.links[1] = player.position.x > ScrimBallSpot().x ? 2 : 3;
    player.links[2] = core::RandomInRange(core::RandomStream::Game, 100) < 80 ? 2 : 5;
    StartAnim(player, kAnimSetStance);
    // The rate is drawn whether or not the stance started, so the stream moves the same way for every defender.
    const float period = 0.9f + core::RandomUnit(core::RandomStream::Game) / 3.0f - 1.0f / 6.0f;
    SetAnimRate(player, kAnimSetStance, 1.0f / period);
}

void ShuffleStep(int32_t direction, FieldPlayer& player, AlignWork& scratch, float strength)
{
    // He faces the line, and so do the tracks the shuffle starts: the clip's step runs along their heading, which is
    // otherwise the one he had before he turned.
    player.heading = Degrees(270);
    player.trackList.heading = player.heading;
    ResetSelectors(player);
    player.links[0] = ((direction - player.heading) & core::kAngleMask) > core::kHalfTurn ? 6 : 3;
    player.links[1] = player.position.x > ScrimBallSpot().x ? 5 : 6;
    player.flags &= ~kFlagAnimEnded;
    if (StartAnim(player, kAnimSetStance))
        SetAnimRate(player, kAnimSetStance, std::min(strength * 1.025641f, 1.4f));
    RequestSteerMode(player, 0);
    scratch.shuffling = 1;
    // A shuffle ends any shift he had pending: the step is the shuffle's own.
    scratch.creepRunning = 0;
}

void JumpOffsideRoll(FieldPlayer& player, AlignWork& scratch)
{
    if (scratch.jumpRollRequest == 0)
        return;
    scratch.jumpRollRequest = 0;
    const int32_t level = PrePlayCountLevel();
    if (scratch.jumpFlag != 0 || PenaltyFrequencyValue() == 0 || pending::ActivePracticeDrillId() != 0 || level == 0)
        return;
    const int32_t k = static_cast<int32_t>(
        static_cast<float>(player.RatingOf(Rating::Awareness) + core::RandomInRange(core::RandomStream::Game, 64)) *
        0.65f);
    const int32_t limit = static_cast<int32_t>(static_cast<float>(k / level) * 0.5f);
    if (limit <= 0 || core::RandomInRange(core::RandomStream::Game, limit) != 0)
        return;
    if (PendingAnim(player) != kAnimDownStance || (player.flags & kFlagFlinch) != 0)
        return;
    // The man across from him: the nearest offensive player in a narrow corridor along his facing, the one he would
    // charge (within 20 degrees, short of 2.75 yards, and within a half-width of 0.1 of the line ahead).
    float distance = 0;
    const FieldPlayer* across = NearestPlayerInCorridor(player, ScrimOffenseSide(), distance, Degrees(20),
                                                        kJumpCorridorLength, kJumpCorridorHalfWidth, player.heading);
    if (across != nullptr && (across->flags & kFlagSetPose) != 0 && (across->flags & kFlagFlinch) == 0)
        scratch.jumpFlag = 1;
}

void CadenceCallReactions(FieldPlayer& caller)
{
    constexpr uint8_t kDefensiveSetOpcode = 42;
    // The offense's movers: every man of the caller's side standing set (command 68) is armed, or disarmed, to
    // flinch with the count, as his position, the clock and the false-start options allow.
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        if (FieldPlayer* mover = PlayerRecordAt(caller.team, index))
            ArmFlinch(*mover);
    CadenceReactions(caller, false);
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        // The jump-check byte lives in the set's own work area; a defender on any other command has none.
        if (defender != nullptr && (defender->script[0].Opcode() & kAssignOpcodeMask) == kDefensiveSetOpcode)
            defender->work.align.jumpRollRequest = 1;
    }
}

void PointAtOffender(FieldPlayer& player, AlignWork& scratch)
{
    // Once a play: the byte is the set's flinched mark, which sends him back to his stance when the clip ends. The
    // set's pointing byte belongs to its looks and is not touched.
    if (scratch.flinched != 0 || PenaltyCount() == 0 || PendingAnim(player) != kAnimDownStance)
        return;
    float distance = 0;
    const FieldPlayer* ahead =
        NearestPlayerAhead(player, ScrimOffenseSide(), 0, kPlayersPerSide, Degrees(20), distance, false);
    if (ahead == nullptr || !PenaltyPlayerIs(*ahead))
        return;
    scratch.flinched = 1;
    ResetSelectors(player);
    // As a stance's, the kind leads the clip's key.
    scratch.stanceKind = kStancePointing;
    player.links[0] = kStancePointing;
    StartAnim(player, kAnimPointAtOffender);
}

bool SpyAttackQuarterback(const ZoneWork& spy, FieldEntity& holder, FieldPlayer& player)
{
    if (spy.spyEnable == 0)
        return false;
    const PlayHistory* history = GetPlayHistory();
    const float d = ((history != nullptr ? history->CpuAdaptFactor() : 0.0f) + 1.0f) * 2.0f;
    const float depth = ScrimBallSpot().y - holder.position.y;
    const bool inPocketAndOut =
        (holder.flags & kPlayerLeftPocketByUser) != 0 && (holder.flags & kPlayerOutOfPocket) != 0;
    const bool movingForward = holder.position.y - holder.previousPosition.y > 0;
    const bool late = spy.elapsed > 10 && (((holder.flags & kPlayerOutOfPocket) != 0 && depth < spy.spyDepth) ||
                                           (movingForward && depth <= d));
    if (!inPocketAndOut && !late)
        return false;
    const core::Angle toHolder =
        core::AngleAtan2(holder.position.y - player.position.y, holder.position.x - player.position.x);
    const float hx = holder.position.x - player.position.x;
    const float hy = holder.position.y - player.position.y;
    const float holderDistance = hx * hx + hy * hy;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(holder.team, index);
        if (mate == nullptr || mate == &holder)
            continue;
        const float mx = mate->position.x - player.position.x;
        const float my = mate->position.y - player.position.y;
        if (mx * mx + my * my < holderDistance && core::AngleDistance(core::AngleAtan2(my, mx), toHolder) < Degrees(20))
            return false;
    }
    return true;
}

void SpyPairSide(FieldPlayer& player, ZoneWork& spy)
{
    spy.spySide = 0;
    if (CurrentBallHolder() == nullptr)
        return;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* other = PlayerRecordAt(player.team, index);
        if (other == nullptr || other == &player || other->script[0].Opcode() != kOpSpy)
            continue;
        spy.spySide = player.position.x > other->position.x ? 2 : 1;
        return;
    }
}

float SpyMirrorX(const ZoneWork& spy)
{
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr)
        return 0;
    if (spy.spySide == 1)
        return holder->position.x - 3.0f;
    if (spy.spySide == 2)
        return holder->position.x + 3.0f;
    return holder->position.x;
}

}  // namespace match
