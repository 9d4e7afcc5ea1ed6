/*
 * Turns planar YUV pictures into RGB by table lookup and puts them on the screen. Opening chooses
 * the path for the whole movie: a texture that the drawing stretches, or, when none can be made,
 * the back buffer, where the processor scales or centres the picture. Each frame is counted and
 * given to the watcher first, and goes no further unless a device is ready. Both paths end in the
 * same converter and then in a present. Size, texture, tables and scratch memory sit in one static
 * state, so the open must come before the first frame, and one movie is shown at a time.
 */
#include "audio/movie/movie_display.h"

#include "platform/processor.h"
#include "render/device/device_layer.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/screen/primitive_batcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {
namespace {

namespace gfx = platform::gfx;

// The chroma value without colour: U and V are counted from here, so 128 adds nothing to a
// channel.
constexpr int32_t kCentre = 128;
constexpr int32_t kOpaque = 255;
constexpr int32_t kHighest = 255;
constexpr double kBlueFromU = 1.772;
constexpr double kGreenFromU = -0.3441;
constexpr double kGreenFromV = -0.7141;
constexpr double kRedFromV = 1.402;
// Processor speed from which the back buffer path scales the picture to the whole screen; below it
// a picture that fits is centred at its own size.
constexpr uint32_t kStretchMhz = 700;
constexpr uint32_t kBackBuffers = 4;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

/// The texture sizes tried, largest first.
constexpr std::array<std::array<uint32_t, 2>, 7> kTextureSizes = {{
    {2048, 2048},
    {2048, 1024},
    {1024, 1024},
    {1024, 512},
    {512, 512},
    {512, 256},
    {256, 256},
}};

/// The texture formats in the order they are asked for.
constexpr std::array<gfx::Format, 4> kTextureFormats = {gfx::Format::X8R8G8B8, gfx::Format::A8R8G8B8,
                                                        gfx::Format::R5G6B5, gfx::Format::X1R5G5B5};

// Outlives the single movie: a close drops the texture but keeps the size, the watcher and the
// count. A null texture is what sends frames to the back buffer.
struct DisplayState {
    uint32_t width = 0;
    uint32_t height = 0;
    gfx::Texture* texture = nullptr;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    gfx::Format textureFormat = gfx::Format::Unknown;
    YuvTables tables;
    std::vector<uint8_t> stretch;
    int32_t mhz = 0;
    MovieFrameWatcher watcher;
    int64_t framesGiven = 0;
};
DisplayState display;

// The results fit 16 bits with ease: the largest product is 1.772 * -128 = -226.816, which becomes
// -227.
int16_t RoundAway(double value)
{
    return static_cast<int16_t>(std::lround(value));  // lround rounds halves away from zero
}

// A sum of table entries can leave the byte range: Y 255 with U 255 gives blue 255 + 225 = 480,
// held at 255.
uint8_t Clamp(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, kHighest));
}

uint32_t Pack16(uint8_t red, uint8_t green, uint8_t blue, MovieOutputKind kind)
{
    // Adds half a step so that the shift rounds to the nearest level: 101 + 4 = 105 gives 13,
    // where a bare shift gives 12. The cap matters near the top: 253 + 4 = 257 would shift to 32
    // and spill into the neighbouring field.
    const auto half = [](uint8_t channel, int32_t step) { return std::min(kHighest, channel + step); };
    if (kind == MovieOutputKind::R5G6B5) {
        return (static_cast<uint32_t>(half(red, 4)) >> 3) << 11 | (static_cast<uint32_t>(half(green, 2)) >> 2) << 5 |
               static_cast<uint32_t>(half(blue, 4)) >> 3;
    }
    return (static_cast<uint32_t>(half(red, 4)) >> 3) << 10 | (static_cast<uint32_t>(half(green, 4)) >> 3) << 5 |
           static_cast<uint32_t>(half(blue, 4)) >> 3;
}

