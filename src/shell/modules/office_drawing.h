// How the office's rooms reach the screen: each visible scene object of the current room is drawn by the model
// drawing of the renderer, at its locator's place and turned about the vertical (y) axis by its heading. The material
// lists made for a model are kept while the binding holds, one per model image, and freed when it is released.
#pragma once

#include "office/scene_data.h"

#include <array>
#include <cstdint>

namespace shell {

/// Draws one office object with the current vertex pipeline, whose cluster stream takes the world matrix (from place
/// and heading) as every vertex's bone; every cluster of its model with the model's own materials. Objects without
/// a model draw nothing.
void DrawOfficeObject(const office::OfficeSceneObject& object, const std::array<float, 3>& position, int32_t heading);

/// Gives the vertex pipeline the office camera's view and a perspective of its field of view on the screen.
void SetOfficeCameraTransforms();

/// Binds the office's object drawing to the renderer; unbinding frees the material lists it made.
void BindOfficeDrawing();
void UnbindOfficeDrawing();

}  // namespace shell
