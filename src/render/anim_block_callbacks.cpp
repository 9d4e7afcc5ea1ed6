/*
 * Supplies the callback table for model animation blocks: relocate, copy, and a third entry that
 * does nothing. Both working callbacks branch on the block's loaded flag and leave the decoding to
 * the pending functions.
 */
#include "render/anim_block_callbacks.h"

#include "pending/anim.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

constexpr uint32_t kOnlyPart = 0;

void NothingToDo() {}

constexpr AnimBlockCallbacks kCallbacks{AnimBlockRelocate, AnimBlockCopy, NothingToDo};

}  // namespace

AnimBlockResult AnimBlockRelocate(AnimDataBlock& block)
{
    if ((block.flags & kAnimBlockLoaded) == 0)
        return AnimBlockResult::Unready;
    const bool severalParts = (block.flags & kAnimBlockSeveralParts) != 0;
    return pending::AnimBlockResolveParts(block.bytes, severalParts) ? AnimBlockResult::Ok : AnimBlockResult::Failed;
}

AnimBlockResult AnimBlockCopy(const AnimDataBlock& block, const void*, std::span<std::byte> destination,
                              std::span<const std::byte> source, uint32_t part)
{
    if ((block.flags & kAnimBlockLoaded) != 0) {
        // Without the several-parts flag the caller's part number is ignored and part 0 is
        // decoded.
        const uint32_t which = (block.flags & kAnimBlockSeveralParts) != 0 ? part : kOnlyPart;
        return pending::AnimDecodePartFrames(block.bytes, which, destination) ? AnimBlockResult::Ok
                                                                              : AnimBlockResult::Failed;
    }
    // A block not yet loaded gets a plain copy of the shorter length: 48 bytes of source into 64
    // leaves the last 16 untouched, and still counts as Ok.
    const size_t length = std::min(destination.size(), source.size());
    if (length != 0)
        std::memmove(destination.data(), source.data(), length);
    return AnimBlockResult::Ok;
}

const AnimBlockCallbacks& ModelAnimBlockCallbacks()
{
    return kCallbacks;
}

}  // namespace render
