// The movie display: shows the player's planar YUV 4:2:0 frames full screen, converted with the full-range YCbCr to
// RGB transform of the JPEG File Interchange Format (ITU-T T.871). A frame is converted into a texture drawn over the
// whole screen or, without one, straight into the back buffer, and then presented. With no graphics device (a
// headless run) frames are only counted. Everything runs on the main thread inside the movie loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace audio {

/// What YuvToRgbConvert writes: 32-bit pixels (alpha 255, then red, green and blue from high to low), X1R5G5B5 or
/// R5G6B5.
enum class MovieOutputKind : uint32_t { Argb32 = 1, X1R5G5B5 = 2, R5G6B5 = 3 };
inline constexpr uint32_t kMovieLargestOutputKind = 7;

/// Why a conversion was refused; Ok is 0.
enum class YuvConvertResult : int32_t {
    Ok = 0,
    BadKind = 1,
    OddLumaPitch = 2,
    BadDestinationPitch = 3,
    MisalignedDestination = 4,
};

/// One entry of the conversion tables: blue, green, red and alpha contributions.
struct YuvEntry {
    int16_t blue = 0;
    int16_t green = 0;
    int16_t red = 0;
    int16_t alpha = 0;
};
struct YuvTables {
    std::array<YuvEntry, 256> luma{};
    std::array<YuvEntry, 256> u{};
    std::array<YuvEntry, 256> v{};
};
[[nodiscard]] YuvTables YuvBuildTables();

/// Converts a width x height picture; chroma rows are half as long and shared by pairs of rows. A refused call
/// leaves the destination as it was.
[[nodiscard]] YuvConvertResult YuvToRgbConvert(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t yPitch,
                                               uint32_t width, uint32_t height, uint8_t* destination,
                                               uint32_t destinationPitch, uint32_t kind);

/// The texture size for a movie on a device whose textures reach `largest` on a side; 0 x 0 when none fits.
[[nodiscard]] std::array<uint32_t, 2> MovieTextureSize(uint32_t width, uint32_t height, uint32_t largestWidth,
                                                       uint32_t largestHeight);

void MovieDisplayOpen(uint32_t width, uint32_t height);
/// Converts and draws the frame, then presents. The planes have pitches width and width / 2.
void MovieDisplayFrame(const uint8_t* y, const uint8_t* u, const uint8_t* v);
void MovieDisplayClose();

/// Called with every frame the display is given, before it is drawn: a watcher that takes pictures of a movie.
using MovieFrameWatcher =
    std::function<void(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t width, uint32_t height)>;
void MovieDisplayWatch(MovieFrameWatcher watcher);
/// Frames given to the display since the program started.
[[nodiscard]] int64_t MovieDisplayFramesGiven();

}  // namespace audio
