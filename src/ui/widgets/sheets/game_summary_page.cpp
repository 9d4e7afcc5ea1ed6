/*
 * Reads the last game's statistics into rows of plain integers and formats them when a cell is
 * asked for. The calling screen leaves a kind in the file's shared state, and Initialize copies it
 * into kind_, clears rows_ and runs either ReadPlayers or ReadTeams. Both readers store an id and
 * one value per figure column, in the order of the column tables that the cell methods consult
 * later. Since kind_ picks the columns for reading and for display alike, it must not change
 * without the rows being read again.
 */
#include "ui/widgets/sheets/game_summary_page.h"

#include <array>
#include <cstdio>
#include <numeric>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/stats/stat_queries.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/league/box_score.h"

namespace ui {

namespace {

using namespace tdb::literals;
using namespace core::literals;
using core::FourCc;

constexpr int32_t kSideKinds = kSummaryCategories;  ///< kinds 0 to 8 the user's side, 9 to 17 the other
constexpr int32_t kSecondsPerMinute = 60;
// Worked-out columns are kept as whole tenths, so rows_ needs no floating point.
constexpr int32_t kTenths = 10;
// The one field that TeamCell prints as minutes and seconds.
constexpr FourCc kPossessionTime = "tspt"_cc;

/// What each player category's list is ordered by, best first.
constexpr std::array<FourCc, kSummaryCategories> kLeadFields{"gaya"_cc, "guya"_cc, "gcya"_cc, "gopa"_cc, "gdta"_cc,
                                                             "gkfm"_cc, "pcua"_cc, "grky"_cc, "grpy"_cc};
/// What each team comparison, kinds 18 to 21, is ordered by.
constexpr std::array<FourCc, kLastTeamSummaryKind - kFirstTeamSummaryKind + 1> kTeamSortFields{"tsoy"_cc, "tsTy"_cc,
                                                                                               "tssk"_cc, "tspr"_cc};

struct SummaryState {
    int32_t kind = 0;
};
// Shared by all summary pages. A page takes its own copy in Initialize, so setting another kind
// leaves a page already open as it is.
SummaryState summary;

bool IsTeamKind(int32_t kind)
{
    return kind >= kFirstTeamSummaryKind && kind <= kLastTeamSummaryKind;
}

/// The side whose players kinds 0 to 8 show. Without a user controller (a match watched or simulated) the side is
/// that of the franchise's own team, else the home side.
int32_t UserSide()
{
    const int32_t side = pending::GetUserSide();
    if (side == static_cast<int32_t>(match::TeamSlot::Home) || side == static_cast<int32_t>(match::TeamSlot::Away))
        return side;
    // Anything but the away slot, including a team that is not in this match, falls to the home
    // side.
    const int32_t own = match::TeamDbSlotOfTeam(franchise::FranUserTeamId());
    return own == static_cast<int32_t>(match::TeamSlot::Away) ? own : static_cast<int32_t>(match::TeamSlot::Home);
}

/// A column's value in the row: the field, or the quotient of two fields in tenths for a worked-out column.
int32_t ColumnValue(tdb::DbScan& rows, const SummaryColumn& column)
{
    const int32_t value = rows.Int(column.field);
    if (column.per == FourCc::None)
        return value;
    // The multiplication comes before the division so that the tenth survives: 255 over 20 is 2550
    // / 20 = 127, shown as 12.7, with the rest cut off. A zero divisor gives 0, so a player
    // without attempts does no harm.
    const int32_t divisor = rows.Int(column.per);
    return divisor == 0 ? 0 : value * kTenths / divisor;
}

std::string Figure(const SummaryColumn& column, int32_t value)
{
    // Two sorts of column hold tenths: those whose field is stored that way, and those that
    // ColumnValue divided.
    if (column.tenths || column.per != FourCc::None)
        return franchise::FormatTenths(value);
    return std::to_string(value);
}

void ReportFailure(const char* what, tdb::DbResult result)
{
    // A string_view need not end in a null, so it is printed with its length.
    const std::string_view name = tdb::ToString(result);
    std::fprintf(stderr, "The game summary's %s could not be read (%.*s).\n", what, static_cast<int>(name.size()),
                 name.data());
}

}  // namespace

void SetGameStatSummaryKind(int32_t kind)
{
    if (kind >= 0 && kind < kGameSummaryKinds)
        summary.kind = kind;
}

int32_t GameStatSummaryKind()
{
    return summary.kind;
}

void GameStatSummaryPage::Initialize()
{
    // Must come first, as both readers take the kind from kind_ and not from the shared state.
    kind_ = summary.kind;
    rows_.clear();
    if (IsTeamKind(kind_))
        ReadTeams();
    else
        ReadPlayers();
}

void GameStatSummaryPage::ReadPlayers()
{
    // The remainder gives the category and the size of the kind gives the side. Kind 12 is
    // category 12 % 9 = 3 for the side opposite the user's.
    const int32_t category = kind_ % kSideKinds;
    const SummaryCategory& shown = GameSummaryCategory(category);
    const int32_t userSide = UserSide();
    // Taking the side from 1 swaps the two, which relies on the slots being numbered 0 and 1.
    const int32_t side = kind_ < kSideKinds ? userSide : 1 - userSide;
    const franchise::StatListRequest request{
        .where = tdb::DbCol("PLAY"_cc, "TGID"_cc) == match::TeamDbTeamId(side),
        .sort = kLeadFields[static_cast<size_t>(category)],
        .direction = tdb::DbDirection::Descending,
    };
    franchise::StatListing listing;
    if (const tdb::DbResult result =
            franchise::StatQueryGame(static_cast<franchise::StatCategory>(shown.statGroup), request, listing);
        result != tdb::DbResult::Ok) {
        // rows_ was cleared by Initialize, so after a failure the page shows its heading row and
        // nothing more.
        ReportFailure("players", result);
        return;
    }
    tdb::DbScan& rows = listing.Rows();
    while (rows.Next()) {
        Line line{.id = rows.Int("PGID"_cc), .values = {}};
        // One value per column, without the label, so sheet column c is found at values[c - 1].
        for (const SummaryColumn& column : shown.columns)
            line.values.push_back(ColumnValue(rows, column));
        rows_.push_back(std::move(line));
    }
    // Next also ends the loop when a read fails, so the result has to be checked afterwards. A
    // list cut short is dropped whole rather than shown as if it were complete.
    if (rows.Result() != tdb::DbResult::Ok) {
        ReportFailure("players", rows.Result());
        rows_.clear();
    }
}

void GameStatSummaryPage::ReadTeams()
{
    const std::span<const SummaryColumn> columns = TeamSummaryColumns(kind_);
    // With no condition given, the listing isn't narrowed to one side, and the sort field puts the
    // team with the higher figure on top.
    const franchise::StatListRequest request{
        .where = {},
        .sort = kTeamSortFields[static_cast<size_t>(kind_ - kFirstTeamSummaryKind)],
        .direction = tdb::DbDirection::Descending,
    };
    franchise::StatListing listing;
    if (const tdb::DbResult result = franchise::TeamStatQueryGame(request, listing); result != tdb::DbResult::Ok) {
        ReportFailure("teams", result);
        return;
    }
    tdb::DbScan& rows = listing.Rows();
    while (rows.Next()) {
        Line line{.id = rows.Int("TGID"_cc), .values = {}};
        // Column 0 is the team itself.
        for (const SummaryColumn& column : columns.subspan(1))
            line.values.push_back(ColumnValue(rows, column));
        rows_.push_back(std::move(line));
    }
    // As with the players, a partly read list is thrown away.
    if (rows.Result() != tdb::DbResult::Ok) {
        ReportFailure("teams", rows.Result());
        rows_.clear();
    }
}

int32_t GameStatSummaryPage::NumColumns()
{
    // The team tables already include the team's own column, while the player categories list
    // figures only, which is why one is added below.
    if (IsTeamKind(kind_))
        return static_cast<int32_t>(TeamSummaryColumns(kind_).size());
    // The label column and the category's figures.
    return static_cast<int32_t>(GameSummaryCategory(kind_ % kSideKinds).columns.size()) + 1;
}

std::string GameStatSummaryPage::CellText(int32_t row, int32_t column)
{
    // The row may equal the number of lines because row 0 is the heading: with 5 lines, rows 0 to
    // 5 are valid. This check also guards the unchecked indexing in PlayerCell and TeamCell.
    if (column < 0 || column >= NumColumns() || row < 0 || row > static_cast<int32_t>(rows_.size()))
        return "-";
    if (IsTeamKind(kind_)) {
        if (row == 0)
            return TeamSummaryColumns(kind_)[static_cast<size_t>(column)].heading;
        return TeamCell(rows_[static_cast<size_t>(row - 1)], column);
    }
    if (row == 0)
        return column == 0 ? franchise::LookupUiText("TE10", kSheetTextLimit)
                           : GameSummaryCategory(kind_ % kSideKinds).columns[static_cast<size_t>(column - 1)].heading;
    return PlayerCell(rows_[static_cast<size_t>(row - 1)], column);
}

// The test for an empty line comes before the column is looked at, so the name cell turns blank
// too. The sum is taken in 64 bits so that it can't overflow.
std::string GameStatSummaryPage::PlayerCell(const Line& line, int32_t column) const
{
    // A player listed for the category who has nothing in any of its columns shows as an empty line.
    if (std::accumulate(line.values.begin(), line.values.end(), int64_t{0}) == 0)
        return " ";
    if (column > 0) {
        const SummaryColumn& shown = GameSummaryCategory(kind_ % kSideKinds).columns[static_cast<size_t>(column - 1)];
        return Figure(shown, line.values[static_cast<size_t>(column - 1)]);
    }
    const std::string name = franchise::FormatPlayerShortName(line.id);
    int32_t position = 0;
    // The position is an extra: if it can't be read, the name is shown without it.
    if (tdb::DbExec("select PPOS into ? from PLGA where PGID = ?"_q, &position, line.id) != tdb::DbResult::Ok)
        return name;
    const std::string_view abbrev = franchise::PosAbbrev({franchise::PosScheme::Player, position});
    return name + " " + std::string(abbrev);
}

std::string GameStatSummaryPage::TeamCell(const Line& line, int32_t column) const
{
    if (column == 0)
        return franchise::CopyTeamNickname(line.id);
    // The column table still contains the team column, so it is indexed by column, while values
    // lacks it and is indexed by column - 1.
    const SummaryColumn& shown = TeamSummaryColumns(kind_)[static_cast<size_t>(column)];
    const int32_t value = line.values[static_cast<size_t>(column - 1)];
    if (shown.field == kPossessionTime) {
        char text[kSheetTextLimit + 1];
        // The seconds are padded to two digits: 1805 gives "30:05".
        std::snprintf(text, sizeof text, "%d:%02d", value / kSecondsPerMinute, value % kSecondsPerMinute);
        return text;
    }
    return Figure(shown, value);
}

}  // namespace ui
