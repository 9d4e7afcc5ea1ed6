// The callbacks through which animation banks reach the data blocks of model images: one that makes a freshly
// loaded block readable, one that copies a part of a block out (decoding its frames when the block is loaded, a
// plain copy otherwise), and a third that has nothing to do for these blocks. The scripted actor slots hand all
// three to their banks as one set; the on-field set-up hands over the copy alone.
#pragma once

#include "render/models/model_image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

/// Block flags: loaded (its bytes are the bank file's), and made of several parts rather than one.
inline constexpr uint32_t kAnimBlockLoaded = 0x1;
inline constexpr uint32_t kAnimBlockSeveralParts = 0x4;

/// An animation data block as a bank holds it.
struct AnimDataBlock {
    uint32_t flags = 0;
    std::span<const std::byte> bytes;
};

/// Whether a callback did its work: Unready when the block is not loaded, Failed when the block's bytes could not
/// be read.
enum class AnimBlockResult : uint8_t { Ok, Unready, Failed };

struct AnimBlockCallbacks {
    AnimBlockResult (*relocate)(AnimDataBlock& block) = nullptr;
    /// (block, a value the copy ignores, destination, source, part index)
    AnimBlockResult (*copy)(const AnimDataBlock& block, const void* ignored, std::span<std::byte> destination,
                            std::span<const std::byte> source, uint32_t part) = nullptr;
    void (*spare)() = nullptr;
};

/// Makes a loaded block's part table readable; a block that is not loaded is left alone.
AnimBlockResult AnimBlockRelocate(AnimDataBlock& block);
/// A loaded block: the frames of the part (the only part when the block has one) decoded into the destination.
/// Otherwise the source's bytes, as many as both hold, are copied.
AnimBlockResult AnimBlockCopy(const AnimDataBlock& block, const void* ignored, std::span<std::byte> destination,
                              std::span<const std::byte> source, uint32_t part);
/// The set the scripted actor slots give their banks.
[[nodiscard]] const AnimBlockCallbacks& ModelAnimBlockCallbacks();

/// The animation blocks of one list of a resolved image's "MAnm" section, each marked loaded (and of several parts
/// when its table says so) and running to the image's end; none for an image without the section or the list.
[[nodiscard]] std::vector<AnimDataBlock> ModelAnimBlocks(const ModelImage& image, uint32_t list);

}  // namespace render
