/*
 * Turns practice, player and skivor categories into table codes and reads progression rules and
 * rating limits from those tables. PpRow and PcRow open a rule table together with its range
 * table, and their reads combine one row of each into a rule. The other classes copy a whole table
 * into a flat byte array when constructed and answer lookups from it without the database. Both
 * ways share one cache, which trusts a kept result only while the table's stamp, or its untouched
 * state and source file, still matches. In each array class the offset computed while loading and
 * the one computed in the lookup must stay the same formula.
 */
#include "franchise/data/rows/progression_rows.h"

#include "franchise/data/on_demand.h"
#include "tdb/tables.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kRosterPositions = 17;
constexpr int32_t kLevels = 5;
// The threshold search compares levels 0 to 3 only; a value below all four gets kBelowAll.
constexpr int32_t kThresholdLevels = 4;
constexpr int32_t kBands = 6;
constexpr int32_t kPhases = 3;
constexpr int32_t kPosts = static_cast<int32_t>(kStaffPostCount);
constexpr int32_t kAttributes33 = static_cast<int32_t>(kAttributeCount);
constexpr int32_t kSkills = static_cast<int32_t>(kSkillCount);
constexpr int32_t kSubCategories = 6;

/// The practice tables by category.
constexpr std::array<int32_t, 7> kPracticeTables{0, 6, 8, 2, 10, 4, 12};
/// The first category of the lower skivor tables maps its sub-categories to these.
constexpr std::array<int32_t, kSubCategories> kFirstSkivorCategory{4, 1, 2, 3, 5, 6};

// The order is that of the skill index: the rule reader copies field i to points[i], and PcllTable
// uses i as the skill's place.
constexpr std::array<FourCc, kSkillCount> kSkillPointFields{"CMOS"_cc, "CSAS"_cc, "CPES"_cc, "CWES"_cc, "CQBS"_cc,
                                                            "CRBS"_cc, "CWRS"_cc, "CTES"_cc, "COLS"_cc, "CDLS"_cc,
                                                            "CLKS"_cc, "CDBS"_cc, "CSTS"_cc};
/// The skills' limit fields; strategy stands twice, first at index 1.
constexpr std::array<FourCc, kSkillCount> kSkillLimitFields{"PCMO"_cc, "PCST"_cc, "PCPE"_cc, "PCWE"_cc, "PCQB"_cc,
                                                            "PCRB"_cc, "PCWR"_cc, "PCTE"_cc, "PCOL"_cc, "PCDL"_cc,
                                                            "PCLB"_cc, "PCDB"_cc, "PCST"_cc};

// Pads to two digits so that a two-letter prefix gives a four-character code: PP and 6 make PP06,
// PS and 36 make PS36. The number has to lie between 0 and 99.
FourCc Numbered(std::string_view prefix, int32_t number)
{
    std::string code(prefix);
    if (number < 10)
        code += '0';
    code += std::to_string(number);
    return core::ParseFourCc(code).value_or(FourCc::None);
}

/// The field of an attribute in a family of tables: PR or PP with its development index plus one.
FourCc AttributeField(std::string_view prefix, size_t attribute)
{
    // Development indexes start at 0 and the columns at 01, so index 0 with PR reads PR01. An
    // attribute that does not develop gets None, which the table reader skips.
    const int32_t index = kAttributes[attribute].developmentIndex;
    return index == AttributeInfo::kDoesNotDevelop ? FourCc::None : Numbered(prefix, index + 1);
}

// Also guards the casts to size_t, where a negative number would turn into a huge index.
bool InRange(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}

std::optional<ProgressionRange> RangeOf(const TableRow& ranges, int32_t state)
{
    DbValueList fields{"PSMN"_cc, "PSMX"_cc, "PPMN"_cc, "PSPX"_cc};
    // A scan of its own finds the state's row, so the cursor of the range table is not moved. The
    // first matching row is taken.
    DbScan rows(DbTableList(ranges.Table()), DbCol("PSTT"_cc) == state);
    if (!ranges.IsOpen() || !rows.Next() || rows.Read(fields) != DbResult::Ok)
        return std::nullopt;
    return ProgressionRange{fields.Int("PSMN"_cc), fields.Int("PSMX"_cc), fields.Int("PPMN"_cc), fields.Int("PSPX"_cc)};
}

