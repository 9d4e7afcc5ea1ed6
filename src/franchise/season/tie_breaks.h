// Steps of the standings' tie-break cascade. Each puts the best of the tied teams first and tells how many share that
// best value; the cascade goes on with those alone.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <array>
#include <cstddef>
#include <span>

namespace franchise {

/// The games that a step looks at.
enum class GameScope : int32_t { All, Conference, Division };

struct ResultBlock {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t pointsFor = 0;
    int32_t pointsAgainst = 0;
};

struct StandingsEntry {
    TeamId team = kNoTeam;
    int32_t conference = 0;
    int32_t division = 0;
    std::array<ResultBlock, 3> results{};  ///< by GameScope

    [[nodiscard]] const ResultBlock& In(GameScope scope) const { return results[static_cast<size_t>(scope)]; }
};

/// By wins, a tie counting half.
[[nodiscard]] size_t TieBreakBestRecord(std::span<StandingsEntry> entries, GameScope scope);
[[nodiscard]] size_t TieBreakBestNetPoints(std::span<StandingsEntry> entries, GameScope scope);
/// By the sum of the places, among the tied teams, in most points scored and in fewest allowed.
[[nodiscard]] size_t TieBreakBestCombinedRank(std::span<StandingsEntry> entries, GameScope scope);
/// Shuffles the teams and leaves one.
[[nodiscard]] size_t TieBreakCoinToss(std::span<StandingsEntry> entries);

/// The tie-breaks keep no state: their set-up step has nothing to load, and their shutdown nothing to free.
DbResult TieBreakModuleInit();
void TieBreakModuleShutdown();

}  // namespace franchise
