/*
 * Builds commentary requests from the facts of a play call in two steps that share one
 * PlayCallCommentary record. The first step stores the play type and class; the second adds codes
 * computed from the facts as they stand by then, sends them and clears the stored play type. The
 * second step does not test whether a situation was stored, so its caller decides when a line is
 * due. Small bound tables turn the numbers into codes.
 */
#include "match/control/play_call_commentary.h"

#include "core/random/random_streams.h"

#include <array>
#include <cstdlib>

namespace match {

namespace {

CommentaryRequestHook gRequest = nullptr;

constexpr int32_t kUsualPick = 1;
constexpr int32_t kUnusualPick = 2;
/// One call in this many is said to be an unusual pick.
constexpr int32_t kUnusualPickOdds = 10;
// Set in each gap code, so that argument is non-zero even for a gap past the table.
constexpr int32_t kGapAlways = 0x20;

struct Row {
    int32_t upTo;  ///< inclusive
    int32_t code;
};

constexpr std::array kDownCodes{Row{1, 1}, Row{2, 2}, Row{3, 4}, Row{4, 8}, Row{kTryDown, 16}};
constexpr std::array kYardsCodes{Row{0, 1}, Row{1, 8}, Row{2, 2}, Row{3, 4}};
// Gaps of 4 to 6 give 8, 7 or 8 give 16, and 9 or more give no table bit.
constexpr std::array kGapCodes{Row{0, 1}, Row{2, 2}, Row{3, 4}, Row{6, 8}, Row{8, 16}};

/// The code of the first row whose bound the value does not pass, 0 past the last.
template <size_t N>
constexpr int32_t CodeOf(const std::array<Row, N>& rows, int32_t value)
{
    // The rows must stand in ascending order of bound, since the search stops at the first fit.
    for (const Row& row : rows) {
        if (value <= row.upTo)
            return row.code;
    }
    return 0;
}

struct ClockRow {
    int32_t quarter;
    int32_t withinSeconds;
    int32_t code;
};

/// Tighter windows first: the first row that holds gives the code.
constexpr std::array kClockCodes{ClockRow{4, 60, 12}, ClockRow{4, 90, 4}, ClockRow{2, 30, 3}, ClockRow{2, 60, 1}};
// Must equal the widest window in kClockCodes, because longer times return before the table is
// searched.
constexpr int32_t kClockWindowSeconds = 90;
constexpr int32_t kLastTicksSeconds = 5;
constexpr int32_t kLastTicksCode = 0x10;

[[nodiscard]] bool Guarded(const PlayCallFacts& facts)
{
    return facts.practiceDrill || facts.down == 0 || facts.scrimmageFlag;
}

[[nodiscard]] int32_t PickCode()
{
    return core::RandomInRange(core::RandomStream::Scene, kUnusualPickOdds) == 0 ? kUnusualPick : kUsualPick;
}

}  // namespace

void SetCommentaryRequestHook(CommentaryRequestHook hook)
{
    gRequest = hook;
}

int32_t PlayCallDownCode(int32_t down)
{
    return down >= 1 ? CodeOf(kDownCodes, down) : 0;
}

int32_t PlayCallYardsCode(int32_t yardsToGo)
{
    return yardsToGo >= 0 ? CodeOf(kYardsCodes, yardsToGo) : 0;
}

int32_t PlayCallTimeCode(int32_t quarter, int32_t clockSeconds)
{
    if (clockSeconds > kClockWindowSeconds)
        return 0;
    int32_t code = 0;
    for (const ClockRow& row : kClockCodes) {
        if (row.quarter == quarter && clockSeconds <= row.withinSeconds) {
            code = row.code;
            break;
        }
    }
    // Holds in any quarter: 4 seconds left give 16 in the first, 19 in the second and 28 in the
    // fourth.
    if (clockSeconds <= kLastTicksSeconds)
        code |= kLastTicksCode;
    return code;
}

int32_t PlayCallGapCode(int32_t gap)
{
    // The sign is dropped here and left to the lead code: a gap of -7 gives 16 | 32 = 48, a tie
    // 33.
    return CodeOf(kGapCodes, std::abs(gap)) | kGapAlways;
}

int32_t PlayCallLeadCode(int32_t lead)
{
    return lead == 0 ? 1 : lead < 0 ? 2 : 0;
}

void PreparePlayCallCommentary(PlayCallCommentary& state, const PlayCallFacts& facts, bool offence)
{
    if (Guarded(facts))
        return;
    state.situation = offence ? facts.possessionPlayType : facts.otherPlayType;
    state.playClass = facts.possessionClass;
    state.situationSet = 1;
}

void RequestPlayCallCommentary(PlayCallCommentary& state, const PlayCallFacts& facts, bool offence)
{
    // The facts are tested again because they may have changed since the situation was noted; a
    // guarded call takes no draw.
    if (!Guarded(facts)) {
        // Drawn whether or not anything listens, so that the scene stream's draws never hang on the sound.
        const int32_t pick = PickCode();
        if (offence) {
            const int32_t lead = facts.pickingScore - facts.otherScore;
            const std::array<int32_t, kPlayCallOffenceArguments> arguments{
                state.situation,
                0,
                pick,
                static_cast<int32_t>(state.playClass),
                state.situationSet,
                PlayCallDownCode(facts.down),
                PlayCallYardsCode(facts.yardsToGo),
                PlayCallTimeCode(facts.quarter, facts.clockSeconds),
                PlayCallGapCode(lead),
                PlayCallLeadCode(lead),
            };
            if (gRequest != nullptr)
                (void)gRequest(kPlayCallOffencePhrase, arguments);
        } else {
            const std::array<int32_t, kPlayCallDefenceArguments> arguments{state.situation, pick, state.situationSet};
            if (gRequest != nullptr)
                (void)gRequest(kPlayCallDefencePhrase, arguments);
        }
    }
    state.situation = -1;
}

}  // namespace match
