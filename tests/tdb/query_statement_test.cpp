// Every statement form of the source, the engine's own text, the statuses they give, and strict mode.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/strict.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace tdb;
using namespace core::literals;

// kLeague goes on the use stack, so a bare table code such as TEAM means its table. kOther is
// attached beside it with an empty TEAM of its own, for the tests that must tell two tables of one
// code apart.
constexpr FourCc kLeague = "LEAG"_cc;
constexpr FourCc kOther = "OTHR"_cc;
// Capacity of TEAM in rows. The fixture fills three of the eight slots, which leaves five for
// tests that insert. The strict mode test tries ten more rows, so its last five find no slot.
constexpr int32_t kTeamRows = 8;

// The underlying type is fixed at uint32_t, so Away binds as the unsigned number 2. In "? >= TGID"
// it therefore finds teams 1 and 2.
enum class Side : uint32_t { Home = 1, Away = 2 };

// Gives each test a newly initialised engine with the same small data, from which most expected
// numbers can be worked out: teams 1, 2 and 3 won 10, 4 and 7, and players 1 to 6, aged 21 to 26,
// belong to teams 1 and 2 in turn. Two tests also call TearDown and SetUp themselves, to get these
// rows back for each of their cases.
class QueryStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DbInit(), DbResult::Ok);
        ASSERT_EQ(DbAttach(kLeague), DbResult::Ok);
        ASSERT_EQ(DbAttach(kOther), DbResult::Ok);
        // Has to come before the tables are made with bare codes, since such a code is looked up
        // in the database on top of the use stack. Without it TEAM and PLAY would not land in
        // kLeague.
        ASSERT_EQ(DbUsePush(kLeague), DbResult::Ok);
        // Widths are in bits. TWIN has eight signed ones, so it holds -128 to 127, and the tests
        // that write 300 rely on that being too much. TNAM's 8 * 8 bits are eight characters,
        // enough for the longest name here, Harbour.
        ASSERT_EQ(DbCreateTable("TEAM"_cc,
                                {{"TGID"_cc, DbValueType::Unsigned, 10},
                                 {"TWIN"_cc, DbValueType::Signed, 8},
                                 {"TRAT"_cc, DbValueType::Float, 32},
                                 {"TNAM"_cc, DbValueType::Text, 8 * 8},
                                 {"TCOD"_cc, DbValueType::Unsigned, 32}},
                                kTeamRows),
                  DbResult::Ok);
        ASSERT_EQ(DbCreateTable("PLAY"_cc,
                                {{"PGID"_cc, DbValueType::Unsigned, 15},
                                 {"TGID"_cc, DbValueType::Unsigned, 10},
                                 {"PAGE"_cc, DbValueType::Unsigned, 7}},
                                20),
                  DbResult::Ok);
        // The code is qualified with its database because kLeague is the default by now. The table
        // stays empty and has TGID alone, so a statement that reaches it by its name finds no
        // rows, and a copy of a TEAM row into it can bring over no more than the id.
        ASSERT_EQ(DbCreateTable(DbTableId(kOther, "TEAM"_cc), {{"TGID"_cc, DbValueType::Unsigned, 10}}, 4),
                  DbResult::Ok);
        struct Team {
            uint32_t id;
            int32_t wins;
            float rating;
            std::string_view name;
        };
        // The wins do not follow the ids, so an order by TWIN (descending: 1, 3, 2) differs from
        // one by TGID. The ratings 1.5, 2.25 and 0.5 are exact in binary, which lets tests compare
        // floats for equality, even after halving or adding them.
        constexpr Team kTeams[] = {{1, 10, 1.5f, "Harbour"}, {2, 4, 2.25f, "Ridge"}, {3, 7, 0.5f, "Delta"}};
        for (const Team& team : kTeams)
            ASSERT_EQ(DbExec("insert into TEAM set TGID = ?, TWIN = ?, TRAT = ?, TNAM = ?, TCOD = 'ABCD'"_q, team.id,
                             team.wins, team.rating, team.name),
                      DbResult::Ok);
        // The formula puts odd players in team 1 and even ones in team 2: player 4 gives 3 % 2 + 1
        // = 2. Team 3 gets no players, which the DbExists and outer join tests need. Ages are 20 +
        // player, so ordering by PAGE is ordering by number until a test changes an age.
        for (uint32_t player = 1; player <= 6; ++player)
            ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = ?, PAGE = ?"_q, player, (player - 1) % 2 + 1,
                             20 + player),
                      DbResult::Ok);
    }
    void TearDown() override
    {
        // The handler goes first. Tests install lambdas that hold a reference to a vector of their
        // own body, and that vector is gone by now, so a report raised during the shutdown must
        // not reach them.
        DbSetStrictMode({});
        DbShutdown();
    }
};

TEST_F(QueryStatements, SelectReadsTheFirstMatchAndLeavesOutputsWithoutOne)
{
    // None of the starting values equals what Ridge's row holds, so each output has to be written
    // for the checks to pass.
    int32_t wins = -1;
    float rating = 0;
    std::string name;
    // Arguments are taken in the order of the question marks: the three output pointers first,
    // then the team number for the condition.
    ASSERT_EQ(
        DbExec("select TWIN into ?, TRAT into ?, TNAM into ? from TEAM where TGID = ?"_q, &wins, &rating, &name, 2u),
        DbResult::Ok);
    EXPECT_EQ(wins, 4);
    EXPECT_EQ(rating, 2.25f);
    EXPECT_EQ(name, "Ridge");

    wins = 99;
    // No team 42 exists. The 99 has to survive, so a caller may put a default into the output
    // beforehand and still has to look at the status to know whether a row was found.
    EXPECT_EQ(DbExec("select TWIN into ? from TEAM where TGID = ?"_q, &wins, 42u), DbResult::NoRow);
    EXPECT_EQ(wins, 99);

    // A text into a span is cut to fit and ends with a zero.
    std::array<char, 4> shortName{'x', 'x', 'x', 'x'};
    // Four characters leave room for three letters and the zero, so Harbour becomes Har. The array
    // starts full of x, so a missing end would not be hidden by a zero that was there already.
    ASSERT_EQ(DbExec("select TNAM into ? from TEAM where TGID = 1"_q, std::span<char>(shortName)), DbResult::Ok);
    EXPECT_STREQ(shortName.data(), "Har");
}

// The same two lambdas serve the whole test. A query text written again elsewhere would be another
// call site with nothing kept from earlier runs, and would not show whether old set-up is renewed.
TEST_F(QueryStatements, ACallSiteRunAgainTakesItsNewValuesAndTheTableAsItNowIs)
{
    // Each lambda is one call site, which keeps what it compiled between its runs.
    const auto winsOf = [](uint32_t team) { return DbValueOr(-1, "select TWIN from TEAM where TGID = ?"_q, team); };
    // The auto parameter gives the lambda one body for unsigned arguments and another for the int
    // -1, so a value reaches the query with the signedness that the caller wrote.
    const auto countFrom = [](auto least) { return DbCount("select * from TEAM where TGID >= ?"_q, least); };
    EXPECT_EQ(winsOf(1), 10);
    EXPECT_EQ(winsOf(2), 4);
    EXPECT_EQ(winsOf(9), -1);
    EXPECT_EQ(countFrom(2u), 2);
    // Against an unsigned column nothing is below 0, and a negative number is a huge one.
    EXPECT_EQ(countFrom(0u), 3);
    // As 32 unsigned bits -1 is 4294967295, while a 10-bit TGID ends at 1023, so no row can be at
    // or above it.
    EXPECT_EQ(countFrom(-1), 0);
    EXPECT_EQ(countFrom(3u), 1);

    // An index made between runs, and rows changed between them.
    ASSERT_EQ(DbExec("create ? unique index on TEAM order by TGID"_q, "TGIX"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TWIN = 5 where TGID = 2"_q), DbResult::Ok);
    // The index now offers another way to the row, and the row holds a new number. Both have to be
    // seen by a site that already ran for team 2 and got 4.
    EXPECT_EQ(winsOf(2), 5);
    EXPECT_EQ(winsOf(3), 7);

    // The table made again, its fields in other places and of other widths.
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "TEAM"_cc)), DbResult::Ok);
    // TGID moves from first place to second and grows from 10 to 12 bits, and TWIN grows from 8 to
    // 16. A position or width kept from the old table would read other bits; the -300 inserted
    // next does not even fit the old TWIN.
    ASSERT_EQ(DbCreateTable("TEAM"_cc,
                            {{"TCOD"_cc, DbValueType::Unsigned, 32},
                             {"TGID"_cc, DbValueType::Unsigned, 12},
                             {"TWIN"_cc, DbValueType::Signed, 16}},
                            kTeamRows),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 2, TWIN = -300, TCOD = 7"_q), DbResult::Ok);
    EXPECT_EQ(winsOf(2), -300);
    EXPECT_EQ(winsOf(1), -1);
    EXPECT_EQ(countFrom(0u), 1);

    // Made again with a float where the key was: the key is compared as a float.
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "TEAM"_cc)), DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Float, 32}, {"TWIN"_cc, DbValueType::Signed, 8}}, kTeamRows),
        DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 2.5, TWIN = 1"_q), DbResult::Ok);
    // The key 2 is compared as 2.0 with the stored 2.5, so equality fails, "at least 2" holds and
    // "at least 3" does not. Cutting the column to an integer first would wrongly make this run
    // find the row.
    EXPECT_EQ(winsOf(2), -1);
    EXPECT_EQ(countFrom(2u), 1);
    EXPECT_EQ(countFrom(3u), 0);
}

