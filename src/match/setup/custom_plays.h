// The user's own plays in a playbook: what the play designer saves (a new formation set with its variants and
// geometry, a formation under a family, a play design with its eleven player slots, assignment lists and route art,
// its listing, type data and computer weight), the removal of such a play with its set, and the designer's small
// text and grid utilities. Every write goes to the target playbook of playbook_db.h; a save checks each table's room
// before it writes to it and keeps what it wrote when a later check fails.
#pragma once

#include "core/four_cc.h"
#include "match/setup/playbook_records.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace match {

using core::FourCc;

inline constexpr size_t kRouteArtPoints = 12;
/// The most points of a route that the art table keeps.
inline constexpr size_t kStoredRoutePoints = 10;

/// One drawn point of a route: the point, its control point, and the art bytes of its leg.
struct RouteArtPoint {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint8_t kind = 0;     ///< at: 0 straight, 1 curve
    uint8_t endKind = 0;  ///< ct
    uint8_t link = 0;     ///< sp
    uint8_t style = 0;    ///< lt in the low nibble, ls in the high one
};
static_assert(sizeof(RouteArtPoint) == 20);

/// The route art of one player slot as the designer draws it.
struct RouteArtBlock {
    int32_t artId = 0;  ///< ARTL
    float originX = 0;
    float originY = 0;
    uint8_t count = 0;
    std::array<RouteArtPoint, kRouteArtPoints> points{};
};

/// What the designer hands over to be saved: the formation (its family id is the family to save under, its family
/// name the name the new formation takes), the play, and each slot's route art.
struct DesignerContext {
    uint32_t word = 0;
    FormationRecord formation{};
    PlayRecord play{};
    std::array<RouteArtBlock, kFormationPositions> art{};
};
static_assert(std::is_trivially_copyable_v<DesignerContext>);

enum class SaveResult : int32_t { Saved = 0, NoFormationRoom = 2, NoPlayRoom = 3 };

/// Writes the context as a new formation with its play into the target playbook.
[[nodiscard]] SaveResult SavePlayWithNewFormation(const DesignerContext& context);
/// Removes the play design, its listing and its formation set from the book, repairs the game plan and renumbers
/// the book's orders. The single deletes' statuses are not looked at.
void DeleteCustomPlay(FourCc database, int32_t design, int32_t set, int32_t play);

/// Each gives the new row's id, 0 when the table had no id or the insert failed.
[[nodiscard]] int32_t InsertFormationSet(const FormationRecord& record);
/// With formation 0 a new id is taken; the formation goes last in the family.
[[nodiscard]] int32_t InsertFormation(int32_t formation, int32_t family, int32_t set, const DesignerContext& context);
[[nodiscard]] int32_t InsertSetPosition(size_t variant, int32_t set, uint8_t slot, const DesignerContext& context);
tdb::DbResult InsertSetGeometry(int32_t set, const DesignerContext& context);
[[nodiscard]] int32_t InsertPlayDesign(int32_t set, const DesignerContext& context);
/// The play goes last under the formation.
[[nodiscard]] int32_t InsertPlaybookPlay(int32_t design, int32_t formation, const DesignerContext& context);
tdb::DbResult InsertPlayerSlots(const DesignerContext& context, int32_t design);
/// One row a command, up to the one with the end mark and never more than nine.
[[nodiscard]] int32_t InsertAssignmentList(uint8_t slot, const DesignerContext& context);
[[nodiscard]] int32_t InsertRouteArt(uint8_t slot, const DesignerContext& context);
tdb::DbResult SetArtPoints(int32_t art, std::span<const RouteArtPoint> points);
tdb::DbResult InsertPlayTypeData(const DesignerContext& context, int32_t design);

[[nodiscard]] bool PlayIsRunType(const PlayRecord& play);
/// Kicks, the defences and the goal-line defence.
[[nodiscard]] bool PlayIsSpecialType(const PlayRecord& play);
[[nodiscard]] bool PlayIsPassType(const PlayRecord& play);

/// Reads the formation, and for n >= 0 its play n with the route art, into the context; `full` loads every variant
/// and the assignment lists.
enum class DesignerLoad { Plain, Full };
tdb::DbResult LoadPlayIntoDesigner(FourCc database, int32_t formation, int32_t n, DesignerContext& context,
                                   DesignerLoad load);
/// The same with the family's name and kind, and the players' spots snapped to the design grid.
tdb::DbResult LoadDesignerContextForPlay(FourCc database, int32_t formation, int32_t n, DesignerContext& context);
/// Copies play n of the source formation, under a new name of at most 23 letters, to the target formation.
tdb::DbResult CopyPlayToFormation(FourCc database, int32_t targetFormation, int32_t targetSet, int32_t sourceFormation,
                                  int32_t n, std::string_view name);

/// The first set of the target playbook whose eleven positions stand where the record's default variant puts them
/// (and, with a family name, whose formation's family has that name); 0 when none.
[[nodiscard]] int32_t FindMatchingFormationSet(std::optional<std::string_view> familyName,
                                               const FormationRecord& record);
[[nodiscard]] bool PositionMatchesSet(int32_t set, const FormationRecord& record, uint8_t slot, int32_t setPosition);

/// Takes the removed play out of the active game plan's situations, and gives a situation left empty a play of the
/// computer group drawn at random.
void RebalanceGamePlan(uint8_t group, FourCc database, int32_t removedPlay);

void CopyArtPoints(RouteArtBlock& block, uint8_t count, std::span<const RouteArtPoint> points);
/// Removes the character from the end as long as it is the last one; the new length.
size_t TrimTrailingChar(std::string& text, char c);
/// "formation-variant", or the formation's name alone for an unnamed variant and for special teams.
[[nodiscard]] std::string FormationDisplayName(std::string_view formation, std::string_view variant);

/// Whether the designer places players on its coarse grid, which changes how a point is snapped.
void SetDesignGridSnapping(bool on);
struct DesignPoint {
    float x = 0;
    float y = 0;
};
[[nodiscard]] DesignPoint SnapToDesignGrid(DesignPoint point);

}  // namespace match
