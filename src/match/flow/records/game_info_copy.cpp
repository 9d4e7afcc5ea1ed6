/*
 * Passes the result of each write to the franchise's game-info row through Keep, which holds on to
 * the first failure and its field until GameInfoCopyReset.
 */
#include "match/flow/records/game_info_copy.h"

namespace match {
namespace {

using namespace core::literals;

struct GameInfoCopyModule {
    tdb::DbResult failure = tdb::DbResult::Ok;
    core::FourCc failedField{};
};
GameInfoCopyModule gameInfoCopy;

// A later failure does not replace the first, and a later success does not clear it.
void Keep(tdb::DbResult result, core::FourCc field)
{
    if (result == tdb::DbResult::Ok || gameInfoCopy.failure != tdb::DbResult::Ok)
        return;
    gameInfoCopy.failure = result;
    gameInfoCopy.failedField = field;
}

}  // namespace

void GameInfoCopyField(core::FourCc field, int32_t value)
{
    Keep(franchise::GameInfoSetField(field, value), field);
}

void GameInfoCopyScore(franchise::MatchSide side, int32_t score)
{
    Keep(franchise::GameInfoSetScore(side, score), side == franchise::MatchSide::Away ? "GASC"_cc : "GHSC"_cc);
}

tdb::DbResult GameInfoCopyFailure()
{
    return gameInfoCopy.failure;
}

core::FourCc GameInfoCopyFailedField()
{
    return gameInfoCopy.failedField;
}

void GameInfoCopyReset()
{
    gameInfoCopy = {};
}

}  // namespace match
