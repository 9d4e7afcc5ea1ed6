// What the commentary tests share: the phrase library started with the process heap, a clock the test sets, a
// group table, and the pieces that the play callback received.
#pragma once

#include "audio/talk/phrase_library.h"
#include "audio/talk/sentence_builder.h"
#include "content/talk/phrase_bank_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

namespace audio::testing {

namespace talk = content::talk;

inline uint32_t gTalkNow = 0;
inline std::vector<SpchSegment> gTalkSegments;

inline uint32_t TalkClock()
{
    return gTalkNow;
}

inline void TalkPlay(const SpchSegment& segment)
{
    gTalkSegments.push_back(segment);
}

/// One element of `count`, attribute values as given, each a unit long.
inline talk::GroupSpec Group(uint16_t id, uint16_t subId, std::vector<std::vector<uint8_t>> values, uint8_t history = 0)
{
    talk::GroupSpec group;
    group.id = id;
    group.subId = subId;
    group.attributes = static_cast<uint8_t>(values.empty() ? 0 : values[0].size());
    group.history = history;
    for (size_t e = 0; e < values.size(); ++e)
        group.elements.push_back({static_cast<uint16_t>(e), values[e]});
    group.endUnits = static_cast<uint16_t>(values.size());
    return group;
}

/// A phrase of one wording whose one position takes any piece of the group.
inline talk::PhraseSpec OnePiecePhrase(int16_t number, int16_t group, uint16_t priority = 0)
{
    talk::PhraseSpec phrase;
    phrase.number = number;
    phrase.priority = priority;
    phrase.variants.push_back({1, 100, 0, 0, {}, {{group, 0, 0, {}}}});
    return phrase;
}

class TalkLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTalkNow = 0;
        gTalkSegments.clear();
        SpchSetAllocator(std::malloc, std::free);
        ASSERT_EQ(SpchStart(TalkPlay, 7, 44100), 1);
        SpchSetTimeSource(TalkClock);
        SpchSetGroupTable(groupTable_);
    }
    void TearDown() override { SpchStop(); }

    /// Keeps the bytes alive for the test and registers them on the channel.
    std::vector<uint8_t>& Bank(const talk::BankSpec& spec, int channel = 0, int expected = 1)
    {
        banks_.push_back(talk::WriteBank(spec));
        EXPECT_EQ(SpchRegisterBank(banks_.back(), channel), expected);
        return banks_.back();
    }
    int32_t AddGroup(const talk::GroupSpec& spec)
    {
        groups_.push_back(talk::WriteGroup(spec));
        return SpchAddGroup(groups_.back());
    }
    /// The elements of the pieces spoken so far, by their start in units.
    std::vector<uint32_t> SpokenUnits() const
    {
        std::vector<uint32_t> units;
        for (const SpchSegment& segment : gTalkSegments)
            units.push_back(segment.offset / 256);
        return units;
    }

    std::array<SpchGroupEntry, 32> groupTable_{};
    // A deque keeps its elements where they are as it grows, so the registered spans stay valid.
    std::deque<std::vector<uint8_t>> banks_;
    std::deque<std::vector<uint8_t>> groups_;
};

}  // namespace audio::testing
