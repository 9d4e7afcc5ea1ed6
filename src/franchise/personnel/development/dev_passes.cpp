/*
 * Moves the developing attributes of players, each a value with a low and a high spread around it,
 * through database updates that edit one PLAY row at a time. A pass picks a class for each
 * attribute, by chance or from points, and the rate table turns that class and the attribute's
 * tier into a change of the value. After a game and at the year's end, rules are first added up in
 * a DevAccum, whose sums become the points or shift them. Each pass opens its tables before the
 * update starts, because the row callbacks read them through a context without testing them again.
 * The passes that spend points leave them at 16, so the next count starts from neutral.
 */
#include "franchise/data/people_queries.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/leader_lists.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/weeks.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace franchise {
namespace {

constexpr int32_t kClassCount = 5;
constexpr int32_t kPhaseCount = 3;
constexpr int32_t kTierCount = 6;
// One more than 100, as the draw's upper end is exclusive: RandomClass compares its running sum
// with a number in 0..100.
constexpr int32_t kPercentDraw = 101;

/// The chances in percent of the classes 0..4, by tier, career phase and whether he starts.
using ClassChances = std::array<int32_t, kClassCount>;
// Indexed by tier, then phase, then 0 for a reserve and 1 for a starter. The five chances of each
// entry add up to 100, which RandomClass relies on: with a smaller total, the last class would
// take what is left over.
constexpr std::array<std::array<std::array<ClassChances, 2>, kPhaseCount>, kTierCount> kClassDistribution{{
    {{{{{0, 5, 85, 0, 10}, {0, 5, 75, 0, 20}}},
      {{{0, 5, 80, 0, 15}, {0, 5, 85, 0, 10}}},
      {{{0, 10, 70, 0, 20}, {0, 10, 70, 10, 10}}}}},
    {{{{{0, 10, 65, 0, 25}, {0, 5, 55, 0, 40}}},
      {{{0, 10, 65, 10, 15}, {0, 10, 60, 15, 15}}},
      {{{5, 10, 70, 10, 5}, {5, 5, 75, 10, 5}}}}},
    {{{{{5, 5, 65, 15, 10}, {5, 5, 60, 10, 20}}},
      {{{5, 5, 70, 15, 5}, {5, 5, 65, 15, 10}}},
      {{{10, 15, 65, 10, 0}, {5, 10, 70, 10, 5}}}}},
    {{{{{5, 10, 65, 15, 5}, {0, 5, 65, 20, 10}}},
      {{{5, 10, 70, 10, 5}, {0, 10, 65, 15, 10}}},
      {{{5, 15, 65, 10, 5}, {5, 10, 70, 10, 5}}}}},
    {{{{{0, 5, 65, 15, 15}, {0, 0, 65, 20, 15}}},
      {{{0, 10, 60, 20, 10}, {0, 5, 65, 20, 10}}},
      {{{5, 5, 70, 10, 10}, {0, 5, 75, 10, 10}}}}},
    {{{{{0, 0, 60, 20, 20}, {0, 0, 55, 25, 20}}},
      {{{0, 0, 70, 15, 15}, {0, 0, 65, 20, 15}}},
      {{{0, 5, 70, 15, 10}, {0, 5, 65, 20, 10}}}}},
}};

using A = Attribute;
// The order within these lists matters: the computer's pass walks them in turn and takes its draws
// for each attribute, so reordering a list hands the same draws to other attributes. An attribute
// that a list lacks does not move in that pass.
constexpr std::array kQbAttributes{A::Speed,         A::Agility,     A::Awareness,    A::BreakTackle, A::ThrowPower,
                                   A::ShortAccuracy, A::MidAccuracy, A::DeepAccuracy, A::ThrowOnRun,  A::PlayAction};
constexpr std::array kHbAttributes{A::Strength, A::Speed,       A::Acceleration, A::Agility,  A::Awareness,
                                   A::Carrying, A::BreakTackle, A::Catching,     A::PassBlock};
constexpr std::array kFbAttributes{A::Strength, A::Speed,       A::Acceleration, A::Agility,  A::Awareness,
                                   A::Carrying, A::BreakTackle, A::RunBlock,     A::PassBlock};
constexpr std::array kWrAttributes{A::Strength,      A::Speed,     A::Acceleration,  A::Agility,
                                   A::Jumping,       A::Awareness, A::BreakTackle,   A::Catching,
                                   A::RouteAccuracy, A::RouteCuts, A::PressAvoidance};
constexpr std::array kTeAttributes{A::Strength,  A::Speed,          A::Acceleration, A::Agility,
                                   A::Awareness, A::BreakTackle,    A::Catching,     A::RouteAccuracy,
                                   A::RouteCuts, A::PressAvoidance, A::RunBlock,     A::PassBlock};
constexpr std::array kLineAttributes{A::Strength,  A::Speed,    A::Acceleration, A::Agility,
                                     A::Awareness, A::RunBlock, A::PassBlock};
constexpr std::array kDlAttributes{A::Strength,  A::Speed,  A::Acceleration,   A::Agility,
                                   A::Awareness, A::Tackle, A::PlayRecognition};
constexpr std::array kLbAttributes{A::Strength,    A::Speed,        A::Acceleration, A::Agility,
                                   A::Awareness,   A::Catching,     A::Tackle,       A::PlayRecognition,
                                   A::ManCoverage, A::ZoneCoverage, A::Press};
constexpr std::array kDbAttributes{A::Strength,        A::Speed,       A::Acceleration, A::Agility,
                                   A::Jumping,         A::Awareness,   A::Catching,     A::Tackle,
                                   A::PlayRecognition, A::ManCoverage, A::ZoneCoverage, A::Press};
// Used only by the computer's pass. A user's kicker or punter goes through the whole development
// order instead, though his classes are drawn by chance too.
constexpr std::array kKickerAttributes{A::KickPower, A::KickAccuracy};

/// What the computer's weekly pass develops at each roster position.
constexpr PerRosterPosition<std::span<const Attribute>> kPositionAttributes{
    kQbAttributes,   kHbAttributes,   kFbAttributes, kWrAttributes,     kTeAttributes,    kLineAttributes,
    kLineAttributes, kLineAttributes, kDlAttributes, kDlAttributes,     kLbAttributes,    kLbAttributes,
    kDbAttributes,   kDbAttributes,   kDbAttributes, kKickerAttributes, kKickerAttributes};

// Index 0 gives PP01 and index 9 gives PP10. The zero pads the name to the four characters of a
// field code, so the scheme holds up to 99 attributes.
FourCc PointsField(size_t index)
{
    const size_t number = index + 1;
    return core::ParseFourCc((number < 10 ? "PP0" : "PP") + std::to_string(number)).value_or(FourCc::None);
}

/// The fields of a pass: id, position and phase, then each developing attribute's value and spreads.
DbValueList PassFields(bool withPoints, std::initializer_list<FourCc> more = {})
{
    DbValueList fields{"PGID"_cc, "PPOS"_cc, "PCPH"_cc};
    // The extra fields go before the attributes and so shift every later place. A list built with
    // them does not match the layouts of PassListOf, and its rows have to be read by code.
    for (const FourCc field : more)
        fields.Add(field);
    for (const Attribute attribute : kDevelopmentOrder) {
        fields.Add(InfoOf(attribute).value);
        fields.Add(InfoOf(attribute).lowSpread);
        fields.Add(InfoOf(attribute).highSpread);
    }
    if (withPoints) {
        for (size_t i = 0; i < kDevelopingAttributeCount; ++i)
            fields.Add(PointsField(i));
    }
    return fields;
}

/// Where a pass's rows hold the value and spreads of each developing attribute, and its points. A row comes with
/// the fields of the pass's list, in that order, so the places are found once for the pass and not by code for every
/// player.
struct PassLayout {
    using Places = std::array<size_t, 3>;  ///< value, low spread, high spread
    static constexpr size_t kNoPlace =
        std::numeric_limits<size_t>::max();  ///< a code that the list lacks: it is set by code, and so added
    std::array<Places, kDevelopingAttributeCount> attributes{};
    std::array<size_t, kDevelopingAttributeCount> points{};
    // Fits compares these with the row, because the places above are plain indices and would reach
    // the wrong fields in a row of another shape.
    std::vector<FourCc> codes;  ///< the list's codes, to tell that a row still has its layout

