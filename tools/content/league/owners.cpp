/*
 * Turns the owners' figures into lookup tables for fan support, streaks, stadiums, prices,
 * advertising, media deals and trainers. AddOwnerTables hands the same settings to one helper
 * after another, and each appends rows to the reference tables or, for what is kept by team, to
 * the career's. Ranges go through Bands, which accepts only lists without gaps or overlaps, so
 * that a value within the range falls into exactly one band. A setting that breaks a rule is
 * reported through Fail on that setting.
 */
#include "content/league/owners.h"

#include "franchise/data/ids.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace content::league {
namespace {

constexpr int kPercent = 100;
constexpr int kWeeks = 22;      ///< rows of OWFW and OWCG: weeks 0..21, streaks 0..21
constexpr int kFewestFans = 1;  ///< expectations run 1..99
constexpr int kMostFans = 99;
constexpr int kLowestByte = -128;  ///< form less expectation, as stored
constexpr int kHighestByte = 127;
constexpr int kHighestRating = 127;
constexpr int kTeams = 32;
constexpr int kHighestTrainerRating = 99;

// Both ends of the range belong to it. The two changes stay 0 when the list gives only the range.
struct Band {
    int low = 0;
    int high = 0;
    int nearest = 0;
    int furthest = 0;
};

/// Bands given as [low, high] or [low, high, nearest, furthest] that must tile first..last with no gap or overlap.
std::vector<Band> Bands(const Setting& list, int first, int last, size_t width)
{
    std::vector<Band> bands;
    // The value at which the next band must begin. For 1..99, the bands [1, 49] and [50, 99] move
    // it from 1 to 50 and then to 100, one past the last, as the check after the loop wants. An
    // empty list leaves it at the first value and fails there.
    int next = first;
    for (const Setting& item : list.Items()) {
        const std::vector<Setting>& figures = item.Items(width);
        Band band{figures[0].Int(), figures[1].Int()};
        if (width == 4) {
            band.nearest = figures[2].Int();
            band.furthest = figures[3].Int();
            // Compares sizes without their signs, so a fall is written as -2, -6 and a rise as 2,
            // 6.
            if (std::abs(band.nearest) > std::abs(band.furthest))
                item.Fail("must have its change nearest to zero first");
        }
        if (band.low != next)
            item.Fail("must begin at " + std::to_string(next) + ", where the band before it ends");
        if (band.high < band.low)
            item.Fail("must not end before it begins");
        next = band.high + 1;
        bands.push_back(band);
    }
    if (next != last + 1)
        list.Fail("must end at " + std::to_string(last));
    return bands;
}

// Rounds to the nearest whole number, with halves going away from zero, so rises and falls are
// treated alike: 5 at 50 percent becomes 3, and -5 becomes -3.
int Scaled(int change, int percent)
{
    return static_cast<int>(std::lround(static_cast<double>(change) * percent / kPercent));
}

// Crosses every band of expectations with every band of form, so that each pair has one row of
// OWFS. The expectations choose the percentage and the form gives the change that it scales.
void AddSupportBands(const Setting& owners, Tables& tables)
{
    const std::vector<Band> expectations = Bands(owners["expectation_bands"], kFewestFans, kMostFans, 2);
    const std::vector<Band> forms = Bands(owners["form_bands"], kLowestByte, kHighestByte, 4);
    // Asked for at the number of expectation bands, because the loop uses one index for all three
    // lists.
    const std::vector<Setting>& rises = owners["rise_percent"].Items(expectations.size());
    const std::vector<Setting>& falls = owners["fall_percent"].Items(expectations.size());
    for (size_t e = 0; e < expectations.size(); ++e) {
        for (const Band& form : forms) {
            // One negative end is enough to make the band a fall, so a band from 0 to -3 takes the
            // fall's percentage. A band whose changes are both 0 counts as a rise, which makes no
            // difference to the result.
            const int percent = form.nearest < 0 || form.furthest < 0 ? falls[e].Int() : rises[e].Int();
            tables["OWFS"_cc].push_back({{"OFEI"_cc, expectations[e].low},
                                         {"OFEA"_cc, expectations[e].high},
                                         {"OTPI"_cc, form.low},
                                         {"OTPA"_cc, form.high},
                                         {"OFSM"_cc, Scaled(form.nearest, percent)},
                                         {"OFSA"_cc, Scaled(form.furthest, percent)}});
        }
    }
}

void AddWeeksAndStreaks(const Setting& owners, Tables& tables)
{
    const std::vector<Setting>& factors = owners["week_factors"].Items(2);
    const double late = owners["late_factor"].Real();
    for (int week = 0; week < kWeeks; ++week) {
        // The late factor applies from the week named in late_weeks onwards, that week included.
        // With late_weeks at 15, weeks 0..14 keep the plain factors and weeks 15..21 have both
        // multiplied.
        const double factor = week >= owners["late_weeks"].Int() ? late : 1.0;
        tables["OWFW"_cc].push_back({{"SEWN"_cc, week},
                                     {"OFAE"_cc, static_cast<float>(factors[0].Real() * factor)},
                                     {"OFBE"_cc, static_cast<float>(factors[1].Real() * factor)}});
    }
    const std::vector<Setting>& wins = owners["streak_win"].Items();
    const std::vector<Setting>& losses = owners["streak_loss"].Items();
    // Must come before the lookup below, where the size less one would wrap round for an empty
    // list.
    if (wins.empty() || losses.empty())
        owners["streak_win"].Fail("and streak_loss must not be empty");
    for (int streak = 0; streak < kWeeks; ++streak) {
        const auto at = [streak](const std::vector<Setting>& list) {
            // A streak beyond the end of the list takes its last figure. With five figures,
            // streaks 4..21 all get the fifth, so the lists need not reach 21.
            return list[std::min<size_t>(streak, list.size() - 1)].Int();
        };
        tables["OWCG"_cc].push_back({{"OCGM"_cc, streak}, {"OWBE"_cc, at(wins)}, {"OLAE"_cc, at(losses)}});
    }
}

/// What a game day sells, by item (OWGT): the seats' classes, then concessions, merchandise and parking.
struct Goods {
    int price = 0;
    int step = 0;
    int steps = 0;
    int units = 0;
    int buyers = 0;  ///< percent of the crowd
};

// The order fixes the item numbers: the goods are numbered straight through these lists, and
// AddGoods treats the first kSeatClasses of them as seats. Moving "seats" from the front would put
// its goods into the wrong table.
constexpr const char* kGoodsKinds[] = {"seats", "concessions", "merchandise", "parking"};
constexpr size_t kGoodsCount = 22;
constexpr int kSeatClasses = 6;
constexpr int kDefaultStadium = 127;
constexpr int kDefaultCity = 255;

// Joins the four lists into one whose index is the item number stored in OWGT. Only the total is
// compared with kGoodsCount, so an item added to one list has to be matched by one taken from
// another, or by a change of the constant.
std::vector<Goods> GoodsOf(const Setting& owners)
{
    std::vector<Goods> goods;
    for (const char* kind : kGoodsKinds) {
        for (const Setting& item : owners[kind].Items()) {
            const std::vector<Setting>& figures = item.Items(5);
            const Goods one{figures[0].Int(), figures[1].Int(), figures[2].Int(), figures[3].Int(), figures[4].Int()};
            // A step of nothing would divide a price's distance from its base by zero.
            if (one.price <= 0 || one.step <= 0 || one.steps < 0 || one.units <= 0)
                item.Fail("must have a price, a step and units above 0");
            goods.push_back(one);
        }
    }
    if (goods.size() != kGoodsCount)
        owners["seats"].Fail("with the concessions, merchandise and parking must make 22 items");
    return goods;
}

// Writes what each item costs and how demand answers to its price, then every team's own starting
// price. The reference keeps the base price as given; only the teams' prices are raised by the
// price index.
void AddGoods(const Setting& owners, Tables& reference, Tables& career)
{
    const std::vector<Goods> goods = GoodsOf(owners);
    const double index = owners["price_index"].Real();
    if (index <= 0)
        owners["price_index"].Fail("must be above 0");
    const std::vector<Band> support = Bands(owners["expectation_bands"], kFewestFans, kMostFans, 2);
    // Covers the whole range of a signed 16-bit number, so that no price difference that fits one
    // is left without a band. The end of the last band plus one still fits the int in Bands.
    const std::vector<Band> prices =
        Bands(owners["price_bands"], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), 4);
    const std::vector<Setting>& percents = owners["price_percent"].Items(support.size());
    for (size_t item = 0; item < goods.size(); ++item) {
        const Goods& one = goods[item];
        reference["OWGP"_cc].push_back({{"OWGT"_cc, item},
                                        {"OWGS"_cc, one.step},
                                        {"OWGR"_cc, one.steps},
                                        {"OWGM"_cc, one.units},
                                        {"OWPP"_cc, one.buyers}});
        // Seats and the other goods go into separate tables whose first field differs: seats are
        // priced by stadium and the rest by city, here under the default of each.
        const bool seat = item < kSeatClasses;
        reference[seat ? "OWSP"_cc : "OWCP"_cc].push_back(
            {{seat ? "SGID"_cc : "CYID"_cc, seat ? kDefaultStadium : kDefaultCity},
             {"OWGT"_cc, item},
             {"OWGA"_cc, one.price}});
        // Each item gets a row for every pair of a support band and a price band. The percentage
        // belongs to the support band and scales both ends of the price's effect.
        for (size_t band = 0; band < support.size(); ++band) {
            for (const Band& price : prices) {
                const int percent = percents[band].Int();
                reference["OGAA"_cc].push_back({{"OWGT"_cc, item},
                                                {"OWSM"_cc, support[band].low},
                                                {"OWSA"_cc, support[band].high},
                                                {"OPDM"_cc, price.low},
                                                {"OPDA"_cc, price.high},
                                                {"OAAM"_cc, static_cast<float>(price.nearest * percent) / kPercent},
                                                {"OAAA"_cc, static_cast<float>(price.furthest * percent) / kPercent}});
            }
        }
        // Every team starts at the base price in today's money.
        for (int team = 1; team <= kTeams; ++team) {
            // Cut down to whole money, not rounded: a base price of 45 at an index of 1.5 gives
            // 67.
            career["OTGO"_cc].push_back(
                {{"TGID"_cc, team}, {"OWGT"_cc, item}, {"OWGP"_cc, static_cast<int>(std::trunc(one.price * index))}});
        }
    }
    reference["OWMI"_cc].push_back(
        {{"OWRI"_cc, owners["revenue_share"].Int()}, {"OWOI"_cc, static_cast<float>(index)}, {"OWLI"_cc, 0.0f}});
    reference["OTFI"_cc].push_back({{"OFAM"_cc, owners["lowest_attendance"].Int()}});
}

