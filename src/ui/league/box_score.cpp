/*
 * Turns the database rows of one chosen game into ready-made text for two lists: the leading
 * players of one figure group, and a line-by-line comparison of the two teams. The game has to be
 * stored first, because both builders take the week, game number and teams from the shared state
 * and not from arguments. A builder formats everything at once, and the text getters then only
 * index the stored strings, so they run no query for rows. Apart from that, fixed tables describe
 * which fields the summary pages show; they depend on neither the game nor the state.
 */
#include "ui/league/box_score.h"

#include <array>
#include <cstdio>
#include <vector>

#include "franchise/data/rows/team_rows.h"
#include "franchise/data/text/ui_text.h"
#include "tdb/condition.h"
#include "tdb/query.h"

namespace ui {

namespace {

using core::FourCc;
using namespace core::literals;
using namespace tdb::literals;
using tdb::DbCol;
using tdb::DbCond;
using tdb::DbDirection;

// The limits count the characters kept, without a terminating zero. Longer text is cut off at the
// limit with no mark that something is missing.
constexpr size_t kTitleLimit = 31;
constexpr size_t kPlayerNameLimit = 95;
constexpr size_t kTeamNameLimit = 31;
constexpr size_t kLeaderCellLimit = 15;
constexpr size_t kTeamStatNameLimit = 19;
constexpr size_t kTeamStatLabelLimit = 15;
constexpr size_t kTeamStatCellLimit = 19;
constexpr int32_t kFieldGoalPoints = 3;
constexpr int32_t kSecondsPerMinute = 60;
// A double on purpose: multiplying by it moves the percentage out of integer arithmetic before the
// division.
constexpr double kPercent = 100.0;

/// How a leader cell is made of the row's fields.
enum class LeaderCell : uint8_t {
    // The formats here are applied by `LeaderFigure`; a new kind needs a case there too, or its
    // cells come out empty.
    Count,       ///< "%d" of a
    OfAttempts,  ///< "%d/%d" of a and b
    KickPoints,  ///< 3 x a + b
};

// `b` is read only by the kinds that combine two fields, so a plain count leaves it at None.
// `title` is a key for the UI text lookup, not the text that is shown.
struct LeaderColumn {
    LeaderCell kind;
    FourCc a;
    FourCc b = FourCc::None;
    const char* title;
};

/// One leader group: its per-game table, the fields of which any above 0 keeps a row, its two sort fields, its
/// title and its four figure columns.
struct LeaderGroup {
    FourCc table;
    // Real fields must stand at the front: the first entry is used unchecked, and reading stops at
    // the first None after it.
    std::array<FourCc, 4> filters;
    // Both sorts run from high to low within a team; the second decides between players who are
    // equal in the first.
    FourCc firstSort;
    FourCc secondSort;
    const char* title;
    std::array<LeaderColumn, 4> columns;
};

// Short name that keeps the table below readable. A group's index in that table is the group
// number callers pass, so reordering the entries changes what every number means. Several groups
// share one table and differ only in their filters, as the first three do with BOFF.
constexpr FourCc kNo = FourCc::None;
using C = LeaderCell;
// clang-format off
constexpr std::array<LeaderGroup, kBoxScoreGroups> kLeaderGroups{{
    {"BOFF"_cc, {"gaat"_cc, kNo, kNo, kNo}, "gaya"_cc, "gaat"_cc, "BS19",
        {{{C::OfAttempts, "gacm"_cc, "gaat"_cc, "BS20"}, {C::Count, "gaya"_cc, kNo, "BS21"},
          {C::Count, "gatd"_cc, kNo, "BS22"}, {C::Count, "gain"_cc, kNo, "BS23"}}}},
    {"BOFF"_cc, {"guat"_cc, kNo, kNo, kNo}, "guya"_cc, "guat"_cc, "BS24",
        {{{C::Count, "guat"_cc, kNo, "BS25"}, {C::Count, "guya"_cc, kNo, "BS21"},
          {C::Count, "gutd"_cc, kNo, "BS22"}, {C::Count, "gulN"_cc, kNo, "BS26"}}}},
    {"BOFF"_cc, {"gcca"_cc, kNo, kNo, kNo}, "gcya"_cc, "gcca"_cc, "BS27",
        {{{C::Count, "gcca"_cc, kNo, "BS28"}, {C::Count, "gcya"_cc, kNo, "BS21"},
          {C::Count, "gctd"_cc, kNo, "BS22"}, {C::Count, "gcrL"_cc, kNo, "BS26"}}}},
    {"BKIC"_cc, {"gkfa"_cc, "gkea"_cc, kNo, kNo}, "gkfa"_cc, "gkfm"_cc, "BS32",
        {{{C::Count, "gkfm"_cc, kNo, "BS33"}, {C::Count, "gkfL"_cc, kNo, "BS26"},
          {C::Count, "gkem"_cc, kNo, "BS34"}, {C::KickPoints, "gkfm"_cc, "gkem"_cc, "BS35"}}}},
    {"BKIC"_cc, {"gpat"_cc, kNo, kNo, kNo}, "gpat"_cc, "gpya"_cc, "BS36",
        {{{C::Count, "gpat"_cc, kNo, "BS37"}, {C::Count, "gpya"_cc, kNo, "BS21"},
          {C::Count, "gppt"_cc, kNo, "BS39"}, {C::Count, "gplN"_cc, kNo, "BS26"}}}},
    {"BKPR"_cc, {"grka"_cc, kNo, kNo, kNo}, "grka"_cc, "grky"_cc, "BS40",
        {{{C::Count, "grka"_cc, kNo, "BS37"}, {C::Count, "grky"_cc, kNo, "BS21"},
          {C::Count, "grkt"_cc, kNo, "BS22"}, {C::Count, "grkL"_cc, kNo, "BS26"}}}},
    {"BKPR"_cc, {"grpa"_cc, kNo, kNo, kNo}, "grpa"_cc, "grpy"_cc, "BS41",
        {{{C::Count, "grpa"_cc, kNo, "BS37"}, {C::Count, "grpy"_cc, kNo, "BS21"},
          {C::Count, "grpt"_cc, kNo, "BS22"}, {C::Count, "grpL"_cc, kNo, "BS26"}}}},
    {"BDEF"_cc, {"gdta"_cc, "glsk"_cc, "glff"_cc, "gsin"_cc}, "gdta"_cc, "glsk"_cc, "PST5",
        {{{C::Count, "gdta"_cc, kNo, "BS43"}, {C::Count, "glsk"_cc, kNo, "BS44"},
          {C::Count, "gsin"_cc, kNo, "BS23"}, {C::Count, "glff"_cc, kNo, "BS45"}}}},
}};
// clang-format on

struct LeaderRow {
    std::string team;
    std::string player;
    // In the order of the group's `columns`; the getters reach them as columns 2 to 5, after team
    // and player.
    std::array<std::string, 4> figures;
};

/// The fields of a team's line in the week's box scores that the comparison reads.
struct TeamLine {
    // Tells a team without a row from a team whose figures are all 0: the first gets blank cells,
    // the second gets zeros.
    bool found = false;
    std::string name;
    int32_t totalYards = 0;
    int32_t firstDowns = 0;
    int32_t thirdDowns = 0;
    int32_t thirdConverted = 0;
    int32_t fourthDowns = 0;
    int32_t fourthConverted = 0;
    int32_t twoPointTries = 0;
    int32_t twoPointGood = 0;
    int32_t redZoneTrips = 0;
    int32_t redZoneTouchdowns = 0;
    int32_t redZoneFieldGoals = 0;
    int32_t rushes = 0;
    int32_t rushYards = 0;
    int32_t passYards = 0;
    int32_t completions = 0;
    int32_t passes = 0;
    int32_t interceptionsThrown = 0;
    int32_t sacks = 0;
    int32_t interceptionsMade = 0;
    int32_t puntReturnYards = 0;
    int32_t kickReturnYards = 0;
    int32_t punts = 0;
    int32_t puntYards = 0;
    int32_t fumblesLost = 0;
    int32_t penalties = 0;
    int32_t penaltyYards = 0;
    int32_t giveaways = 0;
    int32_t possessionSeconds = 0;
};

// One line of the comparison: cell 0 belongs to the first team of the chosen game, cell 1 to the
// second.
struct TeamStatRow {
    std::string label;
    std::array<std::string, 2> cells;
};

struct BoxScoreState {
    BoxScoreGame game;
    // The group that `leaders` was built for. The column titles depend on it, so it has to change
    // together with the list.
    int32_t group = kBoxScoreNoGroup;
    std::vector<LeaderRow> leaders;
    std::vector<TeamStatRow> teamStats;
};
BoxScoreState state;

// Takes its text by value, so a caller's string stays whole and a temporary can be shortened in
// place.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// The result passes two limits: snprintf stops at 63 characters, then `Cut` applies the caller's
// limit. A limit above 63 would therefore have no effect.
template <class... Args>
std::string Format(size_t limit, const char* format, Args... args)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return Cut(text.data(), limit);
}

// Reads from the row the scan stands on, so it may be called only after `Next` has returned true.
std::string LeaderFigure(tdb::DbScan& rows, const LeaderColumn& column)
{
    switch (column.kind) {
    case LeaderCell::Count:
        return Format(kLeaderCellLimit, "%d", rows.Int(column.a));
    case LeaderCell::OfAttempts:
        return Format(kLeaderCellLimit, "%d/%d", rows.Int(column.a), rows.Int(column.b));
    // With 2 field goals and 3 extra points this gives 3 x 2 + 3 = 9.
    case LeaderCell::KickPoints:
        return Format(kLeaderCellLimit, "%d", kFieldGoalPoints * rows.Int(column.a) + rows.Int(column.b));
    }
    return {};
}

// Runs a query of its own for each leader row. Any result other than Ok gives an empty name, and
// the leader row is still kept with its figures.
std::string PlayerName(int32_t player)
{
    std::string first;
    std::string last;
    if (tdb::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player) !=
        tdb::DbResult::Ok)
        return {};
    return Cut(first + " " + last, kPlayerNameLimit);
}

