// What a retired player brings to a skivor's row: ratings from his position's template, playbooks and names.
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/looks.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/skivors/new_skivor.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// The generator gives different ratings on each draw, so the test checks bounds around the
// template's value and not exact results. Three unlike positions are tried, each with its own
// template row in OPCA.
TEST_F(FranchiseTest, AFormerPlayersRatingsStayWithinFivePercentOfHisPositionsTemplate)
{
    // The test reads the templates itself further down, so the table has to be loaded for its own
    // queries as well.
    ASSERT_EQ(DbLoadTable("OPCA"_cc), DbResult::Ok);
    FranRandomReseed(42);
    bool anyVaried = false;
    for (const Position position : {Position::QB, Position::MLB, Position::P}) {
        std::vector<SkivorField> fields;
        ASSERT_EQ(NewSkivorAttributes({.position = position}, fields), DbResult::Ok);
        // The order of the fields matters: CSPC comes first and CRPS last, both copied as they
        // are, with 19 varied ratings between them.
        ASSERT_EQ(fields.size(), 21U);
        EXPECT_EQ(fields.front().code, "CSPC"_cc);
        EXPECT_EQ(fields.back().code, "CRPS"_cc);
        for (size_t i = 0; i < fields.size(); ++i) {
            int32_t base = -1;
            // The field's code is bound as the column to read, so each value is compared with the
            // template's figure of the same name.
            ASSERT_EQ(DbExec("select ? into ? from OPCA where PPOS = ?"_q, fields[i].code, &base, position),
                      DbResult::Ok);
            if (i == 0 || i + 1 == fields.size()) {
                EXPECT_EQ(fields[i].value, base) << "the first and the last are not varied";
                continue;
            }
            // The bounds are whole-number sums, with one extra point allowed below. A base of 70
            // gives 66 - 1 = 65 as the lowest value and 73 as the highest.
            EXPECT_GE(fields[i].value, base * 95 / 100 - 1) << fields[i].value;
            EXPECT_LE(fields[i].value, base * 105 / 100) << fields[i].value;
            anyVaried = anyVaried || fields[i].value != base;
        }
    }
    // Plain copies of the template would also pass every bound, so at least one rating has to
    // differ.
    EXPECT_TRUE(anyVaried);
}

// The first function draws a pair of philosophies, offence from 0 to 4 and defence from 5 to 9,
// and the second turns a given pair into playbooks. The pair {1, 7} is fixed here so that the sets
// collect the books of one philosophy on each side.
TEST(NewSkivorPlaybooks, EachPhilosophyHasItsOwnRangeOfPlaybooks)
{
    FranRandomReseed(8);
    std::set<int32_t> offensive;
    std::set<int32_t> defensive;
    // So many draws from ranges of six and four books leave practically no chance of a value being
    // missed, and the fixed seed makes the outcome repeatable. Comparing whole sets catches a
    // range that is too narrow as well as one that is too wide.
    for (int draw = 0; draw < 400; ++draw) {
        const OffenseAndDefense philosophies = NewSkivorPlaybookPairs();
        ASSERT_GE(philosophies.offense, 0);
        ASSERT_LT(philosophies.offense, 5);
        ASSERT_GE(philosophies.defense, 5);
        ASSERT_LT(philosophies.defense, 10);
        const OffenseAndDefense playbooks = NewSkivorPlaybookRanges({1, 7});
        offensive.insert(playbooks.offense);
        defensive.insert(playbooks.defense);
    }
    EXPECT_EQ(offensive, (std::set{83, 84, 85, 86, 87, 88}));
    EXPECT_EQ(defensive, (std::set{18, 19, 20, 21}));
}

