// The players' stages of the match frame, and the animation handler tables of players and officials.
#include "core/math/angle.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/contact/broken_tackles.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/presnap/snap.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/figure_pose.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/variant_pickers.h"
#include "match/setup/game_options.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <algorithm>

namespace match {
namespace {

constexpr uint16_t kTurnInPlaceAnim = 166;
constexpr int16_t kPendingStep = 2;
/// The carrier moves whose handlers steer their own tracks: the leap and the spin's move.
constexpr uint16_t kAnimLeapId = 24;
constexpr uint16_t kAnimPressTurnId = 171;
constexpr uint16_t kAnimCarrierMoveId = 154;
constexpr uint16_t kAnimKickId = 39;
constexpr uint16_t kAnimThrowId = 69;

struct HandlerTables {
    anim::AnimHandlerSet players;
    anim::AnimHandlerSet officials;
};
HandlerTables tables;

AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntityOf(player);
}

/// The queued command waits out its countdown, then becomes the whole script; it is forgotten once it heads it.
void RunPendingAction(FieldPlayer& player)
{
    if (player.pendingAction.Empty())
        return;
    player.pendingTimer = static_cast<int16_t>(std::max(0, player.pendingTimer - kPendingStep));
    if (player.pendingTimer == 0 && pending::PlayerCanTakePendingAction(player)) {
        pending::PlayerPrepareForPendingAction(player);
        AssignEntity entity = EntityOf(player);
        AssignReplace(AssignKind::Player, player.Script(), player.pendingAction, entity);
    }
    if (player.script[0].Opcode() == player.pendingAction.Opcode())
        player.pendingAction = {};
}

template <typename Step>
void ForEachPlayer(Step step)
{
    PlayersBlock* block = Players();
    if (block == nullptr)
        return;
    for (FieldPlayer& player : block->records)
        step(player);
}

}  // namespace

void PlayersThinkStage()
{
    const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay && !IsBallNotLive();
    const int32_t defense = ScrimDefenseSide();
    // The passer's reads of his receivers are fresh when the step handlers ask for them.
    UpdateReceiverReads();
    ForEachPlayer([&](FieldPlayer& player) {
        // The last counted push fades each frame, so that a later, weaker contact counts again once it has gone.
        PushRecordDecay(player);
        // A defender near the ball carrier tries his tackle before his own command runs.
        if (live && player.team == defense)
            DefenderTackleTry(player);
        // Every frame starts with the look at rest, so a look lasts only while a rule keeps asking for it; the
        // applied turns stay where they were for the rules of this frame to read.
        EntityLookInit(player);
        AssignEntity entity = EntityOf(player);
        AssignTick(AssignKind::Player, player.Script(), entity, false);
        RunPendingAction(player);
    });
    // The ball carrier who has run into somebody may be tackled by him, or break away.
    if (FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
        carrier != nullptr && live && ContactRecordOf(*carrier).touched != 0)
        CarrierContactTry(*carrier);
    InteractionFrameUpdate();
    if (VisionConeIsEnabled(ScrimOffenseSide()) != 0)
        VisionConeFrame();
}

void PlayersMotionStage()
{
    ForwardProgressTick();
    // Before the snap no defender stands in the neutral zone, unless the game's options let him.
    constexpr int32_t kNeutralZoneOption = 64;
    const bool prePlay = CurrentPlayPhase() == PlayPhase::PrePlay && OptgGet(kNeutralZoneOption) == 0;
    const float holdLine = ScrimBallSpot().y + kPrePlayDefenderGap;
    const int32_t defense = ScrimDefenseSide();
    ForEachPlayer([&](FieldPlayer& player) {
        MotionTickPlayer(player);
        if (prePlay && player.team == defense && player.position.y < holdLine)
            player.position.y = holdLine;
        SidelineBump(player);  // a player near a sideline may run into its people
    });
    // Every player tires a little each frame of a live play, unless his animation step has already settled it.
    ForEachPlayer([](FieldPlayer& player) {
        if (player.contact.result[1] == 0)
            AddPlayerFatigue(player, FatigueEvent::Tick);
    });
    ForEachPlayer([](FieldPlayer& player) { EntityUpdateMatrices(player); });
}

void PlayersIkStage()
{
    ForEachPlayer([](FieldPlayer& player) {
        EntityIkUpdate(player);
        EntityPushToFigure(player);
    });
}

void PlayersLocomotionStage()
{
    ForEachPlayer([](FieldPlayer& player) { LocomotionStep(player); });
}