// Covers the same ground as the call site test, but with condition trees built by the caller and
// passed to DbSelectFirst. There is no query text here to tie the kept set-up to, so it is the
// shape of the select that has to be matched and checked against the table.
TEST_F(QueryStatements, ASelectBuiltAtRunTimeReadsWithItsNewNumbersAndTheTableAsItNowIs)
{
    // Selects of one shape keep their set-up between calls; only their numbers change.
    const auto winsOf = [](DbCond where) {
        // The list names the wanted column and then receives its value. A failure of any kind
        // comes back as -1, so a missing table looks like a missing row here; the last check of
        // the test calls DbSelectFirst itself to tell them apart.
        DbValueList row{"TWIN"_cc};
        return DbSelectFirst("TEAM"_cc, where, row) == DbResult::Ok ? row[0].Int() : -1;
    };
    const auto byTeam = [&](auto team) { return winsOf(DbCol("TGID"_cc) == team); };
    EXPECT_EQ(byTeam(1u), 10);
    EXPECT_EQ(byTeam(2u), 4);
    EXPECT_EQ(byTeam(9u), -1);
    EXPECT_EQ(byTeam(3), 7);
    // Against an unsigned column nothing is below 0, and a negative number is a huge one.
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) >= 0u), 10);
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) >= -1), -1);
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) >= 3u), 7);
    // The number on either side, and trees of and and or.
    EXPECT_EQ(winsOf(DbCond(2u) == DbCol("TGID"_cc)), 4);
    // Team 1 fails the first half and team 2, with 4 wins, the second, which leaves team 3 and its
    // 7.
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) > 1u && DbCol("TWIN"_cc) > 5), 7);
    // Team 3 alone passes the first half, but its 7 wins are not above 8, so nothing is found.
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) > 2u && DbCol("TWIN"_cc) > 8), -1);
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) == 9u || DbCol("TWIN"_cc) < 5), 4);
    // Teams 2 and 3 both match, one by each half. Team 2 has the earlier slot, so the answer is 4
    // and not 7.
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) == 3u || DbCol("TWIN"_cc) < 5), 4);

    // Rows changed between calls, and an index made between them.
    ASSERT_EQ(DbExec("update TEAM set TWIN = 5 where TGID = 2"_q), DbResult::Ok);
    EXPECT_EQ(byTeam(2u), 5);
    ASSERT_EQ(DbExec("create ? unique index on TEAM order by TGID"_q, "TGIX"_cc), DbResult::Ok);
    EXPECT_EQ(byTeam(3u), 7);
    EXPECT_EQ(byTeam(1u), 10);

    // The default database changes with the use stack: its table of the same code is another.
    ASSERT_EQ(DbUsePush(kOther), DbResult::Ok);
    DbValueList row{"TGID"_cc};
    // The league's table does hold a team 1, so NoRow shows that the select went to the empty TEAM
    // of kOther. The pop that follows is needed for the rest of the test, which uses bare codes
    // for the league's table again.
    EXPECT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 1u, row), DbResult::NoRow);
    ASSERT_EQ(DbUsePop(), DbResult::Ok);

    // The table made again, its fields in other places and of other widths, then with a float where the key was.
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "TEAM"_cc)), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("TEAM"_cc,
                            {{"TCOD"_cc, DbValueType::Unsigned, 32},
                             {"TGID"_cc, DbValueType::Unsigned, 12},
                             {"TWIN"_cc, DbValueType::Signed, 16}},
                            kTeamRows),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 2, TWIN = -300, TCOD = 7"_q), DbResult::Ok);
    // Reads the wider TWIN at its new place. Through the old eight signed bits no -300 could come
    // out.
    EXPECT_EQ(byTeam(2u), -300);
    EXPECT_EQ(byTeam(1u), -1);
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "TEAM"_cc)), DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Float, 32}, {"TWIN"_cc, DbValueType::Signed, 8}}, kTeamRows),
        DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 2.5, TWIN = 1"_q), DbResult::Ok);
    // Same rule as for a call site: 2 is compared as 2.0 and does not equal the stored 2.5, though
    // the next check finds the row with "at least 2".
    EXPECT_EQ(byTeam(2u), -1);
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) >= 2u), 1);
    EXPECT_EQ(winsOf(DbCol("TGID"_cc) >= 3u), -1);
    // A table gone is reported as it always is.
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "TEAM"_cc)), DbResult::Ok);
    EXPECT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 2u, row), DbResult::NoSuchTable);
}

// The site is run twice with nothing changed between, so that the second run may repeat the way
// the first one took. Then indexes and rows change, and a repeated way would give a wrong or
// missing row.
TEST_F(QueryStatements, ACallSiteTakesItsLastWalkOnlyWhileTheTableAndItsIndexesStandAsTheyWere)
{
    const auto winsOf = [](uint32_t team) { return DbValueOr(-1, "select TWIN from TEAM where TGID = ?"_q, team); };
    EXPECT_EQ(winsOf(2), 4);
    EXPECT_EQ(winsOf(2), 4);
    // An index of the key, then one of another key in its place.
    ASSERT_EQ(DbExec("create ? unique index on TEAM order by TGID"_q, "TGIX"_cc), DbResult::Ok);
    EXPECT_EQ(winsOf(3), 7);
    EXPECT_EQ(winsOf(3), 7);
    // Removes the index that fits the condition. The one made next is ordered by TWIN, which says
    // nothing about where a given TGID is, so the site has to find another way to the rows.
    ASSERT_EQ(DbDropIndex("TEAM"_cc, "TGIX"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("create ? index on TEAM order by TWIN"_q, "TWIX"_cc), DbResult::Ok);
    EXPECT_EQ(winsOf(1), 10);
    EXPECT_EQ(winsOf(2), 4);
    // An index that holds the rows of one key only: whether it serves depends on the value of each run.
    ASSERT_EQ(DbCreateIndex("TEAM"_cc, "ONE2"_cc, {{"TWIN"_cc}}, DbCol("TGID"_cc) == 2u), DbResult::Ok);
    // The index holds team 2 alone. A way through it that is right for 2 would miss teams 3 and 1,
    // so the choice cannot be kept from one value to the next. The second round comes back to 2
    // after values that the index cannot serve.
    for (int32_t round = 0; round < 2; ++round) {
        EXPECT_EQ(winsOf(2), 4);
        EXPECT_EQ(winsOf(3), 7);
        EXPECT_EQ(winsOf(1), 10);
    }
    ASSERT_EQ(DbDropIndex("TEAM"_cc, "ONE2"_cc), DbResult::Ok);
    // Rows that come and go between runs.
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 3"_q), DbResult::Ok);
    EXPECT_EQ(winsOf(3), -1);
    // The new team 3 gets 2 wins where the deleted one had 7, so a leftover of the old row would
    // show in the check below.
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 3, TWIN = 2"_q), DbResult::Ok);
    EXPECT_EQ(winsOf(3), 2);
}

TEST_F(QueryStatements, ValuesOfEveryWrittenForm)
{
    int32_t count = 0;
    // Hexadecimal, a bracketed text, a code as a value and a float literal.
    ASSERT_EQ(
        DbExec("select count(*) into ? from TEAM where TGID = 0x2 and TNAM = [Ridge] and TCOD = 'ABCD'"_q, &count),
        DbResult::Ok);
    // Three conditions have to hold at once and do so for Ridge: 0x2 is its id, the brackets
    // enclose its name, and 'ABCD' equals the code that the fixture stored as a number in TCOD.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where TRAT > 1.0"_q, &count), DbResult::Ok);
    EXPECT_EQ(count, 2);
    // TWIN is signed, so -3 keeps its meaning and all three teams lie above it. Against the
    // unsigned TGID a negative number would be a huge one and match nothing.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where TWIN > -3"_q, &count), DbResult::Ok);
    EXPECT_EQ(count, 3);
    // An enum argument, and a comparison written with the value first.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where ? >= TGID"_q, &count, Side::Away), DbResult::Ok);
    EXPECT_EQ(count, 2);
}

// "and" does not bind tighter than "or" in this query language, unlike in SQL or C++, so a
// condition that mixes them needs brackets to group from the left. Team 3 with its 7 wins shows
// the difference: it counts in the bracketed form and not in the bare one.
TEST_F(QueryStatements, AndAndOrGroupFromTheRight)
{
    int32_t count = 0;
    // TGID = 1 and (TWIN = 4 or TWIN = 7): none; (TGID = 1 and TWIN = 4) or TWIN = 7: one.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where TGID = 1 and TWIN = 4 or TWIN = 7"_q, &count),
              DbResult::Ok);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where (TGID = 1 and TWIN = 4) or TWIN = 7"_q, &count),
              DbResult::Ok);
    EXPECT_EQ(count, 1);
}

TEST_F(QueryStatements, CodesOperatorsAndDirectionsGivenAtRunTime)
{
    int32_t wins = 0;
    // Each question mark takes the next argument whatever part of the statement it stands for:
    // here a field, an output, a table, a field again, the operator itself and last the value.
    ASSERT_EQ(DbExec("select ? into ? from ? where ? ? ?"_q, "TWIN"_cc, &wins, "TEAM"_cc, "TGID"_cc, DbOp::Equal, 3u),
              DbResult::Ok);
    EXPECT_EQ(wins, 7);

    std::vector<uint32_t> order;
    uint32_t team = 0;
    // Descending wins are 10, 7 and 4, which belong to teams 1, 3 and 2. The scan writes into team
    // before each turn of the loop, so the variable has to outlive the scan.
    DbScan scan("select TGID into ? from TEAM order by ? ?"_q, &team, "TWIN"_cc, DbDirection::Descending);
    while (scan.Next())
        order.push_back(team);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 2}));

    // The field FourCc::None drops its comparison (true under and, false under or) and its order key.
    int32_t count = 0;
    // With its field dropped the comparison counts as true, and TGID < 3 leaves teams 1 and 2. The
    // 5 is still passed, because its question mark still takes an argument.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where ? = ? and TGID < 3"_q, &count, FourCc::None, 5),
              DbResult::Ok);
    EXPECT_EQ(count, 2);
    // Under "or" the dropped comparison has to count as false. Were it true here as well, the
    // count would be 3.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where ? = ? or TGID < 3"_q, &count, FourCc::None, 5),
              DbResult::Ok);
    EXPECT_EQ(count, 2);
    // The first key is always descending and the second ascending. Dropping the first leaves 1, 2,
    // 3 by id, dropping the second leaves 1, 3, 2 by wins, and dropping both leaves the order of
    // the slots, which the fixture filled by id.
    const auto ordered = [&](FourCc first, FourCc second) {
        std::vector<uint32_t> teams;
        DbScan keyed("select TGID into ? from TEAM order by ? desc, ?"_q, &team, first, second);
        while (keyed.Next())
            teams.push_back(team);
        EXPECT_EQ(keyed.Result(), DbResult::Ok);
        return teams;
    };
    EXPECT_EQ(ordered(FourCc::None, "TGID"_cc), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(ordered("TWIN"_cc, FourCc::None), (std::vector<uint32_t>{1, 3, 2}));
    EXPECT_EQ(ordered(FourCc::None, FourCc::None), (std::vector<uint32_t>{1, 2, 3}));  // slot order
    DbCursorHandle handle;
    // A cursor whose one order key is dropped still opens, and its first row is the one in the
    // first slot, team 1.
    EXPECT_EQ(DbExec("declare ? cursor for select * from TEAM order by ?"_q, &handle, FourCc::None), DbResult::Ok);
    ASSERT_EQ(DbExec("fetch from ? TGID into ?"_q, &handle, &team), DbResult::Ok);
    EXPECT_EQ(team, 1u);
    EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);
}

