/*
 * Starts man coverage for a defender and makes the choices around it: which receiver he takes,
 * whether that receiver is bracketed or has beaten him, and on which side of him to stand.
 * ManCoverageStart turns the man number in byte 1 of script[0] into a receiver handle, or gives
 * way to a pass rush, a spy command or a zone-style jump. When the command stands, it seeds
 * work.manCover, the state through which the techniques, presses and switches steer. The man is
 * held twice, as a slot number in the command and as a handle in that state, and the selection
 * functions differ in which of the two they write.
 */
#include "match/assign/coverage/man_coverage.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"

#include <cmath>

namespace match {
namespace {

// The reciprocal of 0.17723578, the reference top speed of the technique code, so a speed times
// this is a fraction of that top speed: 0.0886 becomes about 0.5.
constexpr float kSpeedFraction = 5.6422014f;
constexpr uint8_t kOpPassRush = 2;
constexpr uint8_t kOpSpy = 84;
constexpr uint8_t kOpDeepZone = 40;
constexpr uint8_t kSpyDepthByte = 48;
constexpr uint8_t kManRush = 253;
constexpr uint8_t kManSpy = 254;
constexpr uint8_t kManNone = 255;
constexpr uint8_t kTechniqueStart = 8;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kAlignmentPress = 3;
constexpr uint8_t kSlotHeldBack = 2;
constexpr int32_t kPlayKindPunt = 3;
constexpr std::array<int32_t, 4> kBlitzCodes = {46, 52, 58, 64};
constexpr std::array<int32_t, 3> kJumpCodes = {38, 39, 43};

constexpr size_t kPressLevel = kManPressLevel;
constexpr size_t kPressActive = kManPressActive;
constexpr size_t kUnderneath = kManUnderneath;
constexpr size_t kPressStep = kManPressStep;
constexpr size_t kFacingLock = kManFacingLock;

bool Active(FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

bool AnyActive(FieldPlayer& player, std::span<const int32_t> codes)
{
    for (const int32_t code : codes)
        if (Active(player, code))
            return true;
    return false;
}

/// The cover-style flag: a coin, forced by the strategy codes 38 (0) and 39 (1).
uint8_t CoverStyle(FieldPlayer& player)
{
    uint8_t flag = core::RandomUnit(core::RandomStream::Game) >= 0.5f ? 1 : 0;
    if (Active(player, 38))
        flag = 0;
    // Tested after 38, so when both codes are active the flag ends at 1.
    if (Active(player, 39))
        flag = 1;
    return flag;
}

int32_t DeepZoneDefenderCount(uint8_t side)
{
    // Searches each whole script, not just the command in front, so a defender with the zone
    // command further back counts too.
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        if (FieldPlayer* mate = PlayerRecordAt(side, index);
            mate != nullptr && AssignFind(AssignKind::Player, mate->script.data(), kOpDeepZone, 0) != kAssignNotFound)
            ++count;
    return count;
}

/// Step 5: the defender may jump his man's route as a zone would.
bool ZoneSwitch(FieldPlayer& defender, FieldPlayer& receiver, const AssignmentCommand& command)
{
    // A helping defender plays over the top of his man's route, never in front of it.
    if (IsHelpDefender(defender))
        return false;
    // Listed needs a slot with state 0 that holds this very receiver, while heldBack is set by
    // state 2 in any of the five slots. Without play info every state reads as 0, so heldBack
    // stays false.
    bool listed = false;
    bool heldBack = false;
    const PlayInfoState* info = GetPlayInfo();
    for (size_t slot = 0; slot < 5; ++slot) {
        const uint8_t state = info != nullptr ? info->players[slot][0] : 0;
        heldBack = heldBack || state == kSlotHeldBack;
        uint8_t route = 0;
        const uint8_t spot = PlayReceiverSlot(ScrimOffenseSide(), slot, route);
        if (state == 0 && spot != 255 && PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), spot) == &receiver)
            listed = true;
    }
    const bool jumpCodes = AnyActive(defender, kJumpCodes);
    // The style is drawn whether or not the receiver is listed, so that the draws keep their order.
    const uint8_t style = CoverStyle(defender);
    // A refusal here does not end the decision; it falls through to the position rules below.
    if ((listed || jumpCodes) && ZoneSwitchToMan(defender, receiver, 2.0f, style))
        return true;
    const uint8_t position = defender.playingPosition;
    const bool back = position >= 16 && position <= 18;
    const int32_t mode = CoverageMode();
    if (back || static_cast<int32_t>(CurrentPlayKind()) == kPlayKindPunt) {
        // With a slot held back, or a coverage mode other than 2, going on takes bit 0x4 of byte 2
        // or a jump code. Leaving here also skips the second style coin.
        if ((heldBack || mode != 2) && (command.bytes[2] & 0x4) == 0 && !jumpCodes)
            return false;
        const uint8_t flag = CoverStyle(defender);
        if (PlayTypeSideIs21()) {
            return ManBeatenDeep(receiver, defender) && ZoneSwitchToMan(defender, receiver, 1.0f, flag);
        }
        if (FormationSlotType(receiver) != kAlignmentPress && mode != 2)
            return false;
        // One deep zone defender gives 0.3, two give 0.5: more help behind him makes the jump
        // likelier.
        const float chance = DeepZoneDefenderCount(defender.team) < 2 ? 0.3f : 0.5f;
        return ZoneSwitchToMan(defender, receiver, chance, flag);
    }
    // For these positions the style comes from bit 0x1 of the command, 1 when the bit is clear,
    // instead of a coin. Codes 38 and 39 still override it.
    if (position >= 13 && position <= 15 && ((!heldBack && mode == 2) || jumpCodes)) {
        uint8_t flag = (command.bytes[2] & 0x1) == 0 ? 1 : 0;
        if (Active(defender, 38))
            flag = 0;
        if (Active(defender, 39))
            flag = 1;
        return ZoneSwitchToMan(defender, receiver, 0.8f, flag);
    }
    return false;
}

}  // namespace

