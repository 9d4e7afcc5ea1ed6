/*
 * Turns the text of the route tables into one database image per table. BuildRouteTables walks the
 * lines in order with at most one RouteTableBuilder open; ReadRoute makes a script of commands
 * from each `route` line, and the builder stores it as rows. The open builder is closed into the
 * result when the next `table` line comes or the lines end, so a route belongs to the last table
 * named above it. Both tables must appear exactly once, and each needs at least one route.
 */
#include "content/playbooks/routes.h"

#include "content/database/builder.h"
#include "content/playbooks/text_lines.h"
#include "core/four_cc.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/setup/designer_presets.h"
#include "tdb/value.h"

#include <array>
#include <optional>
#include <string>

namespace content::playbooks {
namespace {

using namespace core::literals;

// A flag in a command's first byte; ReadRoute leaves it set on the last command of a route alone.
constexpr uint8_t kEndMark = 0x80;
// The fault text in ReadRoute spells this number out, so the two must change together.
constexpr size_t kMostCommands = 10;
/// The largest name that a route record holds, with room for its terminator.
constexpr size_t kMostNameBytes = 51;

struct TableName {
    const char* word;
    int32_t item;
};
constexpr std::array<TableName, 2> kTables = {{
    {"options", match::kOptionRoutesItem},
    {"hot", match::kCustomHotRoutesItem},
}};

/// The commands of a route line after its name: `cmd B0 B1 B2 B3 ...`, or `at X Y "entry" "option"` of the
/// designer's menus for a receiver at that spot.
match::DesignerScript ReadRoute(TextLine& line)
{
    match::DesignerScript script;
    if (line.Peek() == "cmd") {
        while (line.Accept("cmd")) {
            match::AssignmentCommand command;
            for (uint8_t& byte : command.bytes)
                byte = static_cast<uint8_t>(line.Integer("a command byte", 0, 255));
            script.push_back(command);
        }
        line.ExpectEnd();
    } else {
        // A line with only a name also ends up here and fails, since Peek then gives nothing that
        // equals `cmd`.
        line.Expect("at");
        match::DesignerPlayer player;
        player.x = line.Real("the receiver's x");
        player.y = line.Real("the receiver's y");
        const std::string entry = line.Word("a menu entry");
        const std::string option = line.AtEnd() ? std::string{} : line.Word("an option");
        line.ExpectEnd();
        const std::vector<match::DesignerMenuEntry> menus =
            match::DesignerBuildOffenseMenus(player, match::DesignerCategory::Pass);
        const match::DesignerMenuOption* found = match::DesignerFindOption(menus, entry, option);
        if (found == nullptr)
            line.Fail("a receiver's menus have no \"" + entry + "\" / \"" + option + "\"");
        script = found->script;
    }
    // The `cmd` form has read at least one command by now, so an empty script can only come from a
    // menu option. It must be refused before back() is used below.
    if (script.empty() || script.size() > kMostCommands)
        line.Fail("a route has 1 to 10 commands");
    // The mark is cleared everywhere before it is set on the last command, so a mark typed in the
    // text or left by the menus cannot end a route early: first bytes 0x85 and 0x03 become 0x05
    // and 0x83.
    for (match::AssignmentCommand& command : script)
        command.bytes[0] = static_cast<uint8_t>(command.bytes[0] & ~kEndMark);
    script.back().bytes[0] |= kEndMark;
    return script;
}

// Gathers the routes of one table. Each route is one OPTM row, tied by its id to one PSAL row per
// command.
class RouteTableBuilder {
public:
    RouteTableBuilder(const Schema& schema, int32_t item, const std::filesystem::path& file) : db_(schema)
    {
        built_.item = item;
        built_.file = file;
        db_.AddTable("OPTM"_cc);
        db_.AddTable("PSAL"_cc);
    }

    void Add(TextLine& line)
    {
        const std::string name = line.Word("the route's name");
        if (name.size() > kMostNameBytes)
            line.Fail("a route's name has at most 51 letters");
        const match::DesignerScript script = ReadRoute(line);
        // Ids run from 1 in the order of the text, and the same id serves as OPTI and PSAL. Moving
        // a route in the text therefore renumbers it.
        const int32_t id = ++count_;
        db_.AddRow("OPTM"_cc, {{"OPTI"_cc, id}, {"PSAL"_cc, id}, {"ARTL"_cc, 0}, {"name"_cc, name}});
        for (size_t step = 0; step < script.size(); ++step) {
            const std::array<uint8_t, 4>& b = script[step].bytes;
            db_.AddRow("PSAL"_cc, {{"PSAL"_cc, id},
                                   {"step"_cc, static_cast<int32_t>(step)},
                                   {"code"_cc, b[0]},
                                   {"val1"_cc, b[1]},
                                   {"val2"_cc, b[2]},
                                   {"val3"_cc, b[3]}});
        }
    }

    [[nodiscard]] int32_t Count() const { return count_; }
    [[nodiscard]] BuiltRouteTable Finish()
    {
        built_.image = db_.Image();
        return built_;
    }

private:
    DatabaseBuilder db_;
    BuiltRouteTable built_;
    int32_t count_ = 0;
};

}  // namespace

std::vector<BuiltRouteTable> BuildRouteTables(const Schema& schema, const std::filesystem::path& file)
{
    std::vector<TextLine> lines = ReadLines(file);
    std::vector<BuiltRouteTable> built;
    std::vector<bool> seen(kTables.size(), false);
    // Empty until the first `table` line, which is how a route without a table is noticed.
    std::optional<RouteTableBuilder> table;
    const auto finish = [&] {
        if (table.has_value()) {
            if (table->Count() == 0)
                throw Error(file, "a route table without routes");
            built.push_back(table->Finish());
        }
    };
    for (TextLine& line : lines) {
        const std::string& word = line.Word("a statement");
        if (word == "table") {
            const std::string& kind = line.Word("the table: options or hot");
            line.ExpectEnd();
            // One past the last index stands for "no such word".
            size_t which = kTables.size();
            for (size_t i = 0; i < kTables.size(); ++i) {
                if (kind == kTables[i].word)
                    which = i;
            }
            if (which == kTables.size())
                line.Fail("a route table is `options` or `hot`");
            if (seen[which])
                line.Fail("the table `" + kind + "` is given twice");
            seen[which] = true;
            // The earlier table must be stored first, because emplace destroys its builder.
            finish();
            table.emplace(schema, kTables[which].item, file);
        } else if (word == "route") {
            if (!table.has_value())
                line.Fail("a route comes after its table");
            table->Add(line);
        } else {
            line.Fail("unknown statement `" + word + "`");
        }
    }
    // No further `table` line closes the last table, so it is stored here. For a file without
    // statements this does nothing, and the check below reports the missing table.
    finish();
    for (size_t i = 0; i < kTables.size(); ++i) {
        if (!seen[i])
            throw Error(file, std::string("the table `") + kTables[i].word + "` is missing");
    }
    return built;
}

}  // namespace content::playbooks
