/*
 * Turns the blocks of mono send buses into output channels through graphs built from preset data.
 * Loading makes the units from their records, wires them by raw pointers and publishes the
 * finished graph under the library lock. The mixer's hook then refreshes the send pointers, pulls
 * each routed unit, which pulls its own inputs in turn, mixes the results into the channel buses
 * and clears the sends. The bus list and the current send pointers sit in one static state that
 * loading, unloading and the hook share. A bus has to be created before a preset can be loaded
 * into it.
 */
#include "audio/effect_bus.h"

#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio {

namespace {

// Added inside the recursive units so that their feedback does not decay into denormal floats,
// which many processors handle very slowly.
constexpr float kDenormalGuard = 1e-20f;
// Type at byte 0, routing at byte 1, then three big-endian 16-bit parameters at bytes 2, 4 and 6,
// which give p2, p4 and p6 their names.
constexpr int kUnitRecordBytes = 8;
// Big-endian source and destination unit indices at bytes 0 and 4, then the destination's input
// number, 1 or 2, at byte 8; the last three bytes are not read.
constexpr int kConnectionRecordBytes = 12;
constexpr int kPresetChannels = 6;
// About 2 / pi. A bandwidth under this share of the rate keeps the resonator's r above -1, so its
// feedback dies away.
constexpr float kResonatorBandwidthLimit = 0.63662f;
/// The highest normalised cut-off of the high-pass and band-pass taps.
constexpr float kMaxFirCutoff = 0.8f;
constexpr uint32_t kBusWordMagic = 0x53425846;  // "SBXF"

uint32_t ReadBe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}
uint16_t ReadBe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool IsPrime(uint32_t n)
{
    if (n < 2)
        return false;
    for (uint32_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// Pulls an input into a scratch block; a missing input is silence.
void PullInput(SndEffectUnit* input, int frames, float* out)
{
    if (input)
        input->Process(frames, out);
    else
        std::fill_n(out, frames, 0.0f);
}

// Start of a graph. It keeps the address of the state's send pointer, not the pointer itself,
// because the hook stores a new one there for each block; until the first is stored the unit gives
// silence.
class InputUnit final : public SndEffectUnit {
public:
    explicit InputUnit(const float* const* bus) : bus_(bus) {}
    void Process(int frames, float* output) override
    {
        if (bus_ && *bus_)
            std::copy_n(*bus_, frames, output);
        else
            std::fill_n(output, frames, 0.0f);
    }

private:
    const float* const* bus_;
};

class OnePoleUnit final : public SndEffectUnit {
public:
    OnePoleUnit(float x, float scale) : x_(x), scale_(scale) {}
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        for (int k = 0; k < frames; ++k) {
            // The scale multiplies the fed-back sample as well as the new one, so it alters the
            // decay and not just the level.
            y_ = (1 - x_) * y_ * scale_ + x_ * output[k] * scale_ + kDenormalGuard;
            output[k] = y_;
        }
    }

private:
    float x_, scale_, y_ = 0;
};

class FirUnit final : public SndEffectUnit {
public:
    explicit FirUnit(std::array<float, 5> taps) { fir_.taps = taps; }
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        fir_.Run(output, frames);
    }

private:
    SndFir9 fir_;
};

class ResonatorUnit final : public SndEffectUnit {
public:
    ResonatorUnit(float centre, float bandwidth, float level, float rate)
    {
        // A centre outside 0 to half the rate, or too wide a bandwidth, turns the unit into a
        // plain pass-through. The negated test also catches a NaN.
        pass_ = !(centre > 0 && centre < rate / 2 && bandwidth < rate * kResonatorBandwidthLimit);
        const float r = 1 - std::numbers::pi_v<float> * bandwidth / rate;
        // The factor 2r / (1 + r²) shifts the pole angle so that the peak of the response, not the
        // pole, lies at the centre frequency.
        k_ = std::cos(2 * std::numbers::pi_v<float> * centre / rate) * 2 * r / (1 + r * r);
        // Normalises the gain at the peak to the level. The max keeps rounding in k² from putting
        // a negative number under the root.
        g_ = std::sqrt(std::max(0.0f, 1 - k_ * k_)) * (1 - r * r) * level;
        r_ = r;
    }
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        if (pass_)
            return;
        for (int k = 0; k < frames; ++k) {
            const float y = g_ * (output[k] + kDenormalGuard) + 2 * r_ * k_ * y1_ - r_ * r_ * y2_;
            y2_ = y1_;
            y1_ = y;
            output[k] = y;
        }
    }

