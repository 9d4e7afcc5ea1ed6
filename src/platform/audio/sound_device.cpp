/*
 * Plays a ring of 16-bit samples, filled by the caller, on an SDL audio device. Opening sets the
 * ring to silence and starts the device, whose callback copies frames out from the read cursor and
 * wraps round for as long as it runs. It does not check whether a stretch has been refilled, so
 * old sound repeats unless the caller keeps writing ahead of the cursor. Opening closes any
 * earlier device first, so the ring is replaced only while no callback reads it.
 */
#include "platform/audio/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace platform {

struct SoundRing::State {
    SDL_AudioDeviceID device = 0;
    bool subsystemStarted = false;
    int channels = 0;
    std::vector<int16_t> ring;
    uint32_t frames = 0;
    std::atomic<uint32_t> readCursor{0};
    std::string lastError;
};

namespace {

// Runs on the host's sound thread: copies frames out of the ring from the read cursor and moves it on.
void DrainRing(void* user, Uint8* stream, int length)
{
    auto& state = *static_cast<SoundRing::State*>(user);
    const auto frameBytes = static_cast<int>(state.channels * sizeof(int16_t));
    int framesWanted = length / frameBytes;
    uint32_t cursor = state.readCursor.load(std::memory_order_relaxed);
    auto* out = reinterpret_cast<int16_t*>(stream);
    while (framesWanted > 0) {
        // Each piece stops at the ring's end: with 1000 frames, the cursor at 900 and 512 wanted,
        // 100 are copied, then 412 from the start, leaving the cursor at 412. The ring must hold
        // at least one frame.
        const int piece = std::min<int>(framesWanted, static_cast<int>(state.frames - cursor));
        std::memcpy(out, state.ring.data() + static_cast<size_t>(cursor) * state.channels,
                    static_cast<size_t>(piece) * frameBytes);
        out += static_cast<size_t>(piece) * state.channels;
        framesWanted -= piece;
        cursor = (cursor + piece) % state.frames;
    }
    state.readCursor.store(cursor, std::memory_order_relaxed);
}

}  // namespace

SoundRing::SoundRing() : state_(std::make_unique<State>()) {}
SoundRing::~SoundRing()
{
    Close();
}

SoundOpenResult SoundRing::Open(int channels, uint32_t rate, uint32_t frames)
{
    Close();
    if (!state_->subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            state_->lastError = SDL_GetError();
            return SoundOpenResult::NoDriver;
        }
        state_->subsystemStarted = true;
    }
    if (SDL_GetNumAudioDevices(0) == 0 && SDL_GetCurrentAudioDriver() == nullptr) {
        state_->lastError = "no sound device";
        return SoundOpenResult::NoDriver;
    }
    state_->channels = channels;
    state_->frames = frames;
    state_->ring.assign(static_cast<size_t>(frames) * channels, 0);
    state_->readCursor = 0;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 512;  // about 12 ms a callback: below the refill's 10 ms cadence plus its lead
    wanted.callback = DrainRing;
    wanted.userdata = state_.get();
    SDL_AudioSpec got{};
    state_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (state_->device == 0) {
        state_->lastError = SDL_GetError();
        return SoundOpenResult::Failed;
    }
    // SDL opens devices paused, so this starts the callback.
    SDL_PauseAudioDevice(state_->device, 0);
    return SoundOpenResult::Ok;
}

void SoundRing::Close()
{
    // The device goes before the subsystem it belongs to. Both are reset, so closing twice does
    // nothing more.
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
        state_->device = 0;
    }
    if (state_->subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_->subsystemStarted = false;
    }
}

bool SoundRing::IsOpen() const
{
    return state_->device != 0;
}

bool SoundRing::Playing() const
{
    return state_->device != 0 && SDL_GetAudioDeviceStatus(state_->device) == SDL_AUDIO_PLAYING;
}

bool SoundRing::Resume()
{
    if (state_->device == 0)
        return false;
    SDL_PauseAudioDevice(state_->device, 0);
    return Playing();
}

uint32_t SoundRing::ReadCursor() const
{
    // The relaxed load gives a position only and orders no sample access; the lock does that.
    return state_->readCursor.load(std::memory_order_relaxed);
}
std::span<int16_t> SoundRing::Frames()
{
    // The span points into the ring itself, so it has to be fetched again after another open.
    return state_->ring;
}

void SoundRing::Lock()
{
    // The callback waits while the lock is held, so hold it briefly and pair it with an unlock.
    if (state_->device != 0)
        SDL_LockAudioDevice(state_->device);
}

void SoundRing::Unlock()
{
    if (state_->device != 0)
        SDL_UnlockAudioDevice(state_->device);
}

std::string SoundRing::LastError() const
{
    return state_->lastError;
}

}  // namespace platform
