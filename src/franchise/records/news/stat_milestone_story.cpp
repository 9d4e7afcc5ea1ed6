// A statistic passing one of its marks: the first mark above the old value, if the new value reaches it.
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/stats/stat_tables.h"

namespace franchise {

namespace {

constexpr int32_t kMilestoneStoryType = 10;

/// The marks of the statistic with that code, among the type's statistics.
std::span<const StatMilestone> MarksOf(FourCc code, StatMilestoneType type, int32_t& slot)
{
    return StatMilestonesOfCode(static_cast<int32_t>(type), static_cast<uint32_t>(code), slot);
}

}  // namespace

void StoryMakeStatMilestone(LeaguePeriod period, const StatMilestoneEvent& event)
{
    const StoryDef* def = StoryDefFind(kMilestoneStoryType, period, static_cast<int32_t>(event.position),
                                       static_cast<int32_t>(event.type), event.statistic, event.threshold);
    if (!def)
        return;
    // A failed insert loses one story and nothing else; the statistics that reported it stand.
    (void)StoryCandidateAdd(
        StoryCandidate{period, event.team, {event.player, event.value, static_cast<int32_t>(event.opponent)}, 0, def});
}

DbResult StoryStatMilestone(FourCc code, StatMilestoneType type, PlayerId player, int32_t oldValue, int32_t newValue)
{
    int32_t slot = 0;
    const std::span<const StatMilestone> marks = MarksOf(code, type, slot);
    const StatMilestone* reached = nullptr;
    for (const StatMilestone& mark : marks) {
        if (mark.threshold <= oldValue)
            continue;
        if (newValue >= mark.threshold)
            reached = &mark;
        break;
    }
    if (!reached)
        return DbResult::Ok;
    TeamId team = kNoTeam;
    int32_t position = 0;
    int32_t seasons = 0;
    DB_TRY(DbExec("select TGID into ?, PPOS into ?, PYRP into ? from PLAY where PGID = ?"_q, &team, &position, &seasons,
                  player));
    if (type == StatMilestoneType::RookieSeason && seasons != 0)
        return DbResult::Ok;
    TeamId away = kNoTeam;
    TeamId home = kNoTeam;
    // Outside a game there is no opponent: both sides stay kNoTeam, and so does the story's opponent.
    DB_TRY(AllowNoRow(DbExec("select GATG into ?, GHTG into ? from GINF"_q, &away, &home)));
    const TeamId opponent = team == away ? home : away;
    LeaguePeriod period = LeaguePeriod::None;
    const DbResult periodRead = CalLeaguePeriodNow(period);
    if (periodRead != DbResult::Ok)
        period = LeaguePeriod::None;
    StoryMakeStatMilestone(period, StatMilestoneEvent{team, player, static_cast<Position>(position), type, slot,
                                                      reached->threshold, newValue, opponent});
    return periodRead;
}

}  // namespace franchise
