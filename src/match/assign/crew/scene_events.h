// The scene event table: the rows from which the match's actor scenes are chosen. Each row names a scene of an
// actor-resource row, its situation codes and partner role, and 24 conditions on the moment of the play; the table
// is sorted by situation code, highest first, and indexed into twelve groups. Also the matcher of condition rows,
// the casting group of a row and the rings of recently played scenes, one per casting group.
//
// The table as stored (data-file item 41): four 32-bit little-endian words (the offset of the first row from the
// start of the item, the row count, the header shorts of a row and its condition shorts), then the rows, each of
// (header shorts + condition shorts) signed 16-bit little-endian values. A row has at least 7 header shorts and 24
// condition shorts, and every row lies inside the item; any other table is refused whole.
#pragma once

#include "core/resource/resource_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace match {

inline constexpr uint32_t kSceneEventItem = 41;
/// The actor-resource row whose scenes are the officials' signals, one scene for each signal; the signal command
/// starts them by number, not through this table.
inline constexpr uint8_t kSignalSceneRow = 6;
inline constexpr size_t kSceneConditions = 24;
inline constexpr size_t kSceneGroups = 12;
inline constexpr size_t kCastingGroups = 7;
/// A condition short: a 13-bit signed value, and a 3-bit operator in the top bits; operator 7 takes anything.
inline constexpr uint16_t kSceneAnyCondition = 0xE000;
/// Partner role indexes that mean no partner.
inline constexpr int16_t kNoPartnerRole = 18;
inline constexpr int16_t kNoPartnerRoleAlt = 17;

/// Condition operators of a row (the top three bits of a condition short).
enum class SceneOperator : uint8_t {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessOrEqual = 3,
    Greater = 4,
    GreaterOrEqual = 5,
    BitsSet = 6,
    Any = 7,
};

struct SceneRow {
    int16_t scene = 0;        ///< scene number in the row's actor-resource file
    int16_t kind = 0;         ///< 0 takes actor-resource row 3, 1 row 4, any other none
    int16_t situation = 0;    ///< the group, 0..11
    int16_t situation2 = 0;   ///< a second situation code
    int16_t partnerRole = 0;  ///< role index 0..31; 17 and 18 mean none
    std::array<uint16_t, kSceneConditions> conditions{};
};

using SceneConditions = std::array<int32_t, kSceneConditions>;

/// The rings of recently played scenes, one per casting group; a ring holds as many as its group's size (3 at most).
inline constexpr size_t kSceneMostRecent = 3;
struct SceneRecentEntry {
    int32_t scene = -1;
    int32_t row = -1;
};
struct SceneRecentRings {
    std::array<std::array<SceneRecentEntry, kSceneMostRecent>, kCastingGroups> entries{};
    std::array<uint8_t, kCastingGroups> next{};
};

/// Reads, checks, sorts and indexes the table from the data file's item; the GINF stadium value is read for the
/// stadium condition, and the recent rings are cleared. False, with the reason and the table left empty, when the
/// item is missing or damaged.
[[nodiscard]] bool SceneEventLoad(core::ResFileT* dataFile, std::string& error);
/// The same from the item's bytes.
[[nodiscard]] bool SceneEventParse(std::span<const std::byte> item, std::string& error);
void SceneEventRelease();
[[nodiscard]] bool SceneEventsLoaded();
[[nodiscard]] std::span<const SceneRow> SceneEventRows();
/// The rows of a situation group, by their indexes in SceneEventRows; empty for a group outside 0..11.
[[nodiscard]] std::span<const SceneRow> SceneGroupRows(int32_t group);
[[nodiscard]] int32_t SceneGroupFirst(int32_t group);
[[nodiscard]] const SceneRow* SceneRowAt(int32_t row);
/// The stadium value that condition 20 tests.
[[nodiscard]] int32_t SceneStadiumValue();

/// Whether a row's condition 23 takes a particular value.
[[nodiscard]] bool SceneRowPreferred(const SceneRow& row);
/// The actor-resource row of a scene row's kind: 3, 4, or 255 for none.
[[nodiscard]] uint8_t SceneRowResource(const SceneRow& row);
/// The casting group of a row, 0..6, which also names its recent ring.
[[nodiscard]] uint8_t SceneRowKind(const SceneRow& row);
/// The signed value and the operator of a condition short.
[[nodiscard]] int32_t SceneConditionOperand(uint16_t condition);
[[nodiscard]] SceneOperator SceneConditionOperator(uint16_t condition);
/// Whether the value satisfies the condition short.
[[nodiscard]] bool SceneConditionHolds(uint16_t condition, int32_t value);

/// What the matcher asks of its caller: a role column's test (condition type 0 or 1 with its operand) and an extra
/// test of a whole row.
struct SceneMatchCallbacks {
    bool (*role)(void* context, int32_t type, int32_t value) = nullptr;
    bool (*filter)(void* context, int32_t row) = nullptr;
    void* context = nullptr;
};
/// Collects into `out` (up to its size) the rows of the group whose conditions all hold: columns 0 and 1 through the
/// role callback, the others against the values; the filter has the last word. The number of rows found.
int32_t EventRowsMatch(int32_t group, const SceneConditions& values, std::span<int32_t> out,
                       const SceneMatchCallbacks& callbacks);

/// The recent rings: a scene of a group is not played again while it is among the group's last few.
void SceneRecentClear();
void SceneRecentAdd(uint8_t group, int32_t scene, int32_t resourceRow);
[[nodiscard]] bool SceneRecentHas(uint8_t group, int32_t scene, int32_t resourceRow);

}  // namespace match
