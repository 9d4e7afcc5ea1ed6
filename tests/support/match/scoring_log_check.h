// Holds a whole match's score to its scoring log: every entry must move the score of exactly one side, the side of
// its scorer when that is known, by the points of its kind and its try, and a log that is not full must end at the
// final score. A score logged twice, an entry for points that were never given, points given to the other side and
// points that no entry explains all break it.
#pragma once

#include "match/flow/records/scoring_log.h"
#include "match/flow/standalone/headless_match.h"
#include "tdb/query.h"

#include <cstdint>
#include <functional>
#include <string>

namespace match::score_check {

/// The points an entry stands for: its score and its try.
inline int32_t LoggedPoints(const ScoringLogEntry& entry)
{
    constexpr int32_t kTouchdown = 6;
    constexpr int32_t kFieldGoal = 3;
    constexpr int32_t kSafety = 2;
    constexpr int32_t kKickedTry = 1;
    constexpr int32_t kConversion = 2;
    int32_t points = kTouchdown;
    if (entry.kind == static_cast<uint8_t>(PlayKindCode::FieldGoal))
        points = kFieldGoal;
    else if (entry.kind == static_cast<uint8_t>(PlayKindCode::Safety))
        points = kSafety;
    if (entry.tryKind == static_cast<uint8_t>(TryKind::KickGood))
        points += kKickedTry;
    else if (entry.tryKind == static_cast<uint8_t>(TryKind::Pass) ||
             entry.tryKind == static_cast<uint8_t>(TryKind::Run))
        points += kConversion;
    return points;
}

/// The side (0 or 1) that a logged player played for; -1 when it is not known.
using LoggedPlayerSide = std::function<int32_t(uint16_t player)>;

/// A player's side by his team in the match's copy of the players: the home team plays side 0.
inline LoggedPlayerSide SideByMatchCopy(int32_t homeTeam, int32_t awayTeam)
{
    return [homeTeam, awayTeam](uint16_t player) {
        using namespace tdb::literals;
        int32_t team = 0;
        if (tdb::DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, int32_t{player}) != tdb::DbResult::Ok)
            return -1;
        return team == homeTeam ? 0 : team == awayTeam ? 1 : -1;
    };
}

/// Empty when the log explains the score; otherwise the first entry, or the final score, that it fails on.
inline std::string ScoringLogMismatch(const HeadlessMatchOutcome& outcome, const LoggedPlayerSide& sideOf = {})
{
    int32_t before0 = 0;
    int32_t before1 = 0;
    for (size_t i = 0; i < outcome.scoring.size(); ++i) {
        const ScoringLogEntry& entry = outcome.scoring[i];
        const int32_t moved0 = entry.scoreSide0 - before0;
        const int32_t moved1 = entry.scoreSide1 - before1;
        const int32_t points = LoggedPoints(entry);
        const int32_t scorer = sideOf && entry.player1 != kNoLoggedPlayer ? sideOf(entry.player1) : -1;
        const bool explained =
            (moved0 == points && moved1 == 0 && scorer != 1) || (moved1 == points && moved0 == 0 && scorer != 0);
        if (!explained)
            return "entry " + std::to_string(i) + " (kind " + std::to_string(entry.kind) + ", try " +
                   std::to_string(entry.tryKind) + ", quarter " + std::to_string(entry.quarter) + " at " +
                   std::to_string(entry.clock) + " s) stands for " + std::to_string(points) + " points of side " +
                   std::to_string(scorer) + " but the score went " + std::to_string(before0) + "-" +
                   std::to_string(before1) + " to " + std::to_string(entry.scoreSide0) + "-" +
                   std::to_string(entry.scoreSide1);
        before0 = entry.scoreSide0;
        before1 = entry.scoreSide1;
    }
    const bool full = static_cast<int32_t>(outcome.scoring.size()) >= kScoringLogCapacity;
    if (!full && (outcome.finalScore[0] != before0 || outcome.finalScore[1] != before1))
        return "the log ends at " + std::to_string(before0) + "-" + std::to_string(before1) + " but the match at " +
               std::to_string(outcome.finalScore[0]) + "-" + std::to_string(outcome.finalScore[1]);
    return {};
}

}  // namespace match::score_check
