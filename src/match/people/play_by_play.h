// The play-by-play log: after every play a few short English lines that describe it, and a summary line when the
// game starts or the quarter changes. The log holds at most 8 lines of 128 characters; a play's further lines are
// dropped. Nothing is logged while a practice drill runs.
#pragma once

#include "match/people/entity.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace match {

inline constexpr size_t kPlayByPlayLines = 8;
inline constexpr size_t kPlayByPlayLineRoom = 128;

/// Kinds of play in the play summary.
enum class SummaryPlayKind : int32_t {
    Rush = 0,
    Pass = 1,
    FieldGoal = 2,
    Kickoff = 3,
    Punt = 4,
    Kneel = 5,
    NoPlay = 6
};
enum class SummaryPassResult : int32_t {
    None = 0,
    Incomplete = 1,
    Complete = 2,
    Intercepted = 3,
    ThrownAway = 4,
    Spike = 5
};
enum SummaryFlag : uint32_t {
    kSummaryFumble = 0x02,
    kSummaryPenalty = 0x04,
    kSummarySack = 0x10,
    kSummaryOverthrown = 0x20,
    kSummaryUnderthrown = 0x40,
    kSummaryTurnoverOnDowns = 0x80,
    kSummaryFairCatch = 0x400,
    kSummaryKickOutOfBounds = 0x800,
    kSummaryKickBlocked = 0x10000,
    kSummaryTouchback = 0x80000,
};

/// What the match tells of a play as it ends.
struct PlaySummary {
    SummaryPlayKind kind = SummaryPlayKind::NoPlay;
    int32_t penalty = 0;  ///< 0-17
    int32_t points = 0;   ///< 6 touchdown, 2 two-point conversion, -2 safety
    float yards = 0;
    EntityHandle holder = kNoEntity;
    uint8_t holderTeam = 0;
    EntityHandle tackler = kNoEntity;
    EntityHandle kicker = kNoEntity;
    EntityHandle penalized = kNoEntity;
    uint8_t penalizedTeam = 0;
    EntityHandle fumbleForcer = kNoEntity;
    uint32_t flags = 0;
    float startY = 0;
    float endX = 0;
    float endY = 0;
    struct Kick {
        float spotAY = 0;
        float catchY = 0;
        float landingY = 0;
        uint8_t caught = 0;
        uint8_t second = 0;
        uint8_t good = 0;
    } kick;
    struct Pass {
        SummaryPassResult result = SummaryPassResult::None;
        EntityHandle passer = kNoEntity;
        EntityHandle target = kNoEntity;
        EntityHandle toucher = kNoEntity;
        EntityHandle knockedDownBy = kNoEntity;
        uint8_t dropped = 0;
        float targetX = 0;
        float targetY = 0;
        int32_t clockSeconds = 0;
        EntityHandle interceptor = kNoEntity;
    } pass;
    uint8_t snapSide = 0;
    uint8_t previousDown = 0;  ///< 6 on a try
    /// The side in whose frame the end, catch and landing spots are given; the start spot is the snapping side's.
    uint8_t endSide = 0;
};

/// The names, yard lines and yardages the lines need, which the match's other parts supply.
struct PlayByPlayContext {
    std::string_view (*teamShortName)(uint8_t side) = nullptr;
    std::string_view (*teamDisplayName)(uint8_t side) = nullptr;
    /// The yard line of a spot y in the frame of `side` (attacking +y): the half's team and the yards, or midfield.
    std::string (*yardLineText)(float y, uint8_t side) = nullptr;
    std::string (*yardageText)(int32_t yards) = nullptr;
    std::string (*penaltyName)(std::string_view textId) = nullptr;
};
void SetPlayByPlayContext(const PlayByPlayContext& context);

/// Told every line as it is written, so that a match without a screen keeps its whole play-by-play.
using PlayByPlaySink = void (*)(std::string_view line);
void SetPlayByPlaySink(PlayByPlaySink sink);

void PlayByPlayInit();
void PlayByPlayRelease();
/// Writes a line while fewer than 8 exist; false when it was dropped.
bool PlayByPlayAdd(std::string_view line);
/// Replaces the log with the lines of the play just ended.
void PlayByPlayForPlay(const PlaySummary& summary);
/// The summary line at a change of quarter from `before` to `after`.
void PbpPeriodLines(int32_t before, int32_t after, const std::array<int32_t, 2>& scores,
                    const std::array<bool, 2>& timeoutFlags);
[[nodiscard]] size_t PlayByPlayLineCount();
[[nodiscard]] std::string_view PlayByPlayLine(size_t index);
/// The text id of the name of penalty code 0-17; empty for another code.
[[nodiscard]] std::string_view PenaltyTextId(int32_t code);

}  // namespace match
