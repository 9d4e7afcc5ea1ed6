/*
 * Decides whether a player may begin commands 34, 35, 36 or 85, fills in their operands and puts
 * them on his script. Each push function first asks its gate, which looks at such things as the
 * phase, the ball and the command at the script's head; operands left open then come from the
 * nearest defender, ratings and position. Command 36 is also carried out here: its start queues
 * the leap animation, its update waits for the end, and its interrupt hands back to running.
 * Random choices draw from the Game stream, so adding, dropping or reordering a draw shifts the
 * later ones.
 */
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/assign/commands/player_routines.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/second_layers.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kJukeCommand = 34;
constexpr uint8_t kSpinCommand = 35;
constexpr uint8_t kLeapCommand = 36;
constexpr uint8_t kDiveCommand = 12;
constexpr uint8_t kArmSwitchCommand = 85;
constexpr uint8_t kCatchMoveCommand = 28;
constexpr uint8_t kMoveActionLimit = 5;
constexpr float kPredictTicks = 15.0f;
constexpr float kSlowCarrier = 0.01f * 0.17723578f;
constexpr float kFastCarrier = 0.14178863f;
constexpr uint16_t kAnimLeap = 24;
constexpr std::array<uint16_t, 2> kNoLeapAnims = {57, 62};
constexpr int32_t kLeapReplayEvent = 60;
constexpr uint8_t kMoveAnyDirection = 3;

/// Heads during which the carrier may not start a move, by move.
constexpr std::array<uint8_t, 11> kBusyCommon = {5, 10, 11, 12, 15, 16, 25, 26, 27, 36, 96};
// True when the head command blocks a new move: one of the common list, one that the caller adds,
// or, with exchangeRange, any of 96 to 99.
bool BusyHead(uint8_t head, std::initializer_list<uint8_t> extra, bool exchangeRange)
{
    if (std::find(kBusyCommon.begin(), kBusyCommon.end(), head) != kBusyCommon.end())
        return true;
    if (exchangeRange && head >= 96 && head <= 99)
        return true;
    return std::find(extra.begin(), extra.end(), head) != extra.end();
}

FieldPlayer* PlayerOf(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index);
}

// The answer is read back from the script after the push, so true means that the command now
// stands at the head.
bool Push(FieldPlayer& player, uint8_t opcode, uint8_t byte1, uint8_t byte2)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{opcode, byte1, byte2, 0}}, entity);
    return player.script[0].Opcode() == opcode;
}

bool InLivePlay()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

bool HoldsBall(const FieldPlayer& player)
{
    return BallHeldBy(&player) != nullptr;
}

float Agility(const FieldPlayer& player)
{
    return static_cast<float>(player.RatingOf(Rating::Agility)) / 255.0f;
}

bool RightOfCentre(const FieldPlayer& player)
{
    return player.position.x > 0.0f;
}

core::Vec2T Predict(const FieldPlayer& player)
{
    return EntityPredictPosition(player, kPredictTicks);
}

core::Angle BearingTo(const FieldPlayer& from, core::Vec2T point)
{
    return core::AngleAtan2(point.y - from.position.y, point.x - from.position.x) & core::kAngleMask;
}

// True from the reference angle itself up to, but not including, the half turn counter-clockwise
// of it; the mask makes this hold across the zero angle.
bool WithinFirstHalfTurn(core::Angle angle, core::Angle from)
{
    return ((angle - from) & core::kAngleMask) < core::kHalfTurn;
}

FieldPlayer* DefenderAhead(const FieldPlayer& carrier, float halfWidthDegrees, float& distance)
{
    return NearestPlayerAhead(carrier, ScrimDefenseSide(), 0, kPlayersPerSide, Degrees(halfWidthDegrees), distance,
                              false);
}

bool InContact(const FieldPlayer& player)
{
    const EngagementState state = PlayerEngagementState(player);
    return state == EngagementState::Engaged || state == EngagementState::LinkedB;
}

