/*
 * Turns the stored scene event table into sorted rows and answers which rows of a situation group
 * hold at a given moment. SceneEventLoad fetches the item and passes it to SceneEventParse, which
 * fills the shared `events` state and has Index build each group's range. The accessors and
 * EventRowsMatch then read that state, so they give nothing useful before a parse has succeeded.
 * The operand and operator functions unpack a condition short for both the matcher and
 * SceneRowKind. The recent rings are reached through SceneRecent and outlive a release of the
 * table.
 */
#include "match/assign/crew/scene_events.h"

#include "franchise/data/db.h"
#include "match/assign/crew/scene_selection.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

using tdb::literals::operator""_q;

constexpr size_t kHeaderWords = 4;
// The last header short that is read starts at byte 12, which is short 6, so a row needs at least
// seven.
constexpr uint32_t kLeastHeaderShorts = 7;
constexpr uint32_t kMostRowShorts = 256;
constexpr uint8_t kNoResource = 255;
/// The sizes of the recent rings of casting groups 0..6.
constexpr std::array<uint8_t, kCastingGroups> kRecentSizes = {3, 3, 1, 2, 2, 2, 3};
constexpr int32_t kNoStadium = 127;

// For a group g the rows are the run that starts at first[g] and is count[g] long. The ranges hold
// only for the present order of `rows`, so whatever changes the rows must run Index again.
struct SceneEventState {
    std::vector<SceneRow> rows;
    std::array<int32_t, kSceneGroups> first{};
    std::array<int32_t, kSceneGroups> count{};
    int32_t stadium = kNoStadium;
};
SceneEventState events;

// The copy avoids an unaligned read, as the bytes may start anywhere. The caller must have checked
// that `at` and the three bytes after it lie inside the item.
uint32_t Word(std::span<const std::byte> item, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, item.data() + at, sizeof(value));
    return value;
}

int16_t Short(std::span<const std::byte> item, size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, item.data() + at, sizeof(value));
    return value;
}

void Index()
{
    // Sorting makes each group one unbroken run, which first and count rely on. The stable sort
    // keeps stored order within a group, and the matcher reports rows in that order.
    std::ranges::stable_sort(events.rows,
                             [](const SceneRow& a, const SceneRow& b) { return a.situation > b.situation; });
    events.first.fill(0);
    events.count.fill(0);
    // Walking backwards makes the last write to first[group] the lowest index. With situations 5,
    // 5, 3, group 3 gets first 2 and count 1, and group 5 gets first 0 and count 2.
    for (size_t i = events.rows.size(); i-- > 0;) {
        const int16_t group = events.rows[i].situation;
        // A row with another situation stays in the table and can be read by its index, but
        // belongs to no group and so is not matched.
        if (group < 0 || static_cast<size_t>(group) >= kSceneGroups)
            continue;
        events.first[static_cast<size_t>(group)] = static_cast<int32_t>(i);
        ++events.count[static_cast<size_t>(group)];
    }
}

}  // namespace

bool SceneEventParse(std::span<const std::byte> item, std::string& error)
{
    // Releasing first means that each failure below leaves an empty table instead of the previous
    // one.
    SceneEventRelease();
    if (item.size() < kHeaderWords * sizeof(uint32_t)) {
        error = "the scene event table is shorter than its header";
        return false;
    }
    const uint32_t offset = Word(item, 0);
    const uint32_t count = Word(item, 4);
    const uint32_t headerShorts = Word(item, 8);
    const uint32_t conditionShorts = Word(item, 12);
    if (headerShorts < kLeastHeaderShorts || conditionShorts < kSceneConditions ||
        headerShorts + conditionShorts > kMostRowShorts) {
        error = "the scene event table's rows have " + std::to_string(headerShorts) + " header and " +
                std::to_string(conditionShorts) + " condition values";
        return false;
    }
    const uint64_t rowBytes = (uint64_t{headerShorts} + conditionShorts) * sizeof(int16_t);
    // The offset is tested first, because the subtraction on unsigned values would wrap if the
    // offset lay past the end.
    if (offset > item.size() || uint64_t{count} * rowBytes > item.size() - offset) {
        error = "the scene event table's " + std::to_string(count) + " rows reach past its end";
        return false;
    }
    events.rows.resize(count);
    for (uint32_t r = 0; r < count; ++r) {
        const size_t at = offset + static_cast<size_t>(r * rowBytes);
        SceneRow& row = events.rows[r];
        // Bytes 4 to 7 of a row, its shorts 2 and 3, are skipped here.
        row.scene = Short(item, at);
        row.kind = Short(item, at + 2);
        row.situation = Short(item, at + 8);
        row.situation2 = Short(item, at + 10);
        row.partnerRole = Short(item, at + 12);
        // The conditions start after the row's own header length: with 7 header shorts, condition
        // 0 is at byte 14. Condition shorts past the 24th are ignored.
        for (size_t c = 0; c < kSceneConditions; ++c)
            row.conditions[c] = static_cast<uint16_t>(Short(item, at + (headerShorts + c) * sizeof(int16_t)));
    }
    Index();
    return true;
}