// Builds the condition from the stored game. Being above 0 in a single filter field is enough: in
// the kicking group, a player with extra point tries but no field goal tries is still listed.
DbCond KeptRows(const LeaderGroup& group)
{
    DbCond any = DbCol(group.filters[0]) > 0;
    for (size_t n = 1; n < group.filters.size() && group.filters[n] != kNo; ++n)
        any = any || DbCol(group.filters[n]) > 0;
    return DbCol("SEWN"_cc) == state.game.week && DbCol("SGNM"_cc) == state.game.game && any;
}

/// Two-figure lines of the comparison: "made - tried (percent)", or "0 - 0" with no tries.
std::string RateLine(int32_t first, int32_t second, int32_t made, int32_t tries)
{
    if (tries < 1)
        return "0 - 0";
    // For 5 made of 12 tries, 5 * 100.0 / 12 is 41.67, so the line reads "5 - 12 (41.7)". `first`
    // and `second` are only printed; the percentage comes from `made` and `tries` alone.
    return Format(kTeamStatCellLimit, "%d - %d (%.1f)", first, second, made * kPercent / tries);
}

// An average to one decimal place, with "0.0" when there is nothing to divide by: 100 yards on 30
// rushes gives "3.3".
std::string Quotient(int32_t a, int32_t b)
{
    return b < 1 ? "0.0" : Format(kTeamStatCellLimit, "%.1f", static_cast<double>(a) / b);
}

