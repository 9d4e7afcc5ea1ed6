/*
 * Answers questions about injured players from the INJY and IGAM tables, and applies or removes
 * injuries in bulk. Single-player questions about type and length go through LookupIn, which keeps
 * earlier answers per table and drops them once the table's stamp differs. The yes/no, weeks and
 * status functions turn that answer into a result with the rules of the injury model, and treat a
 * failed read like a missing row. Team lists, bulk changes and the INJR flag go to the database
 * directly. Nothing here clears the kept answers after a write, so their freshness rests on the
 * stamp alone.
 */
#include "franchise/personnel/injuries/injury_queries.h"

#include "franchise/personnel/players/overall.h"
#include "tdb/tables.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace franchise {
namespace {

/// The injuries read from each table since it last changed, by player: line-ups and rosters ask after the same
/// players again and again while nobody is hurt or healed.
struct InjuryReads {
    struct Table {
        FourCc code = FourCc::None;
        tdb::DbTableStamp stamp;
        // An empty optional is an answer too: the player was looked up and has no row. A missing
        // key means that nobody has asked since the last change.
        std::unordered_map<PlayerId, std::optional<Injury>> players;
    };
    // Searched linearly, one entry per table code. Adding an entry can move the others, so a
    // reference from Of holds only until Of is called with a new code.
    std::vector<Table> tables;

    /// The reads of the table in the state of the stamp.
    Table& Of(FourCc code, const tdb::DbTableStamp& stamp)
    {
        auto kept = std::ranges::find(tables, code, &Table::code);
        if (kept == tables.end())
            kept = tables.insert(tables.end(), Table{code, stamp, {}});
        // One changed row drops the answers for all players of that table, since the stamp doesn't
        // tell whose row it was. A table just inserted already carries this stamp and passes.
        if (kept->stamp != stamp) {
            kept->stamp = stamp;
            kept->players.clear();
        }
        return *kept;
    }
};

InjuryReads& Reads()
{
    static InjuryReads reads;
    return reads;
}

DbResult ReadIn(FourCc table, PlayerId player, std::optional<Injury>& injury)
{
    // Emptied first, so that a failed read can't leave the caller with the injury of an earlier
    // player.
    injury.reset();
    Injury found;
    const DbResult read =
        DbExec("select INJT into ?, INJL into ? from ? where PGID = ?"_q, &found.type, &found.length, table, player);
    // No row means healthy, which is a success with an empty result and not an error.
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    injury = found;
    return DbResult::Ok;
}

/// The player's injury in the table, as a read of it gives it while the table stays as it was.
DbResult LookupIn(FourCc table, PlayerId player, std::optional<Injury>& injury)
{
    tdb::DbTableStamp stamp;
    // Without a stamp there is no telling whether a kept answer is stale, so the read bypasses
    // them and isn't kept.
    if (tdb::DbTableStampOf(table, stamp) != DbResult::Ok)
        return ReadIn(table, player, injury);
    InjuryReads::Table& kept = Reads().Of(table, stamp);
    const auto known = kept.players.find(player);
    if (known != kept.players.end()) {
        injury = known->second;
        return DbResult::Ok;
    }
    // A failed read returns here, before anything is kept, so the next question tries again.
    DB_TRY(ReadIn(table, player, injury));
    kept.players.emplace(player, injury);
    return DbResult::Ok;
}

/// The injury of the table's row, or none when there is none or it can't be read.
std::optional<Injury> InjuryIn(FourCc table, PlayerId player)
{
    std::optional<Injury> injury;
    if (LookupIn(table, player, injury) != DbResult::Ok)
        return std::nullopt;
    return injury;
}

core::Real24 EffectivenessIn(FourCc table, PlayerId player)
{
    const std::optional<Injury> injury = InjuryIn(table, player);
    return injury ? InjEffectiveness(*injury) : core::Real24(1.0f);
}

constexpr FourCc kLasting = "INJY"_cc;
constexpr FourCc kInMatch = "IGAM"_cc;

}  // namespace

DbResult InjLookup(PlayerId player, std::optional<Injury>& injury)
{
    return LookupIn(kLasting, player, injury);
}

DbResult InjInGameLookup(PlayerId player, std::optional<Injury>& injury)
{
    return LookupIn(kInMatch, player, injury);
}

DbResult InjLookupIn(FourCc table, PlayerId player, std::optional<Injury>& injury)
{
    return LookupIn(table, player, injury);
}

bool InjIsInjured(PlayerId player)
{
    std::optional<Injury> injury;
    // The row alone decides, so a player with a lingering injury counts as injured too.
    return LookupIn(kLasting, player, injury) == DbResult::Ok && injury.has_value();
}

int32_t InjWeeksOutOf(PlayerId player)
{
    const std::optional<Injury> injury = InjuryIn(kLasting, player);
    return injury ? InjWeeksOut(injury->length) : 0;
}

bool InjIsLingering(PlayerId player)
{
    const std::optional<Injury> injury = InjuryIn(kLasting, player);
    // The length code must be 1 to 9 and the type lighter than a season: code 5 with a type of
    // class Season or Career is not lingering here.
    return injury && injury->Lingers() && InjTypeClass(injury->type) < InjuryClass::Season;
}

core::Real24 InjEffectivenessOf(PlayerId player)
{
    return EffectivenessIn(kLasting, player);
}

InjuryStatus InjStatusStepOf(PlayerId player)
{
    return InjStatusStep(InjEffectivenessOf(player));
}

bool InjMayPlayHurt(PlayerId player)
{
    // The lingering test has to stay: a player out for weeks has effectiveness 1 and so would pass
    // the status test as Fit.
    return InjIsLingering(player) && InjStatusStepOf(player) <= InjuryStatus::Probable;
}

