/*
 * Runs several player commands as small state machines: waiting to block, the reaction after a
 * play, lying injured, fielding a loose ball and the user's catch window. A start handler resets
 * the command's part of player.work and must run before the others; the update handler advances it
 * tick by tick and answers 1 when the command is over, while check handlers read the user's input
 * and interrupt handlers tell whether the command may be cut short. Parameters come from the bytes
 * of script[0], and a command often ends by replacing itself there with the next one. Injured
 * players also share one tick count.
 */
#include "match/assign/contact/loose_balls.h"

#include "anim/figure_skeleton.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/match_services.h"
#include "match/world/presnap/critical_moments.h"
#include "pending/match.h"
#include "pending/match_run.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagLinedUp = 0x10;
constexpr uint32_t kFlagReleaseBall = 1u << 12;
constexpr uint32_t kEntityInjuredOnField = 0x80000;
constexpr uint8_t kOpRunBlock = 33;
constexpr uint8_t kOpFieldKick = 23;
constexpr uint8_t kOpHoldBall = 49;
constexpr uint16_t kAnimIdle = 82;
constexpr uint16_t kAnimStand = 74;
constexpr uint16_t kAnimTurnInPlace = 115;
constexpr uint16_t kAnimLieDown = 97;
constexpr int32_t kBallPass = 4;
constexpr int32_t kBallDead = 5;
constexpr float kThirtyFirst = 0.032258064f;
constexpr core::Angle kTenDegrees = 466033;
constexpr core::Angle kThirtyDegrees = 1398101;
constexpr int32_t kInjurySceneGiveUp = 150;
// Stands in byte 2 of the injured command while the player has no actor slot.
constexpr uint8_t kNoSlot = 255;
constexpr int32_t kInjuryTypes = 12;

/// The trainers' scene of each injury type: the animation list of the actor request, and its second value.
struct InjuryActor {
    uint16_t animationList;
    uint16_t second;
};
// Rows are in injury type order and are indexed directly by the type, so type 4 asks for list 2
// with second value 0. The row count has to stay equal to kInjuryTypes, which guards the lookup.
constexpr std::array<InjuryActor, kInjuryTypes> kInjuryActors = {{
    {3, 1},
    {3, 1},
    {4, 0},
    {4, 0},
    {2, 0},
    {6, 0},
    {6, 0},
    {3, 1},
    {3, 1},
    {6, 0},
    {6, 0},
    {8, 0},
}};

PlayPhase Phase()
{
    return CurrentPlayPhase();
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

uint16_t PendingAnim(FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

void StartAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

uint8_t Action(const FieldPlayer& player)
{
    return ActionByte(player);
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    SetActionByte(player, action);
}

// Passes the same angle for both directions that RequestSteer takes.
void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, float speed)
{
    RequestSteer(player, mode, direction, direction, speed);
}

void Replace(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
}

/// A dead ball that the player still holds goes to the spotted state.
void ReleaseDeadBall(FieldPlayer& player)
{
    // The current ball's state decides, but the record that changes is the one in this player's
    // hands. If either is missing nothing happens.
    const BallRecord* current = CurrentBall();
    BallRecord* held = BallHeldBy(&player);
    if (current != nullptr && current->state == kBallDead && held != nullptr) {
        held->holder = kNoEntity;
        BallSetState(*held, kBallDead, 0);
    }
}

void IdleStance(FieldPlayer& player)
{
    player.links = {14, 0, 0, 0};
    StartAnim(player, kAnimIdle);
}

}  // namespace

// ---- Wait, then block (51).

uint8_t WaitThenBlockStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    const AssignmentCommand& command = player->script[0];
    const uint8_t b1 = command.bytes[1];
    // Byte 1 packs the delay: the top three bits count units of 60, the low five bits add 31sts of
    // another 60, rounded down. For 80 that is 2 * 60 plus 16 / 31 * 60 = 30, so 150 in all.
    const auto fraction = static_cast<int32_t>(static_cast<float>(b1 & 31) * kThirtyFirst * 60.0f);
    player->work.waitThenBlock.delay = static_cast<float>((b1 >> 5) * 60 + fraction);
    player->work.waitThenBlock.mode = command.bytes[2];
    player->work.waitThenBlock.started = 1;
    return 0;
}

