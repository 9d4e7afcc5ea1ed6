#include "match/assign/presnap/snap.h"
#include "franchise/data/game_state.h"
#include "match/engine/coverage/reactions.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"

#include "core/random/random_streams.h"
#include "core/state/record_log.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/crew/scene_selection.h"
#include "match/camera/camera_block.h"
#include "match/camera/game_camera.h"
#include "match/engine/blocking/blocker_assignment.h"
#include "match/engine/coverage/coverage_assignment.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "match/world/presnap/strategies.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace match {
namespace {

constexpr int32_t kSoundSnap = 5;
constexpr int32_t kReplaySignalClear = 1;
constexpr int32_t kReplaySignalRecord = 2;
constexpr int32_t kReplaySignalStop = 3;
constexpr int32_t kReplayEventSnap = 1;
constexpr int32_t kReplayEventBlitz = 74;
constexpr int32_t kScrimFlagSafetyKick = 18;
constexpr uint8_t kOpPassPlay = 18;
constexpr uint8_t kOpRouteLeg = 19;
constexpr uint8_t kOpDeepZone = 40;
constexpr uint8_t kOpTeamToss = 25;
constexpr uint8_t kOpWait = 51;
constexpr uint8_t kOpTakeSnap = 56;
constexpr uint8_t kOpWaitOutPlay = 70;
constexpr uint8_t kOpHandOff = 99;
constexpr uint8_t kTossSpiral = 6;
constexpr uint8_t kKickWaitTicks = 96;
constexpr uint8_t kDrillKeepsSnap1 = 4;
constexpr uint8_t kDrillKeepsSnap2 = 7;
constexpr uint8_t kQuarterback = 0;
constexpr uint8_t kRoleBackOne = 1;
constexpr uint8_t kRoleBackTwo = 2;
constexpr float kReactionSpan = 32.0f;
constexpr float kFarAlongField = 2.0f;
constexpr float kNearAcrossField = 6.0f;
constexpr int32_t kReactionDraws = 15;
constexpr uint16_t kHuddleStance = 82;
constexpr uint32_t kEntityAfterHuddle = 0x40000;
constexpr int32_t kBallLoose = 5;
constexpr core::FourCc kShotgunSnapsStat{0x74737367};  // 'tssg'
/// How far a person near a sideline looks ahead for the sideline people, and within how wide a cone (an eighth of a
/// turn); nearer than a yard he runs into one; faster than this he is seen coming.
constexpr float kSidelineLook = 5.0f;
constexpr core::Angle kSidelineCone = 0x200000;
constexpr float kSidelineBumpDistance = 1.0f;
constexpr float kSidelineWatchSpeed = 0.01f;
/// The defenders' reaction to a back who stays in to pick up the blitz.
constexpr int32_t kBlitzPickupReaction = 11;

struct SnapState {
    /// The play's snap went back through the air to a quarterback standing off the line: a snap from the shotgun,
    /// which the offense's team statistics count.
    bool shotgun = false;
};
SnapState s;

AssignmentCommand Command(uint8_t op, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return {{op, b1, b2, b3}};
}

void Push(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), command, entity);
}

bool HoldsCommand(const FieldPlayer& player, uint8_t opcode)
{
    AssignmentCommand* script = const_cast<FieldPlayer&>(player).script.data();
    return AssignFind(AssignKind::Player, script, opcode, 0) != kAssignNotFound;
}

bool DrillActive()
{
    return pending::ActivePracticeDrillId() != 0;
}

/// Every active player of a side, in index order.
template <typename Visit>
void ForEachPlayer(int32_t side, Visit visit)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index))
            visit(*player);
}

/// The player in the line-up's quarterback slot: the quarterback, or in a punt formation, which has none, the punter,
/// who takes the long snap there. Without him the snapper would keep the ball and run it over the line.
FieldPlayer* Quarterback(int32_t offense)
{
    const int32_t index = SnapPartnerIndex(offense);
    return index >= 0 ? PlayerRecordAt(static_cast<uint8_t>(offense), static_cast<uint8_t>(index)) : nullptr;
}

