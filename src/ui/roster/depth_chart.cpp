/*
 * Holds the state behind the depth chart and formation screens and carries out their edits. In
 * chart modes an entry is a place in the roster state's flat slot array; in formation mode it is a
 * spot of this module's own list. DepthEntryStore changes entries in memory and marks them, and
 * DepthChartUpdate writes what is marked, reads it back, rebuilds the pool of candidates and
 * notifies the listener. The selected spot decides which position the pool and the move checks
 * work on. Position changes, releases and reorders take effect in popup answers.
 */
#include "ui/roster/depth_chart.h"

#include "franchise/data/game_state.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/season/season_manager.h"
#include "match/flow/state/game_messages.h"
#include "pending/match.h"
#include "pending/online.h"
#include "ui/roster/depth_units.h"
#include "ui/roster/formation_depth.h"
#include "ui/roster/formation_spots.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/shell_hooks.h"
#include "ui/team_queries.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <memory>
#include <vector>

namespace ui {
namespace {

using franchise::DbResult;
using franchise::kNoPlayer;
using franchise::PlayerId;
using franchise::Position;
using franchise::TeamId;
using namespace core::literals;

// Slots 0 to 9 are the offence and 10 to 18 the defence; from 19 on they belong to neither side,
// so the checks for starting elsewhere skip them.
constexpr int32_t kLastOffensiveSlot = 9;
constexpr int32_t kLastDefensiveSlot = 18;
/// The exit check looks at the slots from the quarterback to the punter.
constexpr int32_t kLastCheckedSlot = 20;
constexpr int32_t kSlotNameLists = 2;
constexpr std::string_view kNoSlotName = "GP48";

// The names of the 26 depth slots: the chart's own, and the shorter ones of the position filters.
constexpr std::array<std::array<std::string_view, kDepthSlots>, kSlotNameLists> kSlotNames{{
    {"GP24", "GP66", "GP25", "GP27", "GP28", "GP29", "GP30", "GP31", "GP32", "GP33", "GP35", "GP36", "GP34",
     "GP39", "GP38", "GP37", "GP40", "GP42", "GP41", "GP43", "GP44", "GP45", "GP46", "GP70", "GP71", "GP72"},
    {"GP24", "GP66", "GP25", "GP27", "GP28", "GP48", "GP50", "GP31", "GP50", "GP48", "GP52", "GP52", "GP34",
     "GP54", "GP56", "GP54", "GP40", "GP42", "GP41", "GP43", "GP44", "GP45", "GP46", "GP70", "GP71", "GP72"},
}};

constexpr std::array<int32_t, 3> kStartingStoredValues{0, -1, 0};

// Everything the depth screens share between calls. The change marks are separate for slots and
// formation spots, because the two modes write to different tables.
struct DepthModule {
    std::array<FormationSpot, kDepthSpots> spots{};
    int32_t selectedSpot = 0;
    DepthMoveState move;
    std::vector<PlayerId> pool;
    std::array<int32_t, 3> stored = kStartingStoredValues;
    std::bitset<kDepthSlots> changed;
    std::bitset<kDepthSpots> changedSpots;  ///< the formation view's spots named anew
    int32_t currentRow = 0;
    PlayerId movingPlayer = kNoPlayer;  ///< the player whose position change is asked about
    int32_t newPosition = kNoDepthSlot;
    DepthRefreshListener* listener = nullptr;
};
DepthModule g;

[[nodiscard]] RosterMode Mode()
{
    return static_cast<RosterMode>(RosterState().mode);
}

// Three roster modes show the chart. Outside these and the formation mode, the accessors below
// answer with empty or neutral values.
[[nodiscard]] bool ChartMode()
{
    const RosterMode mode = Mode();
    return mode == RosterMode::DepthChart || mode == RosterMode::GameDayDepth || mode == RosterMode::DrillDepth;
}

[[nodiscard]] bool FormationMode()
{
    return Mode() == RosterMode::FormationDepth;
}

[[nodiscard]] bool SpotInRange(int32_t spot)
{
    return spot >= 0 && spot < kDepthSpots;
}

[[nodiscard]] bool SlotInRange(int32_t slot)
{
    return slot >= 0 && slot < kDepthSlots;
}

[[nodiscard]] Position AsPosition(int32_t slot)
{
    return static_cast<Position>(slot);
}

// Capped at the places the chart holds, so that loops over the starters stay inside the slot's
// row. A slot out of range has none.
[[nodiscard]] int32_t StartersOf(int32_t slot)
{
    return SlotInRange(slot) ? std::min(franchise::DepthSlotStarters(AsPosition(slot)), kDepthPlaces) : 0;
}

// How many places of the slot are stored, which may be more than its starters; capped in the same
// way.
[[nodiscard]] int32_t KeptOf(int32_t slot)
{
    return SlotInRange(slot) ? std::min(franchise::DepthMaxPerSlot(AsPosition(slot)), kDepthPlaces) : 0;
}

// The chart is one flat array, row after row: slot 2, place 1 lies at 2 * kDepthPlaces + 1.
// Nothing is checked here, so callers must pass a valid slot and place.
[[nodiscard]] PlayerId& ChartAt(int32_t slot, int32_t place)
{
    return RosterState().depthSlots[static_cast<size_t>(slot * kDepthPlaces + place)];
}

[[nodiscard]] TeamId ChartTeam()
{
    return RosterCurrentTeamId();
}

/// Whether the player is among the first `count` places of the slot.
[[nodiscard]] bool AmongFirst(PlayerId player, int32_t slot, int32_t count)
{
    if (player == kNoPlayer || !SlotInRange(slot))
        return false;
    for (int32_t place = 0; place < count && place < kDepthPlaces; ++place)
        if (ChartAt(slot, place) == player)
            return true;
    return false;
}

[[nodiscard]] bool ListedAt(PlayerId player, int32_t slot)
{
    return AmongFirst(player, slot, kDepthPlaces);
}

/// The slots of the side of the ball that a slot belongs to; an empty range for the kicking game.
struct SlotRange {
    int32_t first;
    int32_t last;
};
// For a slot of neither side the range is 0 to -1, so loops over it run zero times and need no
// test of their own.
[[nodiscard]] SlotRange SideOf(int32_t slot)
{
    if (slot >= 0 && slot <= kLastOffensiveSlot)
        return {0, kLastOffensiveSlot};
    if (slot > kLastOffensiveSlot && slot <= kLastDefensiveSlot)
        return {kLastOffensiveSlot + 1, kLastDefensiveSlot};
    return {0, -1};
}

/// Whether he starts at a slot of the same side other than `slot`.
[[nodiscard]] bool StartsElsewhere(PlayerId player, int32_t slot)
{
    const SlotRange side = SideOf(slot);
    for (int32_t other = side.first; other <= side.last; ++other)
        if (other != slot && AmongFirst(player, other, StartersOf(other)))
            return true;
    return false;
}

// Unlike StartsElsewhere this counts the given slot too, so a starter at the slot itself also
// gives true.
[[nodiscard]] bool StartsOnSide(PlayerId player, int32_t slot)
{
    const SlotRange side = SideOf(slot);
    for (int32_t other = side.first; other <= side.last; ++other)
        if (AmongFirst(player, other, StartersOf(other)))
            return true;
    return false;
}

/// The unit's place of a spot; none past the unit's places.
[[nodiscard]] const UnitPlace* UnitPlaceOf(int32_t spot)
{
    const std::span<const UnitPlace> places = DepthUnitPlaces(RosterState().formationSet);
    if (spot < 0 || spot >= static_cast<int32_t>(places.size()))
        return nullptr;
    return &places[static_cast<size_t>(spot)];
}

// Undoes the flat index by dividing, which drops the place: 2 * kDepthPlaces + 1 gives slot 2
// again. In formation mode the entry is the spot itself.
[[nodiscard]] int32_t SlotOfEntry(int32_t entry)
{
    if (FormationMode())
        return SpotInRange(entry) ? g.spots[static_cast<size_t>(entry)].slot : kNoDepthSlot;
    if (entry < 0 || entry >= kDepthSlots * kDepthPlaces)
        return kNoDepthSlot;
    return entry / kDepthPlaces;
}

// A running match has depth tables of its own, so edits made during a game go there and not to the
// franchise's.
[[nodiscard]] franchise::DepthTables Tables()
{
    return Shell().IsInGameRunning() ? franchise::kMatchDepth : franchise::kFranchiseDepth;
}

// Overwrites the chart in memory, so edits that should survive must be written first.
void ReloadChart()
{
    if (RosterLoadDepthSlots(ChartTeam()) != DbResult::Ok) {
        std::fprintf(stderr, "The depth chart of team %d could not be read; it shows empty.\n", ChartTeam());
        RosterState().depthSlots.fill(kNoPlayer);  // an unread chart shows empty, never stale
    }
}

void LeaveAnswer(uint8_t answer)
{
    // Zero means going on here, while DepthChangePositionResult takes 1 for it. The two questions
    // list the labels GN03 and GN04 in opposite orders, so the order of the buttons and this value
    // belong together.
    constexpr uint8_t kLeaveAnyway = 0;
    if (answer == kLeaveAnyway)
        RosterLeaveDepth();
}

/// Takes the player out of his team's depth chart and off every formation spot of both sides.
DbResult Unlist(PlayerId player, TeamId team)
{
    constexpr std::array<int32_t, 2> kSides{0, 1};
    DB_TRY(franchise::DepthChartRemovePlayer(Tables().depth, team, player, franchise::DepthGap::Close));
    for (const int32_t side : kSides)
        DB_TRY(FormationSpotRemovePlayer(team, player, side));
    return DbResult::Ok;
}

// Changes the position, has the overall rating worked out again and takes the player off the
// chart. The rating comes after the position so that it is worked out for the new one, and the
// unlisting comes last because his old places belonged to the old position.
DbResult ChangePosition(PlayerId player, int32_t position)
{
    franchise::PlayRow rows;
    const TeamId team = rows.Team(player);
    DB_TRY(rows.SetField(player, "PPOS"_cc, position));
    DB_TRY(rows.RecomputeOverall(player));
    return Unlist(player, team);
}

void ReorderAnswer(uint8_t answer)
{
    constexpr uint8_t kYes = 0;
    if (answer != kYes)
        return;
    // In an online match with the peer connected, the reorder is only sent as a message; the chart
    // here is left alone, so that the two sides do not drift apart.
    if (Shell().IsInGameRunning() && franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp()) {
        pending::MatchSendDepthReorder(ChartTeam());
        return;
    }
    DepthChartReorder(ChartTeam());
    // The chart is read before the pool is rebuilt, because the pool leaves out players whom the
    // chart lists.
    ReloadChart();
    DepthRebuildPool();
    DepthNotify();
}

}  // namespace

// Asks before a position change. A player not on the shown team or a position out of range ends it
// silently.
void DepthChangePositionAsk(int32_t position)
{
    const PlayerId player = RosterSelectedPlayer();
    if (!PlayerOnShownTeam(player) || position < 0 || position >= static_cast<int32_t>(franchise::kPlayerPositionCount))
        return;
    // Choosing the position he already plays only switches the list's toggle off; there is nothing
    // to ask.
    if (position == static_cast<int32_t>(franchise::PlayRow().Position(player))) {
        if (RosterViewListener* listener = RosterListener())
            listener->DisableToggle();
        return;
    }
    // Player and position are kept for the callback, which receives only the answer.
    g.movingPlayer = player;
    g.newPosition = position;
    const std::string buttons = franchise::LookupUiText("GN04") + "|" + franchise::LookupUiText("GN03");
    GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("PE26"), franchise::LookupUiText("DP11"), buttons,
                     DepthChangePositionResult, 0, 0);
}

