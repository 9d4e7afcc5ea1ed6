/*
 * Turns each entry of the goal catalogue into one YRGL row and one row in each of four text
 * tables. The entry's place in the catalogue, counted from 1, is the id that joins them, so
 * inserting an entry renumbers all those after it.
 */
#include "content/league/goals.h"

#include <array>

namespace content::league {
namespace {

constexpr size_t kFields = 11;
constexpr size_t kOwnerKinds = 4;
// Fills the third item column of every goal. It lies within 0..kLastItem, so the catalogue may use
// it for the first two items as well.
constexpr int kNoItem = 66;
constexpr int kLastItem = 71;
constexpr int kLastType = 10;

constexpr std::array<FourCc, kOwnerKinds> kWeights{"YGHO"_cc, "YGMI"_cc, "YGHF"_cc, "YGVH"_cc};
constexpr std::array<FourCc, kOwnerKinds> kGained{"YHOS"_cc, "YMIS"_cc, "YHFS"_cc, "YVFS"_cc};
constexpr std::array<FourCc, kOwnerKinds> kLost{"YHOF"_cc, "YMIF"_cc, "YHFF"_cc, "YVFF"_cc};
constexpr std::array<FourCc, 2> kItems{"YTI1"_cc, "YTI2"_cc};
constexpr std::array<FourCc, 2> kValues{"YTV1"_cc, "YTV2"_cc};

}  // namespace

void AddGoalTables(const Setting& figures, Tables& tables)
{
    int id = 0;
    for (const Setting& goal : figures["goals"]["catalogue"].Items()) {
        // An entry is read by place: two condition figures, the type, two pairs of item and value,
        // four weights, a pair for trust and four texts.
        const std::vector<Setting>& fields = goal.Items(kFields);
        ++id;
        const int type = fields[2].Int();
        if (type < 0 || type > kLastType)
            fields[2].Fail("must be a goal type 0.." + std::to_string(kLastType));
        // Each text table numbers its texts like the catalogue, so goal n has text n in all four.
        Row row{{"YGID"_cc, id},
                {"YGGT"_cc, type},
                {"YGGM"_cc, type},
                {"YGCT"_cc, fields[0].Int()},
                {"YGCV"_cc, fields[1].Int()},
                {"YGDE"_cc, id},
                {"YGDL"_cc, id},
                {"YRGM"_cc, id},
                {"YRGF"_cc, id},
                {"YTI3"_cc, kNoItem},
                {"YTV3"_cc, 0}};
        for (size_t i = 0; i < kItems.size(); ++i) {
            const std::vector<Setting>& item = fields[3 + i].Items(2);
            if (item[0].Int() < 0 || item[0].Int() > kLastItem)
                item[0].Fail("must be an item 0.." + std::to_string(kLastItem));
            row += {{kItems[i], item[0].Int()}, {kValues[i], item[1].Int()}};
        }
        const std::vector<Setting>& weights = fields[5].Items(kOwnerKinds);
        const std::vector<Setting>& trust = fields[6].Items(2);
        // The weights differ by kind of owner, but the two trust figures are repeated for all
        // four: 5 and -3 put 5 in every gained column and -3 in every lost one.
        for (size_t kind = 0; kind < kOwnerKinds; ++kind)
            row +=
                {{kWeights[kind], weights[kind].Int()}, {kGained[kind], trust[0].Int()}, {kLost[kind], trust[1].Int()}};
        tables["YRGL"_cc].push_back(row);
        tables["YSDS"_cc].push_back({{"YGDE"_cc, id}, {"YGDS"_cc, fields[7].Text()}});
        tables["YSDL"_cc].push_back({{"YGDE"_cc, id}, {"YGDS"_cc, fields[8].Text()}});
        tables["YGMS"_cc].push_back({{"YRGM"_cc, id}, {"YGMS"_cc, fields[9].Text()}});
        tables["YGSS"_cc].push_back({{"YRGF"_cc, id}, {"YGSS"_cc, fields[10].Text()}});
    }
}

}  // namespace content::league