// The first column moves only the reading; `out` already points at the first pixel to write. Using
// the true column keeps the chroma pairs right: from column 1, the first pixel takes chroma sample
// 0 and the next two take sample 1.
void ConvertRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t firstColumn, uint32_t width,
                uint8_t* out, MovieOutputKind kind)
{
    const YuvTables& t = display.tables;
    for (uint32_t i = 0; i < width; ++i) {
        const uint32_t column = firstColumn + i;
        const YuvEntry& l = t.luma[y[column]];
        const YuvEntry& cu = t.u[u[column / 2]];
        const YuvEntry& cv = t.v[v[column / 2]];
        const uint8_t blue = Clamp(l.blue + cu.blue + cv.blue);
        const uint8_t green = Clamp(l.green + cu.green + cv.green);
        const uint8_t red = Clamp(l.red + cu.red + cv.red);
        if (kind == MovieOutputKind::X1R5G5B5 || kind == MovieOutputKind::R5G6B5) {
            const auto packed = static_cast<uint16_t>(Pack16(red, green, blue, kind));
            // Pixels go out low byte first, which for the 32-bit kind below means blue, green,
            // red, alpha.
            out[2 * i] = static_cast<uint8_t>(packed);
            out[2 * i + 1] = static_cast<uint8_t>(packed >> 8);
        } else {
            out[4 * i] = blue;
            out[4 * i + 1] = green;
            out[4 * i + 2] = red;
            out[4 * i + 3] = kOpaque;
        }
    }
}

// Any format but the two 16-bit ones is treated as 32-bit, so both 8-bit-per-channel texture
// formats share one kind.
MovieOutputKind KindOf(gfx::Format format)
{
    if (format == gfx::Format::R5G6B5)
        return MovieOutputKind::R5G6B5;
    if (format == gfx::Format::X1R5G5B5)
        return MovieOutputKind::X1R5G5B5;
    return MovieOutputKind::Argb32;
}

uint32_t BytesPerPixel(MovieOutputKind kind)
{
    return kind == MovieOutputKind::Argb32 ? 4 : 2;
}

// The pointer is cleared, so a second call does nothing and the open can call this without asking.
void ReleaseTexture()
{
    if (display.texture != nullptr)
        display.texture->Release();
    display.texture = nullptr;
}

// Needs the movie's size already in the state. Every failure leaves the texture null, which
// selects the back buffer path.
void CreateTexture(gfx::Device& device)
{
    const auto* format =
        std::ranges::find_if(kTextureFormats, [&](gfx::Format f) { return device.CheckTextureFormat(f); });
    if (format == kTextureFormats.end())
        return;
    uint32_t largestWidth = 0;
    uint32_t largestHeight = 0;
    render::MaxTextureSize(largestWidth, largestHeight);
    const auto [capWidth, capHeight] = MovieTextureSize(display.width, display.height, largestWidth, largestHeight);
    if (capWidth == 0)
        return;
    // The cap is the smallest power of two that holds each edge, so 640 x 480 under a limit of
    // 2048 asks for 1024 x 512 at the first entry. Sizes that would cut the picture are passed
    // over; a movie wider or taller than 2048 therefore gets no texture.
    for (const auto& [w, h] : kTextureSizes) {
        const uint32_t width = std::min(w, capWidth);
        const uint32_t height = std::min(h, capHeight);
        if (width < display.width || height < display.height)
            continue;
        gfx::Texture* texture = nullptr;
        if (device.CreateTexture(width, height, 1, 0, *format, gfx::Pool::Managed, texture) == gfx::Result::Ok &&
            texture != nullptr) {
            display.texture = texture;
            display.textureWidth = width;
            display.textureHeight = height;
            display.textureFormat = *format;
            return;
        }
    }
}

