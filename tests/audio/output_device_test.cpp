// The refill against a device that the test drives: its cursor, its ring and its failures.
#include "audio/library.h"
#include "audio/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace audio {
namespace {

constexpr uint32_t kRate = 44100;

// The device probe runs once a process; it is made on the file output, so that the driven device below only ever
// answers the opens of a start.
void ProbeOnTheFileOutput()
{
    SndSetOutputKind(SndOutputKind::File, "unused.wav");
    SndConfig config;
    ASSERT_EQ(SndGetConfig(config), 0);
}

struct FakeDevice final : SndDevice {
    int openResult = kSndOk;
    uint32_t cursor = 0;
    std::vector<int16_t> ring;
    int opens = 0;
    int Open(int channels, uint32_t, uint32_t ringFrames) override
    {
        ++opens;
        ring.assign(static_cast<size_t>(ringFrames) * channels, 0x5555);
        return openResult;
    }
    void Close() override {}
    bool Playing() override { return true; }
    bool Resume() override { return true; }
    std::optional<uint32_t> WriteCursor() override { return cursor; }
    std::optional<uint32_t> PlayCursor() override { return cursor; }
    std::span<int16_t> Ring() override { return ring; }
    void Lock() override {}
    void Unlock() override {}
};

TEST(SndDeviceOutput, WithoutADeviceTheLibraryStaysStopped)
{
    ProbeOnTheFileOutput();
    auto device = std::make_unique<FakeDevice>();
    device->openResult = kSndNotRunning;
    SndSetDevice(std::move(device));
    SndSetOutputKind(SndOutputKind::Device);
    EXPECT_EQ(SndLibStart(0), SndTranslateError(kSndNotRunning)) << "a failed output is reported, not success";
    EXPECT_FALSE(SndLibIsStarted());
    EXPECT_EQ(SndAddTickCallback([] {}), kSndNotRunning);
    SndLibShutdown();
}

TEST(SndDeviceOutput, TheRefillWritesAheadOfTheCursorAndWrapsInTwoPieces)
{
    ProbeOnTheFileOutput();
    auto owned = std::make_unique<FakeDevice>();
    FakeDevice* device = owned.get();
    SndSetDevice(std::move(owned));
    SndSetOutputKind(SndOutputKind::Device);
    ASSERT_EQ(SndLibStart(0), 0);
    const uint32_t frames = SndRingFrames(kRate);
    SndLock();
    SndRefill(10, 0);  // cursor 0: the first 45 ms are written
    SndUnlock();
    const uint32_t first = SndGetOutputStatus().lastWrite;
    EXPECT_EQ(first, SndRefillTarget(0, 45.0f, kRate, frames));
    EXPECT_EQ(device->ring[0], 0) << "silence written over the fill pattern";
    EXPECT_EQ(device->ring[2 * first], 0x5555) << "nothing past the target";
    // The device plays on, a tick a pass, until the target wraps past the ring's end.
    uint32_t previous = first;
    uint32_t wrapped = first;
    for (uint32_t pass = 2; pass < 100 && wrapped >= previous; ++pass) {
        previous = SndGetOutputStatus().lastWrite;
        std::fill(device->ring.begin(), device->ring.end(), 0x5555);
        device->cursor = (device->cursor + 441) % frames;
        SndLock();
        SndRefill(pass * 10, pass * 10 - 10);
        SndUnlock();
        wrapped = SndGetOutputStatus().lastWrite;
    }
    ASSERT_LT(wrapped, previous) << "the target wrapped";
    // Two pieces: from the last target to the ring's end, then from 0 to the new target.
    EXPECT_EQ(device->ring[2 * previous], 0);
    EXPECT_EQ(device->ring[2 * (frames - 1)], 0);
    EXPECT_EQ(device->ring[0], 0);
    EXPECT_EQ(device->ring[2 * (wrapped - 1)], 0);
    EXPECT_EQ(device->ring[2 * wrapped], 0x5555);
    EXPECT_EQ(device->ring[2 * (previous - 1)], 0x5555);
    EXPECT_GT(SndGetOutputLatency(), 0u);
    SndLibShutdown();
    SndSetDevice(nullptr);
}

TEST(SndDeviceOutput, AStalledCursorReopensTheDevice)
{
    ProbeOnTheFileOutput();
    auto owned = std::make_unique<FakeDevice>();
    FakeDevice* device = owned.get();
    SndSetDevice(std::move(owned));
    SndSetOutputKind(SndOutputKind::Device);
    ASSERT_EQ(SndLibStart(0), 0);
    const int opensAtStart = device->opens;
    SndLock();
    // Slow passes of 100 ms raise the lead; the reopening pass itself comes after 10 ms.
    uint32_t now = 0;
    for (int pass = 0; pass <= 2 * kSndStallPasses && SndGetOutputStatus().stallCount < kSndStallPasses - 1; ++pass) {
        now += 100;
        SndRefill(now, now - 100);
    }
    const float raised = SndGetOutputStatus().adaptiveLatencyMs;
    SndRefill(now + 10, now);
    SndUnlock();
    EXPECT_EQ(device->opens, opensAtStart + 1);
    EXPECT_EQ(SndGetOutputStatus().reopenCount, 1);
    EXPECT_EQ(raised, 100.0f);
    EXPECT_EQ(SndGetOutputStatus().adaptiveLatencyMs, kSndStartAdaptiveLatencyMs)
        << "the device is opened again as at the start: its lead starts over";
    SndLibShutdown();
    SndSetDevice(nullptr);
}

}  // namespace
}  // namespace audio
