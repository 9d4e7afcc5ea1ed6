#include "pending/match_world.h"

#include <cmath>

namespace pending {
namespace {

/// Where no kick has come down yet.
constexpr float kNoKickSpot = 1000.0f;
constexpr float kGoalLine = -50.0f;

struct WorldStandIns {
    match::FieldPlayer* kicker = nullptr;
    core::Vec2T kickOutSpot{};
    core::Vec2T trackedKickSpot{0, kNoKickSpot};
    int32_t spottedCount = 0;
    int32_t playEndTicks = 0;
    int32_t scoredFlags = 0;
    uint8_t sceneSideFlag = 0;
};
WorldStandIns standIns;

}  // namespace

match::FieldPlayer* ScrimKicker()
{
    return standIns.kicker;
}

void ScrimSetKicker(match::FieldPlayer* kicker)
{
    standIns.kicker = kicker;
}

void ScrimSetKickOutSpot(float x, float y)
{
    standIns.kickOutSpot = {x, y};
}

core::Vec2T ScrimKickOutSpot()
{
    return standIns.kickOutSpot;
}

void ScrimTrackKickSpot(core::Vec2T point)
{
    const float kept = standIns.trackedKickSpot.y;
    const bool unset = std::abs(kept) == kNoKickSpot;
    if ((unset || kept > kGoalLine) && (point.y < kGoalLine || point.y < kept))
        standIns.trackedKickSpot = point;
}

core::Vec2T ScrimTrackedKickSpot()
{
    return standIns.trackedKickSpot;
}

void RulesBallSpotted()
{
    ++standIns.spottedCount;
}

int32_t RulesBallSpottedCount()
{
    return standIns.spottedCount;
}

void RulesKickCatchInterference(match::FieldEntity&) {}

void CameraOnBallTouched() {}

void MarkPlayEndTick()
{
    ++standIns.playEndTicks;
}

int32_t MarkedPlayEndTicks()
{
    return standIns.playEndTicks;
}

void PctlSwitchToPlayer(uint8_t, match::FieldEntity&) {}

void InputRumbleStart(int32_t, int32_t) {}

void ScrimRaiseScoredFlag(int32_t bits)
{
    standIns.scoredFlags |= bits;
}

int32_t ScrimRaisedScoredFlags()
{
    return standIns.scoredFlags;
}

bool ControllerPresent(int32_t)
{
    return false;
}

int32_t ReplayOfferSetting()
{
    return 0;
}

bool ReplaySelectSituation(const match::PlayResult&)
{
    return false;
}

int32_t RulesPostPlayRequest()
{
    return 0;
}

bool PostPlayActionAgrees(const match::PlayResult&)
{
    return false;
}

void PostPlayPromptStart(int32_t, void (*)()) {}

void ReplayRingReset() {}

int32_t ReplayRingClose(int32_t, int32_t endTick)
{
    return endTick;
}

bool ReplayRingOverflowed()
{
    return false;
}

void ReplayFrameApply(int32_t, int32_t) {}

void SceneSetReplayBall(int32_t) {}

void SceneSetSeekFlag(int32_t) {}

uint8_t SceneSideFlag()
{
    return standIns.sceneSideFlag;
}

void SceneSetSideFlag(uint8_t flag)
{
    standIns.sceneSideFlag = flag;
}

bool PauseIsActive()
{
    return false;
}

bool EntityFigureVisible(const match::FieldEntity&)
{
    return true;
}

}  // namespace pending

// ---- Stand-ins of operations that other parts of the match declare and have not defined yet. Each one goes with a
// ---- one-line deletion once its owner defines it. They answer as a match does before its first play: no phase,
// ---- no scrimmage flags, the ball at the centre, first down, and nothing happens when a rule is asked to act.

#include "match/assign/player_routines.h"
#include "match/assign/second_layers.h"
#include "match/engine/environment.h"
#include "match/engine/play_kind.h"
#include "match/flow/catches.h"
#include "match/flow/penalties.h"
#include "match/flow/play_end.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/play_types.h"
#include "match/world/collision.h"

namespace match {
namespace {
uint32_t standInScrimFlags = 0;
}  // namespace

void CallPenalty(FieldPlayer*, int32_t, FieldPlayer*, float) {}
bool CatchAttempt(BallRecord&, FieldPlayer&, int32_t)
{
    return false;
}
bool KickTouch(BallRecord&, FieldPlayer&)
{
    return false;
}
bool LooseBallTouch(FieldPlayer&)
{
    return false;
}
bool PickUpBall(BallRecord&, FieldPlayer&)
{
    return false;
}
bool FieldGoalJudge(BallRecord&, bool)
{
    return false;
}
void FumbleBall() {}
void KickBlocked(FieldPlayer&) {}
void PuntMuffed(BallRecord&, FieldPlayer&) {}
void PassIncomplete() {}
void RulesEndPlay() {}
PlayPhase CurrentPlayPhase()
{
    return PlayPhase::None;
}
bool IsBallNotLive()
{
    return true;
}
FieldClass ClassifyFieldPosition(FieldPoint point, float*)
{
    if (point.x < -26.666666f || point.x > 26.666666f)
        return FieldClass::OverSideline;
    if (point.y < -60 || point.y > 60)
        return FieldClass::BeyondEndLine;
    if (point.y < -50)
        return FieldClass::EndZoneMinusY;
    if (point.y > 50)
        return FieldClass::EndZonePlusY;
    return FieldClass::Field;
}
FieldPoint ScrimBallSpot()
{
    return {0, 0};
}
int32_t ScrimDown()
{
    return 1;
}
bool ScrimFieldMirrored()
{
    return false;
}
bool ScrimFlag(ScrimBit bit)
{
    return (standInScrimFlags >> (static_cast<int32_t>(bit) & 31) & 1) != 0;
}
void ScrimSetFlag(ScrimBit bit, bool on)
{
    const uint32_t mask = 1u << (static_cast<int32_t>(bit) & 31);
    standInScrimFlags = on ? standInScrimFlags | mask : standInScrimFlags & ~mask;
}
int8_t ScrimLastResultKind()
{
    return 0;
}
int32_t ScrimOffenseSide()
{
    return 0;
}
int32_t ScrimSnapOffenseSide()
{
    return 0;
}
int32_t ScrimSnapDefenseSide()
{
    return 1;
}
GameWeather* GameWeatherRecord()
{
    return nullptr;
}
void WindVector(core::Vec3T& vector)
{
    vector = {};
}

float ScrimLineToGain()
{
    return 10;
}

uint16_t ScrimScore(int32_t)
{
    return 0;
}

bool PlanCacheRunClass()
{
    return false;
}

}  // namespace match
