// The script face of the roster screens: the sort bar above the player list, the grid of player rows and the card
// of the selected player. None of them holds the roster; each native asks the one roster screen state and turns its
// answer into script values. The grid is the state's view listener while it exists.
#pragma once

#include <string_view>

#include "kiv/values/objects.h"
#include "ui/roster/roster_providers.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// The grid widget of a roster screen: it keeps the visible cursor row and tells its movie to redraw.
class RosterGridController final : public WidgetController, public UiMovieTarget, public RosterViewListener {
public:
    RosterGridController(ControllerKind kind, std::string path);
    ~RosterGridController() override;

    void EnableToggle() override;
    void DisableToggle() override;
    void Refresh() override;
    void ShowPleaseWait() override;
    void HidePleaseWait() override;

    int32_t currentRow = 0;
};

/// The colour code of a roster row: -1 for no player, 3 when he is hurt, else by his rating as the user's team
/// sees it (2 top, 1 good, 0 the rest).
[[nodiscard]] int32_t DepthColourCode(franchise::PlayerId player);
/// The index of the last row whose colour code is `code`, for rows ordered from the highest code down; -1 when
/// none has it.
[[nodiscard]] int32_t RosterCategoryEnd(int32_t code);

/// The handler of a roster native; null for any other.
[[nodiscard]] kiv::KivHostFunction RosterNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