template <class Index>
DbResult ReadFromTable(FourCc table, std::span<const FourCc> keys, std::span<const FourCc> values, Index index,
                       std::vector<int8_t>& bytes)
{
    // The key columns are fetched with the values because the index function works out a row's
    // place from them.
    DbValueList fields(keys);
    for (const FourCc value : values) {
        if (value != FourCc::None)
            fields.Add(value);
    }
    DbScan rows(DbTableList(table), {});
    while (rows.Next()) {
        DB_TRY(rows.Read(fields));
        for (size_t i = 0; i < values.size(); ++i) {
            // The index function gives nothing for a row whose keys are out of range. Such rows
            // and None columns are passed over, and their bytes keep what the array held before.
            const std::optional<size_t> at = values[i] == FourCc::None ? std::nullopt : index(fields, i);
            // The second guard on the array's end, should an index function and the size chosen by
            // its caller ever disagree.
            if (at && *at < bytes.size())
                bytes[*at] = static_cast<int8_t>(fields.Int(values[i]));
        }
    }
    return rows.Result();
}

/// What the progression tables gave when they were read last, with the state of the tables then. Development reads
/// the same tables and rules for every game, and a table that still has that state gives the same again.
struct ArrayRead {
    // Equal stamps are what proves that the table has not changed since the bytes were read.
    tdb::DbTableStamp stamp;
    std::string pristineFile;  ///< the file, when the table was read as it came from there
    std::vector<int8_t> bytes;
};
/// A rule of a rule table and its range table, and what it holds for: those two tables in the states of the stamps,
/// or, when both came untouched from the file, every fresh load of them from that file.
template <class Rule>
struct RuleRead {
    // The rule table's stamp comes first, then the range table's; a change to either makes the
    // rule unusable.
    std::array<tdb::DbTableStamp, 2> stamps;
    std::string pristineFile;  ///< empty when the tables were not both fresh from the file
    // Empty when the tables had no such rule. That answer is kept too, so asking again for a
    // missing rule does not search the tables again.
    std::optional<Rule> rule;
};
/// The rule table, the range table, the position or post and the state.
using RuleKey = std::tuple<FourCc, FourCc, int32_t, int32_t>;
struct RuleKeyHash {
    size_t operator()(const RuleKey& key) const
    {
        // The four parts are packed into two 64-bit words. Each goes through uint32_t first, since
        // a negative position or state would otherwise spread its sign over the upper half and
        // wipe out the part stored there.
        const auto [rules, ranges, who, state] = key;
        const uint64_t tables = uint64_t{static_cast<uint32_t>(rules)} << 32 | static_cast<uint32_t>(ranges);
        const uint64_t rest = uint64_t{static_cast<uint32_t>(who)} << 32 | static_cast<uint32_t>(state);
        // Multiplying one word before the exclusive or keeps equal words from cancelling to 0. Two
        // keys with the same hash are still told apart, because the map compares the whole tuple.
        return std::hash<uint64_t>{}(tables * 0x9E3779B97F4A7C15ull ^ rest);
    }
};
/// Development asks for the same rules game after game: they are found by hashing, not by a walk down a tree.
template <class Rule>
using RuleReads = std::unordered_map<RuleKey, RuleRead<Rule>, RuleKeyHash>;

struct ProgressionCache {
    /// By the table and the fields that were read.
    std::map<std::vector<FourCc>, ArrayRead> arrays;
    // Players and skivors have separate maps because their rule types differ; a roster position
    // and a staff post with the same number therefore never meet.
    RuleReads<PlayerProgression> playerRules;
    RuleReads<SkivorProgression> skivorRules;
};

