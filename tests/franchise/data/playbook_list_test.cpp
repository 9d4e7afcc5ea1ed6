// The playbook list: ids and places in each side's ordered list, read from the current database or the conversation
// data, with each book's front and the renaming of a career's own books.
#include "franchise/data/databases/databases.h"
#include "franchise/data/playbook_list.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <string>
#include <tuple>

namespace {

using namespace franchise;
using test::FranchiseTest;
using test::GameDatabasesTest;

// Exercises the playbook list in each state it can be in: a career's own list, a list of known
// rows written into the career, the shared list when there is no career, and no list at all. A
// book is identified by id and side together, and its index is its place in that side's order, so
// the lookups convert between the two. The current database is preferred. The shared table is
// loaded for a query and released again, which is why renaming works only on a career's own list.
constexpr FourCc kPlaybooks = "PLAB"_cc;

TEST_F(FranchiseTest, EveryPlaybookThatASkivorKeepsHasAPlaceInItsSidesList)
{
    ASSERT_TRUE(DbTableExists({DbCurrentDatabase(), kPlaybooks})) << "a career keeps a list of its own";
    // The counts are taken once up front and serve as the upper bound for every index found in the
    // scan.
    const int32_t offence = CountPlaybooks(PlaybookSide::Offence);
    const int32_t defence = CountPlaybooks(PlaybookSide::Defence);
    EXPECT_GT(offence, 0);
    EXPECT_GT(defence, 0);
    EXPECT_FALSE(DbTableExists({kConversationDb, kPlaybooks})) << "the shared list is not read";

    int32_t offensive = 0;
    int32_t defensive = 0;
    DbScan skivors("select CPID into ?, CDID into ? from SKVR"_q, &offensive, &defensive);
    int32_t seen = 0;
    while (skivors.Next()) {
        // Each Next overwrites the two ids, and the tuples hold copies of them, so this list has
        // to be built anew inside the loop.
        for (const auto& [id, side, count] :
             {std::tuple{offensive, PlaybookSide::Offence, offence}, {defensive, PlaybookSide::Defence, defence}}) {
            const int32_t index = FindPlaybookIndex(id, side);
            ASSERT_LT(index, count) << "playbook " << id << " of side " << static_cast<int>(side);
            // Going from id to index and back has to end at the same id, which ties the two
            // lookups to one ordering.
            EXPECT_EQ(GetPlaybookId(index, side), id);
            std::string name;
            ASSERT_EQ(GetPlaybookNameById(id, name, side), DbResult::Ok);
            // The lookup by index fills a fixed buffer and the one by id a string. They compare
            // equal only while a name fits in 31 characters and its terminator.
            std::array<char, 32> shown{};
            GetPlaybookName(index, shown, side);
            EXPECT_EQ(std::string(shown.data()), name);
            EXPECT_FALSE(name.empty());
        }
        ++seen;
    }
    // Next returning false can mean the end of the rows or an error, and the result tells which.
    // The count below guards against a scan that found no rows and so checked nothing.
    ASSERT_EQ(skivors.Result(), DbResult::Ok);
    EXPECT_GT(seen, 0);
}

TEST_F(FranchiseTest, APlaybookListInTheCurrentDatabaseIsReadBySideInItsOrder)
{
    ASSERT_EQ(DbExec("delete from PLAB"_q), DbResult::Ok);
    struct Book {
        uint32_t id;
        uint32_t offence;
        const char* name;
        uint32_t order;
        uint32_t threeFour;
    };
    // Id 7 is on both sides; the defence lists its books out of id order.
    constexpr Book kBooks[] = {{7, 1, "Seven Up", 1, 0},
                               {0, 1, "Starter O", 0, 0},
                               {7, 0, "Seven Down", 2, 1},
                               {0, 0, "Starter D", 1, 0},
                               {4, 0, "Four Man", 0, 0}};
    // Sorted by BROD, the offence reads 0, 7 and the defence 4, 0, 7. Neither the order of
    // insertion nor that of the ids gives the defence's order.
    for (const Book& book : kBooks)
        ASSERT_EQ(DbExec("insert into PLAB set BGID = ?, BOFF = ?, BNAM = ?, BROD = ?, PI34 = ?"_q, book.id,
                         book.offence, std::string(book.name), book.order, book.threeFour),
                  DbResult::Ok);

    EXPECT_EQ(CountPlaybooks(PlaybookSide::Offence), 2);
    EXPECT_EQ(CountPlaybooks(PlaybookSide::Defence), 3);
    EXPECT_EQ(FindPlaybookIndex(7, PlaybookSide::Offence), 1);
    EXPECT_EQ(FindPlaybookIndex(7, PlaybookSide::Defence), 2);
    EXPECT_EQ(FindPlaybookIndex(4, PlaybookSide::Offence), kNoPlaybookIndex) << "a defence book is no offence's";
    EXPECT_EQ(FindPlaybookIndex(kTeamsOwnPlaybookId, PlaybookSide::Defence), 1) << "a team's own book is book 0";
    EXPECT_EQ(GetPlaybookId(0, PlaybookSide::Defence), 4);
    // Beyond the list the answer is 0, which is also the id of a real book, here at place 1. The
    // id alone therefore does not show that an index was out of range.
    EXPECT_EQ(GetPlaybookId(3, PlaybookSide::Defence), 0) << "beyond the list";
    EXPECT_EQ(GetPlaybookId(-1, PlaybookSide::Defence), 0);

    std::array<char, 6> name;
    // Filling with 'x' makes leftovers visible. "Seven" takes five characters and the terminator
    // the sixth, and a miss has to overwrite all six with zeros.
    name.fill('x');
    GetPlaybookName(2, name, PlaybookSide::Defence);
    EXPECT_EQ(std::string(name.data()), "Seven") << "cut to the destination";
    GetPlaybookName(3, name, PlaybookSide::Defence);
    EXPECT_EQ(name, (std::array<char, 6>{})) << "beyond the list the destination is zeroed";
    std::string byId;
    ASSERT_EQ(GetPlaybookNameById(7, byId, PlaybookSide::Offence), DbResult::Ok);
    EXPECT_EQ(byId, "Seven Up");
    // A missing id is reported as no row here, while the front lookup below answers Ok and false
    // for the same book 5.
    EXPECT_TRUE(IsNoRow(GetPlaybookNameById(5, byId, PlaybookSide::Offence)));
    EXPECT_EQ(ClosePlaybookCursor(), DbResult::Ok) << "nothing is left open";

    // The front is the defence book's own: the offence's book of the same id, and a book without a row, have none.
    for (const auto& [id, side, expected] : {std::tuple{7, PlaybookSide::Defence, true},
                                             {4, PlaybookSide::Defence, false},
                                             {7, PlaybookSide::Offence, false},
                                             {5, PlaybookSide::Defence, false}}) {
        // Starting from the opposite of the expected value proves that the call writes its output
        // in every case, including the book without a row.
        bool threeFour = !expected;
        EXPECT_EQ(GetPlaybookThreeFour(id, threeFour, side), DbResult::Ok) << id;
        EXPECT_EQ(threeFour, expected) << "book " << id << " of side " << static_cast<int>(side);
    }

    ASSERT_EQ(SetPlaybookNameById(7, "Renamed", PlaybookSide::Offence), DbResult::Ok);
    ASSERT_EQ(GetPlaybookNameById(7, byId, PlaybookSide::Offence), DbResult::Ok);
    EXPECT_EQ(byId, "Renamed");
    ASSERT_EQ(GetPlaybookNameById(7, byId, PlaybookSide::Defence), DbResult::Ok);
    EXPECT_EQ(byId, "Seven Down") << "only that side's book is renamed";
}

TEST_F(GameDatabasesTest, WithoutACareerTheSharedListIsReadAndNeverWritten)
{
    // This fixture's current database has no list, so the reads below fall through to the
    // conversation data.
    ASSERT_FALSE(DbTableExists({DbCurrentDatabase(), kPlaybooks}));
    EXPECT_GT(CountPlaybooks(PlaybookSide::Defence), 0);
    bool threeFour = false;
    constexpr int32_t kThreeManFront = 6;
    ASSERT_EQ(GetPlaybookThreeFour(kThreeManFront, threeFour, PlaybookSide::Defence), DbResult::Ok);
    EXPECT_TRUE(threeFour);
    // Renaming does not fall back to the shared list as the reads do. It looks in the current
    // database and finds no table there.
    EXPECT_EQ(SetPlaybookNameById(0, "Anything", PlaybookSide::Offence), DbResult::NoSuchTable);
    EXPECT_FALSE(DbTableExists({kConversationDb, kPlaybooks})) << "the table goes once the query is done";
}

TEST_F(GameDatabasesTest, WithoutAPlaybookListEveryQueryAnswersNone)
{
    // With the conversation data closed as well, no source is left. Counts and ids become 0 and
    // the index becomes kNoPlaybookIndex, without any call failing hard.
    ASSERT_EQ(DbClose(kConversationDb), DbResult::Ok);
    EXPECT_EQ(CountPlaybooks(PlaybookSide::Offence), 0);
    EXPECT_EQ(FindPlaybookIndex(0, PlaybookSide::Offence), kNoPlaybookIndex);
    EXPECT_EQ(GetPlaybookId(0, PlaybookSide::Offence), 0);
    std::string name;
    EXPECT_NE(GetPlaybookNameById(0, name, PlaybookSide::Offence), DbResult::Ok);
}

}  // namespace