    /// The first entry of each code answers, as a look-up by code does.
    static PassLayout Of(const DbValueList& fields)
    {
        PassLayout layout;
        for (const auto& entry : fields)
            layout.codes.push_back(entry.field.code);
        const auto place = [&](FourCc code) {
            // A code that is not in the list gets kNoPlace instead of an index past the end. This
            // is the usual case for the points when the list was built without them.
            const auto found = std::ranges::find(layout.codes, code);
            return found == layout.codes.end() ? kNoPlace : static_cast<size_t>(found - layout.codes.begin());
        };
        for (size_t i = 0; i < kDevelopingAttributeCount; ++i) {
            const AttributeInfo& info = InfoOf(kDevelopmentOrder[i]);
            layout.attributes[i] = {place(info.value), place(info.lowSpread), place(info.highSpread)};
            layout.points[i] = place(PointsField(i));
        }
        return layout;
    }
    [[nodiscard]] bool Fits(const DbValueList& row) const
    {
        // One differing code or a different length rejects the whole row, and its attributes are
        // then read by code, which is slower but gives the same values.
        return row.size() == codes.size() &&
               std::ranges::equal(row, codes, {}, [](const auto& entry) { return entry.field.code; });
    }
};

/// A pass's list of fields and its layout, which are the same on every run.
struct PassList {
    DbValueList fields;
    PassLayout layout;
};

const PassList& PassListOf(bool withPoints)
{
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it. Entry 0 is the list without points, entry 1 the one with them.
    static const std::array<PassList, 2> kLists = [] {
        std::array<PassList, 2> lists;
        for (const bool points : {false, true}) {
            PassList& list = lists[points ? 1 : 0];
            list.fields = PassFields(points);
            list.layout = PassLayout::Of(list.fields);
        }
        return lists;
    }();
    return kLists[withPoints ? 1 : 0];
}

/// One attribute of a row, read and written through its three fields: by their places where the row's layout is
/// known, else by their codes.
struct Developing {
    // A reference, so the const methods below still change the row, and a Developing must not
    // outlive the row it was made for.
    DbValueList& row;
    Attribute attribute;
    const PassLayout::Places* places = nullptr;

