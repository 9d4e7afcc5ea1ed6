/*
 * Turns a player's controls into pushed script commands, pending actions and steering. The
 * exported handlers look up the entity's player record and end with 0 when there is none.
 * CheckPlayerInput picks the route by play phase, team, script and ball possession, while
 * CheckCarrierInput and CheckDefenderInput go straight to their own button handling. There the
 * buttons are tried in a fixed order, and a move that ends the handler keeps the later buttons and
 * the steering from acting in that call. The pending action, its timer, the user-steered flag and
 * the button latch carry state from one call to the next.
 */
#include "match/steps/check_handlers.h"

#include "anim/layers.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/contact/knock_downs.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/carrier/carrier_run.h"
#include "match/steps/carrier/evasive_moves.h"
#include "match/steps/line/pass_rush.h"
#include "match/steps/passing/passing_input.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

namespace match {
namespace {

// Script opcodes, compared with the command at the head of a player's script or searched for in
// it.
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kMoveOnBearingCommand = 3;
constexpr uint8_t kCatchTossCommand = 56;
constexpr uint8_t kHolderCommand = 53;
constexpr uint16_t kAnimPitchCatch = 84;
constexpr uint16_t kAnimTossCatch = 37;
constexpr uint16_t kAnimHolderKneel = 69;
constexpr uint16_t kAnimHolderSet = 39;

/// Pending actions that the checks ask of the animation layer.
constexpr uint8_t kActionOne = 1;
constexpr uint8_t kActionTwo = 2;
constexpr uint8_t kActionFive = 5;
constexpr uint8_t kActionLunge = 42;
constexpr uint8_t kActionSwipeRight = 43;
constexpr uint8_t kActionSwipeLeft = 44;
// The swipe stage of DefenderInput only asks whether the timer differs from kActionTimerOff, so
// arming it opens the swipes.
constexpr int16_t kActionTimerArmed = 60;

constexpr uint8_t kTackleVariant = 3;
/// The shed command's side operand that the user's shed button gives.
constexpr uint8_t kShedVariant = 4;
constexpr uint8_t kReactionCodeNone = 0;

constexpr int32_t kBallStatePass = 4;
constexpr int32_t kBallStatePunt = 6;
// Keeps the three swipe buttons and drops bit 0 of the same byte: 0x0B becomes 0x0A.
constexpr uint16_t kMaskBits123 = 0x0E;

/// The side of an arm move made from the pass play: the carrying side. A holder whose carrying side is not yet set
/// (0) moves to the side that each button names as its other one: the first two arm buttons to side 2, the third to
/// side 1.
uint8_t SideByCarry(const FieldPlayer& player)
{
    return player.sideMarker == 1 ? 1 : 2;
}
uint8_t SideByCarryRight(const FieldPlayer& player)
{
    return player.sideMarker == 2 ? 2 : 1;
}

// Dereferences the record untested, so a caller must have had true from IsPlayerOfEntity for the
// same entity first.
FieldPlayer& PlayerOf(AssignEntity& entity)
{
    return *PlayerRecordAt(entity.side, entity.index);
}

bool IsPlayerOfEntity(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index) != nullptr;
}

void SetUserSteered(FieldPlayer& player)
{
    player.flags |= kPlayerUserSteered;
}

// Also switches the action timer off, which closes the swipe window in DefenderInput; SetAction
// leaves the timer as it is.
void AskAction(FieldPlayer& player, uint8_t action)
{
    PlayerPlayState& state = PlayStateOf(player);
    state.pendingAction = action;
    state.actionTimer = kActionTimerOff;
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    PlayStateOf(player).pendingAction = action;
}

/// The ball holder as a player; null when nobody holds the ball or the holder is no player.
FieldPlayer* HolderPlayer()
{
    return AsPlayer(CurrentBallHolder());
}

// Without a ball the answer is 0, which is neither the pass nor the punt state, so callers take
// their ordinary branch.
int32_t CurrentBallState()
{
    const BallRecord* ball = CurrentBall();
    return ball != nullptr ? BallGetState(ball, nullptr) : 0;
}

uint8_t CarrierInput(FieldPlayer& player, const UserControlInput& input);
uint8_t DefenderInput(FieldPlayer& player, const UserControlInput& input);

// The order of the tests matters: the phase first, then the catch animations that hold input back,
// then the team, and only for the offense the choice between carrying, receiving and passing.
uint8_t PlayerInput(AssignEntity& entity, FieldPlayer& player)
{
    const PlayPhase phase = CurrentPlayPhase();
    if (phase != PlayPhase::DuringPlay && phase != PlayPhase::PostPlay)
        return 0;
    UserControlInput input{};
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    const uint8_t head = player.script[0].Opcode();
    const bool noPassPlay =
        AssignFind(AssignKind::Player, player.script.data(), kPassPlayCommand, 0) == kAssignNotFound;
    if (pending == kAnimPitchCatch || pending == kAnimTossCatch) {
        // Two cases hold the player to his catch. With animation 37 pending, opcode 56 at the head
        // and no opcode 18 in the script, input is held; with animation 84 and the same head it is
        // not, as that animation needs play type 14 and opcode 3.
        const bool hold = (PlayTypeOffenseIs14() && head == kMoveOnBearingCommand) ||
                          (pending == kAnimTossCatch && head == kCatchTossCommand && noPassPlay);
        if (hold) {
            // The controls are still read here, but nothing acts on the result.
            ReadUserControlInput(player, input);
            return 0;
        }
    }
    ReadUserControlInput(player, input);
    if (player.team != ScrimOffenseSide())
        return DefenderInput(player, input);
    // Scrimmage flag 0 overrides a pass play command still in the script, so such a player is
    // handled as carrier or receiver and not as passer.
    if (noPassPlay || ScrimFlag(0)) {
        if (BallHeldBy(&player) != nullptr)
            return CarrierInput(player, input);
        return ReceiverInputCheck(player, input);
    }
    return PassInputCheck(entity);
}

// True only for the strut, which takes over the whole call. The other buttons merely leave
// requests and answer false, so the caller goes on to dives and moves.
bool HolderMoves(FieldPlayer& player, const UserControlInput& input)
{
    if (GoalLineStrut(player)) {
        UserSteering(player, input);
        return true;
    }
    // Set before the next test reads the flag, so both buttons pressed together ask for action one
    // even if the flag was clear before.
    if (input.Bit(97, 4))
        SetUserSteered(player);
    if (input.Bit(97, 5) && (player.flags & kPlayerUserSteered) != 0)
        AskAction(player, kActionOne);
    // Comes after action one and replaces it when both buttons are down.
    if (input.Bit(97, 3) && PlayStateOf(player).role != 0) {
        SetAction(player, kActionTwo);
        SetUserSteered(player);
    }
    return false;
}

/// The arm moves and arm switches of the ball holder's buttons, tried in turn until one starts; true when one did.
bool HolderArmMoves(FieldPlayer& player, const UserControlInput& input)
{
    const bool passPlayHead = player.script[0].Opcode() == kPassPlayCommand;
    const uint8_t carry = player.sideMarker;
    bool started = false;
    if (input.Bit(97, 6))
        started = AssignPushOpcode43(player, passPlayHead ? SideByCarry(player) : 0);
    // For a head other than the pass play, this button asks for side 2. With carrying side 1 it
    // pushes opcode 85 instead; with side 2 or 0 it pushes opcode 43 with side 2. The next button
    // mirrors this for side 1.
    if (!started && input.Bit(97, 7)) {
        if (passPlayHead)
            started = AssignPushOpcode43(player, SideByCarry(player));
        else if (carry == 1)
            started = AssignPushOpcode85(player);
        else
            started = AssignPushOpcode43(player, 2);
    }
    if (!started && input.Bit(98, 0)) {
        if (passPlayHead)
            started = AssignPushOpcode43(player, SideByCarryRight(player));
        else if (carry == 2)
            started = AssignPushOpcode85(player);
        else
            started = AssignPushOpcode43(player, 1);
    }
    if (started)
        SetUserSteered(player);
    return started;
}

// Also serves a player without the ball, since CheckCarrierInput calls it with no possession test;
// the holder flag then selects the buttons that apply.
uint8_t CarrierInput(FieldPlayer& player, const UserControlInput& input)
{
    const bool holder = HolderPlayer() == &player;
    if (holder) {
        if (HolderMoves(player, input))
            return 0;
    } else if (input.Bit(99, 3)) {
        AskAction(player, kActionOne);
    }
    // A dive that cannot start does not end the handler, so the remaining buttons still get their
    // turn.
    if (input.Bit(96, 0) && TryDive(player, 0)) {
        SetUserSteered(player);
        return 0;
    }
    if (SpecialMoveTriggers(player, input))
        return 0;
    if (holder && HolderArmMoves(player, input))
        return 0;
    // Unlike the dive and the arm moves, this push does not return, so steering still applies in
    // the same call.
    if (input.Bit(97, 1) && AssignPushOpcode35(player, 0, PickMoveSide(player)))
        SetUserSteered(player);
    if (!holder && input.Bit(96, 2)) {
        // The short circuit makes opcode 5 a fallback, pushed only when the dive at the carrier
        // did not start.
        if (TryDiveAtCarrier(player, kTackleVariant) || AssignPushOpcode5(player, kReactionCodeNone))
            SetUserSteered(player);
    }
    UserSteering(player, input);
    return 0;
}

/// The defender's tackle, lunge or catch-contest button; true when the handler is to end with 0.
bool DefenderContestButton(FieldPlayer& player, const UserControlInput& input)
{
    const int32_t state = CurrentBallState();
    if (!input.Bit(96, 3)) {
        // Letting go of the button rearms the latch. A start clears it, so a button kept down
        // gives one tackle, not one per call.
        SetPctlButtonLatch(1);
        return false;
    }
    if (state != kBallStatePass && state != kBallStatePunt) {
        FieldPlayer* holder = HolderPlayer();
        // The holder counts as tackleable through either of two pending animations or through
        // opcode 53 at the head of his script.
        const bool tackleable = holder != nullptr && (anim::AnimLayersPendingAnim(holder->layers) == kAnimHolderKneel ||
                                                      anim::AnimLayersPendingAnim(holder->layers) == kAnimHolderSet ||
                                                      holder->script[0].Opcode() == kHolderCommand);
        if (tackleable && PctlButtonLatch() == 1) {
            if (TryDiveAtCarrier(player, kTackleVariant) || AssignPushOpcode5(player, kReactionCodeNone)) {
                SetUserSteered(player);
                // Cleared only after a start, so a held button keeps trying until one succeeds.
                SetPctlButtonLatch(0);
            }
        } else if (!tackleable && player.position.y < ScrimBallSpot().y) {
            // Reached also when nobody holds the ball, provided the player's y is below that of
            // the ball spot; the latch plays no part.
            SetAction(player, kActionLunge);
        }
        // False even after a tackle has started, so DefenderInput carries on with its later
        // buttons and steering.
        return false;
    }
    if (AssignPushOpcode87(player, static_cast<uint8_t>(CatchContestLevel(player))) && PctlButtonLatch() == 1) {
        SetUserSteered(player);
        SetPctlButtonLatch(0);
        return true;
    }
    return false;
}

uint8_t DefenderInput(FieldPlayer& player, const UserControlInput& input)
{
    const uint8_t swipeBits = static_cast<uint8_t>(input.Byte(101) & kMaskBits123);
    PlayerPlayState& play = PlayStateOf(player);
    // With a swipe pressed while the timer runs, action one is skipped, because AskAction would
    // switch that timer off.
    if (input.Bit(99, 3) && (swipeBits == 0 || play.actionTimer == kActionTimerOff))
        AskAction(player, kActionOne);
    // The team is tested here because CheckDefenderInput lets in a player of either side.
    if (input.Bit(100, 5) && player.team == ScrimDefenseSide()) {
        play.pendingAction = kActionFive;
        SetUserSteered(player);
    }
    if (input.Bit(96, 0)) {
        BallRecord* ball = CurrentBall();
        bool started = false;
        // While the ball is in the pass state the button first tries for a catch; if no catch move
        // is found or the attempt fails, it falls back to a plain dive.
        if (ball != nullptr && BallGetState(ball, nullptr) == kBallStatePass) {
            const CatchMoveRef ref = FindCatchMove(player, *ball, 3, 3, 0.0f, nullptr, CatchHeight::High, nullptr);
            started = ref != kNoCatchMove && StartCatchAttempt(player, ref, BallIndexOf(ball));
        }
        if (!started)
            started = TryDive(player, 0);
        if (started) {
            SetUserSteered(player);
            return 0;
        }
    }
    if (DefenderContestButton(player, input))
        return 0;
    if (BlockShedInputTest(input, CurrentBall(), player))
        return 0;
    if (input.Bit(100, 4) && ShedCommandPush(player, kShedVariant)) {
        SetUserSteered(player);
        return 0;
    }
    if (input.Bit(99, 4)) {
        // Ends the handler at once, so this player gets no steering in the call that switches the
        // controller.
        ControllerSwitch(player.controller);
        return 0;
    }
    const bool engaged = PlayerEngagementState(player) == EngagementState::Engaged;
    // Arming comes before the swipe test, so an arming button and a swipe button pressed together
    // work in one call. An engaged player can do neither.
    if ((input.Bit(100, 6) || input.Bit(100, 7) || input.Bit(101, 0)) && !engaged)
        play.actionTimer = kActionTimerArmed;
    const FieldPlayer* holder = HolderPlayer();
    if (swipeBits != 0 && !engaged && play.actionTimer != kActionTimerOff && holder != nullptr) {
        // The first swipe button swipes at the arm that carries the ball; a holder with no carrying side yet
        // offers neither.
        if (input.Bit(101, 1)) {
            // Carrying side 1 gives action 44 and side 2 gives 43. With side 0 the pending action
            // stays as it was, even if the second swipe button is also down, since this branch is
            // taken first.
            if (holder->sideMarker == 1)
                play.pendingAction = kActionSwipeLeft;
            else if (holder->sideMarker == 2)
                play.pendingAction = kActionSwipeRight;
        } else if (input.Bit(101, 2))
            play.pendingAction = kActionSwipeLeft;
        else
            play.pendingAction = kActionSwipeRight;
    }
    UserSteering(player, input);
    return 0;
}

// Honors only the controller switch button; the rest of the input is read and ignored, with no
// steering.
uint8_t PollUserControlOf(FieldPlayer& player)
{
    UserControlInput input{};
    ReadUserControlInput(player, input);
    if (input.Bit(99, 4))
        ControllerSwitch(player.controller);
    return 0;
}

}  // namespace

