// The conditions that look at the user's roster and last game: depth-chart proposals, sleeper picks, staff
// vacancies and the box score of the last game.
#include "franchise/office/conversation/conversation_roster_rules.h"
#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staffing.h"

#include <algorithm>

namespace franchise {
namespace {

// Tests conversation conditions against the database rows of the user's team. Three of the four
// public functions also store or send what they find, so evaluating one of them is not a pure
// query. The depth proposal loads the chart once and searches it for a weak starter and a better
// backup. The sleeper pick makes two random draws, first for the quality of the tip and then for
// the player. The box-score conditions find the last opponent through the game number that both
// teams' rows share. Missing rows give a false or empty result, and the session is written only
// once a function's tests have passed.
constexpr int32_t kLastDepthSlot = 25;
constexpr int32_t kLastOffensiveSlot = 9;
constexpr int32_t kLastDefensiveSlot = 18;
constexpr int32_t kLastListedDepth = 5;
// Both searches compare strictly against these starting values, so a starter must rate below 100
// and a backup above 11 to be picked at all.
constexpr int32_t kStarterOverallStart = 100;
constexpr int32_t kBackupOverallStart = 11;
/// A starter is weighed as he can play now: one who is out hurt is worth what his injury leaves of him. The healthy
/// are not changed by it.
constexpr PlayRow::Look kAsHePlaysNow{Position::None, InjuryEffect::Applied};

enum class InjuryState : int32_t { Healthy = 0, PlaysHurt = 1, Out = 2 };
// Compared with INJL: a length of 9 still counts as playing hurt, 10 or more as out.
constexpr int32_t kLongestPlayingHurt = 9;

InjuryState InjuryOf(PlayerId player)
{
    int32_t length = 0;
    // Having no injury row is the normal sign of health. A query that fails for another reason
    // reads as healthy too.
    if (DbExec("select INJL into ? from INJY where PGID = ?"_q, &length, player) != DbResult::Ok)
        return InjuryState::Healthy;
    return length <= kLongestPlayingHurt ? InjuryState::PlaysHurt : InjuryState::Out;
}

// One row of the depth chart. A player can have several, one for each slot he is listed at, which
// is why StartsOnSide searches the whole chart.
struct Listing {
    PlayerId player;
    int32_t slot;
    int32_t depth;
};

std::vector<Listing> DepthChart(TeamId team)
{
    std::vector<Listing> chart;
    Listing row{};
    // The scan writes each row into the same bound variables, so the row has to be copied into the
    // chart before the next step overwrites it.
    DbScan rows("select PGID into ?, PPOS into ?, ddep into ? from DCHT where TGID = ?"_q, &row.player, &row.slot,
                &row.depth, team);
    while (rows.Next())
        chart.push_back(row);
    return chart;
}

bool SameSide(int32_t a, int32_t b)
{
    // Slots 0 to 9 are one side, 10 to 18 the second, and everything above 18 the third. Slots 9
    // and 10 are therefore on different sides, while 19 and 25 share one.
    const auto side = [](int32_t slot) { return slot <= kLastOffensiveSlot ? 0 : slot <= kLastDefensiveSlot ? 1 : 2; };
    return side(a) == side(b);
}

// Tells whether the player already starts anywhere on the side that the slot belongs to. Depth
// counts from 0: in a slot with two starters, depths 0 and 1 start and depth 2 is a backup.
bool StartsOnSide(const std::vector<Listing>& chart, PlayerId player, int32_t slot)
{
    return std::ranges::any_of(chart, [&](const Listing& l) {
        return l.player == player && SameSide(l.slot, slot) &&
               l.depth < DepthSlotStarters(static_cast<Position>(l.slot));
    });
}

// ---- box scores

TeamId LastOpponent()
{
    const TeamId user = FranUserTeamId();
    int32_t game = 0;
    // One row of the user's team is enough, since only its game number is needed. With no row
    // there is no last game to look up, and the caller gets kNoTeam.
    if (DbExec("select SGNM into ? from BOFF where TGID = ?"_q, &game, user) != DbResult::Ok)
        return kNoTeam;
    TeamId team = kNoTeam;
    DbScan teams("select TGID into ? from BOFF where SGNM = ?"_q, &team, game);
    while (teams.Next()) {
        // Rows of both teams carry the game number, so the first one that isn't the user's names
        // the opponent.
        if (team != user)
            return team;
    }
    return kNoTeam;
}

enum class TeamStat { PassingYards, Interceptions, RushingYards, Sacks, TotalYards, FumblesLost };

std::optional<int32_t> Stat(TeamId team, TeamStat stat)
{
    int32_t value = 0;
    // Starting from NoRow makes a stat that matches no case come out as none instead of as a zero.
    DbResult result = DbResult::NoRow;
    switch (stat) {
    case TeamStat::PassingYards:
        result = DbExec("select tsop into ? from BTES where TGID = ?"_q, &value, team);
        break;
    case TeamStat::Interceptions:
        result = DbExec("select tspi into ? from BTES where TGID = ?"_q, &value, team);
        break;
    case TeamStat::RushingYards:
        result = DbExec("select tsor into ? from BTES where TGID = ?"_q, &value, team);
        break;
    case TeamStat::Sacks:
        result = DbExec("select tssk into ? from BTES where TGID = ?"_q, &value, team);
        break;
    case TeamStat::TotalYards:
        result = DbExec("select tsTy into ? from BTES where TGID = ?"_q, &value, team);
        break;
    case TeamStat::FumblesLost:
        result = DbExec("select tsfl into ? from BTES where TGID = ?"_q, &value, team);
        break;
    }
    if (result != DbResult::Ok)
        return std::nullopt;
    return value;
}

/// The position group of the box-score conditions, or none.
std::optional<int32_t> BoxGroup(int32_t position)
{
    struct Row {
        int32_t first;
        int32_t last;
    };
    // The index of a row is the group number, so kQuarterbacks, kRunningBacks and kReceivers
    // depend on this order. Position 2 falls in {1, 2} and gives group 1; position 21 is in no row
    // and gives none.
    constexpr Row kGroups[] = {{0, 0}, {1, 2}, {3, 3}, {4, 4}, {5, 9}, {10, 12}, {13, 15}, {16, 18}, {19, 20}};
    for (size_t g = 0; g < std::size(kGroups); ++g) {
        if (position >= kGroups[g].first && position <= kGroups[g].last)
            return static_cast<int32_t>(g);
    }
    return std::nullopt;
}

struct GroupSums {
    int32_t passYards = 0;
    int32_t passTouchdowns = 0;
    int32_t catchYards = 0;
    int32_t catchTouchdowns = 0;
    int32_t rushYards = 0;
    int32_t rushTouchdowns = 0;
};

// Adds up the user's box-score lines for the players of one position group. None means that the
// team has no lines at all; a group without any player in the box score still gives sums of zero,
// which satisfy the "fewer than" conditions.
std::optional<GroupSums> BoxSums(int32_t group)
{
    struct Line {
        PlayerId player;
        GroupSums sums;
    };
    std::vector<Line> lines;
    Line line{};
    DbScan rows("select PGID into ?, gaya into ?, gatd into ?, gcya into ?, gctd into ?, guya into ?, gutd into ? "
                "from BOFF where TGID = ?"_q,
                &line.player, &line.sums.passYards, &line.sums.passTouchdowns, &line.sums.catchYards,
                &line.sums.catchTouchdowns, &line.sums.rushYards, &line.sums.rushTouchdowns, FranUserTeamId());
    while (rows.Next())
        lines.push_back(line);
    if (lines.empty())
        return std::nullopt;
    GroupSums total;
    for (const Line& l : lines) {
        int32_t position = 0;
        // An empty BoxGroup result is unequal to any group number, so players outside the groups
        // are skipped along with those whose position can't be read.
        if (DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, l.player) != DbResult::Ok ||
            BoxGroup(position) != group)
            continue;
        total.passYards += l.sums.passYards;
        total.passTouchdowns += l.sums.passTouchdowns;
        total.catchYards += l.sums.catchYards;
        total.catchTouchdowns += l.sums.catchTouchdowns;
        total.rushYards += l.sums.rushYards;
        total.rushTouchdowns += l.sums.rushTouchdowns;
    }
    return total;
}

constexpr int32_t kQuarterbacks = 0;
constexpr int32_t kRunningBacks = 1;
constexpr int32_t kReceivers = 2;

// ---- sleepers

struct RolePositions {
    StaffPost role;
    std::array<int32_t, 5> positions;
    size_t count;
};
constexpr RolePositions kRolePositions[] = {
    {StaffPost::SpecialTeams, {19, 20, 21, 22}, 4},
    {StaffPost::Quarterbacks, {0}, 1},
    {StaffPost::RunningBacks, {1, 2, 25}, 3},
    {StaffPost::Receivers, {3}, 1},
    {StaffPost::TightEnds, {4}, 1},
    {StaffPost::OffensiveLine, {5, 6, 7, 8, 9}, 5},
    {StaffPost::DefensiveLine, {10, 11, 12}, 3},
    {StaffPost::Linebackers, {13, 14, 15}, 3},
    {StaffPost::DefensiveBacks, {16, 17, 18}, 3},
};

}  // namespace