// Chooses between three outcomes: a pass aimed at this player turns the command into opcode 23, a
// live carried ball with scrimmage flag 0 set turns it into a run block, and anything else keeps
// him waiting until the delay runs out.
uint8_t WaitThenBlockUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    WaitThenBlockState& state = player->work.waitThenBlock;
    // Tested before anything else, so an engagement in state 4 or a play kind variant other than 0
    // ends the wait without giving him a new command.
    if (player->engagement.state == 4 || CurrentPlayKindVariant() != 0)
        return 1;
    BallRecord* ball = CurrentBall();
    if (ball != nullptr && ball->state == kBallPass && ball->target == player->Handle()) {
        // Byte 2 is the catch style; the catch command picks its catch as it runs and reads none, so it is the plain 0.
        Replace(*player, {{kOpFieldKick, CurrentBallIndex(), 0, 0}});
        return 1;
    }
    FieldEntity* holder = CurrentBallHolder();
    const bool live = ball != nullptr && ball->state != kBallDead;
    if (!live || holder == nullptr || !ScrimFlag(0)) {
        // User steering ends the wait in this branch alone; once the block condition below is met,
        // a steered player is still given the run block.
        if (UserSteered(*player))
            return 1;
        state.delay -= MatchTimeStep();
        // A player standing still turns to face the holder by at most 10 degrees a call, so 90
        // degrees takes nine calls. Taking the smaller of the remaining angle and the step keeps
        // him from overshooting.
        if (live && holder != nullptr && player->speed < 0.1f) {
            const core::Angle toward =
                core::AngleAtan2(holder->position.y - player->position.y, holder->position.x - player->position.x);
            const core::Angle off = core::AngleDistance(toward, player->heading);
            const core::Angle turn = std::min(off, kTenDegrees);
            // The masked difference lies between 0 and a full turn; below half a turn, the shorter
            // way round is the increasing angle.
            const bool left = ((toward - player->heading) & core::kAngleMask) < core::kHalfTurn;
            player->heading = (player->heading + (left ? turn : -turn)) & core::kAngleMask;
        }
        // The test is strict, so a delay that lands exactly on 0 waits one more call.
        if (state.delay < 0.0f)
            return 1;
        // Mode 0 pins him in place with a zero speed request; other modes leave his movement to
        // whatever was requested before.
        if (state.mode == 0)
            Request(*player, 1, player->heading, 0.0f);
        return 0;
    }
    Replace(*player, {{kOpRunBlock, 0, 0, 0}});
    return 1;
}

// User input counts in mode 0 and after the pre-play phase. With a down set it is read like a
// carrier's; with down 0 it is polled directly, except for positions 19, 20 and 23.
uint8_t WaitThenBlockCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr || Phase() == PlayPhase::PrePlay || player->work.waitThenBlock.mode != 0)
        return 0;
    if (ScrimDown() != 0)
        return CheckCarrierInput(entity);
    const uint8_t role = player->playingPosition;
    if (role == 19 || role == 20 || role == 23)
        return 0;
    const uint8_t answer = PollUserControl(entity);
    // Cleared whatever the poll answered, because the update ends the wait for a player whose
    // steered flag is set.
    player->flags &= ~kEntityUserSteered;
    return answer;
}

// ---- The after-play reaction (62).

uint8_t AfterPlayReactionStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AfterPlayState& state = player->work.afterPlay;
    state = AfterPlayState{};
    state.track = 0xFFFF;
    const PlayPhase phase = Phase();
    if (phase != PlayPhase::PostPlay && phase != PlayPhase::PlayCall && phase != PlayPhase::GameEnd &&
        phase != PlayPhase::DrillBallPlacement) {
        IdleStance(*player);
        return 1;
    }
    state.stage = 0;
    state.choice = 0;
    // 6 is the hold-the-ball choice of the update, stored here so that a player who ends the play
    // with the ball makes it his first one.
    state.keepBall = BallHeldBy(player) != nullptr ? 6 : 0;
    // A player already standing or idling keeps his animation, and a winded one is not pulled out
    // of his.
    const uint16_t pending = PendingAnim(*player);
    if (pending != kAnimStand && pending != kAnimIdle && !PlayerIsWinded(*player))
        StartAnim(*player, kAnimStand);
    player->flags &= ~kFlagLinedUp;
    PlayerSettleAnimation(*player);
    (void)SceneQueueAdd(*player);  // his place in the queue is not wanted here
    return 0;
}

