// The player of the user's own music: tracks found in a folder (MP3 files with a sound first frame), played in order
// or at random in place of the game's music, with F11 and F12 to skip. What the sound system needs to play a track
// is its own; this keeps the list, the choice of the next track and the level the music plays at. Also where the
// game's data lives, and the bounded text helpers of paths. Main thread only.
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

/// The data root: the install folder that the machine settings name, or the executable's folder when the command
/// line says "exepath" or the settings name none.
[[nodiscard]] std::string GetInstallDir();
/// The executable's folder with a trailing backslash; ".\" when it is not known.
[[nodiscard]] std::string GetExeDir();
/// `text` with `addition` after it, cut so that the whole would fit a buffer of `size` with its terminating zero.
[[nodiscard]] std::string AppendBounded(std::string_view text, std::string_view addition, size_t size);
/// Adds "\" unless the path already ends with one or it would not fit a buffer of `size`.
void EnsureTrailingBackslash(std::string& path, size_t size);

/// Starts the player once the sound system is up: a fresh record, a generator seeded from the clock, the playlist.
void CustomMusicStart();
/// Stops the track and forgets the list; the player is off until the next start.
void CustomMusicStop();
/// Lists the tracks of the music folder (SOPT OMUP, the install folder's "Music" when empty, its subfolders with
/// OMSD); false when the player is off or the folder holds no track.
bool CustomMusicBuildPlaylist();
void CustomMusicSetMode(MusicMode mode);
/// Moves the current track by `step` in order, or draws another at random.
void CustomMusicNextTrack(int32_t step);
/// Opens and starts the current track (the first one when none is current) at the music's level.
void CustomMusicPlayCurrent();
/// Each frame step: pauses while the window is inactive, skips on F11 and F12 and moves on when a track ends.
void CustomMusicService(bool windowActive);
void CustomMusicPause();
void CustomMusicResume();
void CustomMusicEnableSkip(bool enabled);
/// What a volume change sets: the master music factor or the music volume.
enum class MusicVolume : int32_t { Factor = 2, Music = 7 };
void CustomMusicSetVolume(MusicVolume kind, int32_t value);
[[nodiscard]] bool CustomMusicStarted();
[[nodiscard]] int32_t CustomMusicCurrentTrack();
[[nodiscard]] size_t CustomMusicTrackCount();

}  // namespace shell
