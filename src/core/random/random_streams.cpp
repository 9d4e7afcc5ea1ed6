/*
 * Keeps an array of generators in a state block and lets the draw functions pick one by stream
 * number. Draws from the game stream also advance a draw count and a running check; other streams
 * leave both alone. CreateRandomStreams must have run first, as the draw functions go through
 * Streams(), which panics without the block.
 */
#include "core/random/random_streams.h"

#include "core/math/scalar.h"
#include "core/random/rand_gen.h"
#include "core/real24.h"
#include "core/state/state_blocks.h"

#include <cstring>

namespace core {
namespace {

// The generators lie in an array of their own, count long, which the block's free callback
// releases.
struct RandomStreams {
    uint8_t count;
    uint32_t seed;
    uint32_t draws;
    uint32_t check;
    RandGen* generators;
};

/// Only the game stream goes into the compact record: the others run on through a restore from it.
struct SavedStreams {
    uint32_t seed;
    uint32_t draws;
    uint32_t check;
    RandGen game;
};

RandomStreams* streams = nullptr;

RandomStreams& Streams()
{
    if (!streams)
        Panic("the random streams were used while they did not exist");
    return *streams;
}

RandGen& Generator(RandomStream stream)
{
    if (static_cast<uint8_t>(stream) >= Streams().count)
        Panic("there is no such random stream");
    return streams->generators[static_cast<uint8_t>(stream)];
}

// With a second block the result is 1 when draws, seed or count differ and 0 when they agree;
// without one it is the running check.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto& a = *static_cast<const RandomStreams*>(data);
    const auto* b = static_cast<const RandomStreams*>(other);
    return b ? a.draws != b->draws || a.seed != b->seed || a.count != b->count : a.check;
}

void Save(const void* data, std::byte* record)
{
    const auto& from = *static_cast<const RandomStreams*>(data);
    const SavedStreams saved = {from.seed, from.draws, from.check, from.generators[0]};
    std::memcpy(record, &saved, sizeof saved);
}

void Restore(void* data, const std::byte* record)
{
    SavedStreams saved;
    std::memcpy(&saved, record, sizeof saved);
    auto& to = *static_cast<RandomStreams*>(data);
    // The record holds neither the count nor the array's address, so both are carried over from
    // the live block.
    to = {to.count, saved.seed, saved.draws, saved.check, to.generators};
    to.generators[0] = saved.game;
}

}  // namespace

StateBlock* CreateRandomStreams(uint8_t count, uint32_t seed)
{
    StateBlock* block = count == 0 ? nullptr : RegisterStateBlock(kMatchGroup, streams, "rand"_cc);
    if (!block)
        return nullptr;
    auto* generators = MemNewArrayInHeap<RandGen>(MemHeapId::Default, count);
    if (!generators) {
        AbandonStateBlock(*block);
        return nullptr;
    }
    generators[0] = RandGen(seed);
    // Each later stream is seeded by a draw from the one before. These draws bypass RandomInRange,
    // so the game stream's count still starts at 0.
    for (uint8_t i = 1; i < count; ++i)
        generators[i] = RandGen(static_cast<uint32_t>(RandInt(generators[i - 1], INT32_MAX)));

    *static_cast<RandomStreams*>(StateBlockData(*block)) = {.count = count, .seed = seed, .generators = generators};
    StateBlockSetCallbacks(*block, {.free = [](void* data) { MemFree(static_cast<RandomStreams*>(data)->generators); },
                                    .compareOrChecksum = CompareOrChecksum});
    StateBlockSetSaveCallbacks(*block, {Save, [] { return sizeof(SavedStreams); }, Restore});
    CommitStateBlock(*block);
    return block;
}

float RandomUnit(RandomStream stream)
{
    if (stream == RandomStream::Game) {
        ++Streams().draws;
        ++Streams().check;
    }
    return RandFloat(Generator(stream));
}

int32_t RandomInRange(RandomStream stream, int32_t n)
{
    constexpr uint32_t kCheckStep = 7;
    if (stream == RandomStream::Game) {
        ++Streams().draws;
        // Mixes in the range asked for, not the value drawn: from 0, a call with n = 6 gives 13
        // and a second one gives 18.
        Streams().check = (Streams().check ^ static_cast<uint32_t>(n)) + kCheckStep;
    }
    return RandInt(Generator(stream), n);
}

int32_t RandomBetween(RandomStream stream, int32_t low, int32_t high)
{
    // With low 3 and high 5 the range is 3, so 3, 4 or 5 comes up. The range itself must fit in
    // int32_t.
    return low + RandomInRange(stream, high - low + 1);
}

float RandomFloatBetween(RandomStream stream, float low, float high)
{
    // Draws stop at 0.99999988, so the topmost ones count as 1; otherwise the result would stop
    // short of high.
    constexpr float kNearlyOne = 0.99999976f;
    float unit = RandomUnit(stream);
    if (unit >= kNearlyOne)
        unit = 1;
    else if (unit <= kFloatEpsilon)
        unit = 0;
    return (low + (Real24(high) - low) * unit).Float();
}

bool RandomStreamsExist()
{
    return streams != nullptr;
}

uint32_t RandomDrawCountAndSeed()
{
    return Streams().draws + Streams().seed;
}

void ResetRandomCheck()
{
    Streams().check = 0;
}

RandomCheck RandomCheckEntry()
{
    // The pointer leads to the live check, so it is valid only while the block exists.
    return {"RAND"_cc, &Streams().check};
}

}  // namespace core
