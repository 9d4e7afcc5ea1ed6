// Choosing the yearly goals: the measures of each team by which the catalogue's items decide which goals suit it, the
// goal states that load them, and the two rank passes that judge goals by the league's rankings.
#include "core/random/random_streams.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/leader_lists.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/league/team_ranks.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace franchise {
namespace {

// Marks a position group for which nothing was found, both in the ratings and in the draft places.
constexpr int32_t kNoRating = 255;
// The largest value there is, so an unranked group loses each comparison for the better rank and
// fails a test of the form rank <= target.
constexpr uint32_t kNoRank = std::numeric_limits<uint32_t>::max();
constexpr int32_t kFirstItemKind = 0;
constexpr int32_t kLastItemKind = 71;
constexpr int32_t kPercentRoll = 100;
/// The previous type before any goal is taken, and the one type of which several goals may be set.
constexpr int32_t kNoType = 11;
constexpr int32_t kRepeatableType = 9;
constexpr TeamId kFreeAgents = 1009;
constexpr int32_t kFirstRound = 1;

/// What a team's snapshot holds, in the order that the items test it.
struct TeamSnapshot {
    // The value of a RatingBand as a plain number, so that an item can compare it with its own
    // value.
    int32_t overallClass = 2;
    float meanAge = 0.0f;
    int32_t seasonWins = 0;
    // Indexed by position group, as is leaderRank below; 255 means that the team has no player in
    // the group.
    std::array<int32_t, kPositionGroupCount> bestOverall{};
    bool allStar = false;
    // True for a skivor whose contract is still whole, which is what the item test SkivorNew asks
    // for.
    bool skivorSettled = false;
    std::array<uint32_t, kPositionGroupCount> leaderRank{};
    int32_t capRoom = 0;
};

// Measures that are the same for every team. They are taken once per state, so that the teams are
// judged against the same figures.
struct LeagueSnapshot {
    std::array<int32_t, kPositionGroupCount> bestProspectPlace{};
    std::array<int32_t, kPositionGroupCount> bestFreeAgent{};
    uint32_t teamCount = 0;
};

// The snapshots stay as they were taken until the state is left or entered anew; later changes in
// the database don't reach them.
struct GoalStateData {
    GoalState state = GoalState::None;
    // Indexed like LeagueTeams. An empty entry is a team that was not measured, and
    // GoalConditionMet answers false for it.
    std::vector<std::optional<TeamSnapshot>> teams;
    LeagueSnapshot league;
};
// Shared by the whole file: GoalStateEnter fills it, GoalConditionMet and Met read it, and
// GoalStateLeave empties it.
GoalStateData goals;

/// The leader list of each position group that has one: (side, category).
struct LeaderListOfGroup {
    PositionGroup group;
    int32_t side;
    int32_t category;
};
// Groups missing here have no leader list, so their entry in LeaderRanks stays at kNoRank.
constexpr std::array<LeaderListOfGroup, 6> kLeaderLists{{
    {PositionGroup::QB, 0, 2},
    {PositionGroup::RB, 0, 0},
    {PositionGroup::WR, 0, 4},
    {PositionGroup::DL, 1, 2},
    {PositionGroup::LB, 1, 1},
    {PositionGroup::DB, 1, 0},
}};

/// The leader lists are numbered by side, nine to a side.
constexpr int32_t kListsPerSide = 9;

LeaderList ListOf(const LeaderListOfGroup& list)
{
    // With nine lists to a side, the QB entry (0, 2) becomes list 2 and the DL entry (1, 2)
    // becomes 9 + 2 = 11.
    return static_cast<LeaderList>(list.side * kListsPerSide + list.category);
}

size_t GroupIndex(PositionGroup group)
{
    return static_cast<size_t>(group);
}

std::optional<size_t> GroupOf(Position position)
{
    const int32_t group = PosConvert(PosRef(position), PosScheme::Group);
    // Checked because the result is used as an index into the per-group arrays; a position outside
    // the groups is skipped by the callers.
    if (group < 0 || group >= static_cast<int32_t>(kPositionGroupCount))
        return std::nullopt;
    return static_cast<size_t>(group);
}

/// The team's players with their positions; empty when they can't be read.
std::vector<std::pair<PlayerId, Position>> PlayersOf(TeamId team)
{
    std::vector<std::pair<PlayerId, Position>> players;
    PlayerId player = kNoPlayer;
    Position position{};
    DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ?"_q, &player, &position, team);
    while (rows.Next())
        players.emplace_back(player, position);
    // After a failed scan the rows read so far are dropped, since a best value drawn from half a
    // team would pass for that of the whole.
    return rows.Result() == DbResult::Ok ? players : decltype(players){};
}

/// The best rating of each group's players in the eyes of the user's skivor.
std::array<int32_t, kPositionGroupCount> BestByGroup(TeamId team)
{
    std::array<int32_t, kPositionGroupCount> best;
    best.fill(kNoRating);
    const PlayRow rows;
    // Read once for the loop: the ratings are as this one skivor sees them, also for the teams of
    // others and for the free agents.
    const SkivorId viewer = FranUserSkivorId();
    for (const auto& [player, position] : PlayersOf(team)) {
        const std::optional<size_t> group = GroupOf(position);
        if (!group)
            continue;
        const int32_t rating = rows.SkivorHighOverall(player, viewer, {position, InjuryEffect::Ignored});
        // The first rating has to replace the 255 outright, as the maximum would otherwise stay at
        // 255. Ratings of 71 and then 84 give 71 and then 84.
        best[*group] = best[*group] == kNoRating ? rating : std::max(best[*group], rating);
    }
    return best;
}

// Needs the leader lists to be built. The best place is the lowest number, so a group whose
// players stand at 12 and 5 gets 5; a player who is in no list changes nothing.
std::array<uint32_t, kPositionGroupCount> LeaderRanks(TeamId team)
{
    std::array<uint32_t, kPositionGroupCount> ranks;
    ranks.fill(kNoRank);
    for (const auto& [player, position] : PlayersOf(team)) {
        const std::optional<size_t> group = GroupOf(position);
        if (!group)
            continue;
        for (const LeaderListOfGroup& list : kLeaderLists) {
            if (GroupIndex(list.group) != *group)
                continue;
            const std::optional<int32_t> rank = LeaderRank(player, ListOf(list));
            if (rank && static_cast<uint32_t>(*rank) < ranks[*group])
                ranks[*group] = static_cast<uint32_t>(*rank);
        }
    }
    return ranks;
}

int32_t OverallClass(TeamId team)
{
    // A band that can't be read counts as Weak and is not reported as a failure.
    TeamSides<RatingBand> bands;
    if (TeamRatingBand(team, bands) != DbResult::Ok)
        return static_cast<int32_t>(RatingBand::Weak);
    return static_cast<int32_t>(bands.overall);
}

/// True when the team's head skivor is new to it: a settled contract, or none at all.
bool SkivorSettled(TeamId team)
{
    // While a skivor is being created the contract isn't looked up at all.
    if (Shell().InSkivorCreation())
        return true;
    SkivorId head = 0;
    int32_t contractChanges = 0;
    int32_t contractYears = 0;
    if (DbExec("select CCID into ?, CCTC into ?, CCLN into ? from SKVR where TGID = ? and COPS = 0"_q, &head,
               &contractChanges, &contractYears, team) != DbResult::Ok)
        return true;
    // An unchanged contract with its full length still to run: 4 years signed and 4 left is true,
    // 4 signed and 3 left is false.
    return contractChanges == 0 && contractYears == FranSkivorYearsLeft(head);
}

bool AllStarTeam(TeamId team, GoalState state)
{
    // The state decides the source. For the user's team it is an OTRS row of the current season,
    // and for the league it is whether the team plays in the schedule's all-star game.
    if (state == GoalState::UserTeam)
        return DbExists("select TGID from OTRS where TGID = ? and SEYR = ? and TSRL = 1"_q, team, CalSeasonIndex());
    return DbExists("select SGNM from SCHD where SEWT = ? and (GHTG = ? or GATG = ?)"_q, WeekType::AllStar, team, team);
}

DbResult SnapshotOf(TeamId team, GoalState state, TeamSnapshot& snapshot)
{
    // Starts from the defaults, so nothing of an earlier snapshot survives. A win count that can't
    // be read stays 0 and doesn't fail the snapshot; the cap room at the end does.
    snapshot = {};
    snapshot.overallClass = OverallClass(team);
    snapshot.meanAge = PlayRow().TeamMeanAge(team);
    snapshot.seasonWins = DbValueOr(snapshot.seasonWins, "select TSWI from TEAM where TGID = ?"_q, team);
    snapshot.bestOverall = BestByGroup(team);
    snapshot.allStar = AllStarTeam(team, state);
    snapshot.skivorSettled = SkivorSettled(team);
    snapshot.leaderRank = LeaderRanks(team);
    // The payroll's goals are chosen by the room under the cap: one that can't be read is a failure, since taken as
    // none it would give the team goals about a room that it may well have.
    return TeamCapRoomPercent(team, snapshot.capRoom);
}

LeagueSnapshot LeagueSnapshotNow()
{
    LeagueSnapshot league;
    // 255 works as the starting value for a minimum, and a group without a first-round prospect
    // keeps it.
    league.bestProspectPlace.fill(kNoRating);
    PlayerId player = kNoPlayer;
    Position position{};
    int32_t place = 0;
    DbScan prospects("select PGID into ?, PPOS into ?, PDPI into ? from PLAY where TGID = ? and PDRO = ?"_q, &player,
                     &position, &place, kDraftPoolTeam, kFirstRound);
    while (prospects.Next()) {
        if (const std::optional<size_t> group = GroupOf(position))
            league.bestProspectPlace[*group] = std::min(league.bestProspectPlace[*group], place);
    }
    // The free agents are stored as the players of a team of their own, so the same search serves
    // for them.
    league.bestFreeAgent = BestByGroup(kFreeAgents);
    league.teamCount = static_cast<uint32_t>(LeagueTeams().size());
    return league;
}

DbResult BuildSnapshots(GoalState state)
{
    // The league's figures come first and are taken in both states, because the items test them
    // beside the team's own.
    goals.league = LeagueSnapshotNow();
    const std::span<const TeamId> teams = LeagueTeams();
    // The list gets its full length even when one team is measured, so that a league index fits it
    // in either state.
    goals.teams.assign(teams.size(), std::nullopt);
    if (state == GoalState::UserTeam) {
        // A user's team that isn't among the league's teams leaves the list empty of snapshots,
        // and the result is still Ok.
        if (const std::optional<int32_t> index = LeagueTeamIndexOf(FranUserTeamId()))
            return SnapshotOf(FranUserTeamId(), state, goals.teams.at(static_cast<size_t>(*index)).emplace());
        return DbResult::Ok;
    }
    for (size_t index = 0; index < teams.size(); ++index)
        DB_TRY(SnapshotOf(teams[index], state, goals.teams[index].emplace()));
    return DbResult::Ok;
}

// The items' tests, as data: each kind of item reads one measure and compares it.
enum class Test : uint8_t {
    AgeAtMost,
    AgeAbove,
    WinsAtMost,
    WinsAbove,
    BestBelow,
    BestAtLeast,
    AnyBestAtLeast,
    LeaderAtMost,
    TopRank,
    BottomRank,
    ProspectAtMost,
    FreeAgentAbove,
    CapRoomAbove,
    CapRoomBelow,
    Always,
    AllStar,
    SkivorNew,
    ClassIs,
};

// One line of the table below. `kind` is the number that a catalogue row names in its item
// columns; the value to compare with comes from the catalogue row and not from here.
struct ItemRule {
    int32_t kind;
    Test test;
    // Position groups for the tests of players, but for TopRank and BottomRank the first entry is
    // a group of the ranking table. The two numberings must not be mixed.
    std::array<int8_t, 3> groups;  ///< -1 where unused
    // The column of the ranking table; tests other than TopRank and BottomRank don't read it.
    int32_t statistic;
};

constexpr int8_t kNone = -1;

// clang-format off
constexpr std::array<ItemRule, 72> kItemRules{{
    {0, Test::AgeAtMost, {kNone, kNone, kNone}, 0},   {51, Test::AgeAbove, {kNone, kNone, kNone}, 0},
    {1, Test::WinsAtMost, {kNone, kNone, kNone}, 0},  {47, Test::WinsAbove, {kNone, kNone, kNone}, 0},
    {2, Test::BestBelow, {0, kNone, kNone}, 0},       {3, Test::BestBelow, {1, kNone, kNone}, 0},
    {4, Test::BestBelow, {2, kNone, kNone}, 0},       {5, Test::BestBelow, {4, kNone, kNone}, 0},
    {6, Test::BestBelow, {5, kNone, kNone}, 0},       {7, Test::BestBelow, {6, kNone, kNone}, 0},
    {8, Test::BestBelow, {7, kNone, kNone}, 0},       {42, Test::BestAtLeast, {0, kNone, kNone}, 0},
    {44, Test::BestAtLeast, {2, kNone, kNone}, 0},    {40, Test::BestAtLeast, {6, kNone, kNone}, 0},
    {38, Test::BestAtLeast, {7, kNone, kNone}, 0},    {43, Test::AnyBestAtLeast, {1, 2, kNone}, 0},
    {39, Test::AnyBestAtLeast, {5, 6, kNone}, 0},     {41, Test::AnyBestAtLeast, {4, 5, 6}, 0},
    {16, Test::LeaderAtMost, {0, kNone, kNone}, 0},   {17, Test::LeaderAtMost, {1, kNone, kNone}, 0},
    {24, Test::LeaderAtMost, {2, kNone, kNone}, 0},   {49, Test::LeaderAtMost, {5, kNone, kNone}, 0},
    {50, Test::LeaderAtMost, {6, kNone, kNone}, 0},   {48, Test::LeaderAtMost, {7, kNone, kNone}, 0},
    {10, Test::TopRank, {0, kNone, kNone}, 0},        {9, Test::TopRank, {0, kNone, kNone}, 1},
    {15, Test::TopRank, {0, kNone, kNone}, 2},        {21, Test::TopRank, {0, kNone, kNone}, 3},
    {14, Test::TopRank, {0, kNone, kNone}, 5},        {20, Test::TopRank, {0, kNone, kNone}, 6},
    {13, Test::TopRank, {0, kNone, kNone}, 8},        {19, Test::TopRank, {0, kNone, kNone}, 12},
    {45, Test::TopRank, {1, kNone, kNone}, 0},        {11, Test::TopRank, {1, kNone, kNone}, 1},
    {12, Test::TopRank, {1, kNone, kNone}, 2},        {22, Test::TopRank, {1, kNone, kNone}, 4},
    {18, Test::TopRank, {1, kNone, kNone}, 10},       {37, Test::TopRank, {3, kNone, kNone}, 6},
    {25, Test::BottomRank, {0, kNone, kNone}, 0},     {36, Test::BottomRank, {0, kNone, kNone}, 1},
    {30, Test::BottomRank, {0, kNone, kNone}, 2},     {34, Test::BottomRank, {0, kNone, kNone}, 3},
    {29, Test::BottomRank, {0, kNone, kNone}, 5},     {33, Test::BottomRank, {0, kNone, kNone}, 6},
    {28, Test::BottomRank, {0, kNone, kNone}, 8},     {32, Test::BottomRank, {0, kNone, kNone}, 12},
    {46, Test::BottomRank, {1, kNone, kNone}, 0},     {26, Test::BottomRank, {1, kNone, kNone}, 1},
    {27, Test::BottomRank, {1, kNone, kNone}, 2},     {35, Test::BottomRank, {1, kNone, kNone}, 4},
    {31, Test::BottomRank, {1, kNone, kNone}, 10},    {23, Test::BottomRank, {3, kNone, kNone}, 6},
    {56, Test::ProspectAtMost, {0, kNone, kNone}, 0}, {57, Test::ProspectAtMost, {1, kNone, kNone}, 0},
    {58, Test::ProspectAtMost, {2, kNone, kNone}, 0}, {55, Test::ProspectAtMost, {4, kNone, kNone}, 0},
    {53, Test::ProspectAtMost, {5, kNone, kNone}, 0}, {54, Test::ProspectAtMost, {6, kNone, kNone}, 0},
    {52, Test::ProspectAtMost, {7, kNone, kNone}, 0}, {63, Test::FreeAgentAbove, {0, kNone, kNone}, 0},
    {64, Test::FreeAgentAbove, {1, kNone, kNone}, 0}, {65, Test::FreeAgentAbove, {2, kNone, kNone}, 0},
    {62, Test::FreeAgentAbove, {4, kNone, kNone}, 0}, {60, Test::FreeAgentAbove, {5, kNone, kNone}, 0},
    {61, Test::FreeAgentAbove, {6, kNone, kNone}, 0}, {59, Test::FreeAgentAbove, {7, kNone, kNone}, 0},
    {68, Test::CapRoomAbove, {kNone, kNone, kNone}, 0}, {69, Test::CapRoomBelow, {kNone, kNone, kNone}, 0},
    {66, Test::Always, {kNone, kNone, kNone}, 0},     {67, Test::AllStar, {kNone, kNone, kNone}, 0},
    {70, Test::SkivorNew, {kNone, kNone, kNone}, 0},  {71, Test::ClassIs, {kNone, kNone, kNone}, 0},
}};
// clang-format on

/// The team's league rank in a statistic of the ranking table; nothing while the team is not ranked.
std::optional<uint32_t> TeamStatRank(int32_t teamIndex, int32_t group, int32_t column)
{
    int32_t rank = 0;
    // A negative index is refused before the cast, which would turn it into a huge one.
    if (teamIndex < 0 || !TeamStatLeagueRank(static_cast<size_t>(teamIndex), group, column, rank))
        return std::nullopt;
    return static_cast<uint32_t>(rank);
}

// Compares one measure with the catalogue's value. The caller has made sure that the team has a
// snapshot; the league's figures come from the shared state.
bool Met(const ItemRule& rule, int32_t teamIndex, const TeamSnapshot& team, int32_t value)
{
    const LeagueSnapshot& league = goals.league;
    // To be called for rules that name a group, since -1 would be cast to an index far outside the
    // arrays. It is a lambda, so the tests without a group never evaluate it.
    const auto group = [&rule](size_t i) { return static_cast<size_t>(rule.groups[i]); };
    const auto unsignedValue = static_cast<uint32_t>(value);
    switch (rule.test) {
    case Test::AgeAtMost:
        // The mean age loses its fraction before the comparison: 26.9 counts as 26 and meets a
        // value of 26. AgeAbove cuts in the same way, so the two tests are exact opposites.
        return static_cast<int32_t>(team.meanAge) <= value;
    case Test::AgeAbove:
        return static_cast<int32_t>(team.meanAge) > value;
    case Test::WinsAtMost:
        return team.seasonWins <= value;
    case Test::WinsAbove:
        return team.seasonWins > value;
    case Test::BestBelow:
        return team.bestOverall[group(0)] < value;
    case Test::BestAtLeast:
        return team.bestOverall[group(0)] >= value;
    case Test::AnyBestAtLeast:
        return std::ranges::any_of(
            rule.groups, [&](int8_t g) { return g != kNone && team.bestOverall[static_cast<size_t>(g)] >= value; });
    case Test::LeaderAtMost:
        // Compared without sign, as the ranks are kept; a group in no leader list has the largest
        // rank and fails here.
        return team.leaderRank[group(0)] <= unsignedValue;
    case Test::TopRank:
    case Test::BottomRank: {
        const std::optional<uint32_t> rank = TeamStatRank(teamIndex, rule.groups[0], rule.statistic);
        // A team without a rank meets neither the top nor the bottom test.
        if (!rank)
            return false;
        // BottomRank counts from the end of the league: with 32 teams and a value of 5 the ranks
        // above 27 pass. The subtraction has no sign, so the value has to stay within the number
        // of teams.
        return rule.test == Test::TopRank ? *rank <= unsignedValue : *rank > league.teamCount - unsignedValue;
    }
    case Test::ProspectAtMost:
        // A lower place is an earlier pick, so this holds when the group's best prospect goes at
        // the given place or sooner.
        return league.bestProspectPlace[group(0)] <= value;
    case Test::FreeAgentAbove:
        return league.bestFreeAgent[group(0)] > value;
    case Test::CapRoomAbove:
        return team.capRoom > value;
    case Test::CapRoomBelow:
        return team.capRoom < value;
    case Test::Always:
        return true;
    case Test::AllStar:
        return team.allStar;
    case Test::SkivorNew:
        // The flag is true for a skivor with his whole contract ahead of him, in spite of its
        // different name.
        return team.skivorSettled;
    case Test::ClassIs:
        return team.overallClass == value;
    }
    return false;
}

// The owner's kind is the index: each kind weighs the same catalogue by a column of its own.
constexpr std::array<FourCc, 4> kWeightColumns{"YGHO"_cc, "YGMI"_cc, "YGHF"_cc, "YGVH"_cc};

/// How many goals an owner of the kind sets, by a roll of 1 to 100.
int32_t GoalCountFor(int32_t ownerKind, int32_t roll)
{
    // Kind 1 gives 5 goals for a roll of 59 and 4 for a roll of 60. GoalsChoose lets the kinds 0
    // to 3 through, so the default isn't reached from there.
    switch (ownerKind) {
    case 0:
        return 5;
    case 1:
        return roll < 60 ? 5 : 4;
    case 2:
        return roll < 50 ? 4 : 3;
    case 3:
        return roll < 20 ? 4 : 3;
    default:
        return 3;
    }
}

// A row of YRGL with the weight for one kind of owner. Item and value belong together by index,
// three pairs to a row.
struct CatalogueRow {
    int32_t id = 0;
    int32_t type = 0;
    int32_t weight = 0;
    std::array<int32_t, 3> items{};
    std::array<int32_t, 3> values{};
    // Set by GoalsChooseRowScore; until then a row counts as unsuitable.
    bool suits = false;
};

/// Marks whether a catalogue row suits the team, all three of its conditions met, and then raises its weight by a
/// random factor of 1 to 100, so that suitable goals of one type come out in a shuffled order. The owner's whims are
/// drawn from the second stream, which the game's results do not share.
void GoalsChooseRowScore(CatalogueRow& row, int32_t teamIndex)
{
    row.suits = true;
    // Stops at the first condition that isn't met, so the later ones are not tested.
    for (size_t i = 0; i < row.items.size() && row.suits; ++i)
        row.suits = GoalConditionMet(teamIndex, row.items[i], row.values[i]);
    // A number is drawn for suitable rows alone, so how far the random stream moves depends on how
    // many rows suit. The product is cut to 16 bits: 72000 would be kept as 6464.
    if (row.suits)
        row.weight =
            static_cast<uint16_t>(row.weight * (1 + core::RandomInRange(core::RandomStream::Scene, kPercentRoll)));
}

}  // namespace

