/*
 * Synthesises the game's sounds and writes them, with the tables that drive them, into one
 * resource file. CompileSounds reads the settings, has SlotPatches render each bank that the audio
 * code lists, and turns the patches into bytes with WriteSoundBank. The registry block, the event
 * map and the two crowd modules refer to each other by numeric ids, so those ids must agree. Items
 * are placed by index, and the crowd modules are validated before anything is written.
 */
#include "content/sound/sound_data.h"

#include "audio/data_driven/sound_programs.h"
#include "audio/effect_bus.h"
#include "audio/front/registry.h"
#include "audio/front/sound_catalogue.h"
#include "audio/front/sound_data.h"
#include "content/crowd/crowd_rules.h"
#include "content/sound/synth.h"
#include "core/resource/resource_writer.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

namespace content {
namespace sound {
namespace {

using audio::SndRecipe;

constexpr uint8_t kTagChannels = 130;
constexpr uint8_t kTagRate = 132;
constexpr uint8_t kTagFrames = 133;
constexpr uint8_t kTagLoopStart = 134;
constexpr uint8_t kTagLoopEnd = 135;
constexpr uint8_t kTagSamples = 138;
constexpr uint8_t kTagCodec = 160;
constexpr uint8_t kCodecPcm16 = 8;
// The fixed part of a bank; the table of patch offsets follows it, four bytes per patch.
constexpr uint32_t kBankHeader = 20;
// RegistryBlock, EventMap and CrowdModule all write this id, and the name ids beside it are
// repeated by hand in each of them.
constexpr uint16_t kEventBlockId = 2911;

// Low byte first: 0x0102 in two bytes gives 02 01. Higher bytes that do not fit are dropped.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// Appends bytes one by one: the compiler's bounds check misreads a range insert into a vector just resized.
template <typename Range>
void Append(std::vector<uint8_t>& out, const Range& bytes)
{
    for (auto b : bytes)
        out.push_back(static_cast<uint8_t>(b));
}

// The length is raised by one so that the terminating zero is appended too.
void AppendText(std::vector<uint8_t>& out, const char* text)
{
    Append(out, std::string_view(text, std::char_traits<char>::length(text) + 1));
}

// Overwrites four bytes that already exist, for sizes and offsets known only after later data has
// been appended.
void SetLe32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A tag is its id, the number of value bytes, then the value with the high byte first, unlike
// PutLe. Rate 22050 in four bytes gives 84 04 00 00 56 22.
void PutTag(std::vector<uint8_t>& out, uint8_t id, uint32_t value, int bytes)
{
    out.push_back(id);
    out.push_back(static_cast<uint8_t>(bytes));
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// The settings of the synthesiser, from the content's text.
struct Settings {
    uint32_t seed = 0;
    uint32_t rate = 0;
    // Both crowd scales are percentages: CrowdModule turns 100 into a level of 127.
    uint32_t loudCrowd = 0;
    uint32_t quietCrowd = 0;
};

// Reads lines of the form "name = number". A name given twice keeps its last value, and a name
// that nobody asks for is ignored.
Settings ReadSettings(const std::filesystem::path& file)
{
    std::map<std::string, uint32_t> values;
    std::istringstream lines(ReadText(file));
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line.front() == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw Error(file, number, "a line must be \"name = number\"");
        std::string name = line.substr(0, equals);
        // Drops the blanks before the equals sign. If the name is all blanks the search gives
        // npos, npos + 1 wraps to 0, and the whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        // std::stoul throws when there is no number or it is too large; either way the error then
        // names the line.
        try {
            values[name] = static_cast<uint32_t>(std::stoul(line.substr(equals + 1)));
        } catch (const std::exception&) {
            throw Error(file, number, "\"" + name + "\" needs a whole number");
        }
    }
    // Uses find and not operator[], which would quietly turn a missing setting into 0.
    const auto need = [&](const char* name) {
        const auto found = values.find(name);
        if (found == values.end())
            throw Error(file, std::string("\"") + name + "\" is missing");
        return found->second;
    };
    // The values go in by position, so their order must follow the fields of Settings.
    Settings settings{need("seed"), need("rate"), need("loud crowd scale"), need("quiet crowd scale")};
    if (settings.rate < 8000 || settings.rate > 48000)
        throw Error(file, "\"rate\" must lie between 8000 and 48000");
    return settings;
}

// Cheer bursts come in four strengths, picked by the variation: 0, 1/3, 2/3 and 1, so variation 6
// gives 2/3. The other recipes get a fixed 0.7.
float StrengthOf(const audio::SndCatalogueRow& row)
{
    return row.recipe == SndRecipe::CheerBurst ? static_cast<float>(row.variation % 4) / 3.0f : 0.7f;
}

/// The patches of one slot's bank, in patch order; `item` varies the detail, so two items of a slot differ.
std::vector<Patch> SlotPatches(int32_t slot, uint32_t item, const Settings& settings)
{
    // These are pointers into the catalogue, which must outlive this call.
    std::vector<const audio::SndCatalogueRow*> rows;
    for (const audio::SndCatalogueRow& row : audio::SndCatalogue())
        if (row.bankSlot == slot)
            rows.push_back(&row);
    // The bank must reach the highest patch number of the slot. A slot without rows gives an empty
    // bank.
    int32_t patches = 0;
    for (const audio::SndCatalogueRow* row : rows)
        patches = std::max(patches, row->patch + 1);
    std::vector<Patch> out(static_cast<size_t>(patches));
    // Patch numbers that no row names stay silent, so the patches after a gap keep their index. If
    // two rows name the same patch, the later one wins.
    for (Patch& patch : out)
        patch = Synthesise(SndRecipe::Silence, 0, settings.seed, settings.rate, 0);
    // The item shifts only the variation given to the synthesiser: variation 5 in item 2 becomes
    // 267. StrengthOf still sees the row's own variation, so a patch is equally strong in all
    // items.
    for (const audio::SndCatalogueRow* row : rows)
        out[static_cast<size_t>(row->patch)] =
            Synthesise(row->recipe, row->variation + item * 131, settings.seed, settings.rate, StrengthOf(*row));
    return out;
}

/// The match's registry block: the event objects' classes and the variables that the crowd and horns use.
std::vector<uint8_t> RegistryBlock()
{
    // `value` is written for variables only; messages and classes have no room for it in their
    // records.
    struct Entry {
        const char* name;
        uint16_t nameId;
        int32_t value;
    };
    const std::vector<Entry> messages = {{"Crowd_Changed", 7101, 0}, {"Crowd_Ended", 7102, 0}};
    const std::vector<Entry> classes = {{"CrowdAmbient_Event", 29379, 0},
                                        {"Reaction_Event", 30532, 0},
                                        {"Pause_Event", 4918, 0},
                                        {"Whistle_Event", 25386, 0}};
    const std::vector<Entry> variables = {{"BuildIntensity", 26412, 0},   {"StreamVol", 20047, 127},
                                          {"BuildRampTime", 16504, 0},    {"BuildEnvSegment", 22972, 0},
                                          {"Whistle_Volume", 18710, 100}, {"Whistle_1and0_trigger", 30065, 0},
                                          {"Airhorn_Volume", 27748, 100}, {"Airhorn_1and0_trigger", 18212, 0}};
    std::vector<uint8_t> block(audio::kShrBlockHeaderSize, 0);
    // Used for the header alone, whose bytes exist already; everything after it is appended.
    const auto setLe16 = [&](size_t at, size_t value) {
        block[at] = static_cast<uint8_t>(value & 0xFF);
        block[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    setLe16(10, messages.size());
    setLe16(12, classes.size());
    setLe16(14, variables.size());
    setLe16(16, kEventBlockId);
    // The names stand behind all the records, so their place is worked out before a record is
    // written. Messages and classes take 12 bytes each and variables 16, here 6 * 12 + 8 * 16 =
    // 200 after the header. A change to a record's layout below must change these sizes too.
    const size_t names = block.size() + 12 * (messages.size() + classes.size()) + 16 * variables.size();
    std::vector<uint8_t> text;
    std::vector<uint32_t> offsets;
    for (const auto* list : {&messages, &classes, &variables})
        for (const Entry& entry : *list) {
            offsets.push_back(static_cast<uint32_t>(names + text.size()));
            AppendText(text, entry.name);
        }
    // One running index over `offsets`, so the lists must be walked here in the order in which
    // their names were gathered: messages, classes, variables.
    size_t name = 0;
    for (const auto* list : {&messages, &classes}) {
        for (const Entry& entry : *list) {
            PutLe(block, 0, 4);
            PutLe(block, offsets[name++], 4);
            PutLe(block, entry.nameId, 2);
            PutLe(block, 0, 2);
        }
    }
    // A variable's record has its starting value between the leading zero and the name's offset,
    // hence the 4 extra bytes.
    for (const Entry& entry : variables) {
        PutLe(block, 0, 4);
        PutLe(block, static_cast<uint32_t>(entry.value), 4);
        PutLe(block, offsets[name++], 4);
        PutLe(block, entry.nameId, 2);
        PutLe(block, 0, 2);
    }
    Append(block, text);
    return block;
}

/// The event map: the crowd's objects tell their changes and their end to the crowd's two messages.
std::vector<uint8_t> EventMap()
{
    struct Query {
        const char* name;
        uint16_t nameId;
    };
    const Query queries[] = {{"CrowdAmbient_Event", 29379}, {"Crowd_Changed", 7101}, {"Crowd_Ended", 7102}};
    std::vector<uint8_t> map;
    PutLe(map, 1, 4);
    // The names follow the leading word and the 8-byte records, at 4 + 8 * 3 = 28. With its
    // terminator the first name takes 19 bytes, so the second starts at 47 and the third at 61.
    const size_t names = 4 + 8 * std::size(queries);
    size_t at = names;
    for (const Query& query : queries) {
        // The low half holds the block's id and the high half the name's: 2911 and 29379 give
        // 0x72C30B5F.
        PutLe(map, kEventBlockId | static_cast<uint32_t>(query.nameId) << 16, 4);
        PutLe(map, static_cast<uint32_t>(at), 4);
        at += std::char_traits<char>::length(query.name) + 1;
    }
    for (const Query& query : queries)
        AppendText(map, query.name);
    return map;
}

/// One instruction of a sound program.
void Emit(std::vector<uint8_t>& code, audio::SndProgramOp op, uint16_t result, std::initializer_list<uint16_t> words)
{
    // An instruction takes 6 bytes and 2 more per operand. The result and the operands are indices
    // of words, not values, which is why a program needs words that hold its constants.
    code.push_back(static_cast<uint8_t>(op));
    code.push_back(static_cast<uint8_t>(words.size()));
    code.push_back(0);
    code.push_back(0);
    PutLe(code, result, 2);
    for (uint16_t word : words)
        PutLe(code, word, 2);
}

/// The crowd module: one program for each crowd object, whose intensity sets the level of the crowd's bed.
std::vector<uint8_t> CrowdModule(const std::vector<uint8_t>& bank, uint32_t scale)
{
    using enum audio::SndProgramOp;
    // The indices of the program's words. `Words` comes last and is their count, so a new word
    // goes before it and needs its value in `initial` at the same position.
    enum Word : uint16_t { Intensity, Volume, Scaled, State, Handle, Result, Zero, One, Scale, FullIntensity, Words };
    // The scale is a whole number: 80 percent gives 127 * 80 / 100 = 101. The words Zero to
    // FullIntensity are constants that no instruction below writes to.
    const int32_t initial[Words] = {0, 0, 0, 0, -1, 0, 0, 1, static_cast<int32_t>(127 * scale / 100), 32767};
    std::vector<uint8_t> code;
    // Volume becomes Intensity * Scale / FullIntensity, so the full intensity of 32767 gives Scale
    // itself.
    Emit(code, Multiply, Scaled, {Intensity, Scale});
    Emit(code, Divide, Volume, {Scaled, FullIntensity});
    Emit(code, SoundObject, Result, {One, Zero, State, Handle, Zero, Zero, Volume, Zero});

    const char* className = "CrowdAmbient_Event";
    std::vector<uint8_t> image(audio::kSndModuleHeaderSize, 0);
    // The current end of the image. Each section takes its offset from here just before its first
    // byte is appended.
    const auto at = [&] { return static_cast<uint32_t>(image.size()); };
    // CompileSounds finds the modules to validate by these four letters.
    image[0] = 'S';
    image[1] = 'P';
    image[2] = 'R';
    image[3] = 'G';
    image[4] = static_cast<uint8_t>(audio::kSndModuleVersion);
    image[6] = 1;
    const uint32_t nameAt = at();
    AppendText(image, className);
    // The name has an odd length, so padding brings the bindings to a multiple of four.
    while (image.size() % 4 != 0)
        image.push_back(0);
    const uint32_t bindings = at();
    // Ties the module to the class CrowdAmbient_Event: block id and name id must match the entry
    // in RegistryBlock.
    image.push_back(static_cast<uint8_t>(audio::ShrKind::Class));
    image.push_back(0);
    PutLe(image, kEventBlockId, 2);
    PutLe(image, 29379, 2);
    PutLe(image, 0, 2);
    PutLe(image, nameAt, 4);
    const uint32_t templateAt = at();
    // The starting values, one for each entry of Word; -1 is stored as FF FF FF FF.
    for (int32_t word : initial)
        PutLe(image, static_cast<uint32_t>(word), 4);
    const uint32_t codeAt = at();
    Append(image, code);
    // The three instructions take 10 + 10 + 22 = 42 bytes, and two more align the bank. The
    // program's record below still gives the unpadded 42.
    while (image.size() % 4 != 0)
        image.push_back(0);
    const uint32_t bankAt = at();
    Append(image, bank);
    // The record stands behind the sections it points to, as it needs their offsets.
    const uint32_t programAt = at();
    PutLe(image, 0, 2);      // class binding
    PutLe(image, 1, 2);      // one crowd at a time
    PutLe(image, Words, 2);  // words
    PutLe(image, 2, 2);      // an update listener
    PutLe(image, templateAt, 4);
    PutLe(image, codeAt, 4);
    PutLe(image, static_cast<uint32_t>(code.size()), 4);
    PutLe(image, 0, 2);
    PutLe(image, 0, 2);
    PutLe(image, 0, 4);
    PutLe(image, 0, 4);
    PutLe(image, Intensity, 2);
    PutLe(image, 1, 2);
    PutLe(image, 0, 2);
    PutLe(image, 0, 2);
    // The header was only zeros until now; these offsets and the bank's size are known once all
    // sections are in place.
    SetLe32(image, 8, bindings);
    SetLe32(image, 12, 1);
    SetLe32(image, 16, bankAt);
    SetLe32(image, 20, static_cast<uint32_t>(bank.size()));
    SetLe32(image, 32, programAt);
    return image;
}

// Four zero bytes stand for a table without names; CompileSounds gives one to each of the four
// name speech items.
std::vector<uint8_t> EmptyNameTable()
{
    return std::vector<uint8_t>(4, 0);
}

/// One unit of an effect preset: its type, the output it feeds (0 none), and its three parameters.
struct EchoUnit {
    audio::SndUnitType type;
    uint8_t routing;
    uint16_t p2, p4, p6;
};
/// Where each unit takes its first input from, by index.
struct EchoLink {
    uint32_t from, to;
};

// The effect preset is stored with the high byte first, unlike the tables written with PutLe.
void PutBe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// The stadium's echo, effect 0: the send, darkened by a low-pass, split into two chains of two all-pass delays of
/// primes apart (a long slap off the far stands and a shorter one), each at its own gain to one side, so that the
/// two sides ring apart.
std::vector<uint8_t> StadiumEcho()
{
    using audio::SndUnitType;
    constexpr uint8_t kFirstSide = 1;
    constexpr uint8_t kSecondSide = 2;
    constexpr uint16_t kDiffusion = 150;  // all-pass gain (p2 / 2) / 127: about 0.59
    constexpr uint16_t kSideLevel = 170;  // of 256
    // The links below name these units by position, so adding, removing or moving a unit means
    // renumbering them.
    constexpr std::array<EchoUnit, 9> kUnits{{
        {SndUnitType::Input, 0, 0, 0, 0},
        {SndUnitType::OnePoleLowPass, 0, 0, 3500, 256},
        {SndUnitType::Split, 0, 0, 0, 0},
        {SndUnitType::AllPassDelay, 0, kDiffusion, 113, 0},
        {SndUnitType::AllPassDelay, 0, kDiffusion, 37, 0},
        {SndUnitType::Gain, kFirstSide, kSideLevel, 0, 0},
        {SndUnitType::AllPassDelay, 0, kDiffusion, 131, 0},
        {SndUnitType::AllPassDelay, 0, kDiffusion, 43, 0},
        {SndUnitType::Gain, kSecondSide, kSideLevel, 0, 0},
    }};
    // Unit 2 feeds both 3 and 6, which is where the sound splits: 3, 4, 5 end at the first side
    // and 6, 7, 8 at the second.
    constexpr std::array<EchoLink, 8> kLinks{{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {2, 6}, {6, 7}, {7, 8}}};
    constexpr int kPresetChannels = 6;
    constexpr int kHeadWords = 14;
    constexpr int kEchoChannels = 2;  // the preset's variant for two output channels, the only one it holds
    std::vector<uint8_t> preset;
    // The head has a unit count and a link count per number of output channels, each at channels -
    // 1 in its group. For two channels that is word 1 with 9 units and word 6 + 2 - 1 = 7 with 8
    // links; the other words are zero.
    for (int word = 0; word < kHeadWords; ++word) {
        const bool units = word == kEchoChannels - 1;
        const bool links = word == kPresetChannels + kEchoChannels - 1;
        PutBe(preset, static_cast<uint32_t>(units ? kUnits.size() : (links ? kLinks.size() : 0)), 4);
    }
    // The units follow the head at 8 bytes each and the links after them at 12 each, so the preset
    // takes 56 + 72 + 96 = 224 bytes.
    for (const EchoUnit& unit : kUnits) {
        preset.push_back(static_cast<uint8_t>(unit.type));
        preset.push_back(unit.routing);
        for (uint16_t parameter : {unit.p2, unit.p4, unit.p6})
            PutBe(preset, parameter, 2);
    }
    for (const EchoLink& link : kLinks) {
        PutBe(preset, link.from, 4);
        PutBe(preset, link.to, 4);
        preset.insert(preset.end(), {1, 1, 0, 0});  // the unit's first input, through its first port
    }
    return preset;
}

}  // namespace

// Lays out a bank as header, offset table and then, for each patch, a list of tags followed
// directly by its samples: one channel of 16 bits, low byte first.
std::vector<uint8_t> WriteSoundBank(std::span<const Patch> patches, uint32_t rate)
{
    std::vector<uint8_t> bank{'B', 'N', 'K', 'l', 0, 0};
    // The count has two bytes, so a bank holds at most 65535 patches.
    PutLe(bank, static_cast<uint32_t>(patches.size()), 2);
    bank.resize(kBankHeader + 4 * patches.size(), 0);
    for (size_t p = 0; p < patches.size(); ++p) {
        const Patch& patch = patches[p];
        const size_t entry = kBankHeader + 4 * p;
        // The offset counts from its own entry, not from the start of the bank, and must be taken
        // before the record is appended. With two patches the first entry is at 20 and its record
        // at 28, so it holds 8.
        SetLe32(bank, entry, static_cast<uint32_t>(bank.size() - entry));
        bank.insert(bank.end(), {'P', 'T', 0, 0});
        const auto frames = static_cast<uint32_t>(patch.samples.size());
        PutTag(bank, kTagChannels, 1, 1);
        PutTag(bank, kTagRate, rate, 4);
        PutTag(bank, kTagFrames, frames, 4);
        // A looping patch repeats as a whole, from frame 0 to its end.
        if (patch.loops) {
            PutTag(bank, kTagLoopStart, 0, 4);
            PutTag(bank, kTagLoopEnd, frames, 4);
        }
        PutTag(bank, kTagCodec, kCodecPcm16, 1);
        // A placeholder of four bytes; `payload` remembers where it is, so this must stay the last
        // tag before the end mark.
        PutTag(bank, kTagSamples, 0, 4);
        const size_t payload = bank.size() - 4;
        bank.push_back(audio::kSndTagEnd);
        // The distance from the placeholder to the first sample: its four bytes and the end mark,
        // so 5. It is written with the high byte first, as in any tag.
        const auto start = static_cast<uint32_t>(bank.size() - payload);
        for (int i = 0; i < 4; ++i)
            bank[payload + static_cast<size_t>(i)] = static_cast<uint8_t>(start >> (8 * (3 - i)));
        for (int16_t sample : patch.samples)
            PutLe(bank, static_cast<uint16_t>(sample), 2);
    }
    // The total size goes in last, when all patches have been appended.
    SetLe32(bank, 8, static_cast<uint32_t>(bank.size()));
    return bank;
}

}  // namespace sound

namespace {

// Only a view: the vector must outlive it and keep its size.
std::span<const std::byte> Bytes(const std::vector<uint8_t>& bytes)
{
    return std::as_bytes(std::span(bytes));
}

std::vector<uint8_t> ToBytes(const std::vector<std::byte>& bytes)
{
    std::vector<uint8_t> out(bytes.size());
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](std::byte b) { return std::to_integer<uint8_t>(b); });
    return out;
}

// Packs the items into a resource file that serves as a single item of the outer one. Empty items
// are added too, so each keeps its position.
std::vector<uint8_t> NestedFile(const std::vector<std::vector<uint8_t>>& items)
{
    core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size())});
    for (const std::vector<uint8_t>& item : items)
        (void)core::ResWriterAddItem(writer, {}, Bytes(item), 0);
    return ToBytes(core::ResWriterFinish(writer));
}

}  // namespace

