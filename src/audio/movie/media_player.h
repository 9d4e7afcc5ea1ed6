// The media-file player: plays one of the user's own sound files at a time for the custom music, through a graph
// of the host's. It opens a file, runs it, sets its volume, pauses, resumes and stops it, and is polled every frame
// to learn when the file has finished. One module of static state on the main thread.
//
// Always: run, pause and stop are allowed only from the states that the table of each names; a refused or failed
// call answers false and leaves the state as it was.
#pragma once

#include <cstdint>
#include <string_view>

namespace audio {

enum class MediaState : uint8_t { None = 0, Ready = 1, Paused = 2, Running = 3, Finished = 4 };

/// The longest file name the player takes, in characters.
inline constexpr size_t kMediaLongestName = 260;

/// Releases any graph, makes a new one and renders the file into it; Ready on success. A graph whose file failed
/// to render stays, in state None.
bool MediaFilePlay(std::string_view file);
bool MediaPlayerRun();
bool MediaPlayerPause();
bool MediaPlayerStop();
/// Hundredths of a decibel, -10000 silent to 0 full; not in state None.
bool MediaPlayerSetVolume(int32_t hundredthsOfDecibel);
/// In state Running only: Finished once the file has played to its end.
void MediaPlayerPoll();
void MediaPlayerClose();
/// Makes the graph when there is none; true when one exists afterwards.
bool MediaPlayerCreateGraph();
/// Forgets the graph when the display device was reset, state None.
void MediaPlayerForget();

[[nodiscard]] MediaState MediaPlayerState();
[[nodiscard]] bool MediaPlayerIsOpen();
[[nodiscard]] bool MediaPlayerIsRunning();
[[nodiscard]] bool MediaPlayerIsPaused();
[[nodiscard]] bool MediaPlayerCanRun();
[[nodiscard]] bool MediaPlayerCanPause();
[[nodiscard]] bool MediaPlayerCanStop();

}  // namespace audio
