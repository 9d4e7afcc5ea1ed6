/*
 * Turns a count of days into office days that lead up to a game, and writes such days into the
 * task calendar. DayTemplatesForSpan picks a row of ready-made days by how many come before the
 * game, puts days off in front when the longest row is too short, and ends with the game day.
 * CalWriteDayTemplate enters one day as tasks through the season manager and sends game days
 * through WriteGameDay.
 */
#include "franchise/season/year/day_templates.h"

#include "franchise/data/people_queries.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"

namespace franchise {
namespace {

using enum TaskType;

// Open time before the tasks takes entries 0 and 9, at 10:00 and 14:30, and the tasks cover 1 to 8
// and 10 to 17. The default layout opens entries 8 and 17 instead.
constexpr DayTemplate kMeetings = SplitDay(OwnerMeeting, WeeklyStaffMeeting, OpenTimeLies::Before);
constexpr DayTemplate kPlanReport = SplitDay(GamePlanMeeting, ScoutingReportMeeting);
constexpr DayTemplate kPlanInside = SplitDay(GamePlanMeeting, InsideDrillsContact);
constexpr DayTemplate kScoutSummary = SplitDay(ScoutPlayers, WeeklySummaryMeeting);
constexpr DayTemplate kScoutInside = SplitDay(ScoutPlayers, InsideDrillsContact);
constexpr DayTemplate kScoutReport = SplitDay(ScoutPlayers, ScoutingReportMeeting);
constexpr DayTemplate kScoutLines = SplitDay(ScoutPlayers, LinemenNoContact);
constexpr DayTemplate kPassing = SplitDay(PassSkeletonContact, ReceiversNoContact);
constexpr DayTemplate kBacks = SplitDay(ScrimmageContact, BacksNoContact);
constexpr DayTemplate kLines = SplitDay(ScrimmageContact, LinemenNoContact);
constexpr DayTemplate kSummary = SplitDay(ScrimmageContact, WeeklySummaryMeeting);
constexpr DayTemplate kScrimmages = SplitDay(ScrimmageContact, ScrimmageContact);
constexpr DayTemplate kPassSummary = SplitDay(PassSkeletonContact, WeeklySummaryMeeting);
constexpr DayTemplate kOff = FillDayTemplate(DayOff);
constexpr DayTemplate kEveOfGame = SplitDay(ScoutingReportMeeting, WeeklySummaryMeeting, OpenTimeLies::Before);
constexpr DayTemplate kLatePlanReport = SplitDay(GamePlanMeeting, ScoutingReportMeeting, OpenTimeLies::Before);

/// The days before a game, by their number.
// clang-format off
const std::vector<DayTemplate> kDaysBeforeGame[] = {
    {},
    {kEveOfGame},
    {kLatePlanReport, kScoutSummary},
    {kMeetings, kPlanReport, kScoutSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kBacks, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kOff, kScoutLines, kPassing, kBacks, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kOff, kScoutLines, kPassing, kBacks, kScrimmages, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kOff, kScoutLines, kPassing, kBacks, kScrimmages, kSummary},
    {kMeetings, kPlanInside, kScoutInside, kPassing, kBacks, kLines, kOff,
     kScoutReport, kPassing, kBacks, kScrimmages, kSummary},
    {kMeetings, kPlanInside, kScoutInside, kPassing, kBacks, kLines, kOff, kOff,
     kScoutReport, kPassing, kBacks, kLines, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kOff, kOff,
     kScoutInside, kPassing, kBacks, kLines, kPassing, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kOff, kOff,
     kScoutInside, kPassing, kBacks, kLines, kPassing, kPassing, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kOff,
     kScoutInside, kPassing, kBacks, kLines, kPassing, kOff, kScoutInside, kPassing, kSummary},
    {kMeetings, kPlanReport, kScoutInside, kPassing, kBacks, kLines, kOff,
     kScoutInside, kPassing, kBacks, kLines, kPassing, kOff, kScoutInside, kPassing, kBacks, kSummary},
};
// clang-format on

/// The review, then the game day. A play-off game that has been paired is met at its kick-off.
DbResult WriteGameDay(TaskType type, Slot slot, Slot length)
{
    SeasonManager& season = Season();
    DB_TRY(season.InsertTask(PreGameReview, slot, 1));

    const bool inPlayoffs = type == GameDay && slot >= CalEventSlot(Milestone::WildCardStart);
    // Only a GameDay entry from the wild card round on looks its game up. Without one, the task
    // starts right after the review and takes the rest of the length.
    const std::optional<PeerTaskRow> game = inPlayoffs ? season.FindPeerTaskAt(FranUserTeamId()) : std::nullopt;
    if (!game)
        return season.InsertTask(type, slot + 1, length - 1);

    // A game on another day fails the check and gets no task: the review stands alone, and the
    // result is still Ok.
    const bool sameDay = CalDayStart(game->slot) == CalDayStart(slot);
    CheckConsistency(sameDay, "POSTSEASON USERGAME BADTIME");
    return sameDay ? season.InsertTask(type, game->slot, SlotsToDayClose(game->slot)) : DbResult::Ok;
}

}  // namespace

std::vector<DayTemplate> DayTemplatesForSpan(int32_t days)
{
    if (days < 1)
        return {};
    const auto before = static_cast<size_t>(days - 1);
    // Row n holds exactly n days, and the subtraction below relies on it: a longer row would wrap
    // the unsigned size. For 8 days, row 7 gives seven days and none off; for 20, before is 19,
    // the last row gives 17 and two days off come first.
    const std::vector<DayTemplate>& work = kDaysBeforeGame[std::min(before, std::size(kDaysBeforeGame) - 1)];

    std::vector<DayTemplate> span(before - work.size(), kOff);
    span.insert(span.end(), work.begin(), work.end());
    span.push_back(FillDayTemplate(GameDay));
    return span;
}

DbResult CalWriteDayTemplate(Slot day, const DayTemplate& tasks)
{
    for (size_t entry = 0; entry < tasks.size();) {
        const TaskType type = tasks[entry];
        const auto slot = static_cast<Slot>(day + kOpeningTime + entry);
        // A defined length of 0 counts as 1, or the loop would never move on. A task of length 8
        // at entry 0 takes the loop to entry 8, so the entries it covers are not read.
        Slot length = std::max<Slot>(TaskDefOf(type).length, 1);
        // A run of free time becomes one task: FreeTime in entries 9 to 16 gives length 8, unless
        // its definition is longer.
        while (type == FreeTime && entry + length < tasks.size() && tasks[entry + length] == FreeTime)
            ++length;

        DB_TRY(IsGameDay(type) ? WriteGameDay(type, slot, length) : Season().InsertTask(type, slot, length));
        entry += length;
    }
    return DbResult::Ok;
}

}  // namespace franchise
