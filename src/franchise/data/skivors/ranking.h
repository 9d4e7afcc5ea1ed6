// The ranking of all skivors by career points. It is built into CHCT for its first holder and taken down after its
// last; the best value of each column, and the skivor looked up last, outlast it. Whatever the ranking is read for,
// it is built again first once the careers, the skivors or the lineage have changed since it was built.
#pragma once

#include "franchise/data/skivors/career_history.h"

namespace franchise {

enum class RankColumn : size_t { Total, RegularSeason, Playoffs, Titles, Lineage };
inline constexpr size_t kRankColumnCount = 5;
using RankPoints = std::array<int32_t, kRankColumnCount>;

/// Takes a hold, unless it fails, and looks the skivor up.
DbResult FranSkivorRankingBuild(SkivorId skivor);
DbResult FranSkivorRankingRelease();
/// Looks the skivor up in a ranking that is held, or else in one built for the purpose.
DbResult FranSkivorRankingRefresh(SkivorId skivor);
/// For every change to the career table: a ranking that is held is built again before it is next read.
void FranSkivorRankingStale();
/// Best first, by id among equals.
DbResult FranSkivorRankingSort(RankColumn column, SkivorId skivor);
void FranSkivorRankingForget();
/// Drops all holds too, for when the franchise's tables are replaced.
void FranSkivorRankingReset();
[[nodiscard]] bool FranSkivorRankingHeld();
DbResult FranSkivorRankingRebuildTable();

/// From 1; 0 when he is not ranked. These two need no hold.
[[nodiscard]] int32_t FranSkivorRankPosition(SkivorId skivor);
[[nodiscard]] int32_t FranSkivorRankPoints(SkivorId skivor, RankColumn column);

/// In the current order.
[[nodiscard]] std::span<const SkivorId> FranSkivorRankedIds();
/// The count of ranked skivors when he is not among them.
[[nodiscard]] size_t FranSkivorRankIndexOf(SkivorId skivor);
/// None is kept of the total.
[[nodiscard]] int32_t FranSkivorRankingColumnMax(RankColumn column);

DbResult FranSkivorRankRecord(SkivorId skivor, SkivorCareerRecord& record);
/// Zeros when he is not ranked.
[[nodiscard]] RankPoints FranSkivorRankColumns(SkivorId skivor);
[[nodiscard]] int32_t FranSkivorRankColumn(SkivorId skivor, RankColumn column);
/// A share of the points of those who came up under him, and what he inherited.
[[nodiscard]] int32_t FranSkivorLineagePoints(SkivorId skivor);

/// The best that he has ever had in a column.
DbResult FranSkivorStoreMaxima(SkivorId skivor, const RankPoints& points);
[[nodiscard]] int32_t FranSkivorMaximum(SkivorId skivor, RankColumn column);

/// 0 for Total.
[[nodiscard]] int32_t FranSkivorGroupPoints(RankColumn group, const SkivorCareerRecord& record);

struct RankComponent {
    int32_t number = 0;  ///< 0 regular-season wins, 3 play-off wins, 5..10 finals, 11 and 12 lineage
    int32_t points = 0;
};

/// What earned him most in that group, or for Total in his strongest group; nothing when nothing earned any.
[[nodiscard]] std::optional<RankComponent> FranSkivorBestComponent(SkivorId skivor, RankColumn group);

}  // namespace franchise
