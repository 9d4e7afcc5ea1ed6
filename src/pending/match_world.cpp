#include "pending/match_world.h"

#include <cmath>

namespace pending {
namespace {

struct WorldStandIns {
    match::FieldPlayer* kicker = nullptr;
    core::Vec2T kickOutSpot{};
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

void RulesBallSpotted()
{
    ++standIns.spottedCount;
}

int32_t RulesBallSpottedCount()
{
    return standIns.spottedCount;
}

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

bool SidePlayFlipped(int32_t)
{
    return false;
}

void SidePlaceFormation(int32_t, bool) {}

bool PlayerHasActor(const match::FieldPlayer&)
{
    return false;
}

void ActorSignal(match::FieldPlayer&, int32_t) {}

uint8_t CatchAnimationType(const match::FieldPlayer&)
{
    return 0;
}

uint32_t CommandTarget(const match::FieldPlayer&)
{
    return 0;
}

bool PracticeDrillTackleTest()
{
    return true;
}

bool BallHolderPassPlayFlag(const match::FieldPlayer&)
{
    return false;
}

int32_t PlayerRouteType(const match::FieldPlayer&)
{
    return 0;
}

void RecordTackleSpot(const match::FieldPlayer&) {}

float PlayHistoryTendencyFactor()
{
    return 1;
}

float DiveFactor(const match::FieldPlayer&)
{
    return 0;
}

float StanceHeight(const match::FieldPlayer&)
{
    return 1;
}

bool PassPlayThrowLate(const match::FieldPlayer&)
{
    return false;
}

bool ReceiveCatchHolds(const match::FieldPlayer&)
{
    return false;
}

bool ChasingWithoutPartner(const match::FieldPlayer&)
{
    return false;
}

void ReceiverHitReaction(match::FieldPlayer&, match::FieldPlayer&) {}

void RegisterTackle(match::FieldPlayer&, match::FieldPlayer&, const match::InteractionRequest&) {}

bool EntityFigureVisible(const match::FieldEntity&)
{
    return true;
}

}  // namespace pending

// ---- Stand-ins of operations that other parts of the match declare and have not defined yet. Each one goes with a
// ---- one-line deletion once its owner defines it. They answer as a match does before its first play: no phase,
// ---- no scrimmage flags, the ball at the centre, first down, and nothing happens when a rule is asked to act.

#include "match/assign/loose_balls.h"
#include "match/assign/player_routines.h"
#include "match/assign/second_layers.h"
#include "match/assign/spy_turn_getoff.h"
#include "match/assign/tackles.h"
#include "match/engine/environment.h"
#include "match/engine/play_kind.h"
#include "match/flow/catches.h"
#include "match/flow/game_clock.h"
#include "match/flow/penalties.h"
#include "match/flow/play_end.h"
#include "match/flow/play_info.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/world/collision.h"
#include "match/world/critical_moments.h"

namespace match {
namespace {
/// The situation as the rules' setters leave it.
struct StandInSituation {
    FieldPoint spot{0, 0};
    int32_t down = 1;
    float lineToGain = 10;
    int32_t offense = 0;
    int32_t snapOffense = 0;
    int32_t state = 0;
};
StandInSituation situation;
}  // namespace

}  // namespace match
