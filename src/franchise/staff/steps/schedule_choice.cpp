#include "franchise/staff/steps/schedule_choice.h"

#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/season/calendar.h"
#include "franchise/season/schedule.h"
#include "franchise/season/weeks.h"

namespace franchise {
namespace {

struct ScheduleSource {
    ScheduleStage stage = ScheduleStage::Season;
    int32_t variant = 0;
};

/// The builder argument that asks the template for the first season's schedule; the stage's SESI the template
/// ignores.
constexpr int32_t kTemplateFirstSeason = 0;

DbResult ReadSource(ScheduleSource& source)
{
    return DbExec("select SEST into ?, SESI into ? from SEAI"_q, &source.stage, &source.variant);
}

/// The first season plays the ready-made schedule; every later one builds its own. Either way SEAI then tells which
/// season's schedule SCHD holds.
template <class Build>
DbResult Choose(int32_t season, Build build)
{
    ScheduleSource source;
    DB_TRY(ReadSource(source));
    DB_TRY(season != 0 ? build(season) : SchedCopyTemplate(source.stage, kTemplateFirstSeason));
    return SeasonSetScheduleSource(source.stage, source.variant, season);
}

}  // namespace

DbResult ScheduleChoosePreseason(int32_t season)
{
    // A later season draws its preseason afresh, for whatever teams the league has by then.
    return Choose(season, [](int32_t) { return PreseasonScheduleGenerate(); });
}

DbResult ScheduleChooseRegular(int32_t season)
{
    return Choose(season, ScheduleBuildNew);
}

DbResult ScheduleChooseByYear(int32_t year)
{
    ScheduleSource source;
    DB_TRY(ReadSource(source));
    if (year == kFirstSeasonYear)
        return SchedCopyTemplateRegular(kTemplateFirstSeason);
    return ScheduleBuildReuse(year - kFirstSeasonYear);
}

DbResult SeasonIsAllStarWeek(bool& allStarWeek)
{
    allStarWeek = false;
    WeekType type = WeekType::Unknown;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &type));
    allStarWeek = type == WeekType::AllStar || type == WeekType::SeasonOver;
    return DbResult::Ok;
}

}  // namespace franchise
