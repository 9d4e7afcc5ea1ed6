// Holds a whole match's score to its scoring log: every entry must move the score of exactly one side by the points
// of its kind and its try, and a log that is not full must end at the final score. A score logged twice, an entry
// for points that were never given, and points that no entry explains all break it.
#pragma once

#include "match/flow/headless_match.h"
#include "match/flow/scoring_log.h"

#include <cstdint>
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

/// Empty when the log explains the score; otherwise the first entry, or the final score, that it fails on.
inline std::string ScoringLogMismatch(const HeadlessMatchOutcome& outcome)
{
    int32_t before0 = 0;
    int32_t before1 = 0;
    for (size_t i = 0; i < outcome.scoring.size(); ++i) {
        const ScoringLogEntry& entry = outcome.scoring[i];
        const int32_t moved0 = entry.scoreSide0 - before0;
        const int32_t moved1 = entry.scoreSide1 - before1;
        const int32_t points = LoggedPoints(entry);
        if (!((moved0 == points && moved1 == 0) || (moved1 == points && moved0 == 0)))
            return "entry " + std::to_string(i) + " (kind " + std::to_string(entry.kind) + ", try " +
                   std::to_string(entry.tryKind) + ", quarter " + std::to_string(entry.quarter) + " at " +
                   std::to_string(entry.clock) + " s) stands for " + std::to_string(points) +
                   " points but the score went " + std::to_string(before0) + "-" + std::to_string(before1) + " to " +
                   std::to_string(entry.scoreSide0) + "-" + std::to_string(entry.scoreSide1);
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
