/*
 * Copies the league's make-up from CONF, DIVI and TEAM into lists in memory and answers questions
 * about it from there. The lists are parallel: one index means the same division, or the same
 * team, in its id list and in the lists of what it belongs to. The loads fill them, and the
 * lookups scan them from the front, so before a load, or after a free, they find nothing.
 * LeagueTypeOneTeam and TeamIsLeagueType go to the database instead and need no load.
 */
#include "franchise/personnel/league/league_structure.h"

#include <algorithm>

namespace franchise {
namespace {

// Both limits are inclusive, so ids 0 to 1 and 0 to 7 are loaded. kNoConference (3) and
// kNoDivision (15) lie beyond them and cannot be mistaken for a loaded id.
constexpr int32_t kLastConference = 1;
constexpr int32_t kLastDivision = 7;
constexpr int32_t kLastLeagueTeamType = 7;
/// The type of the team that holds the free agents, which no list holds.
constexpr int32_t kPoolTeamType = 1;

// Entries are added to and cleared from a group together: divisions with divisionConferences,
// teams with its two lists. The helpers below index one list by the length of another and do not
// check that they agree.
struct LeagueState {
    std::vector<int32_t> conferences;
    std::vector<int32_t> divisions;
    std::vector<int32_t> divisionConferences;
    std::vector<TeamId> teams;
    std::vector<int32_t> teamConferences;
    std::vector<int32_t> teamDivisions;
};

LeagueState& State()
{
    static LeagueState state;
    return state;
}

// With two conferences loaded, index 1 gives the second, while 2 and -1 both give none.
template <class T>
T At(const std::vector<T>& list, int32_t index, T none)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : none;
}

// Empty when the id is not listed, which differs from 0, the place of the first entry.
std::optional<int32_t> IndexIn(const std::vector<int32_t>& list, int32_t id)
{
    const auto found = std::ranges::find(list, id);
    return found == list.end() ? std::nullopt : std::optional(static_cast<int32_t>(found - list.begin()));
}

// The result is a copy in list order, so it outlives a later load or free; a key that nothing has
// gives an empty list.
std::vector<int32_t> Matching(const std::vector<int32_t>& ids, const std::vector<int32_t>& keys, int32_t key)
{
    std::vector<int32_t> matching;
    for (size_t i = 0; i < ids.size(); ++i)
        if (keys[i] == key)
            matching.push_back(ids[i]);
    return matching;
}

// Types 0 and 2 to 7 pass; 1, negative types and those above 7 do not.
bool IsLeagueType(int32_t type)
{
    return type >= 0 && type <= kLastLeagueTeamType && type != kPoolTeamType;
}

/// The n-th (from 0) of the entries whose key is that one, in list order.
int32_t NthMatching(const std::vector<int32_t>& ids, const std::vector<int32_t>& keys, int32_t key, int32_t n,
                    int32_t none)
{
    int32_t seen = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The count moves only on a matching key, as && skips the rest otherwise. With keys 0, 1,
        // 0, key 0 and n 1, the first entry raises seen to 1, the second is passed over and the
        // third is returned. A negative n matches nothing and gives none.
        if (keys[i] == key && seen++ == n)
            return ids[i];
    }
    return none;
}

int32_t CountMatching(const std::vector<int32_t>& keys, int32_t key)
{
    return static_cast<int32_t>(std::ranges::count(keys, key));
}

}  // namespace

DbResult LeagueConfLoad()
{
    // Emptied first, since the loop appends and a second load would otherwise list the conferences
    // twice.
    LeagueConfFree();
    int32_t conference = 0;
    DbScan conferences("select CGID into ? from CONF where CGID <= ? order by CGID"_q, &conference, kLastConference);
    while (conferences.Next())
        State().conferences.push_back(conference);
    // The loop ending does not say why it ended; the scan's result does. Rows read before a
    // failure stay in the list.
    return conferences.Result();
}

DbResult LeagueDivLoad()
{
    LeagueDivFree();
    int32_t division = 0;
    int32_t conference = 0;
    DbScan divisions("select DGID into ?, CGID into ? from DIVI where DGID <= ? order by DGID"_q, &division,
                     &conference, kLastDivision);
    while (divisions.Next()) {
        State().divisions.push_back(division);
        State().divisionConferences.push_back(conference);
    }
    return divisions.Result();
}

DbResult LeagueTeamsLoad()
{
    LeagueTeamsFree();
    TeamId team = kNoTeam;
    int32_t conference = 0;
    int32_t division = 0;
    int32_t type = 0;
    DbScan teams("select TGID into ?, CGID into ?, DGID into ?, TTYP into ? from TEAM order by TORD"_q, &team,
                 &conference, &division, &type);
    // The rows come by TORD, so a team's place in the list is its display place and need not equal
    // its id.
    while (teams.Next()) {
        // Skipped before anything is added, so that the three lists stay equally long.
        if (!IsLeagueType(type))
            continue;
        State().teams.push_back(team);
        State().teamConferences.push_back(conference);
        State().teamDivisions.push_back(division);
    }
    return teams.Result();
}

void LeagueConfFree()
{
    State().conferences.clear();
}

void LeagueDivFree()
{
    State().divisions.clear();
    State().divisionConferences.clear();
}

