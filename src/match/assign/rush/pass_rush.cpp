/*
 * Picks whom a rusher goes after and works out his course, pace and look on the way there. The
 * steering functions write their results into the RushSteering they are given, and many change
 * only the fields they have a reason to, so the order of calls decides which value stands.
 * RushLaneDirection joins the lane logic: the run gap first, then a lane shared with the other
 * rushers, then the cut-back. Many choices are drawn anew on each call from the Game random
 * stream, so the same situation can give different answers from tick to tick.
 */
#include "match/assign/rush/pass_rush.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/steps/carrier/carrier_moves.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr uint8_t kOpTackled = 16;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kOpScramble = 35;
constexpr uint8_t kEngaged = 4;
constexpr int32_t kBallStateTargeted = 3;
constexpr int32_t kBallStatePass = 4;
constexpr int32_t kBallStateDead = 5;
constexpr int32_t kBallStateKicked = 6;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint16_t kAnimStanceA = 93;
constexpr uint16_t kAnimStanceB = 96;
constexpr uint32_t kFlagGivesUpChase = 1u << 16;
constexpr uint32_t kFlagHoldsAngle = 1u << 17;
constexpr uint32_t kFlagClosingTarget = 1u << 23;
constexpr float kStandingSpeed = 0.035447158f;
constexpr float kSidelineBandX = 26.666666f;
constexpr float kTrafficRadius = 3.0f;
constexpr float kSpeedFraction = 5.6422014f;
constexpr uint8_t kOpRush = 2;
constexpr uint8_t kLaneCutOff = 4;
constexpr uint8_t kLaneFillLeft = 5;
constexpr uint8_t kLaneFillRight = 6;

/// A binary angle as a signed turn of at most half a turn either way.
int32_t SignedTurn(core::Angle angle)
{
    // The shift puts the top bit of the 24-bit angle in the sign place, and the shift back spreads
    // it: three quarters of a turn becomes minus one quarter.
    return static_cast<int32_t>(static_cast<uint32_t>(angle) << 8) >> 8;
}
constexpr float kRunPace = 0.46f;

bool Engaged(const FieldPlayer& player)
{
    return player.engagement.state == kEngaged;
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

bool Active(const FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

core::Angle Toward(const FieldEntity& from, float x, float y)
{
    return core::AngleAtan2(y - from.position.y, x - from.position.x);
}

core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return Toward(from, to.position.x, to.position.y);
}

// The distance stays squared, so the limits it is compared with are squares too: 9.0 means 3
// yards.
float Distance2(const FieldEntity& a, float x, float y)
{
    const float dx = x - a.position.x;
    const float dy = y - a.position.y;
    return dx * dx + dy * dy;
}

int32_t BallStateNow()
{
    const BallRecord* ball = CurrentBall();
    // With no ball the answer is -1, which equals none of the ball states tested here.
    return ball == nullptr ? -1 : ball->state;
}

/// The turn that brings a part of the way from a towards b, the short way round.
core::Angle TurnToward(core::Angle a, core::Angle b, float share)
{
    return core::AngleBlend(a, b, share) & core::kAngleMask;
}

/// A speed factor above the run pace drops a quarter of the way down to it.
void PullTowardRunPace(RushSteering& steering)
{
    if (steering.speed > kRunPace)
        steering.speed -= (steering.speed - kRunPace) * 0.25f;
}

}  // namespace

// Either sign is enough: a rush command at the head of the script, or a rushing motion style
// whatever the command.
bool IsRushing(const FieldPlayer& player)
{
    constexpr std::array<uint8_t, 6> kRushHeads = {2, 12, 30, 58, 60, 92};
    constexpr uint8_t kRushStyleLeft = 43;
    constexpr uint8_t kRushStyleRight = 44;
    const uint8_t head = player.script[0].Opcode();
    if (std::find(kRushHeads.begin(), kRushHeads.end(), head) != kRushHeads.end())
        return true;
    const uint8_t style = MotionStyleOf(player);
    return style == kRushStyleLeft || style == kRushStyleRight;
}

