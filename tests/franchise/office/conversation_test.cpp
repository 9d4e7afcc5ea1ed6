// The office conversation against the compiled dialogue and the starter franchise.
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/text_format.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_actions.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/office/conversation/conversation_roster_rules.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/staff/skivors/head_skivor_values.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;
using Start = ConversationHooks::Start;
using ReplyMode = ConversationHooks::ReplyMode;

/// Every topic that the office, its tasks and its screens start by number.
constexpr int32_t kAskedTopics[] = {
    4,    13,   28,   51,   59,   74,   91,   106,  123,  138,  175,  195,  220,  225,  230,  385,  390,
    391,  397,  398,  399,  400,  571,  572,  573,  574,  575,  576,  591,  592,  593,  595,  611,  613,
    614,  642,  782,  783,  784,  801,  804,  805,  822,  825,  826,  828,  837,  838,  844,  845,  846,
    847,  848,  849,  853,  855,  863,  865,  866,  867,  868,  874,  875,  876,  878,  879,  880,  902,
    925,  927,  950,  961,  962,  963,  965,  967,  968,  976,  1013, 1014, 1015, 1016, 1017, 1018, 1019,
    1020, 1086, 1088, 1108, 1113, 1130, 1131, 1139, 1165, 1211, 1212, 1213, 1215, 1216, 1217, 1218, 1219};

class ConversationTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranRandomReseed(7);
        // The user leads the first team of the league.
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(LeagueTeamIdAt(0)));
    }

    /// The user's receivers skivor is let go, so that his team has one post open with two seasons left on every other
    /// contract, and the year's calendar is laid with a fresh session.
    static void OpenReceiversPostAndStartTheYear()
    {
        const TeamId team = LeagueTeamIdAt(0);
        const std::optional<SkivorId> receivers = FranSkivorByTeamRole(team, StaffPost::Receivers);
        ASSERT_TRUE(receivers);
        ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(SkivorRelease(team, *receivers), DbResult::Ok);
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
        Session() = SessionCtl{};
    }
};

/// Topics that differ by trust are read as a person of middling trust hears them.
constexpr int32_t kMiddleTrust = 3;

/// A topic can be played to an end when one of its replies ends the talk, or leads to a topic that can.
bool ReachesAnEnd(ConversationSession& session, int32_t topic, std::set<int32_t>& seen)
{
    if (!seen.insert(topic).second || !session.LoadLine(topic, kMiddleTrust))
        return false;
    std::vector<int32_t> next;
    for (const auto& group : session.ReplyGroups()) {
        for (const ConversationHooks::Reply& reply : group) {
            if (reply.available && reply.followUp == 0)
                return true;
            if (reply.available)
                next.push_back(reply.followUp);
        }
    }
    return std::ranges::any_of(next, [&](int32_t t) { return ReachesAnEnd(session, t, seen); });
}

TEST_F(ConversationTest, EveryAskedTopicHasALineAndReachesAnEnd)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    for (const int32_t topic : kAskedTopics) {
        std::set<int32_t> seen;
        EXPECT_TRUE(ReachesAnEnd(session, topic, seen)) << "topic " << topic;
        EXPECT_EQ(session.LineText().find("ASSERT"), std::string::npos) << "topic " << topic;
    }
    EXPECT_FALSE(session.LoadLine(9999, 1));
}

/// The topics of the coin toss and the sideline, which the match's sessions read.
constexpr int32_t kMatchTopics[] = {363, 369, 370, 378, 555, 561, 562, 570, 774,  775,  776,  777,  778,  779,
                                    780, 781, 871, 873, 882, 890, 891, 901, 1146, 1147, 1148, 1149, 1150, 1199};

TEST_F(ConversationTest, EveryMatchTopicHasALineAndReachesAnEndInBothMatchKinds)
{
    for (const SessionType type : {SessionType::MatchCall, SessionType::MatchTalk}) {
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(type));
        for (const int32_t topic : kMatchTopics) {
            std::set<int32_t> seen;
            EXPECT_TRUE(ReachesAnEnd(session, topic, seen)) << "topic " << topic;
        }
        EXPECT_FALSE(session.LoadLine(878, kMiddleTrust)) << "an office topic";
    }
}

TEST_F(ConversationTest, StartedTopicIsBusyUntilItEnds)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    session.StartTopic(Start::Topic, 1088, ReplyMode::ByTopic);
    ASSERT_TRUE(session.IsBusy());
    EXPECT_EQ(session.ResponseCount(0), 1);
    EXPECT_EQ(session.ResponseText(0, 0), "GOOD MEETING.");
    EXPECT_EQ(session.ResponseText(1, 0), std::nullopt);
    session.StartTopic(Start::Topic, 878, ReplyMode::ByTopic);  // ignored while one plays
    EXPECT_EQ(session.CurrentTopic(), 1088);
    session.End(ConversationHooks::Ending::Close);
    EXPECT_FALSE(session.IsBusy());
    // A topic without lines ends the conversation at once.
    session.StartTopic(Start::Topic, 9999, ReplyMode::ByTopic);
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(session.LookupString(65000), "ASSERT: String 65000 not found in string table!");
}

struct RecordingHost : ConversationHost {
    bool OfficeRunning() override { return true; }
    void SwitchView(int32_t view, int32_t screen) override { views.emplace_back(view, screen); }
    void RequestScreen(int32_t screen, int32_t level, int32_t) override { requests.emplace_back(screen, level); }
    std::vector<std::pair<int32_t, int32_t>> views;
    std::vector<std::pair<int32_t, int32_t>> requests;
};

// The user may leave for the menus in the middle of a talk; the next career's session starts with no talk of its
// own: nothing busy, no follow-up held for a screen, no caller, and its first topic shown.
TEST_F(ConversationTest, ASessionStoppedInTheMiddleOfATalkLeavesNothingOfItToTheNext)
{
    RecordingHost host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    session.StartTopic(Start::Topic, 1088, ReplyMode::Unattended);
    ASSERT_TRUE(session.IsBusy());
    session.ShowScreen(4, true);
    session.SetDeferral(2);
    session.PendingLinesAppend(878);
    session.SetCallerPerson(TalkerKind::Owner, 0);
    session.StopSession();

    ASSERT_TRUE(session.StartSession(SessionType::Office));
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(session.CurrentTopic(), 0);
    EXPECT_FALSE(session.LinePending());
    EXPECT_FALSE(session.DeferTopic(28)) << "the old talk's deferral is gone";
    EXPECT_EQ(session.PendingLinesCount(), 0u);
    EXPECT_EQ(session.CallerKindOf(), TalkerKind::None) << "nobody has called in this session";
    host.views.clear();
    session.StartTopic(Start::Topic, 1088, ReplyMode::Default);
    ASSERT_TRUE(session.IsBusy());
    EXPECT_EQ(host.views.size(), 1u) << "the new talk shows its screen, as an unattended one would not";
    session.StopSession();
    ConversationHostBind(nullptr);
}

// A run ahead, or a meeting ended with its talks still waiting, plays them out without the user; the next talk that
// he is to answer (an interview on the day the run stopped at) still shows, though it is begun with the mode it finds.
TEST_F(ConversationTest, ATalkAfterOnePlayedOutWithoutTheUserShowsItsScreen)
{
    RecordingHost host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    session.StartTopic(Start::Topic, 1088, ReplyMode::Unattended);
    ASSERT_TRUE(session.IsBusy());
    EXPECT_TRUE(host.views.empty()) << "a talk played out without the user shows nothing";
    session.End(ConversationHooks::Ending::Abandon);
    constexpr int32_t kCandidateGreeting = 1131;
    session.StartTopic(Start::Topic, kCandidateGreeting, ReplyMode::Default);
    ASSERT_TRUE(session.IsBusy());
    EXPECT_EQ(host.views.size(), 1u) << "the interview's greeting shows in the office's talk view";
    session.StopSession();
    ConversationHostBind(nullptr);
}

