#include "pending/match_assign.h"
#include "core/math/angle.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

namespace pending {

std::vector<uint16_t> CollidableSceneObjects()
{
    return {};
}

}  // namespace pending

namespace pending {
namespace {

struct FlowStandIn {
    float previousX = 0;
    float previousY = 0;
};
FlowStandIn s;

}  // namespace

void PlayResultFlowCapture(const match::PlayResult&) {}

void PossessionChangeTakeEffect() {}

void RulesResultStep(const match::PlayResult&) {}
void RecordSnapOffenseSide() {}

void PlayHistoryTell(const match::PlayResult&) {}

bool CameraOverrideHoldsCelebration()
{
    return false;
}

bool PostPlayKind4Held()
{
    return false;
}

}  // namespace pending

namespace pending {

void PlayHistoryPerPlayReset() {}
void RulesPerPlayReset() {}
void PrepareDefenderCoverage(match::FieldPlayer&) {}

bool DefensePlaybookAnswersPlay()
{
    return true;
}

void OnlineReportPlayChoices() {}

bool PlayCallsForSecondTaker()
{
    return false;
}

}  // namespace pending

namespace pending {

match::FieldEntity* NearestSidelinePersonAhead(const match::FieldEntity&, int32_t, float)
{
    return nullptr;
}

void SidelinePersonBumped(match::FieldEntity&, const match::FieldEntity&) {}
void SidelineWatchOut(match::FieldEntity&) {}

}  // namespace pending

#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"

namespace pending {

bool RunCommandCarrying(const match::FieldPlayer&)
{
    return true;
}

}  // namespace pending

namespace pending {

void ReadUserControlInput(match::FieldPlayer&) {}

}  // namespace pending

// Stand-ins that let the match's tests link before their owners define them; each goes with a one-line deletion
// when the real one lands. The partner test reads the slots as the collision code keeps them.
#include "match/flow/phases/live_play.h"
#include "match/flow/state/match_playbooks.h"
#include "match/world/contact/collision.h"

namespace pending {}  // namespace pending

namespace pending {

bool UserBallAction(match::FieldPlayer&)
{
    return false;
}

}  // namespace pending

namespace pending {

uint8_t CatchStyleFor(const match::FieldPlayer&)
{
    return 0;
}

bool PostPlaySequenceTick(match::FieldPlayer&)
{
    return false;
}

bool InjuryScenePoolHasRoom()
{
    return true;
}

uint8_t InjuryScenePlay(match::FieldPlayer&, uint16_t, uint16_t)
{
    return 255;
}

}  // namespace pending

namespace pending {

bool PenaltySignalDue()
{
    return false;
}

}  // namespace pending

#include "match/world/ball/ball.h"

namespace pending {

void ChainMarkerDisplay(uint16_t, uint8_t) {}

}  // namespace pending

namespace pending {

bool OffenseSteeredByUser()
{
    return false;
}

bool UserControllerSnaps()
{
    return false;
}

}  // namespace pending

namespace pending {}  // namespace pending

namespace pending {

core::Vec2T KickoffReferencePoint(int32_t n)
{
    switch (n) {
    case 0:
        return {9.0f, -40.0f};
    case 2:
        return {-27.166666f, 0.0f};
    default:
        return {0.0f, 45.0f};
    }
}

bool StaffFigureHidden(const match::FieldEntity&)
{
    return false;
}

bool StaffWalkToFixedSpots()
{
    return false;
}

uint32_t ScenePlayParticipant(int32_t)
{
    return 0;
}

}  // namespace pending
