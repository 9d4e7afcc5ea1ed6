/*
 * Gathers the routines with which a player's commands queue after-play reactions, pick huddle
 * spots, walk, block, time tackle hits and get up. Each works on the records it is handed, and
 * many leave their result in place: in the player's script, pending action, steering request,
 * links or flags. A walk starts with MoveToPointInit, which fills the WalkerState that
 * MoveToPointSpeed then eases from call to call, so the set-up must come first. Chance comes from
 * the shared Game random stream, so adding, dropping or reordering a draw shifts the draws after
 * it.
 */
#include "match/assign/commands/player_routines.h"

#include "franchise/data/game_state.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/players/helmet.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/snap.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/match_services.h"
#include "match/world/presnap/critical_moments.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace match {
namespace {

// A speed times this is a share of top speed, and a share times kTopSpeed is a speed again. The
// two are reciprocals (their product is 1), so they must change together.
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kTopSpeed = 0.17723578f;
constexpr float kTinySquare = 1.1920929e-7f;
constexpr float kFieldHalfWidth = 26.666666f;
constexpr float kEndLine = 60.0f;
constexpr uint8_t kOpGetUp = 11;
constexpr uint8_t kOpTackled = 16;
constexpr uint8_t kOpTackler = 17;
constexpr uint8_t kOpKnockDown = 10;
constexpr uint8_t kOpAnimation = 28;
constexpr uint8_t kOpPairedBlock = 32;
constexpr uint8_t kOpPassBlock = 31;
constexpr uint8_t kOpRunBlock = 33;
constexpr uint8_t kOpCarrierMove36 = 36;
constexpr uint8_t kOpDefensiveSet = 42;
constexpr uint8_t kOpAfterPlay = 62;
constexpr uint8_t kOpRunWithBall = 1;
constexpr uint8_t kOpPassRush = 2;
constexpr uint8_t kOpHoldBeforeGetUp = 89;
constexpr uint32_t kFlagSceneHold = 1u << 27;
constexpr uint32_t kFlagHolderHit = 1u << 20;
constexpr uint16_t kAnimHuddleStance = 82;
constexpr uint16_t kAnimScene165 = 165;
constexpr uint16_t kAnimMoveStart167 = 167;
constexpr int16_t kEventPancake = 38;
constexpr int32_t kPancakeLimit = 30;
constexpr uint8_t kDrillGetUpPose = 8;
constexpr float kReactionGap = 20.0f;
constexpr int32_t kReactionDraws = 15;
// Angles count 16777216 units to the full turn, so 15 / 360 of that gives 699050. The cone opens
// this far to either side of the line of motion.
constexpr int32_t kAfterPlayCone = 699050;  // 15 degrees
constexpr float kAfterPlayReach = 5.0f;

AssignmentCommand Command(uint8_t op, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return {{op, b1, b2, b3}};
}

uint8_t HeadOpcode(const FieldPlayer& player)
{
    return player.script[0].Opcode();
}

// Unlike HeadOpcode, this also finds a command that waits behind the head of the script.
bool Holds(FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

bool PhaseIs(PlayPhase phase)
{
    return CurrentPlayPhase() == phase;
}

bool DrillActive()
{
    return pending::ActivePracticeDrillId() != 0;
}

uint16_t PendingAnim(FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

/// Defenders whose command or action puts them in a passer's lane.
bool CanBeInLane(const FieldPlayer& defender)
{
    // The head command decides first; the action byte is looked at only when the opcode is none of
    // those listed.
    switch (defender.script[0].Opcode()) {
    case 2:
    case 12:
    case 30:
    case 58:
    case 60:
    case 92:
        return true;
    default: {
        const uint8_t action = ActionByte(defender);
        return action == 43 || action == 44;
    }
    }
}

/// Every player of both sides, side 0 first.
template <typename Visit>
void ForEachPlayer(Visit visit)
{
    // Empty slots are skipped, so visitors never get a null. The fixed visiting order settles
    // ties: NearestOther keeps the first of two equally near players, NearestAhead the last.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (FieldPlayer* player = PlayerRecordAt(side, index))
                visit(*player);
}

/// The nearest other player of either side.
FieldPlayer* NearestOther(const FieldPlayer& player)
{
    // Stays null when there is no other player, which callers must test. Squared distances are
    // enough here because only their order matters.
    FieldPlayer* best = nullptr;
    float bestSq = 0.0f;
    ForEachPlayer([&](FieldPlayer& other) {
        if (&other == &player)
            return;
        const float d =
            core::Vec2DistanceSq({other.position.x, other.position.y}, {player.position.x, player.position.y});
        if (best == nullptr || d < bestSq) {
            best = &other;
            bestSq = d;
        }
    });
    return best;
}

/// The nearest other player of either side within the cone about the player's direction of motion.
const FieldPlayer* NearestAhead(const FieldPlayer& player, core::Angle halfCone, float reach)
{
    const FieldPlayer* best = nullptr;
    // Starts at the reach and shrinks to the nearest hit, so one comparison serves both as range
    // limit and as search for the nearest. A man at exactly the reach still counts.
    float bestDistance = reach;
    ForEachPlayer([&](FieldPlayer& other) {
        if (&other == &player)
            return;
        const float dx = other.position.x - player.position.x;
        const float dy = other.position.y - player.position.y;
        const float distance = core::Vec2Length({dx, dy});
        if (distance > bestDistance ||
            core::AngleDistance(core::AngleAtan2(dy, dx), player.movementDirection) > halfCone)
            return;
        best = &other;
        bestDistance = distance;
    });
    return best;
}

// Adds a push along the line from one point to the other with a strength of weight over squared
// distance: at weight 1 a source 2 yards off adds 0.25, one 4 yards off only 0.0625. Points that
// practically coincide add nothing, since they have no direction and would divide by zero.
void AddPush(core::Vec2T& vector, core::Vec2T from, core::Vec2T to, float weight)
{
    const core::Vec2T d = {to.x - from.x, to.y - from.y};
    const float squared = core::Vec2LengthSq(d);
    if (squared < kTinySquare)
        return;
    const float length = std::sqrt(squared);
    vector.x += d.x / length * weight / squared;
    vector.y += d.y / length * weight / squared;
}

}  // namespace

// ---- The queued after-play reaction.

void QueueDelayedReaction(int32_t mode, FieldPlayer& player)
{
    // Only mode 1 draws from the stream; other modes start from no delay.
    float delay = mode == 1 ? static_cast<float>(core::RandomInRange(core::RandomStream::Game, kReactionDraws)) : 0.0f;
    // Keeps neighbours from reacting together when the nearest player already has a reaction
    // pending. With his timer at 12 and a delay of 5 the gap is 7, so this player moves to 32;
    // with 26 against 10 he moves ahead to 6. Subtracting only when the other timer exceeds 20
    // keeps the delay above zero.
    if (const FieldPlayer* other = NearestOther(player);
        other != nullptr && other->pendingAction.Opcode() == kOpAfterPlay) {
        const float theirs = static_cast<float>(other->pendingTimer);
        if (std::fabs(theirs - delay) < kReactionGap)
            delay = theirs > kReactionGap ? theirs - kReactionGap : theirs + kReactionGap;
    }
    PlayerSetPendingAction(player, Command(kOpAfterPlay), static_cast<int16_t>(delay));
}

namespace {

// Shared body of the two public entries; scriptTests adds the search of the whole script for
// commands 42 and 62. The scene queue call comes right after the phase test, so it also runs for
// players who are refused further down.
bool QueueAfterPlayReactionWith(FieldPlayer& player, int32_t mode, bool scriptTests)
{
    if (!PhaseIs(PlayPhase::PostPlay) && !PhaseIs(PlayPhase::PlayCall))
        return false;
    (void)SceneQueueAdd(player);  // his place in the queue is not wanted here
    if (PendingAnim(player) == kAnimHuddleStance || HeadOpcode(player) == kOpCarrierMove36 ||
        player.pendingAction.Opcode() == kOpAfterPlay)
        return false;
    if (scriptTests && (Holds(player, kOpDefensiveSet) || Holds(player, kOpAfterPlay)))
        return false;
    const FieldPlayer* near = NearestAhead(player, kAfterPlayCone, kAfterPlayReach);
    const uint8_t head = HeadOpcode(player);
    // A player running with the ball, rushing or run blocking gets no reaction when the nearest
    // man in his path is down. Only that nearest man is tested: one lying behind a standing player
    // does not count.
    const bool busyHead = head == kOpRunWithBall || head == kOpPassRush || head == kOpRunBlock;
    if (busyHead && near != nullptr && (near->flags & kPlayerDown) != 0)
        return false;
    QueueDelayedReaction(mode, player);
    return true;
}

}  // namespace

bool QueueAfterPlayReaction(FieldPlayer& player, int32_t mode)
{
    return QueueAfterPlayReactionWith(player, mode, true);
}

// Skips only the script search. The phase, the pending action, the huddle stance and the man down
// ahead can still refuse the reaction, and the caller is not told.
void QueueAfterPlayReactionNow(FieldPlayer& player, int32_t mode)
{
    (void)QueueAfterPlayReactionWith(player, mode, false);
}

// Drops only reactions still waiting in the pending slot; another pending action keeps its timer,
// and a command 62 already in a script stays there.
void ClearQueuedReactions()
{
    ForEachPlayer([](FieldPlayer& player) {
        if (player.pendingAction.Opcode() == kOpAfterPlay) {
            player.pendingAction = {};
            player.pendingTimer = 0;
        }
    });
}

// Adds to whatever the vector already holds, so the caller chooses its starting value. Opponents
// push twice as hard as team-mates and officials. The sum is not normalised.
void PushApartVector(FieldPlayer& player, Vec2& vector)
{
    const core::Vec2T at = {player.position.x, player.position.y};
    ForEachPlayer([&](FieldPlayer& other) {
        if (&other == &player)
            return;
        AddPush(vector, {other.position.x, other.position.y}, at, other.team == player.team ? 1.0f : 2.0f);
    });
    for (uint8_t index = 0; index < kRefereeCount; ++index)
        if (const FieldEntity* official = EntityFromRef({EntityKind::Referee, kRefereeTeam, index}))
            AddPush(vector, {official->position.x, official->position.y}, at, 1.0f);
    const float x = at.x;
    const float y = at.y;
    // Each boundary acts as a source at the point of the line nearest the player. At y 58 the
    // source is at 60 and pushes back with 1/4. For a man on or past the line the source moves one
    // yard beyond him: at y 61 it is at 62 and pushes inward with 1. Left on the line, it would
    // push him farther out.
    AddPush(vector, {x, y >= kEndLine ? y + 1.0f : kEndLine}, at, 1.0f);
    AddPush(vector, {x, y <= -kEndLine ? y - 1.0f : -kEndLine}, at, 1.0f);
    AddPush(vector, {x >= kFieldHalfWidth ? x + 1.0f : kFieldHalfWidth, y}, at, 1.0f);
    AddPush(vector, {x <= -kFieldHalfWidth ? x - 1.0f : -kFieldHalfWidth, y}, at, 1.0f);
}

// The order of tests is the priority: holding the ball beats moving, and moving beats the end of
// the play. Moving means more than about 2.6 percent of top speed.
uint8_t IdlePoseClass(FieldPlayer& player)
{
    constexpr float kMovingFraction = 0.02601626f;
    if (BallHeldBy(&player) != nullptr)
        return 6;
    if (player.speed * kSpeedFraction > kMovingFraction)
        return 1;
    if (PlayOverForSidelines())
        return 7;
    return 4;
}

// ---- Huddle spots.

void HuddleSpot(Vec2& position, int32_t& heading, FieldPlayer& player, bool tight, bool jitter)
{
    // Gives each player index a slot on the offence's circle, counted counterclockwise from the
    // side nearest the ball. Index 8 has slot 0, hence an angle of 90 degrees: he stands at the
    // centre plus the radius in y and faces back toward the centre.
    constexpr std::array<uint8_t, kPlayersPerSide> kCircleSlot = {3, 5, 6, 4, 7, 8, 2, 1, 0, 10, 9};
    // Defensive places by player index, relative to the dead-ball spot before the 2 yards added
    // below. Index 5 stands nearest the ball, with the others in rows beyond him.
    constexpr std::array<core::Vec2T, kPlayersPerSide> kTight = {{{-2, 1.5f},
                                                                  {0, 1.5f},
                                                                  {2, 1.5f},
                                                                  {0, 2.5f},
                                                                  {-2, 2.5f},
                                                                  {0, 0},
                                                                  {2, 2.5f},
                                                                  {-3.5f, 3.5f},
                                                                  {-1.5f, 3.5f},
                                                                  {1.5f, 3.5f},
                                                                  {3.5f, 3.5f}}};
    constexpr std::array<core::Vec2T, kPlayersPerSide> kLoose = {{{-3, 2.5f},
                                                                  {0, 2.5f},
                                                                  {3, 2.5f},
                                                                  {0, 4.5f},
                                                                  {-3, 4.5f},
                                                                  {0, 0},
                                                                  {3, 4.5f},
                                                                  {-5.5f, 6.5f},
                                                                  {-3.5f, 6.5f},
                                                                  {3.5f, 6.5f},
                                                                  {5.5f, 6.5f}}};
    const FieldPoint spot = ScrimDeadBallSpot();
    // Keeps the table lookups in range should the index be larger than a side.
    const uint8_t index = std::min<uint8_t>(player.index, kPlayersPerSide - 1);
    if (player.team == ScrimOffenseSide()) {
        float radius = tight ? 2.0f : 4.0f;
        if (jitter)
            radius += static_cast<float>(core::RandomInRange(core::RandomStream::Game, 100)) * 0.003f;
        // Near his own end line the circle is drawn closer to the ball, to keep it on the field:
        // with the spot at -48 the centre lies at -55 instead of -58.
        const float back = spot.y < -47.0f ? 7.0f : 10.0f;
        const core::Vec2T centre = {spot.x, spot.y - back};
        const core::Angle angle =
            static_cast<core::Angle>(static_cast<int64_t>(kCircleSlot[index]) * core::kFullTurn / kPlayersPerSide) +
            core::kQuarterTurn;
        position = {centre.x + radius * core::AngleCos(angle), centre.y + radius * core::AngleSin(angle)};
        heading = (angle + core::kHalfTurn) & core::kAngleMask;
        return;
    }
    core::Vec2T offset = (tight ? kTight : kLoose)[index];
    if (jitter) {
        offset.x += core::RandomFloatBetween(core::RandomStream::Game, 0.0f, 0.5f);
        offset.y += core::RandomFloatBetween(core::RandomStream::Game, 0.0f, 0.2f);
    }
    position = {spot.x + offset.x, spot.y + offset.y + 2.0f};
    constexpr uint8_t kMiddleLinebacker = 5;
    // The man at index 5 faces up the field toward the rows of his team-mates; the rest face down
    // the field toward him and the ball.
    heading = index == kMiddleLinebacker ? core::kQuarterTurn : 3 * core::kQuarterTurn;
}

// ---- The walker's set-up and speed.

void MoveToPointInit(WalkerState& walker, FieldPlayer& player, Vec2 target, int32_t finalFacing, float sidestepRate)
{
    walker = WalkerState{};
    walker.avoidance = {{0.0f, 0.0f}, 180.0f, 1000.0f};
    walker.avoidanceSpeed = 1.0f;
    walker.target = {target.x, target.y};
    walker.finalFacing = finalFacing;
    walker.acceleration = 0.63f;
    // Starting from the present pace lets the easing in MoveToPointSpeed carry on without a jump.
    walker.speedFactor = player.speed * kSpeedFraction;
    // The value -1 asks for a rate to be chosen here; any other is used as given. A short way, or
    // a target more than 85 degrees off the final facing, gets 0 and so no sidestep. Otherwise the
    // rate is drawn between 2 and 4. The draw is taken only in that last case.
    if (sidestepRate == -1.0f) {
        const float near = PhaseIs(PlayPhase::PostPlay) ? 15.0f : 3.0f;
        const core::Vec2T to = {target.x - player.position.x, target.y - player.position.y};
        constexpr core::Angle kWideOfFacing = 3961287;  // 85 degrees
        const bool wide = core::AngleDistance(core::AngleAtan2(to.y, to.x), finalFacing) > kWideOfFacing;
        sidestepRate = core::Vec2Length(to) <= near || wide
                           ? 0.0f
                           : core::RandomFloatBetween(core::RandomStream::Game, 2.0f, 4.0f);
    }
    walker.sidestepRate = sidestepRate;
    RequestSteerMode(player, 1);
    player.request.facing = player.heading;
    player.request.direction = player.heading;
    player.request.speed = walker.speedFactor;
}

// Returns the pace as a share of top speed. It also moves walker.speedFactor one step, so calling
// it twice in a tick would accelerate the player twice. In stages 1 and 2 the factor is left as it
// stands.
float MoveToPointSpeed(FieldPlayer& player, WalkerState& walker, float distance)
{
    if (walker.stage == 1 || walker.stage == 2)
        return walker.speedFactor;
    const PlayPhase phase = CurrentPlayPhase();
    const bool slowPhase = phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall;
    float wanted = 0.46f;
    switch (phase) {
    case PlayPhase::PrePlay: {
        const float across = std::fabs(walker.target[0] - ScrimBallSpot().x);
        if (across > 8.0f)
            wanted = 1.0f;
        else if (distance > 4.0f && ScrimOffenseSideFlag())
            wanted = 0.8f;
        // Comes last in this case because a critical moment overrides both hurried paces above.
        if (CriticalMomentActive())
            wanted = 0.52f;
        break;
    }
    case PlayPhase::PostPlay:
    case PlayPhase::PlayCall:
        wanted = distance > 20.0f ? 0.46f : 0.27600002f;
        break;
    case PlayPhase::PreGame:
    case PlayPhase::OvertimeSetup:
        wanted = 0.46f;
        break;
    default:
        wanted = distance > 20.0f ? 0.8f : 0.46f;
        break;
    }
    // Late tempo overrides whatever the phase chose, but only for the offence.
    if (GetPrePlayTempo() == PrePlayTempo::Late && player.team == ScrimOffenseSide())
        wanted = player.playingPosition == 0 ? 0.85f : 0.92f;
    // The factor rises by at most 0.05 a call and falls by at most 0.01. From 0.46 toward 1.0 it
    // goes 0.51, 0.56 and so on; toward 0.276 it goes 0.45, 0.44. The wanted pace is thus a goal,
    // not the result.
    walker.speedFactor = std::clamp(wanted, walker.speedFactor - 0.01f, walker.speedFactor + 0.05f);
    const float slowDown = slowPhase ? 15.0f : 3.0f;
    if (distance >= slowDown)
        return walker.speedFactor;
    // This and the scaled pace below are returned without being stored, so the next call eases
    // from the unslowed factor.
    if (distance <= 1.0f)
        return 0.14678898f;
    constexpr uint8_t kOpWalkOff = 79;
    const float rating =
        HeadOpcode(player) == kOpWalkOff ? 255.0f : std::max<float>(player.RatingOf(Rating::Speed), 115.0f);
    // Inside the slowing distance the pace falls in proportion to the way left: 0.46 at 6 of 15
    // yards gives 0.184. The rating sets a floor so the walk does not die out. A rating of 255
    // makes that floor about 0.1468, the same as the pace of the last yard; the lowest used, 115,
    // makes it about 0.066.
    return std::max(walker.speedFactor * distance / slowDown, rating * 0.0005756431f);
}

// Both results are capped, the distance at 15 yards and the time at 180, so a far target reads
// like one 15 yards away. Ten yards at factor 0.5 take about 113. A factor near zero gives 180
// straight away, which avoids dividing by it.
void ArrivalTime(FieldPlayer& player, float& time, float& distance, float speedFactor, Vec2 target)
{
    distance = std::min(core::Vec2Distance({player.position.x, player.position.y}, target), 15.0f);
    time = speedFactor <= kTinySquare ? 180.0f : std::min(distance / (speedFactor * kTopSpeed), 180.0f);
}

void SidestepTarget(FieldPlayer& player, int32_t heading, Vec2& point, float rate)
{
    const core::Angle toPoint = core::AngleAtan2(point.y - player.position.y, point.x - player.position.x);
    const core::Angle off = core::AngleDistance(toPoint, heading);
    if (off <= core::kQuarterTurn) {
        // Pulls the target back along the wanted heading, so the player comes in from behind the
        // point and arrives facing the right way. 4194304 is a quarter turn, so at rate 3 a
        // bearing 45 degrees off moves the point 3 yards and one 90 degrees off moves it 6. When
        // he is already lined up the point stays put.
        const float yards = static_cast<float>(off) * 2.0f * rate * (1.0f / 4194304.0f);
        point.x -= yards * core::AngleCos(heading);
        point.y -= yards * core::AngleSin(heading);
        return;
    }
    // Sideways, away from the point: to the side on which the point does not lie.
    const int32_t turn =
        ((toPoint - heading) & core::kAngleMask) < core::kHalfTurn ? -core::kQuarterTurn : core::kQuarterTurn;
    const core::Angle side = (heading + turn) & core::kAngleMask;
    point.x += rate * core::AngleCos(side);
    point.y += rate * core::AngleSin(side);
}

void ClampMoveTarget(FieldPlayer& player, Vec2& target, int32_t& heading)
{
    constexpr float kMaxY = 59.0f;
    constexpr float kInside = 25.666666f;
    constexpr float kFarInside = 25.166666f;
    target.y = std::min(target.y, kMaxY);
    // A player already beyond the inner limit is held to that limit, half a yard farther in, so
    // his target does not lie at the very edge where he stands.
    const float limit = std::fabs(player.position.x) > kFarInside ? kFarInside : kInside;
    const float clamped = std::clamp(target.x, -limit, limit);
    // The heading is recomputed only when x was cut, as it must then lead to the new point.
    // Cutting y alone leaves the caller's heading.
    if (clamped != target.x) {
        target.x = clamped;
        heading = core::AngleAtan2(target.y - player.position.y, clamped - player.position.x);
    }
}

bool PassLaneBlocked(FieldPlayer& player)
{
    constexpr uint8_t kOpPassPlay = 18;
    if (player.kind != EntityKind::Player || !Holds(player, kOpPassPlay) || !PlanCachePass())
        return false;
    // Squared radii: 16 is 4 yards, 8 about 2.8 and 20 about 4.5. Code 5 is asked first, so it
    // wins over 4 and 12 when several are active.
    float radiusSq = 16.0f;
    if (StrategyActive(player.strategy.codes, player, 5))
        radiusSq = 8.0f;
    else if (StrategyActive(player.strategy.codes, player, 4) || StrategyActive(player.strategy.codes, player, 12))
        radiusSq = 20.0f;
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    // How far the player has dropped behind his formation spot. At 2 yards or less no defender
    // counts, so the answer is false whoever is near.
    const float drop = spot[1] - player.position.y;
    const float ballY = ScrimBallSpot().y;
    const uint8_t defense = static_cast<uint8_t>(1 - player.team);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defense, index);
        if (defender == nullptr || !CanBeInLane(*defender) || defender->position.y >= ballY || drop <= 2.0f)
            continue;
        const int32_t engagement = defender->engagement.state;
        // A defender counts when nobody engages him, or in engagement state 7 when his path to the
        // player is clear. Those who have not yet crossed the ball's line are skipped above.
        const bool free = engagement == 0 || (engagement == 7 && IsPathClear(player, *defender, nullptr));
        if (!free)
            continue;
        if (core::Vec2DistanceSq({defender->position.x, defender->position.y}, {player.position.x, player.position.y}) <
            radiusSq)
            return true;
    }
    return false;
}

