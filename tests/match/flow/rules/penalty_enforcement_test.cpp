// The rule book of fouls: the half-the-distance rule, the enforcement of interference, loss of down and the short
// kick-off, the yards of a foul on a kick that changed the ends, and the choice between two fouls of one play.
#include "match/flow/rules/penalties.h"
#include "match/flow/rules/penalty_rules.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/events/play_result.h"

#include "../match_fixture.h"

namespace match {
namespace {

using PenaltyEnforcement = MatchFlowFixture;

// Checks the foul rules by calling the penalty functions with hand-built inputs. The first tests
// fill an EnforcementInput for PenaltyEnforceOne; the later ones build records with Foul for
// PenaltyChoose and PenaltyEnforce. The situation is shared state, so the enforcement tests set
// the offense, and the down and spots where they matter, before the call. Positions are yards
// along the field, with midfield at 0 and the goal lines at 50 and -50.
TEST_F(PenaltyEnforcement, APenaltyMovesTheBallAtMostHalfTheDistanceToTheGoal)
{
    struct Case {
        float from, yards;
        bool backward;
        float to;
    };
    // From 45 five yards remain, so 15 and 5 yards alike are cut to 2.5 and end at 47.5. From 10
    // forty remain, half of that is 20, and the full 15 are walked to 25. A ball at -60, already
    // behind the goal line, comes out to -50 instead of going further back.
    const Case cases[] = {{45, 15, false, 47.5f},
                          {45, 5, false, 47.5f},
                          {-45, 15, true, -47.5f},
                          {10, 15, false, 25},
                          {-60, 5, true, -50}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PenaltyAdvance(c.from, c.yards, c.backward), c.to) << c.from << " " << c.yards;
}

EnforcementInput DefensiveFoul(float snapLine, float foulY)
{
    // The braces zero what is not set below, so byPossession stays 0: the fouling side 1 is not
    // the side with the ball.
    EnforcementInput in{};
    in.snapLine = snapLine;
    in.deadBallY = snapLine;
    in.foulY = foulY;
    in.lineToGain = snapLine + 10;
    in.phase = static_cast<int32_t>(PlayPhase::DuringPlay);
    in.down = 2;
    in.foulingSide = 1;
    return in;
}

TEST_F(PenaltyEnforcement, DefensiveInterferenceInTheEndZoneGivesTheBallAtTheOneOrHalfway)
{
    ScrimSetOffenseSide(0);
    ScrimNewPlay();
    struct Case {
        float snapLine, foulY, spot;
    };
    // With the foul at 60, in the end zone, snaps from 30 and 48 both give the ball at 49. A snap
    // from 49 is already there, so half of the last yard makes it 49.5. A foul at 20 lies in the
    // field and is enforced where it happened.
    for (const Case& c : {Case{49, 60, 49.5f}, Case{30, 60, 49}, Case{48, 60, 49}, Case{10, 20, 20}}) {
        EnforcementResult out{};
        ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::PassInterference),
                                      DefensiveFoul(c.snapLine, c.foulY), out));
        EXPECT_FLOAT_EQ(out.newSpot, c.spot) << c.snapLine << " " << c.foulY;
        EXPECT_EQ(out.kind, EnforcementKind::FirstDown);
    }
}

TEST_F(PenaltyEnforcement, IntentionalGroundingIsEnforcedAtTheSpotWhenThatIsFurtherBack)
{
    ScrimSetOffenseSide(0);
    ScrimNewPlay();
    EnforcementInput in{};
    in.snapLine = 20;
    in.deadBallY = 20;
    in.phase = static_cast<int32_t>(PlayPhase::DuringPlay);
    in.down = 2;
    in.byPossession = 1;
    // One result serves both calls, so the second has to overwrite the 8 left by the first.
    EnforcementResult out{};
    in.foulY = 8;
    ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::IntentionalGrounding), in, out));
    EXPECT_FLOAT_EQ(out.newSpot, 8) << "12 yards behind the line";
    // Ten yards back from the line at 20 is 10. The foul at 12 is nearer the line than that, so
    // the ten yards apply; the foul at 8 above was further back and its own spot applied.
    in.foulY = 12;
    ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::IntentionalGrounding), in, out));
    EXPECT_FLOAT_EQ(out.newSpot, 10) << "8 yards behind: ten yards from the line";
    EXPECT_EQ(out.kind, EnforcementKind::DownCounts);
}

