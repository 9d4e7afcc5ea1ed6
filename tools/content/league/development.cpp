/*
 * Turns the development figures into table rows: ranges with their points, the weights of those
 * points, and the rates and thresholds of the classes. Rules does this for players and then
 * SkivorRules for skivors, each from its own section of the figures, and both append to the same
 * Tables. A rule is split in two: one kind of row holds its range and end points, the other its
 * weights for a position or post, and the number in PSTT ties them together. Figures are checked
 * while rows are built, so a bad one is reported after earlier rows have already been added.
 */
#include "content/league/development.h"

#include "franchise/personnel/players/attributes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>

namespace content::league {
namespace {

constexpr size_t kClasses = 5;
constexpr size_t kThresholdClasses = 4;
constexpr size_t kTiers = 6;
constexpr size_t kPhases = 3;
constexpr size_t kDeveloping = franchise::kDevelopingAttributeCount;
constexpr int kPercent = 100;
/// Channels from here on are the defence's; their rules lie in the second set of tables.
constexpr int kFirstDefenceChannel = 58;
constexpr int kLastChannel = 83;
constexpr int kLeaderRanks = 5;

/// The after-game tables by the opponent's tier: PS00..PS05 for the offence, PS36..PS41 for the defence.
constexpr FourCc kPlayerRuleTables = "PS00"_cc;
// The tier is added to this, so the defence's tables run from 36 for tier 0 to 41 for tier 5.
constexpr size_t kFirstDefenceTable = 36;
constexpr FourCc kYearTable = "PS72"_cc;

using Weights = std::array<int, kDeveloping>;

/// The development index of each of kAttributes: its points are in PP(index + 1).
size_t DevelopmentIndex(size_t attribute)
{
    // The two lists of attributes are matched by value, not by place, so either may be reordered
    // without moving the points to another column.
    for (const franchise::AttributeInfo& info : franchise::kAttributes) {
        if (info.value == kAttributes[attribute].value)
            return static_cast<size_t>(info.developmentIndex);
    }
    // The largest size_t is no valid index, so the at() in WeightsOf throws for an attribute
    // without a match instead of writing to a wrong column.
    return std::numeric_limits<size_t>::max();
}

// Every points, weight, rate and threshold column goes through here. `where` is the figure to
// blame in the message, so callers pass the narrowest setting they have. Accepted values are
// -128..127; the check must come before the cast, which would otherwise wrap 200 to -56 unnoticed.
int8_t Byte(int value, const Setting& where)
{
    if (value < std::numeric_limits<int8_t>::min() || value > std::numeric_limits<int8_t>::max())
        where.Fail("gives " + std::to_string(value) + ", which does not fit a byte");
    return static_cast<int8_t>(value);
}

class Rules {
public:
    Rules(const Setting& figures, const Positions& positions, Tables& tables)
        : development_(figures["development"]), positions_(positions), tables_(tables)
    {}

    // The game rules come first because they check the channels and ranges of the `rule` list,
    // which the practice rules then read again without checking.
    void Add()
    {
        AddGameRules();
        AddPracticeRules();
        AddYearRules();
        AddClasses();
    }

private:
    /// The weights of a rule in development order; `percent` scales them, rounding half away from zero.
    [[nodiscard]] Weights WeightsOf(const Setting& weights, int percent = kPercent) const
    {
        Weights byIndex{};
        // Entries add up rather than replace one another. With `all` at 1, `physical` at 2 and an
        // attribute's own name at 3, a physical attribute so named gets 6, another physical one 3
        // and the rest 1. The order of the entries does not matter.
        for (const Setting& weight : weights.Items()) {
            for (size_t attribute = 0; attribute < kAttributes.size(); ++attribute) {
                const std::string_view name = kAttributes[attribute].name;
                const bool named = weight.Key() == name || weight.Key() == "all" ||
                                   (weight.Key() == "physical" && positions_.IsPhysical(attribute));
                if (named)
                    byIndex.at(DevelopmentIndex(attribute)) += weight.Int();
            }
            // The loop above passes over a key that matches nothing, so a misspelt attribute would
            // vanish without this check.
            const bool known = weight.Key() == "all" || weight.Key() == "physical" ||
                               std::ranges::find(kAttributes, weight.Key(), &Attribute::name) != kAttributes.end();
            if (!known)
                weight.Fail("names no attribute");
        }
        // Scaling waits until the sums are complete, so that rounding happens once. Two entries of
        // 1 at 50 percent give 2 * 50 / 100 = 1; rounded one by one they would give 1 + 1 = 2. A
        // sum of 3 at 50 percent is 1.5 and becomes 2, and -3 becomes -2.
        for (int& weight : byIndex)
            weight = static_cast<int>(std::lround(static_cast<double>(weight) * percent / kPercent));
        return byIndex;
    }

