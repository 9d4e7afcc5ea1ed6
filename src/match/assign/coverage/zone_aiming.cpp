// The underneath zones' re-aim steps: where a hook, flat or curl-flat defender moves to, how fast, where he
// faces, and when he leaves the zone for the quarterback.
#include "match/assign/coverage/zone_coverage.h"

#include "core/math/angle.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Steers a defender who covers an underneath zone, one aim step at a time. An aim step reads the
// receivers in the zone, or the ball holder when it finds none, picks a point and a speed, and
// hands the point to AimAt, which turns it into a heading, a stop or a shuffle in
// player.work.zone. zoneSpeed has to be set before AimAt runs, because AimAt replaces it on
// arrival. HookZoneShift slides the x that HookZoneAim starts from, while the chase steps run at
// the holder instead. A readFlag of 1 sends the defender out of his zone to attack.
constexpr core::Angle Degrees(int32_t degrees)
{
    return degrees * (core::kFullTurn / 360);
}

constexpr core::Angle kFacingTheLine = 0xC00000;
constexpr int32_t kBallStatePass = 4;
constexpr int32_t kHookBox = 15;
constexpr uint8_t kRoleMiddleLinebacker = 14;
constexpr uint8_t kOpPassBlock = 31;
// Turns yards a tick into a share of a top speed of about 0.177, so the tests against 0.8 below
// mean roughly 0.142 yards a tick.
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kHookMaxY = 52.5f;
constexpr float kFieldHalfWidth = 22.666666f;

float Squared(float x, float y)
{
    return x * x + y * y;
}

/// None of the hold-back codes 47, 53, 59 and 65 is held.
bool NotHeldBack(FieldPlayer& player)
{
    for (const int32_t code : {47, 53, 59, 65})
        if (StrategyActive(player.strategy.codes, player, code))
            return false;
    return true;
}

void Attack(FieldPlayer& player)
{
    // One active code is enough to keep him in his zone; readFlag then stays as it was and is not
    // cleared.
    if (NotHeldBack(player))
        player.work.zone.readFlag = 1;
}

int32_t Third(float x)
{
    // Both bounds belong to the middle third: -3.08 and 3.08 give 1, while -4 gives 0 and 4 gives
    // 2.
    return x < -3.08f ? 0 : x > 3.08f ? 2 : 1;
}

Vec2 Velocity(const FieldEntity& person)
{
    // Yards a tick: his speed along his travel heading.
    const core::SinCos unit = core::AngleSinCos(person.movementDirection & core::kAngleMask);
    return {person.speed * unit.cos, person.speed * unit.sin};
}

/// The aim tail: the move angle towards p, the stop within the radius, and the shuffle towards a lone receiver.
void AimAt(FieldPlayer& player, Vec2 p, float maxY, float stopRadius2, int32_t listCount, const FieldPlayer* lone)
{
    ZoneWork& zone = player.work.zone;
    // The cap comes before the heading and the distance, so both refer to the point he can really
    // be sent to.
    p.y = std::min(p.y, maxY);
    const float dx = p.x - player.position.x;
    const float dy = p.y - player.position.y;
    zone.moveHeading = core::AngleAtan2(dy, dx) & core::kAngleMask;
    // The radius arrives squared, so 2.25 means a yard and a half. Outside it the caller's
    // zoneSpeed stands.
    if (Squared(dx, dy) >= stopRadius2)
        return;
    zone.zoneSpeed = 0;
    if (listCount == 1 && lone != nullptr) {
        const float rx = lone->position.x - player.position.x;
        const float ry = lone->position.y - player.position.y;
        // Within a yard of the lone receiver he stays stopped; farther off he shuffles at 0.46
        // while still facing the line.
        if (Squared(rx, ry) > 1.0f) {
            zone.zoneSpeed = 0.46f;
            zone.moveHeading = core::AngleAtan2(ry, rx) & core::kAngleMask;
            zone.facingHeading = kFacingTheLine;
        }
    }
}

FieldEntity* HolderOrPasser()
{
    if (FieldEntity* holder = CurrentBallHolder())
        return holder;
    // While a pass is in the air nobody holds the ball, so the passer stands in for the holder.
    const BallRecord* ball = CurrentBall();
    return ball != nullptr && ball->state == kBallStatePass ? CurrentBallLastHolder() : nullptr;
}

