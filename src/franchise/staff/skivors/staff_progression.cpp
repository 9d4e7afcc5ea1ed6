/*
 * Moves each skivor's ratings by comparing two ranks: his own among the holders of the same post
 * and his team's in the matching area. StaffProgressionRun holds OCPR and OCPT loaded around
 * StaffProgressionPass, which first fills both tables of StaffCompareTables and only then rewrites
 * the skivors one by one, so no skivor's change alters the ranks of the next. Both tables follow
 * the order of LeagueTeams(), so one team index serves them all. The rank differences become
 * points on a slot array in SkivorAttributeChange, and SkivorAttributesWrite stores that array.
 */
#include "franchise/staff/skivors/staff_progression.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/position_ids.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/progress_pump.h"

#include "core/real24.h"

#include <algorithm>
#include <optional>

namespace franchise {
namespace {

constexpr int32_t kHighestRating = 99;
// With this many teams ahead, the blend in GroupLevelAmong deducts the full kHighestRating.
constexpr int32_t kRankScaleTeams = 31;

/// The slots of a team's statistics.
constexpr size_t kRankSlot = 0;
// Filled in table B only; table A leaves this column at 0, as table B does with the rank slot.
constexpr size_t kTenureSlot = 1;
constexpr int32_t kFirstYearSlot = 2;
constexpr int32_t kLastYearSlot = 5;
// From here on a number is both a statistic and a column of ProgressStats, but not a slot of
// SkivorSlots: statistic 16 is column 16 in the tables and slot 20, CRSA, in the ratings.
// ProgressStatSlot translates between them.
constexpr int32_t kPersonalStatistic = 6;
constexpr int32_t kOffenceStatistic = 7;
constexpr int32_t kDefenceStatistic = 8;
constexpr int32_t kFirstGroupSlot = 9;
// Slots 9 to 16 have an entry in kGroupRanks; 17 and 18, the kicker and the punter, have none.
constexpr int32_t kLastBlendedSlot = 16;
constexpr int32_t kLastStatistic = 18;

/// The skivor's ratings by slot, as the pass reads and writes them. The slots without a field (2, 3, 8 and 13) stay
/// 0 and are never written: the pass moves slots 2 and 3 with the strategy and play-evaluation points of OCPR, but
/// a skivor's strategy and play evaluation themselves are left as they are.
constexpr std::array<FourCc, kProgressSlotCount> kSlotFields{
    "CAGE"_cc, "CMOT"_cc,    FourCc::None, FourCc::None, "CETH"_cc, "CRQB"_cc, "CRRB"_cc,
    "CRWR"_cc, FourCc::None, "CROL"_cc,    "CRDL"_cc,    "CRLB"_cc, "CRDB"_cc, FourCc::None,
    "CCHM"_cc, "CDEF"_cc,    "CRKS"_cc,    "CKNW"_cc,    "COFF"_cc, "CRPS"_cc, "CRSA"_cc,
};
constexpr size_t kAgeSlot = 0;
/// Statistic 6 moves slots 1 to 4 by these columns of OCPR: motivation, strategy, play evaluation and work ethic.
constexpr std::array<size_t, 4> kPersonalSlots{1, 2, 3, 4};
// Matches kPersonalSlots index for index. CHSG and CHPE do not occur in kSlotFields, so these
// columns can't be looked up there.
constexpr std::array<FourCc, 4> kPersonalColumns{"CMOT"_cc, "CHSG"_cc, "CHPE"_cc, "CETH"_cc};

/// The slot that each statistic from 7 moves.
constexpr std::array<int32_t, 12> kStatisticSlots{18, 15, 9, 5, 6, 7, 10, 11, 12, 20, 16, 19};

/// The statistic of the post's holder: one field, or the average of the four personal ones.
constexpr std::array<FourCc, 13> kPostStatisticFields{FourCc::None, "COFF"_cc, "CDEF"_cc, "CROL"_cc, "CRQB"_cc,
                                                      "CRRB"_cc,    "CRWR"_cc, "CRDL"_cc, "CRLB"_cc, "CRDB"_cc,
                                                      "CRSA"_cc,    "CRKS"_cc, "CRPS"_cc};
// Not the same four that statistic 6 moves: knowledge and chemistry count towards this average but
// stay as they are, while motivation and work ethic are both rated and moved.
constexpr std::array<FourCc, 4> kPersonalFields{"CMOT"_cc, "CKNW"_cc, "CCHM"_cc, "CETH"_cc};

/// The players whose level a group slot takes: so many of the best of these positions.
struct GroupTake {
    std::array<Position, 2> positions;
    // Counted over both positions together, so three tackles may be two left ones and one right
    // one.
    int32_t count;
};
struct PlayerGroup {
    std::array<GroupTake, 3> takes;
};
constexpr Position kNoPosition = Position::None;
constexpr GroupTake kNoTake{{kNoPosition, kNoPosition}, 0};

// Entry n belongs to slot 9 + n, so the order is fixed: entry 4, the defensive line, is slot 13.
constexpr std::array<PlayerGroup, 10> kPlayerGroups{{
    {{{{{Position::LT, Position::RT}, 3}, {{Position::LG, Position::RG}, 3}, {{Position::C, kNoPosition}, 2}}}},
    {{{{{Position::QB, kNoPosition}, 1}, kNoTake, kNoTake}}},
    {{{{{Position::HB, kNoPosition}, 2}, {{Position::FB, kNoPosition}, 1}, kNoTake}}},
    {{{{{Position::WR, kNoPosition}, 3}, {{Position::TE, kNoPosition}, 2}, kNoTake}}},
    {{{{{Position::LE, Position::RE}, 3}, {{Position::DT, kNoPosition}, 2}, kNoTake}}},
    {{{{{Position::LOLB, Position::ROLB}, 3}, {{Position::MLB, kNoPosition}, 2}, kNoTake}}},
    {{{{{Position::CB, kNoPosition}, 3}, kNoTake, kNoTake}}},
    {{{{{Position::FS, Position::SS}, 3}, kNoTake, kNoTake}}},
    {{{{{Position::K, kNoPosition}, 1}, kNoTake, kNoTake}}},
    {{{{{Position::P, kNoPosition}, 1}, kNoTake, kNoTake}}},
}};

/// The season figures (slots 2..5) whose rank blends into a group's level: for the offence a higher figure ranks
/// better, for the defence a lower.
struct GroupRank {
    std::array<int32_t, 2> yearSlots;  ///< summed; 0 pads
    bool lowerIsBetter;
};
constexpr int32_t kRushing = 2;
constexpr int32_t kPassing = 3;
constexpr int32_t kRushAllowed = 4;
constexpr int32_t kPassAllowed = 5;
// In the order of kPlayerGroups, without its last two entries.
constexpr std::array<GroupRank, 8> kGroupRanks{{
    {{kRushing, kPassing}, false},
    {{kPassing, 0}, false},
    {{kRushing, 0}, false},
    {{kPassing, 0}, false},
    {{kRushAllowed, 0}, true},
    {{kRushAllowed, kPassAllowed}, true},
    {{kPassAllowed, 0}, true},
    {{kPassAllowed, 0}, true},
}};

constexpr std::array<FourCc, 4> kYearFields{"tsor"_cc, "tsop"_cc, "tsdy"_cc, "tsdp"_cc};

int32_t YearFigure(const ProgressStats& team, const GroupRank& rank)
{
    int32_t sum = 0;
    // 0 can serve as padding because slot 0 holds the overall rank and is no season figure.
    for (const int32_t slot : rank.yearSlots)
        if (slot != 0)
            sum += team[static_cast<size_t>(slot)];
    return sum;
}

/// The number of other teams that are better by a figure of the team statistics.
template <class Figure>
int32_t RankAmong(const std::vector<ProgressStats>& teams, size_t index, bool lowerIsBetter, Figure figure)
{
    const int32_t own = figure(teams[index]);
    int32_t better = 0;
    // The strict comparison leaves ties uncounted: with figures of 300, 250, 250 and 200 and
    // higher being better, the ranks are 0, 1, 1 and 3.
    for (size_t other = 0; other < teams.size(); ++other)
        if (other != index && (lowerIsBetter ? figure(teams[other]) < own : figure(teams[other]) > own))
            ++better;
    return better;
}

// Averages the taken players as equals, whatever their position: halfbacks of 90 and 80 and a
// fullback of 70 give 240 / 3 = 80. A short roster divides by the players found, and no players at
// all give 0.
DbResult GroupAverage(TeamId team, const PlayerGroup& group, int32_t& average)
{
    int64_t sum = 0;
    int32_t count = 0;
    for (const GroupTake& take : group.takes) {
        if (take.count == 0)
            continue;
        std::vector<int32_t> levels;
        int32_t level = 0;
        int32_t position = 0;
        // Sorted by level, so the first rows with a matching position are the best ones and the
        // scan can stop once the take is full.
        DbScan players("select PLPL into ?, PPOS into ? from PLAY where TGID = ? and PLPL > 0 order by PLPL desc"_q,
                       &level, &position, team);
        while (players.Next() && static_cast<int32_t>(levels.size()) < take.count)
            if (std::ranges::find(take.positions, static_cast<Position>(position)) != take.positions.end())
                levels.push_back(level);
        // Running out of players before the take is full is normal, so that outcome is not passed
        // on as a failure.
        DB_TRY(AllowNoRow(players.Result()));
        for (const int32_t taken : levels)
            sum += taken;
        count += static_cast<int32_t>(levels.size());
    }
    average = count > 0 ? static_cast<int32_t>(sum / count) : 0;
    return DbResult::Ok;
}

DbResult SlotsRead(SkivorId skivor, SkivorSlots& slots)
{
    // Cleared first, so that the slots without a field start at 0 whatever the caller passed in.
    slots = {};
    DbScan row("select * from SKVR where CCID = ?"_q, skivor);
    // A skivor who is missing from SKVR is an error here, unlike in the lookups by post, where a
    // vacancy is expected.
    if (!row.Next())
        return FirstFailure(row.Result(), DbResult::NoRow);
    for (size_t i = 0; i < kSlotFields.size(); ++i)
        if (kSlotFields[i] != FourCc::None)
            slots[i] = row.Int(kSlotFields[i]);
    return row.Result();
}

}  // namespace

void StaffCompareTablesAlloc(StaffCompareTables& tables)
{
    const size_t teams = LeagueTeams().size();
    tables.teams.assign(teams, ProgressStats{});
    tables.posts.assign(teams, {});
    tables.longestTenure = 0;
}

DbResult StaffCompareTablesFill(StaffCompareTables& tables)
{
    const std::span<const TeamId> teams = LeagueTeams();
    tables.posts.assign(teams.size(), {});
    for (size_t t = 0; t < teams.size(); ++t)
        for (const StaffPost post : kStaffPosts) {
            ProgressStats& stats = tables.posts[t][static_cast<size_t>(post)];
            // A vacant post succeeds with zeros here and in the averages below, so it is not
            // counted ahead of a holder rated 0 or more.
            DB_TRY(TeamPostTenure(post, teams[t], stats[kTenureSlot]));
            for (int32_t statistic = kPersonalStatistic; statistic <= kLastStatistic; ++statistic)
                DB_TRY(TeamPostAttributeAverage(statistic, teams[t], post, stats[static_cast<size_t>(statistic)]));
            ProgressPump();
        }
    return DbResult::Ok;
}

int32_t StaffCompareRankByPosition(const StaffCompareTables& tables, StaffPost post, size_t team, int32_t statistic)
{
    const auto p = static_cast<size_t>(post);
    const auto s = static_cast<size_t>(statistic);
    // StaffPost::None fails this check as well. The 0 returned can't be told from the top rank, so
    // a caller that needs a real rank must pass a valid team, post and statistic.
    if (team >= tables.posts.size() || p >= kStaffPostCount || s >= kProgressStatCount)
        return 0;
    int32_t better = 0;
    for (size_t other = 0; other < tables.posts.size(); ++other)
        if (other != team && tables.posts[other][p][s] > tables.posts[team][p][s])
            ++better;
    return better;
}

namespace {

/// The number of other teams whose figure of table A is above (or below) the team's.
template <class Figure>
int32_t CountOthers(const StaffCompareTables& tables, size_t team, bool below, Figure figure)
{
    if (team >= tables.teams.size())
        return 0;
    const int32_t own = figure(tables.teams[team]);
    int32_t counted = 0;
    for (size_t other = 0; other < tables.teams.size(); ++other) {
        const int32_t value = figure(tables.teams[other]);
        // With `below` set the lower figure is the better one, as for yards allowed.
        if (other != team && (below ? value < own : value > own))
            ++counted;
    }
    return counted;
}

}  // namespace

int32_t StaffCompareRank(const StaffCompareTables& tables, size_t column, size_t team)
{
    if (column >= kProgressStatCount)
        return 0;
    return CountOthers(tables, team, false, [column](const ProgressStats& stats) { return stats[column]; });
}

int32_t StaffCompareRankCombined(const StaffCompareTables& tables, int32_t kind, size_t team)
{
    const auto column = [](int32_t c) {
        return [c](const ProgressStats& stats) { return stats[static_cast<size_t>(c)]; };
    };
    // Columns 7 and 8 of table A hold no figures, so offence and defence are summed here from
    // columns 2 to 5: 1,800 rushing and 3,500 passing yards compare as 5,300.
    switch (kind) {
    case kRushing:
    case kPassing:
        return CountOthers(tables, team, false, column(kind));
    case kOffenceStatistic:
        return CountOthers(tables, team, false,
                           [](const ProgressStats& stats) { return stats[kRushing] + stats[kPassing]; });
    case kRushAllowed:
    case kPassAllowed:
        return CountOthers(tables, team, true, column(kind));
    case kDefenceStatistic:
        return CountOthers(tables, team, true,
                           [](const ProgressStats& stats) { return stats[kRushAllowed] + stats[kPassAllowed]; });
    default:
        return 0;
    }
}

namespace {

/// The team's rank that the statistic is judged by.
DbResult TeamRankFor(const StaffCompareTables& tables, size_t t, int32_t statistic, int32_t& rank)
{
    // Statistics 6 to 8 have no filled column in table A, so they take their rank from elsewhere.
    // From 9 on, the column of the same number holds the group level and can be ranked directly.
    if (statistic == kPersonalStatistic)
        return TeamTsnsRead(LeagueTeams()[t], rank);
    if (statistic == kOffenceStatistic || statistic == kDefenceStatistic) {
        rank = StaffCompareRankCombined(tables, statistic, t);
        return DbResult::Ok;
    }
    rank = StaffCompareRank(tables, static_cast<size_t>(statistic), t);
    return DbResult::Ok;
}

DbResult ProgressSkivor(const StaffCompareTables& tables, SkivorId skivor, StaffPost post, int32_t season)
{
    SkivorSlots slots;
    DB_TRY(SlotsRead(skivor, slots));
    TeamId team = kNoTeam;
    // The team comes from his OCIS row for this season, while the post is the one in SKVR. Finding
    // no row only means that he had no team, so it is kept apart from real failures.
    const DbResult held = DbExec("select TGID into ? from OCIS where CCID = ? and SEYR = ?"_q, &team, skivor, season);
    if (!IsNoRow(held))
        DB_TRY(held);
    const std::optional<int32_t> index = IsNoRow(held) ? std::nullopt : LeagueTeamIndexOf(team);
    std::optional<std::pair<float, float>> factors;
    if (index && IsStaffPost(post)) {
        const auto t = static_cast<size_t>(*index);
        // longestTenure is the highest CYWT in OCPT, so longer service uses the last row: with a
        // maximum of 5, a tenure of 9 is looked up as 5.
        const int32_t years = std::min(tables.posts[t][static_cast<size_t>(post)][kTenureSlot], tables.longestTenure);
        float gain = 0;
        float loss = 0;
        const DbResult read = DbExec("select CGPC into ?, CLPC into ? from OCPT where TOVR = ? and CYWT = ?"_q, &gain,
                                     &loss, tables.teams[t][kRankSlot], years);
        // A missing row leaves `factors` empty; any other failure returns before his row is
        // written.
        if (!IsNoRow(read)) {
            DB_TRY(read);
            factors = std::pair{gain, loss};
        }
    }
    // Without a team this season, or without factors for his team's place, he only grows older.
    if (!factors) {
        // The other path ages him through statistic 6, so either way he gains exactly one year.
        ++slots[kAgeSlot];
        return SkivorAttributesWrite(slots, skivor);
    }
    // `factors` is set only inside the branch that has checked `index`, so the index has a value
    // here.
    const auto t = static_cast<size_t>(*index);
    for (int32_t statistic = kPersonalStatistic; statistic <= kLastStatistic; ++statistic) {
        int32_t teamRank = 0;
        DB_TRY(TeamRankFor(tables, t, statistic, teamRank));
        // The difference is positive when the team stands higher than he does among his peers: 10
        // peers ahead of him and 4 teams ahead of his give 6, a gain; the reverse gives -6, a
        // loss.
        const int32_t peerRank = StaffCompareRankByPosition(tables, post, t, statistic);
        DB_TRY(SkivorAttributeChange(statistic, slots, post, peerRank - teamRank, factors->first, factors->second));
    }
    // Written once after all thirteen statistics, so a failure on the way leaves his row as it
    // was.
    return SkivorAttributesWrite(slots, skivor);
}

// Falls back to 0 points, so a post and difference without a row in OCPR move nothing.
int32_t OcprChange(FourCc column, StaffPost post, int32_t rankDifference)
{
    return DbValueOr(0, "select ? from OCPR where COPS = ? and CNRD = ?"_q, column, post, rankDifference);
}

// The sign of the difference picks the direction, and 0 counts as a gain. The product is
// truncated, so a small one vanishes: with a gain of 0.5, 3 points add 1 and 1 point adds nothing.
// Points and factors must not be negative in either branch, since each clamps only the end that it
// moves towards.
void MoveSlot(int32_t& value, int32_t points, int32_t rankDifference, float gain, float loss)
{
    if (rankDifference < 0)
        value = std::max(value - (core::Real24(loss) * core::Real24(points)).Truncate<int32_t>(), 0);
    else
        value = std::min(value + (core::Real24(gain) * core::Real24(points)).Truncate<int32_t>(), kHighestRating);
}

/// The column of OCPR for a slot: the slot's own field, which OCPR has for all but knowledge and chemistry.
FourCc OcprColumn(size_t slot)
{
    const FourCc field = kSlotFields[slot];
    return field == "CKNW"_cc || field == "CCHM"_cc || field == "CAGE"_cc ? FourCc::None : field;
}

/// Every league team's season figures (slots 2..5), in league order.
DbResult YearStatsFill(std::vector<ProgressStats>& teams)
{
    teams.clear();
    for (const TeamId team : LeagueTeams()) {
        ProgressStats stats{};
        for (int32_t s = kFirstYearSlot; s <= kLastYearSlot; ++s)
            DB_TRY(TeamYearStat(s, team, stats[static_cast<size_t>(s)]));
        teams.push_back(stats);
    }
    return DbResult::Ok;
}

// `teams` must hold the season figures of the whole league in league order, because `index`
// selects both a row of it and a team of LeagueTeams().
DbResult GroupLevelAmong(const std::vector<ProgressStats>& teams, size_t index, int32_t slot, int32_t& level)
{
    level = 0;
    if (slot < kFirstGroupSlot || slot > kLastStatistic || index >= teams.size())
        return DbResult::BadArgument;
    const auto group = static_cast<size_t>(slot - kFirstGroupSlot);
    DB_TRY(GroupAverage(LeagueTeams()[index], kPlayerGroups[group], level));
    // This return also keeps slots 17 and 18 from indexing past the eight entries of kGroupRanks.
    if (slot > kLastBlendedSlot)
        return DbResult::Ok;
    // Half the players, half the results: the level is drawn towards the team's rank in the group's figure.
    const GroupRank& rank = kGroupRanks[group];
    const int32_t better = RankAmong(teams, index, rank.lowerIsBetter,
                                     [&rank](const ProgressStats& stats) { return YearFigure(stats, rank); });
    // The product comes before the division, or the integer quotient would be 0 for any rank below
    // 31. For a level of 80 with 10 teams ahead, 10 * 99 / 31 is 31 and (80 - 31 + 99) >> 1 is 74;
    // with no team ahead the result is 89.
    level = (level - better * kHighestRating / kRankScaleTeams + kHighestRating) >> 1;
    return DbResult::Ok;
}

}  // namespace

DbResult TeamTsnsRead(TeamId team, int32_t& rank)
{
    return DbExec("select tsns into ? from TEAM where TGID = ?"_q, &rank, team);
}

int32_t ProgressStatSlot(int32_t statistic)
{
    // Statistic 6 moves several slots and has no single one, so it gets kNoProgressSlot too, which
    // is one past the last valid slot.
    if (statistic < kOffenceStatistic || statistic > kLastStatistic)
        return kNoProgressSlot;
    return kStatisticSlots[static_cast<size_t>(statistic - kOffenceStatistic)];
}

DbResult TeamOverallRank(TeamId team, int32_t& rank)
{
    rank = 0;
    int32_t own = 0;
    DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &own, team));
    for (const TeamId other : LeagueTeams()) {
        int32_t rating = 0;
        DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &rating, other));
        // Teams with equal ratings don't count against each other, so they share a rank and with
        // it the same TOVR rows of OCPT.
        if (other != team && rating > own)
            ++rank;
    }
    return DbResult::Ok;
}

