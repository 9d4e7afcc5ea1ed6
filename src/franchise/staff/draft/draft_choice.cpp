/*
 * Chooses a prospect for the team on the clock, grades a pick against that choice, and measures
 * how far a team's starters fall short of the league. DraftPoolOpen fills the shared pool in
 * descending order of draft value, and the scans depend on that order. DraftCpuChoice turns roster
 * counts, draftee counts and TMEV ranks into position masks and runs the scans from the most
 * pressing mask to the loosest. The pool, the counts and the head skivor's knowledge live in
 * DraftModule(), keyed by pick and team, so a second choice for the same pick reuses them.
 * DraftClockChoice and DraftGradePick open the pool, choose and close it again. The needs report
 * works from TMEV alone and needs no pool.
 */
#include "franchise/staff/draft/draft_choice.h"

#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/draft/draft_state.h"

#include <algorithm>
#include <optional>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// The first picks of a draft go to the obvious choice.
constexpr int32_t kPicksWithoutPassing = 5;
/// Up to this pick a head skivor who passes gets a second chance.
constexpr int32_t kPicksWithSecondChance = 10;
constexpr int32_t kPassDraws = 101;
constexpr int32_t kLeastPassThreshold = 5;
// Percentage of CKNW that becomes the threshold: knowledge 90 gives 18, while 20 gives 4 and is
// raised to the least of 5.
constexpr int32_t kKnowledgeShare = 20;
/// A weakness is a rank in the bottom 70 per cent.
constexpr int32_t kStrongShare = 30;
/// A prospect rivals the starters who rate at least this share of their mean, less half a point.
constexpr int32_t kRivalPercent = 112;
constexpr int32_t kRivalOffset = 50;
/// Each draftee at a position lowers its value by this much.
constexpr int32_t kDrafteeValueCost = 20;
/// The share of the draft gone, and the least value a position needs then.
constexpr std::array<std::pair<int32_t, int32_t>, 2> kValueThresholds{{{25, 76}, {50, 51}}};
// Depth counts as wanted while the roster is below one and a half times the need, rounded down: a
// need of 3 gives a bound of 4.
constexpr int32_t kDepthPercent = 150;
constexpr int32_t kWideningStep = 25;
constexpr int32_t kLastStarterSlot = static_cast<int32_t>(Position::P);
// Same value as the default of DraftShared::knowledge. The scans test for it before they draw, so
// it is no low knowledge but a switch that turns passing off.
constexpr int32_t kNoKnowledge = -1;

using Counts = RosterCounts;

// Rounds count from 0: with 32 teams, pick 31 is in round 0 and pick 32 in round 1. DraftTeamCount
// gives at least 1 when the league can't be read, which keeps the division valid.
int32_t RoundOf(int32_t pick)
{
    return pick / DraftTeamCount();
}

// The grade table has seven rows, so later picks share the last one. kNoPick with 32 teams would
// be round 15 and becomes 6.
int32_t ScanRound(int32_t pick)
{
    return std::min(RoundOf(pick), kDraftRounds - 1);
}

// Adds up the starters over the depth slots, because slots that map to the same roster position
// must count together. Slots without a roster position are left out.
Counts StartersPerPosition()
{
    Counts starters{};
    for (int32_t slot = 0; slot <= kLastStarterSlot; ++slot) {
        const auto position = static_cast<Position>(slot);
        const RosterPosition rosterPosition = RosterPositionOf(position);
        if (rosterPosition != RosterPosition::None)
            starters[IndexOf(rosterPosition)] += DepthSlotStarters(position);
    }
    return starters;
}

// Counts the players under contract by roster position. A team without players gives zeros and Ok,
// not an error.
DbResult CountRoster(TeamId team, Counts& counts)
{
    counts = {};
    int32_t position = 0;
    DbScan rows("select PPOS into ? from PLAY where TGID = ?"_q, &position, team);
    while (rows.Next()) {
        const RosterPosition rosterPosition = RosterPositionOf(static_cast<Position>(position));
        if (rosterPosition != RosterPosition::None)
            ++counts[IndexOf(rosterPosition)];
    }
    return AllowNoRow(rows.Result());
}

