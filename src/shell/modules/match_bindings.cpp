#include "shell/modules/match_bindings.h"

#include "anim/anim_setup.h"
#include "anim/frame_blocks.h"
#include "core/state/focus_list.h"
#include "core/state/tick_clock.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/contact/static_collision.h"
#include "match/camera/camera_block.h"
#include "match/control/controller_reads.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/kick_meter.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/motivation.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"
#include "match/world/people/feel.h"
#include "match/world/presnap/game_intf.h"
#include "office/people/actor_slots.h"
#include "render/scene/cameras.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/modules/data_files.h"
#include "shell/modules/world_bindings.h"

#include "pending/match.h"

#include <algorithm>
#include <string>

namespace shell {
namespace {

using M = ModuleId;

/// The tick clock hands out one step for every tick fed to it.
constexpr int32_t kTicksPerStep = 1;

void NoteUnregistered(std::string_view block)
{
    LogNote(Joined({"the state block ", block, " could not be registered (no open state group, or it is full)"}));
}

void StartTickClock()
{
    if (core::TickClockRegister(kTicksPerStep) == nullptr)
        NoteUnregistered("'timg'");
}

/// A camera holds the view as the renderer ties them: attached, taking the view's shape, or let go.
constexpr core::FocusHooks kFocusHooks = {
    .attach = [](render::ViewT& view, render::Camera& camera) { render::CameraAttachView(&view, &camera); },
    .detach = [](render::ViewT& view, render::Camera& camera) { render::CameraDetachView(&view, &camera); },
    .cameraOf = [](render::ViewT& view) { return render::CameraOfView(&view); },
};

void StartViewFocus()
{
    if (core::CreateFocusList(kFocusHooks) == nullptr)
        NoteUnregistered("'vptm'");
}

void StartGameClock()
{
    if (match::ClockInit(match::ClockModuleQuarterLength(), match::kModuleClockTick) == nullptr)
        NoteUnregistered("'clck'");
}

void StopGameClock()
{
    match::ClockStopTimer(match::ClockTimer::Elapsed);
}

/// The game day's weather, from the game row, the stadium and its city.
void StartEnvironment()
{
    if (!match::BuildGameWeather(0))
        LogNote("the game day's weather could not be kept ('envm') or written back to the game row");
    // The balls grip and bounce by the weather, whichever of the two modules started first.
    match::BallsApplyWeather();
}

void StartKickMeter()
{
    if (!match::KickMeterRegister())
        NoteUnregistered("'kmtr'");
}

void StartCoinToss()
{
    if (!match::CoinTossRegister())
        NoteUnregistered("'ctos'");
}

void StartControllerReads()
{
    if (match::AssJoyRegister(match::kReadSlots) == nullptr)
        NoteUnregistered("'assj'");
}

/// The play screens of the front end and the office read the match's playbook block, empty until plays are chosen.
void StartFrontEndPlaybooks()
{
    if (match::PlaybookBlockInit() == nullptr)
        NoteUnregistered("'plbk'");
    match::PlaybookBlockReset();
}

/// Which of its two kinds of work the celebrations' module took on at its start, so that its stop undoes that one
/// even when the group that runs has changed since.
enum class CelebrationWork : uint8_t { None, SharedSlots, Match };
CelebrationWork celebration = CelebrationWork::None;

/// The front end's figures celebrate in the shared animation slots; a match keeps celebrations of its own.
void StartCelebrations()
{
    if (IsMainFERunning()) {
        office::ActorSlotsInit(GetFile(M::AnimData));
        celebration = CelebrationWork::SharedSlots;
        return;
    }
    // A match's celebrations keep their sequence in 'celb' and start the actor slots with it.
    match::SetCelebrationHooks({.actorSlotsStart = [] { office::ActorSlotsInit(GetFile(M::AnimData)); },
                                .actorSlotsRelease = office::ActorSlotsShutdown});
    if (match::CelebrationRegister() == nullptr)
        NoteUnregistered("'celb'");
    celebration = CelebrationWork::Match;
}

void StopCelebrations()
{
    if (celebration == CelebrationWork::SharedSlots)
        office::ActorSlotsShutdown();
    else if (celebration == CelebrationWork::Match)
        match::CelebrationStop();
    celebration = CelebrationWork::None;
}

/// Whether the animation interface was set up for a match, which its stop undoes the same way.
enum class AnimationUse : uint8_t { None, OffField, Match };
AnimationUse animationUse = AnimationUse::None;

void NoteFailure(std::string_view what, core::ErrorCode code)
{
    if (code != core::ErrorCode::Ok)
        LogNote(Joined({what, " did not start (code ", std::to_string(static_cast<uint32_t>(code)), ")"}));
}

/// The animation system on the open "animdata.dat", with its callbacks, its frame lists and the people bank that
/// the office, the front end and the sidelines share. A match loads its own banks on top.
void StartAnimationInterface()
{
    const bool inMatch = IsInGameRunning();
    anim::AnimSetupConfig config;
    config.file = GetFile(M::AnimData);
    // Banks read through a key-frame cache get their frames there in the raw form that the poses read.
    config.decode = anim::KeyFrameCacheDecode;
    const core::ErrorCode started = anim::AnimSetupStart(config);
    NoteFailure("the animation system", started);
    if (started != core::ErrorCode::Ok)
        return;
    NoteFailure("the people animations", anim::AnimSetupLoadPeople());
    animationUse = inMatch ? AnimationUse::Match : AnimationUse::OffField;
    if (inMatch)
        pending::MatchModuleWork(ModuleName(M::Animintf), true);
}

void StopAnimationInterface()
{
    if (animationUse == AnimationUse::Match)
        pending::MatchModuleWork(ModuleName(M::Animintf), false);
    if (animationUse != AnimationUse::None)
        anim::AnimSetupStop();
    animationUse = AnimationUse::None;
}

void Nothing() {}

void StartBlocking()
{
    match::RegisterBlockState();
    if (match::GetBlockState() == nullptr)
        NoteUnregistered("'blck'");
}

void StartGameCameras()
{
    if (match::CameraBlockRegister(0) == nullptr)
        NoteUnregistered("'camg'");
}

void StartFatigue()
{
    match::FatigueRegister();
    if (match::GetFatigueState() == nullptr)
        NoteUnregistered("'fatg'");
}

/// The people's moods after each play come from the feel table of the animation data file.
void StartFeel()
{
    std::string fault;
    if (!match::FeelInit(GetFile(M::AnimData), fault))
        LogNote(Joined({"the feel table could not be read: ", fault}));
}

void StartGameSkill()
{
    match::GameSkillRegister();
    if (match::GetGameSkillState() == nullptr)
        NoteUnregistered("'gskl'");
}

void StartInjuries()
{
    if (match::InjuryRegister() == nullptr)
        NoteUnregistered("'injr'");
}

void StartMotivation()
{
    match::RegisterMotivationState();
    if (match::GetMotivationState() == nullptr)
        NoteUnregistered("'motg'");
}

void StartOwnerModeState()
{
    if (!franchise::OwnerModeStateInit())
        NoteUnregistered("'frst'");
}

void StartPenalties()
{
    if (match::PenaltyInit() == nullptr)
        NoteUnregistered("'penl'");
}

void StartPlayInfo()
{
    if (match::PlayInfoInit() == nullptr)
        NoteUnregistered("'pinf'");
}

void StartPursuit()
{
    match::PursuitRegister(match::kPursuitCount);
    if (match::PursuitBlock() == nullptr)
        NoteUnregistered("'purs'");
}

void StartScrimmageRules()
{
    if (!match::ScrimRulesModuleStart())
        NoteUnregistered("'scru' and 'clkr'");
}

void StartStaticCollisions()
{
    if (match::ScolRegister() == nullptr)
        NoteUnregistered("'scol'");
}

struct MatchModuleBody {
    ModuleId id;
    void (*start)();
    void (*stop)();
};

/// The passer's vision cone and the pass lead live from the start of live play's module to its stop.
void StartGamePlay()
{
    match::CreateVisionCone();
    match::CreatePassLead();
}

void StopGamePlay()
{
    match::DestroyPassLead();
    match::DestroyVisionCone();
}

// The blocks go with the state group when the game's state module stops, so most of these stops only forget.
constexpr MatchModuleBody kMatchBodies[] = {
    // The directory of the people's command tables is up while any scene with people runs.
    {M::Animintf, StartAnimationInterface, StopAnimationInterface},
    {M::Ass, [] { match::AssignTablesCreate(match::kAssignKindCount); }, match::AssignTablesDestroy},
    {M::Block, StartBlocking, Nothing},
    {M::CamGame, StartGameCameras, Nothing},
    {M::Fatigue, StartFatigue, Nothing},
    {M::Feel, StartFeel, match::FeelShutdown},
    {M::GameSkill, StartGameSkill, Nothing},
    {M::Injury, StartInjuries, Nothing},
    {M::Motivation, StartMotivation, Nothing},
    {M::OwnerModeIGState, StartOwnerModeState, franchise::OwnerModeStateShutdown},
    {M::Penalty, StartPenalties, match::PenaltyRelease},
    {M::PlayInfo, StartPlayInfo, match::PlayInfoRelease},
    {M::Pursuit, StartPursuit, match::PursuitUnregister},
    {M::ScrmRule, StartScrimmageRules, match::ScrimmageRelease},
    {M::Statcoll, StartStaticCollisions, Nothing},
    {M::Catch, match::RegisterCatchState, match::FreeCatchState},
    {M::AssJoyRead, StartControllerReads, match::AssJoyUnregister},
    {M::Celebration, StartCelebrations, StopCelebrations},
    {M::CoinToss, StartCoinToss, match::CoinTossUnregister},
    {M::Clock, StartGameClock, StopGameClock},
    // A match whose arena has no room for the pass mode plays with it off, as a computer's passer does.
    {M::GameIntf, [] { (void)match::GameIntfRegister(); }, match::GameIntfRelease},
    {M::Env, StartEnvironment, match::EnvShutdown},
    {M::FEPlbk, StartFrontEndPlaybooks, match::PlaybookBlockRelease},
    {M::KickMeter, StartKickMeter, Nothing},
    {M::GamePlay, StartGamePlay, StopGamePlay},
    {M::Optg, match::OptgTableBuild, match::OptgReadyClear},
    {M::Timg, StartTickClock, Nothing},
    {M::VptMgr, StartViewFocus, Nothing},
};

}  // namespace

bool RunMatchModuleWork(ModuleId id, ModulePhase phase)
{
    const auto* body = std::ranges::find(kMatchBodies, id, &MatchModuleBody::id);
    if (body == std::end(kMatchBodies))
        return RunWorldModuleWork(id, phase);
    (phase == ModulePhase::Start ? body->start : body->stop)();
    return true;
}

}  // namespace shell
