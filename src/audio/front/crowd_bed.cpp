// How the sound data's reaction and pause objects are heard; the crowd object's bed is the crowd module's own, a sound
// program that follows its intensity. A reaction plays a crowd burst whose volume follows the reaction's envelope of
// up to four segments; the pause object quiets the bursts that still sound. The hooks hang on the two classes once
// the match's event data is registered.
#include "audio/front/crowd.h"
#include "audio/front/crowd_state.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/registry.h"
#include "core/random/random_streams.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace audio {

namespace {

constexpr uint16_t kEventBlockId = 2911;
constexpr std::array<ShrQuery, 2> kClasses = {{
    {"Reaction_Event", kEventBlockId, 30532},
    {"Pause_Event", kEventBlockId, 4918},
}};
constexpr int32_t kFullVolume = 127;
constexpr int32_t kPausedLevel = 1;
constexpr size_t kLiveReactions = 4;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kLevelMax = 100;

/// A reaction's burst as it plays: its voice and the envelope's segments still to come.
struct LiveReaction {
    int32_t voice = kSndNothingPlayed;
    ReactionPayload payload{};
    size_t segment = 0;
    int32_t ticksLeft = 0;
    bool started = false;
};

struct CrowdBed {
    std::array<ShrHandle, kClasses.size()> handles{};
    std::array<ShrListener, kClasses.size()> hooks{};
    bool hooked = false;
    std::array<LiveReaction, kLiveReactions> reactions{};
    size_t nextReaction = 0;
};
CrowdBed bed;

/// The burst of a reaction: a cheer for kind 1, a groan (the crowd's oohs) for kind 2, a murmur otherwise.
int32_t BurstCue(const ReactionPayload& payload)
{
    constexpr int32_t kChoices = 3;
    const int32_t draw = core::RandomInRange(core::RandomStream::Scene, kChoices);
    switch (payload.kind) {
    case 1:
        return kCueHitHardFirst + draw;
    case 2:
        return kCueHitMediumFirst + draw;
    default:
        return kCueCheerFirst + 4 * payload.variant + draw;
    }
}

void ReactionCreated(ShrObject*, const void* payload, void*)
{
    LiveReaction& live = bed.reactions[bed.nextReaction];
    bed.nextReaction = (bed.nextReaction + 1) % kLiveReactions;
    live = LiveReaction{};
    std::memcpy(&live.payload, payload, sizeof live.payload);
    live.ticksLeft = live.payload.delay * kTicksPerSecond / kMsPerSecond;
}

/// Runs a reaction's envelope one frame on: each segment ramps the burst to its level over its time.
void StepReaction(LiveReaction& live, int32_t ticks)
{
    if (live.segment >= live.payload.segments.size())
        return;
    live.ticksLeft -= ticks;
    if (live.ticksLeft > 0)
        return;
    if (!live.started) {
        live.started = true;
        // The burst starts at its first segment's level and the envelope takes it on from there.
        const int32_t first = std::max(1, live.payload.segments[0].level * kFullVolume / kLevelMax);
        live.voice = SndPlayCue(BurstCue(live.payload), nullptr, first);
    }
    if (live.voice == kSndNothingPlayed || live.voice < 0)
        return;
    const ReactionSegment& segment = live.payload.segments[live.segment++];
    const int32_t rampTicks = std::max(1, segment.time * kTicksPerSecond / kMsPerSecond);
    // A reaction whose voice has ended already is not faded; the bed goes on to the next segment as ever.
    (void)SndVoiceFade(live.voice, rampTicks, std::max(1, segment.level * kFullVolume / kLevelMax));
    live.ticksLeft = rampTicks;
    if (live.segment == live.payload.segments.size() || segment.time == 0)
        live.segment = live.payload.segments.size();
}

void PauseCreated(ShrObject*, const void*, void*)
{
    constexpr int32_t kPauseFadeTicks = 60;
    for (LiveReaction& live : bed.reactions) {
        if (live.started && live.voice >= 0 && live.voice != kSndNothingPlayed)
            (void)SndVoiceFade(live.voice, kPauseFadeTicks, kPausedLevel);  // an ended voice needs no pause
        live.segment = live.payload.segments.size();
    }
}

constexpr std::array<ShrHookCallback, kClasses.size()> kHooks = {ReactionCreated, PauseCreated};

}  // namespace

void CrowdBedStart()
{
    CrowdBedStop();
    bed = CrowdBed{};
    for (size_t i = 0; i < kClasses.size(); ++i) {
        if (ShrFindClassLocked(bed.handles[i], kClasses[i]) != kShrOk)
            continue;
        bed.hooks[i].onCreate = kHooks[i];
        (void)ShrAddClassHookLocked(bed.handles[i], bed.hooks[i]);  // its class was just found: not refused
    }
    bed.hooked = true;
}

void CrowdBedStop()
{
    if (!std::exchange(bed.hooked, false))
        return;
    for (size_t i = 0; i < kClasses.size(); ++i)
        if (bed.hooks[i].onCreate != nullptr)
            (void)ShrRemoveClassHookLocked(bed.handles[i], bed.hooks[i]);  // a class gone took its hooks
}

void CrowdBedStep(int32_t ticks)
{
    for (LiveReaction& live : bed.reactions)
        StepReaction(live, ticks);
}

}  // namespace audio
