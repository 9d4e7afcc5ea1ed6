/*
 * Opens "TERF" files from disk, from memory or from an item of another open file, and hands out
 * their items by index. Opening reads the chunks into a record, checks each item's bounds and
 * codec, and enters the record in a registry by name. A caller's pointer is checked against that
 * registry, under the one lock, before it is followed. GetItem, ReadItem and Release carry an item
 * from load to unload, tracked in a byte of flags. Waiting for a pending load lets the lock go, so
 * state read before the wait can be out of date.
 */
#include "core/resource/resource_file.h"

#include "core/resource/item_codec.h"
#include "core/resource/resource_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace core {
namespace {

constexpr std::string_view kMemoryFileName = "Resident";
constexpr size_t kNestedNameLength = 12;
constexpr size_t kStagingSize = kFsPieceSize;

// Bytes too short to hold a tag never match, so callers need no length check of their own first.
bool TagIs(std::span<const std::byte> bytes, ChunkTag tag)
{
    return bytes.size() >= tag.size() && std::memcmp(bytes.data(), tag.data(), tag.size()) == 0;
}

// Records the code and gives it back, for Ok as well, so that a success replaces an older error.
ErrorCode Fail(ErrorCode code)
{
    return SetLastErrorCode(code);
}

/// The header fields of a "TERF" chunk, from its 16 bytes.
void TakeHeader(ResFileT& file, const ByteView& header, ByteOrder order)
{
    file.version = header.U16(kHeaderVersionAt);
    file.bigEndian = order == ByteOrder::Big;
    file.headerSpare = header.U8(kHeaderSpareAt);
    file.alignment = header.U16(kHeaderAlignmentAt, order);
    file.itemCount = header.U16(kHeaderItemCountAt, order);
}

// Starts each item as not loaded. The counts stay empty unless the file counts its users;
// ResSetFileFlags makes them when that is turned on later.
void MakeItemTables(ResFileT& file)
{
    file.data.assign(file.itemCount, nullptr);
    file.flags.assign(file.itemCount, 0);
    file.counts.assign((file.fileFlags & kResCountedItems) ? file.itemCount : 0, 0);
}

// Reads type, parameter length and width, then the parameters, then one hash per item. With 4
// parameter bytes, a width of 2 and 5 items, the hashes are the 10 bytes after those 4.
ErrorCode TakeHashChunk(ResFileT& file, ChunkTag tag, const ByteView& payload)
{
    const uint32_t type = payload.U32(0);
    const uint32_t parameterLength = payload.U32(sizeof(uint32_t));
    const uint32_t width = payload.U32(2 * sizeof(uint32_t));
    const uint64_t hashesAt = uint64_t{kHashHeaderSize} + parameterLength;
    const ByteView parameters = payload.Sub(kHashHeaderSize, parameterLength);
    // A width the lookup can't compare leaves the file usable by index; only name lookup fails (ResNoHash).
    const bool comparable = width == sizeof(uint8_t) || width == sizeof(uint16_t) || width == sizeof(uint32_t);
    const ByteView hashes = comparable ? payload.Sub(hashesAt, uint64_t{width} * file.itemCount) : ByteView();
    if (payload.Failed())
        return ErrorCode::ResRefused;
    file.hashTag = tag;
    file.hashType = type;
    file.hashWidth = width;
    file.hashParameters.assign(parameters.Bytes().begin(), parameters.Bytes().end());
    file.hashes.assign(hashes.Bytes().begin(), hashes.Bytes().end());
    return ErrorCode::Ok;
}

// The two layouts hold the same facts: the expanded one has all the lengths and then a codec byte
// for each item, while the stored one pairs a 4-byte codec with a 4-byte length. For 3 items the
// expanded codecs sit at bytes 12 to 14.
ErrorCode TakeCodecChunk(ResFileT& file, const ByteView& payload, ByteOrder order, bool expanded)
{
    const uint32_t count = file.itemCount;
    // The item count was read from 16 bits, so these tables stay small even when the payload turns
    // out to be too short.
    file.unpackedLengths.resize(count);
    file.codecs.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (expanded) {
            file.unpackedLengths[i] = payload.U32(uint64_t{i} * sizeof(uint32_t));
            file.codecs[i] = payload.U8(uint64_t{count} * sizeof(uint32_t) + i);
        } else {
            file.codecs[i] = static_cast<uint8_t>(payload.U32(uint64_t{i} * kCodecEntrySize, order));
            file.unpackedLengths[i] = payload.U32(uint64_t{i} * kCodecEntrySize + sizeof(uint32_t), order);
        }
    }
    if (payload.Failed())
        return ErrorCode::ResRefused;
    file.hasCodecs = true;
    return ErrorCode::Ok;
}

/// The first open of an image rewrites its codec table in place as "XPMC": every unpacked length, then one codec
/// byte per item, so that a later open of the same image takes it as it stands. The table just read fits, as the
/// stored form is eight bytes an item.
void ExpandCodecChunk(ResFileT& file, uint64_t at)
{
    // The chunk's length field stays as it was, so that a later walk still steps over the same
    // bytes: 3 items had 24 and now use 15 of them.
    const ByteView payload(file.image.subspan(at + kChunkHeaderSize));
    const uint32_t count = file.itemCount;
    for (uint32_t i = 0; i < count; ++i)
        payload.SetU32(uint64_t{i} * sizeof(uint32_t), file.unpackedLengths[i]);
    for (uint32_t i = 0; i < count; ++i)
        payload.SetU8(uint64_t{count} * sizeof(uint32_t) + i, file.codecs[i]);
    std::memcpy(file.image.data() + at, kTagCodecsExpanded.data(), kTagCodecsExpanded.size());
}

/// Disk files keep the stored lengths and the offset of every 20th item; the rest follow from the layout.
ErrorCode TakeDiskDirectory(ResFileT& file, const ByteView& payload, ByteOrder order)
{
    file.storedLengths.resize(file.itemCount);
    file.keptOffsets.clear();
    for (uint32_t i = 0; i < file.itemCount; ++i) {
        // For 45 items this keeps the offsets of items 0, 20 and 40.
        if (i % kResKeptOffsetStep == 0)
            file.keptOffsets.push_back(payload.U32(uint64_t{i} * kDirectoryEntrySize, order));
        file.storedLengths[i] = payload.U32(uint64_t{i} * kDirectoryEntrySize + sizeof(uint32_t), order);
    }
    return payload.Failed() ? ErrorCode::ResRefused : ErrorCode::Ok;
}

// Keeps an offset for each item, unlike the disk form. ResLocate tells the two apart by whether
// the offsets table is empty.
ErrorCode TakeMemoryDirectory(ResFileT& file, const ByteView& payload)
{
    file.offsets.resize(file.itemCount);
    file.storedLengths.resize(file.itemCount);
    for (uint32_t i = 0; i < file.itemCount; ++i) {
        file.offsets[i] = payload.U32(uint64_t{i} * kDirectoryEntrySize);
        file.storedLengths[i] = payload.U32(uint64_t{i} * kDirectoryEntrySize + sizeof(uint32_t));
    }
    return payload.Failed() ? ErrorCode::ResRefused : ErrorCode::Ok;
}