// Describes the leap in the link bytes and queues its animation. The bytes are written before the
// animation is played because the leap's handler chooses the source that best matches them.
void LeapVariant(FieldPlayer& player)
{
    EntityResetAnimation(player);
    const PlayPhase phase = CurrentPlayPhase();
    uint8_t type = phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall ? 1 : 2;
    const uint8_t carrying = HoldsBall(player) ? player.sideMarker : 0;
    // The direction is the opposite number to the carrying side, 1 giving 2 and 2 giving 1; a
    // player without the ball gets 0.
    const uint8_t direction = carrying == 1 ? 2 : (carrying == 2 ? 1 : 0);
    uint8_t speedClass = 2;
    if (carrying == 1 || carrying == 2) {
        speedClass = Agility(player) > 0.75f ? 1 : 2;
    } else if (Agility(player) > 0.75f) {
        speedClass = 1;
        // Without the ball, a type 2 leap sometimes becomes type 3, which has speed class 2 even
        // for an agile player.
        if (type == 2 && core::RandomInRange(core::RandomStream::Game, 100) <= 4) {
            type = 3;
            speedClass = 2;
        }
    } else if (type == 2 && core::RandomInRange(core::RandomStream::Game, 100) <= 7) {
        type = 3;
    }
    player.links = {type, direction, speedClass, 0xFF};
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, kAnimLeap, 1.0f, &player);
    const uint16_t track = anim::AnimTrackFind(player.trackList, tracks, kAnimLeap, 0);
    if (track != anim::kNoTrack && track < player.tracks.size()) {
        const int16_t speed = player.RatingOf(Rating::Speed);
        // A lower speed rating plays the clip at a higher rate: 100 gives 1 / (0.218 + 0.545),
        // about 1.31, and 199 about 1.02. From 200 up the rate is fixed at about 0.92.
        const float rate = speed < 200 ? 1.0f / (static_cast<float>(speed) * 0.005f * 0.436f + 0.545f) : 1.0f / 1.09f;
        anim::AnimCursorSetSpeed(player.tracks[track].cursor, rate);
    }
}

}  // namespace

bool CarrierMayMove35(const FieldPlayer& player)
{
    const PlayerPlayState& state = PlayStateOf(player);
    // One of the two action values below the limit is enough here, while command 34 looks at the
    // action in effect alone.
    return InLivePlay() && !BusyHead(player.script[0].Opcode(), {kJukeCommand}, true) &&
           (state.actionInEffect < kMoveActionLimit || state.pendingAction < kMoveActionLimit) &&
           AsPlayer(CurrentBallHolder()) == &player;
}

uint8_t PickMoveSide(const FieldPlayer& player)
{
    float distance = 0.0f;
    const FieldPlayer* defender = DefenderAhead(player, 65.0f, distance);
    const bool right = RightOfCentre(player);
    // The defender counts only when the carrier is more than 3 units inside the sideline;
    // otherwise the half of the field and the direction of movement decide.
    if (defender != nullptr && kSidelineX - std::fabs(player.position.x) > 3.0f) {
        // Right of centre the bearing is measured from straight up the field, elsewhere from the
        // carrier's own facing. Side 1 means that the defender's predicted place is
        // counter-clockwise of that reference.
        const core::Angle from = right ? core::kQuarterTurn : player.heading;
        return WithinFirstHalfTurn(BearingTo(player, Predict(*defender)), from) ? 1 : 2;
    }
    const bool headingLow = player.movementDirection < core::kHalfTurn;
    if (right)
        return headingLow ? 2 : 1;
    return headingLow ? 1 : 2;
}

bool AssignPushOpcode35(FieldPlayer& player, uint8_t variant, uint8_t side)
{
    if (!CarrierMayMove35(player))
        return false;
    if (side == 0)
        side = PickMoveSide(player);
    // Variant 1 is sent as 2; other variants, 0 included, go through unchanged.
    return Push(player, kSpinCommand, variant == 1 ? 2 : variant, side);
}

bool CarrierMayMove34(const FieldPlayer& player)
{
    if (!HoldsBall(player) || !InLivePlay())
        return false;
    if (BusyHead(player.script[0].Opcode(), {kJukeCommand, kSpinCommand}, true))
        return false;
    if (PlayStateOf(player).actionInEffect >= kMoveActionLimit)
        return false;
    // A user may move in whatever direction he runs; any other carrier must be running within 80
    // degrees of straight up the field, so between 10 and 170 degrees.
    return (player.flags & kPlayerUserSteered) != 0 ||
           core::AngleDistance(player.movementDirection, core::kQuarterTurn) < Degrees(80);
}

uint8_t MoveSideFromDefender(const FieldPlayer* defender, const FieldPlayer& player)
{
    const float inside = kSidelineX - std::fabs(player.position.x);
    if (defender == nullptr || inside <= 3.0f) {
        // Close to the sideline the half of the field settles the side, even with a defender
        // ahead, and no random number is drawn.
        if (inside <= 3.0f)
            return RightOfCentre(player) ? 2 : 1;
        return player.movementDirection < core::kQuarterTurn ? 2 : 1;
    }
    const core::Angle bearing = BearingTo(player, Predict(*defender));
    // More than a half turn counter-clockwise is the clockwise side, which usually gives 2; the
    // other side usually gives 1. A low draw swaps the two, but a player in contact skips the draw
    // and keeps the usual side.
    const bool beyondHalf = ((bearing - player.heading) & core::kAngleMask) > core::kHalfTurn;
    if (beyondHalf) {
        if (InContact(player))
            return 2;
        return core::RandomInRange(core::RandomStream::Game, 100) > 11 ? 2 : 1;
    }
    return !InContact(player) && core::RandomInRange(core::RandomStream::Game, 100) < 12 ? 2 : 1;
}

