/*
 * Runs receivers along scripted routes of straight legs and animated cuts, and predicts where a
 * route leads. RouteLegStart fixes a target that may miss the called spot, and RouteLegUpdate
 * moves toward it while it watches the ball, the holder and the chance to look back. A cut plays a
 * single clip, with its turn, length and end offset taken from a table that must be set first;
 * without one these count as zero. Both keep their state in player.work, which Start fills before
 * the other functions read it. Replace is the way out of a route, to a run block or to following
 * the ball.
 */
#include "match/steps/receiving/routes.h"
#include "match/assign/commands/player_routines.h"

#include "anim/figure_skeleton.h"
#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/steps/check_handlers.h"
#include "match/steps/line/pass_block.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kRouteLegCommand = 19;
constexpr uint8_t kRouteCutCommand = 20;
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kHandOffCommand = 15;
constexpr uint8_t kFollowBallCommand = 23;
constexpr uint8_t kManCoverCommand = 22;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint16_t kAnimStanceThree = 85;
constexpr uint16_t kAnimStanceTwo = 86;
constexpr uint16_t kAnimReleaseWait = 186;
constexpr int32_t kConditionQuickStance = 25;
constexpr int32_t kBallStatePass = 4;
constexpr int32_t kSpecialEndZoneThrow = 21;
constexpr float kRouteSidelineX = 23.666666f;
constexpr float kRouteDeepestY = 57.0f;
constexpr int16_t kLookOverRight = 15;
constexpr int16_t kLookOverLeft = 14;
constexpr uint8_t kStylePasserRight = 40;
constexpr uint8_t kStylePasserLeft = 41;
constexpr int32_t kLookEvent = 32;
constexpr uint32_t kTorsoLookBlend = 8;
constexpr uint8_t kTorsoLookPriority = 2;
constexpr uint16_t kAnimRouteCut = 153;
constexpr uint16_t kCutEndEvent = 0xC004;
constexpr uint8_t kWaitCommand = 51;
/// The ball in this angle of his look makes a route runner check it at once.
constexpr core::Angle kRecheckView = Degrees(60);
/// The ball in this angle of his look makes a route runner likelier to go for it.
constexpr core::Angle kChanceView = Degrees(90);

// Only a view: it names loadedCuts after a load, or the caller's own entries after
// SetRouteCutTable, and those must outlive their use here.
std::span<const RouteCutMove> cutTable;
/// The table as the animation data gave it, which cutTable names once it is loaded.
std::vector<RouteCutMove> loadedCuts;
constexpr int32_t kLookReleaseFrames = 8;