TEST_F(QueryStatements, TotalsCountsAndTheirStatuses)
{
    int32_t count = -1;
    int32_t largest = 0;
    int32_t smallest = 0;
    int32_t sum = 0;
    float ratings = 0;
    ASSERT_EQ(DbExec("select count(*) into ?, max(TWIN) into ?, min(TWIN) into ?, sum(TWIN) into ? from TEAM"_q, &count,
                     &largest, &smallest, &sum),
              DbResult::Ok);
    EXPECT_EQ((std::array{count, largest, smallest, sum}), (std::array{3, 10, 4, 21}));
    // 1.5 + 2.25 = 3.75 for teams 1 and 2, exact in binary, so equality is a fair check.
    ASSERT_EQ(DbExec("select sum(TRAT) into ? from TEAM where TGID < 3"_q, &ratings), DbResult::Ok);
    EXPECT_EQ(ratings, 3.75f);

    // A lone count is Ok at 0; other totals over no rows give zeros and NoRow.
    ASSERT_EQ(DbExec("select count(*) into ? from TEAM where TGID > 100"_q, &count), DbResult::Ok);
    EXPECT_EQ(count, 0);
    // Set to 5 first, so that the 0 afterwards proves a write. A total writes its output even when
    // it gives NoRow, where a plain select leaves the output as it was.
    largest = 5;
    EXPECT_EQ(DbExec("select max(TWIN) into ? from TEAM where TGID > 100"_q, &largest), DbResult::NoRow);
    EXPECT_EQ(largest, 0);
    // Totals go in groups: a count joins the group before it that has none, and a group of one count over one table
    // counts rows, Ok at 0; the last group's result is the statement's.
    int32_t other = -1;
    // Two counts cannot share a group, so the second starts one of its own. That last group is a
    // lone count, which is Ok at 0.
    EXPECT_EQ(DbExec("select count(*) into ?, count(TWIN) into ? from TEAM where TGID > 100"_q, &count, &other),
              DbResult::Ok);
    // The last group has the max in it and found no rows, so the statement gives NoRow although
    // the count before it would be Ok alone.
    EXPECT_EQ(DbExec("select count(*) into ?, max(TWIN) into ? from TEAM where TGID > 100"_q, &count, &largest),
              DbResult::NoRow);
    // Here the count joins the group that the max began. It is no longer alone, so it does not
    // turn the status into Ok.
    EXPECT_EQ(DbExec("select max(TWIN) into ?, count(*) into ? from TEAM where TGID > 100"_q, &largest, &count),
              DbResult::NoRow);
    DbStatus status;
    ASSERT_EQ(DbExec(status, "select min(TWIN) into ?, count(*) into ? from TEAM where TGID < 3"_q, &smallest, &count),
              DbResult::Ok);
    // The status counts the rows that went into the totals, teams 1 and 2, and not the single row
    // of results. Their smaller number of wins is 4.
    EXPECT_EQ((std::array{smallest, count, status.rows}), (std::array{4, 2, 2}));

    EXPECT_EQ(DbValueOr(-1, "select TWIN from TEAM where TGID = ?"_q, 3u), 7);
    // DbValueOr hands back its first argument when no row matches, so the status itself is not
    // seen. A fallback should be a value that the column does not hold.
    EXPECT_EQ(DbValueOr(-1, "select TWIN from TEAM where TGID = ?"_q, 9u), -1);
    EXPECT_TRUE(DbExists("select * from PLAY where TGID = ?"_q, 2u));
    // Team 3 exists in TEAM but has no players, so the query over PLAY finds nothing.
    EXPECT_FALSE(DbExists("select * from PLAY where TGID = ?"_q, 3u));
    EXPECT_EQ(DbCount("select * from PLAY where PAGE > ?"_q, 23u), 3);
}

TEST_F(QueryStatements, UpdatesWithArithmeticAndTheirStatuses)
{
    DbStatus status;
    // Teams 1 and 3 are changed: wins go from 10 to 20 and from 7 to 14, and the rating 1.5
    // becomes 0.75. Team 2 is left out and is not counted in the status.
    ASSERT_EQ(DbExec(status, "update TEAM set TWIN = TWIN * 2, TRAT = TRAT / 2.0 where TGID != ?"_q, 2u), DbResult::Ok);
    EXPECT_EQ(status.rows, 2);
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 1"_q), 20);
    EXPECT_EQ(DbValueOr(0.0f, "select TRAT from TEAM where TGID = 1"_q), 0.75f);
    ASSERT_EQ(DbExec("update TEAM set TWIN = TWIN - 1 where TGID = 3"_q), DbResult::Ok);
    // Team 3 had 7 wins, doubled to 14 above, less 1.
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 3"_q), 13);

    ASSERT_EQ(DbExec("update TEAM set TWIN = TGID where TGID = 3"_q), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 3"_q), 3) << "a field copied from another";

    // Without a match an update gives NoRow, but a delete gives Ok. Code that needs to know
    // whether a delete removed anything has to read the rows in the status.
    EXPECT_EQ(DbExec("update TEAM set TWIN = 0 where TGID = 77"_q), DbResult::NoRow);
    EXPECT_EQ(DbExec("delete from TEAM where TGID = 77"_q), DbResult::Ok);  // a delete without match is Ok
    ASSERT_EQ(DbExec(status, "delete from PLAY where TGID = ?"_q, 1u), DbResult::Ok);
    // Players 1, 3 and 5 belong to team 1.
    EXPECT_EQ(status.rows, 3);
}

TEST_F(QueryStatements, ExpressionUpdatesWriteTheirConstantsAsThemselves)
{
    // A year's roll-over moves each figure down one place and clears the last with a constant beside the columns.
    ASSERT_EQ(DbUpdateExpressions("TEAM"_cc, DbCol("TGID"_cc) == 1u, {{"TCOD"_cc, DbCol("TWIN"_cc)}, {"TWIN"_cc, 0}}),
              DbResult::Ok);
    EXPECT_EQ(DbValueOr(0u, "select TCOD from TEAM where TGID = 1"_q), 10u);
    EXPECT_EQ(DbValueOr(-1, "select TWIN from TEAM where TGID = 1"_q), 0);
    // Zero and one also serve as false and true in conditions, so they are tried here as plain
    // values to store. The fallback 99 is none of the four constants, so a row that was not found
    // cannot pass for a good one.
    for (const int32_t constant : {0, 1, 5, -3}) {
        ASSERT_EQ(DbUpdateExpressions("TEAM"_cc, DbCol("TGID"_cc) == 2u, {{"TWIN"_cc, constant}}), DbResult::Ok);
        EXPECT_EQ(DbValueOr(99, "select TWIN from TEAM where TGID = 2"_q), constant);
    }
}

TEST_F(QueryStatements, OperatorsGiveTheirWorkedResults)
{
    // Results are stored as the evaluator gives them: floats into the float column, integers into the others.
    struct Case {
        const char* what;
        DbCond expression;
        FourCc field;
        DbValue expected;
    };
    // Ratio gives 7 / 2 as the float 3.5, divide the integer 3, and percentage 7 * 100 / 2 = 350.
    // A divisor of 0 gives 0 in each of the three. Round drops the fraction of -2.7 and gives -2,
    // not the nearer -3. The last case takes 30 percent of TWIN, which must be 10 at that moment
    // to give 3.
    const Case kCases[] = {
        {"ratio", DbCond(DbOp::Ratio, DbCond(7), DbCond(2)), "TRAT"_cc, DbValue(3.5f)},
        {"divide", DbCond(7) / DbCond(2), "TCOD"_cc, DbValue(3u)},
        {"percentage", DbCond(DbOp::Percentage, DbCond(7), DbCond(2)), "TCOD"_cc, DbValue(350u)},
        {"ratio by 0", DbCond(DbOp::Ratio, DbCond(7), DbCond(0)), "TRAT"_cc, DbValue(0.0f)},
        {"divide by 0", DbCond(7) / DbCond(0), "TCOD"_cc, DbValue(0u)},
        {"percentage of 0", DbCond(DbOp::Percentage, DbCond(7), DbCond(0)), "TCOD"_cc, DbValue(0u)},
        {"round", DbCond(DbOp::Round, DbCond(-2.7f)), "TWIN"_cc, DbValue(-2)},
        {"percent of", DbCond(DbOp::PercentOf, DbCol("TWIN"_cc), DbCond(30)), "TCOD"_cc, DbValue(3u)},
    };
    for (const Case& c : kCases) {
        ASSERT_EQ(DbUpdateExpressions("TEAM"_cc, DbCol("TGID"_cc) == 1u, {{c.field, c.expression}}), DbResult::Ok)
            << c.what;
        DbValueList read{DbValueEntry(c.field)};
        ASSERT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 1u, read), DbResult::Ok);
        // Comparing the stored bits lets one line check float, signed and unsigned results alike,
        // and asks for an exact match of the floats.
        EXPECT_EQ(read[0].Bits(), c.expected.Bits()) << c.what;
        // Sets back what a case may have written. The round case leaves -2 in TWIN, while the
        // percent case after it, and the counts below the loop, need 10.
        ASSERT_EQ(DbExec("update TEAM set TWIN = 10 where TGID = 1"_q), DbResult::Ok);
    }
    // Comparisons: between holds at both bounds; a value before a column turns round; an unsigned column is never
    // below 0. The teams won 10, 4 and 7.
    const auto count = [](const DbCond& where) {
        int32_t rows = -1;
        EXPECT_EQ(DbCountRows("TEAM"_cc, where, rows), DbResult::Ok);
        return rows;
    };
    EXPECT_EQ(count(DbBetween(DbCol("TGID"_cc), 3, 9)), 1);
    // Four and seven wins are the two bounds, and both are inside. With open bounds the count
    // would be 0, and the opposite below would give 3 instead of 1.
    EXPECT_EQ(count(DbBetween(DbCol("TWIN"_cc), 4, 7)), 2);
    EXPECT_EQ(count(DbNotBetween(DbCol("TWIN"_cc), 4, 7)), 1);
    // 5 > TWIN has to be read as TWIN < 5, which is true for team 2 alone. Turning the sides
    // without turning the operator would find teams 1 and 3.
    EXPECT_EQ(count(DbCond(DbOp::Greater, DbCond(5), DbCol("TWIN"_cc))), 1);
    EXPECT_EQ(count(DbCol("TGID"_cc) >= 0u), 3);
}

TEST_F(QueryStatements, OnlyAConstantOneFoldsAwayInAndOrOr)
{
    const auto count = [](const DbCond& where) {
        int32_t rows = -1;
        // The question mark after "where" takes a whole condition tree, not a value. The count
        // starts at -1, so a statement that wrote nothing could not pass for one that found no
        // rows.
        EXPECT_EQ(AllowNoRow(DbExec("select count(*) into ? from TEAM where ?"_q, &rows, where)), DbResult::Ok);
        return rows;
    };
    const DbCond first = DbCol("TGID"_cc) == 1u;
    EXPECT_EQ(count(first || DbCond(0)), 1);
    // A constant 1 beside "or" makes the condition true for each of the three teams. Dropping just
    // the constant, as under "and", would wrongly leave team 1 alone.
    EXPECT_EQ(count(first || DbCond(1)), 3);
    EXPECT_EQ(count(first && DbCond(1)), 1);
    EXPECT_EQ(count(first && DbCond(0)), 0);
    // The 2 holds as true although it is not 1, so team 1 is still found.
    EXPECT_EQ(count(first && DbCond(2)), 1);
    EXPECT_EQ(count(DbCond(0)), 0);
    EXPECT_EQ(count(DbCond(DbOp::Not, DbCond(0))), 3);
}

// Runs the refusals one after another on the same table, so that each check also shows that the
// refusal before it left the rows and the index alone.
TEST_F(QueryStatements, UniqueIndexRefusesDuplicateKeysAndKeepsTheRow)
{
    const FourCc id = "TGIX"_cc;
    ASSERT_EQ(DbExec("create ? unique index on TEAM order by TGID"_q, id), DbResult::Ok);
    EXPECT_EQ(DbExec("insert into TEAM set TGID = 2, TWIN = 1"_q), DbResult::DuplicateKey);
    // An update is held to the same rule as an insert: team 2 exists, so team 3 cannot take its
    // id. The count below finds it still under 3.
    EXPECT_EQ(DbExec("update TEAM set TGID = 2 where TGID = 3"_q), DbResult::DuplicateKey);
    EXPECT_EQ(DbCount("select * from TEAM where TGID = 3"_q), 1);
    // Nothing of a refused update is kept, and the row keeps its entry: its key still refuses another row.
    EXPECT_EQ(DbExec("update TEAM set TWIN = 99, TGID = 1 where TGID = 3"_q), DbResult::DuplicateKey);
    EXPECT_EQ(DbValueOr(-1, "select TWIN from TEAM where TGID = 3"_q), 7);
    EXPECT_EQ(DbExec("insert into TEAM set TGID = 3"_q), DbResult::DuplicateKey);
    std::vector<uint32_t> order;
    uint32_t team = 0;
    // Reads in the order of the indexed key. Each team comes once, so neither the refused insert
    // nor the refused updates left an entry behind.
    DbScan keyed("select TGID into ? from TEAM order by TGID"_q, &team);
    while (keyed.Next())
        order.push_back(team);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3}));
}

