/*
 * Passes an offer's outcome to a hook and builds the name of a team's own offer column from its
 * league index.
 */
#include "franchise/personnel/market/offers.h"

#include "franchise/personnel/league/league_structure.h"

namespace franchise {

DbResult OfferNotify(const OfferHook& hook, PlayerId player, TeamId team, OfferStatus status)
{
    return hook ? hook(player, team, status) : DbResult::Ok;
}

FourCc TeamOfferedField(TeamId team)
{
    constexpr int32_t kDecimal = 10;
    const std::optional<int32_t> index = LeagueTeamIndexOf(team);
    // The name has room for two digits, so an index outside 0 to 99 gives FourCc::None.
    if (!index || *index < 0 || *index >= kDecimal * kDecimal)
        return FourCc::None;
    // Index 7 gives TF07 and index 31 gives TF31.
    const char code[] = {'T', 'F', static_cast<char>('0' + *index / kDecimal),
                         static_cast<char>('0' + *index % kDecimal)};
    return core::ParseFourCc({code, sizeof(code)}).value_or(FourCc::None);
}

}  // namespace franchise