TEST(ConversationRules, GroupsHoldOnlyWhenEveryRuleHolds)
{
    constexpr uint8_t kAlways = 1;
    constexpr uint8_t kSlot = 11;
    constexpr uint8_t kFalse = 35;
    constexpr uint8_t kIs = 1;
    constexpr uint16_t kTrue = 2;
    constexpr uint16_t kFalseOperand = 1;
    constexpr uint16_t kSlotTwentyCode = 16;
    ConversationSession session;
    session.ActivateSlot(4);
    session.ActivateSlot(5);
    session.ActivateSlot(20);
    session.SetRules({
        {100, kAlways, kIs, 0},
        {100, kFalse, kIs, kTrue},  // fails the group
        {101, kFalse, kIs, kFalseOperand},
        {101, kAlways, kIs, 0},
        {225, kAlways, kIs, 0},  // a meeting: slot 0, once
        {102, kSlot, kIs, kSlotTwentyCode},
    });
    session.EvaluateRules();
    const auto ids = [&](int32_t slot) {
        const ParticipantSlot& entry = session.Slot(slot);
        return std::vector<uint32_t>(entry.results.begin(), entry.results.begin() + entry.count);
    };
    EXPECT_EQ(ids(4), (std::vector<uint32_t>{101}));
    EXPECT_EQ(ids(5), (std::vector<uint32_t>{101}));
    EXPECT_EQ(ids(20), (std::vector<uint32_t>{101, 102}));
    EXPECT_EQ(ids(0), (std::vector<uint32_t>{225}));
    EXPECT_TRUE(ids(3).empty());  // not active

    // Nobody stands behind slot 10: his trust reads 50. The event flags hold once for each time they are raised.
    constexpr uint8_t kTrust = 12;
    constexpr uint8_t kFirstEvent = 6;
    EXPECT_TRUE(session.ExtLogicCondition(10, kTrust, kIs, kDefaultTrust));
    EXPECT_TRUE(session.ExtLogicCondition(10, kFalse, kIs, kFalseOperand));
    EXPECT_FALSE(session.ExtLogicCondition(10, kFalse, kIs, kTrue));
    EXPECT_FALSE(session.ExtLogicCondition(10, kFalse, 7, kFalseOperand));  // no such operator
    session.SharedFlags().firstEvent = true;
    EXPECT_TRUE(session.ExtLogicCondition(10, kFirstEvent, kIs, kTrue));
    EXPECT_FALSE(session.ExtLogicCondition(10, kFirstEvent, kIs, kTrue));
    EXPECT_FALSE(session.ExtLogicCondition(10, 48, kIs, kTrue));  // no condition 48
    EXPECT_FALSE(session.ExtLogicCondition(10, 91, kIs, kTrue));

    for (uint32_t id = 1; id <= kSlotResults + 5; ++id)
        session.AddResult(6, id);
    EXPECT_EQ(session.Slot(6).count, kSlotResults);
}

TEST_F(ConversationTest, ConversationSetOpensItsTopicsToThosePresent)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    // The owner's visit to the office has one thing for him to bring up.
    constexpr int32_t kOwnerVisitSet = 7;
    constexpr int32_t kOwnersWord = 51;
    session.Open(kOwnerVisitSet);
    session.ClearSubject(ConversationHooks::kOwnerParticipant);
    session.PrepareTopics();
    EXPECT_EQ(session.PendingFor(ConversationHooks::kOwnerParticipant), 1);
    EXPECT_EQ(session.PendingFor(ConversationHooks::kStaffParticipant), 0);  // not present
    EXPECT_EQ(session.PendingTotal(), 1);
    session.SetParticipant(ConversationHooks::kOwnerParticipant, {});
    session.StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
    EXPECT_EQ(session.CurrentTopic(), kOwnersWord);
    EXPECT_EQ(session.PendingTotal(), 0);
    session.End(ConversationHooks::Ending::Close);
    session.QueueClosingTopic(ConversationHooks::kOwnerParticipant);
    EXPECT_EQ(session.PendingFor(ConversationHooks::kOwnerParticipant), 1);
}

/// The topics that a meeting's set opens to one participant, in the order that he brings them up, each with its line
/// as he says it.
struct Opened {
    int32_t topic = 0;
    std::string line;
};

std::vector<Opened> TopicsOf(ConversationSession& session, int32_t conversationSet, int32_t participant)
{
    session.Open(conversationSet);
    session.ClearSubject(participant);
    session.PrepareTopics();
    std::vector<Opened> opened;
    session.SetParticipant(participant, {});
    while (session.PendingFor(participant) > 0 && opened.size() < kSlotResults) {
        session.StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
        opened.push_back({session.CurrentTopic(), session.LineText()});
        session.End(ConversationHooks::Ending::Close);
    }
    return opened;
}

/// Whether one of the lines says the words.
bool OneSays(const std::vector<Opened>& opened, std::string_view words)
{
    return std::ranges::any_of(opened, [words](const Opened& o) { return o.line.find(words) != std::string::npos; });
}

// The owner's meeting is where he tells the user how he will judge him: he names every goal that he set for the
// year, as many as there are, and closes only after that.
TEST_F(ConversationTest, TheOwnersMeetingNamesEveryGoalThatHeSet)
{
    constexpr int32_t kOwnerMeetingSet = 40;
    const YrglRow catalogue(0);
    ASSERT_EQ(catalogue.Result(), DbResult::Ok);
    std::vector<YearlyGoal> goals;
    constexpr int32_t kMostGoals = 5;
    constexpr int32_t kCatalogueSearch = 64;
    for (int32_t id = 0; id < kCatalogueSearch && std::ssize(goals) < kMostGoals; ++id) {
        if (const std::optional<CatalogueGoal> goal = catalogue.ReadGoal(id); goal && !catalogue.ShortText(id).empty())
            goals.push_back(goal->goal);
    }
    ASSERT_EQ(std::ssize(goals), kMostGoals);
    for (const int32_t count : {0, 1, 2, 3, 5}) {
        ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
        std::vector<std::string> named;
        for (int32_t i = 0; i < count; ++i) {
            ASSERT_EQ(FranGoalAdd(goals[static_cast<size_t>(i)]), DbResult::Ok);
            named.push_back(FranGoalShortText(i));
            ASSERT_FALSE(named.back().empty());
        }
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        const std::vector<Opened> opened = TopicsOf(session, kOwnerMeetingSet, ConversationHooks::kOwnerParticipant);
        ASSERT_EQ(opened.size(), 2u) << count << " goals";
        EXPECT_EQ(opened[1].topic, kFallbackTopic) << "the closing words come last";
        const std::string& line = opened[0].line;
        EXPECT_FALSE(line.empty()) << count << " goals";
        EXPECT_EQ(line.find('<'), std::string::npos) << line;
        for (const std::string& goal : named)
            EXPECT_NE(line.find(goal), std::string::npos) << count << " goals: " << line;
    }
}

/// The first catalogue goals that have texts, as many as asked.
std::vector<YearlyGoal> CatalogueGoals(size_t count)
{
    const YrglRow catalogue(0);
    std::vector<YearlyGoal> goals;
    constexpr int32_t kCatalogueSearch = 64;
    for (int32_t id = 0; id < kCatalogueSearch && goals.size() < count; ++id) {
        if (const std::optional<CatalogueGoal> goal = catalogue.ReadGoal(id); goal && !catalogue.ShortText(id).empty())
            goals.push_back(goal->goal);
    }
    return goals;
}

constexpr int32_t kEndOfYearSet = 45;

int32_t UserOwnerTrust()
{
    return FranOwnerTrust(FranOwnerOfTeam(FranUserTeamId()));
}

// The owner's meeting comes every week, and a run of the calendar plays it out with the first reply of each topic.
// Going over the year's goals again earns nothing: only the results and the goals settled at the year's end move his
// trust. The start-of-year meeting, where the user first answers for the goals, still takes his word once.
TEST_F(ConversationTest, OnlyTheYearsFirstMeetingTakesTheUsersWordOnTheGoalsIntoTheOwnersTrust)
{
    constexpr int32_t kOwnerMeetingSet = 40;
    constexpr int32_t kStartOfYearSet = 46;
    constexpr int32_t kTrust = 50;
    constexpr int32_t kWeeks = 4;
    struct Case {
        int32_t conversationSet;
        size_t goals;
        bool raises;
    };
    constexpr std::array kCases = {
        Case{kOwnerMeetingSet, 0, false}, Case{kOwnerMeetingSet, 1, false}, Case{kOwnerMeetingSet, 4, false},
        Case{kOwnerMeetingSet, 5, false}, Case{kStartOfYearSet, 4, true},
    };
    const std::vector<YearlyGoal> catalogue = CatalogueGoals(5);
    ASSERT_EQ(catalogue.size(), 5u);
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
        for (size_t i = 0; i < c.goals; ++i)
            ASSERT_EQ(FranGoalAdd(catalogue[i]), DbResult::Ok);
        ASSERT_EQ(FranSetOwnerTrust(FranOwnerOfTeam(FranUserTeamId()), kTrust), DbResult::Ok);
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        const int32_t meetings = c.raises ? 1 : kWeeks;
        int32_t played = 0;
        for (int32_t week = 0; week < meetings; ++week) {
            session.Open(c.conversationSet);
            session.ClearSubject(ConversationHooks::kOwnerParticipant);
            session.PrepareTopics();
            played += session.PendingFor(ConversationHooks::kOwnerParticipant);
            ConversationPlayOutAll();
            EXPECT_EQ(session.PendingFor(ConversationHooks::kOwnerParticipant), 0);
        }
        ASSERT_GE(played, meetings * 2) << "set " << c.conversationSet << ": the goals and the closing words";
        if (c.raises)
            EXPECT_GT(UserOwnerTrust(), kTrust) << "set " << c.conversationSet << ", " << c.goals << " goals";
        else
            EXPECT_EQ(UserOwnerTrust(), kTrust) << "set " << c.conversationSet << ", " << c.goals << " goals";
    }
}

