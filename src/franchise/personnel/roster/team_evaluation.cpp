#include "franchise/personnel/roster/team_evaluation.h"

#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/group_ranks.h"
#include "franchise/records/roster/slot_rating.h"
#include "franchise/records/roster/valued_overall.h"
#include "tdb/tables.h"

namespace franchise {
namespace {

/// No slot has more than three starters, so deeper rows are never read.
constexpr int32_t kDeepestStarterDepth = 3;

struct TmevModule {
    bool triggerBound = false;
    bool built = false;
    TmevBasis basis = TmevBasis::Overall;
    /// What the depth-chart trigger could not write; it has no caller to return it to, so the next build reports it.
    DbResult triggerFailure = DbResult::Ok;
    /// The fields of a starter's row, read for every starter of every team: one list serves them all.
    tdb::DbValueList starterFields;
};

TmevModule& State()
{
    static TmevModule state;
    return state;
}

/// What a starter adds to his roster position: his overall, or his rating at the slot when he is listed away from
/// his own position, and as the team sees him when the table is built that way.
DbResult StarterValue(PlayerId player, Position slot, TeamId team, int32_t& value)
{
    DbValueList& fields = State().starterFields;
    if (fields.empty()) {
        fields = RatedPlayerFields();
        fields.Add("PAGE"_cc);
        fields.Add("PYRP"_cc);
    }
    DB_TRY(DbSelectFirst("PLAY"_cc, DbCol("PGID"_cc) == player, fields));
    const RatedPlayer rated = RatedPlayerOf(fields);
    value = rated.At(slot);
    if (State().basis == TmevBasis::TeamView)
        DB_TRY(TeamValuedOverallFor(team, TeamOutlook::OwnStrength, rated.position, fields.Int("PYRP"_cc), value));
    return DbResult::Ok;
}

[[nodiscard]] bool CountsAsStarter(TeamId team, Position slot, int32_t depth)
{
    return team >= 0 && team <= kLastLeagueTeam && IsPlayerPosition(slot) && depth < DepthSlotStarters(slot);
}

void OnDepthChanged(const DbRowChange& change)
{
    if (change.table != "DCHT"_cc)
        return;
    const auto adjust = [](const DbRowView& row, StarterChange kind) {
        const auto slot = row.Get<Position>("PPOS"_cc);
        const TeamId team = row.Int("TGID"_cc);
        if (!CountsAsStarter(team, slot, row.Int("ddep"_cc)))
            return DbResult::Ok;
        return TmevAdjust(row.Int("PGID"_cc), slot, team, kind);
    };
    DbResult result = DbResult::Ok;
    if (change.event == DbRowEvent::Inserted) {
        result = adjust(change.after, StarterChange::Added);
    } else if (change.event == DbRowEvent::Deleted) {
        result = adjust(change.before, StarterChange::Removed);
    } else {
        const auto slot = change.after.Get<Position>("PPOS"_cc);
        const TeamId team = change.after.Int("TGID"_cc);
        const bool wasStarter = CountsAsStarter(team, slot, change.before.Int("ddep"_cc));
        const bool isStarter = CountsAsStarter(team, slot, change.after.Int("ddep"_cc));
        if (wasStarter && !isStarter)
            result = adjust(change.before, StarterChange::Removed);
        else if (!wasStarter && isStarter)
            result = adjust(change.after, StarterChange::Added);
    }
    State().triggerFailure = FirstFailure(State().triggerFailure, result);
}

}  // namespace

DbResult TmevTriggerBind()
{
    if (State().triggerBound)
        return DbResult::Ok;
    DB_TRY(DbTableBindCallback("DCHT"_cc, OnDepthChanged));
    State().triggerBound = true;
    return DbResult::Ok;
}

DbResult TmevTriggerUnbind()
{
    if (!State().triggerBound)
        return DbResult::Ok;
    State().triggerBound = false;
    return DbTableUnbindCallback("DCHT"_cc, OnDepthChanged);
}

void TeamEvalTrackingClose()
{
    // At close the tables go away with the franchise, so a failed unbind leaves nothing to mend.
    static_cast<void>(TmevTriggerUnbind());
    State() = {};
}

DbResult TmevTeamBuild(TeamId team)
{
    struct Row {
        PlayerId player;
        Position slot;
        int32_t depth;
    };
    std::vector<Row> rows;
    {
        PlayerId player = kNoPlayer;
        int32_t slot = 0;
        int32_t depth = 0;
        DbScan scan("select PGID into ?, PPOS into ?, ddep into ? from DCHT where TGID = ? and PPOS <= ? and "
                    "ddep < ? order by ddep"_q,
                    &player, &slot, &depth, team, static_cast<int32_t>(Position::P), kDeepestStarterDepth);
        while (scan.Next())
            rows.push_back({player, static_cast<Position>(slot), depth});
        DB_TRY(scan.Result());
    }
    PerRosterPosition<int32_t> sums{};
    PerRosterPosition<int32_t> counts{};
    for (const Row& row : rows) {
        if (row.depth >= DepthSlotStarters(row.slot))
            continue;
        const RosterPosition rosterPosition = RosterPositionOf(row.slot);
        if (rosterPosition == RosterPosition::None)
            return DbResult::BadArgument;
        int32_t value = 0;
        DB_TRY(StarterValue(row.player, row.slot, team, value));
        const auto position = static_cast<size_t>(rosterPosition);
        sums[position] += value;
        ++counts[position];
    }
    DbValueList fields;
    fields.Add("TGID"_cc, team);
    for (const RosterPosition position : kRosterPositions) {
        const size_t i = static_cast<size_t>(position);
        const GroupStrengthFields& names = GroupFieldsOf(position);
        fields.Add(names.sum, sums[i]);
        fields.Add(names.count, counts[i]);
        fields.Add(names.average, counts[i] > 0 ? sums[i] / counts[i] : 0);
    }
    return DbInsertRow("TMEV"_cc, fields);
}

DbResult TmevBuildAll(TmevBasis basis)
{
    TmevModule& state = State();
    state.basis = basis;
    // A rebuild mends whatever the trigger missed, but what it failed to write is still reported first.
    const DbResult missed = std::exchange(state.triggerFailure, DbResult::Ok);
    std::vector<TeamId> teams;
    {
        TeamId team = kNoTeam;
        DbScan scan("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &team, kLastLeagueTeam);
        while (scan.Next())
            teams.push_back(team);
        DB_TRY(scan.Result());
    }
    // A second build replaces the rows of the first rather than adding a second row for each team.
    DB_TRY(AllowNoRow(DbExec("delete from TMEV"_q)));
    for (const TeamId team : teams)
        DB_TRY(TmevTeamBuild(team));
    DB_TRY(GroupRankAll());
    DB_TRY(TmevTriggerBind());
    state.built = true;
    return missed;
}

DbResult TmevClear()
{
    TmevModule& state = State();
    DbResult result = TmevTriggerUnbind();
    result = FirstFailure(result, AllowNoRow(DbExec("delete from TMEV"_q)));
    state.built = false;
    state.basis = TmevBasis::Overall;
    state.triggerFailure = DbResult::Ok;
    return result;
}

bool TmevBuilt()
{
    return State().built;
}

DbResult TmevAdjust(PlayerId player, Position slot, TeamId team, StarterChange change)
{
    const RosterPosition position = RosterPositionOf(slot);
    if (position == RosterPosition::None)
        return DbResult::BadArgument;
    int32_t value = 0;
    DB_TRY(StarterValue(player, slot, team, value));
    const GroupStrengthFields& names = GroupFieldsOf(position);
    DbValueList fields{names.sum, names.count};
    DB_TRY(DbSelectFirst("TMEV"_cc, DbCol("TGID"_cc) == team, fields));
    const int32_t sign = change == StarterChange::Added ? 1 : -1;
    const int32_t count = fields.Int(names.count) + sign;
    int32_t sum = 0;
    int32_t average = 0;
    if (count > 0) {
        sum = fields.Int(names.sum) + sign * value;
        average = sum / count;
    }
    DbValueList written;
    written.Add(names.sum, sum);
    written.Add(names.count, std::max(count, 0));
    written.Add(names.average, average);
    DB_TRY(DbUpdate("TMEV"_cc, DbCol("TGID"_cc) == team, written));
    return GroupRank(position);
}

}  // namespace franchise