/// Converts the whole movie picture into a destination. A refused conversion (a pitch or start that the packed
/// pairs cannot take) leaves the destination as it was, and the screen shows what was there: nothing to act on.
void ConvertInto(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* destination, uint32_t pitch,
                 MovieOutputKind kind)
{
    (void)YuvToRgbConvert(y, u, v, display.width, display.width, display.height, destination, pitch,
                          static_cast<uint32_t>(kind));
}

void DrawThroughTexture(const uint8_t* y, const uint8_t* u, const uint8_t* v)
{
    gfx::Surface* level = display.texture->SurfaceLevel(0);
    if (level == nullptr)
        return;
    gfx::LockedRect locked;
    // When the lock is refused the rectangle is still drawn, with whatever the texture held
    // before.
    if (level->Lock(locked, nullptr, 0) == gfx::Result::Ok) {
        ConvertInto(y, u, v, static_cast<uint8_t*>(locked.bits), static_cast<uint32_t>(locked.pitch),
                    KindOf(display.textureFormat));
        (void)level->Unlock();  // a surface that was locked unlocks; a refusal would only mean it was not locked
    }
    level->Release();
    using gfx::RenderState;
    (void)render::DeviceBeginScene(false);  // a scene refused leaves this frame undrawn; the next one tries again
    render::SetRenderStateCached(static_cast<uint32_t>(RenderState::ZEnable), 0);
    render::SetRenderStateCached(static_cast<uint32_t>(RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    render::SetSamplerStateCached(0, static_cast<uint32_t>(gfx::SamplerState::MagFilter),
                                  static_cast<uint32_t>(gfx::Filter::Linear));
    render::SetBlendMode(render::BlendMode::Opaque);
    render::VertexShaderPush("screenspace");
    render::PrimBatchSetShader("screenspace");
    render::SetTextureCached(0, display.texture);
    // The picture fills only the top left of the texture: 640 x 480 in 1024 x 512 ends at 0.625
    // and 0.9375.
    const float uMost = static_cast<float>(display.width) / static_cast<float>(display.textureWidth);
    const float vMost = static_cast<float>(display.height) / static_cast<float>(display.textureHeight);
    render::PrimRectTextured(-1, 1, 1, -1, 0, uMost, 0, vMost, kWhite);
    render::PrimBatchFlush();
    (void)render::DeviceEndScene();  // ends what the begin opened, or nothing when it was refused
    render::VertexShaderPop();
    render::VertexShaderSetTop("stock");
    render::PrimBatchSetShader("stock");
    // Empties the slot, so that later drawing does not sample a texture that the close releases.
    render::SetTextureCached(0, nullptr);
    // Depth test and culling go back to fixed values, not to ones read beforehand; the filter and
    // blend mode stay as set above.
    render::SetRenderStateCached(static_cast<uint32_t>(RenderState::ZEnable), 1);
    render::SetRenderStateCached(static_cast<uint32_t>(RenderState::CullMode),
                                 static_cast<uint32_t>(gfx::Cull::CounterClockwise));
}

/// Scales the converted picture to the whole screen by taking the nearest source pixel.
void CopyScaled(const uint8_t* source, uint32_t sourcePitch, uint8_t* out, uint32_t outPitch, uint32_t screenWidth,
                uint32_t screenHeight, uint32_t bytes)
{
    for (uint32_t j = 0; j < screenHeight; ++j) {
        // Multiplying before dividing keeps the index inside the source: for 480 rows on 1080, the
        // last row 1079 reads row 479.
        const uint8_t* row = source + size_t{j * display.height / screenHeight} * sourcePitch;
        for (uint32_t i = 0; i < screenWidth; ++i)
            std::copy_n(row + size_t{i * display.width / screenWidth} * bytes, bytes,
                        out + size_t{j} * outPitch + i * bytes);
    }
}

void DrawIntoBackBuffer(gfx::Device& device, const uint8_t* y, const uint8_t* u, const uint8_t* v)
{
    const uint32_t old = render::SetClearColor(kBlack);
    (void)render::DeviceClear();       // an uncleared border only keeps the last picture around the movie
    (void)render::SetClearColor(old);  // answers the colour it replaces, which is the movie's black
    gfx::Surface* back = nullptr;
    if (device.GetBackBuffer(0, back) != gfx::Result::Ok || back == nullptr)
        return;
    const gfx::SurfaceDesc desc = back->Desc();
    const MovieOutputKind kind = KindOf(desc.format);
    gfx::LockedRect locked;
    if (back->Lock(locked, nullptr, 0) != gfx::Result::Ok) {
        back->Release();
        return;  // the frame is skipped
    }
    auto* bits = static_cast<uint8_t*>(locked.bits);
    const auto pitch = static_cast<uint32_t>(locked.pitch);
    // A picture larger than the screen on either side must be scaled whatever the processor,
    // because the unsigned centring below would wrap.
    const bool small = desc.width < display.width || desc.height < display.height;
    if (display.mhz >= static_cast<int32_t>(kStretchMhz) || small) {
        if (desc.width == display.width && desc.height == display.height) {
            ConvertInto(y, u, v, bits, pitch, kind);
        } else {
            const uint32_t bytes = BytesPerPixel(kind);
            // Four bytes a pixel is enough for either pixel size; the 16-bit kinds fill only half
            // of it.
            display.stretch.resize(size_t{display.width} * display.height * 4);
            ConvertInto(y, u, v, display.stretch.data(), display.width * bytes, kind);
            CopyScaled(display.stretch.data(), display.width * bytes, bits, pitch, desc.width, desc.height, bytes);
        }
    } else {
        // A 640 x 480 movie on 1280 x 720 starts at row 120, column 320.
        const uint32_t top = (desc.height - display.height) / 2;
        const uint32_t left = (desc.width - display.width) / 2;
        ConvertInto(y, u, v, bits + size_t{top} * pitch + size_t{left} * BytesPerPixel(kind), pitch, kind);
    }
    (void)back->Unlock();  // a surface that was locked unlocks; a refusal would only mean it was not locked
    back->Release();
}

}  // namespace

// Luma counts in full for each colour, and chroma adds signed amounts: V 255 gives red 178 and
// green -91. Blue takes nothing from V, and red nothing from U.
YuvTables YuvBuildTables()
{
    YuvTables t;
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t c = i - kCentre;
        const auto level = static_cast<int16_t>(i);
        t.luma[static_cast<size_t>(i)] = {level, level, level, kOpaque};
        t.u[static_cast<size_t>(i)] = {RoundAway(kBlueFromU * c), RoundAway(kGreenFromU * c), 0, 0};
        t.v[static_cast<size_t>(i)] = {0, RoundAway(kGreenFromV * c), RoundAway(kRedFromV * c), 0};
    }
    return t;
}