ProgressionCache& Cache()
{
    // Built at the first call and kept until the program ends, so results outlive the row objects
    // and arrays that asked for them.
    static ProgressionCache cache;
    return cache;
}

/// The rule of that key as the two open tables give it: kept from before while it still holds for them, else read.
template <class Rule, class Read>
std::optional<Rule> CachedRule(RuleReads<Rule>& reads, const TableRow& rules, const TableRow& ranges, int32_t who,
                               int32_t state, Read read)
{
    std::array<tdb::DbTableStamp, 2> stamps;
    // Without both stamps there is nothing to judge a kept rule by, so the tables are read
    // directly and the cache is left alone.
    if (tdb::DbTableStampOf(rules.Table(), stamps[0]) != DbResult::Ok ||
        tdb::DbTableStampOf(ranges.Table(), stamps[1]) != DbResult::Ok)
        return read();
    // A key asked for the first time gets an empty entry here, which is filled below.
    RuleRead<Rule>& kept = reads[std::make_tuple(rules.Table().table, ranges.Table().table, who, state)];
    // Tables in the states that the rule was read from hold it still; only others are asked whether they are fresh
    // from the same file, and then stand for it from here on.
    if (kept.stamps == stamps)
        return kept.rule;
    const std::string& file = DbDataFileName(DataFile::Progression);
    // An empty file name is refused because an empty pristineFile marks a rule that did not come
    // from untouched tables; the two would compare as equal.
    const bool pristine = rules.Pristine(stamps[0]) && ranges.Pristine(stamps[1]) && !file.empty();
    // Taking over the new stamps lets the next request end at the quicker stamp comparison above.
    if (pristine && kept.pristineFile == file)
        kept.stamps = stamps;
    else
        kept = {stamps, pristine ? file : std::string(), read()};
    return kept.rule;
}

/// Reads a whole table of the progression file into a byte array by the index of each row's values.
template <class Index>
DbResult ReadWhole(FourCc table, std::span<const FourCc> keys, std::span<const FourCc> values, Index index,
                   std::vector<int8_t>& bytes)
{
    // Held to the end of the function, so the table is there for the stamp, the pristine test and
    // the scan below.
    const OnDemandTable loaded(table, DataFile::Progression);
    DB_TRY(loaded.Result());
    tdb::DbTableStamp stamp;
    DB_TRY(tdb::DbTableStampOf(table, stamp));
    // The key holds every column besides the table, in order, because the same table read with
    // other columns gives other bytes.
    std::vector<FourCc> key{table};
    key.insert(key.end(), keys.begin(), keys.end());
    key.insert(key.end(), values.begin(), values.end());
    // A table untouched since its load holds its file's rows, as every fresh load of it does.
    const std::string& file = DbDataFileName(DataFile::Progression);
    // Asked before the scan, like the stamp, so that both describe the table as it stood when the
    // bytes were read.
    const bool pristine = DbTableAsLoaded(table, DataFile::Progression);
    ArrayRead& read = Cache().arrays[std::move(key)];
    const bool holds = read.stamp == stamp || (pristine && read.pristineFile == file);
    // A new entry has no bytes, so the size test sends a first request on to the read whatever its
    // stamp says. It also keeps an array of another size from replacing the caller's.
    if (holds && read.bytes.size() == bytes.size()) {
        bytes = read.bytes;
        return DbResult::Ok;
    }
    // Emptied before the read, so a failure leaves an entry that the size test rejects and not old
    // bytes under an old stamp.
    read = {};
    DB_TRY(ReadFromTable(table, keys, values, index, bytes));
    read = {stamp, pristine ? file : std::string(), bytes};
    return DbResult::Ok;
}

}  // namespace

FourCc PracticeRuleTable(int32_t category)
{
    if (!InRange(category, static_cast<int32_t>(kPracticeTables.size())))
        return FourCc::None;
    // The list is not in rising order: category 1 gives PP06, category 3 gives PP02 and category 6
    // gives PP12.
    return Numbered("PP", kPracticeTables[static_cast<size_t>(category)]);
}

