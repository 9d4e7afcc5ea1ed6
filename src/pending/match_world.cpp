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

void MarkPlayEndTick() {}

void PctlSwitchToPlayer(uint8_t, match::FieldEntity&) {}

void InputRumbleStart(int32_t, int32_t) {}

void ScrimRaiseScoredFlag(int32_t) {}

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

void SidePlaceFormation(int32_t, bool) {}

bool PlayerHasActor(const match::FieldPlayer&)
{
    return false;
}

bool ActorKeepsWholeBody(const match::FieldEntity&)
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

bool EntityFigureVisible(const match::FieldEntity& person)
{
    const SceneFigure* figure = FigureAt(person.figure);
    return figure == nullptr || (figure->flags & kFigureVisible) != 0;
}

void HotRouteLibraryLoad() {}

void HotRouteLibraryFree() {}

void BallWorldPlayBitsClear() {}

void BallWorldStateBitSet(int32_t) {}

void BallWorldStateBitClear(int32_t) {}

void BallWorldPlayMarksReset() {}

void OnFieldPropDown(int32_t) {}

}  // namespace pending
