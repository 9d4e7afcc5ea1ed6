// Career saves through the client on the real engine: a franchise saved, changed and loaded back; a damaged save that
// leaves the running franchise as it was; parts that fail.
#include "franchise/data/databases/databases.h"
#include "franchise/data/db.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/playbook_list.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/staff/owner/owner_season.h"
#include "saves/save_client.h"
#include "saves/save_file.h"
#include "saves/save_kinds.h"
#include "shell/saves/career_save.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace shell {
namespace {

using namespace core::literals;
using namespace tdb::literals;

// Season state reduced to one marker byte. Its members are static because Write and Read run
// without an object, so they carry over from test to test: the fixture resets `writes` and
// `applied`, and tests without it must set what they use.
struct Blob {
    static inline bool writes = true;
    static inline int applied = 0;
    static inline std::vector<std::byte> lastRead;
    // The return value decides whether the part counts as written. A false result must make the
    // whole save fail.
    static bool Write(std::span<std::byte> records)
    {
        records[0] = std::byte{42};
        return writes;
    }
    // The count tells state that was really applied from state that was refused, and the copy
    // outlives the part's buffer.
    static bool Read(std::span<const std::byte> records)
    {
        ++applied;
        lastRead.assign(records.begin(), records.end());
        return true;
    }
};

// A streaming kind with two parts, sent in the order franchise, then blob. It refers to parts
// owned by the fixture, which must outlive it. The marker 7 in the first part and the count of
// resets let tests see how far a load went.
class CareerKind : public saves::StreamingSaveKind {
public:
    CareerKind(saves::SavePart& franchise, saves::SavePart& blob)
        : saves::StreamingSaveKind(saves::kCareerSaveKind, {&franchise, &blob})
    {}
    int resets = 0;

protected:
    void FillFirst(std::span<std::byte> first) override { first[0] = std::byte{7}; }
    void ResetForLoad() override { ++resets; }
};

// Keeps outcomes as text in order of arrival, with status and error as numbers. The failed
// operation isn't recorded.
class Events : public saves::SaveEventListener {
public:
    void Saved() override { outcomes.push_back("saved"); }
    void Loaded() override { outcomes.push_back("loaded"); }
    void Failed(saves::SaveOperation, saves::SaveStatus status, saves::SaveError error) override
    {
        outcomes.push_back("failed " + std::to_string(static_cast<int>(status)) + " " +
                           std::to_string(static_cast<int>(error)));
    }
    void EntryFound(size_t kind, const saves::SaveEntry& entry) override
    {
        outcomes.push_back("entry " + std::to_string(kind) + " " + entry.name);
    }
    std::vector<std::string> outcomes;
};

// Keeps the prompt texts; Run needs only the length of this list to see that a new prompt has
// appeared.
class Prompts : public saves::SavePromptListener {
public:
    void Show(const std::string&, const std::string& text, const std::vector<std::string>&) override
    {
        shown.push_back(text);
    }
    void Close() override {}
    std::vector<std::string> shown;
};

// Puts the save-data client on top of the franchise fixture's open database and registers the test
// kind in slot 0. Tests request a save or load and then call Run before they look at the outcomes.
class CareerSaveTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("strandel_career_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        client_ = &saves::SaveDataClientCreate();
        client_->Init();
        client_->Manager().SetRootDirectory(root_.string());
        client_->Manager().SetSilent(true);  // every prompt answers itself
        // The client takes ownership of the kind, so kind_ is a borrowed pointer that may be used
        // only while this registration lasts.
        auto kind = std::make_unique<CareerKind>(franchise_, blob_);
        kind_ = kind.get();
        client_->RegisterKind(0, std::move(kind));
        client_->SetEventListener(&events_);
        client_->SetPromptListener(&prompts_);
        Blob::writes = true;
        Blob::applied = 0;
    }
    // Takes things down in reverse: the client stops before its folder goes, and the database that
    // its parts read and write is closed last.
    void TearDown() override
    {
        client_->Shutdown();
        saves::SaveDataClientDestroy();
        std::filesystem::remove_all(root_);
        test::FranchiseTest::TearDown();
    }

    // Silent mode answers the usual prompts; one that is shown all the same gets First. The tick
    // limit turns a stuck manager into a failure.
    void Run()
    {
        for (int tick = 0; tick < 100; ++tick) {
            const size_t shown = prompts_.shown.size();
            if (saves::SaveManagerTick() == 0)
                return;
            if (prompts_.shown.size() != shown)
                client_->Manager().Answer(saves::SaveAnswer::First);
        }
        FAIL() << "the manager never went idle";
    }

