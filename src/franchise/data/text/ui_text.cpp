/*
 * Serves the screens' texts from one of two database tables and turns them into display form.
 * SetUiTextTable loads a table and notes it in the shared state, which LookupUiText reads and
 * UnloadUiTextTable clears; while no table is noted, a lookup gives back the id. Texts that are
 * found pass through UnescapeUiText. KeyList stands apart from this and holds its own texts in
 * memory.
 */
#include "franchise/data/text/ui_text.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"

#include <array>

namespace franchise {
namespace {

constexpr size_t kIdLength = 4;
constexpr FourCc kIdField = "UISK"_cc;
constexpr FourCc kTextField = "UISD"_cc;
constexpr std::string_view kListedMarker = "!YNRBHWA!";

struct UiTextState {
    FourCc table = FourCc::None;
};

UiTextState state;

/// The font's symbols, which the stored texts hold as single bytes.
struct Symbol {
    uint8_t stored;
    std::array<uint8_t, 2> shown;
};
constexpr Symbol kSymbols[] = {
    {0x99, {0xC2, 0xB0}}, {0xA9, {0xC2, 0xB2}}, {0xAE, {0xC2, 0xB1}}, {0xB0, {0xC2, 0xB0}},
    {0xB1, {0xC2, 0xB1}}, {0xB2, {0xC2, 0xB2}}, {0xB3, {0xC2, 0xB3}},
};

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const Symbol* SymbolOf(char c)
{
    for (const Symbol& symbol : kSymbols) {
        // Plain char may be signed, so without the cast a byte from 0x80 up could compare as a
        // negative number and match nothing.
        if (symbol.stored == static_cast<uint8_t>(c))
            return &symbol;
    }
    return nullptr;
}

std::string Bounded(std::string_view text, size_t maxLength)
{
    return std::string(text.substr(0, maxLength));
}

}  // namespace

DbResult SetUiTextTable(UiTextTable table)
{
    state.table = table == UiTextTable::FrontEnd ? "UIFE"_cc : "UIIG"_cc;
    // The heap and the flags for loading outlast this call, so both are kept and put back after
    // the load, whatever its result was.
    const core::MemFlags flags = DbSetLoadAllocFlags(core::MemFlags::LowEnd);
    const core::MemHeapId heap = DbLoadHeap();
    static_cast<void>(DbSetLoadHeap(core::MemHeapId::Main));
    const DbResult result = DbLoadTable({kConversationDb, state.table}, DataFile::Stream);
    static_cast<void>(DbSetLoadHeap(heap));
    static_cast<void>(DbSetLoadAllocFlags(flags));
    return result;
}

DbResult UnloadUiTextTable()
{
    if (state.table == FourCc::None)
        return DbResult::Ok;
    const DbResult result = DbUnloadTable({kConversationDb, state.table});
    state.table = FourCc::None;
    return result;
}

std::string LookupUiText(std::string_view id, size_t maxLength)
{
    // An id of more than four characters can't be a key of the table, so it is shown without a
    // query.
    if (id.size() > kIdLength || state.table == FourCc::None)
        return Bounded(id, maxLength);
    std::string key(id);
    for (char& c : key)
        c = Upper(c);
    DbValueList fields{kTextField};
    const DbCond row = DbCol(kIdField) == DbCond(std::string_view(key));
    if (DbSelectFirst(DbTableList(kConversationDb, state.table), row, fields) != DbResult::Ok)
        return Bounded(id, maxLength);
    return UnescapeUiText(fields.Text(kTextField), maxLength);
}

// Goes byte by byte with a state for what came before. "Week %d\nof" becomes "WEEK %d", a line
// break and "OF". After a '%' the characters stay as they are up to and including the next letter,
// so "%5.1f" reaches FormatText unharmed. A zero byte or a full result ends the text.
std::string UnescapeUiText(std::string_view stored, size_t maxLength)
{
    enum class Scan { Plain, Escape, Specifier };
    std::string shown;
    const auto fits = [&](size_t bytes) { return shown.size() + bytes <= maxLength; };
    Scan scan = Scan::Plain;
    for (const char c : stored) {
        if (c == '\0' || !fits(1))
            break;
        if (c == '\\') {
            scan = Scan::Escape;
            continue;
        }
        if (c == '%') {
            shown += c;
            scan = Scan::Specifier;
            continue;
        }
        if (const Symbol* symbol = SymbolOf(c)) {
            // A symbol needs two bytes and is left out whole when one is left, so that no half of
            // a UTF-8 sequence is shown.
            if (fits(2))
                shown.append(symbol->shown.begin(), symbol->shown.end());
            continue;
        }
        switch (scan) {
        case Scan::Plain:
            shown += Upper(c);
            break;
        case Scan::Escape:
            if (c == 'n')
                shown += '\n';
            else if (fits(2))
                shown.append({'\\', c});
            scan = Scan::Plain;
            break;
        case Scan::Specifier:
            shown += c;
            if (IsLetter(c))
                scan = Scan::Plain;
            break;
        }
    }
    return shown;
}

// The first '=' divides a line, so "A=B=C" lists "B=C" under "A". Lines without a key are skipped,
// and of two lines with the same key the first stays, because emplace does not overwrite.
KeyList::KeyList(std::string_view lines)
{
    while (!lines.empty()) {
        const size_t end = std::min(lines.find('\n'), lines.size());
        std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        texts_.emplace(UpperCased(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
}

std::string KeyList::Lookup(std::string_view key) const
{
    const auto found = texts_.find(UpperCased(key));
    return found == texts_.end() ? std::string(key) : found->second;
}

std::string KeyList::CheckLookup(std::string_view key) const
{
    return texts_.contains(UpperCased(key)) ? std::string(kListedMarker) : std::string(key);
}

}  // namespace franchise
