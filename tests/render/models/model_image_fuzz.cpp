// Hands the fuzzer's bytes to the model image resolver as an image, and works what it accepts as the draw code
// would: the context and its overrides, every morph group at several weights, every swap choice, the bounds test
// and both remaps.
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

constexpr uint32_t kArenaBytes = 1 << 20;
constexpr uint32_t kArenaAlignment = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started =
        (render::RegisterStockChunkHandlers(render::kRendererChunkCapacity) == render::ModelResult::Ok ||
         (std::abort(), false));
    (void)started;
    render::ModelImage image(std::as_bytes(std::span(data, size)));
    if (render::ResolveModelImage(image) != render::ModelResult::Ok)
        return 0;
    render::ModelContext context;
    render::ModelContextFill(context, image);
    render::ModelContextAllocOverrides(context);
    (void)render::ModelBoundsCulled(context, nullptr, false);

    static render::Arena arena;
    if (arena.buffer == nullptr)
        render::ArenaInit(arena, kArenaBytes, kArenaAlignment);
    render::ArenaReset(arena);
    render::MorphInit(&arena);
    render::MorphBindWrite(context);
    const int16_t weights[] = {4096, -4096, 2048, 32767, -32768, 1, 0, 4096};
    render::MorphSetWeights(weights);
    render::MorphAllClusters();
    render::MorphSetMaxTargets(2);
    render::MorphSetBase(1);
    render::MorphAllClusters();
    render::MorphUnbind();

    if (context.swap != nullptr) {
        uint16_t clusters[64];
        for (uint32_t group = 0; group < context.swap->groups.size() + 1; ++group)
            for (uint32_t choice = 0; choice < 4; ++choice)
                (void)render::SwapChoiceClusters(context.swap, clusters, group, choice);
    }
    const render::MaterialTable shared{{"a", "", {}}, {"", "", {}}};
    render::ModelRemapMaterials(context, shared);
    render::SkeletonChunk target;
    target.names = {"root", "arm", "a"};
    render::ModelRemapSkeleton(context, target);
    return 0;
}
