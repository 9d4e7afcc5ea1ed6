#include "platform/processor.h"

#include <cpuid.h>

namespace platform {
namespace {

constexpr unsigned kStandardFeatures = 1;
constexpr unsigned kExtendedFeatures = 0x80000001;

bool HasFeature(unsigned function, unsigned bit)
{
    unsigned words[4] = {};
    return __get_cpuid(function, &words[0], &words[1], &words[2], &words[3]) && (words[3] >> bit & 1);
}

}  // namespace

CpuFeatures CpuidProbe()
{
    constexpr unsigned kSseBit = 25;
    constexpr unsigned kSse2Bit = 26;
    constexpr unsigned kThreeDNowBit = 31;
    return {HasFeature(kStandardFeatures, kSseBit), HasFeature(kStandardFeatures, kSse2Bit),
            HasFeature(kExtendedFeatures, kThreeDNowBit)};
}

}  // namespace platform
