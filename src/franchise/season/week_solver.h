// The state of the search that gives each game of a generated season its week: which games lie in which week, and
// whether another may join them. The search itself belongs to the code that builds the schedule.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace franchise {

struct SolverGame {
    int32_t home = 0;  ///< team indexes, from 0
    int32_t away = 0;
    int32_t value = 0;       ///< the caller's own
    int32_t week = kNoWeek;  ///< any other value pins the game to that week
};

struct SolverDescriptor {
    std::span<const SolverGame> games;
    int32_t weekCount = 0;
    int32_t teamCount = 0;
    std::span<const uint8_t> capacities;  ///< the most games in each week; empty for the default in all
    uint8_t defaultCapacity = 0;
    std::span<const uint8_t> teamGroups;  ///< teams of one group share a stadium; 0 is no group; may be empty
    uint8_t highestGroup = 0;
};

/// The reasons why a game cannot go into a week.
enum SolverConflict : uint32_t {
    kConflictWeekFull = 0x01,
    kConflictHomeBusy = 0x02,
    kConflictAwayBusy = 0x04,
    kConflictRematch = 0x10,
    kConflictGroupUsed = 0x20,
};

class WeekSolver {
public:
    WeekSolver() = default;
    WeekSolver(const WeekSolver&) = delete;
    WeekSolver& operator=(const WeekSolver&) = delete;
    ~WeekSolver() { SolverTeardown(); }

    /// Copies the games and starts with no game placed; false when the descriptor cannot be solved as it stands.
    /// The state is built in full even then, so that the search can be skipped and the state torn down.
    [[nodiscard]] bool SolverSetup(const SolverDescriptor& descriptor);
    /// Takes all games out again and restores the order.
    void SolverReset();
    /// Frees every table; the solver is empty until it is set up again. Leaving its scope does it too.
    void SolverTeardown();

    /// The working copies, in the descriptor's order.
    [[nodiscard]] std::span<SolverGame> Games() { return games_; }
    /// The pinned games, then the free ones; the search may rearrange them.
    [[nodiscard]] std::span<SolverGame*> Order() { return order_; }
    [[nodiscard]] int32_t WeekCount() const { return static_cast<int32_t>(weeks_.size()); }
    /// The games placed in a week, in the order in which they came.
    [[nodiscard]] std::span<SolverGame* const> Placed(int32_t week) const;
    /// The game that the team plays in that week, or null.
    [[nodiscard]] SolverGame* GameOf(int32_t team, int32_t week) const;
    [[nodiscard]] uint8_t GroupOf(int32_t team) const;

    /// Appends a game to a week. The game's own week field is left alone.
    void Place(SolverGame& game, int32_t week);
    /// Puts a game into a week at that place of its list, the later games moving one place on.
    void PlaceAt(SolverGame& game, int32_t week, size_t index);
    /// Where a placed game stands in its week's list; the list's size when it is not there.
    [[nodiscard]] size_t IndexIn(const SolverGame& game, int32_t week) const;
    /// Takes a placed game out of its week and closes the gap.
    void Remove(SolverGame& game, int32_t week);
    /// Puts a game into the place of one that lies in the week.
    void Replace(SolverGame& placed, SolverGame& game, int32_t week);

    [[nodiscard]] bool SolverWeekFull(int32_t week) const;
    [[nodiscard]] bool SolverHomeBusy(const SolverGame& game, int32_t week) const;
    [[nodiscard]] bool SolverAwayBusy(const SolverGame& game, int32_t week) const;
    /// True when the same two teams meet in the week before or after.
    [[nodiscard]] bool SolverRematchAdjacent(const SolverGame& game, int32_t week) const;
    /// True when another team of the home team's group is at home in that week.
    [[nodiscard]] bool SolverGroupUsed(const SolverGame& game, int32_t week) const;
    /// SolverConflict bits; 0 when the game fits. A used group hides a rematch.
    [[nodiscard]] uint32_t SolverConflicts(const SolverGame& game, int32_t week) const;

private:
    struct Week {
        size_t capacity = 0;
        std::vector<SolverGame*> games;
        std::vector<SolverGame*> gameOfTeam;
        std::vector<bool> groupAtHome;
    };

    void Mark(const SolverGame& game, int32_t week, SolverGame* mark);

    std::vector<SolverGame> games_;
    std::vector<SolverGame*> order_;
    std::vector<uint8_t> teamGroups_;
    std::vector<Week> weeks_;
};

/// A short list of candidates with a read position.
class ByteList {
public:
    static constexpr size_t kCapacity = 28;
    static constexpr uint8_t kEnd = 255;

    /// Empties the list.
    void ByteListInit()
    {
        count_ = 0;
        position_ = 0;
    }
    /// The numbers below `count` (at most kCapacity) in random order.
    void ByteListShuffle(size_t count);
    /// Appends an entry; a full list keeps what it has.
    void ByteListPush(uint8_t entry);
    /// The next entry, or kEnd.
    [[nodiscard]] uint8_t ByteListNext();
    void ByteListRewind() { position_ = 0; }
    [[nodiscard]] std::span<const uint8_t> Entries() const { return {entries_.data(), count_}; }

private:
    std::array<uint8_t, kCapacity> entries_{};
    size_t count_ = 0;
    size_t position_ = 0;
};

}  // namespace franchise