uint8_t MoveVariantFromDefender(const FieldPlayer* defender, const FieldPlayer& player, float distance)
{
    if (defender != nullptr) {
        if (distance < 1.5f)
            return 2;
        return static_cast<uint8_t>(2 + core::RandomInRange(core::RandomStream::Game, 4));
    }
    // With nobody ahead, an even draw picks between 2 and 3 for a fast carrier, and between 4 and
    // 5 for a slower one.
    const bool half = core::RandomInRange(core::RandomStream::Game, 2) == 0;
    if (player.speed > kFastCarrier)
        return half ? 2 : 3;
    return half ? 4 : 5;
}

bool AssignPushOpcode34(FieldPlayer& player, uint8_t variant, uint8_t side)
{
    if (!CarrierMayMove34(player))
        return false;
    uint8_t d = variant;
    uint8_t c = side;
    // Variant 0 never looks for a defender: a side of 0 is passed on as it is, and variant 0
    // itself stays unless the side is 3 or the carrier is nearly still.
    if (variant == 0) {
        if (side == kMoveAnyDirection)
            d = Agility(player) > 0.7f ? 5 : 4;
        else if (player.speed < kSlowCarrier)
            d = 5;
    } else if (side == 0 || variant == 1) {
        // The side is settled before the variant, and both may draw. Variant 1 with side 0 and a
        // defender 1 unit ahead draws at most for the side and then sends variant 2.
        float distance = 0.0f;
        const FieldPlayer* defender = DefenderAhead(player, 45.0f, distance);
        if (side == 0)
            c = MoveSideFromDefender(defender, player);
        if (variant == 1)
            d = MoveVariantFromDefender(defender, player, distance);
    }
    return Push(player, kJukeCommand, d, c);
}

bool CarrierMayArmSwitch(const FieldPlayer& player)
{
    // The pending animation must be a carrying one, and unlike the gates of 34 and 35 this one
    // does not ask for live play.
    return HoldsBall(player) && IsCarryingAnimation(anim::AnimLayersPendingAnim(player.layers)) &&
           !BusyHead(player.script[0].Opcode(), {kSpinCommand, kArmSwitchCommand}, true);
}

bool AssignPushOpcode85(FieldPlayer& player)
{
    if (!CarrierMayArmSwitch(player))
        return false;
    return Push(player, kArmSwitchCommand, 0, 0);
}

// Settles the carrying side for the command at the script's head and answers 6 for side 1, 7 for
// side 2, 0 when no defender is near enough, or 23 when an arm switch was pushed. A head whose
// byte 1 is already 1 or 2 keeps that choice; otherwise the choice made here is written back to
// it.
uint8_t ArmMoveSide(FieldPlayer& player)
{
    AssignmentCommand& head = player.script[0];
    uint8_t answer = 0;
    if (head.bytes[1] == 1) {
        if (player.sideMarker != 1)
            PlayerSetCarryArm(player, 1);
        answer = 6;
    } else if (head.bytes[1] == 2) {
        if (player.sideMarker != 2)
            PlayerSetCarryArm(player, 2);
        answer = 7;
    } else {
        float distance = 0.0f;
        const FieldPlayer* defender = DefenderAhead(player, 135.0f, distance);
        if (defender != nullptr && distance <= 5.0f) {
            // This uses where the defender stands now, not the predicted place that the side
            // pickers use.
            const bool beyondHalf =
                ((BearingTo(player, {defender->position.x, defender->position.y}) - player.heading) &
                 core::kAngleMask) > core::kHalfTurn;
            head.bytes[1] = beyondHalf ? 1 : 2;
            answer = beyondHalf ? 6 : 7;
            // The ball goes to the arm away from him unless it is carried on the other side already, which the arm
            // switch below then changes.
            const uint8_t arm = beyondHalf ? 1 : 2;
            const uint8_t other = beyondHalf ? 2 : 1;
            if (player.sideMarker != other && player.sideMarker != arm)
                PlayerSetCarryArm(player, arm);
        } else {
            head.bytes[1] = 3;
        }
    }
    if (AssignPushOpcode85(player)) {
        // The push moved the earlier command down to entry 1, so it must be reached there: the
        // reference taken above names entry 0, which now holds command 85.
        player.script[1].bytes[1] = 3;
        return 23;
    }
    // No switch command was pushed, so the arm is set at once.
    if (answer == 6)
        PlayerSetCarryArm(player, 1);
    else if (answer == 7)
        PlayerSetCarryArm(player, 2);
    return answer;
}

