// The reference tables of the starter league cover their whole domain: every position, class, tier, phase, age and
// rank that the game looks up finds its row, and the rules of development let players grow.
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/progression_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <map>
#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Walks the domains of the starter league's reference tables and demands a row for each
// combination the tests name. RowsByKey loads a table, copies its rows into a map by key and lets
// the table go, so most tests are lookups in plain maps. The development tests also go through the
// level and rate classes, to show that points lead to a class and the class to a rise or fall.
// Where rows describe bands, the tests count how many hold a value: exactly one means neither gap
// nor overlap.
constexpr int32_t kRosterPositions = 17;
constexpr int32_t kClasses = 5;
// One fewer than the classes, because the worst class needs no threshold: it takes whatever points
// fall below the other four.
constexpr int32_t kThresholdClasses = 4;
constexpr int32_t kTiers = 6;
constexpr int32_t kPhases = 3;
constexpr int32_t kLowestPoints = 0;
// Points in the middle have to land in a class whose rate is 0, so that a player with neutral
// points neither grows nor falls.
constexpr int32_t kNeutralPoints = 16;
constexpr int32_t kMostPoints = 31;
// Rules numbered below this belong to the tables from PS00 on, and those from here to kLastChannel
// to the tables from PS36 on.
constexpr int32_t kFirstDefenceChannel = 58;
constexpr int32_t kLastChannel = 83;
constexpr FourCc kPointFields = "PP00"_cc;

// Turns a code that ends in "00" into the one with the given two digits. The tens go into the
// second lowest byte and the ones into the lowest: for PS00 and 41 it adds 4 * 256 + 1 and gives
// PS41. Nothing carries between the digits, so the code passed in has to end in "00" and the
// number has to lie within 0 to 99.
FourCc Numbered(FourCc zeroth, int32_t number)
{
    return FourCc{static_cast<uint32_t>(zeroth) + static_cast<uint32_t>(number / 10 * 256 + number % 10)};
}

using Key = std::vector<int32_t>;

/// The rows of a table by the values of its key fields; a key that comes twice fails.
std::map<Key, DbValueList> RowsByKey(FourCc table, std::initializer_list<FourCc> keys, DataFile file)
{
    // The table is held for the length of this call only. The map returned keeps the values that
    // were read, so callers can use it after the table is gone.
    const OnDemandTable loaded(table, file);
    // The checks in this function are EXPECT and not ASSERT, because an ASSERT returns without a
    // value and so cannot stand in a function that returns one.
    EXPECT_EQ(loaded.Result(), DbResult::Ok) << core::ToString(table);
    std::map<Key, DbValueList> rows;
    // The columns are taken from the table itself, so callers can ask a row for any field without
    // naming it beforehand.
    std::vector<DbFieldDesc> columns;
    EXPECT_EQ(DbGetFieldList(table, columns), DbResult::Ok) << core::ToString(table);
    DbScan scan(DbTableList(table), {});
    while (scan.Next()) {
        // A fresh list is built for each row, since reading fills it with values and it is then
        // stored in the map.
        DbValueList fields;
        for (const DbFieldDesc& column : columns)
            fields.Add(column.code);
        EXPECT_EQ(scan.Read(fields), DbResult::Ok);
        Key key;
        for (const FourCc field : keys)
            key.push_back(fields.Int(field));
        // emplace keeps the first row of a key and reports false for a second one, which would
        // otherwise be dropped silently.
        EXPECT_TRUE(rows.emplace(key, fields).second) << core::ToString(table) << " has a key twice";
    }
    return rows;
}