// At the year's end the owner goes over the season: each goal that he set, made or missed, in his own words, settled
// into his trust once; then where the job stands, and only then the closing words.
TEST_F(ConversationTest, TheYearsEndMeetingSettlesEachGoalByItsOutcome)
{
    std::vector<YearlyGoal> goals = CatalogueGoals(2);
    ASSERT_EQ(goals.size(), 2u);
    // The first goal carries the greater stakes, so the year that made it leaves the owner trusting more.
    goals[0].credit = 6;
    goals[0].loss = 8;
    goals[1].credit = 2;
    goals[1].loss = 3;
    constexpr int32_t kTrust = 50;
    constexpr int32_t kYearsLeft = 3;
    ASSERT_EQ(DbExec("update SKVR set CCYL = ? where CCID = ?"_q, kYearsLeft, FranUserSkivorId()), DbResult::Ok);

    struct Case {
        YearlyGoalStatus first;
        YearlyGoalStatus second;
    };
    constexpr Case kCases[] = {{YearlyGoalStatus::OnCourse, YearlyGoalStatus::Failing},
                               {YearlyGoalStatus::Failing, YearlyGoalStatus::OnCourse}};
    std::vector<int32_t> trustAfter;
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
        for (const YearlyGoal& goal : goals)
            ASSERT_EQ(FranGoalAdd(goal), DbResult::Ok);
        ASSERT_EQ(DbExec("update YRPG set YGST = ? where YGGN = 0"_q, c.first), DbResult::Ok);
        ASSERT_EQ(DbExec("update YRPG set YGST = ? where YGGN = 1"_q, c.second), DbResult::Ok);
        ASSERT_EQ(FranSetOwnerTrust(FranOwnerOfTeam(FranUserTeamId()), kTrust), DbResult::Ok);
        Session() = SessionCtl{};

        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        const std::vector<Opened> opened = TopicsOf(session, kEndOfYearSet, ConversationHooks::kOwnerParticipant);
        ASSERT_GE(opened.size(), 5u);
        EXPECT_EQ(opened.back().topic, kFallbackTopic) << "the closing words come last";
        for (const Opened& o : opened)
            EXPECT_EQ(o.line.find('<'), std::string::npos) << o.topic << ": " << o.line;
        for (int32_t n = 0; n < 2; ++n) {
            const bool made = (n == 0 ? c.first : c.second) == YearlyGoalStatus::OnCourse;
            const std::string said = made ? FranGoalSuccessText(n) : FranGoalMessageText(n);
            ASSERT_FALSE(said.empty());
            EXPECT_TRUE(OneSays(opened, FranGoalShortText(n) + (made ? ": done." : ": missed."))) << n;
            EXPECT_TRUE(OneSays(opened, said)) << n;
            EXPECT_EQ(GoalStatus(n), made ? YearlyGoalStatus::Achieved : YearlyGoalStatus::Missed) << n;
        }
        trustAfter.push_back(UserOwnerTrust());

        // Settled goals are not gone over, nor paid for, a second time.
        const std::vector<Opened> again = TopicsOf(session, kEndOfYearSet, ConversationHooks::kOwnerParticipant);
        EXPECT_FALSE(OneSays(again, ": done.") || OneSays(again, ": missed."));
        EXPECT_EQ(UserOwnerTrust(), trustAfter.back());
    }
    EXPECT_GT(trustAfter[0], trustAfter[1]);
}

// The goals count from the start-of-year meeting, where the owner hands them over: whatever the user answers, they
// are open from then on, so that the season's passes judge them and the year's end can settle them.
TEST_F(ConversationTest, TheStartOfYearMeetingOpensTheGoalsThatTheOwnerSet)
{
    constexpr int32_t kStartOfYearSet = 46;
    const std::vector<YearlyGoal> goals = CatalogueGoals(2);
    ASSERT_EQ(goals.size(), 2u);
    for (const size_t reply : {0u, 1u}) {
        ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
        for (const YearlyGoal& goal : goals)
            ASSERT_EQ(FranGoalAdd(goal), DbResult::Ok);
        ASSERT_EQ(GoalStatus(0), YearlyGoalStatus::New);
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        session.Open(kStartOfYearSet);
        session.ClearSubject(ConversationHooks::kOwnerParticipant);
        session.PrepareTopics();
        session.SetParticipant(ConversationHooks::kOwnerParticipant, {});
        ASSERT_GT(session.PendingFor(ConversationHooks::kOwnerParticipant), 0);
        session.StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
        ConversationAnswerStep(reply, 0);
        for (int32_t n = 0; n < 2; ++n)
            EXPECT_EQ(GoalStatus(n), YearlyGoalStatus::Open) << "reply " << reply << ", goal " << n;
    }
}

// What the owner says of the job follows the years left on the skivor's contract and the trust that the year left
// him; an extension that the user accepts is what the year's end carries out.
TEST_F(ConversationTest, TheYearsEndMeetingSaysWhereTheJobStands)
{
    struct Case {
        int32_t yearsLeft;
        int32_t trust;
        CareerMode modeBefore;
        std::string_view says;
        CareerMode modeAfter;  ///< when the first reply of each topic is taken
        int32_t jobReply = 0;  ///< the reply taken to what the owner says of the job
    };
    const Case kCases[] = {
        {1, 80, CareerMode::None, "I want you to stay", CareerMode::Leaving},
        {1, 30, CareerMode::None, "I won't renew it", CareerMode::Searching},
        {3, 90, CareerMode::None, "I don't want anyone else to have you", CareerMode::Leaving},
        {3, 50, CareerMode::None, "Your job is safe", CareerMode::None},
        {3, 20, CareerMode::None, "all that keeps you in that chair", CareerMode::None},
        {3, 75, CareerMode::None, "You have my full confidence", CareerMode::None},
        {3, 20, CareerMode::None, "all that keeps you in that chair", CareerMode::Searching, 1},
        // The owner's trust ran out in the season: he fires the skivor, years left or not.
        {3, 50, CareerMode::Dismissed, "I lost my patience with you", CareerMode::Searching},
    };
    ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);  // no goals: every one of them made
    const SkivorId user = FranUserSkivorId();
    const TeamId ownTeam = FranUserTeamId();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.says));
        ASSERT_EQ(DbExec("update SKVR set CCYL = ? where CCID = ?"_q, c.yearsLeft, user), DbResult::Ok);
        ASSERT_EQ(FranSetOwnerTrust(FranOwnerOfTeam(FranUserTeamId()), c.trust), DbResult::Ok);
        Session() = SessionCtl{};
        Session().SetMode(c.modeBefore);

        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        session.Open(kEndOfYearSet);
        session.ClearSubject(ConversationHooks::kOwnerParticipant);
        session.PrepareTopics();
        session.SetParticipant(ConversationHooks::kOwnerParticipant, {});
        std::vector<Opened> opened;
        while (session.PendingFor(ConversationHooks::kOwnerParticipant) > 0 && opened.size() < kSlotResults) {
            session.StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
            opened.push_back({session.CurrentTopic(), session.LineText()});
            ConversationAnswerStep(opened.back().line.find(c.says) != std::string::npos ? c.jobReply : 0, 0);
            EXPECT_FALSE(session.IsBusy()) << "each of the owner's topics is answered in one reply";
        }
        ASSERT_FALSE(opened.empty());
        // Fired, or quitting, the skivor hears nothing more: the talk ends with his going.
        const bool leaves = c.modeAfter == CareerMode::Searching && c.yearsLeft > 1;
        EXPECT_EQ(opened.back().topic == kFallbackTopic, !leaves);
        EXPECT_TRUE(OneSays(opened, c.says));
        EXPECT_EQ(Session().GetMode(), c.modeAfter);
        if (c.modeAfter == CareerMode::Leaving) {
            EXPECT_EQ(Session().OfferTeam(), FranUserTeamId());
            EXPECT_GT(Session().OfferValue(), 0);
            EXPECT_GT(Session().OfferTerm(), 0);
        }
        // He leaves the team there and then; a contract that runs out keeps him to the year's end.
        int32_t team = 0;
        int32_t firedBy = 0;
        ASSERT_EQ(DbExec("select TGID into ?, CLTF into ? from SKVR where CCID = ?"_q, &team, &firedBy, user),
                  DbResult::Ok);
        EXPECT_EQ(team == static_cast<int32_t>(kFreeAgentTeam), leaves);
        if (leaves) {
            if (c.modeBefore == CareerMode::Dismissed) {
                EXPECT_EQ(firedBy, static_cast<int32_t>(ownTeam)) << "the team that fired him is kept";
            }
            // Back on his team for the next case.
            ASSERT_EQ(DbExec("update SKVR set TGID = ?, COPS = 0 where CCID = ?"_q, ownTeam, user), DbResult::Ok);
            FranUserSkivorReset();
        }
    }
}

// The job's line is said by the trust that the goals have left: a year that missed what the owner asked of it does
// not end with his full confidence, whatever trust the season had built before the meeting.
TEST_F(ConversationTest, TheYearsEndMeetingJudgesTheJobByTheTrustThatTheMissedGoalsLeft)
{
    std::vector<YearlyGoal> goals = CatalogueGoals(2);
    ASSERT_EQ(goals.size(), 2u);
    // Small stakes, as a goal of the books has: missing them costs little, but it costs.
    goals[0].credit = 3;
    goals[0].loss = 3;
    goals[1].credit = 2;
    goals[1].loss = 2;
    ASSERT_EQ(DbExec("delete from YRPG"_q), DbResult::Ok);
    for (const YearlyGoal& goal : goals)
        ASSERT_EQ(FranGoalAdd(goal), DbResult::Ok);
    ASSERT_EQ(DbExec("update YRPG set YGST = ?"_q, YearlyGoalStatus::Failing), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 3 where CCID = ?"_q, FranUserSkivorId()), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TCSA = 0 where TGID = ?"_q, FranUserTeamId()), DbResult::Ok);
    constexpr int32_t kTrust = 75;
    ASSERT_EQ(FranSetOwnerTrust(FranOwnerOfTeam(FranUserTeamId()), kTrust), DbResult::Ok);
    Session() = SessionCtl{};

    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const std::vector<Opened> opened = TopicsOf(session, kEndOfYearSet, ConversationHooks::kOwnerParticipant);
    EXPECT_TRUE(OneSays(opened, ": missed."));
    EXPECT_LE(UserOwnerTrust(), kTrust - goals[0].loss - goals[1].loss) << "each missed goal costs at least its stake";
    EXPECT_FALSE(OneSays(opened, "You have my full confidence"));
    EXPECT_TRUE(OneSays(opened, "Your job is safe"));
}

