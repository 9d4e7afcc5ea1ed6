// Note sequences played through a bank: loops, the note table's limit, tempo and the drum channel.
#include "audio/sequencer.h"
#include "audio/voices.h"
#include "audio_fixture.h"

namespace audio::testing {
namespace {

// Builds a small bank in memory, plays hand-written event streams through it and judges the
// outcome by the number of voices in use and by the sequence's state. The fixture registers the
// bank before each test, Events wraps a body in a program change and an end marker, and Ticks
// renders sound to move time on. The bodies hold no note-off, so a count of voices stands for a
// count of notes started.
constexpr uint32_t kTickFrames = 441;

class Sequencer : public AudioLibrary {
protected:
    void SetUp() override
    {
        AudioLibrary::SetUp();
        // Patch 0 is a long tone; patch 40 is the drum kit's note 40 at drum base 0.
        RegionSpec tone{{{130, 1}, {132, 22050}, {133, 22050 * 4}, {160, 8, 1}}, SineBytes(441, 22050, 22050 * 4, 500)};
        // Index 40 is the last one. Patches 1 to 39 stay empty, and a request for patch 41 falls
        // past the end, which the drum test relies on.
        std::vector<std::vector<RegionSpec>> patches(41);
        patches[0] = {tone};
        patches[40] = {RegionSpec{{{130, 1}, {132, 22050}, {133, 22050}, {160, 8, 1}, {1, 60, 1}, {2, 60, 1}},
                                  SineBytes(441, 22050, 22050, 500)}};
        bank_ = BuildBank(patches);
        ASSERT_EQ(SndRegisterBank(slot_, bank_), 0);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(SndRenderToFile(kTickFrames), 0);
    }
    std::vector<uint8_t> bank_;
    int slot_ = -1;
};

// Program 0 on channel 0, then the events given, then the end marker.
std::vector<uint8_t> Events(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> events{'M', 'I', 'D', 'x', 0, 0xC0, 0};
    events.insert(events.end(), body.begin(), body.end());
    events.insert(events.end(), {0, 0xFF, 0x2F});
    return events;
}

TEST_F(Sequencer, ALoopCountOfTwoPlaysTheSectionThreeTimes)
{
    // One pass and two repeats, 1 + 2 = 3, so the single note in the section leaves three voices
    // sounding.
    const auto events = Events({0, 0xB0, 20, 1, 0x90, 60, 100, 0, 0xB0, 30, 2});
    const int id = SndSeqPlay(SndPlayParams{}, events, slot_, 0, kSndNoDrumBank);
    ASSERT_GE(id, 0);
    Ticks(20);
    EXPECT_EQ(SndVoicesInUse(), 3);
    EXPECT_EQ(SndSeqState(id), static_cast<int>(SndSeqStatus::PlayingEnd)) << "waits for its notes";
    ASSERT_EQ(SndSeqStop(id), 0);
    EXPECT_EQ(SndVoicesInUse(), 0);
    EXPECT_EQ(SndSeqStop(id), -1) << "a stopped id names no sequence";
}

TEST_F(Sequencer, TheTwentyFifthSoundingNoteIsSkipped)
{
    // 29 repeats after the first pass ask for 30 notes, more than the table holds.
    std::vector<uint8_t> body{0, 0xB0, 20, 1, 0x90, 60, 100, 0, 0xB0, 30, 29};
    const auto events = Events(body);
    ASSERT_GE(SndSeqPlay(SndPlayParams{}, events, slot_, 0, kSndNoDrumBank), 0);
    Ticks(60);
    EXPECT_EQ(SndVoicesInUse(), kSndNoteEntries);
}

TEST_F(Sequencer, TempoSetsTheEventsPerTick)
{
    // Ten notes one tick apart: at 200 percent they have all started after five ticks, at 50 after twenty.
    std::vector<uint8_t> body;
    for (int i = 0; i < 10; ++i)
        body.insert(body.end(), {1, 0x90, static_cast<uint8_t>(50 + i), 100});
    const auto events = Events(body);
    // Each case is a tempo, then ticks to run and voices expected. 4096 is normal speed, so 8192
    // gets through 5 * 2 = 10 notes and 2048 through 10 / 2 = 5.
    const std::pair<uint16_t, std::pair<int, int>> cases[] = {{8192, {5, 10}}, {2048, {10, 5}}};
    for (auto [tempo, expected] : cases) {
        SndPlayParams params;
        params.tempo = tempo;
        const int id = SndSeqPlay(params, events, slot_, 0, kSndNoDrumBank);
        ASSERT_GE(id, 0);
        Ticks(expected.first);
        EXPECT_NEAR(SndVoicesInUse(), expected.second, 1) << tempo;
        // Stopping frees the voices, so the next tempo counts from zero.
        ASSERT_EQ(SndSeqStop(id), 0);
    }
}

TEST_F(Sequencer, TheDrumChannelPlaysTheNotesPatchAtKeySixty)
{
    // 0x99 is a note-on for channel 9. The drum base is the last argument of the play call.
    const auto events = Events({0, 0x99, 40, 100, 0, 0x99, 41, 100});
    ASSERT_GE(SndSeqPlay(SndPlayParams{}, events, slot_, 0, 0), 0);
    Ticks(3);
    EXPECT_EQ(SndVoicesInUse(), 1) << "note 40 plays patch 40 (its region is key 60 only); patch 41 is missing";
}

TEST_F(Sequencer, ACutStreamEnds)
{
    // The stream breaks off after the key, before the velocity, so no note may start.
    const std::vector<uint8_t> events{0, 0xC0, 0, 0, 0x90, 60};
    const int id = SndSeqPlay(SndPlayParams{}, events, slot_, 0, kSndNoDrumBank);
    ASSERT_GE(id, 0);
    Ticks(3);
    EXPECT_EQ(SndSeqState(id), static_cast<int>(SndSeqStatus::Stopped));
    EXPECT_EQ(SndVoicesInUse(), 0);
}

}  // namespace
}  // namespace audio::testing
