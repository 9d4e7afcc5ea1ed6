/*
 * Reads the schema, league, news and dialogue once, then builds every database image from them and
 * writes the results as output files. Rows start as lists of cells, are matched against the
 * schema's columns to become typed values, and go into a builder whose image is either an output
 * by itself or one numbered item of a resource file. The writing steps share only data that stays
 * constant after construction, so none depends on another having run. Errors are thrown, and they
 * end the compile.
 */
#include "content/league/compile.h"

#include "content/database/builder.h"
#include "content/dialogue/dialogue.h"
#include "content/league/league.h"
#include "content/league/teams.h"
#include "content/news/news.h"
#include "core/resource/resource_writer.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/season/steps/draft_classes.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace content::league {
namespace {

namespace fs = std::filesystem;
using franchise::TemplateItem;

// The three columns that tie a row to a team: directly, through one of its players, or through one
// of its skivors. TeamRows tries them in this order.
constexpr FourCc kTeamId = "TGID"_cc;
constexpr FourCc kPlayerId = "PGID"_cc;
constexpr FourCc kSkivorId = "CCID"_cc;
constexpr FourCc kUserField = "UGID"_cc;
/// The user id of the user options' row that belongs to no user.
constexpr int32_t kNoUser = -1;

/// The texts of content/text/: one file for each table of texts, named for it.
struct TextFile {
    const char* name;
    FourCc table;
};
// AddTexts does not check that a database has these tables, so both must belong to the place whose
// file is written with texts.
constexpr TextFile kTextFiles[] = {{"front_end.txt", "UIFE"_cc}, {"in_game.txt", "UIIG"_cc}};

// Only whole numbers look at the column: they are held as 64 bits in a cell and must become the
// 32-bit kind that the column stores. A 5 becomes uint32_t 5 in an unsigned column and 5.0f in a
// float one. Reals, texts and bytes keep their own type whatever the column says.
tdb::DbValue ValueOf(const Cell& cell, const tdb::DbFieldDesc& column)
{
    if (const auto* number = std::get_if<int64_t>(&cell.value)) {
        if (column.type == tdb::DbValueType::Unsigned)
            return static_cast<uint32_t>(*number);
        if (column.type == tdb::DbValueType::Float)
            return static_cast<float>(*number);
        return static_cast<int32_t>(*number);
    }
    if (const auto* real = std::get_if<float>(&cell.value))
        return *real;
    if (const auto* text = std::get_if<std::string>(&cell.value))
        return tdb::DbValue(*text);
    return tdb::DbValue(std::span<const uint8_t>(std::get<std::vector<uint8_t>>(cell.value)));
}

// A cell whose field the table lacks is an error, reported at the table's own file and line in the
// schema, because that is where the field would have to be declared.
tdb::DbValueList ValuesOf(const TableSchema& table, const Row& row)
{
    tdb::DbValueList values;
    for (const Cell& cell : row) {
        const tdb::DbFieldDesc* column = table.FindField(cell.field);
        if (column == nullptr)
            throw Error(table.file, table.line, ToString(table.code) + " has no field " + ToString(cell.field));
        values.Add(cell.field, ValueOf(cell, *column));
    }
    return values;
}

/// Whether a cell of that number is in the row.
bool RowHas(const Row& row, FourCc field, int64_t value)
{
    // A cell that holds a real, a text or bytes never matches, even under the right field.
    return std::ranges::any_of(row, [&](const Cell& cell) {
        const auto* number = std::get_if<int64_t>(&cell.value);
        return cell.field == field && number != nullptr && *number == value;
    });
}

// Gives the first whole number under the field, or nothing when the field is missing or holds
// another type, so callers must handle a row without the id they look for.
std::optional<int64_t> NumberIn(const Row& row, FourCc field)
{
    for (const Cell& cell : row) {
        if (cell.field == field && std::holds_alternative<int64_t>(cell.value))
            return std::get<int64_t>(cell.value);
    }
    return std::nullopt;
}

/// The items of one resource file, by number; numbers that are not given are empty items.
class Items {
public:
    void Add(uint16_t item, std::vector<uint8_t> bytes)
    {
        if (!items_.emplace(item, std::move(bytes)).second)
            throw Error("item " + std::to_string(item) + " of a resource file is given twice");
    }

