// The side-level steps before a play: which fourth-quarter downs are critical, the offense's first six re-seated
// left to right, and the walks and placings at the sideline spots, which mirror with the ends.
#include "match/assign/commands/assign_script.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/critical_moments.h"

#include "../world_fixture.h"

namespace match {
namespace {

/// A player table whose commands all agree to be replaced and do nothing else, so that the bytes written show.
uint8_t Agree(AssignEntity&)
{
    // A nonzero answer lets the running command be replaced.
    return 1;
}
// One row for each opcode from 0 to 99, which covers the opcodes 13, 49 and 63 checked below. Only
// the interrupt is set; the other members keep their defaults.
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
// Holds a pointer into kRows, not a copy, so both live at namespace scope and outlast every test
// that registers the table. The count must match the size of kRows.
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

// Sets up the clock, the critical-moment state, the players and the command table. Balls and
// playbooks are left to the tests that need them.
class CriticalMomentsTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(ClockInit(QuarterLengthFromOption(14), kModuleClockTick), nullptr);
        ASSERT_NE(ClockRunoffInit(), nullptr);
        ASSERT_TRUE(CritInit());
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
    }
    void TearDown() override
    {
        AssignTablesDestroy();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

// Code 5 means not critical. Otherwise the code depends on down and time: 0 and 1 for third and
// fourth down before the last minute, 2 and 3 within it. The allowed score gap shrinks from 16
// points to 8 in that minute, so a gap of 10 counts at 120 seconds, while 9 is too much at 45.
TEST_F(CriticalMomentsTest, OnlyCloseLateThirdAndFourthDownsOfTheFourthQuarterAreCritical)
{
    struct Case {
        int32_t quarter;
        int32_t seconds;
        uint16_t offenseScore;
        uint16_t defenseScore;
        int32_t down;
        int32_t defenseTimeouts;
        bool hurryUp;
        int32_t code;
        const char* why;
    };
    const Case cases[] = {
        {4, 120, 0, 10, 3, 3, false, 0, "a third down late, down by 10"},
        {4, 120, 10, 0, 4, 0, false, 1, "a leading offense that cannot run out 120 s with one down"},
        {4, 70, 10, 3, 3, 0, false, 5, "a leading offense runs the clock out with two downs"},
        {4, 70, 10, 3, 3, 2, false, 0, "unless the defense's timeouts leave no down to run it out"},
        {4, 70, 3, 10, 3, 0, false, 0, "a trailing offense cannot run the clock out"},
        {4, 120, 0, 17, 3, 3, false, 5, "more than 16 points apart"},
        {4, 120, 0, 10, 2, 3, false, 5, "a second down"},
        {4, 45, 7, 7, 4, 3, false, 3, "a tie counts as not leading"},
        {4, 45, 3, 10, 3, 3, false, 2, "a third down in the last minute"},
        {4, 45, 10, 7, 4, 3, false, 5, "the offense leads in the last minute"},
        {4, 45, 0, 9, 4, 3, false, 5, "more than 8 points apart in the last minute"},
        {3, 45, 7, 7, 4, 3, false, 5, "outside the fourth quarter"},
        {4, 45, 7, 7, 4, 3, true, 5, "the offense's hurry-up flag"},
    };
    ScrimmageState& scrim = *ScrimBlock();
    // Every input is written anew for each row, so nothing carries over from the row before.
    // CritUpdate comes last because it computes the codes from this state.
    for (const Case& c : cases) {
        ClockSetQuarter(c.quarter);
        ClockSetTimer(ClockTimer::GameClock, c.seconds);
        // Side 1 has the ball, so in the pairs below the defense's score and timeouts come first,
        // and the hurry-up flag goes in the second place.
        ScrimSetOffenseSide(1);
        scrim.live.down = c.down;
        scrim.live.scores = {c.defenseScore, c.offenseScore};
        scrim.hurryUp = {0, static_cast<uint8_t>(c.hurryUp ? 1 : 0)};
        ClockTimeoutsSet(c.defenseTimeouts, 3);
        CritUpdate();
        EXPECT_EQ(CriticalCodeOf(0), c.code) << c.why;
        EXPECT_EQ(CriticalCodeOf(1), c.code) << "both codes are computed alike: " << c.why;
        EXPECT_EQ(CriticalMomentActive(), c.code != 5) << c.why;
    }
}

// The order comes from the formation's x values, not from where the players stand. Sorted, -4, -2,
// 0, 2, 4, 6 belong to players 1, 3, 0, 2, 4, 5.
TEST_F(CriticalMomentsTest, TheOffensesFirstSixTakeTheCurrentSpotsInTheLeftToRightOrderOfTheirFormation)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    constexpr uint8_t kSide = 0;
    ScrimSetOffenseSide(kSide);
    PlaybookPushSelection(kSide, 1, 0, 0, 0);
    FormationRecord& formation = *TeamPlaybook(kSide);
    const std::array<float, 6> spotX = {0, -4, 2, -2, 4, 6};
    // Player i stands at x = 10 + i with heading i << 16, so position and facing both tell whose
    // spot a player has taken over.
    for (uint8_t i = 0; i < spotX.size(); ++i) {
        formation.grid[0][i].x = spotX[i];
        FieldPlayer& player = *PlayerRecordAt(kSide, i);
        player.position = {10.0f + static_cast<float>(i), 0, 0};
        player.heading = static_cast<core::Angle>(i) << 16;
    }
    // Left to right the formation holds players 1, 3, 0, 2, 4, 5.
    const std::array<uint8_t, 6> order = {1, 3, 0, 2, 4, 5};
    // Ranks are checked while the players still stand in index order: player 0 is leftmost on the
    // field at 10, yet his rank is 2.
    for (size_t rank = 0; rank < order.size(); ++rank)
        EXPECT_EQ(OffenseReseatRank(*PlayerRecordAt(kSide, order[rank])), static_cast<int32_t>(rank));
    EXPECT_EQ(OffenseReseatRank(*PlayerRecordAt(kSide, 6)), -1) << "only the first six are re-seated";
    EXPECT_EQ(OffenseReseatRank(*PlayerRecordAt(1, 0)), -1) << "nor is the defense";
    // The move is a permutation: player 1 takes x = 10 from player 0, who goes to 12, the spot of
    // player 2. The old spots must all be known before the first is overwritten, or one would be
    // lost and another doubled.
    OffenseReseat();
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const FieldPlayer& player = *PlayerRecordAt(kSide, order[rank]);
        EXPECT_FLOAT_EQ(player.position.x, 10.0f + static_cast<float>(rank)) << "player " << int{order[rank]};
        EXPECT_EQ(player.heading, static_cast<core::Angle>(rank) << 16) << "and the facing of that spot";
    }
    PlaybookBlockRelease();
}

