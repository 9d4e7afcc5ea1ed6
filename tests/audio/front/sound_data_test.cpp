// The compiled sound data file: every cue names a patch of every bank its slot loads, the match's shared objects
// are declared, the crowd's programs play, and the menus and the office sound as the interface asks, at the levels
// the sound settings give, measured in the rendered output.
#include "audio/banks.h"
#include "audio/data_driven/sound_programs.h"
#include "audio/data_driven/stream_pool.h"
#include "audio/file_streams.h"
#include "audio/front/cues.h"
#include "audio/front/music.h"
#include "audio/front/registry.h"
#include "audio/front/sound_catalogue.h"
#include "audio/front/sound_data.h"
#include "audio/front/sound_events.h"
#include "audio/front/sound_sets.h"
#include "audio/voices.h"
#include "core/file/file_system.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_loading.h"
#include "core/state/state_blocks.h"
#include "front_fixture.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace audio::testing {
namespace {

// Output frames per second. Times below are written as parts of it: kRate / 4 is 11025 frames, a
// quarter of a second.
constexpr uint32_t kRate = 44100;
constexpr int kMenuCategory = 0;
// The menus' bank slot, in which patch 0 is the click and patch 1 the move.
constexpr uint32_t kMenuSlot = 26;
constexpr uint32_t kMenuClick = 0;
constexpr uint32_t kMenuMove = 1;

// Opens the compiled sound data from memory, without the file system. Most tests here play
// something, render a known length of output and then measure the level in chosen stretches of it,
// so each rendered length also sets where the next sound begins.
class SoundData : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        // Read in binary mode, since a text-mode read could change bytes on some platforms.
        std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / kSoundDataFile, std::ios::binary);
        const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(chars.empty()) << "sounddat.dat was not compiled";
        bytes_.resize(chars.size());
        std::memcpy(bytes_.data(), chars.data(), chars.size());
        file_ = core::ResOpenMemory(bytes_, "sounddat.mem");
        ASSERT_NE(file_, nullptr);
    }
    // Copies one item out as uint8_t, the byte type the bank, module and effect calls take.
    std::vector<uint8_t> Item(core::ResFileT* file, uint32_t item)
    {
        const std::vector<std::byte> bytes = core::ResReadItemCopy(file, item);
        std::vector<uint8_t> out(bytes.size());
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }
    /// Loads a front-end set from the compiled file with every category at the settings' levels.
    void LoadSet(FrontEndSoundSet set, int32_t menuEffects, int32_t master)
    {
        // Static because the hook below captures nothing and can reach only variables that outlive
        // this call. They are assigned anew on each call, as the initialiser runs once.
        static int32_t effects = 0;
        static int32_t volume = 0;
        effects = menuEffects;
        volume = master;
        // Setting 64 answers with the menu effects' level, 59 with the master's, and the rest with
        // 99.
        SndSetDirectorHooks({.gameSetting = [](int32_t setting) {
            return setting == 64 ? effects : setting == 59 ? volume : 99;
        }});
        // A reference, so the file is set in the descriptor that the front end itself uses, not in
        // a copy.
        SndSetDesc& descriptor = FrontEndSetDescriptor(set);
        descriptor.file = file_;
        SndSetLoad(descriptor);
        // The categories get their starting levels first, and the settings are applied on top. The
        // other way round, the initial levels would overwrite the settings.
        SndCategoriesInit(InitialCategories());
        SndApplyAudioSettings();
    }
    // Backs the file opened from memory, so it must keep its bytes for as long as that file is
    // used.
    std::vector<std::byte> bytes_;
};

