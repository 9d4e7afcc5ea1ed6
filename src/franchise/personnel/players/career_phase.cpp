/*
 * Tells which phase of his career a player is in, and scales a rating by the percentages stored
 * for the years ahead. Two load functions each read one table into a shared static state, which
 * the queries then read; CareerPhaseByRow alone goes to the database on each call. Before a load
 * and after a free the state is all zeros: CareerPhase then answers Declining, and scaling by 1 to
 * 7 years gives 0 for a known position, so the loads must come first.
 */
#include "franchise/personnel/players/career_phase.h"

#include "franchise/data/on_demand.h"

#include <algorithm>

namespace franchise {
namespace {

/// One who turned professional later counts as if he had done so at this age.
constexpr uint32_t kLatestStartAge = 24;
// Years run from 0 to 17, and levels from 1 to 7, each stored one lower.
constexpr size_t kYearsFitYears = 18;
constexpr size_t kYearsFitLevels = 7;
/// Levels of a career as counted from the last year of a phase.
constexpr int32_t kCareerYearsSpan = 18;
constexpr uint32_t kPercent = 100;

// Lengths in years, the peak counted on from the last improving year. With 4 and 5, years 0 to 3
// improve, 4 to 8 are the peak, and decline starts at 9.
struct CareerSpan {
    uint8_t improving = 0;
    uint8_t peak = 0;
};

using YearsFitTable =
    std::array<std::array<std::array<uint8_t, kYearsFitLevels>, kYearsFitYears>, kRosterPositionCount>;

struct CareerState {
    PerRosterPosition<CareerSpan> spans{};
    YearsFitTable yearsFit{};
};

CareerState& State()
{
    static CareerState state;
    return state;
}

const CareerSpan& SpanOf(RosterPosition position)
{
    static const CareerSpan kNone{};
    const size_t index = IndexOf(position);
    return index < kRosterPositionCount ? State().spans[index] : kNone;
}

}  // namespace

DbResult CareerSpansLoad()
{
    // Cleared before reading, so that a failed load leaves zeros and not the spans of an earlier
    // one.
    State().spans = {};
    PerRosterPosition<CareerSpan> spans{};
    {
        const OnDemandTable table("PRCP"_cc);
        DB_TRY(table.Result());
        uint32_t position = 0;
        uint32_t improving = 0;
        uint32_t peak = 0;
        DbScan rows("select PDRP into ?, PCIY into ?, PCPY into ? from PRCP"_q, &position, &improving, &peak);
        while (rows.Next()) {
            if (position < kRosterPositionCount)
                spans[position] = {static_cast<uint8_t>(improving), static_cast<uint8_t>(peak)};
        }
        DB_TRY(rows.Result());
    }
    // Reached only after a complete scan, so a half-read table never becomes visible.
    State().spans = spans;
    return DbResult::Ok;
}

void CareerSpansFree()
{
    State().spans = {};
}

DbResult YearsFitLoad()
{
    State().yearsFit = {};
    auto table = std::make_unique<YearsFitTable>();
    {
        const OnDemandTable held("PFOA"_cc);
        DB_TRY(held.Result());
        uint32_t position = 0;
        uint32_t years = 0;
        uint32_t level = 0;
        uint32_t percent = 0;
        DbScan rows("select PDRP into ?, PYRP into ?, PYER into ?, PGOP into ? from PFOA"_q, &position, &years, &level,
                    &percent);
        while (rows.Next()) {
            // The keys of a damaged row would reach past the table.
            if (position < kRosterPositionCount && years < kYearsFitYears && level >= 1 && level <= kYearsFitLevels)
                (*table)[position][years][level - 1] = static_cast<uint8_t>(percent);
        }
        DB_TRY(rows.Result());
    }
    State().yearsFit = *table;
    return DbResult::Ok;
}

void YearsFitFree()
{
    State().yearsFit = {};
}

int32_t CareerYearsEffective(int32_t age, int32_t yearsPro)
{
    // At age 30 with 4 years he started at 26, past the limit, and counts 30 - 24 = 6 years; with
    // 8 years he started at 22 and keeps his 8.
    const uint32_t started = static_cast<uint32_t>(age) - static_cast<uint32_t>(yearsPro);
    return started <= kLatestStartAge ? yearsPro : age - static_cast<int32_t>(kLatestStartAge);
}

CareerStage CareerPhase(RosterPosition position, int32_t age, int32_t yearsPro)
{
    // A negative number of years turns into a huge unsigned one and ends up as Declining.
    const auto years = static_cast<uint32_t>(CareerYearsEffective(age, yearsPro));
    const CareerSpan& span = SpanOf(position);
    if (years < span.improving)
        return CareerStage::Improving;
    if (years < static_cast<uint8_t>(span.improving + span.peak))
        return CareerStage::Peak;
    return CareerStage::Declining;
}

CareerStage CareerPhaseByRow(RosterPosition position, int32_t yearsPro)
{
    uint32_t improving = 0;
    uint32_t peak = 0;
    // Any failure of the query gives Unknown, not just a missing row.
    if (DbExec("select PCIY into ?, PCPY into ? from PLCP where PDRP = ?"_q, &improving, &peak, position) !=
        DbResult::Ok)
        return CareerStage::Unknown;
    const auto years = static_cast<uint32_t>(yearsPro);
    // Differs from CareerPhase by one year: with 4 improving years, year 4 is still Improving here
    // but already Peak there. The peak ends at the same year in both.
    if (improving >= years)
        return CareerStage::Improving;
    if (years < improving + peak)
        return CareerStage::Peak;
    return CareerStage::Declining;
}

namespace {

int32_t Scaled(int32_t level, Position position, int32_t rating, int32_t yearsPro)
{
    if (level <= 0 || level > static_cast<int32_t>(kYearsFitLevels))
        return rating;
    const size_t roster = IndexOf(RosterPositionOf(position));
    if (roster >= kRosterPositionCount)
        return rating;
    // Years beyond 17 use the entry of year 17, and negative ones that of year 0.
    const auto years = static_cast<size_t>(std::clamp(yearsPro, 0, static_cast<int32_t>(kYearsFitYears) - 1));
    const uint32_t percent = State().yearsFit[roster][years][static_cast<size_t>(level - 1)];
    // Adding half of 100 before the division rounds to the nearest: 83 at 95 percent is 7885 + 50,
    // which gives 79. No upper limit is applied to the result.
    return static_cast<int32_t>((static_cast<uint32_t>(rating) * percent + kPercent / 2) / kPercent);
}

}  // namespace

int32_t YearsFitScale(int32_t yearsAhead, Position position, int32_t rating, int32_t yearsPro)
{
    return Scaled(yearsAhead, position, rating, yearsPro);
}

// Measures the distance from yearsPro to the end of the phase. With 4 improving years and 1 year
// played, the rating is scaled 3 years ahead. If the end is reached or past, or more than 7 years
// away, Scaled hands the rating back unchanged. The years are taken as given, without the
// adjustment of CareerYearsEffective.
int32_t YearsFitScaleToStage(CareerStage stage, Position position, int32_t rating, int32_t yearsPro)
{
    const CareerSpan& span = SpanOf(RosterPositionOf(position));
    int32_t level = 0;
    switch (stage) {
    case CareerStage::Improving:
        level = span.improving;
        break;
    case CareerStage::Peak:
        level = span.improving + span.peak;
        break;
    case CareerStage::Declining:
        level = kCareerYearsSpan - (span.improving + span.peak);
        break;
    default:
        return rating;
    }
    return Scaled(level - yearsPro, position, rating, yearsPro);
}

}  // namespace franchise
