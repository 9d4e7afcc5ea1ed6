// The one model behind the roster family of screens (roster, depth charts, development, contracts, the draft board):
// which mode is shown, for which team, with which position filter and sort, and the sorted player list that
// results. The widgets read it through these functions; it lives on the main thread only. A mode switch resets the
// filters and sorts of the new mode; the list is rebuilt by every refresh.
#pragma once

#include "franchise/data/ids.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

inline constexpr int32_t kRosterModeCount = 13;
inline constexpr int32_t kRosterNoMode = 13;  ///< before any mode is shown
inline constexpr int32_t kRosterSubViews = 3;
inline constexpr int32_t kRosterSelectorSlots = 4;
inline constexpr int32_t kRosterNoSelector = 12;
inline constexpr int32_t kRosterOverallCode = 33;  ///< the sort-kind code that rates by overall
inline constexpr int32_t kDepthSlots = 26;
inline constexpr int32_t kDepthPlaces = 6;  ///< entries kept for each depth slot

enum class RosterMode : int32_t {
    FormationDepth,
    RosterWithReserve,
    DepthChart,
    Development,
    Contracts,
    RosterOutsideCounts,
    GameDayDepth,
    DrillDepth,
    Options,
    DraftBoard,
    SinglePlayer,
    SinglePlayerAlt,
    Extra,
};

/// A mode's configuration row.
struct RosterModeConfig {
    int32_t layout = 0;
    int32_t listKind = 0;    ///< which team entries the screen steps through
    int32_t filterKind = 0;  ///< which position filter rows it offers
    int32_t listMode = 0;    ///< 0 by rating, 1 by injury, 2 by contract, 3 the team as it is
    int32_t sortScheme = 0;  ///< which sort details apply
    std::array<int32_t, kRosterSelectorSlots> selectors{};
};

enum class FilterRowKind : int32_t { All, OnePosition, Offence, Defence, SpecialTeams, InjuredReserve };

struct FilterRow {
    FilterRowKind kind = FilterRowKind::All;
    int32_t value = 0;
};

struct RosterListEntry {
    franchise::PlayerId player = franchise::kNoPlayer;
    int32_t firstKey = 0;
    int32_t secondKey = 0;
};

/// A team the screen can step to: a league team (kind 0) or one of the special lists that stand after them.
struct TeamEntry {
    int32_t kind = 0;
    franchise::TeamId team = franchise::kNoTeam;
};

/// Where the screen was opened from, and so where leaving it goes.
enum class LeaveState : int32_t { None = 0, FromOffice = 2, FromManager = 3, FromTrade = 4, Left = 5 };

using DepthSlots = std::array<franchise::PlayerId, kDepthSlots * kDepthPlaces>;
[[nodiscard]] constexpr DepthSlots EmptyDepthSlots()
{
    DepthSlots slots{};
    slots.fill(franchise::kNoPlayer);
    return slots;
}

struct RosterScreenState {
    int32_t mode = kRosterNoMode;
    std::array<int32_t, kRosterModeCount * kRosterSubViews> subViewScreens{};
    int32_t subView = 0;
    RosterModeConfig config;
    int32_t sortDetail = 0;
    int32_t sortDetailCount = 0;
    franchise::TeamId team = franchise::kNoTeam;
    franchise::TeamId secondTeam = franchise::kNoTeam;
    std::vector<TeamEntry> teamEntries;
    int32_t teamEntry = 0;  ///< other values than an entry's index mean no team
    std::vector<FilterRow> filterRows;
    int32_t filterRow = 0;
    std::vector<int32_t> sortKinds;
    int32_t sortKind = 0;
    int32_t scoutingFilter = 0;     ///< 0 all, 1 unscouted only, 2 scouted only
    int32_t draftStatusFilter = 0;  ///< 0 all, 1 drafted, 2 still available, 3 picked by the user's team
    int32_t draftRoundFilter = 0;   ///< 0 off, else the last round kept
    int32_t optionCount = 4;        ///< items of the option selector
    int32_t option = 0;             ///< its current item
    int32_t formationList = 3;      ///< which formation list a formation screen shows
    int32_t formationSet = 0;       ///< the selected formation set of the depth screens
    int32_t baseYear = 2000;        ///< the first season that the contract screen's salary columns show
    bool initialised = false;
    bool forcedRefresh = true;
    bool refreshDelayed = false;  ///< a refresh waits for the office
    bool building = false;
    int32_t refreshCountdown = 0;
    LeaveState leave = LeaveState::None;
    std::vector<RosterListEntry> list;
    int32_t current = 0;                                       ///< the current index into the list
    franchise::PlayerId selected = franchise::kNoPlayer;       ///< the chosen player, see RosterSelectedPlayer
    franchise::PlayerId columnsPlayer = franchise::kNoPlayer;  ///< whose position picks a player card's columns
    bool fatigueShown = true;                                  ///< the match-day roster shows fatigue
    DepthSlots depthSlots = EmptyDepthSlots();                 ///< slot x 6 + place
    std::array<int32_t, 3> salaryBands{};  ///< the contract screen's salary grades, money units, highest first
    std::array<int32_t, 3> bonusBands{};   ///< and its bonus grades
    int32_t currentSelector = 0;           ///< the selector slot that the sort bar has in focus
};

