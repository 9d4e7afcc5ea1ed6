/*
 * Compiles the match's scene description into pack items. Parse reads `row`, `scene` and `event`
 * lines in order, keeping the clips of each row and handing event lines to ParseEvent, which
 * checks them against the scenes read so far; a row's scenes must therefore come before the events
 * that use them. CompileMatchScenes then passes each row to PlaceActorRow and stores the events,
 * packed by EventTable, as one more item. The text is parsed completely before any item is
 * touched.
 */
#include "content/anim/match_scenes.h"

#include "content/anim/office_scenes.h"
#include "content/anim/source_words.h"
#include "content/common/job.h"
#include "match/assign/crew/scene_events.h"
#include "office/people/actor_rows.h"

#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace content {
namespace {

// Conditions are 16-bit words with the operator in the top 3 bits and a signed 13-bit operand
// below it.
constexpr uint16_t kOperatorShift = 13;
constexpr int32_t kOperandLeast = -0x1000;
constexpr int32_t kOperandMost = 0x0FFF;
constexpr uint16_t kOperandMask = 0x1FFF;
/// The header shorts of a table row: scene, kind, two spare, situation, second situation, partner role.
constexpr uint32_t kHeaderShorts = 7;
/// The rows whose scenes the match chooses: kind 0 takes row 3, kind 1 row 4.
constexpr uint8_t kKindRows[] = {3, 4};
// Situations in both header columns run from 0 to 11.
constexpr int32_t kSituationGroups = 12;

/// Role indexes by the role code they stand for, for the role column and the partner.
constexpr std::array<std::pair<std::string_view, int32_t>, 20> kRoles = {{
    {"OCOA", 0},  {"DCOA", 1},  {"HCOA", 2},  {"VCOA", 3},  {"WCOA", 4},  {"LCOA", 5},  {"BALC", 6},
    {"PENC", 7},  {"TACK", 8},  {"SACK", 9},  {"CATC", 10}, {"INT_", 11}, {"PASS", 12}, {"FUMB", 13},
    {"PDEF", 14}, {"IREC", 15}, {"K___", 16}, {"OL__", 20}, {"DL__", 21}, {"none", 18},
}};

/// Operators by their text, longest first so that `<=` is not read as `<`.
constexpr std::array<std::pair<std::string_view, match::SceneOperator>, 7> kOperators = {{
    {"<=", match::SceneOperator::LessOrEqual},
    {">=", match::SceneOperator::GreaterOrEqual},
    {"!=", match::SceneOperator::NotEqual},
    {"<", match::SceneOperator::Less},
    {">", match::SceneOperator::Greater},
    {"&", match::SceneOperator::BitsSet},
    {"=", match::SceneOperator::Equal},
}};

// One row of the event table. The header starts at zero, so the spare shorts, and a second
// situation that is not given, are written as 0.
struct EventRow {
    std::array<int16_t, kHeaderShorts> header{};
    std::array<uint16_t, match::kSceneConditions> conditions{};
};

// A clip's place in its row's list is the scene number that events refer to. The map keeps the
// rows in ascending order whatever their order in the text.
struct Description {
    std::map<uint8_t, std::vector<uint16_t>> rows;
    std::vector<EventRow> events;
};

// An empty result means an unknown name; it cannot be a number such as 0, because 0 is the index
// of `OCOA`. The word `none` is a known role with index 18.
std::optional<int32_t> RoleIndex(std::string_view text)
{
    for (const auto& [name, index] : kRoles)
        if (name == text)
            return index;
    return std::nullopt;
}

// Expects an operand already checked against the limits; -2 is kept as 0x1FFE.
uint16_t Condition(match::SceneOperator op, int32_t operand)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(op) << kOperatorShift |
                                 (static_cast<uint16_t>(operand) & kOperandMask));
}

/// `name=value` of an event line; none when the word is not of that name.
std::optional<std::string_view> Field(std::string_view word, std::string_view name)
{
    // The size test comes first because it makes the index in the last test valid, and it also
    // turns away `scene=` with nothing after it. Requiring `=` right after the name keeps
    // `situation2=3` from being taken for `situation`.
    if (word.size() <= name.size() + 1 || !word.starts_with(name) || word[name.size()] != '=')
        return std::nullopt;
    return word.substr(name.size() + 1);
}

