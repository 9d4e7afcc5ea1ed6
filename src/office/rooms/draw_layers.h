// The office's two draw layers: objects in the scene's object list whose draw is the current room's. The first, at
// priority 1, draws the room's opaque pass before the people of the scene, who stand at priority 2; the second, at
// priority 3, draws its see-through pass after them, so that glass and glow lie over whoever stands behind them.
// The office manager's start makes them and the rooms' shutdown gives them back. Main thread only.
#pragma once

#include "render/scene/game_objects.h"

#include <cstdint>

namespace office {

/// The layers' object types, each with one object.
inline constexpr uint32_t kOfficeLayerOpaque = 34;
inline constexpr uint32_t kOfficeLayerSeeThrough = 35;
inline constexpr uint16_t kOfficeLayerOpaquePriority = 1;
inline constexpr uint16_t kOfficeLayerSeeThroughPriority = 3;
/// The list stage the layers draw in.
inline constexpr uint32_t kOfficeLayerStage = 0;

/// What the scene needs between the room's passes; either may be none.
struct OfficeLayerHooks {
    /// The room's floor stands: what lies on it (the people's shadows) goes down now.
    void (*afterOpaque)() = nullptr;
    /// The people are drawn: what they left batched goes out, and the room's states come back.
    void (*beforeSeeThrough)() = nullptr;
};
void OfficeSetLayerHooks(const OfficeLayerHooks& hooks);

/// Makes both layers in the list; true at once while they are up. False, with neither made, when there is no list,
/// the game objects are not running, a type cannot be registered or the list has no room.
[[nodiscard]] bool OfficeLayersCreate(render::GameObjList* list);
/// Takes both layers out of their list and unregisters their types; nothing while they are down.
void OfficeLayersRelease();
[[nodiscard]] bool OfficeLayersUp();

}  // namespace office
