// How the match tells the sound of what happens on the field. The match posts sound events (a hit, the whistle, a
// kick, a cheer's cause) and asks the stadium music for a play's track through hooks that the shell binds to the
// audio director; with nothing bound, as in a match without sound, a post does nothing. Sound reads the match and
// never changes it, so a match plays the same with the hooks bound or not.
#pragma once

#include "core/math/vector.h"
#include "match/people/entity.h"

#include <cstdint>

namespace match {

struct SoundHooks {
    void (*postEvent)(uint16_t id, const core::Vec3T* position, EntityHandle object, int32_t p1, int32_t p2,
                      int32_t p3) = nullptr;
    /// A stadium track of a type (0 after a muffed punt) for a side.
    void (*stadiumMusicPlayType)(int32_t type, int32_t side) = nullptr;
    /// The crowd's answer to the final score, as the game ends.
    void (*gameEnd)() = nullptr;
    /// The sound director's step, once a frame after the match's own, with the frame's time step.
    void (*directorFrame)(int32_t timeStep) = nullptr;
};
/// Binds the hooks; a default-made set unbinds them.
void SetSoundHooks(const SoundHooks& hooks);
[[nodiscard]] bool SoundHooksBound();

/// Posts a sound event with no position and no person.
void SoundEventPost(uint16_t id);
/// Posts a sound event with no position and no person, and one value.
void SoundEventPostValue(uint16_t id, int32_t value);
/// Posts a sound event at a position, naming a person (kNoEntity for none), with three values.
void SoundEventPostAt(uint16_t id, const core::Vec3T* position, EntityHandle object, int32_t p1 = 0, int32_t p2 = 0,
                      int32_t p3 = 0);
/// Posts a sound event at the person's position, naming him.
void SoundEventPostPerson(uint16_t id, const FieldEntity& person, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0);
void SoundStadiumMusicPlayType(int32_t type, int32_t side);
void SoundGameEnd();
/// The frame time step with which the match runs the sound director: two sixtieths of a second.
inline constexpr int32_t kSoundDirectorTimeStep = 2;
/// Runs the sound director's frame; the director reads the match and never changes it.
void SoundDirectorFrame(int32_t timeStep);

// The speech's gesture counters: gestures started, played and ended, 8 bits each and 0 at a match's set-up. A
// speaking person's mouth follows his line only while they agree; the match's flow clears them at each new play.
/// Whether the three counters agree.
[[nodiscard]] bool GestureCountersEqual();
void GestureCountersReset();
/// A speaking person's gesture has finished.
void GestureCountEnd();

/// The crowd's noise as the rules read it: 0.5, or 0 while a practice drill runs.
[[nodiscard]] float CrowdNoiseFactor();

}  // namespace match
