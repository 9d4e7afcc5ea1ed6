/*
 * Exercises the state block group, the arena heap behind it, and the modules that keep data there:
 * random streams, record logs, the tick clock and the focus list. The fixture opens one group; a
 * test registers blocks, sets callbacks, commits, changes the data, then saves, restores, copies
 * or destroys the group and checks what comes back. Callback lambdas capture nothing, so they
 * report through namespace-scope variables that a test resets before the step it measures. The
 * group writes to the registered owner pointers when it attaches, detaches or goes, so an owner
 * must outlive that or the test must destroy the group itself.
 */
#include "core/crc32.h"
#include "core/random/no_repeat_picker.h"
#include "core/random/random_streams.h"
#include "core/state/focus_list.h"
#include "core/state/record_log.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

// The containment checks and the byte-for-byte arena comparison rely on this matching the size
// given to the group: 64 << 10 is 65536 bytes.
constexpr uint32_t kArenaSize = 64 << 10;

/// The registry with an open match group, as the in-game state module makes them.
class StateGroup : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry comes before the group, and TearDown undoes the two in the opposite order.
        // If an assertion fails here, `group` stays null, which TearDown accepts.
        ASSERT_TRUE(CreateStateBlockRegistry(3));
        group = CreateStateBlockGroup(kMatchGroup, 60, {"STATE", MemHeapId::State, SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group, nullptr);
        OpenStateBlockGroup(*group);
    }
    void TearDown() override
    {
        // Null here means the test destroyed the group early through std::exchange, and a second
        // destroy must not follow.
        if (group)
            DestroyStateBlockGroup(*group);
        DestroyStateBlockRegistry();
        EXPECT_FALSE(MemFindHeap(MemHeapId::State)) << "the arena goes with its group";
    }

    // Owned by the fixture. A test that destroys the group has to null or replace this pointer as
    // well, or TearDown would destroy it again.
    StateBlockGroup* group = nullptr;
};

// Receives the number of each block whose fix-up runs, in call order.
std::vector<int> visits;

// Holds the block's registration index, so that the visiting order can be compared as a list of
// plain numbers.
struct Numbered {
    int number;
};

// Registers eight blocks of mixed kinds, then detaches and reactivates the group to record the
// fix-up order. Kind decides first; within one kind the later registration wins. The two Ordinary
// blocks are numbers 0 and 3, so the list ends in 3, 0.
TEST_F(StateGroup, BlocksAreVisitedFromTheHighestKindAndTheNewestFirst)
{
    using enum StateBlockKind;
    const StateBlockKind kinds[] = {Ordinary, Players, Props, Ordinary, ChainGang, Referees, Balls, BallBoys};
    // Sized before the loop because registration keeps hold of each element: commit, detach and
    // destroy write to it later. Growing the vector afterwards could move the elements away from
    // under the group.
    std::vector<Numbered*> owners(std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        StateBlock* block = RegisterStateBlock(kMatchGroup, owners[i], "test"_cc, kinds[i]);
        ASSERT_NE(block, nullptr);
        // The owner is not attached until the commit, so the payload is reached through the block.
        static_cast<Numbered*>(StateBlockData(*block))->number = static_cast<int>(i);
        StateBlockSetCallbacks(*block,
                               {.fixUp = [](void* data) { visits.push_back(static_cast<Numbered*>(data)->number); }});
        CommitStateBlock(*block);
        EXPECT_EQ(owners[i]->number, static_cast<int>(i)) << "the commit attaches the owner";
    }
    EXPECT_EQ(MemGetDefaultHeapId(), MemHeapId::Main) << "the commit gives the default heap back";
    // Drops whatever was recorded during registration, leaving just the order of the activation
    // below.
    visits.clear();
    SaveStateBlockGroup(*group);
    EXPECT_EQ(owners[0], nullptr) << "a detached group has no owners";
    // The return value is the group that was active before; the save has just detached this one,
    // so there is none.
    EXPECT_EQ(ActivateStateBlockGroup(*group), nullptr);
    EXPECT_EQ(visits, (std::vector{2, 6, 4, 7, 5, 1, 3, 0}))
        << "props, balls, chain gang, ball boys, referees, players";
    EXPECT_EQ(owners[3]->number, 3);
    DestroyStateBlockGroup(*std::exchange(group, nullptr));  // while the owners still exist
    EXPECT_EQ(owners[3], nullptr);
}

