#include "franchise/personnel/contracts/salary_tables.h"
#include "tdb/tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace franchise {
namespace {

/// Seasons in the league past this one read the same minimum salary.
constexpr int32_t kMaxMinimumSalaryKey = 18;
constexpr int32_t kTierCount = 10;
constexpr int32_t kMillion = 1'000'000;
constexpr int32_t kThousand = 1000;
constexpr int32_t kHundredths = 10'000;
constexpr int32_t kPercent = 100;

/// What the league's money reads gave last, with the state of their table then. Contracts, asks and caps read the
/// money unit and the minimum salaries for every player they weigh, and a table in the same state gives the same.
struct MoneyRead {
    tdb::DbTableStamp stamp;  ///< none (all zeros) until a read succeeds
    uint32_t money = 0;
};

struct MoneyReads {
    MoneyRead unit;
    std::unordered_map<const QuerySite*, MoneyRead> league;  ///< by the statement's call site
    std::array<MoneyRead, kMaxMinimumSalaryKey + 1> minimums{};
};

MoneyReads& Reads()
{
    static MoneyReads reads;
    return reads;
}

/// The money that the statement reads from the table, read again only when the table has changed since it was.
template <size_t N, class... Args>
DbResult KeptMoney(DbQuery<N> query, FourCc table, MoneyRead& kept, uint32_t& money, const Args&... args)
{
    money = 0;
    tdb::DbTableStamp stamp;
    const bool stamped = tdb::DbTableStampOf(table, stamp) == DbResult::Ok;
    if (stamped && kept.stamp == stamp) {
        money = kept.money;
        return DbResult::Ok;
    }
    DB_TRY(DbExec(query, &money, args...));
    if (stamped)
        kept = {stamp, money};
    return DbResult::Ok;
}

DbResult MoneyUnit(uint32_t& unit)
{
    DB_TRY(KeptMoney("select SAMU into ? from SLRI"_q, "SLRI"_cc, Reads().unit, unit));
    // A unit of 0 dollars would divide by zero everywhere; the league's table is damaged.
    return unit == 0 ? DbResult::BadArgument : DbResult::Ok;
}

int32_t RoundToUnits(uint32_t money, uint32_t unit)
{
    return static_cast<int32_t>((money + unit / 2) / unit);
}

/// One of the league's money fields of SLRI, which the statement reads, in units.
DbResult LeagueAmountUnits(DbQuery<1> query, int32_t& units)
{
    units = 0;
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    uint32_t money = 0;
    DB_TRY(KeptMoney(query, "SLRI"_cc, Reads().league[query.site], money));
    units = RoundToUnits(money, unit);
    return DbResult::Ok;
}

/// The tiers' fields of SADP, in the order of PayTiers.
constexpr std::array<FourCc, 6> kTierFields{"SIDO"_cc, "SMID"_cc, "SMAD"_cc, "SBID"_cc, "SBMA"_cc, "SBLA"_cc};

std::array<TierList*, 6> TierLists(PayTiers& tiers)
{
    return {&tiers.typical,      &tiers.lowest,       &tiers.highest,
            &tiers.typicalBonus, &tiers.highestBonus, &tiers.lowestBonus};
}

/// Reads the rows of every position into `tiers`. Rows whose keys lie outside the league's positions and tiers are
/// skipped, so that a damaged table can't write past the lists.
DbResult TiersRead(PerRosterPosition<PayTiers>& tiers)
{
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    DbScan rows("select * from SADP"_q);
    while (rows.Next()) {
        const int32_t position = rows.Int("PDRP"_cc);
        const int32_t tier = rows.Int("SRRI"_cc);
        if (position < 0 || position >= static_cast<int32_t>(kRosterPositionCount) || tier < 0 || tier >= kTierCount)
            continue;
        const auto lists = TierLists(tiers[static_cast<size_t>(position)]);
        for (size_t field = 0; field < kTierFields.size(); ++field)
            (*lists[field])[static_cast<size_t>(tier)] = RoundToUnits(rows.Get<uint32_t>(kTierFields[field]), unit);
    }
    return rows.Result();
}

/// The tiers kept while a hold lives; loaded on first use, so that a failed read is reported by the reader. Without a
/// hold, the last tiers read serve while the table and the money unit stay as they were read.
struct TiersModule {
    int32_t holds = 0;
    bool loaded = false;
    PerRosterPosition<PayTiers> tiers{};
    std::optional<tdb::DbTableStamp> readStamp;
    uint32_t readUnit = 0;
    PerRosterPosition<PayTiers> read{};
};

TiersModule& Tiers()
{
    static TiersModule state;
    return state;
}

/// The held copy, read now if it isn't yet; false when no hold lives.
DbResult HeldTiers(const PerRosterPosition<PayTiers>*& held)
{
    held = nullptr;
    TiersModule& state = Tiers();
    if (state.holds == 0)
        return DbResult::Ok;
    if (!state.loaded) {
        PerRosterPosition<PayTiers> all{};
        DB_TRY(TiersRead(all));
        state.tiers = all;
        state.loaded = true;
    }
    held = &state.tiers;
    return DbResult::Ok;
}

/// The tiers as the table now holds them, read again only when it or the money unit has changed since the last read.
DbResult CurrentTiers(const PerRosterPosition<PayTiers>*& current)
{
    current = nullptr;
    DB_TRY(HeldTiers(current));
    if (current != nullptr)
        return DbResult::Ok;
    TiersModule& state = Tiers();
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    tdb::DbTableStamp stamp;
    const bool stamped = tdb::DbTableStampOf("SADP"_cc, stamp) == DbResult::Ok;
    if (!stamped || state.readStamp != stamp || state.readUnit != unit) {
        state.readStamp.reset();
        PerRosterPosition<PayTiers> all{};
        DB_TRY(TiersRead(all));
        state.read = all;
        state.readUnit = unit;
        if (stamped)
            state.readStamp = stamp;
    }
    current = &state.read;
    return DbResult::Ok;
}

}  // namespace