RouteLegWork& Work(FieldPlayer& player)
{
    return player.work.routeLeg;
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

core::Angle Direction(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

// Swaps the command at the head of the script and answers whether the new opcode now stands there.
// The running command can refuse to give way, so callers must not take the swap for granted.
bool Replace(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
    return player.script[0].Opcode() == command.bytes[0];
}

bool ScriptHolds(const FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

// The ticks until he looks at the ball again, from 2 for a rating of 255 to 7 for a rating of 0. A
// rating of 128 gives 0.498 * 5, cut to 2, plus 2, which is 4.
int32_t RecheckTicks(const FieldPlayer& player, Rating rating)
{
    return static_cast<int32_t>((1.0f - static_cast<float>(player.RatingOf(rating)) / 255.0f) * 5.0f) + 2;
}

// A step of the byte is 1/128 of a full turn: 32 shifted by 17 is 4194304, a quarter turn, which
// points along positive y. The result is not masked.
core::Angle LegHeading(uint8_t directionByte)
{
    return static_cast<core::Angle>(directionByte) << 17;
}

/// A receiver on a run play blocks unless a man-to-man defender has him.
bool RouteToRunBlock(FieldPlayer& player)
{
    if (!PlanCacheRunClass())
        return false;
    // What counts is the defender's whole assignment: man coverage anywhere in it keeps the
    // receiver on his route. With another kind of defender, or none, he goes to block.
    const FieldPlayer* defender = DefenderCoveringReceiver(player);
    if (defender != nullptr) {
        const std::span<const AssignmentCommand> script = PlayerAssignmentForPlay(*defender);
        const bool man = std::any_of(script.begin(), script.end(),
                                     [](const AssignmentCommand& c) { return c.Opcode() == kManCoverCommand; });
        if (man)
            return false;
    }
    return Replace(player, AssignmentCommand{{kRunBlockCommand, 0, 0, 0}});
}

// Moves the target along the leg's own direction, measured from where he stands now, so distance
// and target always change together.
void MoveTargetTo(MoveByState& leg, const FieldPlayer& player, float distance)
{
    const core::SinCos unit = core::AngleSinCos(leg.direction);
    leg.distance = distance;
    leg.target = {player.position.x + distance * unit.cos, player.position.y + distance * unit.sin};
}

void RouteLegMisjudge(FieldPlayer& player, MoveByState& leg)
{
    // Legs under 3 yards are run as called; a miss would hardly show on them.
    if (leg.distance < 3.0f)
        return;
    // His rating on a scale of 99, but never below 40, is set against a draw from 35 to 97. A
    // rating of 255 gives 99 and cannot lose, while the weakest runner still gets the length right
    // now and then.
    const float b =
        std::clamp(static_cast<float>(player.RatingOf(Rating::RouteRunning)) * 99.0f / 255.0f, 40.0f, 100.0f);
    const float c = core::RandomFloatBetween(core::RandomStream::Game, 35.0f, 97.0f);
    if (c <= b)
        return;
    // The worse the draw is lost, the larger the error. With b = 40 and c = 80, f is 0.5 * 0.69 +
    // 0.25 = 0.595, and he runs either 0.595 or 1.405 of the leg, each half of the time. Even a
    // narrow loss moves the target by about 6 percent.
    const float f = b / c * 0.69f + 0.25f;
    const float u = core::RandomUnit(core::RandomStream::Game);
    MoveTargetTo(leg, player, leg.distance * (u > 0.5f ? f : 2.0f - f));
}

void ClampRouteTarget(FieldPlayer& player, MoveByState& leg)
{
    // The target is bounded to both sides and upfield, but not downfield. When it moves, distance
    // and direction are worked out again, or he would still run toward the old point.
    const float x = std::clamp(leg.target[0], -kRouteSidelineX, kRouteSidelineX);
    const float y = std::min(leg.target[1], kRouteDeepestY);
    if (x == leg.target[0] && y == leg.target[1])
        return;
    leg.target = {x, y};
    leg.distance = std::hypot(x - player.position.x, y - player.position.y);
    leg.direction = static_cast<int32_t>(Direction(Ground(player), {x, y}));
}

bool RouteStanceTurn(FieldPlayer& player, const MoveByState& leg)
{
    const uint16_t anim = player.CurrentAnimId();
    // A true answer means that a stance turn was queued and he must come out of his stance before
    // he runs. The two-point clip turns toward the leg; the other clip needs a leg of about 2
    // yards or more and stance kind 5.
    if (anim == kAnimStanceTwo) {
        QueueBlockStanceTurn(player, 4, leg.direction);
        return true;
    }
    if (anim == kAnimStanceThree && leg.distance > 1.99f && StanceChosenKind(player) == 5) {
        const bool quick = ConditionHolds(player.strategy.codes, player, kConditionQuickStance) &&
                           core::RandomUnit(core::RandomStream::Game) < 0.75f;
        QueueBlockStanceTurn(player, quick ? 7 : 5, 0);
        return true;
    }
    return false;
}

bool RouteLookClear(const FieldPlayer& player)
{
    const int32_t other = player.team == 0 ? 1 : 0;
    float ahead = 0.0f;
    // Two tests keep him from looking back into a collision: no opponent within 5 yards in the
    // narrow angle ahead, and none within 2.5 yards in any direction.
    if (NearestPlayerAhead(player, other, 0, kPlayersPerSide, static_cast<int32_t>(Degrees(25)), ahead, false) !=
            nullptr &&
        ahead < 5.0f)
        return false;
    float nearest = 0.0f;
    return NearestPlayerOfSide(player, other, 0, kPlayersPerSide, nearest) == nullptr || nearest >= 2.5f;
}

bool BallOnLeft(const FieldPlayer& player)
{
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    const core::Angle toBall = Direction(Ground(player), {ball.x, ball.y});
    // Angles grow counterclockwise, so a ball between 0 and half a turn past his heading is on his
    // left. Running at 90 degrees with the ball at 200 gives 110, which is left.
    return ((toBall - player.heading) & core::kAngleMask) <= core::kHalfTurn;
}

bool PasserToSide(const FieldPlayer& player)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return false;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    // Only a teammate with the ball whose current command is the pass play counts as the passer;
    // after a hand-off or a scramble there is nobody to look at.
    if (holder == nullptr || holder->team != player.team || holder->script[0].Opcode() != kPassPlayCommand)
        return false;
    const core::Angle off = core::AngleDistance(EntityAngleTo(player, *holder), player.heading);
    return off > Degrees(30) && off <= Degrees(120);
}

bool RunningStraight(const FieldPlayer& player)
{
    const MoveByState& leg = player.work.routeLeg.leg;
    if (player.speed * kSpeedToFraction <= 0.8f)
        return false;
    // 8854641 units are about 190 degrees, so headings from 0 up to there pass and the rest of the
    // circle fails.
    if ((player.heading & core::kAngleMask) >= 8854641 || (leg.direction & core::kAngleMask) >= 8854641)
        return false;
    if (core::AngleDistance(player.request.direction, player.movementDirection) > Degrees(30))
        return false;
    // Within a yard of the target, a next leg that bends by more than 30 degrees ends the straight
    // run early, so the style is dropped before the corner and not in it.
    const AssignmentCommand& next = player.script[1];
    if (next.Opcode() == kRouteLegCommand &&
        std::hypot(leg.target[0] - player.position.x, leg.target[1] - player.position.y) < 1.0f &&
        core::AngleDistance(LegHeading(next.bytes[2]), player.movementDirection) > Degrees(30))
        return false;
    return true;
}

/// The ball lies within the angle of where the player looks.
bool BallInView(const FieldPlayer& player, core::Angle within)
{
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    // The look is the body's heading plus the look value, so a turned head can bring the ball into
    // view. The angle counts to each side: 60 degrees give a cone 120 degrees wide.
    const core::Angle look = (player.heading + static_cast<core::Angle>(PlayerLookValue(player, 0))) & core::kAngleMask;
    return core::AngleDistance(Direction(Ground(player), {ball.x, ball.y}), look) < within;
}

}  // namespace

/// Turns a route runner into a ball follower when the ball is his to chase.
bool PlayerMayReceive(const FieldPlayer* player)
{
    // Answers from the script alone and changes nothing. A listed command at the head rules the
    // player out, and so does command 31 further on if it comes before the first route leg or
    // empty entry.
    constexpr std::array<uint8_t, 6> kKeptFromTheBall = {10, 11, 16, 31, 32, 33};
    constexpr uint8_t kRouteLeg = 19;
    constexpr uint8_t kWait = 31;
    constexpr uint8_t kNoCommand = 0;
    if (player == nullptr)
        return true;
    if (std::ranges::find(kKeptFromTheBall, player->script[0].Opcode()) != kKeptFromTheBall.end())
        return false;
    for (const AssignmentCommand& command : player->script) {
        if (command.Opcode() == kRouteLeg || command.Opcode() == kNoCommand)
            break;
        if (command.Opcode() == kWait)
            return false;
    }
    return true;
}

bool RouteReactToBall(FieldPlayer& player)
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return false;
    const FieldEntity* target = BallTargetOf(ball);
    const bool special = ScrimFlag(12) || ScrimFlag(13);
    const int32_t state = BallGetState(ball, nullptr);
    const bool ownPass = target == &player && state == kBallStatePass;
    // The play's throw into the end zone flies to nobody: every route runner plays it.
    const bool heave =
        target == nullptr && state == kBallStatePass && PlaybookSpecialPlayCode() == kSpecialEndZoneThrow;
    // A pass meant for him, or the throw to nobody, needs no further reason. For another ball he
    // goes only if the special flags are set or if he can get there while the target cannot.
    if (!ownPass && !heave) {
        const float timeLeft = ball->timeToLand;
        bool go = special;
        if (target != nullptr && timeLeft > 0.0f) {
            core::Vec2T landing{};
            float ticks = 0.0f;
            const bool lands = BallPointAtHeight(*ball, 2.0f, &ticks, landing);
            const core::Vec2T aim{ball->aimPoint.x, ball->aimPoint.y};
            float dt = std::hypot(target->position.x - aim.x, target->position.y - aim.y);
            if (lands)
                dt = std::min(dt, std::hypot(target->position.x - landing.x, target->position.y - landing.y));
            // The target is measured to the nearer of the aim point and the landing point and gets
            // 2 yards for free, while this player's own way is lengthened by half a yard; so a
            // teammate's ball is left to him in close cases.
            dt -= 2.0f;
            const float dp = std::hypot(player.position.x - aim.x, player.position.y - aim.y);
            const FieldPlayer* targetPlayer = AsPlayer(target);
            const float rt = targetPlayer != nullptr ? PlayerRunSpeed(*targetPlayer, 1.0f, 1.0f) : 0.0f;
            const float rp = PlayerRunSpeed(player, 1.0f, 1.0f);
            // With 30 ticks left and both running 0.15 yards a tick, a target 8 yards off needs 6
            // / 0.15 = 40 ticks and is late, while a player 3 yards off needs 3.5 / 0.15 = 23 and
            // goes.
            if (rt > 0.0f && rp > 0.0f && dt / rt > timeLeft && (dp + 0.5f) / rp < timeLeft)
                go = true;
        }
        if (!go)
            return false;
    }
    float chance = 0.0f;
    const int32_t cpuSide = ScrimDefenseSide();
    // At skill level 0 or 1 a falling ball makes the reaction certain, without a look at awareness
    // or view.
    if (ball->velocity.z < 0.0f && !special && SkillLevelOfCpuSide(cpuSide) <= 1) {
        chance = 1.0f;
    } else {
        chance = static_cast<float>(player.RatingOf(Rating::Awareness)) / 255.0f;
        const FieldPlayer* targetPlayer = AsPlayer(target);
        // The bonus also applies when the target has the follow command in his script, even if
        // this player does not see the ball. Awareness 102 gives 0.4 + 0.75 = 1.15, a certain
        // reaction; halved for a special play it is 0.575. The halving comes last and so also cuts
        // the full chance of the target himself.
        if (BallInView(player, kChanceView) ||
            (targetPlayer != nullptr && targetPlayer != &player && ScriptHolds(*targetPlayer, kFollowBallCommand)))
            chance += 0.75f;
        if (target == &player)
            chance = 1.0f;
        if (special)
            chance *= 0.5f;
    }
    // A lost draw changes nothing, so he may try again at his next check.
    if (core::RandomUnit(core::RandomStream::Game) > chance)
        return false;
    // Byte 2 is the catch style; the catch command picks its catch as it runs and reads none, so it is the plain 0.
    return Replace(player, AssignmentCommand{{kFollowBallCommand, BallIndexOf(ball), 0, 0}});
}

