// The crowd: its rule table's keys and first-match search, a damaged table refused, the target's worked example, the
// smoothing, the spacing of reactions in the ring, and the field's cues chosen by the effect listener.
#include "audio/front/crowd.h"
#include "director_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace audio;
using audio::testing::Director;

// The operator is ORed in unshifted, so its enumerators have to carry their bits above the low 13.
// The mask cuts a negative value's upper bits, which would otherwise overwrite the operator: -3 is
// 0xFFFD and is stored as 0x1FFD.
constexpr uint16_t Key(RuleOperator op, int16_t value)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(op) | (static_cast<uint16_t>(value) & 0x1FFF));
}

// The value here is the situation's side of the comparison; the key carries the value it is tested
// against.
struct KeyCase {
    uint16_t key;
    int16_t value;
    bool holds;
};

TEST(CrowdRules, EachOperatorTestsTheSituationValueAgainstItsSignedThirteenBitValue)
{
    // Greater and Less are tried on the boundary itself, where they must fail, and one step past
    // it. The last two rows are the ends of the 13-bit range: -4096 is stored as 0x1000 and
    // matches only if the reader extends the sign from bit 12.
    const KeyCase cases[] = {
        {Key(RuleOperator::Equal, 5), 5, true},         {Key(RuleOperator::Equal, 5), 4, false},
        {Key(RuleOperator::Equal, -3), -3, true},       {Key(RuleOperator::Greater, 10), 11, true},
        {Key(RuleOperator::Greater, 10), 10, false},    {Key(RuleOperator::Less, -50), -51, true},
        {Key(RuleOperator::Less, -50), -50, false},     {Key(RuleOperator::NotEqual, 0), 1, true},
        {Key(RuleOperator::NotEqual, 0), 0, false},     {Key(RuleOperator::EqualOrCallerTest, 7), 7, true},
        {Key(RuleOperator::Never, 0), 0, false},        {Key(RuleOperator::Always, 0), -4000, true},
        {Key(RuleOperator::Equal, -4096), -4096, true}, {Key(RuleOperator::Equal, 4095), 4095, true},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(CrowdRuleKeyHolds(c.key, c.value), c.holds)
            << std::hex << c.key << " against " << std::dec << c.value;
}

/// A rule table as the sound data holds it: the header, then rows of 12 values and 22 keys.
std::vector<std::byte> Table(const std::vector<std::pair<std::array<int16_t, 12>, std::array<uint16_t, 22>>>& rows)
{
    // The header is five 32-bit words, 20 bytes; the rows are appended behind it.
    std::vector<std::byte> bytes(20);
    // Word 1 is where the first row starts, word 2 the row count, words 3 and 4 the values and
    // keys in a row. ADamagedTableIsRefused patches these words by index, so their order matters
    // there too.
    const std::array<uint32_t, 5> header = {20, 20, static_cast<uint32_t>(rows.size()), 12, 22};
    std::memcpy(bytes.data(), header.data(), sizeof header);
    for (const auto& [values, keys] : rows) {
        // The old size is the new row's offset and has to be read before the resize. A row takes
        // 24 bytes of values and 44 of keys, 68 in all, with no padding between them.
        const size_t at = bytes.size();
        bytes.resize(at + sizeof values + sizeof keys);
        std::memcpy(bytes.data() + at, values.data(), sizeof values);
        std::memcpy(bytes.data() + at + sizeof values, keys.data(), sizeof keys);
    }
    return bytes;
}

// A row with these keys matches any situation, so a test only has to overwrite the keys it wants
// to narrow.
std::array<uint16_t, 22> AlwaysKeys()
{
    std::array<uint16_t, 22> keys{};
    keys.fill(Key(RuleOperator::Always, 0));
    return keys;
}

TEST(CrowdRules, TheFirstRowWhoseKeysAllHoldWins)
{
    auto onlyKindSeven = AlwaysKeys();
    onlyKindSeven[0] = Key(RuleOperator::Equal, 7);
    auto never = AlwaysKeys();
    // The never key sits in the last place, so a search that stopped before key 21 would wrongly
    // accept this row.
    never[21] = Key(RuleOperator::Never, 0);
    // The first value of each row, 1 to 4, tells the rows apart when the result is read back.
    const std::vector<std::byte> bytes =
        Table({{{1}, onlyKindSeven}, {{2}, never}, {{3}, AlwaysKeys()}, {{4}, AlwaysKeys()}});
    const std::optional<CrowdRuleTable> table = CrowdRuleTableOpen(bytes);
    ASSERT_TRUE(table);
    CrowdSituation situation{};
    situation[0] = 7;
    ASSERT_EQ(CrowdRuleFind(*table, situation), 0u);
    // With 3 in field 0, row 0 fails its Equal 7 and row 1 its last key. Rows 2 and 3 both hold,
    // and the lower index has to win.
    situation[0] = 3;
    const std::optional<uint32_t> row = CrowdRuleFind(*table, situation);
    ASSERT_EQ(row, 2u) << "the row with a never key is passed over, and the first always row wins";
    EXPECT_EQ(CrowdRuleValue(*table, *row, RuleValue::KindCode), 3);
}

TEST(CrowdRules, ADamagedTableIsRefused)
{
    // One row of zero values makes 20 + 68 = 88 bytes, the smallest table with a row; each case
    // below spoils one thing about it.
    const std::vector<std::byte> good = Table({{{}, AlwaysKeys()}});
    ASSERT_TRUE(CrowdRuleTableOpen(good));
    EXPECT_FALSE(CrowdRuleTableOpen(std::span(good).first(19))) << "a short header";
    EXPECT_FALSE(CrowdRuleTableOpen(std::span(good).first(good.size() - 1))) << "a row cut short";
    // Works on a copy, so each case starts from the good table with just one header word changed.
    const auto patched = [&good](size_t word, uint32_t value) {
        std::vector<std::byte> bytes = good;
        std::memcpy(bytes.data() + 4 * word, &value, sizeof value);
        return bytes;
    };
    // The count is chosen to defeat 32-bit arithmetic: 0x40000000 rows of 68 bytes come to 17
    // times 2^32, which wraps to 0 and would seem to fit.
    EXPECT_FALSE(CrowdRuleTableOpen(patched(2, 0x40000000))) << "a row count past the end";
    // In 32 bits 0xFFFFFFF0 + 68 wraps to 52, which lies inside the 88 bytes, so the sum has to be
    // made without wrapping.
    EXPECT_FALSE(CrowdRuleTableOpen(patched(1, 0xFFFFFFF0))) << "the first row past the end";
    // A row of 21 keys is shorter, 66 bytes, and would fit in the data, so the size check alone
    // can't catch it; the key count itself has to be compared.
    EXPECT_FALSE(CrowdRuleTableOpen(patched(4, 21))) << "fewer keys than a situation has";
    // 0x7FFFFFFF values of 2 bytes plus 44 bytes of keys wrap to 42 in 32 bits, less than a real
    // row.
    EXPECT_FALSE(CrowdRuleTableOpen(patched(3, 0x7FFFFFFF))) << "a row size that would wrap";
}

// Adds a running match without a rule table to the director's set-up. The crowd's own shared
// object is created here, so Created() is already 1 when a test body begins.
class Crowd : public Director {
protected:
    void SetUp() override
    {
        Director::SetUp();
        CrowdMatchStart(CrowdMatchInfo{});
        ASSERT_TRUE(CrowdExists());
        // Forgets whatever cues the start may have played, so a test sees only those it causes.
        TakeCues();
    }
    void TearDown() override
    {
        // The match ends while the sound system and the registry still run; Director::TearDown
        // takes both down.
        CrowdMatchStop();
        Director::TearDown();
    }
};

TEST_F(Crowd, TheTargetFollowsTheCrowdLevelMoodAndCategoryLevel)
{
    // Level 50: 127 / 255 = 0.49804; times 0.0571428 and the calm factor 4 gives 0.11384, plus 0.5; the full
    // category level of 255 over 127, times 0.6 and 32767, gives 24231.
    CrowdTargetInputs inputs{.crowdLevel = 50, .categoryLevel = 255};
    EXPECT_NEAR(CrowdTargetCompute(inputs), 24231.3f, 2.0f);
    // The same inputs are changed step by step, so each expectation includes the changes before
    // it. Here only the mood factor falls, from 4 to 1, and the target drops to about 20861.
    inputs.moodType = -3;  // factor 1
    EXPECT_NEAR(CrowdTargetCompute(inputs), 2.007874f * (0.498039f * 0.0571428f + 0.5f) * 0.6f * 32767.0f, 2.0f);
    // The critical moment overrides the mood of -3 still set above: mood 3 has the factor 7, and 7
    // times 0.0571428 is the 0.4 below.
    inputs.criticalMoment = true;  // mood 3, and a twentieth before the snap
    inputs.playPhase = 2;
    EXPECT_NEAR(CrowdTargetCompute(inputs), 2.007874f * (0.498039f * 0.4f + 0.5f) * 0.05f * 0.6f * 32767.0f, 2.0f);
    inputs.practiceDrill = true;
    EXPECT_EQ(CrowdTargetCompute(inputs), 0.0f);
}

TEST_F(Crowd, ACheerBoostsTheNextTargetAndTheBoostDecays)
{
    // Crowd level 0 removes the mood term and category level 127 makes the category factor 1, so
    // only the base of 0.5 and the boost remain to be seen.
    const CrowdTargetInputs inputs{.crowdLevel = 0, .categoryLevel = 127};
    const float calm = CrowdTargetCompute(inputs);
    EXPECT_NEAR(calm, 0.5f * 0.6f * 32767.0f, 1.0f);
    ASSERT_EQ(ReactionPost(false, ReactionPayload{}, 1), ReactionOutcome::Posted);
    // The post lifts the base from 0.5 to 0.6. Computing the target also wears the boost down, so
    // the same call made again gives 0.595; an extra call between these lines would break the
    // second expectation.
    EXPECT_NEAR(CrowdTargetCompute(inputs), 0.6f * 0.6f * 32767.0f, 1.0f);
    EXPECT_NEAR(CrowdTargetCompute(inputs), 0.595f * 0.6f * 32767.0f, 1.0f);
}

TEST_F(Crowd, SmoothingStepsTowardTheTargetAndIsSilentAtCategoryLevelZero)
{
    CrowdTargetInputs inputs{.categoryLevel = 255};
    // The arguments are the target, the present level, the inputs and whether the game camera is
    // on. From 0 towards 10000 the step is 200.
    EXPECT_FLOAT_EQ(CrowdSmooth(10000.0f, 0.0f, inputs, false), 200.0f) << "2 in 100 outside the line-up";
    inputs.playPhase = 2;
    EXPECT_FLOAT_EQ(CrowdSmooth(10000.0f, 0.0f, inputs, false), 800.0f);
    EXPECT_FLOAT_EQ(CrowdSmooth(10000.0f, 0.0f, inputs, true), 1600.0f) << "the game camera doubles the target";
    // A proportional step of 8 in 100 would cover only 0.8 of the remaining 10 and never quite
    // arrive, hence the landing.
    EXPECT_FLOAT_EQ(CrowdSmooth(10000.0f, 9990.0f, inputs, false), 10000.0f) << "a last small step lands on it";
    // Level 0 bypasses the smoothing: the result is 0 at once, even from 20000 and with a high
    // target.
    inputs.categoryLevel = 0;
    EXPECT_EQ(CrowdSmooth(30000.0f, 20000.0f, inputs, true), 0.0f);
}

TEST_F(Crowd, ReactionsOfOneKindAreSpacedAndTheRingKeepsFour)
{
    const ReactionPayload payload{};
    // The first argument turns the spacing check on and the last is the kind. This post is at tick
    // 0, from which the ticks below are counted.
    EXPECT_EQ(ReactionPost(true, payload, 5), ReactionOutcome::Posted);
    EXPECT_EQ(ReactionPost(true, payload, 6), ReactionOutcome::Dropped) << "never two in one tick";
    Advance(1);
    EXPECT_EQ(ReactionPost(true, payload, 6), ReactionOutcome::Posted);
    Advance(196);
    EXPECT_EQ(ReactionPost(true, payload, 5), ReactionOutcome::Dropped) << "197 ticks after the last of its kind";
    // Tick 198: kind 5 was last posted at tick 0, so 198 ticks are enough where 197 were not.
    Advance(1);
    EXPECT_EQ(ReactionPost(true, payload, 5), ReactionOutcome::Posted);
    Advance(1);
    EXPECT_EQ(ReactionPost(true, payload, 0), ReactionOutcome::Posted) << "kind 0 is only held back in its tick";
    Advance(1);
    EXPECT_EQ(ReactionPost(true, payload, 44), ReactionOutcome::Posted);
    // Tick 349, 149 after the 44 at tick 200. Kind 9 hasn't been posted yet, so only the 44 can be
    // holding it back.
    Advance(149);
    EXPECT_EQ(ReactionPost(true, payload, 9), ReactionOutcome::Dropped) << "a 44 holds every kind for 150 ticks";
    Advance(1);
    EXPECT_EQ(ReactionPost(true, payload, 9), ReactionOutcome::Posted);
    EXPECT_EQ(ReactionPost(false, payload, 9), ReactionOutcome::Posted) << "without the check nothing is held";
    // An entry counts only while its holder still has a shared object, so a slot that was filled
    // and then released would show up as missing.
    int32_t held = 0;
    for (const ReactionRingEntry& entry : ReactionRing())
        held += entry.holder != nullptr && entry.holder->object != nullptr;
    EXPECT_EQ(held, 4) << "the ring keeps the four last";
    // The seven are kinds 5, 6, 5, 0, 44, 9 and 9; a dropped reaction creates no object.
    EXPECT_EQ(Created(), 1 + 7) << "the crowd and the seven reactions posted";
}

TEST_F(Crowd, WithoutTheCrowdObjectNoReactionIsPosted)
{
    // The sound system goes down between the two matches, so the second start can't create its
    // crowd object. The post below has its spacing check off, so spacing can't be what refuses it.
    CrowdMatchStop();
    (void)SndSystemStop();
    CrowdMatchStart(CrowdMatchInfo{});
    EXPECT_FALSE(CrowdExists());
    EXPECT_EQ(ReactionPost(false, ReactionPayload{}, 2), ReactionOutcome::NoCrowd);
}

TEST_F(Crowd, AHitOutsideAPlayDrawsNoOoh)
{
    // Outside a play nothing: the match's phase is not the live ball here.
    SndEffectListener(SndEvent{.p2 = 1200, .id = static_cast<uint16_t>(SndEventId::PlayerCollision)});
    EXPECT_TRUE(TakeCues().empty());
}

TEST_F(Crowd, TheBallTheKickTheWhistleAndTheBouncesHaveTheirCues)
{
    struct Case {
        uint16_t id;
        int32_t p1;
        int32_t p2;
        int32_t p3;
        std::vector<int32_t> cues;
    };
    // Both sides of a threshold are listed where it matters: 4095 and 4096, 0x3FFF and 0x4000 for
    // a catch, 0x50000 and 0x50001 for a bounce. The three equal whistle rows are deliberate: the
    // listener alternates between two cues, so it keeps state and the order of these rows counts.
    const Case cases[] = {
        {0, 0, 4095, 0, {kCueBallSoft}},
        {0, 0, 4096, 0, {kCueBallMedium}},
        {0, 0, 0x4000, 0, {kCueBallHard}},
        {0, 0, 0x4000, 1, {kCueBallCaughtHard}},
        {0, 0, 0x3FFF, 1, {kCueBallCaughtSoft}},
        {1, 1, 0, 0, {kCueBallTakenClean}},
        {2, 0, 0, 0, {kCueKickFoot}},
        {7, 0x50000, 0, 0, {}},
        {7, 0x50001, 0, 0, {kCueBounceSoft}},
        {7, 0x200001, 0, 0, {kCueBounceHard}},
        {14, 0, 0, 0, {kCueWhistleFirst}},
        {14, 0, 0, 0, {kCueWhistleSecond}},
        {14, 0, 0, 0, {kCueWhistleFirst}},
    };
    for (const Case& c : cases) {
        SndEffectListener(SndEvent{.p1 = c.p1, .p2 = c.p2, .p3 = c.p3, .id = c.id});
        // Taking the cues also forgets them, which lets the first whistle sound again two rows
        // later although the clock hasn't moved.
        EXPECT_EQ(TakeCues(), c.cues) << "event " << c.id << " " << c.p1 << " " << c.p2 << " " << c.p3;
    }
}

}  // namespace

