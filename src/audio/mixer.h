// The mixer and the voices' processing chains. A chain is a list of nodes sorted by ascending priority; the mixer
// pulls from the first, and each node pulls its input from the next (decoder 240, time-scale 200, resampler 160,
// high-pass 80, low-pass 40). Gains glide over 16 frames when they change, and a finished voice fades its last
// sample out over 16 frames, so no stop clicks. Blocks are at most 256 frames; nodes are made when a sound starts.
#pragma once

#include "audio/library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace audio {

inline constexpr int kSndBlockFrames = 256;
inline constexpr int kSndGlideFrames = 16;
inline constexpr uint32_t kSndUnityStep = 0x10000;
inline constexpr uint32_t kSndMaxStep = 0x40000;

enum class SndNodePriority : uint16_t { LowPass = 40, HighPass = 80, Resampler = 160, TimeScale = 200, Decoder = 240 };

/// One stage of a chain. `Process` fills `frames` floats and answers the frames produced, or <= 0 at the end.
class SndNode {
public:
    virtual ~SndNode() = default;
    virtual int Process(int frames, float* output) = 0;
    /// Pulls from the upstream node, or answers -1 when there is none.
    int Pull(int frames, float* output) { return upstream ? upstream->Process(frames, output) : -1; }

    SndNode* upstream = nullptr;
    uint16_t priority = 0;
    uint8_t argument = 0;
};

/// Decoder families, each with one-shot, looped and streamed variants.
enum class SndDecoderVariant : uint8_t { OneShot = 0, Looped = 1, Streamed = 2 };

/// What a decoder is started with.
struct SndDecoderStart {
    const uint8_t* data = nullptr;
    const uint8_t* dataEnd = nullptr;  // bounds every read
    const uint8_t* secondData = nullptr;
    int channels = 1;
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    uint32_t frames = 0;
    int streamSlot = -1;
    int channel = 0;
};

/// A chain's build request (one channel voice).
struct SndChainRequest {
    int voice = 0;
    uint8_t codec = 0;
    SndDecoderStart start;
    uint32_t sourceRate = 22050;
    uint16_t lowPassHz = 0xFFFF;
    uint16_t highPassHz = 0;
    uint16_t speed = 4096;
};

enum class SndMixState : uint8_t { Idle = 0, Built = 1, Playing = 2 };

struct SndVoiceMix {
    SndMixState state = SndMixState::Idle;
    bool gainsChanged = false;
    std::array<float, kSndMaxChannels> gain{}, targetGain{};
    std::array<float, kSndMaxSends> sendGain{}, targetSendGain{};
    float lastSample = 0;
    std::vector<std::unique_ptr<SndNode>> chain;  // ascending priority
    SndNode* decoder = nullptr;
    SndNode* resampler = nullptr;
    SndNode* lowPass = nullptr;
    SndNode* highPass = nullptr;
};

/// Prepares per-voice records and buses for a voice count and channel count.
void SndMixerInit(int voices, int channels);
void SndMixerFree();
[[nodiscard]] SndVoiceMix& SndMixOf(int voice);
/// Builds a channel voice's chain; kSndNoMemory or kSndBadRequest when the decoder cannot be made.
[[nodiscard]] int SndBuildChain(const SndChainRequest& request);
/// Inserts a node into a voice's chain by its priority.
void SndInsertNode(int voice, std::unique_ptr<SndNode> node);
void SndRemoveNode(int voice, uint16_t priority);
void SndSetChannelGain(int voice, int channel, float gain);
void SndSetSendGain(int voice, int send, float gain);
/// Recomputes the resampling step from the source rate and the voice's 4.12 ratio.
void SndApplyPitch(int voice, uint32_t sourceRate, uint16_t ratio);
[[nodiscard]] uint32_t SndPitchStep(uint32_t sourceRate, uint32_t outputRate, uint16_t ratio);
void SndSetLowPass(int voice, uint32_t hz);
void SndSetHighPass(int voice, uint32_t hz);
/// Mixes interleaved 16-bit output in blocks of at most 256 frames.
void SndMixOutput(int16_t* output, uint32_t frames);
/// Ends a voice's mix: its last sample becomes a tail and the chain goes.
void SndFinishVoiceMix(int voice);
/// The source rate of a voice's chain, for pitch changes.
void SndSetSourceRate(int voice, uint32_t rate);
/// The effect bus hook that runs after the voices are mixed; it adds send returns into the channel buses.
using SndEffectHook = void (*)(int frames, std::span<float* const> channelBuses, std::span<float* const> sendBuses);
void SndSetEffectHook(SndEffectHook hook);
/// Whether a voice wrote to send `send` in the current block.
[[nodiscard]] bool SndSendActive(int send);
void SndSetSendBusActive(int send, bool active);

/// 9-tap windowed-sinc design: kind 2 low-pass, 3 high-pass, 4 band-pass (second cut-off `fc2`).
enum class SndFirKind : uint8_t { LowPass = 2, HighPass = 3, BandPass = 4 };
[[nodiscard]] std::array<float, 5> SndFirDesign(SndFirKind kind, float fc, float fc2 = 0);
/// Runs a symmetric 9-tap filter, keeping 8 samples of history.
struct SndFir9 {
    std::array<float, 5> taps{};
    std::array<float, 8> history{};
    void Run(float* samples, int frames);
};
/// The nearest integer of a float sample, saturated to 16 bits.
[[nodiscard]] int16_t SndFloatToShort(float sample);
/// Device slot k takes internal channel map[k].
[[nodiscard]] std::span<const uint8_t> SndChannelMap(int channels);

}  // namespace audio