// Looks for a target in a fixed order: a keyed player early in the play, the man about to take a
// hand-off, then the ball holder. With no holder it gives the ball's target while the ball is in
// the targeted state, otherwise null.
FieldPlayer* RushTarget(FieldPlayer& player)
{
    const uint8_t offense = static_cast<uint8_t>(ScrimOffenseSide());
    if (BlockClock() < 120) {
        struct KeyRush {
            std::array<int32_t, 5> codes;
            uint8_t index;
            uint8_t role;
        };
        constexpr std::array<KeyRush, 2> kKeys = {{{{69, 63, 56, 50, 44}, 0, 0}, {{68, 62, 57, 51, 45}, 1, 1}}};
        for (const KeyRush& key : kKeys) {
            const bool listed =
                std::any_of(key.codes.begin(), key.codes.end(), [&](int32_t code) { return Active(player, code); });
            // The draw is made only for a player with one of the listed codes. One call in four
            // misses and goes on to the next key and then to the holder, so the target can change
            // between calls.
            if (!listed || core::RandomUnit(core::RandomStream::Game) >= 0.75f)
                continue;
            FieldPlayer* target = PlayerRecordAt(offense, key.index);
            // The record has to hold a player of the expected position, or the key is passed over.
            if (target != nullptr && target->playingPosition == key.role)
                return target;
        }
    }
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr) {
        return BallStateNow() == kBallStateTargeted ? AsPlayer(CurrentBallTarget()) : nullptr;
    }
    const uint8_t op = holder->script[0].Opcode();
    const bool handingOff = op == 25 || op == 26 || op == 96 || op == 97 || op == 98;
    // While the quarterback runs a hand-off command, the ball's target is the man who will have it
    // next.
    if (holder->playingPosition == 0 && handingOff) {
        if (FieldPlayer* taker = AsPlayer(CurrentBallTarget()))
            return taker;
    }
    return holder;
}

// Turns a rusher into a man defender on the offence's key player. True means that the head of his
// script has been replaced. False leaves the script alone, and steering.flag then tells whether
// the key player could not receive.
bool RushManSwitch(RushSteering& steering, FieldPlayer& player)
{
    steering.flag = 0;
    FieldPlayer* key = OffenseKeyPlayer();
    if (key == nullptr)
        return false;
    if (!PlayerMayReceive(key)) {
        steering.flag = 1;
        return false;
    }
    // A zone, a man blitz or a man-to-man call lets a second man take the key player.
    const PlayRecord* defensePlay = TeamPlayList(ScrimDefenseSide());
    const int32_t code = defensePlay != nullptr ? defensePlay->typeCode : 0;
    const int32_t allowed = code == 31 || code == 33 || code == 34 ? 2 : 1;
    // Enough defenders help on the key player already: one is the limit, or two for the three
    // listed play types.
    if (SafetyHelpCount(*key, nullptr) >= allowed)
        return false;
    const int32_t izif = player.RatingOf(Rating::ManCoverage);
    // A rating of 255 gives 85 - 50 = 35 in 100. At 153 the result is 0, so players rated 153 or
    // lower never switch.
    const int32_t chance = (izif * 85 - 85) / 254 - 50;
    if (core::RandomInRange(core::RandomStream::Game, 100) >= chance)
        return false;
    AssignEntity entity = AssignEntityOf(player);
    const AssignmentCommand man = {{kOpManCoverage, static_cast<uint8_t>(ReceiverSlotOf(*key)), 0, 0}};
    // A rusher's own man number is a rush (or none): read through the tables, the new coverage would hand him
    // straight back to the rush. With them held invalid it takes the key player its byte names.
    const ManTablesHeldInvalid hold;
    AssignReplace(AssignKind::Player, player.script.data(), man, entity);
    return true;
}

