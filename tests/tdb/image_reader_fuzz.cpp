// Feeds arbitrary bytes to the image reader and the snapshot reader, as they come and with every check word made
// right, so that damage reaches the layout checks: every input is refused with a status or loads.
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/tables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace core::literals;

constexpr tdb::FourCc kDatabase = "FUZZ"_cc;

uint32_t Crc(const uint8_t* bytes, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t{bytes[i]} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
    }
    return crc;
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

/// Writes every check word that the bytes' own layout asks for, so that damage gets past the checks and reaches the
/// reader's layout checks. Stops where the layout runs past the end.
void Reseal(std::vector<uint8_t>& image)
{
    if (image.size() < 28)
        return;
    Put32(image, 20, Crc(image.data(), 20));
    const uint64_t count = Get32(image, 16);
    const uint64_t area = 28 + 8 * count;
    if (area > image.size())
        return;
    Put32(image, 24 + 8 * count, Crc(image.data() + 24, 8 * count));
    for (uint64_t entry = 0; entry < count; ++entry) {
        const uint64_t start = area + Get32(image, 24 + 8 * entry + 4);
        if (start + 36 > image.size())
            return;
        Put32(image, start + 32, Crc(image.data() + start, 32));
        const uint32_t flags = Get32(image, start);
        const uint64_t width = Get32(image, start + 4);
        const uint64_t textSize = Get32(image, start + 12);
        const uint64_t capacity = image[start + 16] | image[start + 17] << 8;
        uint64_t end = start + 36 + 16 * uint64_t{image[start + 24]};
        if (!((flags & 0x8) != 0 && (flags & 0x10) != 0))
            end += capacity * width;
        if ((flags & 0x60) != 0 && textSize > 0)
            end += textSize + (textSize % 8 == 0 ? 0 : 8 - textSize % 8);
        for (int index = 0; index < image[start + 25]; ++index) {
            if (end + 8 > image.size())
                return;
            const uint64_t keys = image[end + 4];
            const bool condition = image[end + 6] != 0;
            end += 8 + 8 * keys;
            if (condition) {
                if (end + 40 > image.size())
                    return;
                end += 40 + uint64_t{Get32(image, end + 4)} + Get32(image, end + 20);
            }
        }
        if (end + 4 > image.size())
            return;
        Put32(image, end, Crc(image.data() + start + 36, end - start - 36));
    }
}

void Start()
{
    static const bool started = [] {
        static_cast<void>(tdb::DbInit(tdb::kGameDbConfig));
        return true;
    }();
    static_cast<void>(started);
}

void Load(std::span<const uint8_t> bytes)
{
    for (const tdb::DbLoadMode mode : {tdb::DbLoadMode::Replace, tdb::DbLoadMode::AppendRows}) {
        static_cast<void>(tdb::DbAttach(kDatabase));
        // A table that appends go into, so that they are tried too.
        static_cast<void>(
            tdb::DbCreateTable({kDatabase, "SMAL"_cc},
                               {{"SKEY"_cc, tdb::DbValueType::Signed, 6}, {"STXT"_cc, tdb::DbValueType::Text, 16}}, 8));
        static_cast<void>(tdb::DbLoadFromMemory(kDatabase, bytes, mode));
        static_cast<void>(tdb::DbTableFromSnapshot({kDatabase, "SNAP"_cc}, bytes, tdb::DbIfExists::Replace));
        std::vector<uint8_t> saved;
        static_cast<void>(tdb::DbSaveToMemory(kDatabase, saved));
        static_cast<void>(tdb::DbClose(kDatabase));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Start();
    std::vector<uint8_t> resealed(data, data + size);
    Reseal(resealed);
    for (const std::span<const uint8_t> bytes :
         {std::span<const uint8_t>(data, size), std::span<const uint8_t>(resealed)})
        Load(bytes);
    return 0;
}
