// The save and load flow: its file lists' rules, its result codes and prompt texts, and whole operations through the
// real save-data client and manager on a temporary folder, with a career kind whose summary is a known record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "saves/save_client.h"
#include "saves/save_manager.h"
#include "shell/input/input_contexts.h"
#include "shell/saves/career_save.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/saves/save_load_state.h"
#include "ui/saves/save_screen_listener.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/menus/file_slot_list.h"

namespace {

using ui::FileList;
using ui::FileType;
using ui::SaveLoadState;

// Writes straight into the slot array and leaves the list's counts alone, so a test calls
// FileListCompact before it reads entryCount or newFileTarget. The slot is kept in index as well,
// which is what still tells the files apart once compaction or sorting has moved them.
void Put(FileList& list, int32_t slot, uint32_t orderKey)
{
    list.entries[static_cast<size_t>(slot)] = std::make_unique<ui::FileEntry>();
    list.entries[static_cast<size_t>(slot)]->index = slot;
    list.entries[static_cast<size_t>(slot)]->orderKey = orderKey;
    list.entries[static_cast<size_t>(slot)]->secondValue = 1;
}

TEST(SaveLoadLists, CompactionClosesGapsAndTheFirstGapTakesTheNewFile)
{
    FileList list;
    Put(list, 0, 1);
    Put(list, 2, 2);
    Put(list, 5, 3);
    // The files in slots 0, 2 and 5 move to positions 0, 1 and 2. The target for a new file is the
    // lowest slot that no file held before the move, here 1, even though position 1 is occupied
    // afterwards.
    ui::FileListCompact(list);
    EXPECT_EQ(list.entryCount, 3);
    EXPECT_EQ(list.newFileTarget, 1);
    EXPECT_EQ(list.entries[2]->index, 5) << "an entry keeps its file's slot";
    EXPECT_EQ(list.entries[3], nullptr);
    int32_t slot = -1;
    EXPECT_TRUE(ui::FileListNewFileTarget(list, &slot));
    EXPECT_EQ(slot, 1);

    FileList full;
    for (int32_t n = 0; n < ui::kFileListSlots; ++n)
        Put(full, n, 0);
    ui::FileListCompact(full);
    // slot still holds 1 from the first list, so the 0 expected next shows that a refused call
    // writes its output too.
    EXPECT_FALSE(ui::FileListNewFileTarget(full, &slot));
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(ui::FileListAllMarked(FileList{})) << "an empty list has nothing unread";
    // Put marks no entry, so a list of fresh entries still counts as unread.
    EXPECT_FALSE(ui::FileListAllMarked(full));
}

TEST(SaveLoadLists, SortPutsTheNewestFirstAndKeepsTiesInSlotOrder)
{
    FileList list;
    Put(list, 0, 5);
    Put(list, 1, 9);
    // Taken as a signed number this key would be negative and sort last; unsigned it is the
    // largest of the four and comes first.
    Put(list, 2, 0xF0000000u);  // compared unsigned
    Put(list, 3, 9);
    ui::FileListCompact(list);
    ui::FileListSortByKey(list);
    std::vector<int32_t> order;
    // Reads back the slot kept in each entry, since the position is what the sort changes. The
    // keys 5, 9, 0xF0000000 and 9 give slot 2 first, then 1 before 3 for the equal nines, then 0.
    for (int32_t n = 0; n < list.entryCount; ++n)
        order.push_back(list.entries[static_cast<size_t>(n)]->index);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3, 0}));
    EXPECT_EQ(list.inUseCount, 4);
}

TEST(SaveLoadResults, CodesMapToStorageStatesAndKinds)
{
    using S = ui::StorageState;
    // Each row gives a result code, the storage state before and after it, whether the lists must
    // be emptied, and the result's kind. Success after Lost leads to SetUp and not to Listed,
    // because the files have not been read again. Codes 1, 2, 4 and 7 take a listed storage out of
    // Listed and clear the lists; 8, 12 and 13 leave both as they are.
    const struct {
        int32_t code;
        S before;
        S after;
        bool clears;
        int32_t kind;
    } cases[] = {
        {0, S::Listed, S::Listed, false, 0},  {0, S::SetUp, S::SetUp, false, 0},    {0, S::Lost, S::SetUp, false, 0},
        {11, S::Unready, S::SetUp, false, 3}, {1, S::Listed, S::Lost, true, 1},     {2, S::Listed, S::SetUp, true, 1},
        {4, S::Listed, S::Unready, true, 1},  {7, S::Listed, S::Lost, true, 1},     {8, S::Listed, S::Listed, false, 0},
        {12, S::Listed, S::Listed, false, 1}, {13, S::Listed, S::Listed, false, 0}, {-1, S::SetUp, S::SetUp, false, 1},
    };
    for (const auto& c : cases) {
        // Set afresh for each row, so that a true from the row before cannot pass for this row's
        // answer.
        bool clears = false;
        EXPECT_EQ(ui::SaveLoadStateAfter(c.code, c.before, &clears), c.after) << c.code;
        EXPECT_EQ(clears, c.clears) << c.code;
        EXPECT_EQ(ui::SaveLoadResultKind(c.code), c.kind) << c.code;
    }
}

TEST(SaveLoadWithoutStorage, EveryOperationIsRefusedAndSaysSo)
{
    // A state of the test's own, apart from the shared one that GetSaveLoadState returns, so that
    // starting it without a client disturbs no other test.
    SaveLoadState flow;
    flow.Init(nullptr);
    struct Told : ui::SaveLoadListener {
        void ListingFinished(int32_t code, int32_t) override { codes.push_back(code); }
        std::vector<int32_t> codes;
    } told;
    // The refusal reaches the listener inside the call itself: no manager tick runs here, and code
    // 15 is already recorded on the next line.
    EXPECT_FALSE(flow.BeginListFiles(true, &told));
    EXPECT_EQ(told.codes, (std::vector<int32_t>{15}));
    EXPECT_EQ(flow.Step(), ui::StepState::Idle);
}