// Rolls awareness against a base that depends on the target: lowest for a man other than the
// quarterback, higher with no target, highest for the quarterback. The last two rise when the ball
// is in the player's look cone.
bool RushBeatChance(const FieldPlayer* target, FieldPlayer& player)
{
    int32_t base = 10;
    if (target == nullptr)
        base = BallInLookCone(player, Degrees(120)) ? 60 : 35;
    else if (target->playingPosition == 0)
        base = BallInLookCone(player, Degrees(120)) ? 105 : 80;
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, 100);
    // Awareness 170 with a base of 60 gives 40, and rolls 0 to 40 pass. Awareness 255 with 105
    // passes every roll, and a roll of 0 passes at any rating.
    return roll <= player.RatingOf(Rating::Awareness) * base / 255;
}

void CpuBigHitAttempt(FieldPlayer& player)
{
    // Runs only if nobody controls the side that defended at the snap.
    if (PctlSideController(ScrimSnapDefenseSide()) != kNoSideController)
        return;
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return;
    FieldPlayer* hitTarget = nullptr;
    float factor = 0;
    FieldPlayer* blocker = nullptr;
    FieldPlayer* partner = RamholdEngagedPartner(player);
    // If the man blocking the path is the one the player is engaged with, and he is close, the hit
    // goes at him and not at the ball holder. The match with the non-null blocker also makes the
    // partner valid for the distance test.
    if (!IsPathClear(player, *holder, &blocker) && blocker != nullptr && blocker == partner &&
        Distance2(player, partner->position.x, partner->position.y) < 3.0f) {
        hitTarget = partner;
        factor = PctlSideController(player.team) == kNoSideController ? 0.15f : 0.6f;
    } else {
        const float d = Distance2(player, holder->position.x, holder->position.y);
        // True when the holder runs away from the player or both face much the same way. The reach
        // is then shorter: the squared limits 3 and 9 mean about 1.7 and 3 yards.
        const bool headOn = core::AngleDistance(Toward(player, *holder), holder->movementDirection) < Degrees(90) ||
                            core::AngleDistance(player.heading, holder->heading) < Degrees(90);
        if (d > (headOn ? 3.0f : 9.0f))
            return;
        hitTarget = holder;
        factor = 0.9f;
    }
    if (hitTarget->script[0].Opcode() == kOpTackled)
        return;
    // Awareness 170 against the holder gives 170 * 0.9 / 255, or a chance of 0.6.
    if (core::RandomUnit(core::RandomStream::Game) < player.RatingOf(Rating::Awareness) * factor / 255.0f)
        RamholdTrigger(player);
}

void RushClosing(FieldPlayer& player, RushSteering& steering, float distance, FieldEntity& target)
{
    if (distance > 4.0f || Engaged(player) || target.CurrentAnimId() == 69)
        return;
    const bool inPocket = BallHolderInPocket(target);
    if (!(core::AngleDistance(player.heading, target.heading) > Degrees(75) || inPocket))
        return;
    const core::Angle back = Toward(target, player);
    // The target is coming roughly at the player, who slows so as not to run past him.
    if (core::AngleDistance(back, target.movementDirection) < Degrees(45)) {
        steering.mode = 8;
        // The cap falls with the distance, from 0.8 at 4 yards to 0.725 at 2. The minimum means
        // that this can only slow him.
        steering.speed = std::min(steering.speed, std::clamp(0.65f + distance / 4.0f * 0.15000004f, 0.0f, 1.0f));
        return;
    }
    if (steering.pace == RatedPaceCode(player) && !UserSteered(player) && inPocket &&
        core::AngleDistance(player.heading, target.movementDirection) < Degrees(45)) {
        steering.mode = 1;
        steering.direction = TurnToward(steering.direction, back, 0.5f);
    }
}

