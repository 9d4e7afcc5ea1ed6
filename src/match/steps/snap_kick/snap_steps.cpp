/*
 * Runs the scripted commands a player carries out around the snap: holding a set stance, calling
 * the cadence, reading the coverage, taking the snap, holding for a kick, walking to a formation
 * spot and spotting the kick-off ball. Each command keeps its progress in the player's work area,
 * which its start function fills and its update advances; an update answers 1 to end the command
 * and 0 to stay on it. Updates write a movement request, start clips and wait on animation flags,
 * so a stale done flag would end a wait early. The cadence reaches team mates through a mark in
 * their stance work, which their own update picks up.
 */
#include "match/steps/snap_kick/snap_steps.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/player_routines.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/blocking/snap_pressure.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/rules/penalty_rules.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace match {
namespace {

constexpr uint8_t kSetStanceCommand = 68;
constexpr uint8_t kCadenceCommand = 69;
constexpr uint8_t kHolderCommand = 53;
constexpr uint8_t kSpotBallCommand = 79;
constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint16_t kAnimBackReaction = 185;
constexpr uint16_t kAnimFullbackReaction = 184;
constexpr uint16_t kAnimLinemanReaction = 183;
constexpr uint16_t kAnimStanceDown = 86;
constexpr uint16_t kAnimStanceUp = 85;
/// The run cycle at a standstill: a loop, which never raises the end of its clip.
constexpr uint16_t kAnimStandLoop = 74;
constexpr int32_t kBallStateAtRest = 9;
constexpr int32_t kLateSeconds = 120;
constexpr float kMovingSpeed = 0.026f;
constexpr int32_t kPreSnapReadEvent = 65;
constexpr int32_t kSnapReaction = 9;
constexpr int32_t kSoundCadence = 19;
constexpr int32_t kSoundSilentCount = 23;
constexpr float kCrowdLoud = 0.85f;
constexpr float kCrowdGesture = 0.765f;
constexpr int32_t kFlinchWindowTicks = 20;
// An angle has 2^24 units to the full turn: 360 times this factor is about 16777216, and a quarter
// turn is 4194304. The script bytes use the same scale, a 7-bit heading being shifted up by 17 and
// an 8-bit one taken from bits 16 to 23.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr float kShuffleSpeed = 1.3f;
constexpr float kHolderAnimSpeed = 1.0f / 1.1f;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

/// The variants of the snap animation by snap kind 0..11.
constexpr std::array<uint8_t, 12> kSnapVariants = {1, 2, 3, 4, 7, 5, 6, 12, 13, 14, 15, 16};

/// Correct-read chances by Awareness on the 0..99 scale, from the top band down.
struct ReadBand {
    int32_t lowest;
    float chance;
};
// PreSnapReadChance takes the first band whose lower bound is met, so the bounds must fall from
// first to last, and the last must stay at 0 to catch the rest.
constexpr std::array<ReadBand, 6> kReadBands = {
    {{90, 0.97f}, {80, 0.90f}, {75, 0.85f}, {70, 0.80f}, {60, 0.70f}, {0, 0.50f}}};
// The order is a priority. Masks 1 to 64 exclude one another in PreSnapSituation, so for a correct
// read it makes 128 win over whichever of them holds as well. For a wrong read it sets the order
// in which the failed options are collected.
constexpr std::array<uint8_t, 8> kReadMasks = {128, 1, 2, 4, 8, 16, 32, 64};

FieldPlayer* PlayerOf(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index);
}

AssignEntity EntityOf(FieldPlayer& player)
{
    return {player.script.data(), player.team, player.index, &player};
}

bool IsLinemanRole(uint8_t position)
{
    return position == static_cast<uint8_t>(PositionCode::LT) || position == static_cast<uint8_t>(PositionCode::LG) ||
           position == static_cast<uint8_t>(PositionCode::RG) || position == static_cast<uint8_t>(PositionCode::RT);
}

// Late is strictly below 120 on the game clock in quarter 2, 4 or 5; at exactly 120 it answers
// false. CadenceReaction, the silent count and PlayerSignalEvent19 hold back on it.
bool LateInHalf()
{
    const int32_t quarter = ClockQuarter();
    return (quarter == 2 || quarter == 4 || quarter == 5) && ClockTimerCount(ClockTimer::GameClock) < kLateSeconds;
}

/// Resets the variant links, sets the first three variant bytes and plays the animation.
void PlayWithVariants(FieldPlayer& player, uint16_t animId, uint8_t v1, uint8_t v2 = 0xFF, uint8_t v3 = 0xFF,
                      float speed = 1.0f)
{
    // The reset comes first because it clears the links, and the variants have to be in place
    // before the clip starts. Callers that wait for the end of the clip clear kPlayerAnimDone
    // themselves.
    EntityResetAnimation(player);
    player.links[0] = v1;
    player.links[1] = v2;
    player.links[2] = v3;
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, speed, &player);
}

void Stand(FieldPlayer& player)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    player.request.speed = 0.0f;
}

// Lets ArmFlinch leave a lineman unarmed while a flinch clip is already pending somewhere on the
// offense. Empty player slots are skipped.
bool AnyOffensivePlayerInFlinch()
{
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(offence, index);
        if (player != nullptr && anim::AnimLayersPendingAnim(player->layers) == kAnimFlinch)
            return true;
    }
    return false;
}

/// Either of the two false-start options: the plain one, or the hard count's.
bool FalseStartOptionOn()
{
    return IsFalseStartOptionOn(kLineFalseStartVariant) || IsFalseStartOptionOn(kHardCountFalseStartVariant);
}

/// The flinch test of a lineman in his down stance while the snap window is open.
void FlinchTest(FieldPlayer& player, SetStanceState& state)
{
    const BallRecord* ball = CurrentBall();
    if (anim::AnimLayersPendingAnim(player.layers) != kAnimStanceDown || ball == nullptr ||
        BallGetState(ball, nullptr) != kBallStateAtRest || !PrePlaySnapWindow() || state.flinchArmed == 0)
        return;
    // One arming buys one test: the mark is spent before the draws, so a failed test is not
    // repeated on the next update until ArmFlinch sets it again.
    state.flinchArmed = 0;
    const int32_t hardCount = PrePlayCountLevel();
    if ((hardCount == 0 && !PrePlaySnapWindow()) || !FalseStartOptionOn())
        return;
    // The larger m, the rarer the flinch, since the draw below must hit 0 in a range of a quarter
    // of m. With a random part of 20, Awareness 200 and fatigue 0.4, m is 550 and the chance 1 in
    // 137; a count level of 3 cuts m to 183.3 and makes it 1 in 45.
    float m =
        static_cast<float>(core::RandomInRange(core::RandomStream::Game, 50) + player.RatingOf(Rating::Awareness));
    m *= PlayerFatigue(player) <= 0.5f ? 2.5f : 1.5f;
    if (hardCount != 0)
        m /= static_cast<float>(hardCount);
    if (CrowdNoiseFactor() > kCrowdLoud)
        m *= 0.92f;
    // The draw is made even over an empty range, which answers 0: stream 0 counts every draw.
    if (core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(0.25f * m)) != 0)
        return;
    // The second gate reads the snap pressure as a percentage: a draw of 0 to 99 must fall below
    // it, so a pressure of 30 lets through 30 in 100 of the cases that got this far.
    if (FalseStartOptionOn() && core::RandomInRange(core::RandomStream::Game, 100) >= SnapPressure())
        return;
    const bool plusSide = player.position.x > ScrimBallSpot().x;
    PlayWithVariants(player, kAnimFlinch, plusSide ? 1 : 2);
    // The window comes to 20 to 39 ticks. SetStanceUpdate counts it down and calls the penalty at
    // its end only if play has not started by then.
    state.flinchTimer = kFlinchWindowTicks + core::RandomInRange(core::RandomStream::Game, 20);
    player.flags &= ~(kPlayerAnimDone | kPlayerSetPose);
}

