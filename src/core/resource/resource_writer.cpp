/*
 * Builds resource files and quick-load packs in byte vectors. A ResWriter gathers padded item
 * bytes with parallel lists of offsets, lengths, codecs and hashes; ResWriterFinish adds the
 * missing items and writes header, tables and data as chunks through Output. ResPackWriter checks
 * a finished little-endian file before changing anything, then cuts it into pieces that gather in
 * one buffer, and its Finish puts a sorted directory in front of them.
 */
#include "core/resource/resource_writer.h"

#include "core/resource/item_codec.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace core {
namespace {

// Rounds up to a multiple of the alignment, taking 0 as 1: 20 at 16 gives 35 / 16 * 16 = 32, and
// 32 stays 32.
uint64_t Padded(uint64_t length, uint16_t alignment)
{
    const uint64_t unit = std::max<uint16_t>(alignment, 1);
    return (length + unit - 1) / unit * unit;
}

/// Appends numbers and chunks to a growing file.
class Output {
public:
    explicit Output(ByteOrder order) : order_(order) {}

    void Bytes(std::span<const std::byte> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void Tag(ChunkTag tag) { Bytes(std::as_bytes(std::span(tag))); }
    void U8(uint8_t value) { bytes_.push_back(std::byte{value}); }
    void U16(uint16_t value, bool swapped = true) { Number(value, swapped); }
    void U32(uint32_t value, bool swapped = true) { Number(value, swapped); }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, std::byte{0}); }

    /// Starts a chunk; its length is filled in by EndChunk.
    size_t BeginChunk(ChunkTag tag)
    {
        // Kept as an index, not a pointer, because appending may move the vector's memory.
        const size_t start = bytes_.size();
        Tag(tag);
        U32(0);
        return start;
    }
    void EndChunk(size_t start)
    {
        // The length counts the tag and the length field too, so adding it to the chunk's start
        // leads to the next chunk.
        ByteView(bytes_).SetU32(start + sizeof(ChunkTag), static_cast<uint32_t>(bytes_.size() - start), order_);
    }

    std::vector<std::byte>& Result() { return bytes_; }

private:
    template <typename T>
    void Number(T value, bool swapped)
    {
        const T stored = swapped && order_ == ByteOrder::Big ? SwapBytes(value) : value;
        const auto* bytes = reinterpret_cast<const std::byte*>(&stored);
        Bytes({bytes, sizeof(T)});
    }

    ByteOrder order_;
    std::vector<std::byte> bytes_;
};

// Ends just past the directory length, which the static_assert in Finish thereby pins to bytes 8
// to 11.
constexpr uint32_t kPackPrologue = 12;

}  // namespace

ResWriter ResWriterCreate(const ResWriterDesc& desc)
{
    ResWriter writer;
    writer.desc = desc;
    writer.desc.alignment = std::max<uint16_t>(desc.alignment, 1);
    // The data chunk's header comes first, so the first item starts at the first aligned place after it.
    writer.data.resize(Padded(kChunkHeaderSize, writer.desc.alignment) - kChunkHeaderSize);
    // From here on, the chunk header size plus data.size() is a multiple of the alignment;
    // ResWriterAddItem keeps it so.
    return writer;
}

// Adding an empty item also returns 0, so only a longer offsets list tells success from refusal,
// as ResWriterFinish checks.
uint32_t ResWriterAddItem(ResWriter& writer, std::string_view name, std::span<const std::byte> data, uint8_t codec)
{
    if (writer.offsets.size() >= writer.desc.itemCount)
        return 0;
    if (codec != kStoredCodec && !writer.desc.withCodecs)
        return 0;
    std::vector<std::byte> packed;
    uint8_t used = kStoredCodec;
    if (codec != kStoredCodec) {
        std::optional<std::vector<std::byte>> compressed = ItemCompress(codec, data);
        if (compressed && compressed->size() < data.size()) {
            packed = std::move(*compressed);
            used = codec;
        }
    }
    const std::span<const std::byte> stored = used == kStoredCodec ? data : std::span(packed);
    const uint64_t offset = kChunkHeaderSize + writer.data.size();
    const uint64_t taken = Padded(std::max<size_t>(stored.size(), 1), writer.desc.alignment);
    // Tested before any change, so a refused item leaves the lists in step. The limit covers
    // header and padding: with alignment 16 and limit 64, 20 bytes at offset 16 take 32, then 16
    // bytes at 48 just fit, and nothing more does.
    if (offset + taken > writer.desc.lengthLimit || offset + taken > UINT32_MAX)
        return 0;
    writer.data.insert(writer.data.end(), stored.begin(), stored.end());
    // Zeros fill the rest of the item's last alignment unit.
    writer.data.resize(offset - kChunkHeaderSize + taken);
    writer.offsets.push_back(static_cast<uint32_t>(offset));
    writer.storedLengths.push_back(static_cast<uint32_t>(stored.size()));
    writer.unpackedLengths.push_back(static_cast<uint32_t>(data.size()));
    writer.codecs.push_back(used);
    // Recorded even without withNames, so that each list has one entry per item; an unnamed item
    // gets 0.
    writer.hashes.push_back(name.empty() ? 0 : ResPolynomialHash(name, writer.desc.hashMultiplier));
    return static_cast<uint32_t>(stored.size());
}