// Tells whether the player should hold his course towards the called run hole. The direction is
// changed only on a true return, so after a false one the caller can go on with its own value.
bool RunGapChoice(int32_t& direction, FieldPlayer& player, Vec2 point, int32_t angle)
{
    if (ScrimFlag(0) || !PlanCacheRunClass())
        return false;
    const int32_t hole = PlayInfoRunHole();
    if (hole < 6)
        return false;
    const bool towardPlusX = core::AngleDistance(direction, 0) < Degrees(90);
    // Even holes belong to the +x side and odd ones to -x: hole 8 needs a course within 90 degrees
    // of +x.
    if ((hole % 2 == 0) != towardPlusX)
        return false;
    const FieldPoint spot = ScrimBallSpot();
    // Holds near the ball only, with the aim point no more than 10 yards behind the line and the
    // carrier not heading almost straight back.
    const bool applies = std::fabs(player.position.x - spot.x) < 10.0f && player.position.y - spot.y < 10.0f &&
                         point.y > spot.y - 10.0f && point.y < spot.y &&
                         core::AngleDistance(angle, Degrees(90)) < Degrees(135);
    if (!applies)
        return false;
    // A course into the backfield is flattened to run along the line, away from the ball's x.
    if (core::AngleSin(direction) < 0)
        direction = player.position.x > spot.x ? 0 : core::kHalfTurn;
    return true;
}

// Sets the pace for a player who gives up the chase, or for whom the play is over or far away.
// True means that a pace was set here; the steering mode goes back to 0 either way.
bool RushPace(FieldPlayer& player, RushSteering& steering, float x)
{
    const FieldEntity* holder = CurrentBallHolder();
    bool set = false;
    if (holder != nullptr && (holder->flags & kFlagGivesUpChase) != 0) {
        const float distance = std::sqrt(Distance2(player, holder->position.x, holder->position.y));
        // The chance for each call grows with distance and stops growing at 50 yards: 25 yards
        // gives 25 in 250, 50 or more gives 50 in 250. Nothing in this function clears giveUp
        // again.
        if (static_cast<float>(core::RandomInRange(core::RandomStream::Game, 250)) < std::min(distance, 50.0f))
            steering.giveUp = 1;
    }
    // Coverage far across the field from a kick that is away gives up the chase.
    const bool farAcross = std::fabs(player.position.x - x) > 30.0f && ScrimFlag(0) && ScrimDown() != 0;
    bool passAway = false;
    if (steering.giveUp != 0 || BallStateNow() == kBallStateDead || farAcross) {
        // A second speed of -1 means that none has been picked. The first call picks 0 for a
        // standing player or 0.5 for a moving one; later calls slow him down and have a 1 in 20
        // chance to return to -1, so the next call picks again.
        if (steering.secondSpeed == -1.0f) {
            steering.secondSpeed = player.speed <= kStandingSpeed ? 0.0f : 0.5f;
            steering.speed = 0.2f;
        } else {
            if (core::RandomUnit(core::RandomStream::Game) < 0.05f)
                steering.secondSpeed = -1.0f;
            PullTowardRunPace(steering);
        }
        set = true;
    } else if (const BallRecord* ball = CurrentBall();
               ball != nullptr && ball->state == kBallStatePass &&
               Distance2(player, ball->aimPoint.x, ball->aimPoint.y) > 15.0f * 15.0f) {
        PullTowardRunPace(steering);
        passAway = true;
        set = true;
    }
    steering.mode = 0;
    // With no holder there is nobody to head for, so he keeps his heading. A pass in the air far
    // from him is the exception and leaves his direction alone.
    if (holder == nullptr && !passAway)
        steering.direction = player.heading;
    return set;
}

// Turns the player's look towards the target with a weight that fades with distance. A target more
// than 115 degrees off his heading gets no look unless he is less than a yard away.
void RushLook(FieldEntity& target, FieldPlayer& player, float distance)
{
    if (Engaged(player))
        return;
    const core::Angle toward = Toward(player, target);
    if (!(core::AngleDistance(toward, player.heading) <= Degrees(115) || distance < 1.0f))
        return;
    const float beyond = std::max(distance - 1.0f, 0.0f);
    float weight = 0;
    int32_t slot = 0;
    // Level with the target or past him towards -y, he looks only at close range: 2 yards gives 1
    // - 0.4 = 0.6.
    if (player.position.y <= target.position.y) {
        if (distance <= 2.5f)
            weight = 1.0f - beyond * 0.4f;
    } else if (distance <= 10.0f) {
        // From the other side the weight is 0.5 at 6 yards. Past 10 yards a slower fade in slot 1
        // takes over, which gives 0.5 at 31; past 60 the weight stays 0 and no look is set.
        weight = 1.0f - beyond * 0.1f;
    } else if (distance <= 60.0f) {
        weight = 1.0f - beyond / 60.0f;
        slot = 1;
    }
    if (weight != 0)
        PlayerSetLookTurn(player, toward, static_cast<int32_t>(weight * static_cast<float>(core::kFullTurn)), 2, slot);
}