// Joins the shared save flow to a real save client that writes in a temporary folder. A test
// begins an operation on flow_, lets Run tick the manager until it is idle, and then reads the
// result from outcomes_. Both the flow and the client outlive a single test unless they are put
// back, so SetUp and TearDown must stay a matching pair.
class SaveLoadFlowTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The process id keeps test programs that run side by side out of each other's folder. The
        // folder is emptied first as well, since an id can come round again after a run that ended
        // early.
        root_ = std::filesystem::temp_directory_path() / ("strandel_save_load_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        client_ = &saves::SaveDataClientCreate();
        client_->Init();
        client_->Manager().SetRootDirectory(root_.string());
        // Silent drops the notices that would hold up a finished save, but questions about
        // overwriting still come and are answered in Run. The test of the manager's messages turns
        // this off.
        client_->Manager().SetSilent(true);
        client_->RegisterKind(0, std::make_unique<SummaryKind>());
        // The manager's prompts go to the fixture and not to the flow, so most tests need no popup
        // on screen to get an answer.
        client_->SetPromptListener(&prompts_);
        flow_.Init(client_);
        flow_.NewSession();  // no file of a career that an earlier test saved
        // The flow is the program's one; a screen that ran before (the file slot list of any test) leaves the types
        // it set, which Init keeps.
        flow_.SetScreenTypes(0, 0);
        // Prompt and popup texts are looked up in this table. It is a shared setting that TearDown
        // has to unload before the base fixture goes.
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(franchise::UnloadUiTextTable(), tdb::DbResult::Ok);
        flow_.SetScreenTypes(0, 0);
        // The flow lets go of the client while the client still exists; after that the client is
        // shut down and destroyed. The folder is deleted once nothing can write to it any more.
        flow_.Shutdown();
        client_->Shutdown();
        saves::SaveDataClientDestroy();
        std::filesystem::remove_all(root_);
        test::FranchiseTest::TearDown();
    }

    /// A career whose summary names its writer by the count of saves made.
    class SummaryKind : public saves::StreamingSaveKind {
    public:
        SummaryKind() : StreamingSaveKind(saves::kCareerSaveKind, {}) {}
        // Shared by every test in the process and never set back, so its value depends on which
        // tests ran before. Tests therefore compare it with an earlier reading and do not expect a
        // fixed number.
        static inline int written = 0;

    protected:
        void FillFirst(std::span<std::byte> first) override
        {
            saves::CareerSummary summary;
            // Counted up before it is stored, so the first save carries 1 and a later save carries
            // a higher number. That lets a test tell from the file alone whether it was written
            // again.
            summary.team = ++written;
            summary.firstName = "Ana";
            summary.lastName = "Brisk";
            // 11,100 seconds, which the slot list shows as 3:05.
            summary.playSeconds = 3 * 3600 + 5 * 60;
            summary.Write(first);
        }
    };

    // Keeps the results in the order they came, as the operation's word and its first code, such
    // as "write 13". The second argument is left out, so these tests do not check it.
    struct Outcomes : ui::SaveLoadListener {
        void ListingFinished(int32_t code, int32_t) override { seen.push_back("list " + std::to_string(code)); }
        void WriteFinished(int32_t code, int32_t) override { seen.push_back("write " + std::to_string(code)); }
        void RemoveFinished(int32_t code, int32_t) override { seen.push_back("remove " + std::to_string(code)); }
        void ReadFinished(int32_t code, int32_t) override { seen.push_back("read " + std::to_string(code)); }
        std::vector<std::string> seen;
    };

    /// The user accepts every question the manager asks, unless told to decline them.
    struct Accepting : saves::SavePromptListener {
        // Only records the prompt. The answer is given by Run after the manager's tick has
        // returned, not from within this call. More than one button makes it a question; a single
        // button is a notice, which counts in shown but not in questions.
        void Show(const std::string&, const std::string&, const std::vector<std::string>& labels) override
        {
            ++shown;
            buttons = labels.size();
            questions += labels.size() > 1 ? 1 : 0;
        }
        void Close() override {}
        int shown = 0;
        size_t buttons = 0;
        int questions = 0;
        bool decline = false;
    };

    // Drives the manager until a tick reports that nothing is left to do, answering prompts on the
    // way. The limit of 200 ticks turns an operation that never ends into a failed test instead of
    // a hang. Calling it with nothing under way is harmless and is used to show that a refusal
    // queued no work.
    void Run()
    {
        for (int tick = 0; tick < 200; ++tick) {
            // Taken before the tick, so a prompt that this tick shows is noticed by the changed
            // count.
            const int shown = prompts_.shown;
            if (saves::SaveManagerTick() == 0)
                return;
            // On a question the second button accepts and the first declines; a notice has just
            // the first. With decline set, the first button is pressed in both cases.
            if (prompts_.shown != shown)
                client_->Manager().Answer(prompts_.buttons > 1 && !prompts_.decline ? saves::SaveAnswer::Second
                                                                                    : saves::SaveAnswer::First);
        }
        FAIL() << "the manager never went idle";
    }

    // Lists first, because a new save is refused while the free slots are unknown. The save
    // empties the lists again, so a caller must call List before it looks at rows. The assertions
    // here leave this helper but do not stop the test that called it.
    void SaveNew()
    {
        List();
        ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
        Run();
        ASSERT_EQ(outcomes_.seen.back(), "write 0");
    }
    /// The team number that the career file of that slot was written with.
    int32_t WrittenBy(int32_t slot) const
    {
        // Looked up by name because the rows are sorted by time and a slot's file can stand on any
        // of them. The summary must have been read by a checked listing for the team to be there.
        const std::string name = "Career" + std::to_string(slot);
        for (int32_t n = 0; n < flow_.ListCount(FileType::Career); ++n)
            if (const ui::FileEntry* entry = flow_.Entry(FileType::Career, n); entry->name == name)
                return saves::CareerSummary::Read(entry->extra).team;
        // Cannot be mistaken for a saved career, since the numbers written start at 1.
        return -1;
    }

    /// The row of the career list that shows the file of that slot; the rows go newest first, and saves made within
    /// one second of each other come in the order the folder lists them.
    int32_t PositionOf(int32_t slot) const
    {
        const std::string name = "Career" + std::to_string(slot);
        for (int32_t n = 0; n < flow_.ListCount(FileType::Career); ++n)
            if (flow_.Entry(FileType::Career, n)->name == name)
                return n;
        return -1;
    }

    // Runs a checked listing, which also reads the summaries. Files that are listed and already
    // read make BeginListFiles return false, and that would fail the first assertion.
    void List()
    {
        ASSERT_TRUE(flow_.BeginListFiles(true, &outcomes_));
        Run();
        ASSERT_EQ(outcomes_.seen.back(), "list 0");
    }

    std::filesystem::path root_;
    // Not owned: the pointer comes from SaveDataClientCreate in SetUp and is invalid after
    // SaveDataClientDestroy in TearDown.
    saves::SaveDataClient* client_ = nullptr;
    SaveLoadState& flow_ = ui::GetSaveLoadState();
    Outcomes outcomes_;
    Accepting prompts_;
};

