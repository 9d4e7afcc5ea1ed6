#include "match/world/people/anim_preload.h"

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <array>

namespace match {
namespace {

/// The items in the order they are preloaded: the players' and the people's banks the match loads first, then the
/// rest by how often they are played.
constexpr std::array<uint32_t, 22> kPreloadOrder = {26, 32, 34, 22, 27, 28, 29, 30, 20, 21, 36,
                                                    31, 33, 11, 9,  25, 18, 6,  4,  10, 15, 0};

}  // namespace

AnimPreloadResult SystemPreloadAnims(core::ResFileT* file)
{
    AnimPreloadResult result;
    if (file == nullptr)
        return result;
    // Its items are counted by whoever gets them, and a close that leaves another open keeps the file but unloads
    // its items: the flags of the preload's open, set on the file the game keeps open.
    if (core::ResSetFileFlags(file, core::kResCountedItems) != core::ErrorCode::Ok ||
        core::ResSetFileFlags(file, core::kResShared | core::kResUnloadOnClose) != core::ErrorCode::Ok) {
        result.refused = true;
        return result;
    }
    const uint32_t count = core::ResItemCount(file);
    uint32_t total = 0;
    for (const uint32_t item : kPreloadOrder) {
        if (item >= count)
            continue;
        total += core::ResGetItemSize(file, item);
        if (total > kAnimPreloadBudget)
            break;
        if (core::ResGetItem(file, item, core::MemHeapId::Main) == nullptr) {
            result.failed = item;
            break;
        }
        core::ResKeepItem(file, item);
        ++result.items;
        result.bytes = total;
    }
    return result;
}

}  // namespace match
