/*
 * Keeps the injured reserve flag on the injury rows, with a table of candidates beside it.
 * InjReserveListRefresh tests a player and lists him; placing him sets the flag and a length to
 * match and then stores the team's payroll anew, and activating him clears the flag and stores it
 * again. One hook, held in a static state, hears the outcome of a refresh and of a notified
 * placement. A database error goes back to the caller at once, and the steps already done stay
 * done.
 */
#include "franchise/personnel/injuries/injured_reserve.h"

#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/news/story_events.h"

namespace franchise {
namespace {

struct ReserveState {
    ReserveHook hook;
};

ReserveState& State()
{
    static ReserveState state;
    return state;
}

// Reads every flagged injury and keeps those whose player PLAY puts on this team; a player without
// a PLAY row counts as kNoTeam.
DbResult ReserveWalk(TeamId team, std::vector<PlayerId>& players)
{
    players.clear();
    std::vector<PlayerId> found;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from INJY where INIR = 1"_q, &player);
    while (rows.Next()) {
        if (DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player) == team)
            found.push_back(player);
    }
    DB_TRY(rows.Result());
    // Handed over only after the scan has ended well, so a failed read leaves the caller an empty
    // list and not half of one.
    players = std::move(found);
    return DbResult::Ok;
}

}  // namespace

void InjReserveSetHook(ReserveHook hook)
{
    State().hook = std::move(hook);
}

void InjReserveModuleClose()
{
    State().hook = nullptr;
}

bool InjReserveMovesAllowed()
{
    int32_t allowed = 0;
    return DbExec("select OINR into ? from GOPT"_q, &allowed) == DbResult::Ok && allowed == 1;
}

bool InjIsOnReserve(PlayerId player)
{
    // A player without an injury row takes the default 0 and so is not on reserve.
    return DbValueOr(0, "select INIR from INJY where PGID = ?"_q, player) != 0;
}

DbResult InjReserveCount(TeamId team, int32_t& count)
{
    count = 0;
    std::vector<PlayerId> players;
    DB_TRY(ReserveWalk(team, players));
    count = static_cast<int32_t>(players.size());
    return DbResult::Ok;
}

DbResult InjReserveList(TeamId team, std::vector<PlayerId>& players)
{
    return ReserveWalk(team, players);
}

DbResult InjReserveEligibility(PlayerId player, ReserveCheck check, ReserveStatus& status)
{
    status = ReserveStatus::Eligible;
    if (check == ReserveCheck::Unchecked)
        return DbResult::Ok;
    int32_t reserve = 0;
    const DbResult read = DbExec("select INIR into ? from INJY where PGID = ?"_q, &reserve, player);
    // No injury row is an answer and not an error, so the caller gets Ok with the reason in the
    // status.
    if (IsNoRow(read)) {
        status = ReserveStatus::NotInjured;
        return DbResult::Ok;
    }
    if (read != DbResult::Ok) {
        status = ReserveStatus::Failed;
        return read;
    }
    status = reserve == 1 ? ReserveStatus::AlreadyOnReserve : ReserveStatus::Eligible;
    return DbResult::Ok;
}

DbResult InjReserveListRefresh(PlayerId player, TeamId team, ReserveCheck check, ReserveStatus& status)
{
    status = ReserveStatus::Failed;
    // The old row goes first: a repeated refresh doesn't list him twice, and a player who is no
    // longer eligible leaves the list.
    DB_TRY(InjReserveDrop(player, team));
    DB_TRY(InjReserveEligibility(player, check, status));
    if (status == ReserveStatus::Eligible) {
        if (const DbResult insert = DbExec("insert into IRST set PGID = ?, TGID = ?, IRST = 0"_q, player, team);
            insert != DbResult::Ok) {
            status = ReserveStatus::Failed;
            return insert;
        }
    }
    // The hook hears refusals as well as listings, and its result becomes the result of the
    // refresh.
    return State().hook ? State().hook(player, team, status) : DbResult::Ok;
}

DbResult InjReserveDrop(PlayerId player, TeamId team)
{
    return DbExec("delete from IRST where PGID = ? and TGID = ?"_q, player, team);
}

DbResult InjReservePlace(PlayerId player, TeamId team)
{
    int32_t position = 0;
    int32_t overall = 0;
    int32_t star = 0;
    DB_TRY(DbExec("select PPOS into ?, POVR into ?, PICN into ? from PLAY where PGID = ?"_q, &position, &overall, &star,
                  player));
    Injury injury;
    DB_TRY(AllowNoRow(
        DbExec("select INJT into ?, INJL into ? from INJY where PGID = ?"_q, &injury.type, &injury.length, player)));
    uint8_t news = 0;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    // He is out for the season; a career that has ended stays ended.
    const int32_t length = injury.type >= kFirstCareerEndingInjury && injury.type < kInjuryTypeCount
                               ? injury.length
                               : static_cast<int32_t>(kInjurySeason);
    DB_TRY(AllowNoRow(DbExec("update INJY set INJL = ?, INIR = 1 where PGID = ?"_q, length, player)));
    // The payroll follows the update because it has to see the flag that was just set.
    DB_TRY(TeamPayrollStore(team));
    if (news == 1)
        DB_TRY(StoryEventDispatch(
            InjuredReserveEvent{team, player, static_cast<Position>(position), overall, star != 0, injury.type}));
    return DbResult::Ok;
}

DbResult InjReservePlaceNotify(PlayerId player, TeamId team)
{
    DB_TRY(InjReservePlace(player, team));
    // The hook is told while he is still among the candidates; if it fails, his IRST row stays.
    if (State().hook)
        DB_TRY(State().hook(player, team, ReserveStatus::Placed));
    return InjReserveDrop(player, team);
}

DbResult InjReserveActivate(PlayerId player, TeamId team)
{
    int32_t payroll = 0;
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    // Only the flag goes; the length that InjReservePlace wrote stays in INJL.
    DB_TRY(AllowNoRow(DbExec("update INJY set INIR = 0 where PGID = ?"_q, player)));
    return TeamPayrollStore(team);
}

}  // namespace franchise