/// The set reaction of a back or lineman to the cadence.
void SetReaction(FieldPlayer& player)
{
    const auto position = static_cast<PositionCode>(player.playingPosition);
    const FieldPlayer* quarterback = PlayerFindByRole(player.team, static_cast<uint8_t>(PositionCode::QB), 0);
    const bool plusOfQuarterback = quarterback != nullptr && player.position.x > quarterback->position.x;
    // Variant 3 goes to a player at a greater x than the quarterback. A player level with him or
    // on the other side gets 6, and so does anyone when no quarterback is found.
    const uint8_t toward = plusOfQuarterback ? 3 : 6;
    if (position == PositionCode::HB)
        PlayWithVariants(player, kAnimBackReaction, 1, toward);
    else if (position == PositionCode::FB)
        PlayWithVariants(player, kAnimFullbackReaction, 1, toward);
    else if (IsLinemanRole(player.playingPosition)) {
        // The stance has to be read before PlayWithVariants, which replaces the pending clip; read
        // afterwards it could no longer tell the down stance (variant 3) from the others (variant
        // 2).
        const uint16_t stance = anim::AnimLayersPendingAnim(player.layers);
        PlayWithVariants(player, kAnimLinemanReaction, 1, 0xFF, stance == kAnimStanceDown ? 3 : 2);
    } else
        return;
    player.flags &= ~(kPlayerAnimDone | kPlayerSetPose);
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
}

/// The back test of the cadence reaction: a halfback, or a fullback lined up beside and ahead of him.
bool BackReacts(const FieldPlayer& player)
{
    const FieldPlayer* quarterback = PlayerFindByRole(player.team, static_cast<uint8_t>(PositionCode::QB), 0);
    // The test needs a quarterback within 3 units of the ball in depth. With one at y 25 and the
    // ball at y 30 the answer is false for every position.
    if (quarterback == nullptr || std::fabs(quarterback->position.y - ScrimBallSpot().y) > 3.0f)
        return false;
    const auto position = static_cast<PositionCode>(player.playingPosition);
    if (position == PositionCode::HB)
        return true;
    if (position != PositionCode::FB)
        return false;
    // A fullback passes only with a halfback on the field no more than 1 unit to either side of
    // him and at a smaller y. A fullback at (10, 25) passes with the halfback at (10.5, 23), but
    // not with him at (12, 23).
    const FieldPlayer* halfback = PlayerFindByRole(player.team, static_cast<uint8_t>(PositionCode::HB), 0);
    return halfback != nullptr && std::fabs(player.position.x - halfback->position.x) <= 1.0f &&
           player.position.y > halfback->position.y;
}

// Serves two callers: CadenceReaction uses it so as not to start a second reaction over a pending
// one, and SetStanceUpdate to recognise that the clip which just ended was a reaction.
bool InSetReaction(const FieldPlayer& player)
{
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    return pending == kAnimLinemanReaction || pending == kAnimFullbackReaction || pending == kAnimBackReaction;
}

/// After a set reaction the player takes his set pose again: the stance clip of his formation entry, whose ready
/// event marks him set for the snap once more. An entry that names no stance leaves him as the reaction ended.
void TakeSetPose(FieldPlayer& player)
{
    const uint16_t stance = PlayEntryStance(player);
    if (stance == 0)
        return;
    EntityResetAnimation(player);
    // All four links are emptied so that the side and stance variants of the reaction do not carry
    // over into the stance clip.
    player.links = {0xFF, 0xFF, 0xFF, 0xFF};
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, stance, 1.0f, &player);
    player.flags &= ~kPlayerAnimDone;
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
}

bool DrillModeSkipsGestures()
{
    const franchise::GameModeType type = franchise::GetGameModeType();
    return type == franchise::GameModeType::Practice || type == franchise::GameModeType::PracticeDrill;
}

/// A gesture of the cadence; the three variant bytes as the gesture state gives them.
uint8_t RunGesture(FieldPlayer& player, CadenceState& state)
{
    const float depth = ScrimBallSpot().y - player.position.y;
    // Distance in depth from the ball, in either direction, selects between the variants for a
    // quarterback close up and one further back.
    const bool near = std::fabs(depth) <= 3.0f;
    const bool skip = DrillModeSkipsGestures() || IsPlayKindSet();
    uint8_t answer = 0;
    switch (state.gestureState) {
    case 0:
        if (!skip) {
            uint8_t route = 0;
            const uint8_t index = PlayReceiverSlot(player.team, state.gestureParameter, route);
            const FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(player.team, index) : nullptr;
            // Without a receiver in the slot the side stays 0xFF and the gesture still plays;
            // otherwise 3 means that the receiver stands at a smaller x than the player, and 6
            // that he does not.
            const uint8_t side = receiver == nullptr ? 0xFF : (player.position.x > receiver->position.x ? 3 : 6);
            CadenceGesture(player, 1, side, 0xFF);
            CadenceReactions(player, true);
        }
        break;
    case 1:
        if (skip) {
            // A skipped gesture 1 answers 1, which CadenceUpdate passes on, so the cadence command
            // ends at once instead of waiting for a clip that was not started.
            answer = 1;
            break;
        }
        CadenceGesture(player, near ? 1 : 4, 0xFF, 0xFF);
        CadenceReactions(player, false);
        // The mark makes CadenceInterrupt answer 0 during the pre-play phase. CadenceUpdate takes
        // it off once the gesture clip has ended.
        state.audiblePending = 1;
        break;
    case 2:
        // Scrimmage flag 24 limits this gesture to one showing for as long as the flag stays set,
        // even if the cadence command is started again and its own work is cleared.
        if (!ScrimFlag(24)) {
            const bool setPose = (player.flags & kPlayerSetPose) != 0;
            CadenceGesture(player, 2, 1, setPose ? (near ? 1 : 2) : 0);
            ScrimSetFlag(24, true);
            if (player.team == 0)
                SoundEventPostPerson(kSoundSilentCount, player);
        }
        break;
    case 3:
        CadenceGesture(player, near ? 3 : 4, 0xFF, 0xFF);
        break;
    case 4:
        if (!DrillModeSkipsGestures() && near) {
            const FieldEntity* motion = EntityFromHandle(MotionManHandle());
            const uint8_t side = motion != nullptr && player.position.x > motion->position.x ? 3 : 6;
            CadenceGesture(player, 6, side, 0xFF);
        }
        break;
    case 5:
        if (!near && ClockTimerCount(ClockTimer::PlayClock) >= 10 && GetPrePlayTempo() != PrePlayTempo::Hurry)
            CadenceGesture(player, 5, 0xFF, 0xFF);
        break;
    default:
        break;
    }
    // The state goes back to idle on every path, also when a condition suppressed the gesture, so
    // a request gets one try and is not repeated on later updates.
    state.gestureState = -1;
    return answer;
}

}  // namespace

