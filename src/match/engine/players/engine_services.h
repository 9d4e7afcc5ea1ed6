// Small services of the engine: the defenders' reaction filters, fatigue read-outs and hit fatigue, the tired
// checks, the critical-moment heartbeat, the swap of two formation places, ball-state classes and the turn animation.
#pragma once

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/tracks.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct FatigueRecord;
struct BallRecord;

/// The heartbeat of a critical moment.
struct Heartbeat {
    int32_t elapsed;
    int32_t interval;  ///< 80 at the start, never below 40
    int32_t beatCount;
    uint8_t active;
    uint8_t paused;
    uint8_t pad[2];
};

using ReactFilter = bool (*)(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);

bool ReactFilterFacing(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterFacingRush(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterBothInView(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterFake(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterManTarget(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterFaceToFace(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
bool ReactFilterZoneLinebacker(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses);
/// The action of the juke reaction; false while the heading is not yet available.
bool ReactJukeSide(FieldPlayer& defender, const FieldPlayer& source, int32_t& heading);

[[nodiscard]] FatigueRecord* PlayerFatigueRecord(const FieldPlayer& player);
[[nodiscard]] float PlayerFatigue(const FieldPlayer& player);
[[nodiscard]] float PlayerExertion(const FieldPlayer& player);
[[nodiscard]] float PlayerStrain(const FieldPlayer& player);
/// Fatigue of a collision impact (type 7 or 8), by the impact level that the contact animation gave the player.
void AddHitFatigue(FieldPlayer& player, int32_t impactType);
void CheckSideTired(int32_t side);
void CheckTired();

void HeartbeatInit(Heartbeat& heartbeat);
void HeartbeatStart(Heartbeat& heartbeat);
/// Units of time from the sound layer; true on a beat.
bool HeartbeatTick(Heartbeat& heartbeat, int32_t units);
bool HeartbeatTakeActive(Heartbeat& heartbeat);
void HeartbeatSetPaused(Heartbeat& heartbeat, bool paused);
[[nodiscard]] bool HeartbeatActive(const Heartbeat& heartbeat);

void SwapFormationPlaces(FieldPlayer& a, FieldPlayer& b);
/// 1 for a free kick in the air or lying, 3 for a punt, 0 otherwise.
[[nodiscard]] int32_t BallStateClass(const BallRecord& ball);
[[nodiscard]] FieldPlayer* BallRolePlayerForPhase();
/// The animation handler of the turn in place (166): as it is queued, the turn's side picks the variant to start.
void TurnAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     anim::AnimTracks tracks, void* owner, anim::HandlerCode code);

}  // namespace match
