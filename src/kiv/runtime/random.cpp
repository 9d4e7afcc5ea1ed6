/*
 * Words are drawn from one shared 624-word table that is renewed in place whenever all of it has
 * been used. A draw seeds the table if needed, reloads it if spent, then mixes one word.
 */
#include "kiv/runtime/random.h"

#include <array>

namespace kiv {

namespace {

constexpr uint32_t kStateWords = 624;
constexpr uint32_t kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DF;
constexpr uint32_t kUpperBit = 0x80000000;
constexpr uint32_t kLowerBits = 0x7FFFFFFF;
constexpr uint32_t kSeed = 4357;
constexpr uint32_t kSeedMultiplier = 69069;

struct RandomState {
    std::array<uint32_t, kStateWords> words{};
    // Up to 623 this is the index of the next word; 624 means spent, 625 unseeded.
    uint32_t next = kStateWords + 1;
};
RandomState state;

void Seed(uint32_t seed)
{
    state.words[0] = seed | 1;
    for (uint32_t i = 1; i < kStateWords; ++i)
        state.words[i] = state.words[i - 1] * kSeedMultiplier;
    state.next = kStateWords;
}

void Reload()
{
    // The order must ascend: from index 227 on, the word 397 places ahead wraps round to one
    // already renewed in this pass.
    for (uint32_t i = 0; i < kStateWords; ++i) {
        const uint32_t y = (state.words[i] & kUpperBit) | (state.words[(i + 1) % kStateWords] & kLowerBits);
        state.words[i] = state.words[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
    }
    state.next = 0;
}

}  // namespace

uint32_t KivRandomNext()
{
    if (state.next > kStateWords)
        Seed(kSeed);
    if (state.next == kStateWords)
        Reload();
    uint32_t y = state.words[state.next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680;
    y ^= (y << 15) & 0xEFC60000;
    y ^= y >> 18;
    return y;
}

void KivRandomReset()
{
    state.next = kStateWords + 1;
}

}  // namespace kiv
