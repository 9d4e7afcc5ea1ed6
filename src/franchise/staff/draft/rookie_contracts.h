// What a drafted player asks, on a scale that falls with his pick. Amounts are totals, in money units.
#pragma once

#include "franchise/data/db.h"

#include <optional>

namespace franchise {

struct RookieTerms {
    int32_t salary = 0;
    int32_t bonus = 0;
    int32_t years = 0;
};

/// Without a bonus or a length he names his own. `flag` is passed on to the demand computation.
DbResult RookieContractDemand(PlayerId player, std::optional<int32_t> bonus, std::optional<int32_t> years, bool flag,
                              RookieTerms& demand);
/// `base` plus how the offer compares with his demand in percent, kept between `lowest` and `highest`.
DbResult RookieOfferScore(PlayerId player, const RookieTerms& offer, int32_t base, int32_t lowest, int32_t highest,
                          int32_t& score);

}  // namespace franchise