// Finds the lowest-rated starter and the highest-rated free backup of one slot in a single pass,
// and records them if the backup is strictly better. With starters at 80 and 70 and a backup at
// 74, the pair is 70 and 74; a backup at 70 gives no proposal.
bool DepthProposalCondition(ConversationSession& session, int32_t slot, int32_t depthSlot, ProposalList list)
{
    constexpr int32_t kOffseason = 19;
    constexpr int32_t kTrainingCamp = 18;
    // Proposals stop in period 19 except while period 18 also holds, the same exception that
    // InjuriesCount makes.
    if (depthSlot < 0 || depthSlot > kLastDepthSlot ||
        (CalNowInPeriod(static_cast<Period>(kOffseason)) && !CalNowInPeriod(static_cast<Period>(kTrainingCamp))))
        return false;
    const TeamId team = FranUserTeamId();
    const std::vector<Listing> chart = DepthChart(team);
    const int32_t starters = DepthSlotStarters(static_cast<Position>(depthSlot));
    PlayRow players;
    std::optional<PlayerId> weakest;
    int32_t weakestOverall = kStarterOverallStart;
    std::optional<PlayerId> best;
    int32_t bestOverall = kBackupOverallStart;
    for (const Listing& l : chart) {
        if (l.slot != depthSlot || l.depth > kLastListedDepth)
            continue;
        const InjuryState injury = InjuryOf(l.player);
        if (l.depth < starters) {
            // The Healthy list takes only uninjured starters and the Injured list only those who
            // are out. A starter who plays hurt is proposed for replacement by neither.
            const bool considered =
                list == ProposalList::Healthy ? injury == InjuryState::Healthy : injury == InjuryState::Out;
            const int32_t overall = players.ExactOverall(l.player, team, kAsHePlaysNow);
            // The strict comparison keeps the first of equally rated starters in chart order; the
            // backup search below does the same.
            if (considered && overall < weakestOverall) {
                weakestOverall = overall;
                weakest = l.player;
            }
            continue;
        }
        // A backup must be fit, must not already start elsewhere on this side, and must not be in
        // a proposal of this session, so that one player isn't offered for two jobs.
        if (injury != InjuryState::Healthy || StartsOnSide(chart, l.player, depthSlot) ||
            session.ProposalHas(static_cast<uint16_t>(l.player)))
            continue;
        const int32_t overall = players.ExactOverall(l.player, team);
        if (overall > bestOverall) {
            bestOverall = overall;
            best = l.player;
        }
    }
    // Either search may have found nobody. The ratings are only worth comparing when both players
    // exist.
    if (!weakest || !best || weakestOverall >= bestOverall)
        return false;
    session.AddDepthProposal(static_cast<int32_t>(list),
                             {static_cast<uint16_t>(*weakest), static_cast<uint16_t>(*best), slot, depthSlot, false});
    return true;
}