// Alternates between choosing and doing: the choose stage picks a pose class, the idle and walk
// stages run it, and both fall back to choosing when done.
uint8_t AfterPlayReactionUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AfterPlayState& state = player->work.afterPlay;
    (void)SceneQueueAdd(*player);  // his place in the queue is not wanted here
    // A scripted post-play sequence would hold the reaction too, but the engine keeps none: flag bit 17 of a player
    // is his reaction delay at the snap, not a sequence.
    if (PendingAnim(*player) == kAnimTurnInPlace)
        return 0;
    // Comes after the turn-in-place test, so a player in the middle of a turn is left to finish it
    // before a change of phase can end the reaction.
    const PlayPhase phase = Phase();
    if (phase != PlayPhase::PostPlay && phase != PlayPhase::PlayCall && phase != PlayPhase::GameEnd) {
        IdleStance(*player);
        return 1;
    }
    enum : uint8_t { kChoose = 0, kIdle = 1, kWalk = 2 };
    if (state.stage == kIdle) {
        state.timer -= static_cast<int32_t>(MatchTimeStep());
        // Both conditions must hold: the time is up and the animation has reached its end. The
        // pose is therefore not cut off in mid-motion, and clearing the flag keeps the next pose
        // from ending on an old mark.
        if (state.timer < 1 && (player->flags & kFlagAnimEnded) != 0) {
            player->flags &= ~kFlagAnimEnded;
            state.stage = kChoose;
            state.choice = 0;
        }
        return 0;
    }
    if (state.stage == kWalk) {
        // Choice 2 slows to a stop, while choice 1 slows to a low fraction and goes on from there.
        const float target = state.choice == 2 ? 0.0f : 0.14678898f;
        float fraction = player->speed * kSpeedFraction;
        // Tiny speeds count as 0, otherwise a player meant to stop could hover just above his
        // target and not leave this stage.
        if (fraction < 0.01f)
            fraction = 0.0f;
        const core::Angle off = core::AngleDistance(player->heading, player->movementDirection);
        // Above 0.8 and moving nearly the way he faces, he is asked for the target speed at once.
        // Below that he is eased down by 0.02 a call, so 0.50 asks for 0.48; at the target, or
        // when drifting 90 degrees or more off his facing, he chooses again.
        if (fraction >= 0.8f && off < kThirtyDegrees)
            Request(*player, 10, player->heading, target);
        else if (fraction > target && off < core::kQuarterTurn)
            Request(*player, 10, player->heading, fraction - 0.02f);
        else
            state.stage = kChoose;
        return 0;
    }
    // Choosing what to do next.
    state.choice = state.keepBall != 0 ? state.keepBall : IdlePoseClass(*player);
    // Used once: after the first choice the pose class decides.
    state.keepBall = 0;
    // The choices that do not set a stage leave it at choosing, so they are looked at afresh on
    // the next update.
    switch (state.choice) {
    case 7:
        PlayerWalkToSpot(*player, false);
        break;
    case 4:
        PlayerHuddle(*player);
        break;
    case 6: {
        bool becameHead = false;
        (void)PostPlayKeepBall(6, *player, becameHead);
        // The hold command now heads the script, so the reaction stops handling the player for
        // this tick.
        if (becameHead)
            return 0;
        break;
    }
    case 1:
    case 2:
        state.stage = kWalk;
        break;
    default:
        // The random draw on top of 30 keeps players who went idle together from all choosing
        // again in the same tick.
        state.timer = core::RandomInRange(core::RandomStream::Game, 30) + 30;
        IdleStance(*player);
        state.stage = kIdle;
        break;
    }
    return 0;
}

// Starts an animation for the reaction unless it is already pending, and looks up its track in
// both cases so that state.track matches it. The idle animation leaves the links as they are.
void PostPlayStartAnim(FieldPlayer& player, uint16_t animation, uint8_t s0, uint8_t s1, uint8_t s2)
{
    if (animation != kAnimIdle)
        player.links = {s0, s1, s2, 0xFF};
    AfterPlayState& state = player.work.afterPlay;
    if (PendingAnim(player) != animation) {
        StartAnim(player, animation);
        // A mark left by the previous animation would otherwise read as the end of this one.
        player.flags &= ~kFlagAnimEnded;
        RequestSteerMode(player, 0);
    }
    state.track = anim::AnimTrackFind(player.trackList, player.Tracks(), animation, 0);
}

// The return value tells whether the choice was handled here, which holds for 6 alone; becameHead
// tells separately whether the pushed hold command really took the head of the script.
bool PostPlayKeepBall(uint8_t choice, FieldPlayer& player, bool& becameHead)
{
    becameHead = false;
    if (choice != 6)
        return false;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kOpHoldBall, 0, 0, 0}}, entity);
    becameHead = player.script[0].Opcode() == kOpHoldBall;
    return true;
}

// ---- The injured player (72).

namespace {

// The stages run in this order, at most one step per update. Two shortcuts exist: a player already
// on the ground starts at kOnGround, and a command that already carries an actor slot starts at
// kScenePlays.
enum InjuredStage : uint8_t {
    kLieDown = 0,
    kOnGround = 1,
    kWaitPenalties = 2,
    kStartScene = 3,
    kSceneLoading = 4,
    kScenePlays = 5,
};

}  // namespace

uint8_t InjuredStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    InjuredState& state = player->work.injured;
    state = InjuredState{};
    // The count is shared, so a new injury also gives players who are already lying injured the
    // full waiting time again.
    if (PlayersShared* shared = PlayersSharedState())
        shared->injuryTicks = 0;
    std::optional<franchise::Injury> injury;
    // Nothing of the start depends on what the lookup finds.
    (void)franchise::InjInGameLookup(static_cast<franchise::PlayerId>(player->playerId), injury);
    state.code = player->script[0].bytes[1];
    const uint8_t slot = player->script[0].bytes[2];
    ReleaseDeadBall(*player);
    player->flags |= kEntityInjuredOnField;
    // Passing the pending action's own opcode clears it whatever it is, so no delayed command can
    // take over from the injury.
    PlayerClearPendingAction(*player, player->pendingAction.Opcode());
    // A slot in byte 2 means that the scene has been made already, so the stages that lead up to
    // it are skipped.
    if (slot != kNoSlot) {
        state.stage = kScenePlays;
        return 0;
    }
    const uint8_t action = Action(*player);
    // In these three actions he is first taken down by the lying animation, and the update then
    // waits for action 3. In any other he goes straight to the ground stage.
    if (action == 2 || action == 4 || action == 5) {
        player->links = {action, 3, 0xFF, 0xFF};
        StartAnim(*player, kAnimLieDown);
        player->flags &= ~kFlagAnimEnded;
        RequestSteerMode(*player, 0);
        SetAction(*player, 1);
        state.stage = kLieDown;
    } else {
        state.stage = kOnGround;
        StartAnimation165(*player, 3, 2);
    }
    return 0;
}