// True when a defender close to a kick's landing point has no opponent near it and the ball's
// straight path crosses y = -50 between the sidelines.
bool KickCrossesGoalLine(FieldPlayer& player, int32_t ballIndex)
{
    if (ballIndex < 0 || ballIndex >= kBallCount)
        return false;
    const BallRecord& ball = BallAt(static_cast<uint8_t>(ballIndex));
    if (ball.state != kBallStateKicked || static_cast<int32_t>(player.team) != ScrimSnapDefenseSide())
        return false;
    const float ax = ball.aimPoint.x;
    const float ay = ball.aimPoint.y;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
        // An opponent within 5 yards of the aim point could play the ball, so the answer is false.
        if (other != nullptr && Distance2(*other, ax, ay) <= 25.0f)
            return false;
    }
    if (Distance2(player, ax, ay) >= 16.0f || ay <= -54.0f || ay >= -35.0f || std::fabs(ax) >= kSidelineBandX)
        return false;
    if (ball.velocity.y >= 0)
        return false;
    // Time until the ball reaches y = -50, with a velocity already known to be below zero. From y
    // = -40 at -0.5 it takes 20 ticks; with x = 10 and 0.2 sideways it crosses at 14, inside the
    // band. A negative time means that the ball is past the line already.
    const float ticks = (-50.0f - ball.position.y) / ball.velocity.y;
    if (ticks < 0)
        return false;
    return std::fabs(ball.position.x + ball.velocity.x * ticks) < kSidelineBandX;
}

// Raises steering.flag when a bracket call sits on one side and the key back's route leans to the
// other. It never clears the flag, so a value set before remains.
void HotRouteReadFlag(const StoredScript& audible, RushSteering& steering)
{
    // The bracket calls on a man: the same receiver taken on one side (10) or the other (11).
    constexpr uint8_t kBracketRight = 10;
    constexpr uint8_t kBracketLeft = 11;
    constexpr uint8_t kOpRouteLeg = 19;
    constexpr uint8_t kOpLookBackLeg = 90;
    constexpr int32_t kScrimFlagPassThrown = 14;
    const CommandBytes& call = audible[0];
    const uint8_t way = call[2];
    // The low seven bits of byte 0 hold the opcode; the top bit is left out of the comparison.
    if ((call[0] & 0x7F) != kOpManCoverage || (way != kBracketRight && way != kBracketLeft))
        return;
    if (!PlayTypeOffenseIs5() || ScrimFlag(ScrimBit::CrossedLine) || ScrimFlag(ScrimBit::BackwardPass) ||
        ScrimFlag(kScrimFlagPassThrown))
        return;
    const FieldPlayer* key = OffenseKeyPlayer();
    if (key == nullptr || (key->playingPosition != static_cast<uint8_t>(PositionCode::HB) &&
                           key->playingPosition != static_cast<uint8_t>(PositionCode::FB)))
        return;
    for (const AssignmentCommand& command : key->script) {
        if (command.Empty())
            break;
        if (command.Opcode() != kOpRouteLeg && command.Opcode() != kOpLookBackLeg)
            continue;
        // A leg's direction against straight down the field: short of it leans to +x, past it to -x.
        const core::Angle direction = static_cast<core::Angle>(command.bytes[2] & 0x7F) << 17;
        // Shifting by half a turn before the mask gives a signed result around zero: a direction
        // byte of 24 is 8 steps short of 32, which makes a lean of 22.5 degrees towards +x.
        const auto lean = static_cast<int32_t>(((direction - core::kQuarterTurn + core::kHalfTurn) & core::kAngleMask) -
                                               core::kHalfTurn);
        // A single leg that leans the wrong way is enough, so the search stops there.
        if ((way == kBracketRight && lean < 0) || (way == kBracketLeft && lean > 0)) {
            steering.flag = 1;
            return;
        }
    }
}