// One part of the state lies in the block and one in a separate allocation. A restore has to bring
// back both, and the pointer between them stays valid because the arena returns at the same
// address.
struct Counter {
    int value;
    int* extra;  ///< allocated by init, inside the arena
};

// At namespace scope because TearDown destroys the group after the test body has ended, and that
// still writes to the owner pointer.
Counter* counter = nullptr;
int fixUps = 0;

// Registers the block behind `counter` and commits it. Afterwards `*extra` is 7, while `value` is
// left for the test to set. Returns null without setting callbacks when the registration is
// refused.
StateBlock* RegisterCounter()
{
    StateBlock* block = RegisterStateBlock(kMatchGroup, counter, "cntr"_cc);
    if (!block)
        return nullptr;
    StateBlockSetCallbacks(*block, {.init =
                                        [](void* data) {
                                            auto* c = static_cast<Counter*>(data);
                                            // Names no heap, so it uses the default one. That has
                                            // to be the arena while init runs, or a snapshot of
                                            // the arena would miss this integer.
                                            c->extra = static_cast<int*>(MemAlloc(sizeof(int)));
                                            *c->extra = 7;
                                        },
                                    .fixUp = [](void*) { ++fixUps; }});
    CommitStateBlock(*block);
    return block;
}

TEST_F(StateGroup, RestoreBringsBackTheArenaAndEveryAllocationInIt)
{
    ASSERT_NE(RegisterCounter(), nullptr);
    std::byte* arena = MemHeapBase(MemHeapId::State);
    EXPECT_TRUE(reinterpret_cast<std::byte*>(counter->extra) > arena &&
                reinterpret_cast<std::byte*>(counter->extra) < arena + kArenaSize)
        << "what init allocates lands in the arena";
    // Allocating a snapshot also fills it with the present state; the second half of this test
    // depends on that.
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    ActivateStateBlockGroup(*group);
    counter->value = 1;
    *counter->extra = 8;
    StoreStateBlockSnapshot(*group);
    // Taken while the arena holds the counter's allocations but not yet `later`. It is compared at
    // the end, when `later` has been freed and the free of `extra` undone, so the counts must
    // agree.
    const MemHeapStats saved = MemStats(MemHeapId::State);

    counter->value = 2;
    *counter->extra = 9;
    void* later = MemAllocInHeap(MemHeapId::State, 500);
    ASSERT_NE(later, nullptr);
    // The save below detaches the owner and nulls `counter`, so this copy of the address is the
    // way into the arena until the restore.
    Counter* const data = counter;
    fixUps = 0;
    SaveStateBlockGroup(*group);  // stores again: the arena now holds 2 and 9
    // Written while the group is detached. The stored 2 must replace this 3, not the 1 from the
    // earlier store.
    data->value = 3;
    RestoreStateBlockGroup(*group);
    EXPECT_EQ(fixUps, 1);
    ASSERT_EQ(counter, data) << "the owner is attached again";
    EXPECT_EQ(counter->value, 2);
    EXPECT_EQ(*counter->extra, 9);

    // This store holds 2, but the snapshot is freed two steps later. The new one is taken with
    // `value` at 4 and `later` already gone, so the restore gives 4 and not 2.
    StoreStateBlockSnapshot(*group);
    MemFree(later);
    counter->value = 4;
    FreeStateBlockSnapshot(*group);
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    counter->value = 5;
    // Frees live arena memory on purpose. The restore must return the integer's contents and also
    // the heap's own record that the block is in use.
    MemFree(counter->extra);
    RestoreStateBlockGroup(*group);
    EXPECT_EQ(counter->value, 4);
    EXPECT_EQ(*counter->extra, 9) << "a free after the snapshot is undone";
    EXPECT_EQ(MemStats(MemHeapId::State).usedBlocks, saved.usedBlocks) << "the snapshot also has the arena's blocks";
    FreeStateBlockSnapshot(*group);
}

