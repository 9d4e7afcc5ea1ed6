/*
 * Writes the game's options to a text file and reads them back, and translates between an option's
 * stored value, its text and its position in a list of choices. The option catalogue in the
 * settings database drives all of it: each row names the table and column of a setting, its kind,
 * its group and a label. The brackets at the end of the label, read by AllowedOf, say which values
 * are allowed, so the label is both the key of a line in the file and the rule for its value.
 * ParseValue turns text into a stored value and ValueText does the reverse. A line that is missing
 * or does not parse leaves the stored setting as it was.
 */
#include "franchise/data/settings/ini_file.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/text_format.h"
#include "platform/paths.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace franchise {
namespace {

constexpr FourCc kCatalogue = "EOPT"_cc;
constexpr FourCc kNeverWritten = "OFWF"_cc;
constexpr size_t kLongestValue = 64;
constexpr std::string_view kLineEnd = "\r\n";

// Indexed by the catalogue's group number, so the order must not change. Group 0 has no name.
constexpr std::array<std::string_view, 13> kGroupNames{
    "",
    "Gameplay Settings",
    "Stat Log Settings",
    "Visual Settings",
    "Penalty Settings",
    "AI Settings",
    "Sound Settings",
    "In-Game Mouse Settings",
    "System Settings",
    "Detail Settings",
    "Sideline Detail Settings",
    "Network Settings",
    "Debug Settings",
};
/// The groups that the file holds; the others are read from it all the same.
constexpr int32_t kWrittenGroups[] = {0, 7, 8, 9};

// The position in this list is the stored value of a Level option, so the order is part of the
// stored data: "Low" is 3 and "High" is 5, whatever a label's own brackets list.
constexpr std::array<std::string_view, 8> kLevelNames{"Off",    "Circle", "Lowest",  "Low",
                                                      "Medium", "High",   "Highest", "On"};

/// The two or three words of the kinds that are words.
std::span<const std::string_view> WordsOf(OptionKind kind)
{
    static constexpr std::string_view kOffOn[] = {"Off", "On"};
    static constexpr std::string_view kNoYes[] = {"No", "Yes"};
    static constexpr std::string_view kLowHigh[] = {"Low", "High"};
    static constexpr std::string_view kLowMediumHigh[] = {"Low", "Medium", "High"};
    switch (kind) {
    case OptionKind::OffOn:
        return kOffOn;
    case OptionKind::NoYes:
        return kNoYes;
    case OptionKind::LowHigh:
        return kLowHigh;
    case OptionKind::LowMediumHigh:
        return kLowMediumHigh;
    default:
        return {};
    }
}

// Each line begins with "//", which makes LineOfLabel pass over it when the file is read again.
constexpr std::string_view kHeader[] = {
    "// *********** Velmorant INI configuration file ***********",
    "//",
    "//  This file is loaded on program initialization, and",
    "//  automatically re-generated when the program closes.",
    "//",
    "//  Usage notes:",
    "//",
    "//  The allowable range of values for each setting is",
    "//  specified in brackets.  Values outside of the allowable",
    "//  range will result in undefined behavior.",
    "//",
    "//  Values for string settings should be enclosed in quotes.",
    "//  All strings should be less than the maximum string length",
    "//  that is specified in the setting brackets.",
    "//",
    "//  If an error is encountered while reading a setting value,",
    "//  that setting value will be ignored.",
    "//",
    "//  If this file is deleted, it will be re-generated when the",
    "//  program closes with the setting values currently stored in",
    "//  game's database (not the default settings).",
    "//",
    "//  To restore to the default settings, set Restore Default",
    "//  to Yes.  All other settings will be ignored if Restore",
    "//  Default is set to Yes.",
    "//",
};

/// What the brackets at the end of a label allow.
struct Allowed {
    std::vector<std::string> choices;
    std::optional<std::pair<int32_t, int32_t>> range;
    std::optional<int32_t> longest;  ///< a text must be shorter
};

std::optional<int32_t> ParseNumber(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12" gives 12, while "12a", " 12" and an empty text give
    // nothing.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// Reads "[1-10]" as a range, "[Off/Low/High]" as three choices and "[32]" as a length limit of 32,
// which is also kept as the single choice "32". A label without brackets allows nothing, and if
// the closing bracket is absent the rest of the label counts as inside.
Allowed AllowedOf(std::string_view label)
{
    Allowed allowed;
    const size_t open = label.find('[');
    if (open == std::string_view::npos)
        return allowed;
    const size_t close = label.find(']', open);
    const std::string_view inside = label.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    if (const size_t dash = inside.find('-'); dash != std::string_view::npos && dash > 0) {
        const std::optional<int32_t> low = ParseNumber(inside.substr(0, dash));
        const std::optional<int32_t> high = ParseNumber(inside.substr(dash + 1));
        // Only two numbers make a range. Words with a dash in them, as in "[Semi-High/High]", go
        // on to be split at the slashes.
        if (low && high) {
            allowed.range = {*low, *high};
            return allowed;
        }
    }
    if (const std::optional<int32_t> longest = ParseNumber(inside))
        allowed.longest = *longest;
    size_t start = 0;
    // The loop has no condition because the piece after the last slash must be added as well; it
    // ends once no slash is left.
    for (size_t slash = inside.find('/');; slash = inside.find('/', start)) {
        allowed.choices.emplace_back(inside.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return allowed;
}

std::optional<size_t> WordIndex(std::span<const std::string_view> words, std::string_view text)
{
    for (size_t i = 0; i < words.size(); ++i) {
        if (EqualIgnoringCase(words[i], text))
            return i;
    }
    return std::nullopt;
}

/// The stored value of a value text; nothing when it does not parse for the option.
std::optional<int32_t> ParseValue(OptionKind kind, const Allowed& allowed, std::string_view text)
{
    switch (kind) {
    case OptionKind::OffOn:
    case OptionKind::NoYes:
    case OptionKind::LowHigh:
    case OptionKind::LowMediumHigh:
        // The word lists stand in stored order, so the index is the value: "Yes" is 1 and "Medium"
        // is 1. Case does not matter here.
        if (const std::optional<size_t> index = WordIndex(WordsOf(kind), text))
            return static_cast<int32_t>(*index);
        return std::nullopt;
    case OptionKind::Range: {
        const std::optional<int32_t> value = ParseNumber(text);
        if (value && allowed.range && *value >= allowed.range->first && *value <= allowed.range->second)
            return value;
        return std::nullopt;
    }
    case OptionKind::ListedNumber:
        // The text must equal a listed choice exactly before it is parsed, so with "[2/4/8]" the
        // text "04" is refused although it is a number.
        if (std::ranges::find(allowed.choices, text) != allowed.choices.end())
            return ParseNumber(text);
        return std::nullopt;
    case OptionKind::Level: {
        const std::optional<size_t> level = WordIndex(kLevelNames, text);
        // A known level name is not enough; the label must list it too. With "[Off/Low/High]" the
        // text "Medium" gives nothing, and "high" gives 5.
        const bool listed = level && std::ranges::any_of(allowed.choices, [&](const std::string& choice) {
                                return EqualIgnoringCase(choice, kLevelNames[*level]);
                            });
        return listed ? std::optional(static_cast<int32_t>(*level)) : std::nullopt;
    }
    case OptionKind::Choice: {
        // Stores the position in the brackets, so reordering a label's choices changes what stored
        // values mean. Unlike the word kinds, the match depends on case.
        const auto found = std::ranges::find(allowed.choices, text);
        if (found == allowed.choices.end())
            return std::nullopt;
        return static_cast<int32_t>(found - allowed.choices.begin());
    }
    case OptionKind::Text:
        return std::nullopt;
    }
    return std::nullopt;
}

/// The value's text in the file; nothing when the file has no line for it.
std::optional<std::string> ValueText(OptionKind kind, const Allowed& allowed, int32_t value)
{
    switch (kind) {
    case OptionKind::OffOn:
    case OptionKind::NoYes:
    case OptionKind::LowHigh:
        // Any value other than 1 is shown as the first word, so the index stays within the list.
        // The three-word kind below likewise shows anything but 0 and 1 as "High".
        return std::string(WordsOf(kind)[value == 1 ? 1 : 0]);
    case OptionKind::LowMediumHigh:
        return std::string(WordsOf(kind)[value == 0 ? 0 : value == 1 ? 1 : 2]);
    case OptionKind::Range:
    case OptionKind::ListedNumber:
        return std::to_string(value);
    case OptionKind::Level:
        // A value outside the list has no name, and the option then gets no line in the file.
        if (value < 0 || value >= static_cast<int32_t>(kLevelNames.size()))
            return std::nullopt;
        return std::string(kLevelNames[static_cast<size_t>(value)]);
    case OptionKind::Choice:
        if (value < 0 || value >= static_cast<int32_t>(allowed.choices.size()))
            return std::nullopt;
        return allowed.choices[static_cast<size_t>(value)];
    case OptionKind::Text:
        return std::nullopt;
    }
    return std::nullopt;
}

struct CatalogueRow {
    FourCc column;
    FourCc table;
    OptionKind kind;
    std::string label;
    int32_t group;
};

DbResult ReadCatalogue(std::vector<CatalogueRow>& rows)
{
    // Sorted by label, which is also the order of the lines within each group of the written file.
    DbScan options(DbTableList(kSettingsDb, kCatalogue), {}, {{"OLBL"_cc, DbDirection::Ascending}});
    while (options.Next()) {
        const FourCc column{options.Get<uint32_t>("OCRF"_cc)};
        const FourCc table{options.Get<uint32_t>("TREF"_cc)};
        const auto kind = static_cast<OptionKind>(options.Int("OTYP"_cc));
        std::string label = options.Value("OLBL"_cc).Text();
        rows.push_back({column, table, kind, std::move(label), options.Int("OGRP"_cc)});
    }
    // Next also ends the loop on a failure, so the scan's own result decides whether the rows are
    // complete.
    return options.Result();
}

void AddLine(std::string& text, std::string_view line)
{
    text += line;
    text += kLineEnd;
}

DbResult AddGroup(std::string& text, int32_t group, std::span<const CatalogueRow> rows)
{
    text += kLineEnd;
    // The index is not checked: the group must be one of kGroupNames, as those in kWrittenGroups
    // are.
    AddLine(text, "// Option Group: " + std::string(kGroupNames[static_cast<size_t>(group)]));
    for (const CatalogueRow& row : rows) {
        if (row.group != group || row.column == kNeverWritten)
            continue;
        if (row.kind == OptionKind::Text) {
            std::string value;
            DB_TRY(SettingsReadText(row.table, row.column, value));
            AddLine(text, row.label + " = \"" + value + "\"");
            continue;
        }
        const int32_t value = SettingsReadInt(row.table, row.column);
        // Uses the label in its original case, since the text written here has to match the
        // label's choices exactly when it is read.
        if (const std::optional<std::string> shown = ValueText(row.kind, AllowedOf(row.label), value))
            AddLine(text, row.label + " = " + *shown);
    }
    return DbResult::Ok;
}

/// The line on which the label stands at its start; comment lines hold none.
std::optional<std::string_view> LineOfLabel(std::string_view text, std::string_view label)
{
    while (!text.empty()) {
        // Both characters count as line ends and runs of them are skipped together, so files with
        // either kind of line end work and blank lines vanish.
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(text.find_first_not_of("\r\n", end), text.size()));
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        // Compares the whole label, brackets included and with its case. For the label "Shadows
        // [Off/On]" the line "  Shadows [Off/On] = On" gives " = On". The first such line wins.
        // The result points into the caller's text, which must outlive it.
        if (!line.starts_with("//") && line.starts_with(label))
            return line.substr(label.size());
    }
    return std::nullopt;
}

/// The text after the "=" of a label's line.
std::optional<std::string_view> ValueOnLine(std::string_view rest)
{
    const size_t equals = rest.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    rest.remove_prefix(equals + 1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    // When only blanks are left, find_last_not_of gives npos, and adding 1 wraps it to 0, which
    // leaves an empty value.
    rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
    if (rest.empty())
        return std::nullopt;
    // The cut counts the quotes too. A quoted text whose closing quote lies past the 64th
    // character loses it and is then refused by QuotedText, so at most 62 characters can be read.
    return rest.substr(0, kLongestValue);
}

std::optional<std::string> QuotedText(std::string_view value, const Allowed& allowed)
{
    if (value.size() < 2 || value.front() != '"')
        return std::nullopt;
    const size_t close = value.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view text = value.substr(1, close - 1);
    // The limit itself is not reached: "[32]" accepts up to 31 characters. An empty pair of quotes
    // is valid and gives an empty text.
    if (allowed.longest && static_cast<int32_t>(text.size()) >= *allowed.longest)
        return std::nullopt;
    return std::string(text);
}

}  // namespace

DbResult OptionDescriptorRead(FourCc column, OptionDescriptor& option)
{
    option = {};
    DbValueList fields{"OTYP"_cc, "OGRP"_cc, "TREF"_cc, "OLBL"_cc};
    DB_TRY(DbSelectFirst(DbTableList(kSettingsDb, kCatalogue), DbCol("OCRF"_cc) == column, fields));
    option.kind = static_cast<OptionKind>(fields.Int("OTYP"_cc));
    option.group = fields.Int("OGRP"_cc);
    option.table = FourCc{fields.Get<uint32_t>("TREF"_cc)};
    option.label = fields.Text("OLBL"_cc);
    const Allowed allowed = AllowedOf(option.label);
    // The label is kept in capitals, so the choices later taken from this descriptor are in
    // capitals too.
    option.label = UpperCased(option.label);
    // "[1-10]" counts 10 choices. Text options are left out because AllowedOf also keeps their
    // length limit as a choice, and they would otherwise seem to have one.
    if (option.kind == OptionKind::Range)
        option.choiceCount = allowed.range ? allowed.range->second - allowed.range->first + 1 : 0;
    else if (option.kind != OptionKind::Text)
        option.choiceCount = static_cast<int32_t>(allowed.choices.size());
    return DbResult::Ok;
}

std::string OptionValueText(const OptionDescriptor& option, int32_t choice)
{
    const Allowed allowed = AllowedOf(option.label);
    if (option.kind == OptionKind::Range)
        return allowed.range ? std::to_string(allowed.range->first + choice) : std::string();
    if (option.kind == OptionKind::Text || choice < 0 || choice >= static_cast<int32_t>(allowed.choices.size()))
        return {};
    return allowed.choices[static_cast<size_t>(choice)];
}

std::optional<int32_t> OptionValueFromChoice(const OptionDescriptor& option, int32_t choice)
{
    const Allowed allowed = AllowedOf(option.label);
    if (option.kind == OptionKind::Range) {
        // The choice counts from the low end: with "[5-20]" choice 0 is 5 and choice 15 is 20,
        // while 16 gives nothing.
        if (!allowed.range || choice < 0 || choice > allowed.range->second - allowed.range->first)
            return std::nullopt;
        return allowed.range->first + choice;
    }
    // Goes by way of the text because the order in the brackets need not be the stored order: for
    // an OffOn option labelled "[On/Off]" choice 0 is "On", which is stored as 1.
    const std::string text = OptionValueText(option, choice);
    return text.empty() ? std::nullopt : ParseValue(option.kind, allowed, text);
}

std::optional<int32_t> OptionChoiceFromValue(const OptionDescriptor& option, int32_t value)
{
    const Allowed allowed = AllowedOf(option.label);
    if (option.kind == OptionKind::Range) {
        if (!allowed.range || value < allowed.range->first || value > allowed.range->second)
            return std::nullopt;
        return value - allowed.range->first;
    }
    for (int32_t choice = 0; choice < static_cast<int32_t>(allowed.choices.size()); ++choice) {
        // Tries every choice forwards, so this stays the exact inverse of OptionValueFromChoice. A
        // choice that does not parse gives an empty optional, which equals no value. For a Level
        // option with "[Off/Low/High]" the value 5 gives choice 2.
        if (OptionValueFromChoice(option, choice) == value)
            return choice;
    }
    return std::nullopt;
}

std::optional<int32_t> OptionValueFromText(const OptionDescriptor& option, std::string_view text)
{
    // The descriptor's label is in capitals after OptionDescriptorRead, so for the kinds that
    // compare exactly, Choice and ListedNumber, the text must be in capitals as well.
    return ParseValue(option.kind, AllowedOf(option.label), text);
}

std::string OptionGroupName(int32_t group)
{
    // An unknown group gives the same empty name as group 0, so callers can't tell the two apart.
    if (group < 0 || group >= static_cast<int32_t>(kGroupNames.size()))
        return {};
    return UpperCased(kGroupNames[static_cast<size_t>(group)]);
}

std::filesystem::path IniDefaultPath()
{
    return platform::UserDataDir() / "skivor.ini";
}

DbResult IniWriteSettings(const std::filesystem::path& file)
{
    // The whole text is built in memory before the disk is touched, so a database failure leaves
    // the existing file alone.
    std::vector<CatalogueRow> rows;
    DB_TRY(ReadCatalogue(rows));
    std::string text;
    for (const std::string_view line : kHeader)
        AddLine(text, line);
    for (const int32_t group : kWrittenGroups)
        DB_TRY(AddGroup(text, group, rows));

    // The old file stays until the new one is whole.
    std::error_code error;
    // The error is not looked at here: if the folder can't be made, opening the file below fails
    // and is reported there.
    std::filesystem::create_directories(file.parent_path(), error);
    // Lies in the same folder as the target, so the rename stays within one file system.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // Binary mode keeps the written "\r\n" as it is, where text mode on Windows would add
        // another carriage return. The inner block closes the stream before the rename, which
        // Windows needs.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out so that a full disk shows in the stream's state before it
        // is tested.
        out.flush();
        if (!out)
            return DbResult::StreamFailure;
    }
    std::filesystem::rename(partial, file, error);
    return error ? DbResult::StreamFailure : DbResult::Ok;
}

DbResult IniReadSettings(const std::filesystem::path& file)
{
    std::error_code error;
    // No file is the normal case on a first start and counts as success, with the settings left as
    // they are.
    if (!std::filesystem::exists(file, error))
        return DbResult::Ok;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return DbResult::StreamFailure;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return DbResult::StreamFailure;
    // The lines and values found below are views into this string, so it has to live until the
    // loop ends.
    const std::string text = content.str();

    std::vector<CatalogueRow> rows;
    DB_TRY(ReadCatalogue(rows));
    // Goes through the catalogue, not the file, so unknown lines are ignored and options of groups
    // that are not written can still be set by hand. If a write fails, the loop stops there, after
    // the earlier settings have already been passed on.
    for (const CatalogueRow& row : rows) {
        const std::optional<std::string_view> line = LineOfLabel(text, row.label);
        const std::optional<std::string_view> value = line ? ValueOnLine(*line) : std::nullopt;
        if (!value)
            continue;
        const Allowed allowed = AllowedOf(row.label);
        if (row.kind == OptionKind::Text) {
            if (const std::optional<std::string> quoted = QuotedText(*value, allowed))
                DB_TRY(SettingsWriteText(row.table, row.column, *quoted));
            continue;
        }
        if (const std::optional<int32_t> parsed = ParseValue(row.kind, allowed, *value))
            DB_TRY(SettingsWriteInt(row.table, row.column, *parsed));
    }
    return DbResult::Ok;
}

}  // namespace franchise
