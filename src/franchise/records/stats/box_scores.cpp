// The week's box scores: copies of each game's tables, stamped with the season, the week and the game.
#include "franchise/records/stats/box_scores.h"

#include <algorithm>

namespace franchise {

namespace {

/// GINF.SGNM when there is no game.
constexpr int32_t kNoGameNumber = 31;

/// SCHD.GSTA of a game that has been played.
enum class GameStatus : int32_t { AwayWin = 2, HomeWin = 3, Tie = 4 };

struct Archive {
    FourCc source;
    FourCc archive;
    bool byPlayer;  ///< rows take their player's team
};

constexpr std::array kPlayerArchives{
    Archive{"PGOF"_cc, "BOFF"_cc, true},
    Archive{"PGDE"_cc, "BDEF"_cc, true},
    Archive{"PGKI"_cc, "BKIC"_cc, true},
    Archive{"PGKP"_cc, "BKPR"_cc, true},
};
constexpr std::array kArchives{"BTES"_cc, "BOFF"_cc, "BDEF"_cc, "BKIC"_cc, "BKPR"_cc, "BQTR"_cc, "BSCS"_cc};
constexpr std::array kStampedArchives{"BSCS"_cc, "BTES"_cc, "BOFF"_cc, "BDEF"_cc, "BKIC"_cc, "BKPR"_cc};

struct Stamp {
    int32_t season = 0;
    int32_t week = 0;
    int32_t game = kNoGameNumber;
};

/// The fields that a stamped copy adds when the source lacks them, each as the table that defines it has it.
struct StampField {
    FourCc field;
    FourCc definedBy;
};
constexpr std::array kStampFields{StampField{"SEYR"_cc, "SEAI"_cc}, StampField{"SEWN"_cc, "SEAI"_cc},
                                  StampField{"SGNM"_cc, "GINF"_cc}, StampField{"TGID"_cc, "TEAM"_cc}};

/// Drops a stamped copy when its step ends, whatever the outcome.
class StampedCopy {
public:
    StampedCopy() = default;
    StampedCopy(const StampedCopy&) = delete;
    StampedCopy& operator=(const StampedCopy&) = delete;
    ~StampedCopy()
    {
        if (table != FourCc::None)
            static_cast<void>(DbDropTable(DbTableId{table}));  // a copy that outlives its step holds only copied rows
    }
    FourCc table = FourCc::None;
};

/// Stamps every row of the copy with the season and the week, and with the game unless `stampGame` is No.
enum class StampGame : uint8_t { No, Yes };
DbResult StampRows(FourCc copy, const Stamp& stamp, StampGame stampGame)
{
    DbValueList values{{"SEYR"_cc, stamp.season}, {"SEWN"_cc, stamp.week}};
    if (stampGame == StampGame::Yes)
        values.Set("SGNM"_cc, stamp.game);
    return AllowNoRow(DbUpdate(copy, {}, values));
}

/// Each player's rows take the team he belongs to now. A player with no PLGA row keeps no team; a read that fails
/// ends the step with its status.
DbResult StampPlayerTeams(FourCc copy)
{
    DbResult failed = DbResult::Ok;
    const DbResult updated = AllowNoRow(DbUpdateByCallback(copy, {}, {"PGID"_cc, "TGID"_cc}, [&](DbValueList& row) {
        TeamId team = kNoTeam;
        const DbResult read = DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, row.Int("PGID"_cc));
        if (!IsNoRow(read) && read != DbResult::Ok) {
            failed = failed == DbResult::Ok ? read : failed;
            return false;
        }
        row.Set("TGID"_cc, IsNoRow(read) ? kNoTeam : team);
        return true;
    }));
    DB_TRY(failed);
    return updated;
}

/// What a full archive means: the player groups' archives then keep none of this game's rows, while the team, period
/// and scoring archives report it.
enum class WhenFull : uint8_t { Report, SkipRows };

/// Appends the copy's rows that `where` picks to the archive.
DbResult AppendCopy(FourCc copy, FourCc archive, WhenFull whenFull, const DbCond& where = {})
{
    DbValueList fields;
    DB_TRY(DbBuildValueList(DbTableId{copy}, fields));
    const DbResult appended = AllowNoRow(DbCopySelect(DbTableList(copy), where, fields, DbTableId{archive}));
    return appended == DbResult::TableFull && whenFull == WhenFull::SkipRows ? DbResult::Ok : appended;
}

DbResult ArchiveOne(FourCc source, FourCc archive, const Stamp& stamp, bool byPlayer)
{
    StampedCopy copy;
    DB_TRY(StatTableStampedCopy(source, copy.table));
    const bool quarters = source == "TWQS"_cc;
    DB_TRY(StampRows(copy.table, stamp, quarters ? StampGame::No : StampGame::Yes));
    if (byPlayer)
        DB_TRY(StampPlayerTeams(copy.table));
    const WhenFull whenFull = byPlayer ? WhenFull::SkipRows : WhenFull::Report;
    return AppendCopy(copy.table, archive, whenFull, quarters ? DbCol("SGNM"_cc) == stamp.game : DbCond{});
}

[[nodiscard]] bool KeepsBoxScores(DbResult& read)
{
    int32_t keep = 0;
    read = DbExec("select OBOX into ? from MOPT"_q, &keep);
    return read == DbResult::Ok && keep == 1;
}

}  // namespace