TEST_F(SoundData, EveryCueNamesAPatchOfEveryBankItsSlotLoads)
{
    // Some banks lie in a resource file that is itself item 0 of the data file. Their item numbers
    // count within that inner file.
    core::ResFileT* nested = core::ResOpenNested(file_, 0, core::MemHeapId::Main, core::ResNestedMode::Copy);
    ASSERT_NE(nested, nullptr);
    // Several sources may fill the same slot, while a cue's patch number stays the same. Each row
    // is therefore checked against each bank its slot can hold, not just one of them.
    for (const SndBankSource& source : SndBankSources()) {
        const std::vector<uint8_t> bank = Item(source.nested ? nested : file_, source.item);
        ASSERT_EQ(SndValidateBank(bank), kSndOk) << "item " << source.item;
        for (const SndCatalogueRow& row : SndCatalogue()) {
            if (row.bankSlot != source.bankSlot)
                continue;
            std::vector<SndRegion> regions;
            ASSERT_EQ(SndPatchRegions(bank, static_cast<uint32_t>(row.patch), regions), kSndOk)
                << "cue " << row.cue << " in item " << source.item;
            ASSERT_FALSE(regions.empty()) << "cue " << row.cue;
            EXPECT_GT(regions.front().frames, 0u) << "cue " << row.cue;
        }
    }
    (void)core::ResClose(nested);
}

TEST_F(SoundData, TheMatchsSharedObjectsAreDeclaredAndTheCrowdsProgramPlaysItsBed)
{
    Start();
    // The names looked up below come from this block, so it has to be loaded first.
    ASSERT_EQ(SndLoadEventData(file_, static_cast<uint32_t>(SoundItem::RegistryBlock)), 0);
    struct Query {
        const char* name;
        uint16_t nameId;
        ShrKind kind;
    };
    // The registry block id shared by the names below. A lookup also needs the name id to match,
    // so a renamed or renumbered entry fails here by name.
    constexpr uint16_t kEventBlock = 2911;
    const Query queries[] = {
        {"CrowdAmbient_Event", 29379, ShrKind::Class}, {"Reaction_Event", 30532, ShrKind::Class},
        {"Pause_Event", 4918, ShrKind::Class},         {"Whistle_Event", 25386, ShrKind::Class},
        {"BuildIntensity", 26412, ShrKind::Variable},  {"StreamVol", 20047, ShrKind::Variable},
        {"BuildRampTime", 16504, ShrKind::Variable},   {"BuildEnvSegment", 22972, ShrKind::Variable},
        {"Whistle_Volume", 18710, ShrKind::Variable},  {"Whistle_1and0_trigger", 30065, ShrKind::Variable},
        {"Airhorn_Volume", 27748, ShrKind::Variable},  {"Airhorn_1and0_trigger", 18212, ShrKind::Variable},
    };
    for (const Query& query : queries) {
        ShrHandle handle;
        const ShrQuery q{query.name, kEventBlock, query.nameId};
        // Classes and variables are searched by separate calls, so the kind in the table decides
        // which one is used.
        const int found =
            query.kind == ShrKind::Class ? ShrFindClassLocked(handle, q) : ShrFindVariableLocked(handle, q);
        EXPECT_EQ(found, kShrOk) << query.name;
    }
    for (SoundItem module : {SoundItem::CrowdModuleLoud, SoundItem::CrowdModuleQuiet})
        EXPECT_EQ(SndValidateModule(Item(file_, static_cast<uint32_t>(module))), kSndOk);
    // The module is loaded before the object is created, because it is the creation that starts
    // the crowd's program. An object made earlier would have no program listening.
    SndModule* module = SndModuleLoad(file_, static_cast<uint32_t>(SoundItem::CrowdModuleLoud), file_,
                                      static_cast<uint32_t>(SoundItem::CrowdModuleLoudSecondary), 0);
    ASSERT_NE(module, nullptr);
    ShrHandle crowd;
    ASSERT_EQ(ShrFindClassLocked(crowd, {"CrowdAmbient_Event", kEventBlock, 29379}), kShrOk);
    // The payload is a pointer to this value, the largest signed 16-bit number.
    const int32_t intensity = 32767;
    ShrObject* object = nullptr;
    ASSERT_EQ(ShrCreateObjectLocked(crowd, &intensity, object), kShrOk);
    // Creating one object started exactly one instance of program 0.
    EXPECT_EQ(SndProgramInstances(module->libraryId, 0), 1);
    ASSERT_EQ(SndRenderToFile(kRate / 2), 0);
    (void)ShrFinishLocked(object);
    // Taken down in the reverse order of the setup: the object, then the module, then the event
    // data whose class the object came from.
    SndModuleUnload(module);
    SndUnloadEventData();
    // Render returns the whole recording so far, including what SndRenderToFile wrote, and not
    // just its own tenth of a second. That is why the window below may reach to half a second.
    const std::vector<int16_t> samples = Render(kRate / 10);
    EXPECT_GT(Level(samples, kRate / 10, kRate / 2), 1000.0) << "the crowd's bed sounds at full intensity";
}

