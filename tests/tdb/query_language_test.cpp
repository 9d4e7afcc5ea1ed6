// The tokens of both written forms, and the trees that the parser builds from them.
#include "tdb/language/parser.h"

#include <gtest/gtest.h>

namespace {

using namespace tdb;
using namespace tdb::language;
using Tok = DbTokenKind;

// What `value` holds depends on the kind: the packed code, the integer, the bits of the float, or
// the length of an identifier. For a kind without a value it is 0.
struct TokenCase {
    std::string_view text;
    DbTextForm form;
    Tok kind;
    uint32_t value;
};

// The first letter is in the highest byte: T is 0x54 and M, the last, is 0x4D.
constexpr uint32_t kTeam = 0x5445414D;  // TEAM

// The form changes what the same characters mean. Between quotes the engine's form spells a code
// backwards, so 'MAET' is TEAM, while the source form reads a quoted code forwards and gives it a
// kind of its own. A comma means `and` in the source form only. Keywords match in either case, but
// only as whole words.
const TokenCase kTokenCases[] = {
    {"'MAET'", DbTextForm::Engine, Tok::Code, kTeam},
    {"TEAM", DbTextForm::Source, Tok::Code, kTeam},
    {"'TEAM'", DbTextForm::Source, Tok::CodeValue, kTeam},
    {"0x1F", DbTextForm::Engine, Tok::Integer, 31},
    {"-12", DbTextForm::Engine, Tok::Integer, static_cast<uint32_t>(-12)},
    {"1.5f", DbTextForm::Engine, Tok::Float, std::bit_cast<uint32_t>(1.5f)},
    {"-0.25", DbTextForm::Source, Tok::Float, std::bit_cast<uint32_t>(-0.25f)},
    {"2.", DbTextForm::Engine, Tok::Float, std::bit_cast<uint32_t>(2.0f)},  // a point makes a float, digits or not
    {"-0x1F", DbTextForm::Engine, Tok::Integer, 0},                         // a hexadecimal number takes no sign
    {"==", DbTextForm::Engine, Tok::Equal, 0},
    {"=", DbTextForm::Engine, Tok::Equal, 0},
    {"&&", DbTextForm::Engine, Tok::And, 0},
    {"||", DbTextForm::Engine, Tok::Or, 0},
    {"|", DbTextForm::Engine, Tok::Bar, 0},
    {"!", DbTextForm::Engine, Tok::Bang, 0},
    {",", DbTextForm::Engine, Tok::Invalid, 0},
    {",", DbTextForm::Source, Tok::And, 0},
    {"?", DbTextForm::Source, Tok::Argument, 0},
    {"MIN", DbTextForm::Engine, Tok::Min, 0},
    {"min", DbTextForm::Engine, Tok::Min, 0},
    {"Select", DbTextForm::Engine, Tok::Identifier, 6},
    {"selected", DbTextForm::Engine, Tok::Identifier, 8},
    {"\x97", DbTextForm::Engine, Tok::Into, 0},
    {"\x85", DbTextForm::Engine, Tok::ArgUnsigned32, 0},
    {"\xC9", DbTextForm::Engine, Tok::End, 0},
    {"\xCA", DbTextForm::Engine, Tok::Invalid, 0},  // past the end marker: no token, not the source form's `?`
    {"\xCB", DbTextForm::Source, Tok::Invalid, 0},
    {"\xFF", DbTextForm::Engine, Tok::Invalid, 0},
    {"[open", DbTextForm::Engine, Tok::Invalid, 0},
    {"'AB", DbTextForm::Engine, Tok::Invalid, 0},
    {"\v", DbTextForm::Engine, Tok::Invalid, 0},  // a vertical tab is no blank
    {"", DbTextForm::Engine, Tok::End, 0},
};

TEST(QueryLanguage, TokensOfBothForms)
{
    for (const TokenCase& c : kTokenCases) {
        const DbLexer lexer(c.text, c.form);
        // The lexer has read its first token once it is constructed, so no call to Next is needed
        // before Current.
        EXPECT_EQ(lexer.Current().kind, c.kind) << c.text;
        // What an invalid token holds as its value is left open, so only its kind is compared.
        if (c.kind != Tok::Invalid) {
            EXPECT_EQ(lexer.Current().value, c.value) << c.text;
        }
    }
}

TEST(QueryLanguage, AWordHasAtMostFortyEightCharacters)
{
    // The limit is inclusive: a word of exactly kMaxWordLength characters is still an identifier,
    // with its length as the value.
    const std::string longest(kMaxWordLength, 'w');
    const DbLexer fits(longest, DbTextForm::Engine);
    EXPECT_EQ(fits.Current().kind, Tok::Identifier);
    EXPECT_EQ(fits.Current().value, kMaxWordLength);
    const DbLexer over(longest + "w", DbTextForm::Engine);
    EXPECT_EQ(over.Current().kind, Tok::Invalid);
    EXPECT_EQ(over.Next().kind, Tok::End);  // the whole word is passed over
}

TEST(QueryLanguage, BracketedTextKeepsEscapedBrackets)
{
    // After the C++ escapes, the lexer sees [a\]b] [x]. The escaped bracket does not end the text,
    // and the backslash stays in the token, so whoever uses the text has to deal with the escape.
    const DbLexer lexer("[a\\]b] [x]", DbTextForm::Engine);
    ASSERT_EQ(lexer.Current().kind, Tok::Text);
    EXPECT_EQ(lexer.Current().text, "a\\]b");
    EXPECT_EQ(lexer.Next().text, "x");
}

/// The shape of a condition tree, written with explicit parentheses.
std::string Shape(const ParsedStatement& statement, int16_t node)
{
    // Nodes refer to their children by index into the statement's own array, so an index means
    // something only together with its statement.
    const CondNodeSource& n = statement.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
    case CondNodeSource::Kind::And:
        return "(" + Shape(statement, n.first) + " and " + Shape(statement, n.second) + ")";
    case CondNodeSource::Kind::Or:
        return "(" + Shape(statement, n.first) + " or " + Shape(statement, n.second) + ")";
    default:
        // A comparison is shown by its right-hand number alone, so each comparison in a test text
        // needs a different number to be told apart.
        return std::to_string(n.right.value.bits);
    }
}

