/*
 * Turns the playing voices into interleaved 16-bit output. SndMixOutput cuts a request into
 * blocks; for each, MixBlock clears the buses, adds the fading tails of ended voices, pulls each
 * playing voice's chain into one scratch buffer and adds it to the channel and send buses by gain.
 * The effect hook then runs before conversion to integers. The other calls edit a voice's chain or
 * target gains between blocks. All of it shares one static state and takes no lock itself, so
 * callers must hold SndLock, and SndMixerInit must have created the voice records first.
 */
#include "audio/mixer.h"

#include "audio/decoders.h"
#include "audio/voices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio {
namespace {

constexpr float kRoundingBias = 12582912.0f;  // 1.5 x 2^23: adding it leaves the nearest integer in the low bits
// Must stay well below 2^20, because SndFloatToShort tests only 20 bits: an unclamped 1048576
// would read as 0 instead of saturating.
constexpr float kFloatSampleLimit = 500000.0f;
// Interpolation reads four neighbouring inputs, so three are carried from one piece to the next.
constexpr int kResamplerHistory = 3;
constexpr uint8_t kCubicQuality = 50;
// Counted in blocks, not frames, so the time it covers shrinks when blocks are short. The counters
// start here, which makes every send inactive until a voice first writes to it.
constexpr int kIdleBlocksLimit = 3000;

struct MixerState {
    int channels = 2;
    std::vector<SndVoiceMix> voices;
    std::array<std::array<float, kSndBlockFrames>, kSndMaxChannels> buses{};
    std::array<std::array<float, kSndBlockFrames>, kSndMaxSends> sendBuses{};
    // Sum of last sample times gain over the voices that ended since the tails were last played.
    // AddTail plays it once and zeroes it.
    std::array<float, kSndMaxChannels> channelTail{};
    std::array<float, kSndMaxSends> sendTail{};
    std::array<int, kSndMaxSends> blocksSinceSend{kIdleBlocksLimit, kIdleBlocksLimit, kIdleBlocksLimit,
                                                  kIdleBlocksLimit};
    std::array<bool, kSndMaxSends> sendBusActive{};
    // Holds one voice at a time; its content is valid only until the next voice is pulled.
    std::array<float, kSndBlockFrames> scratch{};
    std::array<std::array<int16_t, kSndBlockFrames>, kSndMaxChannels> planar{};
    SndEffectHook effect = nullptr;
};

MixerState& M()
{
    static MixerState state;
    return state;
}

// Walks the input in 16.16 fixed point: phase_ keeps the fraction between calls and history_ the
// last three inputs. Since new input lands behind that history, interpolated output lags the input
// by two samples, in linear and cubic mode alike.
class ResamplerNode final : public SndNode {
public:
    explicit ResamplerNode(uint32_t step) : step_(step)
    {
        priority = static_cast<uint16_t>(SndNodePriority::Resampler);
    }
    void SetStep(uint32_t step) { step_ = step; }

