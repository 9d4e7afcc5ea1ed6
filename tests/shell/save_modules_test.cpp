// The save-data module as the game starts it: the client with the game's own three save kinds, and the save screens'
// state working on it, so that a career the game wrote is found again by the save and load lists.
#include "franchise/data/db.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/franchise_open.h"
#include "saves/save_client.h"
#include "saves/save_manager.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"
#include "ui/saves/save_load_state.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shell {
namespace {

using namespace tdb::literals;

// Fixture that puts a save client, rooted in a scratch directory, on top of the franchise that
// FranchiseTest sets up. Client and screen calls begin a save, listing or load, and Run then ticks
// the manager until it is idle, so the tests look at files, listings and tables only after Run.
// The screens' state comes from ui::GetSaveLoadState and is shared between tests, so each test
// calls Init on it with this client and TearDown shuts it down.
class SaveModulesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The process id keeps test programs running side by side out of each other's directory.
        // Within one process the path repeats, so it is emptied before use.
        root_ = std::filesystem::temp_directory_path() / ("strandel_save_modules_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        RunShellModuleWork(ModuleId::MemCard, ModulePhase::Start);
        client_ = &saves::SaveDataClientCreate();
        // The root must be set before the first save, or the files would not land in the directory
        // that the tests inspect and TearDown removes.
        client_->Manager().SetRootDirectory(root_.string());
        client_->Manager().SetSilent(true);  // every prompt answers itself
    }
    void TearDown() override
    {
        // Goes in reverse of the setup: the state was given the client by Init, so it shuts down
        // before the module behind the client stops.
        ui::GetSaveLoadState().Shutdown();
        RunShellModuleWork(ModuleId::MemCard, ModulePhase::Stop);
        std::filesystem::remove_all(root_);
        test::FranchiseTest::TearDown();
    }

    // Ticks until the manager reports 0, at most 200 times, so a stuck operation fails the test
    // instead of hanging it. FAIL returns from Run alone, and the calling test carries on with its
    // next line.
    static void Run()
    {
        for (int tick = 0; tick < 200; ++tick) {
            if (saves::SaveManagerTick() == 0)
                return;
        }
        FAIL() << "the manager never went idle";
    }

    // Keeps the code of every finished listing in order, so a test can check both the result and
    // how often it was reported.
    struct Listing : ui::SaveLoadListener {
        void ListingFinished(int32_t code, int32_t) override { codes.push_back(code); }
        std::vector<int32_t> codes;
    };

    std::filesystem::path root_;
    saves::SaveDataClient* client_ = nullptr;
};

TEST_F(SaveModulesTest, ACareerTheGameSavedIsListedInItsSlot)
{
    // Not 0, so that the slot (3) can be told apart from the entry's place in the list (0).
    constexpr int kSlot = 3;
    ASSERT_TRUE(client_->SaveKindNow(0, kSlot, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_TRUE(std::filesystem::exists(root_ / "Career3")) << "the career kind writes under its own prefix";

    ui::SaveLoadState& flow = ui::GetSaveLoadState();
    flow.Init(client_);
    Listing listing;
    ASSERT_TRUE(flow.BeginListFiles(true, &listing));
    Run();
    // One code of 0 is expected: a second report would give {0, 0} and fail here.
    ASSERT_EQ(listing.codes, std::vector<int32_t>{0});
    ASSERT_EQ(flow.ListCount(ui::FileType::Career), 1);
    const ui::FileEntry* entry = flow.Entry(ui::FileType::Career, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->index, kSlot);
    EXPECT_EQ(entry->name, "Career3");
}

TEST_F(SaveModulesTest, TheFrontEndLoadsThePickedCareerOnceAndItsDataComesBack)
{
    int32_t year = 0;
    ASSERT_EQ(tdb::DbExec("select SEYR into ? from SEAI"_q, &year), tdb::DbResult::Ok);
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    // The table now holds year + 5 while the file holds year, so reading year later proves that
    // the load replaced the row.
    ASSERT_EQ(tdb::DbExec("update SEAI set SEYR = ?"_q, year + 5), tdb::DbResult::Ok);

    ui::SaveLoadState& flow = ui::GetSaveLoadState();
    flow.Init(client_);
    Listing listing;
    ASSERT_TRUE(flow.BeginListFiles(true, &listing));
    Run();
    // The 0 is the place in the list, not the slot: the only career listed is Career2. The pick
    // stays pending until the group update below takes it up.
    ASSERT_TRUE(flow.BeginRead(0, &listing));
    ASSERT_TRUE(flow.PendingLoad());
    EXPECT_EQ(flow.PendingLoad()->name, "Career2");

    RunGroupUpdate(Group::MainFE, State::FeLoadCareer);
    Run();
    int32_t loadedYear = 0;
    ASSERT_EQ(tdb::DbExec("select SEYR into ? from SEAI"_q, &loadedYear), tdb::DbResult::Ok);
    EXPECT_EQ(loadedYear, year) << "the saved career replaced the changed one";
    EXPECT_FALSE(flow.PendingLoad()) << "the pick is used once";
    EXPECT_FALSE(flow.BeginPendingLoad(&listing));

    // Saving at once goes back over the file the career came from, not into a new one.
    ASSERT_TRUE(flow.BeginSaveCareerNow(&listing));
    Run();
    EXPECT_TRUE(std::filesystem::exists(root_ / "Career2"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Career0"));
    EXPECT_FALSE(flow.CareerDiffers(true)) << "the career is as it was saved";
}

TEST_F(SaveModulesTest, ALoadedCareerRatesItsPlayersWithTheLoadedFranchisesWeights)
{
    // The franchise is open as the front end opens it, before any career is loaded into it.
    franchise::FranModeHooksSet(franchise::FranchiseModeHooks());
    franchise::FranSetOpenMode(franchise::FranOpenMode::Resume);
    ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
    constexpr franchise::TeamId kTeam = 1;
    franchise::PlayRow rows(kTeam);
    ASSERT_TRUE(rows.First());
    const franchise::PlayerId player = rows.CurrentId();
    const int32_t rated = rows.ExactOverall(player, kTeam);
    // A rating at the floor could also come out without weights, and the comparison after the load
    // would then prove nothing.
    ASSERT_GT(rated, franchise::kLowestOverall) << "the fixture's player must rate above the floor";

    ASSERT_TRUE(client_->SaveKindNow(0, 1, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    // What the subsystems held before the load is gone, as when the front end started them on an empty franchise.
    franchise::OverallWeightsClear();
    ui::SaveLoadState& flow = ui::GetSaveLoadState();
    flow.Init(client_);
    Listing listing;
    ASSERT_TRUE(flow.BeginListFiles(true, &listing));
    Run();
    ASSERT_TRUE(flow.BeginRead(0, &listing));
    RunGroupUpdate(Group::MainFE, State::FeLoadCareer);
    Run();

    // A new PlayRow is used, so nothing that rows held from before the load can supply the answer.
    EXPECT_EQ(franchise::PlayRow(kTeam).ExactOverall(player, kTeam), rated)
        << "the load starts the franchise's subsystems on the loaded tables";
    // The load started the subsystems, and the open mode and hooks were set by this test, so all
    // three are undone here before the fixture's own teardown.
    EXPECT_EQ(franchise::FranStopSubsystems(), tdb::DbResult::Ok);
    franchise::FranSetOpenMode(franchise::FranOpenMode::Closed);
    franchise::FranModeHooksSet({});
}

}  // namespace
}  // namespace shell
