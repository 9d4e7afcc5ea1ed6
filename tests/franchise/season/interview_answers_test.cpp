// A candidate's answers in an interview: graded by his rating, dodged by a weak one who does not trust the user.
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/season/tasks/interview_answers.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <string>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Each test gets one skivor to question, random streams of its own and an empty interview. It sets
// his ratings and trust with Rate, asks a topic, then reads what the answer left in the state
// behind Interview().
class InterviewAnswers : public FranchiseTest {
protected:
    // SetUp creates the streams itself from a fixed seed, so the draws repeat from run to run.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    static constexpr uint32_t kArenaSize = 64 << 10;

    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 1 and COPS = 0"_q, &skivor), DbResult::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                            {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group, nullptr);
        core::OpenStateBlockGroup(*group);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 77), nullptr);
        InterviewReset();
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion has stopped SetUp, so there may be no group yet.
        // The group goes before the registry, the reverse of their making.
        if (group) {
            core::DestroyStateBlockGroup(*group);
            core::DestroyStateBlockRegistry();
        }
        FranchiseTest::TearDown();
    }

    void Rate(int32_t motivation, int32_t defensiveBacks, int32_t trust)
    {
        ASSERT_EQ(DbExec("update SKVR set CMOT = ?, CRDB = ?, TRUS = ? where CCID = ?"_q, motivation, defensiveBacks,
                         trust, skivor),
                  DbResult::Ok);
    }

    SkivorId skivor = -1;
    core::StateBlockGroup* group = nullptr;
};

// The cases sit on both sides of the bounds: 80 gets CI05, 79 and 67 get CI06, 66 gets CI07. Trust
// 0 changes nothing from 67 up; at 66 it turns CI07 into the evasive CI08.
TEST_F(InterviewAnswers, TheRatingGradesTheAnswerAndAWeakSkivorWithoutTrustDodges)
{
    struct Case {
        int32_t rating;
        int32_t trust;
        const char* textId;
        bool evasive;
    };
    // Trust 100 can never lose the draw from [0, 100); trust 0 always does.
    for (const Case c : {Case{80, 0, "CI05", false}, Case{79, 0, "CI06", false}, Case{67, 0, "CI06", false},
                         Case{66, 100, "CI07", false}, Case{66, 0, "CI08", true}}) {
        SCOPED_TRACE(c.rating);
        // The topic masks outlive an answer, so each case has to clear what the one before it
        // left.
        InterviewReset();
        Rate(c.rating, 0, c.trust);
        (void)InterviewAnswer(skivor, InterviewTopic::Motivation);
        EXPECT_EQ(Interview().answerId, c.textId);
        EXPECT_EQ(Interview().askedTopics, 1u);
        EXPECT_EQ(Interview().evasiveTopics, c.evasive ? 1u : 0u);
    }
}

TEST_F(InterviewAnswers, APositionTopicDrawsOneOfItsThreeTextsAndTheIdsWrapPastNinetyNine)
{
    Rate(0, 60, 100);
    std::set<std::string> ids;
    // With three texts drawn evenly, 200 draws leave practically no chance that one of them never
    // comes up.
    for (int i = 0; i < 200; ++i) {
        (void)InterviewAnswer(skivor, InterviewTopic::DefensiveBacks);
        ids.insert(Interview().answerId);
    }
    // AI00 follows CI99: the digits start again at 00 under another prefix.
    EXPECT_EQ(ids, (std::set<std::string>{"CI51", "CI97", "AI00"}));
    // Asking the same topic 200 times still leaves just its one bit set.
    EXPECT_EQ(Interview().askedTopics, InterviewTopicBit(InterviewTopic::DefensiveBacks));
    EXPECT_EQ(Interview().evasiveTopics, 0u);

    // A dodged position question always takes the first text's evasive answer.
    Rate(0, 10, 0);
    (void)InterviewAnswer(skivor, InterviewTopic::DefensiveBacks);
    EXPECT_EQ(Interview().answerId, "CI52");
}

TEST_F(InterviewAnswers, TheMasksGatherTopicsUntilTheInterviewIsReset)
{
    Rate(90, 90, 50);
    InterviewSetCandidate(skivor);
    (void)InterviewAnswer(skivor, InterviewTopic::WorkEthic);
    (void)InterviewAnswer(skivor, InterviewTopic::OffensiveLine);
    // Bits 2 and 8, one for each topic asked, make 260 together.
    EXPECT_EQ(Interview().askedTopics, 4u | 256u);
    EXPECT_EQ(Interview().candidate, skivor);
    EXPECT_FALSE(Interview().playerInterviewed);

    // This is a copy, so the refused question below can be compared with the state before it.
    const InterviewState before = Interview();
    EXPECT_TRUE(InterviewAnswer(skivor, static_cast<InterviewTopic>(1)).empty());
    EXPECT_EQ(Interview().askedTopics, before.askedTopics);

    InterviewReset();
    EXPECT_EQ(Interview().askedTopics, 0u);
    EXPECT_EQ(Interview().candidate, -1);
}

}  // namespace