TEST_F(SoundData, TheMenusSoundWhenAskedAndTheirSettingsSetTheLevel)
{
    Start();
    // Both levels start at 99, the top of the settings' range here, so that the first move can
    // serve as the reference for the halved one.
    LoadSet(FrontEndSoundSet::Menus, 99, 99);
    // A move at 0 s, a click at 0.25 s, then nothing until the settings change.
    ASSERT_GE(SndPlayBankPatch(kMenuSlot, kMenuMove, kMenuCategory, nullptr, 127), 0);
    ASSERT_EQ(SndRenderToFile(kRate / 4), 0);
    ASSERT_GE(SndPlayBankPatch(kMenuSlot, kMenuClick, kMenuCategory, nullptr, 127), 0);
    ASSERT_EQ(SndRenderToFile(kRate / 4), 0);
    // The number 8 selects the menu effects and 2, further down, the master. The change applies to
    // sounds started after it.
    SndApplyAudioSetting(8, 49);  // the menu effects at half
    ASSERT_GE(SndPlayBankPatch(kMenuSlot, kMenuMove, kMenuCategory, nullptr, 127), 0);
    ASSERT_EQ(SndRenderToFile(kRate / 4), 0);
    SndApplyAudioSetting(8, 0);  // the menu effects off
    // With its category at zero the play call starts no voice and answers -1.
    EXPECT_EQ(SndPlayBankPatch(kMenuSlot, kMenuMove, kMenuCategory, nullptr, 127), -1);
    ASSERT_EQ(SndRenderToFile(kRate / 4), 0);
    SndApplyAudioSetting(8, 99);
    SndApplyAudioSetting(2, 0);  // the master off
    (void)SndPlayBankPatch(kMenuSlot, kMenuMove, kMenuCategory, nullptr, 127);
    SndSetUnload();
    const std::vector<int16_t> samples = Render(kRate / 4);
    // Each quarter of a second holds one step of the test: move, click, move at half level,
    // effects off, master off.
    const size_t quarter = kRate / 4;
    // The move is measured over its first 50 ms and the click over 20 ms. Longer windows would
    // take in the silence after them and lower the level.
    const double move = Level(samples, 0, kRate / 20);
    const double click = Level(samples, quarter, quarter + kRate / 50);
    EXPECT_GT(move, 500.0) << "the move sounds at once";
    // This silence also keeps the measurements apart: what is heard in a later quarter is not left
    // over from the one before.
    EXPECT_LT(Level(samples, kRate / 10, quarter), 5.0) << "and is over before the click";
    EXPECT_GT(click, 500.0) << "the click sounds at its moment";
    const double half = Level(samples, 2 * quarter, 2 * quarter + kRate / 20);
    // 49 / 99 is about 0.49. The margin of 0.08 allows for measuring over a short window.
    EXPECT_NEAR(half / move, 0.49, 0.08) << "half the menu effects, half the level";
    EXPECT_LT(Level(samples, 3 * quarter, 4 * quarter), 5.0) << "no menu effects, no sound";
    EXPECT_LT(Level(samples, 4 * quarter, 5 * quarter), 5.0) << "no master, no sound";
}