// The scouting director tells the user how to hand him players and where his report on the next opponent is, and
// each coordinator at the weekly staff meeting how his side of the ball looks: none of them is left with only the
// closing words.
TEST_F(ConversationTest, TheScoutAndTheCoordinatorsHaveMoreToSayThanTheClosingWords)
{
    constexpr int32_t kScoutingSet = 28;
    constexpr int32_t kWeeklyStaffSet = 6;
    constexpr int32_t kScoutingReportSet = 44;
    struct Case {
        int32_t conversationSet;
        int32_t participant;
        std::string_view said;
    };
    constexpr Case kCases[] = {
        {kScoutingSet, ConversationHooks::kStaffParticipant, "player roster"},
        {kScoutingReportSet, ConversationHooks::kStaffParticipant, "in your in-tray"},
        {kWeeklyStaffSet, 11, "offence"},
        {kWeeklyStaffSet, 12, "defence"},
        {kWeeklyStaffSet, 13, "budget"},
    };
    for (const Case& c : kCases) {
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        const std::vector<Opened> opened = TopicsOf(session, c.conversationSet, c.participant);
        ASSERT_FALSE(opened.empty()) << "participant " << c.participant;
        EXPECT_NE(opened.front().topic, kFallbackTopic) << "participant " << c.participant;
        EXPECT_TRUE(OneSays(opened, c.said)) << "participant " << c.participant << ": " << opened.front().line;
    }
}

// The contract screens' tasks seat nobody: the owner, still a participant after his meeting earlier in the day, is
// given nothing to say in them, so the bar counts no talk for an empty chair.
TEST_F(ConversationTest, AContractScreensTaskGivesNoTalkToAParticipantLeftFromAnEarlierMeeting)
{
    constexpr int32_t kOwnerMeetingSet = 40;
    constexpr int32_t kContractScreensSet = 34;
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    EXPECT_FALSE(TopicsOf(session, kOwnerMeetingSet, ConversationHooks::kOwnerParticipant).empty());
    ASSERT_TRUE(session.IsPresent(ConversationHooks::kOwnerParticipant));
    session.Open(kContractScreensSet);
    session.PrepareTopics();
    EXPECT_EQ(session.PendingTotal(), 0);
}

/// The clock of the tests that need a moment of the season: a day into the regular season.
Slot InTheSeason()
{
    return static_cast<Slot>(CalEventSlot(Milestone::RegularSeasonStart) + kSlotsPerDay);
}

