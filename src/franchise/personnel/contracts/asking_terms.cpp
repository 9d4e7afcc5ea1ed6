/*
 * Works out the total, bonus and length a player asks for, and scores an offer as a percentage of
 * that ask. A fresh ask takes the player's facts from PLAY, settles the length, then the bonus,
 * then the total that depends on both, and moves the result by a surcharge when the length is not
 * the preferred one. When a pool row holds a standing offer and the caller does not want a fresh
 * ask, the answer is built from that offer instead. ContractFitBonus has the last word on every
 * ask except a tender. The score functions pass the offer's own bonus and length as the request,
 * so like is compared with like. Results are cleared on entry and filled only on success.
 */
#include "franchise/personnel/contracts/asking_terms.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/weeks.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
constexpr int32_t kTopOverall = 99;
constexpr int32_t kTableOverallSpan = 97;
constexpr int32_t kFixedOne = 65536;
constexpr int32_t kFixedHalf = 32768;
constexpr int32_t kLowestLengthOverall = 60;
constexpr int32_t kThreeSeasonOverall = 75;
/// A stored overall of 99 may hide a better player; his ask is made on what he really rates.
constexpr int32_t kCappedOverall = 99;

/// The percentages by which the ask moves with a length below the shortest, below and above the preferred, and above
/// the longest.
using Surcharges = std::array<int32_t, 4>;
// StageIndex picks the row. The negative entries of the third row make a longer contract cheaper:
// 5 percent off above the preferred length, 10 percent off above the longest.
constexpr std::array<Surcharges, kCareerStageCount> kSurcharges{{{15, 10, 10, 20}, {5, 5, 5, 10}, {0, 0, -5, -10}}};
/// A restricted free agent asks alike whatever his career's part.
constexpr Surcharges kRestrictedSurcharges{15, 10, 10, 20};

// ResignAskingTerms starts from the base, may add a part of teamFactor for the team's rank, and
// turns what is still lacking to 100 into a raise. The divisor softens it: with nothing added, the
// three rows raise the ask by 15 / 1 = 15, 10 / 2 = 5 and 5 / 3 = 1 percent.
struct Willingness {
    int32_t base;
    int32_t teamFactor;
    int32_t divisor;
};
constexpr std::array<Willingness, kCareerStageCount> kWillingness{{{85, 85, 1}, {90, 90, 2}, {95, 100, 3}}};

constexpr int32_t kRfaBonusRaisePercent = 110;
constexpr int32_t kRfaTotalRaisePercent = 105;
constexpr int32_t kFaBonusRaisePercent = 105;
constexpr int32_t kFaTotalRaisePercent = 103;
constexpr int32_t kFaRichOfferPercent = 130;
constexpr int32_t kAllStarPercent = 110;
constexpr int32_t kHoldoutPercent = 115;
constexpr int32_t kHoldoutBonusPercent = 110;
constexpr int32_t kLateSeasonPercent = 40;
/// The placeholders of the length range when an offer is answered, as the rules have always had them.
constexpr LengthPreference kRfaOfferRange{0, 15, 15};
// With 0 as shortest and longest, a length above the preferred takes the last surcharge and a
// shorter one the second. If he asked for 4 seasons, 3 use entry 1 and 5 use entry 3.
constexpr LengthPreference kFaOfferRange{0, 0, 0};

struct PlayerFacts {
    Position position = Position::None;
    CareerStage stage = CareerStage::Improving;
    int32_t overall = 0;
    int32_t yearsPro = 0;
};

int32_t Percent(int32_t value, int32_t percent)
{
    // Halves round up: 110 percent of 25 is 27.5 and gives 28. The product is formed in 32 bits,
    // so value times percent must fit there.
    return (value * percent + kPercent / 2) / kPercent;
}

int32_t FixedRound(int32_t rating, int32_t span)
{
    // Scales the rating to rating * span / 97 and rounds to the nearest whole number without
    // floating point. Rating 80 and span 4 give a step of 262144 / 97 = 2702, then (216160 +
    // 32768) / 65536 = 3.
    return (rating * ((span * kFixedOne) / kTableOverallSpan) + kFixedHalf) / kFixedOne;
}