std::vector<std::byte> ResWriterFinish(ResWriter& writer)
{
    // An empty item still takes one alignment unit, so the length limit can stop the filling.
    for (size_t added = writer.offsets.size(); added < writer.desc.itemCount; added = writer.offsets.size()) {
        (void)ResWriterAddItem(writer, {}, {}, kStoredCodec);
        if (writer.offsets.size() == added)
            break;
    }
    const ResWriterDesc& desc = writer.desc;
    // Lower than desc.itemCount when the limit stopped the filling; it fits 16 bits because
    // itemCount does.
    const auto count = static_cast<uint16_t>(writer.offsets.size());
    Output out(desc.order);

    const size_t header = out.BeginChunk(kTagHeader);
    out.U16(kResFormatVersion, false);
    out.U8(desc.order == ByteOrder::Big ? 1 : 0);
    out.U8(0);
    out.U16(desc.alignment);
    out.U16(count);
    out.EndChunk(header);

    if (desc.withNames) {
        // The hash chunk is never swapped.
        const size_t hashes = out.BeginChunk(kTagHash1);
        out.U32(static_cast<uint32_t>(ResHashType::Polynomial), false);
        out.U32(sizeof(uint32_t), false);
        out.U32(kPolynomialHashWidth, false);
        out.U32(desc.hashMultiplier, false);
        for (const uint32_t hash : writer.hashes)
            out.U32(hash, false);
        out.EndChunk(hashes);
    }

    const size_t directory = out.BeginChunk(kTagDirectory);
    for (uint16_t i = 0; i < count; ++i) {
        // Counted from the start of the data chunk, header included, so the optional chunks before
        // it do not shift the offsets.
        out.U32(writer.offsets[i]);
        out.U32(writer.storedLengths[i]);
    }
    out.EndChunk(directory);

    if (desc.withCodecs) {
        const size_t codecs = out.BeginChunk(kTagCodecs);
        for (uint16_t i = 0; i < count; ++i) {
            out.U32(writer.codecs[i]);
            out.U32(writer.unpackedLengths[i]);
        }
        out.EndChunk(codecs);
    }

    const size_t data = out.BeginChunk(kTagData);
    out.Bytes(writer.data);
    out.EndChunk(data);
    return std::move(out.Result());
}

