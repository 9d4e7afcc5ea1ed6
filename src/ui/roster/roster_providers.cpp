/*
 * Serves roster widgets from two sources: the screen state behind RosterState(), and fresh reads
 * of the player row or database tables for facts about one player. The list itself is built by
 * RosterBuildList; the functions here trigger that, walk the result by index, and keep the current
 * row and the selected player in step. Depth questions work on the slots in the state, so a depth
 * load has to come before them. The registered grid is the only state held here, and redraw and
 * wait requests pass through it. Several answers depend on whether a match or the office is
 * running.
 */
#include "ui/roster/roster_providers.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "match/engine/players/fatigue.h"
#include "tdb/query.h"
#include "ui/roster/roster_screen.h"
#include "ui/roster/roster_selectors.h"
#include "ui/shell_hooks.h"

namespace ui {
namespace {

using namespace tdb::literals;
using namespace core::literals;

using franchise::kNoPlayer;
using franchise::PlayerId;
using franchise::TeamId;

constexpr int32_t kNoPosition = 31;
constexpr int32_t kInchesPerFoot = 12;
constexpr int32_t kPoolPickKind = 15;
constexpr int32_t kFullyScouted = 15;
constexpr int32_t kTopBand = 85;
constexpr int32_t kGoodBand = 70;
constexpr int32_t kPercent = 100;
constexpr std::string_view kRosterLabel = "RO44";

// The pointer is borrowed: nothing here deletes it, so a grid must clear itself before it is
// destroyed, or the next redraw calls into a dead object.
struct ProviderModule {
    RosterViewListener* listener = nullptr;
};
ProviderModule g;

[[nodiscard]] bool DraftBoard()
{
    return static_cast<RosterMode>(RosterState().mode) == RosterMode::DraftBoard;
}

[[nodiscard]] std::string NoPlayerText()
{
    return std::to_string(kNoPlayerValue);
}

constexpr int32_t kLastOffensiveSlot = 9;
constexpr int32_t kLastDefensiveSlot = 18;

/// The first slot of the range among whose starters the player stands.
int32_t StarterSlotIn(PlayerId player, int32_t first, int32_t last)
{
    // Pass a real player: an empty place holds kNoPlayer and would compare equal to it. The order
    // of the slots decides for a player who starts at two of them, the lower one winning.
    for (int32_t slot = first; slot <= last; ++slot) {
        const int32_t starters = franchise::DepthSlotStarters(static_cast<franchise::Position>(slot));
        for (int32_t place = 0; place < starters && place < kDepthPlaces; ++place)
            if (DepthSlotPlayer(slot, place) == player)
                return slot;
    }
    return kNoPosition;
}

}  // namespace

franchise::DbResult DepthSlotsLoad(DepthSlots& slots, TeamId team)
{
    // Rows overwrite only the places they name, so the fill has to come first; otherwise players
    // of the team loaded before would linger in the gaps.
    slots.fill(kNoPlayer);
    PlayerId player = kNoPlayer;
    int32_t slot = 0;
    int32_t place = 0;
    const bool inMatch = Shell().IsInGameRunning();
    tdb::DbScan rows = inMatch ? tdb::DbScan("select PGID into ?, PPOS into ?, ddep into ? from DCGA where TGID = ?"_q,
                                             &player, &slot, &place, team)
                               : tdb::DbScan("select PGID into ?, PPOS into ?, ddep into ? from DCHT where TGID = ?"_q,
                                             &player, &slot, &place, team);
    // Each Next() refills the three bound variables. A row outside the chart is dropped, since its
    // index would land in another slot's places or past the array. If two rows name one place, the
    // later one stays.
    while (rows.Next())
        if (slot >= 0 && slot < kDepthSlots && place >= 0 && place < kDepthPlaces)
            slots[static_cast<size_t>(slot * kDepthPlaces + place)] = player;
    return rows.Result();
}

franchise::DbResult RosterLoadDepthSlots(TeamId team)
{
    return DepthSlotsLoad(RosterState().depthSlots, team);
}

franchise::DbResult RosterLoadCurrentTeamDepth()
{
    TeamId team = RosterCurrentTeamId();
    // Team 0 is replaced only while the office runs; during a match it is looked up as it stands.
    if (team == 0 && Shell().IsOffFieldRunning())
        team = franchise::kFreeAgentTeam;
    return RosterLoadDepthSlots(team);
}

PlayerId DepthSlotPlayer(int32_t slot, int32_t place)
{
    if (slot < 0 || slot >= kDepthSlots || place < 0 || place >= kDepthPlaces)
        return kNoPlayer;
    return RosterState().depthSlots[static_cast<size_t>(slot * kDepthPlaces + place)];
}

int32_t DepthSlotOffensePosition(PlayerId player)
{
    return StarterSlotIn(player, 0, kLastOffensiveSlot);
}

int32_t DepthSlotDefensePosition(PlayerId player)
{
    return StarterSlotIn(player, kLastOffensiveSlot + 1, kLastDefensiveSlot);
}

// The slot only picks the side. Asked about slot 3, a player who starts at slot 7 gives true,
// because both lie in 0..9; a slot below 0 or above 18 gives false.
bool DepthSlotOnSide(PlayerId player, int32_t slot)
{
    if (slot >= 0 && slot <= kLastOffensiveSlot)
        return DepthSlotOffensePosition(player) != kNoPosition;
    if (slot > kLastOffensiveSlot && slot <= kLastDefensiveSlot)
        return DepthSlotDefensePosition(player) != kNoPosition;
    return false;
}

int32_t RosterPlayerPdro(PlayerId player)
{
    return player == kNoPlayer ? kNoPlayerValue : franchise::PlayRow().Pdro(player);
}

bool PlayerOnShownTeam(PlayerId player)
{
    return player != kNoPlayer && franchise::PlayRow().Team(player) == RosterShownTeam();
}

void RosterSetListener(RosterViewListener* listener)
{
    g.listener = listener;
}

void RosterClearListener(RosterViewListener* listener)
{
    // A grid that goes away after its successor has registered must not unregister the successor.
    if (g.listener == listener)
        g.listener = nullptr;
}

RosterViewListener* RosterListener()
{
    return g.listener;
}

int32_t RosterRebuildRows(int32_t mode)
{
    RosterScreenState& state = RosterState();
    // The mode is translated before the comparison because the state holds the translated one: on
    // game day a request for the depth chart is stored as the game-day or drill mode, and
    // comparing the raw number would switch modes, and so reset the filters, on every rebuild.
    if (RosterModeShown(mode) != state.mode || !state.initialised) {
        (void)RosterSwitchMode(mode);
    } else {
        state.list = RosterBuildList(RosterListTeam());
    }
    // The new list may be shorter than the old index. Only the index goes back to 0; the selected
    // player stays as he was.
    if (state.current >= RosterPlayerCount())
        state.current = 0;
    return RosterPlayerCount();
}

bool RosterListBuilding()
{
    // The flag is up while RosterBuildList walks its rows, a loop that also pumps frames. Until it
    // ends, the state's list holds the former rows, or none during a mode switch.
    return RosterState().building;
}

void RosterListRedraw()
{
    if (g.listener != nullptr)
        g.listener->Refresh();
}

void RosterListWait()
{
    if (g.listener != nullptr)
        g.listener->ShowPleaseWait();
}

PlayerId RosterPlayerAt(int32_t index)
{
    // Every mode lists real players, the breakdown's too: a row's place in the list is never a player id.
    const auto& list = RosterState().list;
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        return kNoPlayer;
    return list[static_cast<size_t>(index)].player;
}

int32_t RosterPlayerCount()
{
    return static_cast<int32_t>(RosterState().list.size());
}

int32_t RosterCurrentIndex()
{
    return RosterState().current;
}

void RosterSetCurrentIndex(int32_t index)
{
    if (index >= 0 && index < RosterPlayerCount()) {
        RosterState().current = index;
        RosterState().selected = RosterPlayerAt(index);
    }
}

void RosterNextPlayer()
{
    const int32_t count = RosterPlayerCount();
    // The check also guards the modulo against a zero count. With 5 rows, index 4 steps to 5 % 5 =
    // 0.
    if (count > 0)
        RosterSetCurrentIndex((RosterState().current + 1) % count);
}

void RosterPreviousPlayer()
{
    const int32_t count = RosterPlayerCount();
    // The count is added first because a negative remainder stays negative in C++: from index 0 of
    // 5 rows, (5 + 0 - 1) % 5 = 4, whereas -1 % 5 is -1, which RosterSetCurrentIndex would ignore.
    if (count > 0)
        RosterSetCurrentIndex((count + RosterState().current - 1) % count);
}

PlayerId RosterSelectedPlayer()
{
    return RosterState().selected;
}

void RosterSelectPlayer(PlayerId player)
{
    // The current index does not follow, so the next step through the list starts from the old row
    // and replaces this choice.
    RosterState().selected = player;
}

TeamId RosterCurrentTeamId()
{
    const RosterScreenState& state = RosterState();
    if (state.teamEntry < 0 || state.teamEntry >= static_cast<int32_t>(state.teamEntries.size()))
        return franchise::kNoTeam;
    return state.teamEntries[static_cast<size_t>(state.teamEntry)].team;
}

TeamId RosterListTeam()
{
    // The entry kinds that name a pool of players rather than a team.
    enum class EntryKind : int32_t { Team = 0, FreeAgents = 1, DraftProspects = 2, AllTeams = 3 };
    const RosterScreenState& state = RosterState();
    // The fallback is the screen's team and not kNoTeam, which RosterBuildList takes to mean the
    // whole league.
    if (state.teamEntry < 0 || state.teamEntry >= static_cast<int32_t>(state.teamEntries.size()))
        return state.team;
    const TeamEntry& entry = state.teamEntries[static_cast<size_t>(state.teamEntry)];
    switch (static_cast<EntryKind>(entry.kind)) {
    case EntryKind::Team:
        return entry.team;
    case EntryKind::FreeAgents:
        return franchise::kFreeAgentTeam;
    case EntryKind::DraftProspects:
        return franchise::kDraftPoolTeam;
    // Here kNoTeam is meant: it makes RosterBuildList gather the players of every league team.
    case EntryKind::AllTeams:
        return franchise::kNoTeam;
    }
    return state.team;
}

TeamId RosterScreenTeam()
{
    return RosterState().team;
}

int32_t RosterModeLayout()
{
    return RosterState().config.layout;
}

void RosterSetColumnsPlayer(PlayerId player)
{
    RosterState().columnsPlayer = player;
}

int32_t RosterColumnsPlayerPosition()
{
    return RosterPlayerPosition(RosterState().columnsPlayer).code;
}

PlayerNames RosterPlayerNames(PlayerId player)
{
    if (player == kNoPlayer)
        return {NoPlayerText(), NoPlayerText()};
    const franchise::PlayRow row;
    return {row.FirstName(player), row.LastName(player)};
}

PlayerPosition RosterPlayerPosition(PlayerId player)
{
    if (player == kNoPlayer)
        return {kNoPosition, NoPlayerText()};
    const franchise::PlayRow row;
    const franchise::Position position = row.Position(player);
    return {static_cast<int32_t>(position), std::string(franchise::PosAbbrev(position))};
}

int32_t RosterPlayerNumber(PlayerId player)
{
    if (player == kNoPlayer)
        return kNoPlayerValue;
    return franchise::PlayRow().JerseyNumber(player);
}

PlayerHeight RosterPlayerHeight(PlayerId player)
{
    const int32_t inches = player == kNoPlayer ? kNoPlayerValue : franchise::PlayRow().Height(player);
    if (player == kNoPlayer)
        return {inches, NoPlayerText()};
    // 74 inches give 74 / 12 = 6 and 74 % 12 = 2, so the text is 6'2.
    return {inches, std::to_string(inches / kInchesPerFoot) + "'" + std::to_string(inches % kInchesPerFoot)};
}

int32_t RosterPlayerWeight(PlayerId player)
{
    // A stored 45 reads as 205 pounds.
    return player == kNoPlayer ? kNoPlayerValue : franchise::PlayRow().Weight(player) + kWeightBase;
}

int32_t RosterPlayerAge(PlayerId player)
{
    return player == kNoPlayer ? kNoPlayerValue : franchise::PlayRow().Age(player);
}

int32_t RosterPlayerFatigue(PlayerId player)
{
    if (player == kNoPlayer)
        return kNoPlayerValue;
    // Fatigue is asked for only during a match. The product is cut, not rounded: 0.376 gives 37.
    if (!Shell().IsInGameRunning())
        return 0;
    // A player the match keeps no record of has not tired.
    return static_cast<int32_t>(match::FatigueOf(player) * kPercent);
}

void RosterSetFatigueShown(bool shown)
{
    RosterState().fatigueShown = shown;
}

bool RosterFatigueShown()
{
    return Shell().IsInGameRunning() && RosterState().fatigueShown;
}

TeamId RosterPlayerTeam(PlayerId player)
{
    if (player == kNoPlayer)
        return kNoPlayerValue;
    if (!DraftBoard())
        return franchise::PlayRow().Team(player);
    TeamId drafting = franchise::kDraftPoolTeam;
    // A failed lookup counts as undrafted, so a player without a draft row still gets a team.
    if (tdb::DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &drafting, player) != tdb::DbResult::Ok)
        return franchise::kDraftPoolTeam;
    return drafting;
}