bool GoalConditionMet(int32_t teamIndex, int32_t itemKind, int32_t value)
{
    // The three index tests must come in this order: the sign before the cast, the size before the
    // access, and last whether the team was measured. An unknown item or team is simply not met
    // and raises no error.
    if (itemKind < kFirstItemKind || itemKind > kLastItemKind || teamIndex < 0 ||
        static_cast<size_t>(teamIndex) >= goals.teams.size() || !goals.teams[static_cast<size_t>(teamIndex)])
        return false;
    const auto rule =
        std::ranges::find_if(kItemRules, [itemKind](const ItemRule& candidate) { return candidate.kind == itemKind; });
    return rule != kItemRules.end() && Met(*rule, teamIndex, *goals.teams[static_cast<size_t>(teamIndex)], value);
}

// Loads what a state needs and then records it. On a failure the recorded state stays the earlier
// one, but tables and lists loaded up to then remain; GoalStateLeave clears them by what exists
// and not by the state.
DbResult GoalStateEnter(GoalState state)
{
    switch (state) {
    case GoalState::League:
    case GoalState::UserTeam:
        // Entering the current state again is refused, so a caller who wants fresh snapshots has
        // to leave first.
        if (goals.state == state)
            return DbResult::BadArgument;
        DB_TRY(DbLoadTable("YRGL"_cc));
        // Both rankings must stand before BuildSnapshots, which reads the leader lists for each
        // team it measures. Ones that exist already are used as they are.
        if (!LeaderListsReady())
            DB_TRY(LeaderListsBuild());
        if (!TeamRanksExist())
            DB_TRY(TeamRanksBuild());
        if (state == GoalState::League)
            DB_TRY(DbLoadTable("YSDS"_cc));
        if (const DbResult built = BuildSnapshots(state); built != DbResult::Ok) {
            goals.teams.clear();  // no team's goals are chosen from a snapshot half read
            return built;
        }
        break;
    case GoalState::AllTexts:
        if (goals.state == state)
            return DbResult::BadArgument;
        for (const FourCc table : {"YSDL"_cc, "YSDS"_cc, "YGMS"_cc, "YGSS"_cc})
            DB_TRY(DbLoadTable(table));
        break;
    case GoalState::LongTexts:
        // AllTexts has loaded YSDL too, so this state would add nothing to it.
        if (goals.state == GoalState::AllTexts || goals.state == GoalState::LongTexts)
            return DbResult::BadArgument;
        DB_TRY(DbLoadTable("YSDL"_cc));
        break;
    case GoalState::None:
        // None is reached through GoalStateLeave, which also frees what was loaded.
        return DbResult::BadArgument;
    }
    goals.state = state;
    return DbResult::Ok;
}

