// The statistics lists of the screens, the in-match panels and the reports: the players (or teams) of one category
// with their figures and the averages and percentages worked out from them, one row at a time in a chosen order.
// Each list is a working table of the statistics database with a cursor over it; both go when the list does.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/working_table.h"

#include <span>

namespace franchise {

/// The statistics categories of the lists, by the numbers that the screens give them.
enum class StatCategory : int32_t {
    Passing = 0,
    Rushing = 1,
    Receiving = 2,
    None = 3,  ///< has no list
    Blocking = 4,
    Defensive = 5,
    Kicking = 6,
    Punting = 7,
    Returns = 8,
    Games = 9,
};

/// Which totals a list is of: one week's box scores, the current game, a season or whole careers.
enum class StatListScope { Week, Game, Season, Career };

/// Whether a season or career list keeps to players of a team, or takes free agents too.
enum class StatTeamFilter { AnyPlayer, TeamPlayersOnly };

/// A category that has no list.
inline constexpr DbResult kStatNoList = static_cast<DbResult>(3);

/// The rows of one list, open in the asked order. The working table stays until the list goes.
class StatListing {
public:
    StatListing() = default;
    StatListing(StatListing&&) = default;
    StatListing& operator=(StatListing&&) = default;

    [[nodiscard]] DbScan& Rows() { return rows_; }
    [[nodiscard]] DbTableId Table() const { return table_.Id(); }

    /// Fills the table from the source and opens the rows over it; for the builders below.
    DbResult Fill(const DbTableList& source, const DbCond& where, const DbValueList& fields);
    DbResult Open(DbField sort, DbDirection direction);

private:
    WorkingTable table_;
    DbScan rows_;  ///< closes before its table is dropped
};

/// Where a list's rows are chosen: the caller's condition (PLAY.TGID = a team, TEAM.TTYP = 0, a game's players),
/// the column to sort by (a code of the list's columns, the table's code being of no account) and the direction.
struct StatListRequest {
    DbCond where;
    DbField sort = "PGID"_cc;
    DbDirection direction = DbDirection::Descending;
};

/// One week's box scores, of categories 0 to 8. The archive holds one week at a time and stamps its rows with the
/// season and the week number alone, so those choose the rows.
DbResult StatQueryWeek(StatCategory category, const StatListRequest& request, int32_t season, int32_t week,
                       StatListing& out);
/// The current game's figures.
DbResult StatQueryGame(StatCategory category, const StatListRequest& request, StatListing& out);
DbResult StatQuerySeason(StatCategory category, const StatListRequest& request, int32_t season, StatTeamFilter filter,
                         StatListing& out);
DbResult StatQueryCareer(StatCategory category, const StatListRequest& request, StatTeamFilter filter,
                         StatListing& out);
/// Which season and week a list is of; a scope reads only what it needs.
struct StatQueryPeriod {
    int32_t season = 0;
    int32_t week = 0;
};
/// The list of that scope and category, as the builder of the scope makes it: the one door for callers that choose
/// the scope at run time. A week has no games list.
DbResult StatQuery(StatListScope scope, StatCategory category, const StatListRequest& request, StatQueryPeriod period,
                   StatTeamFilter filter, StatListing& out);
/// Whether a team season list holds the teams that have figures for the season, or every team that the condition
/// names: one that has not played yet (on a bye in the first week) stands in it with zeros.
enum class TeamStatRows { WithFigures, EveryTeam };
/// One row per team, with the team's figures worked out per game, per play and in percent.
DbResult TeamStatQuerySeason(const StatListRequest& request, StatListing& out,
                             TeamStatRows rows = TeamStatRows::WithFigures);
DbResult TeamStatQueryGame(const StatListRequest& request, StatListing& out);

/// Registers the two row routines below with the database and has the lists' working tables made in the current
/// database. A routine that can't be registered stays so, and the lists that need it fail with NoSuchCallback.
void StatQueryStart();
/// Unregisters the routines that were registered; from then on every list fails until the next start.
void StatQueryShutdown();

/// How far a passer's figures are worked out, the passer routine's mode: per game in a season or a career, or for one
/// game or week.
enum class PasserFigures { Career = 0, Season = 1, Game = 2 };
/// The passer routine: fills pcpr, and in the three modes pcpp, pcpt and for a season or a career pcpy, of a row
/// that holds a passer's attempts, yards, completions, touchdowns and interceptions under the codes of its scope's
/// letter (c, s or g by the mode), and the games played. Without a row it does nothing.
bool StatPasserRowCallback(DbValueList* row, int32_t mode);
/// The team routine's mode: the figures of one game or of a season.
enum class TeamFigures { Game = 0, Season = 1 };
/// Fills the worked-out team columns (TCAL) of a team's row; another mode, or no row, changes nothing.
bool TeamStatRowCallback(DbValueList* row, int32_t mode);

}  // namespace franchise
