#include "franchise/personnel/league/week_search.h"

#include "franchise/season/fran_random.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kStallLimit = 200;
constexpr int32_t kTargetedPercent = 20;
constexpr int32_t kFullPercent = 100;
constexpr int32_t kLeastRipOut = 2;
constexpr int32_t kRipOutEnd = 81;
constexpr int32_t kRipOutAttempts = 1000;
/// A schedule that can be solved is solved in far fewer steps, for every game; past them the search gives up.
constexpr int32_t kStepsPerGame = 20000;

constexpr int32_t kMostGamesAtHome = 2;
constexpr int32_t kBalancePasses = 3;
constexpr int32_t kBalanceTriesPerGame = 8;
constexpr int32_t kFlipAwayPercent = 95;

/// The numbers below `count` in random order, each draw from the franchise's stream.
std::vector<int32_t> RandomOrder(int32_t count)
{
    std::vector<int32_t> order(static_cast<size_t>(count), -1);
    for (int32_t value = 0; value < count; ++value) {
        auto place = static_cast<size_t>(FranRandom(0, count));
        while (order[place] != -1)
            place = (place + 1) % order.size();
        order[place] = value;
    }
    return order;
}

class Search {
public:
    explicit Search(WeekSolver& solver) : solver_(solver), placedWeek_(solver.Games().size(), kNoWeek) {}

    /// Runs until every game is placed or the steps run out.
    bool Run(int32_t steps)
    {
        const auto order = solver_.Order();
        while (cursor_ < order.size()) {
            if (steps-- <= 0)
                return false;
            if (!Step())
                return false;
        }
        return true;
    }

    void WriteWeeks()
    {
        for (SolverGame& game : solver_.Games())
            game.week = placedWeek_[IndexOf(game)];
    }

private:
    size_t IndexOf(const SolverGame& game) const { return static_cast<size_t>(&game - solver_.Games().data()); }
    bool IsFree(const SolverGame& game) const { return game.week == kNoWeek; }
    SolverGame& Current() const { return *solver_.Order()[cursor_]; }

    void Append(SolverGame& game, int32_t week)
    {
        solver_.Place(game, week);
        placedWeek_[IndexOf(game)] = week;
    }
    /// Takes a placed game out of its week; the place that it held, so that it or another can be put back there.
    size_t Take(SolverGame& game)
    {
        const int32_t week = placedWeek_[IndexOf(game)];
        const size_t at = solver_.IndexIn(game, week);
        solver_.Remove(game, week);
        placedWeek_[IndexOf(game)] = kNoWeek;
        return at;
    }
    void PutAt(SolverGame& game, int32_t week, size_t at)
    {
        solver_.PlaceAt(game, week, at);
        placedWeek_[IndexOf(game)] = week;
    }

    /// One greedy placement or one repair; false when the search can go no further.
    bool Step()
    {
        SolverGame* game = &Current();
        const std::vector<int32_t> weeks = IsFree(*game) ? RandomOrder(solver_.WeekCount()) : std::vector{game->week};
        std::vector<int32_t> full;
        std::vector<int32_t> open;
        for (const int32_t week : weeks) {
            uint32_t conflicts = solver_.SolverConflicts(*game, week);
            if (conflicts == 0) {
                Append(*game, week);
                ++cursor_;
                return true;
            }
            if (conflicts & (kConflictHomeBusy | kConflictAwayBusy)) {
                // When the blocker gives way, it is the game that goes on looking for a week.
                game = &KickBlocker(week);
                conflicts = solver_.SolverConflicts(*game, week);
            }
            if (conflicts == kConflictWeekFull)
                full.push_back(week);
            else if (!(conflicts & kConflictWeekFull))
                open.push_back(week);
        }
        return Repair(full, open);
    }

    /// Moves a free game out of the current one's way, if both its teams are not held.
    SolverGame& KickBlocker(int32_t week)
    {
        SolverGame& game = Current();
        const bool homeBusy = solver_.SolverHomeBusy(game, week);
        const bool awayBusy = solver_.SolverAwayBusy(game, week);
        if (homeBusy && awayBusy)
            return game;
        SolverGame* blocker = solver_.GameOf(homeBusy ? game.home : game.away, week);
        Take(*blocker);
        if (solver_.SolverConflicts(game, week) == 0 && IsFree(*blocker)) {
            Append(game, week);
            solver_.Order()[cursor_] = blocker;
            return *blocker;
        }
        Append(*blocker, week);
        return game;
    }

