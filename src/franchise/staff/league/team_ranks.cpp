/*
 * Ranks the league's teams in a fixed list of statistics and turns the ranks into display text.
 * TeamRanksBuild reads the season rows into a flat array of values and hands it to TeamRanksFill,
 * which sorts every statistic once for the league and once per conference, then stores the
 * finished table in the file's shared state. The text and rank readers look entries up there by
 * team, group and column, and report no rank until a table has been built. The sort direction is
 * shared state too, so it has to be set before a sort.
 */
#include "franchise/staff/league/team_ranks.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/stats/stat_queries.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace franchise {
namespace {

// Where each group starts in kTeamStats: 13 entries in group 0, then 11, 11 and 7, which makes 42.
// Adding or removing a statistic shifts the offsets after it.
constexpr std::array<int32_t, 4> kGroupOffsets{0, 13, 24, 35};
constexpr std::string_view kNoRankText = "-       ";

// The order is binding: an entry's position is its slot in every team's block, and columns must
// run without gaps within a group for TeamStatIndex to work. A field may appear twice, as tsDi and
// tsfr do in groups 1 and 3, and is then ranked separately in both places.
constexpr std::array<TeamStat, kTeamStatCount> kTeamStats{{
    {"tsTy"_cc, "Total Yards", false, 0, 0},        {"tsoy"_cc, "Total Offense", false, 0, 1},
    {"tsop"_cc, "Passing Yards", false, 0, 2},      {"tsor"_cc, "Rushing Yards", false, 0, 3},
    {"TCpg"_cc, "Points Per Game", false, 0, 4},    {"tsPt"_cc, "Passing TD", false, 0, 5},
    {"tsrt"_cc, "Rushing TD", false, 0, 6},         {"ts1d"_cc, "1st Downs", false, 0, 7},
    {"tssa"_cc, "Sacks Allowed", true, 0, 8},       {"tsoz"_cc, "Redzone Attempts", false, 0, 9},
    {"tsot"_cc, "Redzone TD", false, 0, 10},        {"tsof"_cc, "Redzone FG", false, 0, 11},
    {"TCrz"_cc, "Redzone Scoring %", false, 0, 12}, {"tsPi"_cc, "Total Yards", true, 1, 0},
    {"tsdp"_cc, "Passing Yards", true, 1, 1},       {"tsdy"_cc, "Rushing Yards", true, 1, 2},
    {"TCpo"_cc, "Avg Pts Against", true, 1, 3},     {"tssk"_cc, "Sack", false, 1, 4},
    {"tsDi"_cc, "Interceptions", false, 1, 5},      {"tsfr"_cc, "Fumbles Recovered", false, 1, 6},
    {"tsdr"_cc, "Redzone Attempts", true, 1, 7},    {"tsdt"_cc, "Redzone TD", true, 1, 8},
    {"tsdf"_cc, "Redzone FG", true, 1, 9},          {"TCdz"_cc, "Redzone Scoring %", true, 1, 10},
    {"ts3c"_cc, "3rd Down Conv", false, 2, 0},      {"ts3d"_cc, "3rd Down Att", false, 2, 1},
    {"TCtd"_cc, "3rd Down %", false, 2, 2},         {"ts4c"_cc, "4th Down Conv", false, 2, 3},
    {"ts4d"_cc, "4th Down Att", false, 2, 4},       {"TCfd"_cc, "4th Down %", false, 2, 5},
    {"ts2c"_cc, "2 Point Conv", false, 2, 6},       {"ts2a"_cc, "2 Point Att", false, 2, 7},
    {"TCt2"_cc, "2 Point %", false, 2, 8},          {"tspe"_cc, "Penalties", true, 2, 9},
    {"tsPy"_cc, "Yards Penalized", true, 2, 10},    {"tspi"_cc, "Int Thrown", true, 3, 0},
    {"tsfl"_cc, "Fumbles Lost", true, 3, 1},        {"tsga"_cc, "Giveaways", true, 3, 2},
    {"tsDi"_cc, "Def Interceptions", false, 3, 3},  {"tsfr"_cc, "Fumbles Recovered", false, 3, 4},
    {"tsta"_cc, "Takeaways", false, 3, 5},          {"TCto"_cc, "TO Difference", false, 3, 6},
}};

/// The ranking table, while it exists, and the direction of the last sort.
struct TeamRanksState {
    // Empty means not built, which EntryOf treats like an unknown statistic.
    std::optional<std::vector<TeamRankEntry>> table;
    bool lowestFirst = false;
};
TeamRanksState state;

int32_t& RankOf(TeamRankEntry& entry, RankSlot slot)
{
    return slot == RankSlot::League ? entry.leagueRank : entry.conferenceRank;
}

uint8_t& TieOf(TeamRankEntry& entry, RankSlot slot)
{
    return slot == RankSlot::League ? entry.leagueTie : entry.conferenceTie;
}

// Expects a position of at least 1 whose subtrees are already heaps. With the highest first, 10,
// 30, 20 sifted from position 1 swaps 10 with the larger child 30, giving 30, 10, 20, and stops
// because position 2 has no children. The comparison must be strict, so that equal values stay
// where they are.
template <class Better>
void SiftDown(std::span<TeamRankEntry*> heap, size_t position, size_t size, Better better)
{
    // Positions are 1-based: the children of p are 2p and 2p + 1.
    while (2 * position <= size) {
        size_t child = 2 * position;
        if (child + 1 <= size && better(heap[child]->value, heap[child - 1]->value))
            ++child;
        if (!better(heap[child - 1]->value, heap[position - 1]->value))
            return;
        std::swap(heap[child - 1], heap[position - 1]);
        position = child;
    }
}

void Sift(std::span<TeamRankEntry*> heap, size_t position, size_t size)
{
    if (state.lowestFirst)
        RankSiftLowFirst(heap, position, size);
    else
        RankSiftHighFirst(heap, position, size);
}

std::string Suffixed(int32_t rank, bool tied)
{
    const int32_t lastTwo = rank % 100;
    const int32_t last = rank % 10;
    const char* suffix = "th";
    // 11, 12 and 13 keep "th" despite their last digit, so 21 gives "21st" but 11 gives "11th" and
    // 112 gives "112th".
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return std::to_string(rank) + suffix + (tied ? " (t)" : "");
}

const TeamRankEntry* EntryOf(size_t team, int32_t group, int32_t column)
{
    const std::optional<size_t> statistic = TeamStatIndex(group, column);
    if (!state.table || !statistic)
        return nullptr;
    // Team 2 with group 1, column 3 is statistic 13 + 3 = 16, so its entry is 2 * 42 + 16 = 100. A
    // team past the end of the table gives null.
    const size_t index = team * kTeamStatCount + *statistic;
    return index < state.table->size() ? &(*state.table)[index] : nullptr;
}

}  // namespace