// Writes the cost and effect of each kind of advertising, the weekly cash marks, the media deals
// and each team's empty books. A kind is known by its place in both ad_spending and ad_effect, so
// the two lists must keep the same order.
void AddAdvertising(const Setting& owners, Tables& reference, Tables& career)
{
    constexpr size_t kAdKinds = 4;
    constexpr int kAdWeeks = 20;
    const std::vector<Setting>& spending = owners["ad_spending"].Items(kAdKinds);
    const std::vector<Setting>& effects = owners["ad_effect"].Items(kAdKinds);
    const double fade = owners["ad_fade"].Real();
    const double index = owners["price_index"].Real();
    for (size_t kind = 0; kind < kAdKinds; ++kind) {
        if (spending[kind].Low() <= 0 || spending[kind].Low() > spending[kind].High())
            spending[kind].Fail("must be a rising range above 0");
        // OAPO holds the upper end as given, while OAPM and OAPX hold both ends multiplied by the
        // price index and cut to whole numbers.
        reference["OADI"_cc].push_back({{"OWAT"_cc, kind},
                                        {"OAPO"_cc, spending[kind].High()},
                                        {"OAPM"_cc, static_cast<int>(std::trunc(spending[kind].Low() * index))},
                                        {"OAPX"_cc, static_cast<int>(std::trunc(spending[kind].High() * index))}});
        // Week 0 has the full effect and every later week the one before it times the fade: 10
        // with a fade of 0.5 gives 10, 5, 2.5. The running value stays a double, so only the
        // stored figures lose precision.
        double effect = effects[kind].Real();
        for (int week = 0; week < kAdWeeks; ++week) {
            reference["OTAI"_cc].push_back(
                {{"OWAT"_cc, kind}, {"OCGM"_cc, week}, {"AAAP"_cc, static_cast<float>(effect)}});
            effect *= fade;
        }
    }
    // The settings hold one figure for all weeks, repeated here because the tables are kept by
    // week.
    for (int week = 0; week < kWeeks; ++week) {
        reference["OACI"_cc].push_back(
            {{"SEWN"_cc, week}, {"OFAS"_cc, owners["ad_cash"].Low()}, {"OAMA"_cc, owners["ad_cash"].High()}});
        reference["OFAC"_cc].push_back({{"SEWN"_cc, week},
                                        {"OFAS"_cc, owners["promotion_cash"].Int()},
                                        {"OFAF"_cc, owners["promotion_support"].Int()}});
    }
    bool fromNone = false;
    for (const Setting& deal : owners["media_deals"].Items()) {
        const std::vector<Setting>& figures = deal.Items(3);
        // Remembers whether some deal starts at 0 wins, wherever it stands in the list. Without
        // one, a team that won nothing would have no deal to take.
        fromNone = fromNone || figures[0].Int() == 0;
        reference["OTVI"_cc].push_back(
            {{"OTVM"_cc, figures[0].Int()}, {"OTVI"_cc, figures[1].Int()}, {"OWTY"_cc, figures[2].Int()}});
    }
    if (!fromNone)
        owners["media_deals"].Fail("must have a deal for teams of 0 wins");
    // A career that begins in the off-season has the books of the season just played: every figure still 0, and no
    // advertising running.
    for (int team = 1; team <= kTeams; ++team) {
        // Only the team is written; the other figures are left out of the row.
        career["OWTI"_cc].push_back({{"TGID"_cc, team}});
        for (size_t kind = 0; kind < kAdKinds; ++kind)
            career["OTAD"_cc].push_back({{"TGID"_cc, team}, {"OWAT"_cc, kind}, {"OWAP"_cc, 0}});
    }
    reference["OSIN"_cc].push_back({{"SRDY"_cc, owners["stadium_wear"].Int()}});
}