    [[nodiscard]] std::vector<uint8_t> File() const
    {
        // The count comes from the highest number, not from how many items were added: with items
        // 0 and 2 given it is 3, and item 1 is written empty. This keeps each item at the number
        // it was added under. The map is ordered, so its last key is the highest.
        const uint16_t count = items_.empty() ? 0 : static_cast<uint16_t>(items_.rbegin()->first + 1);
        core::ResWriter writer = core::ResWriterCreate({.itemCount = count});
        for (uint16_t item = 0; item < count; ++item) {
            const auto found = items_.find(item);
            const std::span<const uint8_t> bytes =
                found == items_.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(found->second);
            // A result of 0 counts as a failure only for an item that has bytes; the empty items
            // that fill gaps may return it.
            if (core::ResWriterAddItem(writer, {}, std::as_bytes(bytes), 0) == 0 && !bytes.empty())
                throw Error("item " + std::to_string(item) + " does not fit a resource file");
        }
        const std::vector<std::byte> file = core::ResWriterFinish(writer);
        const auto* first = reinterpret_cast<const uint8_t*>(file.data());
        return {first, first + file.size()};
    }

private:
    std::map<uint16_t, std::vector<uint8_t>> items_;
};

class Compiler {
public:
    // All input is read here, before Run writes any output, so a source that cannot be read stops
    // the compile with nothing written. The league is generated a single time, which keeps ids the
    // same across the templates, the teams and the draft classes.
    explicit Compiler(const Job& job)
        : job_(job), schema_(job.source / "schema"), league_(GenerateLeague(job.source / "league")),
          news_(news::ReadNews(job.source / "news")), dialogue_(dialogue::ReadDialogue(job.source / "dialogue"))
    {}

    void Run()
    {
        WriteTemplates();
        WriteTeams();
        WriteDraftClasses();
        WriteDataFile(Place::Stream, "strmdata.db", WithTexts::Yes);
        WriteDataFile(Place::Conversation, "convdata.db", WithTexts::No);
        WriteDataFile(Place::Progression, "progdata.db", WithTexts::No);
    }

private:
    enum class WithTexts { No, Yes };

    // Takes rows for more tables than the database has: a table that the schema knows but this
    // database lacks is skipped, so one set of rows can serve every place. Tables must therefore
    // be added to a builder before this call, or their rows are left out silently.
    void AddRows(DatabaseBuilder& database, const Tables& tables) const
    {
        for (const auto& [code, rows] : tables) {
            // Rows of a table that the schema does not know would be lost without a word.
            if (schema_.Find(code) == nullptr)
                throw Error("the league makes rows of " + ToString(code) + ", which no schema has");
            if (!database.Has(code))
                continue;
            const TableSchema& table = *schema_.Find(code);
            for (const Row& row : rows)
                database.AddRow(code, ValuesOf(table, row));
        }
    }

    /// The tables of a place, the fixed rows and the reference rows.
    void Prepare(DatabaseBuilder& database) const
    {
        database.AddFixedRows(job_.source / "tables");
        AddRows(database, league_.reference);
        AddNewsRows(database);
    }

    /// Which items of the story and mail files belong to each story and each kind of mail.
    void AddNewsRows(DatabaseBuilder& database) const
    {
        struct NewsTable {
            FourCc table;
            FourCc owner;
            FourCc item;
            news::TextKind kind;
        };
        constexpr NewsTable kTables[] = {{"stTX"_cc, "stEI"_cc, "stTI"_cc, news::TextKind::Body},
                                         {"stHD"_cc, "stEI"_cc, "stHI"_cc, news::TextKind::Headline},
                                         {"stCP"_cc, "stEI"_cc, "stCI"_cc, news::TextKind::Caption},
                                         {"ETPL"_cc, "EMTP"_cc, "EMID"_cc, news::TextKind::Mail}};
        for (const NewsTable& t : kTables) {
            if (!database.Has(t.table))
                continue;
            // The position in this list is the item number, so its order must be that of the items
            // in the text file. Owners 12, 12, 15 give the rows (12, 0), (12, 1) and (15, 2),
            // which is how one story comes to have several texts.
            const news::TextItems items = news::ItemsOf(news_, t.kind);
            for (size_t n = 0; n < items.owners.size(); ++n) {
                // A mail's kind is signed; a story id is not.
                const tdb::DbValue owner = t.kind == news::TextKind::Mail
                                               ? tdb::DbValue(items.owners[n])
                                               : tdb::DbValue(static_cast<uint32_t>(items.owners[n]));
                database.AddRow(t.table, {{t.owner, owner}, {t.item, static_cast<uint32_t>(n)}});
            }
        }
    }

