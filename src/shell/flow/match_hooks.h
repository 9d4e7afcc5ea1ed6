// The watched match's side of the shell: its start and stop hooks, its frame step and the pad sampler it installs.
// The match start resets the match's pacing records and brings the renderer, the music, the pads and the clocks
// into match shape; each frame step then feeds the step clock, runs one simulation step for every step it hands
// out, and draws; the stop undoes the start in the order in which the services depend on each other. The headless
// match runs none of this: it drives the match flow itself. Main thread only.
#pragma once

#include <cstdint>
#include <span>

namespace shell {

/// The in-game pacing record: the due tick of the last frame, the late-frame counter, and what the frames of this
/// match have counted.
struct MatchFrameRecord {
    uint32_t lastDueTick = 0;
    int32_t lateFrames = 0;
    /// The match tick (360 a second) of the last due frame, which the overlay steps measure from.
    uint32_t lastMatchTick = 0;
    int32_t overlayAccumulator = 0;
    /// Simulation or overlay steps of the current frame; the screen transitions step as many times.
    int32_t frameSteps = 0;
    uint32_t simulationSteps = 0;
    /// The random streams' seed and draw count after the latest simulation step.
    uint32_t drawCounter = 0;
};
[[nodiscard]] const MatchFrameRecord& MatchFrame();

/// Set by the match start; cleared once the match flow has ended the match. The in-game frame step's answer.
[[nodiscard]] bool MatchContinues();
void MatchContinuesClear();

/// The match start of the in-game modules: the two start hooks in order, the simulation speed factor back to its
/// default, then the match-continues flag.
void MatchStart();
void MatchStartHookA();
void MatchStartHookB();
/// The "InGame" module's stop.
void MatchEndHook();

/// One pass of the main loop during a match; false once the match is over.
bool InGameFrameStep();

/// A stick channel quantised to sevenths: magnitudes below 2^-23 count as 0, a non-zero value inside (-1/7, 1/7)
/// is pushed out to the nearer seventh, and a result whose magnitude is below 2^-23 becomes 0.
[[nodiscard]] float QuantiseToSevenths(float channel);
/// The 24-bit reading of the match's analogue source as a channel in [-1, 1), quantised the same way.
[[nodiscard]] float AnalogueSourceValue(uint32_t reading);

/// Where control 29 comes from during a match; without one the control is passed on as its device reads it.
using AnalogueSource = uint32_t (*)();
void SetMatchAnalogueSource(AnalogueSource source);
/// The next sample of the pad passes its values on unchanged, so that nothing it held before reads as a change.
void MatchPadMarkFresh(int32_t pad);
/// Every pad's sampler: reads the pad's device, maps it into the 30 control values, quantises the sticks (25-28)
/// and takes control 29 from the match's analogue source. `destination` receives the values of the frame before.
void MatchPadFilter(int32_t pad, std::span<float> destination, std::span<float> values);

}  // namespace shell
