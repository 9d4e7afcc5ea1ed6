/*
 * Steers a receiver during a scramble: he keeps running, turns to face the line and settles, or
 * heads for the least crowded spot in a depth band. ScrambleStart resets the counters in his
 * scramble work area, then pushes a first leg or sets a delay. ScrambleUpdate checks for the ball,
 * counts the delay down and hands over to Decide once it is below zero. Decide acts by writing the
 * movement request or by pushing cuts and legs (commands 20 and 19) ahead of the scramble command.
 * RouteDepthBand supplies the y range that running, settling and the spot search share.
 */
#include "match/steps/receiving/scramble_drill.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/steps/check_handlers.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

// Angle units per degree: a full circle is 2^24 units, and 16777216 / 360 = 46603.38.
constexpr float kDegree = 46603.38f;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kDegree);
}

constexpr uint8_t kOpPassAction = 15;
constexpr uint8_t kOpRouteLeg = 19;
constexpr uint8_t kOpRouteCut = 20;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kOpRunBlock = 33;
constexpr uint8_t kPumpFake = 4;
constexpr uint16_t kSettleAnimation = 152;
constexpr float kFieldEdge = 22.666666f;
constexpr float kSideline = 26.666666f;
constexpr float kNearSideline = 17.666666f;
// Lowest speed fraction ScrambleUpdate requests, so that a player who has come to a stop still
// gets moving along his heading.
constexpr float kStandingFraction = 0.14678898f;
constexpr uint8_t kLegSpeed = 255;

constexpr int32_t kColumns = 9;
constexpr int32_t kRows = 12;
constexpr float kColumnWidth = 6.0f;
constexpr float kRowDepth = 7.0f;
// Half of 9 columns of 6 and, below, half of 12 rows of 7. They must change together with the grid
// size, as must the literal centre and last indices in AddAt.
constexpr float kGridHalfWidth = 27.0f;
constexpr float kGridHalfDepth = 42.0f;
constexpr int32_t kOpponentWeight = 4;
constexpr int32_t kReceiverWeight = 8;
constexpr int32_t kHolderBandBonus = -4;
constexpr float kHolderBand = 17.777777f;
// Starting value of the search for the lowest cell; a cell has to score below it to be picked at
// all.
constexpr int32_t kFullCell = 200;

using Grid = std::array<std::array<int32_t, kRows>, kColumns>;

core::Angle Apart(core::Angle a, core::Angle b)
{
    return core::AngleDistance(a & core::kAngleMask, b & core::kAngleMask);
}

core::Angle Toward(const core::Vec3T& from, const core::Vec3T& to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

// The result points into the player's own script and at the player himself, so it owns nothing and
// must not outlive him.
AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntity{player.script.data(), player.team, player.index, &player};
}

/// The leg's target of a player on a route leg, else where he stands.
core::Vec2T WhereHeIsGoing(const FieldPlayer& player)
{
    // The route leg's work data is read only behind this opcode test, since it has meaning only
    // while a leg is the current command.
    if (player.script[0].Opcode() == kOpRouteLeg)
        return {player.work.routeLeg.leg.target[0], player.work.routeLeg.leg.target[1]};
    return {player.position.x, player.position.y};
}

// Turns an offset from the player into a cell, with him at column 4, row 6. A point 13 to his
// right and 15 downfield gives 4 + 2 and 6 + 2, so cell (6, 8). Points beyond the grid are clamped
// and count in its border cells.
void AddAt(Grid& grid, const FieldPlayer& player, core::Vec2T at, int32_t weight)
{
    const int32_t column = std::clamp(4 + static_cast<int32_t>((at.x - player.position.x) / kColumnWidth), 0, 8);
    const int32_t row = std::clamp(6 + static_cast<int32_t>((at.y - player.position.y) / kRowDepth), 0, 11);
    grid[static_cast<size_t>(column)][static_cast<size_t>(row)] += weight;
}

float CellX(const FieldPlayer& player, int32_t column)
{
    return player.position.x + kColumnWidth * static_cast<float>(column) - kGridHalfWidth;
}

float CellY(const FieldPlayer& player, int32_t row)
{
    return player.position.y + kRowDepth * static_cast<float>(row) - kGridHalfDepth;
}