int32_t DepthChangeNewPosition()
{
    return g.newPosition;
}

void DepthChangePositionResult(uint8_t answer)
{
    constexpr uint8_t kYes = 1;
    const PlayerId player = g.movingPlayer;
    const int32_t position = g.newPosition;
    // Cleared before anything else happens, so that neither a no nor a failure leaves an old
    // request behind.
    g.movingPlayer = kNoPlayer;
    g.newPosition = kNoDepthSlot;
    RosterViewListener* listener = RosterListener();
    if (listener != nullptr)
        listener->DisableToggle();
    if (answer != kYes || player == kNoPlayer)
        return;
    // A failure is logged but the screen is still reloaded below, so that it shows what the tables
    // really hold.
    if (const DbResult changed = ChangePosition(player, position); changed != DbResult::Ok)
        std::fprintf(stderr, "The position of player %d could not be changed (%.*s).\n", player,
                     static_cast<int>(tdb::ToString(changed).size()), tdb::ToString(changed).data());
    ReloadChart();
    if (RosterState().initialised)
        (void)RosterRebuildRows(RosterState().mode);
    RosterSelectPlayer(kNoPlayer);
    // Counts as progress of the office's task; during a match there is no such step to count.
    if (!Shell().IsInGameRunning())
        (void)franchise::Season().TickTaskProgress();
    // Fetched again instead of reusing the earlier pointer, as the steps in between may have
    // changed the listener.
    if ((listener = RosterListener()) != nullptr)
        listener->Refresh();
}

