// The replay ring: records of many sizes written round the ring always read back as the newest ones written, in
// order, stamped two apart; the oldest give way when room runs out; a saved place restores the same records.
#include "franchise/records/services/replay_ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace franchise {
namespace {

// Drives the replay ring through its public calls and compares it with a plain model of what was
// written. A record is reserved, filled and then committed, and the first reservation in a new
// ring is the start block, which stays while records wrap round in the rest. The tests share one
// clock variable, so a test that moves it must put it back. The last test, in a namespace block of
// its own, checks the recorder's input events.
constexpr size_t kBlock = 600;
constexpr size_t kStartBlock = 40;
uint32_t gNow = 1000;

uint32_t Clock()
{
    return gNow;
}

struct Written {
    uint16_t sequence;
    std::vector<uint8_t> data;
};

class ReplayRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReplayRingCreate(kBlock));
        ReplayRingSetClock(Clock);
        // The ring reports its earliest and latest stamps through this pointer into the fixture,
        // which is why TearDown unbinds it before the fixture goes.
        ReplayRingBindTimes(&times);
        std::vector<uint8_t> start(kStartBlock, 0x5A);
        uint8_t* at = ReplayRingReserve(start.size());
        // The first reservation must lie at the very beginning of the block. It becomes the start
        // block and leaves 560 of the 600 bytes for records.
        ASSERT_EQ(at, ReplayRingBegin());
        ASSERT_TRUE(ReplayRingPutStart(start));
        ReplayRingCommit(at, start.size());
    }
    void TearDown() override
    {
        ReplayRingBindTimes(nullptr);
        ReplayRingSetClock(nullptr);
        ReplayRingDestroy();
    }

    /// Writes a record of that size whose bytes tell its number; false when it could not be placed.
    bool Write(size_t size, uint16_t number)
    {
        uint8_t* at = ReplayRingReserve(size);
        if (at == nullptr)
            return false;
        // The pattern wraps at 256: record 300 begins with byte 44. Neighbouring records differ in
        // every byte, so a record read from the wrong place is noticed.
        for (size_t i = 0; i < size; ++i)
            at[i] = static_cast<uint8_t>(number + i);
        ReplayRingCommit(at, size);
        return true;
    }

    ReplayTimes times;
};

TEST_F(ReplayRingTest, RecordsReadBackAsTheNewestWrittenWhateverTheSizes)
{
    // A fixed seed gives the same sizes on each run.
    std::mt19937 random(7);
    std::deque<Written> model;
    for (uint16_t number = 0; number < 400; ++number) {
        // Sizes of 1 to 90 with 8 bytes of header each come to roughly 21,000 bytes over 400
        // records, enough to go round the 560 bytes dozens of times.
        const size_t size = 1 + random() % 90;
        ASSERT_TRUE(Write(size, number));
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(number + i);
        model.push_back({number, data});

        // The ring holds a suffix of what was written, the newest always among it.
        size_t held = 0;
        // Index 0 is the oldest record still held, and the first index without a record gives the
        // count.
        while (ReplayRingAt(held))
            ++held;
        ASSERT_GE(held, 1u);
        ASSERT_LE(held, model.size());
        // Dropping the model's oldest entries down to the same count leaves the newest ones, so
        // the comparison below proves both which records survived and their order.
        while (model.size() > held)
            model.pop_front();
        for (size_t k = 0; k < held; ++k) {
            const auto data = ReplayRingAt(k);
            ASSERT_TRUE(data);
            ASSERT_EQ(std::vector<uint8_t>(data->begin(), data->end()), model[k].data) << "record " << k;
            const auto header = ReplayRingHeaderAt(k);
            EXPECT_EQ(header->sequence, model[k].sequence);
            // The clock stands at 1000 throughout this test, so record 10 must carry 1020.
            EXPECT_EQ(header->stamp, gNow + 2u * model[k].sequence);
            EXPECT_EQ(ReplayRingFind(model[k].sequence)->stamp, header->stamp);
        }
        // The records and the start block all lie inside the block.
        std::vector<uint8_t> start(kStartBlock);
        ASSERT_TRUE(ReplayRingGetStart(start));
        ASSERT_EQ(start, std::vector<uint8_t>(kStartBlock, 0x5A));
        // A first sequence above 0 means that records have been dropped; the earliest time is
        // checked only from then on.
        if (model.front().sequence > 0) {
            EXPECT_EQ(times.earliest, ReplayRingHeaderAt(0)->stamp);
        }
    }
    EXPECT_TRUE(ReplayRingDropped());
    EXPECT_FALSE(ReplayRingFind(model.front().sequence - 1));
    EXPECT_FALSE(ReplayRingFind(model.back().sequence + 1));
    // The latest time is one step behind the newest record: record 399 is stamped 1798, so this is
    // 1796.
    EXPECT_EQ(ReplayRingLatest(), ReplayRingHeaderAt(model.size() - 1)->stamp - 2);
    EXPECT_EQ(times.latest, ReplayRingLatest());
}

