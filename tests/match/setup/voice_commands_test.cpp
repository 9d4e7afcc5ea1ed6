// Spoken play calls, end to end: espeak-ng speaks a command, its samples come in through the headset's capture ring
// at the headset's rate as the clock runs, the recognition pump decides the utterance, and the match's poll hands
// the command to the handler. Noise reaches nothing.
#include "audio/voice/headset.h"
#include "audio/voice/recognition_data.h"
#include "content/voice/voice.h"
#include "core/file_fixture.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "match/setup/voice_commands.h"
#include "platform/audio/voice_device.h"
#include "platform/clock.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace {

constexpr uint32_t kFrameMs = 16;
// 400 frames of 16 ms are 6.4 seconds. They have to outlast what Capture records, 3.5 seconds of
// quiet plus the samples, which leaves room for samples of up to 2.9 seconds.
constexpr int kFrames = 400;  // some six seconds of listening

struct Heard {
    int32_t calls = 0;
    int32_t command = -1;
    float score = 0;
};
// Handler is a plain function with no object to write to, so its result is kept here. It survives
// from test to test and has to be emptied before each listening.
Heard heard;

bool Handler(int32_t command, float score)
{
    // The true returned below accepts the command, upon which the poll clears it.
    ++heard.calls;
    heard.command = command;
    heard.score = score;
    return true;
}

/// The 16-bit samples of a mono WAV file, and its rate.
std::vector<int16_t> ReadWave(const std::filesystem::path& file, uint32_t& rate)
{
    // A file that cannot be opened gives no bytes, so the loop below never runs: the samples are
    // empty and the caller's rate stays as it was.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    // Chunks after the 12-byte RIFF header: "fmt " gives the rate, "data" the samples.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string tag(bytes.data() + at, 4);
        // The rate lies 12 bytes into the chunk, after the tag and the size of 4 bytes each, the
        // 2-byte format and the 2-byte channel count.
        if (tag == "fmt " && at + 16 <= bytes.size())
            std::memcpy(&rate, bytes.data() + at + 12, 4);
        if (tag == "data") {
            // espeak-ng writes a placeholder size when it writes a stream; the file's end bounds the data.
            const size_t end = std::min(bytes.size(), at + 8 + (size == 0xFFFFFFFF ? bytes.size() : size));
            samples.resize((end - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            break;
        }
        // RIFF pads a chunk of odd size with one byte that the size does not count: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return samples;
}

/// Resamples linearly to the headset's rate.
std::vector<int16_t> ToHeadsetRate(const std::vector<int16_t>& samples, uint32_t rate)
{
    std::vector<int16_t> out;
    if (samples.empty() || rate == 0)
        return out;
    const double step = static_cast<double>(rate) / audio::kVoiceRate;
    // With a step of 1.5 the second output lies at 1.5, halfway between samples 1 and 2, and is
    // their mean. The bound keeps k + 1 inside the input, so a single sample gives no output.
    for (double at = 0; at + 1 < static_cast<double>(samples.size()); at += step) {
        const auto k = static_cast<size_t>(at);
        const double t = at - static_cast<double>(k);
        out.push_back(static_cast<int16_t>(std::lround(samples[k] * (1 - t) + samples[k + 1] * t)));
    }
    return out;
}

class SpokenCommands : public core::test::FileFixture {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        constexpr uint32_t kHeapBytes = 4 << 20;
        // A heap made here is shut down here, so that the next test in the process makes its own.
        ownsHeaps_ = !core::MemFindHeap(core::MemHeapId::Main);
        if (ownsHeaps_) {
            ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                      core::ErrorCode::Ok);
        }
        FileFixture::SetUp();
        ASSERT_EQ(core::ResInit({32, 0}), core::ErrorCode::Ok);
        PlaceRecognitionData();
        // With the clock held at a set time, how much is heard depends on the frames slept and not
        // on the speed of the machine.
        platform::FixMicroseconds(10'000'000);
        heard = {};
    }
    void TearDown() override
    {
        // Recognition stops before the capture source, the clock and the resources are taken back.
        // The heap goes last, and only if SetUp made it, since one that was found there belongs to
        // someone else.
        match::VoiceRecognitionStop();
        match::VoiceRecognitionModule(false);
        platform::VoiceSetCaptureSource(platform::VoiceCaptureSource::Device);
        platform::FixMicroseconds(std::nullopt);
        (void)core::ResShutdown();
        FileFixture::TearDown();
        if (ownsHeaps_)
            core::MemShutdown();
    }

    /// The game's own recognition data, compiled from the content as the build compiles it.
    void PlaceRecognitionData()
    {
        const std::filesystem::path source = test::SourceTree() / "content/voice/commands.txt";
        std::ifstream in(source);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> items = content::VoiceRecognitionItems(
            content::ParseVoiceCommands(text, source), content::kPronunciationDictionary, source);
        core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size()), 16});
        for (const std::string& item : items)
            (void)core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(item.data(), item.size())), 0);
        const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
        WriteFile(Install() + audio::kVoiceRecognitionFile, bytes);
        WriteFile(Program() + audio::kVoiceRecognitionFile, bytes);
    }

    /// What the microphone records: half a second of quiet, the samples, then quiet to the end of listening.
    void Capture(const std::vector<int16_t>& samples)
    {
        std::vector<int16_t> recorded(audio::kVoiceRate / 2, 0);
        recorded.insert(recorded.end(), samples.begin(), samples.end());
        recorded.resize(recorded.size() + audio::kVoiceRate * 3, 0);
        const std::filesystem::path file = UserData() / "microphone.raw";
        WriteFile(file, std::as_bytes(std::span(recorded)));
        platform::VoiceSetCaptureSource(platform::VoiceCaptureSource::File, file.string());
    }

    std::vector<int16_t> Speak(const std::string& phrase)
    {
        const std::filesystem::path wave = UserData() / "spoken.wav";
        // espeak-ng opens the output file itself, so the directory has to exist before the command
        // runs.
        std::filesystem::create_directories(UserData());
        // The quotes keep a call of two words, such as field goal, one argument; the phrase itself
        // must therefore hold no single quote.
        const std::string command = "espeak-ng -v en-us -w '" + wave.string() + "' '" + phrase + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "espeak-ng speaks the call, in the model's American English";
        uint32_t rate = 0;
        const std::vector<int16_t> samples = ReadWave(wave, rate);
        EXPECT_GT(samples.size(), 1000u) << phrase;
        return ToHeadsetRate(samples, rate);
    }

    bool ownsHeaps_ = false;

    /// Listens as play calling does, one poll a frame.
    void Listen()
    {
        match::VoiceRecognitionModule(true);
        ASSERT_TRUE(match::VoiceRecognitionAvailable());
        match::VoiceRecognitionStart();
        ASSERT_TRUE(match::VoiceIsCapturing());
        match::VoiceSetCallback(Handler);
        // The loop ends at the first call, so heard must be empty on entry or nothing is listened
        // to. An ASSERT that fails above leaves only Listen, and the calling test goes on to its
        // own checks.
        for (int frame = 0; frame < kFrames && heard.calls == 0; ++frame) {
            platform::Sleep(kFrameMs);
            match::VoiceRecognitionPoll();
        }
    }
};

