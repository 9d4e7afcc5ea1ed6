// After a play the officials fetch the ball and spot it: with the ball lying beside the referee, one of the other
// officials walks to it, picks it up and lays it at rest on the spot, and the referee never leaves his place.
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/presnap/snap.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "pending/match_people.h"

#include "officials_fixture.h"

#include <array>
#include <cmath>

namespace match {
namespace {

class RefereeFetch : public OfficialsFixture {
protected:
    /// One frame of the officials' commands. The field's walking and the officials' clips are stood in for: an
    /// official walks 0.3 yard a frame the way he asks, and an action started in a command plays its event and ends
    /// within the frame.
    static void Frame()
    {
        for (uint16_t i = 0; i < RefereeCount(); ++i) {
            RefereeRecord& official = RefereeAt(i);
            AssignEntity entity{official.script.data(), official.team, official.index, &official};
            AssignTick(AssignKind::Referee, official.script.data(), entity, false);
            if (official.work.referee.stage == 1)
                official.flags |= 0x1 | 0x4;
            if (official.request.speed > 0) {
                const float step = 0.3f;
                official.position.x += step * core::AngleCos(official.request.direction);
                official.position.y += step * core::AngleSin(official.request.direction);
            }
        }
    }
};

TEST_F(RefereeFetch, AnOfficialOtherThanTheRefereeFetchesTheBallAndSpotsIt)
{
    RulesSetDown(2);
    ScrimSetBallSpot(4.0f, 12.0f);
    ScrimSetDeadBallSpot(4.0f, 12.0f);
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Free), 0);
    ball.position = {6.0f, 14.0f, kBallRadius};
    ball.prevPosition = ball.position;
    BallPlaceAtRest(ball, 0, core::kQuarterTurn, 0);
    // The referee stands right by the ball; the others farther off.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).position = {i == 0 ? 6.5f : -10.0f + 6.0f * i, i == 0 ? 14.5f : 20.0f + i, 0};
    const core::Vec3T refereeAt = RefereeAt(0).position;

    RefereesAfterPlay(nullptr);
    int32_t fetcher = -1;
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        if (RefereeAt(i).script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::FetchBall))
            fetcher = i;
    ASSERT_GT(fetcher, 0) << "the referee himself never fetches";
    EXPECT_EQ(RefereeAt(static_cast<size_t>(fetcher)).script[0].bytes[1], BallIndexOf(&ball));

    bool held = false;
    for (int32_t frame = 0; frame < 600 && ball.state != static_cast<int32_t>(BallState::Spotted); ++frame) {
        Frame();
        held = held || BallHolder(&ball) != nullptr;
    }
    EXPECT_TRUE(held) << "an official picked the ball up";
    ASSERT_EQ(ball.state, static_cast<int32_t>(BallState::Spotted));
    const FieldPoint spot = ScrimBallSpot();  // the dead ball's spot, brought in to the hash mark
    EXPECT_NEAR(ball.position.x, spot.x, 1e-4f);
    EXPECT_NEAR(ball.position.y, spot.y, 1e-4f);
    EXPECT_NEAR(spot.y, 12.0f, 1e-4f);
    EXPECT_EQ(BallHolder(&ball), nullptr);
    EXPECT_FLOAT_EQ(RefereeAt(0).position.x, refereeAt.x);
    EXPECT_FLOAT_EQ(RefereeAt(0).position.y, refereeAt.y);
}

