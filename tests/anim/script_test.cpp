// Event scripts walked by cursors: timing, loops, holds, events with their operands, seeking and scanning.

#include "anim/script.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace anim {
namespace {

// A period of 16 is one tick a key, so with the default an advance of 1.0f moves one key on.
AnimScript Script(std::initializer_list<uint16_t> words, uint8_t period = 16, uint8_t flags = 0)
{
    return AnimScript{period, flags, std::vector<uint16_t>(words)};
}

constexpr uint16_t kEvent = kWordEventFirst;

struct Heard {
    uint16_t word;
    uint16_t anim;
    void* owner;
    int32_t operand;
};
// Global because the callback is a plain function with no state of its own; the fixture empties it
// before each test.
std::vector<Heard> heard;

// Reads the operand for event code 7 only and returns 1 just then, so a script can hold both an
// operand the callback takes and one it leaves for the walk to pass over.
uint8_t Hear(void* owner, uint16_t word, uint16_t anim)
{
    int32_t operand = 0;
    const bool reads = (word & kWordEventCodeMask) == 7 && (word & kWordHasOperand) != 0;
    if (reads)
        operand = AnimScriptReadOperand();
    heard.push_back({word, anim, owner, operand});
    return reads ? 1 : 0;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heard.clear();
        AnimEventCallbacksSet(Hear, nullptr);
    }
    // The callbacks outlive a test, so they are removed here; otherwise Hear would go on
    // collecting events for tests outside this fixture.
    void TearDown() override { AnimEventCallbacksSet(nullptr, nullptr); }

    /// The keys passed, advancing by dt until the end or the limit.
    static std::vector<uint16_t> Play(AnimCursor& cursor, float dt, int limit = 100)
    {
        // The key set by AnimCursorInit comes first, before any advance, so the list begins with
        // the script's opening key.
        std::vector<uint16_t> keys{cursor.currentKey};
        // The limit is what stops a script that restarts, as it never reports an end.
        for (int i = 0; i < limit; ++i) {
            const int ended = AnimCursorAdvance(cursor, dt);
            // Only changes are recorded: a key that lasts several advances appears once. The key
            // is looked at before the end is, so the last one is not lost.
            if (cursor.currentKey != keys.back())
                keys.push_back(cursor.currentKey);
            if (ended)
                break;
        }
        return keys;
    }
};

TEST_F(ScriptTest, OneKeyEndsAtOnceWithTheNextKeyOnTheCurrent)
{
    const AnimScript script = Script({5, kWordEnd});
    AnimCursor cursor;
    // Init already looks for the second key. Here it meets the end word instead, so it reports 1
    // and the next key stays equal to the current one.
    EXPECT_EQ(AnimCursorInit(cursor, &script), 1);
    EXPECT_EQ(cursor.currentKey, 5);
    EXPECT_EQ(cursor.nextKey, 5);
}

TEST_F(ScriptTest, LongAdvanceStepsSeveralKeysAndKeepsElapsedExact)
{
    const AnimScript script = Script({0, 1, 2, 3, 4, 5, 6, kWordEnd}, 32);  // two ticks a key
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    // Keys 0 and 1 use up four of the five ticks, and the one left over is half of key 2's two
    // ticks, hence the fraction of 0.5.
    EXPECT_EQ(AnimCursorAdvance(cursor, 5.0f), 0);
    EXPECT_EQ(cursor.currentKey, 2);
    EXPECT_EQ(cursor.nextKey, 3);
    EXPECT_FLOAT_EQ(cursor.fraction, 0.5f);
    EXPECT_FLOAT_EQ(cursor.elapsed, 5.0f);
    EXPECT_EQ(AnimCursorAdvance(cursor, 0.25f), 0);
    EXPECT_FLOAT_EQ(cursor.elapsed, 5.25f);
    // 5.25 + 20 ticks is far past the script's 12, so the cursor stops on the last key with its
    // fraction held at 1.
    EXPECT_EQ(AnimCursorAdvance(cursor, 20.0f), 1);
    EXPECT_FLOAT_EQ(cursor.fraction, 1.0f);
    EXPECT_EQ(cursor.currentKey, 6);
    EXPECT_FLOAT_EQ(AnimScriptDuration(&script), 12.0f);  // (7 - 1) keys of 2 ticks
    EXPECT_EQ(AnimScriptFrameCount(&script), 7);
}

TEST_F(ScriptTest, LoopBodiesRunCountPlusOneTimes)
{
    struct Case {
        uint16_t count;
        std::vector<uint16_t> keys;
    };
    // The word after the loop end counts the repeats beyond the first pass: 0 plays the body once,
    // and 2 plays the keys 1, 2 three times.
    for (const Case& c : {Case{0, {0, 1, 2, 3}}, Case{2, {0, 1, 2, 1, 2, 1, 2, 3}}}) {
        const AnimScript script = Script({0, kWordLoopBegin, 1, 2, kWordLoopEnd, c.count, 3, kWordEnd});
        AnimCursor cursor;
        ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
        EXPECT_EQ(Play(cursor, 1.0f), c.keys) << "count " << c.count;
    }
}