// Picks a random draft prospect from the positions that the slot's staff member covers. A good
// roll limits the choice to prospects of 75 or more and a bad roll to those below 75, so a true
// result doesn't say that the tip is a good one.
bool SleeperPickCondition(ConversationSession& session, int32_t slot)
{
    constexpr int32_t kChanceBase = 20;
    constexpr float kChanceFactor = 0.0101010f;
    constexpr float kChanceScale = 30.0f;
    constexpr int32_t kRolls = 100;
    constexpr int32_t kSleeperOverall = 75;
    // A sleeper is a scout's tip in a meeting; its draws come from the stream that the league's results do not use.
    constexpr core::RandomStream kSleeperStream = core::RandomStream::Scene;
    const StaffPost role = SlotRole(slot);
    const auto found = std::ranges::find(kRolePositions, role, &RolePositions::role);
    if (slot < 0 || slot >= kConversationSlots || found == std::end(kRolePositions))
        return false;
    const std::optional<SkivorId> skivor = FranSkivorByTeamRole(FranUserTeamId(), role);
    if (!skivor)
        return false;
    SkvrRow row;
    // The first listed position stands for the whole group, so its order in kRolePositions
    // matters: running backs are judged by the rating for position 1.
    const int32_t skill =
        (row.PositionRating(*skivor, static_cast<Position>(found->positions[0])) + row.Chpe(*skivor)) / 2;
    // A skill of 50 gives 50 * 0.010101 * 30 = 15.15, cut to 15, and a chance of 35. The cast
    // drops the fraction, and skill 0 still leaves 20.
    const auto chance = kChanceBase + static_cast<int32_t>(static_cast<float>(skill) * kChanceFactor * kChanceScale);
    // This roll is made before the pool is read, so the stream moves on even if no candidate turns
    // up.
    const bool keenEye = core::RandomInRange(kSleeperStream, kRolls) < chance;
    std::vector<PlayerId> candidates;
    PlayerId player = 0;
    int32_t position = 0;
    int32_t overall = 0;
    DbScan pool("select PGID into ?, PPOS into ?, POVR into ? from PLAY where TGID = ?"_q, &player, &position, &overall,
                kDraftPoolTeam);
    while (pool.Next()) {
        // Searching the full array would let the zero padding match position 0 for roles that
        // don't cover it.
        const auto positions = std::span(found->positions).first(found->count);
        if (std::ranges::find(positions, position) == positions.end())
            continue;
        if (keenEye ? overall >= kSleeperOverall : overall < kSleeperOverall)
            candidates.push_back(player);
    }
    if (candidates.empty())
        return false;
    session.SetSleeper(slot, static_cast<uint16_t>(candidates[static_cast<size_t>(
                                 core::RandomInRange(kSleeperStream, static_cast<int32_t>(candidates.size())))]));
    return true;
}