SalaryTiersHold::SalaryTiersHold()
{
    ++Tiers().holds;
}

SalaryTiersHold::~SalaryTiersHold()
{
    TiersModule& state = Tiers();
    if (--state.holds == 0) {
        state.loaded = false;
        state.tiers = {};
    }
}

DbResult SalaryToMoney(int32_t units, int32_t& money)
{
    money = 0;
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    money = static_cast<int32_t>(static_cast<uint32_t>(units) * unit);
    return DbResult::Ok;
}

DbResult MoneyToSalaryUnits(int32_t money, int32_t& units)
{
    units = 0;
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    units = RoundToUnits(static_cast<uint32_t>(money), unit);
    return DbResult::Ok;
}

DbResult SalaryCapUnits(int32_t& cap)
{
    return LeagueAmountUnits("select SCAD into ? from SLRI"_q, cap);
}

int32_t SalaryCapMoney()
{
    return static_cast<int32_t>(DbValueOr(uint32_t{0}, "select SCAD from SLRI"_q));
}

DbResult SalaryCapEnforced(bool& enforced)
{
    enforced = false;
    uint8_t flag = 0;
    DB_TRY(DbExec("select OFSC into ? from GOPT"_q, &flag));
    enforced = flag == 1;
    return DbResult::Ok;
}

DbResult SalaryMinUnits(int32_t yearsPro, int32_t& units)
{
    units = 0;
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    uint32_t money = 0;
    const int32_t key = std::clamp(yearsPro, 0, kMaxMinimumSalaryKey);
    DB_TRY(KeptMoney("select SMID into ? from SAYP where PYRP = ?"_q, "SAYP"_cc,
                     Reads().minimums[static_cast<size_t>(key)], money, key));
    units = RoundToUnits(money, unit);
    return DbResult::Ok;
}

DbResult SalaryMaxUnits(int32_t& units)
{
    return LeagueAmountUnits("select SMAD into ? from SLRI"_q, units);
}

DbResult SalaryClampUnits(int32_t yearsPro, int32_t& units)
{
    int32_t lowest = 0;
    int32_t highest = 0;
    DB_TRY(SalaryMinUnits(yearsPro, lowest));
    DB_TRY(SalaryMaxUnits(highest));
    units = std::clamp(units, lowest, std::max(lowest, highest));
    return DbResult::Ok;
}

DbResult SkivorSalaryRange(StaffPost post, SalaryRange& range)
{
    range = {};
    uint32_t unit = 0;
    DB_TRY(MoneyUnit(unit));
    uint32_t lowest = 0;
    uint32_t highest = 0;
    uint32_t typical = 0;
    DB_TRY(DbExec("select SMID into ?, SMAD into ?, SIDO into ? from SACP where COPS = ?"_q, &lowest, &highest,
                  &typical, post));
    range = {RoundToUnits(lowest, unit), RoundToUnits(highest, unit), RoundToUnits(typical, unit)};
    return DbResult::Ok;
}

DbResult PositionSalaryTiers(RosterPosition position, PayTiers& tiers)
{
    if (IndexOf(position) >= kRosterPositionCount)
        return DbResult::BadArgument;
    const PerRosterPosition<PayTiers>* current = nullptr;
    DB_TRY(CurrentTiers(current));
    tiers = (*current)[IndexOf(position)];
    return DbResult::Ok;
}

DbResult AllPositionSalaryTiers(PerRosterPosition<PayTiers>& tiers)
{
    const PerRosterPosition<PayTiers>* current = nullptr;
    DB_TRY(CurrentTiers(current));
    tiers = *current;
    return DbResult::Ok;
}

DbResult SalaryProject(int32_t firstSeason, int32_t endSeason, int32_t& amount)
{
    const int32_t given = amount;
    int32_t grown = amount;
    for (int32_t season = firstSeason; season < endSeason; ++season) {
        uint32_t percent = 0;
        if (const DbResult read = DbExec("select SLIP into ? from SAYR where SEYR = ?"_q, &percent, season);
            read != DbResult::Ok) {
            amount = given;
            return read;
        }
        const core::Real24 scaled =
            core::Real24(static_cast<int32_t>(kPercent + percent) * grown + kPercent / 2) * core::Real24(0.01f);
        grown = scaled.Truncate();
    }
    amount = grown;
    return DbResult::Ok;
}

std::string MoneyText(int32_t money)
{
    const int64_t magnitude = std::llabs(int64_t{money});
    const char* sign = money < 0 ? "- " : "";
    char text[80];
    if (magnitude >= kMillion)
        std::snprintf(text, sizeof text, "$%s%lld.%02lldM", sign, static_cast<long long>(magnitude / kMillion),
                      static_cast<long long>(magnitude % kMillion / kHundredths));
    else
        std::snprintf(text, sizeof text, "$%s%lldK", sign, static_cast<long long>(magnitude / kThousand));
    return text;
}

}  // namespace franchise
