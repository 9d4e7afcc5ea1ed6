/*
 * Pairs a team's starters with the backups rated close behind them, and later moves a backup up
 * the depth chart where he performed better. PositionBattlesBuild writes the pairs to POBA, and
 * PositionBattlesApply reads them back, so the build has to come first and for the same team,
 * since the rows carry no team. The promotions change a chart held in memory, which is written
 * back only after every place has been settled.
 */
#include "franchise/records/roster/position_battles.h"

#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/slot_rating.h"

#include <algorithm>

namespace franchise {
namespace {

/// How far below the starter a backup may be rated.
constexpr int32_t kBattleMargin = 5;
/// Weeks out from here on stand for the season, or for good.
constexpr int32_t kOutForSeason = 254;

struct Rival {
    PlayerId player = kNoPlayer;
    int32_t performance = 0;
    int32_t rating = 0;
    Position position = Position::None;
    bool available = true;
};

// Assigning `rival` resets its other fields, so the performance has to be read after that.
DbResult ReadRival(PlayerId player, Position slot, Rival& rival)
{
    RatedPlayer rated;
    bool holdingOut = false;
    DB_TRY(RatedPlayerRead("PLAY"_cc, player, rated));
    rival = {.player = player, .rating = rated.At(slot), .position = rated.position};
    DB_TRY(
        DbExec("select PPSP into ?, PFHO into ? from PLAY where PGID = ?"_q, &rival.performance, &holdingOut, player));
    rival.available = !holdingOut && InjWeeksOutOf(player) < kOutForSeason;
    return DbResult::Ok;
}

// The chart comes by value because the slot is emptied before the search, and the caller's chart
// must keep it.
bool StartsElsewhere(DepthChart chart, Position slot, PlayerId player)
{
    chart[IndexOf(slot)].clear();
    return DepthChartStarts(chart, player);
}

DbResult BuildSlot(const DepthChart& chart, Position slot)
{
    std::vector<Rival> rivals;
    for (const PlayerId player : chart[IndexOf(slot)])
        DB_TRY(ReadRival(player, slot, rivals.emplace_back()));

    for (int32_t depth = 0; depth < DepthSlotStarters(slot) && depth < std::ssize(rivals); ++depth) {
        const Rival& starter = rivals[depth];
        // Everybody listed below the starter is tried, later starters included: with two starters,
        // the second is also a rival of the first. Against a starter rated 80, a backup needs at
        // least 75.
        for (const Rival& backup : std::span(rivals).subspan(depth + 1)) {
            if (!starter.available || !backup.available || backup.rating < starter.rating - kBattleMargin ||
                RosterPositionOf(backup.position) != RosterPositionOf(slot) ||
                StartsElsewhere(chart, slot, backup.player))
                continue;
            DB_TRY(DbExec(
                "insert into POBA set PPOS = ?, ddep = ?, PBSD = ?, PBBI = ?, PBSP = ?, PBSO = ?, PBBP = ?, PBBO = ?"_q,
                slot, depth, starter.player, backup.player, starter.performance, starter.rating, backup.performance,
                backup.rating));
        }
    }
    return DbResult::Ok;
}

/// The place's holder may be a starter who has been pushed down into it; its first starter is then a contender.
DbResult SettlePlace(DepthChart& chart, Position slot, int32_t depth)
{
    std::vector<Rival> contenders;
    Rival starter;
    Rival backup;
    DbScan battles("select PBSD into ?, PBSP into ?, PBSO into ?, PBBI into ?, PBBP into ?, PBBO into ? from POBA "
                   "where PPOS = ? and ddep = ?"_q,
                   &starter.player, &starter.performance, &starter.rating, &backup.player, &backup.performance,
                   &backup.rating, slot, depth);
    while (battles.Next())
        contenders.push_back(backup);
    DB_TRY(battles.Result());
    std::vector<PlayerId>& listed = chart[IndexOf(slot)];
    if (contenders.empty() || depth >= std::ssize(listed))
        return DbResult::Ok;
    contenders.push_back(starter);
    std::ranges::stable_sort(contenders, std::greater(),
                             [](const Rival& r) { return std::pair(r.performance, r.rating); });

    const auto place = listed.begin() + depth;
    Rival holder;
    DB_TRY(ReadRival(*place, slot, holder));
    // The best contender who is still listed below this place and starts nowhere else decides the
    // matter alone. If he falls short, the holder stays and nobody further is tried.
    for (const Rival& contender : contenders) {
        const auto entry = std::find(place + 1, listed.end(), contender.player);
        if (entry == listed.end() || StartsElsewhere(chart, slot, contender.player))
            continue;
        // Against a holder rated 80, a contender who performed better needs 76. Rotating A, B, C
        // in favour of C gives C, A, B, so the holder drops to the next depth and may contend
        // there.
        if (holder.performance < contender.performance && holder.rating < contender.rating + kBattleMargin)
            std::rotate(place, entry, entry + 1);
        break;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult PositionBattlesBuild(TeamId team)
{
    DB_TRY(DbExec("delete from POBA"_q));
    DepthChart chart;
    DB_TRY(DepthChartRead(kFranchiseDepth.depth, team, chart));
    for (size_t i = 0; i < kPlayerPositionCount; ++i)
        DB_TRY(BuildSlot(chart, static_cast<Position>(i)));
    return DbResult::Ok;
}

DbResult PositionBattlesApply(TeamId team)
{
    bool battlesCount = false;
    DB_TRY(DbExec("select OPBA into ? from MOPT"_q, &battlesCount));
    if (!battlesCount)
        return DbResult::Ok;

    DepthChart chart;
    DB_TRY(DepthChartRead(kFranchiseDepth.depth, team, chart));
    const int32_t mostStarters = DepthSlotStarters(Position::WR);
    // Each depth is settled for all slots before the next, since a promotion changes who starts
    // elsewhere and who holds the place below. A slot has no rows in POBA beyond its own starters,
    // so it passes the deeper rounds unchanged.
    for (int32_t depth = 0; depth < mostStarters; ++depth) {
        for (size_t i = 0; i < kPlayerPositionCount; ++i)
            DB_TRY(SettlePlace(chart, static_cast<Position>(i), depth));
    }
    return DepthChartWrite(kFranchiseDepth.depth, team, chart);
}

}  // namespace franchise
