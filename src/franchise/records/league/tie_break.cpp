/*
 * Breaks ties in the standings by running a chain of steps until a single team stands first. The
 * caller fills SeasonResults with SeasonResultsRead and hands it with the tied entries to
 * TieBreakResolve, which walks a table of steps chosen by the kind of tie. A step reorders the
 * span in place and returns how many teams are still level, and the next step sees only that front
 * part. The steps defined here group each team's games by opponent and leave the ordering to
 * PutBestFirst.
 */
#include "franchise/records/league/tie_break.h"

#include "franchise/records/exchange_sort.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kPointsForWin = 2;
constexpr int32_t kPointsForTie = 1;
constexpr int32_t kPerfectPercentage = 1000;

/// A team's games against one opponent, or several.
struct Series {
    Series& operator+=(const Series& other)
    {
        games += other.games;
        wins += other.wins;
        ties += other.ties;
        netPoints += other.netPoints;
        return *this;
    }

    // A win counts two points and a tie one, on a scale of 1000: three wins and a tie in five
    // games give 7 * 500 / 5 = 700. Without games the result is 1000.
    [[nodiscard]] int32_t Percentage() const
    {
        const int32_t points = wins * kPointsForWin + ties * kPointsForTie;
        return games == 0 ? kPerfectPercentage : points * (kPerfectPercentage / kPointsForWin) / games;
    }

    int32_t games = 0;
    int32_t wins = 0;
    int32_t ties = 0;
    int32_t netPoints = 0;
};

using SeriesByOpponent = std::map<TeamId, Series>;

// Margins are seen from the team's side. Opponents that it has not met get no entry, which
// TieBreakCommonGames relies on.
SeriesByOpponent SeriesOf(TeamId team, const SeasonResults& results)
{
    SeriesByOpponent series;
    for (const FinalGame& game : results.games) {
        const bool tied = game.status == GameStatus::Tied;
        const int32_t homeMargin = game.homeScore - game.awayScore;
        if (game.home == team)
            series[game.away] += {1, game.status == GameStatus::HomeWon, tied, homeMargin};
        else if (game.away == team)
            series[game.home] += {1, game.status == GameStatus::AwayWon, tied, -homeMargin};
    }
    return series;
}

// Measures each team once before sorting, as a measure may walk the whole season. The span must
// not be empty, since its front supplies the best value. Values of 700, 500 and 700 are sorted to
// 700, 700, 500 and return 2.
template <class Measure>
size_t PutBestFirst(std::span<StandingsEntry> tied, Measure measure)
{
    std::map<TeamId, int32_t> values;
    for (const StandingsEntry& entry : tied)
        values[entry.team] = measure(entry.team);
    ExchangeSort(tied, [&](const auto& a, const auto& b) { return values[a.team] > values[b.team]; });
    const int32_t best = values[tied.front().team];
    return std::ranges::count_if(tied, [&](const auto& entry) { return values[entry.team] == best; });
}

struct HeadToHead {
    Series total;
    bool metAll = true;

    [[nodiscard]] bool Swept() const { return metAll && total.wins == total.games; }
    [[nodiscard]] bool WasSwept() const { return metAll && total.wins + total.ties == 0; }
};

HeadToHead AgainstTheOthers(TeamId team, std::span<const StandingsEntry> tied, const SeasonResults& results)
{
    HeadToHead record;
    SeriesByOpponent series = SeriesOf(team, results);
    for (const StandingsEntry& other : tied) {
        if (other.team == team)
            continue;
        record.total += series[other.team];
        // Indexing adds an empty series for a rival never met, and its zero games clear metAll.
        record.metAll = record.metAll && series[other.team].games > 0;
    }
    return record;
}

using Tied = std::span<StandingsEntry>;
using Step = size_t (*)(Tied, const SeasonResults&);

template <auto Function, auto Mode>
size_t ByGames(Tied tied, const SeasonResults& results)
{
    return Function(tied, Mode, results);
}

template <auto Function, GameScope Scope>
size_t ByTotals(Tied tied, const SeasonResults&)
{
    return Function(tied, Scope);
}

size_t ByCoinToss(Tied tied, const SeasonResults&)
{
    return TieBreakCoinToss(tied);
}

// An earlier step outweighs all later ones. TieBreakResolve does not check for the end of the
// table, so the last step has to leave a single team.
constexpr Step kDivisionSteps[] = {
    ByGames<TieBreakHeadToHead, TieKind::SameDivision>,
    ByTotals<TieBreakBestRecord, GameScope::Division>,
    ByGames<TieBreakCommonGames, CommonGamesBy::Record>,
    ByTotals<TieBreakBestRecord, GameScope::Conference>,
    ByGames<TieBreakStrength, StrengthOf::Victory>,
    ByGames<TieBreakStrength, StrengthOf::Schedule>,
    ByTotals<TieBreakBestCombinedRank, GameScope::Conference>,
    ByTotals<TieBreakBestCombinedRank, GameScope::All>,
    ByGames<TieBreakCommonGames, CommonGamesBy::NetPoints>,
    ByTotals<TieBreakBestNetPoints, GameScope::All>,
    ByCoinToss,
};

