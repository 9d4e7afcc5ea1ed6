/*
 * Turns a compile-time table of task rows into one cached definition and one task object per task
 * type. A request for a type goes through EntryOf, which on first use has RowOf pick the row and
 * Define expand it, and later hands back the same static entry. Loaded weights and renewed objects
 * are written into those shared entries, so later callers see them. The rest answers questions
 * from the entries or from the type alone: display names, what the planner may offer, and which
 * view a task uses.
 */
#include "franchise/season/tasks/task_defs.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/league/league_period.h"
#include "franchise/season/milestones.h"
#include "franchise/season/tasks/task_classes.h"

namespace franchise {
namespace {

using enum TaskType;

constexpr int32_t kEverydaySet = 38;
constexpr int32_t kNoConversation = 0;

// Bits for the traits column, where 0 is the plainest task. Define reads kAlwaysSimulated and
// kNoPrompt negated, so leaving them out switches the matching definition flags on. kNameIsTextId
// never reaches the definition; TaskTypeName reads it from the stored row.
enum Trait : uint32_t {
    kInterrupts = 1 << 0,
    kFixed = 1 << 1,
    kPlannable = 1 << 2,
    kAlwaysSimulated = 1 << 3,
    kNoPrompt = 1 << 4,
    kWeighted = 1 << 5,
    kNameIsTextId = 1 << 6,
};

// Makes the base class itself, for types with no behaviour of their own: RoundMarker, the playoff
// rounds, the debugging types and any type without a row.
TaskPtr MakeIdleTask(const TaskDef& def)
{
    return std::make_unique<OfficeTask>(def);
}

// Rows fill this by position, so a new member belongs at the end with a default, or every row has
// to change. The two defaults let ordinary office rows stop after traits. The name only points at
// a string literal, which is why copies of a row stay valid.
struct DefRow {
    TaskType type;
    std::string_view name;
    TaskPtr (*make)(const TaskDef&);
    Slot length;
    int32_t conversationSet;
    uint32_t traits;
    ViewKind viewKind = ViewKind::Office;
    FinishMode finishMode = FinishMode::Keep;
};

// Special teams drills pass 0 for traits, which keeps PlannerCandidates from offering them; the
// other drills are plannable.
constexpr DefRow Drill(TaskType type, std::string_view name, uint32_t traits = kPlannable)
{
    return {type, name, MakeDrillTask, 8, kEverydaySet, traits, ViewKind::PracticeField, FinishMode::Nothing};
}

// Without a maker the row gets an idle task, as the playoff rounds do; only the two game day types
// pass a real one.
constexpr DefRow Game(TaskType type, std::string_view name, TaskPtr (*make)(const TaskDef&) = MakeIdleTask)
{
    return {type, name, make, 18, kNoConversation, kFixed, ViewKind::GameDay, FinishMode::End};
}

// Searched by type from the top, so row order is free, but a type listed twice would use only its
// first row.
constexpr DefRow kDefRows[] = {
    {FreeTime, "CR01", MakeScreenTask, 1, kEverydaySet, kPlannable | kNameIsTextId},
    {OpenTime, "CR02", MakeScreenTask, 1, kEverydaySet, kFixed | kWeighted | kNameIsTextId},
    {PlayDesigner, "PLAY DESIGNER", MakeScreenTask, 8, kEverydaySet, kPlannable | kWeighted},
    {SetSchedule, "SET SCHEDULE", MakeScreenTask, 1, kEverydaySet, 0},
    {WeeklyStaffMeeting, "WEEKLY STAFF MTG", MakeStaffMeetingTask, 8, 6, kFixed, ViewKind::MeetingRoom},
    {OwnerMeeting, "CR07", MakeStaffMeetingTask, 8, 40, kFixed | kNameIsTextId, ViewKind::MeetingRoom},
    {GamePlanMeeting, "GAMEPLAN MTG", MakeStaffMeetingTask, 8, 43, kFixed, ViewKind::MeetingRoom},
    {ScoutPlayers, "SCOUT PLAYERS", MakeScoutPlayersTask, 8, 28, kFixed | kWeighted},
    {ScoutingReportMeeting, "SCOUTING REPORT MTG", MakeStaffMeetingTask, 8, 44, kFixed, ViewKind::MeetingRoom},
    {StartOfYearMeeting, "START OF YEAR MTG", MakeOwnerTask, 8, 46, kFixed},
    {WeeklySummaryMeeting, "WEEKLY SUMMARY MTG", MakeStaffMeetingTask, 8, 27, kFixed, ViewKind::MeetingRoom},
    {DayOff, "DAY OFF", MakeScreenTask, 18, kEverydaySet, kFixed | kAlwaysSimulated},
    {DraftDay, "DDY1", MakeDraftDayTask, 18, kEverydaySet, kFixed | kNameIsTextId, ViewKind::WarRoom},
    {ResignPlayers, "HP80", MakeScreenTask, 8, 34, kPlannable | kWeighted | kNameIsTextId},
    {SignPlayers, "SIGN PLAYERS", MakeScreenTask, 8, 34, kPlannable | kWeighted},
    {PlayerProgression, "PLAYER PROGRESSION", MakeScreenTask, 1, kEverydaySet, 0},
    {ReviewRoster, "TK01", MakeScreenTask, 1, kEverydaySet, kWeighted | kNameIsTextId},
    {ReviewPlaybook, "TK03", MakeScreenTask, 8, kEverydaySet, kWeighted | kNameIsTextId},
    {OwnerVisit, "OFFICE HOURS", MakeOwnerTask, 1, 7, kInterrupts | kFixed},
    {StaffVisit, "OFFICE HOURS", MakeOwnerTask, 1, 8, kInterrupts | kFixed},
    {Orientation, "ORIENTATION", MakeOrientationTask, 8, kEverydaySet, kFixed},
    {SelectClothing, "SELECT SKIVOR CLOTHING", MakeClothingTask, 8, kEverydaySet, kPlannable, ViewKind::Dressing},
    {InterviewSkivor, "INTERVIEW SKIVOR", MakeInterviewTask, 1, kEverydaySet, kFixed | kNoPrompt},
    {ManageStaff, "MANAGE STAFF", MakeScreenTask, 8, kEverydaySet, kPlannable | kWeighted},
    {AgentCallback, "AGENT CALLBACK", MakeAgentCallbackTask, 1, kEverydaySet, kFixed},
    {StaffOfficeHours, "OFFICE HOURS", MakeStaffOfficeHoursTask, 1, 39, kFixed | kWeighted},
    {NextSeason, "BEGIN THE NEXT SEASON", MakeYearReviewTask, 16, kEverydaySet, kFixed},
    {ValidRosterMeeting, "VALID ROSTER MEETING", MakeStaffMeetingTask, 1, kEverydaySet, kFixed, ViewKind::MeetingRoom},
    {SignDraftPicks, "SIGN DRAFT PICKS", MakeScreenTask, 8, 34, 0},
    {EndOfYearMeeting, "END OF YEAR MTG", MakeOwnerTask, 17, 45, kInterrupts | kFixed},
    {EndOfYearReview, "END OF YEAR REVIEW", MakeYearReviewTask, 2, kEverydaySet, kFixed},
    {PreGameReview, "PRE-GAME REVIEW", MakeScreenTask, 1, kEverydaySet, kFixed | kWeighted},
    {RoundMarker, "OFFICE HOURS", MakeIdleTask, 0, kEverydaySet, kFixed | kAlwaysSimulated},
    {Unemployed, "SKIVOR UNEMPLOYED", MakeOffersTask, 18, kEverydaySet, kInterrupts | kFixed | kNoPrompt,
     ViewKind::Dressing},
    {GameOver, "GAME OVER", MakeGameOverTask, 18, kEverydaySet, kInterrupts | kFixed, ViewKind::SeasonEnd},
    {TradePlayers, "TRADE PLAYERS", MakeScreenTask, 8, 34, kPlannable | kWeighted},
    {ReadOffers, "28CR", MakeOffersTask, 1, kEverydaySet, kFixed | kNoPrompt | kNameIsTextId},
    Drill(LinemenContact, "1 VS 1 OL VS DL CON"),
    Drill(ReceiversContact, "1 VS 1 WR VS DB CON"),
    Drill(BacksContact, "1 VS 1 RB VS LB CON"),
    Drill(ScrimmageContact, "OFF VS DEF CON"),
    Drill(InsideDrillsContact, "INSIDE DRILLS CON"),
    Drill(PassSkeletonContact, "PASS SKELETON CON"),
    Drill(SpecialTeamsContact, "SPECIAL TEAMS CON", 0),
    Drill(LinemenNoContact, "1 VS 1 OL VS DL NON-CON"),
    Drill(ReceiversNoContact, "1 VS 1 WR VS DB NON-CON"),
    Drill(BacksNoContact, "1 VS 1 RB VS LB NON-CON"),
    Drill(ScrimmageNoContact, "OFF VS DEF NON-CON"),
    Drill(InsideDrillsNoContact, "INSIDE DRILLS NON-CON"),
    Drill(PassSkeletonNoContact, "PASS SKELETON NON-CON"),
    Drill(SpecialTeamsNoContact, "SPECIAL TEAMS NON-CON", 0),
    Game(GameDay, "GAMEDAY", MakeGameDayTask),
    Game(AllStarGameDay, "GAMEDAY", MakeGameDayTask),
    Game(WildCardGames, "WILD CARD GAMES"),
    Game(DivisionalGames, "DIVISIONAL PLAYOFFS"),
    Game(ConferenceGames, "CONFERENCE CHAMPIONSHIP"),
    Game(ChampionshipGame, "CHAMPIONSHIP GAME"),
    Game(AllStarGame, "ALL-STAR GAME"),
};

/// The views of the debugging types, in the order of their two runs.
constexpr ViewKind kDebugViews[] = {ViewKind::Office,      ViewKind::Phone,   ViewKind::Dressing,
                                    ViewKind::MeetingRoom, ViewKind::WarRoom, ViewKind::PracticeField,
                                    ViewKind::GameDay};
// Indexed by the distance from FirstExtraDebug with no bounds check, so this needs one view for
// every type up to LastExtraDebug. The same holds for kDebugViews and its own run.
constexpr ViewKind kExtraDebugViews[] = {ViewKind::BackRoom, ViewKind::SideRoom, ViewKind::SeasonEnd, ViewKind::Spare};

// Returns a copy, since rows for the combine and debugging types are built on the spot. The table
// is asked first, so a row there wins over the ranges below. An empty result means the type has no
// row.
std::optional<DefRow> RowOf(TaskType type)
{
    if (const auto row = std::ranges::find(kDefRows, type, &DefRow::type); row != std::end(kDefRows))
        return *row;
    if (IsCombine(type))
        return DefRow{type,
                      "COMBINE",
                      MakeCombineTask,
                      17,
                      kEverydaySet,
                      kFixed | kAlwaysSimulated,
                      ViewKind::PracticeField,
                      FinishMode::Nothing};

    // The offset from the start of the run picks the view: the type three after FirstDebug takes
    // kDebugViews[3], the meeting room.
    const auto debug = [=](TaskType first, std::span<const ViewKind> views) {
        return DefRow{type,
                      "DEBUG ENVIRONMENT",
                      MakeIdleTask,
                      1,
                      kEverydaySet,
                      0,
                      views[static_cast<size_t>(type) - static_cast<size_t>(first)]};
    };
    if (type >= FirstDebug && type <= LastDebug)
        return debug(FirstDebug, kDebugViews);
    if (type >= FirstExtraDebug && type <= LastExtraDebug)
        return debug(FirstExtraDebug, kExtraDebugViews);
    return std::nullopt;
}

// A null task marks an entry that is not yet defined. The row is kept because the definition
// carries neither the maker nor the name. The task is declared after def, so it is destroyed
// before the definition it was made from.
struct Entry {
    TaskDef def;
    std::optional<DefRow> row;
    TaskPtr task;
};

void Define(Entry& entry, TaskType type)
{
    // Set ahead of the lookup so that a type without a row still knows its own type; its other
    // fields keep their defaults.
    entry.def.type = type;
    entry.row = RowOf(type);
    if (const std::optional<DefRow>& row = entry.row) {
        const auto has = [&](Trait trait) { return (row->traits & trait) != 0; };
        // The order must match the members of TaskDef. For example, InterviewSkivor has kFixed |
        // kNoPrompt, 2 + 16 = 18: goals are Free, only the fixed flag of the first three is true,
        // the simulation flag is true and the prompt flag false. The assignment replaces the whole
        // definition, so weights have to be loaded after it.
        entry.def = {type,
                     row->length,
                     row->conversationSet,
                     has(kWeighted) ? GoalMode::Weighted : GoalMode::Free,
                     has(kInterrupts),
                     has(kFixed),
                     has(kPlannable),
                     !has(kAlwaysSimulated),
                     !has(kNoPrompt),
                     row->viewKind,
                     row->finishMode};
    }
    // Comes last because the maker is handed the entry's own definition, which must be filled in
    // by then.
    entry.task = (entry.row ? entry.row->make : MakeIdleTask)(entry.def);
}

// The array is static and never resized, so a reference to an entry or its definition holds for
// the rest of the run.
Entry& EntryOf(TaskType type)
{
    static std::array<Entry, kTaskTypeCount> entries;
    // Any, and whatever lies outside the range, shares the entry of None; unclamped it would index
    // past the array.
    const TaskType known = type >= None && type < Any ? type : None;
    Entry& entry = entries[static_cast<size_t>(known)];
    if (!entry.task)
        Define(entry, known);
    return entry;
}

// Tells whether the calendar allows a type at the slot. Types not named here suit any time.
// ResignPlayers has two closed periods, ResigningEnd to PreseasonStart and OffseasonStart to
// ResigningStart; SignPlayers has only the second.
bool SuitsTheTime(TaskType type, Slot slot)
{
    if (IsDrill(type))
        return CalSlotInEventRange(slot, Milestone::TrainingCampStart, Milestone::PostseasonEnd);
    if (type == TradePlayers)
        return CalInMilestoneSpan9To10(slot);
    if (type == ResignPlayers && CalSlotInEventRange(slot, Milestone::ResigningEnd, Milestone::PreseasonStart))
        return false;
    return (type != ResignPlayers && type != SignPlayers) ||
           !CalSlotInEventRange(slot, Milestone::OffseasonStart, Milestone::ResigningStart);
}

}  // namespace

const TaskDef& TaskDefOf(TaskType type)
{
    return EntryOf(type).def;
}

// The reference dies at the next TaskObjectsRenew, so fetch it again afterwards rather than keep
// it. References from TaskDefOf survive that call.
OfficeTask& TaskObjectOf(TaskType type)
{
    return *EntryOf(type).task;
}

// Replaces every task object with a new one, dropping whatever state the old ones held.
// Definitions are left alone, so loaded weights stay.
void TaskObjectsRenew()
{
    for (int32_t number = 0; number < kTaskTypeCount; ++number) {
        Entry& entry = EntryOf(static_cast<TaskType>(number));
        entry.task = (entry.row ? entry.row->make : MakeIdleTask)(entry.def);
    }
}

std::string TaskTypeName(TaskType type)
{
    if (type == Lunch)
        return "LUNCH";
    const std::optional<DefRow>& row = EntryOf(type).row;
    // Prints the number that was passed in, even where EntryOf fell back to the entry of None.
    if (!row)
        return "UNHANDLED TASK TYPE " + std::to_string(static_cast<int32_t>(type));
    return std::string(row->traits & kNameIsTextId ? LookupUiText(row->name) : row->name);
}

DbResult TaskDefLoadWeights()
{
    const OnDemandTable table("TALM"_cc);
    if (table.Result() != DbResult::Ok)
        return DbResult::Ok;  // without the table every type takes one step at every work ethic
    // The scan writes each row into these two variables through their addresses, so they must
    // outlive it and be copied out before the next row.
    TaskType type{};
    std::array<int32_t, 3> weights{};
    DbScan rows("select CZTB into ?, WEAL into ?, WEAM into ?, WEAH into ? from TALM"_q, &type, &weights[0],
                &weights[1], &weights[2]);
    while (rows.Next()) {
        // Without this test a number from Any upwards would land on the entry of None and change
        // its weights. If a type occurs twice, the later row wins.
        if (type < Any)
            EntryOf(type).def.weights = weights;
    }
    // Weights copied before a failed read stay in place; the caller learns of the failure only
    // from this result.
    return rows.Result();
}

// Lists the types that fit the gap and the time, in enum order. Among types with a row, the
// plannable ones other than FreeTime have length 8, so a gap of 7 yields none of them.
std::vector<TaskType> PlannerCandidates(Slot gap, Slot slot)
{
    std::vector<TaskType> candidates;
    for (int32_t number = 0; number < kTaskTypeCount; ++number) {
        const TaskDef& def = TaskDefOf(static_cast<TaskType>(number));
        // Slot 0 stands for the present moment. The cheap tests on the definition run first, so
        // the calendar is asked only about types that pass them.
        if (def.length <= gap && def.plannable && !def.fixed && def.type != FreeTime &&
            SuitsTheTime(def.type, slot != 0 ? slot : CalNow()))
            candidates.push_back(def.type);
    }
    return candidates;
}

ViewEntry ViewOf(ViewKind kind)
{
    switch (kind) {
    case ViewKind::MeetingRoom:
        return {.room = 1, .view = OfficeView::MeetingRoom};
    case ViewKind::WarRoom:
        return {.room = 2, .view = OfficeView::WarRoom};
    case ViewKind::SeasonEnd:
        return {.room = 3, .view = OfficeView::TrophyHall};
    default:
        // Office, phone and similar kinds keep the default room and view; only the game and
        // practice kinds are on the field.
        return {.onTheField = kind == ViewKind::GameDay || kind == ViewKind::PracticeField};
    }
}

ViewGroup ViewGroupOfType(TaskType type)
{
    if (IsDrill(type))
        return ViewGroup::Practice;
    if (IsCombine(type))
        return ViewGroup::Combine;
    if (type == DraftDay)
        return ViewGroup::Draft;
    // Tested ahead of the range below, so the championship keeps its own group even when that
    // range covers it.
    if (type == ChampionshipGame)
        return ViewGroup::Championship;
    if (type == SeasonEndScreen)
        return ViewGroup::SeasonEnd;
    // The comparison relies on enum order: the playoff rounds must stay between WildCardGames and
    // AllStarGame, with no unrelated type placed among them.
    return IsGameDay(type) || (type >= WildCardGames && type <= AllStarGame) ? ViewGroup::Game : ViewGroup::Office;
}

}  // namespace franchise
