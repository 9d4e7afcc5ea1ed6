/*
 * Parses the schema text into `TableSchema` records, one line at a time. `Reader` cuts each line
 * into words with `Line`, and the free `Read...` functions take those words from left to right and
 * throw with file and line at the first one that does not fit. A `table` line opens a table, and
 * the field and index lines after it go to the newest one. Links made with `like` are only noted
 * while reading; `Finish` resolves them once all files are in, so a model may be declared after
 * the tables that use it.
 */
#include "content/database/schema.h"

#include "content/common/job.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace content {
namespace {

using core::FourCc;
using tdb::DbValueType;

constexpr int32_t kMaxNumberBits = 32;
constexpr int32_t kMaxTextBytes = 8191;

constexpr std::pair<std::string_view, Place> kPlaceNames[] = {
    {"franchise", Place::Franchise},       {"league", Place::League},
    {"standard", Place::Standard},         {"stream", Place::Stream},
    {"conversation", Place::Conversation}, {"progression", Place::Progression},
    {"settings", Place::Settings},         {"user", Place::User},
    {"schedule", Place::Schedule},         {"team", Place::Team},
    {"runtime", Place::Runtime},           {"playbook", Place::Playbook},
    {"routes", Place::RouteOptions},
};

/// The words of one line, taken from left to right.
class Line {
public:
    Line(const std::filesystem::path& file, size_t number, const std::string& text) : file_(file), number_(number)
    {
        // A `#` starts a comment wherever it stands, even inside a word. Without one, `find` gives
        // `npos` and `substr` keeps the whole line.
        std::istringstream stream(text.substr(0, text.find('#')));
        for (std::string word; stream >> word;)
            words_.push_back(word);
    }

    [[noreturn]] void Fail(const std::string& what) const { throw Error(file_, number_, what); }
    bool AtEnd() const { return next_ == words_.size(); }

    // Takes the next word only if it matches; otherwise the word stays for the next attempt, which
    // is how the readers try one keyword after another.
    bool Accept(std::string_view word)
    {
        const bool found = !AtEnd() && words_[next_] == word;
        next_ += found;
        return found;
    }

    void Expect(const std::string& word)
    {
        if (!Accept(word))
            Fail("expected `" + word + "`");
    }

    // The reference stays good as long as this `Line` lives, because `words_` does not change
    // after the constructor.
    const std::string& Word(const std::string& what)
    {
        if (AtEnd())
            Fail("expected " + what);
        return words_[next_++];
    }

    FourCc Code()
    {
        const std::string& word = Word("a four-character code");
        // A few tables have a code of three letters and a zero byte.
        const std::optional<FourCc> code = word.size() == 3 ? core::ParseFourCc(word + '\0') : core::ParseFourCc(word);
        if (!code)
            Fail("`" + word + "` is not a four-character code");
        return *code;
    }

