// The passer's pass play (command 18): the drop-back, the pocket with its pressure octants and bias tables, the read
// of the receivers against the deep coverage shell, pump fakes, scrambles, throw-aways and the throw itself.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;
struct PassPlayState;
struct AssignmentCommand;

using OctantValues = std::array<float, 8>;

/// A box of a deep coverage shell, relative to the ball spot.
struct ShellBox {
    float width;
    float depth;
    float xOffset;
    float yOffset;
};

enum class CoverageShellKind : uint8_t { None = 0, DeepThirds = 1, DeepHalves = 2 };

inline constexpr std::array<ShellBox, 4> kDeepThirdsShell = {{
    {30, 12, 16, 12},
    {-30, 12, -16, 12},
    {2, 12, 7, 12},
    {-2, 12, -7, 12},
}};
inline constexpr std::array<ShellBox, 4> kDeepHalvesShell = {{
    {30, 12, 16, 12},
    {-30, 12, -16, 12},
    {14, 6, -7, 15},
    {20, 5, -10, 4},
}};

/// The pocket's bias tables, by octant.
enum class PocketBiasKind : int32_t {
    ReadNow = 0,
    ReadNowScrambler = 1,
    Normal = 2,
    EndZone = 3,
    AtTheLine = 4,
    RightSideline = 5,
    LeftSideline = 6,
};
inline constexpr std::array<OctantValues, 7> kPocketBias = {{
    {0, -1, -1, -1, 0, 2, 3, 2},
    {-0.5f, -1, -2, -0.5f, 2, 3, 2, 0},
    {0, 0, 0, 0, 0, 2, 1, 2},
    {0, 0, 0, 0, 0, 55, 60, 55},
    {1, 0, -1, 0, 1, 2, 3, 2},
    {7, 4, 0, -2, -1, 4, 12, 10},
    {-1, -2, 0, 4, 7, 10, 12, 4},
}};

uint8_t PassPlayStart(AssignEntity& entity);
uint8_t PassPlayInterrupt(AssignEntity& entity);
uint8_t PassPlayUpdate(AssignEntity& entity);
void PassPlayPrepare(AssignmentCommand& command);

/// Whether the passer gives up the pocket and runs; reads his pass play's state.
[[nodiscard]] bool ScrambleCheck(FieldPlayer& passer);
[[nodiscard]] bool ScrambleChance(FieldPlayer& passer, PassPlayState& state);
/// 0 an ordinary pass, 1 and 2 the line-to-gain specials, 3 the end-zone heave.
[[nodiscard]] int32_t SpecialPassKind();
[[nodiscard]] PocketBiasKind ChoosePocketBias(const FieldPlayer& passer, const PassPlayState& state, float& score);
/// Under pressure, the worst and the escape octants of the pressures plus the bias; the score after the costs.
float PocketPressure(PocketBiasKind bias, const OctantValues& pressures, float score, PassPlayState& state,
                     const FieldPlayer& passer);
/// 2, or 6 with condition 6.
[[nodiscard]] float PressureThreshold(const FieldPlayer& passer);
void RefreshReceiverWeights(PassPlayState& state, FieldPlayer& passer);
void RestoreReceiverWeights(PassPlayState& state, FieldPlayer& passer);
void DecayPatience(PassPlayState& state, const FieldPlayer& passer);
/// Adds the passer's focus conditions to the weight of receiver slot `slot`, whose player is `receiverIndex`.
void BoostReceiverWeights(FieldPlayer& passer, PassPlayState& state, int32_t slot, int32_t receiverIndex);
void RateReceivers(FieldPlayer& passer, PassPlayState& state, const std::array<uint8_t, 5>& receivers, float& score);
/// 0 open, 1 tight, 2 covered.
[[nodiscard]] uint8_t ReceiverStatusUnderPressure(const FieldPlayer& passer, const PassPlayState& state, float& score,
                                                  const FieldPlayer& receiver);
void ReceiverShellHole(PassPlayState& state, const FieldPlayer& receiver, int32_t slot);
void SpecialPlayReceiverFilter(PassPlayState& state, const FieldPlayer& passer);
[[nodiscard]] bool ReceiverNearTarget(int32_t receiverIndex, const FieldPlayer& passer, float targetY);
[[nodiscard]] bool ReceiverUncovered(int32_t receiverIndex, float targetY);
[[nodiscard]] bool ThrowAwayCheck(const FieldPlayer& passer);
/// The late choices of a decision with no target: the escape heading, weighed with the bias the pocket was read
/// with, an escape throw or a pump fake; true when a pass action was queued.
bool LateOptions(FieldPlayer& passer, PassPlayState& state, PocketBiasKind bias, const OctantValues& pressures,
                 const std::array<uint8_t, 5>& receivers);
/// The hurried throw at a random receiver slot; a slot without a target passes to the next, none throws away.
void SackAvoidThrow(FieldPlayer& passer);
void Scramble(FieldPlayer& passer);
[[nodiscard]] bool IsOnRoute(const FieldPlayer* player);
/// 6, 12 or 18.
[[nodiscard]] uint8_t ChoosePassStyle(const FieldPlayer& passer, const FieldPlayer& receiver, bool random);
bool SackEscapeThrow(FieldPlayer& passer, PassPlayState& state);
[[nodiscard]] bool IsPassActionHead();
/// Whether the ball holder on his pass play is about to run it: out of the pocket (marked by the play or by a
/// person's pass mode) at 0.46 of his full speed or more, or heading to be at or past the ball spot's y 40 ticks on.
/// False for anyone else.
[[nodiscard]] bool PasserNearLine();

}  // namespace match