DbResult TeamYearStat(int32_t slot, TeamId team, int32_t& value)
{
    value = 0;
    if (slot < kFirstYearSlot || slot > kLastYearSlot)
        return DbResult::BadArgument;
    // The column name is bound as a parameter like the values. A team without a row in TSSE
    // succeeds with 0.
    return AllowNoRow(DbExec("select ? into ? from TSSE where TGID = ?"_q,
                             kYearFields[static_cast<size_t>(slot - kFirstYearSlot)], &value, team));
}

DbResult TeamPlayerGroupLevel(TeamId team, int32_t slot, int32_t& level)
{
    level = 0;
    std::vector<ProgressStats> teams;
    // Even a single team needs the figures of the entire league, since the blend ranks it among
    // the others. TeamProgressStatsFill gathers them once for all teams instead.
    DB_TRY(YearStatsFill(teams));
    const std::optional<int32_t> index = LeagueTeamIndexOf(team);
    if (!index)
        return DbResult::NoRow;
    return GroupLevelAmong(teams, static_cast<size_t>(*index), slot, level);
}

DbResult TeamProgressStatsFill(std::vector<ProgressStats>& teams)
{
    DB_TRY(YearStatsFill(teams));
    const std::span<const TeamId> league = LeagueTeams();
    // Group levels are computed from `teams` and stored in the copy, so a failure in the loop
    // leaves the caller with the season figures alone.
    std::vector<ProgressStats> filled = teams;
    for (size_t t = 0; t < league.size(); ++t) {
        DB_TRY(TeamOverallRank(league[t], filled[t][kRankSlot]));
        for (int32_t s = kFirstGroupSlot; s <= kLastStatistic; ++s)
            DB_TRY(GroupLevelAmong(teams, t, s, filled[t][static_cast<size_t>(s)]));
        ProgressPump();
    }
    teams = std::move(filled);
    return DbResult::Ok;
}