void CompileSounds(const Job& job)
{
    using namespace sound;
    const Settings settings = ReadSettings(job.source / "sound" / "sounds.txt");
    std::vector<std::vector<uint8_t>> items(audio::kSoundItemCount);
    // Nested sources use their item number as an index here, so it must be below 5.
    std::vector<std::vector<uint8_t>> nested(5);
    // One bank for each source; its item number picks both the place of the bank and the variation
    // of its sounds.
    for (const audio::SndBankSource& source : audio::SndBankSources()) {
        const std::vector<Patch> patches = SlotPatches(source.bankSlot, source.item, settings);
        std::vector<uint8_t> bank = WriteSoundBank(patches, settings.rate);
        (source.nested ? nested[source.item] : items[source.item]) = std::move(bank);
    }
    // Needs the finished `nested` list, so it comes after the loop.
    items[static_cast<uint32_t>(audio::SoundItem::MatchBanks)] = NestedFile(nested);
    items[static_cast<uint32_t>(audio::SoundItem::CrowdRules)] =
        NestedFile({CompileCrowdRulesFile(job.source / "sound" / "crowd_rules.txt")});
    for (audio::SoundItem table : {audio::SoundItem::LastNameSpeech, audio::SoundItem::LastNamePlayByPlay,
                                   audio::SoundItem::FullNameColour, audio::SoundItem::FullNamePlayByPlay})
        items[static_cast<uint32_t>(table)] = EmptyNameTable();
    items[static_cast<uint32_t>(audio::SoundItem::EffectParameters)] = StadiumEcho();
    items[static_cast<uint32_t>(audio::SoundItem::RegistryBlock)] = RegistryBlock();
    items[static_cast<uint32_t>(audio::SoundItem::EventMap)] = EventMap();
    // The two beds differ in variation as well as strength, so the quiet crowd is not just the
    // loud one turned down.
    const std::vector<Patch> loudBed = {Synthesise(SndRecipe::CrowdBed, 300, settings.seed, settings.rate, 1.0f)};
    const std::vector<Patch> quietBed = {Synthesise(SndRecipe::CrowdBed, 301, settings.seed, settings.rate, 0.3f)};
    items[static_cast<uint32_t>(audio::SoundItem::CrowdModuleLoud)] =
        CrowdModule(WriteSoundBank(loudBed, settings.rate), settings.loudCrowd);
    items[static_cast<uint32_t>(audio::SoundItem::CrowdModuleQuiet)] =
        CrowdModule(WriteSoundBank(quietBed, settings.rate), settings.quietCrowd);
    // Looks at the first four bytes of each item and validates those that carry the module's
    // letters; a result other than 0 stops the job before output. The size test keeps the
    // comparison inside short or empty items.
    for (const std::vector<uint8_t>& item : items)
        if (!item.empty() && item.size() >= 4 && std::equal(item.begin(), item.begin() + 4, "SPRG") &&
            audio::SndValidateModule(item) != 0)
            throw Error(job.source / "sound" / "sounds.txt", "a crowd module came out damaged");
    core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size())});
    // Items that nothing filled are added empty, so that the index of each item in the file stays
    // its SoundItem value.
    for (const std::vector<uint8_t>& item : items)
        (void)core::ResWriterAddItem(writer, {}, Bytes(item), 0);
    const std::vector<uint8_t> file = ToBytes(core::ResWriterFinish(writer));
    WriteOutput(job, std::string(audio::kSoundDataFile), file);
}

}  // namespace content
