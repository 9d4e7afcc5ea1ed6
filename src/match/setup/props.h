// The props of the field: 13 records in the block 'prop' (chain-gang poles and markers, a spare, the loose helmet,
// and five props that scenes ask for: trophy, bucket, dryer, two presentation props). A prop is free (hidden), held
// by a person, in flight, or placed. The scene objects stay outside the block, so that a restored snapshot leaves
// each prop its own: the module keeps for each where the drawing shows it, how it is turned and whether it is
// visible, and the drawing only reads them.
#pragma once

#include "core/math/angle.h"
#include "core/math/quaternion.h"
#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldEntity;

inline constexpr int32_t kPropCount = 13;
inline constexpr int32_t kFirstRequestProp = 8;
inline constexpr int32_t kLooseHelmetProp = 7;

enum class PropMode : int32_t { Free = 0, Held = 1, InFlight = 2, Placed = 3 };

struct PropRecord {
    uint32_t object = 0;  ///< index of the scene object, 0 none
    uint32_t spare = 0;
    core::Vec3T position;
    core::QuatT orientation;
    core::Vec3T prevPosition;
    core::QuatT prevOrientation;
    core::Vec3T velocity;
    core::QuatT spin;
    int32_t mode = 0;
    uint32_t holder = 0;  ///< entity handle
};
static_assert(sizeof(PropRecord) == 100);

/// The block 'prop': 1304 bytes.
struct PropBlock {
    int32_t count = kPropCount;
    std::array<PropRecord, kPropCount> props{};
};
static_assert(sizeof(PropBlock) == 1304);

/// A prop's scene object: its place and attitude on the drawn (possibly mirrored) field and its flags.
struct PropObject {
    core::Vec3T position;
    core::QuatT orientation;
    uint32_t flags = 0;
};
inline constexpr uint32_t kPropObjectVisible = 1u << 1;

bool PropBlockCreate();
/// The replay's frame channel "Prop Objs": each frame keeps the props' scene objects, and playback puts them back.
void PropReplayRegister();
void PropStart();
void PropStop();
[[nodiscard]] PropRecord* PropAt(int32_t prop);
[[nodiscard]] FieldEntity* PropHolder(const PropRecord* record);
void PropAttach(PropRecord* record, const FieldEntity* holder);
[[nodiscard]] int32_t PropModeOf(const PropRecord* record);
void PropSetMode(PropRecord* record, int32_t mode);
void PropSyncToHolder(PropRecord* record);
[[nodiscard]] PropRecord* PropOfHolder(const FieldEntity& holder);
void PropGetPosition(const PropRecord* record, core::Vec3T& out);
void PropSetPosition(PropRecord* record, core::Vec3T position);
void PropGetAngles(const PropRecord* record, core::EulerAngles& out);
void PropSetAngles(PropRecord* record, const core::EulerAngles& angles);
/// Shows or hides the prop's scene object; nothing for a prop without one or a number past the last.
void PropSetVisible(int32_t prop, bool on);
void PropsSetVisibleAll(bool on);
/// The prop's position and orientation copied into its scene object, reflected when the field is mirrored.
void PropSyncObject(PropRecord* record);
/// The scene object of a prop; null when it has none.
[[nodiscard]] const PropObject* PropObjectOf(int32_t prop);
/// 13 when not found.
[[nodiscard]] int32_t PropIndexOf(const PropRecord* record);
void PropsMirror();
void PropsUpdate();
void HelmetFollowHolder();
bool PropRequest(int32_t prop);
[[nodiscard]] bool PropsLoaded();
void PropRelease(int32_t prop);

}  // namespace match
