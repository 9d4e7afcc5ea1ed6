#include "franchise/staff/steps/trade_steps.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/draft_choice.h"
#include "franchise/staff/draft/draft_state.h"
#include "franchise/staff/trades/trade_check.h"
#include "franchise/staff/trades/trade_value.h"

#include <vector>

namespace franchise {
namespace {

DbResult PicksMark(const TradeSide& side, FourCc mark)
{
    for (const int32_t pick : side.picks)
        if (pick != kNoPick)
            DB_TRY(DbExec("update DRPK set ? = 1 where DPNM = ?"_q, mark, pick));
    return DbResult::Ok;
}

/// Above this share of the value it gives, the team on the clock takes the offer.
constexpr int32_t kTradeUpAcceptance = 89;
/// An offer of fewer later picks than this is not worth making.
constexpr size_t kTradeUpLeastPicks = 2;

/// Neither traded up to nor down to today.
DbResult PickUntraded(int32_t pick, bool& untraded)
{
    int32_t up = 0;
    int32_t down = 0;
    DB_TRY(DbExec("select DPUD into ?, DPDN into ? from DRPK where DPNM = ?"_q, &up, &down, pick));
    untraded = up == 0 && down == 0;
    return DbResult::Ok;
}

/// The team's untraded picks after `pick`, in order.
DbResult LaterPicks(TeamId team, int32_t pick, std::vector<int32_t>& picks)
{
    picks.clear();
    int32_t number = kNoPick;
    DbScan rows("select DPNM into ? from DRPK where DPID = ? and DPNM > ? and DPNM != ? and DPUD = 0 and DPDN = 0 "
                "order by DPNM"_q,
                &number, team, pick, kNoPick);
    while (rows.Next())
        picks.push_back(number);
    return AllowNoRow(rows.Result());
}

[[nodiscard]] bool SureOfItsChoice(DraftPickKind kind)
{
    return kind == DraftPickKind::WeakNeed || kind == DraftPickKind::WeakPosition;
}

/// The choice that `other` would make at the pick, as if it were on the clock.
DbResult ChoiceOf(TeamId other, TeamId team, PlayerId& player, DraftPickKind& kind)
{
    DB_TRY(DbExec("update DRIN set TGID = ?"_q, other));
    const DbResult chosen = DraftClockChoice(player, kind);
    return FirstFailure(chosen, DbExec("update DRIN set TGID = ?"_q, team));
}

/// Adds the later picks one at a time until the team on the clock would take the offer. Once the offer holds all the
/// picks it can, its last place tries each of the remaining picks in turn.
DbResult OfferLaterPicks(TradeOffer& offer, std::span<const int32_t> picks, bool& found)
{
    for (const int32_t later : picks) {
        // The last pick of a full list is there to be taken out.
        if (offer.offered.pickCount == static_cast<int32_t>(kTradeItemLimit))
            static_cast<void>(
                TradeOfferRemovePick(offer, offer.offered.picks[static_cast<size_t>(offer.offered.pickCount - 1)],
                                     TradeOfferSide::Offering));
        if (!TradeOfferAddPick(offer, later, TradeOfferSide::Offering))
            break;
        TradeCheckCode code = TradeCheckCode::Failed;
        DB_TRY(TradeCheck(offer, code));
        if (code == TradeCheckCode::Allowed || code == TradeCheckCode::AwaitsUser) {
            int32_t percent = 0;
            DB_TRY(TradeAcceptance(offer, 0, 0, 100, percent));
            if (percent > kTradeUpAcceptance) {
                found = true;
                return DbResult::Ok;
            }
        }
    }
    return DbResult::Ok;
}

}  // namespace

DbResult TradeProposalCarryOut(int32_t number)
{
    TradeOffer offer;
    DB_TRY(TradeOfferRead(number, offer));
    DB_TRY(TradeExecute(offer));
    return TradeOfferDelete(number);
}

DbResult DraftDayTradeCarryOut(const TradeOffer& offer)
{
    // Draft-day trades have been agreed on the clock: they are filed without the check.
    TradeOffer stored = offer;
    TradeCheckCode code = TradeCheckCode::Failed;
    DB_TRY(TradeOfferStore(stored, TradeStoreCheck::Skip, code));
    TradeOffer filed;
    DB_TRY(TradeOfferRead(stored.number, filed));
    DB_TRY(TradeExecute(filed));
    DB_TRY(TradeOfferDelete(filed.number));
    DB_TRY(PicksMark(filed.offered, "DPUD"_cc));
    DB_TRY(PicksMark(filed.wanted, "DPDN"_cc));
    DB_TRY(DraftMarkTeamTraded(filed.offered.team));
    DB_TRY(DraftMarkTeamTraded(filed.wanted.team));
    return DraftSyncClock();
}

DbResult DraftTradeUpSearch(TeamId team, int32_t pick, bool& found, TradeOffer& offer)
{
    found = false;
    bool untraded = false;
    DB_TRY(PickUntraded(pick, untraded));
    if (!untraded)
        return DbResult::Ok;
    PlayerId player = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    DB_TRY(DraftClockChoice(player, kind));
    if (player == kNoPlayer || SureOfItsChoice(kind))
        return DbResult::Ok;
    const std::span<const TeamId> league = LeagueTeams();
    std::vector<TeamId> others(league.begin(), league.end());
    const auto count = static_cast<int32_t>(others.size());
    for (int32_t i = 0; i < count; ++i)
        std::swap(others[static_cast<size_t>(i)], others[static_cast<size_t>(FranRandom(0, count))]);
    for (const TeamId other : others) {
        if (other == team)
            continue;
        DB_TRY(DraftTradeUpOffer(other, player, team, pick, found, offer));
        if (found)
            return DbResult::Ok;
    }
    return DbResult::Ok;
}

DbResult DraftTradeUpOffer(TeamId other, PlayerId player, TeamId team, int32_t pick, bool& found, TradeOffer& offer)
{
    found = false;
    int32_t tradedToday = 1;
    DB_TRY(DbExec("select DTTP into ? from DRTM where TGID = ?"_q, &tradedToday, other));
    if (tradedToday != 0)
        return DbResult::Ok;
    int32_t userRuns = 0;
    DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &userRuns, team)));
    // The user's team is asked as the computer would ask it, and is his again afterwards.
    const bool handedOver = userRuns == 1;
    if (handedOver)
        DB_TRY(DbExec("update SKVR set CFUC = 0 where TGID = ? and COPS = 0"_q, team));
    const auto handBack = [&](DbResult result) {
        if (!handedOver)
            return result;
        return FirstFailure(result, DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, team));
    };

    PlayerId wanted = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    if (const DbResult asked = ChoiceOf(other, team, wanted, kind); asked != DbResult::Ok)
        return handBack(asked);
    if (wanted != player || !SureOfItsChoice(kind))
        return handBack(DbResult::Ok);

    std::vector<int32_t> picks;
    if (const DbResult read = LaterPicks(other, pick, picks); read != DbResult::Ok)
        return handBack(read);
    const int32_t teams = DraftTeamCount();
    const bool closeBehind =
        teams > 0 && picks.size() >= kTradeUpLeastPicks && picks.front() - picks.front() % teams >= pick;
    if (!closeBehind)
        return handBack(DbResult::Ok);
    TradeOffer candidate;
    candidate.offered.team = other;
    candidate.wanted.team = team;
    // An empty offer has room for the pick.
    static_cast<void>(TradeOfferAddPick(candidate, pick, TradeOfferSide::Wanted));
    const DbResult offered = OfferLaterPicks(candidate, picks, found);
    if (found)
        offer = candidate;
    return handBack(offered);
}

DbResult DraftRunAuto()
{
    DraftSetAutomatic(true);
    DbResult result = DraftStart();
    if (result == DbResult::Ok)
        result = DraftAutoRun();
    // The prospects are let go even when the run stopped short, so that no draft is left half open.
    result = FirstFailure(result, DraftFinish());
    DraftSetAutomatic(false);
    return result;
}

}  // namespace franchise
