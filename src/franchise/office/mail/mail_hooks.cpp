/*
 * Turns waiver and offer-sheet events into mail for the user. Installing registers three handlers
 * as callbacks; OnWaiverDeadline is not one of them and belongs to the WaiverDeadline event that
 * OnPlayerWaived queues. The handlers keep no state here, and a failed step returns at once,
 * skipping those after it.
 */
#include "franchise/office/mail/mail_hooks.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/records/roster/waiver_claims.h"
#include "franchise/season/season_manager.h"

namespace franchise {

void MailHooksInstall()
{
    ReleaseSetNotify(OnPlayerWaived);
    WaiverSetNotify(OnWaiverDone);
    (void)RfaSetNotify(OnContractEvent);  // nothing else listens to the offer sheets: the previous hook is none
}

DbResult OnPlayerWaived(PlayerId player, TeamId team)
{
    // One slot goes into both the letter and the event, so the two can't name different deadlines.
    const Slot deadline = ClaimDeadlineSlot();
    DB_TRY(MailInbox::Send(MailType::PlayerOnWaivers, deadline, deadline, player, team));
    return Season().InsertEvent(EventKind::WaiverDeadline, deadline, static_cast<uint32_t>(player));
}

DbResult OnWaiverDeadline(PlayerId player)
{
    // The claim is decided first; its result is the outcome that the waiver is resolved with.
    return PlayerWaiverResolve(player, ClaimResolve(player));
}

DbResult OnWaiverDone(PlayerId player, TeamId team)
{
    // Claims go before any letter, so a failed send leaves none behind for this player.
    DB_TRY(ClaimListRemove(player));
    const MailExpiry expiry = CalNowPlusTwoWeeks();
    if (team == kFreeAgentTeam)
        return MailInbox::Send(MailType::WaiverUnclaimed, expiry, player);
    if (team == FranUserTeamId())
        return MailInbox::Send(MailType::WaiverClaimedByUser, expiry, player);
    return MailInbox::Send(MailType::WaiverClaimedByOther, expiry, player, team);
}

DbResult OnContractEvent(PlayerId player, TeamId team, OfferStatus status)
{
    (void)team;  // the sheet that the event concerns is found by the player's pool row
    // Relies on the enum's order: statuses numbered below OutbidByOther end here without a query.
    if (static_cast<int32_t>(status) < static_cast<int32_t>(OfferStatus::OutbidByOther))
        return DbResult::Ok;
    const TeamId holder = DbValueOr(kNoTeam, "select FABD from RFPL where PGID = ?"_q, player);
    if (holder != FranUserTeamId())
        return DbResult::Ok;
    // Used when the query gives no agent; the letter still goes out, carrying 255.
    constexpr int32_t kNoAgent = 255;
    const int32_t agent = DbValueOr(kNoAgent, "select AGID from PLAY where PGID = ?"_q, player);
    switch (status) {
    case OfferStatus::OutbidByOther:
    case OfferStatus::MatchedByOwnTeam:
        return MailInbox::Send(MailType::OfferSheetMatched, CalNowPlusWeek(), player, agent);
    case OfferStatus::Signed:
        // The player is the user's now: his picture is no longer blurred by scouting.
        DB_TRY(DbExec("update PLAY set SCRG = 0 where PGID = ?"_q, player));
        return MailInbox::Send(MailType::OfferSheetSigned, CalNowPlusWeek(), player, agent);
    default:
        return DbResult::Ok;
    }
}

}  // namespace franchise