// The offensive coordinator's word on his side follows how many of its players are hurt while the season runs; in
// the off-season, when the injury report says nothing, he claims nothing about it.
TEST_F(ConversationTest, TheOffensiveCoordinatorTellsHowManyOfHisPlayersAreHurtOnlyInTheSeason)
{
    constexpr int32_t kWeeklyStaffSet = 6;
    constexpr int32_t kOffensiveCoordinator = 11;
    constexpr size_t kHurt = 5;  // four to six hurt are too many
    std::vector<PlayerId> offence;
    PlayerId player = kNoPlayer;
    {
        DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS <= 9"_q, &player, FranUserTeamId());
        while (rows.Next())
            offence.push_back(player);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    ASSERT_GE(offence.size(), kHurt);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    struct Said {
        bool healthy;
        bool tooMany;
        bool quiet;
    };
    const auto said = [&] {
        const std::vector<Opened> opened = TopicsOf(session, kWeeklyStaffSet, kOffensiveCoordinator);
        return Said{OneSays(opened, "nobody hurt"), OneSays(opened, "Too many"), OneSays(opened, "quiet months")};
    };
    ASSERT_EQ(DbExec("delete from INJY where TGID = ?"_q, FranUserTeamId()), DbResult::Ok);
    CalSetClockSource(InTheSeason);
    const Said healthy = said();
    for (size_t i = 0; i < kHurt; ++i) {
        ASSERT_EQ(DbInsertRow("INJY"_cc, {{"PGID"_cc, offence[i]}, {"TGID"_cc, FranUserTeamId()}, {"INJL"_cc, 24}}),
                  DbResult::Ok);
    }
    const Said hurt = said();
    CalSetClockSource(nullptr);
    const Said offseason = said();

    EXPECT_TRUE(healthy.healthy);
    EXPECT_FALSE(healthy.tooMany);
    EXPECT_FALSE(healthy.quiet);
    EXPECT_TRUE(hurt.tooMany);
    EXPECT_FALSE(hurt.healthy);
    EXPECT_TRUE(offseason.quiet) << "slot 0 lies in the off-season";
    EXPECT_FALSE(offseason.healthy);
    EXPECT_FALSE(offseason.tooMany);
}

TEST_F(ConversationTest, BoxScoreConditionsReadTheLastGameAndFailWithoutIt)
{
    EXPECT_EQ(BoxScoreCondition(22), false) << "no game yet";
    EXPECT_EQ(BoxScoreCondition(24), false);
    EXPECT_EQ(BoxScoreCondition(18), std::nullopt) << "not a box-score condition";

    const TeamId user = FranUserTeamId();
    const TeamId other = LeagueTeamIdAt(1);
    PlayerId passer = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PPOS = 0"_q, &passer, user), DbResult::Ok);
    constexpr int32_t kGame = 3;
    const DbTableId offence{kDefaultDb, "BOFF"_cc};
    const DbTableId teams{kDefaultDb, "BTES"_cc};
    ASSERT_EQ(
        DbInsertRow(offence,
                    {{"TGID"_cc, user}, {"SGNM"_cc, kGame}, {"PGID"_cc, passer}, {"gaya"_cc, 320}, {"gatd"_cc, 2}}),
        DbResult::Ok);
    ASSERT_EQ(DbInsertRow(offence, {{"TGID"_cc, other}, {"SGNM"_cc, kGame}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow(teams, {{"TGID"_cc, user}, {"tspi"_cc, 1}, {"tssk"_cc, 2}}), DbResult::Ok);
    ASSERT_EQ(
        DbInsertRow(
            teams,
            {{"TGID"_cc, other}, {"tsop"_cc, 250}, {"tssk"_cc, 3}, {"tsTy"_cc, 410}, {"tsfl"_cc, 1}, {"tsor"_cc, 90}}),
        DbResult::Ok);
    struct Case {
        int32_t condition;
        bool holds;
    };
    constexpr Case kCases[] = {
        {20, true},   // they passed for 250
        {22, true},   // and sacked us three times
        {23, true},   // 410 yards in all
        {24, false},  // our passer had 320 yards and two scores
        {27, false},  // 250 passing yards against one interception thrown
        {28, false},  // over 200 yards with one fumble lost
        {29, false},  // sacks are never below zero
        {30, true},   // 300 yards passing
        {32, true},   // held to 90 on the ground
    };
    for (const Case& c : kCases)
        EXPECT_EQ(BoxScoreCondition(c.condition), c.holds) << "condition " << c.condition;
}

TEST_F(ConversationTest, TheSeasonsStepsPlayEveryPendingTopicOutThroughTheSession)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    ASSERT_EQ(&Conversation(), &session) << "a started session serves the season's tasks";
    constexpr int32_t kOwnerVisitSet = 7;
    session.Open(kOwnerVisitSet);
    session.ClearSubject(ConversationHooks::kOwnerParticipant);
    session.ClearSubject(ConversationHooks::kPhoneParticipant);
    session.PrepareTopics();
    session.AddResult(ConversationHooks::kPhoneParticipant, 1211);
    ASSERT_EQ(session.PendingTotal(), 1);
    ConversationPlayOutAll();
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(session.PendingFor(ConversationHooks::kOwnerParticipant), 0);
    EXPECT_EQ(session.PendingFor(ConversationHooks::kPhoneParticipant), 0);

    // A reply that leads on starts its follow-up; the last reply ends the talk.
    session.StartTopic(Start::Topic, 13, ReplyMode::ByTopic);
    ASSERT_EQ(session.CurrentTopic(), 13);
    ConversationAnswerStep(0, 0);
    EXPECT_EQ(session.CurrentTopic(), 28);
    EXPECT_TRUE(session.IsBusy());
    ConversationAnswerStep(0, 0);
    EXPECT_FALSE(session.IsBusy());
    session.StopSession();
    EXPECT_NE(&Conversation(), &session);
}

struct HandBackHost : ConversationHost {
    bool OfficeRunning() override { return true; }
    void NormalInput() override { ++handBacks; }
    void RequestScreen(int32_t screen, int32_t, int32_t) override { screens.push_back(screen); }
    int32_t handBacks = 0;
    std::vector<int32_t> screens;
};

TEST_F(ConversationTest, ATalkThatGoesOnAtTheNegotiationTableKeepsTheObjectItWasHeldAt)
{
    constexpr int32_t kExtensionTopic = 844;
    HandBackHost host;
    ConversationHostBind(&host);
    ContractNegotiationCreate();
    ContractNegotiationCurrent()->kind = NegotiationKind::Player;
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    // "NOT THIS YEAR." ends the agent's call, and the office has its focus back.
    session.StartTopic(Start::Topic, kExtensionTopic, ReplyMode::Call);
    ASSERT_TRUE(session.IsBusy());
    ConversationAnswerStep(1, 0);
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(host.handBacks, 1);
    EXPECT_TRUE(host.screens.empty());
    // "LET'S TALK." goes on at the table, whose screen stays up at the phone.
    session.StartTopic(Start::Topic, kExtensionTopic, ReplyMode::Call);
    ConversationAnswerStep(0, 0);
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(host.handBacks, 1);
    ASSERT_FALSE(host.screens.empty());
    EXPECT_EQ(host.screens.back(), 100);
    // Asked for outside a talk, the table hands nothing over: the next talk that ends hands the focus back.
    ConversationGoTo(24, 14);
    session.StartTopic(Start::Topic, kExtensionTopic, ReplyMode::Call);
    ConversationAnswerStep(1, 0);
    EXPECT_EQ(host.handBacks, 2);
    session.StopSession();
    ContractNegotiationDestroy();
    ConversationHostBind(nullptr);
}

// A talk still waiting for the user's reply when its task ends is played out with the pending ones, and its end hands
// the office's input back as a reply would: nobody is left to answer it.
TEST_F(ConversationTest, PlayingOutAnswersTheTalkThatWaitsForTheUserAndHandsTheInputBack)
{
    HandBackHost host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    session.ClearSubject(ConversationHooks::kPhoneParticipant);
    session.PrepareTopics();
    session.AddResult(ConversationHooks::kPhoneParticipant, 1211);
    session.StartTopic(Start::Topic, 13, ReplyMode::ByTopic);
    ASSERT_TRUE(session.IsBusy());
    ConversationPlayOutAll();
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(session.PendingTotal(), 0);
    EXPECT_EQ(host.handBacks, 1) << "the shown talk gives the input back; the unattended one shows nothing";
    // With nothing pending at all, the waiting talk is still answered.
    session.StartTopic(Start::Topic, 13, ReplyMode::ByTopic);
    ConversationPlayOutAll();
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(host.handBacks, 2);
    session.StopSession();
    ConversationHostBind(nullptr);
}

// On the day of a booked interview the candidate comes in and the talk with him begins; a talk cut off before its end
// (the office left and taken up again) begins again when the interview resumes, since nothing is left on screen to
// answer. An interview whose booking has gone holds nobody: the day goes on.
TEST_F(ConversationTest, TheBookedCandidateIsGreetedAgainOnResumeAndAnInterviewWithNobodyEnds)
{
    ASSERT_NO_FATAL_FAILURE(OpenReceiversPostAndStartTheYear());
    SeasonManager& season = Season();
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const SkivorId candidate = tdb::DbValueOr(kNoSkivor, "select CCID from SKVR where TGID = 1009 and COPS != 0"_q);
    ASSERT_NE(candidate, kNoSkivor);
    InterviewSetCandidate(candidate);
    session.SetCaller(ConversationHooks::CallerKind::Skivor, candidate);
    session.RunAction(ConversationAction{22, 0, 0});
    const std::optional<TaskRow> row = season.FindTaskAfter(TaskType::InterviewSkivor, 0);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->value, candidate);
    InterviewReset();

    OfficeTask& interview = TaskObjectOf(TaskType::InterviewSkivor);
    ASSERT_EQ(interview.Begin(*row), DbResult::Ok);
    EXPECT_TRUE(session.IsBusy()) << "the talk begins";
    EXPECT_EQ(session.CallerId(), candidate);
    EXPECT_EQ(Interview().candidate, candidate);
    const int32_t greeting = session.CurrentTopic();

    session.End(ConversationHooks::Ending::Abandon);
    ASSERT_EQ(interview.Finish(), DbResult::Ok);
    ASSERT_EQ(interview.Resume(), DbResult::Ok);
    EXPECT_TRUE(session.IsBusy()) << "the cut-off talk begins again";
    EXPECT_EQ(session.CallerId(), candidate);
    EXPECT_EQ(session.CurrentTopic(), greeting);
    ASSERT_EQ(interview.Tick(), DbResult::Ok);
    EXPECT_NE(season.GetRunState(), RunState::SimPrepare) << "the interview waits for its talk";
    session.End(ConversationHooks::Ending::Abandon);
    ASSERT_EQ(interview.End(*row), DbResult::Ok);
    EXPECT_FALSE(Session().HasPending(candidate)) << "his meeting is off the list once it is held";

    ASSERT_EQ(interview.Begin(*row), DbResult::Ok);
    EXPECT_FALSE(session.IsBusy()) << "nobody comes";
    ASSERT_EQ(interview.Tick(), DbResult::Ok);
    EXPECT_EQ(season.GetRunState(), RunState::SimPrepare) << "the day goes on";
    ASSERT_EQ(interview.End(*row), DbResult::Ok);

    session.StopSession();
    ContractNegotiationDestroy();
    Session() = SessionCtl{};
    ASSERT_EQ(season.Shutdown(), DbResult::Ok);
}

// Once the guide has named the next object ("Next, the phone") and the user has answered, the office turns to that
// object, so that Enter uses what the guide spoke of.
TEST_F(ConversationTest, TheTourMovesToTheStageThatAReplyNamesAndTurnsToItsObject)
{
    struct FocusRecorder final : OfficeHooks {
        void FocusObject(TodoTree object) override { focused.push_back(object); }
        std::vector<TodoTree> focused;
    } office;
    OfficeHooks* const saved = BoundHooks().office;
    BoundHooks().office = &office;
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    OfficeTask& tour = TaskObjectOf(TaskType::Orientation);
    tour.MoveToStage(1);
    EXPECT_EQ(session.CurrentTopic(), 611) << "the first stage's topic starts";
    session.End(ConversationHooks::Ending::Close);
    tour.MoveToStage(4);
    EXPECT_EQ(session.CurrentTopic(), 962);
    EXPECT_TRUE(office.focused.empty()) << "the office stays where it is while the guide speaks";
    session.End(ConversationHooks::Ending::Close);
    tour.MoveToStage(5);
    EXPECT_FALSE(session.IsBusy()) << "a stage that waits for the user says nothing";
    EXPECT_EQ(office.focused, std::vector{TodoTree::Phone});
    tour.MoveToStage(8);
    EXPECT_EQ(office.focused.back(), TodoTree::InTray);
    TaskObjectOf(TaskType::DayOff).MoveToStage(4);  // a task without stages
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(office.focused.size(), 2U);
    BoundHooks().office = saved;
}

// The tour that one career has given is given again to the next career that this run plays: what the task's object
// kept of the first career goes with the franchise that closed with it. (The season manager itself stops and starts
// with the office's rooms, and keeps its tasks across that.)
TEST_F(ConversationTest, TheTourOfOneCareerIsGivenAgainInTheNextOne)
{
    constexpr int32_t kWelcomeTopic = 611;
    constexpr int32_t kTourOver = 13;
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const TaskRow row{.id = 1, .type = TaskType::Orientation, .slot = 1, .length = 1};
    for (int32_t career = 0; career < 2; ++career) {
        ASSERT_EQ(Season().Start(), DbResult::Ok) << career;
        OfficeTask& tour = TaskObjectOf(TaskType::Orientation);
        ASSERT_EQ(tour.Begin(row), DbResult::Ok) << career;
        ASSERT_EQ(tour.Tick(), DbResult::Ok) << career;
        EXPECT_EQ(session.CurrentTopic(), kWelcomeTopic) << "career " << career << " is welcomed";
        session.End(ConversationHooks::Ending::Close);
        tour.MoveToStage(kTourOver);
        ASSERT_EQ(tour.End(row), DbResult::Ok) << career;
        ASSERT_EQ(Season().Shutdown(), DbResult::Ok) << career;
        TaskObjectsRenew();  // as the franchise's close does
    }
}

// The re-signing task holds the user until its work is done, and by hand that work is the agents' calls: letting a
// player go at the end of his contract moves the task on, as a deal does; an offer still being weighed does not.
TEST_F(ConversationTest, LettingAPlayerGoMovesTheReSigningTaskOnAndAnOfferWeighedDoesNot)
{
    constexpr int32_t kExtensionOffer = 844;
    constexpr int32_t kYearsApart = 573;
    ASSERT_EQ(Season().Start(), DbResult::Ok);
    ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::ResignPlayers), DbResult::Ok);
    const OfficeTask& task = CurrentTaskObject();
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const auto progressAfter = [&](int32_t topic, std::string_view reply) {
        session.StartTopic(Start::Topic, topic, ReplyMode::ByTopic);
        EXPECT_TRUE(session.IsBusy());
        const int32_t before = task.Progress();
        for (int32_t n = 0; n < session.ResponseCount(0); ++n)
            if (session.ResponseText(n, 0) == reply)
                session.ApplyEffects(session.ReplyGroups()[0][static_cast<size_t>(n)].effect);
        session.End(ConversationHooks::Ending::Close);
        return task.Progress() - before;
    };
    EXPECT_EQ(progressAfter(kExtensionOffer, "NOT THIS YEAR."), 1);
    EXPECT_EQ(progressAfter(kYearsApart, "I'LL THINK ABOUT IT."), 0);
    CurrentTaskObject().Reset();
    EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
    Season().Reset();
}