YuvConvertResult YuvToRgbConvert(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t yPitch, uint32_t width,
                                 uint32_t height, uint8_t* destination, uint32_t destinationPitch, uint32_t kind)
{
    // All the checks come before the first write, which is how a refusal leaves the destination
    // untouched. Kinds up to 7 without a name of their own are written as 32-bit pixels.
    if (kind > kMovieLargestOutputKind)
        return YuvConvertResult::BadKind;
    if (yPitch % 2 != 0)
        return YuvConvertResult::OddLumaPitch;
    const auto output = static_cast<MovieOutputKind>(kind);
    const bool wide = output != MovieOutputKind::X1R5G5B5 && output != MovieOutputKind::R5G6B5;
    const uint32_t pitchStep = wide ? 8 : 4;
    const uint32_t alignment = wide ? 4 : 2;
    if (destinationPitch % pitchStep != 0)
        return YuvConvertResult::BadDestinationPitch;
    const auto start = reinterpret_cast<uintptr_t>(destination);
    if (start % alignment != 0)
        return YuvConvertResult::MisalignedDestination;
    // A zeroed last luma entry means that the tables were never built, so the converter also works
    // before any open.
    if (display.tables.luma[kHighest].red != kHighest)
        display.tables = YuvBuildTables();
    uint32_t firstColumn = 0;
    const uint32_t bytes = wide ? 4 : 2;
    // Pixels are written in pairs, aligned to 8 bytes, or 4 for the 16-bit kinds. A start halfway
    // into a pair leaves the first pixel unwritten; the pitch check makes this hold for every row
    // alike.
    if (start % (2 * alignment) != 0 && width > 0) {
        firstColumn = 1;
        destination += bytes;
        --width;
    }
    // Drops a last pixel without a partner: 640 columns from a halfway start become 639, then 638,
    // so columns 1 to 638 are written.
    width &= ~1u;
    const uint32_t chromaPitch = yPitch / 2;
    for (uint32_t row = 0; row < height; ++row) {
        ConvertRow(y + size_t{row} * yPitch, u + size_t{row / 2} * chromaPitch, v + size_t{row / 2} * chromaPitch,
                   firstColumn, width, destination + size_t{row} * destinationPitch,
                   wide ? MovieOutputKind::Argb32 : output);
    }
    return YuvConvertResult::Ok;
}