// There are two ways to a name: a player with a proper last name passes it on, and one whose last
// name is a number gets both names drawn from tables.
TEST_F(FranchiseTest, ASkivorKeepsThePlayersNamesInCapitalsUnlessHeWasKnownByANumber)
{
    PlayerId player = kNoPlayer;
    std::string first;
    std::string last;
    ASSERT_EQ(DbExec("select PGID into ?, PFNA into ?, PLNA into ? from PLAY"_q, &player, &first, &last), DbResult::Ok);
    ASSERT_FALSE(first.empty());
    const auto capitals = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    SkivorNames names;
    ASSERT_EQ(NewSkivorNames(player, names), DbResult::Ok);
    EXPECT_EQ(names.first, capitals(first).substr(0, 12));
    EXPECT_EQ(names.last, capitals(last).substr(0, 15));
    // The short name is the initial, a point and the last name, so John Smith becomes J.SMITH. Its
    // limit of 17 is just enough for a last name of the full 15 letters.
    EXPECT_EQ(names.shortName, capitals(first.substr(0, 1) + "." + last).substr(0, 17));

    ASSERT_EQ(DbExec("update PLAY set PLNA = [#27] where PGID = ?"_q, player), DbResult::Ok);
    FranRandomReseed(4);
    ASSERT_EQ(NewSkivorNames(player, names), DbResult::Ok);
    ASSERT_EQ(DbLoadTable("SPNM"_cc), DbResult::Ok);
    ASSERT_EQ(DbLoadTable("DRYR"_cc), DbResult::Ok);
    // Names from the tables are also put in capitals and cut, so the sets must be built with the
    // same limits of 12 and 15 or long names would not be found.
    std::set<std::string> given;
    std::set<std::string> family;
    std::string name;
    DbScan givenNames("select PFNA into ? from SPNM"_q, &name);
    while (givenNames.Next())
        given.insert(capitals(name).substr(0, 12));
    DbScan familyNames("select PLNA into ? from DRYR"_q, &name);
    while (familyNames.Next())
        family.insert(capitals(name).substr(0, 15));
    EXPECT_TRUE(given.contains(names.first)) << names.first;
    EXPECT_TRUE(family.contains(names.last)) << names.last;
    // The short name has to follow the newly drawn first name, not the player's old one.
    EXPECT_EQ(names.shortName.substr(0, 2), names.first.substr(0, 1) + ".");
}

TEST_F(FranchiseTest, AFormerPlayersBodyAndColoursFollowHisBuildPositionSkinAndHair)
{
    FranRandomReseed(9);
    struct Case {
        FormerPlayer player;
        int32_t fat, muscle, lowHeight, highHeight, hair, skin, hairStyle;
    };
    // The two linemen get the same heavy build at weights of 150 and 40, so weight does not decide
    // for them, while the receiver at 99 is muscular and the others, at 100 and 120, are even.
    // Hair colours are mapped, not copied: 1 becomes 0, 4 becomes 1 and 5 becomes 4. Skins 0, 1
    // and 2 become 0, 2 and 4, and skin 0 has hair style 5 where the others have 2.
    const Case cases[] = {
        {{.position = Position::LG, .weight = 150, .skin = 0, .hairColour = 1}, 80, 0, 5, 14, 0, 0, 5},
        {{.position = Position::DT, .weight = 40, .skin = 1, .hairColour = 2}, 80, 0, 5, 14, 2, 2, 2},
        {{.position = Position::WR, .weight = 99, .skin = 2, .hairColour = 4}, 0, 80, 15, 23, 1, 4, 2},
        {{.position = Position::MLB, .weight = 100, .skin = 0, .hairColour = 5}, 50, 50, 10, 13, 4, 0, 5},
        {{.position = Position::QB, .weight = 120, .skin = 1, .hairColour = 3}, 50, 50, 10, 13, 3, 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<SkivorField> fields;
        ASSERT_EQ(NewSkivorAppearance(c.player, fields), DbResult::Ok);
        // Fields are found by code, so their order does not matter here. A missing field gives -1,
        // which none of the checks below accepts as a value.
        const auto value = [&](FourCc code) {
            const auto found = std::ranges::find(fields, code, &SkivorField::code);
            return found == fields.end() ? -1 : found->value;
        };
        const auto position = static_cast<int32_t>(c.player.position);
        EXPECT_EQ(fields.size(), 13U);
        EXPECT_EQ(value("CBFL"_cc), c.fat) << position;
        EXPECT_EQ(value("CBML"_cc), c.muscle) << position;
        // Height is drawn from a range that goes with the build, so only its ends can be checked:
        // 5 to 14 for the heavy, 10 to 13 for the even and 15 to 23 for the muscular.
        EXPECT_GE(value("CHHT"_cc), c.lowHeight) << position;
        EXPECT_LE(value("CHHT"_cc), c.highHeight) << position;
        EXPECT_EQ(value("CHHC"_cc), c.hair) << position;
        EXPECT_EQ(value("CSKI"_cc), c.skin) << position;
        EXPECT_EQ(value("CHHR"_cc), c.hairStyle) << position;
        EXPECT_EQ(value("CHEC"_cc), 0);
        EXPECT_EQ(value("COSO"_cc), 510);
        EXPECT_TRUE(value("COLE"_cc) == 502 || value("COLE"_cc) == 503) << value("COLE"_cc);
        // His face is one of his skin's, when the skin has faces at all.
        if (FranRandomFaceForSkin(c.skin)) {
            // The face is drawn at random, so it is checked backwards, by asking which skin it
            // belongs to.
            EXPECT_EQ(FranFaceSkin(value("CHFC"_cc)), c.skin) << position;
        }
    }
}

}  // namespace