// Follows one value through three places. The clone is refreshed at 11, the live group is snapshot
// at 12, and 13 is written while the clone is active. Switching back gives 12, and copying the
// clone over the group gives 11, so the 13 is lost with the switch.
TEST_F(StateGroup, ClonesTakeTurnsWithTheLiveGroup)
{
    ASSERT_NE(RegisterCounter(), nullptr);
    ActivateStateBlockGroup(*group);
    counter->value = 10;
    // The clone's storage comes from the main heap, outside the arena it copies.
    StateBlockGroup* clone = CloneStateBlockGroup(MemHeapId::Main, *group);
    ASSERT_NE(clone, nullptr);
    counter->value = 11;

    fixUps = 0;
    // The destination comes first. This replaces the 10 the clone was created with by 11.
    CopyStateBlockGroup(*clone, *group);
    EXPECT_EQ(fixUps, 0) << "copying into a detached clone runs no fix-up";
    counter->value = 12;
    // The live group returns to this 12 after the clone's turn.
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    EXPECT_EQ(ActivateStateBlockGroup(*clone), group);
    EXPECT_EQ(counter->value, 11) << "the clone holds the state it was copied at";
    EXPECT_EQ(fixUps, 1);
    counter->value = 13;
    // Runs the second fix-up, after the one for activating the clone; the copy below adds the
    // third.
    EXPECT_EQ(ActivateStateBlockGroup(*group), clone);
    EXPECT_EQ(counter->value, 12) << "the live group's snapshot comes back";

    CopyStateBlockGroup(*group, *clone);
    EXPECT_EQ(fixUps, 3) << "copying into the live group runs the fix-ups";
    EXPECT_EQ(counter->value, 11) << "the clone's copy, which its activation did not change";
    DestroyStateBlockClone(*clone);
    EXPECT_EQ(counter->value, 11) << "destroying a clone leaves the group";
    EXPECT_EQ(*counter->extra, 7);
    FreeStateBlockSnapshot(*group);
}

// A registration is refused both for a group that is detached and for a group number that was not
// created. The default heap must still be the main one afterwards: a refused call may not leave
// the arena selected.
TEST_F(StateGroup, RegistrationNeedsAnAttachedGroup)
{
    DetachStateBlockGroup(*group);
    Counter* owner = nullptr;
    EXPECT_EQ(RegisterStateBlock(kMatchGroup, owner, "none"_cc), nullptr);
    EXPECT_EQ(RegisterStateBlock(5, owner, "none"_cc), nullptr);
    EXPECT_EQ(MemGetDefaultHeapId(), MemHeapId::Main);
}

