// The commentary on the built starter content: the match's play-call request, through the request entry, builds a
// sentence from the compiled banks and is heard, spoken, in the rendered output.

#include "audio/talk/match_commentary.h"
#include "audio/talk/phrase_library.h"
#include "audio/talk/phrase_records.h"
#include "audio/talk/sentence_builder.h"
#include "audio_fixture.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "match/control/play_call_commentary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace audio::testing {
namespace {

constexpr uint32_t kHeapBytes = 64u << 20;
constexpr uint32_t kSpeechRate = 22050;

/// (group id, piece number) of each piece that was said.
using Said = std::vector<std::pair<uint16_t, int>>;

class MatchCommentary : public AudioLibrary {
protected:
    void SetUp() override
    {
        AudioLibrary::SetUp();
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 11), nullptr);
        std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / kCommentaryFile, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        image_.resize(bytes.size());
        std::memcpy(image_.data(), bytes.data(), bytes.size());
        file_ = core::ResOpenMemory(image_, kCommentaryFile);
        ASSERT_NE(file_, nullptr) << "the content build writes speech.dat";
        match::SetCommentaryRequestHook(SpchCommentaryRequest);
    }
    void TearDown() override
    {
        CommentaryStop();
        match::SetCommentaryRequestHook(nullptr);
        if (file_ != nullptr)
            (void)core::ResClose(file_);
        if (group_ != nullptr)
            core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        (void)core::ResShutdown();
        core::MemShutdown();
        AudioLibrary::TearDown();
    }

    /// The pieces of the last sentence, by the group and the element whose samples they are.
    Said LastSaid() const
    {
        Said said;
        for (const CommentaryPiece& piece : CommentaryLastSentence()) {
            const int32_t handle = HandleOf(piece.group, piece.subId);
            const std::span<uint8_t> group = *SpchGetGroup(handle);
            const SpchGroupLayout layout = *SpchReadGroup(group);
            int element = -1;
            for (int e = 0; e < layout.elementCount; ++e) {
                if (SpchElementStart(group, layout, e) * layout.unitBytes == piece.offset)
                    element = e;
            }
            said.emplace_back(piece.group, element);
        }
        return said;
    }
    static int32_t HandleOf(uint16_t id, uint16_t subId)
    {
        for (int32_t handle = 0; handle < kCommentaryGroupCapacity; ++handle) {
            const auto group = SpchGetGroup(handle);
            if (group && SpchReadGroup(*group)->id == id && SpchReadGroup(*group)->subId == subId)
                return handle;
        }
        return -1;
    }

    core::StateBlockGroup* group_ = nullptr;
    std::vector<std::byte> image_;
    core::ResFileT* file_ = nullptr;
};

/// Third and one late in the fourth quarter, three points behind, with a run called.
match::PlayCallFacts ThirdAndOneTrailing()
{
    match::PlayCallFacts facts;
    facts.down = 3;
    facts.yardsToGo = 1;
    facts.quarter = 4;
    facts.clockSeconds = 50;
    facts.possessionPlayType = 4;
    facts.possessionClass = match::PlayCallClass::Run;
    facts.pickingScore = 17;
    facts.otherScore = 20;
    return facts;
}