TEST_F(SpokenCommands, ASpokenPlayCallReachesTheHandlerAsItsCommand)
{
    struct Call {
        const char* phrase;
        int32_t command;
    };
    for (const Call& call : {Call{"shotgun", 120}, Call{"four", 103}, Call{"field goal", 132}, Call{"hike", 134}}) {
        heard = {};
        Capture(Speak(call.phrase));
        Listen();
        EXPECT_EQ(heard.calls, 1) << call.phrase;
        EXPECT_EQ(heard.command, call.command) << call.phrase;
        EXPECT_GT(heard.score, 0.0f) << call.phrase;
        EXPECT_EQ(match::VoiceLastCommand(), -1) << "an accepted command is cleared by the poll";
        // Each phrase starts recognition anew, because Capture writes the next recording over the
        // same file.
        match::VoiceRecognitionStop();
        match::VoiceRecognitionModule(false);
    }
}

TEST_F(SpokenCommands, NoiseReachesNothing)
{
    std::mt19937 random(11);
    std::normal_distribution<double> hiss(0.0, 1500.0);
    std::vector<int16_t> noise(audio::kVoiceRate * 2);
    // The clamp comes before the cast because converting a double outside the range of int16_t is
    // undefined.
    for (int16_t& sample : noise)
        sample = static_cast<int16_t>(std::clamp(hiss(random), -32768.0, 32767.0));
    Capture(noise);
    Listen();
    EXPECT_EQ(heard.calls, 0) << "heard " << heard.command;
}

TEST_F(SpokenCommands, WithoutAHandlerOrWhileStoppedNothingIsPassedOn)
{
    Capture(Speak("shotgun"));
    match::VoiceRecognitionModule(true);
    match::VoiceRecognitionStart();
    // No handler has been set in this test yet, so nothing ends the loop early: it runs all its
    // frames and the result is left waiting.
    for (int frame = 0; frame < kFrames; ++frame) {
        platform::Sleep(kFrameMs);
        match::VoiceRecognitionPoll();
    }
    EXPECT_EQ(match::VoiceLastCommand(), 120) << "heard, but no handler took it";
    match::VoiceRecognitionStop();
    EXPECT_FALSE(match::VoiceIsCapturing());
    EXPECT_EQ(match::VoiceLastCommand(), -1);
    // The handler arrives only after the stop has cleared the result. Had the stop kept it, this
    // poll would hand over the 120.
    match::VoiceSetCallback(Handler);
    match::VoiceRecognitionPoll();
    EXPECT_EQ(heard.calls, 0);
}

}  // namespace

TEST_F(SpokenCommands, OnlyACommandWithAScoreAboveZeroIsOffered)
{
    // Only quiet is captured and no frame is slept, so the results that the polls see are the ones
    // put in by hand below.
    Capture({});
    match::VoiceRecognitionModule(true);
    match::VoiceRecognitionStart();
    match::VoiceSetCallback(Handler);
    struct Result {
        int32_t command;
        float score;
        int32_t calls;
    };
    // The accepted result comes last, so that the checks after the loop see its command and its
    // clearing. The first case has a good score but no command, the next two a command but no
    // score above zero.
    for (const Result& r : {Result{-1, 0.9f, 0}, Result{120, 0.0f, 0}, Result{120, -1.0f, 0}, Result{121, 0.4f, 1}}) {
        heard = {};
        audio::VoiceResultSet(r.command, r.score);
        match::VoiceRecognitionPoll();
        EXPECT_EQ(heard.calls, r.calls) << r.command << " " << r.score;
    }
    EXPECT_EQ(heard.command, 121);
    EXPECT_FALSE(audio::VoiceResultReady()) << "the accepted command is cleared";
}