// A kind beyond the table answers 2, which keeps the lookup in bounds. Kind 4, for example, gives
// 7.
uint8_t SnapVariant(uint8_t kind)
{
    return kind < kSnapVariants.size() ? kSnapVariants[kind] : 2;
}

// Awareness is scaled from 0..255 to 0..99 with integer division, which rounds down at the band
// edges: 232 becomes 90 and gives 0.97, while 231 becomes 89 and gives 0.90. A rating that scales
// below 0 meets no band and gets the last chance, 0.50.
float PreSnapReadChance(int32_t awareness)
{
    const int32_t scaled = awareness * 99 / 255;
    for (const ReadBand& band : kReadBands) {
        if (scaled >= band.lowest)
            return band.chance;
    }
    return kReadBands.back().chance;
}

// Decides whether FlinchTest may run for this player. The opcode is checked first because the
// stance work has meaning only while the stance is his current command. The tests run in order of
// precedence: a practice drill disarms, a position outside the four line roles arms, a flinch
// already pending on the offense disarms, and a false-start option arms whatever the clock says.
void ArmFlinch(FieldPlayer& player)
{
    if (player.script[0].Opcode() != kSetStanceCommand)
        return;
    SetStanceState& state = player.work.setStance;
    if (pending::PracticeDrillActive()) {
        state.flinchArmed = 0;
        return;
    }
    if (!IsLinemanRole(player.playingPosition)) {
        state.flinchArmed = 1;
        return;
    }
    if (AnyOffensivePlayerInFlinch()) {
        state.flinchArmed = 0;
        return;
    }
    if (FalseStartOptionOn()) {
        state.flinchArmed = 1;
        return;
    }
    // With both options off the clock decides. Quarter 5 disarms at any time, and 120 or more left
    // arms in the others. Below 120, quarter 2 disarms and quarter 4 arms only the side in the
    // lead: ahead 20 to 17 gives 1, while a tie or a deficit gives 0. Quarters 1 and 3 stay armed.
    const int32_t quarter = ClockQuarter();
    if (quarter == 5)
        state.flinchArmed = 0;
    else if (ClockTimerCount(ClockTimer::GameClock) >= kLateSeconds)
        state.flinchArmed = 1;
    else if (quarter == 2)
        state.flinchArmed = 0;
    else if (quarter == 4)
        state.flinchArmed = ScrimScore(player.team) > ScrimScore(1 - player.team) ? 1 : 0;
    else
        state.flinchArmed = 1;
}

// Leaves only a mark; SetStanceUpdate plays the reaction on the player's own next update and
// clears it. A player who is not in his stance command, or whose reaction clip is still pending,
// is left alone.
void CadenceReaction(FieldPlayer& player)
{
    if (LateInHalf() || player.script[0].Opcode() != kSetStanceCommand || DrillModeSkipsGestures())
        return;
    if (InSetReaction(player) || !BackReacts(player))
        return;
    player.work.setStance.cadenceReaction = 1;
}

void CadenceReactions(FieldPlayer& player, bool backsOnly)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate == nullptr || mate == &player)
            continue;
        const auto position = static_cast<PositionCode>(mate->playingPosition);
        const bool back = position == PositionCode::HB || position == PositionCode::FB;
        const bool lineman = IsLinemanRole(mate->playingPosition);
        if (!back && (backsOnly || !lineman))
            continue;
        const int32_t draw = core::RandomInRange(core::RandomStream::Game, 100);
        // Draws run from 0 to 99, so a back passes on 71 to 99, which is 29 in 100, and a lineman
        // on 86 to 99, which is 14 in 100. The first to pass ends the loop, whether or not
        // CadenceReaction then marks him, so one call marks at most one player and lower slots are
        // asked first.
        if (draw > (back ? 70 : 85)) {
            CadenceReaction(*mate);
            return;
        }
    }
}

// Taking away the set pose is what sends CadenceUpdate into its waiting branch; when this clip
// ends, that branch gives the pose back and plays the set clip again.
void CadenceGesture(FieldPlayer& player, uint8_t variant1, uint8_t variant2, uint8_t variant3)
{
    PlayWithVariants(player, kAnimCadenceGesture, variant1, variant2, variant3);
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    player.flags &= ~(kPlayerAnimDone | kPlayerSetPose);
}

// Turns a signal into a queued gesture: a is the gesture number and b its parameter, and
// CadenceUpdate runs it on its next pass. Outside the late minutes the signal is dropped unless
// the player is on his cadence command and in the set pose, so it cannot break into a running
// gesture.
void PlayerSignalEvent19(FieldPlayer& player, int32_t a, int32_t b)
{
    if (LateInHalf()) {
        // Late in the half only the sound is made. No gesture is queued, b is not used, and
        // signals other than 0 and 1 do nothing.
        if (a == 1)
            SoundEventPostPerson(kSoundCadence, player, player.team, 1, 0);
        else if (a == 0)
            SoundEventPostPerson(kSoundCadence, player, player.team, 0, 1);
        return;
    }
    if (player.script[0].Opcode() != kCadenceCommand || (player.flags & kPlayerSetPose) == 0)
        return;
    CadenceState& state = player.work.cadence;
    state.gestureState = static_cast<int8_t>(a);
    state.gestureParameter = static_cast<uint8_t>(b);
    // Set here rather than left to RunGesture, so that CadenceInterrupt already answers 0 between
    // the signal and the update that starts the gesture.
    if (a == 1)
        state.audiblePending = 1;
    if (a == 0 || a == 1)
        SoundEventPostPerson(kSoundCadence, player, player.team, a, b);
}

uint8_t SetStanceStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    // Clearing the work disarms the flinch and drops any pending reaction or running timer, so a
    // new stance stays unarmed until ArmFlinch is called.
    player->work.setStance = {};
    player->flags &= ~kPlayerAnimDone;
    player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    return 0;
}

// Answers 0 while the flinch clip is pending and 1 otherwise, also when there is no player.
uint8_t SetStanceInterrupt(AssignEntity& entity)
{
    const FieldPlayer* player = PlayerOf(entity);
    return player != nullptr && anim::AnimLayersPendingAnim(player->layers) == kAnimFlinch ? 0 : 1;
}

uint8_t SetStanceUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    (void)QueueAfterPlayReaction(*player, 1);
    SetStanceState& state = player->work.setStance;
    // The reaction comes before the flinch test on purpose: it replaces the down-stance clip, and
    // FlinchTest goes ahead only with that clip pending, so a lineman cannot start both in one
    // update.
    if (state.cadenceReaction != 0) {
        state.cadenceReaction = 0;
        SetReaction(*player);
    }
    // Nothing in the match marks a player's formation as done while he stands set, so the stance never ends here
    // for that reason: it ends at the snap, or when another command takes its place.
    if (state.flinchTimer > 0) {
        state.flinchTimer -= kStepTicks;
        // The phase is looked at only when the window runs out. A snap before that moment means
        // that the flinch goes without a penalty.
        if (state.flinchTimer <= 0 && CurrentPlayPhase() == PlayPhase::PrePlay)
            CallPenalty(player, static_cast<int32_t>(PenaltyKind::FalseStart), nullptr, 1.0f);
    } else {
        FlinchTest(*player, state);
    }
    // Only two kinds of clip need an action at their end: a flinch leaves the player standing, and
    // a set reaction leads back into his stance. The stance clip itself may end without any
    // change.
    if ((player->flags & kPlayerAnimDone) != 0) {
        const uint16_t pending = anim::AnimLayersPendingAnim(player->layers);
        if (pending == kAnimFlinch) {
            Stand(*player);
            RequestStyle(*player, 0);
        } else if (InSetReaction(*player)) {
            TakeSetPose(*player);
        }
    }
    return 0;
}