std::span<const TeamStat> TeamStatTable()
{
    return kTeamStats;
}

std::optional<size_t> TeamStatIndex(int32_t group, int32_t column)
{
    if (group < 0 || group >= static_cast<int32_t>(kGroupOffsets.size()) || column < 0)
        return std::nullopt;
    const auto index = static_cast<size_t>(kGroupOffsets[static_cast<size_t>(group)] + column);
    // The group comparison catches a column that runs into the next group: group 0, column 13
    // lands on index 13, which belongs to group 1. Group 3, column 7 gives 42 and fails the size
    // test.
    if (index >= kTeamStats.size() || kTeamStats[index].group != group)
        return std::nullopt;
    return index;
}

void RankSiftHighFirst(std::span<TeamRankEntry*> heap, size_t position, size_t size)
{
    SiftDown(heap, position, size, [](int32_t a, int32_t b) { return a > b; });
}

void RankSiftLowFirst(std::span<TeamRankEntry*> heap, size_t position, size_t size)
{
    SiftDown(heap, position, size, [](int32_t a, int32_t b) { return a < b; });
}

void TeamStatDirectionSet(size_t statistic)
{
    // An index outside the table leaves the previous direction in force.
    if (statistic < kTeamStats.size())
        state.lowestFirst = kTeamStats[statistic].lowestFirst;
}

