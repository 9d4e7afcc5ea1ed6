// What the step handlers and the play engine keep of each of the 22 players beyond his match record: the action he
// asks of the animation layer and its timer, his role in the backfield, the reaction he is in and the
// turn it asks for. The arm that carries the ball is the player's own record's. One record a player, by side and index,
// in the state block 'pply', so that a replayed play starts from the same values.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int16_t kActionTimerOff = -1;

struct PlayerPlayState {
    uint8_t pendingAction;      ///< an action asked of the animation layer; 0 none
    uint8_t actionInEffect;     ///< the action the layer is playing
    int16_t actionTimer;        ///< -1 off
    uint8_t role;               ///< 0 the quarterback slot, 1 the second backfield slot
    uint8_t reactionAnimation;  ///< set while the closing reaction animation plays
    uint8_t catchStarted;
    uint32_t reactionSource;  ///< entity handle of the event's second player
    int32_t reactionHeading;  ///< -1 while not computed
    float reactionTurnSpeed;
    int16_t reactionTimer;
    int16_t reactionKind;
    int16_t reactionDuration;
    uint8_t closingTurnStarted;
    uint8_t turnMode;  ///< the turn request the reaction hands the motion code
    std::array<int32_t, 2> turnTargets;
    float turnSpeed;
};

struct PlayerPlayStates {
    std::array<std::array<PlayerPlayState, 11>, 2> sides;
};

/// Whether the player's condition list (his strategy codes) holds the code and its test passes.
[[nodiscard]] bool ConditionHolds(const std::array<uint8_t, 11>& codes, const FieldPlayer& player, int32_t code);

/// Registers 'pply' with every record at rest (timer off, no reaction).
void RegisterPlayerPlayStates();
/// Every record back to rest at the start of a play.
void ResetPlayerPlayStates();
/// The record of the player; a spare record while no block exists, so callers need not test.
[[nodiscard]] PlayerPlayState& PlayStateOf(const FieldPlayer& player);

}  // namespace match
