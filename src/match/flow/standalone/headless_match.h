// A match played with no window, no sound and no person: two teams of the league, the computer calling both
// sides, from the pre-game to the final whistle. Every wait on a screen, a sound or a person takes the computer's
// answer. What it leaves is the score by quarter, the scoring log, the box score, the play-by-play and the tables
// written as any match writes them. One seed gives one match, tick for tick.
#pragma once

#include "match/flow/phases/play_call.h"
#include "match/flow/records/scoring_log.h"

#include "franchise/data/db.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace match {

/// Whether the match sets itself up in the franchise (its copies of the two teams' players and depth charts, and the
/// franchise's match-start hooks), or is a game that the season has set up already.
enum class MatchSetUpBy { Match, Season };

/// Whether the clock runs on between the plays of the two computers as the game option OFAC says, or runs on in any
/// case: without it a quarter lasts as long as the plays and the walks to the line take, twice the plays of a real one.
enum class BetweenPlaysClock { AsGameOption, RunsOn };

struct HeadlessMatchOptions {
    int32_t homeTeam = 0;
    int32_t awayTeam = 0;
    uint32_t seed = 1;
    /// The quarter length option OQLN: minutes less one.
    int32_t quarterOption = 14;
    MatchSetUpBy setUpBy = MatchSetUpBy::Match;
    BetweenPlaysClock betweenPlays = BetweenPlaysClock::AsGameOption;
    /// A frame limit beyond which the match is called stuck.
    int64_t frameLimit = 2'000'000;
    /// Frames without a change of phase, quarter, game-clock second or play after which the match is called stuck:
    /// ten minutes of match time, longer than any break or play.
    int64_t stallFrames = 18'000;
    /// A play the computer's offense calls in place of its script's, by name and down; empty keeps the script's.
    OffenseCallChoice offenseCall;
    /// Called after every frame with the frame's number; it may read the match's state but never change it.
    std::function<void(int64_t frame)> observer;
};

struct HeadlessMatchOutcome {
    bool finished = false;
    /// Why the match did not reach its end, in plain words; empty when it did.
    std::string stopReason;
    /// A record of the match that the franchise's tables could not take, in plain words, and the first failure;
    /// empty and Ok when all were written.
    std::string recordFailure;
    franchise::DbResult recordResult = franchise::DbResult::Ok;
    /// Why the game log was not written, in plain words; empty when it was or is off. The match's end goes on
    /// without it.
    std::string gameLogFailure;
    int64_t frames = 0;
    int32_t plays = 0;
    /// Points by quarter (1 to 4, then overtime), side 0 home.
    std::array<std::array<int32_t, 5>, 2> quarterPoints{};
    std::array<int32_t, 2> finalScore{};
    std::vector<ScoringLogEntry> scoring;
    std::vector<std::string> playByPlay;
    uint32_t checksum = 0;
};

/// Plays one match on the real-time engine. The franchise database must be open.
[[nodiscard]] HeadlessMatchOutcome PlayHeadlessMatch(const HeadlessMatchOptions& options);

/// The seed from which a season's games on the field take theirs, one per game number.
void SetFieldGameSeed(uint32_t seed);
/// The quarter option (minutes less one) of every game on the field, or none for the league's game option.
void SetFieldGameQuarterOption(std::optional<int32_t> quarterOption);
/// Whether the games on the field run the clock on between the computers' plays as the league's option says, or in any
/// case, as a match that stands for a professional game does.
void SetFieldGameBetweenPlays(BetweenPlaysClock betweenPlays);
/// Plays the season's game that GINF sets up on the field and leaves its score there, as the quick simulation does;
/// ResourceMissing when the match could not be played to its end, or the failed write when a record of it could not
/// be kept, with the reason in FieldGameFailure.
[[nodiscard]] franchise::DbResult PlayFieldGame();
[[nodiscard]] const std::string& FieldGameFailure();

}  // namespace match
