// The host's sound device, run through the sound library's disk driver, with the audio thread refilling it.
#include "audio/voices.h"
#include "audio_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace audio::testing {
namespace {

// Nothing here renders by hand: the sound is started, the test sleeps, and whatever the disk
// driver wrote came through the audio thread.
TEST(HostSoundDevice, TheServiceThreadKeepsTheDeviceFed)
{
    // The process id keeps test processes running side by side off each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("strandel-disk-audio-" + std::to_string(::getpid()) + ".raw"))
            .string();
    SndSetOutputKind(SndOutputKind::File, "unused.wav");
    SndConfig probed;
    ASSERT_EQ(SndGetConfig(probed), 0);  // the probe runs once a process; the disk driver is not probed
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SndSetDevice(nullptr);
    SndSetOutputKind(SndOutputKind::Device);
    // Read first and then changed, so the fields not set here keep their stored values.
    SndConfig config;
    ASSERT_EQ(SndGetConfig(config), 0);
    config.rate = kRate;
    config.channels = 2;
    ASSERT_EQ(SndSetConfig(config), 0);
    ASSERT_EQ(SndLibStart(0), 0);
    const auto bank = BuildBank(
        {{RegionSpec{{{130, 1}, {132, 22050}, {133, 22050}, {160, 8, 1}}, SineBytes(441, 22050, 22050, 8000)}}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    // The audio thread is already running, so the start is made under the lock.
    SndLock();
    const int32_t handle = SndPlay(slot, 0, SndPlayParams{});
    SndUnlock();
    ASSERT_GE(handle, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_GT(SndGetOutputLatencyLocked(), 0u);
    // Shut down before reading, so that nothing is still writing to the file.
    SndLibShutdown();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks below, so a failed one leaves no file behind.
    std::filesystem::remove(file);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_GT(bytes.size(), 4000u) << "the device took frames";
    int peak = 0;
    // Samples are stored low byte first: 0x40, 0x1F make 0x1F40, or 8000. The low byte goes
    // through uint8_t because a negative char would spread its sign over the high byte. An odd
    // last byte is skipped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | bytes[i + 1] << 8)));
    // Half of the 8000 given to SineBytes.
    EXPECT_GT(peak, 4000) << "the tone reached the device";
}

}  // namespace
}  // namespace audio::testing