// Scores the cells around the player, where lower means more open. Opponents add 4 and teammates
// on a route add 8, so he avoids another receiver's spot more strongly than a single defender, and
// columns near the ball holder get 4 off.
void FillGrid(Grid& grid, const FieldPlayer& player)
{
    for (auto& column : grid)
        column.fill(0);
    const auto opponents = static_cast<uint8_t>(player.team ^ 1);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* opponent = PlayerRecordAt(opponents, index);
        if (opponent == nullptr || std::fabs(opponent->position.x - player.position.x) > kGridHalfWidth ||
            std::fabs(opponent->position.y - player.position.y) > kGridHalfDepth)
            continue;
        core::Vec2T at{opponent->position.x, opponent->position.y};
        // A man defender will follow his receiver, so he is counted where that receiver's leg ends
        // instead of where he stands now.
        if (opponent->script[0].Opcode() == kOpManCoverage) {
            if (const FieldPlayer* man = AsPlayer(EntityFromHandle(opponent->work.manCover.receiver));
                man != nullptr && man->script[0].Opcode() == kOpRouteLeg)
                at = WhereHeIsGoing(*man);
        }
        AddAt(grid, player, at, kOpponentWeight);
    }
    for (size_t slot = 0; slot < 5; ++slot) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(player.team, slot, route);
        const FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(player.team, index) : nullptr;
        // The player himself must be left out, or his own position would make the cells around him
        // look crowded.
        if (receiver == nullptr || receiver == &player || route == 0)
            continue;
        AddAt(grid, player, WhereHeIsGoing(*receiver), kReceiverWeight);
    }
    if (const FieldEntity* holder = CurrentBallHolder()) {
        const float h = holder->position.x;
        // The bonus band stays on the holder's side of the field. With the holder at x = -5 it
        // would run from -22.8 to 12.8, but is cut off at 0, so columns across the middle get
        // nothing.
        const float low = h < 0.0f ? std::max(h - kHolderBand, -kSideline) : std::max(h - kHolderBand, 0.0f);
        const float high = h < 0.0f ? std::min(h + kHolderBand, 0.0f) : std::min(h + kHolderBand, kSideline);
        for (int32_t column = 0; column < kColumns; ++column) {
            const float x = CellX(player, column);
            if (x > low && x < high) {
                for (int32_t& cell : grid[static_cast<size_t>(column)])
                    cell += kHolderBandBonus;
            }
        }
    }
}

/// Pushes a leg to the point, behind a cut when the turn onto it is sharp.
void PushLegTo(FieldPlayer& player, core::Vec2T point)
{
    AssignmentCommand leg{{kOpRouteLeg, 0, 0, kLegSpeed}};
    EncodeMoveCommand(leg, {player.position.x, player.position.y}, point);
    // Opcode and speed are written again after the encoding, so they hold whatever
    // EncodeMoveCommand stored in those bytes.
    leg.bytes[0] = kOpRouteLeg;
    leg.bytes[3] = kLegSpeed;
    const int32_t heading =
        static_cast<int32_t>(core::AngleAtan2(point.y - player.position.y, point.x - player.position.x));
    AssignmentCommand cut{};
    AssignEntity entity = EntityOf(player);
    if (TurnCutCommand(player, heading, cut)) {
        // The cut is pushed first and the leg inserted behind it, so the script reads cut, leg,
        // scramble command. He turns before he runs, and the scramble command follows once both
        // are done.
        AssignPush(AssignKind::Player, player.script.data(), cut, entity);
        AssignInsertAfterHead(AssignKind::Player, player.script.data(), leg, entity);
    } else {
        AssignPush(AssignKind::Player, player.script.data(), leg, entity);
    }
    player.flags |= kPlayerLookedAt;
}

/// A receiver in a quiet spot turns to face the line, and after a while settles into it.
void TrySettle(FieldPlayer& player, ScrambleWork& work)
{
    // 270 degrees points toward negative y, back to the line, as a quarter turn is straight
    // downfield.
    const core::Angle back = Degrees(270.0f);
    player.request.direction = back;
    player.request.facing = back;
    const bool facing = Apart(player.heading, back) <= Degrees(10.0f);
    if (facing) {
        player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        player.request.speed = 0.0f;
    } else {
        player.request.mode = static_cast<uint8_t>(RequestMode::TurnOnSpot);
        player.request.speed = 4.0f;
    }
    // The count rises with each call and serves two ends: it raises the chance of the settle
    // animation below, and it ends the stay once ScrambleCanSettle finds it at settleLimit. While
    // it is not zero, no new spot is sought.
    ++work.settleCount;
    // The animation plays at most once per scramble, as settled stays set until ScrambleStart, and
    // not while the passer is already throwing to him. A smaller settleBound makes it likely
    // sooner.
    if (!IsNamedByPasser(player) && facing && work.settled == 0 &&
        core::RandomInRange(core::RandomStream::Game, work.settleBound + 1) < work.settleCount) {
        player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
        EntityResetAnimation(player);
        (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), kSettleAnimation, 1.0f, &player);
        work.settling = 1;
    }
}

