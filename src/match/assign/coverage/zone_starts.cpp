/*
 * Sets up the flat, hook, curl-flat and deep zone commands, or hands the defender another job
 * before his zone begins. Each start first tries the blitz conversion and then a route jump, and
 * only when both decline does it clear the zone work and seed the run read. A start returns 1 when
 * there is no player or his script has been changed, and 0 when the zone is ready to run. Route
 * jumps all pass through ZoneSwitchToMan, which edits the defender's script, so a caller must
 * leave as soon as it reports true. Several choices draw from the shared Game random stream, so
 * moving or adding a draw shifts the results that follow.
 */
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/match_services.h"

#include <algorithm>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint8_t kOpPassRush = 2;
constexpr uint8_t kOpRouteJump = 41;
constexpr uint8_t kOpDeepZone = 40;
constexpr uint8_t kDeepMiddleThird = 3;
constexpr uint8_t kWholeDeepMiddle = 13;
constexpr float kHookLimit = 23.1667f;
constexpr float kHookMinDepth = 11.0f;
constexpr int32_t kRouteJumpEarliestTick = 24;
constexpr uint8_t kSlotHeldBack = 2;
constexpr std::array<int32_t, 4> kBlitzCodes = {46, 52, 58, 64};
constexpr std::array<int32_t, 3> kJumpCodes = {38, 39, 43};
constexpr std::array<uint8_t, 7> kRouteCommands = {3, 19, 20, 21, 51, 52, 90};

/// The run read of a zone start, into the zone's byte and 16-bit delay.
void SeedRunRead(const FieldPlayer& player, int32_t baseTicks, uint8_t& readFlag, int16_t& delay)
{
    bool reads = false;
    int32_t ticks = 0;
    RunReadDelay(player, baseTicks, reads, ticks);
    readFlag = reads ? 1 : 0;
    // Clamped before the narrowing, so 40000 ticks become 32767 and a negative delay becomes 0
    // instead of wrapping.
    delay = static_cast<int16_t>(std::clamp<int32_t>(ticks, 0, INT16_MAX));
}

bool Active(FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

bool AnyActive(FieldPlayer& player, std::span<const int32_t> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](int32_t code) { return Active(player, code); });
}

bool IsRouteCommand(uint8_t opcode)
{
    return std::find(kRouteCommands.begin(), kRouteCommands.end(), opcode) != kRouteCommands.end();
}

void KeepMoving(FieldPlayer& player)
{
    // Both directions are the one he already moves in and the speed is scaled from his own, so the
    // start of a zone does not turn him.
    RequestSteer(player, 1, player.movementDirection, player.movementDirection, player.speed * kSpeedFraction);
}

/// Step 1 of every zone start: a defender told to blitz rushes instead.
bool BlitzConversion(AssignEntity& entity, FieldPlayer& player)
{
    if (!AnyActive(player, kBlitzCodes))
        return false;
    // The script is cleared before the push, so the rush takes the place of the zone instead of
    // being stacked on it. The zone command is gone afterwards, and the caller must not go on to
    // read it.
    AssignClear(AssignKind::Player, player.script.data());
    AssignPush(AssignKind::Player, player.script.data(), {{kOpPassRush, 0, 0, 0}}, entity);
    return true;
}

/// The receiver slots scanned in order: whether a held-back slot came before the wanted player's slot (or anywhere,
/// when he is no listed receiver).
bool HeldBackBefore(const FieldPlayer* wanted)
{
    const PlayInfoState* info = GetPlayInfo();
    const int32_t offense = ScrimOffenseSide();
    bool heldBack = false;
    for (size_t slot = 0; slot < 5; ++slot) {
        const uint8_t state = info != nullptr ? info->players[slot][0] : 0;
        // A slot with a state of its own is never compared with the wanted player. With a
        // held-back slot 1, a player found in slot 0 gives false and one found in slot 2 gives
        // true; the player of slot 1 himself is not matched, so the scan runs to the end and gives
        // true.
        if (state != 0) {
            heldBack = heldBack || state == kSlotHeldBack;
            continue;
        }
        uint8_t route = 0;
        const uint8_t spot = PlayReceiverSlot(offense, slot, route);
        if (spot != 255 && wanted != nullptr && PlayerRecordAt(static_cast<uint8_t>(offense), spot) == wanted)
            return heldBack;
    }
    return heldBack;
}

