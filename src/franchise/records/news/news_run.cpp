// The weekly news run: each story type's maker looks at the league, then the lists are filled and the best kept.
#include "franchise/records/news/news_run.h"

#include "franchise/records/news/run_makers.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/season/calendar.h"
#include "franchise/season/progress_pump.h"

#include <utility>

namespace franchise {

namespace {

using RunMaker = DbResult (*)(WeekType type, int32_t week, Phase phase, LeaguePeriod period);

/// The makers that look at the league as a whole, in the order of their story types.
constexpr std::pair<int32_t, RunMaker> kRunMakers[] = {
    {4, StoryMakeGameResults}, {5, StoryGamePreviews},  {9, StoryTeamRatings},          {13, StoryMakeAwards},
    {14, StoryTeamRecords},    {16, StoryOffenceRanks}, {17, StoryDefenceRanks},        {19, StoryMakeContractYear},
    {21, StoryMakeFreeAgents}, {24, StoryMakeFillers},  {26, StoryMakeRookieContracts}, {27, StoryDraftGrades},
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
