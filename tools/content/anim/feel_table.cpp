/*
 * Turns the text of the feel table into the bytes of one pack item. CompileFeelTable splits each
 * line into words, Key turns each key word into a 16-bit condition through ValueOf and Condition,
 * and the mood follows as a plain number. Rows are gathered first, since the header that Put
 * writes ahead of them holds their count. The first bad line ends the work with an Error.
 */
#include "content/anim/feel_table.h"

#include "content/common/job.h"
#include "match/assign/crew/scene_events.h"
#include "match/world/people/feel.h"

#include <array>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

namespace content {
namespace {

// A condition is one 16-bit word: the operator in the top 3 bits and a signed operand in the low
// 13, hence the range -4096 to 4095.
constexpr uint16_t kOperatorShift = 13;
constexpr int32_t kOperandLeast = -0x1000;
constexpr int32_t kOperandMost = 0x0FFF;
constexpr uint16_t kOperandMask = 0x1FFF;

struct Named {
    std::string_view name;
    int32_t value;
};

// These numbers are written to the table as they are, so entries may change places but not values.
constexpr std::array<Named, 14> kSituations = {{
    {"short-gain", 0},
    {"gain", 1},
    {"long-gain", 2},
    {"loss", 3},
    {"routine", 4},
    {"kick-blocked", 5},
    {"field-goal", 6},
    {"defensive-touchdown", 7},
    {"touchdown", 8},
    {"safety", 9},
    {"try-one", 10},
    {"try-two", 11},
    {"penalty", 12},
    {"hurt", 13},
}};
constexpr std::array<Named, 3> kPersonClasses = {{{"staff", 0}, {"in-play", 1}, {"other", 2}}};
constexpr std::array<Named, 6> kMoods = {{
    {"none", 0},
    {"pleased", 1},
    {"elated", 2},
    {"dejected", 3},
    {"frustrated", 4},
    {"concerned", 5},
}};

/// Operators by their text, longest first so that `<=` is not read as `<`.
constexpr std::array<std::pair<std::string_view, match::SceneOperator>, 6> kOperators = {{
    {"<=", match::SceneOperator::LessOrEqual},
    {">=", match::SceneOperator::GreaterOrEqual},
    {"!", match::SceneOperator::NotEqual},
    {"<", match::SceneOperator::Less},
    {">", match::SceneOperator::Greater},
    {"&", match::SceneOperator::BitsSet},
}};

// Looks for a name first, then reads a whole decimal number, so `gain` and `1` mean the same
// situation. Use `value` only after a true result: "12x" leaves 12 in it and returns false.
template <size_t N>
bool ValueOf(std::string_view word, const std::array<Named, N>& names, int32_t& value)
{
    for (const Named& named : names)
        if (named.name == word) {
            value = named.value;
            return true;
        }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
}

// The mask cuts a negative operand to 13 bits, so -1 becomes 0x1FFF. The operand must already be
// in range.
uint16_t Condition(match::SceneOperator op, int32_t operand)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(op) << kOperatorShift |
                                 (static_cast<uint16_t>(operand) & kOperandMask));
}

uint16_t Key(std::string_view word, size_t key, const std::filesystem::path& file, size_t line)
{
    // Only the bare word is the wildcard; `!*` goes on to be read as a value and fails.
    if (word == "*")
        return Condition(match::SceneOperator::Any, 0);
    // Stands when no operator leads the word, so `4` means equal to 4 and `<=4` at most 4.
    match::SceneOperator op = match::SceneOperator::Equal;
    for (const auto& [text, which] : kOperators)
        if (word.starts_with(text)) {
            op = which;
            word.remove_prefix(text.size());
            break;
        }
    int32_t value = 0;
    bool known = false;
    if (key == static_cast<size_t>(match::FeelKey::Situation))
        known = ValueOf(word, kSituations, value);
    else if (key == static_cast<size_t>(match::FeelKey::PersonClass))
        known = ValueOf(word, kPersonClasses, value);
    else
        known = ValueOf(word, std::array<Named, 0>{}, value);
    if (!known)
        throw Error(file, line, "`" + std::string(word) + "` is not a value of key " + std::to_string(key + 1));
    // Without this check the mask would change the value silently: 4096 and -4096 both pack to
    // 0x1000.
    if (value < kOperandLeast || value > kOperandMost)
        throw Error(file, line, std::to_string(value) + " does not fit a key");
    return Condition(op, value);
}

// Appends raw memory, so numbers take the byte order of the machine that runs the tool.
void Put(std::vector<std::byte>& bytes, const void* value, size_t size)
{
    const size_t at = bytes.size();
    bytes.resize(at + size);
    std::memcpy(bytes.data() + at, value, size);
}

}  // namespace

std::vector<std::byte> CompileFeelTable(std::string_view text, const std::filesystem::path& file)
{
    // One short for each key, then the mood in the last.
    std::vector<std::array<uint16_t, match::kFeelKeys + 1>> rows;
    std::istringstream lines{std::string(text)};
    std::string lineText;
    size_t line = 0;
    while (std::getline(lines, lineText)) {
        ++line;
        // A `#` starts a comment anywhere in a line; a line left blank is skipped but still
        // counted.
        if (const size_t hash = lineText.find('#'); hash != std::string::npos)
            lineText.resize(hash);
        std::istringstream words(lineText);
        std::string word;
        if (!(words >> word))
            continue;
        if (word != "row")
            throw Error(file, line, "a line begins with `row`, not `" + word + "`");
        std::array<uint16_t, match::kFeelKeys + 1> row{};
        for (size_t k = 0; k < match::kFeelKeys; ++k) {
            // Testing for the arrow here makes a short row report its missing keys rather than a
            // bad value.
            if (!(words >> word) || word == "->")
                throw Error(file, line, "a row gives " + std::to_string(match::kFeelKeys) + " keys");
            row[k] = Key(word, k, file, line);
        }
        int32_t mood = 0;
        // Read strictly from left to right: the arrow as a word of its own, then the mood.
        if (!(words >> word) || word != "->" || !(words >> word) || !ValueOf(word, kMoods, mood))
            throw Error(file, line, "a row ends with `-> MOOD`");
        if (words >> word)
            throw Error(file, line, "`" + word + "` after the mood");
        row[match::kFeelKeys] = static_cast<uint16_t>(mood);
        rows.push_back(row);
    }
    if (rows.empty())
        throw Error(file, "the feel table has no rows");
    std::vector<std::byte> bytes;
    // The first number is the header's own size, 12 bytes. With nine keys a row takes 20 bytes, so
    // two rows make an item of 52.
    const uint32_t header[] = {3 * sizeof(uint32_t), static_cast<uint32_t>(rows.size()),
                               static_cast<uint32_t>(match::kFeelKeys)};
    Put(bytes, header, sizeof(header));
    for (const auto& row : rows)
        Put(bytes, row.data(), row.size() * sizeof(uint16_t));
    return bytes;
}

}  // namespace content
