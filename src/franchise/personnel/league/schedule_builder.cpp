/*
 * Builds a season's schedule and answers a few questions about standings and winners. The clubs
 * are loaded into a grid by conference, division and place; fixed rotation tables turn the grid
 * into 256 pairings, a solver spreads these over 17 weeks, and the result is written into the
 * template rows that must already be in SCHD. ScheduleWork carries everything between the steps,
 * with clubs named by their index in it until the rows are written. The order matters: the count
 * checks are running totals, and the holiday pins need all pairings and the old guests in SCHD.
 */
#include "franchise/personnel/league/schedule_builder.h"

#include "franchise/personnel/league/week_search.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"
#include "franchise/staff/league/league_grid.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace franchise {
namespace {

constexpr int32_t kConferences = 2;
constexpr int32_t kDivisions = 4;
constexpr int32_t kPlaces = 4;
constexpr int32_t kClubs = kConferences * kDivisions * kPlaces;
constexpr int32_t kWeeks = 17;
// Running totals after each step: 32 clubs host 3 division rivals (96), then 3 more clubs of their
// conference (another 96), and the 16 clubs of one conference each meet 4 of the other (64). That
// makes 256, or 16 games a club.
constexpr size_t kPairings = 256;
constexpr size_t kAfterDivisionGames = 96;
constexpr size_t kAfterConferenceGames = 192;
constexpr TeamId kLastLeagueTeam = 1008;
constexpr int32_t kRotationOffset = 3;
constexpr uint8_t kDefaultCapacity = 16;
// The capacities add up to exactly 256, the number of pairings, so a plan that keeps to them fills
// every week. A change to one week must be balanced in another.
constexpr std::array<uint8_t, kWeeks> kWeekCapacities = {16, 16, 14, 14, 14, 14, 14, 14, 14,
                                                         14, 16, 16, 16, 16, 16, 16, 16};

/// The division of the same conference whose teams a division meets, by division and year modulo 3.
constexpr std::array<std::array<int32_t, 3>, kDivisions> kPairedDivision = {
    {{1, 3, 2}, {0, 2, 3}, {3, 1, 0}, {2, 0, 1}}};
/// The division of the same conference whose team of the same place a team hosts, by year modulo 6.
constexpr std::array<std::array<int32_t, 6>, kDivisions> kSamePlaceDivision = {
    {{3, 2, 1, 2, 1, 3}, {2, 0, 2, 3, 3, 0}, {0, 3, 3, 1, 0, 1}, {1, 1, 0, 0, 2, 2}}};
/// The division of the other conference that a first conference's division meets, by year modulo 4.
constexpr std::array<std::array<int32_t, 4>, kDivisions> kOtherConfDivision = {
    {{1, 3, 2, 0}, {2, 1, 0, 3}, {0, 2, 3, 1}, {3, 0, 1, 2}}};
/// The places, from 1, of the opponents in a division met as a whole.
constexpr std::array<int32_t, kPlaces> kPatternA = {1, 2, 3, 4};
// Taking every second entry from the first gives places 1 and 3 in pattern A, but 2 and 4 in this
// one; from the second entry on it is the other way round. The pairing steps rely on these
// complementary halves.
constexpr std::array<int32_t, kPlaces> kPatternB = {2, 1, 4, 3};

// Kick-off times and days of the template's slots.
constexpr int32_t kAfternoonFirst = 750;
// Regular slots on kGameDay between these times are deleted and made anew; slots on other days
// within them keep the row but draw a new time.
constexpr int32_t kAfternoonLast = 1097;
constexpr int32_t kGameDay = 3;
constexpr int32_t kNightDay = 4;
constexpr int32_t kKickoffSpread = 50;
/// The two teams of a night game finished this high together, at most, in their divisions.
constexpr int32_t kNightPlaceSum = 6;
constexpr int32_t kNightWeeks = 16;
// A provisional game number for inserted rows, which several rows of a week may share until
// ScheduleWrite has the games renumbered at its end.
constexpr int32_t kUnnumbered = 31;

// The states of a pairing while it is written.
constexpr int32_t kUnwritten = 15;
// SolverGame::value holds the state while writing. Whatever differs from kUnwritten counts as
// written: this value, kWrittenNew or the day of the slot that was filled.
constexpr int32_t kWrittenHoliday = 0;
constexpr int32_t kWrittenNew = 3;

constexpr std::string_view kHolidayConfA = "DRV";
constexpr std::string_view kHolidayConfB = "LMQ";
constexpr int32_t kNoConference = 3;

// The club's index in ScheduleWork::clubs is what the grid and the pairings store. The conference
// index serves the grid, while conferenceId is compared with TEAM.CGID.
struct Club {
    TeamId team = kNoTeam;
    int32_t conference = 0;  ///< index, from 0
    int32_t division = 0;    ///< index within the conference
    int32_t conferenceId = kNoConference;
    int32_t place = 0;  ///< last season's finish in the division, from 1
    bool holidayHost = false;
};

struct ScheduleWork {
    int32_t year = 0;
    int32_t rotation = 0;  ///< the year plus the rotation's offset
    std::vector<Club> clubs;
    std::vector<uint8_t> groups;
    uint8_t highestGroup = 0;
    std::array<std::array<std::array<int32_t, kPlaces>, kDivisions>, kConferences> grid{};
    std::vector<SolverGame> pairings;
    std::vector<SolverGame> placed;
    int32_t holidayWeek = kNoWeek;
};

// The week stays open for the solver unless ScheduleHolidayGames sets it afterwards.
void AddPairing(ScheduleWork& work, int32_t home, int32_t away)
{
    work.pairings.push_back({home, away, kUnwritten, kNoWeek});
}

/// The 32 league teams, by conference and division; within a division by last season's place, ties by id.
DbResult ClubsLoad(ScheduleWork& work)
{
    LeagueGrid grid;
    DB_TRY(LeagueGridLoad(grid));
    for (const LeagueGridTeam& team : grid.teams)
        work.clubs.push_back({team.team, team.conference, team.division, team.conferenceId, 0, team.holidayHost});
    work.groups = grid.sharingGroups;
    work.highestGroup = grid.highestSharingGroup;
    // A club's place counts from 1 along the division's places, whatever its last season's figure says.
    for (size_t conference = 0; conference < grid.index.size(); ++conference) {
        for (size_t division = 0; division < grid.index[conference].size(); ++division) {
            for (size_t place = 0; place < kPlaces; ++place) {
                const int16_t club = grid.index[conference][division][place];
                // The rotation needs all four places of all eight divisions, so a gap ends the
                // build before anything is paired.
                if (club == kNoGridEntry)
                    return DbResult::BadArgument;
                work.grid[conference][division][place] = club;
                work.clubs[static_cast<size_t>(club)].place = static_cast<int32_t>(place) + 1;
            }
        }
    }
    return DbResult::Ok;
}

// All indices count from 0. The patterns count places from 1, so callers take 1 off.
int32_t GridAt(const ScheduleWork& work, int32_t conference, int32_t division, int32_t place)
{
    return work.grid[static_cast<size_t>(conference)][static_cast<size_t>(division)][static_cast<size_t>(place)];
}

// Each ordered pair is added once, so two rivals meet twice, once at each home: 4 times 3 games in
// each of 8 divisions.
DbResult ScheduleDivisionGames(ScheduleWork& work)
{
    for (size_t home = 0; home < work.clubs.size(); ++home)
        for (size_t away = 0; away < work.clubs.size(); ++away)
            if (home != away && work.clubs[home].conference == work.clubs[away].conference &&
                work.clubs[home].division == work.clubs[away].division)
                AddPairing(work, static_cast<int32_t>(home), static_cast<int32_t>(away));
    return work.pairings.size() == kAfterDivisionGames ? DbResult::Ok : DbResult::BadArgument;
}

// Adds home games only; a club's away games arise when its opponents have their turn. Each club
// hosts two of the paired division and one of another division, and visits as many.
DbResult ScheduleConferenceGames(ScheduleWork& work)
{
    const int32_t y = work.rotation;
    for (int32_t conference = 0; conference < kConferences; ++conference) {
        std::array<bool, kDivisions> processed{};
        for (int32_t division = 0; division < kDivisions; ++division) {
            const int32_t paired = kPairedDivision[static_cast<size_t>(division)][static_cast<size_t>(y % 3)];
            const int32_t samePlace = kSamePlaceDivision[static_cast<size_t>(division)][static_cast<size_t>(y % 6)];
            for (int32_t place = 0; place < kPlaces; ++place) {
                const int32_t team = GridAt(work, conference, division, place);
                const bool oddPlace = place % 2 == 0;  // places 1 and 3
                // The division of a pair that comes second swaps the patterns, so that no two
                // clubs are paired twice. In an even year place 1 of the first division hosts
                // places 1 and 3, and place 2 of the second hosts places 1 and 3, which supplies
                // the missing away games.
                const bool patternA = processed[static_cast<size_t>(paired)] ? !oddPlace : oddPlace;
                const auto& pattern = patternA ? kPatternA : kPatternB;
                // The parity of the year picks the half of the pattern that is hosted.
                for (int32_t k = y % 2; k < kPlaces; k += 2)
                    AddPairing(work, team, GridAt(work, conference, paired, pattern[static_cast<size_t>(k)] - 1));
                // The table never names the paired division here, and in each year every division
                // appears once as the host's opponent, so each club also gets one such away game.
                AddPairing(work, team, GridAt(work, conference, samePlace, place));
            }
            processed[static_cast<size_t>(division)] = true;
        }
    }
    return work.pairings.size() == kAfterConferenceGames ? DbResult::Ok : DbResult::BadArgument;
}

// Walks the first conference only, since each pairing already covers a club of the other. In an
// even year place 1 hosts places 1 and 3 and visits 2 and 4, while place 2 does the opposite,
// which leaves both sides with two home games each.
DbResult ScheduleInterConferenceGames(ScheduleWork& work)
{
    const int32_t y = work.rotation;
    for (int32_t division = 0; division < kDivisions; ++division) {
        const int32_t other = kOtherConfDivision[static_cast<size_t>(division)][static_cast<size_t>(y % 4)];
        for (int32_t place = 0; place < kPlaces; ++place) {
            const int32_t team = GridAt(work, 0, division, place);
            const auto& pattern = place % 2 == 0 ? kPatternA : kPatternB;
            for (int32_t k = 0; k < kPlaces; ++k) {
                const int32_t opponent = GridAt(work, 1, other, pattern[static_cast<size_t>(k)] - 1);
                if ((k + y) % 2 != 0)
                    AddPairing(work, opponent, team);
                else
                    AddPairing(work, team, opponent);
            }
        }
    }
    return work.pairings.size() == kPairings ? DbResult::Ok : DbResult::BadArgument;
}

// An unknown name is no failure; it leaves kNoConference.
DbResult ConferenceNamed(std::string_view name, int32_t& conference)
{
    conference = kNoConference;
    return AllowNoRow(DbExec("select CGID into ? from CONF where CNAM = ?"_q, &conference, name));
}

/// Pins each holiday host's game against the conference that it did not meet there last year.
DbResult ScheduleHolidayGames(ScheduleWork& work)
{
    int32_t confA = kNoConference;
    int32_t confB = kNoConference;
    DB_TRY(ConferenceNamed(kHolidayConfA, confA));
    DB_TRY(ConferenceNamed(kHolidayConfB, confB));
    DB_TRY(SchedFlaggedWeek(work.holidayWeek));
    // Without a holiday slot in the season's weeks there is nothing to pin.
    if (work.holidayWeek < 0 || work.holidayWeek >= kWeeks)
        return DbResult::Ok;
    const bool oddYear = work.year % 2 != 0;
    for (size_t host = 0; host < work.clubs.size(); ++host) {
        if (!work.clubs[host].holidayHost)
            continue;
        // Read from the rows now in SCHD, so this has to happen before ScheduleWrite puts the new
        // guests there.
        TeamId lastGuest = kNoTeam;
        DB_TRY(AllowNoRow(DbExec("select GATG into ? from SCHD where SEWN = ? and GHTG = ?"_q, &lastGuest,
                                 work.holidayWeek, work.clubs[host].team)));
        int32_t conference = kNoConference;
        if (lastGuest != kNoTeam)
            DB_TRY(AllowNoRow(DbExec("select CGID into ? from TEAM where TGID = ?"_q, &conference, lastGuest)));
        // `conference` is the one the guest must not come from. In an even year that is the stored
        // guest's own; in an odd year it is swapped, so a stored guest of confA excludes confB.
        if (oddYear)
            conference = conference == confA ? confB : confA;
        // The first home game that fits is pinned, in the order in which the pairings were added,
        // and only one for each host.
        for (SolverGame& pairing : work.pairings) {
            if (pairing.home == static_cast<int32_t>(host) &&
                work.clubs[static_cast<size_t>(pairing.away)].conferenceId != conference) {
                pairing.week = work.holidayWeek;
                break;
            }
        }
    }
    return DbResult::Ok;
}

/// The pairings of the season, in the order that their counts are checked, and the holiday pins.
DbResult ScheduleBuildSteps(ScheduleWork& work)
{
    DB_TRY(ScheduleDivisionGames(work));
    DB_TRY(ScheduleConferenceGames(work));
    DB_TRY(ScheduleInterConferenceGames(work));
    return ScheduleHolidayGames(work);
}

DbResult ScheduleWorkBuild(int32_t year, ScheduleWork& work)
{
    work = {};
    work.year = year;
    work.rotation = year + kRotationOffset;
    // A negative year would give negative remainders and index outside the rotation tables.
    if (work.rotation < 0)
        return DbResult::BadArgument;
    DB_TRY(ClubsLoad(work));
    return ScheduleBuildSteps(work);
}

TeamId HomeOf(const ScheduleWork& work, const SolverGame& pairing)
{
    return work.clubs[static_cast<size_t>(pairing.home)].team;
}

TeamId AwayOf(const ScheduleWork& work, const SolverGame& pairing)
{
    return work.clubs[static_cast<size_t>(pairing.away)].team;
}

// The pointer goes into work.placed, which keeps its size while writing. The caller must change
// `value` before the next call, or it gets the same pairing again.
SolverGame* FirstUnwritten(ScheduleWork& work, int32_t week)
{
    for (SolverGame& pairing : work.placed)
        if (pairing.week == week && pairing.value == kUnwritten)
            return &pairing;
    return nullptr;
}

// Fills the rows in falling order of constraint: the holiday hosts' slots, the night games, the
// template's other slots, then new rows for what is left. A pairing is marked as soon as it is
// placed, so no phase takes it twice.
DbResult ScheduleWrite(ScheduleWork& work)
{
    // The slots that this build fills anew; play-off and all-star rows stay.
    DB_TRY(DbExec("delete from SCHD where SEWT = ? and GDAT = ? and GTOD >= ? and GTOD <= ?"_q, WeekType::Regular,
                  kGameDay, kAfternoonFirst, kAfternoonLast));
    DB_TRY(DbExec("delete from SCHD where SEWT = ? and SEWN >= ?"_q, WeekType::Regular, kWeeks));
    // A GSTA of 0 marks a slot as empty, and the later phase selects on it. This resets every row,
    // which is why the all-star row is scheduled again at the end.
    DB_TRY(AllowNoRow(DbExec("update SCHD set GSTA = 0, GFHU = 0, GHSC = 0, GASC = 0"_q)));

    if (work.holidayWeek >= 0 && work.holidayWeek < kWeeks) {
        for (SolverGame& pairing : work.placed) {
            if (pairing.week != work.holidayWeek || !work.clubs[static_cast<size_t>(pairing.home)].holidayHost)
                continue;
            DbStatus status;
            DB_TRY(AllowNoRow(DbExec(status, "update SCHD set GSTA = ?, GATG = ? where SEWN = ? and GHTG = ?"_q,
                                     GameStatus::Scheduled, AwayOf(work, pairing), work.holidayWeek,
                                     HomeOf(work, pairing))));
            // A host without its slot keeps its game for the ordinary slots.
            if (status.rows > 0)
                pairing.value = kWrittenHoliday;
        }
    }

    // The night slot takes the week's first free game whose places add up to 6 at most: 2 and 4
    // qualify, 3 and 4 do not. If none does, the slot stays empty and the next phase fills it
    // whatever the places.
    for (int32_t week = 0; week < kNightWeeks; ++week) {
        if (!DbExists("select * from SCHD where SEWN = ? and SEWT = ? and GDAT = ?"_q, week, WeekType::Regular,
                      kNightDay))
            continue;
        for (SolverGame& pairing : work.placed) {
            if (pairing.week != week || pairing.value != kUnwritten ||
                work.clubs[static_cast<size_t>(pairing.home)].place +
                        work.clubs[static_cast<size_t>(pairing.away)].place >
                    kNightPlaceSum)
                continue;
            DB_TRY(DbExec("update SCHD set GSTA = ?, GHTG = ?, GATG = ? where SEWN = ? and SEWT = ? and GDAT = ?"_q,
                          GameStatus::Scheduled, HomeOf(work, pairing), AwayOf(work, pairing), week, WeekType::Regular,
                          kNightDay));
            pairing.value = kNightDay;
            break;
        }
    }

    // The template's remaining slots, in week order. They are read first: writing one takes it out of the selection.
    struct Slot {
        int32_t week, game, day, time;
    };
    std::vector<Slot> slots;
    {
        Slot slot{};
        DbScan open("select SEWN into ?, SGNM into ?, GDAT into ?, GTOD into ? from SCHD where SEWT = ? and GSTA = 0 "
                    "order by SEWN"_q,
                    &slot.week, &slot.game, &slot.day, &slot.time, WeekType::Regular);
        while (open.Next())
            slots.push_back(slot);
        DB_TRY(open.Result());
    }
    for (Slot& slot : slots) {
        SolverGame* pairing = FirstUnwritten(work, slot.week);
        // A slot for which the week has no game left stays empty, with its status at 0.
        if (pairing == nullptr)
            continue;
        if (slot.time >= kAfternoonFirst && slot.time <= kAfternoonLast)
            DB_TRY(SchedPickKickoffTime(slot.week, slot.game, HomeOf(work, *pairing), kKickoffSpread, slot.time));
        pairing->value = slot.day;
        // The row is found by week, number and type, so the template's numbers must still stand;
        // renumbering has to wait until the end.
        DB_TRY(
            DbExec("update SCHD set GDAT = ?, GTOD = ?, GSTA = ?, GHTG = ?, GATG = ? where SEWN = ? and SGNM = ? and "
                   "SEWT = ?"_q,
                   slot.day, slot.time, GameStatus::Scheduled, HomeOf(work, *pairing), AwayOf(work, *pairing),
                   slot.week, slot.game, WeekType::Regular));
    }

    // The games still without a row mostly stand in for the deleted afternoon slots. They go on
    // the usual game day with a drawn time.
    for (int32_t week = 0; week < kWeeks; ++week) {
        for (SolverGame* pairing = FirstUnwritten(work, week); pairing != nullptr;
             pairing = FirstUnwritten(work, week)) {
            int32_t time = kNoKickoffTime;
            DB_TRY(SchedPickKickoffTime(week, kUnnumbered, HomeOf(work, *pairing), kKickoffSpread, time));
            // Marked here so that the loop's next search moves on to another game.
            pairing->value = kWrittenNew;
            DB_TRY(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = ?, GSTA = ?, GHTG = ?, GATG = ?, GHSC = 0, "
                          "GASC = 0, GTOD = ?, GDAT = ?, GFHU = 0"_q,
                          week, WeekType::Regular, kUnnumbered, GameStatus::Scheduled, HomeOf(work, *pairing),
                          AwayOf(work, *pairing), time, kGameDay));
        }
    }