TEST_F(FranchiseTest, EveryRateAndThresholdOfDevelopmentIsThere)
{
    for (const FourCc table : {"PGLR"_cc, "AGLR"_cc}) {
        const auto rows = RowsByKey(table, {"PDRP"_cc, "PLEV"_cc, "PRGR"_cc}, DataFile::Progression);
        // 17 positions, 5 classes and 6 tiers make 510 rows. Together with the search below, the
        // exact size also rules out rows outside the domain.
        EXPECT_EQ(rows.size(), static_cast<size_t>(kRosterPositions * kClasses * kTiers)) << core::ToString(table);
        for (int32_t position = 0; position < kRosterPositions; ++position)
            for (int32_t level = 0; level < kClasses; ++level)
                for (int32_t tier = 0; tier < kTiers; ++tier)
                    EXPECT_TRUE(rows.contains({position, level, tier}))
                        << core::ToString(table) << position << level << tier;
    }
    for (const FourCc table : {"PGLL"_cc, "AGLL"_cc}) {
        const auto rows = RowsByKey(table, {"PDRP"_cc, "PCPH"_cc, "PRGR"_cc, "PLEV"_cc}, DataFile::Progression);
        for (int32_t position = 0; position < kRosterPositions; ++position) {
            for (int32_t phase = 0; phase < kPhases; ++phase) {
                for (int32_t tier = 0; tier < kTiers; ++tier) {
                    // A better class never asks for fewer points than a worse one.
                    for (int32_t level = 0; level < kThresholdClasses; ++level) {
                        const auto row = rows.find({position, phase, tier, level});
                        // A hard stop, because the row is dereferenced below and the next level's
                        // pass relies on this one being present.
                        ASSERT_NE(row, rows.end()) << core::ToString(table) << position << phase << tier << level;
                        if (level == 0)
                            continue;
                        // The previous pass of the loop has already found this row, so at() does
                        // not throw. Level 0 has nothing better to be compared with and was
                        // skipped.
                        const DbValueList& better = rows.at({position, phase, tier, level - 1});
                        // Attribute columns count from PP01, so the index starts at 1, and PP00
                        // merely serves as the base of the numbering. Equal thresholds are
                        // accepted.
                        for (int32_t index = 1; index <= static_cast<int32_t>(kDevelopingAttributeCount); ++index)
                            EXPECT_LE(row->second.Int(Numbered(kPointFields, index)),
                                      better.Int(Numbered(kPointFields, index)));
                    }
                }
            }
        }
    }
}

TEST_F(FranchiseTest, EveryPositionCanGrowAndFallAtEveryTier)
{
    // Thresholds and rates have to be opened for the same kind of bands, since the level found in
    // the one is used as an index into the other.
    const PgllTable thresholds(AgeBands::Age);
    const PglrTable rates(AgeBands::Age);
    ASSERT_EQ(thresholds.Result(), DbResult::Ok);
    ASSERT_EQ(rates.Result(), DbResult::Ok);
    for (int32_t p = 0; p < kRosterPositions; ++p) {
        const auto position = static_cast<RosterPosition>(p);
        for (int32_t tier = 0; tier < kTiers; ++tier) {
            for (int32_t phase = 0; phase < kPhases; ++phase) {
                for (const Attribute attribute : kDevelopmentOrder) {
                    // Level 0 is the best class and larger numbers are worse, so "better" reads as
                    // "smaller" in the comparisons below.
                    const int32_t best = thresholds.Level(position, tier, phase, attribute, kMostPoints);
                    const int32_t neutral = thresholds.Level(position, tier, phase, attribute, kNeutralPoints);
                    const int32_t worst = thresholds.Level(position, tier, phase, attribute, kLowestPoints);
                    // The most points reach the best class, no points the worst, and neutral ones lie between.
                    EXPECT_EQ(best, 0) << p << " " << tier << " " << phase;
                    EXPECT_EQ(worst, PgllTable::kBelowAll) << p << " " << tier << " " << phase;
                    EXPECT_GT(neutral, best);
                    EXPECT_LT(neutral, worst);
                    // The sign of the rate is what moves a rating: above 0 for the best class, 0
                    // for the neutral one and below 0 for the worst. The level found above goes
                    // straight into the lookup, kBelowAll included.
                    EXPECT_GT(rates.At(position, best, tier, attribute), 0) << p << " " << tier;
                    EXPECT_EQ(rates.At(position, neutral, tier, attribute), 0) << p << " " << tier;
                    EXPECT_LT(rates.At(position, worst, tier, attribute), 0) << p << " " << tier;
                }
            }
        }
    }
}

