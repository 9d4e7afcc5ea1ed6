/*
 * Moves the league's salary scale on by a season and refreshes each position's average of top
 * salaries. SeasonSalaryRollover decides whether growth applies; SalaryScaleGrowth then finds the
 * new cap through NextCap and raises the other amounts by the season's SLIP percentage. Nothing
 * here records that a season has been grown, so a second growth call raises the amounts again.
 */
#include "franchise/records/money/salary_growth.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/owner/owner_model.h"

#include <algorithm>

namespace franchise {
namespace {

/// After the second season the cap stays this far above the largest payroll.
constexpr int32_t kCapOverPayrollPercent = 110;
constexpr int32_t kTagSalaryCount = 5;

/// The hundredth is a single-precision one, a little short, so an exact whole comes out one lower.
int32_t Hundredth(double amount)
{
    return core::TruncateTo(amount * double{0.01f});
}

// Adding 50 before taking the hundredth rounds to the nearest, with exact halves going down: 151
// at 105 percent is 158.55 and gives 159, while 150 is 157.5 and gives 157.
int32_t RoundedPercent(double amount, int32_t percent)
{
    return Hundredth(amount * percent + 50);
}

DbResult GrowScale(FourCc table, const DbValueList& fields, int32_t percent)
{
    return AllowNoRow(DbUpdateByCallback(table, {}, fields, [percent](DbValueList& row) {
        for (DbValueEntry& amount : row)
            amount.value = RoundedPercent(amount.value.Int(), 100 + percent);
        return true;
    }));
}

DbResult NextCap(int32_t season, float adjustment, int32_t& cap)
{
    int32_t unit = 0;
    DB_TRY(DbExec("select SCAD into ?, SAMU into ? from SLRI"_q, &cap, &unit));
    if (season == 1) {
        // Cut off rather than rounded: a cap of 80000 with an adjustment of 5 gives 83999.
        cap = Hundredth((adjustment + 100.0) * cap);
        return DbResult::Ok;
    }
    // Payrolls are in units and the cap is not, hence the factor. The old cap is the starting
    // value, so the result cannot fall: a total of 1000 units of 100 turns a cap of 90000 into
    // 110000.
    for (const TeamId team : LeagueTeams()) {
        int32_t payroll = 0;
        int32_t deadMoney = 0;
        DB_TRY(DbExec("select TMSA into ?, TCP0 into ? from TEAM where TGID = ?"_q, &payroll, &deadMoney, team));
        cap = std::max(cap, RoundedPercent(static_cast<double>(payroll + deadMoney) * unit, kCapOverPayrollPercent));
    }
    return DbResult::Ok;
}

}  // namespace

DbResult SeasonSalaryRollover(int32_t season)
{
    ScheduleStage stage{};
    bool capped = false;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    DB_TRY(DbExec("select OFSC into ? from GOPT"_q, &capped));
    if (stage != ScheduleStage::Preseason && capped && !FranOpenedAsNew())
        DB_TRY(SalaryScaleGrowth(season));
    // Runs whether or not the scale has grown.
    return PositionTopSalaryAverage();
}

DbResult SalaryScaleGrowth(int32_t season)
{
    float capAdjustment = 0;
    int32_t percent = 0;
    bool ownerMode = false;
    int32_t cap = 0;
    DB_TRY(DbExec("select SCAJ into ?, SLIP into ? from SAYR where SEYR = ?"_q, &capAdjustment, &percent, season));
    DB_TRY(DbExec("select OOWN into ? from GOPT"_q, &ownerMode));
    // Has to come before the update below overwrites SCAD, from which NextCap starts.
    DB_TRY(NextCap(season, capAdjustment, cap));

    // The new cap is written in the one update that grows the league's amounts, so that it never stands alone.
    DB_TRY(AllowNoRow(DbUpdateByCallback(
        "SLRI"_cc, {}, {"SCAD"_cc, "SMAD"_cc, "RFA1"_cc, "RFA2"_cc, "RFA3"_cc, "RFA4"_cc, "SSBI"_cc, "SSBA"_cc},
        [cap, percent](DbValueList& row) {
            for (DbValueEntry& amount : row)
                amount.value = amount.field.code == "SCAD"_cc ? cap : RoundedPercent(amount.value.Int(), 100 + percent);
            return true;
        })));
    DB_TRY(GrowScale("SADP"_cc, {"SIDO"_cc, "SMID"_cc, "SMAD"_cc, "SBID"_cc}, percent));
    DB_TRY(GrowScale("SAYP"_cc, {"SMID"_cc}, percent));
    return ownerMode ? GrowScale("SACP"_cc, {"SIDO"_cc, "SMID"_cc, "SMAD"_cc}, percent) : DbResult::Ok;
}

DbResult PositionTopSalaryAverage()
{
    PerRosterPosition<int32_t> sums{};
    PerRosterPosition<int32_t> counts{};
    Position position{};
    int32_t capFigure = 0;
    DbScan players("select PPOS into ?, PCSA into ? from PLAY where TGID <= ? order by PCSA desc"_q, &position,
                   &capFigure, kLastLeagueTeam);
    while (players.Next()) {
        // With the rows in falling order, the first five of a position are its highest. Positions
        // that map outside the roster table are skipped.
        if (const size_t i = IndexOf(RosterPositionOf(position)); i < counts.size() && counts[i] < kTagSalaryCount) {
            sums[i] += capFigure;
            ++counts[i];
        }
    }
    DB_TRY(players.Result());
    // Divides by the number found: three players with 900 between them give 300, and a position
    // without players gets 0.
    for (size_t i = 0; i < sums.size(); ++i)
        DB_TRY(DbExec("update SADP set SFAT = ? where PDRP = ?"_q, sums[i] / std::max(counts[i], 1), i));
    return DbResult::Ok;
}

DbResult SalaryToUnits(int32_t amount, int32_t& units)
{
    int32_t dollarsPerUnit = 0;
    DB_TRY(DbExec("select SAMU into ? from SLRI"_q, &dollarsPerUnit));
    if (OwnerExpenseUnit() == 0)
        return DbResult::BadArgument;
    // Widened to 64 bits because the product can pass the 32-bit range before the division:
    // 50000000 at 100 a unit is 5000000000, and an expense unit of 1000 brings it back to 5000000.
    units = static_cast<int32_t>(int64_t{amount} * dollarsPerUnit / OwnerExpenseUnit());
    return DbResult::Ok;
}

}  // namespace franchise