TEST(Crc32, ChainsOverPiecesAndMatchesThePublishedCheck)
{
    constexpr std::string_view kCheck = "123456789";
    const auto bytes = std::as_bytes(std::span(kCheck));
    EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
    // The checksum of the first four bytes is passed as the starting value for the other five, and
    // must give the same result as a single pass over all nine.
    EXPECT_EQ(Crc32(bytes.subspan(4), Crc32(bytes.first(4))), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

/// Draws a run from the game stream; the check value and count go with the results.
std::vector<int64_t> DrawRun()
{
    std::vector<int64_t> draws;
    for (int i = 0; i < 20; ++i) {
        // The range changes each round, so the check value is fed different numbers and not one
        // repeated range.
        draws.push_back(RandomInRange(RandomStream::Game, 1000 + i));
        // Scaled up before the cast, because a fraction below one would otherwise truncate to 0
        // and compare equal whatever was drawn.
        draws.push_back(static_cast<int64_t>(RandomUnit(RandomStream::Game) * 1e9));
        draws.push_back(RandomBetween(RandomStream::Game, -5, 5));
    }
    draws.push_back(RandomDrawCountAndSeed());
    // Must stay the last element: the compact record test reads it with back().
    draws.push_back(*RandomCheckEntry().value);
    return draws;
}

// The first run moves the streams away from their seeded state, so the restore has to return to a
// point in mid-sequence and could not pass by seeding again.
TEST_F(StateGroup, RandomStreamsRepeatTheirDrawsAfterARestore)
{
    ASSERT_NE(CreateRandomStreams(kRandomStreamCount, 1234), nullptr);
    (void)DrawRun();
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    const std::vector<int64_t> first = DrawRun();
    RestoreStateBlockGroup(*group);
    EXPECT_EQ(DrawRun(), first) << "the arena's copy";
    FreeStateBlockSnapshot(*group);
}

// Saves through the block's own callbacks into a buffer outside the arena, draws from both
// streams, then restores. The game stream repeats its run, while the scene stream carries on from
// where it was, since the record does not cover it.
TEST_F(StateGroup, RandomStreamsCompactRecordRestoresTheGameStream)
{
    StateBlock* block = CreateRandomStreams(kRandomStreamCount, 99);
    ASSERT_NE(block, nullptr);
    std::vector<std::byte> record(block->saveCallbacks.recordSize());
    block->saveCallbacks.save(StateBlockData(*block), record.data());
    const float scene = RandomUnit(RandomStream::Scene);
    const std::vector<int64_t> first = DrawRun();
    // Given a null second argument, the callback returns the current check value, which DrawRun
    // put last.
    EXPECT_EQ(first.back(), block->callbacks.compareOrChecksum(StateBlockData(*block), nullptr));
    block->saveCallbacks.restore(StateBlockData(*block), record.data());
    EXPECT_EQ(DrawRun(), first);
    // Had the scene stream been restored too, this draw would repeat `scene` exactly.
    EXPECT_NE(RandomUnit(RandomStream::Scene), scene) << "the scene stream runs on";
}

// Traces the check value by hand. A ranged draw xors the range in and adds 7: 0 becomes 8, then (8
// ^ 1) + 7 = 16. A unit draw takes 16 to 17. The combined count and seed starts at the seed, 5,
// and three draws make it 8. Scene draws change neither.
TEST_F(StateGroup, RandomStreamsCountAndCheckTheGameStreamOnly)
{
    ASSERT_NE(CreateRandomStreams(kRandomStreamCount, 5), nullptr);
    EXPECT_EQ(RandomDrawCountAndSeed(), 5u);
    // Points at the live value, so each later read sees the draws made in between.
    const uint32_t* check = RandomCheckEntry().value;
    EXPECT_EQ(RandomCheckEntry().tag, "RAND"_cc);
    // A range of 1 leaves 0 as the sole possible result, which makes the expected check value
    // independent of the generator.
    EXPECT_EQ(RandomInRange(RandomStream::Game, 1), 0);
    EXPECT_EQ(*check, (0u ^ 1u) + 7u);
    EXPECT_EQ(RandomInRange(RandomStream::Game, 1), 0);
    EXPECT_EQ(*check, (8u ^ 1u) + 7u) << "the range enters the check, not the result";
    (void)RandomUnit(RandomStream::Game);
    EXPECT_EQ(*check, 17u);
    EXPECT_EQ(RandomDrawCountAndSeed(), 8u);
    for (int i = 0; i < 10; ++i)
        (void)RandomInRange(RandomStream::Scene, 100);
    EXPECT_EQ(*check, 17u);
    EXPECT_EQ(RandomDrawCountAndSeed(), 8u);
    ResetRandomCheck();
    EXPECT_EQ(*check, 0u);
    for (int i = 0; i < 1000; ++i) {
        const float between = RandomFloatBetween(RandomStream::Scene, 2, 5);
        // The upper bound is accepted here, and RandomBetween below likewise includes both ends.
        ASSERT_TRUE(between >= 2 && between <= 5);
        const int32_t inclusive = RandomBetween(RandomStream::Scene, 3, 4);
        ASSERT_TRUE(inclusive == 3 || inclusive == 4);
    }
}

// Rebuilds the group and seeds it alike, then expects both streams to give the same numbers. Draws
// are stored in pairs, game at even positions and scene at odd ones, and must be replayed in that
// interleaving.
TEST_F(StateGroup, OneSeedGivesOneSequenceOnEveryStream)
{
    ASSERT_NE(CreateRandomStreams(kRandomStreamCount, 77), nullptr);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(RandomUnit(RandomStream::Game));
        first.push_back(RandomUnit(RandomStream::Scene));
    }
    DestroyStateBlockGroup(*group);
    // The result goes back into the fixture's pointer, so TearDown destroys the new group, or
    // nothing if this fails.
    group = CreateStateBlockGroup(kMatchGroup, 60, {"STATE", MemHeapId::State, SystemMemory{}, kArenaSize, 16});
    ASSERT_NE(group, nullptr);
    OpenStateBlockGroup(*group);
    ASSERT_NE(CreateRandomStreams(kRandomStreamCount, 77), nullptr);
    for (size_t i = 0; i < first.size(); i += 2) {
        EXPECT_EQ(RandomUnit(RandomStream::Game), first[i]);
        EXPECT_EQ(RandomUnit(RandomStream::Scene), first[i + 1]);
    }
}

std::vector<std::string> fillerTrace;

TEST_F(StateGroup, RecordLogsCommitThroughTheirFillers)
{
    ASSERT_TRUE(RecordLogInit(4));
    // The three numbers are the record capacity, the bytes per record and the most fillers the log
    // accepts; the checks below run into each of them.
    const std::optional<RecordLogId> log = RecordLogCreate({50, 28, 2});
    ASSERT_TRUE(log);
    EXPECT_EQ(RecordLogCount(*log), 0u);
    const std::span<std::byte> first = RecordLogCurrent(*log);
    ASSERT_EQ(first.size(), 28u);
    EXPECT_TRUE(std::ranges::all_of(first, [](std::byte b) { return b == std::byte{}; }));

    // Fillers run in the order they were added, and the return value is that position. With byte 0
    // set to 5, the first copies it to byte 1 and the second copies byte 1 to byte 2. A third
    // exceeds the limit of 2 and is refused.
    EXPECT_EQ(RecordLogAddFiller(*log, [](std::span<std::byte> r) { r[1] = r[0]; }), 0u);
    EXPECT_EQ(RecordLogAddFiller(*log, [](std::span<std::byte> r) { r[2] = r[1]; }), 1u);
    EXPECT_EQ(RecordLogAddFiller(*log, [](std::span<std::byte>) {}), std::nullopt);
    first[0] = std::byte{5};
    // Stay runs the fillers but keeps the same record current and the count at 0; Advance also
    // moves on to the next record.
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Stay));
    EXPECT_EQ(first[2], std::byte{5}) << "the second filler saw the first one's write";
    EXPECT_EQ(RecordLogCount(*log), 0u);
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    // Records lie back to back, 28 bytes apart.
    EXPECT_EQ(RecordLogCurrent(*log).data(), first.data() + 28);
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    RecordLogClear(*log);
    EXPECT_EQ(RecordLogCount(*log), 0u);
    // Byte 2 held 5 before the clear, so the record's bytes are zeroed along with the count. The
    // read works although the count is 0: a record within the capacity can be read before it is
    // committed.
    EXPECT_EQ(RecordLogAt(*log, 0)[2], std::byte{});

    // Room for two records and no fillers. Commits succeed with nothing to run, until the third
    // finds no record left.
    const std::optional<RecordLogId> full = RecordLogCreate({2, 4, 0});
    ASSERT_TRUE(full);
    EXPECT_TRUE(RecordLogCommit(*full, RecordCommit::Advance));
    EXPECT_TRUE(RecordLogCommit(*full, RecordCommit::Advance));
    EXPECT_FALSE(RecordLogCommit(*full, RecordCommit::Advance)) << "a full log takes nothing more";
    // With the log full there is no current record, and the result is an empty span. An unknown
    // log id is answered the same way.
    EXPECT_TRUE(RecordLogCurrent(*full).empty());
    EXPECT_TRUE(RecordLogAt(RecordLogId{99}, 0).empty());
    RecordLogDestroy(*log);
    RecordLogDestroy(*full);
    RecordLogShutdown();
}

