/*
 * Divides the field into rectangular pass zones around the ball spot, predicts where players will
 * be, and from both lists the receivers in a zone and grades receivers as open, pressured or
 * covered. Two records carry the state: PassTargetInfo holds the boxes, receiver list and read
 * flags, PassZoneState the last zone query and the grades. RegisterPassZoneState comes first, then
 * BuildPassZones and OrderReceiversByDepth, because SelectPassTargets reads what they store.
 * UpdateReceiverReads calls ReadReceiver, which may call SelectPassTargets, so grading overwrites
 * the last query. The remaining helpers answer smaller questions about carriers, run reads,
 * defence scripts and throws.
 */
#include "match/engine/passing/pass_zones.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/steps/coverage/man_coverage.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// The reciprocal of the 0.17723578 top speed used further down, so a speed multiplied by it
// becomes a fraction of top speed: 0.0886 gives about 0.5.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kCrossingSpeed = 0.46f;
constexpr float kCrossingTicks = 40.0f;
constexpr float kCrossingReach = 6.0f;

}  // namespace

bool CrossesLineAhead(const FieldPlayer& player)
{
    // A player below 46 percent of top speed is rejected before any prediction, so someone
    // drifting or standing far from the line does not count.
    if (player.speed * kSpeedToFraction < kCrossingSpeed)
        return false;
    const core::Vec2T ahead = EntityPredictPosition(player, kCrossingTicks);
    const float beyond = ahead.y - ScrimBallSpot().y;
    // The edges differ: with the line at y 10, a predicted y of 16 is false and 16.1 is true,
    // while on the near side exactly 4 is already true.
    return beyond > kCrossingReach || beyond <= -kCrossingReach;
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kDeepZoneCommand = 40;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;

}  // namespace

bool IsWithinAngleOfFacing(const FieldPlayer& defender, const FieldPlayer& player, int32_t angle)
{
    // The limit is in the engine's angle units, applies to either side of the heading, and
    // includes the limit itself. It uses where the defender faces, not where he moves.
    return core::AngleDistance(EntityAngleTo(defender, player), defender.heading) <= angle;
}

bool IsDefensiveLineman(const FieldPlayer& player)
{
    return player.playingPosition >= 10 && player.playingPosition <= 12;
}

bool IsDefenderOnCommand2Or30(const FieldPlayer& player)
{
    // Looks at the head command alone, so a 2 or 30 waiting further down the script does not count
    // until it reaches the head.
    const uint8_t command = player.script[0].Opcode();
    return player.team == ScrimDefenseSide() && (command == kRushCommand || command == kBlitzLegCommand);
}

int32_t CountDeepZoneDefenders()
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player != nullptr &&
            AssignFind(AssignKind::Player, player->script.data(), kDeepZoneCommand, 0) != kAssignNotFound)
            ++count;
    }
    return count;
}

// Matches the receiver's route class against a set chosen by the defence's package. Class 4 counts
// in packages 1 to 3, class 5 in package 2 alone and class 1 in package 3 alone; with other
// packages no route matches.
bool IsSchemeRoute(const FieldPlayer& player)
{
    const uint8_t routeClass = RouteClassify(player.script, player.position.x);
    // The defence's scheme is its package: the more backs it plays, the more route classes its extra backs read.
    switch (DefensivePackage()) {
    case 1:
        return routeClass == 4;
    case 2:
        return routeClass == 4 || routeClass == 5 || routeClass == 6;
    case 3:
        return routeClass == 4 || routeClass == 6 || routeClass == 1;
    default:
        return false;
    }
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kRouteCutCommand = 20;
constexpr uint16_t kAnimTurnStep = 33;
constexpr uint16_t kAnimStanceTwo = 86;
constexpr uint16_t kAnimStanceFour = 21;
constexpr float kSlowFraction = 0.14678898f;
constexpr float kTopSpeed = 0.17723578f;
constexpr float kPredictX = 26.166666f;
constexpr float kPredictY = 59.5f;

/// How much of a cut's rated reach counts once the cut is over, by its kind.
float CutReachFactor(uint8_t kind)
{
    switch (kind) {
    case 5:
    case 11:
    case 13:
    case 17:
    case 18:
        return 0.25f;
    case 7:
    case 15:
        return 0.0f;
    case 8:
    case 9:
        return 0.5f;
    default:
        return 1.0f;
    }
}

}  // namespace

