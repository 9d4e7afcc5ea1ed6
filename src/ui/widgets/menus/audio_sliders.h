// The options screens' six volume sliders. All slider widgets share one table of six records (name, range 0 to 99,
// value); spawning a slider fills it afresh from the match's cached options. Moving a slider changes its game setting
// at once, so the change is heard while it moves; the cached options change only when the settings are saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

inline constexpr int32_t kAudioSliderCount = 6;
inline constexpr int32_t kAudioSliderMax = 99;

struct AudioSlider {
    std::string name;
    int32_t minimum = 0;
    int32_t maximum = kAudioSliderMax;
    int32_t value = 0;
};

/// Refills the table: each name looked up, each value from its cached option.
void AudioSlidersFill();
/// The record of a slider; none outside 0 to 5.
[[nodiscard]] std::optional<AudioSlider> AudioSliderAt(int32_t slider);
/// Adds the change, keeps the value within the range, writes it into the slider's game setting and applies the
/// volumes; the new value, 0 for a slider outside 0 to 5 (the volumes are applied all the same).
int32_t AudioSliderChange(int32_t slider, int32_t change);
/// Every slider's value into its cached option and its game setting, then the volumes applied.
void AudioSlidersSave();

/// The handler of a slider native; null for any other.
[[nodiscard]] kiv::KivHostFunction AudioSliderNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