bool ResPackWriter::AddFile(std::string_view name, std::span<const std::byte> file)
{
    // A name must be shorter than its field, so that Finish always writes at least one zero after
    // it.
    if (name.empty() || name.size() >= kPackNameSize || std::ranges::find(names_, name) != names_.end())
        return false;
    const ByteView view = ByteView::ReadOnly(file);
    const auto tagAt = [&](uint64_t at, ChunkTag tag) {
        const ByteView stored = view.Sub(at, tag.size());
        return stored.Size() == tag.size() && std::memcmp(stored.Bytes().data(), tag.data(), tag.size()) == 0;
    };
    if (!tagAt(0, kTagHeader) || view.U8(kHeaderByteOrderAt) != 0)
        return false;
    uint64_t dataAt = 0;
    uint32_t dataLength = 0;
    ByteView directory;
    // Steps over the header chunk by its own length and stops at the first data chunk, so the
    // directory has to come before that.
    for (uint64_t at = view.U32(sizeof(ChunkTag)); at < view.Size() && dataLength == 0;) {
        const uint32_t length = view.U32(at + sizeof(ChunkTag));
        // The minimum length also guarantees progress: a stored length of 0 would keep the loop at
        // the same chunk.
        if (view.Failed() || length < kChunkHeaderSize || !view.Holds(at, length))
            return false;
        if (tagAt(at, kTagData)) {
            dataAt = at;
            dataLength = length;
        } else if (tagAt(at, kTagDirectory)) {
            directory = ChunkPayload(view.Sub(at, length));
        }
        at += length;
    }
    const uint16_t count = view.U16(kHeaderItemCountAt);
    if (dataLength == 0 || directory.Size() < uint64_t{count} * kDirectoryEntrySize || view.Failed())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const uint64_t offset = directory.U32(uint64_t{i} * kDirectoryEntrySize);
        const uint64_t length = directory.U32(uint64_t{i} * kDirectoryEntrySize + sizeof(uint32_t));
        // The subtraction cannot wrap once offset is within dataLength. In a chunk of 48, offset
        // 32 with length 16 passes and 17 is refused. Checking all entries before the first add
        // keeps a refused file out of the pack entirely and the subspans below in range.
        if (offset > dataLength || length > dataLength - offset)
            return false;
    }

    const std::string fileName(name);
    const auto add = [&](ResPackKind kind, uint32_t item, std::span<const std::byte> bytes) {
        // The offset is taken before the bytes are appended, so it marks where the piece begins.
        pieces_.push_back({kind, fileName, item, static_cast<uint32_t>(data_.size())});
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    };
    add(ResPackKind::Headers, 0, file.first(dataAt + kChunkHeaderSize));
    for (uint16_t i = 0; i < count; ++i) {
        const uint64_t offset = directory.U32(uint64_t{i} * kDirectoryEntrySize);
        const uint32_t length = directory.U32(uint64_t{i} * kDirectoryEntrySize + sizeof(uint32_t));
        add(ResPackKind::Item, i, file.subspan(dataAt + offset, length));
    }
    // The whole chunk repeats the items' bytes, which the pack thus holds both singly and
    // together.
    add(ResPackKind::Data, kResPackWholeData, file.subspan(dataAt, dataLength));
    names_.push_back(fileName);
    return true;
}

std::vector<std::byte> ResPackWriter::Finish() const
{
    std::vector<std::string> sorted = names_;
    std::ranges::sort(sorted);
    // AddFile refuses duplicates, so the position found is the name's own: "b" and "a", added in
    // that order, get 1 and 0.
    const auto numberOf = [&](const std::string& name) {
        return static_cast<uint16_t>(std::ranges::lower_bound(sorted, name) - sorted.begin());
    };
    // Only this copy is sorted, by kind, file number and item; data_ keeps the order of adding, so
    // the offsets stay right.
    std::vector<Piece> details = pieces_;
    const auto key = [&](const Piece& piece) {
        return std::tuple(static_cast<uint16_t>(piece.kind), numberOf(piece.file), piece.item);
    };
    std::ranges::stable_sort(details, [&](const Piece& a, const Piece& b) { return key(a) < key(b); });

    Output out(ByteOrder::Little);
    const size_t prologue = out.BeginChunk(kTagPackHeader);
    out.U32(0);
    out.EndChunk(prologue);
    const size_t files = out.BeginChunk(kTagPackFiles);
    out.U32(static_cast<uint32_t>(sorted.size()));
    for (const std::string& name : sorted) {
        out.Bytes(std::as_bytes(std::span(name)));
        out.Zeros(kPackNameSize - name.size());
    }
    out.EndChunk(files);
    const size_t table = out.BeginChunk(kTagPackDetails);
    out.U32(static_cast<uint32_t>(details.size()));
    for (const Piece& piece : details) {
        out.U16(static_cast<uint16_t>(piece.kind));
        out.U16(numberOf(piece.file));
        out.U32(piece.item);
        out.U32(piece.offset);
    }
    out.EndChunk(table);
    std::vector<std::byte>& bytes = out.Result();
    // Has to come before the data is appended, while the size is still that of the directory
    // region alone. A piece begins at this length plus its offset: 200 and 40 give 240.
    ByteView(bytes).SetU32(kPackDirectoryLengthAt, static_cast<uint32_t>(bytes.size()));
    static_assert(kPackPrologue == kPackDirectoryLengthAt + sizeof(uint32_t));
    bytes.insert(bytes.end(), data_.begin(), data_.end());
    return bytes;
}

}  // namespace core