constexpr Step kOtherSteps[] = {
    ByGames<TieBreakHeadToHead, TieKind::Other>,         ByTotals<TieBreakBestRecord, GameScope::Conference>,
    ByGames<TieBreakCommonGames, CommonGamesBy::Record>, ByGames<TieBreakStrength, StrengthOf::Victory>,
    ByGames<TieBreakStrength, StrengthOf::Schedule>,     ByTotals<TieBreakBestCombinedRank, GameScope::Conference>,
    ByTotals<TieBreakBestCombinedRank, GameScope::All>,  ByTotals<TieBreakBestNetPoints, GameScope::Conference>,
    ByTotals<TieBreakBestNetPoints, GameScope::All>,     ByCoinToss,
};

}  // namespace

DbResult SeasonResultsRead(SeasonResults& results)
{
    results = {};
    FinalGame game{};
    // The range depends on the numeric order of GameStatus: HomeWon has to lie between AwayWon and
    // Tied for home wins to be read.
    DbScan games("select GHTG into ?, GATG into ?, GSTA into ?, GHSC into ?, GASC into ? from SCHD "
                 "where GSTA >= ? and GSTA <= ?"_q,
                 &game.home, &game.away, &game.status, &game.homeScore, &game.awayScore, GameStatus::AwayWon,
                 GameStatus::Tied);
    while (games.Next())
        results.games.push_back(game);
    DB_TRY(games.Result());

    DbScan teams("select * from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    while (teams.Next())
        results.percentages.emplace(teams.Int("TGID"_cc), teams.Int("TWPC"_cc));
    return teams.Result();
}

void TieBreakResolve(std::span<StandingsEntry> tied, TieKind kind, const SeasonResults& results)
{
    const auto steps = kind == TieKind::SameDivision ? std::span<const Step>(kDivisionSteps) : kOtherSteps;
    // Teams cut off by a step keep their place behind the rest. Four tied teams cut to three go on
    // with the next step; cut to two, they return to the first step, and from then on the pair can
    // only advance.
    for (size_t step = 0; tied.size() > 1;) {
        const size_t left = steps[step](tied, results);
        // Two who remain of a larger tie start over.
        step = left == 2 && tied.size() > 2 ? 0 : step + 1;
        tied = tied.first(left);
    }
}

size_t TieBreakHeadToHead(std::span<StandingsEntry> tied, TieKind kind, const SeasonResults& results)
{
    std::map<TeamId, HeadToHead> records;
    for (const StandingsEntry& entry : tied)
        records[entry.team] = AgainstTheOthers(entry.team, tied, results);
    const size_t best = PutBestFirst(tied, [&](TeamId team) { return records[team].total.Percentage(); });
    if (kind == TieKind::SameDivision)
        return best;

    // At most one team can have beaten all the others, so the first one found is the only one.
    const auto sweeper = std::ranges::find_if(tied, [&](const auto& entry) { return records[entry.team].Swept(); });
    if (sweeper != tied.end()) {
        std::iter_swap(tied.begin(), sweeper);
        return 1;
    }
    // Teams that lost to all the others move to the back: if A and B split their games and both
    // beat C, C drops out and 2 is returned.
    const auto swept =
        std::ranges::stable_partition(tied, [&](const auto& entry) { return !records[entry.team].WasSwept(); });
    return tied.size() - swept.size();
}

size_t TieBreakCommonGames(std::span<StandingsEntry> tied, CommonGamesBy measure, const SeasonResults& results)
{
    std::map<TeamId, SeriesByOpponent> series;
    for (const StandingsEntry& entry : tied)
        series[entry.team] = SeriesOf(entry.team, results);
    // A tied team is not a common opponent, as its own series has no entry for itself. With no
    // common opponent at all the teams measure the same, 1000 or 0, and the step separates nobody.
    const auto isCommon = [&](TeamId opponent) {
        return std::ranges::all_of(series, [&](const auto& team) { return team.second.contains(opponent); });
    };
    return PutBestFirst(tied, [&](TeamId team) {
        Series common;
        for (const auto& [opponent, games] : series[team]) {
            if (isCommon(opponent))
                common += games;
        }
        return measure == CommonGamesBy::Record ? common.Percentage() : common.netPoints;
    });
}

size_t TieBreakStrength(std::span<StandingsEntry> tied, StrengthOf measure, const SeasonResults& results)
{
    return PutBestFirst(tied, [&](TeamId team) {
        int32_t strength = 0;
        // The sum counts each meeting: an opponent at 600 beaten twice adds 1200. Tied games add
        // nothing by Victory, and opponents without a known percentage add nothing by either
        // measure.
        for (const auto& [opponent, series] : SeriesOf(team, results)) {
            if (const auto known = results.percentages.find(opponent); known != results.percentages.end())
                strength += known->second * (measure == StrengthOf::Victory ? series.wins : series.games);
        }
        return strength;
    });
}

}  // namespace franchise
