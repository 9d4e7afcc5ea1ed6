#include "pending/match_flow.h"

namespace pending {

int32_t UserControllerSide()
{
    return 255;
}

int32_t ControllerPlayerSide(int32_t)
{
    return -1;
}

void SetFieldSideFlag(bool) {}

void PlayClockStopMark() {}

void DepthDisplaysRefresh() {}

void MatchTossFlagSet() {}

bool MatchTossSkip()
{
    return false;
}

void DataValueSet(int32_t) {}

void DataValueUpdate(int32_t, int32_t, int32_t) {}

void HudInterruptShow(int32_t, int32_t) {}

void HudInterruptHide(int32_t) {}

void HudRefresh() {}

void AiTimeoutNotice(int32_t, int32_t) {}

void DefensiveLineShiftTowards(int32_t, int32_t) {}

bool DrillSide0UsesFirstPlaybook()
{
    return false;
}

bool DrillSide1UsesSecondPlaybook()
{
    return false;
}

bool DrillCountsPlayer(int32_t, int32_t)
{
    return false;
}

void RatingsRowChange(int32_t, int32_t, int32_t) {}

std::optional<int32_t> AnimEventPercent(uint16_t, uint16_t)
{
    return std::nullopt;
}

void CatchSound(const match::FieldPlayer&, const match::BallRecord&) {}
void NoteCatchForPresentation(const match::FieldPlayer&) {}

bool DrillReportsUserSide()
{
    return false;
}

void ReadRouteArtCounts(int32_t, core::FourCc, int32_t, std::span<match::RouteArtBlock>, int32_t) {}

bool ExpandPlayNameToken(std::string&, size_t)
{
    return false;
}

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
