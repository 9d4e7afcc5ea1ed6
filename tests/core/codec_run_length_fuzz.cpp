// Decodes the fuzzer's bytes, and compresses them and decodes that again.
#include "codec_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace core;
    codec_fuzz::StartOnce();
    const std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> output;
    (void)codec_fuzz::DecodeChecked(GcmpCodecId::Rle1, bytes, output);
    codec_fuzz::RoundTripChecked(GcmpCodecId::Rle1, bytes);
    return 0;
}