namespace {

void StartLookBack(FieldPlayer& player, RouteLegWork& work)
{
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    const core::Angle b = Direction(Ground(player), {ball.x, ball.y});
    int16_t code = 0;
    // A heading a quarter turn counterclockwise from the ball's direction means that the ball lies
    // on his right, and the other case that it lies on his left. Running at 90 degrees with the
    // ball at 225, b minus a quarter turn is 135, only 45 away, so he looks over his left
    // shoulder.
    if (core::AngleDistance(player.heading, (b + core::kQuarterTurn) & core::kAngleMask) < Degrees(90))
        code = kLookOverRight;
    else if (core::AngleDistance(player.heading, (b - core::kQuarterTurn) & core::kAngleMask) < Degrees(90))
        code = kLookOverLeft;
    // A ball straight ahead or straight behind is 90 degrees from both and belongs to neither
    // side, so no look starts.
    if (code == 0)
        return;
    work.lookCode = code;
    work.lookTimer = static_cast<int16_t>(core::RandomBetween(core::RandomStream::Game, 40, 80));
    work.looking = 1;
    SoundEventPostPerson(kLookEvent, player);
}

core::Vec2T Rotated(core::Vec2T offset, int32_t heading)
{
    // Turns an offset counterclockwise by the heading: offset (5, 0) at a heading of 90 degrees
    // becomes (0, 5).
    const core::SinCos r = core::AngleSinCos(heading);
    return {offset.x * r.cos - offset.y * r.sin, offset.x * r.sin + offset.y * r.cos};
}

bool HasLegCommand(uint8_t opcode)
{
    return opcode == kRouteLegCommand || opcode == 90;
}

}  // namespace

