/*
 * Moves trainers between teams and the free pool by rewriting their OWTS rows, with no state kept
 * in memory between calls. TGID holds the team or kNoTeam, TFYL the contract years left, and TFSA
 * the salary, worked out from the base in TFOS and the price index. The first preseason deals out
 * the whole table. After that the yearly roll frees trainers whose years run out, and the
 * computer's hiring fills the gaps, which it finds only when it runs after the roll.
 */
#include "franchise/staff/owner/trainers.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/skivors/staff_history.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

using TrainerId = int32_t;

constexpr int32_t kPreseason = 1;
constexpr int32_t kFirstYear = 0;
/// A dealt trainer is signed for 2 or 3 years, a hired one for 1 to 3.
constexpr int32_t kDealtShortest = 2;
// FranRandom leaves out its upper bound, so two choices draw 0 or 1, and adding the shortest term
// gives 2 or 3 years.
constexpr int32_t kDealtChoices = 2;
constexpr int32_t kHiredShortest = 1;
constexpr int32_t kHiredChoices = 3;
/// An owner in the red who has this many trainers to choose from takes one of the weaker half.
constexpr int32_t kChoiceForThrift = 10;
constexpr int64_t kLongestPayOff = 2047;

/// In table order.
template <size_t N, class... Args>
DbResult Ids(std::vector<int32_t>& ids, DbQuery<N> query, const Args&... args)
{
    int32_t id = 0;
    // The scan writes each row's value into id, so it has to be copied out before the next step.
    // An empty table counts as success and adds nothing.
    DbScan rows(query, &id, args...);
    while (rows.Next())
        ids.push_back(id);
    return AllowNoRow(rows.Result());
}

/// 0 when it cannot be read.
float PriceIndex()
{
    float priceIndex = 0;
    return DbExec("select OWOI into ? from OWMI"_q, &priceIndex) == DbResult::Ok ? priceIndex : 0;
}

uint32_t TodaysSalary(uint32_t baseSalary, float priceIndex)
{
    // The fraction is dropped: a base of 50 at an index of 1.25 gives 62.
    return (core::Real24(baseSalary) * core::Real24(priceIndex)).Truncate<uint32_t>();
}

/// A computer-run owner without a trainer takes a free one, from the better half unless he is in the red and has
/// plenty to choose from.
DbResult HireFor(TeamId team)
{
    if (DbExists("select * from OWTS where TGID = ?"_q, team))
        return DbResult::Ok;
    int32_t balance = 0;
    DB_TRY(OwnerCashBalance(team, balance));
    std::vector<TrainerId> free;
    DB_TRY(Ids(free, "select TFID into ? from OWTS where TGID = ? order by TFPN desc"_q, kNoTeam));
    if (free.empty())
        return DbResult::Ok;
    // The list runs from the highest TFPN down, so low places are the better trainers. With 10
    // free, an owner in the red draws from places 5 to 9 and another from 0 to 4; with 9 free,
    // debt makes no difference.
    const auto count = static_cast<int32_t>(free.size());
    const bool thrifty = count >= kChoiceForThrift && balance < 0;
    const int32_t place = thrifty ? FranRandom(count / 2, count) : FranRandom(0, count / 2);
    const int32_t years = FranRandom(0, kHiredChoices) + kHiredShortest;
    // TFSA is left alone here; the contract year roll is what reprices free trainers.
    return DbExec("update OWTS set TGID = ?, TFYL = ? where TFID = ?"_q, team, years, free[static_cast<size_t>(place)]);
}

}  // namespace

DbResult TrainersDealOut()
{
    std::vector<TeamId> teams;
    DB_TRY(Ids(teams, "select TGID into ? from TEAM where TGID < ?"_q, kFreeAgentTeam));
    std::vector<TrainerId> trainers;
    DB_TRY(Ids(trainers, "select TFID into ? from OWTS"_q));
    // Each team needs a trainer of its own; with fewer, the draws would never end.
    if (trainers.size() < teams.size())
        return DbResult::NoRow;

    const float priceIndex = PriceIndex();
    DB_TRY(AllowNoRow(DbExec("update OWTS set TGID = ?"_q, kNoTeam)));
    std::vector<bool> dealt(trainers.size(), false);
    for (const TeamId team : teams) {
        int32_t place = 0;
        // Draws again until it hits a trainer not yet dealt. Trainers left over stay free and keep
        // their old TFYL and TFSA.
        do
            place = FranRandom(0, static_cast<int32_t>(trainers.size()));
        while (dealt[static_cast<size_t>(place)]);
        dealt[static_cast<size_t>(place)] = true;
        const int32_t years = FranRandom(0, kDealtChoices) + kDealtShortest;
        const TrainerId trainer = trainers[static_cast<size_t>(place)];
        uint32_t baseSalary = 0;
        DB_TRY(DbExec("select TFOS into ? from OWTS where TFID = ?"_q, &baseSalary, trainer));
        DB_TRY(DbExec("update OWTS set TGID = ?, TFYL = ?, TFSA = ? where TFID = ?"_q, team, years,
                      TodaysSalary(baseSalary, priceIndex), trainer));
    }
    return DbResult::Ok;
}

