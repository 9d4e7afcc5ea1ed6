// Injuries on the field: the state block 'injr' (44 bytes), the rate by the stadium's surface and the quarter, and the
// rolls by which a contact that ends with a hit zone may injure a player. An injury is booked in the franchise's
// in-match injuries, shown through the presentation record, and the player's script becomes the injured command.
#pragma once

#include "core/four_cc.h"

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

struct FieldPlayer;

inline constexpr core::FourCc kInjuryTag{0x696E6A72};  // 'injr'
inline constexpr uint8_t kNoInjury = 255;
inline constexpr float kBaseRateArtificial = 0.0176f;
inline constexpr float kBaseRateGrass = 0.011f;
/// Injury force to chance: a force times this is the force's share of an injury.
inline constexpr float kInjuryForceShare = 0.00011214746f;

/// The 'injr' block; people are named by their entity handles.
struct InjuryBlock {
    float baseRate;
    uint32_t presentationPlayer;
    int32_t spare;
    int32_t shortInjury;  ///< 1 severity class at most 1; -1 none
    int32_t stage;        ///< -1 none
    int32_t injuryType;   ///< 0..11
    int32_t severityClass;
    int32_t playerId;  ///< 16-bit; 0xFFFF none
    uint32_t injuredThisPlay;
    uint8_t shortInjuries;
    uint8_t longInjuries;
    uint8_t injuriesThisPlay;
    uint8_t injuriesPreviousPlay;
    uint8_t presentationsPending;
    uint8_t toTakeOff;
    uint8_t enabled;
    uint8_t pad;
};
static_assert(sizeof(InjuryBlock) == 44);

/// Registers 'injr' and fills it (engine module "Injury" start); null when the block cannot be had.
[[nodiscard]] core::StateBlock* InjuryRegister();
/// Zeroes the block, takes the base rate from the match's stadium and whether injuries are on.
void InjuryBlockInit(InjuryBlock& block);
[[nodiscard]] InjuryBlock* InjuryBlockGet();
/// The base rate of a stadium's surface value: grass-like surfaces (0 and 6) injure less.
[[nodiscard]] float InjuryBaseRate(int32_t surface);
[[nodiscard]] bool InjuryAllowed(FieldPlayer& player);
bool InjuryRoll(FieldPlayer& player, float force);
/// The injury kind of a contact's hit zone and force, or kNoInjury.
uint8_t InjuryRollOnContact(FieldPlayer& player, uint8_t hitZone, float force);
/// The roll loop: whether one of `rolls` rolls (the last may be a fraction) injures with the chance; the draws go to
/// the game stream, and `injuringDraw` gets the unit draw that injured.
[[nodiscard]] bool InjuryRollLoop(float rolls, float chance, float& injuringDraw);

}  // namespace match
