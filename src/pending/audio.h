// Stand-in for the sound system: music, effects and the front end's sound, which is not written yet. Its modules start
// and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <cstdint>
#include <string_view>

namespace pending {

void AudioModuleWork(std::string_view module, bool start);

/// Plays a sound of the menus from the bank of a sound context, at a volume from 0 to 127. Nothing is heard until
/// the sound system exists; the last request is kept so that the menus' choices can be seen.
struct UiSoundRequest {
    int32_t context = 0;
    int32_t sound = 0;
    int32_t volume = 0;
};
void UiSoundPlay(int32_t context, int32_t sound, int32_t volume);
[[nodiscard]] UiSoundRequest LastUiSound();

/// Fades the music out over that many milliseconds, then lets the mixer finish for at most the given time.
void MusicFadeOutAndSettle(uint32_t fadeMilliseconds, uint32_t settleMilliseconds);

}  // namespace pending