    [[nodiscard]] int32_t Read(size_t which, FourCc code) const
    {
        // The index follows the order of Places: 0 the value, 1 the low spread, 2 the high spread.
        // The code passed along must name the same field, since either of the two may be used.
        return places != nullptr && (*places)[which] != PassLayout::kNoPlace ? row[(*places)[which]].Int()
                                                                             : row.Int(code);
    }
    void Write(size_t which, FourCc code, int32_t value) const
    {
        if (places != nullptr && (*places)[which] != PassLayout::kNoPlace)
            SetIfChanged(row[(*places)[which]], value);
        else
            row.Set(code, value);
    }
    /// A field handed back as it was read is one that the update need not weigh: most of a pass's fields keep their
    /// values, and a value written over with its equal is still that value.
    static void SetIfChanged(DbValue& field, int32_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        // Equal bits alone are not enough: -1 and the unsigned 4294967295 share theirs but are
        // different numbers. An unsigned field therefore counts as unchanged only for a value of 0
        // or more, and a field of any other type is always assigned.
        const bool same = field.Bits() == bits && (field.Type() == DbValueType::Signed ||
                                                   (field.Type() == DbValueType::Unsigned && value >= 0));
        if (!same)
            field = value;
    }
    [[nodiscard]] int32_t Value() const { return Read(0, InfoOf(attribute).value); }
    [[nodiscard]] int32_t Low() const { return Read(1, InfoOf(attribute).lowSpread); }
    [[nodiscard]] int32_t High() const { return Read(2, InfoOf(attribute).highSpread); }
    void Set(int32_t value, int32_t low, int32_t high) const
    {
        Write(0, InfoOf(attribute).value, value);
        Write(1, InfoOf(attribute).lowSpread, low);
        Write(2, InfoOf(attribute).highSpread, high);
    }
    // The tier depends on the top of the range, not on the value alone, so moving the value inside
    // a fixed range leaves the tier as it was.
    [[nodiscard]] int32_t Tier() const { return DevTier(Value() + High()); }
};

int32_t Between(int32_t low, int32_t high)
{
    // Adds one so that high itself can be drawn, since FranRandom's upper end is exclusive.
    return FranRandom(low, high + 1);
}

int32_t RandomClass(int32_t tier, int32_t phase, bool starter)
{
    // A tier or phase outside the table takes the nearest entry instead of failing in at(). This
    // matters because the phase comes straight from the player's row.
    const ClassChances& chances = kClassDistribution.at(static_cast<size_t>(std::clamp(tier, 0, kTierCount - 1)))
                                      .at(static_cast<size_t>(std::clamp(phase, 0, kPhaseCount - 1)))
                                      .at(starter ? 1 : 0);
    const int32_t draw = FranRandom(0, kPercentDraw);
    int32_t level = 0;
    int32_t sum = chances[0];
    // Walks up the classes until the running sum reaches the draw. With chances 0, 5, 85, 0, 10 a
    // draw of 50 passes the sums 0 and 5 and stops at 90, class 2; a draw of 95 passes 90 twice,
    // because class 3 adds nothing, and ends in class 4.
    while (sum < draw && level < kClassCount - 1) {
        ++level;
        sum += chances[static_cast<size_t>(level)];
    }
    return level;
}

// Optional so that a pass opens only what it reads: the computer's weekly pass leaves the
// thresholds empty. Any pass that gets its class from points must fill both before its update,
// since the row functions dereference them unchecked.
struct PassTables {
    std::optional<PgllTable> thresholds;
    std::optional<PglrTable> rates;
};

RosterPosition PositionOf(const DbValueList& row)
{
    return RosterPositionOf(PosRef(PosScheme::Player, row.Int("PPOS"_cc)));
}

std::set<PlayerId> StartersOf(TeamId team)
{
    std::set<PlayerId> starters;
    PlayerId player = 0;
    int32_t slot = 0;
    int32_t depth = 0;
    DbScan listed("select PGID into ?, PPOS into ?, ddep into ? from DCHT where TGID = ?"_q, &player, &slot, &depth,
                  team);
    while (listed.Next()) {
        // Depth counts from 0, so a slot with two starters takes depths 0 and 1. A player listed
        // at several slots is a starter if any one of them qualifies, and the set keeps him once.
        if (depth < DepthSlotStarters(static_cast<Position>(slot)))
            starters.insert(player);
    }
    return starters;
}

bool IsKicking(const DbValueList& row)
{
    const auto position = static_cast<Position>(row.Int("PPOS"_cc));
    return position == Position::K || position == Position::P;
}

DbResult SeasonStage(int32_t& stage)
{
    return DbExec("select SEST into ? from SEAI"_q, &stage);
}

bool IsLeagueTeam(TeamId team)
{
    return team >= 0 && team <= kLastLeagueTeam;
}

bool IsUserRun(TeamId team)
{
    int32_t control = 0;
    const DbResult read = DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &control, team);
    // A team without a matching row, or a read that fails, counts as run by the computer.
    return read == DbResult::Ok && control == 1;
}

}  // namespace

