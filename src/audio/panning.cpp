/*
 * Chooses the output mode and speaker layout, and turns a direction into one gain per output
 * channel. A mode set before the library starts applies at once; a later one waits until
 * SndTakePendingMode. SndBuildPanTables works out the gains of 256 directions for the current
 * layout, so SndSetSpeakerLayout has to come first and a layout change needs a rebuild. SndPanByte
 * and SndPanGains then only look values up, and the azimuth functions supply default directions
 * for the channels of a source. Everything shares one PanState, which has no lock of its own.
 */
#include "audio/panning.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace audio {
namespace {

constexpr int kSteps = 256;
// 360 / 256, so that the steps make one full turn.
constexpr float kStepDegrees = 1.40625f;
constexpr uint8_t kMonoGain = 127;

struct ModeRow {
    std::string_view name;
    int channels;  // 0: leaves the record as it is
    bool lfe;
    int availabilityByte;  // -1: never available
};
constexpr std::array<ModeRow, kSndModeCount> kModes{{
    {"Mono", 1, false, 0},
    {"Stereo", 2, false, 1},
    {"4.0", 4, false, 2},
    {"5.1", 5, true, 3},
    {"DTS 4.0", 0, false, -1},
    {"DTS 5.1", 0, false, -1},
    {"Dolby Digital 5.1", 0, false, -1},
    {"Dolby ProLogic", 0, false, -1},
    {"Dolby ProLogic II", 2, false, -1},
}};

// One layout's speakers. Angles must rise within a row, because SndBuildPanTables pairs neighbours
// and takes the first and last for the arc through 0 degrees. The surround row pans five channels;
// a sixth has no table and gets gain 0.
struct LayoutRow {
    int panned;  // channels that take a table
    std::array<float, 5> angles;
};
constexpr std::array<LayoutRow, 4> kLayouts{{
    {1, {0}},
    {2, {90, 270}},
    {4, {45, 135, 225, 315}},
    {5, {0, 45, 135, 225, 315}},
}};

// Default source-channel azimuths in degrees, by source channel count (1, 2, 4, 5, 6).
constexpr std::array<float, 6> kSourceDefaults4{315, 45, 225, 135};
constexpr std::array<float, 6> kSourceDefaults5{315, 0, 45, 225, 135};
constexpr std::array<float, 6> kSourceDefaults6{315, 0, 45, 225, 135, 0};

// Placement of source channels on each output layout: [layout][source kind 0..3 = 1, 2, 4, 6 channels][channel].
constexpr std::array<std::array<std::array<float, 6>, 4>, 4> kPlacement{{
    {{{0}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
    {{{0}, {270, 90}, {270, 90, 270, 90}, {270, 0, 90, 270, 90, 0}}},
    {{{0}, {315, 45}, {315, 45, 225, 135}, {315, 0, 45, 225, 135, 0}}},
    {{{0}, {315, 45}, {315, 45, 225, 135}, {315, 0, 45, 225, 135, 0}}},
}};

constexpr std::array<std::array<float, 6>, 3> kSpread{{
    {-45, 45},
    {-45, 45, -135, 135},
    {-45, 0, 45, -135, 135, 0},
}};

struct PanState {
    int mode = static_cast<int>(SndOutputMode::Stereo);
    // -1 while no mode is waiting.
    int pendingMode = -1;
    // Only stereo counts as available until SndSetModeAvailability is called.
    std::array<uint8_t, 4> available{0, 1, 0, 0};
    SndSpeakerLayout layout = SndSpeakerLayout::Stereo;
    std::vector<std::array<uint8_t, kSteps>> tables;
};

PanState& P()
{
    static PanState state;
    return state;
}

// The Taylor series to the seventh term, after reducing the angle below 2 pi.
float TaylorSin(double x)
{
    const double turn = 2 * std::numbers::pi;
    x = std::fmod(x, turn);
    if (x < 0)
        x += turn;
    // Folding into -pi..pi keeps the short series accurate: at pi the first term left out is about
    // 0.00002.
    if (x > std::numbers::pi)
        x -= turn;
    double term = x;
    double sum = x;
    for (int k = 1; k < 7; ++k) {
        term *= -x * x / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return static_cast<float>(sum);
}

float TaylorCos(double x)
{
    return TaylorSin(x + std::numbers::pi / 2);
}

// Any count other than 1, 2 and 4 takes the six-channel row; five channels use its first five
// entries.
int SourceKind(int count)
{
    switch (count) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 3;
    }
}

uint16_t DegreesToAngle(float degrees)
{
    // Two turns are added because fmod keeps the sign: -45 becomes 675 and then 315. This holds
    // for inputs down to -720.
    const float wrapped = std::fmod(degrees + 720.0f, 360.0f);
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(wrapped * kSndAnglePerDegree)) & 0xFFFF);
}

}  // namespace