// Record 0 is committed as 1 before the snapshot; record 1 is committed as 2 after it, and then
// the log is cleared. The restore must bring back a count of 1, record 0 with its 1, and record 1
// still zero.
TEST_F(StateGroup, RecordLogInAStateBlockFollowsTheSnapshot)
{
    ASSERT_TRUE(RecordLogInit(2));
    const std::optional<RecordLogId> log = RecordLogCreateInBlock({50, 28, 1});
    ASSERT_TRUE(log);
    std::byte* arena = MemHeapBase(MemHeapId::State);
    EXPECT_TRUE(RecordLogCurrent(*log).data() > arena && RecordLogCurrent(*log).data() < arena + kArenaSize);
    RecordLogCurrent(*log)[0] = std::byte{1};
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    RecordLogCurrent(*log)[0] = std::byte{2};
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    RecordLogClear(*log);
    RestoreStateBlockGroup(*group);
    EXPECT_EQ(RecordLogCount(*log), 1u);
    EXPECT_EQ(RecordLogAt(*log, 0)[0], std::byte{1});
    EXPECT_EQ(RecordLogAt(*log, 1)[0], std::byte{});
    FreeStateBlockSnapshot(*group);
    // Destroying the group writes to the block's owner, so it must come before the shutdown takes
    // that away.
    DestroyStateBlockGroup(*std::exchange(group, nullptr));  // its block's owner is in the registry
    RecordLogShutdown();
}