// Reads `name=value` and `cN` words in any order; a field given twice keeps its last value. `fail`
// must throw, because the code after each call uses the value that was just found missing or out
// of range.
EventRow ParseEvent(const std::vector<std::string>& w, const Description& description, const auto& fail)
{
    EventRow row;
    // Conditions that the line does not mention accept anything, and a line without `partner` has
    // no partner role.
    row.conditions.fill(match::kSceneAnyCondition);
    row.header[6] = static_cast<int16_t>(match::kNoPartnerRole);
    // Flags are needed because 0 is a valid scene, kind and situation, so the header alone cannot
    // show that a field was left out.
    bool haveScene = false;
    bool haveKind = false;
    bool haveSituation = false;
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string_view word = w[i];
        if (const auto v = Field(word, "scene")) {
            const std::optional<int32_t> n = WholeNumber<int32_t>(*v);
            if (!n || *n < 0)
                fail("`" + w[i] + "` is not scene=N");
            row.header[0] = static_cast<int16_t>(*n);
            haveScene = true;
        } else if (const auto k = Field(word, "kind")) {
            const std::optional<int32_t> n = WholeNumber<int32_t>(*k);
            if (!n || (*n != 0 && *n != 1))
                fail("a kind is 0 (row 3) or 1 (row 4)");
            row.header[1] = static_cast<int16_t>(*n);
            haveKind = true;
        } else if (const auto s = Field(word, "situation")) {
            const std::optional<int32_t> n = WholeNumber<int32_t>(*s);
            if (!n || *n < 0 || *n >= kSituationGroups)
                fail("a situation is 0 to 11");
            row.header[4] = static_cast<int16_t>(*n);
            haveSituation = true;
        } else if (const auto s2 = Field(word, "situation2")) {
            const std::optional<int32_t> n = WholeNumber<int32_t>(*s2);
            if (!n || *n < 0 || *n >= kSituationGroups)
                fail("a second situation is 0 to 11");
            row.header[5] = static_cast<int16_t>(*n);
        } else if (const auto p = Field(word, "partner")) {
            const std::optional<int32_t> n = RoleIndex(*p);
            if (!n)
                fail("no role \"" + std::string(*p) + "\" for a partner");
            row.header[6] = static_cast<int16_t>(*n);
        } else if (word.size() > 1 && word[0] == 'c') {
            // Finds the end of the column number: in `c12>=3` it stops at index 3, leaving column
            // 12 and the rest `>=3`.
            size_t digits = 1;
            while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9')
                ++digits;
            const std::optional<int32_t> n = WholeNumber<int32_t>(word.substr(1, digits - 1));
            if (!n || *n < 0 || *n >= static_cast<int32_t>(match::kSceneConditions))
                fail("`" + w[i] + "` names no condition 0 to 23");
            std::string_view rest = word.substr(digits);
            // Stays empty when no operator follows the column, which is an error here: equality
            // has to be written as `=`.
            std::optional<match::SceneOperator> op;
            for (const auto& [text, which] : kOperators)
                if (rest.starts_with(text)) {
                    op = which;
                    rest.remove_prefix(text.size());
                    break;
                }
            // The role columns name a role; the others compare a number.
            const std::optional<int32_t> value = *n <= 1 ? RoleIndex(rest) : WholeNumber<int32_t>(rest);
            if (!op || !value || *value < kOperandLeast || *value > kOperandMost)
                fail("`" + w[i] + "` is not cN followed by an operator and a value");
            // The range test above matters here, since packing keeps just 13 bits of the value.
            row.conditions[static_cast<size_t>(*n)] = Condition(*op, *value);
        } else {
            fail("unknown field `" + w[i] + "`");
        }
    }
    if (!haveScene || !haveKind || !haveSituation)
        fail("an event names its scene=, kind= and situation=");
    // The index is valid because a kind other than 0 or 1 was refused above.
    const uint8_t resourceRow = kKindRows[row.header[1]];
    const auto scenes = description.rows.find(resourceRow);
    // Scenes count from 0, so `kind=1 scene=2` needs at least three scenes already listed in row
    // 4.
    if (scenes == description.rows.end() || static_cast<size_t>(row.header[0]) >= scenes->second.size())
        fail("row " + std::to_string(resourceRow) + " has no scene " + std::to_string(row.header[0]));
    return row;
}

