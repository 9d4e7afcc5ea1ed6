#include "ui/league/stat_leaders.h"

#include <algorithm>
#include <array>
#include <vector>

#include "franchise/records/league/team_lookups.h"
#include "franchise/records/stats/scoring.h"
#include "tdb/query.h"

namespace ui {

namespace {

using core::FourCc;
using franchise::PlayerId;
using namespace core::literals;
using namespace tdb::literals;

using K = StatValueKind;
constexpr FourCc kNoTable = FourCc::None;
constexpr FourCc kInvalid = "INVL"_cc;
constexpr int32_t kTenths = 10;
constexpr int32_t kLeagueTeamType = 0;
using franchise::kRelocatedTeamType;
constexpr int32_t kPointsPerFieldGoal = 3;

// clang-format off
constexpr std::array<StatCategoryInfo, kStatCategoryCount> kCategories{{
    {"PLAY"_cc, "PGID"_cc, K::Count, "----"},
    {"PSOF"_cc, "saya"_cc, K::Count, "BS21"}, {"PSOF"_cc, "saat"_cc, K::Count, "BS25"},
    {"PSOF"_cc, "sacm"_cc, K::Count, "OB05"}, {"PSOF"_cc, "satd"_cc, K::Count, "TE09"},
    {"PSOF"_cc, "sain"_cc, K::Count, "OB07"}, {"PSOF"_cc, "salN"_cc, K::Count, "PS14"},
    {"PCCO"_cc, "pcpr"_cc, K::Tenths, "OB09"},
    {"PSOF"_cc, "suya"_cc, K::Count, "BS21"}, {"PSOF"_cc, "suat"_cc, K::Count, "BS25"},
    {"PCCO"_cc, "pcsc"_cc, K::Tenths, "BS38"},
    {"PSOF"_cc, "sutd"_cc, K::Count, "TE09"}, {"PSOF"_cc, "sulN"_cc, K::Count, "PS14"},
    {"PSOF"_cc, "scca"_cc, K::Count, "BS28"}, {"PSOF"_cc, "scya"_cc, K::Count, "BS21"},
    {"PCCO"_cc, "pcra"_cc, K::Tenths, "BS38"},
    {"PSOF"_cc, "sctd"_cc, K::Count, "TE09"}, {"PSOF"_cc, "scrL"_cc, K::Count, "PS14"},
    {"PSDE"_cc, "slsk"_cc, K::Count, "OB08"}, {"PSDE"_cc, "sdta"_cc, K::Count, "PS19"},
    {"PSDE"_cc, "ssin"_cc, K::Count, "OB07"}, {"PSDE"_cc, "ssiy"_cc, K::Count, "BS21"},
    {"PSDE"_cc, "ssit"_cc, K::Count, "TE09"}, {"PSDE"_cc, "sslR"_cc, K::Count, "PS14"},
    {"PSDE"_cc, "slfr"_cc, K::Count, "TR22"}, {"PSDE"_cc, "slff"_cc, K::Count, "BS45"},
    {"PSDE"_cc, "slfy"_cc, K::Count, "BS21"}, {"PSDE"_cc, "slft"_cc, K::Count, "TE09"},
    {"PSKP"_cc, "srka"_cc, K::Count, "TR07"}, {"PSKP"_cc, "srky"_cc, K::Count, "BS21"},
    {"PCCR"_cc, "pcka"_cc, K::Tenths, "BS38"},
    {"PSKP"_cc, "srkL"_cc, K::Count, "PS14"}, {"PSKP"_cc, "srkt"_cc, K::Count, "TE09"},
    {"PSKP"_cc, "srpa"_cc, K::Count, "TR07"}, {"PSKP"_cc, "srpy"_cc, K::Count, "BS21"},
    {"PCCR"_cc, "pcpa"_cc, K::Tenths, "BS38"},
    {"PSKP"_cc, "srpL"_cc, K::Count, "PS14"}, {"PSKP"_cc, "srpt"_cc, K::Count, "TE09"},
    {kNoTable, kInvalid, K::Count, "TR34"},
    {"PSKI"_cc, "spat"_cc, K::Count, "TR96"}, {"PSKI"_cc, "spya"_cc, K::Count, "BS21"},
    {"PCCK"_cc, "pcua"_cc, K::Tenths, "BS38"},
    {"PSKI"_cc, "splN"_cc, K::Count, "PS14"}, {"PSKI"_cc, "sptb"_cc, K::Count, "TR98"},
    {"PSKI"_cc, "spbl"_cc, K::Count, "TR97"}, {"PSKI"_cc, "sppt"_cc, K::Count, "BS39"},
    {kNoTable, kInvalid, K::Count, "TR07"}, {kNoTable, kInvalid, K::Count, "BS38"},
    {kNoTable, kInvalid, K::Count, "TE09"},
    {"PSKI"_cc, "skfm"_cc, K::Count, "TR23"}, {"PSKI"_cc, "skfa"_cc, K::Count, "TR24"},
    {"PSKI"_cc, "skfL"_cc, K::Count, "PS14"}, {"PSKI"_cc, "skea"_cc, K::Count, "TR25"},
    {"PSKI"_cc, "skem"_cc, K::Count, "TR27"},
    {"PCCK"_cc, "pctp"_cc, K::Count, "TR29"}, {"PCCK"_cc, "pcfp"_cc, K::RatioTenths, "OB27"},
}};
// clang-format on

/// The tables that hold no figures, only the codes of the worked-out ones.
constexpr std::array<FourCc, 4> kComputedTables{"PCCO"_cc, "PCCR"_cc, "PCCK"_cc, "PCCD"_cc};
/// Fewer is better in these.
constexpr std::array<int32_t, 3> kAscendingCategories{5, 43, 44};

/// A rate ranks only the players who have done the thing often enough for the rate to say something: so many of
/// the counted events a week of the season, in hundredths. Passing and punting count as the league's awards and
/// all-star selection do; the other rates ask about a starter's share of his team's carries, catches, returns and
/// kicks. A season that is over counts all its weeks.
struct QualifyingBound {
    int32_t category;
    FourCc table;
    FourCc count;
    int32_t perWeek100;
};
constexpr std::array<QualifyingBound, 7> kQualifyingBounds{{
    {7, "PSOF"_cc, "saat"_cc, 1250},  // passer rating: attempts
    {10, "PSOF"_cc, "suat"_cc, 500},  // yards per carry: carries
    {15, "PSOF"_cc, "scca"_cc, 150},  // yards per catch: catches
    {30, "PSKP"_cc, "srka"_cc, 100},  // yards per kick return: kick returns
    {35, "PSKP"_cc, "srpa"_cc, 100},  // yards per punt return: punt returns
    {41, "PSKI"_cc, "spat"_cc, 93},   // yards per punt: punts
    {55, "PSKI"_cc, "skfa"_cc, 75},   // field goal percentage: attempts
}};
constexpr int32_t kHundredths = 100;

using SeasonValue = int32_t (*)(PlayerId, int32_t);
struct ComputedValue {
    int32_t category;
    SeasonValue value;
};
constexpr std::array<ComputedValue, 8> kComputedValues{{
    {7, StatSeasonPasserRating10},
    {10, StatSeasonRushAverage10},
    {15, StatSeasonCatchAverage10},
    {30, StatSeasonKickReturnAverage10},
    {35, StatSeasonPuntReturnAverage10},
    {41, StatSeasonPuntAverage10},
    {54, StatSeasonKickingPoints},
    {55, StatSeasonFieldGoalRatio10},
}};

/// The figures of one player's season row, each 0 when the row or the field is missing.
template <size_t N>
std::array<int32_t, N> SeasonFigures(FourCc table, const std::array<FourCc, N>& fields, PlayerId player, int32_t year)
{
    std::array<int32_t, N> figures{};
    tdb::DbScan row(tdb::DbTableList(table),
                    tdb::DbCol(table, "PGID"_cc) == player && tdb::DbCol(table, "SEYR"_cc) == year - kFirstStatYear);
    if (!row.Next())
        return figures;
    for (size_t i = 0; i < N; ++i)
        figures[i] = row.Int({table, fields[i]});
    if (row.Result() != tdb::DbResult::Ok)
        figures = {};
    return figures;
}

/// a / b x 10 in single precision, cut toward zero; 0 when b is 0.
int32_t Tenths(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    return static_cast<int32_t>(static_cast<float>(a) / static_cast<float>(b) * static_cast<float>(kTenths));
}

int32_t TenthsOf(FourCc table, FourCc numerator, FourCc denominator, PlayerId player, int32_t year)
{
    const auto figures = SeasonFigures<2>(table, {numerator, denominator}, player, year);
    return Tenths(figures[0], figures[1]);
}

bool InRange(int32_t category)
{
    return category >= 0 && category < kStatCategoryCount;
}

/// The week that a season's bounds count to: the running week of the running season, the last week of one that is
/// over; 0 when the season's state can't be read.
uint32_t BoundWeek(int32_t year)
{
    int32_t season = 0;
    int32_t week = 0;
    int32_t regularWeeks = 0;
    int32_t playoffWeeks = 0;
    if (tdb::DbExec("select SEYR into ?, SEWN into ?, SERW into ?, SNPW into ? from SEAI"_q, &season, &week,
                    &regularWeeks, &playoffWeeks) != tdb::DbResult::Ok)
        return 0;
    return static_cast<uint32_t>(std::max(0, year - kFirstStatYear < season ? regularWeeks + playoffWeeks : week));
}

/// Keeps the players who reach the category's bound in that season; all of them when none does, as an early week
/// may leave nobody there yet.
std::vector<PlayerId> Qualified(std::vector<PlayerId> players, int32_t category, int32_t year)
{
    const auto bound = std::ranges::find(kQualifyingBounds, category, &QualifyingBound::category);
    if (bound == kQualifyingBounds.end())
        return players;
    const uint32_t least = (BoundWeek(year) + 1) * static_cast<uint32_t>(bound->perWeek100) / kHundredths;
    std::vector<PlayerId> qualified;
    for (const PlayerId player : players) {
        const int32_t count = SeasonFigures<1>(bound->table, {bound->count}, player, year)[0];
        if (count >= 0 && static_cast<uint32_t>(count) >= least)
            qualified.push_back(player);
    }
    return qualified.empty() ? players : qualified;
}

/// The list's players in PGID order, for ordering by a worked-out value here.
std::vector<PlayerId> ListedPlayers(franchise::StatListing& listing)
{
    std::vector<PlayerId> players;
    tdb::DbScan& rows = listing.Rows();
    while (rows.Next())
        players.push_back(rows.Int("PGID"_cc));
    return rows.Result() == tdb::DbResult::Ok ? players : std::vector<PlayerId>{};
}

}  // namespace

const StatCategoryInfo& StatCategoryOf(int32_t category)
{
    return kCategories[InRange(category) ? static_cast<size_t>(category) : 0];
}

bool StatIsComputedCategory(int32_t category)
{
    const FourCc table = StatCategoryOf(category).table;
    return InRange(category) && std::ranges::find(kComputedTables, table) != kComputedTables.end();
}

bool StatCategoryRanksDescending(int32_t category)
{
    return std::ranges::find(kAscendingCategories, category) == kAscendingCategories.end();
}

StatValueKind StatCategoryKindOf(int32_t category)
{
    return StatCategoryOf(category).kind;
}

int32_t StatSeasonPasserRating10(PlayerId player, int32_t year)
{
    const auto f = SeasonFigures<5>("PSOF"_cc, {"saat"_cc, "saya"_cc, "sacm"_cc, "satd"_cc, "sain"_cc}, player, year);
    return static_cast<int32_t>(franchise::StatPasserRating(f[0], f[1], f[2], f[3], f[4]) *
                                static_cast<float>(kTenths));
}

int32_t StatSeasonRushAverage10(PlayerId player, int32_t year)
{
    return TenthsOf("PSOF"_cc, "suya"_cc, "suat"_cc, player, year);
}

int32_t StatSeasonCatchAverage10(PlayerId player, int32_t year)
{
    return TenthsOf("PSOF"_cc, "scya"_cc, "scca"_cc, player, year);
}

int32_t StatSeasonKickReturnAverage10(PlayerId player, int32_t year)
{
    return TenthsOf("PSKP"_cc, "srky"_cc, "srka"_cc, player, year);
}

int32_t StatSeasonPuntReturnAverage10(PlayerId player, int32_t year)
{
    return TenthsOf("PSKP"_cc, "srpy"_cc, "srpa"_cc, player, year);
}

int32_t StatSeasonPuntAverage10(PlayerId player, int32_t year)
{
    return TenthsOf("PSKI"_cc, "spya"_cc, "spat"_cc, player, year);
}

int32_t StatSeasonFieldGoalRatio10(PlayerId player, int32_t year)
{
    return TenthsOf("PSKI"_cc, "skfm"_cc, "skfa"_cc, player, year);
}

int32_t StatSeasonKickingPoints(PlayerId player, int32_t year)
{
    const auto f = SeasonFigures<2>("PSKI"_cc, {"skfm"_cc, "skem"_cc}, player, year);
    return f[1] + kPointsPerFieldGoal * f[0];
}

tdb::DbCond StatScopeCondition(LeaderScope scope, int32_t value)
{
    constexpr FourCc kTeam = "TEAM"_cc;
    tdb::DbCond test;
    switch (scope) {
    case LeaderScope::League:
        test = tdb::DbCol(kTeam, "LGID"_cc) == value;
        break;
    case LeaderScope::Conference:
        test = tdb::DbCol(kTeam, "CGID"_cc) == value;
        break;
    case LeaderScope::Team:
        test = tdb::DbCol(kTeam, "TGID"_cc) == value;
        break;
    default:
        test = tdb::DbCol("PLAY"_cc, "PGID"_cc) >= 0;
        break;
    }
    // Only the players of the league's own teams rank, a team that has moved to another city among them: not the
    // free agents, the draft pool or an all-star side.
    return test &&
           ((tdb::DbCol(kTeam, "TTYP"_cc) == kLeagueTeamType || tdb::DbCol(kTeam, "TTYP"_cc) == kRelocatedTeamType) &&
            tdb::DbCol(kTeam, "TGID"_cc) <= franchise::kLastLeagueTeam);
}

int32_t StatLeaderList(std::span<PlayerId> out, int32_t category, LeaderScope scope, int32_t value, int32_t year,
                       franchise::StatCategory list)
{
    if (out.empty() || !InRange(category) || StatCategoryOf(category).table == kNoTable)
        return 0;
    const bool descending = StatCategoryRanksDescending(category);
    const bool computed = StatIsComputedCategory(category);
    franchise::StatListRequest request;
    request.where = StatScopeCondition(scope, value);
    // A worked-out category is ordered here by its own value, as its column in the list may be kept otherwise or
    // not at all; a stored one by the list itself.
    request.sort = computed ? tdb::DbField{"PGID"_cc} : tdb::DbField{StatCategoryOf(category).field};
    request.direction = descending ? tdb::DbDirection::Descending : tdb::DbDirection::Ascending;
    franchise::StatListing listing;
    if (franchise::StatQuerySeason(list, request, year - kFirstStatYear, franchise::StatTeamFilter::TeamPlayersOnly,
                                   listing) != tdb::DbResult::Ok)
        return 0;
    std::vector<PlayerId> players;
    if (computed) {
        struct Ranked {
            PlayerId player;
            int32_t value;
        };
        std::vector<Ranked> ranked;
        for (const PlayerId player : Qualified(ListedPlayers(listing), category, year))
            ranked.push_back({player, PlayerStatValue(player, category, year)});
        std::ranges::stable_sort(ranked, [descending](const Ranked& a, const Ranked& b) {
            return descending ? a.value > b.value : a.value < b.value;
        });
        for (const Ranked& entry : ranked)
            players.push_back(entry.player);
    } else {
        players = ListedPlayers(listing);
    }
    size_t count = 0;
    for (const PlayerId player : players) {
        if (count == out.size())
            break;
        if (std::find(out.begin(), out.begin() + static_cast<ptrdiff_t>(count), player) !=
            out.begin() + static_cast<ptrdiff_t>(count))
            continue;
        out[count++] = player;
    }
    return static_cast<int32_t>(count);
}

int32_t PlayerStatValue(PlayerId player, int32_t category, int32_t year)
{
    if (!InRange(category))
        return 0;
    if (StatIsComputedCategory(category)) {
        for (const ComputedValue& row : kComputedValues)
            if (row.category == category)
                return row.value(player, year);
        return 0;
    }
    const StatCategoryInfo& info = StatCategoryOf(category);
    if (info.table == kNoTable)
        return 0;
    if (info.table == "PLAY"_cc)
        return player;
    return SeasonFigures<1>(info.table, {info.field}, player, year)[0];
}

}  // namespace ui
