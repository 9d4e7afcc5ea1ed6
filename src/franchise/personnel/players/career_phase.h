// The three phases of a career (PRCP), and how a rating is expected to change over the coming years (PFOA).
// Both tables are in memory while a franchise is open.
#pragma once

#include "franchise/personnel/players/positions.h"

namespace franchise {

/// PCPH.
enum class CareerStage : int32_t { Improving, Peak, Declining, Unknown = 7 };
inline constexpr size_t kCareerStageCount = 3;

/// The open and close hooks.
DbResult CareerSpansLoad();
void CareerSpansFree();
DbResult YearsFitLoad();
void YearsFitFree();

/// One who turned professional after 24 counts as if he had done so at 24.
[[nodiscard]] int32_t CareerYearsEffective(int32_t age, int32_t yearsPro);
[[nodiscard]] CareerStage CareerPhase(RosterPosition position, int32_t age, int32_t yearsPro);
/// From PLCP and by his years alone, the last improving year included; Unknown for a position without a row.
[[nodiscard]] CareerStage CareerPhaseByRow(RosterPosition position, int32_t yearsPro);

/// The rating to be expected of him over the next 1..7 years; for any other number, the rating itself.
[[nodiscard]] int32_t YearsFitScale(int32_t yearsAhead, Position position, int32_t rating, int32_t yearsPro);
/// The same up to the end of a phase of his career.
[[nodiscard]] int32_t YearsFitScaleToStage(CareerStage stage, Position position, int32_t rating, int32_t yearsPro);

}  // namespace franchise