bool CanLeap(const FieldPlayer& player)
{
    const PlayPhase phase = CurrentPlayPhase();
    if (phase != PlayPhase::DuringPlay && phase != PlayPhase::PostPlay)
        return false;
    // A diving player may still leap; every other busy head refuses.
    const uint8_t head = player.script[0].Opcode();
    // The dive is on the common busy list and has to be let through before it is consulted. The
    // leap is on that list too, so a leaping player cannot start another.
    if (head != kDiveCommand && BusyHead(head, {17, kJukeCommand, kSpinCommand}, true))
        return false;
    const uint16_t current = player.CurrentAnimId();
    return std::find(kNoLeapAnims.begin(), kNoLeapAnims.end(), current) == kNoLeapAnims.end();
}

bool AssignPushOpcode36(FieldPlayer& player)
{
    return CanLeap(player) && Push(player, kLeapCommand, 0, 0);
}

// Answers 0 when an evasion was chosen and variant and side were written, and 1 when there is
// none, leaving both untouched. Team-mates and engaged defenders give 1 before anything is drawn.
int32_t EvadeTest(FieldPlayer& carrier, FieldPlayer& defender, float distance, uint8_t& variant, uint8_t& side)
{
    if (defender.team == carrier.team || IsPlayerEngaged(&defender))
        return 1;
    // The mean of the defender's two ratings as a fraction: 200 and 100 give 150 / 255, about
    // 0.59, the chance that the draw below passes. The draw comes first in the condition, so it is
    // taken whatever the angles are.
    const float e = (static_cast<float>(defender.RatingOf(Rating::Awareness)) +
                     static_cast<float>(defender.RatingOf(Rating::Agility))) /
                    2.0f / 255.0f;
    const core::Angle toCarrier = EntityAngleTo(defender, carrier);
    const core::Angle defenderOff = core::AngleDistance(defender.heading, toCarrier);
    const core::Angle toDefender = EntityAngleTo(carrier, defender);
    const core::Angle carrierOff = core::AngleDistance(carrier.heading, toDefender);
    if (core::RandomUnit(core::RandomStream::Game) < e && defenderOff > Degrees(25) && defenderOff < Degrees(85) &&
        carrier.speed > 0.07f && carrierOff > Degrees(20) && carrierOff < Degrees(90) && distance <= 4.0f) {
        variant = 3;
        side = Agility(carrier) > 0.7f ? 5 : 4;
        return 0;
    }
    const core::Angle reversed = (carrier.heading + core::kHalfTurn) & core::kAngleMask;
    // Zero when the two head in exactly opposite directions. If both lean 10 degrees towards the
    // same side of the line between them, the difference is 20 and equals the sum of their
    // offsets, so the test goes on; leaning to opposite sides gives 0 and ends it.
    const core::Angle difference = core::AngleDistance(defender.heading, reversed);
    const core::Angle cones = defenderOff + carrierOff;
    if (difference == 0 || difference < cones)
        return 1;
    // The divisor cannot be zero after the check above, and the ratio is at most 1, so the limit
    // lies between 10 and 60 degrees. With both 10 degrees off, the ratio is 0.5, the limit 35,
    // and the side 1.
    const float ratio = static_cast<float>(carrierOff) / static_cast<float>(difference);
    side = carrierOff < Degrees(10.0f + 50.0f * ratio) ? 1 : 2;
    variant = distance > 3.145f ? 5 : 4;
    return 0;
}

uint8_t LeapStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    LeapVariant(*player);
    player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    // Cleared once the animation is queued, so that the update does not take an earlier
    // animation's end for the end of this leap.
    player->flags &= ~kPlayerAnimDone;
    AddPlayerFatigue(*player, FatigueEvent::Move);
    RecordReplayEvent(CurrentReplayRecorder(), kLeapReplayEvent, player, &player->position);
    return 0;
}

uint8_t LeapUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    // The command ends when the animation reports done, and also when another animation has taken
    // the leap's place, so a replaced leap cannot hold the script.
    if ((player->flags & kPlayerAnimDone) == 0 && anim::AnimLayersPendingAnim(player->layers) == kAnimLeap)
        return 0;
    player->flags &= ~kPlayerAnimDone;
    player->request = {0.8f, player->heading, player->heading, static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
    return 1;
}

uint8_t LeapInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    player->request = {0.8f, player->heading, player->heading, static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
    // Unlike the normal end, an interrupted leap also drops the pending action.
    PlayStateOf(*player).pendingAction = 0;
    return 1;
}

// True only while command 28 is at the head and its two operand bytes decode to a negative move
// reference, meaning that no catch move is chosen yet.
bool Cmd28CatchWindowOpen(const FieldPlayer& player)
{
    const AssignmentCommand& head = player.script[0];
    if (head.Opcode() != kCatchMoveCommand)
        return false;
    int32_t ball = 0;
    CatchMoveRef ref = kNoCatchMove;
    DecodeAnimOperand(head.bytes[1], head.bytes[2], ball, ref);
    return ref < 0;
}

}  // namespace match
