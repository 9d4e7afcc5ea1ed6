#include "pending/match_people.h"

#include "pending/match.h"

namespace pending {
namespace {

struct FigureTable {
    std::array<SceneFigure, kSceneFigureCount> figures{};
};

FigureTable& Table()
{
    static FigureTable table;
    return table;
}

/// The first figure of each entity kind, in the order of the kinds 1 to 6.
constexpr std::array<uint16_t, 7> kFirstFigureOfKind = {0, 0, 22, 22, 27, 29, 35};

}  // namespace

std::optional<uint16_t> FigureForPerson(uint8_t kind, uint16_t index)
{
    if (kind == 0 || kind >= kFirstFigureOfKind.size())
        return std::nullopt;
    const uint32_t figure = kFirstFigureOfKind[kind] + index;
    if (figure >= kSceneFigureCount)
        return std::nullopt;
    return static_cast<uint16_t>(figure);
}

SceneFigure* FigureAt(uint16_t figure)
{
    if (figure >= kSceneFigureCount)
        return nullptr;
    return &Table().figures[figure];
}

void FigureRegister(uint16_t figure, uint8_t kind, uint16_t index, uint8_t group)
{
    if (SceneFigure* f = FigureAt(figure)) {
        f->kind = kind;
        f->index = index;
        f->group = group;
        f->registered = true;
    }
}

void FiguresReset()
{
    Table() = {};
}

std::optional<core::Mat4> FigureBoneMatrix(uint16_t, int32_t)
{
    return std::nullopt;
}

int32_t FigureAttachmentBone(uint16_t)
{
    return -1;
}

void FigureSetJerseyName(uint16_t, std::string_view) {}

bool SpecialPlayerMirrors()
{
    return false;
}

float MarkerLateralOffset(int32_t)
{
    constexpr float kUprightHalfWidth = 3.0833333f;
    return kUprightHalfWidth;
}

bool PenaltyAnnouncementPending()
{
    return false;
}

bool GamePlanSlotHasPlay(int32_t, int32_t)
{
    return false;
}

void GamePlanRemovePlay(int32_t, int32_t) {}

int32_t GamePlanSlotCount(int32_t)
{
    return 0;
}

void GamePlanAddPlay(int32_t, int32_t, bool) {}

void PlayArtRebuild(std::span<match::RouteArtBlock>, const match::FormationRecord&, bool) {}

void OfficialsPlacementMode(bool) {}

void CoinTossPeopleCleanUp() {}

}  // namespace pending

// Stand-in for the command tables' check of a stored assignment, until they land: every opcode must be one of the
// players' table and a list must carry its end mark within the player's script. Operands are not checked here.
#include "match/assign/command_tables.h"

namespace match {}  // namespace match

// Stand-ins for the functions of the match's flow, world and engine that the people's code calls, until their
// owners' bodies land; each is deleted then. They answer as a match that has not begun would: side 0 in
// possession at the first down, the ball at the origin, no timeouts, no ball holder, no ball role.
#include "match/assign/anim_interface.h"
#include "match/assign/referee_commands.h"
#include "match/engine/play_kind.h"
#include "match/flow/game_clock.h"
#include "match/flow/match_playbooks.h"
#include "match/flow/play_call.h"
#include "match/flow/play_info.h"
#include "match/flow/pre_play.h"
#include "match/flow/scrimmage.h"
#include "match/setup/custom_ai.h"
#include "match/world/ball/ball.h"
#include "match/world/hot_routes.h"
#include "tdb/query.h"
