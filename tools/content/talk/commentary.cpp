/*
 * Turns each bank recipe and the league's team list into the numbered items of "speech.dat".
 * ReadBank parses one file into a BankSource, checking each number against its range on the way,
 * so that later steps can narrow values into small fields. CompileCommentaryItems then has
 * SpeakGroup voice the pieces of each group, which also fills in the piece offsets that WriteGroup
 * stores. The order is fixed: a group has to be spoken before its record is written, and the
 * directory, the banks and the groups follow each other by position alone. CompileCommentary wraps
 * the result in a pack.
 */
#include "content/talk/commentary.h"

#include "content/pack/pack.h"
#include "content/talk/phrase_bank_writer.h"
#include "content/talk/speech_synth.h"

#include <toml++/toml.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace content {

namespace talk {

namespace {

namespace fs = std::filesystem;

// Agrees with the default unit code 0 of GroupSpec, which stands for offsets in steps of 256
// bytes, or 128 samples.
constexpr uint32_t kUnitBytes = 256;
// Piece offsets and the end of a group are 16-bit unit counts, so one group can hold at most 65535
// x 256 = 16776960 bytes of samples, a little over six minutes.
constexpr uint32_t kMaxUnits = 0xFFFF;
constexpr std::string_view kVoice = "en-us";
// WriteGroup stores the number of pieces in a single byte.
constexpr size_t kMaxElements = 255;

// Carries the recipe's path along with the readers, so that a fault deep inside a table can still
// name its file and line.
struct Source {
    fs::path file;
    [[noreturn]] void Fail(const toml::node& node, const std::string& what) const
    {
        throw Error(file, node.source().begin.line, what);
    }
    // A missing key gives the fallback, which is not checked against the range. A key that is
    // present must convert to a whole number between low and high, both included. That range has
    // to lie within T, because the final cast does not check; the bounds are 64-bit so that a full
    // 32-bit mask such as 0xFFFFFFFF can be given as one.
    template <typename T>
    T Number(const toml::table& table, std::string_view key, T fallback, int64_t low, int64_t high) const
    {
        const toml::node* node = table.get(key);
        if (node == nullptr)
            return fallback;
        const std::optional<int64_t> value = node->value<int64_t>();
        if (!value || *value < low || *value > high)
            Fail(*node, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high));
        return static_cast<T>(*value);
    }
    // A missing key and a value of another type fail alike, at the line of the enclosing table. An
    // empty list passes, so callers that need entries check the size themselves.
    const toml::array& Array(const toml::table& table, std::string_view key) const
    {
        const toml::array* array = table[key].as_array();
        if (array == nullptr)
            Fail(table, "needs a list \"" + std::string(key) + "\"");
        return *array;
    }
    const toml::table& Table(const toml::node& node) const
    {
        if (!node.is_table())
            Fail(node, "expected a table");
        return *node.as_table();
    }
};

// One line to be spoken, with its attribute values in the order of the recipe's row.
struct Piece {
    std::string text;
    std::vector<uint8_t> values;
};

// The pieces keep the text until SpeakGroup turns them into elements of the spec; before that, the
// spec has neither elements nor an end.
struct GroupSource {
    GroupSpec spec;
    std::vector<Piece> pieces;
};

struct BankSource {
    BankSpec bank;
    // Kept beside the BankSpec because it goes into the directory item, not into the bank's own
    // bytes.
    uint8_t channel = 0;
    std::vector<GroupSource> groups;
};

// The numbers are the selection codes of SlotSpec. A position without "by" selects by id.
uint8_t SelectionNamed(const Source& source, const toml::table& position)
{
    const std::string by = position["by"].value_or<std::string>("id");
    if (by == "id")
        return 0;
    if (by == "sub")
        return 1;
    if (by == "section")
        return 2;
    source.Fail(position, "\"by\" is \"id\", \"sub\" or \"section\"");
}

SlotSpec ReadPosition(const Source& source, const toml::table& position)
{
    SlotSpec slot;
    slot.group = source.Number<int16_t>(position, "group", 0, 0, 0x7FFF);
    slot.argument = source.Number<uint8_t>(position, "argument", 0, 0, 253);
    slot.selection = SelectionNamed(source, position);
    // Optional, unlike the lists fetched with Array: a position without attributes puts no
    // condition on the piece.
    if (const toml::array* attributes = position["attributes"].as_array()) {
        for (const toml::node& node : *attributes) {
            const toml::table& table = source.Table(node);
            AttributeSpec attribute;
            // Bit v stands for attribute value v, so allowed = 5 admits the values 0 and 2. The
            // default admits all 32 values that ReadGroup accepts.
            attribute.allowed = source.Number<uint32_t>(table, "allowed", 0xFFFFFFFF, 0, 0xFFFFFFFF);
            attribute.source = source.Number<uint8_t>(table, "source", 0, 0, 255);
            attribute.condition = source.Number<uint8_t>(table, "condition", 255, 0, 255);
            attribute.target = source.Number<uint8_t>(table, "target", 255, 0, 255);
            slot.attributes.push_back(attribute);
        }
    }
    return slot;
}

// The ranges follow the widths that WritePhrase and WriteVariant have for each field. Conditions,
// key fields, presence data and follow-ups are not read here and keep the empty defaults of
// PhraseSpec.
PhraseSpec ReadPhrase(const Source& source, const toml::table& table)
{
    PhraseSpec phrase;
    phrase.number = source.Number<int16_t>(table, "number", 0, 0, 0x7FFF);
    phrase.lifetime = source.Number<uint16_t>(table, "lifetime", 0, 0, 0xFFFF);
    phrase.priority = source.Number<uint16_t>(table, "priority", 0, 0, 0xFFFF);
    // Limited to 15 because it shares its byte with the number of key fields and has the low four
    // bits.
    phrase.repeatLimit = source.Number<uint8_t>(table, "repeat", 0, 0, 15);
    phrase.chance = source.Number<int8_t>(table, "chance", 100, 0, 100);
    phrase.flags = source.Number<uint8_t>(table, "flags", 0, 0, 0x3F);
    phrase.arguments = source.Number<int8_t>(table, "arguments", 0, 0, 50);
    for (const toml::node& node : source.Array(table, "wording")) {
        const toml::table& wording = source.Table(node);
        VariantSpec variant;
        variant.weightCode = source.Number<uint8_t>(wording, "weight", 1, 0, 255);
        variant.chance = source.Number<uint8_t>(wording, "chance", 100, 0, 100);
        // Limited to 3 because the rule takes the low two bits of a byte whose upper six hold the
        // number of positions.
        variant.modeRule = source.Number<uint8_t>(wording, "modes", 0, 0, 3);
        variant.variables = source.Number<uint8_t>(wording, "variables", 0, 0, 32);
        for (const toml::node& position : source.Array(wording, "positions"))
            variant.slots.push_back(ReadPosition(source, source.Table(position)));
        if (variant.slots.empty() || variant.slots.size() > 12)
            source.Fail(wording, "a wording has 1 to 12 positions");
        phrase.variants.push_back(variant);
    }
    if (phrase.variants.size() > 100)
        source.Fail(table, "a phrase has at most 100 wordings");
    return phrase;
}

// The attribute count must be read before the pieces, since the length of each row is checked
// against it. With attributes = 2, a row is its text and two numbers, three entries in all.
GroupSource ReadGroup(const Source& source, const toml::table& table)
{
    GroupSource group;
    group.spec.id = source.Number<uint16_t>(table, "id", 0, 0, 0x7FFF);
    group.spec.subId = source.Number<uint16_t>(table, "sub", 0, 0, 0xFFFF);
    group.spec.attributes = source.Number<uint8_t>(table, "attributes", 0, 0, 16);
    group.spec.history = source.Number<uint8_t>(table, "history", 0, 0, 32);
    for (const toml::node& node : source.Array(table, "pieces")) {
        const toml::array* row = node.as_array();
        // The order of the tests matters: front() may only be called once the row is known to be a
        // list with something in it.
        if (row == nullptr || row->empty() || !row->front().is_string() || row->size() != 1u + group.spec.attributes)
            source.Fail(node, "a piece is its line and one value for each attribute");
        Piece piece{*row->front().value<std::string>(), {}};
        for (size_t a = 1; a < row->size(); ++a) {
            const std::optional<int64_t> value = (*row)[a].value<int64_t>();
            // WriteGroup marks each value as one bit of a 32-bit mask, which leaves room for 0 to
            // 31.
            if (!value || *value < 0 || *value > 31)
                source.Fail(node, "an attribute value is from 0 to 31");
            piece.values.push_back(static_cast<uint8_t>(*value));
        }
        group.pieces.push_back(piece);
    }
    if (group.pieces.empty() || group.pieces.size() > kMaxElements)
        source.Fail(table, "a group has 1 to 255 pieces");
    return group;
}

/// One group for each team of the league, its sub id the team's number in the league's order, saying its name.
void AddTeamGroups(const Source& source, const toml::table& table, const fs::path& league,
                   std::vector<GroupSource>& groups)
{
    const auto id = source.Number<uint16_t>(table, "id", 0, 0, 0x7FFF);
    const toml::table teams = toml::parse_file(league.string());
    // Runs on through all conferences and divisions without starting again: if the first division
    // lists four teams, the first team of the next one gets sub id 4. Reordering the league file
    // therefore changes which team a sub id means.
    uint16_t number = 0;
    for (const toml::node& conference : *teams["conference"].as_array()) {
        for (const toml::node& division : *conference.as_table()->get("division")->as_array()) {
            for (const toml::node& team : *division.as_table()->get("teams")->as_array()) {
                GroupSource group;
                group.spec.id = id;
                group.spec.subId = number++;
                const std::string city = team.as_table()->get("city")->value_or<std::string>("");
                const std::string name = team.as_table()->get("name")->value_or<std::string>("");
                // Two pieces for each team, the long name and the short one, such as "The
                // Springfield Owls" and "The Owls". The group has no attributes, so their value
                // lists are empty.
                group.pieces.push_back({"The " + city + " " + name, {}});
                group.pieces.push_back({"The " + name, {}});
                groups.push_back(group);
            }
        }
    }
}

BankSource ReadBank(const fs::path& file, const fs::path& league)
{
    const Source source{file};
    // Declared outside the try block because the nodes read below point into it.
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        // Rethrown as the tool's own error, so that a syntax fault is reported with file and line
        // like a wrong value.
        throw Error(file, error.source().begin.line, error.description());
    }
    BankSource bank;
    bank.bank.bank = source.Number<uint8_t>(root, "bank", 0, 0, 255);
    bank.bank.group = source.Number<uint8_t>(root, "bank_group", 0, 0, 255);
    bank.channel = source.Number<uint8_t>(root, "channel", 0, 0, 7);
    bank.bank.memoryBytes = source.Number<uint8_t>(root, "memory", 0, 0, 255);
    bank.bank.durationCap = source.Number<uint16_t>(root, "duration_cap", 0, 0, 0xFFFF);
    bank.bank.priorityThreshold = source.Number<uint16_t>(root, "priority_threshold", 0, 0, 0xFFFF);
    for (const toml::node& node : source.Array(root, "phrase"))
        bank.bank.phrases.push_back(ReadPhrase(source, source.Table(node)));
    for (const toml::node& node : source.Array(root, "group")) {
        const toml::table& table = source.Table(node);
        // A table with teams = true needs no "pieces"; it grows into one group for each team, in
        // the place where it stands in the list.
        if (table["teams"].value_or(false))
            AddTeamGroups(source, table, league, bank.groups);
        else
            bank.groups.push_back(ReadGroup(source, table));
    }
    return bank;
}

