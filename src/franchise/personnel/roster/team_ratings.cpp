#include "franchise/personnel/roster/team_ratings.h"

#include "franchise/records/roster/slot_rating.h"
#include "franchise/records/roster/valued_overall.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace franchise {
namespace {

constexpr size_t kUnitCount = 11;
constexpr int32_t kPercent = 100;

/// By starter spot, the percentage of each unit rating that the spot's starter makes up.
// clang-format off
constexpr std::array<std::array<int32_t, kUnitCount>, kStarterSpotCount> kUnitWeights{{
    // QB  RB  WR  OL  DL  LB  DB  OF  DE  ST  OV
    {100,  0,  0,  0,  0,  0,  0, 24,  0,  0, 13},  // QB
    {  0, 90,  0,  0,  0,  0,  0, 23,  0,  0, 11},  // HB
    {  0, 10,  0,  0,  0,  0,  0,  1,  0,  0,  0},  // FB
    {  0,  0, 41,  0,  0,  0,  0, 13,  0,  0,  6},  // WR 1
    {  0,  0, 39,  0,  0,  0,  0, 11,  0,  0,  6},  // WR 2
    {  0,  0, 10,  0,  0,  0,  0,  3,  0,  0,  0},  // WR 3
    {  0,  0, 10,  0,  0,  0,  0,  3,  0,  0,  2},  // TE
    {  0,  0,  0, 24,  0,  0,  0,  6,  0,  0,  3},  // LT
    {  0,  0,  0, 19,  0,  0,  0,  4,  0,  0,  2},  // LG
    {  0,  0,  0, 19,  0,  0,  0,  4,  0,  0,  2},  // C
    {  0,  0,  0, 19,  0,  0,  0,  4,  0,  0,  2},  // RG
    {  0,  0,  0, 19,  0,  0,  0,  4,  0,  0,  2},  // RT
    {  0,  0,  0,  0, 33,  0,  0,  0, 10,  0,  5},  // LE
    {  0,  0,  0,  0, 33,  0,  0,  0, 10,  0,  5},  // RE
    {  0,  0,  0,  0, 34,  0,  0,  0, 12,  0,  6},  // DT
    {  0,  0,  0,  0,  0, 32,  0,  0,  9,  0,  5},  // LOLB
    {  0,  0,  0,  0,  0, 36,  0,  0, 12,  0,  5},  // MLB
    {  0,  0,  0,  0,  0, 32,  0,  0,  9,  0,  5},  // ROLB
    {  0,  0,  0,  0,  0,  0, 27,  0, 10,  0,  5},  // CB 1
    {  0,  0,  0,  0,  0,  0, 27,  0, 10,  0,  5},  // CB 2
    {  0,  0,  0,  0,  0,  0, 23,  0,  9,  0,  4},  // FS
    {  0,  0,  0,  0,  0,  0, 23,  0,  9,  0,  4},  // SS
    {  0,  0,  0,  0,  0,  0,  0,  0,  0, 37,  1},  // K
    {  0,  0,  0,  0,  0,  0,  0,  0,  0, 25,  1},  // P
    {  0,  0,  0,  0,  0,  0,  0,  0,  0, 19,  0},  // KR
    {  0,  0,  0,  0,  0,  0,  0,  0,  0, 19,  0},  // PR
    {  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // KOS
    {  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // LS
    {  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},  // 3DRB
}};
// clang-format on

constexpr std::array<FourCc, kUnitCount> kUnitFields{"TRQB"_cc, "TRRB"_cc, "TWRR"_cc, "TROL"_cc, "TRDL"_cc, "TRLB"_cc,
                                                     "TRDB"_cc, "TROF"_cc, "TRDE"_cc, "TRST"_cc, "TROV"_cc};

/// The first empty spot of the slot, if it has one.
template <class Filled>
std::optional<size_t> FreeSpot(Position slot, Filled filled)
{
    for (size_t spot = 0; spot < kStarterSpotCount; ++spot)
        if (DepthStarterSpotSlot(spot) == slot && !filled(spot))
            return spot;
    return std::nullopt;
}

struct DepthRow {
    PlayerId player;
    Position slot;
};

DbResult DepthRows(FourCc depthTable, TeamId team, std::vector<DepthRow>& rows)
{
    rows.clear();
    PlayerId player = kNoPlayer;
    int32_t slot = 0;
    DbScan scan("select PGID into ?, PPOS into ? from ? where TGID = ? order by ddep"_q, &player, &slot, depthTable,
                team);
    while (scan.Next())
        rows.push_back({player, static_cast<Position>(slot)});
    return scan.Result();
}

constexpr bool kEveryRatingHasSpread = [] {
    for (size_t i = 0; i < kRatingAttributeCount; ++i)
        if (kAttributes[i].highSpread == FourCc::None)
            return false;
    return true;
}();
static_assert(kEveryRatingHasSpread, "team ratings read every rating's spread in one go");

/// A team's starters as they were found last under one set of rules, with the states of the tables that they were
/// read from. Free agency asks for every team's starters over and over while nothing on the rosters changes.
struct StartersRead {
    std::array<tdb::DbTableStamp, 3> stamps;
    Starters starters{};
};

using StartersKey = std::tuple<TeamId, bool, bool, FourCc, FourCc, TeamId>;

struct StartersState {
    std::map<StartersKey, StartersRead> reads;
};

StartersState& Kept()
{
    static StartersState state;
    return state;
}

/// The states of the option, depth and player tables, or nothing when one of them can't be had.
std::optional<std::array<tdb::DbTableStamp, 3>> StartersStamps(const StarterRules& rules)
{
    std::array<tdb::DbTableStamp, 3> stamps;
    if (tdb::DbTableStampOf("MOPT"_cc, stamps[0]) != DbResult::Ok ||
        tdb::DbTableStampOf(rules.tables.depth, stamps[1]) != DbResult::Ok ||
        tdb::DbTableStampOf(rules.tables.players, stamps[2]) != DbResult::Ok)
        return std::nullopt;
    return stamps;
}

DbResult FindStarters(TeamId team, const StarterRules& rules, uint8_t favourPromise, Starters& starters);

}  // namespace

DbResult TeamRatingsCompute(TeamId team, DepthTables tables, UnitRatings& ratings)
{
    ratings = {};
    std::vector<DepthRow> rows;
    DB_TRY(DepthRows(tables.depth, team, rows));
    std::array<int32_t, kStarterSpotCount> values{};
    std::array<bool, kStarterSpotCount> filled{};
    // One read of a starter's row gives what rates him and, after it, the high spread of each of his ratings.
    DbValueList fields = RatedPlayerFields();
    const size_t spreadsAt = fields.size();
    for (size_t i = 0; i < kRatingAttributeCount; ++i)
        fields.Add(kAttributes[i].highSpread);
    for (const DepthRow& row : rows) {
        const auto spot = FreeSpot(row.slot, [&](size_t i) { return filled[i]; });
        if (!spot)
            continue;
        DB_TRY(DbSelectFirst(tables.players, DbCol("PGID"_cc) == row.player, fields));
        RatedPlayer rated = RatedPlayerOf(fields);
        // At the top of his scouted range: the adjustments raise what the ratings say.
        for (size_t i = 0; i < kRatingAttributeCount; ++i)
            rated.ratings[i] += fields[spreadsAt + i].Int();
        filled[*spot] = true;
        values[*spot] = std::clamp(rated.Computed(row.slot), 0, kHighestRating);
    }
    for (size_t unit = 0; unit < kUnitCount; ++unit) {
        int32_t sum = 0;
        for (size_t spot = 0; spot < kStarterSpotCount; ++spot)
            sum += kUnitWeights[spot][unit] * values[spot];
        ratings[unit] = std::min((sum + kPercent / 2) / kPercent, kHighestRating);
    }
    return DbResult::Ok;
}

DbResult TeamRatingsUpdate(TeamId team)
{
    UnitRatings ratings;
    DB_TRY(TeamRatingsCompute(team, kFranchiseDepth, ratings));
    DbValueList fields;
    for (size_t unit = 0; unit < kUnitCount; ++unit)
        fields.Add(kUnitFields[unit], ratings[unit]);
    return DbUpdate("TEAM"_cc, DbCol("TGID"_cc) == team, fields);
}

DbResult TeamStarters(TeamId team, const StarterRules& rules, Starters& starters)
{
    starters = {};
    uint8_t favourPromise = 0;
    DB_TRY(DbExec("select OPLP into ? from MOPT"_q, &favourPromise));
    // Rated through a team's eyes, the starters depend on more than the three tables; they are found afresh.
    const bool fromTablesAlone = favourPromise != 1 || rules.valuedBy == kNoTeam;
    const std::optional<std::array<tdb::DbTableStamp, 3>> stamps =
        fromTablesAlone ? StartersStamps(rules) : std::nullopt;
    if (!stamps)
        return FindStarters(team, rules, favourPromise, starters);
    const StartersKey key{
        team, rules.underContractOnly, rules.anyPosition, rules.tables.players, rules.tables.depth, rules.valuedBy};
    const auto kept = Kept().reads.find(key);
    if (kept != Kept().reads.end() && kept->second.stamps == *stamps) {
        starters = kept->second.starters;
        return DbResult::Ok;
    }
    DB_TRY(FindStarters(team, rules, favourPromise, starters));
    Kept().reads[key] = {*stamps, starters};
    return DbResult::Ok;
}

namespace {

DbResult FindStarters(TeamId team, const StarterRules& rules, uint8_t favourPromise, Starters& starters)
{
    std::vector<DepthRow> rows;
    DB_TRY(DepthRows(rules.tables.depth, team, rows));
    Starters found{};
    // Each read fills every field of the list, so one list serves all the rows.
    DbValueList fields = RatedPlayerFields();
    fields.Add("PAGE"_cc);
    fields.Add("PYRP"_cc);
    fields.Add("PCYL"_cc);
    fields.Add("PFHO"_cc);
    for (const DepthRow& row : rows) {
        DB_TRY(DbSelectFirst(rules.tables.players, DbCol("PGID"_cc) == row.player, fields));
        if (rules.underContractOnly && (fields.Int("PCYL"_cc) == 0 || fields.Int("PFHO"_cc) != 0))
            continue;
        const RatedPlayer rated = RatedPlayerOf(fields);
        if (!rules.anyPosition && IsPlayerPosition(row.slot) &&
            RosterPositionOf(row.slot) != RosterPositionOf(rated.position))
            continue;
        int32_t value = rated.At(row.slot);
        if (favourPromise == 1 && rules.valuedBy != kNoTeam)
            DB_TRY(TeamValuedOverallFor(rules.valuedBy, TeamOutlook::OwnStrength, rated.position, fields.Int("PYRP"_cc),
                                        value));
        const auto spot = FreeSpot(row.slot, [&](size_t i) { return found[i].player != kNoPlayer; });
        if (!spot)
            continue;
        found[*spot] = {row.player, value};
        if (std::ranges::none_of(found, [](const Starter& s) { return s.player == kNoPlayer; }))
            break;
    }
    starters = found;
    return DbResult::Ok;
}

}  // namespace

DbResult TeamRosterPositionStrength(TeamId team, const StarterRules& rules, PerRosterPosition<int32_t>& strength)
{
    strength = {};
    Starters starters;
    DB_TRY(TeamStarters(team, rules, starters));
    PerRosterPosition<int32_t> sums{};
    PerRosterPosition<int32_t> counts{};
    for (size_t spot = 0; spot < kStarterSpotCount; ++spot) {
        const Position slot = DepthStarterSpotSlot(spot);
        if (!IsPlayerPosition(slot) || starters[spot].player == kNoPlayer)
            continue;
        const size_t roster = IndexOf(RosterPositionOf(slot));
        if (roster >= kRosterPositionCount)
            continue;
        sums[roster] += starters[spot].overall;
        ++counts[roster];
    }
    for (size_t i = 0; i < kRosterPositionCount; ++i)
        strength[i] = counts[i] > 0 ? sums[i] / counts[i] : 0;
    return DbResult::Ok;
}

DbResult TeamRosterPositionStrengthOf(TeamId team, RosterPosition position, const StarterRules& rules,
                                      int32_t& strength)
{
    strength = 0;
    PerRosterPosition<int32_t> all{};
    DB_TRY(TeamRosterPositionStrength(team, rules, all));
    strength = IndexOf(position) < kRosterPositionCount ? all[IndexOf(position)] : 0;
    return DbResult::Ok;
}

}  // namespace franchise
