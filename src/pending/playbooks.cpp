/*
 * Keeps one number, the game plan selector, which is 0 until set; the other calls do nothing or
 * answer false.
 */
#include "pending/playbooks.h"

namespace pending {

namespace {
struct GamePlanChoice {
    int32_t selector = 0;
};
GamePlanChoice gamePlanChoice;
}  // namespace

void GamePlanSetSelector(int32_t selector)
{
    // Stored as given, with no clamp to 0 or 1; the last call wins.
    gamePlanChoice.selector = selector;
}

int32_t GamePlanSelector()
{
    return gamePlanChoice.selector;
}

bool PlayArtShown()
{
    return false;
}

void PlayArtDraw(int32_t, float, float, float, float) {}

void AudiblePlayDiagramLoad(int32_t, int32_t) {}

bool PlayDesignerCountsWork()
{
    return false;
}

void OfficeUserGamePlanSetup() {}

}  // namespace pending