/// Every item must lie inside the data it is read from, a plain one must unpack to its own length, and its codec
/// must be one that can decode it: nothing later trusts a length or an offset of the file.
ErrorCode CheckItems(const ResFileT& file, uint64_t room)
{
    if (file.alignment == 0)
        return ErrorCode::ResRefused;
    for (uint32_t i = 0; i < file.itemCount; ++i) {
        const ResItemPlace place = ResLocate(file, i);
        // The offset is compared first, so that the subtraction can't go below zero. An item may
        // end exactly where the room does.
        if (place.offset > room || place.stored > room - place.offset)
            return ErrorCode::ResRefused;
        // Plain reads copy the stored length while callers size their memory by the unpacked one,
        // so the two must agree.
        if (place.codec == kStoredCodec && place.unpacked != place.stored)
            return ErrorCode::ResRefused;
        if (!ItemCodecKnown(place.codec))
            return ErrorCode::ResRefused;
    }
    return ErrorCode::Ok;
}

struct DiskSource {
    int32_t handle = kFsNoHandle;
    uint64_t start = 0;   ///< where "TERF" lies
    uint64_t length = 0;  ///< bytes from the start that belong to the file
    bool fromPack = false;
};

// The length includes the chunk's own header and must be at least that large, or the subtraction
// wraps around; ReadDiskChunks checks this first.
ErrorCode ReadChunkPayload(const DiskSource& source, uint64_t at, uint32_t length, std::vector<std::byte>& payload)
{
    payload.resize(length - kChunkHeaderSize);
    return ResReadExact(source.handle, source.start + at + kChunkHeaderSize, payload);
}

/// The header and the chunks after it, from the file itself or from a quick-load pack.
ErrorCode ReadDiskChunks(ResFileT& file, const DiskSource& source)
{
    std::array<std::byte, kHeaderChunkSize> header{};
    if (source.length < kHeaderChunkSize)
        return ErrorCode::ResRefused;
    if (const ErrorCode read = ResReadExact(source.handle, source.start, header); read != ErrorCode::Ok)
        return read;
    const ByteView headerView = ByteView::ReadOnly(header);
    if (!TagIs(header, kTagHeader))
        return ErrorCode::ResRefused;
    const ByteOrder order = headerView.U8(kHeaderByteOrderAt) ? ByteOrder::Big : ByteOrder::Little;
    TakeHeader(file, headerView, order);
    const uint32_t headerLength = headerView.U32(sizeof(ChunkTag), order);
    if (headerLength < kHeaderChunkSize || headerLength > source.length)
        return ErrorCode::ResRefused;

    bool haveHash = false;
    bool haveDirectory = false;
    bool haveData = false;
    std::vector<std::byte> payload;
    // Starts after the header chunk by its stated length, not by the 16 bytes taken, so a longer
    // header is stepped over.
    for (uint64_t at = headerLength; at < source.length;) {
        std::array<std::byte, kChunkHeaderSize> chunk{};
        if (at + kChunkHeaderSize > source.length)
            return ErrorCode::ResRefused;
        if (const ErrorCode read = ResReadExact(source.handle, source.start + at, chunk); read != ErrorCode::Ok)
            return read;
        const uint32_t length = ByteView::ReadOnly(chunk).U32(sizeof(ChunkTag), order);
        const bool isData = TagIs(chunk, kTagData);
        // The data chunk of a pack's copy lies in the resource file, not in the pack.
        const uint64_t room = isData && source.fromPack ? UINT32_MAX : source.length - at;
        // The lower bound also keeps the walk moving, as a length of zero would leave it in place.
        if (length < kChunkHeaderSize || length > room)
            return ErrorCode::ResRefused;
        ErrorCode taken = ErrorCode::Ok;
        if (isData) {
            if (!haveData) {
                // Counted from the start of "TERF", so a position learned from a pack's copy also
                // holds in the resource file.
                file.dataPosition = at;
                file.dataLength = length;
                haveData = true;
            }
            // The walk through a pack's copy ends at the data chunk, so the directory, hash and
            // codec chunks have to lie before it.
            if (source.fromPack)
                break;
        } else if (TagIs(chunk, kTagHash1) || TagIs(chunk, kTagHash2)) {
            // For a second hash chunk the left side is false, so its payload is not read and taken
            // stays Ok. The directory and codec branches work the same way.
            if (!haveHash && (taken = ReadChunkPayload(source, at, length, payload)) == ErrorCode::Ok)
                taken = TakeHashChunk(file, TagIs(chunk, kTagHash1) ? kTagHash1 : kTagHash2, ByteView(payload));
            haveHash = true;
        } else if (TagIs(chunk, kTagDirectory)) {
            if (!haveDirectory && (taken = ReadChunkPayload(source, at, length, payload)) == ErrorCode::Ok)
                taken = TakeDiskDirectory(file, ByteView(payload), order);
            haveDirectory = true;
        } else if (TagIs(chunk, kTagCodecs)) {
            if (!file.hasCodecs && (taken = ReadChunkPayload(source, at, length, payload)) == ErrorCode::Ok)
                taken = TakeCodecChunk(file, ByteView(payload), order, false);
        } else if (!TagIs(chunk, kTagHeader)) {
            return ErrorCode::ResRefused;
        }
        if (taken != ErrorCode::Ok)
            return taken;
        at += length;
    }
    // Hash and codec chunks may be missing: without the first, items can't be found by name, and
    // without the second they all count as plain.
    return haveDirectory && haveData ? ErrorCode::Ok : ErrorCode::ResRefused;
}

ErrorCode ReadDiskFile(ResFileT& file)
{
    file.fileLength = FsSize(file.handle);
    DiskSource source{file.handle, 0, file.fileLength, false};
    // When a pack holds the headers, the chunks are read from there, but the record's handle and
    // length remain those of the resource file.
    if (const std::optional<ResReadPlace> packed = ResPackLookup(ResPackKind::Headers, file.name, 0)) {
        source = {packed->handle, packed->position, FsSize(packed->handle), true};
        // A start at or past the pack's end leaves a length of 0, which ReadDiskChunks refuses.
        source.length = source.length > source.start ? source.length - source.start : 0;
    }
    if (const ErrorCode read = ReadDiskChunks(file, source); read != ErrorCode::Ok)
        return read;
    // The data range is checked against the resource file, since a pack's copy states it without
    // holding the data.
    if (file.dataPosition > file.fileLength || file.dataLength > file.fileLength - file.dataPosition)
        return ErrorCode::ResRefused;
    if (const ErrorCode checked = CheckItems(file, file.dataLength); checked != ErrorCode::Ok)
        return checked;
    MakeItemTables(file);
    return ErrorCode::Ok;
}