TEST_F(SaveLoadFlowTest, ListingReadsEachCareersSummaryAndFillsTheLowestFreeSlot)
{
    List();
    EXPECT_EQ(flow_.Storage(), ui::StorageState::Listed);
    EXPECT_EQ(flow_.ListCount(FileType::Career), 0);
    // Each save is followed by a listing, since the next one can be begun only when the taken
    // slots are known again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
        Run();
        ASSERT_EQ(outcomes_.seen.back(), "write 0");
        List();
    }
    ASSERT_EQ(flow_.ListCount(FileType::Career), 2);
    const ui::FileEntry* first = flow_.Entry(FileType::Career, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->done);
    const saves::CareerSummary summary = saves::CareerSummary::Read(first->extra);
    EXPECT_EQ(summary.lastName, "Brisk");
    // Both saves can fall within one second, so either file may be on the first row. If the count
    // stood at 0 before, Career0 holds 1 and Career1 holds 2, and the name decides which to
    // expect.
    EXPECT_EQ(summary.team, first->name == "Career0" ? SummaryKind::written - 1 : SummaryKind::written);
    EXPECT_TRUE(std::filesystem::exists(root_ / "Career0")) << "the first free slot is 0";
    EXPECT_TRUE(std::filesystem::exists(root_ / "Career1"));

    // The argument is a row, not a slot. Which of the two files that row shows is not fixed here,
    // so just the number left is checked afterwards.
    ASSERT_TRUE(flow_.BeginRemove(0, &outcomes_));
    Run();
    EXPECT_EQ(outcomes_.seen.back(), "remove 0");
    List();
    EXPECT_EQ(flow_.ListCount(FileType::Career), 1);
}

TEST_F(SaveLoadFlowTest, APickedCareerIsForgottenByAResetAndThenNothingLoads)
{
    List();
    ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
    Run();
    List();
    flow_.SetSelection(FileType::Career);
    ASSERT_TRUE(flow_.BeginRead(0, &outcomes_)) << "a career read only picks it";
    // True without any Run in between: the read has noted the choice and left the loading to
    // BeginPendingLoad.
    ASSERT_TRUE(flow_.PendingLoad());
    flow_.ResetLoad();
    EXPECT_FALSE(flow_.PendingLoad());
    EXPECT_FALSE(flow_.BeginPendingLoad(&outcomes_)) << "with the pick forgotten there is nothing to load";
}

TEST_F(SaveLoadFlowTest, ANewSaveOnAFullListIsRefusedAndOverwritesNothing)
{
    List();
    // Fills every slot a list can hold, with a new listing after each save to find the next free
    // one.
    for (int n = 0; n < ui::kFileListSlots; ++n) {
        ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
        Run();
        List();
    }
    ASSERT_EQ(flow_.ListCount(FileType::Career), ui::kFileListSlots);
    // A save is a folder with a file of the same name inside, and the time belongs to that inner
    // file. Together with the count of summaries written it gives two separate signs that nothing
    // was saved.
    const auto before = std::filesystem::last_write_time(root_ / "Career0" / "Career0");
    const int writtenBefore = SummaryKind::written;
    EXPECT_FALSE(flow_.BeginWriteNew(&outcomes_));
    EXPECT_EQ(outcomes_.seen.back(), "write 13");
    // Gives any work that was queued in spite of the refusal the chance to run before the files
    // are checked.
    Run();
    EXPECT_EQ(SummaryKind::written, writtenBefore);
    EXPECT_EQ(std::filesystem::last_write_time(root_ / "Career0" / "Career0"), before);
    EXPECT_EQ(flow_.Step(), ui::StepState::Idle);
}

TEST_F(SaveLoadFlowTest, ANewSaveWaitsForTheListSoThatItCannotTakeAStoredSlot)
{
    // SetUp leaves the storage set up but unlisted. An unread list looks the same as an empty one,
    // and slot 0 would seem free even if a career were stored there.
    EXPECT_FALSE(flow_.BeginWriteNew(&outcomes_)) << "before any listing the free slot is not known";
    EXPECT_EQ(outcomes_.seen.back(), "write 14");
    List();
    ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
    Run();
    // Career0 is on disk by now but no longer in the emptied lists. Were this save allowed, it
    // could pick slot 0 again and write over that career.
    EXPECT_FALSE(flow_.BeginWriteNew(&outcomes_)) << "a save empties the lists until they are read again";
    EXPECT_FALSE(std::filesystem::exists(root_ / "Career1"));
}

TEST_F(SaveLoadFlowTest, ListingAListedTypeWithoutTheCheckAnswersAtOnce)
{
    List();
    ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
    Run();
    List();
    outcomes_.seen.clear();
    // False here means that nothing was started, not that it failed: the listener has already been
    // told 0 when the call returns. Comparing the whole record shows that it was told exactly
    // once.
    EXPECT_FALSE(flow_.BeginListFiles(false, &outcomes_));
    EXPECT_EQ(outcomes_.seen, (std::vector<std::string>{"list 0"}));
    EXPECT_EQ(flow_.ListCount(FileType::Career), 1) << "the lists are kept";
}

