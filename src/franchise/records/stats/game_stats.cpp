/*
 * Reads and writes single statistics in the player and team tables, choosing a player table from
 * letters of the statistic's code. The player functions put their own scope letter into the code,
 * have PlayerTarget find the table, and pass a key to SetValue, GetValue or AddValue; the team
 * functions skip that step and use the code as given. Adding follows the rule in the code's last
 * character, while the zone tables take plain sums. No running state is kept outside the database,
 * and clearing stops at the first table that fails.
 */
#include "franchise/records/stats/game_stats.h"

#include "franchise/records/stats/stat_codes.h"

#include <cctype>

namespace franchise {

namespace {

// Rows follow StatScope and columns follow StatGroup, because StatGroupTable indexes with the enum
// values; a new order in either enum must be repeated here.
constexpr std::array<std::array<FourCc, kStatGroupCount>, 3> kGroupTables{{
    {"PGOF"_cc, "PGOL"_cc, "PGDE"_cc, "PGKI"_cc, "PGKP"_cc, "PGNG"_cc},
    {"PSOF"_cc, "PSOL"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc},
    {"PCOF"_cc, "PCOL"_cc, "PCDE"_cc, "PCKI"_cc, "PCKP"_cc, "PCNG"_cc},
}};

// The game row above plus the team, zone and scoring tables. StatClearGame empties just what is
// listed here.
constexpr std::array kGameTables{"PGOF"_cc, "PGOL"_cc, "PGDE"_cc, "PGKI"_cc, "PGKP"_cc,
                                 "PGNG"_cc, "TSGA"_cc, "TSPR"_cc, "TSRD"_cc, "SCOS"_cc};

// Place 0 is the highest byte, so place 1 of "gaat" shifts by 16 bits and yields 'a'.
[[nodiscard]] char CodeChar(FourCc code, int place)
{
    return static_cast<char>(static_cast<uint32_t>(code) >> (8 * (3 - place)));
}

// Swaps the highest byte alone: "gaat" with 's' becomes "saat", so a caller may pass the code of
// another scope.
[[nodiscard]] FourCc WithScope(FourCc code, char scope)
{
    constexpr uint32_t kLowBytes = 0x00FFFFFF;
    return static_cast<FourCc>((static_cast<uint32_t>(code) & kLowBytes) | static_cast<uint32_t>(scope) << 24);
}

[[nodiscard]] std::optional<StatGroup> GroupOf(FourCc code)
{
    // The second letter counts in either case. The cast to unsigned char is needed because tolower
    // is undefined for negative values other than EOF.
    switch (std::tolower(static_cast<unsigned char>(CodeChar(code, 1)))) {
    case 'a':
    case 'c':
    case 'u':
        return StatGroup::Offence;
    case 'o':
        return StatGroup::Line;
    case 'd':
    case 'l':
    case 's':
        return StatGroup::Defence;
    case 'k':
    case 'p':
        return StatGroup::Kicking;
    case 'r':
        return StatGroup::Returns;
    case 'g':
        return StatGroup::Games;
    default:
        return std::nullopt;
    }
}

// With kAnySeason the key is the player alone and can match rows of several seasons.
[[nodiscard]] DbCond SeasonKey(PlayerId player, int32_t season)
{
    DbCond key = DbCol("PGID"_cc) == player;
    return season == kAnySeason ? key : key && DbCol("SEYR"_cc) == season;
}

// Updates first and inserts only when no row was touched. `keyFields` must hold the same values as
// `key`, or the next call would miss the new row and insert another.
DbResult SetValue(FourCc table, const DbCond& key, const DbValueList& keyFields, FourCc field, int32_t value)
{
    DbStatus status;
    DB_TRY(AllowNoRow(DbUpdateOneValue(table, key, field, value, &status)));
    if (status.rows > 0)
        return DbResult::Ok;
    DbValueList row = keyFields;
    row.Add(field, value);
    return DbInsertRow(table, row);
}

DbResult GetValue(FourCc table, const DbCond& key, FourCc field, int32_t& value)
{
    value = 0;
    // An empty result becomes kStatNoRow, which lets a caller tell a stored 0 from a missing row.
    const std::optional<int32_t> read = DbSelectOneValue(table, key, field);
    if (!read)
        return kStatNoRow;
    value = *read;
    return DbResult::Ok;
}

/// Applies a value by the code's rule in the row, which is made when it is missing.
DbResult AddValue(FourCc table, const DbCond& key, const DbValueList& keyFields, FourCc field, int32_t value)
{
    // A missing row counts as 0, for a maximum too: a first value of -3 under a capital code
    // stores 0. Under "gcrL" a stored 40 stays when 25 comes in and becomes 52 when 52 does.
    int32_t total = 0;
    const std::optional<int32_t> read = DbSelectOneValue(table, key, field);
    if (read)
        total = *read;
    // This stands before both writes, so a refused code neither changes a row nor creates one.
    if (!StatAccumulate(field, total, value))
        return kStatRuleRefused;
    if (!read) {
        DbValueList row = keyFields;
        row.Add(field, total);
        return DbInsertRow(table, row);
    }
    return DbUpdateOneValue(table, key, field, total);
}

struct PlayerStatTarget {
    FourCc table;
    FourCc field;
};

/// The table and field of a player statistic in a scope; the first letter of the code comes from the scope.
DbResult PlayerTarget(FourCc code, char scope, PlayerStatTarget& target)
{
    const FourCc field = WithScope(code, scope);
    const FourCc table = StatCodeTable(field);
    // Leaves before `target` is set, so callers must not use it after a failure.
    if (table == FourCc::None)
        return kStatNoGroup;
    target = {table, field};
    return DbResult::Ok;
}

}  // namespace

// "skfm" gives Season from 's' and Kicking from 'k', hence PSKI. The first letter must be small,
// and a team code, which starts with 't', gives None.
FourCc StatCodeTable(FourCc code)
{
    const std::optional<StatGroup> group = GroupOf(code);
    if (!group)
        return FourCc::None;
    switch (CodeChar(code, 0)) {
    case 'g':
        return StatGroupTable(StatScope::Game, *group);
    case 's':
        return StatGroupTable(StatScope::Season, *group);
    case 'c':
        return StatGroupTable(StatScope::Career, *group);
    default:
        return FourCc::None;
    }
}

FourCc StatGroupTable(StatScope scope, StatGroup group)
{
    // A negative enum value turns into a huge unsigned one, so the upper bounds below catch it as
    // well.
    const auto s = static_cast<size_t>(scope);
    const auto g = static_cast<size_t>(group);
    return s < kGroupTables.size() && g < kStatGroupCount ? kGroupTables[s][g] : FourCc::None;
}

FourCc StatTeamTable(StatScope scope)
{
    return scope == StatScope::Game ? "TSGA"_cc : "TSSE"_cc;
}

DbResult StatSetGameValue(PlayerId player, FourCc code, int32_t value)
{
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 'g', target));
    return SetValue(target.table, DbCol("PGID"_cc) == player, {{"PGID"_cc, player}}, target.field, value);
}