size_t StageIndex(CareerStage stage)
{
    // A stage outside the tables, a negative one included since it turns into a huge size_t, falls
    // back to the first row, so callers can index with the result unchecked.
    const auto index = static_cast<size_t>(stage);
    return index < kCareerStageCount ? index : 0;
}

DbResult FactsRead(PlayerId player, PlayerFacts& facts)
{
    int32_t position = 0;
    int32_t stage = 0;
    DB_TRY(DbExec("select PPOS into ?, PCPH into ?, POVR into ?, PYRP into ? from PLAY where PGID = ?"_q, &position,
                  &stage, &facts.overall, &facts.yearsPro, player));
    facts.position = static_cast<Position>(position);
    facts.stage = static_cast<CareerStage>(stage);
    // The overall can come out above 99 here. The valuation gets it in full, while
    // ContractLengthFromTable caps it again.
    if (facts.overall == kCappedOverall) {
        Ratings ratings;
        DB_TRY(RatingsRead("PLAY"_cc, player, ratings));
        facts.overall = PlayerOverall(facts.position, ratings, OverallRange::Unclamped);
    }
    return DbResult::Ok;
}

int32_t Surcharge(const Surcharges& table, const LengthPreference& range, int32_t years)
{
    // The order of the tests matters. The preferred length costs nothing, and neither does any
    // length when the range is fully open. After that, with 2 as shortest, 4 preferred and 5 as
    // longest, the first row gives 15 for 1 season, 10 for 3, 10 for 5 and 20 for 6.
    if (years == range.preferred || (range.shortest == 1 && range.longest == kMaxContractYears))
        return 0;
    if (years < range.shortest)
        return table[0];
    if (years < range.preferred)
        return table[1];
    if (years > range.longest)
        return table[3];
    return table[2];
}

/// The ask moved by the percentage; the bonus with it only when the player chose it.
void LengthAdjust(int32_t percent, bool bonusChosen, ContractTerms& terms)
{
    // The change is made per season, so the result is a multiple of the length and any remainder
    // is dropped: 1003 over 4 seasons at 10 percent goes 250, 275, 1100. The length is a divisor,
    // so callers check it first.
    terms.total = terms.years * Percent(terms.total / terms.years, kPercent + percent);
    if (bonusChosen)
        terms.bonus = terms.years * Percent(terms.bonus / terms.years, kPercent + percent);
}

DbResult ValueBonus(const PlayerFacts& facts, int32_t years, int32_t& bonus)
{
    return ContractValueBonus(facts.position, facts.overall, years, kPercent, bonus);
}

DbResult Value(const PlayerFacts& facts, int32_t bonus, int32_t years, SalaryFloor floor, int32_t& total)
{
    ContractValuation valuation{facts.position, facts.overall, facts.yearsPro, bonus, years, floor};
    return ContractValue(valuation, total);
}

/// The length and bonus that the request leaves open are the player's.
DbResult FreshAsk(const PlayerFacts& facts, AskRequest request, SalaryFloor floor, const Surcharges& table,
                  ContractTerms& ask)
{
    const LengthPreference range = ContractLengthPreference(facts.stage, facts.overall, facts.position);
    ask.years = request.years.value_or(range.preferred);
    if (!IsContractLength(ask.years))
        return DbResult::BadArgument;
    if (request.bonus)
        ask.bonus = *request.bonus;
    else
        DB_TRY(ValueBonus(facts, ask.years, ask.bonus));
    // The bonus is an input of the valuation and must be settled before the total.
    DB_TRY(Value(facts, ask.bonus, ask.years, floor, ask.total));
    if (ask.years != range.preferred)
        LengthAdjust(Surcharge(table, range, ask.years), !request.bonus, ask);
    // Comes last so that it sees the total and bonus as the surcharge left them.
    return ContractFitBonus(facts.yearsPro, ask);
}