TEST_F(ConversationTest, TrustMovesByTheReplyAndStaysWithinItsRange)
{
    struct ReactionHost : ConversationHost {
        void React(bool positive) override { reactions.push_back(positive); }
        std::vector<bool> reactions;
    } host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where COPS = 1"_q, &skivor), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set TRUS = 50 where CCID = ?"_q, skivor), DbResult::Ok);
    session.SetCaller(ConversationHooks::CallerKind::Skivor, skivor);
    session.SetParticipant(ConversationHooks::kPhoneParticipant, {});
    const auto trust = [&] { return FranSkivorTrust(skivor); };
    constexpr uint8_t kLower = 26;
    constexpr uint8_t kRaise = 27;
    session.RunAction({kRaise, 0, 5});
    EXPECT_EQ(trust(), 55);
    session.RunAction({kLower, 0, -5});  // a negative amount turns the change round
    EXPECT_EQ(trust(), 60);
    session.RunAction({kRaise, 0, -5});
    EXPECT_EQ(trust(), 55);
    session.RunAction({kRaise, 0, 200});
    EXPECT_EQ(trust(), 99);
    session.RunAction({kLower, 0, 200});
    EXPECT_EQ(trust(), 0);
    EXPECT_EQ(session.Trust(), 0);
    session.RunAction({kRaise, 0, 0});
    EXPECT_EQ(trust(), 0);
    // A lowering is taken badly whatever its amount; a raising well, unless its amount is negative.
    EXPECT_EQ(host.reactions, (std::vector<bool>{true, false, false, true, false, true}));
    ConversationHostBind(nullptr);
}

TEST_F(ConversationTest, CoinTossRepliesSendTheirOptionsForTheUsersSideAndALinkedMatchStopsWaiting)
{
    struct TossHost : ConversationHost {
        bool MatchOptionMessage(int32_t kind, int32_t side, int32_t value) override
        {
            sent.push_back({kind, side, value});
            return true;
        }
        bool PctlHomeSideIsCpu() override { return homeIsCpu; }
        bool WindSideChoice(int32_t choice) override { return choice == 1; }
        bool StadiumStryIsOne() override { return dome; }
        void CloseLevel(int32_t level) override { closed.push_back(level); }
        void MatchOptionWaitClear(bool answer) override { answers.push_back(answer); }
        std::vector<std::array<int32_t, 3>> sent;
        std::vector<int32_t> closed;
        std::vector<bool> answers;
        bool homeIsCpu = true;
        bool dome = false;
    } host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    constexpr uint8_t kFirstChoice = 13;
    constexpr uint8_t kCall = 14;
    constexpr uint8_t kSecondChoice = 15;
    constexpr int32_t kMainLevel = 2;

    // Offline: the options go to the match for the side that is not the computer's; the end chosen goes as the
    // wind's reading of it, and only its screen closes.
    session.RunAction({kFirstChoice, 0, 0});
    host.homeIsCpu = false;
    session.RunAction({kFirstChoice, 0, 1});
    session.RunAction({kCall, 0, 0});
    session.RunAction({kCall, 0, 1});
    session.RunAction({kSecondChoice, 0, 0});
    session.RunAction({kSecondChoice, 0, 1});
    using Sent = std::vector<std::array<int32_t, 3>>;
    EXPECT_EQ(host.sent, (Sent{{2, 1, 1}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, {3, 0, 1}, {3, 0, 0}}));
    EXPECT_EQ(host.closed, (std::vector<int32_t>{kMainLevel, kMainLevel}));
    EXPECT_TRUE(host.answers.empty());

    // Linked: each option ends the wait, but a first choice in a dome closes its screen instead.
    ASSERT_EQ(DbExec("update MOIN set MTYP = ?"_q, GameModeType::Online), DbResult::Ok);
    ResetGameStateCaches();
    host.closed.clear();
    session.RunAction({kFirstChoice, 0, 0});
    session.RunAction({kCall, 0, 1});
    session.RunAction({kSecondChoice, 0, 0});
    EXPECT_EQ(host.answers, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(host.closed, (std::vector<int32_t>{kMainLevel}));
    host.dome = true;
    host.answers.clear();
    host.closed.clear();
    session.RunAction({kFirstChoice, 0, 0});
    EXPECT_TRUE(host.answers.empty());
    EXPECT_EQ(host.closed, (std::vector<int32_t>{kMainLevel}));
    ResetGameStateCaches();
    ConversationHostBind(nullptr);
}

TEST_F(ConversationTest, AcceptedDepthProposalSwapsTheStarterAndTheBackup)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const TeamId team = FranUserTeamId();
    constexpr int32_t kQuarterbackSlot = 0;
    PlayerId starter = 0;
    PlayerId backup = 0;
    ASSERT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 0"_q, &starter, team,
                     kQuarterbackSlot),
              DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 1"_q, &backup, team,
                     kQuarterbackSlot),
              DbResult::Ok);
    constexpr int32_t kCoordinator = 11;
    session.AddDepthProposal(
        0, {static_cast<uint16_t>(starter), static_cast<uint16_t>(backup), kCoordinator, kQuarterbackSlot, false});
    session.SetParticipant(kCoordinator, {});
    session.StartTopic(Start::Topic, 902, ReplyMode::ByTopic);
    ASSERT_TRUE(session.IsBusy());
    EXPECT_TRUE(session.Proposal(0, 0).free);  // taken for the topic
    EXPECT_EQ(session.ObjectPlayer(), starter);
    EXPECT_EQ(session.LineText().find("<"), std::string::npos) << session.LineText();
    constexpr uint8_t kSwapDepth = 11;
    session.RunAction({kSwapDepth, 0, 0});
    int32_t depth = -1;
    ASSERT_EQ(DbExec("select ddep into ? from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, &depth, team, backup,
                     kQuarterbackSlot),
              DbResult::Ok);
    EXPECT_EQ(depth, 0);
    ASSERT_EQ(DbExec("select ddep into ? from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, &depth, team, starter,
                     kQuarterbackSlot),
              DbResult::Ok);
    EXPECT_EQ(depth, 1);
}

// A starter who is out hurt is named in both weekly meetings by the skivor of his side of the ball, who asks to start
// the healthy backup who has passed him; the yes puts the backup in his place.
TEST_F(ConversationTest, AStarterOutHurtIsReplacedByHisBackupWhenTheUserAgreesInEitherWeeklyMeeting)
{
    constexpr int32_t kWeeklyStaffSet = 6;
    constexpr int32_t kWeeklySummarySet = 27;
    constexpr int32_t kFreeSafetySlot = 17;
    constexpr int32_t kDefensiveCoordinator = 12;
    constexpr int32_t kFirstInjuredTopic = 927;
    constexpr int32_t kWeeksOut = 104;
    constexpr int32_t kBrokenFibula = 179;
    constexpr uint8_t kSwapDepth = 11;
    ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
    struct WeightsLoaded {
        ~WeightsLoaded() { OverallWeightsClear(); }
    } const weights;
    const TeamId team = FranUserTeamId();
    const auto at = [&](int32_t depth) {
        PlayerId player = kNoPlayer;
        EXPECT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = ?"_q, &player, team,
                         kFreeSafetySlot, depth),
                  DbResult::Ok);
        return player;
    };
    for (const int32_t set : {kWeeklyStaffSet, kWeeklySummarySet}) {
        ASSERT_EQ(DbExec("delete from INJY where TGID = ?"_q, team), DbResult::Ok);
        // The starter is the better player while healthy, but out for weeks with a broken fibula he is worth less
        // than his backup.
        const PlayerId starter = at(0);
        const PlayerId backup = at(1);
        for (const auto& [player, rating] : {std::pair{starter, 80}, std::pair{backup, 70}})
            ASSERT_EQ(DbExec("update PLAY set PSTR = ?, PAGI = ?, PSPD = ?, PACC = ?, PAWR = ?, PCTH = ?, PTAK = ?, "
                             "PJMP = ? where PGID = ?"_q,
                             rating, rating, rating, rating, rating, rating, rating, rating, player),
                      DbResult::Ok);
        const PlayRow players;
        ASSERT_GT(players.ExactOverall(starter, team), players.ExactOverall(backup, team));
        ASSERT_EQ(
            DbInsertRow("INJY"_cc,
                        {{"PGID"_cc, starter}, {"TGID"_cc, team}, {"INJL"_cc, kWeeksOut}, {"INJT"_cc, kBrokenFibula}}),
            DbResult::Ok);
        CalSetClockSource(InTheSeason);

        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        session.Open(set);
        session.ClearSubject(kDefensiveCoordinator);
        session.PrepareTopics();
        session.SetParticipant(kDefensiveCoordinator, {});
        bool asked = false;
        while (!asked && session.PendingFor(kDefensiveCoordinator) > 0) {
            session.StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
            asked = session.CurrentTopic() == kFirstInjuredTopic + kFreeSafetySlot;
            if (!asked)
                session.End(ConversationHooks::Ending::Close);
        }
        CalSetClockSource(nullptr);
        ASSERT_TRUE(asked) << "conversation set " << set;
        EXPECT_EQ(session.ObjectPlayer(), starter);
        EXPECT_EQ(session.LineText().find('<'), std::string::npos) << session.LineText();
        session.RunAction({kSwapDepth, 0, 0});
        session.End(ConversationHooks::Ending::Close);
        EXPECT_EQ(at(0), backup) << "conversation set " << set;
        EXPECT_EQ(at(1), starter) << "conversation set " << set;
    }
}