TEST_F(FranchiseTest, EveryRuleOfDevelopmentHasItsBoundsAndEveryPositionItsRules)
{
    // Rules learned from games and rules learned from practice take their bounds from different
    // tables, PSPC and PPSC, although both are keyed by PSTT.
    const auto ranges = RowsByKey("PSPC"_cc, {"PSTT"_cc}, DataFile::Progression);
    const auto practiceRanges = RowsByKey("PPSC"_cc, {"PSTT"_cc}, DataFile::Progression);
    for (const auto& [state, range] : ranges)
        EXPECT_LT(range.Int("PSMN"_cc), range.Int("PSMX"_cc)) << "state " << state[0];

    // The after-game tables of every opponent's tier have the same rules, and every position has some.
    std::set<Key> firstTier;
    // Two groups of six tables are compared, one table per tier: PS00 to PS05 hold rules 0 to 57,
    // and PS36 to PS41 hold rules 58 to 83. A rule found in the other group's tables fails.
    for (const auto& [first, last] : {std::pair{0, kFirstDefenceChannel - 1}, {kFirstDefenceChannel, kLastChannel}}) {
        const int32_t firstTable = first == 0 ? 0 : 36;
        std::set<Key> keys;
        for (int32_t tier = 0; tier < kTiers; ++tier) {
            std::set<Key> tierKeys;
            for (const auto& [key, row] :
                 RowsByKey(Numbered("PS00"_cc, firstTable + tier), {"PDRP"_cc, "PSTT"_cc}, DataFile::Progression)) {
                tierKeys.insert(key);
                EXPECT_GE(key[1], first);
                EXPECT_LE(key[1], last);
                EXPECT_TRUE(ranges.contains({key[1]})) << "channel " << key[1];
            }
            // The first tier sets the pattern for its group, and the later tiers are compared with
            // it. If a rule is added to one table, the other five need it too.
            if (tier == 0)
                keys = tierKeys;
            EXPECT_EQ(tierKeys, keys) << core::ToString(Numbered("PS00"_cc, firstTable + tier));
        }
        // Both groups are merged, since a position needs a rule in just one of them.
        firstTier.insert(keys.begin(), keys.end());
    }
    for (int32_t position = 0; position < kRosterPositions; ++position) {
        const bool hasRule = std::ranges::any_of(firstTier, [&](const Key& key) { return key[0] == position; });
        EXPECT_TRUE(hasRule) << "position " << position << " learns nothing from its games";
    }

    for (const FourCc practice : {"PP00"_cc, "PP02"_cc, "PP04"_cc, "PP06"_cc, "PP08"_cc, "PP10"_cc, "PP12"_cc}) {
        const auto rows = RowsByKey(practice, {"PDRP"_cc, "PSTT"_cc}, DataFile::Progression);
        EXPECT_FALSE(rows.empty()) << core::ToString(practice);
        // The first part of the key is the position and the second the rule, and bounds are stored
        // per rule alone.
        for (const auto& [key, row] : rows)
            EXPECT_TRUE(practiceRanges.contains({key[1]})) << core::ToString(practice) << " channel " << key[1];
    }
}