TEST_F(ReplayRingTest, SecondStampIsTheFirstPlusTwoAndFreeRoomShrinks)
{
    EXPECT_EQ(ReplayRingFree(), kBlock);  // an empty ring says all of it
    ASSERT_TRUE(Write(10, 0));
    EXPECT_EQ(ReplayRingFree(), 0u);  // one record
    // Moving the clock between the records shows that only the first stamp is read from it. The
    // second must be 1002, not something near 5000.
    gNow = 5000;
    ASSERT_TRUE(Write(10, 1));
    EXPECT_EQ(ReplayRingHeaderAt(0)->stamp, 1000u);
    EXPECT_EQ(ReplayRingHeaderAt(1)->stamp, 1002u);
    // Each record takes 10 bytes of data and 8 of header, so 600 - 40 - 36 leaves 524.
    EXPECT_EQ(ReplayRingFree(), kBlock - kStartBlock - 2 * 18);
    EXPECT_FALSE(ReplayRingDropped());
    // The other tests in this file count on 1000.
    gNow = 1000;
}

TEST_F(ReplayRingTest, ARecordLargerThanTheAreaDropsEverything)
{
    ASSERT_TRUE(Write(30, 0));
    ASSERT_TRUE(Write(30, 1));
    // The 560 bytes of data would fill the area alone, and the header no longer fits. The refusal
    // comes only after the older records have been given up.
    EXPECT_EQ(ReplayRingReserve(kBlock - kStartBlock), nullptr);
    EXPECT_FALSE(ReplayRingAt(0));
    EXPECT_TRUE(ReplayRingDropped());
    EXPECT_TRUE(Write(kBlock - kStartBlock - kReplayHeaderSize, 2));  // exactly the area fits
}

TEST_F(ReplayRingTest, ASavedPlaceFindsTheSameRecordsAgain)
{
    // Sixty records of at least 28 bytes with their headers need far more than 560 bytes, so only
    // the newest are left to be found.
    for (uint16_t number = 0; number < 60; ++number)
        ASSERT_TRUE(Write(20 + number % 13, number));
    const ReplayRingPosition saved = ReplayRingSave();
    std::vector<ReplayRecordHeader> before;
    for (uint16_t s = 0; s < 60; ++s) {
        if (const auto header = ReplayRingFind(s))
            before.push_back(*header);
    }
    ASSERT_FALSE(before.empty());

    // Restoring no position succeeds and leaves the ring empty.
    ASSERT_TRUE(ReplayRingRestore(std::nullopt));
    EXPECT_FALSE(ReplayRingAt(0));
    ReplayRingPosition broken = saved;
    // A header at 596 would end at 604, past the 600 bytes.
    broken.newest = kBlock - 4;  // a header would run past the block
    EXPECT_FALSE(ReplayRingRestore(broken));
    // A position holds no record data. The records come back because nothing was written over them
    // since the save.
    ASSERT_TRUE(ReplayRingRestore(saved));
    std::vector<ReplayRecordHeader> after;
    for (uint16_t s = 0; s < 60; ++s) {
        if (const auto header = ReplayRingFind(s))
            after.push_back(*header);
    }
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].sequence, before[i].sequence);
        EXPECT_EQ(after[i].stamp, before[i].stamp);
    }
}