TEST(QueryLanguage, ConditionsGroupFromTheRight)
{
    // The check is an EXPECT because a gtest ASSERT returns without a value, which a lambda that
    // returns a string cannot do.
    const auto shape = [](std::string_view text) {
        ParsedStatement statement;
        EXPECT_EQ(Parse(text, DbTextForm::Source, {}, statement).result, DbResult::Ok) << text;
        return Shape(statement, statement.where);
    };
    // Here `and` does not bind tighter than `or`. The usual precedence would give ((1 and 2) or
    // 3), which a statement gets only by writing the parentheses, as the third text does.
    EXPECT_EQ(shape("select * from TEAM where PPPP = 1 and QQQQ = 2 or RRRR = 3"), "(1 and (2 or 3))");
    EXPECT_EQ(shape("select * from TEAM where (PPPP = 1) and ((QQQQ = 2) or (RRRR = 3))"), "(1 and (2 or 3))");
    EXPECT_EQ(shape("select * from TEAM where (PPPP = 1 and QQQQ = 2) or RRRR = 3"), "((1 and 2) or 3)");
}

TEST(QueryLanguage, ArgumentsTakeTheirMeaningFromWhereTheyStand)
{
    const core::FourCc field{0x54474944};
    int32_t out = 0;
    DbCursorHandle handle;
    // The arguments follow the order of the marks in the text. The same field code is given four
    // times, and its place alone makes it the table, the left column, the right-hand value or the
    // column to sort by.
    const DbArg args[] = {DbArg(&handle),    DbArg(&out),  DbArg(field), DbArg(field),
                          DbArg(DbOp::Less), DbArg(field), DbArg(field), DbArg(DbDirection::Descending)};
    ParsedStatement statement;
    const ParseOutcome outcome = Parse("declare ? cursor for select TGID into ? from ? where ? ? ? order by ? ?",
                                       DbTextForm::Source, args, statement);
    ASSERT_EQ(outcome.result, DbResult::Ok) << outcome.message;
    const CondNodeSource& comparison = statement.nodes[static_cast<size_t>(statement.where)];
    EXPECT_EQ(comparison.left.kind, Operand::Kind::Column);
    // The tree keeps the marker that an operator argument stands here, as it does below for the
    // direction of the order.
    EXPECT_EQ(comparison.op.marker, Tok::ArgOperator);
    EXPECT_EQ(comparison.right.kind, Operand::Kind::Value);  // a code on the right is a value
    ASSERT_EQ(statement.order.size(), 1u);
    EXPECT_EQ(statement.order[0].direction.marker, Tok::ArgDirection);
    // All eight marks must be counted, those in the cursor declaration and the order included.
    EXPECT_EQ(statement.arguments, std::size(args));
}

TEST(QueryLanguage, StatementsThatDoNotFollowTheGrammarAreRefused)
{
    // Each text breaks one rule. A complete condition followed by another word is refused too, so
    // the parser has to reach the end of the text and not stop at the first valid statement.
    const char* refused[] = {
        "select TGID into ? from",     // no table
        "select TGID into from TEAM",  // no output
        "update TEAM set TGID 1",      // no =
        "select * from TEAM where TGID = 1 TGID",
        "select * from TEAM where TGID ! 1",
        "create ? index on TEAM",  // the index id must be a code
        "select * from TEAM order by",
        "remove from TEAM",
        "select * from TEAM where TNAM = [unclosed",
    };
    int32_t number = 1;
    // The pointer is a proper output for `into ?`, so the first text fails for its missing table
    // and not for its argument. As an index id the same pointer is of the wrong kind.
    const DbArg args[] = {DbArg(&number), DbArg(number)};
    for (const char* text : refused) {
        // A new statement for each text keeps what a refused parse left behind out of the next
        // one.
        ParsedStatement statement;
        EXPECT_NE(Parse(text, DbTextForm::Source, std::span(args, 1), statement).result, DbResult::Ok) << text;
    }
}

}  // namespace
