// The ready-made assignments that a play is drawn from: routes, blocks, run paths, quarterback moves, zones, man
// coverage and blitzes. Each menu entry has a name and options; each option a label and a complete script of
// commands whose last one carries the end mark. Many scripts are computed from the player's spot, so the menus are
// built for one player at a time. The bytes written here are what the command handlers receive; the starter books
// are generated from them, and the play designer offers them.
#pragma once

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {

/// The play categories that decide which menus a player gets.
enum class DesignerCategory : int32_t { Pass = 3, Run = 12, ZoneDefense = 31, ManDefense = 34 };
/// A player's group in the designer: 0 the quarterback, 1 and 2 the halfback and fullback, others 3 and above.
inline constexpr int32_t kDesignerQuarterback = 0;

using DesignerScript = std::vector<AssignmentCommand>;

struct DesignerMenuOption {
    std::string label;
    DesignerScript script;
};
struct DesignerMenuEntry {
    std::string name;
    /// No options: the entry's own script stands in option 0 and is applied directly.
    std::vector<DesignerMenuOption> options;
    bool direct = false;
};

/// Writes a command: byte 1 the distance in 1/8 yard, byte 2 the angle in 1/128 turn, byte 3 the amount 0..1.
[[nodiscard]] AssignmentCommand AssignEncode(uint8_t opcode, float distance, core::Angle angle, float amount);
/// Degrees as a binary angle: trunc(degrees * 2^24 / 360).
[[nodiscard]] core::Angle DesignerDegrees(double degrees);
/// The lead leg toward run hole k from the spot; none for a player outside 3.5 yards of the ball.
[[nodiscard]] std::optional<AssignmentCommand> LeadLeg(float x, float y, int32_t hole);
/// The blitz leg toward gap `kind` from the spot.
[[nodiscard]] DesignerScript BlitzLeg(float x, float y, int32_t kind);
/// The route builder of the route entries: distance d, cut kind c, route type t.
[[nodiscard]] DesignerScript RouteScript(float x, float y, float distance, int32_t cut, int32_t type);

/// The player the menus are built for: his spot, his group, and the quarterback's depth.
struct DesignerPlayer {
    float x = 0;
    float y = 0;
    int32_t group = 3;
    float quarterbackY = -1.0f;
};
/// The offense's menus for the player on a play of the category; none for a category other than pass and run.
[[nodiscard]] std::vector<DesignerMenuEntry> DesignerBuildOffenseMenus(const DesignerPlayer& player,
                                                                       DesignerCategory category);
/// The defense's seven entries, on zone and man plays only.
[[nodiscard]] std::vector<DesignerMenuEntry> DesignerBuildDefenseMenus(const DesignerPlayer& player,
                                                                       DesignerCategory category);
/// The option of the entry and label; none when the menus have no such entry or option.
[[nodiscard]] const DesignerMenuOption* DesignerFindOption(const std::vector<DesignerMenuEntry>& menus,
                                                           std::string_view entry, std::string_view option);

/// The hand-off rule: the quarterback's script for a back who takes the ball (27) or a pitch (67) at his slot, with
/// the run direction n of the option applied.
[[nodiscard]] DesignerScript HandOffQuarterbackScript(uint8_t backSlot, uint8_t takeOpcode, int32_t direction);
/// The coverage-depth rule: the deep-zone operand of each deep defender, in slot order of the given x spots.
[[nodiscard]] std::vector<uint8_t> DeepZoneDepths(const std::vector<float>& deepXs);

}  // namespace match
