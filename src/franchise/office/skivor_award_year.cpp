// The head skivor of the year, and the calendar events that give the skivors' awards.
#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/task_types.h"

namespace franchise {

namespace {

/// The conferences by CGID: the title of the second is award 2, of the first award 3.
constexpr int32_t kFirstConference = 0;
constexpr int32_t kSecondConference = 1;

[[nodiscard]] TeamId HeadSkivorTeam(SkivorId skivor)
{
    return DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, skivor);
}

/// The task that carries the award of the year to the user's ceremony holds the winner.
DbResult ScheduleCeremony(TaskType type, SkivorId winner)
{
    SeasonManager& season = Season();
    const Slot now = CalNow();
    DB_TRY(season.ScheduleTask(type, 1, FranUserTeamId()));
    std::optional<TaskRow> row = season.FindTaskAfter(type, now);
    if (!row)
        return DbResult::NoRow;
    row->data = static_cast<uint32_t>(winner);
    return season.UpdateTaskRow(*row);
}

}  // namespace

DbResult SkvrAwardOfTheYear()
{
    std::array<SkivorId, 3> best{};
    DB_TRY(AwardCandidates(best));
    const SkivorId user = FranUserSkivorId();
    if (best[0] == kNoSkivor)
        return DbResult::Ok;
    if (best[0] == user)
        return ScheduleCeremony(TaskType::OwnerVisit, best[0]);
    if (best[1] == user || best[2] == user)
        return ScheduleCeremony(TaskType::StaffVisit, best[0]);
    DB_TRY(AwardGive(best[0], SkivorAward::SkivorOfTheYear));
    return MailInbox::Send(MailType::SkivorOfTheYear, MailNoExpiry(), best[0], HeadSkivorTeam(best[0]));
}

DbResult AwardMilestone(int32_t eventKind)
{
    switch (static_cast<EventKind>(eventKind)) {
    case EventKind::RegularSeasonOver:
        return SkvrAwardOfTheYear();
    case EventKind::WeekAdvance:
        return SkvrAwardsWinMilestones();
    case EventKind::ChampionshipOver:
        return AwardGiveGameWinner(WeekType::Championship, SkivorAward::Championship);
    case EventKind::SecondConferenceGameOver:
        return AwardGiveConferenceTitle(kSecondConference, SkivorAward::SecondConferenceTitle);
    case EventKind::FirstConferenceGameOver:
        return AwardGiveConferenceTitle(kFirstConference, SkivorAward::FirstConferenceTitle);
    case EventKind::PlayoffsBegin:
        return SkvrAwardsSeasonEnd();
    default:
        // The all-star game and every other kind give no award.
        return DbResult::Ok;
    }
}

}  // namespace franchise
