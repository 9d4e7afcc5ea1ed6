// The advisers' weekly comments to an owner whom the user runs: up to five remarks (TEAM.OAC1..OAC5, OWAC ids) on
// prices, fans, attendance, form, cap room, the play-off run, the depth chart, the last game, staff pay and the
// stadium. Each of 18 categories gives at most one remark, the first of its numbered conditions that holds.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/weeks.h"

#include <array>
#include <optional>

namespace franchise {

inline constexpr int32_t kNoOwnerComment = 511;
inline constexpr int32_t kOwnerCommentCategories = 18;

/// What the whole league shows this week.
struct OwnerLeagueFigures {
    int32_t week = 0;
    int32_t season = 0;
    int32_t cap = 0;                  ///< in salary units
    int32_t averageSkivorSalary = 0;  ///< of those under contract with a league team
    int32_t averageStadiumRating = 0;
    int32_t averageMaintenance = 0;
};

/// What one team shows; a figure that could not be formed is empty.
struct OwnerTeamFigures {
    int32_t lastResult = 255;  ///< OTRS.TSRL of the season before
    float capRoomShare = 0;
    int32_t stadiumRating = 0;
    int32_t maintenance = 0;
    int32_t playoffStreak = 0;
    int32_t missStreak = 0;
    std::optional<int32_t> quarterback;
    std::optional<int32_t> receivers;
    std::optional<int32_t> offensiveLine;
    std::optional<int32_t> defensiveLine;
    std::optional<int32_t> linebackers;
    std::optional<int32_t> defensiveBacks;
    int32_t staffPay = 0;
    std::array<int32_t, 4> priceDifferences{};  ///< tickets, concessions, merchandise, parking
    std::optional<int32_t> fanTrend;
    std::optional<int32_t> attendance;  ///< in percent
    int32_t formAgainstExpectation = 0;
    std::optional<int32_t> pointDifference;
    bool promotionPossible = false;
};

/// For every league team whose owner the user runs.
DbResult OwnerCommentsWeekly();
/// In the weeks of the regular season and the play-offs.
DbResult OwnerCommentsForWeekType(WeekType type);
DbResult OwnerCommentsForTeam(TeamId team, const OwnerLeagueFigures& league);
/// Empties the team's places; kNoTeam empties every team's.
DbResult OwnerCommentsClear(TeamId team);
DbResult OwnerCommentLeagueContext(OwnerLeagueFigures& league);
DbResult OwnerCommentTeamContext(TeamId team, const OwnerLeagueFigures& league, OwnerTeamFigures& figures);

struct OwnerCommentRange {
    int32_t first = 255;
    int32_t last = 255;
};
[[nodiscard]] OwnerCommentRange OwnerCommentCategoryRange(int32_t category);
/// The first condition of the range that holds; a comment of it, drawn at random, takes the first free place.
DbResult OwnerCommentCategoryPick(OwnerCommentRange range, TeamId team, const OwnerLeagueFigures& league,
                                  const OwnerTeamFigures& figures);
DbResult OwnerCommentCategoryRun(int32_t category, TeamId team, const OwnerLeagueFigures& league,
                                 const OwnerTeamFigures& figures);
/// Nothing when all five places are taken.
DbResult OwnerCommentSlotAdd(TeamId team, int32_t comment);
/// POVR of the player at that place of the team's depth chart.
DbResult OwnerCommentDepthRating(int32_t depth, Position slot, TeamId team, int32_t& rating);

/// Whether condition `id` holds; false for an id that is no condition.
[[nodiscard]] bool OwnerCommentConditionHolds(int32_t id, const OwnerLeagueFigures& league,
                                              const OwnerTeamFigures& figures);

}  // namespace franchise
