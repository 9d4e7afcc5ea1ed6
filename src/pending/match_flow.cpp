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

void PlayersMirror() {}
void PlayersThinkStage() {}
void PlayersMotionStage() {}
void PlayersIkStage() {}
void PlayersLocomotionStage() {}
void PlayersAnimationStage(float) {}
void PlayersPlacementStage() {}
void PlayersCollisionStage() {}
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

int32_t BuildCoverageList()
{
    return 0;
}

// ---- assign: the snap and its readiness
bool SnapReady()
{
    return false;
}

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