    /// The positions of a rule; all when it names none.
    [[nodiscard]] std::vector<const Position*> PositionsOf(const Setting& rule) const
    {
        // The pointers refer to objects owned by positions_ and are valid only as long as it is. A
        // list that is present but empty gives no positions, unlike a missing one.
        std::vector<const Position*> named;
        if (const Setting* list = rule.Find("positions")) {
            for (const Setting& name : list->Items())
                named.push_back(&positions_.Named(name));
        } else {
            for (const Position& position : positions_.All())
                named.push_back(&position);
        }
        return named;
    }

    // Appends one row for each position of the rule, all with the same weights. The weights must
    // already be scaled, for they are only checked here to fit a byte.
    void AddRuleRows(FourCc table, int state, const Setting& rule, const Weights& weights)
    {
        for (const Position* position : PositionsOf(rule)) {
            // A position may cover several slots, but the row carries just the first, so the list
            // of slots must not be empty.
            Row row = {{"PDRP"_cc, position->number}, {"PSTT"_cc, state}, {"PPOS"_cc, position->slots.front()}};
            // Columns count from 1 and indices from 0: index 0 goes to PP01.
            for (size_t index = 0; index < kDeveloping; ++index)
                row.emplace_back(Numbered("PP00"_cc, index + 1), Byte(weights[index], rule));
            tables_[table].push_back(std::move(row));
        }
    }

    // Builds the row that gives a rule its bounds and the points at either end. Only the points
    // are held to a byte; low and high are stored as they come, and their order is for the caller
    // to check.
    static Row RangeRow(int state, int low, int high, int lowPoints, int highPoints, const Setting& where)
    {
        return {{"PSTT"_cc, state},
                {"PSMN"_cc, low},
                {"PSMX"_cc, high},
                {"PPMN"_cc, Byte(lowPoints, where)},
                {"PSPX"_cc, Byte(highPoints, where)}};
    }

    // Gives each rule one range, entered in both PSPC and PPSC, and a set of weight rows in each
    // of six tier tables. The opponent's tier changes the weights alone; the range and its points
    // stay the same for all tiers.
    void AddGameRules()
    {
        const std::vector<Setting>& percents = development_["opponent_percent"].Items(kTiers);
        for (const Setting& rule : development_["rule"].Items()) {
            const int channel = rule["channel"].Int();
            if (channel < 0 || channel > kLastChannel)
                rule["channel"].Fail("must be 0..83");
            // Equal ends are refused too, so the range always has some width.
            if (rule["range"].Low() >= rule["range"].High())
                rule["range"].Fail("must rise");
            const Row range = RangeRow(channel, rule["range"].Low(), rule["range"].High(), rule["points"].Low(),
                                       rule["points"].High(), rule);
            tables_["PSPC"_cc].push_back(range);
            tables_["PPSC"_cc].push_back(range);
            // The channel picks the set of tables and the tier the table within it: channel 57 at
            // tier 2 goes to PS02, channel 58 at tier 2 to PS38.
            const size_t first = channel < kFirstDefenceChannel ? 0 : kFirstDefenceTable;
            for (size_t tier = 0; tier < kTiers; ++tier) {
                // The percentage is applied before the byte check, so a weight of 100 passes at
                // 120 percent as 120 but fails at 130.
                AddRuleRows(Numbered(kPlayerRuleTables, first + tier), channel, rule,
                            WeightsOf(rule["weights"], percents[tier].Int()));
            }
        }
    }