/// The team's TMEV values of one kind for each roster position; zeros without a row.
DbResult TeamEvaluation(TeamId team, FourCc GroupStrengthFields::*field, RosterPositionValues& values)
{
    // The member pointer names which TMEV column of each position group is read, so that one loop
    // serves both the ranks and the averages.
    values = {};
    DbScan row("select * from TMEV where TGID = ?"_q, team);
    if (row.Next()) {
        for (const RosterPosition position : kRosterPositions)
            values[IndexOf(position)] = row.Int(GroupFieldsOf(position).*field);
    }
    return AllowNoRow(row.Result());
}

int32_t PassThreshold(int32_t knowledge)
{
    return std::max(kLeastPassThreshold, knowledge * kKnowledgeShare / kPercent);
}

// Draws against the threshold, and draws again for the first ten picks if the first draw fails.
// The second draw is made only then, so the number of random values used depends on the outcome.
bool TakesCandidate(int32_t pick, int32_t knowledge)
{
    const int32_t threshold = PassThreshold(knowledge);
    if (threshold >= FranRandom(0, kPassDraws))
        return true;
    return pick < kPicksWithSecondChance && threshold >= FranRandom(0, kPassDraws);
}

// None is ruled out first because it has no bit in the mask and must not be used as an index.
bool InMask(RosterPositionMask mask, RosterPosition position)
{
    return position != RosterPosition::None && mask.test(IndexOf(position));
}

// Builds a mask by asking the test about each roster position's index, the same index that the
// count and value arrays use.
template <class Test>
RosterPositionMask MaskOf(Test test)
{
    RosterPositionMask mask;
    for (const RosterPosition position : kRosterPositions)
        mask.set(IndexOf(position), test(IndexOf(position)));
    return mask;
}

}  // namespace

// Reloads the pool from DRPL. The flag is set only after a complete read; a failure on the way can
// leave some rows behind, which is why callers close the pool even when opening fails.
DbResult DraftPoolOpen()
{
    DraftShared& shared = DraftModule();
    shared.pool.clear();
    shared.poolOpen = false;
    // Must come before the select, which reads and sorts by the ratings that the refresh writes
    // for the team on the clock.
    DB_TRY(DraftPoolRefresh());
    PoolEntry entry;
    int32_t rosterPosition = 0;
    DbScan rows("select PGID into ?, POVR into ?, PDRP into ? from DRPL where DRTM = ? order by PWRA desc"_q,
                &entry.player, &entry.overall, &rosterPosition, kNoTeam);
    while (rows.Next()) {
        entry.rosterPosition = static_cast<RosterPosition>(rosterPosition);
        shared.pool.push_back(entry);
    }
    DB_TRY(AllowNoRow(rows.Result()));
    shared.poolOpen = true;
    return DbResult::Ok;
}

void DraftPoolClose()
{
    DraftModule().pool.clear();
    DraftModule().poolOpen = false;
}

// Lists the draftees of one team from DRPL. The order of the rows is not fixed, and the counts may
// add up to less than the list, since a draftee without a valid roster position is listed but not
// counted.
DbResult DraftTeamPicksList(TeamId team, DraftTeamPicks& picks)
{
    picks = {};
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    int32_t rosterPosition = 0;
    DbScan rows("select PGID into ?, PPOS into ?, PDRP into ? from DRPL where DRTM = ?"_q, &player, &position,
                &rosterPosition, team);
    while (rows.Next()) {
        // A team may hold more picks than there are rounds after trades: every draftee is listed.
        picks.players.push_back(player);
        picks.positions.push_back(static_cast<Position>(position));
        // The number comes from the database and becomes an array index, so both ends of the range
        // are checked.
        if (rosterPosition >= 0 && rosterPosition < static_cast<int32_t>(kRosterPositionCount))
            ++picks.counts[static_cast<size_t>(rosterPosition)];
    }
    const DbResult result = AllowNoRow(rows.Result());
    // A read that breaks off would leave a partial list that looks complete, so it is emptied.
    if (result != DbResult::Ok)
        picks = {};
    return result;
}