TEST_F(FranchiseTest, EveryAgeCareerPhaseAndLeadersRankHasItsYearEndRule)
{
    const auto ranges = RowsByKey("PSPC"_cc, {"PSTT"_cc}, DataFile::Progression);
    const auto rules = RowsByKey("PS72"_cc, {"PDRP"_cc, "PSTT"_cc}, DataFile::Progression);
    // Rules by age (up to 23, 24..26, 27..29, 30..32, 33 up) and by career phase (improving, not) reach everybody.
    for (const int32_t rule : {84, 85, 86, 87, 88, 89, 91}) {
        EXPECT_TRUE(ranges.contains({rule})) << rule;
        for (int32_t position = 0; position < kRosterPositions; ++position)
            EXPECT_TRUE(rules.contains({position, rule})) << "position " << position << " rule " << rule;
    }
    // A leader's list has a rule for each of its five ranks, for the same positions.
    for (const int32_t base : {92, 97, 102, 107, 112, 117, 127, 132, 137, 142}) {
        // The positions of a list are not fixed in advance. They are gathered from its first rank,
        // and the other ranks then have to serve the same ones.
        std::set<int32_t> positions;
        for (const auto& [key, row] : rules) {
            if (key[1] == base)
                positions.insert(key[0]);
        }
        EXPECT_FALSE(positions.empty()) << base;
        for (int32_t rank = 0; rank < 5; ++rank) {
            EXPECT_TRUE(ranges.contains({base + rank})) << base + rank;
            for (const int32_t position : positions)
                EXPECT_TRUE(rules.contains({position, base + rank})) << position << " " << base + rank;
        }
    }
}

TEST_F(FranchiseTest, PayWeightsAndCareersCoverEveryPositionAndTier)
{
    constexpr int32_t kPayTiers = 10;
    const auto pay = RowsByKey("SADP"_cc, {"PDRP"_cc, "SRRI"_cc}, DataFile::Stream);
    for (int32_t position = 0; position < kRosterPositions; ++position) {
        for (int32_t tier = 0; tier < kPayTiers; ++tier) {
            const auto row = pay.find({position, tier});
            ASSERT_NE(row, pay.end()) << position << " " << tier;
            // The three amounts have to be in order, SMID at the bottom, SIDO in the middle and
            // SMAD at the top. Equal values pass.
            EXPECT_LE(row->second.Int("SMID"_cc), row->second.Int("SIDO"_cc));
            EXPECT_LE(row->second.Int("SIDO"_cc), row->second.Int("SMAD"_cc));
            if (tier > 0) {
                // SIDO may stay level from one tier to the next but not drop. The tier below was
                // found in the previous pass, so at() has a row to return.
                EXPECT_GE(row->second.Int("SIDO"_cc), pay.at({position, tier - 1}).Int("SIDO"_cc));
            }
        }
    }
    const auto careers = RowsByKey("PLCP"_cc, {"PDRP"_cc}, DataFile::Stream);
    for (int32_t position = 0; position < kRosterPositions; ++position) {
        ASSERT_TRUE(careers.contains({position})) << position;
        EXPECT_GT(careers.at({position}).Int("PCIY"_cc), 0);
        // The second limit has to be strictly later than the first, and the first above 0, so that
        // neither stage of a career is empty.
        EXPECT_GT(careers.at({position}).Int("PCPY"_cc), careers.at({position}).Int("PCIY"_cc));
    }
    // Every philosophy weighs every depth slot, and no slot weighs nothing.
    constexpr int32_t kPhilosophies = 10;
    constexpr int32_t kDepthSlots = 26;
    const auto weights = RowsByKey("PECI"_cc, {"CHPH"_cc, "PPOS"_cc}, DataFile::Stream);
    for (int32_t philosophy = 0; philosophy < kPhilosophies; ++philosophy) {
        for (int32_t slot = 0; slot < kDepthSlots; ++slot) {
            const auto row = weights.find({philosophy, slot});
            ASSERT_NE(row, weights.end()) << philosophy << " " << slot;
            // The comparison is strict, so a slot whose two ends are equal fails even if both are
            // above 0.
            EXPECT_LT(row->second.Float("PRDL"_cc), row->second.Float("PRDH"_cc));
        }
    }
}