// What the row callbacks below saw and did. They are plain functions and cannot hold references to
// a test's own variables, so the results of their statements go here and are checked after the
// outer statement has returned.
struct CallbackLog {
    std::vector<DbResult> ownTable;
    std::vector<DbResult> otherTable;
    int32_t playersSeen = 0;
};
// Shared by all tests in the process, so a test that binds one of these callbacks sets it to {}
// first. Otherwise entries of an earlier test would be counted.
CallbackLog gCallbackLog;

// Called for each changed row while the statement that changes TEAM is still running, so what it
// runs itself is nested in that statement. It takes the team's number from the row as it is after
// the change.
void OnTeamChange(const DbRowChange& change)
{
    if (change.event != DbRowEvent::Updated)
        return;
    // Reading any table and changing another is allowed; changing the table that is being updated is not.
    gCallbackLog.playersSeen += DbCount("select * from PLAY where TGID = ?"_q, change.after.Get<uint32_t>("TGID"_cc));
    gCallbackLog.otherTable.push_back(
        DbExec("update PLAY set PAGE = PAGE + 1 where TGID = ?"_q, change.after.Get<uint32_t>("TGID"_cc)));
    // Has to come back as TableBusy. If it were carried out, it would clear the wins of all teams
    // under the running update, and the check for 11 wins in the test would fail.
    gCallbackLog.ownTable.push_back(DbExec("update TEAM set TWIN = 0"_q));
}

TEST_F(QueryStatements, RowCallbacksRunStatementsInsideAnUpdate)
{
    gCallbackLog = {};
    ASSERT_EQ(DbTableBindCallback("TEAM"_cc, &OnTeamChange), DbResult::Ok);
    DbStatus status;
    ASSERT_EQ(DbExec(status, "update TEAM set TWIN = TWIN + 1 where TGID <= 2"_q), DbResult::Ok);
    EXPECT_EQ(status.rows, 2);
    // The update changes teams 1 and 2, so the callback runs twice and counts three players each
    // time.
    EXPECT_EQ(gCallbackLog.playersSeen, 6);
    EXPECT_EQ(gCallbackLog.otherTable, (std::vector<DbResult>{DbResult::Ok, DbResult::Ok}));
    EXPECT_EQ(gCallbackLog.ownTable, (std::vector<DbResult>{DbResult::TableBusy, DbResult::TableBusy}));
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 1"_q), 11);
    // Player 1 was 21 and is in team 1, so just one of the two callback runs raised his age.
    EXPECT_EQ(DbValueOr(0u, "select PAGE from PLAY where PGID = 1"_q), 22u);
}

/// One call site of each: an update and a delete of whichever table the argument names.
DbResult SetAge(FourCc table, uint32_t player, uint32_t age, DbStatus& status)
{
    // The arguments follow the text, so age comes before player, the other way round from the
    // parameters.
    return DbExec(status, "update ? set PAGE = ? where PGID = ?"_q, table, age, player);
}
DbResult DeletePlayer(FourCc table, uint32_t player, DbStatus& status)
{
    return DbExec(status, "delete from ? where PGID = ?"_q, table, player);
}
uint32_t AgeIn(FourCc table, uint32_t player)
{
    // Gives 0 when no such player is found. The ages that the tests store are above 0, so the two
    // cannot be confused.
    return DbValueOr(0u, "select PAGE from ? where PGID = ?"_q, table, player);
}

/// The update's own site runs again inside its run, on another table.
void OnYouthChange(const DbRowChange& change)
{
    // A status of its own keeps the nested run from writing into the one that the outer SetAge was
    // given.
    DbStatus status;
    // Puts the youth's new age plus ten on the player of the same number in PLAY. The test binds
    // no callback to PLAY, so the nesting ends there.
    gCallbackLog.otherTable.push_back(
        SetAge("PLAY"_cc, change.after.Get<uint32_t>("PGID"_cc), change.after.Get<uint32_t>("PAGE"_cc) + 10, status));
}

TEST_F(QueryStatements, AnUpdateOrDeleteSiteRunAgainWritesTheTableItsArgumentNamesAsItNowIs)
{
    // Another table of players, its fields in other places and of other widths.
    ASSERT_EQ(DbCreateTable("YOUT"_cc,
                            {{"PAGE"_cc, DbValueType::Signed, 12},
                             {"TCOD"_cc, DbValueType::Unsigned, 32},
                             {"PGID"_cc, DbValueType::Unsigned, 20}},
                            8),
              DbResult::Ok);
    // The youths are 11, 12 and 13. PAGE is signed and the first field of YOUT, but unsigned and
    // the last of PLAY, so anything kept about its place from a run on one table would be wrong
    // for the other.
    for (uint32_t player = 1; player <= 3; ++player)
        ASSERT_EQ(DbExec("insert into YOUT set PGID = ?, PAGE = ?"_q, player, 10 + player), DbResult::Ok);
    DbStatus status;
    // The tables are named in turn, so each run of the one site follows a run on the other table.
    // The last one misses, and the status must then say 0 rows instead of keeping the 1 from
    // before.
    ASSERT_EQ(SetAge("PLAY"_cc, 2, 30, status), DbResult::Ok);
    EXPECT_EQ(status.rows, 1);
    ASSERT_EQ(SetAge("YOUT"_cc, 2, 15, status), DbResult::Ok);
    ASSERT_EQ(SetAge("PLAY"_cc, 3, 31, status), DbResult::Ok);
    EXPECT_EQ(SetAge("YOUT"_cc, 9, 15, status), DbResult::NoRow);
    EXPECT_EQ(status.rows, 0);
    // Youth 3 keeps his 13. He shares his number with the player who was set to 31, so a write
    // that went to the wrong table would show here.
    EXPECT_EQ((std::array{AgeIn("PLAY"_cc, 2), AgeIn("PLAY"_cc, 3), AgeIn("YOUT"_cc, 2), AgeIn("YOUT"_cc, 3)}),
              (std::array{30u, 31u, 15u, 13u}));

    // Run inside its own run, from a row callback of the table it is updating.
    gCallbackLog = {};
    ASSERT_EQ(DbTableBindCallback("YOUT"_cc, &OnYouthChange), DbResult::Ok);
    // The outer run writes 12 to YOUT, and the callback runs the same site for PLAY with 12 + 10 =
    // 22. The outer run has to finish on its own table afterwards, so both numbers are checked.
    ASSERT_EQ(SetAge("YOUT"_cc, 1, 12, status), DbResult::Ok);
    ASSERT_EQ(DbTableUnbindAll("YOUT"_cc), DbResult::Ok);
    EXPECT_EQ(gCallbackLog.otherTable, std::vector<DbResult>{DbResult::Ok});
    EXPECT_EQ(AgeIn("YOUT"_cc, 1), 12u);
    EXPECT_EQ(AgeIn("PLAY"_cc, 1), 22u);

    // Deletes of the one site from both tables.
    ASSERT_EQ(DeletePlayer("YOUT"_cc, 3, status), DbResult::Ok);
    EXPECT_EQ(status.rows, 1);
    ASSERT_EQ(DeletePlayer("PLAY"_cc, 3, status), DbResult::Ok);
    EXPECT_EQ(status.rows, 1);
    // Player 3 is gone already. The delete is still Ok, and the 0 rows in the status are the sign
    // that nothing was removed.
    ASSERT_EQ(DeletePlayer("PLAY"_cc, 3, status), DbResult::Ok);
    EXPECT_EQ(status.rows, 0);
    EXPECT_EQ(DbCount("select * from YOUT"_q), 2);
    EXPECT_EQ(DbCount("select * from PLAY"_q), 5);

    // The table made again under its code with another layout, and a table that is gone.
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "PLAY"_cc)), DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("PLAY"_cc, {{"PAGE"_cc, DbValueType::Unsigned, 16}, {"PGID"_cc, DbValueType::Unsigned, 8}}, 4),
        DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLAY set PGID = 2, PAGE = 40"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLAY set PGID = 3, PAGE = 41"_q), DbResult::Ok);
    // 1000 fits the new 16-bit PAGE but not the 7 bits it had before, which end at 127. A width
    // kept from the dropped table would cut it.
    ASSERT_EQ(SetAge("PLAY"_cc, 2, 1000, status), DbResult::Ok);
    ASSERT_EQ(DeletePlayer("PLAY"_cc, 3, status), DbResult::Ok);
    EXPECT_EQ(AgeIn("PLAY"_cc, 2), 1000u);
    EXPECT_EQ(DbCount("select * from PLAY"_q), 1);
    ASSERT_EQ(DbDropTable(DbTableId(kLeague, "YOUT"_cc)), DbResult::Ok);
    // The site has worked on YOUT several times by now. It must notice that the table is gone and
    // not write to where it was.
    EXPECT_EQ(SetAge("YOUT"_cc, 2, 15, status), DbResult::NoSuchTable);
    EXPECT_EQ(DeletePlayer("YOUT"_cc, 2, status), DbResult::NoSuchTable);
}

TEST_F(QueryStatements, EditorsHandingRowsBackUnchangedWriteNothingButCutNumbersAreReported)
{
    std::vector<DbFaultReport> reports;
    // The handler stays in place for the whole test and is removed by TearDown. Each later check
    // of the reports looks at everything collected so far.
    DbSetStrictMode([&](const DbFaultReport& report) { reports.push_back(report); });
    gCallbackLog = {};
    ASSERT_EQ(DbTableBindCallback("TEAM"_cc, &OnTeamChange), DbResult::Ok);
    DbStatus status;
    // The same numbers as values of other kinds change no row.
    ASSERT_EQ(DbUpdateByCallback(
                  "TEAM"_cc, {}, {"TWIN"_cc, "TRAT"_cc},
                  [](DbValueList& row) {
                      // The numbers go back as another kind than they were read in, int as
                      // uint32_t and float as double. A change has to be judged by what would be
                      // stored, not by the kind of the value.
                      row.Set("TWIN"_cc, static_cast<uint32_t>(row.Int("TWIN"_cc)));
                      row.Set("TRAT"_cc, static_cast<double>(row.Float("TRAT"_cc)));
                      return true;
                  },
                  &status),
              DbResult::Ok);
    // The status counts the three rows that the editor handed back with true, though none was
    // written. The empty log shows that no row callback ran for them.
    EXPECT_EQ(status.rows, 3);
    EXPECT_TRUE(gCallbackLog.otherTable.empty());
    EXPECT_TRUE(reports.empty());

    // 300 in 8 signed bits is stored as 44, so a row that holds 44 is not changed by it, and the cut is reported.
    ASSERT_EQ(DbExec("update TEAM set TWIN = 44 where TGID = 1"_q), DbResult::Ok);
    // The update to 44 was a real change and left entries in the log. They are cleared so that the
    // check at the end sees the editor's call alone.
    gCallbackLog = {};
    ASSERT_EQ(DbUpdateByCallback("TEAM"_cc, DbCol("TGID"_cc) == 1, {"TWIN"_cc},
                                 [](DbValueList& row) {
                                     row.Set("TWIN"_cc, 300);
                                     return true;
                                 }),
              DbResult::Ok);
    // 300 is 256 + 44, and eight bits keep the 44 that the row already holds. The report therefore
    // has to come from comparing the value with the width, since no row is written.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].fault, DbFault::ValueCut);
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 1"_q), 44);
    EXPECT_TRUE(gCallbackLog.otherTable.empty());
}

