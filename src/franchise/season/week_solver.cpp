/*
 * Holds the placement state for a schedule search: working copies of the games, an order to try
 * them in, and for each week its list of games with lookup tables by team and by group. Set-up
 * builds the tables, and the placing methods change a week's list and its tables together, so the
 * conflict tests can answer from the tables. The search asks for conflicts first and then places,
 * since placing itself refuses nothing. A separate small byte list supplies candidates in random
 * order.
 */
#include "franchise/season/week_solver.h"

#include "franchise/season/fran_random.h"

#include <algorithm>

namespace franchise {
namespace {

bool IsValid(const SolverGame& game, const SolverDescriptor& descriptor)
{
    const auto isTeam = [&](int32_t team) { return team >= 0 && team < descriptor.teamCount; };
    const bool weekExists = game.week == kNoWeek || (game.week >= 0 && game.week < descriptor.weekCount);
    return isTeam(game.home) && isTeam(game.away) && game.home != game.away && weekExists;
}

}  // namespace

bool WeekSolver::SolverSetup(const SolverDescriptor& descriptor)
{
    const auto teams = static_cast<size_t>(descriptor.teamCount);
    games_.assign(descriptor.games.begin(), descriptor.games.end());

    teamGroups_.clear();
    // With a highest group of 0 the given groups are ignored; the resize then puts every team in
    // group 0, as it does with teams beyond the end of a short list.
    if (descriptor.highestGroup != 0)
        teamGroups_.assign(descriptor.teamGroups.begin(), descriptor.teamGroups.end());
    teamGroups_.resize(teams);

    weeks_.assign(static_cast<size_t>(descriptor.weekCount), {});
    size_t places = 0;
    for (size_t i = 0; i < weeks_.size(); ++i) {
        // Weeks past the end of the capacity list take the default, so the list may be shorter
        // than the season.
        weeks_[i].capacity = i < descriptor.capacities.size() ? descriptor.capacities[i] : descriptor.defaultCapacity;
        weeks_[i].gameOfTeam.resize(teams);
        // Groups index this table directly, so it needs highestGroup + 1 entries. Entry 0 is never
        // set, which lets teams without a group be looked up like the others.
        weeks_[i].groupAtHome.resize(descriptor.highestGroup + size_t{1});
        places += weeks_[i].capacity;
    }
    SolverReset();

    // The checks come after the build. On false the games must not be placed, as their team, week
    // or group numbers may lie outside the tables.
    return places >= games_.size() &&
           std::ranges::all_of(games_, [&](const SolverGame& game) { return IsValid(game, descriptor); }) &&
           std::ranges::all_of(teamGroups_, [&](uint8_t group) { return group <= descriptor.highestGroup; });
}

void WeekSolver::SolverReset()
{
    for (Week& week : weeks_) {
        week.games.clear();
        std::ranges::fill(week.gameOfTeam, nullptr);
        week.groupAtHome.assign(week.groupAtHome.size(), false);
    }
    order_.clear();
    // The order points into games_, so that vector must not grow or move while the order and the
    // weeks are in use.
    for (SolverGame& game : games_)
        order_.push_back(&game);
    // Pinned games move to the front but are not placed here; within both parts the descriptor's
    // order is kept.
    std::ranges::stable_partition(order_, [](const SolverGame* game) { return game->week != kNoWeek; });
}

void WeekSolver::SolverTeardown()
{
    // Last week first, then the tables that every week shares.
    while (!weeks_.empty())
        weeks_.pop_back();
    weeks_.shrink_to_fit();
    teamGroups_ = {};
    order_ = {};
    games_ = {};
}

std::span<SolverGame* const> WeekSolver::Placed(int32_t week) const
{
    return weeks_[week].games;
}

SolverGame* WeekSolver::GameOf(int32_t team, int32_t week) const
{
    return weeks_[week].gameOfTeam[team];
}

uint8_t WeekSolver::GroupOf(int32_t team) const
{
    return teamGroups_[team];
}

// Sets or, with a null mark, clears a game's entries in the week's tables. There is one entry per
// team and one flag per group, so the tables are exact only while each has at most one game in the
// week.
void WeekSolver::Mark(const SolverGame& game, int32_t week, SolverGame* mark)
{
    weeks_[week].gameOfTeam[game.home] = mark;
    weeks_[week].gameOfTeam[game.away] = mark;
    if (const uint8_t group = GroupOf(game.home); group != 0)
        weeks_[week].groupAtHome[group] = mark != nullptr;
}

void WeekSolver::Place(SolverGame& game, int32_t week)
{
    weeks_[week].games.push_back(&game);
    Mark(game, week, &game);
}

void WeekSolver::PlaceAt(SolverGame& game, int32_t week, size_t index)
{
    std::vector<SolverGame*>& games = weeks_[week].games;
    // An index past the end appends. Taking IndexIn before Remove and passing it here puts a game
    // back where it stood.
    games.insert(games.begin() + static_cast<ptrdiff_t>(std::min(index, games.size())), &game);
    Mark(game, week, &game);
}

size_t WeekSolver::IndexIn(const SolverGame& game, int32_t week) const
{
    const std::vector<SolverGame*>& games = weeks_[week].games;
    return static_cast<size_t>(std::ranges::find(games, &game) - games.begin());
}

void WeekSolver::Remove(SolverGame& game, int32_t week)
{
    std::erase(weeks_[week].games, &game);
    Mark(game, week, nullptr);
}

void WeekSolver::Replace(SolverGame& placed, SolverGame& game, int32_t week)
{
    std::ranges::replace(weeks_[week].games, &placed, &game);
    // The old marks go first: if both games share a team, clearing afterwards would wipe the mark
    // just set for the new one.
    Mark(placed, week, nullptr);
    Mark(game, week, &game);
}

bool WeekSolver::SolverWeekFull(int32_t week) const
{
    return weeks_[week].games.size() >= weeks_[week].capacity;
}

bool WeekSolver::SolverHomeBusy(const SolverGame& game, int32_t week) const
{
    return GameOf(game.home, week) != nullptr;
}

bool WeekSolver::SolverAwayBusy(const SolverGame& game, int32_t week) const
{
    return GameOf(game.away, week) != nullptr;
}

bool WeekSolver::SolverRematchAdjacent(const SolverGame& game, int32_t week) const
{
    const auto meetIn = [&](int32_t other) {
        // The busy test is needed because two idle teams would both give null and compare as
        // equal. Equal pointers mean one shared game, whichever team is at home. For week 0 the
        // week before is -1 and is ruled out by the range test.
        return other >= 0 && other < WeekCount() && SolverHomeBusy(game, other) &&
               GameOf(game.home, other) == GameOf(game.away, other);
    };
    return meetIn(week - 1) || meetIn(week + 1);
}

bool WeekSolver::SolverGroupUsed(const SolverGame& game, int32_t week) const
{
    return weeks_[week].groupAtHome[GroupOf(game.home)];
}

uint32_t WeekSolver::SolverConflicts(const SolverGame& game, int32_t week) const
{
    // Reasons add up: a full week in which the away team already plays gives 0x01 | 0x04 = 0x05.
    uint32_t conflicts = 0;
    if (SolverWeekFull(week))
        conflicts |= kConflictWeekFull;
    if (SolverHomeBusy(game, week))
        conflicts |= kConflictHomeBusy;
    if (SolverAwayBusy(game, week))
        conflicts |= kConflictAwayBusy;
    if (SolverGroupUsed(game, week))
        conflicts |= kConflictGroupUsed;
    else if (SolverRematchAdjacent(game, week))
        conflicts |= kConflictRematch;
    return conflicts;
}

void ByteList::ByteListShuffle(size_t count)
{
    count_ = std::min(count, kCapacity);
    position_ = 0;
    // kEnd marks a free place while shuffling; the values stay below 28, so none can be mistaken
    // for it.
    entries_.fill(kEnd);
    for (size_t value = 0; value < count_; ++value) {
        auto place = static_cast<size_t>(FranRandom(0, static_cast<int32_t>(count_)));
        // A taken place passes the value on to the next free one, wrapping at the end: with 4
        // entries and places 1 and 2 taken, a draw of 1 lands in 3. There are as many places as
        // values, so the loop ends.
        while (entries_[place] != kEnd)
            place = (place + 1) % count_;
        entries_[place] = static_cast<uint8_t>(value);
    }
}

void ByteList::ByteListPush(uint8_t entry)
{
    if (count_ < kCapacity)
        entries_[count_++] = entry;
}

uint8_t ByteList::ByteListNext()
{
    // At the end the position stays put, so an entry pushed later is still read. A stored 255
    // would look like the end.
    return position_ < count_ ? entries_[position_++] : kEnd;
}

}  // namespace franchise
