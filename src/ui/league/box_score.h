// The box score of one played game, as the league pages and the post-game screens show it: the game chosen last,
// a page of player leaders for one statistic group at a time (passing, rushing, receiving, kicking, punting, kick
// returns, punt returns, defence) and a page comparing the two teams line by line. Both pages are built as texts
// from the week's archived box scores when asked for and kept until the next build or their release; cells out of
// range answer an empty text. The column tables of the game statistics summary live here too, beside the box
// score's own, because both show the same per-game figures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/four_cc.h"

namespace ui {

/// The game shown: its week (SEWN) and number in the week (SGNM), its two teams and their scores.
struct BoxScoreGame {
    int32_t week = -1;
    int32_t game = -1;
    int32_t firstTeam = -1;
    int32_t secondTeam = -1;
    int32_t firstScore = 0;
    int32_t secondScore = 0;
};

/// The leader groups, by the numbers that the pages step through.
inline constexpr int32_t kBoxScoreGroups = 8;
/// The group number while no leader page is built.
inline constexpr int32_t kBoxScoreNoGroup = 9;
inline constexpr int32_t kBoxScoreLeaderColumns = 6;
inline constexpr int32_t kBoxScoreTeamStatColumns = 3;
inline constexpr int32_t kBoxScoreTeamStatRows = 21;

/// Chooses the game; the pages built before keep their rows until they are built again.
void BoxScoreSetGame(int32_t week, int32_t game, int32_t firstTeam, int32_t secondTeam, int32_t firstScore,
                     int32_t secondScore);
[[nodiscard]] const BoxScoreGame& BoxScoreChosenGame();

/// Builds the leader rows of a group 0 to 7 and makes it the current group: the first team's players first, each
/// team's best first. Any other group leaves everything as it was.
void BoxScoreBuildLeaders(int32_t group);
/// Frees the leader rows; the current group becomes none.
void BoxScoreCloseLeaders();
/// The page's leaving, which keeps the rows for its return.
void BoxScoreLeaveLeaders();
[[nodiscard]] int32_t BoxScoreCurrentGroup();
[[nodiscard]] constexpr int32_t BoxScoreLeaderColumnCount()
{
    return kBoxScoreLeaderColumns;
}
[[nodiscard]] int32_t BoxScoreLeaderRowCount();
/// Column 0 the team, 1 the player, 2 to 5 the group's figures.
[[nodiscard]] std::string BoxScoreLeaderText(int32_t row, int32_t column);
[[nodiscard]] std::string BoxScoreLeaderColumnTitle(int32_t column);
[[nodiscard]] std::string BoxScoreGroupTitle(int32_t group);

/// Builds the comparison of the two teams; its row count.
int32_t BoxScoreBuildTeamStats();
void BoxScoreFreeTeamStats();
[[nodiscard]] constexpr int32_t BoxScoreTeamStatColumnCount()
{
    return kBoxScoreTeamStatColumns;
}
/// 21 after a build, 0 before and after the release.
[[nodiscard]] int32_t BoxScoreTeamStatRowCount();
/// Column 0 the line's label (the score on row 0), 1 the first team's figure, 2 the second team's.
[[nodiscard]] std::string BoxScoreTeamStatText(int32_t row, int32_t column);

/// One column of the game statistics summary: the per-game field, its heading as shown, whether the field holds
/// tenths, and for a column worked out as a quotient the field it is divided by (shown to a tenth).
struct SummaryColumn {
    core::FourCc field;
    const char* heading;
    bool tenths = false;
    core::FourCc per = core::FourCc::None;
};

/// A player category of the summary: the statistic group that its query is of, its name, and the columns that
/// the page shows after the label column.
struct SummaryCategory {
    int32_t statGroup;
    const char* name;
    std::span<const SummaryColumn> columns;
};
inline constexpr int32_t kSummaryCategories = 9;
/// Category 0 to 8; a number out of range gives category 0.
[[nodiscard]] const SummaryCategory& GameSummaryCategory(int32_t category);
/// The summary kinds that compare the two teams.
inline constexpr int32_t kFirstTeamSummaryKind = 18;
inline constexpr int32_t kLastTeamSummaryKind = 21;
/// The columns of a team comparison kind 18 to 21, the team first; empty for any other kind.
[[nodiscard]] std::span<const SummaryColumn> TeamSummaryColumns(int32_t kind);

}  // namespace ui