PlayStatus PlayerInjuryStatus(PlayerId player)
{
    const std::optional<Injury> injury = player == kNoPlayer ? std::nullopt : InjuryIn(kLasting, player);
    if (!injury)
        return PlayStatus::Healthy;
    if (!injury->Lingers())
        return PlayStatus::Out;
    switch (InjStatusStep(InjEffectiveness(*injury))) {
    case InjuryStatus::Fit:
    // Fit is reported as Probable, so a player with a lingering injury never shows as healthy.
    case InjuryStatus::Probable:
        return PlayStatus::Probable;
    case InjuryStatus::Questionable:
        return PlayStatus::Questionable;
    case InjuryStatus::Doubtful:
        return PlayStatus::Doubtful;
    }
    return PlayStatus::Doubtful;
}

bool InjInGameSettled(PlayerId player)
{
    // Without a row the default 0 applies, so a player with no in-game injury is not settled
    // either.
    return DbValueOr(0, "select INJR from IGAM where PGID = ?"_q, player) != 0;
}

bool InjHasShortInGameInjury(PlayerId player)
{
    const std::optional<Injury> injury = InjuryIn(kInMatch, player);
    return injury && injury->Lingers();
}

bool InjMayReturnThisGame(PlayerId player)
{
    std::optional<Injury> injury;
    if (LookupIn(kInMatch, player, injury) != DbResult::Ok || !injury)
        return true;
    // Either a light type or a low code is enough. A type of class Game with code 23 keeps him
    // out, with code 5 he may return; a Quarters type may return even with code 20.
    return InjTypeClass(injury->type) <= InjuryClass::Quarters || injury->length < kInjuryPlays;
}

core::Real24 InjInGameEffectivenessOf(PlayerId player)
{
    return EffectivenessIn(kInMatch, player);
}

InjuryStatus InjInGameStatusStepOf(PlayerId player)
{
    return InjStatusStep(InjInGameEffectivenessOf(player));
}

DbResult InjCountForTeam(TeamId team, int32_t& count)
{
    std::vector<InjuredPlayer> injured;
    count = 0;
    // A failed list returns here with the count at 0.
    DB_TRY(InjListForTeam(team, injured));
    count = static_cast<int32_t>(injured.size());
    return DbResult::Ok;
}

DbResult InjListForTeam(TeamId team, std::vector<InjuredPlayer>& injured)
{
    injured.clear();
    std::vector<InjuredPlayer> found;
    InjuredPlayer row;
    int32_t length = 0;
    DbScan rows("select PGID into ?, INJT into ?, INJL into ? from INJY inner join PLAY on INJY.PGID = PLAY.PGID "
                "where PLAY.TGID = ?"_q,
                &row.player, &row.type, &length, team);
    while (rows.Next()) {
        row.weeksOut = InjWeeksOut(length);
        found.push_back(row);
    }
    // The list is handed over only after the whole scan succeeded; otherwise the caller gets an
    // empty one, never a part.
    DB_TRY(rows.Result());
    injured = std::move(found);
    return DbResult::Ok;
}

// Scales the ratings in place from their present values, so a second run on the same table lowers
// them again. A failure midway returns at once and doesn't restore the players already updated.
DbResult InjApplyToTable(FourCc injuryTable, FourCc playerTable)
{
    struct Hurt {
        PlayerId player;
        Injury injury;
    };
    std::vector<Hurt> hurt;
    Hurt row{};
    DbScan injuries("select PGID into ?, INJT into ?, INJL into ? from ?"_q, &row.player, &row.injury.type,
                    &row.injury.length, injuryTable);
    while (injuries.Next())
        hurt.push_back(row);
    DB_TRY(injuries.Result());

    for (const Hurt& each : hurt) {
        DbValueList fields{std::span(kRatingFields)};
        fields.Add("PTGH"_cc);
        fields.Add("PINJ"_cc);
        fields.Add("PPOS"_cc);
        const DbResult read = DbSelectFirst(playerTable, DbCol("PGID"_cc) == each.player, fields);
        if (IsNoRow(read))
            continue;  // an injury of a player whom the table does not hold
        DB_TRY(read);
        Ratings ratings = RatingsOf(fields);
        int32_t resistance = fields.Int("PINJ"_cc);
        const int32_t overall = InjApplyToPlayer(static_cast<Position>(fields.Int("PPOS"_cc)), fields.Int("PTGH"_cc),
                                                 each.injury, ratings, resistance);
        DbValueList changed;
        for (size_t i = 0; i < kRatingAttributeCount; ++i)
            changed.Add(kRatingFields[i], ratings[i]);
        changed.Add("PINJ"_cc, resistance);
        changed.Add("POVR"_cc, overall);
        DB_TRY(DbUpdate(playerTable, DbCol("PGID"_cc) == each.player, changed));
    }
    return DbResult::Ok;
}

DbResult InjPurgeListed(FourCc table, FourCc list)
{
    std::vector<PlayerId> listed;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from ?"_q, &player, table);
    while (rows.Next()) {
        if (DbExists("select * from ? where PGID = ?"_q, list, player))
            listed.push_back(player);
    }
    // Deleting waits until the scan is done, so rows don't vanish under it, and a failed scan
    // deletes nothing.
    DB_TRY(rows.Result());
    for (const PlayerId each : listed)
        DB_TRY(DbExec("delete from ? where PGID = ?"_q, table, each));
    return DbResult::Ok;
}

DbResult InjClearAll()
{
    return DbExec("delete from INJY"_q);
}

}  // namespace franchise