    // Reuses the game rules for practices: each practice has its own table, holding every rule for
    // the positions that both the practice and the rule cover, with weights scaled by the
    // practice's percentage. No ranges are written, since AddGameRules has already entered them
    // under the same channels.
    void AddPracticeRules()
    {
        for (const Setting& practice : development_["practice"].Items()) {
            // The table's code comes from the figures, so it has to be parsed and checked before
            // tables_ is indexed with it.
            const std::optional<FourCc> table = core::ParseFourCc(practice["table"].Text());
            if (!table)
                practice["table"].Fail("is not a table code");
            const std::vector<const Position*> trained = PositionsOf(practice);
            for (const Setting& rule : development_["rule"].Items()) {
                const Weights weights = WeightsOf(rule["weights"], practice["percent"].Int());
                for (const Position* position : PositionsOf(rule)) {
                    // This compares addresses, not names or numbers, so Named and All must hand
                    // out the very same Position objects.
                    if (std::ranges::find(trained, position) == trained.end())
                        continue;
                    Row row = {{"PDRP"_cc, position->number},
                               {"PSTT"_cc, rule["channel"].Int()},
                               {"PPOS"_cc, position->slots.front()}};
                    for (size_t index = 0; index < kDeveloping; ++index)
                        row.emplace_back(Numbered("PP00"_cc, index + 1), Byte(weights[index], rule));
                    tables_[*table].push_back(std::move(row));
                }
            }
        }
    }

    // Writes the rules of the year's end to PS72 and their ranges to PSPC. Such a rule has the
    // range 0..1 with equal points at both ends, so the points do not depend on where in the range
    // a value falls.
    void AddYearRules()
    {
        // A rule may be given again for other positions, with other weights but its points: it has one range.
        std::map<int, int> pointsOf;
        for (const Setting& rule : development_["year"].Items()) {
            const int id = rule["id"].Int();
            const int points = rule["points"].Int();
            // The emplace keeps the first points seen for an id and tells whether it was new. An
            // id given twice with 5 points yields one range and two groups of weight rows; given
            // with 5 and then 6 it is an error.
            const auto [given, first] = pointsOf.emplace(id, points);
            if (first)
                tables_["PSPC"_cc].push_back(RangeRow(id, 0, 1, points, points, rule));
            else if (given->second != points)
                rule["points"].Fail("differ from those of the rule " + std::to_string(id) + " before it");
            AddRuleRows(kYearTable, id, rule, WeightsOf(rule["weights"]));
        }
        const std::vector<Setting>& rankPoints = development_["leaders"]["rank_points"].Items(kLeaderRanks);
        for (const Setting& leader : development_["leader"].Items()) {
            // A leader entry unfolds into five rules with consecutive ids, one for each rank. A
            // base of 100 makes rules 100..104, which take their points from rank_points in order
            // and share the entry's weights.
            for (int rank = 0; rank < kLeaderRanks; ++rank) {
                const int id = leader["base"].Int() + rank;
                const int points = rankPoints[rank].Int();
                tables_["PSPC"_cc].push_back(RangeRow(id, 0, 1, points, points, leader));
                AddRuleRows(kYearTable, id, leader, WeightsOf(leader["weights"]));
            }
        }
    }