// Estimates where a player will be after the given ticks. A player on a route cut is taken to his
// route target and onward along the route heading; anyone else is run in a straight line. The zone
// queries and receiver grades rely on this, so a change here shifts both.
void PredictPlayerPosition(const FieldPlayer& player, core::Vec2T& point, float ticks)
{
    point = {player.position.x, player.position.y};
    if (player.script[0].Opcode() == kRouteCutCommand) {
        RouteTarget(player, point);
        const float left = RouteCutTimeLeft(player);
        // Only the time after the cut adds distance: with 5 ticks left in the cut and a 15-tick
        // prediction, he travels 10 ticks beyond the route target. If the cut outlasts the
        // prediction, the target itself is the answer.
        if (left < ticks) {
            const float reach = RouteCutReach(player, CutReachFactor(player.script[0].bytes[2]));
            const core::SinCos unit =
                core::AngleSinCos(static_cast<core::Angle>(RouteHeadingOf(player)) & core::kAngleMask);
            point.x += (ticks - left) * reach * unit.cos;
            point.y += (ticks - left) * reach * unit.sin;
        }
    } else {
        const float fraction = player.speed * kSpeedToFraction;
        const bool slow = fraction <= kSlowFraction;
        const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
        // Movement direction is the default, but a pending turn step already knows its new
        // heading, and a slow player in one of the two stances is taken to go straight toward
        // negative y, which is what three quarter turns mean when cosine drives x and sine drives
        // y.
        core::Angle heading = player.movementDirection;
        if (pending == kAnimTurnStep)
            heading = static_cast<core::Angle>(player.trackList.heading);
        else if ((pending == kAnimStanceTwo || pending == kAnimStanceFour) && slow)
            heading = core::kQuarterTurn * 3;
        // The rating scales speed between 30 and 100 percent. Above the slow threshold the current
        // speed is ignored and the rated share of top speed is used, so a rating of 255 covers
        // about 2.66 units in 15 ticks.
        const float rated = 0.3f + 0.7f * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f;
        const float perTick = slow ? rated * fraction : rated * kTopSpeed;
        const core::SinCos unit = core::AngleSinCos(heading & core::kAngleMask);
        point.x += ticks * perTick * unit.cos;
        point.y += ticks * perTick * unit.sin;
    }
    // Applied to both branches, so no prediction leaves the field, even for a long look ahead near
    // a sideline.
    point.x = std::clamp(point.x, -kPredictX, kPredictX);
    point.y = std::clamp(point.y, -kPredictY, kPredictY);
}

}  // namespace match

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kPassZoneTag = "pzon"_cc;
constexpr float kFieldWidth = 53.333332f;
constexpr float kHalfWidth = 26.666666f;
constexpr float kZoneTop = 60.0f;
constexpr uint8_t kRushCommand31 = 31;
constexpr uint8_t kStayInCommand = 32;
constexpr uint8_t kFlatZoneCommand = 37;
constexpr uint8_t kHookZoneCommand = 38;
constexpr uint8_t kCurlFlatCommand = 39;
constexpr uint8_t kDeepCommand = 40;
constexpr uint8_t kNoSlot = 255;
constexpr float kPredictTicks = 15.0f;

PassZoneState* zoneState = nullptr;

// Returns a pointer into the live record, laid out as top, bottom, left x, right x. It is null
// without a record or for a zone outside the table, so callers must check unless they have already
// ruled out both.
std::array<float, 4>* Box(int32_t zone)
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || zone < 0 || zone >= kPassZoneCount)
        return nullptr;
    return &info->zones[static_cast<size_t>(zone)];
}

/// Splits the deep row into n pieces, shifted by the ball's quarter offset a, with gaps g between them.
void SplitRow(int32_t firstZone, int32_t pieces, float gap, float a, float bottom)
{
    const float width = kFieldWidth / static_cast<float>(pieces);
    float start = -kHalfWidth;
    for (int32_t piece = 0; piece < pieces; ++piece) {
        // Dereferenced without a check because BuildPassZones returns early when there is no
        // record and passes fixed zone numbers.
        std::array<float, 4>& box = *Box(firstZone + piece);
        // The last piece ends at the sideline instead of adding up widths. With two pieces, a gap
        // of 5 and a shift of 2, the first box runs from -26.67 to 2 and the second from 9 to
        // 26.67.
        const float end = piece == pieces - 1 ? kHalfWidth : start + width + a;
        box = {kZoneTop, bottom, start, end};
        start = end + gap + a;
    }
}

bool IsDeepZone(int32_t zone)
{
    // These are the zones whose lower edge BuildPassZones sets to deepBottom; zone 13 is the one
    // that spans the full width.
    return (zone >= 0 && zone <= 8) || zone == 13;
}

/// The block's checksum field by field: the bytes between the reads and the technique codes are padding.
uint32_t PassZoneSum(const PassZoneState& z)
{
    // A field left out here does not affect the checksum, so a difference in it would go unnoticed
    // when states are compared.
    FieldChecksum c;
    c.Add(z.zoneTimer).Add(z.receiversOrdered).Add(z.resultCount).Add(z.inConeCount).Add(z.resultOrder);
    c.Add(z.results).Add(z.reads).Add(z.readIndices);
    c.Add(z.readHalf).Add(z.readAlternation).Add(z.strengthRight).Add(z.earlyRead).Add(z.setUpDone);
    return c.Add(z.techniqueCodes).Value();
}

}  // namespace

bool RegisterPassZoneState()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, zoneState, kPassZoneTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PassZoneState, PassZoneSum>});
    core::CommitStateBlock(*block);
    *zoneState = {};
    // Index 0 is a real player, so empty entries need 255; leaving the zeros of the reset would
    // name player 0.
    zoneState->results.fill(kNoSlot);
    zoneState->readIndices.fill(kNoSlot);
    return true;
}

PassZoneState* GetPassZoneState()
{
    return zoneState;
}

