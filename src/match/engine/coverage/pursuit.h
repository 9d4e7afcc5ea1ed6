// The pursuit block 'purs': the defenders ordered across the field, by depth and by distance to the ball, and each
// one's pursuit role, reassigned every five ticks of live play by the class of the ball.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kPursuitCount = 11;

enum class PursuitRole : uint32_t {
    None = 0,
    Pursue = 2,  ///< a linebacker or back with no other role
    Contain = 3,
    Trail = 7,
    Chase = 8,
    DeepRest = 9,
    BreakawayRest = 10,
};

enum class PursuitBallClass : uint8_t { Normal = 0, KickOff = 1, DeepBall = 2 };

struct PursuitDistance {
    float distance;
    uint8_t index;
    uint8_t pad[3];
};

/// The 'purs' state block.
struct PursuitState {
    std::array<uint8_t, kPursuitCount> orderByX;  ///< largest x first
    std::array<uint8_t, kPursuitCount> orderByY;  ///< deepest first
    uint8_t pad[2];
    std::array<PursuitDistance, kPursuitCount> orderByDistance;
    /// The pursuit role per defender, which the pass rush reads as its technique (the rush's values 0 to 10 are the
    /// roles' numbers) and sets to BreakawayRest when it slows a rusher for a ball gone far away.
    std::array<PursuitRole, kPursuitCount> roles;
    int16_t count;
    PursuitBallClass ballClass;
    uint8_t leftFlag;
    int8_t countdown;
    uint8_t pad3[3];
};

void PursuitRegister(int32_t count);
void PursuitUnregister();
[[nodiscard]] PursuitState* PursuitBlock();
/// The pursuit role of a player of the side without the ball, as the engine's per-defender coverage code: the get-up
/// reads BreakawayRest as out of the play. None while no block exists or for an index past the count.
[[nodiscard]] PursuitRole PursuitRoleOf(const FieldPlayer& defender);
void PursuitReset();
void PursuitSortOrders();
void PursuitDistancesToBall();
void DeepBallPursuitRoles();
/// The by-x order's player at that position is a back or linebacker blitzing on a pass play.
[[nodiscard]] bool IsBlitzingBack(int32_t orderPosition);
/// Every frame of live play with the frame's tick step.
void UpdatePursuitRoles(int32_t step);
/// After the ball changes hands, every player of the side without it goes after the new holder (command 2). A player
/// in a catch (28) or in a pair of some other kind than a block turned rush (32 with operand other than 2) takes it
/// after his current command; one whose pair is such a block keeps his script.
void DefenseCommandsRefresh();
void NoCarrierPursuitRoles();
void NormalPursuitRoles();

}  // namespace match