DbResult TeamPostTenure(StaffPost post, TeamId team, int32_t& seasons)
{
    seasons = 0;
    SkivorId holder = kNoSkivor;
    // A vacant post is no error: `holder` stays kNoSkivor and the tenure is 0.
    DB_TRY(AllowNoRow(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &holder, team, post)));
    if (holder == kNoSkivor)
        return DbResult::Ok;
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    // Counted back from this season, for as long as he held the post with the team.
    int32_t year = season;
    int32_t held = 0;
    DbScan rows("select SEYR into ? from OCIS where CCID = ? and TGID = ? and COPS = ? order by SEYR desc"_q, &held,
                holder, team, post);
    // Relies on the newest season coming first and stops at the first gap: in season 7, rows for
    // 7, 6 and 4 give 2. Without a row for the present season the count is 0.
    while (rows.Next() && held == year) {
        ++seasons;
        --year;
    }
    return AllowNoRow(rows.Result());
}

DbResult TeamPostAttributeAverage(int32_t statistic, TeamId team, StaffPost post, int32_t& value)
{
    value = 0;
    if (statistic < kPersonalStatistic || statistic > kLastStatistic)
        return DbResult::BadArgument;
    DbScan row("select * from SKVR where TGID = ? and COPS = ?"_q, team, post);
    if (!row.Next())
        return AllowNoRow(row.Result());
    if (statistic != kPersonalStatistic) {
        value = row.Int(kPostStatisticFields[static_cast<size_t>(statistic - kPersonalStatistic)]);
        return row.Result();
    }
    int32_t sum = 0;
    int32_t count = 0;
    // A rating of 0 is left out of both the sum and the divisor: 80, 70, 0 and 60 give 210 / 3 =
    // 70.
    for (const FourCc field : kPersonalFields)
        if (const int32_t rating = row.Int(field); rating != 0) {
            sum += rating;
            ++count;
        }
    value = count > 0 ? sum / count : 0;
    return row.Result();
}