TEST(ConversationText, MoneyAndPlaceholdersFollowTheirForms)
{
    EXPECT_EQ(StaffBudgetText(75), "$750K");
    EXPECT_EQ(StaffBudgetText(250), "$2.50M");
    EXPECT_EQ(StaffBudgetText(205), "$2.05M");
    ConversationSession session;
    EXPECT_EQ(session.ExpandTemplate("A <> B", kConversationTextSize), "A  B");
    EXPECT_EQ(session.ExpandTemplate("stray > then <%DAY>", kConversationTextSize), "stray > then <%DAY>");
    EXPECT_EQ(session.ExpandTemplate("<%DAY>, <%unknown>!", kConversationTextSize), "THIS WEEK, !");
    EXPECT_EQ(session.ExpandTemplate("<%DAY><%DAY><%DAY>", 12), "THIS WEEK<%");  // cut at every round
}

TEST_F(ConversationTest, ContractTalkPlaceholdersTellTheTermsAsked)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    constexpr std::string_view kTerms = "<%SALARY> + <%BONUS> over <%YEARS>, tag <%FRANSALARY>";
    ContractNegotiationCreate();
    NegotiationSession& negotiation = *ContractNegotiationCurrent();
    negotiation.kind = NegotiationKind::None;
    EXPECT_EQ(session.ExpandTemplate(kTerms, kConversationTextSize), " +  over , tag ") << "no talks, no terms";
    negotiation.kind = NegotiationKind::Player;
    negotiation.askedSalary = 125;
    negotiation.askedBonus = 5;
    negotiation.askedLength = 3;
    negotiation.franchiseTagAmount = 2000;
    EXPECT_EQ(session.ExpandTemplate(kTerms, kConversationTextSize), "$1.25M + $50K over 3 YEARS, tag $20.00M");
    ContractNegotiationDestroy();
}

// A general manager on the phone is named by his club's short name and his whole name, in the 31 letters of a caller
// line: a long name is cut there.
TEST_F(ConversationTest, AGeneralManagerOnThePhoneIsNamedWithHisClubsShortName)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    SkivorId manager = kNoSkivor;
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select CCID into ?, TGID into ? from SKVR where COPS = ? and TGID <= ?"_q, &manager, &team,
                     static_cast<int32_t>(StaffPost::GeneralManager), kLastLeagueTeam),
              DbResult::Ok);
    std::string shortName;
    ASSERT_EQ(DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &shortName, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, "Al", "Reed", manager), DbResult::Ok);
    session.SetCallerPerson(TalkerKind::GeneralManager, manager);
    EXPECT_EQ(session.CallerText(), UpperCased(shortName + " GM: Al Reed"));

    const std::string first = "Bartholomew";
    const std::string last = "Wellweatherby";
    ASSERT_EQ(DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, first, last, manager), DbResult::Ok);
    session.SetCallerPerson(TalkerKind::GeneralManager, manager);
    EXPECT_EQ(session.CallerText(), UpperCased(shortName + " GM: " + first + " " + last).substr(0, 31));
}

TEST_F(ConversationTest, TypedNameThatNamesItselfExpandsOnlySoOften)
{
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where COPS = 0"_q, &skivor), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, std::string("<%CALLER"),
                     std::string("NAME>"), skivor),
              DbResult::Ok);
    session.SetCaller(ConversationHooks::CallerKind::Skivor, skivor);
    ASSERT_EQ(session.CallerText(), "<%CALLER NAME>");
    // The name holds no token that is known, so it goes; one that names itself would come back every round.
    EXPECT_EQ(session.ExpandTemplate("Hi <%CALLER_NAME>.", kConversationTextSize), "Hi .");
    ASSERT_EQ(DbExec("update SKVR set CRFN = ?, CRLN = ? where CCID = ?"_q, std::string(""),
                     std::string("<%CALLER_NAME>"), skivor),
              DbResult::Ok);
    session.SetCaller(ConversationHooks::CallerKind::Skivor, skivor);
    const std::string text = session.ExpandTemplate("Hi <%CALLER_NAME>.", kConversationTextSize);
    EXPECT_NE(text.find("<%CALLER_NAME>."), std::string::npos);
    EXPECT_LT(text.size(), kConversationTextSize);
}

TEST(ConversationSave, LoadDropsZerosAndRepeats)
{
    ConversationSession saved;
    saved.AddResult(3, 900);
    saved.AddResult(3, 901);
    saved.AddResult(0, 225);
    std::vector<std::byte> bytes = saved.SaveState();
    ASSERT_EQ(bytes.size(), size_t{kConversationSlots} * kSlotResults * 2);
    // A repeat of 900 in slot 3's third place, as a damaged save could hold.
    const size_t third = (3 * kSlotResults + 2) * 2;
    bytes[third] = static_cast<std::byte>(900 & 0xff);
    bytes[third + 1] = static_cast<std::byte>(900 >> 8);
    ConversationSession loaded;
    loaded.LoadState(bytes);
    EXPECT_EQ(loaded.Slot(3).count, 2);
    EXPECT_EQ(loaded.Slot(3).results[1], 901u);
    EXPECT_EQ(loaded.Slot(0).results[0], 225u);
    loaded.LoadState(std::span(bytes).first(5));  // cut short: what is there is read, nothing past it
    EXPECT_EQ(loaded.Slot(0).count, 1);

    saved.AddDepthProposal(1, {901, 902, 11, 4, false});
    saved.SetSleeper(14, 777);
    const std::vector<std::byte> lists = saved.SaveLists();
    ASSERT_EQ(lists.size(), kSavedListsSize);
    EXPECT_FALSE(loaded.LoadLists(std::span(lists).first(100)));
    EXPECT_EQ(loaded.Proposal(1, 0).starter, kNoTalkPlayer) << "a short block loads nothing";
    ASSERT_TRUE(loaded.LoadLists(lists));
    EXPECT_EQ(loaded.Proposal(1, 0).backup, 902);
    EXPECT_EQ(loaded.Proposal(1, 0).depthSlot, 4);
    EXPECT_FALSE(loaded.Proposal(1, 0).free);
    EXPECT_EQ(loaded.SleeperOf(14), 777);
    EXPECT_EQ(loaded.SaveLists(), lists);
}

TEST(ConversationScreen, ADeferralWaitsOnlyForAScreenThatExists)
{
    RecordingHost host;
    ConversationHostBind(&host);
    ConversationSession session;
    EXPECT_FALSE(session.DeferTopic(28)) << "nothing asked for a deferral";
    session.SetDeferral(2);
    EXPECT_TRUE(session.DeferTopic(28));
    EXPECT_EQ(session.TakeDeferredTopic(), 28);
    session.SetDeferral(7);  // a kind without a screen of its own goes straight on
    EXPECT_FALSE(session.DeferTopic(28));
    EXPECT_EQ(session.TakeDeferredTopic(), 0);
    session.OpenCallScreen(0);
    ConversationHostBind(nullptr);
    // The call frame goes on the level of the other conversation frames, never on the top level.
    EXPECT_EQ(host.requests, (std::vector<std::pair<int32_t, int32_t>>{{62, 3}}));
}

TEST(ConversationScreen, SecondShowOfTheSameKindOnlyAsksForAReshow)
{
    RecordingHost host;
    ConversationHostBind(&host);
    ConversationSession session;
    session.ShowScreen(4, true);
    session.ShowScreen(4, false);
    EXPECT_TRUE(session.ReshowPending());
    // A meeting's topic names no screen: in the office its view comes up with the view's own.
    session.ShowScreen(0, false);
    ConversationHostBind(nullptr);
    EXPECT_EQ(host.views, (std::vector<std::pair<int32_t, int32_t>>{{3, 59}, {3, 0}}));
    EXPECT_TRUE(host.requests.empty());
}

TEST(ConversationScreen, LetsTalkOpensTheNegotiationTableOfThePersonInTheTalk)
{
    RecordingHost host;
    ConversationHostBind(&host);
    ContractNegotiationCreate();
    NegotiationSession& negotiation = *ContractNegotiationCurrent();
    ConversationSession session;
    constexpr ConversationAction kLetsTalk{41, 24, 14};
    negotiation.kind = NegotiationKind::None;
    session.RunAction(kLetsTalk);
    negotiation.kind = NegotiationKind::Player;
    session.RunAction(kLetsTalk);
    negotiation.kind = NegotiationKind::Skivor;
    ConversationEndActionRun(session, kLetsTalk);
    ContractNegotiationDestroy();
    session.RunAction(kLetsTalk);
    ConversationHostBind(nullptr);
    EXPECT_EQ(host.requests, (std::vector<std::pair<int32_t, int32_t>>{{100, 2}, {114, 2}}));
    EXPECT_TRUE(host.views.empty());
}

