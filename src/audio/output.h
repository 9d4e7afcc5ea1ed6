// The output: a looping ring of about half a second that the audio thread keeps filled a little ahead of the
// device's write position, every 10 ms, adapting the lead to the thread's observed scheduling jitter. The ring is
// the host's (a sound device) or a file that is rendered to on request. The refill runs with the library lock held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace audio {

inline constexpr float kSndBaseLatencyMs = 30.0f;
inline constexpr float kSndStartAdaptiveLatencyMs = 15.0f;
inline constexpr float kSndMaxLatencyMs = 200.0f;
inline constexpr int kSndStallPasses = 100;
inline constexpr int kSndFirstWindowPasses = 1000;
inline constexpr int kSndWindowPasses = 3000;

/// What the refill needs of a device: a looping ring, a write cursor and locked writes.
class SndDevice {
public:
    virtual ~SndDevice() = default;
    /// 0, kSndDeviceFailed, kSndNotRunning (no driver) or kSndAlreadyPresent (device taken).
    [[nodiscard]] virtual int Open(int channels, uint32_t rate, uint32_t ringFrames) = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool Playing() = 0;
    /// Restarts a device that stopped; false when it cannot.
    [[nodiscard]] virtual bool Resume() = 0;
    [[nodiscard]] virtual std::optional<uint32_t> WriteCursor() = 0;
    [[nodiscard]] virtual std::optional<uint32_t> PlayCursor() = 0;
    /// The ring's frames, interleaved; writes happen with the device's own lock held between Lock and Unlock.
    [[nodiscard]] virtual std::span<int16_t> Ring() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

/// Ring frames for a rate: (rate x 500 / 16000) x 16, about half a second (22048 at 44100 Hz).
[[nodiscard]] uint32_t SndRingFrames(uint32_t rate);
/// Target write frame of a refill: cursor + lead, truncated to 16 frames and wrapped once.
[[nodiscard]] uint32_t SndRefillTarget(uint32_t writeCursor, float latencyMs, uint32_t rate, uint32_t ringFrames);

/// Probes which channel counts open; fills the maximum channel code (1, 2, 4 or 5) and the availability bytes.
[[nodiscard]] int SndProbeDevice(uint8_t& maxChannels, std::array<uint8_t, 4>& available);
[[nodiscard]] int SndOpenOutput(int channels, uint32_t rate);
void SndCloseOutput();
/// One service pass: keeps the ring filled ahead of the write cursor.
void SndRefill(uint32_t nowMs, uint32_t previousPassMs);
/// Milliseconds between the play position and the last written frame; 0 without a device.
[[nodiscard]] uint32_t SndGetOutputLatency();
[[nodiscard]] uint32_t SndGetOutputLatencyLocked();
/// Installs the device that the next open uses; by default the host's sound device.
void SndSetDevice(std::unique_ptr<SndDevice> device);
/// Adds `milliseconds` to the base latency (the latency class), once per start.
void SndSetBaseLatency(float milliseconds);

/// The output state for tests and the service thread.
struct SndOutputStatus {
    uint32_t lastWrite = 0;
    uint32_t ringFrames = 0;
    float adaptiveLatencyMs = 0;
    float baseLatencyMs = 0;
    int stallCount = 0;
    int reopenCount = 0;
};
[[nodiscard]] SndOutputStatus SndGetOutputStatus();

/// A file of 16-bit PCM (RIFF WAVE) that the render loop writes; the header is completed on close.
class SndWaveFile {
public:
    [[nodiscard]] bool Open(const std::string& path, int channels, uint32_t rate);
    [[nodiscard]] bool Append(std::span<const int16_t> samples);
    [[nodiscard]] bool Close();
    [[nodiscard]] bool IsOpen() const;
    SndWaveFile();
    ~SndWaveFile();
    SndWaveFile(const SndWaveFile&) = delete;
    SndWaveFile& operator=(const SndWaveFile&) = delete;

private:
public:
    struct File;

private:
    std::unique_ptr<File> file_;
};

}  // namespace audio