/// Step 9: receivers on routes beside deep defenders are remembered for the play. The deep defender's coverage needs
/// no preparing beyond this: his zone command seeds its own scratch fields as it starts.
void NoteRouteMemory(int32_t offense, int32_t defense, float ballX)
{
    ForEachPlayer(defense, [&](FieldPlayer& defender) {
        if (!HoldsCommand(defender, kOpDeepZone))
            return;
        ForEachPlayer(offense, [&](FieldPlayer& receiver) {
            if (!HoldsCommand(receiver, kOpRouteLeg))
                return;
            if ((ballX - receiver.position.x) * (ballX - defender.position.x) >= 0.0f)
                RouteMemoryNote(receiver, defender);
        });
    });
}

void BlitzPickup(int32_t offense)
{
    FieldPlayer* back = PlayerFindByRole(static_cast<uint8_t>(offense), kRoleBackOne, 0);
    if (back == nullptr)
        back = PlayerFindByRole(static_cast<uint8_t>(offense), kRoleBackTwo, 0);
    if (back == nullptr)
        back = Quarterback(offense);
    if (back != nullptr)
        (void)TriggerReaction(kBlitzPickupReaction, back, nullptr);  // whether a defender reacted changes nothing here
}

bool PlayNamedBlitz()
{
    const PlayRecord* play = TeamPlayList(ScrimOffenseSide());
    if (play == nullptr)
        return false;
    const std::string_view name(play->name.data(), strnlen(play->name.data(), play->name.size()));
    return name == "Blit";
}

/// Each side's players take the assignments of the play it called, in place of their line-up.
void SideSnapStep(int32_t side)
{
    const FormationRecord* set = TeamPlaybook(side);
    const PlayRecord* play = TeamPlayList(side);
    if (set != nullptr && play != nullptr)
        HandOutPlayScripts(*set, *play, side);
}

}  // namespace

uint8_t SnapReactionDelay(int32_t awareness, int32_t acceleration, int32_t draw, bool defense)
{
    const float sideTerm = defense ? 0.1f : 0.025f;
    const float seconds = (1.0f - static_cast<float>(awareness) / 255.0f) * 0.075f +
                          (1.0f - static_cast<float>(acceleration) / 255.0f) * 0.175f +
                          static_cast<float>(draw) * 0.01f + sideTerm;
    return static_cast<uint8_t>(std::trunc(kReactionSpan * seconds));
}

