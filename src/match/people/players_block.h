// The players block 'plyr': the 22 FieldPlayer records (side 0's eleven first) and what their commands share, their
// creation and snapshot rules, their stages in the match frame (think, motion, IK, locomotion, animation, placement,
// collision), the pending action a player carries out when he can, the per-play resets, the look-ups by side, index and
// role, and the animation handler tables of players and officials.
#pragma once

#include "anim/layers.h"
#include "core/math/vector.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/tackle_contest.h"

#include <array>
#include <cstdint>

namespace match {

/// The players' bodies: one collision object a player, eleven capsules each.
using PlayersCollisionWorld = CldWorldStorage<kFieldPlayerCount, kFieldPlayerCount * kBodyCapsules>;

/// The step chosen for a player, kept from the choice to the start of its animation: the list and its entry, whether
/// it plays mirrored, the spot and facing it takes him to, its time scale and lean, and what the starter handed over.
struct ChosenStep {
    uint16_t list = 0;
    int32_t index = -1;
    uint8_t mirrored = 0;
    uint8_t leanOperand = 0;
    std::array<float, 2> spot{};
    int32_t angle = 0;
    float rate = 1.0f;
    std::array<int32_t, 4> startValues{};  ///< the line-up's shuffle
};

/// What the players' commands and their animation and contact services keep across all of them, with the players so
/// that a snapshot holds it and a new match starts it empty.
struct PlayersShared {
    int32_t injuryTicks = 0;  ///< ticks the injured players' commands have run, shared by all of them
    ChosenStep step{};
    std::array<uint32_t, kNearbyTacklers> nearbyTacklers{};  ///< entity handles; 0 ends the list
    std::array<uint8_t, 2> huddled{};                        ///< per side: sent to its huddle spots in this play
    /// Per defender index: where he crosses the line, as the blockers' defender list last worked it out.
    std::array<core::Vec2T, kPlayersPerSide> rushPoints{};
};

/// The players' state block.
struct PlayersBlock {
    std::array<FieldPlayer, kFieldPlayerCount> records{};
    PlayersCollisionWorld collision{};
    uint16_t collisionGroup = 0xFFFF;  ///< the collision world's name among the named worlds
    uint16_t count = 0;
    /// The two fatigue words of the physical play engine, check-summed with the players.
    std::array<uint32_t, 2> fatigue{};
    PlayersShared shared{};
};

/// The animation sets of the on-field people in the animation banks.
inline constexpr uint16_t kPlayerAnimSet = 2;
inline constexpr uint16_t kOfficialAnimSet = 3;
inline constexpr uint16_t kSidelineAnimSet = 4;

inline constexpr size_t kPlayerAnimHandlers = 301;
inline constexpr size_t kOfficialAnimHandlers = 57;
/// Flags kept by the per-play reset and by the end-of-play clear.
inline constexpr uint32_t kFlagsKeptForPlay = 0xE62C07E3;
inline constexpr uint32_t kFlagsKeptAfterPlay = 0xEEAC0FFF;
inline constexpr float kNearestPlayerLimit = 100000.0f;
/// In the pre-play phase a defender is held this far behind the ball's y.
inline constexpr float kPrePlayDefenderGap = 1.25625f;

/// Registers 'plyr' with its callbacks and the players' collision pair handler; false when the group has no room.
[[nodiscard]] bool RegisterPlayers(uint16_t count);
/// Forgets the block as the players' module stops.
void ForgetPlayers();
/// A strong rumble of a controller's pad for the frames given (0: the pad's own length). The match runs without
/// pads; the shell binds the pads' rumble while a match is shown, and while nothing is bound no pad rumbles.
using PadRumble = void (*)(int32_t controller, uint16_t strength, uint16_t frames);
void SetPadRumble(PadRumble rumble);
[[nodiscard]] bool PlayersExist();
[[nodiscard]] PlayersBlock* Players();
/// The block's shared record; null without the block.
[[nodiscard]] PlayersShared* PlayersSharedState();
/// The block's checksum, field by field, as the match's checksum takes it; 0 without the block.
[[nodiscard]] uint32_t PlayersChecksum();

/// A new player's header and record: at his start spot (x = side * 53.333332 - 26.666666, y = 11 - 2 * index).
void PlayerInit(FieldPlayer& player, uint8_t side, uint8_t index);
/// The nth (from 0) of the side's players whose playing position is the role; null when there are fewer.
[[nodiscard]] FieldPlayer* PlayerFindByRole(uint8_t side, uint8_t role, uint8_t nth);
/// The side's visible player nearest to the point; the distance when asked; null when none is visible.
[[nodiscard]] FieldPlayer* NearestTeamPlayer(const core::Vec2T& point, float* distance, uint8_t side);
[[nodiscard]] uint16_t PlayersCollisionGroup();
/// The first player with the database id; null when none.
[[nodiscard]] FieldPlayer* PlayerByDbId(int32_t playerId);

/// Queues a command to run after the countdown (in clock steps), unless the player's lock is set.
void PlayerSetPendingAction(FieldPlayer& player, const AssignmentCommand& command, int16_t countdown);
/// Clears the queued command when the opcode is 0 or is the queued one.
void PlayerClearPendingAction(FieldPlayer& player, uint8_t opcode);
[[nodiscard]] const AssignmentCommand& PlayerPendingAction(const FieldPlayer& player);
/// Whether the queued command has that opcode.
[[nodiscard]] bool PlayerPendingActionIs(const FieldPlayer& player, uint8_t opcode);
/// Clears the queued command unless the player's pending-action lock is set.
void PlayerConditionalPendingReset(FieldPlayer& player);
/// No player of either side is steered by a person any more (the user-steered flag of all 22 cleared).
void ClearUserSteered();

/// Before a play: engagement, flags, partners, motion sub-records, second scale and decision record reset.
void ResetPlayersForPlay();
/// At the end of the post-play phase.
void ClearPlayerFlags();
void ClearTeamFlag40000(uint8_t side);
/// Every active IK request of every player released.
void ReleaseAllPlayerIk();
/// Bit 0x4000 of the figures of player 0 of each side.
void MarkFirstPlayers();
void UnmarkFirstPlayers();
/// After the field has been mirrored: motion, collision shape, the head command's event 1, the matrices.
void PlayersMirror();

/// The players' frame stages.
void PlayersThinkStage();
void PlayersMotionStage();
void PlayersIkStage();
void PlayersLocomotionStage();
void PlayersAnimationStage(float frameStep);
/// The root motion of the animation the player plays, taken out of its tracks since the last frame, turns his facing
/// and carries him: a route's cut, a catch's reach, a tackle's drive. The motion's own steering carries the run
/// cycle, the starts, stops and shuffles, whose clips keep their roots in place.
void PlayerApplyRootMotion(FieldPlayer& player);
void PlayersPlacementStage();
void PlayersCollisionStage();

/// Sets up a new player record's four animation blend states.
void PlayerAnimSetup(FieldPlayer& player);
/// Every player's pose handed to his figure and the figure placed where he stands, marked as placed (bit 0).
void PlayersRefreshFigures();
/// Sets (on) or clears one bit of every player's figure flag word.
void PlayersSetFigureFlag(uint32_t bit, bool on);

/// Every entry of the table to the callback that starts the best-matching variant.
void FillAnimHandlerTable(anim::AnimHandlerSet& table, size_t count);
/// The players' 301-entry and the officials' 57-entry tables, with the entries whose handlers the command code
/// gives; they are installed into the animation sets of their kinds.
void InstallPlayerAnimHandlers();
void InstallOfficialAnimHandlers();
[[nodiscard]] const anim::AnimHandlerSet& PlayerAnimHandlers();
[[nodiscard]] const anim::AnimHandlerSet& OfficialAnimHandlers();

}  // namespace match