    // Reads the checksum of the database content with row order included, so a load that brings
    // back the right rows in another order is noticed too. EXPECT is used because a fatal
    // assertion needs a function that returns void.
    static uint32_t Checksum()
    {
        uint32_t checksum = 0;
        EXPECT_EQ(tdb::DbContentChecksum(franchise::kFranchiseDb, std::nullopt, tdb::DbRowOrder::Counts, checksum),
                  tdb::DbResult::Ok);
        return checksum;
    }

    // Moves the season year on by one, the smallest change that the checksum must notice. A failed
    // ASSERT leaves only this helper and not the calling test.
    static void ChangeTheFranchise()
    {
        int32_t year = 0;
        ASSERT_EQ(tdb::DbExec("select SEYR into ? from SEAI"_q, &year), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SEAI set SEYR = ?"_q, year + 1), tdb::DbResult::Ok);
    }

    std::filesystem::path File() const { return root_ / "Career1" / "Career1"; }

    std::filesystem::path root_;
    // The registered kind holds references to these two parts; TearDown shuts the client down
    // before they are destroyed.
    saves::DatabaseSavePart franchise_{franchise::kFranchiseDb, 1'740'800};
    saves::StateBlobPart blob_{Blob::Write, Blob::Read};
    saves::SaveDataClient* client_ = nullptr;
    CareerKind* kind_ = nullptr;
    Events events_;
    Prompts prompts_;
};

TEST_F(CareerSaveTest, AFranchiseSavedAndChangedLoadsBackAsItWas)
{
    const uint32_t saved = Checksum();
    // Slot 0 with number 1 gives the save named Career1. A true result means that the request was
    // taken; the outcome arrives later through the events.
    ASSERT_TRUE(client_->SaveKindNow(0, 1, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));

    // Reads the file without the client, so the layout on disk is checked apart from the code that
    // loads it.
    saves::SaveParts parts;
    ASSERT_EQ(saves::ReadSaveAt(File().string(), parts), saves::SaveResult::Ok);
    EXPECT_EQ(parts.first.size(), saves::kCareerSaveKind.firstSize);
    EXPECT_EQ(parts.first[0], std::byte{7});
    ASSERT_EQ(parts.second.size(), saves::kCareerSaveKind.secondSize) << "the filler pads to the kind's total";
    EXPECT_EQ(parts.second.back(), saves::FillerPart::kFill);

    ChangeTheFranchise();
    // Guards the test itself: without a real difference here, a load that did nothing would pass.
    ASSERT_NE(Checksum(), saved);
    std::array<std::byte, 48> copyBack{};
    client_->LoadKind(0, "Career1", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off, copyBack);
    Run();
    EXPECT_EQ(events_.outcomes.back(), "loaded");
    EXPECT_EQ(Checksum(), saved);
    // One reset and one applied blob show that the load went through each step once, without a
    // retry or a second pass.
    EXPECT_EQ(kind_->resets, 1);
    EXPECT_EQ(Blob::applied, 1);
    ASSERT_FALSE(Blob::lastRead.empty());
    EXPECT_EQ(Blob::lastRead[0], std::byte{42});
    EXPECT_EQ(copyBack[0], std::byte{7}) << "the first part stays in the copy-back buffer";
}

// The database, the kind and its parts must stay as they are when the file fails its checks, so
// verification has to finish before the running career is reset.
TEST_F(CareerSaveTest, ADamagedSaveLeavesTheRunningFranchiseUntouched)
{
    ASSERT_TRUE(client_->SaveKindNow(0, 1, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    {
        // Opening for both reading and writing keeps the rest of the file, where output alone
        // would empty it. The enclosing block closes the stream, so the byte is on disk before the
        // load.
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        // Past the header and the 48 bytes of the first part, this lands 1000 bytes into the
        // second. The sizes stay right and only the content is wrong.
        file.seekp(static_cast<std::streamoff>(saves::kSaveHeaderSize + 48 + 1000));
        file.put('\x5A');
    }
    // The running franchise is made to differ from the saved one, so even a partly applied load
    // would change the checksum taken next.
    ChangeTheFranchise();
    const uint32_t running = Checksum();
    client_->LoadKind(0, "Career1", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    EXPECT_EQ(events_.outcomes.back(), "failed 1 8");
    EXPECT_EQ(Checksum(), running);
    EXPECT_EQ(kind_->resets, 0) << "nothing of the running career is reset for a file that fails its checks";
    // A load replaces the database's content, so a refused one must also leave the database open.
    EXPECT_TRUE(tdb::DbIsOpen(franchise::kFranchiseDb));
}

TEST_F(CareerSaveTest, AFailedPartMakesNoSaveAndKeepsTheOldOne)
{
    ASSERT_TRUE(client_->SaveKindNow(0, 1, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    // Size and write time are taken together: a rewrite with equal content would keep the size but
    // move the time.
    const auto before = std::filesystem::file_size(File());
    const auto written = std::filesystem::last_write_time(File());
    Blob::writes = false;
    // The request is still accepted, because the part fails only once the save runs. The failure
    // arrives as an event.
    ASSERT_TRUE(client_->SaveKindNow(0, 1, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    EXPECT_EQ(events_.outcomes.back(), "failed 1 8");
    EXPECT_EQ(std::filesystem::file_size(File()), before);
    EXPECT_EQ(std::filesystem::last_write_time(File()), written);
}

TEST_F(CareerSaveTest, EnumeratedSavesGoToTheirKindAndOthersAreIgnored)
{
    ASSERT_TRUE(client_->SaveKindNow(0, 12, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    // The folder has the layout of a save but a name that doesn't fit the kind, so it must cause
    // no entry and no failure.
    std::filesystem::create_directories(root_ / "Other");
    std::ofstream(root_ / "Other" / "Other") << "not a career";
    // Drops the "saved" outcome so that the comparison below covers the enumeration alone.
    events_.outcomes.clear();
    client_->EnumerateAll();
    Run();
    EXPECT_EQ(events_.outcomes, (std::vector<std::string>{"entry 0 Career12"}));
}

// A name maps to a number only when the prefix is followed by digits. Both a bare prefix and a
// foreign prefix give 0, so 0 has to be read as "no number".
TEST(SaveKindNames, NumbersFollowThePrefix)
{
    class Plain : public saves::SaveKind {
    public:
        Plain() : saves::SaveKind(saves::kCareerSaveKind) {}
        bool FillSave(std::span<std::byte>, std::span<std::byte>) override { return true; }
    } kind;
    EXPECT_EQ(kind.NumberFromName("Career12"), 12);
    EXPECT_EQ(kind.NumberFromName("Career"), 0);
    EXPECT_EQ(kind.NumberFromName("Roster3"), 0);
    EXPECT_EQ(kind.NameForNumber(4), "Career4");
    EXPECT_EQ(kind.DisplayNameWithNumber(4), "Skivor Career-4");
}

// Changes one bit at several places of a stored blob and loads it again. EndLoad returns true each
// time, so a damaged blob doesn't fail the load; its state is merely not applied.
TEST(StateBlob, AChangedByteAfterTheChecksumIsNotApplied)
{
    Blob::writes = true;
    saves::StateBlobPart saving{Blob::Write, Blob::Read};
    ASSERT_TRUE(saving.BeginSave());
    const std::span<const std::byte> chunk = saving.NextSaveChunk();
    // The chunk is a view into the part's own memory, so it is copied before the part goes on to
    // EndSave.
    const std::vector<std::byte> blob(chunk.begin(), chunk.end());
    // The whole blob is a single chunk; the second request must come back empty to end the stream.
    EXPECT_TRUE(saving.NextSaveChunk().empty());
    ASSERT_EQ(blob.size(), saves::StateBlobPart::kSize);
    EXPECT_EQ(blob.back(), saves::FillerPart::kFill);
    ASSERT_TRUE(saving.EndSave());
    // Byte 4 is the first one after the checksum, and the last byte is filler, so the filler is
    // covered by the checksum too. Position 99999 lies past the blob and changes nothing: it is
    // the control case, in which the state must be applied.
    for (const size_t at : {size_t{4}, size_t{2000}, saves::StateBlobPart::kSize - 1, size_t{99999}}) {
        saves::StateBlobPart loading{Blob::Write, Blob::Read};
        ASSERT_TRUE(loading.BeginLoad());
        const std::span<std::byte> buffer = loading.NextLoadBuffer();
        std::copy(blob.begin(), blob.end(), buffer.begin());
        if (at < blob.size())
            buffer[at] ^= std::byte{1};
        // Reset for each position, since the counter is shared and would otherwise carry over.
        Blob::applied = 0;
        EXPECT_TRUE(loading.EndLoad());
        EXPECT_EQ(Blob::applied, at < blob.size() ? 0 : 1) << at;
    }
}

// Builds a message item by hand. The index is present in both forms and only the flag at offset 8
// says whether it counts, so the same number can lead to different strings.
std::vector<std::byte> MessageItem(bool indexed)
{
    // Header, the index at 32 (ids 3 and 12), the block at 64 with 14 strings "s0".."s13".
    std::vector<std::byte> item(64);
    // Writes `width` bytes, lowest first, and grows the item when needed, so later fields can be
    // placed without working out the total size beforehand.
    auto put = [&](size_t at, uint32_t value, size_t width) {
        if (item.size() < at + width)
            item.resize(at + width);
        for (size_t i = 0; i < width; ++i)
            item[at + i] = static_cast<std::byte>(value >> (8 * i));
    };
    put(4, 32, 4);
    put(8, indexed ? 1 : 0, 4);
    put(14, 3, 2);  // a language slot that loading resets to the first
    put(16, 64, 4);
    // Two index entries follow, each a pair of 16-bit values: number 3 leads to string 5 and
    // number 12 to string 13.
    put(40, 2, 4);
    put(48, 3, 2);
    put(50, 5, 2);
    put(52, 12, 2);
    put(54, 13, 2);
    constexpr uint32_t kStrings = 14;
    put(64 + 12, kStrings, 4);
    // Offsets count from the start of the block, not of the item. The block's 16-byte header and
    // 14 offsets of 4 bytes put the first string at 72; "s0" takes 6 bytes with its terminator, so
    // "s1" starts at 78.
    size_t text = 16 + 4 * kStrings;
    for (uint32_t s = 0; s < kStrings; ++s) {
        put(64 + 16 + 4 * s, static_cast<uint32_t>(text), 4);
        const std::string name = "s" + std::to_string(s);
        for (const char c : name) {
            // Each character takes two bytes, as the table holds UTF-16 text.
            put(64 + text, static_cast<uint8_t>(c), 2);
            text += 2;
        }
        put(64 + text, 0, 2);
        text += 2;
    }
    return item;
}

TEST(MessageTable, LooksUpByStringNumberOrThroughTheIndex)
{
    const std::optional<saves::MessageTable> plain = saves::MessageTable::Parse(MessageItem(false));
    // The result is dereferenced below, so a failed parse has to stop the test here.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Lookup(12), u"s12") << "the 13th string of the block";
    EXPECT_EQ(plain->Lookup(14), u"") << "past the block";
    const std::optional<saves::MessageTable> indexed = saves::MessageTable::Parse(MessageItem(true));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->Lookup(3), u"s5");
    // Number 12 gives "s13" through the index but "s12" without it, which shows that the flag is
    // obeyed.
    EXPECT_EQ(indexed->Lookup(12), u"s13");
    EXPECT_EQ(indexed->Lookup(4), u"") << "not in the index";

    std::vector<std::byte> broken = MessageItem(false);
    // With its first and last bytes changed, the offset 148 becomes 0x7F0000F0. Parsing still
    // succeeds and only this string reads as empty, so one bad offset doesn't cost the whole
    // table.
    broken[64 + 16 + 4 * 12] = std::byte{0xF0};  // the 13th string's offset leaves the item
    broken[64 + 16 + 4 * 12 + 3] = std::byte{0x7F};
    const std::optional<saves::MessageTable> damaged = saves::MessageTable::Parse(broken);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Lookup(12), u"");
    // Ten bytes are too few for the header, and in that case parsing itself must fail.
    EXPECT_FALSE(saves::MessageTable::Parse(std::vector<std::byte>(10)));
}

TEST(PromptTexts, NarrowingEscapesAndUpperCasesAndWideningReadsEscapes)
{
    // The no-break space becomes a plain space, and a character outside ASCII becomes an escape
    // with four hex digits. The backslash is escaped as well, as \X005C, so that a typed one can't
    // be taken for the start of an escape.
    EXPECT_EQ(saves::NarrowForDisplay(u"Save\u00a0failed \u0416 \\x"), "SAVE FAILED \\X0416 \\X005CX");
    EXPECT_EQ(saves::WidenName("Career \\x0416"), u"Career \u0416");
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Swaps the small test kind for the game's own career kind and supplies hooks that store one
// number as the season state. It also gives the franchise a user, whom the save's summary
// describes.
class GameCareerSaveTest : public CareerSaveTest {
protected:
    void SetUp() override
    {
        CareerSaveTest::SetUp();
        // The starter franchise has no user yet: the head of the first team's staff becomes him.
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = 1"_q, &skivor_), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor_), tdb::DbResult::Ok);
        // The user was changed directly in the table, so what the franchise remembers about him is
        // reset before anything asks for it.
        franchise::FranUserSkivorReset();
        // The hooks capture this fixture, so the kind must be gone before the fixture is; TearDown
        // shuts the client down in time.
        CareerStateHooks hooks{.writeState =
                                   [this](std::span<std::byte> records) {
                                       // Only one byte is stored, so a test's state_ has to stay
                                       // between 0 and 255 to come back unchanged.
                                       records[0] = std::byte{static_cast<uint8_t>(state_)};
                                       return true;
                                   },
                               .readState =
                                   [this](std::span<const std::byte> records) {
                                       state_ = std::to_integer<int>(records[0]);
                                       return true;
                                   },
                               .resetForLoad = [this] { ++resets_; }};
        // Slot 0 still holds the kind that the base fixture registered. After this call kind_ must
        // not be used.
        client_->UnregisterKind(0);
        client_->RegisterKind(0, SaveFileCareerCreate(std::move(hooks)));
    }

    static int32_t SoundMode() { return franchise::SettingsReadInt(franchise::kSystemOptions, "OSND"_cc); }

    int32_t skivor_ = 0;
    int state_ = 0;
    int resets_ = 0;
};

// The franchise, a system setting and the season state are all changed after the save, so each
// check after the load fails if its own part was not restored.
TEST_F(GameCareerSaveTest, ACareerBringsBackTheFranchiseTheSettingsAndTheSeasonState)
{
    state_ = 17;
    const int32_t soundBefore = SoundMode();
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));
    // The franchise as it was saved: the save's summary ranks the skivors, which keeps each one's best in his row.
    const uint32_t franchiseBefore = Checksum();

    saves::SaveParts parts;
    ASSERT_EQ(saves::ReadSaveAt((root_ / "Career2" / "Career2").string(), parts), saves::SaveResult::Ok);
    ASSERT_EQ(parts.second.size(), saves::kCareerSaveKind.secondSize);
    const saves::CareerSummary summary = saves::CareerSummary::Read(parts.first);
    EXPECT_EQ(summary.skivor, skivor_);
    EXPECT_EQ(summary.team, 1);
    std::string first;
    ASSERT_EQ(tdb::DbExec("select CRFN into ? from SKVR where CCID = ?"_q, &first, skivor_), tdb::DbResult::Ok);
    // The summary's name fields have a fixed length, so a longer name is expected cut to that
    // length.
    EXPECT_EQ(summary.firstName, first.substr(0, saves::CareerSummary::kFirstNameLength));

    ChangeTheFranchise();
    ASSERT_EQ(franchise::SettingsWriteInt(franchise::kSystemOptions, "OSND"_cc, soundBefore + 1), tdb::DbResult::Ok);
    ASSERT_NE(SoundMode(), soundBefore);
    // Cleared so that 17 can only come back through the readState hook.
    state_ = 0;
    client_->LoadKind(0, "Career2", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    EXPECT_EQ(events_.outcomes.back(), "loaded");
    EXPECT_EQ(Checksum(), franchiseBefore);
    EXPECT_EQ(SoundMode(), soundBefore);
    EXPECT_EQ(state_, 17);
    EXPECT_EQ(resets_, 1);
}

// The session (the interviews booked among it) is what the loaded save holds, not what the running career had put
// on it since.
TEST_F(GameCareerSaveTest, TheInterviewListAfterALoadIsTheSaves)
{
    // These tests need the game's own load hooks, which carry the session; the fixture's hooks
    // store just one number.
    client_->UnregisterKind(0);
    client_->RegisterKind(0, SaveFileCareerCreate(CareerLoadHooks()));
    // The session is shared by the whole process, so it starts empty here and is emptied again at
    // the end to keep bookings out of other tests.
    franchise::Session() = franchise::SessionCtl{};
    franchise::Session().AddPending(601, 300, 0);
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));

    franchise::Session().AddPending(602, 200, 0);
    // Confirms that the running career really has a booking that the save lacks. If the load
    // merged the lists, 602 would remain.
    ASSERT_EQ(franchise::Session().InterviewList(), (std::vector<int32_t>{602, 601}));
    client_->LoadKind(0, "Career2", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    ASSERT_EQ(events_.outcomes.back(), "loaded");
    EXPECT_EQ(franchise::Session().InterviewList(), (std::vector<int32_t>{601}));
    franchise::Session() = franchise::SessionCtl{};
}

// A career saved before it kept a playbook list of its own loads with the shared list, not with the names of the
// career that was open before it, and its preseason can rename its teams' books again.
TEST_F(GameCareerSaveTest, ACareerSavedWithoutAPlaybookListTakesTheSharedOne)
{
    client_->UnregisterKind(0);
    client_->RegisterKind(0, SaveFileCareerCreate(CareerLoadHooks()));
    franchise::FranModeHooksSet(franchise::FranchiseModeHooks());
    constexpr tdb::DbTableId kList{franchise::kFranchiseDb, "PLAB"_cc};
    int32_t book = 0;
    ASSERT_EQ(tdb::DbExec("select TOPB into ? from TEAM where TGID = 1"_q, &book), tdb::DbResult::Ok);
    std::string shared;
    // The name and the count of books are taken before anything is changed, as the measure of the
    // shared list.
    ASSERT_EQ(franchise::GetPlaybookNameById(book, shared, franchise::PlaybookSide::Offence), tdb::DbResult::Ok);
    const int32_t books = franchise::CountPlaybooks(franchise::PlaybookSide::Offence);

    // Saved as a career was before the list was its own: the image has no PLAB.
    ASSERT_EQ(tdb::DbTableSetSaveFlag(kList, tdb::DbSaveFlag::NotSaved), tdb::DbResult::Ok);
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));
    // The flag belongs to the running database, so it is put back once the image without the table
    // has been written; leaving it off would affect later saves.
    ASSERT_EQ(tdb::DbTableSetSaveFlag(kList, tdb::DbSaveFlag::Saved), tdb::DbResult::Ok);

    // The running career's list has been renamed and shortened since.
    ASSERT_EQ(franchise::SetPlaybookNameById(book, "Old Career", franchise::PlaybookSide::Offence), tdb::DbResult::Ok);
    // Removing rows as well as renaming one lets the count below tell a freshly taken list from
    // the running career's list left in place.
    ASSERT_EQ(tdb::DbExec("delete from PLAB where BOFF = 0"_q), tdb::DbResult::Ok);
    client_->LoadKind(0, "Career2", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    ASSERT_EQ(events_.outcomes.back(), "loaded");

    // The image has no such table, so its presence after the load shows that it was supplied from
    // elsewhere.
    ASSERT_TRUE(tdb::DbTableExists(kList));
    std::string name;
    EXPECT_EQ(franchise::GetPlaybookNameById(book, name, franchise::PlaybookSide::Offence), tdb::DbResult::Ok);
    EXPECT_EQ(name, shared);
    EXPECT_EQ(franchise::CountPlaybooks(franchise::PlaybookSide::Offence), books);
    EXPECT_GT(franchise::CountPlaybooks(franchise::PlaybookSide::Defence), 0);
    // The refresh must really rename the book: the name then differs from the shared one and
    // contains " - ". A list that could only be read would fail here.
    EXPECT_EQ(franchise::PlaybookNameRefresh(1), tdb::DbResult::Ok);
    EXPECT_EQ(franchise::GetPlaybookNameById(book, name, franchise::PlaybookSide::Offence), tdb::DbResult::Ok);
    EXPECT_NE(name, shared);
    EXPECT_NE(name.find(" - "), std::string::npos);
    franchise::Session() = franchise::SessionCtl{};
}

// The week's practice focus that the office hours asked for waits in the saved career to be judged at the week's end.
TEST_F(GameCareerSaveTest, TheWeeksPracticeFocusComesBackWithTheCareer)
{
    client_->UnregisterKind(0);
    client_->RegisterKind(0, SaveFileCareerCreate(CareerLoadHooks()));
    constexpr int32_t kSavedFocus = 2;
    franchise::PracticeFocusSet(kSavedFocus, 500);
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));

    // A different category is set, so a load that left the focus alone would show 3 where 2 is
    // expected.
    franchise::PracticeFocusSet(kSavedFocus + 1, 600);
    client_->LoadKind(0, "Career2", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    ASSERT_EQ(events_.outcomes.back(), "loaded");
    EXPECT_EQ(franchise::PracticeFocusCategory(), kSavedFocus);
    // The focus lives outside the database, so it is cleared for the tests that follow.
    franchise::PracticeFocusReset();
}

// Every mail of a full inbox comes back with its arrival, its expiry and whether it was read.
TEST_F(GameCareerSaveTest, TheInboxComesBackWholeAfterALoad)
{
    ASSERT_EQ(tdb::DbExec("delete from MAIL"_q), tdb::DbResult::Ok);
    constexpr int32_t kMails = 70;
    // Column values follow from the slot, so a mixed-up row or column shows. Slot 4 gets template
    // 104, arrival 9160, expiry 20004, first parameter 28 and unread; slot 3 gets expiry 0 and
    // read.
    for (int32_t slot = 0; slot < kMails; ++slot) {
        ASSERT_EQ(tdb::DbExec("insert into MAIL set SLOT = ?, EMID = ?, EMRX = ?, EMEX = ?, EMP1 = ?, EMP2 = -1, "
                              "EMP3 = -1, EMP4 = -1, EMP5 = -1, EMRS = ?"_q,
                              slot, 100 + slot, 9000 + slot * 40, slot % 3 == 0 ? 0 : 20000 + slot, slot * 7, slot % 2),
                  tdb::DbResult::Ok);
    }
    ASSERT_TRUE(client_->SaveKindNow(0, 2, saves::SaveStreaming::On, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes, (std::vector<std::string>{"saved"}));

    // The inbox is emptied first, so rows found after the load can only have come from the save.
    ASSERT_EQ(tdb::DbExec("delete from MAIL"_q), tdb::DbResult::Ok);
    client_->LoadKind(0, "Career2", saves::SaveStreaming::On, saves::SaveDataClient::Silence::Off);
    Run();
    ASSERT_EQ(events_.outcomes.back(), "loaded");
    // The count catches surplus or duplicate rows, which the lookup by slot would not report.
    ASSERT_EQ(tdb::DbCount("select * from MAIL"_q), kMails);
    for (int32_t slot = 0; slot < kMails; ++slot) {
        // The trailing underscore is needed because `template` is a C++ keyword.
        int32_t template_ = 0;
        int32_t arrival = 0;
        int32_t expiry = 0;
        int32_t first = 0;
        int32_t read = 0;
        ASSERT_EQ(tdb::DbExec("select EMID into ?, EMRX into ?, EMEX into ?, EMP1 into ?, EMRS into ? from MAIL "
                              "where SLOT = ?"_q,
                              &template_, &arrival, &expiry, &first, &read, slot),
                  tdb::DbResult::Ok)
            << slot;
        EXPECT_EQ(template_, 100 + slot);
        EXPECT_EQ(arrival, 9000 + slot * 40);
        EXPECT_EQ(expiry, slot % 3 == 0 ? 0 : 20000 + slot);
        EXPECT_EQ(first, slot * 7);
        EXPECT_EQ(read, slot % 2);
    }
}

// The saves' CRC worked bit by bit, apart from the table the code uses.
uint32_t BitwiseSaveCrc(std::span<const std::byte> data, uint32_t seed)
{
    // The register starts as the inverted seed and is inverted again on return, so no data gives
    // the seed back. That is why an empty part has the checksum 0xFFFFFFFF when that is the seed.
    uint32_t crc = ~seed;
    for (const std::byte b : data) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = (crc >> 31) != 0;
            // Message bits enter at the bottom, highest bit first, and no zero bits are added at
            // the end as the common CRC-32 form would. The table version must do the same. With
            // seed 0xFFFFFFFF, four 0xFF bytes fill the register with ones before a top bit falls
            // out, and the result is 0.
            crc = (crc << 1) | ((std::to_integer<uint32_t>(b) >> bit) & 1u);
            if (top)
                crc ^= 0x04C11DB7u;
        }
    }
    return ~crc;
}

// The checksum is worked from the present state without writing a save. Undoing a change must
// bring the old value back, so it depends on the content alone and not on how often something was
// edited.
TEST_F(GameCareerSaveTest, TheCareerChecksumTellsAChangedCareerFromAnUnchangedOne)
{
    state_ = 17;
    const std::optional<uint32_t> recorded = client_->DescriptorChecksum(0);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(client_->DescriptorChecksum(0), recorded) << "nothing changed";

    state_ = 18;
    EXPECT_NE(client_->DescriptorChecksum(0), recorded) << "the season state is part of the career";
    state_ = 17;
    EXPECT_EQ(client_->DescriptorChecksum(0), recorded);

    // The year is kept because the helper only counts upwards and the old value has to be restored
    // exactly.
    int32_t year = 0;
    ASSERT_EQ(tdb::DbExec("select SEYR into ? from SEAI"_q, &year), tdb::DbResult::Ok);
    ChangeTheFranchise();
    EXPECT_NE(client_->DescriptorChecksum(0), recorded) << "one changed field of the franchise";
    ASSERT_EQ(tdb::DbExec("update SEAI set SEYR = ?"_q, year), tdb::DbResult::Ok);
    EXPECT_EQ(client_->DescriptorChecksum(0), recorded);

    EXPECT_FALSE(client_->DescriptorChecksum(1)) << "no kind is registered there";
}

TEST_F(GameCareerSaveTest, TheExportCarriesTheCareerWholeAndADamagedCopyIsRefused)
{
    // This instance is never registered; it is called directly to look at the record, while a
    // second one goes through the client below.
    const std::unique_ptr<saves::SaveKind> exporter = SaveFileThirdCreate();
    EXPECT_TRUE(exporter->Raw()) << "the record is written whole";
    // The record must have the kind's full second size. The export has no first part, so an empty
    // span is passed for it.
    std::vector<std::byte> record(saves::kExportSaveKind.secondSize);
    ASSERT_TRUE(exporter->FillSave({}, record));
    const std::optional<CareerExport> read = CareerExport::Read(record);
    ASSERT_TRUE(read);
    std::string last;
    std::string nickname;
    ASSERT_EQ(tdb::DbExec("select CRLN into ? from SKVR where CCID = ?"_q, &last, skivor_), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = 1"_q, &nickname), tdb::DbResult::Ok);
    EXPECT_EQ(read->summary.skivor, skivor_);
    EXPECT_EQ(read->summary.team, 1);
    EXPECT_EQ(read->summary.lastName, last.substr(0, saves::CareerSummary::kLastNameLength));
    EXPECT_EQ(read->teamNickname, nickname.substr(0, CareerExport::kNicknameLength));
    EXPECT_EQ(read->seasonYear, franchise::CalCalendarYear());
    EXPECT_TRUE(exporter->LoadDone({}, record));

    // Through the save-data client: written as one file of the kind, and read back and accepted.
    client_->RegisterKind(2, SaveFileThirdCreate());
    ASSERT_TRUE(client_->SaveKindNow(2, 1, saves::SaveStreaming::Off, saves::SaveDataClient::Overwrite::Answer));
    Run();
    ASSERT_EQ(events_.outcomes.back(), "saved");
    // The name comes from the other instance, which works because names follow from the kind and
    // the number and not from the registered object.
    client_->LoadKind(2, exporter->NameForNumber(1), saves::SaveStreaming::Off, saves::SaveDataClient::Silence::Off);
    Run();
    EXPECT_EQ(events_.outcomes.back(), "loaded");

    // One flipped bit near the start, further in and beyond the first 40 bytes: each has to be
    // refused both by the reader and by the kind's own check after a load.
    for (const size_t damaged : {size_t{0}, size_t{20}, size_t{80}}) {
        std::vector<std::byte> copy = record;
        copy[damaged] ^= std::byte{1};
        EXPECT_FALSE(CareerExport::Read(copy)) << "byte " << damaged;
        EXPECT_FALSE(exporter->LoadDone({}, copy)) << "byte " << damaged;
    }
    EXPECT_FALSE(CareerExport::Read(std::span(record).first(40))) << "a short record";

    // With the user mark gone from every row and the remembered user reset, there is nobody to
    // describe, and FillSave has to report failure.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    EXPECT_FALSE(exporter->FillSave({}, record)) << "without a career there is nothing to export";
}

TEST(SaveFileChecksum, CombinesThePartsChecksumsLowestByteFirst)
{
    // Without parts no checksum bytes are fed in, so the seed comes back unchanged.
    EXPECT_EQ(saves::SaveFileChecksum(*SaveFileThirdCreate()), saves::kSaveCrcSeed) << "a kind without parts";

    // A streaming kind with nothing of its own still has its filler, whose checksum is the seed.
    saves::StreamingSaveKind padded(saves::kExportSaveKind, {});
    const std::array<std::byte, 4> seedBytes{std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}};
    // Each part adds its checksum as four bytes. Here that is one part and four 0xFF bytes, which
    // the bitwise routine turns into 0 when started from the all-ones seed.
    EXPECT_EQ(saves::SaveFileChecksum(padded), BitwiseSaveCrc(seedBytes, saves::kSaveCrcSeed));
    // Preparing returns the number of bytes that will be streamed. With no parts of its own the
    // kind consists of filler alone, so the total is the full second size, and all of it still
    // remains because no chunk has been drawn.
    EXPECT_EQ(saves::SaveFilePrepare(padded), saves::kExportSaveKind.secondSize);
    EXPECT_EQ(padded.Remaining(), saves::kExportSaveKind.secondSize);

    const std::array<std::byte, 9> check{std::byte{'1'}, std::byte{'2'}, std::byte{'3'}, std::byte{'4'}, std::byte{'5'},
                                         std::byte{'6'}, std::byte{'7'}, std::byte{'8'}, std::byte{'9'}};
    // A seed that isn't all ones shows mistakes in the inversion, and nine bytes push bits out of
    // the 32-bit register, so the polynomial step is compared as well.
    EXPECT_EQ(saves::SaveCrc(check, 0x12345678u), BitwiseSaveCrc(check, 0x12345678u));
}

}  // namespace
}  // namespace shell