bool HasController(const FieldEntity& person)
{
    return person.controller != kNoController;
}

/// The scramble read shared by the flat and curl-flat zones without a receiver: the defender comes up on a
/// quarterback who runs on his side, and may leave the zone to attack him.
void ScrambleRead(FieldPlayer& player, int32_t zoneCode, bool flat, float baseX, float farY, Vec2& aim)
{
    ZoneWork& zone = player.work.zone;
    const FieldPoint spot = ScrimBallSpot();
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || (holder->flags & kPlayerOutOfPocket) == 0)
        return;
    // baseX and farY matter to the flat zone alone: the defender must still be short of farY and
    // the holder wider than baseX before the run concerns him.
    if (flat && !(player.position.y < farY && std::fabs(holder->position.x) > std::fabs(baseX)))
        return;
    if ((holder->position.x < spot.x) != (player.position.x < spot.x))
        return;
    // How far the holder is behind the line; it turns negative once he has crossed it.
    const float d = spot.y - holder->position.y;
    if (d >= 10.0f)
        return;
    if (flat)
        aim.x = holder->position.x;
    const bool left = BallHolderLeftPocket(*holder);
    if (!left && !BallHolderInPocket(*holder) && !ScrimFlag(0))
        return;
    if (d < 6.0f) {
        // The closer the holder comes to the line, the closer the defender comes up: with the
        // holder 4 yards back the flat defender aims 2 yards beyond the line and the curl-flat
        // defender about 1.7.
        aim.y = flat ? spot.y + d / 2.0f : spot.y + d * 5.0f / 12.0f;
        if (left && d < 3.0f && HasController(*holder))
            Attack(player);
    }
    // The gap used below is the holder's depth, unless he is already wider than the defender; then
    // the sideways distance counts, since being outflanked is the nearer danger.
    float e = d;
    if (std::fabs(player.position.x) < std::fabs(holder->position.x)) {
        e = std::fabs(holder->position.x - player.position.x);
        if (!flat)
            zone.zoneSpeed = 1.0f;
    }
    const bool lowZone = zoneCode == 9 || zoneCode == 11;
    if (e > 0) {
        // Aims a yard and a half outside the holder, to keep him from turning the corner: at x =
        // -12 in zone 9 the aim becomes -13.5.
        aim.x = lowZone ? holder->position.x - 1.5f : holder->position.x + 1.5f;
        if (flat && left &&
            core::AngleDistance(holder->movementDirection, lowZone ? Degrees(140) : Degrees(40)) <= Degrees(40))
            zone.zoneSpeed = 1.0f;
    }
    const bool wide = std::fabs(player.position.x - spot.x) > 5.0f;
    if (flat) {
        const PlayHistory* history = GetPlayHistory();
        // In the flat, a quarterback steered by a person can draw the attack at any depth once the
        // adapt factor passes 0.25; otherwise the defender must be beyond y = 50.
        const bool adapting =
            (holder->flags & kEntityUserSteered) != 0 && history != nullptr && history->CpuAdaptFactor2() > 0.25f;
        if (wide && (player.position.y > 50.0f || adapting) && e < 7.0f)
            zone.readFlag = 1;
    } else if (wide && player.position.y > 50.0f && e < 8.0f) {
        Attack(player);
    }
}

}  // namespace

void HookZoneShift(FieldPlayer& player)
{
    const FieldEntity* holder = HolderOrPasser();
    if (holder == nullptr || !HolderNotRetreating())
        return;
    ZoneWork& zone = player.work.zone;
    const float z = zone.dropPoint[0];
    const float hx = holder->position.x;
    const int32_t tz = Third(z);
    // A drop point in the middle follows the holder by half his x; one on a side follows by three
    // quarters when he is in the same third and by a quarter when he is not. A drop at 10 moves to
    // 16 for a holder at 8, and to 8 for a holder at -8.
    const float f = tz == 1 ? 0.5f : tz == Third(hx) ? 0.75f : 0.25f;
    zone.hookAimX = std::clamp(z + hx * f, -kFieldHalfWidth, kFieldHalfWidth);
}