TEST_F(QueryStatements, StampsChangeWithEveryChangedRowAndNeverRepeat)
{
    std::vector<DbTableStamp> seen;
    // Fetches the present stamp of the league's TEAM and checks the status itself, so the steps
    // below can be read as a list of stamps.
    const auto stamp = [] {
        DbTableStamp now;
        EXPECT_EQ(DbTableStampOf("TEAM"_cc, now), DbResult::Ok);
        return now;
    };
    seen.push_back(stamp());
    EXPECT_EQ(DbCount("select * from TEAM where TWIN > 0"_q), 3);
    ASSERT_EQ(DbExec("update TEAM set TWIN = 10 where TGID = 1"_q), DbResult::Ok);  // as it was
    // Neither a read nor an update that stores the 10 already there may move the stamp. Whoever
    // keeps a result by its stamp would otherwise work it out again for nothing.
    EXPECT_EQ(stamp(), seen.back());

    ASSERT_EQ(DbExec("update TEAM set TWIN = 11 where TGID = 1"_q), DbResult::Ok);
    seen.push_back(stamp());
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 9"_q), DbResult::Ok);
    seen.push_back(stamp());
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 9"_q), DbResult::Ok);
    seen.push_back(stamp());
    ASSERT_EQ(DbDropTable("TEAM"_cc), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Unsigned, 10}}, kTeamRows), DbResult::Ok);
    seen.push_back(stamp());
    // Compares each stamp with all later ones, not just with its neighbour. Deleting team 9 brings
    // back the rows from before its insert, and the table made again starts empty, yet neither may
    // show an earlier stamp.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_NE(seen[i], seen[j]) << i << " " << j;
    DbTableStamp missing;
    EXPECT_EQ(DbTableStampOf("TEMA"_cc, missing), DbResult::NoSuchTable);
}

TEST_F(QueryStatements, AnUpdateSinceAStampVisitsOnlyTheRowsThatCameOrChanged)
{
    // The editor notes the team and returns false, so the visits themselves change nothing. Both
    // Ok and NoRow are accepted, because the list of visited teams is what is tested.
    const auto visited = [](const DbCond& where, const DbTableStamp& since) {
        std::vector<int32_t> teams;
        const DbResult result = DbUpdateChangedByCallback("TEAM"_cc, where, since, {"TGID"_cc}, [&](DbValueList& row) {
            teams.push_back(row.Int("TGID"_cc));
            return false;
        });
        EXPECT_TRUE(result == DbResult::Ok || result == DbResult::NoRow);
        return teams;
    };
    DbTableStamp before;
    ASSERT_EQ(DbTableStampOf("TEAM"_cc, before), DbResult::Ok);
    // An empty condition takes in all rows, so it is the stamp alone that leaves them out here.
    EXPECT_TRUE(visited({}, before).empty());

    ASSERT_EQ(DbExec("update TEAM set TWIN = 5 where TGID = 2"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TWIN = 10 where TGID = 1"_q), DbResult::Ok);  // as it was: no change
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 4"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 3"_q), DbResult::Ok);
    // Team 2 changed and team 4 came. Team 1 was written with its old value and does not count,
    // and the deleted team 3 has no row left to visit.
    EXPECT_EQ(visited({}, before), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(visited(DbCol("TGID"_cc) > 2, before), (std::vector<int32_t>{4}));

    // A row that took a freed slot is new, and the editor's own writes count from the next stamp on.
    DbTableStamp later;
    ASSERT_EQ(DbTableStampOf("TEAM"_cc, later), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 5"_q), DbResult::Ok);
    EXPECT_EQ(visited({}, later), (std::vector<int32_t>{5}));

    // A stamp of another table, or of the table before it was made again, covers every row.
    DbTableStamp players;
    ASSERT_EQ(DbTableStampOf("PLAY"_cc, players), DbResult::Ok);
    // Team 5 comes before team 4 because it took the slot of the deleted team 3, while team 4 was
    // inserted when that slot was still in use. Visits go in slot order.
    EXPECT_EQ(visited({}, players), (std::vector<int32_t>{1, 2, 5, 4}));
    ASSERT_EQ(DbDropTable("TEAM"_cc), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Unsigned, 10}}, kTeamRows), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 6"_q), DbResult::Ok);
    // The stamp was taken from the table before the drop. It says nothing about the new one, so
    // the new row has to be visited.
    EXPECT_EQ(visited({}, later), (std::vector<int32_t>{6}));
}

TEST_F(QueryStatements, ARowStampHoldsUntilItsOwnRowChangesGoesOrItsTableIsMadeAgain)
{
    // Reads the team's row and takes its stamp along. The stamp belongs to this one row, so two
    // teams read one after the other give stamps that hold or fail separately.
    const auto read = [](uint32_t team) {
        DbRowStamp stamp;
        DbValueList wins{"TWIN"_cc};
        EXPECT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == team, wins, &stamp), DbResult::Ok);
        return stamp;
    };
    DbRowStamp first = read(1);
    DbRowStamp second = read(2);
    EXPECT_TRUE(DbRowUnchanged("TEAM"_cc, first));
    EXPECT_FALSE(DbRowUnchanged("PLAY"_cc, first));  // another table
    EXPECT_FALSE(DbRowUnchanged(DbTableId(kOther, "TEAM"_cc), first));

    // Other rows coming, changing and going leave it, and the stamp moves on with the table.
    ASSERT_EQ(DbExec("update TEAM set TWIN = 5 where TGID = 2"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 9"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 3"_q), DbResult::Ok);
    EXPECT_TRUE(DbRowUnchanged("TEAM"_cc, first));
    DbTableStamp now;
    ASSERT_EQ(DbTableStampOf("TEAM"_cc, now), DbResult::Ok);
    // The successful check just above brought the table part of the stamp up to date, so a stamp
    // can change by being asked about. It now equals one taken fresh.
    EXPECT_EQ(first.table, now);
    // Team 2's own wins changed since its stamp was taken, so it fails where the stamp of team 1
    // holds.
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, second));

    // An update that leaves the row as it was is no change; any other, a delete or a new row in its slot is.
    ASSERT_EQ(DbExec("update TEAM set TWIN = 10 where TGID = 1"_q), DbResult::Ok);
    EXPECT_TRUE(DbRowUnchanged("TEAM"_cc, first));
    ASSERT_EQ(DbExec("update TEAM set TWIN = 12 where TGID = 1"_q), DbResult::Ok);
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, first));
    first = read(1);
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 1"_q), DbResult::Ok);
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, first));
    // Same id and same wins as the row that was deleted. The stamp must fail all the same, so it
    // cannot rest on comparing values.
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 1, TWIN = 12"_q), DbResult::Ok);
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, first));

    first = read(1);
    ASSERT_EQ(DbDropTable("TEAM"_cc), DbResult::Ok);
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, first));
    ASSERT_EQ(DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Unsigned, 10}, {"TWIN"_cc, DbValueType::Signed, 8}},
                            kTeamRows),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 1, TWIN = 12"_q), DbResult::Ok);
    // The row looks like the stamped one in a table of the same code, but the table is a new one,
    // and stamps from before the drop do not carry over.
    EXPECT_FALSE(DbRowUnchanged("TEAM"_cc, first));
}

TEST_F(QueryStatements, AStampedRowIsReadAgainOnlyWhileItsTableIsUnchanged)
{
    DbRowStamp stamp;
    DbValueList first{"TWIN"_cc};
    ASSERT_EQ(DbExec("update TEAM set TWIN = 7 where TGID = 2"_q), DbResult::Ok);
    ASSERT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 2u, first, &stamp), DbResult::Ok);
    // Asks for TGID too, which the first select did not read. The stamp stands for the row and not
    // for the columns that were read with it.
    DbValueList again{"TGID"_cc, "TWIN"_cc};
    ASSERT_TRUE(DbReadStampedRow("TEAM"_cc, stamp, again));
    EXPECT_EQ(again.Int("TGID"_cc), 2);
    EXPECT_EQ(again.Int("TWIN"_cc), 7);

    DbValueList missing{"ZZZZ"_cc};
    // An unknown field gives the same false as a stamp that no longer serves. The caller then
    // falls back to an ordinary select, whose status can tell the reason.
    EXPECT_FALSE(DbReadStampedRow("TEAM"_cc, stamp, missing));
    DbValueList wins{"TWIN"_cc};
    EXPECT_FALSE(DbReadStampedRow("PLAY"_cc, stamp, wins));
    // A new row elsewhere may be the one that the same condition now finds first: the stamp no longer serves.
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 9"_q), DbResult::Ok);
    // Stricter than DbRowUnchanged: the stamped row itself is as it was, but any change in its
    // table is enough to refuse the read.
    EXPECT_FALSE(DbReadStampedRow("TEAM"_cc, stamp, wins));
}

TEST_F(QueryStatements, AStampedRowIsWrittenOnlyWhileItsTableIsUnchanged)
{
    DbRowStamp stamp;
    DbValueList row{"TGID"_cc, "TWIN"_cc};
    ASSERT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 2u, row, &stamp), DbResult::Ok);
    DbStatus status;
    // Starts as a failure, so the Ok below must have been written by the call.
    DbResult result = DbResult::BadArgument;
    // Gives two answers: the return value says whether the stamp still served, and result says how
    // the update went. When it returns false, nothing was written and the caller has to find the
    // row by its condition.
    ASSERT_TRUE(DbUpdateStampedRow("TEAM"_cc, stamp, {{"TWIN"_cc, 8}, {"TRAT"_cc, 0.75f}}, result, &status));
    EXPECT_EQ(result, DbResult::Ok);
    EXPECT_EQ(status.rows, 1);
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 2"_q), 8);
    EXPECT_EQ(DbValueOr(0.0f, "select TRAT from TEAM where TGID = 2"_q), 0.75f);

    // A field that the table lacks is refused as an update would refuse it, and nothing is written.
    ASSERT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 2u, row, &stamp), DbResult::Ok);
    // Returns true although the update is refused, because the stamp was good. TWIN stands before
    // the unknown field and still keeps its 8, so the fields are checked before any is written.
    ASSERT_TRUE(DbUpdateStampedRow("TEAM"_cc, stamp, {{"TWIN"_cc, 9}, {"ZZZZ"_cc, 1}}, result));
    EXPECT_EQ(result, DbResult::NoSuchField);
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 2"_q), 8);

    // The write itself changed the table, and so does a row elsewhere: the stamp serves no more.
    ASSERT_TRUE(DbUpdateStampedRow("TEAM"_cc, stamp, {{"TWIN"_cc, 1}}, result));
    EXPECT_FALSE(DbUpdateStampedRow("TEAM"_cc, stamp, {{"TWIN"_cc, 3}}, result));
    ASSERT_EQ(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == 2u, row, &stamp), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 9"_q), DbResult::Ok);
    EXPECT_FALSE(DbUpdateStampedRow("TEAM"_cc, stamp, {{"TWIN"_cc, 2}}, result));
    EXPECT_FALSE(DbUpdateStampedRow("PLAY"_cc, stamp, {{"PAGE"_cc, 2}}, result));
    // The 1 is from the last call that returned true. Neither the 3 nor the 2 of the refused calls
    // arrived.
    EXPECT_EQ(DbValueOr(0, "select TWIN from TEAM where TGID = 2"_q), 1);
}