TEST_F(StateGroup, ARecordLogsFillersLeaveItsStateBlockAlone)
{
    // A filler is a code address, which moves from run to run: kept in the block, it would be restored from an old
    // snapshot and would make a match's checksum differ between two runs of one seed.
    ASSERT_TRUE(RecordLogInit(1));
    const std::optional<RecordLogId> log = RecordLogCreateInBlock({4, 8, 2});
    ASSERT_TRUE(log);
    const std::byte* arena = MemHeapBase(MemHeapId::State);
    const std::vector<std::byte> before(arena, arena + kArenaSize);
    // The assertion tests that the optional holds a value, so the first filler's index of 0
    // passes.
    ASSERT_TRUE(RecordLogAddFiller(*log, [](std::span<std::byte> record) { record[0] = std::byte{7}; }));
    // Has to come before the commit, which writes a record into the arena and would make the
    // comparison fail.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), arena));
    EXPECT_TRUE(RecordLogCommit(*log, RecordCommit::Advance));
    EXPECT_EQ(RecordLogAt(*log, 0)[0], std::byte{7}) << "the filler still fills";
    DestroyStateBlockGroup(*std::exchange(group, nullptr));
    RecordLogShutdown();
}

// Runs without the fixture, so no block is registered. Time added then is dropped, not kept for
// later, and each query answers zero.
TEST(TickClock, NothingWithoutItsBlock)
{
    TickClockAddTime(5);
    EXPECT_EQ(TickClockStep(), 0);
    EXPECT_EQ(TickClockElapsed(), 0u);
    EXPECT_EQ(TickClockLastStep(), 0);
    EXPECT_EQ(TickClockPending(), 0);
}

// Three units are handed out as three steps of 1 and the fourth call gets 0. The snapshot is taken
// at 3 elapsed and 2 pending; a step and ten more units follow, and the restore must undo both.
TEST_F(StateGroup, TickClockHandsOutWholeStepsAndFollowsTheSnapshot)
{
    ASSERT_NE(TickClockRegister(1), nullptr);
    // Zero and negative amounts leave the pending time as it is.
    TickClockAddTime(0);
    TickClockAddTime(-4);
    EXPECT_EQ(TickClockPending(), 0);
    TickClockAddTime(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TickClockStep(), 1);
    EXPECT_EQ(TickClockStep(), 0);
    // An empty step also overwrites the last step, so this is 0 and not the 1 before it.
    EXPECT_EQ(TickClockLastStep(), 0);
    EXPECT_EQ(TickClockElapsed(), 3u);

    TickClockAddTime(2);
    ASSERT_TRUE(AllocStateBlockSnapshot(*group, MemHeapId::Main));
    EXPECT_EQ(TickClockStep(), 1);
    TickClockAddTime(10);
    RestoreStateBlockGroup(*group);
    EXPECT_EQ(TickClockElapsed(), 3u);
    EXPECT_EQ(TickClockPending(), 2);
    FreeStateBlockSnapshot(*group);
    DestroyStateBlockGroup(*std::exchange(group, nullptr));
    EXPECT_EQ(TickClockElapsed(), 0u) << "the clock went with its group";
}

