// The pass zones from the ball spot and the receivers found in them: the rows of deep zones shift with the ball, the
// short zones reach to the back of the end zone near the goal, a deep zone never starts closer than 4 yards beyond the
// spot, no zone finds nobody without touching the last result, and the defence's read of the play starts with it.
#include "match/engine/passing/pass_zones.h"

#include "core/math/angle.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class PassZones : public EngineStateTest {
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
        BallSetPosition(CurrentBall(), {0.0f, 20.0f, 0.0f});
        ScrimSetBallSpot(0.0f, 20.0f);
    }
    void TearDown() override
    {
        ForgetPlayers();
        PlayInfoRelease();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    static const std::array<float, 4>& Zone(int32_t zone) { return GetPassTargetInfo()->zones[zone]; }
    /// One routed receiver of the offence standing at the point.
    static FieldPlayer& Receiver(core::Vec2T at)
    {
        FieldPlayer& receiver = *PlayerRecordAt(0, 3);
        receiver.position = {at.x, at.y, 0};
        receiver.speed = 0;
        receiver.script = {};
        receiver.script[0].bytes = {19, 80, 32, 255};
        PassTargetInfo& info = *GetPassTargetInfo();
        info.count = 1;
        info.receivers[0] = 3;
        GetPassTargetInfo()->slotFlags[0] = 1;
        return receiver;
    }
};

TEST_F(PassZones, TheDeepRowsSplitTheFieldAndShiftWithTheBall)
{
    BuildPassZones();
    EXPECT_EQ(GetPassZoneState()->zoneTimer, kPassZoneRebuildTicks);
    // Halves and thirds leave five yards between pieces; quarters none. The last piece ends at the sideline.
    EXPECT_NEAR(Zone(0)[2], -26.666666f, 1e-4f);
    EXPECT_NEAR(Zone(0)[3], 0.0f, 1e-4f);
    EXPECT_NEAR(Zone(1)[2], 5.0f, 1e-4f);
    EXPECT_NEAR(Zone(1)[3], 26.666666f, 1e-4f);
    EXPECT_NEAR(Zone(3)[2], -26.666666f + 53.333332f / 3 + 5.0f, 1e-4f);
    EXPECT_NEAR(Zone(6)[2], -26.666666f + 53.333332f / 4, 1e-4f);
    EXPECT_NEAR(Zone(0)[1], 29.5f, 1e-4f) << "9.5 beyond the spot";
    EXPECT_EQ(PassZoneSide(0), -1);
    EXPECT_EQ(PassZoneSide(1), 1);
    EXPECT_EQ(PassZoneSide(3), 0);
    EXPECT_EQ(PassZoneSide(13), 0);

    BallSetPosition(CurrentBall(), {20.0f, 20.0f, 0.0f});  // clamped to 13.33: a quarter is 3.33
    BuildPassZones();
    EXPECT_NEAR(Zone(0)[3], 3.333333f, 1e-4f);
    EXPECT_NEAR(Zone(9)[3], 3.333333f - 8.0f, 1e-4f);
    EXPECT_NEAR(Zone(10)[2], 3.333333f + 8.0f, 1e-4f);
}

TEST_F(PassZones, TheShortZonesReachTheBackOfTheEndZoneNearTheGoal)
{
    struct Case {
        float spot;
        float top9;
        float top11;
        float bottom0;
    };
    const Case cases[] = {{20.0f, 30.5f, 47.0f, 29.5f}, {44.0f, 54.5f, 57.0f, 52.5f}, {45.0f, 57.0f, 57.0f, 52.5f}};
    for (const Case& c : cases) {
        ScrimSetBallSpot(0.0f, c.spot);
        BuildPassZones();
        EXPECT_NEAR(Zone(9)[0], c.top9, 1e-4f) << c.spot;
        EXPECT_NEAR(Zone(10)[0], c.top9, 1e-4f) << c.spot;
        EXPECT_NEAR(Zone(11)[0], c.top11, 1e-4f) << c.spot;
        EXPECT_NEAR(Zone(0)[1], c.bottom0, 1e-4f) << c.spot;
    }
}

TEST_F(PassZones, ADeepZoneNeverStartsCloserThanFourYardsBeyondTheSpot)
{
    BuildPassZones();
    FieldPlayer& safety = *PlayerRecordAt(1, 0);
    safety.position = {0.0f, 25.0f, 0};  // 3 in front of him would be 2 beyond the spot
    struct Case {
        float receiverY;
        int32_t found;
    };
    const Case cases[] = {{23.5f, 0}, {24.5f, 1}, {59.0f, 1}};
    for (const Case& c : cases) {
        Receiver({0.0f, c.receiverY});
        EXPECT_EQ(SelectPassTargets(safety, 13), c.found) << c.receiverY;
    }
    EXPECT_EQ(GetPassZoneState()->results[0], 3);
}

