// Injury effects: the kind of an injury from the zone of the hit, its length with the medical staff's help, the
// rates and factors that decide how often injuries happen, the lowering of an injured player's ratings, and the
// queue that shows each injury in turn. The counts live in the 'injr' block of the injuries on the field.
#pragma once

#include "franchise/personnel/injuries/match_injuries.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kInjuryKindCount = 21;
inline constexpr int32_t kInjuryTypeCount = 12;
inline constexpr uint32_t kPlayerInjuredFlag = 1u << 19;

/// A presentation of an injury: the second to eighth words of the 'injr' block.
struct InjuryPresentation {
    uint32_t player = 0;  ///< entity handle
    int32_t spare = 0;
    int32_t shortInjury = -1;  ///< 1 a short injury (severity class at most 1); -1 none
    int32_t stage = -1;        ///< -1 none
    int32_t injuryType = 0;
    int32_t severityClass = 0;
    int32_t playerId = 0xFFFF;
};

/// Kind 0-20 of an injury from the zone of the hit (draws of the game stream).
[[nodiscard]] int32_t InjuryKindOfHit(int32_t zone, const FieldPlayer& player);
/// Type 0-11 of a kind; 255 for a kind outside 0-20.
[[nodiscard]] int32_t InjuryTypeOfKind(int32_t kind);
[[nodiscard]] int32_t InjuryLength(const FieldPlayer& player);
/// The quarter's factor of the injuries' base rate, the quarter clamped to the five the table has; the caller holds
/// the base rate of the injuries' block.
[[nodiscard]] float InjuryRateOfQuarter();
[[nodiscard]] float InjurySettingRolls();
[[nodiscard]] float InjuryBandFactor(uint8_t band);
[[nodiscard]] float InjuryPlayerFactor(const FieldPlayer& player);
[[nodiscard]] int32_t InjuredAtPositionCount(const FieldPlayer& player);
float InjuryRatingsScale(FieldPlayer& player);
void InjuredPlayersMark(int32_t side);
void InjuredPlayersMarkBoth();
void InjuryPlayStart();
[[nodiscard]] int32_t InjuriesThisPlay();
[[nodiscard]] FieldPlayer* InjuredPlayerThisPlay();
[[nodiscard]] bool InjuryTakeOffPending();
void InjuryTakeOffDone();
/// Starts the walk-off of the play's injured player while one is to be taken off. Nothing calls it yet: the handler
/// that takes an injured player off once the trainers' scene has been played is not built.
void InjuredPlayerTakeOff();
bool InjuryPresentationStep();
void InjuryPresentationDrop();
void InjuryEventFill(InjuryPresentation& record, const FieldPlayer& player, int32_t value, int32_t flags, int32_t band);
/// Ages the match's injuries by one step of the stage (after a play, at a quarter's end, at half time); after a play
/// the franchise's play counters move on too, so that the injury of one play bars only that play and the next. The
/// first failure is kept for InjuryAgingFailure.
void InjuriesAge(franchise::InjuryStage stage);
/// The first failure to age the match's injuries, or to read the injured players' roster rows, since
/// InjuryAgingClear (the match's start); Ok when there was none.
[[nodiscard]] franchise::DbResult InjuryAgingFailure();
void InjuryAgingClear();
/// The franchise's injury hooks for a match on the field: an injury booked stops the play clock and is told on the
/// HUD, and a player back from one is told too, which takes his notice away; both refresh the sides' depth charts.
[[nodiscard]] franchise::InjuryHooks FieldInjuryHooks();

}  // namespace match