void SetRouteCutTable(std::span<const RouteCutMove> table)
{
    cutTable = table;
}

bool LoadRouteCutTable(std::span<const std::byte> bytes)
{
    constexpr size_t kEntryBytes = 20;
    std::vector<RouteCutMove>& loaded = loadedCuts;
    loaded.clear();
    // The old table goes before the new bytes are tested, so a failed load leaves no table at all
    // rather than a stale one.
    SetRouteCutTable({});
    if (bytes.size() < 2)
        return false;
    uint16_t count = 0;
    std::memcpy(&count, bytes.data(), sizeof count);
    // The data is a two-byte count and then 20 bytes an entry; 3 entries need 62 bytes. Bytes past
    // the last entry are ignored, and a count of 0 loads an empty table.
    if (bytes.size() < 2 + static_cast<size_t>(count) * kEntryBytes)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const std::byte* at = bytes.data() + 2 + i * kEntryBytes;
        RouteCutMove move{};
        move.side = std::to_integer<uint8_t>(at[0]);
        move.kind = std::to_integer<uint8_t>(at[1]);
        // The numbers are copied byte by byte because the entries start at offset 2 and need not
        // be aligned. Bytes 2 and 3 of an entry are skipped.
        std::memcpy(&move.turn, at + 4, 4);
        std::memcpy(&move.duration, at + 8, 4);
        std::memcpy(&move.endOffset.x, at + 12, 4);
        std::memcpy(&move.endOffset.y, at + 16, 4);
        if ((move.side != 1 && move.side != 2) || !std::isfinite(move.duration) || move.duration < 0.0f ||
            !std::isfinite(move.endOffset.x) || !std::isfinite(move.endOffset.y)) {
            // One bad entry rejects the whole table, so a cut never runs with a side, time or
            // offset that failed the test.
            loaded.clear();
            return false;
        }
        loaded.push_back(move);
    }
    // The view is set only after the last push_back, since a growing vector may move its entries
    // and leave an earlier view dangling.
    SetRouteCutTable(loaded);
    return true;
}