bool SceneEventLoad(core::ResFileT* dataFile, std::string& error)
{
    const std::vector<std::byte> item = core::ResReadItemCopy(dataFile, kSceneEventItem);
    if (item.empty()) {
        SceneEventRelease();
        error = "the data file has no scene event table (item " + std::to_string(kSceneEventItem) + ")";
        return false;
    }
    if (!SceneEventParse(item, error))
        return false;
    int32_t stadium = kNoStadium;
    // A match without its game-info row plays no stadium's own scenes.
    if (franchise::DbExec("select SGID into ? from GINF"_q, &stadium) != franchise::DbResult::Ok)
        stadium = kNoStadium;
    // This must follow the parse, whose release sets the stadium back to 127.
    events.stadium = stadium;
    SceneRecentClear();
    return true;
}

void SceneEventRelease()
{
    events.rows.clear();
    events.rows.shrink_to_fit();
    events.first.fill(0);
    events.count.fill(0);
    events.stadium = kNoStadium;
}

bool SceneEventsLoaded()
{
    // A table with zero rows parses successfully but still counts as not loaded.
    return !events.rows.empty();
}

std::span<const SceneRow> SceneEventRows()
{
    return events.rows;
}

// The span points into the table and is invalid after the next parse or release. A group without
// rows has first 0 and count 0, which gives an empty span.
std::span<const SceneRow> SceneGroupRows(int32_t group)
{
    if (group < 0 || static_cast<size_t>(group) >= kSceneGroups)
        return {};
    const auto g = static_cast<size_t>(group);
    return std::span<const SceneRow>(events.rows)
        .subspan(static_cast<size_t>(events.first[g]), static_cast<size_t>(events.count[g]));
}

// The result is 0 for an empty or invalid group as well, so it means something only when
// SceneGroupRows is not empty.
int32_t SceneGroupFirst(int32_t group)
{
    return group >= 0 && static_cast<size_t>(group) < kSceneGroups ? events.first[static_cast<size_t>(group)] : 0;
}

// Null for -1, which the scene selection uses for no row. The pointer lasts until the next parse
// or release.
const SceneRow* SceneRowAt(int32_t row)
{
    return row >= 0 && static_cast<size_t>(row) < events.rows.size() ? &events.rows[static_cast<size_t>(row)] : nullptr;
}

int32_t SceneStadiumValue()
{
    return events.stadium;
}

int32_t SceneConditionOperand(uint16_t condition)
{
    // The low 13 bits are two's complement.
    const int32_t value = condition & 0x1FFF;
    // 0x0FFF gives 4095, 0x1000 gives -4096 and 0x1FFF gives -1.
    return value >= 0x1000 ? value - 0x2000 : value;
}

SceneOperator SceneConditionOperator(uint16_t condition)
{
    // 0x2005 has operator 1 and operand 5, so it reads as not equal to 5. 0xE000 gives operator 7,
    // which takes anything.
    return static_cast<SceneOperator>(condition >> 13);
}

bool SceneConditionHolds(uint16_t condition, int32_t value)
{
    const int32_t operand = SceneConditionOperand(condition);
    switch (SceneConditionOperator(condition)) {
    case SceneOperator::Equal:
        return value == operand;
    case SceneOperator::NotEqual:
        return value != operand;
    case SceneOperator::Less:
        return value < operand;
    case SceneOperator::LessOrEqual:
        return value <= operand;
    case SceneOperator::Greater:
        return value > operand;
    case SceneOperator::GreaterOrEqual:
        return value >= operand;
    case SceneOperator::BitsSet:
        // Each bit of the operand must be set in the value: operand 6 holds for 7 but not for 5,
        // and operand 0 holds for any value.
        return (value & operand) == operand;
    case SceneOperator::Any:
        return true;
    }
    return false;
}

