// The turn of the franchise year, and the laying of a year's calendars.
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/phases.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/year/season_calendar.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/skivor_control.h"

namespace franchise {
namespace {

/// A year's clock starts here, since a slot of 0 means "no calendar" and "no target".
constexpr Slot kFirstSlot = 1;
/// Beyond every year: a second year-end event, in case the first is missed.
constexpr Slot kLastResortSlot = 22222;

DbResult CarryOutCareerDecision()
{
    SessionCtl& session = Session();
    session.AdvanceTick();
    const CareerMode mode = session.GetMode();
    if (mode == CareerMode::OfferTaken)
        session.ResolveTick();
    if (mode != CareerMode::Leaving && mode != CareerMode::ReSigning && mode != CareerMode::OfferTaken)
        return DbResult::Ok;
    return UserTakesTeam(FranUserSkivorId(), session.OfferTeam(), session.OfferValue(), session.OfferTerm());
}

/// The user's games of a year before the post-season: four in the preseason and sixteen in the regular season.
constexpr size_t kKeptGameSlots = 20;

/// The user's game days start at his kick-offs and last until midnight: the n-th game-day task of the calendar
/// takes the n-th of his games.
DbResult MoveGameDaysToKickoffs(SeasonManager& season)
{
    const Slot postseason = CalEventSlot(Milestone::PostseasonStart);
    const TeamId team = FranUserTeamId();
    std::vector<Slot> kickoffs;
    CalendarTable& games = *season.CursorOfKind(CalendarKind::PeerTasks);
    games.Rewind();
    while (kickoffs.size() < kKeptGameSlots && games.NextForParty(team, team)) {
        const auto kickoff = static_cast<Slot>(games.CurrentEntry().slot);
        if (kickoff >= postseason)
            break;
        kickoffs.push_back(kickoff);
    }

    CalendarTable& tasks = *season.CursorOfKind(CalendarKind::Tasks);
    tasks.Rewind();
    for (const Slot kickoff : kickoffs) {
        if (!tasks.NextOfType(static_cast<int32_t>(TaskType::GameDay)))
            break;
        CalendarEntry day = tasks.CurrentEntry();
        day.slot = kickoff;
        day.length = kSlotsPerDay - kickoff % kSlotsPerDay;
        // Written through this cursor, which stays on the row: the walk goes on from it.
        DB_TRY(tasks.UpdateById(day.id, day));
    }
    return DbResult::Ok;
}

}  // namespace

DbResult SeasonManager::YearEndRollover()
{
    // A mail is dated by a slot of the year's calendar, and the next year's calendar counts its slots from the first
    // again: kept on, the year's mail would read as the new year's, a year's notices stacking up on one date and
    // offers long gone standing for weeks. The year's mail goes with its calendar; what the turn itself sends
    // belongs to the new year and is moved onto its calendar once that is laid.
    DB_TRY(MailInbox::DeleteAll());
    const Slot turn = CalNow();
    // A run under way goes on into the new calendar, from its first slot.
    if (IsSimming())
        simTarget_ = kFirstSlot;
    SimNoticeLine("ENDING THE CURRENT SEASON...", kFirstSlot);
    DB_TRY(CarryOutCareerDecision());

    SimNoticeLine("STARTING THE NEXT SEASON.  PLEASE WAIT...", kFirstSlot);
    if (const TeamId team = FranUserTeamId(); team <= kLastLeagueTeam)
        DB_TRY(OwnerFieldSet(team, "OFSI"_cc, 0));
    KeepLoadedTables();
    const DbResult advanced = PhaseAdvance();
    DB_TRY(FirstFailure(advanced, ReleaseLoadedTables()));
    DB_TRY(GoalsClear());

    SimNoticeLine("GENERATING THE NEW CALENDAR...", kFirstSlot);
    DB_TRY(RegenerateCalendar());
    DB_TRY(MailInbox::MoveOntoNewCalendar(turn, CalNow()));
    // The office's to-do items were counted by the year's tasks, most of which leave theirs standing when they end.
    // A run of the calendar over the letters' day leaves them all in place: they go with the year's calendar, or the
    // new year's free tasks, its first meeting with the owner among them, would wait on work that is no longer there.
    Office().TodoClearAll();

    SimNoticeLine("CHECKING ACCOMPLISHMENTS...", kFirstSlot);
    MilestonesCheckRanking();
    SimNoticeLine("CALENDAR GENERATION COMPLETE.", kFirstSlot);
    return DbResult::Ok;
}

DbResult SeasonManager::RegenerateCalendar()
{
    DB_TRY(ClearCalendars());
    at_ = {.viewKind = ViewKind::Office, .runState = RunState::Idle, .nextSlot = kFirstSlot, .currentSlot = kFirstSlot};
    passedInterruption_ = 0;
    DB_TRY(LayCalendar());
    FirstRows();
    return DbResult::Ok;
}

DbResult SeasonManager::LayCalendar()
{
    DB_TRY(CalGenerateSeason());
    DB_TRY(MoveGameDaysToKickoffs(*this));

    DB_TRY(InsertEvent(EventKind::YearEnd, kLastResortSlot));
    DB_TRY(InsertTask(TaskType::NextSeason, kNoSlot, 0));
    DB_TRY(InsertEvent(EventKind::None, kNoSlot));
    DB_TRY(InsertTask(TaskType::None, kNoSlot, 0));
    return InsertPeerTask({.slot = kNoSlot});
}

DbResult SeasonManager::ClearCalendars()
{
    // One statement a table, for all the rows that the table holds.
    DB_TRY(DbExec("delete from CZET where CZEA >= ? and CZEA <= ?"_q, 0, events_.MaxRowId()));
    DB_TRY(DbExec("delete from CZTT where CZTA >= ? and CZTA <= ?"_q, 0, tasks_.MaxRowId()));
    return DbExec("delete from CZPT where CZPA >= ? and CZPA <= ?"_q, 0, peerTasks_.MaxRowId());
}

void SeasonManager::FirstRows()
{
    // The calendars are never empty here: the laying ends each with its end marker.
    for (const auto& [cursor, id] : {std::pair{&events_, &at_.eventId}, std::pair{&tasks_, &at_.taskId},
                                     std::pair{&peerTasks_, &at_.peerTaskId}}) {
        cursor->Rewind();
        if (cursor->Next())
            *id = cursor->CurrentEntry().id;
    }
    at_.nextRowRead = false;
    RefreshRows();
}

DbResult SeasonManager::NewFranchiseCalendar()
{
    Slot saved = 0;
    DB_TRY(SeasonGetSavedSlot(saved));
    if (saved != 0)
        return DbResult::Ok;

    Reset();
    ResetSessionBlock();
    BlockToSession();
    DB_TRY(RegenerateCalendar());
    return SeasonSetSavedSlot(kFirstSlot);
}

}  // namespace franchise
