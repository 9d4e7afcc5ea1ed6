/*
 * Holds one of three generators in a variant; the kind chosen at construction decides which Next()
 * a draw runs. RandFloat calls it and caps the result, and RandInt scales that draw to a range, so
 * both advance the same state. Scaling goes through Real24, which rounds toward zero.
 */
#include "core/random/rand_gen.h"

#include "core/memory/heap.h"
#include "core/real24.h"
#include "platform/clock.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr float kLargestDraw = 0.99999988f;
constexpr int32_t kSubtractiveModulus = 1'000'000'000;
constexpr uint32_t kSubtractiveValues = 55;

int32_t MinimalStandardStep(int32_t state)
{
    constexpr int64_t kMultiplier = 16807;
    // The product needs 64 bits. A seed above INT32_MAX starts as a negative state, whose
    // remainder is negative too; the next line brings it into range.
    const auto next = static_cast<int32_t>(kMultiplier * state % INT32_MAX);
    return next < 0 ? next + INT32_MAX : next;
}

// Expects both values in [0, 1000000000) and wraps the result back into it: 3 - 5 gives 999999998.
int32_t Difference(int32_t a, int32_t b)
{
    return a < b ? a - b + kSubtractiveModulus : a - b;
}

}  // namespace

RandGen::RandGen(RandKind kind, uint32_t seed) : RandGen(seed)
{
    if (kind == RandKind::Shuffled)
        state_ = Shuffled(seed);
    else if (kind == RandKind::Subtractive)
        state_ = Subtractive(seed);
}

float RandGen::Congruential::Next()
{
    constexpr uint32_t kMultiplier = 1664525;
    constexpr uint32_t kIncrement = 1013904223;
    state = state * kMultiplier + kIncrement;
    return (Real24(0x1p-32f) * state).Float();
}

// Zero would stay zero under multiplication, so seed 0 becomes 1.
RandGen::Shuffled::Shuffled(uint32_t seed) : state(seed == 0 ? 1 : static_cast<int32_t>(seed))
{
    constexpr int kWarmUpSteps = 8;
    for (int step = 0; step < kWarmUpSteps; ++step)
        state = MinimalStandardStep(state);
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry)
        *entry = state = MinimalStandardStep(state);
    last = table[0];
}

float RandGen::Shuffled::Next()
{
    // Splits the 31-bit range into 32 parts of 2^26, one for each table entry: 200000000 falls in
    // entry 2.
    constexpr int32_t kValuesPerEntry = 0x4000000;
    constexpr float kScale = 4.656396e-10f;
    state = MinimalStandardStep(state);
    last = std::exchange(table[last / kValuesPerEntry], state);
    return (Real24(kScale) * state).Float();
}

RandGen::Subtractive::Subtractive(uint32_t seed)
{
    constexpr uint32_t kSeedBase = 161803398;
    constexpr uint32_t kStride = 21;
    constexpr uint32_t kLag = 30;
    constexpr int kWarmUpRounds = 4;

    // A seed above the base goes negative: 161803399 gives -1, which the next line turns into
    // 999999999.
    int32_t previous = static_cast<int32_t>(kSeedBase - std::max(seed, 1u)) % kSubtractiveModulus;
    previous = Difference(previous, 0);  // a large seed must not leave negative values behind
    values[kSubtractiveValues] = previous;
    int32_t next = 1;
    for (uint32_t i = 1; i < kSubtractiveValues; ++i) {
        // 21 and 55 have no common factor, so the loop reaches each of the entries 1 to 54 once.
        values[kStride * i % kSubtractiveValues] = next;
        previous = std::exchange(next, Difference(previous, next));
    }
    for (int round = 0; round < kWarmUpRounds; ++round)
        for (uint32_t i = 1; i <= kSubtractiveValues; ++i)
            values[i] = Difference(values[i], values[1 + (i + kLag) % kSubtractiveValues]);
}

float RandGen::Subtractive::Next()
{
    first = first % kSubtractiveValues + 1;
    second = second % kSubtractiveValues + 1;
    values[first] = Difference(values[first], values[second]);
    return (Real24(1e-9f) * values[first]).Float();
}

RandGen* RandCreate(RandKind kind, uint32_t seed)
{
    return MemNew<RandGen>(kind, seed);
}

void RandDestroy(RandGen* generator)
{
    MemDelete(generator);
}

float RandFloat(RandGen& generator)
{
    // A congruential state of 4294967295 scales to 0.99999994, which the cap lowers to 0.99999988.
    return std::min(std::visit([](auto& state) { return state.Next(); }, generator.state_), kLargestDraw);
}

int32_t RandInt(RandGen& generator, int32_t n)
{
    // A draw of 0.75 with n = 10 gives 7.5 and so 7. With n zero or negative the product is never
    // below n.
    const Real24 product = Real24(RandFloat(generator)) * n;
    return product < n ? product.Truncate() : 0;
}

bool RandCopy(RandGen& destination, const RandGen& source)
{
    // Assignment alone would change the destination's kind.
    if (destination.Kind() != source.Kind()) {
        SetLastErrorCode(ErrorCode::MathBadArgument);
        return false;
    }
    destination = source;
    return true;
}

size_t RandStateSize(const RandGen& generator)
{
    // Counts the active kind's state, not the variant's room for the largest: 8 bytes for
    // Congruential, 236 for Subtractive.
    return sizeof(RandKind) + std::visit([](const auto& state) { return sizeof(state); }, generator.state_);
}

uint32_t CpuCycleSeed()
{
    return static_cast<uint32_t>(platform::Cycles() >> 2);
}

}  // namespace core