// Looks for another defender whose front command is opcode 41 and names the receiver by player
// index, not by slot number. The defender's own command does not count, and a bracket further back
// in a script is not seen.
bool ReceiverBracketed(FieldPlayer& defender, FieldPlayer& receiver)
{
    constexpr uint8_t kOpRouteJump = 41;
    const int32_t side = ScrimSnapDefenseSide();
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (other != nullptr && other != &defender && other->script[0].Opcode() == kOpRouteJump &&
            other->script[0].bytes[1] == receiver.index)
            return true;
    }
    return false;
}

// Besides being deeper, unbracketed and within 3 yards across, the receiver must head more than
// 125 degrees away from the defender's heading: 90 against 270 is 180 apart and passes, 90 against
// 200 is 110 apart and fails.
bool ManBeatenDeep(FieldPlayer& receiver, FieldPlayer& defender)
{
    constexpr core::Angle kTurnedAway = 5825422;  // 125 degrees
    return static_cast<int32_t>(PlayBallRole()) == kPlayKindPunt && receiver.position.y > defender.position.y &&
           !ReceiverBracketed(defender, receiver) &&
           core::AngleDistance(receiver.heading, defender.heading) > kTurnedAway &&
           std::fabs(receiver.position.x - defender.position.x) <= 3.0f;
}