void HookZoneChase(FieldPlayer& player)
{
    ZoneWork& zone = player.work.zone;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr) {
        zone.chaseState = 2;
        return;
    }
    // Runs at where the holder is predicted to be, so that the chase does not trail behind him.
    const Vec2 lead = EntityPredictPosition(*holder, 25.0f);
    zone.moveHeading = core::AngleAtan2(lead.y - player.position.y, lead.x - player.position.x) & core::kAngleMask;
    zone.zoneSpeed = 0.8f;
    if (zone.chaseTicks > 20)
        zone.chaseState = 2;
    // 12.25 is 3.5 yards squared. This is tested even after the tick limit has ended the chase, so
    // both results can be set in one call.
    if (Squared(holder->position.x - player.position.x, holder->position.y - player.position.y) < 12.25f)
        zone.readFlag = 1;
}

void CurlFlatZoneChase(FieldPlayer& player)
{
    HookZoneChase(player);
}

void HookZoneAim(FieldPlayer& player)
{
    ZoneWork& zone = player.work.zone;
    const FieldPoint spot = ScrimBallSpot();
    float ty = zone.dropPoint[1];
    const int32_t n = SelectPassTargets(player, kHookBox);
    // Applies to role 14 alone, with fewer than three deep defenders and the script bit clear.
    // Near the ball's x he then drops at least 18 yards past the spot, so a drop point at spot +
    // 12 becomes spot + 18.
    const bool deepDropRule = (player.position.y <= 45.0f || spot.y <= 40.0f) &&
                              (player.script[0].bytes[3] & 0x10) == 0 && CountDeepZoneDefenders() < 3 &&
                              player.playingPosition == kRoleMiddleLinebacker;
    if (deepDropRule && std::fabs(player.position.x - spot.x) <= 6.0f && ty < spot.y + 18.0f)
        ty = spot.y + 18.0f;
    Vec2 aim{zone.hookAimX, ty};
    FieldPlayer* lone = nullptr;
    if (n == 0) {
        zone.zoneSpeed = 0.8f;
        const FieldEntity* holder = CurrentBallHolder();
        // With the zone empty he attacks only a holder right in front of him who is near the line
        // and moving toward it.
        if (zone.elapsed > 10 && holder != nullptr && player.position.y > 50.0f &&
            std::fabs(holder->position.x - player.position.x) <= 1.5f && spot.y - holder->position.y < 3.5f &&
            Velocity(*holder).y > 0)
            Attack(player);
    } else {
        FieldPlayer* receiver = ZoneReceiverByDepth(0, nullptr);
        lone = receiver;
        if (receiver != nullptr) {
            const float px = receiver->position.x + 5.0f * core::AngleCos(receiver->heading);
            // A receiver level with him or deeper is played from underneath: two yards short of
            // him, and two thirds of the way from the hook point to his led x. A hook at 3 and a
            // led x of 9 give 7.
            if (player.position.y <= receiver->position.y) {
                zone.zoneSpeed = 0.6f;
                aim.x = zone.hookAimX + (px - zone.hookAimX) * 2.0f / 3.0f;
                aim.y = receiver->position.y - 2.0f;
            } else {
                // A receiver in front of him is met at the depth he is predicted to reach.
                Vec2 ahead{receiver->position.x, receiver->position.y};
                PredictPlayerPosition(*receiver, ahead, 30.0f);
                aim = {px, ahead.y};
                zone.zoneSpeed = 0.6f;
            }
        }
    }
    AimAt(player, aim, kHookMaxY, 1.0f, n, lone);
}