const RouteCutMove* RouteCutEntry(uint8_t kind, uint8_t side)
{
    if (cutTable.empty())
        return nullptr;
    for (const RouteCutMove& entry : cutTable)
        if (entry.kind == kind && entry.side == side)
            return &entry;
    // An unknown pair of kind and side gets the first entry; null comes back only when there is no
    // table. Callers therefore test for null but cannot tell a fallback from a match.
    return &cutTable.front();
}

int32_t RouteCutTurn(const AssignmentCommand& command)
{
    const RouteCutMove* entry = RouteCutEntry(command.bytes[2], command.bytes[1]);
    return entry != nullptr ? entry->turn : 0;
}

void RouteCutOffset(uint8_t kind, uint8_t side, int32_t heading, core::Vec2T& point)
{
    const RouteCutMove* entry = RouteCutEntry(kind, side);
    point = entry != nullptr ? Rotated(entry->endOffset, heading) : core::Vec2T{0.0f, 0.0f};
}

int32_t RouteCutDuration(uint8_t kind)
{
    // The length is always read from the entry for side 1, whichever side the cut goes to, and its
    // fraction of a tick is cut off.
    const RouteCutMove* entry = RouteCutEntry(kind, 1);
    return entry != nullptr ? static_cast<int32_t>(entry->duration) : 0;
}

float RouteCutAnimLeft(const FieldPlayer& player)
{
    for (const anim::AnimTrack& track : player.tracks)
        if (track.animId == kAnimRouteCut && track.state == anim::TrackState::Active)
            return AnimCursorTimeToEvent(track.cursor, kCutEndEvent);
    // Without an active track of the cut clip there is no event to wait for, and the time is 0.
    return 0.0f;
}

float RouteCutTimeLeft(const FieldPlayer& player)
{
    const float duration = static_cast<float>(RouteCutDuration(player.script[0].bytes[2]));
    return std::max(duration - RouteCutAnimLeft(player), 0.0f);
}

float RouteCutReach(const FieldPlayer& player, float speedFraction)
{
    if (player.script[0].Opcode() == kRouteCutCommand) {
        const uint8_t kind = player.script[0].bytes[2];
        const float duration = static_cast<float>(RouteCutDuration(kind));
        // With no table the duration is 0, and done stays 0 instead of dividing by it.
        const float done = duration > 0.0f ? 1.0f - RouteCutTimeLeft(player) / duration : 0.0f;
        const bool late =
            ((kind == 5 || kind == 13) && done >= 0.8f) || ((kind == 11 || kind == 17 || kind == 18) && done >= 0.64f);
        if (late)
            speedFraction = player.speed * kSpeedToFraction;
    }
    return PlayerRunSpeed(player, 0.8f, speedFraction);
}

