/*
 * Turns the mean ratings in TMEV into ranks and answers questions about them. The ranking
 * functions all end in RankPositions, which reads the averages and stores the ranks; the mask
 * functions end in TeamGroupMask, which reads the stored ranks as they are. A change of the
 * averages therefore shows in the masks only after a new ranking.
 */
#include "franchise/records/roster/group_ranks.h"

#include "franchise/personnel/players/positions.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <map>

namespace franchise {
namespace {

constexpr PerRosterPosition<GroupStrengthFields> kGroupFields{{
    {"EQBA"_cc, "EQBC"_cc, "EQBV"_cc, "EQBR"_cc},
    {"EHBA"_cc, "EHBC"_cc, "EHBV"_cc, "EHBR"_cc},
    {"EFBA"_cc, "EFBC"_cc, "EFBV"_cc, "EFBR"_cc},
    {"EWRA"_cc, "EWRC"_cc, "EWRV"_cc, "EWRR"_cc},
    {"ETEA"_cc, "ETEC"_cc, "ETEV"_cc, "ETER"_cc},
    {"ETAA"_cc, "ETAC"_cc, "ETAV"_cc, "ETAR"_cc},
    {"EGAA"_cc, "EGAC"_cc, "EGAV"_cc, "EGAR"_cc},
    {"ECEA"_cc, "ECEC"_cc, "ECEV"_cc, "ECER"_cc},
    {"EDEA"_cc, "EDEC"_cc, "EDEV"_cc, "EDER"_cc},
    {"EDTA"_cc, "EDTC"_cc, "EDTV"_cc, "EDTR"_cc},
    {"EOBA"_cc, "EOBC"_cc, "EOBV"_cc, "EOBR"_cc},
    {"EMBA"_cc, "EMBC"_cc, "EMBV"_cc, "EMBR"_cc},
    {"ECBA"_cc, "ECBC"_cc, "ECBV"_cc, "ECBR"_cc},
    {"EFSA"_cc, "EFSC"_cc, "EFSV"_cc, "EFSR"_cc},
    {"ESSA"_cc, "ESSC"_cc, "ESSV"_cc, "ESSR"_cc},
    {"EKIA"_cc, "EKIC"_cc, "EKIV"_cc, "EKIR"_cc},
    {"EPUA"_cc, "EPUC"_cc, "EPUV"_cc, "EPUR"_cc},
}};

/// Nothing is written unless all the positions could be ranked.
DbResult RankPositions(std::span<const GroupStrengthFields> positions)
{
    // Gathers the ranks in memory, one list for each team in the order of `positions`, so a scan
    // that fails returns before the first write.
    std::map<TeamId, DbValueList> ranks;
    for (const GroupStrengthFields& fields : positions) {
        TeamId team{};
        int32_t average = 0;
        DbScan teams("select TGID into ?, ? into ? from TMEV order by ? desc"_q, &team, fields.average, &average,
                     fields.average);
        int32_t rank = 0;
        for (std::optional<int32_t> previous; teams.Next(); previous = average) {
            // Teams with an equal average keep the rank of the first of them, and the next lower
            // average takes its own row number: 90, 90, 85 gives 0, 0, 2.
            if (average != previous)
                rank = teams.RowNumber();
            ranks[team].Add(fields.rank, rank);
        }
        DB_TRY(teams.Result());
    }
    // Every row of the table was ranked: one pass writes each team's ranks into its rows.
    DbValueList fields{"TGID"_cc};
    for (const GroupStrengthFields& each : positions)
        fields.Add(each.rank);
    const auto write = [&](DbValueList& row) {
        const auto found = ranks.find(row.Int("TGID"_cc));
        if (found == ranks.end())
            return false;
        for (const auto& [field, value] : found->second)
            row.Set(field.code, value);
        return true;
    };
    return AllowNoRow(DbUpdateByCallback("TMEV"_cc, {}, fields, write));
}

}  // namespace

const GroupStrengthFields& GroupFieldsOf(RosterPosition position)
{
    return kGroupFields.at(IndexOf(position));
}

DbResult GroupRankAll()
{
    return RankPositions(kGroupFields);
}

DbResult GroupRank(RosterPosition position)
{
    return RankPositions({&GroupFieldsOf(position), 1});
}

DbResult GroupValueAtRank(RosterPosition position, int32_t place, int32_t& value)
{
    // The caller gets 0 when there is no such place. A failure of the scan itself is reported in
    // preference to PastLastRow.
    value = 0;
    const GroupStrengthFields& fields = GroupFieldsOf(position);
    DbScan teams("select ? into ? from TMEV order by ? asc"_q, fields.average, &value, fields.rank);
    return teams.Fetch(place) ? DbResult::Ok : FirstFailure(teams.Result(), DbResult::PastLastRow);
}

DbResult TeamGroupMask(TeamId team, int32_t rank, GroupStanding standing, RosterPositionMask excluded,
                       RosterPositionMask& mask)
{
    // Only the existence of the row counts, so nothing is read into a variable. This and the next
    // query run before `mask` is touched, which leaves it unchanged on failure.
    DB_TRY(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, nullptr, team, StaffPost::Head));
    DbValueList ranks;
    for (const GroupStrengthFields& fields : kGroupFields)
        ranks.Add(fields.rank);
    DB_TRY(DbSelectFirst("TMEV"_cc, DbCol("TGID"_cc) == team, ranks));

    // The ranks were requested in the order of kGroupFields, so index i is also the position's
    // bit. A position that ranks exactly at `rank` falls into neither standing: with 10, Better
    // takes 0 to 9 and Worse starts at 11.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = standing == GroupStanding::Better ? ranks[i].Int() < rank : ranks[i].Int() > rank;
    mask &= ~excluded;
    return DbResult::Ok;
}

DbResult TeamStrongGroups(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask)
{
    return TeamGroupMask(team, rank, GroupStanding::Better, excluded, mask);
}

DbResult TeamWeakGroups(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask)
{
    return TeamGroupMask(team, rank, GroupStanding::Worse, excluded, mask);
}

DbResult TeamWeakGroupsFromRank(TeamId team, int32_t rank, RosterPositionMask excluded, RosterPositionMask& mask)
{
    mask.reset();
    // One less makes the strict comparison include `rank` itself: for 20 it asks for ranks above
    // 19. Rank 0 returns the empty mask without any query, so the head skivor is not checked
    // there.
    return rank > 0 ? TeamWeakGroups(team, rank - 1, excluded, mask) : DbResult::Ok;
}

DbResult GroupStrengthClear()
{
    return DbExec("delete from TMEV"_q);
}

}  // namespace franchise
