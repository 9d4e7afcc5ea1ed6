// Picks from 0 to n - 1 at random, each value once before any comes again.
#pragma once

#include "core/random/random_streams.h"

#include <vector>

namespace core {

struct NoRepeatPicker {
    NoRepeatPicker(size_t values, RandomStream from) : given(values), stream(from) {}

    std::vector<bool> given;
    RandomStream stream;
};

/// The picker must have at least one value.
int32_t NoRepeatPick(NoRepeatPicker& picker);

}  // namespace core
