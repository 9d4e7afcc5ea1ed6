// One frame of a full menu screen: 500 clips, each a sprite holding a shape, advanced one tick and drawn through
// the host, in the transform-stack mode the game's host uses.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "kiv/display/cih.h"
#include "kiv/display/display_list.h"
#include "kiv/display/frame_step.h"
#include "kiv/display/render.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"

namespace {

// A three-character movie is built by hand, and its sprite is placed 500 times under the level 0
// root, each copy with one shape inside. The timed loop advances and renders all levels, and the
// host's draw callback counts the shapes that reach it. Pools come before the runtime and are
// freed after it; the movie outlives the root's sprite data, which is built on it.
constexpr int32_t kClips = 500;
constexpr uint32_t kMovie = 0;
constexpr uint32_t kShape = 1;
constexpr uint32_t kSprite = 2;

// At namespace scope the draw callback can reach it without a capture.
int shapesDrawn = 0;

void UpdateAndRenderBench(benchmark::State& state)
{
    kiv::KivUserFunctions host;
    host.memAlloc = std::malloc;
    host.memFree = std::free;
    host.drawShape = [](kiv::KivHostObject, int32_t) { ++shapesDrawn; };
    if (!kiv::KivCreatePools(host, 65536, 16384, 65536, 16384)) {
        state.SkipWithError("no pools");
        return;
    }
    kiv::KivInitialize(nullptr);
    kiv::KivSetRenderFlags(kiv::kiv_render::kTransformStackMode);
    {
        auto movie = std::make_unique<kiv::KivMovieImage>();
        // A character's number is its index here, so the size must cover the highest constant,
        // kSprite = 2.
        movie->characters.resize(3);
        movie->characters[kMovie] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        movie->characters[kMovie]->timeline.frames.resize(1);
        movie->characters[kShape] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
        movie->characters[kShape]->bounds = {0, 0, 20, 20};
        movie->characters[kSprite] = kiv::KivImageCharacter{kiv::KivCharacterType::Sprite};
        movie->characters[kSprite]->timeline.frames.resize(1);
        kiv::KivCIH* root = kiv::KivGetLevelRoot(0);
        root->ChangeType(kiv::KivValueType::MovieRoot);
        root->SetCharacterData(std::make_unique<kiv::KivSpriteData>(*movie, kMovie));
        auto& list = static_cast<kiv::KivSpriteData&>(*root->KivCIHGetCharacterData());
        for (int32_t i = 0; i < kClips; ++i) {
            // Using i + 1 gives every clip its own place in the root's list, while each shape can
            // use 1 because it goes into its own clip's list.
            kiv::KivCIH* clip = list.PlaceCharacter(*root, kSprite, i + 1, kiv::QvStringC(), 0);
            // The clips form 25 columns and 20 rows, 24 apart, so shapes 20 wide do not overlap.
            // Clip 499 lands in column 24, row 19, at 576, 456.
            clip->matrix.tx = static_cast<float>(i % 25) * 24;
            clip->matrix.ty = static_cast<float>(i / 25) * 24;
            auto& inner = static_cast<kiv::KivSpriteData&>(*clip->KivCIHGetCharacterData());
            (void)inner.PlaceCharacter(*clip, kShape, 1, kiv::QvStringC(), 0);
        }
        // The library may call this function several times with different iteration counts, and
        // the global would carry over.
        shapesDrawn = 0;
        for (auto _ : state) {
            kiv::KivAdvanceLevels();
            kiv::KivRenderLevels();
        }
        state.counters["shapes/frame"] =
            static_cast<double>(shapesDrawn) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        // Unloading needs the data still attached, so it precedes the reset to null.
        root->KivCIHGetCharacterData()->Unload(*root);
        root->SetCharacterData(nullptr);
    }
    kiv::KivShutdown();
    kiv::KivFreePools();
}
BENCHMARK(UpdateAndRenderBench)->Unit(benchmark::kMicrosecond);

}  // namespace
