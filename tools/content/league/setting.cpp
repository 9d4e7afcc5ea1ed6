/*
 * Turns a TOML document into a tree of Setting values and hands them out by type. Load parses the
 * text and has SettingReader copy the nodes recursively with their file, line and key, so the
 * parser's tree is not needed afterwards. The accessors check the stored type when asked and end
 * in Fail, which throws; callers can therefore use what they get without a test, except for the
 * pointer from Find.
 */
#include "content/league/setting.h"

#include "content/common/job.h"

#include <toml++/toml.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace content::league {

struct SettingReader {
    const std::filesystem::path& file;

    Setting Read(const toml::node& node, std::string_view key) const
    {
        Setting setting;
        setting.file_ = file;
        setting.line_ = node.source().begin.line;
        setting.key_ = key;
        if (const auto* flag = node.as_boolean())
            setting.value_ = flag->get();
        else if (const auto* integer = node.as_integer())
            setting.value_ = integer->get();
        else if (const auto* real = node.as_floating_point())
            setting.value_ = real->get();
        else if (const auto* text = node.as_string())
            setting.value_ = text->get();
        else
            setting.value_ = ReadItems(node, key);
        return setting;
    }

    std::vector<Setting> ReadItems(const toml::node& node, std::string_view key) const
    {
        std::vector<Setting> items;
        if (const toml::table* table = node.as_table()) {
            for (const auto& [name, entry] : *table)
                items.push_back(Read(entry, name.str()));
        } else if (const toml::array* list = node.as_array()) {
            // Items have no key of their own and carry the list's, so a fault in one is reported
            // under that name but with the item's own line.
            for (const toml::node& item : *list)
                items.push_back(Read(item, key));
        }
        return items;
    }
};

Setting Setting::Load(const std::filesystem::path& file)
{
    try {
        // The file's stem becomes the root's key: without a `staff` table, league.toml reports
        // that 'league' lacks 'staff'. Read copies path and key, so the temporaries may end with
        // this statement.
        return SettingReader{file}.Read(toml::parse(ReadText(file)), file.stem().string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
}

const Setting& Setting::operator[](std::string_view key) const
{
    const Setting* entry = Find(key);
    if (!entry)
        Fail("lacks '" + std::string(key) + "'");
    return *entry;
}

const Setting* Setting::Find(std::string_view key) const
{
    const auto entry = std::ranges::find(Items(), key, &Setting::key_);
    return entry == Items().end() ? nullptr : &*entry;
}

const std::vector<Setting>& Setting::Items() const
{
    const auto* items = std::get_if<std::vector<Setting>>(&value_);
    if (!items)
        Fail("must be a list or a table");
    return *items;
}

const std::vector<Setting>& Setting::Items(size_t count) const
{
    if (Items().size() != count)
        Fail("must have " + std::to_string(count) + " items");
    return Items();
}

int Setting::Int() const
{
    const auto* integer = std::get_if<int64_t>(&value_);
    // TOML integers have 64 bits, so 3000000000 is refused here instead of being cut. A real such
    // as 2.0 is refused as well.
    if (!integer || !std::in_range<int>(*integer))
        Fail("must be a whole number of at most 31 bits");
    return static_cast<int>(*integer);
}

double Setting::Real() const
{
    const auto* real = std::get_if<double>(&value_);
    // A whole number passes as a real, so 5 and 5.0 read alike; other types fail with Int's
    // message.
    return real ? *real : Int();
}

const std::string& Setting::Text() const
{
    const auto* text = std::get_if<std::string>(&value_);
    if (!text)
        Fail("must be a text");
    return *text;
}

bool Setting::Flag(std::string_view key) const
{
    const Setting* entry = Find(key);
    if (!entry)
        return false;
    // A missing key means false, but a key with another type, such as 1, is a fault of the entry
    // itself.
    const auto* flag = std::get_if<bool>(&entry->value_);
    if (!flag)
        entry->Fail("must be true or false");
    return *flag;
}

void Setting::Fail(std::string_view what) const
{
    throw Error(file_, line_, "'" + key_ + "' " + std::string(what));
}

std::vector<std::string> ReadNames(const std::filesystem::path& file)
{
    std::vector<std::string> names;
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
        // A comment needs its # in the first column. Lines are not trimmed, so spaces around a
        // name stay part of it.
        if (!line.empty() && !line.starts_with('#'))
            names.push_back(line);
    }
    if (names.empty())
        throw Error(file, "lists no name");
    return names;
}

}  // namespace content::league
