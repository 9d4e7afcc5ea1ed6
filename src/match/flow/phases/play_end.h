// The officials' eye on a live play: checks run on every update of the live play and whenever the ball changes
// hands, which recognise each way in which a live ball becomes dead or changes owner, write what happened into the
// in-play event list, fix where the ball died, and end the play through the rules object. Everything after the play
// (statistics, scoring, the drive, the clock, penalties) reads the event list. Also here: the forward-progress
// record that the situation keeps. Every check does nothing outside the live play.
#pragma once

#include "match/flow/state/scrimmage.h"
#include "match/world/events/event_list.h"

#include <cstdint>

namespace match {

struct BallRecord;
struct FieldPlayer;
struct EntityRef;

/// The catch kind of a completion when the receiver is not in the catch command.
inline constexpr int32_t kDefaultCatchKind = 2;

/// Forward progress, the clock's update and the pass-interference check, every update.
void PlayEndTick(float elapsed);
/// The line of scrimmage, the width, the 20-yard run, the touchdown, the dead ball and the tackle of the carrier.
void PlayCarrierTick(FieldPlayer* carrier);
/// False when the ball has just gone dead out of play.
bool BallOutOfPlayCheck(BallRecord& ball, FieldPoint& point);
/// Where the carrier (or the ball) is down; `loose` for a loose ball taken.
void CarrierDownSpot(FieldPlayer* player, BallRecord& ball, FieldPoint& out, bool loose);
[[nodiscard]] bool CarrierInEndZone(FieldPlayer& player, FieldPoint& point);
/// False when a punt has just come to rest.
bool BallRestCheck(BallRecord& ball);
/// The event of a player gaining the ball, by how the ball came to him; true when the play was marked to end.
bool ResolvePossession(FieldPlayer& player);
void GiveBallToPlayer(FieldPlayer& player, BallRecord& ball);
/// Whether a handed or pitched ball is taken by the player.
bool PickUpBall(BallRecord& ball, FieldPlayer& player);
void ChangeOfPossession(CameraRefresh refresh, const FieldPoint* point);
void PassIncomplete();
/// True when the kick is judged (good or no good); false while it is still in flight.
bool FieldGoalJudge(BallRecord& ball, bool final);
void KickBlocked(FieldPlayer& player);
void PuntMuffed(BallRecord& ball, FieldPlayer& player);
void FumbleBall();

void ForwardProgressReset();
void ForwardProgressTick();
void ForwardProgressMark();
void ForwardProgressContact(const FieldPlayer& carrier, const FieldPlayer& tackler);
[[nodiscard]] float ForwardProgressY();

/// The field point of a player's slot in his side's formation, from the ball spot.
FieldPoint SlotFieldPoint(EntityRef player);

/// The crossbar's height and the half width between the uprights.
inline constexpr float kCrossbarHeight = 3.3f;
inline constexpr float kUprightHalfWidth = 3.025f;
/// Where a place kick is judged against the uprights.
inline constexpr float kGoalPostPlaneY = 60.1f;

}  // namespace match