// Makes one team's column of the comparison. The position in the returned array is the row number,
// and `BoxScoreBuildTeamStats` derives the label key from the same number, so a line inserted or
// moved here shifts the text against its labels.
std::array<std::string, kBoxScoreTeamStatRows> TeamCells(const TeamLine& t)
{
    // Every cell stays empty, the name included, although `ReadTeamLine` has already filled the
    // name in.
    if (!t.found)
        return {};
    // Possession is stored in seconds: 1805 splits into 30 and 5, and the two-digit format below
    // shows "30:05".
    const int32_t minutes = t.possessionSeconds / kSecondsPerMinute;
    const int32_t seconds = t.possessionSeconds % kSecondsPerMinute;
    auto n = [](int32_t value) { return Format(kTeamStatCellLimit, "%d", value); };
    // The number of punts and their average length: 5 punts for 212 yards give "5 - 42.4". With no
    // punts the fixed text avoids a division by zero.
    const std::string punting =
        t.punts < 1 ? "0 - 0.0"
                    : Format(kTeamStatCellLimit, "%d - %.1f", t.punts, static_cast<double>(t.puntYards) / t.punts);
    return {
        Cut(t.name, kTeamStatNameLimit),
        n(t.totalYards),
        n(t.firstDowns),
        RateLine(t.thirdConverted, t.thirdDowns, t.thirdConverted, t.thirdDowns),
        RateLine(t.fourthConverted, t.fourthDowns, t.fourthConverted, t.fourthDowns),
        RateLine(t.twoPointTries, t.twoPointGood, t.twoPointGood, t.twoPointTries),
        Format(kTeamStatCellLimit, "%d - %d - %d", t.redZoneTrips, t.redZoneTouchdowns, t.redZoneFieldGoals),
        Format(kTeamStatCellLimit, "%d - %d", t.rushes, t.rushYards),
        Quotient(t.rushYards, t.rushes),
        n(t.passYards),
        Format(kTeamStatCellLimit, "%d - %d - %d", t.completions, t.passes, t.interceptionsThrown),
        Quotient(t.passYards, t.passes),
        n(t.sacks),
        n(t.interceptionsMade),
        n(t.puntReturnYards),
        n(t.kickReturnYards),
        punting,
        n(t.fumblesLost),
        Format(kTeamStatCellLimit, "%d - %d", t.penalties, t.penaltyYards),
        n(t.giveaways),
        Format(kTeamStatCellLimit, "%d:%02d", minutes, seconds),
    };
}

