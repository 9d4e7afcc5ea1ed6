// The blocking contest between a blocker and a defender: the extra-blocker factor, that the stronger man wins most
// contests either way round, that a zero bias gives no margin rather than a division by zero, the outcome lists, and
// the kinds a pass-protection start tries for each outcome of the power contest.
#include "match/engine/blocking/block_contest.h"

#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/engagements.h"
#include "match/people/field_player.h"
#include "match/world/contact/big_hit.h"

#include "../engine_fixture.h"

#include <cmath>
#include <vector>

namespace match {
namespace {

// Checks blocking contests between one blocker and one defender in two ways. Some tests run the
// scoring itself and compare the scores it leaves in each man's engagement record. The others
// write power scores and an advantage straight into those records and check which moves or
// animation kinds are listed for them, so the expected lists do not hang on how a contest came
// out. Both men come from one builder that gives a player the same value in each rating, which
// lets a single number set his strength. The release animation lookups at the end need no
// opponent.
class BlockContest : public EngineStateTest {
protected:
    // The index is 0 for whoever is built, so the side alone tells two players apart: build at
    // most one man per side in a test. Position, heading and speed stay zero until the test sets
    // them.
    static FieldPlayer MakePlayer(uint8_t side, uint8_t position, int16_t rating, float weight, BlockMode mode)
    {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.team = side;
        player.index = 0;
        player.rosterPosition = position;
        player.playingPosition = position;
        player.weight = weight;
        player.ratings.fill(rating);
        BlockEngagement& work = EngagementOf(player);
        // A zeroed player would have zero biases, which is the special case
        // AZeroBiasLeavesNoMarginInsteadOfDividingByZero sets up on purpose; the other tests need
        // them at 1.
        for (float& bias : work.biases)
            bias = 1.0f;
        work.blockMode = mode;
        return player;
    }
    static constexpr uint8_t kGuard = static_cast<uint8_t>(PositionCode::LG);
    static constexpr uint8_t kTackle = static_cast<uint8_t>(PositionCode::DT);
};

TEST_F(BlockContest, FiveBlockersAgainstThreeRushersScaleTheBlockerByOneOhEight)
{
    // The snapshot must be allocated before it can be stored, and stored before the first scoring,
    // so that both scorings start from the same saved state and differ only in the last argument,
    // 4 against 5.
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    core::StoreStateBlockSnapshot(*group_);
    FieldPlayer blocker = MakePlayer(0, kGuard, 150, 300, BlockMode::RunBlock);
    FieldPlayer defender = MakePlayer(1, kTackle, 150, 300, BlockMode::None);
    ComputeContestScores(blocker, defender, 3, 4);
    // Taken as a copy because the second scoring writes to the same blocker's record; a reference
    // here would compare the new scores with themselves and give a ratio of 1.
    const BlockEngagement fourOnThree = EngagementOf(blocker);
    core::RestoreStateBlockGroup(*group_);
    ComputeContestScores(blocker, defender, 3, 5);
    const BlockEngagement& fiveOnThree = EngagementOf(blocker);
    // Only the ratio is pinned: a score of 100 with four must become 108 with five. The scores
    // themselves may be retuned without failing this.
    EXPECT_NEAR(fiveOnThree.powerScore / fourOnThree.powerScore, 1.08f, 1e-5f);
    EXPECT_NEAR(fiveOnThree.positionScore / fourOnThree.positionScore, 1.08f, 1e-5f);
    EXPECT_NEAR(fiveOnThree.shedScore / fourOnThree.shedScore, 1.08f, 1e-5f);
}

TEST_F(BlockContest, TheStrongerManWinsMostOfAThousandContestsEitherWayRound)
{
    struct Case {
        int16_t blockerRating;
        int16_t defenderRating;
        bool blockerShouldWin;
    };
    // The weights stay with the sides while the ratings swap, so in the second case the blocker
    // has to lose although he is 10 heavier.
    for (const Case c : {Case{230, 110, true}, Case{110, 230, false}}) {
        FieldPlayer blocker = MakePlayer(0, kGuard, c.blockerRating, 300, BlockMode::RunBlock);
        FieldPlayer defender = MakePlayer(1, kTackle, c.defenderRating, 290, BlockMode::None);
        int32_t blockerWins = 0;
        for (int32_t contest = 0; contest < 1000; ++contest) {
            ResolveBlockContest({0, -10}, 4, 5, blocker, defender);
            const BlockEngagement& b = EngagementOf(blocker);
            const BlockEngagement& d = EngagementOf(defender);
            // The win count reads only the power scores, so a NaN advantage would go unnoticed
            // without this check.
            ASSERT_FALSE(std::isnan(b.advantage));
            // Equal power is not counted as a win for the blocker.
            if (b.powerScore > d.powerScore)
                ++blockerWins;
        }
        // The limits leave room for upsets: the stronger man may lose up to 99 of the 1000
        // contests.
        if (c.blockerShouldWin)
            EXPECT_GT(blockerWins, 900);
        else
            EXPECT_LT(blockerWins, 100);
    }
}

TEST_F(BlockContest, AZeroBiasLeavesNoMarginInsteadOfDividingByZero)
{
    FieldPlayer blocker = MakePlayer(0, kGuard, 150, 300, BlockMode::PassBlock);
    FieldPlayer defender = MakePlayer(1, kTackle, 150, 300, BlockMode::None);
    for (FieldPlayer* player : {&blocker, &defender}) {
        for (float& bias : EngagementOf(*player).biases)
            bias = 0.0f;
    }
    ResolveBlockContest({0, -10}, 4, 5, blocker, defender);
    // An exact comparison is meant: a NaN from zero divided by zero equals nothing, so it fails
    // here as well.
    EXPECT_EQ(EngagementOf(blocker).advantage, 0.0f);
    EXPECT_EQ(EngagementOf(blocker).positionMargin, 0.0f);
    EXPECT_EQ(EngagementOf(defender).advantage, 0.0f);
}

TEST_F(BlockContest, TheOutcomeListFollowsTheWinnerAndTheFacings)
{
    // A full turn is 2^24 units, and 2^24 / 360 is 46603.4, rounded down. 90 * kDegree is
    // therefore 34 units short of an exact quarter turn, so facings built from it should not sit
    // right on a limit.
    constexpr int32_t kDegree = 46603;
    struct Case {
        BlockMode mode;
        float blockerPower, defenderPower, advantage;
        int32_t blockerFacing, defenderFacing;
        uint16_t firstMove;
        size_t moves;
    };
    const Case cases[] = {
        // A pass blocker who wins clearly, face to face: outcome 1 of direction 0.
        {BlockMode::PassBlock, 500, 400, 0.2f, 90 * kDegree, 270 * kDegree, 58, 2},
        // The same but only just: outcome 0.
        {BlockMode::PassBlock, 500, 490, 0.02f, 90 * kDegree, 270 * kDegree, 57, 2},
        // A run blocker who wins clearly while turned (facings 100 degrees apart, the blocker behind): direction 1.
        {BlockMode::RunBlock, 500, 300, 0.3f, 10 * kDegree, 270 * kDegree, 53, 3},
    };
    for (const Case& c : cases) {
        FieldPlayer blocker = MakePlayer(0, kGuard, 150, 300, c.mode);
        FieldPlayer defender = MakePlayer(1, kTackle, 150, 300, BlockMode::None);
        blocker.heading = c.blockerFacing;
        defender.heading = c.defenderFacing;
        // No contest is run; power and advantage are set independently. In the third case 500
        // against 300 goes with 0.3, so do not expect one to follow from the other.
        EngagementOf(blocker).powerScore = c.blockerPower;
        EngagementOf(defender).powerScore = c.defenderPower;
        EngagementOf(blocker).advantage = c.advantage;
        const std::span<const EngagementMove> moves = BlockOutcomeMoves(blocker, defender);
        // The size is asserted first because moves[0] on an empty span is undefined. Beyond the
        // length, only the first id is compared.
        ASSERT_EQ(moves.size(), c.moves) << c.firstMove;
        EXPECT_EQ(moves[0].id, c.firstMove);
    }
}

TEST_F(BlockContest, APassProtectionStartListsItsKindsByWhoWonThePowerContestAndWhetherTheDefenderFacesTheBlocker)
{
    // Early in the play (blocking clock 0) only the power contest decides. The blocker stands at the origin, the
    // defender two yards up the field; a defender who faces the blocker has heading 270 degrees, one turned past him
    // heading 90 degrees (along the line from the blocker to him).
    constexpr int32_t kDegree = 46603;
    // The last flag goes straight to PassProtectionKinds. The third and fourth cases differ in
    // nothing else: true lists 148, false lists nothing.
    struct Case {
        const char* what;
        BlockMode mode;
        float blockerPower, defenderPower, advantage;
        int32_t defenderFacing;
        float blockerSpeed, defenderSpeed;
        bool second;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {"run blocker wins clearly: drives him (no run hole: 150)",
         BlockMode::RunBlock,
         500,
         300,
         0.4f,
         270 * kDegree,
         0.05f,
         0.01f,
         true,
         {150}},
        {"run blocker wins only just: the ordinary kinds, faster",
         BlockMode::RunBlock,
         500,
         480,
         0.04f,
         270 * kDegree,
         0.05f,
         0.01f,
         true,
         {151}},
        {"pass blocker wins clearly: the ordinary kinds, slower",
         BlockMode::PassBlock,
         500,
         300,
         0.4f,
         270 * kDegree,
         0.01f,
         0.05f,
         true,
         {148}},
        {"pass blocker wins, slower, the defender veers off",
         BlockMode::PassBlock,
         500,
         300,
         0.4f,
         270 * kDegree,
         0.01f,
         0.05f,
         false,
         {}},
        {"loser, the defender comes at him with a clear edge",
         BlockMode::PassBlock,
         300,
         500,
         0.4f,
         270 * kDegree,
         0.01f,
         0.05f,
         true,
         {147}},
        {"loser, clear edge, the defender veers off",
         BlockMode::PassBlock,
         300,
         500,
         0.4f,
         270 * kDegree,
         0.05f,
         0.01f,
         false,
         {}},
        {"loser, small edge, the defender comes at him",
         BlockMode::PassBlock,
         480,
         500,
         0.04f,
         270 * kDegree,
         0.05f,
         0.01f,
         true,
         {151}},
        {"loser, the defender has turned past him",
         BlockMode::RunBlock,
         300,
         500,
         0.04f,
         90 * kDegree,
         0.05f,
         0.01f,
         true,
         {}},
        {"equal power counts as lost", BlockMode::PassBlock, 400, 400, 0.0f, 90 * kDegree, 0.05f, 0.01f, true, {}},
    };
    for (const Case& c : cases) {
        FieldPlayer blocker = MakePlayer(0, kGuard, 150, 300, c.mode);
        FieldPlayer defender = MakePlayer(1, kTackle, 150, 300, BlockMode::None);
        blocker.position = {0, 0, 0};
        defender.position = {0, 2, 0};
        // The blocker looks straight at the defender in each case, so only the defender's facing
        // varies.
        blocker.heading = 90 * kDegree;
        defender.heading = c.defenderFacing;
        blocker.speed = c.blockerSpeed;
        defender.speed = c.defenderSpeed;
        EngagementOf(blocker).powerScore = c.blockerPower;
        EngagementOf(defender).powerScore = c.defenderPower;
        // Both men get the same advantage, so it tells how clear the win was but not whose it was;
        // the power scores tell that. With 0.4 and the same facing and speeds, 500 against 300
        // lists 148 and 300 against 500 lists 147.
        EngagementOf(blocker).advantage = c.advantage;
        EngagementOf(defender).advantage = c.advantage;
        const EngagementKinds list = PassProtectionKinds(blocker, defender, RamholdState::None, c.second);
        // Only the first count entries belong to the answer. Copying just those makes the
        // comparison cover length and order, and a count of 0 gives the empty vector some cases
        // expect.
        const std::vector<int32_t> kinds(list.kinds.begin(), list.kinds.begin() + static_cast<ptrdiff_t>(list.count));
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST_F(BlockContest, ReleaseAnimationsFollowTheMoveAndTheTurn)
{
    EXPECT_EQ(PlainReleaseAnim(49), 107);
    EXPECT_EQ(ThirdReleaseAnim(106), 217);
    EXPECT_EQ(PlainReleaseAnim(57), 0);
    FieldPlayer player{};
    // With a heading of 0 the turn is the requested direction itself: 0x100000 is a sixteenth of
    // 2^24, or 22.5 degrees.
    player.heading = 0;
    player.request.direction = 0x100000;  // well below 40 degrees
    uint8_t mirror = 0;
    // The same small turn gives 0 for move 106 and 199 for move 53, so the move decides here. Move
    // 106 does have an entry in ThirdReleaseAnim, checked above.
    EXPECT_EQ(TurnReleaseAnim(player, mirror, 106), 0);
    EXPECT_EQ(TurnReleaseAnim(player, mirror, 53), 199);
    EXPECT_TRUE(IsTurnReleaseAnim(195));
    EXPECT_FALSE(IsTurnReleaseAnim(208));
}

}  // namespace
}  // namespace match
