/*
 * Keeps keys, names and values in one text file under the user's data folder. The first lookup or
 * change loads the whole file; reads are then answered from memory, while a write or a delete
 * alters a copy, saves all of it and only then puts it in place of the old. One mutex guards the
 * loaded keys, and Loaded relies on its caller to hold it.
 */
#include "platform/registry.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

// One line a key, "[KEY\PATH]", then one line a value, "name=s:text" or "name=d:decimal". Texts escape the
// backslash, the line end and the carriage return as \\, \n and \r.
constexpr std::string_view kTextMark = "s:";
constexpr std::string_view kNumberMark = "d:";

// Makes names that differ only in case one entry. Assigning to an existing entry keeps the
// spelling it was first stored with.
struct CaselessLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // The characters are taken as unsigned because std::tolower is undefined for negative
        // values other than EOF.
        return std::ranges::lexicographical_compare(
            a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    }
};

using Values = std::map<std::string, RegistryValue, CaselessLess>;
using Keys = std::map<std::string, Values, CaselessLess>;

// Empty `keys` means not loaded yet, which differs from a loaded store without keys.
struct {
    std::mutex lock;
    std::optional<Keys> keys;
} state;

std::string StorePath()
{
    return (UserDataDir() / kRegistryFileName).string();
}

std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        // An escaped backslash needs no case of its own: a character other than `n` and `r` stands
        // for itself.
        plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return plain;
}

std::optional<RegistryValue> ParseValue(std::string_view text)
{
    if (text.starts_with(kTextMark))
        return Unescape(text.substr(kTextMark.size()));
    if (text.starts_with(kNumberMark)) {
        uint32_t number = 0;
        const std::string_view digits = text.substr(kNumberMark.size());
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The number must fill the rest of the line: `d:12x` is refused, and so is `d:4294967296`,
        // one past the 32-bit range.
        if (error == std::errc() && end == digits.data() + digits.size())
            return number;
    }
    return std::nullopt;
}

/// Lines that make no sense are passed over: a damaged store loses those values only.
Keys Load()
{
    Keys keys;
    // A file that cannot be opened gives no lines, so the store starts out empty.
    std::ifstream file(StorePath(), std::ios::binary);
    std::string line;
    Values* current = nullptr;
    while (std::getline(file, line)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &keys[line.substr(1, line.size() - 2)];
            continue;
        }
        // The first `=` ends the name, so a text may hold more of them: `a=s:b=c` is the name `a`
        // with the text `b=c`.
        const size_t equals = line.find('=');
        if (!current || equals == std::string::npos)
            continue;
        if (std::optional<RegistryValue> value = ParseValue(std::string_view(line).substr(equals + 1)))
            (*current)[line.substr(0, equals)] = std::move(*value);
    }
    return keys;
}

bool Store(const Keys& keys)
{
    std::ostringstream text;
    for (const auto& [key, values] : keys) {
        text << '[' << key << "]\n";
        for (const auto& [name, value] : values) {
            text << name << '=';
            if (const auto* number = std::get_if<uint32_t>(&value))
                text << kNumberMark << *number << '\n';
            else
                text << kTextMark << Escape(std::get<std::string>(value)) << '\n';
        }
    }
    const std::string bytes = text.str();
    return ReplaceFile(StorePath(), std::as_bytes(std::span(bytes)));
}

Keys& Loaded()
{
    if (!state.keys)
        state.keys = Load();
    return *state.keys;
}

/// Key paths and names become one line each in the file, so they may not hold what would break a line.
bool Storable(std::string_view text)
{
    // Load splits a line at its first `=` and takes a line in brackets for a key, so names may
    // hold neither. Texts need no such test, since Escape deals with their line breaks.
    return !text.empty() && text.find_first_of("\n\r=[]") == std::string_view::npos;
}

}  // namespace

std::optional<RegistryValue> RegistryRead(std::string_view key, std::string_view name)
{
    const std::lock_guard guard(state.lock);
    const Keys& keys = Loaded();
    const auto values = keys.find(std::string(key));
    if (values == keys.end())
        return std::nullopt;
    const auto value = values->second.find(std::string(name));
    return value == values->second.end() ? std::nullopt : std::optional(value->second);
}

bool RegistryWrite(std::string_view key, std::string_view name, const RegistryValue& value)
{
    if (!Storable(key) || !Storable(name))
        return false;
    const std::lock_guard guard(state.lock);
    // Working on a copy keeps memory in step with the file when the save fails.
    Keys changed = Loaded();
    changed[std::string(key)][std::string(name)] = value;
    if (!Store(changed))
        return false;
    state.keys = std::move(changed);
    return true;
}

bool RegistryDelete(std::string_view key, std::string_view name)
{
    const std::lock_guard guard(state.lock);
    Keys changed = Loaded();
    const auto values = changed.find(std::string(key));
    // A value that is not there counts as deleted, and nothing is saved. A key that loses its last
    // value stays, as a bare key line in the file.
    if (values == changed.end() || values->second.erase(std::string(name)) == 0)
        return true;
    if (!Store(changed))
        return false;
    state.keys = std::move(changed);
    return true;
}

void RegistryReload()
{
    const std::lock_guard guard(state.lock);
    // No change is lost by this, since each was saved before it was kept in memory; the next
    // access reads the file again.
    state.keys.reset();
}

}  // namespace platform