uint8_t ManCoverageStart(AssignEntity& entity)
{
    FieldPlayer* defender = AssignPlayer(entity);
    if (defender == nullptr)
        return 1;
    ManCoverWork& work = defender->work.manCover;
    work.techniqueBytes[kPressStep] = 0;
    // These codes win over the man command. The script is cleared before the push, so no man
    // command waits behind the rush, whereas the rush and spy numbers below push without clearing.
    if (AnyActive(*defender, kBlitzCodes)) {
        AssignClear(AssignKind::Player, defender->script.data());
        AssignPush(AssignKind::Player, defender->script.data(), {{kOpPassRush, 0, 0, 0}}, entity);
        return 1;
    }
    work.techniqueBytes[kFacingLock] = 0;
    AssignmentCommand& command = defender->script[0];
    uint8_t number = command.bytes[1];
    // From the snap on, valid man tables override the number written in the command; before it,
    // byte 1 stands.
    if (ManTablesValid() && PlayTicksSinceSnap() >= 0)
        number = ManNumberOf(*defender);
    FieldPlayer* receiver = nullptr;
    if (number == kManSpy) {
        AssignPush(AssignKind::Player, defender->script.data(), {{kOpSpy, kSpyDepthByte, 0, 0}}, entity);
        return 1;
    }
    if (number == kManRush) {
        AssignPush(AssignKind::Player, defender->script.data(), {{kOpPassRush, 0, 0, 0}}, entity);
        return 1;
    }
    // Other numbers, 0 included, leave the receiver null. The start still goes through and returns
    // 0 with kNoEntity as the man, so users of the state have to test for a missing receiver, as
    // the press routines do.
    if (number >= 1 && number <= 5) {
        receiver = ReceiverNumbered(number);
        command.bytes[1] = number;
        if (receiver != nullptr && FormationSlotType(*receiver) == kAlignmentPress && command.bytes[3] == 0) {
            // A press level left at 0 is derived from the gap across: 3 yards gives 2, 4 yards
            // gives 1, and 5.5 or more stays at 0, no press.
            const float across = std::fabs(defender->position.x - receiver->position.x);
            if (across < 3.5f)
                command.bytes[3] = 2;
            else if (across < 5.5f)
                command.bytes[3] = 1;
        }
        // On success the function must leave before the seeding: script[0] is then the jump, and
        // command, a reference to that slot, no longer stands for this man command.
        if (receiver != nullptr && (command.bytes[2] & kManRouteJumpedBit) == 0 &&
            ZoneSwitch(*defender, *receiver, command)) {
            // The route jump went in front; the man command behind it is this one.
            if (defender->script[1].Opcode() == kOpManCoverage)
                defender->script[1].bytes[2] |= kManRouteJumpedBit;
            return 1;
        }
    }
    // Seeding the technique.
    work.receiver = receiver != nullptr ? receiver->Handle() : kNoEntity;
    // Copied only after the alignment rule above, so that a derived level reaches
    // PressTechniqueRun as well.
    work.techniqueBytes[kPressLevel] = command.bytes[3];
    work.techniqueBytes[kPressActive] = 1;
    work.techniqueBytes[kUnderneath] = (command.bytes[2] & 0x2) != 0 ? 1 : 0;
    work.techniqueBytes[kPressStep] = 0;
    work.techniqueBytes[kManReleaseFlag] = 0;
    work.facingHeading = defender->heading;
    work.moveHeading = defender->heading;
    work.technique = kTechniqueStart;
    work.coverageSpeed = defender->speed * kSpeedFraction;
    work.switchPartner = kNoEntity;
    work.switchSide = 0;
    work.techniqueFlag = 0;
    work.routeBreakFlag = (command.bytes[2] & kManBreakReadBit) != 0 ? 1 : 0;
    work.blockerReadDone = 0;
    work.blitzWhenBlocks = 0;
    work.rushPushFlag = 0;
    work.jamCooldown = 0;
    work.elapsed = 0;
    work.cycleCounter = BlockClock() < 30 ? 200 : 0;
    // These two values replace ones seeded above, so the block has to stay after them. Starting
    // before the snap leaves the press off and elapsed at 30.
    if (PlayTicksSinceSnap() < 0) {
        work.elapsed = 30;
        work.techniqueBytes[kPressActive] = 0;
    }
    if ((defender->flags & kEntityUserSteered) != 0)
        RequestSteer(*defender, 3, work.moveHeading, work.facingHeading, work.coverageSpeed);
    return 0;
}

// ---- Choosing and handing over the man.

namespace {

constexpr uint8_t kOpBracket = 41;
constexpr uint8_t kOpDeepThird = 40;
constexpr uint8_t kOpDeepRoute = 28;
constexpr uint8_t kRoleCornerback = 16;
constexpr int32_t kBallStatePassFlight = 4;
constexpr uint16_t kAnimTurnLeft = 35;
constexpr uint16_t kAnimTurnRight = 36;

}  // namespace

