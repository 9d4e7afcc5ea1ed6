// Stand-in for the sound system: music, effects and the front end's sound, which is not written yet. Its modules start
// and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include "core/stream/stream_ring.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pending {

void AudioModuleWork(std::string_view module, bool start);

/// Starts the audio system with the game's configuration: its memory, streams, voices and sound table. There is no
/// audio system yet, and the silent one it stands for always starts.
[[nodiscard]] bool AudioSystemStart();
void AudioSystemStop();

/// Plays a sound of the menus from the bank of a sound context, at a volume from 0 to 127. Nothing is heard until
/// the sound system exists; the last request is kept so that the menus' choices can be seen.
struct UiSoundRequest {
    int32_t context = 0;
    int32_t sound = 0;
    int32_t volume = 0;
};
void UiSoundPlay(int32_t context, int32_t sound, int32_t volume);
[[nodiscard]] UiSoundRequest LastUiSound();

/// Posts a sound event with no position and no object (63 ends an actor scene); nothing is heard while there is
/// no sound system, and the last event posted is kept so that callers can be seen to post it.
void SoundPostEvent(int32_t event);
[[nodiscard]] int32_t LastSoundEvent();

/// Fades the music out over that many milliseconds, then lets the mixer finish for at most the given time.
void MusicFadeOutAndSettle(uint32_t fadeMilliseconds, uint32_t settleMilliseconds);

/// Whether the sound device and the sound system are up: never, while there is no sound system.
[[nodiscard]] bool AudioSystemUp();
/// Sets the volume of one kind of sound (2 is the master) from 0 to 99; nothing is heard while there is no sound
/// system.
void AudioSetVolume(int32_t kind, int32_t volume);

/// The music stream that plays the user's own tracks. Without a sound system a track opens to silence and reports
/// itself stopped, so the player moves on as it would at a track's end; the calls are counted for the player's tests.
struct MusicStreamLog {
    int32_t opened = 0;
    int32_t started = 0;
    int32_t stopped = 0;
    int32_t level = 0;  ///< hundredths of a decibel, as last set
};
bool MusicStreamOpen(std::string_view path);
void MusicStreamStart();
void MusicStreamStop();
void MusicStreamPause();
void MusicStreamResume();
void MusicStreamService();
[[nodiscard]] bool MusicStreamPlayingOrPaused();
void MusicStreamSetLevel(int32_t hundredthsOfDecibel);
[[nodiscard]] MusicStreamLog MusicStreamCalls();

/// Stops the menu music, sets it back to its start and lets it play again; silent while there is no sound system.
void MenuMusicRestart();
/// Whether the menu music's module runs, and its stop and start around a full-screen movie (with its second stream).
[[nodiscard]] bool MenuMusicRunning();
void MenuMusicStop();
void MenuMusicStart();

/// A movie's sound track: a stream player on the movie's sound reader, started at the start value, and its heard
/// position in milliseconds (the output's latency taken off). There is no stream player on a chunk reader yet, so
/// no track opens (-1) and a movie keeps its own time.
[[nodiscard]] int32_t MovieSoundOpen(core::StreamChannelT* reader, int32_t startValue);
[[nodiscard]] std::optional<int64_t> MovieSoundPosition(int32_t stream);
void MovieSoundClose(int32_t stream);

/// One service step of the game's audio director, so that its streams keep playing through a long evaluation; there
/// is no audio director yet.
void AudioDirectorPump(int32_t kind);

/// The audio director's reading of the nine volume settings into the mixer's levels; there is no mixer yet.
void AudioApplyVolumeSettings();

/// Stops the sound stream of an audio-director slot; the director's streams are not built, so nothing plays.
void AudioStopStream(int32_t slot);

}  // namespace pending
