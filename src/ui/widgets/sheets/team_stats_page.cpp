/*
 * Shows one team's schedule, season totals or player figures as the cells of a sheet. The two
 * toggles choose the team and the category, and stepping either one runs Build, which empties
 * games_, totals_ and players_ and refills the one that the category needs. The size and text
 * methods then read that cache, so it has to match category_ whenever they are called. Player
 * categories are driven by a table that gives the query, the headings and the rule for the team's
 * total row. Sheet column 0 holds the name there, so sheet column n is entry n - 1 of the table's
 * columns and of a line's values.
 */
#include "ui/widgets/sheets/team_stats_page.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/team_rows.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "tdb/condition.h"
#include "tdb/query.h"
#include "ui/league/box_score.h"
#include "ui/widgets/sheets/game_results.h"

namespace ui {

namespace {

using core::FourCc;
using franchise::StatCategory;
using franchise::WeekType;
using namespace core::literals;
using namespace tdb::literals;

constexpr int32_t kLeagueTeamType = 0;
constexpr int32_t kRegularSeasonGames = 16;
// Statuses 2 to 4 count as a finished game. 2 and 3 name the winning side, and GameCell shows what
// is left, 4, as a tie.
constexpr int32_t kFirstResultStatus = 2;
constexpr int32_t kLastResultStatus = 4;
constexpr int32_t kAwayWin = 2;
constexpr int32_t kHomeWin = 3;
constexpr int32_t kScheduleColumns = 4;
constexpr int32_t kBoxScoreColumn = 3;
constexpr int32_t kTotalsColumns = 2;
constexpr size_t kLongestName = 18;
constexpr double kPercent = 100.0;
constexpr const char* kBoxScorePage = "screens\\OffField\\OBJComputer\\KGLcom\\BoxScores\\BoxScores";

/// How the team's total of a player column is made.
enum class Total : uint8_t {
    Sum,
    Longest,       ///< the most of any player
    Average,       ///< the sum of column `a` over the sum of column `b`, "%.1f"
    Percentage,    ///< the same in whole percent
    PasserRating,  ///< of the summed attempts, yards, completions, touchdowns and interceptions
};

// `a` and `b` are sheet columns counted from 1, read for Average and Percentage alone. The rushing
// average has a = 2 and b = 1, so it divides the sum of column 2 by the sum of column 1. `tenths`
// affects the players' rows; the total row is formatted by its Total rule instead.
struct PlayerColumn {
    const char* heading;
    FourCc field;
    bool tenths = false;
    Total total = Total::Sum;
    int32_t a = 0;
    int32_t b = 0;
};

// `firstOrder` is the field the rows are sorted by until the user sorts, and it need not be a
// column on show: kicking starts ordered by skfa while its first column is skaa. Two categories
// may share a `list` and differ in their columns, as the two Returns entries do.
struct PlayerCategory {
    const char* name;
    StatCategory list;
    FourCc firstOrder;
    std::vector<PlayerColumn> columns;
};

using T = Total;
// Passing's columns 1 to 6 are attempts, completions, yards, the percentage, touchdowns and interceptions.
const std::array<PlayerCategory, TeamStatsPage::kCategories - TeamStatsPage::kFirstPlayerCategory> kPlayerCategories{{
    {"BS19",
     StatCategory::Passing,
     "saat"_cc,
     {{"BS25", "saat"_cc},
      {"OB05", "sacm"_cc},
      {"BS21", "saya"_cc},
      {"OB27", "pcpp"_cc, false, T::Percentage, 2, 1},
      {"TE09", "satd"_cc},
      {"TE19", "sain"_cc},
      {"PS14", "salN"_cc, false, T::Longest},
      {"TE11", "pcpr"_cc, true, T::PasserRating}}},
    {"BS24",
     StatCategory::Rushing,
     "suat"_cc,
     {{"BS25", "suat"_cc},
      {"BS21", "suya"_cc},
      {"TE20", "pcsc"_cc, true, T::Average, 2, 1},
      {"PS14", "sulN"_cc, false, T::Longest},
      {"TE09", "sutd"_cc}}},
    {"BS27",
     StatCategory::Receiving,
     "scca"_cc,
     {{"TR77", "scca"_cc},
      {"BS21", "scya"_cc},
      {"BS38", "pcra"_cc, true, T::Average, 2, 1},
      {"PS14", "scrL"_cc, false, T::Longest},
      {"TE09", "sctd"_cc}}},
    {"TE01",
     StatCategory::Kicking,
     "skfa"_cc,
     {{"TE22", "skaa"_cc}, {"TE14", "skac"_cc}, {"TE15", "skad"_cc}, {"TE16", "skae"_cc}}},
    {"BS36",
     StatCategory::Punting,
     "spat"_cc,
     {{"BS25", "spat"_cc},
      {"BS38", "pcua"_cc, true, T::Average, 3, 1},
      {"BS21", "spya"_cc},
      {"TR98", "sptb"_cc},
      {"BS39", "sppt"_cc},
      {"PS14", "splN"_cc, false, T::Longest},
      {"TE21", "spbl"_cc}}},
    {"BS41",
     StatCategory::Returns,
     "srpa"_cc,
     {{"BS25", "srpa"_cc},
      {"BS21", "srpy"_cc},
      {"BS38", "pcpa"_cc, true, T::Average, 2, 1},
      {"PS14", "srpL"_cc, false, T::Longest},
      {"TE09", "srpt"_cc}}},
    {"PS38",
     StatCategory::Returns,
     "srka"_cc,
     {{"BS25", "srka"_cc},
      {"BS21", "srky"_cc},
      {"BS38", "pcka"_cc, true, T::Average, 2, 1},
      {"PS14", "srkL"_cc, false, T::Longest},
      {"TE09", "srkt"_cc}}},
    {"PST5", StatCategory::Defensive, "sdta"_cc, {{"PS19", "sdta"_cc}, {"OB08", "slsk"_cc}, {"PS43", "slfr"_cc}}},
    {"BS72",
     StatCategory::Defensive,
     "ssin"_cc,
     {{"BS23", "ssin"_cc},
      {"BS21", "ssiy"_cc},
      {"BS38", "pcia"_cc, true, T::Average, 2, 1},
      {"PS14", "sslR"_cc, false, T::Longest},
      {"TE09", "ssit"_cc}}},
}};

struct TotalLine {
    const char* label;
    FourCc field;
};
// The order here is the order of the rows: entry 0 is sheet row 1. BuildTotals fills totals_ in
// the same order, so one index serves both the label and the figure.
constexpr std::array<TotalLine, 15> kTotalLines{{
    {"TR42", "ts1d"_cc},
    {"TR44", "ts3c"_cc},
    {"TR47", "ts4c"_cc},
    {"TE03", "tsoy"_cc},
    {"TE04", "tsor"_cc},
    {"IS33", "tsra"_cc},
    {"TE05", "tsop"_cc},
    {"IS05", "tspc"_cc},
    {"IS31", "tspa"_cc},
    {"TR30", "tspi"_cc},
    {"OB08", "tssk"_cc},
    {"TE09", "TTtd"_cc},
    {"OB19", "tsrt"_cc},
    {"TE90", "tsPt"_cc},
    {"TE91", "tsdd"_cc},
}};

// Indexed by category_ itself, so the order must follow kScheduleCategory (0) and kTotalsCategory
// (1).
constexpr std::array<const char*, 2> kFixedCategoryNames{"OB02", "TE02"};
constexpr std::array<const char*, kScheduleColumns> kScheduleHeadings{"NH01", "NC03", "TE25", "BS00"};

std::string Text(const char* id)
{
    return franchise::LookupUiText(id, kSheetTextLimit);
}

// Text beyond kSheetTextLimit characters is cut, and the extra byte holds the terminator. The
// arguments pass through C varargs, so a std::string must be given as c_str().
template <class... Args>
std::string Format(const char* format, Args... args)
{
    std::array<char, kSheetTextLimit + 1> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

// Null for the schedule, the totals and anything out of range; category 2 is entry 0.
// BuildPlayers, TotalCell and the player part of CellText dereference the answer, so they may run
// only while category_ is a player category.
const PlayerCategory* PlayerCategoryOf(int32_t category)
{
    if (category < TeamStatsPage::kFirstPlayerCategory || category >= TeamStatsPage::kCategories)
        return nullptr;
    return &kPlayerCategories[static_cast<size_t>(category - TeamStatsPage::kFirstPlayerCategory)];
}

std::string PlayerName(int32_t player)
{
    std::string first;
    std::string last;
    if (tdb::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player) !=
        tdb::DbResult::Ok)
        return "DB ERROR";
    std::string name = first + " " + last;
    // Eighteen characters still fit. A first name of 11 letters and a last name of 7 make 19 with
    // the space, so that name is shortened. Without a first name there is no initial to take, and
    // the name keeps its length.
    if (name.size() > kLongestName && !first.empty())
        name = franchise::InitialAndName(first, last);
    return name;
}

/// The team's average to the tenth, "%.1f" of the quotient of its sums: a player's figure is a tenth of a stored whole,
/// the team's is worked out from the sums.
std::string Quotient(int64_t a, int64_t b)
{
    // A zero divisor, such as a team without attempts, gives "0.0" instead of a division by zero.
    // Sums of 450 and 100 give "4.5".
    return b == 0 ? "0.0" : Format("%.1f", static_cast<double>(a) / static_cast<double>(b));
}

}  // namespace

int32_t TeamStatsPage::Team() const
{
    // With an empty team list the index stays 0, which is already out of range, so callers get
    // kNoTeam rather than a read past the end.
    if (teamIndex_ < 0 || teamIndex_ >= static_cast<int32_t>(teams_.size()))
        return franchise::kNoTeam;
    return teams_[static_cast<size_t>(teamIndex_)];
}

void TeamStatsPage::Initialize()
{
    teams_.clear();
    int32_t id = 0;
    // A team that has moved to another city plays on in the league, and its user keeps his page.
    tdb::DbScan rows("select TGID into ? from TEAM where TTYP = ? or TTYP = ?"_q, &id, kLeagueTeamType,
                     franchise::kRelocatedTeamType);
    // Each successful Next() writes the row's TGID into `id`, which must therefore outlive the
    // scan.
    while (rows.Next())
        teams_.push_back(id);
    // A user who runs no league team (a free agent, no team or none read) sees the league's first team.
    int32_t team = franchise::FranUserTeamId();
    if (std::find(teams_.begin(), teams_.end(), team) == teams_.end())
        team = franchise::LeagueTeamIdAt(0);
    const auto at = std::find(teams_.begin(), teams_.end(), team);
    // If even the fallback team is not in the list, the first entry is used.
    teamIndex_ = at == teams_.end() ? 0 : static_cast<int32_t>(at - teams_.begin());
    category_ = kScheduleCategory;
    userSorted_ = false;
    ClearSort();
    // Build comes last because it reads the team index, the category and the sort set above.
    Build();
}

// The team list and record_ are left alone: Initialize clears the first, and BuildTotals rewrites
// the second before it is shown.
void TeamStatsPage::Shutdown()
{
    games_.clear();
    totals_.clear();
    players_.clear();
}

std::string TeamStatsPage::ToggleTitle(int32_t toggle)
{
    return Text(toggle == 0 ? "TR01" : "TR03");
}

std::string TeamStatsPage::ToggleValue(int32_t toggle)
{
    if (toggle == 0)
        return franchise::TeamRow().DisplayName(Team());
    if (const PlayerCategory* players = PlayerCategoryOf(category_))
        return Text(players->name);
    // StepCategory keeps category_ within 0 to 10, so a null from PlayerCategoryOf leaves just 0
    // and 1, the two entries of this array.
    return Text(kFixedCategoryNames[static_cast<size_t>(category_)]);
}

void TeamStatsPage::StepTeam(int32_t step)
{
    const int32_t count = static_cast<int32_t>(teams_.size());
    if (count == 0)
        return;
    // Adding count keeps the dividend from going negative: with 32 teams, a step of -1 from index
    // 0 gives 31 % 32 = 31. The category and the user's sort carry over to the new team.
    teamIndex_ = (teamIndex_ + count + step) % count;
    Build();
}

void TeamStatsPage::StepCategory(int32_t step)
{
    category_ = (category_ + kCategories + step) % kCategories;
    // A sort column has no meaning in another category: passing has a column 8, rushing ends at 5.
    // The new category therefore starts from its own firstOrder.
    userSorted_ = false;
    // The sort is set before Build because BuildPlayers takes its direction from it. Column 1 is
    // marked as sorted, but while userSorted_ is false the rows follow firstOrder.
    if (category_ >= kFirstPlayerCategory)
        SetSort(1, SortDirection::Descending);
    else
        ClearSort();
    Build();
}

void TeamStatsPage::ToggleLeft(int32_t toggle)
{
    if (toggle == 0)
        StepTeam(-1);
    else if (toggle == 1)
        StepCategory(-1);
}

void TeamStatsPage::ToggleRight(int32_t toggle)
{
    if (toggle == 0)
        StepTeam(1);
    else if (toggle == 1)
        StepCategory(1);
}

void TeamStatsPage::Build()
{
    // All three are emptied, not just the one about to be filled, because the builders append and
    // the previous category's rows must not linger.
    games_.clear();
    totals_.clear();
    players_.clear();
    if (category_ == kScheduleCategory)
        BuildSchedule();
    else if (category_ == kTotalsCategory)
        BuildTotals();
    else
        BuildPlayers();
}

void TeamStatsPage::BuildSchedule()
{
    const int32_t team = Team();
    // BTES supplies the week whose box scores are held. A game of any other week gets no box
    // score, even when it has been played.
    int32_t storedWeek = -1;
    const bool stored = tdb::DbExec("select SEWN into ? from BTES"_q, &storedWeek) == tdb::DbResult::Ok;
    // The value read here is not used again; what counts is whether the query for this team
    // succeeds.
    int32_t teamWeek = -1;
    const bool teamStored =
        stored && tdb::DbExec("select SEWN into ? from BTES where TGID = ?"_q, &teamWeek, team) == tdb::DbResult::Ok;
    franchise::CalendarTable& games = *franchise::Season().CursorOfKind(franchise::CalendarKind::PeerTasks);
    // The cursor belongs to the season and may have been left anywhere by earlier use.
    games.Rewind();
    while (games.Next()) {
        const franchise::PeerTaskRow row = franchise::PeerTaskRowOf(games.CurrentEntry());
        if (!row.Involves(team) || row.weekType != WeekType::Regular)
            continue;
        // The sheet has 16 game rows, so the scan ends once they are filled.
        if (games_.size() == static_cast<size_t>(kRegularSeasonGames))
            break;
        Game game{.slot = row.slot, .week = row.week, .number = row.game, .home = row.home, .away = row.away};
        // A game without a readable result is skipped, so games_ can hold fewer than 16 entries;
        // CellText leaves the remaining rows blank.
        const std::optional<GameResult> result = ReadGameResult(row);
        if (!result)
            continue;
        game.homeScore = result->homeScore;
        game.awayScore = result->awayScore;
        game.status = result->status;
        const bool played = game.status >= kFirstResultStatus && game.status <= kLastResultStatus;
        game.boxScore = played && teamStored && game.week == storedWeek;
        games_.push_back(game);
    }
}

void TeamStatsPage::BuildTotals()
{
    const int32_t team = Team();
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    // A failed read is reported but does not stop the page: the record is still formatted and the
    // totals are still queried.
    if (tdb::DbExec("select TSWI into ?, TSLO into ?, TSTI into ? from TEAM where TGID = ?"_q, &wins, &losses, &ties,
                    team) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The record of team %d could not be read.\n", team);
    record_ = Format("%d - %d - %d", wins, losses, ties);
    franchise::StatListRequest request{.where = tdb::DbCol("TEAM"_cc, "TGID"_cc) == team, .sort = "TGID"_cc};
    franchise::StatListing listing;
    // Next() must succeed before any field is read, and it is tried only when the query itself
    // went well. Otherwise the page shows a zero on every line.
    if (franchise::TeamStatQuerySeason(request, listing) != tdb::DbResult::Ok || !listing.Rows().Next()) {
        totals_.assign(kTotalLines.size(), 0);
        return;
    }
    for (const TotalLine& line : kTotalLines)
        totals_.push_back(listing.Rows().Int(line.field));
}

// Appends to players_ without clearing it, so the caller must empty the list first, as Build and
// SortByColumn do.
void TeamStatsPage::BuildPlayers()
{
    const PlayerCategory& category = *PlayerCategoryOf(category_);
    FourCc order = category.firstOrder;
    // Sheet column 3 of passing is columns[2], so a user's sort there orders by saya. The range
    // check keeps a cleared or foreign sort column from indexing the table.
    if (userSorted_ && SortColumn() >= 1 && SortColumn() <= static_cast<int32_t>(category.columns.size()))
        order = category.columns[static_cast<size_t>(SortColumn() - 1)].field;
    franchise::StatListRequest request{
        .where = tdb::DbCol("PLAY"_cc, "TGID"_cc) == Team(),
        .sort = order,
        .direction =
            Direction() == SortDirection::Ascending ? tdb::DbDirection::Ascending : tdb::DbDirection::Descending,
    };
    franchise::StatListing listing;
    const tdb::DbResult result = franchise::StatQuerySeason(category.list, request, franchise::CalSeasonIndex(),
                                                            franchise::StatTeamFilter::TeamPlayersOnly, listing);
    // On failure players_ stays empty, and the page is left with its heading row and a total row
    // of zero sums.
    if (result != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The team's player statistics could not be read (%.*s).\n",
                     static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
        return;
    }
    std::vector<int32_t> ids;
    tdb::DbScan& rows = listing.Rows();
    while (rows.Next()) {
        PlayerLine line;
        // Values are stored in table order, which is what lets CellText and TotalCell find sheet
        // column n at values[n - 1].
        for (const PlayerColumn& column : category.columns)
            line.values.push_back(rows.Int(column.field));
        ids.push_back(rows.Int("PGID"_cc));
        players_.push_back(std::move(line));
    }
    // The names are fetched after the scan has run out, since PlayerName runs a query of its own
    // for each player. ids and players_ grew together, so the same index belongs to the same
    // player.
    for (size_t n = 0; n < ids.size(); ++n)
        players_[n].name = PlayerName(ids[n]);
}

int32_t TeamStatsPage::NumRows()
{
    if (category_ == kScheduleCategory)
        return kRegularSeasonGames + 1;
    if (category_ == kTotalsCategory)
        return static_cast<int32_t>(kTotalLines.size()) + 1;
    // The two extra rows are the heading and the team's total: five players make seven rows.
    return static_cast<int32_t>(players_.size()) + 2;
}

int32_t TeamStatsPage::NumColumns()
{
    if (category_ == kScheduleCategory)
        return kScheduleColumns;
    if (category_ == kTotalsCategory)
        return kTotalsColumns;
    return static_cast<int32_t>(PlayerCategoryOf(category_)->columns.size()) + 1;
}

std::string TeamStatsPage::GameCell(const Game& game, int32_t column) const
{
    const int32_t team = Team();
    // Everything below is told from the side of the team on show, so a home win is a loss when
    // that team was the visitor.
    const bool home = game.home == team;
    switch (column) {
    case 0:
        return franchise::CalFormatSlot(game.slot, franchise::ClockStyle::AmPm).date;
    case 1: {
        const std::string opponent = franchise::TeamRow().ShortName(home ? game.away : game.home);
        return home ? opponent : Format("at %s", opponent.c_str());
    }
    case 2: {
        if (game.status < kFirstResultStatus || game.status > kLastResultStatus)
            return Text("BS52");
        const bool won = (game.status == kHomeWin && home) || (game.status == kAwayWin && !home);
        const bool lost = (game.status == kHomeWin && !home) || (game.status == kAwayWin && home);
        // The home score is printed first whichever side the team was on: a visitor that wins 24
        // to 17 reads "W 17-24".
        return Format(won ? "W %d-%d" : lost ? "L %d-%d" : "T %d-%d", game.homeScore, game.awayScore);
    }
    default:
        return Text(game.boxScore ? "TS99" : "BS52");
    }
}

// Valid for columns from 1 up; column 0 of the total row is the team's name, which CellText
// supplies.
std::string TeamStatsPage::TotalCell(int32_t column) const
{
    const PlayerCategory& category = *PlayerCategoryOf(category_);
    const PlayerColumn& spec = category.columns[static_cast<size_t>(column - 1)];
    // Takes a sheet column counted from 1, like `a` and `b`, and adds in 64 bits.
    auto sum = [&](int32_t of) {
        int64_t total = 0;
        for (const PlayerLine& line : players_)
            total += line.values[static_cast<size_t>(of - 1)];
        return total;
    };
    switch (spec.total) {
    case Total::Sum:
        return std::to_string(sum(column));
    case Total::Longest: {
        // Starting from 0 means a list without players, or with negative figures alone, shows 0.
        int32_t most = 0;
        for (const PlayerLine& line : players_)
            most = std::max(most, line.values[static_cast<size_t>(column - 1)]);
        return std::to_string(most);
    }
    case Total::Average:
        return Quotient(sum(spec.a), sum(spec.b));
    case Total::Percentage: {
        // The team's completions over its attempts: the players' percentages do not add up.
        const int64_t tries = sum(spec.b);
        // The multiplication comes first because the division is between whole numbers: 205 of 320
        // gives 20500 / 320 = 64, while dividing first would give 0. The fraction is dropped, not
        // rounded.
        return std::to_string(tries == 0 ? 0
                                         : static_cast<int32_t>(sum(spec.a) * static_cast<int64_t>(kPercent) / tries));
    }
    case Total::PasserRating: {
        // These column numbers are fixed to the passing entry of kPlayerCategories, so reordering
        // its first six columns would feed the wrong sums to the rating. The call takes yards (3)
        // before completions (2).
        const float rating = franchise::StatPasserRating(static_cast<int32_t>(sum(1)), static_cast<int32_t>(sum(3)),
                                                         static_cast<int32_t>(sum(2)), static_cast<int32_t>(sum(5)),
                                                         static_cast<int32_t>(sum(6)));
        return Format("%.1f", static_cast<double>(rating));
    }
    }
    return {};
}

std::string TeamStatsPage::CellText(int32_t row, int32_t column)
{
    // The table and list lookups below rely on this check for their bounds, including the players_
    // index of row - 2.
    if (column < 0 || column >= NumColumns() || row < 0 || row >= NumRows())
        return {};
    if (category_ == kScheduleCategory) {
        if (row == 0)
            return Text(kScheduleHeadings[static_cast<size_t>(column)]);
        // NumRows reports 17 rows for the schedule however many games were loaded, so rows past
        // the last game are blank.
        if (row > static_cast<int32_t>(games_.size()))
            return {};
        return GameCell(games_[static_cast<size_t>(row - 1)], column);
    }
    if (category_ == kTotalsCategory) {
        if (row == 0)
            return column == 0 ? record_ : Text("TE02");
        const size_t line = static_cast<size_t>(row - 1);
        if (column == 0)
            return Text(kTotalLines[line].label);
        return line < totals_.size() ? std::to_string(totals_[line]) : "0";
    }
    const PlayerCategory& category = *PlayerCategoryOf(category_);
    if (row == 0)
        return column == 0 ? Text("TE10") : Text(category.columns[static_cast<size_t>(column - 1)].heading);
    if (row == 1)
        return column == 0 ? franchise::TeamRow().DisplayName(Team()) : TotalCell(column);
    // Rows 0 and 1 are the heading and the team's total, so the first player is on row 2.
    const PlayerLine& line = players_[static_cast<size_t>(row - 2)];
    if (column == 0)
        return line.name;
    const PlayerColumn& spec = category.columns[static_cast<size_t>(column - 1)];
    const int32_t value = line.values[static_cast<size_t>(column - 1)];
    return spec.tenths ? franchise::FormatTenths(value) : std::to_string(value);
}

void TeamStatsPage::SelectCell(int32_t row, int32_t column)
{
    // Row 0 is the heading, and rows beyond the loaded games are blank, so neither can be opened.
    if (category_ != kScheduleCategory || column != kBoxScoreColumn || row < 1 ||
        row > static_cast<int32_t>(games_.size()))
        return;
    const Game& game = games_[static_cast<size_t>(row - 1)];
    if (!game.boxScore)
        return;
    // The game is chosen before the page loads, because LoadPage is handed nothing but the page's
    // path.
    BoxScoreSetGame(game.week, game.number, game.home, game.away, game.homeScore, game.awayScore);
    const std::array<const char*, 1> page{kBoxScorePage};
    (void)Call("LoadPage", page);
}

bool TeamStatsPage::SortByColumn(int32_t column, int32_t)
{
    if (category_ < kFirstPlayerCategory || column < 1 || column >= NumColumns())
        return false;
    // The sort is taken before the query, since BuildPlayers reads both the column and the
    // direction from it. Setting userSorted_ is what makes the column count there.
    TakeSort(column, SortDirection::Descending);
    userSorted_ = true;
    players_.clear();
    BuildPlayers();
    return true;
}

}  // namespace ui
