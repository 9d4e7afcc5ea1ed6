// A game's statistics carried into the season and career totals of its players and teams. Totals saturate at the
// bounds of their fields, and a full season table gives up its oldest season.
#include "franchise/data/work_section.h"
#include "franchise/records/news/story_events.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/records/stats/stat_codes.h"
#include "franchise/records/stats/stat_tables.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <vector>

namespace franchise {

namespace {

/// The class of a position (PLPS.PORI) whose players a group counts when only a player's own class counts.
constexpr std::array<int32_t, kStatGroupCount> kGroupClass{0, 0, 1, 2, 3, 0};
constexpr int32_t kReturnsClass = 3;
constexpr FourCc kSeasonIndex = "SMPG"_cc;

/// The season and career targets of the fields of one group's game rows.
struct GroupMatches {
    std::vector<std::optional<size_t>> season;
    std::vector<std::optional<size_t>> career;
};

/// A group's targets with the fields of the three tables that they were worked out for: they hold while the
/// descriptions keep those fields.
struct KnownMatches {
    std::vector<FourCc> game;
    std::vector<FourCc> season;
    std::vector<FourCc> career;
    GroupMatches matches;
};

struct RollupState {
    std::array<bool, kStatGroupCount> seasonIndexMade{};
    std::array<bool, kStatGroupCount> careerIndexMade{};
    /// Matching the codes letter by letter gives the same answer for every game, so it is done once.
    std::array<std::optional<KnownMatches>, kStatGroupCount> matches;
};
RollupState rollup;

[[nodiscard]] bool SameStatistic(FourCc a, FourCc b)
{
    const auto x = static_cast<uint32_t>(a);
    const auto y = static_cast<uint32_t>(b);
    for (int shift = 0; shift < 24; shift += 8) {
        const auto cx = static_cast<unsigned char>(x >> shift);
        const auto cy = static_cast<unsigned char>(y >> shift);
        if (std::tolower(cx) != std::tolower(cy))
            return false;
    }
    return true;
}

/// The place of the target table's field that carries a game statistic, or none.
[[nodiscard]] std::optional<size_t> MatchingField(const StatTableDesc& target, FourCc gameCode)
{
    for (size_t i = 1; i < target.fields.size(); ++i) {
        const FourCc field = target.fields[i];
        if (field != "SEYR"_cc && SameStatistic(field, gameCode))
            return i;
    }
    return std::nullopt;
}

[[nodiscard]] int32_t Bounded(const StatTableDesc& desc, size_t field, int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, desc.lowest[field], desc.highest[field]));
}

/// Applies a game value to a total by the rule of the target field, within the field's bounds.
DbResult Accumulate(const StatTableDesc& desc, size_t field, DbValue& total, int32_t value)
{
    const int64_t old = total.Int();
    int64_t next = old;
    switch (StatRule(desc.fields[field])) {
    case StatAccumulation::Add:
        next = old + value;
        break;
    case StatAccumulation::Maximum:
        next = std::max<int64_t>(old, value);
        break;
    case StatAccumulation::Replace:
        next = value;
        break;
    default:
        return kStatRuleRefused;
    }
    total = Bounded(desc, field, next);
    return DbResult::Ok;
}

/// Every field of the table, each 0.
DbValueList EmptyRow(const StatTableDesc& desc)
{
    return DbValueList(std::span<const FourCc>(desc.fields));
}

/// Makes the list every field of the table, each 0: in place when it holds those fields already, as a roll-up's lists
/// do from the second player on, so that it keeps its memory and its look-up by code.
void ClearRow(const StatTableDesc& desc, DbValueList& row)
{
    const bool laidOut = row.size() == desc.fields.size() &&
                         std::ranges::equal(row, desc.fields, [](const DbValueEntry& entry, FourCc code) {
                             return entry.field.table == FourCc::None && entry.field.code == code;
                         });
    if (!laidOut) {
        row = EmptyRow(desc);
        return;
    }
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = DbValue();
}

/// The row of the key, or a fresh one when there is none; `found` tells which, and `stamp` where it was read.
DbResult ReadRow(const StatTableDesc& desc, const DbCond& key, DbValueList& row, bool& found, DbRowStamp& stamp)
{
    ClearRow(desc, row);
    const DbResult read = DbSelectFirst(desc.table, key, row, &stamp);
    found = read == DbResult::Ok;
    // A select that finds no row leaves the list as it was: empty.
    return IsNoRow(read) ? DbResult::Ok : read;
}

