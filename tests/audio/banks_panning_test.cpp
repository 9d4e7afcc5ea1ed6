// Bank images and their tags, the bank table, output modes and the pan tables.
#include "audio/voices.h"
#include "audio_fixture.h"

namespace audio::testing {
namespace {

TEST(SndTags, LengthsNumbersAndPaddingReadAsStated)
{
    // Next steps over the leading 252 byte without returning it, so the first tag seen is 12, with
    // length 1 and payload 0xFF. The length byte 255 after id 7 is an escape: the real length
    // follows in four big-endian bytes, here 0x00000100, or 256, which the resize supplies.
    std::vector<uint8_t> stream{252, 12, 1, 0xFF, 7, 255, 0, 0, 1, 0};
    stream.resize(stream.size() + 256, 0x11);
    stream.push_back(kSndTagEnd);
    SndTagCursor cursor(stream, 0);
    auto pan = cursor.Next();
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->id, 12);
    EXPECT_EQ(cursor.Number(), -1) << "one byte reads signed";
    auto big = cursor.Next();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->length, 256u);
    EXPECT_EQ(cursor.Number(), -1) << "a long payload leaves the number";
    auto end = cursor.Next();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->id, kSndTagEnd);
    // The top bit of the first byte is the sign for the width given: 0x8000 in two bytes is
    // -32768, while 0x010000 in three bytes has a clear top bit and stays 65536.
    EXPECT_EQ(SndReadBigEndian(std::vector<uint8_t>{0x80, 0x00}), -32768);
    EXPECT_EQ(SndReadBigEndian(std::vector<uint8_t>{0x01, 0x00, 0x00}), 65536);
}

TEST(SndTags, ALengthPastTheImageIsDamage)
{
    // In order: a length of 200 with two bytes behind it, an escaped length of 0x7FFFFFFF that
    // would overflow a signed position if added to it, a tag with no length byte, and a whole tag
    // after which the stream stops.
    const std::vector<std::vector<uint8_t>> streams{
        {16, 200, 1, 2}, {16, 255, 0x7F, 0xFF, 0xFF, 0xFF, 1}, {16}, {16, 1, 0},  // no end tag
    };
    for (const auto& stream : streams) {
        SndTagCursor cursor(stream, 0);
        SndRegion region;
        EXPECT_EQ(SndParseRegion(cursor, region), SndRegionEnd::Damaged);
    }
}

TEST(SndRegions, DefaultsAndRegionsOfAPatch)
{
    // Tag 1 sets the lowest key, tag 2 the highest and tag 7 the root. The first region gives no
    // root, so the 60 checked below is the default, as are its codec and rate.
    const auto bank = BuildBank({{RegionSpec{{{1, 0, 1}, {2, 59, 1}}, {}}, RegionSpec{{{1, 60, 1}, {7, 72, 1}}, {}}}});
    std::vector<SndRegion> regions;
    ASSERT_EQ(SndPatchRegions(bank, 0, regions), 0);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].keyHigh, 59);
    EXPECT_EQ(regions[0].rootKey, 60);
    EXPECT_EQ(regions[0].codec, static_cast<uint8_t>(SndCodec::Adpcm));
    EXPECT_EQ(regions[0].rate, 22050u);
    EXPECT_EQ(regions[1].keyLow, 60);
    EXPECT_EQ(regions[1].rootKey, 72);
    EXPECT_EQ(SndPatchRegions(bank, 1, regions), kSndBadHandle);
}

class BankTable : public AudioLibrary {};

TEST_F(BankTable, DamagedImagesAndAFullTableFailToRegister)
{
    auto bank = BuildBank({{RegionSpec{{{130, 1}, {133, 10}, {160, 9, 1}}, std::vector<uint8_t>(10, 1)}}});
    int slot = -1;
    auto cut = bank;
    cut.resize(cut.size() - 16);  // the tags now run past the end
    EXPECT_EQ(SndRegisterBank(slot, cut), kSndDamagedData);
    auto wrongTag = bank;
    wrongTag[3] = 'x';
    EXPECT_EQ(SndRegisterBank(slot, wrongTag), kSndDamagedData);
    // The first patch offset now points far outside the image. It also sits just under the signed
    // 32-bit limit, so adding 16 to it would overflow there.
    auto wildOffset = bank;
    PutLe32(wildOffset, kSndBankHeaderSize, 0x7FFFFFF0);
    EXPECT_EQ(SndRegisterBank(slot, wildOffset), kSndDamagedData);
    // The three refused images must not have used up slots: sixteen registrations still fit, and
    // the last one gets slot 15.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    EXPECT_EQ(slot, 15);
    EXPECT_EQ(SndRegisterBank(slot, bank), kSndNoFreeVoice);
    EXPECT_EQ(SndUnregisterBank(3), 0);
    EXPECT_EQ(SndUnregisterBank(3), kSndBadHandle);
    // Slot 3 is the only free one, so this shows that a freed slot is handed out again.
    EXPECT_EQ(SndRegisterBank(slot, bank), 0);
    EXPECT_EQ(slot, 3);
}