bool QuarterbackDropCheck(FieldPlayer& player, float moveLength)
{
    constexpr uint8_t kOpPassPlay = 18;
    if ((player.flags & kEntityUserSteered) != 0 || player.playingPosition != 0)
        return false;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr || BallHeldBy(&player) != ball)
        return false;
    // The command after the head must be the pass play, since the head is the move being judged.
    // Holding a pass play farther back in the script is not enough.
    const AssignmentCommand& second = player.script[1];
    return second.Opcode() == kOpPassPlay && second.bytes[1] == 0 && !FormationIsSpecialSet(player.team) &&
           !PlayTypeOffenseIs4or6() && moveLength >= 1.0f;
}

// Byte 1 holds the distance in eighths of a yard and stops at 255, so anything past 31.875 yards
// is stored as that. Byte 2 holds the top 7 bits of the 24-bit angle, the form MirrorDirectionByte
// works on, in steps of 2.8125 degrees. Both cut off the remainder: 100 degrees is 35.6 steps and
// is stored as 35.
void EncodeMoveCommand(AssignmentCommand& command, Vec2 from, Vec2 to)
{
    const float distance = core::Vec2Distance(from, to);
    command.bytes[1] = static_cast<uint8_t>(std::clamp(distance * 8.0f, 0.0f, 255.0f));
    const core::Angle direction = core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
    command.bytes[2] = static_cast<uint8_t>(direction >> 17);
}