TEST_F(SoundData, TheOfficesCuesPlayFromItsBanks)
{
    Start();
    LoadSet(FrontEndSoundSet::Office, 99, 99);
    const auto focus = static_cast<int32_t>(SndCueId::OfficeFocus);
    const auto phone = static_cast<int32_t>(SndCueId::PhoneBackgroundB);
    ASSERT_GE(SndPlayCueDefault(focus, nullptr), 0);
    ASSERT_EQ(SndRenderToFile(kRate / 2), 0);
    // Half a second has been rendered by now, so the telephone starts at kRate / 2, the start of
    // its window below.
    ASSERT_GE(SndPlayCueDefault(phone, nullptr), 0);
    EXPECT_EQ(SndPlayBankPatch(kMenuSlot, kMenuClick, kMenuCategory, nullptr, 127), -1)
        << "the menus' bank is not the office's";
    ASSERT_EQ(SndRenderToFile(kRate), 0);
    SndSetUnload();
    const std::vector<int16_t> samples = Render(kRate / 10);
    EXPECT_GT(Level(samples, 0, kRate / 20), 500.0) << "the focus sound";
    EXPECT_GT(Level(samples, kRate / 2, kRate), 500.0) << "the telephone rings";
    // This window begins half a second after the telephone started, so a single short ring would
    // not pass.
    EXPECT_GT(Level(samples, kRate, kRate + kRate / 4), 100.0) << "and goes on ringing";
}

