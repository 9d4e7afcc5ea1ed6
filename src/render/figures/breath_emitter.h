// The cold-breath puffs of a character: an emitter waits a while, falls due, and, when breath is wanted and the game
// day is at freezing or below, puffs at one of the character's bones and follows it until the puff has faded; then it
// waits again. The waits are a minimum and a random extra, drawn from the scene's stream, so that the puffs of a crowd
// of people never move a draw of the game's. Puffs are the particle effects of the scene.
#pragma once

#include "core/math/matrix.h"

#include <cstdint>
#include <optional>

namespace render {

/// The character set-ups' emitter: at the head, a puff at most every 100 ticks and a random 0 to 39 more.
inline constexpr int32_t kBreathBone = 13;
inline constexpr uint32_t kBreathMinimumTicks = 100;
inline constexpr uint32_t kBreathExtraTicks = 40;
/// The warmest game day (degrees Fahrenheit) whose air shows a breath.
inline constexpr int32_t kBreathColdest = 32;
inline constexpr int32_t kNoBreathPuff = -1;

enum class BreathState : uint8_t { Waiting = 0, Due = 1, Puffing = 2 };

struct BreathEmitter {
    int32_t bone = kBreathBone;
    uint32_t minimumTicks = kBreathMinimumTicks;
    uint32_t extraTicks = kBreathExtraTicks;
    BreathState state = BreathState::Waiting;
    float countdown = 0;
    bool enabled = false;
    int32_t puff = kNoBreathPuff;  ///< the particle effect of the running puff
    float strength = 1.0f;         ///< how thick the puffs are that it gives off
};

/// What the emitters read of the game: the game day's temperature (none outside a match). The shell binds it.
struct BreathHooks {
    std::optional<int32_t> (*temperature)() = nullptr;
};
void BreathSetHooks(const BreathHooks& hooks);

/// An emitter waiting its first countdown: the minimum and a random extra.
[[nodiscard]] BreathEmitter BreathEmitterMake(int32_t bone, uint32_t minimumTicks, uint32_t extraTicks);
/// Breath is wanted: a due emitter may puff.
void BreathEmitterEnable(BreathEmitter& emitter);
/// Breath is not wanted: a running puff ends, the emitter is disabled and waits a new countdown.
void BreathEmitterStop(BreathEmitter& emitter);
/// `ticks` on: a waiting emitter counts down and falls due; a due one puffs at the bone (its world transform) when
/// enabled on a cold enough day, else waits again; a puff follows the bone while enabled and, once faded, is let go.
void BreathEmitterStep(BreathEmitter& emitter, float ticks, const core::Mat4& bone);
/// Lets a running puff go, as the character goes.
void BreathEmitterRelease(BreathEmitter& emitter);

}  // namespace render
