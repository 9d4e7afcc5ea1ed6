// Decodes the fuzzer's bytes as a user's MPEG audio file: damaged frames, tags that claim more than the file holds and
// files of no audio at all fail or decode, and never read past their bytes.
#include "platform/audio/compressed_audio.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    platform::DecodedAudio decoded;
    std::string error;
    const bool ok = platform::DecodeMpegAudio(file, decoded, error);
    // A success always carries sound of a known shape; a failure always says why.
    if (ok && (decoded.samples.empty() || decoded.channels <= 0 || decoded.rate <= 0 ||
               decoded.samples.size() % static_cast<size_t>(decoded.channels) != 0))
        std::abort();
    if (!ok && error.empty())
        std::abort();
    return 0;
}
