/*
 * Checks headset choice, voice output, capture and recognition against a scripted device. The
 * first three tests call pure functions on names and numbers, while the rest use a fixture that
 * sets up memory, files, resources, a pinned clock and a capture file of silence before any device
 * is opened. Captured bytes then follow from the time slept, at 32768 bytes a second, so the tests
 * can state exact counts for each read and each recognition step. Devices and recognition are
 * shared by the whole process, so tear-down closes them before what they stand on.
 */
#include "audio/voice/headset.h"
#include "audio/voice/recognition_data.h"
#include "core/file_fixture.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "platform/audio/voice_device.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace audio {
namespace {

TEST(Headset, TheListKeepsOnlyTheNamesAndCutsLongOnesToTheirSlot)
{
    // 200 characters overrun the slot, so the cut shows. The entry after it must still arrive
    // whole, which proves the rest of the long line is dropped, not read as another name.
    const std::string longName(200, 'x');
    // Blank lines and lines of spaces give no entry, leading spaces and tabs go, spaces inside a
    // name stay, and the last name needs no line break after it.
    const std::vector<std::string> list =
        HeadsetListParse("\r\n  Desk Mic 2000\r\n\r\n\t\tTalker USB\n   \n" + longName + "\nlast");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "Desk Mic 2000");
    EXPECT_EQ(list[1], "Talker USB");
    EXPECT_EQ(list[2], std::string(127, 'x')) << "127 characters and the end fill the 128-byte slot";
    EXPECT_EQ(list[3], "last");
    EXPECT_TRUE(HeadsetListParse(" \r\n\t").empty());
}

TEST(Headset, AFindTakesTheFirstExactNameAndAnswersByTheChoiceBefore)
{
    const std::vector<std::string> list = {"Talker USB", "Desk Mic 2000"};
    // Talker USB stands first in the list but fourth among the devices, so the device order
    // decides, not the list's.
    EXPECT_EQ(HeadsetPick(list, {"Built-in", "desk mic 2000", "Desk Mic 2000", "Talker USB"}), "Desk Mic 2000")
        << "the first device in the host's order, and letter case matters";
    EXPECT_EQ(HeadsetPick(list, {"TALKER USB"}), std::nullopt);
    using enum HeadsetFindResult;
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> found;
        HeadsetFindResult answer;
    };
    // Equal values are Unchanged even when both are empty. An empty earlier choice with a find is
    // NoneChosenBefore, while losing the earlier choice counts as Rechosen, just like moving to
    // another device.
    const Case cases[] = {
        {std::nullopt, std::nullopt, Unchanged},        {"Talker USB", "Talker USB", Unchanged},
        {std::nullopt, "Talker USB", NoneChosenBefore}, {"Talker USB", "Desk Mic 2000", Rechosen},
        {"Talker USB", std::nullopt, Rechosen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadsetFindAnswer(c.before, c.found), c.answer)
            << c.before.value_or("none") << " to " << c.found.value_or("none");
}

TEST(Headset, CaptureBlocksAreAnEighthOfASecond)
{
    // 32768 / 8 is 4096. An eighth of 8000 would be 1000, yet 1024 is expected, and 44100 / 8 =
    // 5512.5 drops to 5512, which is 1378 whole blocks of 4 bytes.
    EXPECT_EQ(VoiceCaptureBlockBytes(kVoiceBytesPerSecond, kVoiceBlockAlign), 4096u);
    EXPECT_EQ(VoiceCaptureBlockBytes(8000, 2), 1024u);
    EXPECT_EQ(VoiceCaptureBlockBytes(44100, 4), 5512u);
}

