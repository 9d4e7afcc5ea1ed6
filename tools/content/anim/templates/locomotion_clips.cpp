#include "content/anim/templates/locomotion_clips.h"

#include <array>

namespace content {
namespace {

/// The run sets of the run cycle: the second level that its one first-level variant links to.
constexpr uint16_t kRunCycle = 74;
constexpr uint16_t kRunCycleSets = 8192 + kRunCycle;

/// A gait of the run cycle: its speed in yards a tick, strides over the clip and hip swing.
struct Gait {
    float speed;
    float rate;
    uint32_t keys;
    float strides;
    float swing;
};
constexpr std::array<Gait, 4> kGaits = {{
    {0.0f, 1.0f, 32, 0, 0},
    {0.04f, 1.0f, 32, 1, 22},
    {0.1f, 1.0f, 24, 1, 34},
    {0.17723578f, 1.0f, 20, 1, 46},
}};

ClipVariant GaitVariant(const Gait& gait)
{
    ClipVariant v;
    v.keys = gait.keys;
    v.loop = true;
    v.forward = gait.speed * 60;
    v.height = 0.98f;
    v.heightTo = v.height;
    if (gait.strides > 0)
        AddStride(v, gait.strides, gait.swing);
    else
        v.curves.push_back({"mid_torso", 0, CurveShape::Wave, 1.5f, 0, 2, 0});
    v.events.push_back(Event(0, kClipCarryArm, {5}));
    return v;
}

void AddRunCycle(ClipBook& book)
{
    ClipDef& cycle = book.Add(ClipSet::Players, kRunCycle, "run cycle");
    ClipVariant group = GaitVariant(kGaits[0]);
    group.data.linked = kRunCycleSets;
    cycle.variants.push_back(group);

    ClipDef& sets = book.Add(ClipSet::Players, kRunCycleSets, "run sets");
    for (const Gait& gait : kGaits)
        sets.variants.push_back(GaitVariant(gait));
    for (uint16_t i = 0; i < kGaits.size(); ++i)
        sets.variants[0].data.blend.push_back({i, 1, kGaits[i].rate, kGaits[i].speed});
}

}  // namespace

void AddLocomotionClips(ClipBook& book)
{
    AddRunCycle(book);
}

}  // namespace content
