// The weekly news run: each story type's maker looks at the league, then the lists are filled and the best kept.
#include "franchise/records/news/news_run.h"

#include "franchise/records/news/story_candidates.h"
#include "franchise/season/calendar.h"
#include "franchise/season/progress_pump.h"

#include <utility>

namespace franchise {

namespace {

constexpr int32_t kFillerStoryType = 24;

using RunMaker = DbResult (*)(WeekType type, int32_t week, Phase phase, LeaguePeriod period);

/// Every filler that runs in the period is offered; the list keeps the one of the highest priority.
DbResult StoryMakeFillers(WeekType, int32_t, Phase, LeaguePeriod period)
{
    const int32_t count = StoryDefCount(kFillerStoryType, period);
    for (int32_t n = 0; n < count; ++n)
        DB_TRY(StoryCandidateAdd(
            StoryCandidate{.period = period, .definition = StoryDefNth(kFillerStoryType, period, n)}));
    return DbResult::Ok;
}

/// The makers that look at the league as a whole, in the order of their story types.
constexpr std::pair<int32_t, RunMaker> kRunMakers[] = {
    {kFillerStoryType, StoryMakeFillers},
};

}  // namespace

DbResult StoryNewsRun(WeekType type, int32_t week, Phase phase)
{
    const LeaguePeriod period = CalLeaguePeriod(week, type, phase);
    for (const auto& [storyType, maker] : kRunMakers) {
        // A maker that fails offers no more; what it offered stands, and the others still run.
        (void)storyType;
        (void)maker(type, week, phase, period);
        ProgressPump();
    }
    DB_TRY(StoryFillEmptyLists(period));
    return StoryCandidatesPromote();
}

DbResult StoryNewsRunNow(int32_t week, WeekType type)
{
    Phase phase{};
    DB_TRY(DbExec("select MCSA into ? from MOIN"_q, &phase));
    return StoryNewsRun(type, week, phase);
}

DbResult StoryNewsRunCurrentWeek()
{
    SeasonWeek week{};
    DB_TRY(CalSeasonWeek(week));
    return StoryNewsRunNow(week.number, week.type);
}

}  // namespace franchise