TEST_F(RefereeFetch, TheOfficialWhoFetchesTheNewBallIsNotTheOneWhoCarriesTheOldBallOff)
{
    // The old ball lies deep in an end zone, the spot is far up the field and a spare ball waits on the sideline. The
    // line judge nearest the spare ball is nearest the old one too; he fetches the spare, and the old ball's carry to
    // the sideline goes to someone else, so that the fetched ball is never thrown away with it.
    RulesSetDown(1);
    ScrimSetBallSpot(2.0f, -27.0f);
    ScrimSetDeadBallSpot(2.0f, -27.0f);
    const auto lay = [](uint8_t index, core::Vec3T at) -> BallRecord& {
        BallRecord& ball = BallAt(index);
        BallSetState(ball, static_cast<int32_t>(BallState::Free), 0);
        ball.position = at;
        ball.prevPosition = at;
        BallPlaceAtRest(ball, 0, core::kQuarterTurn, 0);
        return ball;
    };
    BallRecord& old = lay(0, {-22.0f, 51.0f, kBallRadius});
    BallRecord* spare = &lay(1, {-31.67f, 20.0f, kBallRadius});
    static_cast<void>(lay(2, {31.67f, -50.0f, kBallRadius}));  // on the far sideline, out of the choice
    BallSetCurrent(0);
    const std::array<core::Vec3T, 5> at = {{{0, -40, 0}, {20, -30, 0}, {-27, 28, 0}, {27, -20, 0}, {10, -45, 0}}};
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).position = at[i];

    RefereesAfterPlay(nullptr);
    const auto has = [](const RefereeRecord& official, RefereeOpcode opcode, int32_t ball) {
        for (const AssignmentCommand& command : official.script)
            if (command.Opcode() == static_cast<uint8_t>(opcode) && (ball < 0 || command.bytes[1] == ball))
                return true;
        return false;
    };
    int32_t fetcher = -1;
    int32_t carrier = -1;
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        if (has(RefereeAt(i), RefereeOpcode::FetchBall, BallIndexOf(spare)))
            fetcher = i;
        if (has(RefereeAt(i), RefereeOpcode::FetchBall, BallIndexOf(&old)))
            carrier = i;
    }
    ASSERT_EQ(fetcher, 2) << "the line judge by the spare ball fetches it";
    ASSERT_GE(carrier, 0) << "somebody carries the old ball off";
    EXPECT_NE(carrier, fetcher);
    EXPECT_FALSE(has(RefereeAt(static_cast<size_t>(fetcher)), RefereeOpcode::ThrowToPoint, -1))
        << "the fetcher never throws to the sideline";
    EXPECT_TRUE(has(RefereeAt(static_cast<size_t>(carrier)), RefereeOpcode::ThrowToPoint, -1));
}

TEST_F(RefereeFetch, AReceiveLeftFromBeforeTheSnapEndsInPlaySoThatTheNextDeadBallIsFetched)
{
    // The umpire was to receive a throw and spot the ball, but someone else spotted it while his walk-and-gesture
    // stood first in his script; the receive and the spot outlive the snap. The ball then goes dead far down the
    // field: his stale spot must not keep the officials from fetching it, nor his receive wait for a throw.
    RulesSetDown(3);
    ScrimSetBallSpot(-3.0f, 20.0f);
    ScrimSetDeadBallSpot(-3.0f, 20.0f);
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Free), 0);
    ball.position = {-2.7f, 39.4f, kBallRadius};
    ball.prevPosition = ball.position;
    BallPlaceAtRest(ball, 0, core::kQuarterTurn, 0);
    const std::array<core::Vec3T, 5> at = {{{6, 9, 0}, {-4.9f, 20, 0}, {8, 19.6f, 0}, {-27, 20.5f, 0}, {-3, 45, 0}}};
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).position = at[i];
    RefereeRecord& umpire = RefereeAt(1);
    const uint8_t ballIndex = BallIndexOf(&ball);
    RefereeQueueCommand(umpire, AssignmentCommand{{static_cast<uint8_t>(RefereeOpcode::Receive), ballIndex, 241, 39}});
    RefereeQueueCommand(umpire, AssignmentCommand{{static_cast<uint8_t>(RefereeOpcode::SpotBall), 0, 0, 0}});
    ASSERT_EQ(umpire.script[0].Opcode(), static_cast<uint8_t>(RefereeOpcode::Receive));

    ASSERT_TRUE(GamePlayPhasesStart());
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::DuringPlay);
    for (int32_t frame = 0; frame < 4; ++frame)
        Frame();
    const auto has = [](const RefereeRecord& official, RefereeOpcode opcode) {
        for (const AssignmentCommand& command : official.script)
            if (command.Opcode() == static_cast<uint8_t>(opcode))
                return true;
        return false;
    };
    EXPECT_FALSE(has(umpire, RefereeOpcode::Receive)) << "the receive ends once the ball is in play";
    EXPECT_FALSE(has(umpire, RefereeOpcode::SpotBall)) << "with no ball in hand, the spot goes with it";
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();

    RefereesAfterPlay(nullptr);
    bool fetched = false;
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        fetched = fetched || has(RefereeAt(i), RefereeOpcode::FetchBall);
    EXPECT_TRUE(fetched) << "somebody fetches the dead ball";
}