void DevRatingChange(int32_t& value, int32_t lowSpread, int32_t highSpread, int32_t rate)
{
    // The top is tested first and wins. With value 80, high spread 10 and rate 12 the range would
    // reach 102, so the value becomes 89. With value 10, low spread 8 and rate -3 the low end
    // would be -1, so the value becomes 8 and the low end 0.
    if (value + rate + highSpread >= kHighestRating)
        value = kHighestRating - highSpread;
    else if (value + rate - lowSpread > 0)
        value += rate;
    else
        value = lowSpread;
}

int32_t DevAfterGamePoints(int32_t sum)
{
    constexpr int32_t kOffset = 100;
    constexpr int32_t kScale = 31;
    constexpr float kShare = 0.005f;
    // A sum of 0 gives 100 x 31 x 0.005 = 15.5, cut to 15, one below neutral. The extremes need
    // the clamp: -128 comes to about -4 and 127 to about 35.
    const int32_t points = (core::Real24(sum + kOffset) * kScale * kShare).Truncate();
    return std::clamp(points, kDevPointsLowest, kDevPointsHighest);
}

int32_t DevYearEndStep(int32_t sum)
{
    constexpr int32_t kOffset = 100;
    constexpr int32_t kScale = 32;
    constexpr int32_t kDivisor = 200;
    constexpr int32_t kLimit = 16;
    // A sum of 0 gives 3200 / 200 - 16 = 0. The division drops the fraction before 16 is taken
    // off, so the result leans downward: a sum of -1 already gives -1, while it takes 7 to reach
    // +1. The sums -128 and 127 would give -20 and 20 without the clamp.
    return std::clamp((sum + kOffset) * kScale / kDivisor - kLimit, -kLimit, kLimit);
}

namespace {

void ChangeAttribute(const Developing& a, int32_t rate)
{
    int32_t value = a.Value();
    // Both spreads are written back as they were, so the whole scouted range moves along with the
    // value.
    DevRatingChange(value, a.Low(), a.High(), rate);
    a.Set(value, a.Low(), a.High());
}

/// What a weekly pass knows of the team whose players it develops.
struct WeeklyContext {
    PassTables tables;
    std::set<PlayerId> starters;
    PassLayout layout;
};

/// The places of a developing attribute in a row laid out as the pass's list, or none where it must go by code.
const PassLayout::Places* PlacesOf(const PassLayout& layout, bool laidOut, Attribute attribute)
{
    // The computer's lists name attributes in their own order, so the place has to be found
    // through the development index. An attribute that does not develop has no place, and its
    // marker must be caught before the cast to an unsigned index.
    const int32_t index = InfoOf(attribute).developmentIndex;
    if (!laidOut || index == AttributeInfo::kDoesNotDevelop)
        return nullptr;
    return &layout.attributes[static_cast<size_t>(index)];
}

/// A computer team's player develops by chance in the attributes of his position, and his value moves within its
/// scouted range, whose ends stay where they were.
bool DevWeeklyCpuRow(DbValueList& row, const WeeklyContext& context)
{
    const RosterPosition position = PositionOf(row);
    // Without a roster position there is no attribute list to index, so the row stays as it is and
    // no draw is taken.
    if (position == RosterPosition::None)
        return true;
    const int32_t phase = row.Int("PCPH"_cc);
    const bool starter = context.starters.contains(row.Int("PGID"_cc));
    const bool laidOut = context.layout.Fits(row);
    for (const Attribute attribute : kPositionAttributes[static_cast<size_t>(position)]) {
        const Developing a{row, attribute, PlacesOf(context.layout, laidOut, attribute)};
        // Taken before the change, because both the class and the rate are meant for the range the
        // player had when the pass reached him.
        const int32_t tier = a.Tier();
        const int32_t level = RandomClass(tier, phase, starter);
        ChangeAttribute(a, context.tables.rates->At(position, level, tier, attribute));
        const int32_t spread = a.High() + a.Low();
        // A range with no width leaves no room to place the value in, and skipping it also skips
        // the draw below.
        if (spread == 0)
            continue;
        int32_t low = 0;
        // The class decides where in the range the value comes to lie. For a spread of 12 the new
        // low spread is 6..12 for classes 0 and 1, 3..9 for class 2 and 0..6 for the rest, so a
        // low class tends to put the value near the top.
        if (level <= 1)
            low = Between(spread / 2, spread);
        else if (level == 2)
            low = Between(spread / 4, 3 * spread / 4);
        else
            low = Between(0, spread / 2);
        // The value and the low spread grow by the same amount and the high spread shrinks by it,
        // so both ends hold still: 70 with spreads 4 and 8 and a new low spread of 7 becomes 73
        // with 7 and 5, still 66..78. The arguments are all worked out before Set writes, so each
        // a.Low() here is the old one.
        if (low != a.Low())
            a.Set(a.Value() + low - a.Low(), low, a.High() - (low - a.Low()));
    }
    return true;
}

/// A user team's player develops in every attribute by the points he has earned; kickers and punters by chance.
bool DevWeeklyUserRow(DbValueList& row, const WeeklyContext& context)
{
    const RosterPosition position = PositionOf(row);
    const int32_t phase = row.Int("PCPH"_cc);
    const bool starter = context.starters.contains(row.Int("PGID"_cc));
    const bool laidOut = context.layout.Fits(row);
    for (size_t i = 0; i < kDevelopingAttributeCount; ++i) {
        // The loop index is itself the development index, so the places are taken directly,
        // without the look-up of PlacesOf.
        const Developing a{row, kDevelopmentOrder[i], laidOut ? &context.layout.attributes[i] : nullptr};
        const size_t pointsPlace = laidOut ? context.layout.points[i] : PassLayout::kNoPlace;
        const int32_t tier = a.Tier();
        const int32_t points = pointsPlace != PassLayout::kNoPlace ? row[pointsPlace].Int() : row.Int(PointsField(i));
        // Only kickers and punters use up random draws here. For everyone else the class follows
        // from the points, and the outcome is fixed by the row and the tables.
        const int32_t level = IsKicking(row)
                                  ? RandomClass(tier, phase, starter)
                                  : context.tables.thresholds->Level(position, tier, phase, a.attribute, points);
        ChangeAttribute(a, context.tables.rates->At(position, level, tier, a.attribute));
        // The points are spent once the class is known. Were they left standing, the next weekly
        // pass would pay them out again.
        if (pointsPlace != PassLayout::kNoPlace)
            row[pointsPlace] = kDevPointsNeutral;
        else
            row.Set(PointsField(i), kDevPointsNeutral);
    }
    return true;
}

// The one flag decides three things that must agree: whether thresholds are opened, whether the
// field list holds points, and which row function runs. The user's function needs both the
// thresholds and the points.
DbResult WeeklyPass(TeamId team, bool byPoints)
{
    WeeklyContext context;
    context.tables.rates.emplace(AgeBands::Rating);
    if (byPoints)
        context.tables.thresholds.emplace(AgeBands::Rating);
    context.starters = StartersOf(team);
    // Tested before the update begins, so a table that did not open ends the pass while every row
    // is still untouched.
    DB_TRY(context.tables.rates->Result());
    if (context.tables.thresholds)
        DB_TRY(context.tables.thresholds->Result());
    const PassList& list = PassListOf(byPoints);
    context.layout = list.layout;
    const auto edit = [&](DbValueList& row) {
        return byPoints ? DevWeeklyUserRow(row, context) : DevWeeklyCpuRow(row, context);
    };
    // A team without players is an ordinary result here and not an error.
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), DbCol("TGID"_cc) == team, list.fields, edit));
}

