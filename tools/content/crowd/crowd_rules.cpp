/*
 * Turns the text of the crowd rules into a binary table. CompileCrowdRules cuts the text into
 * lines, drops comments and blank lines, and hands the rest to ParseRow, which checks each word
 * and returns a Row of plain values and packed condition keys. The rows are gathered first,
 * because the header needs their number, and are then written in the order of the text. The first
 * fault throws an Error, so a caller never gets part of a table.
 */
#include "content/crowd/crowd_rules.h"

#include "audio/front/crowd.h"

#include <array>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string>

namespace content {
namespace {

using audio::RuleOperator;
using audio::SituationField;

// Pairs the word used in a rule with its field. The enumerator, not the position in the list,
// picks the slot of the key in a row.
struct FieldName {
    std::string_view name;
    SituationField field;
};
// An entry too many fails to compile, but one too few only leaves an empty name at the end.
constexpr std::array<FieldName, audio::kSituationFields> kFields = {{
    {"reaction", SituationField::ReactionKind},
    {"class", SituationField::PlayClass},
    {"down", SituationField::Down},
    {"previous_down", SituationField::PreviousDown},
    {"quarter", SituationField::QuarterClass},
    {"to_go", SituationField::YardsToGo},
    {"gain", SituationField::Gain},
    {"distance", SituationField::DistanceClass},
    {"margin", SituationField::ScoreDifference},
    {"argument", SituationField::Argument},
    {"side", SituationField::SnappingSide},
    {"leader", SituationField::LeadingSide},
    {"neutral", SituationField::Neutral},
    {"repeats", SituationField::PenaltyRepeats},
    {"penalty_side", SituationField::PenaltySide},
    {"turnovers", SituationField::TurnoverCount},
    {"scrimmage", SituationField::ScrimmageState},
    {"y", SituationField::EventY},
    {"value", SituationField::Value},
    {"second", SituationField::SecondValue},
    {"beyond_30", SituationField::BallBeyond30},
    {"clock", SituationField::ClockCount},
}};

struct OperatorName {
    std::string_view name;
    RuleOperator op;
};
/// "~" is a chance: the value is k, and the field's value s gives the odds k in s.
constexpr std::array<OperatorName, 5> kOperators = {{
    {"=", RuleOperator::Equal},
    {">", RuleOperator::Greater},
    {"<", RuleOperator::Less},
    {"!=", RuleOperator::NotEqual},
    {"~", RuleOperator::Chance},
}};

struct KindName {
    std::string_view name;
    int16_t code;
};
/// The row's kind code, as the crowd reads it: 0 a cheer, 1 a groan, anything else a murmur.
constexpr std::array<KindName, 3> kKinds = {{{"cheer", 0}, {"groan", 1}, {"murmur", 2}}};

// The range of a signed 13-bit number, matching the mask 0x1FFF that packs a condition's value.
constexpr int32_t kKeyLowest = -4096;
constexpr int32_t kKeyHighest = 4095;
constexpr size_t kEnvelopeNumbers = 7;  ///< time 1, level 1, time 2, level 2, time 3, level 3, time 4

// The whole word must be a decimal number that fits 32 bits. "12x" fails because parsing stops
// before the x, and "+5" fails because from_chars takes no plus sign.
int32_t Number(std::string_view word, const std::filesystem::path& file, size_t line)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size())
        throw Error(file, line, "\"" + std::string(word) + "\" is not a number");
    return value;
}

// Both bounds are inclusive and must themselves fit 16 bits. The test comes before the narrowing,
// which would turn 70000 into 4464.
int16_t InRange(int32_t value, int32_t lowest, int32_t highest, std::string_view what,
                const std::filesystem::path& file, size_t line)
{
    if (value < lowest || value > highest)
        throw Error(file, line,
                    std::string(what) + " must be from " + std::to_string(lowest) + " to " + std::to_string(highest));
    return static_cast<int16_t>(value);
}

// The values are indexed by audio::RuleValue and the keys by SituationField, and both go into the
// table in that order.
struct Row {
    std::array<int16_t, audio::kRuleValuesRead> values{};
    std::array<uint16_t, audio::kSituationFields> keys{};
};