// Low byte first; bits above the sixteenth are dropped, which lets a 32-bit value be written as
// two calls.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

/// Speaks the group's lines and lays them out one after another in whole units.
std::vector<uint8_t> SpeakGroup(GroupSource& group, SpeechSynth& synth, const fs::path& file)
{
    std::vector<uint8_t> samples;
    for (const Piece& piece : group.pieces) {
        // Exact, because the padding at the end of each round leaves the size a multiple of the
        // unit.
        const uint32_t start = static_cast<uint32_t>(samples.size() / kUnitBytes);
        // The cast may cut off a start that is too large, but the check after the loop then
        // throws: no start lies beyond the total.
        group.spec.elements.push_back({static_cast<uint16_t>(start), piece.values});
        for (int16_t s : synth.Speak(piece.text))
            Put16(samples, static_cast<uint16_t>(s));
        // Rounds up to whole units with silence: 1000 bytes become 1024, and 1024 stay as they
        // are.
        samples.resize((samples.size() + kUnitBytes - 1) / kUnitBytes * kUnitBytes, 0);
    }
    if (samples.size() / kUnitBytes > kMaxUnits)
        throw Error(file, "the lines of group " + std::to_string(group.spec.id) + " are too long to address");
    // One past the last piece. Pieces of 4 and 3 units start at 0 and 4, and the end is 7.
    group.spec.endUnits = static_cast<uint16_t>(samples.size() / kUnitBytes);
    return samples;
}

}  // namespace