    /// The reference rows with the career's: a table of one row, such as the season's state, is the career's own.
    Tables CareerWithReference() const
    {
        // Works on a copy, since the reference rows alone are still needed for the other
        // databases.
        Tables tables = league_.reference;
        for (const auto& [code, rows] : league_.career) {
            std::vector<Row>& merged = tables[code];
            const TableSchema* table = schema_.Find(code);
            // With a capacity of one there is no room for both rows, so the reference row gives
            // way. In larger tables the career's rows follow the reference rows.
            if (table != nullptr && table->capacity == 1)
                merged.clear();
            merged.insert(merged.end(), rows.begin(), rows.end());
        }
        return tables;
    }

    /// A franchise lacks the standard tables, which its table list names; they are copied in when it opens.
    void AddFranchiseTables(DatabaseBuilder& database, const Tables& rows) const
    {
        // A table that is in both places is only listed in TABL, not created. The tables have to
        // exist before the rows below are added, as AddRows passes over those it does not find.
        for (const TableSchema& table : schema_.Tables()) {
            if (table.IsIn(Place::Franchise) && !table.IsIn(Place::Standard))
                database.AddTable(table.code);
        }
        for (const TableSchema& table : schema_.Tables()) {
            if (table.IsIn(Place::Standard))
                database.AddRow("TABL"_cc, {{"TREF"_cc, static_cast<uint32_t>(table.code)}, {"TFLS"_cc, 1u}});
        }
        database.AddFixedRows(job_.source / "tables");
        AddRows(database, rows);
    }

    /// One row for each options table, with the defaults of the numbered settings.
    static void AddSettingRows(DatabaseBuilder& database, std::initializer_list<FourCc> tables)
    {
        for (const FourCc table : tables) {
            if (!database.Has(table))
                continue;
            tdb::DbValueList row;
            for (const franchise::SettingCode& code : franchise::kSettingsCodeTable) {
                // Several settings may name the same column; the first in the code table supplies
                // the default, and later ones are ignored.
                if (code.table == table && !row.Has(code.column))
                    row.Add(code.column, uint32_t{code.initial});
            }
            database.AddRow(table, row);
            // The user options also have the row of no user, with the same defaults, which a match reads for its
            // sides; the first row stays the first user's, which the options screens read and write.
            if (table == franchise::kUserOptions) {
                row.Add(kUserField, int32_t{kNoUser});
                database.AddRow(table, row);
            }
        }
    }

