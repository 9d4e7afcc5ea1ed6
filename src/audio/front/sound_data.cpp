/*
 * Sets up and tears down the sound director's data twice over, for the front end and for a match.
 * Each start opens the sound data file, hands it with a load list and the shared cue table to a
 * set descriptor, loads that set and then binds new streams to sound categories; the matching stop
 * undoes this. DataState holds what must last between start and stop, while the match's static
 * load list is rewritten in place before it is loaded. The match start also turns player names
 * into speech ids through sorted name tables and writes them to the database. Small wrappers let
 * the sets' frame callbacks drive music, crowd, weather and replay voices.
 */
#include "audio/front/sound_data.h"

#include "audio/front/voice_command_feed.h"

#include "audio/front/crowd.h"
#include "audio/front/music.h"
#include "audio/front/replay_sound.h"
#include "audio/front/sound_catalogue.h"
#include "audio/front/sound_events.h"
#include "audio/talk/sentence_builder.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "match/world/events/sound_hooks.h"
#include "tdb/query.h"
#include "tdb/result.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace audio {

using namespace tdb::literals;

namespace {

using enum SndLoadKind;

// The music stream's buffer is 676 KB against 64 KB for each of the other two menu streams; the
// match's two take 48 KB and 80 KB.
constexpr uint32_t kMenuMusicStreamBytes = 0xA9000;
constexpr uint32_t kMenuStreamBytes = 0x10000;
constexpr uint32_t kMatchStreamABytes = 0xC000;
constexpr uint32_t kMatchStreamBBytes = 0x14000;
constexpr int32_t kStreamFormatA = 30;
constexpr int32_t kStreamFormatB = 150;
// Category numbers index the category records. CreateMatchStreams writes some of them as plain
// numbers, 4 and 11 among them, so a renumbering has to reach both places.
constexpr int kMusicCategory = 11;
constexpr int kSpeechCategory = 4;
constexpr int kAnnouncerCategory = 3;
constexpr int kNoStreamCategory = 13;
constexpr int kStreamASend = 15;
constexpr int kStreamBSend = 127;
constexpr int32_t kStreamParamA = 85;
constexpr int kAudioModeStreamA = 3;
constexpr float kEffectLevel = 0.5f;
// The drawn crowd items start at 466, 470 and 474, four apart, so more than four choices would
// make one slot's range run into the next.
constexpr int32_t kCrowdChoices = 4;

// The load lists of the four sets; the match's first two entries are rewritten at each match start.
SndLoadEntry kMenuLoads[] = {{26, 35, Bank, 0, 0}, {0, 0, End, 0, 0}};
SndLoadEntry kLobbyLoads[] = {{10, 41, Bank, 0, 0}, {0, 0, End, 0, 0}};
// An entry gives the bank slot first and the item second: {27, 36} puts item 36 into slot 27. The
// End entry closes the list and has to stay last.
SndLoadEntry kOfficeLoads[] = {{27, 36, Bank, 0, 0}, {23, 33, Bank, 0, 0}, {28, 37, Bank, 0, 0}, {29, 38, Bank, 0, 0},
                               {30, 39, Bank, 0, 0}, {31, 40, Bank, 0, 0}, {0, 0, End, 0, 0}};
// Entries flagged kSndFromNestedFile count their items inside the nested file, so {12, 3} means
// item 3 of that file and not item 3 of the data file. The Module entry uses its slot field for a
// second item number instead of a bank slot.
SndLoadEntry kMatchLoads[] = {
    {0, 25, EventData, 1, 0},
    {28, 27, Module, 0, 0},
    {0, 0, Bank, 0, kSndFromNestedFile},
    {1, 1, Bank, 0, kSndFromNestedFile},
    {2, 2, Bank, 0, kSndFromNestedFile},
    {24, 4, Bank, 0, kSndFromNestedFile},
    {12, 3, Bank, 0, kSndFromNestedFile},
    {3, 104, Bank, 7, kSndLoadInBackground},
    {4, 119, Bank, 8, kSndLoadInBackground},
    {5, 120, Bank, 12, kSndLoadInBackground},
    {6, 179, Bank, 5, kSndLoadInBackground},
    {7, 199, Bank, 6, kSndLoadInBackground},
    {8, 217, Bank, 9, kSndLoadInBackground},
    {11, 318, Bank, 10, kSndLoadInBackground},
    {9, 242, Bank, 11, kSndLoadInBackground},
    {13, 223, Bank, 0, 0},
    {16, 388, Bank, 0, 0},
    {17, 398, Bank, 3, 0},
    {18, 399, Bank, 4, 0},
    {20, 224, Bank, 2, 0},
    {19, 229, Bank, 1, 0},
    {21, 22, Bank, 0, 0},
    {22, 23, Bank, 0, 0},
    {0, 0, End, 0, 0},
};
// These three are positions in kMatchLoads, not slots or items. Adding or removing an entry ahead
// of one of them shifts it, and the match start would then rewrite the wrong entry.
constexpr size_t kMatchModuleEntry = 1;
constexpr size_t kFirstCrowdEntry = 7;  // slots 3 to 7, in slot order
constexpr size_t kWeatherEntry = 16;

/// The practice crowds that a drill keeps in slots 3 to 7.
constexpr uint32_t kPracticeCrowdItems[] = {104, 119, 120, 179, 199};

// The state of both modules. A set frontEndSet marks a running front end and a non-null matchFile
// a running match; the stop functions test these and return at once otherwise, so a start that
// failed to open its file needs no clean-up. The name tables are filled only while
// WritePlayerNameIds runs, in the order that LookUpName's index expects.
struct DataState {
    SoundSetupHooks hooks;
    core::ResFileT* frontEndFile = nullptr;  ///< the front end's open sound data file
    core::ResFileT* matchFile = nullptr;     ///< the match's
    core::ResFileT* crowdRules = nullptr;
    std::optional<FrontEndSoundSet> frontEndSet;
    std::array<SndStream*, 3> menuStreams{};
    std::array<SndStream*, 2> matchStreams{};
    std::vector<std::byte> effectParameters;
    bool effectLoaded = false;
    std::array<std::vector<std::byte>, 4> nameTables;
    std::vector<std::byte> crowdRuleBytes;  ///< the crowd's rule table, resident while the match set is
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
DataState& D()
{
    static DataState state;
    return state;
}

// Polled as a frame callback: the next queued line is asked for only once the stream of the speech
// category has gone idle, so a line that is still playing is not cut into.
void SpeechStreamCheck(int32_t)
{
    if (!SndCategoryStreamBusy(kSpeechCategory))
        (void)SpchSpeak(0);  // nothing queued is no fault: the channel waits for the next request
}

// Frame callbacks share one signature with a whole-number time step. This wrapper and most of
// those below exist to convert it to the float that the step functions take.
void MenuMusicStep(int32_t timeStep)
{
    MusicStep(static_cast<float>(timeStep));
}

void WeatherStep(int32_t timeStep)
{
    WeatherAmbienceStep(static_cast<float>(timeStep));
}

void CrowdFrameStep(int32_t timeStep)
{
    CrowdStep(static_cast<float>(timeStep));
}

void ClockStep(int32_t timeStep)
{
    SndClockStep(timeStep);
}

void FollowUpStep(int32_t timeStep)
{
    FollowUpCheerStep(static_cast<float>(timeStep));
}

void ReplayVoiceStep(int32_t timeStep)
{
    ReplayVoicesStep(static_cast<float>(timeStep));
}

void PracticeStep(int32_t timeStep)
{
    PracticeLoopStep(static_cast<float>(timeStep));
}

constexpr SndFrameCallback kFrontEndFrame[] = {MenuMusicStep, SpeechStreamCheck};
constexpr SndFrameCallback kMatchFrame[] = {SndCategoryStep, WeatherStep,     CrowdFrameStep, ClockStep,
                                            FollowUpStep,    ReplayVoiceStep, PracticeStep,   VoiceCommandStep};

// One table made from the catalogue on first use and shared by the four descriptors, so a change
// to a cue shows in each set. CueTable hands out a writable span of it; adding or removing rows
// later could leave such a span dangling.
std::vector<SndCue>& Cues()
{
    static std::vector<SndCue> cues = [] {
        std::vector<SndCue> rows;
        for (const SndCatalogueRow& row : SndCatalogue())
            rows.push_back({row.cue, row.bankSlot, row.patch, row.volume, row.category});
        return rows;
    }();
    return cues;
}

// The three descriptors live as long as the program, and a value other than Lobby or Office gets
// the menus' one. Their file stays null until FrontEndSoundStart fills it in.
SndSetDesc& Descriptor(FrontEndSoundSet set)
{
    static SndSetDesc menus{nullptr, kSndSetBankSlots, kSndSetSongSlots, 0, {}, kMenuLoads, kFrontEndFrame};
    static SndSetDesc lobby{nullptr, kSndSetBankSlots, kSndSetSongSlots, 0, {}, kLobbyLoads, kFrontEndFrame};
    static SndSetDesc office{nullptr, kSndSetBankSlots, kSndSetSongSlots, 0, {}, kOfficeLoads, kFrontEndFrame};
    SndSetDesc& chosen = set == FrontEndSoundSet::Lobby ? lobby : set == FrontEndSoundSet::Office ? office : menus;
    chosen.cues = Cues();
    return chosen;
}

// The field's sounds fade over the length of the field; the crowd, the stadium and the menus are heard everywhere.
SndAttenuation kFieldAttenuation{110.0f, 8.0f, 1.0f, 1.0f};
SndAttenuation kPlayerAttenuation{60.0f, 4.0f, 1.0f, 1.0f};

// Categories 1 and 10 fade with distance, and category 13 is marked as having no stream. The rest
// keep the default record apart from the listener position.
const std::array<SndCategory, kSndCategoryCount> kInitialCategories = [] {
    std::array<SndCategory, kSndCategoryCount> categories{};
    for (SndCategory& c : categories)
        c.listener = {0.0f, 0.0f, 2.0f};
    categories[1].attenuation = &kFieldAttenuation;
    categories[10].attenuation = &kPlayerAttenuation;
    categories[kNoStreamCategory].stream = kSndNoCategoryStream;
    return categories;
}();

// Puts a 32-bit word together from its lowest byte up, whatever the machine's byte order or the
// word's alignment: bytes 34 12 00 00 (hex) give 0x1234. The caller must make sure that at + 4
// lies within the bytes.
uint32_t ReadWord(std::span<const std::byte> bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= std::to_integer<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Null on failure, after a note; both starts then return before they load anything.
core::ResFileT* OpenSoundFile()
{
    core::ResFileT* file = core::ResOpen(kSoundDataFile, 0);
    if (file == nullptr)
        std::fprintf(stderr, "sound: %s is missing or damaged, and the game is silent\n", kSoundDataFile.data());
    return file;
}

// The lobby's streams come from the Fmv heap and those of the other two sets from the main heap.
// Each stream serves one category: music, speech or announcer.
void CreateMenuStreams(FrontEndSoundSet set)
{
    DataState& d = D();
    const core::MemHeapId heap = set == FrontEndSoundSet::Lobby ? core::MemHeapId::Fmv : core::MemHeapId::Main;
    d.menuStreams[0] = SndStreamCreate(kMenuMusicStreamBytes, kStreamFormatA, kStreamFormatB, heap);
    d.menuStreams[1] = SndStreamCreate(kMenuStreamBytes, kStreamFormatA, kStreamFormatB, heap);
    d.menuStreams[2] = SndStreamCreate(kMenuStreamBytes, kStreamFormatA, kStreamFormatB, heap);
    SndSetCategoryStream(kMusicCategory, d.menuStreams[0]);
    SndSetCategoryStream(kSpeechCategory, d.menuStreams[1]);
    SndSetCategoryStream(kAnnouncerCategory, d.menuStreams[2]);
}

void DestroyStreams(std::span<SndStream*> streams)
{
    for (SndStream*& stream : streams) {
        // Several categories can share one stream, so all of them are searched and unbound before
        // the stream is destroyed; otherwise a category would keep a pointer to a dead stream. A
        // null stream is skipped here, or it would match every category that has none.
        for (int category = 0; category < kSndCategoryCount; ++category)
            if (SndGetStream(category) == stream && stream != nullptr)
                SndSetCategoryStream(category, nullptr);
        SndStreamDestroy(stream);
        stream = nullptr;
    }
}

// Rewrites the five entries for slots 3 to 7. Slots 3, 6 and 7 each get a draw of their own, while
// slots 4 and 5 take the fixed items 462 and 463.
void ChooseCrowdBanks()
{
    DataState& d = D();
    const bool drill = d.hooks.practiceDrill != nullptr && d.hooks.practiceDrill();
    // The list is static and may still hold the last match's crowds, so the practice items are put
    // back first. A drill stops there and takes no random draws.
    for (size_t i = 0; i < std::size(kPracticeCrowdItems); ++i)
        kMatchLoads[kFirstCrowdEntry + i].item = kPracticeCrowdItems[i];
    if (drill)
        return;
    // Without random streams the draw is 0, which gives items 466, 470 and 474; a draw of 2 for
    // slot 3 gives 468.
    const auto draw = [] {
        return static_cast<uint32_t>(
            core::RandomStreamsExist() ? core::RandomInRange(core::RandomStream::Scene, kCrowdChoices) : 0);
    };
    kMatchLoads[kFirstCrowdEntry + 0].item = 466 + draw();
    kMatchLoads[kFirstCrowdEntry + 1].item = 462;
    kMatchLoads[kFirstCrowdEntry + 2].item = 463;
    kMatchLoads[kFirstCrowdEntry + 3].item = 470 + draw();
    kMatchLoads[kFirstCrowdEntry + 4].item = 474 + draw();
}

// Picks the pair of crowd module items by the stadium's level. Only 0 to 32 is quiet: level 32
// gives items 29 and 30, while 33, or -1 for an unknown stadium, gives 27 and 28.
void ChooseCrowdModule()
{
    const SoundSetupHooks& hooks = D().hooks;
    const int32_t level = hooks.stadiumCrowdLevel != nullptr ? hooks.stadiumCrowdLevel() : -1;
    const bool quiet = level >= 0 && level < kLoudCrowdLevel;
    SndLoadEntry& module = kMatchLoads[kMatchModuleEntry];
    module.item = static_cast<uint32_t>(quiet ? SoundItem::CrowdModuleQuiet : SoundItem::CrowdModuleLoud);
    module.slot =
        static_cast<uint32_t>(quiet ? SoundItem::CrowdModuleQuietSecondary : SoundItem::CrowdModuleLoudSecondary);
}

// Two streams are shared out among nine categories, with category 10 going to one or the other by
// the audio mode. Sounds of categories on the same stream therefore share that stream.
void CreateMatchStreams()
{
    DataState& d = D();
    d.matchStreams[0] = SndStreamCreate(kMatchStreamABytes, kStreamFormatA, kStreamFormatB, core::MemHeapId::Main);
    d.matchStreams[1] = SndStreamCreate(kMatchStreamBBytes, kStreamFormatA, kStreamFormatB, core::MemHeapId::Main);
    // A stream that could not be made is null, which each setter refuses; its categories are silent then.
    (void)SndStreamSetSend(d.matchStreams[0], 0, kStreamASend);  // null: refused, and silent anyway
    (void)SndStreamSetSend(d.matchStreams[1], 0, kStreamBSend);  // null: refused, and silent anyway
    (void)SndStreamSetParamA(d.matchStreams[0], kStreamParamA);  // null: refused, and silent anyway
    (void)SndStreamSetParamA(d.matchStreams[1], kStreamParamA);  // null: refused, and silent anyway
    for (int category : {4, 5, 6, 9})
        SndSetCategoryStream(category, d.matchStreams[0]);
    for (int category : {7, 8, 11, 12})
        SndSetCategoryStream(category, d.matchStreams[1]);
    SndSetCategoryStream(10, SndAudioMode() == kAudioModeStreamA ? d.matchStreams[0] : d.matchStreams[1]);
    SndSetCategoryStream(kNoStreamCategory, kSndNoCategoryStream);
}

// Gives the 16-bit id for a name already in the table's key form. An empty name, an absent one and
// a damaged or empty table all give kNameIdMissing, so callers cannot tell them apart.
uint16_t LookUpName(SoundItem table, std::string_view name)
{
    // These numbers have to follow the order of kTables in WritePlayerNameIds, which fills the
    // tables; the default case stands for FullNamePlayByPlay.
    const auto index = [&]() -> size_t {
        switch (table) {
        case SoundItem::LastNameSpeech:
            return 0;
        case SoundItem::LastNamePlayByPlay:
            return 1;
        case SoundItem::FullNameColour:
            return 2;
        default:
            return 3;
        }
    }();
    if (name.empty())
        return kNameIdMissing;
    const std::optional<uint32_t> value = NameTableLookup(D().nameTables[index], name);
    return value.has_value() && *value != kNameTableNone ? static_cast<uint16_t>(*value) : kNameIdMissing;
}

/// A player of the match as his name ids are looked up.
struct MatchPlayerName {
    int32_t player = 0;
    std::string first;
    std::string last;
};

/// Reads every row of the match's players; nothing, with a note, when the table cannot be read.
std::vector<MatchPlayerName> ReadMatchPlayerNames()
{
    std::vector<MatchPlayerName> players;
    MatchPlayerName row;
    // The scan writes each row into the fields of `row`, so `row` has to outlive it and is copied
    // into the list before the next step overwrites it.
    tdb::DbScan rows("select PGID into ?, PFNA into ?, PLNA into ? from PLGA"_q, &row.player, &row.first, &row.last);
    while (rows.Next())
        players.push_back(row);
    if (const tdb::DbResult read = rows.Result(); read != tdb::DbResult::Ok) {
        // A match set up with no franchise open has no players to name; anything else is worth a note.
        if (read != tdb::DbResult::DatabaseNotOpen)
            std::fprintf(stderr, "sound: the match's players could not be read for their name ids: %s\n",
                         std::string(tdb::ToString(read)).c_str());
        // Rows read before the error are dropped as well, so a scan that fails midway yields no
        // players instead of some of them.
        return {};
    }
    return players;
}

/// Writes each match player's four name ids, looked up by his upper-cased last name and his full name.
void WritePlayerNameIds()
{
    DataState& d = D();
    if (d.matchFile == nullptr)
        return;
    constexpr SoundItem kTables[] = {SoundItem::LastNameSpeech, SoundItem::LastNamePlayByPlay,
                                     SoundItem::FullNameColour, SoundItem::FullNamePlayByPlay};
    // The four tables are read afresh for each match and emptied at the end of this function, so
    // LookUpName finds names only in between.
    for (size_t i = 0; i < std::size(kTables); ++i)
        d.nameTables[i] = core::ResReadItemCopy(d.matchFile, static_cast<uint32_t>(kTables[i]));
    // All players are read before the first update, so the scan over PLGA has ended by the time
    // its rows are changed.
    for (const MatchPlayerName& name : ReadMatchPlayerNames()) {
        std::string last = name.last;
        // The cast to unsigned char matters: std::toupper is undefined for negative values, which
        // a plain char above 127 can be.
        std::ranges::transform(last, last.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const std::string full = NameTableFullName(name.first, name.last);
        // The columns do not follow the order of kTables: IYGP takes the play-by-play full name
        // and ICGP the colour one. A name without an id is stored as 65535.
        const tdb::DbResult written =
            tdb::DbExec("update PLGA set ISGP = ?, IPGP = ?, IYGP = ?, ICGP = ? where PGID = ?"_q,
                        int32_t{LookUpName(SoundItem::LastNameSpeech, last)},
                        int32_t{LookUpName(SoundItem::LastNamePlayByPlay, last)},
                        int32_t{LookUpName(SoundItem::FullNamePlayByPlay, full)},
                        int32_t{LookUpName(SoundItem::FullNameColour, full)}, name.player);
        if (written != tdb::DbResult::Ok) {
            std::fprintf(stderr, "sound: player %d's name ids could not be written: %s\n", name.player,
                         std::string(tdb::ToString(written)).c_str());
            // The first failed write ends the loop, so there is one note and not one per player.
            // Players written before it keep their new ids.
            break;
        }
    }
    for (std::vector<std::byte>& table : d.nameTables)
        table.clear();
}

}  // namespace

// A binary search over the entries, so an unsorted table would miss names without any sign of it.
// Offsets are checked only for the entries the search visits; damage elsewhere in the table goes
// unnoticed.
std::optional<uint32_t> NameTableLookup(std::span<const std::byte> table, std::string_view name)
{
    constexpr size_t kEntryBytes = 8;
    if (table.size() < 4)
        return std::nullopt;
    const uint32_t count = ReadWord(table, 0);
    // Dividing the size, instead of multiplying the count, keeps a huge count from overflowing. A
    // table of 100 bytes has room for (100 - 4) / 8 = 12 entries, so a count of 13 is refused.
    if (count > (table.size() - 4) / kEntryBytes)
        return std::nullopt;
    const auto nameAt = [&](uint32_t entry) -> std::optional<std::string_view> {
        // Name offsets count from the start of the table, not from the end of the entries.
        const uint32_t offset = ReadWord(table, 4 + size_t{entry} * kEntryBytes);
        if (offset >= table.size())
            return std::nullopt;
        const auto* start = reinterpret_cast<const char*>(table.data() + offset);
        // The search for the closing zero stops at the table's end, so a name that is not
        // terminated counts as damage and is not read past the end.
        const void* end = std::memchr(start, 0, table.size() - offset);
        if (end == nullptr)
            return std::nullopt;
        return std::string_view(start, static_cast<const char*>(end));
    };
    uint32_t low = 0;
    uint32_t high = count;
    // The name can only lie in [low, high). With five entries the first probe is 2; if that key
    // sorts before the name, low becomes 3 and the next probe is 4. An empty table skips the loop.
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const std::optional<std::string_view> key = nameAt(middle);
        if (!key.has_value())
            return std::nullopt;
        // Bytes compare as unsigned, which std::string_view's comparison of char_traits<char> does.
        const int order = key->compare(name);
        if (order == 0)
            return ReadWord(table, 4 + size_t{middle} * kEntryBytes + 4);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return kNameTableNone;
}

// Only the last name is cut, and a shorter one is taken whole: "Al" with "Abcdefghijklmnop" gives
// "AL ABCDEFGHIJKLMN". The keys of the two last-name tables are not cut this way.
std::string NameTableFullName(std::string_view first, std::string_view last)
{
    std::string full;
    for (char c : first)
        full.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    full.push_back(' ');
    for (char c : last.substr(0, kLastNameCut))
        full.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return full;
}

// Replaces all the hooks at once, so a hook left null in the argument is unbound. Each user checks
// for null and falls back to a default.
void SoundSetSetupHooks(const SoundSetupHooks& hooks)
{
    D().hooks = hooks;
}

SndSetDesc& FrontEndSetDescriptor(FrontEndSoundSet set)
{
    return Descriptor(set);
}

// The load list it refers to is the one that MatchSoundStart rewrites; the file is null until that
// function sets it.
SndSetDesc& MatchSetDescriptor()
{
    static SndSetDesc match{nullptr, kSndSetBankSlots, kSndSetSongSlots, 1, {}, kMatchLoads, kMatchFrame};
    match.cues = Cues();
    return match;
}

std::span<const SndCategory> InitialCategories()
{
    return kInitialCategories;
}

std::span<SndCue> CueTable()
{
    return Cues();
}

// Draws one of five neighbouring items. With a draw of 2, a temperature of 32 gives 388 + 2 = 390
// and one of 33 gives 393 + 2 = 395; without random streams it is the first item of the range.
uint32_t WeatherBankItem(int32_t temperature)
{
    // A cosmetic draw: from the scene's stream, so that two machines with other sound settings stay in step.
    const int32_t r =
        core::RandomStreamsExist() ? core::RandomInRange(core::RandomStream::Scene, kWeatherBankChoices) : 0;
    const auto first = temperature <= kFreezingTemperature ? SoundItem::SnowFirst : SoundItem::RainFirst;
    return static_cast<uint32_t>(first) + static_cast<uint32_t>(r);
}

void FrontEndSoundStart(int32_t flag)
{
    DataState& d = D();
    if (!SndIsReady())
        return;
    d.frontEndFile = OpenSoundFile();
    if (d.frontEndFile == nullptr)
        return;
    const FrontEndSoundSet set = d.hooks.frontEndSet != nullptr ? d.hooks.frontEndSet() : FrontEndSoundSet::Menus;
    // All three descriptors get the open file, not just the chosen one, so each of them can be
    // loaded from it.
    for (FrontEndSoundSet each : {FrontEndSoundSet::Menus, FrontEndSoundSet::Lobby, FrontEndSoundSet::Office})
        Descriptor(each).file = d.frontEndFile;
    SndSetLoad(Descriptor(set));
    d.frontEndSet = set;
    // The initial records carry a stream field of their own, so they go in before
    // CreateMenuStreams binds the real streams. Music starts last, once its category has a stream.
    SndCategoriesInit(kInitialCategories);
    CreateMenuStreams(set);
    SndApplyAudioSettings();
    if (d.hooks.menuMusicSuppressed == nullptr || !d.hooks.menuMusicSuppressed())
        MusicInit();
    if (flag != 0)
        MusicAwaitResume();
}

// Music is faded while its stream still exists, and the set is unloaded before the file that it
// was loaded from is closed.
void FrontEndSoundStop()
{
    DataState& d = D();
    if (!d.frontEndSet.has_value())
        return;
    MusicFadeOut();
    DestroyStreams(d.menuStreams);
    SndSetUnload();
    if (d.frontEndFile != nullptr)
        (void)core::ResClose(d.frontEndFile);  // the front end's sound is over, whatever the close says
    d.frontEndFile = nullptr;
    d.frontEndSet.reset();
    MusicShutdown();
}

std::optional<FrontEndSoundSet> FrontEndSoundActiveSet()
{
    return D().frontEndSet;
}

// Category 4 is also bound during a match, to the match's first stream. The test for an active
// front-end set keeps this call from stopping that one when only the match is running.
void FrontEndSpeechStreamStop()
{
    if (D().frontEndSet.has_value())
        SndStreamStop(SndGetStream(kSpeechCategory));
}

void SndSetUpEffect()
{
    DataState& d = D();
    if (d.matchFile == nullptr)
        return;
    // The flag is set even when the item reads as empty, so a missing item is not read again at
    // each match. The bytes stay after the match's file is closed and serve later matches.
    if (!d.effectLoaded) {
        d.effectParameters = core::ResReadItemCopy(d.matchFile, static_cast<uint32_t>(SoundItem::EffectParameters));
        d.effectLoaded = true;
    }
    if (d.effectParameters.empty())
        return;
    const auto bytes =
        std::span(reinterpret_cast<const uint8_t*>(d.effectParameters.data()), d.effectParameters.size());
    if (const int created = SndEffectCreate(0, 0, kEffectLevel, bytes); created < 0)
        std::fprintf(stderr, "sound: the stadium's echo could not be made (%d)\n", created);
}

namespace {

/// What the crowd takes at set-up: the rule table (item 0 of the nested file), the weather and the drill.
CrowdMatchInfo CrowdFacts()
{
    DataState& d = D();
    CrowdMatchInfo info;
    if (d.crowdRules != nullptr) {
        // The bytes are kept in DataState, not in a local, so that a view of them stays valid
        // after this function returns.
        d.crowdRuleBytes = core::ResReadItemCopy(d.crowdRules, 0);
        info.ruleTable = d.crowdRuleBytes;
    }
    info.practiceDrill = d.hooks.practiceDrill != nullptr && d.hooks.practiceDrill();
    info.precipitation = d.hooks.precipitation != nullptr ? d.hooks.precipitation() : 0;
    info.precipitationNow = d.hooks.precipitation;
    info.temperature = d.hooks.temperature != nullptr ? d.hooks.temperature() : kFreezingTemperature + 1;
    info.worldIdle = SndGetDirectorHooks().matchWorldIdle;
    return info;
}

}  // namespace

// The load list must be complete before SndSetLoad gets it, so crowd, module and weather are
// chosen first. That happens before the file is opened, so the random draws are taken even if the
// file then turns out to be missing.
void MatchSoundStart()
{
    DataState& d = D();
    if (!SndIsReady())
        return;
    kMatchLoads[0] = {0, static_cast<uint32_t>(SoundItem::RegistryBlock), EventData, 1, 0};
    kMatchLoads[kMatchModuleEntry].kind = Module;
    ChooseCrowdBanks();
    ChooseCrowdModule();
    const int32_t precipitation = d.hooks.precipitation != nullptr ? d.hooks.precipitation() : 0;
    // In dry weather no draw is made and the weather entry stays as it is. Without a temperature
    // hook the default of 33 picks rain.
    if (precipitation > 0) {
        const int32_t temperature = d.hooks.temperature != nullptr ? d.hooks.temperature() : kFreezingTemperature + 1;
        kMatchLoads[kWeatherEntry].item = WeatherBankItem(temperature);
    }
    d.matchFile = OpenSoundFile();
    if (d.matchFile == nullptr)
        return;
    (void)core::ResSetFileFlags(d.matchFile, core::kResNeverWait);  // the file was just opened: it is valid
    SndSetDesc& match = MatchSetDescriptor();
    match.file = d.matchFile;
    SndSetLoad(match);
    d.crowdRules = core::ResOpenNested(d.matchFile, static_cast<uint32_t>(SoundItem::CrowdRules), core::MemHeapId::Main,
                                       core::ResNestedMode::Copy);
    SndCategoriesInit(kInitialCategories);
    CreateMatchStreams();
    SndSetUpEffect();
    SndClearHoldFlag();
    // CrowdFacts reads the rule table out of the nested file, so this has to come after crowdRules
    // is opened.
    MatchEventsStart(CrowdFacts());
    WritePlayerNameIds();
    match::GestureCountersReset();
    SndApplyAudioSettings();
    VoiceCommandSetUp();
}

// Cues, events and the effect are stopped while the set and its streams still exist; then the
// streams go, then the set. The nested rule file is closed before the file it was opened from.
// Clearing matchFile makes a second call do nothing.
void MatchSoundStop()
{
    DataState& d = D();
    if (d.matchFile == nullptr)
        return;
    if (SndSetLoaded())
        SndCueStop(static_cast<int32_t>(SndCueId::RainLoop));
    MatchEventsStop();
    SndEffectDestroy(0);
    VoiceCommandShutDown();
    DestroyStreams(d.matchStreams);
    SndSetUnload();
    if (d.crowdRules != nullptr)
        (void)core::ResClose(d.crowdRules);  // the match is over, whatever the close says
    d.crowdRules = nullptr;
    (void)core::ResClose(d.matchFile);  // the match is over, whatever the close says
    d.matchFile = nullptr;
}

}  // namespace audio