// Can be called from any state and after a failed entry, since each thing is freed only if it is
// there.
DbResult GoalStateLeave()
{
    goals.teams.clear();
    goals.league = {};
    if (LeaderListsReady())
        LeaderListsFree();
    if (TeamRanksExist())
        TeamRanksFree();
    DbResult first = DbResult::Ok;
    for (const FourCc table : {"YRGL"_cc, "YSDS"_cc, "YSDL"_cc, "YGMS"_cc, "YGSS"_cc}) {
        // No state loads all five tables, so the ones that aren't there are passed over.
        if (!DbTableExists(table))
            continue;
        const DbResult unloaded = DbUnloadTable(table);
        // A failure doesn't end the loop. The first one is remembered, the remaining tables are
        // still unloaded, and the state becomes None in either case.
        if (first == DbResult::Ok)
            first = unloaded;
    }
    goals.state = GoalState::None;
    return first;
}

// Needs the state League, or UserTeam for the user's own team, for the catalogue and the
// snapshots. `chosen` is emptied first, so after a failure it holds no earlier choice.
DbResult GoalsChoose(TeamId team, std::vector<int32_t>& chosen)
{
    chosen.clear();
    const int32_t ownerKind = FranOwnerOwnm(FranOwnerOfTeam(team));
    // The kind becomes an index into the weight columns, so one outside 0 to 3 has to be stopped
    // here.
    if (ownerKind < 0 || ownerKind >= static_cast<int32_t>(kWeightColumns.size()))
        return DbResult::BadArgument;
    const std::optional<int32_t> teamIndex = LeagueTeamIndexOf(team);
    if (!teamIndex)
        return DbResult::BadArgument;

    // Every catalogue row, in its order; the rows that suit the team get their weight raised by a random factor.
    std::vector<CatalogueRow> rows;
    // The scan writes each row into this one buffer, and a copy of it is stored. The weight's
    // column is itself a parameter, picked by the owner's kind.
    CatalogueRow row;
    DbScan catalogue("select YGID into ?, YGGT into ?, ? into ?, YTI1 into ?, YTI2 into ?, YTI3 into ?, YTV1 into ?, "
                     "YTV2 into ?, YTV3 into ? from YRGL"_q,
                     &row.id, &row.type, kWeightColumns[static_cast<size_t>(ownerKind)], &row.weight, &row.items[0],
                     &row.items[1], &row.items[2], &row.values[0], &row.values[1], &row.values[2]);
    while (catalogue.Next())
        rows.push_back(row);
    DB_TRY(catalogue.Result());
    // Scored after the scan has ended and in catalogue order. The draws follow that order, with
    // the draw for the number of goals last; another order would give other goals from the same
    // random stream.
    for (CatalogueRow& candidate : rows)
        GoalsChooseRowScore(candidate, *teamIndex);
    const int32_t wanted = GoalCountFor(ownerKind, core::RandomInRange(core::RandomStream::Scene, kPercentRoll));

    std::erase_if(rows, [](const CatalogueRow& candidate) { return !candidate.suits; });
    // Types ascend, and within a type the lowest weight comes first and is therefore taken first.
    // Rows equal in both keep their catalogue order, so the result depends on the draws alone.
    std::ranges::stable_sort(rows, [](const CatalogueRow& a, const CatalogueRow& b) {
        return a.type != b.type ? a.type < b.type : a.weight < b.weight;
    });
    int32_t previousType = kNoType;
    for (const CatalogueRow& candidate : rows) {
        // The number wanted is an upper limit: when too few types suit the team, fewer goals are
        // chosen and the result is still Ok.
        if (static_cast<int32_t>(chosen.size()) >= wanted)
            break;
        // The sort has put equal types side by side, so comparing with the previous one is enough.
        // Types 2, 2, 5, 9, 9 with four goals wanted give 2, 5, 9 and 9.
        if (candidate.type == previousType && candidate.type != kRepeatableType)
            continue;
        chosen.push_back(candidate.id);
        previousType = candidate.type;
    }
    return DbResult::Ok;
}

