/*
 * Manages quick-load packs, files that hold copies of resource headers, items and data. Opening
 * reads a pack's whole directory into memory and checks it; lookups then use those bytes alone,
 * bisecting first from file name to number and then from kind, number and item to an offset. Packs
 * are searched in the order they were opened. One opens only while fewer are open than the
 * capacity that ResPackInit set.
 */
#include "core/resource/resource_file.h"

#include "core/resource/resource_internal.h"

#include <cstring>

namespace core {
namespace {

constexpr uint32_t kPackPrologue = 12;

// The order of the members is the sort order of the table, since the defaulted comparison goes by
// kind, then file, then item; the bisection in FindDetail depends on it.
struct DetailKey {
    uint16_t kind = 0;
    uint16_t file = 0;
    uint32_t item = 0;
    auto operator<=>(const DetailKey&) const = default;
};

DetailKey KeyAt(const ResPack& pack, uint32_t index)
{
    // An entry has its kind at byte 0, file at 2, item at 4 and offset at 8. The product is taken
    // in 64 bits so that a large index can't wrap.
    const uint64_t at = uint64_t{index} * kPackDetailSize;
    return {pack.details.U16(at), pack.details.U16(at + sizeof(uint16_t)), pack.details.U32(at + sizeof(uint32_t))};
}

uint32_t OffsetAt(const ResPack& pack, uint32_t index)
{
    return pack.details.U32(uint64_t{index} * kPackDetailSize + 2 * sizeof(uint32_t));
}

/// The name at a place of "FILS", as far as its terminating zero (which the open made sure of).
std::string_view NameAt(const ResPack& pack, uint32_t index)
{
    const ByteView entry = pack.files.Sub(uint64_t{index} * kPackNameSize, kPackNameSize);
    const auto* text = reinterpret_cast<const char*>(entry.Bytes().data());
    return {text, strnlen(text, kPackNameSize)};
}

/// Bisection over the sorted names, compared as unsigned bytes.
std::optional<uint32_t> FindFile(const ResPack& pack, std::string_view name)
{
    uint32_t low = 0;
    uint32_t high = pack.fileCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = NameAt(pack, middle).compare(name);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

/// Among the entries of one key, the one whose offset lies nearest the pack's last read, so that reads move on.
std::optional<uint32_t> FindDetail(ResPack& pack, DetailKey key)
{
    // Finds the first entry not below the key, so low may end past the table or at a different
    // key; both mean that there is none.
    uint32_t low = 0;
    uint32_t high = pack.detailCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (KeyAt(pack, middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low >= pack.detailCount || KeyAt(pack, low) != key)
        return std::nullopt;
    const auto distance = [&](uint32_t index) {
        const int64_t apart = static_cast<int64_t>(OffsetAt(pack, index)) - static_cast<int64_t>(pack.lastOffset);
        return apart < 0 ? -apart : apart;
    };
    uint32_t best = low;
    while (best > 0 && KeyAt(pack, best - 1) == key && distance(best - 1) < distance(best))
        --best;
    // Steps on while the next entry is strictly nearer. With the last read at 5000 and copies at
    // 1000, 4800 and 9000, it stops at 4800. That is the nearest only if copies of one key lie in
    // offset order.
    while (best + 1 < pack.detailCount && KeyAt(pack, best + 1) == key && distance(best + 1) < distance(best))
        ++best;
    return best;
}

/// Walks the directory region and takes its two tables; false when it does not hold together.
bool TakeDirectory(ResPack& pack)
{
    const ByteView directory(std::span(pack.directory.get(), pack.directoryLength));
    bool haveFiles = false;
    bool haveDetails = false;
    // The walk begins at byte 0, so the pack's prologue is taken as part of a chunk like the
    // others.
    for (uint64_t at = 0; at < directory.Size();) {
        const uint32_t length = directory.U32(at + sizeof(ChunkTag));
        const ByteView chunk = directory.Sub(at, length);
        // A length of zero would never let the walk move on.
        if (directory.Failed() || length < kChunkHeaderSize)
            return false;
        const ByteView payload = ChunkPayload(chunk);
        const auto tag = chunk.Bytes().first(sizeof(ChunkTag));
        const uint32_t count = payload.U32(0);
        // Only the first chunk of each tag counts; later ones are walked past, as are other tags.
        if (std::memcmp(tag.data(), kTagPackFiles.data(), tag.size()) == 0 && !haveFiles) {
            pack.files = payload.Sub(sizeof(uint32_t), uint64_t{count} * kPackNameSize);
            pack.fileCount = count;
            haveFiles = true;
        } else if (std::memcmp(tag.data(), kTagPackDetails.data(), tag.size()) == 0 && !haveDetails) {
            pack.details = payload.Sub(sizeof(uint32_t), uint64_t{count} * kPackDetailSize);
            pack.detailCount = count;
            haveDetails = true;
        }
        if (payload.Failed())
            return false;
        at += length;
    }
    for (uint32_t i = 0; haveFiles && i < pack.fileCount; ++i) {
        const ByteView entry = pack.files.Sub(uint64_t{i} * kPackNameSize, kPackNameSize);
        if (!std::memchr(entry.Bytes().data(), 0, kPackNameSize))
            return false;
    }
    return haveFiles && haveDetails;
}

// On failure the handle may be left open; ResPackOpen closes it.
bool OpenPack(ResPack& pack, std::string_view name, FsDevice device, MemHeapId heap)
{
    pack.handle = FsOpen(name, device);
    if (pack.handle == kFsNoHandle)
        return false;
    pack.name = std::string(name);
    pack.length = FsSize(pack.handle);
    std::array<std::byte, kPackPrologue> prologue{};
    if (ResReadExact(pack.handle, 0, prologue) != ErrorCode::Ok)
        return false;
    pack.directoryLength = ByteView::ReadOnly(prologue).U32(kPackDirectoryLengthAt);
    // Checked before it sizes the allocation: the directory must cover the prologue and lie inside
    // the file.
    if (pack.directoryLength < kPackPrologue || pack.directoryLength > pack.length)
        return false;
    pack.directory.reset(static_cast<std::byte*>(MemAllocInHeap(heap, pack.directoryLength, Res().allocFlags)));
    if (!pack.directory)
        return false;
    const std::span<std::byte> directory(pack.directory.get(), pack.directoryLength);
    return ResReadExact(pack.handle, 0, directory) == ErrorCode::Ok && TakeDirectory(pack);
}

void ClosePack(ResPack& pack)
{
    if (pack.handle != kFsNoHandle)
        (void)FsClose(pack.handle);
    pack.handle = kFsNoHandle;
}

}  // namespace

// Once a pack names the file, its answer is final: a missing detail gives nothing, and later packs
// are not asked. The offset found is remembered as the pack's last read, which steers the next
// choice among copies.
std::optional<ResReadPlace> ResPackLookup(ResPackKind kind, std::string_view file, uint32_t item)
{
    for (ResPack& pack : Res().packs) {
        const std::optional<uint32_t> number = FindFile(pack, file);
        if (!number)
            continue;
        const std::optional<uint32_t> detail =
            FindDetail(pack, {static_cast<uint16_t>(kind), static_cast<uint16_t>(*number), item});
        if (!detail)
            return std::nullopt;
        pack.lastOffset = OffsetAt(pack, *detail);
        // Offsets count from the end of the directory: a directory of 2048 bytes and an offset of
        // 100 give position 2148.
        return ResReadPlace{pack.handle, pack.directoryLength + pack.lastOffset};
    }
    return std::nullopt;
}

// Takes no lock itself; ResPackInit and ResPackShutdown call it with the lock held.
void ResPackCloseAll()
{
    for (ResPack& pack : Res().packs)
        ClosePack(pack);
    Res().packs.clear();
}

void ResPackInit(uint32_t capacity)
{
    const std::lock_guard guard(Res().lock);
    ResPackCloseAll();
    Res().packCapacity = capacity;
}

void ResPackShutdown()
{
    const std::lock_guard guard(Res().lock);
    ResPackCloseAll();
    // With a capacity of 0, ResPackOpen refuses until the next ResPackInit.
    Res().packCapacity = 0;
}

bool ResPackOpen(std::string_view name, FsDevice device, MemHeapId heap)
{
    const std::lock_guard guard(Res().lock);
    if (Res().packs.size() >= Res().packCapacity)
        return false;
    ResPack pack;
    if (!OpenPack(pack, name, device, heap)) {
        // ClosePack passes over a handle that was never opened, so this fits each way in which
        // OpenPack can fail.
        ClosePack(pack);
        return false;
    }
    Res().packs.push_back(std::move(pack));
    return true;
}

bool ResPackClose(std::string_view name)
{
    const std::lock_guard guard(Res().lock);
    const auto found = std::ranges::find(Res().packs, name, &ResPack::name);
    if (found == Res().packs.end())
        return false;
    ClosePack(*found);
    // The other packs keep their order, and so their turn in ResPackLookup.
    Res().packs.erase(found);
    return true;
}

}  // namespace core
