// Injuries on the field: the state block 'injr' (44 bytes), the rates by surface and quarter, and the rolls of a
// contact that may injure a player. A roll answers an injury kind of 0-20, which the injury command maps to its type.
#pragma once

#include "core/state/state_blocks.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

inline constexpr core::FourCc kInjuryTag{0x696E6A72};  // 'injr'
inline constexpr uint8_t kNoInjury = 255;
inline constexpr float kBaseRateTurf = 0.0176f;
inline constexpr float kBaseRateGrass = 0.011f;

/// The 'injr' block.
struct InjuryBlock {
    float baseRate;
    uint32_t presentationPlayer;  ///< entity handle, 0 none
    int32_t presentationFlags;
    int32_t presentationKind;
    int32_t playInjuries;
    int32_t matchInjuries;
    std::array<int32_t, 2> sideInjuries;
    int32_t lastKind;
    int32_t lastLength;
    int32_t lastSeverity;
};
static_assert(sizeof(InjuryBlock) == 44);

/// Registers 'injr' and the franchise injury hooks (module start).
[[nodiscard]] core::StateBlock* InjuryRegister();
void InjuryBlockInit(InjuryBlock& block);
[[nodiscard]] bool InjuryAllowed(FieldPlayer& player);
bool InjuryRoll(FieldPlayer& player, float force);
/// The injury kind of a contact's hit zone and force, or kNoInjury.
uint8_t InjuryRollOnContact(FieldPlayer& player, uint8_t hitZone, float force);
/// Resets the per-play counters at the snap.
void InjuryPlayReset();

}  // namespace match