// Rebuilds all the stored boxes from the ball's current x and the scrimmage spot's y. The early
// return on a missing record is what makes the unchecked Box calls below valid.
void BuildPassZones()
{
    if (GetPassTargetInfo() == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    core::Vec3T ballPosition{};
    BallGetPosition(CurrentBall(), ballPosition);
    // Clamping the ball to 13.33 either side of the middle limits the shift a to 3.33, so a ball
    // near the sideline cannot push the zone edges any further.
    const float b = std::clamp(ballPosition.x, -13.333333f, 13.333333f);
    const float a = b / 4.0f;
    const float s = spot.y;
    // Deep zones start 9.5 units beyond the spot, but no later than 52.5, which leaves them at
    // least 7.5 units of depth. A spot at 20 gives 29.5; from 43 on the cap applies.
    const float deepBottom = std::min(s + 9.5f, 52.5f);
    SplitRow(0, 2, 5.0f, a, deepBottom);
    SplitRow(2, 3, 5.0f, a, deepBottom);
    SplitRow(5, 4, 0.0f, a, deepBottom);
    // Zones 9 and 10 run from 5.5 behind the spot to this top, one on each side, and leave a
    // 16-unit corridor around the shifted middle that belongs to neither. A spot at 30 gives a top
    // of 40.5.
    const float shortTop = s < 45.0f ? s + 10.5f : 57.0f;
    *Box(9) = {shortTop, s - 5.5f, -kHalfWidth, a - 8.0f};
    *Box(10) = {shortTop, s - 5.5f, a + 8.0f, kHalfWidth};
    // Zones 11 and 12 lie behind the short pair and leave a wider corridor of 24 units. With a
    // spot at 20 they cover y 30 to 47, overlapping the short zones, which end at 30.5, by half a
    // unit.
    const float middleTop = s < 42.0f ? s + 27.0f : 57.0f;
    *Box(11) = {middleTop, s + 10.0f, -kHalfWidth, a - 12.0f};
    *Box(12) = {middleTop, s + 10.0f, a + 12.0f, kHalfWidth};
    *Box(13) = {kZoneTop, deepBottom, -kHalfWidth, kHalfWidth};
    // The boxes live in the other record, so they are built even when this block is not
    // registered; only the rebuild countdown needs it.
    if (zoneState != nullptr)
        zoneState->zoneTimer = kPassZoneRebuildTicks;
}

// Overwrites the rebuild countdown. The value is reinterpreted as signed, so 65535 is stored as
// -1.
void PlayInfoResetWord(uint16_t value)
{
    if (zoneState != nullptr)
        zoneState->zoneTimer = static_cast<int16_t>(value);
}

// Tells the side from the box itself: -1 if it touches the left sideline, 1 if it touches the
// right, 0 if neither. Zone 13 touches both and is excluded first, or it would be reported as
// left.
int32_t PassZoneSide(int32_t zone)
{
    const std::array<float, 4>* box = Box(zone);
    if (box == nullptr || zone == 13)
        return 0;
    if ((*box)[2] <= -kHalfWidth)
        return -1;
    if ((*box)[3] >= kHalfWidth)
        return 1;
    return 0;
}

// The defender matters only for kDefenderZone, whose box HookZoneBox works out around him. Any
// other zone is copied from the record, and an unknown one yields an all-zero box rather than an
// error.
PassZoneBox PassZoneBoxOf(const FieldPlayer& defender, int32_t zone)
{
    PassZoneBox box{};
    if (zone == kDefenderZone) {
        HookZoneBox(defender, box);
    } else if (const std::array<float, 4>* stored = Box(zone)) {
        box = {(*stored)[0], (*stored)[1], (*stored)[2], (*stored)[3]};
    }
    return box;
}

// Answers for the most recent SelectPassTargets call, whoever made it, so ask directly after your
// own query and before anything grades receivers.
bool InPassZoneList(const FieldPlayer& player)
{
    if (zoneState == nullptr)
        return false;
    const size_t count = std::min<size_t>(zoneState->resultCount, kPassReceivers);
    for (size_t i = 0; i < count; ++i)
        if (zoneState->results[i] == player.index)
            return true;
    return false;
}

// Fills the shared result list with the offence's receivers predicted to be in the zone and
// returns how many there are. The early exits return 0 without clearing the previous list, so
// trust the returned count rather than what the block still holds.
int32_t SelectPassTargets(const FieldPlayer& defender, int32_t zone)
{
    if (zone == kNoPassZone || zoneState == nullptr)
        return 0;
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return 0;
    if (zone != kDefenderZone && Box(zone) == nullptr)
        return 0;
    PassZoneBox box = PassZoneBoxOf(defender, zone);
    // Extends a deep zone toward the line to 3 units in front of a defender who plays short of it,
    // but not nearer than 4 units past the line. With the line at 20, a bottom of 29.5 and a
    // defender at 26, the bottom becomes 24 rather than 23.
    if (IsDeepZone(zone))
        box.bottom = std::max(std::min(box.bottom, defender.position.y - 3.0f), ScrimBallSpot().y + 4.0f);
    zoneState->resultCount = 0;
    zoneState->resultOrder = 0;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    // With the cone off, or in an online match, inConeCount is neither reset nor raised, so its
    // value then says nothing about this query.
    const bool coneOn = !franchise::IsOnlineMatchMode() && VisionConeIsEnabled(offence) != 0;
    if (coneOn)
        zoneState->inConeCount = 0;
    // On this kind of punt a receiver counts even without a route or with an excluded command at
    // the head of his script.
    const bool anyReceiver = IsPlayKindSet() && CurrentPlayKind() == PlayKind::Punt && CurrentPlayKindVariant() == 0;
    const size_t count = std::min<size_t>(info->count, kPassReceivers);
    for (size_t i = 0; i < count; ++i) {
        const FieldPlayer* receiver = PlayerRecordAt(offence, info->receivers[i]);
        if (receiver == nullptr)
            continue;
        const uint8_t head = receiver->script[0].Opcode();
        const bool routed = head != kRushCommand31 && head != kStayInCommand && info->slotFlags[i] != 0;
        if (!routed && !anyReceiver)
            continue;
        core::Vec2T ahead{};
        // The test uses the position 15 ticks ahead, so a receiver about to run into the box is
        // listed and one about to leave it is not. Box edges count as inside.
        PredictPlayerPosition(*receiver, ahead, kPredictTicks);
        if (ahead.x < box.xMin || ahead.x > box.xMax || ahead.y < box.bottom || ahead.y > box.top)
            continue;
        // Cannot run past the array: each pass of the loop adds at most one entry, and the loop is
        // capped at kPassReceivers.
        zoneState->results[zoneState->resultCount++] = receiver->index;
        if (coneOn && zone > 8 && zone != 13 && IsInCone(*receiver))
            ++zoneState->inConeCount;
    }
    return zoneState->resultCount;
}

// Builds the receiver list once, from positions at the moment of the call, and does nothing until
// receiversOrdered is cleared again. Later movement does not re-sort it, and the plan must be a
// pass.
void OrderReceiversByDepth()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || zoneState == nullptr || zoneState->receiversOrdered != 0 || !PlanCachePass())
        return;
    const auto offence = ScrimOffenseSide();
    info->count = 0;
    for (size_t n = 0; n < kPassReceivers; ++n) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(offence, n, route);
        // An index past the side means an empty slot. Skipping it packs the list, so a list
        // position is not the same as a play slot number.
        if (index >= kPlayersPerSide)
            continue;
        info->receivers[info->count] = index;
        info->slotFlags[info->count] = route != 0 ? 1 : 0;
        ++info->count;
    }
    // Deepest first; an insertion sort over at most five keeps the route flags with their receivers.
    for (size_t i = 1; i < info->count; ++i) {
        for (size_t j = i; j > 0; --j) {
            const FieldPlayer* a = PlayerRecordAt(offence, info->receivers[j - 1]);
            const FieldPlayer* b = PlayerRecordAt(offence, info->receivers[j]);
            // Stopping on equal depth keeps tied receivers in slot order. Depths 20, 21.5 and 19
            // end as 21.5, 20 and 19.
            if (a == nullptr || b == nullptr || a->position.y >= b->position.y)
                break;
            std::swap(info->receivers[j - 1], info->receivers[j]);
            std::swap(info->slotFlags[j - 1], info->slotFlags[j]);
        }
    }
    zoneState->receiversOrdered = 1;
}

