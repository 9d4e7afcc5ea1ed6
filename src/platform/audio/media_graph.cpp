/*
 * Plays one decoded sound file at a time through an SDL audio device of its own. Rendering reads
 * the file, picks a decoder by its leading bytes, converts the sound to 44100 Hz stereo and swaps
 * the samples in. The first run opens the device, whose callback then copies samples out on SDL's
 * audio thread, while position, gain and completion pass between the threads as atomics. The
 * sample vector is not atomic, so replacing it needs the device lock, which SDL holds during the
 * callback. Running, pausing, stopping and setting the volume all fail until a file with samples
 * has been rendered.
 */
#include "platform/audio/media_graph.h"

#include "platform/audio/compressed_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

namespace platform {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr uint16_t kDeviceFrames = 2048;
constexpr int32_t kSilentVolume = -10000;
constexpr double kHundredthsPerDecibel = 100.0;
constexpr double kDecibelsPerTenfold = 20.0;
constexpr std::string_view kWaveTag = "RIFF";
/// Larger than any sound file of the longest track taken, at any bit rate such files use.
constexpr std::streamoff kLargestFile = std::streamoff{256} << 20;

}  // namespace

struct MediaGraph::State {
    SDL_AudioDeviceID device = 0;
    bool audioStarted = false;
    std::vector<int16_t> samples;  ///< interleaved stereo at the output rate
    std::atomic<uint64_t> frame{0};
    std::atomic<float> gain{1.0f};
    std::atomic<bool> completed{false};
    std::string error;

    static void Fill(void* user, Uint8* stream, int length)
    {
        auto* s = static_cast<State*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        // The length is in bytes, and a stereo frame takes four, so 8192 bytes are 2048 frames.
        const auto wanted = static_cast<size_t>(length) / sizeof(int16_t) / kOutputChannels;
        const uint64_t total = s->samples.size() / kOutputChannels;
        uint64_t at = s->frame.load();
        const float gain = s->gain.load();
        for (size_t k = 0; k < wanted; ++k, ++at) {
            for (int c = 0; c < kOutputChannels; ++c) {
                // The callback has to fill the whole buffer, so frames past the end are written as
                // silence: with 1000 left of 2048 wanted, 1048 silent ones follow.
                const int16_t sample = at < total ? s->samples[at * kOutputChannels + static_cast<uint64_t>(c)] : 0;
                out[k * kOutputChannels + static_cast<size_t>(c)] =
                    static_cast<int16_t>(std::lround(static_cast<float>(sample) * gain));
            }
        }
        // The loop counts on through the silence, so the position is capped at the total.
        // Completion is set as the last frames are handed over, a little before they are heard.
        s->frame.store(std::min(at, total));
        if (at >= total)
            s->completed.store(true);
    }

    bool OpenDevice()
    {
        if (device != 0)
            return true;
        // The subsystem's start is remembered apart from the device, so a retry after a failed
        // device open does not start it twice, and the destructor's single quit balances it.
        if (!audioStarted) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = SDL_GetError();
                return false;
            }
            audioStarted = true;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kOutputRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kOutputChannels;
        wanted.samples = kDeviceFrames;
        wanted.callback = Fill;
        wanted.userdata = this;
        SDL_AudioSpec got{};
        // With no format changes allowed, SDL converts to the hardware's format itself, so the
        // callback can rely on 16-bit stereo at the output rate. The device opens paused and stays
        // silent until it is unpaused.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (device == 0)
            error = SDL_GetError();
        return device != 0;
    }
};

MediaGraph::MediaGraph() : state_(std::make_unique<State>()) {}