TEST_F(SaveLoadFlowTest, AnUncheckedListingNamesTheFilesAndACheckedOneReadsWhatIsUnread)
{
    SaveNew();
    // Forgets the rows but not the files, which makes the storage worth listing again.
    flow_.ClearLists();
    // Without the check the listing stops at the names and leaves done false, so no summary can be
    // shown from these entries yet.
    ASSERT_TRUE(flow_.BeginListFiles(false, &outcomes_));
    Run();
    ASSERT_EQ(flow_.ListCount(FileType::Career), 1);
    EXPECT_FALSE(flow_.Entry(FileType::Career, 0)->done) << "its summary is not read";
    ASSERT_TRUE(flow_.BeginListFiles(true, &outcomes_)) << "an unread summary is worth a checked listing";
    Run();
    EXPECT_TRUE(flow_.Entry(FileType::Career, 0)->done);
    EXPECT_FALSE(flow_.BeginListFiles(true, &outcomes_)) << "all read: nothing more to list";
}

TEST_F(SaveLoadFlowTest, PromptTextsJoinTheirPartsWithOneBlank)
{
    int32_t kind = 0;
    // The bits of 0x45 select two sentences, which are joined by a single blank. The kind is
    // handed back through the last argument. The same bits with 2 as first argument give another
    // text and another kind, so neither value can be read without the other.
    EXPECT_EQ(ui::SaveLoadPromptText(0, 0x45, kind), "AUTO-SAVE IS ON. THE LAST SAVE DID NOT FINISH.");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ui::SaveLoadPromptText(0, 0x0A, kind), "NOTHING HAS BEEN SAVED YET. SAVE YOUR CAREER NOW?");
    EXPECT_EQ(ui::SaveLoadPromptText(2, 0x45, kind), "PLEASE WAIT: THE FILES ARE STILL BEING WRITTEN.");
    EXPECT_EQ(kind, 2);
}

TEST_F(SaveLoadFlowTest, ScreenTypesAreOnlyThoseTheScreenSets)
{
    EXPECT_FALSE(flow_.TypeListed(FileType::Career));
    // The first mask says which types are listed and the second which are permitted, with one bit
    // for each type. 0b101 lists Career and Export but not Roster, and 0b001 permits Career alone,
    // so a type can be listed without being permitted.
    flow_.SetScreenTypes(0b101, 0b001);
    EXPECT_TRUE(flow_.TypeListed(FileType::Career));
    EXPECT_FALSE(flow_.TypeListed(FileType::Roster));
    EXPECT_TRUE(flow_.TypeListed(FileType::Export));
    EXPECT_TRUE(flow_.TypePermitted(FileType::Career));
    EXPECT_FALSE(flow_.TypePermitted(FileType::Export));
}

TEST_F(SaveLoadFlowTest, AStoredFileIsWrittenOverOnlyOnceTheUserSaysSoUnlessItIsTheCareersOwn)
{
    SaveNew();
    SaveNew();  // the career's own file is now slot 1, the last it was saved to
    // Slot 0 was written an hour before, so that the newer file heads the rows whatever second each save took.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(root_ / "Career0" / "Career0", now - std::chrono::hours(1));
    List();
    // Puts slot 1 on row 0, so that a slot number and a row number mean different files in the
    // calls below.
    ASSERT_EQ(PositionOf(1), 0);
    const int32_t first = WrittenBy(0);
    // The two saves of the preparation may have been counted, so counting starts again here.
    prompts_.questions = 0;
    prompts_.decline = true;
    // The argument is a slot: 0 is the other career's file, though row 0 shows slot 1. The last
    // argument permits writing over without asking, but just for the career's own file, so this
    // one is still asked about.
    ASSERT_TRUE(flow_.BeginWriteChosen(0, &outcomes_, true));
    Run();
    EXPECT_EQ(prompts_.questions, 1) << "another career's file is asked about";
    EXPECT_EQ(outcomes_.seen.back(), "write 12") << "declined";
    List();
    EXPECT_EQ(WrittenBy(0), first) << "a declined overwrite leaves the file as it was";

    ASSERT_TRUE(flow_.BeginWriteChosen(1, &outcomes_, false));
    Run();
    EXPECT_EQ(prompts_.questions, 2) << "without the overwrite flag even its own file is asked about";
    EXPECT_EQ(outcomes_.seen.back(), "write 12");
    prompts_.decline = false;
    List();
    // This call takes a row, unlike BeginWriteChosen, hence the search for the row of slot 0. Once
    // accepted, the write also makes slot 0 the career's own file, which the last part of the test
    // relies on.
    ASSERT_TRUE(flow_.BeginWriteEntry(PositionOf(0), &outcomes_));
    Run();
    EXPECT_EQ(prompts_.questions, 3) << "a stored file's row asks too";
    EXPECT_EQ(outcomes_.seen.back(), "write 0");
    List();
    const int32_t rewritten = WrittenBy(0);
    EXPECT_GT(rewritten, first);
    ASSERT_TRUE(flow_.BeginWriteChosen(0, &outcomes_, true));
    Run();
    EXPECT_EQ(prompts_.questions, 3) << "its own file, just saved, is written over unasked";
    EXPECT_EQ(outcomes_.seen.back(), "write 0");
    List();
    EXPECT_GT(WrittenBy(0), rewritten);
}

TEST_F(SaveLoadFlowTest, TheNewestCareerLoadsAndItsFileTakesTheNextSave)
{
    List();
    // The storage is listed but holds no career, so the call is turned down and no operation is
    // left open.
    EXPECT_FALSE(flow_.ReadNewest(&outcomes_)) << "nothing saved, nothing to load";
    EXPECT_EQ(flow_.Step(), ui::StepState::Idle);
    SaveNew();
    SaveNew();
    SaveNew();
    // Slot 1 was written last, the others an hour and two before.
    const auto now = std::filesystem::file_time_type::clock::now();
    // Moves slot 0 back by one hour and slot 2 by three, so slot 1 is the newest by its time. Slot
    // 2 was the last one saved, which keeps the two notions apart: a later save into Career1 can
    // come only from having loaded it.
    for (const int slot : {0, 2}) {
        const std::string name = "Career" + std::to_string(slot);
        std::filesystem::last_write_time(root_ / name / name, now - std::chrono::hours(1 + slot));
    }
    List();
    ASSERT_EQ(flow_.NewestEntry(FileType::Career)->name, "Career1");
    const int32_t loaded = WrittenBy(1);
    ASSERT_TRUE(flow_.ReadNewest(&outcomes_));
    // Checked before Run, while the read is still under way.
    EXPECT_EQ(flow_.StepCode(), static_cast<int32_t>(ui::SaveLoadOperation::Read));
    Run();
    EXPECT_EQ(outcomes_.seen.back(), "read 0");
    ASSERT_TRUE(flow_.BeginSaveCareerNow(&outcomes_));
    Run();
    List();
    EXPECT_EQ(flow_.ListCount(FileType::Career), 3) << "the loaded career's save goes back into its own file";
    EXPECT_GT(WrittenBy(1), loaded);
}