/// A file in memory is read in place, little-endian whatever its header says.
ErrorCode ReadMemoryFile(ResFileT& file)
{
    const ByteView image = ByteView::ReadOnly(file.image);
    if (!TagIs(file.image, kTagHeader) || image.Size() < kHeaderChunkSize)
        return ErrorCode::ResRefused;
    TakeHeader(file, image, ByteOrder::Little);
    file.bigEndian = false;
    const uint32_t headerLength = image.U32(sizeof(ChunkTag));
    bool haveHash = false;
    bool haveDirectory = false;
    bool haveData = false;
    if (headerLength < kHeaderChunkSize)
        return ErrorCode::ResRefused;
    // A header length past the image's end skips the loop, and the missing directory then refuses
    // the file.
    for (uint64_t at = headerLength; at < image.Size();) {
        const uint32_t length = image.U32(at + sizeof(ChunkTag));
        const ByteView chunk = image.Sub(at, length);
        if (image.Failed() || length < kChunkHeaderSize)
            return ErrorCode::ResRefused;
        const ByteView payload = ChunkPayload(chunk);
        const std::span<const std::byte> tag = chunk.Bytes();
        ErrorCode taken = ErrorCode::Ok;
        if (TagIs(tag, kTagData)) {
            if (!haveData) {
                file.dataPosition = at;
                file.dataLength = length;
            }
            haveData = true;
        } else if (TagIs(tag, kTagHash1) || TagIs(tag, kTagHash2)) {
            if (!haveHash)
                taken = TakeHashChunk(file, TagIs(tag, kTagHash1) ? kTagHash1 : kTagHash2, payload);
            haveHash = true;
        } else if (TagIs(tag, kTagDirectory)) {
            if (!haveDirectory)
                taken = TakeMemoryDirectory(file, payload);
            haveDirectory = true;
        } else if (TagIs(tag, kTagCodecs) || TagIs(tag, kTagCodecsExpanded)) {
            const bool expanded = TagIs(tag, kTagCodecsExpanded);
            // The stored form is rewritten only after it has been read without a fault; an
            // expanded one is taken as it is. The image must therefore be writable.
            if (!file.hasCodecs &&
                (taken = TakeCodecChunk(file, payload, ByteOrder::Little, expanded)) == ErrorCode::Ok && !expanded)
                ExpandCodecChunk(file, at);
        } else if (!TagIs(tag, kTagHeader)) {
            return ErrorCode::ResRefused;
        }
        if (taken != ErrorCode::Ok)
            return taken;
        at += length;
    }
    if (!haveDirectory || !haveData)
        return ErrorCode::ResRefused;
    // In place, item offsets count from the image's start.
    if (file.kind == ResKind::InPlace)
        file.dataPosition = 0;
    const uint64_t room = file.kind == ResKind::InPlace ? image.Size() : file.dataLength;
    if (const ErrorCode checked = CheckItems(file, room); checked != ErrorCode::Ok)
        return checked;
    MakeItemTables(file);
    return ErrorCode::Ok;
}

/// The record, when the pointer is one of the open files; a stale pointer is never followed.
ResFileT* Registered(const ResFileT* file)
{
    if (!file)
        return nullptr;
    for (const auto& [name, open] : Res().files)
        if (open.get() == file)
            return open.get();
    return nullptr;
}

/// Reports a failed open and gives null.
ResFileT* OpenFailed(ResGuard& guard, std::string_view name, ErrorCode code)
{
    // The hook runs without the lock, and the error is set after it, so that nothing the hook does
    // can replace the code. The caller must return at once, as it no longer holds the lock.
    const ResOpenFailHook hook = Res().openFailHook;
    guard.unlock();
    if (hook)
        hook(name, code);
    SetLastErrorCode(code);
    return nullptr;
}

/// Takes the record into the registry, or says why it can't.
ErrorCode Register(std::unique_ptr<ResFileT> file)
{
    // A refusal also destroys the record, which this function owns by now.
    if (Res().files.size() >= Res().maxOpenFiles)
        return ErrorCode::PoolEmpty;
    file->openCount = 1;
    const std::string name = file->name;
    Res().files.emplace(name, std::move(file));
    return ErrorCode::Ok;
}

/// The stored bytes of a disk item go straight into `destination`, or are decoded into it.
ErrorCode ReadDiskItem(ResFileT& file, uint32_t item, std::span<std::byte> destination)
{
    // A pack's copy of the item is preferred to the resource file; either way the lengths and the
    // codec are those of the record.
    const ResItemPlace place = ResLocate(file, item);
    ResReadPlace from{file.handle, file.dataPosition + place.offset};
    if (const std::optional<ResReadPlace> packed = ResPackLookup(ResPackKind::Item, file.name, item))
        from = *packed;
    if (place.codec == kStoredCodec)
        return ResReadExact(from.handle, from.position, destination.first(place.stored));
    if (!ItemCodecKnown(place.codec))
        return ErrorCode::ResRefused;
    // A decoder that can't take pieces needs the whole stored item in memory at once, besides the
    // destination.
    if (!ItemCodecTakesPieces(place.codec)) {
        std::vector<std::byte> stored(place.stored);
        if (const ErrorCode read = ResReadExact(from.handle, from.position, stored); read != ErrorCode::Ok)
            return read;
        return ResDecode(place.codec, stored, destination.first(place.unpacked),
                         ResJobLabel(file, item, "RLR%i:%s", "RLR:%i:%i"));
    }
    // Each load has its own staging buffer and decoder, so that loads on several threads never share one.
    std::vector<std::byte> staging(kStagingSize);
    ItemPieceDecoder decoder(place.codec, destination.first(place.unpacked));
    // An item of two and a half staging buffers is fed as three pieces, the third marked as the
    // last. One with no stored bytes is never fed, and Finish then reports it as corrupt.
    for (uint32_t done = 0; done < place.stored;) {
        const uint32_t piece = std::min<uint32_t>(kStagingSize, place.stored - done);
        const std::span<std::byte> bytes(staging.data(), piece);
        if (const ErrorCode read = ResReadExact(from.handle, from.position + done, bytes); read != ErrorCode::Ok)
            return read;
        done += piece;
        if (!decoder.Feed(bytes, done == place.stored))
            return ErrorCode::ResRefused;
    }
    return decoder.Finish();
}

// Brings an item's bytes to the destination, or changes the destination to where they already are.
// kResBorrowed in extra means that they belong to the image, and allocated becomes true when a
// block was made here that the caller must keep or free. The caller offers memory of the unpacked
// length or, for a memory file, the item's own place in the image.
ErrorCode ReadItem(ResFileT& file, uint32_t item, std::byte*& destination, MemHeapId heap, uint8_t& extra,
                   bool& allocated)
{
    const ResItemPlace place = ResLocate(file, item);
    if (file.kind == ResKind::InPlace) {
        // No codec is run here: the item is given as it lies in the image.
        destination = file.image.data() + place.offset;
        extra |= kResBorrowed;
        return ErrorCode::Ok;
    }
    if (file.kind == ResKind::Memory) {
        std::byte* source = file.image.data() + file.dataPosition + place.offset;
        if (place.codec == kStoredCodec) {
            if (destination == source)
                extra |= kResBorrowed;
            else if (place.stored > 0)
                std::memmove(destination, source, place.stored);
            return ErrorCode::Ok;
        }
        if (!ItemCodecKnown(place.codec))
            return ErrorCode::ResRefused;
        // Decodes into a fresh block, as the destination may be the very place where the stored
        // bytes lie.
        MemPtr<std::byte[]> decoded(ResAllocItem(heap, place.unpacked));
        if (!decoded)
            return ErrorCode::ResNoMemory;
        const ErrorCode result = ResDecode(place.codec, {source, place.stored}, {decoded.get(), place.unpacked},
                                           ResJobLabel(file, item, "%i%s", "RLR-%i-%i"));
        if (result != ErrorCode::Ok)
            return result;
        // The caller offered the item's own place, so the block becomes the item's memory.
        // Otherwise its bytes are copied on and it is freed on return.
        if (destination == source) {
            destination = decoded.release();
            allocated = true;
        } else if (place.unpacked > 0) {
            std::memcpy(destination, decoded.get(), place.unpacked);
        }
        return ErrorCode::Ok;
    }
    return ReadDiskItem(file, item, {destination, place.unpacked});
}

/// Frees what the library holds of a resident item and marks it not resident; kept and gone marks survive where
/// they must.
void Unload(ResFileT& file, uint32_t item)
{
    uint8_t& flags = file.flags[item];
    // Memory that a caller gave to ResLoadItemInto lacks kResOwned and image bytes carry
    // kResBorrowed, so neither is freed. An item in the block only lowers the count of those
    // handed out, since the block is freed as a whole.
    if ((flags & kResOwned) && !(flags & kResBorrowed)) {
        if (flags & kResInBlock) {
            if ((flags & kResHandedOut) && file.blockHandedOut > 0)
                --file.blockHandedOut;
        } else {
            MemFree(file.data[item]);
        }
    }
    // Clears every mark but kResGone, so that an item whose stored bytes were dropped is still
    // refused later.
    flags &= kResGone;
    file.data[item] = nullptr;
}