// Runs on each update once the delay is over. A receiver the passer has named keeps running if he
// can; otherwise he settles where it is quiet, and failing that looks for a better spot.
void Decide(FieldPlayer& player, ScrambleWork& work)
{
    if (work.settling == 0 && IsNamedByPasser(player) && ReceiverTargetStatus(player) < 2 &&
        ScrambleKeepRunning(player)) {
        PushScrambleLeg(player);
        return;
    }
    float minY = 0.0f;
    float maxY = 0.0f;
    RouteDepthBand(player, minY, maxY);
    if (work.settling == 0) {
        if (ScrambleCanSettle(player, minY, maxY))
            TrySettle(player, work);
        else
            work.settleCount = 0;
    } else if ((player.flags & kPlayerAnimDone) != 0) {
        // The flag is cleared as it is consumed, so the end of this animation is not seen a second
        // time. Until it arrives settling stays set, which keeps both the named-receiver leg and a
        // new settle attempt from interrupting the animation.
        player.flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
        work.settling = 0;
        work.settled = 1;
    }
    // Also holds during the animation, because the count was raised before it began. It is zero
    // only when settling was refused, which is when he should move.
    if (work.settleCount != 0)
        return;
    core::Vec2T spot{};
    if (FindOpenSpot(spot, player, minY, maxY))
        PushLegTo(player, spot);
}

// Near a sideline both countdowns start at zero, so the first update already checks the ball and
// decides. Elsewhere he carries on for 20 ticks plus a random part first.
void StartDelay(FieldPlayer& player, ScrambleWork& work)
{
    constexpr int32_t kDelayBase = 20;
    constexpr int32_t kDelaySpread = 26;
    if (std::fabs(player.position.x) > kNearSideline) {
        work.delayCountdown = 0;
        work.recheckCountdown = 0;
    } else {
        work.delayCountdown = kDelayBase + core::RandomInRange(core::RandomStream::Game, kDelaySpread);
    }
}

// Ticks between ball checks, fewer for an aware player: awareness 255 gives 2, 128 gives 4 and 0
// gives 7.
int32_t RecheckInterval(const FieldPlayer& player)
{
    return static_cast<int32_t>((1.0f - static_cast<float>(player.RatingOf(Rating::Awareness)) / 255.0f) * 5.0f) + 2;
}

}  // namespace

// Finds the y range worth being open in. On first down with the ball at y = 10 and the holder at y
// = 4 it is 13 to 34; on later downs it starts 1 past the line to gain. Callers pass both ends to
// std::clamp, so minY must not exceed maxY, which is capped at 58.
void RouteDepthBand(const FieldPlayer& player, float& minY, float& maxY)
{
    constexpr float kDeepestSpot = 38.0f;
    constexpr float kPastGoal = 51.0f;
    (void)player;
    const FieldPoint spot = ScrimBallSpot();
    const int32_t down = ScrimDown();
    if (down == kDownTry)
        minY = 50.0f;
    else if (down >= 3 && down <= 5)
        minY = ScrimLineToGain() + 1.0f;
    else
        minY = spot.y > kDeepestSpot ? kPastGoal : spot.y + 3.0f;
    const FieldEntity* holder = CurrentBallHolder();
    const float from = holder != nullptr ? holder->position.y : spot.y;
    // At least 10.5 deep unless the cap cuts it. Grid rows lie 7 apart, so that depth leaves room
    // for a row strictly inside.
    maxY = std::min(std::max(from + 30.0f, minY + 10.5f), 58.0f);
}

// True when his present course is still useful: short of the band but heading roughly downfield,
// or already inside it. Within 4 of a sideline he must also not be heading within 45 degrees of
// straight at it.
bool ScrambleKeepRunning(const FieldPlayer& player)
{
    constexpr float kSidelineRoom = 4.0f;
    if (UserSteered(player))
        return false;
    float minY = 0.0f;
    float maxY = 0.0f;
    RouteDepthBand(player, minY, maxY);
    const float y = player.position.y;
    const bool downfield = Apart(player.heading, core::kQuarterTurn) <= Degrees(95.0f);
    if (!((downfield && y < minY) || (y > minY && y < maxY)))
        return false;
    if (player.position.x > kSideline - kSidelineRoom && Apart(player.heading, 0) <= Degrees(45.0f))
        return false;
    return !(player.position.x < -kSideline + kSidelineRoom &&
             Apart(player.heading, core::kHalfTurn) <= Degrees(45.0f));
}