/// A multiple of the length at or above the amount; at least one more per season than `old`.
int32_t RaisedToSeasons(int32_t old, int32_t percent, int32_t years)
{
    int32_t raised = Percent(old, percent);
    // Rounds up to whole seasons: 100 at 110 percent over 4 seasons is 110, then 112. A small
    // amount may not grow by percentage, as 4 at 105 percent stays 4, and then one per season is
    // added to give 8. An old bonus of 0 becomes 4 in the same way.
    raised = (raised + years - 1) / years * years;
    return raised > old ? raised : old + years;
}

int32_t RaisedTotal(int32_t old, int32_t percent, int32_t years)
{
    const int32_t raised = Percent(old, percent);
    // Unlike the bonus, the total is not rounded to whole seasons: 20 at 103 percent gives 21.
    // Where rounding eats the raise, as with 10, one per season is added, giving 14 over 4
    // seasons.
    return raised > old ? raised : old + years;
}

// Serves both pools; the free agents' query leaves team, bidder and tender at their defaults. The
// defaults mean that there is no offer: no bidder, and a total of 0.
struct PoolRow {
    TeamId team = kNoTeam;
    ContractTerms ask;
    TeamId bidder = kNoTeam;
    ContractTerms offer;
    int32_t tender = 0;
};

DbResult TenderAmounts(std::array<int32_t, 4>& tenders)
{
    std::array<uint32_t, 4> money{};
    DB_TRY(DbExec("select RFA1 into ?, RFA2 into ?, RFA3 into ?, RFA4 into ? from SLRI"_q, &money[0], &money[1],
                  &money[2], &money[3]));
    // Whole units, the rest dropped.
    int32_t unit = 0;
    DB_TRY(SalaryToMoney(1, unit));
    for (size_t i = 0; i < money.size(); ++i)
        tenders[i] = static_cast<int32_t>(money[i] / static_cast<uint32_t>(unit));
    return DbResult::Ok;
}

/// Answers an offer of the same length: a little more bonus if it can be had, else a little more in all.
void SameLengthAsk(const ContractTerms& offer, int32_t largestBonus, AskRequest request, int32_t bonusPercent,
                   int32_t totalPercent, ContractTerms& ask)
{
    ask = offer;
    // For an offer of 400 with a bonus of 40 over 4 seasons, the restricted rates raise the bonus
    // to 44 and leave the total. If the largest bonus is 42, the bonus stays at 40 and the total
    // goes to 420 instead. A requested bonus that differs from the offer's is taken with the
    // offer's total; one equal to it leads to the higher total.
    if (!request.bonus && offer.bonus < largestBonus) {
        const int32_t bonus = RaisedToSeasons(offer.bonus, bonusPercent, offer.years);
        if (bonus <= largestBonus) {
            ask.bonus = bonus;
            return;
        }
    } else if (request.bonus && *request.bonus != offer.bonus) {
        ask.bonus = *request.bonus;
        return;
    }
    ask.total = RaisedTotal(offer.total, totalPercent, offer.years);
}

DbResult RfaOfferAsk(const PlayerFacts& facts, const PoolRow& row, AskRequest request, ContractTerms& ask)
{
    // The player's own team bidding exactly the tender counts as no real bid to improve on, so the
    // ask is priced anew below, at the length he asked for before unless one is requested.
    const bool tender = row.bidder == row.team && row.offer.total == row.tender;
    const int32_t expected = row.ask.years;
    LengthPreference range = kRfaOfferRange;
    range.preferred = expected;
    ask.years = request.years.value_or(tender ? expected : row.offer.years);
    // The offer's length is checked too because it is a divisor below.
    if (!IsContractLength(ask.years) || !IsContractLength(row.offer.years))
        return DbResult::BadArgument;
    const bool bonusChosen = !request.bonus;
    if (tender) {
        if (request.bonus)
            ask.bonus = *request.bonus;
        else
            DB_TRY(ValueBonus(facts, ask.years, ask.bonus));
        DB_TRY(Value(facts, ask.bonus, ask.years, SalaryFloor::Applied, ask.total));
    } else if (ask.years != row.offer.years) {
        ask.total = ask.years * (row.offer.total / row.offer.years + row.offer.total % row.offer.years);
        ask.bonus = request.bonus ? *request.bonus : ask.years * (row.offer.bonus / row.offer.years);
    } else {
        int32_t largest = 0;
        DB_TRY(ContractMaxBonus(row.offer.total, row.offer.years, facts.yearsPro, largest));
        const int32_t years = ask.years;
        SameLengthAsk(row.offer, largest, request, kRfaBonusRaisePercent, kRfaTotalRaisePercent, ask);
        ask.years = years;
    }
    // The surcharge is measured against the length of his earlier ask, not the offer's. An answer
    // that keeps the offer's length is therefore surcharged too when he had asked for another one.
    if (ask.years != expected)
        LengthAdjust(Surcharge(kRestrictedSurcharges, range, ask.years), bonusChosen, ask);
    return ContractFitBonus(facts.yearsPro, ask);
}

}  // namespace