    DB_TRY(AllowNoRow(DbExec("update SCHD set GSTA = ?, GFHU = 0, GHSC = 0, GASC = 0 where SEWT = ?"_q,
                             GameStatus::Scheduled, WeekType::AllStar)));
    return SchedRenumberGames();
}

DbResult ScheduleBuild(int32_t year)
{
    ScheduleWork work;
    DB_TRY(ScheduleWorkBuild(year, work));
    // The pairings go in with the clubs' indices as teams; pinned games already carry their week.
    // If no plan is found, ScheduleWrite is not reached.
    SolverDescriptor descriptor;
    descriptor.games = work.pairings;
    descriptor.weekCount = kWeeks;
    descriptor.teamCount = kClubs;
    descriptor.capacities = kWeekCapacities;
    descriptor.defaultCapacity = kDefaultCapacity;
    descriptor.teamGroups = work.groups;
    descriptor.highestGroup = work.highestGroup;
    if (!WeekPlanSolveAll(descriptor, work.placed))
        return DbResult::BadArgument;
    // The solver hands back copies in week order; the pairings' state rides in their own field.
    for (SolverGame& pairing : work.placed)
        pairing.value = kUnwritten;
    return ScheduleWrite(work);
}

}  // namespace

// Empties the whole table before the template is copied. The copy must come before the build,
// which looks up the holiday guests in it and fills its slots.
DbResult ScheduleBuildNew(int32_t season)
{
    DB_TRY(DbExec("delete from SCHD"_q));
    DB_TRY(SchedCopyTemplate(ScheduleStage::Season, season));
    return ScheduleBuild(season);
}

