// The awards' part in the season: after each game of the regular season, and at each new season.
#include "franchise/data/databases/databases.h"
#include "franchise/records/awards/awards.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/weeks.h"

namespace franchise {

// Runs the weekly awards only in regular-season weeks of a franchise not opened as new, and resets
// the award tables when a season starts.
DbResult AwardWeeklyStep()
{
    WeekType weekType{};
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &weekType));
    if (weekType != WeekType::Regular || FranGetOpenMode() == FranOpenMode::New)
        return DbResult::Ok;
    return AwardWeeklyForGame();
}

DbResult AwardNewSeason()
{
    constexpr int32_t kPreseasonStage = 1;
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    DB_TRY(DbDelete("AWPL"_cc, {}));
    // The weekly awards are emptied in any case; only a new franchise past the preseason stage
    // goes on to replace the rows of both tables with those of the ready-made template.
    if (FranGetOpenMode() != FranOpenMode::New || stage == kPreseasonStage)
        return DbResult::Ok;
    const std::unique_ptr<DbIoOps> source =
        DbResourceStream(kTemplateFile, static_cast<int32_t>(TemplateItem::ReadyFranchise));
    if (!source)
        return DbResult::StreamFailure;
    const std::array tables{"AWPL"_cc, "AYPL"_cc};
    return DbLoadTablesFromImage(DbCurrentDatabase(), tables, *source, DbLoadMode::ReplaceRows);
}

}  // namespace franchise