// Reads the team's row for the chosen week and game. Only the first matching row is used; without
// one, the figures keep their zeros and `found` stays false.
TeamLine ReadTeamLine(int32_t team)
{
    TeamLine t;
    t.name = franchise::TeamRow().DisplayName(team);
    DbCond where =
        DbCol("SEWN"_cc) == state.game.week && DbCol("SGNM"_cc) == state.game.game && DbCol("TGID"_cc) == team;
    tdb::DbScan row(tdb::DbTableList("BTES"_cc), where);
    if (!row.Next())
        return t;
    t.found = true;
    // The field codes mix upper and lower case and some look alike, such as "tspi" for
    // interceptions thrown and "tsDi" for those made, so copy them letter for letter.
    t.totalYards = row.Int("tsoy"_cc);
    t.firstDowns = row.Int("ts1d"_cc);
    t.thirdDowns = row.Int("ts3d"_cc);
    t.thirdConverted = row.Int("ts3c"_cc);
    t.fourthDowns = row.Int("ts4d"_cc);
    t.fourthConverted = row.Int("ts4c"_cc);
    t.twoPointTries = row.Int("ts2a"_cc);
    t.twoPointGood = row.Int("ts2c"_cc);
    t.redZoneTrips = row.Int("tsoz"_cc);
    t.redZoneTouchdowns = row.Int("tsot"_cc);
    t.redZoneFieldGoals = row.Int("tsof"_cc);
    t.rushes = row.Int("tsra"_cc);
    t.rushYards = row.Int("tsor"_cc);
    t.passYards = row.Int("tsop"_cc);
    t.completions = row.Int("tspc"_cc);
    t.passes = row.Int("tspa"_cc);
    t.interceptionsThrown = row.Int("tspi"_cc);
    t.sacks = row.Int("tssk"_cc);
    t.interceptionsMade = row.Int("tsDi"_cc);
    t.puntReturnYards = row.Int("tspr"_cc);
    t.kickReturnYards = row.Int("tskr"_cc);
    t.punts = row.Int("tspu"_cc);
    t.puntYards = row.Int("tsPd"_cc);
    t.fumblesLost = row.Int("tsfl"_cc);
    t.penalties = row.Int("tspe"_cc);
    t.penaltyYards = row.Int("tsPy"_cc);
    t.giveaways = row.Int("tsga"_cc);
    t.possessionSeconds = row.Int("tspt"_cc);
    // A read error is only reported; the line is still returned as found, with whatever the fields
    // gave.
    if (row.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The box score of team %d could not be read.\n", team);
    return t;
}

}  // namespace