FourCc PlayerRuleTable(bool upper, int32_t category, int32_t subCategory)
{
    constexpr int32_t kYearEndCategory = 6;
    constexpr int32_t kYearEndTable = 72;
    constexpr int32_t kUpperFirst = 36;
    // This pair lies outside the 0 to 5 grid, so it has to be caught before the range check turns
    // it away.
    if (!upper && category == kYearEndCategory && subCategory == kYearEndCategory)
        return Numbered("PS", kYearEndTable);
    if (!InRange(category, kSubCategories) || !InRange(subCategory, kSubCategories))
        return FourCc::None;
    // The sub-category picks the block of six and the category the place in it. Lower tables fill
    // PS00 to PS35 and upper ones PS36 to PS71: upper with category 2 and sub-category 3 gives 36
    // + 18 + 2, PS56.
    return Numbered("PS", (upper ? kUpperFirst : 0) + kSubCategories * subCategory + category);
}

FourCc SkivorRuleTable(bool upper, int32_t category, int32_t subCategory)
{
    constexpr int32_t kUpperFirst = 50;
    constexpr int32_t kLowerCategories = 8;
    constexpr int32_t kLastPair = 6;
    constexpr int32_t kLastTable = 49;
    if (upper) {
        if (!InRange(category, kSubCategories) || !InRange(subCategory, kSubCategories))
            return FourCc::None;
        // Here the category picks the block, the other way round from the player tables: category
        // 2 with sub-category 3 gives 50 + 12 + 3, PC65.
        return Numbered("PC", kUpperFirst + kSubCategories * category + subCategory);
    }
    // Checked ahead of the range test, which would refuse both numbers of the pair.
    if (category == kLowerCategories && subCategory == kLastPair)
        return Numbered("PC", kLastTable);
    if (!InRange(category, kLowerCategories) || !InRange(subCategory, kSubCategories))
        return FourCc::None;
    // Category 0 owns PC01 to PC06 like a regular block but in another order: sub-category 0 reads
    // PC04 and sub-category 3 reads PC03.
    if (category == 0)
        return Numbered("PC", kFirstSkivorCategory[static_cast<size_t>(subCategory)]);
    // Category 1 starts at PC07, and category 7 with sub-category 5 ends at PC48, just before the
    // single table PC49.
    return Numbered("PC", 1 + kSubCategories * category + subCategory);
}

bool PpRow::OpenWith(FourCc table, FourCc rangeTable)
{
    // An open row refuses to change tables; CloseAll has to come first, also after an opening that
    // succeeded for only one of the two.
    if (IsOpen() || table == FourCc::None)
        return false;
    OpenOnDemand(table, DataFile::Progression, {"PPOS"_cc},
                 {{"PDRP"_cc, DbDirection::Ascending}, {"PSTT"_cc, DbDirection::Ascending}});
    ranges_.OpenOnDemand(rangeTable, DataFile::Progression, {"PSTT"_cc});
    return IsOpen() && ranges_.IsOpen();
}

bool PpRow::OpenPp(int32_t category)
{
    // Practice rules take their ranges from PPSC, the other player rules from PSPC; a state is
    // looked up in the range table opened here.
    return OpenWith(PracticeRuleTable(category), "PPSC"_cc);
}

bool PpRow::OpenPs(bool upper, int32_t category, int32_t subCategory)
{
    return OpenWith(PlayerRuleTable(upper, category, subCategory), "PSPC"_cc);
}

std::optional<PlayerProgression> PpRow::Read(RosterPosition position, int32_t state) const
{
    // A closed row has no table to stamp or to form a key from, so it answers before the cache is
    // touched.
    if (!IsOpen())
        return std::nullopt;
    // Development asks the same few rules for every player of every game.
    return CachedRule(Cache().playerRules, *this, ranges_, static_cast<int32_t>(position), state,
                      [&] { return ReadFromTables(position, state); });
}

