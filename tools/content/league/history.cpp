/*
 * Plays out past seasons on the given schedule and turns the results into table rows. History
 * makes a fresh SeasonPlayer for each year, which plays the regular games, ranks and seeds the
 * teams and then plays the knock-out rounds. Tallies, ranks and finishes gather in the Season it
 * returns. TeamCells and AddRows later read these without drawing again, so all tables agree.
 * Every draw comes from one Dice, which makes the order of games and calls part of the result.
 */
#include "content/league/history.h"

#include <algorithm>
#include <numeric>

namespace content::league {
namespace {

constexpr int kConferenceCount = kTeamCount / kConferenceSize;
constexpr int kDivisionWinners = kConferenceSize / kDivisionSize;
constexpr int kSeeds = 6;
constexpr int kByes = 2;

enum class GameStatus { AwayWin = 2, HomeWin = 3 };
// The values are written to TMPS as they stand, so they must not be renumbered.
enum class PlayOffStatus { Out = 0, WildCard = 2, Division = 3, FirstSeed = 4 };

std::vector<int> AllSlots()
{
    std::vector<int> slots(kTeamCount);
    std::iota(slots.begin(), slots.end(), 0);
    return slots;
}

class SeasonPlayer {
public:
    SeasonPlayer(const Setting& rules, std::span<const double> strengths, Dice& dice)
        : rules_(rules), strengths_(strengths), dice_(dice)
    {}

    // Ranks need all regular games and seeds need the ranks, hence two passes over the schedule.
    // Rounds before the regular season are skipped. The later games must stand in order of their
    // rounds, because each pairing depends on who is still alive. Results pile up in the members,
    // so one object serves for one season.
    Season Play(int year, std::span<const Game> schedule)
    {
        season_.year = year;
        for (const Game& game : schedule) {
            if (game.round == WeekType::Regular)
                PlayRegular(game);
        }
        Rank();
        Seed();
        for (const Game& game : schedule) {
            if (game.round > WeekType::Regular)
                PlayPostSeason(game);
        }
        return season_;
    }

private:
    struct Score {
        int home = 0;
        int away = 0;
    };

    // Draws a score, settles ties and records the game under the season's games. The edge is split
    // between the sides: an edge of 6 adds 3 to the home draw and takes 3 from the away draw.
    Score Decide(const Game& game, franchise::TeamId home, franchise::TeamId away, double homeEdge)
    {
        constexpr int kFieldGoal = 3;
        const auto points = [this](double edge) {
            const int drawn = Round(dice_.Bell(rules_["points"]) + edge / 2);
            // Draws below 3, negative ones included, become 0, so no side ends with 1 or 2 points.
            return drawn < kFieldGoal ? 0 : drawn;
        };
        // The braces fix the order of evaluation, home before away. Without that order the same
        // seed could give different scores under different compilers.
        Score score{points(homeEdge), points(-homeEdge)};
        // A coin toss gives one side a field goal, so 17-17 ends 20-17 or 17-20. Count and the
        // knock-out rounds rely on there being no ties.
        if (score.home == score.away)
            (dice_.Unit() < 0.5 ? score.home : score.away) += kFieldGoal;
        const GameStatus status = score.home > score.away ? GameStatus::HomeWin : GameStatus::AwayWin;
        season_.games.push_back(game.TimeCells() + Row{{"GSTA"_cc, static_cast<int>(status)},
                                                       {"GHTG"_cc, home},
                                                       {"GATG"_cc, away},
                                                       {"GHSC"_cc, score.home},
                                                       {"GASC"_cc, score.away}});
        return score;
    }

    // Turns strengths into an edge in points. With strengths 80 and 76, 0.5 points per rating and
    // a home advantage of 2, the edge is 4 * 0.5 + 2 = 4.
    Score Decide(const Game& game, int home, int away)
    {
        const double gap = (strengths_[home] - strengths_[away]) * rules_["points_per_rating"].Real();
        return Decide(game, TeamOf(home), TeamOf(away), gap + rules_["home_advantage"].Real());
    }