private:
    bool pass_ = true;
    float r_ = 0, k_ = 0, g_ = 0, y1_ = 0, y2_ = 0;
};

class GainUnit final : public SndEffectUnit {
public:
    explicit GainUnit(float gain) : gain_(gain) {}
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        for (int k = 0; k < frames; ++k)
            output[k] *= gain_;
    }

private:
    float gain_;
};

class AllPassUnit final : public SndEffectUnit {
public:
    AllPassUnit(float gain, uint32_t length) : gain_(gain), line_(length, 0.0f) {}
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        for (int k = 0; k < frames; ++k) {
            // The oldest sample is read before its place is overwritten, so the delay is exactly
            // the line's length. The length must not be zero; SndAllPassDelayLength gives at least
            // 48.
            const float d = line_[position_];
            const float w = output[k] + gain_ * d + kDenormalGuard;
            output[k] = d - gain_ * w;
            line_[position_] = w;
            position_ = (position_ + 1) % line_.size();
        }
    }

private:
    float gain_;
    std::vector<float> line_;
    size_t position_ = 0;
};

class SumUnit final : public SndEffectUnit {
public:
    void Process(int frames, float* output) override
    {
        PullInput(inputs[0], frames, output);
        // The second input needs a buffer of its own, since the output already holds the first.
        second_.resize(frames);
        PullInput(inputs[1], frames, second_.data());
        for (int k = 0; k < frames; ++k)
            output[k] += second_[k];
    }

private:
    std::vector<float> second_;
};

// Serves two consumers: the first call of a block computes and keeps it, the second returns what was kept.
class SplitUnit final : public SndEffectUnit {
public:
    void Process(int frames, float* output) override
    {
        // The flag flips with every pull, so the pulls of a block have to come in pairs: after an
        // odd number, the next block's first consumer would get these kept samples again.
        if (!served_) {
            stored_.resize(frames);
            PullInput(inputs[0], frames, stored_.data());
        }
        std::copy_n(stored_.begin(), std::min<size_t>(frames, stored_.size()), output);
        served_ = !served_;
    }

private:
    std::vector<float> stored_;
    bool served_ = false;
};

}  // namespace

// The units vector owns the graph; the slots and the units' inputs only point into it. Because
// units are held by unique_ptr, those pointers stay valid while the vector grows. A slot is the
// unit heard on that output channel, or null for none.
struct SndEffectPreset {
    std::vector<std::unique_ptr<SndEffectUnit>> units;
    std::array<SndEffectUnit*, kSndMaxChannels> slots{};
    std::array<float, kSndMaxChannels> gain{}, targetGain{};
    bool changed = false;
    int channels = 0;
};

// A non-zero word makes SndBusSetGain answer kSndNotProvided.
struct SndEffectBus {
    uint32_t tag = kBusWordMagic;
    int send = 0;
    std::array<float, kSndMaxChannels> gains{1, 1, 1, 1, 1, 1};
    uint32_t word = 0;
    bool unloaded = true;
    std::unique_ptr<SndEffectPreset> preset;
};

