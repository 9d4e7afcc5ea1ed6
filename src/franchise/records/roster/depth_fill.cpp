/*
 * Fills the open places of a depth chart from the team's roster. The roster is read best first and
 * ranked into a candidate list for each slot; then starters are chosen spot by spot, and after
 * them the backups. That order matters, because a player who already starts is passed over as a
 * backup in the ordinary slots. Filling keeps the entries that are there, rebuilding deletes them
 * first, and both share the same path, which works in memory and writes only at the end.
 */
#include "franchise/records/roster/depth_fill.h"

#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/slot_rating.h"
#include "franchise/records/roster/valued_overall.h"

#include <algorithm>
#include <numeric>

namespace franchise {
namespace {

// A player as seen from one slot: the rating is computed for that slot, and a lower preference
// ranks ahead.
struct Candidate {
    PlayerId player;
    Position position;
    int32_t rating;
    int32_t preference;
};

using SlotCandidates = std::array<std::vector<Candidate>, kDepthSlotCount>;

/// Best first.
DbResult ReadRoster(TeamId team, FourCc playerTable, DepthOrder order, std::vector<RatedPlayer>& roster)
{
    // Stays false for the other orders, which then use the overall as it was read.
    bool favoursPromise = false;
    if (order == DepthOrder::TeamView)
        DB_TRY(DbExec("select OPLP into ? from MOPT"_q, &favoursPromise));

    DbValueList row = RatedPlayerFields();
    DbScan players("select * from ? where TGID = ? order by POVR desc"_q, playerTable, team);
    while (players.Next()) {
        DB_TRY(players.Read(row));
        RatedPlayer& player = roster.emplace_back(RatedPlayerOf(row));
        if (favoursPromise)
            DB_TRY(TeamValuedOverallFor(team, TeamOutlook::OwnStrength, player.position, players.Int("PYRP"_cc),
                                        player.overall));
    }
    // The query sorted by POVR, but the overall may have been replaced since. Sorting comes before
    // the cut to kMaxRosterSize, so the lowest are the ones dropped.
    std::ranges::stable_sort(roster, std::greater(), &RatedPlayer::overall);
    roster.resize(std::min<size_t>(roster.size(), kMaxRosterSize));
    return players.Result();
}

SlotCandidates RankCandidates(std::span<const RatedPlayer> roster)
{
    SlotCandidates candidates;
    for (const RatedPlayer& player : roster) {
        // One player can become a candidate for several slots, once for each basis that names his
        // position.
        for (const SlotBasis& basis : DepthSlotBasis()) {
            if (basis.position == player.position && IndexOf(basis.slot) < candidates.size())
                candidates[IndexOf(basis.slot)].push_back(
                    {player.id, player.position, player.Computed(basis.slot), basis.preference});
        }
    }
    for (std::vector<Candidate>& slot : candidates)
        std::ranges::stable_sort(slot, {}, [](const Candidate& c) { return std::pair(c.preference, -c.rating); });
    return candidates;
}

bool IsListed(const DepthChart& chart, Position slot, PlayerId player)
{
    return std::ranges::count(chart[IndexOf(slot)], player) > 0;
}

int32_t OpenStarts(const DepthChart& chart, Position slot)
{
    // Two starters with one listed leave 1 open. The result is negative when backups are listed
    // too, and 0 for special slots, which keeps them out of the starter pass.
    return IsPlayerPosition(slot) ? DepthSlotStarters(slot) - static_cast<int32_t>(chart[IndexOf(slot)].size()) : 0;
}

/// Each open starting place of another position saves one of that position's players from being taken.
std::optional<PlayerId> ChooseStarter(const DepthChart& chart, Position slot, std::span<const Candidate> candidates)
{
    std::map<Position, int32_t> saved;
    for (const Candidate& candidate : candidates) {
        // Players who already start do not use up a saved place, as they are skipped before the
        // count.
        if (IsListed(chart, slot, candidate.player) || DepthChartStarts(chart, candidate.player))
            continue;
        // If another position has one open start, its first free candidate is passed over and the
        // second may be taken; with none open, the first may. Someone of the slot's own position
        // is taken at once.
        if (candidate.position == slot || saved[candidate.position]++ >= OpenStarts(chart, candidate.position))
            return candidate.player;
    }
    return std::nullopt;
}

int32_t EntryCount(const DepthChart& chart)
{
    return std::transform_reduce(chart.begin(), chart.end(), 0, std::plus(),
                                 [](const auto& slot) { return static_cast<int32_t>(slot.size()); });
}

void FillDepth(DepthChart& chart, Position slot, std::span<const Candidate> candidates)
{
    std::vector<PlayerId>& listed = chart[IndexOf(slot)];
    for (const Candidate& candidate : candidates) {
        // Tested again for each candidate, because every entry added counts against both the slot
        // and the whole chart. Once the chart holds 91, later slots get nobody.
        if (std::ssize(listed) >= DepthMaxPerSlot(slot) || EntryCount(chart) >= kMaxDepthEntries)
            return;
        // Special slots may reuse a starter, and starting in a slot after SS does not make a
        // player busy.
        const bool busy = IsPlayerPosition(slot) && DepthChartStarts(chart, candidate.player, Position::SS);
        if (!busy && !IsListed(chart, slot, candidate.player))
            listed.push_back(candidate.player);
    }
}

/// `stored` is what the table holds for the team, as it was just read.
DbResult FillAndWrite(TeamId team, DepthTables tables, DepthOrder order, const DepthChart& stored)
{
    DepthChart chart = stored;
    std::vector<RatedPlayer> roster;
    DB_TRY(ReadRoster(team, tables.players, order, roster));
    const SlotCandidates candidates = RankCandidates(roster);

    for (size_t spot = 0; spot < kStarterSpotCount; ++spot) {
        const Position slot = DepthStarterSpotSlot(spot);
        // Counted afresh for each spot, since earlier spots may have filled this slot. A spot
        // without a suitable candidate stays open.
        if (OpenStarts(chart, slot) <= 0)
            continue;
        if (const auto starter = ChooseStarter(chart, slot, candidates[IndexOf(slot)]))
            chart[IndexOf(slot)].push_back(*starter);
    }
    for (size_t i = 0; i < chart.size(); ++i)
        FillDepth(chart, static_cast<Position>(i), candidates[i]);
    return DepthChartWriteOver(tables.depth, team, stored, chart);
}

}  // namespace

DbResult DepthChartAutoFill(TeamId team, DepthTables tables, DepthOrder order)
{
    DepthChart chart;
    DB_TRY(DepthChartRead(tables.depth, team, chart));
    // A full chart is left alone without reading the roster.
    return EntryCount(chart) >= kMaxDepthEntries ? DbResult::Ok : FillAndWrite(team, tables, order, chart);
}

DbResult DepthChartRebuild(TeamId team, DepthTables tables, DepthOrder order)
{
    DB_TRY(DbExec("delete from ? where TGID = ?"_q, tables.depth, team));
    // The empty chart stands for the table just cleared, so the write compares against nothing and
    // inserts each slot that received players.
    return FillAndWrite(team, tables, order, {});
}

}  // namespace franchise