void PlayerApplyRootMotion(FieldPlayer& player)
{
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    if (pending == anim::kNoPending)
        return;
    const RootMotion motion = EntityTakeRootMotion(player, pending);
    if (motion.yaw)
        player.heading = (player.heading + *motion.yaw) & core::kAngleMask;
    if (motion.shift) {
        player.position.x += motion.shift->x;
        player.position.y += motion.shift->y;
    }
    if (motion.yaw || motion.shift)
        EntityUpdateMatrices(player);
}

void PlayersAnimationStage(float frameStep)
{
    ForEachPlayer([frameStep](FieldPlayer& player) {
        const pending::SceneFigure* figure = pending::FigureAt(player.figure);
        if (figure != nullptr && (figure->flags & pending::kFigureAnimated) == 0)
            return;
        // The layers choose and fade; the tracks play their scripts, whose events the rules read.
        anim::AnimLayersAdvance(player.layers, player.trackList, player.tracks, &player, frameStep);
        anim::AnimTracksAdvance(player.trackList, player.tracks, frameStep, &player);
        anim::AnimLayersAdvance(player.secondLayers, player.secondTrackList, player.secondTracks, &player, frameStep);
        anim::AnimTracksAdvance(player.secondTrackList, player.secondTracks, frameStep, &player);
        for (AuxiliaryChannel& channel : player.auxiliary) {
            anim::AnimLayersAdvance(channel.layers, channel.trackList, channel.tracks, &player, frameStep);
            anim::AnimTracksAdvance(channel.trackList, channel.tracks, frameStep, &player);
        }
        PlayerApplyRootMotion(player);
        LeanBlend(player);
        player.trackList.heading = player.heading;
        EntityPushToFigure(player);
        pending::FigureExpressionUpdate(player);
    });
}

void PlayersPlacementStage()
{
    ForEachPlayer([](FieldPlayer& player) {
        if (pending::SceneFigure* figure = pending::FigureAt(player.figure)) {
            figure->position = player.position;
            figure->heading = player.heading;
        }
    });
}

void PlayersCollisionStage()
{
    PlayersBlock* block = Players();
    if (block == nullptr)
        return;
    const CldWorld world = block->collision.View();
    CldWorldRefresh(world);
    CldWorldCollide(world, world);
}

void PlayersMirror()
{
    if (PlayersBlock* block = Players())
        CldWorldMirror(block->collision.View());
    ForEachPlayer([](FieldPlayer& player) {
        MotionMirror(player);
        AssignEntity entity = EntityOf(player);
        (void)AssignDispatch(AssignKind::Player, player.Script(), AssignHandlerKind::Event, 1, entity);
        EntityUpdateMatrices(player);
    });
}

void FillAnimHandlerTable(anim::AnimHandlerSet& table, size_t count)
{
    table.handlers.assign(count, DefaultAnimHandler);
}

void InstallPlayerAnimHandlers()
{
    FillAnimHandlerTable(tables.players, kPlayerAnimHandlers);
    PlayerAnimCallbacksInstall(tables.players);
    PlayerLayerCallbacksInstall(tables.players);
    PlayerLookCallbacksInstall(tables.players);
    tables.players.handlers[kAnimLeapId] = LeapAnimHandler;
    tables.players.handlers[kAnimCarrierMoveId] = CarrierMoveAnimHandler;
    tables.players.handlers[kAnimKickId] = Anim39Handler;
    tables.players.handlers[kAnimPressTurnId] = PressTurnAnimHandler;
    tables.players.handlers[kAnimThrowId] = ThrowAnimCallback;
    tables.players.handlers[kCatchBank] = CatchAnimationCallback;
    tables.players.handlers[kCatchBankMode21] = CatchAnimationCallback;
    // The turn in place of the players' command code picks its variant by the side of the turn.
    tables.players.handlers[kTurnInPlaceAnim] = TurnAnimHandler;
    anim::AnimHandlersSet(kPlayerAnimSet, &tables.players);
}

void InstallOfficialAnimHandlers()
{
    FillAnimHandlerTable(tables.officials, kOfficialAnimHandlers);
    PeopleAnimCallbacksInstall(tables.officials);
    PeopleLayerCallbacksInstall(tables.officials);
    anim::AnimHandlersSet(kOfficialAnimSet, &tables.officials);
}

const anim::AnimHandlerSet& PlayerAnimHandlers()
{
    return tables.players;
}

const anim::AnimHandlerSet& OfficialAnimHandlers()
{
    return tables.officials;
}

}  // namespace match
