/*
 * Runs the draft from filling the pool of prospects to releasing those left over, with the
 * database tables as the record and one file-wide state for what lasts between calls. DraftStart
 * fills the tables and leaves the clock in DRIN unset; the first DraftAdvancePick puts it on pick
 * 0, and later ones carry it to the end, where DraftFinish closes the draft. A pick comes from an
 * executed request or from DraftAutoStep, and both end in DraftExecutePick, which leaves the clock
 * alone. The pool's overalls and values come from a row hook that must be registered before a
 * refresh.
 */
#include "franchise/staff/draft/draft.h"

#include "franchise/data/rows/play_row.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/news/story_events.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/season/franchise_open.h"
#include "franchise/staff/draft/draft_choice.h"
#include "franchise/staff/draft/draft_state.h"

#include <algorithm>
#include <cmath>

namespace franchise {
namespace {

constexpr FourCc kPoolHook = "DRPS"_cc;
/// A prospect who is not expected to go is counted as going after the last round.
constexpr int32_t kUnexpectedRound = 15;
// With 32 teams an unexpected prospect is placed at 7 * 32 = 224, right behind the last pick of a
// seventh round.
constexpr int32_t kUnexpectedPickRounds = 7;
/// Further than this many rounds ahead of his projection a prospect has no draft value yet.
constexpr int32_t kValueHorizonRounds = 3;
constexpr int32_t kMostDraftValue = 1023;
constexpr int32_t kPercent = 100;

/// The sums of points that earn each grade after a pick of each round.
constexpr std::array<std::array<uint16_t, kDraftRounds>, kDraftGrades> kGradeThresholds{{
    {200, 280, 400, 450, 560, 660, 710},
    {175, 215, 255, 295, 350, 429, 445},
    {160, 190, 220, 250, 280, 310, 340},
    {150, 170, 190, 210, 230, 250, 270},
    {125, 135, 145, 155, 165, 175, 185},
    {110, 115, 120, 125, 130, 135, 140},
    {100, 104, 108, 112, 116, 120, 124},
    {75, 78, 81, 84, 87, 90, 93},
    {60, 62, 64, 66, 68, 70, 72},
    {50, 51, 52, 53, 54, 55, 56},
    {25, 25, 25, 25, 25, 25, 25},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
}};

struct DraftState {
    DraftShared shared;
    // Set only after a successful registration and cleared only after a successful removal, so it
    // tells whether the hook must still be registered or removed.
    bool hookInstalled = false;
    DraftRequestObserver requestObserver;
    DraftRequestObserver offerObserver;
    DraftPickObserver pickObserver;
    std::function<void()> spareObserver;
    /// What every row of one pool refresh shares: the clock, and one reader of the players' rows. The hook's calls
    /// without a row, at both ends of a refresh, drop it, so that nothing outlives the update.
    struct PoolPass {
        // Holds a failed read as well as a good one, so a clock that can't be read is tried once
        // per refresh and not again for each row.
        std::optional<DbResult> clockRead;
        int32_t pick = kNoPick;
        TeamId team = kNoTeam;
        std::optional<PlayRow> players;