// ---- Blocking.

void ChargeBlockTime(uint8_t time, FieldPlayer& player)
{
    for (const uint8_t op : {kOpPassBlock, kOpRunBlock}) {
        const uint16_t at = AssignFind(AssignKind::Player, player.script.data(), op, 0);
        if (at == kAssignNotFound)
            continue;
        // Taken by reference, so the script itself is changed. An amount of 0 is left alone. A
        // charge of 4 against 10 leaves 6, while a charge of 12 against 10 leaves 2 instead of
        // wrapping round below zero.
        uint8_t& amount = player.script[at].bytes[1];
        if (amount != 0)
            amount = time > amount ? 2 : static_cast<uint8_t>(amount - time);
    }
}

void EndBlockingAction(FieldPlayer& player)
{
    constexpr int32_t kShedStateA = 5;
    constexpr int32_t kShedStateB = 6;
    SetPlayerBlockMode(player, BlockMode::None);
    // An offensive player releases his own contact, a defender that of his partner. In states 5
    // and 6, or without a partner, the defender only clears his own engagement, and the partner's
    // record is not touched.
    if (player.team == ScrimOffenseSide()) {
        ReleaseContact(player);
        return;
    }
    FieldPlayer* partner = AsPlayer(EntityFromHandle(player.engagement.opponent));
    const int32_t state = player.engagement.state;
    if (partner != nullptr && state != kShedStateA && state != kShedStateB) {
        ReleaseContact(*partner);
        return;
    }
    player.engagement.state = 0;
    player.engagement.opponent = kNoEntity;
}

