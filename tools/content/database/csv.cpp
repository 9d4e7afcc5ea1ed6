/*
 * Reads a CSV file into rows of typed values. ReadCsv goes line by line and lets SplitCells cut
 * each into cells; the first line that is neither blank nor a comment is the header, and its
 * fields then tell ReadRow by position how to parse the cells below. The parsing helpers return
 * nothing for malformed text, and their callers turn that into an Error with file and line. As
 * lines are cut first, a quoted cell cannot span two.
 */
#include "content/database/csv.h"

#include "content/common/job.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace content {
namespace {

using tdb::DbValue;
using tdb::DbValueType;

constexpr std::string_view kBlanks = " \t\r";
constexpr int kHexadecimal = 16;

std::string_view Trimmed(std::string_view text)
{
    // For blank text both searches give npos: min then removes everything, and npos + 1 wraps to
    // 0, which leaves an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

/// Takes a cell in double quotes, where "" is a quote, off the front of the text.
std::optional<std::string> TakeQuoted(std::string_view& text)
{
    std::string cell;
    for (size_t i = 1; i < text.size(); ++i) {
        // The increment steps past the quote just found. If another quote follows, the loop goes
        // on and adds that one, so "a""b" gives a"b; otherwise the cell ends here and the text
        // goes on after the quote.
        if (text[i] == '"' && !text.substr(++i).starts_with('"')) {
            text = Trimmed(text.substr(i));
            // Only blanks may stand between the closing quote and the next comma or the end of the
            // line.
            return text.empty() || text.front() == ',' ? std::optional(cell) : std::nullopt;
        }
        cell += text[i];
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SplitCells(std::string_view text)
{
    std::vector<std::string> cells;
    // Each cell leaves its comma at the front of the text, and the loop step removes it. "a,"
    // therefore gives two cells, the second one empty.
    for (;; text.remove_prefix(1)) {
        text = Trimmed(text);
        if (text.starts_with('"')) {
            std::optional<std::string> cell = TakeQuoted(text);
            if (!cell)
                return std::nullopt;
            cells.push_back(std::move(*cell));
        } else {
            const size_t end = std::min(text.find(','), text.size());
            cells.emplace_back(Trimmed(text.substr(0, end)));
            text.remove_prefix(end);
        }
        if (text.empty())
            return cells;
    }
}

// Succeeds only if the number takes up the whole text and fits the type. The base is a parameter
// pack so that a float can be parsed without one.
template <class Number, class... Base>
std::optional<Number> ParseWhole(std::string_view text, Base... base)
{
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

// Unsigned parsing is the default, so values run from -2147483648 to 4294967295. Whether one fits
// its column is not tested here but in DatabaseBuilder::AddRow.
std::optional<DbValue> ParseInteger(std::string_view cell)
{
    if (cell.size() > 2 && cell.starts_with('\'') && cell.ends_with('\''))
        return core::ParseFourCc(cell.substr(1, cell.size() - 2));
    if (cell.starts_with("0x"))
        return ParseWhole<uint32_t>(cell.substr(2), kHexadecimal);
    if (cell.starts_with('-'))
        return ParseWhole<int32_t>(cell);
    return ParseWhole<uint32_t>(cell);
}

// Two hexadecimal digits make a byte: "0aff" gives 0x0A and 0xFF. With an odd number of digits one
// is left over, and the cell is refused.
std::optional<DbValue> ParseBytes(std::string_view cell)
{
    std::vector<uint8_t> bytes;
    for (; cell.size() >= 2; cell.remove_prefix(2)) {
        const std::optional<uint8_t> byte = ParseWhole<uint8_t>(cell.substr(0, 2), kHexadecimal);
        if (!byte)
            return std::nullopt;
        bytes.push_back(*byte);
    }
    return cell.empty() ? std::optional(DbValue(bytes)) : std::nullopt;
}

std::optional<DbValue> ParseCell(std::string_view cell, DbValueType type)
{
    switch (type) {
    case DbValueType::Text:
        return DbValue(cell);
    case DbValueType::Bytes:
        return ParseBytes(cell);
    case DbValueType::Float:
        return ParseWhole<float>(cell);
    default:
        return ParseInteger(cell);
    }
}

using Columns = std::vector<const tdb::DbFieldDesc*>;

Columns ReadHeader(const std::filesystem::path& file, size_t line, const std::vector<std::string>& cells,
                   const TableSchema& table)
{
    Columns columns;
    for (const std::string& cell : cells) {
        const tdb::DbFieldDesc* field = table.FindField(core::ParseFourCc(cell).value_or(core::FourCc::None));
        if (field == nullptr)
            throw Error(file, line, ToString(table.code) + " has no field `" + cell + "`");
        // Comparing pointers is enough, as a field's description is found in the same table each
        // time. The columns point into that table, so it must outlive them.
        if (std::ranges::count(columns, field) > 0)
            throw Error(file, line, cell + " is listed twice");
        columns.push_back(field);
    }
    return columns;
}

CsvRow ReadRow(const std::filesystem::path& file, size_t line, const std::vector<std::string>& cells,
               const Columns& columns)
{
    if (cells.size() > columns.size())
        throw Error(file, line, "more cells than the header has fields");
    CsvRow row{line};
    for (size_t i = 0; i < cells.size(); ++i) {
        // An empty cell, quoted or not, adds no value, and neither does a cell missing at the end
        // of the row. AddRow treats such fields as zero.
        if (cells[i].empty())
            continue;
        std::optional<DbValue> value = ParseCell(cells[i], columns[i]->type);
        if (!value)
            throw Error(file, line, "`" + cells[i] + "` is no value for " + ToString(columns[i]->code));
        row.values.Add(columns[i]->code, std::move(*value));
    }
    return row;
}

}  // namespace

std::vector<CsvRow> ReadCsv(const std::filesystem::path& file, const TableSchema& table)
{
    std::vector<CsvRow> rows;
    Columns columns;
    std::istringstream text(ReadText(file));
    size_t number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        // A # counts as a comment only at the start of a line, so a first cell that begins with
        // one has to be quoted.
        if (Trimmed(line).empty() || Trimmed(line).starts_with('#'))
            continue;
        const auto cells = SplitCells(line);
        if (!cells)
            throw Error(file, number, "a quoted cell does not end where it should");
        // Empty columns mean that the header is still to come. SplitCells returns at least one
        // cell and ReadHeader adds a column for each or throws, so this branch succeeds only once.
        if (columns.empty())
            columns = ReadHeader(file, number, *cells, table);
        else
            rows.push_back(ReadRow(file, number, *cells, columns));
    }
    return rows;
}

}  // namespace content