DbResult TrainersSeasonStart(int32_t season)
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage != kPreseason || season != kFirstYear)
        return DbResult::Ok;
    DB_TRY(StaffYearStartMark());
    return TrainersDealOut();
}

DbResult TrainersComputerHire()
{
    TeamId team = kNoTeam;
    DbScan owners("select TGID into ? from OWNR where CFUC = 0 or OFSI = 1"_q, &team);
    DbResult firstFailure = DbResult::Ok;
    // One owner's failure does not stop the others; the first is reported at the end. HireFor
    // reads the free list anew each time, so a trainer just hired is no longer on offer.
    while (owners.Next())
        firstFailure = FirstFailure(firstFailure, HireFor(team));
    DB_TRY(AllowNoRow(owners.Result()));
    return firstFailure;
}

DbResult TrainerContractYearRoll()
{
    // The order matters: a contract with 1 year left drops to 0 here, is freed by the next update
    // and is then repriced with the other free trainers. Running contracts keep their salary.
    DB_TRY(AllowNoRow(DbExec("update OWTS set TFYL = TFYL - 1 where TGID != ? and TFYL > 0"_q, kNoTeam)));
    DB_TRY(AllowNoRow(DbExec("update OWTS set TGID = ? where TFYL = 0"_q, kNoTeam)));
    const float priceIndex = PriceIndex();
    TrainerId trainer = 0;
    uint32_t baseSalary = 0;
    DbScan free("select TFID into ?, TFOS into ? from OWTS where TGID = ?"_q, &trainer, &baseSalary, kNoTeam);
    while (free.Next())
        DB_TRY(DbExec("update OWTS set TFSA = ? where TFID = ?"_q, TodaysSalary(baseSalary, priceIndex), trainer));
    return AllowNoRow(free.Result());
}

DbResult TrainerReplace(TeamId team, int32_t trainer, int32_t years)
{
    TrainerId old = 0;
    int64_t yearsLeft = 0;
    int64_t salary = 0;
    const DbResult found = DbExec("select TFID into ?, TFYL into ?, TFSA into ? from OWTS where TGID = ?"_q, &old,
                                  &yearsLeft, &salary, team);
    if (found == DbResult::Ok) {
        int64_t salaryUnit = 0;
        int64_t expenseUnit = 0;
        DB_TRY(DbExec("select SAMU into ? from SLRI"_q, &salaryUnit));
        const OnDemandTable configuration("OWII"_cc);
        DB_TRY(configuration.Result());
        DB_TRY(DbExec("select OEXM into ? from OWII"_q, &expenseUnit));
        // Guards the division below, and returns before anything has been written.
        if (expenseUnit <= 0)
            return DbResult::BadArgument;
        int64_t paidOff = 0;
        DB_TRY(DbExec("select OWEC into ? from OWTI where TGID = ?"_q, &paidOff, team));
        // Multiplying before dividing keeps the precision: 2 years at 300 with units 10 and 100
        // add 60. The limit applies to the running total, so 2000 plus 60 is stored as 2047.
        paidOff = std::min(paidOff + yearsLeft * salary * salaryUnit / expenseUnit, kLongestPayOff);
        DB_TRY(DbExec("update OWTI set OWEC = ? where TGID = ?"_q, paidOff, team));
        // The old trainer is freed before the new one signs, so naming the same trainer again
        // still leaves him with the team.
        DB_TRY(DbExec("update OWTS set TGID = ?, TFYL = 0 where TFID = ?"_q, kNoTeam, old));
    } else if (!IsNoRow(found)) {
        return found;
    }
    return DbExec("update OWTS set TGID = ?, TFYL = ? where TFID = ?"_q, team, years, trainer);
}

}  // namespace franchise
