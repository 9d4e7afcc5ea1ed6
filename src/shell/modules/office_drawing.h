// How the office's rooms reach the screen: each visible scene object of the current room is drawn by the model
// drawing of the renderer, at its locator's place and turned about the vertical (y) axis by its heading, with the
// materials that the office's material sets give its model. The binding makes sure that the office's surface
// textures ("offtex.dat") and its team textures ("ofteam.dat") are loaded, and unbinding frees them; the logos,
// murals and the rest of the team's dressing show the user's team's textures, and the surfaces that take the team's
// colours have their palettes filled from the office colour table for it.
#pragma once

#include "office/rooms/scene_data.h"
#include "office/rooms/team_colours.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace shell {

/// Draws one office object with the current vertex pipeline, whose cluster stream takes the world matrix (from place
/// and heading) as every vertex's bone; every cluster of its model with the model's own materials. Objects without
/// a model draw nothing.
void DrawOfficeObject(const office::OfficeSceneObject& object, const std::array<float, 3>& position, int32_t heading);

/// Gives the vertex pipeline the office camera's view and a perspective of its field of view on the screen.
void SetOfficeCameraTransforms();
/// The office's light and ambient light.
void LightOfficeScene();
/// The states the rooms are drawn with, the office's light among them, whatever the people's batch or a figure
/// drawn into a menu box under the UI's light left behind: set with the camera, after the people and after each
/// figure in a box.
void SetOfficeRoomStates();

/// Binds the office's object drawing to the renderer and loads the surface textures unless the rooms' start did;
/// false when the textures could not be had, and the rooms are drawn untextured. Unbinding frees the material lists
/// and the textures.
[[nodiscard]] bool BindOfficeDrawing();
/// The same with the texture package given.
[[nodiscard]] bool BindOfficeDrawing(std::vector<std::byte> textures);
void UnbindOfficeDrawing();

/// Once an office step: the people's textures stream and their looks go on changing (a figure is drawn once its new
/// looks are built).
void StepOfficePeople();
/// The office's scene as its object list orders it: the room's opaque pass, the people where they stand (on their
/// shadows), then the room's see-through pass.
void DrawOfficeScene();

/// Fills the tinted surfaces' palettes with the colours of the office colour table for these team colours.
void TintOfficeSurfaces(const office::OfficeTeamPalette& team, int32_t art);
/// Once a frame: the office takes the colours of the user's team whenever that team changes; with no team (or the
/// unemployed) the surfaces keep the office's neutral tones.
void FollowOfficeTeam();

}  // namespace shell
