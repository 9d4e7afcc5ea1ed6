/*
 * Runs the save manager against a recording client and a real temporary folder, then checks the
 * callbacks that arrived, the prompts shown and the bytes left on disk. A test issues requests and
 * then calls Run, which ticks the manager until it reports idle and answers prompts on the way;
 * outcomes are read after that. The client's lists keep growing from one Run to the next, so tests
 * read the last event or clear the lists first. Event strings hold enum values as numbers, so
 * renumbering those enums changes the expected texts. The closing tests call the time and prompt
 * text functions without a manager.
 */
#include "saves/save_client.h"
#include "saves/save_file.h"
#include "saves/save_kinds.h"
#include "saves/save_manager.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace saves {
namespace {

// Copies the characters only, with no terminator, so Bytes("summary") is exactly 7 bytes.
std::vector<std::byte> Bytes(std::string_view text)
{
    std::vector<std::byte> bytes;
    for (const char c : text)
        bytes.push_back(static_cast<std::byte>(c));
    return bytes;
}

// Reads the whole file in binary mode so that no line end is translated. A file that can't be
// opened gives an empty vector, the same as an empty file, so compare the result with known
// content.
std::vector<std::byte> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// Builds the word lowest byte first whatever the host's byte order: 01 02 00 00 gives 0x0201.
// Nothing checks the range, so the caller must make sure that four bytes exist from `at`.
uint32_t WordAt(std::span<const std::byte> bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

/// Writes down what the manager tells it and answers prompts with a set answer.
class RecordingClient : public SaveManagerClient {
public:
    // The message is kept for the tests' expectations, while the button count is what Run uses to
    // tell a notice from a question. The event places the prompt in order among the other
    // callbacks.
    void ShowPrompt(const SavePrompt& prompt) override
    {
        shown.push_back(prompt.message);
        lastButtons = prompt.buttons.size();
        events.push_back("prompt " + std::to_string(static_cast<int>(prompt.message)));
    }
    void ClosePrompt() override {}
    void LoadAllFinished(SaveError error, uint32_t) override
    {
        events.push_back("load-all " + std::to_string(static_cast<int>(error)));
    }
    void OverwriteAnswered(SaveStatus status, SaveError) override
    {
        events.push_back("overwrite " + std::to_string(static_cast<int>(status)));
    }
    void SaveCompleted() override { events.push_back("saved"); }
    // An empty span ends the stream. The index isn't rewound when `chunks` is replaced, and the
    // end is found by equality, so a test that streams a second list must set chunksGiven back to
    // 0 or the index may already lie past the new end.
    std::span<const std::byte> NextSaveChunk() override
    {
        if (chunksGiven == chunks.size())
            return {};
        return chunks[chunksGiven++];
    }
    bool SecondPartWhole() override { return streamWhole; }
    // The manager writes through these spans after the call returns, so the buffers are members
    // and not locals. A later save loaded in the same run resizes and overwrites them, which
    // leaves only the last one to inspect.
    bool ProvideLoadBuffers(std::string_view, size_t firstSize, size_t secondSize, std::span<std::byte>& first,
                            std::span<std::byte>& second) override
    {
        events.push_back("buffers");
        ownFirst.resize(firstSize);
        ownSecond.resize(secondSize);
        first = ownFirst;
        second = ownSecond;
        return true;
    }
    bool RawLoadCompleted(std::span<const std::byte>) override { return true; }
    void LoadCompleted() override { events.push_back("loaded"); }
    // `length` counts the bytes of `piece` that were filled and must not exceed its size. They are
    // copied out at once because the same buffer is handed over again for the next chunk.
    void LoadChunkConsumed(size_t length) override
    {
        streamed.insert(streamed.end(), piece.begin(), piece.begin() + length);
    }
    // The event is written before the count is looked at, so even a request answered with an empty
    // span leaves a trace. That lets a test prove that the manager never asked for a buffer.
    std::span<std::byte> NextLoadBuffer() override
    {
        events.push_back("load chunk");
        if (loadChunksLeft == 0)
            return {};
        --loadChunksLeft;
        return piece;
    }
    void DeleteCompleted() override { events.push_back("deleted"); }
    void EntryFound(const SaveEntry& entry) override { found.push_back(entry); }
    void EnumerationCompleted(SaveError error) override
    {
        events.push_back("enumerated " + std::to_string(static_cast<int>(error)));
    }
    // The operation is dropped; the text is status, then error. In the tests below "failed 2 0" is
    // a declined question, "failed 1 8" a damaged file or broken stream, and "failed 1 9" a load
    // or delete that found nothing.
    void OperationFailed(SaveOperation, SaveStatus status, SaveError error) override
    {
        events.push_back("failed " + std::to_string(static_cast<int>(status)) + " " +
                         std::to_string(static_cast<int>(error)));
    }
    void DeviceInformation(const SaveDeviceInfo&) override { events.push_back("device"); }
    void SilentModeSet(SaveStatus, SaveError, bool silent) override
    {
        events.push_back(silent ? "silent on" : "silent off");
    }
    void FirstDeviceStatus(const SaveDeviceInfo&) override { events.push_back("first status"); }
    void DeviceStatusChanged(const SaveDeviceInfo&) override { events.push_back("status changed"); }

    std::vector<std::string> events;
    std::vector<SaveMessage> shown;
    size_t lastButtons = 0;
    std::vector<SaveEntry> found;
    std::vector<std::vector<std::byte>> chunks;
    size_t chunksGiven = 0;
    bool streamWhole = true;
    std::vector<std::byte> ownFirst;
    std::vector<std::byte> ownSecond;
    std::vector<std::byte> piece = std::vector<std::byte>(5);
    size_t loadChunksLeft = 0;
    std::vector<std::byte> streamed;
};

class SaveManagerTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders,
    // and the first remove_all clears what an aborted run with the same id left behind. The root
    // exists before the manager is pointed at it.
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("strandel_manager_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Saved");
        platform::SetHostFolders(folder_, folder_);
        manager_ = &SaveDataManagerCreate(client_, [](SaveMessage message) {
            return message == SaveMessage::LoadFailed ? std::u16string(u"\"%1\" could not be loaded")
                                                      : std::u16string(u"text");
        });
        manager_->SetRootDirectory((folder_ / "Saved").string());
    }
    // The manager goes first, while its folder and the client it reports to still exist.
    void TearDown() override
    {
        SaveDataManagerDestroy();
        std::filesystem::remove_all(folder_);
    }

