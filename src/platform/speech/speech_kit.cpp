/*
 * Turns 16-bit samples into command numbers through one PocketSphinx decoder, held in file-wide
 * state without a lock, so calls must not overlap. Building parses the commands, gives the decoder
 * the phones of each word and sets a grammar of the phrases as its search; binding then stores the
 * phrases with their numbers. Processing opens an utterance, feeds it, and closes it at a flush or
 * when speech stops, after which the result call looks the heard phrase up among the bound ones.
 * Pronunciations must be loaded before the build, and binding must follow it, because a build
 * drops the earlier binding.
 */
#include "platform/speech/speech_kit.h"

#include <pocketsphinx.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/jsgf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>

namespace platform::speech {
namespace {

constexpr std::string_view kModelFolder = "/usr/share/pocketsphinx/model/en-us";
constexpr std::string_view kSearchName = "commands";
constexpr uint32_t kDefaultRate = 16000;
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 48000;
/// The weight of the grammar against the sounds, the host's usual one for grammars.
constexpr float kLanguageWeight = 7.5f;

struct Command {
    int32_t number = 0;
    std::string phrase;
};

struct Kit {
    std::string model;
    uint32_t rate = kDefaultRate;
    std::map<std::string, std::string> pronunciations;
    std::vector<Command> commands;
    bool bound = false;
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    bool inUtterance = false;
    bool heardSpeech = false;
    bool decided = false;
};
Kit kit;

// Drops carriage returns, leading blanks, blank lines and lines whose first visible character is
// `#`. Trailing blanks stay: "  5 go \r" comes out as "5 go ".
std::vector<std::string> Lines(std::span<const std::byte> item)
{
    std::string text(reinterpret_cast<const char*>(item.data()), item.size());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        lines.push_back(line.substr(first));
    }
    return lines;
}

// Phrases and pronunciation keys both pass through here, so they meet in one case. The unsigned
// char parameter matters, since tolower is undefined for a negative char.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reading word by word joins the phrase with single spaces: "7 Open   The Door" becomes 7 and
// "open the door", the form KitResult compares with the heard text. A line without a number or
// without words fails the whole item, as does an item with no commands.
bool ParseCommands(std::span<const std::byte> item, std::vector<Command>& out)
{
    out.clear();
    for (const std::string& line : Lines(item)) {
        std::istringstream in(line);
        Command command;
        if (!(in >> command.number))
            return false;
        std::string word;
        while (in >> word)
            command.phrase += (command.phrase.empty() ? "" : " ") + Lower(word);
        if (command.phrase.empty())
            return false;
        out.push_back(command);
    }
    return !out.empty();
}

// Joins the phrases as alternatives of one public rule: "go" and "stop now" give `public <command>
// = go | stop now;`.
std::string Grammar(const std::vector<Command>& commands)
{
    std::string grammar = "#JSGF V1.0;\ngrammar commands;\npublic <command> = ";
    for (size_t k = 0; k < commands.size(); ++k)
        grammar += (k == 0 ? "" : " | ") + commands[k].phrase;
    return grammar + ";\n";
}

/// The grammar is parsed and built into a search here, rather than by the host's own call from a text, which keeps
/// the parsed grammar for ever.
bool SetGrammar(const std::string& text)
{
    jsgf_t* grammar = jsgf_parse_string(text.c_str(), nullptr);
    if (grammar == nullptr)
        return false;
    jsgf_rule_t* rule = jsgf_get_public_rule(grammar);
    fsg_model_t* search =
        rule != nullptr ? jsgf_build_fsg(grammar, rule, ps_get_logmath(kit.decoder), kLanguageWeight) : nullptr;
    // The first call stores the search under its name and the second makes it the active one. The
    // name can be passed as a C string because it views a whole literal, which ends in a null.
    const bool set = search != nullptr && ps_set_fsg(kit.decoder, kSearchName.data(), search) == 0 &&
                     ps_set_search(kit.decoder, kSearchName.data()) == 0;
    if (search != nullptr)
        fsg_model_free(search);  // the recogniser holds its own reference
    jsgf_grammar_free(grammar);
    return set;
}

// Works from any stage, including a build that failed half way, hence the null tests. The model,
// rate, pronunciations and command list are left as they were.
void FreeRecognizer()
{
    // An utterance still open holds memory that freeing the recogniser does not give back.
    if (kit.decoder != nullptr && kit.inUtterance)
        (void)ps_end_utt(kit.decoder);
    if (kit.decoder != nullptr)
        ps_free(kit.decoder);
    // The decoder keeps its own reference to the configuration, so the kit's has to be given up
    // separately.
    if (kit.config != nullptr)
        cmd_ln_free_r(kit.config);
    kit.decoder = nullptr;
    kit.config = nullptr;
    kit.inUtterance = false;
    kit.heardSpeech = false;
    kit.decided = false;
    kit.bound = false;
}

// With no utterance open this answers Ok and leaves the flags alone, so a second flush in a row
// decides nothing anew.
KitStatus EndUtterance(uint32_t& flags)
{
    if (!kit.inUtterance)
        return KitStatus::Ok;
    if (ps_end_utt(kit.decoder) < 0)
        return KitStatus::HostFailed;
    kit.inUtterance = false;
    kit.decided = true;
    // Every decided utterance has a result to fetch, which says whether anything of the grammar was heard.
    flags |= kKitDecided | kKitResultReady;
    int32 score = 0;
    const char* heard = ps_get_hyp(kit.decoder, &score);
    // The flags are set either way; the status tells the two outcomes apart, with Ok for an
    // utterance that ended without any recognised text.
    return heard == nullptr || *heard == '\0' ? KitStatus::Ok : KitStatus::ResultReady;
}

bool StartUtterance()
{
    if (ps_start_utt(kit.decoder) < 0)
        return false;
    kit.inUtterance = true;
    kit.heardSpeech = false;
    // Until this utterance ends in its turn, KitResult refuses to answer, so an old result is
    // never taken for the new one.
    kit.decided = false;
    return true;
}

}  // namespace

