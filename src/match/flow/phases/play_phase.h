// The play-phase machine: a running match is always in exactly one phase (before the game, the play call, the
// line-up, the live ball, after the whistle, a break, overtime set-up, a challenge review, the end of the game). This
// holds the current phase in the state block 'gply', switches phases and drives each frame: the input, the phase's
// own update and the frame services of the field, in a fixed order. Phases 1 to 5 and 7 run through replaceable
// phase objects, which a practice drill swaps for its own and gives back. A pending break lets no switch through
// but one to the game's end or to none. Without the block the match reads as over (phase 7). Main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

struct Heartbeat;

/// The shared vocabulary of what the match is doing; the numbers are kept.
enum class PlayPhase : int32_t {
    None = 0,
    PreGame = 1,
    PrePlay = 2,
    DuringPlay = 3,
    PostPlay = 4,
    PlayCall = 5,
    Break = 6,
    GameEnd = 7,
    DrillBallPlacement = 8,
    OvertimeSetup = 9,
    ChallengeReview = 10,
    PopupWait = 11,
};
inline constexpr int32_t kPlayPhaseCount = 12;

/// The 'gply' block.
struct GamePlayState {
    PlayPhase current;
    PlayPhase previous;
    uint8_t paused;
    uint8_t parity;      ///< toggled by every frame; the sideline's people run their second half on its even frames
    uint8_t endFlagged;  ///< the match is left (from its pause menu): the next frame ends it
    uint8_t spare;
    float pauseSteps;     ///< clock steps left in the phase pause
    float sidelineSteps;  ///< the live play's steps that the sideline's second half has still to take
    float timeStep;       ///< the match's simulation step (MatchTimeStep), kept here so that a snapshot holds it
};

/// One phase's behaviour. The defaults are the match's; a drill installs its own for its duration.
class PlayPhaseObject {
public:
    virtual ~PlayPhaseObject() = default;
    /// Registers the phase's state block; called as the match's phases start.
    virtual void Register() {}
    virtual void Unregister() {}
    virtual void Enter(int32_t argument) { (void)argument; }
    /// `steps`: the frame's clock steps (elapsed ticks times the game speed factor).
    virtual void Update(float steps) { (void)steps; }
    virtual void Exit(int32_t argument) { (void)argument; }
};

/// The phases whose behaviour lives in a replaceable object.
enum class PhaseObjectSlot : int32_t { PreGame, PrePlay, DuringPlay, PostPlay, PlayCall, GameEnd };
inline constexpr int32_t kPhaseObjectSlots = 6;

/// Null brings back the default object of that phase.
void InstallPlayPhaseObject(PhaseObjectSlot slot, PlayPhaseObject* object);
[[nodiscard]] PlayPhaseObject& PlayPhaseObjectOf(PhaseObjectSlot slot);

/// Runs the old phase's exit, stores the code, runs the new phase's enter, and refreshes the user's camera for the
/// new phase. While a break is pending only GameEnd and None get through; the refresh happens either way.
void SetPlayPhase(int32_t argument, PlayPhase code);
/// GameEnd when the block does not exist.
[[nodiscard]] PlayPhase CurrentPlayPhase();
/// Whether the phases' block exists: without it there is no match to step.
[[nodiscard]] bool PlayPhasesExist();
[[nodiscard]] PlayPhase CachedPlayPhase();
[[nodiscard]] PlayPhase PreviousPlayPhase();
[[nodiscard]] bool IsPlayPhasePaused();

/// Holds the phase's own update for that many clock steps while the cameras keep running; 0 does nothing.
void PausePlayPhase(float steps);

/// The frame of the match: the input, the current phase's update, the field's people, the ball, the play's end, the
/// commands, side control and the camera. Returns the frame parity byte, which toggles every frame.
uint8_t UpdatePlayPhaseFrame(float steps);

/// The match's phases come up with its game-play module (blocks 'gply', 'qend', 'ovrt' and the phase objects'),
/// and go down with it. False when a block cannot be had.
[[nodiscard]] bool GamePlayPhasesStart();
void GamePlayPhasesStop();

/// The start of a match: phase 1, both sides' control to type 0, the intro asked for unless a drill runs, one pause
/// lock given back, and the mode's class places the players.
void MatchPhasesBegin();
/// The match torn down: phase 0 and no control on either side.
void MatchPhasesEnd();

/// The frame parity byte.
[[nodiscard]] uint8_t PlayPhaseFrameParity();
/// The match's simulation step in the block; null while the block is not registered.
[[nodiscard]] float* PlayPhaseTimeStep();
/// Whether a practice drill was running as the phases started.
[[nodiscard]] bool PlayPhasesInDrill();

/// The heartbeat of the match's critical moments: one record for the match, cleared as its phases come up. It
/// starts as a critical play is called and set up, and a break or the game's end takes it back so that no beat of
/// a moment already past is heard after them; the sound layer beats it.
[[nodiscard]] Heartbeat& MatchHeartbeat();

/// The handler that other tables put where they have nothing to do.
void EmptyHandler(void* object);

/// Flags the match to end: its next frame leaves every phase, which ends it. Nothing without the phases' block.
void MatchFlagEnd();

void SetMatchQuitRequested(bool requested);
[[nodiscard]] bool MatchQuitRequested();

/// Whether a controller of the offense, or of a side, is played from the other computer of a linked match.
[[nodiscard]] bool OffenseHasRemoteController();
[[nodiscard]] bool OffenseIsLocal();
[[nodiscard]] bool SideIsLocal(int32_t side);
/// 1 when side 0 is not played here (the local user then plays side 1).
[[nodiscard]] int32_t OnlineLocalSide();
[[nodiscard]] bool Side0IsLocal();

}  // namespace match
