// The on-screen meters: three small displays (frames drawn, video memory held by textures, memory of the main heap)
// that a developer turns on from the command line. Each meter is started once, then shown or hidden; the shown ones
// form the meter list, one line of text each, which the frame drawing walks up the screen. A hold makes the frame
// meter read zero for a number of frames, so that the frames of a set-up do not count.
#pragma once

#include "render/screen/bitmap_font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum class ScreenMeter : uint8_t { Frame = 0, VideoMemory = 1, Memory = 2 };
constexpr size_t kScreenMeterCount = 3;

/// Where the meter list starts and the column its lines are drawn at, in screen pixels.
constexpr float kMeterListStart = 795.0f;
constexpr float kMeterLineColumn = 565.0f;

/// Starts the meter on its first call; later calls change nothing.
void ScreenMeterStart(ScreenMeter meter);
/// Only a started meter can be shown.
void ScreenMeterShow(ScreenMeter meter);
[[nodiscard]] bool ScreenMeterActive(ScreenMeter meter);
[[nodiscard]] bool ScreenMeterShown(ScreenMeter meter);
/// Stops every started meter and hides them all; the meters are out of use until one is started again.
void ScreenMetersOff();
[[nodiscard]] bool ScreenMetersInUse();

/// The renderer's metrics: a buffer of 2048 bytes that the meters' lines are written into, and the frame callback
/// that counts the frames drawn. Without them (before the start, after the stop) frames are not counted and the
/// meter list is empty.
void RenderMetricsStart();
void RenderMetricsStop();
[[nodiscard]] bool RenderMetricsRunning();

/// The frame meter reads zero for that many following frames.
void RenderMeterHold(int32_t frames);
/// Counts one frame, or one frame of the hold down.
void RenderMeterFrame();

/// The text of one meter's line, from what it measures now.
[[nodiscard]] std::string ScreenMeterLine(ScreenMeter meter);
/// The lines of the shown meters, in meter order: the meter list.
[[nodiscard]] std::vector<std::string> ScreenMeterLines();

/// Draws one line of meter text in the colour with its top left at (x, y); the height it used, 0 when nothing drew.
float MeterTextDraw(FontInstance& font, const Colour4& colour, float x, float y, std::string_view text);

}  // namespace render