    // Books one game for one side, so it is called twice for each game with the scores swapped.
    // `venue` selects the home or the away tally.
    void Count(int slot, int opponent, Tally TeamSeason::*venue, int scored, int allowed)
    {
        TeamSeason& team = season_.teams[slot];
        team.all.Add(scored, allowed);
        (team.*venue).Add(scored, allowed);
        if (ConferenceOf(slot) == ConferenceOf(opponent))
            team.conference.Add(scored, allowed);
        if (DivisionOf(slot) == DivisionOf(opponent))
            team.division.Add(scored, allowed);
        // Wins count up from zero and losses down: a win after -2 gives 1, and a loss after 3
        // gives -1.
        team.streak = scored > allowed ? std::max(team.streak, 0) + 1 : std::min(team.streak, 0) - 1;
        team.longestWinStreak = std::max(team.longestWinStreak, team.streak);
        team.widestWin = std::max(team.widestWin, scored - allowed);
        team.widestLoss = std::max(team.widestLoss, allowed - scored);
    }

    void PlayRegular(const Game& game)
    {
        const Score score = Decide(game, game.home, game.away);
        Count(game.home, game.away, &TeamSeason::home, score.home, score.away);
        Count(game.away, game.home, &TeamSeason::away, score.away, score.home);
    }

    void Rank()
    {
        order_ = AllSlots();
        // Sorts best first by wins, then division wins, then point difference. Being stable, it
        // leaves full ties in slot order, so the result is the same on every run.
        std::ranges::stable_sort(order_, std::greater{}, [this](int slot) {
            const TeamSeason& team = season_.teams[slot];
            return std::tuple(team.all.wins, team.division.wins, team.all.pointsFor - team.all.pointsAgainst);
        });
        std::map<int, int> conferences;
        std::map<int, int> divisions;
        int rank = 0;
        // Walking from best to worst makes a running count in each group the rank, from 0. The
        // third team overall can thus be first in its conference, with ranks 2 and 0.
        for (const int slot : order_) {
            TeamSeason& team = season_.teams[slot];
            team.leagueRank = rank++;
            team.conferenceRank = conferences[ConferenceOf(slot)]++;
            team.divisionRank = divisions[DivisionOf(slot)]++;
        }
    }

    void Seed()
    {
        // Division winners move to the front and both groups keep their order, so a winner is
        // seeded above a better team that won no division. From here on order_ no longer follows
        // leagueRank.
        std::ranges::stable_partition(order_, [this](int slot) { return season_.teams[slot].divisionRank == 0; });
        for (const int slot : order_) {
            std::vector<int>& alive = alive_[ConferenceOf(slot)];
            // Seeds count from 1, and a team that finds its conference full keeps no seed, which
            // StatusOf reads as 0.
            if (alive.size() < kSeeds) {
                alive.push_back(slot);
                season_.teams[slot].seed = static_cast<int>(alive.size());
                season_.teams[slot].finish = Finish::PlayOffs;
            }
        }
    }

    /// In each game the best seed that has yet to play in the round is host to the worst.
    std::pair<int, int> NextPairing(const Game& game) const
    {
        // By now each conference must have exactly one team left; the first conference's is host.
        if (game.round == WeekType::Final)
            return {alive_.front().front(), alive_.back().front()};
        std::vector<int> waiting;
        // The game's number chooses the conference, so games with neighbouring numbers alternate
        // between them.
        for (const int slot : alive_[game.number % kConferenceCount]) {
            const TeamSeason& team = season_.teams[slot];
            // A team that has played in this round is passed over, and the top two seeds sit out
            // the wild-card round. Seeds 3..6 pair as 3-6 and then 4-5; if 1, 2, 4 and 6 remain,
            // the next round is 1-6 and 2-4. The schedule may not hold more games in a round than
            // there are pairs, or `waiting` runs empty.
            if (team.reached != game.round && (game.round != WeekType::WildCard || team.seed > kByes))
                waiting.push_back(slot);
        }
        return {waiting.front(), waiting.back()};
    }

