// The carrier's evasive pass: by his situation an order of seven tests (quick move, sidestep, hurdle a fallen
// player, dive, arm move, power run, arm switch), each of which may start a move against the player ahead.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr uint8_t kNoEvasiveTest = 7;

/// Test order by situation; 7 stops a row.
inline constexpr std::array<std::array<uint8_t, 7>, 6> kEvasiveOrderTable = {{
    {5, 3, 4, 2, 0, 1, 6},
    {0, 5, 1, 3, 4, 2, 6},
    {0, 1, 2, 3, 4, 5, 6},
    {1, 0, 6, 2, 3, 7, 7},
    {0, 1, 6, 2, 3, 7, 7},
    {4, 5, 2, 3, 6, 7, 7},
}};

/// What every test is given about the player ahead.
struct EvasiveContext {
    FieldPlayer* ahead;
    float distance;
    int32_t bearing;  ///< from the carrier to him
    int32_t offset;   ///< between that bearing and the carrier's facing
    bool facing;      ///< he faces the carrier within 45 degrees
};

using EvasiveTest = bool (*)(FieldPlayer& carrier, const EvasiveContext& context);

void EvasivePass(FieldPlayer& carrier);
[[nodiscard]] int32_t EvasiveSituation(const FieldPlayer& carrier);
bool EvasiveQuickMoveTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasiveSidestepTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasiveFallenPlayerTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasiveDiveTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasiveArmMoveTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasivePowerRunTest(FieldPlayer& carrier, const EvasiveContext& context);
bool EvasiveArmSwitchTest(FieldPlayer& carrier, const EvasiveContext& context);
[[nodiscard]] bool BlockerShieldTest(const FieldPlayer& carrier, const FieldPlayer& defender);
[[nodiscard]] bool BlockSpinTest(const FieldPlayer& partner, const FieldPlayer& carrier);
void PowerRunnerHitCheck(FieldPlayer& carrier);
[[nodiscard]] bool CanPushOpcode43(const FieldPlayer& player);
bool AssignPushOpcode43(FieldPlayer& player, uint8_t side);

}  // namespace match