LengthPreference ContractLengthFromTable(Position position, int32_t overall, CareerStage stage)
{
    const YearRange range = PositionRange(static_cast<int32_t>(position), static_cast<RangeKind>(StageIndex(stage)));
    const int32_t rating = std::min(overall, kTopOverall);
    LengthPreference preference;
    if (range.high != 0) {
        const int32_t span = range.high - (range.low != 0 ? range.low : 1);
        // A better player prefers a shorter contract. In a range of 2 to 6, rating 80 takes 3 off
        // the top and prefers 3 seasons, and 99 takes off 4 and prefers 2.
        preference.preferred = range.high - FixedRound(rating, span);
    } else if (range.low != 0) {
        // A bound of 0 stands for none, so the count goes down from the longest contract allowed.
        preference.preferred = kMaxContractYears - FixedRound(rating, kMaxContractYears - range.low);
    } else {
        preference.preferred = 1;
    }
    preference.shortest = range.low != 0 ? range.low : 1;
    preference.longest = range.high != 0 ? range.high : kMaxContractYears;
    return preference;
}

LengthPreference ContractLengthPreference(CareerStage stage, int32_t overall, Position position)
{
    // Preferring one season in a fully open range also means that Surcharge returns 0 for every
    // length such a player is offered.
    if (overall < kLowestLengthOverall)
        return {1, 1, kMaxContractYears};
    LengthPreference preference = ContractLengthFromTable(position, overall, stage);
    // An open range says nothing of the position, so the rating alone decides: 74 prefers 2
    // seasons, 75 prefers 3.
    if (preference.shortest == 1 && preference.longest == kMaxContractYears)
        preference.preferred = overall < kThreeSeasonOverall ? 2 : 3;
    return preference;
}

int32_t ContractLengthSurcharge(CareerStage stage, const LengthPreference& preference, int32_t years)
{
    return Surcharge(kSurcharges[StageIndex(stage)], preference, years);
}

DbResult RfaTenderFor(PlayerId player, ContractTerms& ask)
{
    ask = {};
    PlayerFacts facts;
    DB_TRY(FactsRead(player, facts));
    int32_t value = 0;
    // A tender is one season without bonus, so the player is valued on the same terms.
    DB_TRY(Value(facts, 0, 1, SalaryFloor::Applied, value));
    std::array<int32_t, 4> tenders{};
    DB_TRY(TenderAmounts(tenders));
    // The search needs the four tenders in rising order. With 100, 200, 300 and 400, a value of
    // 250 lies equally near two and gives 200, 260 gives 300, and 450 passes the whole loop and
    // keeps the highest, 400.
    int32_t amount = tenders.back();
    if (value < tenders.front()) {
        amount = tenders.front();
    } else {
        for (size_t i = 1; i < tenders.size(); ++i) {
            if (value < tenders[i]) {
                // The nearer of the two, ties to the lower.
                amount = value - tenders[i - 1] <= tenders[i] - value ? tenders[i - 1] : tenders[i];
                break;
            }
        }
    }
    ask = {amount, 0, 1};
    return DbResult::Ok;
}

