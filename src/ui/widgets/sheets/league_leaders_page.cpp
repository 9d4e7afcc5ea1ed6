/*
 * Turns a filter (league, conference or team) and a group of statistics into a ranked table of
 * text. Initialize builds the filters. After that a toggle step or a sort changes filter_, group_
 * or sortStat_, sets the sorted column and direction, and then calls Build, which fetches the
 * player ids and formats their figures. That order matters, because Build reads the direction to
 * decide whether to reverse the rows. CellText only reads what Build left behind. The number of
 * leading columns depends on the filter, so column positions are worked out through
 * FirstFigureColumn each time.
 */
#include "ui/widgets/sheets/league_leaders_page.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "tdb/query.h"

namespace ui {

namespace {

using namespace tdb::literals;
using franchise::StatCategory;

constexpr int32_t kMostStatistics = 7;
constexpr int32_t kTenths = 10;

/// One group of the second toggle: its name, its statistics, the one it ranks by at first, and the list that holds
/// their figures.
struct LeaderGroup {
    const char* name;
    // Shorter groups leave zeros at the end, which are not statistics to show.
    std::array<int32_t, kMostStatistics> statistics;
    // Bounds every walk over statistics and, through NumColumns, the columns that CellText and
    // SortByColumn accept.
    int32_t count;
    // Must be one of the group's own statistics, or StatisticColumn would mark the first figure
    // column while the ranking used another statistic.
    int32_t defaultStatistic;
    StatCategory list;
};
// clang-format off
constexpr std::array<LeaderGroup, LeagueLeadersPage::kGroups> kGroupTable{{
    {"BS19", {1, 2, 3, 4, 5, 6, 7}, 7, 7, StatCategory::Passing},
    {"BS24", {8, 9, 10, 11, 12}, 5, 8, StatCategory::Rushing},
    {"BS27", {13, 14, 15, 16, 17}, 5, 13, StatCategory::Receiving},
    {"OB08", {18}, 1, 18, StatCategory::Defensive},
    {"PS19", {19}, 1, 19, StatCategory::Defensive},
    {"TR30", {20, 21, 22, 23}, 4, 20, StatCategory::Defensive},
    {"BS29", {24, 25, 26, 27}, 4, 25, StatCategory::Defensive},
    {"BS40", {28, 29, 30, 31, 32}, 5, 30, StatCategory::Returns},
    {"BS41", {33, 34, 35, 36, 37}, 5, 35, StatCategory::Returns},
    {"BS36", {39, 40, 41, 42, 43, 44, 45}, 7, 41, StatCategory::Punting},
    {"TE01", {49, 50, 51, 52, 53, 55}, 6, 49, StatCategory::Kicking},
}};
// clang-format on

const LeaderGroup& GroupOf(int32_t group)
{
    // There is no range check here. Step keeps group_ within 0 to kGroups - 1 by wrapping it.
    return kGroupTable[static_cast<size_t>(group)];
}

std::string Text(const char* id)
{
    return franchise::LookupUiText(id, kSheetTextLimit);
}

SortDirection DefaultDirection(int32_t statistic)
{
    return StatCategoryRanksDescending(statistic) ? SortDirection::Descending : SortDirection::Ascending;
}

// A value of 253 becomes "25.3" as Tenths, "2530" as RatioTenths and "253" as Count.
std::string Figure(int32_t statistic, int32_t value)
{
    // Zero-filled, so a kind that no case handles gives an empty string.
    std::array<char, kSheetTextLimit + 1> text{};
    switch (StatCategoryKindOf(statistic)) {
    case StatValueKind::Tenths:
        std::snprintf(text.data(), text.size(), "%2.1f", static_cast<float>(value) / static_cast<float>(kTenths));
        break;
    case StatValueKind::RatioTenths:
        std::snprintf(text.data(), text.size(), "%d", value * kTenths);
        break;
    case StatValueKind::Count:
        std::snprintf(text.data(), text.size(), "%d", value);
        break;
    }
    return text.data();
}

/// "J. Smith" and the team's display name; blanks for a player who has gone from the tables.
void NameAndTeam(franchise::PlayerId player, std::string& name, std::string& team)
{
    std::string first;
    std::string last;
    int32_t teamId = franchise::kNoTeam;
    // When the player cannot be read, both outputs keep what the caller passed in, which in Build
    // is empty text.
    if (tdb::DbExec("select PFNA into ?, PLNA into ?, TGID into ? from PLAY where PGID = ?"_q, &first, &last, &teamId,
                    player) != tdb::DbResult::Ok)
        return;
    // front() is undefined on an empty string, so a player without a first name is shown by the
    // last name alone.
    name = first.empty() ? last : std::string(1, first.front()) + ". " + last;
    if (tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &team, teamId) != tdb::DbResult::Ok)
        team.clear();
}

}  // namespace

