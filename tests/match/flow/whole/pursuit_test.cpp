// The defence's pursuit of the ball carrier on the real engine: the match keeps the pursuit roles through every live
// play, and a free defender closing on a carrier who has broken into the open brings him down on most plays.
#include "match/flow/standalone/headless_match.h"

#include "core/state/state_blocks.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace match {
namespace {

constexpr uint8_t kRunWithBall = 1;
constexpr float kGoalLine = 50.0f;

class Pursuit : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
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
    static HeadlessMatchOptions ShortMatch(uint32_t seed)
    {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 40000;
        return options;
    }
};

/// The ball carrier of the offence while he runs with the ball in live play; null at any other time.
FieldPlayer* RunningCarrier()
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return nullptr;
    FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
    if (carrier == nullptr || carrier->team != ScrimOffenseSide() || carrier->script[0].Opcode() != kRunWithBall)
        return nullptr;
    return carrier;
}

TEST_F(Pursuit, EveryLivePlayWithACarrierGivesTheDefendersTheirPursuitRoles)
{
    // Without its block the pursuit has no roles: every defender would take the first technique, and nobody would
    // contain, trail or chase.
    // Which short match's carriers draw a chaser moves with every change of the engine, so matches are played in
    // turn until both roles have been taken.
    constexpr uint32_t kSeeds = 6;
    int64_t carrierFrames = 0;
    int64_t framesWithoutBlock = 0;
    std::set<PursuitRole> seen;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        HeadlessMatchOptions options = ShortMatch(seed);
        options.observer = [&](int64_t) {
            if (RunningCarrier() == nullptr)
                return;
            ++carrierFrames;
            const PursuitState* block = PursuitBlock();
            if (block == nullptr) {
                ++framesWithoutBlock;
                return;
            }
            seen.insert(block->roles.begin(), block->roles.end());
        };
        (void)PlayHeadlessMatch(options);
        if (seen.contains(PursuitRole::Contain) && seen.contains(PursuitRole::Chase))
            break;
    }
    ASSERT_GT(carrierFrames, 0);
    EXPECT_EQ(framesWithoutBlock, 0);
    EXPECT_TRUE(seen.contains(PursuitRole::Contain));
    EXPECT_TRUE(seen.contains(PursuitRole::Chase));
    EXPECT_EQ(PursuitBlock(), nullptr) << "the block goes with the match";
}

/// One carrier who has broken past the line with a free defender closing on him, from then to the end of the play.
struct OpenFieldChase {
    bool watching = false;
    float startY = 0;
    float furthestY = 0;
    int32_t chases = 0;
    int32_t broughtDown = 0;
};

/// Whether a defender on his feet, in no block or pair, within 10 yards of the carrier, comes closer to him than
/// he was the frame before by more than a walking pace; `distances` keeps each defender's distance of that frame.
bool FreeDefenderClosing(const FieldPlayer& carrier, std::array<float, kFieldPlayerCount>& distances)
{
    constexpr float kClosingRange = 10.0f;
    constexpr float kWalkingPace = 0.03f;                           // yards a frame
    constexpr std::array<uint8_t, 5> kHeld = {10, 11, 16, 17, 32};  // down, rising, tackled, tackling, blocked
    bool closing = false;
    const PlayersBlock* players = Players();
    for (size_t i = 0; i < players->records.size(); ++i) {
        const FieldPlayer& defender = players->records[i];
        const float distance =
            std::hypot(defender.position.x - carrier.position.x, defender.position.y - carrier.position.y);
        const float before = std::exchange(distances[i], distance);
        if (defender.team == carrier.team || std::ranges::find(kHeld, defender.script[0].Opcode()) != kHeld.end() ||
            (defender.flags & kPlayerDown) != 0 || IsPlayerEngaged(&defender))
            continue;
        if (distance < kClosingRange && before - distance > kWalkingPace)
            closing = true;
    }
    return closing;
}

TEST_F(Pursuit, AFreeDefenderClosingOnACarrierInTheOpenBringsHimDownOnMostPlays)
{
    // The carrier has run 3 yards past the line with a defender on his feet and in no block closing on him from 10
    // yards or less. Brought down means within 10 yards of there and short of the goal line. A professional defence
    // misses about one tackle in ten; seven in ten is the least kept here, for the blocks met on the way, the
    // pursuers who are slower than the carrier, the carriers who reach the sideline and the spread of some fifty
    // chases (about six in a hundred). Defenders who aim behind a carrier who runs straight up the field, who all
    // take the same technique and who find no tackle beyond an arm's length stopped fewer than two in three.
    constexpr float kPastTheLine = 3.0f;
    constexpr float kStoppedWithin = 10.0f;
    constexpr double kLeastShare = 0.7;
    // Matches of one-minute quarters are played, seed after seed, until enough chases are seen.
    constexpr uint32_t kMostSeeds = 40;
    constexpr int32_t kEnoughChases = 50;
    constexpr float kFar = 1000.0f;
    OpenFieldChase chase;
    std::array<float, kFieldPlayerCount> distances{};
    distances.fill(kFar);
    const auto settle = [&] {
        if (!chase.watching)
            return;
        chase.watching = false;
        ++chase.chases;
        if (chase.furthestY - chase.startY < kStoppedWithin && chase.furthestY < kGoalLine)
            ++chase.broughtDown;
    };
    for (uint32_t seed = 1; seed <= kMostSeeds && chase.chases < kEnoughChases; ++seed) {
        HeadlessMatchOptions options = ShortMatch(seed);
        options.observer = [&](int64_t) {
            FieldPlayer* carrier = RunningCarrier();
            if (carrier == nullptr) {
                if (CurrentPlayPhase() != PlayPhase::DuringPlay)
                    settle();
                distances.fill(kFar);
                return;
            }
            if (chase.watching) {
                chase.furthestY = std::max(chase.furthestY, carrier->position.y);
                return;
            }
            if (FreeDefenderClosing(*carrier, distances) && carrier->position.y > ScrimBallSpot().y + kPastTheLine) {
                chase.watching = true;
                chase.startY = carrier->position.y;
                chase.furthestY = chase.startY;
            }
        };
        (void)PlayHeadlessMatch(options);
        settle();
    }
    ASSERT_GE(chase.chases, kEnoughChases);
    EXPECT_GE(chase.broughtDown, kLeastShare * chase.chases) << chase.broughtDown << " of " << chase.chases;
}

}  // namespace
}  // namespace match