std::vector<std::vector<uint8_t>> CompileCommentaryItems(const fs::path& folder, const fs::path& league,
                                                         const fs::path& cache)
{
    std::vector<BankSource> banks;
    for (const fs::path& file : FilesBelow(folder, ".toml"))
        banks.push_back(ReadBank(file, league));
    SpeechSynth synth(cache, std::string(kVoice));
    // Item 0 is held free for the directory, which is filled in once the number of groups is
    // known.
    std::vector<std::vector<uint8_t>> items(1);
    // Collected apart so that all the banks come first. With B banks, the record of group g,
    // counted from 0, lands at item 1 + B + 2g and its samples right behind it.
    std::vector<std::vector<uint8_t>> groupItems;
    size_t groupCount = 0;
    for (size_t b = 0; b < banks.size(); ++b) {
        items.push_back(WriteBank(banks[b].bank));
        for (GroupSource& group : banks[b].groups) {
            // Bank b was read from entry b of the same listing, so this path names the right
            // recipe in a fault as long as both listings agree in order.
            std::vector<uint8_t> samples = SpeakGroup(group, synth, FilesBelow(folder, ".toml")[b]);
            // Must follow SpeakGroup, which supplies the elements and the end that the record
            // stores.
            groupItems.push_back(WriteGroup(group.spec));
            groupItems.push_back(std::move(samples));
            ++groupCount;
        }
    }
    // Taken only after the last bank was pushed, as growing the vector could move the items; it is
    // not used again after the insert below.
    std::vector<uint8_t>& directory = items[0];
    directory = {'T', 'A', 'L', 'K'};
    Put16(directory, static_cast<uint32_t>(banks.size()));
    Put16(directory, static_cast<uint32_t>(groupCount));
    // The 32-bit rate in two halves, low half first: 22050 is 0x5622 and becomes the bytes 22 56
    // 00 00.
    Put16(directory, kSpeechRate);
    Put16(directory, kSpeechRate >> 16);
    // Four bytes for each bank behind the twelve of the header, so two banks make a directory of
    // 20 bytes.
    for (const BankSource& bank : banks)
        directory.insert(directory.end(), {bank.channel, 0, 0, 0});
    items.insert(items.end(), groupItems.begin(), groupItems.end());
    return items;
}

}  // namespace talk

void CompileCommentary(const Job& job)
{
    // The speech cache lies beside the output folder, not in it.
    const auto items = talk::CompileCommentaryItems(job.source / "commentary", job.source / "league" / "teams.toml",
                                                    job.out.parent_path() / "speech_cache");
    std::vector<PackItem> packItems;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto* bytes = reinterpret_cast<const std::byte*>(items[i].data());
        // The names follow the item numbers: "talk0" is the directory and "talk1" the first bank.
        packItems.push_back({"talk" + std::to_string(i), {bytes, bytes + items[i].size()}});
    }
    const std::vector<std::byte> pack = WritePack(packItems);
    WriteOutput(job, "speech.dat", {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