// Besides the band and the distance to the holder, this tests for company. A defender assigned to
// him in man coverage rules settling out at any distance, while other players count only when
// close.
bool ScrambleCanSettle(const FieldPlayer& player, float minY, float maxY)
{
    constexpr float kCrowded = 5.0f;
    const FieldEntity* holder = CurrentBallHolder();
    const ScrambleWork& work = player.work.scramble;
    if (holder == nullptr || player.position.y <= minY || player.position.y >= maxY ||
        static_cast<float>(work.settleCount) >= work.settleLimit ||
        std::fabs(holder->position.x - player.position.x) >= kSideline || std::fabs(player.position.x) >= 25.666666f)
        return false;
    const core::Angle toHolder = Toward(player.position, holder->position);
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* other = PlayerRecordAt(side, index);
            if (other == nullptr || other == &player)
                continue;
            const bool opponent = other->team != player.team;
            if (opponent && other->script[0].Opcode() == kOpManCoverage &&
                other->work.manCover.receiver == player.Handle())
                return false;
            // Anyone closer than 5 blocks the spot unless he is well behind, seen from the holder:
            // a player 3 away at 150 degrees from the holder's direction is ignored, one at 100
            // degrees is not.
            if (Distance(other->position, player.position) < kCrowded &&
                Apart(Toward(player.position, other->position), toHolder) <= Degrees(120.0f))
                return false;
        }
    }
    return true;
}

// Picks the lowest scoring cell inside the band and the field edges. Returns false and leaves the
// point untouched when no cell qualifies.
bool FindOpenSpot(core::Vec2T& point, const FieldPlayer& player, float minY, float maxY)
{
    // When the band reaches beyond the grid, the search moves to the grid's far end. From y = -20
    // with maxY = 40 the range becomes 11.5 to 22, which holds the last row at y = 15.
    if (player.position.y + kGridHalfDepth < maxY) {
        maxY = player.position.y + kGridHalfDepth;
        minY = maxY - 10.5f;
    }
    Grid grid{};
    FillGrid(grid, player);
    int32_t best = kFullCell;
    int32_t bestColumn = -1;
    int32_t bestRow = -1;
    for (int32_t column = 0; column < kColumns; ++column) {
        const float x = CellX(player, column);
        if (x <= -kFieldEdge || x >= kFieldEdge)
            continue;
        for (int32_t row = 0; row < kRows; ++row) {
            const float y = CellY(player, row);
            if (y <= minY || y >= maxY)
                continue;
            const int32_t value = grid[static_cast<size_t>(column)][static_cast<size_t>(row)];
            // A tie replaces the earlier pick about one time in five, so equal cells do not always
            // yield the first one. The random number is drawn only on a tie, so the scan order
            // affects how much of the Game stream is used.
            const bool take = value < best || (value == best && bestColumn >= 0 &&
                                               core::RandomInRange(core::RandomStream::Game, 101) < 20);
            if (take) {
                best = value;
                bestColumn = column;
                bestRow = row;
            }
        }
    }
    if (bestColumn < 0)
        return false;
    float bandMin = 0.0f;
    float bandMax = 0.0f;
    // The band is fetched afresh because minY and maxY may have been moved above; the point has to
    // lie in the real band.
    RouteDepthBand(player, bandMin, bandMax);
    point = {std::clamp(CellX(player, bestColumn), -kFieldEdge, kFieldEdge),
             std::clamp(CellY(player, bestRow), bandMin, bandMax)};
    return true;
}

// Aims 5 ahead along his movement, then pulls the point into the band. At (10, 5) moving straight
// toward positive x, with a band from 13, the target becomes (15, 13), which bends him downfield.
void ScrambleLegTarget(const FieldPlayer& player, core::Vec2T& point)
{
    constexpr float kLegAhead = 5.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    RouteDepthBand(player, minY, maxY);
    const core::SinCos along = core::AngleSinCos(player.movementDirection);
    point = {std::clamp(player.position.x + along.cos * kLegAhead, -kFieldEdge, kFieldEdge),
             std::clamp(player.position.y + along.sin * kLegAhead, minY, maxY)};
}

void PushScrambleLeg(FieldPlayer& player)
{
    core::Vec2T point{};
    ScrambleLegTarget(player, point);
    AssignmentCommand leg{};
    EncodeMoveCommand(leg, {player.position.x, player.position.y}, point);
    leg.bytes[0] = kOpRouteLeg;
    leg.bytes[3] = kLegSpeed;
    AssignEntity entity = EntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), leg, entity);
    player.flags |= kPlayerLookedAt;
}

