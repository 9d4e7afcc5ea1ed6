#include "pending/playbooks.h"

#include <array>

namespace pending {

namespace {
struct GamePlanChoice {
    int32_t selector = 0;
};
GamePlanChoice gamePlanChoice;
}  // namespace

void GamePlanSetSelector(int32_t selector)
{
    gamePlanChoice.selector = selector;
}

int32_t GamePlanSelector()
{
    return gamePlanChoice.selector;
}
namespace {

using namespace core::literals;

struct DesignerState {
    core::FourCc database{};
};
DesignerState designer;

}  // namespace

bool PlayArtShown()
{
    return false;
}

void PlayArtDraw(int32_t, float, float, float, float) {}

tdb::DbResult PlaybookFilesOpenDefault()
{
    return tdb::DbResult::Ok;
}

void PlaybookFilesClose() {}

tdb::DbResult PlaybookNameSet(int32_t, std::string_view)
{
    return tdb::DbResult::Ok;
}

bool PlaybookThreeFourFront(int32_t)
{
    return false;
}

bool PlayDesignerCountsWork()
{
    return false;
}

void PlayDesignerSetDatabase(core::FourCc database)
{
    designer.database = database;
}

core::FourCc PlayDesignerDatabase()
{
    return designer.database;
}

void PlaybookPhilosophyReapply(int32_t) {}

void PostCreatePlaybooksPrepare() {}
void PostCreatePlaybooksLoad() {}
void PostCreatePlaybooksRelease() {}
void PostCreateGamePlanSetUp() {}

}  // namespace pending
