/*
 * Keeps a fixed table of figures and a mask of shown sideline slots, and answers the other
 * requests with constants or does nothing. A person's kind and index become a figure number in
 * FigureForPerson, and the setters reach that entry through FigureAt, dropping numbers past the
 * table. FiguresReset clears the table but leaves the sideline mask as it was.
 */
#include "pending/match_people.h"

#include "pending/match.h"

namespace pending {
namespace {

struct FigureTable {
    std::array<SceneFigure, kSceneFigureCount> figures{};
};

FigureTable& Table()
{
    // Built on first use and kept until the program ends. A reset assigns in place, so pointers
    // from FigureAt stay valid but then see start values.
    static FigureTable table;
    return table;
}

uint32_t sidelineShown = 0xFFFFFFFFu;

/// The first figure of each entity kind, in the order of the kinds 1 to 6.
constexpr std::array<uint16_t, 7> kFirstFigureOfKind = {0, 0, 22, 22, 27, 29, 35};

}  // namespace

std::optional<uint16_t> FigureForPerson(uint8_t kind, uint16_t index)
{
    if (kind == 0 || kind >= kFirstFigureOfKind.size())
        return std::nullopt;
    // The sum is wider than 16 bits, so it cannot wrap before the range check. Kind 5 with index 3
    // gives 29 + 3 = 32; kind 6 with index 61 gives 96, which is past the table.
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
        // A person's figure is made afresh with each match that registers him, and shows: the table outlives the
        // match, and a figure hidden as the last game ended would otherwise stay hidden in the next.
        f->flags = SceneFigure{}.flags;
        // Fields not assigned here, such as the jersey number and placement, keep their values
        // until FiguresReset.
        f->options = {};
        f->bodyWeights = {};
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

void FigureSetOption(uint16_t figure, int32_t option, int32_t value, int32_t second)
{
    SceneFigure* f = FigureAt(figure);
    // The sign is tested before the cast, since a negative option would turn into a huge index.
    if (f == nullptr || option < 0 || static_cast<size_t>(option) >= kFigureOptionCount)
        return;
    f->options[static_cast<size_t>(option)] = {value, second};
}

void FigureSetBodyWeights(uint16_t figure, const std::array<int32_t, kFigureBodyWeights>& weights)
{
    if (SceneFigure* f = FigureAt(figure))
        f->bodyWeights = weights;
}

void FigureSetJerseyNumber(uint16_t figure, uint8_t number)
{
    if (SceneFigure* f = FigureAt(figure))
        f->jerseyNumber = number;
}

bool FigureKeepsOwnHead(uint16_t)
{
    return false;
}

bool FigureForcesTattoosOff(uint16_t)
{
    return false;
}

bool FigureAllowsTattoo(uint16_t, int32_t)
{
    return true;
}

void FigureApplyDefaultOptions(uint16_t) {}

void FigureSetPlayer(uint16_t, int32_t, int32_t) {}

void FigureLinkDirt(uint16_t, int32_t) {}

void FigureResetOptions(uint16_t figure)
{
    if (SceneFigure* f = FigureAt(figure))
        f->options = {};
}

void SideUniformTexturesRefresh(int32_t) {}

void FiguresRebuildMarked() {}

float MarkerLateralOffset(int32_t)
{
    constexpr float kUprightHalfWidth = 3.0833333f;
    return kUprightHalfWidth;
}

bool SceneNeedsSettle(const match::FieldEntity&)
{
    return false;
}

void SetOnFieldDrawFilter(bool) {}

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

bool SidelineSetVisible(uint32_t mask, bool show)
{
    // Read before the mask changes. From the all-shown start, hiding 0x3 returns true and leaves
    // 0xFFFFFFFC; showing 0x1 next returns false. An empty mask returns true.
    const bool wereShown = (sidelineShown & mask) == mask;
    if (show)
        sidelineShown |= mask;
    else
        sidelineShown &= ~mask;
    return wereShown;
}

uint32_t SidelineShownSlots()
{
    return sidelineShown;
}

void FigureExpressionUpdate(match::FieldPlayer&) {}

bool PlayerCanTakePendingAction(const match::FieldPlayer&)
{
    return true;
}

void PlayerPrepareForPendingAction(match::FieldPlayer&) {}

void UpdateBenchFigures(float) {}

}  // namespace pending
