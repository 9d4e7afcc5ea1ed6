#include "content/league/adviser_comments.h"

namespace content::league {
namespace {

constexpr int kMostComments = 256;
/// The conditions of the advisers' comments that can hold: 0..73 by the figures of the week, 77 for a promotion and
/// 80 for the defending champion's first week.
constexpr int kLastFigureCondition = 73;
constexpr int kPromotionCondition = 77;
constexpr int kChampionCondition = 80;

}  // namespace

void AddAdviserComments(const Setting& figures, Tables& tables)
{
    const Setting& each = figures["advisers"]["comments_per_condition"];
    std::vector<int> conditions;
    for (int condition = 0; condition <= kLastFigureCondition; ++condition)
        conditions.push_back(condition);
    conditions.push_back(kPromotionCondition);
    conditions.push_back(kChampionCondition);
    if (each.Int() < 1 || each.Int() * static_cast<int>(conditions.size()) > kMostComments)
        each.Fail("must give every condition a comment and fit " + std::to_string(kMostComments) + " comments");
    int id = 0;
    for (const int condition : conditions) {
        for (int wording = 0; wording < each.Int(); ++wording)
            tables["OWAC"_cc].push_back({{"ACID"_cc, id++}, {"ACTY"_cc, condition}});
    }
}

}  // namespace content::league
