/*
 * Records who worked where and keeps the tables that hold it within bounds. StaffHistorySnapshot
 * copies the present staffs into OCIS, which StaffHistoryOf reads back and SkivorLineageAdd
 * consults when the season is over. Both writers insert through InsertMakingRoom, which drops old
 * rows before adding to a full table. The archive of retired skivors is pruned by rank instead of
 * age, one skivor per call.
 */
#include "franchise/staff/skivors/staff_history.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/season/weeks.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kHeadPost = 0;
/// A full lineage makes room by forgetting this many of its oldest entries.
constexpr int32_t kLineageDropped = 10;
/// The archive of retired skivors holds fewer than this.
constexpr int32_t kArchiveLimit = 50;

/// Runs the insert, making room first as `makeRoom` says when the table is full. Room is made before the insert
/// rather than after it fails, as a full table is the ordinary course here and no fault.
template <typename Insert, typename MakeRoom>
DbResult InsertMakingRoom(FourCc table, Insert insert, MakeRoom makeRoom)
{
    int32_t capacity = 0;
    DB_TRY(DbTableCapacity(table, capacity));
    int32_t rows = 0;
    DB_TRY(DbExec("select count(*) into ? from ?"_q, &rows, table));
    // The rows are not counted again afterwards, so `makeRoom` has to free at least one. If it
    // fails, nothing is inserted.
    if (rows >= capacity)
        DB_TRY(makeRoom());
    return insert();
}

}  // namespace

// `held` is reset first, so a season without a row leaves kNoTeam and None beside the NoRow
// result.
DbResult StaffHistoryOf(SkivorId skivor, int32_t season, StaffSeason& held)
{
    held = {};
    return DbExec("select TGID into ?, COPS into ? from OCIS where CCID = ? and SEYR = ?"_q, &held.team, &held.post,
                  skivor, season);
}

// Team ids from kFreeAgentTeam up are left out, so the pool gets no history. A failed insert ends
// the walk, and the rows written before it are not taken back here.
DbResult StaffHistorySnapshot(int32_t season)
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    int32_t post = 0;
    DbScan staff("select CCID into ?, TGID into ?, COPS into ? from SKVR where TGID < ?"_q, &skivor, &team, &post,
                 kFreeAgentTeam);
    while (staff.Next()) {
        DB_TRY(InsertMakingRoom(
            "OCIS"_cc,
            [&] {
                return DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = ?, SEYR = ?"_q, skivor, team, post,
                              season);
            },
            [] {
                // Forgets a whole season, not a single row: with seasons 3 to 9 on record, all of
                // season 3 goes.
                int32_t oldest = 0;
                DB_TRY(DbExec("select min(SEYR) into ? from OCIS"_q, &oldest));
                return DbExec("delete from OCIS where SEYR = ?"_q, oldest);
            }));
    }
    return AllowNoRow(staff.Result());
}

// Touches the history of skivors whose team in SKVR is kNoTeam. It must run once only, as a second
// pass would take the converted ids for league ids and look them up again.
DbResult StaffHistoryTeamIdsFix()
{
    struct TeamIds {
        TeamId team;
        TeamId leagueId;
    };
    std::vector<TeamIds> teams;
    TeamIds ids{};
    DbScan teamRows("select TGID into ?, TOID into ? from TEAM"_q, &ids.team, &ids.leagueId);
    while (teamRows.Next())
        teams.push_back(ids);
    DB_TRY(AllowNoRow(teamRows.Result()));

    SkivorId skivor = kNoSkivor;
    int32_t season = 0;
    TeamId team = kNoTeam;
    DbScan history("select OCIS.CCID into ?, OCIS.SEYR into ?, OCIS.TGID into ? from SKVR inner join OCIS on "
                   "SKVR.CCID = OCIS.CCID where SKVR.TGID = ?"_q,
                   &skivor, &season, &team, kNoTeam);
    std::vector<std::pair<StaffSeason, std::pair<SkivorId, int32_t>>> changes;
    while (history.Next()) {
        if (team >= kFreeAgentTeam)
            continue;
        // If the team with TOID 9 has TGID 4, a history row with 9 becomes 4. An id that matches
        // no team becomes kNoTeam.
        const auto found = std::ranges::find(teams, team, &TeamIds::leagueId);
        changes.push_back({{found == teams.end() ? kNoTeam : found->team}, {skivor, season}});
    }
    DB_TRY(AllowNoRow(history.Result()));
    // Written after the walk, so that no row is read twice under its new id.
    for (const auto& [held, row] : changes)
        DB_TRY(DbExec("update OCIS set TGID = ? where CCID = ? and SEYR = ?"_q, held.team, row.first, row.second));
    return DbResult::Ok;
}