ErrorCode Release(ResGuard& guard, ResFileT& file, uint32_t item)
{
    ResWaitPending(guard, file, item);
    uint8_t& flags = file.flags[item];
    // Releasing an item that is not loaded, or that is kept, succeeds and changes nothing, not
    // even the count.
    if (!(flags & kResResident) || (flags & kResKept))
        return ErrorCode::Ok;
    if (file.fileFlags & kResCountedItems) {
        // An item made resident without being handed out has a count of 0, which must not be
        // lowered; its first release unloads it.
        if (file.counts[item] > 0)
            --file.counts[item];
        if (file.counts[item] > 0)
            return ErrorCode::Ok;
    }
    Unload(file, item);
    return ErrorCode::Ok;
}

ErrorCode UnloadAll(ResGuard& guard, ResFileT& file)
{
    ErrorCode last = ErrorCode::Ok;
    for (uint32_t item = 0; item < file.itemCount; ++item) {
        ResWaitPending(guard, file, item);
        // A counted item needs one release for each use: with a count of 3 the loop runs three
        // times. A kept item stays loaded however often it is released, so without the last
        // condition the loop would never end.
        do {
            if (const ErrorCode released = Release(guard, file, item); released != ErrorCode::Ok)
                last = released;
        } while ((file.fileFlags & kResCountedItems) && (file.flags[item] & kResResident) &&
                 !(file.flags[item] & kResKept));
    }
    // A kept item may still lie in the block, which then stays.
    const bool blockInUse = std::ranges::any_of(file.flags, [](uint8_t flags) { return flags & kResInBlock; });
    // Freeing the block leaves the file's kind alone. GetItem looks at the block pointer as well,
    // and from then on gives each item memory of its own.
    if (file.block && !blockInUse) {
        MemFree(file.block);
        file.block = nullptr;
        file.blockOffsets.clear();
    }
    return last;
}

std::byte* GetItem(ResGuard& guard, ResFileT& file, uint32_t item, MemHeapId heap)
{
    ResWaitPending(guard, file, item);
    uint8_t& flags = file.flags[item];
    if (flags & kResResident) {
        std::byte* data = ResHandOut(file, item);
        if (file.fileFlags & kResCountedItems)
            ++file.counts[item];
        SetLastErrorCode(ErrorCode::Ok);
        return data;
    }
    // ResCompactNested has dropped the stored bytes, so a new load would have nothing to read.
    if (flags & kResGone) {
        Fail(ErrorCode::ResRefused);
        return nullptr;
    }
    const ResItemPlace place = ResLocate(file, item);
    std::byte* destination = nullptr;
    uint8_t extra = 0;
    bool allocated = false;
    // An item of a wholly resident file goes back to its own place in the block, provided the
    // caller names the heap that the block came from.
    if (file.kind == ResKind::DiskResident && file.block && heap == file.blockHeap) {
        destination = file.block + file.blockOffsets[item];
        extra |= kResInBlock;
    } else if (file.kind == ResKind::Memory || file.kind == ResKind::InPlace) {
        destination = file.image.data() + file.dataPosition + place.offset;
    } else {
        destination = ResAllocItem(heap, place.unpacked);
        if (!destination) {
            Fail(GetLastErrorCode());
            return nullptr;
        }
        allocated = true;
    }
    // ReadItem may change the destination, so the first choice is remembered for the failure path.
    // There, allocated can only stand for the block made above, as ReadItem sets it only when it
    // succeeds.
    std::byte* const chosen = destination;
    if (const ErrorCode read = ReadItem(file, item, destination, heap, extra, allocated); read != ErrorCode::Ok) {
        if (allocated)
            MemFree(chosen);
        Fail(read);
        return nullptr;
    }
    // The record changes only from here on, after the read has succeeded, so a failed load leaves
    // the item as it was.
    if (extra & kResInBlock)
        ++file.blockHandedOut;
    file.data[item] = destination;
    // kResOwned is set in each case; where the bytes are the image's, kResBorrowed beside it keeps
    // Unload from freeing them.
    flags = static_cast<uint8_t>(flags | kResOwned | kResResident | kResHandedOut | extra);
    if (file.fileFlags & kResCountedItems)
        ++file.counts[item];
    SetLastErrorCode(ErrorCode::Ok);
    return destination;
}

/// The name of a nested file: the parent's, cut, and the item's number with as many digits as the parent's count.
std::string NestedName(const ResFileT& parent, uint32_t item)
{
    // With a parent "Resident" of 120 items, item 7 is named "Resident007". Of a longer parent
    // name the first 12 characters are used.
    std::string name = parent.name.substr(0, kNestedNameLength);
    if (parent.itemCount == 0)
        return name;
    const std::string digits = std::to_string(item);
    const size_t width = std::to_string(parent.itemCount).size();
    name += std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
    return name;
}

ErrorCode CloseFile(ResGuard& guard, ResFileT& file)
{
    if (file.openCount > 0)
        --file.openCount;
    // Only a file with kResShared stays open while other opens are outstanding; without it the
    // first close ends the file, whatever the count.
    const bool stays = file.openCount > 0 && (file.fileFlags & kResShared);
    if (stays) {
        if (file.fileFlags & kResUnloadOnClose)
            (void)UnloadAll(guard, file);
        return ErrorCode::Ok;
    }
    // Kept marks would make UnloadAll pass items by, so they have to go first.
    for (uint8_t& flags : file.flags)
        flags &= static_cast<uint8_t>(~kResKept);
    (void)UnloadAll(guard, file);
    if (file.block)
        MemFree(file.block);
    // This file's image lies in the parent's item, so that item is let go only after the file's
    // own items. The parent is looked up in the registry first, because it may have been closed
    // already.
    if (ResFileT* parent = Registered(file.parent); parent && file.parentItem < parent->itemCount) {
        parent->flags[file.parentItem] &= static_cast<uint8_t>(~kResKept);
        (void)Release(guard, *parent, file.parentItem);
    }
    if (file.handle != kFsNoHandle)
        (void)FsClose(file.handle);
    // Destroys the record, so the reference must not be used after this.
    Res().files.erase(file.name);
    return ErrorCode::Ok;
}

/// The layout of a block that holds every item unpacked, each at its aligned place.
std::vector<uint32_t> UnpackedBlockOffsets(const ResFileT& file, uint64_t& length)
{
    std::vector<uint32_t> offsets(file.itemCount);
    // With an alignment of 16, a first offset of 16 and unpacked lengths of 20 and 5, the offsets
    // are 16 and 48 and the block is 64 bytes long.
    uint64_t at = file.itemCount > 0 ? ResLocate(file, 0).offset : kChunkHeaderSize;
    for (uint32_t i = 0; i < file.itemCount; ++i) {
        offsets[i] = static_cast<uint32_t>(at);
        at += ResPadded(file, ResLocate(file, i).unpacked);
    }
    length = at;
    return offsets;
}

