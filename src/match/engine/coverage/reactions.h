// Defender reactions to offensive events (a fake, a cut, a pass): each of 13 event kinds has a window, an
// eligibility filter and an action; a reacting defender turns toward the event for a drawn time and then closes.
// The per-side counters live in the play-info block and make a kind less likely each time it is used.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kReactionKindCount = 13;

struct ReactionCounter {
    uint16_t count;
    uint16_t chance;  ///< 0..100
};
using ReactionCounters = std::array<ReactionCounter, kReactionKindCount>;

/// What a window handler fills.
struct ReactionWindow {
    int32_t maxTicks;
    int32_t minTicks;
    float probability;
    int32_t divisor;
};

/// Registers the counters of both sides ('rcnt'), every kind at count 0 and chance 100.
bool RegisterReactionCounters();
bool TriggerReaction(int32_t kind, FieldPlayer* first, FieldPlayer* second);
bool StartReaction(FieldPlayer& first, FieldPlayer& defender, int32_t kind, FieldPlayer* second);
/// Every tick of the defensive step; non-zero while the reaction steers the player.
int32_t ReactionUpdate(FieldPlayer& player, int32_t& angleA, int32_t& angleB);
bool ReactionEndTurn(FieldPlayer& player, int32_t angleA, int32_t angleB);
void CancelReactionIfIdle(FieldPlayer& player);
[[nodiscard]] uint8_t ReactionTurnStarted(const FieldPlayer& player);
void ResetReactionCounters(ReactionCounters& counters);
void RecoverReactionCounters();
[[nodiscard]] int32_t InterceptHeadingToward(const FieldPlayer& target, const FieldPlayer& pursuer, bool reverse);
/// A reaction survives only while the player's first command is one of these.
[[nodiscard]] bool IsReactionOpcode(uint8_t opcode);
/// The counters of the side not in possession; null while there is no play-info block.
[[nodiscard]] ReactionCounters* DefenceReactionCounters();

}  // namespace match
