// The player of the user's own music: tracks found in a folder (MP3 files with a sound first frame), played in order
// or at random in place of the game's music, with F11 and F12 to skip. What the sound system needs to play a track
// is its own; this keeps the list, the choice of the next track and the level the music plays at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

[[nodiscard]] std::string_view GetVersionText();

/// A name longer than 4 characters ending in ".mp3" or ".qvm", whose first 4 bytes are an audio frame header with a
/// usable bit rate and sampling rate.
[[nodiscard]] bool IsPlayableTrack(const std::filesystem::path& path);

/// The level in hundredths of a decibel for a volume and a master factor, both 0 to 99.
[[nodiscard]] int32_t MusicAttenuation(int32_t volume, int32_t factor);

enum class MusicMode : int32_t { Off = 0, InOrder = 1, Random = 2 };
inline constexpr int32_t kNoTrack = -12345678;

/// The playable tracks under a folder, relative to it, in a stable order.
[[nodiscard]] std::vector<std::string> FindTracks(const std::filesystem::path& folder, bool recursive);

/// The track after the current one: in order, the next by step (wrapping, never negative); at random, one that
/// differs from the current when there is more than one. `draw` gives a number below its argument.
[[nodiscard]] int32_t NextTrack(MusicMode mode, int32_t current, int32_t step, int32_t count,
                                int32_t (*draw)(int32_t below));

}  // namespace shell