// Acts as well as tests: each true result has set the vacancy flag, sent a mail and inserted a
// calendar event. A role that is filled or out of range changes nothing.
bool StaffVacancyCondition(ConversationSession& session, int32_t role)
{
    constexpr Slot kTwoWeeks = 2 * kSlotsPerWeek;
    if (role < 0 || role >= static_cast<int32_t>(kStaffPostCount))
        return false;
    const TeamId team = FranUserTeamId();
    const auto post = static_cast<StaffPost>(role);
    if (FranSkivorByTeamRole(team, post))
        return false;
    // This post is filled on the spot instead of being reported, so the condition is false even
    // though the role was vacant.
    if (post == StaffPost::ScoutingDirector) {
        SkivorId holder = kNoSkivor;
        CheckConsistency(StaffHireForPosition(team, post, holder) == DbResult::Ok, "SCOUTING DIRECTOR NOT HIRED");
        return false;
    }
    session.SharedFlags().vacancy[static_cast<size_t>(role)] = true;
    CheckConsistency(MailInbox::Send(MailType::StaffVacancy, CalNow() + kTwoWeeks) == DbResult::Ok,
                     "STAFF VACANCY MAIL NOT SENT");
    Slot at = kNoSlot;
    // The event goes to the earlier of the next owner meeting and the next game day. If neither
    // task is found, the slot stays kNoSlot.
    for (const TaskType type : {TaskType::OwnerMeeting, TaskType::GameDay}) {
        if (const std::optional<TaskRow> task = Season().FindTaskAfter(type))
            at = std::min(at, task->slot);
    }
    CheckConsistency(Season().InsertEvent(EventKind::StaffFill, at, static_cast<uint32_t>(team)) == DbResult::Ok,
                     "STAFF VACANCY EVENT NOT ADDED");
    return true;
}