// Waits in turn for the fall, the end of the play, the penalties, room for actors and the scene's
// data, then steps the scene until it finishes. The command ends when the scene does or when the
// shared count runs out.
uint8_t InjuredUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    InjuredState& state = player->work.injured;
    AssignmentCommand& command = player->script[0];
    ReleaseDeadBall(*player);
    // The tick count that the injured players' commands share lives with the players; a player outside their block has
    // none to wait on, and gives the scene up as one that ran out.
    PlayersShared* shared = PlayersSharedState();
    // Every injured player's update raises the shared count. One player alone gives up on his
    // 151st update after the last reset, while two together use up the same 150 in about 75 ticks.
    if (shared == nullptr || ++shared->injuryTicks > kInjurySceneGiveUp) {
        ActorSlotRelease(command.bytes[2]);
        // The released slot is wiped from the command, so that a later start does not take it for
        // a running scene.
        command.bytes[2] = kNoSlot;
        state.timer = 1;
        return 1;
    }
    switch (state.stage) {
    case kLieDown:
        // The action was set to 1 on starting the fall; reaching 3 is what marks him as down.
        if (Action(*player) != 3)
            return 0;
        player->flags &= ~kFlagAnimEnded;
        RequestSteerMode(*player, 0);
        StartAnimation165(*player, 3, 2);
        state.stage = kOnGround;
        return 0;
    case kOnGround:
        if (Phase() == PlayPhase::DuringPlay)
            return 0;
        state.stage = kWaitPenalties;
        return 0;
    case kWaitPenalties:
        if (PenaltyCount() != 0)
            return 0;
        state.stage = kStartScene;
        return 0;
    case kStartScene: {
        // He tries again on each update until there is room, with the give-up count still running.
        if (!ActorPoolHasRoom())
            return 0;
        state.stage = kSceneLoading;
        // The scene table has a row per injury type: the kind (0-20) is mapped to its type (0-11) first.
        const int32_t type = InjuryTypeOfKind(state.code);
        uint8_t slot = kNoSlot;
        // A type outside the table skips the scene: the slot stays at none.
        if (type >= 0 && type < kInjuryTypes) {
            const InjuryActor& actor = kInjuryActors[static_cast<size_t>(type)];
            slot = ActorSlotStartInjury(*player, actor.animationList, actor.second);
        }
        command.bytes[2] = slot;
        // Without a scene the command may be interrupted from here on. Left alone, it passes
        // through the loading stage and ends on the update after that.
        if (slot == kNoSlot)
            state.timer = 1;
        return 0;
    }
    case kSceneLoading:
        if (command.bytes[2] != kNoSlot && !ActorSlotBankReady(command.bytes[2]))
            return 0;
        state.stage = kScenePlays;
        return 0;
    case kScenePlays:
    default:
        // Set from the first tick of the scene, so once it plays an interrupt is accepted.
        state.timer = 1;
        if (command.bytes[2] != kNoSlot && ActorSlotStep(command.bytes[2]))
            return 0;
        ActorSlotRelease(command.bytes[2]);
        command.bytes[2] = kNoSlot;
        return 1;
    }
}

// Answers 1, meaning the command may be cut short, once the update has set the timer; until then
// the injured player stays where he is.
uint8_t InjuredInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    return player == nullptr || player->work.injured.timer != 0 ? 1 : 0;
}

// ---- Fielding a loose ball (57).