MediaGraph::~MediaGraph()
{
    // The device is closed before the state is freed, because its callback holds a pointer to that
    // state.
    if (state_->device != 0)
        SDL_CloseAudioDevice(state_->device);
    if (state_->audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

/// Converts 16-bit samples of the file's own rate and channels into the output's; false with the host's words.
bool ToOutput(std::span<const Uint8> bytes, SDL_AudioFormat format, int channels, int rate, std::vector<int16_t>& out,
              std::string& error)
{
    SDL_AudioCVT convert{};
    const int built = SDL_BuildAudioCVT(&convert, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                        kOutputChannels, kOutputRate);
    if (built < 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL converts in place and may need more room than the input, so the buffer is scaled by its
    // multiplier. Mono at 22050 Hz, for example, grows about fourfold on its way to stereo at
    // 44100 Hz.
    std::vector<Uint8> work(bytes.size() * static_cast<size_t>(std::max(convert.len_mult, 1)));
    std::ranges::copy(bytes, work.begin());
    convert.buf = work.data();
    convert.len = static_cast<int>(bytes.size());
    if (built > 0 && SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A build result of 0 means that the formats already match and no conversion ran, so the input
    // length stands. The division drops a stray odd byte.
    const auto length = static_cast<size_t>(built > 0 ? convert.len_cvt : convert.len);
    out.assign(length / sizeof(int16_t), 0);
    std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    return true;
}

/// The file's bytes; false when it cannot be read or is larger than any sound file taken.
bool ReadWholeFile(const std::string& path, std::vector<std::byte>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file's size; -1 covers both a
    // failed open and a failed query. The size is checked before the buffer is allocated.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = "cannot be read";
        return false;
    }
    if (size > kLargestFile) {
        error = "is larger than any sound file taken";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool DecodeWave(const std::string& path, std::vector<int16_t>& out, std::string& error)
{
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &data, &length) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // The conversion copies the samples, so SDL's buffer can be freed right after it, whether or
    // not it succeeded.
    const bool converted = ToOutput({data, length}, spec.format, spec.channels, spec.freq, out, error);
    SDL_FreeWAV(data);
    return converted;
}

bool DecodeCompressed(std::span<const std::byte> file, std::vector<int16_t>& out, std::string& error)
{
    DecodedAudio decoded;
    if (!DecodeMpegAudio(file, decoded, error))
        return false;
    const std::span<const Uint8> bytes(reinterpret_cast<const Uint8*>(decoded.samples.data()),
                                       decoded.samples.size() * sizeof(int16_t));
    return ToOutput(bytes, AUDIO_S16SYS, decoded.channels, decoded.rate, out, error);
}

}  // namespace

bool MediaGraph::RenderFile(const std::string& path)
{
    State& s = *state_;
    std::vector<std::byte> file;
    // Decoding goes into a local vector, so a file that fails leaves the samples rendered before
    // untouched.
    std::vector<int16_t> samples;
    bool decoded = ReadWholeFile(path, file, s.error);
    if (decoded) {
        // Whatever does not start with the tag is tried as MPEG audio. The size test keeps the
        // comparison inside files shorter than four bytes.
        const bool wave =
            file.size() >= kWaveTag.size() && std::memcmp(file.data(), kWaveTag.data(), kWaveTag.size()) == 0;
        decoded = wave ? DecodeWave(path, samples, s.error) : DecodeCompressed(file, samples, s.error);
    }
    if (!decoded) {
        s.error = path + ": " + s.error;
        return false;
    }
    // Samples, position and completion change together under the lock, so the callback cannot pair
    // the new samples with the old position. Without a device there is no callback to hold off.
    if (s.device != 0)
        SDL_LockAudioDevice(s.device);
    s.samples = std::move(samples);
    s.frame.store(0);
    s.completed.store(false);
    if (s.device != 0)
        SDL_UnlockAudioDevice(s.device);
    return true;
}

bool MediaGraph::Run()
{
    State& s = *state_;
    // The samples are tested first, so no device is opened when there is nothing to play.
    if (s.samples.empty() || !s.OpenDevice())
        return false;
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

bool MediaGraph::Pause()
{
    State& s = *state_;
    if (s.samples.empty())
        return false;
    // Before the first run there is no device to pause, and the call still succeeds.
    if (s.device != 0)
        SDL_PauseAudioDevice(s.device, 1);
    return true;
}

bool MediaGraph::Stop()
{
    State& s = *state_;
    if (s.samples.empty())
        return false;
    if (s.device != 0)
        SDL_PauseAudioDevice(s.device, 1);
    return true;
}

bool MediaGraph::SetVolume(int32_t hundredthsOfDecibel)
{
    if (state_->samples.empty())
        return false;
    // The upper bound of 0 keeps the gain at 1 or below, so the callback's product always fits 16
    // bits. -2000 is -20 dB, a gain of 0.1; the lowest level gives exactly 0, not the 0.00001 of
    // the formula.
    const int32_t level = std::clamp(hundredthsOfDecibel, kSilentVolume, 0);
    const double decibels = level / kHundredthsPerDecibel;
    state_->gain.store(level <= kSilentVolume ? 0.0f
                                              : static_cast<float>(std::pow(10.0, decibels / kDecibelsPerTenfold)));
    return true;
}

bool MediaGraph::Completed() const
{
    return state_->completed.load();
}

uint64_t MediaGraph::Position() const
{
    return state_->frame.load();
}

std::string MediaGraph::LastError() const
{
    return state_->error;
}

}  // namespace platform