class HeadsetDevices : public core::test::FileFixture {
protected:
    // Memory comes first and the capture source last, since the file is written under a folder the
    // base fixture provides.
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        constexpr uint32_t kHeapBytes = 4 << 20;
        // The memory manager is the fixture's own when nothing started it, and it is shut down with the test, so
        // that the tests after it can start their own.
        if (!core::MemFindHeap(core::MemHeapId::Main)) {
            ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                      core::ErrorCode::Ok);
            ownsMemory_ = true;
        }
        FileFixture::SetUp();
        ASSERT_EQ(core::ResInit({32, 0}), core::ErrorCode::Ok);
        // The clock is pinned so that byte counts worked out from slept milliseconds hold exactly,
        // however slow the host is.
        platform::FixMicroseconds(5'000'000);
        silence_ = UserData() / "silence.raw";
        // Two seconds of capture, 65536 zero bytes.
        WriteFile(silence_, std::vector<std::byte>(kVoiceBytesPerSecond * 2));
        platform::VoiceSetCaptureSource(platform::VoiceCaptureSource::File, silence_.string());
    }
    void TearDown() override
    {
        // Recognition closes before the devices it listens through, and resources shut down before
        // the memory manager. The real capture source and clock are put back for later tests.
        VoiceRecClose();
        VoiceDevicesRelease();
        platform::VoiceSetCaptureSource(platform::VoiceCaptureSource::Device);
        platform::FixMicroseconds(std::nullopt);
        (void)core::ResShutdown();
        FileFixture::TearDown();
        if (ownsMemory_)
            core::MemShutdown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    /// A recognition data file of the three items.
    void Place(const std::vector<std::string>& items)
    {
        // The item count is fixed when the writer is made. Items keep the order of the vector:
        // pronunciations, then commands, then the model settings.
        core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size()), 16});
        for (const std::string& item : items)
            (void)core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(item.data(), item.size())), 0);
        const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
        // Both folders get the same bytes, so the result does not hang on which one is read, and a
        // second call replaces both copies.
        WriteFile(Install() + kVoiceRecognitionFile, bytes);
        WriteFile(Program() + kVoiceRecognitionFile, bytes);
    }
    std::filesystem::path silence_;
    // Set only when SetUp started the memory manager, so a manager started elsewhere is left
    // running.
    bool ownsMemory_ = false;
};

TEST_F(HeadsetDevices, OutputPlaysWholeBlocksAndPadsTheRestWhenFlushed)
{
    (void)VoiceHeadsetInit();
    // A block is 655 samples: 1000 fill one and leave 345 waiting.
    std::vector<float> samples(1000, 1000.7f);
    VoiceOutputPush(samples);
    VoiceOutputState state = VoiceOutputGetState();
    EXPECT_EQ(state.blocksPlayed, 1u);
    EXPECT_EQ(state.waiting, 345u);
    // The offset counts bytes of played blocks, 655 samples of 2 bytes, and leaves out samples
    // still waiting.
    EXPECT_EQ(state.writeOffset, 1310u);
    // An empty optional is the flush, unlike a vector of samples.
    VoiceOutputPush(std::nullopt);
    state = VoiceOutputGetState();
    EXPECT_EQ(state.blocksPlayed, 2u) << "the 345 samples padded to a second block";
    EXPECT_EQ(state.waiting, 0u);
    VoiceOutputPush(std::nullopt);
    EXPECT_EQ(VoiceOutputGetState().blocksPlayed, 2u) << "nothing waits, so nothing plays";
    // More than the accumulator holds is taken in pieces: 3000 samples are four blocks and 380 left.
    VoiceOutputPush(std::vector<float>(3000, -5.0f));
    state = VoiceOutputGetState();
    EXPECT_EQ(state.blocksPlayed, 6u);
    EXPECT_EQ(state.waiting, 3000u - 4 * 655);
    // The offset wraps at the buffer's size, so six blocks are 7860 bytes taken modulo that size.
    EXPECT_EQ(state.writeOffset, 6u * 1310 % kVoiceOutputBufferBytes);
}