namespace {

TEST_F(Crowd, ATacklesEffortSoundsItsHitInTurnAndQueuesTheLeastUsedCheer)
{
    const auto effort = [](int32_t force) {
        SndEffectListener(SndEvent{.p1 = force, .id = static_cast<uint16_t>(SndEventId::PlayerEffort)});
        std::vector<int32_t> now = TakeCues();
        SndDirectorFrame(1);
        SndDirectorFrame(1);  // the cheer waits two frames
        // TakeCues returns cues in table order, not in order of time. The -1 separates what
        // sounded at once from what came after the two frames.
        now.push_back(-1);
        for (int32_t cue : TakeCues())
            now.push_back(cue);
        return now;
    };
    // The pad's hit at once, then the cheer of the least used free group (group x 4 + 19 + the effort's class).
    EXPECT_EQ(effort(600), (std::vector<int32_t>{kCuePadHitLight, -1, 19}));
    // Each call uses up one group, so the order of the four calls is part of the expectation: 19
    // is group 0, 23 is 1 x 4 + 19 with class 0, 28 is 2 x 4 + 19 with class 1, and 34 is 3 x 4 +
    // 19 with class 3.
    EXPECT_EQ(effort(1200), (std::vector<int32_t>{kCuePadHitLight, -1, 23}));
    EXPECT_EQ(effort(3000), (std::vector<int32_t>{kCuePadHitHeavy, -1, 28}));
    EXPECT_EQ(effort(100), (std::vector<int32_t>{-1, 34})) << "too soft to hit: a cheer of class 3 alone";
}

}  // namespace