TEST_F(MatchCommentary, APlayCallBuildsItsSentenceFromTheBanksInOrder)
{
    // What the play-call bank may say of this situation, wording by wording: the groups in order, and for each the
    // pieces that fit it (by their place in the group's list).
    const std::vector<std::vector<std::pair<uint16_t, std::set<int>>>> wordings = {
        {{10, {3}}, {12, {0, 1, 2}}},     // "Third and one." and a run
        {{11, {4, 5}}, {12, {0, 1, 2}}},  // third down and a run
        {{13, {2, 3}}, {14, {3, 6}}},     // the last minute and three behind
        {{14, {3, 6}}, {11, {4, 5}}},     // three behind, third down
        {{17, {0, 1}}},                   // the pick
        {{15, {0, 1, 2}}},                // the opener, which nothing above leaves room for
    };
    std::set<size_t> heard;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        CommentaryStop();
        ASSERT_TRUE(CommentaryStart(file_, seed));
        match::PlayCallCommentary state;
        match::PreparePlayCallCommentary(state, ThirdAndOneTrailing(), true);
        match::RequestPlayCallCommentary(state, ThirdAndOneTrailing(), true);
        EXPECT_EQ(state.situation, -1);
        ASSERT_GT(SpchSpeak(kCommentaryChannel), 0) << "seed " << seed;
        const Said said = LastSaid();
        bool matched = false;
        for (size_t w = 0; w < wordings.size() && !matched; ++w) {
            matched = said.size() == wordings[w].size();
            for (size_t p = 0; matched && p < said.size(); ++p)
                matched = said[p].first == wordings[w][p].first && wordings[w][p].second.contains(said[p].second);
            if (matched)
                heard.insert(w);
        }
        EXPECT_TRUE(matched) << "seed " << seed << ": a sentence that does not fit the situation";
    }
    EXPECT_GE(heard.size(), 2u) << "the wordings are drawn, not fixed";
    EXPECT_FALSE(heard.contains(5)) << "the opener is only for situations nothing else fits";
}

TEST_F(MatchCommentary, TheSentenceIsHeardAsSpeechInTheRenderedOutput)
{
    ASSERT_TRUE(CommentaryStart(file_, 3));
    match::PlayCallCommentary state;
    match::PreparePlayCallCommentary(state, ThirdAndOneTrailing(), true);
    match::RequestPlayCallCommentary(state, ThirdAndOneTrailing(), true);
    CommentaryFrame();
    ASSERT_TRUE(CommentarySpeaking());
    uint64_t bytes = 0;
    for (const CommentaryPiece& piece : CommentaryLastSentence())
        bytes += piece.length;
    const auto spokenFrames = static_cast<uint32_t>(bytes / 2 * kRate / kSpeechRate);
    const uint32_t mostOfIt = spokenFrames * 3 / 4;
    ASSERT_EQ(SndRenderToFile(mostOfIt), 0);
    EXPECT_TRUE(CommentarySpeaking()) << "a sentence three quarters heard is still being said";
    const std::vector<int16_t> samples = Render(spokenFrames - mostOfIt + kRate / 2);
    const auto energy = [&](uint32_t from, uint32_t to) {
        double sum = 0;
        for (uint32_t n = from; n < to; ++n)
            sum += double(samples[2 * n]) * samples[2 * n];
        return sum / (to - from);
    };
    // Speech: loud stretches and quiet gaps between words, within the sentence's length, then silence.
    std::vector<double> tenths;
    for (uint32_t at = 0; at + kRate / 10 <= spokenFrames; at += kRate / 10)
        tenths.push_back(energy(at, at + kRate / 10));
    ASSERT_GE(tenths.size(), 5u);
    const double loudest = *std::max_element(tenths.begin(), tenths.end());
    const double quietest = *std::min_element(tenths.begin(), tenths.end());
    EXPECT_GT(loudest, 1e5) << "the voice is heard";
    EXPECT_LT(quietest, loudest / 20) << "words have gaps between them";
    EXPECT_EQ(energy(spokenFrames + kRate / 20, spokenFrames + kRate / 2), 0.0) << "nothing after the sentence";
}

TEST_F(MatchCommentary, ADamagedFileStartsNothing)
{
    constexpr std::array<std::byte, 4> kTag{std::byte{'T'}, std::byte{'A'}, std::byte{'L'}, std::byte{'K'}};
    const auto tag = std::search(image_.begin(), image_.end(), kTag.begin(), kTag.end());
    ASSERT_NE(tag, image_.end()) << "the directory is stored as it is";
    const auto at = static_cast<size_t>(tag - image_.begin());
    for (size_t change : {size_t{0}, size_t{4}, size_t{6}}) {  // the tag, the bank count, the group count
        std::vector<std::byte> bad = image_;
        bad[at + change] = std::byte{0x7F};
        core::ResFileT* file = core::ResOpenMemory(bad, "damaged");
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(CommentaryStart(file, 1)) << "byte " << change;
        EXPECT_FALSE(SpchIsRunning());
        EXPECT_FALSE(CommentaryRunning());
        (void)core::ResClose(file);
    }
}

}  // namespace
}  // namespace audio::testing