TEST(ReplayRingStart, TheStartBlockCannotOverrunTheBlock)
{
    ASSERT_TRUE(ReplayRingCreate(16));
    EXPECT_FALSE(ReplayRingPutStart(std::vector<uint8_t>(17)));
    EXPECT_EQ(ReplayRingReserve(17), nullptr);
    // The first reservation sets the start block at 8 bytes and leaves 8 for records, just enough
    // for a header.
    uint8_t* at = ReplayRingReserve(8);
    ASSERT_NE(at, nullptr);
    ReplayRingCommit(at, 8);
    std::vector<uint8_t> out(9);
    EXPECT_FALSE(ReplayRingGetStart(out));     // more than the start block holds
    EXPECT_EQ(ReplayRingReserve(1), nullptr);  // 8 bytes of area hold no record with data
    ReplayRingDestroy();
    // A destroyed ring must refuse a reservation instead of handing out old memory.
    EXPECT_EQ(ReplayRingReserve(1), nullptr);
}

}  // namespace
}  // namespace franchise

namespace franchise {
namespace {

TEST(ReplayInput, EventsDriveTheRecorderOnlyInItsOwnContexts)
{
    std::vector<std::pair<int, float>> actions;
    ReplayControls controls;
    controls.firstAction = [&](float value) { actions.emplace_back(1, value); };
    controls.secondAction = [&](float value) { actions.emplace_back(2, value); };
    // An event and its value, then the flags and both focus values expected after it. State
    // carries over from step to step, so the order of the rows matters.
    struct Step {
        int32_t event;
        float value;
        uint32_t flags;
        float first;
        float second;
    };
    // Opposite events move a focus one step at a time: after 47 the second focus is -1, the first
    // 48 brings it to 0 and the next to 1. Event 6 sets the flag at 1.0 and clears it at 0.5.
    const Step steps[] = {{6, 1.0f, 1, 0, 0}, {6, 0.5f, 0, 0, 0}, {6, 1.0f, 1, 0, 0}, {47, 1, 1, 0, -1},
                          {48, 1, 1, 0, 0},   {48, 1, 1, 0, 1},   {49, 1, 1, 1, 1},   {50, 1, 1, 0, 1},
                          {50, 1, 1, -1, 1},  {51, 1, 1, -1, 1},  {6, 0.0f, 0, -1, 1}};
    for (const Step& step : steps) {
        EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Recorder, step.event, step.value, controls)) << step.event;
        EXPECT_EQ(controls.flags, step.flags) << step.event;
        EXPECT_EQ(controls.focusFirst, step.first) << step.event;
        EXPECT_EQ(controls.focusSecond, step.second) << step.event;
    }
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Recorder, 16, 0.25f, controls));
    EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Recorder, 17, 0.75f, controls));
    EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Recorder, 53, 0.75f, controls));
    // Events 16 and 17 pass their value on, while 53 calls the second action with -1 whatever
    // value came with it.
    EXPECT_EQ(actions, (std::vector<std::pair<int, float>>{{1, 0.25f}, {2, 0.75f}, {2, -1.0f}}));
    EXPECT_FALSE(ReplayInputHandle(ReplayInputSet::Recorder, 7, 1, controls));

    // The other contexts take 51 and 53, and do nothing with them.
    const ReplayControls before = controls;
    EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Idle, 53, 1, controls));
    EXPECT_TRUE(ReplayInputHandle(ReplayInputSet::Idle, 51, 1, controls));
    EXPECT_FALSE(ReplayInputHandle(ReplayInputSet::Idle, 6, 1, controls));
    EXPECT_EQ(actions.size(), 3u);
    EXPECT_EQ(controls.flags, before.flags);
}

}  // namespace
}  // namespace franchise