DbResult StatTableStampedCopy(FourCc table, FourCc& copy)
{
    copy = FourCc::None;
    std::vector<DbFieldDesc> fields;
    DB_TRY(DbGetFieldList(DbTableId{table}, fields));
    for (const StampField& stamp : kStampFields) {
        if (std::ranges::any_of(fields, [&](const DbFieldDesc& field) { return field.code == stamp.field; }))
            continue;
        DbFieldDesc description{};
        DB_TRY(DbGetFieldDesc(DbTableId{stamp.definedBy}, stamp.field, description));
        fields.push_back(description);
    }
    int32_t capacity = 0;
    DB_TRY(DbTableCapacity(DbTableId{table}, capacity));
    FourCc code = FourCc::None;
    DB_TRY(DbFreeTempTableCode(DbCurrentDatabase(), code));
    DB_TRY(DbCreateTable(DbTableId{code}, fields, capacity));
    const DbResult copied = AllowNoRow(DbCopyRows(DbTableId{table}, DbTableId{code}));
    if (copied != DbResult::Ok) {
        static_cast<void>(DbDropTable(DbTableId{code}));  // the copy's own failure is the one reported
        return copied;
    }
    copy = code;
    return DbResult::Ok;
}

DbResult BoxScoreArchiveGame()
{
    Stamp stamp;
    DB_TRY(DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &stamp.season, &stamp.week));
    DB_TRY(AllowNoRow(DbExec("select SGNM into ? from GINF"_q, &stamp.game)));
    DB_TRY(ArchiveOne("TSGA"_cc, "BTES"_cc, stamp, false));
    for (const Archive& archive : kPlayerArchives)
        DB_TRY(ArchiveOne(archive.source, archive.archive, stamp, archive.byPlayer));
    DB_TRY(ArchiveOne("TWQS"_cc, "BQTR"_cc, stamp, false));
    return ArchiveOne("SCOS"_cc, "BSCS"_cc, stamp, false);
}

DbResult BoxScoreArchiveIfEnabled()
{
    DbResult read = DbResult::Ok;
    if (KeepsBoxScores(read))
        return BoxScoreArchiveGame();
    return read;
}

DbResult BoxScoreArchiveClear()
{
    for (const FourCc archive : kArchives)
        DB_TRY(DbDelete(archive, {}));
    return DbResult::Ok;
}

DbResult BoxScoreArchiveClearIfEnabled()
{
    DbResult read = DbResult::Ok;
    if (KeepsBoxScores(read))
        return BoxScoreArchiveClear();
    return read;
}

DbResult BoxScoreArchiveWeekStart()
{
    DbResult read = DbResult::Ok;
    if (!KeepsBoxScores(read))
        return read;
    int32_t weeksOfSeason = 0;
    int32_t week = 0;
    DB_TRY(AllowNoRow(DbExec("select MISB into ? from MOIN"_q, &weeksOfSeason)));
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    if (weeksOfSeason == 1 && DbExists("select * from SCHD where SEWN = ? and GSTA >= ? and GSTA <= ?"_q, week,
                                       GameStatus::AwayWin, GameStatus::Tie))
        return DbResult::Ok;
    return BoxScoreArchiveClear();
}

DbResult BoxScoreArchived(int32_t week, int32_t game, bool& archived)
{
    archived = false;
    for (const FourCc archive : kStampedArchives) {
        if (DbExists("select * from ? where SEWN = ? and SGNM = ?"_q, archive, week, game)) {
            archived = true;
            return DbResult::Ok;
        }
    }
    return DbResult::Ok;
}

}  // namespace franchise
