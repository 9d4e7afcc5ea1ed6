/*
 * Answers how deep each depth-chart slot goes, how many start in it and which positions may fill
 * it. The limits are constants, while the rows of DCSB and DPOS are held in one shared static
 * state that the lookups scan without going to the database. A lookup made before its table is
 * loaded reports no error and finds nothing, so loading has to come first. Opening loads only the
 * DCSB rows; the slot lists have a load of their own, and closing frees both. The average and the
 * all-star deletions at the end work on the database directly and use none of this state.
 */
#include "franchise/personnel/roster/depth_tables.h"

#include "franchise/personnel/roster/team_ratings.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/market/signing_sweeps.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

struct SlotLimits {
    int32_t kept;
    int32_t starters;
};

/// By slot: the entries that a slot keeps, and how many of the first of them start.
constexpr std::array<SlotLimits, kDepthSlotCount> kSlotLimits{{
    {3, 1}, {4, 1}, {3, 1}, {6, 3}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {5, 1},
    {3, 1}, {4, 1}, {3, 1}, {5, 2}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {5, 1}, {5, 1}, {3, 1}, {3, 1}, {3, 1},
}};

// Repeats each slot once for every starter, so that a starting place turns into its slot by index.
// Slots 0 to 2 start one player each and take spots 0 to 2, slot 3 starts three and takes spots 3
// to 5, and slot 4 follows at spot 6.
constexpr auto kStarterSpots = [] {
    std::array<Position, kStarterSpotCount> spots{};
    size_t spot = 0;
    for (size_t slot = 0; slot < kSlotLimits.size(); ++slot)
        for (int32_t i = 0; i < kSlotLimits[slot].starters; ++i)
            spots[spot++] = static_cast<Position>(slot);
    return spots;
}();
// If the starter counts added up to fewer than 29, the last spots would keep the value zero and
// the test of spot 28 would stop the build.
static_assert(kStarterSpots[5] == Position::WR && kStarterSpots[6] == Position::TE &&
              kStarterSpots[19] == Position::CB && kStarterSpots[28] == Position::ThirdDownBack);

constexpr int32_t kNoAdjustment = 44;
constexpr int32_t kUnscaled = 100;
// Each pair names the attribute column first and the percentage column second; DepthSlotBasisLoad
// reads them by that order.
constexpr std::array<std::array<FourCc, 2>, 3> kAdjustmentFields{
    {{"PLA1"_cc, "PLP1"_cc}, {"PLA2"_cc, "PLP2"_cc}, {"PLA3"_cc, "PLP3"_cc}}};

struct DepthState {
    std::vector<SlotBasis> basis;
    bool basisLoaded = false;
    /// By position, the slots of its DPOS rows in slot order.
    std::array<std::vector<Position>, kDepthSlotCount> lists;
};

DepthState& State()
{
    static DepthState state;
    return state;
}

// The unsigned cast turns a negative value into a huge one, so a single comparison rejects
// everything outside 0 to 25.
std::optional<size_t> SlotIndex(Position slot)
{
    const auto index = static_cast<size_t>(slot);
    return index < kDepthSlotCount ? std::optional(index) : std::nullopt;
}

SlotAdjustment AdjustmentOf(int32_t attribute, int32_t percent)
{
    return {static_cast<Attribute>(attribute), percent};
}

// Returns the first match in table order, so a second row for the same pair has no effect on the
// lookups that go through here. The pointer leads into the shared vector and holds only until the
// basis is loaded again or freed.
const SlotBasis* BasisOf(Position slot, Position position)
{
    for (const SlotBasis& basis : State().basis)
        if (basis.slot == slot && basis.position == position)
            return &basis;
    return nullptr;
}

}  // namespace

int32_t DepthMaxPerSlot(Position slot)
{
    const auto index = SlotIndex(slot);
    return index ? kSlotLimits[*index].kept : 0;
}

int32_t DepthSlotStarters(Position slot)
{
    const auto index = SlotIndex(slot);
    return index ? kSlotLimits[*index].starters : 0;
}

Position DepthStarterSpotSlot(size_t spot)
{
    return spot < kStarterSpots.size() ? kStarterSpots[spot] : Position::None;
}

DbResult DepthTablesOpen()
{
    return DepthSlotBasisLoad();
}

void DepthTablesClose()
{
    // A hook of the closed franchise's screens has nothing to tell once it is gone.
    CpuRosterHookSet({});
    DepthSlotBasisFree();
    DepthSlotListFree();
}

// The old rows are freed first and the new ones are gathered locally, so a failed reload leaves an
// empty basis and not a stale one.
DbResult DepthSlotBasisLoad()
{
    DepthSlotBasisFree();
    std::vector<SlotBasis> records;
    {
        const OnDemandTable table("DCSB"_cc);
        DB_TRY(table.Result());
        DbScan rows("select * from DCSB"_q);
        while (rows.Next()) {
            SlotBasis basis;
            // In DCSB the column PPOS holds the slot and PLSB the player's position, whereas in a
            // player table PPOS is the player's own position.
            basis.slot = static_cast<Position>(rows.Int("PPOS"_cc));
            basis.position = static_cast<Position>(rows.Int("PLSB"_cc));
            basis.preference = rows.Int("DPTG"_cc);
            for (size_t i = 0; i < kAdjustmentFields.size(); ++i)
                basis.adjustments[i] =
                    AdjustmentOf(rows.Int(kAdjustmentFields[i][0]), rows.Int(kAdjustmentFields[i][1]));
            records.push_back(basis);
        }
        // A read that fails part way is reported, and leaves no half table behind.
        DB_TRY(rows.Result());
    }
    State().basis = std::move(records);
    State().basisLoaded = true;
    return DbResult::Ok;
}