DbResult RfaAskingTerms(PlayerId player, AskRequest request, AskBasis basis, ContractTerms& ask)
{
    ask = {};
    PlayerFacts facts;
    DB_TRY(FactsRead(player, facts));
    PoolRow row;
    const DbResult read =
        DbExec("select TGID into ?, PESA into ?, PEBO into ?, PECL into ?, FABD into ?, PTSA into ?, PSBO into ?, "
               "PCON into ?, PRTS into ? from RFPL where PGID = ?"_q,
               &row.team, &row.ask.total, &row.ask.bonus, &row.ask.years, &row.bidder, &row.offer.total,
               &row.offer.bonus, &row.offer.years, &row.tender, player);
    // Only a fresh ask may do without his row in the pool.
    if (!(IsNoRow(read) && basis == AskBasis::Fresh))
        DB_TRY(read);
    // Worked out in a local so that a failure leaves the caller's ask cleared and not half filled.
    ContractTerms terms;
    if (basis == AskBasis::Fresh || IsNoRow(read) || row.bidder == kNoTeam)
        DB_TRY(FreshAsk(facts, request, SalaryFloor::Applied, kRestrictedSurcharges, terms));
    else
        DB_TRY(RfaOfferAsk(facts, row, request, terms));
    ask = terms;
    return DbResult::Ok;
}

DbResult FaAskingTerms(PlayerId player, AskRequest request, AskBasis basis, SalaryFloor floor, ContractTerms& ask)
{
    ask = {};
    PlayerFacts facts;
    DB_TRY(FactsRead(player, facts));
    PoolRow row;
    // Without the table or without a row for him, the offer's total stays 0 and the ask below is a
    // fresh one.
    if (DbTableExists("FAPL"_cc))
        DB_TRY(AllowNoRow(DbExec("select PESA into ?, PEBO into ?, PECL into ?, PTSA into ?, PSBO into ?, PCON into ? "
                                 "from FAPL where PGID = ?"_q,
                                 &row.ask.total, &row.ask.bonus, &row.ask.years, &row.offer.total, &row.offer.bonus,
                                 &row.offer.years, player)));
    const Surcharges& table = kSurcharges[StageIndex(facts.stage)];
    ContractTerms terms;
    // The test of the offer's length also protects the divisions by it further down.
    if (basis == AskBasis::Fresh || row.offer.total == 0 || !IsContractLength(row.offer.years)) {
        DB_TRY(FreshAsk(facts, request, floor, table, terms));
        ask = terms;
        return DbResult::Ok;
    }
    LengthPreference range = kFaOfferRange;
    range.preferred = row.ask.years;
    terms.years = request.years.value_or(row.offer.years);
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    const bool bonusChosen = !request.bonus;
    if (terms.years != row.offer.years) {
        terms.total = terms.years * (row.offer.total / row.offer.years + row.offer.total % row.offer.years);
        terms.bonus = request.bonus ? *request.bonus : terms.years * (row.offer.bonus / row.offer.years);
        LengthAdjust(Surcharge(table, range, terms.years), bonusChosen, terms);
    } else {
        int32_t largest = 0;
        DB_TRY(ContractMaxBonus(row.offer.total, row.offer.years, facts.yearsPro, largest));
        const int32_t offerBonus = request.bonus.value_or(row.offer.bonus);
        terms = row.offer;
        // The answers to an offer of the same length are tried in order, and the first that
        // applies wins. A higher bonus comes first, if the bonus is his to choose and the raised
        // one still fits.
        if (bonusChosen && row.offer.bonus < largest &&
            RaisedToSeasons(row.offer.bonus, kFaBonusRaisePercent, row.offer.years) <= largest) {
            terms.bonus = RaisedToSeasons(row.offer.bonus, kFaBonusRaisePercent, row.offer.years);
        } else if (offerBonus != row.offer.bonus) {
            // Reached only when the request names another bonus than the offer's. The total goes
            // back to the one he asked for earlier.
            terms = {row.ask.total, offerBonus, row.offer.years};
        } else if (Percent(row.ask.total / terms.years, kFaRichOfferPercent) < row.offer.total / row.offer.years &&
                   !request.years && row.offer.years < kMaxContractYears) {
            // An offer far above what he asked: he wants one season more of it.
            terms.years = row.offer.years + 1;
            terms.total = row.offer.total / row.offer.years * terms.years;
            if (bonusChosen)
                terms.bonus = terms.years * (row.offer.bonus / row.offer.years);
        } else {
            terms.total = RaisedTotal(row.offer.total, kFaTotalRaisePercent, row.offer.years);
        }
    }
    DB_TRY(ContractFitBonus(facts.yearsPro, terms));
    ask = terms;
    return DbResult::Ok;
}

