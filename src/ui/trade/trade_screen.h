// The trade screen's widget: the two teams face to face with three places each, filled with players from the roster
// screen or with draft picks from a list, cleared, and the proposal submitted or the screen left. The proposal is the
// trade flow's; this controller shows it, lists a team's picks while the user chooses one, and redraws the widget
// whenever the flow says that the proposal changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/trade/trade_flow.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

class TradeScreenController final : public WidgetController, public UiMovieTarget, public TradeFlowListener {
public:
    /// One draft pick of the list the user chooses from.
    struct Pick {
        int32_t number = 0;  ///< DPNM, from 0
        franchise::TeamId owner = franchise::kNoTeam;
        franchise::TeamId firstHolder = franchise::kNoTeam;
    };

    TradeScreenController(ControllerKind kind, std::string path);
    ~TradeScreenController() override;

    void InfoUpdated() override { (void)Call("InfoUpdated"); }

    /// Lists the picks of the slot's side that the proposal does not hold yet; their count.
    int32_t OpenPicks(int32_t slot);
    /// The open list, or nothing while no choice is under way.
    [[nodiscard]] const std::optional<std::vector<Pick>>& Picks() const { return picks_; }
    void ClosePicks() { picks_.reset(); }
    /// The nickname last looked up, kept for a pick whose team cannot be read.
    std::string nickname;

private:
    std::optional<std::vector<Pick>> picks_;
};

/// The handler of a trade screen native; null for any other.
[[nodiscard]] kiv::KivHostFunction TradeScreenNative(WidgetClass widgetClass, std::string_view native);
/// The players a team could trade: all but those whose three-year first contract has run out, and the restricted
/// free agents whom it holds the best offer for; none for no team.
[[nodiscard]] int32_t TradeableItems(franchise::TeamId team);

}  // namespace ui
