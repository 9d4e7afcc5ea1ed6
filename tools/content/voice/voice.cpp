/*
 * Turns a text of numbered spoken phrases into a three-item resource file. CompileVoiceCommands
 * drives the path: the text is parsed into commands, their words are looked up in the
 * pronunciation dictionary, and the resulting strings are packed in order and written out. The
 * parser's lower-casing matters to the later lookup, which compares words exactly. A fault in the
 * commands or the dictionary throws before any output is written.
 */
#include "content/voice/voice.h"

#include "core/resource/resource_writer.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSource = "voice/commands.txt";
constexpr std::string_view kOutput = "VOICEREC.DAT";
constexpr std::string_view kModelItem = "model en-us\nrate 16384\n";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::vector<VoiceCommand> ParseVoiceCommands(const std::string& text, const fs::path& file)
{
    std::vector<VoiceCommand> commands;
    std::set<int32_t> numbers;
    std::set<std::string> phrases;
    std::istringstream in(text);
    size_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Counting '\r' as blank lets the empty lines of a file with CRLF endings be skipped too.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        VoiceCommand command;
        // A number too large for int32_t fails the extraction, so it is refused here like a
        // missing one.
        if (!(words >> command.number) || command.number < 0)
            throw Error(file, lineNumber, "a command begins with its number");
        // Rejoining the words evens out case and spacing: "7  Hike   NOW" gives number 7 and the
        // phrase "hike now".
        for (std::string word; words >> word;)
            command.phrase += (command.phrase.empty() ? "" : " ") + Lower(word);
        if (command.phrase.empty())
            throw Error(file, lineNumber, "a command needs its phrase");
        // The phrase is compared after that evening out, so "Hike now" and "hike  NOW" count as
        // the same phrase.
        if (!numbers.insert(command.number).second || !phrases.insert(command.phrase).second)
            throw Error(file, lineNumber, "each command's number and phrase are its own");
        commands.push_back(command);
    }
    if (commands.empty())
        throw Error(file, "there are no commands");
    return commands;
}

std::vector<std::string> VoiceRecognitionItems(const std::vector<VoiceCommand>& commands, const fs::path& dictionary,
                                               const fs::path& file)
{
    // The set holds a word shared by several phrases once, and its sorted order becomes the order
    // of the pronunciations.
    std::set<std::string> wanted;
    for (const VoiceCommand& command : commands) {
        std::istringstream words(command.phrase);
        for (std::string word; words >> word;)
            wanted.insert(word);
    }
    std::ifstream in(dictionary);
    if (!in)
        throw Error(dictionary, "the pronunciation dictionary cannot be read (it comes with pocketsphinx-en-us)");
    std::map<std::string, std::string> found;
    for (std::string line; std::getline(in, line);) {
        const size_t gap = line.find(' ');
        if (gap == std::string::npos)
            continue;
        const std::string word = line.substr(0, gap);
        if (wanted.contains(word) && !found.contains(word))
            found[word] = line.substr(gap + 1);  // the first pronunciation; variants are written "word(2)"
    }
    std::string pronunciations;
    // Walking the wanted words rather than the found ones exposes a word without an entry; the
    // error names the commands file, where that word was used.
    for (const std::string& word : wanted) {
        const auto entry = found.find(word);
        if (entry == found.end())
            throw Error(file, "the word \"" + word + "\" is not in the pronunciation dictionary");
        pronunciations += word + " " + entry->second + "\n";
    }
    // Commands keep the order of their source lines, unlike the sorted words.
    std::string list;
    for (const VoiceCommand& command : commands)
        list += std::to_string(command.number) + " " + command.phrase + "\n";
    // The position in this list becomes the item's index in the resource file.
    return {pronunciations, list, std::string(kModelItem)};
}

void CompileVoiceCommands(const Job& job)
{
    const fs::path file = job.source / kSource;
    const std::vector<std::string> items =
        VoiceRecognitionItems(ParseVoiceCommands(ReadText(file), file), kPronunciationDictionary, file);
    core::ResWriterDesc desc;
    desc.itemCount = static_cast<uint16_t>(items.size());
    core::ResWriter writer = core::ResWriterCreate(desc);
    // Each item is stored by its length, with no terminating zero.
    for (const std::string& item : items)
        (void)core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(item.data(), item.size())), 0);
    const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace content