void RoutePredict(const FieldPlayer& player, int32_t legsAhead, float& ticks, core::Vec2T& point, int32_t& heading)
{
    const float reach = PlayerRunSpeed(player, 1.0f, 1.0f);
    const AssignmentCommand& head = player.script[0];
    point = Ground(player);
    ticks = 0.0f;
    heading = static_cast<int32_t>(player.heading);
    // The prediction begins at the end of the command under way: the stored target of a leg or
    // cut, or his present place for another command. The loop then adds up to legsAhead further
    // commands.
    if (HasLegCommand(head.Opcode())) {
        const MoveByState& leg = player.work.routeLeg.leg;
        point = {leg.target[0], leg.target[1]};
        ticks = reach > 0.0f ? std::hypot(point.x - player.position.x, point.y - player.position.y) / reach : 0.0f;
        heading = static_cast<int32_t>(LegHeading(head.bytes[2]));
    } else if (head.Opcode() == kRouteCutCommand) {
        point = {player.work.routeCut.target[0], player.work.routeCut.target[1]};
        ticks = RouteCutTimeLeft(player);
        heading = player.work.routeCut.endHeading;
    }
    uint8_t previous = head.Opcode();
    int32_t legHeading = heading;
    for (int32_t n = 1; n <= legsAhead && static_cast<size_t>(n) < player.script.size(); ++n) {
        const AssignmentCommand& next = player.script[static_cast<size_t>(n)];
        // An empty entry ends the script, so a larger legsAhead stops here with the route's last
        // point.
        if (next.Empty())
            break;
        if (HasLegCommand(next.Opcode())) {
            // Byte 1 counts eighths of a yard. A value of 80 with direction byte 32 moves the
            // point 10 yards along positive y, and at 0.2 yards a tick adds 50 ticks. The
            // direction is absolute, so it replaces the heading instead of adding to it.
            const float yards = static_cast<float>(next.bytes[1]) / 8.0f;
            legHeading = static_cast<int32_t>(LegHeading(next.bytes[2]));
            const core::SinCos unit = core::AngleSinCos(legHeading);
            point = {point.x + yards * unit.cos, point.y + yards * unit.sin};
            if (reach > 0.0f)
                ticks += yards / reach;
            heading = legHeading;
        } else if (next.Opcode() == kRouteCutCommand && HasLegCommand(previous)) {
            // A cut counts only right after a leg. Its offset is turned by that leg's heading,
            // because the table gives it relative to the way he enters the cut, while the cut's
            // turn is added to the heading afterwards.
            core::Vec2T offset{};
            RouteCutOffset(next.bytes[2], next.bytes[1], legHeading, offset);
            point = {point.x + offset.x, point.y + offset.y};
            ticks += static_cast<float>(RouteCutDuration(next.bytes[2]));
            heading = static_cast<int32_t>((heading + RouteCutTurn(next)) & static_cast<int32_t>(core::kAngleMask));
        }
        previous = next.Opcode();
    }
}

uint8_t RouteCutStart(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    RouteCutWork& work = player.work.routeCut;
    const AssignmentCommand& command = player.script[0];
    work.startHeading = static_cast<int32_t>(player.heading);
    work.endHeading =
        static_cast<int32_t>((player.heading + static_cast<core::Angle>(RouteCutTurn(command))) & core::kAngleMask);
    work.headingOffset = 0;
    work.elapsed = 0;
    work.recheckCountdown = RecheckTicks(player, Rating::Awareness);
    EntityResetAnimation(player);
    // The links select the clip's side and kind, and the reset writes links too, so they are set
    // between the reset and Play.
    player.links[0] = command.bytes[1];
    player.links[1] = command.bytes[2];
    player.flags &= ~(kPlayerAnimEvent | kPlayerAnimDone);
    // While the clip is started the request already turns to the end heading; straight after Play
    // the mode goes to Stand, so he has no run request during the cut.
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnOnSpot);
    player.request.facing = static_cast<core::Angle>(work.endHeading);
    player.request.direction = static_cast<core::Angle>(work.endHeading);
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, kAnimRouteCut, 1.0f, &player);
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    core::Vec2T offset{};
    // The offset is turned by the heading at the start, not the end, because the clip begins from
    // there.
    RouteCutOffset(command.bytes[2], command.bytes[1], work.startHeading, offset);
    work.target = {player.position.x + offset.x, player.position.y + offset.y};
    return 0;
}

