#include "pending/match_flow.h"

namespace pending {

bool SideHasController(int32_t)
{
    return false;
}

int32_t UserControllerSide()
{
    return 255;
}

int32_t ControllerPlayerSide(int32_t)
{
    return -1;
}

void ExchangeClockFlag(bool) {}

void HudInterruptShow(int32_t, int32_t) {}

void HudInterruptHide(int32_t) {}

void HudRefresh() {}

void MatchSoundEvent(int32_t) {}

}  // namespace pending

// The on-field world, its people and their commands, as the match's flow calls them until their own bodies land.
// Each answers what a field with nobody and nothing on it answers: no ball, no player, no official, no recorder, no
// script; a registration that would make them fails, so that a match reports that its field is missing. Each goes
// with a one-line deletion when its owner's body is written.
#include "match/assign/presnap_motion.h"
#include "match/assign/snap.h"
#include "match/engine/catch_state.h"
#include "match/engine/coverage_list.h"
#include "match/engine/fatigue.h"
#include "match/engine/interaction_update.h"
#include "match/engine/play_kind.h"
#include "match/engine/pursuit.h"
#include "match/flow/call_scripts.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_by_play.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/match_teams.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "match/world/event_list.h"
#include "match/world/man_in_motion.h"
#include "match/world/pre_snap.h"

