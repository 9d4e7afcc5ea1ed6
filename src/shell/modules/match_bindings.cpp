#include "shell/modules/match_bindings.h"

#include "anim/anim_setup.h"
#include "anim/frame_blocks.h"
#include "core/state/focus_list.h"
#include "core/state/tick_clock.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/contact/static_collision.h"
#include "match/camera/camera_block.h"
#include "match/control/controller_reads.h"
#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/kick_meter.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/motivation.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/game_class.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/setup/match_bringup.h"
#include "match/setup/match_teams.h"
#include "match/setup/stadium_statics.h"
#include "match/world/ball/ball.h"
#include "match/world/people/feel.h"
#include "match/world/presnap/game_intf.h"
#include "office/people/actor_slots.h"
#include "office/people/match_members.h"
#include "render/figures/skivor_looks.h"
#include "render/scene/cameras.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/flow/match_options.h"
#include "shell/input/pad_services.h"
#include "shell/input/pads.h"
#include "shell/modules/data_files.h"
#include "shell/modules/world_bindings.h"
#include "tdb/query.h"

#include "pending/match.h"
#include "pending/match_scene.h"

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

/// The environment's start in fair weather, which the scene asks for when its own environment takes over.
constexpr int32_t kSceneEnvironmentWeather = 1;

/// The game day's weather, from the game row, the stadium and its city, with the scene's weather effects on. When the
/// scene's environment takes the day over, the match starts in fair weather; an online match keeps the usual start and
/// switches the effects off again.
void StartEnvironment()
{
    pending::WeatherEffectsSwitch(true);
    int32_t forcedWeather = 0;
    if (pending::SceneEnvironmentTest()) {
        if (franchise::IsOnlineMatchMode())
            pending::WeatherEffectsSwitch(false);
        else
            forcedWeather = kSceneEnvironmentWeather;
    }
    if (!match::BuildGameWeather(forcedWeather))
        LogNote("the game day's weather could not be kept ('envm') or written back to the game row");
    // The balls grip and bounce by the weather, whichever of the two modules started first.
    match::BallsApplyWeather();
}

void StartKickMeter()
{
    if (!match::KickMeterRegister())
        NoteUnregistered("'kmtr'");
    if (!match::KickLaunchRegister())
        NoteUnregistered("'klch'");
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
    // A match's celebrations keep their sequence in 'celb' and start the actor slots with it; the match's scene
    // selection starts, steps and releases its scenes in those slots, in the arena of the replay's module.
    office::MatchScenesBind([] { return GetFile(M::AnimData); }, false);
    if (match::CelebrationRegister() == nullptr)
        NoteUnregistered("'celb'");
    else if (!office::MatchScenesFault().empty())
        LogNote(Joined({"the match plays no actor scenes: ", office::MatchScenesFault()}));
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
    // A match loads the banks of its players, officials and sideline crews, with their reach tables, over the
    // system that is up; the people's handlers of the match's populations read them.
    if (inMatch && !match::AnimintfStart())
        LogNote(Joined({"the match's animation banks could not be loaded: ", match::AnimBanksFault()}));
}