uint8_t RouteCutUpdate(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    RouteCutWork& work = player.work.routeCut;
    if ((player.flags & kPlayerUserSteered) != 0) {
        // The user has taken over and the cut ends. A mode still at Stand means that no newer
        // request has come, so he gets a run at full speed instead of being left standing; another
        // request is kept.
        if (player.request.mode == static_cast<uint8_t>(RequestMode::Stand)) {
            player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
            player.request.direction = player.heading;
            player.request.facing = player.heading;
            player.request.speed = 1.0f;
        }
        return 1;
    }
    player.flags &= ~kPlayerAnimEvent;
    if ((player.flags & kPlayerAnimDone) == 0) {
        // While a cut back toward his own side has not yet swung him round, he ignores the ball
        // and the countdown rests. With an end at 270 degrees, a heading of 90 is 180 from it and
        // still waits; at 170 it is only 100, and the checks resume.
        const bool turningBack =
            core::AngleDistance(static_cast<core::Angle>(work.endHeading), core::kQuarterTurn) > Degrees(100) &&
            core::AngleDistance(player.heading, core::kQuarterTurn * 3) >= Degrees(110);
        if (!turningBack) {
            work.recheckCountdown -= kStepTicks;
            if (work.recheckCountdown < 0) {
                work.recheckCountdown = RecheckTicks(player, Rating::Awareness);
                // Once the follow command is in his script, asking again could only put in a
                // second one.
                if (!ScriptHolds(player, kFollowBallCommand))
                    static_cast<void>(RouteReactToBall(player));
            }
        }
        return 0;
    }
    player.flags &= ~kPlayerAnimDone;
    // Before a wait command he keeps the way his body faces; otherwise he runs on in the direction
    // the clip was carrying him, so that the next leg starts without a jerk.
    const core::Angle heading = player.script[1].Opcode() == kWaitCommand ? player.heading : player.movementDirection;
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player.request.direction = heading;
    player.request.facing = heading;
    player.request.speed = 1.0f;
    return 1;
}

uint8_t RouteLegStart(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    // This comes before the leg is set up: if it succeeds, the head of the script is a run block
    // and no longer the route leg.
    if (RouteToRunBlock(player))
        return 1;
    const uint8_t answer = MoveByStart(entity);
    RouteLegWork& work = Work(player);
    MoveByState& leg = work.leg;
    leg.speed = std::min(leg.speed, 1.0f);
    // The error in length comes before the bounds, so a leg run too long still ends inside them.
    // Both need the direction, distance and target that MoveByStart has set.
    RouteLegMisjudge(player, leg);
    ClampRouteTarget(player, leg);
    work.elapsed = 0;
    work.looking = 0;
    work.lookCode = 0;
    work.lookTimer = 0;
    work.lookCooldown = 60;
    work.recheckCountdown = RecheckTicks(player, Rating::RouteRunning);
    // The stance turn reads the finished leg. When one is queued the answer is 0, whatever
    // MoveByStart said, so the leg is still there to run after it.
    if (RouteStanceTurn(player, leg))
        return 0;
    return answer;
}

uint8_t RouteLegInterrupt(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    EntityIkRequestFlip(player, IkRequestSlot::Head, kLookReleaseFrames);
    EncodeMoveFromTarget(player);
    return 1;
}

