// The ball carrier's move triggers (juke, spin, arm switch, leap) with the tests of when he may make them, the
// leap command and the animation handlers of the carrier's moves.
#pragma once

#include "anim/layers.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

[[nodiscard]] bool CarrierMayMove35(const FieldPlayer& player);
bool AssignPushOpcode35(FieldPlayer& player, uint8_t variant, uint8_t side);
[[nodiscard]] uint8_t PickMoveSide(const FieldPlayer& player);
[[nodiscard]] bool CarrierMayMove34(const FieldPlayer& player);
bool AssignPushOpcode34(FieldPlayer& player, uint8_t variant, uint8_t side);
[[nodiscard]] uint8_t MoveSideFromDefender(const FieldPlayer* defender, const FieldPlayer& player);
[[nodiscard]] uint8_t MoveVariantFromDefender(const FieldPlayer* defender, const FieldPlayer& player, float distance);
[[nodiscard]] bool CarrierMayArmSwitch(const FieldPlayer& player);
bool AssignPushOpcode85(FieldPlayer& player);
/// 6, 7 or 23.
uint8_t ArmMoveSide(FieldPlayer& player);
[[nodiscard]] bool CanLeap(const FieldPlayer& player);
bool AssignPushOpcode36(FieldPlayer& player);
/// 0 when a move was chosen for the carrier against the defender.
int32_t EvadeTest(FieldPlayer& carrier, FieldPlayer& defender, float distance, uint8_t& variant, uint8_t& side);

uint8_t LeapStart(AssignEntity& entity);
uint8_t LeapUpdate(AssignEntity& entity);
uint8_t LeapInterrupt(AssignEntity& entity);

/// The animation handlers of the leap (24) and of the spin's move (154): they start the variant's track as the
/// animation is queued and steer it on each tick of its layer.
void LeapAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     anim::AnimTracks tracks, void* owner, anim::HandlerCode code);
void CarrierMoveAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                            anim::AnimTracks tracks, void* owner, anim::HandlerCode code);
/// Animation 39, the kick: on start takes the variant that fits the kicker's bytes and writes its run-up start point
/// and time into his kick step.
void Anim39Handler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list, anim::AnimTracks tracks,
                   void* owner, anim::HandlerCode code);

/// Animation 171, the man defender's turn of command 91: after a firm jam whose turn the jam's set-up marked
/// (ManTurnMark), it turns him step by step over the animation toward the line or up the field.
void PressTurnAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          anim::AnimTracks tracks, void* owner, anim::HandlerCode code);

[[nodiscard]] bool Cmd28CatchWindowOpen(const FieldPlayer& player);

}  // namespace match
