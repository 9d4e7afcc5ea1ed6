// Stand-ins for match operations that are declared by their owners and called by the rest of the match, but not
// written yet. Each answers as if its part of the match did nothing: no interaction, no hit, no strategy, no
// audible. Each goes the moment its owner's definition lands.
#include "match/assign/second_layers.h"
#include "match/engine/coverage_assignment.h"
#include "match/engine/run_lanes.h"
#include "match/engine/vision_cone.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/setup/custom_ai.h"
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
void RouteMemoryNote(const FieldPlayer&, const FieldPlayer&) {}
int32_t SceneQueueAdd(const FieldEntity&)
{
    return 0;
}

// The play engine's.
void AssignCoverageAtSnap() {}
FieldPlayer* NearestInCorridorEitherSide(const FieldPlayer&, float&, int32_t, float, float, int32_t)
{
    return nullptr;
}
void ResetVisionCone(FieldPlayer*, FieldPlayer*) {}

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

}  // namespace match
