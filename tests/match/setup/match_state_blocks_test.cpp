// The match's timers and controller reads in a state group of their own, as the game's state module makes it: what
// they register, how their seconds and reads go, and that a restore of the group brings them back.
#include "match/control/controller_reads.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"

#include "core/memory/heap.h"
#include "core/state/state_blocks.h"
#include "tdb/database.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace match {
namespace {

constexpr size_t kArenaBytes = 256 << 10;

// A state group is built from nothing for each test. The order is heap, registry, group, open, and
// TearDown goes back through them in reverse, since each rests on the one before.
class MatchStateBlocks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(2));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaBytes, 16});
        ASSERT_NE(group_, nullptr);
        // ClockInit and AssJoyRegister take no group argument, so they register in the one that is
        // open.
        core::OpenStateBlockGroup(*group_);
    }
    void TearDown() override
    {
        // The reads are let go of while the group's memory still exists. This also runs after
        // tests that never registered them or have already let them go, so the call must do
        // without a block.
        AssJoyUnregister();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

// No ClockInit runs here: the start at 30 and the 60 steps find no block, and the reads answer
// with 0 or false.
TEST_F(MatchStateBlocks, WithoutTheBlockTheClockReadsZeroAndChangesNothing)
{
    EXPECT_FALSE(ClockBlockExists());
    ClockStartTimer(ClockTimer::GameClock, 30);
    ClockTimerCountSteps(ClockTimer::GameClock, 60, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 0);
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock));
    EXPECT_EQ(ClockQuarter(), 0);
}

TEST_F(MatchStateBlocks, TheClockStartsStoppedWithItsQuarterAndBreakLengths)
{
    ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    EXPECT_TRUE(ClockBlockExists());
    EXPECT_EQ(ClockQuarter(), 0);
    struct Case {
        ClockTimer timer;
        int32_t count, length;
    };
    // The two breaks show why count and length are checked apart: they stand at 1 while their
    // lengths are already 120 and 30.
    const Case cases[] = {{ClockTimer::PlayClock, 1, 1},        {ClockTimer::GameClock, 120, 120},
                          {ClockTimer::Elapsed, 1, 1},          {ClockTimer::QuarterBreak, 1, 120},
                          {ClockTimer::ShortBreak, 1, 30},      {ClockTimer::Spare, 1, 1},
                          {ClockTimer::QuarterLength, 120, 120}};
    for (const Case& c : cases) {
        const auto timer = static_cast<int32_t>(c.timer);
        EXPECT_FALSE(ClockTimerIsRunning(c.timer)) << timer;
        EXPECT_EQ(ClockTimerCount(c.timer), c.count) << timer;
        EXPECT_EQ(ClockTimerLength(c.timer), c.length) << timer;
        EXPECT_EQ(ClockTimerTick(c.timer), kModuleClockTick) << timer;
    }
}

TEST_F(MatchStateBlocks, BetweenPlaysTheClocksSecondsLastAnEighthLonger)
{
    ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    ClockStartTimer(ClockTimer::GameClock, 100);
    // The first second is a whole tick in either phase; every later one between plays is 67 steps.
    ClockTimerCountSteps(ClockTimer::GameClock, 180, ClockPhase::InPlay);
    // A tick is 60 steps, so 180 steps in play take 3 seconds off, 100 to 97.
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 97);
    ClockStartTimer(ClockTimer::GameClock, 100);
    // Three seconds take 60 + 67 + 67 = 194 steps. At 193 only two have passed, which gives 98,
    // and one more step gives 97. The 67 is 60 plus an eighth of it, 7.5, with the half dropped.
    ClockTimerCountSteps(ClockTimer::GameClock, 60 + 67 + 67 - 1, ClockPhase::BetweenPlays);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 98) << "one step short of the third second";
    ClockTimerCountSteps(ClockTimer::GameClock, 1, ClockPhase::BetweenPlays);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 97);
    // A timer stops at 0 however many steps pass, and a frozen one ignores them.
    ClockTimerCountSteps(ClockTimer::GameClock, 1'000'000, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 0);
    ClockSetTimer(ClockTimer::PlayClock, 40);
    ClockFreezeTimer(ClockTimer::PlayClock);
    // These 600 steps are lost, not saved up: after the thaw only the next 600 count, 10 seconds,
    // so the clock reads 30 and not 20.
    ClockTimerCountSteps(ClockTimer::PlayClock, 600, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), 40);
    ClockThawTimer(ClockTimer::PlayClock);
    ClockTimerCountSteps(ClockTimer::PlayClock, 600, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), 30);
}

