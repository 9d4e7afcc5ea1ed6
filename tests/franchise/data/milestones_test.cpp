// The starter league's statistic milestones: every span has marks, each mark names a watched field of that span's
// statistics tables, and the marks of one statistic rise.
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <cctype>
#include <map>

namespace {

using namespace franchise;
using test::FranchiseTest;

/// The statistics tables of a game, a season and a career; a rookie's season is a season.
constexpr std::array<std::array<FourCc, 6>, 4> kTablesOfSpan{{
    {"PGOF"_cc, "PGOL"_cc, "PGDE"_cc, "PGKI"_cc, "PGKP"_cc, "PGNG"_cc},
    {"PSOF"_cc, "PSOL"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc},
    {"PCOF"_cc, "PCOL"_cc, "PCDE"_cc, "PCKI"_cc, "PCKP"_cc, "PCNG"_cc},
    {"PSOF"_cc, "PSOL"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc},
}};
constexpr int32_t kMostStatistics = 33;

bool IsFieldOfSpan(uint32_t code, size_t span)
{
    for (const FourCc table : kTablesOfSpan[span]) {
        std::vector<DbFieldDesc> columns;
        EXPECT_EQ(DbGetFieldList(table, columns), DbResult::Ok) << core::ToString(table);
        if (std::ranges::any_of(
                columns, [code](const DbFieldDesc& column) { return static_cast<uint32_t>(column.code) == code; }))
            return true;
    }
    return false;
}

TEST_F(FranchiseTest, EveryMilestoneNamesAWatchedFieldOfItsSpanAndMarksRise)
{
    const OnDemandTable loaded("PLML"_cc);
    ASSERT_EQ(loaded.Result(), DbResult::Ok);
    std::map<std::pair<int32_t, int32_t>, int32_t> lastMark;
    std::array<int32_t, kTablesOfSpan.size()> marksOfSpan{};
    int32_t span = 0;
    int32_t statistic = 0;
    int32_t mark = 0;
    uint32_t code = 0;
    DbScan rows("select MLTY into ?, PLML into ?, STVL into ?, CLRF into ? from PLML order by MLTY, PLML, STVL"_q,
                &span, &statistic, &mark, &code);
    while (rows.Next()) {
        ASSERT_GE(span, 0);
        ASSERT_LT(span, static_cast<int32_t>(kTablesOfSpan.size()));
        EXPECT_GE(statistic, 0);
        EXPECT_LT(statistic, kMostStatistics);
        ++marksOfSpan[static_cast<size_t>(span)];
        const std::string name = core::ToString(FourCc{code});
        // Only fields whose name ends in a small letter are watched for milestones.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(name.back()))) << name;
        EXPECT_TRUE(IsFieldOfSpan(code, static_cast<size_t>(span))) << name << " in span " << span;
        int32_t& last = lastMark[{span, statistic}];
        EXPECT_GT(mark, last) << name;
        last = mark;
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    for (size_t each = 0; each < marksOfSpan.size(); ++each)
        EXPECT_GT(marksOfSpan[each], 0) << "span " << each;
}

}  // namespace
