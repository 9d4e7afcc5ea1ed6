// The scoring summary of the current game (SCOS), the points by period (TWQS), and the passer rating.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// SSTY, and from ExtraPointMissed on SSPT.
enum class ScoreKind : int32_t {
    PassTouchdown = 0,
    RushTouchdown = 1,
    FumbleTouchdown = 3,
    InterceptionTouchdown = 4,
    FieldGoal = 5,
    KickoffTouchdown = 6,
    PuntTouchdown = 7,
    Safety = 9,
    ExtraPointMissed = 10,
    TwoPointFailed = 11,
    ExtraPointGood = 13,
    TwoPointGood = 14,
    None = 16,
};

struct ScoringPlayRecord {
    int32_t period = 15;
    int32_t clock = -1;
    TeamId team = kNoTeam;
    ScoreKind kind = ScoreKind::None;
    int32_t yards = 0;  ///< of the play or the kick
    PlayerId firstPlayer = kNoPlayer;
    PlayerId secondPlayer = kNoPlayer;
    int32_t driveStart = 0;
    int32_t drivePlays = 0;
    int32_t driveSeconds = 0;
    ScoreKind tryResult = ScoreKind::None;
};

/// A full summary loses its first score.
DbResult StatAddScoringPlay(const ScoringPlayRecord& record);
/// Rewrites the score of that period and clock, once its try is known.
DbResult StatUpdateScoringPlay(const ScoringPlayRecord& record);
DbResult StatClearQuarterScores();

/// 0 to 158.3, rounded to a tenth and then raised by 0.005, so that truncating it shows that tenth.
[[nodiscard]] float StatPasserRating(int32_t attempts, int32_t yards, int32_t completions, int32_t touchdowns,
                                     int32_t interceptions);

}  // namespace franchise