void DepthSlotBasisFree()
{
    State().basis.clear();
    State().basisLoaded = false;
}

std::span<const SlotBasis> DepthSlotBasis()
{
    return State().basis;
}

bool DepthSlotAccepts(Position slot, Position position)
{
    return BasisOf(slot, position) != nullptr;
}

SlotAdjustments DepthSlotAdjustments(Position slot, Position position)
{
    if (const SlotBasis* basis = BasisOf(slot, position))
        return basis->adjustments;
    // A pair without a row gets three neutral entries at 100 percent, so callers need no special
    // case for it.
    const SlotAdjustment none = AdjustmentOf(kNoAdjustment, kUnscaled);
    return {none, none, none};
}

int32_t DepthSlotPositionCount(Position slot)
{
    return static_cast<int32_t>(
        std::ranges::count_if(State().basis, [slot](const SlotBasis& basis) { return basis.slot == slot; }));
}

// Joins one test per accepted position with "or": a slot with two rows gives "PPOS is the first or
// PPOS is the second". The optional tells the first test, which has nothing to be joined to, from
// the later ones.
DbCond DepthSlotPositionCondition(Position slot, FourCc table)
{
    std::optional<DbCond> chain;
    for (const SlotBasis& basis : State().basis) {
        if (basis.slot != slot)
            continue;
        DbCond test = DbCol(table, "PPOS"_cc) == static_cast<int32_t>(basis.position);
        chain = chain ? DbCond(*chain || test) : test;
    }
    // A slot that no position may fill matches nothing.
    return chain ? *chain : DbCond(DbCol(table, "PPOS"_cc) == static_cast<int32_t>(Position::None));
}

DbResult DepthSlotListLoad()
{
    DepthSlotListFree();
    std::array<std::vector<Position>, kDepthSlotCount> lists;
    uint32_t position = 0;
    uint32_t slot = 0;
    const OnDemandTable table("DPOS"_cc);
    DB_TRY(table.Result());
    // The ordering by PPOS within a position is what makes each list run in slot order, and
    // DepthSlotListIndex returns places in that order.
    DbScan rows("select PLSB into ?, PPOS into ? from DPOS order by PLSB, PPOS"_q, &position, &slot);
    while (rows.Next()) {
        // The position is used as an array index, so rows outside the 26 lists are skipped; being
        // unsigned, it needs no lower bound.
        if (position < kDepthSlotCount)
            lists[position].push_back(static_cast<Position>(slot));
    }
    DB_TRY(rows.Result());
    State().lists = std::move(lists);
    return DbResult::Ok;
}

void DepthSlotListFree()
{
    for (std::vector<Position>& list : State().lists)
        list.clear();
}

// The span views the stored list, so it must not be kept across a load or a free.
std::span<const Position> DepthSlotList(Position position)
{
    const auto index = SlotIndex(position);
    return index ? std::span<const Position>(State().lists[*index]) : std::span<const Position>{};
}

bool DepthSlotListHas(Position position, Position slot)
{
    return std::ranges::find(DepthSlotList(position), slot) != DepthSlotList(position).end();
}

// A slot that is missing from the list gives no value, which keeps it apart from 0, the place of
// the first entry.
std::optional<int32_t> DepthSlotListIndex(Position position, Position slot)
{
    if (position == Position::None)
        return 0;
    const std::span<const Position> list = DepthSlotList(position);
    const auto found = std::ranges::find(list, slot);
    if (found == list.end())
        return std::nullopt;
    return static_cast<int32_t>(found - list.begin());
}

int32_t DepthSlotListCount(Position position)
{
    return static_cast<int32_t>(DepthSlotList(position).size());
}

// Averages over all the players found, not over the positions' own averages, and drops the
// fraction: overalls of 80, 81 and -1 give 161 / 2 = 80. A position passed twice is counted twice.
// If a read fails, the average stays 0.
DbResult TeamAverageOverallAt(TeamId team, FourCc table, std::span<const Position> positions, int32_t& average)
{
    average = 0;
    int64_t sum = 0;
    int32_t count = 0;
    for (const Position position : positions) {
        int32_t overall = 0;
        DbScan rows("select POVR into ? from ? where PPOS = ? and TGID = ?"_q, &overall, table, position, team);
        while (rows.Next()) {
            // An overall of -1 marks an unrated player, who must count in neither the sum nor the
            // divisor.
            if (overall == -1)
                continue;
            sum += overall;
            ++count;
        }
        DB_TRY(rows.Result());
    }
    // Without a rated player there is no average, and it reads 0.
    average = count > 0 ? static_cast<int32_t>(sum / count) : 0;
    return DbResult::Ok;
}

DbResult AllStarSelectionsClear()
{
    return DbExec("delete from PPBS"_q);
}

DbResult AllStarTeamsClear()
{
    // The copies are told from the real players by their team alone, so the originals under their
    // own teams stay.
    DB_TRY(DbExec("delete from PLAY where TGID = ? or TGID = ?"_q, kFirstAllStarTeam, kSecondAllStarTeam));
    return DbExec("delete from DCHT where TGID = ? or TGID = ?"_q, kFirstAllStarTeam, kSecondAllStarTeam);
}

DbResult AllStarDataClear()
{
    DB_TRY(AllStarTeamsClear());
    return DbExec("delete from POBA"_q);
}

}  // namespace franchise