TEST_F(HeadsetDevices, CaptureReadsWholeBlocksAsTheyArrive)
{
    (void)VoiceHeadsetInit();
    ASSERT_TRUE(VoiceCaptureStart());
    std::vector<uint8_t> out(kVoiceMostReadBytes);
    // Holds the room in the buffer going in and the bytes read coming out, so it is set again
    // before each read.
    uint32_t bytes = kVoiceMostReadBytes;
    platform::Sleep(100);  // 3276 bytes: less than a block
    EXPECT_FALSE(VoiceCaptureRead(out, bytes));
    platform::Sleep(200);  // 9830 bytes: two whole blocks
    bytes = kVoiceMostReadBytes;
    // The refused read consumed nothing: 300 ms in all bring 9830 bytes, of which 8192 are handed
    // over and 1638 wait.
    ASSERT_TRUE(VoiceCaptureRead(out, bytes));
    EXPECT_EQ(bytes, 8192u);
    bytes = kVoiceMostReadBytes;
    EXPECT_FALSE(VoiceCaptureRead(out, bytes)) << "what is left is less than a block";
}

TEST_F(HeadsetDevices, AMissingRecognitionFileFailsTheOpen)
{
    (void)VoiceHeadsetInit();
    // No data file was placed, and the failed open must leave neither an open state nor
    // half-loaded data.
    EXPECT_FALSE(VoiceRecOpen());
    EXPECT_EQ(VoiceRecGetState(), VoiceRecState::Closed);
    EXPECT_FALSE(VoiceRecognitionLoaded());
}

TEST_F(HeadsetDevices, SilenceFillsTheSampleBufferAndListeningStartsAfresh)
{
    Place({"hike HH AY K\n", "134 hike\n", "model en-us\nrate 16384\n"});
    (void)VoiceHeadsetInit();
    ASSERT_TRUE(VoiceRecOpen());
    EXPECT_EQ(VoiceRecGetState(), VoiceRecState::Idle);
    VoiceRecListen();
    ASSERT_EQ(VoiceRecGetState(), VoiceRecState::Listening);
    // No time has passed since listening began, so there is no block to read.
    VoiceRecPump();
    EXPECT_EQ(VoiceRecStepCounter(), 0) << "a step with no whole block read does nothing";
    // Each step reads one block of silence: 16 of them fill the 64 KB buffer, and nothing is decided.
    for (int step = 1; step <= 16; ++step) {
        platform::Sleep(125);
        VoiceRecPump();
        // A step that reads a block moves the counter by 2, and 125 ms bring exactly one block of
        // 4096 bytes.
        ASSERT_EQ(VoiceRecStepCounter(), 2 * step);
        ASSERT_EQ(VoiceRecGetState(), VoiceRecState::Listening);
    }
    // The seventeenth block finds all 65536 bytes taken.
    platform::Sleep(125);
    VoiceRecPump();
    EXPECT_EQ(VoiceRecStepCounter(), 0) << "a full buffer starts listening afresh";
    EXPECT_FALSE(VoiceResultReady());
    VoiceRecClose();
    EXPECT_EQ(VoiceRecGetState(), VoiceRecState::Closed);
    EXPECT_EQ(VoiceResultCommand(), kVoiceNoCommand);
}

TEST_F(HeadsetDevices, DamagedRecognitionDataFailsAtTheStepThatReadsIt)
{
    // A model the host does not have, then commands whose word has no pronunciation.
    Place({"hike HH AY K\n", "134 hike\n", "model no-such-model\nrate 16384\n"});
    EXPECT_FALSE(VoiceRecognitionLoad());
    // Released even after a failed load, so that each attempt starts with nothing left from the
    // one before.
    VoiceRecognitionRelease();
    Place({"hike HH AY K\n", "134 hike\n120 shotgun\n", "model en-us\nrate 16384\n"});
    EXPECT_FALSE(VoiceRecognitionLoad()) << "shotgun has no pronunciation";
    VoiceRecognitionRelease();
    Place({"hike HH AY K\n", "134 hike\n", "model en-us\nrate 16384\n"});
    // Good data must still load after two failures.
    EXPECT_TRUE(VoiceRecognitionLoad());
    VoiceRecognitionRelease();
}

}  // namespace
}  // namespace audio
