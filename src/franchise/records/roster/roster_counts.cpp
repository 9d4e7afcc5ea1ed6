/*
 * Counts a team's players by position and compares the counts with what each position needs, which
 * gives masks of the positions that are short. RosterIsLegal rests on RosterShortages, which takes
 * one count from RosterCountByPosition and tests it against both the roster need and the active
 * need. The comparison itself is in ShortOf, to which its callers hand the demand as a function.
 */
#include "franchise/records/roster/roster_counts.h"

#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/roster/depth_tables.h"

#include <algorithm>

namespace franchise {
namespace {

bool IsUnavailable(PlayerId player, int32_t yearsLeft)
{
    if (yearsLeft == 0)
        return true;
    // INJY and PLIA are queried only where they exist; without them nobody counts as hurt or
    // inactive.
    if (DbTableExists("INJY"_cc) && InjIsInjured(player) && !InjMayPlayHurt(player))
        return true;
    return DbTableExists("PLIA"_cc) && DbExists("select * from PLIA where PGID = ?"_q, player);
}

// The share is rounded down: 50 percent of a demand of 5 is 2, so two players are enough and one
// is short. The product is taken in 64 bits to keep it from overflowing.
template <class Demand>
PositionMask ShortOf(PosScheme scheme, int32_t percent, const PositionCounts& counts, Demand demand)
{
    PositionMask mask;
    for (int32_t i = 0; i < PosSchemeSize(scheme); ++i)
        mask[i] = counts[i] < int64_t{percent} * demand(PosRef{scheme, i}) / 100;
    return mask;
}

// The lowest set bit is the first position: a mask of 3 and 7 gives 3. An empty mask is caught
// beforehand, as counting its zeros would give the width of the type.
std::optional<int32_t> FirstOf(PositionMask mask)
{
    return mask.none() ? std::nullopt : std::optional(std::countr_zero(mask.to_ulong()));
}

}  // namespace

DbResult RosterCountByPosition(TeamId team, PosScheme scheme, RosterCounts& counts, RosterMeasure measure)
{
    counts = {};
    PlayerId player{};
    Position position{};
    int32_t yearsLeft = 0;
    DbScan players("select PGID into ?, PPOS into ?, PCYL into ? from PLAY where TGID = ?"_q, &player, &position,
                   &yearsLeft, team);
    while (players.Next()) {
        // A player whose position has no place in the scheme is left out of the total too.
        const int32_t index = PosConvert(position, scheme);
        if (index < 0 || index >= PosSchemeSize(scheme))
            continue;
        ++counts.players[index];
        ++counts.total;
        if (measure == RosterMeasure::Available && IsUnavailable(player, yearsLeft)) {
            ++counts.unavailable[index];
            counts.unavailablePlayers.push_back(player);
        }
    }
    return players.Result();
}

DbResult RosterPositionFull(TeamId team, PosScheme scheme, int32_t position, int32_t extra, RosterMeasure measure,
                            bool& full)
{
    full = false;
    if (position < 0 || position >= PosSchemeSize(scheme))
        return DbResult::BadArgument;
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(team, scheme, counts, measure));
    const int32_t need =
        measure == RosterMeasure::All ? PosRosterNeed({scheme, position}) : PosActiveNeed({scheme, position});
    // With RosterMeasure::All nothing was counted as unavailable, so one formula serves both
    // measures. Six players, one of them unavailable, with an `extra` of -1 make 4.
    full = counts.players[position] - counts.unavailable[position] + extra >= need;
    return DbResult::Ok;
}

DbResult RosterShortages(TeamId team, PosScheme scheme, std::span<const int32_t> extra, RosterShortage& shortage)
{
    shortage = {};
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(team, scheme, counts));
    // The extra players are added to the counts alone, and so they pass as available.
    for (size_t i = 0; i < std::min(extra.size(), counts.players.size()); ++i)
        counts.players[i] += extra[i];
    shortage.players = RosterShortageMaskBy(scheme, 100, counts.players, nullptr);
    shortage.available = RosterShortageMaskBy(scheme, 100, counts.players, &counts.unavailable);
    shortage.firstOfPlayers = FirstOf(shortage.players);
    shortage.firstOfAvailable = FirstOf(shortage.available);
    return DbResult::Ok;
}

bool RosterIsLegal(TeamId team, std::span<const int32_t> extra, RosterShortage* shortage)
{
    RosterShortage found;
    // A team outside the league is not counted at all. In that case, as after a failed read, the
    // masks handed back are empty although the result is false, so empty masks alone do not prove
    // a legal roster.
    const bool counted = IsLeagueTeamId(team) && RosterShortages(team, PosScheme::Roster, extra, found) == DbResult::Ok;
    if (shortage)
        *shortage = found;
    return counted && found.players.none() && found.available.none();
}

int32_t PositionStarterDemand(PosScheme scheme, int32_t position)
{
    int32_t demand = 0;
    // Several depth slots may convert to one position, whose demand is then their sum.
    for (size_t i = 0; i < kPlayerPositionCount; ++i) {
        if (const auto slot = static_cast<Position>(i); PosConvert(slot, scheme) == position)
            demand += DepthSlotStarters(slot);
    }
    return demand;
}

PositionMask RosterShortageMask(PosScheme scheme, int32_t percent, const PositionCounts& counts, PositionMask satisfied)
{
    const auto starters = [](PosRef position) { return PositionStarterDemand(position.scheme, position.index); };
    return ShortOf(scheme, percent, counts, starters) & ~satisfied;
}

PositionMask RosterShortageMaskBy(PosScheme scheme, int32_t percent, const PositionCounts& counts,
                                  const PositionCounts* unavailable, PositionMask satisfied)
{
    if (!unavailable)
        return ShortOf(scheme, percent, counts, PosRosterNeed) & ~satisfied;
    PositionCounts available{};
    std::ranges::transform(counts, *unavailable, available.begin(), std::minus());
    return ShortOf(scheme, percent, available, PosActiveNeed) & ~satisfied;
}

}  // namespace franchise