/// The tier of a team's unit rating, for the after-game rule tables.
int32_t TeamTier(int32_t rating)
{
    constexpr std::array<int32_t, 5> kFloors{90, 85, 80, 75, 70};
    // The index of the first floor reached: a rating of 87 gives 1. Below 70 no floor is found and
    // the end's index, 5, serves as the lowest tier.
    return static_cast<int32_t>(std::ranges::find_if(kFloors, [&](int32_t floor) { return rating >= floor; }) -
                                kFloors.begin());
}

// Both ends belong to the run. A presence code other than None names the statistics record that
// the player must have for the run to count.
struct ChannelRun {
    int32_t first;
    int32_t last;
    FourCc presence;
};

// Taken together the runs cover channels 0..83, each exactly once, so a new channel must go into
// one run only or its statistic would count twice.
constexpr std::array<ChannelRun, 9> kGameChannels{{{41, 49, FourCc::None},
                                                   {74, 78, FourCc::None},
                                                   {50, 57, FourCc::None},
                                                   {79, 83, FourCc::None},
                                                   {0, 24, "gaa1"_cc},
                                                   {58, 69, "gdpd"_cc},
                                                   {25, 26, "gopa"_cc},
                                                   {27, 40, "gkea"_cc},
                                                   {70, 73, "grka"_cc}}};

/// How far the value slides toward the low end of its range after a game, by poise.
int32_t DrawDecline(int32_t poise)
{
    constexpr int32_t kCalm = 90;
    constexpr int32_t kSteady = 70;
    // Poise of 91 and more draws 2..5, 71..90 draws 4..8 and the rest 5..10, so a poised player
    // tends to lose less. The tests run from the highest bound down, and each relies on the one
    // before it having failed.
    if (poise > kCalm)
        return Between(2, 5);
    if (poise > kSteady)
        return Between(4, 8);
    return Between(5, 10);
}

/// What an after-game pass knows of the game and of one side of it.
struct AfterGameContext {
    // Everything is held by reference and belongs to DevAfterGame or DevAfterGameTeam, so the
    // context is good only while their update runs.
    const DevTeamGameRecord& game;
    MatchSide side;
    const DevStatCache& cache;
    const PassTables& tables;
    DevRuleTables& rules;
    const PassLayout& layout;
};

