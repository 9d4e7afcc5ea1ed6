// The week's box scores: copies of each game's tables, stamped with the season, the week and the game.
#include "franchise/records/stats/box_scores.h"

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

/// Appends the source's rows to the archive with the stamp; `where` picks the rows. A full archive keeps what fits.
DbResult AppendStamped(FourCc source, FourCc archive, const Stamp& stamp, bool byPlayer, const DbCond& where = {})
{
    std::vector<DbFieldDesc> fields;
    DB_TRY(DbGetFieldList(source, fields));
    DbScan rows(DbTableList(source), where);
    while (rows.Next()) {
        DbValueList row;
        for (const DbFieldDesc& field : fields)
            row.Add(field.code);
        DB_TRY(rows.Read(row));
        row.Set("SEYR"_cc, stamp.season);
        row.Set("SEWN"_cc, stamp.week);
        row.Set("SGNM"_cc, row.Has("SGNM"_cc) && source == "TWQS"_cc ? row.Int("SGNM"_cc) : stamp.game);
        if (byPlayer) {
            const TeamId team = DbValueOr(kNoTeam, "select TGID from PLGA where PGID = ?"_q, row.Int("PGID"_cc));
            row.Set("TGID"_cc, team);
        }
        const DbResult inserted = DbInsertRow(archive, row);
        if (inserted == DbResult::TableFull)
            return DbResult::Ok;
        DB_TRY(inserted);
    }
    return rows.Result();
}

[[nodiscard]] bool KeepsBoxScores(DbResult& read)
{
    int32_t keep = 0;
    read = DbExec("select OBOX into ? from MOPT"_q, &keep);
    return read == DbResult::Ok && keep == 1;
}

}  // namespace

DbResult BoxScoreArchiveGame()
{
    Stamp stamp;
    DB_TRY(DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &stamp.season, &stamp.week));
    DB_TRY(AllowNoRow(DbExec("select SGNM into ? from GINF"_q, &stamp.game)));
    DB_TRY(AppendStamped("TSGA"_cc, "BTES"_cc, stamp, false));
    for (const Archive& archive : kPlayerArchives)
        DB_TRY(AppendStamped(archive.source, archive.archive, stamp, archive.byPlayer));
    DB_TRY(AppendStamped("TWQS"_cc, "BQTR"_cc, stamp, false, DbCol("SGNM"_cc) == stamp.game));
    return AppendStamped("SCOS"_cc, "BSCS"_cc, stamp, false);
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