// Reads the live script, so the answer changes when the script does: after ResetDefenseScripts
// replaces a script with the rush command, no zone is found here. DefenderZoneOf goes by the
// play's assignment instead.
int32_t ZoneOfPlayer(const FieldPlayer& player)
{
    // His script as it stands: the zone command at its head, or the one that a pushed command (a read pause, a
    // jump of a route) waits in front of.
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            break;
        switch (command.Opcode()) {
        case kDeepCommand:
        case kFlatZoneCommand:
        case kCurlFlatCommand:
            return command.bytes[1];
        case kHookZoneCommand:
            return kDefenderZone;
        default:
            break;
        }
    }
    return kNoPassZone;
}

int32_t DefenderZoneOf(const FieldPlayer& defender)
{
    // The earliest zone command of his assignment names the zone: a deep, flat or curl-flat zone by its operand,
    // a hook by the box around him.
    const std::span<const AssignmentCommand> script = PlayerAssignmentForPlay(defender);
    for (const AssignmentCommand& command : script) {
        if (command.Empty())
            break;
        switch (command.Opcode()) {
        case kDeepCommand:
        case kFlatZoneCommand:
        case kCurlFlatCommand:
            return command.bytes[1];
        case kHookZoneCommand:
            return kDefenderZone;
        default:
            break;
        }
    }
    return kNoPassZone;
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kHandOffCommand = 15;
constexpr uint8_t kStanceTurn = 52;
constexpr uint8_t kManCommand = 22;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kPressTurnCommand = 91;
constexpr uint8_t kSpyCommand = 84;
constexpr float kReadTicks = 40.0f;
constexpr int16_t kReadLeadTicks = 12;
constexpr float kUnitsPerDegree = 46603.38f;

core::Angle Deg(float degrees)
{
    // Converts degrees to the integer angle units that AngleDistance compares; 15 degrees is about
    // 699,000 units.
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

float Dist(core::Vec2T a, core::Vec2T b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

core::Vec2T Flat(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

core::Angle Bearing(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

bool Near(core::Angle a, core::Angle b, float degrees)
{
    return core::AngleDistance(a & core::kAngleMask, b & core::kAngleMask) <= Deg(degrees);
}

}  // namespace

// Checks whether the ball lies within the given angle on either side of where the player looks,
// which is his heading plus his look offset. A limit of 60 degrees therefore means a cone 120
// degrees wide.
bool BallInLookCone(const FieldPlayer& player, int32_t angle)
{
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    const core::Angle look = (player.heading + static_cast<core::Angle>(PlayerLookValue(player, 0))) & core::kAngleMask;
    return core::AngleDistance(Bearing(Flat(player), {ball.x, ball.y}), look) <= static_cast<core::Angle>(angle);
}

// Goes through the defenders and gathers pressure points; a decisive position returns Covered at
// once, otherwise the total decides. It also replaces the shared zone results and may draw from
// the Game random stream, so extra or reordered calls change later random outcomes.
ReceiverRead ReadReceiver(const FieldPlayer& receiver)
{
    const FieldPlayer* passer = AsPlayer(CurrentBallHolder());
    // Covered also stands for a throw that makes no sense: no passer, a passer from the other
    // team, a receiver who is down, a passer on command 52, or a receiver within 5 units of him.
    if (passer == nullptr || passer->team != receiver.team || (receiver.flags & kPlayerDown) != 0 ||
        passer->script[0].Opcode() == kStanceTurn || Dist(Flat(receiver), Flat(*passer)) <= 5.0f)
        return ReceiverRead::Covered;
    core::Vec3T catchPoint{};
    static_cast<void>(PassCatchPoint(catchPoint, *passer, receiver, kReadLeadTicks));
    core::Vec2T k{catchPoint.x, catchPoint.y};
    const FieldPoint spot = ScrimBallSpot();
    // A catch point close to the spot is ruled out. With the spot at (0, 20), a catch at (4, 21)
    // is Covered, while (7, 21) goes on to the defender checks.
    if (k.y < spot.y + 2.5f && std::fabs(k.x - spot.x) < 6.0f)
        return ReceiverRead::Covered;
    if ((passer->flags & kPlayerUserSteered) == 0) {
        // A passer the user does not steer misjudges the catch point. Awareness up to 127.5 gives
        // an error of 10 units, 191 about 5 and 255 practically none; the draw then shrinks it by
        // up to a third.
        const float awareness = std::max(static_cast<float>(passer->RatingOf(Rating::Awareness)), 127.5f);
        float error = 10.0f - (awareness - 127.5f) * 10.0f * 0.007843138f;
        error *= 1.0f - core::RandomUnit(core::RandomStream::Game) / 3.0f;
        const auto direction = static_cast<core::Angle>(
            core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(core::kFullTurn)));
        const core::SinCos unit = core::AngleSinCos(direction);
        // The shifted point is held just inside the field, so an error near a sideline cannot move
        // the catch out of bounds.
        k = {std::clamp(k.x + error * unit.cos, -25.666666f, 25.666666f),
             std::clamp(k.y + error * unit.sin, -59.0f, 59.0f)};
    }
    const core::Vec2T r = Flat(receiver);
    const core::Vec2T q = Flat(*passer);
    const float dR = Dist(r, k);
    const float dQ = Dist(q, k);
    const core::Angle hQ = Bearing(q, k);
    core::Vec2T r40{};
    PredictPlayerPosition(receiver, r40, kReadTicks);
    const float dQR = Dist(q, r);
    int32_t count = 0;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* l = PlayerRecordAt(defence, index);
        if (l == nullptr)
            continue;
        const core::Vec2T lp = Flat(*l);
        const float d = Dist(r, lp);
        const float dLC = Dist(lp, k);
        const float dQL = Dist(q, lp);
        const core::Angle qL = Bearing(q, lp);
        core::Vec2T l40{};
        PredictPlayerPosition(*l, l40, kReadTicks);
        // The defender between the passer and the catch point: close to the line of the throw covers it.
        auto inThrowLane = [&](int32_t wide) {
            // With a 20-unit throw, a defender 15 units from the passer and 10 degrees off the
            // line is about 5.8 from the catch point and covers it. At 20 degrees he is about 7.8
            // away and only adds the weight passed in.
            if (!(dQL < dQ && dLC < 10.0f))
                return false;
            if (Near(qL, hQ, 15) && dLC < 7.0f)
                return true;
            if (Near(qL, hQ, 25))
                count += wide;
            return false;
        };
        const uint8_t command = l->script[0].Opcode();
        if (command == kManCommand && l->work.manCover.receiver == receiver.Handle()) {
            // A tight defender on the passer's side of the receiver, no more than 1 unit farther
            // from the catch point, cuts off the throw.
            if (d <= 2.0f && dQL < dQR && dLC - dR <= 1.0f)
                return ReceiverRead::Covered;
            // Three separate reasons: practically touching the receiver, being nearer the catch
            // point while the receiver runs back toward negative y, or backpedalling, meaning he
            // faces negative y while moving toward positive y.
            if (d <= 0.5f || (dLC < dR && Near(receiver.movementDirection, core::kQuarterTurn * 3, 15)) ||
                (Near(l->heading, core::kQuarterTurn * 3, 35) && Near(l->movementDirection, core::kQuarterTurn, 45)))
                return ReceiverRead::Covered;
            // Bearing(lp, r) points from defender to receiver, so this catches a receiver who runs
            // toward his defender on a clearly different course from the defender's own.
            if (d <= 8.0f && !Near(receiver.movementDirection, Bearing(lp, r), 90) &&
                !Near(receiver.movementDirection, l->movementDirection, 35))
                return ReceiverRead::Covered;
            if (dLC < dR && d > 3.5f)
                return ReceiverRead::Covered;
            if (d <= 1.5f)
                ++count;
        } else if (command == kManCommand) {
            // A defender on another man adds pressure only if he is close now and still close 40
            // ticks on, which leaves out one who merely crosses the receiver's path.
            if (d <= 4.0f && Dist(l40, r40) <= 4.0f)
                ++count;
            if (BallInLookCone(*l, static_cast<int32_t>(Deg(60))) &&
                (dLC <= 8.0f || (d < 8.0f && Dist(l40, r40) <= 8.0f))) {
                if (dQL < dQ && dLC < 10.0f) {
                    if (Near(qL, hQ, 15) && dLC < 7.0f)
                        return ReceiverRead::Covered;
                    // Together with the proximity point above, a defender on another man reaches
                    // at most 3, so without help he makes the receiver Pressured, not Covered.
                    count += Near(qL, hQ, 25) ? 2 : 1;
                } else {
                    ++count;
                }
            }
        } else if ((command >= 37 && command <= 40) || command == kSpyCommand) {
            // A spy near the catch point who sees the ball counts as a zone defender does; he has no zone list.
            const int32_t found = command != kSpyCommand ? SelectPassTargets(*l, DefenderZoneOf(*l)) : 0;
            // Holds when the defender is within a third of the throw's length of the catch point,
            // for example under 8 units on a 24-unit throw. Seeing the ball adds 2, and having
            // this receiver in his zone list adds 1.
            if (dQ / 3.0f > dLC) {
                if (BallInLookCone(*l, static_cast<int32_t>(core::kQuarterTurn)))
                    count += 2;
                for (int32_t i = 0; i < found && zoneState != nullptr; ++i)
                    if (zoneState->results[static_cast<size_t>(i)] == receiver.index)
                        ++count;
            }
            // A zone defender nearer the catch point than the receiver covers it, unless he stands
            // beyond the receiver on nearly the same bearing from the passer; then the receiver
            // shields the ball and only 1 is added.
            if (dLC < dR) {
                if (Near(qL, Bearing(q, r), 23) && dQR < dQL)
                    ++count;
                else
                    return ReceiverRead::Covered;
            }
            // The 40-tick position is tested too, so a defender who drops deeper than the throw's
            // length no longer blocks its path.
            if (dQL < dQ && Dist(l40, q) <= dQ && dLC < 10.0f) {
                if (Near(qL, hQ, 15) && dLC < 7.0f)
                    return ReceiverRead::Covered;
                if (Near(qL, hQ, 25))
                    ++count;
            }
        } else if (command == kPressCommand && l->script[0].bytes[1] == receiver.index) {
            // When the press is on this receiver, only the flag decides; while it is zero this
            // defender adds no pressure.
            if (l->work.press.pressFlag != 0)
                return ReceiverRead::Covered;
        } else if (command == kPressCommand || command == kPressTurnCommand) {
            if (inThrowLane(2))
                return ReceiverRead::Covered;
        } else if (d < 1.5f) {
            return ReceiverRead::Covered;
        }
    }
    // One to three points mean Pressured and four or more Covered, so points from several
    // defenders can add up to a covered receiver although none of them covers him alone.
    if (count > 3)
        return ReceiverRead::Covered;
    return count >= 1 ? ReceiverRead::Pressured : ReceiverRead::Open;
}

// Grades the receivers while the play runs and the ball holder's script is headed by command 18 or
// 15. Skipped slots keep their previous grade, so an entry in reads may be older than the latest
// call.
void UpdateReceiverReads()
{
    if (zoneState == nullptr || CurrentPlayPhase() != PlayPhase::DuringPlay)
        return;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return;
    const uint8_t head = holder->script[0].Opcode();
    if (head != kPassPlayCommand && head != kHandOffCommand)
        return;
    size_t first = 0;
    size_t last = kPassReceivers;
    if (zoneState->readAlternation != 0) {
        // The half flips before use: starting from 0, the first call grades slots 0 to 2 and the
        // next call the rest, so each slot is refreshed every second call at half the work.
        zoneState->readHalf ^= 1;
        first = zoneState->readHalf != 0 ? 0 : 3;
        last = zoneState->readHalf != 0 ? 3 : kPassReceivers;
    }
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (size_t slot = first; slot < last; ++slot) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(offence, slot, route);
        // The index is checked before the lookup because an empty slot yields an index outside the
        // side.
        const FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(offence, index) : nullptr;
        if (receiver == nullptr || route == 0)
            continue;
        zoneState->readIndices[slot] = index;
        zoneState->reads[slot] = static_cast<uint8_t>(ReadReceiver(*receiver));
    }
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kRouteEndCommand = 21;
constexpr float kRequestTopSpeed = 0.17723578f;

}  // namespace

// The list stores bare indices without a side, so this is meant for a player of the offence; a
// defender with the same index would match as well.
bool IsListedReceiver(const FieldPlayer& player)
{
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return false;
    const size_t count = std::min<size_t>(info->count, kPassReceivers);
    return std::find(info->receivers.begin(), info->receivers.begin() + static_cast<std::ptrdiff_t>(count),
                     player.index) != info->receivers.begin() + static_cast<std::ptrdiff_t>(count);
}

FieldPlayer* NearestReceiverTo(const FieldPlayer& player)
{
    FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
    // A carrier behind the line who is not the quarterback is returned at once, however far away
    // he is, ahead of any nearer receiver.
    if (carrier != nullptr && carrier->position.y < ScrimBallSpot().y &&
        carrier->playingPosition != static_cast<uint8_t>(PositionCode::QB))
        return carrier;
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return nullptr;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    FieldPlayer* nearest = nullptr;
    float best = 0.0f;
    for (size_t i = 0; i < std::min<size_t>(info->count, kPassReceivers); ++i) {
        FieldPlayer* receiver = PlayerRecordAt(offence, info->receivers[i]);
        if (receiver == nullptr)
            continue;
        const float dx = receiver->position.x - player.position.x;
        const float dy = receiver->position.y - player.position.y;
        // Squared distances are enough for comparing, and the strict test keeps the earlier list
        // entry on a tie.
        if (nearest == nullptr || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = receiver;
        }
    }
    return nearest;
}

// True when the carrier is wide, moving outward without losing ground, within 12.5 units of the
// player, and no other listed receiver is predicted near him. Without a receiver list that last
// condition is skipped.
bool CarrierBreakingOutside(const FieldPlayer& player)
{
    constexpr float kOutside = 9.666666f;
    constexpr float kNearPlayer = 12.5f;
    constexpr float kHelpTicks = 20.0f;
    constexpr float kHelpReach = 9.0f;
    const FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
    if (carrier == nullptr || std::fabs(carrier->position.x) <= kOutside)
        return false;
    const core::Angle heading = carrier->movementDirection & core::kAngleMask;
    const core::Angle outward = carrier->position.x > 0.0f ? 0 : core::kHalfTurn;
    // The heading must be less than a quarter turn from the sideline direction and at least a
    // quarter turn from negative y. Running straight toward positive y fails the first test, so it
    // is not breaking outside.
    if (core::AngleDistance(heading, outward) >= core::kQuarterTurn ||
        core::AngleDistance(heading, core::kQuarterTurn * 3) < core::kQuarterTurn)
        return false;
    const float dx = carrier->position.x - player.position.x;
    const float dy = carrier->position.y - player.position.y;
    if (dx * dx + dy * dy > kNearPlayer * kNearPlayer)
        return false;
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return true;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (size_t i = 0; i < std::min<size_t>(info->count, kPassReceivers); ++i) {
        const FieldPlayer* receiver = PlayerRecordAt(offence, info->receivers[i]);
        if (receiver == nullptr || receiver == carrier)
            continue;
        core::Vec2T ahead{};
        // Compares the others' positions 20 ticks ahead with the carrier's present one; a receiver
        // due within 9 units makes the answer false.
        PredictPlayerPosition(*receiver, ahead, kHelpTicks);
        const float rx = ahead.x - carrier->position.x;
        const float ry = ahead.y - carrier->position.y;
        if (rx * rx + ry * ry <= kHelpReach * kHelpReach)
            return false;
    }
    return true;
}

bool AnyReceiverOnCommand21()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || !PlanCachePass())
        return false;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (size_t i = 0; i < std::min<size_t>(info->count, kPassReceivers); ++i) {
        const FieldPlayer* receiver = PlayerRecordAt(offence, info->receivers[i]);
        if (receiver != nullptr &&
            AssignFind(AssignKind::Player, receiver->script.data(), kRouteEndCommand, 0) != kAssignNotFound)
            return true;
    }
    return false;
}