std::optional<PlayerProgression> PpRow::ReadFromTables(RosterPosition position, int32_t state) const
{
    // The columns are added as PP01, PP02 and so on, so fields[0] is PP01. The points below are
    // therefore in the order of the development index, not of the attribute number.
    DbValueList fields;
    for (int32_t i = 1; i <= static_cast<int32_t>(kDevelopingAttributeCount); ++i)
        fields.Add(Numbered("PP", i));
    if (DbSelectFirst(DbTableList(Table()), DbCol("PDRP"_cc) == position && DbCol("PSTT"_cc) == state, fields) !=
        DbResult::Ok)
        return std::nullopt;
    // A rule is given out only whole: points without a range row for the same state count as no
    // rule.
    const std::optional<ProgressionRange> range = RangeOf(ranges_, state);
    if (!range)
        return std::nullopt;
    PlayerProgression rule{*range};
    for (size_t i = 0; i < rule.points.size(); ++i)
        rule.points[i] = static_cast<int8_t>(fields[i].Int());
    return rule;
}

void PpRow::CloseAll()
{
    // Both tables were opened as a pair, and the next opening needs this one closed.
    Close();
    ranges_.Close();
}

bool PcRow::OpenPc(bool upper, int32_t category, int32_t subCategory)
{
    // The code is worked out before anything is opened, so an invalid category leaves the row
    // closed and the ranges untouched.
    const FourCc table = SkivorRuleTable(upper, category, subCategory);
    if (IsOpen() || table == FourCc::None)
        return false;
    OpenOnDemand(table, DataFile::Progression, {"COPS"_cc},
                 {{"COPS"_cc, DbDirection::Ascending}, {"PSTT"_cc, DbDirection::Ascending}});
    // Upper and lower tables alike take their ranges from CSPC.
    ranges_.OpenOnDemand("CSPC"_cc, DataFile::Progression, {"PSTT"_cc});
    return IsOpen() && ranges_.IsOpen();
}

std::optional<SkivorProgression> PcRow::Read(StaffPost post, int32_t state) const
{
    if (!IsOpen())
        return std::nullopt;
    // The post stands in the key where player rules have the roster position. The lambda runs only
    // when the cache has no rule that still holds.
    return CachedRule(Cache().skivorRules, *this, ranges_, static_cast<int32_t>(post), state,
                      [&] { return ReadFromTables(post, state); });
}

std::optional<SkivorProgression> PcRow::ReadFromTables(StaffPost post, int32_t state) const
{
    DbValueList fields(kSkillPointFields);
    if (DbSelectFirst(DbTableList(Table()), DbCol("COPS"_cc) == post && DbCol("PSTT"_cc) == state, fields) !=
        DbResult::Ok)
        return std::nullopt;
    const std::optional<ProgressionRange> range = RangeOf(ranges_, state);
    if (!range)
        return std::nullopt;
    SkivorProgression rule{*range};
    // points[i] belongs to skill i, since the columns were asked for in the skills' order.
    for (size_t i = 0; i < rule.points.size(); ++i)
        rule.points[i] = static_cast<int8_t>(fields[i].Int());
    return rule;
}

void PcRow::CloseAll()
{
    Close();
    ranges_.Close();
}