/// The shared model; tests and widgets read it, the functions below change it.
[[nodiscard]] RosterScreenState& RosterState();
/// Back to the state of a fresh run (no mode shown).
void RosterStateReset();
/// Empties the player list before a mode fills it again.
void RosterFreeLists();
/// A mode's fresh start: no team entries, filter rows or sorts, the selectors on their first items and the first
/// player current; the contract screen's seasons count from this year.
void RosterResetState();
/// Orders two list entries by first key, then second key, then player id (as unsigned), ascending: below 0 when a
/// comes first, 0 when they are equal. The list build sorts by it in reverse, best first.
[[nodiscard]] int32_t RosterListEntryCompare(const RosterListEntry& a, const RosterListEntry& b);

/// The mode that a request for a mode shows: on game day the depth chart is the match's (or the drill's).
[[nodiscard]] int32_t RosterModeShown(int32_t mode);
/// Switches into a mode and rebuilds the list; the answer is the mode shown afterwards.
int32_t RosterSwitchMode(int32_t mode);
/// The team's players as the current mode, filter and sort show them, best first.
[[nodiscard]] std::vector<RosterListEntry> RosterBuildList(franchise::TeamId team);
/// Frees the list and forces the next mode switch to rebuild.
void RosterLeave();
/// Leaving a depth chart: as RosterLeave, and the screen counts as left.
void RosterLeaveDepth();
/// The widgets' exit request: 0 while a refresh or a build is pending, else 1 once the screen or its sub-view has
/// been left.
[[nodiscard]] int32_t RosterAttemptExit();
/// Whether the mode itself lets the screen be left, and where it goes.
[[nodiscard]] int32_t RosterExitByMode();

/// False for a row out of range or already current; true when the sort kinds were rebuilt for it.
bool RosterSelectFilterRow(int32_t row);
/// The shown text of a filter row; empty for a row that has none.
[[nodiscard]] std::string RosterFilterRowText(int32_t row);
/// The sort-kind codes of the current list mode, or with `keepAttributes` those of the row kind.
[[nodiscard]] std::vector<int32_t> RosterSortKindList(bool keepAttributes, FilterRowKind rowKind);
/// The roster need of the current filter row's position; 0 for a row that names no position.
[[nodiscard]] int32_t RosterFilterPositionMinimum();
/// The answer of the question before leaving a depth chart: the first button leaves it.
void RosterPopupExitResult(uint8_t result);
/// The entries of the list last built by a mode switch.
[[nodiscard]] int32_t RosterListCount();
/// The team entry a mode opens on: the trade partner's from the trade flow, else the shown team's.
[[nodiscard]] int32_t RosterTeamIndexOfShown();
/// The opener of the screen tells where leaving it goes (the stored values of LeaveState).
void RosterSetExitState(int32_t state);
[[nodiscard]] int32_t RosterExitState();
/// The user's team.
[[nodiscard]] franchise::TeamId RosterShownTeam();

}  // namespace ui