int SndGetModeName(int mode, std::string_view& name)
{
    if (mode < 0 || mode >= kSndModeCount)
        return kSndBadRequest;
    name = kModes[mode].name;
    return kSndOk;
}

int SndIsModeAvailable(int mode, bool& available)
{
    SndConfig config;
    // Only the call's success matters; the configuration it fills is not used.
    if (const int probe = SndGetConfig(config); probe < 0)
        return probe;
    // A mode out of range is answered as unavailable with kSndOk, not as an error.
    available = mode >= 0 && mode < kSndModeCount && kModes[mode].availabilityByte >= 0 &&
                P().available[kModes[mode].availabilityByte] != 0;
    return kSndOk;
}

int SndLibSetOutputMode(int mode)
{
    bool available = false;
    if (SndIsModeAvailable(mode, available) < 0 || !available)
        return kSndBadRequest;
    // On a started library the mode is only noted, and a second call before it is taken replaces
    // the first.
    if (SndLibIsStarted())
        P().pendingMode = mode;
    else
        P().mode = mode;
    return kSndOk;
}

int SndGetOutputMode(int& mode)
{
    // The mode in force; one still pending is not reported.
    mode = P().mode;
    return kSndOk;
}

bool SndTakePendingMode(int& mode)
{
    // Answers true with or without a pending mode; without one it hands back the current mode.
    if (P().pendingMode < 0) {
        mode = P().mode;
        return true;
    }
    P().mode = P().pendingMode;
    P().pendingMode = -1;
    mode = P().mode;
    return true;
}

void SndModeToChannels(SndConfig& config, int mode)
{
    if (mode < 0 || mode >= kSndModeCount || kModes[mode].channels == 0)
        return;
    config.channels = static_cast<uint8_t>(kModes[mode].channels);
    config.lfe = kModes[mode].lfe ? 1 : 0;
}

void SndSetModeAvailability(const std::array<uint8_t, 4>& available)
{
    P().available = available;
}

void SndSetSpeakerLayout(int outputChannels)
{
    // Expects the total number of output channels: 6 selects surround, while 5, like other
    // unlisted counts, falls back to stereo.
    switch (outputChannels) {
    case 1:
        P().layout = SndSpeakerLayout::Mono;
        break;
    case 4:
        P().layout = SndSpeakerLayout::Quad;
        break;
    case 6:
        P().layout = SndSpeakerLayout::Surround;
        break;
    default:
        P().layout = SndSpeakerLayout::Stereo;
        break;
    }
}

SndSpeakerLayout SndCurrentLayout()
{
    return P().layout;
}

std::array<float, 2> SndPanPair(float a, float b, float c)
{
    // t runs from 0 at b to a quarter turn at a, so the squares of the two gains add up to 1.
    // Halfway, as for 90 between 45 and 135, both are 0.707, which is stored as 180 of 255. a and
    // b must differ.
    const double t = (c - b) / (a - b) * (std::numbers::pi / 2);
    return {TaylorSin(t), TaylorCos(t)};
}

