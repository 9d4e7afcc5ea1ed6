// The commentary's own generator: a 192-bit lagged sum with a carry chain, and keyed draws that avoid the values
// drawn lately with the same key, so that a group's pieces do not come round again too soon.

#include "audio/talk/sentence_builder.h"
#include "audio/talk/talk_state.h"

#include <algorithm>

namespace audio {

namespace {

constexpr std::array<uint32_t, 6> kInitialWords{0xF22D0E56, 0x883126E9, 0xC624DD2F, 0x0702C49C, 0x9E353F7D, 0x6FDF3B64};
constexpr uint32_t kSeedSpread = 65537;
constexpr int32_t kWarmUpRange = 10;
constexpr int kMaxCandidates = 32;
constexpr int kLookBack = 33;
constexpr int32_t kMostAvoided = 10;

/// One step of the sum chain w4 += w5, w3 += w4 + c, ... w0 += w1 + c, then the 192-bit number w0..w5 counts up.
uint32_t Step(std::array<uint32_t, 6>& w)
{
    uint32_t old = w[4];
    w[4] = w[4] + w[5];
    uint32_t carry = w[4] < old ? 1 : 0;
    for (int i = 3; i >= 0; --i) {
        old = w[static_cast<size_t>(i)];
        w[static_cast<size_t>(i)] = old + w[static_cast<size_t>(i) + 1] + carry;
        carry = w[static_cast<size_t>(i)] < old ? 1 : 0;
    }
    for (int i = 5; i >= 0; --i) {
        if (++w[static_cast<size_t>(i)] != 0)
            break;
    }
    return w[0];
}

[[nodiscard]] int32_t Bounded(uint32_t word, int32_t range)
{
    // The product is taken in 64 bits: wording weights add up to more than 16 bits' worth.
    return static_cast<int32_t>((uint64_t{word >> 16} * static_cast<uint32_t>(range)) >> 16);
}

[[nodiscard]] int32_t Draw(int32_t range)
{
    return Bounded(Step(Spch().generator.words), range);
}

/// How far back (entries walked) the candidate was last drawn with the key, or -1 when it was not among the
/// last `limit` draws of that key.
[[nodiscard]] int FoundAt(const SpchGenerator& g, int32_t candidate, int32_t key, int32_t limit)
{
    int sameKey = 0;
    for (int back = 0; back < kLookBack && sameKey < limit; ++back) {
        const int at = ((g.position - 1 - back) % kSpchHistoryEntries + kSpchHistoryEntries) % kSpchHistoryEntries;
        const SpchHistoryEntry& entry = g.history[static_cast<size_t>(at)];
        if (entry.key != key)
            continue;
        if (entry.value == candidate)
            return back;
        ++sameKey;
    }
    return -1;
}

}  // namespace

int32_t SpchRandom(int32_t range, int32_t key)
{
    if (range <= 0)
        return 0;
    if (key == kSpchNoKey)
        return Draw(range);
    SpchGenerator& g = Spch().generator;
    const int32_t limit = std::min(range / 2, kMostAvoided);
    int32_t best = 0;
    int bestDepth = -1;
    int32_t taken = -1;
    for (int c = 0; c < kMaxCandidates && taken < 0; ++c) {
        const int32_t candidate = Draw(range);
        const int depth = FoundAt(g, candidate, key, limit);
        if (depth < 0)
            taken = candidate;
        else if (depth > bestDepth) {
            bestDepth = depth;
            best = candidate;
        }
    }
    if (taken < 0)
        taken = best;
    g.history[static_cast<size_t>(g.position)] = {static_cast<int16_t>(taken), static_cast<int16_t>(key)};
    g.position = (g.position + 1) % kSpchHistoryEntries;
    return taken;
}

void SpchSeed(uint32_t seed)
{
    SpchGenerator& g = Spch().generator;
    const uint32_t x = seed * kSeedSpread;
    for (size_t i = 0; i < g.words.size(); ++i)
        g.words[i] = kInitialWords[i] + x;
    g.history.fill({});
    g.position = 0;
    const int discards = 32 - static_cast<int32_t>(x) % 32;
    for (int i = 0; i < discards; ++i)
        (void)Draw(kWarmUpRange);  // a warm-up draw: only its effect on the generator is wanted
}

}  // namespace audio