TEST_F(SaveLoadFlowTest, ANewCareersFirstSaveTakesANewFileNotTheFileOfTheCareerBefore)
{
    SaveNew();
    List();
    const int32_t before = WrittenBy(0);
    // Makes the flow forget which file belongs to the career. Without this the save below would go
    // back into Career0.
    flow_.NewSession();
    ASSERT_TRUE(flow_.BeginSaveCareerNow(&outcomes_));
    Run();
    List();
    EXPECT_EQ(flow_.ListCount(FileType::Career), 2);
    EXPECT_EQ(WrittenBy(0), before) << "the career before keeps its file";

    // With the lists unread, as after the interface started again, the files are listed first.
    flow_.NewSession();
    // With the lists empty the free slot is unknown, so BeginSaveCareerNow has to list the files
    // itself. BeginWriteNew refuses in the same state.
    flow_.ClearLists();
    ASSERT_EQ(flow_.Storage(), ui::StorageState::SetUp);
    outcomes_.seen.clear();
    ASSERT_TRUE(flow_.BeginSaveCareerNow(&outcomes_));
    Run();
    EXPECT_EQ(outcomes_.seen, (std::vector<std::string>{"write 0"})) << "the listing is the save's own affair";
    List();
    EXPECT_EQ(flow_.ListCount(FileType::Career), 3);
    EXPECT_EQ(WrittenBy(0), before);
}

TEST_F(SaveLoadFlowTest, AListingRequestEndsWithTheStoragesAnswer)
{
    ASSERT_TRUE(flow_.BeginAutoList(&outcomes_));
    EXPECT_EQ(flow_.StepCode(), static_cast<int32_t>(ui::SaveLoadOperation::ListRequest));
    // The refusal goes to the same listener as code 15, and the first request carries on unharmed,
    // as the "list 0" after Run shows.
    EXPECT_FALSE(flow_.BeginList(true, &outcomes_)) << "one operation at a time";
    EXPECT_EQ(outcomes_.seen.back(), "list 15");
    Run();
    EXPECT_EQ(outcomes_.seen.back(), "list 0");
    EXPECT_EQ(flow_.Step(), ui::StepState::Idle);
}

/// A save screen's listener that records how it finished.
struct Finishing final : ui::SaveScreenListener {
    using SaveScreenListener::SaveScreenListener;
    // Makes the listener current without beginning a save, unlike Start, so a test can hand it
    // notices directly.
    void Open() { MakeCurrent(); }
    void Finish(int32_t code) override { finished.push_back(code); }
    std::vector<int32_t> finished;
};

TEST_F(SaveLoadFlowTest, ASaveScreenListenerFinishesOnceWithTheCodeOfItsNotice)
{
    using Notice = void (*)(Finishing&);
    const struct {
        const char* what;
        Notice notice;
        int32_t finished;
    } cases[] = {
        {"a save done, whatever its detail", [](Finishing& l) { l.WriteFinished(0, 3); }, 0},
        {"a save that failed", [](Finishing& l) { l.WriteFinished(7, 7); }, 3},
        {"a read done", [](Finishing& l) { l.ReadFinished(0, 0); }, 0},
        {"a read that only found the file there", [](Finishing& l) { l.ReadFinished(2, 11); }, 0},
        {"a removal that failed", [](Finishing& l) { l.RemoveFinished(9, 9); }, 3},
        {"the storage lost outside the save", [](Finishing& l) { l.StorageNotice(1); }, 3},
    };
    for (const auto& c : cases) {
        // A new listener for each row, because finishing takes a listener out of its current place
        // and a used one would carry its earlier record.
        Finishing listener;
        listener.Open();
        ASSERT_EQ(ui::SaveScreenListenerCurrent(), &listener);
        c.notice(listener);
        EXPECT_EQ(listener.finished, (std::vector<int32_t>{c.finished})) << c.what;
        EXPECT_EQ(ui::SaveScreenListenerCurrent(), nullptr) << c.what;
        EXPECT_TRUE(listener.IsNotCurrent()) << c.what;
    }
    EXPECT_EQ(ui::SaveScreenPopupType(), 0) << "no notice was shown";

    Finishing missing;
    missing.Open();
    // The same first code leads two ways by its detail: 3 records that the device is missing,
    // while 2, used below, shows a popup and holds back the finish.
    missing.WriteFinished(1, 3);
    EXPECT_TRUE(ui::SaveScreenDeviceMissing());

    Finishing waiting;
    waiting.Open();
    waiting.WriteFinished(1, 2);
    EXPECT_TRUE(waiting.finished.empty()) << "storage not ready is told first";
    EXPECT_EQ(ui::SaveScreenPopupType(), ui::kSaveScreenStoragePopup);
    // The listener stays current while the popup is open, since the popup's answer is what
    // finishes it with 3.
    EXPECT_EQ(ui::SaveScreenListenerCurrent(), &waiting);
    EXPECT_FALSE(ui::SaveScreenDeviceMissing());
    waiting.OnPopupResult(0);
    EXPECT_EQ(waiting.finished, (std::vector<int32_t>{3}));
    EXPECT_EQ(ui::SaveScreenListenerCurrent(), nullptr);
    // Takes back the popup request, which would otherwise stay for whatever comes next.
    ui::GenPopCancelRequest();

    Finishing reporting(Finishing::kScreenKind, Finishing::Mode::ReportsFailures);
    reporting.Open();
    // ProgressCode returns the code it was given and remembers failures on the way: 11 is not
    // remembered, 7 is. In this mode a remembered failure turns a final 0 into 2.
    EXPECT_EQ(reporting.ProgressCode(11), 11);
    EXPECT_FALSE(ui::SaveScreenErrorSeen()) << "an overwrite is no failure";
    EXPECT_EQ(reporting.ProgressCode(7), 7);
    ui::SaveScreenListenerFinish(reporting, 0);
    EXPECT_EQ(reporting.finished, (std::vector<int32_t>{2})) << "a failure seen on the way is reported";
}

