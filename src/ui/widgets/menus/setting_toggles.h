// The single toggle of the front-end and office screens: a named setting shown as one of a few texts. The toggle
// keeps nothing of its own: "OnInit" reads the title, the current choice and the choice texts from the settings,
// and "OnShutdown" stores the choice whose text the widget shows as it goes away. The cameras and the field lines
// live in the match's cached options and their game settings; the default uniforms in the user team's TEAM row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// What a toggle shows: its title, the index of its current choice and the choices' texts.
struct ToggleView {
    std::string title;
    int32_t current = 0;
    std::vector<std::string> choices;
};
/// The toggle that the name begins with; none for a name that begins with no toggle's.
[[nodiscard]] std::optional<ToggleView> ToggleViewOf(std::string_view name);
/// Stores the choice whose text equals the one given; a text that is no choice stores nothing.
void ToggleStoreChoice(std::string_view name, std::string_view text);

/// The handler of a toggle native; null for any other.
[[nodiscard]] kiv::KivHostFunction SettingToggleNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
