// The evaluation of a play's ending: the in-play event list becomes a PlayResult (who and where the play ended, the
// kind of ending, the next down and spot, the yards, the result category), and the match's play history is fed on
// the way. Also the post-play hooks that decide whether an instant replay is offered and that hold the post-play
// actions while an injury is shown. The result record itself is created and applied by the play-result sequence.
#pragma once

#include <array>
#include <cstdint>

namespace match {

enum PlayResultFlag : int32_t {
    kResultPossessionChanges = 1 << 0,
    kResultFirstDown = 1 << 4,
    kResultNoNextDown = 1 << 5,
    kResultTouchbackSpot = 1 << 6,
    kResultTurnoverOnDowns = 1 << 7,
    kResultLineToGainReached = 1 << 8,
    kResultSnapSeen = 1 << 9,
    kResultEvent16Seen = 1 << 10,
    kResultEvent48Or57Seen = 1 << 11,
    kResultEvent9Or12Seen = 1 << 12,
};

enum class PlayResultType : int8_t { Normal = 0, Try1 = 1, Try2 = 2, Event15 = 3, Touchdown = 6, Safety = -2 };

/// How a play ended: 36 bytes.
struct PlayResult {
    uint32_t subject = 0;  ///< entity handle of the player credited
    float spotX = 0;
    float spotY = 0;
    float yardsGained = 0;
    int32_t flags = 0;
    uint8_t down = 0;
    uint8_t offenseSide = 0;
    int8_t resultType = 0;
    uint8_t possessionSide = 0;
    float toLineToGain = 0;
    std::array<uint8_t, 8> reserved{};  ///< keeps the stored size
};
static_assert(sizeof(PlayResult) == 36);

enum class PlayEndingKind : uint8_t {
    None = 0,
    RunOrCatch = 1,
    Snap = 2,
    Event7 = 3,
    Event5 = 4,
    Event18Or58 = 5,
    Event9 = 6,
    Event14 = 7,
    Event12 = 8,
};

/// The working record of the scan: 24 bytes.
struct PlayEnding {
    uint8_t seen = 0;  ///< event 3 occurred
    uint8_t kind = 0;
    uint8_t subKind = 0;
    uint8_t spare = 0;
    uint32_t first = 0;  ///< entity handles
    uint32_t second = 0;
    float eventY = 0;
    uint32_t pad[2] = {};
};
static_assert(sizeof(PlayEnding) == 24);

enum class ResultCategory : uint8_t {
    OffenseTouchdown = 0,
    TryKept1 = 1,
    TryKept2 = 2,
    Type3 = 3,
    Try = 4,
    FirstDown = 5,
    Gain30 = 6,
    Gain15 = 7,
    OtherGain = 8,
    NoGain = 9,
    PossessionChanged = 10,
    TurnoverOnDowns = 11,
    Safety = 12,
    DefensiveTouchdown = 13,
};

/// Walks the event list for the ending of the play.
void PlayEndingScan(PlayResult& result, PlayEnding& ending);
/// The next down and possession from the ending.
void PlayNextDown(const PlayEnding& ending, PlayResult& result);
/// The yards of the play; with the after-penalty flag the spot is the enforced one.
void PlayYards(bool afterPenalty, PlayResult& result);
void PlayResultCategory(const PlayResult& result);
[[nodiscard]] ResultCategory PlayResultCategoryGet();
void PlayResultCategoryFlagSet(bool on);
[[nodiscard]] bool PlayResultCategoryFlag();
/// The position of the last event 19 or 20; true when it lies strictly inside the goal lines.
bool EndZoneEventY(float out[2]);
[[nodiscard]] bool EndZoneEventBeyond(const PlayResult& result);

void ReplayOfferUpdate();
[[nodiscard]] bool ReplayOfferAllowed();
void ReplayOfferExit();

/// Holds the post-play actions while the result is shown. Action 0 is the celebration sequence: when it may run
/// for the result, it starts here, and the post-play's frames run it.
void PostPlayActionsArm(const PlayResult& result);
[[nodiscard]] const PlayResult& PostPlayResult();
/// Action 0 back to none, not running and not started.
void PostPlayActionReset();
/// Forgets the result category, the stored result and the started mark of a match before.
void PostPlayStateReset();
/// Action 0's running flag, which is the celebration sequence's; no other action runs.
[[nodiscard]] bool PostPlayActionRunning(int32_t action);
[[nodiscard]] bool PostPlayActionStarted();
void PostPlayPromptExpired();

/// Snapshot callbacks of the celebration block: a byte comparison or CRC of its 276 bytes.
inline constexpr size_t kCelebrationBlockSize = 276;
[[nodiscard]] uint32_t CelebrationBlockCompareOrChecksum(const void* data, const void* other);

}  // namespace match
