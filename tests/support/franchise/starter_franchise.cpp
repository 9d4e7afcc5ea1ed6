/*
 * Brings the layers up from the heap to the franchise, and after each success notes in stage_ how
 * far it came. A layer that reports an error ends Start() at once, and the destructor compares
 * stage_ with each level to take down the layers that stand. The caller learns of such an error
 * through Failure(), so it has to be read before the databases are used. The working directory and
 * the host folders belong to the whole process and change with this object's life.
 */
#include "support/franchise/starter_franchise.h"

#include "support/franchise/franchise_fixture.h"

#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/season/franchise_open.h"
#include "platform/paths.h"
#include "tdb/query.h"

#include <cstdlib>

#include <unistd.h>

namespace test {
namespace {

/// How far the start went, so that the stop undoes exactly that.
enum Stage : int { kNothing, kHeap, kFiles, kResources, kEngine, kDatabases, kFranchise };

}  // namespace

StarterFranchise::StarterFranchise()
{
    // Read before Start() moves to the data directory, because the destructor returns to it.
    previousDir_ = std::filesystem::current_path();
    if (!Start() && failure_.empty())
        failure_ = "the starter franchise could not be opened";
}

bool StarterFranchise::Start()
{
    std::filesystem::current_path(DataDir());
    // The process id keeps two programs that run at once out of each other's folder, which the
    // destructor deletes.
    dataHome_ = std::filesystem::temp_directory_path() / ("strandel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataHome_);
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    platform::SetHostFolders(std::nullopt, dataHome_ / "strandel");
    constexpr uint32_t kMainHeapSize = 512u << 20;
    if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}) != core::ErrorCode::Ok)
        return false;
    // Raised only after the success: if FsInit fails next, stage_ is still kHeap and only the heap
    // is shut down.
    stage_ = kHeap;
    core::FsConfig files;
    files.roots[0] = DataDir().string() + "/";
    files.handleCount = 16;
    if (core::FsInit(files) != core::ErrorCode::Ok)
        return false;
    stage_ = kFiles;
    if (core::ResInit({255, 0}) != core::ErrorCode::Ok)
        return false;
    stage_ = kResources;
    if (franchise::DbEngineStart() != tdb::DbResult::Ok)
        return false;
    stage_ = kEngine;
    if (franchise::GameDatabasesStart() != tdb::DbResult::Ok)
        return false;
    stage_ = kDatabases;
    const franchise::DbTemplate ready{std::string(franchise::kTemplateFile), franchise::TemplateItem::ReadyFranchise};
    if (franchise::FranDbAttach(ready) != tdb::DbResult::Ok ||
        tdb::DbUsePush(franchise::kFranchiseDb) != tdb::DbResult::Ok)
        return false;
    // Set before the indexes are made, so that a failure there still pops and closes the
    // franchise.
    stage_ = kFranchise;
    if (franchise::FranDbCreateIndexes() != tdb::DbResult::Ok)
        return false;
    franchise::StatQueryStart();
    return true;
}

StarterFranchise::~StarterFranchise()
{
    // A failure while closing down cannot be told to anybody: the program is ending.
    if (stage_ >= kFranchise) {
        (void)franchise::FranStopSubsystems();
        franchise::StatQueryShutdown();
        (void)tdb::DbUsePop();
        (void)tdb::DbClose(franchise::kFranchiseDb);
    }
    if (stage_ >= kDatabases)
        (void)franchise::GameDatabasesStop();
    if (stage_ >= kEngine)
        franchise::DbEngineStop();
    if (stage_ >= kResources)
        (void)core::ResShutdown();
    if (stage_ >= kFiles)
        (void)core::FsShutdown();
    if (stage_ >= kHeap)
        core::MemShutdown();
    std::filesystem::current_path(previousDir_);
    platform::SetHostFolders(std::nullopt, std::nullopt);
    // With an error code remove_all reports a failure instead of throwing, which inside a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
}

}  // namespace test