TEST_F(SaveLoadFlowTest, ASaveScreenListenersStartSavesTheCareerAndItsEndFinishesIt)
{
    List();
    Finishing listener;
    listener.Start();
    EXPECT_EQ(ui::SaveScreenListenerCurrent(), &listener);
    Run();
    EXPECT_EQ(listener.finished, (std::vector<int32_t>{0}));
    EXPECT_EQ(ui::SaveScreenListenerCurrent(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(root_ / "Career0"));

    // Begun but not run, so the flow is busy when the second listener starts. That one is finished
    // with 3 inside Start, without any tick.
    ASSERT_TRUE(flow_.BeginListFiles(true, &outcomes_));
    Finishing refused;
    refused.Start();
    EXPECT_EQ(refused.finished, (std::vector<int32_t>{3})) << "another operation runs: refused and finished";
    // Lets the listing come to its end, so that TearDown does not shut the flow down in the middle
    // of an operation.
    Run();
}

/// Takes the place of the slot list's clip and records the script calls on it.
class SlotClip final : public kiv::KivExtensionObject {
public:
    // Static because the native functions have no object to write to. It therefore lasts from test
    // to test, and SetUp empties it.
    static inline std::vector<std::string> calls;
    static constexpr const char* kName = "SlotClip";
    kiv::QvStringC ClassName() const override { return kName; }
    void RegisterNatives() override
    {
        // These are the script functions the slot list calls on its clip: one when a busy time
        // begins, one when it ends and one to show a text.
        Set("OnBeginProcessing", kiv::KivExtObject::CreateNewKivFunction(Begin));
        Set("OnEndProcessing", kiv::KivExtObject::CreateNewKivFunction(End));
        Set("SetStatusText", kiv::KivExtObject::CreateNewKivFunction(Status));
    }

private:
    static kiv::KivValue* Begin(kiv::KivValue*, int32_t) { return Note("begin"); }
    static kiv::KivValue* End(kiv::KivValue*, int32_t) { return Note("end"); }
    static kiv::KivValue* Status(kiv::KivValue*, int32_t count)
    {
        // ToCString fills the buffer and returns the length, which is where the terminator goes.
        // Without an argument the buffer stays zero and the call is recorded with an empty text.
        std::array<char, 256> text{};
        if (count > 0)
            text[kiv::KivExtObject::GetParam(0)->ToCString(text)] = 0;
        return Note(std::string("status ") + text.data());
    }
    static kiv::KivValue* Note(std::string call)
    {
        calls.push_back(std::move(call));
        return kiv::KivExtObject::GetUndefinedValue();
    }
};

class FileSlotListTest : public SaveLoadFlowTest {
protected:
    // The interface must be running before the clip is registered with it, and the save flow must
    // be set up before either, since the slot list works on the shared flow.
    void SetUp() override
    {
        SaveLoadFlowTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        clip_ = new SlotClip();
        // The clip is counted by references. This one is the fixture's own and keeps the clip
        // alive until Release in TearDown, so it must never be deleted directly.
        clip_->AddRef();
        kiv::KivExtObjectRegister(clip_);
        SlotClip::calls.clear();
    }
    void TearDown() override
    {
        // A popup left open by a test is dropped first. Then the clip is unregistered before its
        // reference is given up, and the interface stops before the flow it uses is shut down.
        ui::GenPopCancelRequest();
        kiv::KivExtObjectUnregister(clip_);
        clip_->Release();
        ui::StopGameUi();
        SaveLoadFlowTest::TearDown();
    }
    // Calls a native of the named script object and returns its answer as text, with several
    // values joined by commas. It also fails the test if the call cannot be made, so a misspelt
    // name does not pass as an empty answer.
    static std::string Call(const char* native, std::vector<kiv::KivValue*> arguments = {},
                            const char* object = "SkvUISkivorFileSlotList_GS")
    {
        std::array<char, 2048> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, object, arguments));
        return answer.data();
    }
    // The list is spawned under the clip's own name, which is how its calls arrive at SlotClip.
    // The natives take the same key as first argument to find the list that is meant.
    static kiv::KivValue* Key() { return kiv::KivNewString(SlotClip::kName); }
    static kiv::KivValue* Int(int32_t value) { return kiv::KivNewInteger(value); }
    /// The list of the save screen, or with the kind "Load" that of the load screen.
    void Spawn(const char* kind = "")
    {
        (void)Call(
            "SpawnComponent",
            {Key(), kiv::KivNewString("SkvUI"), kiv::KivNewString("SkivorFileSlotList"), kiv::KivNewString(kind)},
            "ScreenFactory");
    }
    SlotClip* clip_ = nullptr;
};

TEST_F(FileSlotListTest, RowsShowEachCareersSummaryAndARemovalRebuildsTheList)
{
    for (int n = 0; n < 2; ++n) {
        List();
        ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
        Run();
    }
    Spawn();
    EXPECT_EQ(Call("OnInit", {Key()}), "false,false,false") << "no career runs, so no new file is offered";
    // OnInit has just begun the listing; the rows are not there until it has run.
    Run();
    EXPECT_EQ(Call("RetrieveSlotCount", {Key()}), "2");
    EXPECT_EQ(Call("RetrieveSlotData", {Key(), Int(0)}).substr(0, 2), "0,");
    const std::string row = Call("RetrieveSlotData", {Key(), Int(1)});
    // The first name is cut to its initial, and the play time of the summary becomes hours and
    // minutes. The slot number is left out of the expected text, as either file may be on this
    // row.
    EXPECT_NE(row.find("A.BRISK,TIME PLAYED: 3:05,FILE: CAREER"), std::string::npos) << row;
    EXPECT_NE(row.find(",2,"), std::string::npos) << "rows are numbered from 1: " << row;
    EXPECT_EQ(Call("RetrieveSlotData", {Key(), Int(2)}), "undefined");
    EXPECT_EQ(Call("RetrieveSlotData", {Key()}), "undefined");

    // Drops the calls made by the first listing, so that what follows concerns the removal alone.
    SlotClip::calls.clear();
    (void)Call("OnDeletePressed", {Key(), Int(7)});
    EXPECT_TRUE(SlotClip::calls.empty()) << "a slot past the list is ignored";
    (void)Call("OnDeletePressed", {Key(), Int(0)});
    Run();
    // A removal is followed by a new listing. The second Run covers a manager that goes idle
    // between the two; if the first has already done both, it returns at once.
    Run();
    EXPECT_EQ(Call("RetrieveSlotCount", {Key()}), "1");
    EXPECT_EQ(std::count(SlotClip::calls.begin(), SlotClip::calls.end(), "begin"),
              std::count(SlotClip::calls.begin(), SlotClip::calls.end(), "end"))
        << "every busy state ends";
    EXPECT_EQ(ui::FileSlotListController::StatusText(), franchise::LookupUiText("MC21"));
}