TEST_F(RefereeFetch, ATossThatFellShortIsFetchedByTheReceiverOrLeftByAWaitingOne)
{
    // The toss to the umpire landed and lies still a few yards in front of him: a receive fetches it where it lies,
    // and the waiting variant leaves it, for another official's command stands for it.
    struct Case {
        RefereeOpcode receive;
        bool fetches;
    };
    for (const Case c : {Case{RefereeOpcode::Receive, true}, Case{RefereeOpcode::ReceiveWait, false}}) {
        SCOPED_TRACE(static_cast<int>(c.receive));
        RulesSetDown(2);
        BallRecord& ball = *CurrentBall();
        BallSetState(ball, static_cast<int32_t>(BallState::Free), 0);
        ball.position = {2.0f, 17.0f, kBallRadius};
        ball.prevPosition = ball.position;
        BallPlaceAtRest(ball, 0, core::kQuarterTurn, 0);
        BallSetState(ball, static_cast<int32_t>(BallState::OfficialToss), 0);
        ASSERT_FALSE(BallAboveGround(&ball));
        RefereeRecord& umpire = RefereeAt(1);
        umpire.script = {};
        umpire.position = {0.0f, 20.0f, 0.0f};
        const uint8_t ballIndex = BallIndexOf(&ball);
        RefereeQueueCommand(umpire, AssignmentCommand{{static_cast<uint8_t>(c.receive), ballIndex, 0, 40}});
        AssignEntity entity{umpire.script.data(), umpire.team, umpire.index, &umpire};
        for (int32_t update = 0; update < 3; ++update)
            AssignTick(AssignKind::Referee, umpire.script.data(), entity, false);
        const uint8_t head = umpire.script[0].Opcode();
        if (c.fetches) {
            EXPECT_EQ(head, static_cast<uint8_t>(RefereeOpcode::FetchBall));
            EXPECT_EQ(umpire.script[0].bytes[1], ballIndex);
        } else {
            EXPECT_NE(head, static_cast<uint8_t>(c.receive)) << "the waiting receive ends";
            EXPECT_NE(head, static_cast<uint8_t>(RefereeOpcode::FetchBall));
        }
    }
}

/// The officials with the two teams on the field: every player stands far off, out of the way, unless a case puts
/// him somewhere.
class RefereeKeepsClear : public RefereeFetch {
protected:
    void SetUp() override
    {
        RefereeFetch::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                PlayerRecordAt(side, i)->position = {-40.0f + 4.0f * i, side == 0 ? -90.0f : 90.0f, 0.0f};
        ScrimSetOffenseSide(0);
        for (uint16_t i = 0; i < RefereeCount(); ++i)
            RefereeAt(i).position = {-30.0f, -40.0f - 3.0f * i, 0.0f};
    }
    void TearDown() override
    {
        ForgetPlayers();
        RefereeFetch::TearDown();
    }
    static void SentToHuddle(bool sent)
    {
        PlayersSharedState()->huddled = {static_cast<uint8_t>(sent ? 1 : 0), static_cast<uint8_t>(sent ? 1 : 0)};
    }
    static void Hide(FieldPlayer& player) { pending::FigureAt(player.figure)->flags &= ~pending::kFigureVisible; }
    static void FiguresResetVisible()
    {
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                pending::FigureAt(PlayerRecordAt(side, i)->figure)->flags |= pending::kFigureVisible;
    }
};

