/*
 * Turns the fixed table of modules, with their names, owners and dependencies, into one graph of
 * module objects that the rest of the shell reaches by id or by name. The graph is built at the
 * first request and lives until the program ends. When the module core starts or stops one of
 * these objects, the object counts the call, looks up its owner in the table and passes its id and
 * the phase to that subsystem. The table's position, the module's id and the object's place in the
 * graph are one and the same number, and each lookup here relies on that.
 */
#include "shell/modules/module_catalogue.h"

#include "franchise/data/game_state.h"
#include "match/flow/records/match_records.h"
#include "match/flow/state/game_messages.h"
#include "match/setup/stadium_statics.h"
#include "match/setup/voice_commands.h"
#include "pending/match.h"
#include "pending/online.h"
#include "pending/render.h"
#include "saves/save_client.h"
#include "shell/app/program.h"
#include "shell/flow/match_hooks.h"
#include "shell/modules/audio_bindings.h"
#include "shell/modules/audio_work.h"
#include "shell/modules/match_bindings.h"
#include "shell/modules/module_work.h"
#include "shell/modules/office_bindings.h"
#include "shell/modules/office_skivors.h"
#include "shell/modules/render_bindings.h"
#include "ui/input/pause_state.h"
#include "ui/movie/movie_objects.h"
#include "ui/saves/save_load_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace shell {
namespace {

using M = ModuleId;

/// The subsystem whose operations a module's start and stop call.
enum class Owner : uint8_t { Shell, Render, Audio, Match, Ui, Online, Office };

// GamePlay has the longest list and fills this exactly, with 24 entries. A longer list needs a
// larger number here, or the table no longer compiles.
constexpr size_t kMostDependencies = 24;

// A fixed array with a count instead of a vector, so that the whole module table can be a
// compile-time constant.
struct Dependencies {
    // Slots past the count hold id 0, which is a real module (the first row, ARes), so a reader
    // must stop at the count and not look for an empty mark.
    std::array<ModuleId, kMostDependencies> ids{};
    uint8_t count = 0;
};

// Packs a row's ids from the front and notes how many there are: Deps(M::Resource,
// M::SkivorGamePlan) gives those two ids, 22 slots of zero and a count of 2. Deps() gives a count
// of 0, a module that waits for nothing.
template <typename... Ids>
constexpr Dependencies Deps(Ids... ids)
{
    // Fails the build at the list that is too long, so the count also fits its eight bits with
    // room to spare.
    static_assert(sizeof...(ids) <= kMostDependencies);
    // The inner braces fill the array and leave its remaining slots zero; the cast is needed
    // because narrowing the size inside braces would not compile for a value of type size_t in
    // general.
    return {{ids...}, static_cast<uint8_t>(sizeof...(ids))};
}

// A row does not carry its id: the row's position is the id. A module added to ModuleId must
// therefore get its row at the same place.
struct ModuleRow {
    // The name used in notes and matched by FindModule. It may differ from the enumerator:
    // M::ObjList3D is listed as "3DObjList".
    std::string_view name;
    // Picks the branch of RunOwnerWork. It names who does the work, not what the module is about:
    // Sound belongs to the shell, while FESnd belongs to the audio.
    Owner owner;
    Dependencies dependencies;  ///< in the order they start
};

// One row for each module, in the order of ModuleId.
constexpr ModuleRow kModules[] = {
    {"ARes", Owner::Render, Deps(M::Resource, M::SkivorGamePlan)},
    {"Cam", Owner::Render, Deps(M::Memory, M::Obj, M::Mat, M::Math, M::Vec)},
    {"Char", Owner::Render, Deps(M::System)},
    {"Context", Owner::Shell, Deps(M::Event, M::Remap)},
    {"Curve", Owner::Render, Deps()},
    {"DS", Owner::Shell, Deps(M::Memory)},
    {"Db", Owner::Shell, Deps(M::Memory, M::System)},
    {"DbGame", Owner::Shell, Deps(M::Memory, M::System, M::Resource, M::Db, M::TD3D)},
    {"DbgPrint", Owner::Shell, Deps()},
    {"Event", Owner::Shell, Deps(M::Periph)},
    {"FEQuickLoad", Owner::Shell, Deps(M::Resource)},
    {"FileCache", Owner::Shell, Deps(M::Memory, M::System)},
    {"FileIO", Owner::Shell, Deps(M::Memory, M::System, M::DS)},
    {"Font", Owner::Render, Deps(M::Memory, M::System, M::DS, M::Resource)},
    {"Glib", Owner::Shell, Deps(M::Memory, M::System, M::Math)},
    {"InputRules", Owner::Shell, Deps(M::System)},
    {"LLMetric", Owner::Render, Deps(M::Obj)},
    {"LLSysOpt", Owner::Shell, Deps(M::Memory, M::System, M::TD3D)},
    {"Mat", Owner::Shell, Deps()},
    {"Math", Owner::Shell, Deps()},
    {"MemCard", Owner::Shell, Deps()},
    {"Memory", Owner::Shell, Deps()},
    {"Obj", Owner::Render, Deps(M::Memory, M::DS, M::System)},
    {"Periph", Owner::Shell, Deps(M::Memory, M::System, M::DS)},
    {"Pic", Owner::Shell, Deps()},
    {"Pixc", Owner::Render, Deps(M::Memory, M::System)},
    {"Prof", Owner::Shell, Deps()},
    {"Remap", Owner::Shell, Deps(M::Event)},
    {"Render", Owner::Render, Deps(M::Memory, M::System, M::TD3D)},
    {"Resource", Owner::Shell, Deps(M::Memory, M::System, M::FileIO)},
    {"SkivorGamePlan", Owner::Match, Deps(M::Memory, M::DbGame)},
    {"Sort", Owner::Shell, Deps(M::System)},
    {"Sound", Owner::Shell, Deps(M::Memory, M::System, M::Resource, M::DS)},
    {"System", Owner::Shell, Deps(M::Memory, M::DS)},
    {"SystemPreload", Owner::Shell, Deps(M::System, M::Resource)},
    {"TD3D", Owner::Shell, Deps(M::Memory, M::System)},
    {"Task", Owner::Shell, Deps(M::Memory, M::System, M::DS)},
    {"Tex", Owner::Render, Deps(M::Memory, M::System, M::DS, M::Glib)},
    {"TextBuf", Owner::Shell, Deps(M::DS, M::Memory, M::System)},
    {"VRAM", Owner::Render, Deps(M::Glib)},
    {"Vec", Owner::Shell, Deps()},
    {"Vek", Owner::Shell, Deps(M::Memory, M::System, M::Vec, M::Math)},
    {"VorPa", Owner::Shell, Deps(M::Memory, M::System)},
    {"Vpt", Owner::Render, Deps(M::Memory, M::System, M::DS, M::Mat)},
    {"Vtb", Owner::Render, Deps(M::Memory, M::System)},
    {"Debug", Owner::Shell, Deps()},
    {"FEPlbk", Owner::Match, Deps(M::IGState, M::StaData, M::IGData, M::Ass)},
    {"FESkivor", Owner::Ui,
     Deps(M::ObjList3D, M::IGState, M::PlaData, M::AnimData, M::Ass, M::Animintf, M::IkMgr, M::SimpShadow, M::DynClut,
          M::IGVpt, M::DisplayList)},
    {"FESnd", Owner::Audio, Deps(M::GRand, M::Sound, M::FMVHeap)},
    {"FMVHeap", Owner::Shell, Deps(M::Memory, M::System)},
    {"Loading", Owner::Shell, Deps(M::VRAM, M::Tex)},
    {"LoadingFE", Owner::Shell, Deps(M::Loading)},
    {"LoadingFEToInGame", Owner::Shell, Deps(M::Loading)},
    {"LoadingOffField", Owner::Shell, Deps(M::Loading)},
    {"MainFE", Owner::Shell, Deps(M::Memory, M::System, M::Resource, M::Font, M::Vpt, M::Adapt, M::GRand)},
    {"MainFEInit", Owner::Render, Deps(M::Glib)},
    {"MemCardResources", Owner::Shell, Deps(M::MemCard)},
    {"OFAnimMgr", Owner::Office, Deps(M::ScreenTrans, M::AnimData, M::IGState)},
    {"OFEnvMgr", Owner::Office,
     Deps(M::ObjList3D, M::OFSkivor, M::InfoIcon, M::OFEnvObjs, M::ScreenTrans, M::GRand, M::AnimData,
          M::DBColorPalette, M::DynClut, M::Adapt, M::OFAnimMgr, M::FMVHeap)},
    {"OFEnvObjs", Owner::Office, Deps(M::ObjList3D, M::OFLight, M::Clock)},
    {"OFGlib", Owner::Shell, Deps()},
    {"OFHudTaskList", Owner::Office, Deps()},
    {"OFLight", Owner::Office, Deps(M::IGVpt)},
    {"OFPostSkivorCreate", Owner::Office, Deps(M::FEPlbk)},
    {"OFQuickLoad", Owner::Shell, Deps(M::Resource, M::FMVHeap)},
    {"OFSkivor", Owner::Office,
     Deps(M::ObjList3D, M::IGState, M::PlaData, M::AnimData, M::Ass, M::Animintf, M::SimpShadow, M::DynClut)},
    {"OFSkivorCreate", Owner::Office, Deps(M::OFEnvMgr)},
    {"OffField", Owner::Office,
     Deps(M::Memory, M::System, M::Resource, M::Font, M::Vpt, M::ObjList3D, M::IGVpt, M::VptMgr, M::Adapt,
          M::OFHudTaskList)},
    {"SaveLoad", Owner::Ui, Deps(M::MemCard)},
    {"ScheduleMan", Owner::Shell,
     Deps(M::Memory, M::System, M::Db, M::DbGame, M::GRand, M::OFHudTaskList, M::Conversation)},
    {"StatGen", Owner::Shell, Deps()},
    {"Wryl", Owner::Online, Deps()},
    {"WrylFE", Owner::Online, Deps(M::Wryl)},
    {"3DObjList", Owner::Render, Deps(M::Memory, M::System, M::DMMaterial)},
    {"Adapt", Owner::Shell, Deps(M::Memory, M::Vpt)},
    {"AnimData", Owner::Shell, Deps(M::Memory, M::Resource)},
    {"Animintf", Owner::Match, Deps(M::PlaData, M::AnimData, M::IGState, M::AssJoyRead)},
    {"Ass", Owner::Match, Deps(M::IGState)},
    {"AssJoyRead", Owner::Match, Deps(M::IGState, M::Context, M::Ass)},
    {"BitStream", Owner::Shell, Deps(M::DS)},
    {"Celebration", Owner::Match, Deps(M::IGState, M::AnimData)},
    {"Clock", Owner::Match, Deps(M::IGState)},
    {"Conversation", Owner::Office, Deps(M::Memory, M::System, M::Db, M::DbGame)},
    {"DBColorPalette", Owner::Render, Deps()},
    {"DMMaterial", Owner::Render, Deps(M::Render)},
    {"DbgMessage", Owner::Shell, Deps(M::Adapt, M::GameTime)},
    {"DbgPrim", Owner::Render, Deps(M::IGState, M::IGVpt)},
    {"DisplayList", Owner::Render, Deps(M::Render)},
    {"DynClut", Owner::Render, Deps(M::DBColorPalette)},
    {"GRand", Owner::Shell, Deps(M::IGState)},
    {"GameTime", Owner::Shell, Deps()},
    {"IGData", Owner::Shell, Deps(M::Memory, M::Resource)},
    {"IGState", Owner::Shell, Deps()},
    {"IGStateActivate", Owner::Shell, Deps(M::IGState)},
    {"IGVpt", Owner::Render, Deps(M::Memory, M::System, M::Glib, M::Vpt, M::ObjList3D)},
    {"IkMgr", Owner::Render, Deps(M::AnimData)},
    {"InfoIcon", Owner::Render, Deps(M::StaData, M::ObjList3D, M::IGVpt)},
    {"MemAudit", Owner::Shell, Deps(M::Memory, M::System)},
    {"Optg", Owner::Match, Deps()},
    {"PlaData", Owner::Shell, Deps(M::Memory, M::Resource)},
    {"ProfLoad", Owner::Shell, Deps()},
    {"REnvMap", Owner::Render, Deps(M::Memory, M::System, M::TD3D, M::Vpt)},
    {"RenderBin", Owner::Render, Deps(M::ObjList3D, M::IGState)},
    {"Rumble", Owner::Shell, Deps()},
    {"ScreenTrans", Owner::Render, Deps()},
    {"SimpShadow", Owner::Render, Deps(M::IGState, M::StaData)},
    {"StaData", Owner::Shell, Deps(M::Memory, M::Resource)},
    {"Timg", Owner::Match, Deps(M::IGState)},
    {"VptMgr", Owner::Match, Deps(M::IGState)},
    {"Att", Owner::Match, Deps(M::IGState, M::GRand)},
    {"BBoy", Owner::Match,
     Deps(M::ObjList3D, M::GenericCharacter, M::IGState, M::Light, M::SimpShadow, M::IkMgr, M::Plyr)},
    {"Ball", Owner::Match, Deps(M::ObjList3D, M::IGState, M::Light, M::RPartMgr, M::Shadows)},
    {"Block", Owner::Match, Deps(M::IGState)},
    {"CamGame", Owner::Match, Deps(M::IGState, M::IGVpt, M::VptMgr)},
    {"CamScript", Owner::Match, Deps(M::IGData)},
    {"Catch", Owner::Match, Deps(M::IGState, M::Animintf)},
    {"ChainGang", Owner::Match,
     Deps(M::ObjList3D, M::IGState, M::Light, M::GenericCharacter, M::Prop, M::SimpShadow, M::IkMgr, M::Plyr)},
    {"CharFace", Owner::Render, Deps(M::ReplayFrame)},
    {"Cld", Owner::Match, Deps()},
    {"CoinToss", Owner::Match, Deps(M::IGState, M::ChainGang)},
    {"CollisionFX", Owner::Match, Deps(M::RPartMgr, M::Env)},
    {"CompRoutes", Owner::Match, Deps(M::Db)},
    {"CriticalMoments", Owner::Match, Deps(M::IGState)},
    {"CrowdAnim", Owner::Match, Deps(M::BitStream, M::IGState, M::Animintf)},
    {"CustomAI", Owner::Match, Deps(M::IGState)},
    {"DOF", Owner::Render, Deps(M::IGVpt)},
    {"Divot", Owner::Render, Deps(M::IGState, M::StaData)},
    {"Env", Owner::Match, Deps(M::IGState, M::GRand, M::OwnerModeIGState)},
    {"Fatigue", Owner::Match, Deps(M::IGState)},
    {"Feel", Owner::Match, Deps(M::AnimData)},
    {"MovieObjects", Owner::Ui, Deps(M::Adapt)},
    {"GameClass", Owner::Match, Deps(M::Env, M::PlyrCtrl, M::ScrmRule, M::IGState, M::Ball, M::TeamDb)},
    {"GameIntf", Owner::Match, Deps(M::IGState)},
    {"GamePlay", Owner::Match,
     Deps(M::IGState, M::ObjList3D, M::IGData, M::CamScript, M::Penalty, M::ScrmRule, M::JoyMsg, M::Feel, M::GRand,
          M::Statics, M::Clock, M::Plyr, M::Ball, M::PlyrLite, M::BBoy, M::IGSkivor, M::Ref, M::Sky, M::Injury,
          M::PlyrCtrl, M::SndgIG, M::CustomAI, M::Pursuit, M::PlayInfo)},
    {"GameSkill", Owner::Match, Deps(M::IGState)},
    {"GenericCharacter", Owner::Match, Deps(M::AnimData, M::PlaData, M::CharFace, M::Env, M::DisplayList)},
    {"HotRt", Owner::Match, Deps(M::IGState)},
    {"IGNetEvent", Owner::Online, Deps(M::IGState, M::GRand, M::DbgPrint)},
    {"IGOnline", Owner::Online, Deps()},
    {"IGQuickLoad", Owner::Shell, Deps(M::Resource)},
    {"IGSkivor", Owner::Match,
     Deps(M::ObjList3D, M::IGState, M::Light, M::GenericCharacter, M::Prop, M::SimpShadow, M::IkMgr, M::DynClut,
          M::TeamDb)},
    {"InGame", Owner::Match,
     Deps(M::IGVpt, M::PlBk, M::Ref, M::Plyr, M::GRand, M::GamePlay, M::ScrmRule, M::ScoreboardUI, M::REnvMap)},
    {"InGameLast", Owner::Match, Deps(M::InGame)},
    {"Injury", Owner::Match, Deps(M::IGState, M::GameClass)},
    {"Irradiance", Owner::Render, Deps(M::Memory, M::System, M::Env)},
    {"JoyMsg", Owner::Match, Deps(M::IGState)},
    {"KickMeter", Owner::Match, Deps(M::IGState, M::PlBk)},
    {"Light", Owner::Render, Deps(M::IGVpt, M::IGState, M::Env, M::Sun)},
    {"MiM", Owner::Match, Deps(M::IGState)},
    {"Motivation", Owner::Match, Deps(M::IGState)},
    {"Optics", Owner::Render, Deps(M::IGState, M::StaData, M::Poll, M::ObjList3D)},
    {"OwnerModeIGState", Owner::Match, Deps(M::IGState)},
    {"Pause", Owner::Ui,
     Deps(M::Optg, M::CustomAI, M::Rumble, M::GameClass, M::Replay, M::Clock, M::CoinToss, M::Penalty, M::ScrmRule,
          M::GamePlay, M::Celebration)},
    {"Penalty", Owner::Match, Deps(M::IGState)},
    {"PlBk", Owner::Match, Deps(M::IGState, M::IGData, M::TeamDb, M::Optg, M::GRand)},
    {"PlayArtMem", Owner::Match, Deps(M::IGState, M::IGData, M::Glib)},
    {"PlayInfo", Owner::Match, Deps(M::IGState)},
    {"PlayTrack", Owner::Match, Deps(M::IGState)},
    {"PlayerStrategy", Owner::Match, Deps()},
    {"Plyr", Owner::Match,
     Deps(M::RenderBin, M::AnimData, M::PlaData, M::Statics, M::ObjList3D, M::IGVpt, M::IGState, M::Light,
          M::GenericCharacter, M::Shadows, M::SimpShadow, M::RPartMgr, M::Optg, M::MovieObjects, M::IkMgr)},
    {"PlyrCtrl", Owner::Match, Deps(M::AssJoyRead)},
    {"PlyrLite", Owner::Match,
     Deps(M::AnimData, M::PlaData, M::ObjList3D, M::IGState, M::Plyr, M::GenericCharacter, M::SidelineLocators,
          M::GameClass, M::CrowdAnim)},
    {"PlyrMsg", Owner::Match, Deps()},
    {"Poll", Owner::Match, Deps()},
    {"Prop", Owner::Match, Deps(M::ObjList3D, M::IGState, M::Light, M::PlaData)},
    {"Pursuit", Owner::Match, Deps(M::IGState)},
    {"RLightMap", Owner::Render, Deps(M::Light, M::Env, M::Obj, M::IGVpt, M::Optg, M::TD3D, M::Render, M::Sky)},
    {"RPartMgr", Owner::Render, Deps(M::IGState, M::ObjList3D, M::IGVpt, M::Env, M::StaData)},
    {"Ramhold", Owner::Match, Deps(M::IGState)},
    {"Ref", Owner::Match,
     Deps(M::AnimData, M::PlaData, M::ObjList3D, M::IGState, M::Light, M::GenericCharacter, M::SimpShadow, M::Ball,
          M::BBoy, M::IGSkivor, M::IkMgr, M::Plyr)},
    {"Replay", Owner::Match, Deps(M::IGStateActivate, M::ReplayFrame)},
    {"ReplayFrame", Owner::Match, Deps(M::Statics)},
    {"ScoreboardUI", Owner::Match, Deps()},
    {"ScrmRule", Owner::Match, Deps(M::JoyMsg, M::IGState)},
    {"Shadows", Owner::Render, Deps(M::ObjList3D, M::IGState, M::Light)},
    {"SideAvoid", Owner::Match, Deps(M::IGState)},
    {"SidelineLocators", Owner::Match, Deps(M::StaData, M::IGState)},
    {"SkivorChal", Owner::Match, Deps(M::IGState)},
    {"Sky", Owner::Render, Deps(M::ObjList3D, M::StaData, M::Env)},
    {"SndgIG", Owner::Audio, Deps(M::CriticalMoments, M::GameClass, M::PlayTrack)},
    {"SndgReplay", Owner::Audio, Deps(M::IGState)},
    {"Statcoll", Owner::Match, Deps(M::IGState)},
    {"Statics", Owner::Render,
     Deps(M::ObjList3D, M::IGState, M::Light, M::StaData, M::Shadows, M::SimpShadow, M::Optics, M::Divot, M::GameClass,
          M::Env, M::SidelineLocators, M::DisplayList, M::TransparentObj, M::PlyrCtrl)},
    {"Sub", Owner::Match, Deps()},
    {"Sun", Owner::Render, Deps(M::StaData, M::Env, M::Optics)},
    {"TeamDb", Owner::Match, Deps()},
    {"TransparentObj", Owner::Render, Deps(M::Memory, M::System, M::Obj, M::ObjList3D, M::CamGame)},
    {"VoiceRecognition", Owner::Audio, Deps()},
};
// This checks the number of rows, not their order. Two rows in each other's place would still
// compile, and each module would then run under the other's name, owner and dependencies.
static_assert(std::size(kModules) == kModuleCount);

/// The interface modules whose work is written: what their start and stop run.
struct UiModuleWorkRow {
    // The key that RunUiModuleWork searches by, so the order of these rows is free, unlike that of
    // the module table.
    ModuleId id;
    // Both functions are called without a test for null, so a module with nothing to do in one
    // phase still needs a function there.
    int32_t (*start)();
    int32_t (*stop)();
};
/// The save and load screens' state works on the one save-data client, which the save-data module made before.
/// The state also shows the manager's messages and questions, and hands their answers back.
int32_t SaveLoadStart()
{
    // The SaveLoad row depends on MemCard, whose start has already initialised this client and
    // registered its save kinds. Here it is only fetched.
    saves::SaveDataClient& client = saves::SaveDataClientCreate();
    // The state gets its client before it is made the listener, so a prompt that arrives finds a
    // state that is already set up.
    ui::GetSaveLoadState().Init(&client);
    client.SetPromptListener(&ui::GetSaveLoadState());
    return 0;
}

// Takes down the screens' state alone. The client is shut down and destroyed by MemCard's own
// stop, not here.
int32_t SaveLoadStop()
{
    ui::GetSaveLoadState().Shutdown();
    return 0;
}

/// The scene side of the movies' 3D objects, on the view the UI draws into.
int32_t MovieObjectsStart()
{
    // The view is asked for at each start and not kept here, so a later start works on whatever
    // MainView gives by then.
    ui::MovieObjectsStart(MainView());
    return 0;
}

int32_t MovieObjectsStop()
{
    // The ui:: matters: without it the name would find this very function, which would call itself
    // without end.
    ui::MovieObjectsStop();
    return 0;
}

// Each module that the table gives to Owner::Ui has its row here. An id without one would be
// passed over by RunUiModuleWork with no note, although its module would count as started.
constexpr UiModuleWorkRow kUiModuleWork[] = {
    {M::Pause, ui::PauseInitReady, ui::PauseInitOff},
    {M::SaveLoad, SaveLoadStart, SaveLoadStop},
    {M::FESkivor, StartFrontEndSkivors, StopFrontEndSkivors},
    {M::MovieObjects, MovieObjectsStart, MovieObjectsStop},
};

/// The match's own module stops: the match's stop hook, in which an online match makes its one report to the online
/// service while the match's figures are still there to read, then the match's records and the flow's end.
void StopInGame()
{
    MatchEndHook();
    // The match's shutdown keeps its quarter scores and its game log; a failure costs the user the log, not the game.
    const match::MatchRecordsKept kept = match::MatchRecordsEnd();
    // The quarter rows and the log are judged apart, so a failure of the first does not hide one
    // of the second, and both notes can appear for one match.
    if (kept.quarters != tdb::DbResult::Ok)
        LogNote("The match's quarter rows could not be completed: " + std::string(tdb::ToString(kept.quarters)));
    if (kept.log != tdb::DbResult::Ok)
        LogNote("The match's game log could not be written: " + std::string(tdb::ToString(kept.log)));
    // Reached whether or not the records were kept, so the flow still gets its end of the match
    // after a failed write.
    OfficeMatchEnd();
}

// Searches the rows in order and stops at the first with this id, so a second row for the same
// module would never run.
void RunUiModuleWork(ModuleId id, ModulePhase phase)
{
    for (const UiModuleWorkRow& row : kUiModuleWork) {
        if (row.id == id) {
            // A module body's answer is not its module's: the module counts as started whatever it says, and the
            // work reports its own failures.
            (void)(phase == ModulePhase::Start ? row.start() : row.stop());
            return;
        }
    }
}

/// Runs a start or stop on its owner: the shell's own work, or the stand-in of a subsystem still to be written.
void RunOwnerWork(Owner owner, ModuleId id, ModulePhase phase)
{
    // The id is used as an index with no range check here, so it must be a real module's, below
    // kModuleCount.
    const std::string_view name = kModules[static_cast<size_t>(id)].name;
    // There is no default branch, which lets a compiler warn when an owner is added to the enum
    // without a case here.
    switch (owner) {
    case Owner::Shell:
        // The shell's table is silent about a module it has no body for, whereas the match and
        // office branches below log a note in that case.
        RunShellModuleWork(id, phase);
        return;
    case Owner::Render:
        if (!RunRenderModuleWork(id, phase))
            pending::RenderModuleWork(name, phase == ModulePhase::Start);
        return;
    case Owner::Audio:
        // Listed under the audio, but its work is the match's. Returning here also keeps it away
        // from the commentary calls below.
        if (id == ModuleId::VoiceRecognition) {
            match::VoiceRecognitionModule(phase == ModulePhase::Start);
            return;
        }
        // The commentary starts once the match's sound is up, whose start points the commentary requests at a
        // routine that says nothing, and it stops before the match's sound goes.
        if (phase == ModulePhase::Stop)
            RunCommentaryModuleWork(id, phase);
        // A false answer only prints a line, and on a start the commentary's call still follows.
        // The length is passed with the text because a string_view does not promise a closing
        // zero.
        if (!RunAudioModuleWork(id, phase))
            std::fprintf(stderr, "The sound module %.*s has no work of its own to %s.\n", static_cast<int>(name.size()),
                         name.data(), phase == ModulePhase::Start ? "start" : "stop");
        if (phase == ModulePhase::Start)
            RunCommentaryModuleWork(id, phase);
        return;
    case Owner::Match:
        // The match's bindings get the first chance at every module of this owner, InGame
        // included: the branch below runs only if they answer false for it.
        if (RunMatchModuleWork(id, phase))
            return;
        if (id == ModuleId::InGame) {
            if (phase == ModulePhase::Start) {
                // The module runs either way, as module bodies do; the match reads its services' state itself.
                (void)MatchModuleStart();
                MatchStart();
            } else {
                StopInGame();
            }
            return;
        }
        // The note is all that happens: the module still counts as started or stopped, so the
        // modules that depend on it are not held up.
        LogNote(std::string(name) + ": the match has no start or stop for this module");
        return;
    case Owner::Ui:
        RunUiModuleWork(id, phase);
        return;
    case Owner::Online:
        // The match's message objects are registered with its router as an online match starts; the link and the
        // online kit around them are the online play's own.
        if (id == ModuleId::IGOnline && phase == ModulePhase::Start)
            match::GameMessagesStart();
        // Runs for each online module, with the message objects wrapped around it for IGOnline:
        // registered before this call on a start, and removed after it on a stop, so they are
        // there throughout the online work.
        pending::OnlineModuleWork(name, phase == ModulePhase::Start);
        if (id == ModuleId::IGOnline && phase == ModulePhase::Stop)
            match::GameMessagesStop();
        return;
    // The shell's table is asked first because RunShellModuleWork gives no answer to tell a
    // missing body by. OFEnvMgr has a body there and takes that path; OFLight has none and goes to
    // the office's bindings.
    case Owner::Office:
        // The office's objects, rooms and task list are started by the shell's own table.
        if (ShellDoesModuleWork(id))
            RunShellModuleWork(id, phase);
        else if (!RunOfficeModuleWork(id, phase))
            LogNote(std::string(name) + ": the office has no start or stop for this module");
        return;
    }
}

// Joins the module core to the table. An object stores its id, its links and its counts, and reads
// its name and owner from its row when asked.
class CatalogueModule final : public core::ModuleBase {
public:
    // Separate from construction because the objects are made as an array, before their links can
    // be given. Until this is called an object passes for the first row with no dependencies, so
    // it must run before the object is handed out.
    void Bind(ModuleId id, std::vector<core::ModuleBase*> dependencies)
    {
        id_ = id;
        dependencies_ = std::move(dependencies);
    }
    [[nodiscard]] std::string_view Name() const override { return kModules[static_cast<size_t>(id_)].name; }
    // The pointers lead to other entries of the same catalogue, in the order of the row.
    [[nodiscard]] core::ModuleList Dependencies() const override { return dependencies_; }
    // Public so that the catalogue's functions below can read and clear it; nothing in the
    // starting or stopping depends on it.
    ModuleCounts counts;

protected:
    // Answers true whatever the work came to, so a failed body does not fail the module or those
    // waiting for it. Failures have to be reported by the bodies themselves.
    bool OnStart() override
    {
        // Counted before the work runs, so work that asks for its own module's count finds this
        // start included.
        ++counts.starts;
        RunOwnerWork(kModules[static_cast<size_t>(id_)].owner, id_, ModulePhase::Start);
        return true;
    }
    bool OnStop() override
    {
        // Counted before the work too, so a stop whose work fails still shows in the figures.
        ++counts.stops;
        RunOwnerWork(kModules[static_cast<size_t>(id_)].owner, id_, ModulePhase::Stop);
        return true;
    }

private:
    ModuleId id_{};
    // Plain links that own nothing: the catalogue holds the modules, and all of them live equally
    // long.
    std::vector<core::ModuleBase*> dependencies_;
};

// The modules point at one another inside this array, so a catalogue must stay where it was built.
// A copy would have links into the original.
struct Catalogue {
    std::array<CatalogueModule, kModuleCount> modules;