// Loads the data of a disk file into one block. ResMakeResident calls it only when no item is
// resident, so an older block holds nothing in use. Until the end the new block belongs to a local
// owner, so a failure frees it and leaves the items not resident.
ErrorCode MakeWholeResident(ResFileT& file, MemHeapId heap)
{
    if (file.block)
        MemFree(std::exchange(file.block, nullptr));
    uint64_t length = file.dataLength;
    std::vector<uint32_t> offsets;
    // Without codecs the block is a plain copy of the data chunk, header included, so the stored
    // offsets fit as they are.
    if (file.hasCodecs)
        offsets = UnpackedBlockOffsets(file, length);
    else
        for (uint32_t i = 0; i < file.itemCount; ++i)
            offsets.push_back(static_cast<uint32_t>(ResLocate(file, i).offset));
    if (length > UINT32_MAX)
        return ErrorCode::ResRefused;
    MemPtr<std::byte[]> block(ResAllocItem(heap, static_cast<uint32_t>(std::max<uint64_t>(length, 1))));
    if (!block)
        return GetLastErrorCode();

    ResReadPlace from{file.handle, file.dataPosition};
    if (const std::optional<ResReadPlace> packed = ResPackLookup(ResPackKind::Data, file.name, kResPackWholeData))
        from = *packed;
    // With codecs the items are expanded out of a copy of the stored chunk, so that no item overwrites another's
    // stored bytes before they are used.
    std::vector<std::byte> stored;
    const std::span<std::byte> chunk =
        file.hasCodecs ? (stored.resize(file.dataLength), std::span(stored)) : std::span(block.get(), file.dataLength);
    if (const ErrorCode read = ResReadExact(from.handle, from.position, chunk); read != ErrorCode::Ok)
        return read;
    if (file.hasCodecs) {
        for (uint32_t i = 0; i < file.itemCount; ++i) {
            const ResItemPlace place = ResLocate(file, i);
            const std::span<const std::byte> source(chunk.data() + place.offset, place.stored);
            const std::span<std::byte> target(block.get() + offsets[i], place.unpacked);
            if (place.codec == kStoredCodec)
                std::ranges::copy(source, target.begin());
            else if (const ErrorCode decoded =
                         ResDecode(place.codec, source, target, ResJobLabel(file, i + 1, "RLA%i:%s", "RLA:%i:%i"));
                     decoded != ErrorCode::Ok)
                return decoded;
        }
    }
    file.block = block.release();
    file.blockHeap = heap;
    file.blockOffsets = std::move(offsets);
    file.kind = ResKind::DiskResident;
    for (uint32_t i = 0; i < file.itemCount; ++i) {
        // Resident but not yet handed out: the address stays null until ResHandOut works it out on
        // first use.
        file.flags[i] = kResOwned | kResResident | kResInBlock;
        file.data[i] = nullptr;
    }
    return ErrorCode::Ok;
}

}  // namespace

// Expects the lock to be held. An empty file gives ResBadIndex even for item 0, so callers that
// mean the file as a whole let that code pass.
ErrorCode ResCheck(const ResFileT* file, uint32_t item)
{
    if (!Res().started)
        return ErrorCode::ResNotStarted;
    if (!Registered(file))
        return ErrorCode::ResRefused;
    return item < file->itemCount ? ErrorCode::Ok : ErrorCode::ResBadIndex;
}

// Lets the lock go while it sleeps, so other calls can change the file meanwhile; read flags after
// it, not before. An index beyond the flags returns at once.
void ResWaitPending(ResGuard& guard, const ResFileT& file, uint32_t item)
{
    Res().settled.wait(guard, [&] { return item >= file.flags.size() || !(file.flags[item] & kResPending); });
}

uint64_t ResPadded(const ResFileT& file, uint64_t length)
{
    // Rounds up to a multiple of the alignment, with 0 taken as 1: at 16, a length of 20 becomes
    // 32.
    const uint64_t unit = std::max<uint16_t>(file.alignment, 1);
    return (length + unit - 1) / unit * unit;
}

// A memory file has each offset at hand. For a disk file the nearest kept offset below is the
// start: item 43 begins from item 40 and adds the padded lengths of 40, 41 and 42. The index must
// be in range, as nothing here tests it.
ResItemPlace ResLocate(const ResFileT& file, uint32_t item)
{
    ResItemPlace place;
    place.stored = file.storedLengths[item];
    if (!file.offsets.empty()) {
        place.offset = file.offsets[item];
    } else {
        const uint32_t kept = item / kResKeptOffsetStep;
        place.offset = file.keptOffsets[kept];
        // An item with no stored bytes still takes up one unit of alignment, hence the minimum of
        // 1.
        for (uint32_t k = kept * kResKeptOffsetStep; k < item; ++k)
            place.offset += ResPadded(file, std::max<uint32_t>(file.storedLengths[k], 1));
    }
    place.unpacked = file.hasCodecs ? file.unpackedLengths[item] : place.stored;
    place.codec = file.hasCodecs ? file.codecs[item] : kStoredCodec;
    return place;
}

std::byte* ResAllocItem(MemHeapId heap, uint32_t length)
{
    // Asks for at least one byte, so that an empty item also gets an address and null is left to
    // mean failure.
    auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, std::max<uint32_t>(length, 1), Res().allocFlags));
    if (!block)
        SetLastErrorCode(ErrorCode::ResNoMemory);
    return block;
}

// Gives the address of a resident item and marks it as handed out. An item in the block has its
// address worked out at the first hand-out, which is also counted; a repeated call changes
// nothing.
std::byte* ResHandOut(ResFileT& file, uint32_t item)
{
    uint8_t& flags = file.flags[item];
    if ((flags & kResHandedOut) || !(flags & kResInBlock)) {
        flags |= kResHandedOut;
        return file.data[item];
    }
    ++file.blockHandedOut;
    file.data[item] = file.block + file.blockOffsets[item];
    flags |= kResHandedOut;
    return file.data[item];
}

ErrorCode ResDecode(uint8_t codec, std::span<const std::byte> stored, std::span<std::byte> output,
                    std::string_view label)
{
    return ItemDecode(codec, stored, output, label);
}

std::string ResJobLabel(const ResFileT& file, uint32_t item, const char* named, const char* unnamed)
{
    // Each format must fit its arguments: named takes a number and a string, unnamed two numbers.
    // A long name is cut to the label's size.
    char label[kResJobLabelSize];
    if (file.name.empty())
        std::snprintf(label, sizeof label, unnamed, static_cast<int>(item), static_cast<int>(file.handle));
    else
        std::snprintf(label, sizeof label, named, static_cast<int>(item), file.name.c_str());
    return label;
}

ErrorCode ResReadItemInto(ResFileT& file, uint32_t item, std::byte*& destination, MemHeapId heap, uint8_t& extra,
                          bool& allocated)
{
    return ReadItem(file, item, destination, heap, extra, allocated);
}

// A short read is a failure, even when no error code was left to explain it. An empty destination
// succeeds without touching the handle.
ErrorCode ResReadExact(int32_t handle, uint64_t position, std::span<std::byte> destination)
{
    if (destination.empty())
        return ErrorCode::Ok;
    const int64_t read = FsReadAt(handle, position, destination);
    if (read == static_cast<int64_t>(destination.size()))
        return ErrorCode::Ok;
    const ErrorCode reason = GetLastErrorCode();
    return reason == ErrorCode::Ok ? ErrorCode::FsReadFailed : reason;
}

ErrorCode ResInit(const ResInitDesc& desc)
{
    ResGuard guard(Res().lock);
    if (Res().started)
        return Fail(ErrorCode::ResAlreadyStarted);
    Res().maxOpenFiles = desc.maxOpenFiles;
    Res().started = true;
    Res().allocFlags = MemFlags::BestFit;
    // Remembers whether the codecs were started here, so that ResShutdown stops them only in that
    // case.
    Res().startedCodecs = !GcmpIsInitialised();
    if (Res().startedCodecs && GcmpInit() != ErrorCode::Ok) {
        Res().started = false;
        return GetLastErrorCode();
    }
    guard.unlock();
    return Fail(ResStartLoading(desc.requestPoolSize));
}