    /// The rates and thresholds are the same for every position and attribute.
    void AddClasses()
    {
        // Appends 5 classes by 6 tiers, that is 30 rows, for each position. The figure for a class
        // and tier is repeated in each PR column of its row.
        const auto rates = [&](std::string_view key, FourCc table) {
            const std::vector<Setting>& byClass = development_[key].Items(kClasses);
            for (const Position& position : positions_.All()) {
                for (size_t level = 0; level < kClasses; ++level) {
                    const std::vector<Setting>& byTier = byClass[level].Items(kTiers);
                    for (size_t tier = 0; tier < kTiers; ++tier) {
                        Row row = {{"PDRP"_cc, position.number}, {"PLEV"_cc, level}, {"PRGR"_cc, tier}};
                        for (size_t index = 0; index < kDeveloping; ++index)
                            row.emplace_back(Numbered("PR00"_cc, index + 1), Byte(byTier[tier].Int(), byTier[tier]));
                        tables_[table].push_back(std::move(row));
                    }
                }
            }
        };
        rates("weekly_rates", "PGLR"_cc);
        rates("game_rates", "AGLR"_cc);

        const std::vector<Setting>& byPhase = development_["thresholds"].Items(kPhases);
        const std::vector<Setting>& tierShift = development_["tier_thresholds"].Items(kTiers);
        // Both tables get identical rows: 3 phases by 4 levels by 6 tiers, 72 for each position.
        for (const FourCc table : {"PGLL"_cc, "AGLL"_cc}) {
            for (const Position& position : positions_.All()) {
                for (size_t phase = 0; phase < kPhases; ++phase) {
                    const std::vector<Setting>& byLevel = byPhase[phase].Items(kThresholdClasses);
                    for (size_t level = 0; level < kThresholdClasses; ++level) {
                        // Equal neighbours are allowed: 50, 30, 30, 10 passes, while 50, 30, 40
                        // fails at the 40. Checking before the tier's shift is enough, because a
                        // tier moves all its levels by the same amount and so keeps their order.
                        if (level > 0 && byLevel[level].Int() > byLevel[level - 1].Int())
                            byLevel[level].Fail("must not be above the class before it");
                        for (size_t tier = 0; tier < kTiers; ++tier) {
                            Row row = {{"PDRP"_cc, position.number},
                                       {"PLEV"_cc, level},
                                       {"PRGR"_cc, tier},
                                       {"PCPH"_cc, phase}};
                            // The level and tier parts are summed before the byte check: a level
                            // of 40 with a shift of -5 is stored as 35, and 120 with a shift of 10
                            // is refused.
                            const int threshold = byLevel[level].Int() + tierShift[tier].Int();
                            for (size_t index = 0; index < kDeveloping; ++index)
                                row.emplace_back(Numbered("PP00"_cc, index + 1), Byte(threshold, byLevel[level]));
                            tables_[table].push_back(std::move(row));
                        }
                    }
                }
            }
        }
    }

    // These are references, so the object must not outlive what it was built from.
    // AddDevelopmentTables keeps to this by using it as a temporary within one statement.
    const Setting& development_;
    const Positions& positions_;
    Tables& tables_;
};

/// The skivors' rules: their skills' points by the season's wins and, at its end, by age and the team's ranks.
class SkivorRules {
public:
    SkivorRules(const Setting& figures, Tables& tables) : development_(figures["skivor_development"]), tables_(tables)
    {}

