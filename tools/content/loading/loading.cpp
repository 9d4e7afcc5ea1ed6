/*
 * Draws the loading screens' pictures from a small text recipe and writes them as one resource
 * file. CompileLoadingPictures runs the steps in order: ReadLook checks the numbers, Background
 * and Lights paint the pictures, Layout describes where the lights go, and the packed result is
 * added once for each requested item. The drawing functions rely on the bounds that ReadLook
 * enforces and do no checks of their own.
 */
#include "content/loading/loading.h"

#include "content/common/texture_image.h"
#include "content/pack/pack.h"
#include "core/codec/codec_registry.h"
#include "core/memory/heap.h"
#include "core/resource/resource_writer.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "loading/pictures.toml";
constexpr std::string_view kOutput = "loaddata.dat";
/// Where the row of lights sits, as a share of the background's height.
constexpr uint32_t kLightsRowPercent = 78;
constexpr uint32_t kBandTopPercent = 40;
constexpr uint32_t kBandBottomPercent = 56;
constexpr uint32_t kPercent = 100;
constexpr uint32_t kToolHeapSize = 64u << 20;

struct Look {
    uint32_t items = 0;
    uint32_t size = 0;
    uint32_t lights = 0;
    uint32_t lightSize = 0;
    uint32_t lightGap = 0;
    uint32_t ticksPerFrame = 0;
    uint32_t top = 0;
    uint32_t bottom = 0;
    uint32_t band = 0;
    uint32_t lit = 0;
    uint32_t unlit = 0;
};

uint32_t Number(const fs::path& file, const toml::table& root, std::string_view key, uint32_t lowest, uint32_t highest)
{
    // Read as a signed 64-bit number so that a negative entry, or one past 32 bits, is still seen
    // as such and rejected before the cast. A missing key fails with the same message.
    const std::optional<int64_t> value = root[key].value<int64_t>();
    if (!value || *value < lowest || *value > highest)
        throw Error(file, std::string(key) + " must be a number from " + std::to_string(lowest) + " to " +
                              std::to_string(highest));
    return static_cast<uint32_t>(*value);
}

Look ReadLook(const fs::path& file)
{
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    constexpr uint32_t kColour = 0xFFFFFFFF;
    constexpr uint32_t kMostItems = 255;
    constexpr uint32_t kLargestEdge = 2048;
    constexpr uint32_t kMostLights = 32;
    constexpr uint32_t kLongestFrame = 1000;
    Look look;
    look.items = Number(file, root, "items", 1, kMostItems);
    look.size = Number(file, root, "size", 2, kLargestEdge);
    look.lights = Number(file, root, "lights", 1, kMostLights);
    look.lightSize = Number(file, root, "light_size", 1, kLargestEdge);
    look.lightGap = Number(file, root, "light_gap", 0, kLargestEdge);
    look.ticksPerFrame = Number(file, root, "ticks_per_frame", 1, kLongestFrame);
    look.top = Number(file, root, "top", 0, kColour);
    look.bottom = Number(file, root, "bottom", 0, kColour);
    look.band = Number(file, root, "band", 0, kColour);
    look.lit = Number(file, root, "lit", 0, kColour);
    look.unlit = Number(file, root, "unlit", 0, kColour);
    // The limits above keep this product at 32 * 4096 = 131,072 at most, so it cannot wrap. Layout
    // depends on this check: it subtracts the row's width from the size in unsigned numbers.
    if (look.lights * (look.lightSize + look.lightGap) > look.size)
        throw Error(file, "the row of lights is wider than the background");
    return look;
}

// Mixes each of the four bytes on its own, so none carries into the next. Needs steps above 0 and
// step no greater than steps. From 0 to 255 at step 128 of 256 it gives 127, as the division
// truncates.
uint32_t Blend(uint32_t from, uint32_t to, uint32_t step, uint32_t steps)
{
    uint32_t colour = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (from >> shift) & 0xFF;
        const uint32_t b = (to >> shift) & 0xFF;
        colour |= ((a * (steps - step) + b * step) / steps) << shift;
    }
    return colour;
}