ErrorCode ResShutdown()
{
    ResGuard guard(Res().lock);
    if (!Res().started)
        return Fail(ErrorCode::ResNotStarted);
    guard.unlock();
    (void)ResWaitIdle(ResWaitMode::Wait);
    guard.lock();
    while (!Res().files.empty()) {
        // Nested files go first, so that each parent is still open when its child lets its item go.
        auto last = std::prev(Res().files.end());
        for (auto it = Res().files.begin(); it != Res().files.end(); ++it)
            if (it->second->parent)
                last = it;
        ResFileT& file = *last->second;
        // These two lines make CloseFile end the file whatever its open count was. It then leaves
        // the registry, so the loop comes to an end.
        file.fileFlags &= ~kResShared;
        file.openCount = 1;
        (void)CloseFile(guard, file);
    }
    ResPackCloseAll();
    Res().started = false;
    const ErrorCode codecs = Res().startedCodecs ? GcmpShutdown() : ErrorCode::Ok;
    Res().startedCodecs = false;
    guard.unlock();
    ResStopLoading();
    return Fail(codecs);
}

ResFileT* ResOpenEx(std::string_view name, FsDevice device, uint32_t fileFlags)
{
    ResGuard guard(Res().lock);
    if (!Res().started)
        return OpenFailed(guard, name, ErrorCode::ResNotStarted);
    // An open file is found by its name alone; the device and flags of the later call are not
    // applied.
    if (const auto found = Res().files.find(std::string(name)); found != Res().files.end()) {
        ++found->second->openCount;
        SetLastErrorCode(ErrorCode::Ok);
        return found->second.get();
    }
    if (Res().files.size() >= Res().maxOpenFiles)
        return OpenFailed(guard, name, ErrorCode::PoolEmpty);
    auto file = std::make_unique<ResFileT>();
    file->name = std::string(name);
    file->fileFlags = fileFlags;
    file->handle = FsOpen(name, device);
    if (file->handle == kFsNoHandle)
        return OpenFailed(guard, name, GetLastErrorCode());
    if (const ErrorCode read = ReadDiskFile(*file); read != ErrorCode::Ok) {
        (void)FsClose(file->handle);
        return OpenFailed(guard, name, read);
    }
    // Register can't refuse here, as the room and the name were checked under this same hold of
    // the lock. The address stays good, since only the ownership moves.
    ResFileT* opened = file.get();
    (void)Register(std::move(file));
    SetLastErrorCode(ErrorCode::Ok);
    return opened;
}

ResFileT* ResOpen(std::string_view name, FsDevice device)
{
    // With no flags the file is not shared: the first ResClose closes it, however often it was
    // opened.
    return ResOpenEx(name, device, 0);
}

// Works on the caller's image without copying it, so the image has to outlive the file, and a
// stored codec table in it is rewritten. Files are told apart by name, and an image without one is
// called "Resident"; a name that is already open gives that file, and the new image is not looked
// at.
ResFileT* ResOpenMemory(std::span<std::byte> image, std::string_view name)
{
    ResGuard guard(Res().lock);
    const std::string fileName(name.empty() ? kMemoryFileName : name);
    if (!Res().started)
        return OpenFailed(guard, fileName, ErrorCode::ResNotStarted);
    if (const auto found = Res().files.find(fileName); found != Res().files.end()) {
        ++found->second->openCount;
        SetLastErrorCode(ErrorCode::Ok);
        return found->second.get();
    }
    auto file = std::make_unique<ResFileT>();
    file->name = fileName;
    file->kind = ResKind::Memory;
    file->image = image;
    file->fileLength = image.size();
    if (const ErrorCode read = ReadMemoryFile(*file); read != ErrorCode::Ok)
        return OpenFailed(guard, fileName, read);
    ResFileT* opened = file.get();
    if (const ErrorCode registered = Register(std::move(file)); registered != ErrorCode::Ok)
        return OpenFailed(guard, fileName, registered);
    SetLastErrorCode(ErrorCode::Ok);
    return opened;
}

// Loads an item of the parent and opens its bytes as a file, whose image is the parent's item
// itself. ResNestedMode::Copy makes a memory file, which decodes compressed items; otherwise it is
// an in-place file, which gives addresses in the image.
ResFileT* ResOpenNested(ResFileT* parent, uint32_t item, MemHeapId heap, ResNestedMode mode)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(parent, item); checked != ErrorCode::Ok)
        return OpenFailed(guard, parent && Registered(parent) ? parent->name : std::string(), checked);
    const std::string name = NestedName(*parent, item);
    if (const auto found = Res().files.find(name); found != Res().files.end()) {
        ++found->second->openCount;
        SetLastErrorCode(ErrorCode::Ok);
        return found->second.get();
    }
    if (Res().files.size() >= Res().maxOpenFiles)
        return OpenFailed(guard, name, ErrorCode::PoolEmpty);
    // Takes a use of the parent's item, which CloseFile gives back; if the open fails below, it is
    // released there.
    std::byte* data = GetItem(guard, *parent, item, heap);
    if (!data)
        return OpenFailed(guard, name, GetLastErrorCode());
    auto file = std::make_unique<ResFileT>();
    file->name = name;
    file->kind = mode == ResNestedMode::Copy ? ResKind::Memory : ResKind::InPlace;
    file->image = {data, ResLocate(*parent, item).unpacked};
    file->fileLength = file->image.size();
    file->parent = parent;
    file->parentItem = item;
    if (const ErrorCode read = ReadMemoryFile(*file); read != ErrorCode::Ok) {
        (void)Release(guard, *parent, item);
        return OpenFailed(guard, name, read);
    }
    // While the nested file is open, a release or an unload on the parent must not free the memory
    // under it.
    parent->flags[item] |= kResKept;
    ResFileT* opened = file.get();
    (void)Register(std::move(file));
    SetLastErrorCode(ErrorCode::Ok);
    return opened;
}

ErrorCode ResClose(ResFileT* file)
{
    ResGuard guard(Res().lock);
    if (!Res().started)
        return Fail(ErrorCode::ResNotStarted);
    // Only a registered record is looked into: a closed file's pointer is stale.
    ResFileT* registered = Registered(file);
    if (!registered)
        return Fail(ErrorCode::ResRefused);
    if (registered->name.empty())
        return Fail(ErrorCode::ResBadIndex);
    return Fail(CloseFile(guard, *registered));
}

uint32_t ResItemCount(ResFileT* file)
{
    const ResGuard guard(Res().lock);
    const ErrorCode checked =
        Res().started ? (Registered(file) ? ErrorCode::Ok : ErrorCode::ResRefused) : ErrorCode::ResNotStarted;
    Fail(checked);
    // Zero stands for a failure as well as for an empty file; the last error tells them apart.
    return checked == ErrorCode::Ok ? file->itemCount : 0;
}

// Hashes the name by the file's own method and gives the first item whose stored hash is equal.
// The names are not compared, so two with one hash can't be told apart. A miss gives -1 with Ok as
// the last error; -1 with another code means that the search could not be made.
int32_t ResFindItem(ResFileT* file, std::string_view name)
{
    const ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, 0); checked != ErrorCode::Ok && checked != ErrorCode::ResBadIndex) {
        Fail(checked);
        return -1;
    }
    const ByteView parameters = ByteView::ReadOnly(file->hashParameters);
    uint32_t hash = 0;
    if (file->hashType == static_cast<uint32_t>(ResHashType::Polynomial) && parameters.Size() >= sizeof(uint32_t))
        hash = ResPolynomialHash(name, parameters.U32(0));
    else if (file->hashType == static_cast<uint32_t>(ResHashType::Checksum))
        hash = ResChecksumHash(name);
    else {
        Fail(ErrorCode::ResNoHash);
        return -1;
    }
    const uint32_t width = file->hashWidth;
    // TakeHashChunk records other widths but keeps no hashes for them, so this test must come
    // before the table is read.
    if (width != sizeof(uint8_t) && width != sizeof(uint16_t) && width != sizeof(uint32_t)) {
        Fail(ErrorCode::ResNoHash);
        return -1;
    }
    const ByteView hashes = ByteView::ReadOnly(file->hashes);
    for (uint32_t i = 0; i < file->itemCount; ++i) {
        const uint64_t at = uint64_t{i} * width;
        const uint32_t stored = width == sizeof(uint8_t)    ? hashes.U8(at)
                                : width == sizeof(uint16_t) ? hashes.U16(at)
                                                            : hashes.U32(at);
        if (stored == hash) {
            Fail(ErrorCode::Ok);
            return static_cast<int32_t>(i);
        }
    }
    Fail(ErrorCode::Ok);
    return -1;
}