// The loop does not stop at a match, so the last slot that qualifies wins. A match also overwrites
// byte 1 of the defender's front command, which makes this more than a query; a null result leaves
// the command as it was.
FieldPlayer* ChooseManTarget(FieldPlayer& defender, bool strict)
{
    const uint8_t offense = static_cast<uint8_t>(ScrimOffenseSide());
    FieldPlayer* chosen = nullptr;
    for (size_t n = 0; n < 5; ++n) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(offense, n, route);
        if (index >= kPlayersPerSide)
            continue;
        if (!(route == 4 || (!strict && (route == 1 || route == 2))))
            continue;
        FieldPlayer* receiver = PlayerRecordAt(offense, index);
        if (receiver == nullptr)
            continue;
        const uint8_t slot = static_cast<uint8_t>(ReceiverSlotOf(*receiver));
        const float ownDx = std::fabs(defender.position.x - receiver->position.x);
        int32_t coverers = 0;
        bool strayed = false;
        for (uint8_t other = 0; other < kPlayersPerSide; ++other) {
            const FieldPlayer* mate = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), other);
            if (mate == nullptr || mate == &defender || mate->script[0].Opcode() != kOpManCoverage ||
                mate->script[0].bytes[1] != slot)
                continue;
            ++coverers;
            if (std::fabs(mate->position.x - receiver->position.x) > 5.5f)
                strayed = true;
        }
        if (coverers >= 2)
            continue;
        // An uncovered man is taken from up to 15 yards across. One with a single coverer is taken
        // only if that coverer is more than 5.5 yards off him: with the coverer 6 yards away, an
        // own gap of 4 takes over and one of 6 does not.
        const bool takeOver = (coverers > 0 && strayed && ownDx <= 5.0f) || (coverers == 0 && ownDx <= 15.0f);
        if (!takeOver)
            continue;
        defender.script[0].bytes[1] = slot;
        chosen = receiver;
    }
    return chosen;
}

// Returns the last uncovered entry of the target list within 10 yards across, or null. Unlike
// ChooseManTarget it writes nothing, so assigning the man is left to the caller.
FieldPlayer* UncoveredReceiverNear(FieldPlayer& defender)
{
    const PassTargetInfo* targets = GetPassTargetInfo();
    if (targets == nullptr)
        return nullptr;
    const uint8_t otherSide = defender.team == 0 ? 1 : 0;
    FieldPlayer* found = nullptr;
    for (size_t n = 0; n < targets->receivers.size(); ++n) {
        if (targets->receivers[n] >= kPlayersPerSide)
            continue;
        FieldPlayer* receiver = PlayerRecordAt(otherSide, targets->receivers[n]);
        if (receiver == nullptr || IsPlayerEngaged(receiver))
            continue;
        const uint8_t op = receiver->script[0].Opcode();
        if (op == 10 || op == 11 || op == 32)
            continue;
        if (std::fabs(receiver->position.x - defender.position.x) > 10.0f)
            continue;
        bool covered = false;
        // The place in the target list plus one is the man number, so entry 0 is matched against a
        // byte 1 of 1.
        for (uint8_t index = 0; index < kPlayersPerSide && !covered; ++index) {
            const FieldPlayer* mate = PlayerRecordAt(defender.team, index);
            covered = mate != nullptr && mate != &defender && mate->script[0].Opcode() == kOpManCoverage &&
                      mate->script[0].bytes[1] == n + 1;
        }
        if (!covered)
            found = receiver;
    }
    return found;
}

void RetargetCornerback(FieldPlayer& defender, uint32_t partner)
{
    if (defender.playingPosition != kRoleCornerback)
        return;
    // A partner on the same man number lets the cornerback keep his man; otherwise he looks for a
    // new one. If none is found, handle and number both stay, so they go on naming the same man.
    const FieldPlayer* mate = AsPlayer(EntityFromHandle(partner));
    if (mate != nullptr && mate->script[0].bytes[1] == defender.script[0].bytes[1])
        return;
    FieldPlayer* target = FirstManTarget(defender);
    if (target == nullptr)
        return;
    defender.work.manCover.receiver = target->Handle();
    defender.script[0].bytes[1] = static_cast<uint8_t>(ReceiverSlotOf(*target));
}

// The result is a zone number, not a tally. Zone 3 open gives 3; 3 and 0 held gives 1; 3 and 1
// held gives 0; all three held gives 3. With 3 alone held, the side with more receivers decides,
// and a tie or missing target info gives 1.
int32_t DeepZoneCount()
{
    bool any3 = false, any0 = false, any1 = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
        if (defender == nullptr || defender->script[0].Opcode() != kOpDeepThird)
            continue;
        const uint8_t zone = defender->script[0].bytes[1];
        any3 = any3 || zone == 3;
        any0 = any0 || zone == 0;
        any1 = any1 || zone == 1;
    }
    if (!any3)
        return 3;
    if (any0)
        return any1 ? 3 : 1;
    if (any1)
        return 0;
    const PassTargetInfo* targets = GetPassTargetInfo();
    int32_t right = 0, left = 0;
    if (targets != nullptr) {
        for (const uint8_t index : targets->receivers) {
            const FieldPlayer* receiver =
                index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index) : nullptr;
            if (receiver == nullptr)
                continue;
            (receiver->position.x > 0 ? right : left) += 1;
        }
    }
    return right >= left ? 1 : 0;
}

