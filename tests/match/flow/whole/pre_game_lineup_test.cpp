// The pre-game's actors in a whole match: the single intro actors of a normal match and the championship's entrance
// line-up, each taking turns with the two actor buffers, through to the opening kick-off.
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_game.h"
#include "match/flow/standalone/headless_match.h"
#include "match/people/entity.h"

#include "core/memory/heap.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace match {
namespace {

using tdb::literals::operator""_q;

/// What the match asked of the actor slots: each request with the buffer it gave, who was handed to which slot and
/// where each slot was stood.
struct ActorCall {
    int32_t scene = 0;
    uint8_t row = 0;
    uint32_t flags = 0;
    // Copied from element 2 of the request's options, the one option the tests compare; it tells
    // the two entrances apart, 1 for scene 4 and 0 for scene 5.
    int32_t thirdOption = 0;
    // Kept as an address to compare; the tests never read through it.
    std::byte* buffer = nullptr;
    size_t bufferSize = 0;
    // Counts the hand-overs to this slot; which player came is not recorded.
    int32_t handed = 0;
    SceneOrigin origin;
    // Separates a slot that was never stood anywhere from one stood at 0, 0 with heading 0, where
    // the two walks belong.
    bool placed = false;
};
struct ActorStage {
    // A slot's number is its index here, so entries are only appended during a match; removing one
    // would send later calls to the wrong record.
    std::vector<ActorCall> calls;
    std::vector<uint8_t> rowsLoaded;
    std::vector<uint8_t> rowsReleased;
    bool preGameOver = false;
};
// The fake hooks capture nothing and share their record through this variable, as does the
// observer in PlayToKickOff. SetUp clears it, so each test's slots count from 0 again.
ActorStage stage;

/// Fake slots that start every request, and whose actors hold their last pose at once.
SceneHooks FakeActorSlots()
{
    return {.actorSlotStartInBuffer =
                [](const SceneRequest& request, std::span<std::byte> buffer) {
                    stage.calls.push_back({.scene = request.scene,
                                           .row = request.resourceRow,
                                           .flags = request.flags,
                                           .thirdOption = request.options[2],
                                           .buffer = buffer.data(),
                                           .bufferSize = buffer.size()});
                    // The entry just added is the slot: the first request gets 0, the second 1.
                    // The hand, place, step and view hooks look it up by that number.
                    return static_cast<uint8_t>(stage.calls.size() - 1);
                },
            .actorSlotHand = [](uint8_t slot, uint32_t) { ++stage.calls.at(slot).handed; },
            .actorSlotPlace =
                [](uint8_t slot, const SceneOrigin& origin) {
                    // The checked access throws on a slot number that no request was given,
                    // instead of writing past the records.
                    stage.calls.at(slot).origin = origin;
                    stage.calls.at(slot).placed = true;
                },
            .actorSlotStep = [](uint8_t slot) { return slot < stage.calls.size(); },
            .actorSlotView =
                [](uint8_t slot) {
                    constexpr uint8_t kHolding = 7;
                    // A started slot stays in use for the rest of the test. After two requests,
                    // slots 0 and 1 are in use and slot 2 gives the default view.
                    return slot < stage.calls.size() ? SceneSlotView{.inUse = true, .state = kHolding}
                                                     : SceneSlotView{};
                },
            .actorResourceLoad =
                [](uint8_t row) {
                    stage.rowsLoaded.push_back(row);
                    return true;
                },
            .actorResourceRelease = [](uint8_t row) { stage.rowsReleased.push_back(row); }};
}

class PreGameLineupTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        // Cleared before the hooks go in, so nothing recorded by an earlier test can mix with this
        // one's requests.
        stage = {};
        SetSceneHooks(FakeActorSlots());
    }
    void TearDown() override
    {
        // The hooks write to the shared record, so they are taken out here and a later test in the
        // same process does not inherit them.
        SetSceneHooks({});
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }

    /// Plays the match until its first live ball, with the game mode and season week given.
    HeadlessMatchOutcome PlayToKickOff(int32_t modeType, int32_t weekType)
    {
        // Both values must be in the tables before the match starts. The checks are EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(franchise::DbExec("update MOIN set MTYP = ?"_q, modeType), franchise::DbResult::Ok);
        EXPECT_EQ(franchise::DbExec("update SEAI set SEWT = ?"_q, weekType), franchise::DbResult::Ok);
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = 5;
        options.quarterOption = 0;
        options.frameLimit = 3000;
        options.observer = [](int64_t) {
            // Once set it stays set, so a play that has ended again by the last frame still
            // counts. The observer only notes the live ball and does not stop the match.
            stage.preGameOver = stage.preGameOver || CurrentPlayPhase() == PlayPhase::DuringPlay;
        };
        return PlayHeadlessMatch(options);
    }
};

constexpr int32_t kFranchiseMode = 1;
constexpr int32_t kChampionshipWeek = 125;
constexpr int32_t kRegularWeek = 25;
constexpr uint8_t kPresentationRow = 5;
constexpr uint32_t kActorFlags = 5;

