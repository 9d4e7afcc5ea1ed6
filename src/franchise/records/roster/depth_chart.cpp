/*
 * Edits depth charts, where a depth counts from 0 within a slot and the first entries are the
 * starters. Inserting and rotating read the whole chart into memory, change it there and let the
 * write replace the slots that differ. Placing and removing work directly on the table's rows.
 * Both ways end in AfterChangeAt, which runs once the rows are in place and passes a change at the
 * top of the franchise's halfback slot on to the skivor code. The table is a parameter, so the
 * same code serves the franchise and a match.
 */
#include "franchise/records/roster/depth_chart.h"

#include "franchise/personnel/players/player_value.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/slot_rating.h"
#include "franchise/staff/skivors/skivor_preferences.h"

#include <algorithm>

namespace franchise {
namespace {

/// The halfbacks who share the carries.
constexpr int32_t kSharingBacks = 2;

// Depths 0 and 1 of the halfback slot in DCHT count. A caller with nothing to report passes
// kAnyDepth, which at 31 is past them.
DbResult AfterChangeAt(FourCc depthTable, TeamId team, Position slot, int32_t depth)
{
    if (depthTable != kFranchiseDepth.depth || slot != Position::HB || depth >= kSharingBacks)
        return DbResult::Ok;
    return SkivorRunningBackShare(team, BackShareUpdate::IfComputerKeepsDepthChart);
}

/// Everyone behind the removed depth moves up one.
DbResult CloseGap(FourCc depthTable, TeamId team, Position slot, int32_t depth)
{
    // Removing the last man of a slot leaves nobody to move up, which is no error.
    return AllowNoRow(DbExec("update ? set ddep = ddep - 1 where TGID = ? and PPOS = ? and ddep > ?"_q, depthTable,
                             team, slot, depth));
}

DbResult InsertEntry(FourCc depthTable, TeamId team, PlayerId player, Position slot, int32_t depth)
{
    // A chart's write inserts its entries one by one: the row goes in as values, without a statement for each.
    return DbInsertRow(depthTable, DbValueList{{"TGID"_cc, team},
                                               {"PGID"_cc, player},
                                               {"PPOS"_cc, static_cast<int32_t>(slot)},
                                               {"ddep"_cc, depth}});
}

// Stops at the first listed player with a strictly lower rating, so an equal one stays ahead:
// against 88, 80, 75 a newcomer rated 80 gets depth 2. When nobody is lower, the depth is the
// length of the list, behind the last.
DbResult DepthEarned(FourCc playerTable, PlayerId player, Position slot, std::span<const PlayerId> listed,
                     int32_t& depth)
{
    RatedPlayer rated;
    DB_TRY(RatedPlayerRead(playerTable, player, rated));
    // Copied out because `rated` is read over for each listed player below.
    const int32_t rating = rated.At(slot);
    for (depth = 0; depth < std::ssize(listed); ++depth) {
        DB_TRY(RatedPlayerRead(playerTable, listed[depth], rated));
        if (rated.At(slot) < rating)
            break;
    }
    return DbResult::Ok;
}

bool BelongsAt(Position position, Position slot)
{
    // Kicking slots accept kickers and punters alike; elsewhere two positions match when they map
    // to the same roster position.
    if (IsKickerOrPunter(slot) || slot == Position::KOS)
        return IsKickerOrPunter(position);
    return RosterPositionOf(position) == RosterPositionOf(slot);
}

/// Brings the slot's own players ahead of the others. A player out of place goes to the place of the last player in
/// place behind him, and all between move up one; the same place is then looked at again.
void EligibleFirst(Position slot, std::vector<PlayerId>& players, const std::map<PlayerId, Position>& positions)
{
    // Every listed player must have an entry in `positions`, as at() throws otherwise;
    // DepthChartRotate drops the unknown ones beforehand.
    const auto eligible = [&](PlayerId player) { return BelongsAt(positions.at(player), slot); };
    const size_t count = players.size();
    size_t passes = 0;
    for (size_t place = 0; place + 1 < count && passes < count;) {
        const auto here = players.begin() + static_cast<ptrdiff_t>(place);
        // Searches from the back and stops short of `here`. The base() of the result is one past
        // the player found, so the rotation sets the stranger exactly on that player's place. With
        // A and B in place, x A y B becomes A y B x and then A B y x: the slot's own players keep
        // their order, the strangers need not.
        const auto last = std::find_if(players.rbegin(), std::make_reverse_iterator(here + 1), eligible);
        if (eligible(*here) || last == std::make_reverse_iterator(here + 1)) {
            ++place;
            continue;
        }
        std::rotate(here, here + 1, last.base());
        ++passes;
    }
}

void RotateSlot(Position slot, std::vector<PlayerId>& players, const std::map<PlayerId, Position>& positions)
{
    const int32_t starters = DepthSlotStarters(slot);
    // Swaps the starters with the next full set and leaves the rest: with two starters, A B C D E
    // becomes C D A B E. Without a second full set the order is reversed, A B C to C B A.
    if (std::ssize(players) >= 2 * starters)
        std::rotate(players.begin(), players.begin() + starters, players.begin() + 2 * starters);
    else
        std::ranges::reverse(players);
    // Other special slots keep the plain swap. KOS has its eligible players brought forward but
    // loses nobody.
    if (!IsPlayerPosition(slot) && slot != Position::KOS)
        return;
    EligibleFirst(slot, players, positions);
    if (!IsPlayerPosition(slot))
        return;
    // A starter out of place with nobody in place behind him leaves the slot, and the next one moves into his place;
    // the eligible stand first, so a slot short of its own kind keeps only them.
    const auto strangers =
        std::ranges::find_if_not(players, [&](PlayerId player) { return BelongsAt(positions.at(player), slot); });
    // With two starters, A x y is cut to A, while A B x stays whole because the stranger is only a
    // backup.
    if (strangers - players.begin() < starters)
        players.erase(strangers, players.end());
}

}  // namespace

DbResult DepthChartRead(FourCc depthTable, TeamId team, DepthChart& chart)
{
    chart = {};
    PlayerId player{};
    Position slot{};
    // The list index takes the place of ddep, so gaps are not kept: rows at depths 0 and 2 are
    // read as places 0 and 1.
    DbScan entries("select PGID into ?, PPOS into ? from ? where TGID = ? order by ddep"_q, &player, &slot, depthTable,
                   team);
    while (entries.Next()) {
        // Rows of a slot outside the chart are passed over, and the write does not touch them
        // either.
        if (IndexOf(slot) < chart.size())
            chart[IndexOf(slot)].push_back(player);
    }
    return entries.Result();
}

DbResult DepthChartWrite(FourCc depthTable, TeamId team, const DepthChart& chart)
{
    DepthChart stored;
    DB_TRY(DepthChartRead(depthTable, team, stored));
    return DepthChartWriteOver(depthTable, team, stored, chart);
}

DbResult DepthChartWriteOver(FourCc depthTable, TeamId team, const DepthChart& stored, const DepthChart& chart)
{
    for (size_t i = 0; i < chart.size(); ++i) {
        // The comparison is of players and their order, so a slot with the same list keeps its
        // ddep values, gaps included.
        if (chart[i] == stored[i])
            continue;
        const auto slot = static_cast<Position>(i);
        // A changed slot is replaced whole, which numbers its entries from 0 without gaps.
        DB_TRY(DbExec("delete from ? where TGID = ? and PPOS = ?"_q, depthTable, team, slot));
        for (int32_t depth = 0; const PlayerId player : chart[i])
            DB_TRY(InsertEntry(depthTable, team, player, slot, depth++));
        // The first place that differs is enough, as all above it are unchanged. A B C to A C B
        // gives 1, which touches the top two; A B C to A B D gives 2, which does not. If one list
        // is the start of the other, it is the shorter length.
        const auto firstChange = std::ranges::mismatch(chart[i], stored[i]).in1 - chart[i].begin();
        DB_TRY(AfterChangeAt(depthTable, team, slot, static_cast<int32_t>(firstChange)));
    }
    return DbResult::Ok;
}

bool DepthChartStarts(const DepthChart& chart, PlayerId player, Position last)
{
    // Includes `last` itself, which must therefore be a slot of the chart.
    for (size_t i = 0; i <= IndexOf(last); ++i) {
        const auto entry = std::ranges::find(chart[i], player);
        if (entry != chart[i].end() && entry - chart[i].begin() < DepthSlotStarters(static_cast<Position>(i)))
            return true;
    }
    return false;
}

DbResult DepthChartPlace(FourCc depthTable, TeamId team, PlayerId player, Position slot, int32_t depth)
{
    if (depth == kAnyDepth) {
        const DbResult found =
            DbExec("select max(ddep) into ? from ? where TGID = ? and PPOS = ?"_q, &depth, depthTable, team, slot);
        DB_TRY(AllowNoRow(found));
        // One behind the deepest row, or the top when no row was found.
        depth = found == DbResult::Ok ? depth + 1 : 0;
    }
    // A full slot ends here with Ok and nothing written: with room for three and the deepest at 2,
    // the new depth 3 is refused.
    if (depth < 0 || depth >= DepthMaxPerSlot(slot))
        return DbResult::Ok;
    // The occupant goes first, so that the two do not share a depth.
    DB_TRY(DbExec("delete from ? where TGID = ? and PPOS = ? and ddep = ?"_q, depthTable, team, slot, depth));
    DB_TRY(InsertEntry(depthTable, team, player, slot, depth));
    return AfterChangeAt(depthTable, team, slot, depth);
}

DbResult DepthChartInsert(DepthTables tables, TeamId team, PlayerId player, Position slot, int32_t depth)
{
    // Checked before the slot is used as an index into the chart.
    if (IndexOf(slot) >= kDepthSlotCount || depth < 0)
        return DbResult::BadArgument;
    DepthChart chart;
    DB_TRY(DepthChartRead(tables.depth, team, chart));
    std::vector<PlayerId>& players = chart[IndexOf(slot)];
    // Taken out first, so that he is not rated against himself and a second insert moves him
    // instead of listing him twice. Depths below count without him.
    std::erase(players, player);
    if (depth == kAnyDepth)
        DB_TRY(DepthEarned(tables.players, player, slot, players, depth));
    // Only the copy in memory has changed so far, so the table keeps the entry he may have had.
    if (depth >= DepthMaxPerSlot(slot))
        return DbResult::Ok;

    // A depth past the end of the list means behind the last: depth 4 in a list of two makes him
    // third.
    players.insert(players.begin() + std::min<ptrdiff_t>(depth, std::ssize(players)), player);
    players.resize(std::min<size_t>(players.size(), DepthMaxPerSlot(slot)));
    return DepthChartWrite(tables.depth, team, chart);
}

DbResult DepthChartRemoveAt(FourCc depthTable, TeamId team, PlayerId player, Position slot, DepthGap gap)
{
    // Without closing the gap his depth is not looked up, and 0 lets a removal from the halfbacks
    // count as a change at the top.
    int32_t depth = 0;
    if (gap == DepthGap::Close) {
        const DbResult found = DbExec("select ddep into ? from ? where TGID = ? and PPOS = ? and PGID = ?"_q, &depth,
                                      depthTable, team, slot, player);
        DB_TRY(AllowNoRow(found));
        if (IsNoRow(found))
            depth = kAnyDepth;  // he was not there: nobody moves up, and no top slot changed
        else
            DB_TRY(CloseGap(depthTable, team, slot, depth));
    }
    // Deleted by player, not by depth: once the gap is closed, the man behind him has the same
    // ddep.
    DB_TRY(
        AllowNoRow(DbExec("delete from ? where TGID = ? and PPOS = ? and PGID = ?"_q, depthTable, team, slot, player)));
    return AfterChangeAt(depthTable, team, slot, depth);
}

DbResult DepthChartRemovePlayer(FourCc depthTable, TeamId team, PlayerId player, DepthGap gap)
{
    int32_t topDepth = kAnyDepth;
    if (gap == DepthGap::Close) {
        // The places are collected before any row is moved, so the updates do not alter the table
        // under the scan.
        std::vector<std::pair<Position, int32_t>> held;
        Position slot{};
        int32_t depth = 0;
        DbScan rows("select PPOS into ?, ddep into ? from ? where TGID = ? and PGID = ?"_q, &slot, &depth, depthTable,
                    team, player);
        while (rows.Next())
            held.emplace_back(slot, depth);
        DB_TRY(rows.Result());
        for (const auto& [at, from] : held) {
            DB_TRY(CloseGap(depthTable, team, at, from));
            if (at == Position::HB)
                topDepth = from;
        }
    }
    DB_TRY(AllowNoRow(DbExec("delete from ? where TGID = ? and PGID = ?"_q, depthTable, team, player)));
    return AfterChangeAt(depthTable, team, Position::HB, topDepth);
}

DbResult DepthChartRotate(TeamId team, DepthTables tables)
{
    std::map<PlayerId, Position> positions;
    DbScan roster("select * from ? where TGID = ?"_q, tables.players, team);
    while (roster.Next())
        positions.emplace(roster.Int("PGID"_cc), roster.Get<Position>("PPOS"_cc));
    DB_TRY(roster.Result());

    DepthChart chart;
    DB_TRY(DepthChartRead(tables.depth, team, chart));
    for (size_t i = 0; i < chart.size(); ++i) {
        // Drops listed players who have no row for this team in the player table; RotateSlot needs
        // a position for everyone left.
        std::erase_if(chart[i], [&](PlayerId player) { return !positions.contains(player); });
        RotateSlot(static_cast<Position>(i), chart[i], positions);
    }
    // Written once after all slots are turned, so an error while reading leaves the table as it
    // was.
    return DepthChartWrite(tables.depth, team, chart);
}

DbResult TeamPlayersRefreshImportance(TeamId team)
{
    return PlayerImportanceCompute("PLAY"_cc, DbCol("TGID"_cc) == team);
}

std::optional<PlayerId> DepthHealthyPlayer(TeamId team, int32_t slot, int32_t n)
{
    PlayerId player = kNoPlayer;
    DbScan listed("select PGID into ? from DCHT where TGID = ? and PPOS = ? order by ddep"_q, &player, team, slot);
    int32_t healthy = 0;
    while (listed.Next()) {
        int32_t length = 0;
        // No injury row counts as healthy, and so does an injury shorter than the limit.
        if (DbExec("select INJL into ? from INJY where PGID = ?"_q, &length, player) == DbResult::Ok &&
            length >= kBenchedInjuryLength)
            continue;
        // Counts healthy players from 0. With injury lengths 10, none and 6 down the slot, n = 0
        // gives the second player and n = 1 the third, since 6 is below 7.
        if (healthy++ == n)
            return player;
    }
    return std::nullopt;
}

}  // namespace franchise