void StopAnimationInterface()
{
    if (animationUse == AnimationUse::Match) {
        // The system under the banks is the shell's, whose stop follows; nothing is wrong with this stop.
        match::SetAnimCleanStop(true);
        match::AnimintfStop();
    }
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

/// The injuries' block, then the screens' presentation of an injury.
void StartInjuries()
{
    if (match::InjuryRegister() == nullptr)
        NoteUnregistered("'injr'");
    pending::InjuryPresentationStart();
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

/// The match's option cache, then the shell's cache of the user's detail and mouse options, which a match reads
/// afresh; the two caches read separate tables, so the order between them is free.
void StartGameOptions()
{
    match::OptgTableBuild();
    UserOptLoadAll();
}

void StopGameOptions()
{
    match::OptgReadyClear();
    UserOptClearLoaded();
}

struct MatchModuleBody {
    ModuleId id;
    void (*start)();
    void (*stop)();
};

/// The line-up hands the pads their sampler and bindings back as it found them, and every pad is live again: a
/// pre-snap menu may have taken them over.
void RestorePadsAfterLineUp()
{
    PadsRestoreProps();
    // Pads that are not started have no property to set, and then no pad to enable.
    (void)PadSetProperty(kAllPads, PadProperty::Enabled, {.number = 1});
}

/// Live play's module: the match's phases, the side control slots, the play engine's per-play records and what it
/// keeps from play to play, started afresh; the passer's vision cone and the pass lead live until its stop.
void StartGamePlay()
{
    if (!match::GamePlayPhasesStart())
        NoteUnregistered("'gply', 'qend' or 'ovrt'");
    if (match::SideControlStart() == nullptr)
        NoteUnregistered("'chps'");
    match::RegisterPlayerPlayStates();
    if (!match::RegisterPlayEngineRecords())
        NoteUnregistered("of the play engine's reactions, pass zones or coverage matchups");
    if (!match::RegisterMatchMemories())
        NoteUnregistered("'scen' or 'msrv'");
    match::ResetMatchMemories();
    match::CreateVisionCone();
    match::CreatePassLead();
    match::SetPrePlayHooks({.padSnapshotTake = PadsSaveProps, .padSnapshotRestore = RestorePadsAfterLineUp});
}

void StopGamePlay()
{
    match::GamePlayPhasesStop();
    match::SetPrePlayHooks({});
    match::SideControlStop();
    match::DestroyPassLead();
    match::DestroyVisionCone();
}

std::string_view NameOf(ModuleId id)
{
    return ModuleName(id);
}

/// A population of the field: its characters are the scene's, its command table and block the match's.
template <ModuleId id, bool (*start)(), const char* tag>
void StartPopulation()
{
    pending::MatchSceneModuleWork(NameOf(id), true);
    if (!start())
        NoteUnregistered(tag);
}

template <ModuleId id>
void StopScene()
{
    pending::MatchSceneModuleWork(NameOf(id), false);
}

template <ModuleId id>
void StartScene()
{
    pending::MatchSceneModuleWork(NameOf(id), true);
}

constexpr char kBallBoysTag[] = "'bboy'";
constexpr char kChainGangTag[] = "'cgng'";
constexpr char kRefereesTag[] = "'refs'";

/// The listeners of the controllers' messages.
void StartJoyMessages()
{
    if (match::JoyMsgBlockRegister(match::kJoyMsgListeners) == nullptr)
        NoteUnregistered("'jmsg'");
}

/// The 22 players: their command table and the 'plyr' block, with the uniforms' dirt; their characters and the
/// player renderer on the view are the scene's.
void StartPlayers()
{
    pending::MatchSceneModuleWork(NameOf(M::Plyr), true);
    if (!match::StartFieldPlayers())
        NoteUnregistered("'plyr'");
    pending::UniformDirtRegister();
}

/// The players leave the scene, then the match lets go of their records.
void StopPlayers()
{
    pending::MatchSceneModuleWork(NameOf(M::Plyr), false);
    match::ForgetPlayers();
}

/// The officials' records go first, then their figures leave the scene.
void StopReferees()
{
    match::ForgetReferees();
    pending::MatchSceneModuleWork(NameOf(M::Ref), false);
}

/// The generic character models take the game day's weather word from the game-info row.
void StartGenericCharacters()
{
    using namespace tdb::literals;
    pending::MatchSceneModuleWork(NameOf(M::GenericCharacter), true);
    int32_t weather = 0;
    if (const tdb::DbResult read = franchise::DbExec("select GWTH into ? from GINF"_q, &weather);
        read != tdb::DbResult::Ok) {
        LogNote(Joined({"the game day's weather word could not be read: ", tdb::ToString(read)}));
        return;
    }
    pending::MatchSceneWeather(weather);
}

/// When the user's skivor runs a league team, each side's head skivor who is the user's is dressed for the game
/// day: cold-weather clothes at 45 degrees or below, else the practice or the match outfit.
void DressUserSkivors()
{
    using namespace tdb::literals;
    if (!franchise::FranHasUserSkivor() || !franchise::FranUserHasLeagueTeam())
        return;
    const match::GameWeather* weather = match::GameWeatherRecord();
    const int32_t temperature = weather != nullptr ? weather->temperature : 0;
    const render::SkivorStyle style = render::SkivorMatchStyle(temperature, pending::PracticeDrillActive());
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = match::TeamDbTeamId(match::SideToTeamIndex(side));
        int32_t skivor = 0;
        int32_t user = 0;
        if (franchise::DbExec("select CCID into ?, CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, &user,
                              team) != tdb::DbResult::Ok ||
            user == 0)
            continue;
        if (const tdb::DbResult dressed = render::SkivorCopyAppearanceDefaults(skivor, style);
            dressed != tdb::DbResult::Ok)
            LogNote(Joined({"the head skivor's match clothes could not be set: ", tdb::ToString(dressed)}));
    }
}

/// Each side's head skivor on his sideline, bound to his team's row; his figure is the scene's.
void StartSidelineSkivors()
{
    DressUserSkivors();
    if (!match::BuildMatchStaff())
        LogNote("the sideline skivors could not be placed on the staff roster");
    pending::MatchSceneModuleWork(NameOf(M::IGSkivor), true);
}

void StopSidelineSkivors()
{
    pending::MatchSceneModuleWork(NameOf(M::IGSkivor), false);
    match::ReleaseMatchStaff();
}

/// The match's playbooks: the block, the play selection over it, the option routes that a receiver's read chooses
/// from, and both sides' books from the game-info row; then the game plans that name each side's.
void StartMatchPlaybooks()
{
    if (!match::StartMatchPlaybookBlock())
        NoteUnregistered("'plbk'");
    if (!match::RegisterPlaySelection())
        NoteUnregistered("of the play selection");
    if (!match::LoadRouteOptions())
        LogNote("the option routes could not be loaded");
    if (!match::AttachPlaybooksOfGameInfo())
        LogNote("the sides' playbooks could not be loaded: " + match::PlaybookAttachFault());
    pending::GamePlanModuleWork(NameOf(M::PlBk), true);
}

void StopMatchPlaybooks()
{
    pending::GamePlanModuleWork(NameOf(M::PlBk), false);
    match::DetachMatchPlaybooks();
    match::ForgetPlaySelection();
    match::FreeRouteOptions();
    match::PlaybookBlockRelease();
}

/// The play tracking of the game plans, then the match's play history.
void StartPlayTracking()
{
    pending::GamePlanModuleWork(NameOf(M::PlayTrack), true);
    match::CreatePlayHistory().Reset();
}

void StopPlayTracking()
{
    match::PlayHistory::Destroy();
}

/// After every other match module: the first phase with both sides on the field, the home stadium unless a drill
/// runs, and the UI's match layer.
void StartLastMatchModule()
{
    match::MatchPhasesBegin();
    if (!pending::PracticeDrillActive())
        if (const franchise::DbResult stadium = match::StadiumStaticsSetup(); stadium != franchise::DbResult::Ok)
            LogNote(Joined({"the match's stadium could not be set up: ", tdb::ToString(stadium)}));
    pending::MatchHudModuleWork(NameOf(M::InGameLast), true);
}

template <void (*work)(std::string_view, bool), ModuleId id>
void StartPending()
{
    work(NameOf(id), true);
}

template <void (*work)(std::string_view, bool), ModuleId id>
void StopPending()
{
    work(NameOf(id), false);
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
    {M::Injury, StartInjuries, pending::InjuryPresentationStop},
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
    {M::Optg, StartGameOptions, StopGameOptions},
    {M::Timg, StartTickClock, Nothing},
    {M::VptMgr, StartViewFocus, Nothing},
    {M::Plyr, StartPlayers, StopPlayers},
    {M::Ref, StartPopulation<M::Ref, match::StartReferees, kRefereesTag>, StopReferees},
    {M::ChainGang, StartPopulation<M::ChainGang, match::StartChainGang, kChainGangTag>, StopScene<M::ChainGang>},
    {M::BBoy, StartPopulation<M::BBoy, match::StartBallBoys, kBallBoysTag>, StopScene<M::BBoy>},
    {M::IGSkivor, StartSidelineSkivors, StopSidelineSkivors},
    {M::GenericCharacter, StartGenericCharacters, StopScene<M::GenericCharacter>},
    {M::PlyrLite, StartScene<M::PlyrLite>, StopScene<M::PlyrLite>},
    {M::SidelineLocators, StartScene<M::SidelineLocators>, StopScene<M::SidelineLocators>},
    {M::CollisionFX, StartScene<M::CollisionFX>, StopScene<M::CollisionFX>},
    {M::PlBk, StartMatchPlaybooks, StopMatchPlaybooks},
    {M::SkivorGamePlan, StartPending<pending::GamePlanModuleWork, M::SkivorGamePlan>,
     StopPending<pending::GamePlanModuleWork, M::SkivorGamePlan>},
    {M::PlayTrack, StartPlayTracking, StopPlayTracking},
    {M::SkivorChal, match::ChallengeInit, match::SkivorChallengeClear},
    {M::InGameLast, StartLastMatchModule, Nothing},
    {M::JoyMsg, StartJoyMessages, Nothing},
    {M::PlyrCtrl, StartPending<pending::MatchControlModuleWork, M::PlyrCtrl>,
     StopPending<pending::MatchControlModuleWork, M::PlyrCtrl>},
    {M::PlyrMsg, StartPending<pending::MatchControlModuleWork, M::PlyrMsg>,
     StopPending<pending::MatchControlModuleWork, M::PlyrMsg>},
    {M::ScoreboardUI, StartPending<pending::MatchHudModuleWork, M::ScoreboardUI>,
     StopPending<pending::MatchHudModuleWork, M::ScoreboardUI>},
    {M::GameClass, match::GameClassModuleStart, match::GameClassModuleStop},
    {M::CamScript, StartPending<pending::MatchObjectModuleWork, M::CamScript>,
     StopPending<pending::MatchObjectModuleWork, M::CamScript>},
    {M::PlayArtMem, StartPending<pending::MatchObjectModuleWork, M::PlayArtMem>,
     StopPending<pending::MatchObjectModuleWork, M::PlayArtMem>},
    {M::Poll, StartPending<pending::MatchObjectModuleWork, M::Poll>,
     StopPending<pending::MatchObjectModuleWork, M::Poll>},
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