// In Fixed mode 10 pending units yield 4, 4 and then 0, because the 2 left over are less than one
// step and stay pending. AllAtOnce ignores the step size and hands out all 10 together.
TEST(StepCounter, FixedStepsOrAllAtOnce)
{
    StepCounter fixed{.mode = StepMode::Fixed, .step = 4};
    StepCounterAdd(fixed, 10);
    EXPECT_EQ(StepCounterTake(fixed), 4);
    EXPECT_EQ(StepCounterTake(fixed), 4);
    EXPECT_EQ(StepCounterTake(fixed), 0);
    EXPECT_EQ(fixed.pending, 2);
    StepCounter all{.mode = StepMode::AllAtOnce, .step = 4};
    StepCounterAdd(all, 10);
    EXPECT_EQ(StepCounterTake(all), 10);
    EXPECT_EQ(all.last, 10);
    EXPECT_EQ(StepCounterTake(all), 0);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

/// Stands in for the renderer: a view knows the camera attached to it.
struct FakeView {
    // 0 means that no camera is attached, so the cameras in the test are numbered from 1.
    int camera = 0;
};

// Valid just for a view reference made from a FakeView, as the hooks below receive it.
FakeView& Fake(render::ViewT& view)
{
    return reinterpret_cast<FakeView&>(view);
}

// A camera here is really an int holding its number; the cast relies on that.
int CameraNumber(render::Camera& camera)
{
    return *reinterpret_cast<int*>(&camera);
}

std::vector<std::string> focusTrace;

constexpr FocusHooks kHooks = {
    .attach =
        [](render::ViewT& view, render::Camera& camera) {
            Fake(view).camera = CameraNumber(camera);
            focusTrace.push_back("attach " + std::to_string(CameraNumber(camera)));
        },
    .detach =
        [](render::ViewT& view, render::Camera& camera) {
            // Clears the view only if it still shows this camera, so a late detach cannot remove a
            // successor.
            if (Fake(view).camera == CameraNumber(camera))
                Fake(view).camera = 0;
            focusTrace.push_back("detach " + std::to_string(CameraNumber(camera)));
        },
    .cameraOf =
        [](render::ViewT& view) {
            // Points at the view's own integer, not at the camera that was attached. The number
            // read through it is right, but the address differs from the camera's.
            return Fake(view).camera ? reinterpret_cast<render::Camera*>(&Fake(view).camera) : nullptr;
        },
};

// Selecting stacks cameras: 2 takes the view from 1, and releasing 2 gives it back. Without an
// explicit key the camera's address identifies its entry, which is what FocusCurrentKey returns
// here.
TEST_F(StateGroup, FocusListHandsTheViewToTheLastCameraSelected)
{
    ASSERT_NE(CreateFocusList(kHooks), nullptr);
    EXPECT_TRUE(FocusListExists());
    FakeView fakeView;
    auto& view = reinterpret_cast<render::ViewT&>(fakeView);
    int numbers[] = {1, 2, 3};
    auto& one = reinterpret_cast<render::Camera&>(numbers[0]);
    auto& two = reinterpret_cast<render::Camera&>(numbers[1]);
    auto& three = reinterpret_cast<render::Camera&>(numbers[2]);
    focusTrace.clear();

    EXPECT_TRUE(FocusSelect(view, one));
    EXPECT_TRUE(FocusSelect(view, two));
    EXPECT_EQ(fakeView.camera, 2);
    EXPECT_TRUE(FocusSelect(view, two));
    EXPECT_EQ(focusTrace, (std::vector<std::string>{"attach 1", "detach 1", "attach 2"}))
        << "selecting the current camera runs neither leave nor enter";
    EXPECT_TRUE(FocusRelease(view, two));
    EXPECT_EQ(fakeView.camera, 1) << "the camera before takes the view back";
    EXPECT_EQ(FocusCurrentKey(), &one);
    // This camera was not selected, so there is nothing to release.
    EXPECT_FALSE(FocusRelease(view, three));

    // Gives the entry selected as `one` another camera. That entry is the current one, so the view
    // changes at once.
    EXPECT_TRUE(FocusSetKey(view, one, three));
    EXPECT_EQ(fakeView.camera, 3);
    // Changes the view behind the list's back; reapplying must put back the camera the list holds
    // as current.
    fakeView.camera = 9;
    FocusReapply();
    EXPECT_EQ(fakeView.camera, 3);

    // Static so that the lambda can read it without a capture.
    static bool refuse = false;
    // Assigned separately because a static's initializer runs once per process, and a repeated run
    // of the test would start with the false set at its end.
    refuse = true;
    EXPECT_TRUE(FocusSelect(view, two, nullptr, [](render::ViewT&, render::Camera&) { return !refuse; }));
    EXPECT_FALSE(FocusSelect(view, one)) << "the current camera will not leave";
    EXPECT_EQ(FocusCurrentKey(), &two);
    // Lets the camera go again, should its leave callback run after this point.
    refuse = false;
}

// Three picks form a cycle. The set can equal {0, 1, 2} only if none of the three repeats; nothing
// is asserted about repeats across two cycles.
TEST_F(StateGroup, NoRepeatPickerGivesEveryValueOncePerCycle)
{
    ASSERT_NE(CreateRandomStreams(kRandomStreamCount, 3), nullptr);
    NoRepeatPicker picker(3, RandomStream::Scene);
    for (int cycle = 0; cycle < 50; ++cycle) {
        std::set<int32_t> seen;
        for (int i = 0; i < 3; ++i)
            seen.insert(NoRepeatPick(picker));
        EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
    }
}

}  // namespace
}  // namespace core