// Acts on the player who is selected at the moment of the answer, and checks again that he is on
// the shown team.
void RosterReleaseResult(uint8_t answer)
{
    constexpr uint8_t kYes = 1;
    const PlayerId player = RosterSelectedPlayer();
    const TeamId team = RosterShownTeam();
    if (answer != kYes || !PlayerOnShownTeam(player))
        return;
    DbResult released = franchise::PlayerRelease(player, team);
    // He leaves the depth chart only once the release went through, so a refused release keeps his
    // places.
    if (released == DbResult::Ok)
        released = Unlist(player, team);
    if (released != DbResult::Ok)
        std::fprintf(stderr, "Player %d could not be released (%.*s).\n", player,
                     static_cast<int>(tdb::ToString(released).size()), tdb::ToString(released).data());
    ReloadChart();
    DepthRebuildPool();
    // The selection is dropped before the listener refreshes, so that the view does not draw a
    // player who is gone.
    RosterSelectPlayer(kNoPlayer);
    if (RosterViewListener* listener = RosterListener())
        listener->Refresh();
    DepthNotify();
}

void DepthSetListener(DepthRefreshListener* listener)
{
    g.listener = listener;
}

// Clears only the caller's own registration. A screen that closes after its successor has
// registered therefore does not cut the new one off.
void DepthClearListener(DepthRefreshListener* listener)
{
    if (g.listener == listener)
        g.listener = nullptr;
}

