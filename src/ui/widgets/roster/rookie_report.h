// The rookie report page of the roster screens: one prospect's name, build, age, position, college, draft pick,
// overall and awareness, and his five combine results, each worked out from his rating by the combine's bands (SCAR):
// a straight line between the results at the ends of the band that holds the rating. The controller keeps the player
// it shows; the two switch natives move it, with the roster state's current player, through the roster's rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr size_t kRookieReportItems = 14;

class RookieReportController final : public WidgetController {
public:
    RookieReportController(ControllerKind kind, std::string path);
    [[nodiscard]] franchise::PlayerId Player() const { return player_; }
    void SetPlayer(franchise::PlayerId player) { player_ = player; }

private:
    franchise::PlayerId player_ = franchise::kNoPlayer;
};

/// The combine's measure of rating number `rating` (13 speed ... 17 jumping) for a rating value; nothing when no
/// band of the table holds it.
[[nodiscard]] std::optional<float> CombineResult(int32_t rating, int32_t value);
/// The fourteen texts of the report of a player.
[[nodiscard]] std::array<std::string, kRookieReportItems> RookieReportTexts(franchise::PlayerId player);
/// The handler of a rookie report native; null for any other.
[[nodiscard]] kiv::KivHostFunction RookieReportNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