void FlatZoneAim(FieldPlayer& player)
{
    ZoneWork& zone = player.work.zone;
    const FieldPoint spot = ScrimBallSpot();
    const int32_t z = player.script[0].bytes[1];
    const int32_t n = SelectPassTargets(player, z);
    FieldPlayer* r0 = ZoneReceiverAcross(0, z, nullptr);
    FieldPlayer* r1 = ZoneReceiverAcross(1, z, nullptr);
    FieldPlayer* target = r0;
    FieldPlayer* second = nullptr;
    // A second man from position 1 or 2 who is not pass blocking and is still short of the
    // defender becomes the main target, and the first receiver only pulls the aim toward himself.
    if (r1 != nullptr && (r1->playingPosition == 1 || r1->playingPosition == 2) &&
        r1->script[0].Opcode() != kOpPassBlock && r1->position.y < player.position.y) {
        target = r1;
        second = r0;
    }
    Vec2 aim{};
    if (target != nullptr) {
        const Vec2 v = Velocity(*target);
        const core::Angle a = core::AngleAtan2(v.y, v.x) & core::kAngleMask;
        const bool fast = target->speed * kSpeedFraction >= 0.8f;
        // Plays beyond a fast receiver, and beyond any receiver when the other side's skill level
        // is below 2; otherwise he sits half a yard short, in front of the catch.
        aim = {target->position.x, fast || SkillLevelOfUserSide(player.team == 0 ? 1 : 0) < 2
                                       ? target->position.y + 1.5f
                                       : target->position.y - 0.5f};
        zone.zoneSpeed = 0.8f;
        const bool upOrDown = (a >= Degrees(30) && a <= Degrees(150)) || (a >= Degrees(210) && a <= Degrees(330));
        if (aim.y >= spot.y && upOrDown)
            aim.x = target->position.x - static_cast<float>(PassZoneSide(z));
        else
            aim.x = target->position.x + 30.0f * v.x;
        if (second != nullptr) {
            // With two threats he splits them and stands at the midpoint of the led x and the
            // second man's x.
            aim.x = (aim.x + second->position.x) / 2.0f;
            aim.y = (second->position.y + target->position.y) / 2.0f;
        }
    } else {
        const PassZoneBox box = PassZoneBoxOf(player, z);
        const float baseX = z == 9 ? std::max(box.xMax - 8.0f, -21.666666f) : std::min(box.xMin + 8.0f, 21.666666f);
        const float farY = box.top;
        aim.y = player.position.y + 5.0f;
        float distance = 0;
        const FieldPlayer* nearest = NearestTeamPlayer({player.position.x, player.position.y}, &distance,
                                                       static_cast<uint8_t>(ScrimOffenseSide()));
        if (nearest != nullptr && nearest->position.y > spot.y + 5.0f && distance <= 15.0f &&
            nearest->position.y >= player.position.y)
            aim.y = nearest->position.y - 1.5f;
        if (const PassTargetInfo* targets = GetPassTargetInfo()) {
            for (const uint8_t index : targets->receivers) {
                const FieldPlayer* receiver =
                    index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index) : nullptr;
                if (receiver == nullptr)
                    continue;
                Vec2 ahead{receiver->position.x, receiver->position.y};
                PredictPlayerPosition(*receiver, ahead, 60.0f);
                // Each receiver predicted to be between the zone's side edges can only pull the
                // depth down, so the shallowest one decides.
                if (ahead.x > box.xMin && ahead.x < box.xMax && ahead.y <= aim.y)
                    aim.y = ahead.y;
            }
        }
        aim.y = std::min(aim.y, spot.y + 15.0f);
        aim.x = baseX;
        zone.zoneSpeed = 0.5f;
        // Runs after the default aim is complete, because it overwrites parts of that aim when the
        // holder scrambles.
        ScrambleRead(player, z, true, baseX, farY, aim);
    }
    if (HolderOnFlatSide(player)) {
        Vec2 anchor{};
        ZoneCentre(&player, z, anchor);
        aim.y = anchor.y;
    }
    if (aim.y > 51.0f)
        aim.y = 51.0f;
    else if (aim.y < 47.0f && aim.y < spot.y + 1.0f)
        aim.y = spot.y + 1.0f;
    if (std::fabs(aim.x - player.position.x) > 6.0f)
        zone.zoneSpeed = 1.0f;
    AimAt(player, aim, 51.0f, 1.0f, n, target);
    // A late attack on a scrambling quarterback that a person steers.
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    // Unlike ScrambleRead, this check also runs when a receiver is in the zone, but only if no
    // controller is on the defender's side.
    if (zone.readFlag == 0 && PctlSideController(player.team) == kNoSideController && holder != nullptr &&
        (holder->flags & kPlayerOutOfPocket) != 0 && (holder->flags & kEntityUserSteered) != 0 && holder->speed > 0 &&
        core::AngleDistance(holder->movementDirection, Degrees(90)) <= Degrees(115) &&
        (holder->position.x < spot.x) == (player.position.x < spot.x) && std::fabs(player.position.x - spot.x) > 5.0f &&
        spot.y - holder->position.y < 7.0f) {
        const PlayHistory* history = GetPlayHistory();
        if (history != nullptr && history->CpuAdaptFactor2() > 0.25f && BallHolderLeftPocket(*holder))
            zone.readFlag = 1;
    }
}

