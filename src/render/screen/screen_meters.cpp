/*
 * Holds one shared record of which meters are started and shown, the frame count and a text
 * buffer, and turns it into lines of text. RenderMetricsStart sizes the buffer and installs the
 * frame callback; RenderMeterFrame then counts through that callback, and ScreenMeterLines writes
 * the lines of the shown meters one after another into the buffer and returns copies.
 * MeterTextDraw stands apart from this record and changes the shared font colour only for the
 * length of one draw.
 */
#include "render/screen/screen_meters.h"

#include "render/device/device_layer.h"

#include "core/memory/heap.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace render {
namespace {

constexpr uint32_t kBytesPerKb = 1024;
constexpr uint32_t kMainColour = 0;

struct MeterState {
    bool active = false;
    bool shown = false;
};

/// The size of the metrics buffer, which holds the meter list's text.
constexpr size_t kMetricsBufferBytes = 2048;

struct Meters {
    std::array<MeterState, kScreenMeterCount> meters{};
    std::vector<char> buffer;
    // Doubles as the running flag: RenderMetricsRunning only tests it for null.
    void (*frameCallback)() = nullptr;
    bool inUse = false;
    int32_t holdFrames = 0;
    uint32_t framesCounted = 0;
};
Meters state;

MeterState& Of(ScreenMeter meter)
{
    return state.meters[static_cast<size_t>(meter)];
}

}  // namespace

void ScreenMeterStart(ScreenMeter meter)
{
    MeterState& m = Of(meter);
    // A repeated start must not reach the reset below, or it would throw away the frames counted
    // so far.
    if (m.active)
        return;
    m.active = true;
    state.inUse = true;
    if (meter == ScreenMeter::Frame)
        state.framesCounted = 0;
}

void ScreenMeterShow(ScreenMeter meter)
{
    MeterState& m = Of(meter);
    // Copies the started flag, so a meter that was never started stays hidden.
    m.shown = m.active;
}

bool ScreenMeterActive(ScreenMeter meter)
{
    return Of(meter).active;
}

bool ScreenMeterShown(ScreenMeter meter)
{
    return Of(meter).shown;
}

void ScreenMetersOff()
{
    for (MeterState& m : state.meters) {
        m.active = false;
        m.shown = false;
    }
    state.inUse = false;
}

bool ScreenMetersInUse()
{
    return state.inUse;
}

void RenderMeterHold(int32_t frames)
{
    state.holdFrames = frames;
}

namespace {

void CountFrame()
{
    // With a hold of 2, the next three frames leave the count at 0, 0 and 1.
    if (state.holdFrames > 0) {
        --state.holdFrames;
        state.framesCounted = 0;
        return;
    }
    ++state.framesCounted;
}

}  // namespace

void RenderMetricsStart()
{
    state.buffer.assign(kMetricsBufferBytes, '\0');
    state.frameCallback = CountFrame;
}

void RenderMetricsStop()
{
    state.frameCallback = nullptr;
    state.buffer = {};
}

bool RenderMetricsRunning()
{
    return state.frameCallback != nullptr;
}

void RenderMeterFrame()
{
    if (state.frameCallback != nullptr)
        state.frameCallback();
}

std::string ScreenMeterLine(ScreenMeter meter)
{
    switch (meter) {
    case ScreenMeter::Frame:
        return "frames " + std::to_string(state.framesCounted);
    case ScreenMeter::VideoMemory:
        // Whole kilobytes, rounded towards zero: 1535 bytes read as 1 KB.
        return "vram " + std::to_string(TextureMemoryTotal() / static_cast<int32_t>(kBytesPerKb)) + " KB";
    case ScreenMeter::Memory: {
        const core::MemHeapStats main = core::MemStats(core::MemHeapId::Main);
        return "mem " + std::to_string(main.usedBytes / kBytesPerKb) + " KB, peak " +
               std::to_string(main.peakUsedBytes / kBytesPerKb) + " KB";
    }
    }
    return {};
}

std::vector<std::string> ScreenMeterLines()
{
    std::vector<std::string> lines;
    // Each line is written into the metrics buffer, ended by a zero; what the buffer cannot hold is left off.
    size_t used = 0;
    // The bound asks for room for one character and the closing zero, so the subtraction for the
    // kept length cannot wrap. An empty buffer ends the loop at once.
    for (size_t k = 0; k < kScreenMeterCount && used + 1 < state.buffer.size(); ++k) {
        if (!state.meters[k].shown)
            continue;
        const std::string line = ScreenMeterLine(static_cast<ScreenMeter>(k));
        // A line too long for the rest is cut: with 2040 of 2048 bytes used, 7 characters are kept
        // and the zero takes the last byte.
        const size_t kept = std::min(line.size(), state.buffer.size() - used - 1);
        std::copy_n(line.begin(), kept, state.buffer.begin() + static_cast<std::ptrdiff_t>(used));
        state.buffer[used + kept] = '\0';
        lines.emplace_back(state.buffer.data() + used, kept);
        used += kept + 1;
    }
    return lines;
}

float MeterTextDraw(FontInstance& font, const Colour4& colour, float x, float y, std::string_view text)
{
    if (font.font == nullptr || text.empty())
        return 0;
    // Taken by value before the colour is changed, and put back whether or not the draw succeeds.
    const Colour4 before = FontStyle().main;
    (void)FontSetColours(kMainColour, colour.r, colour.g, colour.b, colour.a);
    const core::ErrorCode drawn = LLFontDraw(font, text, 0, 0, x, y, 0);
    (void)FontSetColours(kMainColour, before.r, before.g, before.b, before.a);
    return drawn == core::ErrorCode::Ok ? static_cast<float>(LLFontLineHeight(font)) : 0.0f;
}

}  // namespace render
