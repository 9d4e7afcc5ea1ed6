// Environment cube maps: shiny surfaces reflect the stadium through two cube textures, "Cubemap" and
// "BlurryCubemap". While a match runs, the static surroundings are drawn once into a 128-pixel cube target from a
// point above the field; system-memory copies let a lost device be refilled without drawing again, and the blurred
// cube is made from a copy. Whether the maps are wanted is a user option that the shell answers through a query.
#pragma once

#include "platform/graphics/device.h"
#include "render/scene/game_objects.h"

#include <cstdint>
#include <string_view>

namespace render {

constexpr uint32_t kEnvMapEdge = 128;
constexpr int32_t kEnvMapBlurTaps = 8;
constexpr float kEnvMapFieldOfView = 90.0f;

/// The option that turns the maps on and the match not being an online one; unbound, the maps stay off.
using EnvMapOptionQuery = bool (*)();
void EnvMapSetOptionQuery(EnvMapOptionQuery query);

void EnvTexturesRegister();
void EnvTexturesUnregister();
/// The texture attached under that name, or null.
[[nodiscard]] platform::gfx::BaseTexture* EnvTexture(std::string_view name);

void EnvMapStart();
void EnvMapStop();
/// Lost: the targets go, the copies stay; restored: the targets are made again and refilled from the copies.
void EnvMapOnReset(bool lost);
bool CreateCubemap();
bool CreateBlurryCubemap();
void ReleaseCubemap();
void ReleaseBlurryCubemap();
/// Draws the cube once after the start or an invalidation.
void EnvMapRenderIfNeeded(void* view);
void EnvMapRender(void* view);
void EnvMapInvalidate();
/// With vertex programs: "Cubemap" on stage 1, "BlurryCubemap" on stage 7.
void EnvMapBind();
/// The render cache: one object of its own type in the view's list, whose draw handler draws the queued
/// transparent surfaces after the others (priority 16). The stop takes it out and gives its pool back.
constexpr uint32_t kRenderCacheObjects = 20;
constexpr uint16_t kRenderCachePriority = 16;
void RenderCacheStart(GameObjList* list);
void RenderCacheStop();

[[nodiscard]] bool EnvMapRendering();
[[nodiscard]] bool EnvMapStarted();
[[nodiscard]] bool EnvMapRendered();

}  // namespace render
