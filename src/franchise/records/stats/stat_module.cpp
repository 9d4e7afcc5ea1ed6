#include "franchise/records/stats/stat_module.h"

#include "franchise/data/databases/databases.h"
#include "franchise/records/stats/box_scores.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/records/stats/stat_tables.h"
#include "franchise/season/franchise_open.h"

namespace franchise {

namespace {

/// SEAI.SEST of the preseason stage, whose new season keeps the year's rows.
constexpr int32_t kPreseasonStage = 1;

struct StatModuleState {
    StatHooks hooks;
};
StatModuleState module;

/// The order in which a new franchise takes its history from the data file.
constexpr std::array kHistoryTables{"TSSE"_cc, "PPBS"_cc, "PCOF"_cc, "PCOL"_cc, "PCDE"_cc, "PCKI"_cc, "PCKP"_cc,
                                    "PCNG"_cc, "PSOF"_cc, "PSOL"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc};

[[nodiscard]] std::span<const FourCc, kStatGroupCount> SeasonTables()
{
    static const std::array<FourCc, kStatGroupCount> seasons = [] {
        std::array<FourCc, kStatGroupCount> codes{};
        for (size_t g = 0; g < kStatGroupCount; ++g)
            codes[g] = StatGroupTable(StatScope::Season, static_cast<StatGroup>(g));
        return codes;
    }();
    return seasons;
}

}  // namespace

DbResult StatTablesOpen(const StatHooks& hooks)
{
    module.hooks = hooks;
    StatQueryStart();
    DB_TRY(StatTablesDescribe());
    return StatMilestonesLoad();
}

void StatModuleStop()
{
    StatMilestonesFree();
    StatQueryShutdown();
    StatTablesForget();
    // The player indexes of the season flow go with the franchise, so that none is left in what it saves; stopping
    // has no caller to tell of a failed drop, and the next start builds its indexes afresh either way.
    (void)StatIndexesDrop();
    module.hooks = {};
}

DbResult StatGameHook(TeamId home, TeamId away, GameStart start)
{
    if (start == GameStart::Fresh)
        DB_TRY(StatClearGame());
    if (module.hooks.beforeGame)
        DB_TRY(module.hooks.beforeGame(home, away));
    return BoxScoreArchiveWeekStart();
}

DbResult StatPostGameHook(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    int32_t keepBoxScores = 0;
    DB_TRY(DbExec("select OBOX into ? from MOPT"_q, &keepBoxScores));
    if (keepBoxScores == 1)
        DB_TRY(BoxScoreArchiveGame());
    return module.hooks.afterGame ? module.hooks.afterGame(home, away, homeScore, awayScore) : DbResult::Ok;
}

DbResult StatNewSeason(int32_t season)
{
    int32_t stage = 0;
    int32_t emptySeasons = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    DB_TRY(DbExec("select MORS into ? from MOPT"_q, &emptySeasons));
    DB_TRY(DbDelete("TSSE"_cc, {}));
    if (stage == kPreseasonStage) {
        if (emptySeasons != 1)
            return DbResult::Ok;
        for (const FourCc table : SeasonTables())
            DB_TRY(DbDelete(table, {}));
        return DbResult::Ok;
    }
    for (const FourCc table : SeasonTables())
        DB_TRY(DbDelete(table, DbCol("SEYR"_cc) == season));
    if (FranGetOpenMode() != FranOpenMode::New)
        return DbResult::Ok;
    const std::unique_ptr<DbIoOps> source =
        DbResourceStream(kTemplateFile, static_cast<int32_t>(TemplateItem::ReadyFranchise));
    if (!source)
        return DbResult::StreamFailure;
    return DbLoadTablesFromImage(DbCurrentDatabase(), kHistoryTables, *source, DbLoadMode::ReplaceRows);
}

}  // namespace franchise