TEST_F(RefereeKeepsClear, TheFetcherWaitsForThePlayerOverTheBallUntilTheTeamsAreSentToTheirHuddles)
{
    RulesSetDown(2);
    BallRecord& ball = *CurrentBall();
    struct Case {
        const char* what;
        uint8_t side;  ///< of the player over the ball
        bool hidden;   ///< his figure is not shown
        bool huddled;  ///< the teams have been sent to their huddles
        bool waits;
    };
    const Case kCases[] = {
        {"an offensive player over the ball, the play just over", 0, false, false, true},
        {"a defender over the ball, the play just over", 1, false, false, true},
        {"the teams sent to their huddles", 1, false, true, false},
        {"the player over the ball not shown", 0, true, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FiguresResetVisible();
        SentToHuddle(c.huddled);
        FieldPlayer& over = *PlayerRecordAt(c.side, 4);
        over.position = {0.5f, 11.0f, 0.0f};
        if (c.hidden)
            Hide(over);
        RefereeRecord& official = RefereeAt(2);
        official.script = {};
        official.work = {};
        official.position = {-6.0f, 10.0f, 0.0f};
        ball.holder = kNoEntity;
        BallSetState(ball, static_cast<int32_t>(BallState::Free), 0);
        ball.position = {0.0f, 10.0f, kBallRadius};
        ball.prevPosition = ball.position;
        BallPlaceAtRest(ball, 0, core::kQuarterTurn, 0);
        RefereeQueueCommand(
            official, AssignmentCommand{{static_cast<uint8_t>(RefereeOpcode::FetchBall), BallIndexOf(&ball), 0, 0}});
        for (int32_t frame = 0; frame < 60 && BallHolder(&ball) == nullptr; ++frame)
            Frame();
        if (c.waits) {
            EXPECT_EQ(BallHolder(&ball), nullptr);
            EXPECT_NEAR(core::Vec2Distance({official.position.x, official.position.y}, {0.5f, 11.0f}), 5.0f, 0.35f)
                << "he stops as the player comes within 5 yards";
            // The player walks off toward his huddle: the official goes on to the ball.
            over.position = {0.5f, 30.0f, 0.0f};
            for (int32_t frame = 0; frame < 60 && BallHolder(&ball) == nullptr; ++frame)
                Frame();
        }
        EXPECT_EQ(BallHolder(&ball), &official) << "he picks the ball up";
        over.position = {-40.0f + 4.0f * 4, c.side == 0 ? -90.0f : 90.0f, 0.0f};
    }
}

TEST_F(RefereeKeepsClear, TheSpotterWaitsForADefenderCloseByUntilTheTeamsAreSentToTheirHuddles)
{
    RulesSetDown(2);
    ScrimSetBallSpot(0.0f, 10.0f);
    struct Case {
        const char* what;
        uint8_t side;  ///< of the player by the spot
        bool huddled;
        bool waits;
    };
    const Case kCases[] = {
        {"a defender by the spot, the play just over", 1, false, true},
        {"a defender by the spot, the teams sent to their huddles", 1, true, false},
        {"an offensive player by the spot", 0, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SentToHuddle(c.huddled);
        FieldPlayer& near = *PlayerRecordAt(c.side, 6);
        near.position = {1.0f, 12.0f, 0.0f};
        BallRecord& ball = *CurrentBall();
        RefereeRecord& official = RefereeAt(1);
        official.script = {};
        official.work = {};
        official.position = {-8.0f, 10.0f, 0.0f};
        BallGiveTo(ball, official);
        RefereeQueueCommand(official, AssignmentCommand{{static_cast<uint8_t>(RefereeOpcode::SpotBall), 0, 0, 0}});
        for (int32_t frame = 0; frame < 60 && ball.state != static_cast<int32_t>(BallState::Spotted); ++frame)
            Frame();
        if (c.waits) {
            EXPECT_NE(ball.state, static_cast<int32_t>(BallState::Spotted));
            EXPECT_EQ(BallHolder(&ball), &official);
            EXPECT_NEAR(core::Vec2Distance({official.position.x, official.position.y}, {1.0f, 12.0f}), 5.0f, 0.35f);
            near.position = {1.0f, 30.0f, 0.0f};
            for (int32_t frame = 0; frame < 60 && ball.state != static_cast<int32_t>(BallState::Spotted); ++frame)
                Frame();
        }
        EXPECT_EQ(ball.state, static_cast<int32_t>(BallState::Spotted)) << "the ball is spotted";
        near.position = {-40.0f + 4.0f * 6, c.side == 0 ? -90.0f : 90.0f, 0.0f};
    }
}

}  // namespace
}  // namespace match
