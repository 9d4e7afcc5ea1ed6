// What the computer changes between the call and the snap in a match on the starter books: the man in motion that
// its plays plan or that a leaning defence draws, and the routes it converts at the snap, which its players then run
// and which are gone again by the next play's line-up.
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace match {
namespace {

class PreSnapChanges : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

TEST_F(PreSnapChanges, TheComputerSendsMenInMotionAndItsConvertedRoutesAreRunOnlyInTheirOwnPlay)
{
    // A route is converted only against a defence that leans enough, which one match may not show: a further match
    // is played, up to three, until one is seen.
    constexpr std::array<uint32_t, 3> kSeeds = {3, 4, 5};
    int32_t snaps = 0;
    int32_t motionPlays = 0;
    int32_t convertedRoutes = 0;
    std::string faults;
    bool motionThisPlay = false;
    PlayPhase before = PlayPhase::None;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.quarterOption = 2;
    options.frameLimit = 150000;
    options.observer = [&](int64_t frame) {
        PlayersBlock* block = Players();
        const PlayPhase phase = CurrentPlayPhase();
        const ManInMotion* motion = MotionManBlock();
        if (block == nullptr || motion == nullptr) {
            before = phase;
            return;
        }
        if (phase == PlayPhase::PrePlay) {
            motionThisPlay = motionThisPlay || motion->started != 0;
            // The line-up starts afresh: no route converted at an earlier snap is kept for this one.
            for (const FieldPlayer& p : block->records) {
                if (p.team == ScrimOffenseSide() && HotRouteOf(p) != nullptr)
                    faults += "frame " + std::to_string(frame) + ": a converted route lingers before the snap\n";
            }
        }
        if (before == PlayPhase::PrePlay && phase == PlayPhase::DuringPlay) {
            ++snaps;
            motionPlays += motionThisPlay ? 1 : 0;
            motionThisPlay = false;
            for (const FieldPlayer& p : block->records) {
                const StoredScript* route = p.team == ScrimOffenseSide() ? HotRouteOf(p) : nullptr;
                if (route == nullptr)
                    continue;
                ++convertedRoutes;
                // He runs the converted route: its lengthened release, whose count the first frame has begun, behind
                // the reaction wait that the snap gives him, and then the route as it was converted.
                size_t first = 0;
                while (first < p.script.size() && p.script[first].bytes[0] != (*route)[0][0])
                    ++first;
                for (size_t c = 1; c < route->size() && (*route)[c][0] != 0; ++c) {
                    if (first + c >= p.script.size() || p.script[first + c].bytes != (*route)[c])
                        faults += "frame " + std::to_string(frame) + ": a converted route's command " +
                                  std::to_string(c) + " is not in its player's script\n";
                }
            }
        }
        before = phase;
    };
    for (const uint32_t seed : kSeeds) {
        options.seed = seed;
        motionThisPlay = false;
        before = PlayPhase::None;
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        if (convertedRoutes > 0)
            break;
    }
    ASSERT_GE(snaps, 20) << "too few downs to tell";
    EXPECT_TRUE(faults.empty()) << faults;
    // The starter plays plan a motion on about a third of their downs, and a leaning defence draws a few more.
    EXPECT_GT(motionPlays, snaps / 5) << motionPlays << " of " << snaps << " downs had a man in motion";
    EXPECT_LT(motionPlays, snaps) << "not every down";
    EXPECT_GT(convertedRoutes, 0) << "this match's defences lean enough for the computer to convert a route";
}

}  // namespace
}  // namespace match