/// A player with statistics of the game develops by them: his points come from the game's channels, and then his
/// value slides toward the low end of its range, by a decline drawn by his poise.
bool DevAfterGameRow(DbValueList& row, AfterGameContext& context)
{
    const auto stats = context.cache.find(row.Int("PGID"_cc));
    // A player with no statistics of the game leaves before any draw: his points are not reset and
    // his value does not slide.
    if (stats == context.cache.end())
        return false;
    const RosterPosition position = PositionOf(row);
    DevAccum accum;
    DevAccumClear(accum);
    for (const ChannelRun& run : kGameChannels) {
        if (run.presence != FourCc::None && !stats->second.contains(run.presence))
            continue;
        for (int32_t channel = run.first; channel <= run.last; ++channel)
            DevChannelApply(accum, context.rules, channel, stats->second, &context.game, position, context.side);
    }
    // One draw for the player, made outside the loop, so every attribute of his slides by the same
    // decline, as far as its low spread allows.
    const int32_t decline = DrawDecline(row.Int(InfoOf(Attribute::Poise).value));
    const int32_t phase = row.Int("PCPH"_cc);
    const bool laidOut = context.layout.Fits(row);
    for (size_t i = 0; i < kDevelopingAttributeCount; ++i) {
        const Developing a{row, kDevelopmentOrder[i], laidOut ? &context.layout.attributes[i] : nullptr};
        // The points come from this game's sums alone. Those stored in the row are not read and
        // are overwritten with neutral below.
        const int32_t points = DevAfterGamePoints(accum[i]);
        // The attribute is read once and written once: the rating change, then the slide toward the low end.
        int32_t value = a.Value();
        int32_t low = a.Low();
        int32_t high = a.High();
        const int32_t tier = DevTier(value + high);
        const int32_t level = context.tables.thresholds->Level(position, tier, phase, a.attribute, points);
        DevRatingChange(value, low, high, context.tables.rates->At(position, level, tier, a.attribute));
        if (laidOut && context.layout.points[i] != PassLayout::kNoPlace)
            Developing::SetIfChanged(row[context.layout.points[i]], kDevPointsNeutral);
        else
            row.Set(PointsField(i), kDevPointsNeutral);
        // The slide is held to the low spread, so the value stops at the low end. With 80, spreads
        // 3 and 6 and a decline of 5 the slide is 3: the value becomes 77 with spreads 0 and 9,
        // and the range stays 77..86.
        const int32_t slide = std::min(low, decline);
        value -= slide;
        low -= slide;
        high += slide;
        a.Set(value, low, high);
    }
    return true;
}

/// One side's players, by the rules for an opponent of that strength.
DbResult DevAfterGameTeam(const DevTeamGameRecord& game, MatchSide side, const DevStatCache& cache,
                          const PassTables& tables)
{
    const TeamId team = game.Own(side).team;
    if (!IsLeagueTeam(team))
        return DbResult::Ok;
    const DevTeamGame& opponent = game.Opponent(side);
    DevRuleTables rules;
    // Channels up to 57 are judged by the opponent's defence and later ones by his offence. Since
    // the tiers are those of the other side, each side needs tables of its own.
    rules.OpenAfterGame(false, TeamTier(opponent.defenceRating), 0, true, TeamTier(opponent.offenceRating), 0);
    const PassList& list = PassListOf(true);
    AfterGameContext context{game, side, cache, tables, rules, list.layout};
    const auto edit = [&](DbValueList& row) { return DevAfterGameRow(row, context); };
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), DbCol("TGID"_cc) == team, list.fields, edit));
}

}  // namespace

DbResult DevWeeklyCpuTeam(TeamId team)
{
    return WeeklyPass(team, false);
}

DbResult DevWeeklyUserTeam(TeamId team)
{
    return WeeklyPass(team, true);
}

// Develops the computer's teams of one scheduled game. A game that is not in the schedule, or
// whose GFAT is not 0, is passed over without an error, and a user's team in it is left alone.
DbResult DevWeeklyForGame(int32_t week, int32_t game)
{
    int32_t setUp = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    const DbResult read = DbExec("select GFAT into ?, GHTG into ?, GATG into ? from SCHD where SEWN = ? and SGNM = ?"_q,
                                 &setUp, &home, &away, week, game);
    // Must come before DB_TRY, which would otherwise report the missing game as a failure.
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    if (setUp != 0)
        return DbResult::Ok;
    DbResult first = DbResult::Ok;
    for (const TeamId team : {home, away}) {
        if (IsLeagueTeam(team) && !IsUserRun(team)) {
            const DbResult result = DevWeeklyCpuTeam(team);
            // The second team is still developed when the first one fails, and the caller gets the
            // earliest failure.
            if (first == DbResult::Ok)
                first = result;
        }
    }
    return first;
}

DbResult DevWeeklyAllTeams(DevTeams teams)
{
    int32_t week = 0;
    int32_t type = 0;
    DB_TRY(DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type));
    constexpr int32_t kPreseasonWeek = 0;
    constexpr int32_t kRegularWeek = 25;
    // The teams without a game are developed only in weeks of these two types. A call for all
    // teams is not held to them.
    if (teams == DevTeams::WithoutGame && type != kPreseasonWeek && type != kRegularWeek)
        return DbResult::Ok;
    // In the league's own order, in which the computer's teams take their draws.
    const std::vector<TeamId> league(LeagueTeams().begin(), LeagueTeams().end());
    // A failing team does not keep the others from developing; the first failure is reported.
    DbResult first = DbResult::Ok;
    for (const TeamId each : league) {
        // Being either home or away in the current week is enough to leave the team out here.
        if (teams == DevTeams::WithoutGame &&
            DbExists("select * from SCHD where SEWN = ? and (GHTG = ? or GATG = ?)"_q, week, each, each))
            continue;
        const DbResult result = IsUserRun(each) ? DevWeeklyUserTeam(each) : DevWeeklyCpuTeam(each);
        if (first == DbResult::Ok)
            first = result;
    }
    return first;
}

