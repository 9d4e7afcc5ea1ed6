// The audio library's own result codes. Its operations answer these negative values; the configuration and start
// calls translate them for callers through `SndTranslateError`. Zero is success everywhere.
#pragma once

namespace audio {

inline constexpr int kSndOk = 0;
inline constexpr int kSndDeviceFailed = -1;
/// An effect bus object that could not be allocated.
inline constexpr int kSndNoBusMemory = -2;
inline constexpr int kSndBadRequest = -5;
inline constexpr int kSndNoMemory = -6;
inline constexpr int kSndBadHandle = -8;
inline constexpr int kSndNoFreeVoice = -9;
inline constexpr int kSndNotRunning = -10;
inline constexpr int kSndQueueFull = -13;
inline constexpr int kSndStopWhileStopped = -14;
inline constexpr int kSndNotProvided = -15;
inline constexpr int kSndAlreadyPresent = -18;
inline constexpr int kSndNoDriver = -19;
/// A bank or stream image whose bytes do not hold what their header claims.
inline constexpr int kSndDamagedData = -20;

/// Maps an internal code to the one that configuration and start callers see.
[[nodiscard]] int SndTranslateError(int code);

}  // namespace audio