bool IsPancake(FieldPlayer& blocker, FieldPlayer& defender)
{
    constexpr uint16_t kPancakeAnimA = 149;
    constexpr uint16_t kPancakeAnimB = 168;
    if (blocker.team != ScrimOffenseSide())
        return false;
    // Either the blocker's pending animation is one of the two pancake clips or the defender is
    // already down. The draw that follows has no part in the answer, but it advances the Game
    // stream and later draws depend on it.
    const uint16_t pending = PendingAnim(blocker);
    if (pending != kPancakeAnimA && pending != kPancakeAnimB && (defender.flags & kPlayerDown) == 0)
        return false;
    (void)core::RandomInRange(core::RandomStream::Game, 100);
    return IGStateCountCode(kEventPancake) < kPancakeLimit;
}

void FormationSpotForPlayer(FieldPlayer& player, Vec2& point)
{
    constexpr uint8_t kOpManCoverage = 22;
    constexpr uint8_t kOpNoOp = 48;
    constexpr float kInside = 25.666666f;
    constexpr float kMaxY = 59.0f;
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    point = {spot[0], spot[1]};
    if (player.team != ScrimOffenseSide()) {
        const std::span<const AssignmentCommand> entry = PlayerAssignmentForPlay(player);
        size_t first = 0;
        // A leading command 48 is stepped over, so the man coverage command may stand first or
        // second in the assignment.
        if (!entry.empty() && (entry[0].Opcode() & kAssignOpcodeMask) == kOpNoOp)
            first = 1;
        const bool man = first < entry.size() && (entry[first].Opcode() & kAssignOpcodeMask) == kOpManCoverage;
        const bool coverage = !entry.empty() && IsAssignmentCoverage(entry.data(), player.playingPosition, true);
        if (man || coverage) {
            // The receivers are numbered and matched afresh, as they stand now.
            SortReceiversByX();
            ComputeReceiverPicks();
            // The second target is used only when the assignment counts as coverage without a man
            // command at its front. If no target is found, the formation spot from above stays.
            FieldPlayer* target = coverage && !man ? SecondManTarget(player) : FirstManTarget(player);
            if (target != nullptr)
                point = {target->position.x, ScrimBallSpot().y + 2.5f};
        }
    }
    point.x = std::clamp(point.x, -kInside, kInside);
    point.y = std::clamp(point.y, -kMaxY, kMaxY);
}