DbResult DevAfterGame(int32_t week, int32_t game)
{
    std::optional<DevTeamGameRecord> record;
    DB_TRY(DevTeamGameRecordLoad(week, game, record));
    if (!record)
        return DbResult::Ok;
    DevStatCache cache;
    DB_TRY(DevStatCacheLoad(cache));
    PassTables tables;
    // The passes after a game and at the year's end read the age bands, while the weekly pass
    // reads the rating bands of the same two tables.
    tables.thresholds.emplace(AgeBands::Age);
    tables.rates.emplace(AgeBands::Age);
    DB_TRY(tables.thresholds->Result());
    DB_TRY(tables.rates->Result());
    // Home goes first and away runs only if home succeeded. Both draw random numbers, so swapping
    // the sides would change the results of each.
    DbResult result = DevAfterGameTeam(*record, MatchSide::Home, cache, tables);
    if (result == DbResult::Ok)
        result = DevAfterGameTeam(*record, MatchSide::Away, cache, tables);
    // Freed only after both sides, as each looks up its players in the same cache.
    DevStatCacheFree(cache);
    DevTeamGameRecordFree(record);
    return result;
}

namespace {

struct LeaderRule {
    LeaderList list;
    // The rule id for the leader himself; RankStep adds 0..4 for lower ranks. The bases lie at
    // least five apart, so no two lists share an id: third in rushing yards reads 92 + 1 = 93.
    int32_t base;
};

/// The year-end rules of the league's leaders, in the order in which they are applied.
constexpr std::array<LeaderRule, 10> kLeaderRules{{{LeaderList::RushingYards, 92},
                                                   {LeaderList::RushingTouchdowns, 97},
                                                   {LeaderList::ReceivingYards, 102},
                                                   {LeaderList::ReceivingTouchdowns, 107},
                                                   {LeaderList::PassingYards, 112},
                                                   {LeaderList::PassingTouchdowns, 117},
                                                   {LeaderList::FewestInterceptionsThrown, 127},
                                                   {LeaderList::FewestFumbles, 132},
                                                   {LeaderList::Tackles, 142},
                                                   {LeaderList::Interceptions, 137}}};

/// The last rank of each step of the leaders' rules: the leader, 2..5, 6..10, 11..15, and below.
constexpr std::array<int32_t, 4> kLeaderRankSteps{1, 5, 10, 15};

/// The age rules: up to 23, 24..26, 27..29, 30..32, older.
constexpr std::array<int32_t, 4> kAgeRuleLastAges{23, 26, 29, 32};
// The five age steps take the ids 84..88, so a player of 25, in the second step, reads rule 85.
constexpr int32_t kFirstAgeRule = 84;
constexpr int32_t kImprovingRule = 89;
constexpr int32_t kLaterPhaseRule = 91;

struct GradeStep {
    // The steps run from the most seasons to the fewest and the first that fits is taken, so this
    // order must be kept. The last one starts at 0 and catches every player with fewer than four
    // seasons.
    int32_t fromSeasons;
    int32_t lowDraw;
    int32_t highDraw;
    int32_t cap;
};

/// The scouts know a veteran better each year: the grade grows by twice a draw, up to a cap.
constexpr std::array<GradeStep, 3> kGradeSteps{{{9, 0, 2, 10}, {4, 3, 7, 20}, {0, 5, 10, 30}}};

void ApplyYearRule(DevAccum& accum, DevRuleTables& rules, RosterPosition position, int32_t id)
{
    const PlayerProgression* rule = rules.Rule(position, id);
    // A position without a rule for this id simply adds nothing, so the tables need not hold every
    // combination.
    if (!rule)
        return;
    for (size_t i = 0; i < accum.size(); ++i) {
        // A yearly rule has no statistic to measure, so its high points stand in for the
        // contribution. The product is limited before it is added: at a sum of -50, a product of
        // 200 counts as 127 and gives 77, where the unlimited one would end at 127.
        const int32_t added = std::clamp(rule->points[i] * rule->range.highPoints, kDevAccumLowest, kDevAccumHighest);
        // Limiting after every rule makes their order count: 120 plus 20 stops at 127 and then
        // minus 10 gives 117, while minus 10 first and then plus 20 ends at 127.
        accum[i] = std::clamp(accum[i] + added, kDevAccumLowest, kDevAccumHighest);
    }
}

int32_t RankStep(int32_t rank)
{
    // Rank 1 gives 0, rank 3 gives 1, and any rank past 15 gives 4, the end's index.
    return static_cast<int32_t>(std::ranges::find_if(kLeaderRankSteps, [&](int32_t last) { return rank <= last; }) -
                                kLeaderRankSteps.begin());
}

struct YearEndContext {
    const PassTables& tables;
    DevRuleTables& rules;
    TeamId user;
};

/// A player's year: the scouts know him better, and his age, his career phase and his place among the league's
/// leaders move his points, by which he develops; then his value drops to the low end of its range.
bool DevYearEndRow(DbValueList& row, YearEndContext& context)
{
    const TeamId team = row.Int("TGID"_cc);
    const PlayerId player = row.Int("PGID"_cc);
    const RosterPosition position = PositionOf(row);
    // Players of the user's team and of the draft pool keep their grade and take no draw for it.
    if (team != context.user && team != kDraftPoolTeam) {
        const int32_t seasons = row.Int("PYRP"_cc);
        const GradeStep& step =
            *std::ranges::find_if(kGradeSteps, [&](const GradeStep& s) { return seasons >= s.fromSeasons; });
        // With 5 seasons the draw is 3..7: a grade of 8 and a draw of 4 make 16, while a draw of 7
        // would make 22 and is cut to 20. The cap binds the whole total, not just the growth.
        const int32_t grade = row.Int("SCRG"_cc) + 2 * Between(step.lowDraw, step.highDraw);
        row.Set("SCRG"_cc, std::min(grade, step.cap));
    }
    DevAccum accum;
    DevAccumClear(accum);
    const int32_t age = row.Int("PAGE"_cc);
    const auto ageStep = std::ranges::find_if(kAgeRuleLastAges, [&](int32_t last) { return age <= last; });
    ApplyYearRule(accum, context.rules, position,
                  kFirstAgeRule + static_cast<int32_t>(ageStep - kAgeRuleLastAges.begin()));
    const int32_t phase = row.Int("PCPH"_cc);
    ApplyYearRule(accum, context.rules, position, phase == 0 ? kImprovingRule : kLaterPhaseRule);
    if (team != kFreeAgentTeam) {
        for (const LeaderRule& leader : kLeaderRules) {
            // A player who is not on a list has no rank there and gets nothing from it. One who
            // leads in several lists collects a rule from each.
            if (const std::optional<int32_t> rank = LeaderRank(player, leader.list))
                ApplyYearRule(accum, context.rules, position, leader.base + RankStep(*rank));
        }
    }
    for (size_t i = 0; i < kDevelopingAttributeCount; ++i) {
        // No places are given, because this pass's list carries four extra fields and the shared
        // layout does not fit it.
        const Developing a{row, kDevelopmentOrder[i]};
        // Unlike after a game, the stored points count and the year only shifts them: 16 stored
        // and a sum of 50 give 150 x 32 / 200 - 16 = 8, so 24.
        const int32_t points =
            std::clamp(row.Int(PointsField(i)) + DevYearEndStep(accum[i]), kDevPointsLowest, kDevPointsHighest);
        const int32_t tier = a.Tier();
        const int32_t level = context.tables.thresholds->Level(position, tier, phase, a.attribute, points);
        ChangeAttribute(a, context.tables.rates->At(position, level, tier, a.attribute));
        row.Set(PointsField(i), kDevPointsNeutral);
        // Comes after the rating change and works on its result: 75 with spreads 5 and 7 becomes
        // 70 with 0 and 12, so the range is still 70..82. All three arguments are read before
        // anything is written.
        a.Set(a.Value() - a.Low(), 0, a.High() + a.Low());
    }
    return true;
}

/// Every value drops to the low end of its range, within 0..99, and the points start again.
bool DevResetRow(DbValueList& row)
{
    for (size_t i = 0; i < kDevelopingAttributeCount; ++i) {
        const Developing a{row, kDevelopmentOrder[i]};
        const int32_t high = a.High() + a.Low();
        int32_t value = a.Value() - a.Low();
        // The value gives way, not the width of the range: 95 with spreads 5 and 10 drops to 90
        // with a high spread of 15, which would reach 105, so it becomes 84.
        if (high + value > kHighestRating)
            value = kHighestRating - high;
        // A low end below 0 is raised to 0: a value of 3 with a low spread of 5 would otherwise be
        // stored as -2.
        a.Set(std::max(value, 0), 0, high);
        row.Set(PointsField(i), kDevPointsNeutral);
    }
    return true;
}

}  // namespace

