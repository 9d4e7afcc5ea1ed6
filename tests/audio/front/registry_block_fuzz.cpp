// Decodes the fuzzer's bytes as a registry block, registers what it accepts, finds every entry by its own name and
// unregisters it: a damaged block must be refused, never read outside its bytes.
#include "audio/front/registry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                       reinterpret_cast<const std::byte*>(data) + size);
    audio::ShrBlock block;
    if (audio::ShrLoadBlock(bytes, block) != audio::kShrOk)
        return 0;
    (void)audio::ShrRegisterBlock(block);
    for (const audio::ShrEntry& entry : block.variables) {
        audio::ShrHandle handle;
        if (audio::ShrFindVariable(handle, {entry.name.c_str(), block.blockId, entry.nameId}) != audio::kShrOk)
            std::abort();
    }
    for (const audio::ShrEntry& entry : block.classes) {
        audio::ShrHandle handle;
        if (audio::ShrFindClass(handle, {entry.name.c_str(), block.blockId, entry.nameId}) != audio::kShrOk)
            std::abort();
    }
    (void)audio::ShrUnregisterBlock(block);
    return 0;
}
