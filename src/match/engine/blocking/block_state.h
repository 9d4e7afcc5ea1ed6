// The block engagement that every on-field player carries, and the blocking state block 'blck' with the blocking
// clock: the common time base of blocking and the pass rush, in half-ticks since the play started (+2 a tick).
// The player's engagement record keeps the state and the partner; the engine's fields lie in its work bytes. An
// engagement names its opponents by entity handles (0 for none), so the record can live in a state block.
#pragma once

#include "match/world/contact/interaction.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct FieldEntity;

/// How two players stand to each other in blocking.
enum class EngagementState : int32_t {
    None = 0,
    Released = 1,     ///< the blocker lost his man; no partner
    Assigned = 2,     ///< moving to the partner the assignment gave, or the block has just broken
    SecondLevel = 3,  ///< sent to a defender away from the line, or paired at the snap
    Engaged = 4,      ///< locked in a block with the partner
    LinkedA = 5,      ///< linked by a two-player interaction (counts only when mutual)
    LinkedB = 6,
    HasBlocker = 7,  ///< a defender who has a blocker assigned to him
};

/// The blocking kind a step handler put the player in.
enum class BlockMode : int32_t { None = 0, PassBlock = 1, RunBlock = 2, Third = 3 };

/// Which of the three contest biases.
enum class ContestScore : int32_t { Power = 0, Position = 1, Shed = 2 };

/// The engine's part of a player's engagement record, after its state and partner (the opponent of the current
/// engagement, cleared to none when the engagement is cleared).
struct BlockEngagement {
    uint32_t firstPartner;      ///< the first opponent of the play; written only while empty
    uint32_t lastPartner;       ///< the partner kept while engaged
    uint32_t storedPartner;     ///< remembered by the per-frame update for the free-blocker search
    BlockMode blockMode;        ///< written only through SetPlayerBlockMode
    InteractionAction outcome;  ///< his part of the outcome move that last locked the pair: start spot, clip, slot
    int16_t moveId;             ///< the engagement move pending when he locked up; -1 none
    uint8_t pad0[2];
    float advantage;       ///< 0..1: the winner's margin in the power contest
    float positionMargin;  ///< 0..1: the winner's margin in the position contest
    int32_t pushAngle;     ///< binary angle in which the engagement moves
    int32_t engageFacing;  ///< binary angle this player holds
    float powerScore;
    float positionScore;
    float shedScore;
    float biases[3];         ///< multipliers of the three scores; never below 0
    int16_t biasTimer;       ///< half-ticks until the biases fall back to 1
    uint8_t contactStarted;  ///< set when he locks up; the engaged-pairs step runs the contest again and clears it
    uint8_t blockFlags;      ///< bit 0 is tested by the blocker matching
    uint8_t shedMove;        ///< 1 selects shed interaction 25, 0 interaction 79
    uint8_t contested;       ///< a shed attempt against this blocker failed; cleared when he engages anew
    int16_t engageCounter;   ///< half-ticks of engagement bookkeeping
    uint8_t shedDecided;     ///< the defender is to beat this blocker
    uint8_t redecide;        ///< forces the shed decision again next frame
    int16_t shedLock;        ///< half-ticks before another shed may be tried; runs down with the blocking clock
};

/// The engine's part of the player's engagement record.
[[nodiscard]] BlockEngagement& EngagementOf(FieldPlayer& player);
[[nodiscard]] const BlockEngagement& EngagementOf(const FieldPlayer& player);
/// The state of the player's engagement.
[[nodiscard]] EngagementState PlayerEngagementState(const FieldPlayer& player);
void SetEngagementState(FieldPlayer& player, EngagementState state);
/// The opponent of the player's current engagement; null for none.
[[nodiscard]] FieldPlayer* EngagementPartner(const FieldPlayer& player);

inline constexpr uint8_t kBlockFlagMatched = 0x01;

/// The 'blck' state block (12 bytes).
struct BlockState {
    uint32_t focusPlayer;  ///< the defender to be picked up at the second level
    uint32_t clock;        ///< half-ticks since the play started
    uint8_t snapFlag;      ///< set while the snap pairing runs
    uint8_t slidePending;
    uint8_t slideDirection;  ///< 0 none, 1 or 2 (3 and 4 read like 1 and 2)
    uint8_t pad;
};
static_assert(sizeof(BlockState) == 12);

/// Registers 'blck' as the "Block" engine module starts, zeroed.
void RegisterBlockState();
/// The blocking clock; 0 when no block is registered.
[[nodiscard]] uint32_t BlockClock();
[[nodiscard]] uint8_t BlockSlideDirection();
/// The block, or null while none is registered.
[[nodiscard]] BlockState* GetBlockState();
/// The blocking tick, once a frame: advances the clock and the engagements' counters, bias timers and shed locks.
void BlockTick();
/// Links the player to the opponent in the given state (5, 6 or 7 from the callers).
void EngagePlayer(FieldPlayer& player, const FieldPlayer& opponent, EngagementState state);
void ClearEngagement(FieldPlayer& player);
void SetPlayerBlockMode(FieldPlayer& player, BlockMode mode);
/// The state of a player, None for any other entity.
[[nodiscard]] EngagementState EngagementStateOf(const FieldEntity* entity);
void AddBlockFlags(FieldPlayer& player, uint8_t bits);
/// Adds to one bias, raising a negative result to 0.
void AddContestBias(FieldPlayer& player, int32_t which, float delta);
void SetContestBiasTimer(FieldPlayer& player, int8_t value);
[[nodiscard]] bool ContestBiasActive(const FieldPlayer& player);
/// Holds off the next shed attempt of the pair for the given half-ticks; the blocking tick runs it down to 0.
void EngagementLockSet(FieldPlayer& player, int16_t halfTicks);
/// No shed may be tried while the lock is not 0.
[[nodiscard]] bool EngagementLocked(const FieldPlayer& player);
/// Marks the blocker as having fought off a shed attempt.
void EngagementContestedMark(FieldPlayer& blocker);
/// Pushes the player back by the amount in yards, straight away from his engaged partner (a blocker beaten from
/// behind is driven off his spot); with no partner he gives ground toward his own goal (the offense attacks +y).
void GiveGround(FieldPlayer& player, float amount);
/// True at game end; otherwise false only for a player in states 4 to 6.
[[nodiscard]] bool IsPlayerUnengaged(const FieldEntity* entity);
/// State 4, or a mutual state-5/6 link with a partner in states 4 to 6.
[[nodiscard]] bool IsPlayerEngaged(const FieldEntity* entity);
[[nodiscard]] bool IsInBlockingAnimation(const FieldPlayer& player);
/// Whether the script has a pass block (31) before its route leg (19, or 90 without a 19).
[[nodiscard]] bool ScriptHasCommand31Before19(const FieldPlayer* player);
[[nodiscard]] int32_t CountStayInBlockers();
[[nodiscard]] int32_t CountPassRushers();
[[nodiscard]] bool RushersOutnumberBlockers();
[[nodiscard]] bool IsPlayerOccupied(const FieldPlayer& player);
/// Whether the per-frame update may start an engagement with this player.
[[nodiscard]] bool IsEngageable(const FieldPlayer& player);
[[nodiscard]] bool IsEngagementMoveId(int32_t id);

}  // namespace match