TEST_F(SoundData, TheStadiumsEchoRingsOnBothSidesAfterAClickThatOnlyTheSendHears)
{
    Start();
    const std::vector<uint8_t> echo = Item(file_, static_cast<uint32_t>(SoundItem::EffectParameters));
    ASSERT_FALSE(echo.empty()) << "item 24 holds the echo's preset";
    // The effect exists before the click is played, so the send has somewhere to go from the first
    // frame.
    ASSERT_EQ(SndEffectCreate(0, 0, 0.5f, echo), 0);
    // A short click of 220 frames at full level, sent at the full send level and with no direct sound.
    const uint32_t clickFrames = 220;
    std::vector<uint8_t> click;
    for (uint32_t n = 0; n < clickFrames; ++n) {
        // The sign flips at each frame, which makes a loud sound with an average of zero.
        const auto s = static_cast<int16_t>(n % 2 == 0 ? 20000 : -20000);
        // Samples are stored low byte first. For example, -20000 is B1E0 in 16 bits and goes in as
        // E0 B1.
        click.push_back(static_cast<uint8_t>(s & 0xFF));
        click.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    // The region's frame count is taken from clickFrames, so it agrees with the 440 bytes built
    // above.
    const auto bank = BuildBank({{RegionSpec{
        {{130, 1}, {132, 44100}, {133, static_cast<int32_t>(clickFrames)}, {160, 8, 1}, {19, 127, 1}}, click}}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    SndPlayParams params;
    SndInitPlayParams(params);
    // No direct level, so whatever is heard has come through the effect.
    params.dryLevel = 0;
    params.sendLevel = 127;
    // SndPlay is called with the sound lock held, unlike the bank and cue calls in the tests
    // above.
    SndLock();
    const int32_t voice = SndPlay(slot, 0, params);
    SndUnlock();
    ASSERT_GE(voice, 0);
    const std::vector<int16_t> heard = Render(kRate);
    // Root mean square of one side over the frames from first up to last. The sides alternate in
    // the buffer: frame 4410 of side 1 is sample 8821. The sum stops at the buffer's end, but the
    // division uses the full length asked for, so last must be greater than first.
    const auto sideLevel = [&](size_t side, size_t first, size_t last) {
        double sum = 0;
        for (size_t n = first; n < last && 2 * n + side < heard.size(); ++n)
            sum += static_cast<double>(heard[2 * n + side]) * heard[2 * n + side];
        return std::sqrt(sum / static_cast<double>(last - first));
    };
    // The click is over in 5 ms; through the delays it rings on in both sides long after, and the sides differ.
    const size_t tailFirst = kRate / 10;
    const size_t tailLast = kRate / 2;
    EXPECT_GT(sideLevel(0, tailFirst, tailLast), 20.0);
    EXPECT_GT(sideLevel(1, tailFirst, tailLast), 20.0);
    // Mean difference between the sides over the tail. An echo that was the same on both would
    // give zero, even though both levels above pass.
    double apart = 0;
    for (size_t n = tailFirst; n < tailLast; ++n)
        apart += std::abs(heard[2 * n] - heard[2 * n + 1]);
    EXPECT_GT(apart / static_cast<double>(tailLast - tailFirst), 5.0) << "the two sides ring apart";
    SndEffectDestroy(0);
}

}  // namespace
}  // namespace audio::testing

namespace audio::testing {
namespace {

/// The front end with the file system's roots at the compiled data, as the game finds its files beside the program.
class InstalledData : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        // The roots are written with a closing slash, joined to the path at compile time.
        constexpr const char* kData = STRANDEL_DATA_DIR "/";
        // The process id in the name gives test programs running at the same time a folder each.
        userData_ = std::filesystem::temp_directory_path() / ("strandel-sound-user-" + std::to_string(::getpid()));
        // The folders are set before the file system starts, and go back to their defaults only
        // after it has shut down.
        platform::SetHostFolders(std::filesystem::path(kData), userData_);
        core::FsConfig config;
        config.roots[0].assign(kData);
        config.roots[5].assign(kData);
        config.handleCount = 16;
        ASSERT_EQ(core::FsInit(config), core::ErrorCode::Ok);
        // A match's sound draws from the scene's random stream and listens on the sound-event channel.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        ASSERT_NE(group_, nullptr);
        // The group is opened before the random streams and the event channel are created.
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        ASSERT_TRUE(SndEventChannelOpen());
    }
    void TearDown() override
    {
        // The sound system stops before the state blocks and the file system go, as its sounds may
        // still be reading files or drawing random numbers.
        SndEventChannelClose();
        (void)SndSystemStop();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FrontEnd::TearDown();
        (void)core::FsShutdown();
        platform::SetHostFolders(std::nullopt, std::nullopt);
        std::filesystem::remove_all(userData_);
    }
    std::filesystem::path userData_;
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(InstalledData, TheMatchsSetLoadsItsBanksModuleAndWeatherFromTheDataFile)
{
    Start();
    // Static so that the hook, which captures nothing, can read it after it has been stored.
    static int32_t precipitation = 0;
    precipitation = 1;
    // The hooks are in place before MatchSoundStart, because the weather bank is chosen while the
    // set loads.
    SoundSetSetupHooks({.precipitation = [] { return precipitation; }, .temperature = [] { return int32_t{20}; }});
    MatchSoundStart();
    ASSERT_TRUE(SndSetLoaded()) << "the data file opens beside the program";
    EXPECT_TRUE(SndEventDataLoaded());
    for (uint32_t slot : {0u, 1u, 2u, 12u, 24u, 13u, 21u, 22u})
        EXPECT_EQ(SndSetBankReady(slot), 1) << "slot " << slot << " loads at once";
    const core::ResFileT* file = SndSetFile();
    ASSERT_NE(SndSetBank(16), nullptr);
    const uint32_t weather = SndBankItem(SndSetBank(16));
    // The bank is drawn at random, so a range is checked and not one item. It runs from the first
    // snow bank up to, but not including, RainFirst + kWeatherBankChoices.
    EXPECT_GE(weather, static_cast<uint32_t>(SoundItem::SnowFirst));
    EXPECT_LT(weather, static_cast<uint32_t>(SoundItem::RainFirst) + kWeatherBankChoices);
    EXPECT_GE(SndPlayCueDefault(static_cast<int32_t>(SndCueId::Whistle), nullptr), 0);
    // Each pass runs a director frame, which may ask for the next bank, and then waits for the
    // reading to finish. The limit of 200 turns a bank that never arrives into a failed check
    // rather than a hang.
    for (int frame = 0; frame < 200 && SndSetBankReady(7) == 0; ++frame) {
        SndDirectorFrame(2);
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    }
    EXPECT_EQ(SndSetBankReady(7), 1) << "the crowd's banks arrive in the background, one at a time";
    EXPECT_GE(SndPlayCueDefault(static_cast<int32_t>(SndCueId::CheerLast), nullptr), 0);
    EXPECT_NE(file, nullptr);
    MatchSoundStop();
    EXPECT_FALSE(SndSetLoaded());
    // Empty hooks replace the two above, so that later tests do not see this weather.
    SoundSetSetupHooks({});
}

TEST_F(InstalledData, TheMenusPlayTheirMusicWithoutAGapOnceTheFrontEndResumesIt)
{
    Start();
    constexpr int kFirstStart = 1;
    FrontEndSoundStart(kFirstStart);
    ASSERT_TRUE(MusicStatus().fileOpen) << "bgm.dat opens beside the program";
    EXPECT_EQ(MusicStatus().state, MusicState::Unset) << "a first start waits for the front end to resume it";
    // 44100 / 30 = 1470 frames, the sound of one step. MusicStep gets 2.0 for it, as its time runs
    // at 60 units a second.
    constexpr uint32_t kFrameFrames = kRate / 30;
    // Twelve seconds, in 360 steps.
    constexpr int kFrames = 30 * 12;
    std::vector<int16_t> heard;
    // Two samples a frame, one for each side. This is why heard.size() is halved below wherever
    // frames are meant.
    std::vector<int16_t> frame(kFrameFrames * 2);
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            MusicStep(2.0f);
            // The file system's workers read the track while the frame is mixed faster than it plays: they are
            // given a moment, as a frame of the game would give them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SndRender(frame.data(), kFrameFrames);
            heard.insert(heard.end(), frame.begin(), frame.end());
        }
    };
    play(30);
    EXPECT_LT(Level(heard, 0, heard.size() / 2), 1.0) << "nothing plays before the resume";
    // Drops the silence, so that the times measured below count from the resume.
    heard.clear();
    EXPECT_EQ(MusicResume(), 0);
    play(kFrames);
    // After its first half second the track sounds in every tenth of a second: no chunk is waited for.
    constexpr size_t kWindow = kRate / 10;
    // The first half second is left for the reading to start. From there to twelve seconds, 115
    // windows of 4410 frames are checked one after another, and the first silent one ends the test
    // with its time.
    for (size_t first = kRate / 2; first + kWindow <= heard.size() / 2; first += kWindow)
        ASSERT_GT(Level(heard, first, first + kWindow), 100.0) << "silent at " << first * 1000 / kRate << " ms";
    FrontEndSoundStop();
}

