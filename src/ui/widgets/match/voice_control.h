// The voice-command control of the play-call screen: its natives switch the capture of spoken commands on and off
// and tell whether recognition runs, for every instance alike. The play-call kind also gets a frame listener that
// asks for an update while recognition is on and the last command heard is its own or none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

class VoiceControlController final : public WidgetController, public UiFrameListener {
public:
    static constexpr int32_t kNoCommand = -1;
    VoiceControlController(ControllerKind kind, std::string path) : WidgetController(kind, std::move(path)) {}
    bool WantsUpdate() override;
    /// The widget reads what it needs through its natives.
    void Update() override {}

    int32_t commandId = kNoCommand;
};

/// The handler of a voice-control native; null for any other.
[[nodiscard]] kiv::KivHostFunction VoiceControlNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
