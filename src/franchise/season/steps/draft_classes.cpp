#include "franchise/season/steps/draft_classes.h"

#include "core/random/random_streams.h"
#include "franchise/data/databases/databases.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "tdb/image.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

namespace franchise {
namespace {

constexpr FourCc kPlayers = "PLAY"_cc;
constexpr FourCc kClassOrder = "POCD"_cc;
constexpr int32_t kNoJersey = 127;

// The scouting grade widens the ranges that scouts report. The names at the top of the board are known to all;
// further down, each round adds to what is unknown, with some luck either way. The luck, and the scouting pack of
// each prospect, are drawn from the game's stream, as every draw that decides a result is.
constexpr int32_t kFamousRound = 1;
constexpr int32_t kFamousPlaces = 10;
constexpr int32_t kGradePerRound = 4;
constexpr int32_t kGradePerLuck = 2;
constexpr int32_t kLuckSteps = 4;
constexpr int32_t kHighestSteppedGrade = 28;
constexpr int32_t kWidestGrade = 30;
constexpr int32_t kScoutingPacks = 10;

/// The first class stays first; every later place swaps with a random one of the later places' range.
DbResult DrawClassOrder()
{
    std::array<int32_t, kDraftClassCount> order{};
    std::iota(order.begin(), order.end(), 0);
    for (size_t place = 1; place < order.size(); ++place)
        std::swap(order[place], order[FranRandom(1, kDraftClassCount)]);
    for (size_t season = 0; season < order.size(); ++season)
        DB_TRY(DbExec("insert into POCD set YOCD = ?, NOCD = ?"_q, static_cast<int32_t>(season), order[season]));
    return DbResult::Ok;
}

DbResult ClassOfSeason(int32_t& number)
{
    const int32_t season = CalSeasonIndex();
    if (season < 0 || season >= kDraftClassCount)
        return DbResult::NoRow;
    DB_TRY(DbExec("select NOCD into ? from POCD where YOCD = ?"_q, &number, season));
    return number >= 0 && number < kDraftClassCount ? DbResult::Ok : DbResult::NoRow;
}

/// Every prospect of the attached class becomes a franchise player of the draft pool, under an id of its own.
DbResult CopyProspects(FourCc database)
{
    const DbTableId source{database, kPlayers};
    int32_t count = 0;
    DB_TRY(DbCountRows(source, {}, count));
    std::vector<int32_t> ids;
    DB_TRY(PlayerFreeIds({kFranchiseDb, kPlayers}, static_cast<size_t>(count), ids));
    if (std::ssize(ids) < count)
        return DbResult::TableFull;

    DbValueList row;
    DB_TRY(DbBuildValueList(source, row));
    DbScan prospects(DbTableList(source), {});
    for (const int32_t id : ids) {
        if (!prospects.Next())
            break;
        DB_TRY(prospects.Read(row));
        row.Set("PGID"_cc, id);
        row.Set("TGID"_cc, kDraftPoolTeam);
        row.Set("PPTI"_cc, kDraftPoolTeam);
        DB_TRY(DbInsertRow({kFranchiseDb, kPlayers}, row));
    }
    return prospects.Result();
}

DbResult LoadClass(int32_t number)
{
    const FourCc database = DraftClassDatabase(number);
    DB_TRY(DbAttach(database));
    DbResult result = DbOpenFromResource(database, kDraftClassFile, number, DbLoadMode::Replace);
    if (result == DbResult::Ok)
        result = CopyProspects(database);
    return FirstFailure(result, DbClose(database));
}

int32_t ScoutingGrade(int32_t round, int32_t place)
{
    if (round == kFamousRound && place <= kFamousPlaces)
        return 0;
    const int32_t luck = core::RandomInRange(core::RandomStream::Game, kLuckSteps);
    const int32_t grade = kGradePerRound * round + kGradePerLuck * luck - kGradePerLuck;
    return grade > kHighestSteppedGrade ? kWidestGrade : grade;
}

DbResult GradeProspects()
{
    return AllowNoRow(
        DbUpdateByCallback(DbTableList(kFranchiseDb, kPlayers), DbCol("TGID"_cc) == kDraftPoolTeam,
                           DbValueList{"PDRO"_cc, "PDPI"_cc, "PJEN"_cc, "SCRG"_cc, "SCPK"_cc}, [](DbValueList& row) {
                               row.Set("PJEN"_cc, kNoJersey);
                               row.Set("SCRG"_cc, ScoutingGrade(row.Int("PDRO"_cc), row.Int("PDPI"_cc)));
                               row.Set("SCPK"_cc, core::RandomInRange(core::RandomStream::Game, kScoutingPacks) + 1);
                               return true;
                           }));
}

}  // namespace

FourCc DraftClassDatabase(int32_t number)
{
    std::string code = "PD00";
    code[2] = static_cast<char>('0' + number / 10 % 10);
    code[3] = static_cast<char>('0' + number % 10);
    return core::ParseFourCc(code).value();
}

DbResult DraftClassLoad()
{
    // The order is drawn when the career first needs it, whether it began as a new franchise or from the ready one.
    int32_t drawn = 0;
    DB_TRY(DbCountRows({kFranchiseDb, kClassOrder}, {}, drawn));
    if (drawn == 0)
        DB_TRY(DrawClassOrder());
    // A season's class comes in once: the starter league brings its first, and a reopened franchise has its own.
    int32_t waiting = 0;
    DB_TRY(DbCountRows({kFranchiseDb, kPlayers}, DbCol("TGID"_cc) == kDraftPoolTeam, waiting));
    if (waiting == 0) {
        int32_t number = 0;
        DB_TRY(ClassOfSeason(number));
        DB_TRY(LoadClass(number));
    }
    return GradeProspects();
}

}  // namespace franchise