namespace {

// The block is the hook's scratch for one unit's output, so the hook must not be called with more
// than kSndBlockFrames frames. InputUnits point into sendBuses, whose address stays fixed because
// the state is static.
struct EffectState {
    int sendCount = kSndMaxSends;
    std::vector<SndEffectBus*> buses;
    std::array<const float*, kSndMaxSends> sendBuses{};
    std::vector<float> block = std::vector<float>(kSndBlockFrames);
};

EffectState& E()
{
    static EffectState state;
    return state;
}

// Device channel of a unit's routing value: preset channel (value - 1) folded onto the device's channels.
int RouteSlot(int routing, int deviceChannels)
{
    // Zero means the unit feeds no output channel itself. On two channels, routing 3 gives slot 0
    // and routing 6 gives slot 1.
    if (routing <= 0)
        return -1;
    return (routing - 1) % std::max(deviceChannels, 1);
}

}  // namespace

uint32_t SndAllPassDelayLength(uint32_t rate, uint32_t milliseconds)
{
    // The milliseconds are cut to whole sixteenths first. At 48000 Hz, 100 ms gives 6, then 288,
    // whose next prime is 293, so the delay is 4688 samples. Anything under 16 ms ends at the
    // minimum, 3 x 16 = 48.
    const uint32_t wanted =
        std::max<uint32_t>(3, static_cast<uint32_t>(static_cast<uint64_t>(rate) * (milliseconds / 16) / 1000));
    uint32_t prime = wanted;
    while (!IsPrime(prime))
        ++prime;
    return 16 * prime;
}

std::unique_ptr<SndEffectUnit> SndMakeUnit(SndUnitType type, uint16_t p2, uint16_t p4, uint16_t p6, uint32_t rate,
                                           const float* const* sendBus)
{
    const float r = static_cast<float>(rate);
    switch (type) {
    case SndUnitType::Input:
        return std::make_unique<InputUnit>(sendBus);
    case SndUnitType::OnePoleLowPass:
        // Frequencies are given to the filters as a share of half the rate: 4800 Hz at 48000 Hz is
        // 0.2. Levels are in 256ths, so 256 is unity.
        return std::make_unique<OnePoleUnit>(std::min(1.0f, 2 * p4 / r), p6 / 256.0f);
    case SndUnitType::LowPass9:
        return std::make_unique<FirUnit>(SndFirDesign(SndFirKind::LowPass, 2 * p2 / r));
    case SndUnitType::HighPass9:
        return std::make_unique<FirUnit>(SndFirDesign(SndFirKind::HighPass, std::min(kMaxFirCutoff, 2 * p2 / r)));
    case SndUnitType::BandPass9:
        return std::make_unique<FirUnit>(SndFirDesign(SndFirKind::BandPass, std::min(kMaxFirCutoff, 2 * p4 / r),
                                                      std::min(kMaxFirCutoff, 2 * p6 / r)));
    case SndUnitType::Resonator:
        return std::make_unique<ResonatorUnit>(p2, p4, p6 / 256.0f, r);
    case SndUnitType::Gain:
        return std::make_unique<GainUnit>(p2 / 256.0f);
    case SndUnitType::AllPassDelay:
        // The gain's lowest bit is dropped by the integer division: 180 and 181 both give 90 /
        // 127, about 0.71.
        return std::make_unique<AllPassUnit>(static_cast<float>(p2 / 2) / 127.0f, SndAllPassDelayLength(rate, p4));
    case SndUnitType::Sum:
        return std::make_unique<SumUnit>();
    case SndUnitType::Split:
        return std::make_unique<SplitUnit>();
    }
    // Reached when the type byte of a record matches no enumerator; the loader then reports
    // damaged data.
    return nullptr;
}

int SndSetSendCount(int count)
{
    // The count is fixed once the library has started.
    if (SndLibIsStarted())
        return kSndBadRequest;
    E().sendCount = std::clamp(count, 1, kSndMaxSends);
    return kSndOk;
}

int SndSendCount()
{
    return E().sendCount;
}

// The caller owns the new bus and gives it back through SndBusFree; the list keeps a plain pointer
// to it. On failure the caller's pointer is left as it was.
int SndBusCreate(int zero, uint32_t word, int send, SndEffectBus*& bus)
{
    if (zero != 0 || send < 0 || send >= E().sendCount)
        return kSndBadRequest;
    auto* created = new (std::nothrow) SndEffectBus{};
    if (!created)
        return kSndNoBusMemory;
    created->send = send;
    created->word = word;
    bus = created;
    E().buses.push_back(created);
    return kSndOk;
}

