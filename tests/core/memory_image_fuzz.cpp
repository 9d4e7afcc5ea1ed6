// Opens the fuzzer's bytes as a memory image, reads every table and name through the accessor, and makes an image of
// it.
#include "core/codec/codec_registry.h"
#include "core/image/image_record.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"

#include <cstdlib>
#include <vector>

namespace {

// 256 MiB.
constexpr uint32_t kFuzzHeapSize = 256U << 20;

// The fuzzer calls the entry point many times in one process, and the static initializer runs only
// on the first call.
void StartOnce()
{
    static const bool started = [] {
        using namespace core;
        // The heap comes first and the image module last; the || stops at the first failure.
        // Aborting makes a failed setup visible instead of letting the fuzzer run without it.
        if (MemInit({"MAIN", MemHeapId::Main, SystemMemory{}, kFuzzHeapSize}) != ErrorCode::Ok ||
            GcmpInit() != ErrorCode::Ok || ImgInit(MemHeapId::Main, 0) != ErrorCode::Ok)
            std::abort();
        return true;
    }();
    (void)started;
}

/// Touches every byte of a window, so that the sanitizer checks that it lies in the block.
uint32_t Touch(const core::ByteView& view)
{
    uint32_t sum = 0;
    for (const std::byte b : view.Bytes())
        sum += static_cast<uint8_t>(b);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace core;
    StartOnce();
    // A copy is needed because the fuzzer's input must not be changed, while relocating writes a
    // flag into the block.
    std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                 reinterpret_cast<const std::byte*>(data) + size);
    const ByteView block(bytes);
    // The volatile sink keeps the compiler from dropping reads whose results are otherwise unused.
    volatile uint32_t sink = 0;
    if (const std::optional<MemoryImage> package = MemoryImage::Open(block)) {
        for (uint32_t i = 0; i < package->TextureCount(); ++i) {
            // Dereferenced unchecked: once a package has opened, every index below its count must
            // give a record.
            sink = sink + package->Texture(i)->levelCount;
            if (const std::optional<std::string_view> name = package->TextureName(i))
                sink = sink + static_cast<uint32_t>(name->size());
        }
        sink = sink + package->FindTexture("name").value_or(0);
        for (uint32_t i = 0; i < package->EntryCount(); ++i) {
            sink = sink + Touch(package->Entry(i)->data);
            // The count comes from the input, so the cap limits the time spent on one entry.
            for (uint32_t j = 0; j < package->SubTableCount(i) && j < 64; ++j)
                sink = sink + package->SubTableTarget(i, j)->Size();
        }
        for (uint32_t i = 0; i < package->PaletteCount(); ++i)
            sink = sink + Touch(package->Palette(i)->data);
        for (uint32_t i = 0; i < 4; ++i) {
            if (const std::optional<ByteView> record = package->Record16(i))
                sink = sink + Touch(*record);
            if (const std::optional<MemImageBlock> extra = package->Block(i))
                sink = sink + Touch(extra->data);
        }
    }
    ImageT image;
    (void)ImgCreate(block, image);
    // Called whether or not ImgCreate succeeded, so it must also cope with an image that was never
    // filled.
    ImgFree(image);
    (void)RelocateMemoryImage(block);
    return 0;
}
