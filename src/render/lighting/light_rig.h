// A scene's light rig: its lights, the light sets that say which lights with which weights light one kind of
// object, and its ground shadows. Once per rendered view the current rig is evaluated: moving lights are updated,
// directions are turned into the camera's frame, every light set becomes a compact light state for the shaders,
// and every shadow a flattening matrix and a packed colour. The draw code then picks the state of each object's
// set and the shadow matrices. The rig stays its owner's; the evaluated tables live here.
#pragma once

#include "core/last_error.h"
#include "core/math/matrix.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace render {

enum class RigLightType : int32_t { Ambient = 1, Directional = 2, Point = 3 };

struct RigLight;
/// Moves a light before each evaluation.
using RigLightUpdate = void (*)(RigLight& light);

struct RigLight {
    RigLightType type = RigLightType::Ambient;
    core::Vec3T vector;             ///< direction of a directional light, position of a point light
    std::array<float, 4> colour{};  ///< 0 to 128
    RigLightUpdate update = nullptr;
    core::Vec3T evaluated;
};

struct RigLightSetEntry {
    int32_t light = -1;  ///< -1 or an index past the rig's lights: the entry adds nothing
    std::array<float, 4> weights{};
};
struct RigLightSet {
    std::array<RigLightSetEntry, 4> entries{};
};

enum class RigShadowType : int32_t { FollowLight = 1, FixedDirection = 2 };
struct RigShadow {
    RigShadowType type = RigShadowType::FixedDirection;
    int32_t light = 0;       ///< the light a following shadow takes its direction from
    float angleDegrees = 0;  ///< a fixed shadow's direction on the ground
    float length = 0;
    std::array<float, 4> colour{};  ///< 0 to 2
};

struct LightRig {
    std::vector<RigLight> lights;
    std::vector<RigLightSet> sets;
    std::vector<RigShadow> shadows;
    std::array<float, 4> channelScales{1, 1, 1, 1};
};

constexpr uint32_t kLightStateSlots = 3;
constexpr float kLightSlotScale = 10000.0f;
constexpr float kRigColourScale = 128.0f;
constexpr float kSpecularPower = 12.0f;
/// The longest shear a following shadow may have, in ground units per unit of height.
constexpr float kShadowShearLimit = 1.5f;

struct LightSlot {
    std::array<float, 4> colour{};
    core::Vec3T scaled;  ///< the evaluated vector times kLightSlotScale
    core::Vec3T vector;
};
struct LightState {
    uint32_t used = 0;
    std::array<float, 4> ambient{};
    std::array<float, 4> specular{};
    std::array<float, 4> spare{};
    float specularPower = 0;
    std::array<LightSlot, kLightStateSlots> slots{};
};

/// Evaluates the rig at once and makes it current; null leaves no rig.
void LightRigSet(LightRig* rig);
/// Registers, or removes, the evaluation as the view's render callback of stage 1; PoolEmpty when the view's
/// callback table is full.
[[nodiscard]] core::ErrorCode LightRigAttach(void* view);
void LightRigDetach(void* view);
/// Always false (the view goes on drawing); nothing without a rig.
bool LightRigEvaluate();
[[nodiscard]] RigLight* LightRigLight(uint32_t index);
void LightRigLightVector(uint32_t index, core::Vec3T& out);
/// Null for a set the rig does not have.
[[nodiscard]] const LightState* LightRigState(uint32_t set);
[[nodiscard]] const core::Mat4* LightRigShadowMatrix(uint32_t shadow);
[[nodiscard]] uint32_t LightRigShadowColour(uint32_t shadow);
[[nodiscard]] uint32_t LightRigShadowCount();
/// Remembers the set; the evaluation forgets it, so that the next selection applies again.
int32_t LightRigSelectSet(int32_t set);
[[nodiscard]] int32_t LightRigSelectedSet();
/// The slot of the first directional light of the last state built, -1 with none: the shaders' main light.
[[nodiscard]] int32_t LightRigMainSlot();

/// Building blocks of the evaluation, for the draw code and tests.
[[nodiscard]] LightState BuildLightState(const LightRig& rig, const RigLightSet& set, int32_t* mainSlot);
[[nodiscard]] core::Mat4 BuildShadowMatrix(const LightRig& rig, const RigShadow& shadow);
[[nodiscard]] uint32_t PackShadowColour(const std::array<float, 4>& colour);

}  // namespace render