    int Process(int frames, float* output) override
    {
        // At step 1.0 with no fraction pending, each output falls exactly on an input sample, so
        // upstream can write straight into the output.
        if (step_ == kSndUnityStep && phase_ == 0)
            return Pull(frames, output);
        const bool cubic = SndActiveConfig().qualityPercent >= kCubicQuality;
        int done = 0;
        while (done < frames) {
            const int piece = std::min(frames - done, kSndBlockFrames);
            // Position just past this piece. With step 0x18000 (1.5), phase 0 and three outputs,
            // the reads sit at 0, 1.5 and 3.0 and span is 4.5: four inputs are consumed and phase_
            // becomes 0x8000.
            const uint64_t span = phase_ + static_cast<uint64_t>(step_) * piece;
            const uint32_t lastIndex =
                static_cast<uint32_t>((phase_ + static_cast<uint64_t>(step_) * (piece - 1)) >> 16);
            const uint32_t consumed = static_cast<uint32_t>(span >> 16);
            const uint32_t need = std::max(lastIndex + 4, consumed + kResamplerHistory) - kResamplerHistory;
            input_.resize(need + kResamplerHistory);
            std::copy(history_.begin(), history_.end(), input_.begin());
            const int got = Pull(static_cast<int>(need), input_.data() + kResamplerHistory);
            // An end met after earlier pieces still delivers the frames already made; only a call
            // that produced nothing passes the upstream code on.
            if (got <= 0)
                return done > 0 ? done : got;
            uint64_t p = phase_;
            for (int k = 0; k < piece; ++k, p += step_) {
                const uint32_t i = static_cast<uint32_t>(p >> 16);
                const float t = static_cast<float>(p & 0xFFFF) / 65536.0f;
                const float sm1 = input_[i], s0 = input_[i + 1], s1 = input_[i + 2], s2 = input_[i + 3];
                // The cubic is a Catmull-Rom curve: it equals s0 at t = 0 and s1 at t = 1, so
                // neighbouring segments join. The linear branch runs between the same two points,
                // so changing the quality does not shift the sound in time.
                if (cubic)
                    output[done + k] = s0 + 0.5f * t * (s1 - sm1) + t * t * (sm1 + 2 * s1 - 0.5f * (s2 + 5 * s0)) +
                                       0.5f * t * t * t * (3 * (s0 - s1) - sm1 + s2);
                else
                    output[done + k] = s0 + t * (s1 - s0);
            }
            std::copy_n(input_.begin() + consumed, kResamplerHistory, history_.begin());
            phase_ = span & 0xFFFF;
            done += piece;
        }
        return done;
    }

private:
    uint32_t step_;
    uint64_t phase_ = 0;
    std::array<float, kResamplerHistory> history_{};
    // Sized for the largest step, 4.0: 256 outputs need 1024 new inputs plus 3 of history, 1027 in
    // all. Later resizes therefore stay within the capacity and do not allocate while mixing.
    // Raising kSndMaxStep means raising this too.
    std::vector<float> input_ = std::vector<float>(kSndBlockFrames * 4 + 8);
};

// One-pole filter: each output moves the fraction x_ of the way from the previous output to the
// input. With x_ = 0.25, a jump from 0 to 1 gives 0.25, then 0.4375. Set keeps y_, so a new
// cut-off continues from the current level.
class LowPassNode final : public SndNode {
public:
    explicit LowPassNode(float x) : x_(x) { priority = static_cast<uint16_t>(SndNodePriority::LowPass); }
    void Set(float x) { x_ = x; }
    int Process(int frames, float* output) override
    {
        const int got = Pull(frames, output);
        for (int k = 0; k < std::max(got, 0); ++k) {
            y_ = (1 - x_) * y_ + x_ * output[k];
            output[k] = y_;
        }
        return got;
    }

private:
    float x_;
    float y_ = 0;
};

class HighPassNode final : public SndNode {
public:
    explicit HighPassNode(float fc)
    {
        Set(fc);
        priority = static_cast<uint16_t>(SndNodePriority::HighPass);
    }
    // Replaces only the taps; the filter's history stays, so the cut-off can change in mid-sound
    // without restarting it.
    void Set(float fc) { fir_.taps = SndFirDesign(SndFirKind::HighPass, fc); }
    int Process(int frames, float* output) override
    {
        const int got = Pull(frames, output);
        if (got > 0)
            fir_.Run(output, got);
        return got;
    }

private:
    SndFir9 fir_;
};

// Restores both chain rules after a change: ascending priority, and each node's upstream pointing
// at the next. The last node gets null, which makes its Pull answer -1. Nodes of equal priority
// keep their insertion order. Sorting moves only the owning pointers, so the raw node pointers in
// SndVoiceMix remain valid.
void Relink(SndVoiceMix& mix)
{
    std::stable_sort(mix.chain.begin(), mix.chain.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
    for (size_t i = 0; i < mix.chain.size(); ++i)
        mix.chain[i]->upstream = i + 1 < mix.chain.size() ? mix.chain[i + 1].get() : nullptr;
}

SndNode* Find(SndVoiceMix& mix, SndNodePriority priority)
{
    for (auto& node : mix.chain)
        if (node->priority == static_cast<uint16_t>(priority))
            return node.get();
    return nullptr;
}

// Mixes one block while moving each gain to its target in 16 linear steps. From 0 to 1 the factors
// are 1/17, 2/17 up to 16/17, and the seventeenth frame has the full target, so neither end
// repeats a value.
void Glide(SndVoiceMix& mix, int frames, int channels, std::span<const float> source)
{
    MixerState& m = M();
    const int glide = std::min(frames, kSndGlideFrames);
    for (int c = 0; c < channels; ++c) {
        const float from = mix.gain[c];
        const float to = mix.targetGain[c];
        float* bus = m.buses[c].data();
        for (int k = 0; k < glide; ++k)
            bus[k] += source[k] * (from + (to - from) * (k + 1) / 17.0f);
        for (int k = glide; k < frames; ++k)
            bus[k] += source[k] * to;
        mix.gain[c] = to;
    }
    for (int s = 0; s < kSndMaxSends; ++s) {
        const float from = mix.sendGain[s];
        const float to = mix.targetSendGain[s];
        // A send that is silent before and after is not touched, so its idle count keeps running.
        // One that is fading to zero still counts as written.
        if (from == 0 && to == 0)
            continue;
        m.blocksSinceSend[s] = 0;
        float* bus = m.sendBuses[s].data();
        for (int k = 0; k < glide; ++k)
            bus[k] += source[k] * (from + (to - from) * (k + 1) / 17.0f);
        for (int k = glide; k < frames; ++k)
            bus[k] += source[k] * to;
        mix.sendGain[s] = to;
    }
    mix.gainsChanged = false;
}

void MixAdd(float* destination, const float* source, float gain, int frames)
{
    for (int k = 0; k < frames; ++k)
        destination[k] += gain * source[k];
}

// Continues from an ended voice's last level: the factors fall from 16/17 to 1/17 over 16 frames
// and then the tail is spent.
void AddTail(float* bus, float& tail, int frames)
{
    if (tail == 0)
        return;
    for (int k = 0; k < std::min(frames, kSndGlideFrames); ++k)
        bus[k] += tail * (16 - k) / 17.0f;
    tail = 0;
}

void MixBlock(int frames)
{
    MixerState& m = M();
    for (int c = 0; c < m.channels; ++c) {
        std::fill_n(m.buses[c].begin(), frames, 0.0f);
        AddTail(m.buses[c].data(), m.channelTail[c], frames);
    }
    for (int s = 0; s < kSndMaxSends; ++s) {
        std::fill_n(m.sendBuses[s].begin(), frames, 0.0f);
        AddTail(m.sendBuses[s].data(), m.sendTail[s], frames);
        // Counted up before the voices run, so any voice that writes to the send in this block
        // sets it back to 0. Stopping at the limit keeps the counter from overflowing.
        if (m.blocksSinceSend[s] < kIdleBlocksLimit)
            ++m.blocksSinceSend[s];
    }
    for (int v = 0; v < static_cast<int>(m.voices.size()); ++v) {
        SndVoiceMix& mix = m.voices[v];
        if (mix.state != SndMixState::Playing)
            continue;
        int got = mix.chain.empty() ? -1 : mix.chain.front()->Process(frames, m.scratch.data());
        // Only a negative answer ends a voice. An empty chain counts as -1, as does one whose last
        // node has no upstream.
        if (got < 0) {
            SndFinishVoiceMix(v);
            SndVoiceFree(v);
            continue;
        }
        // Zero or too few frames do not end the voice: the rest of the block is silence and the
        // chain is pulled again next time. Without the fill, the previous voice's samples would
        // still be in the scratch buffer.
        if (got < frames)
            std::fill(m.scratch.begin() + std::max(got, 0), m.scratch.begin() + frames, 0.0f);
        // Taken after the padding, so a voice that ran dry within the block stores 0 and leaves no
        // tail.
        mix.lastSample = m.scratch[frames - 1];
        // Glide adds the voice to all its buses itself; falling through to the loops below would
        // mix it twice.
        if (mix.gainsChanged) {
            Glide(mix, frames, m.channels, m.scratch);
            continue;
        }
        for (int c = 0; c < m.channels; ++c)
            if (mix.gain[c] != 0)
                MixAdd(m.buses[c].data(), m.scratch.data(), mix.gain[c], frames);
        for (int s = 0; s < kSndMaxSends; ++s)
            if (mix.sendGain[s] != 0) {
                m.blocksSinceSend[s] = 0;
                MixAdd(m.sendBuses[s].data(), m.scratch.data(), mix.sendGain[s], frames);
            }
    }
    if (m.effect) {
        // These pointer arrays live only for the call, so a hook must not keep the spans.
        std::array<float*, kSndMaxChannels> channelBuses{};
        std::array<float*, kSndMaxSends> sendBuses{};
        for (int c = 0; c < m.channels; ++c)
            channelBuses[c] = m.buses[c].data();
        for (int s = 0; s < kSndMaxSends; ++s)
            sendBuses[s] = m.sendBuses[s].data();
        m.effect(frames, std::span(channelBuses).first(m.channels), sendBuses);
    }
}

}  // namespace

// Adding the bias brings the float into a range where its spacing is 1, so the addition itself
// rounds: 100.4 gives bits 0x4B400064, whose low half is 100, and -1 ends in 0xFFFF. If the low 20
// bits lie outside the signed 16-bit range the result saturates, as for 40000 (0x9C40). Halves go
// to the even integer under the default rounding mode.
int16_t SndFloatToShort(float sample)
{
    sample = std::clamp(sample, -kFloatSampleLimit, kFloatSampleLimit);
    const float biased = sample + kRoundingBias;
    uint32_t bits = 0;
    std::memcpy(&bits, &biased, sizeof bits);
    const uint32_t low20 = bits & 0xFFFFF;
    if (low20 > 0x7FFF && low20 < 0xF8000)
        return sample > 0 ? int16_t{32767} : int16_t{-32768};
    return static_cast<int16_t>(bits & 0xFFFF);
}

std::span<const uint8_t> SndChannelMap(int channels)
{
    static constexpr std::array<uint8_t, 1> kMono{0};
    static constexpr std::array<uint8_t, 2> kStereo{1, 0};
    static constexpr std::array<uint8_t, 4> kQuad{3, 0, 2, 1};
    static constexpr std::array<uint8_t, 6> kSix{4, 1, 0, 5, 3, 2};
    switch (channels) {
    case 1:
        return kMono;
    case 2:
        return kStereo;
    case 4:
        return kQuad;
    default:
        return kSix;
    }
}

// Cut-offs are fractions of half the sample rate. The taps are worked out from the centre outwards
// as a sinc, windowed, scaled, and returned in reverse: c[4] is the centre and c[0] the outermost
// pair, the order SndFir9::Run expects.
std::array<float, 5> SndFirDesign(SndFirKind kind, float fc, float fc2)
{
    // At fc = 1 all high-pass taps would be almost zero, with nothing left to scale. 20000 Hz at
    // 44100 Hz is 0.907 and is designed as 0.8.
    if (kind != SndFirKind::LowPass)
        fc = std::min(fc, 0.8f);
    std::array<double, 5> tap{};  // tap[i], i = 0 the centre
    const double pi = std::numbers::pi;
    switch (kind) {
    case SndFirKind::LowPass:
        tap[0] = fc;
        break;
    case SndFirKind::BandPass:
        tap[0] = fc2 - fc;
        break;
    case SndFirKind::HighPass:
        tap[0] = 1 - fc;
        break;
    }
    for (int i = 1; i <= 4; ++i) {
        const double g = i * pi;
        if (kind == SndFirKind::BandPass)
            tap[i] = 2 * std::sin((fc2 - fc) * g / 2) / g * std::cos(g * (fc2 + fc) / 2);
        else
            tap[i] = std::sin(g * fc) / g * (kind == SndFirKind::HighPass ? -1 : 1);
    }
    // Hamming window: factor 1 at the centre tap, falling to 0.08 at the outermost.
    for (int i = 0; i <= 4; ++i)
        tap[i] *= 0.54 - 0.46 * std::cos((4 - i) * pi / 4);
    // For a high-pass the alternating signs give the gain at half the sample rate; for a low-pass
    // the plain sum is the gain at 0 Hz. Dividing by it makes that gain 1.
    double response = tap[0];
    for (int i = 1; i <= 4; ++i)
        response += 2 * tap[i] * (kind == SndFirKind::HighPass && (i % 2) ? -1 : 1);
    const double scale = std::abs(response) > 1e-12 ? std::abs(response) : 1.0;
    std::array<float, 5> c{};
    for (int i = 0; i <= 4; ++i)
        c[4 - i] = static_cast<float>(tap[i] / scale);
    return c;
}

// Filters in place, which works because history holds the unfiltered inputs. Samples equally far
// from history[3] share a tap, so nine taps need five products, and the output is four samples
// late.
void SndFir9::Run(float* samples, int frames)
{
    for (int n = 0; n < frames; ++n) {
        const float x = samples[n];
        // history[0] is x[n-1] ... history[7] is x[n-8]
        const float y = taps[0] * (x + history[7]) + taps[1] * (history[0] + history[6]) +
                        taps[2] * (history[1] + history[5]) + taps[3] * (history[2] + history[4]) +
                        taps[4] * history[3];
        // The ranges overlap and move up by one, so the copy has to run from the back.
        std::copy_backward(history.begin(), history.end() - 1, history.end());
        history[0] = x;
        samples[n] = y;
    }
}

// Destroys all chains and records, so references obtained from SndMixOf are invalid afterwards.
// Tails are zeroed so that fades from before do not sound in the new output.
void SndMixerInit(int voices, int channels)
{
    MixerState& m = M();
    // Without the clear, resize would keep the existing records and their chains.
    m.voices.clear();
    m.voices.resize(voices);
    m.channels = std::clamp(channels, 1, kSndMaxChannels);
    m.channelTail.fill(0);
    m.sendTail.fill(0);
}

void SndMixerFree()
{
    M().voices.clear();
}

// The index is not checked, and the reference holds only until SndMixerInit or SndMixerFree.
SndVoiceMix& SndMixOf(int voice)
{
    return M().voices[voice];
}

// Set the target gains before this call, as the voice starts directly at them. No resampler is
// made here; SndApplyPitch adds it once the decoder exists. When the decoder of a decodable codec
// cannot be made, the former chain is already gone.
int SndBuildChain(const SndChainRequest& request)
{
    MixerState& m = M();
    if (request.voice < 0 || request.voice >= static_cast<int>(m.voices.size()))
        return kSndBadHandle;
    SndVoiceMix& mix = m.voices[request.voice];
    mix.chain.clear();
    mix.decoder = mix.resampler = mix.lowPass = mix.highPass = nullptr;
    SndDecoderVariant variant = SndDecoderVariant::Streamed;
    if (request.start.frames > 0)
        variant = request.start.loopStart > 0 ? SndDecoderVariant::Looped : SndDecoderVariant::OneShot;
    std::unique_ptr<SndNode> decoder = SndMakeDecoder(request.codec, variant, request.start);
    if (!decoder && SndCodecDecodable(request.codec))
        return kSndNoMemory;
    if (decoder) {
        decoder->priority = static_cast<uint16_t>(SndNodePriority::Decoder);
        decoder->argument = static_cast<uint8_t>(request.start.channel);
        mix.decoder = decoder.get();
        mix.chain.push_back(std::move(decoder));
    }
    Relink(mix);
    // MixBlock pulls only Playing voices, so Built keeps it away until filters and gains are set.
    mix.state = SndMixState::Built;
    SndSetLowPass(request.voice, request.lowPassHz);
    SndSetHighPass(request.voice, request.highPassHz);
    // Copying the targets starts the sound at full level; a glide from the old gains would soften
    // its attack.
    mix.gain = mix.targetGain;
    mix.sendGain = mix.targetSendGain;
    mix.gainsChanged = false;
    // A voice stopped before its first block then adds nothing to the tails.
    mix.lastSample = 0;
    // A codec without a decoder leaves the voice silent: it plays nothing and ends at once.
    mix.state = SndMixState::Playing;
    return kSndOk;
}

// Takes ownership and relinks, but does not set the record's shortcut pointers such as resampler;
// callers store node.get() before moving the node in.
void SndInsertNode(int voice, std::unique_ptr<SndNode> node)
{
    SndVoiceMix& mix = M().voices[voice];
    mix.chain.push_back(std::move(node));
    Relink(mix);
}

void SndRemoveNode(int voice, uint16_t priority)
{
    SndVoiceMix& mix = M().voices[voice];
    std::erase_if(mix.chain, [&](const auto& n) { return n->priority == priority; });
    // The erased node is destroyed, so the shortcuts are looked up again by priority. They are
    // later cast to concrete classes, so priorities 40, 80 and 160 must belong only to the
    // low-pass, high-pass and resampler nodes of this code.
    mix.resampler = Find(mix, SndNodePriority::Resampler);
    mix.lowPass = Find(mix, SndNodePriority::LowPass);
    mix.highPass = Find(mix, SndNodePriority::HighPass);
    Relink(mix);
}

// Changes only the target; the current gain stays as the start of the ramp that the next block
// plays. Setting the same value again starts no glide, and a channel out of range is ignored.
void SndSetChannelGain(int voice, int channel, float gain)
{
    SndVoiceMix& mix = M().voices[voice];
    if (channel < 0 || channel >= kSndMaxChannels || mix.targetGain[channel] == gain)
        return;
    mix.targetGain[channel] = gain;
    mix.gainsChanged = true;
}

void SndSetSendGain(int voice, int send, float gain)
{
    SndVoiceMix& mix = M().voices[voice];
    if (send < 0 || send >= kSndMaxSends || mix.targetSendGain[send] == gain)
        return;
    mix.targetSendGain[send] = gain;
    mix.gainsChanged = true;
}

// The ratio has 12 fraction bits and the step 16, hence the factor 16. A 22050 Hz source at 44100
// Hz with ratio 4096 (1.0) gives 32768, half an input sample per output frame. The cap of 4.0 also
// bounds the resampler's input buffer.
uint32_t SndPitchStep(uint32_t sourceRate, uint32_t outputRate, uint16_t ratio)
{
    if (outputRate == 0)
        return kSndUnityStep;
    const double step = static_cast<double>(sourceRate) * 16.0 / outputRate * ratio;
    return static_cast<uint32_t>(std::min<double>(std::lround(step), kSndMaxStep));
}

void SndApplyPitch(int voice, uint32_t sourceRate, uint16_t ratio)
{
    SndVoiceMix& mix = M().voices[voice];
    if (mix.state == SndMixState::Idle || !mix.decoder)
        return;
    const uint32_t step = SndPitchStep(sourceRate, static_cast<uint32_t>(SndOutputRate()), ratio);
    // An existing resampler only gets a new step, keeping its phase and history, so pitch can move
    // smoothly while the voice sounds.
    if (auto* resampler = static_cast<ResamplerNode*>(mix.resampler)) {
        resampler->SetStep(step);
        return;
    }
    auto node = std::make_unique<ResamplerNode>(step);
    mix.resampler = node.get();
    SndInsertNode(voice, std::move(node));
}

void SndSetLowPass(int voice, uint32_t hz)
{
    SndVoiceMix& mix = M().voices[voice];
    const float x = static_cast<float>(hz) / (SndOutputRate() / 2.0f);
    if (x >= 1.0f) {
        if (mix.lowPass)
            SndRemoveNode(voice, static_cast<uint16_t>(SndNodePriority::LowPass));
        return;
    }
    if (auto* node = static_cast<LowPassNode*>(mix.lowPass)) {
        node->Set(x);
        return;
    }
    auto node = std::make_unique<LowPassNode>(x);
    mix.lowPass = node.get();
    SndInsertNode(voice, std::move(node));
}

// Zero removes the filter. Otherwise the cut-off becomes a fraction of half the output rate: 4410
// Hz at 44100 Hz is 0.2.
void SndSetHighPass(int voice, uint32_t hz)
{
    SndVoiceMix& mix = M().voices[voice];
    if (hz == 0) {
        if (mix.highPass)
            SndRemoveNode(voice, static_cast<uint16_t>(SndNodePriority::HighPass));
        return;
    }
    const float fc = 2.0f * static_cast<float>(hz) / SndOutputRate();
    if (auto* node = static_cast<HighPassNode*>(mix.highPass)) {
        node->Set(fc);
        return;
    }
    auto node = std::make_unique<HighPassNode>(fc);
    mix.highPass = node.get();
    SndInsertNode(voice, std::move(node));
}

// The tail uses the gains in force, not the targets, since those set the level last heard. Only a
// Playing voice adds one, so a second call adds nothing. The targets are zeroed as well, so gains
// for the next sound must be set after this call and before SndBuildChain.
void SndFinishVoiceMix(int voice)
{
    MixerState& m = M();
    if (voice < 0 || voice >= static_cast<int>(m.voices.size()))
        return;
    SndVoiceMix& mix = m.voices[voice];
    if (mix.state == SndMixState::Playing) {
        for (int c = 0; c < m.channels; ++c)
            m.channelTail[c] += mix.lastSample * mix.gain[c];
        for (int s = 0; s < kSndMaxSends; ++s)
            m.sendTail[s] += mix.lastSample * mix.sendGain[s];
    }
    mix.chain.clear();
    mix.decoder = mix.resampler = mix.lowPass = mix.highPass = nullptr;
    mix.state = SndMixState::Idle;
    mix.gain = {};
    mix.targetGain = {};
    mix.sendGain = {};
    mix.targetSendGain = {};
    mix.lastSample = 0;
}

// The buffer must hold frames times channel count samples. 432 frames are mixed as blocks of 256
// and 176.
void SndMixOutput(int16_t* output, uint32_t frames)
{
    MixerState& m = M();
    const auto map = SndChannelMap(m.channels);
    while (frames > 0) {
        const int block = static_cast<int>(std::min<uint32_t>(frames, kSndBlockFrames));
        MixBlock(block);
        if (m.channels == 1) {
            for (int k = 0; k < block; ++k)
                output[k] = SndFloatToShort(m.buses[0][k]);
        } else {
            // Each channel is converted whole first, then interleaved through the map: in stereo,
            // internal channel 1 goes to the first slot of a frame and channel 0 to the second.
            for (int c = 0; c < m.channels; ++c)
                for (int k = 0; k < block; ++k)
                    m.planar[c][k] = SndFloatToShort(m.buses[c][k]);
            for (int k = 0; k < block; ++k)
                for (int slot = 0; slot < m.channels; ++slot)
                    output[k * m.channels + slot] = m.planar[map[slot]][k];
        }
        output += static_cast<size_t>(block) * m.channels;
        frames -= block;
    }
}

// Reuses the voice's stored final ratio, so a new source rate leaves its pitch setting as it was.
void SndSetSourceRate(int voice, uint32_t rate)
{
    const SndVoice& v = SndVoices()[voice];
    SndApplyPitch(voice, rate, v.finalRatio);
}

void SndSetEffectHook(SndEffectHook hook)
{
    M().effect = hook;
}
// Stays true after the last write until 3000 blocks have passed without another. An index out of
// range answers false.
bool SndSendActive(int send)
{
    return send >= 0 && send < kSndMaxSends && M().blocksSinceSend[send] < kIdleBlocksLimit;
}
void SndSetSendBusActive(int send, bool active)
{
    if (send >= 0 && send < kSndMaxSends)
        M().sendBusActive[send] = active;
}

}  // namespace audio