void ManTechniqueFlags(FieldPlayer& defender, ManCoverWork& state, FieldPlayer& receiver)
{
    AssignmentCommand& command = defender.script[0];
    command.bytes[2] |= state.techniqueFlag;
    const float spotY = ScrimBallSpot().y;
    // Must follow the OR above: with a flag of exactly 2 and both men at most 5 yards past the
    // ball spot, the underneath bit is taken off again.
    if (defender.position.y <= spotY + 5.0f && receiver.position.y <= spotY + 5.0f && state.techniqueFlag == 2)
        command.bytes[2] &= static_cast<uint8_t>(~2u);
}

void CoverLateralOffset(FieldPlayer& defender, FieldPlayer& receiver, Vec2 aim, Vec2& offset)
{
    const float x = defender.position.x;
    const float dx = std::fabs(x - receiver.position.x);
    const float dy = std::fabs(defender.position.y - receiver.position.y);
    const bool tight = dy > 0.5f || dx < 0.75f;
    const float ballX = ScrimBallSpot().x;
    // True means a place on the +x side of the aim. A clear bit 0x1 puts him on the ball's side of
    // his man, a set one on the far side: ball at 0, aim at 5 and a clear bit give false, the -x
    // side. Code 36 forces the ball's side and 37, tested last, the far side.
    bool inside = ((defender.script[0].bytes[2] & 1) == 0) != (ballX < aim.x);
    if (Active(defender, 36))
        inside = aim.x <= ballX;
    if (Active(defender, 37))
        inside = ballX < aim.x;
    const float ex = receiver.position.x - x;
    const float ey = receiver.position.y - defender.position.y;
    const bool near = ex * ex + ey * ey <= 4.0f;
    const bool stands = receiver.speed < 0.02601626f;
    // A receiver a little beyond the defender on his leverage side leaves him where he is, a yard's slack each way
    // of the field, so that a mirrored play is covered as the mirror of the play.
    if (inside) {
        // From x 10, an aim at 7 gives -2 and ends at 8, one yard to the +x side of the aim. An
        // aim at 8.5 gives -0.5, which is within the slack, so he stays.
        if (aim.x < x)
            offset.x = aim.x - x + 1.0f < -1.0f ? aim.x - x + 1.0f : 0.0f;
        else if (near && !tight)
            offset.x = aim.x - x - 1.0f;
        else
            offset.x = aim.x - x + 1.0f + (stands ? 1.0f : 0.0f);
    } else if (aim.x > x) {
        offset.x = aim.x - x - 1.0f > 1.0f ? aim.x - x - 1.0f : 0.0f;
    } else if (near && !tight) {
        offset.x = aim.x - x + 1.0f;
    } else {
        offset.x = aim.x - x - 1.0f - (stands ? 1.0f : 0.0f);
    }
    ZeroSmallOffset(offset);
}

uint16_t TurnAroundAnim(FieldPlayer& defender, FieldPlayer& receiver, int32_t ball, float* debounce, uint16_t fallback)
{
    const BallRecord* record = ball >= 0 && ball < kBallCount ? &BallAt(static_cast<uint8_t>(ball)) : CurrentBall();
    core::Angle direction = 0;
    if (record != nullptr && (receiver.script[0].Opcode() == kOpDeepRoute || record->state == kBallStatePassFlight))
        direction =
            core::AngleAtan2(record->position.y - defender.position.y, record->position.x - defender.position.x);
    const core::Angle off = core::AngleDistance(direction, defender.heading);
    if (off <= 105 * (core::kFullTurn / 360))
        return fallback;
    // One tick of frame time per call until the turn has been wanted for 1.2 ticks.
    if (debounce != nullptr && *debounce < 1.2f) {
        *debounce += 1.0f;
        // With a counter starting at 0, the first two calls return the fallback and the third lets
        // the turn through. The counter is not reset here, and a null one turns at once.
        return fallback;
    }
    // The mask keeps the difference positive: direction 20 against heading 250 reads 130, a left
    // turn, and 250 against 20 reads 230, a right turn.
    return ((direction - defender.heading) & core::kAngleMask) < core::kHalfTurn ? kAnimTurnLeft : kAnimTurnRight;
}

}  // namespace match
