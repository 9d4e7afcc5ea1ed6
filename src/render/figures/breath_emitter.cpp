/*
 * Runs a small state machine for cold breath: a countdown leads to a due check, which either
 * spawns a puff or starts a new wait. BreathEmitterStep makes at most one state change per call,
 * so a puff begins no sooner than the step after its countdown ran out. The emitter holds the id
 * of its running effect, and EndPuff is the one place that gives it back. The temperature hook is
 * shared by all emitters.
 */
#include "render/figures/breath_emitter.h"

#include "core/random/random_streams.h"
#include "pending/render.h"

#include <limits>

namespace render {
namespace {

/// The particle type of a breath puff.
constexpr int32_t kBreathParticle = 0;

struct BreathModule {
    BreathHooks hooks;
};
BreathModule breath;

float NewCountdown(const BreathEmitter& emitter)
{
    // With a minimum of 100 and an extra of 40 the wait is 100 to 139 ticks. An extra of 0 makes
    // no draw, so the scene's stream does not advance.
    const auto extra = static_cast<int32_t>(emitter.extraTicks);
    const int32_t drawn = extra > 0 ? core::RandomInRange(core::RandomStream::Scene, extra) : 0;
    return static_cast<float>(emitter.minimumTicks) + static_cast<float>(drawn);
}

bool ColdEnough()
{
    const std::optional<int32_t> temperature =
        breath.hooks.temperature != nullptr ? breath.hooks.temperature() : std::nullopt;
    // An unbound hook or an absent temperature counts as too warm. A day of 32 passes, one of 33
    // does not.
    return temperature && *temperature <= kBreathColdest;
}

void EndPuff(BreathEmitter& emitter)
{
    if (emitter.puff != kNoBreathPuff)
        pending::ParticleEffectRelease(emitter.puff);
    // Clearing the id makes a second call harmless: Stop followed by Release lets the effect go
    // once.
    emitter.puff = kNoBreathPuff;
}

}  // namespace

void BreathSetHooks(const BreathHooks& hooks)
{
    breath.hooks = hooks;
}

BreathEmitter BreathEmitterMake(int32_t bone, uint32_t minimumTicks, uint32_t extraTicks)
{
    BreathEmitter emitter;
    emitter.bone = bone;
    emitter.minimumTicks = minimumTicks;
    emitter.extraTicks = extraTicks;
    emitter.countdown = NewCountdown(emitter);
    return emitter;
}

void BreathEmitterEnable(BreathEmitter& emitter)
{
    emitter.enabled = true;
}

void BreathEmitterStop(BreathEmitter& emitter)
{
    EndPuff(emitter);
    emitter.enabled = false;
    emitter.state = BreathState::Waiting;
    emitter.countdown = NewCountdown(emitter);
}

void BreathEmitterStep(BreathEmitter& emitter, float ticks, const core::Mat4& bone)
{
    switch (emitter.state) {
    case BreathState::Waiting:
        emitter.countdown -= ticks;
        // Ticks past zero are not carried over, since the next countdown starts afresh.
        if (emitter.countdown <= 0)
            emitter.state = BreathState::Due;
        return;
    case BreathState::Due:
        if (emitter.enabled && ColdEnough()) {
            emitter.puff = pending::ParticleEffectSpawn(kBreathParticle, bone, emitter.strength);
            // The state moves on even when the spawn gives no puff. The next step then finds
            // kNoBreathPuff and returns to waiting, rather than trying again at once.
            emitter.state = BreathState::Puffing;
            if (emitter.puff != kNoBreathPuff)
                pending::ParticleEffectPlace(emitter.puff, bone);
            return;
        }
        emitter.state = BreathState::Waiting;
        emitter.countdown = NewCountdown(emitter);
        return;
    case BreathState::Puffing:
        if (emitter.enabled && emitter.puff != kNoBreathPuff)
            pending::ParticleEffectPlace(emitter.puff, bone);
        // A puff is over once its effect has faded to the least intensity there is.
        if (emitter.puff == kNoBreathPuff ||
            pending::ParticleEffectIntensity(emitter.puff) <= std::numeric_limits<float>::denorm_min()) {
            EndPuff(emitter);
            emitter.state = BreathState::Waiting;
            emitter.countdown = NewCountdown(emitter);
        }
        return;
    }
}

void BreathEmitterRelease(BreathEmitter& emitter)
{
    // The state is left alone: an emitter released in mid-puff and stepped again finds no puff and
    // begins a new wait.
    EndPuff(emitter);
}

}  // namespace render