        void Drop()
        {
            clockRead.reset();
            players.reset();
        }
    } poolPass;
};

// The hook receives nothing but a row and a number, so what its calls share has to be reached
// through this object.
DraftState state;

DbResult ReadClock(int32_t& pick, TeamId& team)
{
    return DbExec("select DPNM into ?, TGID into ? from DRIN"_q, &pick, &team);
}

// The observer is called after the row is written, so it finds the new clock in the table; a
// failed write is not announced. It also hears of the end of the draft, as kNoPick with kNoTeam.
DbResult WriteClock(int32_t pick, TeamId team)
{
    DB_TRY(DbExec("update DRIN set DPNM = ?, TGID = ?"_q, pick, team));
    if (state.pickObserver)
        state.pickObserver(pick, team);
    return DbResult::Ok;
}

/// The pool row hook: the prospect's overall as the team on the clock sees it, and his value to the draft.
bool PoolRowValue(DbValueList* row, int32_t)
{
    DraftState::PoolPass& pass = state.poolPass;
    if (!row) {
        pass.Drop();
        return false;
    }
    // The update changes only the pool, so the clock stays as it was read for the first row.
    if (!pass.clockRead)
        pass.clockRead = ReadClock(pass.pick, pass.team);
    if (*pass.clockRead != DbResult::Ok)
        return false;
    const int32_t pick = pass.pick;
    const TeamId team = pass.team;
    const PlayerId player = row->Int("PGID"_cc);
    if (!pass.players)
        pass.players.emplace();
    const int32_t overall = pass.players->ExactOverall(player, team);
    const int32_t teams = DraftTeamCount();
    // Both from one read of his row; a row that can't be read gives zeros, as each read alone would.
    DbValueList projection{"PDRO"_cc, "PDPI"_cc};
    const bool readable = DbSelectFirst("PLAY"_cc, DbCol("PGID"_cc) == player, projection) == DbResult::Ok;
    const int32_t round = readable ? projection[0].Int() : 0;
    const int32_t place = readable ? projection[1].Int() : 0;
    // PDRO and PDPI give the projection as a count of picks: round 5, place 1 with 32 teams is 1 +
    // 32 * 4 = 129. An unreadable row gives 0 + 32 * -1 = -32, which is always within the horizon
    // below.
    const int32_t projected = round == kUnexpectedRound ? kUnexpectedPickRounds * teams : place + teams * (round - 1);
    int32_t value = 0;
    // With 32 teams the horizon is 96 picks: a prospect projected at 129 is worth 0 up to pick 32
    // and gets a value from pick 33 on. An unexpected one, at 224, has to wait for pick 128.
    if (pick + kValueHorizonRounds * teams >= projected) {
        const int32_t importance = PosImportance(row->Get<RosterPosition>("PDRP"_cc));
        // Importance is a percentage, so an overall of 80 at a position of importance 110 is worth
        // 88.
        value = static_cast<int32_t>(std::lround(static_cast<double>(overall) * importance / kPercent));
        value = std::clamp(value, 0, kMostDraftValue);
    }
    row->Set("POVR"_cc, overall);
    row->Set("PWRA"_cc, value);
    return true;
}

// Goes by the team in PLAY alone. A pick does not change that team, so drafted players who are
// still listed under the pool are moved as well; DraftRightsHolder tells them apart later by their
// DRPL rows. PPTI keeps the mark that they came from the pool.
DbResult ReleaseUndrafted()
{
    return AllowNoRow(
        DbExec("update PLAY set TGID = ?, PPTI = ? where TGID = ?"_q, kFreeAgentTeam, kDraftPoolTeam, kDraftPoolTeam));
}

// Copies each player listed under the pool team into DRPL as undrafted and ungraded. PWRA starts
// at 0 and gets its real value from the first DraftPoolRefresh. The prospects are collected first,
// so the scan is over before the inserts begin.
DbResult FillPool()
{
    const int32_t teams = DraftTeamCount();
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    int32_t overall = 0;
    int32_t round = 0;
    int32_t place = 0;
    std::vector<std::array<int32_t, 5>> prospects;
    {
        DbScan rows("select PGID into ?, PPOS into ?, POVR into ?, PDRO into ?, PDPI into ? from PLAY where TGID = ?"_q,
                    &player, &position, &overall, &round, &place, kDraftPoolTeam);
        while (rows.Next())
            prospects.push_back({player, position, overall, round, place});
        DB_TRY(AllowNoRow(rows.Result()));
    }
    for (const auto& [id, pos, ovr, projectedRound, projectedPlace] : prospects) {
        const RosterPosition rosterPosition = RosterPositionOf(static_cast<Position>(pos));
        DB_TRY(DbExec("insert into DRPL set PGID = ?, PPOS = ?, PDRP = ?, POVR = ?, PWRA = 0, DRTM = ?, DPNM = ?, "
                      "DRPN = ?, DGRA = ?, DGPO = 0"_q,
                      id, pos, static_cast<int32_t>(rosterPosition), ovr, kNoTeam,
                      std::clamp(teams * projectedRound + projectedPlace, 0, kNoPick),
                      static_cast<int32_t>(DraftPickKind::None), kNotGraded));
    }
    return DbResult::Ok;
}

// Gives each league team a row with no points and no grade. DraftExecutePick reads and updates
// this row for a graded pick, so it must exist before the first one.
DbResult InsertDraftTeams()
{
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    {
        DbScan rows("select TGID into ? from TEAM where TGID <= ? order by TROV"_q, &team, kLastLeagueTeam);
        while (rows.Next())
            teams.push_back(team);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    for (const TeamId id : teams)
        DB_TRY(DbExec("insert into DRTM set TGID = ?, DTTP = 0, DGRA = ?, TDRP = 0"_q, id, kNotGraded));
    return DbResult::Ok;
}

// Does nothing when no hook is installed. If the removal fails the flag stays set, so a later call
// tries again and no second hook is registered.
DbResult RemovePoolHook()
{
    if (!state.hookInstalled)
        return DbResult::Ok;
    DB_TRY(DbUnregisterUpdateCallback(kPoolHook));
    state.hookInstalled = false;
    return DbResult::Ok;
}

// Grade 0 is the best. The search goes down the round's column and takes the first threshold that
// the points reach: 155 points after the first round miss 200, 175 and 160 but reach 150, which is
// grade 3. The rows of zeros catch small totals, and only a negative total falls through to
// kLastGrade. The round must be a valid column; the caller caps it.
[[nodiscard]] int32_t TeamGradeOf(int32_t round, int32_t points)
{
    for (size_t grade = 0; grade < kGradeThresholds.size(); ++grade) {
        if (kGradeThresholds[grade][static_cast<size_t>(round)] <= points)
            return static_cast<int32_t>(grade);
    }
    return kLastGrade;
}

DbResult FilePickStory(TeamId team, PlayerId player, int32_t position, int32_t rosterPosition, int32_t round,
                       int32_t place)
{
    return StoryEventDispatch(DraftPickEvent{team, player, static_cast<Position>(position),
                                             static_cast<RosterPosition>(rosterPosition), round, place});
}

// Puts the team's earlier picks into its depth chart, so that the choice is made with them in
// place, then makes the pick and takes them out again. If no player is chosen, nothing is drafted
// and the result is still Ok.
DbResult PickWithDraftees(TeamId team)
{
    DraftTeamPicks picks;
    DB_TRY(DraftTeamPicksList(team, picks));
    DbResult result = DbResult::Ok;
    size_t inserted = 0;
    // The counter moves on before the result is tested, so a player whose insertion failed is
    // counted too and is covered by the removal below.
    for (; inserted < picks.players.size() && result == DbResult::Ok; ++inserted)
        result = DepthChartInsert(kFranchiseDepth, team, picks.players[inserted], picks.positions[inserted], kAnyDepth);
    if (result == DbResult::Ok) {
        PlayerId player = kNoPlayer;
        DraftPickKind kind = DraftPickKind::None;
        result = DraftClockChoice(player, kind);
        int32_t pick = kNoPick;
        TeamId onClock = kNoTeam;
        if (result == DbResult::Ok && player != kNoPlayer)
            result = ReadClock(pick, onClock);
        if (result == DbResult::Ok && player != kNoPlayer)
            result = DraftExecutePick(pick, player, team, kind);
    }
    // The draftees only stood in the chart for the choice.
    for (size_t i = 0; i < inserted; ++i)
        result = FirstFailure(result, DepthChartRemovePlayer("DCHT"_cc, team, picks.players[i], DepthGap::Close));
    return result;
}

}  // namespace

DraftShared& DraftModule()
{
    return state.shared;
}

// Blanks only the pick and team that the cached needs belong to; the needs themselves stay in
// memory. Each move or new reading of the clock calls this first.
void DraftNeedCacheReset()
{
    state.shared.needs.pick = kNoPick;
    state.shared.needs.team = kNoTeam;
}

// Never less than 1, because DraftExecutePick and DraftAutoStep divide by it.
int32_t DraftTeamCount()
{
    return std::max(LeagueTeamCount(), 1);
}

DbResult DraftRoundCount(int32_t& rounds)
{
    rounds = 0;
    return DbExec("select FNDR into ? from MOPT"_q, &rounds);
}

// Gives a blank grade when the table is not loaded or an index is out of range, so callers need no
// check of their own. The reference points into the shared table, and loading or freeing that
// table changes what it shows.
const DraftGrade& DraftGradeAt(int32_t round, int32_t grade)
{
    static const DraftGrade kNone{};
    if (!state.shared.gradesLoaded || round < 0 || round >= kDraftRounds || grade < 0 || grade >= kDraftGrades)
        return kNone;
    return state.shared.grades[static_cast<size_t>(round)][static_cast<size_t>(grade)];
}

// Copies DRGR into memory and unloads it again, even when the reading failed. The copy counts as
// loaded only if both went well; otherwise it is emptied, so a half-read table is never used.
DbResult DraftGradeTableLoad()
{
    state.shared.grades = {};
    state.shared.gradesLoaded = false;
    DB_TRY(DbLoadTable("DRGR"_cc));
    int32_t round = 0;
    int32_t grade = 0;
    DraftGrade row;
    DbResult result = DbResult::Ok;
    {
        DbScan rows("select DRND into ?, DGRA into ?, DGPO into ?, DGND into ?, DGBD into ?, DGNR into ?, DGBR into ? "
                    "from DRGR"_q,
                    &round, &grade, &row.points, &row.needShortfall, &row.otherShortfall, &row.needRemark,
                    &row.otherRemark);
        while (rows.Next()) {
            // Rows outside the array are skipped and do not fail the load.
            if (round < kDraftRounds && grade < kDraftGrades && round >= 0 && grade >= 0)
                state.shared.grades[static_cast<size_t>(round)][static_cast<size_t>(grade)] = row;
        }
        result = AllowNoRow(rows.Result());
    }
    result = FirstFailure(result, DbUnloadTable("DRGR"_cc));
    state.shared.gradesLoaded = result == DbResult::Ok;
    if (!state.shared.gradesLoaded)
        state.shared.grades = {};
    return result;
}

void DraftGradeTableFree()
{
    state.shared.grades = {};
    state.shared.gradesLoaded = false;
}

// A draft that was saved while running needs its hook again, since a registered function does not
// come back with the tables. A league without a DRIN row counts as having no draft.
DbResult DraftModuleOpen()
{
    int32_t running = 0;
    DB_TRY(AllowNoRow(DbExec("select DRST into ? from DRIN"_q, &running)));
    DB_TRY(DraftGradeTableLoad());
    return running == 1 ? DraftPoolHookInstall() : DbResult::Ok;
}

// The state outlives a franchise, so observers, pool, grades and the automatic flag are cleared
// one by one here. A new field in it that belongs to one franchise needs its own line.
void DraftModuleClose()
{
    // The franchise is closing and takes its tables with it; a hook that can't be removed is left installed and
    // its flag stays set, so the next open does not install it twice.
    (void)RemovePoolHook();
    DraftGradeTableFree();
    state.requestObserver = {};
    state.offerObserver = {};
    state.pickObserver = {};
    state.spareObserver = {};
    state.poolPass.Drop();
    state.shared.pool.clear();
    state.shared.poolOpen = false;
    state.shared.automatic = false;
    DraftNeedCacheReset();
}

// Can be called again while the hook is installed: it is then not registered twice, but the team
// evaluations are still rebuilt.
DbResult DraftPoolHookInstall()
{
    if (!state.hookInstalled)
        DB_TRY(DbRegisterUpdateCallback(PoolRowValue, kPoolHook));
    state.hookInstalled = true;
    return TmevBuildAll(TmevBasis::TeamView);
}

// Recomputes only prospects nobody has drafted, so a drafted player keeps the overall and value he
// had when he went. An empty pool is no failure.
DbResult DraftPoolRefresh()
{
    if (!state.hookInstalled)
        DB_TRY(DbRegisterUpdateCallback(PoolRowValue, kPoolHook));
    state.hookInstalled = true;
    // The columns are the ones PoolRowValue uses: it reads PDRP and PGID and writes POVR and PWRA.
    // The two have to be changed together.
    return AllowNoRow(DbUpdateByCallback("DRPL"_cc, DbCol("DRTM"_cc) == kNoTeam, kPoolHook,
                                         {"PDRP"_cc, "PGID"_cc, "POVR"_cc, "PWRA"_cc}, 0));
}

// Hands out the picks in ascending TROV, with the same order in each round, and sets both DPOD and
// DPID to the team. A franchise opened as new is left as it is.
DbResult DraftAssignPickOwners()
{
    if (FranOpenedAsNew())
        return DbResult::Ok;
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    const int32_t teams = DraftTeamCount();
    std::vector<TeamId> order;
    TeamId team = kNoTeam;
    {
        DbScan rows("select TGID into ? from TEAM where TGID <= ? order by TROV"_q, &team, kLastLeagueTeam);
        while (rows.Next())
            order.push_back(team);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    for (size_t k = 0; k < order.size(); ++k) {
        for (int32_t round = 0; round < rounds; ++round) {
            // Picks are numbered from 0 through all rounds: with 32 teams the fifth team (k = 4)
            // has pick 4 + 32 * 2 = 68 in the third round.
            const int32_t pick = static_cast<int32_t>(k) + teams * round;
            DB_TRY(DbExec("update DRPK set DPOD = ?, DPID = ? where DPNM = ?"_q, order[k], order[k], pick));
        }
    }
    return DbResult::Ok;
}

// Also deletes the players still listed under the pool team. Those who are to stay in the league
// must be released first, by DraftFinish or DraftReleaseUndrafted.
DbResult DraftClearTables()
{
    DB_TRY(AllowNoRow(DbExec("delete from DRPL"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from DRTM"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from DRRS"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from DROS"_q)));
    return AllowNoRow(DbExec("delete from PLAY where TGID = ?"_q, kDraftPoolTeam));
}

DbResult DraftReleaseUndrafted()
{
    return ReleaseUndrafted();
}

// Only a free agent who came from the pool can have a holder; for others, and for an unknown
// player, the answer is kNoTeam with Ok. The drafter is read from DRPL, so rights last after
// DraftFinish until DraftStart or DraftClearTables empties that table.
DbResult DraftRightsHolder(PlayerId player, TeamId& holder)
{
    holder = kNoTeam;
    TeamId team = kNoTeam;
    TeamId previous = kNoTeam;
    const DbResult found =
        DbExec("select TGID into ?, PPTI into ? from PLAY where PGID = ?"_q, &team, &previous, player);
    if (found != DbResult::Ok || team != kFreeAgentTeam || previous != kDraftPoolTeam)
        return AllowNoRow(found);
    TeamId drafter = kNoTeam;
    DB_TRY(AllowNoRow(DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &drafter, player)));
    if (drafter <= kLastLeagueTeam)
        holder = drafter;
    return DbResult::Ok;
}

DbResult DraftStart()
{
    // The clock's one row, made with the first draft of a league that came without it.
    if (!DbExists("select * from DRIN"_q))
        DB_TRY(DbExec("insert into DRIN set DRST = 0, DPNM = ?, TGID = ?"_q, kNoPick, kNoTeam));
    // The clock starts at kNoPick, not at 0; it is the first DraftAdvancePick that opens pick 0
    // and looks up its owner.
    DB_TRY(DbExec("update DRIN set DRST = 1, DPNM = ?, TGID = ?"_q, kNoPick, kNoTeam));
    DB_TRY(AllowNoRow(DbExec("delete from DRPL"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from DRTM"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from DRRS"_q)));
    DB_TRY(FillPool());
    DB_TRY(InsertDraftTeams());
    DB_TRY(AllowNoRow(DbExec("update DRPK set DPUD = 0, DPDN = 0"_q)));
    if (!state.hookInstalled)
        DB_TRY(DbRegisterUpdateCallback(PoolRowValue, kPoolHook));
    state.hookInstalled = true;
    // Comes last, when the pool and the hook are in place.
    return TmevBuildAll(TmevBasis::TeamView);
}

// Each step runs whatever became of the ones before it, and the first failure is returned. DRPL
// stays filled, because DraftRightsHolder still reads it.
DbResult DraftFinish()
{
    DbResult result = RemovePoolHook();
    result = FirstFailure(result, TmevClear());
    result = FirstFailure(result, ReleaseUndrafted());
    result = FirstFailure(result, DbExec("update DRIN set DRST = 0, DPNM = ?, TGID = ?"_q, kNoPick, kNoTeam));
    DraftNeedCacheReset();
    return result;
}

DbResult DraftTotalPicks(int32_t& count)
{
    count = 0;
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    count = DraftTeamCount() * rounds;
    return DbResult::Ok;
}

// A missing DRIN row is returned as a failure here, with `running` false, unlike in
// DraftModuleOpen, which accepts it.
DbResult DraftIsRunning(bool& running)
{
    int32_t flag = 0;
    running = false;
    DB_TRY(DbExec("select DRST into ? from DRIN"_q, &flag));
    running = flag == 1;
    return DbResult::Ok;
}

// Writes the one column and nothing else: no observer is told and the cached needs stay. After a
// change of the pick, DraftSyncClock brings the team, the cache and the observer into line.
DbResult DraftInfoSetField(FourCc field, int32_t value)
{
    if (field == "DRST"_cc)
        return DbExec("update DRIN set DRST = ?"_q, value);
    if (field == "DPNM"_cc)
        return DbExec("update DRIN set DPNM = ?"_q, value);
    if (field == "TGID"_cc)
        return DbExec("update DRIN set TGID = ?"_q, value);
    return DbResult::BadArgument;
}

// The mark lasts until the clock moves on to another pick, when DraftAdvancePick clears it for all
// teams.
DbResult DraftMarkTeamTraded(TeamId team)
{
    return DbExec("update DRTM set DTTP = 1 where TGID = ?"_q, team);
}

// Moves the clock one pick on. With 224 picks, kNoPick becomes 0, 10 becomes 11, and 223 becomes
// kNoPick with `finished` set. Another call after that would start again at pick 0, so callers
// must stop at `finished`.
DbResult DraftAdvancePick(bool& finished)
{
    DraftNeedCacheReset();
    finished = false;
    int32_t current = kNoPick;
    DB_TRY(DbExec("select DPNM into ? from DRIN"_q, &current));
    int32_t total = 0;
    if (DraftTotalPicks(total) != DbResult::Ok)
        total = 0;
    // A pick beyond the last one matches no case and stays where it is. The same happens to a pick
    // on the clock when the total could not be read and counts as 0.
    int32_t next = current;
    if (current == kNoPick)
        next = 0;
    else if (current < total - 1)
        next = current + 1;
    else if (current == total - 1)
        next = kNoPick;
    TeamId owner = kNoTeam;
    if (next != kNoPick) {
        // DPID is read anew for each pick, so a pick that has changed hands goes to its present
        // owner. If the read fails, the clock has not moved yet.
        DB_TRY(DbExec("select DPID into ? from DRPK where DPNM = ?"_q, &owner, next));
        DB_TRY(AllowNoRow(DbExec("update DRTM set DTTP = 0"_q)));
    }
    DB_TRY(WriteClock(next, owner));
    finished = next == kNoPick;
    return DbResult::Ok;
}

// Keeps the pick but looks up its owner again, for when the pick was set or its owner changed by
// other means than DraftAdvancePick. The observer is told even if nothing changed.
DbResult DraftSyncClock()
{
    DraftNeedCacheReset();
    int32_t pick = kNoPick;
    DB_TRY(DbExec("select DPNM into ? from DRIN"_q, &pick));
    TeamId owner = kNoTeam;
    if (pick != kNoPick)
        DB_TRY(DbExec("select DPID into ? from DRPK where DPNM = ?"_q, &owner, pick));
    return WriteClock(pick, owner);
}

// Only a user's pick is checked; the other kinds are accepted as they come. A refusal is no
// failure: the result is Ok and `status` holds the reason, so callers must look at both.
DbResult DraftRequestValidate(PlayerId player, TeamId team, DraftPickKind kind, DraftRequestState& status)
{
    status = DraftRequestState::Accepted;
    if (kind != DraftPickKind::User)
        return DbResult::Ok;
    int32_t pick = kNoPick;
    TeamId onClock = kNoTeam;
    if (const DbResult read = ReadClock(pick, onClock); read != DbResult::Ok) {
        status = DraftRequestState::Failed;
        return read;
    }
    if (team != onClock) {
        status = DraftRequestState::NotOnTheClock;
        return DbResult::Ok;
    }
    if (!DbExists("select * from DRPL where PGID = ? and DRTM = ?"_q, player, kNoTeam))
        status = DraftRequestState::PlayerUnavailable;
    return DbResult::Ok;
}

DbResult DraftRequestSubmit(PlayerId player, TeamId team, DraftPickKind kind, DraftRequestState& status)
{
    status = DraftRequestState::Failed;
    // An earlier request of the same team for the same player goes first, so submitting twice
    // leaves one row.
    DB_TRY(AllowNoRow(DbExec("delete from DRRS where PGID = ? and TGID = ?"_q, player, team)));
    DraftRequestState checked = DraftRequestState::Failed;
    DB_TRY(DraftRequestValidate(player, team, kind, checked));
    // Refused requests are not stored. The observer still hears of them below, but a later
    // DraftRequestStatus finds no row and answers Failed.
    if (checked == DraftRequestState::Accepted)
        DB_TRY(DbExec("insert into DRRS set PGID = ?, TGID = ?, DRPN = ?, DRRS = ?"_q, player, team,
                      static_cast<int32_t>(kind), static_cast<int32_t>(checked)));
    status = checked;
    if (state.requestObserver) {
        const DbResult observed = state.requestObserver(player, team, static_cast<int32_t>(checked));
        if (observed != DbResult::Ok)
            status = DraftRequestState::Failed;
        return observed;
    }
    return DbResult::Ok;
}

// The observer comes first, and if it fails the request stays in the table.
DbResult DraftRequestCancel(PlayerId player, TeamId team)
{
    if (state.requestObserver) {
        DB_TRY(state.requestObserver(player, team, static_cast<int32_t>(DraftRequestState::Cancelled)));
    }
    return AllowNoRow(DbExec("delete from DRRS where PGID = ? and TGID = ?"_q, player, team));
}

// A request that does not exist gives Failed together with Ok; only a real read error is returned
// as a failure.
DbResult DraftRequestStatus(PlayerId player, TeamId team, DraftRequestState& status)
{
    int32_t value = static_cast<int32_t>(DraftRequestState::Failed);
    const DbResult read = DbExec("select DRRS into ? from DRRS where PGID = ? and TGID = ?"_q, &value, player, team);
    status = read == DbResult::Ok ? static_cast<DraftRequestState>(value) : DraftRequestState::Failed;
    return AllowNoRow(read);
}

// Removes the row without telling the observer. Unlike DraftRequestCancel, it does not pass a
// missing row off as Ok.
DbResult DraftRequestDelete(PlayerId player, TeamId team)
{
    return DbExec("delete from DRRS where PGID = ? and TGID = ?"_q, player, team);
}

// Makes the pick that is now on the clock, with the kind stored in the request, or None if there
// is no request. The row is deleted last, so a failed pick leaves the request standing. The caller
// moves the clock on.
DbResult DraftRequestExecute(PlayerId player, TeamId team)
{
    int32_t pick = kNoPick;
    DB_TRY(DbExec("select DPNM into ? from DRIN"_q, &pick));
    int32_t kind = static_cast<int32_t>(DraftPickKind::None);
    DB_TRY(AllowNoRow(DbExec("select DRPN into ? from DRRS where PGID = ? and TGID = ?"_q, &kind, player, team)));
    DB_TRY(DraftExecutePick(pick, player, team, static_cast<DraftPickKind>(kind)));
    if (state.requestObserver)
        DB_TRY(state.requestObserver(player, team, static_cast<int32_t>(DraftRequestState::Executed)));
    return AllowNoRow(DbExec("delete from DRRS where PGID = ? and TGID = ?"_q, player, team));
}

DbResult DraftExecutePick(int32_t pick, PlayerId player, TeamId team, DraftPickKind kind)
{
    // A pick must be on the board, and its player still in the pool: anything else would overwrite a made pick.
    if (pick < 0 || pick >= kNoPick)
        return DbResult::BadArgument;
    if (!DbExists("select * from DRPL where PGID = ? and DRTM = ?"_q, player, kNoTeam))
        return DbResult::NoRow;
    const int32_t teams = DraftTeamCount();
    // Both count from 0: with 32 teams pick 37 is round 1, place 5. PLAY gets them counted from 1,
    // as 2 and 6, while the story gets them as they are here.
    const int32_t round = pick / teams;
    const int32_t place = pick % teams;
    int32_t position = 0;
    int32_t rosterPosition = 0;
    int32_t overall = 0;
    DB_TRY(DbExec("select PPOS into ?, PDRP into ?, POVR into ? from DRPL where PGID = ?"_q, &position, &rosterPosition,
                  &overall, player));
    int32_t news = 0;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    // An automatic draft records only who took whom and when: no grades, no team points and no
    // story.
    if (state.shared.automatic) {
        DB_TRY(DbExec("update DRPL set DRTM = ?, DPNM = ?, DRPN = ? where PGID = ?"_q, team, pick,
                      static_cast<int32_t>(kind), player));
        return DbExec("update PLAY set PDRO = ?, PDPI = ? where PGID = ?"_q, round + 1, place + 1, player);
    }
    int32_t points = 0;
    DB_TRY(DbExec("select TDRP into ? from DRTM where TGID = ?"_q, &points, team));
    // Grading that finds no choice to compare with leaves the pick ungraded; a failed read stops the pick.
    int32_t grade = kNotGraded;
    int32_t earned = 0;
    // Grading runs before the player's row is marked, so he is still listed as available while his
    // pick is judged.
    DB_TRY(DraftGradePick(team, pick, player, grade, earned));
    DB_TRY(DbExec("update DRPL set DRTM = ?, DPNM = ?, DRPN = ?, DGRA = ?, DGPO = ? where PGID = ?"_q, team, pick,
                  static_cast<int32_t>(kind), grade, earned, player));
    DB_TRY(DbExec("update PLAY set PPTI = ?, PDRO = ?, PDPI = ? where PGID = ?"_q, kDraftPoolTeam, round + 1, place + 1,
                  player));
    points += earned;
    // The thresholds have kDraftRounds columns; picks of any later round are judged by the last
    // one.
    const int32_t teamGrade = TeamGradeOf(std::min(round, kDraftRounds - 1), points);
    DB_TRY(DbExec("update DRTM set DGRA = ?, TDRP = ? where TGID = ?"_q, teamGrade, points, team));
    if (news == 1)
        DB_TRY(FilePickStory(team, player, position, rosterPosition, round, place));
    return DbResult::Ok;
}

// One step makes the pick on the clock, if a computer is to make it, and moves on. With the clock
// unset it only opens the next pick.
DbResult DraftAutoStep(bool& endOfRound, bool& finished)
{
    endOfRound = false;
    finished = false;
    int32_t pick = kNoPick;
    TeamId team = kNoTeam;
    DB_TRY(ReadClock(pick, team));
    if (pick != kNoPick) {
        int32_t computerDrafts = 0;
        DB_TRY(AllowNoRow(DbExec("select CFDA into ? from SKVR where TGID = ? and COPS = 0"_q, &computerDrafts, team)));
        // CFDA decides whether the computer picks, and a team without such a row counts as not
        // drafting by computer. For that team the step makes no pick and just moves the clock,
        // unless the whole draft is automatic.
        if (computerDrafts == 1 || state.shared.automatic)
            DB_TRY(PickWithDraftees(team));
        const int32_t teams = DraftTeamCount();
        // With 32 teams, picks 31, 63 and 95 end a round. This is worked out from the pick just
        // made, before the clock moves.
        const bool lastOfRound = pick % teams == teams - 1;
        bool over = false;
        DB_TRY(DraftAdvancePick(over));
        endOfRound = lastOfRound;
        finished = over;
        return DbResult::Ok;
    }
    bool over = false;
    DB_TRY(DraftAdvancePick(over));
    finished = over;
    return DbResult::Ok;
}

DbResult DraftAutoRun()
{
    // A clock standing past the last pick never reaches the end: one step more than there are picks stops the run.
    int32_t total = 0;
    DB_TRY(DraftTotalPicks(total));
    bool endOfRound = false;
    bool finished = false;
    // From an unset clock, 224 picks take 225 steps: one to open pick 0 and one for each pick. The
    // loop allows 226, so reaching its end means that the clock is stuck.
    for (int32_t step = 0; step <= total + 1; ++step) {
        DB_TRY(DraftAutoStep(endOfRound, finished));
        if (finished)
            return DbResult::Ok;
    }
    return DbResult::BadArgument;
}

// Makes the computer pick for all teams and turns grading and stories off in DraftExecutePick.
// DraftFinish does not reset it; DraftModuleClose does.
void DraftSetAutomatic(bool automatic)
{
    state.shared.automatic = automatic;
}

// Replaces the observer before it; an empty one turns the calls off. A failure it returns is
// passed on by the request functions.
void DraftSetRequestObserver(DraftRequestObserver observer)
{
    state.requestObserver = std::move(observer);
}

void DraftSetOfferObserver(DraftRequestObserver observer)
{
    state.offerObserver = std::move(observer);
}

// Refers to the stored observer itself, so a later DraftSetOfferObserver or DraftModuleClose
// changes it for whoever holds the reference. It may be empty and must be tested before it is
// called.
const DraftRequestObserver& DraftOfferObserver()
{
    return state.offerObserver;
}

void DraftSetPickObserver(DraftPickObserver observer)
{
    state.pickObserver = std::move(observer);
}

void DraftSetSpareObserver(std::function<void()> observer)
{
    state.spareObserver = std::move(observer);
}

}  // namespace franchise