DbResult GoalsPassPlayerRanks()
{
    // A failed build leaves every rank unknown, which fails the goals.
    const bool built = LeaderListsBuild() == DbResult::Ok;
    // Taken before the lists are freed, as the ranks are looked up in them; the loop below works
    // from this copy.
    const std::array<uint32_t, kPositionGroupCount> ranks = LeaderRanks(FranUserTeamId());
    if (built)
        LeaderListsFree();
    // Goal kinds 14, 15 and 38 to 41, each for one group.
    constexpr std::array<std::pair<int32_t, PositionGroup>, 6> kKinds{{{14, PositionGroup::QB},
                                                                       {15, PositionGroup::RB},
                                                                       {38, PositionGroup::WR},
                                                                       {39, PositionGroup::DB},
                                                                       {40, PositionGroup::DL},
                                                                       {41, PositionGroup::LB}}};
    const int32_t count = GoalsCount();
    // The goals are numbered from 0 without a gap up to the count, and YGGN holds that number.
    for (int32_t number = 0; number < count; ++number) {
        int32_t kind = 0;
        int32_t target = 0;
        // A goal that can't be read is passed over and keeps its status, so the others are still
        // judged.
        if (DbExec("select YGCT into ?, YGCV into ? from YRPG where YGGN = ?"_q, &kind, &target, number) !=
            DbResult::Ok)
            continue;
        const auto found = std::ranges::find_if(kKinds, [kind](const auto& entry) { return entry.first == kind; });
        // Other kinds of goal are not judged by player ranks and keep the status they have.
        if (found == kKinds.end())
            continue;
        // With a target of 10, a best rank of 8 is OnCourse and 11 is Failing. A group without a
        // ranked player has the largest number and fails.
        const bool held = ranks[GroupIndex(found->second)] <= static_cast<uint32_t>(target);
        DB_TRY(DbExec("update YRPG set YGST = ? where YGGN = ?"_q,
                      held ? YearlyGoalStatus::OnCourse : YearlyGoalStatus::Failing, number));
    }
    return DbResult::Ok;
}