namespace {

TEST_F(Crowd, ASoundEventWithAReactionKindPostsTheFirstMatchingRulesReactionAndTakesItsMood)
{
    // Row 0 answers a snap (kind 3) on the third down; row 1 any snap; nothing answers a hand-off (no kind).
    auto thirdDown = AlwaysKeys();
    thirdDown[static_cast<size_t>(SituationField::ReactionKind)] = Key(RuleOperator::Equal, 3);
    thirdDown[static_cast<size_t>(SituationField::Down)] = Key(RuleOperator::Equal, 3);
    // This row also matches a snap on third down, so it has to stand after the narrower row or
    // that one would never be reached.
    auto anySnap = AlwaysKeys();
    anySnap[static_cast<size_t>(SituationField::ReactionKind)] = Key(RuleOperator::Equal, 3);
    // The two rows differ in every value checked below, such as variant 2 against 1 and a final
    // mood of 3 against -1, so an answer from the wrong row can't pass.
    const std::array<int16_t, 12> roar = {0, 2, 1, 0, 300, 100, 2000, 80, 2000, 60, 1000, 3};
    const std::array<int16_t, 12> hush = {2, 1, 0, 0, 150, 20, 3000, 15, 3000, 10, 3000, -1};
    const std::vector<std::byte> rules = Table({{roar, thirdDown}, {hush, anySnap}});
    // The fixture's match was started without rules, so it is started again with the table.
    CrowdMatchStop();
    CrowdMatchStart(CrowdMatchInfo{.ruleTable = rules});
    ASSERT_TRUE(CrowdExists());
    // The restart has created another crowd object, so the count is compared with this point and
    // not with a fixed number.
    const int32_t before = Created();
    SndReactionListener(SndEvent{.id = static_cast<uint16_t>(SndEventId::BallTaken)});
    EXPECT_EQ(Created(), before) << "a hand-off has no reaction";
    SndReactionListener(SndEvent{.id = static_cast<uint16_t>(SndEventId::Snap)});
    EXPECT_EQ(Created(), before + 1);
    const ReactionRingEntry& entry = ReactionRing()[0];  // the opening waits for the first frame
    ASSERT_NE(entry.holder, nullptr);
    // The trigger is the reaction kind that came from the event; the payload's kind is a different
    // number, derived from the row's kind code.
    EXPECT_EQ(entry.trigger, 3);
    EXPECT_EQ(entry.holder->payload.kind, 0) << "kind code 2 is a murmur";
    EXPECT_EQ(entry.holder->payload.variant, 1);
    EXPECT_EQ(entry.holder->payload.segments[1].time, 3000);
    EXPECT_EQ(CrowdMoodType(), -1) << "off the field the down is not 3, so the second row answers";
}

}  // namespace