int SndBusSetGain(SndEffectBus& bus, float gain)
{
    if (bus.word != 0)
        return kSndNotProvided;
    gain = std::clamp(gain, 0.0f, 1.0f);
    bus.gains.fill(gain);
    if (bus.preset) {
        SndLock();
        // Only the target moves here. The next processed block glides from the gain in use to it,
        // which avoids a click.
        bus.preset->targetGain.fill(gain);
        bus.preset->changed = true;
        SndUnlock();
    }
    return kSndOk;
}

int SndBusLoadPreset(SndEffectBus& bus, std::span<const uint8_t> data)
{
    // The old preset goes first, so a load that fails leaves the bus with none.
    SndBusUnload(bus);
    if (data.size() < kSndPresetHeadBytes)
        return kSndDamagedData;
    std::array<uint32_t, kPresetChannels> units{}, connections{};
    for (int c = 0; c < kPresetChannels; ++c) {
        units[c] = ReadBe32(data.data() + 4 * c);
        connections[c] = ReadBe32(data.data() + 4 * (kPresetChannels + c));
    }
    int channels = 0;
    // The preset's channel count is the highest variant that has units; gaps below it are allowed.
    // Unit counts 2, 0, 5, 0, 0, 0 give three channels.
    for (int c = 0; c < kPresetChannels; ++c)
        if (units[c] != 0)
            channels = c + 1;
    if (channels == 0)
        return kSndDamagedData;
    // The records of the variants for fewer channels come first; each is checked against the data's length.
    uint64_t at = kSndPresetHeadBytes;
    // With unit counts 2 and 4 and connection counts 1 and 3, the two-channel records start at 56
    // + 16 + 12 = 84 and end at 84 + 32 + 36 = 152. The sums are 64-bit because the 32-bit counts
    // from the data could overflow a smaller type.
    for (int c = 0; c < channels - 1; ++c)
        at += static_cast<uint64_t>(units[c]) * kUnitRecordBytes +
              static_cast<uint64_t>(connections[c]) * kConnectionRecordBytes;
    const uint32_t unitCount = units[channels - 1];
    const uint32_t connectionCount = connections[channels - 1];
    if (at + static_cast<uint64_t>(unitCount) * kUnitRecordBytes +
            static_cast<uint64_t>(connectionCount) * kConnectionRecordBytes >
        data.size())
        return kSndDamagedData;
    // Built aside from the bus, so each early return below frees the partial graph and the mixer
    // sees only a complete one.
    auto preset = std::make_unique<SndEffectPreset>();
    preset->channels = channels;
    // Slots, coefficients and delay lengths are worked out once from the present output, so the
    // graph suits only the channel count and rate it was loaded under.
    const int device = SndOutputChannels();
    const uint32_t rate = static_cast<uint32_t>(SndOutputRate());
    for (uint32_t u = 0; u < unitCount; ++u, at += kUnitRecordBytes) {
        const uint8_t* record = data.data() + at;
        const auto type = static_cast<SndUnitType>(record[0]);
        auto unit = SndMakeUnit(type, ReadBe16(record + 2), ReadBe16(record + 4), ReadBe16(record + 6), rate,
                                &E().sendBuses[bus.send]);
        if (!unit)
            return kSndDamagedData;
        const uint8_t routing = record[1];
        // A split has two consumers and so may feed two channels, one in each half of the byte:
        // 0x21 routes to preset channels 2 and 1. Where two units claim one slot, the later record
        // wins.
        const std::array<int, 2> wanted{type == SndUnitType::Split ? routing >> 4 : routing,
                                        type == SndUnitType::Split ? routing & 0x0F : 0};
        for (int w : wanted)
            if (const int slot = RouteSlot(w, device); slot >= 0)
                preset->slots[slot] = unit.get();
        preset->units.push_back(std::move(unit));
    }
    for (uint32_t c = 0; c < connectionCount; ++c, at += kConnectionRecordBytes) {
        const uint8_t* record = data.data() + at;
        const uint32_t source = ReadBe32(record);
        const uint32_t destination = ReadBe32(record + 4);
        const uint8_t input = record[8];
        // Checked before the indices are used. Inputs count from 1 in the data, and an input that
        // no connection names stays null and reads as silence.
        if (source >= unitCount || destination >= unitCount || input < 1 || input > 2)
            return kSndDamagedData;
        SndEffectUnit*& slot = preset->units[destination]->inputs[input - 1];
        if (slot)
            return kSndDamagedData;  // each input is taken once
        slot = preset->units[source].get();
    }
    preset->gain.fill(1.0f);
    preset->targetGain.fill(1.0f);
    SndLock();
    bus.preset = std::move(preset);
    bus.unloaded = false;
    SndSetSendBusActive(bus.send, true);
    SndSetEffectHook(SndEffectProcess);
    SndUnlock();
    return kSndOk;
}

