#include "ui/widgets/sheets/game_results.h"

#include "tdb/query.h"

namespace ui {

using namespace tdb::literals;

std::optional<GameResult> ReadGameResult(const franchise::PeerTaskRow& game)
{
    GameResult r;
    const auto found = [](tdb::DbResult result) { return result == tdb::DbResult::Ok; };
    if (found(tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCHD "
                          "where SEWN = ? and SGNM = ? and GHTG = ? and SEWT = ?"_q,
                          &r.homeScore, &r.awayScore, &r.weekType, &r.status, game.week, game.game, game.home,
                          game.weekType)) ||
        found(tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCCO "
                          "where SEWN = ? and SGNM = ? and GHTG = ? and SEWT = ?"_q,
                          &r.homeScore, &r.awayScore, &r.weekType, &r.status, game.week, game.game, game.home,
                          game.weekType)))
        return r;
    // A play-off game whose host is named before its week begins has him in the schedules at once, while the
    // calendar's game learns its teams only as the week starts: the game is found by its week and number.
    if (found(tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCHD "
                          "where SEWN = ? and SGNM = ? and SEWT = ?"_q,
                          &r.homeScore, &r.awayScore, &r.weekType, &r.status, game.week, game.game, game.weekType)) ||
        found(tdb::DbExec("select GHSC into ?, GASC into ?, SEWT into ?, GSTA into ? from SCCO "
                          "where SEWN = ? and SGNM = ? and SEWT = ?"_q,
                          &r.homeScore, &r.awayScore, &r.weekType, &r.status, game.week, game.game, game.weekType)))
        return r;
    return std::nullopt;
}

}  // namespace ui
