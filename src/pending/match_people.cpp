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

int32_t DifficultyRatingAdjust(int32_t, int32_t, int32_t value)
{
    return value;
}

}  // namespace pending

// Stand-in for the command tables' check of a stored assignment, until they land: every opcode must be one of the
// players' table and a list must carry its end mark within the player's script. Operands are not checked here.
#include "match/assign/command_tables.h"

namespace match {

AssignLoadCheck AssignCheckStoredAssignment(std::span<const AssignmentCommand> commands)
{
    const size_t count = std::min<size_t>(commands.size(), kPlayerScriptSlots);
    for (size_t at = 0; at < count; ++at) {
        const uint8_t opcode = commands[at].Opcode() & kAssignOpcodeMask;
        if (opcode == 0)
            return AssignLoadCheck::Ok;
        if (opcode >= kPlayerOpcodes)
            return AssignLoadCheck::BadOpcode;
        if ((commands[at].Opcode() & kAssignLastMark) != 0)
            return AssignLoadCheck::Ok;
    }
    return AssignLoadCheck::Ok;
}

}  // namespace match

// Stand-ins for the functions of the match's flow, world and engine that the people's code calls, until their
// owners' bodies land; each is deleted then. They answer as a match that has not begun would: side 0 in
// possession at the first down, the ball at the origin, no timeouts, no ball holder, no ball role.
#include "match/engine/play_kind.h"
#include "match/flow/game_clock.h"
#include "match/flow/match_playbooks.h"
#include "match/flow/play_call.h"
#include "match/flow/play_info.h"
#include "match/flow/pre_play.h"
#include "match/flow/scrimmage.h"
#include "match/setup/custom_ai.h"
#include "match/world/ball/ball.h"

namespace match {

bool CallTimeout(int32_t)
{
    return false;
}

bool CanCallTimeout(int32_t)
{
    return false;
}

int32_t ClockTimeoutsLeft(int32_t)
{
    return 0;
}

FieldEntity* CurrentBallHolder()
{
    return nullptr;
}

int32_t CustomAiRatingAdjust(int32_t, int32_t, int32_t n, int32_t)
{
    return n;
}

int32_t KickerRating()
{
    return 0;
}

void PlayCallSetCpuResult(int32_t) {}

void PlayInfoSetRunHole(int32_t) {}

void PlayInfoUpdateRunHoleX() {}

int32_t PlaybookForSide(int32_t side)
{
    return side == 0 || side == 1 ? side : -1;
}

PlayKind PlayerBallRole(const FieldPlayer&)
{
    return PlayKind::Scrimmage;
}

FieldPoint ScrimBallSpot()
{
    const std::array<float, 2> spot = pending::MatchField().ballSpot;
    return {spot[0], spot[1]};
}

int32_t ScrimDown()
{
    return 1;
}

int32_t ScrimOffenseSide()
{
    return 0;
}

bool ScrimOffenseSideFlag()
{
    return false;
}

uint16_t ScrimScore(int32_t)
{
    return 0;
}

int32_t ScrimSnapOffenseSide()
{
    return 0;
}

int32_t ScrimYardsToGo()
{
    return 10;
}

void SetPrePlaySetTimeout(uint8_t) {}

void SetPrePlaySnapValue(int16_t) {}

void SetPrePlayTempo(PrePlayTempo) {}

}  // namespace match