std::string KitModelFolder()
{
    return std::string(kModelFolder);
}

// Works on local copies and stores them only after the last test, so a refused item leaves the
// earlier model and rate in place. Lines with other keys are ignored.
int32_t KitSelectModel(std::span<const std::byte> modelItem)
{
    std::string model;
    uint32_t rate = kDefaultRate;
    for (const std::string& line : Lines(modelItem)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "model")
            in >> model;
        else if (key == "rate" && !(in >> rate))
            return static_cast<int32_t>(KitStatus::BadData);
    }
    if (model.empty() || rate < kLowestRate || rate > kHighestRate)
        return static_cast<int32_t>(KitStatus::BadData);
    // A relative name is put under the model folder: "en-us" becomes
    // "/usr/share/pocketsphinx/model/en-us/en-us".
    const std::filesystem::path path = std::filesystem::path(model).is_absolute()
                                           ? std::filesystem::path(model)
                                           : std::filesystem::path(kModelFolder) / model;
    std::error_code error;
    // The presence of the "mdef" file stands for the whole model here. With an error code passed
    // in, a path that can't be examined counts as absent instead of throwing.
    if (!std::filesystem::exists(path / "mdef", error))
        return static_cast<int32_t>(KitStatus::HostFailed);
    kit.model = path.string();
    kit.rate = rate;
    return static_cast<int32_t>(KitStatus::Ok);
}

int32_t KitLoadPronunciations(std::span<const std::byte> wordsItem)
{
    kit.pronunciations.clear();
    for (const std::string& line : Lines(wordsItem)) {
        const size_t gap = line.find_first_of(" \t");
        if (gap == std::string::npos)
            return static_cast<int32_t>(KitStatus::BadData);
        const size_t phones = line.find_first_not_of(" \t", gap);
        if (phones == std::string::npos)
            return static_cast<int32_t>(KitStatus::BadData);
        // The key is lowered but the phones keep their case: "GO G OW" is stored as "go" with "G
        // OW". If a word is repeated, its last line wins.
        kit.pronunciations[Lower(line.substr(0, gap))] = line.substr(phones);
    }
    return kit.pronunciations.empty() ? static_cast<int32_t>(KitStatus::BadData) : static_cast<int32_t>(KitStatus::Ok);
}

// The old recogniser goes first, so a failure at any later step leaves the kit with none. The
// commands are parsed into a local list, since only KitBindCommands stores the numbers.
int32_t KitBuildRecognizer(std::span<const std::byte> modelItem, std::span<const std::byte> commands)
{
    FreeRecognizer();
    if (KitSelectModel(modelItem) != 0 || kit.pronunciations.empty())
        return static_cast<int32_t>(KitStatus::NotSetUp);
    std::vector<Command> parsed;
    if (!ParseCommands(commands, parsed))
        return static_cast<int32_t>(KitStatus::BadData);
    const std::string rate = std::to_string(kit.rate);
    // Options are pairs of texts ended by a null pointer, which is why the rate was turned into
    // text. Sending the log to /dev/null discards the host's messages.
    kit.config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kit.model.c_str(), "-samprate", rate.c_str(), "-logfn",
                             "/dev/null", nullptr);
    if (kit.config == nullptr)
        return static_cast<int32_t>(KitStatus::HostFailed);
    kit.decoder = ps_init(kit.config);
    if (kit.decoder == nullptr) {
        FreeRecognizer();
        return static_cast<int32_t>(KitStatus::HostFailed);
    }
    // Only the grammar's words are known, each with its pronunciation; a word without one is a fault of the data.
    std::vector<std::string> words;
    for (const Command& command : parsed) {
        std::istringstream in(command.phrase);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    // A word shared by several phrases must be added once, as the decoder refuses one it already
    // has. Sorting puts equal words side by side for unique: "open door" and "close door" leave
    // close, door, open.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (size_t k = 0; k < words.size(); ++k) {
        const auto found = kit.pronunciations.find(words[k]);
        // Only the last word asks the decoder to update itself, so that work is done once and not
        // for every word.
        const bool last = k + 1 == words.size();
        if (found == kit.pronunciations.end() ||
            ps_add_word(kit.decoder, words[k].c_str(), found->second.c_str(), last ? TRUE : FALSE) < 0) {
            FreeRecognizer();
            return static_cast<int32_t>(KitStatus::BadData);
        }
    }
    if (!SetGrammar(Grammar(parsed))) {
        FreeRecognizer();
        return static_cast<int32_t>(KitStatus::BadData);
    }
    return static_cast<int32_t>(KitStatus::Ok);
}

