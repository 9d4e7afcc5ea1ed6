// The music generator: its ADPCM blocks decode, through the audio library's own decoder, close to what was rendered;
// a track is a stream item whose header the library reads and whose data chunks hold every frame; one seed gives one
// track; and a recipe's faults name the file and line. And the crowd's rules: the starter table answers as the crowd
// of the home side would, and a rule's faults name the file and line.
#include "audio/banks.h"
#include "audio/decoders.h"
#include "audio/front/crowd.h"
#include "content/crowd/crowd_rules.h"
#include "content/music/music.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace content {
namespace {

// Copies the four bytes out, since a chunk field may lie at an offset where a cast pointer would
// be misaligned. The bytes are taken in the machine's own order, and at + 4 must not pass the end
// of the data.
uint32_t Le32(const std::vector<std::byte>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

const MusicTrack kTrack{0, "TEST", MusicStyle::Stadium, 50, 2, 77};

TEST(Music, TheEncodedBlocksDecodeCloseToTheRenderedTrack)
{
    const std::vector<float> samples = RenderMusicTrack(kTrack);
    // More than one second of samples, so the loop below compares real material and not an empty
    // track.
    ASSERT_GT(samples.size(), kMusicRate);
    // s1 and s2 live outside the loop so that the two samples of predictor history can run on from
    // block to block; the decoder is likewise one object for the whole track.
    float s1 = 0;
    float s2 = 0;
    audio::SndXaDecoder decoder;
    double signal = 0;
    double noise = 0;
    for (size_t at = 0; at + 28 <= samples.size(); at += 28) {
        const std::vector<uint8_t> block = EncodeAdpcmBlock(samples.data() + at, s1, s2);
        // 28 samples of four bits fill 14 bytes, and one header byte makes 15.
        ASSERT_EQ(block.size(), 15u);
        std::array<float, 28> decoded{};
        ASSERT_EQ(decoder.DecodeBlock(block.data(), block.data() + block.size(), decoded.data()), 15);
        for (size_t k = 0; k < decoded.size(); ++k) {
            signal += samples[at + k] * samples[at + k];
            noise += (decoded[k] - samples[at + k]) * (decoded[k] - samples[at + k]);
        }
    }
    ASSERT_GT(signal, 0.0);
    // 25 dB means the signal's energy is about 316 times that of the error. A perfect decoding
    // makes the noise 0 and the ratio infinite, which still passes.
    EXPECT_GT(10.0 * std::log10(signal / noise), 25.0) << "the signal to noise ratio in dB";
}

TEST(Music, ATrackIsAStreamItemWhoseChunksHoldEveryFrame)
{
    const std::vector<std::byte> item = MusicStreamItem(RenderMusicTrack(kTrack), kMusicRate);
    ASSERT_EQ(std::memcmp(item.data(), "SCHl", 4), 0);
    // The length counts the tag and itself, so the parser gets headerLength - 8 bytes from offset
    // 8, and the first data chunk starts at headerLength.
    const uint32_t headerLength = Le32(item, 4);
    const auto* header = reinterpret_cast<const uint8_t*>(item.data()) + 8;
    audio::SndStreamFormat format;
    audio::SndStreamDetails details;
    audio::SndStreamOffsets offsets;
    ASSERT_EQ(audio::SndParseStreamHeader({header, headerLength - 8}, format, details, offsets), audio::kSndOk);
    EXPECT_EQ(format.rate, kMusicRate);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.codec, static_cast<uint8_t>(audio::SndCodec::Adpcm));
    uint64_t frames = 0;
    size_t at = headerLength;
    int dataChunks = 0;
    // Only a different tag stops this walk, so each length must lead exactly to the next chunk.
    while (std::memcmp(item.data() + at, "SCDl", 4) == 0) {
        const uint32_t length = Le32(item, at + 4);
        const uint32_t chunkFrames = Le32(item, at + 8);
        // Tag, length, frame count and offset take 16 bytes, and two 16-bit samples take 4. A
        // chunk of 2800 frames has 100 blocks, so it must be 20 + 1500 = 1520 bytes long.
        EXPECT_EQ(length, 16 + 4 + chunkFrames / 28 * 15)
            << "the frame count, one offset, the predictor's two samples and whole blocks";
        frames += chunkFrames;
        at += length;
        ++dataChunks;
    }
    EXPECT_GT(dataChunks, 1);
    EXPECT_EQ(frames, offsets.frames);
    EXPECT_EQ(std::memcmp(item.data() + at, "SCEl", 4), 0);
    EXPECT_EQ(at + 8, item.size());
}

TEST(Music, OneSeedGivesOneTrack)
{
    MusicTrack other = kTrack;
    // The samples are compared with no tolerance, so rendering may not depend on anything left
    // over from an earlier call.
    EXPECT_EQ(RenderMusicTrack(kTrack), RenderMusicTrack(kTrack));
    other.seed = 78;
    EXPECT_NE(RenderMusicTrack(kTrack), RenderMusicTrack(other));
}

TEST(Music, ARecipesFaultsNameTheFileAndTheLine)
{
    // Returns the message of the fault the text causes. The stream is a temporary, so the file is
    // flushed and closed before it is read. Every call overwrites the same path.
    const auto fault = [](const std::string& text) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "strandel-music-test.toml";
        std::ofstream(path) << text;
        try {
            (void)ReadMusicTracks(path);
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string("no fault");
    };
    const std::string track = "[[track]]\nitem = 3\nname = \"A\"\nstyle = \"menus\"\nroot = 50\nbars = 4\nseed = 1\n";
    EXPECT_EQ(fault(track), "no fault");
    EXPECT_NE(fault(track + track).find(":8: item 3 is also A"), std::string::npos) << fault(track + track);
    std::string unknown = track;
    unknown.replace(unknown.find("menus"), 5, "polka");
    EXPECT_NE(fault(unknown).find(":1: no style is called \"polka\""), std::string::npos) << fault(unknown);
    std::string low = track;
    low.replace(low.find("root = 50"), 9, "root = 12");
    EXPECT_NE(fault(low).find("root must be a number from 36 to 72"), std::string::npos);
    EXPECT_NE(fault("title = 1\n").find("there is no [[track]]"), std::string::npos);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

TEST(CrowdRules, TheStarterRulesCheerTheHomeSidesTouchdownAndGroanTheVisitors)
{
    const std::filesystem::path file = test::SourceTree() / "content/sound/crowd_rules.txt";
    const std::vector<uint8_t> bytes = CompileCrowdRulesFile(file);
    const std::optional<audio::CrowdRuleTable> table = audio::CrowdRuleTableOpen(std::as_bytes(std::span(bytes)));
    ASSERT_TRUE(table);
    audio::CrowdSituation touchdown{};
    touchdown[static_cast<size_t>(audio::SituationField::ReactionKind)] = 29;
    // Changes only the snapping side between calls. A situation that no rule matches gives -1,
    // which can't pass for the cheer's 0 or the groan's 1.
    const auto kindOf = [&](int16_t side) {
        touchdown[static_cast<size_t>(audio::SituationField::SnappingSide)] = side;
        const std::optional<uint32_t> row = audio::CrowdRuleFind(*table, touchdown);
        return row ? audio::CrowdRuleValue(*table, *row, audio::RuleValue::KindCode) : int16_t{-1};
    };
    EXPECT_EQ(kindOf(0), 0) << "a cheer";
    EXPECT_EQ(kindOf(1), 1) << "a groan";
}

TEST(CrowdRules, ARulesFaultsNameTheFileAndTheLine)
{
    const auto fault = [](std::string_view text) {
        try {
            (void)CompileCrowdRules(text, "rules.txt");
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string("no fault");
    };
    // A kind, eleven numbers, a bar and a condition. The faulty rules below are variations of this
    // line; its fifth number, 50 here, is the level that 150 breaks.
    const std::string good = "cheer 0 0 0 300 50 0 0 0 0 0 1 | reaction = 3\n";
    EXPECT_EQ(fault(good), "no fault");
    EXPECT_NE(fault("# a comment\nroar 0 0 0 300 50 0 0 0 0 0 1 | reaction = 3\n").find("rules.txt:2: no kind"),
              std::string::npos);
    EXPECT_NE(fault("cheer 0 0 0 300 50 0 0 0 0 0 1 reaction = 3\n").find("needs a \"|\""), std::string::npos);
    EXPECT_NE(fault("cheer 0 0 0 300 150 0 0 0 0 0 1 | reaction = 3\n").find("a level must be from 0 to 100"),
              std::string::npos);
    EXPECT_NE(fault("cheer 0 0 0 300 50 0 0 0 0 0 1 | weather = 3\n").find("no situation field"), std::string::npos);
    EXPECT_NE(fault("cheer 0 0 0 300 50 0 0 0 0 0 1 | gain >= 3\n").find("no operator"), std::string::npos);
    // The > is accepted where >= was not, so the fault is now the value.
    EXPECT_NE(fault("cheer 0 0 0 300 50 0 0 0 0 0 1 | gain > 5000\n").find("a value must be"), std::string::npos);
    EXPECT_NE(fault("\n# nothing\n").find("there is no rule"), std::string::npos);
}

}  // namespace
}  // namespace content
