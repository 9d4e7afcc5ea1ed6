// The graphics benchmark that the renderer's default settings rest on: how fast the device fills the screen with a
// large textured quad. It runs only when the defaults are chosen (a new adapter, or a request to choose again).
#pragma once

namespace shell {

/// The score of the second of two runs (the first warms up): 400 over the milliseconds that 600 triangles of the
/// quad take, halved when the display has fewer than 32 bits a pixel; larger is faster. 1.0 when there is no device,
/// no texture can be made, or a step of the measurement fails. The render states it touches are left at the game's
/// defaults.
[[nodiscard]] float MeasureFillRate();

}  // namespace shell