DbResult DropIndexes(StatScope scope);
DbResult BuildIndexes(StatScope scope, int32_t season);

/// The oldest season leaves a full season table, so that the newest has room.
DbResult DropOldestSeason(FourCc table, int32_t current)
{
    int32_t oldest = 0;
    DB_TRY(DbExec("select min(SEYR) into ? from ?"_q, &oldest, table));
    // A table that holds nothing but this season keeps it; the new row is then the one that is lost.
    if (oldest >= current)
        return DbResult::Ok;
    DB_TRY(DropIndexes(StatScope::Season));
    DB_TRY(DbExec("delete from ? where SEYR = ?"_q, table, oldest));
    return BuildIndexes(StatScope::Season, current);
}

/// Writes the totals: a row that was found (`changed` tells which of its fields the game moved) takes only what moved,
/// and one that was not is inserted whole.
DbResult WriteRow(const StatTableDesc& desc, const DbCond& key, const DbValueList& row,
                  const std::vector<uint8_t>* changed, const DbRowStamp& stamp, int32_t season)
{
    if (changed != nullptr) {
        // A field that the game left as it was would be written with the value that it holds; the key is the one
        // that found the row. The rest of the row is the same whether it is written or not.
        DbValueList moved;
        size_t place = 0;
        for (const DbValueEntry& entry : row) {
            if (place < changed->size() && (*changed)[place] != 0)
                moved.Add(entry.field, entry.value);
            ++place;
        }
        if (moved.empty())
            return DbResult::Ok;
        // The row that was read is the first that the key finds while its table stays as it was.
        DbResult updated = DbResult::Ok;
        if (DbUpdateStampedRow(desc.table, stamp, moved, updated))
            return updated;
        return DbUpdateFirst(desc.table, key, moved);
    }
    const DbResult inserted = DbInsertRow(desc.table, row);
    if (inserted != DbResult::TableFull)
        return inserted;
    if (season != kAnySeason)
        DB_TRY(DropOldestSeason(desc.table, season));
    const DbResult again = DbInsertRow(desc.table, row);
    // A table that is still full loses this player's row, and the roll-up goes on.
    return again == DbResult::TableFull ? DbResult::Ok : again;
}

/// Whether the player's own position counts for the group. A player with no position, or one whose position has no
/// class, counts for no class; a read that fails is reported.
DbResult CountsForClass(PlayerId player, StatGroup group, bool& counts)
{
    const int32_t groupClass = kGroupClass[static_cast<size_t>(group)];
    counts = groupClass == kReturnsClass;
    if (counts)
        return DbResult::Ok;
    int32_t position = 0;
    const DbResult readPosition = DbExec("select PPOS into ? from PLGA where PGID = ?"_q, &position, player);
    if (IsNoRow(readPosition))
        return DbResult::Ok;
    DB_TRY(readPosition);
    int32_t positionClass = 0;
    const DbResult readClass = DbExec("select PORI into ? from PLPS where PPOS = ?"_q, &positionClass, position);
    if (IsNoRow(readClass))
        return DbResult::Ok;
    DB_TRY(readClass);
    counts = positionClass == groupClass;
    return DbResult::Ok;
}

struct Totals {
    const StatTableDesc& desc;
    DbValueList& row;
    StatMilestoneTypes milestones;
    /// The target field of each field of the game rows, by its place there.
    std::span<const std::optional<size_t>> matches;
    /// For each field of the row, whether the game changed it.
    std::vector<uint8_t>& changed;
};

/// The target fields of a game table's fields, worked out once for all the rows of a roll-up.
std::vector<std::optional<size_t>> MatchingFields(const StatTableDesc& target, const DbValueList& gameRow)
{
    std::vector<std::optional<size_t>> matches;
    for (const DbValueEntry& entry : gameRow)
        matches.push_back(MatchingField(target, entry.field.code));
    return matches;
}

