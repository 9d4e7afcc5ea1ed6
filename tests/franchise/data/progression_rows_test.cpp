// The rules of development and the level tables, read from the progression file.
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/progression_rows.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Covers the way from a choice to its rule table, the reading of rules with their bounds, and the
// level tables with their thresholds. The first test needs no database, as the table names are
// computed. The others insert rows for a state that the data file does not use and read them back
// through PpRow, PgllTable and PglrTable. Those rows last only while a handle or an open reader
// keeps the table loaded, so the scopes and the CloseAll calls are part of what is tested.
TEST(ProgressionTables, EachChoiceHasItsTable)
{
    EXPECT_EQ(PracticeRuleTable(0), "PP00"_cc);
    // The practice tables carry even numbers, twice the choice: 6 gives PP12. Choice 7 has no
    // table.
    EXPECT_EQ(PracticeRuleTable(6), "PP12"_cc);
    EXPECT_EQ(PracticeRuleTable(7), FourCc::None);
    EXPECT_EQ(PlayerRuleTable(false, 6, 6), "PS72"_cc);
    EXPECT_EQ(PlayerRuleTable(false, 6, 0), FourCc::None);
    // The number is six times the last argument plus the middle one: 1 * 6 + 2 = 8. With true, 36
    // is added, so 5 and 5 give 36 + 30 + 5 = 71. The pair 6 and 6 stands outside this pattern and
    // gives PS72.
    EXPECT_EQ(PlayerRuleTable(false, 2, 1), "PS08"_cc);
    EXPECT_EQ(PlayerRuleTable(true, 5, 5), "PS71"_cc);
    EXPECT_EQ(SkivorRuleTable(false, 0, 0), "PC04"_cc);
    // Table numbers do not follow the order of the last argument: 0 gives PC04 and 1 gives PC01.
    EXPECT_EQ(SkivorRuleTable(false, 0, 1), "PC01"_cc);
    EXPECT_EQ(SkivorRuleTable(false, 8, 6), "PC49"_cc);
    EXPECT_EQ(SkivorRuleTable(true, 5, 5), "PC85"_cc);
}