void RankEntrySet(TeamRankEntry& entry, TeamRankEntry* previous, bool tied, int32_t rank, RankSlot slot)
{
    // The previous entry was written as untied before its successor was known, so its mark is set
    // now. Copying its rank, not the running one, lets a longer tie share the first rank.
    if (tied && previous != nullptr) {
        RankOf(entry, slot) = RankOf(*previous, slot);
        TieOf(entry, slot) = 1;
        TieOf(*previous, slot) = 1;
        return;
    }
    RankOf(entry, slot) = rank;
    TieOf(entry, slot) = 0;
}

void TeamRankSort(std::span<TeamRankEntry*> entries, RankSlot slot)
{
    size_t size = entries.size();
    // Without this return the final rankRoot would read entries[0] of an empty span.
    if (size == 0)
        return;
    // Positions above size / 2 have no children, so building the heap from there downwards meets
    // the precondition of the sift.
    for (size_t position = size / 2; position >= 1; --position)
        Sift(entries, position, size);
    int32_t rank = 1;
    TeamRankEntry* previous = nullptr;
    const auto rankRoot = [&](TeamRankEntry* entry) {
        // Both the league and the conference pass test the conference rank, so it must be filled
        // in before the first sort. Skipping also leaves previous alone, so two ranked teams with
        // equal values still tie when an unranked one comes out between them.
        if (entry->conferenceRank == kNotRanked)
            return;
        const bool tied = previous != nullptr && previous->value == entry->value;
        RankEntrySet(*entry, previous, tied, rank, slot);
        previous = entry;
        // The rank advances for tied entries as well: values 30, 30, 20 get 1, 1, 3.
        ++rank;
    };
    while (size > 1) {
        rankRoot(entries[0]);
        // The last pointer overwrites the root and is not swapped with it, so afterwards the span
        // holds repeated pointers and no sorted order. The result lies in the entries' ranks, and
        // callers need a fresh list for another sort.
        entries[0] = entries[size - 1];
        --size;
        Sift(entries, 1, size);
    }
    rankRoot(entries[0]);
}

void TeamRanksFill(std::span<const int32_t> values, std::span<const int32_t> gamesPlayed)
{
    const std::span<const TeamId> teams = LeagueTeams();
    std::vector<TeamRankEntry> table(teams.size() * kTeamStatCount);
    for (size_t team = 0; team < teams.size(); ++team) {
        const bool ranked = team < gamesPlayed.size() && gamesPlayed[team] > 0;
        for (size_t statistic = 0; statistic < kTeamStatCount; ++statistic) {
            TeamRankEntry& entry = table[team * kTeamStatCount + statistic];
            const size_t index = team * kTeamStatCount + statistic;
            entry.value = index < values.size() ? values[index] : 0;
            // Zero is a placeholder that marks the entry as eligible; the two sorts below replace
            // it.
            entry.leagueRank = ranked ? 0 : kNotRanked;
            entry.conferenceRank = entry.leagueRank;
        }
    }
    for (size_t statistic = 0; statistic < kTeamStatCount; ++statistic) {
        TeamStatDirectionSet(statistic);
        std::vector<TeamRankEntry*> league;
        for (size_t team = 0; team < teams.size(); ++team)
            league.push_back(&table[team * kTeamStatCount + statistic]);
        TeamRankSort(league, RankSlot::League);
        for (const int32_t conference : LeagueConferences()) {
            std::vector<TeamRankEntry*> members;
            for (size_t team = 0; team < teams.size(); ++team) {
                if (LeagueTeamConf(teams[team]) == conference)
                    members.push_back(&table[team * kTeamStatCount + statistic]);
            }
            TeamRankSort(members, RankSlot::Conference);
        }
    }
    // Stored last, so readers never find a half-ranked table.
    state.table = std::move(table);
}