bool SceneRowPreferred(const SceneRow& row)
{
    return SceneConditionOperator(row.conditions[23]) != SceneOperator::Any;
}

uint8_t SceneRowResource(const SceneRow& row)
{
    constexpr uint8_t kMatchRow = 3;
    constexpr uint8_t kMatchRowB = 4;
    return row.kind == 0 ? kMatchRow : row.kind == 1 ? kMatchRowB : kNoResource;
}

// Later tests override earlier ones. With condition 0 at 10, situation 5 first gives 4, and
// condition 5 at 6 then makes it 0. Only operands are read, not operators, so a 0xE000 in
// condition 0 counts as 0 and gives 3 at first.
uint8_t SceneRowKind(const SceneRow& row)
{
    const int32_t who = SceneConditionOperand(row.conditions[0]);
    uint8_t kind = who < 6 || who == 17 ? 3 : 6;
    if (row.situation == 5)
        kind = 4;
    else if (row.situation == 6)
        kind = 5;
    if (who == 6 || who == 10 || who == 11 || who == 27) {
        if (SceneConditionOperand(row.conditions[7]) == 1)
            kind = 1;
        const int32_t where = SceneConditionOperand(row.conditions[5]);
        if (where == 2)
            kind = 2;
        else if (where == 6)
            kind = 0;
    }
    return kind;
}

int32_t EventRowsMatch(int32_t group, const SceneConditions& values, std::span<int32_t> out,
                       const SceneMatchCallbacks& callbacks)
{
    const std::span<const SceneRow> rows = SceneGroupRows(group);
    const int32_t first = SceneGroupFirst(group);
    int32_t found = 0;
    for (size_t i = 0; i < rows.size() && static_cast<size_t>(found) < out.size(); ++i) {
        const SceneRow& row = rows[i];
        bool holds = true;
        for (size_t c = 0; c < kSceneConditions && holds; ++c) {
            const uint16_t condition = row.conditions[c];
            if (SceneConditionOperator(condition) == SceneOperator::Any)
                continue;
            // Without a role callback, a row that tests column 0 or 1 fails; one with operator Any
            // there has already been passed over.
            if (c <= 1)
                holds = callbacks.role != nullptr &&
                        callbacks.role(callbacks.context, static_cast<int32_t>(c), SceneConditionOperand(condition));
            else
                holds = SceneConditionHolds(condition, values[c]);
        }
        // The position within the group becomes a table index, the form that SceneRowAt and the
        // filter take.
        const int32_t index = first + static_cast<int32_t>(i);
        if (holds && (callbacks.filter == nullptr || callbacks.filter(callbacks.context, index)))
            out[static_cast<size_t>(found++)] = index;
    }
    return found;
}

// The rings change as scenes play, so they are kept in the scenes' block with the history.
void SceneRecentClear()
{
    SceneRecent() = SceneRecentRings{};
}

void SceneRecentAdd(uint8_t group, int32_t scene, int32_t resourceRow)
{
    // Scenes of other resource rows are left out of the rings.
    if (group >= kCastingGroups || (resourceRow != 3 && resourceRow != 4))
        return;
    SceneRecentRings& rings = SceneRecent();
    uint8_t& next = rings.next[group];
    rings.entries[group][next] = {scene, resourceRow};
    // A group of size 3 writes places 0, 1, 2 and then 0 again, replacing its oldest entry. A
    // group of size 1 overwrites place 0 each time.
    next = static_cast<uint8_t>((next + 1) % kRecentSizes[group]);
}

bool SceneRecentHas(uint8_t group, int32_t scene, int32_t resourceRow)
{
    if (group >= kCastingGroups)
        return false;
    const SceneRecentRings& rings = SceneRecent();
    for (size_t i = 0; i < kRecentSizes[group]; ++i)
        if (rings.entries[group][i].scene == scene && rings.entries[group][i].row == resourceRow)
            return true;
    return false;
}

}  // namespace match
