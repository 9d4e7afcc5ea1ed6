// The starter league's catalogue of yearly goals: every kind of owner can set goals for any team, whatever its class,
// and every goal finds its four texts.
#include "franchise/data/rows/yearly_goal_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr int32_t kAlways = 66;
constexpr int32_t kClassItem = 71;
constexpr int32_t kClasses = 3;
constexpr int32_t kRepeatableType = 9;

std::vector<int32_t> GoalIds()
{
    const OnDemandTable loaded("YRGL"_cc);
    EXPECT_EQ(loaded.Result(), DbResult::Ok);
    std::vector<int32_t> ids;
    int32_t id = 0;
    DbScan rows("select YGID into ? from YRGL"_q, &id);
    while (rows.Next())
        ids.push_back(id);
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return ids;
}

/// Whether the goal's items hold for a team of the class by their nature alone: the class item, or none.
bool SuitsClass(const CatalogueGoal& goal, int32_t teamClass)
{
    return std::ranges::all_of(goal.items, [teamClass](const GoalItem& item) {
        return item.item == kAlways || (item.item == kClassItem && item.value == teamClass);
    });
}

TEST_F(FranchiseTest, EveryKindOfOwnerHasGoalsOfSeveralTypesForEveryClassOfTeam)
{
    const std::vector<int32_t> ids = GoalIds();
    ASSERT_FALSE(ids.empty());
    for (int32_t kind = 0; kind < YrglRow::kOwnerKinds; ++kind) {
        const YrglRow catalogue(kind);
        ASSERT_EQ(catalogue.Result(), DbResult::Ok);
        for (int32_t teamClass = 0; teamClass < kClasses; ++teamClass) {
            // Goals of one type but the repeatable one are set once, so an owner needs several types to choose from.
            std::set<int32_t> types;
            int32_t repeatable = 0;
            for (const int32_t id : ids) {
                const std::optional<CatalogueGoal> goal = catalogue.ReadGoal(id);
                ASSERT_TRUE(goal) << id;
                if (goal->weight <= 0 || !SuitsClass(*goal, teamClass))
                    continue;
                types.insert(goal->type);
                repeatable += goal->type == kRepeatableType ? 1 : 0;
            }
            EXPECT_GE(types.size() + static_cast<size_t>(std::max(repeatable - 1, 0)), 3u)
                << "owner kind " << kind << ", class " << teamClass;
        }
    }
}

TEST_F(FranchiseTest, EveryGoalOfTheCatalogueHasItsTextsAndStakes)
{
    for (const int32_t id : GoalIds()) {
        ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
        const YrglRow catalogue(0);
        const std::optional<CatalogueGoal> goal = catalogue.ReadGoal(id);
        ASSERT_TRUE(goal) << id;
        EXPECT_FALSE(catalogue.ShortText(id).empty()) << id;
        YearlyGoal stored = goal->goal;
        stored.credit = goal->ownerSetText;
        stored.loss = goal->ownerMetText;
        EXPECT_GT(stored.credit, 0) << id;
        EXPECT_GT(stored.loss, 0) << id;
        ASSERT_EQ(FranGoalAdd(stored), DbResult::Ok);
        EXPECT_FALSE(FranGoalShortText(0).empty()) << id;
        EXPECT_FALSE(FranGoalLongText(0).empty()) << id;
        EXPECT_FALSE(FranGoalMessageText(0).empty()) << id;
        EXPECT_FALSE(FranGoalSuccessText(0).empty()) << id;
    }
}

}  // namespace
