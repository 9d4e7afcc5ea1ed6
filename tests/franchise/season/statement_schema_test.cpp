// Every statement of the season's sources names tables and fields that the schema defines. The check reads the
// sources and content/schema/ as text, so a misspelt code is found before any statement runs.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace franchise {
namespace {

namespace fs = std::filesystem;

using Fields = std::set<std::string>;
using Schema = std::map<std::string, Fields>;

/// "table CODE ... [like OTHER]" lines open a table; indented lines name its fields.
Schema ReadSchema()
{
    Schema schema;
    // Maps a table to the one it is like. The copying waits until every file is read, because
    // directory_iterator gives files in no set order and the model may come later.
    std::map<std::string, std::string> copies;
    const std::regex tableLine(R"(^table (\S{4})\b(.*))");
    const std::regex likeClause(R"(\blike (\S{4})\b)");
    // Takes an indented word of exactly four characters that is followed by something more on the
    // line; longer or shorter words do not match.
    const std::regex fieldLine(R"(^\s+(\S{4})\s+\S)");
    for (const fs::directory_entry& file : fs::directory_iterator(test::SourceTree() / "content" / "schema")) {
        std::ifstream in(file.path());
        std::string line;
        // Starts empty for each file, so indented lines above its first table belong to none.
        std::string table;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, tableLine)) {
                table = match[1];
                // The bare lookup creates the entry, so a table without fields of its own is still
                // known.
                schema[table];
                // Copied out because the next search overwrites match, and named because match
                // then holds iterators into the string searched.
                const std::string rest = match[2];
                if (std::regex_search(rest, match, likeClause))
                    copies[table] = match[1];
            } else if (!table.empty() && std::regex_search(line, match, fieldLine) && match[1].str()[0] != '#') {
                schema[table].insert(match[1]);
            }
        }
    }
    for (const auto& [table, model] : copies)
        schema[table].insert(schema[model].begin(), schema[model].end());
    return schema;
}

// The file name comes without its directory; the line counts from 1 and is where the first of the
// joined literals opens.
struct Statement {
    std::string file;
    int line;
    std::string text;
};

/// The `_q` literals of a source, with adjacent literals joined as the compiler joins them. Comments and character
/// literals are stepped over, so that their quotes start nothing.
std::vector<Statement> ReadStatements(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string source = whole.str();
    std::vector<Statement> statements;
    // Text of the literals joined so far; empty means that no run is open and the next literal
    // sets joinedStart.
    std::string joined;
    size_t joinedStart = 0;
    size_t i = 0;
    const auto lineOf = [&](size_t at) {
        return static_cast<int>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    };
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            // Without a closing newline find gives npos, which is past the size and ends the loop.
            i = source.find('\n', i);
            joined.clear();
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            const size_t end = source.find("*/", i);
            i = end == std::string::npos ? source.size() : end + 2;
            joined.clear();
            continue;
        }
        if (c == '\'') {
            // The search starts behind the character itself: at i + 2 for 'x', at i + 3 for an
            // escaped one. Otherwise the middle quote of '\'' would be taken for the closing one.
            const size_t end = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2));
            i = end == std::string::npos ? source.size() : end + 1;
            joined.clear();
            continue;
        }
        if (c == '"') {
            if (joined.empty())
                joinedStart = i;
            std::string text;
            // A backslash is dropped and the character after it kept unread, so an escaped quote
            // does not end the literal.
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\')
                    ++i;
                text += source[i];
            }
            ++i;
            joined += text;
            // What follows the blanks decides. A _q closes the run and stores it, another quote
            // leaves joined standing for the next literal, and anything else discards it as an
            // ordinary string. So "select A " above "from B"_q gives one statement, placed at the
            // line of the first literal.
            size_t next = i;
            while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
                ++next;
            if (source.compare(next, 2, "_q") == 0) {
                statements.push_back({path.filename().string(), lineOf(joinedStart), joined});
                joined.clear();
            } else if (next < source.size() && source[next] != '"') {
                joined.clear();
            }
            continue;
        }
        ++i;
    }
    return statements;
}

// Words that are no codes. The ones of four letters matter most (into, from, desc, left, join),
// since the length test in ReadCodes would let them through as fields.
const std::set<std::string> kKeywords = {
    "select", "into",   "from",   "where", "and",     "or",     "update",     "set",   "insert", "delete", "order",
    "by",     "asc",    "desc",   "count", "max",     "min",    "sum",        "inner", "left",   "outer",  "join",
    "on",     "create", "unique", "index", "declare", "cursor", "fastcursor", "for",   "fetch",  "use",
};

// Qualified pairs are kept apart because each is checked against its own table, while a plain
// field may belong to any table of the statement.
struct Codes {
    std::set<std::string> tables;
    std::set<std::string> fields;
    std::set<std::pair<std::string, std::string>> qualified;  ///< TABLE.FIELD
};