std::array<uint32_t, 2> MovieTextureSize(uint32_t width, uint32_t height, uint32_t largestWidth, uint32_t largestHeight)
{
    const auto fit = [](uint32_t edge, uint32_t largest) {
        uint32_t size = std::bit_ceil(std::max(edge, 1u));
        // A limit of 0 halves the size down to 0, where the second test ends the loop.
        while (size > largest && size > 0)
            size /= 2;
        return size;
    };
    const uint32_t w = fit(width, largestWidth);
    const uint32_t h = fit(height, largestHeight);
    // An edge halved below the movie's own is no fit: 640 under a limit of 512 goes from 1024 to
    // 512 and is refused.
    if (w == 0 || h == 0 || w < width || h < height)
        return {0, 0};
    return {w, h};
}

// Safe to repeat without a close, since the old texture is released first. The watcher and the
// frame count carry over.
void MovieDisplayOpen(uint32_t width, uint32_t height)
{
    ReleaseTexture();
    display.stretch.clear();
    display.width = width;
    display.height = height;
    display.mhz = platform::ProcessorMhz();
    display.tables = YuvBuildTables();
    gfx::Device* device = render::LayerDevice();
    if (device == nullptr)
        return;
    CreateTexture(*device);
    if (display.texture != nullptr)
        return;
    const uint32_t old = render::SetClearColor(kBlack);
    // Black buffers before the first frame are for looks: a clear or present refused shows what was there, and
    // each frame clears and presents again.
    for (uint32_t k = 0; k < kBackBuffers; ++k) {
        (void)render::DeviceClear();
        (void)render::DevicePresent();
    }
    (void)render::SetClearColor(old);  // answers the colour it replaces, which is the movie's black
}

void MovieDisplayFrame(const uint8_t* y, const uint8_t* u, const uint8_t* v)
{
    // Counting and watching come before the device test, so they also happen for frames that are
    // never drawn.
    ++display.framesGiven;
    if (display.watcher)
        display.watcher(y, u, v, display.width, display.height);
    gfx::Device* device = render::LayerDevice();
    if (device == nullptr || device->TestCooperativeLevel() != gfx::Result::Ok)
        return;
    if (display.texture != nullptr)
        DrawThroughTexture(y, u, v);
    else
        DrawIntoBackBuffer(*device, y, u, v);
    (void)render::DevicePresent();  // a lost device is found by the cooperative test above on the next frame
}

void MovieDisplayClose()
{
    ReleaseTexture();
    display.stretch = {};
}

// Replaces the earlier watcher; an empty function ends the watching.
void MovieDisplayWatch(MovieFrameWatcher watcher)
{
    display.watcher = std::move(watcher);
}

int64_t MovieDisplayFramesGiven()
{
    return display.framesGiven;
}

}  // namespace audio