    bool Repair(const std::vector<int32_t>& full, const std::vector<int32_t>& open)
    {
        if (Shift(full, open))
            return true;
        if (cursor_ == lastRepaired_) {
            if (++stalls_ >= kStallLimit)
                return RipOut();
        } else {
            lastRepaired_ = cursor_;
            stalls_ = 0;
        }
        if (!targeted_ && !untargeted_)
            return RipOut();
        const bool useTargeted = FranRandom(0, kFullPercent) < kTargetedPercent ? targeted_ : !untargeted_;
        if (!Swap(open, useTargeted)) {
            (useTargeted ? targeted_ : untargeted_) = false;
        } else {
            targeted_ = true;
            untargeted_ = true;
        }
        return true;
    }

    /// A game of a full week that fits elsewhere makes room for the current one.
    bool Shift(const std::vector<int32_t>& full, const std::vector<int32_t>& open)
    {
        SolverGame& game = Current();
        for (const int32_t from : full) {
            const std::vector<SolverGame*> placed(solver_.Placed(from).begin(), solver_.Placed(from).end());
            for (SolverGame* moved : placed) {
                if (!IsFree(*moved))
                    continue;
                // The game that gives way leaves its place, which the current one takes, or which it takes back.
                const size_t at = Take(*moved);
                for (const int32_t to : open) {
                    if (solver_.SolverConflicts(*moved, to) != 0)
                        continue;
                    Append(*moved, to);
                    if ((solver_.SolverConflicts(game, from) & ~kConflictWeekFull) == 0) {
                        PutAt(game, from, at);
                        ++cursor_;
                        return true;
                    }
                    Take(*moved);
                }
                PutAt(*moved, from, at);
            }
        }
        return false;
    }

    /// Moves a game of another week into an open week, so that the current game may follow it.
    bool Swap(const std::vector<int32_t>& open, bool targeted)
    {
        SolverGame& game = Current();
        for (const int32_t to : open) {
            for (const int32_t from : RandomOrder(solver_.WeekCount())) {
                if (from == to)
                    continue;
                std::vector<SolverGame*> candidates;
                if (targeted) {
                    const bool awayFirst = FranRandom(0, 2) == 0;
                    for (const int32_t team :
                         awayFirst ? std::array{game.away, game.home} : std::array{game.home, game.away}) {
                        SolverGame* held = solver_.GameOf(team, from);
                        if (held && std::ranges::find(candidates, held) == candidates.end())
                            candidates.push_back(held);
                    }
                } else {
                    const auto placed = solver_.Placed(from);
                    for (const int32_t i : RandomOrder(static_cast<int32_t>(placed.size())))
                        candidates.push_back(placed[static_cast<size_t>(i)]);
                }
                for (SolverGame* moved : candidates) {
                    if (!IsFree(*moved))
                        continue;
                    const size_t at = Take(*moved);
                    if (solver_.SolverConflicts(*moved, to) == 0) {
                        Append(*moved, to);
                        return true;
                    }
                    PutAt(*moved, from, at);
                }
            }
        }
        return false;
    }

    /// Takes a random handful of placed free games out, to be placed again. False when none can be taken, which
    /// ends a search that could otherwise pull for ever.
    bool RipOut()
    {
        const auto order = solver_.Order();
        size_t freePlaced = 0;
        for (const SolverGame& game : solver_.Games())
            freePlaced += IsFree(game) && placedWeek_[IndexOf(game)] != kNoWeek;
        const size_t most = std::min(cursor_, freePlaced);
        if (most < static_cast<size_t>(kLeastRipOut))
            return false;
        size_t k = 0;
        for (int32_t attempt = 0; attempt < kRipOutAttempts && k == 0; ++attempt) {
            const auto count = static_cast<size_t>(FranRandom(kLeastRipOut, kRipOutEnd));
            if (count <= most && IsFree(*order[cursor_ - count]))
                k = count;
        }
        if (k == 0)
            return false;
        std::rotate(order.begin() + static_cast<ptrdiff_t>(cursor_ - k),
                    order.begin() + static_cast<ptrdiff_t>(cursor_), order.end());
        // The k processed entries now lie at the end; they are refilled with games pulled at random.
        for (size_t i = order.size() - k; i < order.size(); ++i)
            order[i] = PullRandom();
        cursor_ -= k;
        targeted_ = true;
        untargeted_ = true;
        return true;
    }

