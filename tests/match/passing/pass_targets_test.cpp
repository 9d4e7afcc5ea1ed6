// The hook zones and the zone results: a lone hook defender owns the box around his drop point while neighbours share
// the ground between theirs, zone centres are field points, and the zone result is read deepest first or across the
// field, counted from the sideline the zone touches, and a new play restarts the zone defenders' look-around waits.
#include "match/engine/passing/pass_targets.h"

#include "core/math/angle.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class PassTargets : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_TRUE(RegisterPassZoneState());
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 20.0f);
        BallSetPosition(CurrentBall(), {0.0f, 20.0f, 0.0f});
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.speed = 0;
                player.position = {0, side == 0 ? 10.0f : 40.0f, 0};
            }
    }
    void TearDown() override
    {
        ForgetPlayers();
        PlayInfoRelease();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    static FieldPlayer& Hook(uint8_t index, float dropX)
    {
        FieldPlayer& defender = *PlayerRecordAt(1, index);
        defender.script[0].bytes = {38, 0, 0, 0};
        defender.position = {dropX, 28.0f, 0};
        defender.work.zone.dropPoint = {dropX, 28.0f};
        return defender;
    }
    /// Zone results of the offence's players standing at the points, in that order.
    static void Results(std::initializer_list<core::Vec2T> points)
    {
        PassZoneState& state = *GetPassZoneState();
        state.resultCount = 0;
        state.resultOrder = 0;
        uint8_t index = 1;
        for (const core::Vec2T& p : points) {
            FieldPlayer& receiver = *PlayerRecordAt(0, index);
            receiver.position = {p.x, p.y, 0};
            receiver.script[0].bytes = {19, 0, 0, 0};
            state.results[state.resultCount++] = index++;
        }
    }
};

TEST_F(PassTargets, ALoneHookOwnsHisBoxAndNeighboursShareTheGroundBetween)
{
    FieldPlayer& alone = Hook(4, 0.0f);
    PassZoneBox box{};
    HookZoneBox(alone, box);
    EXPECT_FLOAT_EQ(box.top, 35.0f);
    EXPECT_FLOAT_EQ(box.bottom, 20.0f);
    EXPECT_FLOAT_EQ(box.xMin, -7.0f);
    EXPECT_FLOAT_EQ(box.xMax, 7.0f);

    FieldPlayer& right = Hook(5, 10.0f);
    PassZoneBox left{};
    PassZoneBox other{};
    HookZoneBox(alone, left);
    HookZoneBox(right, other);
    EXPECT_FLOAT_EQ(left.xMin, -7.0f);
    EXPECT_FLOAT_EQ(left.xMax, 6.0f) << "a yard past the midpoint";
    EXPECT_FLOAT_EQ(other.xMin, 4.0f);
    EXPECT_FLOAT_EQ(other.xMax, 17.0f);
}

TEST_F(PassTargets, ZoneCentresArePlacesOnTheField)
{
    BuildPassZones();
    core::Vec2T centre{};
    ZoneCentre(nullptr, 13, centre);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, (60.0f + 29.5f) / 2, 1e-4f);

    ZoneCentre(nullptr, kDefenderZone, centre);
    EXPECT_NEAR(centre.y, 27.5f, 1e-4f) << "the default box runs from 3 short of the spot to 18 beyond";

    FieldPlayer& hook = Hook(4, -6.0f);
    ZoneCentre(&hook, kDefenderZone, centre);
    EXPECT_NEAR(centre.x, -6.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 27.5f, 1e-4f);

    // In live play a player's assignment is his live script.
    StartLivePlay();
    FieldPlayer& aligned = *PlayerRecordAt(1, 6);
    aligned.position = {12.0f, 26.0f, 0};
    aligned.script[0].bytes = {42, 0, 0, 0};
    aligned.script[1].bytes = {38, 0, 0, 0x10};
    ZoneCentre(&aligned, kDefenderZone, centre);
    EXPECT_NEAR(centre.x, 12.0f, 1e-4f) << "a field x, not the offset from himself";
    EXPECT_NEAR(centre.y, 20.0f + 11.0f - 0.5f, 1e-4f);
    StopLivePlay();
}

TEST_F(PassTargets, TheZoneResultReadsDeepestFirstOrAcrossFromTheSidelineItTouches)
{
    BuildPassZones();
    Results({{-5.0f, 25.0f}, {8.0f, 40.0f}, {2.0f, 32.0f}});
    EXPECT_EQ(ZoneReceiverByDepth(0, nullptr), PlayerRecordAt(0, 2));
    EXPECT_EQ(ZoneReceiverByDepth(1, nullptr), PlayerRecordAt(0, 3));
    EXPECT_EQ(ZoneReceiverByDepth(2, nullptr), PlayerRecordAt(0, 1));
    EXPECT_EQ(ZoneReceiverByDepth(3, nullptr), nullptr);

    core::Vec2T at{};
    EXPECT_EQ(ZoneReceiverAcross(0, 0, &at), PlayerRecordAt(0, 1)) << "a left zone counts from the left";
    EXPECT_NEAR(at.x, -5.0f, 1e-4f);
    EXPECT_EQ(ZoneReceiverAcross(0, 1, nullptr), PlayerRecordAt(0, 2)) << "a right zone counts from the right";

    PlayerRecordAt(0, 2)->script[0].bytes = {31, 0, 0, 0};
    EXPECT_EQ(ZoneReceiverAcross(0, 1, nullptr), PlayerRecordAt(0, 3)) << "a blocker is passed over";
}

TEST_F(PassTargets, ANewPlayGivesEveryZoneDefenderTheFullWaitBeforeHisFirstLookAround)
{
    // The countdowns that the look around reads are the ones the new play sets, not ones left at 0 by the last play.
    PassTargetInfo& info = *GetPassTargetInfo();
    info.lookAround.fill(0);
    ResetPassTargetsForPlay();
    for (const int16_t countdown : info.lookAround)
        EXPECT_EQ(countdown, 45);
}

}  // namespace
}  // namespace match