    // One pass is enough because every object exists, at its final address, before the first link
    // is made. Cam, at index 1, can point at Memory, at index 21, before Memory itself is bound.
    Catalogue()
    {
        for (size_t index = 0; index < kModuleCount; ++index) {
            const Dependencies& row = kModules[index].dependencies;
            std::vector<core::ModuleBase*> dependencies;
            // Bounded by the count and not by the array's size: otherwise the zero slots would
            // make nearly every module depend on ARes.
            for (size_t i = 0; i < row.count; ++i)
                dependencies.push_back(&modules[static_cast<size_t>(row.ids[i])]);
            // The loop's index becomes the id, the same rule by which the table is read.
            modules[index].Bind(static_cast<ModuleId>(index), std::move(dependencies));
        }
    }
};

Catalogue& TheCatalogue()
{
    // Built on the first call and only once, even when threads race for it, as the language
    // guarantees for a local static. No module object exists before something asks for one.
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace

// Gives the same object on each call, valid until the program's statics are destroyed. The id is
// not checked and must be below kModuleCount.
core::ModuleBase& Module(ModuleId id)
{
    return TheCatalogue().modules[static_cast<size_t>(id)];
}

// Reads the table directly, so asking for a name does not build the catalogue.
std::string_view ModuleName(ModuleId id)
{
    return kModules[static_cast<size_t>(id)].name;
}

// The inverse of ModuleName, by a search through the rows. The match is exact, case included:
// "3DObjList" is found, "ObjList3D" is not, and an empty name gives no module.
std::optional<ModuleId> FindModule(std::string_view name)
{
    const auto row = std::ranges::find(kModules, name, &ModuleRow::name);
    if (row == std::end(kModules))
        return std::nullopt;
    // The distance from the first row is the id: "DS" is the sixth row, so it gives 5.
    return static_cast<ModuleId>(row - std::begin(kModules));
}

// Asks the module's own state and not the counts, so it stays right after ResetModuleCounts.
bool IsModuleRunning(ModuleId id)
{
    return Module(id).IsRunning();
}

// Returns the figures as they stand now; the copy does not follow later starts and stops.
ModuleCounts ModuleStartsAndStops(ModuleId id)
{
    return TheCatalogue().modules[static_cast<size_t>(id)].counts;
}

// Clears the figures and leaves the modules as they are. One that is running at the time and stops
// later shows 0 starts and 1 stop, so the two numbers need not pair up after a reset.
void ResetModuleCounts()
{
    for (CatalogueModule& module : TheCatalogue().modules)
        module.counts = {};
}

}  // namespace shell
