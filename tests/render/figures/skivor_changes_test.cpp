// The change system on the starter franchise, frame by frame: the queue's order, the fades and the wait before a
// change, and a pair that shows an edit only once its spare has caught up. No part or texture file is open, so each
// change loads nothing and is done in the frame it begins.
#include "render/figures/skivor_changes.h"

#include "render/figures/skivor_pairs.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

using namespace tdb::literals;

// Drives the change queue and the figure pairs by hand, with three staff members of the starter
// franchise as the people to show. A test allocates the appearance table and turns the service on
// with Start, queues changes, then runs frames; in each the ready figures are marked drawn before
// the service steps. Those marks matter, since a figure that was not drawn is hidden at once while
// a drawn one fades. The table, the service and the pairs live outside the fixture, so TearDown
// must clear them for the next test.
class SkivorChangesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base opens the franchise first; the query below reads from it.
        FranchiseTest::SetUp();
        int32_t id = 0;
        tdb::DbScan rows("select CCID into ? from SKVR where TGID < 32 order by CCID"_q, &id);
        while (rows.Next() && skivors_.size() < 3)
            skivors_.push_back(id);
        // Fewer than three rows would leave the tests indexing past the end; a fatal failure here
        // keeps the test body from running.
        ASSERT_EQ(skivors_.size(), 3u);
        SkivorPairsReset();
    }
    void TearDown() override
    {
        // The reverse of Start: the service and the pairs let go before the table they were
        // started on is freed.
        SkivorFigureServiceOff();
        SkivorPairsReset();
        SkivorAppearanceTableFree();
        FranchiseTest::TearDown();
    }
    void Start(uint32_t sideline, uint32_t heads)
    {
        // One record for each figure, the sideline ones first and the heads after them, so with no
        // sideline figures the first head is record 0.
        SkivorAppearanceTableAlloc(sideline + heads, FigureScene::Office);
        SkivorFigureServiceOn(sideline, heads);
    }
    void Request(uint32_t figure, int32_t person, uint8_t priority)
    {
        const SkivorFigureRef ref{figure, 0};
        SkivorFigureRequestChange({person, kSkivorPersonKind, figure}, &ref, "", priority, kNoFigureTint, false);
    }
    /// Runs frames, each drawing the figures that are ready, until the condition holds; the frames it took.
    template <typename Condition>
    static int32_t FramesUntil(Condition condition, std::initializer_list<uint32_t> drawn, int32_t limit = 100)
    {
        // Counts from 1 and tests the condition after the service, so 1 means it held after a
        // single frame. Running out of frames gives -1, which is why callers assert a result above
        // 0.
        for (int32_t frame = 1; frame <= limit; ++frame) {
            for (uint32_t figure : drawn)
                if (SkivorChangeReady(figure))
                    SkivorChangeMarkDrawn(figure);
            SkivorFigureService();
            if (condition())
                return frame;
        }
        return -1;
    }
    std::vector<int32_t> skivors_;
};

TEST_F(SkivorChangesTest, ChangesBeginByPriorityAfterTheirWaitAndTheSamePersonQueuesNothing)
{
    Start(3, 0);
    Request(0, skivors_[0], kPersonChangePriority);
    Request(1, skivors_[1], kPersonChangePriority);
    // Asked for last but with the highest priority, so it has to overtake the two already queued.
    Request(2, skivors_[2], kPersonChangePriority + 20);
    EXPECT_TRUE(SkivorChangeQueued(0));
    EXPECT_FALSE(SkivorChangeReady(0)) << "an undrawn figure is hidden at once";

    std::vector<uint32_t> order;
    for (int32_t frame = 0; frame < 10; ++frame) {
        SkivorFigureService();
        // Figures are scanned from 0 up and noted once, when first ready. Two that became ready in
        // the same frame would be noted by index, so finding 2 ahead of 0 proves it was ready in
        // an earlier frame.
        for (uint32_t figure = 0; figure < 3; ++figure)
            if (SkivorChangeReady(figure) && std::find(order.begin(), order.end(), figure) == order.end())
                order.push_back(figure);
        // The service call at index kChangeDelayFrames - 1 is the first that may begin a change,
        // so only the frames before it must stay empty.
        if (frame < kChangeDelayFrames - 1) {
            EXPECT_TRUE(order.empty()) << "no change begins before its wait, frame " << frame;
        }
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 0, 1})) << "higher priority first, equals in their order";

    Request(0, skivors_[0], kPersonChangePriority);
    EXPECT_FALSE(SkivorChangeQueued(0)) << "the same person and name change nothing";
    const SkivorFigureRef ref{0, 0};
    SkivorFigureRequestChange({skivors_[0], kSkivorPersonKind, 0}, &ref, "", kPersonChangePriority, kNoFigureTint,
                              true);
    EXPECT_TRUE(SkivorChangeQueued(0)) << "unless forced";
}

