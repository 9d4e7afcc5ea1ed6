// The live play and what follows the whistle. During the play (phase 3) the play's ball-handling kind is kept, the
// physical play engine runs every frame and the user's players may borrow a boost from their playbook. After the
// whistle (phase 4) the clocks stop, the post-play steps play (celebrations, penalties, injuries), the user may
// skip ahead or go without a huddle, the computer decides on its hurry-up, and the next phase is chosen: the play
// call, the line-up directly, or a timeout's break. Their states are the blocks 'dply' and 'pstp'.
#pragma once

#include "match/flow/phases/phase_steps.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// The 'dply' block.
struct DuringPlayBlock {
    std::array<uint8_t, 152> reserved;
    int32_t playKind;        ///< the ball-handling kind decided at the snap; 7 after the play
    int32_t ballRolePlayer;  ///< index of the player given the ball-handling role (side x 11 + index), -1 none
    uint8_t playbookBoost;
    std::array<uint8_t, 3> spare;
};

enum class HurryState : int32_t { None = 0, Continue = 1, Computer = 2, User = 3 };

/// The 'pstp' block.
struct PostPlayBlock {
    PhaseStepQueue steps;
    std::array<uint8_t, 36> penaltyDisplayA;
    std::array<uint8_t, 36> penaltyDisplayB;
    int32_t elapsed;  ///< +2 a frame
    int32_t minimum;
    int32_t inputDelay;
    int32_t hurryDelay;
    HurryState hurryState;
    int32_t hurryAnnounced;
    uint8_t reviewDeclined;
    uint8_t timeoutRequested;
    uint8_t nextPlayReady;
    uint8_t controllersReleased;
    uint8_t penaltyFlags;
    uint8_t continuePressed;
    uint8_t clockForcesCall;  ///< the clock's byte: after this timeout the play call follows
    uint8_t resultNotFinal;   ///< a foul or an injury of the play may still change what its result shows
};

inline constexpr int32_t kPlayKindAfterPlay = 7;
inline constexpr int32_t kPostPlayMinimum = 60;
/// Seconds a computer game runs off between plays.
inline constexpr int32_t kComputerRunoffSeconds = 15;

[[nodiscard]] int32_t DuringPlayKind();
[[nodiscard]] FieldPlayer* DuringPlayBallRolePlayer();

[[nodiscard]] bool PostPlayUsesPreviousSpot();
/// The play's result is marked as one that may still change (a foul to decide, an injury to show) until the
/// post-play ends; the scenes after the play read it. Nothing without the block.
void PostPlayMarkNotFinal();
/// True without the block.
[[nodiscard]] bool PostPlayResultFinal();
/// What keeps a scene of the play's end from waiting for the spot: the game is over. (The flow keeps no flag of a
/// final-highlights presentation and asks nobody for a fourth-down choice, so neither bars a scene.)
[[nodiscard]] bool PostPlayScenesBarred();
/// The post-play's kind (a kick's post-play is kind 2 or 3) and whether the rules hold it. No rule of the flow sorts
/// its post-plays into kinds or holds one, so every post-play is of kind 0 and none is held.
[[nodiscard]] uint8_t PostPlayKind();
[[nodiscard]] bool PostPlayHeld();
/// Once per post-play, from the end of the live play.
void PostPlayHurryCheck();
/// The user's request for no huddle.
void PostPlayUserHurry();
void PostPlayTimeoutRequested();
void PostPlaySetMinimum(int32_t value);
void PostPlayShortenInput();
/// 0 without the block.
[[nodiscard]] int32_t PostPlayElapsed();
/// True without the block.
[[nodiscard]] bool PostPlayUnder2Seconds();
[[nodiscard]] bool PostPlayMinimumReached();
[[nodiscard]] HurryState PostPlayHurryState();
[[nodiscard]] int32_t PostPlayHurryAnnounced();
[[nodiscard]] const std::array<uint8_t, 36>& PostPlayPenaltyDisplay();
void PostPlaySnapshotPenalties();
[[nodiscard]] uint8_t PostPlayPenaltyFlags();
[[nodiscard]] bool PostPlayContinuePressed();
/// The clock's byte that forces the play call after a timeout.
void PostPlaySetClockByte(uint8_t value);
[[nodiscard]] std::array<uint8_t, 36>& PostPlayDisplayA();
[[nodiscard]] PhaseStep* PostPlayAddStep();
void PostPlayCommitStep();
[[nodiscard]] bool InPostPlayWithHurry();
[[nodiscard]] bool InPostPlayWithRequest();
void PostPlayReviewDeclined();
/// The post-play's choice of the next phase.
void PostPlayDecideNextPhase();
/// The input of a controller after the whistle (skip, hurry-up).
void PostPlayInput(int32_t controller, int32_t code, float value);

}  // namespace match