TEST_F(FranchiseTest, EveryExpectationFormAndStadiumRatingFindsExactlyOneOwnersBand)
{
    // The fans' expectation runs 1..99, the form less the expectation takes any stored value, a stadium rates 0..127.
    const auto support = RowsByKey("OWFS"_cc, {"OFEI"_cc, "OTPI"_cc}, DataFile::Stream);
    for (int32_t expectation = 1; expectation <= 99; ++expectation) {
        // The difference runs over a signed byte, so 99 expectations times 256 differences are
        // tried.
        for (int32_t difference = -128; difference <= 127; ++difference) {
            int32_t found = 0;
            for (const auto& [key, row] : support) {
                // The whole condition is one bool, which adds 1 for each band that holds both
                // values. A total of 0 is a gap and 2 an overlap.
                found += row.Int("OFEI"_cc) <= expectation && expectation <= row.Int("OFEA"_cc) &&
                         row.Int("OTPI"_cc) <= difference && difference <= row.Int("OTPA"_cc);
            }
            // Stopping at the first bad pair keeps one faulty band from producing thousands of
            // messages.
            ASSERT_EQ(found, 1) << "expectation " << expectation << " form less expectation " << difference;
        }
    }
    for (const auto& [key, row] : support) {
        // A band moves support with the form: up when the team plays above what is expected, down when below.
        if (row.Int("OTPA"_cc) < 0) {
            // This applies to bands that lie wholly below 0, and the check after it to those
            // wholly above. A band that contains 0 or ends at it may have either sign.
            EXPECT_LT(row.Int("OFSA"_cc), 0);
        }
        if (row.Int("OTPI"_cc) > 0) {
            EXPECT_GT(row.Int("OFSA"_cc), 0);
        }
        // Signs are ignored here: OFSM may equal OFSA in size but not exceed it.
        EXPECT_LE(std::abs(row.Int("OFSM"_cc)), std::abs(row.Int("OFSA"_cc)));
    }

    const auto stadiums = RowsByKey("OSAA"_cc, {"SRMI"_cc}, DataFile::Stream);
    for (int32_t rating = 0; rating <= 127; ++rating) {
        int32_t found = 0;
        // Again each band that holds the rating adds 1, with both ends counted as inside.
        for (const auto& [key, row] : stadiums)
            found += row.Int("SRMI"_cc) <= rating && rating <= row.Int("SRMA"_cc);
        EXPECT_EQ(found, 1) << "stadium rating " << rating;
    }

    // Every week has its factors and every streak its change, a win's up and a loss's down.
    constexpr int32_t kWeeks = 22;
    const auto weeks = RowsByKey("OWFW"_cc, {"SEWN"_cc}, DataFile::Stream);
    const auto streaks = RowsByKey("OWCG"_cc, {"OCGM"_cc}, DataFile::Stream);
    // One loop serves both tables: the number is a week for the first and the length of a streak
    // for the second, so a streak of 0 needs a row as well.
    for (int32_t week = 0; week < kWeeks; ++week) {
        ASSERT_TRUE(weeks.contains({week})) << week;
        EXPECT_GT(weeks.at({week}).Float("OFAE"_cc), 0.0f);
        EXPECT_GT(weeks.at({week}).Float("OFBE"_cc), 0.0f);
        ASSERT_TRUE(streaks.contains({week})) << week;
        EXPECT_GT(streaks.at({week}).Int("OWBE"_cc), 0);
        EXPECT_LT(streaks.at({week}).Int("OLAE"_cc), 0);
    }
}

