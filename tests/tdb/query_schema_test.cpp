// Every `_q` statement of the source names tables and fields that content/schema/ defines.
#include "content/database/schema.h"
#include "support/source_tree.h"
#include "tdb/language/lexer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using tdb::language::DbLexer;
using tdb::language::DbTextForm;
using Tok = tdb::language::DbTokenKind;

struct Statement {
    std::string text;
    std::string where;  ///< file and line
};

/// The `_q` literals of one source file, with adjacent literals joined as the compiler joins them.
std::vector<Statement> FindStatements(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string source = buffer.str();
    std::vector<Statement> found;
    std::string pending;
    size_t line = 1;
    size_t pendingLine = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n')
            ++line;
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            const size_t end = source.find('\n', i);
            if (end == std::string::npos)
                break;
            i = end - 1;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const size_t end = source.find("*/", i);
            if (end == std::string::npos)
                break;
            line += static_cast<size_t>(std::count(source.begin() + static_cast<ptrdiff_t>(i),
                                                   source.begin() + static_cast<ptrdiff_t>(end), '\n'));
            i = end + 1;
            continue;
        }
        if (c == '\'' && i > 0 && !std::isalnum(static_cast<unsigned char>(source[i - 1]))) {
            // A character literal; a quote after a digit separates digits.
            const size_t end = source.find('\'', i + 1 + (source[i + 1] == '\\' ? 1 : 0));
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        if (c == '"') {
            std::string literal;
            size_t j = i + 1;
            for (; j < source.size() && source[j] != '"'; ++j) {
                if (source[j] == '\\')
                    literal += source[++j];
                else
                    literal += source[j];
            }
            if (pending.empty())
                pendingLine = line;
            pending += literal;
            i = j;
            if (j + 1 < source.size() && source.compare(j + 1, 2, "_q") == 0) {
                found.push_back({pending, file.string() + ":" + std::to_string(pendingLine)});
                pending.clear();
            }
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            pending.clear();
    }
    return found;
}

/// The codes of a statement: which stand as tables and which as fields (with the table they name, if any).
struct Names {
    std::vector<core::FourCc> tables;
    std::vector<std::pair<core::FourCc, core::FourCc>> fields;  ///< table (None: any of the statement's), field
    bool tableFromArgument = false;
    std::vector<core::FourCc> made;  ///< tables that the statement makes
    bool whole = false;              ///< every token was read: no character that the lexer refuses stopped it
};

Names Collect(std::string_view text)
{
    Names names;
    DbLexer lexer(text, DbTextForm::Source);
    Tok previous = Tok::End;
    bool afterSelectInto = false;
    for (; lexer.Current().kind != Tok::End && lexer.Current().kind != Tok::Invalid; lexer.Advance()) {
        const tdb::language::DbToken& token = lexer.Current();
        const bool tablePosition = previous == Tok::From || previous == Tok::Join || previous == Tok::Update ||
                                   (previous == Tok::Into && lexer.Next().kind != Tok::Argument) ||
                                   (previous == Tok::On && afterSelectInto);
        if (token.kind == Tok::Select && lexer.Next().kind == Tok::Into)
            afterSelectInto = true;
        if (token.kind == Tok::Create)
            afterSelectInto = true;  // `create ? index on TABLE`
        const bool argumentTable =
            token.kind == Tok::Argument && (previous == Tok::From || previous == Tok::Update || previous == Tok::Join ||
                                            (previous == Tok::Into && lexer.Next().kind != Tok::Argument));
        if ((argumentTable || (token.kind == Tok::Code && tablePosition)) && lexer.Next().kind == Tok::Dot) {
            // DB.TABLE: a database, given or chosen at run time, and the table in it.
            lexer.Advance();
            lexer.Advance();
            if (lexer.Current().kind == Tok::Code)
                names.tables.push_back(core::FourCc{lexer.Current().value});
            else
                names.tableFromArgument = true;
            previous = Tok::Code;
            continue;
        }
        if (argumentTable)
            names.tableFromArgument = true;
        if (previous == Tok::Use) {
            previous = token.kind;  // a database
            continue;
        }
        if (token.kind == Tok::Code) {
            const core::FourCc code{token.value};
            if (lexer.Next().kind == Tok::Dot) {
                lexer.Advance();
                lexer.Advance();
                if (lexer.Current().kind == Tok::Code)
                    names.fields.emplace_back(code, core::FourCc{lexer.Current().value});
                previous = lexer.Current().kind;
                continue;
            }
            if (tablePosition) {
                if (previous == Tok::Into && afterSelectInto)
                    names.made.push_back(code);
                names.tables.push_back(code);
            } else {
                names.fields.emplace_back(core::FourCc::None, code);
            }
        }
        previous = token.kind;
    }
    names.whole = lexer.Current().kind == Tok::End;
    return names;
}

