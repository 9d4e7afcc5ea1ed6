// The franchise's own random stream, from which all league business draws. It is not saved with a franchise.
#pragma once

#include "core/random/rand_gen.h"

#include <cstdint>

namespace franchise {

/// Starts the stream anew from the cycle counter.
void FranRandomStart();

void FranRandomReseed(uint32_t seed);

/// A draw from [low, end); `low`, without a draw, when the range is empty.
int32_t FranRandom(int32_t low, int32_t end);

/// A draw from [0, 1).
float FranRandomReal();

/// The generator itself, for code that takes one.
[[nodiscard]] core::RandGen& FranRandomGenerator();

}  // namespace franchise