uint8_t CadenceStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    CadenceState& state = player->work.cadence;
    state = {};
    // Idle has to be written after the clearing, because the zero left by it is a real gesture
    // number and would run on the first set update.
    state.gestureState = -1;
    if ((player->flags & kPlayerSetPose) == 0)
        PlayWithVariants(*player, kAnimCadenceSet, 0xFF);
    state.crowdGesture = core::RandomInRange(core::RandomStream::Game, 100) < 75 ? 1 : 0;
    if (player->script[0].bytes[1] == 1)
        state.gestureState = 1;
    return 0;
}

// Holds the command while a gesture 1 is still to be finished before the snap. Once the phase has
// moved on the answer is 1 even with the mark set, so a pending gesture cannot hold up the play.
uint8_t CadenceInterrupt(AssignEntity& entity)
{
    const FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    return player->work.cadence.audiblePending != 0 && CurrentPlayPhase() == PlayPhase::PrePlay ? 0 : 1;
}

uint8_t CadenceUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    (void)QueueAfterPlayReaction(*player, 1);
    CadenceState& state = player->work.cadence;
    const bool setPose = (player->flags & kPlayerSetPose) != 0;
    // The silent count is for side 0 when no controller steers it and the crowd is loud. It
    // overwrites a gesture queued since the last update, and silentCountDone limits it to one
    // request for each start of the cadence.
    if (state.silentCountDone == 0 && player->team == 0 && PctlSideController(0) == kNoSideController &&
        CrowdNoiseFactor() > kCrowdGesture && ClockTimerCount(ClockTimer::PlayClock) > 8 &&
        ClockTimerCount(ClockTimer::GameClock) > 8 && !ScrimOffenseSideFlag() && !LateInHalf() && setPose) {
        state.silentCountDone = 1;
        state.gestureState = 2;
        state.gestureParameter = 0;
    }
    if (!setPose) {
        // The wait is for the end of the clip he is in; the standing loop never ends, and a quarterback whom a
        // stoppage before the snap left standing in it would wait for ever, so he takes his set from it at once.
        const uint16_t pending = anim::AnimLayersPendingAnim(player->layers);
        const bool ended = (player->flags & kPlayerAnimDone) != 0 || pending == kAnimStandLoop;
        // A pending set clip is left to run, and the branch goes on waiting until the set flag
        // appears. Any other clip that has ended, such as a gesture, leads straight back to the
        // set pose.
        if (pending != kAnimCadenceSet && ended) {
            player->flags |= kPlayerSetPose;
            PlayWithVariants(*player, kAnimCadenceSet, 0xFF);
            if (state.audiblePending != 0) {
                state.audiblePending = 0;
                // After gesture 1 the cadence gives way to a following command if the script has
                // one; with an empty slot behind it the player stays in the cadence.
                if (!player->script[1].Empty())
                    return 1;
            }
        }
        return 0;
    }
    // When the whole offense is set, gesture 5 is queued once. It waits for an idle state so that
    // it does not displace a requested gesture.
    if (state.gestureState == -1 && state.setForSnapDone == 0 && OffenseAllPlayersSet()) {
        state.setForSnapDone = 1;
        state.gestureState = 5;
    }
    if (state.gestureState >= 0)
        return RunGesture(*player, state);
    return 0;
}

// Answers whether one coverage situation holds for this receiver. Masks 1 to 64 combine whether a
// defender is matched to him with the number of deep zone defenders: matched with 2 deep is mask
// 4, unmatched with 2 deep is 16. Two combinations belong to no mask: matched with 0 deep and
// unmatched with 1 deep. An own read in a practice drill turns down every mask but 0.
bool PreSnapSituation(const FieldPlayer& player, uint8_t mask)
{
    if (mask != 0 && PracticeDrillOwnRead())
        return false;
    const bool matchup = DefenderCoveringReceiver(player) != nullptr;
    const int32_t deep = CountDeepZoneDefenders();
    switch (mask) {
    case 0:
        return true;
    case 1:
        return !matchup && deep == 0;
    case 2:
        return matchup && deep == 1;
    case 4:
        return matchup && deep == 2;
    case 8:
        return matchup && deep > 2;
    case 16:
        return !matchup && deep == 2;
    case 32:
        return !matchup && deep == 3;
    case 64:
        return !matchup && deep >= 4;
    case 128: {
        if (RushersOutnumberBlockers())
            return true;
        const auto defence = static_cast<uint8_t>(1 - player.team);
        bool assignedNear = false;
        bool rusherNear = false;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* d = PlayerRecordAt(defence, index);
            if (d == nullptr)
                continue;
            const float dx = d->position.x - player.position.x;
            const float dy = d->position.y - player.position.y;
            // Distances are compared squared, so the limit is 5 units and lies outside: a defender
            // 3 across and 4 deep gives 25 and is passed over.
            if (dx * dx + dy * dy >= 25.0f)
                continue;
            if (ManCoverageReceiver(*d) == &player)
                assignedNear = true;
            const uint8_t command = d->script[0].Opcode();
            if ((command == kRushCommand || command == kBlitzLegCommand) && !IsDefensiveLineman(*d))
                rusherNear = true;
        }
        // The situation holds when nobody within reach is assigned to the receiver, which includes
        // nobody being near at all, or when a near defender who is not a lineman is rushing, even
        // if another one covers him.
        return !assignedNear || rusherNear;
    }
    default:
        return false;
    }
}

void PreSnapRead(FieldPlayer& player)
{
    PreSnapReadWork& work = player.work.preSnapRead;
    const float chance = PreSnapReadChance(player.RatingOf(Rating::Awareness));
    // One draw settles the whole read, so all masks below are judged by the same correct or wrong
    // choice.
    const bool correct = core::RandomUnit(core::RandomStream::Game) <= chance;
    // Only a pair whose situation fails is a wrong choice; one that holds under a wrong read is simply passed over.
    std::array<uint8_t, 3> wrong{};
    size_t wrongCount = 0;
    std::array<bool, 3> remembered{};
    int32_t chosen = -1;
    // Take pair 0 with mask 2 and option 10, pair 1 with mask 4 and option 20, and a matched
    // receiver facing 2 deep defenders. Mask 2 fails and option 10 is noted as wrong; mask 4
    // holds, so a correct read takes 20. A wrong read passes over 20 and ends up with 10.
    for (const uint8_t mask : kReadMasks) {
        for (size_t pair = 0; pair < work.pairs.size(); ++pair) {
            if ((work.pairs[pair][0] & mask) == 0)
                continue;
            if (PreSnapSituation(player, mask)) {
                if (correct)
                    chosen = work.pairs[pair][1];
            } else if (!remembered[pair]) {
                // A pair can carry several masks, and noting it once keeps the list within its
                // three places and gives each failed option an equal share in the draw.
                remembered[pair] = true;
                wrong[wrongCount++] = work.pairs[pair][1];
            }
            // Only the first pair that carries the mask is tried; a later pair with the same bit
            // is not reached for it.
            break;
        }
        if (chosen >= 0)
            break;
    }
    if (chosen < 0 && !correct && wrongCount > 0)
        chosen =
            wrong[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(wrongCount)))];
    // A correct read in which no situation holds, or a wrong one with no failed option, leaves the
    // route as it is. Option 0 counts as a choice, which is why the test is for a negative number.
    if (chosen < 0)
        return;
    if (InstallRouteOption(RouteOptionTable::OptionRoutes, chosen, player, true))
        RecordReplayEvent(CurrentReplayRecorder(), kPreSnapReadEvent, &player, &player.position);
}

