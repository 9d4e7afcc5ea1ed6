// The match's sound on a real headless match with the game's sound data: the match posts its events through the
// hooks, the match set's frame callbacks run, and the mix is rendered to a file. The match plays the same, checksum
// for checksum, with its sound or without; and in the rendered sound each whistle, each tackle's hit and the crowd's
// swell are heard where the match's events put them.
#include "audio/front/crowd.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/music.h"
#include "audio/front/sound_data.h"
#include "audio/front/sound_events.h"
#include "audio/library.h"
#include "core/state/state_blocks.h"
#include "core/system.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/people/play_by_play.h"
#include "match/world/events/sound_hooks.h"
#include "platform/clock.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>

#include <unistd.h>

namespace {

using namespace audio;
using namespace tdb::literals;

constexpr uint32_t kRate = 44100;
/// A headless frame is two ticks of 1/60 s.
constexpr uint32_t kFramesPerMatchFrame = kRate / 30;
constexpr uint32_t kWaveHeaderBytes = 44;

match::HeadlessMatchOptions ShortMatch()
{
    match::HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 5;
    options.quarterOption = 0;
    options.frameLimit = 6000;
    return options;
}

constexpr int64_t kHitFrame = 400;
constexpr uint64_t kClockStart = 1000000000ull;
/// The longest a play's lines may follow its whistle: the post-play's pause, five seconds.
constexpr int64_t kWhistleToLineFrames = 150;
constexpr int32_t kHardTackle = 3000;

struct Heard {
    int64_t frame;
    uint16_t id;
};
std::vector<Heard> gEvents;
std::vector<float> gIntensity;
/// The frames at which the play-by-play told of a play.
std::vector<int64_t> gPlayLines;
std::string gLastLine;
int64_t gFrame = 0;

void Log(const SndEvent& event)
{
    gEvents.push_back({gFrame, event.id});
}

/// The match set's frame, and the mix of its two ticks.
void SoundFrame(int64_t frame)
{
    // The sound's clock keeps the match's time, two ticks a frame, so that the mix is the same on every run.
    platform::FixMicroseconds(kClockStart + static_cast<uint64_t>(frame) * 1000000 / 30);
    gFrame = frame;
    if (frame == 1) {
        MatchSoundStart();
        ASSERT_TRUE(SndSetLoaded()) << "the game's sound data";
        ASSERT_TRUE(SndEventAddListener(Log));
        // Every category at the full setting, whatever an earlier test left; the stadium's music is halted, so
        // that the crowd's own change is what the mix's loudness follows.
        for (int category = 0; category < kSndCategoryCount; ++category)
            SndCategorySetLevel(category, 99);
        StadiumMusicHalt();
        // Every player of the match has his four name ids written; the starter sound data names nobody yet.
        int32_t player = 0;
        int32_t ids[4] = {};
        tdb::DbScan named("select PGID into ?, ISGP into ?, IPGP into ?, IYGP into ?, ICGP into ? from PLGA"_q, &player,
                          &ids[0], &ids[1], &ids[2], &ids[3]);
        int32_t rows = 0;
        while (named.Next()) {
            ++rows;
            for (const int32_t id : ids)
                EXPECT_EQ(id, kNameIdMissing) << "player " << player;
        }
        EXPECT_EQ(named.Result(), tdb::DbResult::Ok);
        EXPECT_GT(rows, 40) << "the two teams' players";
    }
    // The match's tackles do not yet tell their force, so the test gives one hard tackle's contact of its own.
    if (frame == kHitFrame) {
        const core::Vec3T spot{0.0f, 0.0f, 0.0f};
        SndPostEventObj(static_cast<uint16_t>(SndEventId::PlayerEffort), &spot, kSndNoObject, kHardTackle, 0, 0);
    }
    gIntensity.push_back(CrowdIntensity());
    if (match::PlayByPlayLineCount() > 0 && match::PlayByPlayLine(0) != gLastLine) {
        gLastLine = match::PlayByPlayLine(0);
        // The lines of the game's start come before any play has been whistled.
        const bool afterAPlay = std::any_of(gEvents.begin(), gEvents.end(), [](const Heard& event) {
            return event.id == static_cast<uint16_t>(SndEventId::Whistle);
        });
        if (afterAPlay)
            gPlayLines.push_back(frame);
    }
    ASSERT_EQ(SndRenderToFile(kFramesPerMatchFrame), 0);
}

/// The power of one frequency over a stretch of one channel of the mix (the Goertzel filter).
double ChannelPower(const std::vector<int16_t>& samples, size_t channel, size_t first, size_t count, double hz)
{
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / kRate);
    double s1 = 0;
    double s2 = 0;
    for (size_t n = first; n < first + count && 2 * n + channel < samples.size(); ++n) {
        const double s = samples[2 * n + channel] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(count * count);
}

/// Both channels' power, so that a sound placed anywhere around the listener counts.
double Power(const std::vector<int16_t>& samples, size_t first, size_t count, double hz)
{
    return ChannelPower(samples, 0, first, count, hz) + ChannelPower(samples, 1, first, count, hz);
}

/// The power of a band, as the sum of its frequencies 50 Hz apart.
double BandPower(const std::vector<int16_t>& samples, size_t first, size_t count, double low, double high)
{
    double sum = 0;
    for (double hz = low; hz <= high; hz += 50)
        sum += Power(samples, first, count, hz);
    return sum;
}

double Rms(const std::vector<int16_t>& samples, size_t first, size_t count)
{
    double sum = 0;
    for (size_t i = 2 * first; i < 2 * (first + count) && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(2 * count));
}

class MatchSound : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        ASSERT_EQ(core::MemHeapCreate({"SOUND", core::MemHeapId::Sound, core::SystemMemory{}, 1u << 20, 16}),
                  core::ErrorCode::Ok);
        path_ =
            (std::filesystem::temp_directory_path() / ("strandel-match-sound-" + std::to_string(::getpid()) + ".wav"))
                .string();
        gEvents.clear();
        gIntensity.clear();
        gPlayLines.clear();
        gLastLine.clear();
        SoundSetSetupHooks({});
        platform::FixMicroseconds(kClockStart);
        ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
        // The cue table outlives a run of the library; what earlier tests left in it is not this match's.
        for (SndCue& row : CueTable()) {
            row.lastVoice = kSndNothingPlayed;
            row.lastStart = 0;
        }
    }
    void TearDown() override
    {
        match::SetSoundHooks({});
        SndSetDirectorHooks({});
        (void)core::SysShutdown();
        platform::FixMicroseconds(std::nullopt);
        (void)SndSystemStop();
        std::filesystem::remove(path_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    std::vector<int16_t> Rendered() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples;
        for (size_t i = kWaveHeaderBytes; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | bytes[i + 1] << 8));
        return samples;
    }
    std::string path_;
};