Row ParseRow(std::string_view text, const std::filesystem::path& file, size_t line)
{
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        throw Error(file, line, "a rule needs a \"|\" before its conditions");
    std::istringstream head{std::string(text.substr(0, bar))};
    std::vector<std::string> words;
    for (std::string word; head >> word;)
        words.push_back(word);
    // Four leading words, seven envelope numbers and the mood make 12. Since the count is checked
    // here, the indexing of `words` below needs no further test.
    constexpr size_t kHeadWords = 4 + kEnvelopeNumbers + 1;
    if (words.size() != kHeadWords)
        throw Error(file, line, "a rule is a kind, a variant, two flags, seven envelope numbers and a mood");
    Row row;
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) { return k.name == words[0]; });
    if (kind == kKinds.end())
        throw Error(file, line, "no kind is called \"" + words[0] + "\"");
    row.values[static_cast<size_t>(audio::RuleValue::KindCode)] = kind->code;
    row.values[static_cast<size_t>(audio::RuleValue::Variant)] =
        InRange(Number(words[1], file, line), 0, 2, "the variant", file, line);
    row.values[static_cast<size_t>(audio::RuleValue::FlagA)] =
        InRange(Number(words[2], file, line), 0, 1, "a flag", file, line);
    row.values[static_cast<size_t>(audio::RuleValue::FlagB)] =
        InRange(Number(words[3], file, line), 0, 1, "a flag", file, line);
    // Times and levels alternate, so odd positions are levels from 0 to 100 and even ones times
    // from 0 to 20000. The slots are counted on from Time1, so the seven enumerators must stay
    // consecutive and in this order.
    for (size_t i = 0; i < kEnvelopeNumbers; ++i) {
        const bool level = i % 2 == 1;
        row.values[static_cast<size_t>(audio::RuleValue::Time1) + i] =
            InRange(Number(words[4 + i], file, line), 0, level ? 100 : 20000, level ? "a level" : "a time", file, line);
    }
    row.values[static_cast<size_t>(audio::RuleValue::MoodType)] =
        InRange(Number(words[kHeadWords - 1], file, line), -3, 3, "the mood", file, line);

    // Every key starts as Always, so only the fields named below restrict the rule. With nothing
    // after the bar, all keys stay that way.
    row.keys.fill(static_cast<uint16_t>(RuleOperator::Always));
    std::string conditions(text.substr(bar + 1));
    std::istringstream list(conditions);
    for (std::string condition; std::getline(list, condition, ',');) {
        std::istringstream parts(condition);
        std::string name;
        std::string op;
        std::string value;
        std::string extra;
        // Blanks must separate the three parts: "down = 3" is read, while "down=3" is a single
        // word and is refused. The fourth read catches surplus words, as in "down = 3 4".
        if (!(parts >> name >> op >> value) || (parts >> extra))
            throw Error(file, line, "a condition is a field, an operator and a value: \"" + condition + "\"");
        const auto field =
            std::find_if(kFields.begin(), kFields.end(), [&](const FieldName& f) { return f.name == name; });
        if (field == kFields.end())
            throw Error(file, line, "no situation field is called \"" + name + "\"");
        const auto known =
            std::find_if(kOperators.begin(), kOperators.end(), [&](const OperatorName& o) { return o.name == op; });
        if (known == kOperators.end())
            throw Error(file, line, "no operator is \"" + op + "\"");
        const int16_t k = InRange(Number(value, file, line), kKeyLowest, kKeyHighest, "a value", file, line);
        // The low 13 bits hold the value in two's complement, so 3 gives 0x0003 and -1 gives
        // 0x1FFF; the operator's code must use only the bits above them. Each field has one key,
        // so a second condition on the same field replaces the first.
        row.keys[static_cast<size_t>(field->field)] =
            static_cast<uint16_t>(static_cast<uint16_t>(known->op) | (static_cast<uint16_t>(k) & 0x1FFF));
    }
    return row;
}

// Writes the lowest byte first on any host: 0x1234 in two bytes becomes 0x34, 0x12.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> CompileCrowdRules(std::string_view text, const std::filesystem::path& file)
{
    std::vector<Row> rows;
    size_t line = 0;
    // Without a further newline the end is the text's size, and `at` then passes it and ends the
    // loop. Text that ends in a newline gives one more empty line, which is skipped.
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = text.substr(at, end - at);
        // Lines are counted before any is skipped, so that messages give the line number of the
        // source text.
        ++line;
        at = end + 1;
        if (const size_t hash = content.find('#'); hash != std::string_view::npos)
            content = content.substr(0, hash);
        if (content.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        rows.push_back(ParseRow(content, file, line));
    }
    if (rows.empty())
        throw Error(file, "there is no rule");
    // Five words of 4 bytes. With 12 values and 22 keys a row takes 68 bytes, so a table of two
    // rows has 20 + 136 = 156.
    constexpr uint32_t kHeaderBytes = 20;
    std::vector<uint8_t> out;
    PutLe(out, kHeaderBytes, 4);
    PutLe(out, kHeaderBytes, 4);
    PutLe(out, static_cast<uint32_t>(rows.size()), 4);
    PutLe(out, audio::kRuleValuesRead, 4);
    PutLe(out, audio::kSituationFields, 4);
    for (const Row& row : rows) {
        // Negative values are written in two's complement: a mood of -3 becomes 0xFFFD.
        for (int16_t value : row.values)
            PutLe(out, static_cast<uint16_t>(value), 2);
        for (uint16_t key : row.keys)
            PutLe(out, key, 2);
    }
    return out;
}

std::vector<uint8_t> CompileCrowdRulesFile(const std::filesystem::path& file)
{
    return CompileCrowdRules(ReadText(file), file);
}

}  // namespace content