    /// There is a placed free game to be found: RipOut has counted them.
    SolverGame* PullRandom()
    {
        for (;;) {
            const int32_t week = FranRandom(0, solver_.WeekCount());
            const auto placed = solver_.Placed(week);
            if (placed.empty())
                continue;
            SolverGame* game = placed[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(placed.size())))];
            if (!IsFree(*game))
                continue;
            Take(*game);
            return game;
        }
    }

    WeekSolver& solver_;
    std::vector<int32_t> placedWeek_;
    size_t cursor_ = 0;
    size_t lastRepaired_ = SIZE_MAX;
    int32_t stalls_ = 0;
    bool targeted_ = true;
    bool untargeted_ = true;
};

int32_t StepLimit(WeekSolver& solver)
{
    return static_cast<int32_t>(std::min<size_t>(solver.Games().size() * kStepsPerGame + kStepsPerGame, INT32_MAX));
}

}  // namespace

bool WeekPlanSolve(WeekSolver& solver)
{
    Search search(solver);
    // An impossible schedule would keep the search going for ever; it is given up and reported instead.
    if (!search.Run(StepLimit(solver)))
        return false;
    search.WriteWeeks();
    return true;
}

bool WeekPlanSolveWithin(WeekSolver& solver, int32_t steps)
{
    Search search(solver);
    return search.Run(steps);
}

bool WeekPlanSolveAll(const SolverDescriptor& descriptor, std::vector<SolverGame>& games)
{
    WeekSolver solver;
    if (!solver.SolverSetup(descriptor) || !WeekPlanSolve(solver))
        return false;
    games.assign(solver.Games().begin(), solver.Games().end());
    std::ranges::stable_sort(games, {}, &SolverGame::week);
    return true;
}

bool HomeAwayBalance(std::span<SolverGame> games, int32_t teamCount)
{
    std::vector<int32_t> home(static_cast<size_t>(teamCount));
    std::vector<int32_t> away(static_cast<size_t>(teamCount));
    for (const SolverGame& game : games) {
        ++home[static_cast<size_t>(game.home)];
        ++away[static_cast<size_t>(game.away)];
    }
    const auto flip = [&](SolverGame& game) {
        --home[static_cast<size_t>(game.home)];
        --away[static_cast<size_t>(game.away)];
        std::swap(game.home, game.away);
        ++home[static_cast<size_t>(game.home)];
        ++away[static_cast<size_t>(game.away)];
    };
    const auto nthGame = [&](int32_t team, bool atHome, int32_t n) -> SolverGame& {
        for (SolverGame& game : games)
            if ((atHome ? game.home : game.away) == team && n-- == 0)
                return game;
        return games.front();
    };
    for (int32_t pass = 0; pass < kBalancePasses; ++pass) {
        const int32_t tries = kBalanceTriesPerGame * static_cast<int32_t>(games.size());
        for (int32_t i = 0; i < tries; ++i) {
            std::vector<int32_t> unbalanced;
            for (int32_t team = 0; team < teamCount; ++team)
                if (home[static_cast<size_t>(team)] > kMostGamesAtHome ||
                    away[static_cast<size_t>(team)] > kMostGamesAtHome)
                    unbalanced.push_back(team);
            if (unbalanced.empty())
                return true;
            const int32_t team =
                unbalanced[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(unbalanced.size())))];
            const int32_t homes = home[static_cast<size_t>(team)];
            const int32_t aways = away[static_cast<size_t>(team)];
            bool flipAway = false;
            if (homes <= kMostGamesAtHome)
                flipAway = homes == 0 || FranRandom(0, kFullPercent) < kFlipAwayPercent;
            else
                flipAway = aways > 0 && FranRandom(0, kFullPercent) >= kFlipAwayPercent;
            const int32_t count = flipAway ? aways : homes;
            if (count == 0)
                continue;
            flip(nthGame(team, !flipAway, FranRandom(0, count)));
        }
        if (pass + 1 == kBalancePasses)
            break;
        for (SolverGame& game : games)
            if (FranRandom(0, 2) == 0)
                flip(game);
    }
    return false;
}

}  // namespace franchise