TEST_F(FranchiseTest, EverySkivorsSkillCanGrowAndFallAndEveryRuleHasItsBounds)
{
    constexpr int32_t kDevelopingPosts = 12;  // head skivor to defensive backs
    // Points run up to 127 here, where the players' tables stop at 31.
    constexpr int32_t kMostSkivorPoints = 127;
    const PcllTable thresholds;
    const PclrTable rates;
    ASSERT_EQ(thresholds.Result(), DbResult::Ok);
    ASSERT_EQ(rates.Result(), DbResult::Ok);
    for (int32_t p = 0; p < kDevelopingPosts; ++p) {
        const auto post = static_cast<StaffPost>(p);
        for (int32_t tier = 0; tier < kTiers; ++tier) {
            for (size_t skill = 0; skill < kSkillCount; ++skill) {
                // The third argument stays at 1 throughout, so other values of it are not covered.
                // Only the two extremes are tried, without a neutral middle as for the players.
                const int32_t best = thresholds.Level(post, tier, 1, skill, kMostSkivorPoints);
                const int32_t worst = thresholds.Level(post, tier, 1, skill, 0);
                EXPECT_EQ(best, 0) << p << " " << tier << " " << skill;
                EXPECT_EQ(worst, PgllTable::kBelowAll) << p << " " << tier << " " << skill;
                EXPECT_GT(rates.At(post, best, tier, skill), 0) << p << " " << tier << " " << skill;
                EXPECT_LT(rates.At(post, worst, tier, skill), 0) << p << " " << tier << " " << skill;
            }
        }
    }

    // Every after-game table rewards a win for every post; at the year's end every age finds its rule.
    constexpr int32_t kWin = 46;
    constexpr int32_t kYearTable = 49;
    const auto ranges = RowsByKey("CSPC"_cc, {"PSTT"_cc}, DataFile::Progression);
    // The bounds of a win are read next with at(), which throws on a missing key, so their
    // presence is settled first.
    ASSERT_TRUE(ranges.contains({kWin}));
    EXPECT_LT(ranges.at({kWin}).Int("PPMN"_cc), ranges.at({kWin}).Int("PSPX"_cc));
    // The numbers 1 to 85 give the codes PC01 to PC85. Each table is loaded and released in turn.
    for (int32_t table = 1; table <= 85; ++table) {
        const auto rules = RowsByKey(Numbered("PC00"_cc, table), {"COPS"_cc, "PSTT"_cc}, DataFile::Progression);
        for (int32_t post = 0; post < kDevelopingPosts; ++post) {
            // The table for the year's end is exempt from the rule for a win. It needs the five
            // age rules 164 to 168 instead, with their bounds.
            if (table == kYearTable) {
                for (int32_t age = 164; age <= 168; ++age) {
                    EXPECT_TRUE(rules.contains({post, age})) << post << " " << age;
                    EXPECT_TRUE(ranges.contains({age}));
                }
            } else {
                EXPECT_TRUE(rules.contains({post, kWin})) << "PC" << table << " post " << post;
            }
        }
        // This covers every rule present, beyond those demanded above: a rule without a row in
        // CSPC fails wherever it stands.
        for (const auto& [key, rule] : rules)
            EXPECT_TRUE(ranges.contains({key[1]})) << "PC" << table << " rule " << key[1];
    }
}

TEST_F(FranchiseTest, EveryGoodOfAGameDayHasItsPriceStepAndAttendanceBand)
{
    constexpr int32_t kGoods = 22;
    constexpr int32_t kSeatClasses = 6;
    float index = 0;
    // The index scales the price steps below. An index of 0 would turn each of them into 0.
    ASSERT_EQ(DbExec("select OWOI into ? from OWMI"_q, &index), DbResult::Ok);
    EXPECT_GT(index, 0.0f);
    const auto goods = RowsByKey("OWGP"_cc, {"OWGT"_cc}, DataFile::Stream);
    const auto seats = RowsByKey("OWSP"_cc, {"SGID"_cc, "OWGT"_cc}, DataFile::Stream);
    const auto others = RowsByKey("OWCP"_cc, {"CYID"_cc, "OWGT"_cc}, DataFile::Stream);
    const auto demand = RowsByKey("OGAA"_cc, {"OWGT"_cc, "OWSM"_cc, "OPDM"_cc}, DataFile::Stream);
    for (int32_t item = 0; item < kGoods; ++item) {
        ASSERT_TRUE(goods.contains({item})) << item;
        // The step in today's money divides a price's distance from its base; it must not be 0.
        EXPECT_GE(static_cast<int32_t>(static_cast<float>(goods.at({item}).Int("OWGS"_cc)) * index), 1) << item;
        // The first six goods, 0 to 5, are seats and are looked up in OWSP under 127. The
        // remaining sixteen are looked up in OWCP under 255.
        EXPECT_TRUE(item < kSeatClasses ? seats.contains({127, item}) : others.contains({255, item})) << item;
        for (TeamId team = 1; team <= 32; ++team)
            EXPECT_TRUE(DbExists("select * from OTGO where TGID = ? and OWGT = ?"_q, team, item))
                << team << " " << item;

        // Any support and any distance from the base finds exactly one band: try every band's ends and beyond.
        std::set<int32_t> steps{-32768, 32767};
        // Whether a band holds a step changes only at its ends, so the ends and their neighbours
        // stand for all steps between. A band from 10 to 20 adds 9, 10, 11, 19, 20 and 21.
        // Clamping keeps the neighbours within the signed 16-bit range.
        for (const auto& [key, row] : demand) {
            for (const int32_t end : {row.Int("OPDM"_cc), row.Int("OPDA"_cc)})
                steps.insert({std::max(end - 1, -32768), end, std::min(end + 1, 32767)});
        }
        for (int32_t support = 1; support <= 99; ++support) {
            for (const int32_t step : steps) {
                int32_t found = 0;
                for (const auto& [key, row] : demand) {
                    // The steps were gathered from all goods, so the item has to be part of the
                    // condition. Bands of other goods do not count.
                    found += key[0] == item && row.Int("OWSM"_cc) <= support && support <= row.Int("OWSA"_cc) &&
                             row.Int("OPDM"_cc) <= step && step <= row.Int("OPDA"_cc);
                }
                ASSERT_EQ(found, 1) << "item " << item << " support " << support << " steps " << step;
            }
        }
    }
}