// Counters at file scope, because the stage's callbacks capture nothing. They are not reset, so
// they serve this one test.
int32_t gFedFrames = 0;
int32_t gFeedStarts = 0;

TEST_F(InstalledData, AHeldChunkWaitsForItsHoldValueAndAFeedStageHearsEveryBlockUntilCancelled)
{
    Start();
    core::ResFileT* music = core::ResOpen(kMusicDataFile, 0);
    ASSERT_NE(music, nullptr);
    // Two streams get the same track and the same hold, so that releasing one chunk can be shown
    // to leave the other waiting.
    SndStream* other = SndStreamCreate(0x20000, 0, 0, core::MemHeapId::Main);
    SndStream* stream = SndStreamCreate(0x20000, 0, 0, core::MemHeapId::Main);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(SndStreamSetVolume(stream, 127), 0);
    const SndItemRef track{music, static_cast<uint32_t>(MusicGroup::Menus)};
    // A chunk queued with this value stays held until SndStreamSetChunkParam sets it to 0.
    constexpr int32_t kHold = -500;
    const int64_t otherChunk = SndStreamQueue(other, &track, kHold, 0);
    const int64_t chunk = SndStreamQueue(stream, &track, kHold, 0);
    ASSERT_GE(otherChunk, 0);
    ASSERT_GE(chunk, 0);
    EXPECT_NE(chunk, otherChunk) << "a chunk id names its stream";
    constexpr uint32_t kPass = kRate / 30;
    std::vector<int16_t> heard;
    std::vector<int16_t> pass(kPass * 2);
    const auto play = [&](int passes) {
        // Each pass ticks the sound system, leaves the file workers a moment to read, and renders
        // a thirtieth of a second.
        for (int i = 0; i < passes; ++i) {
            (void)SndTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SndRender(pass.data(), kPass);
            heard.insert(heard.end(), pass.begin(), pass.end());
        }
    };
    // Twenty passes, about two thirds of a second: time enough for a chunk that was not held to be
    // heard.
    play(20);
    SndStreamStatusInfo status;
    ASSERT_EQ(SndStreamChunkState(stream, chunk, status), 0);
    EXPECT_EQ(status.state, static_cast<int32_t>(SndChunkStatus::NotStarted)) << "held";
    EXPECT_LT(Level(heard, 0, heard.size() / 2), 1.0) << "nothing while both chunks are held";
    EXPECT_EQ(SndStreamSetChunkParam(chunk, 0), 0);
    // An id that was never handed out is refused with its own error.
    EXPECT_EQ(SndStreamSetChunkParam(chunk + (int64_t{1} << 20), 0), kSndFrontNoSuchChunk);
    SndStreamParams params;
    params.kind = 28;
    // The same id is given to SndStreamCancel below to take the stage off again.
    params.requestId = 181;
    params.start = [](void*) {
        ++gFeedStarts;
        return 0;
    };
    params.feed = [](int32_t samples, const float*, void*) {
        gFedFrames += samples;
        return 0;
    };
    EXPECT_EQ(SndStreamSetParams(stream, params), kSndOk);
    EXPECT_EQ(SndStreamSetParams(nullptr, params), kSndBadHandle);
    heard.clear();
    play(30);
    EXPECT_GT(gFeedStarts, 0) << "the stage was made for the stream's voice";
    EXPECT_GT(gFedFrames, 0) << "the feed heard the released chunk";
    // Thirty passes give 44100 frames, or 88200 samples. Size / 4 to size / 2 is thus frames 22050
    // to 44100, the second half, which leaves the chunk time to start.
    EXPECT_GT(Level(heard, heard.size() / 4, heard.size() / 2), 100.0) << "the released chunk plays";
    EXPECT_EQ(SndStreamCancel(stream, params.requestId), kSndOk);
    // Read after the cancel and before more sound is rendered, so a single further block would
    // show as a difference.
    const int32_t fedBeforeCancel = gFedFrames;
    play(5);
    EXPECT_EQ(gFedFrames, fedBeforeCancel) << "a cancelled stage hears nothing more";
    ASSERT_EQ(SndStreamChunkState(other, otherChunk, status), 0);
    EXPECT_EQ(status.state, static_cast<int32_t>(SndChunkStatus::NotStarted)) << "the other stream's chunk still waits";
    // Both streams go before the file they read from is closed.
    SndStreamDestroy(stream);
    SndStreamDestroy(other);
    (void)core::ResClose(music);
}