// Deletes nothing itself and copies only the regular season's template.
DbResult ScheduleBuildReuse(int32_t season)
{
    DB_TRY(SchedCopyTemplateRegular(season));
    return ScheduleBuild(season);
}

// Lowest tscs first. All ranks are read before anything moves, so a failed read leaves the order
// untouched; ranks and teams are then swapped together. Teams of equal rank may change their
// order.
DbResult ScheduleTeamsSortedByTscs(std::span<TeamId> teams)
{
    std::vector<int32_t> ranks(teams.size(), 0);
    for (size_t i = 0; i < teams.size(); ++i)
        DB_TRY(DbExec("select tscs into ? from TEAM where TGID = ?"_q, &ranks[i], teams[i]));
    for (size_t i = 0; i < teams.size(); ++i)
        for (size_t j = i + 1; j < teams.size(); ++j)
            if (ranks[j] < ranks[i]) {
                std::swap(ranks[i], ranks[j]);
                std::swap(teams[i], teams[j]);
            }
    return DbResult::Ok;
}

namespace {

// Leaders are the teams with a TSDS of 0; the rest form the second tier. Both come in the order of
// tscs, and fewer than `count` are returned when the conference has no more.
DbResult ConfTeamsOfTier(int32_t conference, size_t count, bool leaders, std::vector<TeamId>& teams)
{
    teams.clear();
    TeamId team = kNoTeam;
    int32_t divisionRank = 0;
    DbScan scan("select TGID into ?, TSDS into ? from TEAM where CGID = ? and TGID <= ? order by tscs"_q, &team,
                &divisionRank, conference, kLastLeagueTeam);
    // The size is checked first, so no further row is fetched once there are enough teams.
    while (teams.size() < count && scan.Next())
        if ((divisionRank == 0) == leaders)
            teams.push_back(team);
    return scan.Result();
}

}  // namespace