// The array starts out as zeros, so a combination without a row, or an attribute without a column,
// reads as 0.
PglrTable::PglrTable(AgeBands bands) : bytes_(kRosterPositions * kLevels * kBands * kAttributes33)
{
    std::array<FourCc, kAttributeCount> values{};
    for (size_t i = 0; i < kAttributeCount; ++i)
        values[i] = AttributeField("PR", i);
    const std::array keys{"PDRP"_cc, "PLEV"_cc, "PRGR"_cc};
    // The kind of band only chooses the table. Its code is part of the cache key, so the two kinds
    // never share bytes.
    result_ = ReadWhole(
        bands == AgeBands::Age ? "AGLR"_cc : "PGLR"_cc, keys, values,
        [](const DbValueList& row, size_t attribute) -> std::optional<size_t> {
            const int32_t position = row.Int("PDRP"_cc);
            const int32_t level = row.Int("PLEV"_cc);
            const int32_t band = row.Int("PRGR"_cc);
            if (!InRange(position, kRosterPositions) || !InRange(level, kLevels) || !InRange(band, kBands))
                return std::nullopt;
            // Position is the slowest index and attribute the fastest: position 2, level 1, band 3
            // is block (2 * 5 + 1) * 6 + 3 = 69, and each block holds kAttributes33 bytes. At must
            // compute the same.
            return static_cast<size_t>(((position * kLevels + level) * kBands + band) * kAttributes33) + attribute;
        },
        bytes_);
}

int32_t PglrTable::At(RosterPosition position, int32_t level, int32_t band, Attribute attribute) const
{
    const auto p = static_cast<int32_t>(position);
    const auto a = static_cast<int32_t>(attribute);
    // Numbers out of range give 0, just as a missing row does, so callers cannot tell the two
    // apart.
    if (!InRange(p, kRosterPositions) || !InRange(level, kLevels) || !InRange(band, kBands) ||
        !InRange(a, kAttributes33))
        return 0;
    return bytes_[static_cast<size_t>(((p * kLevels + level) * kBands + band) * kAttributes33 + a)];
}

PgllTable::PgllTable(AgeBands bands) : bytes_(kRosterPositions * kLevels * kPhases * kBands * kAttributes33)
{
    std::array<FourCc, kAttributeCount> values{};
    for (size_t i = 0; i < kAttributeCount; ++i)
        values[i] = AttributeField("PP", i);
    // The order of the keys matters only to the cache key; the lambda fetches them by name, and in
    // the array the phase comes before the band.
    const std::array keys{"PDRP"_cc, "PLEV"_cc, "PRGR"_cc, "PCPH"_cc};
    result_ = ReadWhole(
        bands == AgeBands::Age ? "AGLL"_cc : "PGLL"_cc, keys, values,
        [](const DbValueList& row, size_t attribute) -> std::optional<size_t> {
            const int32_t position = row.Int("PDRP"_cc);
            const int32_t level = row.Int("PLEV"_cc);
            const int32_t band = row.Int("PRGR"_cc);
            const int32_t phase = row.Int("PCPH"_cc);
            if (!InRange(position, kRosterPositions) || !InRange(level, kLevels) || !InRange(band, kBands) ||
                !InRange(phase, kPhases))
                return std::nullopt;
            // Position 1, level 2, phase 1, band 4 is block ((1 * 5 + 2) * 3 + 1) * 6 + 4 = 136.
            // Level repeats this formula.
            return static_cast<size_t>((((position * kLevels + level) * kPhases + phase) * kBands + band) *
                                       kAttributes33) +
                   attribute;
        },
        bytes_);
}

int32_t PgllTable::Level(RosterPosition position, int32_t band, int32_t phase, Attribute attribute, int32_t value) const
{
    const auto p = static_cast<int32_t>(position);
    const auto a = static_cast<int32_t>(attribute);
    // Out-of-range numbers give the same answer as a value under every threshold.
    if (!InRange(p, kRosterPositions) || !InRange(band, kBands) || !InRange(phase, kPhases) ||
        !InRange(a, kAttributes33))
        return kBelowAll;
    // The first threshold that the value reaches decides. With 90, 80, 70 and 60 for levels 0 to
    // 3, a value of 75 gives level 2 and 55 gives kBelowAll.
    for (int32_t level = 0; level < kThresholdLevels; ++level) {
        const size_t at =
            static_cast<size_t>((((p * kLevels + level) * kPhases + phase) * kBands + band) * kAttributes33 + a);
        // Reaching the threshold exactly is enough. A place that no row filled holds 0, so any
        // value from 0 up is given that level.
        if (bytes_[at] <= value)
            return level;
    }
    return kBelowAll;
}