DepthRefreshListener* DepthListener()
{
    return g.listener;
}

void DepthNotify()
{
    if (g.listener != nullptr)
        g.listener->DepthRefresh();
}

// Puts everything back to its start except the listener, whose registration is up to the screen
// and not to the data.
void DepthStateReset()
{
    DepthRefreshListener* listener = g.listener;
    g = DepthModule{};
    g.listener = listener;
}

int32_t DepthSelectedSpot()
{
    return g.selectedSpot;
}

// Any number is taken as it is; the functions that read the spot check its range.
void DepthSetSelectedSpot(int32_t spot)
{
    g.selectedSpot = spot;
}

bool DepthSelectFormationSet(int32_t set)
{
    if (set < 0 || set >= kDepthUnits)
        return false;
    RosterState().formationSet = set;
    return true;
}

// In chart modes the count is that of the selected unit's places; a unit without places falls back
// to the full number of spots.
int32_t DepthSpotCount()
{
    if (!ChartMode())
        return kDepthSpots;
    const std::span<const UnitPlace> places = DepthUnitPlaces(RosterState().formationSet);
    return places.empty() ? kDepthSpots : static_cast<int32_t>(places.size());
}

// Maps a spot to its depth slot, through the formation's spots or the selected unit's places. A
// spot with no slot gives kNoDepthSlot, which the callers' range checks turn into zero entries.
int32_t DepthListPosition(int32_t spot)
{
    if (!SpotInRange(spot))
        return kNoDepthSlot;
    if (FormationMode())
        return g.spots[static_cast<size_t>(spot)].slot;
    if (!ChartMode())
        return kNoDepthSlot;
    const UnitPlace* place = UnitPlaceOf(spot);
    return place != nullptr ? place->slot : kNoDepthSlot;
}

// A formation spot holds one player, while a chart spot holds as many as its slot keeps.
int32_t DepthEntriesAtSpot(int32_t spot)
{
    if (!SpotInRange(spot))
        return 0;
    if (FormationMode())
        return 1;
    return ChartMode() ? KeptOf(DepthListPosition(spot)) : 0;
}

int32_t DepthStartersAtSpot(int32_t spot)
{
    if (!SpotInRange(spot))
        return 0;
    if (FormationMode())
        return 1;
    return ChartMode() ? StartersOf(DepthListPosition(spot)) : 0;
}

int32_t DepthSpotPosition(int32_t spot)
{
    return FormationMode() && SpotInRange(spot) ? g.spots[static_cast<size_t>(spot)].position : 0;
}

// Gives the player together with the index that DepthEntryPlayer and DepthEntryStore take. In
// formation mode the place is ignored, since the spot is the entry.
DepthEntryRef DepthEntry(int32_t spot, int32_t place)
{
    if (!SpotInRange(spot))
        return {};
    if (FormationMode())
        return {g.spots[static_cast<size_t>(spot)].player, spot};
    if (!ChartMode())
        return {};
    // A spot past the unit's places has no slot, so it has no entries either: the chart ends with its 26 slots.
    const int32_t slot = DepthListPosition(spot);
    if (!SlotInRange(slot) || place < 0 || place >= kDepthPlaces)
        return {};
    return {ChartAt(slot, place), slot * kDepthPlaces + place};
}

DepthEntryRef DepthEntryAtSelected(int32_t place)
{
    return DepthEntry(g.selectedSpot, place);
}

// In chart modes this is the slot's first player, the one at place 0.
PlayerId DepthPlayerAtSpot(int32_t spot)
{
    if (FormationMode())
        return SpotInRange(spot) ? g.spots[static_cast<size_t>(spot)].player : kNoPlayer;
    return ChartMode() ? DepthEntry(spot, 0).player : kNoPlayer;
}

SpotPoint DepthSpotPoint(int32_t spot)
{
    if (FormationMode() && SpotInRange(spot))
        return {g.spots[static_cast<size_t>(spot)].x, g.spots[static_cast<size_t>(spot)].y};
    if (ChartMode())
        if (const UnitPlace* place = UnitPlaceOf(spot))
            return {place->x, place->y};
    return {};
}

// In formation mode this is the spot's position and not its slot, which are separate fields;
// SlotOfEntry uses the slot.
int32_t DepthSelectedPosition()
{
    if (FormationMode())
        return SpotInRange(g.selectedSpot) ? g.spots[static_cast<size_t>(g.selectedSpot)].position : kNoDepthSlot;
    return ChartMode() ? DepthListPosition(g.selectedSpot) : kNoDepthSlot;
}

