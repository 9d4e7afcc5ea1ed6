/*
 * Opens SDL audio devices for capture and playback, and lets capture draw on a file instead. A
 * capture device fills the ring from SDL's thread through a callback, while a file fills it on the
 * caller's thread, and only when the write position is asked for. Both go through the same append
 * step, so a reader handles them alike. Playback has no callback and hands its blocks to SDL's
 * queue. An opened device keeps one start of SDL's audio until it is closed.
 */
#include "platform/audio/voice_device.h"

#include "platform/clock.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
constexpr uint32_t kBytesPerSample = 2;
constexpr uint16_t kDeviceSamples = 1024;

struct Source {
    VoiceCaptureSource kind = VoiceCaptureSource::Device;
    std::string path;
};
Source source;

/// SDL's audio is started for each use and let go after it: SDL counts the starts, so the game's own output keeps
/// its own.
bool AudioUp()
{
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void AudioDown()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The names are copied into strings before AudioDown, since SDL owns the text it returns. If SDL
// can't count the devices it gives -1, and the loop doesn't run.
std::vector<std::string> Names(int capture)
{
    std::vector<std::string> names;
    if (!AudioUp())
        return names;
    const int count = SDL_GetNumAudioDevices(capture);
    for (int k = 0; k < count; ++k) {
        if (const char* name = SDL_GetAudioDeviceName(k, capture))
            names.emplace_back(name);
    }
    AudioDown();
    return names;
}

// On success the start made by AudioUp stays held, so whoever closes the device must also call
// AudioDown. On failure nothing stays held and the result is 0, which SDL never gives an opened
// device.
SDL_AudioDeviceID OpenDevice(const std::optional<std::string>& device, uint32_t rate, int capture,
                             SDL_AudioCallback callback, void* user)
{
    if (!AudioUp())
        return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceSamples;
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec got{};
    // The final 0 allows no change of format, so SDL converts where the hardware differs and `got`
    // needs no look. The device opens paused: no samples flow until SDL_PauseAudioDevice is called
    // with 0.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(device ? device->c_str() : nullptr, capture, &wanted, &got, 0);
    if (opened == 0)
        AudioDown();
    return opened;
}

}  // namespace

std::vector<std::string> VoiceCaptureDeviceNames()
{
    return Names(1);
}

std::vector<std::string> VoicePlaybackDeviceNames()
{
    return Names(0);
}

void VoiceSetCaptureSource(VoiceCaptureSource kind, std::string path)
{
    // Only VoiceCaptureRing::Open reads this, so a ring that is already open keeps the source it
    // has.
    source = {kind, std::move(path)};
}

struct VoiceCaptureRing::State {
    SDL_AudioDeviceID device = 0;
    std::mutex lock;  ///< the file source's ring; a device's ring is guarded by the device's own lock
    std::vector<uint8_t> ring;
    uint32_t write = 0;
    uint32_t rate = 0;
    bool open = false;
    bool running = false;
    // The file source.
    bool fromFile = false;
    std::vector<uint8_t> file;
    size_t fileRead = 0;
    uint64_t startMicroseconds = 0;
    // Bytes put into the ring since Start, silence included; it runs past fileRead once the file
    // has ended.
    uint64_t delivered = 0;

    // Overwrites the oldest bytes once the ring is full. In a ring of 8 bytes, a byte written at 7
    // moves `write` to 0.
    void Append(const uint8_t* bytes, size_t count)
    {
        for (size_t k = 0; k < count; ++k) {
            ring[write] = bytes[k];
            write = (write + 1) % static_cast<uint32_t>(ring.size());
        }
    }
    /// The file's samples that the clock says have been recorded by now; silence after its end.
    void DeliverFromFile()
    {
        // At 8000 samples a second, 20,000 microseconds give 160 samples, so 320 bytes are due.
        // Multiplying by the sample size last keeps the count even, so a sample is never split.
        const uint64_t due = (Microseconds() - startMicroseconds) * rate / kMicrosecondsPerSecond * kBytesPerSample;
        while (delivered < due) {
            // After a long gap between calls, more than a ring's worth can be due. It then goes in
            // by pieces of at most one ring, which keeps the file position in step with the clock.
            const size_t count = static_cast<size_t>(std::min<uint64_t>(due - delivered, ring.size()));
            std::vector<uint8_t> piece(count, 0);
            // The piece starts as zeros, so whatever the file can't fill stays silent. With 320
            // bytes due and 100 left in the file, 220 are silence.
            const size_t fromFile = std::min(count, file.size() - std::min(fileRead, file.size()));
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(std::min(fileRead, file.size())), fromFile,
                        piece.begin());
            fileRead += fromFile;
            Append(piece.data(), piece.size());
            delivered += count;
        }
    }
};

namespace {

// SDL calls this on its own thread with the device locked, so Append takes no lock itself.
void CaptureCallback(void* user, Uint8* stream, int length)
{
    auto* state = static_cast<VoiceCaptureRing::State*>(user);
    state->Append(stream, static_cast<size_t>(length));
}

}  // namespace