uint8_t RushStanceCode(FieldPlayer& player)
{
    const uint16_t anim = player.CurrentAnimId();
    return anim == kAnimStanceA || anim == kAnimStanceB ? 22 : 45;
}

uint8_t RushSideCode(FieldPlayer& player)
{
    const float spotX = ScrimBallSpot().x;
    // Codes 60 and 66 are answered on both sides of the ball, and a player level with it gets 3.
    // Codes 61 and 67 count only to the right of it.
    if (Active(player, 60) || Active(player, 66))
        return player.position.x > spotX ? 2 : 3;
    if ((Active(player, 61) || Active(player, 67)) && player.position.x > spotX)
        return 0;
    return 6;
}

// Bends the course round the nearest person in the way and slows a player who would have to turn
// sharply. Both teams are searched with the same cone.
void RushAvoidTraffic(FieldPlayer& player, RushSteering& steering)
{
    if (Engaged(player))
        return;
    FieldPlayer* obstacle = nullptr;
    // The start value is also the limit: only somebody closer than 3 yards becomes an obstacle,
    // and the second side has to beat the first.
    float distance = kTrafficRadius;
    for (int32_t side = 0; side < 2; ++side) {
        float d = 0;
        FieldPlayer* nearest =
            NearestInCone(player, side, 0, kPlayersPerSide, steering.direction, Degrees(60), d, false);
        if (nearest != nullptr && d < distance) {
            obstacle = nearest;
            distance = d;
        }
    }
    // The ball holder is never avoided. If he is the nearest one, nobody behind him is considered
    // either.
    if (obstacle == nullptr || obstacle == CurrentBallHolder())
        return;
    const bool obstacleEngaged = IsPlayerEngaged(obstacle);
    // A teammate who is not engaged matters only when closer than 1.5 yards.
    if (obstacle->team == player.team && !obstacleEngaged && distance >= 1.5f)
        return;
    // A lone obstacle is judged by where 15 steps of his velocity will take him; an engaged pair
    // by its midpoint.
    float aimX = obstacle->position.x + 15.0f * obstacle->motion.velocity.x;
    float aimY = obstacle->position.y + 15.0f * obstacle->motion.velocity.y;
    core::Angle pairHalfWidth = 0;
    if (obstacleEngaged) {
        if (const FieldEntity* partner = EntityFromHandle(obstacle->engagement.opponent)) {
            aimX = (obstacle->position.x + partner->position.x) * 0.5f;
            aimY = (obstacle->position.y + partner->position.y) * 0.5f;
            // The far end of the pair: the member that lies farther round from the aim point.
            const core::Angle toAim = Toward(player, aimX, aimY);
            pairHalfWidth = std::max(core::AngleDistance(Toward(player, *obstacle), toAim),
                                     core::AngleDistance(Toward(player, *partner), toAim));
        }
    }
    const float share = std::min(distance / 2.0f, 1.0f);
    const core::Angle toAim = Toward(player, aimX, aimY);
    const int32_t off = SignedTurn(steering.direction - toAim);
    if (std::abs(off) < Degrees(55)) {
        // The closer the obstacle, the wider the turn: at 1 yard it is 30 degrees, from 2 yards on
        // it is zero. Half the width of an engaged pair is added so that the course clears both
        // men.
        const core::Angle turn = Degrees((1.0f - share) * 60.0f) + pairHalfWidth;
        steering.direction = (off >= 0 ? steering.direction + turn : steering.direction - turn) & core::kAngleMask;
    }
    const core::Angle offFacing = core::AngleDistance(steering.direction, player.heading);
    if (offFacing <= Degrees(25)) {
        if (distance < 2.1f && core::AngleDistance(toAim, player.heading) < Degrees(45))
            steering.mode = 0;
    } else {
        // A course 90 degrees off his heading gives cos 45 * 0.8, about 0.57. This replaces the
        // speed, so it can also raise a lower one.
        steering.speed = core::AngleCos(offFacing / 2) * 0.8f;
        steering.mode = 0;
    }
}