uint32_t ResGetItemSize(ResFileT* file, uint32_t item)
{
    const ResGuard guard(Res().lock);
    const ErrorCode checked = ResCheck(file, item);
    Fail(checked);
    return checked == ErrorCode::Ok ? ResLocate(*file, item).unpacked : 0;
}

std::byte* ResGetItem(ResFileT* file, uint32_t item, MemHeapId heap)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok) {
        Fail(checked);
        return nullptr;
    }
    return GetItem(guard, *file, item, heap);
}

// Loads an item into the caller's memory and makes it resident there. Unload won't free that
// memory, so it has to stay valid until the item is released. Use the returned address, not the
// destination: an item already resident, or one of an in-place file, is given where it lies.
std::byte* ResLoadItemInto(ResFileT* file, uint32_t item, std::span<std::byte> destination)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok) {
        Fail(checked);
        return nullptr;
    }
    ResWaitPending(guard, *file, item);
    if (file->flags[item] & kResResident) {
        std::byte* data = ResHandOut(*file, item);
        Fail(ErrorCode::ResAlreadyResident);
        return data;
    }
    const ResItemPlace place = ResLocate(*file, item);
    if (destination.size() < place.unpacked || (file->flags[item] & kResGone)) {
        Fail(destination.size() < place.unpacked ? ErrorCode::ResLengthDiffers : ErrorCode::ResRefused);
        return nullptr;
    }
    std::byte* target = destination.data();
    uint8_t extra = 0;
    bool allocated = false;
    if (const ErrorCode read = ReadItem(*file, item, target, MemHeapId::Main, extra, allocated);
        read != ErrorCode::Ok) {
        Fail(read);
        return nullptr;
    }
    file->data[item] = target;
    file->flags[item] |= kResResident | kResHandedOut | (allocated ? kResOwned : 0);
    if (file->fileFlags & kResCountedItems)
        ++file->counts[item];
    Fail(ErrorCode::Ok);
    return target;
}

// Fills the destination without making the item resident. If it is resident already, its bytes are
// copied, and it is marked as handed out.
ErrorCode ResReadItem(ResFileT* file, uint32_t item, std::span<std::byte> destination)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok)
        return Fail(checked);
    ResWaitPending(guard, *file, item);
    const ResItemPlace place = ResLocate(*file, item);
    if (destination.size() < place.unpacked)
        return Fail(ErrorCode::ResLengthDiffers);
    if (file->flags[item] & kResResident) {
        std::memmove(destination.data(), ResHandOut(*file, item), place.unpacked);
        return Fail(ErrorCode::Ok);
    }
    std::byte* target = destination.data();
    uint8_t extra = 0;
    bool allocated = false;
    const ErrorCode read = ReadItem(*file, item, target, MemHeapId::Main, extra, allocated);
    // ReadItem pointed elsewhere instead of filling the destination, as it does for an in-place
    // file, so the bytes are brought over here.
    if (read == ErrorCode::Ok && target != destination.data()) {
        std::memcpy(destination.data(), target, place.unpacked);
        if (allocated)
            MemFree(target);
    }
    return Fail(read);
}

// Each call below takes the lock for itself. An empty result can mean a failure or an empty item;
// a file that is no longer open counts as having no items.
std::vector<std::byte> ResReadItemCopy(ResFileT* file, uint32_t item)
{
    if (file == nullptr || item >= ResItemCount(file))
        return {};
    std::vector<std::byte> bytes(ResGetItemSize(file, item));
    if (bytes.empty() || ResReadItem(file, item, bytes) != ErrorCode::Ok)
        return {};
    return bytes;
}

ErrorCode ResReleaseItem(ResFileT* file, uint32_t item)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok)
        return Fail(checked);
    return Fail(Release(guard, *file, item));
}

ErrorCode ResUnloadAll(ResFileT* file)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, 0); checked != ErrorCode::Ok && checked != ErrorCode::ResBadIndex)
        return Fail(checked);
    return Fail(UnloadAll(guard, *file));
}

// Also true for an item in a resident block that has not been handed out yet. False with a last
// error other than Ok means that the file or the index was refused.
bool ResIsItemLoaded(ResFileT* file, uint32_t item)
{
    const ResGuard guard(Res().lock);
    const ErrorCode checked = ResCheck(file, item);
    Fail(checked);
    return checked == ErrorCode::Ok && (file->flags[item] & kResResident);
}

bool ResIsItemPending(ResFileT* file, uint32_t item)
{
    const ResGuard guard(Res().lock);
    const ErrorCode checked = ResCheck(file, item);
    Fail(checked);
    return checked == ErrorCode::Ok && (file->flags[item] & kResPending);
}

bool ResIsFileOpen(std::string_view name)
{
    const ResGuard guard(Res().lock);
    return Res().files.contains(std::string(name));
}

bool ResIsMemoryFile(ResFileT* file)
{
    const ResGuard guard(Res().lock);
    return Registered(file) && (file->kind == ResKind::Memory || file->kind == ResKind::InPlace);
}

// From here on releases and unloads pass the loaded item by; closing the file clears the mark.
void ResKeepItem(ResFileT* file, uint32_t item)
{
    const ResGuard guard(Res().lock);
    if (Fail(ResCheck(file, item)) == ErrorCode::Ok)
        file->flags[item] |= kResKept;
}

// Adds flags and clears none. The counts are made when counting is first turned on, so items
// loaded before that start at 0 and one release unloads them.
ErrorCode ResSetFileFlags(ResFileT* file, uint32_t flags)
{
    const ResGuard guard(Res().lock);
    if (!Registered(file))
        return Fail(ErrorCode::ResRefused);
    if ((flags & kResCountedItems) && file->counts.size() != file->itemCount)
        file->counts.assign(file->itemCount, 0);
    file->fileFlags |= flags;
    return Fail(ErrorCode::Ok);
}

ErrorCode ResClearFileFlags(ResFileT* file, uint32_t flags)
{
    const ResGuard guard(Res().lock);
    if (!Registered(file))
        return Fail(ErrorCode::ResRefused);
    file->fileFlags &= ~flags;
    return Fail(ErrorCode::Ok);
}

MemFlags ResSetAllocFlags(MemFlags flags)
{
    const ResGuard guard(Res().lock);
    return std::exchange(Res().allocFlags, flags);
}

MemFlags ResGetAllocFlags()
{
    const ResGuard guard(Res().lock);
    return Res().allocFlags;
}