TEST_F(PenaltyEnforcement, AShortKickOffOutOfPlayIsKickedAgainOnce)
{
    ScrimSetOffenseSide(0);
    // The down is set before the new play starts, because ScrimNewPlay looks at it to decide
    // whether the re-kick mark survives.
    RulesSetDown(kDownKickOff);
    ScrimNewPlay();
    EnforcementInput in{};
    in.snapLine = -20;
    in.deadBallY = -20;
    // The kick died six yards on from -20, and the first enforcement walks the kickers back five,
    // to -25.
    in.foulY = -14;
    in.phase = static_cast<int32_t>(PlayPhase::DuringPlay);
    in.foulingSide = 0;
    in.byPossession = 1;
    EnforcementResult out{};
    ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::KickOffOutOfBounds), in, out));
    EXPECT_EQ(out.kind, EnforcementKind::KickFollows);
    EXPECT_FLOAT_EQ(out.newSpot, -25);
    EXPECT_EQ(out.nextSide, 0) << "the kickers kick again";
    EXPECT_TRUE(ScrimFlag(ScrimBit::ShortKickOffAgain));
    // The down is still the kick-off, so the re-kick mark outlasts this new play. The input below
    // is unchanged too, which leaves that mark to turn the answer from another kick into the
    // receivers' ball.
    ScrimNewPlay();
    ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::KickOffOutOfBounds), in, out));
    EXPECT_EQ(out.kind, EnforcementKind::FirstDown) << "the second short kick-off is not kicked again";
    EXPECT_EQ(out.nextSide, 1) << "the receivers have it where it died";
    EXPECT_FLOAT_EQ(out.newSpot, -14);
}

TEST_F(PenaltyEnforcement, AKickOffOutOfBoundsUntouchedIsTheReceiversBallAtTheFurtherOfThirtyYardsOnAndWhereItWentOut)
{
    // The kickers (side 0) kick from their 30 (y -20 in their frame); the ball goes out before anyone touches it.
    struct Case {
        float outAt;
        float spot;  ///< in the kickers' frame: the caller turns it for the receivers
    };
    // Thirty yards on from -20 is 10. The receivers advance toward -y in this frame, so the
    // smaller y serves them better: out at 25 or 40 gives 10, out at 5 gives 5.
    for (const Case& c : {Case{25, 10}, Case{5, 5}, Case{40, 10}}) {
        ScrimSetOffenseSide(0);
        RulesSetDown(kDownKickOff);
        ScrimNewPlay();
        // Set after ScrimNewPlay, since a new play clears flags of the play before it.
        ScrimSetFlag(ScrimBit::OutOfPlay, true);
        ScrimSetOutOfPlayPoint(-26.7f, c.outAt);
        EnforcementInput in{};
        in.snapLine = -20;
        in.deadBallY = c.outAt;
        in.foulY = c.outAt;
        in.phase = static_cast<int32_t>(PlayPhase::DuringPlay);
        in.foulingSide = 0;
        in.byPossession = 1;
        EnforcementResult out{};
        ASSERT_TRUE(PenaltyEnforceOne(static_cast<int32_t>(PenaltyKind::KickOffOutOfBounds), in, out)) << c.outAt;
        EXPECT_EQ(out.kind, EnforcementKind::FirstDown) << c.outAt;
        EXPECT_EQ(out.nextSide, 1) << "never the kickers' ball: out at " << c.outAt;
        EXPECT_FLOAT_EQ(out.newSpot, c.spot) << c.outAt;
    }
}

PenaltyRecord Foul(int32_t kind, uint8_t side, int32_t sequence)
{
    PenaltyRecord record{};
    record.kind = kind;
    // The fouling side travels only inside this handle. The spot, phase and possession stay zero
    // until a caller fills them in.
    record.fouler = EntityRef{EntityKind::Player, side, 0}.Handle();
    record.sequence = sequence;
    return record;
}

TEST_F(PenaltyEnforcement, TwoFoulsOfOneSideEnforceTheLongerAndOfBothSidesOffset)
{
    ScrimSetOffenseSide(0);
    PenaltyDecision decision = PenaltyDecision::None;
    std::array<PenaltyRecord, 2> sameSide = {Foul(static_cast<int32_t>(PenaltyKind::FalseStart), 0, 1),
                                             Foul(static_cast<int32_t>(PenaltyKind::PersonalFoul), 0, 2)};
    // The choice sorts the array in place, so the later personal foul moves to index 0. It returns
    // -1 here and for the offsetting pair below, so the decision is what tells the two outcomes
    // apart.
    EXPECT_EQ(PenaltyChoose(sameSide, decision), -1);
    EXPECT_EQ(decision, PenaltyDecision::EnforceFirst);
    EXPECT_EQ(sameSide[0].kind, static_cast<int32_t>(PenaltyKind::PersonalFoul)) << "the 15-yard foul goes first";
    std::array<PenaltyRecord, 2> bothSides = {Foul(static_cast<int32_t>(PenaltyKind::FalseStart), 0, 1),
                                              Foul(static_cast<int32_t>(PenaltyKind::Offside), 1, 2)};
    EXPECT_EQ(PenaltyChoose(bothSides, decision), -1);
    EXPECT_EQ(decision, PenaltyDecision::Offsetting);
    std::array<PenaltyRecord, 1> one = {Foul(static_cast<int32_t>(PenaltyKind::OffensiveHolding), 0, 3)};
    EXPECT_EQ(PenaltyChoose(one, decision), 1);
    EXPECT_EQ(decision, PenaltyDecision::EnforceFirst);
}