void SetAllPassFlags()
{
    if (zoneState != nullptr)
        zoneState->techniqueCodes.fill(1);
}

// Time for someone at start with the given speed to meet a target moving at constant velocity.
// Speed 5 against a target at (10, 0) moving (0, 3) gives 2.5: the target is then at (10, 7.5),
// 12.5 units away. When no usable meeting exists, the plain distance over speed is returned.
float InterceptTime(core::Vec2T start, core::Vec2T velocity, core::Vec2T target, float speed)
{
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float distance = std::hypot(dx, dy);
    const float plain = speed > 0.0f ? distance / speed : 0.0f;
    const float targetSpeed = std::hypot(velocity.x, velocity.y);
    if (speed <= 0.0f || distance <= 0.0f || targetSpeed <= 0.0f)
        return plain;
    // The angle at the target between its run and the line back to the start, then the sine rule for the angle at
    // the start; the third angle closes the triangle.
    const float cosTarget = (-dx * velocity.x - dy * velocity.y) / (distance * targetSpeed);
    const float atTarget = std::acos(std::clamp(cosTarget, -1.0f, 1.0f));
    if (std::sin(atTarget) < 1e-4f) {
        // On one line the triangle is flat: the two close at the sum (or the difference) of their speeds.
        const float closing = speed + targetSpeed * (cosTarget > 0.0f ? 1.0f : -1.0f);
        const float time = closing > 0.0f ? distance / closing : -1.0f;
        return time >= 0.0f && time <= 5.0f ? time : plain;
    }
    const float sineStart = std::sin(atTarget) * targetSpeed / speed;
    // No angle has a sine above 1: the target is too fast across the path for any meeting point.
    if (sineStart > 1.0f)
        return plain;
    const float atStart = std::asin(sineStart);
    const float meeting = 3.14159265f - atTarget - atStart;
    const float sineMeeting = std::sin(meeting);
    if (sineMeeting <= 0.0f)
        return plain;
    const float time = distance * std::sin(atTarget) / sineMeeting / speed;
    return time >= 0.0f && time <= 5.0f ? time : plain;
}