// A walk command packs its target into signed bytes, x in quarter yards and y in half yards, with
// any fraction cut off. A spot at x = 27 would be stored as 108, or -108 when the ends are
// mirrored. The limit of 127 allows x up to 31.75 yards, enough for spots just outside the
// sideline.
TEST_F(CriticalMomentsTest, WalksAndPlacingsAtTheSidelineSpotsMirrorWithTheEnds)
{
    FieldPlayer& player = *PlayerRecordAt(1, 4);
    const SidelineSpot& spot = SideSpotTable(SpotTable::Match, 1)[4];
    ASSERT_GT(spot.x, 26.666666f) << "the away side stands beyond its sideline at +x";
    EXPECT_LT(SideSpotTable(SpotTable::Match, 0)[4].x, -26.666666f) << "the home side at -x";
    for (const uint8_t mirrored : {0, 1}) {
        ScrimBlock()->live.mirrored = mirrored;
        const float sign = mirrored != 0 ? -1.0f : 1.0f;
        // The script is emptied in each pass, so the opcode and bytes checked next can come only
        // from this walk.
        player.script = {};
        PlayerWalkToSpot(player, true);
        const AssignmentCommand& walk = player.script[0];
        EXPECT_EQ(walk.Opcode(), 63);
        EXPECT_EQ(static_cast<int8_t>(walk.bytes[1]), static_cast<int8_t>(sign * spot.x * 4));
        EXPECT_EQ(static_cast<int8_t>(walk.bytes[2]), static_cast<int8_t>(sign * spot.y * 2));
        // Placing sets the position directly from the unpacked spot, so it is compared with the
        // exact values and not with the walk's rounded ones.
        PlayerPlaceAtSpot(player);
        EXPECT_FLOAT_EQ(player.position.x, sign * spot.x) << "placed where the walk would end";
        EXPECT_FLOAT_EQ(player.position.y, sign * spot.y);
        EXPECT_EQ(player.position.z, 0.0f);
        EXPECT_EQ(player.script[0].Opcode(), 0) << "his script is aborted";
    }
    // Between plays a player walks off only when his side has walk-off spots, which lie along the dead ball's line.
    ScrimBlock()->live.mirrored = 0;
    // Emptied again, so an opcode of 0 after the call shows that no walk was written.
    player.script = {};
    PlayerWalkToSpot(player, false);
    EXPECT_EQ(player.script[0].Opcode(), 0) << "a match gives no walk-off spots";
    SideSpots walkOff{};
    // The spot's y is relative to the dead ball: with the ball at -30 and an offset of 3 the
    // target is -27, stored in half yards as -54.
    walkOff[4] = {20, 3, 0};
    SideAlternativeSpotsSet(1, &walkOff);
    ScrimSetDeadBallSpot(0, -30);
    PlayerWalkToSpot(player, false);
    EXPECT_EQ(player.script[0].Opcode(), 63);
    EXPECT_EQ(static_cast<int8_t>(player.script[0].bytes[2]), static_cast<int8_t>((-30 + 3) * 2));
    // The table is a local of this test, so it is withdrawn before it goes out of scope, which
    // also keeps it from later tests.
    SideAlternativeSpotsSet(1, nullptr);
    // Starts at 1 throughout, so the 0 expected in the last element must have been written by the
    // call.
    float centre[3] = {1, 1, 1};
    SpotsCentroid(centre);
    EXPECT_FLOAT_EQ(centre[0], SideSpotTable(SpotTable::Match, 0)[0].x);
    EXPECT_EQ(centre[2], 0.0f);
}

}  // namespace
}  // namespace match