DbResult CarryField(size_t place, FourCc gameCode, int32_t value, PlayerId player, Totals& totals)
{
    const std::optional<size_t> field =
        place < totals.matches.size() ? totals.matches[place] : MatchingField(totals.desc, gameCode);
    if (!field)
        return DbResult::Ok;
    const FourCc code = totals.desc.fields[*field];
    // Most of a game row is zeros. A zero added leaves the total as it is, and no milestone lies between a total and
    // itself, so the stories it would ask have nothing to tell.
    if (value == 0 && StatRule(code) == StatAccumulation::Add)
        return DbResult::Ok;
    DbValue& total = totals.row[*field];
    const int32_t old = total.Int();
    const auto lastChar = static_cast<char>(static_cast<uint32_t>(gameCode));
    if (lastChar >= 'a' && lastChar <= 'z') {
        const int32_t next = old + value;
        for (const int32_t type : totals.milestones) {
            if (type == kGameMilestone)
                DB_TRY(StoryStatMilestone(gameCode, static_cast<StatMilestoneType>(type), player, 0, value));
            else
                DB_TRY(StoryStatMilestone(code, static_cast<StatMilestoneType>(type), player, old, next));
        }
    }
    DB_TRY(Accumulate(totals.desc, *field, total, value));
    if (total.Int() != old)
        totals.changed[*field] = 1;
    return DbResult::Ok;
}

/// The season and career rows of one player, kept from player to player of a group for their memory.
struct PlayerRows {
    DbValueList season;
    DbValueList career;
    std::vector<uint8_t> seasonChanged;
    std::vector<uint8_t> careerChanged;
};

DbResult RollupPlayer(StatGroup group, const DbValueList& gameRow, const GroupMatches& matches, StatRollup targets,
                      int32_t season, PlayerRows& rows)
{
    const PlayerId player = gameRow.Int("PGID"_cc);
    const StatTableDesc& seasonDesc = StatDescription(StatScope::Season, group);
    const StatTableDesc& careerDesc = StatDescription(StatScope::Career, group);
    const DbCond seasonKey = DbCol("PGID"_cc) == player && DbCol("SEYR"_cc) == season;
    const DbCond careerKey = DbCol("PGID"_cc) == player;
    rows.seasonChanged.assign(seasonDesc.fields.size(), 0);
    rows.careerChanged.assign(careerDesc.fields.size(), 0);
    Totals seasonTotals{seasonDesc,
                        rows.season,
                        {kGameMilestone, kSeasonMilestone, kRookieMilestone},
                        matches.season,
                        rows.seasonChanged};
    Totals careerTotals{careerDesc, rows.career, {kCareerMilestone}, matches.career, rows.careerChanged};
    bool seasonFound = false;
    bool careerFound = false;
    DbRowStamp seasonStamp;
    DbRowStamp careerStamp;
    DB_TRY(ReadRow(seasonDesc, seasonKey, seasonTotals.row, seasonFound, seasonStamp));
    DB_TRY(ReadRow(careerDesc, careerKey, careerTotals.row, careerFound, careerStamp));
    seasonTotals.row.Set("PGID"_cc, player);
    seasonTotals.row.Set("SEYR"_cc, season);
    careerTotals.row.Set("PGID"_cc, player);
    size_t place = 0;
    for (const auto& [field, value] : gameRow) {
        const size_t at = place++;
        if (field.code == "PGID"_cc)
            continue;
        DB_TRY(CarryField(at, field.code, value.Int(), player, seasonTotals));
        DB_TRY(CarryField(at, field.code, value.Int(), player, careerTotals));
    }
    if (targets.season)
        DB_TRY(WriteRow(seasonDesc, seasonKey, seasonTotals.row, seasonFound ? &rows.seasonChanged : nullptr,
                        seasonStamp, season));
    if (targets.career)
        DB_TRY(WriteRow(careerDesc, careerKey, careerTotals.row, careerFound ? &rows.careerChanged : nullptr,
                        careerStamp, kAnySeason));
    return DbResult::Ok;
}

