/*
 * Keeps one record of the recogniser's state for the match and passes heard commands to a single
 * handler. The module's start opens the recogniser, listening then begins and ends within that
 * span, and the poll pumps the recogniser and offers its result. Recognition that did not open
 * leaves start and poll idle.
 */
#include "match/setup/voice_commands.h"

#include "audio/voice/headset.h"
#include "audio/voice/recognition_data.h"
#include "franchise/data/game_state.h"

namespace match {
namespace {

struct VoiceCommands {
    bool available = false;
    bool capturing = false;
    // Set only when this module's start opened the devices, so that its stop releases those and
    // not ones already open.
    bool openedDevices = false;
    VoiceCommandHandler handler = nullptr;
};
VoiceCommands voice;

bool Online()
{
    return franchise::IsOnlineMatchMode();
}

}  // namespace

void VoiceRecognitionModule(bool start)
{
    if (Online())
        return;
    if (start) {
        voice.handler = nullptr;
        if (!audio::VoiceDevicesOpen()) {
            (void)audio::VoiceHeadsetInit();  // a machine without a headset listens on its default device
            voice.openedDevices = true;
        }
        voice.available = audio::VoiceRecOpen();
        return;
    }
    if (voice.available)
        audio::VoiceRecClose();
    voice.available = false;
    voice.capturing = false;
    if (voice.openedDevices)
        audio::VoiceDevicesRelease();
    voice.openedDevices = false;
}

void VoiceRecognitionStart()
{
    if (Online() || !voice.available)
        return;
    audio::VoiceRecListen();
    voice.capturing = audio::VoiceRecListening();
    // The handler is dropped here, so a caller sets its own after starting, not before.
    voice.handler = nullptr;
    audio::VoiceResultClear();
}

void VoiceRecognitionStop()
{
    if (Online())
        return;
    voice.handler = nullptr;
    if (!voice.capturing)
        return;
    audio::VoiceCaptureStop();
    voice.capturing = false;
    audio::VoiceResultClear();
}

void VoiceRecognitionPoll()
{
    if (Online() || !voice.available)
        return;
    audio::VoiceRecPump();
    if (!voice.capturing || voice.handler == nullptr || !audio::VoiceResultReady())
        return;
    const int32_t command = audio::VoiceResultCommand();
    const float score = audio::VoiceResultConfidence();
    // Written as a negation so that a score that is not a number is refused as well.
    if (command == audio::kVoiceNoCommand || !(score > 0))
        return;
    // A handler that answers false leaves the result in place, so a later poll can offer it again.
    if (voice.handler(command, score))
        VoiceClearResult();
}

bool VoiceRecognitionAvailable()
{
    return !Online() && voice.available;
}

bool VoiceIsCapturing()
{
    return !Online() && voice.capturing;
}

int32_t VoiceLastCommand()
{
    return Online() ? audio::kVoiceNoCommand : audio::VoiceResultCommand();
}

float VoiceLastScore()
{
    return Online() ? audio::kVoiceNoScore : audio::VoiceResultConfidence();
}

void VoiceClearResult()
{
    audio::VoiceResultClear();
}

void VoiceSetCallback(VoiceCommandHandler handler)
{
    if (!Online())
        voice.handler = handler;
}

}  // namespace match
