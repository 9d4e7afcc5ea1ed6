/*
 * Makes the user's goals for a new week, measures how far each has come and tells a hook when
 * goals are gained or lost. WeeklyGoalsNewWeek measures and rolls over the old list, then runs the
 * generators of the week's category until the list is full. WeeklyGoalsUpdate loads the list,
 * measures and sorts it, saves it and compares the achieved goals before and after. Shared state
 * holds the roster counts during a measurement and the first read failure of each run, because
 * measures and generators return numbers and not results.
 */
#include "franchise/records/goals/goal_updates.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/exchange_sort.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/milestones.h"
#include "franchise/season/playbook_hooks.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/draft/draft_choice.h"

#include <algorithm>

namespace franchise {

namespace {

constexpr size_t kCurrent = static_cast<size_t>(GoalSide::Current);

constexpr int32_t kPercent = 100;
// The raw measure is scaled so that 75 becomes 100: 60 gives 60 * 100 / 75 = 80.
constexpr int32_t kPlainCap = 75;  ///< a measure this high completes most goals
// A group with a raw mean of 40 stands at 40 * 100 / 50 = 80.
constexpr int32_t kGroupCap = 50;  ///< and this high a position group's
constexpr int32_t kPlayMixTarget = 5;
constexpr uint32_t kPlayMixList = 15;  ///< PBOT.BOOT of the game plan's plays
constexpr int32_t kResignAgeLimit = 35;
constexpr int32_t kResignRatingFloor = 79;
constexpr int32_t kStarFloor = 90;
constexpr int32_t kWeakCeiling = 75;
constexpr int32_t kMatchupMargin = 9;
constexpr int32_t kFirstRankedPlace = 1;
constexpr int32_t kLastRankedPlace = 14;
constexpr uint32_t kFirstStaffPost = 1;
constexpr uint32_t kLastStaffPost = 11;
constexpr uint32_t kBuiltGroups = 8;  ///< the kickers and punters are no group to build
constexpr int32_t kDraftNeedLevels = 3;
constexpr int32_t kLastMeasuredSlot = 20;

// The available counts are set only between RosterCountsTake and RosterCountsFree. The two results
// are collected during a run, handed to its caller at the end and set back to Ok.
struct GoalState {
    std::optional<PositionCounts> available;  ///< by roster position, while a measurement runs
    bool promptShown = false;
    std::function<void(GoalNotice)> notice;
    DbResult generation = DbResult::Ok;  ///< the first failure of the generators of a new week
    DbResult measure = DbResult::Ok;     ///< the first failure of what a measurement run read
};

GoalState& State()
{
    static GoalState state;
    return state;
}

[[nodiscard]] TeamId UserTeam()
{
    return FranUserTeamId();
}

[[nodiscard]] constexpr uint32_t KindNumber(GoalKind kind)
{
    return static_cast<uint32_t>(kind);
}

// Works only where the kinds for depths 0, 1 and 2 follow one another in the enum.
[[nodiscard]] constexpr GoalKind KindAt(GoalKind first, int32_t offset)
{
    return static_cast<GoalKind>(KindNumber(first) + static_cast<uint32_t>(offset));
}

[[nodiscard]] Position SlotOf(int32_t slot)
{
    return static_cast<Position>(slot);
}

/// The user's available players by roster position, for the goals measured until RosterCountsFree; none when the user
/// has no team of the league.
DbResult RosterCountsTake()
{
    // All zero at first, so a user without a league team has counts that say nobody, not counts
    // that are absent.
    PositionCounts available{};
    if (const TeamId team = UserTeam(); team < kFreeAgentTeam) {
        RosterCounts counts;
        DB_TRY(RosterCountByPosition(team, PosScheme::Roster, counts));
        // Players who are out are taken off, so a roster goal can slip back through an injury
        // without anyone leaving.
        for (size_t i = 0; i < kRosterPositionCount; ++i)
            available[i] = counts.players[i] - counts.unavailable[i];
    }
    State().available = available;
    return DbResult::Ok;
}

void RosterCountsFree()
{
    State().available.reset();
}

// The plain mean of the players' progress. The list is filled from the front, so the first empty
// place ends it; an empty list gives 0 and avoids a division by zero.
[[nodiscard]] int32_t MatchupProgress(const WeeklyGoal& goal)
{
    int32_t sum = 0;
    int32_t count = 0;
    for (size_t i = 0; i < kMatchupPlayers; ++i) {
        const PlayerId player = goal.PlayerAt(i);
        if (player == kNoPlayer)
            break;
        sum += PlayerOwnRangeProgress(player);
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

// Each matching play is worth 20: three give 60, and seven give 140, which WeeklyGoalMeasure cuts
// to 100. Plays without a known type are passed over.
[[nodiscard]] int32_t PlayMixProgress(GoalKind kind)
{
    int32_t play = 0;
    int32_t matching = 0;
    DbScan plays("select PLID into ? from PBOT where BOOT = ?"_q, &play, kPlayMixList);
    while (plays.Next()) {
        const std::optional<int32_t> type = Playbooks().UserPlaybookPlayType(play);
        if (!type)
            continue;
        const bool counts =
            kind == GoalKind::RunPlays ? Playbooks().PlayTypeIsRunClass(*type) : Playbooks().PlayTypeIsPass(*type);
        matching += counts;
    }
    // A game plan that cannot be read is no progress, and the run that measured it says so.
    State().measure = FirstFailure(State().measure, plays.Result());
    return matching * kPercent / kPlayMixTarget;
}

[[nodiscard]] int32_t StaffProgress(const WeeklyGoal& goal)
{
    const bool held =
        DbExists("select * from SKVR where TGID = ? and COPS = ? and CCYL > 0"_q, UserTeam(), goal.Word(0));
    return held ? kPercent : 0;
}

[[nodiscard]] int32_t ResignProgress(const WeeklyGoal& goal)
{
    const PlayRow players;
    const PlayerId player = goal.PlayerAt(0);
    // Both parts are needed: a player still on the team with no years left on his contract has not
    // been re-signed, and one with years left on another team is lost.
    const bool kept = players.Team(player) == UserTeam() && players.ContractYearsLeft(player) != 0;
    return kept ? kPercent : 0;
}

[[nodiscard]] int32_t RosterProgress(const WeeklyGoal& goal)
{
    const int32_t target = goal.Target();
    // A target of nothing is met at once; it would otherwise be a division by zero below.
    if (target == 0)
        return kPercent;
    // Players beyond the target add nothing. With two of three wanted the result is 2 * 100 / 3 =
    // 66.
    return std::min(target, RosterAvailableAt(goal.Word(0))) * kPercent / target;
}

[[nodiscard]] int32_t DraftProgress(const WeeklyGoal& goal)
{
    const bool drafted = DbExists("select * from DRPL where DRTM = ? and PDRP = ?"_q, UserTeam(), goal.Word(0));
    return drafted ? kPercent : 0;
}

// The mean over the starters at the slots that belong to the goal's group. An empty place is left
// out of the mean, while a starter whose rating is unknown counts in it as 0.
[[nodiscard]] int32_t GroupProgress(const WeeklyGoal& goal)
{
    const DchtRow chart(UserTeam());
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot <= kLastMeasuredSlot; ++slot) {
        if (PosConvert(PosRef(PosScheme::Player, slot), PosScheme::Group) != static_cast<int32_t>(goal.Word(0)))
            continue;
        // The number of starters differs from slot to slot, so the depth to read is asked for each
        // one.
        for (int32_t depth = 0; depth < DepthSlotStarters(SlotOf(slot)); ++depth) {
            const PlayerId player = chart.PlayerAt(SlotOf(slot), depth);
            if (player == kNoPlayer)
                continue;
            sum += PlayerRangeProgress(player, SlotOf(slot));
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

// Gives the measure before any scaling, and it may be above 100. WeeklyGoalMeasure applies the
// caps.
[[nodiscard]] int32_t RawMeasure(const WeeklyGoal& goal)
{
    switch (goal.kind) {
    case GoalKind::StarStarter:
    case GoalKind::WeakStarter:
        return PlayerRangeProgress(goal.PlayerAt(0), SlotOf(static_cast<int32_t>(goal.Position())));
    case GoalKind::InjuryCover:
        // Reads the goal's second player, where the star and weak starter goals read the first.
        return PlayerRangeProgress(goal.PlayerAt(1), SlotOf(static_cast<int32_t>(goal.Position())));
    case GoalKind::RunPlays:
    case GoalKind::PassPlays:
        return PlayMixProgress(goal.kind);
    case GoalKind::HireStaff:
        return StaffProgress(goal);
    case GoalKind::Resign:
        return ResignProgress(goal);
    case GoalKind::FillRoster:
        return RosterProgress(goal);
    case GoalKind::DraftPosition:
        return DraftProgress(goal);
    case GoalKind::BuildGroup:
        return GroupProgress(goal);
    default:
        break;
    }
    // The matchup kinds are tested as a range, so a new kind numbered between the first and the
    // last would be measured as a matchup.
    if (KindNumber(goal.kind) >= KindNumber(GoalKind::FirstMatchup) &&
        KindNumber(goal.kind) <= KindNumber(GoalKind::LastMatchup))
        return MatchupProgress(goal);
    return 0;
}

/// The walk of the depth chart by which the star and the weak starter are looked for.
constexpr std::array<int32_t, 17> kStarterWalk{0, 1, 14, 16, 11, 10, 3, 15, 13, 5, 6, 7, 8, 9, 12, 18, 17};

/// Each generator gives how many goals it added, and notes a failure of what it read for the new week to report.
using Generator = uint32_t (*)(WeeklyGoalList& list, uint32_t limit);

// The first failure is kept and later ones do not replace it. WeeklyGoalsNewWeek clears it before
// the generators run and returns it after them.
void NoteFailure(DbResult result)
{
    State().generation = FirstFailure(State().generation, result);
}

[[nodiscard]] bool Full(const WeeklyGoalList& list)
{
    return list.counts[kCurrent] >= kGoalsPerSide;
}

uint32_t StaffGoals(WeeklyGoalList& list, uint32_t limit)
{
    uint32_t made = 0;
    // The limit counts goals added, not posts tried, so a post for which nothing is added leaves
    // room for the next.
    for (uint32_t post = kFirstStaffPost; post <= kLastStaffPost && made < limit; ++post)
        made += WeeklyGoalsAddStaff(list, post);
    return made;
}

uint32_t GroupGoals(WeeklyGoalList& list, uint32_t limit)
{
    uint32_t made = 0;
    for (uint32_t group = 0; group < kBuiltGroups && made < limit; ++group)
        made += WeeklyGoalsAddGroup(list, group);
    return made;
}

uint32_t ResignGoals(WeeklyGoalList& list, uint32_t limit)
{
    // One player for each position, so that several expiring contracts at one position make a
    // single goal.
    std::array<PlayerId, kPlayerPositionCount> chosen;
    chosen.fill(kNoPlayer);
    const PlayRow ratings;
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    // The order by POVR makes the first player who passes at a position the one that is kept.
    DbScan expiring("select PGID into ?, PPOS into ? from PLAY where TGID = ? and PCYL = 0 and PAGE < ? "
                    "order by POVR desc"_q,
                    &player, &position, UserTeam(), kResignAgeLimit);
    while (expiring.Next()) {
        // The position comes from the table and is used as an index, so it is checked against the
        // array first. A position already filled is skipped before the costlier rating lookup.
        if (position < 0 || static_cast<size_t>(position) >= chosen.size() || chosen[position] != kNoPlayer)
            continue;
        // The high end of the range the user sees decides, and it has to be 80 or more.
        if (ratings.HighOverall(player, UserTeam(), {Position::None, InjuryEffect::Applied}) > kResignRatingFloor)
            chosen[static_cast<size_t>(position)] = player;
    }
    NoteFailure(expiring.Result());
    uint32_t made = 0;
    // Goals are added in order of position, not of rating, so with little room left the lower
    // positions win.
    for (size_t p = 0; p < chosen.size() && made < limit; ++p) {
        if (chosen[p] != kNoPlayer)
            made += WeeklyGoalsAddResign(list, chosen[p], static_cast<uint32_t>(p));
    }
    return made;
}

uint32_t DraftGoals(WeeklyGoalList& list, uint32_t limit)
{
    TeamNeeds needs;
    const DbResult report = TeamNeedsReport(UserTeam(), needs);
    NoteFailure(report);
    // Without the report there are no ranks to choose from; the failure has already been noted and
    // will stop the new week.
    if (report != DbResult::Ok)
        return 0;
    const RosterPositionValues ranks = NeedRankOrder(needs);
    uint32_t made = 0;
    for (int32_t level = 0; level < kDraftNeedLevels && made < limit; ++level) {
        // Finds the position whose rank equals the level, so level 0, the first in need, gets its
        // goal before 1 and 2. A level that no position holds is passed over.
        const auto first = std::ranges::find(ranks, level);
        if (first != ranks.end())
            made += WeeklyGoalsAddDraft(list, static_cast<uint32_t>(first - ranks.begin()));
    }
    return made;
}

uint32_t RosterGoals(WeeklyGoalList& list, uint32_t limit)
{
    uint32_t made = 0;
    for (RosterPosition position : kRosterPositions) {
        if (made >= limit)
            break;
        // Positions with no required number make no goal.
        const int32_t target = PosRosterNeed(position);
        if (target != 0)
            made += WeeklyGoalsAddRoster(list, static_cast<uint32_t>(position), static_cast<uint8_t>(target));
    }
    return made;
}

/// The first starter of the walk, neither out nor missing, whose exact overall at his slot passes the test.
template <class Test>
uint32_t StarterGoal(WeeklyGoalList& list, uint32_t limit, GoalKind kind, Test test)
{
    // A full list skips the reading of the depth chart.
    if (limit == 0)
        return 0;
    const DchtRow chart(UserTeam());
    const PlayRow ratings;
    // The order of the walk decides and not the rating: the first starter who passes ends the
    // search, even if a later one is better or worse. Slots 2 and 4 are not on the walk and never
    // give such a goal.
    for (int32_t slot : kStarterWalk) {
        for (int32_t depth = 0; depth < DepthSlotStarters(SlotOf(slot)); ++depth) {
            const PlayerId player = chart.PlayerAt(SlotOf(slot), depth);
            if (player == kNoPlayer || PlayerInjuryStatus(player) == PlayStatus::Out)
                continue;
            const int32_t overall = ratings.ExactOverall(player, UserTeam(), {SlotOf(slot), InjuryEffect::Applied});
            if (test(overall))
                return WeeklyGoalsAddPlayer(list, kind, player, static_cast<uint32_t>(slot));
        }
    }
    return 0;
}

uint32_t StarGoals(WeeklyGoalList& list, uint32_t limit)
{
    // The comparison is strict, so 91 is the lowest overall that makes a star.
    return StarterGoal(list, limit, GoalKind::StarStarter, [](int32_t overall) { return overall > kStarFloor; });
}

uint32_t WeakStarterGoals(WeeklyGoalList& list, uint32_t limit)
{
    // Strict here too: 74 qualifies and 75 does not.
    return StarterGoal(list, limit, GoalKind::WeakStarter, [](int32_t overall) { return overall < kWeakCeiling; });
}

// For each slot, pairs the first starter who is out with the first healthy player below him. It
// makes one goal a slot at most, and none where nobody below is healthy.
uint32_t InjuryCoverGoals(WeeklyGoalList& list, uint32_t limit)
{
    const DchtRow chart(UserTeam());
    uint32_t made = 0;
    for (int32_t slot = 0; slot <= kLastMeasuredSlot && made < limit; ++slot) {
        const Position position = SlotOf(slot);
        std::optional<int32_t> injuredDepth;
        for (int32_t depth = 0; depth < DepthSlotStarters(position) && !injuredDepth; ++depth) {
            const PlayerId player = chart.PlayerAt(position, depth);
            if (player != kNoPlayer && PlayerInjuryStatus(player) == PlayStatus::Out)
                injuredDepth = depth;
        }
        if (!injuredDepth)
            continue;
        // The search begins right below the injured starter and goes past the starters to the
        // slot's full depth. If depth 0 is out and depth 1 is a healthy second starter, he is the
        // one named.
        for (int32_t depth = *injuredDepth + 1; depth < DepthMaxPerSlot(position); ++depth) {
            const PlayerId backup = chart.PlayerAt(position, depth);
            if (backup != kNoPlayer && PlayerInjuryStatus(backup) == PlayStatus::Healthy) {
                made += WeeklyGoalsAddInjuryCover(list, chart.PlayerAt(position, *injuredDepth), backup,
                                                  static_cast<uint32_t>(slot));
                break;
            }
        }
    }
    return made;
}

/// The team's place, from 0, among the league's teams in one season statistic.
[[nodiscard]] std::optional<int32_t> StatPlace(TeamId team, FourCc field, DbDirection direction)
{
    TeamId row = kNoTeam;
    DbScan teams("select TGID into ? from TSSE where TGID <= ? order by ? ?"_q, &row, kLastLeagueTeam, field,
                 direction);
    while (teams.Next()) {
        if (row == team)
            return teams.RowNumber();
    }
    // A team that is not found gives no place, and so does a failed scan; only the failure is
    // noted for the new week.
    NoteFailure(teams.Result());
    return std::nullopt;
}

[[nodiscard]] bool RankedPlace(std::optional<int32_t> place)
{
    return place && *place >= kFirstRankedPlace && *place <= kLastRankedPlace;
}

// Makes one goal at most. The running goal is tried first, so the passing goal is considered only
// when one of the two running places is out of range.
uint32_t PlayMixGoals(WeeklyGoalList& list, uint32_t limit)
{
    const TeamId opponent = NextOpponent(UserTeam());
    if (limit == 0 || opponent == kNoTeam)
        return 0;
    if (RankedPlace(StatPlace(opponent, "tsdy"_cc, DbDirection::Ascending)) &&
        RankedPlace(StatPlace(UserTeam(), "tsor"_cc, DbDirection::Descending)))
        return WeeklyGoalsAddPlain(list, GoalKind::RunPlays);
    if (RankedPlace(StatPlace(opponent, "tsdp"_cc, DbDirection::Ascending)) &&
        RankedPlace(StatPlace(UserTeam(), "tsop"_cc, DbDirection::Descending)))
        return WeeklyGoalsAddPlain(list, GoalKind::PassPlays);
    return 0;
}

[[nodiscard]] int32_t Rating(PlayerId player)
{
    return PlayRow().Overall(player);
}

// Cuts the players to the room of a goal and fills the rest with kNoPlayer, which is the mark at
// which MatchupProgress stops.
[[nodiscard]] std::array<PlayerId, kMatchupPlayers> Listed(std::span<const PlayerId> players)
{
    std::array<PlayerId, kMatchupPlayers> listed;
    listed.fill(kNoPlayer);
    std::ranges::copy(players.first(std::min(players.size(), listed.size())), listed.begin());
    return listed;
}

uint32_t ReceiverMatchup(WeeklyGoalList& list, uint32_t limit)
{
    constexpr int32_t kReceiverSlot = static_cast<int32_t>(Position::WR);
    constexpr int32_t kCornerSlot = static_cast<int32_t>(Position::CB);
    constexpr int32_t kDepths = 3;
    struct MatchupSide {
        int32_t userSlot;
        int32_t opponentSlot;
        GoalKind favoured;  ///< at depth 0; the user's player is the better one
        GoalKind outmatched;
    };
    // The first kinds lie three apart because the depth, 0 to 2, is added to them. The user's
    // corner at depth 2, when outmatched, gets 12 + 2 = 14.
    static constexpr std::array<MatchupSide, 2> kSides{
        {{kReceiverSlot, kCornerSlot, static_cast<GoalKind>(3), static_cast<GoalKind>(6)},
         {kCornerSlot, kReceiverSlot, static_cast<GoalKind>(9), static_cast<GoalKind>(12)}}};
    const TeamId opponent = NextOpponent(UserTeam());
    if (limit == 0 || opponent == kNoTeam)
        return 0;
    for (const MatchupSide& side : kSides) {
        for (int32_t depth = 0; depth < kDepths; ++depth) {
            const std::optional<PlayerId> own = DepthHealthyPlayer(UserTeam(), side.userSlot, depth);
            const std::optional<PlayerId> other = DepthHealthyPlayer(opponent, side.opponentSlot, depth);
            // A depth where either team has no healthy player is passed over. The first complete
            // pair makes the goal and ends the search, so a lower depth or the other side is
            // reached only through gaps.
            if (!own || !other)
                continue;
            const bool favoured = Rating(*other) < Rating(*own) + kMatchupMargin;
            const GoalKind kind = KindAt(favoured ? side.favoured : side.outmatched, depth);
            const std::array<PlayerId, 1> player{*own};
            return WeeklyGoalsAddMatchup(list, kind, Listed(player));
        }
    }
    return 0;
}

/// A depth-chart place of a group that a matchup compares.
struct GroupPlace {
    int32_t slot;
    int32_t depth;
};

/// The players of the places, or nothing when one is missing.
[[nodiscard]] std::optional<std::vector<PlayerId>> GroupPlayers(TeamId team, std::span<const GroupPlace> places)
{
    // One missing player drops the whole group, so the means compared are always taken over full
    // groups.
    const DchtRow chart(team);
    std::vector<PlayerId> players;
    for (const GroupPlace& place : places) {
        const PlayerId player = chart.PlayerAt(SlotOf(place.slot), place.depth);
        if (player == kNoPlayer)
            return std::nullopt;
        players.push_back(player);
    }
    return players;
}

// Needs at least one player, as the sum is divided by their number. Its callers pass full groups,
// and no group is empty.
[[nodiscard]] int32_t MeanRating(const std::vector<PlayerId>& players)
{
    int32_t sum = 0;
    for (PlayerId player : players)
        sum += Rating(player);
    return sum / static_cast<int32_t>(players.size());
}

/// A matchup of the user's group against the opponent's, on the user's side of the ball (0) and on the other (1).
struct GroupMatchup {
    std::span<const GroupPlace> offence;
    std::span<const GroupPlace> defence;
    std::array<GoalKind, 2> defenceWeaker;  ///< by side
    std::array<GoalKind, 2> offenceWeaker;
};

// Tries the user's offence first and his defence second, and the first side with a clear gap gives
// the only goal. A side with a missing player is skipped.
uint32_t GroupMatchupGoal(WeeklyGoalList& list, uint32_t limit, const GroupMatchup& matchup)
{
    const TeamId opponent = NextOpponent(UserTeam());
    if (limit == 0 || opponent == kNoTeam)
        return 0;
    for (size_t side = 0; side < 2; ++side) {
        const TeamId offenceTeam = side == 0 ? UserTeam() : opponent;
        const TeamId defenceTeam = side == 0 ? opponent : UserTeam();
        const auto offence = GroupPlayers(offenceTeam, matchup.offence);
        const auto defence = GroupPlayers(defenceTeam, matchup.defence);
        if (!offence || !defence)
            continue;
        const int32_t offenceMean = MeanRating(*offence);
        const int32_t defenceMean = MeanRating(*defence);
        // The goal lists the user's players whichever group is the weaker, since it is their
        // progress that will be measured.
        const std::vector<PlayerId>& own = side == 0 ? *offence : *defence;
        // The gap has to be more than 9: means of 85 and 75 make a goal, while 85 and 76 do not.
        if (defenceMean < offenceMean - kMatchupMargin)
            return WeeklyGoalsAddMatchup(list, matchup.defenceWeaker[side], Listed(own));
        if (offenceMean < defenceMean - kMatchupMargin)
            return WeeklyGoalsAddMatchup(list, matchup.offenceWeaker[side], Listed(own));
    }
    return 0;
}

// Pairs of slot and depth on the chart. A slot with two starters appears twice, as 12 does in the
// defensive line, with depths 0 and 1.
constexpr std::array<GroupPlace, 5> kLinemen{{{5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}};
constexpr std::array<GroupPlace, 4> kDefensiveLine{{{10, 0}, {12, 0}, {12, 1}, {11, 0}}};
constexpr std::array<GroupPlace, 6> kRunBlockers{{{5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {1, 0}}};
constexpr std::array<GroupPlace, 7> kFront{{{10, 0}, {12, 0}, {12, 1}, {11, 0}, {13, 0}, {14, 0}, {15, 0}}};
constexpr std::array<GroupPlace, 3> kPassers{{{0, 0}, {3, 0}, {3, 1}}};
constexpr std::array<GroupPlace, 4> kCover{{{16, 0}, {16, 1}, {17, 0}, {23, 0}}};

[[nodiscard]] constexpr GoalKind Kind(uint32_t number)
{
    return static_cast<GoalKind>(number);
}

uint32_t LineMatchup(WeeklyGoalList& list, uint32_t limit)
{
    return GroupMatchupGoal(list, limit, {kLinemen, kDefensiveLine, {Kind(15), Kind(17)}, {Kind(16), Kind(18)}});
}

uint32_t RunMatchup(WeeklyGoalList& list, uint32_t limit)
{
    // Each outcome of each side has a kind of its own, as the line matchup's have.
    return GroupMatchupGoal(list, limit, {kRunBlockers, kFront, {Kind(19), Kind(21)}, {Kind(20), Kind(22)}});
}

uint32_t PassMatchup(WeeklyGoalList& list, uint32_t limit)
{
    return GroupMatchupGoal(list, limit, {kPassers, kCover, {Kind(23), Kind(26)}, {Kind(24), Kind(25)}});
}

// The arrays are static, so the returned span stays valid after the call.
[[nodiscard]] std::span<const Generator> GeneratorsOf(GoalCategory category)
{
    static constexpr std::array<Generator, 1> kStaff{StaffGoals};
    static constexpr std::array<Generator, 1> kResign{ResignGoals};
    static constexpr std::array<Generator, 1> kRoster{RosterGoals};
    static constexpr std::array<Generator, 1> kDraft{DraftGoals};
    static constexpr std::array<Generator, 1> kGroups{GroupGoals};
    // The order is a priority: each generator gets only the room the ones before it have left, so
    // an early one can crowd out the last.
    static constexpr std::array<Generator, 8> kGameWeek{ReceiverMatchup, LineMatchup,     RunMatchup,
                                                        PassMatchup,     PlayMixGoals,    WeakStarterGoals,
                                                        StarGoals,       InjuryCoverGoals};
    switch (category) {
    case GoalCategory::StaffWeek:
        return kStaff;
    case GoalCategory::Resigning:
        return kResign;
    case GoalCategory::FreeAgency:
    case GoalCategory::LateFreeAgency:
        return kRoster;
    case GoalCategory::Draft:
        return kDraft;
    case GoalCategory::TrainingCamp:
        return kGroups;
    case GoalCategory::GameWeek:
        return kGameWeek;
    case GoalCategory::NoTeam:
    case GoalCategory::None:
        break;
    }
    // Without a category that makes goals the span is empty and the loop over it does nothing.
    return {};
}

// The flags go by place in the list and not by goal. Places beyond the count stay false.
[[nodiscard]] std::array<bool, kGoalsPerSide> AchievedFlags(const WeeklyGoalList& list)
{
    std::array<bool, kGoalsPerSide> flags{};
    for (uint32_t i = 0; i < list.counts[kCurrent]; ++i)
        flags[i] = list.slots[kCurrent][i].achieved == 1;
    return flags;
}

void Notify(GoalNotice notice)
{
    if (State().notice)
        State().notice(notice);
}

// The category is judged by the caller; a update that is not due is a success, not a failure.
DbResult UpdateWhen(bool due, GoalNotices notices)
{
    return due ? WeeklyGoalsUpdate(notices) : DbResult::Ok;
}

}  // namespace

void WeeklyGoalsSetNoticeHook(std::function<void(GoalNotice)> hook)
{
    State().notice = std::move(hook);
}

// Tells where the true overall lies in the range the user sees: 77 in a range of 70 to 80 gives
// 70. A true value above the range gives more than 100, and it is left to the callers to cap it.
uint8_t PlayerRangeProgress(PlayerId player, Position slot)
{
    PlayRow row;
    // No player, or one whose row cannot be selected, has made no progress.
    if (player == kNoPlayer || !row.Select(player))
        return 0;
    const PlayRow::Look look{slot, InjuryEffect::Applied};
    const int32_t exact = row.ExactOverall(player, UserTeam(), look);
    const int32_t low = row.LowOverall(player, UserTeam(), look);
    const int32_t high = row.HighOverall(player, UserTeam(), look);
    if (exact == kUnknownRating || low == kUnknownRating || high == kUnknownRating)
        return 0;
    // A range with no width means that the rating is fully known, which completes the measure; it
    // also keeps the division below from dividing by zero.
    if (low == high)
        return kPercent;
    // A true value below the range the user sees is no progress at all; it must not pass for a complete goal.
    const int32_t progress = (exact - low) * kPercent / (high - low);
    return static_cast<uint8_t>(std::clamp(progress, 0, static_cast<int32_t>(UINT8_MAX)));
}

uint8_t PlayerOwnRangeProgress(PlayerId player)
{
    return PlayerRangeProgress(player, Position::None);
}

// Scales the raw measure to 0 to 100 and sets the achieved mark from it. The goal is achieved only
// at exactly 100, and as integer division rounds down, a plain measure of 74 gives 98 and is still
// open.
void WeeklyGoalMeasure(WeeklyGoal& goal)
{
    // The cap comes before the narrowing to a byte below, so that a play mix of 300 percent cannot
    // wrap round.
    int32_t measure = std::min(RawMeasure(goal), kPercent);
    if (goal.kind == GoalKind::BuildGroup)
        measure = std::min(measure, kGroupCap) * kPercent / kGroupCap;
    else if (goal.kind != GoalKind::RunPlays && goal.kind != GoalKind::PassPlays && goal.kind != GoalKind::FillRoster)
        measure = std::min(measure, kPlainCap) * kPercent / kPlainCap;
    goal.progress = static_cast<uint8_t>(measure);
    goal.achieved = measure == kPercent ? 1 : 0;
}

// Roster counts are taken once for the whole list and released after it. If they cannot be read,
// the function returns before any goal has been changed.
DbResult WeeklyGoalsMeasureAll(WeeklyGoalList& list)
{
    DB_TRY(RosterCountsTake());
    State().measure = DbResult::Ok;
    auto& goals = list.slots[kCurrent];
    const uint32_t count = list.counts[kCurrent];
    for (uint32_t i = 0; i < count; ++i)
        WeeklyGoalMeasure(goals[i]);
    std::span<WeeklyGoal> week(goals.data(), count);
    // Puts the goals with the least progress first, so the achieved ones gather at the end.
    ExchangeSort(week, [](const WeeklyGoal& later, const WeeklyGoal& held) { return later.progress < held.progress; });
    RosterCountsFree();
    // Returned only after the counts are released. A failed read makes the callers stop before
    // they save, so a 0 that came from it does not reach the stored goals.
    return std::exchange(State().measure, DbResult::Ok);
}

// Gives 0 outside a measurement run, so a roster goal measured on its own would show no progress;
// WeeklyGoalsMeasureAll takes the counts first.
int32_t RosterAvailableAt(uint32_t rosterPosition)
{
    const std::optional<PositionCounts>& available = State().available;
    if (!available || rosterPosition >= kRosterPositionCount)
        return 0;
    return (*available)[rosterPosition];
}

bool WeeklyGoalsPromptAllowed()
{
    return Season().GetTaskType() != TaskType::SelectClothing;
}

void WeeklyGoalsPromptShown()
{
    State().promptShown = true;
}

bool WeeklyGoalsPromptWasShown()
{
    return State().promptShown;
}

DbResult WeeklyGoalsUpdate(GoalNotices notices)
{
    // While a simulation runs, and between two tasks, the goals are left as they are.
    const RunState state = Season().GetRunState();
    if (state == RunState::SimRun || state == RunState::Idle)
        return DbResult::Ok;
    WeeklyGoalList list;
    DB_TRY(WeeklyGoalsLoad(list));
    // Taken before measuring, which overwrites the marks and changes the order of the list.
    const std::array<bool, kGoalsPerSide> before = AchievedFlags(list);
    const uint32_t achievedBefore = WeeklyGoalsAchievedCount(list, kCurrent);
    DB_TRY(WeeklyGoalsMeasureAll(list));
    // Saved ahead of every notice check, so progress is kept even when no goal changes its state.
    DB_TRY(WeeklyGoalsSave(list));
    const std::array<bool, kGoalsPerSide> after = AchievedFlags(list);
    // Only the number of achieved goals is compared, so one gained and one lost in the same update
    // raise no notice.
    if (WeeklyGoalsAchievedCount(list, kCurrent) == achievedBefore)
        return DbResult::Ok;
    bool gained = false;
    bool lost = false;
    for (size_t i = 0; i < kGoalsPerSide; ++i) {
        gained = gained || (!before[i] && after[i]);
        lost = lost || (before[i] && !after[i]);
    }
    // Done before the check for quiet updates, so a lost goal lets the prompt come again even when
    // nobody is told of it.
    if (lost)
        State().promptShown = false;
    const bool all = WeeklyGoalsOpenCount(list, kCurrent) == 0;
    if (notices == GoalNotices::Quiet)
        return DbResult::Ok;
    // One notice at most, and the completed list goes before a single goal lost or gained.
    if (all)
        Notify(GoalNotice::AllAchieved);
    else if (lost)
        Notify(GoalNotice::Lost);
    else if (gained)
        Notify(GoalNotice::Gained);
    return DbResult::Ok;
}

// Measures and saves in every period; the category only decides whether the user is told.
DbResult WeeklyGoalsUpdateIfStaffPeriod()
{
    const bool staffWeek = WeeklyGoalCategory() == GoalCategory::StaffWeek;
    return WeeklyGoalsUpdate(staffWeek ? GoalNotices::Shown : GoalNotices::Quiet);
}

DbResult WeeklyGoalsUpdateUnlessStaffPeriod()
{
    const bool staffWeek = WeeklyGoalCategory() == GoalCategory::StaffWeek;
    return WeeklyGoalsUpdate(staffWeek ? GoalNotices::Quiet : GoalNotices::Shown);
}

// Outside a game week this does nothing at all, not even a quiet update.
DbResult WeeklyGoalsUpdateIfGameWeek()
{
    return UpdateWhen(WeeklyGoalCategory() == GoalCategory::GameWeek, GoalNotices::Shown);
}

DbResult WeeklyGoalsUpdateIfDraft()
{
    return UpdateWhen(WeeklyGoalCategory() == GoalCategory::Draft, GoalNotices::Shown);
}

DbResult WeeklyGoalsUpdateQuiet()
{
    return UpdateWhen(WeeklyGoalCategory() != GoalCategory::NoTeam, GoalNotices::Quiet);
}

DbResult WeeklyGoalsNewWeek(bool* made)
{
    // Cleared first, so every early return, by failure or for lack of a category, reports that no
    // week was made.
    if (made != nullptr)
        *made = false;
    WeeklyGoalList list;
    DB_TRY(WeeklyGoalsLoad(list));
    // The old goals are measured a last time, so that they are rolled over with their final
    // progress.
    DB_TRY(WeeklyGoalsMeasureAll(list));
    WeeklyGoalsRollOver(list);
    const GoalCategory category = WeeklyGoalCategory();
    // Returns ahead of the save below and of the reset of the prompt.
    if (category == GoalCategory::None)
        return DbResult::Ok;
    uint32_t goals = 0;
    // Clears what an update outside this run may have noted, so that only these generators can
    // fail the new week.
    State().generation = DbResult::Ok;
    for (Generator generator : GeneratorsOf(category)) {
        // Two limits apply: the goals made in this run and the places already taken in the list.
        if (goals >= kGoalsPerSide || Full(list))
            break;
        goals += generator(list, kGoalsPerSide - goals);
    }
    // A failed read in any generator stops the week before the save, so a list made from partial
    // data is not stored.
    DB_TRY(std::exchange(State().generation, DbResult::Ok));
    DB_TRY(WeeklyGoalsSave(list));
    State().promptShown = false;
    if (made != nullptr)
        *made = true;
    return DbResult::Ok;
}

// Posts one event at each offseason moment and one for each scouting report meeting between the
// start of the preseason and the end of the postseason. The first failed insert ends the call, and
// the events posted before it stay.
DbResult WeeklyGoalsPostEvents(int32_t eventKind)
{
    static constexpr std::array kGoalMoments{Milestone::OffseasonStart,  Milestone::ResigningStart,
                                             Milestone::FreeAgencyStart, Milestone::DraftStart,
                                             Milestone::DraftEnd,        Milestone::TrainingCampStart};
    SeasonManager& season = Season();
    const auto kind = static_cast<EventKind>(eventKind);
    for (Milestone moment : kGoalMoments)
        DB_TRY(season.InsertEvent(kind, CalEventSlot(moment)));
    const Slot first = CalEventSlot(Milestone::PreseasonStart);
    const Slot end = CalEventSlot(Milestone::PostseasonEnd);
    std::vector<Slot> gameWeeks;
    CalendarTable& tasks = *season.CursorOfKind(CalendarKind::Tasks);
    tasks.Rewind();
    while (tasks.NextOfType(static_cast<int32_t>(TaskType::ScoutingReportMeeting))) {
        // The meeting's slot is taken back to the start of its day, so the event falls at the
        // beginning of the day whatever the hour of the meeting.
        const Slot day = CalDayStart(static_cast<Slot>(tasks.CurrentEntry().slot));
        if (CalSlotInRange(day, first, end))
            gameWeeks.push_back(day);
    }
    // Posting changes the calendar; the rows are read in full first.
    for (Slot day : gameWeeks)
        DB_TRY(season.InsertEvent(kind, day));
    return DbResult::Ok;
}

}  // namespace franchise