std::string RosterPositionText(int32_t position)
{
    return franchise::LookupUiText(franchise::PosAbbrev(static_cast<franchise::Position>(position)));
}

// Asking can write: for a graded player on the user's own team, with the office running, the
// stored grade is set to 0. The draft board's filter reaches this for the players it tests.
int32_t PlayerScoutState(PlayerId player, franchise::PlayRow* row)
{
    constexpr int32_t kKnown = 2;
    if (row == nullptr)
        return kKnown;
    const int32_t grade = row->ScoutingGrade(player);
    // Once the grade is cleared, later calls skip this branch and reach 0 through the last line,
    // so the answer stays the same. If the write fails, the answer is 2.
    if (Shell().IsOffFieldRunning() && grade > 0 && row->Team(player) == franchise::FranUserTeamId()) {
        // His own team knows him: the grade of his scouting days goes.
        if (row->SetField(player, "SCRG"_cc, 0) != tdb::DbResult::Ok)
            return kKnown;
        return 0;
    }
    // Grade 15 gives 2, grade 7 gives 1 and grade 0 gives 0.
    return grade >= kFullyScouted ? kKnown : grade > 0 ? 1 : 0;
}

int32_t RosterPlayerScoutState(PlayerId player)
{
    if (player == kNoPlayer)
        return PlayerScoutState(player, nullptr);
    franchise::PlayRow row;
    return PlayerScoutState(player, &row);
}

bool DraftPickKnown(PlayerId player)
{
    int32_t kind = kPoolPickKind;
    if (tdb::DbExec("select DRPN into ? from DRPL where PGID = ?"_q, &kind, player) != tdb::DbResult::Ok)
        return false;  // a player outside the pool has no pick
    return kind != kPoolPickKind;
}

int32_t RatingBand3(int32_t value)
{
    // 86 gives 0, 85 and 71 give 1, 70 gives 2. The list's own rating-band filter, InRatingBand,
    // cuts at the same values, so change both together or the bands shown and the bands filtered
    // will differ.
    if (value > kTopBand || value == 0)
        return 0;
    return value > kGoodBand ? 1 : 2;
}

std::string RosterLabelText()
{
    return franchise::LookupUiText(kRosterLabel);
}

}  // namespace ui