    /// Ticks until the manager is idle, answering every shown question with `answer`, and every notice.
    void Run(SaveAnswer answer = SaveAnswer::First)
    {
        // The limit turns a manager that never finishes into a failed test instead of a hang.
        for (int tick = 0; tick < 100; ++tick) {
            // A prompt is recognised by the list growing during this tick, so each one is answered
            // once and a prompt still open from an earlier tick isn't answered again.
            const size_t shownBefore = client_.shown.size();
            if (SaveManagerTick() == 0)
                return;
            // A notice has one button, so First is its only answer; questions get the caller's
            // choice. For the overwrite and delete questions here First declines and Second
            // accepts.
            if (client_.shown.size() != shownBefore)
                manager_->Answer(client_.lastButtons == 1 ? SaveAnswer::First : answer);
        }
        FAIL() << "the manager never went idle";
    }

    // A save is a folder holding a file of the same name: Career1 lies at Saved/Career1/Career1.
    std::filesystem::path SaveFile(std::string_view name) const
    {
        return folder_ / "Saved" / std::string(name) / std::string(name);
    }

    std::filesystem::path folder_;
    RecordingClient client_;
    SaveDataManager* manager_ = nullptr;
};

// The two parts differ in length, 7 and 22 bytes, so a swapped order or a wrong boundary changes
// the file and can't pass unseen.
const std::vector<std::byte> kFirst = Bytes("summary");
const std::vector<std::byte> kSecond = Bytes("the franchise's tables");

TEST_F(SaveManagerTest, ASaveLoadsBackAndAnOverwriteIsAskedFirst)
{
    manager_->Save("Career1", kFirst, kSecond, u"Career", SaveStreaming::Off);
    Run();
    EXPECT_EQ(client_.shown, (std::vector{SaveMessage::SaveSucceeded})) << "no question for a new save";
    ASSERT_EQ(client_.events.back(), "saved");
    const std::vector<std::byte> original = FileBytes(SaveFile("Career1"));
    // The file must equal the image built in memory byte for byte, header included, not merely
    // load back.
    EXPECT_EQ(original, SaveImage({kFirst, kSecond}));

    // Declining the question leaves the old file as it was.
    client_.shown.clear();
    const std::vector<std::byte> other = Bytes("other");
    manager_->Save("Career1", other, other, u"Career", SaveStreaming::Off);
    Run(SaveAnswer::First);
    EXPECT_EQ(client_.shown, (std::vector{SaveMessage::FolderExists}));
    EXPECT_EQ(client_.events.back(), "failed 2 0");
    EXPECT_EQ(FileBytes(SaveFile("Career1")), original);

    std::vector<std::byte> first(kFirst.size());
    std::vector<std::byte> second(kSecond.size());
    // The buffers have exactly the sizes of the saved parts, and the loaded values also show that
    // the declined overwrite left a usable file.
    manager_->Load("Career1", first, second, u"Career", {}, SaveStreaming::Off);
    Run();
    EXPECT_EQ(client_.events.back(), "loaded");
    EXPECT_EQ(first, kFirst);
    EXPECT_EQ(second, kSecond);
}

