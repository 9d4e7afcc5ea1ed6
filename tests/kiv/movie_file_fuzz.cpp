// Hands the fuzzer's bytes to the movie file parser as a header item and an image (the first byte, times 8, is the
// header's length), and plays what it accepts for a few frames: timelines, clip actions, frame scripts and drawing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kiv/display/cih.h"
#include "kiv/display/frame_step.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/display/movie_file.h"
#include "kiv/display/render.h"
#include "kiv/memory/collector.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"

namespace {

constexpr size_t kHeaderUnit = 8;
constexpr int kFrames = 3;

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
    if (size < 1)
        return 0;
    const size_t headerBytes = std::min<size_t>(size - 1, size_t{data[0]} * kHeaderUnit);
    const std::span<const uint8_t> header(data + 1, headerBytes);
    const std::span<const uint8_t> image(data + 1 + headerBytes, size - 1 - headerBytes);
    std::unique_ptr<kiv::KivMovieDefinition> movie;
    kiv::KivImageError detail = kiv::KivImageError::Ok;
    if (kiv::KivParseMovie(image, header, nullptr, movie, detail) == kiv::KivMovieFileError::Ok) {
        kiv::KivCIH* root = kiv::KivGetLevelRoot(0);
        root->ChangeType(kiv::KivValueType::MovieRoot);
        root->SetCharacterData(std::make_unique<kiv::KivSpriteData>(*movie->displayImage, 0));
        for (int frame = 0; frame < kFrames; ++frame) {
            kiv::KivAdvanceLevels();
            kiv::KivRunActionQueue();
            kiv::KivRenderLevels();
        }
        root->KivCIHGetCharacterData()->Unload(*root);
        root->SetCharacterData(nullptr);
        root->ChangeType(kiv::KivValueType::WaitingRoot);
    }
    movie.reset();
    kiv::KivReleasePass();
    // Cycles the scripts made go now, so that one input's garbage never reaches the next.
    kiv::KivCollect(false);
    return 0;
}
