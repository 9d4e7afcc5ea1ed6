// Output modes, speaker layouts and 3D panning. A direction is a 16-bit audio angle (65536 a turn, 0 ahead, 0x4000
// right); the pan tables give each output channel a gain for 256 directions by a constant-power law between the two
// nearest speakers. The tables live from start to stop.
#pragma once

#include "audio/library.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace audio {

enum class SndOutputMode : uint8_t {
    Mono = 0,
    Stereo = 1,
    Quad = 2,
    Surround51 = 3,
    Dts40 = 4,
    Dts51 = 5,
    DolbyDigital51 = 6,
    DolbyProLogic = 7,
    DolbyProLogic2 = 8,
};
inline constexpr int kSndModeCount = 9;

enum class SndSpeakerLayout : uint8_t { Mono = 0, Stereo = 1, Quad = 2, Surround = 3 };

inline constexpr uint16_t kSndAngleRight = 0x4000;
inline constexpr uint16_t kSndAngleLeft = 0xC000;
/// Degrees to the 16-bit audio angle.
inline constexpr float kSndAnglePerDegree = 65536.0f / 360.0f;

[[nodiscard]] int SndGetModeName(int mode, std::string_view& name);
[[nodiscard]] int SndIsModeAvailable(int mode, bool& available);
/// Not available: kSndBadRequest. While running the mode waits for `SndLibReconfigure`.
[[nodiscard]] int SndLibSetOutputMode(int mode);
[[nodiscard]] int SndGetOutputMode(int& mode);
/// The mode to become current at the next reconfiguration, when one was set while running.
[[nodiscard]] bool SndTakePendingMode(int& mode);
/// Sets the channel count (and LFE flag for 5.1) for a mode; modes without a mapping leave the record.
void SndModeToChannels(SndConfig& config, int mode);
/// Records what the device probe accepted: byte k for 1, 2, 4 and 6 channels.
void SndSetModeAvailability(const std::array<uint8_t, 4>& available);

void SndSetSpeakerLayout(int outputChannels);
[[nodiscard]] SndSpeakerLayout SndCurrentLayout();
void SndBuildPanTables();
void SndFreePanTables();
/// The table byte (0..255) of a panned channel for a direction; 0 for the LFE and absent channels.
[[nodiscard]] uint8_t SndPanByte(int channel, uint16_t azimuth);
/// The gains of all output channels for a direction (LFE 0).
void SndPanGains(uint16_t azimuth, std::array<float, kSndMaxChannels>& gains);

/// Sine and cosine gains of a speaker pair (angles a, b, direction c in degrees): {gain at a, gain at b}.
[[nodiscard]] std::array<float, 2> SndPanPair(float a, float b, float c);
/// The default azimuth of source channel `channel` of a `count`-channel source, as a 16-bit angle.
[[nodiscard]] uint16_t SndDefaultSourceAzimuth(int count, int channel);
/// Where source channel `channel` of `count` channels plays on the current layout.
[[nodiscard]] uint16_t SndPlacementAzimuth(int count, int channel);
/// The offset around an explicit direction for channel `channel` of `count`.
[[nodiscard]] int16_t SndSpreadOffset(int count, int channel);

}  // namespace audio