DbResult DevYearEnd()
{
    int32_t stage = 0;
    DB_TRY(SeasonStage(stage));
    if (static_cast<ScheduleStage>(stage) == ScheduleStage::Preseason)
        return DbResult::Ok;
    // The lists must stand before the update, since each row asks LeaderRank for the player's
    // place in them.
    DB_TRY(LeaderListsBuild());
    // Frees the lists on every way out from here on, including the early returns of the DB_TRY
    // lines below.
    struct ListsFree {
        ~ListsFree() { LeaderListsFree(); }
    } listsFree;
    DevRuleTables rules;
    rules.OpenYearEnd();
    PassTables tables;
    tables.thresholds.emplace(AgeBands::Age);
    tables.rates.emplace(AgeBands::Age);
    DB_TRY(tables.thresholds->Result());
    DB_TRY(tables.rates->Result());
    YearEndContext context{tables, rules, FranUserTeamId()};
    const auto edit = [&](DbValueList& row) { return DevYearEndRow(row, context); };
    // Free agents are named separately from the range of league teams, and DevYearEndRow then
    // leaves them out of the leaders' rules.
    const DbCond players = DbCol("TGID"_cc) == kFreeAgentTeam || DbCol("TGID"_cc) <= kLastLeagueTeam;
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), players,
                                         PassFields(true, {"TGID"_cc, "PAGE"_cc, "PYRP"_cc, "SCRG"_cc}), edit));
}

DbResult DevReset()
{
    int32_t stage = 0;
    DB_TRY(SeasonStage(stage));
    if (static_cast<ScheduleStage>(stage) == ScheduleStage::Preseason)
        return DbResult::Ok;
    // No condition on the team, unlike the year's end, so the reset is not limited to league teams
    // and free agents. It needs no rule tables and takes no draws.
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), {}, PassFields(true), DevResetRow));
}

}  // namespace franchise