DbResult SkivorAttributeChange(int32_t statistic, SkivorSlots& slots, StaffPost post, int32_t rankDifference,
                               float gain, float loss)
{
    if (statistic == kPersonalStatistic) {
        ++slots[kAgeSlot];
        // One rank difference and one pair of factors serve all four slots, but each has its own
        // points in OCPR.
        for (size_t n = 0; n < kPersonalSlots.size(); ++n)
            MoveSlot(slots[kPersonalSlots[n]], OcprChange(kPersonalColumns[n], post, rankDifference), rankDifference,
                     gain, loss);
        return DbResult::Ok;
    }
    const int32_t slot = ProgressStatSlot(statistic);
    // Statistics outside 6 to 18 end here with the slots untouched.
    if (slot == kNoProgressSlot)
        return DbResult::BadArgument;
    const FourCc column = OcprColumn(static_cast<size_t>(slot));
    if (column != FourCc::None)
        MoveSlot(slots[static_cast<size_t>(slot)], OcprChange(column, post, rankDifference), rankDifference, gain,
                 loss);
    return DbResult::Ok;
}

DbResult SkivorAttributesWrite(const SkivorSlots& slots, SkivorId skivor)
{
    // Stores each slot that has a field, moved or not, so a change made to those fields of the row
    // since SlotsRead would be overwritten.
    DbValueList fields;
    for (size_t i = 0; i < kSlotFields.size(); ++i)
        if (kSlotFields[i] != FourCc::None)
            fields.Add(kSlotFields[i], slots[i]);
    return DbUpdate("SKVR"_cc, DbCol("CCID"_cc) == skivor, fields);
}