DbResult GoalsPassTeamRanks()
{
    // Ties a goal kind to the group and column of the ranking table, the same pair that the
    // TopRank rules use.
    struct RankedKind {
        int32_t kind;
        int32_t group;
        int32_t statistic;
    };
    constexpr std::array<RankedKind, 14> kKinds{{{2, 1, 4},
                                                 {3, 0, 3},
                                                 {4, 0, 6},
                                                 {5, 0, 2},
                                                 {6, 0, 5},
                                                 {7, 3, 6},
                                                 {8, 1, 10},
                                                 {9, 0, 12},
                                                 {10, 0, 0},
                                                 {11, 0, 8},
                                                 {12, 1, 2},
                                                 {13, 1, 1},
                                                 {29, 0, 1},
                                                 {30, 1, 0}}};
    // A ranking that the goal choice holds stays for it, rebuilt from the latest figures.
    const bool kept = TeamRanksExist();
    DB_TRY(TeamRanksBuild());
    // Looked up once. If the user's team isn't in the league, the goals of these kinds have no
    // rank to go by and are set to Failing.
    const std::optional<int32_t> teamIndex = LeagueTeamIndexOf(FranUserTeamId());
    const int32_t count = GoalsCount();
    for (int32_t number = 0; number < count; ++number) {
        int32_t kind = 0;
        int32_t target = 0;
        if (DbExec("select YGCT into ?, YGCV into ? from YRPG where YGGN = ?"_q, &kind, &target, number) !=
            DbResult::Ok)
            continue;
        const auto found = std::ranges::find_if(kKinds, [kind](const RankedKind& entry) { return entry.kind == kind; });
        if (found == kKinds.end())
            continue;
        const std::optional<uint32_t> rank =
            teamIndex ? TeamStatRank(*teamIndex, found->group, found->statistic) : std::nullopt;
        // An unranked team doesn't hold its goal; the missing rank is tested before it is
        // compared.
        const bool held = rank && *rank <= static_cast<uint32_t>(target);
        const DbResult stored = DbExec("update YRPG set YGST = ? where YGGN = ?"_q,
                                       held ? YearlyGoalStatus::OnCourse : YearlyGoalStatus::Failing, number);
        if (stored != DbResult::Ok) {
            // The ranking is freed on this path too, so that a failed pass leaves none behind it.
            if (!kept)
                TeamRanksFree();
            return stored;
        }
    }
    if (!kept)
        TeamRanksFree();
    return DbResult::Ok;
}

}  // namespace franchise