    int32_t Number(int32_t least, int32_t most)
    {
        const std::string& word = Word("a number");
        int32_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up, so `12x` fails just as an overflowing or out-of-range
        // number does.
        if (error != std::errc() || end != word.data() + word.size() || value < least || value > most)
            Fail("`" + word + "` is not a number from " + std::to_string(least) + " to " + std::to_string(most));
        return value;
    }

private:
    const std::filesystem::path& file_;
    size_t number_;
    std::vector<std::string> words_;
    size_t next_ = 0;
};

Place ReadPlace(Line& line)
{
    const std::string& word = line.Word("a place");
    for (const auto& [name, place] : kPlaceNames) {
        if (name == word)
            return place;
    }
    line.Fail("unknown place `" + word + "`");
}

/// Returns the table that this one is like, or None.
FourCc ReadTableHead(Line& line, TableSchema& table)
{
    table.code = line.Code();
    line.Expect("rows");
    table.capacity = line.Number(0, tdb::kMaxCapacity);
    line.Expect("in");
    // At least one place is required, and `like` is looked for only after a place: `in league team
    // like ABCD` gives two places and the model ABCD. Words after the model are left for
    // `ReadFile` to refuse.
    do {
        table.places.push_back(ReadPlace(line));
        if (line.Accept("like"))
            return line.Code();
    } while (!line.AtEnd());
    return FourCc::None;
}

tdb::DbFieldDesc ReadField(Line& line)
{
    const FourCc code = line.Code();
    const auto width = [&](int32_t most) { return static_cast<uint32_t>(line.Number(1, most)); };
    if (line.Accept("int"))
        return {code, DbValueType::Signed, width(kMaxNumberBits)};
    if (line.Accept("uint"))
        return {code, DbValueType::Unsigned, width(kMaxNumberBits)};
    if (line.Accept("float"))
        return {code, DbValueType::Float, kMaxNumberBits};
    // Text and bytes are written with a length in bytes but kept in bits like the other widths, so
    // `text 20` becomes 160.
    if (line.Accept("text"))
        return {code, DbValueType::Text, 8 * width(kMaxTextBytes)};
    if (line.Accept("bytes"))
        return {code, DbValueType::Bytes, 8 * width(kMaxTextBytes)};
    line.Fail("expected int, uint, float, text or bytes");
}

IndexSchema ReadIndex(Line& line)
{
    IndexSchema index{line.Code()};
    index.uniqueness = line.Accept("unique") ? tdb::DbUniqueness::Unique : tdb::DbUniqueness::Duplicates;
    line.Expect("by");
    // The keys keep the order of the line, and `desc` applies just to the field before it.
    do {
        const FourCc field = line.Code();
        index.keys.push_back({field, line.Accept("desc") ? tdb::DbDirection::Descending : tdb::DbDirection::Ascending});
    } while (!line.AtEnd());
    return index;
}

/// False when the table has the field in another form.
bool AddField(TableSchema& table, const tdb::DbFieldDesc& field)
{
    // Repeating a field in the same form is accepted and changes nothing; the field keeps its
    // first position.
    if (const tdb::DbFieldDesc* earlier = table.FindField(field.code))
        return *earlier == field;
    table.fields.push_back(field);
    return true;
}

class Reader {
public:
    void ReadFile(const std::filesystem::path& file)
    {
        // Remembers how many tables earlier files gave. Until this file opens its own table, a
        // field or index line is refused instead of being added to the last table of another file.
        const size_t tablesBefore = tables_.size();
        std::istringstream text(ReadText(file));
        size_t number = 0;
        for (std::string content; std::getline(text, content);) {
            Line line(file, ++number, content);
            if (line.AtEnd())
                continue;
            if (line.Accept("table"))
                StartTable(line, {.file = file, .line = number});
            else if (tables_.size() == tablesBefore)
                line.Fail("expected `table`");
            else if (line.Accept("index"))
                tables_.back().indexes.push_back(ReadIndex(line));
            else if (!AddField(tables_.back(), ReadField(line)))
                line.Fail("the table already has this field, in another form");
            if (!line.AtEnd())
                line.Fail("too many words");
        }
    }

    std::vector<TableSchema> Finish()
    {
        for (TableSchema& table : tables_)
            Inherit(table);
        return std::move(tables_);
    }

private:
    // The pointer goes into `tables_` and holds only until that vector grows, so `StartTable` uses
    // it up before its `push_back`.
    TableSchema* Find(FourCc code)
    {
        const auto found = std::ranges::find(tables_, code, &TableSchema::code);
        return found == tables_.end() ? nullptr : &*found;
    }

    void StartTable(Line& line, TableSchema table)
    {
        const FourCc model = ReadTableHead(line, table);
        if (const TableSchema* earlier = Find(table.code))
            line.Fail("already declared in " + earlier->file.filename().string());
        if (model != FourCc::None)
            models_[table.code] = model;
        tables_.push_back(std::move(table));
    }

    /// A table's own line for a field holds over its model's.
    void Inherit(TableSchema& table)
    {
        // Taking the link out before following it means each table is filled once, and tables that
        // are like each other in a circle end the recursion instead of repeating it.
        const auto link = models_.extract(table.code);
        if (link.empty())
            return;
        TableSchema* model = Find(link.mapped());
        if (model == nullptr || model == &table)
            throw Error(table.file, table.line, "no other table is called " + ToString(link.mapped()));
        // The model must be complete before it is copied, so that fields pass down a chain: with A
        // like B and B like C, B first receives the fields of C and A then receives both.
        Inherit(*model);
        // Only fields are inherited, not places, capacity or indexes. They are added after the
        // table's own fields.
        for (const tdb::DbFieldDesc& field : model->fields) {
            if (table.FindField(field.code) == nullptr)
                table.fields.push_back(field);
        }
    }

    std::vector<TableSchema> tables_;
    std::map<FourCc, FourCc> models_;
};

}  // namespace

bool TableSchema::IsIn(Place place) const
{
    return std::ranges::find(places, place) != places.end();
}

const tdb::DbFieldDesc* TableSchema::FindField(FourCc field) const
{
    const auto found = std::ranges::find(fields, field, &tdb::DbFieldDesc::code);
    return found == fields.end() ? nullptr : &*found;
}

Schema::Schema(const std::filesystem::path& folder)
{
    Reader reader;
    for (const std::filesystem::path& file : FilesBelow(folder, ".schema"))
        reader.ReadFile(file);
    tables_ = reader.Finish();
}

// The pointer belongs to this `Schema` and is null for an unknown code.
const TableSchema* Schema::Find(FourCc table) const
{
    const auto found = std::ranges::find(tables_, table, &TableSchema::code);
    return found == tables_.end() ? nullptr : &*found;
}

}  // namespace content
