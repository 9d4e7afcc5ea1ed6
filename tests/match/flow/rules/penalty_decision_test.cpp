// The decision on a called foul as the computer's script reads it: the yards between the play declined and the foul
// enforced, and the swing of the ball between the two, for the side in possession and for the other side.
#include "match/flow/phases/live_play.h"
#include "match/flow/rules/penalties.h"
#include "match/people/play_selection.h"
#include "match/world/events/play_result.h"

#include "../match_fixture.h"

namespace match {
namespace {

class PenaltyDecision : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        ScrimSetOffenseSide(0);
        RulesSetDown(2);
        ScrimSetBallSpot(0, 10);
        SetPlayPhase(0, PlayPhase::PostPlay);
        declined_.offenseSide = 0;
        enforced_.offenseSide = 0;
    }
    void Decide()
    {
        ShowPenaltyDecision(declined_, enforced_);
        ASSERT_NE(PenaltyDecisionValue(), nullptr) << "the decision is under way";
    }

    PlayResult declined_{};
    PlayResult enforced_{};
};

TEST_F(PenaltyDecision, TheYardsAreTheDeclinedPlaysSpotLessTheEnforcedOne)
{
    declined_.spotY = 40;  // a 30-yard run
    enforced_.spotY = 15;  // offside on the defence: five yards
    Decide();
    PlayCallSituation offense;
    FillPlayCallSituation(offense, 0);
    SituationPenaltyOffense(offense);
    EXPECT_EQ(offense.penaltyYards, 25);
    EXPECT_EQ(offense.penaltySwing, 0);
    PlayCallSituation defense;
    FillPlayCallSituation(defense, 1);
    SituationPenaltyDefense(defense);
    EXPECT_EQ(defense.penaltyYards, 25);
    EXPECT_EQ(defense.yardsToGoal, 10) << "from the declined play's spot";
}

TEST_F(PenaltyDecision, AFoulThatKeepsTheBallAfterAnInterceptionSwingsToTheOffense)
{
    declined_.spotY = 20;
    declined_.flags = kResultPossessionChanges;  // the pass was intercepted
    enforced_.spotY = 15;
    Decide();
    PlayCallSituation offense;
    FillPlayCallSituation(offense, 0);
    SituationPenaltyOffense(offense);
    EXPECT_EQ(offense.penaltySwing, 1);
    PlayCallSituation defense;
    FillPlayCallSituation(defense, 1);
    SituationPenaltyDefense(defense);
    EXPECT_EQ(defense.penaltySwing, -1) << "accepting would give the ball back";
}

TEST_F(PenaltyDecision, WithoutADecisionTheSituationKeepsItsDownAndDistance)
{
    PlayCallSituation offense;
    FillPlayCallSituation(offense, 0);
    const int16_t down = offense.down;
    SituationPenaltyOffense(offense);
    EXPECT_EQ(offense.penaltyYards, 0);
    EXPECT_EQ(offense.down, down);
}

}  // namespace
}  // namespace match
