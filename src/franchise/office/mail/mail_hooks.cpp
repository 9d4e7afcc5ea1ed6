#include "franchise/office/mail/mail_hooks.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/records/roster/waiver_claims.h"
#include "franchise/season/season_manager.h"

namespace franchise {

void MailHooksInstall()
{
    ReleaseSetNotify(OnPlayerWaived);
    WaiverSetNotify(OnWaiverDone);
}

DbResult OnPlayerWaived(PlayerId player, TeamId team)
{
    const Slot deadline = ClaimDeadlineSlot();
    DB_TRY(MailInbox::Send(MailType::PlayerOnWaivers, deadline, deadline, player, team));
    return Season().InsertEvent(EventKind::WaiverDeadline, deadline, static_cast<uint32_t>(player));
}

DbResult OnWaiverDeadline(PlayerId player)
{
    return PlayerWaiverResolve(player, ClaimResolve(player));
}

DbResult OnWaiverDone(PlayerId player, TeamId team)
{
    DB_TRY(ClaimListRemove(player));
    const MailExpiry expiry = CalNowPlusTwoWeeks();
    if (team == kFreeAgentTeam)
        return MailInbox::Send(MailType::WaiverUnclaimed, expiry, player);
    if (team == FranUserTeamId())
        return MailInbox::Send(MailType::WaiverClaimedByUser, expiry, player);
    return MailInbox::Send(MailType::WaiverClaimedByOther, expiry, player, team);
}

}  // namespace franchise
