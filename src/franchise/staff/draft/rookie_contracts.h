// What a drafted player asks, on a scale that falls with his pick, and how an offer to him is judged. Amounts are
// totals, in money units.
#pragma once

#include "franchise/data/db.h"

#include <optional>

namespace franchise {

struct RookieTerms {
    int32_t salary = 0;  ///< the bonus included
    int32_t bonus = 0;
    int32_t years = 0;
};

/// The length that his pick asks for, and the shortest and longest he takes without a change of demand.
struct RookieLengths {
    int32_t standard = 0;
    int32_t shortest = 0;
    int32_t longest = 0;
};

DbResult RookieContractLengths(int32_t pick, RookieLengths& lengths);

/// The shares of the standard salary and bonus that his pick asks, in percent; kNoPick for a player without one.
struct RookieShares {
    int32_t salary = 0;
    int32_t bonus = 0;
};
DbResult RookieScaleShares(int32_t pick, RookieShares& shares);

/// Without a bonus or a length he names his own. `flag` keeps the salary from falling below the league's minimum.
DbResult RookieContractDemand(PlayerId player, std::optional<int32_t> bonus, std::optional<int32_t> years, bool flag,
                              RookieTerms& demand);
/// `base` plus the mean of how the offer's salary and bonus compare with his demand in percent, kept between
/// `lowest` and `highest`.
DbResult RookieOfferScore(PlayerId player, const RookieTerms& offer, int32_t base, int32_t lowest, int32_t highest,
                          int32_t& score);

enum class RookieOfferState : int32_t {
    Accepted = 1,
    Rejected = 10,
    LongerIsCheaper = 13,
    ShorterIsCheaper = 14,
    OverCap = 17,
    RosterFull = 18,
    Failed = 255,
};

/// Without the check every offer is accepted.
DbResult RookieOfferEvaluate(PlayerId player, TeamId team, const RookieTerms& offer, bool check,
                             RookieOfferState& state);
/// Records the offer in DROS if it is accepted.
DbResult RookieOfferSubmit(PlayerId player, TeamId team, const RookieTerms& offer, bool check, RookieOfferState& state);
DbResult RookieOfferWithdraw(PlayerId player, TeamId team);
/// Signs him on the terms of the team's recorded offer and removes the offer; the offer observer's verdict on the
/// signing replaces its result, and an offer that fails either way stays recorded.
DbResult RookieOfferExecute(PlayerId player, TeamId team);
/// 255 where there is no offer.
DbResult RookieOfferStatus(PlayerId player, TeamId team, int32_t& status);
DbResult RookieOfferDelete(PlayerId player, TeamId team);

}  // namespace franchise