    void Add()
    {
        AddGameRules();
        AddYearRules();
        AddClasses();
    }

private:
    // The thirteen columns stand both in the rule rows, where each holds weight 1, and in the
    // threshold rows of PCLL.
    static constexpr std::array<FourCc, 13> kPointFields{"CMOS"_cc, "CSAS"_cc, "CPES"_cc, "CWES"_cc, "CQBS"_cc,
                                                         "CRBS"_cc, "CWRS"_cc, "CTES"_cc, "COLS"_cc, "CDLS"_cc,
                                                         "CLKS"_cc, "CDBS"_cc, "CSTS"_cc};
    /// The rate columns; strategy's serves for special teams too.
    static constexpr std::array<FourCc, 12> kRateFields{"PCMO"_cc, "PCST"_cc, "PCPE"_cc, "PCWE"_cc,
                                                        "PCQB"_cc, "PCRB"_cc, "PCWR"_cc, "PCTE"_cc,
                                                        "PCOL"_cc, "PCDL"_cc, "PCLB"_cc, "PCDB"_cc};
    /// The team channels of a game; the year-end rules have the numbers above them.
    static constexpr int kLastGameChannel = 51;
    // This number lies inside 1..kRuleTables, so the loop over the game tables has to step around
    // it; its table takes the rules of age and rank instead.
    static constexpr int kYearTable = 49;
    static constexpr int kRuleTables = 85;
    static constexpr int kPosts = 14;
    // The age bands take the rules 164..168 from here on.
    static constexpr int kFirstAgeRule = 164;
    static constexpr size_t kAgeBands = 5;
    static constexpr size_t kRankBands = 8;
    // Post 0 stands in both lists and so gets the rules of both rankings.
    static constexpr int kOffenceSide[] = {0, 1, 4, 5, 6, 7, 8};  ///< head skivor, coordinator and his assistants
    static constexpr int kDefenceSide[] = {0, 2, 9, 10, 11};

    // The number of posts that receive game and age rules. The rows of rates and thresholds do not
    // depend on it and are written for all kPosts.
    [[nodiscard]] int Posts() const
    {
        const int posts = development_["posts"].Int();
        if (posts < 1 || posts > kPosts)
            development_["posts"].Fail("must be 1..14");
        return posts;
    }

    /// A rule of every skill at weight 1.
    void AddRule(FourCc table, int post, int state, const Setting& where)
    {
        Row row = {{"COPS"_cc, post}, {"PSTT"_cc, state}};
        for (const FourCc field : kPointFields)
            row.emplace_back(field, Byte(1, where));
        tables_[table].push_back(std::move(row));
    }

    // The counterpart of Rules::RangeRow, with the same columns, but it appends the row to CSPC
    // itself. The rule's weights have to be added separately under the same state.
    void AddRange(int state, int low, int high, int lowPoints, int highPoints, const Setting& where)
    {
        tables_["CSPC"_cc].push_back({{"PSTT"_cc, state},
                                      {"PSMN"_cc, low},
                                      {"PSMX"_cc, high},
                                      {"PPMN"_cc, Byte(lowPoints, where)},
                                      {"PSPX"_cc, Byte(highPoints, where)}});
    }

    /// Every after-game table has the same game rules, whatever the opponent: each channel of the team's game, with
    /// its range and the points at either end of it.
    void AddGameRules()
    {
        for (const Setting& rule : development_["game"].Items()) {
            const int channel = rule["channel"].Int();
            if (channel < 0 || channel > kLastGameChannel)
                rule["channel"].Fail("must be 0.." + std::to_string(kLastGameChannel));
            if (rule["range"].Low() >= rule["range"].High())
                rule["range"].Fail("must rise");
            AddRange(channel, rule["range"].Low(), rule["range"].High(), rule["points"].Low(), rule["points"].High(),
                     rule);
            // Tables count from 1, and with the year table left out there are 84. At 14 posts, one
            // channel therefore adds 84 * 14 = 1176 rows, but only the one range above.
            for (int table = 1; table <= kRuleTables; ++table) {
                if (table == kYearTable)
                    continue;
                for (int post = 0; post < Posts(); ++post)
                    AddRule(Numbered("PC00"_cc, table), post, channel, rule);
            }
        }
    }