// The read is spread over two script entries: bytes 1 to 3 of the current command hold the masks,
// and the same bytes of the command behind it hold the options. Until a route is installed the
// player keeps his present heading and speed.
uint8_t PreSnapReadStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    PreSnapReadWork& work = player->work.preSnapRead;
    work = {};
    const AssignmentCommand& own = player->script[0];
    const AssignmentCommand& behind = player->script[1];
    work.marked = own.bytes[1] & 0x80;
    // The top bit of this byte is the mark set by PreSnapReadPrepare, so it is cut off here. Mask
    // 128 can therefore come only from the second or third pair.
    work.pairs[0] = {static_cast<uint8_t>(own.bytes[1] & 0x7F), behind.bytes[1]};
    work.pairs[1] = {own.bytes[2], behind.bytes[2]};
    work.pairs[2] = {own.bytes[3], behind.bytes[3]};
    // The third pair counts only when one of the first two has no mask.
    if (work.pairs[0][0] != 0 && work.pairs[1][0] != 0)
        work.pairs[2] = {0, 0};
    player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player->request.speed = player->speed * kSpeedToFraction;
    player->request.direction = player->heading;
    return 0;
}

uint8_t PreSnapReadUpdate(AssignEntity& entity)
{
    if (FieldPlayer* player = PlayerOf(entity))
        PreSnapRead(*player);
    return 0;
}

void PreSnapReadPrepare(AssignmentCommand& command)
{
    command.bytes[1] |= 0x80;
}

uint8_t TakeSnapStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    TakeSnapWork& work = player->work.takeSnap;
    work = {};
    // The byte holds a heading in 128 steps to the turn: 32 shifted by 17 is 4194304, a quarter
    // turn.
    work.postSnapHeading = static_cast<int32_t>(player->script[0].bytes[2] & 0x7F) << 17;
    const uint16_t pending = anim::AnimLayersPendingAnim(player->layers);
    // A player already moving is let through by the first update without a snap clip. One whose
    // snap clip is already pending does not count as moving, however fast he goes.
    work.moving = player->speed >= kMovingSpeed && pending != kAnimSnapTurn && pending != kAnimSnap ? 1 : 0;
    return 0;
}

void SnapAnimation(FieldPlayer& player)
{
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    // A snap clip already running is kept, since starting it again would throw it back to its
    // beginning.
    if (pending == kAnimSnapTurn || pending == kAnimSnap)
        return;
    const TakeSnapWork& work = player.work.takeSnap;
    const uint8_t kind = player.script[0].bytes[1];
    const uint8_t variant = SnapVariant(kind);
    const FieldPoint spot = ScrimBallSpot();
    const bool plusOfSpot = player.position.x > spot.x;
    switch (kind) {
    case 1:
    case 4:
    case 6:
        player.request.mode = static_cast<uint8_t>(RequestMode::TurnOnSpot);
        player.request.direction = work.postSnapHeading;
        player.request.facing = work.postSnapHeading;
        player.request.speed = 1.0f;
        PlayWithVariants(player, kAnimSnapTurn, variant);
        return;
    case 5:
    case 7: {
        // Code 22 swaps the two sides unless code 23 holds too. A player at a greater x than the
        // ball gets 3 normally and 6 when swapped.
        bool reversed =
            ConditionHolds(player.strategy.codes, player, 22) && !ConditionHolds(player.strategy.codes, player, 23);
        const bool plus = plusOfSpot != reversed;
        PlayWithVariants(player, kAnimSnap, variant, plus ? 3 : 6);
        return;
    }
    case 8:
    case 9: {
        // The second variant follows the slide of the blocking: direction 3 gives 6 and direction
        // 4 gives 3 for everyone, 5 goes by the player's own side of the ball and 6 by the
        // opposite one. Any other direction keeps 8.
        uint8_t second = 8;
        switch (BlockSlideDirection()) {
        case 3:
            second = 6;
            break;
        case 4:
            second = 3;
            break;
        case 5:
            second = plusOfSpot ? 3 : 6;
            break;
        case 6:
            second = plusOfSpot ? 6 : 3;
            break;
        default:
            break;
        }
        PlayWithVariants(player, kAnimSnap, variant, second);
        return;
    }
    default:
        break;
    }
    if (kind > 11) {
        PlayWithVariants(player, kAnimSnap, 0xFF);
        return;
    }
    // A man who will carry the ball steps toward the hole on a run (6 off run plays); any other steps toward his
    // post-snap heading.
    uint8_t second = 6;
    if (AssignFind(AssignKind::Player, player.script.data(), kRunWithBallCommand, 0) != kAssignNotFound) {
        if (PlanCacheRunClass())
            second = (PlayInfoRunHole() & 1) == 0 ? 6 : 3;
    } else {
        // Turning the heading back by a quarter splits the circle into its two sides. Heading 0,
        // toward greater x, becomes three quarters and gives 6; a half turn becomes one quarter
        // and gives 3. Straight up or down the field also gives 3.
        second = ((work.postSnapHeading - core::kQuarterTurn) & core::kAngleMask) > core::kHalfTurn ? 6 : 3;
    }
    PlayWithVariants(player, kAnimSnap, variant, second);
}

uint8_t TakeSnapUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    TakeSnapWork& work = player->work.takeSnap;
    if (work.moving != 0)
        return 1;
    // The clip starts on the first update and not in TakeSnapStart, and the flag keeps later
    // updates from starting it again.
    if (work.started == 0) {
        work.started = 1;
        SnapAnimation(*player);
        player->flags &= ~kPlayerAnimDone;
        player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    }
    if ((player->flags & kPlayerAnimEvent) != 0 && player->script[0].bytes[1] == 3 &&
        player->team == ScrimOffenseSide() && CurrentBallTarget() == player)
        TriggerReaction(kSnapReaction, player, nullptr);
    // When the clip is over the player is sent on along his present heading at his present speed,
    // so the next command takes over a steady movement.
    if ((player->flags & kPlayerAnimDone) != 0) {
        player->request.mode = static_cast<uint8_t>(RequestMode::Run);
        player->request.direction = player->heading;
        player->request.facing = player->heading;
        player->request.speed = player->speed * kSpeedToFraction;
        return 1;
    }
    return 0;
}

void TakeSnapPrepare(AssignmentCommand& command)
{
    // Mirrors the 7-bit heading left to right: 0 becomes 64, 64 becomes 0, 10 becomes 54, and 32,
    // straight up the field, stays 32. Applying it twice restores the byte.
    command.bytes[2] = static_cast<uint8_t>((-static_cast<int32_t>(command.bytes[2]) - 64) & 0x7F);
}

uint8_t HolderStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    TakeSnapWork& work = player->work.takeSnap;
    work = {};
    work.variant = player->script[0].bytes[1] != 0 ? 1 : 2;
    return 0;
}