void PostPancakeEvent(FieldPlayer& blocker, FieldPlayer& defender)
{
    IGStatePostAt(kEventPancake, &blocker.position.x, blocker.Handle(), defender.Handle(), blocker.Handle());
}

// ---- Tackle timing and the loose helmet.

namespace {

/// The process-wide switch that makes every eligible hit knock the helmet off.
bool forcedHelmetPop = false;

// An event the clip lacks stays empty, which keeps it distinct from one at time 0; the fallback
// chains in TackleHitDelay rely on that.
struct TackleEvents {
    std::optional<float> t1, t2, t3, t4, t5;
    float length = 0;
};

std::optional<float> EventTime(const anim::AnimScript* script, uint16_t word)
{
    anim::AnimCursor cursor{};
    if (script == nullptr || !anim::AnimEventSeek(cursor, script, word))
        return std::nullopt;
    return anim::AnimEventTime(script, word);
}

}  // namespace

// The switch holds for all players and stays set until the next call.
void SetForcedHelmetPop(bool on)
{
    forcedHelmetPop = on;
}

// True only while the forced switch is on and the player is eligible. Without it the answer is
// false, and a contact of kind 0, 1 or 3 at or above the force limit merely advances the Game
// stream by one draw.
bool HelmetPopAllowed(FieldPlayer& player, const TackledState& tackle)
{
    const bool playerMay = pending::ActivePracticeDrillId() == 0 && !franchise::IsOnlineMatchMode() &&
                           player.kind == EntityKind::Player && HelmetMayComeOff(player);
    if (forcedHelmetPop)
        return playerMay;
    const CldContactRecord& record = ContactRecordOf(player);
    constexpr float kHelmetForce = 14266.9296875f;
    const uint8_t type = record.kinds[0];
    if ((type == 0 || type == 1 || type == 3) && tackle.hitForce >= kHelmetForce)
        (void)core::RandomInRange(core::RandomStream::Game, 100);
    return false;
}

