// The computer defence's pre-snap reads: the offence's strength, shifts of the linebackers and the line, the blitz
// call, and the zone defenders' looks around; with the defensive package and tendency class that other steps use.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;
struct PassTargetInfo;
union CommandWorkArea;

inline constexpr int32_t kShiftStateCount = 5;
using ShiftWeights = std::array<int32_t, kShiftStateCount>;

enum class ShiftGroup : int32_t { Linebackers = 0, Line = 1 };

/// The shift calls by state for linebackers and line.
inline constexpr std::array<std::array<const char*, 2>, kShiftStateCount> kShiftCalls = {{
    {"Norm", "Norm"},
    {"LB_P", "DL_P"},
    {"LB_L", "DL_L"},
    {"LB_R", "DL_R"},
    {"LB_S", "DL_S"},
}};

void FillPassTargetSlots();
[[nodiscard]] bool OffenseStrengthRight(PassTargetInfo& info);
void ResetDefensePreSnap(PassTargetInfo& info);
void StartDefensePreSnap();
void DefensePreSnapUpdate(PassTargetInfo& info);
void SetDefenseShift(ShiftGroup group, int32_t state);
[[nodiscard]] int32_t PickShift(int32_t state, const ShiftWeights& weights, ShiftGroup group);
void MoveWeight(int32_t from, ShiftWeights& weights, int32_t to, float share);
/// What the defence reads of the offence before it shifts: what the offence likes to call (the first pattern), what
/// has worked for it with the share by which the computer adapts to that (the second), its runs with and against the
/// strength and toward the near and the far sideline (the two pairs), its strength, and the defence's formation.
struct ShiftTendencies {
    int32_t firstKind = 0;
    uint32_t firstBits = 0;
    int32_t secondKind = 0;
    uint32_t secondBits = 0;
    float secondShare = 0;
    float withStrength = 0;  ///< the first pair
    float againstStrength = 0;
    float nearSideline = 0;  ///< the second pair
    float farSideline = 0;
    bool strengthRight = false;
    int32_t defenceFormation = 0;
};
void AdjustShiftWeights(const ShiftTendencies& t, ShiftWeights& weights, int32_t state, ShiftGroup group);
void CpuBlitzCall();
void TickLookAroundTimers();
void ZoneLookAround();
/// 0..3 by the number of defensive backs.
[[nodiscard]] int32_t DefensivePackage();
[[nodiscard]] int32_t DefenseTendencyClass();
void MarkDefenseReadDirty();
[[nodiscard]] bool UserDefenderHoldsCommand(const FieldPlayer& player);
/// The defender's look at the quarterback while he covers: facing him and moving across, by the command he runs.
void CoverageLookState(CommandWorkArea& work, const FieldPlayer& defender, const FieldPlayer* quarterback);
/// The defender faces where he moves again.
void CopyCoverageLookFields(CommandWorkArea& work, const FieldPlayer& defender);

}  // namespace match