// Compares b's actual speed with the speed a has requested, as a share from 0 to 1. A request of
// 0.8 means about 0.142 per tick, so b at 0.071 gives 0.5. Without a positive speed on both sides
// the answer is 0.25.
float CarrierSpeedRatio(const FieldPlayer& a, const FieldPlayer& b)
{
    const float requested = a.request.speed * kRequestTopSpeed;
    if (requested <= 0.0f || b.speed <= 0.0f)
        return 0.25f;
    return std::clamp(b.speed / requested, 0.0f, 1.0f);
}

// Sets how long a player takes to recognise a run and whether he reads it early. Unless the plan
// is a run, the outputs are false and 0 and no random number is drawn.
void RunReadDelay(const FieldPlayer& player, int32_t base, bool& flag, int32_t& delay)
{
    flag = false;
    delay = 0;
    if (!PlanCacheRunClass())
        return;
    const int32_t recognition = player.RatingOf(Rating::PlayRecognition);
    const bool type14 = PlayTypeOffenseIs14();
    int32_t draw = core::RandomBetween(core::RandomStream::Game, 224, 252);
    // The first draw is replaced but has already advanced the Game stream; dropping it for type 14
    // would shift every later result from that stream.
    if (type14)
        draw = core::RandomBetween(core::RandomStream::Game, 244, 257);
    flag = draw < recognition;
    // Poorer recognition adds up to one full base on top of half the base. With base 40 and
    // recognition 204, this gives 20 + 8 = 28 before the random parts.
    delay =
        base / 2 + static_cast<int32_t>(static_cast<float>(base) * (static_cast<float>(255 - recognition) / 255.0f));
    if (type14)
        delay += core::RandomBetween(core::RandomStream::Game, 8, 30);
    delay += core::RandomBetween(core::RandomStream::Game, -5, 5);
    // The random trim cannot take the delay below half the base; a perfect reader with base 40 and
    // a trim of -5 still waits 20.
    delay = std::max(delay, base / 2);
}

}  // namespace match