TEST_F(PenaltyEnforcement, TheYardsOfAnAcceptedFoulAreCountedInOneFrameWhenAKickChangedTheEnds)
{
    struct Case {
        const char* name;
        int32_t down;
        float spotY;
        float foulY;  ///< in the frame of the side in possession when the flag is thrown
        PenaltyKind kind;
        uint8_t foulingSide;
        bool kickChangesEnds;  ///< the kick crossed the line and the receivers have the ball
        int32_t yards;
    };
    const Case cases[] = {
        {"offside on the defence", 2, 10, 10, PenaltyKind::Offside, 1, false, 5},
        {"false start", 2, 10, 10, PenaltyKind::FalseStart, 0, false, -5},
        {"short kick-off out of play, kicked again", kDownKickOff, -20, 20, PenaltyKind::KickOffOutOfBounds, 0, true,
         -5},
    };
    for (const Case& c : cases) {
        ScrimSetOffenseSide(0);
        RulesSetDown(c.down);
        ScrimSetBallSpot(0, c.spotY);
        ScrimNewPlay();
        PenaltyRecord record = Foul(static_cast<int32_t>(c.kind), c.foulingSide, 1);
        record.y = c.foulY;
        // Side 0 starts every play here, so its fouls count as by possession, even the kick-off
        // foul flagged once the receivers have the ball.
        record.byPossession = c.foulingSide == 0 ? 1 : 0;
        record.phase = static_cast<int32_t>(c.kickChangesEnds ? PlayPhase::DuringPlay : PlayPhase::PrePlay);
        if (c.kickChangesEnds) {
            // Turning the ends negates the spot of -20 to 20, as the game does when the receivers
            // take over. The yards must still be counted in one frame: from -20 back to -25 is -5,
            // while setting -25 against the turned 20 would give 45.
            ScrimSetOffenseSide(1);
            ScrimChangeEnds(CameraRefresh::No, NegateSituation::Yes);
        }
        PlayResult accepted{};
        static_cast<void>(PenaltyEnforce(1, accepted, &record));
        EXPECT_EQ(PenaltyAcceptedYards(accepted), c.yards) << c.name;
    }
}

TEST_F(PenaltyEnforcement, AFoulOnAScoringPlayKeepsOrTakesAwayItsPointsByWhoFouled)
{
    ScrimSetOffenseSide(0);
    RulesSetDown(2);
    ScrimSetBallSpot(0, 20);
    ScrimSetLineToGain(30);
    ScrimNewPlay();
    ScrimSetDeadBallSpot(0, 45);
    struct Case {
        const char* what;
        PenaltyKind kind;
        uint8_t side;
        float foulY;
        int8_t points;
        uint8_t down;
        float spotY;
    };
    // Holding is walked back from the snap at 20 to 10, the second down is replayed and the 6
    // points drop to 0. The defence's foul leaves the 6 and makes the next down the try at 47.5,
    // halfway from the dead ball at 45 to the goal line.
    const Case cases[] = {
        {"holding by the scoring side: back ten from the line, the down again", PenaltyKind::OffensiveHolding, 0, 25, 0,
         2, 10},
        {"unsportsmanlike conduct by the defence: the touchdown stands, the try follows",
         PenaltyKind::UnsportsmanlikeConduct, 1, 40, 6, kDownTry, 47.5f},
    };
    for (const Case& c : cases) {
        PenaltyRecord record = Foul(static_cast<int32_t>(c.kind), c.side, 1);
        record.y = c.foulY;
        record.phase = static_cast<int32_t>(PlayPhase::DuringPlay);
        record.byPossession = c.side == 0 ? 1 : 0;
        PlayResult result{};
        result.resultType = 6;
        PenaltyEnforce(1, result, &record);
        EXPECT_EQ(result.resultType, c.points) << c.what;
        EXPECT_EQ(result.down, c.down) << c.what;
        EXPECT_FLOAT_EQ(result.spotY, c.spotY) << c.what;
    }
}

TEST_F(PenaltyEnforcement, FoulRatesFollowTheStepAndTheAngle)
{
    EXPECT_FLOAT_EQ(FoulRateByStepType(2), 0.1f);
    EXPECT_FLOAT_EQ(FoulRateByStepType(3), 0.25f);
    EXPECT_FLOAT_EQ(FoulRateByStepType(11), 1.0f);
    // Facing each other raises the rate, facing one way lowers it; the bounds belong to the outer bands, and the
    // difference is taken the short way round.
    struct Case {
        int32_t a, b;
        float factor;
    };
    // A full turn is 0x1000000, so 0x200000 is 45 degrees and 0x600000 is 135. Up to and including
    // 45 the factor is 0.8, from 135 on it is 1.25, and between them 1. Headings 0xF00000 and
    // 0x100000 differ by 0xE00000 one way but 0x200000 the other, which gives 0.8.
    for (const Case& c : {Case{0, 0x200000, 0.8f}, Case{0, 0x200001, 1.0f}, Case{0x100000, 0x700000, 1.25f},
                          Case{0, 0x5FFFFF, 1.0f}, Case{0xF00000, 0x100000, 0.8f}, Case{0, 0x800000, 1.25f}}) {
        FieldPlayer player{};
        FieldPlayer other{};
        player.heading = c.a;
        other.heading = c.b;
        EXPECT_FLOAT_EQ(FoulAngleFactor(player, other, 0.5f), 0.5f * c.factor) << std::hex << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace match
