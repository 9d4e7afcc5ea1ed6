/*
 * Builds one team in the constructor, step by step, and then answers questions about it. Recruit
 * sorts the players by overall, and the later steps lean on that order: jerseys are chosen and
 * slots filled best first. The depth chart holds places in players_, not pointers, so players_
 * must not be reordered once it is listed. Ratings are read from the chart through the weights in
 * kStarters, and FranchiseTags compares the contracts of all the rosters it is given.
 */
#include "content/league/roster.h"

#include "core/real24.h"

#include <algorithm>
#include <numeric>

namespace content::league {
namespace {

constexpr int kPercent = 100;

// clang-format off
enum Slot { QB, HB, FB, WR, TE, LT, LG, C, RG, RT, LE, RE, DT, LOLB, MLB, ROLB, CB, FS, SS, K, P, KR, PR };

// The order is that of the weight columns below, and TROV must stay last because Strength asks for
// the last unit.
constexpr std::array kUnits = {"TRQB"_cc, "TRRB"_cc, "TWRR"_cc, "TROL"_cc, "TRDL"_cc, "TRLB"_cc, "TRDB"_cc,
                               "TROF"_cc, "TRDE"_cc, "TRST"_cc, "TROV"_cc};

/// What each starter counts for in the team's ratings, in percent, in the order of kUnits.
constexpr struct Starter {
    // The slot and the place on its depth chart, 0 being the first man listed.
    Slot slot;
    size_t depth;
    // Each column adds up to 100 over the table, so a team whose starters all rate 80 gets 80 in
    // every unit.
    std::array<int, kUnits.size()> weights;
} kStarters[] = {
    {QB,   0, {100, 0,  0,  0,  0,  0,  0, 24,  0,  0, 13}},
    {HB,   0, {  0, 90, 0,  0,  0,  0,  0, 23,  0,  0, 11}},
    {FB,   0, {  0, 10, 0,  0,  0,  0,  0,  1,  0,  0,  0}},
    {WR,   0, {  0, 0, 41,  0,  0,  0,  0, 13,  0,  0,  6}},
    {WR,   1, {  0, 0, 39,  0,  0,  0,  0, 11,  0,  0,  6}},
    {WR,   2, {  0, 0, 10,  0,  0,  0,  0,  3,  0,  0,  0}},
    {TE,   0, {  0, 0, 10,  0,  0,  0,  0,  3,  0,  0,  2}},
    {LT,   0, {  0, 0,  0, 24,  0,  0,  0,  6,  0,  0,  3}},
    {LG,   0, {  0, 0,  0, 19,  0,  0,  0,  4,  0,  0,  2}},
    {C,    0, {  0, 0,  0, 19,  0,  0,  0,  4,  0,  0,  2}},
    {RG,   0, {  0, 0,  0, 19,  0,  0,  0,  4,  0,  0,  2}},
    {RT,   0, {  0, 0,  0, 19,  0,  0,  0,  4,  0,  0,  2}},
    {LE,   0, {  0, 0,  0,  0, 33,  0,  0,  0, 10,  0,  5}},
    {RE,   0, {  0, 0,  0,  0, 33,  0,  0,  0, 10,  0,  5}},
    {DT,   0, {  0, 0,  0,  0, 34,  0,  0,  0, 12,  0,  6}},
    {LOLB, 0, {  0, 0,  0,  0,  0, 32,  0,  0,  9,  0,  5}},
    {MLB,  0, {  0, 0,  0,  0,  0, 36,  0,  0, 12,  0,  5}},
    {ROLB, 0, {  0, 0,  0,  0,  0, 32,  0,  0,  9,  0,  5}},
    {CB,   0, {  0, 0,  0,  0,  0,  0, 27,  0, 10,  0,  5}},
    {CB,   1, {  0, 0,  0,  0,  0,  0, 27,  0, 10,  0,  5}},
    {FS,   0, {  0, 0,  0,  0,  0,  0, 23,  0,  9,  0,  4}},
    {SS,   0, {  0, 0,  0,  0,  0,  0, 23,  0,  9,  0,  4}},
    {K,    0, {  0, 0,  0,  0,  0,  0,  0,  0,  0, 37,  1}},
    {P,    0, {  0, 0,  0,  0,  0,  0,  0,  0,  0, 25,  1}},
    {KR,   0, {  0, 0,  0,  0,  0,  0,  0,  0,  0, 19,  0}},
    {PR,   0, {  0, 0,  0,  0,  0,  0,  0,  0,  0, 19,  0}},
};

/// The most players that the game lists at each playing position.
constexpr std::array<size_t, kPlayerPositionCount> kMostListed = {3, 4, 3, 6, 3, 3, 3, 3, 3, 3, 3, 3, 5, 3, 4, 3, 5, 3, 3, 3, 3};
// clang-format on

/// The game's rating of a kick or punt returner.
int ReturnRating(const Attributes& of)
{
    // The weights add up to 9.5 (three times 1, 6 and 0.5), so the scale runs from an average of
    // 35 (332.5, rating 0) to one of 90 (855, rating 99). With 70 in everything the sum is 665,
    // and 332.5 * 0.18947369 + 0.5 truncates to 63. Results below 12 are raised to 12.
    constexpr int kLowest = 12;
    constexpr int kReturnWeight = 6;
    constexpr float kZeroAt = 332.5f;
    constexpr float kScale = 0.18947369f;
    const int whole = of[AttributeIndex("PACC"_cc)] + of[AttributeIndex("PAGI"_cc)] + of[AttributeIndex("PSPD"_cc)] +
                      kReturnWeight * of[AttributeIndex("PKRT"_cc)];
    const core::Real24 sum = whole + core::Real24(0.5f) * of[AttributeIndex("PAWR"_cc)];
    return std::clamp(((sum - kZeroAt) * kScale + 0.5f).Truncate(), kLowest, kTopRating);
}

// Returners are rated by the return formula whatever their position. In every other slot, roles
// included, a player is rated by the weights of his own position.
int RatingAt(size_t slot, const Player& player, const Attributes& attributes)
{
    return slot == KR || slot == PR ? ReturnRating(attributes) : player.position->weighting.Overall(attributes);
}

/// The length of the contract that a player signed as a rookie.
int RookieYears(const Setting& contracts, const Player& player)
{
    if (player.draftRound == kUndrafted)
        return contracts["undrafted_years"].Int();
    // Rounds beyond the end of the list take its last entry: with five entries, round 7 reads the
    // fifth.
    const std::vector<Setting>& byRound = contracts["rookie_years"].Items();
    return byRound.at(std::min<size_t>(player.draftRound, byRound.size()) - 1).Int();
}

int VeteranYears(const Setting& contracts, const Player& player, Dice& dice)
{
    // Each band holds a highest overall, the fewest years and the most years. The first band that
    // reaches the player's overall is used, so the bands must rise and the last must reach 99.
    for (const Setting& band : contracts["years"].Items()) {
        const std::vector<Setting>& figures = band.Items(3);
        if (player.overall <= figures[0].Int())
            return dice.Between(figures[1].Int(), figures[2].Int());
    }
    contracts["years"].Fail("must reach an overall of 99");
}

}  // namespace

Roster::Roster(franchise::TeamId team, const Setting& figures, const Positions& positions, PlayerMaker& maker,
               Dice& dice)
    : team_(team), figures_(figures), positions_(positions)
{
    Recruit(maker, dice);
    SignContracts(dice);
    HandOutJerseys(dice);
    WeighImportance();
    ListPositions();
    ListRoles();
}

void Roster::Recruit(PlayerMaker& maker, Dice& dice)
{
    // One draw for the whole team, given to its starters only, makes some teams stronger than
    // others.
    const double lift = dice.Bell(figures_["talent"]["team_spread"].Real());
    for (const Position& position : positions_.All()) {
        const int starters = position.Figure("starters");
        if (position.Figure("roster") < starters)
            (*position.setting)["roster"].Fail("is less than the starters");
        for (int i = 0; i < position.Figure("roster"); ++i) {
            // With 2 starters and a roster of 5, players 0 and 1 are starters, 2 and 3 backups and
            // 4 a reserve. A position with two slots deals them out in turn, so each side gets one
            // of the starters.
            const std::string_view kind = i < starters ? "starter" : i < 2 * starters ? "backup" : "reserve";
            const int slot = position.slots[i % position.slots.size()];
            players_.push_back(maker.Veteran(dice, position, slot, kind, i < starters ? lift : 0));
            players_.back().team = team_;
        }
    }
    std::ranges::stable_sort(players_, std::greater{}, &Player::overall);
}

// Works in two passes. The first fixes each contract's length, years served and full worth; the
// second looks for the one discount that brings the whole team under the limit.
void Roster::SignContracts(Dice& dice)
{
    const Setting& contracts = figures_["pay"]["contracts"];
    const PayScale scale(figures_);
    for (Player& player : players_) {
        const int rookieYears = RookieYears(contracts, player);
        const bool rookie = player.seasons < rookieYears;
        const int years = rookie ? rookieYears : VeteranYears(contracts, player, dice);
        // A rookie has served all his seasons under this contract. A veteran has at least one year
        // left, and cannot have signed before his rookie contract ran out: with 6 seasons, 4
        // rookie years and a 5-year deal he has served 0 to 2.
        const int served = rookie ? player.seasons : dice.Between(0, std::min(years - 1, player.seasons - rookieYears));
        player.contract.worth = scale.Worth(*player.position, player.overall, player.seasons, years, kPercent);
        player.contract.yearsLeft = years - served;
        player.seasonsWithTeam = dice.Between(served, player.seasons);
    }

    const int limit = scale.Cap() * figures_["pay"]["payroll_percent"].Int() / kPercent;
    // Starts at full worth and drops one percent at a time, so the first fit is the dearest
    // payroll allowed. Each try prices everybody afresh, without compounding.
    for (int bargain = kPercent; bargain > 0; --bargain) {
        for (Player& player : players_) {
            const bool rookie = player.seasons < RookieYears(contracts, player);
            // The rookie discount comes on top: a bargain of 80 with a rookie_percent of 50 pays
            // 40 percent.
            const int percent = rookie ? bargain * contracts["rookie_percent"].Int() / kPercent : bargain;
            const int years = player.contract.worth.years;
            player.contract.signedFor = scale.Worth(*player.position, player.overall, player.seasons, years, percent);
        }
        // Both this season and the next must fit, as a contract's cap figure is asked for by
        // season.
        if (Payroll(0) <= limit && Payroll(1) <= limit)
            return;
    }
    figures_["pay"]["cap"].Fail("does not cover a roster's minimum salaries");
}

void Roster::HandOutJerseys(Dice& dice)
{
    std::set<int> taken;
    for (Player& player : players_) {
        const Setting& ranges = (*player.position->setting)["jerseys"];
        std::vector<int> free;
        // A later range is opened only when every number in the earlier ones is taken. As the best
        // players choose first, the weaker ones are pushed into the spare ranges.
        for (auto range = ranges.Items().begin(); free.empty() && range != ranges.Items().end(); ++range) {
            for (int number = range->Low(); number <= range->High(); ++number) {
                if (!taken.contains(number))
                    free.push_back(number);
            }
        }
        if (free.empty())
            ranges.Fail("has too few numbers");
        player.jersey = dice.Pick(free);
        taken.insert(player.jersey);
    }
}

/// As the game weighs it: against his position's players and against the whole team.
void Roster::WeighImportance()
{
    constexpr int kNeutral = 50;
    constexpr int kImportancePercent = 125;
    std::array<int, kRosterPositionCount> sums{};
    for (const Player& player : players_)
        sums[player.position->number] += player.overall;
    const int teamAverage = std::reduce(sums.begin(), sums.end()) / static_cast<int>(players_.size());

    for (Player& player : players_) {
        const int count = player.position->Figure("roster");
        // A lone player would equal his position's average and lead by 0, so a quarter of his
        // overall stands in: 80 gives 20.
        const int lead = count == 1 ? player.overall / 4 : player.overall - sums[player.position->number] / count;
        // With an importance of 80 the factor is 100. A player of 80, in a position averaging 72
        // on a team averaging 70, then gets 8 + 80 - 70 + 50 = 68.
        const int factor = player.position->Figure("importance") * kImportancePercent / kPercent;
        player.importance =
            std::clamp((lead + player.overall - teamAverage + kNeutral) * factor / kPercent, 0, kTopRating);
    }
}

/// A slot lists its own players, best first, and behind them the backups of its twin on the other side of the line.
void Roster::ListPositions()
{
    for (size_t i = 0; i < players_.size(); ++i)
        depth_[players_[i].slot].push_back(i);
    // A copy is needed because depth_ grows inside the loop: without it, the second slot would get
    // its own players back from its twin's lengthened list.
    const auto own = depth_;
    for (const Position& position : positions_.All()) {
        for (const int slot : position.slots) {
            for (const int twin : position.slots) {
                // The twin's first man is left out since he starts on his own side. The check for
                // an empty list keeps begin() + 1 valid.
                if (twin != slot && !own[twin].empty())
                    depth_[slot].insert(depth_[slot].end(), own[twin].begin() + 1, own[twin].end());
            }
            depth_[slot].resize(std::min(depth_[slot].size(), kMostListed[slot]));
        }
    }
}

void Roster::ListRoles()
{
    // Roles fill the slots after the 21 playing positions in the order of the settings, so the
    // first two land on KR and PR and are rated as returners.
    size_t slot = kPlayerPositionCount;
    for (const Setting& role : figures_["role"].Items(kRoleCount)) {
        std::vector<size_t>& listed = depth_[slot];
        for (const Setting& name : role["filled_from"].Items()) {
            for (size_t i = 0; i < players_.size(); ++i) {
                // Compares addresses, so the players must point into this same Positions object.
                if (players_[i].position == &positions_.Named(name))
                    listed.push_back(i);
            }
        }
        // Equal ratings keep the order of filled_from and, within one position, that of overall.
        std::ranges::stable_sort(listed, std::greater{},
                                 [&](size_t i) { return RatingAt(slot, players_[i], players_[i].attributes); });
        listed.resize(std::min<size_t>(listed.size(), role["listed"].Int()));
        ++slot;
    }
}

int Roster::Payroll(int seasonsAhead) const
{
    int sum = 0;
    for (const Player& player : players_)
        sum += player.contract.CapFigure(seasonsAhead);
    return sum;
}

int Roster::Rating(size_t unit) const
{
    int sum = 0;
    for (const Starter& starter : kStarters) {
        if (starter.depth >= depth_[starter.slot].size())
            figures_["position"].Fail("leaves a starting place empty");
        const Player& player = players_[depth_[starter.slot][starter.depth]];
        // Team ratings use AtBest, whereas ListRoles ranks by the plain attributes.
        sum += starter.weights[unit] * RatingAt(starter.slot, player, player.AtBest());
    }
    // Adding 50 before the division rounds to the nearest: a sum of 7850 gives 79 and 7849 gives
    // 78.
    return std::min((sum + kPercent / 2) / kPercent, kTopRating);
}

int Roster::Strength() const
{
    return Rating(kUnits.size() - 1);
}

Row Roster::TeamCells() const
{
    constexpr int kJerseyBytes = 13;
    constexpr int kBitsPerByte = 8;
    std::vector<uint8_t> jerseys(kJerseyBytes);
    // One bit per jersey number: 42 sets bit 2 of byte 5. The 13 bytes hold 0 to 103, and at()
    // throws beyond that.
    for (const Player& player : players_)
        jerseys.at(player.jersey / kBitsPerByte) |= 1 << player.jersey % kBitsPerByte;

    Row row = {{"TMSA"_cc, Payroll(0)}, {"JJNM"_cc, jerseys}};
    for (size_t unit = 0; unit < kUnits.size(); ++unit)
        row.emplace_back(kUnits[unit], Rating(unit));
    return row;
}

void Roster::AddDepthChart(Tables& tables) const
{
    // The place in depth_ is itself the PPOS value. A player can have several rows, as a backup on
    // both sides or in a role.
    for (size_t slot = 0; slot < depth_.size(); ++slot) {
        for (size_t depth = 0; depth < depth_[slot].size(); ++depth) {
            tables["DCHT"_cc].push_back({{"TGID"_cc, team_},
                                         {"PGID"_cc, players_[depth_[slot][depth]].id},
                                         {"PPOS"_cc, slot},
                                         {"ddep"_cc, depth}});
        }
    }
}

std::vector<int> FranchiseTags(std::span<const Roster> rosters)
{
    constexpr int kBestPaid = 5;
    std::array<std::vector<int>, kRosterPositionCount> figures;
    for (const Roster& roster : rosters) {
        for (const Player& player : roster.Players())
            figures[player.position->number].push_back(player.contract.CapFigure(0));
    }
    std::vector<int> tags;
    for (std::vector<int>& paid : figures) {
        std::ranges::sort(paid, std::greater{});
        // Drops all but the top five. A position with fewer players would be padded with zeros,
        // which lower the mean.
        paid.resize(kBestPaid);
        // Tags come out in the order of position numbers, so the place in the result is the
        // position.
        tags.push_back(std::reduce(paid.begin(), paid.end()) / kBestPaid);
    }
    return tags;
}

}  // namespace content::league