// Each case damages a good file in a different way and expects just one prompt and one failure.
// With neither "buffers" nor "load chunk" among the events, the checks must run over the whole
// file before the client takes part.
TEST_F(SaveManagerTest, ADamagedFileIsRefusedBeforeTheClientIsGivenAnything)
{
    manager_->Save("Career1", kFirst, kSecond, u"Career", SaveStreaming::Off);
    Run();
    const std::vector<std::byte> good = FileBytes(SaveFile("Career1"));

    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    std::vector<Case> cases;
    std::vector<std::byte> flipped = good;
    // This is the fourth byte of the second part. All sizes still agree, so only a checksum over
    // the content can notice the changed bit.
    flipped[kSaveHeaderSize + kFirst.size() + 3] ^= std::byte{1};
    cases.push_back({"a changed byte of the second part", flipped});
    std::vector<std::byte> longer = good;
    longer.push_back(std::byte{0});
    cases.push_back({"a total one byte off the length", longer});
    std::vector<std::byte> huge = good;
    // The size is stored lowest byte first and was 7, so setting its outer bytes gives 0x7F0000FF,
    // about two thousand million. It is still positive as a signed number, so a check for negative
    // sizes wouldn't catch it.
    huge[8] = std::byte{0xFF};  // the first part's size, far beyond the file and the buffers
    huge[11] = std::byte{0x7F};
    cases.push_back({"a size beyond the file", huge});
    // Ten bytes end inside the header, so the length has to be tested before any header field is
    // read.
    cases.push_back({"a file shorter than a header", std::vector<std::byte>(good.begin(), good.begin() + 10)});

    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the damaged bytes are on
        // disk before the load starts.
        std::ofstream(SaveFile("Career1"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        client_.events.clear();
        client_.shown.clear();
        // Buffers are on offer, so an empty `streamed` afterwards means that the manager refused,
        // not that the client had no room.
        client_.loadChunksLeft = 3;
        // The 0x11 pattern would be disturbed by any write to the first part, even by a partial
        // one.
        std::vector<std::byte> first(kFirst.size(), std::byte{0x11});
        manager_->Load("Career1", first, {}, u"Career 1", {}, SaveStreaming::On);
        Run();
        EXPECT_EQ(client_.events, (std::vector<std::string>{"prompt 11", "failed 1 8"})) << c.what;
        EXPECT_EQ(first, std::vector<std::byte>(kFirst.size(), std::byte{0x11})) << c.what;
        EXPECT_TRUE(client_.streamed.empty()) << c.what;
    }
}

TEST_F(SaveManagerTest, AStreamedSaveGathersItsChunksAndAnEmptyStreamHasTheCrcOfNoBytes)
{
    manager_->Save("Empty", kFirst, {}, u"", SaveStreaming::On);
    Run();
    const std::vector<std::byte> empty = FileBytes(SaveFile("Empty"));
    ASSERT_EQ(empty.size(), kSaveHeaderSize + kFirst.size());
    // With no chunks the file ends after the first part: the second size at 12 is 0, and the word
    // at 20 is all ones, the checksum's value when no byte has been added.
    EXPECT_EQ(WordAt(empty, 12), 0u);
    EXPECT_EQ(WordAt(empty, 20), 0xFFFFFFFFu);

    // Chunks of 2, 5 and 1 bytes must give the same file as one second part of 8 bytes, so chunk
    // borders leave no trace in the save.
    client_.chunks = {Bytes("ab"), Bytes("cdefg"), Bytes("h")};
    manager_->Save("Streamed", kFirst, {}, u"", SaveStreaming::On);
    Run();
    EXPECT_EQ(FileBytes(SaveFile("Streamed")), SaveImage({kFirst, Bytes("abcdefgh")}));

    // Read back in two pieces of four; a reader that asks for more than the file holds is refused.
    client_.events.clear();
    client_.piece.resize(4);
    client_.loadChunksLeft = 2;
    std::vector<std::byte> first(kFirst.size());
    manager_->Load("Streamed", first, {}, u"", {}, SaveStreaming::On);
    Run();
    EXPECT_EQ(client_.streamed, Bytes("abcdefgh"));
    EXPECT_EQ(client_.events.back(), "loaded");
    // Two pieces of 4 use up all 8 bytes, so the third request goes past the end. It fails the
    // load instead of delivering a short piece.
    client_.loadChunksLeft = 3;
    manager_->Load("Streamed", first, {}, u"", {}, SaveStreaming::On);
    Run();
    EXPECT_EQ(client_.events.back(), "failed 1 8");

    // A stream whose pieces failed is not written, and the old save stays.
    const std::vector<std::byte> before = FileBytes(SaveFile("Streamed"));
    client_.chunks = {Bytes("broken")};
    // The earlier stream left the index at 3, beyond this list of one chunk.
    client_.chunksGiven = 0;
    client_.streamWhole = false;
    manager_->Save("Streamed", kFirst, {}, u"", SaveStreaming::On);
    // Second accepts the overwrite, so the refusal comes from the broken stream and not from a
    // declined question.
    Run(SaveAnswer::Second);
    EXPECT_EQ(client_.events.back(), "failed 1 8");
    EXPECT_EQ(FileBytes(SaveFile("Streamed")), before);
}

// Covers a climb to a neighbouring folder, the parent itself, a nested path and an empty name.
// Saving reports error 7, while loading and deleting report 9, as for a save that isn't there.
TEST_F(SaveManagerTest, NamesThatWouldLeaveTheRootAreRefused)
{
    std::filesystem::create_directories(folder_ / "outside");
    // A real file beside the root gives a climbing name something to hit; the last check shows
    // that it survived.
    std::ofstream(folder_ / "outside" / "outside") << "keep";
    for (const std::string name : {"../outside", "..", "a/b", ""}) {
        client_.events.clear();
        manager_->Save(name, kFirst, kSecond, u"", SaveStreaming::Off);
        // Questions would be accepted here, so a declined prompt can't be what protects the file.
        Run(SaveAnswer::Second);
        EXPECT_EQ(client_.events.back(), "failed 1 7") << name;
        std::vector<std::byte> first(64);
        manager_->Load(name, first, {}, u"", {}, SaveStreaming::Off);
        Run();
        EXPECT_EQ(client_.events.back(), "failed 1 9") << name;
        const std::string names[] = {name};
        manager_->Delete(names, u"");
        Run(SaveAnswer::Second);
        EXPECT_EQ(client_.events.back(), "failed 1 9") << name;
    }
    std::vector<std::byte> first(64);
    // The raw load by folder and file takes its name in another form, and the same refusal must
    // hold for it.
    manager_->Load("../outside", first, {}, u"", {.folderAndFile = true, .raw = true}, SaveStreaming::Off);
    Run();
    EXPECT_EQ(client_.events.back(), "failed 1 9");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "outside" / "outside"));
}