/// What the source names but content/schema/ lacks so far; a field of None stands for the whole table. The list may
/// only shrink: a test fails once the schema has one of them.
struct SchemaGap {
    core::FourCc table;
    core::FourCc field;
};
constexpr SchemaGap kSchemaGaps[] = {
    {core::FourCc{0x43484C49}, core::FourCc{0x484C4944}},  // CHLI.HLID, the mentor of a lineage row
};

bool IsGap(core::FourCc table, core::FourCc field)
{
    return std::any_of(std::begin(kSchemaGaps), std::end(kSchemaGaps), [&](const SchemaGap& gap) {
        return gap.table == table && (gap.field == core::FourCc::None || gap.field == field);
    });
}

TEST(QuerySchema, KnownGapsAreStillMissingFromTheSchema)
{
    const content::Schema schema(test::SourceTree() / "content" / "schema");
    for (const SchemaGap& gap : kSchemaGaps) {
        const content::TableSchema* table = schema.Find(gap.table);
        if (gap.field == core::FourCc::None)
            EXPECT_EQ(table, nullptr) << core::ToString(gap.table) << " is defined now: take it off the gaps";
        else
            EXPECT_TRUE(table == nullptr || table->FindField(gap.field) == nullptr)
                << core::ToString(gap.table) << "." << core::ToString(gap.field) << " is defined now";
    }
}

TEST(QuerySchema, EveryStatementOfTheSourceNamesKnownTablesAndFields)
{
    const std::filesystem::path root = test::SourceTree();
    const content::Schema schema(root / "content" / "schema");
    size_t statements = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        for (const Statement& statement : FindStatements(entry.path())) {
            ++statements;
            const Names names = Collect(statement.text);
            EXPECT_TRUE(names.whole) << statement.where << ": a character no statement takes in \"" << statement.text
                                     << "\"";
            std::vector<const content::TableSchema*> tables;
            for (const core::FourCc table : names.tables) {
                if (std::find(names.made.begin(), names.made.end(), table) != names.made.end())
                    continue;
                if (IsGap(table, core::FourCc::None))
                    continue;
                const content::TableSchema* found = schema.Find(table);
                EXPECT_NE(found, nullptr)
                    << statement.where << ": no table " << core::ToString(table) << " in \"" << statement.text << "\"";
                if (found != nullptr)
                    tables.push_back(found);
            }
            for (const auto& [table, field] : names.fields) {
                const bool gap = std::any_of(names.tables.begin(), names.tables.end(),
                                             [&](core::FourCc named) { return IsGap(named, field); });
                const auto inSome = [&](const auto& candidates) {
                    return std::any_of(candidates.begin(), candidates.end(), [&](const auto& candidate) {
                        if constexpr (std::is_pointer_v<std::decay_t<decltype(candidate)>>)
                            return candidate->FindField(field) != nullptr;
                        else
                            return candidate.FindField(field) != nullptr;
                    });
                };
                bool known = gap;
                if (!known && table != core::FourCc::None) {
                    const content::TableSchema* named = schema.Find(table);
                    known = named == nullptr || named->FindField(field) != nullptr;
                } else if (!known) {
                    // A table chosen at run time, or made by the statement: the field must be one of some table.
                    const bool anyTable =
                        names.tableFromArgument || !names.made.empty() || tables.size() != names.tables.size();
                    known = anyTable ? inSome(schema.Tables()) : inSome(tables);
                }
                EXPECT_TRUE(known) << statement.where << ": no field " << core::ToString(field) << " in \""
                                   << statement.text << "\"";
            }
        }
    }
    EXPECT_GT(statements, 0u);
}

TEST(QuerySchema, LiteralsAreFoundWholeAcrossAdjacentStrings)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("query_schema_probe_" + std::to_string(::getpid()) + ".cpp");
    {
        std::ofstream out(file);
        out << "// \"select X from Y\"_q in a comment\n"
               "auto a = DbExec(\"select PGID into ? from PLAY \"\n"
               "                \"where TGID = ?\"_q, &p, t);\n"
               "auto b = \"not a statement\";\n";
    }
    const std::vector<Statement> found = FindStatements(file);
    std::filesystem::remove(file);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "select PGID into ? from PLAY where TGID = ?");
    EXPECT_FALSE(Collect("select PGID into ? from PLAY; where TGID = ?").whole);
    const Names names = Collect(found[0].text);
    EXPECT_EQ(names.tables, (std::vector<core::FourCc>{core::FourCc{0x504C4159}}));  // PLAY
    EXPECT_EQ(names.fields.size(), 2u);
}

}  // namespace
