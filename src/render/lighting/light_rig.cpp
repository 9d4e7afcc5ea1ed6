/*
 * Turns the current rig into the tables the draw code reads: a light state per light set, and a
 * matrix and a packed colour per shadow. LightRigSet evaluates at once, and LightRigAttach hooks
 * the same evaluation to a view so that it runs again from the view's callback. The evaluation
 * refreshes the lights first, because states and shadows both read their evaluated vectors. The
 * shared state only borrows the rig, which must outlive its use here. Pointers into the tables
 * hold only until the next evaluation, which clears and refills them.
 */
#include "render/lighting/light_rig.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "render/scene/views.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr uint32_t kLightRigStage = 1;
// The lights are evaluated before the view's other stage-one work.
constexpr uint32_t kLightRigOrder = 1;
// A full turn is 2^24 angle units: 360 * 46603.38 is about 16777216, so 90 degrees becomes about
// 4194304.
constexpr float kBinaryAnglePerDegree = 46603.38f;
constexpr float kFlatLight = 1e-6f;  // a light this close to the ground casts its shadow at the longest shear
constexpr float kPackScale = 128.0f;
constexpr float kPackMax = 255.0f;

struct RigState {
    LightRig* rig = nullptr;
    std::vector<LightState> states;
    std::vector<core::Mat4> shadowMatrices;
    std::vector<uint32_t> shadowColours;
    int32_t selected = -1;
    int32_t mainSlot = -1;
};

RigState& Rig()
{
    static RigState state;
    return state;
}

void EvaluateOnView(ViewT*)
{
    (void)LightRigEvaluate();
}

// Each channel is weight * colour * channel scale / 128: with weight and scale 1, a colour of 128
// gives 1.0 and 64 gives 0.5.
std::array<float, 4> Channels(const LightRig& rig, const RigLight& light, const std::array<float, 4>& weights)
{
    std::array<float, 4> out{};
    for (size_t c = 0; c < out.size(); ++c)
        out[c] = weights[c] * light.colour[c] * rig.channelScales[c] / kRigColourScale;
    return out;
}

}  // namespace

LightState BuildLightState(const LightRig& rig, const RigLightSet& set, int32_t* mainSlot)
{
    LightState state;
    int32_t main = -1;
    for (const RigLightSetEntry& entry : set.entries) {
        if (entry.light < 0 || static_cast<size_t>(entry.light) >= rig.lights.size())
            continue;
        const RigLight& light = rig.lights[static_cast<size_t>(entry.light)];
        const std::array<float, 4> values = Channels(rig, light, entry.weights);
        // Ambient light takes no slot, and it is handled before the slot check so that it still
        // counts when the slots are full. A second ambient entry replaces the first instead of
        // adding to it.
        if (light.type == RigLightType::Ambient) {
            state.ambient = values;
            continue;
        }
        // A set has four entries but a state only three slots, so with four lights that are not
        // ambient the last is dropped.
        if (state.used >= kLightStateSlots)
            continue;
        LightSlot& slot = state.slots[state.used];
        slot.colour = values;
        slot.vector = light.evaluated;
        slot.scaled = core::Vec3Scale(light.evaluated, kLightSlotScale);
        // The first directional light becomes the main one and switches the highlights on; without
        // one, the specular colour and power stay 0.
        if (light.type == RigLightType::Directional && main < 0) {
            main = static_cast<int32_t>(state.used);
            state.specular = {1, 1, 1, 1};
            state.specularPower = kSpecularPower;
        }
        ++state.used;
    }
    if (mainSlot != nullptr)
        *mainSlot = main;
    return state;
}