void LeagueTeamsFree()
{
    State().teams.clear();
    State().teamConferences.clear();
    State().teamDivisions.clear();
}

DbResult LeagueStructureLoad()
{
    // All three go first, so that a failure part way cannot leave teams of the earlier load beside
    // new conferences. If the divisions fail, for example, the team list is empty.
    LeagueStructureFree();
    // The lists read before a failure stay, as the later ones are only read after the earlier.
    DB_TRY(LeagueConfLoad());
    DB_TRY(LeagueDivLoad());
    return LeagueTeamsLoad();
}

void LeagueStructureFree()
{
    LeagueTeamsFree();
    LeagueDivFree();
    LeagueConfFree();
}

// A view of the live list, not a copy: a load or free makes it stale, so take it again afterwards.
// The same goes for the two below.
std::span<const int32_t> LeagueConferences()
{
    return State().conferences;
}

std::span<const int32_t> LeagueDivisions()
{
    return State().divisions;
}

std::span<const TeamId> LeagueTeams()
{
    return State().teams;
}

std::vector<int32_t> LeagueDivisionsOfConf(int32_t conference)
{
    return Matching(State().divisions, State().divisionConferences, conference);
}

std::vector<TeamId> LeagueTeamsOfConf(int32_t conference)
{
    return Matching(State().teams, State().teamConferences, conference);
}

std::vector<TeamId> LeagueTeamsOfDiv(int32_t division)
{
    return Matching(State().teams, State().teamDivisions, division);
}

int32_t LeagueConfCount()
{
    return static_cast<int32_t>(State().conferences.size());
}

int32_t LeagueDivCount()
{
    return static_cast<int32_t>(State().divisions.size());
}

int32_t LeagueTeamCount()
{
    return static_cast<int32_t>(State().teams.size());
}

int32_t LeagueConfIdAt(int32_t index)
{
    return At(State().conferences, index, kNoConference);
}

int32_t LeagueDivIdAt(int32_t index)
{
    return At(State().divisions, index, kNoDivision);
}

TeamId LeagueTeamIdAt(int32_t index)
{
    return At(State().teams, index, kNoTeam);
}

int32_t LeagueDivConf(int32_t division)
{
    const auto index = IndexIn(State().divisions, division);
    // Tests whether a place was found, not its value, so the first division, at place 0, counts as
    // found.
    return index ? State().divisionConferences[static_cast<size_t>(*index)] : kNoConference;
}

int32_t LeagueTeamConf(TeamId team)
{
    const auto index = IndexIn(State().teams, team);
    return index ? State().teamConferences[static_cast<size_t>(*index)] : kNoConference;
}

int32_t LeagueTeamDiv(TeamId team)
{
    const auto index = IndexIn(State().teams, team);
    return index ? State().teamDivisions[static_cast<size_t>(*index)] : kNoDivision;
}

// Takes a place, where LeagueDivConf takes an id. If only divisions 2 and 5 were loaded, division
// 5 would be at place 1, and asking here for 5 would give kNoConference.
int32_t LeagueDivConfAt(int32_t index)
{
    return At(State().divisionConferences, index, kNoConference);
}

int32_t LeagueTeamConfAt(int32_t index)
{
    return At(State().teamConferences, index, kNoConference);
}

int32_t LeagueTeamDivAt(int32_t index)
{
    return At(State().teamDivisions, index, kNoDivision);
}

int32_t LeagueDivCountInConf(int32_t conference)
{
    return CountMatching(State().divisionConferences, conference);
}

int32_t LeagueTeamCountInConf(int32_t conference)
{
    return CountMatching(State().teamConferences, conference);
}

int32_t LeagueTeamCountInDiv(int32_t division)
{
    return CountMatching(State().teamDivisions, division);
}

// n runs from 0 to one less than LeagueDivCountInConf for the same conference; beyond that the
// answer is kNoDivision.
int32_t LeagueDivOfConfAt(int32_t conference, int32_t n)
{
    return NthMatching(State().divisions, State().divisionConferences, conference, n, kNoDivision);
}

TeamId LeagueTeamOfConfAt(int32_t conference, int32_t n)
{
    return NthMatching(State().teams, State().teamConferences, conference, n, kNoTeam);
}

TeamId LeagueTeamOfDivAt(int32_t division, int32_t n)
{
    return NthMatching(State().teams, State().teamDivisions, division, n, kNoTeam);
}

std::optional<int32_t> LeagueConfIndexOf(int32_t conference)
{
    return IndexIn(State().conferences, conference);
}

std::optional<int32_t> LeagueDivIndexOf(int32_t division)
{
    return IndexIn(State().divisions, division);
}

std::optional<int32_t> LeagueTeamIndexOf(TeamId team)
{
    return IndexIn(State().teams, team);
}

// Asked of the table because LeagueTeamsLoad leaves this type out of the lists.
TeamId LeagueTypeOneTeam()
{
    return DbValueOr(kNoTeam, "select TGID from TEAM where TTYP = ?"_q, kPoolTeamType);
}

bool TeamIsLeagueType(TeamId team)
{
    int32_t type = -1;
    // A failed query reads as false, just like a team of another type.
    return DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team) == DbResult::Ok && IsLeagueType(type);
}

}  // namespace franchise
