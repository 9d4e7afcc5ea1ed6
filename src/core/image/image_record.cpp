/*
 * Builds images in memory from two kinds of source, a raw record and a packed memory image, by way
 * of a list of handlers chosen by a four-byte tag. ImgCreate runs the create handlers of the
 * source's tag; the built-in ones size the image with ImgAlloc, set its channel order and go back
 * through ImgFill for the pixels and palette. Packed levels pass through ImgDecodeEntry, which
 * copies or decompresses them. The handler list, its capacity and the heap are shared state, set
 * by ImgInit, which must come before handlers are registered or used.
 */
#include "core/image/image_record.h"

#include "core/codec/codec_registry.h"
#include "core/library_switch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

namespace core {
namespace {

constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kBuiltInHandlers = 2;

// Indexed by pixel format number: bits per pixel, then palette entries, where 0 means that the
// format uses no palette.
constexpr PixelFormatInfo kPixelFormats[] = {{4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}};
// Indexed by palette format number: the bits of one palette entry, with 0 for no palette.
constexpr uint32_t kPaletteBits[] = {0, 16, 24, 32};

// The lock guards the handler list and the start state. It is not recursive, and built-in create
// handlers call ImgFill, which takes it again, so handlers must run with it released.
struct {
    std::mutex lock;
    LibrarySwitch started{ErrorCode::ImgAlreadyStarted, ErrorCode::ImgNotStarted};
    bool running = false;
    MemHeapId heap = MemHeapId::Main;
    size_t capacity = 0;
    std::vector<ImageHandler> handlers;
} img;

// Asks for at least one byte, so that an image of no pixels still gets a block and null means only
// that memory ran out.
MemPtr<std::byte[]> AllocZeroed(size_t bytes)
{
    MemPtr<std::byte[]> block(static_cast<std::byte*>(MemAllocInHeap(img.heap, std::max<size_t>(bytes, 1))));
    if (block)
        std::memset(block.get(), 0, std::max<size_t>(bytes, 1));
    else
        SetLastErrorCode(ErrorCode::ImgNoMemory);
    return block;
}

// A raw record pointer gets the raw tag whatever it points to; the raw handlers check it for null
// themselves. Bytes too short to hold a tag leave it zeroed.
ChunkTag TagOf(const ImageSource& source)
{
    if (std::holds_alternative<const RawImage*>(source))
        return kTagRawImage;
    const ByteView& bytes = std::get<ByteView>(source);
    ChunkTag tag{};
    if (bytes.Holds(0, tag.size()))
        std::memcpy(tag.data(), bytes.Bytes().data(), tag.size());
    return tag;
}

// Copies as much as both sides hold. A short source leaves the rest of the destination as it was,
// and a count of 0 skips memcpy, whose pointers may then be null.
void CopyInto(std::span<std::byte> destination, const ByteView& source)
{
    const size_t count = std::min(destination.size(), source.Size());
    if (count > 0)
        std::memcpy(destination.data(), source.Bytes().data(), count);
}

// ---- "RAW1"

ErrorCode RawFill(ImageT& image, const ImageSource& source, uint32_t argument)
{
    const RawImage* const* record = std::get_if<const RawImage*>(&source);
    if (!record || !*record)
        return ErrorCode::ImgNoHandler;
    const RawImage& raw = **record;
    // The argument counts image data chunks from 0, and the same number picks the palette chunk
    // below.
    const std::optional<ByteView> pixels = ChunkFind(raw.chunks, kTagImageData, kTagImageEnd, argument);
    if (!pixels)
        return ErrorCode::ImgMissingPart;
    CopyInto({image.pixels.get(), image.pixelBytes}, ChunkPayload(*pixels));
    const std::optional<PixelFormatInfo> facts = PixelFormatFacts(image.pixelFormat);
    // The pixels are already replaced here, so a missing palette chunk fails the fill with new
    // pixels and the old palette.
    if (facts && facts->paletteEntries > 0) {
        const std::optional<ByteView> palette = ChunkFind(raw.chunks, kTagPaletteData, kTagImageEnd, argument);
        if (!palette)
            return ErrorCode::ImgMissingPart;
        CopyInto({image.palette.get(), image.paletteBytes}, ChunkPayload(*palette));
    }
    return ErrorCode::Ok;
}

ErrorCode RawCreate(const ImageSource& source, ImageT& image)
{
    // Bytes that merely begin with the raw tag are not a raw image record.
    const RawImage* const* record = std::get_if<const RawImage*>(&source);
    if (!record || !*record)
        return ErrorCode::ImgNoHandler;
    const RawImage& raw = **record;
    if (const ErrorCode made = ImgAlloc(image, raw.width, raw.height, raw.pixelFormat, raw.paletteFormat);
        made != ErrorCode::Ok)
        return made;
    // Must follow ImgAlloc, which sets the channels to the order 0, 1, 2, 3.
    image.channels = raw.channels;
    image.ready = true;
    return ImgFill(source, image, 0);
}

// ---- "MMAP"

std::optional<MemoryImage> OpenPackage(const ImageSource& source)
{
    const ByteView* view = std::get_if<ByteView>(&source);
    if (!view)
        return std::nullopt;
    const ByteView& bytes = *view;
    // A create opens the package and the fill that follows opens it again, so relocation is asked
    // for more than once on the same bytes.
    if (RelocateMemoryImage(bytes) != ErrorCode::Ok)
        return std::nullopt;
    return MemoryImage::Open(bytes);
}

// Fills from the first level of the chosen texture only. The image must already have a pixel block
// large enough for that level, as ImgDecodeEntry refuses a smaller one.
ErrorCode PackageFill(ImageT& image, const ImageSource& source, uint32_t texture)
{
    const std::optional<MemoryImage> package = OpenPackage(source);
    if (!package)
        return ErrorCode::ImgMissingPart;
    const std::optional<MemImageTexture> found = package->Texture(texture);
    if (!found || found->levelCount == 0)
        return ErrorCode::ImgMissingPart;
    const bool intra = package->Entry(found->firstEntry)->codec == kImageCodecIntra;
    if (!ImgDecodeEntry(*package, found->firstEntry, {image.pixels.get(), image.pixelBytes}))
        return GetLastErrorCode();
    const MemImageEntry level = *package->Entry(found->firstEntry);
    // A level of this codec is served as 16-bit pixels whatever format its entry gave, so the
    // image takes that format and the level's size.
    if (intra) {
        image.pixelFormat = static_cast<uint16_t>(PixelFormat::Rgb16);
        image.width = level.width;
        image.height = level.height;
    }
    const std::optional<PixelFormatInfo> facts = PixelFormatFacts(image.pixelFormat);
    if (!facts || facts->paletteEntries == 0)
        return ErrorCode::Ok;
    if (!found->hasPalette)
        return ErrorCode::ImgMissingPart;
    const MemImagePalette palette = *package->Palette(found->paletteIndex);
    const std::optional<PixelFormatInfo> served = PixelFormatFacts(palette.servedFormat);
    // The palette's length follows from the format it is served for: 256 entries of 32 bits are
    // 1024 bytes, 16 entries are 64. An unknown format gives 0 and copies nothing, and the image's
    // own palette size caps the copy.
    const size_t bytes = PaletteEntryBits(palette.paletteFormat) * (served ? served->paletteEntries : 0) / kBitsPerByte;
    CopyInto({image.palette.get(), std::min(bytes, image.paletteBytes)}, palette.data);
    return ErrorCode::Ok;
}

ErrorCode PackageCreate(const ImageSource& source, ImageT& image)
{
    const std::optional<MemoryImage> package = OpenPackage(source);
    const std::optional<MemImageTexture> texture = package ? package->Texture(0) : std::nullopt;
    if (!texture || texture->levelCount == 0)
        return ErrorCode::ImgMissingPart;
    const MemImageEntry level = *package->Entry(texture->firstEntry);
    uint16_t pixelFormat = level.pixelFormat;
    uint16_t paletteFormat = 0;
    if (level.codec == kImageCodecIntra && !texture->hasPalette)
        pixelFormat = static_cast<uint16_t>(PixelFormat::Rgb16);
    if (texture->hasPalette) {
        const MemImagePalette palette = *package->Palette(texture->paletteIndex);
        // Writes the level's pixel format into the package itself, so the source bytes must be
        // writable. It has to happen before ImgFill, where PackageFill sizes the palette by the
        // served format.
        palette.record.SetU16(kPaletteServedAt, level.pixelFormat);
        paletteFormat = palette.paletteFormat;
    }
    if (const ErrorCode made = ImgAlloc(image, level.width, level.height, pixelFormat, paletteFormat);
        made != ErrorCode::Ok)
        return made;
    image.channels = package->Channels();
    image.ready = true;
    return ImgFill(source, image, 0);
}

bool IsPowerOfTwo(uint32_t value)
{
    // False for 0, so an image with an empty side does not count as padded.
    return std::has_single_bit(value);
}

}  // namespace

std::optional<PixelFormatInfo> PixelFormatFacts(uint16_t format)
{
    if (format >= std::size(kPixelFormats))
        return std::nullopt;
    return kPixelFormats[format];
}

uint32_t PaletteEntryBits(uint16_t paletteFormat)
{
    // An unknown palette format gives 0 bits, which makes every size worked out from it 0.
    return paletteFormat < std::size(kPaletteBits) ? kPaletteBits[paletteFormat] : 0;
}

ErrorCode ImgInit(MemHeapId heap, uint32_t extraHandlers)
{
    const std::lock_guard guard(img.lock);
    if (const ErrorCode started = img.started.Start(); started != ErrorCode::Ok)
        return started;
    img.heap = heap;
    // The capacity counts the built-in handlers too: 3 extra ones make room for 5.
    img.capacity = kBuiltInHandlers + extraHandlers;
    img.handlers = {{kTagRawImage, RawCreate, RawFill}, {kTagMemoryImage, PackageCreate, PackageFill}};
    img.running = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode ImgShutdown()
{
    const std::lock_guard guard(img.lock);
    if (const ErrorCode stopped = img.started.Stop(); stopped != ErrorCode::Ok)
        return stopped;
    // Only the handler list goes. Blocks of images already made stay with those images, and a
    // create or fill under way works on its own copy of the list.
    img.handlers.clear();
    img.running = false;
    return SetLastErrorCode(ErrorCode::Ok);
}

// A refusal, when not running or when the list is full, gives false and leaves the last-error code
// alone. Tags are not compared, so a second handler for a known tag is added and runs after the
// first.
bool ImgRegisterHandler(ImageHandler handler)
{
    const std::lock_guard guard(img.lock);
    if (!img.running || img.handlers.size() >= img.capacity)
        return false;
    img.handlers.push_back(std::move(handler));
    return true;
}

ErrorCode ImgCreate(const ImageSource& source, ImageT& image)
{
    const ChunkTag tag = TagOf(source);
    std::vector<ImageHandler> handlers;
    {
        // The list is copied under the lock and used outside it, so that a handler can call
        // ImgFill without locking up.
        const std::lock_guard guard(img.lock);
        handlers = img.handlers;
    }
    // Each create handler of the tag runs in list order until one fails. When none matches, the
    // result is Ok and the image is untouched, whereas ImgFill reports ImgNoHandler.
    for (const ImageHandler& handler : handlers)
        if (handler.tag == tag && handler.create)
            if (const ErrorCode made = handler.create(source, image); made != ErrorCode::Ok)
                return SetLastErrorCode(made);
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode ImgFill(const ImageSource& source, ImageT& image, uint32_t argument)
{
    const ChunkTag tag = TagOf(source);
    std::vector<ImageHandler> handlers;
    {
        const std::lock_guard guard(img.lock);
        handlers = img.handlers;
    }
    bool matched = false;
    for (const ImageHandler& handler : handlers) {
        if (handler.tag != tag || !handler.fill)
            continue;
        // Set before the call, so that a handler that fails reports its own code and not
        // ImgNoHandler.
        matched = true;
        if (const ErrorCode filled = handler.fill(image, source, argument); filled != ErrorCode::Ok)
            return SetLastErrorCode(filled);
    }
    if (!matched)
        return SetLastErrorCode(ErrorCode::ImgNoHandler);
    image.ready = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode ImgAlloc(ImageT& image, uint16_t width, uint16_t height, uint16_t pixelFormat, uint16_t paletteFormat)
{
    // An unknown format is refused before anything in the image changes.
    const std::optional<PixelFormatInfo> facts = PixelFormatFacts(pixelFormat);
    if (!facts)
        return SetLastErrorCode(ErrorCode::ImgMissingPart);
    image.width = width;
    image.height = height;
    image.palette.reset();
    image.paletteBytes = 0;
    // Both a palette format and a pixel format with entries are needed. Otherwise the image has no
    // palette block and paletteBytes stays 0, which makes later palette copies do nothing.
    if (paletteFormat != 0 && facts->paletteEntries > 0) {
        image.paletteBytes = size_t{facts->paletteEntries} * PaletteEntryBits(paletteFormat) / kBitsPerByte;
        image.palette = AllocZeroed(image.paletteBytes);
        if (!image.palette)
            return SetLastErrorCode(ErrorCode::ImgNoMemory);
    }
    image.pixelFormat = pixelFormat;
    // Starting from size_t keeps the product out of 32 bits. At 4 bits per pixel, 64 by 32 gives 4
    // * 64 * 32 / 8 = 1024 bytes.
    image.pixelBytes = size_t{facts->bitsPerPixel} * width * height / kBitsPerByte;
    image.pixels = AllocZeroed(image.pixelBytes);
    if (!image.pixels) {
        image.palette.reset();
        image.paletteBytes = 0;
        return SetLastErrorCode(ErrorCode::ImgNoMemory);
    }
    image.paletteFormat = paletteFormat;
    // A plain order to begin with; the built-in create handlers replace it after this returns.
    image.channels = {0, 1, 2, 3};
    image.ready = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

// Size and formats are kept; only the blocks, their byte counts and the ready mark are cleared.
// Spans into the blocks are dead after this.
void ImgFree(ImageT& image)
{
    image.pixels.reset();
    image.palette.reset();
    image.pixelBytes = 0;
    image.paletteBytes = 0;
    image.ready = false;
}

// Decodes one level into the caller's buffer or, when that is empty, into a new zeroed block. The
// span returned covers exactly the level's bytes, even if the buffer was larger; nothing is
// returned on failure, with the reason in the last-error code.
std::optional<std::span<std::byte>> ImgDecodeEntry(const MemoryImage& package, uint32_t index,
                                                   std::span<std::byte> destination, MemPtr<std::byte[]>* allocated)
{
    const std::optional<MemImageEntry> entry = package.Entry(index);
    const std::optional<PixelFormatInfo> facts = entry ? PixelFormatFacts(entry->pixelFormat) : std::nullopt;
    // The intra codec is let through with an unknown format, because its length below does not
    // depend on the format facts.
    if (!entry || (!facts && entry->codec != kImageCodecIntra)) {
        SetLastErrorCode(ErrorCode::ImgMissingPart);
        return std::nullopt;
    }
    const bool intra = entry->codec == kImageCodecIntra;
    constexpr uint32_t kIntraBytesPerPixel = 2;
    // A level of 16 by 8 takes 256 bytes with the intra codec, at 2 bytes a pixel, and 128 bytes
    // in an 8-bit format.
    const size_t length = intra ? size_t{entry->width} * entry->height * kIntraBytesPerPixel
                                : size_t{facts->bitsPerPixel} * entry->width * entry->height / kBitsPerByte;
    MemPtr<std::byte[]> owned;
    if (destination.empty()) {
        owned = AllocZeroed(length);
        if (!owned)
            return std::nullopt;
        destination = {owned.get(), length};
    }
    if (destination.size() < length) {
        SetLastErrorCode(ErrorCode::ImgMissingPart);
        return std::nullopt;
    }
    destination = destination.first(length);
    if (entry->codec == static_cast<uint16_t>(GcmpCodecId::None)) {
        // Stored as it is. If the entry holds fewer bytes than the level needs, the tail keeps
        // what the destination had, which is zero in a new block.
        CopyInto(destination, entry->data);
    } else {
        GcmpBuffer input;
        // The codec's buffer type takes a pointer to non-const bytes, hence the cast.
        input.data = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(entry->data.Bytes().data()));
        input.size = static_cast<uint32_t>(entry->data.Size());
        input.width = static_cast<int16_t>(entry->width);
        input.height = static_cast<int16_t>(entry->height);
        input.complete = true;
        GcmpBuffer output;
        output.size = static_cast<uint32_t>(length);
        const ErrorCode decoded = GcmpDecompressAll(static_cast<uint8_t>(entry->codec), input, output);
        // Takes over the codec's block before the status is looked at, so that it is freed on each
        // way out, failures included.
        const MemPtr<std::byte[]> result(reinterpret_cast<std::byte*>(output.data));
        // The intra-coded codec's decompression reports the image's size and gives no pixels, so its level is
        // taken as that many 16-bit pixels, all zero.
        if (decoded != ErrorCode::Ok || (!intra && output.size != length)) {
            SetLastErrorCode(decoded != ErrorCode::Ok ? decoded : ErrorCode::GcmpCorruptData);
            return std::nullopt;
        }
        if (intra)
            std::memset(destination.data(), 0, length);
        else
            std::memcpy(destination.data(), result.get(), length);
    }
    // A package read only keeps its entry as it was; the decode itself has been done, and its reader takes the
    // intra-coded level's format from the codec.
    if (intra)
        (void)package.SetEntryFormat(index, static_cast<uint16_t>(PixelFormat::Rgb16));
    // Ownership goes to the caller through `allocated`. Without it the block is released from its
    // pointer to outlive this call, and the returned span is then the only way to reach it.
    if (allocated)
        *allocated = std::move(owned);
    else if (owned)
        owned.release();
    SetLastErrorCode(ErrorCode::Ok);
    return destination;
}

ErrorCode ImgPadToPow2(ImageT& image)
{
    // Nothing to do, so this gives Ok even for an image without pixels.
    if (IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height))
        return SetLastErrorCode(ErrorCode::Ok);
    const std::optional<PixelFormatInfo> facts = PixelFormatFacts(image.pixelFormat);
    if (!facts || !image.pixels)
        return SetLastErrorCode(ErrorCode::ImgMissingPart);
    const uint32_t width = std::bit_ceil(std::max<uint32_t>(image.width, 1));
    const uint32_t height = std::bit_ceil(std::max<uint32_t>(image.height, 1));
    const size_t oldRow = size_t{facts->bitsPerPixel} * image.width / kBitsPerByte;
    const size_t newRow = size_t{facts->bitsPerPixel} * width / kBitsPerByte;
    // At 16 bits per pixel, 100 by 60 becomes 128 by 64: rows grow from 200 to 256 bytes and the
    // block is 16384 bytes. The picture stays at the top left, with zeros to its right and below.
    MemPtr<std::byte[]> padded = AllocZeroed(newRow * height);
    if (!padded)
        return GetLastErrorCode();
    for (uint32_t row = 0; row < image.height; ++row)
        std::memcpy(padded.get() + row * newRow, image.pixels.get() + row * oldRow, oldRow);
    // Frees the old block, so spans taken from the image before padding no longer hold.
    image.pixels = std::move(padded);
    image.pixelBytes = newRow * height;
    image.width = static_cast<uint16_t>(width);
    image.height = static_cast<uint16_t>(height);
    return SetLastErrorCode(ErrorCode::Ok);
}

void ImgCopyTexture(const MemoryImage& destination, uint32_t destinationTexture, const MemoryImage& source,
                    uint32_t sourceTexture)
{
    const std::optional<MemImageTexture> to = destination.Texture(destinationTexture);
    const std::optional<MemImageTexture> from = source.Texture(sourceTexture);
    if (!to || !from || destination.EntryCount() == 0 || source.EntryCount() == 0)
        return;
    // Levels pair up by number, and those that only one texture has are left alone.
    for (uint32_t level = 0; level < std::min(to->levelCount, from->levelCount); ++level) {
        const MemImageEntry target = *destination.Entry(to->firstEntry + level);
        const MemImageEntry origin = *source.Entry(from->firstEntry + level);
        // The stored bytes are copied without decoding, so size, codec, stored length and format
        // must all agree. A level that differs is skipped without an error, and the next one is
        // still tried.
        const bool same = target.width == origin.width && target.height == origin.height &&
                          target.codec == origin.codec && target.storedLength == origin.storedLength &&
                          target.pixelFormat == origin.pixelFormat;
        if (same && target.storedLength > 0)
            CopyInto(target.data.MutableBytes(), origin.data);
    }
    if (to->hasPalette && from->hasPalette) {
        const MemImagePalette target = *destination.Palette(to->paletteIndex);
        const MemImagePalette origin = *source.Palette(from->paletteIndex);
        // Palettes of different lengths are not copied, not even in part.
        if (target.length == origin.length)
            CopyInto(target.data.MutableBytes(), origin.data);
    }
}

ErrorCode ImgCopyImage(std::span<std::byte> destination, const MemoryImage& source)
{
    const std::span<const std::byte> bytes = source.Bytes().Bytes();
    if (destination.size() < bytes.size())
        return SetLastErrorCode(ErrorCode::ImgMissingPart);
    // memmove, because the destination may overlap the source. Bytes of the destination beyond the
    // image's size are not touched.
    std::memmove(destination.data(), bytes.data(), bytes.size());
    const ByteView copy(destination.first(bytes.size()));
    // Added to the flags already there, so the others survive in the copy.
    copy.SetU16(kMemImageFlagsAt, copy.U16(kMemImageFlagsAt) | kMemImageRelocated);
    return SetLastErrorCode(ErrorCode::Ok);
}

}  // namespace core