DbResult TeamRanksBuild()
{
    StatListing listing;
    // A failure here or at the end of the scan returns before TeamRanksFill, so a table built
    // earlier stays as it was.
    DB_TRY(TeamStatQuerySeason({DbCol("TEAM"_cc, "TGID"_cc) <= kLastLeagueTeam, "TGID"_cc, DbDirection::Ascending},
                               listing));
    const size_t teamCount = LeagueTeams().size();
    std::vector<int32_t> values(teamCount * kTeamStatCount);
    std::vector<int32_t> gamesPlayed(teamCount);
    DbScan& rows = listing.Rows();
    while (rows.Next()) {
        const std::optional<int32_t> index = LeagueTeamIndexOf(rows.Int("TGID"_cc));
        if (!index)
            continue;
        const auto team = static_cast<size_t>(*index);
        // A team whose row is absent keeps zero games, and TeamRanksFill takes that as not ranked.
        gamesPlayed[team] = rows.Int("TSWI"_cc) + rows.Int("TSLO"_cc) + rows.Int("TSTI"_cc);
        for (size_t statistic = 0; statistic < kTeamStatCount; ++statistic)
            values[team * kTeamStatCount + statistic] = rows.Int(kTeamStats[statistic].field);
    }
    DB_TRY(rows.Result());
    TeamRanksFill(values, gamesPlayed);
    return DbResult::Ok;
}

void TeamRanksFree()
{
    state.table.reset();
}

bool TeamRanksExist()
{
    return state.table.has_value();
}

std::string TeamStatValueText(size_t team, int32_t group, int32_t column)
{
    const TeamRankEntry* entry = EntryOf(team, group, column);
    if (entry == nullptr)
        return {};
    constexpr uint32_t kTenths = 10;
    // Points per game and average points against are held as whole tenths: 237 is split into 237 /
    // 10 and 237 % 10 and shown as "23.7".
    const bool inTenths = (group == 0 && column == 4) || (group == 1 && column == 3);
    if (!inTenths)
        return std::to_string(entry->value);
    const auto value = static_cast<uint32_t>(entry->value);
    return std::to_string(value / kTenths) + "." + std::to_string(value % kTenths);
}

bool TeamStatRowText(size_t team, int32_t group, int32_t column, TeamStatRow& row)
{
    const std::optional<size_t> statistic = TeamStatIndex(group, column);
    // The name is filled in even for an unranked team, so the row can still be labelled beside its
    // dashes.
    row.name = statistic ? std::string(kTeamStats[*statistic].name) : std::string();
    const TeamRankEntry* entry = EntryOf(team, group, column);
    if (entry == nullptr || entry->leagueRank == kNotRanked) {
        row.value = row.leagueRank = row.conferenceRank = std::string(kNoRankText);
        return false;
    }
    row.value = TeamStatValueText(team, group, column);
    row.leagueRank = Suffixed(entry->leagueRank, entry->leagueTie != 0);
    row.conferenceRank = Suffixed(entry->conferenceRank, entry->conferenceTie != 0);
    return true;
}

bool TeamStatLeagueRank(size_t team, int32_t group, int32_t column, int32_t& rank)
{
    rank = 0;
    const TeamRankEntry* entry = EntryOf(team, group, column);
    if (entry == nullptr || entry->leagueRank == kNotRanked)
        return false;
    rank = entry->leagueRank;
    return true;
}

DbResult ScheduleRowsRead(std::span<ScheduleRowRecord> rows, DbCursorHandle& cursor)
{
    cursor.fetchCounter = 0;
    DbResult result = DbResult::Ok;
    // When a fetch fails or the rows run out, the loop stops and the records after that one are
    // left untouched.
    for (ScheduleRowRecord& row : rows) {
        result = DbExec("fetch from ? GHTG into ?, GATG into ?, GDAT into ?, SEWN into ?, SEWT into ?"_q, &cursor,
                        &row.home, &row.away, &row.day, &row.week, &row.weekType);
        if (result != DbResult::Ok)
            break;
    }
    // The close also runs after a failed fetch or for an empty span, so the caller must not go on
    // using the cursor.
    if (cursor.id != kNoCursor)
        result = FirstFailure(result, DbCursorHandleClose(cursor));
    return result;
}

}  // namespace franchise