TEST_F(BankTable, AMissingPatchCannotPlay)
{
    // Patch 0 is in the bank but has no regions, and patch 2 is past its end; both fail as a bad
    // handle, and only patch 1 plays.
    const auto bank = BuildBank({{}, {RegionSpec{{{130, 1}, {133, 10}, {160, 9, 1}}, std::vector<uint8_t>(10, 1)}}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    EXPECT_EQ(SndPlay(slot, 0, SndPlayParams{}), kSndBadHandle);
    EXPECT_EQ(SndPlay(slot, 2, SndPlayParams{}), kSndBadHandle);
    EXPECT_GE(SndPlay(slot, 1, SndPlayParams{}), 0);
    EXPECT_EQ(SndPlay(slot + 1, 1, SndPlayParams{}), kSndBadHandle);
}

TEST_F(BankTable, LoadersHearEachBlockOnRegistrationAndRemoval)
{
    // The loader callback captures nothing, so the list has to be static for it to reach; the
    // clear removes what an earlier run of the test in the same process left.
    static std::vector<std::pair<SndLoaderEventKind, size_t>> events;
    events.clear();
    ASSERT_EQ(SndAddLoader([](const SndLoaderEvent& e) { events.emplace_back(e.kind, e.block.size()); }), 0);
    auto bank = BuildBank({{RegionSpec{{{130, 1}}, {}}}});
    // Insert a 3-byte tag-20 block ahead of the region's end.
    const auto end = std::find(bank.begin() + kSndBankHeaderSize + 8, bank.end(), kSndTagEnd);
    bank.insert(end, {20, 3, 9, 9, 9});
    // The insertion added five bytes, and the size word at byte 8 has to agree with the grown
    // image.
    PutLe32(bank, 8, static_cast<uint32_t>(bank.size()));
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    ASSERT_EQ(SndUnregisterBank(slot), 0);
    const std::vector<std::pair<SndLoaderEventKind, size_t>> want{{SndLoaderEventKind::Registered, 3},
                                                                  {SndLoaderEventKind::Removed, 3}};
    EXPECT_EQ(events, want);
}

TEST(SndPanTables, GainsFollowTheSpeakerLayout)
{
    struct Case {
        int channels;
        uint16_t azimuth;
        std::array<uint8_t, 5> bytes;
    };
    const Case cases[] = {
        {2, 0, {180, 180}},       {2, 0x4000, {255, 0}},     {2, 0xC000, {0, 255}},
        {4, 0, {180, 0, 0, 180}}, {6, 0, {255, 0, 0, 0, 0}}, {1, 0x4000, {127}},
    };
    // Bytes a case leaves out are zero, so looping over five channels also checks that unused ones
    // stay silent. Straight ahead in stereo gives 180 of 255 on both sides, about 0.706 each,
    // which keeps the summed power near that of one full channel.
    for (const Case& c : cases) {
        SndSetSpeakerLayout(c.channels);
        SndBuildPanTables();
        for (int ch = 0; ch < 5; ++ch)
            EXPECT_EQ(SndPanByte(ch, c.azimuth), c.bytes[ch]) << c.channels << " channels, channel " << ch;
    }
    // The layout and its tables are shared by the whole process, so stereo is put back for the
    // tests that follow.
    SndSetSpeakerLayout(2);
    SndBuildPanTables();
}

TEST(SndPanTables, ThePanCurveAndModeNames)
{
    SndSetOutputKind(SndOutputKind::File, "unused.wav");  // mode availability comes from the probe of the output
    EXPECT_EQ(SndPanCurve(0), 0xC000);
    EXPECT_EQ(SndPanCurve(64), 0);
    // An even spread of 16383 over the 63 steps above the centre would give 260 here; 408 shows
    // that the curve is steeper near the middle.
    EXPECT_EQ(SndPanCurve(65), 408);
    EXPECT_EQ(SndPanCurve(127), 16383);
    std::string_view name;
    ASSERT_EQ(SndGetModeName(3, name), 0);
    EXPECT_EQ(name, "5.1");
    EXPECT_EQ(SndGetModeName(9, name), kSndBadRequest);
    EXPECT_EQ(SndLibSetOutputMode(static_cast<int>(SndOutputMode::Dts51)), kSndBadRequest);
}

}  // namespace
}  // namespace audio::testing