namespace match {

// ---- world: the balls, the event list, the pre-snap tests, the man in motion, the props, the match's teams
bool BallArrayRegister(uint8_t)
{
    return false;
}
BallRecord& BallAt(uint8_t)
{
    static BallRecord none;
    return none;
}
void BallForwardmostPoint(const BallRecord*, Vec3T&) {}
int32_t BallGetPrevState(const BallRecord*, int32_t*)
{
    return 0;
}
int32_t BallGetState(const BallRecord*, int32_t*)
{
    return 0;
}
void BallGiveTo(BallRecord&, FieldEntity&) {}
bool BallGroundTouched(const BallRecord*)
{
    return false;
}
BallRecord* BallHeldBy(const FieldEntity*)
{
    return nullptr;
}
FieldEntity* BallHolder(const BallRecord*)
{
    return nullptr;
}
FieldEntity* BallLastHolder(const BallRecord*)
{
    return nullptr;
}
void BallLooseToState(BallRecord&, int32_t, int32_t) {}
void BallSetState(BallRecord&, int32_t, int32_t) {}
void BallSetTarget(BallRecord*, const FieldEntity*) {}
void BallSetVelocity(BallRecord*, Vec3T) {}
uint32_t BallStateTicks(const BallRecord*)
{
    return 0;
}
FieldEntity* BallTargetOf(const BallRecord*)
{
    return nullptr;
}
void BallsApplyForces(float) {}
bool BallsExist()
{
    return false;
}
void BallsMirrorField() {}
void BallsResolveContacts(float) {}
bool BallsSetRenderFlag(bool)
{
    return false;
}
void BallsStep(float) {}
void BallsSyncRender() {}
BallRecord* CurrentBall()
{
    return nullptr;
}
FieldEntity* CurrentBallHolder()
{
    return nullptr;
}
uint8_t CurrentBallIndex()
{
    return kBallCount;
}
bool IGStateCreateList()
{
    return false;
}
const IGStateEvent* IGStateEventAt(int32_t)
{
    return nullptr;
}
int32_t IGStateEventCount()
{
    return 0;
}
IGStateEvent* IGStateNewEvent()
{
    return nullptr;
}
void IGStatePostAt(uint16_t, const float*, uint32_t, uint32_t, uint32_t) {}
void IGStatePostEvent() {}
void MotionManReset() {}
bool OffenseAllPlayersSet()
{
    return false;
}
bool OffenseSet()
{
    return false;
}
void PropsMirror() {}
int32_t TeamDbTeamId(int32_t)
{
    return kNoTeamId;
}
ReplayRecorder* CurrentReplayRecorder()
{
    return nullptr;
}
bool ReplayRecorder::IsBusy(const ReplayRecorder*)
{
    return false;
}
int32_t ReplayRecorder::Signal(ReplayRecorder*, int32_t)
{
    return -2;
}
int32_t RecordPlayerReplayEvent(const FieldEntity&)
{
    return 0;
}
int32_t RecordReplayEvent(ReplayRecorder*, int32_t, const FieldEntity*, const core::Vec3T*)
{
    return 0;
}

// ---- people: the players, the officials, the line-up, play selection and the call scripts
FieldPlayer* AsPlayer(FieldEntity*)
{
    return nullptr;
}
FieldPlayer* PlayerRecordAt(uint8_t, uint8_t)
{
    return nullptr;
}
FieldEntity* EntityFromHandle(EntityHandle)
{
    return nullptr;
}
FieldEntity* EntityFromRef(EntityRef)
{
    return nullptr;
}
AssignmentCommand* FieldEntity::Script()
{
    return nullptr;
}
void EntityBonePosition(const FieldEntity&, int32_t, core::Vec3T&, core::Mat4*) {}
bool RegisterPlayers(uint16_t)
{
    return false;
}
FieldPlayer* PlayerFindByRole(uint8_t, uint8_t, uint8_t)
{
    return nullptr;
}
FieldPlayer* NearestTeamPlayer(const core::Vec2T&, float*, uint8_t)
{
    return nullptr;
}
void PlayerClearPendingAction(FieldPlayer&, uint8_t) {}
void ClearPlayerFlags() {}
void PlayersMirror() {}
void PlayersThinkStage() {}
void PlayersMotionStage() {}
void PlayersIkStage() {}
void PlayersLocomotionStage() {}
void PlayersAnimationStage(float) {}
void PlayersPlacementStage() {}
void PlayersCollisionStage() {}
bool RegisterReferees(uint16_t)
{
    return false;
}
bool RegisterChainGang()
{
    return false;
}
bool RegisterBallBoys()
{
    return false;
}
RefereeRecord& RefereeAt(size_t)
{
    static RefereeRecord none;
    return none;
}
uint16_t RefereeCount()
{
    return 0;
}
bool RefereeCanSee(const RefereeRecord&, const core::Vec2T&)
{
    return false;
}
void RefereeFaceEvent(const FieldPlayer&, uint32_t) {}
void RefereeFlagsReset() {}
void RefereeAnnouncePenalty() {}
void RefereesAfterPlay(const PlayResult*) {}
void RefereesHide(float) {}
void RefereesShow() {}
void RefereesMirror() {}
void RefereesOnDeadBall() {}
void RefereesOnKickAtGoal(int32_t, const core::Vec2T&) {}
void RefereesOnWhistle() {}
void RefereesToBasePositions() {}
void BallBoysMirror() {}
void ChainGangMirror() {}
void OfficialsThinkStage() {}
void OfficialsMotionStage() {}
void OfficialsIkStage() {}
void OfficialsLocomotionStage() {}
void OfficialsAnimationStage(float) {}
void OfficialsFigureStage() {}
void OfficialsPlacementStage() {}
void OfficialsCollisionStage() {}
void CaptainsLineup() {}
void ReplaceSide(int32_t, bool) {}
void LoadSelectedPlay(int32_t) {}
void LoadSideMenu(int32_t, bool) {}
void SaveCurrentSet(int32_t) {}
void SelectAudiblePlay(int32_t, int32_t) {}
void SelectPlayById(int32_t, int32_t) {}
void SetPlayMenuType(int32_t, int32_t) {}
bool PlanCachePass()
{
    return false;
}
bool PlanCacheRunClass()
{
    return false;
}
bool PlayTypeOffenseIs2or6()
{
    return false;
}
bool PlayScriptsBound()
{
    return false;
}
PlayScriptRegisters& RunOffenseScript(PlayScriptRegisters& out, int32_t)
{
    return out;
}
PlayScriptRegisters& RunDefenseScript(PlayScriptRegisters& out, int32_t)
{
    return out;
}

// ---- steps: the play engine's kind of play, fatigue, pursuit, coverage and interactions
PlayKind CurrentPlayKind()
{
    return PlayKind::Scrimmage;
}
uint8_t CurrentPlayKindVariant()
{
    return 0;
}
void FatigueRecoverAll(FatigueRecovery) {}
void PursuitReset() {}
int32_t BuildCoverageList()
{
    return 0;
}
void InteractionFrameUpdate() {}

// ---- assign: the snap and its readiness
bool SnapReady()
{
    return false;
}
void SnapStart() {}

// ---- people: the play-by-play log
void PbpPeriodLines(int32_t, int32_t, const std::array<int32_t, 2>&, const std::array<bool, 2>&) {}
size_t PlayByPlayLineCount()
{
    return 0;
}
std::string_view PlayByPlayLine(size_t)
{
    return {};
}
void PlayByPlayRelease() {}

// ---- steps: the catch bank
void DecodeAnimOperand(uint8_t, uint8_t, int32_t& ballIndex, CatchMoveRef& ref)
{
    ballIndex = 0;
    ref = kNoCatchMove;
}
const CatchMoveRecord* CatchMoveOf(CatchMoveRef)
{
    return nullptr;
}
int32_t AnimTypeOf(CatchMoveRef)
{
    return 0;
}
int32_t CatchExtraAngleOf(CatchMoveRef)
{
    return 0;
}
bool IsCatchHandCode13(CatchMoveRef)
{
    return false;
}
bool IsDiveMove(CatchMoveRef)
{
    return false;
}

// ---- world: the custom AI sliders, which leave a value as it is without their buffer
float CustomAiCatchUp(int32_t, float x)
{
    return x;
}
float CustomAiInterception(int32_t, float x)
{
    return x;
}

// ---- people: a side's play selection
SideSelection* SideSelectionOf(int32_t)
{
    return nullptr;
}

void RestoreAudibleFormation(int32_t, int32_t) {}

}  // namespace match
