// The conversation tables come from their file while a row object reads them, and searches walk them in key order.
#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/conversation_rows.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::GameDatabasesTest;

TEST_F(GameDatabasesTest, ConversationTablesLiveAsLongAsTheirReaders)
{
    EXPECT_EQ(ConversationTable('S', ConversationKind::Call), "CXPS"_cc);
    // The fourth kind and above have no table, so the lookup gives no code and opening a row
    // object fails.
    EXPECT_EQ(ConversationTable('S', static_cast<ConversationKind>(4)), FourCc::None);
    CxsRow none;
    EXPECT_FALSE(none.Open(static_cast<ConversationKind>(4)));
    // A row object that is not open finds nothing instead of failing hard.
    EXPECT_FALSE(none.FindZ1(1));

    const DbTableId texts{kConversationDb, "CXOS"_cc};
    auto first = std::make_unique<CxsRow>();
    ASSERT_TRUE(first->Open(ConversationKind::Meeting));
    EXPECT_TRUE(DbTableExists(texts));
    // Both objects read the same table, so closing one must not unload it under the other.
    CxsRow second;
    ASSERT_TRUE(second.Open(ConversationKind::Meeting));
    first.reset();
    EXPECT_TRUE(DbTableExists(texts));  // the second still reads it
    second.Close();
    EXPECT_FALSE(DbTableExists(texts));
}

TEST_F(GameDatabasesTest, ConversationSearchesFindEveryMatchInTurn)
{
    const DbTableId questions{kConversationDb, "CXGQ"_cc};
    const DbTableId texts{kConversationDb, "CXGS"_cc};
    // The inserted rows exist only in memory, so these two scopes keep the tables loaded from the
    // first insert to the last search.
    const OnDemandTable heldQuestions(questions, DataFile::Conversation);
    const OnDemandTable heldTexts(texts, DataFile::Conversation);
    ASSERT_EQ(heldQuestions.Result(), DbResult::Ok);
    // Three rows share the pair 5 and 2. The row with 5 and 1 after them must stay out of the
    // count.
    for (const int32_t response : {9, 3, 6})
        ASSERT_EQ(DbInsertRow(questions, {{"CXC1"_cc, 5}, {"CXC2"_cc, 2}, {"CXC3"_cc, response}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow(questions, {{"CXC1"_cc, 5}, {"CXC2"_cc, 1}}), DbResult::Ok);
    // Id 7 occurs twice with id 4 inserted between, so a search has to follow the key and not the
    // order of insertion.
    for (const auto& [id, text] : {std::pair{7, "First of two"}, {4, "Hello"}, {7, "Second of two"}})
        ASSERT_EQ(DbInsertRow(texts, {{"CXZ1"_cc, id}, {"CXZ2"_cc, text}}), DbResult::Ok);

    CxqRow lines;
    ASSERT_TRUE(lines.Open(ConversationKind::Talk));
    EXPECT_EQ(lines.CountC1C2(5, 2), 3);
    EXPECT_EQ(lines.CountC1C2(5, 3), 0);

    CxsRow said;
    ASSERT_TRUE(said.Open(ConversationKind::Talk));
    ASSERT_TRUE(said.FindZ1(7));
    EXPECT_EQ(said.Current().id, 7);
    // Kept as a copy, because the next search moves the current row. Which of the two texts comes
    // first is left open.
    const std::string firstText = said.Current().text;
    ASSERT_TRUE(said.FindNext("CXZ1"_cc, 7));
    EXPECT_NE(said.Current().text, firstText);
    EXPECT_FALSE(said.FindNext("CXZ1"_cc, 7));
    // A search that has run out does not block the next one, even for a smaller key.
    EXPECT_TRUE(said.FindZ1(4));
    EXPECT_EQ(said.Current().text, "Hello");
}

}  // namespace
