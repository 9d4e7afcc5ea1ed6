/*
 * Draws and reseeds share one generator, built on first use, so a reseed changes all later draws.
 */
#include "franchise/season/fran_random.h"

namespace franchise {

core::RandGen& FranRandomGenerator()
{
    static core::RandGen generator;
    return generator;
}

void FranRandomStart()
{
    FranRandomReseed(core::CpuCycleSeed());
}

void FranRandomReseed(uint32_t seed)
{
    FranRandomGenerator() = core::RandGen(seed);
}

int32_t FranRandom(int32_t low, int32_t end)
{
    // With 3 and 7 the span is 4, giving 3 to 6.
    return low >= end ? low : low + core::RandInt(FranRandomGenerator(), end - low);
}

float FranRandomReal()
{
    return core::RandFloat(FranRandomGenerator());
}

}  // namespace franchise