// Plays the holder's clip once and then waits. If HolderTakesBall has put the ball in his hands by
// the end of the clip, his command is replaced by a run with the ball; if not, he stands and stays
// on this command.
uint8_t HolderUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    TakeSnapWork& work = player->work.takeSnap;
    if (work.started == 0) {
        work.started = 1;
        const uint8_t second = SideSpotRemapActive(player->team) ? 2 : 1;
        PlayWithVariants(*player, kAnimHolder, work.variant, second, 1, kHolderAnimSpeed);
        player->flags &= ~kPlayerAnimDone;
        player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    }
    if ((player->flags & kPlayerAnimDone) != 0) {
        if (work.holding != 0) {
            AssignEntity self = EntityOf(*player);
            AssignReplace(AssignKind::Player, player->script.data(), AssignmentCommand{{kRunWithBallCommand, 0, 0, 0}},
                          self);
            static_cast<void>(RecordPlayerReplayEvent(*player));
        } else {
            Stand(*player);
        }
    }
    return 0;
}

// Switches the holder to the clip with the ball in hand and answers true only at the moment of the
// switch. It does nothing if he is on another command, has already switched or does not have the
// ball.
bool HolderTakesBall(FieldPlayer& holder)
{
    if (holder.script[0].Opcode() != kHolderCommand)
        return false;
    TakeSnapWork& work = holder.work.takeSnap;
    if (work.holding != 0 || BallHeldBy(&holder) == nullptr)
        return false;
    work.holding = 1;
    const uint8_t second = SideSpotRemapActive(holder.team) ? 2 : 1;
    PlayWithVariants(holder, kAnimHolder, 2, second, 2);
    PlayerChooseCarryStyle(holder);
    PlayerSetCarryArm(holder, second == 2 ? 1 : 2);
    // The first clip may already have ended, and its done flag would make HolderUpdate start the
    // run before the new clip had played.
    holder.flags &= ~kPlayerAnimDone;
    holder.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    return true;
}

void SpotBallFinishNow(FieldPlayer& player)
{
    if (player.script[0].Opcode() != kSpotBallCommand || WalkerArrived(player.work.walker))
        return;
    PlaceAtSpot(player);
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
}

}  // namespace match

