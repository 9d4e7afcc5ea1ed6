#include "franchise/season/tasks/practice.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/season_manager.h"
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

/// The practice that is under way: its task, and how hard the user drives it (Light while simulated).
struct PracticeState {
    std::optional<TaskRow> row;
    PracticeIntensity intensity = PracticeIntensity::Light;
    bool inProgress = false;
};

PracticeState state;

/// The drill's effect on the user's team, once it is over; the practice then ends.
DbResult ApplyDrillResult()
{
    DbResult result = DbResult::Ok;
    if (state.row) {
        const DrillOf found = FindDrill(state.row->type);
        if (found.drill)
            result = DevPracticePoints(FranUserTeamId(), static_cast<PracticeKind>(found.drill->kind), state.intensity);
    }
    state = {};
    return result;
}

}  // namespace

DbResult StartPracticeNow(const TaskRow& task, bool& entered)
{
    state = {.row = task, .intensity = PracticeIntensity::Intense, .inProgress = true};
    const DrillOf found = FindDrill(task.type);
    const int32_t kind = found.drill ? found.drill->kind : kNoDrill;
    const int32_t variant = found.drill ? found.drill->variant : kNoVariant;
    const bool contact = found.contact && kind != kLinemenDrill;
    DB_TRY(pending::PracticeFieldEnter(FranUserTeamId(), kind, variant, contact, entered));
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
    state = {.row = task, .intensity = PracticeIntensity::Light, .inProgress = true};
    const bool contact = !IsCombine(next) && !IsNoContactDrill(next);
    const DrillOf found = FindDrill(task.type);
    const int32_t kind = found.drill ? found.drill->kind : kNoDrill;
    const int32_t variant = found.drill ? found.drill->variant : kNoVariant;
    SimTaskNameLine(task);
    DbResult result = pending::PracticeDrillRun(FranUserTeamId(), kind, variant, contact);
    if (result == DbResult::Ok)
        result = OverallRecompute("PLAY"_cc, DbCond{}, OverallRange::Clamped);
    return FirstFailure(result, ApplyDrillResult());
}

}  // namespace franchise