// Picks the delay of the hit from the events in the tackle clip, with a weighted random part. The
// early exits return 0, leave timing as the caller had it and take no draw.
int32_t TackleHitDelay(FieldPlayer& player, TackleTiming& timing)
{
    constexpr std::array<uint16_t, 15> kTackleAnims = {95,  269, 164, 96,  270, 94,  267, 93,
                                                       268, 175, 181, 178, 265, 272, 276};
    constexpr std::array<uint16_t, 4> kNoDelayAnims = {93, 96, 181, 265};
    constexpr int32_t kBallPassState = 4;
    constexpr int32_t kBallPitchState = 6;
    constexpr uint32_t kFlagPaired13 = 1u << 13;
    BallRecord* ball = BallHeldBy(&player);
    const PassChoice* choice = GetPassChoice();
    if (ball == nullptr || choice == nullptr)
        return 0;
    if (ball->exchangeCode != 0 && ball->prevState == kBallPitchState)
        return 0;
    if (ball->exchangeCode == 0 && (player.flags & kFlagPaired13) != 0 && choice->pending != 0)
        return 0;
    const anim::AnimTrack* found = nullptr;
    // The order of the table is the priority: the first listed animation with an active track
    // wins, even if another tackle clip sits in an earlier track.
    for (const uint16_t animation : kTackleAnims) {
        for (const anim::AnimTrack& track : player.Tracks())
            if (track.animId == animation && track.state == anim::TrackState::Active) {
                found = &track;
                break;
            }
        if (found != nullptr)
            break;
    }
    if (found == nullptr || found->cursor.script == nullptr)
        return 0;
    const anim::AnimScript* script = found->cursor.script;
    // The playback speed is the key frames a tick; a cursor that stands still counts as one.
    const float period = found->cursor.period;
    // Ticks for one key frame, plus one: a period of 0.5 gives 3, a cursor that stands still gives
    // 2.
    const int32_t step = static_cast<int32_t>(period > 0.0f ? 1.0f / period : 1.0f) + 1;
    const bool countsT2 = std::find(kNoDelayAnims.begin(), kNoDelayAnims.end(), found->animId) != kNoDelayAnims.end();
    TackleEvents events;
    events.t1 = EventTime(script, 49153);
    events.t2 = countsT2 ? EventTime(script, 49166) : std::nullopt;
    events.t3 = EventTime(script, 49156);
    events.t4 = EventTime(script, 49184);
    events.t5 = EventTime(script, 49176);
    events.length = anim::AnimScriptDuration(script);
    // The window ends at t4 if the clip has it, else at the earlier of t1 and t2, else at t3, else
    // at the end of the clip.
    float window = events.t4                ? *events.t4
                   : events.t1 && events.t2 ? std::min(*events.t1, *events.t2)
                   : events.t1              ? *events.t1
                   : events.t2              ? *events.t2
                   : events.t3              ? *events.t3
                                            : events.length;
    // Just after a pass the window also ends at the 19th tick of holding the ball: held for 5
    // ticks, at most 14 remain. The test for under 20 keeps this from going negative.
    if (ball->prevState == kBallPassState && ball->heldTicks < 20)
        window = std::min(window, 19.0f - static_cast<float>(ball->heldTicks));
    const int32_t w = std::max(0, static_cast<int32_t>(window));
    const float reference = events.t3   ? *events.t3
                            : events.t1 ? *events.t1
                                        : events.length - 5.0f * static_cast<float>(step);
    const int32_t k = core::RandomInRange(core::RandomStream::Game, 7);
    const int32_t third = w / 3;
    // Both draws are taken whatever the window: a window under 3 ticks still advances the stream twice.
    int32_t r = core::RandomInRange(core::RandomStream::Game, third);
    // k chooses the third of the window in which the hit falls. With w 30 and step 3, k 0 keeps r
    // in the first third, 1 or 2 adds 10, and 3 or more adds 20. The last case is then held to 24,
    // two steps before the end, but not below 20.
    if (k == 1 || k == 2) {
        r += third;
    } else if (k >= 3) {
        r += 2 * third;
        r = std::max(std::min(r, w - 2 * step), 2 * third);
    }
    // t5 can only bring the hit forward, whereas t4 replaces the result altogether. That order
    // matters: with both present, t4 decides.
    if (events.t5)
        r = std::min(r, static_cast<int32_t>(*events.t5));
    if (events.t4)
        r = static_cast<int32_t>(*events.t4);
    // The four animations of kNoDelayAnims get an empty timing although r is still returned. For
    // the others the ratio relates the delay to the reference event: 12 against 24 gives 0.5. A
    // reference of zero or less gives 0 instead of a division.
    if (countsT2) {
        timing = {};
    } else {
        timing.delay = static_cast<int16_t>(r);
        timing.ratio = reference > 0.0f ? static_cast<float>(r) / reference : 0.0f;
    }
    return r;
}