// Marks the positions whose rank is past the strong share. With 32 teams the strong share is 32 *
// 30 / 100 = 9, so ranks of 9 and up are weak. A team without a TMEV row has ranks of 0 and comes
// out with no weakness.
DbResult DraftWeakPositions(TeamId team, int32_t, RosterPositionMask excluded, RosterPositionMask& mask)
{
    mask.reset();
    const int32_t strong = DraftTeamCount() * kStrongShare / kPercent;
    // With three teams or fewer the share rounds down to 0, and the test below would then mark
    // every position that is not excluded.
    if (strong == 0)
        return DbResult::Ok;
    RosterPositionValues ranks{};
    DB_TRY(TeamEvaluation(team, &GroupStrengthFields::rank, ranks));
    mask = MaskOf([&](size_t i) { return ranks[i] > strong - 1 && !excluded.test(i); });
    return DbResult::Ok;
}

// Looks at the best prospect in the mask and, if the head skivor passes on him, at the next one.
// The second is taken unless he rates too far below the first. The mask is a copy, so dropping
// positions from it here does not touch the caller's.
DbResult DraftCandidateScan(TeamId team, RosterPositionMask mask, int32_t pick, int32_t knowledge, DraftScanType type,
                            PlayerId& player)
{
    player = kNoPlayer;
    const DraftShared& shared = DraftModule();
    int32_t tradedUp = 0;
    DB_TRY(AllowNoRow(DbExec("select DPUD into ? from DRPK where DPNM = ?"_q, &tradedUp, pick)));
    RosterPositionValues starters{};
    DB_TRY(TeamEvaluation(team, &GroupStrengthFields::average, starters));
    // In these cases the best candidate is taken without a random draw: the first five picks, the
    // whole-draft run, a team without a known head skivor, and a pick whose DPUD is set.
    const bool takeFirst = pick < kPicksWithoutPassing || shared.automatic || knowledge == kNoKnowledge || tradedUp;
    const int32_t round = ScanRound(pick);
    // How many rating points the second candidate may be below the first. It is borrowed from the
    // last grade of the round, with the looser or stricter column chosen by whether the scan is
    // for depth or for a need.
    const int32_t allowance = type == DraftScanType::Depth ? DraftGradeAt(round, kLastGrade).otherShortfall
                                                           : DraftGradeAt(round, kLastGrade).needShortfall;
    std::optional<PoolEntry> first;
    for (const PoolEntry& row : shared.pool) {
        if (!InMask(mask, row.rosterPosition))
            continue;
        if (type == DraftScanType::Weak) {
            // For an average of 75 the bar is (75 * 112 - 50) / 100 = 83, so a prospect rated 83
            // stays and one rated 82 does not.
            const int32_t bar = (starters[IndexOf(row.rosterPosition)] * kRivalPercent - kRivalOffset) / kPercent;
            if (row.overall < bar) {
                // The first prospect below the bar takes his whole position out of the scan. The
                // pool is sorted by draft value and not by rating, so those behind him at that
                // position are not compared at all.
                mask.reset(IndexOf(row.rosterPosition));
                if (mask.none()) {
                    // With no position left there can be no second candidate, so the one who was
                    // passed over is taken after all.
                    player = first ? first->player : kNoPlayer;
                    return DbResult::Ok;
                }
                continue;
            }
        }
        if (!first) {
            if (takeFirst || TakesCandidate(pick, knowledge)) {
                player = row.player;
                return DbResult::Ok;
            }
            first = row;
            continue;
        }
        // With an allowance of 5 and a first candidate rated 80, a second rated 75 is taken, but
        // one rated 74 sends the choice back to the first.
        player = row.overall + allowance < first->overall ? first->player : row.player;
        return DbResult::Ok;
    }
    return DbResult::Ok;
}

