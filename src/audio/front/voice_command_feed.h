// The voice-command feature of the match's sound: the speech stream (category 4) can be heard in the user's headset,
// and the headset is looked for again in every frame. At the match sound's start the headset devices open and the
// feature's feed record is made; each frame the headset search answers whether the choice changed: a change takes the
// feed off the stream until a headset is found again, and a found headset puts it on while push-to-talk is held. The
// headset output plays what waits whenever the speech stream falls idle. Nothing happens in an online match.
#pragma once

#include "audio/voice/headset.h"

#include <cstdint>

namespace audio {

/// The request id and kind of the feed record that the speech stream takes.
inline constexpr int32_t kVoiceFeedRequest = 181;
inline constexpr int32_t kVoiceFeedKind = 28;

/// What a frame's headset search does to the feed: a changed choice takes it off, a headset found where none was
/// puts it on, and an unchanged one keeps an active feed on.
enum class VoiceFeedMove : uint8_t { Keep, PutOn, TakeOff };
[[nodiscard]] VoiceFeedMove VoiceFeedMoveFor(HeadsetFindResult found, bool active);

/// Opens the headset devices (on the default devices when no headset is known) and makes the feed record; the
/// feature is enabled and inactive.
void VoiceCommandSetUp();
/// Takes the feed off the stream and releases the headset devices.
void VoiceCommandShutDown();
/// The frame callback of the match set.
void VoiceCommandStep(int32_t timeStep);
/// While push-to-talk is held a found headset hears the speech stream.
void VoiceCommandSetPushToTalk(bool held);
/// The feed stage of the speech stream: a chained feed runs first (a result of 0 or less stops the headset output
/// and is returned); then the block goes to the headset when one is present. 0 otherwise.
int VoiceCommandFeed(int32_t samples, const float* block, void* user);

struct VoiceCommandStatus {
    bool set = false;  ///< set up for this match
    bool enabled = false;
    bool active = false;
    bool pushToTalk = false;
};
[[nodiscard]] VoiceCommandStatus VoiceCommandGetStatus();

}  // namespace audio
