// Hands the fuzzer's bytes to the movie image reader as a whole image (the first word places the root record) and
// drops whatever it accepts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kiv/display/movie_image.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"

namespace {

constexpr size_t kHeaderBytes = 12;

void StartRuntime()
{
    kiv::KivUserFunctions host;
    host.memAlloc = std::malloc;
    host.memFree = std::free;
    if (!kiv::KivCreatePools(host, 65536, 16384, 65536, 16384))
        std::abort();
    kiv::KivInitialize(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartRuntime(), true);
    (void)started;
    if (size < kHeaderBytes)
        return 0;
    uint32_t root = 0;
    uint32_t valueTable = 0;
    uint32_t valueCount = 0;
    std::memcpy(&root, data, 4);
    std::memcpy(&valueTable, data + 4, 4);
    std::memcpy(&valueCount, data + 8, 4);
    const std::span<const uint8_t> image(data, size);
    kiv::KivActionProgram program({image, valueTable, valueCount});
    std::unique_ptr<kiv::KivMovieImage> movie;
    (void)kiv::KivReadMovieImage(image, root, program, nullptr, movie);
    movie.reset();
    kiv::KivReleasePass();
    return 0;
}