TEST_F(InstalledData, APooledStreamsVoiceParametersReachItsSoundOnceItHasAVoice)
{
    Start();
    core::ResFileT* music = core::ResOpen(kMusicDataFile, 0);
    ASSERT_NE(music, nullptr);
    // The pool works in memory its caller provides. The vector must outlast the pool, which is
    // shut down before the test ends.
    std::vector<std::byte> memory(1u << 20);
    ASSERT_EQ(SndStreamPoolInit(memory, 1), kSndOk);
    constexpr int32_t kHalfPitch = 0x0800;
    SndPoolRequest request;
    request.file = music;
    request.item = static_cast<uint32_t>(MusicGroup::Menus);
    // The bit with the parameter's own number marks that entry of parameters as filled in.
    request.changedMask = 1u << static_cast<int>(SndPoolParam::Pitch);
    request.parameters[static_cast<int>(SndPoolParam::Pitch)] = kHalfPitch;
    // Asked for before the stream has read anything: no voice is there yet to take the pitch.
    ASSERT_GE(SndStreamPoolStart(request), 0);
    int32_t sound = -1;
    // Waits for the stream to read enough to start its sound. The index stays negative until then,
    // and 200 passes bound the wait. The lock is held just for the lookup.
    for (int frame = 0; frame < 200 && sound < 0; ++frame) {
        (void)SndTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SndLock();
        sound = SndHeadOf(SndFileStreamHandle(0));
        SndUnlock();
    }
    ASSERT_GE(sound, 0) << "the pooled stream started its sound";
    (void)SndTick();
    // The tick before this line gives the pool a turn after the voice has appeared, in which the
    // pitch kept from the request is handed over.
    EXPECT_EQ(SndVoices()[static_cast<size_t>(sound)].pitchMultiplier, kHalfPitch);
    // The pool is shut down first, since its stream still reads from the file closed next.
    SndStreamPoolShutdown();
    (void)core::ResClose(music);
}

}  // namespace
}  // namespace audio::testing