DbResult ResignAskingTerms(PlayerId player, TeamId team, AskRequest request, SalaryFloor floor, ContractTerms& ask)
{
    ask = {};
    PlayerFacts facts;
    DB_TRY(FactsRead(player, facts));
    ContractTerms current;
    int32_t yearsLeft = 0;
    int32_t holdout = 0;
    DB_TRY(DbExec("select PTSA into ?, PSBO into ?, PCON into ?, PCYL into ?, PFHO into ? from PLAY where PGID = ?"_q,
                  &current.total, &current.bonus, &current.years, &yearsLeft, &holdout, player));
    const LengthPreference range = ContractLengthPreference(facts.stage, facts.overall, facts.position);
    ContractTerms terms;
    terms.years = request.years.value_or(range.preferred);
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    // A bonus named in the request is kept through all the raises below; only one the player chose
    // moves with the total.
    const bool bonusChosen = !request.bonus;
    if (request.bonus)
        terms.bonus = *request.bonus;
    else
        DB_TRY(ValueBonus(facts, terms.years, terms.bonus));
    DB_TRY(Value(facts, terms.bonus, terms.years, floor, terms.total));

    int32_t week = 0;
    WeekType weekType = WeekType::Unknown;
    int32_t regularWeeks = 0;
    DB_TRY(DbExec("select SEWN into ?, SEWT into ?, SERW into ? from SEAI"_q, &week, &weekType, &regularWeeks));
    const bool allStar = DbExists("select * from PPBS where POID = ?"_q, player);
    uint8_t resigning = 0;
    DB_TRY(DbExec("select ROST into ? from REIN"_q, &resigning));

    if (terms.years != range.preferred)
        LengthAdjust(ContractLengthSurcharge(facts.stage, range, terms.years), bonusChosen, terms);

    const Willingness& will = kWillingness[StageIndex(facts.stage)];
    int32_t willing = will.base;
    // The test of regularWeeks must come before the division. In a season of 17 weeks, week 6 is
    // 35 percent and too early, and week 7 is 41 percent and counts as late.
    const bool lateSeason =
        weekType == WeekType::Regular && regularWeeks > 0 && week * kPercent / regularWeeks >= kLateSeasonPercent;
    if (resigning == 1 || lateSeason) {
        int32_t rank = 0;
        DB_TRY(DbExec("select tsns into ? from TEAM where TGID = ?"_q, &rank, team));
        // A lower rank number makes him more willing. With 32 teams and a factor of 85, rank 0
        // adds 27 to the base of 85 and there is no raise; rank 20 adds 10, and the 5 still
        // lacking raise the ask by 5 percent.
        willing += will.teamFactor * (LeagueTeamCount() - rank) / kPercent;
    }
    if (willing < kPercent) {
        // Anyone below 100 asks at least 1 percent more, even when the division gives 0, as with 2
        // lacking and a divisor of 3.
        const int32_t factor = kPercent + std::max(1, (kPercent - willing) / will.divisor);
        terms.total = Percent(terms.total, factor);
        if (bonusChosen)
            terms.bonus = terms.years * Percent(terms.bonus / terms.years, factor);
    }
    // The all-star raise takes the place of the floor below; the two are never combined.
    if (allStar) {
        terms.total = Percent(terms.total, kAllStarPercent);
        if (bonusChosen)
            terms.bonus = terms.years * Percent(terms.bonus / terms.years, kAllStarPercent);
    } else if ((holdout == 1 || yearsLeft > 0) && current.years > 0) {
        // He asks at least a good deal more a season than he is paid now.
        const auto atLeast = [&](int32_t yearly, int32_t asked, int32_t percent) {
            // With 200 a season now, an ask of 210 is 105 percent and is lifted to 115, which
            // gives 230. An ask of 300 is already 150 percent and gives 300 back. A present pay of
            // 0 skips the division and gives a floor of 0.
            const int32_t ratio = yearly > 0 ? asked * kPercent / yearly : percent;
            return Percent(yearly, std::max(ratio, percent));
        };
        const int32_t yearly = current.total / current.years;
        const int32_t floorYearly = atLeast(yearly, terms.total / terms.years, kHoldoutPercent);
        // The ratio is cut to whole percents, so the floor can fall just under the ask. The
        // comparison then keeps the ask: 301 against 200 gives a floor of 300.
        if (terms.total / terms.years < floorYearly)
            terms.total = terms.years * floorYearly;
        // The bonus has a floor only if he is paid one now, and at the lower rate of 110 percent.
        if (bonusChosen && current.bonus > 0) {
            const int32_t yearlyBonus = current.bonus / current.years;
            const int32_t floorBonus = atLeast(yearlyBonus, terms.bonus / terms.years, kHoldoutBonusPercent);
            if (terms.bonus / terms.years < floorBonus)
                terms.bonus = terms.years * floorBonus;
        }
    }
    DB_TRY(ContractFitBonus(facts.yearsPro, terms));
    ask = terms;
    return DbResult::Ok;
}

