// The script face of the depth chart screens: the diagram of a unit's spots with the depth behind each
// (SkivorDepthPosition) and the lineup editor of one spot, its places beside the pool of players who may come in
// (SkivorDepthLineup). Neither holds depth data: each native asks the one depth chart model, and each controller is
// only the model's way to tell its widget to draw again. The widget made last is the one told.
#pragma once

#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/roster/depth_chart.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// The diagram widget: a refresh calls its movie's "Refresh".
class DepthPositionController final : public WidgetController, public UiMovieTarget, public DepthRefreshListener {
public:
    DepthPositionController(ControllerKind kind, std::string path);
    ~DepthPositionController() override;
    void DepthRefresh() override;
};

/// The lineup editor: a refresh calls its movie's "SetupData".
class DepthLineupController final : public WidgetController, public UiMovieTarget, public DepthRefreshListener {
public:
    DepthLineupController(ControllerKind kind, std::string path);
    ~DepthLineupController() override;
    void DepthRefresh() override;
};

/// The handler of a depth chart native; null for any other.
[[nodiscard]] kiv::KivHostFunction DepthNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
