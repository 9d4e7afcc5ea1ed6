/*
 * Polls the match's voice recogniser for the frame listener and looks up three natives that start
 * capture, stop it or report on it. The handlers ignore their arguments and hold no state of their
 * own.
 */
#include "ui/widgets/match/voice_control.h"

#include "kiv/runtime/extension.h"
#include "match/setup/voice_commands.h"

namespace ui {

bool VoiceControlController::WantsUpdate()
{
    if (!match::VoiceRecognitionAvailable())
        return false;
    const int32_t heard = match::VoiceLastCommand();
    // With commandId 4, a heard 4 or -1 asks for an update and a heard 7 does not; a control left
    // at -1 answers to -1 alone.
    return heard == commandId || heard == kNoCommand;
}

namespace {

kiv::KivValue* NativeStart(kiv::KivValue*, int32_t)
{
    match::VoiceRecognitionStart();
    // True whatever became of the start; RetrieveIsRecognizing tells whether capture runs.
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* NativeStop(kiv::KivValue*, int32_t)
{
    match::VoiceRecognitionStop();
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* NativeIsRecognizing(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(match::VoiceRecognitionAvailable() && match::VoiceIsCapturing());
}

struct VoiceNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr VoiceNative kVoiceNatives[] = {
    {"StartRecognition", NativeStart},
    {"StopRecognition", NativeStop},
    {"RetrieveIsRecognizing", NativeIsRecognizing},
};

}  // namespace

kiv::KivHostFunction VoiceControlNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorVoiceControl)
        return nullptr;
    for (const VoiceNative& row : kVoiceNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