TEST_F(FranchiseTest, EveryWeekAdvertisingKindAndRecordFindsItsOwnersFigures)
{
    constexpr int32_t kWeeks = 22;
    constexpr int32_t kAdKinds = 4;
    // Advertising needs its effects for weeks 0 to 19 only, two fewer than the cash and promotion
    // tables above it cover.
    constexpr int32_t kAdWeeks = 20;
    const auto cash = RowsByKey("OACI"_cc, {"SEWN"_cc}, DataFile::Stream);
    const auto promotions = RowsByKey("OFAC"_cc, {"SEWN"_cc}, DataFile::Stream);
    for (int32_t week = 0; week < kWeeks; ++week) {
        ASSERT_TRUE(cash.contains({week})) << week;
        // The comparison is strict, so a week in which both amounts are equal fails.
        EXPECT_LT(cash.at({week}).Int("OFAS"_cc), cash.at({week}).Int("OAMA"_cc));
        EXPECT_TRUE(promotions.contains({week})) << week;
    }
    const auto effects = RowsByKey("OTAI"_cc, {"OWAT"_cc, "OCGM"_cc}, DataFile::Stream);
    for (int32_t kind = 0; kind < kAdKinds; ++kind) {
        uint32_t lowest = 0;
        uint32_t highest = 0;
        ASSERT_EQ(DbExec("select OAPM into ?, OAPX into ? from OADI where OWAT = ?"_q, &lowest, &highest, kind),
                  DbResult::Ok);
        // The lower price has to be above 0, while the two ends of the range may coincide.
        EXPECT_GT(lowest, 0u);
        EXPECT_LE(lowest, highest);
        for (int32_t week = 0; week < kAdWeeks; ++week) {
            ASSERT_TRUE(effects.contains({kind, week})) << kind << " " << week;
            EXPECT_GT(effects.at({kind, week}).Float("AAAP"_cc), 0.0f);
        }
    }
    // A media deal waits for every team, whatever its record: the bracket is the largest at most its wins.
    const auto deals = RowsByKey("OTVI"_cc, {"OTVM"_cc, "OTVI"_cc}, DataFile::Stream);
    for (int32_t wins = 0; wins <= 17; ++wins) {
        // The first part of the key is OTVM, the fewest wins of a bracket. The case of 0 wins is
        // the strictest: a bracket that starts at 0 also satisfies every higher count.
        const bool bracket = std::ranges::any_of(deals, [&](const auto& deal) { return deal.first[0] <= wins; });
        EXPECT_TRUE(bracket) << wins << " wins";
    }
}

}  // namespace
