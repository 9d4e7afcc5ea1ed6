/*
 * Joins goal ids to their catalogue rows and texts and keeps the result in one file-wide state. A
 * show call empties that state before it loads anything, so a failed load leaves no earlier team's
 * goals behind. The readers only hand out what the last show or clear left there.
 */
#include "franchise/season/goals/shown_goals.h"

#include "franchise/data/on_demand.h"

namespace franchise {
namespace {

struct ShownState {
    TeamId team = kNoTeam;
    std::vector<ShownGoal> goals;
};
ShownState shown;

std::string TextOf(DbQuery<2> query, int32_t textId)
{
    std::string text;
    if (DbExec(query, &text, textId) != DbResult::Ok)
        return {};
    return text;
}

}  // namespace

DbResult YearlyGoalsShowForTeam(TeamId team, std::span<const int32_t> goals)
{
    YearlyGoalsShownClear();
    const OnDemandTable catalogue("YRGL"_cc);
    DB_TRY(catalogue.Result());
    // The texts are only words on the screen: a text table that cannot be loaded leaves its texts empty.
    const OnDemandTable shortTexts("YSDS"_cc);
    const OnDemandTable longTexts("YSDL"_cc);
    for (const int32_t id : goals) {
        ShownGoal goal;
        goal.id = id;
        const DbResult read = DbExec("select YGGT into ?, YGGM into ?, YGCT into ?, YGCV into ?, YGDE into ?, "
                                     "YGDL into ?, YRGM into ?, YRGF into ? from YRGL where YGID = ?"_q,
                                     &goal.type, &goal.kind, &goal.counted, &goal.target, &goal.shortText,
                                     &goal.longText, &goal.setMessage, &goal.metMessage, id);
        // Tested before DB_TRY, which would end the whole list at one unknown id: for ids 3, 99, 5
        // with no row 99, goals 3 and 5 are listed.
        if (IsNoRow(read))
            continue;
        DB_TRY(read);
        goal.shortWords = TextOf("select YGDS into ? from YSDS where YGDE = ?"_q, goal.shortText);
        goal.longWords = TextOf("select YGDS into ? from YSDL where YGDE = ?"_q, goal.longText);
        shown.goals.push_back(std::move(goal));
    }
    // Set last, so after a failed read the team stays kNoTeam even if some goals were already
    // added.
    shown.team = team;
    return DbResult::Ok;
}

TeamId YearlyGoalsShownTeam()
{
    return shown.team;
}

std::span<const ShownGoal> YearlyGoalsShown()
{
    // The span views the stored vector, so the next show or clear invalidates it.
    return shown.goals;
}

void YearlyGoalsShownClear()
{
    shown = {};
}

}  // namespace franchise
