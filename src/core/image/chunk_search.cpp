/*
 * Walks tagged chunks from header to header by their sizes, until the wanted chunk, the end tag or
 * a size that does not fit.
 */
#include "core/image/chunk_search.h"

#include <cstring>

namespace core {
namespace {

bool TagAt(const ByteView& chunks, uint64_t offset, ChunkTag tag)
{
    const ByteView stored = chunks.Sub(offset, tag.size());
    // The size is compared first, so that memcmp does not read past a short view.
    return stored.Size() == tag.size() && std::memcmp(stored.Bytes().data(), tag.data(), tag.size()) == 0;
}

}  // namespace

std::optional<ByteView> ChunkFind(const ByteView& chunks, ChunkTag tag, ChunkTag endTag, uint32_t n)
{
    uint64_t offset = 0;
    uint32_t passed = 0;
    while (chunks.Holds(offset, kChunkHeaderSize)) {
        if (TagAt(chunks, offset, endTag))
            return std::nullopt;
        const uint32_t size = chunks.U32(offset + sizeof(ChunkTag));
        // A size of 0 would loop for ever, and one past the end reads what is not there.
        if (size < kChunkHeaderSize || !chunks.Holds(offset, size))
            return std::nullopt;
        // The count rises only on a matching tag: n = 1 passes the first match and returns the
        // second.
        if (TagAt(chunks, offset, tag) && passed++ == n)
            return chunks.Sub(offset, size);
        offset += size;
    }
    return std::nullopt;
}

ByteView ChunkPayload(const ByteView& chunk)
{
    return chunk.From(kChunkHeaderSize);
}

}  // namespace core
