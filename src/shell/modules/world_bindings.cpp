#include "shell/modules/world_bindings.h"

#include "core/memory/diagnostics.h"
#include "core/resource/resource_loading.h"
#include "core/state/record_log.h"
#include "franchise/data/game_state.h"
#include "match/engine/environment.h"
#include "match/flow/state/game_messages.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/crowd.h"
#include "match/setup/custom_ai.h"
#include "match/setup/match_teams.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/goal_posts.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/critical_moments.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/strategies.h"
#include "match/world/presnap/substitutions.h"
#include "office/people/actor_slots.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/input/pads.h"
#include "ui/widgets/match/strategy_popup.h"

#include "pending/match_replay.h"

#include <algorithm>
#include <string>

namespace shell {
namespace {

using M = ModuleId;

/// The record logs of a match: its in-play event list and room for the logs of the rules.
constexpr size_t kMatchRecordLogs = 8;
/// The last pad, which a new replay recorder switches off outside an online match.
constexpr int32_t kRecorderPad = kPadCount - 1;
/// The value the collision layer starts with.
constexpr int32_t kCollisionStart = 100;

struct WorldWork {
    bool recordLogs = false;
    bool replayStarted = false;
};
WorldWork work;

void Unregistered(std::string_view what)
{
    LogNote(Joined({what, " could not be registered (no open state group, or it is full)"}));
}

void StartBalls()
{
    if (!match::BallArrayRegister(match::kBallCount)) {
        Unregistered("the state block 'ball'");
        return;
    }
    match::BallModuleStart();
    if (match::HasGameWeather())
        match::BallsApplyWeather();
}

void StartCollisions()
{
    match::CldReset(kCollisionStart);
    match::CldKindsRegister();
    match::GoalPostsRegister();
}

void StartBigHits()
{
    if (!match::RamholdInit())
        Unregistered("the state block 'rmhd'");
}

void StartHotRoutes()
{
    if (!match::HotRtModuleStart())
        Unregistered("the state blocks 'hrdf' and 'hrte'");
}

void StartCriticalMoments()
{
    if (!match::CritInit())
        Unregistered("the state block 'crit'");
}

/// The front end's attract playback has no recorder of its own.
void StartReplay()
{
    if (IsMainFERunning())
        return;
    if (!match::ReplayModuleStart())
        LogNote("the replay recorder could not be made");
    else if (!franchise::IsOnlineMatchMode())
        PadSetProperty(kRecorderPad, PadProperty::Enabled, {.number = 0});
    office::ActorPoolInit();
    work.replayStarted = true;
}

/// The frame channels of the replay's objects; the front end's attract playback has none.
void StartReplayFrames()
{
    if (IsMainFERunning())
        return;
    match::BallsRegisterReplayChannel();
    match::PropReplayRegister();
    pending::ReplayFramesStart();
}

/// The frame recording stops once no load is on its way; the front end's attract playback started none.
void StopReplayFrames()
{
    if (IsMainFERunning())
        return;
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    pending::ReplayFramesStop();
}

void StopReplay()
{
    if (!work.replayStarted)
        return;
    // Loads into the actor pool may still be on their way, and the pool is freed with the recorder.
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    match::ReplayModuleStop();
    office::ActorPoolFreeAll();
    work.replayStarted = false;
}

void StartTeams()
{
    if (match::TeamDbLoad() != franchise::DbResult::Ok)
        LogNote("the teams of the match could not be read from the game's information");
}

void StartProps()
{
    if (!match::PropBlockCreate()) {
        Unregistered("the state block 'prop'");
        return;
    }
    match::PropStart();
}

void StartStrategies()
{
    if (match::StrategyModuleInit() != franchise::DbResult::Ok)
        LogNote("the kept strategy instructions could not be read from STGY");
    // A change carried out for this machine's side shows in the strategy popup at once.
    match::SetStrategyDisplayRefresh(ui::StrategyPopupRefresh);
}

void StopStrategies()
{
    match::SetStrategyDisplayRefresh(nullptr);
    if (match::StrategyTableClear() != franchise::DbResult::Ok)
        LogNote("the strategy instructions could not be kept in STGY");
}

void StartManInMotion()
{
    if (!match::MotionManRegister())
        Unregistered("the state block 'mmot'");
}

/// The crowd's animation record is made inside a pushed allocation group of every heap, so that the heaps' reports
/// keep it apart from the match's other blocks.
void StartCrowdAnimation()
{
    core::MemPushGroup(core::MemHeapId::All);
    match::CrowdAnimStart();
    core::MemPopGroup(core::MemHeapId::All);
}

void StartCustomAi()
{
    (void)match::CustomAiStart();  // it has no failing path: the sliders are copied into a buffer of its own
}

void Nothing() {}

struct WorldModuleBody {
    ModuleId id;
    void (*start)();
    void (*stop)();
};

constexpr WorldModuleBody kWorldBodies[] = {
    {M::Att, match::CrowdLevelRandom, match::CrowdLevelClear},
    {M::Ball, StartBalls, match::BallModuleStop},
    {M::Cld, StartCollisions, match::CldKindsUnregister},
    {M::CompRoutes, match::RouteMemoryReset, match::RouteMemoryReset},
    {M::CriticalMoments, StartCriticalMoments, Nothing},
    {M::CrowdAnim, StartCrowdAnimation, match::CrowdAnimStop},
    {M::CustomAI, StartCustomAi, match::CustomAiStop},
    {M::HotRt, StartHotRoutes, match::HotRtModuleStop},
    {M::MiM, StartManInMotion, Nothing},
    {M::PlayerStrategy, StartStrategies, StopStrategies},
    {M::Prop, StartProps, match::PropStop},
    {M::Ramhold, StartBigHits, Nothing},
    {M::Replay, StartReplay, StopReplay},
    {M::ReplayFrame, StartReplayFrames, StopReplayFrames},
    {M::SideAvoid, match::SideAvoidReset, Nothing},
    {M::Sub, match::SubstitutionsInit, match::SubstitutionsShutdown},
    {M::TeamDb, StartTeams, match::TeamDbClear},
};

}  // namespace

bool RunWorldModuleWork(ModuleId id, ModulePhase phase)
{
    const auto* body = std::ranges::find(kWorldBodies, id, &WorldModuleBody::id);
    if (body == std::end(kWorldBodies))
        return false;
    (phase == ModulePhase::Start ? body->start : body->stop)();
    return true;
}

void StartMatchEventList()
{
    if (!IsInGameRunning())
        return;
    work.recordLogs = core::RecordLogInit(kMatchRecordLogs);
    if (!work.recordLogs || !match::IGStateCreateList())
        LogNote("the in-play event list could not be made");
}

void StopMatchEventList()
{
    match::IGStateFreeList();
    if (work.recordLogs)
        core::RecordLogShutdown();
    work.recordLogs = false;
}

}  // namespace shell
