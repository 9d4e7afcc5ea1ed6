// Hand-offs, fakes and pitches: the exchange plan, the quarterback's pivot, the exchange of the ball (or its fake)
// between giver and receiver, the quick hand-off, pitches and tosses, taking the hand-off and the carrying path.
#pragma once

#include "anim/layers.h"
#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>
#include <optional>

namespace match {

struct FieldPlayer;
struct BallRecord;
struct ExchangeState;
struct AssignmentCommand;

uint8_t HandOffPlanStart(AssignEntity& entity);
void HandOffPlanPrepare(AssignmentCommand& command);
uint8_t PivotStart(AssignEntity& entity);
uint8_t PivotUpdate(AssignEntity& entity);
void PivotPrepare(AssignmentCommand& command);
uint8_t ExchangeStart(AssignEntity& entity);
uint8_t ExchangeInterrupt(AssignEntity& entity);
uint8_t ExchangeUpdate(AssignEntity& entity);
uint8_t ExchangeCheck(AssignEntity& entity);
void ExchangePrepare(AssignmentCommand& command);
uint8_t QuickHandOffStart(AssignEntity& entity);
uint8_t QuickHandOffUpdate(AssignEntity& entity);
uint8_t PitchStart(AssignEntity& entity);
uint8_t PitchInterrupt(AssignEntity& entity);
uint8_t PitchUpdate(AssignEntity& entity);
void PitchPrepare(AssignmentCommand& command);
uint8_t TakeHandOffStart(AssignEntity& entity);
uint8_t TakeHandOffUpdate(AssignEntity& entity);
uint8_t CatchTossStart(AssignEntity& entity);
uint8_t CatchTossUpdate(AssignEntity& entity);
uint8_t CarryPathStart(AssignEntity& entity);
uint8_t CarryPathUpdate(AssignEntity& entity);

/// Whether the player's take-the-hand-off step is done.
[[nodiscard]] bool TakeHandOffDone(const FieldPlayer& player);
/// The exchange type of his first hand-off, else of his first fake, else 8.
[[nodiscard]] uint8_t PendingExchangeType(const FieldPlayer& player);

/// The catch a player on the catch-a-toss step waits for: where his hands meet the ball, when (ticks after the catch
/// starts), and the toss-catch table's entry that gives both.
struct TossCatchPlan {
    core::Vec3T point;
    float catchTime = 0;
    uint8_t choice = 0;
};
/// The catch of a player whose head command is the catch-a-toss step; none for anyone else.
[[nodiscard]] std::optional<TossCatchPlan> TossCatchPlanOf(const FieldPlayer& player);
/// The toss catch's start callback: a player on the catch-a-toss step plays the entry his step chose, anyone else
/// the entry that best matches his link bytes; at 1.09 times the clip's rate.
void TossCatchAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                           anim::AnimTracks tracks, void* owner, anim::HandlerCode code);

uint8_t ExchangeHappen(bool fake, bool giverNotQuarterback, FieldPlayer& giver, FieldPlayer& receiver);
void GiveBallOnExchange(FieldPlayer& giver, FieldPlayer& receiver, BallRecord& ball, bool quiet);
bool TryExchangeContact(FieldPlayer& receiver, FieldPlayer& giver, uint8_t armCode, uint8_t type, bool fake);
void ExchangeApproach(ExchangeState& state, FieldPlayer& receiver, FieldPlayer& giver);
void SetCarryFromCode(FieldPlayer& player, uint8_t code);
void TossTarget(core::Vec3T wrist, const BallRecord& ball, const FieldPlayer& catcher, float flightTime,
                core::Vec3T& point);
/// The speed, yards per tick, of a shovel that reaches the target in the catch time (ticks): at most 0.3259, and
/// 1.09 times that as the catcher's clip runs at that rate.
[[nodiscard]] float TossFlightTime(const BallRecord& ball, core::Vec3T target, float catchTime);
[[nodiscard]] bool PitchReceiverReady(const FieldPlayer& giver, const FieldPlayer& receiver);
void PitchAnimation(FieldPlayer& giver, FieldPlayer& receiver);

}  // namespace match