void LeagueLeadersPage::Initialize()
{
    // The filters must exist and filter_ must be reset before TakeGroupDefault, which reaches
    // FirstFigureColumn and so looks at the chosen filter's scope.
    BuildFilters();
    filter_ = 0;
    group_ = 0;
    TakeGroupDefault();
    Build();
}

void LeagueLeadersPage::Shutdown()
{
    filters_.clear();
    leaders_.clear();
}

// The order of insertion is the order in which the first toggle steps: the league, then the
// conferences by id, then the teams in league order.
void LeagueLeadersPage::BuildFilters()
{
    filters_.clear();
    filters_.push_back({LeaderScope::League, 0, Text("TR10")});
    int32_t conference = 0;
    std::string name;
    // The league's two conferences are named by the texts that the standings, rankings and awards name them by;
    // their own name is the short code by which the schedule finds them.
    static constexpr std::array<const char*, 2> kConferenceTexts{"WN08", "WN07"};
    tdb::DbScan conferences("select CGID into ?, CNAM into ? from CONF order by CGID"_q, &conference, &name);
    for (int32_t n = 0; n < kMostConferences && conferences.Next(); ++n) {
        // Only ids 0 and 1 have a text of their own. A conference with any other id shows its CNAM
        // instead.
        const bool named = conference >= 0 && static_cast<size_t>(conference) < kConferenceTexts.size();
        filters_.push_back({LeaderScope::Conference, conference,
                            named ? Text(kConferenceTexts[static_cast<size_t>(conference)]) : name});
    }
    // A failed scan is only reported: the conferences read so far stay, and the teams are still
    // added.
    if (conferences.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The conferences of the leaders' filter could not be read.\n");
    for (int32_t index = 0; index < franchise::LeagueTeamCount(); ++index) {
        const franchise::TeamId team = franchise::LeagueTeamIdAt(index);
        std::string display;
        // A team whose name cannot be read is left out, so a position in filters_ does not give
        // the league index. The entry's value carries the team id for that reason.
        if (tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &display, team) == tdb::DbResult::Ok)
            filters_.push_back({LeaderScope::Team, team, display});
    }
}

std::string LeagueLeadersPage::ToggleTitle(int32_t toggle)
{
    return Text(toggle == 0 ? "RO35" : "TR11");
}

std::string LeagueLeadersPage::ToggleValue(int32_t toggle)
{
    if (toggle != 0)
        return Text(GroupOf(group_).name);
    // Without filters the value is empty text, not a read past the end.
    return filter_ < static_cast<int32_t>(filters_.size()) ? filters_[static_cast<size_t>(filter_)].name : "";
}

void LeagueLeadersPage::Step(int32_t toggle, int32_t step)
{
    if (toggle == 0) {
        const auto count = static_cast<int32_t>(filters_.size());
        if (count == 0)
            return;
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again. With 40 filters, stepping left from 0 gives -1, then 39.
        filter_ = ((filter_ + step) % count + count) % count;
        // The sort statistic stays; its column moves as the team column comes and goes.
        SetSort(StatisticColumn(), Direction());
    } else if (toggle == 1) {
        group_ = ((group_ + step) % kGroups + kGroups) % kGroups;
        // No statistic belongs to two groups, so the old sortStat_ would not be found in the new
        // group and has to be replaced.
        TakeGroupDefault();
    } else {
        // An unknown toggle leaves before Build, so the rows are not fetched again for nothing.
        return;
    }
    Build();
}

void LeagueLeadersPage::TakeGroupDefault()
{
    // Set before the call below, because StatisticColumn searches the group for sortStat_.
    sortStat_ = GroupOf(group_).defaultStatistic;
    SetSort(StatisticColumn(), DefaultDirection(sortStat_));
}

// In the second group, statistic 10 stands at index 2, so its column is 5 with the team column
// shown and 4 without it.
int32_t LeagueLeadersPage::StatisticColumn() const
{
    const LeaderGroup& group = GroupOf(group_);
    for (int32_t i = 0; i < group.count; ++i)
        if (group.statistics[static_cast<size_t>(i)] == sortStat_)
            return FirstFigureColumn() + i;
    return FirstFigureColumn();
}

