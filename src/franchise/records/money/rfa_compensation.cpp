/*
 * Works out which draft picks a team would give up for a restricted free agent, and manages a row
 * callback that weighs players by position. The tender decides the rounds owed, the team's picks
 * less those promised in its other RFPL offers decide what is available, and RfaCompensationPicks
 * matches the two.
 */
#include "franchise/records/money/rfa_compensation.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/players/positions.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kDraftRounds = 7;
constexpr int32_t kFirstRound = 0;
constexpr int32_t kThirdRound = 2;

bool weightCallbackRegistered = false;

/// Rounds from 0.
DbResult RoundsOwed(PlayerId player, TeamId signingTeam, int32_t tender, std::vector<int32_t>& rounds)
{
    TeamId ownTeam{};
    int32_t draftRound = 0;
    TenderAmounts tenders{};
    DB_TRY(DbExec("select TGID into ?, PDRO into ? from PLAY where PGID = ?"_q, &ownTeam, &draftRound, player));
    DB_TRY(RfaTenderAmounts(tenders));

    // The tests rely on the amounts ascending. In the own-round band a player drafted in round 4
    // costs round index 3, and one without a draft round from 1 to 7 costs index 2.
    const auto [lowest, ownRoundTender, firstRoundTender, highest] = tenders;
    if (ownTeam == signingTeam || tender < ownRoundTender)
        rounds = {};
    else if (tender < firstRoundTender)
        rounds = {draftRound >= 1 && draftRound <= kDraftRounds ? draftRound - 1 : kThirdRound};
    else if (tender < highest)
        rounds = {kFirstRound};
    else
        rounds = {kFirstRound, kThirdRound};
    return DbResult::Ok;
}

/// Latest first.
DbResult UnpromisedPicks(TeamId team, PlayerId exceptFor, std::vector<int32_t>& picks)
{
    DbScan held("select * from DRPK where DPID = ? order by DPNM desc"_q, team);
    while (held.Next())
        picks.push_back(held.Int("DPNM"_cc));
    DB_TRY(held.Result());

    // The team's offer to this player is passed over, so that the picks in it stay available for
    // him.
    DbScan offers("select * from RFPL where FABD = ? and PGID != ?"_q, team, exceptFor);
    while (offers.Next()) {
        std::erase(picks, offers.Int("SDP1"_cc));
        std::erase(picks, offers.Int("SDP2"_cc));
    }
    return offers.Result();
}

bool RfaListWeightCallback(DbValueList* row, int32_t)
{
    if (row)
        row->Set("PWRA"_cc, PosImportanceScale(row->Get<RosterPosition>("PDRP"_cc), row->Int("POVR"_cc)));
    return row != nullptr;
}

}  // namespace

DbResult RfaCompensationPicks(PlayerId player, TeamId signingTeam, int32_t tender, RfaCompensation& compensation)
{
    compensation = {};
    std::vector<int32_t> rounds;
    std::vector<int32_t> picks;
    DB_TRY(RoundsOwed(player, signingTeam, tender, rounds));
    if (!rounds.empty())
        DB_TRY(UnpromisedPicks(signingTeam, player, picks));

    // Set only after the reads succeed, and it stays true when nothing is owed.
    compensation.possible = true;
    const std::array given{&compensation.firstPick, &compensation.secondPick};
    for (size_t i = 0; i < rounds.size(); ++i) {
        // Picks run latest first, so the latest in the round is given: with 32 teams, picks 90 and
        // 70 both have round index 2, and 90 is taken.
        const auto pick =
            std::ranges::find(picks, rounds[i], [](int32_t number) { return number / std::max(LeagueTeamCount(), 1); });
        if (pick == picks.end())
            compensation.possible = false;
        else
            *given[i] = *pick;
    }
    return DbResult::Ok;
}

DbResult RfaListWeightRegister()
{
    if (!weightCallbackRegistered)
        DB_TRY(DbRegisterUpdateCallback(RfaListWeightCallback, kRfaListWeightCallback));
    // Reached only after success, so a failed registration can be tried again.
    weightCallbackRegistered = true;
    return DbResult::Ok;
}

DbResult RfaListWeightUnregister()
{
    // The flag drops before the call, so a second call does nothing and returns Ok.
    return std::exchange(weightCallbackRegistered, false) ? DbUnregisterUpdateCallback(kRfaListWeightCallback)
                                                          : DbResult::Ok;
}

}  // namespace franchise
