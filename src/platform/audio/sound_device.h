// The host's sound device: a looping ring of 16-bit interleaved frames that the device's own thread drains from a
// read cursor, while the game writes ahead of it. Opening fails cleanly when the host has no sound device; the game
// then runs silent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

enum class SoundOpenResult : uint8_t { Ok, NoDriver, DeviceBusy, Failed };

class SoundRing {
public:
    SoundRing();
    ~SoundRing();
    SoundRing(const SoundRing&) = delete;
    SoundRing& operator=(const SoundRing&) = delete;

    /// Opens the default device at a rate and channel count with a ring of `frames` frames, silent and playing.
    [[nodiscard]] SoundOpenResult Open(int channels, uint32_t rate, uint32_t frames);
    void Close();
    [[nodiscard]] bool IsOpen() const;
    /// Whether the device is draining the ring.
    [[nodiscard]] bool Playing() const;
    [[nodiscard]] bool Resume();
    /// The frame the device reads next; writing at or after it is safe.
    [[nodiscard]] uint32_t ReadCursor() const;
    [[nodiscard]] std::span<int16_t> Frames();
    /// Held while writing into the ring, so that the device does not read a frame half written.
    void Lock();
    void Unlock();
    /// The last error the host gave, for a log line.
    [[nodiscard]] std::string LastError() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
