/*
 * Builds and holds one list of player ids per side for the team menu, each closed by kNoPlayerId.
 * BuildGroupList sends a group number to the bench builder, which scans the team's roster rows, or
 * to the on-field builder, which walks the player records. Both write into the one shared state
 * object, and GroupListPlayer and GroupListCount read it back. The count is shared by the two
 * sides, so it belongs to the latest build that stored one.
 */
#include "match/flow/state/group_lists.h"

#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "match/control/side_control.h"
#include "match/people/field_player.h"
#include "match/people/player_ratings.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "tdb/query.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

using namespace tdb::literals;

/// A list's room: the players and the end mark behind the last one.
constexpr size_t kListRoom = 23;
// Of the 23 places the last, index 22, is left for the end mark, so readers stop at 21.
constexpr int32_t kLastListIndex = 21;
// Fills the unused places of a group's row; InGroup refuses it, so a row with position 31 joins no
// group.
constexpr uint8_t kNoPosition = 31;
constexpr size_t kGroupPositionCount = 5;

/// The positions (PPOS) of each bench group.
constexpr std::array<std::array<uint8_t, kGroupPositionCount>, 8> kGroupPositions = {{
    {19, 20, kNoPosition, kNoPosition, kNoPosition},
    {12, 11, 10, kNoPosition, kNoPosition},
    {16, 18, 17, kNoPosition, kNoPosition},
    {13, 15, 14, kNoPosition, kNoPosition},
    {0, kNoPosition, kNoPosition, kNoPosition, kNoPosition},
    {1, 2, kNoPosition, kNoPosition, kNoPosition},
    {3, 4, kNoPosition, kNoPosition, kNoPosition},
    {5, 6, 7, 8, 9},
}};

using GroupList = std::array<uint16_t, kListRoom>;

struct GroupListState {
    std::array<GroupList, 2> lists;
    int32_t count = 0;
};

GroupListState Empty()
{
    GroupListState state;
    for (GroupList& list : state.lists)
        list.fill(kNoPlayerId);
    return state;
}
GroupListState lists = Empty();

bool ValidSide(int32_t side)
{
    return side == 0 || side == 1;
}

// The group indexes the table directly, so the caller must have checked that it is 0 to 7.
bool InGroup(int32_t group, int32_t position)
{
    const auto& positions = kGroupPositions[static_cast<size_t>(group)];
    return position != kNoPosition && std::ranges::find(positions, position) != positions.end();
}

bool OnField(int32_t side, uint16_t playerId)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (player != nullptr && player->playerId == playerId)
            return true;
    }
    return false;
}

/// A hurt player may still be listed once he has been cleared to play in this match.
bool MayPlay(uint16_t playerId)
{
    const auto id = static_cast<franchise::PlayerId>(playerId);
    return !franchise::InjIsInjured(id) || franchise::InjInGameStatus(id);
}

// Appends at listed and moves it on, so a second call continues the same list. Two sides of eleven
// make 22 ids, which just leaves the 23rd place for the end mark.
void AddOnField(GroupList& list, size_t& listed, int32_t side, bool drill)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (player == nullptr || player->playerId == kNoPlayerId ||
            (drill && !pending::DrillListsPlayer(side, *player)))
            continue;
        list[listed++] = player->playerId;
    }
}

}  // namespace

void BuildGroupList(int32_t group, int32_t side)
{
    if (group >= static_cast<int32_t>(MenuGroup::Kickers) && group < static_cast<int32_t>(MenuGroup::OnField))
        BuildBenchList(side, group);
    else if (group == static_cast<int32_t>(MenuGroup::OnField))
        BuildOnFieldList(side);
}

void BuildBenchList(int32_t side, int32_t group)
{
    if (!ValidSide(side) || group < 0 || group >= static_cast<int32_t>(MenuGroup::OnField))
        return;
    GroupList& list = lists.lists[static_cast<size_t>(side)];
    // Emptied before the scan, so a team without a player of the group does not show the earlier
    // list.
    list[0] = kNoPlayerId;
    int32_t playerId = 0;
    int32_t position = 0;
    tdb::DbScan rows("select PGID into ?, PPOS into ? from PLGA where TGID = ? and PFHO = ? order by POVR desc"_q,
                     &playerId, &position, TeamDbTeamId(SideToTeamIndex(side)), 0);
    // Tells a group without rows from one whose players are all hurt or on the field: the first
    // leaves the count alone, the second stores 0.
    bool anyRow = false;
    size_t listed = 0;
    // The limit is tested before a row is fetched, so the end mark lands at index 12 at most. Rows
    // come by falling POVR, so the players cut off are the lowest rated.
    while (listed < kBenchListLimit && rows.Next()) {
        if (!InGroup(group, position))
            continue;
        anyRow = true;
        const auto id = static_cast<uint16_t>(playerId);
        if (MayPlay(id) && !OnField(side, id))
            list[listed++] = id;
    }
    if (anyRow) {
        lists.count = static_cast<int32_t>(listed);
        list[listed] = kNoPlayerId;
    }
    // The team menu shows its listed players as sideline figures and puts the field back on its way out; elsewhere
    // the players on the field are shown again at once.
    if (CurrentSideControlType(pending::GetUserSide()) != SideControlType::TeamMenu) {
        RefreshTeamFigures(0);
        RefreshTeamFigures(1);
    }
}

void BuildOnFieldList(int32_t side)
{
    if (!ValidSide(side))
        return;
    GroupList& list = lists.lists[static_cast<size_t>(side)];
    size_t listed = 0;
    const bool drill = pending::PracticeDrillActive();
    AddOnField(list, listed, side, drill);
    // The other side's players go behind the side's own in the same list; the list of side 1 -
    // side is not touched.
    if (drill)
        AddOnField(list, listed, 1 - side, drill);
    list[listed] = kNoPlayerId;
    lists.count = static_cast<int32_t>(listed);
}

uint16_t GroupListPlayer(int32_t index, int32_t side)
{
    if (!ValidSide(side) || index < 0 || index > kLastListIndex)
        return kNoPlayerId;
    return lists.lists[static_cast<size_t>(side)][static_cast<size_t>(index)];
}

int32_t GroupListCount()
{
    return lists.count;
}

}  // namespace match