// Shares the pursuit among the rushers by giving this player a lane when mates are near the aim
// point. False means that no lane was chosen, but direction may still have been changed to lead a
// retreating target.
bool RushPursuitLane(FieldPlayer& player, FieldEntity& target, RushSteering& steering, RushGroup& group,
                     int32_t& direction, Vec2 point)
{
    const FieldPlayer* runner = AsPlayer(&target);
    const float targetPace = runner != nullptr ? static_cast<float>(runner->RatingOf(Rating::Speed)) : 0.0f;
    const float ownPace = static_cast<float>(player.RatingOf(Rating::Speed));
    const float px = player.position.x;
    const float ownToPoint = std::sqrt(Distance2(player, point.x, point.y));
    bool nearer = false, left = false, right = false, leftNear = false, rightNear = false;
    const bool ownSlow = targetPace > 0 && ownPace / targetPace < 0.75f;
    const bool worthCounting =
        (ownPace > 0 && targetPace / ownPace > 0.6f) || runner == nullptr || runner->playingPosition != 0;
    if (worthCounting && ownToPoint <= 15.0f) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* mate = PlayerRecordAt(player.team, index);
            if (mate == nullptr || mate == &player || mate->script[0].Opcode() != kOpRush)
                continue;
            const float matePace = static_cast<float>(mate->RatingOf(Rating::Speed));
            // Mates below three quarters of the target's speed rating are left out, since they
            // would not hold a lane: against 200, a mate at 140 does not count. A player who is
            // that slow himself counts them all.
            if (!(ownSlow || (targetPace > 0 && matePace / targetPace >= 0.75f)))
                continue;
            const float mateToPoint = std::sqrt(Distance2(*mate, point.x, point.y));
            // The first mate closer to the point only sets this flag and is skipped for the sides;
            // later ones are counted even if closer.
            if (!nearer && mateToPoint < ownToPoint) {
                nearer = true;
                continue;
            }
            if (mate->position.x < px)
                left = true;
            else if (mate->position.x > px)
                right = true;
            if (mateToPoint <= 15.0f) {
                if (mate->position.x > px)
                    rightNear = true;
                else
                    leftNear = true;
            }
        }
    }
    const FieldPoint spot = ScrimBallSpot();
    bool retreat = false;
    // The target's line of motion is the lane's way: it stands only when a lane is chosen and the contain angle bends
    // it. Given back without a lane, it would send every pursuer who is the nearest, or more than 15 yards off, level
    // with the carrier on a parallel course that never closes on him, in place of the cut-back's intercept. The aim
    // at where a retreating target will be closes on him, so it is given back with or without a lane.
    int32_t wanted = direction;
    // This also holds for a player who counted nobody, because he was more than 15 yards from the
    // point or the count was not worth making.
    if (!nearer) {
        const core::Angle motion = target.movementDirection;
        // A target running almost straight back, before the ball is past or while deep behind the
        // line, is chased without a lane.
        if (core::AngleDistance(motion, Degrees(270)) < Degrees(15) &&
            (group.ballPast == 0 || target.position.y < spot.y - 10.0f))
            retreat = true;
        if (runner != nullptr && player.position.y < spot.y - 3.0f && targetPace < ownPace && targetPace < 175.0f &&
            core::AngleDistance(motion, Degrees(270)) < Degrees(45)) {
            core::Vec2T ahead{target.position.x, target.position.y};
            PredictPlayerPosition(*runner, ahead, 60.0f);
            direction = Toward(player, ahead.x, ahead.y);
            wanted = direction;
        } else if (target.speed * kSpeedFraction >= 0.46f) {
            wanted = motion;
        }
    }
    if (retreat)
        return false;
    const float tx = target.position.x;
    const core::Angle motion = target.movementDirection;
    uint8_t lane = 0;
    if (leftNear && !rightNear) {
        // Help stands only on the -x side and the target is not running that way, so a player on
        // his +x side cuts him off there.
        if (px > tx && !(motion > Degrees(135) && motion < Degrees(225)))
            lane = kLaneCutOff;
    } else if (leftNear && rightNear) {
        if (nearer && left && !right)
            lane = kLaneFillLeft;
        else if (nearer && right && !left)
            lane = kLaneFillRight;
    } else if (rightNear && !leftNear) {
        // The same case turned round: help on the +x side, the player on the -x side, and a target
        // who is not heading for +x.
        if (tx > px && motion > Degrees(45) && motion < Degrees(315))
            lane = kLaneCutOff;
    }
    if (lane == 0)
        return false;
    // The lane is kept in the group under the player's index; the bound guards the array.
    if (player.index < group.lanes.size())
        group.lanes[player.index] = lane;
    const float distance = std::sqrt(Distance2(player, target.position.x, target.position.y));
    direction = RushContainAngle(player, steering, target, wanted, spot.y, distance, lane);
    return true;
}