DbResult ScheduleConfTeamsFirstTier(int32_t conference, size_t count, std::vector<TeamId>& teams)
{
    return ConfTeamsOfTier(conference, count, true, teams);
}

DbResult ScheduleConfTeamsSecondTier(int32_t conference, size_t count, std::vector<TeamId>& teams)
{
    return ConfTeamsOfTier(conference, count, false, teams);
}

// The home team's conference decides whether a game counts. `count` limits the games in the order
// they are read, before the winners are sorted.
DbResult ScheduleWeekWinners(WeekType type, int32_t conference, size_t count, std::vector<TeamId>& teams)
{
    teams.clear();
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    GameStatus status = GameStatus::Empty;
    DbScan games("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWT = ?"_q, &home, &away, &status,
                 type);
    while (teams.size() < count && games.Next()) {
        int32_t homeConference = kNoConference;
        DB_TRY(AllowNoRow(DbExec("select CGID into ? from TEAM where TGID = ?"_q, &homeConference, home)));
        if (homeConference == conference)
            teams.push_back(status == GameStatus::HomeWon ? home : away);
    }
    DB_TRY(games.Result());
    return ScheduleTeamsSortedByTscs(teams);
}

int32_t MoraleChangeDraw(int32_t kind)
{
    constexpr int32_t kWideSteps = 8;
    constexpr int32_t kNarrowSteps = 4;
    constexpr int32_t kStep = 5;
    const int32_t steps = kind == 0 || kind == 2 ? kWideSteps : kNarrowSteps;
    // Multiples of 5. With the upper bound left out of the draw, kinds 0 and 2 range from -20 to
    // 15 and the others from -10 to 5; a draw of 6 out of 8 gives 10.
    return (FranRandom(0, steps) - steps / 2) * kStep;
}

}  // namespace franchise