// None means that the number is not a box-score condition, and the caller goes on looking. False
// means that it is one but doesn't hold or lacks its data.
std::optional<bool> BoxScoreCondition(int32_t condition)
{
    const TeamId user = FranUserTeamId();
    const auto opponentStat = [](TeamStat stat) -> std::optional<int32_t> {
        const TeamId opponent = LastOpponent();
        if (opponent == kNoTeam)
            return std::nullopt;
        return Stat(opponent, stat);
    };
    // Has to be tested before the values are dereferenced; it is true only if each of them could
    // be read.
    const auto known = [](const auto&... values) { return (values.has_value() && ...); };
    switch (condition) {
    case 19:
    case 26: {
        const std::optional<GroupSums> sums = BoxSums(kReceivers);
        if (!sums)
            return false;
        // From 100 to 299 yards neither condition holds.
        return condition == 19 ? sums->catchYards < 100 : sums->catchYards >= 300;
    }
    case 24:
    case 30: {
        const std::optional<GroupSums> sums = BoxSums(kQuarterbacks);
        if (!sums)
            return false;
        // The two are not opposites: 320 yards without a touchdown satisfies both, through the
        // missing touchdown in 24 and through the yards in 30.
        return condition == 24 ? sums->passYards < 100 || sums->passTouchdowns == 0
                               : sums->passYards >= 300 || sums->passTouchdowns > 3;
    }
    case 25:
    case 31: {
        const std::optional<GroupSums> sums = BoxSums(kRunningBacks);
        if (!sums)
            return false;
        // These can overlap too, as 60 yards with two touchdowns satisfies 25 by the yards and 31
        // by the touchdowns.
        return condition == 25 ? sums->rushYards < 76 : sums->rushYards >= 150 || sums->rushTouchdowns > 1;
    }
    case 20: {
        const auto yards = opponentStat(TeamStat::PassingYards);
        return known(yards, Stat(user, TeamStat::Interceptions)) && *yards >= 200;
    }
    case 21:
    case 32: {
        const auto yards = opponentStat(TeamStat::RushingYards);
        if (!known(yards, Stat(user, TeamStat::Sacks)))
            return false;
        // Yards from 100 to 149 satisfy neither. The user's sacks must be readable, but their
        // number isn't compared.
        return condition == 21 ? *yards >= 150 : *yards < 100;
    }
    case 22:
    case 29: {
        const auto sacks = opponentStat(TeamStat::Sacks);
        if (!sacks)
            return false;
        return condition == 22 ? *sacks > 2 : *sacks < 0;
    }
    case 23: {
        const auto yards = opponentStat(TeamStat::TotalYards);
        return known(yards, opponentStat(TeamStat::FumblesLost)) && *yards >= 400;
    }
    case 27: {
        const auto yards = opponentStat(TeamStat::PassingYards);
        const auto picks = Stat(user, TeamStat::Interceptions);
        // True for under 100 yards or at least three interceptions: 180 yards with one pick is
        // false, 180 with three is true, and 90 with none is true.
        return known(yards, picks) && !(*yards >= 100 && *picks < 3);
    }
    case 28: {
        const auto yards = opponentStat(TeamStat::TotalYards);
        const auto fumbles = opponentStat(TeamStat::FumblesLost);
        // Both values are the opponent's own. Exactly 200 yards is enough for true, and so are
        // three lost fumbles at any yardage.
        return known(yards, fumbles) && !(*yards > 200 && *fumbles < 3);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace franchise
