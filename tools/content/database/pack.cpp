/*
 * Builds the packed image in memory: `Add` collects the items in a map ordered by number, and
 * `Bytes` walks the numbers once for the directory and once for the data. Both walks pad with
 * `PaddedLength`, so the offsets written first match the bytes that follow. Multi-byte numbers go
 * out low byte first.
 */
#include "content/database/pack.h"

#include "content/common/job.h"

#include <array>
#include <string>

namespace content {
namespace {

constexpr uint16_t kFormatVersion = 1;
constexpr uint8_t kLittleEndian = 0;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kHeaderPayloadSize = 8;
constexpr size_t kDirectoryEntrySize = 8;

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunkHeader(std::vector<uint8_t>& out, const char (&tag)[5], size_t length)
{
    out.insert(out.end(), tag, tag + 4);
    Put32(out, static_cast<uint32_t>(length));
}

/// An empty item still takes one unit.
size_t PaddedLength(size_t length)
{
    const size_t taken = length == 0 ? 1 : length;
    // Rounds up to whole units: 0 and 16 both give 16, and 17 gives 32.
    return (taken + PackWriter::kAlignment - 1) / PackWriter::kAlignment * PackWriter::kAlignment;
}

}  // namespace

void PackWriter::Add(uint16_t item, std::vector<uint8_t> bytes)
{
    if (!items_.emplace(item, std::move(bytes)).second)
        throw Error("item " + std::to_string(item) + " of a pack is given twice");
}

std::vector<uint8_t> PackWriter::Bytes() const
{
    // The directory is indexed by item number, so it runs to the highest one: items 0 and 3 give
    // four entries, of which 1 and 2 have length 0.
    const size_t count = items_.empty() ? 0 : size_t{items_.rbegin()->first} + 1;
    const auto itemAt = [&](size_t index) -> std::span<const uint8_t> {
        const auto found = items_.find(static_cast<uint16_t>(index));
        return found == items_.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(found->second);
    };

    std::vector<uint8_t> out;
    PutChunkHeader(out, "TERF", kChunkHeaderSize + kHeaderPayloadSize);
    Put16(out, kFormatVersion);
    out.push_back(kLittleEndian);
    out.push_back(0);
    Put16(out, kAlignment);
    Put16(out, static_cast<uint16_t>(count));

    PutChunkHeader(out, "DIR1", kChunkHeaderSize + kDirectoryEntrySize * count);
    // Offsets count from the first byte of the data chunk's header, so the first item starts after one unit.
    size_t offset = kAlignment;
    // Items of 20 and 0 bytes get the offsets 16 and 48, and `offset` ends at 64, which is the
    // length of the whole data chunk.
    for (size_t index = 0; index < count; ++index) {
        Put32(out, static_cast<uint32_t>(offset));
        Put32(out, static_cast<uint32_t>(itemAt(index).size()));
        offset += PaddedLength(itemAt(index).size());
    }

    PutChunkHeader(out, "DATA", offset);
    // Zeros fill the rest of the header's unit, to agree with the value that `offset` started
    // from.
    out.resize(out.size() + kAlignment - kChunkHeaderSize);
    for (size_t index = 0; index < count; ++index) {
        const std::span<const uint8_t> bytes = itemAt(index);
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.resize(out.size() + PaddedLength(bytes.size()) - bytes.size());
    }
    return out;
}

}  // namespace content
