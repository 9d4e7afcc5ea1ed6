// What the processor can do, as far as the choice of matrix library and the quality defaults care.
#pragma once

#include <cstdint>

namespace platform {

struct CpuFeatures {
    bool sse = false;
    bool sse2 = false;
    bool threeDNow = false;
};

[[nodiscard]] CpuFeatures CpuidProbe();

/// The processor's highest clock in MHz, as the host reports it; 0 when it does not say.
[[nodiscard]] int32_t ProcessorMhz();

}  // namespace platform
