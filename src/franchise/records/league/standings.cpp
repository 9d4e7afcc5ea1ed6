/*
 * Ranks the league's teams within divisions, conferences and the whole league, writing each rank
 * to TEAM. One routine does all three: it reads the teams sorted by group and winning percentage,
 * cuts the list into runs of equal percentage and passes each run to a tie-break function. A wider
 * ranking reads the ranks that the narrower one stored, so divisions must come before conferences
 * and conferences before the league.
 */
#include "franchise/records/league/standings.h"

#include "franchise/records/league/record_fields.h"
#include "franchise/records/league/tie_break.h"

#include <algorithm>

namespace franchise {
namespace {

struct Standing {
    StandingsEntry entry;
    int32_t pool = 0;  ///< the division or conference within which it is being ranked
    int32_t percentage = 0;
    int32_t subgroup = 0;  ///< the division or conference within which it was ranked before
    // Rank 0 in the narrower ranking. The division ranking has no narrower one, so there this is
    // true for every team and plays no part.
    bool leadsSubgroup = false;
};

/// The fields of TEAM that one ranking goes by.
struct Ranking {
    FourCc pool;
    FourCc rank;
    FourCc subgroup = FourCc::None;
    FourCc subgroupRank = FourCc::None;
};

constexpr Ranking kInDivisions{"DGID"_cc, "TSDS"_cc};
constexpr Ranking kInConferences{"CGID"_cc, "tscs"_cc, "DGID"_cc, "TSDS"_cc};
constexpr Ranking kInLeague{FourCc::None, "tsns"_cc, "CGID"_cc, "tscs"_cc};

StandingsEntry EntryAt(DbScan& teams)
{
    StandingsEntry entry{teams.Int("TGID"_cc), teams.Int("CGID"_cc), teams.Int("DGID"_cc)};
    std::ranges::transform(kRecordFields, entry.results.begin(), [&](const RecordFields& fields) {
        return ResultBlock{teams.Int(fields.wins), teams.Int(fields.losses), teams.Int(fields.ties),
                           teams.Int(fields.pointsFor), teams.Int(fields.pointsAgainst)};
    });
    return entry;
}

DbResult ReadStandings(const Ranking& ranking, std::vector<Standing>& standings)
{
    // The order matters later: equal percentages within a pool must be adjacent for Rank, and the
    // better subgroup rank must come first for Contenders.
    DbScan teams("select * from TEAM where TGID <= ? order by ? asc, TWPC desc, ? asc"_q, kLastLeagueTeam, ranking.pool,
                 ranking.subgroupRank);
    const auto valueOf = [&](FourCc field) { return field == FourCc::None ? 0 : teams.Int(field); };
    while (teams.Next()) {
        standings.push_back({EntryAt(teams), valueOf(ranking.pool), teams.Int("TWPC"_cc), valueOf(ranking.subgroup),
                             valueOf(ranking.subgroupRank) == 0});
    }
    return teams.Result();
}

std::vector<TeamId> OrderDivisionTie(std::span<const Standing> level, const SeasonResults& results)
{
    std::vector<StandingsEntry> tied;
    std::ranges::transform(level, std::back_inserter(tied), &Standing::entry);
    std::vector<TeamId> order;
    // Each pass settles one place: the tie-break brings the winner to the front of the remaining
    // span, and the next pass starts anew without it.
    for (size_t place = 0; place < tied.size(); ++place) {
        TieBreakResolve(std::span(tied).subspan(place), TieKind::SameDivision, results);
        order.push_back(tied[place].team);
    }
    return order;
}

/// Leaders go first, and of each subgroup only the best team left competes.
std::vector<StandingsEntry> Contenders(std::span<const Standing> unranked)
{
    std::vector<StandingsEntry> contenders;
    std::vector<int32_t> subgroups;
    bool hasLeader = false;
    // With two division leaders and a runner-up level, only the leaders compete at first; the
    // runner-up enters once both are placed. Without leaders, the first team of each subgroup
    // competes, which is its best because of the sort. The first team always passes, so the result
    // is empty only for empty input.
    for (const Standing& standing : unranked) {
        if (!standing.leadsSubgroup && (hasLeader || std::ranges::count(subgroups, standing.subgroup) > 0))
            continue;
        contenders.push_back(standing.entry);
        subgroups.push_back(standing.subgroup);
        hasLeader = hasLeader || standing.leadsSubgroup;
    }
    return contenders;
}

std::vector<TeamId> OrderWiderTie(std::span<const Standing> level, const SeasonResults& results)
{
    std::vector<Standing> unranked(level.begin(), level.end());
    std::vector<TeamId> order;
    while (!unranked.empty()) {
        std::vector<StandingsEntry> contenders = Contenders(unranked);
        TieBreakResolve(contenders, TieKind::Other, results);
        order.push_back(contenders.front().team);
        std::erase_if(unranked, [&](const Standing& standing) { return standing.entry.team == order.back(); });
    }
    return order;
}

DbResult Rank(const Ranking& ranking, std::vector<TeamId> (*orderTie)(std::span<const Standing>, const SeasonResults&))
{
    std::vector<Standing> standings;
    SeasonResults results;
    DB_TRY(ReadStandings(ranking, standings));
    DB_TRY(SeasonResultsRead(results));

    // Ranks run on from one percentage to the next within a pool: two teams tied at the top get 0
    // and 1, and the next level starts at 2.
    std::map<int32_t, int32_t> nextRank;
    for (auto first = standings.begin(); first != standings.end();) {
        // The first team matches itself, so the run holds at least one team and the loop advances.
        const auto end = std::find_if(first, standings.end(), [&](const Standing& other) {
            return other.pool != first->pool || other.percentage != first->percentage;
        });
        for (const TeamId team : orderTie({first, end}, results))
            DB_TRY(DbExec("update TEAM set ? = ? where TGID = ?"_q, ranking.rank, nextRank[first->pool]++, team));
        first = end;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult StandingsRankDivisions()
{
    return Rank(kInDivisions, OrderDivisionTie);
}

DbResult StandingsRankConferences()
{
    return Rank(kInConferences, OrderWiderTie);
}

DbResult StandingsRankLeague()
{
    return Rank(kInLeague, OrderWiderTie);
}

DbResult StandingsUpdate()
{
    DB_TRY(StandingsRankDivisions());
    DB_TRY(StandingsRankConferences());
    return StandingsRankLeague();
}

}  // namespace franchise