uint8_t CheckPlayerInput(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    return PlayerInput(entity, PlayerOf(entity));
}

uint8_t CheckCarrierInput(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    FieldPlayer& player = PlayerOf(entity);
    UserControlInput input{};
    ReadUserControlInput(player, input);
    return CarrierInput(player, input);
}

uint8_t CheckDefenderInput(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    FieldPlayer& player = PlayerOf(entity);
    UserControlInput input{};
    ReadUserControlInput(player, input);
    return DefenderInput(player, input);
}

uint8_t PollUserControl(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    return PollUserControlOf(PlayerOf(entity));
}

// Limits the switch to the defending side, whereas PollUserControl takes a player of either team.
uint8_t CheckDefenderSwitch(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    FieldPlayer& player = PlayerOf(entity);
    if (player.team != ScrimDefenseSide())
        return 0;
    return PollUserControlOf(player);
}

// The ball holder is turned away before his controls are read.
uint8_t CheckInputUnlessHolder(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    FieldPlayer& player = PlayerOf(entity);
    if (HolderPlayer() == &player)
        return 0;
    return PollUserControlOf(player);
}

// While a reaction animation is set, only the controller switch remains, and that only for the
// defense.
uint8_t CheckCoverageInput(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    if (PlayStateOf(PlayerOf(entity)).reactionAnimation != 0)
        return CheckDefenderSwitch(entity);
    return CheckDefenderInput(entity);
}

// Differs from CheckCoverageInput in both branches: the reduced poll has no team test, and the
// full path runs through CheckPlayerInput with its phase and role choices.
uint8_t CheckRushInput(AssignEntity& entity)
{
    if (!IsPlayerOfEntity(entity))
        return 0;
    if (PlayStateOf(PlayerOf(entity)).reactionAnimation != 0)
        return PollUserControl(entity);
    return CheckPlayerInput(entity);
}

}  // namespace match