int32_t DepthSubViewPosition(int32_t subView)
{
    constexpr int32_t kLineupScreen = 80;
    constexpr int32_t kSubstitutionLineupScreen = 83;
    const RosterScreenState& state = RosterState();
    if (state.mode < 0 || state.mode >= kRosterModeCount || subView < 0 || subView >= kRosterSubViews)
        return kNoDepthSlot;
    // The screens of all modes lie in one row, kRosterSubViews to each mode, so mode 2 with
    // sub-view 1 is at 2 * kRosterSubViews + 1. Only the two lineup screens have a position to
    // show.
    const int32_t screen = state.subViewScreens[static_cast<size_t>(state.mode * kRosterSubViews + subView)];
    if (screen != kLineupScreen && screen != kSubstitutionLineupScreen)
        return kNoDepthSlot;
    return DepthSelectedPosition();
}

// Gives the list itself for filling. Players written through it are not marked as changed and so
// are not stored by the next update; edits go through DepthEntryStore.
std::array<FormationSpot, kDepthSpots>& FormationSpots()
{
    return g.spots;
}

int32_t FormationSpotSlot(int32_t spot)
{
    return SpotInRange(spot) ? g.spots[static_cast<size_t>(spot)].slot : kNoDepthSlot;
}

PlayerId FormationSpotPlayer(int32_t spot)
{
    return SpotInRange(spot) ? g.spots[static_cast<size_t>(spot)].player : kNoPlayer;
}

bool DepthIsStarterAtSelected(PlayerId player)
{
    const int32_t slot = DepthSelectedPosition();
    return AmongFirst(player, slot, StartersOf(slot));
}

// The selected position picks the side of the ball, and the player's starting slot is then looked
// up on that side only.
int32_t DepthStarterSlotOf(PlayerId player)
{
    const int32_t selected = DepthSelectedPosition();
    if (selected >= 0 && selected <= kLastOffensiveSlot)
        return DepthSlotOffensePosition(player);
    if (selected > kLastOffensiveSlot && selected <= kLastDefensiveSlot)
        return DepthSlotDefensePosition(player);
    return kNoDepthSlot;
}

// Takes a starter out of his slot and closes the gap from below. Nothing is written when he does
// not start on the selected side.
DbResult DepthRemoveStarter(PlayerId player)
{
    const int32_t slot = DepthStarterSlotOf(player);
    if (!SlotInRange(slot))
        return DbResult::Ok;
    const int32_t starters = StartersOf(slot);
    int32_t place = 0;
    while (place < starters && ChartAt(slot, place) != player)
        ++place;
    if (place == starters)
        return DbResult::Ok;
    while (place + 1 < kDepthPlaces) {
        const PlayerId next = ChartAt(slot, place + 1);
        // Stops rather than move a player into a starting place while he starts elsewhere on the
        // side. With A, B, C, D and two starters, removing A moves B up; if C starts at another
        // slot, the second place stays empty and C and D keep theirs.
        if (place < starters && StartsElsewhere(next, slot))
            break;
        ChartAt(slot, place) = next;
        ++place;
    }
    ChartAt(slot, place) = kNoPlayer;
    return DepthWriteSlot(slot);
}

DepthMoveState& DepthMoveAsked()
{
    return g.move;
}

// Sorts the move into three kinds. It is 2 when the first player starts at the selected slot and
// the second starts only elsewhere on the side, 1 when a swap has it the other way round, and 0
// for all the rest.
int32_t DepthMoveKind()
{
    const int32_t slot = DepthSelectedPosition();
    const int32_t starters = StartersOf(slot);
    const DepthMoveState& move = g.move;
    const bool firstEmpty = move.first == kNoPlayer;
    const bool secondEmpty = move.second == kNoPlayer;
    // An empty place has no player to look up, so its index decides: with two starters, an empty
    // place 1 counts as a starting place and an empty place 2 does not.
    const bool firstAt = firstEmpty ? move.firstIndex < starters : AmongFirst(move.first, slot, starters);
    const bool firstStarter = firstEmpty ? firstAt : StartsOnSide(move.first, slot);
    // The second place can count as an empty starting place only in a swap, because a move from
    // the pool puts a pool index there instead of a place.
    const bool secondAt =
        secondEmpty ? move.secondIndex < starters && move.swap : AmongFirst(move.second, slot, starters);
    const bool secondStarter = secondEmpty ? secondAt : StartsOnSide(move.second, slot);
    if (!firstStarter && !secondStarter)
        return 0;
    if (firstAt)
        return secondStarter && !secondAt ? 2 : 0;
    return secondAt && firstStarter && move.swap ? 1 : 0;
}

// True when a swap pairs an empty place with one of the starting places. With two starters, an
// empty first and a second index of 1 give true, and a second index of 3 gives false.
bool DepthMoveFitsStarters()
{
    const DepthMoveState& move = g.move;
    if (!move.swap)
        return false;
    const int32_t starters = StartersOf(DepthSelectedPosition());
    return (move.first == kNoPlayer && move.secondIndex < starters) ||
           (move.second == kNoPlayer && move.firstIndex < starters);
}

PlayerId DepthEntryPlayer(int32_t entry)
{
    if (FormationMode())
        return FormationSpotPlayer(entry);
    if (entry < 0 || entry >= kDepthSlots * kDepthPlaces)
        return kNoPlayer;
    return RosterState().depthSlots[static_cast<size_t>(entry)];
}