PclrTable::PclrTable() : bytes_(kPosts * kLevels * kBands * kSkills)
{
    const std::array keys{"COPS"_cc, "PLEV"_cc, "PRGR"_cc};
    // Strategy stands twice in the list; its first place is the one that is read.
    std::array<FourCc, kSkillCount> values = kSkillLimitFields;
    // With None in the last place the column is not asked for a second time; its bytes stay 0, and
    // At must not read them directly.
    values[kSkillCount - 1] = FourCc::None;
    result_ = ReadWhole(
        "PCLR"_cc, keys, values,
        [](const DbValueList& row, size_t skill) -> std::optional<size_t> {
            const int32_t post = row.Int("COPS"_cc);
            const int32_t level = row.Int("PLEV"_cc);
            const int32_t band = row.Int("PRGR"_cc);
            if (!InRange(post, kPosts) || !InRange(level, kLevels) || !InRange(band, kBands))
                return std::nullopt;
            // The same order as in PglrTable, with posts and skills in place of positions and
            // attributes.
            return static_cast<size_t>(((post * kLevels + level) * kBands + band) * kSkills) + skill;
        },
        bytes_);
}

int32_t PclrTable::At(StaffPost post, int32_t level, int32_t band, size_t skill) const
{
    const auto p = static_cast<int32_t>(post);
    // The skill is unsigned, so one comparison with the count covers both ends.
    if (!InRange(p, kPosts) || !InRange(level, kLevels) || !InRange(band, kBands) || skill >= kSkillCount)
        return 0;
    const size_t read = skill == kSkillCount - 1 ? 1 : skill;  // the second strategy field reads the first
    return bytes_[static_cast<size_t>(((p * kLevels + level) * kBands + band) * kSkills) + read];
}

PcllTable::PcllTable() : bytes_(kPosts * kLevels * kPhases * kBands * kSkills)
{
    const std::array keys{"COPS"_cc, "PLEV"_cc, "PRGR"_cc, "PCPH"_cc};
    // No column repeats in this list, so every skill has its own bytes here and the lookup needs
    // no redirection.
    result_ = ReadWhole(
        "PCLL"_cc, keys, kSkillPointFields,
        [](const DbValueList& row, size_t skill) -> std::optional<size_t> {
            const int32_t post = row.Int("COPS"_cc);
            const int32_t level = row.Int("PLEV"_cc);
            const int32_t band = row.Int("PRGR"_cc);
            const int32_t phase = row.Int("PCPH"_cc);
            if (!InRange(post, kPosts) || !InRange(level, kLevels) || !InRange(band, kBands) ||
                !InRange(phase, kPhases))
                return std::nullopt;
            // The phase lies between level and band, as in PgllTable; post 0, level 1, phase 2,
            // band 3 is block (1 * 3 + 2) * 6 + 3 = 33.
            return static_cast<size_t>((((post * kLevels + level) * kPhases + phase) * kBands + band) * kSkills) +
                   skill;
        },
        bytes_);
}

int32_t PcllTable::Level(StaffPost post, int32_t band, int32_t phase, size_t skill, int32_t value) const
{
    const auto p = static_cast<int32_t>(post);
    if (!InRange(p, kPosts) || !InRange(band, kBands) || !InRange(phase, kPhases) || skill >= kSkillCount)
        return PgllTable::kBelowAll;
    // Searched as in PgllTable::Level: the lowest level number whose threshold does not exceed the
    // value is returned, even if a later threshold is met as well.
    for (int32_t level = 0; level < kThresholdLevels; ++level) {
        const size_t at =
            static_cast<size_t>((((p * kLevels + level) * kPhases + phase) * kBands + band) * kSkills) + skill;
        if (bytes_[at] <= value)
            return level;
    }
    return PgllTable::kBelowAll;
}

}  // namespace franchise
