#include "support/franchise/franchise_fixture.h"

#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/season_manager.h"
#include "platform/paths.h"
#include "tdb/strict.h"

#include <cstdlib>

#include <unistd.h>

namespace test {

std::filesystem::path DataDir()
{
    return STRANDEL_DATA_DIR;
}

void GameDatabasesTest::SetUp()
{
    // The game reads its data beside it, and writes the user's files under the data home.
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(DataDir());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    dataHome_ = std::filesystem::temp_directory_path() / ("strandel-" + std::string(test->test_suite_name()) + "-" +
                                                          std::string(test->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataHome_);
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // The host layer settles its data folder once; it is told of this test's own, and forgets it again after.
    platform::SetHostFolders(std::nullopt, dataHome_ / "strandel");

    constexpr uint32_t kMainHeapSize = 512u << 20;  // the databases of a whole league
    constexpr uint32_t kFileHandles = 16;
    constexpr uint16_t kOpenResourceFiles = 255;
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}),
              core::ErrorCode::Ok);
    constexpr uint32_t kStreamSeed = 1;
    if (OwnsRandomStreams()) {
        ASSERT_NO_FATAL_FAILURE(streams_.Open(kStreamSeed));
    }
    core::FsConfig files;
    files.roots[0] = DataDir().string() + "/";
    files.handleCount = kFileHandles;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({kOpenResourceFiles, 0}), core::ErrorCode::Ok);

    tdb::DbSetStrictMode([this](const tdb::DbFaultReport& report) { faults.push_back(tdb::ToString(report)); });
    ASSERT_EQ(franchise::DbEngineStart(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::GameDatabasesStart(), tdb::DbResult::Ok);
}

void GameDatabasesTest::OpenFranchise()
{
    const franchise::DbTemplate ready{std::string(franchise::kTemplateFile), franchise::TemplateItem::ReadyFranchise};
    ASSERT_EQ(franchise::FranDbAttach(ready), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbUsePush(franchise::kFranchiseDb), tdb::DbResult::Ok);
    franchiseOpen_ = true;
    ASSERT_EQ(franchise::FranDbCreateIndexes(), tdb::DbResult::Ok);
    // The row routines that a franchise registers as it opens.
    franchise::StatQueryStart();
    franchise::AwardModuleStart();
}

void GameDatabasesTest::TearDown()
{
    if (franchiseOpen_) {
        // What a test started of the franchise's subsystems and its season stops as when the franchise closes, so that
        // the next test finds none of it, as a fresh run would.
        EXPECT_EQ(franchise::FranStopSubsystems(), tdb::DbResult::Ok);
        EXPECT_EQ(franchise::Season().Shutdown(), tdb::DbResult::Ok);
        franchise::Season().Reset();
        franchise::AwardModuleStop();
        franchise::StatQueryShutdown();
        // A test that raises the match's flag by hand skips the shell's group change, which drops the answers kept
        // while a match runs (the game mode above all); the next test opens a franchise of its own and must read
        // them from it.
        franchise::SetInGameRunning(false);
        franchise::ResetGameStateCaches();
        EXPECT_EQ(tdb::DbUsePop(), tdb::DbResult::Ok);
        EXPECT_EQ(tdb::DbClose(franchise::kFranchiseDb), tdb::DbResult::Ok);
    }
    EXPECT_EQ(franchise::GameDatabasesStop(), tdb::DbResult::Ok);
    franchise::DbEngineStop();
    tdb::DbSetStrictMode({});
    static_cast<void>(core::ResShutdown());
    static_cast<void>(core::FsShutdown());
    streams_.Close();
    core::MemShutdown();
    for (const std::string& fault : faults)
        ADD_FAILURE() << "strict mode: " << fault;
    std::filesystem::current_path(previousDir_);
    platform::SetHostFolders(std::nullopt, std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
}

GameRandomStreams::GameRandomStreams(uint32_t seed)
{
    constexpr uint32_t kArenaSize = 1u << 16;
    constexpr uint32_t kBlocks = 4;
    registry_ = core::CreateStateBlockRegistry(1);
    if (!registry_)
        return;
    group_ = core::CreateStateBlockGroup(core::kMatchGroup, kBlocks,
                                         {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
    if (group_ == nullptr)
        return;
    core::OpenStateBlockGroup(*group_);
    ready_ = core::CreateRandomStreams(core::kRandomStreamCount, seed) != nullptr;
}

GameRandomStreams::~GameRandomStreams()
{
    if (group_ != nullptr)
        core::DestroyStateBlockGroup(*group_);
    if (registry_)
        core::DestroyStateBlockRegistry();
}

void FranchiseTest::HandTheUserTheTeam(franchise::TeamId team)
{
    using namespace franchise;
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, team), DbResult::Ok);
    FranUserSkivorReset();
}

void FranchiseTest::HandTheUserTheFirstTeam()
{
    using namespace franchise;
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
    HandTheUserTheTeam(team);
}

}  // namespace test