// Tries the run gap, then the shared lane, then the cut-back, and stops at the first that applies.
// Direction is this function's own copy: a refused gap leaves it as it was, while a refused lane
// may hand a new one on to the cut-back.
int32_t RushLaneDirection(FieldPlayer& player, FieldEntity* target, RushSteering& steering, RushGroup& group,
                          int32_t direction, Vec2 point, float distance)
{
    const FieldPoint spot = ScrimBallSpot();
    if (target != nullptr && point.y < spot.y + 3.0f &&
        RunGapChoice(direction, player, point, target->movementDirection)) {
        // Close to the carrier and well off his own heading, the player does not lock onto the
        // gap. He goes straight at a carrier who runs back; otherwise he keeps the gap course with
        // the mode untouched.
        const bool closeIn = point.y <= player.position.y && distance <= 5.5f && target->sideMarker != 1 &&
                             core::AngleDistance(direction, player.heading) > Degrees(25);
        if (!closeIn) {
            steering.mode = 1;
        } else if (core::AngleDistance(target->movementDirection, Degrees(270)) < Degrees(45)) {
            direction = Toward(player, *target);
            steering.mode = 0;
        }
        return direction;
    }
    if (target != nullptr && RushPursuitLane(player, *target, steering, group, direction, point))
        return direction;
    return RushCutBack(group, direction, player, target, steering, point, distance);
}

// Changes the course for a blocker in the way: round one who moves freely within 10 yards, or
// along the scramble direction of one who is scrambling. Only the first case updates speed and
// vector.
void RushAroundBlocker(RushSteering& steering, FieldPlayer& blocker, FieldPlayer& player, Vec2& vector, float& speed,
                       Vec2 point, float distance)
{
    const bool freeMove = IsFreeMoveAnim(blocker.CurrentAnimId());
    if (freeMove && distance < 10.0f) {
        core::Angle bend = std::min(core::AngleDistance(steering.direction, blocker.request.direction), Degrees(65));
        if (player.position.y < point.y)
            bend /= 2;
        // The bend fades with distance and is gone at 10 yards: 60 degrees at a distance of 4
        // becomes 36.
        const core::Angle gain = static_cast<core::Angle>(static_cast<float>(bend) * (1.0f - 0.1f * distance));
        const bool beyondHalf =
            ((steering.direction - blocker.previous.direction) & core::kAngleMask) > core::kHalfTurn;
        steering.direction = (beyondHalf ? steering.direction + gain : steering.direction - gain) & core::kAngleMask;
        steering.flag = 0;
        // Behind a slow blocker the player takes over his direction, and his speed is cut to what
        // the blocker can reach.
        if (blocker.request.speed < kRunPace) {
            const float reach = PlayerRunSpeed(blocker, kRunPace, 0.98f);
            if (reach < speed) {
                speed = reach;
                steering.direction = blocker.request.direction;
            }
        }
        // Built last, because both the direction and the speed may have changed above.
        vector = {core::AngleCos(steering.direction) * speed, core::AngleSin(steering.direction) * speed};
        return;
    }
    if (!freeMove && blocker.script[0].Opcode() == kOpScramble && ScrambleInProgress(blocker) != 0)
        steering.direction = ScrambleDirection(blocker);
}

}  // namespace match