void SnapStart()
{
    // 1. Who is where as the ball is snapped.
    const int32_t offense = ScrimOffenseSide();
    const int32_t defense = ScrimDefenseSide();
    const BallRecord* ball = CurrentBall();
    const core::Vec3T ballAt = ball != nullptr ? ball->position : core::Vec3T{};
    // 2. The play is live.
    IGStateClearEvents();
    // A side that snaps the ball with no drive of its own under way (after an interception, a fumble lost or a turn
    // over on downs) begins one here.
    DriveCheck();
    // The snap's situation, clocks and logs are kept for a review that may take the play back.
    ChallengeOnSnap();
    ChallengeSnapDraw();
    // The team totals that a play taken back restores are those of its snap.
    TeamTotalsSave();
    SoundEventPost(kSoundSnap);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    // The play's events open with the snap: the play's result is read from the snap on.
    SnapEventPost();
    OffsideAtSnapCheck();
    ScrimSetPassTarget(nullptr);
    ScrimSetTackler(nullptr);
    ResetPlayersForPlay();
    // Each player takes the sideline instructions that apply to him for this play; one given until he has played a
    // play is then used up.
    StrategyListsFill();
    StrategyExpireOnField();
    // The play history keeps no per-play data of its own: each call makes its newest entry, which the play's end
    // fills.
    TeamToHuddleReset();  // each side goes to its huddle once a play
    // 3. The per-play engine state.
    const PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::Scrimmage) {
        (void)BuildCoverageList();  // the list itself is what is read; its count is not
        // The receivers' reads and the preset man matchups are those of the play now snapped.
        ResetPassTargetsForPlay();
        // A failed read leaves no preset matchups and is kept for the match's report.
        (void)LoadPresetMatchups();  // its failure is kept for the match's report
        // The man matchups are read from the defenders' entries in the called play, which they hold from here on.
        AssignCoverageAtSnap();
    } else if (kind == PlayKind::SafetyFreeKick)
        ScrimSetFlag(kScrimFlagSafetyKick, true);
    // 4. Each side's snap step, the hot routes and audibles, the man in motion.
    for (int32_t side = 0; side < 2; ++side)
        SideSnapStep(side);
    // The computer converts its routes once its players hold the play's routes, against the defence as it stands.
    HotRoutesComputer();
    HotRoutesComputerApply();
    HotRoutesApply();
    AudiblesApply();
    MotionManSnapRoute(AsPlayer(EntityFromHandle(MotionManHandle())));
    // 5. The ball and the first commands.
    s.shotgun = false;
    const int32_t drill = pending::ActivePracticeDrillId();
    if (drill == 0 || drill == kDrillKeepsSnap1 || drill == kDrillKeepsSnap2)
        SnapHandOff();
    // The blocks are assigned from the scripts as the snap leaves them: the play's commands handed out and each
    // lineman's reaction wait in front of his block, which is what the assignment reads his block mode from.
    SnapBlockAssignment();
    // 6. The replay records the play from here.
    ReplayRecorder* recorder = CurrentReplayRecorder();
    if (GetSetupOption92() != 0)
        ReplayRecorder::Signal(recorder, kReplaySignalStop);
    ReplayRecorder::Signal(recorder, kReplaySignalClear);
    ReplayRecorder::Signal(recorder, kReplaySignalRecord);
    RecordReplayEvent(recorder, kReplayEventSnap, nullptr, &ballAt);
    // 7. The per-play resets.
    MotionManReset();
    if (CameraBlockExists())
        if (GameCamera* camera = GameCameraAt(GameCameraActiveIndex()))
            GameCameraSend(*camera, CameraMessage::Reset, nullptr);
    InjuryPlayStart();
    if (!DrillActive())
        ClockAtSnap();
    // The rules' per-play state is the scrimmage's, which the new play has already cleared.
    RamholdReset();
    // 8. The passer of the vision cone: the first offense player with the pass play, or player 0 on a play that
    // has none.
    FieldPlayer* passer = nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide && passer == nullptr; ++index) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(offense), index);
        if (player != nullptr && HoldsCommand(*player, kOpPassPlay))
            passer = player;
    }
    if (passer == nullptr)
        passer = PlayerRecordAt(static_cast<uint8_t>(offense), 0);
    ResetVisionCone(passer, PrimaryReceiverPlayer());
    // 9.-13. Route memory, the blitz pick-up, the team's statistic, the play history and the blitz's replay event.
    NoteRouteMemory(offense, defense, ballAt.x);
    // Every snap has the defence's play against it, called or taken from its default list, so the defence's playbook
    // always has its answer to the play here, and only the plan's run class decides.
    if (!PlanCacheRunClass() && PlayNamedBlitz())
        BlitzPickup(offense);
    if (s.shotgun && !DrillActive())
        TeamStatAddLogged(offense, kShotgunSnapsStat, 1);
    PlayHistorySnapStep();
    if (franchise::IsOnlineMatchMode())
        pending::OnlineReportPlayChoices();
    if (PlayNamedBlitz())
        if (FieldPlayer* last = PlayerRecordAt(static_cast<uint8_t>(defense), kPlayersPerSide - 1))
            RecordReplayEvent(recorder, kReplayEventBlitz, last, &last->position);
}