TEST_F(ScriptTest, EachLoopRepetitionReturnsToTheLoopsStartTime)
{
    const AnimScript script = Script({0, kWordLoopBegin, 1, 2, kWordLoopEnd, 1, 3, kWordEnd});
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    std::vector<float> elapsedAtKeyOne;
    for (int i = 0; i < 8; ++i) {
        AnimCursorAdvance(cursor, 1.0f);
        if (cursor.currentKey == 1)
            elapsedAtKeyOne.push_back(cursor.elapsed);
    }
    ASSERT_EQ(elapsedAtKeyOne.size(), 2u);
    // Elapsed is a place in the script and not the total time played: the second pass reads the
    // same value at key 1, not one that is two ticks later.
    EXPECT_FLOAT_EQ(elapsedAtKeyOne[0], elapsedAtKeyOne[1]);
}

TEST_F(ScriptTest, HoldLengthensTheCurrentKey)
{
    const AnimScript script = Script({0, kWordHold, 32, 1, 2, kWordEnd});
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    EXPECT_FLOAT_EQ(cursor.left, 1.0f + 2.0f);  // read on the way to the second key, it holds the first
    // 2.5 ticks are still inside the lengthened 3, and one more makes 3.5, which is half a tick
    // into key 1.
    AnimCursorAdvance(cursor, 2.5f);
    EXPECT_EQ(cursor.currentKey, 0);
    AnimCursorAdvance(cursor, 1.0f);
    EXPECT_EQ(cursor.currentKey, 1);
}

TEST_F(ScriptTest, EventsFireInOrderWithTheirOwnerAndOperands)
{
    int owner = 0;
    // Event 7 has its operand read by Hear, while event 2 leaves its 99 unread. If the walk did
    // not skip that word itself, 99 would turn up as a key frame.
    const AnimScript script = Script({0, kEvent | 1, 1, kEvent | 7 | kWordHasOperand, 0x0FFE,
                                      kEvent | 2 | kWordHasOperand, 99, 2, kEvent | 3, kWordEnd});
    // The anim and owner must be pushed before Init and popped after the last advance, because
    // Init already fires the events that lie before the second key, here event 1.
    AnimContextPushAnim(42);
    AnimContextPushOwner(&owner);
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    Play(cursor, 1.0f);
    AnimContextPopOwner();
    AnimContextPopAnim();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].word, kEvent | 1);
    EXPECT_EQ(heard[1].word, kEvent | 7 | kWordHasOperand);
    EXPECT_EQ(heard[1].operand, 0xFFFE);                     // -2 in 12 bits, delivered as a 16-bit pattern
    EXPECT_EQ(heard[2].word, kEvent | 2 | kWordHasOperand);  // its operand was passed over, not read as a key
    EXPECT_EQ(heard[3].word, kEvent | 3);
    for (const Heard& h : heard) {
        EXPECT_EQ(h.anim, 42);
        EXPECT_EQ(h.owner, &owner);
    }
    EXPECT_EQ(cursor.currentKey, 2);
}

TEST_F(ScriptTest, TwoWordOperandsAreTwentyEightBitsWide)
{
    // Static, so that the lambda below can write to it without a capture; a lambda with captures
    // does not convert to a plain function pointer.
    static int32_t read = 0;
    AnimEventCallbacksSet(
        [](void*, uint16_t, uint16_t) -> uint8_t {
            read = AnimScriptReadOperand();
            return 1;
        },
        nullptr);
    // The first operand word gives its low 12 bits and the second all 16: 0xFFF above 0xFFF0 is
    // 0xFFFFFF0, which is -16 when sign-extended from 28 bits. That the next key is 1 shows both
    // words were consumed.
    const AnimScript script = Script({0, kEvent | kWordHasOperand, 0x1FFF, 0xFFF0, 1, kWordEnd});
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    EXPECT_EQ(read, -16);
    EXPECT_EQ(cursor.nextKey, 1);
}

TEST_F(ScriptTest, SeekFindsTheEndOfEveryScriptAndMissesAbsentEvents)
{
    AnimCursor cursor;
    const AnimScript ending = Script({0, kEvent | 5, 1, kWordEnd});
    const AnimScript looping = Script({0, 1, kWordRestart});
    EXPECT_TRUE(AnimEventSeek(cursor, &ending, kWordEnd));
    EXPECT_TRUE(AnimEventSeek(cursor, &ending, kEvent | 5));
    EXPECT_FALSE(AnimEventSeek(cursor, &ending, kEvent | 6));
    // This script has no end word, so the search has to give up at the restart instead of going
    // round again.
    EXPECT_FALSE(AnimEventSeek(cursor, &looping, kEvent | 6));
    EXPECT_FALSE(AnimEventSeek(cursor, &ending, 1));  // key frames are passed over, whatever their number
    const AnimScript timed = Script({0, 1, 2, kEvent | 9, 3, kWordEnd});
    EXPECT_FLOAT_EQ(AnimEventTime(&timed, kEvent | 9), 3.0f);  // a key period for each key before it
}

