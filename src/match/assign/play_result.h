// The end of a play: capturing its result, queueing the two post-play actions that apply it (spot, down, score,
// clock, statistics) and running the celebration sequence (the state block 'celb'), in which actor scenes and the
// instant replay run before the next play is set up. A sequence runs at most kCelebrationFrameLimit frames.
#pragma once

#include "core/state/state_blocks.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

struct PlayResult;

inline constexpr core::FourCc kCelebrationTag{0x63656C62};  // 'celb'
inline constexpr int32_t kCelebrationFrameLimit = 900;
inline constexpr int32_t kScoreCap = 255;
inline constexpr int32_t kSafetyPoints = -2;
inline constexpr int32_t kPostPlayApplyFrames = 50;
inline constexpr float kResultSoundDelay = 30.0f;

/// Flags of a play result that the application reads.
enum PlayResultFlag : uint32_t {
    kResultPossessionChanges = 0x1,
    kResultPossessionThroughZero = 0x2,
    kResultFirstDown = 0x10,
    kResultKickFollows = 0x20,
    kResultClosesDrive = 0x80,
    kResultTurnoverSeen = 0x200,
};

/// One operation of a sequence entry, on the block's work area.
enum class CelebrationOp : uint8_t { None = 0, ReplayOfferAllowed = 1, CelebrationUpdate = 2, ReplayOfferExit = 3 };

/// The 'celb' block: 276 bytes.
struct CelebrationBlock {
    int32_t entry;  ///< -1 none
    CelebrationOp start;
    uint8_t pad0[3];
    CelebrationOp update;
    uint8_t pad1[3];
    CelebrationOp end;
    uint8_t pad2[3];
    int32_t framesRun;
    std::array<uint8_t, 255> work;
    uint8_t running;
};
static_assert(sizeof(CelebrationBlock) == 276);

/// Celebration control kept outside the block.
enum class CelebrationMode : uint8_t { Stop = 0, Run = 1 };

/// Registers 'celb', starts the actor slots with preload and clears the carrier scene choice (module start).
[[nodiscard]] core::StateBlock* CelebrationRegister(const char* dataFile);
/// Ends a running sequence, releases the slots' user and clears the replay situation mark (module stop).
void CelebrationStop(const char* dataFile);
void CelebrationRelease(const char* dataFile);
/// One frame from the match flow: stops or steps the sequence by its mode.
void CelebrationTick();
/// One frame of the running sequence; true while its update runs on.
bool CelebrationStep(CelebrationBlock& block);
/// Cuts a running celebration short (the entry stays).
void CelebrationAbort();
/// Entry 0's update: waits for a scene worth celebrating, starts the replay, and runs until the recorder is idle.
bool CelebrationUpdate(std::array<uint8_t, 255>& work);
void SetCelebrationEnabled(bool enabled);
void SetCelebrationMode(CelebrationMode mode);
[[nodiscard]] CelebrationBlock* CelebrationBlockGet();

/// Captures the play's result into `result` and `copy` and queues the two post-play actions.
void PlayResultStart(PlayResult& result, PlayResult& copy);
/// The first post-play action: down, spot, possession, score, drive and replay close.
void PlayResultApply(PlayResult& result, PlayResult& other);
/// Adds the result's points to the scoring side (capped at 255); a safety posts play-log event 9 unless quiet.
void PlayResultScore(const PlayResult& result, bool quiet);
/// The second post-play action: arms the post-play table, posts the sound and queues the staff for scenes.
void PlayResultSound(PlayResult& result, PlayResult& other);
/// Whether the last result has been applied.
[[nodiscard]] bool PlayResultApplied();

}  // namespace match
