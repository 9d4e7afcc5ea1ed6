/*
 * Answers two script calls with an array of eight money texts. A handler reads its parameters,
 * settles which team and year are meant, and hands over to the cap list, negotiation or trade
 * readout. Those take integer amounts from the tables, the open negotiation or the trade proposal,
 * do their sums in money units, and turn them into text as the last step. A failed table read
 * mostly counts as zero, so a script still gets eight texts.
 */
#include "ui/widgets/roster/salary_cap_readout.h"
#include "ui/trade/trade_flow.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <vector>

#include "franchise/data/text/display_format.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/season/calendar.h"
#include "kiv/runtime/extension.h"
#include "tdb/query.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"

namespace ui {

namespace {

using namespace tdb::literals;
using franchise::TeamId;
using W = WidgetClass;

constexpr int32_t kCentsPerDollarUnit = 100;  ///< short money counts in units of 10,000: 100 of them make $1M
constexpr int32_t kPercent = 100;
constexpr int32_t kPercentRounding = 50;
constexpr float kPercentScale = 0.01F;
// The growth rows are keyed by years since 2005, so SEYR 1 is the 2006 season.
constexpr int32_t kFirstSeasonYear = 2005;
constexpr int32_t kLastYearWithRoom = 1;
// Tied to the columns TCP0 to TCP2 that ReadTeamCap selects; a change here needs the query changed
// as well.
constexpr int32_t kChargedYears = 3;
constexpr size_t kModeLimit = 32;
constexpr std::string_view kTradeMode = "TrdPlyrCap";
constexpr std::string_view kNegotiationMode = "Negotiation";
constexpr std::string_view kCapListMode = "SalaryCapList";
constexpr std::string_view kNotApplicable = "N/A";

// Amounts in money units: the payroll, and the dead money by years ahead, index 0 being the
// current season.
struct TeamCap {
    int32_t payroll = 0;
    std::array<int32_t, kChargedYears> charges{};
};

int32_t MoneyUnit()
{
    int32_t unit = 0;
    if (tdb::DbExec("select SAMU into ? from SLRI"_q, &unit) != tdb::DbResult::Ok)
        return 0;  // no unit: every amount reads 0
    return unit;
}

TeamCap ReadTeamCap(TeamId team)
{
    TeamCap cap;
    // A failed read drops whatever was filled in and gives all zeros, so the team then shows the
    // whole cap as room.
    if (tdb::DbExec("select TMSA into ?, TCP0 into ?, TCP1 into ?, TCP2 into ? from TEAM where TGID = ?"_q,
                    &cap.payroll, &cap.charges[0], &cap.charges[1], &cap.charges[2], team) != tdb::DbResult::Ok)
        return {};
    return cap;
}

int32_t Charge(const TeamCap& cap, int32_t yearsAhead)
{
    return yearsAhead >= 0 && yearsAhead < kChargedYears ? cap.charges[static_cast<size_t>(yearsAhead)] : 0;
}

// Passing `leftOut` keeps one player's existing contract out of the sum, so that an offer to him
// can be added without counting him twice.
int32_t Committed(TeamId team, int32_t yearsAhead, franchise::PlayerId leftOut = franchise::kNoPlayer)
{
    int32_t salary = 0;
    if (franchise::TeamSalaryInYear(team, yearsAhead, leftOut, salary) != tdb::DbResult::Ok)
        return 0;
    return salary;
}

std::string Dollars(int32_t units, int32_t unit)
{
    // Widened before multiplying: with a unit of 10,000, anything above 214,748 units would
    // overflow 32 bits.
    return franchise::FormatDollars(static_cast<int64_t>(units) * unit);
}

/// The screen's team; the lists that stand for no team give the user's.
TeamId ReadoutTeam()
{
    const TeamId team = RosterCurrentTeamId();
    // The range test relies on the ids that stand for no real team lying between kFreeAgentTeam
    // and kNoTeam, both ends included.
    if (team >= franchise::kFreeAgentTeam && team <= franchise::kNoTeam)
        return RosterShownTeam();
    return team;
}

int32_t SeasonYearAmount(const franchise::YearlyAmounts& amounts, int32_t year)
{
    return year >= 0 && year < static_cast<int32_t>(amounts.size()) ? amounts[static_cast<size_t>(year)] : 0;
}

/// A player's salary and bonus of the season his contract runs in now.
struct SeasonPay {
    int32_t salary = 0;
    int32_t bonus = 0;
};
SeasonPay CurrentSeasonPay(franchise::PlayerId player)
{
    franchise::PlayerContract contract;
    if (franchise::PlayerContractRead(player, contract) != tdb::DbResult::Ok)
        return {};
    // Zero-based year of the contract: five years with two left gives index 3, the fourth season,
    // and a contract with all its years left gives 0.
    const int32_t season = contract.terms.years - contract.yearsLeft;
    return {SeasonYearAmount(contract.salaries, season), SeasonYearAmount(contract.bonuses, season)};
}

/// The team's figures once its side of the proposal has left and the other side's players have come.
TeamCap AfterTrade(TeamId team, const std::vector<int32_t>& leaving, const std::vector<int32_t>& coming)
{
    TeamCap cap = ReadTeamCap(team);
    // From here charges[0] no longer holds TCP0; it starts from the next year's charge and gathers
    // the near dead money of each leaving player.
    cap.charges[0] = cap.charges[1];
    for (const int32_t player : leaving) {
        const SeasonPay pay = CurrentSeasonPay(player);
        cap.payroll -= pay.salary + pay.bonus;
        franchise::DeadMoney dead;
        if (franchise::PlayerDeadMoney(player, dead) == tdb::DbResult::Ok)
            cap.charges[0] += dead.near;
    }
    // An arriving player brings only his salary, while a leaving one took salary and bonus off. A
    // payroll of 9000 that loses 500 plus 100 and gains a salary of 400 ends at 8800.
    for (const int32_t player : coming)
        cap.payroll += CurrentSeasonPay(player).salary;
    return cap;
}

kiv::KivValue* TextsOf(const CapReadout& readout)
{
    std::vector<kiv::KivValue*> values;
    for (const std::string& text : readout)
        values.push_back(kiv::KivNewString(text));
    return kiv::KivNewArray(values);
}

std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

kiv::KivValue* NativeOnInit(kiv::KivValue*, int32_t)
{
    const std::string mode = TextParam(1, kModeLimit);
    const std::optional<int32_t> yearsAhead = Param(2);
    if (mode == kTradeMode)
        return TextsOf(TradeReadout());
    if (mode == kNegotiationMode)
        return TextsOf(NegotiationReadout(ReadoutTeam(), 0));
    // Only the cap list mode heeds the year parameter; an unknown mode, or a missing year, gets
    // the cap list for the current season.
    return TextsOf(CapListReadout(ReadoutTeam(), mode == kCapListMode && yearsAhead ? *yearsAhead : 0));
}

kiv::KivValue* NativeOnChangePlayerSalary(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> yearsAhead = Param(1);
    if (!yearsAhead)
        return GameScriptObject::Undefined();
    return TextsOf(NegotiationReadout(ReadoutTeam(), *yearsAhead));
}

}  // namespace

// Works on the raw units without the table's money unit. 1205 gives "$12.05M", the remainder
// padded to two digits; 50 gives "$500K" by writing a zero after the number; zero and negative
// amounts both give "$0".
std::string CapShortMoney(int32_t amount)
{
    std::array<char, 32> text{};
    if (amount >= kCentsPerDollarUnit)
        std::snprintf(text.data(), text.size(), "$%d.%02dM", amount / kCentsPerDollarUnit,
                      amount % kCentsPerDollarUnit);
    else if (amount > 0)
        std::snprintf(text.data(), text.size(), "$%d0K", amount);
    else
        std::snprintf(text.data(), text.size(), "$0");
    return text.data();
}

int32_t ProjectedCap(int32_t yearsAhead)
{
    int32_t cap = 0;
    if (franchise::SalaryCapUnits(cap) != tdb::DbResult::Ok)
        return 0;
    const int32_t year = franchise::CalCalendarYear();
    for (int32_t i = 0; i < yearsAhead; ++i) {
        float growth = 0;
        const int32_t season = year + i - kFirstSeasonYear;
        if (tdb::DbExec("select SCAJ into ? from SAYR where SEYR = ?"_q, &growth, season) != tdb::DbResult::Ok)
            growth = 0;  // a season without a row keeps the cap as it is
        // Adding 50 before scaling by 0.01 makes the cast round to the nearest unit: a cap of 8015
        // with growth 5 gives 841625, then 8416.25, so 8416. Each year's result is the base of the
        // next.
        const float grown = ((growth + kPercent) * static_cast<float>(cap) + kPercentRounding) * kPercentScale;
        cap = static_cast<int32_t>(grown);
    }
    return cap;
}

// Slots 0 to 3 describe the current season and 4 to 7 the chosen year; the empty texts hold places
// that the negotiation readout fills. Room is taken from the full payroll, dead money included:
// cap 10000, payroll 9000 and charge 500 give 8500 paid, 1000 room and 500 dead.
CapReadout CapListReadout(TeamId team, int32_t yearsAhead)
{
    const int32_t unit = MoneyUnit();
    const TeamCap cap = ReadTeamCap(team);
    const int32_t committed = Committed(team, yearsAhead);
    const int32_t charge = Charge(cap, yearsAhead);
    return {Dollars(cap.payroll - cap.charges[0], unit),
            Dollars(ProjectedCap(0) - cap.payroll, unit),
            Dollars(cap.charges[0], unit),
            std::string(),
            Dollars(committed - charge, unit),
            yearsAhead > kLastYearWithRoom ? std::string(kNotApplicable)
                                           : Dollars(ProjectedCap(yearsAhead) - committed, unit),
            Dollars(charge, unit),
            std::string()};
}

CapReadout NegotiationReadout(TeamId team, int32_t yearsAhead)
{
    const franchise::NegotiationSession* session = franchise::ContractNegotiationCurrent();
    if (session == nullptr)
        return CapListReadout(team, yearsAhead);
    const int32_t unit = MoneyUnit();
    const TeamCap cap = ReadTeamCap(team);
    // The person at the table is left out here because his offer is added below; otherwise a
    // player being re-signed would count with both old and new pay.
    const int32_t committed = Committed(team, yearsAhead, session->person);
    const int32_t salary = SeasonYearAmount(session->yearlySalaries, yearsAhead);
    const int32_t bonus = SeasonYearAmount(session->yearlyBonuses, yearsAhead);
    // With 8000 committed, a salary of 600 and a bonus of 150 this is 8750; a charge of 200 then
    // leaves 8550 for slot 4, while the room in slot 5 is measured from the full 8750.
    const int32_t withOffer = committed + salary + bonus;
    return {Dollars(cap.payroll - cap.charges[0], unit),
            Dollars(ProjectedCap(0) - cap.payroll, unit),
            CapShortMoney(SeasonYearAmount(session->yearlyBonuses, 0)),
            CapShortMoney(SeasonYearAmount(session->yearlySalaries, 0)),
            Dollars(withOffer - Charge(cap, yearsAhead), unit),
            yearsAhead > kLastYearWithRoom ? std::string(kNotApplicable)
                                           : Dollars(ProjectedCap(yearsAhead) - withOffer, unit),
            CapShortMoney(bonus),
            CapShortMoney(salary)};
}

CapReadout TradeReadout()
{
    const int32_t unit = MoneyUnit();
    const TeamId first = TradeProposalUserTeam();
    const TeamId second = TradeProposalOtherTeam();
    const std::vector<int32_t> firstOffer = TradeProposalPlayers(first);
    const std::vector<int32_t> secondOffer = TradeProposalPlayers(second);
    // The same two lists serve both sides with their roles swapped: what one team gives up is what
    // the other receives.
    const TeamCap a = AfterTrade(first, firstOffer, secondOffer);
    const TeamCap b = AfterTrade(second, secondOffer, firstOffer);
    const int32_t cap = ProjectedCap(0);
    // Unlike the cap list, the payroll is shown without taking the dead money off.
    return {Dollars(a.payroll, unit), Dollars(cap - a.payroll, unit), Dollars(a.charges[0], unit), std::string(),
            Dollars(b.payroll, unit), Dollars(cap - b.payroll, unit), Dollars(b.charges[0], unit), std::string()};
}

kiv::KivHostFunction SalaryCapNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::SkivorSalaryYearCap)
        return nullptr;
    if (native == "OnInit")
        return NativeOnInit;
    if (native == "OnChangePlayerSalary")
        return NativeOnChangePlayerSalary;
    return nullptr;
}

}  // namespace ui