TEST_F(PreGameLineupTest, TheChampionshipActsOutItsEntranceLineUpAndGoesOnToTheKickOff)
{
    const HeadlessMatchOutcome outcome = PlayToKickOff(kFranchiseMode, kChampionshipWeek);
    EXPECT_TRUE(stage.preGameOver) << outcome.stopReason;
    EXPECT_GT(outcome.plays, 0);
    // Each side's entrance brings its whole side, led by its role-0 player; the two walks to the middle one player.
    struct Expected {
        int32_t scene;
        int32_t thirdOption;
        int32_t handed;
        SceneOrigin origin;
    };
    // Listed in the order the requests must arrive, since they are compared by index. The second
    // entrance mirrors the first: x, y and heading are all negated.
    const std::vector<Expected> expected = {
        {4, 1, 11, {25.0f, 60.0f, -4194304}},
        {5, 0, 11, {-25.0f, -60.0f, 4194304}},
        {3, 1, 1, {0.0f, 0.0f, 0}},
        {2, 1, 1, {0.0f, 0.0f, 0}},
    };
    // Fatal on a mismatch, because the loop below indexes the calls by the length of the expected
    // list.
    ASSERT_EQ(stage.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ActorCall& call = stage.calls[i];
        EXPECT_EQ(call.scene, expected[i].scene);
        EXPECT_EQ(call.row, kPresentationRow);
        EXPECT_EQ(call.flags, kActorFlags);
        EXPECT_EQ(call.thirdOption, expected[i].thirdOption);
        EXPECT_EQ(call.bufferSize, kActorBufferClass2);
        EXPECT_EQ(call.handed, expected[i].handed);
        ASSERT_TRUE(call.placed);
        EXPECT_EQ(call.origin.x, expected[i].origin.x);
        EXPECT_EQ(call.origin.y, expected[i].origin.y);
        EXPECT_EQ(call.origin.heading, expected[i].origin.heading);
        // The two buffers take turns, and never share their bytes.
        if (i > 0) {
            EXPECT_NE(call.buffer, stage.calls[i - 1].buffer);
            // The distance is taken without its sign, as either buffer may come first in memory;
            // starts at least one buffer length apart cannot overlap.
            EXPECT_GE(std::abs(call.buffer - stage.calls[i - 1].buffer), static_cast<ptrdiff_t>(kActorBufferClass2));
        }
        if (i > 1) {
            // Request 2 must reuse the buffer of request 0, and request 3 that of request 1.
            EXPECT_EQ(call.buffer, stage.calls[i - 2].buffer);
        }
    }
    // All four requests name the same row, yet it is loaded once and released once, not once per
    // actor.
    EXPECT_EQ(stage.rowsLoaded, std::vector<uint8_t>{kPresentationRow});
    EXPECT_EQ(stage.rowsReleased, std::vector<uint8_t>{kPresentationRow});
}

TEST_F(PreGameLineupTest, ANormalMatchShowsItsTwoSingleIntroActorsAndHasNoLineUp)
{
    const HeadlessMatchOutcome outcome = PlayToKickOff(kFranchiseMode, kRegularWeek);
    EXPECT_TRUE(stage.preGameOver) << outcome.stopReason;
    // Fatal on a mismatch, since both entries are read by index after the loop.
    ASSERT_EQ(stage.calls.size(), 2u) << "kinds 0 and 1, and no step actor for the end record";
    for (size_t i = 0; i < stage.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stage.calls[i].scene, static_cast<int32_t>(i));
        EXPECT_EQ(stage.calls[i].handed, 1);
        EXPECT_EQ(stage.calls[i].origin.x, -5.0f);
        EXPECT_EQ(stage.calls[i].origin.y, -40.0f);
        EXPECT_EQ(stage.calls[i].origin.heading, -2330168);
    }
    EXPECT_NE(stage.calls[0].buffer, stage.calls[1].buffer);
}

TEST_F(PreGameLineupTest, APracticeModeWaitsForTheDrillsScreenFromItsFirstFrame)
{
    constexpr int32_t kPracticeMode = 2;
    // Only the mode is set here; the season week stays as the fixture left it.
    EXPECT_EQ(franchise::DbExec("update MOIN set MTYP = ?"_q, kPracticeMode), franchise::DbResult::Ok);
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 5;
    // A few frames are enough, as only the phase seen on the first one is checked.
    options.frameLimit = 3;
    std::vector<PlayPhase> phases;
    options.observer = [&](int64_t) { phases.push_back(CurrentPlayPhase()); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    // Reading the front of an empty vector is undefined, so a match that never reached its
    // observer stops the test here with its stop reason.
    ASSERT_FALSE(phases.empty()) << outcome.stopReason;
    // With no drill screen up and the screens idle, the drill is asked to start and the popup wait holds the match.
    EXPECT_EQ(phases.front(), PlayPhase::PopupWait);
}

// Needs no fixture: the decision is taken from the byte count alone, without a database or hooks.
TEST(PreGameActorMemory, TheFreeMemoryDecidesTheClassAndItsBuffers)
{
    struct Case {
        size_t freeBytes;
        uint8_t memoryClass;
        uint32_t bufferSize;
    };
    // Each threshold is tried on both sides. A class begins where two of its buffers just fit: 2 x
    // 102400 = 204800 and 2 x 231424 = 462848. One byte less falls to the class below, so 462847
    // still gives class 1 and 204799 gives class 0 with no buffer.
    for (const Case& c : {Case{0, 0, 0}, Case{204799, 0, 0}, Case{204800, 1, 102400}, Case{462847, 1, 102400},
                          Case{462848, 2, 231424}}) {
        SCOPED_TRACE(c.freeBytes);
        const ActorMemoryClass decided = ActorMemoryClassOf(c.freeBytes);
        EXPECT_EQ(decided.memoryClass, c.memoryClass);
        EXPECT_EQ(decided.bufferSize, c.bufferSize);
    }
}

}  // namespace
}  // namespace match