// Fills in the cut for a turn onto the heading and returns whether the turn exceeds 10 degrees and
// so needs one. From 90 to 120 degrees gives kind 1, side 2; from 90 to 60 the masked difference
// is 330, so side 1. The command is written even when the result is false.
bool TurnCutCommand(const FieldPlayer& player, int32_t heading, AssignmentCommand& command)
{
    const core::Angle h = static_cast<core::Angle>(heading) & core::kAngleMask;
    const float a = static_cast<float>(Apart(player.heading, h)) / kDegree;
    const uint8_t side = ((h - player.heading) & core::kAngleMask) <= core::kHalfTurn ? 2 : 1;
    uint8_t kind = 12;
    if (a < 10.0f)
        kind = 0;
    else if (a <= 22.0f)
        kind = 3;
    else if (a <= 45.0f)
        kind = 1;
    else if (a <= 67.0f)
        kind = 4;
    else if (a < 115.0f)
        kind = 2;
    command = AssignmentCommand{{kOpRouteCut, side, kind, 0}};
    return a > 10.0f;
}

// The holder must be in a pass action that is not a pump fake and whose third byte is this
// player's index.
bool IsNamedByPasser(const FieldPlayer& player)
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return false;
    const AssignmentCommand& head = holder->script[0];
    return head.Opcode() == kOpPassAction && head.bytes[1] != kPumpFake && head.bytes[2] == player.index;
}

bool IsSettling(const FieldPlayer& player)
{
    return player.work.scramble.settleCount != 0;
}

uint8_t ScrambleStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    ScrambleWork& work = player->work.scramble;
    const float awareness = static_cast<float>(player->RatingOf(Rating::Awareness)) / 255.0f;
    work.settleCount = 0;
    work.settling = 0;
    work.settled = 0;
    // Awareness works on both values: at 255 he may stay for 400 counts and the bound is 300, at 0
    // for 250 counts with a bound of 700. An aware receiver thus tends to settle sooner and can
    // hold his spot longer.
    work.settleLimit = 250.0f + 150.0f * awareness;
    work.settleBound = 700 - static_cast<int32_t>(awareness * 400.0f);
    work.recheckCountdown = RecheckInterval(*player);
    work.delayCountdown = 0;
    if (ScrambleKeepRunning(*player)) {
        const bool shortAndDownfield = player->position.y < ScrimBallSpot().y + 5.0f &&
                                       Apart(player->movementDirection, core::kQuarterTurn) <= core::kQuarterTurn;
        // A receiver able to keep running does so at once if he is short and moving downfield, if
        // he is named, if his target status is below 2 or if nobody holds the ball. Otherwise he
        // waits out the delay.
        if (shortAndDownfield || IsNamedByPasser(*player) ||
            !(ReceiverTargetStatus(*player) > 1 && CurrentBallHolder() != nullptr)) {
            PushScrambleLeg(*player);
            return 0;
        }
    }
    StartDelay(*player, work);
    return 0;
}

uint8_t ScrambleUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    ScrambleWork& work = player->work.scramble;
    (void)QueueAfterPlayReaction(*player, 1);  // queued only after the whistle
    // A user-steered player gets the ball check on each update, and the return keeps the code
    // below from overwriting his movement or script.
    if (UserSteered(*player))
        return RouteReactToBall(*player) ? 1 : 0;
    work.recheckCountdown -= kStepTicks;
    if (work.recheckCountdown < 0) {
        work.recheckCountdown = RecheckInterval(*player);
        if (RouteReactToBall(*player))
            return 1;
    }
    if (CurrentBallHolder() != nullptr && ScrimFlag(0)) {
        AssignEntity self = EntityOf(*player);
        AssignReplace(AssignKind::Player, player->script.data(), AssignmentCommand{{kOpRunBlock, 0, 0, 0}}, self);
        return 1;
    }
    work.delayCountdown -= kStepTicks;
    // The countdown is not reset here, so once below zero it lets Decide run on each later update
    // too.
    if (work.delayCountdown < 0) {
        Decide(*player, work);
        // A head other than 21 means Decide has pushed a cut or a leg, and the request is left to
        // that command.
        if (player->script[0].Opcode() != 21)
            return 0;
    }
    // While he settles, the request TrySettle wrote must stand; the lines below would set him
    // running again.
    if (work.settleCount != 0)
        return 0;
    player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player->request.direction = player->heading;
    player->request.facing = player->heading;
    player->request.speed = std::max(player->speed * kSpeedToFraction, kStandingFraction);
    return 0;
}

}  // namespace match
