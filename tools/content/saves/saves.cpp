/*
 * Builds the message file from a TOML recipe. ReadMessages gathers the texts by number and
 * converts each to UTF-16, Table lays them out as one block that is indexed by that number, and
 * CompileSaveMessages packs the table as the only item. The output is written last, so a fault in
 * the recipe throws before that.
 */
#include "content/saves/saves.h"

#include "content/pack/pack.h"

#include <toml++/toml.h>

#include <charconv>
#include <cstring>
#include <map>
#include <string>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "saves/messages.toml";
constexpr std::string_view kOutput = "mcdata.dat";
// The highest number a message may have, which bounds the offset array at 65536 entries.
constexpr uint32_t kMostMessages = 0xFFFF;
// The table's header: the id index's offset (none), the flags (no index), the language slot and the offset of the
// one language's string block.
constexpr size_t kFlagsAt = 8;
constexpr size_t kBlockOffsetsAt = 16;
// The one block offset at 16 takes four bytes, and the string block starts right behind it.
constexpr size_t kHeaderSize = 20;
// A string block: its string count at 12, then one offset per string from 16, each from the block's start.
constexpr size_t kStringCountAt = 12;
constexpr size_t kStringOffsetsAt = 16;

// Copies in the machine's byte order; the four bytes at `at` must already exist.
void Put32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// UTF-8 to UTF-16; the messages are plain text, so a malformed sequence is a fault of the content.
std::u16string Wide(const fs::path& file, std::string_view text)
{
    std::u16string wide;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. A stray continuation byte or the lead of a four-byte
        // sequence gives 0 and is refused, as one char16_t per character cannot hold a code above
        // 0xFFFF.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        if (length == 0 || i + length > text.size())
            throw Error(file, "a message is not UTF-8 text of the basic plane");
        // The lead keeps its low bits and each further byte adds six: C3 A9 gives 3, then 3 << 6 |
        // 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (size_t k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        wide += static_cast<char16_t>(code);
        i += length;
    }
    return wide;
}

std::map<uint32_t, std::u16string> ReadMessages(const fs::path& file)
{
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    // This points into `root`, which must stay alive while the messages are read.
    const toml::table* table = root["messages"].as_table();
    if (table == nullptr)
        throw Error(file, "a [messages] table gives the texts");
    std::map<uint32_t, std::u16string> messages;
    for (const auto& [key, node] : *table) {
        uint32_t number = 0;
        const std::string_view name = key.str();
        // Only digits pass: a sign, or letters after the number, is refused.
        const auto [end, fault] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (fault != std::errc() || end != name.data() + name.size() || number > kMostMessages)
            throw Error(file, node.source().begin.line, "a message is named by its number");
        const std::optional<std::string> text = node.value<std::string>();
        if (!text)
            throw Error(file, node.source().begin.line, "a message is a text");
        messages[number] = Wide(file, *text);
    }
    return messages;
}

std::vector<std::byte> Table(const std::map<uint32_t, std::u16string>& messages)
{
    // The map is sorted, so its last key is the highest number. Lookup is by position, so the
    // count covers the gaps too.
    const uint32_t count = messages.empty() ? 0 : messages.rbegin()->first + 1;
    const size_t block = kHeaderSize;
    // `at` counts from the start of the table, while the stored offsets count from the block. With
    // "Hi" as 0 and "No" as 2 there are 3 entries and the texts start at 48, so the offsets are
    // 28, 34 and 36.
    size_t at = block + kStringOffsetsAt + size_t{count} * sizeof(uint32_t);
    std::vector<std::byte> bytes(at);
    Put32(bytes, kFlagsAt, 0);
    Put32(bytes, kBlockOffsetsAt, static_cast<uint32_t>(block));
    Put32(bytes, block + kStringCountAt, count);
    for (uint32_t number = 0; number < count; ++number) {
        const auto found = messages.find(number);
        // A number without a message gets an empty string with a terminator of its own, so its
        // offset is still valid.
        const std::u16string text = found == messages.end() ? std::u16string() : found->second;
        Put32(bytes, block + kStringOffsetsAt + size_t{number} * sizeof(uint32_t), static_cast<uint32_t>(at - block));
        // The new bytes are zero, and the copy below leaves the last two untouched as the
        // terminator.
        bytes.resize(at + (text.size() + 1) * sizeof(char16_t));
        std::memcpy(bytes.data() + at, text.data(), text.size() * sizeof(char16_t));
        at = bytes.size();
    }
    return bytes;
}

}  // namespace

void CompileSaveMessages(const Job& job)
{
    const fs::path recipe = job.source / kRecipe;
    const std::vector<std::byte> file = WritePack({{"messages", Table(ReadMessages(recipe))}});
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
}

}  // namespace content