/// Step 2 of the hook, curl-flat and deep zones: key the nearest threat and jump his route.
bool KeyThreat(FieldPlayer& player)
{
    // A defender steered by the user keeps his zone, and outside coverage mode 2 no threat is
    // keyed.
    if ((player.flags & kEntityUserSteered) != 0 || CoverageMode() != 2)
        return false;
    FieldPlayer* threat = NearestReceiverTo(player);
    if (threat == nullptr)
        return false;
    // A held-back slot ahead of the threat blocks the jump unless one of the jump codes is active.
    if (HeldBackBefore(threat) && !AnyActive(player, kJumpCodes))
        return false;
    // Code 39 wins over 38 when both are active. The random draw is made only when neither is, so
    // an active code also leaves the stream untouched.
    const uint8_t flag = Active(player, 39)                                   ? 1
                         : Active(player, 38)                                 ? 0
                         : core::RandomUnit(core::RandomStream::Game) >= 0.5f ? 1
                                                                              : 0;
    return ZoneSwitchToMan(player, *threat, 2.0f, flag);
}

/// Step 2 of the flat zone: the receiver that the command names.
bool KeyFlatReceiver(FieldPlayer& player, const AssignmentCommand& command)
{
    if ((player.flags & kEntityUserSteered) != 0)
        return false;
    const FieldPlayer* keyed = nullptr;
    const bool keying = CoverageMode() == 2;
    if (keying)
        keyed = ReceiverNumbered(command.bytes[2]);
    // Outside mode 2 the keyed receiver is null, so all the slots are scanned and a single
    // held-back one also rules out the wide-alignment case below.
    const bool heldBack = HeldBackBefore(keyed);
    FieldPlayer* receiver = const_cast<FieldPlayer*>(keyed);
    if (keying && !heldBack && receiver != nullptr)
        return ZoneSwitchToMan(player, *receiver, 2.0f, 0);
    // With a receiver keyed, this is reached only when a slot was held back; a jump code overrides
    // that.
    if (receiver != nullptr && AnyActive(player, kJumpCodes))
        return ZoneSwitchToMan(player, *receiver, 2.0f, 0);
    const float ballX = ScrimBallSpot().x;
    // Wide means more than 8 to either side of the ball: with the ball at x = 2, below -6 or above
    // 10.
    if (!heldBack && (player.position.x < ballX - 8.0f || player.position.x > ballX + 8.0f)) {
        receiver = const_cast<FieldPlayer*>(ReceiverNumbered(command.bytes[2]));
        // The 0.9 counts as a real chance only outside modes 1 and 2: mode 1 refuses it and mode 2
        // raises it to 1.
        if (receiver != nullptr)
            return ZoneSwitchToMan(player, *receiver, 0.9f, 0);
    }
    return false;
}

}  // namespace

bool ReceiverOnRoute(FieldPlayer& receiver)
{
    const uint8_t head = receiver.script[0].Opcode();
    if (IsRouteCommand(head))
        return true;
    // A player whose head command is a route jump is ruled out here, before his assignment in the
    // play could say otherwise.
    if (head == kOpRouteJump)
        return false;
    // The head may be some other command while the route is still to come, so the whole assignment
    // from the play is searched too.
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(receiver)) {
        const uint8_t opcode = command.Opcode() & kAssignOpcodeMask;
        if (IsRouteCommand(opcode))
            return true;
    }
    return false;
}

// Returns true only when the script was changed; after false the defender's script is as it was
// and the zone start may carry on. The probability may exceed 1, which mode 1 takes as the mark of
// a jump it will allow.
bool ZoneSwitchToMan(FieldPlayer& defender, FieldPlayer& receiver, float probability, uint8_t flag)
{
    if (!ReceiverOnRoute(receiver))
        return false;
    const int32_t mode = CoverageMode();
    if (mode == 1) {
        // In mode 1 a request with 2.0 goes through as certain, while one with 0.9 is refused.
        if (probability <= 1.0f)
            return false;
        probability = 1.0f;
    } else if (mode == 2) {
        probability = 1.0f;
    } else {
        probability = std::min(probability, 1.0f);
    }
    const int32_t ticks = PlayTicksSinceSnap();
    const bool kickHandling = static_cast<int32_t>(PlayBallRole()) == 3;
    // The jump waits for tick 25, as 24 itself still fails. The exception is ball role 3, which
    // also lets it through on a negative tick count.
    if (!(ticks > kRouteJumpEarliestTick || (kickHandling && ticks < 0)))
        return false;
    // The number is drawn first and the codes are asked only after a failed roll, so a jump code
    // rescues the jump without saving the draw.
    if (core::RandomUnit(core::RandomStream::Game) >= probability && !AnyActive(defender, kJumpCodes))
        return false;
    // Copied by value before the push puts the jump at the head; the copy is then inserted right
    // behind it, so the zone command stays in the script.
    const AssignmentCommand head = defender.script[0];
    AssignEntity entity = AssignEntityOf(defender);
    AssignPush(AssignKind::Player, defender.script.data(), {{kOpRouteJump, receiver.index, flag, 0}}, entity);
    AssignInsertAfterHead(AssignKind::Player, defender.script.data(), head, entity);
    return true;
}

