/*
 * Serves the data blocks of model images to animation banks through a fixed set of callbacks.
 * ModelAnimBlocks walks the image's tables and marks what it finds as loaded; such a block goes
 * through AnimBlockRelocate before its parts are read by AnimBlockCopy. The flags decide the path:
 * a loaded block is decoded, another one is copied as raw bytes.
 */
#include "render/models/anim_block_callbacks.h"

#include "anim/frame_blocks.h"

#include "core/byte_view.h"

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
    return anim::AnimBlockResolveParts(block.bytes, severalParts) ? AnimBlockResult::Ok : AnimBlockResult::Failed;
}

AnimBlockResult AnimBlockCopy(const AnimDataBlock& block, const void*, std::span<std::byte> destination,
                              std::span<const std::byte> source, uint32_t part)
{
    if ((block.flags & kAnimBlockLoaded) != 0) {
        // A block of one part ignores the index it is given: part 3 of such a block still decodes
        // part 0.
        const uint32_t which = (block.flags & kAnimBlockSeveralParts) != 0 ? part : kOnlyPart;
        return anim::AnimDecodePartFrames(block.bytes, which, destination) ? AnimBlockResult::Ok
                                                                           : AnimBlockResult::Failed;
    }
    const size_t length = std::min(destination.size(), source.size());
    // An empty span may hold a null pointer, which memmove must not be given even for zero bytes.
    // Overlapping ranges are allowed.
    if (length != 0)
        std::memmove(destination.data(), source.data(), length);
    return AnimBlockResult::Ok;
}

const AnimBlockCallbacks& ModelAnimBlockCallbacks()
{
    return kCallbacks;
}

std::vector<AnimDataBlock> ModelAnimBlocks(const ModelImage& image, uint32_t list)
{
    std::vector<AnimDataBlock> blocks;
    if (!image.anims)
        return blocks;
    // Resolution checked the section, its lists and that every block offset lies inside the image.
    const core::ByteView bytes = core::ByteView::ReadOnly(image.Bytes());
    const uint32_t lists = bytes.U32(image.anims->offset);
    if (list >= lists)
        return blocks;
    // The section is a count followed by list offsets, measured from the image's start. With the
    // section at 0x100, list 2 is found through the word at 0x10C.
    const uint32_t at = bytes.U32(image.anims->offset + 4 + uint64_t{list} * 4);
    if (at == 0)
        return blocks;
    const uint32_t count = bytes.U32(at);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t block = bytes.U32(at + 4 + uint64_t{k} * 4);
        // Empty entries are dropped, so a block's position in the result can be lower than its
        // index in the list.
        if (block == 0)
            continue;
        const std::span<const std::byte> tail = image.Bytes().subspan(block);
        const uint32_t parts = core::ByteView::ReadOnly(tail).U32(0);
        blocks.push_back({kAnimBlockLoaded | (parts > 1 ? kAnimBlockSeveralParts : 0u), tail});
    }
    return blocks;
}

}  // namespace render