/// The targets of the group's game fields, worked out again only when a description has other fields than before.
const GroupMatches& GroupMatchesOf(StatGroup group, const DbValueList& gameRow)
{
    const StatTableDesc& gameDesc = StatDescription(StatScope::Game, group);
    const StatTableDesc& seasonDesc = StatDescription(StatScope::Season, group);
    const StatTableDesc& careerDesc = StatDescription(StatScope::Career, group);
    std::optional<KnownMatches>& known = rollup.matches[static_cast<size_t>(group)];
    if (!known || known->game != gameDesc.fields || known->season != seasonDesc.fields ||
        known->career != careerDesc.fields)
        known = KnownMatches{gameDesc.fields,
                             seasonDesc.fields,
                             careerDesc.fields,
                             {MatchingFields(seasonDesc, gameRow), MatchingFields(careerDesc, gameRow)}};
    return known->matches;
}

DbResult DropIndexes(StatScope scope)
{
    auto& made = scope == StatScope::Season ? rollup.seasonIndexMade : rollup.careerIndexMade;
    for (size_t group = 0; group < kStatGroupCount; ++group) {
        if (!made[group])
            continue;
        made[group] = false;
        // A load of the databases since the index was made has taken it away already.
        const FourCc table = StatGroupTable(scope, static_cast<StatGroup>(group));
        if (DbIndexExists(table, kSeasonIndex))
            DB_TRY(DbDropIndex(table, kSeasonIndex));
    }
    return DbResult::Ok;
}

[[nodiscard]] bool HasPlayerIndex(FourCc table)
{
    std::vector<FourCc> ids;
    if (DbListIndexes(table, ids) != DbResult::Ok)
        return false;
    for (const FourCc id : ids) {
        DbOrder keys;
        if (DbGetIndexKeys(table, id, keys) == DbResult::Ok && !keys.empty() && keys.front().field.code == "PGID"_cc)
            return true;
    }
    return false;
}

DbResult BuildIndexes(StatScope scope, int32_t season)
{
    const WorkSection section("StatMan");
    auto& made = scope == StatScope::Season ? rollup.seasonIndexMade : rollup.careerIndexMade;
    for (size_t group = 0; group < kStatGroupCount; ++group) {
        const FourCc table = StatGroupTable(scope, static_cast<StatGroup>(group));
        made[group] = made[group] && DbIndexExists(table, kSeasonIndex);
        if (made[group] || HasPlayerIndex(table))
            continue;
        const DbCond current = scope == StatScope::Season ? DbCol("SEYR"_cc) == season : DbCond{};
        DB_TRY(DbCreateIndex(table, kSeasonIndex, {{"PGID"_cc, DbDirection::Ascending}}, current));
        made[group] = true;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult StatInsertRow(int32_t season, StatGroup group, StatScope scope, PlayerId player, FourCc code, int32_t value)
{
    const FourCc table = StatGroupTable(scope, group);
    if (table == FourCc::None)
        return kStatNoGroup;
    DbValueList row{{"PGID"_cc, player}};
    if (season != kAnySeason)
        row.Add("SEYR"_cc, season);
    row.Add(code, value);
    const DbResult inserted = DbInsertRow(table, row);
    if (inserted != DbResult::TableFull || scope != StatScope::Season)
        return inserted;
    int32_t current = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &current));
    DB_TRY(DropOldestSeason(table, current));
    return DbInsertRow(table, row);
}

DbResult StatPlayerRollup(StatRollup targets)
{
    int32_t season = 0;
    int32_t ownClassOnly = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DB_TRY(AllowNoRow(DbExec("select OSPS into ? from MOPT"_q, &ownClassOnly)));
    DB_TRY(StatTablesReady());
    std::vector<PlayerId> appeared;
    for (size_t g = 0; g < kStatGroupCount; ++g) {
        const auto group = static_cast<StatGroup>(g);
        const StatTableDesc& gameDesc = StatDescription(StatScope::Game, group);
        DbScan rows(DbTableList(gameDesc.table), {});
        DbValueList row = EmptyRow(gameDesc);
        const GroupMatches& matches = GroupMatchesOf(group, row);
        PlayerRows totals;
        while (rows.Next()) {
            DB_TRY(rows.Read(row));
            const PlayerId player = row.Int("PGID"_cc);
            bool counts = true;
            if (ownClassOnly == 1)
                DB_TRY(CountsForClass(player, group, counts));
            if (!counts)
                continue;
            DB_TRY(RollupPlayer(group, row, matches, targets, season, totals));
            if (group == StatGroup::Games && std::ranges::count(appeared, player) == 0)
                appeared.push_back(player);
        }
        DB_TRY(rows.Result());
    }
    return targets.season ? StatStampSeasonTeam(appeared) : DbResult::Ok;
}