TEST_F(SaveManagerTest, DeleteAsksAndRemovesTheFolder)
{
    manager_->Save("Career3", kFirst, kSecond, u"", SaveStreaming::Off);
    Run();
    const std::string names[] = {"Career3"};
    manager_->Delete(names, u"Career 3");
    Run(SaveAnswer::First);
    EXPECT_EQ(client_.events.back(), "failed 2 0") << "declined";
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Career3")));
    manager_->Delete(names, u"Career 3");
    Run(SaveAnswer::Second);
    EXPECT_EQ(client_.events.back(), "deleted");
    // The save's folder must go as well, not just the file in it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Saved" / "Career3"));
    manager_->Delete(names, u"Career 3");
    Run(SaveAnswer::Second);
    EXPECT_EQ(client_.events.back(), "failed 1 9") << "nothing left to delete";
}

TEST_F(SaveManagerTest, EnumerationReportsSavesAndAnEmptyRootGivesNotFound)
{
    manager_->Enumerate("*");
    Run();
    EXPECT_EQ(client_.events.back(), "enumerated 9");

    manager_->Save("Career1", kFirst, kSecond, u"", SaveStreaming::Off);
    // A save with two empty parts is still valid: it is listed below without an error.
    manager_->Save("Roster", {}, {}, u"", SaveStreaming::Off);
    Run();
    std::filesystem::create_directories(folder_ / "Saved" / "Stray");
    // Five bytes are fewer than a header, so this entry can't be read as a save.
    std::ofstream(folder_ / "Saved" / "Stray" / "Stray") << "short";
    manager_->Enumerate("C*");
    Run();
    ASSERT_EQ(client_.found.size(), 1u);
    EXPECT_EQ(client_.found[0].name, "Career1");
    // The reported size leaves out the header: 7 + 22 = 29 bytes.
    EXPECT_EQ(client_.found[0].payloadSize, kFirst.size() + kSecond.size());
    client_.found.clear();
    manager_->Enumerate("*");
    Run();
    // The unreadable entry is listed with a Damaged status and not left out, so the count is 3 and
    // not 2.
    ASSERT_EQ(client_.found.size(), 3u);
    for (const SaveEntry& entry : client_.found)
        EXPECT_EQ(entry.status, entry.name == "Stray" ? SaveError::Damaged : SaveError::None) << entry.name;
}

