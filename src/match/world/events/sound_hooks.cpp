/*
 * Passes sound requests from the match to whichever hooks are bound, and keeps the gesture
 * counters. The posting functions all funnel into SoundEventPostAt, and each hook is tested for
 * null before its call, so hooks may be bound singly.
 */
#include "match/world/events/sound_hooks.h"

#include "pending/match.h"

namespace match {

namespace {

struct GestureCounters {
    uint8_t started = 0;
    uint8_t played = 0;
    uint8_t ended = 0;
};

struct SoundHookState {
    SoundHooks hooks;
    GestureCounters gestures;
};
SoundHookState state;

}  // namespace

void SetSoundHooks(const SoundHooks& hooks)
{
    // Replaces the whole set, so a hook left null in the new one is unbound.
    state.hooks = hooks;
}

bool SoundHooksBound()
{
    // Only postEvent decides; the other hooks may be bound while this answers false.
    return state.hooks.postEvent != nullptr;
}

void SoundEventPost(uint16_t id)
{
    SoundEventPostAt(id, nullptr, kNoEntity);
}

void SoundEventPostValue(uint16_t id, int32_t value)
{
    SoundEventPostAt(id, nullptr, kNoEntity, value);
}

void SoundEventPostAt(uint16_t id, const core::Vec3T* position, EntityHandle object, int32_t p1, int32_t p2, int32_t p3)
{
    if (state.hooks.postEvent != nullptr)
        state.hooks.postEvent(id, position, object, p1, p2, p3);
}

void SoundEventPostPerson(uint16_t id, const FieldEntity& person, int32_t p1, int32_t p2, int32_t p3)
{
    // Passes the address of the person's own position, not a copy.
    SoundEventPostAt(id, &person.position, person.Handle(), p1, p2, p3);
}

void SoundStadiumMusicPlayType(int32_t type, int32_t side)
{
    if (state.hooks.stadiumMusicPlayType != nullptr)
        state.hooks.stadiumMusicPlayType(type, side);
}

void SoundGameEnd()
{
    if (state.hooks.gameEnd != nullptr)
        state.hooks.gameEnd();
}

void SoundDirectorFrame(int32_t timeStep)
{
    if (state.hooks.directorFrame != nullptr)
        state.hooks.directorFrame(timeStep);
}

bool GestureCountersEqual()
{
    const GestureCounters& g = state.gestures;
    // The counters are 8 bits wide and wrap from 255 to 0, so they are compared modulo 256.
    return g.started == g.played && g.played == g.ended;
}

void GestureCountersReset()
{
    state.gestures = {};
}

void GestureCountEnd()
{
    ++state.gestures.ended;
}

float CrowdNoiseFactor()
{
    // A fixed middle level that the rules read; the crowd that is heard follows its own stream and never reaches them.
    constexpr float kCrowdNoise = 0.5f;
    return pending::PracticeDrillActive() ? 0.0f : kCrowdNoise;
}

}  // namespace match