namespace match {
namespace {

// Two players of the offense each hold a ball, but only ball 0 is the one in play. Its holder gets
// two commands, holding and then huddling; the other player loses his ball and huddles at once.
TEST_F(CriticalMomentsTest, AHuddlingPlayerKeepsTheBallInPlayAndLetsAnyOtherGoLoose)
{
    constexpr uint8_t kHoldBall = 49;
    constexpr uint8_t kHuddleOffense = 13;
    // The fixture registers no balls, so this must come before a current ball is chosen or a
    // holder is set.
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallSetCurrent(0);
    RulesSetDown(1);
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    FieldPlayer& holder = *PlayerRecordAt(side, 0);
    FieldPlayer& other = *PlayerRecordAt(side, 1);
    BallSetHolderRef(CurrentBall(), &holder);
    BallSetHolderRef(&BallAt(1), &other);
    SideHuddleAll(side);
    // The mask keeps only the opcode bits of the byte, so other bits set beside them do not
    // disturb the comparison. The slot matters too: holding must stand in slot 0, ahead of the
    // huddle in slot 1.
    EXPECT_EQ(holder.script[0].Opcode() & kAssignOpcodeMask, kHoldBall) << "he holds the ball in play first";
    EXPECT_EQ(holder.script[1].Opcode() & kAssignOpcodeMask, kHuddleOffense);
    EXPECT_EQ(BallHeldBy(&holder), CurrentBall());
    EXPECT_EQ(BallHeldBy(&other), nullptr) << "a ball of an earlier play goes loose";
    EXPECT_EQ(other.script[0].Opcode() & kAssignOpcodeMask, kHuddleOffense);
}

}  // namespace
}  // namespace match
