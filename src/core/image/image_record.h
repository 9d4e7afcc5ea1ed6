// Image records: pixels and a palette in heap memory, made from a memory image's first texture or from a raw image
// record, through a table of handlers chosen by the source's tag. Also the operations on package entries that the
// renderer shares: decoding a level, padding an image to powers of two, copying textures and whole packages.
#pragma once

#include "core/image/memory_image.h"
#include "core/memory/heap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <variant>

namespace core {

inline constexpr ChunkTag kTagRawImage = MakeChunkTag("RAW1");
inline constexpr ChunkTag kTagImageData = MakeChunkTag("IMGD");
inline constexpr ChunkTag kTagPaletteData = MakeChunkTag("CLUT");
inline constexpr ChunkTag kTagImageEnd = MakeChunkTag("ENDD");

enum class PixelFormat : uint16_t { Indexed4 = 0, Indexed8 = 1, Rgb16 = 2, Rgb24 = 3, Rgba32 = 4 };
enum class PaletteFormat : uint16_t { None = 0, Bits16 = 1, Bits24 = 2, Bits32 = 3 };

/// The intra-coded image codec, whose output is taken as 16 bits a pixel.
inline constexpr uint16_t kImageCodecIntra = 4;

struct PixelFormatInfo {
    uint32_t bitsPerPixel;
    uint32_t paletteEntries;
};

/// Nothing for a format number that has no row of the table.
[[nodiscard]] std::optional<PixelFormatInfo> PixelFormatFacts(uint16_t format);
[[nodiscard]] uint32_t PaletteEntryBits(uint16_t paletteFormat);

struct ImageT {
    uint16_t width = 0;
    uint16_t height = 0;
    std::array<uint8_t, 4> channels = {0, 1, 2, 3};
    uint16_t pixelFormat = 0;
    MemPtr<std::byte[]> pixels;
    size_t pixelBytes = 0;
    uint16_t paletteFormat = 0;
    MemPtr<std::byte[]> palette;  ///< null without one
    size_t paletteBytes = 0;
    bool ready = false;
};

/// A raw image, built by its caller: the sizes and formats, and a chunk stream with "IMGD" pixels and "CLUT"
/// palettes up to "ENDD".
struct RawImage {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t pixelFormat = 0;
    uint16_t paletteFormat = 0;
    std::array<uint8_t, 4> channels = {0, 1, 2, 3};
    ByteView chunks;
};

/// What an image is made from: a raw image record, or the bytes of a memory image.
using ImageSource = std::variant<const RawImage*, ByteView>;

struct ImageHandler {
    ChunkTag tag;
    std::function<ErrorCode(const ImageSource&, ImageT&)> create;
    std::function<ErrorCode(ImageT&, const ImageSource&, uint32_t)> fill;
};

/// Registers the "RAW1" and "MMAP" handlers, with room for that many more.
ErrorCode ImgInit(MemHeapId heap, uint32_t extraHandlers);
ErrorCode ImgShutdown();

/// False when the table is full or the library not started.
bool ImgRegisterHandler(ImageHandler handler);

/// Every handler of the source's tag makes the image; Ok when none does.
ErrorCode ImgCreate(const ImageSource& source, ImageT& image);

/// Every handler of the tag fills it and the image is marked ready; ImgNoHandler when none matches.
ErrorCode ImgFill(const ImageSource& source, ImageT& image, uint32_t argument);

/// Zero-filled pixels, and a palette when the format has palette entries and a palette format is given.
ErrorCode ImgAlloc(ImageT& image, uint16_t width, uint16_t height, uint16_t pixelFormat, uint16_t paletteFormat);
void ImgFree(ImageT& image);

/// Decodes an entry's stored bytes into `destination`, or into new memory of the image heap when it is empty, which
/// `allocated` takes (without it the caller frees the span's memory with MemFree). The entry then describes the
/// decoded pixels. Nothing on failure, with the last error set.
[[nodiscard]] std::optional<std::span<std::byte>> ImgDecodeEntry(const MemoryImage& package, uint32_t entry,
                                                                 std::span<std::byte> destination,
                                                                 MemPtr<std::byte[]>* allocated = nullptr);

/// Widens and heightens to the next powers of two, each old row at the start of its new row.
ErrorCode ImgPadToPow2(ImageT& image);

/// Copies the levels whose shapes agree, and the palette when both have one of one length.
void ImgCopyTexture(const MemoryImage& destination, uint32_t destinationTexture, const MemoryImage& source,
                    uint32_t sourceTexture);

/// Copies a package whole and marks the copy done; offsets need no shifting.
ErrorCode ImgCopyImage(std::span<std::byte> destination, const MemoryImage& source);

}  // namespace core