// Rank, name and team come before the figures. Under a team filter the team column is dropped,
// since it would repeat the same name in every row.
int32_t LeagueLeadersPage::FirstFigureColumn() const
{
    const bool teamFilter = filter_ < static_cast<int32_t>(filters_.size()) &&
                            filters_[static_cast<size_t>(filter_)].scope == LeaderScope::Team;
    return teamFilter ? 2 : 3;
}

int32_t LeagueLeadersPage::NumColumns()
{
    return GroupOf(group_).count + FirstFigureColumn();
}

// True while the order is the one the statistic is ranked in by default, best first. Build
// reverses the rows when this is false.
bool LeagueLeadersPage::NaturalOrder() const
{
    return Direction() == DefaultDirection(sortStat_);
}

void LeagueLeadersPage::Build()
{
    leaders_.clear();
    if (filters_.empty())
        return;
    const Filter& filter = filters_[static_cast<size_t>(filter_)];
    const LeaderGroup& group = GroupOf(group_);
    std::array<franchise::PlayerId, kMostLeaders> players{};
    shownYear_ = franchise::CalSeasonIndex() + kFirstStatYear;
    int32_t count = StatLeaderList(players, sortStat_, filter.scope, filter.value, shownYear_, group.list);
    if (count == 0) {
        // Steps back one year, and only once. If that year is empty too, shownYear_ stays there
        // and only the heading row remains.
        --shownYear_;
        count = StatLeaderList(players, sortStat_, filter.scope, filter.value, shownYear_, group.list);
    }
    const bool withTeam = FirstFigureColumn() == 3;
    for (int32_t n = 0; n < count; ++n) {
        Leader leader{.rank = n + 1, .name = {}, .team = {}, .figures = {}};
        const franchise::PlayerId player = players[static_cast<size_t>(n)];
        NameAndTeam(player, leader.name, leader.team);
        if (!withTeam)
            leader.team.clear();
        for (int32_t i = 0; i < group.count; ++i) {
            const int32_t statistic = group.statistics[static_cast<size_t>(i)];
            // Read for shownYear_, the year the ranking came from, so the figures still match it
            // after a step back to last season.
            leader.figures.push_back(Figure(statistic, PlayerStatValue(player, statistic, shownYear_)));
        }
        leaders_.push_back(std::move(leader));
    }
    // Turned round, the fiftieth leader comes first, his rank with him.
    if (!NaturalOrder())
        std::ranges::reverse(leaders_);
}

std::string LeagueLeadersPage::CellText(int32_t row, int32_t column)
{
    const int32_t first = FirstFigureColumn();
    // Row 0 is the heading and leaders start at row 1, so a row equal to the number of leaders is
    // still valid.
    if (column < 0 || column >= NumColumns() || row < 0 || row > static_cast<int32_t>(leaders_.size()))
        return "-";
    if (row == 0) {
        if (column < first)
            return Text(column == 0 ? "TR09" : column == 1 ? "NC13" : "RO35");
        return Text(StatCategoryOf(GroupOf(group_).statistics[static_cast<size_t>(column - first)]).heading);
    }
    const Leader& leader = leaders_[static_cast<size_t>(row - 1)];
    if (column == 0)
        return std::to_string(leader.rank);
    if (column == 1)
        return leader.name;
    // Reached only for column 2 while the team column is shown. Under a team filter, column 2 is
    // already the first figure.
    if (column < first)
        return leader.team;
    return leader.figures[static_cast<size_t>(column - first)];
}

// Rank, name and team cannot be sorted by; for them nothing changes and the result is false.
bool LeagueLeadersPage::SortByColumn(int32_t column, int32_t)
{
    const int32_t first = FirstFigureColumn();
    if (column < first || column >= NumColumns())
        return false;
    if (IsSorted() && column == SortColumn()) {
        SetSort(column,
                Direction() == SortDirection::Descending ? SortDirection::Ascending : SortDirection::Descending);
    } else {
        sortStat_ = GroupOf(group_).statistics[static_cast<size_t>(column - first)];
        SetSort(column, DefaultDirection(sortStat_));
    }
    // A new statistic can bring in different players, so the list is fetched again and not merely
    // reordered.
    Build();
    return true;
}

}  // namespace ui
