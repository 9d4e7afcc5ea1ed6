// The pause screens' service widget: which part of the game is paused, whether the match is played online, the
// controller port's text and the online clock. Its controller tells the movie the online clock once, on the first
// frame after it is made; the clock stands at that value for good, as nothing else writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr int32_t kPauseOnlineClockSeconds = 99;

class PauseServiceController final : public WidgetController, public UiMovieTarget, public UiFrameListener {
public:
    PauseServiceController(ControllerKind kind, std::string path);
    /// Until the movie has been told the clock.
    [[nodiscard]] bool WantsUpdate() override;
    void Update() override;
    [[nodiscard]] int32_t OnlineClock() const { return onlineClock_; }

private:
    int32_t onlineClock_ = 0;
};

/// The handler of a pause-service native; null for any other.
[[nodiscard]] kiv::KivHostFunction PauseServiceNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
