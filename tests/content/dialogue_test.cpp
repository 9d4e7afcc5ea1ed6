// The dialogue compiler turns topics, rules and replies into the conversation tables' rows, and refuses what the
// game could not play, naming the file and line.
#include "content/dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace content::dialogue {
namespace {

namespace fs = std::filesystem;
using namespace core::literals;

// Writes short dialogue sources to a temporary folder, compiles them with ReadDialogue and looks
// at the rows or at the fault. Rows are found by table code and then by position, so the tests
// also fix the order in which the compiler emits them. Faults are matched by the file name and
// line within the error text, not by the whole wording.
class DialogueCompile : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("strandel-dialogue-test-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // ReadDialogue runs. A second call replaces the first text.
    void Write(std::string_view text) const { std::ofstream(root_ / "a.dlg") << text; }

    fs::path root_;
};

int64_t IntOf(const tdb::DbValueList& row, core::FourCc field)
{
    return row.Int(field);
}

TEST_F(DialogueCompile, ATopicBecomesItsHeaderLinesRepliesAndEffects)
{
    // The source covers a rule with two conditions, a range of topics, a reply with two actions
    // and a locked reply.
    Write("kind meeting\n"
          "rules 40\n"
          "open 7 when slot is 1 and trust >= 60\n"
          "topic 7-8 speaker 14\n"
          "line low \"Hello <%SKIVOR_NAME>.\"\n"
          "reply \"BYE.\" -> 9 do trust+ 5; goto 24 14\n"
          "topic 9\n"
          "line \"Done.\"\n"
          "reply \"OK.\" locked\n");
    const DialogueTables tables = ReadDialogue(root_);
    // One row for each condition of the rule: "slot is 1" comes first, "trust >= 60" second.
    ASSERT_EQ(tables.at("CXOT"_cc).size(), 2u);
    const tdb::DbValueList& rule = tables.at("CXOT"_cc)[1];
    EXPECT_EQ(IntOf(rule, "CXA5"_cc), 40);
    EXPECT_EQ(IntOf(rule, "CXA1"_cc), 7);
    EXPECT_EQ(IntOf(rule, "CXA2"_cc), 12);  // trust
    EXPECT_EQ(IntOf(rule, "CXA3"_cc), 4);   // at least
    EXPECT_EQ(IntOf(rule, "CXA4"_cc), 60);
    EXPECT_EQ(IntOf(tables.at("CXOT"_cc)[0], "CXA4"_cc), 4) << "slot 1 is written by its code";
    EXPECT_EQ(tables.at("CXOM"_cc).size(), 3u) << "a range gives each topic its header";
    // Topics 7 and 8 each get the "Hello" line and topic 9 has its own, 2 + 1 = 3.
    EXPECT_EQ(tables.at("CXOQ"_cc).size(), 3u);
    EXPECT_EQ(IntOf(tables.at("CXOQ"_cc)[0], "CXC2"_cc), 2) << "low trust";
    const tdb::DbValueList& reply = tables.at("CXOR"_cc)[0];
    EXPECT_EQ(IntOf(reply, "CXD5"_cc), 9);
    EXPECT_EQ(IntOf(reply, "CXD6"_cc), 1);
    EXPECT_EQ(IntOf(tables.at("CXOR"_cc).back(), "CXD6"_cc), 0) << "locked";
    const std::vector<tdb::DbValueList>& effects = tables.at("CXOE"_cc);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(IntOf(effects[0], "CXE2"_cc), 27);
    EXPECT_EQ(IntOf(effects[0], "CXE4"_cc), 5);
    // "goto 24 14" spreads its two numbers over two fields, while "trust+ 5" puts its one number
    // in the second of them.
    EXPECT_EQ(IntOf(effects[1], "CXE3"_cc), 24);
    EXPECT_EQ(IntOf(effects[1], "CXE4"_cc), 14);
    // This shared number is what joins a reply to its effects.
    EXPECT_EQ(IntOf(reply, "CXD4"_cc), IntOf(effects[0], "CXE1"_cc));
}

TEST_F(DialogueCompile, FaultsNameTheFileAndLine)
{
    struct Case {
        // An owning string, because the last case is put together at run time and a view of it
        // would dangle.
        std::string text;
        std::string_view where;
    };
    // The last case is refused for its length, 200 characters in one line.
    const Case kCases[] = {
        {"topic 5\nreply \"A.\"\n", "a.dlg:2"},                       // a topic ends without a line
        {"topic 5\nline \"<%NO_SUCH>\"\n", "a.dlg:2"},                // a placeholder that nothing fills
        {"topic 5\nline \"x\"\nreply \"A.\" -> 6\n", "a.dlg:3"},      // a follow-up without lines
        {"topic 5\nline \"x\"\ntopic 5\nline \"y\"\n", "a.dlg:3"},    // written twice
        {"open 5\n", "a.dlg:1"},                                      // a rule outside any set
        {"rules 1\nopen 5 when nothing is 1\n", "a.dlg:2"},           // an unknown condition
        {"topic 5\nline \"x\"\nreply \"A.\" do fly 3\n", "a.dlg:3"},  // an unknown action
        {"topic 5\nline \"" + std::string(200, 'x') + "\"\n", "a.dlg:2"},
    };
    for (const Case& c : kCases) {
        Write(c.text);
        try {
            (void)ReadDialogue(root_);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace content::dialogue