namespace match {
namespace {

constexpr float kWalkSpeed = 0.8f;
constexpr float kSlowWalk = 0.1468f;
constexpr float kArrival = 0.05f;
constexpr float kMovingPlayer = 0.013f;
constexpr uint8_t kSideStepAllowed = 0x02;
// The clip number equals kAnimStanceDown, and the opcode below has the same value. The clip is
// compared with pending animations and the opcode goes into scripts, so the two uses do not meet.
constexpr uint16_t kAnimWalk = 86;
constexpr uint8_t kFormationSpotCommand = 86;
constexpr uint8_t kTurnCommand = 6;
constexpr uint8_t kStanceCommand = 9;
constexpr int32_t kSoundWalkToSpot = 29;
constexpr float kSpotBallBack = 0.77f;
constexpr float kSpotBallAcross = 0.049f;
/// The walker's sidestep rate to the spot: none, or a wide one for a slow player.
constexpr float kSpotBallSidestep = 0.0f;
constexpr float kSpotBallSlowSidestep = 4.0f;
constexpr int32_t kSpotBallSlowSpeed = 150;
// SpotBallUpdate goes through the stages in this order, one change to an update at most; its
// default branch is the last stage.
enum SpotBallStage : uint8_t { kSpotBallWalk = 0, kSpotBallSetDown = 1, kSpotBallLay = 2 };
constexpr float kShortOfSpot = 1.0f;
/// The side step: how far across from the ball spot a player may side-step (farther once he has), how far across
/// from his point he must still be, and how nearly across the field his way must lie.
constexpr float kSideStepRange = 7.0f;
constexpr float kSideStepRangeAfter = 7.5f;
constexpr float kSideStepMinAcross = 1.0f;
constexpr float kSideStepBehind = 1.0f;
constexpr float kSideStepAcrossDegrees = 25.0f;
constexpr float kSideStepTravelDegrees = 90.0f;
constexpr float kSideStepFacingDegrees = 10.0f;
constexpr uint8_t kSideStepLeft = 3;
constexpr uint8_t kSideStepRight = 6;
/// A wide player backing straight up to his spot keeps facing the line.
constexpr float kKeepFacingAcross = 4.75f;
constexpr float kKeepFacingAheadDegrees = 5.0f;
constexpr float kKeepFacingBehindDegrees = 175.0f;
/// The detour round a player in the way of the last leg.
constexpr float kDetourReach = 2.5f;
constexpr float kDetourConeDegrees = 25.0f;
constexpr float kDetourMostDegrees = 45.0f;
constexpr float kDetourHalfWidth = 0.75f;

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

float DistanceTo(core::Vec2T a, core::Vec2T b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

core::Angle DirectionTo(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

// A point beyond the capacity is dropped without notice. FormationWalkStart adds the target last,
// so the list must have room for the points before it.
void AddWaypoint(FormationWalkState& walk, core::Vec2T point)
{
    if (walk.waypointCount < walk.waypoints.size())
        walk.waypoints[walk.waypointCount++] = {point.x, point.y};
}

/// The point the given distance short of the target on the way from here, or here when the target is nearer.
core::Vec2T ShortOf(core::Vec2T here, core::Vec2T target, float shortBy)
{
    const float distance = DistanceTo(here, target);
    // This exit also covers a distance of 0, which would otherwise be divided by below. For a
    // target 5 units away and 1 unit short, the share is 0.8.
    if (distance <= shortBy)
        return here;
    const float share = (distance - shortBy) / distance;
    return {here.x + (target.x - here.x) * share, here.y + (target.y - here.y) * share};
}

/// How far the heading lies from straight across the field, either way.
core::Angle OffAcross(core::Angle heading)
{
    // A heading of 170 degrees is 170 from one side and 10 from the other, so the result is 10;
    // straight up the field gives the greatest value, 90.
    return std::min(core::AngleDistance(heading, 0), core::AngleDistance(heading, core::kHalfTurn));
}

/// Straight ahead for the side before the snap: the offense lines up facing up the field, the defence down it.
core::Angle AheadOf(const FieldPlayer& player)
{
    return player.team == ScrimOffenseSide() ? core::kQuarterTurn : core::kHalfTurn + core::kQuarterTurn;
}

/// Of the two headings at right angles to the way, the one nearer the facing he will set in.
core::Angle SideStepFacing(core::Angle way, core::Angle setFacing)
{
    const core::Angle left = (way + core::kQuarterTurn) & core::kAngleMask;
    const core::Angle right = (way - core::kQuarterTurn) & core::kAngleMask;
    return core::AngleDistance(left, setFacing) <= core::AngleDistance(right, setFacing) ? left : right;
}

/// The turn off the straight way round the nearest player of either side who stands in it within reach: up to 45
/// degrees, less the farther off the way he stands, away from his side of it; 0 with nobody in the way.
core::Angle DetourAround(const FieldPlayer& player, core::Angle way)
{
    float nearest = kDetourReach;
    const FieldPlayer* blocker = nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        float distance = 0.0f;
        const FieldPlayer* other = NearestPlayerInCorridor(player, side, distance, Degrees(kDetourConeDegrees),
                                                           kDetourReach, kDetourHalfWidth, way);
        if (other != nullptr && distance < nearest) {
            nearest = distance;
            blocker = other;
        }
    }
    if (blocker == nullptr)
        return 0;
    const core::Angle toBlocker = DirectionTo(Ground(player), Ground(*blocker));
    const core::Angle off = core::AngleDistance(toBlocker, way);
    // A player standing 10 degrees to the left of the way gives a turn of 35 degrees to the right,
    // and one exactly on the way the full 45, also to the right. Past 45 degrees the turn is 0.
    const core::Angle turn = std::max<core::Angle>(Degrees(kDetourMostDegrees) - off, 0);
    // A blocker counter-clockwise of the way is passed clockwise, and the other way round.
    const bool blockerLeft = ((toBlocker - way) & core::kAngleMask) < core::kHalfTurn;
    return blockerLeft ? -turn : turn;
}

/// The walk speed toward the point by how it lies ahead of the player.
float WalkSpeed(const FieldPlayer& player, const FormationWalkState& walk, core::Vec2T point)
{
    const FieldPoint spot = ScrimBallSpot();
    const core::Vec2T here = Ground(player);
    const float distance = DistanceTo(here, point);
    const core::Angle toPoint = DirectionTo(here, point);
    const bool sideStep = (walk.entryFlags & kSideStepAllowed) != 0;
    const core::Angle ahead = core::AngleDistance(toPoint, player.heading);
    float speed = kSlowWalk;
    if (ahead < Degrees(sideStep ? 130.0f : 45.0f)) {
        speed = kWalkSpeed;
        // Over the last unit the speed falls with the distance, but not below a floor, so that he
        // does not creep toward the point. At 0.4 the scaled speed is 0.32; after a side step the
        // floor raises it to 0.5.
        if (distance < 1.0f)
            speed = std::max(kWalkSpeed * distance, walk.sideStepped != 0 ? 0.5f : kSlowWalk);
    } else if (distance < 1.0f) {
        speed = kSlowWalk * distance;
    }
    // From half a unit behind the ball onward the slow walk is the upper limit, whatever the
    // distance or angle gave.
    if (player.position.y >= spot.y - 0.5f)
        speed = std::min(speed, kSlowWalk);
    return speed;
}

/// The side step of a player allowed it: on a way nearly straight across, not back against his travel, and near
/// enough the ball, he faces at right angles to the way; the facing, or nothing when he does not side-step. Standing
/// behind the spot still facing across with the point ahead of him, he steps into it with clip 87, and true is
/// answered through `started`.
std::optional<core::Angle> SideStep(FieldPlayer& player, FormationWalkState& walk, core::Vec2T point, bool& started)
{
    started = false;
    if ((walk.entryFlags & kSideStepAllowed) == 0)
        return std::nullopt;
    const FieldPoint spot = ScrimBallSpot();
    const core::Vec2T here = Ground(player);
    const core::Angle way = DirectionTo(here, point);
    // The range widens from 7 to 7.5 once he has side-stepped, so a player near the limit does not
    // switch back and forth between the two ways of walking.
    const float range = walk.sideStepped != 0 ? kSideStepRangeAfter : kSideStepRange;
    if (std::fabs(here.x - spot.x) >= range || std::fabs(here.x - point.x) <= kSideStepMinAcross ||
        OffAcross(way) > Degrees(kSideStepAcrossDegrees) ||
        core::AngleDistance(way, player.movementDirection) > Degrees(kSideStepTravelDegrees))
        return std::nullopt;
    const core::Angle facing = SideStepFacing(way, walk.setFacing);
    if (here.y < spot.y - kSideStepBehind && OffAcross(player.heading) <= Degrees(kSideStepFacingDegrees) &&
        core::AngleDistance(way, player.heading) <= Degrees(kSideStepTravelDegrees)) {
        PlayWithVariants(player, kAnimSideStep, here.x <= point.x ? kSideStepLeft : kSideStepRight);
        player.flags &= ~kPlayerAnimDone;
        walk.sideStepped = 1;
        started = true;
    }
    return facing;
}

/// One step of the walk toward the point: the heading straight at it (round a player in the way on the last leg),
/// facing the same way or at right angles for a side step; a wide player backing straight up keeps his facing.
void WalkToPoint(FieldPlayer& player, FormationWalkState& walk, core::Vec2T point)
{
    const FieldPoint spot = ScrimBallSpot();
    const core::Vec2T here = Ground(player);
    const core::Angle way = DirectionTo(here, point);
    bool sideStepStarted = false;
    const std::optional<core::Angle> sideStepFacing = SideStep(player, walk, point, sideStepStarted);
    player.request.mode = static_cast<uint8_t>(RequestMode::Strafe);
    if (sideStepStarted) {
        player.request.direction = way;
        player.request.facing = *sideStepFacing;
        // He stands still in the request while the side-step clip plays; the wait stage brings him
        // back to walking when it ends.
        player.request.speed = 0.0f;
        walk.nextStage = static_cast<uint8_t>(FormationWalkStage::Walk);
        walk.stage = static_cast<uint8_t>(FormationWalkStage::WaitAnimation);
        return;
    }
    float speed = WalkSpeed(player, walk, point);
    core::Angle facing = sideStepFacing.value_or(way);
    // Holds for a player more than 4.75 across from the ball who faces straight ahead within 5
    // degrees and has his point almost directly behind him. He then backs up slowly instead of
    // turning round.
    const bool keepFacing = std::fabs(here.x - spot.x) > kKeepFacingAcross &&
                            core::AngleDistance(player.heading, AheadOf(player)) <= Degrees(kKeepFacingAheadDegrees) &&
                            core::AngleDistance(way, player.heading) >= Degrees(kKeepFacingBehindDegrees);
    if (keepFacing) {
        facing = player.heading;
        speed = kSlowWalk;
    }
    const bool lastLeg = walk.waypointIndex + 1 >= walk.waypointCount;
    const core::Angle detour = lastLeg ? DetourAround(player, way) : 0;
    walk.detour = detour != 0 ? 1 : 0;
    player.request.direction = (way + detour) & core::kAngleMask;
    player.request.facing = keepFacing ? facing : (facing + detour) & core::kAngleMask;
    player.request.speed = speed;
}

}  // namespace

// Plans the walk as one or two points, the last of which is the formation spot. A player already
// moving goes straight there and loses the side step; a standing one may get a point in between
// that shapes his path.
uint8_t FormationWalkStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    FormationWalkState& walk = player->work.formationWalk;
    walk = {};
    float spotPoint[2] = {0, 0};
    PlayerFormationSpot(*player, spotPoint);
    const core::Vec2T target = {spotPoint[0], spotPoint[1]};
    const FormationSetUp setUp = PlayerFormationSetUp(*player);
    walk.setFacing = setUp.facing;
    walk.stance = setUp.stance;
    walk.entryFlags = setUp.flags;
    walk.walkSpeed = kWalkSpeed;
    walk.stage = static_cast<uint8_t>(FormationWalkStage::Start);
    const FieldPoint spot = ScrimBallSpot();
    const core::Vec2T here = Ground(*player);
    if (player->speed >= kMovingPlayer) {
        walk.entryFlags &= static_cast<uint8_t>(~kSideStepAllowed);
    } else if (here.y < spot.y - 1.5f && target.y < spot.y - 1.5f && target.y > here.y + 0.05f) {
        // He first goes straight up to the depth of his spot and then across: from (10, 22) to
        // (14, 27) the points are (10, 27) and (14, 27). With a team mate closer than 2.5 ahead of
        // him the first point moves 1 unit toward the target side, to (11, 27).
        float firstX = here.x;
        float distance = 0.0f;
        if (NearestPlayerAhead(*player, player->team, 0, kPlayersPerSide, Degrees(10.0f), distance, false) != nullptr &&
            distance < 2.5f)
            firstX = here.x + (target.x > here.x ? 1.0f : -1.0f);
        AddWaypoint(walk, {firstX, target.y});
    } else if ((player->flags & kPlayerSetPose) != 0 && (walk.entryFlags & kSideStepAllowed) != 0 &&
               std::fabs(here.y - target.y) <= 0.5f) {
        AddWaypoint(walk, ShortOf(here, target, kShortOfSpot));
    }
    AddWaypoint(walk, target);
    player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    SoundEventPostPerson(kSoundWalkToSpot, *player);
    // The set pose may be cleared only here, since the choice of points above still asks for it.
    player->flags &= ~kPlayerSetPose;
    player->flags |= kEntityNoCollision;
    return 0;
}

uint8_t FormationWalkUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    FormationWalkState& walk = player->work.formationWalk;
    player->flags &= ~kPlayerSetPose;
    const auto stage = static_cast<FormationWalkStage>(walk.stage);
    const FieldPoint spot = ScrimBallSpot();
    // After the wait the stage is read again from the walk state below, so a clip that has just
    // ended leads on to the next stage in the same update.
    if (stage == FormationWalkStage::WaitAnimation) {
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        walk.stage = walk.nextStage;
    }
    // This also catches an empty list, so the last-point lookup below does not run with a count of
    // 0.
    if (walk.waypointIndex >= walk.waypointCount)
        walk.stage = static_cast<uint8_t>(FormationWalkStage::Arrived);
    if (static_cast<FormationWalkStage>(walk.stage) == FormationWalkStage::Start) {
        const core::Vec2T target = {walk.waypoints[walk.waypointCount - 1][0],
                                    walk.waypoints[walk.waypointCount - 1][1]};
        walk.stage = static_cast<uint8_t>(FormationWalkStage::Walk);
        if (anim::AnimLayersPendingAnim(player->layers) == kAnimWalk && player->position.y >= spot.y - 1.5f &&
            std::fabs(player->position.x - target.x) > 1.0f) {
            PlayWithVariants(*player, kAnimShuffle, player->position.x > target.x ? 3 : 6, 0xFF, 0xFF, kShuffleSpeed);
            player->flags &= ~kPlayerAnimDone;
            walk.nextStage = static_cast<uint8_t>(FormationWalkStage::Walk);
            walk.stage = static_cast<uint8_t>(FormationWalkStage::WaitAnimation);
            return 0;
        }
    }
    if (static_cast<FormationWalkStage>(walk.stage) == FormationWalkStage::Walk) {
        const core::Vec2T point = {walk.waypoints[walk.waypointIndex][0], walk.waypoints[walk.waypointIndex][1]};
        const core::Vec2T here = Ground(*player);
        if (DistanceTo(here, point) < kArrival) {
            // After a point in between, the stage is still Walk and the update ends below, so the
            // next leg begins one update later. After the last point it goes on to the arrival in
            // the same pass.
            ++walk.waypointIndex;
            if (walk.waypointIndex >= walk.waypointCount) {
                player->request.speed = 0.0f;
                walk.stage = static_cast<uint8_t>(FormationWalkStage::Arrived);
            }
        } else {
            WalkToPoint(*player, walk, point);
            return 0;
        }
    }
    if (static_cast<FormationWalkStage>(walk.stage) != FormationWalkStage::Arrived)
        return 0;
    AssignEntity self = EntityOf(*player);
    // Keeps the top 8 bits of the 24-bit angle, so a quarter turn becomes 64.
    const auto facingByte = static_cast<uint8_t>((walk.setFacing >> 16) & 0xFF);
    // Within 45 degrees of his set facing one command covers both stance and facing. Further off
    // he needs a turn first and then the stance, and they must be appended in that order.
    if (core::AngleDistance(player->heading, walk.setFacing) <= Degrees(45.0f)) {
        AssignAppend(AssignKind::Player, player->script.data(),
                     AssignmentCommand{{kFormationSpotCommand, walk.stance, facingByte, 0}}, self);
    } else {
        AssignAppend(AssignKind::Player, player->script.data(), AssignmentCommand{{kTurnCommand, facingByte, 1, 0}},
                     self);
        AssignAppend(AssignKind::Player, player->script.data(),
                     AssignmentCommand{{kStanceCommand, walk.stance, 0, 255}}, self);
    }
    // Comes after the appends so that the pre-snap commands follow the stance and do not run ahead
    // of it.
    PlayerQueuePreSnapCommands(*player);
    return 1;
}