TEST_F(QueryStatements, AStatementRunAgainFindsTheTableThatItsNameNamesNow)
{
    // One call site for the first part of the test, run against the league's table, the other
    // database's, and the league's again after it was dropped and made anew.
    const auto teams = [] { return DbCount("select * from TEAM"_q); };
    EXPECT_EQ(teams(), 3);
    // The default database changes with the use stack, and back.
    ASSERT_EQ(DbUsePush(kOther), DbResult::Ok);
    EXPECT_EQ(teams(), 0);
    ASSERT_EQ(DbUsePop(), DbResult::Ok);
    EXPECT_EQ(teams(), 3);
    // A table made again under its code is the new one.
    ASSERT_EQ(DbDropTable("TEAM"_cc), DbResult::Ok);
    EXPECT_EQ(DbExec("select * from TEAM"_q), DbResult::NoSuchTable);
    ASSERT_EQ(DbCreateTable("TEAM"_cc, {{"TGID"_cc, DbValueType::Unsigned, 10}}, kTeamRows), DbResult::Ok);
    EXPECT_EQ(teams(), 0);
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 4"_q), DbResult::Ok);
    EXPECT_EQ(teams(), 1);
    // A database under a new code is found by that code alone, and a closed one not at all.
    const FourCc renamed = "RNMD"_cc;
    ASSERT_EQ(DbExec("insert into OTHR.TEAM set TGID = 2"_q), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTHR.TEAM"_q), 1);
    // The statement naming OTHR has already run and found its database. After the rename it must
    // look the code up again and fail, while the row inserted before is reached under the new
    // code.
    ASSERT_EQ(DbRename(kOther, renamed), DbResult::Ok);
    EXPECT_EQ(DbExec("select * from OTHR.TEAM"_q), DbResult::DatabaseNotOpen);
    EXPECT_EQ(DbCount("select * from RNMD.TEAM"_q), 1);
    ASSERT_EQ(DbClose(renamed), DbResult::Ok);
    EXPECT_EQ(DbExec("select * from RNMD.TEAM"_q), DbResult::DatabaseNotOpen);
}

TEST_F(QueryStatements, IndexWithAConditionHoldsOnlyItsRows)
{
    const FourCc id = "YGIX"_cc;
    ASSERT_EQ(DbExec("create ? index on PLAY where PAGE < 24 order by PAGE desc"_q, id), DbResult::Ok);
    std::vector<uint32_t> ages;
    uint32_t age = 0;
    // The scan asks for the same condition and order as the index has, so the index can serve it
    // directly. Players 3, 2 and 1 are below 24.
    DbScan young("select PAGE into ? from PLAY where PAGE < 24 order by PAGE desc"_q, &age);
    while (young.Next())
        ages.push_back(age);
    EXPECT_EQ(ages, (std::vector<uint32_t>{23, 22, 21}));
    // A row that comes after the index was made and meets its condition has to enter it too. Ages
    // 20 to 23 then make four.
    ASSERT_EQ(DbExec("insert into PLAY set PGID = 7, TGID = 1, PAGE = 20"_q), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLAY where PAGE < 24"_q), 4);
}

TEST_F(QueryStatements, CopiesAndTablesMadeFromSelects)
{
    // Makes OLDS with the two listed fields and fills it in the order of the select. The scan
    // below names no order, so 26, 25, 24 is the order in which the rows were put in.
    ASSERT_EQ(DbExec("select into OLDS (PGID, PAGE) from PLAY where PAGE > 23 order by PAGE desc"_q), DbResult::Ok);
    std::vector<uint32_t> ages;
    uint32_t age = 0;
    DbScan olds("select PAGE into ? from OLDS"_q, &age);
    while (olds.Next())
        ages.push_back(age);
    EXPECT_EQ(ages, (std::vector<uint32_t>{26, 25, 24}));
    olds.Close();

    ASSERT_EQ(
        DbCreateTable("PLCP"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"PAGE"_cc, DbValueType::Unsigned, 7}}, 10),
        DbResult::Ok);
    DbStatus status;
    ASSERT_EQ(DbExec(status, "insert into PLCP (PGID, PAGE) select * from PLAY where TGID = 1"_q), DbResult::Ok);
    EXPECT_EQ(status.rows, 3);
    // The star copies the fields that both tables have. PLAY's TGID has no place in PLCP and is
    // left out. The six rows join the three from before, which makes nine.
    ASSERT_EQ(DbExec(status, "insert into PLCP * select * from PLAY"_q), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLCP"_q), 9);

    // use and DB.TABLE reach another database.
    ASSERT_EQ(DbExec("insert into OTHR.TEAM * select * from TEAM where TGID = 1"_q), DbResult::Ok);
    // A "use" inside the statement chooses the database for its bare names. The league's TEAM has
    // three rows, so the count of 1 is the copied row in OTHR.
    EXPECT_EQ(DbCount("use OTHR select * from TEAM"_q), 1);
    uint32_t team = 0;
    EXPECT_EQ(DbExec("select TGID into ? from ?.TEAM"_q, &team, kOther), DbResult::Ok);
    EXPECT_EQ(team, 1u);
}

TEST_F(QueryStatements, ACopyKeepsEveryValueWhetherItsTargetColumnIsOfTheSameKindAndWidthOrNot)
{
    ASSERT_EQ(DbCreateTable("SRCE"_cc,
                            {{"SIGN"_cc, DbValueType::Signed, 8},
                             {"UNSG"_cc, DbValueType::Unsigned, 10},
                             {"FLOT"_cc, DbValueType::Float, 32},
                             {"WIDE"_cc, DbValueType::Signed, 8},
                             {"TURN"_cc, DbValueType::Float, 32}},
                            2),
              DbResult::Ok);
    // The first three go across as they are; a wider column and one of another kind take the value.
    ASSERT_EQ(DbCreateTable("TRGT"_cc,
                            {{"SIGN"_cc, DbValueType::Signed, 8},
                             {"UNSG"_cc, DbValueType::Unsigned, 10},
                             {"FLOT"_cc, DbValueType::Float, 32},
                             {"WIDE"_cc, DbValueType::Signed, 16},
                             {"TURN"_cc, DbValueType::Signed, 16}},
                            2),
              DbResult::Ok);
    // The values are picked to show a wrong copy: -100 taken over as eight plain bits into the
    // 16-bit column would read 156, so the sign has to be carried on, and -7.75 has to be turned
    // into an integer.
    ASSERT_EQ(DbExec("insert into SRCE set SIGN = -3, UNSG = 700, FLOT = 2.5, WIDE = -100, TURN = -7.75"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRGT * select * from SRCE"_q), DbResult::Ok);
    int32_t sign = 0;
    uint32_t unsignedValue = 0;
    float number = 0;
    int32_t wide = 0;
    int32_t turned = 0;
    ASSERT_EQ(DbExec("select SIGN into ?, UNSG into ?, FLOT into ?, WIDE into ?, TURN into ? from TRGT"_q, &sign,
                     &unsignedValue, &number, &wide, &turned),
              DbResult::Ok);
    EXPECT_EQ(sign, -3);
    EXPECT_EQ(unsignedValue, 700u);
    EXPECT_EQ(number, 2.5f);
    EXPECT_EQ(wide, -100);
    // A float copied into an integer column loses its fraction toward zero, so -7.75 gives -7.
    EXPECT_EQ(turned, -7);
}

TEST_F(QueryStatements, CopiesIntoTablesOfTheSameOrAWiderLayoutKeepEveryValueAndFieldOfTheirOwn)
{
    ASSERT_EQ(DbCreateTable("SRCE"_cc,
                            {{"SIGN"_cc, DbValueType::Signed, 7},
                             {"NAME"_cc, DbValueType::Text, 8 * 6},
                             {"UNSG"_cc, DbValueType::Unsigned, 13},
                             {"ZNAR"_cc, DbValueType::Signed, 12},
                             {"FLOT"_cc, DbValueType::Float, 32},
                             {"LAST"_cc, DbValueType::Unsigned, 3}},
                            4),
              DbResult::Ok);
    // A column of its own moves most of the copied ones on by four bytes; a narrower column and a text go by value
    // beside fields whose bits go across as they are.
    const std::vector<DbFieldDesc> wider{{"OWNF"_cc, DbValueType::Unsigned, 32}, {"SIGN"_cc, DbValueType::Signed, 7},
                                         {"NAME"_cc, DbValueType::Text, 8 * 6},  {"UNSG"_cc, DbValueType::Unsigned, 13},
                                         {"ZNAR"_cc, DbValueType::Signed, 6},    {"FLOT"_cc, DbValueType::Float, 32},
                                         {"LAST"_cc, DbValueType::Unsigned, 3}};
    ASSERT_EQ(DbCreateTable("TRGT"_cc, wider, 4), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("ALLR"_cc, wider, 4), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SRCE set SIGN = -60, NAME = [Ostby], UNSG = 8000, ZNAR = -9, FLOT = -0.5, "
                     "LAST = 5"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SRCE set SIGN = 1, NAME = [Al], UNSG = 3, ZNAR = 30, FLOT = 7.25, LAST = 2"_q),
              DbResult::Ok);
    // With a condition, without one, and into a table that the select makes.
    ASSERT_EQ(DbExec("insert into TRGT * select * from SRCE where UNSG > 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into ALLR * select * from SRCE"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("select into MADE (SIGN, NAME, UNSG, ZNAR, FLOT, LAST) from SRCE where UNSG > 0"_q), DbResult::Ok);

    struct Row {
        uint32_t own = 0;
        int32_t sign = 0;
        std::string name;
        uint32_t unsignedValue = 0;
        int32_t narrow = 0;
        float number = 0;
        uint32_t last = 0;
        // Lets whole vectors of rows be compared in one check, with each field taking part.
        bool operator==(const Row&) const = default;
    };
    // Reads a table back as rows, largest UNSG first. MADE has no OWNF column, so SIGN is read in
    // its place to fill the first output, and the loop sets that member to 0 again.
    const auto rowsOf = [](FourCc table, bool ownField) {
        std::vector<Row> rows;
        Row row;
        DbScan copied("select ? into ?, SIGN into ?, NAME into ?, UNSG into ?, ZNAR into ?, FLOT into ?, LAST into ? "
                      "from ? order by UNSG desc"_q,
                      ownField ? "OWNF"_cc : "SIGN"_cc, &row.own, &row.sign, &row.name, &row.unsignedValue, &row.narrow,
                      &row.number, &row.last, table);
        while (copied.Next()) {
            row.own = ownField ? row.own : 0;
            rows.push_back(row);
        }
        EXPECT_EQ(copied.Result(), DbResult::Ok);
        return rows;
    };
    // -9 fits six bits; 30 does not, and the narrower column keeps what a write of it keeps.
    ASSERT_EQ(DbExec("insert into ALLR set ZNAR = 30, UNSG = 0"_q), DbResult::Ok);
    int32_t narrowed = 0;
    // Gets the expected number by an ordinary write of 30 to the same narrow column, so the copy
    // is held to what an insert does. The helper row is deleted before the tables are compared.
    ASSERT_EQ(DbExec("select ZNAR into ? from ALLR where UNSG = 0"_q, &narrowed), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from ALLR where UNSG = 0"_q), DbResult::Ok);
    const std::vector<Row> narrowedRows{{0, -60, "Ostby", 8000, -9, -0.5f, 5}, {0, 1, "Al", 3, narrowed, 7.25f, 2}};
    EXPECT_EQ(rowsOf("TRGT"_cc, true), narrowedRows);
    EXPECT_EQ(rowsOf("ALLR"_cc, true), narrowedRows);
    // MADE was made by the select itself, not with the narrower ZNAR, so the 30 is expected as it
    // is in the source.
    EXPECT_EQ(rowsOf("MADE"_cc, false),
              (std::vector<Row>{{0, -60, "Ostby", 8000, -9, -0.5f, 5}, {0, 1, "Al", 3, 30, 7.25f, 2}}));
}

TEST_F(QueryStatements, CopiesKeepEveryValueWhereColumnsOfTheirOwnMoveTheOthersByDifferentDistances)
{
    // Each own column moves the copied columns after it in its width's group: the 16-bit ones by 0, 2 and 4 bytes,
    // the bytes and the odd widths by 4 and 5. Odd widths share bytes across the distances.
    const std::vector<DbFieldDesc> source{{"AWRD"_cc, DbValueType::Signed, 16}, {"CWRD"_cc, DbValueType::Unsigned, 16},
                                          {"EWRD"_cc, DbValueType::Signed, 16}, {"ABYT"_cc, DbValueType::Unsigned, 8},
                                          {"CBYT"_cc, DbValueType::Signed, 8},  {"AODD"_cc, DbValueType::Unsigned, 3},
                                          {"CODD"_cc, DbValueType::Signed, 5},  {"EODD"_cc, DbValueType::Unsigned, 7},
                                          {"LONG"_cc, DbValueType::Signed, 32}, {"NAME"_cc, DbValueType::Text, 8 * 6}};
    std::vector<DbFieldDesc> wider = source;
    for (const DbFieldDesc& own :
         {DbFieldDesc{"BWRD"_cc, DbValueType::Unsigned, 16}, DbFieldDesc{"DWRD"_cc, DbValueType::Unsigned, 16},
          DbFieldDesc{"BBYT"_cc, DbValueType::Unsigned, 8}, DbFieldDesc{"BODD"_cc, DbValueType::Unsigned, 6}})
        wider.push_back(own);
    ASSERT_EQ(DbCreateTable("SRCE"_cc, source, 4), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("TRGT"_cc, wider, 4), DbResult::Ok);
    ASSERT_EQ(DbCreateTable("ALLR"_cc, wider, 4), DbResult::Ok);
    // Many of these are the ends of their ranges: 65535 in 16 bits, 255 in 8, -128 in 8 signed, 7
    // in 3, -16 in 5 signed and 127 in 7. A copy that loses or mixes in a single bit at the edge
    // of a field changes such a value.
    ASSERT_EQ(DbExec("insert into SRCE set AWRD = -2, CWRD = 65535, EWRD = 300, ABYT = 255, CBYT = -128, AODD = 7, "
                     "CODD = -16, EODD = 127, LONG = -70000, NAME = [Ostby]"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SRCE set AWRD = 5, CWRD = 1, EWRD = -1, ABYT = 1, CBYT = 3, AODD = 2, CODD = 15, "
                     "EODD = 1, LONG = 9, NAME = [Al]"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRGT * select * from SRCE where LONG != 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into ALLR * select * from SRCE"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("select into MADE (AWRD, CWRD, EWRD, ABYT, CBYT, AODD, CODD, EODD, LONG, NAME) from SRCE where "
                     "LONG != 0"_q),
              DbResult::Ok);

    using Row = std::array<int32_t, 9>;
    // Nine numbers of different kinds fit one int32_t array, as even the largest unsigned one is
    // 65535. The order by LONG puts the -70000 row first, which the expected list relies on.
    const auto rowsOf = [](FourCc table) {
        std::vector<std::pair<Row, std::string>> rows;
        Row row{};
        std::string name;
        DbScan copied("select AWRD into ?, CWRD into ?, EWRD into ?, ABYT into ?, CBYT into ?, AODD into ?, "
                      "CODD into ?, EODD into ?, LONG into ?, NAME into ? from ? order by LONG"_q,
                      &row[0], &row[1], &row[2], &row[3], &row[4], &row[5], &row[6], &row[7], &row[8], &name, table);
        while (copied.Next())
            rows.emplace_back(row, name);
        EXPECT_EQ(copied.Result(), DbResult::Ok);
        return rows;
    };
    const std::vector<std::pair<Row, std::string>> expected{{{-2, 65535, 300, 255, -128, 7, -16, 127, -70000}, "Ostby"},
                                                            {{5, 1, -1, 1, 3, 2, 15, 1, 9}, "Al"}};
    for (const FourCc table : {"TRGT"_cc, "ALLR"_cc, "MADE"_cc}) {
        SCOPED_TRACE(static_cast<uint32_t>(table));
        EXPECT_EQ(rowsOf(table), expected);
    }
    // The columns of their own stay zero.
    EXPECT_EQ(DbCount("select * from TRGT where BWRD = 0 and DWRD = 0 and BBYT = 0 and BODD = 0"_q), 2);
    EXPECT_EQ(DbCount("select * from ALLR where BWRD = 0 and DWRD = 0 and BBYT = 0 and BODD = 0"_q), 2);
}

TEST_F(QueryStatements, ADeleteOfEveryRowLeavesIndexesAsADeleteRowByRowWould)
{
    // PLAY loses all its rows in one statement, its copy PLCP one row at a time; both then take the same rows.
    ASSERT_EQ(DbCreateTable("PLCP"_cc,
                            {{"PGID"_cc, DbValueType::Unsigned, 15},
                             {"TGID"_cc, DbValueType::Unsigned, 10},
                             {"PAGE"_cc, DbValueType::Unsigned, 7}},
                            20),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLCP * select * from PLAY"_q), DbResult::Ok);
    // Both tables get the same two indexes: one over all rows, and one for team 2 alone in
    // descending order. Without that their later orders could not be compared.
    for (const FourCc table : {"PLAY"_cc, "PLCP"_cc}) {
        ASSERT_EQ(DbExec("create ? index on ? order by PAGE"_q, "PAGI"_cc, table), DbResult::Ok);
        ASSERT_EQ(DbExec("create ? index on ? where TGID = 2 order by PAGE desc"_q, "TWOS"_cc, table), DbResult::Ok);
    }
    ASSERT_EQ(DbExec("delete from PLAY"_q), DbResult::Ok);
    {
        // A cursor that reads the copy keeps even its last row's delete to the entry-by-entry way.
        DbScan reading("select * from PLCP"_q);
        ASSERT_TRUE(reading.Next());
        for (uint32_t player = 1; player <= 6; ++player)
            ASSERT_EQ(DbExec("delete from PLCP where PGID = ?"_q, player), DbResult::Ok);
    }

    // Adds the same five players to the given table and returns their numbers, first by rising
    // age, then those of team 2 by falling age. Four of them are 30, and the order among equals
    // depends on the state that the index was left in, which is what the two ways of deleting must
    // agree on.
    const auto orders = [](FourCc table) {
        for (uint32_t player = 7; player <= 11; ++player)
            EXPECT_EQ(DbExec("insert into ? set PGID = ?, TGID = ?, PAGE = ?"_q, table, player, player % 2 + 1,
                             player == 9 ? 31 : 30),
                      DbResult::Ok);
        std::vector<uint32_t> players;
        uint32_t player = 0;
        DbScan byAge("select PGID into ? from ? order by PAGE"_q, &player, table);
        while (byAge.Next())
            players.push_back(player);
        EXPECT_EQ(byAge.Result(), DbResult::Ok);
        DbScan twos("select PGID into ? from ? where TGID = 2 order by PAGE desc"_q, &player, table);
        while (twos.Next())
            players.push_back(player);
        EXPECT_EQ(twos.Result(), DbResult::Ok);
        return players;
    };
    const std::vector<uint32_t> atOnce = orders("PLAY"_cc);
    // Five players by age and three in team 2: 7, 9 and 11, by player % 2 + 1.
    EXPECT_EQ(atOnce.size(), 5u + 3u);
    EXPECT_EQ(atOnce, orders("PLCP"_cc));
    EXPECT_EQ(DbCount("select * from PLAY where PAGE = 30"_q), 4);
}

TEST_F(QueryStatements, JoinsReadOuterMissingRowsAsZero)
{
    // Adds a second team without players, so the outer join has two rows to fill in.
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 9, TWIN = 1"_q), DbResult::Ok);
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    uint32_t team = 0;
    uint32_t player = 0;
    // The plain TGID is read from TEAM: teams 3 and 9 keep their numbers in rows where the PLAY
    // side is missing and its PGID reads as 0. Team 2 has its players 6, 4 and 2.
    DbScan scan("select TGID into ?, PLAY.PGID into ? from TEAM left outer join PLAY on PLAY.TGID = TEAM.TGID "
                "where TGID >= 2 order by TGID, PLAY.PGID desc"_q,
                &team, &player);
    while (scan.Next())
        pairs.emplace_back(team, player);
    EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 6}, {2, 4}, {2, 2}, {3, 0}, {9, 0}}));
}

TEST_F(QueryStatements, DeclaredCursorsFetchByRowNumber)
{
    DbCursorHandle handle;
    DbStatus status;
    ASSERT_EQ(
        DbExec(status, "declare ? cursor for select * from PLAY where TGID = ? order by PAGE desc"_q, &handle, 2u),
        DbResult::Ok);
    // Declaring the cursor already tells how many rows it covers: players 2, 4 and 6.
    EXPECT_EQ(status.rows, 3);
    uint32_t player = 0;
    std::vector<uint32_t> players;
    while (DbExec("fetch from ? PGID into ?"_q, &handle, &player) == DbResult::Ok)
        players.push_back(player);
    EXPECT_EQ(players, (std::vector<uint32_t>{6, 4, 2}));
    // Fetching again after the end gives the same status instead of starting over.
    EXPECT_EQ(DbExec("fetch from ? PGID into ?"_q, &handle, &player), DbResult::PastLastRow);
    EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);

    // A fastcursor keeps its outputs; a cursor over no rows is open with NoRow and fetches PastLastRow.
    uint32_t age = 0;
    // The output is bound when the cursor is declared and written by later fetches that do not
    // name it, so age has to live as long as the cursor is fetched from.
    ASSERT_EQ(
        DbExec("declare ? fastcursor for select PAGE into ? from PLAY where TGID = 1 order by PAGE"_q, &handle, &age),
        DbResult::Ok);
    ASSERT_EQ(DbExec("fetch from ?"_q, &handle), DbResult::Ok);
    EXPECT_EQ(age, 21u);
    EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);
    // NoRow does not mean that nothing was opened. The handle is live and has to be closed like
    // any other.
    ASSERT_EQ(DbExec("declare ? cursor for select * from PLAY where TGID = 9"_q, &handle), DbResult::NoRow);
    EXPECT_EQ(DbExec("fetch from ?"_q, &handle), DbResult::PastLastRow);
    EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);
}

