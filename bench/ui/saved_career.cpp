/*
 * Brings up the engine's services in order, then runs the load of one saved career to its end. The
 * load reports through callbacks, so a listener in the shared `career` state records the outcome,
 * and the loading function ticks the save manager before reading it. The same state carries a
 * result from the hook before the load to the hook after it, and notes whether the front end's
 * databases need closing. Closing runs the other way, from the save client down to the heap.
 */
#include "saved_career.h"

#include <cstdint>
#include <span>
#include <vector>

#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/season_manager.h"
#include "match/flow/standalone/front_end_db.h"
#include "platform/paths.h"
#include "saves/save_client.h"
#include "shell/saves/career_save.h"
#include "shell/saves/file_manager.h"

namespace bench {

namespace {

using tdb::DbResult;

// 512 MiB, which still fits the unsigned 32-bit size.
constexpr uint32_t kMainHeapSize = 512u << 20;
constexpr uint32_t kHeapGranule = 32;
constexpr uint32_t kFileHandles = 16;
constexpr uint16_t kOpenResourceFiles = 255;
constexpr size_t kStateBlocks = 4;
constexpr uint32_t kStateArenaSize = 64u << 10;
constexpr uint32_t kStateGranule = 16;
constexpr uint32_t kSeed = 1;
/// The save's kind and name as the career driver writes them.
constexpr size_t kCareerKind = 0;
constexpr std::string_view kSaveName = "Career1";
constexpr int kSaveTicks = 1000;

// Keeps the last event as text: "loaded" is the word that the loader tests for, and a failure
// keeps its status and error numbers for the message.
class LoadOutcome : public saves::SaveEventListener {
public:
    void Saved() override { outcome = "saved"; }
    void Loaded() override { outcome = "loaded"; }
    void Failed(saves::SaveOperation, saves::SaveStatus status, saves::SaveError error) override
    {
        outcome = "failed with status " + std::to_string(static_cast<int>(status)) + " and error " +
                  std::to_string(static_cast<int>(error));
    }
    std::string outcome;
};

struct CareerState {
    LoadOutcome load;
    DbResult prepared = DbResult::Ok;
    bool open = false;
};
// Lives for the whole process, since the save client holds a pointer to the listener and the hooks
// reach the state without capturing it.
CareerState career;

bool StartEngine(std::string& error)
{
    core::FsConfig files;
    files.roots[0] = platform::ExecutableDir();
    files.handleCount = kFileHandles;
    // The checks run left to right and stop at the first failure, so the file system starts only
    // on a working heap and the resource files only on both.
    if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, kHeapGranule}) !=
            core::ErrorCode::Ok ||
        core::FsInit(files) != core::ErrorCode::Ok || core::ResInit({kOpenResourceFiles, 0}) != core::ErrorCode::Ok) {
        error = "starting the heap and the file system";
        return false;
    }
    if (!core::CreateStateBlockRegistry(1)) {
        error = "making the state blocks";
        return false;
    }
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, kStateBlocks,
        {"STATE", core::MemHeapId::State, core::SystemMemory{}, kStateArenaSize, kStateGranule});
    if (group == nullptr) {
        error = "making the state block group";
        return false;
    }
    // The group is opened before the random streams are made.
    core::OpenStateBlockGroup(*group);
    if (core::CreateRandomStreams(core::kRandomStreamCount, kSeed) == nullptr) {
        error = "making the random streams";
        return false;
    }
    shell::FileMgrInit();
    franchise::QuickSimRandomOpen();
    if (franchise::DbEngineStart() != DbResult::Ok || franchise::GameDatabasesStart() != DbResult::Ok) {
        error = "starting the database engine";
        return false;
    }
    return true;
}

void RegisterCareerSaves(const std::filesystem::path& folder)
{
    saves::SaveDataClient& client = saves::SaveDataClientCreate();
    client.Init();
    client.Manager().SetRootDirectory((std::filesystem::absolute(folder) / "Saved").string());
    client.Manager().SetSilent(true);
    client.SetEventListener(&career.load);
    // The career's state list as the game itself writes and reads it, so that the game can go on with the career.
    shell::CareerStateHooks hooks = shell::CareerStateBlobHooks();
    // Runs before the saved state is read: the season is cleared and the result of the preparation
    // is kept for the hook below.
    hooks.resetForLoad = [] {
        franchise::Season().Reset();
        career.prepared = franchise::ModeBeforeLoad(DbResult::Ok);
    };
    // Hands the earlier result on, and reports success only when the mode accepts the loaded
    // state.
    hooks.afterLoad = [] { return franchise::ModeAfterLoad(career.prepared) == DbResult::Ok; };
    client.RegisterKind(kCareerKind, shell::SaveFileCareerCreate(std::move(hooks)));
}

}  // namespace

// The order matters: the engine, the front end's databases, the registration of the career kind,
// and only then the request to load it.
bool LoadSavedCareer(const std::filesystem::path& folder, std::string& error)
{
    // Checked before anything starts, so a wrong folder leaves nothing open.
    if (!std::filesystem::is_directory(folder / "Saved")) {
        error = "finding " + (folder / "Saved").string();
        return false;
    }
    if (!StartEngine(error))
        return false;
    if (match::FrontEndDbOpen(match::FrontEndDbMode::Resume) != DbResult::Ok) {
        error = "opening the franchise";
        return false;
    }
    career.open = true;
    RegisterCareerSaves(folder);
    // Clears what an earlier load left, so that an old "loaded" cannot pass for this one.
    career.load.outcome.clear();
    saves::SaveDataClientCreate().LoadKind(kCareerKind, std::string(kSaveName), saves::SaveStreaming::On,
                                           saves::SaveDataClient::Silence::On);
    // The condition does the work: each tick advances the load until the manager returns 0, or
    // until 1,000 ticks have gone by.
    for (int tick = 0; tick < kSaveTicks && saves::SaveManagerTick() != 0; ++tick) {
    }
    // Anything but "loaded" is a failure, including an empty outcome when no event arrived within
    // the ticks.
    if (career.load.outcome != "loaded") {
        error = "loading the saved career: " + (career.load.outcome.empty() ? "no outcome" : career.load.outcome);
        return false;
    }
    return true;
}

void CloseSavedCareer()
{
    saves::SaveDataClientCreate().Shutdown();
    saves::SaveDataClientDestroy();
    // Set only after the databases opened, so a load that stopped earlier does not close them.
    if (career.open)
        (void)match::FrontEndDbClose();
    career.open = false;
    (void)franchise::GameDatabasesStop();
    franchise::DbEngineStop();
    (void)core::ResShutdown();
    (void)core::FsShutdown();
    // The heap goes last, after the services that were started on it.
    core::MemShutdown();
}

}  // namespace bench