void SndBuildPanTables()
{
    PanState& p = P();
    const LayoutRow& layout = kLayouts[static_cast<int>(p.layout)];
    p.tables.assign(layout.panned, {});
    if (p.layout == SndSpeakerLayout::Mono) {
        p.tables[0].fill(kMonoGain);
        return;
    }
    const int n = layout.panned;
    auto write = [&](int step, int ja, float a, int jb, float b, float e) {
        const auto gains = SndPanPair(a, b, e);
        p.tables[ja][step] = static_cast<uint8_t>(std::lround(255.0f * gains[0]));
        p.tables[jb][step] = static_cast<uint8_t>(std::lround(255.0f * gains[1]));
    };
    for (int i = 0; i < kSteps; ++i) {
        const float e = i * kStepDegrees;
        for (auto& table : p.tables)
            table[i] = 0;
        const float first = layout.angles[0];
        const float last = layout.angles[n - 1];
        // Directions before the first speaker lie on the arc from the last one, whose angle is
        // taken a turn lower to keep the pair in order. On the quad layout step 0 lies halfway
        // between -45 and 45, so tables 0 and 3 both get 180.
        if (e < first) {
            if (p.layout == SndSpeakerLayout::Surround)
                write(i, 0, first, 1, layout.angles[1], e);
            else
                write(i, 0, first, n - 1, last - 360.0f, e);
        } else if (e >= last) {
            // The same arc from its other end, so the direction is taken a turn lower as well: 315
            // becomes -45 and gives the last speaker the full 255.
            write(i, 0, first, n - 1, last - 360.0f, e - 360.0f);
        }
        for (int j = 0; j + 1 < n; ++j) {
            const float g = layout.angles[j];
            const float h = layout.angles[j + 1];
            // Both ends are included, so a direction right on a speaker may be written by two
            // pairs, which agree: at 135 on the quad layout table 1 gets 255 from each.
            if (g <= e && e <= h)
                write(i, j, g, j + 1, h, e);
        }
    }
}

void SndFreePanTables()
{
    P().tables.clear();
}

uint8_t SndPanByte(int channel, uint16_t azimuth)
{
    const auto& tables = P().tables;
    // Also answers 0 for a channel without a table, and for every channel once SndFreePanTables
    // has run.
    if (channel < 0 || channel >= static_cast<int>(tables.size()))
        return 0;
    // The upper byte picks the step, so the index stays within 0..255 and there is no
    // interpolation: 0x2000 reads step 32, which is 45 degrees.
    return tables[channel][azimuth >> 8];
}

void SndPanGains(uint16_t azimuth, std::array<float, kSndMaxChannels>& gains)
{
    gains.fill(0);
    for (int c = 0; c < static_cast<int>(P().tables.size()); ++c)
        gains[c] = SndPanByte(c, azimuth) / 255.0f;
}

uint16_t SndDefaultSourceAzimuth(int count, int channel)
{
    if (channel < 0 || channel >= kSndMaxChannels)
        return 0;
    switch (count) {
    case 2:
        // On the stereo layout a pair sits right on the two speakers; elsewhere it sits at 315 and
        // 45.
        if (P().layout == SndSpeakerLayout::Stereo)
            return DegreesToAngle(channel == 0 ? 270 : 90);
        return DegreesToAngle(channel == 0 ? 315 : 45);
    case 4:
        return DegreesToAngle(kSourceDefaults4[channel]);
    case 5:
        return DegreesToAngle(kSourceDefaults5[channel]);
    case 6:
        return DegreesToAngle(kSourceDefaults6[channel]);
    default:
        return 0;
    }
}

uint16_t SndPlacementAzimuth(int count, int channel)
{
    if (channel < 0 || channel >= kSndMaxChannels)
        return 0;
    // Unlike SndDefaultSourceAzimuth, this depends on the layout for every source kind with more
    // than one channel.
    return DegreesToAngle(kPlacement[static_cast<int>(P().layout)][SourceKind(count)][channel]);
}

int16_t SndSpreadOffset(int count, int channel)
{
    if (channel < 0 || channel >= kSndMaxChannels || count < 2)
        return 0;
    // Counts other than 2 and 4 share the last row, and a single channel has already returned 0.
    const int row = count == 2 ? 0 : count == 4 ? 1 : 2;
    return static_cast<int16_t>(std::lround(kSpread[row][channel] * kSndAnglePerDegree));
}

}  // namespace audio
