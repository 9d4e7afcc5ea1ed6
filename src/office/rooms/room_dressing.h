// What the office's rooms add to the shared room machinery: the office's grade and the descriptor each grade uses,
// its light variant and light set, the stadium pictures behind its window, the dry-erase boards, the trophy case
// (its nine cells, their moves and their award kinds), the seats people are placed on, and the corridor's team
// cases and pedestal groups. Everything here reads the game only through its arguments.
#pragma once

#include "office/rooms/environment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace office {

inline constexpr int32_t kOfficeGrades = 3;
/// The descriptor of the office at a grade (0 while the head skivor is being created, 1 or 2 by the session).
[[nodiscard]] RoomDescriptor OfficeGradeDescriptor(int32_t grade);
/// The grade to build: a pending grade once (then cleared), else 0 during creation or the first-day tasks, else
/// the session's grade when it is 2, else 1.
[[nodiscard]] int32_t OfficeGradeFor(bool creatingSkivor, int32_t runningTaskType, int32_t sessionGrade,
                                     int32_t& pendingGrade);

/// 0 without a season; else 3 for a stadium of kind 1, 1 from 17:00 on, 0 before; always 0 at grade 0.
[[nodiscard]] int32_t OfficeLightVariant(bool seasonLoaded, int32_t stadiumKind, int32_t hourMinute, int32_t grade);
[[nodiscard]] int32_t OfficeLightSet(int32_t grade, int32_t variant);
/// The team-file textures of "STADIUMBG1" and "STADIUMBG2" for the team's logo number.
[[nodiscard]] std::pair<int32_t, int32_t> StadiumBackgroundTextures(int32_t variant, int32_t logo, int32_t variants);

/// The calendar ranges that pick the boards' texture range; the milestone tests are the caller's.
struct BoardMilestones {
    bool creatingSkivor = false;
    bool draftDays = false;       ///< milestones 5 to 6
    bool postseasonDays = false;  ///< milestones 57 to 58
    bool seasonDays = false;      ///< milestones 51 to 55, the preseason and the regular season
};
[[nodiscard]] std::pair<int32_t, int32_t> DryEraseRange(const BoardMilestones& milestones);
/// Two different textures from the range, drawn from the scene's random stream.
[[nodiscard]] std::pair<int32_t, int32_t> DryEraseBoards(std::pair<int32_t, int32_t> range);

inline constexpr uint8_t kNoTrophy = 255;
/// The award kind of a trophy's object name, compared over `length` characters in any case; kNoTrophy for none.
[[nodiscard]] uint8_t OfficeTrophyKind(std::string_view name, size_t length);
[[nodiscard]] std::string_view OfficeTrophyName(uint8_t kind);

/// Trophy-case cells: 11 to 19 while browsing, 20 to 28 seen close up, -1 none.
inline constexpr int32_t kNoCell = -1;
inline constexpr int32_t kFirstCell = 11;
inline constexpr int32_t kFirstCloseUpCell = 20;
enum class CellMove : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
/// The neighbouring cell of the 3 x 3 grid, or the same cell at an edge.
[[nodiscard]] int32_t TrophyCellMove(int32_t cell, CellMove move);
/// The case object that highlights a cell ("Case_UL_mO"); a close-up cell highlights its browsing cell.
[[nodiscard]] std::string TrophyCellObject(int32_t cell, int32_t grade);
/// The award kind whose text a close-up cell shows; `held` tells whether the user's skivor holds a kind.
[[nodiscard]] std::optional<uint8_t> TrophyCellAward(int32_t cell, bool (*held)(uint8_t kind));

/// Where a person stands on the current room's seat locator of that index ("Chair_Head", "Chair_01" ...): the
/// locator's position and its heading less a quarter turn; none for a missing locator or an index past the list.
struct Placement {
    std::array<float, 3> position{};
    int32_t heading = 0;
};
[[nodiscard]] std::optional<Placement> OfficeSeatPlacement(const SceneList& scene, int32_t locator);
/// How a figure stands on a locator: on its place, facing a quarter turn short of its heading (a figure's heading
/// and a locator's are a quarter turn apart).
[[nodiscard]] Placement OfficeAttachPlacement(const SceneEntry& entry);

/// The corridor's 32 team cases in its order, and the team whose head skivor stands in each.
inline constexpr int32_t kCorridorCases = 32;
[[nodiscard]] std::string CorridorCaseLocator(int32_t index);
[[nodiscard]] int32_t CorridorCaseTeam(int32_t index);
/// A pedestal group wrapped into 0 to 31, whether the camera then faces the first side, and its camera stop.
struct CorridorView {
    int32_t group = 0;
    bool facing = true;
    int32_t stop = 1;
};
[[nodiscard]] CorridorView CorridorGroupView(int32_t target);

}  // namespace office
