// What the processor can do, as far as the choice of matrix library cares.
#pragma once

namespace platform {

struct CpuFeatures {
    bool sse = false;
    bool sse2 = false;
    bool threeDNow = false;
};

[[nodiscard]] CpuFeatures CpuidProbe();

}  // namespace platform
