/*
 * Holds two separate caches in one file-wide object, with no locking of its own. Table
 * descriptions fill themselves on first request and last until they are forgotten or described
 * again. Milestone marks have to be loaded explicitly, and until then lookups come back empty. The
 * marks sit in one sorted vector, with index tables giving the start and end of each run, so a
 * lookup is a subscript and not a search. Spans handed out point into that vector and must not be
 * kept across a load or a free.
 */
#include "franchise/records/stats/stat_tables.h"

#include "franchise/data/on_demand.h"

#include <algorithm>
#include <unordered_map>

namespace franchise {

namespace {

// Type 7 is still an indexable type, but statistic 63 lies beyond 0..32, so the closing entry
// can't equal a pair that gets indexed.
constexpr int32_t kMilestoneEndType = 7;
constexpr int32_t kMilestoneEndStatistic = 63;
constexpr size_t kMaxDescribedFields = 254;

struct StatTablesState {
    bool described = false;
    DbResult describeResult = DbResult::Ok;  ///< how the last description went
    std::array<std::array<StatTableDesc, kStatGroupCount>, 3> players;
    std::array<StatTableDesc, 2> teams;
    std::vector<StatMilestone> milestones;
    std::vector<int32_t> firstMilestone;  ///< by type x 33 + statistic; -1 for none
    std::vector<int32_t> endMilestone;    ///< past the last of each run that firstMilestone starts
    /// The first statistic of each type whose marks carry a code, by type x 2^32 + code: a game's roll-up asks for
    /// every field of every player.
    std::unordered_map<uint64_t, int32_t> statisticOfCode;
};
StatTablesState tables;

constexpr uint32_t kCodeBits = 32;

// The type goes through uint32_t first so that a negative one isn't sign-extended. Type 1 with
// code 5 gives 2^32 + 5 = 4294967301.
uint64_t CodeKey(int32_t type, uint32_t code)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(type)) << kCodeBits | code;
}

[[nodiscard]] bool IsKey(FourCc field)
{
    return field == "PGID"_cc || field == "TGID"_cc;
}

void EnsureDescribed()
{
    // The roll-ups ask StatTablesReady first and report a failure; a reader that gets here with a table that can't be
    // read finds it without fields, and so reads nothing from it.
    if (!tables.described)
        (void)StatTablesDescribe();
}

}  // namespace

DbResult StatTableDescribe(FourCc table, StatTableDesc& desc)
{
    // Clearing first means that a failed read leaves the table code with no fields, not those of
    // an earlier description.
    desc = StatTableDesc{.table = table};
    std::vector<DbFieldDesc> fields;
    DB_TRY(DbGetFieldList(table, fields));
    // A stable partition moves the key to the front and leaves the other fields in table order.
    std::ranges::stable_partition(fields, [](const DbFieldDesc& f) { return IsKey(f.code); });
    for (const DbFieldDesc& field : fields) {
        // The limit counts fields kept, the key included; those skipped for their type don't use
        // it up.
        if (desc.fields.size() >= kMaxDescribedFields)
            break;
        // Bounds are worked out in 64 bits, so a shift by 32 is well defined. A signed field of 8
        // bits gets -128..127 and an unsigned one of 7 bits 0..127. An unsigned one of 32 bits is
        // cut from 4294967295 to 2147483647, so that its highest value still fits an int32_t.
        const uint32_t bits = std::min<uint32_t>(field.bits, 32);
        int64_t lowest = 0;
        int64_t highest = 0;
        if (field.type == DbValueType::Signed) {
            lowest = -(int64_t{1} << (bits - 1));
            highest = (int64_t{1} << (bits - 1)) - 1;
        } else if (field.type == DbValueType::Unsigned) {
            highest = std::min<int64_t>((int64_t{1} << bits) - 1, INT32_MAX);
        } else {
            // Fields of other types are left out of all three vectors together, which keeps one
            // index valid for code, lowest and highest.
            continue;
        }
        desc.fields.push_back(field.code);
        desc.lowest.push_back(lowest);
        desc.highest.push_back(highest);
    }
    return DbResult::Ok;
}

DbResult StatTablesDescribe()
{
    DbResult result = DbResult::Ok;
    for (size_t scope = 0; scope < tables.players.size(); ++scope) {
        for (size_t group = 0; group < kStatGroupCount; ++group) {
            const FourCc table = StatGroupTable(static_cast<StatScope>(scope), static_cast<StatGroup>(group));
            const DbResult described = StatTableDescribe(table, tables.players[scope][group]);
            // The first failure is the one reported, yet the loop goes on, so tables that can be
            // read are still described.
            result = result == DbResult::Ok ? described : result;
        }
    }
    for (size_t scope = 0; scope < tables.teams.size(); ++scope) {
        const DbResult described = StatTableDescribe(StatTeamTable(static_cast<StatScope>(scope)), tables.teams[scope]);
        result = result == DbResult::Ok ? described : result;
    }
    // Set even after a failure: later readers then don't repeat the whole pass, and
    // StatTablesReady keeps returning the stored result.
    tables.described = true;
    tables.describeResult = result;
    return result;
}