// Both saves are requested before one Run. The parts are swapped in the second, so the final file
// proves that the overwrite was accepted without a prompt and that the requests ran in order.
TEST_F(SaveManagerTest, SilentModeAnswersTheOverwriteAndSuccessPrompts)
{
    manager_->SetSilent(true);
    Run();
    EXPECT_EQ(client_.events.back(), "silent on");
    manager_->Save("Career1", kFirst, kSecond, u"", SaveStreaming::Off);
    manager_->Save("Career1", kSecond, kFirst, u"", SaveStreaming::Off);
    Run();
    EXPECT_TRUE(client_.shown.empty());
    EXPECT_EQ(FileBytes(SaveFile("Career1")), SaveImage({kSecond, kFirst}));

    // A suppressed bit is asked even while silent.
    manager_->SetAutoAnswerMask(2, kOverwriteQuestionBit);
    manager_->Save("Career1", kFirst, kSecond, u"", SaveStreaming::Off);
    Run(SaveAnswer::Second);
    // Only the overwrite question comes back; the success notice stays silent because its bit
    // wasn't suppressed.
    EXPECT_EQ(client_.shown, (std::vector{SaveMessage::FolderExists}));
}

TEST_F(SaveManagerTest, LoadAllLoadsTheListedSavesThatExist)
{
    manager_->Save("Career1", kFirst, kSecond, u"", SaveStreaming::Off);
    Run();
    client_.events.clear();
    // The first name differs from the saved one in case and still matches. The second has no save
    // and is passed over without a prompt or failure, so the overall result stays 0.
    const std::string names[] = {"career1", "Career2"};
    manager_->LoadAll(names);
    Run();
    EXPECT_EQ(client_.events, (std::vector<std::string>{"buffers", "loaded", "load-all 0"}));
    EXPECT_EQ(client_.ownSecond, kSecond);
}

TEST(SaveTime, CountsFrom2000WithTheStatedLeapDays)
{
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = previous ? previous : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    constexpr int64_t k2000 = 946684800;
    constexpr int64_t kDay = 86400;
    EXPECT_EQ(SaveTimeFromLocal(k2000), 0u);
    EXPECT_EQ(SaveTimeFromLocal(k2000 + 59 * kDay + 3723), 59 * kDay + 3723) << "28 February 2000, 01:02:03";
    // Day 60 counted from 0 is 1 March 2000 but comes out as 61. The lead is gone by 1 January
    // 2001, which gives the true 366 days.
    EXPECT_EQ(SaveTimeFromLocal(k2000 + 60 * kDay), 61 * kDay) << "after February of a leap year: one day ahead";
    EXPECT_EQ(SaveTimeFromLocal(978307200), 366 * kDay) << "1 January 2001";
    // Times before 2000 are held at 0 and don't wrap round to a huge unsigned value.
    EXPECT_EQ(SaveTimeFromLocal(-5), 0u);
    // Other tests in this process share the environment, so the zone is put back, and a variable
    // that was unset is removed again, not left empty.
    if (previous)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(PromptText, TakesArgumentsAndDropsQuotes)
{
    const std::u16string arguments[] = {u"Career 1", u"x"};
    // Arguments count from 1. A placeholder without an argument, here %3, becomes empty text, and
    // quotes are removed from the result.
    EXPECT_EQ(FillPromptText(u"\"%1\" failed (%2, %3)", arguments), u"Career 1 failed (x, )");
}

}  // namespace
}  // namespace saves
