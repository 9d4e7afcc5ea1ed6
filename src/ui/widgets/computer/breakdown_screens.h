// The scouting screens' breakdowns of the next opponent: his starting eleven on one side of the ball, and his offence
// over the previous week or the season; and the philosophy diagram of the head skivor's creation. The breakdown
// controllers choose their team when they are made; the offence's record is filled anew for every request.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_natives.h"

namespace ui {

inline constexpr int32_t kLineupSize = 11;
inline constexpr int32_t kBreakdownSections = 8;

/// A team's player at a position: the first n rows of that position in depth order are passed over, then the first
/// who is not out injured for a week or more is taken, moving on while the row reached is injured.
[[nodiscard]] std::optional<franchise::PlayerId> PositionPlayerAt(franchise::TeamId team, int32_t position,
                                                                  int32_t occurrence);

/// The team a breakdown shows: the user's next opponent, when there is a user team and an opponent.
class BreakdownController final : public WidgetController {
public:
    BreakdownController(ControllerKind kind, std::string path);
    [[nodiscard]] bool Valid() const { return valid_; }
    [[nodiscard]] franchise::TeamId Team() const { return team_; }
    [[nodiscard]] int32_t Logo() const { return logo_; }

private:
    int32_t logo_;
    franchise::TeamId team_ = franchise::kNoTeam;
    bool valid_ = false;
};

enum class LineupSide : uint8_t { Offense, Defense };
/// Eleven "position|last name|overall" lines; empty lines for no team.
[[nodiscard]] std::array<std::string, kLineupSize> PlaycallLineup(franchise::TeamId team, LineupSide side);

enum class BreakdownSpan : uint8_t { Season, PreviousWeek };
/// The offence of a team as the breakdown record holds it; nothing when its source can't be read.
[[nodiscard]] std::optional<BreakdownRecord> OffenseBreakdown(franchise::TeamId team, BreakdownSpan span);
/// The eight lines of the screen, "N/A" for every value of an empty record.
[[nodiscard]] std::array<std::string, kBreakdownSections> OffenseBreakdownLines(franchise::TeamId team,
                                                                                BreakdownSpan span);

/// The philosophy diagram's axis title, four end labels, centre label, and the skivor's place on both axes
/// (-100 to 100); nothing outside the head skivor's creation.
struct PhilosophyDiagram {
    std::array<std::string, 6> labels;
    int32_t x = 0;
    int32_t y = 0;
};
[[nodiscard]] std::optional<PhilosophyDiagram> PhilosophyDiagramNow();

/// The handler of a breakdown or philosophy native; null for any other.
[[nodiscard]] kiv::KivHostFunction BreakdownNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