TEST_F(ScriptTest, PeriodChangesRescaleTheTimes)
{
    const AnimScript script = Script({0, 1, 2, 3, kWordEnd}, 16);
    AnimCursor cursor;
    ASSERT_EQ(AnimCursorInit(cursor, &script), 0);
    AnimCursorAdvance(cursor, 0.5f);
    // The new period is in ticks a key. Half of the one-tick key had passed, so both elapsed and
    // left go from 0.5 to 1.0 and the cursor keeps its place between the keys.
    AnimCursorSetSpeed(cursor, 2.0f);
    EXPECT_FLOAT_EQ(cursor.period, 2.0f);
    EXPECT_FLOAT_EQ(cursor.elapsed, 1.0f);
    EXPECT_FLOAT_EQ(cursor.left, 1.0f);
    // The duration is shared among all 4 keys, whereas AnimScriptDuration leaves the last key out
    // and counts 6 periods for 7 keys.
    AnimCursorSetDuration(cursor, 1.0f);  // 60 ticks over 4 keys
    EXPECT_FLOAT_EQ(cursor.period, 15.0f);

    // With a period of 0 there is no ratio to scale by: 3 / 0 would put an infinity or a NaN into
    // the times, so they must stay at 0.
    AnimCursorSetPeriod(cursor, 0);
    AnimCursorSetSpeed(cursor, 3.0f);
    EXPECT_EQ(cursor.left, 0);
    EXPECT_EQ(cursor.elapsed, 0);

    // The cursor of a freed track has no script: pacing it changes nothing.
    AnimCursor empty;
    AnimCursorSetSpeed(empty, 2.0f);
    EXPECT_EQ(empty.script, nullptr);
    EXPECT_EQ(empty.period, AnimCursor{}.period);
}

TEST_F(ScriptTest, DamagedScriptsCannotRunAwayOrOverrun)
{
    AnimCursor cursor;
    // No end word at all: reading past the words is the end.
    const AnimScript unended = Script({0, 1});
    ASSERT_EQ(AnimCursorInit(cursor, &unended), 0);
    // Init succeeds because a second key exists. Five ticks then run past the last word, which
    // ends the script just as an end word would.
    EXPECT_EQ(AnimCursorAdvance(cursor, 5.0f), 1);
    // A restart with no key frame would repeat for ever.
    const AnimScript keyless = Script({kEvent | 1, kWordRestart});
    EXPECT_EQ(AnimCursorInit(cursor, &keyless), 1);
    // A third loop level is ignored rather than written past the cursor's two frames.
    const AnimScript deep = Script({kWordLoopBegin, kWordLoopBegin, kWordLoopBegin, 0, kWordLoopEnd, 1, kWordLoopEnd, 0,
                                    kWordLoopEnd, 0, 1, kWordEnd});
    // The third begin gets no frame, so three loop ends have to share two frames, and the walk
    // must still come out at the closing key 1.
    ASSERT_EQ(AnimCursorInit(cursor, &deep), 0);
    EXPECT_LE(cursor.loopDepth, kMaxLoopDepth);
    EXPECT_EQ(Play(cursor, 1.0f).back(), 1);
    // A zero period steps one key an advance instead of never catching up.
    const AnimScript looping = Script({0, 1, kWordRestart});
    ASSERT_EQ(AnimCursorInit(cursor, &looping), 0);
    // The script restarts for ever, so no end word would break the walk either; the call returning
    // at all is half of what is checked.
    cursor.period = 0;
    EXPECT_EQ(AnimCursorAdvance(cursor, 1.0f), 0);
}

TEST(AnimSystem, StartAndStopReportTwiceAndNotStarted)
{
    // The system and its clock are process-wide, so this test stops both again, or a later start
    // would report that they are already running.
    EXPECT_EQ(AnimSystemStart(BankFormat::Packed), core::ErrorCode::Ok);
    EXPECT_EQ(AnimSystemStart(BankFormat::Packed), core::ErrorCode::AnimAlreadyStarted);
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::AnimAlreadyStarted);
    EXPECT_TRUE(AnimSystemIsUp());
    EXPECT_EQ(AnimBankFormat(), BankFormat::Packed);
    EXPECT_EQ(AnimSystemStop(), core::ErrorCode::Ok);
    EXPECT_EQ(AnimSystemStop(), core::ErrorCode::AnimNotStarted);
    // The clock starts after the system has stopped, so it doesn't depend on it. The refused
    // second start must leave the rate at 60.
    EXPECT_EQ(AnimClockStart(60), core::ErrorCode::Ok);
    EXPECT_EQ(AnimClockStart(30), core::ErrorCode::AnimClockAlreadyStarted);
    EXPECT_FLOAT_EQ(AnimClockRate(), 60);
    EXPECT_EQ(AnimClockStop(), core::ErrorCode::Ok);
    EXPECT_EQ(AnimClockStop(), core::ErrorCode::AnimClockNotStarted);
}

}  // namespace
}  // namespace anim
