// The play designer's editing model: one edit context at a time, for the offense or the defense, holding the
// formation and the play being edited, the placement grid of the eleven players with their positions, the item list
// (formations, or the plays of a formation), the assignment menus built for the selected player, and the status text.
// The free functions forward to the edit context of the current mode and do nothing while the designer is closed.
// Formations and plays are read through playbook_loader.h and saved through custom_plays.h.
#pragma once

#include "core/four_cc.h"
#include "match/setup/custom_plays.h"
#include "match/setup/designer_presets.h"
#include "match/setup/playbook_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace match {

enum class DesignerMode : int32_t { Offense = 0, Defense = 1, Closed = 2 };

/// A spot of the placement grid: column and row in steps of 1.5 yards, and the position standing there (-1 none).
struct DesignerSpot {
    int8_t column = 0;
    int8_t row = 0;
    int8_t position = kNoDesignerPosition;
    int8_t spare = 0;

    static constexpr int8_t kNoDesignerPosition = -1;
};

/// A position the designer gives: its name, group, number within the group, category and stance.
struct DesignerPosition {
    std::string_view name;
    uint8_t group;
    uint8_t number;
    uint8_t category;
    uint8_t stance;
};
inline constexpr size_t kDesignerPositions = 23;
[[nodiscard]] const std::array<DesignerPosition, kDesignerPositions>& DesignerPositionTable(DesignerMode side);

/// Why the last move was refused: bits of FormationCheckFlags.
enum FormationCheck : uint32_t {
    kCheckInFrontOfPasser = 0x01,
    kCheckTooFewOnLine = 0x02,
    kCheckTooManyOnLine = 0x04,
    kCheckTooFewLeft = 0x08,
    kCheckTooManyLeft = 0x10,
    kCheckTooFewRight = 0x20,
    kCheckTooManyRight = 0x40,
    kCheckSpotTaken = 0x80,
};
/// What the user changed since the designer opened: bits of DesignerChangeFlags.
enum DesignerChange : uint32_t { kChangedAssignment = 0x02, kChangedFormation = 0x10, kChangedName = 0x20 };

inline constexpr size_t kFixedOffenseSpots = 26;
inline constexpr size_t kOffenseSpots = kFixedOffenseSpots + kFormationPositions;
inline constexpr size_t kItemCapacity = 325;
inline constexpr size_t kRouteLegSlots = 10;

/// What the item list holds.
enum class DesignerList : int32_t { Formations = 0, Plays = 1 };

/// One leg of a route being built, as the route menus show it.
struct RouteLegSlot {
    AssignmentCommand command{};
    std::string label;
    int32_t value = 0;
};

/// The edit context of one side.
class PlayDesigner {
public:
    virtual ~PlayDesigner() = default;
    PlayDesigner(const PlayDesigner&) = delete;
    PlayDesigner& operator=(const PlayDesigner&) = delete;

    FourCc database{};
    FourCc target{};
    int32_t kind = 0;  ///< FTYP of the listed families
    DesignerList listMode = DesignerList::Formations;
    int32_t category = 0;
    int32_t selectedPlayer = -1;
    int32_t selectedEntry = -1;
    int32_t selectedOption = -1;
    int32_t formationId = 0;
    int32_t formationOrder = 0;
    std::array<int32_t, 2> currentItem{};
    int32_t playIndex = 0;
    std::vector<int32_t> items{0};  ///< item 0 is reserved; items count from 1
    FormationRecord formation{};
    PlayRecord play{};
    std::array<RouteArtBlock, kFormationPositions> art{};
    std::vector<DesignerMenuEntry> menus;
    std::array<RouteLegSlot, kRouteLegSlots> routeLegs{};
    std::array<int32_t, 2> routeLegCounters{};
    std::array<AssignmentCommand, kPlayListCommands> savedScript{};
    std::array<uint8_t, kFormationPositions> columnOrder{};
    std::string status;
    std::array<DesignerSpot, kOffenseSpots> spots{};
    uint8_t spotCount = 0;
    std::array<int32_t, 3> categoryCounts{};  ///< the defense's line players, linebackers and backs
    bool defense = false;

protected:
    PlayDesigner() = default;
};

class OffenseDesigner : public PlayDesigner {
public:
    explicit OffenseDesigner(FourCc playbook);
};

class DefenseDesigner : public PlayDesigner {
public:
    explicit DefenseDesigner(FourCc playbook);
};

/// Opens the edit context of the side on the playbook, closing any other.
void DesignerOpenSide(DesignerMode side, FourCc playbook);
void DesignerClose();
[[nodiscard]] DesignerMode CurrentDesignerMode();
/// The edit context of the current mode; null while closed.
[[nodiscard]] PlayDesigner* CurrentDesigner();
[[nodiscard]] uint32_t FormationCheckFlags();
[[nodiscard]] uint32_t DesignerChangeFlags();
/// Asks the next opening to show the play list; gives the request that was set before.
bool DesignerRequestPlayList(bool on);

void DesignerListReload(bool reload);
/// The item's formation or play, by the list mode.
void DesignerLoadFormation(int32_t item);
void DesignerLoadPlay(int32_t item);
[[nodiscard]] std::string DesignerItemName(int32_t item);
[[nodiscard]] std::string DesignerFormationName();
[[nodiscard]] std::string DesignerPlayName();

/// 0 set, 1 empty, 2 taken, 3 unchanged.
enum class DesignerRename : int32_t { Set = 0, Empty = 1, Taken = 2, Unchanged = 3 };
[[nodiscard]] DesignerRename DesignerRenameFormation(std::string_view name);
[[nodiscard]] DesignerRename DesignerSetPlayName(std::string_view name);
/// The first "*Form n" that no family of the target playbook uses; "failed to create formation" when all are.
[[nodiscard]] std::string DesignerFreeFormationName();
[[nodiscard]] bool DesignerIsCustomPlay();

struct DesignerSpotView {
    int32_t column = 0;
    int32_t row = 0;
    int32_t position = 0;
    std::string name;
};
[[nodiscard]] DesignerSpotView DesignerSpotInfo(int32_t index);
[[nodiscard]] bool DesignerIsSpotAllowed(int32_t player, int32_t column, int32_t row);
/// Offense: whether the move was accepted. Defense: whether another defender already stood there.
bool DesignerMovePlayer(int32_t player, int32_t column, int32_t row);
/// 0 done, 1 refused (with the reason in the status text).
int32_t DesignerSetPosition(int32_t position);
[[nodiscard]] std::string DesignerPositionName(int32_t position);
[[nodiscard]] std::string DesignerCheckText();
/// The offense's formation rules on the placed players; the failures go into FormationCheckFlags.
bool DesignerCheckFormation();
void DesignerRefreshArt();

void DesignerSelectPlayer(int32_t player);
void DesignerRestorePlayer();
int32_t DesignerBuildMenus();
void DesignerSelectEntry(int32_t entry);
[[nodiscard]] int32_t DesignerOptionCount();
[[nodiscard]] std::string DesignerOptionLabel(int32_t option);
[[nodiscard]] std::string DesignerEntryName(int32_t entry);
/// 0 when the option was applied, 1 when it was refused.
int32_t DesignerApplyOption(int32_t option);

/// The slots in column order: by x, then by distance from the line.
[[nodiscard]] std::array<uint8_t, kFormationPositions>
SortPlayersByColumn(const std::array<AlignmentEntry, kFormationPositions>& entries);

}  // namespace match
