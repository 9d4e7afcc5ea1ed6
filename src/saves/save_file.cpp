/*
 * Builds, checks, writes and reads save files. Writing checks the name, assembles the whole image
 * in memory and passes it to the platform's file replacement in one piece. Reading goes the other
 * way: the raw file is read whole, the image is checked, and only then are the two parts handed
 * over. Failures come back as a SaveResult, and output arguments are filled as the last step.
 */
#include "saves/save_file.h"

#include "platform/files.h"

#include <array>
#include <optional>

namespace saves {
namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;
constexpr uint32_t kTopBit = 0x80000000;
constexpr int kBitsPerByte = 8;
constexpr int kTopByteShift = 24;
// The six words before the header's own CRC, which sits at byte 24.
constexpr size_t kHeaderCrcCovers = 24;

// Entry i is what remains of top byte i after eight shifts. For i = 1 the bit reaches the top
// after seven shifts and the eighth replaces it with the polynomial, so entry 1 is 0x04C11DB7.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t entry = i << kTopByteShift;
        for (int bit = 0; bit < kBitsPerByte; ++bit)
            entry = entry & kTopBit ? (entry << 1) ^ kPolynomial : entry << 1;
        table[i] = entry;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

/// The header's fields, in file order.
enum HeaderField : size_t { kMagic, kTotalSize, kFirstSize, kSecondSize, kFirstCrc, kSecondCrc, kHeaderCrc };

// Words are stored low byte first whatever the machine's order. The field is a word index, so
// kFirstCrc (4) starts at byte 16; the buffer has to hold the whole header already.
void PutWord(std::vector<std::byte>& bytes, size_t field, uint32_t value)
{
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        bytes[field * sizeof(uint32_t) + i] = static_cast<std::byte>(value >> (kBitsPerByte * i));
}

uint32_t GetWord(std::span<const std::byte> bytes, size_t field)
{
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        value |= std::to_integer<uint32_t>(bytes[field * sizeof(uint32_t) + i]) << (kBitsPerByte * i);
    return value;
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
}

}  // namespace

uint32_t SaveCrc(std::span<const std::byte> data, uint32_t seed)
{
    // The bytes are shifted into the register, and what leaves its top is divided out.
    uint32_t crc = ~seed;
    for (const std::byte b : data)
        crc = ((crc << kBitsPerByte) | std::to_integer<uint32_t>(b)) ^ kCrcTable[crc >> kTopByteShift];
    return ~crc;
}

bool IsValidSaveName(std::string_view name)
{
    // A blank is refused only in front: "a b" passes, " a" does not. Dots and slashes are no name
    // characters, so the name cannot climb out of the root.
    if (name.empty() || name.size() > kMaxSaveNameLength || name.front() == ' ')
        return false;
    for (const char c : name) {
        if (!IsNameCharacter(c))
            return false;
    }
    return true;
}

std::vector<std::byte> SaveImage(const SaveParts& parts)
{
    std::vector<std::byte> image(kSaveHeaderSize);
    PutWord(image, kMagic, kSaveMagic);
    // Sizes are stored in 32 bits, so header and parts together have to stay below 4 GiB. Parts of
    // 100 and 200 bytes give a total of 328.
    PutWord(image, kTotalSize, static_cast<uint32_t>(kSaveHeaderSize + parts.first.size() + parts.second.size()));
    PutWord(image, kFirstSize, static_cast<uint32_t>(parts.first.size()));
    PutWord(image, kSecondSize, static_cast<uint32_t>(parts.second.size()));
    PutWord(image, kFirstCrc, SaveCrc(parts.first));
    PutWord(image, kSecondCrc, SaveCrc(parts.second));
    // Comes after the other fields, because it covers them.
    PutWord(image, kHeaderCrc, SaveCrc(std::span(image).first(kHeaderCrcCovers)));
    image.insert(image.end(), parts.first.begin(), parts.first.end());
    image.insert(image.end(), parts.second.begin(), parts.second.end());
    return image;
}

SaveResult ParseSaveImage(std::span<const std::byte> image, SaveParts& parts)
{
    // The length test has to stand first, since GetWord does not check its bounds.
    if (image.size() < kSaveHeaderSize || GetWord(image, kMagic) != kSaveMagic ||
        GetWord(image, kHeaderCrc) != SaveCrc(image.first(kHeaderCrcCovers)))
        return SaveResult::Damaged;
    // The sizes are compared with what was read before any of them is used.
    const uint64_t first = GetWord(image, kFirstSize);
    const uint64_t second = GetWord(image, kSecondSize);
    if (GetWord(image, kTotalSize) != kSaveHeaderSize + first + second ||
        image.size() != kSaveHeaderSize + first + second)
        return SaveResult::Damaged;
    const std::span<const std::byte> firstPart = image.subspan(kSaveHeaderSize, first);
    const std::span<const std::byte> secondPart = image.subspan(kSaveHeaderSize + first, second);
    if (SaveCrc(firstPart) != GetWord(image, kFirstCrc) || SaveCrc(secondPart) != GetWord(image, kSecondCrc))
        return SaveResult::Damaged;
    parts.first.assign(firstPart.begin(), firstPart.end());
    parts.second.assign(secondPart.begin(), secondPart.end());
    return SaveResult::Ok;
}

std::string SaveFilePath(std::string_view root, std::string_view name)
{
    // Does not check the name; WriteSave and ReadSave do that first. Root "Saved" and name "slot1"
    // give "Saved/slot1/slot1".
    std::string path(root);
    path += '/';
    path += name;
    path += '/';
    path += name;
    return path;
}

SaveResult WriteSave(std::string_view root, std::string_view name, const SaveParts& parts)
{
    if (!IsValidSaveName(name))
        return SaveResult::BadName;
    const std::vector<std::byte> image = SaveImage(parts);
    return platform::ReplaceFile(SaveFilePath(root, name), image) ? SaveResult::Ok : SaveResult::WriteFailed;
}

SaveResult ReadSave(std::string_view root, std::string_view name, SaveParts& parts)
{
    if (!IsValidSaveName(name))
        return SaveResult::BadName;
    return ReadSaveAt(SaveFilePath(root, name), parts);
}

SaveResult ReadRawFile(std::string_view path, std::vector<std::byte>& bytes)
{
    std::optional<platform::File> file = platform::File::Open(path, platform::FileMode::Read);
    if (!file)
        return SaveResult::NotFound;
    const std::optional<uint64_t> size = file->Size();
    if (!size)
        return SaveResult::Damaged;
    std::vector<std::byte> image(*size);
    const std::optional<size_t> read = file->ReadAt(0, image);
    // A short read counts as damage, and the caller's bytes keep their old content because the
    // data went into a local buffer.
    if (!read || *read != image.size())
        return SaveResult::Damaged;
    bytes = std::move(image);
    return SaveResult::Ok;
}

SaveResult ReadSaveAt(std::string_view path, SaveParts& parts)
{
    std::vector<std::byte> image;
    if (const SaveResult result = ReadRawFile(path, image); result != SaveResult::Ok)
        return result;
    // Parsing into a local keeps the caller's parts whole even if an allocation throws between the
    // two assignments.
    SaveParts loaded;
    if (const SaveResult result = ParseSaveImage(image, loaded); result != SaveResult::Ok)
        return result;
    parts = std::move(loaded);
    return SaveResult::Ok;
}

}  // namespace saves
