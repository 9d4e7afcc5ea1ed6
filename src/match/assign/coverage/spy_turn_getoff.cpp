/*
 * Runs several assignment commands of a single player: the quarterback spy's setup, the
 * man-coverage turn, getting off a block and a read pause. Each start function fills the player's
 * work record or starts an animation; the updates then answer 0 while the command must go on and 1
 * once it is over, usually after requesting the steering that the player leaves with. Between
 * calls the state lives in the player's work record, links, action byte, pending animation and
 * flags, so a start must run before its update.
 */
#include "match/assign/coverage/spy_turn_getoff.h"

#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/rush/pass_rush.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

namespace match {
namespace {

// Multiplies a player's speed into the amount handed to RequestSteer. It is greater than one, so a
// speed of 0.1 asks for about 0.56.
constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagAnimEvent = 0x1;
// This flag stays set in the player's flags until code here clears it, so it is cleared around
// each animation start and again when its end has been acted on. A leftover flag would end the
// next animation's wait at once.
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kOpRouteCut = 20;
constexpr uint8_t kOpManTurn = 91;
constexpr uint8_t kOpPassAction = 15;
constexpr uint16_t kAnimManTurn = 171;
constexpr uint16_t kAnimReadPause = 182;
constexpr uint16_t kAnimGetOffOffense = 266;
constexpr uint16_t kAnimGetOffDefense = 180;
constexpr uint16_t kAnimStartRun = 33;
constexpr int32_t kBallPass = 4;
constexpr int32_t kOwnBox = 15;

uint8_t Action(const FieldPlayer& player)
{
    return ActionByte(player);
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    SetActionByte(player, action);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

/// The offense player whom the play names as its receiver of that number (1-5); null for a number out of range, a
/// receiver slot that names nobody, or no play information.
const FieldPlayer* ReceiverOfNumber(uint8_t number)
{
    const PassTargetInfo* targets = GetPassTargetInfo();
    if (targets == nullptr || number < 1 || number > targets->receivers.size())
        return nullptr;
    const uint8_t index = targets->receivers[number - 1];
    if (index >= kPlayersPerSide)
        return nullptr;
    return PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
}

}  // namespace

// ---- The prepares and interrupts that only answer.

uint8_t RushInterrupt(AssignEntity&)
{
    return 1;
}

uint8_t ManTurnInterrupt(AssignEntity&)
{
    return 1;
}

// Only a user-steered player gets a request here, with amount 0 along his present heading; for
// others the steering is left as it stands.
uint8_t RouteJumpInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player != nullptr && UserSteered(*player))
        RequestSteer(*player, 1, player->heading, player->heading, 0.0f);
    return 1;
}

uint8_t ReadPauseInterrupt(AssignEntity& entity)
{
    // He leaves the pause running the way he moves, facing it, as when the pause ends by itself.
    if (FieldPlayer* player = AssignPlayer(entity))
        RequestSteer(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
    return 1;
}

// ---- The quarterback spy (84).

uint8_t QbSpyStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    ZoneWork& spy = player->work.zone;
    spy.moveHeading = player->movementDirection;
    spy.facingHeading = player->heading;
    spy.zoneSpeed = player->previous.speed;
    spy.spyDepth = OperandDistance(entity.script[0].bytes[1]);
    spy.elapsed = 0;
    spy.decisionCounter = 0;
    spy.spySide = 0;
    spy.spyEnable = 1;
    return 0;
}

// ---- The man-coverage turn (91).

uint8_t ManTurnStart(AssignEntity& entity)
{
    // Types 11, 17 and 18 are folded into 5 before the side is chosen, so they also take part in
    // the side test. Operand bytes 17, 0, 9 thus give links of 5, 1, 9, 0xFF, while 12, 0, 9 keep
    // type 12 and side 0.
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->work.manTurn = ManTurnState{0, 0};
    const AssignmentCommand& command = entity.script[0];
    uint8_t type = command.bytes[1];
    if (type == 11 || type == 17 || type == 18)
        type = 5;
    uint8_t side = command.bytes[2];
    if (command.bytes[3] == 9 && (type == 5 || type == 7))
        side = 1;
    player->links = {type, side, command.bytes[3], 0xFF};
    StartAnim(*player, kAnimManTurn);
    player->flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
    RequestSteerMode(*player, 0);
    return 0;
}

