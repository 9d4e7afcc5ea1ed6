// Screenshots: one key saves the current picture as a bitmap file in the screenshots folder, under the next free
// numbered name. The key only asks; the picture is taken later, outside message handling, from a finished frame.
#pragma once

#include "franchise/season/hooks.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace franchise {

/// The file type of the file manager's screenshots (folder "Scrnshots", names "screen0001" and on, ".bmp").
inline constexpr uint32_t kScreenshotFileType = 2;
/// F1.
inline constexpr uint32_t kScreenshotKey = 112;

/// A picture to take: 0 by 0 is the frame's own size. Filtered scaling applies only when it is scaled.
struct ScreenshotRequestData {
    uint32_t width = 0;
    uint32_t height = 0;
    bool scale = false;
    bool filtered = false;
};

/// Asks for a screenshot at the next frame; a request that is pending already is replaced.
void ScreenshotRequest(uint32_t width, uint32_t height, bool scale, bool filter);
/// The window's key: F1 asks for a screenshot of the frame's own size, except during an online match.
void ScreenshotKeyDown(uint32_t virtualKey);
/// Takes the pending request, if there is one; the file manager's result, or -1 when nothing was asked for or no
/// picture could be had.
int32_t ScreenshotRunPending();
/// Takes one picture and saves it; the file manager's result, 0 when saved, -1 when no picture could be had.
int32_t ScreenshotCapture(const ScreenshotRequestData& request);
/// Saves a picture as a bitmap file under the next free screenshot name.
int32_t ScreenshotSave(const FramePicture& picture);

/// A 24-bit bitmap file of that size with its headers filled and its pixels black, each row padded to four bytes;
/// empty for a size of 0 or one too large for the file's 32-bit sizes.
[[nodiscard]] std::vector<uint8_t> BmpImageCreate(uint32_t width, uint32_t height);
/// The picture as a 24-bit bitmap file: rows from the bottom, blue, green, red, each row padded to four bytes.
/// Empty for a picture whose bytes do not match its size.
[[nodiscard]] std::vector<uint8_t> BmpExportImage(const FramePicture& picture);

}  // namespace franchise
