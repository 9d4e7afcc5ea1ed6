// The host's voice devices: a capture device that records 16-bit mono samples into a looping ring, whose write
// position moves on as it records, and a playback device for the headset that plays queued 16-bit mono blocks.
// Devices are named by the host's descriptions; none names the default device. Capture can also come from a file
// of raw samples, delivered at the sample rate as the steady clock moves (a test, or a machine without a
// microphone, feeds spoken audio through the same ring that way).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// The descriptions of the host's capture or playback devices, in the host's order.
[[nodiscard]] std::vector<std::string> VoiceCaptureDeviceNames();
[[nodiscard]] std::vector<std::string> VoicePlaybackDeviceNames();

enum class VoiceCaptureSource : uint8_t { Device, File };
/// Where the next capture rings that open record from: the named device, or the raw samples of a file.
void VoiceSetCaptureSource(VoiceCaptureSource source, std::string path = {});

class VoiceCaptureRing {
public:
    VoiceCaptureRing();
    ~VoiceCaptureRing();
    VoiceCaptureRing(const VoiceCaptureRing&) = delete;
    VoiceCaptureRing& operator=(const VoiceCaptureRing&) = delete;

    /// Opens the device (none: the default) at the rate with a ring of `bytes`, stopped; false when the host has
    /// no such device.
    [[nodiscard]] bool Open(const std::optional<std::string>& device, uint32_t rate, uint32_t bytes);
    void Close();
    [[nodiscard]] bool IsOpen() const;
    /// Starts recording from the ring's start.
    [[nodiscard]] bool Start();
    void Stop();
    [[nodiscard]] bool Running() const;
    /// Where the device writes next, in bytes from the ring's start.
    [[nodiscard]] uint32_t WritePosition();
    /// Copies `count` bytes from `offset`, wrapping at the ring's end.
    void Read(uint32_t offset, std::span<uint8_t> out);

    struct State;

private:
    std::unique_ptr<State> state_;
};

class VoicePlayback {
public:
    VoicePlayback();
    ~VoicePlayback();
    VoicePlayback(const VoicePlayback&) = delete;
    VoicePlayback& operator=(const VoicePlayback&) = delete;

    [[nodiscard]] bool Open(const std::optional<std::string>& device, uint32_t rate);
    void Close();
    [[nodiscard]] bool IsOpen() const;
    /// Queues a block of samples and plays it after what is queued.
    void Queue(std::span<const int16_t> samples);
    void Start();
    void Stop();
    [[nodiscard]] bool Playing() const;
    /// Bytes queued and not yet played.
    [[nodiscard]] uint32_t Queued() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
