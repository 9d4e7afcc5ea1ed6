#include "franchise/season/tasks/practice.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_state.h"
#include "pending/match.h"

#include <array>
#include <optional>

namespace franchise {
namespace {

using enum TaskType;

/// A drill type with contact and without, and what it trains.
struct Drill {
    TaskType contact;
    TaskType noContact;
    int32_t kind;     ///< the drill that the practice field sets up, and the practice's effect
    int32_t variant;  ///< which side of the drill the user watches; -1 for none
};

constexpr int32_t kNoVariant = -1;
/// The set-up of a task that is no drill.
constexpr int32_t kNoDrill = 15;
/// The combine's days are set up as a drill of their own.
constexpr int32_t kCombineDrill = 8;
/// The linemen's drill has no contact form on the field.
constexpr int32_t kLinemenDrill = 2;

constexpr std::array kDrills = {
    Drill{LinemenContact, LinemenNoContact, 2, 0},
    Drill{ReceiversContact, ReceiversNoContact, 7, 2},
    Drill{BacksContact, BacksNoContact, 4, 1},
    Drill{ScrimmageContact, ScrimmageNoContact, 1, kNoVariant},
    Drill{InsideDrillsContact, InsideDrillsNoContact, 0, kNoVariant},
    Drill{PassSkeletonContact, PassSkeletonNoContact, 3, kNoVariant},
    Drill{SpecialTeamsContact, SpecialTeamsNoContact, 6, kNoVariant},
};

struct DrillOf {
    const Drill* drill = nullptr;
    bool contact = false;
};

DrillOf FindDrill(TaskType type)
{
    for (const Drill& drill : kDrills) {
        if (drill.contact == type)
            return {&drill, true};
        if (drill.noContact == type)
            return {&drill, false};
    }
    return {};
}

/// The practice that is under way, on the field or simulated.
struct PracticeState {
    std::optional<TaskRow> row;
    bool inProgress = false;
};

PracticeState state;

/// The drill's effect on the user's team, once it is over; the practice then ends.
DbResult ApplyDrillResult()
{
    DbResult result = DbResult::Ok;
    if (state.row) {
        if (const std::optional<DrillEffect> effect = DrillEffectOf(state.row->type))
            result = DevPracticePoints(FranUserTeamId(), effect->kind, effect->intensity);
    }
    state = {};
    return result;
}

/// The drills of each counted category, a contact and a non-contact type; categories 5, 6 and 8 count none.
struct CategoryDrills {
    int32_t count;
    TaskType contact;
    TaskType noContact;
};

constexpr std::array kCategoryDrills = {
    CategoryDrills{0, InsideDrillsContact, InsideDrillsNoContact},
    CategoryDrills{1, ScrimmageContact, ScrimmageNoContact},
    CategoryDrills{2, LinemenContact, LinemenNoContact},
    CategoryDrills{3, PassSkeletonContact, PassSkeletonNoContact},
    CategoryDrills{4, BacksContact, BacksNoContact},
    CategoryDrills{7, ReceiversContact, ReceiversNoContact},
};

/// For each count, the foci that it counts for, as a bit each.
constexpr std::array<uint32_t, kPracticeCategoryCount> kCountsFor = {
    0b011110000, 0b111111111, 0b011000000, 0b000001111, 0b000110000, 0, 0, 0b000001010, 0,
};

constexpr std::array kFocusPosts = {
    StaffPost::Quarterbacks,   StaffPost::Receivers,     StaffPost::TightEnds,
    StaffPost::DefensiveBacks, StaffPost::Linebackers,   StaffPost::RunningBacks,
    StaffPost::OffensiveLine,  StaffPost::DefensiveLine, StaffPost::OffensiveCoordinator,
};

constexpr int32_t kFocusTrustChange = 5;
constexpr int32_t kMostTrust = 99;

/// What the last office hours asked for; a saved career carries it.
struct FocusState {
    int32_t category = kNoPracticeFocus;
    int32_t target = 0;
    Slot first = 0;
    Slot last = 0;
    bool pending = false;
};

FocusState focus;

/// The part of practice that serves each kind of weekly goal, by its number; kNoPracticeFocus where none does.
constexpr std::array<int8_t, 36> kGoalCategories = {-1, -1, 1, 1, 1, 1, 1, 1, 3,  3, 3, 3,  3, 3, 6, 6, 7, 7,
                                                    5,  5,  4, 4, 0, 0, 3, 3, -1, 8, 8, -1, 0, 0, 0, 0, 0, 0};
/// The office hours pass over a part of practice that the week's drills up to the game serve more often than this.
constexpr int32_t kMostFocusDrills = 10;
/// A goal's progress once it is reached.
constexpr uint8_t kGoalDone = 100;

int32_t GoalFocusCategory(GoalKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kGoalCategories.size() ? kGoalCategories[index] : kNoPracticeFocus;
}

}  // namespace

DrillSetUp DrillSetUpOf(TaskType type)
{
    if (const DrillOf found = FindDrill(type); found.drill)
        return {found.drill->kind, found.drill->variant};
    return {IsCombine(type) ? kCombineDrill : kNoDrill, kNoVariant};
}

std::optional<DrillEffect> DrillEffectOf(TaskType type)
{
    const DrillOf found = FindDrill(type);
    if (!found.drill)
        return std::nullopt;
    // The effect is the stronger one for a drill with contact, whether it was run on the field or simulated.
    return DrillEffect{static_cast<PracticeKind>(found.drill->kind),
                       found.contact ? PracticeIntensity::Intense : PracticeIntensity::Light};
}

bool PracticeFocusCounts(int32_t focusCategory, int32_t count)
{
    if (focusCategory < 0 || focusCategory >= kPracticeCategoryCount || count < 0 || count >= kPracticeCategoryCount)
        return false;
    return (kCountsFor[static_cast<size_t>(count)] >> focusCategory) & 1;
}

std::array<int32_t, kPracticeCategoryCount> PracticeFocusSums(Slot from, Slot to)
{
    std::array<int32_t, kPracticeCategoryCount> counts{};
    for (const CategoryDrills& drills : kCategoryDrills)
        counts[static_cast<size_t>(drills.count)] = Season().CountTasksOfTypeBetween(drills.contact, from, to) +
                                                    Season().CountTasksOfTypeBetween(drills.noContact, from, to);
    std::array<int32_t, kPracticeCategoryCount> sums{};
    for (int32_t category = 0; category < kPracticeCategoryCount; ++category) {
        for (int32_t count = 0; count < kPracticeCategoryCount; ++count) {
            if (PracticeFocusCounts(category, count))
                sums[static_cast<size_t>(category)] += counts[static_cast<size_t>(count)];
        }
    }
    return sums;
}

StaffPost PracticeFocusPost(int32_t focusCategory)
{
    if (focusCategory < 0 || focusCategory >= kPracticeCategoryCount)
        return StaffPost::None;
    return kFocusPosts[static_cast<size_t>(focusCategory)];
}

void PracticeFocusSet(int32_t focusCategory, Slot until)
{
    if (focusCategory < 0 || focusCategory >= kPracticeCategoryCount) {
        focus = {};
        return;
    }
    const Slot now = CalNow();
    focus = {.category = focusCategory,
             .target = PracticeFocusSums(now, until)[static_cast<size_t>(focusCategory)],
             .first = now,
             .last = until,
             .pending = true};
}

int32_t PracticeFocusCategory()
{
    return focus.category;
}

int32_t OfficeHoursPickCategory()
{
    const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(FranUserTeamId());
    if (!game) {
        PracticeFocusSet(kNoPracticeFocus, 0);
        return kNoPracticeFocus;
    }
    const std::array<int32_t, kPracticeCategoryCount> sums = PracticeFocusSums(CalNow(), game->slot);
    WeeklyGoalList goals;
    if (WeeklyGoalsLoad(goals) != DbResult::Ok)
        WeeklyGoalsClear(goals);
    constexpr auto kThisWeek = static_cast<uint32_t>(GoalSide::Current);
    int32_t chosen = GoalFocusCategory(GoalKind::BuildGroup);
    uint8_t least = kGoalDone;
    for (uint32_t i = 0; i < WeeklyGoalsCount(goals, kThisWeek); ++i) {
        const WeeklyGoal* goal = WeeklyGoalsEntry(goals, i, kThisWeek);
        if (goal == nullptr || goal->progress >= least)
            continue;
        const int32_t category = GoalFocusCategory(goal->kind);
        if (category == kNoPracticeFocus || sums[static_cast<size_t>(category)] > kMostFocusDrills ||
            category == focus.category)
            continue;
        least = goal->progress;
        chosen = category;
    }
    PracticeFocusSet(chosen, game->slot);
    return chosen;
}

void PracticeFocusReset()
{
    focus = {};
}

std::vector<std::byte> PracticeFocusSave()
{
    StateWriter out;
    out.Put(focus.category, focus.target, focus.first, focus.last, focus.pending);
    return out.Bytes();
}

DbResult PracticeFocusLoad(std::span<const std::byte> record)
{
    FocusState loaded;
    StateReader in(record);
    in.Get(loaded.category, loaded.target, loaded.first, loaded.last, loaded.pending);
    const bool known =
        loaded.category == kNoPracticeFocus || (loaded.category >= 0 && loaded.category < kPracticeCategoryCount);
    focus = {};
    if (record.size() != kPracticeFocusRecordSize || in.Failed() || !known)
        return DbResult::StreamFailure;
    focus = loaded;
    return DbResult::Ok;
}

DbResult EvaluatePracticeFocus()
{
    if (!focus.pending)
        return DbResult::Ok;
    focus.pending = false;
    if (focus.category == kNoPracticeFocus)
        return DbResult::Ok;
    const int32_t done = PracticeFocusSums(focus.first, focus.last)[static_cast<size_t>(focus.category)];
    SkivorId skivor = kNoSkivor;
    int32_t trust = kNeutralTrust;
    // A post that nobody holds has nobody whose trust could follow the week.
    DB_TRY(AllowNoRow(DbExec("select CCID into ?, TRUS into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, &trust,
                             FranUserTeamId(), PracticeFocusPost(focus.category))));
    if (skivor == kNoSkivor)
        return DbResult::Ok;
    const int32_t changed = done > focus.target ? trust + kFocusTrustChange : trust - kFocusTrustChange;
    return FranSetSkivorTrust(skivor, std::clamp(changed, 0, kMostTrust));
}

DbResult StartPracticeNow(const TaskRow& task, bool& entered)
{
    state = {.row = task, .inProgress = true};
    const DrillSetUp setUp = DrillSetUpOf(task.type);
    const bool contact = IsContactDrill(task.type) && setUp.kind != kLinemenDrill;
    DB_TRY(pending::PracticeFieldEnter(FranUserTeamId(), setUp.kind, setUp.variant, contact, entered));
    if (!entered)
        state = {};
    return DbResult::Ok;
}

DbResult PracticeLeaveField()
{
    return ApplyDrillResult();
}

DbResult PracticeSimulate(const TaskRow& task, TaskType next)
{
    state = {.row = task, .inProgress = true};
    const bool contact = !IsCombine(next) && !IsNoContactDrill(next);
    const DrillSetUp setUp = DrillSetUpOf(task.type);
    SimTaskNameLine(task);
    DbResult result =
        pending::PracticeDrillRun(FranUserTeamId(), setUp.kind, setUp.variant, contact, PracticeInjuryLine);
    if (result == DbResult::Ok)
        result = OverallRecompute("PLAY"_cc, DbCond{}, OverallRange::Clamped);
    result = FirstFailure(result, ApplyDrillResult());
    // The drill's players may have changed what the office asks of the user.
    Office().TodoRecountFlash();
    return result;
}

void PracticeInjuryLine(PlayerId player)
{
    std::optional<Injury> injury;
    if (InjLookup(player, injury) != DbResult::Ok || !injury)
        return;
    std::string first;
    std::string last;
    Position position{};
    if (DbExec("select PFNA into ?, PLNA into ?, PPOS into ? from PLAY where PGID = ?"_q, &first, &last, &position,
               player) != DbResult::Ok)
        return;
    SimBodyLine(FillText("SL60", {{"PLAYERNAME", first + " " + last},
                                  {"POSITION", std::string(PosAbbrev(position))},
                                  {"INJURYTYPE", InjTypeName(injury->type)},
                                  {"INJURYLENGTH", InjStatusText(*injury)}}));
}

}  // namespace franchise