DbResult StatGetGameValue(PlayerId player, FourCc code, int32_t& value)
{
    // Zeroed here as well as in GetValue, because PlayerTarget can fail before GetValue runs.
    value = 0;
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 'g', target));
    return GetValue(target.table, DbCol("PGID"_cc) == player, target.field, value);
}

DbResult StatAddGameValue(PlayerId player, FourCc code, int32_t value)
{
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 'g', target));
    return AddValue(target.table, DbCol("PGID"_cc) == player, {{"PGID"_cc, player}}, target.field, value);
}

DbResult StatSetSeasonValue(PlayerId player, int32_t season, FourCc code, int32_t value)
{
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 's', target));
    // With kAnySeason the update matches on the player alone, and a row that has to be inserted
    // gets no SEYR.
    DbValueList key{{"PGID"_cc, player}};
    if (season != kAnySeason)
        key.Add("SEYR"_cc, season);
    return SetValue(target.table, SeasonKey(player, season), key, target.field, value);
}

DbResult StatGetSeasonValue(PlayerId player, int32_t season, FourCc code, int32_t& value)
{
    value = 0;
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 's', target));
    return GetValue(target.table, SeasonKey(player, season), target.field, value);
}

// Career rows are keyed by player, without a year.
DbResult StatSetCareerValue(PlayerId player, FourCc code, int32_t value)
{
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 'c', target));
    return SetValue(target.table, DbCol("PGID"_cc) == player, {{"PGID"_cc, player}}, target.field, value);
}