bool IsLoneDeepDefender(FieldPlayer& player)
{
    // His own deep command may stand anywhere in the script, but it must carry third 3. For the
    // mates the deep opcode alone, with any third, is enough to make the answer false.
    const uint16_t own = AssignFind(AssignKind::Player, player.script.data(), kOpDeepZone, 0);
    if (own == kAssignNotFound || player.script[own].bytes[1] != kDeepMiddleThird)
        return false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate != nullptr && mate != &player &&
            AssignFind(AssignKind::Player, mate->script.data(), kOpDeepZone, 0) != kAssignNotFound)
            return false;
    }
    return true;
}

uint8_t ZoneFlatStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // The order matters: a blitz that succeeds short-circuits the receiver check, which would
    // otherwise edit the script just rebuilt.
    if (BlitzConversion(entity, *player) || KeyFlatReceiver(*player, entity.script[0]))
        return 1;
    ZoneWork& zone = player->work.zone;
    zone = ZoneWork{};
    SeedRunRead(*player, 15, zone.runReadFlag, zone.runReadDelay);
    KeepMoving(*player);
    return 0;
}

uint8_t ZoneHookStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (BlitzConversion(entity, *player) || KeyThreat(*player))
        return 1;
    const AssignmentCommand& command = entity.script[0];
    ZoneWork& zone = player->work.zone;
    zone = ZoneWork{};
    const core::Angle drop = OperandDirection(command.bytes[2]);
    const core::Vec2T d = {5.0f * core::AngleCos(drop), 5.0f * core::AngleSin(drop)};
    const float line = ScrimBallSpot().y;
    float zoneX = 0.0f;
    float zoneY = player->position.y;
    // With bit 0x01 the zone stays at his present y, and the minimum depth is not applied.
    if ((command.bytes[3] & 0x01) != 0) {
        zoneX = std::clamp(player->position.x + d.x, -kHookLimit, kHookLimit);
    } else {
        float depth = 0.0f;
        // Bit 0x10 measures from where he stands now; without it the formation spot is used, so a
        // defender who has wandered still gets the zone of his alignment.
        if ((command.bytes[3] & 0x10) != 0) {
            zoneX = std::clamp(player->position.x + d.x, -kHookLimit, kHookLimit);
            depth = player->position.y - line;
        } else {
            float spot[2] = {};
            PlayerFormationSpot(*player, spot);
            // Keeps the zone in from the sides: a spot at x = 20 shifted by 5 would be 25 and is
            // held at 23.1667.
            zoneX = std::clamp(spot[0] + d.x, -kHookLimit, kHookLimit);
            depth = spot[1] - line;
        }
        // Depth is counted from the ball's y and never falls below 11: with the ball at 30, a spot
        // at 36 gives 41 and one at 44 stays at 44.
        zoneY = line + std::max(depth, kHookMinDepth);
    }
    zone.dropPoint = {zoneX, zoneY};
    zone.hookAimX = zoneX;
    SeedRunRead(*player, 60, zone.runReadFlag, zone.runReadDelay);
    return 0;
}

uint8_t ZoneCurlFlatStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (BlitzConversion(entity, *player) || KeyThreat(*player))
        return 1;
    ZoneWork& zone = player->work.zone;
    zone = ZoneWork{};
    // Seeded after the work is cleared, or the reset would wipe the flag and the delay.
    SeedRunRead(*player, 60, zone.runReadFlag, zone.runReadDelay);
    KeepMoving(*player);
    return 0;
}

uint8_t ZoneDeepStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (BlitzConversion(entity, *player))
        return 1;
    // IZIG, the zone coverage rating, at index 28.
    const uint8_t bite =
        core::RandomBetween(core::RandomStream::Game, 165, 255) >= player->RatingOf(Rating::ZoneCoverage) ? 1 : 0;
    // The bite roll comes before this, so its draw is spent even when the defender leaves for a
    // route.
    if (KeyThreat(*player))
        return 1;
    DeepZoneWork& zone = player->work.deepZone;
    zone = DeepZoneWork{};
    // Kept in a local until now because the line above resets the work. The roll spans 165 to 255,
    // so a rating of 165 or less always gives 1, and a higher rating makes it rarer.
    zone.bite = bite;
    zone.facingHeading = 3 * core::kQuarterTurn;
    SeedRunRead(*player, 90, zone.runReadFlag, zone.runReadDelay);
    AssignmentCommand& command = player->script[0];
    // The change is written into the script itself. The opcode stays the same, so he still counts
    // as a deep defender when a mate is checked, but his own check no longer finds third 3.
    if (command.bytes[1] == kDeepMiddleThird && IsLoneDeepDefender(*player))
        command.bytes[1] = kWholeDeepMiddle;
    return 0;
}

}  // namespace match
