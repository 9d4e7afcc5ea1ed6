#include "franchise/personnel/players/overall.h"

#include "franchise/data/on_demand.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace franchise {
namespace {

constexpr size_t kWeightPhilosophies = kPhilosophyCount;
/// 1/99, as the rating scale has always used it.
constexpr float kPerRatingStep = 0.01010101f;
constexpr float kRoundingHalf = 0.5f;

/// The table, range and state of rows that the last recompute over a whole table left behind. Every row that has not
/// changed since then holds the overall that a recompute would write, so only the rows that changed are worked.
struct WholeTablePass {
    FourCc table = FourCc::None;
    OverallRange range = OverallRange::Clamped;
    tdb::DbTableStamp stamp;
};

struct OverallState {
    std::array<std::array<OverallWeights, kDepthSlotCount>, kWeightPhilosophies> weights{};
    std::optional<WholeTablePass> lastPass;  ///< dropped whenever the weights change
};

OverallState& State()
{
    static OverallState state;
    return state;
}

const OverallWeights kNoWeights{};

/// The weighted sum of the ratings, each step rounded. Ratings and weights are small whole numbers, whose products
/// and partial sums single precision holds exactly: then no step rounds, and the sum of whole numbers is the answer.
core::Real24 WeightedRatings(const Ratings& ratings, const OverallWeights& record)
{
    constexpr int64_t kExact = int64_t{1} << 24;
    int64_t whole = 0;
    bool exact = true;
    for (size_t i = 0; i < kRatingAttributeCount && exact; ++i) {
        const int64_t product = int64_t{ratings[i]} * record.weights[i];
        whole += product;
        exact = std::abs(product) <= kExact && std::abs(whole) <= kExact;
    }
    if (exact)
        return core::Real24(whole);
    core::Real24 weighted = 0;
    for (size_t i = 0; i < kRatingAttributeCount; ++i)
        weighted += core::Real24(ratings[i]) * record.weights[i];
    return weighted;
}

}  // namespace

DbResult OverallWeightsLoad()
{
    State() = {};
    const OnDemandTable table("PECI"_cc);
    DB_TRY(table.Result());
    DbScan rows("select * from PECI"_q);
    while (rows.Next()) {
        const auto philosophy = rows.Get<uint32_t>("CHPH"_cc);
        const auto slot = rows.Get<uint32_t>("PPOS"_cc);
        if (philosophy >= kWeightPhilosophies || slot >= kDepthSlotCount)
            continue;
        OverallWeights& record = State().weights[philosophy][slot];
        record.top = rows.Value("PRDH"_cc).Float();
        record.bottom = rows.Value("PRDL"_cc).Float();
        record.sum = 0;
        for (size_t i = 0; i < kRatingAttributeCount; ++i) {
            record.weights[i] = rows.Get<uint32_t>(kAttributes[i].weight);
            record.sum += record.weights[i];
        }
    }
    return rows.Result();
}

void OverallWeightsClear()
{
    State() = {};
}

const OverallWeights& OverallWeightsOf(Position slot, Philosophy philosophy)
{
    if (philosophy == kDefaultPhilosophy)
        philosophy = PosDefaultPhilosophy(slot);
    const auto row = static_cast<size_t>(philosophy);
    const auto column = static_cast<size_t>(slot);
    if (row >= kWeightPhilosophies || column >= kDepthSlotCount)
        return kNoWeights;
    return State().weights[row][column];
}

int32_t PlayerOverall(Position slot, const Ratings& ratings, OverallRange range, Philosophy philosophy)
{
    using core::Real24;
    const OverallWeights& record = OverallWeightsOf(slot, philosophy);
    Real24 overall = 0;
    // A pair that the league's table lacks would divide by zero; it rates at the bottom of the scale.
    if (record.sum != 0 && record.top != record.bottom) {
        const Real24 weighted = WeightedRatings(ratings, record);
        const Real24 sum = Real24(record.sum);
        const Real24 spread = (Real24(record.top) - record.bottom) * sum * kPerRatingStep;
        overall = (weighted - sum * record.bottom) / spread + kRoundingHalf;
    }
    if (overall < 0)
        overall = 0;
    if (range == OverallRange::Clamped)
        overall = std::clamp(overall, Real24(kLowestOverall), Real24(kHighestRating));
    return overall.Truncate();
}

DbResult OverallRecompute(FourCc table, const DbCond& where, OverallRange range)
{
    // An overall is a function of its row and the weights alone, so the rows of a table unchanged since the last
    // whole pass over it would be rewritten with the values they hold.
    const bool wholeTable = where.IsEmpty();
    tdb::DbTableStamp stamp;
    std::optional<WholeTablePass>& lastPass = State().lastPass;
    const bool sincePass = wholeTable && lastPass && lastPass->table == table && lastPass->range == range;
    if (sincePass && tdb::DbTableStampOf(table, stamp) == DbResult::Ok && lastPass->stamp == stamp)
        return DbResult::Ok;
    DbValueList fields{std::span(kRatingFields)};
    fields.Add("PPOS"_cc);
    fields.Add("POVR"_cc);
    const auto recompute = [range](DbValueList& row) {
        const auto slot = static_cast<Position>(row.Int("PPOS"_cc));
        row.Set("POVR"_cc, PlayerOverall(slot, RatingsOf(row), range));
        return true;
    };
    const DbResult result =
        AllowNoRow(sincePass ? DbUpdateChangedByCallback(table, where, lastPass->stamp, fields, recompute)
                             : DbUpdateByCallback(table, where, fields, recompute));
    // A pass over part of the table leaves the rest as it was, and a failed one may have stopped part way.
    if (wholeTable && result == DbResult::Ok && tdb::DbTableStampOf(table, stamp) == DbResult::Ok)
        lastPass = WholeTablePass{table, range, stamp};
    else if (wholeTable || (lastPass && lastPass->table == table))
        lastPass.reset();
    return result;
}

}  // namespace franchise
