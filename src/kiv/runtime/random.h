// The runtime's random generator: MT19937 seeded on the first draw with 4357 (each further state word the previous
// times 69069), so every run gives the same sequence.
#pragma once

#include <cstdint>

namespace kiv {

[[nodiscard]] uint32_t KivRandomNext();
/// Back to the unseeded state, so that the next draw starts the sequence again.
void KivRandomReset();

}  // namespace kiv
