// Modifiers of the blocking contest (natural position, the defence's tendency, a changed play call), the option
// route and custom hot-route tables, and the nearest player ahead.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// Power, position and shed, as one player's contest scores.
struct ContestScores {
    float power;
    float position;
    float shed;
};

/// One option route or custom hot route: ten assignment commands and a name.
struct RouteOptionRecord {
    int32_t optionId;
    int32_t stepListId;
    int32_t third;
    std::array<std::array<uint8_t, 4>, 10> steps;
    std::array<char, 52> name;
};
static_assert(sizeof(RouteOptionRecord) == 104);

enum class RouteOptionTable : int32_t { OptionRoutes = 0, CustomHotRoutes = 1 };

/// The offence runs a quarterback scramble: play type 14 with the quarterback holding the ball on a run.
[[nodiscard]] bool IsQuarterbackScramble();
enum class PlayCategory : uint8_t { Defense, Offense };
/// Whether the side's play as called differs in the category test from the play it runs.
[[nodiscard]] bool SidePlayCategoryChanged(int32_t side, PlayCategory category);
void PositionContestFactor(ContestScores& scores, const FieldPlayer& player);
void TendencyContestFactor(ContestScores& scores);
void PlayChangeContestFactor(ContestScores& blocker, ContestScores& defender);
/// The items of the game data file that hold the option routes and the custom hot routes.
inline constexpr int32_t kOptionRoutesItem = 114;
inline constexpr int32_t kCustomHotRoutesItem = 115;
/// Loads both tables from the game data; false (and both empty) when an entry is missing or damaged.
[[nodiscard]] bool LoadRouteOptions();
void FreeRouteOptions();
[[nodiscard]] size_t RouteOptionCount(RouteOptionTable table);
/// A loaded record; null past the table's end.
[[nodiscard]] const RouteOptionRecord* RouteOptionAt(RouteOptionTable table, int32_t record);
/// Replaces the player's script with the record's steps; false when the index is out of range.
bool InstallRouteOption(RouteOptionTable table, int32_t record, FieldPlayer& player, bool prepare);
/// The nearest player of the side within the cone on the player's moving direction (his facing when standing).
[[nodiscard]] FieldPlayer* NearestPlayerAhead(const FieldPlayer& player, int32_t side, int32_t first, int32_t end,
                                              int32_t halfWidth, float& distance, bool skipEngaged);

}  // namespace match