DbResult StaffProgressionPass()
{
    StaffCompareTables tables;
    StaffCompareTablesAlloc(tables);
    DB_TRY(TeamProgressStatsFill(tables.teams));
    DB_TRY(StaffCompareTablesFill(tables));
    // Has to follow StaffCompareTablesAlloc, which resets it to 0, and precede the first
    // ProgressSkivor: a value of 0 would clamp any tenure to 0.
    DB_TRY(DbExec("select max(CYWT) into ? from OCPT"_q, &tables.longestTenure));
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    // The list is collected first, and the scan goes out of scope with the block below, so SKVR is
    // not being read by it while the skivors' rows are updated.
    std::vector<std::pair<SkivorId, StaffPost>> skivors;
    {
        SkivorId skivor = kNoSkivor;
        StaffPost post = StaffPost::None;
        DbScan rows("select CCID into ?, COPS into ? from SKVR order by CCID"_q, &skivor, &post);
        while (rows.Next())
            skivors.emplace_back(skivor, post);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    // Takes in skivors without a team too, who then only age. The first failure ends the pass.
    for (const auto& [skivor, post] : skivors)
        DB_TRY(ProgressSkivor(tables, skivor, post, season));
    return DbResult::Ok;
}

DbResult StaffProgressionRun()
{
    // Both objects must live until the pass returns, because it reads OCPT for the factors and
    // OCPR for the points of each skivor. Each is checked before the next step, so the pass does
    // not start without them.
    const OnDemandTable points("OCPR"_cc);
    DB_TRY(points.Result());
    const OnDemandTable factors("OCPT"_cc);
    DB_TRY(factors.Result());
    return StaffProgressionPass();
}

DbResult SkivorsAgeYear()
{
    // An SKVR table without rows counts as success.
    return AllowNoRow(DbExec("update SKVR set CAGE = CAGE + 1"_q));
}

}  // namespace franchise