// Only stores the choice. Lists built earlier keep the previous game's text until their builder
// runs again.
void BoxScoreSetGame(int32_t week, int32_t game, int32_t firstTeam, int32_t secondTeam, int32_t firstScore,
                     int32_t secondScore)
{
    state.game = {week, game, firstTeam, secondTeam, firstScore, secondScore};
}

const BoxScoreGame& BoxScoreChosenGame()
{
    return state.game;
}

// Replaces the leader list with that of another group. A group out of range changes nothing: the
// old list and its group number both stay.
void BoxScoreBuildLeaders(int32_t group)
{
    if (group < 0 || group >= kBoxScoreGroups)
        return;
    const LeaderGroup& table = kLeaderGroups[static_cast<size_t>(group)];
    // The first team's players come first whichever of the two ids is the higher.
    const DbDirection teams =
        state.game.firstTeam >= state.game.secondTeam ? DbDirection::Descending : DbDirection::Ascending;
    // The condition lets through only the one game, so sorting by team id splits the rows into two
    // blocks. With first team 12 and second team 5 the order is descending, which puts 12 on top.
    tdb::DbScan rows(
        tdb::DbTableList(table.table), KeptRows(table),
        {{"TGID"_cc, teams}, {table.firstSort, DbDirection::Descending}, {table.secondSort, DbDirection::Descending}});
    state.leaders.clear();
    franchise::TeamRow teamNames;
    while (rows.Next()) {
        LeaderRow row;
        row.team = Cut(teamNames.DisplayName(rows.Int("TGID"_cc)), kTeamNameLimit);
        row.player = PlayerName(rows.Int("PGID"_cc));
        for (size_t n = 0; n < table.columns.size(); ++n)
            row.figures[n] = LeaderFigure(rows, table.columns[n]);
        state.leaders.push_back(std::move(row));
    }
    // The loop ends the same way after the last row and after an error; only the result tells them
    // apart. Rows read before an error stay in the list.
    if (rows.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The box score leaders of group %d could not be read.\n", group);
    // Set even when the scan found no rows, so an empty list still has its column titles.
    state.group = group;
}

// Drops the rows and asks for their memory back. With no group set, the four figure columns lose
// their titles too, while the team and player titles remain available.
void BoxScoreCloseLeaders()
{
    state.group = kBoxScoreNoGroup;
    state.leaders.clear();
    state.leaders.shrink_to_fit();
}

void BoxScoreLeaveLeaders() {}

int32_t BoxScoreCurrentGroup()
{
    return state.group;
}

int32_t BoxScoreLeaderRowCount()
{
    return static_cast<int32_t>(state.leaders.size());
}

// Row and column may be any number; whatever lies outside the list gives an empty string. Column 0
// is the team, 1 the player, and from 2 on the figures, so column 4 reads `figures[2]`.
std::string BoxScoreLeaderText(int32_t row, int32_t column)
{
    if (row < 0 || row >= BoxScoreLeaderRowCount())
        return {};
    const LeaderRow& leader = state.leaders[static_cast<size_t>(row)];
    if (column == 0)
        return leader.team;
    if (column == 1)
        return leader.player;
    if (column >= 2 && column < kBoxScoreLeaderColumns)
        return leader.figures[static_cast<size_t>(column - 2)];
    return {};
}

// Team and player titles are the same for every group and need no list. A figure title is taken
// from the current group, so it is empty until a leader list has been built.
std::string BoxScoreLeaderColumnTitle(int32_t column)
{
    if (column == 0)
        return franchise::LookupUiText("RO35", kTitleLimit);
    if (column == 1)
        return franchise::LookupUiText("NC13", kTitleLimit);
    if (column < 2 || column >= kBoxScoreLeaderColumns || state.group < 0 || state.group >= kBoxScoreGroups)
        return {};
    const LeaderGroup& group = kLeaderGroups[static_cast<size_t>(state.group)];
    return franchise::LookupUiText(group.columns[static_cast<size_t>(column - 2)].title, kTitleLimit);
}

// Works from the fixed table alone, so a title can be asked for before its group is built.
std::string BoxScoreGroupTitle(int32_t group)
{
    if (group < 0 || group >= kBoxScoreGroups)
        return {};
    return franchise::LookupUiText(kLeaderGroups[static_cast<size_t>(group)].title, kTitleLimit);
}

// Reads both teams before touching the stored rows, then turns the two per-team columns into rows
// of one label and two cells. The row count is fixed: a team without a row leaves blanks but
// removes no line.
int32_t BoxScoreBuildTeamStats()
{
    const std::array<TeamLine, 2> lines{ReadTeamLine(state.game.firstTeam), ReadTeamLine(state.game.secondTeam)};
    const std::array<std::array<std::string, kBoxScoreTeamStatRows>, 2> cells{TeamCells(lines[0]), TeamCells(lines[1])};
    constexpr int32_t kFirstLabel = 60;
    // Throws away any earlier comparison, so building twice does not add rows.
    state.teamStats.assign(kBoxScoreTeamStatRows, {});
    for (int32_t row = 0; row < kBoxScoreTeamStatRows; ++row) {
        TeamStatRow& line = state.teamStats[static_cast<size_t>(row)];
        // Row 0 holds the team names, and its label is the score given to `BoxScoreSetGame`. The
        // other labels are looked up by number: row 1 gives 60 + 1 - 1, key "BS60", and row 20
        // gives "BS79". The limit of 4 fits two letters and two digits.
        line.label = row == 0
                         ? Format(kTeamStatLabelLimit, "%d - %d", state.game.firstScore, state.game.secondScore)
                         : franchise::LookupUiText(Format(4, "BS%02d", kFirstLabel + row - 1), kTeamStatLabelLimit);
        line.cells = {cells[0][static_cast<size_t>(row)], cells[1][static_cast<size_t>(row)]};
    }
    return kBoxScoreTeamStatRows;
}

void BoxScoreFreeTeamStats()
{
    state.teamStats.clear();
    state.teamStats.shrink_to_fit();
}

// 0 before the first build and after the rows have been freed, which makes every row number
// invalid for the text getter.
int32_t BoxScoreTeamStatRowCount()
{
    return static_cast<int32_t>(state.teamStats.size());
}

std::string BoxScoreTeamStatText(int32_t row, int32_t column)
{
    if (row < 0 || row >= BoxScoreTeamStatRowCount())
        return {};
    const TeamStatRow& line = state.teamStats[static_cast<size_t>(row)];
    if (column == 0)
        return line.label;
    if (column == 1 || column == 2)
        return line.cells[static_cast<size_t>(column - 1)];
    return {};
}

namespace {

using S = SummaryColumn;
// Each list holds the columns that the summary page shows after its label column, in order.
// clang-format off
constexpr SummaryColumn kPassingColumns[] = {
    {"pcpr"_cc, "Rating", true}, {"gaya"_cc, "Yds"}, {"gatd"_cc, "TD"}, {"gain"_cc, "Int"}, {"gacm"_cc, "Comp"},
    {"gaat"_cc, "Att"}, {"pcpp"_cc, "Comp%"}, {"pcpt"_cc, "Avg", true}, {"gasa"_cc, "Sack"}};
// In these lists `true` is set on the averages and on the passing rating, while percentages and
// plain counts leave it out.
constexpr SummaryColumn kRushingColumns[] = {
    {"guya"_cc, "Yds"}, {"gutd"_cc, "TD"}, {"guat"_cc, "Att"}, {"pcsc"_cc, "Avg", true}, {"gufu"_cc, "Fumb"},
    {"gubt"_cc, "BTk"}, {"guyh"_cc, "After Hit"}, {"gu2y"_cc, "20+ Yds"}};
constexpr SummaryColumn kReceivingColumns[] = {
    {"gcca"_cc, "Rec"}, {"gcya"_cc, "Yds"}, {"pcra"_cc, "Avg", true}, {"gctd"_cc, "TD"}, {"gcyc"_cc, "YAC"},
    {"pcrc"_cc, "Avg YAC", true}, {"gcdr"_cc, "Drops"}};
constexpr SummaryColumn kBlockingColumns[] = {{"gopa"_cc, "Pancake"}};
constexpr SummaryColumn kDefensiveColumns[] = {
    {"gdta"_cc, "Tack"}, {"gdtl"_cc, "Tack Loss"}, {"glsk"_cc, "Sack"}, {"gsin"_cc, "Int"}, {"gsiy"_cc, "Int Yds"},
    {"pcia"_cc, "Int Avg", true}, {"gslR"_cc, "Int Long"}, {"gdpd"_cc, "Pass Defl"}, {"glff"_cc, "FF"},
    {"glfr"_cc, "Fumb Rec"}, {"glfy"_cc, "Fumb Yds"}, {"glbl"_cc, "Block"}, {"glsa"_cc, "Safety"}};
constexpr SummaryColumn kKickingColumns[] = {
    {"gkfm"_cc, "FGM"}, {"gkfa"_cc, "FGA"}, {"pcfp"_cc, "FG%"}, {"gkfL"_cc, "FG Long"}, {"gkfb"_cc, "FG Block"},
    {"gkem"_cc, "XPM"}, {"gkea"_cc, "XPA"}, {"pcxp"_cc, "XP%"}, {"gkeb"_cc, "XP Block"}, {"gkma"_cc, "FGM 17-29"},
    {"gkaa"_cc, "FGA 17-29"}, {"gkmc"_cc, "FGM 30-39"}, {"gkac"_cc, "FGA 30-39"}, {"gkmd"_cc, "FGM 40-49"},
    {"gkad"_cc, "FGA 40-49"}, {"gkme"_cc, "FGM 50+"}, {"gkae"_cc, "FGA 50+"}, {"gknk"_cc, "No of Kicks"}};
constexpr SummaryColumn kPuntingColumns[] = {
    {"pcua"_cc, "Avg", true}, {"gpat"_cc, "No of Punts"}, {"gpya"_cc, "Yds"}, {"gpny"_cc, "Net Yds"},
    {"pcun"_cc, "Net Avg", true}, {"gpbl"_cc, "Block"}, {"gppt"_cc, "In 20"}, {"gptb"_cc, "Touchbacks"}};
constexpr SummaryColumn kKickReturnColumns[] = {
    {"pcka"_cc, "Avg", true}, {"grka"_cc, "Returns"}, {"grky"_cc, "Yds"}, {"grkt"_cc, "TD"}};
constexpr SummaryColumn kPuntReturnColumns[] = {
    {"pcpa"_cc, "Avg", true}, {"grpa"_cc, "Returns"}, {"grpy"_cc, "Yds"}, {"grpt"_cc, "TD"}};

// Looked up by position, not by the number that opens each entry. The two part ways after
// Receiving: position 3 is Blocking, which carries 4, and both return categories carry 8.
constexpr std::array<SummaryCategory, kSummaryCategories> kSummaryCategoryTable{{
    {0, "Passing", kPassingColumns},
    {1, "Rushing", kRushingColumns},
    {2, "Receiving", kReceivingColumns},
    {4, "Blocking", kBlockingColumns},
    {5, "Defensive", kDefensiveColumns},
    {6, "Kicking", kKickingColumns},
    {7, "Punting", kPuntingColumns},
    {8, "Kick return", kKickReturnColumns},
    {8, "Punt return", kPuntReturnColumns},
}};

// Unlike the player lists above, each team list names the team itself as its first column.
constexpr SummaryColumn kTeamOverallColumns[] = {
    {"TGID"_cc, "Team"}, {"tsoy"_cc, "Total Off"}, {"ts1d"_cc, "1st Downs"}, {"TCtd"_cc, "3rd Dwn %"},
    {"TCfd"_cc, "4th Dwn %"}, {"TCt2"_cc, "2-point %"}, {"tsPy"_cc, "Pen Yards"}, {"tsfl"_cc, "Fum Lost"},
    {"tsga"_cc, "TOs"}, {"tspt"_cc, "Possession"}, {"tsTy"_cc, "Tot Yards"}};
constexpr SummaryColumn kTeamOffenceColumns[] = {
    {"TGID"_cc, "Team"}, {"tsTy"_cc, "Tot Yards"}, {"tsor"_cc, "Rush Yds"}, {"tsra"_cc, "Rush Att"},
    {"TCra"_cc, "Rush Avg.", true}, {"tsop"_cc, "Pass Yds"}, {"tspa"_cc, "Pass Att"}, {"tspc"_cc, "Pass Comp"},
    {"tspi"_cc, "Pass Int"}, {"TCpa"_cc, "Pass Avg.", true}, {"tsga"_cc, "Giveaway"}, {"tsoz"_cc, "RZ Atts"},
    {"tsot"_cc, "RZ TDs"}, {"tsof"_cc, "RZ FGs"}, {"TCrz"_cc, "RZ %"}};
constexpr SummaryColumn kTeamDefenceColumns[] = {
    {"TGID"_cc, "Team"}, {"tssk"_cc, "Sack"}, {"tsDi"_cc, "Def Ints"}, {"tsta"_cc, "Takeaway"},
    {"tsdr"_cc, "RZ Stands"}, {"tsdt"_cc, "RZTD Allow"}, {"tsdf"_cc, "RZFG Allow"}, {"TCdz"_cc, "RZ %"}};
// The punting average is the punting yards over the punts; the passing view's interceptions do not belong here.
constexpr SummaryColumn kTeamSpecialColumns[] = {
    {"TGID"_cc, "Team"}, {"tspr"_cc, "PRet Yards"}, {"tskr"_cc, "KRet Yards"}, {"tsPd"_cc, "Avg Punt", false, "tspu"_cc},
    {"tsst"_cc, "ST TDs"}};
// clang-format on

constexpr std::array<std::span<const SummaryColumn>, kLastTeamSummaryKind - kFirstTeamSummaryKind + 1>
    kTeamSummaryTable{kTeamOverallColumns, kTeamOffenceColumns, kTeamDefenceColumns, kTeamSpecialColumns};

}  // namespace

// A number out of range falls back to Passing, so the caller always gets a usable category. The
// reference points into the constant table and stays valid for the whole run.
const SummaryCategory& GameSummaryCategory(int32_t category)
{
    if (category < 0 || category >= kSummaryCategories)
        category = 0;
    return kSummaryCategoryTable[static_cast<size_t>(category)];
}

// Unlike the category lookup there is no fallback: an unknown kind gives an empty span. The first
// valid kind maps to entry 0, so the table must keep the order overall, offence, defence, special
// teams.
std::span<const SummaryColumn> TeamSummaryColumns(int32_t kind)
{
    if (kind < kFirstTeamSummaryKind || kind > kLastTeamSummaryKind)
        return {};
    return kTeamSummaryTable[static_cast<size_t>(kind - kFirstTeamSummaryKind)];
}

}  // namespace ui
