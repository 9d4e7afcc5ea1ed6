// Stand-ins for match operations that are declared by their owners and called by the rest of the match, but not
// written yet. Each answers as if its part of the match did nothing: no interaction, no hit, no strategy, no
// audible. Each goes the moment its owner's definition lands.
#include "match/assign/field_injuries.h"
#include "match/assign/second_layers.h"
#include "match/engine/catch_search.h"
#include "match/engine/coverage_assignment.h"
#include "match/engine/run_lanes.h"
#include "match/engine/vision_cone.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/setup/custom_ai.h"
#include "match/steps/carrier_moves.h"
#include "match/steps/passing_input.h"
#include "match/world/big_hit.h"
#include "match/world/collision.h"
#include "match/world/hot_routes.h"
#include "match/world/interaction.h"
#include "match/world/match_services.h"
#include "match/world/strategies.h"

namespace match {

// The on-field world's.
void AudiblesApply() {}
void HotRoutesApply() {}
bool ConditionListHas(const StrategyList&, int32_t)
{
    return false;
}
bool ConditionTest(const FieldPlayer&, int32_t)
{
    return false;
}
float InteractionGroupReach1()
{
    return 0.0f;
}
float InteractionGroupReach2()
{
    return 0.0f;
}
bool InteractionPreview(InteractionRequest&, InteractionAction&, InteractionAction&)
{
    return false;
}
void InteractionSetPendingAction(FieldPlayer&, const InteractionAction&, bool) {}
int32_t PlayerLinkPartner(FieldEntity&, const FieldEntity&)
{
    return 0;
}
void PlayerLinksClear(FieldEntity&) {}
void RamholdConsume(FieldPlayer&) {}
FieldPlayer* RamholdEngagedPartner(const FieldPlayer&)
{
    return nullptr;
}
RamholdState RamholdPairState(const FieldPlayer*, const FieldPlayer*)
{
    return {};
}
void RamholdReset() {}
void RamholdTrigger(FieldPlayer&) {}
void RouteMemoryNote(const FieldPlayer&, const FieldPlayer&) {}
int32_t SceneQueueAdd(const FieldEntity&)
{
    return 0;
}

// The play engine's.
void AssignCoverageAtSnap() {}
void ResetVisionCone(FieldPlayer*, FieldPlayer*) {}
// The catch search and attempt, the tightrope and the passing input: no catch is found or started, no carrier
// steps out on the sideline, and the passer's buttons do nothing.
bool PushTightrope(FieldPlayer&)
{
    return false;
}
CatchHeight CatchContestLevel(const FieldPlayer&)
{
    return CatchHeight::Low;
}
CatchMoveRef FindCatchMove(FieldPlayer&, const BallRecord&, int32_t, int32_t, float, CatchChoice*, CatchHeight,
                           const CatchWindow*)
{
    return kNoCatchMove;
}
bool StartCatchAttempt(FieldPlayer&, CatchMoveRef, int32_t)
{
    return false;
}
uint8_t PassInputCheck(AssignEntity&)
{
    return 0;
}

// The people's and the commands'.
bool FormationIsSpecialSet(int32_t)
{
    return false;
}
bool PlayTypeOffenseIs18()
{
    return false;
}
bool PlayTypeOffenseIs19()
{
    return false;
}
FieldPlayer* PrimaryReceiverPlayer()
{
    return nullptr;
}
void PlayerPlayAnimWith(FieldEntity&, uint16_t, uint16_t) {}
uint8_t InjuryRollOnContact(FieldPlayer&, uint8_t, float)
{
    return 0;
}

}  // namespace match