TEST_F(PassZones, NoZoneFindsNobodyAndLeavesTheLastResult)
{
    BuildPassZones();
    FieldPlayer& safety = *PlayerRecordAt(1, 0);
    safety.position = {0.0f, 35.0f, 0};
    Receiver({0.0f, 40.0f});
    ASSERT_EQ(SelectPassTargets(safety, 13), 1);
    EXPECT_EQ(SelectPassTargets(safety, kNoPassZone), 0);
    EXPECT_EQ(GetPassZoneState()->resultCount, 1);
    EXPECT_EQ(GetPassZoneState()->results[0], 3);

    PlayerRecordAt(0, 3)->script[0].bytes = {31, 0, 0, 0};
    EXPECT_EQ(SelectPassTargets(safety, 13), 0) << "a receiver kept in to block is not a target";
}

TEST_F(PassZones, AReceiverNearThePasserIsCoveredAndOneAloneDownfieldIsOpen)
{
    FieldPlayer& passer = *PlayerRecordAt(0, 0);
    passer.position = {0.0f, 13.0f, 0.0f};
    passer.ratings[static_cast<size_t>(Rating::Awareness)] = 255;
    passer.flags |= 0x4000;  // steered by a person: no misread of the catch point
    BallGiveTo(*CurrentBall(), passer);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer& defender = *PlayerRecordAt(1, index);
        defender.position = {-25.0f, -40.0f, 0.0f};
        defender.script = {};
    }
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.script = {};
    receiver.speed = 0;
    receiver.position = {3.0f, 16.0f, 0.0f};
    EXPECT_EQ(ReadReceiver(receiver), ReceiverRead::Covered) << "within 5 yards of the passer";
    receiver.position = {10.0f, 40.0f, 0.0f};
    EXPECT_EQ(ReadReceiver(receiver), ReceiverRead::Open);
    // A quarterback spy 6 yards behind him, well within a third of the throw of the catch point, presses the read
    // while he sees the ball, and not with his back to it.
    FieldPlayer& spy = *PlayerRecordAt(1, 4);
    spy.position = {10.0f, 46.0f, 0.0f};
    spy.script[0].bytes = {84, 0, 0, 0};
    spy.heading = core::kQuarterTurn * 3;
    EXPECT_EQ(ReadReceiver(receiver), ReceiverRead::Pressured) << "a spy who sees the ball";
    spy.heading = core::kQuarterTurn;
    EXPECT_EQ(ReadReceiver(receiver), ReceiverRead::Open) << "a spy with his back to the ball";
    PlayerRecordAt(1, 2)->position = {10.5f, 40.5f, 0.0f};
    EXPECT_EQ(ReadReceiver(receiver), ReceiverRead::Covered) << "a defender on his hip";
}

TEST_F(PassZones, APlayersZoneIsThatOfTheZoneCommandHeHoldsNow)
{
    struct Case {
        std::array<AssignmentCommand, 2> script;
        int32_t zone;
    };
    // A flat zone or a deep third at the head, a hook (his own box), a deep zone waiting behind a read pause, and a
    // man defender who covers no zone.
    const std::array<Case, 5> kCases = {{
        {{{{{37, 10, 2, 0}}, {}}}, 10},
        {{{{{40, 3, 0, 0}}, {}}}, 3},
        {{{{{38, 0, 40, 0}}, {}}}, kDefenderZone},
        {{{{{93, 0, 0, 0}}, {{40, 2, 0, 0}}}}, 2},
        {{{{{22, 1, 3, 2}}, {}}}, kNoPassZone},
    }};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    for (const Case& c : kCases) {
        defender.script = {};
        defender.script[0] = c.script[0];
        defender.script[1] = c.script[1];
        EXPECT_EQ(ZoneOfPlayer(defender), c.zone) << "head " << int{c.script[0].Opcode()};
    }
}