DbResult StatTeamSeasonRollup()
{
    DB_TRY(StatTablesReady());
    const StatTableDesc& gameDesc = StatTeamDescription(StatScope::Game);
    const StatTableDesc& seasonDesc = StatTeamDescription(StatScope::Season);
    std::vector<DbValueList> games;
    DbScan rows(DbTableList(gameDesc.table), {});
    while (rows.Next()) {
        DbValueList row = EmptyRow(gameDesc);
        DB_TRY(rows.Read(row));
        games.push_back(std::move(row));
    }
    DB_TRY(rows.Result());
    for (size_t i = 0; i < games.size(); ++i) {
        const DbValueList& game = games[i];
        const TeamId team = game.Int("TGID"_cc);
        const DbCond key = DbCol("TGID"_cc) == team;
        DbValueList season;
        bool found = false;
        DbRowStamp stamp;
        DB_TRY(ReadRow(seasonDesc, key, season, found, stamp));
        season.Set("TGID"_cc, team);
        for (size_t f = 1; f < seasonDesc.fields.size(); ++f) {
            const FourCc code = seasonDesc.fields[f];
            if (code == "SEWN"_cc || code == "SEYR"_cc || !game.Has(code))
                continue;
            season[f] = Bounded(seasonDesc, f, int64_t{season[f].Int()} + game.Int(code));
        }
        // What a team allows is what its opponent in the same game made.
        if (games.size() == 2) {
            const DbValueList& other = games[1 - i];
            for (const auto& [allowed, made] :
                 {std::pair{"tsdp"_cc, "tsop"_cc}, {"tsdy"_cc, "tsor"_cc}, {"tssa"_cc, "tssk"_cc}}) {
                const auto place = std::ranges::find(seasonDesc.fields, allowed) - seasonDesc.fields.begin();
                if (place < std::ssize(seasonDesc.fields))
                    season[place] = Bounded(seasonDesc, place, int64_t{season[place].Int()} + other.Int(made));
            }
        }
        DbResult updated = DbResult::Ok;
        if (!found)
            DB_TRY(DbInsertRow(seasonDesc.table, season));
        else if (DbUpdateStampedRow(seasonDesc.table, stamp, season, updated))
            DB_TRY(updated);
        else
            DB_TRY(DbUpdateFirst(seasonDesc.table, key, season));
    }
    return DbResult::Ok;
}

DbResult StatRollupGame(StatRollup targets)
{
    if (targets.season || targets.career)
        DB_TRY(StatPlayerRollup(targets));
    return targets.team ? StatTeamSeasonRollup() : DbResult::Ok;
}

DbResult StatStampSeasonTeam(std::span<const PlayerId> players)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    // A game has two teams: each team's identity is looked up once, not joined again for every player.
    std::vector<std::pair<TeamId, int32_t>> identities;
    for (const PlayerId player : players) {
        TeamId team = kNoTeam;
        DB_TRY(DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, player));
        int32_t identity = 0;
        const auto known = std::ranges::find(identities, team, &std::pair<TeamId, int32_t>::first);
        if (known != identities.end()) {
            identity = known->second;
        } else if (const DbResult read = DbExec("select TOID into ? from TEAM where TGID = ?"_q, &identity, team);
                   read == DbResult::Ok) {
            identities.emplace_back(team, identity);
        } else {
            // His first game row names no team: the join finds whichever of his rows does, or fails as it would.
            DB_TRY(DbExec("select TEAM.TOID into ? from PLGA inner join TEAM on PLGA.TGID = TEAM.TGID where PGID = ?"_q,
                          &identity, player));
        }
        DB_TRY(AllowNoRow(DbExec("update PSNG set sgYY = ? where PGID = ? and SEYR = ?"_q, identity, player, season)));
    }
    return DbResult::Ok;
}

DbResult StatIndexesBuild()
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DB_TRY(BuildIndexes(StatScope::Season, season));
    return BuildIndexes(StatScope::Career, season);
}

DbResult StatIndexesDrop()
{
    DB_TRY(DropIndexes(StatScope::Season));
    return DropIndexes(StatScope::Career);
}

}  // namespace franchise
