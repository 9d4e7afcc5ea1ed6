// What the computer changes between the call and the snap in a match on the starter books: the man in motion that
// its plays plan or that a leaning defence draws, the routes it converts at the snap, which its players then run and
// which are gone again by the next play's line-up, and the defence's shift and blitz calls, which move its men.
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

TEST_F(PreSnapChanges, TheComputerDefencesShiftAndBlitzCallsMoveTheMenTheyName)
{
    // Each call names a variant of the defence's set: the line's calls move linemen and nobody else, the linebackers'
    // calls linebackers, the blitz look never a lineman; a call back to "Norm" brings the same men home. Calls that
    // come with a new play or a flip of the set are not told apart from it and are left out. The computer calls a
    // blitz on a few downs in a hundred, so the test calls one itself, once, as the computer would.
    constexpr float kOnSpot = 1.0f;
    struct Look {
        int32_t side = -1;
        int32_t play = -1;
        uint8_t mirror = 0;
        std::array<int32_t, 2> shifts{};
        std::string blitz;
        std::array<std::array<float, 2>, kPlayersPerSide> spots{};
    };
    const auto lookNow = [](Look& look) {
        const int32_t defence = ScrimDefenseSide();
        const PlaybookSelection* selection = PlaybookSelectionOf(defence, 0);
        const PassTargetInfo* info = GetPassTargetInfo();
        if (selection == nullptr || info == nullptr)
            return false;
        look.side = defence;
        look.play = selection->play.playId;
        look.mirror = SidePlayFlipped(defence) ? 1 : 0;
        look.shifts = info->shiftState;
        look.blitz = std::string(AudibleName(1));
        for (size_t i = 0; i < kPlayersPerSide; ++i)
            look.spots[i] = {selection->formation.grid[0][i].x, selection->formation.grid[0][i].y};
        return true;
    };
    const auto isLineman = [](uint8_t role) { return role >= 10 && role <= 12; };
    const auto isLinebacker = [](uint8_t role) { return role >= 13 && role <= 15; };
    std::array<int32_t, 3> moved{};  ///< calls of the line, the linebackers and the blitz that moved a man
    std::array<int32_t, 3> called{};
    int32_t reached = 0;
    bool blitzCalled = false;
    std::array<bool, kPlayersPerSide> walking{};
    std::string faults;
    Look last;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.quarterOption = 0;
    options.seed = 7;
    options.frameLimit = 30000;
    options.observer = [&](int64_t frame) {
        Look now;
        if (CurrentPlayPhase() != PlayPhase::PrePlay || !lookNow(now)) {
            last = Look{};
            walking = {};
            return;
        }
        const PlaybookSelection* selection = PlaybookSelectionOf(now.side, 0);
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* p = PlayerRecordAt(static_cast<uint8_t>(now.side), i);
            float spot[2];
            if (p == nullptr || !walking[i])
                continue;
            PlayerFormationSpot(*p, spot);
            if (std::hypot(p->position.x - spot[0], p->position.y - spot[1]) < kOnSpot) {
                ++reached;
                walking[i] = false;
            }
        }
        const bool comparable = last.side == now.side && last.play == now.play && last.mirror == now.mirror;
        const std::array<bool, 3> changed = {now.shifts[1] != last.shifts[1], now.shifts[0] != last.shifts[0],
                                             now.blitz != last.blitz};
        bool blitzLook = false;  // the kicking plays' sets have none
        for (size_t v = 0; v < selection->formation.variantCount; ++v)
            blitzLook = blitzLook || std::string(selection->formation.variants[v].name.data()) == "Blit";
        if (comparable && (changed[0] || changed[1] || changed[2])) {
            const std::string at = "frame " + std::to_string(frame) + ": ";
            std::array<bool, 3> movedBy{};
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                if (now.spots[i] == last.spots[i])
                    continue;
                walking[i] = true;
                const uint8_t role = selection->formation.grid[0][i].depth;
                if (changed[0] && isLineman(role))
                    movedBy[0] = true;
                else if (changed[1] && isLinebacker(role))
                    movedBy[1] = true;
                else if (changed[2] && !isLineman(role))
                    movedBy[2] = true;
                else
                    faults += at + "a call moved defender " + std::to_string(i) + " of role " + std::to_string(role) +
                              ", whom it does not name\n";
            }
            for (size_t k = 0; k < 3; ++k) {
                called[k] += changed[k] && (k != 2 || blitzLook) ? 1 : 0;
                moved[k] += movedBy[k] ? 1 : 0;
            }
        }
        if (comparable && blitzLook && !blitzCalled && now.blitz != "Blit") {
            SetSecondAudibleName("Blit");
            blitzCalled = true;
        }
        last = now;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_TRUE(faults.empty()) << faults;
    EXPECT_GT(moved[0], 0) << called[0] << " calls of the line moved nobody";
    EXPECT_GT(moved[1], 0) << called[1] << " calls of the linebackers moved nobody";
    EXPECT_GT(called[2], 0) << "no blitz was called";
    EXPECT_EQ(moved[2], called[2]) << "every blitz call in the scrimmage sets moves a man";
    EXPECT_GT(reached, 0) << "the shifted men walk to their new spots";
    ResetAudibleNames();
}

}  // namespace
}  // namespace match