namespace {

constexpr uint8_t kOpFieldBall = 57;
constexpr size_t kButtonsFirst = 96;
constexpr size_t kButtonsSecond = 97;
constexpr uint8_t kOpRun = 1;
constexpr uint8_t kOpPursue = 2;
constexpr uint16_t kAnimScoop = 48;
constexpr uint16_t kNoTrack = 0xFFFF;
constexpr uint8_t kNoRow = 255;
// The three values of firstFielder follow a pick-up: 255 from the start of the command, 1 while a
// planned scoop runs, and 2 once its animation has ended. Teammates read the 1 to tell that the
// ball is being taken.
constexpr uint8_t kUnknownFielder = 255;
constexpr uint8_t kFieldsFirst = 1;
constexpr uint8_t kFieldingFinished = 2;
constexpr int32_t kBallFreeKick = 8;
constexpr int32_t kSubStateKickLying = 6;
constexpr float kLowEnoughToScoop = 3.15f;
constexpr float kCatchHeight = 2.65f;
constexpr float kFootReachSquared = 0.16f;
constexpr float kHandsSnap = 0.1f;
constexpr uint8_t kFootPart = 4;
constexpr float kFieldCatchReach = 120.0f;
constexpr core::Angle kFortyFiveDegrees = 2097152;
constexpr uint8_t kHandDefault = 2;
constexpr uint8_t kHandQuick = 1;
// The same value as the quick hand: a pick-up that the user asks for is planned like one under
// pressure.
constexpr uint8_t kHandForced = 1;
constexpr uint8_t kHandReplan = 3;
constexpr uint8_t kHandFallOn = 4;
constexpr float kFallOnDistance = 0.85f;

/// Where the fielder heads: a low ball's path along the ground ahead of it, a high one's point of coming down
/// through catching height.
core::Vec2T FieldingTarget(const FieldPlayer& player, const BallRecord& ball)
{
    core::Vec2T point{ball.position.x, ball.position.y};
    // A low ball is led by four time units for each unit of distance. From 5 away with the ball
    // rolling at 0.1, the time is 20 and the target lies 2 ahead of the ball. The ground point
    // serves just to measure the distance.
    if (ball.position.z <= kLowEnoughToScoop) {
        core::Vec2T ground{};
        if (BallPointAtHeight(ball, 0.0f, nullptr, ground))
            point = ground;
        const float distance = core::Vec2Distance({player.position.x, player.position.y}, point);
        const float time = 4.0f * distance;
        return {ball.position.x + ball.velocity.x * time, ball.position.y + ball.velocity.y * time};
    }
    core::Vec2T down{};
    // If no such point is found, he heads for the spot below the ball's present position.
    if (BallPointAtHeight(ball, kCatchHeight, nullptr, down))
        point = down;
    return point;
}

/// Starts the scoop that the plan chose, and keeps its track as the running fielding action.
void StartPlannedScoop(FieldPlayer& player, FieldBallState& state)
{
    // The scoop's animation plays the row that the plan was fitted to.
    state.tableIndex = state.plan.variant;
    const uint16_t track = StartScoop(player, state.plan, state.plan.hand, state.plan.variant, 0xFF);
    // A scoop that fails to start gives back its table row and leaves the track empty, so the next
    // replanning is free to try again.
    if (track == kNoTrack) {
        state.tableIndex = kNoRow;
        return;
    }
    state.track = track;
    state.firstFielder = kFieldsFirst;
}

/// The hands follow the ball while the scoop reaches for it, and the player with them; at the contact time a ball
/// at his feet touches them.
void ScoopFollowsBall(FieldPlayer& player, FieldBallState& state, BallRecord& ball, int32_t subState)
{
    PickupPlan& plan = state.plan;
    // The countdown splits the scoop in two: before contact the hands and body are steered to the
    // ball, and from contact on the hands are tested for a touch.
    plan.time -= static_cast<float>(kStepTicks);
    if (plan.time <= 0.0f) {
        if (subState == static_cast<int32_t>(BallDeadSub::Dead))
            return;
        for (const int32_t bone : {anim::kBoneLeftTuck, anim::kBoneRightTuck}) {
            core::Vec3T at{};
            EntityBonePosition(player, bone, at, nullptr);
            const float dx = ball.position.x - at.x;
            const float dy = ball.position.y - at.y;
            const float dz = ball.position.z - at.z;
            // Compares squares, so 0.16 stands for a reach of 0.4. The return after the first hand
            // in reach keeps one tick from touching the ball twice.
            if (dx * dx + dy * dy + dz * dz < kFootReachSquared) {
                (void)BallTouch(ball, player, kFootPart);
                return;
            }
        }
        return;
    }
    Vec3 ahead{};
    // Looks at least 4 time units ahead, even when contact is closer than that.
    BallAheadPosition(ahead, ball, std::max(plan.time, 4.0f));
    const Vec3 offset{ahead.x - plan.target[0], ahead.y - plan.target[1], ahead.z - plan.target[2]};
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // A target that is far off moves by 0.1 a call, so the hands glide instead of jumping. At
    // distance 0.5 with time 10 the factors are 0.2 and 0.02: the target shifts by 0.1 and the
    // speed by 0.01, which makes up that 0.1 over the 10 units left.
    if (distance > kHandsSnap) {
        const float toVelocity = kHandsSnap / (std::max(plan.time, 2.0f) * distance);
        const float toHands = kHandsSnap / distance;
        plan.velocity = {plan.velocity[0] + offset.x * toVelocity, plan.velocity[1] + offset.y * toVelocity,
                         plan.velocity[2] + offset.z * toVelocity};
        plan.target = {plan.target[0] + offset.x * toHands, plan.target[1] + offset.y * toHands,
                       plan.target[2] + offset.z * toHands};
    } else {
        // Close enough to take the whole offset at once, spread over the time left. The time is
        // above 0 here because the contact branch has already returned.
        const float toVelocity = 1.0f / plan.time;
        plan.velocity = {plan.velocity[0] + offset.x * toVelocity, plan.velocity[1] + offset.y * toVelocity,
                         plan.velocity[2] + offset.z * toVelocity};
        plan.target = {ahead.x, ahead.y, ahead.z};
    }
    // The body moves with the hands across the ground; the height part of the velocity is not
    // applied to it.
    player.position.x += plan.velocity[0];
    player.position.y += plan.velocity[1];
}

/// One tick of a running scoop; 1 when the fielding is over.
uint8_t FieldingActionTick(FieldPlayer& player, FieldBallState& state, BallRecord& ball, int32_t ballState,
                           int32_t subState)
{
    if (PendingAnim(player) != kAnimScoop)
        return 1;
    if (ballState == kBallDead)
        ScoopFollowsBall(player, state, ball, subState);
    // A finished scoop clears its track and the replan countdown but not the command, so if the
    // ball is still loose the next update can plan again at once.
    if (Action(player) == 1 && (player.flags & kFlagAnimEnded) != 0) {
        player.flags &= ~kFlagAnimEnded;
        state.track = kNoTrack;
        state.counter = 0;
        state.firstFielder = kFieldingFinished;
    }
    // Any action besides 1 and 8 breaks the scoop off. The track is emptied first, so that the
    // test after replanning sees a new scoop and not the old one. Without a new one he is queued
    // to get up.
    if (Action(player) != 1 && Action(player) != 8) {
        state.track = kNoTrack;
        bool started = false;
        if (ballState == kBallDead && PlanBallPickup(false, state.plan, player, ball, kHandReplan)) {
            StartPlannedScoop(player, state);
            started = state.track != kNoTrack;
        }
        if (!started)
            QueueGetUp(player, 0);
    }
    // The flag is used up even when he holds nothing, so it cannot release a ball that he picks up
    // later.
    if (ballState == kBallDead && (player.flags & kFlagReleaseBall) != 0) {
        player.flags &= ~kFlagReleaseBall;
        if (BallRecord* held = BallHeldBy(&player))
            BallReleaseToState(*held, kBallDead, 0);
    }
    return 0;
}

/// Somebody holds the ball, or it is dead: the holder runs with it, his teammates block and the others pursue.
void FieldingOverByHolder(FieldPlayer& player, const BallRecord& ball, uint8_t ballIndex)
{
    const FieldEntity* holder = EntityFromHandle(ball.holder);
    // Nobody is redirected for a ball other than the current one, for one without a holder, or
    // outside live play while the offense side flag is set.
    if (ballIndex != CurrentBallIndex() || holder == nullptr ||
        (Phase() != PlayPhase::DuringPlay && ScrimOffenseSideFlag()))
        return;
    if (holder == &player) {
        // Replacing the command is what ends the fielding for him; the holder's change to running
        // is also recorded for the replay.
        Replace(player, {{kOpRun, 0, 0, 0}});
        (void)RecordPlayerReplayEvent(player);
    } else if (const FieldPlayer* mate = AsPlayer(holder); mate != nullptr && mate->team == player.team) {
        Replace(player, {{kOpRunBlock, 0, 0, 0}});
    } else {
        // Reached by opponents of the holder, and also when the holder is not a player at all.
        Replace(player, {{kOpPursue, 0, 0, 0}});
    }
}

bool MovingToward(const FieldPlayer& opponent, const core::Vec2T& point)
{
    // Measured against the direction of movement, not the facing, so a man backing toward the ball
    // counts as closing in.
    const core::Angle toward =
        core::AngleAtan2(point.y - opponent.position.y, point.x - opponent.position.x) & core::kAngleMask;
    return core::AngleDistance(toward, opponent.movementDirection) <= kFortyFiveDegrees;
}

/// Another player of the side already fields the ball first.
bool TeammateFieldsFirst(const FieldPlayer& player)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        // The opcode is tested before firstFielder is read, since the fielding state means
        // something only under that command.
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate != nullptr && mate != &player && mate->script[0].Opcode() == kOpFieldBall &&
            mate->work.fieldBall.firstFielder == kFieldsFirst)
            return true;
    }
    return false;
}