DbResult StatTablesReady()
{
    if (!tables.described)
        tables.describeResult = StatTablesDescribe();
    return tables.describeResult;
}

// Leaves the milestones alone. References from StatDescription still point at live objects
// afterwards, but these are empty until the next description.
void StatTablesForget()
{
    tables.players = {};
    tables.teams = {};
    tables.described = false;
    tables.describeResult = DbResult::Ok;
}

// Neither argument is range-checked: the scope must be below 3 and the group below
// kStatGroupCount.
const StatTableDesc& StatDescription(StatScope scope, StatGroup group)
{
    EnsureDescribed();
    return tables.players[static_cast<size_t>(scope)][static_cast<size_t>(group)];
}

const StatTableDesc& StatTeamDescription(StatScope scope)
{
    EnsureDescribed();
    return tables.teams[scope == StatScope::Game ? 0 : 1];
}

DbResult StatMilestonesLoad()
{
    StatMilestonesFree();
    // The marks are reference data, read and then dropped again.
    const OnDemandTable marks("PLML"_cc);
    DB_TRY(marks.Result());
    StatMilestone entry{};
    DbScan rows("select MLTY into ?, PLML into ?, STVL into ?, CLRF into ? from PLML order by MLTY, PLML, STVL"_q,
                &entry.type, &entry.statistic, &entry.threshold, &entry.code);
    while (rows.Next())
        tables.milestones.push_back(entry);
    // If the scan fails here, rows may already be in the vector, but firstMilestone is still empty
    // and StatMilestones therefore returns nothing.
    DB_TRY(rows.Result());
    tables.milestones.push_back({kMilestoneEndType, kMilestoneEndStatistic, 0, 0});
    // 8 types x 33 statistics make 264 entries; type 2 with statistic 5 has key 2 x 33 + 5 = 71.
    tables.firstMilestone.assign(static_cast<size_t>((kMilestoneEndType + 1) * kMilestoneStatistics), -1);
    tables.endMilestone.assign(tables.firstMilestone.size(), -1);
    // Stops short of the closing entry, which only serves to end a run.
    for (size_t i = 0; i + 1 < tables.milestones.size(); ++i) {
        const StatMilestone& m = tables.milestones[i];
        if (m.type < 0 || m.type > kMilestoneEndType || m.statistic < 0 || m.statistic >= kMilestoneStatistics)
            continue;
        const auto key = static_cast<size_t>(m.type * kMilestoneStatistics + m.statistic);
        // Later rows of a run already indexed are passed over, so the start stays at the lowest
        // mark.
        if (tables.firstMilestone[key] >= 0)
            continue;
        // The run of this pair: the rows are in type and statistic order, so it ends at the first other pair.
        size_t end = i;
        while (end < tables.milestones.size() && tables.milestones[end].type == m.type &&
               tables.milestones[end].statistic == m.statistic)
            ++end;
        // With rows 0 to 2 sharing a pair and row 3 another, first is 0 and end is 3, a span of
        // three marks.
        tables.firstMilestone[key] = static_cast<int32_t>(i);
        tables.endMilestone[key] = static_cast<int32_t>(end);
    }
    // Statistics are visited in rising order and try_emplace keeps an existing entry, so when two
    // statistics of a type share a code the lower one wins. Only the code of a run's first mark is
    // looked at.
    for (int32_t type = 0; type <= kMilestoneEndType; ++type) {
        for (int32_t statistic = 0; statistic < kMilestoneStatistics; ++statistic) {
            const std::span<const StatMilestone> marks = StatMilestones(type, statistic);
            if (!marks.empty())
                tables.statisticOfCode.try_emplace(CodeKey(type, marks.front().code), statistic);
        }
    }
    return DbResult::Ok;
}

void StatMilestonesFree()
{
    tables.milestones.clear();
    tables.firstMilestone.clear();
    tables.endMilestone.clear();
    tables.statisticOfCode.clear();
}

std::span<const StatMilestone> StatMilestones(int32_t type, int32_t statistic)
{
    if (type < 0 || type > kMilestoneEndType || statistic < 0 || statistic >= kMilestoneStatistics ||
        tables.firstMilestone.empty())
        return {};
    const auto key = static_cast<size_t>(type * kMilestoneStatistics + statistic);
    const int32_t first = tables.firstMilestone[key];
    if (first < 0)
        return {};
    return std::span(tables.milestones)
        .subspan(static_cast<size_t>(first), static_cast<size_t>(tables.endMilestone[key] - first));
}

// On a miss, statistic becomes 33, one past the last valid value, which StatMilestones would also
// answer with an empty span.
std::span<const StatMilestone> StatMilestonesOfCode(int32_t type, uint32_t code, int32_t& statistic)
{
    const auto found = tables.statisticOfCode.find(CodeKey(type, code));
    if (type < 0 || found == tables.statisticOfCode.end()) {
        statistic = kMilestoneStatistics;
        return {};
    }
    statistic = found->second;
    return StatMilestones(type, statistic);
}

}  // namespace franchise