    void WriteTemplates() const
    {
        Items pack;
        // The image is taken at the moment of the call, so a database must have all its rows by
        // then. Items are stored by number, so the order of the calls does not matter, but using a
        // number twice throws.
        const auto add = [&pack](TemplateItem item, const DatabaseBuilder& database) {
            pack.Add(static_cast<uint16_t>(item), database.Image());
        };

        DatabaseBuilder league(schema_, Place::League);
        league.AddFixedRows(job_.source / "tables");
        AddRows(league, CareerWithReference());
        add(TemplateItem::League, league);

        // The empty and the ready franchise have the same tables. The empty one gets only
        // reference rows, while the ready one also gets the career and a row of defaults for the
        // game and user options.
        DatabaseBuilder empty(schema_);
        AddFranchiseTables(empty, league_.reference);
        add(TemplateItem::EmptyFranchise, empty);

        DatabaseBuilder ready(schema_);
        AddFranchiseTables(ready, CareerWithReference());
        AddSettingRows(ready, {franchise::kGameOptions, franchise::kUserOptions});
        add(TemplateItem::ReadyFranchise, ready);

        DatabaseBuilder schedule(schema_, Place::Schedule);
        AddRows(schedule, {{"SCHD"_cc, league_.scheduleTemplate}});
        add(TemplateItem::Schedule, schedule);

        DatabaseBuilder standard(schema_, Place::Standard);
        Prepare(standard);
        add(TemplateItem::Standard, standard);

        // No table or row is added to this one; the dialogue goes into convdata.db instead.
        add(TemplateItem::Conversation, DatabaseBuilder(schema_));

        DatabaseBuilder settings(schema_, Place::Settings);
        Prepare(settings);
        AddSettingRows(settings, {franchise::kGameOptions, franchise::kSystemOptions, franchise::kUserOptions,
                                  franchise::kDetailOptions, franchise::kMouseOptions});
        add(TemplateItem::Settings, settings);

        DatabaseBuilder user(schema_, Place::User);
        user.AddRow("UINF"_cc, {{"UGID"_cc, 0}});
        add(TemplateItem::User, user);

        WriteOutput(job_, franchise::kTemplateFile, pack.File());
    }

    /// One team's rows: those with its id, and those of its players, its staff and the places that its row names.
    Tables TeamRows(franchise::TeamId team) const
    {
        // The ids are gathered first because many tables name only a player or a skivor, and their
        // rows can be given to a team only by knowing whose ids are its own.
        std::set<int64_t> players;
        std::set<int64_t> skivors;
        const Tables& career = league_.career;
        for (const Row& row : career.at("PLAY"_cc)) {
            if (RowHas(row, kTeamId, team))
                players.insert(NumberIn(row, kPlayerId).value_or(-1));
        }
        for (const Row& row : career.at("SKVR"_cc)) {
            if (RowHas(row, kTeamId, team))
                skivors.insert(NumberIn(row, kSkivorId).value_or(-1));
        }
        const auto teamRow =
            std::ranges::find_if(career.at("TEAM"_cc), [&](const Row& row) { return RowHas(row, kTeamId, team); });
        // The first column found decides: a row with both a team id and a player id is judged by
        // the team id alone. A table with none of the three is taken for a place, and its first
        // field must then be its key, under the same code as in the team's row. If the team's row
        // holds 7 there, only the row with key 7 is kept. Without a team row no place is kept.
        const auto belongs = [&](const TableSchema& table, const Row& row) {
            if (table.FindField(kTeamId) != nullptr)
                return RowHas(row, kTeamId, team);
            if (table.FindField(kPlayerId) != nullptr)
                return players.contains(NumberIn(row, kPlayerId).value_or(-1));
            if (table.FindField(kSkivorId) != nullptr)
                return skivors.contains(NumberIn(row, kSkivorId).value_or(-1));
            // A place of the team's, such as its city, is the row whose key the team's row holds.
            const std::optional<int64_t> key = NumberIn(row, table.fields.front().code);
            return key && teamRow != career.at("TEAM"_cc).end() && RowHas(*teamRow, table.fields.front().code, *key);
        };

        Tables rows;
        for (const auto& [code, all] : career) {
            const TableSchema* table = schema_.Find(code);
            if (table == nullptr || !table->IsIn(Place::Team))
                continue;
            for (const Row& row : all) {
                if (belongs(*table, row))
                    rows[code].push_back(row);
            }
        }
        return rows;
    }

