// Broken tackles and hits on the catch: the contest between a ball carrier and a tackler that may let him slip.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

void DefenderTackleTry(FieldPlayer& defender);
void CarrierContactTry(FieldPlayer& carrier);
/// True when the carrier breaks the tackle and its animation has started.
bool BreakTackle(FieldPlayer& carrier, FieldPlayer& tackler, float chance, bool& keep);
[[nodiscard]] int32_t BreakStrength(FieldPlayer& carrier, FieldPlayer& tackler, float chance);
void BreakTackleAttempt(FieldPlayer& carrier, int32_t role, float chance);
void CatchHit(FieldPlayer& receiver, int32_t variant);

}  // namespace match