TEST_F(FranchiseTest, RulesComeWithTheirStatesBoundsAndLevelsWithTheirThresholds)
{
    // A state that no rule of the starter tables uses.
    constexpr int32_t kUnusedState = 200;
    {
        // Both tables are held before anything is inserted, so that the reader opened below shares
        // these copies and sees the new rows.
        const OnDemandTable rules("PS06"_cc, DataFile::Progression);
        const OnDemandTable ranges("PSPC"_cc, DataFile::Progression);
        ASSERT_EQ(rules.Result(), DbResult::Ok);
        // PP01 becomes points[0] and PP32 becomes points[31]. The bounds come from PSPC, joined to
        // the rule by the same PSTT.
        ASSERT_EQ(DbInsertRow("PS06"_cc, {{"PDRP"_cc, 3}, {"PSTT"_cc, kUnusedState}, {"PP01"_cc, 5}, {"PP32"_cc, -3}}),
                  DbResult::Ok);
        ASSERT_EQ(
            DbInsertRow("PSPC"_cc,
                        {{"PSTT"_cc, kUnusedState}, {"PSMN"_cc, -5}, {"PSMX"_cc, 40}, {"PPMN"_cc, -2}, {"PSPX"_cc, 6}}),
            DbResult::Ok);
        PpRow rows;
        ASSERT_TRUE(rows.OpenPs(false, 0, 1));
        EXPECT_FALSE(rows.OpenPs(false, 0, 1));  // open already
        const std::optional<PlayerProgression> rule = rows.Read(RosterPosition::WR, kUnusedState);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->range.low, -5);
        EXPECT_EQ(rule->range.high, 40);
        EXPECT_EQ(rule->range.lowPoints, -2);
        EXPECT_EQ(rule->range.highPoints, 6);
        EXPECT_EQ(rule->points[0], 5);
        EXPECT_EQ(rule->points[31], -3);
        // Position and state both have to match: the state exists for receivers but not for
        // quarterbacks, and the next state exists for neither.
        EXPECT_FALSE(rows.Read(RosterPosition::QB, kUnusedState).has_value());
        EXPECT_FALSE(rows.Read(RosterPosition::WR, kUnusedState + 1).has_value());
        rows.CloseAll();
    }
    EXPECT_FALSE(DbTableExists("PS06"_cc));
    EXPECT_FALSE(DbTableExists("PSPC"_cc));

    // Thresholds of the four levels for strength (PP01) of a quarterback in band 2 and phase 1.
    {
        const OnDemandTable thresholds("AGLL"_cc, DataFile::Progression);
        // The starter tables fill AGLL; the quarterbacks' rows make way for these.
        ASSERT_EQ(DbExec("delete from AGLL where PDRP = 0"_q), DbResult::Ok);
        for (const auto& [level, threshold] : {std::pair{0, 80}, {1, 60}, {2, 40}, {3, 20}})
            ASSERT_EQ(DbInsertRow(
                          "AGLL"_cc,
                          {{"PDRP"_cc, 0}, {"PLEV"_cc, level}, {"PRGR"_cc, 2}, {"PCPH"_cc, 1}, {"PP01"_cc, threshold}}),
                      DbResult::Ok);
        // A row with a position and level far outside the others must not keep the table from
        // loading.
        ASSERT_EQ(DbInsertRow("AGLL"_cc, {{"PDRP"_cc, 40}, {"PLEV"_cc, 9}, {"PP01"_cc, 1}}), DbResult::Ok);
        const PgllTable levels(AgeBands::Age);
        ASSERT_EQ(levels.Result(), DbResult::Ok);
        EXPECT_EQ(levels.Level(RosterPosition::QB, 2, 1, Attribute::Strength, 80), 0);
        // A threshold is met when the points reach it, so 80 is level 0. 59 misses 80 and 60 but
        // reaches 40, which is level 2, and 19 misses even the lowest, 20.
        EXPECT_EQ(levels.Level(RosterPosition::QB, 2, 1, Attribute::Strength, 59), 2);
        EXPECT_EQ(levels.Level(RosterPosition::QB, 2, 1, Attribute::Strength, 19), PgllTable::kBelowAll);
        // A band without rows has no threshold to reach, so the answer is kBelowAll whatever the
        // points.
        EXPECT_EQ(levels.Level(RosterPosition::QB, 9, 1, Attribute::Strength, 50), PgllTable::kBelowAll);
    }
    const PglrTable limits(AgeBands::Rating);
    EXPECT_EQ(limits.Result(), DbResult::Ok);
    EXPECT_EQ(limits.At(RosterPosition::QB, 0, 0, Attribute::Importance), 0);
}

TEST_F(FranchiseTest, RulesReadAgainFollowTheirTables)
{
    constexpr int32_t kUnusedState = 200;
    {
        PpRow rows;
        ASSERT_TRUE(rows.OpenPs(false, 0, 1));
        // This miss comes first on purpose: the same reader has to find the rule once it is
        // inserted, so a miss must not be remembered.
        EXPECT_FALSE(rows.Read(RosterPosition::WR, kUnusedState).has_value());  // the file has no such rule
        ASSERT_EQ(DbInsertRow("PS06"_cc, {{"PDRP"_cc, 3}, {"PSTT"_cc, kUnusedState}, {"PP01"_cc, 5}}), DbResult::Ok);
        ASSERT_EQ(DbInsertRow("PSPC"_cc, {{"PSTT"_cc, kUnusedState}, {"PSMN"_cc, -5}, {"PSMX"_cc, 40}}), DbResult::Ok);
        std::optional<PlayerProgression> rule = rows.Read(RosterPosition::WR, kUnusedState);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->points[0], 5);
        // The table is changed behind the open reader. The next Read has to give 7 and not the 5
        // it returned before.
        ASSERT_EQ(DbExec("update PS06 set PP01 = 7 where PSTT = ?"_q, kUnusedState), DbResult::Ok);
        rule = rows.Read(RosterPosition::WR, kUnusedState);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->points[0], 7);
        rows.CloseAll();
    }
    // Loaded again, the tables hold the file's rows again.
    PpRow rows;
    ASSERT_TRUE(rows.OpenPs(false, 0, 1));
    EXPECT_FALSE(rows.Read(RosterPosition::WR, kUnusedState).has_value());
    rows.CloseAll();
}

}  // namespace