/// The kind of pick-up to plan: the usual scoop, a quick one-handed one when an opponent closes in, or falling on
/// the ball when the defence should secure it rather than run with it.
uint8_t PickupHand(const FieldPlayer& player, const BallRecord& ball, int32_t subState, core::Vec2T target)
{
    const bool defender = static_cast<int32_t>(player.team) != ScrimOffenseSide();
    const float toTarget = core::Vec2Distance({player.position.x, player.position.y}, target);
    float distance = 0;
    const FieldPlayer* opponent = NearestPlayerOfSide(player, player.team == 0 ? 1 : 0, 0, kPlayersPerSide, distance);
    // With no opponent to fear, falling on the ball is left to a defender more than 0.85 from a
    // lying kick; everyone else scoops.
    if (opponent == nullptr)
        return defender && subState == kSubStateKickLying && toTarget > kFallOnDistance ? kHandFallOn : kHandDefault;
    const bool moving = opponent->speed > 0.0f;
    const core::Vec2T ballAt{ball.position.x, ball.position.y};
    if (subState == kSubStateKickLying) {
        if (!defender || toTarget <= kFallOnDistance)
            return kHandDefault;
        // An opponent closer than 5 and running at the ball makes the defender scoop rather than
        // fall on it, provided the target's y is no more than 47.
        const bool contested = distance < 5.0f && target.y <= 47.0f && moving && MovingToward(*opponent, ballAt);
        return contested ? kHandDefault : kHandFallOn;
    }
    // For other loose balls an opponent who stands still, or is 8 or more away, puts no pressure
    // on the pick-up.
    if (!moving || distance >= 8.0f)
        return kHandDefault;
    // Applies to the offense alone: with the nearest opponent heading elsewhere and the target
    // beyond the ball spot, there is time for the usual scoop.
    if (!MovingToward(*opponent, ballAt) && !defender && target.y > ScrimBallSpot().y)
        return kHandDefault;
    if (UserSteered(player))
        return kHandDefault;
    // The quick pick-up is for one man at a time: when a teammate's scoop is already running, this
    // player plans the usual one.
    return TeammateFieldsFirst(player) ? kHandDefault : kHandQuick;
}

