// The sideline screen's navigation bar: the title of the chosen group of players (nine groups), its player list
// headed by "ALL", and the choice of the group or of one player for a strategy, or of a motivation. The sideline
// screen keeps the state; the natives forward to it. The newest bar is the screen's widget, on which the screen sets
// the group's title, opens the player list and steps back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr int32_t kSidelineGroups = 9;
inline constexpr int32_t kNoSidelineGroup = 255;

class SidelineNavController final : public WidgetController, public UiMovieTarget {
public:
    SidelineNavController(ControllerKind kind, std::string path);
    ~SidelineNavController() override;
};

/// The group's title, empty for no group.
[[nodiscard]] std::string SidelineGroupTitle(int32_t group);
/// Whether a strategy may be given: the whole group (index 0) of any group but 0 and 8, or one player whose kind is
/// not 19 to 24; never without a group.
[[nodiscard]] bool SidelineChoiceValid(int32_t group, int32_t index, int32_t playerKind);

/// The sideline screen's calls on its bar; nothing while no bar is up.
void SidelineNavSetGroupName(std::string_view title);
void SidelineNavEnablePlayerList();
void SidelineNavBack();

/// The handler of a sideline bar native; null for any other.
[[nodiscard]] kiv::KivHostFunction SidelineNavNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