namespace match {

// Turns the whole defence to the rush command, with each player's pending action cleared before
// his script changes.
void ResetDefenseScripts()
{
    constexpr uint8_t kCatchMove = 28;
    constexpr uint8_t kStayIn = 32;
    constexpr uint8_t kPassRush = 2;
    const AssignmentCommand rush{{kPassRush, 0, 0, 0}};
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player == nullptr)
            continue;
        PlayerClearPendingAction(*player, 0);
        AssignEntity entity{player->script.data(), player->team, player->index, player};
        const AssignmentCommand& head = player->script[0];
        // A command 28 at the head, or a 32 whose operand is not 2, stays in place and the rush
        // goes in behind it; for other heads the script is replaced.
        if (head.Opcode() == kCatchMove || (head.Opcode() == kStayIn && head.bytes[1] != 2))
            AssignInsertAfterHead(AssignKind::Player, player->script.data(), rush, entity);
        else
            AssignReplace(AssignKind::Player, player->script.data(), rush, entity);
    }
}

// Treats each player as a line along his heading, from back units behind him to reach units ahead,
// and tests whether the lines cross. At the origin heading along x, with reach 3 and back 1, the
// line runs from -1 to 3. Players whose headings differ by more than the limit do not count.
bool BoxesCross(const FieldPlayer& a, const FieldPlayer& b, float reach, float back, int32_t angleLimit)
{
    if (core::AngleDistance(a.heading & core::kAngleMask, b.heading & core::kAngleMask) >
        static_cast<core::Angle>(angleLimit))
        return false;
    auto span = [reach, back](const FieldPlayer& player, core::Vec2T& from, core::Vec2T& to) {
        const core::SinCos unit = core::AngleSinCos(player.heading & core::kAngleMask);
        from = {player.position.x - unit.cos * back, player.position.y - unit.sin * back};
        to = {player.position.x + unit.cos * reach, player.position.y + unit.sin * reach};
    };
    core::Vec2T a0{};
    core::Vec2T a1{};
    core::Vec2T b0{};
    core::Vec2T b1{};
    span(a, a0, a1);
    span(b, b0, b1);
    return SegmentsCross(a0, a1, b0, b1);
}

}  // namespace match