void SnapHandOff()
{
    const int32_t offense = ScrimOffenseSide();
    const int32_t defense = ScrimDefenseSide();
    // At a kick nobody gets the ball here; on a kick of kind 4 the defenders who wait keep waiting.
    if (ScrimDown() == 0) {
        if (CurrentPlayKind() == PlayKind::KickBehind)
            ForEachPlayer(defense, [](FieldPlayer& defender) {
                if (HoldsCommand(defender, kOpWait))
                    Push(defender, Command(kOpWait, kKickWaitTicks));
            });
        return;
    }
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    FieldPlayer* snapper =
        NearestTeamPlayer({ball->position.x, ball->position.y}, nullptr, static_cast<uint8_t>(offense));
    if (snapper == nullptr)
        return;
    BallGiveTo(*ball, *snapper);
    FieldPlayer* quarterback = Quarterback(offense);
    if (quarterback != nullptr && !(DrillActive() && quarterback == snapper)) {
        // These are the first commands of the play, run before the play's own: the snapper blocks and the
        // quarterback carries out his plan once the ball has reached him.
        if (snapper->position.y - quarterback->position.y < kHandOffDistance)
            Push(*snapper, Command(kOpHandOff, quarterback->index));
        else {
            Push(*snapper, Command(kOpTeamToss, quarterback->index, kTossSpiral));
            // The punter takes his long snap in the quarterback's place too; only a quarterback's is the shotgun's.
            s.shotgun = quarterback == PlayerFindByRole(static_cast<uint8_t>(offense), kQuarterback, 0);
        }
        Push(*quarterback, Command(kOpTakeSnap, static_cast<uint8_t>(SnapCodeChoose(*snapper))));
        // A second taker beside a quarterback-slot player who is no quarterback would be offense player 0 with
        // {56, 2, 1}, but no play of the playbooks is marked to call for one, so nobody takes the snap beside him.
    }
    // Everybody else who stands still reacts a moment late, save the offense's wide men.
    const float ballY = ball->position.y;
    const float ballX = ball->position.x;
    for (int32_t side = 0; side < 2; ++side)
        ForEachPlayer(side, [&](FieldPlayer& player) {
            if (&player == snapper || &player == quarterback || player.speed >= kStandingSpeed)
                return;
            const bool defense = side != offense;
            if (!defense && std::fabs(player.position.y - ballY) >= kFarAlongField &&
                std::fabs(player.position.x - ballX) <= kNearAcrossField)
                return;
            const int32_t draw = core::RandomInRange(core::RandomStream::Game, kReactionDraws);
            const uint8_t delay = SnapReactionDelay(player.RatingOf(Rating::Awareness),
                                                    player.RatingOf(Rating::Acceleration), draw, defense);
            Push(player, Command(kOpWait, delay, 1));
        });
}

void TeamToHuddleReset()
{
    if (PlayersShared* shared = PlayersSharedState())
        shared->huddled = {};
}

bool TeamSentToHuddle(int32_t side)
{
    const PlayersShared* shared = PlayersSharedState();
    return shared != nullptr && (side == 0 || side == 1) && shared->huddled[static_cast<size_t>(side)] != 0;
}

void TeamToHuddle(int32_t side)
{
    SceneFlagsSet(kSceneNoNewScenes);
    // The scenes of the play's end are over once the sides are placed: their people are taken to the huddle, and
    // their slots are given back first, so that the settling of the scene's people comes before the huddle stance.
    SceneHistoryRelease();
    ClearQueuedReactions();
    // The once-a-play mark of each side is kept with the players, whom the huddle moves.
    PlayersShared* shared = PlayersSharedState();
    if (side < 0 || side > 1 || shared == nullptr || shared->huddled[static_cast<size_t>(side)] != 0)
        return;
    shared->huddled[static_cast<size_t>(side)] = 1;
    ForEachPlayer(side, [](FieldPlayer& player) {
        // Not only the current ball: when the officials spotted a spare one, the man still holding the old ball
        // would take it into the huddle and the next play, and the official sent to carry it off would wait on him
        // for ever. He lets it go where he stands, for that official to pick up.
        if (BallRecord* ball = BallHeldBy(&player); ball != nullptr) {
            ball->velocity = {};
            ball->spin = {};
            ball->holder = kNoEntity;
            BallSetState(*ball, kBallLoose, 0);
        }
        AssignEntity entity = AssignEntityOf(player);
        AssignAbortAll(AssignKind::Player, player.script.data(), entity);
        core::Vec2T spot{};
        core::Angle heading = 0;
        HuddleSpot(spot, heading, player, false, false);
        player.position.x = spot.x;
        player.position.y = spot.y;
        player.previousPosition = player.position;
        player.heading = heading;
        player.speed = 0.0f;
        player.motion.velocity = {};
        player.request = {};
        player.posture = 1;
        PlayerLinksClear(player);
        // The huddle stance starts at a random point of its loop, so that the eleven do not move in step. The point is
        // a game draw: the pose it gives is read by the rules (the game camera frames the players by their bones), so
        // it must come out the same whatever the scene's stream has drawn.
        const float startPoint = core::RandomUnit(core::RandomStream::Game);
        // The stance becomes his one clip: it is started first, and every other layer is then stopped, so that it
        // plays at once at full weight rather than fading on beside the clip he had.
        (void)anim::AnimLayersPlayFrom(player.layers, player.trackList, player.Tracks(), kHuddleStance, 1.0f, &player,
                                       startPoint);  // a clip start always answers 0
        anim::AnimLayersStopAll(player.layers, player.trackList, player.Tracks(), &player);
        Push(player, Command(kOpWaitOutPlay));
        player.flags |= kEntityAfterHuddle;
    });
}