TEST_F(FileSlotListTest, AFinishedListingGivesThePadsTheScreensKeysAgain)
{
    shell::SetInputContext(shell::InputContext::Menu);
    Spawn();
    (void)Call("OnInit", {Key()});
    // Done after the listing has begun and before it runs, so the context found set again
    // afterwards can have been restored only by the listing's end.
    shell::ResetPadCallbacks();
    ASSERT_FALSE(shell::IsInputContextSet());
    Run();
    EXPECT_TRUE(shell::IsInputContextSet()) << "the listing's end puts the current context's keys back";
    EXPECT_EQ(shell::GetInputContext(), shell::InputContext::Menu);
}

TEST_F(FileSlotListTest, TheLoadQuestionSendsBackToTheLoadScreenOnNoAndWhenTheFilesChangedUnderIt)
{
    constexpr int32_t kScreenLevel = 2;
    constexpr uint8_t kYes = 0;
    constexpr uint8_t kNo = 1;
    constexpr int32_t kStorageChanged = 2;
    SaveNew();
    Spawn(ui::kLoadSlotListKind.data());
    (void)Call("OnInit", {Key()});
    Run();
    ASSERT_EQ(Call("RetrieveSlotCount", {Key()}), "1");
    // Gives popups and screen changes time to play out. An answer asks for a new screen, but the
    // screen is up only after some frames.
    const auto settle = [] {
        for (int32_t frame = 0; frame < 60; ++frame)
            ui::GameUiFrame();
    };
    const auto fileScreenUp = [] {
        return ui::GetScreenLevelManager()->ScreenIdOfLevel(kScreenLevel) == ui::kLoadSlotScreen;
    };

    (void)Call("OnLoadPressed", {Key(), Int(0)});
    // Kept to compare after the answer: another listener may take its place, but it must no longer
    // be this one.
    const ui::SaveLoadListener* asking = flow_.ScreenListener();
    ASSERT_NE(asking, nullptr) << "the question listens for changes of the files";
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("MC35"));
    EXPECT_EQ(ui::GenPopCurrent().title, franchise::LookupUiText("SL03"));
    settle();
    ui::GenPopAnswer(kNo);
    settle();
    EXPECT_TRUE(fileScreenUp()) << "no goes back to the files it was asked from, not to the save screen";
    EXPECT_FALSE(flow_.PendingLoad()) << "and loads nothing";
    EXPECT_NE(flow_.ScreenListener(), asking) << "the question no longer listens";

    (void)Call("OnLoadPressed", {Key(), Int(0)});
    ASSERT_NE(flow_.ScreenListener(), nullptr);
    // Plays a change of the stored files while the question is open, without touching the disk.
    // The question stays up and acts on the change when it is answered.
    flow_.ScreenListener()->StorageNotice(kStorageChanged);
    settle();
    // The question was about files that may be gone, so yes opens a second popup in place of
    // picking the career. No frames are needed between the answer and the new popup's text.
    ui::GenPopAnswer(kYes);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("MC36")) << "yes is told that the files changed";
    EXPECT_FALSE(flow_.PendingLoad()) << "what may be gone is not loaded";
    settle();
    ui::GenPopAnswer(kYes);
    settle();
    EXPECT_TRUE(fileScreenUp()) << "the notice's answer goes back to the files";
    EXPECT_FALSE(flow_.PendingLoad());

    (void)Call("OnLoadPressed", {Key(), Int(0)});
    settle();
    ui::GenPopAnswer(kYes);
    EXPECT_TRUE(flow_.PendingLoad()) << "with the files as they were, yes picks the career to load";
}

TEST_F(FileSlotListTest, AListEndedWhileItsListingRunsIsNotToldAndTheNextListingIs)
{
    Spawn();
    (void)Call("OnInit", {Key()});
    // Makes sure that the list is removed in the middle of its operation, which is the case this
    // test is about.
    ASSERT_TRUE(flow_.Busy()) << "the list's own listing runs";
    (void)Call("KillComponent", {Key(), kiv::KivNewString("SkvUI"), kiv::KivNewString("SkivorFileSlotList")},
               "ScreenFactory");
    ASSERT_EQ(ui::LiveWidgetInstanceCount(), 0);
    // The operation goes on without its listener. If the flow still held the removed list, the end
    // of the listing would call an object that no longer exists.
    Run();
    EXPECT_FALSE(flow_.Busy());
    EXPECT_EQ(flow_.Storage(), ui::StorageState::Listed) << "the listing ran to its end, telling no one";
    outcomes_.seen.clear();
    List();
    EXPECT_EQ(outcomes_.seen, (std::vector<std::string>{"list 0"}));
}

TEST_F(FileSlotListTest, AListThatGoesWhileASaveScreenWaitsFinishesItUnsavedAndASaveThroughItFinishesItDone)
{
    Finishing waiting;
    waiting.Open();
    Spawn();
    (void)Call("KillComponent", {Key(), kiv::KivNewString("SkvUI"), kiv::KivNewString("SkivorFileSlotList")},
               "ScreenFactory");
    // Nobody is left to make the save once the list has gone, so the waiting screen is finished
    // with 3 and not left waiting.
    EXPECT_EQ(waiting.finished, (std::vector<int32_t>{3}));
    EXPECT_EQ(ui::SaveScreenListenerCurrent(), nullptr);

    Finishing saving;
    saving.Open();
    // Made directly, without a script component, because this part needs just the notices the
    // controller passes on to the current save screen listener.
    ui::FileSlotListController list(ui::ControllerKind{}, "list");
    list.WriteFinished(0, 0);
    EXPECT_EQ(saving.finished, (std::vector<int32_t>{0})) << "the save it waited for is done";
    list.WriteFinished(0, 0);
    EXPECT_EQ(saving.finished.size(), 1u) << "finished once";
}