TEST_F(MatchSound, AMatchPlaysTheSameHeardAsSilentAndItsWhistlesHitsAndCrowdAreInTheMix)
{
    const match::HeadlessMatchOutcome silent = match::PlayHeadlessMatch(ShortMatch());
    ASSERT_GT(silent.plays, 2) << silent.stopReason;

    SndSetOutputKind(SndOutputKind::File, path_);
    const SndFrontConfig config;
    ASSERT_EQ(SndSystemStart(&config), 0);
    ASSERT_TRUE(SndIsReady());
    SndDirectorHooks hooks;
    hooks.inMatch = [] { return true; };
    hooks.playPhase = [] { return static_cast<int32_t>(match::CurrentPlayPhase()); };
    SndSetDirectorHooks(hooks);
    SndBindMatchHooks();
    match::HeadlessMatchOptions options = ShortMatch();
    options.observer = SoundFrame;
    const match::HeadlessMatchOutcome heard = match::PlayHeadlessMatch(options);
    MatchSoundStop();
    (void)SndSystemStop();  // completes the file

    EXPECT_EQ(heard.checksum, silent.checksum);
    EXPECT_EQ(heard.frames, silent.frames);
    EXPECT_EQ(heard.finalScore, silent.finalScore);
    EXPECT_EQ(heard.playByPlay, silent.playByPlay);

    const std::vector<int16_t> samples = Rendered();
    ASSERT_GE(samples.size() / 2, static_cast<size_t>(heard.frames - 1) * kFramesPerMatchFrame);
    const auto at = [](int64_t frame) { return static_cast<size_t>(frame) * kFramesPerMatchFrame; };
    constexpr size_t kWindow = kRate / 4;
    // The whistle: its warbling tone about 2.9 kHz stands out of the quarter second after each whistle event.
    // A whistle blown while the one before still rings has no quiet to stand out of, and is not measured.
    constexpr size_t kWhistleRings = 2 * kRate;
    int whistles = 0;
    int heardWhistles = 0;
    std::optional<size_t> lastWhistle;
    for (const Heard& event : gEvents) {
        if (event.id != static_cast<uint16_t>(SndEventId::Whistle) || at(event.frame) < kWindow)
            continue;
        const bool ringing = lastWhistle && at(event.frame) - *lastWhistle < kWhistleRings;
        lastWhistle = at(event.frame);
        if (ringing)
            continue;
        ++whistles;
        const double after = BandPower(samples, at(event.frame), kWindow, 2500, 3400);
        const double before = BandPower(samples, at(event.frame) - kWindow, kWindow, 2500, 3400);
        heardWhistles += after > 4 * before;
    }
    ASSERT_GE(whistles, 2);
    EXPECT_EQ(heardWhistles, whistles) << heardWhistles << " of " << whistles << " whistles heard";
    // Every play that the play-by-play tells of was whistled dead a little before its lines were written.
    ASSERT_GE(gPlayLines.size(), 2u);
    for (int64_t line : gPlayLines) {
        const bool whistled = std::any_of(gEvents.begin(), gEvents.end(), [line](const Heard& event) {
            return event.id == static_cast<uint16_t>(SndEventId::Whistle) && event.frame <= line &&
                   line - event.frame <= kWhistleToLineFrames;
        });
        EXPECT_TRUE(whistled) << "the play told at frame " << line;
    }
    // The tackle's pads: their low thump is louder in the fifth of a second from the hit than in the one before. A
    // hit amid a pile, with other hits, collisions or catches thumping in that fifth of a second before it, is not
    // judged.
    constexpr int64_t kHitWindowFrames = 30 / 5 + 1;
    // A catch thumps too: the ball slapped into the hands of a receiver who is tackled at once.
    constexpr uint16_t kCatchSound = 49;
    const auto thumps = [](const Heard& event) {
        return event.id == static_cast<uint16_t>(SndEventId::PlayerEffort) ||
               event.id == static_cast<uint16_t>(SndEventId::PlayerCollision) || event.id == kCatchSound;
    };
    int hits = 0;
    for (const Heard& event : gEvents) {
        if (event.id != static_cast<uint16_t>(SndEventId::PlayerEffort))
            continue;
        const bool amidAPile = std::any_of(gEvents.begin(), gEvents.end(), [&](const Heard& other) {
            return thumps(other) && other.frame < event.frame && event.frame - other.frame <= 2 * kHitWindowFrames;
        });
        if (amidAPile)
            continue;
        ++hits;
        EXPECT_GT(BandPower(samples, at(event.frame) - kFramesPerMatchFrame, kRate / 5, 60, 250),
                  2 * BandPower(samples, at(event.frame) - kFramesPerMatchFrame - kRate / 5, kRate / 5, 60, 250))
            << "the hit at frame " << event.frame;
    }
    EXPECT_GE(hits, 1);
    // The crowd: where its intensity is high the mix is louder than where it is low.
    ASSERT_GT(gIntensity.size(), 100u);
    const auto [low, high] = std::minmax_element(gIntensity.begin(), gIntensity.end());
    ASSERT_GT(*high - *low, 2000.0f) << "the crowd swells and sighs with the play";
    const float middle = (*low + *high) / 2;
    double loud = 0;
    double quiet = 0;
    int loudCount = 0;
    int quietCount = 0;
    for (size_t frame = 30; frame + 1 < gIntensity.size(); ++frame) {
        const double level = Rms(samples, frame * kFramesPerMatchFrame, kFramesPerMatchFrame);
        (gIntensity[frame] > middle ? loud : quiet) += level;
        ++(gIntensity[frame] > middle ? loudCount : quietCount);
    }
    ASSERT_GT(loudCount, 0);
    ASSERT_GT(quietCount, 0);
    EXPECT_GT(loud / loudCount, 1.1 * quiet / quietCount) << "the mix follows the crowd";
}

}  // namespace