TEST_F(SkivorChangesTest, AHeadSkivorCharacterFadesOutWaitsAndFadesBackIn)
{
    Start(0, 1);
    SkivorFigureRequestChange({skivors_[0], kSkivorPersonKind, 0}, nullptr, "", kPersonChangePriority, kNoFigureTint,
                              false);
    // The fade must be complete before the second request, or the ten frames counted below would
    // start from a partial fade.
    ASSERT_GT(FramesUntil([] { return SkivorChangeFadeOf(0) == 1.0f; }, {0}), 0);

    // Without this mark the request would find an undrawn figure and hide it at once, leaving no
    // fade-out to measure.
    SkivorChangeMarkDrawn(0);  // this frame's draw
    SkivorFigureRequestChange({skivors_[1], kSkivorPersonKind, 0}, nullptr, "", kPersonChangePriority, kNoFigureTint,
                              false);
    EXPECT_EQ(SkivorChangeFadeOf(0), 1.0f) << "a drawn figure is not hidden at once";
    EXPECT_EQ(FramesUntil([] { return SkivorChangeFadeOf(0) == 0.0f; }, {0}), 10);
    // The wait is counted from the end of the fade, not from the request. The whole change thus
    // takes 10 frames out, kChangeDelayFrames of waiting, 1 to become ready and 10 back in.
    EXPECT_EQ(FramesUntil([] { return SkivorChangeCurrent().has_value(); }, {0}), kChangeDelayFrames)
        << "then it waits before its change begins";
    EXPECT_EQ(FramesUntil([] { return SkivorChangeReady(0); }, {0}), 1) << "with nothing to load it is done at once";
    EXPECT_EQ(FramesUntil([] { return SkivorChangeFadeOf(0) == 1.0f; }, {0}), 10);
    EXPECT_FALSE(SkivorChangeFadeOf(1).has_value());
}

TEST_F(SkivorChangesTest, ASetPairShowsItsFirstFigureAloneSoThatTheSpareIsNeverDrawnOverIt)
{
    Start(2, 0);
    ASSERT_TRUE(SkivorFigureVisible(0) && SkivorFigureVisible(1));
    SkivorPairSet(0, true, 0, 1);
    EXPECT_TRUE(SkivorFigureVisible(0));
    EXPECT_FALSE(SkivorFigureVisible(1));
    // Taken off and set the other way round, the pair must bring back figure 1, which the first
    // setting hid, as well as hide figure 0.
    SkivorPairSet(0, false, 0, 1);
    SkivorPairSet(0, true, 1, 0);
    EXPECT_TRUE(SkivorFigureVisible(1));
    EXPECT_FALSE(SkivorFigureVisible(0));
}

TEST_F(SkivorChangesTest, APairShowsAnEditOnlyOnceItsSpareIsReadyAndCatchesTheSpareUp)
{
    Start(2, 0);
    SkivorPairSet(0, true, 0, 1);
    SkivorFigureSetSkivor(0, skivors_[0], kNoFigureTint, false);
    // Both figures get the same person, the state in which a pair needs only one exchange after an
    // edit.
    SkivorFigureSetSkivor(1, skivors_[0], kNoFigureTint, false);
    ASSERT_GT(FramesUntil([] { return SkivorChangeReady(0) && SkivorChangeReady(1); }, {0, 1}), 0);

    // An edit: the spare is rebuilt and the pair asked to exchange.
    SkivorChangeRequestRefresh(1, kEditRefreshPriority);
    SkivorPairRequestSwap(0, false);
    // One frame is too short for the refresh to get through its wait, so the exchange has to stay
    // pending.
    SkivorFigureService();
    EXPECT_EQ(SkivorPairFirstFigure(0), 0u) << "the spare is not ready yet";
    ASSERT_GT(FramesUntil([] { return !SkivorPairSwapPending(0); }, {0, 1}), 0);
    EXPECT_EQ(SkivorPairFirstFigure(0), 1u);
    EXPECT_FALSE(SkivorFigureVisible(0));
    EXPECT_TRUE(SkivorFigureVisible(1));
    EXPECT_FALSE(SkivorChangeQueued(0)) << "both show the same person: no second exchange";

    // The shown figure takes another person: after the exchange the new spare is set to him and exchanged again.
    SkivorFigureSetSkivor(0, skivors_[2], kNoFigureTint, false);
    // Figure 1 is on show by now, so the new person went to figure 0, the spare. The first figure
    // then goes from 1 to 0, figure 1 is given the same person, and a second exchange brings it
    // back to 1.
    SkivorPairRequestSwap(0, false);
    // Stops in the very frame of the first exchange, so the checks below see the pair between its
    // two exchanges.
    ASSERT_GT(FramesUntil([] { return SkivorPairFirstFigure(0) == 0u; }, {0, 1}), 0);
    EXPECT_TRUE(SkivorPairSwapPending(0));
    EXPECT_TRUE(SkivorChangeQueued(1)) << "the spare catches up";
    ASSERT_GT(FramesUntil([] { return !SkivorPairSwapPending(0); }, {0, 1}), 0);
    EXPECT_EQ(SkivorPairFirstFigure(0), 1u);
    // Both figures show the same person again, so the exchanges end here instead of going round
    // for ever.
    EXPECT_EQ(SkivorChangeQueued(0), false);
}

}  // namespace
}  // namespace render
