// Stand-ins for calls of the match's sound, which is not built yet: the audio director's slots and announcements, the
// crowd's reactions and the game end's sound streams. Nothing is heard meanwhile.
#pragma once

#include <cstdint>

namespace pending {

/// The audio director's sound slot call: the coin toss's end gives slot 4 (the crowd) the value 500; nothing is heard.
void AudioDirectorSlot(int32_t slot, int32_t value);
/// Tells the sound director the quarter a break begins in, for its quarter announcement; nothing is announced yet.
void SoundDirectorQuarter(int32_t quarter);
/// The crowd's reaction to a break late in a game that is not level; the crowd's sound is not built, so nothing plays.
void CrowdBreakReaction();
/// A sound event of a sound group (the hurry-up's call is event 106 of group 24) and the crowd's mood (32 as the
/// offense hurries to the line); the groups and moods are the match sound's, so nothing is heard yet.
void SoundGroupEvent(int32_t group, int32_t event);
void CrowdMoodSet(int32_t mood);

/// The game end's sound: a sound stream stopped, the special intro's sound list let stop, and the crowd's sound
/// stopped when the ceremony is cut short. No stream, list or crowd sound plays yet.
void SoundStreamStop(int32_t stream);
void IntroSoundListStop();
void CrowdSoundStop();

/// The intro's sound as the pre-game registers: the intro sound list starts and the sound stream is given the intro
/// sound at the sound director's priority and that level, and started. No match sound is built, so nothing plays.
void IntroSoundStart(int32_t stream, int32_t level);
/// Whether the match's sound system is up; it is not built, so a headless match never waits on a sound.
[[nodiscard]] bool SoundSystemReady();
/// A sound stream: whether it plays, its position in its current section, which section plays, and a switch to
/// another section. No stream plays.
[[nodiscard]] bool SoundStreamRunning(int32_t stream);
[[nodiscard]] int32_t SoundStreamPosition(int32_t stream);
[[nodiscard]] int32_t SoundStreamSection(int32_t stream);
void SoundStreamSwitchSection(int32_t stream, int32_t section);

}  // namespace pending
