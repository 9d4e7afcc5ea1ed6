// An effect preset loaded on a send and heard in the rendered output.
#include "audio/effect_bus.h"
#include "audio/voices.h"
#include "audio_fixture.h"

namespace audio::testing {
namespace {

// An even level, so that the half gain gives exactly 5000 and the outputs can be compared without
// a tolerance.
constexpr int16_t kLevel = 10000;

void PutBe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

// A two-channel preset: the send's input, then a gain of 1.0 to the first channel and 0.5 to the second.
std::vector<uint8_t> SplitGainPreset()
{
    std::vector<uint8_t> preset;
    // Fourteen big-endian words form the head; the 3 is the number of units that follow it.
    const std::array<uint32_t, 14> head{0, 3, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    for (uint32_t word : head)
        PutBe(preset, static_cast<int32_t>(word), 4);
    // Each unit is four 16-bit words, the first naming its type and channel. The gain counts 256
    // as 1.0, so 128 is one half.
    const std::array<std::array<uint16_t, 4>, 3> units{{{0x0000, 0, 0, 0}, {0x0601, 256, 0, 0}, {0x0602, 128, 0, 0}}};
    for (const auto& unit : units)
        for (uint16_t word : unit)
            PutBe16(preset, word);
    // The input unit feeds both gain units side by side. A connection takes 12 bytes: the source
    // unit, the target unit and four single bytes.
    for (auto [from, to] : {std::pair<int32_t, int32_t>{0, 1}, {0, 2}}) {
        PutBe(preset, from, 4);
        PutBe(preset, to, 4);
        preset.insert(preset.end(), {1, 1, 0, 0});
    }
    return preset;
}

TEST_F(AudioLibrary, ASendThroughAPresetReachesTheChannelsItRoutesTo)
{
    // A constant signal makes every frame alike, so the test can look at one frame without knowing
    // how late the effect path delivers it.
    std::vector<uint8_t> dc;
    for (int i = 0; i < 4000; ++i) {
        dc.push_back(static_cast<uint8_t>(kLevel & 0xFF));
        dc.push_back(static_cast<uint8_t>(kLevel >> 8));
    }
    const auto bank = BuildBank({{RegionSpec{{{130, 1}, {132, 44100}, {133, 4000}, {160, 8, 1}, {19, 127, 1}}, dc}}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    SndEffectBus* bus = nullptr;
    ASSERT_EQ(SndBusCreate(0, 0, 0, bus), 0);
    ASSERT_EQ(SndBusLoadPreset(*bus, SplitGainPreset()), 0);
    EXPECT_EQ(SndLibReconfigure(), kSndBadRequest) << "refused while a preset is loaded";
    SndPlayParams params;
    params.dryLevel = 0;  // only the send is heard
    params.sendLevel = 127;
    ASSERT_GE(SndPlay(slot, 0, params), 0);
    const auto samples = Render(1024);
    // Far enough in for the output to have settled, and well before the 4000 source frames run
    // out.
    const size_t frame = 512;
    EXPECT_EQ(samples[2 * frame + 1], kLevel) << "right: internal channel 0, gain 1.0";
    EXPECT_EQ(samples[2 * frame], kLevel / 2) << "left: internal channel 1, gain 0.5";
    SndBusFree(bus);
}

TEST_F(AudioLibrary, DamagedPresetsFailToLoad)
{
    SndEffectBus* bus = nullptr;
    ASSERT_EQ(SndBusCreate(0, 0, 0, bus), 0);
    auto preset = SplitGainPreset();
    EXPECT_EQ(SndBusLoadPreset(*bus, std::span(preset).first(preset.size() - 1)), kSndDamagedData);
    auto badLink = preset;
    // Skips the head, three units of 8 bytes and the first connection's source word, and lands on
    // the low byte of its big-endian target.
    badLink[kSndPresetHeadBytes + 3 * 8 + 7] = 9;  // a connection to unit 9 of 3
    EXPECT_EQ(SndBusLoadPreset(*bus, badLink), kSndDamagedData);
    // The length is right for a head, but a head of zeros describes no units and is refused too.
    EXPECT_EQ(SndBusLoadPreset(*bus, std::vector<uint8_t>(kSndPresetHeadBytes, 0)), kSndDamagedData);
    EXPECT_EQ(SndBusSetGain(*bus, 1.5f), 0);
    // The same bus takes a good preset after three failed loads, so a failure leaves it usable.
    EXPECT_EQ(SndBusLoadPreset(*bus, preset), 0);
    SndBusFree(bus);
    // Freeing the bus also ends the hold that its loaded preset had on reconfiguring.
    EXPECT_EQ(SndLibReconfigure(), 0);
}

TEST(EffectUnits, HighAndBandPassCutOffsStopAtFourFifthsOfNyquist)
{
    // An impulse through a filter whose cut-off asks for more than 0.8 answers as one at 0.8.
    const auto response = [](SndUnitType type, uint16_t p2, uint16_t p4, uint16_t p6) {
        std::vector<float> bus(64);
        bus[0] = 1.0f;
        const float* busPointer = bus.data();
        auto input = SndMakeUnit(SndUnitType::Input, 0, 0, 0, 44100, &busPointer);
        auto unit = SndMakeUnit(type, p2, p4, p6, 44100, &busPointer);
        unit->inputs[0] = input.get();
        std::vector<float> out(64);
        unit->Process(64, out.data());
        return out;
    };
    // Half of 44100 is 22050, and four fifths of that is 17640. A request for 20000 must answer
    // bit for bit like one for 17640.
    EXPECT_EQ(response(SndUnitType::HighPass9, 20000, 0, 0), response(SndUnitType::HighPass9, 17640, 0, 0));
    // A cut-off below the limit has to sound different; without this check, a filter that ignored
    // its parameter would pass the line above.
    EXPECT_NE(response(SndUnitType::HighPass9, 8000, 0, 0), response(SndUnitType::HighPass9, 17640, 0, 0));
    // Here the third parameter, the upper edge, is the one held down; the lower edge of 2000 is
    // the same on both sides.
    EXPECT_EQ(response(SndUnitType::BandPass9, 0, 2000, 21000), response(SndUnitType::BandPass9, 0, 2000, 17640));
}

}  // namespace
}  // namespace audio::testing