namespace {

/// The kick-off ball leaves the kicker's hand and rests on the tee at the spot.
void LayBallOnTee()
{
    if (BallRecord* ball = CurrentBall())
        ball->holder = kNoEntity;
    PlaceBallOnTee();
}

}  // namespace

uint8_t SpotBallStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    if (BallRecord* ball = CurrentBall())
        BallGiveTo(*ball, *player);
    const FieldPoint spot = ScrimBallSpot();
    const float sign = ScrimFieldMirrored() ? -1.0f : 1.0f;
    // He stops just behind the ball as seen from his own direction. For a ball at (0, 35) that is
    // (-0.049, 34.23), and on a mirrored field (0.049, 35.77), where his facing is turned round
    // too.
    const Vec2 target = {spot.x - kSpotBallAcross * sign, spot.y - kSpotBallBack * sign};
    const core::Angle facing = ScrimFieldMirrored() ? core::kHalfTurn + core::kQuarterTurn : core::kQuarterTurn;
    const float sidestep =
        player->RatingOf(Rating::Speed) < kSpotBallSlowSpeed ? kSpotBallSlowSidestep : kSpotBallSidestep;
    MoveToPointInit(player->work.walker, *player, target, facing, sidestep);
    player->work.walker.spotBallStage = kSpotBallWalk;
    return 0;
}

// If he is stopped while he still has the ball, it goes onto the tee at once, so the kick-off does
// not depend on his finishing. A ball already laid down is not placed again.
uint8_t SpotBallInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    if (BallHeldBy(player) != nullptr)
        LayBallOnTee();
    Stand(*player);
    return 1;
}

uint8_t SpotBallUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    WalkerState& walker = player->work.walker;
    switch (walker.spotBallStage) {
    case kSpotBallWalk:
        if (MoveToSpot(*player))
            walker.spotBallStage = kSpotBallSetDown;
        else
            player->request.mode = static_cast<uint8_t>(RequestMode::Run);
        return 0;
    case kSpotBallSetDown:
        PlayWithVariants(*player, kAnimSpotBall, 0xFF);
        // An old release event would put the ball down in the first update of the clip, and an old
        // done flag would end the command before he had laid it.
        player->flags &= ~(kPlayerAnimDone | kPlayerReleaseEvent);
        player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
        walker.spotBallStage = kSpotBallLay;
        return 0;
    default:
        // The release is handled before the end of the clip, so that the ball is still laid down
        // when both flags arrive in the same update.
        if ((player->flags & kPlayerReleaseEvent) != 0) {
            player->flags &= ~kPlayerReleaseEvent;
            LayBallOnTee();
        }
        if ((player->flags & kPlayerAnimDone) != 0) {
            // The end bit is the waiting handler's to clear; left set, it reads as the clip still steering him.
            player->flags &= ~kPlayerAnimDone;
            player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
            player->request.direction = player->heading;
            player->request.speed = player->speed * kSpeedToFraction;
            return 1;
        }
        return 0;
    }
}

}  // namespace match