uint8_t ManTurnUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (UserSteered(*player)) {
        // A request already in a mode other than 0 is kept; only the mode 0 that the start asked
        // for is replaced.
        if (player->request.mode == 0)
            RequestSteer(*player, 1, player->heading, player->heading, 1.0f);
        return 1;
    }
    const AssignmentCommand& command = entity.script[0];
    const uint16_t coverage = AssignFind(AssignKind::Player, player->script.data(), kOpManCoverage, 0);
    // The turn plays to its end when the script holds no man-coverage command, for operand 12 or
    // 16, or under a hold. The operand is read raw, not from the links. A missing command sets
    // this to true, which also keeps kAssignNotFound from being used as an index below.
    bool waits = coverage == kAssignNotFound || command.bytes[1] == 12 || command.bytes[1] == 16 ||
                 player->work.manTurn.hold != 0;
    if (!waits) {
        const FieldPlayer* receiver = ReceiverOfNumber(player->script[coverage].bytes[1]);
        // With a covered receiver found, the turn is cut short unless his current command is a
        // route cut. No receiver means no wait.
        waits = receiver != nullptr && receiver->script[0].Opcode() == kOpRouteCut;
    }
    if (waits) {
        if ((player->flags & kFlagAnimEnded) == 0)
            return 0;
        player->flags &= ~kFlagAnimEnded;
    }
    RequestSteer(*player, 1, player->movementDirection, player->movementDirection, 1.0f);
    return 1;
}

void ManTurnMark(FieldPlayer& player)
{
    // The work record is written only while the turn is the current command, so a call at another
    // time leaves that command's work alone.
    if (player.script[0].Opcode() == kOpManTurn)
        player.work.manTurn.placed = 1;
}

// ---- Getting off a block (92).

uint8_t GetOffBlock(FieldPlayer& player)
{
    // The pending animation serves as the state: if neither get-off animation is pending, this
    // call begins one, and later calls skip the setup and just watch for the end. Action 1 is set
    // here so that a later change can be noticed.
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    if (pending != kAnimGetOffOffense && pending != kAnimGetOffDefense) {
        player.flags &= ~kFlagAnimEnded;
        SetAction(player, 1);
        player.links = {0xFF, 0xFF, 0xFF, 0xFF};
        StartAnim(player, player.team == ScrimOffenseSide() ? kAnimGetOffOffense : kAnimGetOffDefense);
    }
    if ((player.flags & kFlagAnimEnded) != 0) {
        player.flags &= ~kFlagAnimEnded;
        RequestSteer(player, 1, player.heading, player.heading, 0.8f);
        return 1;
    }
    // Another action has replaced the one set above, so the get-off is given up and a get-up is
    // queued. An animation that has ended is handled first and wins over this.
    if (Action(player) != 1) {
        QueueGetUp(player, 0);
        return 1;
    }
    return 0;
}

uint8_t GetOffStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->work.getOff.hold = entity.script[0].bytes[1];
    return 0;
}

uint8_t GetOffUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // A nonzero hold keeps the command running without ever starting the get-off; GetOffInterrupt
    // answers 1 in that case.
    if (player->work.getOff.hold != 0)
        return 0;
    return GetOffBlock(*player);
}

uint8_t GetOffInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // The condition groups as (hold or other action) ? 1 : 0, so the answer is 0 only without a
    // hold and while the action is still 1.
    return player->work.getOff.hold != 0 || Action(*player) != 1 ? 1 : 0;
}

uint32_t GetOffHold(FieldPlayer& player)
{
    return player.work.getOff.hold;
}

// ---- The read pause of a deep defender (93).

bool ReadPauseHolds(FieldPlayer& player)
{
    // The kind is tested before the cast because a holder need not be a player. The pause breaks
    // off when a holding player's current command is the pass action, or when the ball is in its
    // pass state.
    const FieldEntity* holder = CurrentBallHolder();
    const BallRecord* ball = CurrentBall();
    if ((holder != nullptr && holder->kind == EntityKind::Player &&
         static_cast<const FieldPlayer*>(holder)->script[0].Opcode() == kOpPassAction) ||
        (ball != nullptr && ball->state == kBallPass))
        return false;
    const int32_t zone = ZoneOfPlayer(player);
    // In zone 15 the target search is skipped, so targets there cannot end the pause, though the
    // scrimmage flag still can.
    if ((zone != kOwnBox && SelectPassTargets(player, zone) > 0) || ScrimFlag(0))
        return false;
    if (holder != nullptr) {
        const float dx = holder->position.x - player.position.x;
        const float dy = holder->position.y - player.position.y;
        // Compares squared distance, so the limit is 3: offsets of 2 and 2 give 8 and end the
        // pause, while 3 and 1 give 10 and let it go on. Without a holder this test is skipped.
        if (dx * dx + dy * dy <= 9.0f)
            return false;
    }
    return anim::AnimLayersPendingAnim(player.layers) != kAnimStartRun;
}

uint8_t ReadPauseStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->flags &= ~kFlagAnimEnded;
    StartAnim(*player, kAnimReadPause);
    return 0;
}

uint8_t ReadPauseUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    // Either the animation's end or a failed hold condition finishes the pause. The flag is
    // cleared in both cases so that it cannot carry over into the next command.
    if ((player->flags & kFlagAnimEnded) == 0 && ReadPauseHolds(*player))
        return 0;
    player->flags &= ~kFlagAnimEnded;
    RequestSteer(*player, 1, player->movementDirection, player->movementDirection, player->speed * kSpeedFraction);
    return 1;
}

}  // namespace match