TEST_F(MatchStateBlocks, TheElapsedTimeGoesRoundADay)
{
    ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    // This timer counts up. 86399 is the last second of a day, 24 * 3600 - 1, and one more tick
    // brings it to 0 rather than to 86400.
    ClockSetTimer(ClockTimer::Elapsed, 86399);
    ClockTimerCountSteps(ClockTimer::Elapsed, kModuleClockTick, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::Elapsed), 0);
    ClockSetTimerTick(ClockTimer::Elapsed, 0);
    ClockTimerCountSteps(ClockTimer::Elapsed, 10, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::Elapsed), 0) << "a timer without a tick does not count";
}

TEST_F(MatchStateBlocks, ARestoreBringsTheClockAndTheReadsBack)
{
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    ASSERT_NE(AssJoyRegister(kReadSlots), nullptr);
    ClockStartTimer(ClockTimer::PlayClock, 40);
    AssJoySetSetting(3, 3);
    // Saving also detaches the group, so the modules find no block until a restore attaches it
    // again. The first restore is therefore needed before the clock can be changed below.
    core::SaveStateBlockGroup(*group_);
    EXPECT_FALSE(ClockBlockExists()) << "a detached group has no owners";
    EXPECT_TRUE(AssJoyActionMasks(3).empty());
    core::RestoreStateBlockGroup(*group_);
    ClockStartTimer(ClockTimer::PlayClock, 25);
    AssJoySetSetting(3, 0);
    EXPECT_EQ(AssJoyButtonMap(3)[2], 1) << "setting 0's button map";
    // The same snapshot serves a second time: the 25 and setting 0, written since the first
    // restore, give way to the saved 40 and setting 3.
    core::RestoreStateBlockGroup(*group_);
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), 40);
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::PlayClock));
    EXPECT_EQ(AssJoyButtonMap(3)[2], 2) << "setting 3's button map";
    core::FreeStateBlockSnapshot(*group_);
}

// Builds one frame of input: the listed indexes read as 1.0 and the rest as 0. The indexes are not
// checked against the array's size.
ControllerValues Pressed(std::initializer_list<size_t> values)
{
    ControllerValues pressed{};
    for (size_t value : values)
        pressed[value] = 1.0f;
    return pressed;
}

TEST_F(MatchStateBlocks, AnActionNeedsEveryBitOfItsMask)
{
    struct Case {
        int32_t setting;
        std::initializer_list<size_t> values;
        int32_t action;
        bool set;
    };
    // The numbers in values are input indexes, which the setting maps to bits; an action then
    // tests its own mask. Index 16 is bit 14 under setting 0 but bit 11 under setting 1, so only
    // the latter sets action 41. Action numbers are not bit numbers: index 40 gives bit 21, which
    // belongs to action 10 and not to action 21.
    const Case cases[] = {
        {0, {32, 33}, 56, true},                         // bits 27 and 28
        {0, {32}, 56, false},                            // bit 27 alone
        {0, {32}, 58, true},                             //
        {0, {}, 1, false},                               // never
        {0, {0, 1, 2, 3}, 1, false}, {0, {}, 70, true},  // always
        {1, {16}, 41, true},                             // setting 1: bit 11
        {0, {16}, 41, false},                            // setting 0: bit 14
        {3, {32}, 57, true},                             // setting 3: bit 27
        {0, {40}, 21, false},                            // a5 is bit 21, action 10's
        {0, {40}, 10, true},
    };
    for (const Case& c : cases) {
        const ControllerRead read = AssJoyBuildRead(c.setting, Pressed(c.values));
        EXPECT_EQ(read.Action(c.action), c.set) << "setting " << c.setting << " action " << c.action;
    }
}

TEST_F(MatchStateBlocks, AReadCopiesTheSticksAndMapsTheAxesBySetting)
{
    ControllerValues values{};
    // Each input holds its own index over 100, so a value names its source: 0.12 in stick[4] came
    // from index 12. The first two b values are crossed, b[0] from index 42 and b[1] from 41.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) / 100.0f;
    const ControllerRead zero = AssJoyBuildRead(0, values);
    EXPECT_FLOAT_EQ(zero.stick[0], 0.08f);
    EXPECT_FLOAT_EQ(zero.stick[4], 0.12f);
    EXPECT_FLOAT_EQ(zero.a[0], 0.35f);
    EXPECT_FLOAT_EQ(zero.b[0], 0.42f);
    EXPECT_FLOAT_EQ(zero.b[1], 0.41f);
    // Setting 0's map: a5, b3, b2, b0, b1, b1; setting 3's starts with b0.
    const std::array<float, 6> mapped = {0.40f, 0.44f, 0.43f, 0.42f, 0.41f, 0.41f};
    for (size_t i = 0; i < mapped.size(); ++i)
        EXPECT_FLOAT_EQ(zero.mapped[i], mapped[i]) << i;
    EXPECT_FLOAT_EQ(AssJoyBuildRead(3, values).mapped[0], 0.42f);
    // s0 is 0 but a2 is not: the first input bit is set all the same.
    EXPECT_NE(zero.inputBits & 1u, 0u);
    EXPECT_EQ(AssJoyBuildRead(0, ControllerValues{}).inputBits, 0u);
}