DbResult StatGetCareerValue(PlayerId player, FourCc code, int32_t& value)
{
    value = 0;
    PlayerStatTarget target{};
    DB_TRY(PlayerTarget(code, 'c', target));
    return GetValue(target.table, DbCol("PGID"_cc) == player, target.field, value);
}

// The code serves as the column name unchanged, with no group check, so the caller passes the full
// team code.
DbResult StatSetTeamGameValue(TeamId team, FourCc code, int32_t value)
{
    return SetValue("TSGA"_cc, DbCol("TGID"_cc) == team, {{"TGID"_cc, team}}, code, value);
}

DbResult StatGetTeamGameValue(TeamId team, FourCc code, int32_t& value)
{
    return GetValue("TSGA"_cc, DbCol("TGID"_cc) == team, code, value);
}

// Only the last character picks the rule, so "tsDi" sums despite its capital.
DbResult StatAddTeamGameValue(TeamId team, FourCc code, int32_t value)
{
    return AddValue("TSGA"_cc, DbCol("TGID"_cc) == team, {{"TGID"_cc, team}}, code, value);
}

// The key is the team alone; no season is part of it.
DbResult StatSetTeamSeasonValue(TeamId team, FourCc code, int32_t value)
{
    return SetValue("TSSE"_cc, DbCol("TGID"_cc) == team, {{"TGID"_cc, team}}, code, value);
}

DbResult StatGetTeamSeasonValue(TeamId team, FourCc code, int32_t& value)
{
    return GetValue("TSSE"_cc, DbCol("TGID"_cc) == team, code, value);
}

namespace {

/// The third of the field's width: left of -9, the middle up to 8, and the right.
[[nodiscard]] int32_t FieldZone(int32_t position)
{
    constexpr int32_t kLeftEdge = -9;
    constexpr int32_t kRightEdge = 9;
    if (position < kLeftEdge)
        return 0;
    return position < kRightEdge ? 1 : 2;
}

// Keeps one row for each team and zone, made by the first play that falls there.
DbResult AddZone(FourCc table, TeamId team, int32_t zone, const DbValueList& amounts)
{
    const DbCond key = DbCol("TGID"_cc) == team && DbCol("tsdc"_cc) == zone;
    DbValueList current;
    // Fields are requested in the order of `amounts`, which is what lets current[i] pair with the
    // right amount below.
    for (const auto& [field, value] : amounts)
        current.Add(field.code);
    const DbResult read = DbSelectFirst(table, key, current);
    if (IsNoRow(read)) {
        DbValueList row{{"TGID"_cc, team}, {"tsdc"_cc, zone}};
        for (const auto& [field, value] : amounts)
            row.Add(field.code, value);
        return DbInsertRow(table, row);
    }
    // Other failures must end here, or the sums would be built on values that were never read.
    DB_TRY(read);
    DbValueList sums;
    size_t i = 0;
    for (const auto& [field, value] : amounts)
        sums.Add(field.code, current[i++].Int() + value.Int());
    return DbUpdate(table, key, sums);
}

}  // namespace

// A completion at position 12 for 20 yards adds 1 to tspa, 1 to tspc and 20 to tsop in zone 2. An
// incomplete pass adds 0 to tspc but still counts in tspa.
DbResult StatAddTeamPassZone(TeamId team, PassOutcome outcome, int32_t position, int32_t yards)
{
    return AddZone("TSPR"_cc, team, FieldZone(position),
                   {{"tspa"_cc, 1}, {"tspc"_cc, outcome == PassOutcome::Complete ? 1 : 0}, {"tsop"_cc, yards}});
}

DbResult StatAddTeamRushZone(TeamId team, int32_t position, int32_t yards)
{
    return AddZone("TSRD"_cc, team, FieldZone(position), {{"tsra"_cc, 1}, {"tsor"_cc, yards}});
}

// The empty condition picks every row; season and career tables are not touched.
DbResult StatClearGame()
{
    for (const FourCc table : kGameTables)
        DB_TRY(DbDelete(table, {}));
    return DbResult::Ok;
}

DbResult StatDeletePlayer(PlayerId player)
{
    // Starting at 1 skips the Game row of the table, so the player's rows for the current game
    // stay.
    for (size_t scope = 1; scope < kGroupTables.size(); ++scope) {
        for (const FourCc table : kGroupTables[scope])
            DB_TRY(DbDelete(table, DbCol("PGID"_cc) == player));
    }
    return DbResult::Ok;
}

}  // namespace franchise