// ---- The get-up.

void QueueGetUp(FieldPlayer& player, int32_t mode)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignmentCommand* script = player.script.data();
    if ((player.flags & kFlagSceneHold) != 0) {
        AssignReplaceHead(AssignKind::Player, script, Command(kOpHoldBeforeGetUp, player.posture), entity);
        // The hold takes the head and the get-up goes directly behind it, so he rises once the
        // hold is done. The index is looked up again rather than assumed, and without a hold no
        // get-up is inserted.
        const uint16_t at = AssignFind(AssignKind::Player, script, kOpHoldBeforeGetUp, 0);
        if (at != kAssignNotFound)
            AssignInsertAt(AssignKind::Player, script, Command(kOpGetUp), entity, static_cast<uint16_t>(at + 1));
        return;
    }
    uint8_t pose = 0;
    uint8_t ball = 0;
    // A drill uses its fixed pose and never asks for a scene, so the ball byte stays 0.
    if (DrillActive()) {
        pose = kDrillGetUpPose;
    } else {
        pose = SceneCelebrationClass(player, ball);
        // Class 0 is no scene at all: a man in pose 0 who leads none would have his scene step ended, which for a
        // man without a scene queues this same get-up again, for ever.
        if (pose != 0 && pose == player.posture) {
            SceneEntityEnd(player, true);
            return;
        }
    }
    const AssignmentCommand getUp = Command(kOpGetUp, pose, ball);
    // Mode 1 and mode 2 replace through different calls, the second aiming at the head only; other
    // values push the get-up onto the script.
    if (mode == 1)
        AssignReplace(AssignKind::Player, script, getUp, entity);
    else if (mode == 2)
        AssignReplaceHead(AssignKind::Player, script, getUp, entity);
    else
        AssignPush(AssignKind::Player, script, getUp, entity);
}

