#include "franchise/personnel/roster/all_star_rosters.h"

#include "franchise/data/position_ids.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/news/story_events.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/roster/jerseys.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/team_steps.h"

#include "tdb/tables.h"
#include <array>
#include <set>

namespace franchise {
namespace {

/// The all-star slots: the roster positions, then the returner.
constexpr int32_t kReturnerSlot = 17;
constexpr std::array<int32_t, kReturnerSlot + 1> kSelectionsPerSlot = {3, 3, 2, 6, 3, 4, 4, 2, 4,
                                                                       3, 4, 2, 4, 2, 2, 1, 1, 2};
constexpr int32_t kAllStarHonour = 14;
constexpr int32_t kCopiesCapacity = 110;

struct AllStarTeam {
    TeamId team = kNoTeam;
    int32_t conference = 0;
    JerseySet jerseys;
    std::array<int32_t, kReturnerSlot + 1> selected{};
};

DbResult DepthCount(TeamId team, Position slot, int32_t& count)
{
    count = DbCount("select * from DCHT where TGID = ? and PPOS = ?"_q, team, slot);
    return DbResult::Ok;
}

DbResult DepthAdd(TeamId team, PlayerId copy, Position slot)
{
    // A squad built once already (a new league builds it after its play-offs, and the game day prepares it again)
    // keeps the places it has.
    if (DbExists("select * from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, team, copy, slot))
        return DbResult::Ok;
    int32_t count = 0;
    DB_TRY(DepthCount(team, slot, count));
    if (count >= DepthMaxPerSlot(slot))
        return DbResult::Ok;
    return DbExec("insert into DCHT set TGID = ?, PGID = ?, ddep = ?, PPOS = ?"_q, team, copy, count, slot);
}

/// Walks the selections, best first, into the temporary table and the depth charts.
DbResult SelectionsCopy(std::array<AllStarTeam, 2>& teams, FourCc copies, int32_t year, bool news)
{
    PlayerId copy = kNoPlayer;
    PlayerId player = kNoPlayer;
    int32_t slot = 0;
    int32_t conference = 0;
    DbScan selections("select PGID into ?, POID into ?, PPOS into ?, CGID into ? from PPBS order by PBvc desc"_q, &copy,
                      &player, &slot, &conference);
    std::set<PlayerId> copied;
    while (selections.Next()) {
        if (slot < 0 || slot > kReturnerSlot)
            continue;
        Position position = Position::None;
        int32_t jersey = kNoJersey;
        TeamId club = kNoTeam;
        DB_TRY(DbExec("select PPOS into ?, PJEN into ?, TGID into ? from PLAY where PGID = ?"_q, &position, &jersey,
                      &club, player));
        const Position depth = slot < kReturnerSlot ? position : Position::KR;
        AllStarTeam* team = nullptr;
        for (AllStarTeam& candidate : teams)
            if (candidate.conference == conference && team == nullptr)
                team = &candidate;
        if (team == nullptr)
            continue;
        // His number is taken before the slot's count is looked at: one left out past the count keeps it from
        // those after him, as the squads have always been numbered.
        int32_t number = jersey;
        if (slot < kReturnerSlot) {
            number = PickJerseyNumber(depth, jersey, team->jerseys);
            if (number != kNoJersey)
                team->jerseys.set(static_cast<size_t>(number));
        }
        if (team->selected[static_cast<size_t>(slot)] >= kSelectionsPerSlot[static_cast<size_t>(slot)])
            continue;
        if (copied.insert(copy).second && !DbExists("select * from PLAY where PGID = ?"_q, copy)) {
            DB_TRY(DbExec("insert into ? * select * from PLAY where PGID = ?"_q, copies, player));
            DB_TRY(DbExec("update ? set TGID = ?, PGID = ?, PJEN = ? where PGID = ?"_q, copies, team->team, copy,
                          number, player));
            if (!FranOpenedAsNew())
                DB_TRY(DbExec("insert into AYPL set SEYR = ?, PGID = ?, PAat = ?, CGID = ?"_q, year, player,
                              kAllStarHonour, conference));
            // The story tells of the player and his own club, whose head skivor it may be: the squad he joins has
            // no city, no name of its own and no skivor.
            if (news)
                DB_TRY(NewsStoryAllStar(club, player));
        }
        if (slot == kReturnerSlot) {
            DB_TRY(DepthAdd(team->team, copy, Position::KR));
            DB_TRY(DepthAdd(team->team, copy, Position::PR));
        } else {
            DB_TRY(DepthAdd(team->team, copy, depth));
        }
        ++team->selected[static_cast<size_t>(slot)];
    }
    return selections.Result();
}

}  // namespace

DbResult AllStarRostersBuild()
{
    int32_t year = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &year));
    // The squads' conferences change places each year, with the game's host; the team rows follow them only once a
    // franchise's season begins.
    const ConferencePair conferences = ConferenceOrderOf(year);
    std::array<AllStarTeam, 2> teams;
    teams[0].team = kFirstAllStarTeam;
    teams[0].conference = conferences.first;
    teams[1].team = kSecondAllStarTeam;
    teams[1].conference = conferences.second;
    bool news = false;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    FourCc copies = FourCc::None;
    DB_TRY(DbFreeTempTableCode(kDefaultDb, copies));
    // An empty table of the players' layout, with room for the most that the slots take.
    DB_TRY(AllowNoRow(DbExec("select into ? * from PLAY where PGID = ?"_q, copies, kNoPlayer)));
    DbResult result = DbTableReserve(DbTableId{copies}, kCopiesCapacity);
    if (result == DbResult::Ok)
        result = SelectionsCopy(teams, copies, year, news);
    if (result == DbResult::Ok)
        result = DbExec("insert into PLAY * select * from ?"_q, copies);
    result = FirstFailure(result, DbDropTable(DbTableId{copies}));
    DB_TRY(result);
    for (const AllStarTeam& team : teams) {
        DB_TRY(DepthChartAutoFill(team.team, kFranchiseDepth, DepthOrder::Overall));
        DB_TRY(TeamRatingsUpdate(team.team));
    }
    return DbResult::Ok;
}

}  // namespace franchise