// The offer that the user makes to a candidate on the phone books the candidate's interview: a task on the
// calendar, a place on the staff's list of meetings, and a step of the running task's work. A candidate marked by an
// earlier call is not booked by a call to somebody else; once the one open post has its candidate, the next one
// called is told so instead of being booked.
TEST_F(ConversationTest, AnOfferOnThePhoneBooksTheCalledCandidatesInterview)
{
    ASSERT_NO_FATAL_FAILURE(OpenReceiversPostAndStartTheYear());
    SeasonManager& season = Season();
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    std::vector<SkivorId> pool;
    SkivorId id = kNoSkivor;
    DbScan free("select CCID into ? from SKVR where TGID = 1009 and COPS != 0"_q, &id);
    while (free.Next() && pool.size() < 2)
        pool.push_back(id);
    ASSERT_EQ(pool.size(), 2u);
    const auto interviewsOf = [](SkivorId skivor) {
        return DbCount("select * from CZTT where CZTB = ? and CZTE = ?"_q, TaskType::InterviewSkivor, skivor);
    };
    constexpr ConversationAction kInterview{22, 0, 0};

    InterviewSetCandidate(pool[0]);
    session.SetCaller(ConversationHooks::CallerKind::Skivor, pool[0]);
    session.RunAction(kInterview);
    EXPECT_EQ(interviewsOf(pool[0]), 1);
    EXPECT_TRUE(Session().HasPending(pool[0]));
    EXPECT_EQ(Session().InterviewList(), std::vector<int32_t>{pool[0]});

    session.SetCaller(ConversationHooks::CallerKind::Skivor, pool[1]);
    session.RunAction(kInterview);
    EXPECT_EQ(interviewsOf(pool[1]), 0);
    EXPECT_FALSE(Session().HasPending(pool[1]));
    EXPECT_EQ(interviewsOf(pool[0]), 1) << "the earlier candidate is not booked twice";
    constexpr int32_t kBookedTopic = 827;
    EXPECT_EQ(session.FollowUpAfterEffects(kBookedTopic), kBookedTopic) << "nothing to say for the stale mark";

    InterviewSetCandidate(pool[1]);
    session.RunAction(kInterview);
    EXPECT_EQ(interviewsOf(pool[1]), 0) << "no open post waits for him";
    EXPECT_FALSE(Session().HasPending(pool[1]));
    const int32_t answer = session.FollowUpAfterEffects(kBookedTopic);
    EXPECT_NE(answer, kBookedTopic) << "he says why";
    EXPECT_TRUE(session.LoadLine(answer, kMiddleTrust));
    EXPECT_EQ(session.FollowUpAfterEffects(kBookedTopic), kBookedTopic) << "the turn is taken once";

    session.StopSession();
    InterviewReset();
    Session() = SessionCtl{};
    ASSERT_EQ(season.Shutdown(), DbResult::Ok);
}

struct CallEndHost : ConversationHost {
    bool OfficeRunning() override { return true; }
    bool PhoneBusy() override { return phoneBusy; }
    void ResetOfficeFlags() override { ++flagResets; }
    void SwitchView(int32_t view, int32_t screen) override
    {
        if (view != 3)  // the talk's own view
            views.emplace_back(view, screen);
    }
    bool phoneBusy = false;
    int32_t flagResets = 0;
    std::vector<std::pair<int32_t, int32_t>> views;
};

TEST_F(ConversationTest, ACallEndsOnTheListItWasMadeFromOnceThePhoneIsDown)
{
    using Views = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        int32_t state;
        ReplyMode mode;
        bool phoneBusy;
        Views views;
        int32_t stateAfter;
    } cases[] = {
        {2, ReplyMode::Call, false, {{0, 101}}, 0},  // the salary cap list
        {3, ReplyMode::Call, false, {{0, 82}}, 0},   // the player roster list
        {2, ReplyMode::Call, true, {}, 2},           // the phone is still in use: nothing yet
        {1, ReplyMode::Call, false, {}, 0},          // a plain call
        {2, ReplyMode::Default, false, {}, 2},       // a talk that is no call leaves the call alone
    };
    for (const auto& c : cases) {
        CallEndHost host;
        host.phoneBusy = c.phoneBusy;
        ConversationHostBind(&host);
        ConversationSession session;
        ASSERT_TRUE(session.StartSession(SessionType::Office));
        session.SetCallScreenState(c.state);
        session.StartTopic(Start::Topic, 1088, c.mode);
        ASSERT_TRUE(session.IsBusy());
        session.End(ConversationHooks::Ending::Close);
        ConversationHostBind(nullptr);
        EXPECT_EQ(host.views, c.views) << "state " << c.state;
        EXPECT_EQ(host.flagResets, static_cast<int32_t>(c.views.size())) << "state " << c.state;
        EXPECT_EQ(session.CallScreenState(), c.stateAfter) << "state " << c.state;
    }
}

struct FrameHost : ConversationHost {
    void CloseLevel(int32_t level) override { closed.push_back(level); }
    void UpdateApprovalReport() override { ++reportUpdates; }
    std::vector<int32_t> closed;
    int32_t reportUpdates = 0;
};

TEST_F(ConversationTest, TheCreationsFrameClosesWithTheLeaguesReceiptAndTheOfferReportIsBroughtUpToDate)
{
    FrameHost host;
    ConversationHostBind(&host);
    const int32_t before = DbCount("select * from MAIL"_q);
    ConversationGoTo(20, 0);
    ConversationGoTo(21, 0);
    ConversationHostBind(nullptr);
    EXPECT_EQ(host.closed, std::vector<int32_t>{3});
    EXPECT_EQ(host.reportUpdates, 1);
    ASSERT_EQ(DbCount("select * from MAIL"_q), before + 1);
    // The receipt is the newest mail, one of the receipt's letters, and gone with the first purge of the career.
    int32_t text = -1;
    int32_t expiry = 0;
    ASSERT_EQ(DbExec("select EMID into ?, EMEX into ? from MAIL where SLOT = ?"_q, &text, &expiry, before),
              DbResult::Ok);
    EXPECT_EQ(expiry, 1);
    EXPECT_EQ(DbCount("select * from ETPL where EMTP = ? and EMID = ?"_q, 4, text), 1);
}

}  // namespace

namespace {

TEST_F(ConversationTest, HeadSkivorsOwnValuesMoveInHisRowAndStayInRange)
{
    struct ReactionHost : ConversationHost {
        void React(bool positive) override { reactions.push_back(positive); }
        std::vector<bool> reactions;
    } host;
    ConversationHostBind(&host);
    ConversationSession session;
    ASSERT_TRUE(session.StartSession(SessionType::Office));
    const SkivorId user = FranUserSkivorId();
    ASSERT_NE(user, kNoSkivor);
    ASSERT_EQ(DbExec("update SKVR set CMOT = 40, CKNW = 60, COTR = 10, CDTA = 95 where CCID = ?"_q, user),
              DbResult::Ok);
    SkvrRow row;
    const auto field = [&](FourCc name) { return row.Field(user, name); };
    constexpr uint8_t kLowerRating = 8;
    constexpr uint8_t kRaiseRating = 9;
    constexpr uint8_t kSetRating = 10;
    constexpr uint8_t kLowerTrait = 37;
    constexpr uint8_t kRaiseTrait = 38;
    constexpr uint8_t kSetTrait = 39;
    struct Case {
        uint8_t op;
        uint8_t kind;
        int16_t value;
        FourCc field;
        int32_t expected;
    };
    const Case cases[] = {
        {kRaiseRating, 1, 7, "CMOT"_cc, 47}, {kRaiseRating, 5, 50, "CKNW"_cc, 99},
        {kSetRating, 5, 12, "CKNW"_cc, 12},  {kLowerRating, 1, -3, "CMOT"_cc, 50},
        {kLowerTrait, 15, 25, "COTR"_cc, 0}, {kRaiseTrait, 18, 10, "CDTA"_cc, 99},
        {kSetTrait, 16, 33, "COTA"_cc, 33},
    };
    for (const Case& c : cases) {
        session.RunAction({c.op, c.kind, c.value});
        EXPECT_EQ(field(c.field), c.expected) << "op " << int{c.op} << " kind " << int{c.kind};
        EXPECT_EQ(HeadSkivorValue(c.kind), c.expected);
        EXPECT_EQ(UserRatingOfKind(c.kind), c.kind <= kLastHeadRatingKind ? c.expected : 0);
    }
    // A raising by nothing is still taken well, a lowering by nothing not at all.
    session.RunAction({kRaiseRating, 1, 0});
    session.RunAction({kLowerRating, 1, 0});
    // The raisings are taken well and the lowering badly, though its amount was negative; setting draws nothing.
    EXPECT_EQ(host.reactions, (std::vector<bool>{true, true, false, true}));
    ConversationHostBind(nullptr);
    // Kinds between the ratings and the tendencies are not the head skivor's own.
    EXPECT_EQ(SetHeadSkivorValue(14, 5), DbResult::BadArgument);
    EXPECT_EQ(HeadSkivorValue(0), 0);
    FranUserSkivorReset();
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
    FranUserSkivorReset();
    EXPECT_EQ(SetHeadSkivorValue(1, 5), DbResult::NoRow);
    EXPECT_EQ(HeadSkivorValue(1), 0);
}

}  // namespace