// The z row moves a point at height h by h * sx and h * sy and sets its height to 0. A following
// shadow whose light index is outside the rig keeps both shears at 0.
core::Mat4 BuildShadowMatrix(const LightRig& rig, const RigShadow& shadow)
{
    float sx = 0;
    float sy = 0;
    if (shadow.type == RigShadowType::FollowLight) {
        if (shadow.light >= 0 && static_cast<size_t>(shadow.light) < rig.lights.size()) {
            const core::Vec3T v = rig.lights[static_cast<size_t>(shadow.light)].evaluated;
            // The shear is the light's sideways travel per unit of height: (1, 0, -2) gives sx =
            // 0.5. Near z = 0 the quotient would grow without bound, so the other branch scales
            // the sideways direction straight to the limit.
            if (std::fabs(v.z) > kFlatLight) {
                sx = -v.x / v.z;
                sy = -v.y / v.z;
            } else {
                sx = -v.x;
                sy = -v.y;
                const float length = std::sqrt(sx * sx + sy * sy);
                const float scale = length > 0 ? kShadowShearLimit / length : 0;
                sx *= scale;
                sy *= scale;
            }
            const float length = std::sqrt(sx * sx + sy * sy);
            // Both parts shrink by the same factor, which keeps the direction: (-3, 0) becomes
            // (-1.5, 0).
            if (length > kShadowShearLimit) {
                sx *= kShadowShearLimit / length;
                sy *= kShadowShearLimit / length;
            }
        }
    } else {
        const auto angle = static_cast<core::Angle>(shadow.angleDegrees * kBinaryAnglePerDegree);
        sx = shadow.length * core::AngleCos(angle);
        sy = shadow.length * core::AngleSin(angle);
    }
    core::Mat4 matrix = core::Mat4Identity();
    matrix[core::kRowZ][0] = sx;
    matrix[core::kRowZ][1] = sy;
    matrix[core::kRowZ][2] = 0;
    matrix[core::kRowZ][3] = 0;
    return matrix;
}

// Channel 0 lands in the lowest byte and fractions are cut off: {1, 0.5, 0, 2} packs to
// 0xFF004080, the last channel clamped from 256 to 255.
uint32_t PackShadowColour(const std::array<float, 4>& colour)
{
    uint32_t packed = 0;
    for (size_t c = 0; c < colour.size(); ++c) {
        const float value = std::clamp(colour[c] * kPackScale, 0.0f, kPackMax);
        packed |= static_cast<uint32_t>(value) << (8 * c);
    }
    return packed;
}

void LightRigSet(LightRig* rig)
{
    Rig().rig = rig;
    (void)LightRigEvaluate();
}

core::ErrorCode LightRigAttach(void* view)
{
    return ViewAddRenderCallback(static_cast<ViewT*>(view), kLightRigStage, EvaluateOnView, kLightRigOrder);
}

void LightRigDetach(void* view)
{
    ViewRemoveRenderCallback(static_cast<ViewT*>(view), EvaluateOnView);
}

bool LightRigEvaluate()
{
    RigState& s = Rig();
    if (s.rig == nullptr)
        return false;
    LightRig& rig = *s.rig;
    const core::Mat4* top = core::MatStackTop();
    const core::Mat4 view = top != nullptr ? *top : core::Mat4Identity();
    for (RigLight& light : rig.lights) {
        if (light.update != nullptr)
            light.update(light);
        // The normalised vector is written back into the rig, so the next update call starts from
        // it.
        light.vector = core::Vec3Normalize(light.vector);
        light.evaluated =
            light.type == RigLightType::Directional ? core::Mat4RotateVec(view, light.vector) : light.vector;
    }
    s.states.clear();
    for (const RigLightSet& set : rig.sets)
        s.states.push_back(BuildLightState(rig, set, &s.mainSlot));
    s.shadowMatrices.clear();
    s.shadowColours.clear();
    for (const RigShadow& shadow : rig.shadows) {
        s.shadowMatrices.push_back(BuildShadowMatrix(rig, shadow));
        s.shadowColours.push_back(PackShadowColour(shadow.colour));
    }
    s.selected = -1;
    return false;
}

RigLight* LightRigLight(uint32_t index)
{
    RigState& s = Rig();
    return s.rig != nullptr && index < s.rig->lights.size() ? &s.rig->lights[index] : nullptr;
}

// Gives the light's own vector, before the turn into the camera's frame; `out` keeps its value
// when the rig has no such light.
void LightRigLightVector(uint32_t index, core::Vec3T& out)
{
    if (const RigLight* light = LightRigLight(index))
        out = light->vector;
}

const LightState* LightRigState(uint32_t set)
{
    return set < Rig().states.size() ? &Rig().states[set] : nullptr;
}

const core::Mat4* LightRigShadowMatrix(uint32_t shadow)
{
    return shadow < Rig().shadowMatrices.size() ? &Rig().shadowMatrices[shadow] : nullptr;
}

uint32_t LightRigShadowColour(uint32_t shadow)
{
    return shadow < Rig().shadowColours.size() ? Rig().shadowColours[shadow] : 0;
}

uint32_t LightRigShadowCount()
{
    return Rig().rig != nullptr ? static_cast<uint32_t>(Rig().rig->shadows.size()) : 0;
}

int32_t LightRigSelectSet(int32_t set)
{
    Rig().selected = set;
    return 0;
}

int32_t LightRigSelectedSet()
{
    return Rig().selected;
}

int32_t LightRigMainSlot()
{
    return Rig().mainSlot;
}

}  // namespace render