// Walks the text once. `row` holds the row that `scene` lines add to; it is empty until the first
// `row` line and is not changed by events.
Description Parse(std::string_view text, const std::filesystem::path& file)
{
    Description description;
    std::optional<uint8_t> row;
    std::istringstream in{std::string(text)};
    size_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::vector<std::string> w = SourceWords(line);
        if (w.empty())
            continue;
        // Throws with the current line's number; ParseEvent gets it too, so its errors name the
        // same line.
        const auto fail = [&](const std::string& what) { throw Error(file, lineNumber, what); };
        if (w[0] == "row") {
            const std::optional<int32_t> n = w.size() == 2 ? WholeNumber<int32_t>(w[1]) : std::nullopt;
            if (!n || (*n != kKindRows[0] && *n != kKindRows[1] && *n != match::kSignalSceneRow))
                fail("a row is one of the match's chosen rows, 3 or 4, or the officials' signals, 6");
            row = static_cast<uint8_t>(*n);
            if (description.rows.contains(*row))
                fail("row " + w[1] + " is given twice");
            // Makes the entry at once, so that a repeat is caught even if the first row had no
            // scenes, and an empty row still reaches PlaceActorRow.
            description.rows[*row] = {};
        } else if (w[0] == "scene") {
            if (!row)
                fail("a scene comes before any \"row\"");
            if (w.size() != 2)
                fail("a scene names its clip: scene CLIP");
            const std::optional<uint16_t> clip = PeopleClipId(w[1]);
            if (!clip)
                fail("no clip \"" + w[1] + "\" among the people's clips");
            std::vector<uint16_t>& clips = description.rows[*row];
            // A row's scenes take the animation items from its base up to the next row's base.
            const uint32_t room = *row + 1 < office::kActorRowCount ? office::kActorRows[*row + 1].animationBase -
                                                                          office::kActorRows[*row].animationBase
                                                                    : 1;
            // Tested before the clip is added. If a row's base is 20 and the next row's is 23,
            // there is room for 3 scenes and a fourth is refused, as it would run into the next
            // row's items. The last row has room for one.
            if (clips.size() + 1 > room)
                fail("row " + std::to_string(*row) + " holds at most " + std::to_string(room) + " scenes");
            clips.push_back(*clip);
        } else if (w[0] == "event") {
            description.events.push_back(ParseEvent(w, description, fail));
        } else {
            fail("unknown line \"" + w[0] + "\"");
        }
    }
    if (description.events.empty())
        throw Error(file, "the scene event table has no rows");
    return description;
}

// Takes the offset before growing and the address after it, because resize may move the buffer.
void Put(std::vector<std::byte>& bytes, const void* value, size_t size)
{
    const size_t at = bytes.size();
    bytes.resize(at + size);
    std::memcpy(bytes.data() + at, value, size);
}

// The header gives its own size, 16 bytes, then the row count and the two column counts. With 24
// conditions a row is 7 + 24 shorts, or 62 bytes, so two rows make 140 bytes in all.
std::vector<std::byte> EventTable(const std::vector<EventRow>& rows)
{
    std::vector<std::byte> bytes;
    const uint32_t header[] = {4 * sizeof(uint32_t), static_cast<uint32_t>(rows.size()), kHeaderShorts,
                               static_cast<uint32_t>(match::kSceneConditions)};
    Put(bytes, header, sizeof(header));
    for (const EventRow& row : rows) {
        Put(bytes, row.header.data(), row.header.size() * sizeof(int16_t));
        Put(bytes, row.conditions.data(), row.conditions.size() * sizeof(uint16_t));
    }
    return bytes;
}

}  // namespace

void CompileMatchScenes(std::string_view text, const std::filesystem::path& file, const BankDesc& people,
                        std::vector<PackItem>& items)
{
    const Description description = Parse(text, file);
    for (const auto& [row, clips] : description.rows)
        PlaceActorRow(row, clips, people, items);
    // Enlarges the list if the event item lies past its end, and leaves it alone otherwise. Slots
    // opened in between have no name until CompileAnims gives them a spare one.
    if (items.size() <= match::kSceneEventItem)
        items.resize(match::kSceneEventItem + 1);
    items[match::kSceneEventItem] = {"SCENE_EVENTS", EventTable(description.events)};
}

}  // namespace content
