// The scouting summary on the office computer: in its normal mode fourteen key players of the user's next opponent
// (his best quarterback, halfback, receiver and middle linebacker, then his strongest and weakest starters on each
// side), in its draft mode each prospect on the scouts' list; each page is one player and a report joined from the
// scouts' sentences (PRCT) on the ratings that matter at his position.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr int32_t kKeyPlayers = 14;

enum class SummaryMode : int32_t { Normal = 0, Draft = 1 };
/// Draft mode in the week after the combine's end, else normal.
[[nodiscard]] SummaryMode TeamSummaryMode();

class TeamSummaryController final : public WidgetController {
public:
    /// Finds the opponent and, in normal mode, his key players at once.
    TeamSummaryController(ControllerKind kind, std::string path);
    [[nodiscard]] franchise::TeamId Opponent() const { return opponent_; }
    [[nodiscard]] int32_t Logo() const { return logo_; }
    [[nodiscard]] const std::array<franchise::PlayerId, kKeyPlayers>& KeyPlayers() const { return keyPlayers_; }
    [[nodiscard]] int32_t PageCount() const;
    /// Normal mode: [name, position, report]; draft mode: [college, "last, first", position, report].
    [[nodiscard]] std::vector<std::string> Page(int32_t page) const;

private:
    SummaryMode mode_;
    franchise::TeamId opponent_ = franchise::kNoTeam;
    int32_t logo_;
    std::array<franchise::PlayerId, kKeyPlayers> keyPlayers_{};
};

/// The name as the page shows it: first and last name within 18 characters, the first name shortened to its initial
/// or dropped when they do not fit.
[[nodiscard]] std::string SummaryName(std::string_view first, std::string_view last);
/// The scouts' report of a player: one sentence for each rating of his position, in the position's order.
[[nodiscard]] std::string ScoutingReport(franchise::PlayerId player);

/// The handler of a team summary native; null for any other.
[[nodiscard]] kiv::KivHostFunction TeamSummaryNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