// Unlike DraftCandidateScan, this draws for each prospect in turn and can walk far down the pool.
// The first prospect in the mask sets the level, and the walk ends once somebody falls below it by
// more than the allowance.
DbResult DraftScanBestAvailable(RosterPositionMask mask, int32_t pick, int32_t knowledge, PlayerId& player)
{
    player = kNoPlayer;
    const DraftShared& shared = DraftModule();
    const int32_t allowance = DraftGradeAt(ScanRound(pick), kLastGrade).otherShortfall;
    std::optional<PoolEntry> first;
    std::optional<PoolEntry> previous;
    for (const PoolEntry& row : shared.pool) {
        if (!InMask(mask, row.rosterPosition))
            continue;
        if (knowledge == kNoKnowledge || PassThreshold(knowledge) >= FranRandom(0, kPassDraws)) {
            player = row.player;
            return DbResult::Ok;
        }
        if (!first) {
            first = row;
        } else if (row.overall + allowance < first->overall) {
            // Takes the last prospect before the drop. With an allowance of 5 and ratings of 80,
            // 78 and 74, the third gives 79, which is below 80, so the second is taken. previous
            // is set whenever first is, because both are filled in the same pass.
            player = previous->player;
            return DbResult::Ok;
        }
        previous = row;
    }
    // Reached when the mask matches nobody or each candidate was passed over without a large drop.
    // DraftCpuChoice then scans again with new draws.
    return DbResult::Ok;
}