// Changes memory only and marks the slot or spot; the tables stay as they are until
// DepthChartUpdate. An entry out of range is ignored.
void DepthEntryStore(int32_t entry, PlayerId player)
{
    if (FormationMode()) {
        if (SpotInRange(entry)) {
            g.spots[static_cast<size_t>(entry)].player = player;
            g.changedSpots.set(static_cast<size_t>(entry));
        }
        return;
    }
    if (entry < 0 || entry >= kDepthSlots * kDepthPlaces)
        return;
    RosterState().depthSlots[static_cast<size_t>(entry)] = player;
    // One mark covers the whole slot, as DepthWriteSlot always writes a slot complete.
    g.changed.set(static_cast<size_t>(entry / kDepthPlaces));
}

// Stores one slot of the chart from memory. Online the change leaves as a message, otherwise the
// team's chart in the table is rewritten.
DbResult DepthWriteSlot(int32_t slot)
{
    if (!SlotInRange(slot))
        return DbResult::Ok;
    const TeamId team = ChartTeam();
    const int32_t kept = KeptOf(slot);
    if (Shell().IsInGameRunning() && franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp()) {
        // The slot's places go to the peer as a depth-chart edit, which both sides apply; an edit refused while
        // another is on its way is sent again with the slot's next change.
        std::unique_ptr<match::NetGameMessage> edit =
            match::MakeGameMessageReceiver(match::GameMessageKind::DepthChart);
        if (edit == nullptr)
            return DbResult::Ok;
        match::DepthChartPayload payload(edit->Payload());
        payload.Clear();
        payload.SetClub(team);
        payload.SetPosition(slot);
        for (int32_t place = 0; place < kDepthPlaces; ++place) {
            // All places are sent, and those beyond the kept ones as empty, so that the message
            // describes the slot in full.
            const PlayerId player = place < kept ? ChartAt(slot, place) : kNoPlayer;
            (void)payload.Add(static_cast<uint8_t>(place), player == kNoPlayer ? match::kNoDepthPlayer : player);
        }
        if (!edit->Send())
            std::fprintf(stderr, "The depth chart's change could not be sent to the other side.\n");
        return DbResult::Ok;
    }
    const franchise::FourCc table = Tables().depth;
    franchise::DepthChart chart;
    // The whole chart is read first because it is also written whole; only this slot is replaced,
    // and the others go back as the table had them.
    DB_TRY(franchise::DepthChartRead(table, team, chart));
    // The table keeps a slot's players from depth 0 without gaps and each of them once.
    std::vector<PlayerId> players;
    for (int32_t place = 0; place < kept; ++place) {
        const PlayerId player = ChartAt(slot, place);
        // Places holding A, empty, B and A again are stored as A, B: gaps close, and the first
        // mention of a player wins.
        if (player != kNoPlayer && std::find(players.begin(), players.end(), player) == players.end())
            players.push_back(player);
    }
    chart[static_cast<size_t>(slot)] = std::move(players);
    return franchise::DepthChartWrite(table, team, chart);
}

/// Stores the players named anew for the formation view's spots, and reads the set's spots back.
DbResult FormationSpotsUpdate()
{
    DbResult result = DbResult::Ok;
    const TeamId team = ChartTeam();
    for (int32_t spot = 0; spot < kDepthSpots; ++spot) {
        if (!g.changedSpots.test(static_cast<size_t>(spot)))
            continue;
        const PlayerId player = g.spots[static_cast<size_t>(spot)].player;
        const DbResult stored = player == kNoPlayer
                                    ? FormationClearSpot(FormationSide(), FormationSetCode(), team, spot)
                                    : FormationAssign(team, FormationSetCode(), spot, player, FormationSide());
        // The first error is kept while the remaining spots are still stored, so that one refusal
        // does not lose the others.
        if (result == DbResult::Ok)
            result = stored;
    }
    // The marks go even after an error, because the spots are read back next and then show what
    // was stored.
    g.changedSpots.reset();
    const DbResult loaded = FormationLoadSpots();
    // An error in storing is reported ahead of one in reading back.
    return result != DbResult::Ok ? result : loaded;
}

// Ends an edit in both modes. The order matters: the marked slots are written, then the chart is
// read back, then the pool is rebuilt from it, and the listener comes last so that it draws
// finished data.
DbResult DepthChartUpdate()
{
    if (FormationMode()) {
        const DbResult result = FormationSpotsUpdate();
        DepthRebuildPool();
        DepthNotify();
        return result;
    }
    DbResult result = DbResult::Ok;
    for (int32_t slot = 0; slot < kDepthSlots; ++slot) {
        if (!g.changed.test(static_cast<size_t>(slot)))
            continue;
        const DbResult written = DepthWriteSlot(slot);
        if (result == DbResult::Ok)
            result = written;
    }
    g.changed.reset();
    ReloadChart();
    DepthRebuildPool();
    DepthNotify();
    return result;
}

