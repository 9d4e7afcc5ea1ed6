/*
 * Offers a game's clips to the career milestones. Both entry points go through QueueClips, which
 * reads the match from the schedule, drops games that don't concern the user, has the clips
 * evaluated and may then play what is pending.
 */
#include "franchise/office/office_clips.h"

#include "franchise/data/people_queries.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/season_manager.h"

#include <initializer_list>

namespace franchise {
namespace {

// The two lists share no number, so a game that passes through both calls never offers the same
// clip twice.
constexpr std::initializer_list<int32_t> kGameDayClips = {14, 15};
constexpr std::initializer_list<int32_t> kResultClips = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12,
                                                         13, 16, 17, 18, 21, 22, 23, 24, 25};

CareerMilestoneSet ClipSet(std::initializer_list<int32_t> clips)
{
    CareerMilestoneSet set;
    for (const int32_t clip : clips)
        set.set(static_cast<size_t>(clip));
    return set;
}

// `final` demands a finished game. Without it, a game of any status is evaluated.
DbResult QueueClips(int32_t week, int32_t game, WeekType weekType, std::initializer_list<int32_t> clips, bool final)
{
    MilestoneGame played;
    played.weekType = weekType;
    const DbResult read =
        DbExec("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWN = ? and SGNM = ? and SEWT = ?"_q,
               &played.home, &played.away, &played.status, week, game, weekType);
    // A match outside the week's schedule is no game of the user's career.
    if (IsNoRow(read))
        return DbResult::Ok;
    // Only a missing row counts as nothing to do; any other failed read goes back to the caller.
    DB_TRY(read);
    const TeamId team = FranUserTeamId();
    if (played.home != team && played.away != team && weekType != WeekType::AllStar)
        return DbResult::Ok;
    const bool finished = played.status == GameStatus::AwayWon || played.status == GameStatus::HomeWon ||
                          played.status == GameStatus::Tied;
    // A result asked for too early succeeds without evaluating anything.
    if (final && !finished)
        return DbResult::Ok;
    MilestonesEvaluate(ClipSet(clips), &played, FranUserSkivorId(), team);
    // While the season is simming, clips are still evaluated, but none is played from here.
    if (!Season().IsSimming() && MilestonesAnyPending())
        return MilestonePlayPending();
    return DbResult::Ok;
}

}  // namespace

DbResult QueueGameDayClips(int32_t week, int32_t game, WeekType weekType)
{
    return QueueClips(week, game, weekType, kGameDayClips, false);
}

DbResult QueueGameResultClips(int32_t week, int32_t game, WeekType weekType)
{
    return QueueClips(week, game, weekType, kResultClips, true);
}

}  // namespace franchise