TEST_F(MatchStateBlocks, ASlotLetGoOfReadsZerosUntilTheNextFrame)
{
    core::StateBlock* block = AssJoyRegister(kReadSlots);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AssJoyRegister(kReadSlots + 1), nullptr);
    // Gives every slot the same presses: indexes 32 and 33 become bits 27 and 28, which together
    // make action 56.
    const auto everySlot = [](int32_t) { return std::optional<ControllerValues>(Pressed({32, 33})); };
    AssJoyReadAll(everySlot);
    EXPECT_TRUE(AssJoyGetRead(4).Action(56));
    // One callback does two jobs: without a second block it returns a checksum, and with one it
    // compares, 0 meaning equal.
    const uint32_t checksum = block->callbacks.compareOrChecksum(block->data, nullptr);
    std::vector<std::byte> before(block->size);
    std::memcpy(before.data(), block->data, block->size);
    AssJoyRelease(4);
    EXPECT_FALSE(AssJoyGetRead(4).Action(56));
    EXPECT_TRUE(AssJoyGetRead(5).Action(56));
    EXPECT_NE(block->callbacks.compareOrChecksum(block->data, before.data()), 0u) << "one slot differs";
    EXPECT_NE(block->callbacks.compareOrChecksum(block->data, nullptr), checksum);
    AssJoyReadAll(everySlot);
    EXPECT_TRUE(AssJoyGetRead(4).Action(56));
    EXPECT_EQ(block->callbacks.compareOrChecksum(block->data, before.data()), 0u);
    EXPECT_EQ(AssJoyGetRead(kReadSlots).inputBits, 0u) << "outside the block";
    AssJoyUnregister();
    EXPECT_FALSE(AssJoyRegistered());
    EXPECT_EQ(AssJoyGetRead(4).inputBits, 0u);
}

TEST_F(MatchStateBlocks, ThePlaybookBlockTakesTheAttachedPlaybooksAndKeepsThePreviousPlay)
{
    using namespace core::literals;
    ASSERT_EQ(tdb::DbInit(), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbAttach("PBD1"_cc), tdb::DbResult::Ok);
    EXPECT_EQ(PlaybookSelectionOf(0, 0), nullptr);
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    // The block is given values first, so the zeros read after the reset prove that it was
    // emptied.
    PlaybookFlagsSet(0x6);
    PlaybookPushSelection(1, 9, 9, 9, 9);
    PlaybookBlockReset();
    EXPECT_EQ(PlaybookTeamDatabase(), std::nullopt) << "no team copy is attached";
    EXPECT_EQ(PlaybookPlainDatabase(), "PBD1"_cc);
    EXPECT_EQ(PlaybookTrailerValue(), -1);
    EXPECT_EQ(PlaybookFlags(), 0u) << "a reset empties the block";
    EXPECT_EQ(PlaybookSideValueB(1), 0);
    EXPECT_EQ(PlaybookCandidateFlag(0, 4), 1) << "the fifth candidate is always flagged";
    EXPECT_EQ(PlaybookCandidateFlag(0, 0), 0);
    EXPECT_EQ(PlaybookCandidateFlag(0, 5), 0);

    PlaybookPushSelection(0, 7, 1, 2, 3);
    // This writes into the current selection in place. The next push must move the play along with
    // the head values, or the previous entry would lose its type code.
    PlaybookSelectionOf(0, 0)->play.typeCode = 11;
    PlaybookPushSelection(0, 8, 4, 5, 6);
    const PlaybookSelection* previous = PlaybookSelectionOf(0, 1);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->head[2], 3);
    EXPECT_EQ(previous->play.typeCode, 11) << "the previous play is the one current before the push";
    // The second push passed 8 and then 4, 5, 6: the 8 is kept as the side's value and the three
    // after it as the head.
    EXPECT_EQ(PlaybookSelectionOf(0, 0)->head[0], 4);
    EXPECT_EQ(PlaybookSideValueB(0), 8);
    EXPECT_EQ(PlaybookSelectionOf(2, 0), nullptr);
    EXPECT_EQ(PlaybookSelectionOf(0, 8), nullptr);

    SetPlaybookOverride("PBT2"_cc);
    PlaybookBlockRelease();
    EXPECT_FALSE(PlaybookBlockExists());
    EXPECT_EQ(PlaybookOverrideCode(), std::nullopt);
    EXPECT_EQ(PlaybookTrailerValue(), -1);
    // The fixture doesn't start the database, so the test that did also shuts it down.
    tdb::DbShutdown();
}

}  // namespace
}  // namespace match