// Whether the player may be put at the entry: his position must suit the slot and he must not be
// injured.
bool DepthPlayerFits(PlayerId player, int32_t entry)
{
    const int32_t slot = SlotOfEntry(entry);
    if (player == kNoPlayer || !SlotInRange(slot))
        return false;
    // A player already listed at the slot only changes his place there, so neither his position
    // nor an injury stops him.
    if (!FormationMode() && ListedAt(player, slot))
        return true;
    const Position position = franchise::PlayRow(ChartTeam()).Position(player);
    if (!franchise::DepthSlotAccepts(AsPosition(slot), position))
        return false;
    // A formation names each player once, so one who already stands at any spot is refused.
    if (FormationMode())
        for (const FormationSpot& spot : g.spots)
            if (spot.player == player)
                return false;
    return !PlayerIsInjured(player);
}

// Locked while the chart belongs to another team than the one the roster shows.
bool DepthChartLocked()
{
    return ChartTeam() != RosterShownTeam();
}

// Collects the team's players who could fill the selected position, best first. Without a valid
// position the pool stays empty.
void DepthRebuildPool()
{
    g.pool.clear();
    const int32_t slot = DepthSelectedPosition();
    if (!SlotInRange(slot))
        return;
    struct Rated {
        PlayerId player;
        int32_t rating;
    };
    std::vector<Rated> rated;
    const TeamId team = ChartTeam();
    franchise::PlayRow rows(team);
    // Ratings are taken for the selected slot and not for the player's own position, and injuries
    // do not lower them.
    const franchise::PlayRow::Look look{AsPosition(slot), franchise::InjuryEffect::Ignored};
    for (bool more = rows.First(); more; more = rows.Next()) {
        const PlayerId player = rows.CurrentId();
        // Chart modes leave out those already listed at the slot; the formation view keeps
        // everyone whose position suits.
        if (FormationMode() ? false : ListedAt(player, slot))
            continue;
        if (!franchise::DepthSlotAccepts(AsPosition(slot), rows.Position(player)))
            continue;
        rated.push_back({player, rows.ExactOverall(player, RosterShownTeam(), look)});
    }
    std::sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
        // Equal ratings go by the lower id, which gives the list a fixed order: 88 with id 7 comes
        // before 88 with id 12, and both before 85.
        return a.rating != b.rating ? a.rating > b.rating : a.player < b.player;
    });
    for (const Rated& r : rated)
        g.pool.push_back(r.player);
}

void DepthClearPool()
{
    g.pool.clear();
    g.stored = kStartingStoredValues;
}

// An index past the pool gives 0 and not kNoPlayer, so callers compare it with
// RosterSecondaryCount first.
PlayerId RosterSecondaryId(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(g.pool.size()))
        return 0;
    return g.pool[static_cast<size_t>(index)];
}

int32_t RosterSecondaryCount()
{
    return static_cast<int32_t>(g.pool.size());
}

std::array<int32_t, 3>& DepthStoredValues()
{
    return g.stored;
}

std::string DepthSlotName(int32_t list, int32_t slot)
{
    if (list < 0 || list >= kSlotNameLists || !SlotInRange(slot))
        return franchise::LookupUiText(kNoSlotName);
    return franchise::LookupUiText(kSlotNames[static_cast<size_t>(list)][static_cast<size_t>(slot)]);
}

std::string DepthListPositionText(int32_t spot)
{
    return DepthSlotName(0, DepthListPosition(spot));
}

std::string DepthTeamText()
{
    return QueryTeamData(ChartTeam()).displayName;
}

std::string DepthPlayerPositionText(PlayerId player)
{
    if (player == kNoPlayer)
        return {};
    // A position's number serves directly as a slot number here, which is why the slot names fit.
    return DepthSlotName(0, static_cast<int32_t>(franchise::PlayRow(ChartTeam()).Position(player)));
}

std::string DepthEntrySlotText(int32_t entry)
{
    return DepthSlotName(0, SlotOfEntry(entry));
}

// Tells the user why the chart cannot be edited and returns true; false means that editing may go
// on. Being on another team's chart stops him first, even in a match. Outside a match the season
// must also be at its special task, and that task must not be complete.
bool DepthEditBlocked()
{
    if (ChartTeam() != RosterShownTeam()) {
        GenPopShowInfo("DP10");
        return true;
    }
    const bool inMatch = Shell().IsInGameRunning();
    const bool openTime = franchise::SeasonIsActive() && franchise::Season().IsSpecialTask();
    if (!inMatch && !openTime) {
        GenPopShowInfo(FormationMode() ? "PN07" : "PN08");
        return true;
    }
    if (inMatch || !franchise::CurrentTaskIsComplete())
        return false;
    GenPopShowInfo("DP15");
    return true;
}