TEST_F(QueryStatements, FetchesCountFromTheFirstRowAfterRowsChangePlace)
{
    // A fetch reads the row of its number counted from the cursor's first row, whatever happened to the rows since the
    // last fetch: the row just read is given the largest age, then a row before the cursor goes and one comes last.
    // A join cursor gathers its rows again only when rows come or a column of its conditions changes, so the new age
    // shows there after the insert.
    struct Case {
        std::string_view name;
        bool sharedIndex;
        bool join;
        std::array<uint32_t, 6> players;
    };
    const Case kCases[] = {
        {"own index", false, false, {1, 3, 4, 6, 1, 7}},  // 2 3 4 5 6 1, then 3 4 5 6 1 7
        {"shared index", true, false, {1, 3, 4, 6, 1, 7}},
        {"join", false, true, {1, 2, 3, 6, 1, 7}},  // 1 2 3 4 5 6, then 3 4 5 6 1 7
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Each case changes PLAY, so the fixture is taken down and set up again by hand before the
        // next one starts.
        TearDown();
        SetUp();
        if (test.sharedIndex) {
            ASSERT_EQ(DbExec("create ? index on PLAY order by PAGE"_q, "PAGI"_cc), DbResult::Ok);
        }
        DbCursorHandle handle;
        const DbResult declared =
            test.join ? DbExec("declare ? cursor for select * from PLAY inner join TEAM on TEAM.TGID = PLAY.TGID "
                               "order by PAGE"_q,
                               &handle)
                      : DbExec("declare ? cursor for select * from PLAY order by PAGE"_q, &handle);
        ASSERT_EQ(declared, DbResult::Ok);
        std::vector<uint32_t> seen;
        const auto fetch = [&] {
            uint32_t player = 0;
            EXPECT_EQ(DbExec("fetch from ? PGID into ?"_q, &handle, &player), DbResult::Ok);
            seen.push_back(player);
        };
        fetch();
        // Player 1 was row 1 and moves to the end, so the order is now 2 3 4 5 6 1 and fetches two
        // and three give 3 and 4. The join keeps its gathered order 1 2 3 4 5 6 and gives 2 and 3.
        ASSERT_EQ(DbExec("update PLAY set PAGE = 60 where PGID = 1"_q), DbResult::Ok);
        fetch();
        fetch();
        // With player 2 gone and player 7 last, the order is 3 4 5 6 1 7 in all cases. Rows four
        // to six are 6, 1 and 7, so player 1 is met a second time, and player 5 never.
        ASSERT_EQ(DbExec("delete from PLAY where PGID = 2"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PLAY set PGID = 7, TGID = 1, PAGE = 70"_q), DbResult::Ok);
        fetch();
        fetch();
        fetch();
        EXPECT_EQ(seen, std::vector<uint32_t>(test.players.begin(), test.players.end()));
        uint32_t player = 0;
        EXPECT_EQ(DbExec("fetch from ? PGID into ?"_q, &handle, &player), DbResult::PastLastRow);
        EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);
    }
}

TEST_F(QueryStatements, ScanStepsBackAfterTheRowLeavesTheSelection)
{
    uint32_t player = 0;
    std::vector<uint32_t> seen;
    DbScan scan("select PGID into ? from PLAY where PAGE < ? order by PGID"_q, &player, 30u);
    while (scan.Next()) {
        seen.push_back(player);
        if (player % 2 == 0) {
            ASSERT_EQ(DbExec("update PLAY set PAGE = 40 where PGID = ?"_q, player), DbResult::Ok);
            // Setting player 2 to age 40 takes him out of the selection and moves player 3 into
            // his row number. Without the step back the next turn would go on to the number after
            // it and miss player 3.
            scan.StepBack();
        }
    }
    EXPECT_EQ(scan.Result(), DbResult::Ok);
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // Counts the rows that the selection has now, players 1, 3 and 5, and not the six that were
    // visited.
    EXPECT_EQ(scan.RowCount(), 3);
}

TEST_F(QueryStatements, ScanStepsBackAfterDeletingItsRow)
{
    // In slot order, in index order and over a join: delete every even player as he is met.
    const char* kinds[] = {"slots", "index", "join"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        uint32_t player = 0;
        std::vector<uint32_t> seen;
        DbScan slots("select PGID into ? from PLAY"_q, &player);
        DbScan index("select PGID into ? from PLAY order by PGID desc"_q, &player);
        DbScan join("select PGID into ? from PLAY inner join TEAM on TEAM.TGID = PLAY.TGID order by PGID"_q, &player);
        // kind is a copy of a pointer in the array, so comparing it with the array's elements
        // compares addresses, which is enough here and needs no text comparison. The reference
        // then picks the one scan that is stepped.
        DbScan& scan = kind == kinds[0] ? slots : kind == kinds[1] ? index : join;
        while (scan.Next()) {
            seen.push_back(player);
            if (player % 2 == 0) {
                ASSERT_EQ(DbExec("delete from PLAY where PGID = ?"_q, player), DbResult::Ok);
                scan.StepBack();
            }
        }
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        // The index scan meets the players from 6 down to 1. Sorting lets one expected list serve
        // the three kinds, and a player who was missed or met twice still shows.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(DbCount("select * from PLAY"_q), 3);
    }
}

TEST_F(QueryStatements, EngineTextReadsReversedCodesAndMarkerBytes)
{
    uint32_t wins = 0;
    // select 'NIWT' <into> <unsigned 32> from 'MAET' where 'DIGT' = <unsigned 32>
    ASSERT_EQ(DbExec(nullptr, "select 'NIWT' \x97 \x85 from 'MAET' where 'DIGT' = \x85\n", {&wins, 3u}), DbResult::Ok);
    EXPECT_EQ(wins, 7u);
    int32_t count = 0;
    // Symbols work as well as words: "==" and "||" beside the hexadecimal 0x4. Team 2 matches by
    // its wins and team 3 by its id.
    ASSERT_EQ(DbExec(nullptr, "select count (*) into \x82 from 'MAET' where 'NIWT' == 0x4 || 'DIGT' > 2", {&count}),
              DbResult::Ok);
    EXPECT_EQ(count, 2);
    // Outputs of 8 or 16 bits keep only those, however large the destination.
    int32_t low = -1;
    // The output starts at -1, with all its bits set, and must end as exactly 10. So the whole
    // destination is written, although the mark asks for just eight bits.
    ASSERT_EQ(DbExec(nullptr, "select 'NIWT' into \x83 from 'MAET' where 'DIGT' = 1", {&low}), DbResult::Ok);
    EXPECT_EQ(low, 10);
    ASSERT_EQ(DbExec("update TEAM set TWIN = -2 where TGID = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec(nullptr, "select 'NIWT' into \x83 from 'MAET' where 'DIGT' = 1", {&low}), DbResult::Ok);
    // In eight bits -2 is 0xFE. It is widened without its sign and arrives as 254, so a caller who
    // wants a negative number has to ask for a wider output.
    EXPECT_EQ(low, 0xFE);
    double wide = 0;
    ASSERT_EQ(DbExec(nullptr, "select 'TART' into \x87 from 'MAET' where 'DIGT' = 2", {&wide}), DbResult::Ok);
    EXPECT_EQ(wide, 2.25);
    // A comma is no list separator of the engine's text, and a statement must begin with a statement keyword.
    EXPECT_EQ(DbExec(nullptr, "select 'NIWT' into \x85, 'DIGT' into \x85 from 'MAET'", {&wins, &wins}),
              DbResult::BadArgument);
    EXPECT_EQ(DbExec(nullptr, "drop 'MAET'"), DbResult::BadArgument);
    EXPECT_EQ(DbExec(nullptr, "select 'NIWT' into \x85 from 'MAET' where 'MANT' = [unclosed", {&wins}),
              DbResult::BadArgument);
}

TEST_F(QueryStatements, LimitsOfAStatementGiveStatuses)
{
    uint32_t wins = 0;
    const std::string longText(120, 'x');
    // The text is closed correctly and is refused for its length of 120 characters. The status
    // differs from the BadArgument that an unclosed text gives.
    EXPECT_EQ(DbExec(nullptr, "select 'NIWT' into \x85 from 'MAET' where 'MANT' = [" + longText + "]", {&wins}),
              DbResult::OutOfMemory);
    // Eight order keys are more than a statement takes. In the engine's text "and" separates them,
    // as a comma is no separator there.
    EXPECT_EQ(DbExec(nullptr, "select * from 'MAET' order by 'DIGT' and 'DIGT' and 'DIGT' and 'DIGT' and 'DIGT' and "
                              "'DIGT' and 'DIGT' and 'DIGT'"),
              DbResult::OutOfMemory);
    std::string joins = "select * from 'MAET'";
    // Ten joins and the first table name eleven tables. Naming the same table again does not save
    // a place.
    for (int i = 0; i < 10; ++i)
        joins += " inner join 'MAET' on 'MAET'.'DIGT' = 'MAET'.'DIGT'";
    EXPECT_EQ(DbExec(nullptr, joins), DbResult::TooManyTables);
    EXPECT_EQ(DbExec(nullptr, "select * from 'MAET' where 'DIGT' = 'AB"), DbResult::BadArgument);
}

TEST_F(QueryStatements, StrictModeReportsWithTheStatementsText)
{
    std::vector<DbFaultReport> reports;
    DbSetStrictMode([&](const DbFaultReport& report) { reports.push_back(report); });
    int32_t value = 0;

    // The statuses are the same as without a handler. Strict mode adds a report and does not
    // change what the statement returns.
    EXPECT_EQ(DbExec("select TWIN into ? from TEMA"_q, &value), DbResult::NoSuchTable);
    EXPECT_EQ(DbExec("select TWNI into ? from TEAM"_q, &value), DbResult::NoSuchField);
    // Ok although the number was cut, so the report is the one sign of the loss.
    EXPECT_EQ(DbExec("update TEAM set TWIN = 300 where TGID = 1"_q), DbResult::Ok);  // 8 signed bits
    // TEAM holds three rows of eight, so teams 10 to 14 go in and 15 to 19 do not. The statuses
    // are dropped because the report is what is checked.
    for (uint32_t team = 10; team < 20; ++team)
        (void)DbExec("insert into TEAM set TGID = ?"_q, team);
    DbCursorHandle handle;
    ASSERT_EQ(DbExec("declare ? cursor for select * from PLAY"_q, &handle), DbResult::Ok);
    DbReportOpenCursors();

    const std::vector<std::pair<DbFault, std::string_view>> expected = {
        {DbFault::UnknownTable, "select TWIN into ? from TEMA"},
        {DbFault::UnknownField, "select TWNI into ? from TEAM"},
        {DbFault::ValueCut, "update TEAM set TWIN = 300 where TGID = 1"},
        {DbFault::TableFull, "insert into TEAM set TGID = ?"},
        {DbFault::CursorLeftOpen, "declare ? cursor for select * from PLAY"},
    };
    for (const auto& [fault, statement] : expected) {
        // Looks for each expected report anywhere in the list, so neither the order nor repeated
        // reports matter. Five refused inserts can give several of the same kind.
        const auto found = std::find_if(reports.begin(), reports.end(), [&](const DbFaultReport& report) {
            return report.fault == fault && report.statement == statement;
        });
        EXPECT_NE(found, reports.end()) << statement;
    }
    EXPECT_EQ(DbCursorHandleClose(handle), DbResult::Ok);

    // Closing a database names the cursors that were left open on it.
    reports.clear();
    DbCursorHandle other;
    // The table in OTHR is empty, so declaring gives NoRow, yet the cursor counts as open and must
    // be named when its database closes.
    ASSERT_EQ(DbExec("declare ? cursor for select * from OTHR.TEAM"_q, &other), DbResult::NoRow);
    ASSERT_EQ(DbClose(kOther), DbResult::Ok);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].fault, DbFault::CursorLeftOpen);
    EXPECT_EQ(reports[0].statement, "declare ? cursor for select * from OTHR.TEAM");
    EXPECT_NE(ToString(reports[0]).find("TEAM"), std::string::npos);
}

}  // namespace