// Needs an open pool; an empty one yields no player. The steps are: read the clock, refresh the
// counts if the pick or team has changed, build the masks, run the scans in order of urgency, and
// fall back on the best prospect available.
DbResult DraftCpuChoice(bool reset, DraftChoice& choice)
{
    choice = {};
    DraftShared& shared = DraftModule();
    int32_t pick = kNoPick;
    TeamId team = kNoTeam;
    const auto fail = [&](DbResult result) {
        choice = {};
        shared.needs.pick = pick;
        shared.needs.team = team;
        return result;
    };
    if (const DbResult read = DbExec("select DPNM into ?, TGID into ? from DRIN"_q, &pick, &team); read != DbResult::Ok)
        return fail(read);
    // This lasts only if the cached pick and team still match. Otherwise the block below reads the
    // knowledge anew, and the choice may pass over candidates even without reset.
    if (!reset)
        shared.knowledge = kNoKnowledge;
    // The counts are read once for each pick and team. Players who join or leave while the key
    // stays the same are not seen by later choices for that pick.
    if (shared.needs.pick != pick || shared.needs.team != team) {
        int32_t knowledge = kNoKnowledge;
        // Without such a row the knowledge stays at -1, and the team takes the first candidate of
        // each scan.
        const DbResult read =
            AllowNoRow(DbExec("select CKNW into ? from SKVR where TGID = ? and COPS = 0"_q, &knowledge, team));
        if (read != DbResult::Ok)
            return fail(read);
        shared.knowledge = knowledge;
        if (const DbResult counted = CountRoster(team, shared.needs.roster); counted != DbResult::Ok)
            return fail(counted);
        DraftTeamPicks picks;
        if (const DbResult listed = DraftTeamPicksList(team, picks); listed != DbResult::Ok)
            return fail(listed);
        shared.needs.drafted = picks.counts;
    }
    const Counts& roster = shared.needs.roster;
    const Counts& drafted = shared.needs.drafted;
    const Counts starters = StartersPerPosition();

    int32_t rounds = 0;
    if (const DbResult read = DraftRoundCount(rounds); read != DbResult::Ok)
        return fail(read);
    // Share of the draft gone at the end of this round. With seven rounds the first gives 14 and
    // needs a value of 76, the second and third give 28 and 42 and need 51, and from the fourth
    // (57) on the least value is 0.
    const int32_t share = rounds > 0 ? (RoundOf(pick) + 1) * kPercent / rounds : kPercent;
    int32_t leastValue = 0;
    // The thresholds must stay in ascending order, since the first one that covers the share wins.
    for (const auto& [upToShare, value] : kValueThresholds) {
        if (share <= upToShare) {
            leastValue = value;
            break;
        }
    }
    RosterPositionValues importance{};
    RosterPositionValues need{};
    for (const RosterPosition position : kRosterPositions) {
        importance[IndexOf(position)] = PosImportance(position);
        // Narrowed to a signed byte, so a need can be negative. The roster bound below relies on
        // the sign.
        need[IndexOf(position)] = static_cast<int8_t>(PosRosterNeed(position));
    }
    // An importance of 80 passes the first round's 76, but one draftee at the position lowers it
    // to 60, which is too little there and still enough for 51. Two draftees leave 40, which fails
    // both.
    const RosterPositionMask lowValue = MaskOf([&](size_t i) {
        const int32_t value =
            drafted[i] == 0 ? importance[i] : std::max(0, importance[i] - kDrafteeValueCost * drafted[i]);
        return value < leastValue;
    });
    // Draftees of this draft alone fill a position, whatever the roster holds. A position without
    // starters counts as filled from the beginning.
    const RosterPositionMask filled = MaskOf([&](size_t i) { return drafted[i] >= starters[i]; });
    const RosterPositionMask either = lowValue | filled;
    RosterPositionMask weak;
    if (const DbResult read = DraftWeakPositions(team, pick, either, weak); read != DbResult::Ok)
        return fail(read);
    const RosterPositionMask needed = MaskOf([&](size_t i) { return roster[i] < starters[i] && !either.test(i); });
    // The unsigned comparison makes a negative need a huge bound, so such a position is always
    // below it. A need of 0 gives a bound of 0 and is never below.
    const auto below = [&](int32_t percent) {
        return MaskOf([&](size_t i) {
            return static_cast<uint32_t>(roster[i]) < static_cast<uint32_t>(need[i] * percent) / kPercent;
        });
    };
    const RosterPositionMask depth = below(kDepthPercent);
    const RosterPositionMask short1 = below(kPercent);

    struct Step {
        RosterPositionMask mask;
        DraftScanType type;
        DraftPickKind kind;
    };
    // The order is the priority, and the first step that yields a player decides the kind. The
    // later steps give up conditions one by one: the fifth still respects value and draftees, the
    // sixth ignores low value, and the last ignores both. An empty mask is skipped without a draw.
    const std::array<Step, 7> steps{{
        {needed & weak, DraftScanType::NeedAndWeak, DraftPickKind::WeakNeed},
        {weak, DraftScanType::Weak, DraftPickKind::WeakPosition},
        {needed, DraftScanType::Need, DraftPickKind::Need},
        {depth & ~lowValue, DraftScanType::Depth, DraftPickKind::Depth},
        {short1 & ~either, DraftScanType::Need, DraftPickKind::Need},
        {short1 & ~filled, DraftScanType::Need, DraftPickKind::Need},
        {depth, DraftScanType::Depth, DraftPickKind::Depth},
    }};
    PlayerId player = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    for (const Step& step : steps) {
        if (step.mask.none())
            continue;
        if (const DbResult scan = DraftCandidateScan(team, step.mask, pick, shared.knowledge, step.type, player);
            scan != DbResult::Ok)
            return fail(scan);
        if (player != kNoPlayer) {
            kind = step.kind;
            break;
        }
    }
    if (player == kNoPlayer && !shared.pool.empty()) {
        const auto best = [&](RosterPositionMask mask, int32_t knowledge) {
            return DraftScanBestAvailable(mask, pick, knowledge, player);
        };
        // Tried first with low-value positions left out. The loop below starts again at the same
        // 150 per cent with them included.
        if (const DbResult scan = best(depth & ~lowValue, shared.knowledge); scan != DbResult::Ok)
            return fail(scan);
        // Widen the roster bound until somebody is taken. Once the mask holds every position that a roster
        // carries it can grow no more: the scans go on while a prospect stands in it, and end with no choice
        // when none does.
        const RosterPositionMask every = MaskOf([&](size_t i) { return need[i] > 0; });
        // For a need of 3 the bounds are 4, 5 and 6 at 150, 175 and 200 per cent, so each pass can
        // let in positions where the roster is already fuller.
        for (int32_t percent = kDepthPercent; player == kNoPlayer; percent += kWideningStep) {
            const RosterPositionMask mask = below(percent);
            if (mask.any()) {
                if (const DbResult scan = best(mask, shared.knowledge); scan != DbResult::Ok)
                    return fail(scan);
            }
            const bool widest = (mask & every) == every;
            if (widest &&
                std::ranges::none_of(shared.pool, [&](const PoolEntry& e) { return InMask(mask, e.rosterPosition); }))
                break;
        }
        if (player != kNoPlayer)
            kind = DraftPickKind::BestAvailable;
    }
    // The masks are handed out even without a player. DraftGradePick uses them to judge whether
    // somebody else's pick met the same need.
    choice.kind = player == kNoPlayer ? DraftPickKind::None : kind;
    choice.player = player;
    choice.weak = weak;
    choice.need = needed;
    // Marks the counts as those of this pick, so that the next choice for it skips the reads.
    shared.needs.pick = pick;
    shared.needs.team = team;
    return DbResult::Ok;
}