namespace {

TEST_F(Crowd, TheFinalScoreChoosesTheReactionByWhichSideLeadsAndByTheMargin)
{
    // The first score is side 0's and the second side 1's. All four posts of this test fall in one
    // tick and still go through, and they fill ring slots 0 to 3 in order.
    ASSERT_EQ(ReactionPostGameEnd(21, 14, false), ReactionOutcome::Posted);
    const ReactionPayload& homeAhead = ReactionRing()[0].holder->payload;
    EXPECT_EQ(homeAhead.kind, 2) << "side 1 ends below side 0";
    EXPECT_EQ(homeAhead.variant, 2);
    EXPECT_EQ(homeAhead.segments[0].time, 700);
    ASSERT_EQ(ReactionPostGameEnd(14, 21, false), ReactionOutcome::Posted);
    const ReactionPayload& awayAhead = ReactionRing()[1].holder->payload;
    EXPECT_EQ(awayAhead.kind, 1);
    EXPECT_EQ(awayAhead.variant, 2) << "a margin under 17";
    EXPECT_EQ(awayAhead.segments[0].time, 1000);
    // A margin of 28, against 7 above, and the last argument marks the rivals; the same score
    // without it, below, gets another variant.
    ASSERT_EQ(ReactionPostGameEnd(3, 31, true), ReactionOutcome::Posted);
    const ReactionPayload& rout = ReactionRing()[2].holder->payload;
    EXPECT_EQ(rout.flagB, 1) << "a rout by the rivals";
    EXPECT_EQ(rout.segments[2].level, 90);
    EXPECT_EQ(rout.segments[3].time, 20000);
    ASSERT_EQ(ReactionPostGameEnd(3, 31, false), ReactionOutcome::Posted);
    EXPECT_EQ(ReactionRing()[3].holder->payload.variant, 1);
    EXPECT_EQ(ReactionRing()[3].holder->payload.segments[0].level, 80);
}

}  // namespace