namespace match {
namespace {

bool ComputerDefends()
{
    return PctlSideController(ScrimDefenseSide()) == kNoSideController;
}

}  // namespace

void PassReadStart()
{
    // The slots are filled before the flags are set, and also when a user controls the defence.
    FillPassTargetSlots();
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return;
    const int32_t defence = ScrimDefenseSide();
    // A defence with a controller gets both flags set and keeps its passInfoValue; only the
    // computer path writes kComputerReadValue.
    if (!ComputerDefends()) {
        info->readFlag = 1;
        info->readFlag2 = 1;
        return;
    }
    // The read test is the pre-snap call that the set-up of the play drew for a computer defence.
    if (TeamPlaybook(defence) != nullptr && TeamPlayList(defence) != nullptr) {
        // With a playbook and play list at hand, the flag follows the call stored in autoCall;
        // otherwise it simply defaults to 1.
        info->readFlag = info->autoCall != 0 ? 1 : 0;
        MarkDefenseReadDirty();
    } else {
        info->readFlag = 1;
    }
    info->readFlag2 = 1;
    info->passInfoValue = kComputerReadValue;
}

bool PassReadFlag()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr && info->readFlag != 0;
}

bool ReadFlag2()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr && info->readFlag2 != 0;
}

void ToggleReadFlag()
{
    if (PassTargetInfo* info = GetPassTargetInfo())
        info->readFlag = info->readFlag != 0 ? 0 : 1;
}

void ResetReadFlags()
{
    PassTargetInfo* info = GetPassTargetInfo();
    // Leaves a user-controlled defence untouched, so a flag changed through ToggleReadFlag
    // survives this reset there.
    if (info == nullptr || !ComputerDefends())
        return;
    info->readFlag = 1;
    info->readFlag2 = 1;
    info->passInfoValue = 0;
}

void SetPassInfoValue(int32_t value)
{
    if (PassTargetInfo* info = GetPassTargetInfo())
        info->passInfoValue = value;
}

int32_t PassInfoValue()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr ? info->passInfoValue : 0;
}

}  // namespace match

namespace match {
namespace {

constexpr float kLikedAimBonus = 0.15f;
constexpr float kAdaptationShare = 0.25f;

}  // namespace

// Raises the caller's factor in place and leaves it unchanged when there is no ball, aim point or
// history.
void PassLeadFactor(float& factor)
{
    const BallRecord* ball = CurrentBall();
    core::Vec3T aim{};
    if (ball == nullptr || !BallAimPoint(ball, aim))
        return;
    const PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return;
    // The aim point is where the offence likes to throw when its depth or side is one the history flags for passes.
    const FieldPoint spot = ScrimBallSpot();
    const uint32_t where = PlayHistory::Classify(PlayClass::Pass, spot.x, spot.y, aim.x, aim.y, 0);
    if ((history->OpponentTendencies().bits & where) != 0)
        factor += kLikedAimBonus;
    // The multiplier also scales the bonus added above. A factor of 1 with a flagged aim and an
    // adaptation of 0.5 becomes 1.15 times 1.25, about 1.44; more adaptation adds nothing because
    // the doubled value is capped at 1.
    factor *= 1.0f + kAdaptationShare * std::min(2.0f * history->CpuAdaptFactor(), 1.0f);
}

}  // namespace match