VoiceCaptureRing::VoiceCaptureRing() : state_(std::make_unique<State>()) {}

VoiceCaptureRing::~VoiceCaptureRing()
{
    Close();
}

bool VoiceCaptureRing::Open(const std::optional<std::string>& device, uint32_t rate, uint32_t bytes)
{
    Close();
    State& s = *state_;
    s.ring.assign(bytes, 0);
    s.rate = rate;
    s.write = 0;
    if (source.kind == VoiceCaptureSource::File) {
        std::ifstream in(source.path, std::ios::binary);
        if (!in)
            return false;
        // The whole file is held in memory, so delivery never waits for the disk.
        s.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        s.fromFile = true;
        s.open = true;
        return true;
    }
    s.device = OpenDevice(device, rate, 1, CaptureCallback, &s);
    s.open = s.device != 0;
    return s.open;
}

void VoiceCaptureRing::Close()
{
    State& s = *state_;
    if (s.device != 0) {
        // Closing ends the callbacks, which use this State, before Open replaces the ring or the
        // destructor frees it.
        SDL_CloseAudioDevice(s.device);
        AudioDown();
    }
    s.device = 0;
    s.open = false;
    s.running = false;
    s.fromFile = false;
    s.file.clear();
}

bool VoiceCaptureRing::IsOpen() const
{
    return state_->open;
}

bool VoiceCaptureRing::Start()
{
    State& s = *state_;
    if (!s.open)
        return false;
    // A second Start can come while the device records; the lock keeps the callback from writing
    // during the reset.
    if (s.device != 0)
        SDL_LockAudioDevice(s.device);
    std::fill(s.ring.begin(), s.ring.end(), 0);
    s.write = 0;
    s.fileRead = 0;
    s.delivered = 0;
    s.startMicroseconds = Microseconds();
    if (s.device != 0) {
        SDL_UnlockAudioDevice(s.device);
        SDL_PauseAudioDevice(s.device, 0);
    }
    s.running = true;
    return true;
}

void VoiceCaptureRing::Stop()
{
    State& s = *state_;
    if (s.device != 0)
        SDL_PauseAudioDevice(s.device, 1);
    s.running = false;
}

bool VoiceCaptureRing::Running() const
{
    return state_->running;
}

uint32_t VoiceCaptureRing::WritePosition()
{
    State& s = *state_;
    if (!s.running)
        return s.write;
    // A file has no thread of its own, so asking for the position is what brings the ring up to
    // date.
    if (s.fromFile) {
        const std::lock_guard guard(s.lock);
        s.DeliverFromFile();
        return s.write;
    }
    SDL_LockAudioDevice(s.device);
    const uint32_t write = s.write;
    SDL_UnlockAudioDevice(s.device);
    return write;
}

void VoiceCaptureRing::Read(uint32_t offset, std::span<uint8_t> out)
{
    State& s = *state_;
    if (s.ring.empty())
        return;
    if (s.device != 0)
        SDL_LockAudioDevice(s.device);
    // Reading 4 bytes from offset 6 of an 8-byte ring takes bytes 6, 7, 0 and 1.
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = s.ring[(offset + k) % s.ring.size()];
    if (s.device != 0)
        SDL_UnlockAudioDevice(s.device);
}

struct VoicePlayback::State {
    SDL_AudioDeviceID device = 0;
    bool playing = false;
};

VoicePlayback::VoicePlayback() : state_(std::make_unique<State>()) {}

VoicePlayback::~VoicePlayback()
{
    Close();
}

bool VoicePlayback::Open(const std::optional<std::string>& device, uint32_t rate)
{
    Close();
    state_->device = OpenDevice(device, rate, 0, nullptr, nullptr);
    return state_->device != 0;
}

void VoicePlayback::Close()
{
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
        AudioDown();
    }
    state_->device = 0;
    state_->playing = false;
}

bool VoicePlayback::IsOpen() const
{
    return state_->device != 0;
}

// Blocks may be queued before Start and wait there. Without an open device, or if SDL refuses the
// block, it is dropped silently.
void VoicePlayback::Queue(std::span<const int16_t> samples)
{
    if (state_->device != 0)
        (void)SDL_QueueAudio(state_->device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void VoicePlayback::Start()
{
    if (state_->device == 0)
        return;
    SDL_PauseAudioDevice(state_->device, 0);
    state_->playing = true;
}

void VoicePlayback::Stop()
{
    if (state_->device == 0)
        return;
    SDL_PauseAudioDevice(state_->device, 1);
    // Pausing alone would keep the rest of the queue, and the next Start would play it.
    SDL_ClearQueuedAudio(state_->device);
    state_->playing = false;
}

bool VoicePlayback::Playing() const
{
    // Turns false when the queue runs dry, though the device is still unpaused: a block queued
    // later plays without another Start.
    return state_->playing && state_->device != 0 && SDL_GetQueuedAudioSize(state_->device) > 0;
}

uint32_t VoicePlayback::Queued() const
{
    return state_->device != 0 ? SDL_GetQueuedAudioSize(state_->device) : 0;
}

}  // namespace platform
