/*
 * Copies the contract ranges of COPO and COCO into two fixed arrays, so that the lookups read
 * memory and not the database. RangeTablesInit loads players first and staff second, and a failure
 * with the players leaves the staff ranges unread. Until a load succeeds, a lookup answers 0 to 0,
 * the same as for a position without a row.
 */
#include "franchise/season/range_tables.h"

#include "franchise/data/on_demand.h"

#include <array>

namespace franchise {
namespace {

constexpr size_t kPlayerPositions = 21;
constexpr size_t kRangeKinds = 3;
constexpr size_t kStaffPositions = 16;

struct RangeState {
    std::array<std::array<YearRange, kRangeKinds>, kPlayerPositions> positions{};
    std::array<YearRange, kStaffPositions> staff{};
};

RangeState state;

DbResult PositionRangesLoad()
{
    const OnDemandTable table("COPO"_cc);
    DB_TRY(table.Result());
    state.positions = {};
    uint32_t position = 0;
    std::array<YearRange, kRangeKinds> ranges{};
    DbScan rows("select PPOS into ?, CPII into ?, CPIA into ?, CPPI into ?, CPPA into ?, CPDI into ?, CPDA into ? "
                "from COPO"_q,
                &position, &ranges[0].low, &ranges[0].high, &ranges[1].low, &ranges[1].high, &ranges[2].low,
                &ranges[2].high);
    while (rows.Next()) {
        // The scan fills the same locals on each row, so they are copied out here. A PPOS of 21 or
        // more is skipped, since it would write past the array.
        if (position < kPlayerPositions)
            state.positions[position] = ranges;
    }
    return rows.Result();
}

DbResult StaffRangesLoad()
{
    const OnDemandTable table("COCO"_cc);
    DB_TRY(table.Result());
    state.staff = {};
    uint32_t post = 0;
    YearRange range;
    DbScan rows("select COMI into ?, COMA into ?, COPS into ? from COCO order by COPS"_q, &range.low, &range.high,
                &post);
    while (rows.Next()) {
        if (post < kStaffPositions)
            state.staff[post] = range;
    }
    return rows.Result();
}

}  // namespace

DbResult RangeTablesInit()
{
    DB_TRY(PositionRangesLoad());
    return StaffRangesLoad();
}

void RangeTablesShutdown()
{
    state.positions = {};
}

YearRange PositionRange(int32_t position, RangeKind kind)
{
    const auto index = static_cast<size_t>(kind);
    // A negative kind becomes a huge index in the cast, so the one comparison refuses it too.
    if (position < 0 || static_cast<size_t>(position) >= kPlayerPositions || index >= kRangeKinds)
        return {};
    return state.positions[static_cast<size_t>(position)][index];
}

YearRange StaffRange(int32_t staffPosition)
{
    if (staffPosition < 0 || static_cast<size_t>(staffPosition) >= kStaffPositions)
        return {};
    return state.staff[static_cast<size_t>(staffPosition)];
}

}  // namespace franchise