/// The background: a gradient from top to foot with a band across its middle.
Picture Background(const Look& look)
{
    Picture picture{look.size, look.size, std::vector<uint32_t>(size_t{look.size} * look.size)};
    // For a size of 256 the band covers rows 102 to 142. The gradient goes on counting rows
    // beneath it, so it resumes at row 143 as if there were no band.
    const uint32_t bandTop = look.size * kBandTopPercent / kPercent;
    const uint32_t bandBottom = look.size * kBandBottomPercent / kPercent;
    for (uint32_t y = 0; y < look.size; ++y) {
        const uint32_t colour = y >= bandTop && y < bandBottom ? look.band : Blend(look.top, look.bottom, y, look.size);
        std::fill_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * look.size, look.size, colour);
    }
    return picture;
}

/// One frame of the animation: the row of lights with light `on` lit.
Picture Lights(const Look& look, uint32_t on)
{
    // Each light has a cell of its own size plus the gap, with half the gap to its left: size 8
    // and gap 4 put light 2 at x = 2 * 12 + 2 = 26. The pixels of the gaps stay 0.
    const uint32_t pitch = look.lightSize + look.lightGap;
    Picture picture{look.lights * pitch, look.lightSize, {}};
    picture.pixels.assign(size_t{picture.width} * picture.height, 0);
    for (uint32_t light = 0; light < look.lights; ++light) {
        const uint32_t colour = light == on ? look.lit : look.unlit;
        for (uint32_t y = 0; y < look.lightSize; ++y)
            for (uint32_t x = 0; x < look.lightSize; ++x)
                picture.pixels[size_t{y} * picture.width + light * pitch + look.lightGap / 2 + x] = colour;
    }
    return picture;
}

/// The layout text: where the animation lies on the background as left, right, top and bottom (the reader keeps them
/// as first, third, second, fourth), the same again for the second place, the ticks a frame stays and the tick count
/// to begin with.
std::string Layout(const Look& look, const Picture& lights)
{
    // A background of 512 with lights 200 wide and 32 high gives left 156, right 356, top 399 and
    // bottom 431.
    const uint32_t left = (look.size - lights.width) / 2;
    const uint32_t top = look.size * kLightsRowPercent / kPercent;
    const std::string place = std::to_string(left) + " " + std::to_string(left + lights.width) + " " +
                              std::to_string(top) + " " + std::to_string(top + lights.height);
    return "; the animation's place on the background\n" + place + "\n" + place +
           "\n; ticks a frame stays, first tick\n" + std::to_string(look.ticksPerFrame) + " 0\n";
}

std::vector<std::byte> AsBytes(std::string_view text)
{
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

}  // namespace

void CompileLoadingPictures(const Job& job)
{
    const fs::path recipe = job.source / kRecipe;
    const Look look = ReadLook(recipe);
    std::vector<Picture> pictures = {Background(look)};
    for (uint32_t frame = 0; frame < look.lights; ++frame)
        pictures.push_back(Lights(look, frame));
    // All frames have the same size, so the first, at index 1 behind the background, can stand for
    // them in the layout. It exists because ReadLook demands at least one light.
    const std::vector<std::byte> item =
        WritePack({{"layout", AsBytes(Layout(look, pictures[1]))}, {"pictures", TextureImage(pictures)}});
    // The pictures are smooth, so each item is stored compressed; the game decodes it as it loads the item.
    if (!core::MemFindHeap(core::MemHeapId::Main) &&
        core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kToolHeapSize}) != core::ErrorCode::Ok)
        throw std::runtime_error("the tool's heap could not be made");
    // Like the heap, the codecs are started only if they are not up yet, and ahead of the writer,
    // which is asked to work with them.
    if (!core::GcmpIsInitialised() && core::GcmpInit() != core::ErrorCode::Ok)
        throw std::runtime_error("the codecs could not be started");
    core::ResWriterDesc desc;
    // The cast loses nothing, since ReadLook allows at most 255 items.
    desc.itemCount = static_cast<uint16_t>(look.items);
    desc.withCodecs = true;
    core::ResWriter writer = core::ResWriterCreate(desc);
    // Each item gets the same bytes, so whichever number is loaded shows the same pictures.
    for (uint32_t i = 0; i < look.items; ++i)
        (void)core::ResWriterAddItem(writer, {}, item, static_cast<uint8_t>(core::GcmpCodecId::Lzh1));
    const std::vector<std::byte> file = core::ResWriterFinish(writer);
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
}

}  // namespace content
