// The side-level steps before every play: the formation placed, the players brought to the huddle, the offense's
// first six re-seated in the left-to-right order of their spots, the called play's personnel applied; the walks to
// the sideline and ceremony spots before the game and at breaks; and the critical moments of a close fourth quarter,
// which run in slow motion. 'crit' holds one code a side: 0-3 the kinds of moment, 5 (or 255) none.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

enum class CriticalCode : int32_t {
    ThirdDownLate = 0,
    FourthDownLate = 1,
    ThirdDownFinal = 2,
    FourthDownFinal = 3,
    None = 5,
    NoneAlt = 255,
};

/// The block 'crit'.
struct CriticalMoments {
    std::array<int32_t, 2> codes{5, 5};
};

/// A spot before the game or at a break.
struct SidelineSpot {
    float x = 0;
    float y = 0;
    float third = 0;
};

bool CritInit();
void CritUpdate();
[[nodiscard]] bool CriticalMomentActive();
[[nodiscard]] int32_t CriticalCodeOf(int32_t side);
int32_t SidePrePlay(int32_t side);
void SideHuddleAll(int32_t side);
void PlayerHuddle(FieldPlayer& player);
[[nodiscard]] bool OffenseAllReady();
void OffenseReseat();
[[nodiscard]] int32_t OffenseReseatRank(const FieldPlayer& player);
void PrePlayValuesSet(int32_t value);
[[nodiscard]] bool MotionPathClear();
void PlayerWalkTo(int32_t angle, const float spot[2], FieldPlayer& player);
void PlayerPlaceAtSpot(FieldPlayer& player);
void PlayerWalkToSpot(FieldPlayer& player, bool useTable);
void AllPlayersStance();
void SpotsCentroid(float out[3]);
void CeremonyFlagClear();
void SubstitutionsInit();
void SubstitutionsShutdown();
[[nodiscard]] bool SubTired(int32_t playerId);
[[nodiscard]] bool SubInjured(int32_t playerId);
/// The personnel of a play: 11 pairs of role code and depth slot.
struct PlayPersonnelPairs {
    std::array<std::array<uint8_t, 2>, 11> pairs{};
};
void SubPackageApply(int32_t side, const PlayPersonnelPairs& personnel);

}  // namespace match