/// The trainers whom the owners can hire, all free at first. Their three ratings are spread over the range in
/// different steps, so that no two trainers are alike, and a better trainer asks for more.
void AddTrainers(const Setting& owners, const Setting& payUnit, Tables& reference)
{
    const Setting& trainers = owners["trainers"];
    const int count = trainers["count"].Int();
    if (count < kTeams)
        trainers["count"].Fail("must give every team a trainer of its own, so at least " + std::to_string(kTeams));
    const Setting& ratings = trainers["ratings"];
    const Setting& salary = trainers["salary"];
    // The ends must differ, since the share below divides by their distance.
    if (ratings.Low() < 0 || ratings.High() > kHighestTrainerRating || ratings.Low() >= ratings.High())
        ratings.Fail("must be a rising range within 0.." + std::to_string(kHighestTrainerRating));
    if (salary.Low() <= 0 || salary.Low() > salary.High())
        salary.Fail("must be a rising range above 0");
    // Counts both ends, so the remainder below reaches the highest rating too.
    const int span = ratings.High() - ratings.Low() + 1;
    // Steps that share no factor with the span of usual sizes, each starting elsewhere.
    constexpr std::array<int, 3> kSteps{37, 53, 71};
    constexpr std::array<int, 3> kStarts{5, 29, 61};
    // The books keep salaries in the pay scale's units.
    const int64_t unit = payUnit.Int();
    if (unit <= 0)
        payUnit.Fail("must be above 0");
    for (int trainer = 0; trainer < count; ++trainer) {
        std::array<int, 3> rating{};
        // With ratings of 50..89 the span is 40: trainer 0 gets 55, 79 and 71, and trainer 1 gets
        // 52, 52 and 62. The remainder keeps every rating within the range, however many trainers
        // there are.
        for (size_t k = 0; k < rating.size(); ++k)
            rating[k] = ratings.Low() + (kStarts[k] + trainer * kSteps[k]) % span;
        const double mean = (rating[0] + rating[1] + rating[2]) / 3.0;
        // Places the mean within the range as 0..1, so the pay runs between the ends of the salary
        // range. Ratings of 55, 79 and 71 within 50..89 give about 0.47, and with salaries of
        // 100000..500000 about 288000 dollars.
        const double share = (mean - ratings.Low()) / (ratings.High() - ratings.Low());
        const int64_t dollars =
            salary.Low() + static_cast<int64_t>(std::llround(share * (salary.High() - salary.Low())));
        // Adding half a unit before the division rounds to the nearest unit: 288034 dollars in
        // units of 10000 become 29.
        reference["OWTS"_cc].push_back({{"TFID"_cc, trainer},
                                        {"TGID"_cc, franchise::kNoTeam},
                                        {"TFOS"_cc, static_cast<int>((dollars + unit / 2) / unit)},
                                        {"TFSA"_cc, 0},
                                        {"TFYL"_cc, 0},
                                        {"TFPN"_cc, rating[0]},
                                        {"TFKN"_cc, rating[1]},
                                        {"TFRC"_cc, rating[2]}});
    }
}

}  // namespace

void AddOwnerTables(const Setting& figures, Tables& tables, Tables& career)
{
    const Setting& owners = figures["owners"];
    AddSupportBands(owners, tables);
    AddWeeksAndStreaks(owners, tables);
    // Stadium ratings are covered from 0 up to kHighestRating, and the changes are stored as they
    // are, with no percentage applied.
    for (const Band& band : Bands(owners["stadium_bands"], 0, kHighestRating, 4)) {
        tables["OSAA"_cc].push_back({{"SRMI"_cc, band.low},
                                     {"SRMA"_cc, band.high},
                                     {"OAAM"_cc, static_cast<float>(band.nearest)},
                                     {"OAAA"_cc, static_cast<float>(band.furthest)}});
    }
    AddGoods(owners, tables, career);
    AddAdvertising(owners, tables, career);
    AddTrainers(owners, figures["pay"]["unit"], tables);
}

}  // namespace content::league
