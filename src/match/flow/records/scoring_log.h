// The match's scoring log: every score, with the try that follows a touchdown added to its entry afterwards, and
// the same score handed to the franchise's scoring summary. At each quarter end of a franchise game the quarter's
// points are stored in the per-quarter score table. The log holds at most 40 scores; its count is reset as a match
// is set up. A quarter's row that cannot be written is not lost in silence: the first such failure is kept until the
// log is reset, for the match's driver to report.
#pragma once

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <span>

namespace match {

struct EntityRef;

/// The kinds of play shared by the scoring log, the drive log and the statistics.
enum class PlayKindCode : uint8_t {
    Pass = 0,
    Run = 1,
    Punt = 2,
    FumbleReturn = 3,
    InterceptionReturn = 4,
    FieldGoal = 5,
    KickReturn = 6,
    PuntReturn = 7,
    Penalty = 8,
    Safety = 9,
    MissedExtraPoint = 10,
    FailedConversion = 11,
    Sack = 12,
    OwnKickOffTouchdown = 15,
};

/// The try after a touchdown.
enum class TryKind : uint8_t {
    Pass = 0,
    Run = 1,
    Kick = 5,
    KickGood = 13,
    TwoPointConversion = 14,  ///< the summary row's mark of a pass or run conversion
    Penalty = 8,
    ExtraPointFailed = 10,
    ConversionFailed = 11,
    NotRecorded = 16,
};

inline constexpr int32_t kScoringLogCapacity = 40;
inline constexpr uint16_t kNoLoggedPlayer = 65535;

struct ScoringLogEntry {
    uint16_t clock;
    int16_t yards;
    int16_t tryValue;
    uint16_t player1;
    uint16_t tryPlayer1;
    uint16_t player2;
    uint16_t tryPlayer2;
    uint8_t kind;
    uint8_t tryKind;
    uint8_t quarter;
    uint8_t scoreSide1;
    uint8_t scoreSide0;
    uint8_t spare;
};
static_assert(sizeof(ScoringLogEntry) == 20);

void ScoringLogAdd(PlayKindCode kind, int32_t yards, EntityRef player1, EntityRef player2);
void ScoringLogSetTry(TryKind kind, int32_t value, EntityRef player1, EntityRef player2);
/// Credits the try of the play just ended from the event list: 1 pass, 2 run, 3 kick, 0 none.
int32_t ScoringLogTry();
/// One row of the per-quarter score table for quarters 1 to 5. The quarter's end goes on whether or not the row is
/// written; a failure is kept for QuarterScoresFailure.
void QuarterScoresStore(int32_t scoreSide1, int32_t quarter, int32_t scoreSide0);
/// The first per-quarter row that could not be written since the log was reset, with the quarter; Ok when none.
[[nodiscard]] tdb::DbResult QuarterScoresFailure();
[[nodiscard]] int32_t QuarterScoresFailedQuarter();
/// Removes the per-quarter rows of the game that GINF names: a game played afresh keeps none of an earlier play's.
[[nodiscard]] tdb::DbResult QuarterScoresClearGame();
[[nodiscard]] std::span<const ScoringLogEntry> ScoringLogEntries();
/// A side's score (0 home, 1 away) at the end of a quarter, as the log holds it: that of the last score logged in the
/// quarter or before; 0 for quarter 0, the kick-off.
[[nodiscard]] int32_t ScoreAfterQuarter(int32_t side, int32_t quarter);
/// Takes back the last score (an overturned ruling): the entry and its summary row.
void ScoringLogRemoveLast();

}  // namespace match
