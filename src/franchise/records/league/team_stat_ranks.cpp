/*
 * Builds a table of the league teams' statistics with their ranks in the league and in their
 * divisions, and keeps it until it is freed or built again. A build reads the values into working
 * blocks, ranks each statistic through pointers into those blocks, and copies the result into the
 * shared state. Blocks are matched to teams by position in the league's list, so a ranking fits
 * only the list order it was built with.
 */
#include "franchise/records/league/team_stat_ranks.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/staff/league/team_ranks.h"

#include <optional>
#include <vector>

namespace franchise {
namespace {

static_assert(kRankedStatCount == kTeamStatCount, "one list of the ranked statistics");

/// The total yards allowed are not read: they are the passing and the rushing yards allowed together.
constexpr size_t kYardsAllowed = 13;
// Positions in the ranked list, which has to keep its order for these to hold.
constexpr size_t kPassingYardsAllowed = 14;
constexpr size_t kRushingYardsAllowed = 15;

/// The last build, one block a team of the league's list, in its order.
struct StatRanksState {
    std::optional<std::vector<TeamStatRanks>> ranking;
};
StatRanksState state;

/// A team's block as the ranking reads and writes it: the division's rank goes in the second slot.
using RankBlock = std::array<TeamRankEntry, kRankedStatCount>;

DbResult ReadValues(std::vector<RankBlock>& blocks)
{
    StatListing listing;
    DB_TRY(TeamStatQuerySeason({DbCol("TEAM"_cc, "TGID"_cc) <= kLastLeagueTeam, "TGID"_cc, DbDirection::Ascending},
                               listing));
    const std::span<const RankedStat, kRankedStatCount> stats = RankedStats();
    DbScan& rows = listing.Rows();
    while (rows.Next()) {
        const std::optional<int32_t> index = LeagueTeamIndexOf(rows.Int("TGID"_cc));
        // Skips teams that are not in the list; a negative index would turn into a huge size_t and
        // be skipped too.
        if (!index || static_cast<size_t>(*index) >= blocks.size())
            continue;
        RankBlock& block = blocks[static_cast<size_t>(*index)];
        const bool played = rows.Int("TSWI"_cc) + rows.Int("TSLO"_cc) + rows.Int("TSTI"_cc) > 0;
        for (size_t statistic = 0; statistic < kRankedStatCount; ++statistic) {
            TeamRankEntry& entry = block[statistic];
            if (statistic != kYardsAllowed)
                entry.value = rows.Int(stats[statistic].code);
            // Teams without a game start out as unranked in both slots, before any sorting.
            entry.leagueRank = played ? 0 : TeamStatRank::kUnranked;
            entry.conferenceRank = entry.leagueRank;
        }
        // For example, 3200 passing and 1500 rushing yards give 4700.
        block[kYardsAllowed].value = block[kPassingYardsAllowed].value + block[kRushingYardsAllowed].value;
    }
    return rows.Result();
}

void RankAll(std::vector<RankBlock>& blocks)
{
    const std::span<const TeamId> teams = LeagueTeams();
    for (size_t statistic = 0; statistic < kRankedStatCount; ++statistic) {
        // The direction is not an argument of the sort, so it must be set for this statistic
        // before the league and division sorts.
        TeamStatDirectionSet(statistic);
        // The sorts get pointers, so ranks land directly in the blocks; `blocks` must not be
        // resized meanwhile.
        std::vector<TeamRankEntry*> league;
        for (RankBlock& block : blocks)
            league.push_back(&block[statistic]);
        TeamRankSort(league, RankSlot::League);
        for (const int32_t division : LeagueDivisions()) {
            std::vector<TeamRankEntry*> members;
            for (size_t team = 0; team < blocks.size(); ++team) {
                if (LeagueTeamDiv(teams[team]) == division)
                    members.push_back(&blocks[team][statistic]);
            }
            TeamRankSort(members, RankSlot::Conference);
        }
    }
}

}  // namespace

std::span<const RankedStat, kRankedStatCount> RankedStats()
{
    // Copied once, on the first call, so the returned span stays valid for later callers.
    static const std::array<RankedStat, kRankedStatCount> stats = [] {
        std::array<RankedStat, kRankedStatCount> list{};
        const std::span<const TeamStat> table = TeamStatTable();
        for (size_t statistic = 0; statistic < kRankedStatCount; ++statistic)
            list[statistic] = {table[statistic].field, table[statistic].name, table[statistic].lowestFirst};
        return list;
    }();
    return stats;
}

DbResult TeamStatRanksBuild()
{
    // A team without a statistics row stands with nothing and unranked.
    std::vector<RankBlock> blocks(LeagueTeams().size());
    DB_TRY(ReadValues(blocks));
    RankAll(blocks);
    std::vector<TeamStatRanks> ranking(blocks.size());
    for (size_t team = 0; team < blocks.size(); ++team) {
        for (size_t statistic = 0; statistic < kRankedStatCount; ++statistic) {
            const TeamRankEntry& entry = blocks[team][statistic];
            ranking[team][statistic] = {.value = entry.value,
                                        .leagueRank = entry.leagueRank,
                                        .divisionRank = entry.conferenceRank,
                                        .leagueTie = entry.leagueTie != 0,
                                        .divisionTie = entry.conferenceTie != 0};
        }
    }
    // Replaced only once everything has succeeded: a failed read leaves the previous ranking in
    // place. Spans handed out earlier are invalid from here on.
    state.ranking = std::move(ranking);
    return DbResult::Ok;
}

void TeamStatRanksFree()
{
    state.ranking.reset();
}

std::span<const TeamStatRanks> TeamStatRanking()
{
    // Before the first build and after freeing, the caller gets an empty span.
    if (!state.ranking)
        return {};
    return *state.ranking;
}

}  // namespace franchise