// Another team's chart is not blocked here and brings up no notice, unlike in DepthEditBlocked.
bool DepthLineupBlocked()
{
    return ChartTeam() == RosterShownTeam() && DepthEditBlocked();
}

// Looks for an empty starting place before the screen is left. The first one found is asked about
// and the search ends there, so the user gets one question however many are empty. During a match
// the screen is left without a look.
void DepthCheckEmptyStarters()
{
    if (Shell().IsInGameRunning()) {
        RosterLeaveDepth();
        return;
    }
    for (int32_t slot = 0; slot <= kLastCheckedSlot; ++slot) {
        for (int32_t place = 0; place < StartersOf(slot); ++place) {
            if (ChartAt(slot, place) != kNoPlayer)
                continue;
            // The slot's name is data: it is an argument of the text, never its format.
            const std::string body = franchise::UpperCased(franchise::FormatUiText("DP13", DepthSlotName(0, slot)));
            const std::string buttons = franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04");
            GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("GN01"), body, buttons, LeaveAnswer, 0, 0);
            // The screen stays open for now; LeaveAnswer closes it if the user goes on.
            return;
        }
    }
    RosterLeaveDepth();
}

void DepthAutoReorderAsk()
{
    if (DepthEditBlocked())
        return;
    // Only the chart modes have an order to rebuild; in the formation view nothing happens.
    if (ChartMode())
        GenPopAskYesNo(ReorderAnswer, "DP08");
}

void FormationSetNamePopup()
{
    const std::string_view name = DepthUnitNameId(RosterState().formationSet);
    // A unit without a name id is shown with an empty name instead of being looked up.
    const std::string body = franchise::UpperCased(
        franchise::FormatUiText("DP14", name.empty() ? std::string() : franchise::LookupUiText(name)));
    GenPopShowCustom(GenPopKind::OneButton, franchise::LookupUiText("GN01"), body, franchise::LookupUiText("GN05"),
                     nullptr, 0, 0);
}

// Starts a roster mode with a clean slate. Edits that were marked but not written are forgotten,
// and the chart is read anew so that memory agrees with the dropped marks.
void DepthChartModeSwitched()
{
    g.selectedSpot = 0;
    g.move = DepthMoveState{};
    g.changed.reset();
    g.changedSpots.reset();
    DepthClearPool();
    if (ChartMode() || FormationMode())
        ReloadChart();
    if (FormationMode())
        (void)FormationOpenSide(FormationSide());  // the side's first formation and set, with their named players
}

// Puts a pool player at a place of the selected spot. The pool index is checked before the player
// is used, since one out of range yields 0.
bool DepthRequestSwapWithPool(int32_t place, int32_t poolIndex)
{
    const DepthEntryRef starter = DepthEntryAtSelected(place);
    const PlayerId pooled = RosterSecondaryId(poolIndex);
    if (poolIndex < 0 || poolIndex >= RosterSecondaryCount())
        return false;
    if (starter.entry == kNoDepthEntry || !DepthPlayerFits(pooled, starter.entry)) {
        GenPopShowInfo("SU00", "GN01");
        return false;
    }
    // Recorded before the move starts, because DepthMoveKind and DepthMoveFitsStarters judge it
    // from this state. The last field is false, as this is no swap between two places.
    g.move = DepthMoveState{starter.player, place, pooled, poolIndex, false};
    return DepthChartMove(starter.entry, pooled);
}

// Exchanges two places of the selected spot. The same place twice, a missing entry or two empty
// places are refused without a notice.
bool DepthRequestSwapWithStarter(int32_t place, int32_t otherPlace)
{
    DepthEntryRef into = DepthEntryAtSelected(place);
    DepthEntryRef from = DepthEntryAtSelected(otherPlace);
    if (into.entry == kNoDepthEntry || from.entry == kNoDepthEntry || into.entry == from.entry)
        return false;
    if (into.player == kNoPlayer && from.player == kNoPlayer)
        return false;
    // Keeps the places in the order the user chose them, even when the two are turned round below.
    g.move = DepthMoveState{into.player, place, from.player, otherPlace, true};
    // The move names the player who comes in; an empty place comes to him, never the other way.
    if (from.player == kNoPlayer)
        std::swap(into, from);
    return DepthChartMove(into.entry, from.player, from.entry);
}

void DepthAttemptExit()
{
    const PlayerListNavigation& list = PlayerListState();
    // Deeper inside the same mode's player list, leaving means one step back in it; only from its
    // top is the screen itself left.
    if (list.mode == RosterState().mode && list.position > 0) {
        (void)PlayerListDrillDown(false);  // nothing earlier to go back to leaves the screen as it is
        return;
    }
    (void)RosterAttemptExit();  // a pending refresh makes the user try again; a question is shown by the exit itself
}

int32_t DepthCurrentRow()
{
    return g.currentRow;
}

void DepthSetCurrentRow(int32_t row)
{
    g.currentRow = row;
}

}  // namespace ui