// Loads items without handing them out, so they count no users yet. The whole-file way needs a
// disk file with nothing resident; otherwise items are loaded one by one, and a failure midway
// leaves the earlier ones loaded.
ErrorCode ResMakeResident(ResFileT* file, MemHeapId heap, ResWhole whole)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, 0); checked != ErrorCode::Ok && checked != ErrorCode::ResBadIndex)
        return Fail(checked);
    for (uint32_t item = 0; item < file->itemCount; ++item)
        ResWaitPending(guard, *file, item);
    const bool isDisk = file->kind == ResKind::Disk || file->kind == ResKind::DiskResident;
    const bool noneResident = std::ranges::none_of(file->flags, [](uint8_t flags) { return flags & kResResident; });
    if (whole == ResWhole::WholeFile && isDisk && noneResident)
        return Fail(MakeWholeResident(*file, heap));
    for (uint32_t item = 0; item < file->itemCount; ++item) {
        if (file->flags[item] & kResResident)
            continue;
        if (!GetItem(guard, *file, item, heap))
            return GetLastErrorCode();
        // GetItem counts its caller as a user. These lines take that back, so that the first real
        // request counts as the first.
        file->flags[item] &= static_cast<uint8_t>(~kResHandedOut);
        if (file->flags[item] & kResInBlock)
            --file->blockHandedOut;
        if (file->fileFlags & kResCountedItems)
            --file->counts[item];
    }
    return Fail(ErrorCode::Ok);
}

// Moves a nested memory file into a block of its own, so that the parent's item can be let go. On
// success the old record is destroyed: use the returned pointer, and ask again for plain items
// that lay in the image, as their addresses have changed. When there is nothing to do or no
// memory, the file comes back as it was.
ResFileT* ResCompactNested(ResFileT* file)
{
    ResGuard guard(Res().lock);
    if (ResCheck(file, 0) == ErrorCode::ResNotStarted || !Registered(file) || file->kind != ResKind::Memory ||
        !file->hasCodecs || !file->parent)
        return file;
    // A compressed item that is loaded has its decoded bytes outside the image, so its stored
    // bytes can be left behind.
    const auto keepsDecoded = [&](uint32_t i) {
        return (file->flags[i] & kResResident) && file->codecs[i] != kStoredCodec;
    };
    bool anyToMove = false;
    for (uint32_t i = 0; i < file->itemCount; ++i)
        anyToMove = anyToMove || !keepsDecoded(i);
    if (!anyToMove)
        return file;

    // The new image: what lies before the data chunk, then the stored bytes of the items that may be read again.
    std::vector<uint32_t> offsets(file->itemCount);
    std::vector<uint32_t> lengths(file->itemCount);
    // With a header of 8 bytes, an alignment of 16 and lengths of 20, 0 and 5, the items go to 8,
    // 40 and 56 and the chunk is 72 bytes long.
    uint64_t at = kChunkHeaderSize;
    for (uint32_t i = 0; i < file->itemCount; ++i) {
        offsets[i] = static_cast<uint32_t>(at);
        lengths[i] = keepsDecoded(i) ? 0 : file->storedLengths[i];
        at += ResPadded(*file, std::max<uint32_t>(lengths[i], 1));
    }
    const uint64_t length = file->dataPosition + at;
    MemPtr<std::byte[]> block(static_cast<std::byte*>(MemAllocInHeap(MemHeapId::Main, length)));
    if (!block)
        return file;
    std::memset(block.get(), 0, length);
    std::memcpy(block.get(), file->image.data(), file->dataPosition);
    const ByteView dataChunk(std::span(block.get() + file->dataPosition, at));
    // Only the tag and the length of the data chunk are written anew. A directory chunk copied
    // with the bytes before it keeps its old entries; the record's own tables hold the new ones.
    std::memcpy(block.get() + file->dataPosition, kTagData.data(), kTagData.size());
    dataChunk.SetU32(sizeof(ChunkTag), static_cast<uint32_t>(at));
    for (uint32_t i = 0; i < file->itemCount; ++i)
        if (lengths[i] > 0)
            std::memcpy(block.get() + file->dataPosition + offsets[i],
                        file->image.data() + file->dataPosition + file->offsets[i], lengths[i]);

    auto compacted = std::make_unique<ResFileT>();
    ResFileT& next = *compacted;
    // Empties the old record, so everything needed from it has to be read before this line.
    next = std::move(*file);
    next.image = {block.get(), length};
    next.ownImage = std::move(block);
    next.offsets = std::move(offsets);
    next.storedLengths = std::move(lengths);
    next.dataLength = static_cast<uint32_t>(at);
    next.fileLength = length;
    for (uint32_t i = 0; i < next.itemCount; ++i) {
        // Plain items that were handed out from the old image now point to their copy in the new
        // one.
        if ((next.flags[i] & kResBorrowed) && (next.flags[i] & kResResident))
            next.data[i] = next.image.data() + next.dataPosition + next.offsets[i];
        // Without stored bytes the item can't be loaded again once it is unloaded; the mark makes
        // GetItem refuse it.
        if (next.storedLengths[i] == 0 && next.codecs[i] != kStoredCodec)
            next.flags[i] |= kResGone;
    }
    // The parent's item, which the old image lay in, is no longer needed by this file.
    ResFileT* parent = Registered(next.parent);
    const uint32_t parentItem = next.parentItem;
    // Cleared so that closing this file later does not release the parent's item a second time.
    next.parent = nullptr;
    const std::string name = next.name;
    // The old record has to go first, as emplace would leave an existing entry in place.
    Res().files.erase(name);
    ResFileT* result = compacted.get();
    Res().files.emplace(name, std::move(compacted));
    // Comes last, since the release can free the memory that the old image lay in.
    if (parent && parentItem < parent->itemCount) {
        parent->flags[parentItem] &= static_cast<uint8_t>(~kResKept);
        (void)Release(guard, *parent, parentItem);
    }
    SetLastErrorCode(ErrorCode::Ok);
    return result;
}

// Overwrites an item where it lies, so the new bytes must have exactly the stored length. A loaded
// item is refused, as its copy in memory could differ from what is written. A refusal gives the
// error code's number in place of a byte count.
int64_t ResWriteItem(ResFileT* file, uint32_t item, std::span<const std::byte> source)
{
    ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok)
        return static_cast<int64_t>(Fail(checked));
    ResWaitPending(guard, *file, item);
    const ResItemPlace place = ResLocate(*file, item);
    if (file->flags[item] & kResResident)
        return static_cast<int64_t>(Fail(ErrorCode::ResResident));
    if (place.unpacked != place.stored || source.size() != place.stored)
        return static_cast<int64_t>(Fail(ErrorCode::ResLengthDiffers));
    if (file->kind == ResKind::Memory || file->kind == ResKind::InPlace) {
        std::ranges::copy(source, file->image.begin() + static_cast<ptrdiff_t>(file->dataPosition + place.offset));
        Fail(ErrorCode::Ok);
        return static_cast<int64_t>(source.size());
    }
    return FsWriteAt(file->handle, file->dataPosition + place.offset, source);
}

ErrorCode ResGetItemLocation(ResFileT* file, uint32_t item, ResItemLocation& location)
{
    const ResGuard guard(Res().lock);
    if (const ErrorCode checked = ResCheck(file, item); checked != ErrorCode::Ok)
        return Fail(checked);
    const ResItemPlace place = ResLocate(*file, item);
    // The bytes at a compressed item's position are not the item itself, so no location is given
    // for it.
    if (place.codec != kStoredCodec)
        return Fail(ErrorCode::ResCompressed);
    location = {place.unpacked, file->dataPosition + place.offset, file->handle};
    return Fail(ErrorCode::Ok);
}

ResOpenFailHook ResSetOpenFailHook(ResOpenFailHook hook)
{
    const ResGuard guard(Res().lock);
    // Gives back the hook it replaces, so that the caller can put it back later.
    return std::exchange(Res().openFailHook, std::move(hook));
}

}  // namespace core