// Opens the pool, chooses with the knowledge kept, and closes the pool before the result is looked
// at, so that a failure does not leave it open.
DbResult DraftClockChoice(PlayerId& player, DraftPickKind& kind)
{
    player = kNoPlayer;
    kind = DraftPickKind::None;
    DraftChoice choice;
    DbResult result = DraftPoolOpen();
    if (result == DbResult::Ok)
        result = DraftCpuChoice(true, choice);
    DraftPoolClose();
    if (result != DbResult::Ok)
        return result;
    player = choice.player;
    kind = choice.kind;
    return DbResult::Ok;
}

// Repeats the computer's choice and compares the pick with it. The pool holds only prospects whose
// DRTM is kNoTeam, so the player can match the choice only while he has not yet been given to his
// team there.
DbResult DraftGradePick(TeamId team, int32_t pick, PlayerId player, int32_t& grade, int32_t& points)
{
    grade = kNotGraded;
    points = 0;
    const int32_t round = ScanRound(pick);
    int32_t value = 0;
    int32_t rosterPosition = 0;
    DB_TRY(DbExec("select PWRA into ?, PDRP into ? from DRPL where PGID = ?"_q, &value, &rosterPosition, player));
    // The choice is the one of the team on the clock, whose counts the need cache holds for this pick.
    (void)team;
    DraftChoice choice;
    DbResult result = DraftPoolOpen();
    // Without reset, a choice for a pick that is already cached makes no random draws, so the
    // yardstick is the first candidate and not one reached by passing.
    if (result == DbResult::Ok)
        result = DraftCpuChoice(false, choice);
    DraftPoolClose();
    // No choice is no error: the pick keeps kNotGraded and no points.
    if (result != DbResult::Ok || choice.player == kNoPlayer)
        return result;
    if (choice.player == player) {
        grade = 0;
        points = DraftGradeAt(round, 0).points;
        return DbResult::Ok;
    }
    const auto position = static_cast<RosterPosition>(rosterPosition);
    // Stays true for a depth or best available choice, which has no need to miss; such picks are
    // judged on draft value alone.
    bool meetsNeed = true;
    if (choice.kind == DraftPickKind::WeakNeed)
        meetsNeed = InMask(choice.weak, position) && InMask(choice.need, position);
    else if (choice.kind == DraftPickKind::WeakPosition)
        meetsNeed = InMask(choice.weak, position);
    else if (choice.kind == DraftPickKind::Need)
        meetsNeed = InMask(choice.need, position);
    if (!meetsNeed) {
        grade = kLastGrade;
        points = DraftGradeAt(round, kLastGrade).points;
        return DbResult::Ok;
    }
    int32_t bestValue = 0;
    DB_TRY(DbExec("select PWRA into ? from DRPL where PGID = ?"_q, &bestValue, choice.player));
    grade = kLastGrade;
    // A choice made for a need is not always the most valuable prospect in the pool, so a pick can
    // match or beat its value and gets the best grade.
    if (value >= bestValue) {
        grade = 0;
    } else {
        const int32_t shortfall = bestValue - value;
        const bool forNeed = choice.kind == DraftPickKind::WeakNeed || choice.kind == DraftPickKind::Need ||
                             choice.kind == DraftPickKind::WeakPosition;
        // Walks from the best grade down and stops at the first whose allowance covers the
        // shortfall. If grades 0 to 2 allowed 0, 3 and 6, a shortfall of 4 would get grade 2. If
        // none covers it, the last grade stands.
        for (int32_t g = 0; g < kDraftGrades; ++g) {
            const DraftGrade& entry = DraftGradeAt(round, g);
            if (shortfall <= (forNeed ? entry.needShortfall : entry.otherShortfall)) {
                grade = g;
                break;
            }
        }
    }
    points = DraftGradeAt(round, grade).points;
    return DbResult::Ok;
}