    void PlayPostSeason(const Game& game)
    {
        // The all-star game is only recorded. Its sides have no slot, so it must leave before
        // anything indexes the season's teams.
        if (game.round == WeekType::AllStar) {
            Decide(game, franchise::kFirstAllStarTeam, franchise::kSecondAllStarTeam, 0);
            return;
        }
        const auto [home, away] = NextPairing(game);
        const Score score = Decide(game, home, away);
        season_.teams[home].playOffs.Add(score.home, score.away);
        season_.teams[away].playOffs.Add(score.away, score.home);
        // This marks both teams as having played, which keeps NextPairing from choosing them again
        // in the round. It also records how far each came, for the draft order.
        season_.teams[home].reached = season_.teams[away].reached = game.round;

        const auto [winner, loser] = score.home > score.away ? std::pair(home, away) : std::pair(away, home);
        // Erasing keeps the others in order, so the list stays sorted by seed.
        std::erase(alive_[ConferenceOf(loser)], loser);
        if (game.round == WeekType::Final) {
            season_.teams[winner].finish = Finish::Champion;
            season_.teams[loser].finish = Finish::RunnerUp;
        }
    }

    const Setting& rules_;
    std::span<const double> strengths_;
    Dice& dice_;
    Season season_;
    std::vector<int> order_;
    std::array<std::vector<int>, kConferenceCount> alive_;  ///< by seed
};

PlayOffStatus StatusOf(const TeamSeason& team)
{
    if (team.seed == 0)
        return PlayOffStatus::Out;
    if (team.seed == 1)
        return PlayOffStatus::FirstSeed;
    // Seed places the division winners first, so the seed alone tells them from the wild cards.
    return team.seed <= kDivisionWinners ? PlayOffStatus::Division : PlayOffStatus::WildCard;
}

Row TallyCells(const Tally& tally, const std::array<FourCc, 5>& fields)
{
    return {{fields[0], tally.wins},
            {fields[1], tally.losses},
            {fields[2], tally.Percentage()},
            {fields[3], tally.pointsFor},
            {fields[4], tally.pointsAgainst}};
}

/// From 1: how many teams are ahead of the slot's by that measure.
template <typename Measure>
int RankBy(const Season& season, int slot, Measure measure)
{
    // Only teams strictly ahead count, so equals share a rank: 400, 380, 380 and 350 points rank
    // 1, 2, 2 and 4.
    const auto ahead = [&](const TeamSeason& team) { return measure(team.all) > measure(season.teams[slot].all); };
    return 1 + static_cast<int>(std::ranges::count_if(season.teams, ahead));
}

}  // namespace

void Tally::Add(int scored, int allowed)
{
    *this += {scored > allowed, scored < allowed, scored, allowed};
}

Tally& Tally::operator+=(const Tally& more)
{
    wins += more.wins;
    losses += more.losses;
    pointsFor += more.pointsFor;
    pointsAgainst += more.pointsAgainst;
    return *this;
}

int Tally::Percentage() const
{
    constexpr int kAllWon = 1000;
    // In thousandths, rounded down: 11 wins and 5 losses give 11000 / 16 = 687. The test for no
    // wins also avoids dividing by zero when no game was played.
    return wins == 0 ? 0 : wins * kAllWon / (wins + losses);
}

History::History(const Setting& figures, std::span<const Game> schedule, std::span<const int> strengths, Dice& dice)
{
    const Setting& rules = figures["history"];
    if (rules["seasons"].Int() < 2)
        rules["seasons"].Fail("must be at least 2");
    // A copy in doubles, so that small drifts add up without rounding and the caller's strengths
    // stay as they are.
    std::vector<double> then(strengths.begin(), strengths.end());
    // Runs backwards from year 0, the latest season: three seasons are 0, -1 and -2. Each older
    // season starts from the strengths of the one after it plus a drift, so teams differ more from
    // today the further back they lie. seasons_[0] is therefore always the latest.
    for (int year = 0; year > -rules["seasons"].Int(); --year) {
        seasons_.push_back(SeasonPlayer(rules, then, dice).Play(year, schedule));
        for (double& strength : then)
            strength += dice.Bell(rules["drift"].Real());
    }
}

// Gives the latest season's figures for one team. The three ranks from Rank count from 0, while
// those from RankBy count from 1. Points allowed are negated there so that the fewest rank first.
Row History::TeamCells(int slot) const
{
    const TeamSeason& last = seasons_[0].teams[slot];
    const Row row = {
        {"tshw"_cc, last.home.wins},
        {"tshl"_cc, last.home.losses},
        {"tsaw"_cc, last.away.wins},
        {"tsal"_cc, last.away.losses},
        {"TNCW"_cc, last.all.wins - last.conference.wins},
        {"TNCL"_cc, last.all.losses - last.conference.losses},
        {"TSCS"_cc, last.streak},
        {"TSLW"_cc, last.longestWinStreak},
        {"tsbw"_cc, last.widestWin},
        {"tsbl"_cc, last.widestLoss},
        {"TSDS"_cc, last.divisionRank},
        {"tscs"_cc, last.conferenceRank},
        {"tsns"_cc, last.leagueRank},
        {"TMPS"_cc, static_cast<int>(StatusOf(last))},
        {"TOFR"_cc, RankBy(seasons_[0], slot, [](const Tally& tally) { return tally.pointsFor; })},
        {"TDER"_cc, RankBy(seasons_[0], slot, [](const Tally& tally) { return -tally.pointsAgainst; })},
        // The league opens in the off-season, after the close of the last season copied its record into the fields of
        // the season before, as the game's own season close does.
        {"TPSW"_cc, last.all.wins},
        {"TPSL"_cc, last.all.losses},
        {"TPDS"_cc, last.divisionRank},
        {"TPCS"_cc, last.conferenceRank},
        {"TPNS"_cc, last.leagueRank},
    };
    return row + TallyCells(last.all, {"TSWI"_cc, "TSLO"_cc, "TWPC"_cc, "TSPF"_cc, "TSPA"_cc}) +
           TallyCells(last.conference, {"tscw"_cc, "tscl"_cc, "TCWP"_cc, "TCPF"_cc, "TCPA"_cc}) +
           TallyCells(last.division, {"tsdw"_cc, "tsdl"_cc, "TDWP"_cc, "TDPF"_cc, "TDPA"_cc});
}

void History::AddRows(int draftRounds, Tables& tables) const
{
    // Stored newest first, the seasons are written oldest first.
    for (auto season = seasons_.rbegin(); season != seasons_.rend(); ++season) {
        for (int slot = 0; slot < kTeamCount; ++slot) {
            const TeamSeason& team = season->teams[slot];
            tables["OTRS"_cc].push_back({{"TGID"_cc, TeamOf(slot)},
                                         {"SEYR"_cc, season->year},
                                         {"TSRW"_cc, team.all.wins + team.playOffs.wins},
                                         {"TSRO"_cc, team.all.losses + team.playOffs.losses},
                                         {"TSRL"_cc, static_cast<int>(team.finish)}});
        }
    }
    const Season& last = seasons_.front();
    // This replaces whatever the table held, where the other tables are appended to.
    tables["SCHD"_cc] = last.games;

    // The sooner a team's season ended, and the worse its record, the earlier it picks.
    std::vector<int> order = AllSlots();
    // Tuples sort upwards: an earlier last round comes first, the champion after the other
    // finalist, and then the worst league rank, as -31 sorts before -30. League ranks are unique,
    // so an unstable sort still gives one order.
    std::ranges::sort(order, {}, [&last](int slot) {
        const TeamSeason& team = last.teams[slot];
        return std::tuple(team.reached, team.finish == Finish::Champion, -team.leagueRank);
    });
    for (int pick = 0; pick < draftRounds * kTeamCount; ++pick) {
        // Every round repeats the same order: with 32 teams, pick 33 goes to order[1], as pick 1
        // did.
        const franchise::TeamId team = TeamOf(order[pick % kTeamCount]);
        tables["DRPK"_cc].push_back({{"DPNM"_cc, pick}, {"DPID"_cc, team}, {"DPOD"_cc, team}});
    }
}

}  // namespace content::league
