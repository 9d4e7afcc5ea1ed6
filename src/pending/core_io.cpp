/*
 * Reads and writes whole files on the host, and finds single items inside resource files. Both
 * item readers load the entire file again on each call, then let FindItem walk its chunks and turn
 * an item number into a byte range. Nothing is cached between calls, so a changed file is seen at
 * once but each lookup costs a full read. Failures come back as false.
 */
#include "pending/core_io.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace pending {

// If the file can't be opened, bytes keeps its old contents; otherwise they are replaced, even if
// the read then fails.
bool FileReadWhole(std::string_view name, std::vector<uint8_t>& bytes)
{
    std::ifstream file(std::string(name), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool FileWriteWhole(std::string_view name, std::span<const uint8_t> bytes)
{
    const std::filesystem::path path(name);
    std::filesystem::path partial = path;
    // The bytes go to a neighbour in the same directory first, so a failed write never touches the
    // old file and the rename stays on one file system.
    partial += ".partial";
    {
        // The inner block closes the stream before the rename, because some platforms, such as
        // Windows, refuse to rename a file that is still open.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

namespace {

// Resource files are read here in their plain form, as the content compiler writes them: a header chunk, the item
// directory and the data chunk, little-endian, with every item stored as it is. Every offset and length is checked.

constexpr size_t kChunkHeader = 8;
constexpr size_t kDirectoryEntry = 8;

// Neither this nor the other small readers check bounds, so the caller must know that all the
// bytes are there. The bytes 10 00 00 00 (hex) give 16.
uint32_t Word(const std::vector<uint8_t>& file, size_t at)
{
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

uint16_t Half(const std::vector<uint8_t>& file, size_t at)
{
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

bool TagIs(const std::vector<uint8_t>& file, size_t at, std::string_view tag)
{
    return std::string_view(reinterpret_cast<const char*>(file.data() + at), 4) == tag;
}

/// The stored bytes of one item: where they start and how many there are.
bool FindItem(const std::vector<uint8_t>& file, int32_t item, size_t& start, size_t& length)
{
    if (file.size() < kChunkHeader + 8 || !TagIs(file, 0, "TERF") || item < 0)
        return false;
    const size_t count = Half(file, 14);
    // The first chunk's own length is where the next chunk starts; a length past the end skips the
    // loop and fails below for want of a directory.
    size_t at = Word(file, 4);
    std::optional<size_t> directory;
    std::optional<size_t> data;
    size_t dataLength = 0;
    while (at + kChunkHeader <= file.size()) {
        const size_t chunk = Word(file, at + 4);
        // A length under 8 could stop the walk from moving on, and one past the end would leave
        // the file. The subtraction can't wrap, since the loop condition keeps at within the file.
        if (chunk < kChunkHeader || chunk > file.size() - at)
            return false;
        if (TagIs(file, at, "DIR1") && !directory)
            directory = at + kChunkHeader;
        else if (TagIs(file, at, "DATA") && !data) {
            // Marks the chunk's tag, not its contents, because item offsets count from there:
            // offset 8 is the first byte after the chunk header.
            data = at;
            dataLength = chunk;
        } else if (TagIs(file, at, "COMP"))
            return false;  // packed items need the codecs of the resource library
        at += chunk;
    }
    if (!directory || !data || static_cast<size_t>(item) >= count || *directory + count * kDirectoryEntry > file.size())
        return false;
    // With the directory's entries starting at 24, item 2 has its entry at 24 + 2 * 8 = 40, with
    // the offset at 40 and the length at 44.
    const size_t entry = *directory + static_cast<size_t>(item) * kDirectoryEntry;
    const size_t offset = Word(file, entry);
    length = Word(file, entry + 4);
    // Offset is tested first so that dataLength - offset can't wrap; a sum of the two is avoided
    // for the same reason.
    if (offset > dataLength || length > dataLength - offset)
        return false;
    start = *data + offset;
    return true;
}

}  // namespace

bool ResourceItemSize(std::string_view fileName, int32_t item, size_t& size)
{
    size = 0;
    std::vector<uint8_t> file;
    size_t start = 0;
    return FileReadWhole(fileName, file) && FindItem(file, item, start, size);
}

bool ResourceItemRead(std::string_view fileName, int32_t item, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::vector<uint8_t> file;
    size_t start = 0;
    size_t length = 0;
    if (!FileReadWhole(fileName, file) || !FindItem(file, item, start, length))
        return false;
    bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(start),
                 file.begin() + static_cast<std::ptrdiff_t>(start + length));
    return true;
}

bool ResourceItemWrite(std::string_view, int32_t, std::span<const uint8_t>)
{
    return false;
}

}  // namespace pending
