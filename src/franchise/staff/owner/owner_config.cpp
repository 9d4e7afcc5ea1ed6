/*
 * Keeps the owners' reference figures in memory and converts between money, base money and the
 * units of the books. The open hooks read the figures from the database into one shared state, and
 * the plain getters answer from that state without a query. Until the units have been read, every
 * unit conversion gives 0. The price index is not held: each conversion reads it from OWMI, so a
 * rise written by OwnerPriceIndexAdvance counts from the next call on.
 */
#include "franchise/staff/owner/owner_model.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"

#include <array>

namespace franchise {
namespace {

constexpr size_t kFanBonusKinds = 4;

/// The owners' figures that are read every week or every game, held from the franchise's open to its close.
struct OwnerConfigState {
    int32_t incomeUnit = 0;
    int32_t expenseUnit = 0;
    std::array<std::array<float, kAdWeekCounts>, kAdKinds> adEffect{};
    int32_t stadiumDecline = 0;
    std::array<int32_t, kFanBonusKinds> fanBonus{};
    int32_t attendanceFloor = 0;
    IdentityLogoBase logos;
};
OwnerConfigState state;

/// Loads a reference table for one read and unloads it after, when it was not there before. The read's own failure
/// leaves the figures at 0; only a table that cannot be unloaded again is reported.
template <class Read>
DbResult WithTable(FourCc table, Read read)
{
    // Asked before the load, because afterwards the table is there in either case, and one that
    // others had loaded would be unloaded under them.
    const bool present = DbTableExists(table);
    // A load that fails also gives Ok, without running the read, so the result does not tell a
    // caller that any figures were read.
    if (!present && DbLoadTable(table) != DbResult::Ok)
        return DbResult::Ok;
    read();
    return present ? DbResult::Ok : DbUnloadTable(table);
}

void UnitsLoad()
{
    // Read into locals first, so that a failed query leaves both units as they were.
    int32_t income = 0;
    int32_t expense = 0;
    if (DbExec("select OINM into ?, OEXM into ? from OWII"_q, &income, &expense) != DbResult::Ok)
        return;
    state.incomeUnit = income;
    state.expenseUnit = expense;
}

void AdEffectTableLoad()
{
    uint32_t kind = 0;
    uint32_t weeks = 0;
    float effect = 0;
    // Each row names its own cell, so the order of the rows does not matter; if two rows name the
    // same cell, the later one stays.
    DbScan rows("select OWAT into ?, OCGM into ?, AAAP into ? from OTAI"_q, &kind, &weeks, &effect);
    while (rows.Next()) {
        // A row outside the table's shape has nowhere to go.
        if (kind < kAdKinds && weeks < kAdWeekCounts)
            state.adEffect[kind][weeks] = effect;
    }
}

void BonusesRead()
{
    // Cleared before the scan, so that a kind without a row gives no bonus instead of keeping one
    // from an earlier load.
    state.fanBonus.fill(0);
    uint32_t kind = 0;
    int32_t points = 0;
    DbScan rows("select OWFT into ?, OWFM into ? from OWFM"_q, &kind, &points);
    while (rows.Next()) {
        if (kind < kFanBonusKinds)
            state.fanBonus[kind] = points;
    }
}

void FloorRead()
{
    int32_t floor = 0;
    if (DbExec("select OFAM into ? from OTFI"_q, &floor) == DbResult::Ok)
        state.attendanceFloor = floor;
}

DbResult ReadPriceIndex(float& index)
{
    index = 0;
    return DbExec("select OWOI into ? from OWMI"_q, &index);
}

}  // namespace

DbResult OwnerTablesOpen()
{
    // Both loads run whatever the first returns, so trouble with OWII does not cost the
    // advertising effects.
    const DbResult units = WithTable("OWII"_cc, UnitsLoad);
    const DbResult effects = WithTable("OTAI"_cc, AdEffectTableLoad);
    return FirstFailure(units, effects);
}

void OwnerTablesClose()
{
    state.incomeUnit = 0;
    state.expenseUnit = 0;
}

DbResult FanBonusTableLoad()
{
    return WithTable("OWFM"_cc, BonusesRead);
}

DbResult OwnerAttendanceFloorLoad()
{
    return WithTable("OTFI"_cc, FloorRead);
}

DbResult OwnerFanTablesLoad()
{
    const DbResult bonuses = FanBonusTableLoad();
    const DbResult floor = OwnerAttendanceFloorLoad();
    return FirstFailure(bonuses, floor);
}

DbResult OwnerFanTablesOpenHook()
{
    return OwnerFanTablesLoad();
}

void OwnerFanTablesCloseHook()
{
    state.fanBonus.fill(0);
    state.attendanceFloor = 0;
}

DbResult StadiumDeclineLoad()
{
    // Zeroed before the load, since WithTable can return without running the read; a figure from
    // an earlier load then cannot linger.
    state.stadiumDecline = 0;
    return WithTable("OSIN"_cc, [] {
        int32_t decline = 0;
        if (DbExec("select SRDY into ? from OSIN"_q, &decline) == DbResult::Ok)
            state.stadiumDecline = decline;
    });
}

void StadiumDeclineClear()
{
    state.stadiumDecline = 0;
}

int32_t StadiumDecline()
{
    return state.stadiumDecline;
}

int32_t OwnerIncomeUnit()
{
    return state.incomeUnit;
}

int32_t OwnerExpenseUnit()
{
    return state.expenseUnit;
}

int64_t IncomeUnitsToMoney(int64_t units)
{
    return units * state.incomeUnit;
}

int64_t ExpenseUnitsToMoney(int64_t units)
{
    return units * state.expenseUnit;
}

int64_t MoneyToIncomeUnits(int64_t money)
{
    // The test keeps a unit of 0 out of the division. The quotient is cut toward zero: with a unit
    // of 1000, 2999 gives 2 and -2999 gives -2, so money taken to units and back can lose part of
    // a unit.
    return state.incomeUnit > 0 ? money / state.incomeUnit : 0;
}

int64_t MoneyToExpenseUnits(int64_t money)
{
    return state.expenseUnit > 0 ? money / state.expenseUnit : 0;
}

float AdEffectPerStep(int32_t kind, int32_t weeks)
{
    // Negatives must go before the casts to size_t, which would make them huge: -1 weeks would
    // otherwise end up in the last column. A run of 25 weeks reads column 19.
    if (kind < 0 || kind >= static_cast<int32_t>(kAdKinds) || weeks < 0)
        return 0;
    // A type that has run longer than the table reaches keeps the effect of its last week count.
    const auto count = std::min(static_cast<size_t>(weeks), kAdWeekCounts - 1);
    return state.adEffect[static_cast<size_t>(kind)][count];
}

int32_t OwnerFanBonus(FanBonusKind kind)
{
    // A negative kind becomes a huge index in the cast, so the one comparison covers both ends.
    const auto index = static_cast<size_t>(kind);
    return index < kFanBonusKinds ? state.fanBonus[index] : 0;
}

int32_t OwnerAttendanceFloor()
{
    return state.attendanceFloor;
}

void IdentityLogoBaseSet(const IdentityLogoBase& logos)
{
    state.logos = logos;
}

const IdentityLogoBase& IdentityLogos()
{
    return state.logos;
}

int32_t OwnerMoneyIndexed(int32_t amount)
{
    float index = 0;
    if (ReadPriceIndex(index) != DbResult::Ok)
        return 0;
    // The fraction is cut off, not rounded: at an index of 1.5, an amount of 1001 gives 1501.
    return (core::Real24(amount) * core::Real24(index)).Truncate();
}

int32_t OwnerMoneyUnindexed(int32_t amount)
{
    float index = 0;
    if (ReadPriceIndex(index) != DbResult::Ok || index == 0)
        return 0;
    // Cut off again, so an amount indexed and then unindexed can come back smaller: at 1.5, 1001
    // becomes 1501 and then 1000.
    return (core::Real24(amount) / core::Real24(index)).Truncate();
}

// The rise compounds: with SLIP 4 and an index of 1.25, the rise is 0.04 and the index becomes
// 1.30. A second call for the same season would raise it again. Both reads come before the update,
// so a failed read leaves OWMI unchanged.
DbResult OwnerPriceIndexAdvance(int32_t season)
{
    constexpr float kPerPercent = 0.01F;
    int32_t risePercent = 0;
    DB_TRY(DbExec("select SLIP into ? from SAYR where SEYR = ?"_q, &risePercent, season));
    float index = 0;
    float lastRise = 0;
    DB_TRY(DbExec("select OWOI into ?, OWLI into ? from OWMI"_q, &index, &lastRise));
    const core::Real24 rise = core::Real24(risePercent) * core::Real24(kPerPercent);
    index = (core::Real24(index) * (core::Real24(1) + rise)).Float();
    return DbExec("update OWMI set OWOI = ?, OWLI = ?"_q, index, rise);
}

}  // namespace franchise
