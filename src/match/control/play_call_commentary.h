// The booth's line while a side calls its play: when the side starts calling, the situation is noted (which play
// type, run or pass); later, once the commentary is quiet, one request goes to the commentary with the situation's
// bit codes (down, yards to go, clock, score gap and lead). The match only notifies: the request goes through a hook
// that the shell binds to the commentary, and nothing it answers changes the match. Its one random draw takes the
// scene stream, never the game's.
#pragma once

#include <cstdint>
#include <span>

namespace match {

/// Where commentary requests go: phrase id and arguments; unbound, they go nowhere.
using CommentaryRequestHook = int (*)(uint32_t phraseId, std::span<const int32_t> arguments);
void SetCommentaryRequestHook(CommentaryRequestHook hook);

inline constexpr uint32_t kPlayCallOffencePhrase = 3u << 24 | 0x6000;
inline constexpr uint32_t kPlayCallDefencePhrase = 3u << 24 | 0x6001;
inline constexpr int kPlayCallOffenceArguments = 10;
inline constexpr int kPlayCallDefenceArguments = 3;

enum class PlayCallClass : int32_t { Other = 0, Run = 1, Pass = 2 };

/// What the play-call commentary reads of the match when a side calls its play.
struct PlayCallFacts {
    bool practiceDrill = false;
    bool scrimmageFlag = false;  ///< the side in possession's
    int32_t down = 0;            ///< 0 before the first down, 1 to 4, or kTryDown
    int32_t yardsToGo = 0;       ///< whole yards
    int32_t quarter = 1;
    int32_t clockSeconds = 0;  ///< what the game clock shows
    int32_t possessionPlayType = -1;
    int32_t otherPlayType = -1;
    PlayCallClass possessionClass = PlayCallClass::Other;
    int32_t pickingScore = 0;  ///< the picking side's score
    int32_t otherScore = 0;
};
inline constexpr int32_t kTryDown = 5;

/// The noted situation: -1 while no line is pending.
struct PlayCallCommentary {
    int32_t situation = -1;
    PlayCallClass playClass = PlayCallClass::Other;
    int32_t situationSet = 0;
};

/// Notes the situation for the offence's or the defence's line; nothing in a drill, before the first down or while
/// the scrimmage flag is set.
void PreparePlayCallCommentary(PlayCallCommentary& state, const PlayCallFacts& facts, bool offence);
/// Sends the noted line with the situation's bit codes, then forgets it (also when a guard stopped it).
void RequestPlayCallCommentary(PlayCallCommentary& state, const PlayCallFacts& facts, bool offence);

// The bit codes of the offence's line.
[[nodiscard]] int32_t PlayCallDownCode(int32_t down);
[[nodiscard]] int32_t PlayCallYardsCode(int32_t yardsToGo);
[[nodiscard]] int32_t PlayCallTimeCode(int32_t quarter, int32_t clockSeconds);
[[nodiscard]] int32_t PlayCallGapCode(int32_t gap);
[[nodiscard]] int32_t PlayCallLeadCode(int32_t lead);

}  // namespace match