namespace {

/// The mean of the offer's shares of the ask's total and bonus. An ask without a bonus has no bonus share, and the
/// total's share alone is the mean: halving it would leave a player refusing his own asking price.
int32_t Score(const ContractTerms& offer, const ContractTerms& ask, ScoreScale scale)
{
    if (ask.total == 0)
        return scale.lowest;
    // The product is formed in 64 bits because a total times 100 may not fit in 32. An offer of
    // 450 with a bonus of 80 against an ask of 500 and 100 has shares of 90 and 80, so 85 is added
    // to the base before the limits apply.
    int32_t share = static_cast<int32_t>(int64_t{offer.total} * kPercent / ask.total);
    if (ask.bonus != 0)
        share = (share + static_cast<int32_t>(int64_t{offer.bonus} * kPercent / ask.bonus)) / 2;
    return std::clamp(scale.base + share, scale.lowest, scale.highest);
}

}  // namespace

DbResult RfaOfferScore(PlayerId player, const ContractTerms& offer, RfaOfferType type, ScoreScale scale, int32_t& score)
{
    score = 0;
    ContractTerms ask;
    if (type == RfaOfferType::Tender)
        DB_TRY(RfaTenderFor(player, ask));
    else
        DB_TRY(RfaAskingTerms(player, {offer.bonus, offer.years}, AskBasis::Fresh, ask));
    score = Score(offer, ask, scale);
    return DbResult::Ok;
}

DbResult FaOfferScore(PlayerId player, const ContractTerms& offer, ScoreScale scale, int32_t& score)
{
    score = 0;
    ContractTerms ask;
    DB_TRY(FaAskingTerms(player, {offer.bonus, offer.years}, AskBasis::Fresh, SalaryFloor::Applied, ask));
    score = Score(offer, ask, scale);
    return DbResult::Ok;
}

DbResult ResignOfferScore(PlayerId player, TeamId team, const ContractTerms& offer, ScoreScale scale, int32_t& score)
{
    score = 0;
    ContractTerms ask;
    // The team matters here, unlike in the two scores above, because its rank can change how
    // willing the player is.
    DB_TRY(ResignAskingTerms(player, team, {offer.bonus, offer.years}, SalaryFloor::Applied, ask));
    score = Score(offer, ask, scale);
    return DbResult::Ok;
}

}  // namespace franchise
