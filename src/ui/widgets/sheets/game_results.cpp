#include "ui/widgets/sheets/game_results.h"

#include "tdb/query.h"

namespace ui {

using namespace tdb::literals;

std::optional<GameResult> ReadGameResult(const franchise::PeerTaskRow& game)
{
    GameResult result;
    if (tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCHD "
                    "where SEWN = ? and SGNM = ? and GHTG = ? and SEWT = ?"_q,
                    &result.homeScore, &result.awayScore, &result.weekType, &result.status, game.week, game.game,
                    game.home, game.weekType) == tdb::DbResult::Ok)
        return result;
    if (tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCCO "
                    "where SEWN = ? and SGNM = ? and GHTG = ?"_q,
                    &result.homeScore, &result.awayScore, &result.weekType, &result.status, game.week, game.game,
                    game.home) == tdb::DbResult::Ok)
        return result;
    return std::nullopt;
}

}  // namespace ui