    // A team's item number is its position in this list: the slots from 0 to kTeamCount - 1, then
    // the special teams in their own order. Reordering the list would move teams to other items.
    void WriteTeams() const
    {
        std::vector<franchise::TeamId> teams;
        for (int slot = 0; slot < kTeamCount; ++slot)
            teams.push_back(TeamOf(slot));
        std::ranges::copy(kSpecialTeams, std::back_inserter(teams));

        Items pack;
        for (size_t item = 0; item < teams.size(); ++item) {
            // A team's image is only read from, so each table is just large enough.
            const Tables rows = TeamRows(teams[item]);
            DatabaseBuilder team(schema_);
            for (const TableSchema& table : schema_.Tables()) {
                if (!table.IsIn(Place::Team))
                    continue;
                const auto found = rows.find(table.code);
                // The capacity is the number of rows but at least 1, so a table without rows for
                // this team is still present in its image.
                team.AddTable(table.code, std::max<int32_t>(
                                              1, found == rows.end() ? 0 : static_cast<int32_t>(found->second.size())));
            }
            AddRows(team, rows);
            pack.Add(static_cast<uint16_t>(item), team.Image());
        }
        WriteOutput(job_, "db_teams.dat", pack.File());
    }

    /// One database for each year's class of prospects, with only their PLAY rows.
    void WriteDraftClasses() const
    {
        // Item n of the file is class n, so the count has to agree with the constant shared with
        // the game before anything is packed.
        if (std::ssize(league_.draftClasses) != franchise::kDraftClassCount)
            throw Error("the league makes " + std::to_string(league_.draftClasses.size()) + " draft classes, and " +
                        std::to_string(franchise::kDraftClassCount) + " are wanted");
        Items pack;
        for (size_t number = 0; number < league_.draftClasses.size(); ++number) {
            const std::vector<Row>& prospects = league_.draftClasses[number];
            DatabaseBuilder draftClass(schema_);
            draftClass.AddTable("PLAY"_cc, std::max<int32_t>(1, static_cast<int32_t>(prospects.size())));
            AddRows(draftClass, {{"PLAY"_cc, prospects}});
            pack.Add(static_cast<uint16_t>(number), draftClass.Image());
        }
        WriteOutput(job_, franchise::kDraftClassFile, pack.File());
    }

    // Each line is split at its first ` = `, so the text may contain another: `ABCD = x = y` has
    // the id ABCD and the text `x = y`. Lines that are empty or begin with # are skipped, so an id
    // cannot begin with #.
    void AddTexts(DatabaseBuilder& database) const
    {
        for (const TextFile& file : kTextFiles) {
            const fs::path path = job_.source / "text" / file.name;
            std::istringstream lines(ReadText(path));
            // Made anew for each file: an id may appear once in each, since the files fill
            // different tables.
            std::set<std::string> ids;
            size_t number = 0;
            for (std::string line; std::getline(lines, line);) {
                // Counted before any line is skipped, so that errors give the line's true place in
                // the file.
                ++number;
                if (line.empty() || line.front() == '#')
                    continue;
                const size_t equals = line.find(" = ");
                const std::string id = line.substr(0, equals);
                if (equals == std::string::npos || id.size() != 4 || id.find(' ') != std::string::npos)
                    throw Error(path, number, "expected an id of four characters, ` = ` and the text");
                if (!ids.insert(id).second)
                    throw Error(path, number, "the id " + id + " has a text already");
                try {
                    database.AddRow(file.table, {{"UISK"_cc, id}, {"UISD"_cc, line.substr(equals + 3)}});
                } catch (const Error& error) {
                    // Thrown again with the path and line of the text, which the builder is not
                    // given.
                    throw Error(path, number, error.what());
                }
            }
        }
    }

    void WriteDataFile(Place place, const char* name, WithTexts texts) const
    {
        DatabaseBuilder database(schema_, place);
        Prepare(database);
        if (texts == WithTexts::Yes)
            AddTexts(database);
        // Dialogue rows are already lists of typed values, so they go straight to the builder
        // without the conversion in AddRows, and without its skipping of absent tables.
        if (place == Place::Conversation) {
            for (const auto& [table, rows] : dialogue_) {
                for (const tdb::DbValueList& row : rows)
                    database.AddRow(table, row);
            }
        }
        WriteOutput(job_, name, database.Image());
    }

    // Held by reference, so the job must outlive the compiler; CompileDatabases uses the compiler
    // only within its own call.
    const Job& job_;
    const Schema schema_;
    const League league_;
    const news::News news_;
    const dialogue::DialogueTables dialogue_;
};

}  // namespace

void CompileDatabases(const Job& job)
{
    Compiler(job).Run();
}

}  // namespace content::league