// Compares the average of the team's starters with the league's value at a chosen place for each
// position. A shortfall is negative where the team is above the benchmark, and a team without a
// TMEV row falls short by the full benchmark.
DbResult TeamNeedsReport(TeamId team, TeamNeeds& needs)
{
    needs = {};
    if (!TmevBuilt())
        DB_TRY(TmevBuildAll(TmevBasis::Overall));
    RosterPositionValues averages{};
    DB_TRY(TeamEvaluation(team, &GroupStrengthFields::average, averages));
    const int32_t teams = DraftTeamCount();
    for (const RosterPosition position : kRosterPositions) {
        const size_t i = IndexOf(position);
        // The more important the position, the nearer the top the benchmark is taken. With 32
        // teams, an importance of 75 gives place 25 * 32 / 100 = 8 and 100 gives place 0. An
        // importance of 0 would give 32 and is held to 31, the last place.
        const int32_t place = std::clamp((kPercent - PosImportance(position)) * teams / kPercent, 0, teams - 1);
        DB_TRY(GroupValueAtRank(position, place, needs.benchmarks[i]));
        needs.shortfalls[i] = needs.benchmarks[i] - averages[i];
    }
    return DbResult::Ok;
}

// A position's rank is the number of positions ahead of it, by shortfall and then by benchmark.
// Positions equal in both share a rank and the next one is skipped: two equal leaders are both 0,
// and the third is 2.
RosterPositionValues NeedRankOrder(const TeamNeeds& needs)
{
    RosterPositionValues ranks{};
    for (size_t i = 0; i < ranks.size(); ++i) {
        for (size_t j = 0; j < ranks.size(); ++j) {
            if (j == i)
                continue;
            const bool ahead =
                needs.shortfalls[j] > needs.shortfalls[i] ||
                (needs.shortfalls[j] == needs.shortfalls[i] && needs.benchmarks[j] > needs.benchmarks[i]);
            ranks[i] += ahead ? 1 : 0;
        }
    }
    return ranks;
}

// Our choice of what a team wants: the same shortfalls and ranks that name its biggest needs in the news and on the
// screens, so that its scouts watch where the team is seen to be short. Where its starters reach the benchmark the
// draft's own choice is left to find depth; the scouts spend no place there.
DbResult TeamPositionWeights(TeamId team, PositionWeights& out)
{
    out = {};
    TeamNeeds needs;
    DB_TRY(TeamNeedsReport(team, needs));
    const RosterPositionValues ranks = NeedRankOrder(needs);
    for (size_t i = 0; i < kRosterPositionCount; ++i) {
        // Positions at or above the benchmark can't be ahead of one that is below it, so the
        // levels handed out here start at 0 without gaps from the positions left out.
        const bool below = needs.shortfalls[i] > 0;
        out.weights[i] = below ? needs.shortfalls[i] : 0;
        out.levels[i] = below ? ranks[i] : kNoNeedLevel;
    }
    return DbResult::Ok;
}

}  // namespace franchise
