// The game's numbered random streams. They live in the state block 'rand', so a replay repeats their draws.
// The streams exist from CreateRandomStreams until their state block group is detached or destroyed.
#pragma once

#include "core/four_cc.h"

#include <cstdint>

namespace core {

struct StateBlock;

enum class RandomStream : uint8_t {
    Game,   ///< counted and checked: all that decides a result
    Scene,  ///< sound, scene and animation, which must not disturb the game's draws
};

inline constexpr uint8_t kRandomStreamCount = 2;

/// Registers the streams in the open state block group; all of them follow from the one seed. Null on failure.
[[nodiscard]] StateBlock* CreateRandomStreams(uint8_t count, uint32_t seed);

/// Whether the streams have been made and not yet destroyed.
[[nodiscard]] bool RandomStreamsExist();

/// A draw from [0, 1).
float RandomUnit(RandomStream stream);

/// A draw from [0, n).
int32_t RandomInRange(RandomStream stream, int32_t n);

/// A draw from [low, high].
int32_t RandomBetween(RandomStream stream, int32_t low, int32_t high);

/// A draw from [low, high]; both ends can come up.
float RandomFloatBetween(RandomStream stream, float low, float high);

/// The seed plus the number of draws from the game stream.
[[nodiscard]] uint32_t RandomDrawCountAndSeed();

void ResetRandomCheck();

/// What two peers compare to learn that they have made the same draws.
struct RandomCheck {
    FourCc tag;
    const uint32_t* value;
};

[[nodiscard]] RandomCheck RandomCheckEntry();

}  // namespace core