/// Tables follow `from`, `update`, `into` (of an insert), `join` and `on`-less `index on`; every other code is a field.
Codes ReadCodes(std::string text)
{
    // A database given at run time leaves its table in the table's place.
    text = std::regex_replace(text, std::regex(R"(\?\.)"), "");
    Codes codes;
    // Alternatives are tried from the left: a bracketed or quoted text is one token, so words
    // inside it are not read as codes; then a word with an optional dotted part, so SKVR.TGID
    // stays whole; then any other single character.
    const std::regex token(R"(\[[^\]]*\]|'[^']*'|[A-Za-z0-9_]+(?:\.[A-Za-z0-9_]+)?|\S)");
    std::string previous;
    // Tells the two uses of into apart: in an insert a table follows it, in a select a target.
    bool inserting = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
        const std::string word = it->str();
        if (word == "insert")
            inserting = true;
        // The test for index keeps a join's on out. In "join TEAM on TEAM.TGID = SKVR.TGID" the
        // word after on is a table and its field, not a database and its table.
        const bool tablePlace = previous == "from" || previous == "update" || previous == "join" ||
                                (previous == "into" && inserting) ||
                                (previous == "on" && text.find("index") != std::string::npos);
        // Set before the skips below, because keywords such as from are skipped themselves yet
        // decide the place of the next word.
        previous = word;
        if (kKeywords.contains(word) || word.front() == '[' || word.front() == '\'' || word == "?")
            continue;
        if (const size_t dot = word.find('.'); dot != std::string::npos) {
            const std::string left = word.substr(0, dot);
            const std::string right = word.substr(dot + 1);
            if (tablePlace)
                codes.tables.insert(right);  // DATABASE.TABLE
            else if (left.size() == 4 && right.size() == 4)
                codes.qualified.insert({left, right});
            continue;
        }
        // Plain codes have four characters and do not begin with a digit, so a number such as 1000
        // is passed over.
        if (word.size() != 4 || std::isdigit(static_cast<unsigned char>(word.front())))
            continue;
        (tablePlace ? codes.tables : codes.fields).insert(word);
    }
    return codes;
}

TEST(SeasonStatements, NameOnlyTablesAndFieldsOfTheSchema)
{
    const Schema schema = ReadSchema();
    ASSERT_TRUE(schema.contains("SEAI"));
    ASSERT_TRUE(schema.at("SCCO").contains("GHTG")) << "a table made like another has its fields";

    // Counted so that a wrong path or a reader that finds nothing fails at the end instead of
    // passing with no checks made.
    size_t checked = 0;
    for (const fs::directory_entry& file :
         fs::recursive_directory_iterator(test::SourceTree() / "src" / "franchise" / "season")) {
        if (file.path().extension() != ".cpp")
            continue;
        for (const Statement& statement : ReadStatements(file.path())) {
            ++checked;
            const Codes codes = ReadCodes(statement.text);
            // The fields of all the statement's tables together, as an unqualified field of a join
            // may come from either side.
            Fields known;
            for (const std::string& table : codes.tables) {
                EXPECT_TRUE(schema.contains(table)) << statement.file << ":" << statement.line << ": no table " << table
                                                    << " in \"" << statement.text << "\"";
                if (schema.contains(table))
                    known.insert(schema.at(table).begin(), schema.at(table).end());
            }
            for (const auto& [table, field] : codes.qualified) {
                // contains has to come first: at() throws for a table that is not in the map.
                EXPECT_TRUE(schema.contains(table) && schema.at(table).contains(field))
                    << statement.file << ":" << statement.line << ": no field " << table << "." << field;
            }
            if (codes.tables.empty() || std::ranges::any_of(codes.tables, [&](auto& t) { return !schema.contains(t); }))
                continue;  // the tables come at run time, or one is missing already
            for (const std::string& field : codes.fields) {
                EXPECT_TRUE(known.contains(field)) << statement.file << ":" << statement.line << ": no field " << field
                                                   << " in \"" << statement.text << "\"";
            }
        }
    }
    EXPECT_GT(checked, 100u) << "the season's sources hold statements";
}

TEST(SeasonStatements, TheReaderFindsCodesWhereTheyStand)
{
    // The bracketed value holds a four-letter word, text, which would turn up among the fields if
    // brackets were not read as one token.
    const Codes codes = ReadCodes("select GHTG into ?, GATG into ? from SCHD where SEWN = ? and SGNM = [a text]");
    EXPECT_EQ(codes.tables, (std::set<std::string>{"SCHD"}));
    EXPECT_EQ(codes.fields, (std::set<std::string>{"GHTG", "GATG", "SEWN", "SGNM"}));

    const Codes insert = ReadCodes("insert into CHOF set CCID = ?, SEYR = ?");
    EXPECT_EQ(insert.tables, (std::set<std::string>{"CHOF"}));
    EXPECT_EQ(insert.fields, (std::set<std::string>{"CCID", "SEYR"}));

    // The run-time database "?." is removed first, which leaves SKVR right behind from; both sides
    // of the on condition count as qualified pairs.
    const Codes qualified = ReadCodes("select CCID into ? from ?.SKVR inner join TEAM on TEAM.TGID = SKVR.TGID");
    EXPECT_EQ(qualified.tables, (std::set<std::string>{"SKVR", "TEAM"}));
    EXPECT_EQ(qualified.qualified.size(), 2u);
}

}  // namespace
}  // namespace franchise
