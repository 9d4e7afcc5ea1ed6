// The play-by-play log: after every play a few short English lines that describe it, and a summary line when the
// game starts or the quarter changes. The log holds at most 8 lines of 128 characters; a play's further lines are
// dropped. Nothing is logged while a practice drill runs.
#pragma once

#include "match/people/play_summary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {

inline constexpr size_t kPlayByPlayLines = 8;
inline constexpr size_t kPlayByPlayLineRoom = 128;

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

/// What a sink is told: a play's lines begin; the lines of the play told last are taken back and those that follow
/// stand in their place; a period's summary line begins; or a line as it is written (the others carry no text).
enum class PlayByPlayNote : uint8_t { PlayTold, PlayRetold, PeriodTold, Line };
/// Told every line as it is written, so that a match without a screen keeps its whole play-by-play.
using PlayByPlaySink = void (*)(PlayByPlayNote note, std::string_view line);
void SetPlayByPlaySink(PlayByPlaySink sink);

/// The whole play-by-play of a match as a sink hears it: each play's lines in order, with a play that a review
/// retells replaced in place by its new lines, and the period lines where they were written.
class PlayByPlayTranscript {
public:
    explicit PlayByPlayTranscript(std::vector<std::string>& lines) : lines_(lines) {}
    void Note(PlayByPlayNote note, std::string_view line);

private:
    std::vector<std::string>& lines_;
    size_t playStart_ = 0;
    size_t playCount_ = 0;
    bool inPlay_ = false;
    std::optional<size_t> retoldAt_;
};

void PlayByPlayInit();
void PlayByPlayRelease();
/// Writes a line while fewer than 8 exist; false when it was dropped.
bool PlayByPlayAdd(std::string_view line);
/// Replaces the log with the lines of the play just ended, told from its summary.
void PlayByPlayForPlay(const PlaySummary& summary);
/// Replaces the lines of the play told last with those of its summary as a review corrected it.
void PlayByPlayRetell(const PlaySummary& summary);
/// The summary line at a change of quarter from `before` to `after`.
void PbpPeriodLines(int32_t before, int32_t after, const std::array<int32_t, 2>& scores,
                    const std::array<bool, 2>& timeoutFlags);
[[nodiscard]] size_t PlayByPlayLineCount();
[[nodiscard]] std::string_view PlayByPlayLine(size_t index);
/// The text id of the name of penalty code 0-17; empty for another code.
[[nodiscard]] std::string_view PenaltyTextId(int32_t code);

}  // namespace match
