#include "ui/movie/ui_figures.h"

#include "office/people/actor_slots.h"
#include "office/people/anim_director.h"
#include "render/figures/skivor_figures.h"
#include "ui/shell_hooks.h"

#include <memory>

namespace ui {
namespace {

/// The people's row, whose scenes 1 and 2 the two figures play.
constexpr uint8_t kUiFigureRow = office::kFirstOfficeRow;
constexpr std::array<int32_t, 2> kUiFigureScenes = {1, 2};
/// Ticks by which the figures' clips move on at each main-loop tick.
constexpr float kUiFigureTicks = 2.0f;

/// A scene's lead shown in a menu box: he plays the scene's clips on his figure as the office's people do, but the
/// box, not the scene, places the figure, so the scene's spot is only remembered.
class UiFigureLead final : public office::OfficeCharacter {
public:
    explicit UiFigureLead(uint32_t figure) : OfficeCharacter(figure) {}
    [[nodiscard]] office::ActorSpot Spot() const override { return spot_; }
    void Place(const office::ActorSpot& spot) override { spot_ = spot; }

private:
    office::ActorSpot spot_{};
};

struct UiFigures {
    bool active = false;
    bool shared = false;
    bool rowReserved = false;
    std::array<uint8_t, 2> slots{office::kNoActorSlotIndex, office::kNoActorSlotIndex};
    /// The scene leads: staff member 0 and 1, each shown by the figure of his index.
    std::array<std::unique_ptr<UiFigureLead>, 2> leads;
};
UiFigures figures;

void ReleaseSlot(uint8_t& slot)
{
    if (slot != office::kNoActorSlotIndex)
        office::ActorSlotRelease(slot);
    slot = office::kNoActorSlotIndex;
}

}  // namespace

void StartUiFigures(core::ResFileT* animData)
{
    if (figures.active)
        return;
    // Without the data file no share is taken: the first user of the slots names the file for every later one.
    figures.shared = animData != nullptr;
    if (figures.shared)
        office::ActorSlotsInit(animData);
    figures.rowReserved = figures.shared && office::ActorResourceLoad(kUiFigureRow);
    for (uint32_t index = 0; index < kUiFigureScenes.size(); ++index) {
        figures.leads[index] = std::make_unique<UiFigureLead>(index);
        if (!figures.rowReserved)
            continue;
        office::ActorRequest request = office::ActorRequestInit();
        request.scene = kUiFigureScenes[index];
        request.row = kUiFigureRow;
        request.members[0] = figures.leads[index].get();
        uint8_t& slot = figures.slots[index];
        slot = office::ActorSlotStart(request);
        if (slot != office::kNoActorSlotIndex && !office::ActorSlotStep(slot))
            ReleaseSlot(slot);
    }
    figures.active = true;
}

void StopUiFigures()
{
    if (!figures.active)
        return;
    for (uint8_t& slot : figures.slots)
        ReleaseSlot(slot);
    if (figures.rowReserved)
        office::ActorResourceRelease(kUiFigureRow);
    figures.rowReserved = false;
    for (auto& lead : figures.leads)
        lead.reset();
    if (figures.shared)
        office::ActorSlotsShutdown();
    figures.shared = false;
    figures.active = false;
}

void StepUiFigures()
{
    if (!figures.active)
        return;
    for (uint8_t& slot : figures.slots)
        if (slot != office::kNoActorSlotIndex && !office::ActorSlotStep(slot))
            ReleaseSlot(slot);
    // The office moves its own people on; its figures are not moved twice.
    if (render::SkivorFiguresRunning() && !Shell().IsOfficeRunning())
        render::SkivorFiguresAnimate(kUiFigureTicks);
}

bool UiFiguresActive()
{
    return figures.active;
}

std::array<uint8_t, 2> UiFigureSlots()
{
    return figures.slots;
}

}  // namespace ui