/// Re-plans the approach and the scoop when the countdown runs out.
void FieldingReplan(FieldPlayer& player, FieldBallState& state, const BallRecord& ball, int32_t subState,
                    core::Vec2T target)
{
    state.counter -= kStepTicks;
    if (state.counter > 0)
        return;
    // Awareness sets how often he thinks again: 255 gives 0 and a new plan on every call, while
    // 135 gives a countdown of 10.
    state.counter = (255 - player.RatingOf(Rating::Awareness)) / 12;
    const uint8_t hand = PickupHand(player, ball, subState, target);
    // The plan is kept in the state because the update goes on steering by its direction and speed
    // between two replans.
    PickupApproach(state.plan, target, player);
    if (PlanBallPickup(false, state.plan, player, ball, hand))
        StartPlannedScoop(player, state);
}

}  // namespace

uint8_t FieldBallStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    FieldBallState& state = player->work.fieldBall;
    // Everything is reset to its "none" value: no track, no table row, no variant, fielder
    // unknown. The ball index is taken as it comes and checked by the update.
    state = FieldBallState{};
    state.track = kNoTrack;
    state.ballIndex = player->script[0].bytes[1];
    state.firstFielder = kUnknownFielder;
    state.tableIndex = kNoRow;
    state.plan.variant = 255;
    if (player->kind == EntityKind::Player) {
        SetPlayerBlockMode(*player, BlockMode::None);
        // Who lets go depends on the side: an offensive player drops his own contact, while for a
        // defender it is the opponent engaged with him who is made to release.
        if (player->team == ScrimOffenseSide())
            ReleaseContact(*player);
        else if (FieldPlayer* partner = AsPlayer(EntityFromHandle(player->engagement.opponent)))
            ReleaseContact(*partner);
    }
    return 0;
}

// Tests in a fixed order: a running scoop comes first, then giving up, then a ball that is no
// longer loose, then a catch, and last the replanned approach. Each step relies on the earlier
// ones having ruled themselves out.
uint8_t FieldBallUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (pending::PracticeDrillActive() && Phase() == PlayPhase::DrillBallPlacement)
        return 0;
    (void)QueueAfterPlayReaction(*player, 1);
    FieldBallState& state = player->work.fieldBall;
    if (state.ballIndex >= kBallCount)
        return 1;
    BallRecord& ball = BallAt(state.ballIndex);
    int32_t subState = 0;
    const int32_t ballState = BallGetState(&ball, &subState);
    const core::Vec2T target = FieldingTarget(*player, ball);
    // While a track runs, the rest is skipped, including the give-up mark, so a scoop is played
    // out before the command can end.
    if (state.track != kNoTrack)
        return FieldingActionTick(*player, state, ball, ballState, subState);
    if (ScoopAllowedAgainstBlock(ball, *player))
        return 0;
    if (state.giveUp != 0) {
        // Asks for the speed and direction he already has, so he runs on smoothly into whatever
        // comes next.
        Request(*player, 1, player->movementDirection, player->speed * kSpeedFraction);
        return 1;
    }
    // Passed, dead and free-kicked balls are still there to be fielded; any other state ends the
    // command, and its holder decides what each player does now.
    if (ballState != kBallPass && ballState != kBallDead && ballState != kBallFreeKick) {
        FieldingOverByHolder(*player, ball, state.ballIndex);
        Request(*player, 1, player->movementDirection, player->speed * kSpeedFraction);
        return 1;
    }
    // A catch is looked for unless the ball is dead in both state and sub-state; that ball can
    // only be picked up.
    if (subState != static_cast<int32_t>(BallDeadSub::Dead) || ballState != kBallDead) {
        const CatchMoveRef catchMove =
            FindCatchMove(*player, ball, 0, 2, kFieldCatchReach, nullptr, CatchContestLevel(*player), nullptr);
        if (catchMove != kNoCatchMove && StartCatchAttempt(*player, catchMove, state.ballIndex))
            return 0;
    }
    FieldingReplan(*player, state, ball, subState, target);
    const uint16_t pending = PendingAnim(*player);
    const bool freeStep = pending == kAnimStand || pending == 220 || pending == 207 || pending == 0;
    // The track is tested again because the replanning may just have started a scoop. A steered
    // player in one of the free animations gets no request, which leaves his movement to the user.
    if (state.track == kNoTrack && (!UserSteered(*player) || !freeStep))
        Request(*player, 1, state.plan.direction, state.plan.speed);
    return 0;
}