bool PlayOverForSidelines()
{
    // The scrimmage keeps the result last applied; the sideline rule reads a turnover play from its bit 9, the
    // snap seen.
    const PlayResult result = ScrimLastPlayResult();
    const bool turnover = (result.flags & kResultSnapSeen) != 0;
    const bool changedSides = ScrimOffenseSide() != ScrimSnapOffenseSide();
    const int32_t down = ScrimDown();
    if (CurrentPlayPhase() == PlayPhase::Break || down == kDownKickOff)
        return true;
    if (changedSides && turnover && result.resultType != static_cast<int8_t>(PlayResultType::Touchdown))
        return true;
    if (down == kDownTry && turnover && !PlayResultApplied())
        return true;
    return turnover && CurrentPlayKind() != PlayKind::Scrimmage;
}

void SidelineBump(FieldEntity& person)
{
    if (DrillActive())
        return;
    const PlayPhase phase = CurrentPlayPhase();
    const bool live = phase == PlayPhase::DuringPlay;
    if (!live && !(phase == PlayPhase::PostPlay && !PlayOverForSidelines()))
        return;
    if (std::fabs(person.position.x) <= kSidelineBumpX)
        return;
    // The nearest sideline person in front of him: the chain gang, the ball boys and the sideline staff, within an
    // eighth of a turn of where he is going and 5 yards.
    enum class Crew : uint8_t { ChainGang, BallBoy, Staff };
    struct Nearest {
        Crew crew = Crew::Staff;
        uint8_t index = 0;
        float distance = kSidelineLook;
        bool found = false;
    } nearest;
    const auto consider = [&](const FieldEntity& other, Crew crew, size_t index) {
        const float dx = other.position.x - person.position.x;
        const float dy = other.position.y - person.position.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance >= nearest.distance ||
            core::AngleDistance(person.movementDirection, core::AngleAtan2(dy, dx)) > kSidelineCone)
            return;
        nearest = {crew, static_cast<uint8_t>(index), distance, true};
    };
    for (uint8_t i = 0; i < ChainGangCount(); ++i)
        consider(ChainGangAt(i), Crew::ChainGang, i);
    for (uint8_t i = 0; i < BallBoyCount(); ++i)
        consider(BallBoyAt(i), Crew::BallBoy, i);
    if (const StaffSidelineBlock* staff = GetStaffSidelineBlock())
        for (size_t i = 0; i < std::min<size_t>(staff->count, staff->records.size()); ++i)
            consider(staff->records[i].entity, Crew::Staff, i);
    if (!nearest.found)
        return;
    // Within a yard he runs into him, and the chain gang and the ball boys dodge; farther off, while he runs, a
    // chain-gang member steps aside. The staff stand their ground either way.
    if (nearest.distance < kSidelineBumpDistance) {
        if (nearest.crew == Crew::ChainGang)
            ChainGangDodge(person, nearest.index);
        else if (nearest.crew == Crew::BallBoy)
            BallBoyDodge(person, nearest.index);
    } else if (person.speed > kSidelineWatchSpeed && nearest.crew == Crew::ChainGang) {
        ChainGangStepAside(person, nearest.index);
    }
}

}  // namespace match
