// The playbook list: ids and places in each side's ordered list, read from the current database or the conversation
// data.
#include "franchise/data/databases/databases.h"
#include "franchise/data/playbook_list.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <string>

namespace {

using namespace franchise;
using test::FranchiseTest;
using test::GameDatabasesTest;

constexpr FourCc kPlaybooks = "PLAB"_cc;

TEST_F(FranchiseTest, EveryPlaybookThatASkivorKeepsHasAPlaceInItsSidesList)
{
    ASSERT_FALSE(DbTableExists({DbCurrentDatabase(), kPlaybooks})) << "the list comes from the conversation data";
    const int32_t offence = CountPlaybooks(PlaybookSide::Offence);
    const int32_t defence = CountPlaybooks(PlaybookSide::Defence);
    EXPECT_GT(offence, 0);
    EXPECT_GT(defence, 0);
    EXPECT_FALSE(DbTableExists({kConversationDb, kPlaybooks})) << "the table goes once the query is done";

    int32_t offensive = 0;
    int32_t defensive = 0;
    DbScan skivors("select CPID into ?, CDID into ? from SKVR"_q, &offensive, &defensive);
    int32_t seen = 0;
    while (skivors.Next()) {
        for (const auto& [id, side, count] :
             {std::tuple{offensive, PlaybookSide::Offence, offence}, {defensive, PlaybookSide::Defence, defence}}) {
            const int32_t index = FindPlaybookIndex(id, side);
            ASSERT_LT(index, count) << "playbook " << id << " of side " << static_cast<int>(side);
            EXPECT_EQ(GetPlaybookId(index, side), id);
            std::string name;
            ASSERT_EQ(GetPlaybookNameById(id, name, side), DbResult::Ok);
            std::array<char, 32> shown{};
            GetPlaybookName(index, shown, side);
            EXPECT_EQ(std::string(shown.data()), name);
            EXPECT_FALSE(name.empty());
        }
        ++seen;
    }
    ASSERT_EQ(skivors.Result(), DbResult::Ok);
    EXPECT_GT(seen, 0);
}

TEST_F(FranchiseTest, APlaybookListInTheCurrentDatabaseIsReadBySideInItsOrder)
{
    ASSERT_EQ(DbCreateTable(kPlaybooks,
                            {{"BGID"_cc, DbValueType::Unsigned, 32},
                             {"BOFF"_cc, DbValueType::Unsigned, 1},
                             {"BNAM"_cc, DbValueType::Text, 8 * 32},
                             {"BROD"_cc, DbValueType::Unsigned, 8}},
                            8),
              DbResult::Ok);
    struct Book {
        uint32_t id;
        uint32_t offence;
        const char* name;
        uint32_t order;
    };
    // Id 7 is on both sides; the defence lists its books out of id order.
    constexpr Book kBooks[] = {{7, 1, "Seven Up", 1},
                               {0, 1, "Starter O", 0},
                               {7, 0, "Seven Down", 2},
                               {0, 0, "Starter D", 1},
                               {4, 0, "Four Man", 0}};
    for (const Book& book : kBooks)
        ASSERT_EQ(DbExec("insert into PLAB set BGID = ?, BOFF = ?, BNAM = ?, BROD = ?"_q, book.id, book.offence,
                         std::string(book.name), book.order),
                  DbResult::Ok);

    EXPECT_EQ(CountPlaybooks(PlaybookSide::Offence), 2);
    EXPECT_EQ(CountPlaybooks(PlaybookSide::Defence), 3);
    EXPECT_EQ(FindPlaybookIndex(7, PlaybookSide::Offence), 1);
    EXPECT_EQ(FindPlaybookIndex(7, PlaybookSide::Defence), 2);
    EXPECT_EQ(FindPlaybookIndex(4, PlaybookSide::Offence), kNoPlaybookIndex) << "a defence book is no offence's";
    EXPECT_EQ(FindPlaybookIndex(kTeamsOwnPlaybookId, PlaybookSide::Defence), 1) << "a team's own book is book 0";
    EXPECT_EQ(GetPlaybookId(0, PlaybookSide::Defence), 4);
    EXPECT_EQ(GetPlaybookId(3, PlaybookSide::Defence), 0) << "beyond the list";
    EXPECT_EQ(GetPlaybookId(-1, PlaybookSide::Defence), 0);

    std::array<char, 6> name;
    name.fill('x');
    GetPlaybookName(2, name, PlaybookSide::Defence);
    EXPECT_EQ(std::string(name.data()), "Seven") << "cut to the destination";
    GetPlaybookName(3, name, PlaybookSide::Defence);
    EXPECT_EQ(name, (std::array<char, 6>{})) << "beyond the list the destination is zeroed";
    std::string byId;
    ASSERT_EQ(GetPlaybookNameById(7, byId, PlaybookSide::Offence), DbResult::Ok);
    EXPECT_EQ(byId, "Seven Up");
    EXPECT_TRUE(IsNoRow(GetPlaybookNameById(5, byId, PlaybookSide::Offence)));
    EXPECT_EQ(ClosePlaybookCursor(), DbResult::Ok) << "nothing is left open";
}

TEST_F(GameDatabasesTest, WithoutAPlaybookListEveryQueryAnswersNone)
{
    ASSERT_EQ(DbClose(kConversationDb), DbResult::Ok);
    EXPECT_EQ(CountPlaybooks(PlaybookSide::Offence), 0);
    EXPECT_EQ(FindPlaybookIndex(0, PlaybookSide::Offence), kNoPlaybookIndex);
    EXPECT_EQ(GetPlaybookId(0, PlaybookSide::Offence), 0);
    std::string name;
    EXPECT_NE(GetPlaybookNameById(0, name, PlaybookSide::Offence), DbResult::Ok);
}

}  // namespace