TEST_F(PassZones, TwoPlayersBoxesCrossOnlyWhenTheirSpansMeetWithinTheAngleLimit)
{
    constexpr core::Angle kDegree = core::kFullTurn / 360;
    struct Case {
        core::Vec2T at;
        core::Angle facing;
        bool cross;
    };
    // The first player stands at the origin facing +x; his span runs from 1 yard behind to 3 ahead.
    const Case cases[] = {
        {{1.5f, -1.0f}, 45 * kDegree, true},   // cuts across his span ahead
        {{0.0f, 1.0f}, 0, false},              // runs beside him
        {{5.0f, -1.0f}, 45 * kDegree, false},  // crosses his line beyond the reach
        {{2.0f, 0.5f}, 200 * kDegree, false},  // the spans cross, but he comes the other way (over 135 degrees)
        {{1.5f, -1.5f}, 120 * kDegree, true},  // sharply across, still inside the limit
    };
    FieldPlayer& a = *PlayerRecordAt(0, 1);
    FieldPlayer& b = *PlayerRecordAt(0, 2);
    a.position = {0.0f, 0.0f, 0.0f};
    a.heading = 0;
    for (const Case& c : cases) {
        b.position = {c.at.x, c.at.y, 0.0f};
        b.heading = c.facing;
        EXPECT_EQ(BoxesCross(a, b, 3.0f, 1.0f, static_cast<int32_t>(135 * kDegree)), c.cross)
            << c.at.x << ", " << c.at.y;
    }
}

TEST_F(PassZones, TheInterceptTimeMeetsAMovingTargetOrFallsBackToTheDistance)
{
    struct Case {
        core::Vec2T velocity;
        core::Vec2T target;
        float speed;
        float time;
    };
    const Case cases[] = {
        {{-0.5f, 0.0f}, {2.0f, 0.0f}, 0.5f, 2.0f},  // coming straight at him: they meet halfway
        {{0.0f, 0.0f}, {2.0f, 0.0f}, 0.5f, 4.0f},   // standing: the plain time
        {{0.0f, 0.5f}, {3.0f, 0.0f}, 1.0f, 3.0f / std::sqrt(0.75f)},
        {{0.0f, 0.0f}, {30.0f, 0.0f}, 0.5f, 60.0f},  // beyond five ticks the plain time stands
    };
    for (const Case& c : cases)
        EXPECT_NEAR(InterceptTime({0.0f, 0.0f}, c.velocity, c.target, c.speed), c.time, 1e-3f) << c.target.x;
}

TEST_F(PassZones, AComputerDefenceTakesItsReadFromThePreSnapCallOnlyWithItsPlaybookLoaded)
{
    // No person plays the defence here. Without a loaded playbook the read flag is simply set; with one it follows the
    // pre-snap call drawn for the play. Either way the second flag is set and the value is 60, and the reset of the
    // read flags sets both and clears the value.
    ScrimSetOffenseSide(0);
    PassTargetInfo& info = *GetPassTargetInfo();
    struct Case {
        bool playbook;
        uint8_t preSnapCall;
        uint8_t readFlag;
    };
    for (const Case c : {Case{false, 0, 1}, Case{true, 0, 0}, Case{true, 1, 1}}) {
        if (c.playbook) {
            ASSERT_NE(PlaybookBlockInit(), nullptr);
            PlaybookPushSelection(1, 1, 0, 0, 0);
        }
        info.readFlag = 7;
        info.readFlag2 = 0;
        info.passInfoValue = 0;
        info.autoCall = c.preSnapCall;
        PassReadStart();
        EXPECT_EQ(info.count, 5) << "the receivers are refreshed";
        EXPECT_EQ(PassReadFlag(), c.readFlag != 0) << c.playbook << c.preSnapCall;
        EXPECT_TRUE(ReadFlag2());
        EXPECT_EQ(PassInfoValue(), kComputerReadValue);
        ToggleReadFlag();
        EXPECT_EQ(PassReadFlag(), c.readFlag == 0);
        ResetReadFlags();
        EXPECT_TRUE(PassReadFlag());
        EXPECT_TRUE(ReadFlag2());
        EXPECT_EQ(PassInfoValue(), 0);
        if (c.playbook)
            PlaybookBlockRelease();
    }
}

TEST_F(PassZones, AReceiverKeepsHisRouteFlagWhenTheSlotsAreRefreshedAfterTheDepthOrder)
{
    // The slots are read again before the snap after the receivers were put deepest first: the flag that says who
    // runs a route must stay with its receiver, or a zone finds the one who stays in and misses the one going deep.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    play.typeData.fill(kNoReceiverSpot);
    play.typeData[0] = 1;  // slot 0: player 1, no route
    play.typeData[1] = 0;
    play.typeData[4] = 2;  // slot 1: player 2, a route
    play.typeData[5] = 5;
    MarkPlayClassCacheDirty();
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer& player = *PlayerRecordAt(0, index);
        player.script = {};
        player.speed = 0;
        player.position = {0.0f, 0.0f, 0.0f};
    }
    FieldPlayer& blocker = *PlayerRecordAt(0, 1);
    blocker.position = {-5.0f, 35.0f, 0};
    blocker.script[0].bytes = {19, 80, 32, 255};
    FieldPlayer& deep = *PlayerRecordAt(0, 2);
    deep.position = {5.0f, 40.0f, 0};
    deep.script[0].bytes = {19, 80, 32, 255};
    BuildPassZones();
    FillPassTargetSlots();
    OrderReceiversByDepth();
    ASSERT_EQ(GetPassTargetInfo()->receivers[0], 2) << "the deepest first";
    FillPassTargetSlots();
    FieldPlayer& safety = *PlayerRecordAt(1, 0);
    safety.position = {0.0f, 45.0f, 0};
    EXPECT_EQ(SelectPassTargets(safety, 13), 1);
    EXPECT_EQ(GetPassZoneState()->results[0], 2);
    PlaybookBlockRelease();
}

