/*
 * Stateless queries over the game mode; each call asks again, so a mode change shows at once.
 */
#include "match/people/kick_permissions.h"

#include "franchise/data/game_state.h"
#include "pending/match.h"

namespace match {

bool UserKickTest()
{
    return franchise::GetGameModeType() == franchise::GameModeType::PracticeDrill && pending::PracticeDrillActive();
}

bool FairCatchAllowed()
{
    return !franchise::IsOnlineMatchMode();
}

}  // namespace match