    // Fills the year table with two groups of rules: one for each age band, given to all posts in
    // use, and eight for each ranking, given to the posts of its side. As with the players' year
    // rules, the range is 0..1 and both ends have the same points.
    void AddYearRules()
    {
        const FourCc year = Numbered("PC00"_cc, kYearTable);
        const std::vector<Setting>& ages = development_["ages"].Items(kAgeBands);
        for (size_t band = 0; band < kAgeBands; ++band) {
            const int rule = kFirstAgeRule + static_cast<int>(band);
            AddRange(rule, 0, 1, ages[band].Int(), ages[band].Int(), ages[band]);
            for (int post = 0; post < Posts(); ++post)
                AddRule(year, post, rule, ages[band]);
        }
        const std::vector<Setting>& rankPoints = development_["rank_points"].Items(kRankBands);
        for (const Setting& ranking : development_["ranking"].Items()) {
            const std::string& side = ranking["side"].Text();
            // The choice below treats whatever is not offence as defence, so other words must be
            // stopped here.
            if (side != "offence" && side != "defence")
                ranking["side"].Fail("must be offence or defence");
            // The spans view static arrays, so nothing is copied and they cannot dangle.
            const std::span<const int> posts =
                side == "offence" ? std::span<const int>(kOffenceSide) : std::span<const int>(kDefenceSide);
            for (size_t band = 0; band < kRankBands; ++band) {
                // The bands of a ranking have consecutive rule numbers: a base of 200 covers
                // 200..207.
                const int rule = ranking["base"].Int() + static_cast<int>(band);
                AddRange(rule, 0, 1, rankPoints[band].Int(), rankPoints[band].Int(), ranking);
                for (const int post : posts)
                    AddRule(year, post, rule, ranking);
            }
        }
    }

    void AddClasses()
    {
        const std::vector<Setting>& byClass = development_["rates"].Items(kClasses);
        const std::vector<Setting>& thresholds = development_["thresholds"].Items(kThresholdClasses);
        const std::vector<Setting>& tierShift = development_["tier_thresholds"].Items(kTiers);
        // Each post gets 30 rate rows and 72 threshold rows, the same figures for every post.
        for (int post = 0; post < kPosts; ++post) {
            for (size_t level = 0; level < kClasses; ++level) {
                const std::vector<Setting>& byTier = byClass[level].Items(kTiers);
                for (size_t tier = 0; tier < kTiers; ++tier) {
                    Row row = {{"COPS"_cc, post}, {"PLEV"_cc, level}, {"PRGR"_cc, tier}};
                    for (const FourCc field : kRateFields)
                        row.emplace_back(field, Byte(byTier[tier].Int(), byTier[tier]));
                    tables_["PCLR"_cc].push_back(std::move(row));
                }
            }
            for (size_t level = 0; level < kThresholdClasses; ++level) {
                // As for the players, thresholds may stay level or fall from one class to the next
                // but not rise.
                if (level > 0 && thresholds[level].Int() > thresholds[level - 1].Int())
                    thresholds[level].Fail("must not be above the class before it");
                // The threshold does not depend on the type, so each is written three times,
                // differing in PCPH alone.
                for (size_t type = 0; type < kPhases; ++type) {
                    for (size_t tier = 0; tier < kTiers; ++tier) {
                        Row row = {{"COPS"_cc, post}, {"PLEV"_cc, level}, {"PRGR"_cc, tier}, {"PCPH"_cc, type}};
                        const int threshold = thresholds[level].Int() + tierShift[tier].Int();
                        for (const FourCc field : kPointFields)
                            row.emplace_back(field, Byte(threshold, thresholds[level]));
                        tables_["PCLL"_cc].push_back(std::move(row));
                    }
                }
            }
        }
    }

    const Setting& development_;
    Tables& tables_;
};

}  // namespace

// Each object lives for its own statement only. Nothing passes between the two except the rows
// they append to `tables`.
void AddDevelopmentTables(const Setting& figures, const Positions& positions, Tables& tables)
{
    Rules(figures, positions, tables).Add();
    SkivorRules(figures, tables).Add();
}

}  // namespace content::league