void CurlFlatZoneAim(FieldPlayer& player)
{
    ZoneWork& zone = player.work.zone;
    const int32_t z = player.script[0].bytes[1];
    const float s = static_cast<float>(PassZoneSide(z));
    Vec2 anchor{};
    ZoneCentre(&player, z, anchor);
    const int32_t n = SelectPassTargets(player, z);
    Vec2 aim{};
    FieldPlayer* target = nullptr;
    bool stop = false;
    if (n > 0) {
        target = n == 1 ? ZoneReceiverAcross(0, z, nullptr) : ZoneReceiverByDepth(0, nullptr);
    }
    if (target != nullptr) {
        const core::Angle heading = target->heading & core::kAngleMask;
        const core::Angle offDownfield = core::AngleDistance(heading, Degrees(90));
        const int32_t headingClass = offDownfield <= Degrees(45)                         ? 3
                                     : offDownfield > Degrees(135)                       ? 2
                                     : (heading > Degrees(90) && heading < Degrees(180)) ? 0
                                                                                         : 1;
        const float tx = std::fabs(target->position.x);
        const bool fast = target->speed * kSpeedFraction >= 0.8f;
        if (fast || SkillLevelOfUserSide(player.team == 0 ? 1 : 0) < 2) {
            // Shades a yard from the receiver toward the anchor: with the anchor 14 yards out, a
            // receiver at 12 gives 13 and one at 16 gives 15. Depth works the same way.
            aim.x = tx <= std::fabs(anchor.x) ? s * (tx + 1.0f) : s * (tx - 1.0f);
            aim.y = target->position.y <= anchor.y ? target->position.y + 1.0f : target->position.y - 1.0f;
        } else {
            aim = {s * (tx - 1.0f), target->position.y - 0.5f};
        }
        const core::Angle line =
            core::AngleAtan2(target->position.y - player.position.y, target->position.x - player.position.x);
        const core::Angle toAim = core::AngleAtan2(aim.y - player.position.y, aim.x - player.position.x);
        // The receiver is running away from him while the aim lies behind his back, so he holds
        // his place instead of turning around.
        if (core::AngleDistance(target->movementDirection, line) <= Degrees(45) &&
            core::AngleDistance(toAim, line) > Degrees(135)) {
            aim = {player.position.x, player.position.y};
            zone.zoneSpeed = 0;
            stop = true;
        } else {
            const float d2 = Squared(aim.x - player.position.x, aim.y - player.position.y);
            if (headingClass >= 2)
                zone.zoneSpeed = d2 <= 16.0f ? 0.8f : 0.9f;
            else
                zone.zoneSpeed = d2 >= (zone.zoneSpeed == 1.0f ? 0.25f : 4.0f) ? 1.0f : 0.9f;
            const Vec2 v = Velocity(*target);
            // The ten-tick lead is added after the speed is chosen, so it does not affect the
            // distance tests above.
            aim.x += 10.0f * v.x;
            aim.y += 10.0f * v.y;
        }
    } else {
        const PassZoneBox box = PassZoneBoxOf(player, z);
        aim = {z == 11 ? box.xMax - 4.0f : box.xMin + 4.0f, anchor.y};
        zone.zoneSpeed = 0.8f;
        ScrambleRead(player, z, false, aim.x, 0.0f, aim);
    }
    const bool standing = player.speed <= 0;
    // A standing defender gets the wider stop radius, so small shifts of the aim do not set him
    // moving again.
    AimAt(player, aim, kHookMaxY, standing ? 2.25f : 1.0f, n, target);
    // stop is tested as well because AimAt may have raised the speed to 0.46 for a lone receiver.
    if (stop || zone.zoneSpeed == 0) {
        RequestSteer(player, 1, kFacingTheLine, kFacingTheLine, 0.0f);
    }
}

}  // namespace match
