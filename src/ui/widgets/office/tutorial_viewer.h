// The office's help text panel: it shows what the help browser last wrote (a topic's title and body) and steps the
// browser back. Each frame it asks whether the browser's texts changed and, when they did, tells the movie to read
// them again; the browser's state outlives the panel.
#pragma once

#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

class TutorialViewerController final : public WidgetController, public UiMovieTarget, public UiFrameListener {
public:
    TutorialViewerController(ControllerKind kind, std::string path);
    /// Reads and clears the browser's texts-changed flag.
    bool WantsUpdate() override;
    void Update() override;
};

/// The handler of a tutorial viewer native; null for any other.
[[nodiscard]] kiv::KivHostFunction TutorialViewerNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
