// The end of a play: capturing its result, the two post-play actions that apply it (spot, down, score, clock,
// statistics) and the celebration sequence (the state block 'celb'), in which actor scenes and the instant replay run
// before the next play is set up. A sequence runs at most kCelebrationFrameLimit frames.
//
// The post-play actions are kept here, each with the two result records it works on: the first applies the result
// once no penalty decision is pending, 50 post-play frames have passed and no injury is being shown; the second arms
// the post-play table and queues the staff for scenes 30 frames after the capture. The post-play phase steps them
// with PlayResultActionsStep once a frame. In a match they live in the state block 'ppac', beside 'celb'.
#pragma once

#include "core/four_cc.h"

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

struct PlayResult;

inline constexpr core::FourCc kCelebrationTag{0x63656C62};   // 'celb'
inline constexpr core::FourCc kPostPlayListTag{0x70706163};  // 'ppac'
inline constexpr int32_t kCelebrationFrameLimit = 900;
inline constexpr int32_t kScoreCap = 255;
inline constexpr int8_t kSafetyPoints = -2;
inline constexpr int32_t kPostPlayApplyFrames = 50;
inline constexpr float kResultSoundDelay = 30.0f;
inline constexpr int32_t kNoCelebrationEntry = -1;

/// The operations of a sequence entry, by number, so that the block holds no addresses.
enum class CelebrationOp : uint8_t { None = 0, ReplayOfferAllowed = 1, CelebrationUpdate = 2, ReplayOfferExit = 3 };

/// The work area of the celebration: its state byte, then room for what the replay keeps.
struct CelebrationWork {
    uint8_t state;
    std::array<uint8_t, 254> rest;
};

/// The 'celb' block, 276 bytes: the current entry, entry 0's three operations, the frames run, the work area and the
/// running flag.
struct CelebrationBlock {
    int32_t entry;
    std::array<CelebrationOp, 4> start;  ///< the operation in byte 0; the others are kept zero
    std::array<CelebrationOp, 4> update;
    std::array<CelebrationOp, 4> end;
    int32_t framesRun;
    CelebrationWork work;
    uint8_t running;
};
static_assert(sizeof(CelebrationBlock) == 276);

enum class CelebrationMode : uint8_t { Stop = 0, Run = 1 };

/// What the celebration asks of the code above the match: the actor slots, which start with the module (with the
/// scene preload) and lose a user as it stops. The shell binds them; unbound, nothing is started.
struct CelebrationHooks {
    void (*actorSlotsStart)() = nullptr;
    void (*actorSlotsRelease)() = nullptr;
};
void SetCelebrationHooks(const CelebrationHooks& hooks);

/// Registers the post-play list 'ppac' (nothing queued) and 'celb' (entry -1, not running), starts the actor slots
/// with preload and clears the carrier scene choice (module "Celebration" start in a match); null when a block cannot
/// be had.
[[nodiscard]] core::StateBlock* CelebrationRegister();
/// Ends a running sequence, releases the slots' user and clears the replay situation mark (module stop).
void CelebrationStop();
void CelebrationRelease();
/// One frame from the match flow: stops or steps the sequence by its mode.
void CelebrationTick();
/// One frame of the running sequence; true while its update runs on.
bool CelebrationStep(CelebrationBlock& block);
/// Cuts a running celebration short (the entry stays).
void CelebrationAbort();
/// Entry 0's update: waits for a scene worth celebrating, starts the replay, and runs until the recorder is idle.
bool CelebrationUpdate(CelebrationWork& work);
void SetCelebrationEnabled(bool enabled);
void SetCelebrationMode(CelebrationMode mode);
/// Starts entry 0, the post-play action whose start has just agreed, from its first frame, and sets the mode to run:
/// the post-play's frames tick it from then on.
void CelebrationBegin();
/// Post-play action 0 back to none and not running, without its end (the action table's reset).
void CelebrationClear();
/// Whether entry 0, post-play action 0, is running.
[[nodiscard]] bool CelebrationRunning();
/// Whether entry 0, the post-play action that the play's end arms, may run for the stored result: its start operation
/// is in place (copied in when the block is registered, cleared when it is released) and agrees. The start is the
/// instant replay offer's test, which reads the stored result itself.
[[nodiscard]] bool CelebrationStartAgrees();
[[nodiscard]] CelebrationBlock* CelebrationBlockGet();

/// Captures the play's result into `result` and `copy` and queues the two post-play actions.
void PlayResultStart(PlayResult& result, PlayResult& copy);
/// The first post-play action: down, spot, possession, score, drive and replay close.
void PlayResultApply(PlayResult& result, PlayResult& other);
/// Adds the result's points to the scoring side (capped at 255); a safety posts play-log event 9 unless quiet.
void PlayResultScore(const PlayResult& result, bool quiet);
/// The second post-play action: arms the post-play table, posts the sound and queues the staff for scenes.
void PlayResultSound(PlayResult& result, PlayResult& other);
/// Whether the last captured result has been applied.
[[nodiscard]] bool PlayResultApplied();
/// One post-play frame of the queued actions: each runs once it is ready.
void PlayResultActionsStep(float timeStep);
/// Whether either post-play action still waits.
[[nodiscard]] bool PlayResultActionsPending();
/// Drops the queued actions (a new match or a reset play).
void PlayResultActionsClear();

}  // namespace match
