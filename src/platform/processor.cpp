/*
 * Reads feature bits straight from the CPUID instruction, and the clock from text files of the
 * Linux kernel, where the rated maximum is tried before the listed value. What cannot be read ends
 * as false or 0, not as an error.
 */
#include "platform/processor.h"

#include <cpuid.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr unsigned kStandardFeatures = 1;
constexpr unsigned kExtendedFeatures = 0x80000001;

bool HasFeature(unsigned function, unsigned bit)
{
    // __get_cpuid returns 0 when the processor lacks the function, so its features read as absent.
    // words[3] is the EDX register, which holds the bits that CpuidProbe asks for.
    unsigned words[4] = {};
    return __get_cpuid(function, &words[0], &words[1], &words[2], &words[3]) && (words[3] >> bit & 1);
}

constexpr const char* kMaxFrequencyFile = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
constexpr const char* kCpuInfoFile = "/proc/cpuinfo";
constexpr std::string_view kClockLine = "cpu MHz";
constexpr int64_t kKhzPerMhz = 1000;

/// The rated top clock of the first processor, in kHz; 0 where the host has no frequency scaling.
int64_t MaxFrequencyKhz()
{
    std::ifstream in(kMaxFrequencyFile);
    int64_t khz = 0;
    return in >> khz && khz > 0 ? khz : 0;
}

/// The clock that the processor list reports for the first processor; 0 without one.
int32_t ListedMhz()
{
    std::ifstream in(kCpuInfoFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kClockLine))
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            return 0;
        const std::string number = line.substr(colon + 1);
        char* end = nullptr;
        const double mhz = std::strtod(number.c_str(), &end);
        // A line `cpu MHz : 2900.5` gives 2900. `end` stays at the start when no number was read,
        // and the upper bound keeps the cast within the range of the result.
        return end != number.c_str() && mhz > 0 && mhz < INT32_MAX ? static_cast<int32_t>(mhz) : 0;
    }
    return 0;
}

}  // namespace

int32_t ProcessorMhz()
{
    // 3600000 kHz gives 3600 MHz; a figure too large for the result falls through to the listed
    // clock.
    if (const int64_t khz = MaxFrequencyKhz(); khz > 0 && khz / kKhzPerMhz < INT32_MAX)
        return static_cast<int32_t>(khz / kKhzPerMhz);
    return ListedMhz();
}

CpuFeatures CpuidProbe()
{
    constexpr unsigned kSseBit = 25;
    constexpr unsigned kSse2Bit = 26;
    constexpr unsigned kThreeDNowBit = 31;
    return {HasFeature(kStandardFeatures, kSseBit), HasFeature(kStandardFeatures, kSse2Bit),
            HasFeature(kExtendedFeatures, kThreeDNowBit)};
}

}  // namespace platform