uint8_t RouteLegUpdate(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    RouteLegWork& work = Work(player);
    const PlayPhase phase = CurrentPlayPhase();
    (void)QueueAfterPlayReaction(player, 1);
    if (phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall) {
        work.looking = 0;
        RequestStyle(player, 0);
    }
    work.elapsed += kStepTicks;
    const bool userSteered = (player.flags & kPlayerUserSteered) != 0;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    // When a holder's current command is neither the pass play nor the hand-off, the route has
    // lost its purpose and the receiver goes to block. A receiver steered by a user is left to
    // him.
    if (!userSteered && holder != nullptr && ScrimFlag(0) && holder->script[0].Opcode() != kPassPlayCommand &&
        holder->script[0].Opcode() != kHandOffCommand) {
        Replace(player, AssignmentCommand{{kRunBlockCommand, 0, 0, 0}});
        return 1;
    }
    // The waiting clip at the line holds back movement, looks and ball checks until it ends;
    // elapsed has already been counted.
    if (player.CurrentAnimId() == kAnimReleaseWait && (player.flags & kPlayerAnimDone) == 0)
        return 0;
    const uint8_t result = MoveByUpdate(entity);
    RouteRunStyle(player);
    if (work.looking != 0) {
        work.lookTimer = static_cast<int16_t>(work.lookTimer - kStepTicks);
        // Looks and pauses take turns, each lasting a random 40 to 80 ticks. The cooldown falls
        // only while he is not looking, so a look is always followed by a pause.
        if (work.lookTimer < 1) {
            work.looking = 0;
            work.lookCode = 0;
            work.lookCooldown = static_cast<int16_t>(core::RandomBetween(core::RandomStream::Game, 40, 80));
        }
    } else {
        work.lookCooldown = static_cast<int16_t>(work.lookCooldown - kStepTicks);
    }
    if (result == 1) {
        // The head is released before the leg gives way, or its look would go on into the next
        // command.
        EntityIkRequestFlip(player, IkRequestSlot::Head, kLookReleaseFrames);
        return 1;
    }
    work.recheckCountdown -= kStepTicks;
    // A ball in view is checked in each update; out of view he waits for the countdown. Success
    // has already put the follow command in place, so this leg must report its end.
    if (work.recheckCountdown < 0 || BallInView(player, kRecheckView)) {
        work.recheckCountdown = RecheckTicks(player, Rating::RouteRunning);
        if (RouteReactToBall(player))
            return 1;
    }
    const bool headBusy = player.ikRequests[static_cast<size_t>(IkRequestSlot::Head)].state == IkRequestState::Active;
    bool laterLeg = false;
    // He looks back only when no further route leg is in the script, so a turn still to come is
    // not run blind.
    for (size_t i = 1; i < player.script.size() && !player.script[i].Empty(); ++i)
        laterLeg = laterLeg || player.script[i].Opcode() == kRouteLegCommand;
    if (work.looking == 0 && !headBusy && !laterLeg) {
        const MoveByState& leg = work.leg;
        const float dx = leg.target[0] - player.position.x;
        const float dy = leg.target[1] - player.position.y;
        const float d2 = dx * dx + dy * dy;
        // The squared distances stand for 2.5 and 6 yards: near enough to the end for the ball to
        // be on its way, but with room left to run. He must also be on his line within 5 degrees.
        if (d2 > 6.25f && d2 < 36.0f && work.lookCooldown < 1 &&
            core::AngleDistance(static_cast<core::Angle>(leg.direction) & core::kAngleMask, player.heading) <
                Degrees(5) &&
            RouteLookClear(player) && holder != nullptr && PlanCachePass())
            StartLookBack(player, work);
    }
    // The head goes to the passer's upper body once; a request already running is left to run.
    if (work.looking == 0 && work.elapsed > 6 && holder != nullptr &&
        player.ikRequests[static_cast<size_t>(IkRequestSlot::Head)].state == IkRequestState::Idle)
        IkLookAt(player, holder->Handle(), anim::kBoneUpTorso, kTorsoLookBlend, kTorsoLookPriority);
    return result;
}

void RouteRunStyle(FieldPlayer& player)
{
    if (!RunningStraight(player)) {
        RequestStyle(player, 0);
        return;
    }
    const RouteLegWork& work = player.work.routeLeg;
    // A look back wins over a glance at the passer, and the plain straight style is used when
    // neither applies. StartLookBack sets only these two codes.
    if (work.looking != 0 && (work.lookCode == kLookOverLeft || work.lookCode == kLookOverRight))
        RequestStyle(player, static_cast<uint8_t>(work.lookCode));
    else if (PasserToSide(player))
        RequestStyle(player, BallOnLeft(player) ? kStylePasserRight : kStylePasserLeft);
    else
        RequestStyle(player, 1);
}

void RouteCutPrepare(AssignmentCommand& command)
{
    // Swaps side 1 and side 2 for a mirrored play; a value other than 1 becomes 1. The kind in
    // byte 2 stays, as the table holds an entry for each side.
    command.bytes[1] = command.bytes[1] == 1 ? 2 : 1;
}

void RouteTarget(const FieldPlayer& player, core::Vec2T& point)
{
    // Reads the stored leg without a look at the script, so it has meaning only while a route leg
    // has set this state.
    point = {player.work.routeLeg.leg.target[0], player.work.routeLeg.leg.target[1]};
}

uint8_t HasPendingPassPlay(const FieldPlayer& player)
{
    const uint16_t at = AssignFind(AssignKind::Player, player.script.data(), kPassPlayCommand, 0);
    if (at == kAssignNotFound)
        return 0;
    // A pass play at the head is already running, and its flag is in the working state. One
    // further down has not started, so its command byte has to answer.
    if (at == 0)
        return player.work.passPlay.passPlayFlag;
    return player.script[at].bytes[1] == 1 ? 1 : 0;
}

float PasserRouteValue(const FieldPlayer& player)
{
    // The answer is 0 for a player outside the hand-off command and for one who still has the
    // ball.
    if (player.script[0].Opcode() != kHandOffCommand || BallHeldBy(&player) != nullptr)
        return 0.0f;
    // The first field of the pass action's state: the frames since the ball left his hand. Read through its own
    // member, as a count, not as the bits of a float.
    return static_cast<float>(player.work.passAction.framesSinceRelease);
}

}  // namespace match