TEST_F(FileSlotListTest, TheSaveAndLoadScreensShowEveryStoredCareerOnARowOfItsOwn)
{
    for (int n = 0; n < 2; ++n) {
        List();
        ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
        Run();
    }
    // The same level whose overlay, OVERLAY_2, is read below; the two must agree.
    constexpr int32_t kScreenLevel = 2;
    // Reads the text as the running movie holds it, so the check covers the way from file to
    // screen and not just the controller's answer.
    const auto shown = [](const std::string& name) {
        std::array<char, 256> text{};
        kiv::KivGetVariableText(("_root.OVERLAY_2.lines." + name).c_str(), text);
        return std::string(text.data());
    };
    for (const int32_t screen : {ui::kFileSlotScreen, ui::kFileSlotScreen + 1}) {
        ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        ASSERT_TRUE(
            manager->RequestScreen(screen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        // Frames and manager ticks take turns, because the screen begins the listing and the
        // manager completes it. The loop stops once the second row has its file text, or after 60
        // frames, and the checks below then report what is missing.
        for (int32_t frame = 0; frame < 60 && shown("r1.d").find("FILE") == std::string::npos; ++frame) {
            ui::GameUiFrame();
            Run();
        }
        // Both careers are written by the same skivor, each named with the team it was saved with (his name with a
        // space after the initial, as the other lists show it); each row reads its own file.
        for (const std::string row : {"r0", "r1"}) {
            const std::string title = shown(row + ".t");
            // The title must go on after the blanks; the name alone would mean that the team was
            // not found.
            EXPECT_TRUE(title.starts_with("A. BRISK   ") && title.size() > std::string("A. BRISK   ").size())
                << "screen " << screen << ", " << row << ": " << title;
            EXPECT_NE(shown(row + ".d").find("FILE: CAREER"), std::string::npos) << "screen " << screen << ", " << row;
        }
        EXPECT_NE(shown("r0.d"), shown("r1.d")) << "two files";
        EXPECT_EQ(shown("r2.t"), "") << "nothing past the stored files";
    }
}

TEST_F(FileSlotListTest, TheManagersMessagesArePopupsWhoseAnswerLetsTheSaveFinish)
{
    List();
    client_->Manager().SetSilent(false);
    client_->SetPromptListener(&flow_);
    // A fixed number of ticks in place of Run, which would fail here: the manager cannot go idle
    // until the popup has been answered.
    const auto tick = [] {
        constexpr int kTicks = 50;
        for (int i = 0; i < kTicks; ++i)
            (void)saves::SaveManagerTick();
    };
    ASSERT_TRUE(flow_.BeginWriteNew(&outcomes_));
    tick();
    // The file is written, and the manager waits for the user to take note of it.
    EXPECT_TRUE(std::filesystem::exists(root_ / "Career0"));
    EXPECT_EQ(outcomes_.seen.back(), "list 0") << "nothing is finished before the message is answered";
    // A reference to the current request, so it also shows what the frames below bring up.
    const ui::GenPopRequest& popup = ui::GenPopCurrent();
    for (int32_t frame = 0; frame < 30 && !ui::GenPopIsShowing(); ++frame)
        ui::GameUiFrame();
    ASSERT_TRUE(ui::GenPopIsShowing()) << "the message is a popup";
    EXPECT_EQ(popup.kind, ui::GenPopKind::OneButton);
    // The flow is compared through its popup listener base, whose address can differ from that of
    // the whole object.
    EXPECT_EQ(popup.listener, static_cast<ui::GenPopResultListener*>(&flow_)) << "its answer goes to the manager";
    EXPECT_NE(flow_.Flags() & ui::SaveLoadFlag::kQuestionPopup, 0u);
    ui::GenPopAnswer(0);
    tick();
    EXPECT_EQ(outcomes_.seen.back(), "write 0");
    EXPECT_EQ(flow_.Flags() & (ui::SaveLoadFlag::kQuestionPopup | ui::SaveLoadFlag::kMessagePopup), 0u);
    flow_.Shutdown();
    EXPECT_EQ(client_->PromptListener(), nullptr) << "a state that has gone answers nothing";
    // Puts the fixture's listener back after the flow has withdrawn itself. TearDown shuts the
    // flow down once more, so Shutdown has to bear being called twice.
    client_->SetPromptListener(&prompts_);
}

TEST_F(FileSlotListTest, TheFileTypeSelectKeepsTheFlowsSelection)
{
    Spawn();
    (void)Call("SpawnComponent",
               {kiv::KivNewString("types"), kiv::KivNewString("SkvUI"), kiv::KivNewString("SkivorFileTypeSelect"),
                kiv::KivNewString("")},
               "ScreenFactory");
    const char* select = "SkvUISkivorFileTypeSelect_GS";
    // Two types share the label ROSTER, so the selection is passed by its number and not by its
    // text.
    EXPECT_EQ(Call("RetrieveFileTypeStrings", {kiv::KivNewString("types")}, select), "CAREER,ROSTER,ROSTER");
    (void)Call("SendSelectedFileType", {kiv::KivNewString("types"), Int(1)}, select);
    EXPECT_EQ(Call("RetrieveSelectedFileType", {kiv::KivNewString("types")}, select), "1");
    (void)Call("SendSelectedFileType", {kiv::KivNewString("types"), Int(9)}, select);
    EXPECT_EQ(Call("RetrieveSelectedFileType", {kiv::KivNewString("types")}, select), "1")
        << "out of range is kept out";
    (void)Call("SendSelectedFileType", {kiv::KivNewString("types")}, select);
    EXPECT_EQ(Call("RetrieveSelectedFileType", {kiv::KivNewString("types")}, select), "0") << "missing reads as 0";
}

}  // namespace