void SndBusUnload(SndEffectBus& bus)
{
    // The lock keeps the graph from being destroyed while the mixer is pulling it.
    SndLock();
    bus.preset.reset();
    bus.unloaded = true;
    // The preset is already gone here, so this bus no longer counts; the send stays active if
    // another bus on it still holds one.
    const bool sendStillUsed = std::any_of(E().buses.begin(), E().buses.end(),
                                           [&](const SndEffectBus* b) { return b->send == bus.send && b->preset; });
    if (!sendStillUsed)
        SndSetSendBusActive(bus.send, false);
    SndUnlock();
}

void SndBusFree(SndEffectBus* bus)
{
    if (!bus)
        return;
    // Unloading comes before the removal and the delete, since it releases the graph and may
    // switch the send off.
    SndBusUnload(*bus);
    std::erase(E().buses, bus);
    delete bus;
}

bool SndAnyPresetLoaded()
{
    return std::any_of(E().buses.begin(), E().buses.end(), [](const SndEffectBus* b) { return b->preset != nullptr; });
}

void SndEffectProcess(int frames, std::span<float* const> channelBuses, std::span<float* const> sendBuses)
{
    EffectState& e = E();
    // Has to come before any graph runs, because the input units read their send through these
    // pointers.
    for (size_t s = 0; s < sendBuses.size() && s < e.sendBuses.size(); ++s)
        e.sendBuses[s] = sendBuses[s];
    float* block = e.block.data();
    for (SndEffectBus* bus : e.buses) {
        SndEffectPreset* preset = bus->preset.get();
        // A change of gain made while the send is inactive stays pending, and glides in once the
        // bus is processed again.
        if (!preset || !SndSendActive(bus->send))
            continue;
        for (size_t slot = 0; slot < channelBuses.size(); ++slot) {
            SndEffectUnit* unit = preset->slots[slot];
            if (!unit)
                continue;
            unit->Process(frames, block);
            const float from = preset->gain[slot];
            const float to = preset->targetGain[slot];
            float* out = channelBuses[slot];
            const int glide = preset->changed ? std::min(frames, kSndGlideFrames) : 0;
            // Frame k has moved (k + 1) / 17 of the way: from 1 to 0, the first frame already
            // plays at 16/17, about 0.94.
            for (int k = 0; k < glide; ++k)
                out[k] += block[k] * (from + (to - from) * (k + 1) / 17.0f);
            for (int k = glide; k < frames; ++k)
                out[k] += block[k] * to;
            preset->gain[slot] = to;
        }
        // Cleared only after the last slot, since all channels share the one flag.
        preset->changed = false;
    }
    // Waits until every bus has run, as several may read the same send. Sends without a preset are
    // emptied too, so nothing piles up in them.
    for (float* send : sendBuses)
        std::fill_n(send, frames, 0.0f);
}

}  // namespace audio
