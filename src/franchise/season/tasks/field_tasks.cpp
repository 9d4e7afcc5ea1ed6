// The tasks whose work happens outside the office: practice drills, the days of the combine and game days. With the
// user they do little here; simulated, a drill runs its whole practice.
#include "franchise/data/people_queries.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/phases.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/season/tasks/task_classes.h"

#include <array>

namespace franchise {
namespace {

using enum TaskType;

TaskType NextTypeAfter(const TaskRow& row)
{
    const std::optional<TaskRow> next = Season().TaskAfterId(row.id);
    return next ? next->type : TaskType::None;
}

class DrillTask final : public OfficeTask {
public:
    using OfficeTask::OfficeTask;

protected:
    DbResult OnSimulate(const TaskRow& row) override { return PracticeSimulate(row, NextTypeAfter(row)); }
};

/// The combine lasts four days; each opens with the first of its sixteen task types.
struct CombineDay {
    TaskType first;
    int32_t day;
};

constexpr std::array kCombineDays = {
    CombineDay{static_cast<TaskType>(87), 1},
    CombineDay{static_cast<TaskType>(103), 2},
    CombineDay{static_cast<TaskType>(119), 3},
    CombineDay{static_cast<TaskType>(135), 4},
};

/// Whether a combine day takes the prospects that it grades off the board.
enum class CombineBoard { Keep, Clear };

/// The user's scouts watch the day's prospects: each is graded by the best judgement of the team's skivors and, when
/// asked, taken off the board.
DbResult CombineScoutDay(int32_t day, CombineBoard board)
{
    std::vector<PlayerId> prospects;
    DB_TRY(CombineDayList(day, prospects));
    const TeamId team = FranUserTeamId();
    for (const PlayerId prospect : prospects) {
        DB_TRY(CombineScoutProspect(prospect, team));
        if (board == CombineBoard::Clear)
            DB_TRY(DbExec("delete from PTBS where PGID = ?"_q, prospect));
    }
    return DbResult::Ok;
}

class CombineTask final : public OfficeTask {
public:
    using OfficeTask::OfficeTask;

protected:
    /// Only a day's first task does the day's scouting; the others simulate nothing.
    DbResult OnSimulate(const TaskRow& row) override
    {
        for (const CombineDay& day : kCombineDays) {
            if (row.type != day.first)
                continue;
            SimTaskLineWithBody(row, FillText("SL63", {}));
            return CombineScoutDay(day.day, CombineBoard::Clear);
        }
        return DbResult::Ok;
    }
};

class GameDayTask final : public OfficeTask {
public:
    using OfficeTask::OfficeTask;

protected:
    /// The user leaves a game day before its match: the match's phases are left without a result.
    DbResult OnFinish() override { return PhaseBack(); }
};

}  // namespace

TaskPtr MakeDrillTask(const TaskDef& def)
{
    return std::make_unique<DrillTask>(def);
}

TaskPtr MakeCombineTask(const TaskDef& def)
{
    return std::make_unique<CombineTask>(def);
}

TaskPtr MakeGameDayTask(const TaskDef& def)
{
    return std::make_unique<GameDayTask>(def);
}

}  // namespace franchise