bool IsFreeMoveAnim(uint16_t animation)
{
    return std::find(kFreeMoveAnims.begin(), kFreeMoveAnims.end(), animation) != kFreeMoveAnims.end();
}

bool CanTakeContactReaction(FieldPlayer& player)
{
    switch (HeadOpcode(player)) {
    case kOpTackled:
        // A tackled man can be hit again only while he still holds the ball and flag bit 20 is
        // set.
        return BallHeldBy(&player) != nullptr && (player.flags & kFlagHolderHit) != 0;
    case kOpAnimation: {
        // Catch moves of types 5 and 10 are the knock-downs of the ball, which a contact must not cut short.
        int32_t ballIndex = 0;
        CatchMoveRef move = kNoCatchMove;
        DecodeAnimOperand(player.script[0].bytes[1], player.script[0].bytes[2], ballIndex, move);
        const int32_t type = AnimTypeOf(move);
        return type != 5 && type != 10;
    }
    case kOpKnockDown:
    case kOpTackler:
    case kOpPairedBlock:
    case kOpCarrierMove36:
        return false;
    default:
        return true;
    }
}

// ---- Animation routines.

void StartAnimation165(FieldPlayer& player, uint8_t link0, uint8_t link1)
{
    // The man stays on the side he lay on: a mirrored fall gives a mirrored rise.
    const bool mirrored = player.CurrentAnimMirrored();
    // The mirror state is read above, before the new clip starts, because afterwards the current
    // animation would no longer be the fall.
    player.links[0] = link0;
    player.links[1] = link1;
    StartAnim(player, kAnimScene165);
    // The bit is flipped, not set: a track that started plain becomes mirrored, and one that
    // started mirrored becomes plain.
    if (mirrored)
        for (anim::AnimTrack& track : player.Tracks())
            if (track.animId == kAnimScene165 && track.state == anim::TrackState::Active)
                track.flags ^= anim::kTrackMirrored;
}

void StartAnimation167(FieldPlayer& player)
{
    player.links = {0xFF, 0xFF, 0xFF, 0xFF};
    // The first link follows the side marker that PlayerSetCarryArm writes: 2 for marker 1,
    // otherwise 1. The other three keep 0xFF.
    player.links[0] = player.sideMarker == 1 ? 2 : 1;
    // The end of the clip before it must not read as the end of this one, or the stand would replace it at once and
    // the drop would end without setting the feet.
    player.flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
    RequestSteerMode(player, 0);
    StartAnim(player, kAnimMoveStart167);
}

// Empties the active tracks first and only then advances the layers twice by a full step, so those
// steps run without the old clips. Tracks in other states are kept, and a person without layers or
// a track list is left unchanged.
void PlayerSettleAnimation(FieldEntity& person)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers == nullptr || list == nullptr)
        return;
    for (anim::AnimTrack& track : person.Tracks())
        if (track.state == anim::TrackState::Active)
            track = anim::AnimTrack{};
    anim::AnimLayersAdvance(*layers, *list, person.Tracks(), &person, 1.0f);
    anim::AnimLayersAdvance(*layers, *list, person.Tracks(), &person, 1.0f);
}

// Writes both markers so that they agree; the first also picks the link in StartAnimation167.
void PlayerSetCarryArm(FieldPlayer& player, uint8_t arm)
{
    player.sideMarker = arm;
    player.sideMarker2 = arm;
}

}  // namespace match
