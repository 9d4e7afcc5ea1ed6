// The per-play set-up of the pass targets (coverage techniques, reads, look-around countdowns), the zone-15 box of
// a hook defender, zone centres, and the receivers of the last zone query by depth and across the field.
#pragma once

#include "core/math/vector.h"
#include "match/engine/passing/pass_zones.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

/// Once a play (until the play set-up clears the mark).
void InitPassTargetsForPlay();
/// The mark that InitPassTargetsForPlay has run; cleared by the play set-up.
void ClearPassTargetSetup();
void ResetPassTargetsForPlay();
/// The coverage mode word of the play's pass-coverage call (1, 2 keyed coverage, other); 0 without the record.
[[nodiscard]] int32_t CoverageMode();
/// The pass-coverage call's lock: no defender re-aligns on his own.
[[nodiscard]] bool PassInfoLocked();
/// The pass-coverage call's man flag: every man defender lines up on his man.
[[nodiscard]] bool PassInfoManFlag();
/// At the snap: applies the receivers' coverage technique codes.
void ApplyCoverageTechniques();
void HookZoneBox(const FieldPlayer& defender, PassZoneBox& box);
void ZoneCentre(const FieldPlayer* defender, int32_t zone, core::Vec2T& point);
/// The n-th receiver of the last zone result, deepest first, and his predicted position.
[[nodiscard]] FieldPlayer* ZoneReceiverByDepth(int32_t n, core::Vec2T* point);
/// The n-th receiver of the last zone result across the field, skipping blockers.
[[nodiscard]] FieldPlayer* ZoneReceiverAcross(int32_t n, int32_t zone, core::Vec2T* point);

}  // namespace match