// The words item is only tested for being there; its text is not read. The commands should be
// those the recogniser was built with, since a heard phrase missing from this list yields no
// number.
int32_t KitBindCommands(std::span<const std::byte> commands, const std::byte* const* wordsItem, int32_t bindings)
{
    if (kit.decoder == nullptr || wordsItem == nullptr || *wordsItem == nullptr || bindings != 1)
        return static_cast<int32_t>(KitStatus::NotSetUp);
    if (!ParseCommands(commands, kit.commands))
        return static_cast<int32_t>(KitStatus::BadData);
    kit.bound = true;
    return static_cast<int32_t>(KitStatus::Ok);
}

void KitRelease()
{
    FreeRecognizer();
    kit.commands.clear();
}

bool KitReady()
{
    return kit.decoder != nullptr && kit.bound;
}

uint32_t KitSampleRate()
{
    return kit.rate;
}

// Reset and flush are tested before the sample pointer because they come without samples. For
// buffers of silence, speech, speech, silence, the second and third answer with kKitInSpeech and
// the fourth decides the utterance.
KitStatus KitProcess(const int16_t* samples, int32_t count, uint32_t& flags)
{
    flags = 0;
    if (!KitReady())
        return KitStatus::NotSetUp;
    if (count == kKitResetCount) {
        // A reset abandons the open utterance: it is closed without being marked as decided, so
        // its words can't be fetched.
        if (kit.inUtterance)
            (void)ps_end_utt(kit.decoder);
        kit.inUtterance = false;
        return StartUtterance() ? KitStatus::Ok : KitStatus::HostFailed;
    }
    if (count == kKitFlushCount)
        return EndUtterance(flags);
    if (count < 0 || samples == nullptr)
        return KitStatus::BadData;
    // Samples that follow a decided utterance open the next one by themselves, which also drops a
    // result not yet fetched.
    if (!kit.inUtterance && !StartUtterance())
        return KitStatus::HostFailed;
    if (ps_process_raw(kit.decoder, samples, static_cast<size_t>(count), FALSE, FALSE) < 0)
        return KitStatus::HostFailed;
    if (ps_get_in_speech(kit.decoder) != 0) {
        kit.heardSpeech = true;
        flags |= kKitInSpeech;
        return KitStatus::Ok;
    }
    // Speech that has begun and ended again decides the utterance.
    return kit.heardSpeech ? EndUtterance(flags) : KitStatus::Ok;
}

// The outputs are emptied before any test, so a failure never leaves old values in them. Fetching
// does not use the result up; it can be read again until the next utterance starts.
KitStatus KitResult(std::vector<int32_t>& commands, std::vector<float>& scores, bool& valid)
{
    commands.clear();
    scores.clear();
    valid = false;
    if (!KitReady())
        return KitStatus::NotSetUp;
    if (!kit.decided)
        return KitStatus::BadData;
    int32 score = 0;
    const char* heard = ps_get_hyp(kit.decoder, &score);
    if (heard == nullptr)
        return KitStatus::Ok;
    // The whole phrase has to match; where two commands share a phrase, the first listed gives the
    // number.
    const auto found = std::ranges::find(kit.commands, std::string(heard), &Command::phrase);
    if (found == kit.commands.end())
        return KitStatus::Ok;
    const int32 posterior = ps_get_prob(kit.decoder);
    commands.push_back(found->number);
    // The posterior is a logarithm in the decoder's own base, so its log table converts it back: a
    // log of 0 becomes 1.0.
    scores.push_back(static_cast<float>(logmath_exp(ps_get_logmath(kit.decoder), posterior)));
    valid = true;
    return KitStatus::Ok;
}

}  // namespace platform::speech
