// The sound synthesiser: makes each recipe of the sound catalogue (a whistle, a pad's hit, a crowd's cheer, a menu's
// click) as 16-bit mono samples from a seed, with a generator of its own so that one seed gives the same bytes on
// every machine. Loops (rain, wind, crowd beds) come out seamless: their end is blended into their start.
#pragma once

#include "audio/front/sound_catalogue.h"

#include <cstdint>
#include <vector>

namespace content::sound {

struct Patch {
    std::vector<int16_t> samples;
    bool loops = false;
};

/// One sound of a recipe; `variation` and `seed` pick its detail, `strength` (0..1) its size where that applies.
[[nodiscard]] Patch Synthesise(audio::SndRecipe recipe, uint32_t variation, uint32_t seed, uint32_t rate,
                               float strength);

}  // namespace content::sound