// Links the skivor to the head of `lastTeam`. When the season is over, that is the head recorded
// in OCIS for the season before SEYR; at other times it is the present one in SKVR. If there is
// none, the result is Ok and no row is added.
DbResult SkivorLineageAdd(TeamId lastTeam, SkivorId skivor)
{
    int32_t season = 0;
    auto week = WeekType::Unknown;
    DB_TRY(DbExec("select SEYR into ?, SEWT into ? from SEAI"_q, &season, &week));
    SkivorId head = kNoSkivor;
    const DbResult found =
        week == WeekType::SeasonOver
            ? DbExec("select CCID into ? from OCIS where TGID = ? and COPS = ? and SEYR = ?"_q, &head, lastTeam,
                     kHeadPost, season - 1)
            : DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &head, lastTeam, kHeadPost);
    if (IsNoRow(found))
        return DbResult::Ok;
    DB_TRY(found);

    // Stays 0 for an empty table, so numbering starts at 1. New numbers go above the highest,
    // which makes the lowest CLIO the oldest entry; making room relies on that.
    int32_t highest = 0;
    DB_TRY(AllowNoRow(DbExec("select max(CLIO) into ? from CHLI"_q, &highest)));
    const int32_t number = highest + 1;
    return InsertMakingRoom(
        "CHLI"_cc, [&] { return DbExec("insert into CHLI set CLIO = ?, LHID = ?, LAID = ?"_q, number, head, skivor); },
        [] {
            // With a lowest number of 21, entries 21 to 30 go.
            int32_t lowest = 0;
            DB_TRY(DbExec("select min(CLIO) into ? from CHLI"_q, &lowest));
            return DbExec("delete from CHLI where CLIO < ?"_q, lowest + kLineageDropped);
        });
}

// Once the ranking is built it must be released, so later failures are gathered in `result`
// instead of returned at once.
DbResult RetiredArchivePrune(SkivorId keep)
{
    if (DbCount("select * from SKVR where TGID = ?"_q, kRetiredTeam) < kArchiveLimit)
        return DbResult::Ok;
    DB_TRY(FranSkivorRankingBuild(FranUserSkivorId()));
    SkivorId weakest = kNoSkivor;
    DbResult result = DbResult::Ok;
    {
        int32_t weakestPoints = 0;
        SkivorId skivor = kNoSkivor;
        DbScan archive("select CCID into ? from SKVR where TGID = ?"_q, &skivor, kRetiredTeam);
        while (archive.Next()) {
            const int32_t points = FranSkivorRankColumn(skivor, RankColumn::Total);
            // The first candidate is taken whatever his points, as `weakestPoints` means nothing
            // until then. Of equals, the first one read stays.
            if (skivor != keep && (weakest == kNoSkivor || points < weakestPoints)) {
                weakest = skivor;
                weakestPoints = points;
            }
        }
        result = AllowNoRow(archive.Result());
    }
    if (result == DbResult::Ok && weakest != kNoSkivor) {
        result = DbExec("delete from OCIS where CCID = ?"_q, weakest);
        if (result == DbResult::Ok)
            result = DbExec("delete from SKVR where CCID = ?"_q, weakest);
        if (result == DbResult::Ok)
            result = DbExec("delete from CHCA where CCID = ?"_q, weakest);
        // Done even after a failed delete, since an earlier one may already have removed rows
        // behind the ranking.
        FranSkivorRankingStale();
    }
    // The release runs whatever `result` holds, and its own failure shows when nothing failed
    // before it.
    return FirstFailure(result, FranSkivorRankingRelease());
}

// Covers free agents and retired skivors too, as the scan has no filter. The update changes
// neither CCID nor TGID, the columns that the scan reads.
DbResult StaffYearStartMark()
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan staff("select CCID into ?, TGID into ? from SKVR"_q, &skivor, &team);
    while (staff.Next())
        DB_TRY(DbExec("update SKVR set CLCT = ?, CWPL = 0 where CCID = ?"_q, team, skivor));
    return AllowNoRow(staff.Result());
}

}  // namespace franchise