// With no scoop running the command may end at once. During one the answer is 0, and giveUp makes
// the update end the command when the scoop is over.
uint8_t FieldBallInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    FieldBallState& state = player->work.fieldBall;
    if (state.track == kNoTrack)
        return 1;
    state.giveUp = 1;
    return 0;
}

// A pick-up that can be both planned and started wins; if either fails, the player tries a dive
// instead, and the dive's own result is ignored.
void TryFieldOrDive(FieldPlayer& player)
{
    FieldBallState& state = player.work.fieldBall;
    const uint8_t index = player.script[0].Opcode() == kOpFieldBall ? state.ballIndex : CurrentBallIndex();
    if (index < kBallCount && PlanBallPickup(true, state.plan, player, BallAt(index), kHandForced)) {
        state.tableIndex = state.plan.variant;
        const uint16_t track = StartScoop(player, state.plan, state.plan.hand, state.plan.variant, 0xFF);
        if (track != kNoTrack) {
            state.track = track;
            return;
        }
        state.tableIndex = kNoRow;
    }
    (void)TryDive(player, 0);
}

uint8_t FieldBallCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    // During a scoop, or with the ball in hand, the button below must not start a second pick-up,
    // so a narrower input check is used.
    if (player->work.fieldBall.track != kNoTrack || BallHeldBy(player) != nullptr)
        return CheckInputUnlessHolder(entity);
    UserControlInput input;
    ReadUserControlInput(*player, input);
    if (!input.Bit(kButtonsFirst, 0))
        return CheckPlayerInput(entity);
    TryFieldOrDive(*player);
    return 0;
}

// ---- The user's catch window (87).

bool TryCatchOrStagger(uint8_t catchType, FieldPlayer& player, bool fallback)
{
    const BallRecord* ball = CurrentBall();
    if (ball != nullptr) {
        const CatchMoveRef move =
            FindCatchMove(player, *ball, 0, 3, kFieldCatchReach, nullptr, CatchHeight::Middle, nullptr);
        // Only a catch of the very type that the user asked for is started; another possible move
        // is passed over.
        if (move != kNoCatchMove && AnimTypeOf(move) == catchType)
            return StartCatchAttempt(player, move, CurrentBallIndex());
    }
    // False means nothing was done and the window may stay open. With the fallback, command 5 is
    // pushed instead, with 1 for types 1 to 3 and 0 for the rest, and the answer is true.
    if (!fallback)
        return false;
    (void)AssignPushOpcode5(player, catchType >= 1 && catchType <= 3 ? 1 : 0);
    return true;
}

uint8_t CatchWindowStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->work.catchWindow = CatchWindowState{};
    player->work.catchWindow.type = player->script[0].bytes[1];
    return 0;
}

uint8_t CatchWindowUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    // The window closes as soon as the user no longer steers the player.
    if (player == nullptr || !UserSteered(*player))
        return 1;
    player->work.catchWindow.timer += static_cast<float>(MatchTimeStep());
    return 0;
}

uint8_t CatchWindowCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    UserControlInput input;
    ReadUserControlInput(*player, input);
    pending::NoteUserInput(*player, input);
    const CatchWindowState& state = player->work.catchWindow;
    const bool diveCatch = state.type >= 1 && state.type <= 3;
    // Types 1 to 3 are tied to one button and the other types to another.
    const bool pressed = diveCatch ? input.Bit(kButtonsFirst, 3) : input.Bit(kButtonsSecond, 5);
    // While the button is down and the timer is at most 7.0, a missing catch just keeps the window
    // open. Letting go or running over forces the fallback: at 3.0 with the button down and no
    // match the answer is 0, at 8.0 it is 1.
    return TryCatchOrStagger(state.type, *player, !pressed || state.timer > 7.0f) ? 1 : 0;
}

}  // namespace match
