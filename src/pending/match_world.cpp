/*
 * Replay, camera and input calls here do nothing or give a fixed answer. The side byte is handed
 * back as last stored, 0 at first, and figure visibility is looked up through FigureAt.
 */
#include "pending/match_world.h"

#include "match/people/entity.h"
#include "pending/match_people.h"

namespace pending {
namespace {

struct WorldStandIns {
    uint8_t sceneSideFlag = 0;
};
WorldStandIns standIns;

}  // namespace

void CameraOnBallTouched() {}

void PctlSwitchToPlayer(uint8_t, match::FieldEntity&) {}

void InputRumbleStart(int32_t, int32_t) {}

bool ReplaySelectSituation(const match::PlayResult&)
{
    return false;
}

void PostPlayPromptStart(int32_t, void (*)()) {}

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

bool PracticeDrillTackleTest()
{
    return true;
}

bool EntityFigureVisible(const match::FieldEntity& person)
{
    const SceneFigure* figure = FigureAt(person.figure);
    // Null is tested before the flags are read, so only a figure that is found with its visible
    // bit clear gives false.
    return figure == nullptr || (figure->flags & kFigureVisible) != 0;
}

}  // namespace pending
