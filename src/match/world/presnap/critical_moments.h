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
/// The spots of one side's eleven, by player index.
inline constexpr size_t kSideSpots = 11;
using SideSpots = std::array<SidelineSpot, kSideSpots>;
/// The spot tables: used in practice drills, and in matches.
enum class SpotTable : uint8_t { Drill, Match };
/// A side's table of spots.
[[nodiscard]] const SideSpots& SideSpotTable(SpotTable table, int32_t side);
/// The spots a side's players walk off to between plays (x on the field, y along the dead ball's line); null while
/// the side has none, as in a match, where nobody comes on for the players who would walk off.
[[nodiscard]] const SideSpots* SideAlternativeSpots(int32_t side);
/// Gives the side its walk-off spots, or takes them away with null.
void SideAlternativeSpotsSet(int32_t side, const SideSpots* spots);

/// Registers 'crit' with both codes none; false when the block cannot be registered.
bool CritInit();
/// Before a play: the codes of a close fourth quarter's third and fourth downs.
void CritUpdate();
/// Whether the coming play is critical; never in an online match.
[[nodiscard]] bool CriticalMomentActive();
[[nodiscard]] int32_t CriticalCodeOf(int32_t side);
/// Places the side's formation and re-seats the offense; on a critical play the time step is halved and the code
/// returned, otherwise the offense's pre-play sound is posted and its answer returned (the defence gets the side
/// in possession).
int32_t SidePrePlay(int32_t side);
/// Sends the side to its huddle (not on a kick-off), then clears the contact state of all 22.
void SideHuddleAll(int32_t side);
void PlayerHuddle(FieldPlayer& player);
/// True on a kick-off, else once all eleven of the offense are ready.
[[nodiscard]] bool OffenseAllReady();
/// Moves the offense's first six onto the current spots in the left-to-right order of their formation spots, and
/// sets every player's stand going afresh.
void OffenseReseat();
/// 0-5: the player's formation spot among the offense's first six, left to right; -1 for anyone else.
[[nodiscard]] int32_t OffenseReseatRank(const FieldPlayer& player);
void PrePlayValuesSet(int32_t value);
/// True when the man in motion is not at the motion spot of his current slot.
[[nodiscard]] bool MotionPathClear();
/// Pushes a walk to the spot (unmirrored field coordinates) ending at the angle.
void PlayerWalkTo(int32_t angle, const float spot[2], FieldPlayer& player);
/// Puts him at his spot of the side's table at once, facing the side's head skivor.
void PlayerPlaceAtSpot(FieldPlayer& player);
/// Walks him to his spot of the side's table, or without the table to his walk-off spot.
void PlayerWalkToSpot(FieldPlayer& player, bool useTable);
/// Every player's whole script becomes the any-stance command.
void AllPlayersStance();
/// The mean of side 0's eleven spots of the table in use; z 0.
void SpotsCentroid(float out[3]);
void CeremonyFlagClear();

}  // namespace match
