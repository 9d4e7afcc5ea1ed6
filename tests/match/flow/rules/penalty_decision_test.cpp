// The lead official's signal of a called foul, given once and only while the foul is held; and the decision on a
// called foul as the computer's script reads it: the yards between the play declined and the foul
// enforced, and the swing of the ball between the two, for the side in possession and for the other side.
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/referee_commands.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/rules/penalties.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/setup/game_options.h"
#include "match/world/events/play_result.h"
#include "pending/match_people.h"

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

// The lead official's signal after the whistle, for a foul put to the officials in the post-play: a foul that is
// called is signalled once however long he stands there; one that is rolled and not called, or one that is gone
// before he could signal it (the play's flags cleared), never is, and leaves nothing waiting for a later play.
struct SignalCase {
    const char* name;
    float chance;
    bool goneBeforeTheSignal;
    int32_t signals;
};

class PenaltySignal : public MatchFlowFixture, public testing::WithParamInterface<SignalCase> {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        pending::FiguresReset();
        AssignTablesCreate(kAssignKindCount);
        AssignInstallRefereeTable(AssignKind::Referee);
        ASSERT_TRUE(RegisterReferees(kRefereeCount));
        OptgSet(63, 1);  // fouls are called
        ScrimSetOffenseSide(0);
        RulesSetDown(2);
        SetPlayPhase(0, PlayPhase::PostPlay);
    }
    void TearDown() override
    {
        ForgetReferees();
        AssignTablesDestroy();
        MatchFlowFixture::TearDown();
    }
};

TEST_P(PenaltySignal, TheLeadOfficialSignalsACalledFoulOnceAndNoOther)
{
    const SignalCase& c = GetParam();
    constexpr uint8_t kSignal = static_cast<uint8_t>(RefereeOpcode::Signal);
    CallPenalty(nullptr, static_cast<int32_t>(PenaltyKind::UnsportsmanlikeConduct), nullptr, c.chance);
    if (c.goneBeforeTheSignal)
        PenaltyClearFlags();
    RefereeRecord& lead = RefereeAt(0);
    int32_t signals = 0;
    bool signalling = false;
    for (int32_t frame = 0; frame < 300; ++frame) {
        OfficialsThinkStage();
        const bool now = lead.script[0].Opcode() == kSignal;
        signals += now && !signalling ? 1 : 0;
        signalling = now;
        // His signal is over well before the frames are: it ends, and nothing queues it again.
        if (frame == 100 && now)
            AssignRemoveOpcode(AssignKind::Referee, lead.Script(), kSignal);
    }
    EXPECT_EQ(signals, c.signals) << c.name;
    EXPECT_FALSE(PendingPenaltyAnnouncement().has_value()) << c.name << ": nothing waits afterwards";
}

INSTANTIATE_TEST_SUITE_P(Fouls, PenaltySignal,
                         testing::Values(SignalCase{"a called foul", 1.0f, false, 1},
                                         SignalCase{"a foul rolled at chance 0", 0.0f, false, 0},
                                         SignalCase{"a foul gone before the signal", 1.0f, true, 0}));

}  // namespace
}  // namespace match