TEST_F(PassZones, APassInFlightIsReadBetterWhereTheOffenceLikesToThrow)
{
    // The offence has thrown deep down the middle on every play; a ball coming down there is read 0.15 better, one
    // thrown short to the right no better, and a ball nobody threw changes nothing. The computer has not adapted yet.
    PlayHistory& history = CreatePlayHistory();
    for (int32_t i = 0; i < 10; ++i) {
        PlayHistoryEntry& entry = history.Push(0);
        entry.playClass = static_cast<uint8_t>(PlayClass::Pass);
        entry.classification = static_cast<uint32_t>(PlayBits::PassDeep) | static_cast<uint32_t>(PlayBits::PassMiddle);
    }
    ASSERT_EQ(history.CpuAdaptFactor(), 0.0f);
    BallRecord& ball = *CurrentBall();
    struct Case {
        bool flying;
        core::Vec3T aim;
        float factor;
    };
    const Case cases[] = {
        {false, {0.0f, 45.0f, 0.0f}, 1.0f}, {true, {0.0f, 45.0f, 0.0f}, 1.15f}, {true, {10.0f, 23.0f, 0.0f}, 1.0f}};
    for (const Case& c : cases) {
        ball.flags = c.flying ? ball.flags | kBallInFlight : ball.flags & ~kBallInFlight;
        ball.aimPoint = c.aim;
        float factor = 1.0f;
        PassLeadFactor(factor);
        EXPECT_FLOAT_EQ(factor, c.factor) << c.flying << " " << c.aim.x << ", " << c.aim.y;
    }
    PlayHistory::Destroy();
}

TEST_F(PassZones, ACarrierBreaksOutsideOnlyWideRunningOutAndUpfieldNearThePlayerWithNoReceiverToHelp)
{
    FieldPlayer& carrier = *PlayerRecordAt(0, 2);
    carrier.script = {};
    BallGiveTo(*CurrentBall(), carrier);
    FieldPlayer& defender = *PlayerRecordAt(1, 4);
    defender.position = {15.0f, 25.0f, 0.0f};
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.script = {};
    receiver.speed = 0.0f;
    PassTargetInfo& info = *GetPassTargetInfo();
    info.count = 1;
    info.receivers[0] = 3;
    constexpr core::Angle kDegree = core::kFullTurn / 360;
    struct Case {
        const char* what;
        core::Vec2T at;
        core::Angle heading;
        core::Vec2T receiverAt;
        bool breaking;
    };
    const Case cases[] = {
        {"wide, out and up, alone", {14.0f, 22.0f}, 30 * kDegree, {-20.0f, 10.0f}, true},
        {"inside the numbers", {8.0f, 22.0f}, 0, {-20.0f, 10.0f}, false},
        {"cutting back inside", {14.0f, 22.0f}, 150 * kDegree, {-20.0f, 10.0f}, false},
        {"drifting back", {14.0f, 22.0f}, 315 * kDegree, {-20.0f, 10.0f}, false},
        {"far from the defender", {14.0f, 5.0f}, 0, {-20.0f, 10.0f}, false},
        {"a receiver beside him", {14.0f, 22.0f}, 0, {18.0f, 25.0f}, false},
        {"wide on the far side", {-14.0f, 22.0f}, 150 * kDegree, {20.0f, 10.0f}, false},
    };
    for (const Case& c : cases) {
        carrier.position = {c.at.x, c.at.y, 0.0f};
        carrier.movementDirection = c.heading;
        receiver.position = {c.receiverAt.x, c.receiverAt.y, 0.0f};
        EXPECT_EQ(CarrierBreakingOutside(defender), c.breaking) << c.what;
    }
    defender.position = {-15.0f, 25.0f, 0.0f};
    carrier.position = {-14.0f, 22.0f, 0.0f};
    carrier.movementDirection = 150 * kDegree;
    receiver.position = {20.0f, 10.0f, 0.0f};
    EXPECT_TRUE(CarrierBreakingOutside(defender)) << "out to the left sideline";
}

}  // namespace
}  // namespace match
